/*
 * Turns a TActionSnapshot into TUiStates in one pass that touches no widget. ComputeActionStates
 * seeds every action row from the action table and the snapshot's Available flags. A fixed
 * sequence of group functions then overrides named rows through TStateWriter, and PanelStates
 * fills the panel and toolbar fields last. A later write to the same field of a row wins, and the
 * two layer flags are read back from the finished rows at the very end. Without LayoutReady
 * nothing is computed and only UpdateOnlyCaption is set.
 */
#include "shell/MarivoActionStates.h"

#include "shell/MarivoActionTable.h"

#include <string_view>

// The same texts as the rows of ActionRouteStart and ActionRouteStop, whose caption the
// route command switches between.
const TLanguageStrings SStartSelectedRoute = {
    "Start selected route", "Geselecteerde route starten", "Gew\u00E4hlte Route starten",
    "D\u00E9marrer l'itin\u00E9raire s\u00E9lectionn\u00E9", "Iniciar la ruta seleccionada",
    "Avvia la rotta selezionata", "Start valgt rute", "Starta vald rutt"};
const TLanguageStrings SStopCurrentRoute = {
    "Stop current route", "Huidige route stoppen", "Aktuelle Route beenden",
    "Arr\u00EAter l'itin\u00E9raire en cours", "Detener la ruta actual", "Interrompi la rotta corrente",
    "Stop aktuel rute", "Stoppa aktuell rutt"};

