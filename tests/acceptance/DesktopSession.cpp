/*
 * Gives a test an X desktop of its own and the means to check what it shows. RunOnOwnDesktop
 * starts TDesktopSession outside the child process: each of up to DesktopStarts attempts starts
 * Xvfb and then openbox, sharing one deadline. RunTest then runs the same test again as a child
 * process on that display, with InsideVariable set. Inside the child, the helpers read X facts
 * with xprop and xwininfo, grab the screen and compare pixels. FError stays empty only when an
 * attempt succeeds, and Stop ends both processes before a retry and on destruction.
 */
#include "DesktopSession.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include <unistd.h>


namespace acceptance {

namespace {

// Only a bound for a clear message: the waits below end on what the server and the window
// manager do (a display named, the screen taken, a process ended), never on a time guessed
// for a quiet machine. The test's own time limit is far above it.
constexpr int StartBoundMs = 240000;
// A desktop whose window manager cannot take its display is made anew this often. Another
// test's server that is still ending on the same display number has been seen to leave a
// new server a display that no client can open.
constexpr int DesktopStarts = 3;

// The program and the Debian package it comes in; marivo.sh installs the package.
struct TTool {
    const char *Program;
    const char *Package;
};
// Each program is looked up on PATH before any start; a missing one is reported with the package
// that provides it.
const TTool Tools[] = {{"Xvfb", "xvfb"}, {"openbox", "openbox"}, {"xprop", "x11-utils"}};

// An empty display leaves xprop on this process's DISPLAY. A timeout or a nonzero exit gives an
// empty string, so callers find no ids.
QString Xprop(const QStringList &args, const QString &display = QString()) {
    QProcess xprop;
    if (!display.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        xprop.setProcessEnvironment(env);
    }
    xprop.start(QStringLiteral("xprop"), args);
    if (!xprop.waitForFinished(testsupport::PatientWaitMs) || xprop.exitCode() != 0) return {};
    return QString::fromLocal8Bit(xprop.readAllStandardOutput());
}

// The window ids of an xprop line "NAME(WINDOW): window id # 0x1, 0x2".
std::vector<quint64> WindowIds(const QString &line) {
    std::vector<quint64> ids;
    static const QRegularExpression hex(QStringLiteral("0x[0-9a-fA-F]+"));
    // Every hex number in the line becomes one id, so "0x1, 0x2" gives 1 and 2, and a line with no
    // number gives none.
    for (auto it = hex.globalMatch(line); it.hasNext();) ids.push_back(it.next().captured().toULongLong(nullptr, 16));
    return ids;
}

QString ManagerName(const QString &display) {
    // A window manager that has taken the screen names a check window on the root, and that window
    // carries the manager's name.
    const std::vector<quint64> check =
        WindowIds(Xprop({QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")}, display));
    if (check.empty()) return {};
    const QString name = Xprop({QStringLiteral("-id"), QString::number(check.front()), QStringLiteral("_NET_WM_NAME")},
                               display);
    static const QRegularExpression quoted(QStringLiteral("\"(.*)\""));
    // The greedy match takes the text between the first and the last quote of the xprop line; it
    // is empty when there is none.
    return quoted.match(name).captured(1);
}

}  // namespace

TDesktopSession::TDesktopSession(int width, int height) {
    QStringList missing;
    for (const TTool &tool : Tools)
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool.Program)).isEmpty())
            missing << QStringLiteral("%1 (package %2)").arg(QLatin1String(tool.Program), QLatin1String(tool.Package));
    if (!missing.isEmpty()) {
        FError = QStringLiteral("missing: %1; ./marivo.sh test installs them").arg(missing.join(QStringLiteral(", ")));
        return;
    }
    QStringList failed;
    // One deadline covers every attempt, so retries never stretch the wait past StartBoundMs.
    QDeadlineTimer deadline(StartBoundMs);
    for (int start = 1; start <= DesktopStarts && !deadline.hasExpired(); ++start) {
        QString why;
        // A later start asks for a display of its own, away from the low numbers other tests'
        // servers take and leave.
        const int display = start == 1 ? -1 : 100 + int((::getpid() * 7 + start * 131) % 800);
        // Returning here leaves FError empty, so Started() is true.
        if (StartDesktop(width, height, display, deadline, why)) return;
        failed << QStringLiteral("start %1: %2").arg(start).arg(why);
        // The failed attempt's processes end before the next one reuses FServer and
        // FWindowManager.
        Stop();
    }
    FError = failed.join(QStringLiteral("; "));
}

// The server names the display it took on its standard output (the first free one, or the
// one asked for when display is not -1); openbox is started on it and the start ends when
// openbox has taken the screen, or when either of them ended.
bool TDesktopSession::StartDesktop(int width, int height, int display, const QDeadlineTimer &deadline,
                                   QString &why) {
    // SIGTERM lets the server remove its lock, so a later server can take the same display.
    testsupport::EndWithThisProcess(FServer, SIGTERM);
    // -displayfd 1 makes Xvfb write the display number it took to its standard output, ending it
    // with a newline.
    QStringList arguments{QStringLiteral("-displayfd"), QStringLiteral("1"),
                          QStringLiteral("-screen"),    QStringLiteral("0"),
                          QStringLiteral("%1x%2x24").arg(width).arg(height),
                          QStringLiteral("-nolisten"),  QStringLiteral("tcp")};
    // An explicit display must come first, for example ":162".
    if (display >= 0) arguments.prepend(QStringLiteral(":%1").arg(display));
    FServer.start(QStringLiteral("Xvfb"), arguments);
    QByteArray number;
    // waitForFinished, unlike a sleep, lets QProcess see the end of a process at once.
    while (!number.endsWith('\n') && !deadline.hasExpired() && !FServer.waitForFinished(100) &&
           FServer.state() != QProcess::NotRunning)
        number += FServer.readAllStandardOutput();
    // A last read collects output written just before the process ended or the loop stopped.
    number += FServer.readAllStandardOutput();
    if (!number.endsWith('\n')) {
        why = QStringLiteral("Xvfb named no display (%1): %2")
                  .arg(FServer.state() == QProcess::NotRunning ? QStringLiteral("it ended")
                                                               : QStringLiteral("still running after %1 s").arg(StartBoundMs / 1000),
                       QString::fromLocal8Bit(FServer.readAllStandardError()).trimmed());
        return false;
    }
    // Output "162\n" becomes ":162".
    FDisplay = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), FDisplay);
    FWindowManager.setProcessEnvironment(env);
    // Merged channels let the failure message read openbox's messages in one stream.
    FWindowManager.setProcessChannelMode(QProcess::MergedChannels);
    testsupport::EndWithThisProcess(FWindowManager, SIGTERM);
    FWindowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    while (!deadline.hasExpired() && !FWindowManager.waitForFinished(50) &&
           FWindowManager.state() != QProcess::NotRunning)
        if (!ManagerName(FDisplay).isEmpty()) return true;
    // Still running here means the deadline expired before openbox took the screen.
    if (FWindowManager.state() != QProcess::NotRunning) {
        why = QStringLiteral("openbox did not take display %1 in %2 s").arg(FDisplay).arg(StartBoundMs / 1000);
        return false;
    }
    // A zero wait refreshes the server's state, so the message can say whether Xvfb ended.
    FServer.waitForFinished(0);
    why = QStringLiteral("openbox could not take display %1 (it ended with %2: %3; Xvfb %4)")
              .arg(FDisplay)
              .arg(FWindowManager.exitStatus() == QProcess::NormalExit ? FWindowManager.exitCode() : -1)
              .arg(QString::fromLocal8Bit(FWindowManager.readAll()).trimmed(),
                   FServer.state() == QProcess::NotRunning
                       ? QStringLiteral("ended: ") + QString::fromLocal8Bit(FServer.readAllStandardError()).trimmed()
                       : QStringLiteral("still running"));
    return false;
}

