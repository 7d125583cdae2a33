// The handlers of the main window's commands of the file, chart, help, view, instrument,
// logbook, sound and S-57 menus. Each is registered under its action's name; a failure
// raises to the application's handler.
#include "shell/FrmMarivo6Main.h"

#include "base/dialogs/KvMsgBox.h"
#include "base/kvlib/KvErrors.h"
#include "base/kvlib/KvProgInfo.h"
#include "base/registry/KvRegistry.h"
#include "chartview/FraViewer.h"
#include "chartview/NavViewerControl.h"
#include "navenv/FrmHelp.h"
#include "shell/FrmMsgWaiting.h"
#include "shell/MarivoActionTable.h"
#include "navenv/MarivoNavEnv.h"
#include "shell/MarivoSailingAreas.h"

#include <KvLibNav6/KvLanguage.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QToolBar>

namespace {

// Confirmation asked by Communication before navigation stops.
const TLanguageStrings SStopGPS = {
    "Do you want to stop the GPS communication?\n\nNOTE: When the communication is ended the current track will also be stopped.",
    "Wilt u de GPS-communicatie stoppen?\n\nLET OP: Als de communicatie wordt be\u00EBindigd, wordt ook de huidige track gestopt.",
    "M\u00F6chten Sie die GPS-Kommunikation beenden?\n\nHINWEIS: Mit dem Ende der Kommunikation wird auch der aktuelle Track beendet.",
    "Voulez-vous arr\u00EAter la communication GPS ?\n\nREMARQUE : la fin de la communication arr\u00EAte aussi la trace en cours.",
    "",
    "Interrompere la comunicazione GPS?\n\nNOTA: al termine della comunicazione viene interrotta anche la traccia corrente.",
    "Vil du stoppe GPS-kommunikationen?\n\nBEM\u00C6RK: N\u00E5r kommunikationen afsluttes, stoppes det aktuelle spor ogs\u00E5.",
    "Vill du stoppa GPS-kommunikationen?\n\nOBS! N\u00E4r kommunikationen avslutas stoppas \u00E4ven det aktuella sp\u00E5ret."};
const TLanguageStrings SCloseLogbook = {
    "Do you want to close the logbook?", "Wilt u het logboek sluiten?",
    "M\u00F6chten Sie das Logbuch schlie\u00DFen?", "Voulez-vous fermer le journal de bord ?", "",
    "Chiudere il giornale di bordo?", "Vil du lukke logbogen?", "Vill du st\u00E4nga loggboken?"};
const TLanguageStrings SStopLogging = {
    "Do you want to stop the automatic logging?", "Wilt u het automatisch loggen stoppen?",
    "M\u00F6chten Sie die automatische Aufzeichnung beenden?",
    "Voulez-vous arr\u00EAter l'enregistrement automatique ?", "",
    "Interrompere la registrazione automatica?", "Vil du stoppe den automatiske logning?",
    "Vill du stoppa den automatiska loggningen?"};
const TLanguageStrings SResetWindows = {
    "Do you really want to return the position and size of all toolbars and windows to their default values?",
    "Wilt u de positie en grootte van alle werkbalken en vensters echt terugzetten naar de standaardwaarden?",
    "M\u00F6chten Sie Position und Gr\u00F6\u00DFe aller Symbolleisten und Fenster wirklich auf die Standardwerte zur\u00FCcksetzen?",
    "Voulez-vous vraiment r\u00E9tablir la position et la taille par d\u00E9faut de toutes les barres d'outils et fen\u00EAtres ?",
    "",
    "Ripristinare davvero posizione e dimensioni predefinite di tutte le barre degli strumenti e le finestre?",
    "Vil du virkelig nulstille placering og st\u00F8rrelse af alle v\u00E6rkt\u00F8jslinjer og vinduer?",
    "Vill du verkligen \u00E5terst\u00E4lla position och storlek f\u00F6r alla verktygsf\u00E4lt och f\u00F6nster?"};
const TLanguageStrings SPrintProcessing = {
    "The print job is being processed.", "De afdruktaak wordt verwerkt.",
    "Der Druckauftrag wird verarbeitet.", "L'impression est en cours de traitement.", "",
    "Il lavoro di stampa \u00E8 in elaborazione.", "Udskriftsjobbet behandles.",
    "Utskriftsjobbet bearbetas."};
const TLanguageStrings SNoProgramForLink = {
    "No program on this computer could open the link:\n%1",
    "Geen programma op deze computer kon de koppeling openen:\n%1",
    "Kein Programm auf diesem Computer konnte den Link \u00F6ffnen:\n%1",
    "Aucun programme de cet ordinateur n'a pu ouvrir le lien :\n%1",
    "Ning\u00FAn programa de este equipo pudo abrir el enlace:\n%1",
    "Nessun programma su questo computer ha potuto aprire il collegamento:\n%1",
    "Intet program p\u00E5 denne computer kunne \u00E5bne linket:\n%1",
    "Inget program p\u00E5 den h\u00E4r datorn kunde \u00F6ppna l\u00E4nken:\n%1"};
const TLanguageStrings SReleaseHistoryMissing = {
    "The release history is not installed. It belongs in this file:\n%1",
    "De versiegeschiedenis is niet ge\u00EFnstalleerd. Die hoort in dit bestand:\n%1",
    "Der Versionsverlauf ist nicht installiert. Er geh\u00F6rt in diese Datei:\n%1",
    "L'historique des versions n'est pas install\u00E9. Il doit se trouver dans ce fichier :\n%1",
    "El historial de versiones no est\u00E1 instalado. Debe estar en este archivo:\n%1",
    "La cronologia delle versioni non \u00E8 installata. Deve trovarsi in questo file:\n%1",
    "Versionshistorikken er ikke installeret. Den h\u00F8rer til i denne fil:\n%1",
    "Versionshistoriken \u00E4r inte installerad. Den h\u00F6r hemma i den h\u00E4r filen:\n%1"};
const TLanguageStrings SNotFound = {"Not found: ", "Niet gevonden: ", "Nicht gefunden: ",
                                    "Introuvable : ", "", "Non trovato: ", "Ikke fundet: ",
                                    "Hittades inte: "};

// Gives true only for Yes; No, or any other result, gives false.
bool Ask(const TLanguageStrings &question) {
    return MsgBox(LanguageText(question), mtConfirmation, MsgButtons({mbYes, mbNo})) == mrYes;
}

}  // namespace

