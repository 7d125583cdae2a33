// The route planner on the demo network (Velmerland) and on generated random networks.
#include "CoreTestSupport.h"
#include "DemoData.h"
#include "TestSupport.h"
#include "base/logbook/KvLogbook.h"
#include "base/waypoints/KvWaypoints.h"

#include <KvLibNav6/KvBoatDef.h>
#include <KvLibNav6/KvErrorCodes.h>
#include <KvLibNav6/KvGeodesy.h>
#include <KvLibNav6/KvLib.h>
#include <KvLibNav6/KvNavBoat.h>
#include <KvLibNav6/KvPlanner.h>
#include <KvLibNav6/KvWWNetwork.h>
#include <KvLibNav6/KvWaypoints.h>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QRandomGenerator>
#include <QTimeZone>
#include <QUuid>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <queue>
#include <tuple>

namespace {

using testsupport::TDeleter;
using testsupport::Owned;
using testsupport::Q;
using testsupport::Rec;
using testsupport::Guid;

// The zone in which SummerDay builds its clock times and into which FromTDateTime converts back,
// so hours such as 07:00 in the checks are local clock hours. It is made once, on first use. When
// the system has no such named zone, a fixed offset of 3600 s east of UTC stands in, and that
// offset then holds all year.
const QTimeZone &Local() {
    static const QTimeZone z = [] {
        QTimeZone t("Europe/Amsterdam");
        return t.isValid() ? t : QTimeZone(3600);
    }();
    return z;
}

// Gives the day count that TDateTime uses: whole days since a fixed UTC epoch plus the fraction of
// the day, taken from the millisecond difference. The time is moved to UTC first, so the input's
// zone does not change the result. Six hours after the epoch gives 0.25; one day and twelve hours
// gives 1.5.
TDateTime ToTDateTime(const QDateTime &dt) {
    static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), QTimeZone::utc());
    return double(epoch.msecsTo(dt.toUTC())) / 86400000.0;
}

// Inverse of ToTDateTime. The day count is turned into milliseconds and rounded to the nearest
// whole one, so 0.25 days lands on exactly 21600000 ms rather than one short. The result is given
// in the local zone, so its date() and time() read as local clock values.
QDateTime FromTDateTime(TDateTime t) {
    static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), QTimeZone::utc());
    return epoch.addMSecs(qint64(std::llround(t * 86400000.0))).toTimeZone(Local());
}

// Loads a network file and reports a failing code as a test failure without stopping the test. err
// starts at -1, so a factory that never writes it also fails the check. The pointer is returned
// even on failure and may then be null, so each caller asserts on it.
Owned<IWWNetwork> LoadNetwork(const QString &file) {
    int32_t err = -1;
    Owned<IWWNetwork> net(WWNetworkCreateFromFile(Rec(file), nullptr, err));
    EXPECT_EQ(err, KvErr::Ok);
    return net;
}

// A waypoint manager with fixed display settings. The tests only need the call to be accepted,
// which the check on err, starting at -1, demands.
Owned<IWptManager> MakeManager() {
    int32_t err = -1;
    Owned<IWptManager> m(WptManagerCreate(nullptr, nullptr, 0, 15.5f, 15.5f, Rec(QStringLiteral("DejaVu Sans")),
                                          10.0f, 0, 0xFF000000u, 8.0f, 1, 0xFF0000FFu, 8.0f, 2, 0xFF00FF00u, 5,
                                          nullptr, false, nullptr, nullptr, nullptr, nullptr, err));
    EXPECT_EQ(err, KvErr::Ok);
    return m;
}

// The boat measures a case may vary; the defaults are the ordinary test boat. height and lowered
// go to SetHeights in that order and are the two heights the clearance tests use, the second one
// with the mast lowered. speed is in m/s and is what the timing checks divide by, 4 m/s by
// default.
struct TBoatSpec {
    float height = 2.0f, lowered = 1.5f, length = 9.0f, width = 3.2f, draught = 1.1f;
    float speed = 4.0f;
};

// Makes a new boat definition from the spec for each plan, so no case inherits another case's
// boat. The three speeds are half, once and one and a half times spec.speed: 2, 4 and 6 m/s for
// the default boat. The fuel curve rises above zero, so a planned route uses some fuel, which the
// tests check is more than zero.
Owned<ILPBoatDef> MakeBoat(const TBoatSpec &b) {
    Owned<ILPBoatDef> bd(LPBoatDefCreate(1));
    bd->SetHeights(b.height, b.lowered, 0.0f);
    bd->SetDimensions(b.length, b.width, TFloat2{b.length * 0.5f, 0.0f});
    bd->SetDraught(b.draught);
    bd->SetSpeeds(b.speed * 0.5f, b.speed, b.speed * 1.5f);
    bd->SetCommercial(false);
    bd->SetTimeUnstepStep(600);
    const TFloat2 curve[] = {{0.0f, 0.0f}, {10.0f, 1e-5f}};  // 10 ml/s at 10 m/s
    bd->GetFuelCurve()->SetPoints(2, curve);
    return bd;
}

// What the plan of a two-point route says, in sailing order.
struct TPlanView {
    // Stays -99 when the route's last point has no plan point and View returns at once, so a check
    // against a real plan status fails instead of reading zeros.
    int32_t status = -99;
    QStringList structures;    // names of structure objects
    QStringList fairways;      // fairway of each leg, repeats folded
    // Pointers into the route's plan, in the order of the last point's list; the view keeps no
    // copies, so the tests read them before that route is planned again.
    std::vector<IWptRouteObject *> objects;
    // Read from the last point's arrival: distanceM in metres and fuel from ConsumptionM3, in
    // cubic metres. Both stay 0 when that arrival is missing, as it is for an unreachable
    // destination.
    double distanceM = 0, fuel = 0;
    // Day counts in UTC as ToTDateTime makes them, so (arrival - departure) * 86400 is the trip in
    // seconds.
    TDateTime departure = 0, arrival = 0;
};

// Reads the plan through the route's last point, whose list holds the objects of the way leading
// to it. For a route of two points that is the whole plan; for longer routes it is only the final
// stretch. departure comes from the first point, arrival, distance and fuel from the last.
TPlanView View(IWptRoute *route) {
    TPlanView v;
    IWptPlanPoint *end = route->GetLastPoint() ? route->GetLastPoint()->GetPlanPoint() : nullptr;
    if (!end) return v;
    v.status = end->GetStatus();
    IWptPlanPoint *start = route->GetPoint(0)->GetPlanPoint();
    if (start && start->GetDeparture()) v.departure = start->GetDeparture()->GetData()->TimeUTC;
    if (end->GetArrival()) {
        v.arrival = end->GetArrival()->GetData()->TimeUTC;
        v.distanceM = end->GetArrival()->GetData()->DistanceM;
        v.fuel = end->GetArrival()->GetData()->ConsumptionM3;
    }
    IWptRouteObjectList *list = end->GetObjects();
    IWWSection *lastSection = nullptr;
    // A null list ends the loop before any item is read, leaving the names and objects empty.
    for (int32_t i = 0; list && i < list->GetCount(); ++i) {
        IWptRouteObject *o = list->GetItem(i);
        v.objects.push_back(o);
        if (o->GetKind() == WptRouteObjectKind::Structure)
            v.structures << Q(o->GetStructPassage()->GetStruct()->GetName());
        // Fairways are collected per section, not per object: several objects on one section add
        // its fairway once. A section without a fairway adds nothing and does not become
        // lastSection. Sections A and B on River Orle followed by C on Dunmeer Cut give the list
        // River Orle, Dunmeer Cut.
        IWWSection *s = o->GetLeg() ? o->GetLeg()->GetSection() : nullptr;
        if (s && s != lastSection && s->GetFairway()) {
            const QString f = Q(s->GetFairway()->GetName());
            // Only the last name is compared, so a fairway that is left and entered again later
            // appears twice.
            if (v.fairways.isEmpty() || v.fairways.back() != f) v.fairways << f;
            lastSection = s;
        }
    }
    return v;
}

// Fixture for the tests on the demo network. The network is built and written once for the whole
// suite. Each test then loads its own copy from that file and gets its own manager, database and
// planner, so whatever a test changes in its network or planner ends with that test.
class PlannerDemo : public ::testing::Test {
protected:
    // The statics are pointers, made here and deleted in TearDownTestSuite, so they live as long
    // as the suite. A failed write clears File instead of failing here; SetUp then stops every
    // test of the suite with its message.
    static void SetUpTestSuite() {
        Demo = new demo::TNetwork(demo::BuildDemoNetwork());
        Folder = new QString(testsupport::MakeTempDir(QStringLiteral("planner")));
        File = new QString(QDir(*Folder).filePath(QStringLiteral("WaterwayNetwork.kvwwn")));
        QString error;
        if (!demo::WriteNetwork(*Demo, *File, error)) File->clear();
    }
    static void TearDownTestSuite() {
        delete Demo;
        delete Folder;
        delete File;
    }
    // The order is needed: the planner is created over the database and the loaded network, so
    // both must exist before it. The planner's folder is the suite's temporary folder.
    void SetUp() override {
        ASSERT_FALSE(File->isEmpty()) << "demo network could not be written";
        Net = LoadNetwork(*File);
        ASSERT_TRUE(Net);
        Manager = MakeManager();
        Db = Manager->NewDatabase(Rec(QStringLiteral("Planner test")));
        ASSERT_NE(Db, nullptr);
        Planner.reset(WptPlannerCreate(Rec(*Folder), nullptr, Db, Net.get(), 0, 0, nullptr, 0, 0));
        ASSERT_TRUE(Planner);
    }
    // Releases in reverse order of creation, the planner first, because it works on the database
    // taken from Manager and on Net. Db is not released here; it came from Manager.
    void TearDown() override {
        Planner.reset();
        Manager.reset();
        Net.reset();
    }

    // Null when the network holds no section with that GUID; the index is used only after a
    // successful lookup.
    IWWSection *SectionByGuid(const QString &guid) {
        int32_t i = -1;
        return Net->FindSection(Guid(guid), i) ? Net->GetSection(i) : nullptr;
    }
    // A route from the Saltmere Yacht Haven to the Dunmeer Marina.
    IWptRoute *MarinaRoute(int32_t mode, const QDateTime &departure) {
        IWptRoute *r = Db->NewRoute(ToTDateTime(departure));
        int32_t err = -1;
        r->SetPlanMode(mode, err);
        EXPECT_EQ(err, KvErr::Ok);
        for (const demo::TMarina &m : Demo->Marinas) {
            IWWSection *s = SectionByGuid(m.Section);
            EXPECT_NE(s, nullptr) << m.Name.toStdString();
            EXPECT_NE(r->AddNetworkPoint(s, m.SectionPosition, 0, err), nullptr);
            EXPECT_EQ(err, KvErr::Ok);
        }
        return r;
    }
    // Plans with a boat made for this call only. The boat is released on return, after Calculate
    // has run, and the view is read from the route afterwards.
    TPlanView Plan(IWptRoute *r, const TBoatSpec &boat) {
        Owned<ILPBoatDef> bd = MakeBoat(boat);
        Planner->Calculate(bd.get(), r, 0, false, false, false);
        return View(r);
    }

    // Shared by every test of the suite and set in SetUpTestSuite; Demo is the spec the demo file
    // was written from.
    static demo::TNetwork *Demo;
    static QString *Folder;
    static QString *File;
    Owned<IWWNetwork> Net;
    Owned<IWptManager> Manager;
    IWptDatabase *Db = nullptr;
    Owned<IWptPlanner> Planner;
};
demo::TNetwork *PlannerDemo::Demo = nullptr;
QString *PlannerDemo::Folder = nullptr;
QString *PlannerDemo::File = nullptr;

// A summer Wednesday: every bridge and lock keeps its summer times.
QDateTime SummerDay(int hour, int minute = 0) { return QDateTime(QDate(2024, 6, 12), QTime(hour, minute), Local()); }

