// The navigation viewer (NavViewerCreate): the chart viewer plus the program's objects on
// top (waterway network, alarm zones, tracks, routes, waypoints, distance measurement, own
// ship, scale bar, compass needle, user notifications), their hit tests and mouse editing
// with the viewer and object events, and tracking of the own ship. The layers themselves
// are drawn by RenderOverlay*.cpp; the display options the settings dialogs set are kept by
// TNavViewerOptions.
#include "viewer/ViewerNavOptions.h"
#include "viewer/ViewerProbe.h"

#include "environment/Dispatcher.h"
#include "environment/NotificationCenter.h"
#include "geodesy/GeodesyEngine.h"
#include "graphics/Bmp32Impl.h"
#include "kernel/ObjectEndWatch.h"
#include "network/WWNetwork.h"
#include "tracks/TrackFile.h"
#include "units/UnitsInternal.h"
#include "viewer/RenderOverlay.h"
#include "viewer/RenderPaper.h"
#include "viewer/ViewerReplay.h"
#include "waypoints/WptModel.h"

#include "KvLibNav6/KvLib.h"
#include "KvLibNav6/KvNavBoat.h"
#include "KvLibNav6/KvNavEnv.h"
#include "KvLibNav6/KvTracks.h"
#include "KvLibNav6/KvUnits.h"
#include "KvLibNav6/KvWaypoints.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <optional>
#include <utility>

using namespace kv::render;
using kv::EndIdentity;
using kv::TEndWatch;

namespace {

// A point of the distance measurement; the viewer owns it.
class TDistancePoint final : public NavObject {
public:
    // The point keeps its geographic position, not a pixel, so DrawDistance and
    // GetDistancePointAtMouse convert it afresh through the present view and it stays on its spot
    // when the chart pans, zooms or turns.
    explicit TDistancePoint(const TGeoPoint &p) : Pos(p) {}
    TGeoPoint Pos;
};

// The track the own ship records, asked afresh each time: the ship attaches a new track
// whenever the recording starts over.
class TActiveTrackSource final : public INavActiveTrackSource {
public:
    // Goes through GetTrack, so the answer is true only while a boat is attached and that boat
    // reports a track at the moment of asking.
    bool HasTrack() override { return GetTrack() != nullptr; }
    // Boat is filled in by SetNavObjects; until then, and while the boat has no recording, the
    // answer is nullptr.
    INavTrack *GetTrack() override { return Boat ? Boat->GetTrack() : nullptr; }
    INavBoat *Boat = nullptr;
};

// QColor::fromRgba reads the value as 0xAARRGGBB, so the alpha sits in the top byte; a value with
// a zero top byte comes out fully transparent.
QColor Argb(uint32_t v) { return QColor::fromRgba(v); }

// Distance from p to the segment a–b: p is projected onto the line, and the projection parameter t
// is clamped to 0..1 so that points beyond either end measure to that end. For a=(0,0), b=(10,0),
// p=(15,3): t=150/100=1.5, clamped to 1, giving the distance to (10,0), about 5.83. A zero-length
// segment measures to a.
double SegmentDistance(const QPointF &p, const QPointF &a, const QPointF &b) {
    const QPointF d = b - a;
    const double len2 = QPointF::dotProduct(d, d);
    const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(p - a, d) / len2, 0.0, 1.0) : 0.0;
    return QLineF(a + t * d, p).length();
}

// Pixel radius, compared with <=, within which a point counts as hit: waypoints, route points and
// distance points all use it.
constexpr double HitRadius = 8.0;
// How far beside a waterway, in pixels, a click still means that waterway.
constexpr double RouteSnapPixels = 12.0;

// One press, drag and release on an object the edit mode lets the mouse move; at most one
// of the three is set.
struct TDragGesture {
    // A corner of the edited alarm zone; HookMouseMove writes its position directly.
    kv::wpt::TPolygonPoint *ZoneCorner = nullptr;
    // A point of the edited route; it is moved through SetPosition, which may refuse.
    IWptRoutePoint *RoutePoint = nullptr;
    // A waypoint; it is moved latitude first, then longitude.
    IWptWaypoint *Waypoint = nullptr;
    // Set by the first HookMouseMove of the gesture. EndDrag reads it to decide whether a change
    // notification is posted.
    bool Moved = false;
    // A gesture is in progress while any target is set; HookMouseMove and HookMouseUp test this
    // before anything else.
    bool Active() const { return ZoneCorner || RoutePoint || Waypoint; }
};

// The concrete viewer. It keeps non-owning pointers to the environment's objects and lists, and
// owns only the distance points. The inherited FCore supplies the view state, the mouse pixel and
// the redraw request (Invalidate) that every setter below ends with. Pointers to objects that end
// are dropped by OnObjectEnded.
class TNavViewer final : public TNavViewerOptions {
public:
    using TNavViewerOptions::TNavViewerOptions;
    ~TNavViewer() override = default;

    // ---- objects and events ----
    void SetNavObjects(INavEnv *env, IWptManager *wptManager, INavStructOperationManager *, NavObject *,
                       NavObject *, NavObject *, NavObject *, NavObject *, NavObject *, void *, NavObject *,
                       INavPredictedTime *predictedTime, INavBoat *boat, IWptDatabase *userDatabase) override {
        // The unnamed parameters are accepted and ignored; only the environment, predicted time,
        // waypoint manager, boat and user database are kept.
        FEnv = env;
        FPredictedTime = predictedTime;
        FWptManager = wptManager;
        FBoat = boat;
        // The active-track source follows the same boat, so the track it answers always belongs to
        // the ship this viewer shows.
        FActiveSource.Boat = boat;
        FUserDatabase = userDatabase;
    }
    IWptDatabase *GetUserDatabase() override { return FUserDatabase; }
    void SetViewerEventHandler(ViewerEventProc cb, void *data) override {
        FViewerEventCb = cb;
        FViewerEventData = data;
    }
    void SetObjectEventHandler(ViewerEventProc cb, void *data) override {
        FObjectEventCb = cb;
        FObjectEventData = data;
    }
    // The polygon list is only stored; Zones and CheckEditZone read it on each call.
    void SetPolygonList(IWptPolygonList *list) override { FPolygons = list; }
    // The route, track and waypoint setters request a redraw, because DrawOverlays reads these
    // lists directly on each paint.
    void SetRouteList(IWptRouteList *list) override {
        FRoutes = list;
        FCore.Invalidate();
    }
    void SetTrackList(INavTrackList *list) override {
        FTracks = list;
        FCore.Invalidate();
    }
    void SetWaypointList(IWptWaypointList *list) override {
        FWaypoints = list;
        FCore.Invalidate();
    }
    void SetWaterwayNetwork(IWWNetwork *network) override {
        // Sections and structures of the old network die with it.
        FNetwork = network;
        FSelectedStructs.clear();
        FCore.Invalidate();
    }
    void SetNotificationCenter(INavNotificationCenter *centre) override {
        // The stored boxes belong to the old centre's notifications. They are emptied here and
        // rebuilt by the next DrawOverlays, so a click in between hits nothing.
        FNotifications = centre;
        FNotificationBoxes.clear();
        FCore.Invalidate();
    }
    void SetOptionalObject(NavObject *obj) override { FOptional = obj; }
    // The two corners are turned into Mercator coordinates and normalised, so the order in which
    // the corners are given does not matter.
    void AddChartArea(int32_t bits, double lat1, double lon1, double lat2, double lon2) override {
        const QRectF rect = QRectF(GeoToMercator({lat1, lon1}), GeoToMercator({lat2, lon2})).normalized();
        // The areas are handed over again on every full interface set-up: one copy each.
        for (const auto &area : FChartAreas)
            if (area.first == bits && area.second == rect) return;
        // A new pair of bits and rectangle is kept only when no stored pair has both the same bits
        // and exactly the same rectangle.
        FChartAreas.push_back({bits, rect});
    }
    void SetChartAreaMask(int32_t mask) override { FChartAreaMask = mask; }
    // The same value again (every full interface set-up hands them over) leaves the
    // drawn picture as it is.
    void SetUnitDepth(int32_t unit) override {
        if (FCore.FDepthUnit == unit) return;
        FCore.FDepthUnit = unit;
        FCore.RefreshCharts();
    }
    void SetClearColor(uint32_t argb) override {
        // The stored colour always has its alpha forced opaque. The comparison uses the forced
        // value, so the same colour sent with another alpha does not refresh the charts.
        if (FCore.FClearColour == (argb | 0xFF000000u)) return;
        FCore.FClearColour = argb | 0xFF000000u;
        FCore.RefreshCharts();
    }
    // The one-second tick: follow the own ship and pick up changed notifications.
    void UpdateSecond() override {
        // The view follows the target before the redraw decision, so a move made here is part of
        // the same tick.
        if (FTrackingEnabled) UpdateTrackingPosition();
        const uint64_t revision = kv::NotificationCenterRevision(FNotifications);
        // While the ship has a position, every tick redraws, since its symbol, course line and
        // info text may have changed.
        const bool shipMoved = FBoat && FBoat->HasPosition();
        if (revision != FNotificationRevision || shipMoved) {
            // DrawOverlays also records the revision it drew, so a change already painted does not
            // cause a second redraw here.
            FNotificationRevision = revision;
            FCore.Invalidate();
        }
    }
    // The three layer refreshes do nothing; all overlays are repainted together through
    // Invalidate.
    void UpdateObjects() override { FCore.Invalidate(); }
    void RefreshObjectLayer1() override {}
    void RefreshObjectLayer2() override {}
    void RefreshObjectLayer3() override {}
    void SetHighlightObject(NavObject *obj) override {
        FHighlight = obj;
        FCore.Invalidate();
    }
    // Copies the viewer state for NavViewerHanded. InfoLines is written only while nav info is
    // shown and the ship has a position; otherwise it keeps whatever the caller put in out.
    void Handed(TNavViewerHanded &out) const {
        out.Home = FHome;
        out.NAPWaterLevel = FNAPWaterLevel;
        out.PlannerParam2 = FPlannerParam2;
        out.PlannerParam3 = FPlannerParam3;
        out.ClearColour = FCore.FClearColour;
        out.ColourGPSFix = FColorGPSFix;
        out.ColourGPSNoFix = FColorGPSNoFix;
        out.Highlight = FHighlight;
        const TOwnShip ship = OwnShipOf(FBoat);
        if (FShowNavInfo && ship.HasPosition) out.InfoLines = NavInfoLines(ship, SpeedText(ship.SpeedMS));
    }

