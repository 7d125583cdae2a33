#include "navenv/ReleaseGate.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <utility>

namespace releasegate {

namespace {

struct THeldJob {
    QPointer<QObject> Context;
    std::function<void()> Job;
};

// A closed dialog or menu posts nothing this gate could wait on for certain (a dialog may
// merely hide): the held jobs look again a few times a second, and only while there are any.
constexpr int LookAgainMs = 100;

struct TGate {
    std::deque<THeldJob> Held;
    QTimer *Timer = nullptr;
};

TGate &Gate() {
    static TGate gate;
    return gate;
}

void RunHeld() {
    TGate &g = Gate();
    while (!g.Held.empty() && NothingOpen()) {
        THeldJob held = std::move(g.Held.front());
        g.Held.pop_front();
        if (held.Context) held.Job();
    }
    if (g.Held.empty() && g.Timer) g.Timer->stop();
}

}  // namespace

bool NothingOpen() {
    return !QApplication::activeModalWidget() && !QApplication::activePopupWidget() &&
           QGuiApplication::mouseButtons() == Qt::NoButton;
}

int Held() {
    return int(Gate().Held.size());
}

void Pass(QObject *context, std::function<void()> job) {
    if (!job) return;
    TGate &g = Gate();
    if (g.Held.empty() && NothingOpen()) {
        job();
        return;
    }
    g.Held.push_back({context, std::move(job)});
    if (!g.Timer) {
        // Lives with the application, which ends the timer before the static gate goes.
        g.Timer = new QTimer(QCoreApplication::instance());
        g.Timer->setInterval(LookAgainMs);
        QObject::connect(g.Timer, &QTimer::timeout, g.Timer, &RunHeld);
        QObject::connect(g.Timer, &QObject::destroyed, [] { Gate().Timer = nullptr; });
    }
    g.Timer->start();
}

}  // namespace releasegate
