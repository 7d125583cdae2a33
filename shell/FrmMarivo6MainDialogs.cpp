// The dialog routines the main window's commands share with other callers (the GPS error
// box, the start-up, the news centre), the S-57 settings and the chart-set change event.
#include "shell/FrmMarivo6Main.h"

#include "base/dialogs/KvMsgBox.h"
#include "base/kvlib/KvErrors.h"
#include "base/registry/KvRegistry.h"
#include "base/settings/KvRegBoat.h"
#include "base/settings/KvRegCharts.h"
#include "base/settings/KvRegRoutes.h"
#include "chartview/FraViewer.h"
#include "chartview/NavViewerControl.h"
#include "navenv/MarivoNavEnv.h"

#include <KvLibNav6/KvLogbook.h>
#include <KvLibNav6/KvUnits.h>

namespace {

// Shown by ShowSailingAreaSettings when the service extension is not enabled.
const TLanguageStrings SSailingAreaUnavailable = {
    "The Inland ENC service is not available.", "De Inland ENC-dienst is niet beschikbaar.",
    "Der Inland-ENC-Dienst ist nicht verf\u00FCgbar.", "Le service Inland ENC n'est pas disponible.",
    "", "Il servizio Inland ENC non \u00E8 disponibile.", "Inland ENC-tjenesten er ikke tilg\u00E6ngelig.",
    "Inland ENC-tj\u00E4nsten \u00E4r inte tillg\u00E4nglig."};

// Sets a flag for the lifetime of a scope, also when it is left by an exception.
class TFlagScope {
public:
    // Sets the flag on construction and always clears it on destruction, so a nested scope clears
    // it even if an outer one set it first.
    explicit TFlagScope(bool &flag) : FFlag(flag) { FFlag = true; }
    ~TFlagScope() { FFlag = false; }
    TFlagScope(const TFlagScope &) = delete;
    TFlagScope &operator=(const TFlagScope &) = delete;

private:
    bool &FFlag;
};

// Copies the planner's current values into a settings record the planner dialog starts from; p
// must not be null.
TPlannerSettings ReadPlannerSettings(IWptPlanner *p) {
    TPlannerSettings s;
    s.DelayBridges = p->GetBridgeWaitTime();
    s.DelayLocks = p->GetLockWaitTime();
    s.NAPWaterLevel = p->GetNAPWaterLevel();
    s.ImposeSpeedLimit = p->GetImposeSpeedLimit();
    s.ValueA3 = p->GetPlannerValueA3();
    s.ValueA4 = p->GetPlannerValueA4();
    s.ValueA5 = p->GetPlannerValueA5();
    s.ValueA7 = p->GetPlannerValueA7();
    s.ValueA8 = p->GetPlannerValueA8();
    s.ValueA9 = p->GetPlannerValueA9();
    s.ValueA10 = p->GetPlannerValueA10();
    s.ValueA11 = p->GetPlannerValueA11();
    s.FlagA13 = p->GetPlannerFlagA13();
    s.FlagA14 = p->GetPlannerFlagA14();
    return s;
}

}  // namespace

