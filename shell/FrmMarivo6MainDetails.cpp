// What the main window does when the main viewer reports an event or a clicked object, when
// a panel asks for a position or a details page, and the routines that route an object to
// its details panel. Objects passed in belong to the viewer's data or the environment.
#include "shell/FrmMarivo6Main.h"

#include "base/charts/KvCharts.h"
#include "base/settings/KvRegBoat.h"
#include "base/waypoints/KvWaypoints.h"
#include "chartview/FraViewer.h"
#include "chartview/NavViewerControl.h"
#include "navenv/KvWWNetwork.h"
#include "navenv/MarivoNavEnv.h"
#include "navenv/ObjectReleases.h"

#include <KvLibNav6/KvCharts.h>
#include <KvLibNav6/KvGeodesy.h>
#include <KvLibNav6/KvLanguage.h>
#include <KvLibNav6/KvPlanner.h>
#include <KvLibNav6/KvViewer.h>
#include <KvLibNav6/KvWWNetwork.h>

#include <QDockWidget>

namespace {

const TLanguageStrings SS57PickReport = {"S57 pick report", "S57-selectierapport", "S57-Auswahlbericht",
                                         "Rapport de s\u00E9lection S57", "Informe de selecci\u00F3n S57",
                                         "Rapporto di selezione S57", "S57-valgsrapport", "S57-urvalsrapport"};
// What the details panel reports while it shows a pick report.
constexpr int LinkDetailsContentS57Report = 8;

}  // namespace

// Does nothing when there is no viewer or the viewer has no frame, so in that case none of the
// frame's callbacks are set.
void TFormMarivo6Main::HookViewerEvents() {
    TFrameViewer *frame = FViewer ? FViewer->Frame() : nullptr;
    if (!frame) return;
    // Plain viewer events drop the frame argument, because OnViewerEvent always works on the main
    // viewer it looks up itself.
    frame->OnViewerEvent = [this](TFrameViewer &, const TViewerEvent &ev) { OnViewerEvent(ev); };
    // Object events pass the frame's own viewer as the sender, so OnViewerObjectEvent can tell
    // which viewer was clicked; only the main viewer may report a position.
    frame->OnObjectEvent = [this](TFrameViewer &f, const TViewerEvent &ev) { OnViewerObjectEvent(f.Viewer(), ev); };
    // The frame hands over the distance before the section, while BeginRouteEditMode takes
    // position, section and then distance; the lambda reorders them.
    frame->OnRouteEdit = [this](TFrameViewer &, IWptRoute *route, double distance, IWWSection *section,
                                const TGeoPoint *position) {
        BeginRouteEditMode(route, position, section, distance, false);
    };
    // The reporting viewer is passed on here; status-bar requests from the environment in
    // HookFrameEvents pass nullptr instead.
    frame->OnStatusUpdate = [this](TNavViewerControl &viewer, uint8_t code) { UpdateStatusBar(&viewer, code); };
    frame->OnChartSelectionChanged = [this](TFrameViewer &) { OnChartProductsChanged(); };
    // When the settings dialog is missing or returns false, nothing is refreshed; only a confirmed
    // dialog updates the action states and repaints the viewers.
    frame->OnProperties = [this](TFrameViewer &sender) {
        // The chart's "Properties" are the display options of that viewer alone.
        if (!FDialogs.SettingsViewChartViewer || !FDialogs.SettingsViewChartViewer(this, *FNavEnv, &sender)) return;
        UpdateActionStates();
        InvalidateViewers();
    };
    // A setting the frame changed itself (Ctrl+B and the like) shows in the menus at once.
    frame->OnStateChanged = [this](TFrameViewer &) { UpdateActionStates(); };
}

