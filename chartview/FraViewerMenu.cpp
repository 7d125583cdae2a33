// The frame's context menu (rebuilt on every right-click), its commands and the keys of the
// viewer.
#include "chartview/FraViewer.h"

#include "base/dialogs/KvMsgBox.h"
#include "base/kvlib/KvErrors.h"
#include "base/kvlib/KvExceptions.h"
#include "base/kvlib/KvStrings.h"
#include "base/settings/KvRegCharts.h"
#include "chartview/FraViewerTexts.h"
#include "navenv/MarivoImages.h"
#include "navenv/MarivoNavEnv.h"

#include <KvLibNav6/KvNavBoat.h>
#include <KvLibNav6/KvUnits.h>
#include <KvLibNav6/KvViewer.h>
#include <KvLibNav6/KvWaypoints.h>

#include <QFileInfo>
#include <QMenu>
#include <QToolBar>

namespace {

// Function-local static that holds the waypoint dialog callback for the whole program, so every
// frame reads the same one. It stays empty until SetWaypointEditExecute installs a callback, and
// while it is empty the New and Edit waypoint commands do nothing.
TFrameViewer::TWaypointEditExecute &WaypointEditExecute() {
    static TFrameViewer::TWaypointEditExecute execute;
    return execute;
}

// Function-local static for the route point settings dialog callback, shared the same way. While
// it is empty, RoutePointSettings does nothing and the snapshot reports that dialog as
// unavailable.
TFrameViewer::TRoutePointSettingsExecute &RoutePointSettingsExecute() {
    static TFrameViewer::TRoutePointSettingsExecute execute;
    return execute;
}

// Builds the S-57 menu caption from the scale and the file name with only its last suffix removed.
// For example, scale 50000 and file "charts/harbour.a.000" give "1:50000, harbour.a".
QString S57Caption(IChart *chart) {
    const QString file = StrWToWide(chart->GetFileName());
    return QStringLiteral("1:") + QString::number(chart->GetScale()) + QStringLiteral(", ") +
           QFileInfo(file).completeBaseName();
}

// A null object counts as unprotected, so callers can pass whatever the viewer reports under the
// mouse without checking it first.
bool Protected(IWptObject *object) {
    return object && object->IsProtected();
}

// Deletes a new waypoint on every path except the one that keeps it.
class TNewWaypointGuard {
public:
    explicit TNewWaypointGuard(IWptWaypoint *waypoint) : FWaypoint(waypoint) {}
    // Runs when an exception leaves NewWaypointAtMouse before Keep or Delete, and removes the
    // half-made waypoint. The error code is ignored here because a destructor must not throw.
    ~TNewWaypointGuard() {
        if (!FWaypoint) return;
        int32_t err = 0;
        FWaypoint->DeleteFromDatabase(err);
    }
    // Clearing the pointer hands the waypoint over to the database for good, so the destructor
    // leaves it alone.
    void Keep() { FWaypoint = nullptr; }
    // Deletes now and reports a refusal.
    void Delete() {
        // The pointer is cleared before the delete, so if RaiseIfError throws, the destructor does
        // not delete the same waypoint a second time.
        IWptWaypoint *waypoint = FWaypoint;
        FWaypoint = nullptr;
        int32_t err = 0;
        waypoint->DeleteFromDatabase(err);
        RaiseIfError(err);
    }

private:
    IWptWaypoint *FWaypoint;
};

}  // namespace

// Installs a new callback and returns the previous one, so a caller can put it back later. Passing
// an empty function turns off the waypoint dialog and both waypoint commands that depend on it.
TFrameViewer::TWaypointEditExecute TFrameViewer::SetWaypointEditExecute(
    TWaypointEditExecute execute) {
    // The moved-from static is reassigned on the next line, so its unspecified state after the
    // move is never read.
    TWaypointEditExecute old = std::move(WaypointEditExecute());
    WaypointEditExecute() = std::move(execute);
    return old;
}