    // ---- selection ----
    IWptRoute *GetRouteAtMouse() override { return FCore.FMouseInside ? RouteAt(FCore.MousePixel()) : nullptr; }
    // The at-mouse getters answer nullptr while the mouse is outside the view; otherwise they
    // hit-test the last mouse pixel, topmost object first.
    IWptRoutePoint *GetRoutePointAtMouse() override {
        return FCore.FMouseInside ? RoutePointAt(FCore.MousePixel()) : nullptr;
    }
    IWptWaypoint *GetWaypointAtMouse() override { return FCore.FMouseInside ? WaypointAt(FCore.MousePixel()) : nullptr; }
    IWptRoutePoint *GetSelectedRoutePoint() override { return FSelectedPoint; }
    void SetSelectedRoutePoint(IWptRoutePoint *point) override {
        FSelectedPoint = point;
        FCore.Invalidate();
    }
    void SetSelectedRoute(IWptRoute *route) override {
        FSelectedRoute = route;
        FCore.Invalidate();
    }
    IWptWaypoint *GetSelectedWaypoint() override { return FSelectedWaypoint; }
    void SetSelectedWaypoint(IWptWaypoint *w) override {
        FSelectedWaypoint = w;
        FCore.Invalidate();
    }
    // Forgets every reference the viewer keeps to the waypoint, whether as selection, drag target
    // or highlight, so it is no longer drawn as selected and a later mouse move cannot reach it.
    void RemoveWaypoint(IWptWaypoint *w) override {
        if (FSelectedWaypoint == w) FSelectedWaypoint = nullptr;
        if (FDrag.Waypoint == w) FDrag = {};
        if (FHighlight == w) FHighlight = nullptr;
        FCore.Invalidate();
    }
    void ClearSelectedObject() override {
        FSelectedWaypoint = nullptr;
        FSelectedPoint = nullptr;
        FSelectedRoute = nullptr;
        FCore.Invalidate();
    }
    // A pick exists once FCore has stored a picked S-57 object; ClearS57Pick removes it again.
    bool GetS57PickAvailable() override { return FCore.FPick != nullptr; }
    void ClearS57Pick() override {
        FCore.ClearS57Pick();
        FCore.Invalidate();
    }
    IWptRoute *GetEditRoute() override { return FEditRoute; }
    void SetEditRoute(IWptRoute *route) override {
        FEditRoute = route;
        FCore.Invalidate();
    }
    int32_t GetEditMode() override { return FEditMode; }
    void SetEditMode(int32_t mode) override {
        // An unknown mode is ignored: the present mode, zone and drag stay as they were.
        if (mode != NavViewerEditMode::None && mode != NavViewerEditMode::Waypoints && mode != NavViewerEditMode::Routes &&
            mode != NavViewerEditMode::Distance && mode != NavViewerEditMode::AlarmZones)
            return;
        // Only a change into zone editing picks up the zone under the mouse. Setting the zone mode
        // again while already in it keeps the edited zone and its selected corner.
        if (mode == NavViewerEditMode::AlarmZones && FEditMode != mode) {
            // "Edit alarm zone" acts on the zone under the mouse.
            FEditZone = FCore.FMouseInside ? AlarmZoneAt(FCore.MousePixel()) : nullptr;
            FSelectedZonePoint = nullptr;
        } else if (mode != NavViewerEditMode::AlarmZones) {
            FEditZone = nullptr;
            FSelectedZonePoint = nullptr;
            FDrag = {};
        }
        FEditMode = mode;
        FCore.Invalidate();
    }
    // Answers only whether the core is panning the view; the object drags of this class are not
    // reported here.
    int32_t GetMouseState() override { return FCore.FDragging ? NavViewerMouseState::DragView : 0; }
    // Hover kinds: 1 waypoint, 2 route point, 3 route, 4 distance point, 5 S-57 cell, 6 raster
    // chart, 7 alarm zone, 8 network section, 9 network structure, 10 notification, 11 own
    // ship, 12 notice or water report.
    bool GetHoverState01() override { return GetWaypointAtMouse() != nullptr; }
    bool GetHoverState02() override { return GetRoutePointAtMouse() != nullptr; }
    bool GetHoverState03() override { return GetRouteAtMouse() != nullptr; }
    bool GetHoverState04() override { return GetDistancePointAtMouse() != nullptr; }
    bool GetHoverState05() override { return GetS57ChartAtMouseCount() > 0; }
    bool GetHoverState06() override { return GetChartAtMouseCount() > 0; }
    bool GetHoverState07() override { return GetAlarmZoneAtMouse() != nullptr; }
    bool GetHoverState08() override { return GetNetworkSectionAtMouse() != nullptr; }
    // True when at least one waterway structure lies under the mouse, judged with the same style
    // used to draw the network.
    bool GetHoverState09() override {
        auto *net = NetworkImpl(FNetwork);
        return net && FCore.FMouseInside && !NetworkStructsAt(FCore.View(), *net, NetworkStyle(), FCore.MousePixel()).empty();
    }
    bool GetHoverState10() override {
        // The kind found by NotificationAt is not needed here; only whether a box is hit.
        int32_t kind = 0;
        return FCore.FMouseInside && NotificationAt(FNotificationBoxes, FCore.MousePixel(), kind);
    }
    bool GetHoverState11() override {
        return FCore.FMouseInside && OwnShipHit(FCore.View(), OwnShipOf(FBoat), ShipStyle(), FCore.MousePixel());
    }
    bool GetHoverState12() override { return FCore.FMouseInside && NoticeMarkAtPixel(FCore.MousePixel()).has_value(); }
    // With the mouse in route editing, a point of the edited route wins over its leg, so a point
    // lying on the leg answers Point. RoutePointAt searches every shown route; a point of another
    // route falls through to the leg test.
    int32_t GetRouteEditHit() override {
        if (FEditMode != NavViewerEditMode::Routes || !FEditRoute || !FCore.FMouseInside)
            return NavViewerRouteEditHit::None;
        IWptRoutePoint *p = RoutePointAt(FCore.MousePixel());
        if (p && p->GetRoute() == FEditRoute) return NavViewerRouteEditHit::Point;
        if (RouteAt(FCore.MousePixel()) == FEditRoute) return NavViewerRouteEditHit::Leg;
        // Where a click adds a point the program chooses the cursor (a section under the
        // mouse takes the point onto the network); elsewhere the press pans.
        return (FRouteEditFlags & NavViewerRouteEditFlag::Add) ? NavViewerRouteEditHit::None
                                                               : NavViewerRouteEditHit::View;
    }
    // Panning is refused only while tracking is on and there is a target to follow; tracking
    // without a fix or replay pose lets the user move the chart.
    bool GetCanMove() override { return !(FTrackingEnabled && GetTrackingActive()); }
    bool GetCanZoom() override { return !FTrackingZoom100; }

    // ---- distance measurement and alarm zones ----
    NavObject *GetDistancePointAtMouse() override {
        // Searches the points in click order, so where two overlap, the earlier one is answered.
        if (!FCore.FMouseInside) return nullptr;
        for (auto &p : FDistance)
            if (QLineF(FCore.View().PixelOf(p->Pos), FCore.MousePixel()).length() <= HitRadius) return p.get();
        return nullptr;
    }
    void DeleteDistancePoint(NavObject *point) override {
        // The points are owned through unique_ptr, so erasing one frees it; the pointer passed in
        // must not be used afterwards. A pointer that is not one of them changes nothing.
        std::erase_if(FDistance, [point](const auto &p) { return p.get() == point; });
        FCore.Invalidate();
    }
    // Frees every point of the measurement.
    void ClearDistanceCalculation() override {
        FDistance.clear();
        FCore.Invalidate();
    }
    IWptPolygon *GetAlarmZoneAtMouse() override { return FCore.FMouseInside ? AlarmZoneAt(FCore.MousePixel()) : nullptr; }
    // CheckEditZone runs first so that a zone deleted elsewhere is never handed out.
    IWptPolygon *GetEditAlarmZone() override {
        CheckEditZone();
        return FEditZone;
    }
    NavObject *GetSelectedAlarmZonePoint() override {
        CheckEditZone();
        return FSelectedZonePoint;
    }