// The route and waypoint/track handlers are registered by routines outside this file.
void TFormMarivo6Main::RegisterOwnHandlers() {
    RegisterFileHandlers();
    RegisterChartHandlers();
    RegisterHelpHandlers();
    RegisterViewHandlers();
    RegisterInstrumentHandlers();
    RegisterS57Handlers();
    RegisterRouteHandlers();
    RegisterWaypointTrackHandlers();
}

void TFormMarivo6Main::On(const char *name, std::function<void()> handler) {
    // Adapts a handler without arguments to the registration's signature, ignoring the QAction
    // that triggered it.
    RegisterActionHandler(name, [handler = std::move(handler)](QAction *) { handler(); });
}

// ---- file -----------------------------------------------------------------------------------

void TFormMarivo6Main::RegisterFileHandlers() {
    On("ActionFileImport", [this] { ImportFiles(); });
    On("ActionFilePropertiesLocale", [this] { ShowLocaleSettings(); });
    On("ActionFilePropertiesShip", [this] {
        ShowShipSettings();
        FNavEnv->Post(NavNotify::ShipSettingsChanged);
    });
    On("ActionFilePropertiesPlanner", [this] { ShowPlannerSettings(); });
    On("ActionFilePropertiesSailingArea", [this] { ShowSailingAreaSettings(); });
    On("ActionFilePrint", [this] { PrintView(); });
    On("ActionFileExtensionManager", [this] { OpenExtensionManager(); });
    On("ActionFileExit", [this] { close(); });
}

void TFormMarivo6Main::ImportFiles() {
    // Import goes through ExchangeWaypointData, so route lists and the waypoint database are
    // refreshed afterwards.
    ExchangeWaypointData([this] { FDialogs.Import(this, *FNavEnv); });
}

void TFormMarivo6Main::ExchangeWaypointData(const std::function<void()> &exchange) {
    // An edited route and the route lists would otherwise outlive the objects an overwrite
    // frees.
    SetEditMode(EditMode::None);
    exchange();
    if (FRoutes) FRoutes->FillRouteList();
    if (FNavRoute) FNavRoute->FillRouteList();
    if (FNavInfo) FNavInfo->FillRouteList();
    // After the exchange, all three route lists are refilled before the database is checked and
    // waypoint visibility is applied again.
    FNavEnv->CheckWaypointDatabase();
    FNavEnv->ApplyWaypointVisibility();
    UpdateActionStates();
    InvalidateViewers();
}