// Same swap as SetWaypointEditExecute, but for the route point settings callback.
TFrameViewer::TRoutePointSettingsExecute TFrameViewer::SetRoutePointSettingsExecute(
    TRoutePointSettingsExecute execute) {
    TRoutePointSettingsExecute old = std::move(RoutePointSettingsExecute());
    RoutePointSettingsExecute() = std::move(execute);
    return old;
}

// ---- the menu -----------------------------------------------------------------------------

TViewerHitSnapshot TFrameViewer::TakeHitSnapshot() {
    // Reads everything the menu builder needs in one pass, as flags and chart pointers, so
    // BuildViewerContextMenu never queries the viewer. Raster entries fill the second slot and
    // leave S57 null, and S-57 entries do the opposite; RunMenuCommand relies on this to notice a
    // vanished chart.
    TNavViewerControl &v = *FViewer;
    TViewerHitSnapshot h;
    // Null entries are skipped, so each list can be shorter than the count the viewer reports.
    for (int32_t i = 0, n = v.GetChartAtMouseCount(); i < n; ++i)
        if (IRasterChart *chart = v.GetChartAtMouse(i))
            h.RasterCharts.push_back({ChartDisplayNameEx(chart, true), chart, nullptr});
    for (int32_t i = 0, n = v.GetS57ChartAtMouseCount(); i < n; ++i)
        if (IChart *chart = v.GetS57ChartAtMouse(i))
            h.S57Charts.push_back({S57Caption(chart), nullptr, chart});
    h.FocusChart = v.GetFocusChart();
    // False when there is no focus chart, so the flag is only true for a real chart whose border
    // is hidden.
    h.FocusBorderHidden = h.FocusChart && h.FocusChart->GetBorderHidden();
    h.FrontOrBackChartSet = v.GetFrontChart() || v.GetBackChart();
    h.Tracking = v.GetTrackingEnabled();
    h.CanZoom = v.GetCanZoom();
    h.CanMove = v.GetCanMove();
    h.HasCalibration = v.GetCalibration() != nullptr;
    IWptRoute *route = v.GetRouteAtMouse();
    IWptRoute *active = FEnv.GetActiveRoute();
    h.RouteAtMouse = route != nullptr;
    h.RouteProtected = Protected(route);
    h.RouteReadOnly = route && route->IsReadOnly();
    // A route is "edited" only when the route under the mouse is the viewer's edit route; a
    // different route being edited does not count.
    h.RouteIsEdited = route && route == v.GetEditRoute();
    h.RouteIsActive = route && route == active;
    IWptRoutePoint *point = v.GetRoutePointAtMouse();
    h.RoutePointOfActiveRoute = point && active && point->GetRoute() == active;
    // The core library reports a point of the edited route only for that route's points;
    // the commands then act on that point, not on the one selected last.
    h.EditedRoutePointHit = v.GetRouteEditHit() == NavViewerRouteEditHit::Point && point &&
                            v.GetEditRoute() && point->GetRoute() == v.GetEditRoute();
    // The default route is never offered for stopping, and neither is anything when no route is
    // active.
    h.ActiveRouteStoppable = active && !active->IsDefaultRoute();
    IWptWaypoint *waypoint = v.GetWaypointAtMouse();
    h.WaypointAtMouse = waypoint != nullptr;
    h.WaypointProtected = Protected(waypoint);
    h.EditMode = v.GetEditMode();
    h.AlarmZoneAtMouse = v.GetAlarmZoneAtMouse() != nullptr;
    h.DistancePointAtMouse = v.GetDistancePointAtMouse() != nullptr;
    TGeoPoint ship;
    // OwnShipPosition fills ship, but only its success result is used here.
    h.OwnShipHasPosition = OwnShipPosition(ship);
    // Any nonzero navigation state counts as navigating; without a boat the flag is false.
    h.OwnShipNavigating = FEnv.Boat && FEnv.Boat->GetNavigationState() != 0;
    h.TrackingAutoPos = v.GetTrackingAutoPos();
    // The dialog items are enabled from whether a callback is installed, which matches the checks
    // RunMenuCommand makes before calling it.
    h.WaypointDialogAvailable = bool(WaypointEditExecute());
    h.RoutePointDialogAvailable = bool(RoutePointSettingsExecute());
    return h;
}