// FNavEnv is used without a check and must exist. Each panel's callbacks are set only when that
// panel exists.
void TFormMarivo6Main::HookFrameEvents() {
    FNavEnv->OnStatusBar = [this](int part) { UpdateStatusBar(nullptr, part); };
    // The route the environment passes is ignored, and the environment's SelectedRoute is selected
    // instead.
    FNavEnv->OnSelectRoute = [this](IWptRoute *) { SelectRoute(FNavEnv->SelectedRoute); };
    if (FRoutes) {
        FRoutes->OnCenter = [this](IWptRoutePoint *point, IWptRouteLeg *leg) { CenterOnRouteItem(point, leg); };
        // The route list passes distance, waypoint and flag in a different order from
        // ShowObjectDetails; the lambda reorders them.
        FRoutes->OnShowDetails = [this](IWWSection *section, IWWStruct *structure, double distance,
                                        IWptWaypoint *waypoint, bool flag) {
            ShowObjectDetails(section, structure, flag, waypoint, distance);
        };
        // An absent update manager or an unknown number gives a null notice. The panel is made
        // visible only when ShowNotice returns true. No section is passed and the distance is 0.0,
        // since the request comes from the route list and not from a click on the network.
        FRoutes->OnShowNotice = [this](int32_t number) {
            INavObjectUpdateManager *m = FNavEnv->ObjectUpdateManager;
            IFTMNotice *notice = m ? m->FindNotice(number) : nullptr;
            if (FLinkDetails && FLinkDetails->ShowNotice(notice, nullptr, FViewer ? FViewer->GetCalibration() : nullptr, 0.0))
                SetLinkDetailsVisible(true);
        };
        // Lets the route panel ask for the route point selected in the main viewer; it gets
        // nullptr when there is no main viewer.
        FRoutes->SelectedRoutePoint = [this]() -> IWptRoutePoint * {
            TNavViewerControl *viewer = MainViewerControl();
            return viewer ? viewer->GetSelectedRoutePoint() : nullptr;
        };
    }
    // One callback, shared by the navigation info and navigation route panels, whose parameter
    // order already matches ShowObjectDetails.
    const TFrameDetailsEvent showDetails = [this](IWWSection *section, IWWStruct *structure, bool flag,
                                                  IWptWaypoint *waypoint, double distance) {
        ShowObjectDetails(section, structure, flag, waypoint, distance);
    };
    if (FNavInfo) {
        FNavInfo->OnSelectRoute = [this](IWptRoute *route) { SelectRoute(route); };
        FNavInfo->OnShowDetails = showDetails;
    }
    if (FNavRoute) {
        FNavRoute->OnShowDetails = showDetails;
        FNavRoute->OnRepaintViewer = [this] { InvalidateViewers(); };
    }
    if (FGPSError) FGPSError->OnSettings = [this] { ShowGPSSettings(true); };
    if (FLinkDetails)
        FLinkDetails->OnLinkClicked = [this](bool &handled, const QString &id) { OnLinkClicked(handled, id); };
    // When objects of a given owner kind are released, ForgetDetailObjects drops the references
    // the window and its frames hold to them. Assigning a new watch destroys any earlier one.
    FReleaseWatch = std::make_unique<TObjectReleaseWatch>([this](TObjectOwnerKind kind) { ForgetDetailObjects(kind); });
}

// ---- viewer events --------------------------------------------------------------------------

void TFormMarivo6Main::OnViewerEvent(const TViewerEvent &ev) {
    // The viewer may be null; only kinds 10 and 19 use it, and both check it first.
    TNavViewerControl *viewer = MainViewerControl();
    switch (ev.Kind) {
    // Kind 0 updates the tracking, repaints the viewers and writes the boat's state to the
    // registry.
    case 0:
        if (FViewer) FViewer->UpdateTracking();
        InvalidateViewers();
        RegWriteBoatState(FNavEnv->Boat);
        break;
    case 1: {
        // When the object is not a raster chart, the cast gives nullptr and ShowChartInfo then
        // clears the chart selection in both chart panels.
        auto *chart = dynamic_cast<IRasterChart *>(ev.Object);
        ShowChartInfo(chart ? chart->GetChartObject() : nullptr, nullptr);
        break;
    }
    // These kinds only refresh the current-values panel. QWidget::repaint paints at once rather
    // than queueing an update.
    case 2: case 6: case 7: case 8: case 9: case 11: case 13: case 14:
        if (FNavCurrent) {
            FNavCurrent->UpdateValues(false);
            FNavCurrent->Widget()->repaint();
        }
        break;
    case 10:
        // The replay panel needs both itself and a main viewer to take the viewer's replay track
        // and time; the viewers are repainted either way.
        if (FTrackReplay && viewer) FTrackReplay->SetReplay(viewer->GetReplayTrack(), viewer->GetReplayTime());
        InvalidateViewers();
        break;
    case 12: InvalidateViewers(); break;
    // When the object is not an IChart, the cast gives nullptr; with no raster chart either,
    // ShowChartInfo clears the selection.
    case 18: ShowChartInfo(nullptr, dynamic_cast<IChart *>(ev.Object)); break;
    case 19: {
        // The viewer reports every home position it is given, this one too.
        static bool applying = false;
        // SetHomePosition makes the viewer report kind 19 again, possibly from within this call.
        // The guard stops that echo from recursing. Being a function-level static, it is shared by
        // every instance of the window.
        if (!viewer || applying) break;
        applying = true;
        viewer->SetHomePosition(FNavEnv->HomeLocation);
        applying = false;
        break;
    }
    default: break;
    }
}