    // ---- tracks ----
    void ShowTrack(INavTrack *track) override {
        // A null track adds nothing, and a track already listed is not added twice, yet both still
        // request a redraw.
        if (track && std::find(FShownTracks.begin(), FShownTracks.end(), track) == FShownTracks.end())
            FShownTracks.push_back(track);
        FCore.Invalidate();
    }
    void SetReplayTrack(INavTrack *track) override {
        FReplayTrack = track;
        // Replay mode is on exactly while a track is set; passing nullptr ends the replay. The
        // event is raised in both cases.
        FTrackReplayMode = track != nullptr;
        RaiseViewer(ViewerEventKind::ReplayTimeChanged, nullptr);
        // With tracking on, the view jumps at once to the replayed pose at the present replay
        // time.
        if (FTrackingEnabled && track) UpdateTrackingPosition();
        FCore.Invalidate();
    }
    INavTrack *GetReplayTrack() override { return FReplayTrack; }
    void SetReplayTime(TDateTime time) override {
        // The base class stores the time first, so UpdateTrackingPosition already reads the new
        // time through FReplayTime.
        TNavViewerOptions::SetReplayTime(time);
        if (FTrackingEnabled && Replaying()) UpdateTrackingPosition();
    }
    void GetTrackList(INavTrackList *out) override {
        if (!out) return;
        // Hands over the listed tracks and those shown through ShowTrack. The track being recorded
        // is handed over only if it is one of these.
        for (INavTrack *t : VisibleTracks()) out->Add(t);
    }
    INavActiveTrackSource *GetActiveTrackSource() override { return &FActiveSource; }
    // Both line widths are kept within 1..20 pixels; legs are drawn with a border two pixels
    // wider.
    void SetTrackLineWidth(int32_t width) override {
        FTrackLineWidth = std::clamp(width, 1, 20);
        FCore.Invalidate();
    }
    void SetLegWidth(int32_t width) override {
        FLegWidth = std::clamp(width, 1, 20);
        FCore.Invalidate();
    }
    void SetCursorScale(float scale) override {
        // A NaN or infinite scale is ignored; any other value is kept within 0.8..2.0.
        if (std::isfinite(scale)) FCursorScale = std::clamp(scale, 0.8f, 2.0f);
    }
    // Zero circles is allowed; at most 20 are kept.
    void SetDistanceCirclesCount(int32_t count) override { FDistanceCirclesCount = std::clamp(count, 0, 20); }

    // ---- network ----
    IWWSection *GetNetworkSectionAtMouse() override { return SectionAtMouse().Section; }
    double GetNetworkDistanceAtMouse() override { return SectionAtMouse().Position; }
    // An index outside 0..count-1, negative ones included, answers nullptr.
    IWWStruct *GetSelectedStructure(int32_t index) override {
        return index >= 0 && size_t(index) < FSelectedStructs.size() ? FSelectedStructs[size_t(index)] : nullptr;
    }
    int32_t GetSelectedStructureCount() override { return int32_t(FSelectedStructs.size()); }

    // ---- tracking ----
    bool GetTrackingActive() override {
        // Active means enabled and able to find a target now: a replay pose while replaying,
        // otherwise an own-ship fix.
        TGeoPoint p;
        return FTrackingEnabled && GetTrackingTargetPosition(p);
    }
    bool GetTrackingEnabled() override { return FTrackingEnabled; }
    void SetTrackingEnabled(bool on) override {
        FTrackingEnabled = on;
        // Switching tracking off leaves the view where it was; switching it on moves the view at
        // once.
        if (on) UpdateTrackingPosition();
    }
    int32_t GetTrackingMode() override { return FTrackingMode; }
    void SetTrackingMode(int32_t mode) override {
        // A mode outside ChartUp..WindDown is not stored, but the rotation reset and the tracking
        // update below still run.
        if (mode >= NavViewerTrackingMode::ChartUp && mode <= NavViewerTrackingMode::WindDown) FTrackingMode = mode;
        // North-up sets the rotation to zero even when tracking is off.
        if (mode == NavViewerTrackingMode::NorthUp) FCore.SetViewRotation(0.0);
        if (FTrackingEnabled) UpdateTrackingPosition();
    }
    // Target 0 is the own ship's position; target 1 the position it reaches at the explored
    // time on its present course and speed (now when no time is explored).
    bool GetTrackingTargetPosition(TGeoPoint &pos) override {
        // Both coordinates start as the no-position value, so a false answer leaves pos
        // recognisably empty.
        pos = {GeoPointNoPosition, GeoPointNoPosition};
        // A replay is followed instead of the own ship.
        if (Replaying()) {
            TOwnShip replayed;
            // Replay ignores the predicted-position target; a time outside what ReplayPoseAt can
            // place answers false.
            if (!ReplayPoseAt(*FReplayTrack, FReplayTime, replayed)) return false;
            pos = replayed.Position;
            return true;
        }
        const TOwnShip ship = OwnShipOf(FBoat);
        if (!ship.HasPosition) return false;
        pos = ship.Position;
        // The time offset is multiplied by a speed in metres per second, so it is taken as seconds
        // ahead. At 5 m/s and 60 s ahead, the target lies 300 m along the present course.
        if (FTrackingTarget == NavViewerTrackingTarget::PredictedPosition && FPredictedTime) {
            const double ahead = FPredictedTime->GetTimeOffset();
            // A zero, negative or non-finite offset, or a ship with no speed, leaves the target at
            // the present position.
            if (ahead > 0 && std::isfinite(ahead) && ship.SpeedMS > 0)
                pos = kv::geodesy::GeodesicDirect(ship.Position, ship.CourseRad, ship.SpeedMS * ahead);
        }
        return true;
    }
    // Points at a member, so the answer stays valid as long as the viewer itself.
    const TFloat2 *GetTrackingCursorPos() override { return &FTrackingCursor; }
    void SetTrackingCursorPos(const TFloat2 *pos) override {
        // The cursor is a fraction of the view's width and height, each kept within 0..1; a null
        // pointer is ignored.
        if (pos) FTrackingCursor = {std::clamp(pos->X, 0.0f, 1.0f), std::clamp(pos->Y, 0.0f, 1.0f)};
    }
    void SetTrackingView(int32_t mode, double scale) override {
        SetTrackingMode(mode);
        // The ratio of the present to the wanted scale is passed as the zoom factor about the view
        // centre; for 1:50000 now and 1:25000 wanted, the factor is 2. It is skipped when either
        // scale is not positive.
        if (scale > 0 && FCore.GetScale() > 0) FCore.ZoomAt(FCore.GetScale() / scale, FCore.View().CenterPixel());
    }
    void UpdateTrackingPosition() override {
        TGeoPoint p;
        // Without a target, the view is left untouched.
        if (!GetTrackingTargetPosition(p)) return;
        const TViewState &v = FCore.View();
        TViewState next = v;
        double up = 0.0;  // the true direction that points straight up
        // The map is turned by minus the up direction, folded into −π..π. With a course of π/2
        // (east), the rotation becomes −π/2, so east points up.
        if (TrackingUp(up)) next.Rotation = std::remainder(-up, 2 * M_PI);
        else if (FTrackingMode == NavViewerTrackingMode::NorthUp) next.Rotation = 0.0;
        // Place puts the target's Mercator point at the cursor pixel; with a cursor of (0.5, 0.75)
        // on an 800×600 view, that is pixel (400, 450).
        next.Place(GeoToMercator(p), QPointF(v.Width * FTrackingCursor.X, v.Height * FTrackingCursor.Y));
        // An unchanged view is not set again, so a ship at rest does not cause a view change on
        // every tick.
        if (next.Center == v.Center && next.Rotation == v.Rotation) return;
        FCore.SetView(next);
    }
    void SetHomePosition(TGeoPoint pos) override {
        FHome = pos;
        // The event goes to the viewer callback only; the home marker is drawn at the new position
        // on the next paint.
        RaiseViewer(ViewerEventKind::HomePositionSet, nullptr);
        FCore.Invalidate();
    }
    void SetReportPosition(TGeoPoint pos) override {
        FReport = pos;
        FCore.Invalidate();
    }
    // The next plain left click becomes the report point, ahead of whatever the edit mode would do
    // with it; see HookMouseUp.
    void SetSelectingReportPoint(bool on) override { FSelectingReport = on; }
    void ZoomToRoute(IWptRoute *route) override {
        if (!route) return;
        QRectF box;
        for (int i = 0; i < route->GetPointCount(); ++i) {
            const TRoutePosition *p = route->GetPoint(i)->GetPosition();
            const QPointF m = GeoToMercator({p->Lat, p->Lon});
            // Each point adds a one-unit Mercator square, so the box is no longer null after the
            // first point, even for a route of a single point.
            box = box.isNull() ? QRectF(m, QSizeF(1, 1)) : box.united(QRectF(m, QSizeF(1, 1)));
        }
        // A margin of a tenth of the box is added on every side: a box 1000 units wide becomes
        // 1200 wide.
        FCore.ZoomToMercator(box.adjusted(-box.width() * 0.1, -box.height() * 0.1, box.width() * 0.1, box.height() * 0.1));
    }

    // ---- scale bar ----
    void GetScaleInfo(INavScaleInfo *t) override {
        // A null target is ignored; otherwise the stored settings are copied out unchanged.
        if (!t) return;
        t->SetDepth(FScale.Depth);
        t->SetWaves(FScale.Waves);
        t->SetScaleMode(FScale.Mode);
        t->SetPixelScale(FScale.PixelScale);
        t->SetCurrent10x(FScale.Current10x);
        t->SetTimeCount(FScale.TimeCount);
        t->SetTimeLength(FScale.TimeLength);
    }
    void SetScaleSettings(INavScaleInfo *i) override {
        if (!i) return;
        // The seven values are read in the order of the TScaleSettings fields, which the aggregate
        // initialisation depends on.
        FScale = {i->GetDepth(), i->GetWaves(), i->GetScaleMode(), i->GetPixelScale(), i->GetCurrent10x(),
                  i->GetTimeCount(), i->GetTimeLength()};
        FCore.Invalidate();
    }

