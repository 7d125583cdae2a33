// The rows of the route table on the demo network: their order, kinds, icons and filters.
#include "RoutesFixture.h"

#include "base/waypoints/KvRouteNodes.h"
#include "navenv/KvWWNetwork.h"

#include <KvLibNav6/KvObjectUpdate.h>
#include <KvLibNav6/KvPlanner.h>
#include <KvLibNav6/KvWWNetwork.h>

using routestest::RoutesFixture;

namespace {

// The plan's own sequence: for each point, its objects in sailing order (or the point).
struct TPlanItem {
    int32_t Kind;  // route object kind, or -1 for a point without objects
    IWptRouteObject *Object;
};
std::vector<TPlanItem> PlanSequence(IWptRoute *route) {
    std::vector<TPlanItem> out;
    for (int32_t i = 0; i < route->GetPointCount(); ++i) {
        IWptPlanPoint *plan = route->GetPoint(i)->GetPlanPoint();
        IWptRouteObjectList *list = plan && !route->GetPoint(i)->IsDirect() ? plan->GetObjects() : nullptr;
        if (!list || list->GetCount() == 0) {
            out.push_back({-1, nullptr});
            continue;
        }
        for (int32_t k = 0; k < list->GetCount(); ++k) out.push_back({list->GetItem(k)->GetKind(), list->GetItem(k)});
    }
    return out;
}

int32_t RowKindOf(int32_t objectKind) {
    switch (objectKind) {
    case WptRouteObjectKind::Turn: return RteNodeKind::Turn;
    case WptRouteObjectKind::Structure: return RteNodeKind::Structure;
    case WptRouteObjectKind::RoutePoint: return RteNodeKind::RoutePoint;
    case WptRouteObjectKind::SailingTimesStop: return RteNodeKind::SailingStop;
    case WptRouteObjectKind::Obstacle: return RteNodeKind::Obstacle;
    case WptRouteObjectKind::NoticeInterval: return RteNodeKind::Notice;
    case WptRouteObjectKind::Marina: return RteNodeKind::Marina;
    default: return RteNodeKind::RoutePoint;
    }
}

}  // namespace

TEST_F(RoutesFixture, HavenToDunmeerListsPointsAndStructuresInSailingOrder) {
    StartRun();
    IWptRoute *route = MarinaToMarina();
    ASSERT_TRUE(route);
    ASSERT_TRUE(RouteCheckAllPoints(route)) << "the demo route plans through";
    TFrameRoutes &f = MakeFrame();
    f.FillRouteList();
    f.SetRoute(route);

    const std::vector<TPlanItem> plan = PlanSequence(route);
    std::vector<int32_t> expected;
    for (const TPlanItem &p : plan) {
        expected.push_back(p.Kind < 0 ? RteNodeKind::RoutePoint : RowKindOf(p.Kind));
        if (p.Kind == WptRouteObjectKind::SailingTimesStop) expected.push_back(RteNodeKind::SailingStop);
    }
    std::vector<int32_t> kinds;
    for (const TRteNodeData &r : f.Rows()) kinds.push_back(r.Kind);
    EXPECT_EQ(kinds, expected);

    // The structures the demo route passes, by name, in sailing order, each with a structure
    // icon; the first and last rows are the two points, numbered 1 and 2.
    QStringList structures;
    for (int i = 0; i < int(f.Rows().size()); ++i) {
        const TRteNodeData &r = f.Rows()[size_t(i)];
        if (r.Kind != RteNodeKind::Structure) continue;
        structures << f.CellText(i, 1);
        EXPECT_GE(r.Icon, 9) << i;
        EXPECT_LE(r.Icon, 17) << i;
    }
    EXPECT_EQ(structures, QStringList({"Coast Road Bridge", "Orle Road Bridge", "Millbrook Bridge",
                                       "Low Orle Bridge", "Orle Weir", "Orle Railway Bridge",
                                       "Dunmeer Cut Bridge"}));
    const auto &rows = f.Rows();
    int first = -1, last = -1;
    for (int i = 0; i < int(rows.size()); ++i)
        if (rows[size_t(i)].Kind == RteNodeKind::RoutePoint) (first < 0 ? first : last) = i;
    ASSERT_GE(first, 0);
    ASSERT_GT(last, first);
    EXPECT_EQ(f.CellText(first, 0), "1");
    EXPECT_EQ(f.CellText(last, 0), "2");
    EXPECT_EQ(rows[size_t(last)].Point, route->GetPoint(1));
}