void TFormMarivo6Main::PrintView() {
    // The dialog edits a copy; a cancel keeps the earlier print settings, and only a confirmed
    // dialog stores them and runs the job inside the waiting form.
    TPrintSettings settings = FPrintSettings;
    if (!FDialogs.Print(this, settings)) return;
    FPrintSettings = settings;
    TFormMsgWaiting::Execute(LanguageText(SPrintProcessing), true,
                             [this](TFormMsgWaiting &waiting) { PrintJob(waiting); });
}

void TFormMarivo6Main::OpenExtensionManager() {
    // Afterwards, the ship action's caption is set again from the action table in the current
    // language, the actions are refreshed, and the layout is saved before the toolbars are loaded
    // again.
    FDialogs.ExtensionManager(this, *FNavEnv);
    const auto &table = ActionTable();
    Action("ActionFilePropertiesShip")
        ->setText(ActionCaption(table[size_t(ActionIndex("ActionFilePropertiesShip"))],
                                GetCurrentLanguage()));
    UpdateActionStates();
    SaveLayout();
    LoadToolbarLayout(false);
}

// ---- chart ----------------------------------------------------------------------------------

void TFormMarivo6Main::RegisterChartHandlers() {
    // Each panel command shows its panel when it is not shown and hides it when it is.
    On("ActionChartInformation", [this] { SetChartInfoVisible(!PanelShown(QStringLiteral("DockablePanelChartInfo"))); });
    On("ActionChartLegend", [this] { SetChartLegendVisible(!PanelShown(QStringLiteral("DockablePanelChartLegend"))); });
    On("ActionChartStatus", [this] { SetChartStatusVisible(!PanelShown(QStringLiteral("DockablePanelChartStatus"))); });
    On("ActionChartManager", [this] { ShowChartManager(); });
    // The main chart-manager command also rebuilds the waypoint databases, which reopens detail
    // pages only when a database was replaced.
    On("ActionChartManagerMain", [this] {
        ShowChartManager();
        RebuildWptDatabases();
        InvalidateViewers();
    });
    On("ActionChartUpdate", [this] { ChartUpdate(); });
    On("ActionChartBuyCharts", [this] { OpenLink(TWebLink::BuyCharts); });
}

void TFormMarivo6Main::ChartUpdate() {
    // With navigation stopped, the main viewer drops its back and front charts and the chart
    // status panel drops its chart before the chart-manager job runs.
    RunWithNavigationStopped(QStringLiteral("MRC Manager"), false, [this](TFormMsgWaiting &waiting) {
        if (TNavViewerControl *viewer = MainViewerControl()) {
            viewer->SetBackChart(nullptr);
            viewer->SetFrontChart(nullptr);
        }
        if (FChartStatus) FChartStatus->ClearChart();
        RunChartManagerJob(waiting);
    });
}

// ---- help -----------------------------------------------------------------------------------

void TFormMarivo6Main::RegisterHelpHandlers() {
    On("ActionHelpContents", [this] { FDialogs.HelpContext(this, 2003); });
    On("ActionHelpKeyboard", [this] { ShowKeyboardOverview(); });
    // Each entry is captured by value in its own handler, so every action opens its own link.
    const struct { const char *name; TWebLink link; } links[] = {
        {"ActionHelpLinkHelp", TWebLink::Help},
        {"ActionHelpLinkForum", TWebLink::Forum},
        {"ActionHelpLinkHomepage", TWebLink::Homepage},
        {"ActionHelpLinkReleaseHistory", TWebLink::ReleaseHistory},
        {"ActionHelpLinkShop", TWebLink::Shop},
        {"ActionHelpTeamViewer", TWebLink::TeamViewer}};
    for (const auto &l : links) On(l.name, [this, link = l.link] { OpenLink(link); });
    On("ActionHelpUpdate", [this] { CheckForUpdates(); });
    On("ActionHelpNewsCenter", [this] { OpenNewsCenter(); });
    On("ActionHelpStartUp", [this] { ShowStartupWizard(); });
    On("ActionHelpUserReport", [this] { ToggleUserReport(); });
    On("ActionHelpAbout", [this] { FDialogs.About(this, QString()); });
}