TEST_F(PlannerDemo, MarinaToMarinaFollowsTheRiverInFastestAndShortestMode) {
    // The structures expected in sailing order from the yacht haven to Dunmeer. Both modes must
    // take the river and give exactly this list.
    const QStringList riverStructures = {"Coast Road Bridge", "Orle Road Bridge", "Millbrook Bridge",
                                         "Low Orle Bridge",   "Orle Weir",        "Orle Railway Bridge",
                                         "Dunmeer Cut Bridge"};
    const QStringList riverFairways = {"Yacht Haven Entrance", "River Orle", "Dunmeer Cut", "Dunmeer Marina Channel"};
    struct Case {
        const char *name;
        int32_t mode;
    };
    const Case cases[] = {{"fastest", WptPlanMode::Fastest}, {"shortest", WptPlanMode::Shortest}};
    // Each mode's view is kept to compare the two modes after the loop.
    std::map<int32_t, TPlanView> views;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        IWptRoute *r = MarinaRoute(c.mode, SummerDay(10));
        const TPlanView v = Plan(r, TBoatSpec{});
        EXPECT_EQ(v.status, WptPlanStatus::Planned);
        EXPECT_EQ(v.structures, riverStructures);
        EXPECT_EQ(v.fairways, riverFairways);
        // The whole river and cut, and from each marina's channel the stretch from its
        // junction to the marina (both marina sections start at that junction).
        double expected = Demo->Marinas[0].SectionPosition + Demo->Marinas[1].SectionPosition;
        // expected adds the full lengths of every River Orle and Dunmeer Cut section of the spec
        // to the two channel offsets.
        for (const demo::TSection &s : Demo->Sections)
            if (s.Name == QLatin1String("River Orle") || s.Name == QLatin1String("Dunmeer Cut")) expected += s.LengthM;
        // The tolerance is 0.2 % of the distance: on a 5000 m route, 10 m.
        EXPECT_NEAR(v.distanceM, expected, expected * 0.002);
        // Times: at most the boat's speed on average, and the Millbrook opening takes its 300 s.
        EXPECT_GT((v.arrival - v.departure) * 86400.0, v.distanceM / 4.0 + 300.0 - 1.0);
        // The boat's fuel curve is above zero at its cruising speed, so any sailed distance uses
        // some fuel.
        EXPECT_GT(v.fuel, 0.0);
        // Only the opening bridge that is too low for the boat has to open.
        for (IWptRouteObject *o : v.objects) {
            if (o->GetKind() != WptRouteObjectKind::Structure) continue;
            const QString name = Q(o->GetStructPassage()->GetStruct()->GetName());
            // Each structure is passable for the default boat, so none has a block reason. An
            // operating period is set only where the structure must be operated for the boat, and
            // that is Millbrook Bridge alone.
            EXPECT_EQ(o->GetBlockReason(), WptBlockReason::None) << name.toStdString();
            EXPECT_EQ(o->GetStructPassage()->GetOperation()->OperatingPeriod != nullptr,
                      name == QLatin1String("Millbrook Bridge"))
                << name.toStdString();
        }
        // The route point closes the list and objects run in sailing order.
        ASSERT_FALSE(v.objects.empty());
        // The closing route point is the plan point of the route's own last point, not a copy.
        EXPECT_EQ(v.objects.back()->GetKind(), WptRouteObjectKind::RoutePoint);
        EXPECT_EQ(v.objects.back()->GetPlanPoint(), r->GetLastPoint()->GetPlanPoint());
        // GetValues()[0] is the distance along the route and [3] the time, as the route-table
        // tests check against time points. Neither may go back from one object to the next, with
        // small allowances for rounding.
        for (size_t i = 1; i < v.objects.size(); ++i) {
            EXPECT_LE(v.objects[i - 1]->GetValues()[0], v.objects[i]->GetValues()[0] + 1e-6);
            EXPECT_LE(v.objects[i - 1]->GetValues()[3], v.objects[i]->GetValues()[3] + 1e-9);
        }
        views[c.mode] = v;
    }
    // Between the modes: shortest never sails further than fastest, and fastest never arrives
    // later than shortest.
    EXPECT_LE(views[WptPlanMode::Shortest].distanceM, views[WptPlanMode::Fastest].distanceM + 1e-6);
    EXPECT_LE(views[WptPlanMode::Fastest].arrival, views[WptPlanMode::Shortest].arrival + 1e-9);
}

TEST_F(PlannerDemo, BoatHeightAgainstTheLowBridgeFollowsTheWaterLevel) {
    // "Low Orle Bridge" is 3.6 m above the datum: its clearance is 3.6 m minus the water level.
    struct Case {
        const char *name;
        float height;
        float waterLevel;
        bool underLowBridge;
    };
    // Clearance is 3.6 m minus the level, set against the boat's height. At level 1.0 it is 2.6 m,
    // above a 2.0 m boat and below a 3.0 m one. At 0.2 it is 3.4 m, enough for 3.0 m. At 1.5 it is
    // 2.1 m, below 2.5 m.
    const Case cases[] = {
        {"low boat at the normal level", 2.0f, 1.0f, true},
        {"3 m boat at the normal level goes round", 3.0f, 1.0f, false},
        {"3 m boat at a low level fits under", 3.0f, 0.2f, true},
        {"2.5 m boat when the river is high goes round", 2.5f, 1.5f, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The level stays set on the fixture's planner for the cases after this one; each case
        // sets its own before planning, so the order of the cases does not matter.
        Planner->SetNAPWaterLevel(c.waterLevel);
        EXPECT_FLOAT_EQ(Planner->GetNAPWaterLevel(), c.waterLevel);
        TBoatSpec boat;
        boat.height = c.height;
        const TPlanView v = Plan(MarinaRoute(WptPlanMode::Fastest, SummerDay(10)), boat);
        ASSERT_EQ(v.status, WptPlanStatus::Planned);
        EXPECT_EQ(v.structures.contains(QStringLiteral("Low Orle Bridge")), c.underLowBridge) << v.structures.join(", ").toStdString();
        // A boat that cannot pass the low bridge still reaches Dunmeer, so the way round must pass
        // one of the two locks.
        if (!c.underLowBridge) {
            // The way round is a canal with a lock.
            EXPECT_TRUE(v.structures.contains(QStringLiteral("Kessel Lock")) ||
                        v.structures.contains(QStringLiteral("Brisk Lock")))
                << v.structures.join(", ").toStdString();
        }
    }
}

TEST_F(PlannerDemo, BoatTooHighForEveryWayGetsTheBlockReason) {
    TBoatSpec boat;
    boat.height = 8.0f;  // under the Orle Road Bridge (9 m), over every bridge into the Dunmeer
    // Equal to the height, so lowering the mast gives no way through either.
    boat.lowered = 8.0f;
    IWptRoute *r = MarinaRoute(WptPlanMode::Fastest, SummerDay(10));
    const TPlanView v = Plan(r, boat);
    // Only the destination is unreachable: the end point gets no arrival while the start point
    // still counts as planned.
    EXPECT_EQ(v.status, WptPlanStatus::UnreachableNetwork);
    EXPECT_EQ(r->GetLastPoint()->GetPlanPoint()->GetArrival(), nullptr);
    EXPECT_EQ(r->GetPoint(0)->GetPlanPoint()->GetStatus(), WptPlanStatus::Planned);
    // Every object marked TooHigh must be a structure, and at least one must be listed, so the
    // plan names what blocks the way.
    int tooHigh = 0;
    for (IWptRouteObject *o : v.objects)
        if (o->GetBlockReason() == WptBlockReason::TooHigh) {
            ++tooHigh;
            EXPECT_EQ(o->GetKind(), WptRouteObjectKind::Structure);
        }
    EXPECT_GE(tooHigh, 1);
    // The route explore ends where the plan stops.
    TNavRouteData nd;
    EXPECT_FALSE(r->GetSchedule()->FillNavData(nd, ToTDateTime(SummerDay(20))));
}

TEST_F(PlannerDemo, LoweredMastPassesAFixedBridgeWhereAllowed) {
    // The route defaults are global. They are saved, changed for the creation of one route and put
    // back at once, so routes made later, and later tests, get the saved defaults.
    TWptRouteDefaults saved;
    _GetWptRouteDefaults(saved);
    TWptRouteDefaults d = saved;
    d.MastMode = 2;  // lowered at bridges
    SetWptRouteDefaults(d);
    // The defaults are restored before planning, yet the plan is expected to lower the mast: the
    // route takes its mast mode when it is created.
    IWptRoute *r = MarinaRoute(WptPlanMode::Shortest, SummerDay(10));
    SetWptRouteDefaults(saved);
    TBoatSpec boat;
    // The test expects this boat to pass under Low Orle Bridge only with its mast lowered: 3.0 m
    // up and 1.5 m lowered.
    boat.height = 3.0f;
    boat.lowered = 1.5f;
    const TPlanView v = Plan(r, boat);
    ASSERT_EQ(v.status, WptPlanStatus::Planned);
    bool lowered = false;
    // The last matching object decides; this route passes Low Orle Bridge once.
    for (IWptRouteObject *o : v.objects)
        if (o->GetKind() == WptRouteObjectKind::Structure &&
            Q(o->GetStructPassage()->GetStruct()->GetName()) == QLatin1String("Low Orle Bridge"))
            lowered = o->GetStructPassage()->NeedsUnsteppedMast();
    EXPECT_TRUE(lowered) << v.structures.join(", ").toStdString();
}

TEST_F(PlannerDemo, NightDepartureWaitsForTheBridgeToOpen) {
    // Millbrook Bridge (1.8 m closed) opens 07:00-12:00 and 13:00-21:00 in summer.
    const TPlanView day = Plan(MarinaRoute(WptPlanMode::Fastest, SummerDay(10)), TBoatSpec{});
    // 22:30 is after the evening closing, so the boat finds Millbrook Bridge closed.
    IWptRoute *night = MarinaRoute(WptPlanMode::Fastest, SummerDay(22, 30));
    const TPlanView v = Plan(night, TBoatSpec{});
    ASSERT_EQ(v.status, WptPlanStatus::Planned);
    IWptRouteStructPassage *millbrook = nullptr;
    bool stopBefore = false;
    // The loop stops at the first Millbrook passage, so stopBefore records only a sailing-times
    // stop that comes before the bridge.
    for (IWptRouteObject *o : v.objects) {
        if (o->GetKind() == WptRouteObjectKind::SailingTimesStop) stopBefore = true;
        if (o->GetKind() == WptRouteObjectKind::Structure &&
            Q(o->GetStructPassage()->GetStruct()->GetName()) == QLatin1String("Millbrook Bridge")) {
            millbrook = o->GetStructPassage();
            break;
        }
    }
    ASSERT_NE(millbrook, nullptr);
    EXPECT_TRUE(stopBefore);
    // The passage starts when the bridge next opens, 07:00 on the following day, and lasts the 300
    // s bridge wait.
    const QDateTime opens = FromTDateTime(millbrook->GetPassageStart());
    EXPECT_EQ(opens.date(), QDate(2024, 6, 13));
    EXPECT_EQ(opens.time(), QTime(7, 0));
    EXPECT_NEAR((millbrook->GetPassageEnd() - millbrook->GetPassageStart()) * 86400.0, 300.0, 1.0);
    // The passage's time window is the morning window, the one that opens at 7.
    ASSERT_NE(millbrook->GetOperation()->TimeWindow, nullptr);
    EXPECT_EQ(const_cast<IWWTimeWindow *>(millbrook->GetOperation()->TimeWindow)->GetTimes().StartHour, 7);
    // Same way, but hours later than the sailing time alone.
    EXPECT_EQ(v.structures, day.structures);
    // The night trip takes more than 7 hours longer than the day trip, because the boat waits from
    // its night arrival at the bridge until 07:00.
    EXPECT_GT((v.arrival - v.departure) - (day.arrival - day.departure), 7.0 / 24.0);
}

TEST_F(PlannerDemo, EachPassageKeepsTheOperatingTimesItWasPlannedIn) {
    // Millbrook Bridge opens 07:00-12:00 and 13:00-21:00 in summer: a night departure passes in
    // the morning window, an afternoon one in the afternoon window. Both routes' passages share
    // one operating period of the network, yet each must go on telling its own window, however
    // often the other route is planned again.
    struct Case {
        const char *name;
        QDateTime departure;
        TWWTimeRange window;
    };
    // One case per window: the night departure reaches the bridge after closing and passes in the
    // morning window, the afternoon departure passes in the afternoon window.
    const Case cases[] = {{"night departure", SummerDay(22, 30), TWWTimeRange{0, 12, 0, 7}},
                          {"afternoon departure", SummerDay(13), TWWTimeRange{0, 21, 0, 13}}};
    // The first Millbrook passage in a route's current plan, or null when the route does not pass
    // it.
    auto millbrookOf = [](IWptRoute *r) -> IWptRouteStructPassage * {
        for (IWptRouteObject *o : View(r).objects)
            if (o->GetKind() == WptRouteObjectKind::Structure &&
                Q(o->GetStructPassage()->GetStruct()->GetName()) == QLatin1String("Millbrook Bridge"))
                return o->GetStructPassage();
        return nullptr;
    };
    // A missing period gives 99 for every field, which matches no expected window, so the check
    // fails instead of reading through a null pointer.
    auto times = [](IWptRouteStructPassage *p) {
        auto *period = const_cast<IWWOperatingPeriod *>(p->GetOperation()->OperatingPeriod);
        const TWWTimeRange t = period ? period->GetTimes() : TWWTimeRange{99, 99, 99, 99};
        return std::tuple(int(t.StartHour), int(t.StartMinute), int(t.EndHour), int(t.EndMinute));
    };
    // Builds the case's window as the same tuple that times builds, so the two compare field by
    // field.
    auto expected = [](const Case &c) {
        return std::tuple(int(c.window.StartHour), int(c.window.StartMinute), int(c.window.EndHour), int(c.window.EndMinute));
    };
    std::vector<IWptRoute *> routes;
    for (const Case &c : cases) {
        // Both routes are planned by the fixture's one planner, one after the other.
        routes.push_back(MarinaRoute(WptPlanMode::Fastest, c.departure));
        ASSERT_EQ(Plan(routes.back(), TBoatSpec{}).status, WptPlanStatus::Planned) << c.name;
    }
    // Plan the first route once more: the last planning must not decide what the others say.
    ASSERT_EQ(Plan(routes.front(), TBoatSpec{}).status, WptPlanStatus::Planned);
    // After the third planning each route is checked in turn: its period's times equal its own
    // window, agree with its time window, and its passage starts inside that window.
    for (size_t i = 0; i < routes.size(); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.name);
        IWptRouteStructPassage *p = millbrookOf(routes[i]);
        ASSERT_NE(p, nullptr);
        ASSERT_NE(p->GetOperation()->OperatingPeriod, nullptr);
        ASSERT_NE(p->GetOperation()->TimeWindow, nullptr);
        EXPECT_EQ(times(p), expected(c));
        const TWWTimeRange w = const_cast<IWWTimeWindow *>(p->GetOperation()->TimeWindow)->GetTimes();
        EXPECT_EQ(times(p), std::tuple(int(w.StartHour), int(w.StartMinute), int(w.EndHour), int(w.EndMinute)));
        // Local clock time of the passage start, compared with the window's hours, which are local
        // as well.
        const QTime start = FromTDateTime(p->GetPassageStart()).time();
        EXPECT_GE(start, QTime(c.window.StartHour, c.window.StartMinute));
        EXPECT_LT(start, QTime(c.window.EndHour, c.window.EndMinute));
    }
}

