// A desktop of its own for a scenario that must see what a user sees on a real screen: an X
// server (Xvfb) with a window manager (openbox) that decides which window lies on top. The
// scenario runs in a child process of the test program on that display, so an offscreen run
// and a run under another X server both get the same desktop. The facts the scenario checks
// come from the X server itself (xprop), not from Qt's flags.
#pragma once

#include <QDeadlineTimer>
#include <QEvent>
#include <QImage>
#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <vector>

class QWidget;

namespace acceptance {

class TDesktopSession {
public:
    // Starts Xvfb on a free display with a screen of width × height, then openbox on it, and
    // waits until the window manager has taken the screen.
    TDesktopSession(int width, int height);
    ~TDesktopSession();
    TDesktopSession(const TDesktopSession &) = delete;
    TDesktopSession &operator=(const TDesktopSession &) = delete;

    bool Started() const { return FError.isEmpty(); }
    // Why the desktop could not be started (a missing program names its package).
    QString Error() const { return FError; }
    QString Display() const { return FDisplay; }

    // Runs this test program's test on the desktop with QT_QPA_PLATFORM=xcb and
    // InsideVariable set; its output goes to ours. The exit code, or -1 when it hung.
    int RunTest(const QString &testName, int timeoutMs);

    static constexpr const char *InsideVariable = "MARIVO_TEST_DESKTOP";

private:
    bool StartDesktop(int width, int height, int display, const QDeadlineTimer &deadline, QString &why);
    // Ends the window manager, then the server, each with SIGTERM so that the server removes
    // its lock and socket, and waits for their ends.
    void Stop();

    QProcess FServer;
    QProcess FWindowManager;
    QString FDisplay;
    QString FError;
};

// Hands seen each event of that type the object receives while the watch lives: what a
// scenario learns from the event itself, at its moment, rather than from a later look.
class TEventWatch : public QObject {
public:
    TEventWatch(QObject *watched, QEvent::Type type, std::function<void(QEvent &)> seen);
    ~TEventWatch() override;
    TEventWatch(const TEventWatch &) = delete;
    TEventWatch &operator=(const TEventWatch &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QObject> FWatched;
    QEvent::Type FType;
    std::function<void(QEvent &)> FSeen;
};

// True inside the child process that RunTest started.
bool InsideDesktopSession();

// The body of a test that needs a desktop: inside the child process it runs the scenario;
// in the test process it starts a desktop of width × height and runs the same test there.
void RunOnOwnDesktop(int width, int height, const std::function<void()> &scenario);

// The widget's window is on screen: shown and exposed by the X server.
bool Exposed(const QWidget *widget);
// The whole screen as the X server holds it, saved as <build>/acceptance/<name>.png.
QImage DesktopScreenShot(const QString &name);
// The share of the pixels of picture, placed on the screen at topLeft, that the screen shows
// as they are, from 0 to 1; pixels of the picture that are not opaque do not count.
double ShownOnScreen(const QImage &screen, const QImage &picture, const QPoint &topLeft);
// The same for the widget as it paints itself now, at its place on the screen.
double WidgetOnScreen(const QImage &screen, QWidget *widget);
// The frame of a window with the margins the window system reports now; a scenario reads a
// window's frame only through it. QWidget's frameGeometry() keeps the margins as they were at
// the last move or resize the window system reported: a window manager that framed the
// window after that (a panel mapped while the manager was busy is in its 1 x 1 frame for a
// moment, its margins below zero) leaves it reading that frame for good. The window's handle
// reads the margins again once the manager announces the frame it drew.
QRect WindowFrame(const QWidget *window);
// Announces a frame with these margins around the window, as the window manager announces the
// frame it drew (_NET_FRAME_EXTENTS); margins below zero are those of a frame smaller than the
// window, the 1 x 1 frame a busy manager holds a window in for a moment. True once the X
// server has it.
bool AnnounceFrame(const QWidget *window, const QMargins &margins);
// The window manager has drawn the window's title bar: its frame reaches above the window.
bool Framed(const QWidget *window);

// X facts about the display of this process (DISPLAY), read with xprop.
// The managed windows from the bottom of the stack to the top (_NET_CLIENT_LIST_STACKING).
std::vector<quint64> StackingOrder();
// The window a window is transient for (WM_TRANSIENT_FOR), 0 for none.
quint64 TransientFor(quint64 window);
// The window the window manager made active (_NET_ACTIVE_WINDOW), 0 for none.
quint64 ActiveWindow();
// The name of the window manager that owns the screen, empty without one.
QString WindowManagerName();
// Position in StackingOrder(), -1 when the window is not managed.
int StackPosition(const std::vector<quint64> &order, quint64 window);
// What Qt and the X server say of a window, for a message when it does not show: Qt's
// flags and both readings of its frame, the X server's map state, its place in the stack,
// what it is transient for and which window is active.
QString WindowFacts(const QWidget *widget);

}  // namespace acceptance