void TFormMarivo6Main::OpenLink(TWebLink link) {
    QString address;
    // When no program opens the link, a warning shows the address. When the release history opens
    // with an empty address, the expected path in the program folder is shown instead.
    if (!OpenWebLink(this, link, address))
        MsgBox(LanguageText(SNoProgramForLink).arg(address), mtWarning, MsgButtons({mbOK}));
    // Only the release history is a file of the installation, and a click on its entry that
    // does nothing would leave the user guessing.
    else if (address.isEmpty() && link == TWebLink::ReleaseHistory)
        MsgBox(LanguageText(SReleaseHistoryMissing)
                   .arg(QDir::toNativeSeparators(QDir(ProgInfoGetProgDir()).filePath(QStringLiteral("Release History.html")))),
               mtInformation, MsgButtons({mbOK}));
}

void TFormMarivo6Main::ShowKeyboardOverview() {
    const QString file = KeyboardOverviewPath(GetCurrentLanguage());
    // Only an existing regular file is opened; otherwise the message is the "not found" text
    // followed by the path.
    if (QFileInfo(file).isFile())
        FDialogs.HelpKeyboard(this, file);
    else
        MsgBox(LanguageText(SNotFound) + file, mtInformation, MsgButtons({mbOK}));
}

void TFormMarivo6Main::CheckForUpdates() {
    QString file;
    // When no update was taken, the program keeps running; otherwise it closes without the usual
    // question.
    if (!FDialogs.CheckUpdates(this, file, 0, false)) return;
    // The downloaded update installs once the program has closed.
    FCloseWithoutQuestion = true;
    close();
}

void TFormMarivo6Main::OpenNewsCenter() {
    // A news-centre frame is made and wired only when none exists, and shown non-modally before
    // the check dialog runs.
    FNewsCenterRequested = true;
    // The window is released after it was shown; the command makes a new one.
    if (!FNewsCenter) {
        FNewsCenter = MakeFrame(FFactories.NewsCenter, nullptr);
        WireNewsCenter();
    }
    // The user sees the window before the check starts: a slow service shows its waiting
    // page, and the page that ends the check (at once when it cannot start) lands in a window
    // that is already there instead of one shown modally.
    if (IFormNewsCenter *news = NewsCenterForm()) {
        MarkNewsCenterShown();
        news->ShowNonModal();
    }
    FDialogs.NewsCenter(this, *FNavEnv);
}

void TFormMarivo6Main::ToggleUserReport() {
    // Clears the report position in both the panel and the viewer, then toggles the panel; when
    // there is no dock, it is shown.
    const TGeoPoint none{GeoPointNoPosition, GeoPointNoPosition};
    if (FUserReport) FUserReport->SetPosition(none);
    if (FViewer) FViewer->SetReportPosition(none);
    QDockWidget *panel = Panel(QStringLiteral("DockablePanelUserReport"));
    SetUserReportVisible(!(panel && panel->isVisible()));
}

// ---- view -----------------------------------------------------------------------------------

void TFormMarivo6Main::ToggleViewerFlags(uint32_t (TNavViewerControl::*get)(),
                                         void (TNavViewerControl::*set)(uint32_t), uint32_t bit) {
    TNavViewerControl *viewer = MainViewerControl();
    if (!viewer) return;
    (viewer->*set)((viewer->*get)() ^ bit);
}