namespace {

// Adds the item tree recursively: a separator becomes a Qt separator, a SubMenu becomes a nested
// QMenu, and every other item becomes an action that passes itself to run.
void AddMenuItems(QMenu *menu, const std::vector<TViewerMenuItem> &items,
                  const std::function<void(const TViewerMenuItem &)> &run) {
    for (const TViewerMenuItem &item : items) {
        if (item.Command == TViewerMenuCommand::Separator) {
            menu->addSeparator();
        } else if (item.Command == TViewerMenuCommand::SubMenu) {
            QMenu *sub = menu->addMenu(item.Caption);
            // A disabled submenu still gets its children added, so they appear greyed out rather
            // than missing.
            sub->setEnabled(item.Enabled);
            AddMenuItems(sub, item.Items, run);
        } else {
            QAction *action = menu->addAction(item.Caption);
            action->setEnabled(item.Enabled);
            // The item and run are captured by value because the item vector is a temporary in
            // ShowContextMenu. The connection's context is the menu, so it ends when the menu is
            // destroyed.
            QObject::connect(action, &QAction::triggered, menu, [item, run] { run(item); });
        }
    }
}

}  // namespace

// Records what lies under the mouse at right-click time in FMenuHit, so a command acts on that
// object even if the mouse has moved by the time an item is chosen. Position and Point keep
// TMenuHit defaults when the viewer reports no mouse position.
void TFrameViewer::ShowContextMenu() {
    TNavViewerControl &v = *FViewer;
    FMenuHit = TMenuHit();
    if (const TGeoPoint *p = v.GetMousePosition()) FMenuHit.Position = *p;
    if (const TPoint *p = v.GetMousePoint()) FMenuHit.Point = *p;
    FMenuHit.Route = v.GetRouteAtMouse();
    FMenuHit.RoutePoint = v.GetRoutePointAtMouse();
    FMenuHit.Waypoint = v.GetWaypointAtMouse();
    FMenuHit.AlarmZone = v.GetAlarmZoneAtMouse();
    FMenuHit.DistancePoint = v.GetDistancePointAtMouse();
    FMenuHit.Section = v.GetNetworkSectionAtMouse();
    FMenuHit.SectionDistance = v.GetNetworkDistanceAtMouse();
    // clear() removes the actions but not the submenu objects, which remain children of PopupMenu.
    // They are deleted after control returns to the event loop, so submenus from earlier clicks do
    // not pile up.
    PopupMenu->clear();
    for (QMenu *old : PopupMenu->findChildren<QMenu *>(Qt::FindDirectChildrenOnly))
        old->deleteLater();
    // Any exception a command throws is reported here instead of escaping the Qt signal handler.
    AddMenuItems(PopupMenu, BuildViewerContextMenu(TakeHitSnapshot()),
                 [this](const TViewerMenuItem &item) {
                     try {
                         RunMenuCommand(item);
                     } catch (...) {
                         ReportCurrentException();
                     }
                 });
}

// The cursor is updated on every button release. The menu is built only for the right button with
// ContextMenuEnabled set, and an empty menu is not shown. x and y are viewer-local and are mapped
// to global coordinates.
void TFrameViewer::ViewerMouseUp(int32_t button, uint32_t shift, int32_t x, int32_t y) {
    UpdateCursor(shift);
    if (button != ViewerMouseButton::Right || !ContextMenuEnabled) return;
    ShowContextMenu();
    if (!PopupMenu->isEmpty()) PopupMenu->popup(FViewer->mapToGlobal(QPoint(x, y)));
}

// ---- commands -----------------------------------------------------------------------------

