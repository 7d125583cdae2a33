// Routes: following, editing, selecting, showing, renaming and deleting them, and the
// polygons edited and deleted beside them. Every change is announced through the
// dispatcher so that the viewers, the route table and the panels update themselves.
#include "navenv/MarivoNavEnv.h"

#include "base/dialogs/KvMsgBox.h"
#include "base/kvlib/KvErrors.h"
#include "base/kvlib/KvExceptions.h"
#include "base/logbook/KvLogbook.h"
#include "base/registry/KvRegistry.h"
#include "base/settings/KvRegBoat.h"
#include "base/settings/KvRegDisplay.h"
#include "base/strings/KvStrUtils.h"
#include "base/waypoints/KvWaypoints.h"
#include "navenv/MarivoNavEnvTexts.h"
#include "navenv/MarivoUtils.h"
#include "navenv/ReleaseGate.h"

#include <KvLibNav6/KvAppReg.h>
#include <KvLibNav6/KvErrorCodes.h>
#include <KvLibNav6/KvLogbook.h>
#include <KvLibNav6/KvNavBoatLetGo.h>
#include <KvLibNav6/KvUnits.h>

#include <QTimer>

#include <algorithm>

namespace {

TDateTime GPSNow() {
    return NavMsgGetGPSClock()->GetDateTimeUTC();
}

// Every poster keeps the object while its notification waits (the environment's TPostArg,
// the core library's kept post), and one that ended meanwhile arrives as 0: the parameter is
// a live object or none.
IWptRoutePoint *AsRoutePoint(intptr_t p) {
    return dynamic_cast<IWptRoutePoint *>(reinterpret_cast<NavObject *>(p));
}

// Posters hand the route itself; it is only compared until the waypoint manager confirms it
// (RecalculateRoute).
IWptRoute *AsRoute(intptr_t p) {
    return reinterpret_cast<IWptRoute *>(p);
}

}  // namespace

QString RouteShownName(IWptRoute *route) {
    const QString name = route ? WptObjectGetName(route) : QString();
    return name.isEmpty() ? LanguageText(NavEnvText::RouteNoName) : name;
}

IWptRoute *TMarivoNavEnv::FollowedRoute() {
    INavRouteNavigation *rn = Boat ? Boat->GetRouteNavigation() : nullptr;
    return rn ? rn->GetRoute() : nullptr;
}

bool TMarivoNavEnv::Ask(uint8_t kind, intptr_t param) {
    TNavQuestion question{kind, true, param};
    if (OnQuestion) OnQuestion(question);
    return question.Answer;
}

void TMarivoNavEnv::StartFollowing(IWptRoutePoint *point, bool flag, double dogRoute,
                                   TDateTime startTime) {
    Boat->StartRouteNavigation(Planner, point, flag, dogRoute, startTime, NetworkPathWidth,
                               OnRouteTargetChanged, this, OnRoutePointPassed, this,
                               OnRoutePointReachedCallback, this);
}

void TMarivoNavEnv::StoreFollowed(IWptRoute *route, IWptRoutePoint *point, double dogRoute,
                                  TDateTime startTime) {
    RegWriteActiveRouteGUID(*route->GetGUID());
    RegWriteActiveRoutePoint(point);
    RegWriteDOGRoute(dogRoute);
    RegWriteRouteStartTime(startTime);
}

void TMarivoNavEnv::AddLogbookEntry(const QString &text) {
    INavLogbook *logbook = Boat->GetLogbook();
    if (!logbook || !logbook->IsRecording()) return;
    TLogbookContext context;
    Boat->FillLogbookContext(context);
    NavLogbookAddEntry(logbook, text, QString(), 0, &context, 1, 1);
    int32_t err = 0;
    logbook->Save(Boat, 6, err);
    if (err == KvErr::Ok) return;
    // The loop stays off while the box is open, so that a tick cannot stack a second box.
    struct TResume {
        TMarivoNavEnv *Env;
        bool WasOn;
        ~TResume() {
            if (WasOn) Env->ResumeLoop();
        }
    } resume{this, PauseLoop()};
    MsgBox(LanguageText(NavEnvText::LogbookSaveFailed).arg(ErrorToStrA(err)), mtError,
           MsgButtons({mbOK}));
}

