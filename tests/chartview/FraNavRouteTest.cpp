// The route-navigation window: its texts, the planning overview, the route and point
// lists, the layouts and heights on an open-water leg and on the waterway network while
// the own ship follows a demo route, the path width, the shared cross-track alarm and the
// screenshots.
#include "NavInfoGpsFixture.h"
#include "NavInfoRoutes.h"

#include "base/graphics/KvNightScreen.h"
#include "base/registry/KvRegistry.h"
#include "chartview/FraNavInfoRouteOpen.h"
#include "chartview/FraNavInfoWWTexts.h"
#include "chartview/FraNavRoute.h"
#include "chartview/FraNavRouteObjects.h"
#include "chartview/FraNavRouteTexts.h"
#include "chartview/NavXTEAlarm.h"
#include "navenv/MarivoColors.h"
#include "tests/shell/ShellTestSupport.h"

#include <KvLibNav6/KvPlanner.h>
#include <KvLibNav6/KvUnits.h>
#include <KvLibNav6/KvWaypoints.h>

#include <QApplication>
#include <QComboBox>
#include <QListView>
#include <QPushButton>
#include <QToolButton>
#include <cmath>

using namespace navinfotest;

namespace {

const QString RegKey = QStringLiteral("Desktop\\FloatWindowNavRoute");

// Each case builds its text up front and is checked in the loop below. Turns: half a degree and
// -0.0174533 rad both read "Follow route", while twelve degrees gives the angle with PORT when
// negative and STBD when positive. Times: 3600 s with 0.3 gives "1h 00s", but 3601 s, or 3600 s
// with 0.2, shortens to "1h". 86400 s is still "24h" and one second more turns into "1d". A
// negative time gives "---".
TEST(NavRouteTexts, TurnsAndTimesToTheNextObject) {
    struct TCase {
        const char *Name;
        QString Text, Expected;
    };
    // Radians per degree, so the turn cases can be written in degrees while NavRouteTurnText is
    // given radians.
    const double degree = M_PI / 180.0;
    const TCase cases[] = {
        {"half a degree", NavRouteTurnText(float(0.5 * degree)), QStringLiteral("Follow route")},
        {"one degree exactly", NavRouteTurnText(-0.0174533f), QStringLiteral("Follow route")},
        {"twelve to port", NavRouteTurnText(float(-12 * degree)), QStringLiteral("12\u00B0 PORT")},
        {"twelve to starboard", NavRouteTurnText(float(12 * degree)), QStringLiteral("12\u00B0 STBD")},
        {"an hour under way", NavRouteNextTimeText(3600, 0.3f), QStringLiteral("1h 00s")},
        {"an hour and a second", NavRouteNextTimeText(3601, 0.3f), QStringLiteral("1h")},
        {"an hour lying still", NavRouteNextTimeText(3600, 0.2f), QStringLiteral("1h")},
        {"a day", NavRouteNextTimeText(86400, 0.3f), QStringLiteral("24h")},
        {"a day and a second", NavRouteNextTimeText(86401, 0.3f), QStringLiteral("1d")},
        {"behind the ship", NavRouteNextTimeText(-5, 3.0f), QStringLiteral("---")}};
    // SCOPED_TRACE tags a failure with the case name, since every case shares the one EXPECT_EQ
    // below.
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.Text, c.Expected);
    }
}

// The picture keeps its aspect ratio and is only ever shrunk. 800x600 into 140x100 is limited by
// height: 100/600 scales the width to 133 (133.3 truncated). 50x40 already fits and is kept.
// 200x50 is limited by width: 140/200 = 0.7 gives 140x35.
TEST(NavRoutePicture, ShrunkToTheBoxNeverEnlarged) {
    EXPECT_EQ(NavRouteFitPicture({800, 600}, {140, 100}), QSize(133, 100));
    EXPECT_EQ(NavRouteFitPicture({50, 40}, {140, 100}), QSize(50, 40));
    EXPECT_EQ(NavRouteFitPicture({200, 50}, {140, 100}), QSize(140, 35));
}

}  // namespace