void TFrameViewer::RunMenuCommand(const TViewerMenuItem &item) {
    using C = TViewerMenuCommand;
    // Commands read the hit captured when the menu opened, not the viewer's current state.
    const TMenuHit &hit = FMenuHit;
    // An item's chart released while the menu was open names no chart: its item does nothing.
    const bool chartGone = (item.Command == C::HideS57Chart && !item.S57) ||
                           ((item.Command == C::BringToFront || item.Command == C::HideChartBorder ||
                             item.Command == C::ShowChartBorder || item.Command == C::HideChart) &&
                            !item.Raster);
    if (chartGone) return;
    switch (item.Command) {
    case C::BringToFront: SetFrontChart(item.Raster); break;
    case C::SendToBack: SetBackChart(FViewer->GetFocusChart()); break;
    case C::ResetChartOrder: ResetChartOrder(nullptr); break;
    // Hiding one border also clears the front/back order and hides every chart border, through
    // ResetChartOrder.
    case C::HideChartBorder: ResetChartOrder(item.Raster); break;
    case C::ShowChartBorder: ShowChartBorder(item.Raster); break;
    case C::HideChart: HideChart(item.Raster); break;
    case C::HideS57Chart: HideS57Chart(item.S57); break;
    case C::PutChartUpright:
        if (IRasterChart *focus = FViewer->GetFocusChart())
            FViewer->SetViewRotation(focus->GetRotationAngle());
        break;
    case C::Zoom100: Zoom100AtMouse(); break;
    case C::NavigateToMouse:
        // Passes the waypoint and network section under the mouse along with the position, so
        // navigation can aim at the object rather than just the point.
        FEnv.NavigateToObject(hit.Position, hit.Waypoint, hit.Section, hit.SectionDistance, -1.0,
                              true);
        break;
    case C::NewRoute:
        // A null route starts a new route, seeded with the clicked position and the network
        // section with its distance.
        if (OnRouteEdit) OnRouteEdit(*this, nullptr, hit.SectionDistance, hit.Section, &hit.Position);
        break;
    case C::EditRoute:
        // Without its route (gone while the menu was open) this would start a new one.
        // No first point: the route has its points (a position would be added as another).
        if (OnRouteEdit && hit.Route) OnRouteEdit(*this, hit.Route, 0.0, nullptr, nullptr);
        break;
    case C::DeleteRoute: FEnv.DeleteRoute(hit.Route, true); break;
    case C::StartRoute:
        // Activates from the first point, stamped with the GPS clock's UTC time; a route with no
        // points is ignored.
        if (hit.Route && hit.Route->GetPointCount() > 0)
            FEnv.ActivateRoute(hit.Route->GetPoint(0), true, 0.0,
                               NavMsgGetGPSClock()->GetDateTimeUTC());
        break;
    case C::StopRoute: FEnv.DeactivateRoute(); break;
    case C::NavigateToRoutePoint:
        if (hit.RoutePoint) FEnv.SetActiveRoutePoint(hit.RoutePoint);
        break;
    case C::DeleteRoutePoint:
        if (hit.RoutePoint) FEnv.DeleteRoutePoint(hit.RoutePoint);
        break;
    case C::RoutePointSettings:
        if (hit.RoutePoint && RoutePointSettingsExecute()) {
            // Kept across the dialog: what ends meanwhile is announced as nothing.
            TKeptObject<IWptRoutePoint> point = hit.RoutePoint;
            // The notification is posted only when the dialog reports success and the point still
            // exists afterwards.
            if (RoutePointSettingsExecute()(FEnv, point) && point) FEnv.Post(43, point.get());
        }
        break;
    case C::NewWaypoint: NewWaypointAtMouse(); break;
    case C::EditWaypoint:
        if (hit.Waypoint && WaypointEditExecute()) {
            // The dialog takes a list, so the single waypoint under the mouse is wrapped in a
            // one-item list.
            TNavPtr<IWptWaypointList> list(WptWaypointListCreate(0));
            list->Add(hit.Waypoint);
            if (WaypointEditExecute()(FEnv, list.get())) FEnv.Post(12, hit.Waypoint.get());
        }
        break;
    case C::DeleteWaypoint: DeleteWaypointAsked(hit.Waypoint); break;
    case C::NavigateToWaypoint: FEnv.GotoWaypoint(hit.Waypoint); break;
    case C::DeleteAlarmZone: FEnv.DeletePolygon(hit.AlarmZone, true); break;
    case C::DeleteDistancePoint:
        FViewer->DeleteDistancePoint(hit.DistancePoint);
        RaiseStateChanged();
        break;
    case C::FindGPSPosition: FindGPSPosition(); break;
    case C::SetGPSPosition: SetGPSPositionAtMouse(); break;
    case C::SetGPSTrackingPosition: SetGPSTrackingPositionAtMouse(); break;
    case C::Properties:
        if (OnProperties) OnProperties(*this);
        break;
    case C::Separator:
    case C::SubMenu: break;
    }
}