TEST_F(PlannerDemo, StaysAndScheduleFollowThePlan) {
    IWptRoute *r = MarinaRoute(WptPlanMode::Fastest, SummerDay(9));
    // A via point on the river, halfway, with a stay of one hour.
    const demo::TMarina &dest = Demo->Marinas[1];
    int32_t err = -1;
    r->DeletePoint(r->GetLastPoint(), err);
    ASSERT_EQ(err, KvErr::Ok);
    IWWSection *river = nullptr;
    for (const demo::TSection &s : Demo->Sections)
        if (s.Name == QLatin1String("River Orle")) river = SectionByGuid(s.Guid);  // the last one
    ASSERT_NE(river, nullptr);
    IWptRoutePoint *via = r->AddNetworkPoint(river, river->GetLength() / 2, 0, err);
    ASSERT_NE(via, nullptr);
    // A stay of 3600 s; the plan must turn it into a FixedSeconds stop whose departure is one hour
    // after the arrival.
    TRouteStayRec stay;
    stay.Kind = RouteStayKind::StayFor;
    stay.Duration = 3600;
    via->SetStay(stay, err);
    ASSERT_EQ(err, KvErr::Ok);
    r->AddNetworkPoint(SectionByGuid(dest.Section), dest.SectionPosition, 0, err);
    ASSERT_EQ(err, KvErr::Ok);
    Owned<ILPBoatDef> bd = MakeBoat(TBoatSpec{});
    Planner->Calculate(bd.get(), r, 0, false, false, false);

    IWptPlanPoint *vp = via->GetPlanPoint();
    ASSERT_NE(vp, nullptr);
    ASSERT_NE(vp->GetArrival(), nullptr);
    ASSERT_NE(vp->GetDeparture(), nullptr);
    EXPECT_EQ(vp->GetStop()->Kind, WptPlanStopKind::FixedSeconds);
    EXPECT_NEAR((vp->GetDeparture()->GetData()->TimeUTC - vp->GetArrival()->GetData()->TimeUTC) * 86400.0, 3600.0, 1.0);
    // The lists link the points: the first point's next objects are the via point's own list, and
    // the via point's next objects are the last point's list. Each list holds the way that leads
    // to its point.
    EXPECT_EQ(r->GetPoint(0)->GetPlanPoint()->GetNextObjects(), vp->GetObjects());
    EXPECT_EQ(vp->GetNextObjects(), r->GetLastPoint()->GetPlanPoint()->GetObjects());
    // A power boat's plan is motored throughout: arrivals, departures and the legs between.
    for (IWptPlanPoint *pp : {r->GetPoint(0)->GetPlanPoint(), vp, r->GetLastPoint()->GetPlanPoint()}) {
        // A missing time point is skipped: the start has no arrival and the end no departure.
        for (IWptRouteTimePoint *tp : {pp->GetArrival(), pp->GetDeparture()}) {
            if (tp) {
                EXPECT_EQ(tp->GetLegInfo()->LegKind, 0);
            }
        }
    }
    // Walks the plan leg by leg, from each list's end point to that point's next list, until a
    // point has no next objects; every time point of every leg must be motored, LegKind 0.
    for (IWptRouteObjectList *list = r->GetPoint(0)->GetPlanPoint()->GetNextObjects(); list;
         list = list->GetEndPoint() ? list->GetEndPoint()->GetNextObjects() : nullptr) {
        for (int32_t i = 0; i < list->GetCount(); ++i) {
            IWptRouteLeg *leg = list->GetItem(i)->GetLeg();
            // The inner loop ends at the first index for which the leg gives no time point.
            for (int32_t k = 0; leg && leg->GetTimePoint(k); ++k)
                EXPECT_EQ(leg->GetTimePoint(k)->GetLegInfo()->LegKind, 0) << "object " << i;
        }
    }

    // Route explore: outside the plan nothing; during the stay the boat stands at the point;
    // under way it moves forward at no more than its speed.
    IWptRouteSchedule *sch = r->GetSchedule();
    TNavRouteData nd;
    // dep is the start's departure; one hour before it lies outside the plan, so FillNavData
    // returns false.
    const TDateTime dep = r->GetPoint(0)->GetPlanPoint()->GetDeparture()->GetData()->TimeUTC;
    EXPECT_FALSE(sch->FillNavData(nd, dep - 1.0 / 24));
    const TDateTime arrive = vp->GetArrival()->GetData()->TimeUTC;
    // Half an hour into the one-hour stay: the route distance is the one at the via point's
    // arrival, the next objects are those after the via point, and the speed is 0.
    ASSERT_TRUE(sch->FillNavData(nd, arrive + 0.5 / 24));
    EXPECT_NEAR(nd.RouteDistance, vp->GetArrival()->GetData()->DistanceM, 1.0);
    EXPECT_EQ(nd.Objects, vp->GetNextObjects());
    TMotion m;
    TRoutePosition pos;
    ASSERT_TRUE(sch->FillMotionData(m, 0, 0, &pos, 0, arrive + 0.5 / 24, 1));
    EXPECT_FLOAT_EQ(m.SpeedMS, 0.0f);
    TNavRouteData a, b;
    // Ten and twenty minutes after departure: 600 s apart at no more than 4 m/s gives at most 2400
    // m, plus 1 m for rounding.
    ASSERT_TRUE(sch->FillNavData(a, dep + 10.0 / 1440));
    ASSERT_TRUE(sch->FillNavData(b, dep + 20.0 / 1440));
    EXPECT_GT(b.RouteDistance, a.RouteDistance);
    EXPECT_LE(b.RouteDistance - a.RouteDistance, 4.0 * 600.0 + 1.0);
    ASSERT_NE(a.NetworkPosition, nullptr);
    EXPECT_NE(a.NetworkPosition->GetSection(), nullptr);
    ASSERT_TRUE(sch->FillMotionData(m, 0, 0, &pos, 0, dep + 10.0 / 1440, 1));
    EXPECT_GT(m.SpeedMS, 0.5f);
    EXPECT_LE(m.SpeedMS, 4.0f + 1e-3f);
    // Positions are in radians. Ten minutes out, the test expects the boat near 52.9° N.
    EXPECT_NEAR(pos.Lat * 180 / M_PI, 52.9, 0.2);
}

TEST_F(PlannerDemo, SettingsAndPointsOffTheNetwork) {
    // Each value set here is read back unchanged.
    Planner->SetBridgeWaitTime(120);
    Planner->SetLockWaitTime(900);
    Planner->SetImposeSpeedLimit(false);
    Planner->SetPlannerValueA3(0x20);
    EXPECT_EQ(Planner->GetBridgeWaitTime(), 120);
    EXPECT_EQ(Planner->GetLockWaitTime(), 900);
    EXPECT_FALSE(Planner->GetImposeSpeedLimit());
    EXPECT_EQ(Planner->GetPlannerValueA3(), 0x20);
    // The test expects ResetValue44(0) to clear the value set with SetPlannerValueA3 as well.
    Planner->ResetValue44(0);
    EXPECT_EQ(Planner->GetPlannerValueA3(), 0);

    // Kind 5 (harbour channels) avoided: both marinas lie on one, so no route is possible.
    Planner->SetPlannerValueA3(1 << 5);
    IWptRoute *r = MarinaRoute(WptPlanMode::Fastest, SummerDay(10));
    EXPECT_EQ(Plan(r, TBoatSpec{}).status, WptPlanStatus::UnreachableNetwork);
    // Cleared so the rest of the test plans with every kind allowed.
    Planner->SetPlannerValueA3(0);

    // Points by position only make a direct leg with its course.
    IWptRoute *direct = Db->NewRoute(ToTDateTime(SummerDay(10)));
    int32_t err = -1;
    // Positions are in radians. The two points lie 0.05° of latitude apart, due north; at about
    // 111.2 km per degree that is about 5560 m, and the course is 0.
    direct->AddPointAtPosition(TRoutePosition{52.90 * M_PI / 180, 4.40 * M_PI / 180, 0}, err);
    direct->AddPointAtPosition(TRoutePosition{52.95 * M_PI / 180, 4.40 * M_PI / 180, 0}, err);
    const TPlanView v = Plan(direct, TBoatSpec{});
    EXPECT_EQ(v.status, WptPlanStatus::Planned);
    EXPECT_NEAR(v.distanceM, 5560.0, 30.0);
    EXPECT_NEAR(direct->GetLastPoint()->GetPlanPoint()->GetObjects()->GetCourse(), 0.0, 1e-3);
    // A route of direct legs needs charts, and with no coverage given (null) it cannot be covered.
    EXPECT_TRUE(direct->GetChartCoverage()->NeedsCharts());
    EXPECT_FALSE(direct->GetChartCoverage()->CoveredBy(nullptr));

    // Bad network locations are refused, not added.
    EXPECT_EQ(direct->AddNetworkPoint(nullptr, 0.0, 0, err), nullptr);
    EXPECT_EQ(err, KvErr::InvalidArgument);
    EXPECT_EQ(direct->AddPointAt(nullptr, 0.0, 0.0, 0, err), nullptr);
    EXPECT_EQ(err, KvErr::InvalidArgument);
    // A structure stands for its place on its section.
    int32_t idx = -1;
    const TGUID lockGuid = Guid(Demo->FindStructureByName(QStringLiteral("Kessel Lock"))->Guid);
    ASSERT_TRUE(Net->FindStruct(&lockGuid, idx));
    IWWStruct *lock = Net->GetStruct(idx);
    // A point on a structure is a network point, not a direct one. Its position is where the
    // structure lies, checked in global 3D coordinates to within 1 m.
    IWptRoutePoint *p = direct->AddPointAt(lock, 0.0, 0.0, 0, err);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(err, KvErr::Ok);
    EXPECT_FALSE(p->IsDirect());
    TDouble3 at;
    GeoToGlobal2(at, TGeoPoint{p->GetPosition()->Lat, p->GetPosition()->Lon}, nullptr);
    const TDouble3 want = lock->GetGlobalPosition();
    EXPECT_LT(std::hypot(at.X - want.X, at.Y - want.Y, at.Z - want.Z), 1.0);
}

TEST_F(PlannerDemo, ANewNetworkEmptiesOldPlans) {
    IWptRoute *r = MarinaRoute(WptPlanMode::Fastest, SummerDay(10));
    Plan(r, TBoatSpec{});
    ASSERT_NE(r->GetLastPoint()->GetPlanPoint(), nullptr);
    // Setting no network clears the plans made on the old one, which is why the last point loses
    // its plan point.
    Planner->SetWaterwayNetwork(nullptr, nullptr);
    EXPECT_EQ(r->GetLastPoint()->GetPlanPoint(), nullptr);
    // Without a network the same network points are sailed as direct legs.
    const TPlanView v = Plan(r, TBoatSpec{});
    // Planned again, the same points are sailed as direct legs with no structures.
    EXPECT_EQ(v.status, WptPlanStatus::Planned);
    EXPECT_TRUE(v.structures.isEmpty());
}

// Every structure object of a route's plan, with the index of the route point whose list
// holds it.
std::vector<std::pair<int32_t, IWptRouteObject *>> StructureObjects(IWptRoute *r) {
    std::vector<std::pair<int32_t, IWptRouteObject *>> out;
    for (int32_t i = 0; i < r->GetPointCount(); ++i) {
        // Route points without a plan point, or with no object list, add nothing.
        IWptPlanPoint *pp = r->GetPoint(i)->GetPlanPoint();
        IWptRouteObjectList *list = pp ? pp->GetObjects() : nullptr;
        for (int32_t k = 0; list && k < list->GetCount(); ++k)
            if (list->GetItem(k)->GetKind() == WptRouteObjectKind::Structure) out.push_back({i, list->GetItem(k)});
    }
    return out;
}