// Docks a route window into the GPS fixture's main window. The frame is made only when MakeWindow
// is called, so a test can create routes, place the ship or start following before the window
// exists.
class NavRouteWindow : public NavInfoGpsFixture {
protected:
    // The frame was built with a reference to *Env, so it is deleted here, before the base
    // tear-down runs. Frame stays null when MakeWindow never ran, and deleting null does nothing.
    void TearDown() override {
        delete Frame;
        Frame = nullptr;
        NavInfoGpsFixture::TearDown();
    }
    // The dock goes in the left area under the object name DockablePanelNavInfoRoute, and the
    // frame becomes its widget. The fixture keeps the raw frame pointer so TearDown can delete it,
    // and Window is shown so layouts and grabs work.
    TFrameNavRoute &MakeWindow() {
        RouteDock = new QDockWidget(Window.get());
        RouteDock->setObjectName(QStringLiteral("DockablePanelNavInfoRoute"));
        Window->addDockWidget(Qt::LeftDockWidgetArea, RouteDock);
        Frame = new TFrameNavRoute(RouteDock, *Env);
        RouteDock->setWidget(Frame);
        Window->show();
        return *Frame;
    }
    // Renames the route, checks the error code stays 0 and returns the same pointer, so creating
    // and naming fit into one expression.
    IWptRoute *Named(IWptRoute *route, const QString &name) {
        int32_t err = 0;
        route->SetName(testsupport::Rec(name), err);
        EXPECT_EQ(err, 0);
        return route;
    }
    // Reads the route combo's texts in order, including its leading "<no route>" entry.
    QStringList RouteItems() const {
        QStringList items;
        for (int i = 0; i < Frame->RouteCombo()->count(); ++i) items << Frame->RouteCombo()->itemText(i);
        return items;
    }
    // Follows the demo route from the haven to Dunmeer on the simulator until the ship has
    // a place on the network.
    IWptRoute *FollowDemoRoute() {
        // start receives the position the ship is put at. Without a demo route nothing can follow,
        // so nullptr goes back for the caller's ASSERT.
        TGeoPoint start{};
        IWptRoute *route = MarinaToMarina(*Env, 0.0, start);
        if (!route) return nullptr;
        Named(route, QStringLiteral("To Dunmeer"));
        Env->Boat->SetPosition(start);
        // Targets point 1 and then delivers the posted notifications, so the activation has been
        // handled before navigation starts.
        Env->ActivateRoute(route->GetPoint(1), true, 0.0, NavInfoNowUTC());
        routetest::DeliverPosted();
        if (!Env->StartNavigation(true)) return nullptr;
        // Advances the simulation in steps of 1.0, at most 60 times, until the navigation data
        // holds a network position. The route is returned even if none was reached.
        for (int i = 0; i < 60 && !Env->GetRouteNavigation()->GetNavData()->NetworkPosition; ++i)
            Env->Loop->Advance(1.0f);
        return route;
    }
    // The expected dock height with detail sections 1, 2 and 4 collapsed: 2·HeaderHeight +
    // HeaderHeight + 2·Border. With HeaderHeight 20 and Border 3, for example, that would be 66.
    int HeaderSum() const {
        return 2 * TFrameNavRoute::HeaderHeight + TFrameNavRoute::HeaderHeight + 2 * TFrameNavRoute::Border;
    }

    // The route list's entry of route, -1 when not listed.
    static int EntryOf(const TFrameNavRoute &w, IWptRoute *route) {
        // Compares the listed route pointers, not the texts, so two routes that are both named
        // Bravo get two different entries.
        for (int i = 0; i < w.RouteCombo()->count(); ++i)
            if (w.ListedRoute(i) == route) return i;
        return -1;
    }

    QDockWidget *RouteDock = nullptr;
    TFrameNavRoute *Frame = nullptr;
};

