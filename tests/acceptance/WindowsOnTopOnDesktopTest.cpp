// Windows a skipper opens from a dialog, on a real desktop where a window manager stacks them:
// the help asked for in the ship settings lies on top of the stack and takes the keys and
// the mouse while the dialog stays open; the floating Route explorer stays below the modal
// dialog and clear of the menu bar, first shown at the chart's right edge, and keeps its
// place through a route plan. What lies on top is read from the X server.
#include "DesktopFirstStart.h"
#include "DesktopSession.h"
#include "RoutePlanning.h"

#include "chartview/NavViewerControl.h"
#include "navenv/FrmHelp.h"
#include "navenv/MarivoNavEnv.h"
#include "online/FrmNewsCenter.h"
#include "routes/FrmSettingsShip.h"
#include "shell/FrmMarivo6Main.h"

#include <gtest/gtest.h>

#include <cstdio>


#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QTreeView>
#include <QDockWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace {

using acceptance::DesktopScreenShot;
using acceptance::Exposed;
using acceptance::PanelShown;
using acceptance::RouteExplorerShown;
using acceptance::StackingOrder;
using acceptance::StackPosition;
using acceptance::WindowFacts;
using acceptance::WindowFrame;

const QString RouteExplorer = QStringLiteral("DockablePanelNavInfo");
constexpr int WaitMs = 20000;

bool OnTop(const QWidget *window) {
    const std::vector<quint64> order = StackingOrder();
    return !order.empty() && StackPosition(order, window->winId()) == int(order.size()) - 1;
}

QRect GlobalRect(const QWidget *widget) {
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// F1 pressed in a window once it has the keys, which the window manager hands it in its own
// time after it lies on top: the help window once it is shown on top of the stack, nullptr
// (after saying what the X server holds) when it is not.
TFormHelp *HelpAfterF1(QWidget *window) {
    // The keys are in the application's active window. QWindow::isActive() (and with it
    // qWaitForWindowActive) also holds for a window while the keys are still in the window it
    // is transient for: a modal dialog counts as active from the moment it shows, before the
    // window manager has moved the keys from the main window to it, and an F1 sent then meets
    // the dialog's shortcut while the main window is the active one, which drops it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window; }, WaitMs))
        << "the window has the keys; they are in "
        << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "no window");
    QTest::keyClick(window->windowHandle(), Qt::Key_F1);
    TFormHelp *help = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            help = GetHelpManager().HelpWindow();
            return Exposed(help) && OnTop(help);
        },
        WaitMs);
    if (shown) return help;
    ADD_FAILURE() << (help ? WindowFacts(help)
                           : QStringLiteral("F1 opened no help window; the X server's active window 0x%1")
                                 .arg(acceptance::ActiveWindow(), 0, 16))
                         .toStdString();
    return nullptr;
}

// Where the Route explorer may lie: on the screen's available area, clear of the menu bar and
// the toolbars (inside the chart's area, with the main window's right edge near), and clear
// of the chart's centre.
void ExpectBesideTheChart(TFormMarivo6Main &main, const QRect &panel) {
    const QRect chart = GlobalRect(main.centralWidget());
    SCOPED_TRACE(QStringLiteral("panel %1,%2 %3x%4, chart %5,%6 %7x%8")
                     .arg(panel.x()).arg(panel.y()).arg(panel.width()).arg(panel.height())
                     .arg(chart.x()).arg(chart.y()).arg(chart.width()).arg(chart.height())
                     .toStdString());
    EXPECT_TRUE(main.screen()->availableGeometry().contains(panel)) << "on the screen";
    EXPECT_TRUE(chart.contains(panel)) << "over the chart, below the menu bar and the toolbars";
    EXPECT_LT(chart.right() - panel.right(), chart.width() / 10) << "at the chart's right edge";
    EXPECT_FALSE(panel.contains(chart.center())) << "clear of the chart's centre";
}