namespace {

// Indexed by TStatePanel, so the order of these names must follow the enum's order entry for
// entry.
const char *const PanelNames[StatePanelCount] = {
    "DockablePanelAlarmZone",     "DockablePanelProximityAlarm", "DockablePanelAnchorGuard",
    "DockablePanelChartInfo",     "DockablePanelChartLegend",    "DockablePanelChartStatus",
    "DockablePanelCoVadem",       "DockablePanelDepthViewer",    "DockablePanelGRIB",
    "DockablePanelLinkDetails",   "DockablePanelLinkDetailsStruct", "DockablePanelNavInfo",
    "DockablePanelNavInfoCurrent", "DockablePanelNavInfoRoute",  "DockablePanelRoute",
    "DockablePanelRouteSettings", "DockablePanelNMEA",           "DockablePanelPolarDiagram",
    "DockablePanelSimulation",    "DockablePanelTextMessages",   "DockablePanelTides",
    "DockablePanelTrackReplay",   "DockablePanelUserReport",     "DockablePanelViewerExtra1",
    "DockablePanelViewerExtra2",  "DockablePanelZoS",            "DockablePanelAISTargetInfo",
    "DockablePanelAISTargetList"};

// Writes the states of named rows; a rule's Enabled never lifts the availability rule.
class TStateWriter {
public:
    TStateWriter(TUiStates &out, const TActionSnapshot &s) : FOut(out), FSnap(s) {}
    // The index from ActionIndex is used without a check, so every name passed to the writer must
    // be a row of the action table. A gives the raw row for fields the helpers do not cover, and
    // it does not consult availability.
    TActionState &A(std::string_view name) {
        const int i = ActionIndex(name);
        return FOut.Actions[size_t(i)];
    }
    void Enabled(std::string_view name, bool value) {
        const int i = ActionIndex(name);
        // Example: with Available false the row stays disabled even for value true; with Available
        // true, value false still disables it.
        FOut.Actions[size_t(i)].Enabled = value && Available(i);
    }
    void Checked(std::string_view name, bool value) {
        TActionState &a = A(name);
        // Sets Checkable as well, so a row whose table entry has AutoCheck false still gets its
        // check mark from the states.
        a.Checkable = true;
        a.Checked = value;
    }
    void Visible(std::string_view name, bool value) { A(name).Visible = value; }

private:
    bool Available(int i) const {
        // Rows beyond the Available vector count as unavailable, the same rule ComputeActionStates
        // uses when seeding.
        return size_t(i) < FSnap.Available.size() && FSnap.Available[size_t(i)];
    }
    TUiStates &FOut;
    const TActionSnapshot &FSnap;
};

bool Shown(const TActionSnapshot &s, TStatePanel p) {
    return s.PanelShown[size_t(p)];
}

void FileChartHelpStates(TStateWriter &w, const TActionSnapshot &s) {
    w.Checked("ActionChartInformation", Shown(s, TStatePanel::ChartInfo));
    w.Checked("ActionChartLegend", Shown(s, TStatePanel::ChartLegend));
    w.Checked("ActionChartStatus", Shown(s, TStatePanel::ChartStatus));
    w.Enabled("ActionFileExtensionManager", s.FullInterface);
    w.Enabled("ActionFilePrint", s.Calibrated);
    w.Visible("ActionFilePropertiesShipManager", false);
    w.Checked("ActionHelpUserReport", Shown(s, TStatePanel::UserReport));
    // The online help is Dutch only.
    w.Visible("ActionHelpLinkHelp", s.Language == 2);
}

void InstrumentStates(TStateWriter &w, const TActionSnapshot &s) {
    w.Checked("ActionInstrumentsAISTargetInformation", Shown(s, TStatePanel::AISTargetInfo));
    w.Checked("ActionInstrumentsAISTargetList", Shown(s, TStatePanel::AISTargetList));
    // Communication is checked while navigating for real. It can be toggled except during a
    // running simulation. Example: Navigating and Simulating both true disables communication,
    // while simulation stays enabled when a chart is shown.
    w.Checked("ActionInstrumentsCommunication", s.Navigating && !s.Simulating);
    w.Enabled("ActionInstrumentsCommunication", !s.Navigating || !s.Simulating);
    w.Checked("ActionInstrumentsCoVadem", false);
    w.Enabled("ActionInstrumentsInformation", false);
    w.Checked("ActionInstrumentsInformation", false);
    w.Checked("ActionInstrumentsNMEAMonitor", Shown(s, TStatePanel::NMEA));
    w.Checked("ActionInstrumentsSimulation", s.Navigating && s.Simulating);
    w.Enabled("ActionInstrumentsSimulation", s.Calibrated && (!s.Navigating || s.Simulating));
    // These logbook commands need only an open logbook. Start and stop also exclude each other
    // through the recording flag, so at most one of the two is enabled.
    for (const char *n : {"ActionLogbookActive", "ActionLogbookActiveClose",
                          "ActionLogbookActiveEntry", "ActionLogbookActiveProperties",
                          "ActionLogbookActiveView"})
        w.Enabled(n, s.HasLogbook);
    w.Checked("ActionLogbookActiveShow", s.ShowLogbook);
    w.Enabled("ActionLogbookActiveStop", s.HasLogbook && s.LogbookRecording);
    w.Enabled("ActionLogbookActiveStart", s.HasLogbook && !s.LogbookRecording);
    w.Checked("ActionSound", s.SoundEnabled);
}

void NavigationStates(TStateWriter &w, const TActionSnapshot &s) {
    w.Enabled("ActionNavigationDistance", s.Calibrated);
    w.Checked("ActionNavigationDistance", s.EditMode == 3);
    w.Visible("ActionNavigationHomeRemove", false);
    w.Enabled("ActionNavigationHomeRemove", s.HomeSet);
    w.Checked("ActionNavigationInformation", Shown(s, TStatePanel::NavInfo));
    w.Checked("ActionNavigationZoS", s.SignedUp);
    w.Checked("ActionNavigationToolbarZoS", s.SignedUp);
    w.Checked("ActionNavigationZoSShow", Shown(s, TStatePanel::ZoS));
    w.Visible("ActionNavigationBICS", false);
    for (const char *n : {"ActionNavigationPolygonEdit", "ActionNavigationPolygonManager",
                          "ActionNavigationPolygonNew"})
        w.Visible(n, false);
}

void RouteEditStates(TStateWriter &w, const TActionSnapshot &s) {
    const uint32_t f = s.RouteEditFlags;
    // While delete mode (bit 0x2) is on, add, move and vectors are disabled, but delete stays
    // enabled whenever the table shows a route. Example: flags 0x3 gives Add checked but disabled,
    // and Delete checked and enabled.
    const bool t = s.TableRoute, noDelete = !(f & 0x2);
    w.Checked("ActionRouteDefaultEnabled", s.DefaultRouteEnabled);
    w.Checked("ActionRouteEdit", s.EditMode == 2);
    w.Checked("ActionRouteEditAdd", f & 0x1);
    w.Enabled("ActionRouteEditAdd", t && noDelete);
    w.Checked("ActionRouteEditDelete", f & 0x2);
    w.Enabled("ActionRouteEditDelete", t);
    w.Checked("ActionRouteEditMove", f & 0x4);
    w.Enabled("ActionRouteEditMove", t && noDelete);
    w.Enabled("ActionRouteEditSettingsPoint", t && s.ViewerSelectedRoutePoint);
    w.Checked("ActionRouteEditOverview", Shown(s, TStatePanel::Route));
    w.Enabled("ActionRouteEditOverview", s.EditMode == 2);
    // Any other TablePlanMode, the default -1 among them, or no table route leaves all three plan
    // modes unchecked.
    w.Checked("ActionRouteEditPlanModeTime", t && s.TablePlanMode == 0);
    w.Checked("ActionRouteEditPlanModeFuel", t && s.TablePlanMode == 2);
    w.Checked("ActionRouteEditPlanModeTourist", t && s.TablePlanMode == 6);
    w.Checked("ActionRouteEditSettings", Shown(s, TStatePanel::RouteSettings));
    w.Checked("ActionRouteEditVectors", f & 0x8);
    w.Enabled("ActionRouteEditVectors", t && noDelete && s.TableVectorsAllowed);
    w.Checked("ActionRouteInformation", Shown(s, TStatePanel::NavInfoRoute));
    w.Enabled("ActionRouteNew", s.Calibrated);
    w.Enabled("ActionRouteNavigateTo", s.HasNetwork);
    w.Checked("ActionRouteExplore", s.RouteExploreMode);
    for (const char *n : {"ActionRouteEditShowGreatCircles", "ActionRouteEditConstHDG",
                          "ActionRouteEditSimulate", "ActionRouteEditOptimization"})
        w.Visible(n, false);
}

void RouteStartStates(TStateWriter &w, const TActionSnapshot &s) {
    // A route counts as followed only when one is active and it is not the default route.
    const bool followed = s.ActiveRoute && !s.ActiveRouteIsDefault;
    TActionState &start = w.A("ActionRouteStart");
    // ImageIndex and Caption are set on the row directly, because the writer has no helpers for
    // them. The caption points at one of the two static text sets above, which live as long as the
    // program.
    start.ImageIndex = followed ? 61 : 60;
    start.Caption = followed ? &SStopCurrentRoute : &SStartSelectedRoute;
    // Also enabled while a route is followed, so the same entry can stop that route even when no
    // selected route could start.
    w.Enabled("ActionRouteStart", s.CanStartSelectedRoute || followed);
    w.Enabled("ActionRouteStop", followed);
    // While a route is followed the start entry of the Routes menu stops it: the stop entry
    // would repeat its caption.
    w.Visible("ActionRouteStop", !followed);
    w.Checked("ActionRouteOverview", Shown(s, TStatePanel::Route));
}

void ViewStates(TStateWriter &w, const TActionSnapshot &s) {
    w.Enabled("ActionWaypointStructures", s.HasNetwork);
    w.Checked("ActionWaypointStructures", s.NetworkFlags & 0x8);
    // With tracking off, Find is always enabled. With tracking on, it is disabled only while
    // navigating under simulation.
    w.Enabled("ActionViewFind", s.TrackingEnabled ? (!s.Navigating || !s.Simulating) : true);
    w.Checked("ActionTrackReplay", s.ReplayingTrack);
    w.Enabled("ActionTrackReplay", !s.Navigating);
    w.Checked("ActionViewFullscreen", s.FullScreen);
    const uint32_t wf = s.WaypointFlags;
    w.Checked("ActionViewBlauweGolf", wf & 0x40);
    w.Checked("ActionViewFTM", wf & 0x4);
    w.Checked("ActionViewFTMAll", wf & 0x80);
    // All and SelectedOnly are the two sides of bit 0x80, so exactly one of them is checked.
    w.Checked("ActionViewFTMSelectedOnly", !(wf & 0x80));
    w.Checked("ActionViewFTMSections", wf & 0x100);
    w.Checked("ActionViewWRM", wf & 0x8);
    w.Visible("ActionViewKNMIStations", false);
    w.Checked("ActionViewAISTargets", s.AISFlags & 0x1);
    w.Checked("ActionViewAllChartBounds", s.ShowChartBounds);
    w.Checked("ActionViewMainGRIB", s.GRIBFlags & 0x1);
    // Needs bit 0x1 together with at least one of bits 0x2 and 0x8 (mask 0xA). Example: 0x3 checks
    // it, but 0x1 alone does not.
    w.Checked("ActionViewMainTide", (s.TideFlags & 0x1) && (s.TideFlags & 0xA));
    w.Checked("ActionViewNightScreen", s.NightScreen);
    w.Enabled("ActionViewNightScreenDarker", s.NightScreen);
    w.Enabled("ActionViewNightScreenLighter", s.NightScreen);
    w.Checked("ActionViewRoutes", s.RouteFlags & 0x1);
    w.Checked("ActionViewSmartLabeling", s.SmartLabels);
    w.Checked("ActionViewTracks", s.ShowVisibleTracks);
    w.Checked("ActionViewToolbarChart", s.ChartToolbarShown);
    w.Checked("ActionViewToolbarMain", s.MainToolbarShown);
    w.Checked("ActionViewToolbarLock", s.ToolbarsLocked);
    w.Checked("ActionViewToolbarS57", s.S57ToolbarShown);
    for (const char *n : {"ActionViewIPHub", "ActionViewVideoViewer1", "ActionViewVideoViewer2",
                          "ActionViewVideoViewerSOAD"})
        w.Visible(n, false);
    w.Checked("ActionViewRouteNetwork", s.NetworkFlags & 0x1);
    w.Checked("ActionViewStructureNames", s.NetworkFlags & 0x800);
    w.Checked("ActionViewWaypointLabels", wf & 0x2);
    w.Checked("ActionViewWaypoints", wf & 0x1);
    // Disabled only in viewer edit modes 1 and 5; any other mode leaves it to availability.
    w.Enabled("ActionViewWaypoints", s.ViewerEditMode != 1 && s.ViewerEditMode != 5);
    w.Checked("ActionViewWindflag", s.GPSFlags & 0x800);
    w.Checked("ActionViewPolygons", false);
}

void S57States(TStateWriter &w, const TActionSnapshot &s) {
    w.Checked("ActionS57NoticeMarks", s.S57DisplayFlags & 0x400);
    w.Checked("ActionS57LandFeatures", s.S57DisplayFlags & 0x800);
    w.Checked("ActionS57ColorSchemeDay", s.ColorScheme == 0);
    w.Checked("ActionS57ColorSchemeDusk", s.ColorScheme == 1);
    w.Checked("ActionS57ColorSchemeNight", s.ColorScheme == 2);
    // Enabled with false disables these four rows regardless of their Available flags.
    for (const char *n : {"ActionS57DisplayCatBoundsOnly", "ActionS57DisplayCatBASE",
                          "ActionS57DisplayCatSTANDARD", "ActionS57DisplayCatOTHER"})
        w.Enabled(n, false);
    // NoShortCut is set through A, so it holds whether or not the row is enabled.
    w.A("ActionS57NoticeMarks").NoShortCut = true;
}

void WaypointStates(TStateWriter &w, const TActionSnapshot &s) {
    w.Enabled("ActionWaypointEdit", s.Calibrated);
    w.Checked("ActionWaypointEdit", s.EditMode == 1);
    w.Enabled("ActionWaypointMark", s.HasPosition);
    for (const char *n : {"ActionWaypointWSV", "ActionWaypointWSVFilter", "ActionWaypointADAC",
                          "ActionWaypointADAC2016", "ActionWaypointADACFilter",
                          "ActionWaypointMarrekrite2009", "ActionWaypointMarrekrite2010"})
        w.Visible(n, false);
}

void PanelStates(TUiStates &out, const TActionSnapshot &s) {
    // Writes PanelVisible directly, not through TStateWriter, because panels are not action rows.
    // A panel not set here keeps the false from the array's value initialisation.
    auto set = [&](TStatePanel p, bool v) { out.PanelVisible[size_t(p)] = v; };
    using P = TStatePanel;
    for (P p : {P::ChartInfo, P::ChartLegend, P::ChartStatus, P::LinkDetails, P::LinkDetailsStruct,
                P::NavInfo, P::NavInfoRoute, P::Route, P::NMEA, P::UserReport, P::ZoS,
                P::AISTargetInfo, P::AISTargetList})
        set(p, Shown(s, p));
    set(P::AnchorGuard, s.AnchorGuard);
    set(P::RouteSettings, s.EditMode == 2 && Shown(s, P::RouteSettings));
    set(P::Simulation, s.Simulating);
    // Open while a track is replayed, and where the user left it open.
    set(P::TrackReplay, s.ReplayingTrack || Shown(s, P::TrackReplay));
    // The others stay hidden: AlarmZone, ProximityAlarm, CoVadem, DepthViewer, GRIB,
    // NavInfoCurrent, PolarDiagram, TextMessages, Tides, ViewerExtra1, ViewerExtra2.
    out.ToolbarMain = s.MainToolbarShown;
    out.ToolbarChart = s.ChartToolbarShown;
    out.ToolbarS57 = s.S57ToolbarShown;
    out.ToolbarRoute = s.EditMode == 2;
    out.ChartStatusResizable = s.ChartStatusFloating;
    // True only when the link details panel is shown with content 8 and no S-57 pick is available.
    out.HideLinkDetails =
        !s.S57PickAvailable && Shown(s, P::LinkDetails) && s.LinkDetailsContent == 8;
}

}  // namespace