void TFormMarivo6Main::RegisterViewHandlers() {
    using V = TNavViewerControl;
    // Each view toggle ends with the action states.
    auto on = [this](const char *name, std::function<void()> f) {
        // Wraps On so each view handler runs its toggle first and then refreshes the action
        // states.
        On(name, [this, f = std::move(f)] {
            f();
            UpdateActionStates();
        });
    };
    on("ActionViewWaypoints", [this] {
        // The two bits are flipped separately: with 0x1 set and 0x10 clear, the result has 0x1
        // clear and 0x10 set.
        ToggleViewerFlags(&V::GetWaypointFlags, &V::SetWaypointFlags, 0x1);
        ToggleViewerFlags(&V::GetWaypointFlags, &V::SetWaypointFlags, 0x10);
    });
    on("ActionViewWaypointLabels", [this] {
        // One command flips waypoint bit 0x2 and network bit 0x10 together.
        ToggleViewerFlags(&V::GetWaypointFlags, &V::SetWaypointFlags, 0x2);
        ToggleViewerFlags(&V::GetNetworkFlags, &V::SetNetworkFlags, 0x10);
    });
    on("ActionViewRouteNetwork", [this] { ToggleViewerFlags(&V::GetNetworkFlags, &V::SetNetworkFlags, 0x1); });
    on("ActionViewRoutes", [this] { ToggleViewerFlags(&V::GetRouteFlags, &V::SetRouteFlags, 0x1); });
    on("ActionViewBlauweGolf", [this] { ToggleViewerFlags(&V::GetWaypointFlags, &V::SetWaypointFlags, 0x40); });
    on("ActionViewMainGRIB", [this] { ToggleViewerFlags(&V::GetGRIBFlags, &V::SetGRIBFlags, 0x1); });
    on("ActionViewMainTide", [this] { ToggleTide(); });
    on("ActionViewAllChartBounds", [this] {
        // Without a viewer frame, nothing is toggled.
        if (TFrameViewer *frame = FViewer ? FViewer->Frame() : nullptr)
            frame->SetShowChartBounds(!frame->GetShowChartBounds());
    });
    on("ActionViewTracks", [this] {
        if (V *v = MainViewerControl()) v->SetShowVisibleTracks(!v->GetShowVisibleTracks());
    });
    on("ActionViewPolygons", [this] {
        if (V *v = MainViewerControl()) v->SetShowPolygons(!v->GetShowPolygons());
    });
    on("ActionViewSmartLabeling", [this] {
        if (V *v = MainViewerControl()) v->SetSmartLabels(!v->GetSmartLabels());
    });
    on("ActionViewFullscreen", [this] { SetFullScreen(!FFullScreen); });
    on("ActionViewProperties", [this] { ShowViewSettings(); });
    on("ActionViewResetPanels", [this] { ResetWindows(); });
    on("ActionViewToolbarMain", [this] { SetMainToolbarVisible(!FMainToolbarShown); });
    on("ActionViewToolbarChart", [this] { SetChartToolbarVisible(!FChartToolbarShown); });
    on("ActionViewToolbarS57", [this] { SetS57ToolbarVisible(!FS57ToolbarShown); });
    on("ActionViewToolbarLock", [this] {
        // The new lock state is written to the registry; a write error is raised through
        // RaiseIfError.
        SetToolbarsLocked(!FToolbarsLocked);
        int32_t err = 0;
        RegWriteBool(GetAppReg(), AppRegRoot::Product, QStringLiteral("Toolbars"), RegName(u"Locked"),
                     FToolbarsLocked, err);
        RaiseIfError(err);
    });
    on("ActionViewToolbarMainEdit", [this] { EditToolbar(); });
}

void TFormMarivo6Main::ToggleTide() {
    TNavViewerControl *viewer = MainViewerControl();
    if (!viewer) return;
    uint32_t flags = viewer->GetTideFlags();
    // Flags 0x0 become 0x1; 0x1 becomes 0xB; 0x3 becomes 0x2, since 0x1 and a 0xA bit are both
    // set.
    const bool shown = (flags & 0x1) && (flags & 0xA);
    // Tides on without a layer: the layers come on instead of the tides going off.
    if (shown || !(flags & 0x1))
        flags ^= 0x1;
    else
        flags |= 0x2 | 0x8;
    viewer->SetTideFlags(flags);
}

void TFormMarivo6Main::ResetWindows() {
    // A declined question changes nothing; the help window's placement is reset only when the help
    // manager exists.
    if (!Ask(SResetWindows)) return;
    if (HelpManagerCreated()) GetHelpManager().ResetPlacement();
    ResetLayout();
    InitInterface(true);
    // A floating panel that had the keys may now be hidden, docked or floated anew: the window
    // system hands the keys on only a good part of a second later, and a key pressed meanwhile
    // (F3 at once after the reset) would go nowhere. The window the reset was chosen in takes
    // them at once.
    QWidget *keys = QApplication::activeWindow();
    // Activates this window only when it is visible and no visible window is active.
    if (isVisible() && (!keys || !keys->isVisible())) {
        QApplication::setActiveWindow(this);
        activateWindow();
    }
}

// ---- instruments, logbook, sound ------------------------------------------------------------

