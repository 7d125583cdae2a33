// The skipper follows the day's route with the simulator, stops it and quits; the next start
// has no receiver. The route is followed again from where the ship was left, and until a fix
// comes the Route explorer tells the way still to go from there, not the whole route's.
#include "FirstStart.h"
#include "Following.h"
#include "ScenarioRun.h"
#include "TestSupport.h"

#include "chartview/FraNavInfo.h"
#include "chartview/FraNavInfoRoute.h"
#include "navenv/MarivoNavEnv.h"
#include "shell/FrmMarivo6Main.h"

#include <KvLibNav6/KvNavBoat.h>

#include <gtest/gtest.h>

#include <QDockWidget>

namespace {

using acceptance::TFirstStart;
using acceptance::TScenarioRun;

TFrameNavInfoRoute *RouteBlock(TFormMarivo6Main &main) {
    QDockWidget *panel = main.Panel(QStringLiteral("DockablePanelNavInfo"));
    TFrameNavInfo *info = panel && panel->isVisible() ? panel->findChild<TFrameNavInfo *>() : nullptr;
    return info ? info->RouteBlock() : nullptr;
}

QString DistanceToGo(TFormMarivo6Main &main) {
    TFrameNavInfoRoute *block = RouteBlock(main);
    return block && block->DTGEnabled() ? block->DTG() : QString();
}

}  // namespace

TEST(Acceptance, ARestartWithoutAReceiverResumesTheRouteFromWhereTheShipWasLeft) {
    TFirstStart machine(QStringLiteral("resume"));
    testsupport::TWorkingMorningClock morning;
    ASSERT_FALSE(machine.Options.DataFolder.isEmpty());
    int asked = 0;
    auto oldLanguage = TFormLanguage::SetPrompter(acceptance::PickLanguage(QStringLiteral("English"), &asked));
    QString wholeRoute, left;
    {
        TScenarioRun first;
        acceptance::PlanTheDayAndSail(first);
        first.When(QStringLiteral("the Route explorer tells the way to go"),
                   [&](TFormMarivo6Main &main) { return !(wholeRoute = DistanceToGo(main)).isEmpty(); },
                   [](TFormMarivo6Main &) {});
        first.When(
            QStringLiteral("the ship has made way along the route"),
            [&](TFormMarivo6Main &main) {
                left = DistanceToGo(main);
                return !left.isEmpty() && left != wholeRoute;
            },
            [&](TFormMarivo6Main &main) {
                // Past the user interface, as the simulator was started.
                EXPECT_TRUE(main.NavEnv()->StopNavigation(QString(), true));
                EXPECT_EQ(main.NavEnv()->Boat->GetNavigationState(), 0) << "the communication is off";
                left = DistanceToGo(main);
                acceptance::Screenshot(&main, QStringLiteral("7-before-quitting-while-following"));
            },
            120000);
        first.Close();
        EXPECT_EQ(first.Run(machine.Options), 0);
    }
    ASSERT_FALSE(left.isEmpty());
    ASSERT_NE(left, wholeRoute);
    {
        TScenarioRun second;
        second.When(
            QStringLiteral("the followed route is back in the Route explorer"),
            [&](TFormMarivo6Main &main) {
                // A few ticks of the loop, with no fix among them.
                return main.LayoutReady() && main.NavEnv()->GetActiveRoute() && DistanceToGo(main) == left;
            },
            [&](TFormMarivo6Main &main) {
                EXPECT_EQ(main.NavEnv()->Boat->GetNavigationState(), 0) << "no receiver";
                EXPECT_EQ(DistanceToGo(main), left) << "the whole route is " << wholeRoute.toStdString();
                acceptance::Screenshot(&main, QStringLiteral("7-after-restart-without-a-fix"));
            },
            15000);
        second.Close();
        EXPECT_EQ(second.Run(machine.Options), 0);
    }
    TFormLanguage::SetPrompter(std::move(oldLanguage));
}