void TFormMarivo6Main::ShowGPSSettings(bool fromErrorBox) {
    INavBoat *boat = FNavEnv->Boat;
    // The boat's dialog flag is cleared while the dialog runs and restored afterwards, both on a
    // normal return and when the dialog throws.
    const bool dialogFlag = boat->GetDialogFlag();
    boat->SetDialogFlag(false);
    TGPSSettingsCall call;
    call.Owner = this;
    call.Env = FNavEnv.get();
    call.Communication = Action("ActionInstrumentsCommunication");
    call.GPS = boat->GetGPS();
    call.DeviceManager = FNavEnv->DeviceManager;
    call.FromErrorBox = fromErrorBox;
    // The dialog can hand over a function that refreshes its port list; the window keeps it only
    // while the dialog is open.
    call.SetPortListRefresh = [this](std::function<void()> refresh) {
        SetGPSSettingsDialog(std::move(refresh));
    };
    {
        // The dialog's reference goes with it, also when it fails.
        struct TClear {
            TFormMarivo6Main *Main;
            // Runs when the block is left, even by an exception: it clears the open flag and
            // replaces the stored refresh function with an empty one.
            ~TClear() {
                Main->FGPSSettingsOpen = false;
                Main->SetGPSSettingsDialog({});
            }
        } clear{this};
        FGPSSettingsOpen = true;
        try {
            FDialogs.SettingsGPS(call);
        } catch (...) {
            boat->SetDialogFlag(dialogFlag);
            throw;
        }
    }
    boat->SetDialogFlag(dialogFlag);
    // The environment hands on its held GPS reports only after the dialog has closed and the flag
    // is restored; then the current-values panel, the NMEA port lists and the actions are
    // refreshed.
    FNavEnv->HandOnHeldGPSReports();
    if (FNavCurrent) FNavCurrent->UpdateAll();
    if (FNMEAMonitor) FNMEAMonitor->UpdatePortLists();
    UpdateActionStates();
}

void TFormMarivo6Main::ShowLocaleSettings() {
    // When the dialog is cancelled, nothing is refreshed.
    if (!FDialogs.SettingsLocale(this, *FNavEnv)) return;
    if (FNavCurrent) FNavCurrent->UpdateAll();
    // Every frame that shows a distance, speed, depth or position shows it again now, not
    // at its next change.
    for (IMarivoFrame *frame :
         {static_cast<IMarivoFrame *>(FNavInfo.get()), static_cast<IMarivoFrame *>(FNavRoute.get()),
          static_cast<IMarivoFrame *>(FRoutes.get()), static_cast<IMarivoFrame *>(FTrackReplay.get()),
          static_cast<IMarivoFrame *>(FViewer.get())})
        if (frame) frame->ApplyUnitSettings();
    if (FRouteSettings) FRouteSettings->Reload();
    InvalidateViewers();
    LoadLanguage();
    UpdateActionStates();
    // The logbook takes its UTC offset from the GPS clock only when both exist.
    if (INavLogbook *logbook = FNavEnv->Boat->GetLogbook())
        if (INavMsgGPSClock *clock = NavMsgGetGPSClock()) logbook->SetUTCOffset(clock->GetUTCOffset());
}

void TFormMarivo6Main::ShowShipSettings() {
    ILPBoatDef *boat = FNavEnv->GetBoatDef(0);
    // Works on boat definition 0. When the dialog is cancelled, nothing is written; otherwise the
    // definition is stored and the caption, route rows and panels are refreshed.
    if (!FDialogs.SettingsShip(this, *FNavEnv, boat, 0, 1)) return;
    RegWriteBoat(boat, 0);
    UpdateCaption();
    FNavEnv->Post(NavNotify::ShipSettingsChanged);
    if (FRoutes) FRoutes->RebuildRows();
    if (FZichtOpScheepvaart) FZichtOpScheepvaart->UpdateControls();
    if (FNavCurrent) FNavCurrent->UpdateAll();
    InvalidateViewers();
}

void TFormMarivo6Main::ShowPlannerSettings() {
    // The dialog edits a copy of the planner's values; the registry and the planner get them only
    // when the dialog is confirmed.
    TPlannerSettings settings = ReadPlannerSettings(FNavEnv->Planner);
    if (!FDialogs.SettingsPlanner(this, *FNavEnv, settings)) return;
    RegWritePlannerSettings(settings);
    FNavEnv->SetPlannerSettings(settings);
    FNavEnv->Post(NavNotify::PlannerValuesChanged);
}

void TFormMarivo6Main::ShowSailingAreaSettings() {
    if (FNavEnv->IsExtensionEnabled(QStringLiteral("KVIENC_SERVICE_GEN"))) {
        // A local copy: the environment's areas change, and the viewer chart sets are rebuilt,
        // only on confirmation.
        uint16_t areas = FNavEnv->SailingAreas;
        if (FDialogs.SettingsSailingArea(this, *FNavEnv, areas)) {
            FNavEnv->SetSailingAreas(areas);
            FNavEnv->UpdateViewerChartSets();
        }
    } else {
        // The stored areas stay for the day the service is back.
        MsgBox(LanguageText(SSailingAreaUnavailable), mtInformation, MsgButtons({mbOK}));
    }
    // The action states are refreshed in both branches, after the message too.
    UpdateActionStates();
}