void TFormMarivo6Main::RegisterInstrumentHandlers() {
    On("ActionInstrumentsCommunication", [this] { Communication(); });
    On("ActionInstrumentsGPSProperties", [this] { ShowGPSSettings(false); });
    On("ActionInstrumentsGPSDownload",
       [this] { ExchangeWaypointData([this] { FDialogs.GPSDownload(this, *FNavEnv); }); });
    On("ActionInstrumentsNMEAMonitor", [this] { SetNMEAMonitorVisible(!PanelShown(QStringLiteral("DockablePanelNMEA"))); });
    for (const char *n : {"ActionInstrumentsAISTargetList", "ActionInstrumentsAISTargetInformation"}) {
        // Each action's panel name is read from its entry in the action table; the command toggles
        // that dock's visibility.
        const QString panel = QString::fromLatin1(ActionTable()[size_t(ActionIndex(n))].Panel);
        On(n, [this, panel] {
            QDockWidget *dock = Panel(panel);
            SetPanelVisible(panel, !(dock && dock->isVisible()));
        });
    }
    // The action states are refreshed even when the question is declined.
    On("ActionLogbookActiveClose", [this] {
        if (Ask(SCloseLogbook)) FNavEnv->CloseLogbook();
        UpdateActionStates();
    });
    On("ActionLogbookActiveStart", [this] {
        FNavEnv->StartLogbook(true);
        UpdateActionStates();
    });
    On("ActionLogbookActiveStop", [this] {
        if (Ask(SStopLogging)) FNavEnv->StopLogbook(true);
        UpdateActionStates();
    });
    On("ActionSound", [this] {
        FNavEnv->SetSoundEnabled(!FNavEnv->SoundEnabled);
        UpdateActionStates();
    });
}

void TFormMarivo6Main::Communication() {
    // Any nonzero navigation state stops navigation, passing the question text. A failed start
    // refreshes only the actions and skips the current-values panel.
    if (FNavEnv->Boat->GetNavigationState() != 0) {
        FNavEnv->StopNavigation(LanguageText(SStopGPS), true);
    } else if (!FNavEnv->StartNavigation(false)) {
        UpdateActionStates();
        return;
    }
    UpdateActionStates();
    if (FNavCurrent) FNavCurrent->UpdateAll();
}

// ---- S-57 -----------------------------------------------------------------------------------

void TFormMarivo6Main::RegisterS57Handlers() {
    On("ActionS57ColorSchemeDay", [this] { SetColorScheme(S52ColorScheme::Day); });
    On("ActionS57ColorSchemeDusk", [this] { SetColorScheme(S52ColorScheme::Dusk); });
    On("ActionS57ColorSchemeNight", [this] { SetColorScheme(S52ColorScheme::Night); });
    On("ActionS57DisplayCatBoundsOnly", [this] { SetDisplayCategory(-1); });
    On("ActionS57DisplayCatBASE", [this] { SetDisplayCategory(0); });
    On("ActionS57DisplayCatSTANDARD", [this] { SetDisplayCategory(1); });
    On("ActionS57DisplayCatOTHER", [this] { SetDisplayCategory(2); });
    On("ActionS57LandFeatures", [this] { ToggleLandFeatures(); });
    On("ActionS57NoticeMarks", [this] { ToggleNoticeMarks(); });
    On("ActionS57Settings", [this] { ShowS57Settings(); });
}

void TFormMarivo6Main::SetColorScheme(int scheme) {
    // The scheme is set on the library, and ApplyS57Settings then commits and stores it.
    FNavEnv->S52Library->SetColorScheme(scheme);
    ApplyS57Settings();
}

void TFormMarivo6Main::SetDisplayCategory(int category) {
    TNavViewerControl *viewer = MainViewerControl();
    if (!viewer) return;
    // A negative category only switches on bounds-only display for the main viewer, without
    // changing or committing the library. Any other value switches it off and sets the category
    // for the main viewer's index.
    if (category < 0) {
        viewer->SetS57BoundsOnly(true);
        UpdateActionStates();
        return;
    }
    viewer->SetS57BoundsOnly(false);
    FNavEnv->S52Library->SetDisplayCategory(category, viewer->GetViewerIndex());
    if (FViewer && FViewer->Frame()) FViewer->Frame()->StoreS57DisplaySettings();
    ApplyS57Settings();
}

void TFormMarivo6Main::ToggleLandFeatures() {
    IS52PresentationLib *lib = FNavEnv->S52Library;
    // Each viewer keeps its own flags: viewers that differed still differ.
    for (int32_t index = 0; index <= 2; ++index)
        lib->SetDisplayFlags(lib->GetDisplayFlags(index) ^ 0x800, index);
    ApplyS57Settings();
}

void TFormMarivo6Main::ToggleNoticeMarks() {
    IS52PresentationLib *lib = FNavEnv->S52Library;
    // Only index 0 is flipped, and the frame stores its display settings before they are
    // committed.
    lib->SetDisplayFlags(lib->GetDisplayFlags(0) ^ 0x400, 0);
    if (FViewer && FViewer->Frame()) FViewer->Frame()->StoreS57DisplaySettings();
    ApplyS57Settings();
}