void TDesktopSession::Stop() {
    // The window manager ends before its server.
    for (QProcess *p : {&FWindowManager, &FServer}) {
        // Already ended processes are skipped, so calling Stop again after a failed attempt does
        // nothing more.
        if (p->state() == QProcess::NotRunning) continue;
        p->terminate();
        // Each process has 30 s to end on SIGTERM before it is killed.
        if (!p->waitForFinished(30000)) {
            p->kill();
            p->waitForFinished(5000);
        }
    }
}

TDesktopSession::~TDesktopSession() {
    Stop();
}

int TDesktopSession::RunTest(const QString &testName, int timeoutMs) {
    QProcess test;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), FDisplay);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QString::fromLatin1(InsideVariable), QStringLiteral("1"));
    test.setProcessEnvironment(env);
    test.setProcessChannelMode(QProcess::ForwardedChannels);
    testsupport::EndWithThisProcess(test);
    // The child is this same executable, filtered down to the one test by its full name.
    test.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + testName});
    // A child still running at the timeout is killed, and the hang reads as -1.
    if (!test.waitForFinished(timeoutMs)) {
        test.kill();
        test.waitForFinished(2000);
        return -1;
    }
    // A crash also reads -1, so only a normal exit with code 0 counts as a pass.
    return test.exitStatus() == QProcess::NormalExit ? test.exitCode() : -1;
}