void TMarivoNavEnv::ActivateRoute(IWptRoutePoint *point, bool flag, double dogRoute,
                                  TDateTime startTime) {
    if (!point || !EnsureBoatPosition()) return;
    // Kept across the stop below: a route the own ship made for a following that just ended
    // goes with that following.
    TKeptObject<IWptRoutePoint> from = point;
    TKeptObject<IWptRoute> route = point->GetRoute();
    const QString name = RouteShownName(route);
    if (route.get() == FollowedRoute()) return;
    // A route the ship let go of is gone for the skipper; a window that held it across a
    // dialog or menu still offers it.
    if (LetGoByTheShip(route)) {
        TellFollowingEnded(NavEnvText::RouteWentWithFollowing, name);
        return;
    }
    const bool wasEdited = route.get() == EditedRoute.get();
    if (wasEdited) EndRouteEdit(false);
    if (Boat->GetRouteNavigation()) DeactivateRoute();
    if (!from) {
        TellFollowingEnded(NavEnvText::RouteWentWithFollowing, name);
        return;
    }
    SelectRoute(route);
    route->SetStartTime(GPSNow());
    StartFollowing(from, flag, dogRoute, startTime);
    StoreFollowed(route, from, dogRoute, startTime);
    AddLogbookEntry(LanguageText(NavEnvText::RouteStarted).arg(name));
    Post(NavNotify::RouteFollowStarted, route.get());
    // Following the edited route keeps it in edit mode, which asks for the route anew itself.
    // Either way the plan is made again: its timetable still starts at the old start time.
    if (wasEdited)
        BeginRouteEdit(route, nullptr, nullptr, 0.0, false);
    else
        RequestRouteUpdate(route);
}

void TMarivoNavEnv::DeactivateRoute() {
    if (!Boat->GetRouteNavigation()) return;
    ++FFollowingEnds;
    // Kept, not bare: the own ship lets go of its go-to or default route as its following
    // stops, and frees it then or once the release gate opens; the kept route is null from
    // then on, so nobody hands it on, edits or plans it.
    TKeptObject<IWptRoute> route = FollowedRoute();
    const bool wasFollowing = route;
    const bool wasEdited = route && route.get() == EditedRoute.get();
    if (wasEdited) EndRouteEdit(false);
    const bool announce = route && !route->IsReadOnly();
    Boat->StopRouteNavigation();
    RegWriteActiveRouteGUID(TGUID{});
    Post(NavNotify::RouteFollowStopped, announce ? route.get() : nullptr);
    // The own ship's route went with the following, or waits for the gate to go: it leaves the
    // chart, the selection and every list now, and nothing edits or plans it again.
    if (!route || LetGoByTheShip(route)) {
        if (route) ForgetRouteGone(route);
        // Gone for the skipper as a deleted route is: every list drops it.
        if (wasFollowing) Post(NavNotify::RouteDeleted);
        return;
    }
    if (wasEdited)
        BeginRouteEdit(route, nullptr, nullptr, 0.0, false);
    else
        RequestRouteUpdate(route);
}

void TMarivoNavEnv::TellFollowingEnded(const TLanguageStrings &reason, const QString &name) {
    // One end, one box: the paths that end a following may meet (a delete that stops it and
    // finds the ship's route gone with it).
    if (FToldEnd == FFollowingEnds) return;
    FToldEnd = FFollowingEnds;
    MsgBox(LanguageText(reason).arg(name), mtInformation, MsgButtons({mbOK}));
}

bool TMarivoNavEnv::LetGoByTheShip(IWptRoute *route) {
    return route && Boat && NavBoatHasLetGo(Boat, route);
}

bool TMarivoNavEnv::CanFollow(IWptRoute *route) {
    return route && route->GetPointCount() > 0 && !LetGoByTheShip(route) && route != FollowedRoute();
}

void TMarivoNavEnv::ForgetRouteGone(IWptRoute *route) {
    if (route == PendingNavigateToRoute) PendingNavigateToRoute = nullptr;
    if (route == SelectedRoute) SelectRoute(nullptr);
    // The chart lets go of it only once it is freed, which waits for whatever is open.
    for (IRegisteredViewer *viewer : Viewers) viewer->ForgetRoute(route);
    int32_t index = -1;
    if (!RouteList->Find(route, index)) return;
    RouteList->Remove(route);
    SaveVisibleRoutes();
}

