// Work that releases a whole owner of core objects (a chart update, the charts and network
// reloaded, the user database closed and opened again, a product database replaced) frees
// every object of it. A modal dialog, an open menu or a drag holds such objects while its
// own event loop runs, and that loop runs timers and the ends of background jobs too. So
// work of that kind that a timer or a background job starts passes this gate: it runs at
// once while nothing of the kind is open, else it is held until the user has closed them,
// and then runs as it would have. Work the user starts from a menu command runs at once
// (the menu has closed by then) and need not pass. GUI thread only.
#pragma once

#include <QPointer>

#include <functional>
#include <vector>

class QObject;
class QWidget;

namespace releasegate {

// Runs job now or, held, once no modal dialog, menu or drag is open; held jobs run in the
// order they came. A job whose context was destroyed meanwhile is dropped.
void Pass(QObject *context, std::function<void()> job);
// Nothing open that holds core objects: no modal dialog, no popup menu, no mouse button down.
bool NothingOpen();
// Jobs held now.
int Held();

// The modal windows and the popup menu open now. A job already under way beside them (it
// began under a window of its own, the waiting form of a companion program) names them, and
// later waits only for what opened after.
using TOpenWindows = std::vector<QPointer<QWidget>>;
TOpenWindows OpenNow();
// Returns once nothing is open beyond what `before` names, and no mouse button is down:
// a dialog a timer showed while a companion program ran has closed by then. Runs the event
// loop meanwhile. Only for windows opened above the caller: one that was open before it
// began cannot close until it returns.
void AwaitClosed(const TOpenWindows &before);

}  // namespace releasegate
