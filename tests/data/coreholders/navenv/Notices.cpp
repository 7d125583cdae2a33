// Notifications wait in the event queue: what runs before them may free an object whose
// address is among their parameters, unless the parameter keeps the object meanwhile.
#include "KvLibNav6/KvFixture.h"
#include "QtStandIn.h"

#include <cstdint>

// Keeps the object it is made from while the notification waits.
class TPostArg {
public:
    TPostArg(std::intptr_t value = 0) : FValue(value) {}
    template <class T>
    TPostArg(T *object) : FValue(reinterpret_cast<std::intptr_t>(object)) {}

private:
    std::intptr_t FValue;
};

class TEnv {
public:
    void Post(int code, TPostArg p1 = {}, TPostArg p2 = {}) {}
};

class TRouteEvent : public QEvent {
public:
    explicit TRouteEvent(IWptRoute *route) {}
};

void Announce(TEnv &env, QObject *window, IWptRoute *route, IWptRoutePoint *point) {
    env.Post(1, std::intptr_t(route));
    env.Post(2, 0, reinterpret_cast<std::intptr_t>(point));
    QCoreApplication::postEvent(window, new TRouteEvent(route));
    QMetaObject::invokeMethod(window, "showRoute", 1, Q_ARG(IWptRoute *, route));
    // Kept while they wait, plain values, a lambda (the capture form's): nothing to report.
    env.Post(3, route, point);
    env.Post(4, 7);
    QMetaObject::invokeMethod(window, [] {});
}