void TMarivoNavEnv::SetActiveRoutePoint(IWptRoutePoint *point) {
    if (INavRouteNavigation *rn = Boat->GetRouteNavigation()) rn->SetTargetPoint(point, 1);
}

void TMarivoNavEnv::GotoWaypoint(IWptWaypoint *waypoint) {
    if (!waypoint || !EnsureBoatPosition()) return;
    if (IWptRoute *followed = FollowedRoute()) {
        if (followed->IsReadOnly() && followed->GetPointCount() > 0 &&
            followed->GetPoint(0)->GetWaypoint() == waypoint)
            return;
        DeactivateRoute();
    }
    Boat->GotoWaypoint(waypoint, Planner, NetworkPathWidth);
    INavRouteNavigation *rn = Boat->GetRouteNavigation();
    if (!rn) return;  // the own ship made no route: nothing started, nothing to announce
    // Kept: the logbook's error box runs the loop, and the ship may arrive meanwhile.
    TKeptObject<IWptRoute> route = rn->GetRoute();
    // The own ship makes its go-to bare: named as a navigate-to to the same waypoint is, so
    // that every list tells it apart, and shown among the visible routes, the only ones the
    // chart draws. A name it cannot take leaves it followed all the same.
    int32_t err = 0;
    const QString name = LanguageText(NavEnvText::Destination) + QLatin1Char(' ') + WptObjectGetName(waypoint);
    WptObjectSetName(route, name.trimmed(), err);
    int32_t index = -1;
    if (!RouteList->Find(route, index)) RouteList->Add(route);
    SaveVisibleRoutes();
    // A go-to route is not resumed at the next start.
    RegWriteActiveRouteGUID(TGUID{});
    RegWriteRouteStartTime(rn->GetRouteStartTime());
    RegWriteDOGRoute(0.0);
    AddLogbookEntry(LanguageText(NavEnvText::RouteStarted).arg(WptObjectGetName(route)));
    if (!route) return;
    Post(NavNotify::RouteFollowStarted, route.get());
    // Planned as every followed route is: without a plan its target has no arrival, and the
    // panels that measure the way by the plan have nothing to show.
    RequestRouteUpdate(route);
}

void TMarivoNavEnv::RecalculateRoute(IWptRoute *route, bool flag) {
    if (!route || !WaypointManager->HoldsRoute(route) || route->IsCalculating()) return;
    const bool followedBranch = route == FollowedRoute() || route->IsDefaultRoute();
    if (followedBranch && route->IsDefaultRoute() && LaterDefaultReplan()) return;
    route->SetUpdating(1);
    struct TEnd {
        TMarivoNavEnv *Env;
        IWptRoute *Route;
        ~TEnd() {
            if (Route == Env->PendingNavigateToRoute) Env->PendingNavigateToRoute = nullptr;
            Route->SetUpdating(0);
        }
    } end{this, route};
    Post(NavNotify::RouteCalcBegin, route);
    if (followedBranch) {
        if (INavRouteNavigation *rn = Boat->GetRouteNavigation()) rn->Recalculate(0);
    } else {
        const bool plain = route != EditedRoute && route != SelectedRoute;
        Planner->Reset(0);
        Planner->Calculate(ActiveBoatDef, route, 0, !flag && plain, plain,
                           route == EditedRoute || route == PendingNavigateToRoute);
    }
    Post(NavNotify::RouteCalcEnd, route);
}

bool TMarivoNavEnv::LaterDefaultReplan() {
    // The own ship makes its default route anew on a re-plan and frees the old points. The
    // re-plan is asked for while a notification that carries one of them is delivered (a
    // point changed), and inside the event loop of a dialog, menu or list that shows them: it
    // runs once that delivery has ended, and passes the release gate then. Asked for again
    // meanwhile, it runs once.
    if (FDefaultReplanRunning || !FLetGoContext) return false;
    if (FDefaultReplanLater) return true;
    FDefaultReplanLater = true;
    QTimer::singleShot(0, FLetGoContext.get(), [this] {
        releasegate::Pass(FLetGoContext.get(), [this] {
            FDefaultReplanLater = false;
            IWptRoute *now = FollowedRoute();
            if (!now || !now->IsDefaultRoute()) return;
            FDefaultReplanRunning = true;
            struct TDone {
                bool &Flag;
                ~TDone() { Flag = false; }
            } done{FDefaultReplanRunning};
            RecalculateRoute(now, false);
        });
    });
    return true;
}

