// What the skipper deletes stays deleted, whatever was still at work on it: a route deleted
// while the own ship follows it and a re-plan of it is on its way, a waypoint deleted while a
// route sails to it, and a route deleted a moment before the program ends. Each time the user
// database is read back from its file, while the window runs and after a restart.
// The real main window on the demo data.
#include "MainWindowScope.h"
#include "TestSupport.h"

#include "base/settings/KvRegBoat.h"
#include "base/waypoints/KvWaypoints.h"
#include "chartview/NavViewerControl.h"
#include "online/FrmChartManager.h"
#include "routes/FrmSettingsShip.h"

#include <KvLibNav6/KvNavBoat.h>
#include <KvLibNav6/KvNavEnv.h>
#include <KvLibNav6/KvWaypoints.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include <algorithm>

namespace {

using shelltest::UserAction;

class MainWindowDeletedStays : public shelltest::TMainWindowTest {
protected:
    MainWindowDeletedStays() : TMainWindowTest(QStringLiteral("deletedstays"), mrYes) {
        ChartOnStart = true;
        CancelDialog<TFormChartManager>();
    }

    // The names of the routes and the waypoints the user database's file holds now, read from
    // a copy through a manager of their own, so that reading changes nothing.
    QStringList NamesOnDisk() {
        const QString copy = testsupport::MakeTempDir(QStringLiteral("ondisk")) + QStringLiteral("/copy.db");
        if (!QFile::copy(Env().UserDatabaseFile, copy)) return {QStringLiteral("<unreadable>")};
        int32_t err = 0;
        TNavPtr<IWptManager> scratch(CreateWptManagerLike(Env().WaypointManager, nullptr, nullptr, nullptr, nullptr, err));
        IWptDatabase *db = scratch ? WptManagerOpenDatabase(scratch.get(), copy, 0, err) : nullptr;
        if (!db || err != 0) return {QStringLiteral("<unreadable>")};
        QStringList names;
        for (int32_t i = 0; i < db->GetRouteCount(); ++i) names << WptObjectGetName(db->GetRoute(i));
        for (int32_t i = 0; i < scratch->GetWaypointCount(); ++i) names << WptObjectGetName(scratch->GetWaypoint(i));
        return names;
    }
    bool WaitOnDisk(const QString &name, bool there) {
        return QTest::qWaitFor([&] { return NamesOnDisk().contains(name) == there; }, testsupport::PatientWaitMs);
    }

    IWptRoute *RouteNamed(const QString &name) {
        for (int32_t i = 0; i < Env().UserDatabase->GetRouteCount(); ++i)
            if (WptObjectGetName(Env().UserDatabase->GetRoute(i)) == name) return Env().UserDatabase->GetRoute(i);
        return nullptr;
    }

    // The route's point found under the mouse on the main chart, its menu opened there and
    // "Delete route..." chosen (the question answered Yes).
    bool DeleteFromTheChart(IWptRoute *route, IWptRoutePoint *point) {
        const TRoutePosition *p = point->GetPosition();
        if (!p) return false;
        const QPoint at = MouseOn(TGeoPoint{p->Lat, p->Lon}, [&] {
            return Viewer()->GetRoutePointAtMouse() == point || Viewer()->GetRouteAtMouse() == route;
        });
        return RunChartMenuItem(at, QStringLiteral("Delete route..."));
    }

    // The route selected and started (Route -> Start) with the own ship at from, the
    // simulator sailing it on the loop's own clock (the stand-in for a receiver), and the
    // route in the file.
    void Follow(IWptRoute *route, const TGeoPoint &from) {
        Main->SelectRoute(route);
        Env().Boat->SetPosition(from);
        Env().Loop->SetManualClock(true);
        UserAction(*Main, "ActionRouteStart")->trigger();
        ASSERT_TRUE(Env().StartNavigation(true));
        for (int i = 0; i < 5; ++i) Env().Loop->Advance(1.0f);
        Flush();
        ASSERT_EQ(Env().GetActiveRoute(), route);
        ASSERT_TRUE(WaitOnDisk(WptObjectGetName(route), true)) << "the followed route is saved";
    }

    static TDateTime Now() { return QDateTime::currentMSecsSinceEpoch() / 86400000.0 + 25569.0; }
};

}  // namespace

// Followed with the simulator, a re-plan of it posted and not yet run, then deleted from the
// chart's menu: the following stops, the own ship sails on and everything is planned again
// (File -> Ship... OK), and neither the next save nor a restart brings the route back or
// resumes it.
TEST_F(MainWindowDeletedStays, ARouteDeletedWhileFollowedAndAwaitingARePlanStaysDeleted) {
    MakeRunning();
    const QString name = QStringLiteral("Evening run");
    IWptRoute *route = MarinaRoute("Saltmere Yacht Haven", "Dunmeer Marina");
    ASSERT_NE(route, nullptr);
    Env().RenameRoute(route, name);
    const TRoutePosition *start = route->GetPoint(0)->GetPosition();
    ASSERT_NE(start, nullptr);
    ASSERT_NO_FATAL_FAILURE(Follow(route, TGeoPoint{start->Lat, start->Lon}));

    Env().Post(NavNotify::RecalculateRoute, intptr_t(route));
    ASSERT_TRUE(DeleteFromTheChart(route, route->GetLastPoint()));
    EXPECT_EQ(RouteNamed(name), nullptr) << "deleted";
    EXPECT_EQ(Env().GetActiveRoute(), nullptr) << "no longer followed";
    for (int i = 0; i < 5; ++i) Env().Loop->Advance(1.0f);
    Prompt<TFormSettingsShip>([](TFormSettingsShip &form) {
        QTest::mouseClick(form.ButtonOk, Qt::LeftButton);
        return form.result();
    });
    ChooseMenuItem("MenuItemFilePropertiesShip");
    Flush();
    EXPECT_EQ(RouteNamed(name), nullptr) << "not made again by the re-plan";
    EXPECT_TRUE(WaitOnDisk(name, false)) << "the next save leaves it out";

    Main.reset();
    TGUID stored{};
    RegReadActiveRouteGUID(stored);
    EXPECT_EQ(stored, TGUID{}) << "nothing to resume";
    MakeRunning();
    EXPECT_EQ(RouteNamed(name), nullptr) << "not back after a restart";
    EXPECT_EQ(Env().GetActiveRoute(), nullptr);
    EXPECT_FALSE(NamesOnDisk().contains(name));
}