TEST_F(RoutesFixture, DirectRouteGivesOneNumberedRowPerPoint) {
    StartRun();
    IWptRoute *route = DirectRoute(4);
    TFrameRoutes &f = MakeFrame();
    f.FillRouteList();
    f.SetRoute(route);
    ASSERT_EQ(f.Rows().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(f.Rows()[size_t(i)].Kind, RteNodeKind::RoutePoint);
        EXPECT_EQ(f.CellText(i, 0), QString::number(i + 1));
    }
}

namespace {

// The moments a route's plan enters and leaves the stretch of a notice (its opening and
// closing edges), pass after pass.
struct TStretchPass {
    TDateTime Enters = 0.0, Leaves = 0.0;
};
std::vector<TStretchPass> NoticePasses(IWptRoute *route, int32_t notice) {
    std::vector<TStretchPass> passes;
    for (const TPlanItem &p : PlanSequence(route)) {
        if (p.Kind != WptRouteObjectKind::NoticeInterval || p.Object->GetIntervalId() != notice) continue;
        const TDateTime t = p.Object->GetLeg()->GetTimePoint(p.Object->GetPointIndex())->GetData()->TimeUTC;
        if (p.Object->GetIntervalEdge() == WptIntervalEdge::Opens)
            passes.push_back({t, t});
        else if (!passes.empty())
            passes.back().Leaves = t;
    }
    return passes;
}

}  // namespace

// The works at Millbrook Bridge hold over a stretch the demo route sails out and back: the
// table lists the notice once, on the first pass it is valid for, where the route enters the
// stretch; the notice's other rows stay hidden.
TEST_F(RoutesFixture, ANoticeIsListedOnceOnThePassItIsValidFor) {
    StartRun();
    IWptRoute *route = MarinaToMarina();
    ASSERT_TRUE(route);
    // And back to the haven, at once.
    const demo::TNetwork net = demo::BuildDemoNetwork();
    const demo::TMarina &haven = routestest::DemoMarina(net, QStringLiteral("Saltmere Yacht Haven"));
    int32_t index = -1, err = 0;
    ASSERT_TRUE(Env->WaterwayNetwork->FindSection(testsupport::Guid(haven.Section), index));
    route->AddNetworkPoint(Env->WaterwayNetwork->GetSection(index), haven.SectionPosition, 0, err);
    ASSERT_EQ(err, 0);
    Env->RecalculateRoute(route, false);
    routetest::DeliverPosted();
    ASSERT_TRUE(RouteCheckAllPoints(route));
    const std::vector<TStretchPass> passes = NoticePasses(route, demo::MillbrookWorksNotice);
    ASSERT_EQ(passes.size(), 2u) << "out and back through the works";
    const TStretchPass out = passes[0], back = passes[1];
    ASSERT_LT(out.Enters, out.Leaves);
    ASSERT_LT(out.Leaves, back.Enters);

    TFrameRoutes &f = MakeFrame();
    f.FillRouteList();
    constexpr double Minute = 1.0 / 1440.0;
    const struct {
        const char *name;
        bool known;
        TDateTime from, until;
        int pass;  // the pass listed, -1 none
    } cases[] = {
        {"a notice the object data does not hold", false, 0, 0, 0},
        {"valid throughout", true, out.Enters - 30, back.Leaves + 30, 0},
        {"open at both ends", true, FTMNoDate, FTMNoDate, 0},
        {"begins while the boat is in the stretch", true, (out.Enters + out.Leaves) / 2, FTMNoDate, 0},
        {"ends while the boat is in the stretch", true, FTMNoDate, (out.Enters + out.Leaves) / 2, 0},
        {"begins between the passes", true, out.Leaves + Minute, FTMNoDate, 1},
        {"over before the boat comes", true, out.Enters - 30, out.Enters - Minute, -1},
        {"begins after the boat has gone", true, back.Leaves + Minute, back.Leaves + 30, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        f.NoticeValidity = [&c](int32_t number, TDateTime &from, TDateTime &until) {
            EXPECT_EQ(number, demo::MillbrookWorksNotice);
            from = c.from;
            until = c.until;
            return c.known;
        };
        f.SetRoute(route);
        std::vector<const TRteNodeData *> notices, shown;
        for (const TRteNodeData &r : f.Rows()) {
            if (r.Kind != RteNodeKind::Notice) continue;
            notices.push_back(&r);
            if (r.Visible) shown.push_back(&r);
        }
        EXPECT_EQ(notices.size(), 4u) << "every edge keeps its row";
        ASSERT_EQ(shown.size(), c.pass < 0 ? 0u : 1u);
        if (c.pass < 0) continue;
        ASSERT_TRUE(shown[0]->Arrival);
        EXPECT_NEAR(shown[0]->Arrival->TimeUTC, passes[size_t(c.pass)].Enters, 1e-9);
    }
}