void TMarivoNavEnv::RequestRouteUpdate(IWptRoute *route) {
    if (route) Send(NavNotify::RecalculateRoute, intptr_t(route));
}

void TMarivoNavEnv::RefreshRoutes(bool active, bool edited, bool selected, bool recalculate) {
    IWptRoute *chosen[] = {edited ? EditedRoute.get() : nullptr, selected ? SelectedRoute.get() : nullptr,
                           active ? FollowedRoute() : nullptr};
    for (IWptRoute *route : chosen) {
        if (!route) continue;
        if (recalculate)
            RecalculateRoute(route, false);
        else
            RequestRouteUpdate(route);
    }
}

bool TMarivoNavEnv::CanEdit(IWptRoute *route) {
    // A route the ship let go of is gone: it is not edited again, nor replaced by a new one.
    return !route || !LetGoByTheShip(route);
}

void TMarivoNavEnv::BeginRouteEdit(IWptRoute *route, const TGeoPoint *firstPosition,
                                   IWWSection *section, double offset, bool useRemembered) {
    if (!CanEdit(route)) return;
    if (EditedRoute) {
        if (EditedRoute == route) return;
        EndRouteEdit(true);
    }
    bool created = false;
    if (!route && useRemembered) {
        if (SelectedRoute && !SelectedRoute->IsDefaultRoute()) {
            route = SelectedRoute;
        } else {
            TGUID guid;
            RegReadGUIDDef(GetAppReg(), AppRegRoot::Product, QStringLiteral("Routes"),
                           RegName(u"Edit"), TGUID{}, guid);
            int32_t index = -1;
            if (!(guid == TGUID{}) && WaypointManager->FindRoute(guid, index))
                route = WaypointManager->GetRoute(index);
        }
    }
    if (!route) {
        route = UserDatabase->NewRoute(GPSNow());
        created = true;
    }
    int32_t err = 0;
    RegWriteGUID(GetAppReg(), AppRegRoot::Product, QStringLiteral("Routes"), RegName(u"Edit"),
                 *route->GetGUID(), err);
    RaiseIfError(err);
    EditedRoute = route;
    int32_t index = -1;
    if (!RouteList->Find(route, index)) RouteList->Add(route);
    SaveVisibleRoutes();
    Post(NavNotify::RouteEditOn, route, created ? 1 : 0);
    RequestRouteUpdate(route);
    if (!firstPosition) return;
    if (section)
        route->AddNetworkPoint(section, offset, 0, err);
    else
        route->AddPointAtPosition(TRoutePosition{firstPosition->Lat, firstPosition->Lon, 0.0}, err);
    RaiseIfError(err);
    Post(NavNotify::RoutePointRefresh, route->GetPoint(0));
}

void TMarivoNavEnv::EndRouteEdit(bool deleteIfEmpty) {
    IWptRoute *route = EditedRoute;
    if (!route) return;
    EditedRoute = nullptr;
    UpdateRouteChartNotice();
    Post(NavNotify::RouteEditOff, route);
    if (deleteIfEmpty && route->GetPointCount() == 0) {
        Post(NavNotify::RouteDeleting, route);
        RemoveRoute(route);
        // The route is gone: no address of it is handed on.
        Post(NavNotify::RouteDeleted);
    } else if (Boat->GetRouteNavigation()) {
        RequestRouteUpdate(route);
    } else {
        SelectRoute(route);
    }
}

void TMarivoNavEnv::DeleteRoute(IWptRoute *chosen, bool ask) {
    DeleteRouteAs(chosen, ask, true);
}

