#include "navenv/WaypointTypeChooser.h"

#include <utility>

namespace {

TWaypointTypeChooser &Chooser() {
    static TWaypointTypeChooser chooser;
    return chooser;
}

}  // namespace

TWaypointTypeChooser SetWaypointTypeChooser(TWaypointTypeChooser chooser) {
    return std::exchange(Chooser(), std::move(chooser));
}

bool ChooseWaypointType(IWptWaypointType *&type, IWptDatabase *database, uint8_t mode, QWidget *owner) {
    return Chooser() && Chooser()(type, database, mode, owner);
}