// Inside the ship settings, as the skipper has it open: the Route explorer lies below it and
// clear of the menu bar; F1 brings the help on top, where it takes a click while the dialog
// waits; closed, the dialog is on top again.
void HelpOverTheShipSettings(TFormMarivo6Main &main, TFormSettingsShip &form) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return Exposed(&form) && OnTop(&form); }, WaitMs))
        << "the ship settings lie on top";
    QDockWidget *panel = main.Panel(RouteExplorer);
    ASSERT_TRUE(Exposed(panel)) << "the Route explorer is shown";
    std::vector<quint64> order = StackingOrder();
    EXPECT_LT(StackPosition(order, panel->winId()), StackPosition(order, form.winId()))
        << "the Route explorer lies below the modal dialog";
    EXPECT_FALSE(WindowFrame(panel).intersects(GlobalRect(main.menuBar())))
        << "the Route explorer is clear of the menu bar";
    DesktopScreenShot(QStringLiteral("1-ship-settings"));

    TFormHelp *help = HelpAfterF1(&form);
    ASSERT_NE(help, nullptr) << "F1 shows the help window on top of the stack";
    EXPECT_EQ(acceptance::TransientFor(help->winId()), form.winId()) << "the help belongs to the dialog";
    EXPECT_EQ(QApplication::activeModalWidget(), &form) << "the dialog stays open";
    DesktopScreenShot(QStringLiteral("1-help-over-ship-settings"));
    // A window the dialog blocked would swallow the click and never become active.
    QTest::mouseClick(help->windowHandle(), Qt::LeftButton, {}, QPoint(help->width() / 2, help->height() / 2));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == help; }, WaitMs))
        << "the help window takes the click while the dialog is open";

    help->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return GetHelpManager().HelpWindow() == nullptr && OnTop(&form); }, WaitMs))
        << "closed, the help leaves the dialog on top";
}

void HelpFromTheShipSettings() {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    acceptance::TDesktopFirstStart day(QStringLiteral("desktop-help-from-dialog"));
    acceptance::TScenarioRun &run = day.Run;
    run.When(
        QStringLiteral("the Route explorer shows after the start"), RouteExplorerShown,
        [](TFormMarivo6Main &main) {
            int shown = 0;
            auto old = TFormSettingsShip::SetPrompter([&](TFormSettingsShip &form) {
                ++shown;
                // The script runs inside the dialog's own loop, as the skipper's keys would.
                QTimer::singleShot(0, &form, [&] {
                    HelpOverTheShipSettings(main, form);
                    form.ButtonCancel->click();
                });
                return form.exec();
            });
            // File -> Properties -> "Ship..."
            acceptance::UserAction(main, "ActionFilePropertiesShip")->trigger();
            TFormSettingsShip::SetPrompter(std::move(old));
            EXPECT_EQ(shown, 1);
        });
    day.CloseAndRun();
}

// The Route explorer of a fresh store shows at the chart's right edge and keeps that place
// while the skipper plans the first route with the planner.
void RouteExplorerThroughARoutePlan() {
    acceptance::TDesktopFirstStart day(QStringLiteral("desktop-route-explorer"));
    acceptance::TScenarioRun &run = day.Run;
    QRect first;
    run.When(QStringLiteral("the Route explorer shows after the start"), RouteExplorerShown, [&](TFormMarivo6Main &main) {
        QDockWidget *panel = main.Panel(RouteExplorer);
        ASSERT_TRUE(panel->isFloating());
        first = WindowFrame(panel);
        ExpectBesideTheChart(main, first);
        DesktopScreenShot(QStringLiteral("2-route-explorer-first-place"));
    });
    day.PlanTheDaysRoute();
    run.When(QStringLiteral("the route table lists the planned route"),
             [](TFormMarivo6Main &main) { return acceptance::RouteTablePlanned(main) && RouteExplorerShown(main); },
             [&](TFormMarivo6Main &main) {
                 QDockWidget *panel = main.Panel(RouteExplorer);
                 const QRect now = WindowFrame(panel);
                 DesktopScreenShot(QStringLiteral("2-route-explorer-after-plan"));
                 // Grown by the plan, it moves up only as far as it must to keep on the chart.
                 EXPECT_EQ(now.left(), first.left()) << "the Route explorer keeps its place";
                 EXPECT_LE(now.top(), first.top());
                 EXPECT_GE(now.top(), GlobalRect(main.centralWidget()).top()) << "on the chart";
                 EXPECT_FALSE(now.intersects(GlobalRect(main.menuBar()))) << "clear of the menu bar";
                 EXPECT_TRUE(main.screen()->availableGeometry().contains(now)) << "on the screen";
             });
    // View -> Reset windows -> Yes: the Route explorer goes back to the chart's right edge.
    // The route settings, which the default layout shows for a moment and hides again with no
    // route edited, take no place there.
    run.When(QStringLiteral("the route table lists the planned route"), RouteExplorerShown, [&](TFormMarivo6Main &main) {
        QAction *reset = main.MenuItem("MenuItemViewResetPanels");
        ASSERT_TRUE(reset && reset->isEnabled());
        reset->trigger();
        QDockWidget *panel = main.Panel(RouteExplorer);
        const auto atTheEdge = [&] {
            return GlobalRect(main.centralWidget()).right() - WindowFrame(panel).right() <= first.width() / 4;
        };
        // The layout's docks settle first; the panel is placed once they have.
        EXPECT_TRUE(QTest::qWaitFor([&] { return main.LayoutReady() && Exposed(panel) && atTheEdge(); }, WaitMs))
            << "the Route explorer placed again once the layout settled";
        EXPECT_FALSE(main.Panel(QStringLiteral("DockablePanelRouteSettings"))->isVisible());
        const QRect now = WindowFrame(panel);
        DesktopScreenShot(QStringLiteral("2-route-explorer-after-reset-windows"));
        ExpectBesideTheChart(main, now);
        EXPECT_LE(GlobalRect(main.centralWidget()).right() - now.right(), first.width() / 4)
            << "against the chart's right edge, with nothing beside it";
    });
    day.CloseAndRun();
}