// Clears both the front and back chart and hides the border of each chart the viewer lists.
// alsoHide is hidden explicitly as well, which only matters when it is not among those charts.
// RefreshCharts then redraws.
void TFrameViewer::ResetChartOrder(IRasterChart *alsoHide) {
    FViewer->SetBackChart(nullptr);
    FViewer->SetFrontChart(nullptr);
    for (int32_t i = 0, n = FViewer->GetChartCount(); i < n; ++i)
        if (IRasterChart *chart = FViewer->GetChart(i)) chart->SetBorderHidden(true);
    if (alsoHide) alsoHide->SetBorderHidden(true);
    FViewer->RefreshCharts();
}

// Showing a border also brings that chart to the front, so the border is not drawn under another
// chart.
void TFrameViewer::ShowChartBorder(IRasterChart *chart) {
    if (!chart) return;
    chart->SetBorderHidden(false);
    SetFrontChart(chart);
    FViewer->UpdateView();
}

// Zooms to 100 percent about the geographic position and screen pixel captured at the right-click.
// If tracking is active its position is recomputed, and the new view state is then stored.
void TFrameViewer::Zoom100AtMouse() {
    const TGeoPoint at = FMenuHit.Position;
    const TDouble2 pixel{double(FMenuHit.Point.X), double(FMenuHit.Point.Y)};
    FViewer->Zoom100At(&at, &pixel);
    if (FViewer->GetTrackingActive()) FViewer->UpdateTrackingPosition();
    CaptureViewerState();
}

// Used by F6 and anchored at the view centre. It does nothing when the viewer may not move or
// zoom, or reports no centre.
void TFrameViewer::ZoomTo100AtCentre() {
    if (!FViewer->GetCanMove() || !FViewer->GetCanZoom()) return;
    const TGeoPoint *position = FViewer->GetCenterPosition();
    const TDouble2 *point = FViewer->GetCenterPoint();
    if (!position || !point) return;
    const TGeoPoint at = *position;
    const TDouble2 pixel = *point;
    FViewer->Zoom100At(&at, &pixel);
    CaptureViewerState();
}

// Moves the boat to the clicked position. If a route is active, a message carrying that route is
// sent; then listeners get viewer event 0. It does nothing without a boat.
void TFrameViewer::SetGPSPositionAtMouse() {
    if (!FEnv.Boat) return;
    FEnv.Boat->SetPosition(FMenuHit.Position);
    if (IWptRoute *active = FEnv.GetActiveRoute()) FEnv.Send(0x40000048, intptr_t(active));
    if (OnViewerEvent) OnViewerEvent(*this, TViewerEvent{0, nullptr});
}

// Stores the tracking cursor as fractions of the viewer size, so it does not depend on the window
// size; a click at (200,150) in an 800x600 view gives (0.25,0.25). A zero size returns early to
// avoid dividing by zero.
void TFrameViewer::SetGPSTrackingPositionAtMouse() {
    const int32_t w = FViewer->width(), h = FViewer->height();
    if (w <= 0 || h <= 0) return;
    const TFloat2 plot{float(FMenuHit.Point.X) / float(w), float(FMenuHit.Point.Y) / float(h)};
    FViewer->SetTrackingCursorPos(&plot);
    RegWriteGPSPlotPosition(objectName(), plot);
}