void TFormMarivo6Main::OnViewerObjectEvent(TNavViewerControl *sender, const TViewerEvent &ev) {
    // An event without an object is dropped, except ReportPosition, which works from the mouse
    // position alone.
    if (!sender || (!ev.Object && ev.Kind != ObjectEventKind::ReportPosition)) return;
    const TPoint *mouse = sender->GetMousePoint();
    // When the viewer has no mouse point, a default TPoint is stored as the click point by the
    // cases below.
    const TPoint at = mouse ? *mouse : TPoint{};
    // A click on a route selects it; on the selected route it opens the section below it.
    auto routeClicked = [&](IWptRoute *route) {
        // The first click on a route only selects it. A click on the route already selected opens
        // the network section under the mouse, at the distance there. With no section under the
        // mouse, that click does nothing.
        if (route != FNavEnv->SelectedRoute) {
            SelectRoute(route);
        } else if (IWWSection *section = sender->GetNetworkSectionAtMouse()) {
            ShowSectionDetails(section, sender->GetNetworkDistanceAtMouse());
        }
    };
    // A route begins and ends at a marina: its symbol there stands above the route's end, and
    // a click on it opens the marina's page as it does with routes hidden.
    auto routeEndSymbol = [&](IWptRoutePoint *point) -> IWptWaypoint * {
        // Only a first point (no previous) or a last point (no next) can be under a marina symbol;
        // an inner point returns nullptr and is treated as a click on its route.
        if (point->GetPrevious() && point->GetNext()) return nullptr;
        return sender->GetWaypointAtMouse();
    };
    switch (ev.Kind) {
    case ObjectEventKind::Chart: {
        auto *chart = dynamic_cast<IRasterChart *>(ev.Object);
        ShowChartInfo(chart ? chart->GetChartObject() : nullptr, nullptr);
        break;
    }
    case ObjectEventKind::Route:
        if (auto *route = dynamic_cast<IWptRoute *>(ev.Object)) routeClicked(route);
        break;
    case ObjectEventKind::RoutePoint:
        if (auto *point = dynamic_cast<IWptRoutePoint *>(ev.Object); point && point->GetRoute()) {
            // In route edit mode an end point stays a route click even over a marina. The marina
            // path returns before UpdateActionStates, while the route path refreshes the actions
            // afterwards.
            if (IWptWaypoint *marina = routeEndSymbol(point); marina && FEditMode != EditMode::Route) {
                ShowWaypointDetails(marina);
                break;
            }
            routeClicked(point->GetRoute());
            UpdateActionStates();
        }
        break;
    // A failed cast gives nullptr, and ShowWaypointDetails then returns without showing anything.
    case ObjectEventKind::Waypoint: ShowWaypointDetails(dynamic_cast<IWptWaypoint *>(ev.Object)); break;
    case ObjectEventKind::Notice: {
        IWptRoute *under = sender->GetRouteAtMouse();
        // A notice lying over a route that is not selected only selects that route; the notice is
        // shown on the next click, once the route is the selected one.
        if (under && under != FNavEnv->SelectedRoute) {
            SelectRoute(under);
            break;
        }
        // The click point is stored on the viewer first; the section and distance under the mouse
        // are then passed along with the notice. The panel is made visible only when ShowNotice
        // succeeds.
        sender->SetSectionClickPoint(at.X, at.Y);
        if (FLinkDetails && FLinkDetails->ShowNotice(ev.Object, sender->GetNetworkSectionAtMouse(),
                                                     sender->GetCalibration(), sender->GetNetworkDistanceAtMouse()))
            SetLinkDetailsVisible(true);
        break;
    }
    case ObjectEventKind::WaterReport:
        // The click point is stored on the viewer before the report is shown, as with notices and
        // content.
        sender->SetWaterReportClickPoint(at.X, at.Y);
        ShowWaterReport(ev.Object);
        break;
    case ObjectEventKind::S57Object: ShowS57ObjectDetails(sender, ev.Object); break;
    case ObjectEventKind::Content:
        sender->SetObjectClickPoint(at.X, at.Y);
        ShowContentDetails(ev.Object);
        break;
    case ObjectEventKind::Other:
        sender->SetOtherClickPoint(at.X, at.Y);
        break;
    case ObjectEventKind::ReportPosition:
        // Only the main viewer's position report counts. With no geographic mouse position nothing
        // changes; otherwise both the user report panel and the viewer's report marker get the
        // same position.
        if (sender != MainViewerControl()) break;
        if (const TGeoPoint *p = sender->GetMousePosition()) {
            if (FUserReport) FUserReport->SetPosition(*p);
            sender->SetReportPosition(*p);
        }
        break;
    default: break;
    }
}