void TMarivoNavEnv::DeleteRouteAs(IWptRoute *chosen, bool ask, bool tellStop) {
    if (!chosen) return;
    // Kept across the question, whose event loop runs the navigation loop: the own ship's
    // go-to or default route may end with its following there.
    TKeptObject<IWptRoute> route = chosen;
    const QString name = RouteShownName(chosen);
    const bool followed = chosen == FollowedRoute();
    if (ask && !Ask(NavQuestion::DeleteRoute, intptr_t(chosen))) return;
    // The ship reached the end of its own route while the question was open: the route went
    // with that following, or waits to go, and is the ship's to free.
    if (followed && route.get() != FollowedRoute() && (!route || LetGoByTheShip(route))) {
        TellFollowingEnded(NavEnvText::FollowingEndedWhileAsked, name);
        return;
    }
    const bool stopping = followed && route.get() == FollowedRoute();
    LetGoOfRoute(route);
    // The own ship's go-to or default route went with its following (nothing is left to
    // remove), or waits for the release gate: it leaves the chart now, the ship frees it.
    if (route && LetGoByTheShip(route))
        ForgetRouteGone(route);
    else if (route)
        RemoveRoute(route);
    // The route is gone: no address of it is handed on.
    Post(NavNotify::RouteDeleted);
    if (stopping && tellStop) TellFollowingEnded(NavEnvText::FollowingEndedRouteDeleted, name);
    CheckWaypointDatabase();
}

void TMarivoNavEnv::LetGoOfRoute(IWptRoute *going) {
    if (!going) return;
    Post(NavNotify::RouteDeleting, going);
    TKeptObject<IWptRoute> route = going;
    if (route && route.get() == EditedRoute.get()) EndRouteEdit(false);
    // The own ship reads its route on every tick: it must stop before the route is freed.
    if (route && route.get() == FollowedRoute()) DeactivateRoute();
    if (route && route.get() == SelectedRoute.get()) SelectRoute(nullptr);
    if (route && route.get() == PendingNavigateToRoute.get()) PendingNavigateToRoute = nullptr;
}

void TMarivoNavEnv::RemoveRoute(IWptRoute *route) {
    if (route == SelectedRoute) SelectRoute(nullptr);
    int32_t index = -1;
    const bool wasVisible = RouteList->Find(route, index);
    RouteList->Remove(route);
    SaveVisibleRoutes();
    int32_t err = 0;
    route->DeleteFromDatabase(err);
    if (err != KvErr::Ok && wasVisible) {
        // The route stays (read-only): it stays shown too.
        RouteList->Add(route);
        int32_t ignored = 0;
        RegWriteRoutesVisible(RouteList, ignored);
    }
    RaiseIfError(err);
}

bool TMarivoNavEnv::DeleteRoutePoint(IWptRoutePoint *chosen) {
    if (!chosen) return false;
    TPointsToDelete points = PointsToDelete(chosen->GetRoute(), {chosen});
    // Refused before anything changes: the following must not lose its target for nothing.
    if (points.Route->IsReadOnly()) RaiseIfError(KvErr::ReadOnly);
    if (!Ask(NavQuestion::DeletePoint, intptr_t(chosen))) return false;
    const TKeptObject<IWptRoute> &route = points.Route;
    const TKeptObject<IWptRoutePoint> &point = points.Points.front();
    INavRouteNavigation *rn = Boat->GetRouteNavigation();
    bool stopped = false;
    if (point && rn && rn->GetRoute() == route.get() && rn->GetTargetPoint() == point.get()) {
        if (point.get() == route->GetLastPoint()) {
            DeactivateRoute();
            stopped = true;
        } else {
            SetActiveRoutePoint(point->GetNext());
        }
    }
    DeletePointsOfRoute(points, stopped);
    rn = Boat->GetRouteNavigation();
    if (route && rn && rn->GetRoute() == route.get()) RegWriteActiveRoutePoint(rn->GetTargetPoint());
    return true;
}

TMarivoNavEnv::TPointsToDelete TMarivoNavEnv::PointsToDelete(IWptRoute *route,
                                                             const std::vector<IWptRoutePoint *> &points) {
    TPointsToDelete chosen;
    chosen.Route = route;
    chosen.Name = RouteShownName(route);
    chosen.Followed = route == FollowedRoute();
    chosen.Points.reserve(points.size());
    for (IWptRoutePoint *point : points) chosen.Points.emplace_back(point);
    return chosen;
}