// Three two-point network routes are made: two named Bravo and one named Alpha. An empty route
// named Aardvark is also made, and it must stay out of the list until it has a point.
TEST_F(NavRouteWindow, RouteListSortedWithDuplicatesAndNoEmptyRoutes) {
    StartRun();
    IWptRoute *b1 = Named(NetworkRoute(2), QStringLiteral("Bravo"));
    IWptRoute *b2 = Named(NetworkRoute(2), QStringLiteral("Bravo"));
    Named(NetworkRoute(2), QStringLiteral("Alpha"));
    IWptRoute *empty = Named(Env->UserDatabase->NewRoute(45000.0), QStringLiteral("Aardvark"));
    TFrameNavRoute &w = MakeWindow();
    // "<no route>" comes first and the rest is sorted by name with the duplicates kept. Aardvark
    // is missing because it has no points yet.
    EXPECT_EQ(RouteItems(), QStringList({"<no route>", "Alpha", "Bravo", "Bravo"}));
    const int i1 = EntryOf(w, b1);
    const int i2 = EntryOf(w, b2);
    EXPECT_TRUE(i1 > 0 && i2 > 0 && i1 != i2) << "both routes of one name are listed";

    // The empty route gets its first point: the refresh of that point lists it.
    int32_t err = 0;
    const TGeoPoint a = routetest::OnSection(Section(0), 10.0);
    empty->AddPoint(TGeoPoint3{a.Lat, a.Lon, 0.0}, nullptr, nullptr, err);
    // The refresh notification is built by hand, with the new point's pointer carried in P1 as an
    // intptr_t.
    TNavNotification n{};
    n.Code = NavNotify::RoutePointRefresh;
    n.P1 = reinterpret_cast<intptr_t>(empty->GetPoint(0));
    w.HandleNotification(n);
    // Aardvark sorts before Alpha, so once it is listed it becomes entry 1.
    EXPECT_EQ(RouteItems().value(1), QStringLiteral("Aardvark"));

    // Choosing a route follows it from its first point; "<no route>" stops.
    PlaceShip();
    w.ChooseRoute(EntryOf(w, b1));
    routetest::DeliverPosted();
    ASSERT_EQ(Env->GetActiveRoute(), b1);
    // Choosing from the list targets index 0, the first point, whereas FollowDemoRoute activates
    // toward point 1.
    EXPECT_EQ(Env->GetRouteNavigation()->GetTargetPoint()->GetIndex(), 0);
    EXPECT_EQ(w.RouteCombo()->currentIndex(), EntryOf(w, b1))
        << "notification 81 selects the followed route";
    // b1 has the two points NetworkRoute(2) gave it, and each point text starts with its 1-based
    // number and ": ".
    EXPECT_EQ(w.PointCombo()->count(), 2);
    EXPECT_EQ(w.PointCombo()->itemText(0).left(3), QStringLiteral("1: "));
    EXPECT_EQ(w.RouteButton()->text(), QStringLiteral("Bravo"));
    EXPECT_FALSE(w.PrevButton()->isEnabled()) << "steering to the first point";
    EXPECT_TRUE(w.NextButton()->isEnabled());
    // Next moves the target from index 0 to 1. With the last point targeted, Next disables and
    // Prev enables.
    w.NextButton()->click();
    routetest::DeliverPosted();
    EXPECT_EQ(Env->GetRouteNavigation()->GetTargetPoint()->GetIndex(), 1);
    EXPECT_TRUE(w.PrevButton()->isEnabled());
    EXPECT_FALSE(w.NextButton()->isEnabled()) << "steering to the last point";

    // Entry 0 is "<no route>". Choosing it deactivates the route and clears the point list, the
    // buttons and the destination and ToR values.
    w.ChooseRoute(0);
    routetest::DeliverPosted();
    EXPECT_EQ(Env->GetActiveRoute(), nullptr);
    EXPECT_EQ(w.RouteCombo()->currentIndex(), 0);
    EXPECT_EQ(w.PointCombo()->count(), 0);
    EXPECT_FALSE(w.PrevButton()->isEnabled());
    EXPECT_FALSE(w.PointButton()->isEnabled());
    EXPECT_EQ(w.Text("LabelDestinationValue"), QStringLiteral("---"));
    EXPECT_EQ(w.Text("LabelToRValue"), QStringLiteral("---"));

    // Unrelated codes change nothing; a stray 81 without a navigation is harmless.
    const QStringList before = RouteItems();
    // RouteFollowStarted with no active route and the unknown code 12345 must leave both lists
    // exactly as they were.
    for (int32_t code : {NavNotify::RouteFollowStarted, 12345}) {
        n.Code = code;
        n.P1 = n.P2 = 0;
        w.HandleNotification(n);
    }
    EXPECT_EQ(RouteItems(), before);
    EXPECT_EQ(w.PointCombo()->count(), 0);
}