TEST_F(PlannerDemo, AStructureAtARoutePointIsPassedOnce) {
    // Millbrook Bridge opens for the default boat, with the default 300 s bridge wait.
    int32_t idx = -1;
    const TGUID guid = Guid(Demo->FindStructureByName(QStringLiteral("Millbrook Bridge"))->Guid);
    ASSERT_TRUE(Net->FindStruct(&guid, idx));
    IWWStruct *bridge = Net->GetStruct(idx);
    // The plain marina-to-marina plan sets the distance and time that the via-point case must
    // match.
    const TPlanView plain = Plan(MarinaRoute(WptPlanMode::Fastest, SummerDay(10)), TBoatSpec{});
    ASSERT_EQ(plain.status, WptPlanStatus::Planned);
    const double plainSec = (plain.arrival - plain.departure) * 86400.0;

    struct Case {
        const char *name;
        bool startAtBridge, viaBridge, endAtBridge;
        int32_t listOfBridge;  // route point whose objects hold the bridge
    };
    // In every case the bridge belongs to the list of route point 1, the first list after the
    // start. A point placed on the bridge, or two points placed on it, must not add a second
    // passage.
    const Case cases[] = {
        {"via point on the bridge", false, true, false, 1},
        {"route starting on the bridge", true, false, false, 1},
        {"route ending on the bridge", false, false, true, 1},
        {"start and via on the bridge", true, true, false, 1},
    };
    const demo::TMarina &from = Demo->Marinas[0], &to = Demo->Marinas[1];
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        IWptRoute *r = Db->NewRoute(ToTDateTime(SummerDay(10)));
        int32_t err = -1;
        r->SetPlanMode(WptPlanMode::Fastest, err);
        // Places a point either on the bridge itself or at marina m; in the first case m is
        // ignored.
        auto add = [&](bool atBridge, const demo::TMarina &m) {
            return atBridge ? r->AddPointAt(bridge, 0.0, 0.0, 0, err)
                            : r->AddNetworkPoint(SectionByGuid(m.Section), m.SectionPosition, 0, err);
        };
        ASSERT_NE(add(c.startAtBridge, from), nullptr);
        if (c.viaBridge) {
            ASSERT_NE(add(true, from), nullptr);
        }
        ASSERT_NE(add(c.endAtBridge, to), nullptr);
        const TPlanView v = Plan(r, TBoatSpec{});
        ASSERT_EQ(v.status, WptPlanStatus::Planned);

        int count = 0;
        // Only objects of this bridge count. Exactly one must appear across all lists, in point
        // 1's list, and it must be operated.
        for (const auto &[point, o] : StructureObjects(r)) {
            if (o->GetStructPassage()->GetStruct() != bridge) continue;
            ++count;
            EXPECT_EQ(point, c.listOfBridge);
            EXPECT_NE(o->GetStructPassage()->GetOperation()->OperatingPeriod, nullptr);
        }
        EXPECT_EQ(count, 1);
        // Only when the start and end are the marinas is this the same water as the plain route.
        // Distance then agrees within 1 m and time within 2 s, so the via point adds no second
        // opening.
        if (!c.startAtBridge && !c.endAtBridge) {
            // The same water and one opening: no second wait at the via point.
            EXPECT_NEAR(v.distanceM, plain.distanceM, 1.0);
            EXPECT_NEAR((v.arrival - v.departure) * 86400.0, plainSec, 2.0);
        }
    }
}

TEST_F(PlannerDemo, AStructureWithoutOperatingTimesIsOperatedAllDay) {
    // The same network, but Millbrook Bridge gives no operating times: it is operated at any
    // hour, and its passages say so.
    demo::TNetwork changed = *Demo;
    // Only the copy loses its periods; the suite's Demo stays as it was for the other tests.
    for (demo::TStructure &st : changed.Structures)
        if (st.Name == QLatin1String("Millbrook Bridge")) st.Periods.clear();
    const QString file = QDir(*Folder).filePath(QStringLiteral("AlwaysOperated.kvwwn"));
    QString error;
    ASSERT_TRUE(demo::WriteNetwork(changed, file, error)) << error.toStdString();
    Owned<IWWNetwork> net = LoadNetwork(file);
    ASSERT_TRUE(net);
    // The fixture's planner switches to the changed network for this test and is set back to Net
    // at its end.
    Planner->SetWaterwayNetwork(net.get(), nullptr);

    struct Case {
        const char *name;
        int hour;
    };
    // 23:00 is outside the demo's summer hours, so the boat can pass without a stop only if the
    // bridge is operated all day.
    const Case cases[] = {{"by day", 10}, {"at night, when the bridge would be closed", 23}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        IWptRoute *r = Db->NewRoute(ToTDateTime(SummerDay(c.hour)));
        int32_t err = -1;
        for (const demo::TMarina &m : Demo->Marinas) {
            int32_t i = -1;
            ASSERT_TRUE(net->FindSection(Guid(m.Section), i));
            // Points go on sections of the changed network, found by the same GUIDs as in the
            // demo.
            r->AddNetworkPoint(net->GetSection(i), m.SectionPosition, 0, err);
        }
        const TPlanView v = Plan(r, TBoatSpec{});
        ASSERT_EQ(v.status, WptPlanStatus::Planned);
        IWptRouteStructPassage *millbrook = nullptr;
        for (IWptRouteObject *o : v.objects) {
            // No sailing-times stop may appear at either hour.
            EXPECT_NE(o->GetKind(), WptRouteObjectKind::SailingTimesStop);
            if (o->GetKind() != WptRouteObjectKind::Structure) continue;
            IWptRouteStructPassage *p = o->GetStructPassage();
            if (Q(p->GetStruct()->GetName()) == QLatin1String("Millbrook Bridge")) millbrook = p;
            else EXPECT_EQ(p->GetOperation()->OperatingPeriod, nullptr) << "not operated for this boat";
        }
        ASSERT_NE(millbrook, nullptr);
        // The structure without times gets an operation of its own: 00:00 to 24:00, the whole
        // year, one day schedule.
        const TPassageOperation *op = millbrook->GetOperation();
        ASSERT_NE(op->OperatingPeriod, nullptr);
        ASSERT_NE(op->TimeWindow, nullptr);
        auto *period = const_cast<IWWOperatingPeriod *>(op->OperatingPeriod);
        const TWWTimeRange t = period->GetTimes();
        EXPECT_EQ(std::tuple(t.StartHour, t.StartMinute, t.EndHour, t.EndMinute), std::tuple(0, 0, 24, 0));
        const TWWDateRange d = period->GetDates();
        EXPECT_EQ(std::tuple(d.StartDay, d.StartMonth, d.EndDay, d.EndMonth), std::tuple(1, 1, 31, 12));
        ASSERT_EQ(period->GetDayScheduleCount(), 1);
        EXPECT_EQ(period->GetDaySchedule(0)->GetWeekDays(), 0xFE);
        EXPECT_EQ(const_cast<IWWTimeWindow *>(op->TimeWindow)->GetTimes().EndHour, 24);
        // Opened on arrival, for the bridge's waiting time only.
        EXPECT_NEAR((millbrook->GetPassageStart() - r->GetPoint(0)->GetPlanPoint()->GetDeparture()->GetData()->TimeUTC) * 24.0,
                    0.0, 3.0);
        // The passage lasts the 300 s bridge wait, as for a scheduled opening.
        EXPECT_NEAR((millbrook->GetPassageEnd() - millbrook->GetPassageStart()) * 86400.0, 300.0, 1.0);
    }
    // Puts back the fixture's own network, so the planner no longer refers to net once that is
    // released.
    Planner->SetWaterwayNetwork(Net.get(), nullptr);
}

