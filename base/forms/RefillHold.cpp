#include "base/forms/RefillHold.h"

#include "base/kvlib/KvExceptions.h"

#include <QTimer>

#include <utility>

TRefillHold::TRefillHold(QObject *context, std::function<void()> refill)
    : FContext(context), FRefill(std::move(refill)) {}

void TRefillHold::Request() {
    if (Acting()) {
        FWaiting = true;
        return;
    }
    FWaiting = false;
    if (FRefill) FRefill();
}

TRefillHold::TAction::TAction(TRefillHold &hold) : FHold(hold) { ++FHold.FActing; }

TRefillHold::TAction::~TAction() { FHold.Ended(); }

void TRefillHold::Ended() {
    if (--FActing > 0 || !FWaiting || FPosted || !FContext) return;
    // Not here: the code that started the action (a view handing an edited value to its model,
    // a menu walking its rows) may still read its rows once the action returns.
    FPosted = true;
    QTimer::singleShot(0, FContext, [this] { RunWaiting(); });
}

void TRefillHold::RunWaiting() {
    FPosted = false;
    // An action begun before this ran (a question shown from the same event) waits anew.
    if (!FWaiting || Acting()) return;
    try {
        Request();
    } catch (...) {
        ReportCurrentException();
    }
}