// ---- charts and S-57 picks --------------------------------------------------------------------

void TFormMarivo6Main::ShowChartInfo(IRasterChart *chart, IChart *s57Chart) {
    // A raster chart takes precedence over an S-57 chart; when neither is given, both panels
    // select a default TGUID.
    if (chart) {
        IRasterChartInfo *info = chart->GetInfo();
        // A chart without info or without a GUID also ends up as a default TGUID, the same value
        // the clearing branch passes.
        const TGUID guid = info && info->GetGUID() ? *info->GetGUID() : TGUID{};
        if (FChartInfo) FChartInfo->SelectChart(guid);
        if (FChartLegend) FChartLegend->SelectChart(guid);
    } else if (s57Chart) {
        const QString file = ChartGetFileName(s57Chart);
        if (FChartInfo) FChartInfo->SelectS57Chart(file);
        if (FChartLegend) FChartLegend->SelectS57Chart(file);
    } else {
        if (FChartInfo) FChartInfo->SelectChart(TGUID{});
        if (FChartLegend) FChartLegend->SelectChart(TGUID{});
    }
}

void TFormMarivo6Main::ShowS57ObjectDetails(TNavViewerControl *viewer, NavObject *object) {
    // Without a viewer or an S-57 pick, the previous report is left untouched. Otherwise it is
    // reset first, so no second object, chart or folder of an earlier pick stays behind.
    auto *pick = dynamic_cast<IS57Object *>(object);
    if (!viewer || !pick) return;
    FS57Report = TS57Report();
    FS57Report.Viewer = viewer;
    FS57Report.Pick = pick;
    // Overlapping cells: the feature of the second cell under the mouse is described too.
    if (pick->HasSecondChartObject() && viewer->GetS57ChartAtMouseCount() > 1)
        if (IChart *second = viewer->GetS57ChartAtMouse(1))
            if (IS57Object *other = second->GetPickObject()) {
                FS57Report.SecondChart = second;
                FS57Report.Second = other;
            }
    // The report's attachments are files next to the cells it describes, and only those.
    for (int i = 0; i < std::min(viewer->GetS57ChartAtMouseCount(), 2); ++i)
        if (IChart *cell = viewer->GetS57ChartAtMouse(i)) FS57Report.Folders << ChartGetFolder(cell);
    // The pick's cell is looked up by name in the chart manager. When it is not found, Chart stays
    // null and RetitleS57PickReport can then only rename the panel.
    int32_t index = -1;
    if (FNavEnv->ChartManager && ChartManagerFindChart(FNavEnv->ChartManager, S57ObjectGetChartName(pick), index)) {
        FS57Report.Chart = FNavEnv->ChartManager->GetChart(index);
        ShowChartInfo(nullptr, FS57Report.Chart);
    }
    // The panel is made visible only when it accepts the HTML; the folders limit which attachments
    // the page can use.
    if (FLinkDetails && FLinkDetails->ShowHTMLText(LanguageText(SS57PickReport), S57ReportHTML(), FS57Report.Folders))
        SetLinkDetailsVisible(true);
}