// The user's "Harbour office", the end of a route the own ship follows, deleted from the
// chart's menu: the route keeps its point (by name and place, without the waypoint), and the
// waypoint is neither saved again nor back after a restart.
TEST_F(MainWindowDeletedStays, AWaypointDeletedWhileAFollowedRouteUsesItStaysDeleted) {
    MakeRunning();
    const QString office = QStringLiteral("Harbour office"), name = QStringLiteral("To the office");
    IWptWaypoint *waypoint = DemoWaypoint(office, true);
    ASSERT_NE(waypoint, nullptr);
    const TGeoPoint at = *waypoint->GetPosition();
    IWptRoute *route = Env().UserDatabase->NewRoute(Now());
    int32_t err = 0;
    route->AddPointAtPosition(TRoutePosition{at.Lat - 0.0004, at.Lon - 0.0004, 0.0}, err);
    route->AddPointFromWaypoint(waypoint, 0, 1, err);
    ASSERT_EQ(err, 0);
    Env().RouteList->Add(route);
    Env().RenameRoute(route, name);
    Env().RecalculateRoute(route, false);
    Env().WaypointGroupList->Add(Env().WaypointManager->GetUngroupedGroup());
    Env().ApplyWaypointVisibility();
    ASSERT_NO_FATAL_FAILURE(Follow(route, TGeoPoint{at.Lat - 0.0004, at.Lon - 0.0004}));

    const QPoint pixel = MouseOn(at, [&] { return Viewer()->GetWaypointAtMouse() == waypoint; });
    ASSERT_TRUE(RunChartMenuItem(pixel, QStringLiteral("Delete waypoint...")));
    EXPECT_EQ(DemoWaypoint(office, true), nullptr) << "deleted";
    for (int i = 0; i < 5; ++i) Env().Loop->Advance(1.0f);
    Flush();
    ASSERT_EQ(RouteNamed(name), route) << "the route stays";
    ASSERT_EQ(route->GetPointCount(), 2);
    EXPECT_EQ(route->GetPoint(1)->GetWaypoint(), nullptr);
    EXPECT_TRUE(WaitOnDisk(office, false)) << "the next save leaves it out";

    Main.reset();
    MakeRunning();
    EXPECT_EQ(DemoWaypoint(office, true), nullptr) << "not back after a restart";
    IWptRoute *kept = RouteNamed(name);
    ASSERT_NE(kept, nullptr);
    ASSERT_EQ(kept->GetPointCount(), 2);
    EXPECT_EQ(kept->GetPoint(1)->GetWaypoint(), nullptr) << "its point follows no waypoint";
}

// A route deleted and the program ended at once, before the automatic save ran, with the
// folder of the user database no longer writable: the end saves what is left and says it
// could not, rather than let the next start bring the route back without a word. With the
// folder writable again the deletion is saved at the end and the route stays gone.
TEST_F(MainWindowDeletedStays, ARouteDeletedJustBeforeTheEndIsSavedThenOrTheFailureIsTold) {
    testsupport::TNoPermissionOverride asUser;
    ASSERT_TRUE(asUser.Active());
    const QString name = QStringLiteral("Last one");
    const QString folder = Options.DataFolder;
    const auto deleteAndEnd = [&](bool writable) {
        MakeRunning();
        IWptRoute *route = RouteNamed(name);
        if (writable) {
            // The file still held it, as the end said; it was no longer shown.
            ASSERT_NE(route, nullptr);
            Env().RouteList->Add(route);
            Env().Post(NavNotify::VisibleRoutesChanged);
            Flush();
        } else {
            route = MarinaRoute("Saltmere Yacht Haven", "Dunmeer Marina");
            ASSERT_NE(route, nullptr);
            Env().RenameRoute(route, name);
        }
        ASSERT_TRUE(WaitOnDisk(name, true));
        ASSERT_TRUE(DeleteFromTheChart(route, route->GetLastPoint()));
        ASSERT_EQ(RouteNamed(name), nullptr);
        const QFileDevice::Permissions was = QFile::permissions(folder);
        if (!writable) {
            ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        Messages.clear();
        Main.reset();
        ASSERT_TRUE(QFile::setPermissions(folder, was));
    };
    const QString failed = QStringLiteral("Saving the waypoint database failed due to an error:");
    const auto told = [&] {
        return std::any_of(Messages.begin(), Messages.end(), [&](const QString &m) { return m.startsWith(failed); });
    };

    deleteAndEnd(false);
    EXPECT_TRUE(told()) << Messages.join(u'|').toStdString();

    deleteAndEnd(true);
    EXPECT_FALSE(told()) << Messages.join(u'|').toStdString();
    MakeRunning();
    EXPECT_EQ(RouteNamed(name), nullptr) << "gone after a restart";
}