// Builds the expected rows by hand, the same way the window should: points from last to first, and
// within each point its objects from last to first. The route's first object therefore ends up in
// the last row.
TEST_F(NavRouteWindow, OverviewRowsRunFromTheLastObjectToTheFirst) {
    StartRun();
    IWptRoute *route = FollowDemoRoute();
    ASSERT_TRUE(route);
    const TGeoPoint start = routetest::OnSection(Section(0), 10.0);
    // The expected order by hand: points last to first, each list last to first.
    std::vector<IWptRouteObject *> expected;
    // Points without a plan point, or without an object list, add nothing, which matches the empty
    // result for the unplanned route below.
    for (int32_t i = route->GetPointCount() - 1; i >= 0; --i)
        if (IWptPlanPoint *p = route->GetPoint(i)->GetPlanPoint(); p && p->GetObjects())
            for (int32_t k = p->GetObjects()->GetCount() - 1; k >= 0; --k) expected.push_back(p->GetObjects()->GetItem(k));
    // At least three objects, so the order is checked over several rows.
    ASSERT_GT(expected.size(), 2u) << "the demo route is planned";
    EXPECT_EQ(NavRouteOverviewRows(route), expected);
    IWptRouteObject *first = nullptr;
    // Searches forward for the first object of the route, which must be the last overview row.
    for (int32_t i = 0; i < route->GetPointCount() && !first; ++i)
        if (IWptRouteObjectList *l = route->GetPoint(i)->GetPlanPoint()->GetObjects(); l && l->GetCount() > 0)
            first = l->GetItem(0);
    EXPECT_EQ(NavRouteOverviewRows(route).back(), first) << "the route's first object is the last row";
    // A route nobody planned has points without plans: no rows, no crash.
    IWptRoute *unplanned = Env->UserDatabase->NewRoute(45000.0);
    int32_t err = 0;
    unplanned->AddPoint(TGeoPoint3{start.Lat, start.Lon, 0.0}, nullptr, nullptr, err);
    EXPECT_TRUE(NavRouteOverviewRows(unplanned).empty());
    EXPECT_TRUE(NavRouteOverviewRows(nullptr).empty());
}

