// Floating panels stay where the skipper can reach them: the Route explorer that its scroll bar
// widens at the screen's edge keeps its title buttons on the screen, through a switch of
// language too; a panel left over the chart's alarms comes back once below them, then where
// it came back.
#include "DesktopFirstStart.h"
#include "DesktopSession.h"
#include "tests/shell/MainWindowScope.h"

#include "shell/FrmMarivo6Main.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDockWidget>
#include <QScreen>
#include <QTest>

namespace {

using acceptance::PanelShown;
using acceptance::RouteExplorerShown;

constexpr int WaitMs = 20000;
const QString RouteExplorer = QStringLiteral("DockablePanelNavInfo");
const QString ChartInformation = QStringLiteral("DockablePanelChartInfo");

QString Describe(const QRect &r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QRect ChartOf(TFormMarivo6Main &main) {
    return {main.centralWidget()->mapToGlobal(QPoint(0, 0)), main.centralWidget()->size()};
}

// The panel's frame, title buttons and all, on the screen, and on the chart where asked.
void ExpectInReach(TFormMarivo6Main &main, const QDockWidget *panel, const char *when, bool onChart) {
    ASSERT_TRUE(panel && panel->isFloating());
    const QRect frame = panel->frameGeometry(), screen = main.screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(frame)) << panel->objectName().toStdString() << " " << when << " at "
                                        << Describe(frame).toStdString() << ", screen " << Describe(screen).toStdString();
    if (onChart) {
        EXPECT_TRUE(ChartOf(main).contains(frame))
            << panel->objectName().toStdString() << " " << when << " at " << Describe(frame).toStdString() << ", chart "
            << Describe(ChartOf(main)).toStdString();
    }
}

// At 1280 x 800 the skipper narrows the explorer as far as it goes and drags it to the screen's
// right edge, which lies past the chart's by the window's border. Routes -> Route overview
// docks the overview below the chart: the chart is lower, the explorer's blocks scroll, and the
// scroll bar beside them widens the explorer by its width.
void ExplorerWidenedAtTheScreensEdge() {
    ASSERT_EQ(acceptance::WindowManagerName(), QStringLiteral("Openbox"));
    acceptance::TDesktopFirstStart day(QStringLiteral("desktop-explorer-edge"));
    day.Run.When(QStringLiteral("the Route explorer shows"), RouteExplorerShown, [](TFormMarivo6Main &main) {
        QDockWidget *explorer = main.Panel(RouteExplorer);
        ASSERT_TRUE(explorer->isFloating());
        const QRect screen = main.screen()->availableGeometry();
        const int least = explorer->minimumSizeHint().width();
        explorer->resize(least, explorer->height());
        ASSERT_TRUE(QTest::qWaitFor([&] { return explorer->width() == least; }, WaitMs));
        explorer->move(screen.right() + 1 - explorer->frameGeometry().width(), explorer->frameGeometry().top());
        ASSERT_TRUE(QTest::qWaitFor([&] { return explorer->frameGeometry().right() == screen.right(); }, WaitMs))
            << Describe(explorer->frameGeometry()).toStdString();
        ASSERT_GT(explorer->frameGeometry().right(), ChartOf(main).right()) << "the window fills the screen";

        acceptance::UserAction(main, "ActionRouteOverview")->trigger();
        const QDockWidget *overview = main.Panel(QStringLiteral("DockablePanelRoute"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return overview->isVisible() && !overview->isFloating(); }, WaitMs));
        ASSERT_TRUE(QTest::qWaitFor([&] { return explorer->width() > least; }, WaitMs))
            << "the scroll bar never widened the explorer: " << Describe(explorer->frameGeometry()).toStdString()
            << ", chart " << Describe(ChartOf(main)).toStdString();
        // The window manager moves its frame and the window repaints a moment after.
        QTest::qWait(1000);
        acceptance::DesktopScreenShot(QStringLiteral("explorer-widened-1280"));
        ExpectInReach(main, explorer, "widened by its scroll bar", true);

        for (const QString &language : {QStringLiteral("Deutsch"), QStringLiteral("English")}) {
            shelltest::SwitchLanguage(main, language);
            ASSERT_TRUE(QTest::qWaitFor([&] { return PanelShown(explorer); }, WaitMs));
            QTest::qWait(1000);
            ExpectInReach(main, explorer, qPrintable(QStringLiteral("in ") + language), true);
        }
    });
    day.CloseAndRun();
}