TEventWatch::TEventWatch(QObject *watched, QEvent::Type type, std::function<void(QEvent &)> seen)
    : FWatched(watched), FType(type), FSeen(std::move(seen)) {
    // FWatched is a QPointer, so if the watched object is destroyed first, the destructor skips
    // removing the filter.
    if (watched) watched->installEventFilter(this);
}

TEventWatch::~TEventWatch() {
    if (FWatched) FWatched->removeEventFilter(this);
}

bool TEventWatch::eventFilter(QObject *watched, QEvent *event) {
    // The base filter returns false, so the event still reaches the watched object.
    if (watched == FWatched && event->type() == FType) FSeen(*event);
    return QObject::eventFilter(watched, event);
}

bool InsideDesktopSession() {
    // Only whether the variable is set counts, not its value.
    return qEnvironmentVariableIsSet(TDesktopSession::InsideVariable);
}

void RunOnOwnDesktop(int width, int height, const std::function<void()> &scenario) {
    if (InsideDesktopSession()) {
        scenario();
        return;
    }
    TDesktopSession desktop(width, height);
    ASSERT_TRUE(desktop.Started()) << desktop.Error().toStdString();
    const auto *test = ::testing::UnitTest::GetInstance()->current_test_info();
    // "Suite.Name" is the filter that makes the child run only this test, and there it takes the
    // branch that runs the scenario.
    const QString name = QStringLiteral("%1.%2").arg(QLatin1String(test->test_suite_name()), QLatin1String(test->name()));
    EXPECT_EQ(desktop.RunTest(name, 240000), 0) << "the scenario on display " << desktop.Display().toStdString();
}

bool Exposed(const QWidget *widget) {
    return widget && widget->isVisible() && widget->windowHandle() && widget->windowHandle()->isExposed();
}

QImage DesktopScreenShot(const QString &name) {
    // Window 0 grabs the whole root window, so the image holds every window and frame the server
    // shows.
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    const QString dir = QStringLiteral(MARIVO_BINARY_DIR "/acceptance");
    QDir().mkpath(dir);
    EXPECT_TRUE(screen.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"))) << name.toStdString();
    return screen;
}

namespace {

bool Near(QRgb a, QRgb b) {
    // Each channel may differ by up to 8: (100,100,100) and (108,92,100) are near, but a red of
    // 109 is not.
    return std::abs(qRed(a) - qRed(b)) <= 8 && std::abs(qGreen(a) - qGreen(b)) <= 8 && std::abs(qBlue(a) - qBlue(b)) <= 8;
}

}  // namespace

double ShownOnScreen(const QImage &screen, const QImage &picture, const QPoint &topLeft) {
    // Converting to ARGB32 makes the alpha of every pixel readable.
    const QImage pic = picture.convertToFormat(QImage::Format_ARGB32);
    int counted = 0, same = 0;
    for (int y = 0; y < pic.height(); ++y)
        for (int x = 0; x < pic.width(); ++x) {
            const QPoint at = topLeft + QPoint(x, y);
            // Pixels that are not fully opaque, or that fall off the screen, are left out of both
            // counts.
            if (qAlpha(pic.pixel(x, y)) != 255 || !screen.rect().contains(at)) continue;
            ++counted;
            same += Near(screen.pixel(at), pic.pixel(x, y));
        }
    // For 100 counted pixels of which 90 are near, the share is 0.9; with nothing counted, it is
    // 0.
    return counted ? double(same) / counted : 0.0;
}

double WidgetOnScreen(const QImage &screen, QWidget *widget) {
    // grab paints the widget as it is now; mapToGlobal places its top left on the screen.
    return ShownOnScreen(screen, widget->grab().toImage(), widget->mapToGlobal(QPoint(0, 0)));
}

QRect WindowFrame(const QWidget *window) {
    if (!window) return {};
    // For a top-level widget with a handle, the margins are read now: geometry 100,130 800x600
    // with margins 1,29,1,1 (left, top, right, bottom) gives 99,101 802x630.
    if (const QWindow *own = window->isWindow() ? window->windowHandle() : nullptr)
        return window->geometry().marginsAdded(own->frameMargins());
    return window->frameGeometry();
}

bool AnnounceFrame(const QWidget *window, const QMargins &margins) {
    if (!window || !window->isWindow()) return false;
    // The property holds cardinals: a margin below zero is sent as its two's complement, which
    // Qt reads back as the same number below zero.
    const auto cardinal = [](int margin) { return QString::number(quint32(margin)); };
    QProcess xprop;
    // The format 32c sets 32-bit cardinals in the order left, right, top, bottom.
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), QString::number(window->winId()), QStringLiteral("-f"),
                 QStringLiteral("_NET_FRAME_EXTENTS"), QStringLiteral("32c"), QStringLiteral("-set"),
                 QStringLiteral("_NET_FRAME_EXTENTS"),
                 QStringList{cardinal(margins.left()), cardinal(margins.right()), cardinal(margins.top()),
                             cardinal(margins.bottom())}
                     .join(QLatin1Char(','))});
    return xprop.waitForFinished(testsupport::PatientWaitMs) && xprop.exitStatus() == QProcess::NormalExit &&
           xprop.exitCode() == 0;
}