// Explore mode is off and the demo route is followed until the ship is on the network. The window
// is made only afterwards, so it has to pick up the active route from the RouteFollowStarted
// notification and UpdateValues.
TEST_F(NavRouteWindow, FollowsTheDemoRouteOnTheNetwork) {
    StartRun();
    Env->ApplyRouteExploreMode(false);
    IWptRoute *route = FollowDemoRoute();
    ASSERT_TRUE(route);
    ASSERT_FALSE(Env->GetRouteNavigation()->IsOpenLeg());
    TFrameNavRoute &w = MakeWindow();
    TNavNotification n{};
    n.Code = NavNotify::RouteFollowStarted;
    w.HandleNotification(n);
    w.UpdateValues();
    QApplication::processEvents();

    EXPECT_TRUE(w.NetworkMode());
    EXPECT_FALSE(w.OpenMode());
    EXPECT_TRUE(w.OverviewHeaderShown());
    EXPECT_FALSE(w.PrevWaypointHeaderShown());
    EXPECT_TRUE(w.SectionRowShown());
    EXPECT_EQ(w.RouteButton()->text(), QStringLiteral("To Dunmeer"));
    EXPECT_EQ(w.PointCombo()->count(), route->GetPointCount());
    // One list row for each overview object, in the order NavRouteOverviewRows gives.
    EXPECT_EQ(w.Objects()->rowCount(), int(NavRouteOverviewRows(route).size()));
    EXPECT_TRUE(w.FollowsCurrent());
    // The current row is the last one, which holds the route's first object.
    EXPECT_EQ(w.ListView()->currentIndex().row(), w.Objects()->rowCount() - 1) << "the current object in view";

    // The next object: named, with its distance, and its lines.
    const TNavRouteData *nav = Env->GetRouteNavigation()->GetNavData();
    ASSERT_TRUE(nav && nav->NextObject);
    // The window names the indication when there is one, otherwise the next object.
    IWptRouteObject *next = nav->NextIndication ? nav->NextIndication : nav->NextObject;
    EXPECT_EQ(w.NextObject(), next);
    EXPECT_EQ(w.Text("LabelNextName"), NavRouteObjectCaption(next));
    EXPECT_EQ(w.Text("LabelIndicationProperties"), NavRouteIndicationText(next, Env->UnitDistanceSmall));
    EXPECT_NE(w.Text("LabelNextDTG"), QStringLiteral("---"));
    EXPECT_FALSE(w.Text("LabelIndicationProperties").contains(QStringLiteral("1E37"), Qt::CaseInsensitive));
    EXPECT_FALSE(w.Text("LabelSectionCurrent").isEmpty());
    EXPECT_NE(w.Text("LabelDestinationValue"), QStringLiteral("---"));
    EXPECT_NE(w.Text("LabelToRValue"), QStringLiteral("---"));

    // Heights: borders, the three headers of network mode and the expanded sections.
    const int all = w.Dock().AppliedHeight();
    // Sections 1, 2 and 4 collapsed leave only headers and borders, and each flag is saved as
    // false under RegKey.
    for (int d : {1, 2, 4}) w.SetDetailVisible(d, false);
    EXPECT_EQ(w.Dock().AppliedHeight(), HeaderSum());
    EXPECT_LT(w.Dock().AppliedHeight(), all);
    for (const char16_t *name : {u"Detail1Visible", u"Detail2Visible", u"Detail4Visible"})
        EXPECT_FALSE(RegReadBoolDef(GetAppReg(), AppRegRoot::Product, RegKey, RegName(QString::fromUtf16(name)), true));
    // Reopening section 4 alone adds exactly ListHeight.
    w.SetDetailVisible(4, true);
    EXPECT_EQ(w.Dock().AppliedHeight(), HeaderSum() + TFrameNavRoute::ListHeight);
    // Reopening the other two returns the dock to its first height.
    for (int d : {1, 2}) w.SetDetailVisible(d, true);
    EXPECT_EQ(w.Dock().AppliedHeight(), all);

    // A path width of 50 feet goes to the navigation and the settings in metres.
    Env->SetUnits(Env->UnitDepth, Env->UnitDistanceLarge, KvUnit::Foot, Env->UnitSpeed, Env->UnitTemperature,
                  Env->UnitVolume);
    w.ApplyUnitSettings();
    // Choice 2 is 50 feet, stored under Routes in metres: 50 × 0.3048 = 15.24.
    w.ChoosePathWidth(2);
    EXPECT_NEAR(RegReadSingleDef(GetAppReg(), AppRegRoot::Product, QStringLiteral("Routes"),
                                 RegName(u"WWNetworkPathWidth"), 0.0f),
                15.24f, 1e-4f);

    QApplication::processEvents();
    shelltest::SaveScreenshot(RouteDock->grab().toImage(), QStringLiteral("navroute-network-day"));

    // Following stops: everything empties again, and a path width is no longer taken.
    Env->DeactivateRoute();
    routetest::DeliverPosted();
    EXPECT_EQ(w.RouteCombo()->currentIndex(), 0);
    EXPECT_EQ(w.PointCombo()->count(), 0);
    EXPECT_EQ(w.Objects()->rowCount(), 0);
    EXPECT_TRUE(w.OpenMode());
    EXPECT_FALSE(w.SectionRowShown());
    EXPECT_EQ(w.Text("LabelNextName"), QString());
    // A known width of 7.0 is written first. Choosing index 0 with no route followed must leave it
    // at 7.0.
    int32_t error = 0;
    RegWriteSingle(GetAppReg(), AppRegRoot::Product, QStringLiteral("Routes"), RegName(u"WWNetworkPathWidth"), 7.0f,
                   error);
    w.ChoosePathWidth(0);
    EXPECT_EQ(RegReadSingleDef(GetAppReg(), AppRegRoot::Product, QStringLiteral("Routes"),
                               RegName(u"WWNetworkPathWidth"), 0.0f),
              7.0f);
}