// The skipper opens Chart information (Ctrl+I) and leaves it floating over the top of the chart,
// where the chart draws its alarms. The next start shows it straight below, where it hides no
// alarm, as wide and as tall as it was left; the start after that where that one showed it.
void ChartInformationLeftOverTheChartsTop() {
    ASSERT_EQ(acceptance::WindowManagerName(), QStringLiteral("Openbox"));
    acceptance::TDesktopFirstStart day(QStringLiteral("desktop-panel-left"));
    QRect left;
    day.Run.When(QStringLiteral("the Route explorer shows"), RouteExplorerShown, [&](TFormMarivo6Main &main) {
        QDockWidget *info = main.Panel(ChartInformation);
        ASSERT_TRUE(info);
        ASSERT_FALSE(main.PanelShown(ChartInformation));
        acceptance::UserAction(main, "ActionChartInformation")->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return info->isVisible(); }, WaitMs));
        // It docks beside the chart; its title's float button lets it float.
        auto *floatButton = info->findChild<QAbstractButton *>(QStringLiteral("qt_dockwidget_floatbutton"));
        ASSERT_TRUE(floatButton && floatButton->isVisible());
        QTest::mouseClick(floatButton, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return info->isFloating() && PanelShown(info); }, WaitMs));
        // Floated, it is as tall as it was docked: the skipper makes it shorter.
        info->resize(info->width(), 320);
        ASSERT_TRUE(QTest::qWaitFor([&] { return info->height() == 320; }, WaitMs));
        const QRect chart = ChartOf(main);
        const QPoint target(chart.center().x() - info->frameGeometry().width() / 2, chart.top() + 18);
        info->move(target);
        ASSERT_TRUE(QTest::qWaitFor([&] { return info->frameGeometry().topLeft() == target; }, WaitMs))
            << Describe(info->frameGeometry()).toStdString();
        // Stored by the move's event, which the wait above has seen delivered.
        ASSERT_TRUE(chart.contains(info->frameGeometry())) << Describe(info->frameGeometry()).toStdString();
        left = info->frameGeometry();
    });
    day.CloseAndRun();
    ASSERT_FALSE(left.isNull());
    QRect shown;
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        acceptance::TScenarioRun again;
        again.When(QStringLiteral("Chart information shows again"),
                   [](TFormMarivo6Main &main) {
                       const QDockWidget *info = main.Panel(ChartInformation);
                       return RouteExplorerShown(main) && info && PanelShown(info);
                   },
                   [&](TFormMarivo6Main &main) {
                       const QDockWidget *info = main.Panel(ChartInformation);
                       const QRect frame = info->frameGeometry();
                       if (start == 1) {
                           acceptance::DesktopScreenShot(QStringLiteral("chart-information-again"));
                           EXPECT_EQ(frame.left(), left.left()) << Describe(frame).toStdString();
                           EXPECT_EQ(frame.size(), left.size()) << Describe(frame).toStdString();
                           EXPECT_GT(frame.top(), left.top()) << "left over the alarms: " << Describe(frame).toStdString();
                           EXPECT_TRUE(ChartOf(main).contains(frame)) << Describe(frame).toStdString();
                           shown = frame;
                       } else {
                           EXPECT_EQ(Describe(frame).toStdString(), Describe(shown).toStdString());
                       }
                   });
        day.CloseAndRunAgain(again);
    }
}

}  // namespace

TEST(Desktop, AnExplorerWidenedAtTheScreensEdgeKeepsItsTitleButtonsOnTheScreen) {
    acceptance::RunOnOwnDesktop(1280, 800, ExplorerWidenedAtTheScreensEdge);
}

TEST(Desktop, APanelLeftOverTheChartsAlarmsComesBackBelowThemOnceThenStays) {
    acceptance::RunOnOwnDesktop(1600, 1000, ChartInformationLeftOverTheChartsTop);
}