TEST_F(PlannerDemo, MarinasOnTheWayBecomeRouteObjectsWithTheirWaypoint) {
    const demo::TMarina &haven = Demo->Marinas[0], &dunmeer = Demo->Marinas[1];
    IWWSection *river = nullptr;
    for (const demo::TSection &s : Demo->Sections)
        if (s.Name == QLatin1String("River Orle")) river = SectionByGuid(s.Guid);
    ASSERT_NE(river, nullptr);
    struct TPoint {
        IWWSection *section;
        double position;
    };
    const TPoint atHaven{SectionByGuid(haven.Section), haven.SectionPosition};
    const TPoint atDunmeer{SectionByGuid(dunmeer.Section), dunmeer.SectionPosition};
    // A marina appears in the list of the way that reaches it. The start's marina, and a marina
    // that is left again, do not appear.
    struct Case {
        const char *name;
        std::vector<TPoint> points;
        std::vector<QStringList> marinas;  // per route point after the first, in sailing order
    };
    const Case cases[] = {
        {"haven to Dunmeer", {atHaven, atDunmeer}, {{dunmeer.Name}}},
        {"Dunmeer to the haven", {atDunmeer, atHaven}, {{haven.Name}}},
        {"to Dunmeer and back to the river", {atHaven, atDunmeer, {river, river->GetLength() / 2}}, {{dunmeer.Name}, {}}},
        {"up the haven channel from its junction", {{atHaven.section, 0.0}, atHaven}, {{haven.Name}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        IWptRoute *r = Db->NewRoute(ToTDateTime(SummerDay(10)));
        int32_t err = -1;
        // The ASSERT ends the test at the first point that is refused.
        for (const TPoint &p : c.points) ASSERT_NE(r->AddNetworkPoint(p.section, p.position, 0, err), nullptr);
        Owned<ILPBoatDef> bd = MakeBoat(TBoatSpec{});
        Planner->Calculate(bd.get(), r, 0, false, false, false);
        ASSERT_EQ(View(r).status, WptPlanStatus::Planned);
        std::vector<IWptWaypoint *> seen;
        for (int32_t i = 1; i < r->GetPointCount(); ++i) {
            IWptRouteObjectList *list = r->GetPoint(i)->GetPlanPoint()->GetObjects();
            QStringList names;
            for (int32_t k = 0; k < list->GetCount(); ++k) {
                IWptRouteObject *o = list->GetItem(k);
                // Only marina objects carry a waypoint; any other kind must give null.
                if (o->GetKind() != WptRouteObjectKind::Marina) {
                    EXPECT_EQ(o->GetWaypoint(), nullptr);
                    continue;
                }
                IWptWaypoint *w = o->GetWaypoint();
                ASSERT_NE(w, nullptr);
                names << Q(w->GetName());
                seen.push_back(w);
                // The demo has two marinas, so a name that is not the haven's is taken as
                // Dunmeer's; a wrong name then fails the GUID check.
                const demo::TMarina &m = names.back() == haven.Name ? haven : dunmeer;
                EXPECT_EQ(*w->GetGUID(), Guid(m.Guid));
                EXPECT_NEAR(w->GetPosition()->Lat * 180 / M_PI, m.Pos.Lat, 1e-9);
                EXPECT_NEAR(w->GetPosition()->Lon * 180 / M_PI, m.Pos.Lon, 1e-9);
                // The marina's waypoint belongs to no database and refuses a new name with
                // ReadOnly.
                EXPECT_EQ(w->GetDatabase(), nullptr);
                w->SetName(Rec(QStringLiteral("renamed")), err);
                EXPECT_EQ(err, KvErr::ReadOnly);
                // Where and when: on its section at its place, with a time point of the leg.
                EXPECT_EQ(o->GetLeg()->GetSection(), SectionByGuid(m.Section));
                EXPECT_NEAR(o->GetPosition(), m.SectionPosition, 1e-6);
                // The object's own time point on its leg carries the same distance and time as its
                // values.
                IWptRouteTimePoint *tp = o->GetLeg()->GetTimePoint(o->GetPointIndex());
                ASSERT_NE(tp, nullptr);
                EXPECT_NEAR(tp->GetData()->DistanceM, o->GetValues()[0], 1e-6);
                EXPECT_NEAR(tp->GetData()->TimeUTC, o->GetValues()[3], 1e-9);
            }
            EXPECT_EQ(names, c.marinas[size_t(i - 1)]) << "point " << i;
        }
        // A new calculation over the same network hands out the same marina waypoints.
        Planner->Calculate(bd.get(), r, 0, false, false, false);
        // After the second calculation the pointers must be the very same waypoints, in the same
        // order.
        std::vector<IWptWaypoint *> again;
        for (int32_t i = 1; i < r->GetPointCount(); ++i) {
            IWptRouteObjectList *list = r->GetPoint(i)->GetPlanPoint()->GetObjects();
            for (int32_t k = 0; k < list->GetCount(); ++k)
                if (list->GetItem(k)->GetKind() == WptRouteObjectKind::Marina) again.push_back(list->GetItem(k)->GetWaypoint());
        }
        EXPECT_EQ(again, seen);
    }
}

// A route point keeps its section by GUID and offset through saving and reopening, also
// when the next edition of the network moves that section's line: snapped by position, the
// points would land on the nearer ditch instead.
// Straight sections between junctions of spec (ids from 1, in order); GUIDs from the prefix
// and the name.
struct TLine {
    // A and B are junction ids from 1.
    const char *Name;
    int A, B;
};
// An id indexes Junctions directly as id - 1, so spec.Junctions must be listed in id order without
// gaps. Each GUID comes from NameGuid of prefix and name; the network-place test relies on one
// name giving the same section GUID in two files.
void AddStraightSections(demo::TNetwork &spec, const QString &prefix, std::initializer_list<TLine> lines) {
    for (const TLine &l : lines) {
        demo::TSection s;
        s.Guid = demo::NameGuid(QStringLiteral("%1:%2").arg(prefix, QLatin1String(l.Name)));
        s.Name = QString::fromLatin1(l.Name);
        s.StartJunction = l.A;
        s.EndJunction = l.B;
        // Two points only: a straight line from junction A to junction B.
        s.Line = {spec.Junctions[size_t(l.A - 1)].Pos, spec.Junctions[size_t(l.B - 1)].Pos};
        spec.Sections.push_back(s);
    }
}

TEST(PlannerNetworkPlace, RoutePointsKeepTheirSectionThroughSavingAndReopening) {
    const QString folder = testsupport::MakeTempDir(QStringLiteral("planner-place"));
    // Both editions share every GUID and differ only in the canal's latitude.
    auto network = [&](double canalLat, const QString &name) {
        demo::TNetwork spec;
        // Positions are given as longitude then latitude. The canal runs 0.05° east to west, about
        // 3.4 km at 52° N, and the ditch lies parallel to it at 52.0014.
        spec.Junctions = {{1, {5.00, canalLat}}, {2, {5.05, canalLat}}, {3, {5.00, 52.0014}}, {4, {5.05, 52.0014}}};
        AddStraightSections(spec, QStringLiteral("place"), {{"Canal", 1, 2}, {"Ditch", 3, 4}});
        const QString file = QDir(folder).filePath(name);
        QString error;
        EXPECT_TRUE(demo::WriteNetwork(spec, file, error)) << error.toStdString();
        return LoadNetwork(file);
    };
    // The ditch lies 150 m north of the first canal line, the new line 400 m south of it.
    Owned<IWWNetwork> first = network(52.0, QStringLiteral("first.kvwwn"));
    Owned<IWWNetwork> next = network(51.9964, QStringLiteral("next.kvwwn"));
    ASSERT_TRUE(first && next);
    const TGUID canalGuid = Guid(demo::NameGuid(QStringLiteral("place:Canal")));
    int32_t i = -1;
    ASSERT_TRUE(first->FindSection(canalGuid, i));
    IWWSection *canal = first->GetSection(i);
    ASSERT_TRUE(next->FindSection(canalGuid, i));
    IWWSection *nextCanal = next->GetSection(i);
    // The first point lies 1000 m along the canal.
    const double at = 1000.0;

    const QString dbFile = QDir(folder).filePath(QStringLiteral("Routes.db"));
    {
        // The first manager lives only in this block, so the database is saved and closed before
        // it is opened from the file.
        Owned<IWptManager> manager = MakeManager();
        IWptDatabase *db = manager->NewDatabase(Rec(QStringLiteral("places")));
        IWptRoute *r = db->NewRoute(ToTDateTime(SummerDay(10)));
        int32_t err = -1;
        r->SetPlanMode(WptPlanMode::Shortest, err);
        ASSERT_NE(r->AddNetworkPoint(canal, at, 0, err), nullptr);
        // The end point sits at the first edition's full canal length.
        ASSERT_NE(r->AddNetworkPoint(canal, canal->GetLength(), 0, err), nullptr);
        db->SaveToFile(Rec(dbFile), err);
        ASSERT_EQ(err, KvErr::Ok);
        db->Close();
    }
    Owned<IWptManager> manager = MakeManager();
    int32_t err = -1;
    IWptDatabase *db = manager->OpenDatabase(Rec(dbFile), 0, err);
    ASSERT_EQ(err, KvErr::Ok);
    ASSERT_NE(db, nullptr);
    Owned<ILPBoatDef> bd = MakeBoat(TBoatSpec{});
    // The planner works over the next edition: the saved points must find their section there by
    // GUID and keep their offsets.
    Owned<IWptPlanner> planner(WptPlannerCreate(Rec(folder), nullptr, db, next.get(), 0, 0, nullptr, 0, 0));
    IWptRoute *r = db->GetRoute(0);
    planner->Calculate(bd.get(), r, 0, false, false, false);
    const TPlanView v = View(r);
    ASSERT_EQ(v.status, WptPlanStatus::Planned);
    // The end point keeps its offset (the first line's length), not the new line's end.
    const double expected = std::min(canal->GetLength(), nextCanal->GetLength()) - at;
    EXPECT_NEAR(v.distanceM, expected, 1e-6 * expected + 0.01);
    int legs = 0;
    // Every leg must lie on Canal; points snapped by position to the nearer ditch would put legs
    // on Ditch.
    for (IWptRouteObject *o : v.objects) {
        if (o->GetLeg() && o->GetLeg()->GetSection()) {
            ++legs;
            EXPECT_EQ(Q(o->GetLeg()->GetSection()->GetName()), QStringLiteral("Canal"));
        }
    }
    EXPECT_GT(legs, 0);
    // The planner is released before the network and database it uses.
    planner.reset();
}

// ---- structures whose clearance is not given ----

// A canal from West to East with one structure halfway, and a way round it through North
// (1.6 times as long) unless left out.
Owned<IWWNetwork> StructureNetwork(const QString &file, const demo::TStructure &structure, bool wayRound) {
    // At 52° N, West and East are 0.01° long, about 685 m each. The Canal is 0.02°, about 1370 m.
    // The way round has two legs of about 1120 m each, about 2245 m.
    demo::TNetwork spec;
    spec.Junctions = {{1, {5.00, 52.0}}, {2, {5.01, 52.0}}, {3, {5.03, 52.0}}, {4, {5.04, 52.0}}, {5, {5.02, 52.008}}};
    AddStraightSections(spec, QStringLiteral("clearance"), {{"West", 1, 2}, {"Canal", 2, 3}, {"East", 3, 4}});
    if (wayRound) AddStraightSections(spec, QStringLiteral("clearance"), {{"North1", 2, 5}, {"North2", 5, 3}});
    demo::TStructure st = structure;
    st.Guid = demo::NameGuid(QStringLiteral("clearance:structure"));
    st.Name = QStringLiteral("The Structure");
    st.Section = demo::NameGuid(QStringLiteral("clearance:Canal"));
    // Halfway along the 1370 m canal.
    st.SectionPosition = 600.0;
    st.Pos = {5.02, 52.0};
    spec.Structures.push_back(st);
    QString error;
    EXPECT_TRUE(demo::WriteNetwork(spec, file, error)) << error.toStdString();
    return LoadNetwork(file);
}

TEST(PlannerClearance, AnUnknownClearanceIsPassedOnlyWithoutAWayRoundAndThenMarked) {
    const QString folder = testsupport::MakeTempDir(QStringLiteral("planner-clearance"));
    // Each structure has one item. The level is set only for a height that is not NaN, which is
    // how a case makes a clearance unknown.
    auto structure = [](int kind, int otherType, int bridgeType, const char *level, double height) {
        demo::TStructure st;
        st.Kind = kind;
        st.OtherType = otherType;
        demo::TItem it;
        it.BridgeType = bridgeType;
        if (!std::isnan(height)) it.Levels[QString::fromLatin1(level)] = demo::TLevel{height, 0};
        st.Items.push_back(it);
        return st;
    };
    constexpr double None = demo::NoValue;
    constexpr int Bridge = WWStructKind::Bridge, Fixed = WWBridgeTypeFixedSpan, Bascule = 1, Lift = 9;
    // reason and operated are read only for the cases that pass through.
    struct Case {
        const char *name;
        demo::TStructure structure;
        bool wayRound;
        float boatHeight;
        bool through;         // the route passes the structure
        int32_t reason;       // of the structure's route object
        bool operated;
    };
    const Case cases[] = {
        {"fixed bridge, clearance unknown: the way round", structure(Bridge, 0, Fixed, "height_closed", None), true, 2.0f,
         false, 0, false},
        {"fixed bridge, clearance given and enough", structure(Bridge, 0, Fixed, "height_closed", 5.0), true, 2.0f, true,
         WptBlockReason::None, false},
        {"fixed bridge, clearance unknown, no way round", structure(Bridge, 0, Fixed, "height_closed", None), false, 2.0f,
         true, WptBlockReason::ClearanceUnknown, false},
        {"fixed bridge, boat height not given", structure(Bridge, 0, Fixed, "height_closed", None), true, 0.0f, true,
         WptBlockReason::None, false},
        {"opening bridge, closed clearance unknown: it opens", structure(Bridge, 0, Bascule, "height_closed", None),
         true, 2.0f, true, WptBlockReason::None, true},
        {"lift bridge, open clearance unknown", structure(Bridge, 0, Lift, "height_closed", 1.0), true, 2.0f, false, 0,
         true},
        {"ship tunnel, height unknown", structure(WWStructKind::ShipTunnel, 0, 0, "height", None), true, 2.0f, false, 0,
         true},
        {"power line, height unknown, no way round", structure(WWStructKind::OtherWork, WWOtherType::PowerLine, 0, "height", None),
         false, 2.0f, true, WptBlockReason::ClearanceUnknown, false},
        {"lock with nothing overhead", structure(WWStructKind::Lock, 0, 0, "height", None), true, 2.0f, true,
         WptBlockReason::None, true},
        {"aqueduct: the canal runs over the road", structure(WWStructKind::OtherWork, WWOtherType::Aqueduct, 0, "height", None),
         true, 2.0f, true, WptBlockReason::None, false},
    };
    Owned<IWptManager> manager = MakeManager();
    IWptDatabase *db = manager->NewDatabase(Rec(QStringLiteral("clearance")));
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case writes its own file, net0, net1 and so on, so no case loads another's network.
        Owned<IWWNetwork> net = StructureNetwork(QDir(folder).filePath(QStringLiteral("net%1.kvwwn").arg(n++)),
                                                 c.structure, c.wayRound);
        ASSERT_TRUE(net);
        // A planner per case over that case's network; all cases share the one database.
        Owned<IWptPlanner> planner(WptPlannerCreate(Rec(folder), nullptr, db, net.get(), 0, 0, nullptr, 0, 0));
        int32_t i = -1, err = -1;
        IWptRoute *r = db->NewRoute(ToTDateTime(SummerDay(10)));
        r->SetPlanMode(WptPlanMode::Shortest, err);
        ASSERT_TRUE(net->FindSection(Guid(demo::NameGuid(QStringLiteral("clearance:West"))), i));
        r->AddNetworkPoint(net->GetSection(i), 100.0, 0, err);
        ASSERT_TRUE(net->FindSection(Guid(demo::NameGuid(QStringLiteral("clearance:East"))), i));
        r->AddNetworkPoint(net->GetSection(i), 500.0, 0, err);
        TBoatSpec boat;
        boat.height = c.boatHeight;
        // Equal to the height, so lowering the mast changes nothing.
        boat.lowered = c.boatHeight;
        Owned<ILPBoatDef> bd = MakeBoat(boat);
        planner->Calculate(bd.get(), r, 0, false, false, false);
        const TPlanView v = View(r);
        ASSERT_EQ(v.status, WptPlanStatus::Planned);
        const bool through = v.structures.contains(QStringLiteral("The Structure"));
        EXPECT_EQ(through, c.through) << v.structures.join(", ").toStdString();
        // When through is wrong, the checks below would only repeat that failure.
        if (through != c.through) continue;
        if (!c.through) {
            // From 100 m along West to 500 m along East the straight way is about 585 + 1370 + 500
            // = 2455 m, and the way round about 585 + 2245 + 500 = 3330 m. 2500 m lies between
            // them.
            EXPECT_GT(v.distanceM, 2500.0) << "the way round";
            continue;
        }
        for (IWptRouteObject *o : v.objects) {
            // Passing must show the structure itself; no separate obstacle object may appear on
            // the way.
            if (o->GetKind() == WptRouteObjectKind::Obstacle) ADD_FAILURE() << "an obstacle on the way";
            if (o->GetKind() != WptRouteObjectKind::Structure) continue;
            EXPECT_EQ(o->GetBlockReason(), c.reason);
            EXPECT_EQ(o->GetStructPassage()->GetOperation()->OperatingPeriod != nullptr, c.operated);
        }
        EXPECT_LT(v.distanceM, 2500.0) << "straight along the canal";
    }
}

// ---- random networks against an independent Dijkstra ----

// endOffset (degrees) moves each line's ends off its junctions, as surveyed data may have them.
demo::TNetwork RandomNetwork(quint32 seed, int nodes, int extraSections, double endOffset = 0.0) {
    // A fixed seed makes the same network on every run.
    QRandomGenerator rng(seed);
    demo::TNetwork net;
    for (int i = 0; i < nodes; ++i)
        net.Junctions.push_back(demo::TJunction{i + 1, {5.0 + rng.bounded(0.3), 52.0 + rng.bounded(0.2)}});
    // a and b are 0-based indices, stored as ids a + 1 and b + 1. n numbers the sections, and the
    // seed and n give each one its name and GUID.
    auto add = [&](int a, int b, int n) {
        demo::TSection s;
        s.Guid = demo::NameGuid(QStringLiteral("random:%1:%2").arg(seed).arg(n));
        s.Name = QStringLiteral("S%1").arg(n);
        s.StartJunction = a + 1;
        s.EndJunction = b + 1;
        const demo::TLonLat pa = net.Junctions[size_t(a)].Pos, pb = net.Junctions[size_t(b)].Pos;
        // A kink so that lengths differ from the straight line between the junctions.
        const demo::TLonLat mid{(pa.Lon + pb.Lon) / 2 + rng.bounded(0.01), (pa.Lat + pb.Lat) / 2 + rng.bounded(0.01)};
        // Drawn only when endOffset > 0; with 0 the generator is not used here and the line ends
        // on its junctions.
        const demo::TLonLat off = endOffset > 0 ? demo::TLonLat{rng.bounded(endOffset), rng.bounded(endOffset)}
                                                : demo::TLonLat{};
        // The start is moved east by off.Lon and the end north by off.Lat, so each end lies off
        // its junction in its own direction.
        s.Line = {{pa.Lon + off.Lon, pa.Lat}, mid, {pb.Lon, pb.Lat + off.Lat}};
        net.Sections.push_back(s);
    };
    int n = 0;
    // Each junction i joins a random earlier one, so every junction can reach junction 1 before
    // any extra section is added.
    for (int i = 1; i < nodes; ++i) add(int(rng.bounded(i)), i, n++);  // a spanning tree
    for (int k = 0; k < extraSections; ++k) {
        const int a = int(rng.bounded(nodes)), b = int(rng.bounded(nodes));
        // A pair with a == b is skipped, so fewer than extraSections may be added; a pair may get
        // several sections side by side.
        if (a != b) add(a, b, n++);
    }
    return net;
}

// The network written as a network file and loaded from it; null when either fails.
Owned<IWWNetwork> WriteAndLoad(const demo::TNetwork &spec, const QString &file) {
    // A failed write is reported with the writer's own text; the caller asserts on the null
    // result.
    QString error;
    if (!demo::WriteNetwork(spec, file, error)) {
        ADD_FAILURE() << error.toStdString();
        return nullptr;
    }
    return LoadNetwork(file);
}

// A section of the reference graph by 0-based junction index, with the network's length.
struct TRefSection {
    // a and b are 0-based: StartJunction - 1 and EndJunction - 1.
    int a, b;
    double len;
};
// Arcs by junction: where each leads and its length.
using TRefArcs = std::vector<std::vector<std::pair<int, double>>>;

// Shortest way by Dijkstra from point p of section s (from its start junction) to point q of
// section t; infinite when there is none. Both sections may be sailed either way.
double ReferenceShortest(const TRefArcs &arcs, const TRefSection &s, double p, const TRefSection &t, double q,
                         bool sameSection) {
    // dist per junction; a junction that is never reached stays infinite.
    std::vector<double> dist(arcs.size(), std::numeric_limits<double>::infinity());
    using E = std::pair<double, int>;
    // A min-heap on distance, so the nearest open junction is taken first.
    std::priority_queue<E, std::vector<E>, std::greater<>> open;
    // Starts or improves a junction only when the new distance is shorter.
    auto start = [&](int n, double d) {
        if (d < dist[size_t(n)]) dist[size_t(n)] = d, open.push({d, n});
    };
    // Both ends of the start section are seeded: with s.len 100 and p 30, junction a starts at 30
    // and b at 70.
    start(s.a, p);
    start(s.b, s.len - p);
    while (!open.empty()) {
        auto [d, u] = open.top();
        open.pop();
        // A heap entry older than its junction's current distance is skipped.
        if (d > dist[size_t(u)]) continue;
        for (auto [v, w] : arcs[size_t(u)])
            if (d + w < dist[size_t(v)]) dist[size_t(v)] = d + w, open.push({d + w, v});
    }
    // The best way enters t from either end: dist[a] + q or dist[b] + len - q. An unreachable t
    // stays infinite, since infinity plus a length is infinity.
    double best = std::min(dist[size_t(t.a)] + q, dist[size_t(t.b)] + t.len - q);
    // On one section the direct way along it also counts: from 30 to 80 on the same section gives
    // 50.
    if (sameSection) best = std::min(best, std::abs(p - q));
    return best;
}

TEST(PlannerRandomNetworks, ShortestDistanceEqualsAnIndependentDijkstra) {
    const QString folder = testsupport::MakeTempDir(QStringLiteral("planner-random"));
    Owned<IWptManager> manager = MakeManager();
    IWptDatabase *db = manager->NewDatabase(Rec(QStringLiteral("random")));
    Owned<ILPBoatDef> bd = MakeBoat(TBoatSpec{});
    const struct {
        quint32 seed;
        double endOffset;
    } cases[] = {{1u, 0.0}, {7u, 0.0}, {42u, 0.0}, {1234u, 0.0}, {99u, 0.002}, {2024u, 0.01}, {5u, 0.01}};
    for (const auto &c : cases) {
        const quint32 seed = c.seed;
        SCOPED_TRACE(seed);
        const demo::TNetwork spec = RandomNetwork(seed, 120, 200, c.endOffset);
        Owned<IWWNetwork> net = WriteAndLoad(spec, QDir(folder).filePath(QStringLiteral("random%1.kvwwn").arg(seed)));
        ASSERT_TRUE(net);
        Owned<IWptPlanner> planner(WptPlannerCreate(Rec(folder), nullptr, db, net.get(), 0, 0, nullptr, 0, 0));

        // The graph by junction ids from the records, lengths as the network measures them.
        std::vector<TRefSection> edges;
        TRefArcs adj(spec.Junctions.size());
        std::vector<IWWSection *> sections;
        for (const demo::TSection &s : spec.Sections) {
            int32_t i = -1;
            ASSERT_TRUE(net->FindSection(Guid(s.Guid), i));
            IWWSection *sec = net->GetSection(i);
            sections.push_back(sec);
            // Lengths as the network measures them, with the kink and any end offset, so the
            // reference and the planner use the same metres.
            const TRefSection e{s.StartJunction - 1, s.EndJunction - 1, sec->GetLength()};
            edges.push_back(e);
            adj[size_t(e.a)].push_back({e.b, e.len});
            adj[size_t(e.b)].push_back({e.a, e.len});
        }
        // A generator for the queries of its own, separate from the one that built the network.
        QRandomGenerator rng(seed * 31 + 5);
        for (int query = 0; query < 8; ++query) {
            const int s = int(rng.bounded(int(edges.size()))), t = int(rng.bounded(int(edges.size())));
            // p and q lie at uniform random places along their sections.
            const double p = edges[size_t(s)].len * rng.generateDouble(), q = edges[size_t(t)].len * rng.generateDouble();
            const double expected = ReferenceShortest(adj, edges[size_t(s)], p, edges[size_t(t)], q, s == t);

            // Every section is a canal without limits or structures: each mode takes the
            // shortest way, the fastest one at the boat's cruising speed (4 m/s).
            for (int32_t mode : {WptPlanMode::Shortest, WptPlanMode::Fastest, WptPlanMode::Tourist,
                                 WptPlanMode::Economic}) {
                IWptRoute *r = db->NewRoute(ToTDateTime(SummerDay(10)));
                int32_t err = -1;
                r->SetPlanMode(mode, err);
                r->AddNetworkPoint(sections[size_t(s)], p, 0, err);
                r->AddNetworkPoint(sections[size_t(t)], q, 0, err);
                planner->Calculate(bd.get(), r, 0, false, false, false);
                const TPlanView v = View(r);
                ASSERT_EQ(v.status, WptPlanStatus::Planned);
                EXPECT_NEAR(v.distanceM, expected, 1e-6 * expected + 1e-3) << "query " << query << " mode " << mode;
                // Fastest must take the shortest way at 4 m/s: a 10000 m way takes 2500 s, within
                // 0.1 % plus 0.01 s.
                if (mode == WptPlanMode::Fastest) {
                    EXPECT_NEAR((v.arrival - v.departure) * 86400.0, expected / 4.0, 1e-3 * expected / 4.0 + 0.01);
                }
            }
        }
    }
}

// The search's bound of the way still to come is worked out once per network over every
// section; a boat that may not use some of them (one way, a kind avoided) and a network in two
// parts must still get the shortest way, or none.
TEST(PlannerRandomNetworks, ClosedAndOneWaySectionsAndSeparatePartsKeepTheShortestWay) {
    const QString folder = testsupport::MakeTempDir(QStringLiteral("planner-random-closed"));
    Owned<IWptManager> manager = MakeManager();
    IWptDatabase *db = manager->NewDatabase(Rec(QStringLiteral("random")));
    Owned<ILPBoatDef> bd = MakeBoat(TBoatSpec{});
    // RiverKind is the section kind set and avoided here; PartNodes is the junction count of each
    // part.
    constexpr int RiverKind = 2, PartNodes = 80;
    for (const quint32 seed : {3u, 17u, 321u}) {
        SCOPED_TRACE(seed);
        // Two networks side by side, no section between them.
        demo::TNetwork spec = RandomNetwork(seed, PartNodes, 130);
        const demo::TNetwork east = RandomNetwork(seed + 1000, PartNodes, 130);
        // Copies by value, with ids shifted by 80 and longitudes by 0.5°. The west part spans 5.0
        // to 5.3, so the east part lies beside it with no section between them.
        for (demo::TJunction j : east.Junctions) {
            j.Id += PartNodes;
            j.Pos.Lon += 0.5;
            spec.Junctions.push_back(j);
        }
        for (demo::TSection sec : east.Sections) {
            sec.StartJunction += PartNodes;
            sec.EndJunction += PartNodes;
            for (demo::TLonLat &pt : sec.Line) pt.Lon += 0.5;
            spec.Sections.push_back(sec);
        }
        // Every seventh section one way (along or against), every eleventh a river, which the
        // planner is told to avoid.
        enum TUse { Both, Along, Against, Closed };
        std::vector<TUse> use;
        for (size_t i = 0; i < spec.Sections.size(); ++i) {
            demo::TSection &sec = spec.Sections[i];
            TUse u = Both;
            // The river test comes first, so a section that meets both rules is only closed: i =
            // 38 gives 38 % 11 = 5 and 38 % 7 = 3.
            if (i % 11 == 5) {
                sec.Kind = RiverKind;
                u = Closed;
            } else if (i % 7 == 3) {
                // Odd indices go along their line, even ones against it.
                u = i % 2 ? Along : Against;
                demo::TSectionAttribute a;
                a.Section = sec.Guid;
                a.Attribute = QStringLiteral("one_way");
                // Num[0] is 1 for along and 0 for against, as this test writes it.
                a.Num[0] = u == Along ? 1.0 : 0.0;
                spec.Attributes.push_back(a);
            }
            use.push_back(u);
        }
        Owned<IWWNetwork> net = WriteAndLoad(spec, QDir(folder).filePath(QStringLiteral("closed%1.kvwwn").arg(seed)));
        ASSERT_TRUE(net);
        Owned<IWptPlanner> planner(WptPlannerCreate(Rec(folder), nullptr, db, net.get(), 0, 0, nullptr, 0, 0));
        // Sets the bit for RiverKind alone, so rivers are avoided and every other kind is allowed.
        planner->SetPlannerValueA3(1 << RiverKind);

        std::vector<TRefSection> edges;
        std::vector<IWWSection *> sections;
        std::vector<size_t> open;  // two-way sections of an allowed kind: where queries start and end
        TRefArcs arcs(spec.Junctions.size());
        for (size_t i = 0; i < spec.Sections.size(); ++i) {
            const demo::TSection &s = spec.Sections[i];
            int32_t idx = -1;
            ASSERT_TRUE(net->FindSection(Guid(s.Guid), idx));
            sections.push_back(net->GetSection(idx));
            const TRefSection e{s.StartJunction - 1, s.EndJunction - 1, sections.back()->GetLength()};
            edges.push_back(e);
            // The reference's arcs follow each section's use: along gives only a to b, against
            // only b to a, closed gives none.
            if (use[i] == Both || use[i] == Along) arcs[size_t(e.a)].push_back({e.b, e.len});
            if (use[i] == Both || use[i] == Against) arcs[size_t(e.b)].push_back({e.a, e.len});
            // Only two-way sections of an allowed kind can hold a query's ends.
            if (use[i] == Both) open.push_back(i);
        }
        QRandomGenerator rng(seed * 17 + 3);
        int found = 0, none = 0;
        for (int query = 0; query < 16; ++query) {
            // Both ends lie on two-way sections, which ReferenceShortest may sail either way from
            // the point.
            const size_t s = open[rng.bounded(int(open.size()))], t = open[rng.bounded(int(open.size()))];
            const double p = edges[s].len * rng.generateDouble(), q = edges[t].len * rng.generateDouble();
            const double expected = ReferenceShortest(arcs, edges[s], p, edges[t], q, s == t);
            for (int32_t mode : {WptPlanMode::Shortest, WptPlanMode::Fastest}) {
                IWptRoute *r = db->NewRoute(ToTDateTime(SummerDay(10)));
                int32_t err = -1;
                r->SetPlanMode(mode, err);
                r->AddNetworkPoint(sections[s], p, 0, err);
                r->AddNetworkPoint(sections[t], q, 0, err);
                planner->Calculate(bd.get(), r, 0, false, false, false);
                const TPlanView v = View(r);
                // An infinite reference means the planner must find no way at all.
                if (std::isinf(expected)) {
                    EXPECT_EQ(v.status, WptPlanStatus::UnreachableNetwork) << "query " << query << " mode " << mode;
                } else {
                    EXPECT_EQ(v.status, WptPlanStatus::Planned) << "query " << query << " mode " << mode;
                    EXPECT_NEAR(v.distanceM, expected, 1e-6 * expected + 1e-3) << "query " << query << " mode " << mode;
                }
            }
            // Counts the query as unreachable or found, whichever the reference gave.
            ++(std::isinf(expected) ? none : found);
        }
        // Both kinds of answer were asked for.
        EXPECT_GT(found, 0);
        // With these seeds the queries give both answers; the test asserts that both occurred.
        EXPECT_GT(none, 0);
    }
}

// The planner keeps its search tables and the moves it worked out from one calculation to the
// next, with or without a reset in between. A change of what shapes the graph (a kind of
// section avoided, the boat's draught, speed limits imposed or not, the mode) must still give
// the answer for the new rules, also when it comes back to rules it planned with before.
TEST(PlannerRandomNetworks, ChangedRulesGiveTheNewAnswerWithOrWithoutAReset) {
    const QString folder = testsupport::MakeTempDir(QStringLiteral("planner-random-rules"));
    Owned<IWptManager> manager = MakeManager();
    IWptDatabase *db = manager->NewDatabase(Rec(QStringLiteral("random")));
    constexpr int RiverKind = 2;
    // Depth 1.5 m closes Shallow sections to a 2.0 m draught but not to 1.1 m; the 1 m/s limit
    // slows Slow sections to a quarter of the 4 m/s boat.
    constexpr double ShallowDepth = 1.5, SlowLimit = 1.0, BoatSpeed = 4.0;
    demo::TNetwork spec = RandomNetwork(63u, 120, 220);
    enum TUse { Plain, River, Shallow, Slow };
    std::vector<TUse> use;
    for (size_t i = 0; i < spec.Sections.size(); ++i) {
        demo::TSection &sec = spec.Sections[i];
        demo::TSectionAttribute a;
        a.Section = sec.Guid;
        TUse u = Plain;
        // The first rule that matches decides: river, then shallow, then slow.
        if (i % 9 == 5) {
            sec.Kind = RiverKind;
            u = River;
        } else if (i % 7 == 3) {
            a.Attribute = QStringLiteral("max_dimensions");
            a.Num[0] = ShallowDepth;
            u = Shallow;
        } else if (i % 4 == 1) {
            a.Attribute = QStringLiteral("speed_limit");
            a.Num[0] = SlowLimit;
            u = Slow;
        }
        // An attribute is added only when one of its rules set its name.
        if (!a.Attribute.isEmpty()) spec.Attributes.push_back(a);
        use.push_back(u);
    }
    Owned<IWWNetwork> net = WriteAndLoad(spec, QDir(folder).filePath(QStringLiteral("rules.kvwwn")));
    ASSERT_TRUE(net);
    Owned<IWptPlanner> planner(WptPlannerCreate(Rec(folder), nullptr, db, net.get(), 0, 0, nullptr, 0, 0));

    std::vector<IWWSection *> sections;
    std::vector<TRefSection> edges;
    // Plain sections are open under every step's rules and have no speed limit.
    std::vector<size_t> plain;  // where queries start and end: open under every rule, no limit
    for (size_t i = 0; i < spec.Sections.size(); ++i) {
        const demo::TSection &s = spec.Sections[i];
        int32_t idx = -1;
        ASSERT_TRUE(net->FindSection(Guid(s.Guid), idx));
        sections.push_back(net->GetSection(idx));
        edges.push_back({s.StartJunction - 1, s.EndJunction - 1, sections.back()->GetLength()});
        if (use[i] == Plain) plain.push_back(i);
    }
    struct TQueryAt {
        size_t s, t;
        double p, q;
    };
    std::vector<TQueryAt> queries;
    // The same twelve queries are asked in every step, so each step's answers can be compared with
    // the step before.
    QRandomGenerator rng(911);
    for (int k = 0; k < 12; ++k) {
        const size_t s = plain[rng.bounded(int(plain.size()))], t = plain[rng.bounded(int(plain.size()))];
        queries.push_back({s, t, edges[s].len * rng.generateDouble(), edges[t].len * rng.generateDouble()});
    }

    struct TStep {
        const char *name;
        bool avoidRivers;
        float draught;
        bool imposeLimits;
        int32_t mode;
        bool reset;
    };
    // Steps without a reset come back to rules planned with earlier, so the planner's kept tables
    // must follow the change each time.
    const TStep steps[] = {
        {"everything allowed", false, 1.1f, true, WptPlanMode::Shortest, false},
        {"rivers avoided", true, 1.1f, true, WptPlanMode::Shortest, false},
        {"rivers avoided, too deep for the shallows", true, 2.0f, true, WptPlanMode::Shortest, false},
        {"after a reset, rivers allowed again", false, 2.0f, true, WptPlanMode::Shortest, true},
        {"back to the first boat without a reset", false, 1.1f, true, WptPlanMode::Shortest, false},
        {"fastest, under the speed limits", false, 1.1f, true, WptPlanMode::Fastest, false},
        {"speed limits lifted", false, 1.1f, false, WptPlanMode::Fastest, false},
        {"after a reset, under the speed limits again", false, 1.1f, true, WptPlanMode::Fastest, true},
        {"too deep and avoiding rivers, limits lifted", true, 2.0f, false, WptPlanMode::Fastest, false},
        {"after a reset, everything allowed again", false, 1.1f, true, WptPlanMode::Fastest, true},
    };
    std::vector<double> before;
    for (const TStep &step : steps) {
        SCOPED_TRACE(step.name);
        // The step's settings replace the previous step's on the same planner.
        planner->SetPlannerValueA3(step.avoidRivers ? 1 << RiverKind : 0);
        planner->SetImposeSpeedLimit(step.imposeLimits);
        TBoatSpec boat;
        boat.draught = step.draught;
        boat.speed = float(BoatSpeed);
        Owned<ILPBoatDef> bd = MakeBoat(boat);
        const bool fastest = step.mode == WptPlanMode::Fastest;

        // The reference graph under this step's rules: metres, or seconds at the boat's speed.
        auto weight = [&](size_t i) {
            if ((use[i] == River && step.avoidRivers) || (use[i] == Shallow && step.draught > ShallowDepth))
                return -1.0;
            if (!fastest) return edges[i].len;
            const double v = use[i] == Slow && step.imposeLimits ? std::min(BoatSpeed, SlowLimit) : BoatSpeed;
            return edges[i].len / v;
        };
        TRefArcs arcs(spec.Junctions.size());
        for (size_t i = 0; i < edges.size(); ++i) {
            const double w = weight(i);
            if (w < 0) continue;
            arcs[size_t(edges[i].a)].push_back({edges[i].b, w});
            arcs[size_t(edges[i].b)].push_back({edges[i].a, w});
        }
        // Queries start and end on plain sections: at the boat's speed there.
        const double scale = fastest ? 1.0 / BoatSpeed : 1.0;
        std::vector<double> answers;
        int changed = 0;
        for (size_t k = 0; k < queries.size(); ++k) {
            const TQueryAt &qa = queries[k];
            TRefSection s = edges[qa.s], t = edges[qa.t];
            s.len *= scale;
            t.len *= scale;
            const double expected = ReferenceShortest(arcs, s, qa.p * scale, t, qa.q * scale, qa.s == qa.t);
            // A reset step resets before every query, not only once.
            if (step.reset) planner->Reset(0);
            IWptRoute *r = db->NewRoute(ToTDateTime(SummerDay(10)));
            int32_t err = -1;
            r->SetPlanMode(step.mode, err);
            r->AddNetworkPoint(sections[qa.s], qa.p, 0, err);
            r->AddNetworkPoint(sections[qa.t], qa.q, 0, err);
            planner->Calculate(bd.get(), r, 0, false, false, false);
            const TPlanView v = View(r);
            if (std::isinf(expected)) {
                EXPECT_EQ(v.status, WptPlanStatus::UnreachableNetwork) << "query " << k;
            } else {
                EXPECT_EQ(v.status, WptPlanStatus::Planned) << "query " << k;
                // Fastest is compared in seconds of sailing, shortest in metres.
                const double got = fastest ? (v.arrival - v.departure) * 86400.0 : v.distanceM;
                EXPECT_NEAR(got, expected, 1e-6 * expected + 1e-2) << "query " << k;
            }
            answers.push_back(expected);
            // An answer counts as changed when it becomes or stops being infinite, or moves by
            // more than the tolerance.
            if (!before.empty() && (std::isinf(before[k]) != std::isinf(expected) ||
                                    (!std::isinf(expected) && std::abs(before[k] - expected) > 1e-6 * expected + 1e-2)))
                ++changed;
        }
        // Each change of rules changes some answers, so a plan kept from before would show.
        if (!before.empty()) {
            EXPECT_GT(changed, 0);
        }
        // This step's answers become the comparison for the next step.
        before = std::move(answers);
    }
}

// The program resets the planner before each calculation; the planner keeps what it made
// from the network across a reset. What it keeps must never show in a plan: a boat, a mode,
// a departure or a water level that changed in between gives the plan a new planner gives.
TEST_F(PlannerDemo, AfterAResetEachPlanEqualsANewPlannersPlan) {
    struct Case {
        const char *name;
        int32_t mode;
        int hour;
        TBoatSpec boat;
        float waterLevel;
    };
    TBoatSpec tall;
    tall.height = 6.0f;
    TBoatSpec slow;
    slow.speed = 1.5f;
    TBoatSpec deep;
    deep.draught = 3.5f;
    // Each case differs from the one before in boat, mode, hour or water level, and the last case
    // repeats the first.
    const Case cases[] = {
        {"fastest at ten", WptPlanMode::Fastest, 10, TBoatSpec{}, 1.0f},
        {"shortest at ten", WptPlanMode::Shortest, 10, TBoatSpec{}, 1.0f},
        {"tall boat waits for the openings", WptPlanMode::Fastest, 10, tall, 1.0f},
        {"tall boat at night", WptPlanMode::Fastest, 23, tall, 1.0f},
        {"slow boat", WptPlanMode::Tourist, 7, slow, 1.0f},
        {"high water", WptPlanMode::Fastest, 10, tall, 2.5f},
        {"too deep for every way", WptPlanMode::Fastest, 10, deep, 1.0f},
        {"economic, back to the first boat", WptPlanMode::Economic, 10, TBoatSpec{}, 1.0f},
        {"fastest at ten again", WptPlanMode::Fastest, 10, TBoatSpec{}, 1.0f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The level is set on the kept planner before the reset, so it must hold across Reset(0).
        Planner->SetNAPWaterLevel(c.waterLevel);
        IWptRoute *kept = MarinaRoute(c.mode, SummerDay(c.hour));
        // Reset comes after the route is made and before it is planned, as in the program.
        Planner->Reset(0);
        const TPlanView a = Plan(kept, c.boat);

        // A new planner over the same database and network, so both plans rest on the same data.
        Owned<IWptPlanner> fresh(WptPlannerCreate(Rec(*Folder), nullptr, Db, Net.get(), 0, 0, nullptr, 0, 0));
        fresh->SetNAPWaterLevel(c.waterLevel);
        IWptRoute *other = MarinaRoute(c.mode, SummerDay(c.hour));
        Owned<ILPBoatDef> bd = MakeBoat(c.boat);
        fresh->Calculate(bd.get(), other, 0, false, false, false);
        const TPlanView b = View(other);

        EXPECT_EQ(a.status, b.status);
        EXPECT_EQ(a.structures, b.structures);
        EXPECT_EQ(a.fairways, b.fairways);
        // Compared exactly, not with a tolerance: what the kept planner holds must not change a
        // single bit of the plan.
        EXPECT_EQ(a.distanceM, b.distanceM);
        EXPECT_EQ(a.arrival, b.arrival);
        EXPECT_EQ(a.fuel, b.fuel);
        ASSERT_EQ(a.objects.size(), b.objects.size());
        for (size_t i = 0; i < a.objects.size(); ++i) {
            EXPECT_EQ(a.objects[i]->GetKind(), b.objects[i]->GetKind()) << i;
            EXPECT_EQ(a.objects[i]->GetBlockReason(), b.objects[i]->GetBlockReason()) << i;
            EXPECT_EQ(a.objects[i]->GetValues()[3], b.objects[i]->GetValues()[3]) << i;
        }
    }
}

// A network merged into the planner's own after it planned: the kept search tables are made
// again, so routes over the merged part are found, and the old part still plans as before.
TEST_F(PlannerDemo, ANetworkMergedAfterPlanningIsPlannedOverAfterAReset) {
    const QString folder = testsupport::MakeTempDir(QStringLiteral("planner-merge"));
    IWptRoute *before = MarinaRoute(WptPlanMode::Fastest, SummerDay(10));
    const TPlanView first = Plan(before, TBoatSpec{});
    ASSERT_EQ(first.status, WptPlanStatus::Planned);

    // A random network of 60 junctions, written and loaded, to be merged into the fixture's
    // network.
    const demo::TNetwork spec = RandomNetwork(11u, 60, 90);
    Owned<IWWNetwork> extra = WriteAndLoad(spec, QDir(folder).filePath(QStringLiteral("extra.kvwwn")));
    ASSERT_TRUE(extra);
    int32_t err = -1;
    Net->Merge(extra.get(), err);
    ASSERT_EQ(err, KvErr::Ok);

    std::vector<TRefSection> edges;
    std::vector<IWWSection *> sections;
    // The reference is built from the merged part's own sections and junctions only.
    TRefArcs arcs(spec.Junctions.size());
    for (const demo::TSection &s : spec.Sections) {
        // Each section of the merged part is looked up by GUID in Net, so these are the merged
        // sections, not those of extra.
        IWWSection *sec = SectionByGuid(s.Guid);
        ASSERT_NE(sec, nullptr);
        sections.push_back(sec);
        const TRefSection e{s.StartJunction - 1, s.EndJunction - 1, sec->GetLength()};
        edges.push_back(e);
        arcs[size_t(e.a)].push_back({e.b, e.len});
        arcs[size_t(e.b)].push_back({e.a, e.len});
    }
    QRandomGenerator rng(5);
    for (int query = 0; query < 6; ++query) {
        SCOPED_TRACE(query);
        const size_t s = rng.bounded(int(edges.size())), t = rng.bounded(int(edges.size()));
        // Queries start a third of the way along one section and end halfway along another.
        const double p = edges[s].len / 3, q = edges[t].len / 2;
        IWptRoute *r = Db->NewRoute(ToTDateTime(SummerDay(10)));
        r->SetPlanMode(WptPlanMode::Shortest, err);
        r->AddNetworkPoint(sections[s], p, 0, err);
        r->AddNetworkPoint(sections[t], q, 0, err);
        // Reset before each planning, as the program does, so the kept search tables are made
        // again after the merge.
        Planner->Reset(0);
        const TPlanView v = Plan(r, TBoatSpec{});
        ASSERT_EQ(v.status, WptPlanStatus::Planned);
        const double expected = ReferenceShortest(arcs, edges[s], p, edges[t], q, s == t);
        EXPECT_NEAR(v.distanceM, expected, 1e-6 * expected + 1e-3);
    }
    Planner->Reset(0);
    // The demo route after the merge must give exactly the first plan.
    const TPlanView again = Plan(MarinaRoute(WptPlanMode::Fastest, SummerDay(10)), TBoatSpec{});
    EXPECT_EQ(again.status, first.status);
    EXPECT_EQ(again.structures, first.structures);
    EXPECT_EQ(again.distanceM, first.distanceM);
    EXPECT_EQ(again.arrival, first.arrival);
}

}  // namespace

namespace {

// The program-side wrappers: argument order of the factory, plan point names.
TEST_F(PlannerDemo, ProgramWrappersCreateThePlannerAndNameItsPoints) {
    // The wrapper takes the folder as a QString and the network as its last argument.
    Owned<IWptPlanner> p(CreateWptPlanner(*Folder, nullptr, Db, 0, 0, nullptr, 0, 0, Net.get()));
    ASSERT_TRUE(p);
    IWptRoute *r = MarinaRoute(WptPlanMode::Shortest, SummerDay(10));
    int32_t err = -1;
    // A name with non-ASCII letters, to see it come back unchanged through the plan point.
    r->GetPoint(0)->SetName(Rec(QStringLiteral("Śluza Ø – ß")), err);
    ASSERT_EQ(err, KvErr::Ok);
    Owned<ILPBoatDef> bd = MakeBoat(TBoatSpec{});
    p->Calculate(bd.get(), r, 0, false, false, false);
    // Planned over the network handed as the last argument: the river's structures appear.
    EXPECT_TRUE(View(r).structures.contains(QStringLiteral("Millbrook Bridge")));
    // PlannerPointGetName gives the name of the plan point, the one set on its route point.
    EXPECT_EQ(PlannerPointGetName(r->GetPoint(0)->GetPlanPoint()), QStringLiteral("Śluza Ø – ß"));
    // A null plan point gives an empty string.
    EXPECT_EQ(PlannerPointGetName(nullptr), QString());
}

}  // namespace

// What the route table lists, in the plan's order: each object with the moments it is
// reached and left (a sailing-times stop is left when its structure opens).
struct TTimedObject {
    // Reached and Left are -1 when the object has no time point.
    IWptRouteObject *Object;
    TDateTime Reached, Left;
};

std::vector<TTimedObject> TimedObjects(IWptRoute *route) {
    std::vector<TTimedObject> out;
    // -1 stands for no time point, so a check on Reached >= 0 finds objects without a time.
    auto time = [](IWptRouteTimePoint *tp) { return tp ? tp->GetData()->TimeUTC : -1.0; };
    for (int32_t i = 0; i < route->GetPointCount(); ++i) {
        IWptPlanPoint *plan = route->GetPoint(i)->GetPlanPoint();
        IWptRouteObjectList *list = plan ? plan->GetObjects() : nullptr;
        for (int32_t k = 0; list && k < list->GetCount(); ++k) {
            IWptRouteObject *o = list->GetItem(k);
            IWptRouteLeg *leg = o->GetLeg();
            const int32_t at = o->GetPointIndex();
            // A negative point index means the object has no time point on its leg.
            TTimedObject t{o, time(leg && at >= 0 ? leg->GetTimePoint(at) : nullptr), -1.0};
            t.Left = t.Reached;
            // A sailing-times stop is left at the leg's next time point, where the structure
            // opens.
            if (o->GetKind() == WptRouteObjectKind::SailingTimesStop) t.Left = time(leg->GetTimePoint(at + 1));
            // A route point is reached at its arrival and left at its departure; without a
            // departure it is left when reached.
            if (o->GetKind() == WptRouteObjectKind::RoutePoint) {
                t.Reached = time(o->GetPlanPoint()->GetArrival());
                t.Left = o->GetPlanPoint()->GetDeparture() ? time(o->GetPlanPoint()->GetDeparture()) : t.Reached;
            }
            out.push_back(t);
        }
    }
    return out;
}

// Whatever the hour of departure, the plan's objects come in sailing order with times that
// never go back: a structure the boat waits for is passed when the stop for its sailing
// times ends, after that stop, and what follows it is reached after the wait.
TEST_F(PlannerDemo, ObjectTimesNeverGoBackAndAStructureFollowsItsStop) {
    // In summer the local zone is UTC+2, so 21:00 local is 19:00 UTC.
    const struct {
        const char *name;
        QDateTime departure;
        bool stops;
    } cases[] = {{"morning", SummerDay(10), false},
                 {"19:00 UTC, when Millbrook Bridge closes on the waterways", SummerDay(21), true},
                 {"night", SummerDay(22, 30), true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        IWptRoute *r = MarinaRoute(WptPlanMode::Fastest, c.departure);
        ASSERT_EQ(Plan(r, TBoatSpec{}).status, WptPlanStatus::Planned);
        const std::vector<TTimedObject> objects = TimedObjects(r);
        ASSERT_FALSE(objects.empty());
        // Times start at the first point's departure.
        TDateTime last = r->GetPoint(0)->GetPlanPoint()->GetDeparture()->GetData()->TimeUTC;
        double lastM = 0.0;
        int stops = 0;
        for (size_t i = 0; i < objects.size(); ++i) {
            const TTimedObject &t = objects[i];
            const int32_t kind = t.Object->GetKind();
            ASSERT_GE(t.Reached, 0.0) << "object " << i << " of kind " << kind << " has a time";
            // No object may be reached before the previous one was left.
            EXPECT_GE(t.Reached, last - 1e-9) << "object " << i << " of kind " << kind;
            EXPECT_GE(t.Left, t.Reached - 1e-9) << "object " << i;
            // The object's time value must be its moment of arrival.
            EXPECT_NEAR(t.Object->GetValues()[3], t.Reached, 1e-9) << "object " << i << " of kind " << kind;
            EXPECT_GE(t.Object->GetValues()[0], lastM - 0.01) << "object " << i;
            last = t.Left;
            lastM = t.Object->GetValues()[0];
            if (kind != WptRouteObjectKind::SailingTimesStop) continue;
            ++stops;
            // More than an hour: the boat waits for the next opening, not for a short pause.
            EXPECT_GT(t.Left - t.Reached, 1.0 / 24.0) << "a stop for the night, not a pause";
            ASSERT_LT(i + 1, objects.size());
            const TTimedObject &passed = objects[i + 1];
            ASSERT_EQ(passed.Object->GetKind(), WptRouteObjectKind::Structure);
            EXPECT_EQ(passed.Object->GetStructPassage(), t.Object->GetStructPassage());
            // The structure after the stop is passed exactly when the stop ends.
            EXPECT_NEAR(passed.Reached, t.Left, 1e-9) << "passed when the stop ends";
        }
        EXPECT_EQ(stops > 0, c.stops);
    }
}

TEST_F(PlannerDemo, NoticeStretchesStopsAndMarinaPointsAsTheRouteTableReadsThem) {
    IWptRoute *night = MarinaRoute(WptPlanMode::Fastest, SummerDay(22, 30));
    const TPlanView v = Plan(night, TBoatSpec{});
    ASSERT_EQ(v.status, WptPlanStatus::Planned);

    // The works at Millbrook Bridge hold over a stretch of the Lower Orle the route sails:
    // one object where the route enters it and one where it leaves, both with the notice's
    // number, in sailing order around the bridge.
    std::vector<IWptRouteObject *> notices;
    double bridgeM = -1;
    for (IWptRouteObject *o : v.objects) {
        if (o->GetKind() == WptRouteObjectKind::NoticeInterval) notices.push_back(o);
        if (o->GetKind() == WptRouteObjectKind::Structure &&
            Q(o->GetStructPassage()->GetStruct()->GetName()) == QLatin1String("Millbrook Bridge"))
            bridgeM = o->GetValues()[0];
    }
    // The route enters the notice's stretch once and leaves it once.
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0]->GetIntervalId(), demo::MillbrookWorksNotice);
    EXPECT_EQ(notices[1]->GetIntervalId(), demo::MillbrookWorksNotice);
    EXPECT_EQ(notices[0]->GetIntervalEdge(), WptIntervalEdge::Opens);
    EXPECT_EQ(notices[1]->GetIntervalEdge(), WptIntervalEdge::Closes);
    ASSERT_GT(bridgeM, 0);
    // The stretch begins before the bridge and ends after it, by distance along the route.
    EXPECT_LT(notices[0]->GetValues()[0], bridgeM);
    EXPECT_GT(notices[1]->GetValues()[0], bridgeM);
    for (IWptRouteObject *o : notices) {
        ASSERT_NE(o->GetLeg(), nullptr);
        // Both edges lie on sections of the Lower Orle fairway part.
        IWWFairwayPart *part = o->GetLeg()->GetSection()->GetFairwayPart();
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(Q(part->GetName()), QStringLiteral("Lower Orle"));
        IWptRouteTimePoint *tp = o->GetLeg()->GetTimePoint(o->GetPointIndex());
        ASSERT_NE(tp, nullptr);
        EXPECT_NEAR(tp->GetData()->DistanceM, o->GetValues()[0], 0.01) << "its own time point";
    }

    // The objects come in route order, and the night's stop is left from its own time point:
    // at the bridge, when it opens, not at the next place of the leg.
    double last = -1;
    for (IWptRouteObject *o : v.objects) {
        EXPECT_GE(o->GetValues()[0], last - 0.01) << "kind " << o->GetKind();
        last = o->GetValues()[0];
        if (o->GetKind() != WptRouteObjectKind::SailingTimesStop) continue;
        // The stop's arrival and departure are consecutive time points of its leg at the same
        // distance.
        IWptRouteTimePoint *arrive = o->GetLeg()->GetTimePoint(o->GetPointIndex());
        IWptRouteTimePoint *leave = o->GetLeg()->GetTimePoint(o->GetPointIndex() + 1);
        ASSERT_TRUE(arrive && leave);
        EXPECT_NEAR(leave->GetData()->DistanceM, arrive->GetData()->DistanceM, 0.01);
        EXPECT_EQ(FromTDateTime(leave->GetData()->TimeUTC).time(), QTime(7, 0));
        EXPECT_EQ(FromTDateTime(leave->GetData()->TimeUTC).date(), QDate(2024, 6, 13));
    }

    // Points set on the marinas without names of their own are named after them in the plan.
    EXPECT_EQ(Q(night->GetPoint(0)->GetPlanPoint()->GetName()), Demo->Marinas[0].Name);
    // Points on the marinas have no names of their own, so the plan names them after the marinas.
    EXPECT_EQ(Q(night->GetPoint(1)->GetPlanPoint()->GetName()), Demo->Marinas[1].Name);
    int32_t err = -1;
    // A name given to the point replaces the marina's name once the route is planned again.
    night->GetPoint(1)->SetName(Rec(QStringLiteral("Home berth")), err);
    ASSERT_EQ(err, KvErr::Ok);
    Plan(night, TBoatSpec{});
    EXPECT_EQ(Q(night->GetPoint(1)->GetPlanPoint()->GetName()), QStringLiteral("Home berth"));
}

