#include "navenv/ReleaseGate.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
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

bool Named(const TOpenWindows &windows, const QWidget *widget) {
    return std::any_of(windows.begin(), windows.end(),
                       [widget](const QPointer<QWidget> &w) { return w.data() == widget; });
}

// A modal window under the active one (a dialog that opened a message box) holds its
// objects as well: every shown modal window counts, not only the active one.
bool OpenBeyond(const TOpenWindows &before) {
    if (QGuiApplication::mouseButtons() != Qt::NoButton) return true;
    if (QWidget *popup = QApplication::activePopupWidget(); popup && !Named(before, popup)) return true;
    if (QWidget *modal = QApplication::activeModalWidget(); modal && !Named(before, modal)) return true;
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [&before](QWidget *w) {
        return w->isVisible() && w->isModal() && !Named(before, w);
    });
}

}  // namespace

bool NothingOpen() {
    return !OpenBeyond({});
}

TOpenWindows OpenNow() {
    TOpenWindows open;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isModal()) open.emplace_back(w);
    if (QWidget *popup = QApplication::activePopupWidget()) open.emplace_back(popup);
    if (QWidget *modal = QApplication::activeModalWidget(); modal && !Named(open, modal)) open.emplace_back(modal);
    return open;
}

void AwaitClosed(const TOpenWindows &before) {
    if (!OpenBeyond(before)) return;
    QEventLoop loop;
    QTimer look;
    look.setInterval(LookAgainMs);
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (!OpenBeyond(before)) loop.quit();
    });
    look.start();
    loop.exec();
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