// F1 in the main window: the help window belongs to the main window, lies above it on its
// screen, and stays above it when the skipper goes back to the chart to try what it says.
void HelpFromTheMainWindow() {
    acceptance::TDesktopFirstStart day(QStringLiteral("desktop-help-from-main-window"));
    acceptance::TScenarioRun &run = day.Run;
    run.When(QStringLiteral("the Route explorer shows after the start"), RouteExplorerShown, [](TFormMarivo6Main &main) {
        TFormHelp *help = HelpAfterF1(&main);
        ASSERT_NE(help, nullptr) << "F1 shows the help window on top of the stack";
        EXPECT_EQ(acceptance::TransientFor(help->winId()), main.winId()) << "the help belongs to the main window";
        EXPECT_EQ(help->screen(), main.screen()) << "on the main window's screen";
        EXPECT_TRUE(main.screen()->availableGeometry().contains(help->geometry())) << "wholly on that screen";
        DesktopScreenShot(QStringLiteral("3-help-from-main-window"));

        // Back to the chart: a click on it, and the window manager raising and activating the
        // main window as it does for a click on a window below.
        QWidget *chart = main.centralWidget();
        QTest::mouseClick(chart, Qt::LeftButton, {}, QPoint(chart->width() / 3, chart->height() / 2));
        main.raise();
        main.activateWindow();
        // The window manager raises the main window (with what it owns) before it tells the
        // window it is active. The click above is Qt's own, which the window manager never sees,
        // so it may refuse the activation that follows as focus stealing (seen on a loaded
        // machine: no activation within the wait); the raise is made either way, and the
        // stacking read below is what holds.
        if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == &main; }, WaitMs))
            std::fprintf(stderr, "the window manager did not activate the main window after the click; "
                                 "the stacking is read after its raise\n");
        const std::vector<quint64> order = StackingOrder();
        ASSERT_GE(StackPosition(order, main.winId()), 0);
        EXPECT_GT(StackPosition(order, help->winId()), StackPosition(order, main.winId()))
            << "the help stays above the main window";
        EXPECT_TRUE(Exposed(help));
        DesktopScreenShot(QStringLiteral("3-help-after-a-click-on-the-chart"));
        help->close();
    });
    day.CloseAndRun();
}

// The route table's ETA column, over its rows, in global coordinates.
QRect EtaColumn(TFormMarivo6Main &main) {
    QTreeView *table = acceptance::RouteTable(main);
    if (!table || !table->model()) return {};
    for (int c = 0; c < table->model()->columnCount(); ++c)
        if (table->model()->headerData(c, Qt::Horizontal).toString() == QLatin1String("ETA") && !table->isColumnHidden(c)) {
            const QPoint left = table->viewport()->mapToGlobal(QPoint(table->columnViewportPosition(c), 0));
            const QPoint header = table->header()->mapToGlobal(QPoint(0, 0));
            return QRect(QPoint(left.x(), header.y()), QSize(table->columnWidth(c), table->viewport()->height() + table->header()->height()));
        }
    return {};
}