void TMarivoNavEnv::DeletePointsOfRoute(const TPointsToDelete &chosen, bool stopped) {
    // A route the own ship made for its following went with it, or waits to go (stopped by
    // the caller, or ended by the ship's arrival while the question was open): its points
    // are the ship's to free.
    if (!chosen.Route || LetGoByTheShip(chosen.Route)) {
        if (chosen.Followed)
            TellFollowingEnded(stopped ? NavEnvText::FollowingEndedPointsDeleted : NavEnvText::FollowingEndedWhileAsked,
                               chosen.Name);
        return;
    }
    for (const TKeptObject<IWptRoutePoint> &point : chosen.Points) {
        if (!point) continue;  // gone meanwhile: nothing is deleted twice
        int32_t err = 0;
        chosen.Route->DeletePoint(point, err);
        RaiseIfError(err);
    }
    // The points are gone: only their route is named.
    Post(NavNotify::RoutePointsDeleted, 0, chosen.Route.get());
    if (stopped) TellFollowingEnded(NavEnvText::FollowingEndedPointsDeleted, chosen.Name);
}

bool TMarivoNavEnv::DeleteRoutePoints(const std::vector<IWptRoutePoint *> &points) {
    if (points.empty()) return true;
    // Grouped by route before anything goes: a deleted point cannot be asked for its route.
    std::vector<std::pair<IWptRoute *, std::vector<IWptRoutePoint *>>> byRoute;
    for (IWptRoutePoint *point : points) {
        IWptRoute *route = point->GetRoute();
        auto it = std::find_if(byRoute.begin(), byRoute.end(),
                               [route](const auto &entry) { return entry.first == route; });
        if (it == byRoute.end()) {
            if (route->IsReadOnly()) RaiseIfError(KvErr::ReadOnly);
            it = byRoute.insert(byRoute.end(), {route, {}});
        }
        it->second.push_back(point);
    }
    // Kept across the question, whose event loop runs the navigation loop.
    std::vector<TPointsToDelete> chosen;
    for (const auto &[route, ofRoute] : byRoute) chosen.push_back(PointsToDelete(route, ofRoute));
    byRoute.clear();
    if (!Ask(NavQuestion::DeletePoints, intptr_t(points.size()))) return false;
    // Each route is stopped and announced for itself, also in a list that spans several.
    for (const TPointsToDelete &ofRoute : chosen) {
        const bool stopping = ofRoute.Route && ofRoute.Route.get() == FollowedRoute();
        if (stopping) DeactivateRoute();
        DeletePointsOfRoute(ofRoute, stopping);
    }
    return true;
}

void TMarivoNavEnv::RenameRoute(IWptRoute *route, const QString &name) {
    const QString cut = LeftCharacters(name, 255);
    if (cut == WptObjectGetName(route)) return;
    int32_t err = 0;
    WptObjectSetName(route, cut, err);
    RaiseIfError(err);
    Post(NavNotify::RouteChanged, route);
}

void TMarivoNavEnv::SetSelectedRoute(IWptRoute *route) {
    if (LetGoByTheShip(route)) route = nullptr;
    if (route == SelectedRoute) return;
    IWptRoute *old = SelectedRoute;
    SelectedRoute = route;
    UpdateRouteChartNotice();
    RequestRouteUpdate(route);
    RequestRouteUpdate(old);
}

void TMarivoNavEnv::SelectRoute(IWptRoute *route) {
    // A route the ship let go of is gone: a window that still held it selects nothing.
    if (LetGoByTheShip(route)) route = nullptr;
    SelectedRoute = route;
    UpdateRouteChartNotice();
    if (OnSelectRoute) OnSelectRoute(route);
}

void TMarivoNavEnv::SetVisibleRoutes(IWptRouteList *routes) {
    RouteList->Clear();
    int32_t err = 0;
    RouteList->AddAll(routes, err);
    RaiseIfError(err);
    SaveVisibleRoutes();
}

void TMarivoNavEnv::SaveVisibleRoutes() {
    int32_t err = 0;
    RegWriteRoutesVisible(RouteList, err);
    RaiseIfError(err);
    UpdateRouteChartNotice();
    Post(NavNotify::VisibleRoutesChanged);
}