void TFormMarivo6Main::ShowViewSettings() {
    FDialogs.SettingsView(this, *FNavEnv, FViewer ? FViewer->Frame() : nullptr);
    UpdateActionStates();
    InvalidateViewers();
}

void TFormMarivo6Main::ShowStartupWizard() {
    bool signUp = false;
    {
        // FWizardRunning is true only while the wizard runs, and is cleared even when the wizard
        // throws.
        const TFlagScope running(FWizardRunning);
        FDialogs.StartupWizard(this, *FNavEnv, signUp);
    }
    // The wizard may have changed the threshold in the registry; it is read back, with 500 when no
    // value is stored.
    FNavEnv->ChartAutoUpdateThreshold = RegReadIntegerDef(
        GetAppReg(), AppRegRoot::Product, QStringLiteral("Updates"),
        RegName(u"ChartAutoUpdateThreshold"), 500);
    if (signUp && FZichtOpScheepvaart) FZichtOpScheepvaart->ActivateFromSettings();
    // The wizard logged in and chose the ship: the title names them, and the actions that
    // need an account follow, at once rather than at the next thing the user does.
    UpdateActionStates();
}

void TFormMarivo6Main::ApplyS57Settings() {
    // Commits the library's changes, then stores them with the main viewer's monitor width
    // settings; without a viewer, automatic width and 0 mm are stored.
    IS52PresentationLib *lib = FNavEnv->S52Library;
    lib->Commit();
    TNavViewerControl *viewer = MainViewerControl();
    RegWriteS57Settings(lib, viewer ? viewer->GetWidthMonitorAuto() : true,
                        viewer ? viewer->GetWidthMonitorMM() : 0);
    if (viewer) viewer->UpdateView();
    UpdateActionStates();
}

void TFormMarivo6Main::ShowS57Settings() {
    TNavViewerControl *viewer = MainViewerControl();
    if (!viewer) return;
    // The dialog edits local copies of the main viewer's values; a cancel leaves the viewer and
    // registry unchanged.
    bool boundsOnly = viewer->GetS57BoundsOnly();
    bool widthAuto = viewer->GetWidthMonitorAuto();
    int32_t widthMM = viewer->GetWidthMonitorMM();
    if (!FDialogs.SettingsS57(this, *FNavEnv, boundsOnly, widthAuto, widthMM)) return;
    // The registry and the frame's stored display settings are written before the viewer gets the
    // new values and redraws.
    RegWriteS57Settings(FNavEnv->S52Library, widthAuto, widthMM);
    if (FViewer && FViewer->Frame()) FViewer->Frame()->StoreS57DisplaySettings();
    viewer->SetS57BoundsOnly(boundsOnly);
    viewer->SetWidthMonitorAuto(widthAuto);
    viewer->SetWidthMonitorMM(widthMM);
    UpdateActionStates();
    viewer->UpdateView();
    InvalidateViewers();
}

void TFormMarivo6Main::ShowChartManager() {
    if (FViewer && FViewer->Frame()) FViewer->Frame()->ShowChartManager(0);
}

void TFormMarivo6Main::OnChartSetsChanged(int32_t viewerIndex, intptr_t reloadData) {
    Q_UNUSED(reloadData);
    Q_UNUSED(viewerIndex);
    // Both arguments are ignored; the chart sets of every viewer are rebuilt.
    if (!FNavEnv) return;
    // Every viewer gets the sets that are not hidden, the main viewer among them.
    FNavEnv->UpdateViewerChartSets();
    if (FChartInfo) FChartInfo->UpdateChart();
    if (FChartLegend) FChartLegend->UpdateLegend();
    if (FUserReport) FUserReport->UpdateMetadata();
}
