// Kept objects on the running environment: what the environment frees (a route with its
// plan, the network on a reload) turns null after its holder was called, what it keeps
// stays, and a holder may forget or destroy other kept objects inside its callback.
#include "NavEnvRouteSupport.h"

#include "navenv/MarivoNavEnv.h"
#include "navenv/ObjectReleases.h"

#include <KvLibNav6/KvPlanner.h>
#include <KvLibNav6/KvTracks.h>
#include <KvLibNav6/KvWaypoints.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using routetest::NavEnvRoutes;

namespace {

// The route objects of a route's plan.
std::vector<IWptRouteObject *> PlanObjects(IWptRoute *route) {
    std::vector<IWptRouteObject *> objects;
    for (int32_t p = 0; p < route->GetPointCount(); ++p)
        if (IWptPlanPoint *plan = route->GetPoint(p)->GetPlanPoint())
            if (IWptRouteObjectList *list = plan->GetObjects())
                for (int32_t i = 0; i < list->GetCount(); ++i) objects.push_back(list->GetItem(i));
    return objects;
}

// Run under AddressSanitizer in continuous integration with every suite of its prefix.
class LifetimeNavEnvRoutes : public NavEnvRoutes {};

}  // namespace

TEST_F(LifetimeNavEnvRoutes, ADeletedRouteTakesItsPointsAndPlanFromEveryHolder) {
    IWptRoute *route = NetworkRoute(3);
    IWptRoute *other = NetworkRoute(2);
    Env->RecalculateRoute(route, true);
    routetest::DeliverPosted();
    int gone = 0;
    auto count = [&gone] { ++gone; };
    TKeptObject<IWptRoute> keptRoute(count), keptOther(count);
    keptRoute = route;
    keptOther = other;
    std::vector<TKeptObject<IWptRoutePoint>> points;
    for (int32_t p = 0; p < route->GetPointCount(); ++p) points.emplace_back(count) = route->GetPoint(p);
    std::vector<TKeptObject<IWptRouteObject>> objects;
    for (IWptRouteObject *o : PlanObjects(route)) objects.emplace_back(count) = o;
    ASSERT_FALSE(objects.empty()) << "the route is planned";
    const int held = 1 + int(points.size() + objects.size());

    Env->DeleteRoute(route, false);

    EXPECT_EQ(gone, held) << "each holder was told once";
    EXPECT_EQ(keptRoute.get(), nullptr);
    for (const auto &p : points) EXPECT_EQ(p.get(), nullptr);
    for (const auto &o : objects) EXPECT_EQ(o.get(), nullptr);
    EXPECT_EQ(keptOther.get(), other) << "another route stays";
}

TEST_F(LifetimeNavEnvRoutes, AReloadedNetworkTakesItsStructuresWhileTheWaypointsStay) {
    IWWNetwork *network = Env->WaterwayNetwork;
    ASSERT_GT(network->GetStructCount(), 1);
    std::vector<TObjectOwnerKind> watched;
    TObjectReleaseWatch watch([&](TObjectOwnerKind kind) { watched.push_back(kind); });
    IWptWaypoint *waypoint = Env->UserDatabase->NewWaypoint(nullptr, TGeoPoint3{0.9, 0.08, 0.0}, nullptr);
    ASSERT_NE(waypoint, nullptr);
    TKeptObject<IWptWaypoint> keptWaypoint = waypoint;
    // The first holder forgets the second structure and destroys a third holder in its
    // callback, as a panel that empties its page does.
    auto third = std::make_unique<TKeptObject<IWWStruct>>([] { ADD_FAILURE() << "a destroyed holder was called"; });
    TKeptObject<IWWStruct> second;
    std::vector<bool> structStillThere;
    TKeptObject<IWWStruct> first([&] {
        structStillThere.push_back(first->GetGUID() != nullptr);
        second = nullptr;
        third.reset();
    });
    first = network->GetStruct(0);
    second = network->GetStruct(1);
    *third = network->GetStruct(1);

    Env->ReloadWaterwayNetwork();

    ASSERT_NE(Env->WaterwayNetwork, network) << "a new network was loaded";
    EXPECT_EQ(structStillThere, std::vector<bool>{true}) << "called once, before the structure went";
    EXPECT_EQ(first.get(), nullptr);
    EXPECT_EQ(second.get(), nullptr);
    EXPECT_EQ(keptWaypoint.get(), waypoint);
    EXPECT_EQ(watched, std::vector<TObjectOwnerKind>{TObjectOwnerKind::Network});
    int changed = 0;
    TKeptObject<IWptWaypoint> copy = keptWaypoint;
    copy.OnChanged = [&changed] { ++changed; };
    TObjectReleases::Changed(waypoint);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(copy.get(), waypoint) << "a change keeps the object";
}

// Types no whole release names (a track, a format profile) end by themselves; the user
// database's own objects (the database, its types and groups) also go with its reopening,
// told while they still exist.
TEST_F(LifetimeNavEnvRoutes, EveryKindOfCoreObjectCanBeKeptAndEndsWithItsObject) {
    int trackGone = 0;
    TKeptObject<INavTrack> track([&trackGone] { ++trackGone; });
    INavTrack *made = NavTrackCreate1();
    ASSERT_NE(made, nullptr);
    track = made;
    delete made;
    EXPECT_EQ(trackGone, 1);
    EXPECT_EQ(track.get(), nullptr);

    IWptDatabase *database = Env->UserDatabase;
    ASSERT_NE(database, nullptr);
    int32_t err = 0;
    IWptWaypointType *type = database->NewType(TWptTypeDef{}, err);
    ASSERT_NE(type, nullptr) << err;
    IWptWaypointGroup *group = database->NewWaypointGroup(nullptr);
    ASSERT_NE(group, nullptr);
    std::vector<std::string> told;
    TKeptObject<IWptDatabase> keptDatabase([&] { told.push_back("database"); });
    TKeptObject<IWptWaypointType> keptType([&] { told.push_back("type"); });
    keptDatabase = database;
    TKeptObject<IWptWaypointGroup> keptGroup([&] { told.push_back("group"); });
    keptType = type;
    keptGroup = group;

    Env->OpenUserDatabase();

    std::sort(told.begin(), told.end());
    EXPECT_EQ(told, (std::vector<std::string>{"database", "group", "type"})) << "each told once";
    EXPECT_EQ(keptDatabase.get(), nullptr);
    EXPECT_EQ(keptGroup.get(), nullptr);
    EXPECT_EQ(keptType.get(), nullptr);
    ASSERT_NE(Env->UserDatabase, nullptr) << "the database was opened again";
    keptDatabase = Env->UserDatabase;
    EXPECT_EQ(keptDatabase.get(), Env->UserDatabase);
}