// The window and the navigation panel share one cross-track alarm. A ship three limits off the
// line must post it once however often both views update, sound twice in four blinks and withdraw
// it once when back on the line.
TEST_F(NavRouteWindow, OpenWaterLegWithTheNavigationPanelRaisesOneAlarm) {
    StartRun();
    // The route defaults leave the alarm off, as the program starts: the window raises it
    // all the same.
    TWptRouteDefaults defaults;
    _GetWptRouteDefaults(defaults);
    defaults.XTEAlarm = false;
    SetWptRouteDefaults(defaults);
    Env->ApplyRouteExploreMode(false);
    ASSERT_TRUE(Env->StartNavigation(false));
    const TGeoPoint a = routetest::OnSection(Section(0), 10.0);
    IWptRoute *route = Named(Env->UserDatabase->NewRoute(45000.0), QStringLiteral("Across the lake"));
    int32_t err = 0;
    route->AddPoint(TGeoPoint3{a.Lat, a.Lon, 0.0}, nullptr, nullptr, err);
    // The second point lies 0.0005 rad north of the first, about 3186 m with a 6371000 m radius.
    route->AddPoint(TGeoPoint3{a.Lat + 0.0005, a.Lon, 0.0}, nullptr, nullptr, err);
    Env->RouteList->Add(route);
    Env->SetSelectedRoute(route);
    // Builds a fix halfway between the two points (lat + 0.00025), moved east by the given metres.
    // The longitude offset in radians is metres / (R·cos lat). For example, 5 m at the equator
    // gives about 7.85e-7 rad.
    auto offTheLine = [&](double metres) {
        testsupport::TNmeaFix f;
        f.Position.Lat = a.Lat + 0.00025;
        f.Position.Lon = a.Lon + metres / (6371000.0 * std::cos(f.Position.Lat));
        f.Knots = 4.0;
        return f;
    };
    // Fixes 5 m off the line are sent until the boat reports a valid course and speed, before the
    // panel and window are made.
    ASSERT_TRUE(SendUntil(offTheLine(5.0), [&] { return Env->Boat->IsValueValid(NavBoat::ValueCourseAndSpeed); }));
    // Night colours are registered here and unregistered after the night screenshot.
    RegisterPaletteColors(NightScreen());
    MakePanel();
    TFrameNavRoute &w = MakeWindow();
    // Activation comes after the window is made, so the window sees the route become active
    // through the delivered notifications.
    Env->ActivateRoute(route->GetPoint(1), true, 0.0, NavInfoNowUTC());
    routetest::DeliverPosted();
    ASSERT_EQ(Env->GetActiveRoute(), route);
    TNavXTEAlarm &alarm = w.Alarm();
    ASSERT_EQ(&alarm, &Panel->RouteOpenBlock()->Alarm()) << "one alarm for both views";
    // The alarm's callbacks are replaced by counters, so nothing is really posted, sounded or
    // withdrawn.
    int posts = 0, sounds = 0, withdrawals = 0;
    alarm.Post = [&] { ++posts; };
    alarm.PlaySound = [&] { ++sounds; };
    alarm.Withdraw = [&] { ++withdrawals; };
    // The limit of the targeted point. The ship is then put at three times it, well outside.
    const double limit = route->GetPoint(1)->GetXTELimit();
    ASSERT_GT(limit, 0.0);
    // Both views are updated on each fix until the shared alarm shows. Three more rounds follow to
    // show that repeated updates do not post it again.
    ASSERT_TRUE(SendUntil(offTheLine(3.0 * limit), [&] {
        Panel->UpdateValues(nullptr, false);
        w.UpdateValues();
        return alarm.AlarmShown();
    }));
    for (int i = 0; i < 3; ++i) {
        Panel->UpdateValues(nullptr, false);
        w.UpdateValues();
    }
    EXPECT_EQ(posts, 1);
    EXPECT_TRUE(w.OpenMode());
    EXPECT_FALSE(w.OverviewHeaderShown());
    EXPECT_TRUE(w.PrevWaypointHeaderShown());
    EXPECT_FALSE(w.SectionRowShown());
    EXPECT_NE(w.Text("LabelXTEValue").left(3), QStringLiteral("---"));
    // The previous waypoint is index 0, shown by its 1-based number.
    EXPECT_EQ(w.Text("LabelPrevWaypoint").trimmed(), QStringLiteral("1"));
    // Four blinks: two on-phases, two sounds, however many views draw the alarm.
    for (int i = 0; i < 4; ++i) alarm.Blink();
    EXPECT_EQ(sounds, 2);

    // If the alarm is in its on-phase, one more blink is done, so the day and night shots are
    // taken in the same phase and differ only by the palette.
    if (alarm.BlinkPhase()) alarm.Blink();
    QApplication::processEvents();
    const QImage day = RouteDock->grab().toImage();
    shelltest::SaveScreenshot(day, QStringLiteral("navroute-open-alarm-day"));
    NightScreen()->SetActive(true);
    w.UpdateValues();
    if (alarm.BlinkPhase()) alarm.Blink();
    QApplication::processEvents();
    const QImage night = RouteDock->grab().toImage();
    shelltest::SaveScreenshot(night, QStringLiteral("navroute-open-alarm-night"));
    NightScreen()->SetActive(false);
    UnregisterPaletteColors(NightScreen());
    // The night palette must change the rendered pixels.
    EXPECT_NE(day, night);

    // Back on the line the alarm clears, and the withdraw callback must run exactly once.
    ASSERT_TRUE(SendUntil(offTheLine(0.0), [&] {
        Panel->UpdateValues(nullptr, false);
        w.UpdateValues();
        return !alarm.AlarmShown();
    }));
    EXPECT_EQ(withdrawals, 1);
}