void TMarivoNavEnv::UpdateRouteChartNotice() {
    if (!WaypointManager) return;
    IWptRoute *followed = FollowedRoute();
    int missing = 0;
    for (int32_t i = 0; i < WaypointManager->GetRouteCount(); ++i) {
        IWptRoute *route = WaypointManager->GetRoute(i);
        const int32_t kind = route->GetKind();
        int32_t index = -1;
        if (kind < 3 || kind > 5 || !RouteList->Find(route, index)) continue;
        if (route != EditedRoute && route != SelectedRoute && route != followed) continue;
        IRouteChartCoverage *coverage = route->GetChartCoverage();
        if (!coverage || !coverage->NeedsCharts()) continue;
        if (ChartManager && coverage->CoveredBy(ChartManager))
            RequestRouteUpdate(route);
        else
            ++missing;
    }
    if (missing == 0)
        WithdrawUserNotification(NavUserNotify::ChartsMissing);
    else if (!S57ChartLoader || !S57ChartLoader->IsBusy())
        PostUserNotification(NavUserNotify::ChartsMissing, QString(), 4, false, 0);
}

void TMarivoNavEnv::DeletePolygon(IWptPolygon *polygon, bool ask) {
    if (!polygon) return;
    if (ask && !Ask(NavQuestion::DeletePolygon, intptr_t(polygon))) return;
    Post(NavNotify::PolygonDeleted, polygon);
    if (polygon == EditedPolygon) EndPolygonEdit(false);
    RemovePolygon(polygon);
    Post(NavNotify::PolygonListChanged);  // the polygon is gone: no address to hand on
    CheckWaypointDatabase();
}

void TMarivoNavEnv::RemovePolygon(IWptPolygon *polygon) {
    PolygonList->Remove(polygon);
    SaveVisiblePolygons();
    int32_t err = 0;
    polygon->DeleteFromDatabase(err);
    RaiseIfError(err);
}

void TMarivoNavEnv::EndPolygonEdit(bool deleteIfEmpty) {
    IWptPolygon *polygon = EditedPolygon;
    if (!polygon) return;
    EditedPolygon = nullptr;
    Post(NavNotify::HighlightOff, polygon);
    if (!deleteIfEmpty || polygon->IsComplete()) return;
    Post(NavNotify::PolygonDeleted, polygon);
    RemovePolygon(polygon);
    Post(NavNotify::PolygonListChanged);  // the polygon is gone: no address to hand on
}

void TMarivoNavEnv::AddPolygonPoint(const TGeoPoint &position) {
    if (!EditedPolygon) return;
    int32_t err = 0;
    EditedPolygon->AddPoint(position, err);
    RaiseIfError(err);
    // The position is the caller's and gone before a posted notification arrives.
    Post(NavNotify::PolygonPointsChanged, 0, EditedPolygon);
}

void TMarivoNavEnv::SaveVisiblePolygons() {
    int32_t err = 0;
    RegWritePolygonsVisible(PolygonList, err);
    RaiseIfError(err);
    Post(NavNotify::VisiblePolygonsChanged);
}

void TMarivoNavEnv::RestoreFollowedRoute() {
    TGUID guid;
    RegReadActiveRouteGUID(guid);
    int32_t index = -1;
    if (!(guid == TGUID{}) && WaypointManager->FindRoute(guid, index)) {
        IWptRoute *route = WaypointManager->GetRoute(index);
        TGeoPoint position;
        if (!Boat->GetPosition(position)) return;
        const int32_t point = RegReadActiveRoutePoint();
        if (point < 0 || point >= route->GetPointCount()) return;
        const TDateTime startTime = RegReadRouteStartTime();
        const double dogRoute = RegReadDOGRoute();
        SelectRoute(route);
        ActivateRoute(route->GetPoint(point), true, dogRoute, startTime);
        return;
    }
    if (WaypointManager->GetRouteCount() != 1) return;
    IWptRoute *only = WaypointManager->GetRoute(0);
    if (RouteList->Find(only, index)) SelectRoute(only);
}