    void PrintOverlays(DeviceContext printerDC, IGeodeticCalibration *pageCal, bool routes, bool tracks,
                       bool waypoints) override {
        // The device context is used as a QPainter.
        auto *painter = static_cast<QPainter *>(printerDC);
        TViewState page;
        // Without a painter, or without a calibration that yields a page view, nothing is printed
        // and no error is given.
        if (!painter || !ViewFromCalibrationOf(pageCal, pageCal ? pageCal->GetWidth() : 0,
                                                pageCal ? pageCal->GetHeight() : 0, page))
            return;
        // The layers are drawn as on screen, at the scale the chart beneath them was printed at.
        const TPaperDrawing paper(*painter, page, FCore.PaperDeviceScale(PaperMetresPerPixel(*painter)));
        const TViewState &v = paper.View();
        // Printing uses a placer of its own, so the labels on paper are laid out independently of
        // the screen.
        TLabelPlacer labels(FSmartLabels);
        // Only routes, tracks and waypoints can be printed, in the same order as on screen, so
        // tracks lie on top of routes.
        if (routes) DrawRoutes(*painter, v, labels);
        if (tracks) DrawTracks(*painter, v, labels);
        if (waypoints) DrawWaypoints(*painter, v, labels);
    }


protected:
    // ---- drawing ----
    void DrawOverlays(QPainter &p, const TViewState &v) override {
        // Saving and restoring the painter keeps the antialiasing, pens, brushes and fonts set
        // here away from whatever the core draws afterwards.
        p.save();
        p.setRenderHint(QPainter::Antialiasing, true);
        auto *net = NetworkImpl(FNetwork);
        // One placer for the names on the chart: smart labelling keeps each clear of the others.
        TLabelPlacer labels(FSmartLabels);
        // The own ship, drawn last, keeps its symbol clear of every name: the newest track
        // ends under it.
        const TOwnShip ship = OwnShipOf(FBoat);
        // The symbol's box is reserved before any label is placed; this is what lets the ship,
        // although drawn later, stay clear of the names.
        labels.Keep(OwnShipSymbolBox(v, ship, ShipStyle()));
        // Without a network implementation, the waterways, notice marks and structures are all
        // skipped.
        if (net) DrawNetwork(p, v, *net, NetworkStyle(), labels);
        DrawAlarmZones(p, v);
        // A track sailed along a route lies on top of it: the route would hide it.
        DrawRoutes(p, v, labels);
        DrawTracks(p, v, labels);
        // Symbols above the lines, in the order a click meets them.
        if (net) {
            if (FNetworkFlags & NavViewerNetworkFlag::Structures) DrawNoticeMarks(p, v, NoticeMarks(*net));
            DrawNetworkStructures(p, v, *net, NetworkStyle(), FSelectedStructs, labels);
        }
        DrawWaypoints(p, v, labels);
        DrawDistance(p, v);
        // The markers are hidden while both coordinates equal their no-home or no-position value.
        DrawMarker(p, v, FHome, QColor(0, 120, 0), GeoPointNoHome);
        DrawMarker(p, v, FReport, QColor(200, 0, 160), GeoPointNoPosition);
        DrawOwnShip(p, v, ship, ShipStyle());
        if (FShowBearingLine && FCore.FMouseInside) {
            // BearingAndDistance fills both values; only the distance goes into the text on the
            // line.
            double bearing = 0, metres = 0;
            BearingAndDistance(v, ship, FCore.MousePixel(), bearing, metres);
            DrawBearingLine(p, v, ship, FCore.MousePixel(), DistanceText(metres));
        }
        if (FShowNavInfo) DrawNavInfo(p, v, ship, SpeedText(ship.SpeedMS));
        if (FShowScaleBar) {
            // The scale value is placed above the bar, at the top DrawScaleBar reports for its own
            // text.
            const double barTop = DrawScaleBar(p, v);
            if (FShowScaleValue) DrawScaleValue(p, barTop, FCore.GetScale());
        }
        if (FShowCompassNeedle) DrawCompass(p, v);
        // The boxes drawn now are what HookMouseDown, HookMouseUp and GetHoverState10 test, so a
        // click always meets the notifications as last painted.
        FNotificationBoxes = DrawNotifications(p, v, FNotifications);
        // Recording the revision drawn keeps UpdateSecond from redrawing for a change that is
        // already on screen.
        FNotificationRevision = kv::NotificationCenterRevision(FNotifications);
        p.restore();
    }

    // ---- overlay layers ----
    TNetworkStyle NetworkStyle() const {
        // The style is built afresh on each call, so a changed option or zoom scale reaches the
        // next drawing and hit test without further bookkeeping.
        TNetworkStyle s;
        s.Flags = FNetworkFlags;
        s.Colour = FWWSectionColor;
        s.Back = FWWSectionColorBack;
        s.Unpassable = FWWSectionColorUnpassable;
        s.MaxWidth = FWWSectionMaxWidth;
        s.ScaleDenominator = FCore.GetScale();
        return s;
    }
    TOwnShipStyle ShipStyle() const {
        TOwnShipStyle s;
        // The cursor flag is always added to whatever GPS flags the options hold.
        s.Flags = FGPSFlags | NavViewerGPSFlag::Cursor;
        s.ColourFix = FColorGPSFix;
        s.ColourNoFix = FColorGPSNoFix;
        s.CursorScale = FCursorScale;
        s.CirclesAuto = FDistanceCirclesAuto;
        s.CircleSpacingM = FDistanceCircles;
        s.CircleCount = FDistanceCirclesCount;
        s.CourseLineColour = FColorRhumbline;
        s.CourseLineWidth = FRhumblineWidth;
        return s;
    }
    TSectionHit SectionAtMouse() const {
        auto *net = NetworkImpl(FNetwork);
        if (!net || !FCore.FMouseInside) return {};
        return NetworkSectionAt(FCore.View(), *net, NetworkStyle(), FCore.MousePixel());
    }
    // The zones to draw: the environment's visible polygons plus the one being edited.
    std::vector<IWptPolygon *> Zones() const {
        std::vector<IWptPolygon *> out;
        // Items of the list that are not IWptPolygon are skipped.
        if (FPolygons)
            for (int i = 0; i < FPolygons->GetCount(); ++i)
                if (auto *z = dynamic_cast<IWptPolygon *>(FPolygons->GetItem(i))) out.push_back(z);
        // The edited zone comes last even when the list does not hold it, so it is drawn on top
        // and AlarmZoneAt meets it first.
        if (FEditZone && std::find(out.begin(), out.end(), FEditZone) == out.end()) out.push_back(FEditZone);
        return out;
    }
    // The edited zone is dropped once its database no longer holds it (deleted meanwhile).
    void CheckEditZone() {
        if (!FEditZone) return;
        // A zone counts as alive while the visible list holds it or, failing that, while the user
        // database, when it is a kv::wpt::TDatabase, still owns it.
        bool alive = FPolygons && FPolygons->IndexOf(FEditZone) >= 0;
        if (!alive)
            if (auto *db = dynamic_cast<kv::wpt::TDatabase *>(FUserDatabase))
                for (auto &z : db->FPolygons) alive = alive || z.get() == FEditZone;
        if (!alive) {
            FEditZone = nullptr;
            FSelectedZonePoint = nullptr;
            return;
        }
        // A selected corner survives only while it is still one of the zone's points. A zone that
        // is not a kv::wpt::TPolygon drops the corner too, because it cannot be checked.
        if (FSelectedZonePoint) {
            auto *z = dynamic_cast<kv::wpt::TPolygon *>(FEditZone);
            const bool kept = z && std::any_of(z->FPoints.begin(), z->FPoints.end(),
                                               [this](const auto &pt) { return pt.get() == FSelectedZonePoint; });
            if (!kept) FSelectedZonePoint = nullptr;
        }
    }
    void DrawAlarmZones(QPainter &p, const TViewState &v) {
        // Checking first keeps a zone deleted elsewhere from being drawn as edited.
        CheckEditZone();
        const TZoneStyle style{FColorAlarmzoneInside, FColorAlarmzoneOutside};
        for (IWptPolygon *z : Zones()) DrawAlarmZone(p, v, z, style, z == FEditZone, FSelectedZonePoint);
    }
    IWptPolygon *AlarmZoneAt(const QPointF &px) {
        CheckEditZone();
        const auto zones = Zones();
        // The search runs backwards through the drawing order, so the topmost zone, and the edited
        // one before the others, is hit first.
        for (auto it = zones.rbegin(); it != zones.rend(); ++it)
            if (AlarmZoneHit(FCore.View(), *it, px)) return *it;
        return nullptr;
    }
    // The true direction the tracking mode puts up; false for modes that keep the rotation.
    bool TrackingUp(double &up) const {
        const TOwnShip ship = OwnShipOf(FBoat);
        // The angles come from the own ship even while a replay is followed. Course, heading and
        // wind are used only while the ship has a position.
        switch (FTrackingMode) {
        case NavViewerTrackingMode::CourseUp:
            up = ship.CourseRad;
            return ship.HasPosition;
        case NavViewerTrackingMode::HeadUp:
            up = ship.HeadingRad;
            return ship.HasPosition;
        case NavViewerTrackingMode::WindDown:
            up = ship.WindFromRad;
            return ship.HasPosition;
        case NavViewerTrackingMode::LegUp:
            // Leg-up takes the course from the previous route point to the target point. There is
            // no answer when the boat follows no route, the target is the first point, or both
            // points lie on the same spot (distance 0).
            if (INavRouteNavigation *rn = FBoat ? FBoat->GetRouteNavigation() : nullptr)
                if (IWptRoutePoint *target = rn->GetTargetPoint())
                    if (IWptRoutePoint *from = target->GetPrevious()) {
                        const TRoutePosition *a = from->GetPosition(), *b = target->GetPosition();
                        double distance = 0, course = 0;
                        kv::geodesy::GeodesicInverse({a->Lat, a->Lon}, {b->Lat, b->Lon}, distance, course);
                        up = course;
                        return distance > 0;
                    }
            return false;
        // Chart-up, north-up and any other mode keep the rotation as it is, apart from the zero
        // UpdateTrackingPosition sets for north-up.
        default:
            return false;
        }
    }

    // Both are needed: a stored track with the replay flag cleared is drawn as an ordinary track.
    bool Replaying() const { return FReplayTrack && FTrackReplayMode; }
    std::vector<INavTrack *> VisibleTracks() const {
        std::vector<INavTrack *> out;
        // The environment's track list counts only while its visible tracks are shown; the tracks
        // from ShowTrack are always added, each once.
        if (FTracks && FShowVisibleTracks)
            for (int i = 0; i < FTracks->GetCount(); ++i)
                if (auto *t = dynamic_cast<INavTrack *>(FTracks->GetItem(i))) out.push_back(t);
        for (INavTrack *t : FShownTracks)
            if (std::find(out.begin(), out.end(), t) == out.end()) out.push_back(t);
        return out;
    }