QString TFormMarivo6Main::S57ReportHTML() const {
    // Gives an empty string when no report is held. Both objects are described with the main
    // pick's viewer calibration and the environment's S-52 library.
    TNavViewerControl *viewer = FS57Report.Viewer;
    if (!viewer || !FS57Report.Pick) return {};
    IGeodeticCalibration *calibration = viewer->GetCalibration();
    QString html = S57ObjectGetDetailsHTML(FS57Report.Pick, calibration, FNavEnv->S52Library, true);
    // The second object is added only while its cell still returns it as its pick object;
    // otherwise it is left out of the text.
    if (FS57Report.Second && FS57Report.SecondChart && FS57Report.SecondChart->GetPickObject() == FS57Report.Second)
        html += S57ObjectGetDetailsHTML(FS57Report.Second, calibration, FNavEnv->S52Library, false);
    return html;
}

void TFormMarivo6Main::RetitleS57PickReport() {
    // Acts only while the details panel reports the pick-report content.
    if (!FLinkDetails || FLinkDetails->ContentType() != LinkDetailsContentS57Report) return;
    // The pick is the viewer's until its next pick or until it lets go of it; its cell still
    // holding it tells it lives, and the report is written again in the new language.
    if (FS57Report.Viewer && FS57Report.Chart && FS57Report.Chart->GetPickObject() == FS57Report.Pick)
        FLinkDetails->ShowHTMLText(LanguageText(SS57PickReport), S57ReportHTML(), FS57Report.Folders);
    else if (QDockWidget *panel = Panel(QStringLiteral("DockablePanelLinkDetails")))
        panel->setWindowTitle(LanguageText(SS57PickReport));
}

// ---- panels -------------------------------------------------------------------------------------

void TFormMarivo6Main::CenterOnRouteItem(IWptRoutePoint *point, IWptRouteLeg *leg) {
    // Centres only the main viewer; without one, nothing happens.
    TNavViewerControl *viewer = MainViewerControl();
    if (!viewer) return;
    // While a followed route is tracked, the view belongs to the own ship.
    if (FNavEnv->GetRouteNavigation() && viewer->GetTrackingActive()) return;
    TGeoPoint position{};
    // A leg takes precedence over a point. A leg whose section has no geometry returns without
    // moving the view.
    if (leg) {
        IWWSection *section = leg->GetSection();
        IWWSectionGeometry *geometry = section ? section->GetGeometry() : nullptr;
        if (!geometry) return;
        TGeoPoint3 p3{};
        // The leg's distance along the section geometry gives a global point. It is converted to
        // geographic coordinates in the program's geodetic frame, and only latitude and longitude
        // are kept.
        GlobalToGeo3(p3, geometry->PointAt(leg->GetDistance()), ProgramGeodeticFrame());
        position = TGeoPoint{p3.Lat, p3.Lon};
    } else if (const TRoutePosition *p = point ? point->GetPosition() : nullptr) {
        position = TGeoPoint{p->Lat, p->Lon};
    } else {
        return;
    }
    // Zooms to 100% at the item, using the viewer's current centre point as the screen position.
    viewer->Zoom100At(&position, viewer->GetCenterPoint());
}

