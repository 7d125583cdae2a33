// The Route explorer in the running main window while the skipper follows the demo route the
// route planner made: its timetable is the one the route has now.
#include "CoreTestSupport.h"
#include "DemoData.h"
#include "MainWindowScope.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "base/waypoints/KvRouteNodes.h"
#include "chartview/FraNavInfo.h"
#include "chartview/FraNavInfoRoute.h"
#include "chartview/FraNavInfoRouteOpen.h"
#include "navenv/MarivoNavEnv.h"
#include "routes/FrmRoutePointSelect.h"
#include "shell/FrmMarivo6Main.h"
#include "units/UnitsInternal.h"

#include <KvLibNav6/KvNavBoat.h>
#include <KvLibNav6/KvPlanner.h>
#include <KvLibNav6/KvWaypoints.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QDockWidget>
#include <QTest>
#include <QTimeZone>
#include <QtMath>

#include <cmath>

namespace {

class MainWindowRouteExplorer : public shelltest::TMainWindowTest {
protected:
    MainWindowRouteExplorer() : TMainWindowTest(QStringLiteral("routeexplorer"), mrNo) {
        Geometry = QRect(0, 0, 1600, 1000);
    }
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(TMainWindowTest::SetUp());
        MakeRunning();
        ASSERT_TRUE(WaitForChart());
    }
    TFrameNavInfo *Explorer() {
        if (!Main->PanelShown(QStringLiteral("DockablePanelNavInfo")))
            shelltest::UserAction(*Main, "ActionNavigationInformation")->trigger();
        Flush();
        QDockWidget *panel = Main->Panel(QStringLiteral("DockablePanelNavInfo"));
        return panel ? panel->findChild<TFrameNavInfo *>() : nullptr;
    }
    // Routes -> "Route planner" from the yacht haven to the marina at Dunmeer, leaving now.
    IWptRoute *PlanHavenToDunmeer() {
        Prompt<TFormRoutePointSelect>([](TFormRoutePointSelect &f) {
            return shelltest::AnswerRoutePlanner(f, QStringLiteral("Saltmere Yacht Haven"),
                                                 QStringLiteral("Dunmeer Marina"), QStringLiteral("route-explorer-planner"));
        });
        shelltest::UserAction(*Main, "ActionRouteNavigateTo")->trigger();
        Flush();
        IWptRoute *route = Env().SelectedRoute;
        if (!route || !QTest::qWaitFor([&] { return RouteCheckAllPoints(route); }, 20000)) return nullptr;
        return route;
    }
    void PutShipAt(const QString &marina) {
        const demo::TNetwork net = demo::BuildDemoNetwork();
        for (const demo::TMarina &m : net.Marinas)
            if (m.Name == marina)
                Env().Boat->SetPosition(TGeoPoint{qDegreesToRadians(m.Pos.Lat), qDegreesToRadians(m.Pos.Lon)});
    }
};

QDateTime LocalOf(TDateTime utc) {
    return QDateTime::fromMSecsSinceEpoch(kv::DateTimeToMSecs(utc), QTimeZone::utc()).toLocalTime();
}

// The plan's departure from its first point and the explorer's arrival time, hh:mm local.
struct TTimetable {
    TDateTime Departure = 0.0;
    QString Arrival;
};

TTimetable Timetable(IWptRoute *route) {
    TTimetable t;
    IWptPlanPoint *first = route->GetPoint(0)->GetPlanPoint();
    IWptPlanPoint *last = route->GetLastPoint()->GetPlanPoint();
    if (first && first->GetDeparture()) t.Departure = first->GetDeparture()->GetData()->TimeUTC;
    if (last && last->GetArrival())
        t.Arrival = LocalOf(last->GetArrival()->GetData()->TimeUTC).toString(QStringLiteral("HH:mm"));
    return t;
}

}  // namespace

// Half past eleven at night the route is planned and followed; stopped, and started again
// after midnight with Routes -> Start, its timetable begins at the new start at once: the
// plan leaves then, and the explorer's arrival is the plan's.
TEST_F(MainWindowRouteExplorer, ARouteStartedAgainAfterMidnightTakesTheNewDaysTimetableAtOnce) {
    const QDateTime evening(QDate(2026, 6, 10), QTime(23, 30), Qt::LocalTime);
    kv::GPSClockSetReceiverTime(kv::MSecsToDateTime(evening.toMSecsSinceEpoch()));
    struct TForget {
        ~TForget() { kv::GPSClockForgetReceiverTime(); }
    } forget;
    PutShipAt(QStringLiteral("Saltmere Yacht Haven"));
    IWptRoute *route = PlanHavenToDunmeer();
    ASSERT_NE(route, nullptr);
    ASSERT_EQ(Env().GetActiveRoute(), route);
    TFrameNavInfo *info = Explorer();
    ASSERT_NE(info, nullptr);
    const TTimetable before = Timetable(route);
    EXPECT_NEAR(before.Departure, kv::MSecsToDateTime(evening.toMSecsSinceEpoch()), 2.0 / 1440.0);

    shelltest::UserAction(*Main, "ActionRouteStart")->trigger();
    Flush();
    ASSERT_EQ(Env().GetActiveRoute(), nullptr);
    const QDateTime night(QDate(2026, 6, 11), QTime(0, 30), Qt::LocalTime);
    const TDateTime restart = kv::MSecsToDateTime(night.toMSecsSinceEpoch());
    kv::GPSClockSetReceiverTime(restart);
    shelltest::UserAction(*Main, "ActionRouteStart")->trigger();
    Flush();
    ASSERT_EQ(Env().GetActiveRoute(), route);
    TTimetable after;
    const bool replanned = QTest::qWaitFor(
        [&] {
            after = Timetable(route);
            return std::fabs(after.Departure - restart) < 2.0 / 1440.0;
        },
        20000);
    EXPECT_TRUE(replanned) << "the plan still leaves at "
                           << LocalOf(after.Departure).toString().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return info->RouteBlock()->ETA() == Timetable(route).Arrival; }, 10000))
        << info->RouteBlock()->ETA().toStdString() << " against " << Timetable(route).Arrival.toStdString();
    shelltest::SaveScreenshot(Main->Panel(QStringLiteral("DockablePanelNavInfo")),
                              QStringLiteral("route-explorer-started-after-midnight"));
}