bool Framed(const QWidget *window) {
    const QWindow *own = window && window->isWindow() ? window->windowHandle() : nullptr;
    if (!own) return false;
    // Margins below zero: the manager has the window in a frame it has not sized yet.
    const QMargins drawn = own->frameMargins();
    // A title bar makes the top margin above zero; the other sides may be zero for a frame without
    // borders.
    return drawn.top() > 0 && drawn.left() >= 0 && drawn.right() >= 0 && drawn.bottom() >= 0;
}

std::vector<quint64> StackingOrder() {
    // Windows on this process's DISPLAY, from bottom to top.
    return WindowIds(Xprop({QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")}));
}

quint64 TransientFor(quint64 window) {
    const std::vector<quint64> ids =
        WindowIds(Xprop({QStringLiteral("-id"), QString::number(window), QStringLiteral("WM_TRANSIENT_FOR")}));
    // A window without the property gives no id, so 0.
    return ids.empty() ? 0 : ids.front();
}

quint64 ActiveWindow() {
    const std::vector<quint64> ids = WindowIds(Xprop({QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")}));
    return ids.empty() ? 0 : ids.front();
}

QString WindowManagerName() {
    // An empty display makes xprop use this process's DISPLAY.
    return ManagerName(QString());
}

int StackPosition(const std::vector<quint64> &order, quint64 window) {
    const auto it = std::find(order.begin(), order.end(), window);
    // Index from the bottom: with order {5, 9, 3}, window 9 is at 1.
    return it == order.end() ? -1 : int(it - order.begin());
}

QString WindowFacts(const QWidget *widget) {
    if (!widget) return QStringLiteral("no widget");
    const auto rect = [](const QRect &r) { return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); };
    QString facts = QStringLiteral("%1: visible %2, a window of its own %3, geometry %4, the widget's frame %5")
                        .arg(widget->objectName())
                        .arg(widget->isVisible())
                        .arg(widget->isWindow())
                        .arg(rect(widget->geometry()), rect(widget->frameGeometry()));
    const QWindow *window = widget->isWindow() ? widget->windowHandle() : nullptr;
    // A child widget has no X window of its own, so the X facts stop here.
    if (!window) return facts + QStringLiteral(", no window of its own");
    facts += QStringLiteral(", exposed %1, held off the screen %2, the window's frame %3")
                 .arg(window->isExposed())
                 .arg(widget->testAttribute(Qt::WA_DontShowOnScreen))
                 .arg(rect(window->frameGeometry()));
    // The X id of the widget's top-level window is what xwininfo and the stack know it by.
    const quint64 id = widget->window()->winId();
    QProcess info;
    info.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(id)});
    static const QRegularExpression mapState(QStringLiteral("Map State: (\\w+)"));
    // The map state is added only when xwininfo ends in time.
    if (info.waitForFinished(testsupport::PatientWaitMs))
        facts += QStringLiteral("; X: %1").arg(mapState.match(QString::fromLocal8Bit(info.readAllStandardOutput())).captured(1));
    const std::vector<quint64> order = StackingOrder();
    facts += QStringLiteral(", stacked %1 of %2, transient for 0x%3, active 0x%4")
                 .arg(StackPosition(order, id))
                 .arg(order.size())
                 .arg(TransientFor(id), 0, 16)
                 .arg(ActiveWindow(), 0, 16);
    return facts;
}

}  // namespace acceptance