void TMarivoNavEnv::KeepFollowedAcrossReload() {
    FFollowedAcrossReload.reset();
    INavRouteNavigation *rn = Boat ? Boat->GetRouteNavigation() : nullptr;
    IWptRoute *route = rn ? rn->GetRoute() : nullptr;
    // The default route starts again by itself while the ship sails.
    if (!route || route->IsDefaultRoute()) return;
    TFollowedAcrossReload kept;
    kept.Name = WptObjectGetName(route);
    // A navigate-to route is no route of the database: the reload finds it no more, and a
    // start does not resume it either.
    kept.Resumable = WaypointManager->HoldsRoute(route) && route->GetGUID();
    if (kept.Resumable) kept.Guid = *route->GetGUID();
    IWptRoutePoint *target = rn->GetTargetPoint();
    kept.Point = target ? target->GetIndex() : -1;
    kept.DOGRoute = rn->GetRouteDistanceOverGround();
    kept.StartTime = rn->GetRouteStartTime();
    FFollowedAcrossReload = std::move(kept);
}

void TMarivoNavEnv::ResumeFollowedAfterReload() {
    if (!FFollowedAcrossReload) return;
    const TFollowedAcrossReload kept = std::move(*FFollowedAcrossReload);
    FFollowedAcrossReload.reset();
    int32_t index = -1;
    TKeptObject<IWptRoute> route = kept.Resumable && WaypointManager->FindRoute(kept.Guid, index)
                                       ? WaypointManager->GetRoute(index)
                                       : nullptr;
    // The ship's own go-to ended with the reload; that a window kept it whole meanwhile (its
    // free waits for the window) makes it no route to follow on.
    if (route && Boat && NavBoatHasLetGo(Boat, route.get())) route = nullptr;
    if (route && kept.Point >= 0 && kept.Point < route->GetPointCount()) {
        ActivateRoute(route->GetPoint(kept.Point), true, kept.DOGRoute, kept.StartTime);
        if (route && FollowedRoute() == route.get()) return;
    }
    // A skipper under way must not lose the route without a word.
    MsgBox(LanguageText(NavEnvText::FollowingEndedByReload).arg(kept.Name), mtWarning, MsgButtons({mbOK}));
}

void TMarivoNavEnv::OnRouteEnded(void *data, intptr_t) {
    try {
        auto *env = static_cast<TMarivoNavEnv *>(data);
        if (env->Boat->GetRouteNavigation()) {
            env->DeactivateRoute();
            return;
        }
        // The own ship stopped following because its route was freed (overwritten, its
        // database closed): the stop names no route, and no start resumes it.
        ++env->FFollowingEnds;
        RegWriteActiveRouteGUID(TGUID{});
        env->Post(NavNotify::RouteFollowStopped, 0);
    } catch (...) {
        ReportCurrentException();
    }
}

void TMarivoNavEnv::OnOwnRouteLetGo(void *data, intptr_t) {
    auto *env = static_cast<TMarivoNavEnv *>(data);
    if (env->FLetGoPassing || !env->FLetGoContext) return;
    env->FLetGoPassing = true;
    releasegate::Pass(env->FLetGoContext.get(), [env] {
        env->FLetGoPassing = false;
        if (env->Boat) NavBoatReleaseLetGo(env->Boat);
    });
}

bool TMarivoNavEnv::HandleRouteNotification(TNavNotification &n) {
    switch (n.Code) {
    case NavNotify::RouteSettingsChanged: RequestRouteUpdate(AsRoute(n.P1)); return true;
    case NavNotify::RoutePointRefresh:
    case NavNotify::RouteObjectChanged:
        if (IWptRoutePoint *point = AsRoutePoint(n.P1)) RequestRouteUpdate(point->GetRoute());
        return true;
    case NavNotify::RoutePointRemove:
        if (IWptRoutePoint *point = AsRoutePoint(n.P1)) n.Result = DeleteRoutePoint(point) ? 1 : 0;
        n.Handled = true;
        return true;
    case NavNotify::ShipSettingsChanged:
    case NavNotify::PlannerValuesChanged:
        RequestRouteUpdate(EditedRoute);
        RequestRouteUpdate(FollowedRoute());
        return true;
    case NavNotify::RoutePointsDeleted: RequestRouteUpdate(AsRoute(n.P2)); return true;
    case NavNotify::RecalculateRoute:
        if (Loop && Loop->IsOn()) RecalculateRoute(AsRoute(n.P1), false);
        n.Handled = true;
        return true;
    default: return false;
    }
}
