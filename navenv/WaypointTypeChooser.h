#pragma once

// Choosing a waypoint type is a dialog of the routes. The pages of other subsystems that
// offer the choice reach it through this hook: the dialog hands itself in when it is part of
// the program, and the program's start-up hands it in as well.

#include <QWidget>
#include <cstdint>
#include <functional>

class IWptDatabase;
class IWptWaypointType;

// OK: the chosen type in type and true; Cancel: false, type unchanged.
using TWaypointTypeChooser =
    std::function<bool(IWptWaypointType *&type, IWptDatabase *database, uint8_t mode, QWidget *owner)>;

// Returns the previous chooser.
TWaypointTypeChooser SetWaypointTypeChooser(TWaypointTypeChooser chooser);
// Without a chooser nothing is chosen.
bool ChooseWaypointType(IWptWaypointType *&type, IWptDatabase *database, uint8_t mode, QWidget *owner);