// Creates a waypoint at the click, at altitude 0, using the database's first waypoint type or null
// if there are none. It lets the dialog edit it, deleting it on cancel, then adds it to the user's
// group. It needs both the user database and the dialog callback.
void TFrameViewer::NewWaypointAtMouse() {
    IWptDatabase *database = FEnv.UserDatabase;
    if (!database || !WaypointEditExecute()) return;
    TNavPtr<IWptWaypointList> list(WptWaypointListCreate(0));
    IWptWaypointType *type =
        database->GetWaypointTypeCount() > 0 ? database->GetWaypointType(0) : nullptr;
    const TGeoPoint3 position{FMenuHit.Position.Lat, FMenuHit.Position.Lon, 0.0};
    IWptWaypoint *waypoint = database->NewWaypoint(nullptr, position, type);
    if (!waypoint) return;
    // From here on, any throw, including the one from RaiseIfError below, deletes the waypoint
    // through the guard.
    TNewWaypointGuard guard(waypoint);
    int32_t err = 0;
    waypoint->SetNamePosition(8, err);
    RaiseIfError(err);
    list->Add(waypoint);
    if (!WaypointEditExecute()(FEnv, list.get())) {
        guard.Delete();
        return;
    }
    guard.Keep();
    if (IWptManager *manager = FEnv.WaypointManager)
        if (IWptWaypointGroup *group = manager->GetUserGroup()) {
            // The chart shows the waypoints of its visible groups only: outside the user's
            // group the new waypoint would be on no chart, now or after a restart.
            if (group->GetDatabase() == database) {
                group->AddWaypoint(waypoint, err);
                RaiseIfError(err);
            }
            // The group is made visible and added to the environment's group list even when its
            // database differs and the waypoint was not added to it.
            group->SetVisible(true, GroupValue);
            if (FEnv.WaypointGroupList && FEnv.WaypointGroupList->IndexOf(group) < 0)
                FEnv.WaypointGroupList->Add(group);
        }
    FEnv.Post(10, waypoint, 1);
}

// Asks first, with the waypoint name put in place of %s; only Yes goes on. A null waypoint returns
// at once.
void TFrameViewer::DeleteWaypointAsked(IWptWaypoint *waypoint) {
    if (!waypoint) return;
    const QString name = StrWToWide(waypoint->GetName());
    if (MsgBox(LanguageText(ViewerText::ConfirmDeleteWaypoint).replace(QStringLiteral("%s"), name),
               mtConfirmation, MsgButtons({mbYes, mbNo})) != mrYes)
        return;
    const bool wasSelected = FViewer->GetSelectedWaypoint() == waypoint;
    // The viewer lets go of the waypoint before the database releases it; when the database
    // refuses, the viewer gets it back so the view keeps showing what is stored.
    if (wasSelected) FViewer->SetSelectedWaypoint(nullptr);
    FViewer->RemoveWaypoint(waypoint);
    int32_t err = 0;
    waypoint->DeleteFromDatabase(err);
    if (err != 0) {
        // RefreshObjects puts the still-stored waypoint back into the view before the selection is
        // restored.
        RefreshObjects();
        if (wasSelected) FViewer->SetSelectedWaypoint(waypoint);
        MsgBox(LanguageText(ViewerText::CannotDeleteWaypoint)
                   .replace(QStringLiteral("%s"), ErrorToStrA(err)),
               mtError, MsgButtons({mbOK}));
        return;
    }
    // The deletion notice is posted only after the database accepted the delete.
    FEnv.Post(0x2000000B, waypoint);
}

// ---- keys ---------------------------------------------------------------------------------

bool TFrameViewer::ViewerKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    // The cursor follows the modifiers even when keys are disabled. Returning false leaves the key
    // to other handlers; a key whose command threw counts as handled.
    UpdateCursor(ViewerShiftOf(Qt::NoButton, modifiers));
    if (!KeysEnabled) return false;
    try {
        return RunViewerKey(key, modifiers);
    } catch (...) {
        ReportCurrentException();
        return true;
    }
}