// After a route plan the track replay opens beside the Route explorer, which the plan made
// grow: neither covers the other, the route table's columns or the chart's centre.
void TwoFloatingPanelsBesideEachOther() {
    acceptance::TDesktopFirstStart day(QStringLiteral("desktop-two-panels"));
    acceptance::TScenarioRun &run = day.Run;
    day.PlanTheDaysRoute();
    run.When(QStringLiteral("the route table lists the planned route"),
             [](TFormMarivo6Main &main) { return acceptance::RouteTablePlanned(main) && RouteExplorerShown(main); },
             [](TFormMarivo6Main &main) {
                 // A track of an earlier day replayed: its panel floats by default.
                 acceptance::ReplayATrackOfAnEarlierDay(main);
             });
    run.When(
        QStringLiteral("the track replay shows"),
        [](TFormMarivo6Main &main) {
            return RouteExplorerShown(main) && PanelShown(main.Panel(QStringLiteral("DockablePanelTrackReplay")));
        },
        [](TFormMarivo6Main &main) {
            QDockWidget *explorer = main.Panel(RouteExplorer);
            QDockWidget *replay = main.Panel(QStringLiteral("DockablePanelTrackReplay"));
            ASSERT_TRUE(explorer->isFloating() && replay->isFloating());
            DesktopScreenShot(QStringLiteral("4-route-explorer-and-track-replay"));
            const QRect eta = EtaColumn(main);
            ASSERT_FALSE(eta.isEmpty()) << "the route table shows its ETA column";
            const QRect chart = GlobalRect(main.centralWidget());
            // The route table's rows and column headers, in global coordinates.
            const QRect table = GlobalRect(acceptance::RouteTable(main));
            for (const QDockWidget *panel : {explorer, replay}) {
                SCOPED_TRACE(panel->objectName().toStdString());
                const QRect frame = WindowFrame(panel);
                SCOPED_TRACE(QStringLiteral("panel %1,%2 %3x%4, chart %5,%6 %7x%8, route table from %9")
                                 .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())
                                 .arg(chart.x()).arg(chart.y()).arg(chart.width()).arg(chart.height())
                                 .arg(table.top()).toStdString());
                EXPECT_TRUE(main.screen()->availableGeometry().contains(frame)) << "on the screen";
                EXPECT_GE(frame.top(), chart.top()) << "below the menu bar and the toolbars";
                EXPECT_TRUE(chart.contains(frame.topLeft()) && chart.right() >= frame.right()) << "over the chart";
                EXPECT_FALSE(frame.contains(chart.center())) << "clear of the chart's centre";
                EXPECT_FALSE(frame.intersects(table)) << "clear of the route table";
                EXPECT_FALSE(frame.intersects(eta)) << "clear of the route table's ETA column";
            }
            EXPECT_LT(chart.right() - WindowFrame(explorer).right(), chart.width() / 10)
                << "the first at the chart's right edge";
            EXPECT_FALSE(WindowFrame(explorer).intersects(WindowFrame(replay))) << "the panels do not overlap";
        });
    day.CloseAndRun();
}

// Help -> "Open news center...": the news centre, which has no owner widget, belongs to the
// main window, and stays above it when the skipper clicks the main window and the window
// manager raises it.
void NewsCentreAboveTheMainWindow() {
    acceptance::TDesktopFirstStart day(QStringLiteral("desktop-news-centre"));
    acceptance::TScenarioRun &run = day.Run;
    run.When(QStringLiteral("the Route explorer shows after the start"), RouteExplorerShown, [](TFormMarivo6Main &main) {
        QAction *entry = main.MenuItem("MenuItemHelpNewsCenter");
        ASSERT_TRUE(entry && entry->isEnabled());
        entry->trigger();
        TFormNewsCenter *news = TFormNewsCenter::Current();
        ASSERT_NE(news, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Exposed(news) && OnTop(news); }, WaitMs)) << WindowFacts(news).toStdString();
        EXPECT_EQ(acceptance::TransientFor(news->winId()), main.winId()) << "the news centre belongs to the main window";
        main.raise();
        main.activateWindow();
        // As with the help above: the raise is made whether or not the manager then hands the
        // main window the keys.
        if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == &main; }, WaitMs))
            std::fprintf(stderr, "the window manager did not activate the main window; the stacking is read after its raise\n");
        const std::vector<quint64> order = StackingOrder();
        ASSERT_GE(StackPosition(order, main.winId()), 0);
        EXPECT_GT(StackPosition(order, news->winId()), StackPosition(order, main.winId()))
            << "the news centre stays above the main window";
        DesktopScreenShot(QStringLiteral("5-news-centre-after-the-main-window-raised"));
        news->close();
    });
    day.CloseAndRun();
}

}  // namespace

TEST(Desktop, HelpFromTheMainWindowStaysAboveItAfterAClickOnTheChart) {
    acceptance::RunOnOwnDesktop(1600, 1000, HelpFromTheMainWindow);
}

TEST(Desktop, TwoFloatingPanelsOpenBesideEachOtherClearOfTheRouteTable) {
    acceptance::RunOnOwnDesktop(1600, 1000, TwoFloatingPanelsBesideEachOther);
}

TEST(Desktop, HelpFromTheShipSettingsLiesOnTopAndTheRouteExplorerBelow) {
    acceptance::RunOnOwnDesktop(1600, 1000, HelpFromTheShipSettings);
}

TEST(Desktop, RouteExplorerOpensBesideTheChartAndKeepsItsPlaceThroughARoutePlan) {
    acceptance::RunOnOwnDesktop(1600, 1000, RouteExplorerThroughARoutePlan);
}

TEST(Desktop, NewsCentreBelongsToTheMainWindowAndStaysAboveIt) {
    acceptance::RunOnOwnDesktop(1600, 1000, NewsCentreAboveTheMainWindow);
}