const char *StatePanelName(TStatePanel panel) {
    // panel must be below TStatePanel::Count, since the value indexes the name table directly.
    return PanelNames[size_t(panel)];
}

TUiStates ComputeActionStates(const TActionSnapshot &s) {
    TUiStates out;
    if (!s.LayoutReady) {
        // Actions stays empty here, so a caller must test UpdateOnlyCaption before indexing any
        // row.
        out.UpdateOnlyCaption = true;
        return out;
    }
    const auto &table = ActionTable();
    out.Actions.resize(table.size());
    // Seeds every row before any rule runs: availability as the starting Enabled, the table's
    // image, and its AutoCheck as Checkable. The group functions then override only the rows they
    // name.
    for (size_t i = 0; i < table.size(); ++i) {
        TActionState &a = out.Actions[i];
        a.Enabled = i < s.Available.size() && s.Available[i];
        a.ImageIndex = table[i].ImageIndex;
        a.Checkable = table[i].AutoCheck;
    }
    TStateWriter w(out, s);
    FileChartHelpStates(w, s);
    InstrumentStates(w, s);
    NavigationStates(w, s);
    RouteEditStates(w, s);
    RouteStartStates(w, s);
    ViewStates(w, s);
    S57States(w, s);
    WaypointStates(w, s);
    PanelStates(out, s);
    // Read after all groups have run, so both layer flags reflect the final Checked values.
    // BlueWave follows bit 0x40 and WRM follows bit 0x8 of WaypointFlags.
    out.BlueWaveLayer = out.Actions[size_t(ActionIndex("ActionViewBlauweGolf"))].Checked;
    out.WaterMessagesLayer = out.Actions[size_t(ActionIndex("ActionViewWRM"))].Checked;
    return out;
}