void TFormMarivo6Main::OnLinkClicked(bool &handled, const QString &identifier) {
    IWWNetwork *network = FNavEnv->WaterwayNetwork;
    auto *panel = dynamic_cast<IFrameLinkDetailsStruct *>(FLinkDetailsStruct.get());
    // Does nothing when an earlier handler set handled, or without a network or structure panel;
    // this routine itself never sets handled.
    if (handled || !network || !panel) return;
    int32_t index = -1;
    // The identifier is looked up among the network's structures; an unknown identifier leaves the
    // panels as they are.
    if (!WWNetworkFindStruct(network, identifier, index)) return;
    // The structure panel is shown when ShowStruct succeeds and hidden when it fails.
    SetLinkDetailsStructVisible(panel->ShowStruct(network->GetStruct(index), FViewer ? FViewer->GetCalibration() : nullptr));
}

void TFormMarivo6Main::SetLinkDetailsStructVisible(bool v) {
    SetPanelVisible(QStringLiteral("DockablePanelLinkDetailsStruct"), v);
}

// ---- detail routines ----------------------------------------------------------------------------

void TFormMarivo6Main::ShowWaypointDetails(IWptWaypoint *waypoint) {
    // Tried in order: a link to a network structure, a geo add-on link, then the marina page and
    // finally the plain waypoint page.
    if (!waypoint || !FLinkDetails) return;
    IWptEntryLink *link = waypoint->GetEntryLink();
    const QString text = link ? WptEntryLinkGetText(link) : QString();
    // The first eight characters are compared case-insensitively: a text starting "WWStruct"
    // matches, while a text shorter than eight characters never does.
    if (!text.isEmpty() && text.left(8).compare(QLatin1String("wwstruct"), Qt::CaseInsensitive) == 0) {
        auto *panel = dynamic_cast<IFrameLinkDetailsStruct *>(FLinkDetailsStruct.get());
        // Without a structure panel, or when the link is not shown, the structure panel is hidden.
        SetLinkDetailsStructVisible(panel && panel->ShowStructLink(text));
        return;
    }
    // A geo add-on link that fails falls through to the marina and waypoint pages.
    if (!text.isEmpty() && FLinkDetails->ShowGeoAddLink(text, nullptr)) {
        SetLinkDetailsVisible(true);
        return;
    }
    // A marina: what the guide or the add-on data says of it is more than its position.
    SetLinkDetailsVisible(FLinkDetails->ShowMarina(waypoint) || FLinkDetails->ShowWaypoint(waypoint, false));
}

void TFormMarivo6Main::ShowWaterReport(NavObject *object) {
    // A report that is not shown leaves the panel's visibility as it was, unlike
    // ShowSectionDetails, which hides the panel on failure.
    if (object && FLinkDetails && FLinkDetails->ShowWaterReport(object)) SetLinkDetailsVisible(true);
}

void TFormMarivo6Main::ShowSectionDetails(IWWSection *section, double distance) {
    TNavViewerControl *viewer = MainViewerControl();
    // A selected bridge or lock keeps its own page.
    if (!FLinkDetails || (viewer && viewer->GetSelectedStructureCount() != 0)) return;
    SetLinkDetailsVisible(FLinkDetails->ShowSection(section, FViewer ? FViewer->GetCalibration() : nullptr, distance));
}

void TFormMarivo6Main::ShowObjectDetails(IWWSection *section, IWWStruct *structure, bool flag,
                                         IWptWaypoint *waypoint, double distance) {
    // Without the details panel, nothing is shown.
    if (!FLinkDetails) return;
    IGeodeticCalibration *calibration = FViewer ? FViewer->GetCalibration() : nullptr;
    // A structure takes precedence over a section. A waypoint is handled after both, so when one
    // is given, its page is the last shown and its result alone decides the visibility; the flag
    // reaches only ShowWaypoint.
    if (structure)
        SetLinkDetailsVisible(FLinkDetails->ShowStruct(structure, calibration));
    else if (section)
        SetLinkDetailsVisible(FLinkDetails->ShowSection(section, calibration, distance));
    if (waypoint) SetLinkDetailsVisible(FLinkDetails->ShowMarina(waypoint) || FLinkDetails->ShowWaypoint(waypoint, flag));
}

void TFormMarivo6Main::ShowContentDetails(NavObject *object) {
    // The panel is made visible only when ShowContent succeeds; failure leaves its visibility
    // unchanged.
    if (object && FLinkDetails && FLinkDetails->ShowContent(object)) SetLinkDetailsVisible(true);
}