    // The shown tracks in the viewer's line width, then the one being recorded in the width
    // the track settings gave it.
    void DrawTracks(QPainter &p, const TViewState &v, TLabelPlacer &labels) {
        const QTransform toPixel = v.ToPixel();
        const std::vector<INavTrack *> shown = VisibleTracks();
        for (INavTrack *t : shown)
            if (!Replaying() || t != FReplayTrack) DrawTrack(p, toPixel, *t, FTrackLineWidth, labels);
        if (Replaying())
            DrawReplay(p, v, *FReplayTrack, FReplayTime, FTrackDrawComplete, FTrackLineWidth, ShipStyle(), FReplayLine);
        // The recording track is drawn last and only when it is not already among the shown
        // tracks, so it is never drawn twice.
        INavTrack *active = FShowTrackActive ? FActiveSource.GetTrack() : nullptr;
        if (active && std::find(shown.begin(), shown.end(), active) == shown.end()) {
            const float width = kv::trk::TrackWidth(*active);
            // A width the track itself sets (above zero) wins; otherwise the viewer's track width
            // is used.
            DrawTrack(p, toPixel, *active, width > 0.0f ? qreal(width) : qreal(FTrackLineWidth), labels);
        }
    }
    void DrawTrack(QPainter &p, const QTransform &toPixel, INavTrack &t, qreal width, TLabelPlacer &labels) {
        const uint32_t rgb = t.GetColor();  // red in the low byte
        // Green is the second byte and blue the third, and any top byte is ignored: 0x0000FF gives
        // pure red.
        QPen pen(QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF), width);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        QPolygonF line;
        for (int i = 0; i < t.GetPointCount(); ++i) {
            const TTrackPoint *tp = t.GetPoint(i);
            // The first missing point ends the line; later points are not drawn.
            if (!tp) break;
            // The stored coordinates are divided by TrackPointUnitsPerRadian before the Mercator
            // conversion.
            line << toPixel.map(GeoToMercator({tp->Lat / TrackPointUnitsPerRadian, tp->Lon / TrackPointUnitsPerRadian}));
        }
        p.drawPolyline(line);
        DrawTrackMarks(p, t, line, pen.color(), FTrackPointInterval, FTrackTimeInterval);
        // The name goes at the last point, placed through the shared label placer so it stays
        // clear of other names.
        if (FShowTrackNames && !line.isEmpty())
            labels.Draw(p, line.last(), QPointF(6, -6), kv::ToQString(*t.GetName()), LabelOpacity(), pen.color());
    }

    std::vector<IWptRoute *> Routes() const {
        std::vector<IWptRoute *> out;
        // The environment's routes count only while the routes flag is set; the edited route is
        // always added, last, so it is drawn on top and hit first.
        if (FRoutes && (FRouteFlags & NavViewerRouteFlag::Routes))
            for (int i = 0; i < FRoutes->GetCount(); ++i)
                if (auto *r = dynamic_cast<IWptRoute *>(FRoutes->GetItem(i))) out.push_back(r);
        if (FEditRoute && std::find(out.begin(), out.end(), FEditRoute) == out.end()) out.push_back(FEditRoute);
        return out;
    }

    static QPointF PointPixel(IWptRoutePoint *pt, const QTransform &toPixel) {
        const TRoutePosition *pos = pt->GetPosition();
        // Route positions are turned into Mercator coordinates and then into pixels by the view's
        // transform.
        return toPixel.map(GeoToMercator({pos->Lat, pos->Lon}));
    }

    // The route the own ship follows, nullptr when none.
    IWptRoute *FollowedRoute() const {
        INavRouteNavigation *rn = FBoat ? FBoat->GetRouteNavigation() : nullptr;
        // Without a boat, or without route navigation, the answer is nullptr, so no route gets the
        // active colour.
        return rn ? rn->GetRoute() : nullptr;
    }
    uint32_t RouteColour(IWptRoute *r, IWptRoute *followed) const {
        // Order of precedence: edited, then followed, then selected or highlighted. A route that
        // is both edited and followed shows the edit colour.
        if (r == FEditRoute) return FColorLegEditMotoring;
        if (r == followed) return FColorLegActiveMotoring;
        if (r == FSelectedRoute || r == FHighlight) return FColorLegSelectedMotoring;
        return FColorLegMotoring;
    }
    // The whole route as one line: its legs joined at the route points.
    static QPolygonF RouteLine(const std::vector<QPolygonF> &legs) {
        QPolygonF line;
        for (const QPolygonF &leg : legs)
            for (qsizetype i = line.isEmpty() ? 0 : 1; i < leg.size(); ++i) line << leg[i];
        return line;
    }

    void DrawRoutes(QPainter &p, const TViewState &v, TLabelPlacer &labels) {
        const QTransform toPixel = v.ToPixel();
        IWptRoute *followed = FollowedRoute();
        for (IWptRoute *r : Routes()) {
            const uint32_t colour = RouteColour(r, followed);
            // The network is passed on so that legs over the waterways follow their sections
            // instead of running straight.
            const QPolygonF line = RouteLine(RouteLegLines(toPixel, *r, FNetwork));
            // The back pen is two pixels wider and drawn first, leaving a one-pixel border on each
            // side of the leg.
            p.setPen(QPen(Argb(FColorLegBack), FLegWidth + 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(line);
            p.setPen(QPen(Argb(colour), FLegWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(line);
            for (int i = 0; i < r->GetPointCount(); ++i) {
                IWptRoutePoint *pt = r->GetPoint(i);
                const QPointF at = PointPixel(pt, toPixel);
                // The selected point is drawn filled with the route colour at radius 6; the others
                // are white at radius 4.
                const bool selected = pt == FSelectedPoint;
                p.setPen(QPen(Argb(colour), 1.5));
                p.setBrush(selected ? Argb(colour) : QColor(Qt::white));
                p.drawEllipse(at, selected ? 6 : 4, selected ? 6 : 4);
                if (FRouteFlags & NavViewerRouteFlag::PointNameLabels) {
                    QString name = kv::ToQString(*pt->GetDisplayName());
                    // A point without a display name is labelled with its 1-based position in the
                    // route.
                    if (name.isEmpty()) name = QString::number(i + 1);
                    labels.Draw(p, at, QPointF(7, -7), name, LabelOpacity());
                }
            }
            if ((FRouteFlags & NavViewerRouteFlag::NameLabels) && !line.isEmpty()) {
                p.setPen(Argb(colour));
                // The route name is drawn just below the first point, directly and not through the
                // label placer.
                p.drawText(line.first() + QPointF(7, 14), kv::ToQString(*r->GetName()));
            }
        }
    }

    std::vector<IWptWaypoint *> Waypoints() const {
        std::vector<IWptWaypoint *> out;
        // Waypoints are listed only while the waypoint flag is set, so hit tests find none while
        // they are hidden.
        if (FWaypoints && (FWaypointFlags & NavViewerWaypointFlag::Waypoints))
            for (int i = 0; i < FWaypoints->GetCount(); ++i)
                if (auto *w = dynamic_cast<IWptWaypoint *>(FWaypoints->GetItem(i))) out.push_back(w);
        return out;
    }

    void DrawWaypoints(QPainter &p, const TViewState &v, TLabelPlacer &labels) {
        const QTransform toPixel = v.ToPixel();
        // Waypoints more than 20 pixels outside the view are skipped, which still lets symbols
        // near the edge show partly.
        const QRectF area = QRectF(-20, -20, v.Width + 40, v.Height + 40);
        QFont font = p.font();
        // The big-label flag sets 15-pixel text, otherwise 12; the font stays on the painter for
        // the label below.
        font.setPixelSize((FWaypointFlags & NavViewerWaypointFlag::NameLabelsBig) ? 15 : 12);
        p.setFont(font);
        for (IWptWaypoint *w : Waypoints()) {
            const TGeoPoint *pos = w->GetPosition();
            const QPointF at = toPixel.map(GeoToMercator(*pos));
            if (!area.contains(at)) continue;
            IWptWaypointType *type = w->GetType();
            QImage *symbol = type ? kv::Bmp32Image(type->GetSymbol()) : nullptr;
            if (symbol && !symbol->isNull()) {
                // The symbol's origin offset is subtracted, so that point of the image sits on the
                // waypoint's position.
                p.drawImage(at - QPointF(type->GetOriginX(), type->GetOriginY()), *symbol);
            } else {
                // Without a usable symbol, an 8×8 yellow square is drawn centred on the position.
                p.setPen(QPen(Qt::black, 1.5));
                p.setBrush(QColor(255, 200, 0));
                p.drawRect(QRectF(at - QPointF(4, 4), QSizeF(8, 8)));
            }
            if (w == FSelectedWaypoint || w == FHighlight) {
                p.setPen(QPen(QColor(255, 140, 0), 2));
                p.setBrush(Qt::NoBrush);
                p.drawEllipse(at, 10, 10);
            }
            // Either label flag shows the name.
            if (FWaypointFlags & (NavViewerWaypointFlag::NameLabels | NavViewerWaypointFlag::NameLabelsBig)) {
                // The text colour comes from the waypoint type, with its alpha forced opaque;
                // without a type the text is black.
                const uint32_t bgra = type ? type->GetMainTextColor() : 0xFF000000u;
                labels.Draw(p, at, QPointF(8, -8), kv::ToQString(*w->GetName()), LabelOpacity(),
                            QColor::fromRgba(bgra | 0xFF000000u));
            }
        }
    }

    void DrawDistance(QPainter &p, const TViewState &v) {
        // With no points, nothing is drawn.
        if (FDistance.empty()) return;
        QPolygonF line;
        for (auto &d : FDistance) line << v.PixelOf(d->Pos);
        p.setPen(QPen(QColor(200, 0, 0), 2, Qt::DashLine));
        p.drawPolyline(line);
        double total = 0;
        for (size_t i = 0; i < FDistance.size(); ++i) {
            // The label at each point after the first shows the running total of geodesic
            // distances. Three points 1 km apart are labelled 1.00 km and 2.00 km when no large
            // distance unit is set.
            if (i > 0) total += kv::geodesy::GeodesicDistance(FDistance[i - 1]->Pos, FDistance[i]->Pos);
            p.setBrush(Qt::white);
            p.drawEllipse(line[int(i)], 4, 4);
            if (i > 0) p.drawText(line[int(i)] + QPointF(7, -7), DistanceText(total));
        }
    }

    // Labels get a background box only while smart labels are on.
    int LabelOpacity() const { return FSmartLabels ? FSmartLabelTransparency : 0; }
    // The string object is created, filled by _UnitToStr, copied into a QString and then deleted,
    // so nothing outlives the call.
    static QString UnitName(int32_t unit) {
        IStrW *name = StrWCreate(u"", 0);
        _UnitToStr(name, unit);
        const QString text = kv::ToQString(*name->GetRec());
        ObjectDelete(name);
        return text;
    }
    QString SpeedText(double metresPerSecond) const {
        // A speed unit of 0 means knots. The value is shown with one decimal, so 5 m/s reads 9.7
        // followed by the unit's name.
        const int32_t unit = FUnitSpeed != 0 ? FUnitSpeed : KvUnit::Knot;
        return kv::FixedText(UnitConvert(metresPerSecond, KvUnit::MetrePerSecond, unit), 1) + u' ' + UnitName(unit);
    }
    QString DistanceText(double metres) const {
        // The large unit is used only once the distance reaches one whole unit of it, with two
        // decimals.
        if (FUnitDistanceLarge != 0 && UnitConvert(metres, KvUnit::Metre, FUnitDistanceLarge) >= 1.0)
            return kv::FixedText(UnitConvert(metres, KvUnit::Metre, FUnitDistanceLarge), 2) + u' ' +
                   UnitName(FUnitDistanceLarge);
        // Otherwise whole metres below 1000, and kilometres with two decimals from there on. With
        // nautical miles as the large unit, 1500 m is 0.81 NM and so reads 1.50 km.
        return metres >= 1000 ? kv::FixedText(metres / 1000, 2) + QStringLiteral(" km")
                              : QStringLiteral("%1 m").arg(std::lround(metres));
    }

    static void DrawMarker(QPainter &p, const TViewState &v, const TGeoPoint &pos, const QColor &c, double none) {
        // Both coordinates have to equal the no-position value for the marker to be hidden.
        if (pos.Lat == none && pos.Lon == none) return;
        const QPointF at = v.PixelOf(pos);
        p.setPen(QPen(c, 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(at, 7, 7);
        p.drawLine(at - QPointF(10, 0), at + QPointF(10, 0));
        p.drawLine(at - QPointF(0, 10), at + QPointF(0, 10));
    }

    // The largest of 1, 2 and 5 times a power of ten that is not above most.
    static double RoundDown(double most) {
        // most must be positive, since its logarithm sets the power of ten. For 730 this gives
        // 100, and 5×100 fits, so the answer is 500. For 180, neither 500 nor 200 fits, so it is
        // 100.
        double len = std::pow(10.0, std::floor(std::log10(most)));
        for (double f : {5.0, 2.0})
            if (len * f <= most) return len * f;
        return len;
    }
    // Answers the top of what it drew (its text), in pixels from the top of the view.
    double DrawScaleBar(QPainter &p, const TViewState &v) {
        // A ground length no longer than 150 pixels at the view centre, round in the unit its
        // text shows: whole units of the large distance unit from one of them on, else metres
        // (below a kilometre, so that a zoom step never turns nautical miles into kilometres).
        const double lat = MercatorLat(v.Center.y());
        // Mercator stretches lengths by the scale factor at the latitude, so dividing by it gives
        // true metres per pixel at the view centre.
        const double groundPerPixel = v.MetresPerPixel / MercatorScaleFactor(lat);
        const double maxMetres = 150 * groundPerPixel;
        const double maxLarge = FUnitDistanceLarge != 0 ? UnitConvert(maxMetres, KvUnit::Metre, FUnitDistanceLarge) : 0.0;
        // With nautical miles as the large unit and 2000 m fitting in 150 pixels, maxLarge is
        // about 1.08 and the bar shows 1 NM (1852 m). With only 1500 m fitting, maxLarge is 0.81
        // and metres are used.
        const double large = maxLarge >= 1.0 ? RoundDown(maxLarge) : 0.0;
        const double len = large > 0.0 ? UnitConvert(large, FUnitDistanceLarge, KvUnit::Metre)
                           : FUnitDistanceLarge != 0 ? RoundDown(std::min(maxMetres, 999.0))
                                                     : RoundDown(maxMetres);
        const double px = len / groundPerPixel;
        // The bar starts 12 pixels from the left edge and 14 above the bottom; the end ticks rise
        // 6 pixels.
        const QPointF origin(12, v.Height - 14);
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(origin, origin + QPointF(px, 0));
        p.drawLine(origin, origin + QPointF(0, -6));
        p.drawLine(origin + QPointF(px, 0), origin + QPointF(px, -6));
        const QString text = large > 0.0 ? kv::FixedText(large, 2) + u' ' + UnitName(FUnitDistanceLarge) : DistanceText(len);
        const QPointF baseline = origin + QPointF(4, -6);
        p.drawText(baseline, text);
        // The tight bounding top is negative (above the baseline), so the sum is the top of the
        // text's ink in view pixels.
        return baseline.y() + QFontMetricsF(p.font()).tightBoundingRect(text).top();
    }

    void DrawCompass(QPainter &p, const TViewState &v) {
        // The needle sits 30 pixels in from the top-right corner.
        const QPointF c(v.Width - 30, 30);
        p.save();
        p.translate(c);
        // Turned by the view rotation in degrees, so the red tip points to north on screen; at
        // rotation 0 it points straight up.
        p.rotate(v.Rotation * 180 / M_PI);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(220, 30, 30));
        p.drawPolygon(QPolygonF{{0, -18}, {5, 0}, {-5, 0}});
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF{{0, 18}, {5, 0}, {-5, 0}});
        p.drawText(QPointF(-4, -21), QStringLiteral("N"));
        p.restore();
    }

    // ---- hit tests (topmost first) ----
    IWptWaypoint *WaypointAt(const QPointF &px) const {
        const auto list = Waypoints();
        const TViewState &v = FCore.View();
        // Searched from the last waypoint drawn, so the topmost symbol is hit first. There is no
        // culling to the view here, only the hit radius.
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if (QLineF(v.PixelOf(*(*it)->GetPosition()), px).length() <= HitRadius) return *it;
        return nullptr;
    }
    // Searched from the last route drawn, and within a route from its last point, matching the
    // drawing order.
    IWptRoutePoint *RoutePointAt(const QPointF &px) const {
        const QTransform toPixel = FCore.View().ToPixel();
        const auto routes = Routes();
        for (auto it = routes.rbegin(); it != routes.rend(); ++it)
            for (int i = (*it)->GetPointCount() - 1; i >= 0; --i)
                if (QLineF(PointPixel((*it)->GetPoint(i), toPixel), px).length() <= HitRadius) return (*it)->GetPoint(i);
        return nullptr;
    }
    IWptRoute *RouteAt(const QPointF &px) const {
        const QTransform toPixel = FCore.View().ToPixel();
        const auto routes = Routes();
        for (auto it = routes.rbegin(); it != routes.rend(); ++it) {
            const QPolygonF line = RouteLine(RouteLegLines(toPixel, **it, FNetwork));
            for (qsizetype i = 1; i < line.size(); ++i)
                if (SegmentDistance(px, line[i - 1], line[i]) <= FLegWidth / 2.0 + 3) return *it;
        }
        return nullptr;
    }

    // ---- mouse editing ----
    bool HookMouseDown(int32_t button, uint32_t, const QPointF &px) override {
        // Only the left button is examined; other buttons go to the core.
        if (button != ViewerMouseButton::Left) return false;
        // Notifications lie on top of everything: a press on one never pans.
        if (int32_t kind = 0; NotificationAt(FNotificationBoxes, px, kind)) {
            FPressedNotification = kind;
            return true;
        }
        // Returning false when nothing can be dragged lets the core pan the view with this press.
        FDrag = DragTargetAt(px);
        return FDrag.Active();
    }

    // What a press takes up to drag in the present edit mode (selected at once): a corner of
    // the edited alarm zone, a point of the edited route, a waypoint; nothing elsewhere.
    TDragGesture DragTargetAt(const QPointF &px) {
        TDragGesture drag;
        switch (FEditMode) {
        case NavViewerEditMode::AlarmZones:
            // A zone deleted meanwhile is dropped first, so no corner of it can be taken up.
            CheckEditZone();
            // Protected zones keep their corners: a press on one neither drags nor selects it.
            if (NavObject *pt = FEditZone ? AlarmZonePointAt(FCore.View(), FEditZone, px) : nullptr;
                pt && !FEditZone->IsProtected()) {
                // The hit is cast to kv::wpt::TPolygonPoint, the type HookMouseMove writes the
                // position into.
                drag.ZoneCorner = static_cast<kv::wpt::TPolygonPoint *>(pt);
                FSelectedZonePoint = pt;
            }
            break;
        case NavViewerEditMode::Routes:
            // A route point is dragged only with the move flag, and only when it belongs to the
            // edited route, not to another one shown.
            if (FEditRoute && (FRouteEditFlags & NavViewerRouteEditFlag::Move))
                if (IWptRoutePoint *pt = RoutePointAt(px); pt && pt->GetRoute() == FEditRoute) {
                    drag.RoutePoint = pt;
                    FSelectedPoint = pt;
                }
            break;
        case NavViewerEditMode::Waypoints:
            // Protected waypoints are neither dragged nor selected by a press.
            if (IWptWaypoint *w = WaypointAt(px); w && !w->IsProtected()) {
                drag.Waypoint = w;
                FSelectedWaypoint = w;
            }
            break;
        default:
            break;
        }
        return drag;
    }

    bool HookMouseMove(uint32_t, const QPointF &px) override {
        if (!FDrag.Active()) return false;
        // Every move puts the object at the geographic point under the mouse, not at an offset
        // from where the press began.
        const TGeoPoint g = FCore.View().GeoOf(px);
        int32_t err = KvErr::Ok;
        if (FDrag.ZoneCorner) {
            FDrag.ZoneCorner->Pos = g;
            // Touch tells the polygon that its corner changed; the corner was written directly.
            if (auto *z = dynamic_cast<kv::wpt::TPolygon *>(FEditZone)) z->Touch();
        } else if (FDrag.RoutePoint) {
            FDrag.RoutePoint->SetPosition(g, err);
        } else {
            FDrag.Waypoint->SetLatitude(g.Lat, err);
            // The longitude is set only after the latitude was accepted, so a refused latitude
            // leaves the waypoint where it was.
            if (err == KvErr::Ok) FDrag.Waypoint->SetLongitude(g.Lon, err);
        }
        // The gesture counts as moved and a redraw is requested before a refusal is raised as
        // std::runtime_error, so the refusal still reaches EndDrag as a move.
        FDrag.Moved = true;
        FCore.Invalidate();
        if (err != KvErr::Ok) throw std::runtime_error("move refused");
        return true;
    }

    // The release of a drag: a moved zone corner tells that the zones changed; a route point
    // or a waypoint is reported, moved or not.
    void EndDrag() {
        // FDrag is emptied before any event is raised, so a callback finds no drag in progress.
        const TDragGesture drag = std::exchange(FDrag, TDragGesture{});
        if (drag.ZoneCorner) {
            FCore.Invalidate();
            // A zone corner only pressed, not moved, posts no change.
            if (drag.Moved) PostPolygonsChanged();
        } else if (drag.RoutePoint) {
            RaiseObject(ObjectEventKind::RoutePoint, drag.RoutePoint);
            // The route is planned again only when the point really moved; the point event is
            // raised either way.
            if (drag.Moved) PostRouteObjectChanged(drag.RoutePoint);
        } else {
            // A waypoint moved by the mouse posts no change notification, only the event.
            RaiseObject(ObjectEventKind::Waypoint, drag.Waypoint);
        }
    }

    bool HookMouseUp(int32_t button, uint32_t, const QPointF &px, bool moved) override {
        // The release after a notification press is consumed wherever it happens, so the press
        // never turns into a pan or a click elsewhere.
        if (FPressedNotification) {
            const int32_t pressed = *FPressedNotification;
            FPressedNotification.reset();
            // Only a release over the same notification counts as a click on it.
            if (int32_t kind = 0; NotificationAt(FNotificationBoxes, px, kind) && kind == pressed) {
                kv::NotificationCenterClick(FNotifications, kind);
                FCore.Invalidate();
            }
            return true;
        }
        // Any button's release ends a drag; the button test comes later.
        if (FDrag.Active()) {
            EndDrag();
            return true;
        }
        // A drag of the view (moved) or another button ends here, leaving the release to the core.
        if (button != ViewerMouseButton::Left || moved) return false;
        const TGeoPoint g = FCore.View().GeoOf(px);
        int32_t err = KvErr::Ok;
        // The report point is taken once and the selecting flag cleared, ahead of any edit mode.
        if (FSelectingReport) {
            FReport = g;
            FSelectingReport = false;
            RaiseViewer(ViewerEventKind::ReportPointChosen, nullptr);
            RaiseObject(ObjectEventKind::ReportPosition, nullptr);
            return true;
        }
        switch (FEditMode) {
        case NavViewerEditMode::Routes:
            if (FEditRoute && (FRouteEditFlags & NavViewerRouteEditFlag::Add)) {
                // The route's refusal is raised before anything is selected or posted.
                IWptRoutePoint *pt = AddClickedRoutePoint(px, g, err);
                if (err != KvErr::Ok) throw std::runtime_error("route point refused");
                FSelectedPoint = pt;
                RaiseObject(ObjectEventKind::RoutePoint, pt);
                PostRouteObjectChanged(pt);
                FCore.Invalidate();
                return true;
            }
            break;
        case NavViewerEditMode::Waypoints:
            // A click on an existing waypoint creates nothing and falls through to the plain-click
            // handling below, which selects it.
            if (FUserDatabase && !WaypointAt(px)) {
                // The new waypoint is placed at altitude 0, with no name or type given.
                IWptWaypoint *w = FUserDatabase->NewWaypoint(nullptr, TGeoPoint3{g.Lat, g.Lon, 0.0}, nullptr);
                if (!w) throw std::runtime_error("waypoint refused");
                FSelectedWaypoint = w;
                // It is added to the visible list too, so it shows and can be hit before the list
                // is rebuilt.
                if (FWaypoints) FWaypoints->Add(w);
                RaiseObject(ObjectEventKind::Waypoint, w);
                FCore.Invalidate();
                return true;
            }
            break;
        case NavViewerEditMode::Distance:
            // In distance mode every plain click adds a point; clicks never select objects here.
            FDistance.push_back(std::make_unique<TDistancePoint>(g));
            FCore.Invalidate();
            return true;
        case NavViewerEditMode::AlarmZones:
            // In zone mode every plain click is consumed, whether it selects, adds or starts a
            // zone.
            EditZoneClick(px, g);
            FCore.Invalidate();
            return true;
        default:
            break;
        }
        // A plain click reports the object under the mouse, topmost kind first: the symbols
        // (route points, waypoints, structures, notices and water reports) before the lines
        // they stand on, so a bridge under a route opens the bridge; the route line before the
        // waterway below it, whose section the route's own event opens once it is selected.
        FSelectedStructs.clear();
        if (IWptRoutePoint *pt = RoutePointAt(px)) {
            FSelectedPoint = pt;
            RaiseObject(ObjectEventKind::RoutePoint, pt);
        } else if (IWptWaypoint *w = WaypointAt(px)) {
            FSelectedWaypoint = w;
            RaiseObject(ObjectEventKind::Waypoint, w);
        } else if (StructClick(px)) {
            // The structure details are asked for through the dispatcher.
        } else if (const std::optional<TNoticeMark> mark = NoticeMarkAtPixel(px)) {
            RaiseObject(mark->Kind, mark->Object);
        } else if (IWptRoute *r = RouteAt(px)) {
            FSelectedRoute = r;
            RaiseObject(ObjectEventKind::Route, r);
        } else if (!SectionClick(px) && FS57PickEnabled) {
            if (TS57Object *pick = FCore.PickS57(px)) RaiseObject(ObjectEventKind::S57Object, pick);
        }
        FCore.Invalidate();
        return true;
    }

    // Without an environment there is no dispatcher, and the notifications are posted with
    // nullptr.
    INavMessageDispatcher *Dispatcher() const { return FEnv ? FEnv->GetDispatcher() : nullptr; }
    // A click on structures selects all of them under the mouse and asks for their details.
    // False when no structure is hit.
    bool StructClick(const QPointF &px) {
        auto *net = NetworkImpl(FNetwork);
        if (!net) return false;
        // Every structure under the pixel is appended, but only the first one's details are
        // requested.
        for (auto *st : NetworkStructsAt(FCore.View(), *net, NetworkStyle(), px)) FSelectedStructs.push_back(st);
        if (FSelectedStructs.empty()) return false;
        kv::PostObject(Dispatcher(), NavNotify::ShowStructDetails, FSelectedStructs.front());
        return true;
    }
    // A click on a section asks for the section's details; false when none is hit.
    bool SectionClick(const QPointF &px) {
        auto *net = NetworkImpl(FNetwork);
        if (!net) return false;
        const TSectionHit hit = NetworkSectionAt(FCore.View(), *net, NetworkStyle(), px);
        if (!hit.Section) return false;
        // The position along the section is sent with it, so the details can open at the clicked
        // spot.
        kv::PostObject(Dispatcher(), NavNotify::ShowSectionDetails, static_cast<IWWSection *>(hit.Section), 0, 0,
                       hit.Position);
        return true;
    }
    // The notice or water report whose symbol is under the pixel, shown with the structures.
    std::optional<TNoticeMark> NoticeMarkAtPixel(const QPointF &px) const {
        auto *net = NetworkImpl(FNetwork);
        // The marks are hit only while structures are shown, the same condition under which
        // DrawOverlays draws them.
        if (!net || !(FNetworkFlags & NavViewerNetworkFlag::Structures)) return std::nullopt;
        const std::vector<TNoticeMark> marks = NoticeMarks(*net);
        // The mark is copied out, so the answer does not depend on the local list.
        if (const TNoticeMark *m = NoticeMarkAt(FCore.View(), marks, px)) return *m;
        return std::nullopt;
    }

    // Alarm-zone editing: a corner of the edited zone is selected, elsewhere the click adds a
    // corner to it. Without an edited zone a click on a zone takes it up, and a click beside
    // every zone starts a new one in the user database.
    void EditZoneClick(const QPointF &px, const TGeoPoint &g) {
        // A zone deleted elsewhere is dropped first, so the click starts or takes up a zone
        // instead of adding to a dead one.
        CheckEditZone();
        int32_t err = KvErr::Ok;
        if (FEditZone) {
            if (NavObject *pt = AlarmZonePointAt(FCore.View(), FEditZone, px)) {
                FSelectedZonePoint = pt;
                return;
            }
            FEditZone->AddPoint(g, err);
            if (err != KvErr::Ok) throw std::runtime_error("zone point refused");
            // The last entry of the zone's points is taken as the new corner and selected.
            if (auto *z = dynamic_cast<kv::wpt::TPolygon *>(FEditZone); z && !z->FPoints.empty())
                FSelectedZonePoint = z->FPoints.back().get();
            PostPolygonsChanged();
            return;
        }
        if (IWptPolygon *z = AlarmZoneAt(px)) {
            FEditZone = z;
            FSelectedZonePoint = nullptr;
            return;
        }
        auto *db = dynamic_cast<kv::wpt::TDatabase *>(FUserDatabase);
        // Without a writable kv::wpt::TDatabase as user database, a click beside every zone does
        // nothing.
        if (!db || !db->IsWritable()) return;
        kv::wpt::TPolygon *zone = db->AddPolygon(kv::wpt::NewGuid());
        zone->AddPoint(g, err);
        if (err != KvErr::Ok) {
            // A zone whose first corner is refused is deleted again before the error is raised, so
            // no empty zone remains.
            db->DeleteObject(zone);
            throw std::runtime_error("zone point refused");
        }
        if (FPolygons) FPolygons->Add(zone);
        FEditZone = zone;
        // Only the new zone starts the edit, with its first corner selected; the change is then
        // posted.
        FSelectedZonePoint = zone->FPoints.back().get();
        PostPolygonsChanged();
    }
    // A click on or beside a waterway puts the point on the network, so that the planner takes
    // the leg over the waterways; a click elsewhere makes a free point, reached directly.
    IWptRoutePoint *AddClickedRoutePoint(const QPointF &px, const TGeoPoint &g, int32_t &err) {
        // The caller ensures FEditRoute is set. The nearest network location is looked up with the
        // other search options left off.
        if (FNetwork) {
            IWWSection *section = nullptr;
            double offset = 0.0, distance = 0.0;
            FNetwork->NearestLocation(section, offset, distance, g, false, 0.0f, 0.0f, 0.0f, 0.0f);
            if (section) {
                TDouble3 global{};
                // The offset along the section is turned into a global position and then into
                // latitude and longitude, so the snap distance can be measured in pixels.
                section->GetGlobalPositionAt(global, offset);
                TGeoPoint on{};
                GlobalToGeo2(on, global, nullptr);
                // The point joins the network only when the section's nearest spot lies within
                // RouteSnapPixels of the click; farther away, the click makes a free point.
                if (QLineF(FCore.View().PixelOf(on), px).length() <= RouteSnapPixels)
                    return FEditRoute->AddNetworkPoint(section, offset, 0, err);
            }
        }
        // A free point at altitude 0.
        return FEditRoute->AddPointAtPosition(TRoutePosition{g.Lat, g.Lon, 0.0}, err);
    }
    // A point added or moved by the mouse changes the route's legs: the environment plans
    // the route again on this notification.
    void PostRouteObjectChanged(IWptRoutePoint *point) {
        kv::PostObject(Dispatcher(), NavNotify::RouteObjectChanged, point);
    }
    // The edited zone goes with the notification.
    void PostPolygonsChanged() { kv::PostObject(Dispatcher(), NavNotify::VisiblePolygonsChanged, FEditZone); }

    // A view change needs no work here: every layer is redrawn from the view state on each paint.
    void HookViewChanged() override {}

    // With no callback set, the event is dropped. The event lives on the stack only for the call,
    // so a callback must not keep its address.
    void RaiseViewer(int32_t kind, NavObject *obj) {
        if (!FViewerEventCb) return;
        const TViewerEvent ev{kind, obj};
        FViewerEventCb(FViewerEventData, &ev);
    }
    void RaiseObject(int32_t kind, NavObject *obj) {
        if (!FObjectEventCb) return;
        const TViewerEvent ev{kind, obj};
        FObjectEventCb(FObjectEventData, &ev);
    }

    // Mirrors the values of INavScaleInfo, in the order SetScaleSettings initialises them.
    struct TScaleSettings {
        float Depth = 0;
        float Waves = 0;
        int32_t Mode = 0;
        float PixelScale = 0;
        bool Current10x = false;
        int32_t TimeCount = 0;
        int32_t TimeLength = 0;
    };

    INavEnv *FEnv = nullptr;
    IWptManager *FWptManager = nullptr;
    INavBoat *FBoat = nullptr;
    IWptDatabase *FUserDatabase = nullptr;  // set anew whenever the environment opens another
    IWptPolygonList *FPolygons = nullptr;
    IWptRouteList *FRoutes = nullptr;
    INavTrackList *FTracks = nullptr;
    IWptWaypointList *FWaypoints = nullptr;
    IWWNetwork *FNetwork = nullptr;
    INavNotificationCenter *FNotifications = nullptr;
    // FOptional is only stored and cleared when its object ends. FHighlight colours a route or
    // rings a waypoint.
    NavObject *FOptional = nullptr, *FHighlight = nullptr;
    ViewerEventProc FViewerEventCb = nullptr, FObjectEventCb = nullptr;
    void *FViewerEventData = nullptr, *FObjectEventData = nullptr;
    // Each area pairs its bits with a normalised Mercator rectangle; AddChartArea keeps each pair
    // once.
    std::vector<std::pair<int32_t, QRectF>> FChartAreas;
    int32_t FChartAreaMask = 0;
    IWptRoute *FEditRoute = nullptr, *FSelectedRoute = nullptr;
    IWptRoutePoint *FSelectedPoint = nullptr;
    IWptWaypoint *FSelectedWaypoint = nullptr;
    IWptPolygon *FEditZone = nullptr;
    // Always a corner of FEditZone; CheckEditZone and OnObjectEnded clear it together with the
    // zone.
    NavObject *FSelectedZonePoint = nullptr;
    TDragGesture FDrag;
    INavPredictedTime *FPredictedTime = nullptr;
    // In the order found under the last click; the first gets its details asked for.
    std::vector<kv::ww::TWWStructImpl *> FSelectedStructs;
    // The boxes of the last paint, in view pixels.
    std::vector<TNotificationBox> FNotificationBoxes;
    uint64_t FNotificationRevision = 0;
    // The kind of the notification pressed, held from the press until the release.
    std::optional<int32_t> FPressedNotification;
    int32_t FEditMode = NavViewerEditMode::None;
    // Owned, in click order; the running distance follows this order.
    std::vector<std::unique_ptr<TDistancePoint>> FDistance;
    // Tracks shown through ShowTrack, each once, in the order added.
    std::vector<INavTrack *> FShownTracks;
    INavTrack *FReplayTrack = nullptr;
    // A cache that DrawReplay is handed on every draw.
    TReplayLineCache FReplayLine;
    TActiveTrackSource FActiveSource;
    bool FTrackingEnabled = false, FSelectingReport = false;
    int32_t FTrackingMode = NavViewerTrackingMode::NorthUp;
    // The tracked target starts at the view centre.
    TFloat2 FTrackingCursor{0.5f, 0.5f};
    // Both markers start with their no-position values, so nothing is drawn for them until they
    // are set.
    TGeoPoint FHome{GeoPointNoHome, GeoPointNoHome}, FReport{GeoPointNoPosition, GeoPointNoPosition};
    TScaleSettings FScale;

    // What the chart keeps selected, highlighted or shown goes with its object, whoever frees
    // it: a key or a menu on the chart afterwards finds nothing selected. So does the user
    // database a click in waypoint or zone editing adds to, which the environment closes and
    // opens anew (a chart update): until it hands over the reopened one, such a click adds
    // nothing.
    void OnObjectEnded(const NavObject *object) {
        // A kept pointer is cleared when its end identity is the object that ended.
        auto drop = [object](auto *&kept) {
            if (kept && EndIdentity(kept) == object) kept = nullptr;
        };
        drop(FUserDatabase);
        drop(FOptional);
        drop(FHighlight);
        drop(FEditRoute);
        drop(FSelectedRoute);
        drop(FSelectedPoint);
        drop(FSelectedWaypoint);
        drop(FSelectedZonePoint);
        // The ended zone takes its selected corner with it, since that corner can belong to no
        // other zone.
        if (FEditZone && EndIdentity(FEditZone) == object) {
            FEditZone = nullptr;
            FSelectedZonePoint = nullptr;
        }
        drop(FReplayTrack);
        // A drag whose target ended is abandoned, so a later mouse move does not write to a freed
        // object.
        if ((FDrag.RoutePoint && EndIdentity(FDrag.RoutePoint) == object) ||
            (FDrag.Waypoint && EndIdentity(FDrag.Waypoint) == object) ||
            (FDrag.ZoneCorner && EndIdentity(FDrag.ZoneCorner) == object))
            FDrag = {};
        // Ended structures and shown tracks are removed from their lists; the others keep their
        // order.
        std::erase_if(FSelectedStructs, [object](kv::ww::TWWStructImpl *st) { return EndIdentity(st) == object; });
        std::erase_if(FShownTracks, [object](INavTrack *t) { return EndIdentity(t) == object; });
    }
    // Last, so that it is gone before the members it clears.
    TEndWatch FEndWatch{[this](const NavObject *object) { OnObjectEnded(object); }};
};

}  // namespace

// False for any viewer not made by NavViewerCreate here.
bool kv::render::NavViewerHanded(INavViewer *viewer, TNavViewerHanded &out) {
    auto *nav = dynamic_cast<TNavViewer *>(viewer);
    if (!nav) return false;
    nav->Handed(out);
    return true;
}

// The unnamed arguments are not used. Every call returns a newly allocated viewer for the given
// window and index.
INavViewer *NavViewerCreate(IS3D *, WindowHandle wnd, void *, int32_t viewerIndex, IS3DTileManager *,
                            IS3DOSMTileManager *, IS57ChartLoader *loader, IS3DChartDataCache *cache) {
    return new TNavViewer(wnd, viewerIndex, loader, cache);
}
