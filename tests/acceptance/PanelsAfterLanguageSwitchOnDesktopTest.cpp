// Floating panels keep where the skipper sees them through a change of language and a
// restart: the Route explorer, whose German captions are longer, stays whole on the screen
// and on the chart, also after switching back.
#include "DesktopFirstStart.h"
#include "DesktopSession.h"
#include "tests/shell/MainWindowScope.h"

#include "shell/FrmMarivo6Main.h"

#include <gtest/gtest.h>

#include <QDockWidget>
#include <QScreen>
#include <QTest>

namespace {

using acceptance::PanelShown;
using acceptance::RouteExplorerShown;

constexpr int WaitMs = 20000;
const QString RouteExplorer = QStringLiteral("DockablePanelNavInfo");

QString Describe(const QRect &r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QRect ChartOf(TFormMarivo6Main &main) {
    return {main.centralWidget()->mapToGlobal(QPoint(0, 0)), main.centralWidget()->size()};
}

// The panel's frame, title buttons and all, on the screen and on the chart.
void ExpectWholeOnChart(TFormMarivo6Main &main, const QString &name, const char *when) {
    const QDockWidget *panel = main.Panel(name);
    ASSERT_TRUE(panel && panel->isFloating());
    const QRect frame = panel->frameGeometry();
    EXPECT_TRUE(main.screen()->availableGeometry().contains(frame))
        << name.toStdString() << " " << when << " at " << Describe(frame).toStdString() << ", screen "
        << Describe(main.screen()->availableGeometry()).toStdString();
    EXPECT_TRUE(ChartOf(main).contains(frame))
        << name.toStdString() << " " << when << " at " << Describe(frame).toStdString() << ", chart "
        << Describe(ChartOf(main)).toStdString();
}

// With the route overview docked below the chart the chart is lower: the explorer stays off
// the overview's columns too.
void ExplorerThroughALanguageSwitch(const QString &shot, bool overviewDocked) {
    ASSERT_EQ(acceptance::WindowManagerName(), QStringLiteral("Openbox"));
    acceptance::TDesktopFirstStart day(QStringLiteral("desktop-language-switch"));
    if (overviewDocked)
        day.Run.When(QStringLiteral("the Route explorer shows"), RouteExplorerShown, [](TFormMarivo6Main &main) {
            acceptance::UserAction(main, "ActionRouteOverview")->trigger();
        });
    const auto ready = [overviewDocked](TFormMarivo6Main &main) {
        const QDockWidget *overview = main.Panel(QStringLiteral("DockablePanelRoute"));
        return RouteExplorerShown(main) && (!overviewDocked || (overview && overview->isVisible() && !overview->isFloating()));
    };
    day.Run.When(QStringLiteral("the panels are laid out"), ready, [shot](TFormMarivo6Main &main) {
        QDockWidget *explorer = main.Panel(RouteExplorer);
        ASSERT_TRUE(explorer->isFloating());
        ExpectWholeOnChart(main, RouteExplorer, "at the start");
        shelltest::SwitchLanguage(main, QStringLiteral("Deutsch"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return PanelShown(explorer); }, WaitMs));
        acceptance::DesktopScreenShot(shot);
        ExpectWholeOnChart(main, RouteExplorer, "in German");
        shelltest::SwitchLanguage(main, QStringLiteral("English"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return PanelShown(explorer); }, WaitMs));
        ExpectWholeOnChart(main, RouteExplorer, "back in English");
    });
    day.CloseAndRun();
}

}  // namespace

TEST(Desktop, TheRouteExplorerStaysOnTheScreenThroughALanguageSwitch) {
    acceptance::RunOnOwnDesktop(1600, 1000, [] { ExplorerThroughALanguageSwitch(QStringLiteral("language-switch-1600"), false); });
}

TEST(Desktop, TheRouteExplorerStaysOffTheRouteOverviewThroughALanguageSwitchOnALowScreen) {
    acceptance::RunOnOwnDesktop(1280, 800, [] { ExplorerThroughALanguageSwitch(QStringLiteral("language-switch-1280"), true); });
}
