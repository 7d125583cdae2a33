// F3 right after View -> Reset windows, on a real desktop where the window manager decides
// which window takes the keys: the skipper had last clicked into a floating panel (the Route
// explorer, which stays floating, or the route overview, which the default layout docks
// again) or into the chart. Once the layout is reset a window of the program takes the keys,
// and the first F3 pressed there starts the communication with the receiver; the second
// stops it.
#include "DesktopFirstStart.h"
#include "DesktopSession.h"

#include "navenv/MarivoNavEnv.h"
#include "shell/FrmMarivo6Main.h"
#include "tests/shell/OwnSerialLine.h"

#include <KvLibNav6/KvNavBoat.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QTest>
#include <QWindow>

namespace {

using acceptance::PanelShown;
using acceptance::RouteExplorerShown;

constexpr int WaitMs = 20000;

// The window manager has handed the keys to that window.
bool TakesTheKeys(QWidget *window) {
    return QTest::qWaitFor([&] { return QApplication::activeWindow() == window; }, WaitMs);
}

// Reset windows, then F3 twice where the keys are: the communication starts, then stops.
void ResetThenF3(TFormMarivo6Main &main, const char *before) {
    SCOPED_TRACE(before);
    TMarivoNavEnv &env = *main.NavEnv();
    ASSERT_EQ(env.Boat->GetNavigationState(), 0);
    QAction *reset = main.MenuItem("MenuItemViewResetPanels");
    ASSERT_TRUE(reset && reset->isEnabled());
    reset->trigger();
    ASSERT_TRUE(main.LayoutReady());
    // The skipper presses the key at once: a window of the program has the keys from the
    // moment the reset is through, not only once the window manager hands them on.
    QWidget *keys = QApplication::activeWindow();
    EXPECT_TRUE(keys && keys->isVisible()) << "no window of the program has the keys right after Reset windows";
    if (!keys) keys = &main;
    const std::string where = "keys in " + keys->objectName().toStdString();
    QTest::keyClick(keys->windowHandle(), Qt::Key_F3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return env.Boat->GetNavigationState() != 0; }, WaitMs))
        << "the first F3 starts the communication; " << where;
    EXPECT_FALSE(env.Boat->IsSimulating());
    // The window manager agrees: the main window is the active one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return acceptance::ActiveWindow() == main.winId(); }, WaitMs));
    // Stopping asks; the scenario answers Yes.
    QTest::keyClick(main.windowHandle(), Qt::Key_F3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return env.Boat->GetNavigationState() == 0; }, WaitMs))
        << "the second F3 stops it; " << where;
    if (env.Boat->GetNavigationState() != 0) env.StopNavigation(QString(), true);
}

// A floating panel made the window with the keys, as a click on it makes it.
void KeysInto(QDockWidget *panel) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return PanelShown(panel); }, WaitMs)) << panel->objectName().toStdString();
    panel->activateWindow();
    ASSERT_TRUE(TakesTheKeys(panel)) << panel->objectName().toStdString();
}

void F3AfterResetWindows() {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    shelltest::TOwnSerialLine line(QStringLiteral("desktop-reset-f3"));
    ASSERT_TRUE(line.Opened());
    acceptance::TDesktopFirstStart day(QStringLiteral("desktop-reset-f3"));
    acceptance::TScenarioRun &run = day.Run;
    run.When(QStringLiteral("the Route explorer shows after the start"), RouteExplorerShown, [](TFormMarivo6Main &main) {
        main.activateWindow();
        ASSERT_TRUE(TakesTheKeys(&main));
        ResetThenF3(main, "the main window had the keys");
    });
    run.When(QStringLiteral("the Route explorer shows again"), RouteExplorerShown, [](TFormMarivo6Main &main) {
        QDockWidget *explorer = main.Panel(QStringLiteral("DockablePanelNavInfo"));
        ASSERT_TRUE(explorer->isFloating());
        ASSERT_NO_FATAL_FAILURE(KeysInto(explorer));
        ResetThenF3(main, "the floating Route explorer had the keys");
    });
    run.When(QStringLiteral("the Route explorer shows after the second reset"), RouteExplorerShown,
             [](TFormMarivo6Main &main) {
                 QDockWidget *overview = main.Panel(QStringLiteral("DockablePanelRoute"));
                 if (!overview->isVisible()) acceptance::UserAction(main, "ActionRouteOverview")->trigger();
                 ASSERT_TRUE(QTest::qWaitFor([&] { return overview->isVisible(); }, WaitMs));
                 overview->setFloating(true);
                 ASSERT_NO_FATAL_FAILURE(KeysInto(overview));
                 ResetThenF3(main, "the route overview, floated, had the keys");
             });
    day.CloseAndRun();
}

}  // namespace

TEST(Desktop, F3RightAfterResetWindowsStartsTheCommunicationWhereverTheKeysWere) {
    acceptance::RunOnOwnDesktop(1600, 1000, F3AfterResetWindows);
}
