// A window that refills its list when it is told of a change (a route gone, a chart closed)
// frees the rows it showed. A question, dialog or menu that one of the window's own actions
// shows runs the event loop, and the event loop delivers those notices: the action would come
// back to rows that were freed, to a selection that was cleared, to groups folded anew. So such
// a window refills through its hold, and each of its actions that shows something runs under
// the hold: a refill asked for meanwhile waits until the last action under way has ended, and
// then runs once, from the event loop. A notice about something that ended is what the window
// waits to show, never a reason to read the ended object: the action itself keeps ids across
// what it shows and finds them again afterwards, as the objects its rows name may have gone.
// GUI thread.
#pragma once

#include <QPointer>

#include <functional>

class QObject;

class TRefillHold {
public:
    // refill runs only while context (the window) lives.
    TRefillHold(QObject *context, std::function<void()> refill);
    TRefillHold(const TRefillHold &) = delete;
    TRefillHold &operator=(const TRefillHold &) = delete;

    // Refills now, or once the window's actions under way have ended.
    void Request();
    // An action of the window is under way.
    bool Acting() const { return FActing > 0; }
    // A refill waits for the actions under way.
    bool Waiting() const { return FWaiting; }

    // While alive, an action of the window is under way.
    class TAction {
    public:
        explicit TAction(TRefillHold &hold);
        ~TAction();
        TAction(const TAction &) = delete;
        TAction &operator=(const TAction &) = delete;

    private:
        TRefillHold &FHold;
    };

private:
    void Ended();
    void RunWaiting();

    QPointer<QObject> FContext;
    std::function<void()> FRefill;
    int FActing = 0;
    bool FWaiting = false;
    bool FPosted = false;
};