// A planned route is named and measured by its plan: a point without a name of its own set on
// a marina shows the marina's name, and the route is as long as the way the plan sails. Once
// a point is moved the plan no longer speaks for it: the point shows only its own name and
// the route measures the straight legs until it is planned again.
TEST_F(PlannerDemo, ThePlanNamesAndMeasuresTheRouteUntilAPointMoves) {
    // Before planning, GetLength measures the straight legs between the points.
    IWptRoute *r = MarinaRoute(WptPlanMode::Fastest, SummerDay(10));
    double straight = 0.0;
    ASSERT_TRUE(r->GetLength(straight));
    const TPlanView v = Plan(r, TBoatSpec{});
    ASSERT_EQ(v.status, WptPlanStatus::Planned);
    // The river winds, so the planned way is more than 10 % longer than the straight line.
    ASSERT_GT(v.distanceM, straight * 1.1) << "the river winds";
    double length = 0.0;
    EXPECT_TRUE(r->GetLength(length));
    // Once planned, the route's length is the distance the plan sails.
    EXPECT_NEAR(length, v.distanceM, 1e-6);
    EXPECT_EQ(Q(r->GetPoint(0)->GetDisplayName()), Demo->Marinas[0].Name);
    EXPECT_EQ(Q(r->GetPoint(1)->GetDisplayName()), Demo->Marinas[1].Name);
    // The display name comes from the plan; the point itself keeps no name.
    EXPECT_EQ(Q(r->GetPoint(0)->GetName()), QString()) << "the point keeps no name of its own";

    int32_t err = -1;
    r->GetPoint(1)->SetName(Rec(QStringLiteral("Home berth")), err);
    ASSERT_EQ(err, KvErr::Ok);
    // A name set on the point shows at once, without planning again.
    EXPECT_EQ(Q(r->GetPoint(1)->GetDisplayName()), QStringLiteral("Home berth"));

    const TRoutePosition *p = r->GetPoint(0)->GetPosition();
    // Lat is in radians: 0.001 rad is about 6.4 km north.
    r->GetPoint(0)->SetPosition(TGeoPoint{p->Lat + 0.001, p->Lon}, err);
    ASSERT_EQ(err, KvErr::Ok);
    // Once moved, the point no longer shows the marina's name from the plan and has no name of its
    // own.
    EXPECT_EQ(Q(r->GetPoint(0)->GetDisplayName()), QString());
    ASSERT_TRUE(r->GetLength(length));
    // After the move the length is measured along the straight legs again, well below the winding
    // river's planned distance.
    EXPECT_LT(length, v.distanceM * 0.95);
}