// ---- clicks on the network ------------------------------------------------------------------

void TFormMarivo6Main::OnNetworkClicked(const TNavNotification &n) {
    // The click was posted: only objects of the network shown now are taken.
    TNavViewerControl *viewer = MainViewerControl();
    IWWNetwork *network = FNavEnv->WaterwayNetwork;
    // P1 carries an object's address as an integer; zero means no object, and nothing is done.
    if (!viewer || !network || !n.P1) return;
    IGeodeticCalibration *calibration = viewer->GetCalibration();
    if (n.Code == NavNotify::ShowSectionDetails) {
        IWWSection *section = nullptr;
        // Scans until GetSection returns null, comparing addresses only, so an address that is no
        // longer among the network's sections matches nothing.
        for (int32_t i = 0; IWWSection *s = network->GetSection(i); ++i)
            if (intptr_t(s) == n.P1) section = s;
        if (section) ShowSectionDetails(section, n.Value);
        return;
    }
    // Clicks on structures need the structure panel, and the clicked structure must be one of the
    // main viewer's selected structures.
    auto *panel = dynamic_cast<IFrameLinkDetailsStruct *>(FLinkDetailsStruct.get());
    if (!panel) return;
    // The viewer lets go of its selection with its network, so a selected structure is alive.
    std::vector<IWWStruct *> selected;
    IWWStruct *clicked = nullptr;
    for (int32_t i = 0; i < viewer->GetSelectedStructureCount(); ++i)
        if (IWWStruct *s = viewer->GetSelectedStructure(i)) {
            selected.push_back(s);
            if (intptr_t(s) == n.P1) clicked = s;
        }
    // The whole selection is passed with the clicked structure. A click on a structure that is not
    // selected does nothing.
    if (clicked) SetLinkDetailsStructVisible(panel->ShowStructs(clicked, calibration, selected, false));
}

// ---- network and database reload ------------------------------------------------------------

void TFormMarivo6Main::ForgetDetailObjects(TObjectOwnerKind kind) {
    // Releasing charts drops the held S-57 report and the chart status panel's chart, and leaves
    // the viewer untouched.
    if (kind == TObjectOwnerKind::Charts) {
        FS57Report = TS57Report();
        if (FChartStatus) FChartStatus->ClearChart();
        return;
    }
    // The highlighted object may be a notice of the object data.
    if (FViewer) FViewer->SetHighlightObject(nullptr);
    // For object data, clearing the highlight is enough. Every other kind also clears the route
    // panel's objects, the chart status and the viewer's selection, selected route point and
    // edited route.
    if (kind == TObjectOwnerKind::ObjectData) return;
    if (FNavRoute) FNavRoute->ForgetObjects();
    if (FChartStatus) FChartStatus->ClearChart();
    if (FViewer) {
        FViewer->ClearSelectedObject();
        FViewer->SetHighlightObject(nullptr);
        FViewer->SetSelectedRoutePoint(nullptr);
        FViewer->SetEditRoute(nullptr);
    }
}

void TFormMarivo6Main::RebuildWptDatabases() {
    // Only a database that a newer file replaces frees what the frames show; an unchanged
    // one keeps its objects, and the pages stay as they are.
    bool replacing = false;
    // The callback captures a local by reference, so it is set only for the rebuild and reset
    // right after it, before the local goes out of scope.
    FNavEnv->OnAddOnDatabaseReplacing = [&replacing] { replacing = true; };
    FNavEnv->RebuildWptDatabaseInfo();
    FNavEnv->OnAddOnDatabaseReplacing = nullptr;
    if (replacing) ShowDetailsAgain();
}

void TFormMarivo6Main::ShowDetailsAgain() {
    // Refills the route list. The structure panel is shown when ShowForgotten reports a page, and
    // it is not hidden otherwise.
    if (FNavRoute) FNavRoute->FillRouteList();
    auto *structs = dynamic_cast<IFrameLinkDetailsStruct *>(FLinkDetailsStruct.get());
    if (structs && structs->ShowForgotten(FViewer ? FViewer->GetCalibration() : nullptr))
        SetLinkDetailsStructVisible(true);
}