bool TFrameViewer::RunViewerKey(int key, Qt::KeyboardModifiers modifiers) {
    // Only Shift, Ctrl and Alt are compared, so a keypad Enter with Ctrl still matches despite its
    // keypad modifier. Plain Enter matches nothing and returns false.
    const Qt::KeyboardModifiers m =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (enter && m == Qt::ControlModifier) ShowChartManager(0);
    else if (enter && m == Qt::ShiftModifier) {
        if (OnProperties) OnProperties(*this);
    } else if (key == Qt::Key_Space) SetToolbarVisible(!ToolbarMain->isVisible());
    else if (key == Qt::Key_Delete) DeleteKey();
    else if (key == Qt::Key_1) ToggleTracking();
    else if (key >= Qt::Key_3 && key <= Qt::Key_8) {
        // Keys 3 to 8 select tracking modes 1 to 6, so key 5 gives mode 3, whatever modifiers are
        // held. Keys 2 and 9 are not handled.
        SetTrackingMode(key - Qt::Key_3 + 1);
        CaptureViewerState();
        UpdateActions();
    } else if (key == Qt::Key_B && m == Qt::ControlModifier) SetShowChartBounds(!GetShowChartBounds());
    else if (key == Qt::Key_V && m == (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))
        ResetBoatMotion();
    else if (key == Qt::Key_F5) FindGPSPosition();
    else if (key == Qt::Key_F6) ZoomTo100AtCentre();
    else if (key == Qt::Key_F8) {
        SetTrackingZoom100(!FViewer->GetTrackingZoom100());
        UpdateActions();
    } else if (key == Qt::Key_F9 && m == Qt::ControlModifier) ActionChartSelectExecute();
    else return false;
    return true;
}

// Tries three targets in order: the selected point of the edited route, then an unprotected
// selected waypoint in waypoint mode, then the selected point of the edited alarm zone in
// alarm-zone mode. A protected waypoint falls through to the zone check, which then returns
// because the mode differs.
void TFrameViewer::DeleteKey() {
    TNavViewerControl &v = *FViewer;
    IWptRoutePoint *point = v.GetSelectedRoutePoint();
    if (point && v.GetEditRoute() && point->GetRoute() == v.GetEditRoute()) {
        FEnv.DeleteRoutePoint(point);
        return;
    }
    const int32_t mode = v.GetEditMode();
    IWptWaypoint *waypoint = v.GetSelectedWaypoint();
    if (mode == NavViewerEditMode::Waypoints && waypoint && !waypoint->IsProtected()) {
        DeleteWaypointAsked(waypoint);
        return;
    }
    IWptPolygon *zone = v.GetEditAlarmZone();
    NavObject *zonePoint = v.GetSelectedAlarmZonePoint();
    if (mode != NavViewerEditMode::AlarmZones || !zone || !zonePoint || zone->IsProtected())
        return;
    // The environment has no point deletion of its own for zones; the zone does it.
    int32_t err = 0;
    // The view is refreshed before RaiseIfError, so it shows the zone's actual state even when the
    // point could not be deleted.
    zone->DeletePoint(zonePoint, err);
    RefreshObjects();
    RaiseIfError(err);
}

// Bound to Ctrl+Alt+Shift+V. It keeps the boat's absolute velocity length and angle and zeroes the
// other three vectors, while keeping its run and CWD values. It does nothing without a boat state.
void TFrameViewer::ResetBoatMotion() {
    INavBoatState *state = FEnv.Boat ? FEnv.Boat->GetState() : nullptr;
    if (!state) return;
    const TVector vAbs{state->GetVAbsLength(), state->GetVAbsAngle()};
    const TVector zero{};
    state->SetState(&vAbs, &zero, &zero, &zero, state->GetVAbsAngle(), state->GetRun(),
                    state->GetCWD(), true, true, 8);
}
