// What the main window does on the environment's ticks and events, the core library's
// notifications and questions, and the desktop's messages.
#include "shell/FrmMarivo6Main.h"

#include "base/dialogs/KvMsgBox.h"
#include "base/kvlib/KvErrors.h"
#include "base/platform/KvPortWatcher.h"
#include "base/registry/KvRegistry.h"
#include "base/settings/KvRegRoutes.h"
#include "base/texts/KvLanguage.h"
#include "base/units/KvNavMsgDevices.h"
#include "base/waypoints/KvWaypoints.h"
#include "navenv/MarivoNavEnv.h"
#include "navenv/ReleaseGate.h"

#include <KvLibNav6/KvErrorCodes.h>
#include <KvLibNav6/KvNavBoat.h>
#include <KvLibNav6/KvObjectUpdate.h>

#include <QApplication>
#include <QDockWidget>
#include <QEvent>
#include <QProgressBar>
#include <QTimer>

#include <cmath>
#include <utility>

namespace {

// Two line breaks leave one empty line between a deletion question and the "continue" question
// that OnCoreQuestion appends.
const QString EmptyLineContinue = QStringLiteral("\n\n");

// Texts of the deletion questions; the route questions exist in English, Dutch, German and
// Italian, the count question in English, Dutch and German; the other entries are ours.
const TLanguageStrings SDeleteRoute = {
    "Route \"%s\" will be deleted. When this route is active, this route will be stopped.",
    "Route \"%s\" wordt verwijderd. Als deze route actief is, wordt deze route gestopt.",
    "Route \"%s\" wird gel\u00F6scht. Wenn diese Route aktiv ist, wird sie beendet.",
    "La route \"%s\" sera supprim\u00E9e. Si cette route est active, elle sera arr\u00EAt\u00E9e.",
    "Se eliminar\u00E1 la ruta \"%s\". Si esta ruta est\u00E1 activa, se detendr\u00E1.",
    "La rotta \"%s\" verr\u00E0 eliminata. Se questa rotta \u00E8 attiva, verr\u00E0 interrotta.",
    "Ruten \"%s\" slettes. Hvis ruten er aktiv, stoppes den.",
    "Rutten \"%s\" tas bort. Om rutten \u00E4r aktiv stoppas den."};
// Used for question kind 2; Formatted puts the point's shown name in place of %s.
const TLanguageStrings SDeleteRoutePoint = {
    "Route point \"%s\" will be deleted. When the accompanying route is active, it might be "
    "stopped.",
    "Routepunt \"%s\" wordt verwijderd. Als de bijbehorende route actief is, wordt deze mogelijk "
    "gestopt.",
    "Routenpunkt \"%s\" wird gel\u00F6scht. Wenn die zugeh\u00F6rige Route aktiv ist, wird sie "
    "m\u00F6glicherweise beendet.",
    "Le point de route \"%s\" sera supprim\u00E9. Si la route correspondante est active, elle "
    "pourra \u00EAtre arr\u00EAt\u00E9e.",
    "",
    "Il punto di rotta \"%s\" verr\u00E0 eliminato. Se la rotta corrispondente \u00E8 attiva, "
    "potrebbe essere interrotta.",
    "Rutepunktet \"%s\" slettes. Hvis den tilh\u00F8rende rute er aktiv, kan den blive stoppet.",
    "Ruttpunkten \"%s\" tas bort. Om den tillh\u00F6rande rutten \u00E4r aktiv kan den stoppas."};
// Used for question kind 3. The count arrives as text, so a param of 4 gives "4 route points will
// be deleted...".
const TLanguageStrings SDeleteRoutePoints = {
    "%d route points will be deleted. When the accompanying route is active, it will be stopped.",
    "%d routepunten worden verwijderd. Als de bijbehorende route actief is, wordt deze gestopt.",
    "%d Routenpunkte werden gel\u00F6scht. Wenn die zugeh\u00F6rige Route aktiv ist, wird sie "
    "beendet.",
    "%d points de route seront supprim\u00E9s. Si la route correspondante est active, elle sera "
    "arr\u00EAt\u00E9e.",
    "",
    "Verranno eliminati %d punti di rotta. Se la rotta corrispondente \u00E8 attiva, verr\u00E0 "
    "interrotta.",
    "%d rutepunkter slettes. Hvis den tilh\u00F8rende rute er aktiv, stoppes den.",
    "%d ruttpunkter tas bort. Om den tillh\u00F6rande rutten \u00E4r aktiv stoppas den."};
// An alarm zone is deleted only after the same question as a route.
const TLanguageStrings SDeletePolygon = {
    "Alarm zone \"%s\" will be deleted.",
    "Alarmzone \"%s\" wordt verwijderd.",
    "Alarmzone \"%s\" wird gel\u00F6scht.",
    "La zone d'alarme \"%s\" sera supprim\u00E9e.",
    "",
    "La zona di allarme \"%s\" verr\u00E0 eliminata.",
    "Alarmzonen \"%s\" slettes.",
    "Larmzonen \"%s\" tas bort."};
// Appended after the empty line to every question that OnCoreQuestion asks.
const TLanguageStrings SContinue = {
    "Do you want to continue?", "Wilt u doorgaan?", "M\u00F6chten Sie fortfahren?",
    "Voulez-vous continuer ?", "\u00BFDesea continuar?", "Continuare?", "Vil du forts\u00E6tte?", "Vill du forts\u00E4tta?"};
// Posted as a user notification only while ConfigureGPSDevice searches after a port arrives, and
// withdrawn right after.
const TLanguageStrings SPortDetected = {
    "COM-port connection detected. Checking for GPS...",
    "COM-poort verbinding gedetecteerd. Controleren op GPS...",
    "COM-Port-Verbindung erkannt. GPS wird gesucht...",
    "Connexion de port COM d\u00E9tect\u00E9e. Recherche du GPS...",
    "",
    "Rilevata connessione porta COM. Ricerca del GPS...",
    "COM-portforbindelse fundet. S\u00F8ger efter GPS...",
    "COM-portanslutning uppt\u00E4ckt. S\u00F6ker efter GPS..."};

// The same number posts and withdraws the notice in WMDeviceChange, so the withdrawal removes the
// notice that was posted.
constexpr int UserNotificationPort = 9;
// Offset from QEvent::User so that it does not collide with Qt's own event types; event()
// recognises progress by this type.
constexpr QEvent::Type ProgressEvent = QEvent::Type(QEvent::User + 0x2501);

// Carries one progress step from PostProgress to event(), which passes it to WMProgress through
// the event loop.
class TProgressEvent : public QEvent {
public:
    TProgressEvent(int position, int maximum)
        : QEvent(ProgressEvent), Position(position), Maximum(maximum) {}
    // Both are copied from the constructor unchanged; event() reads them in the same order that
    // WMProgress takes them.
    int Position, Maximum;
};

// One helper serves both name and count tables: it replaces both %s and %d with the same text. For
// example, SDeleteRoute with "Harbour" gives "Route "Harbour" will be deleted...".
QString Formatted(const TLanguageStrings &table, const QString &value) {
    return LanguageText(table).replace(QStringLiteral("%s"), value).replace(QStringLiteral("%d"),
                                                                              value);
}

}  // namespace

// ---- ticks ----------------------------------------------------------------------------------

void TFormMarivo6Main::OnFastTick(const TLoopRecord &) {
    // The environment steps the blink phase just before; the phase is the picture's index.
    if (FNavEnv) SetActionImage(Action("ActionInstrumentsCommunication"), FNavEnv->BlinkPhase);
    // On the fast tick the seconds turn over with the clock, not up to a second late; an
    // unchanged text costs nothing.
    UpdateStatusBar(nullptr, 1);
}

// Work in the first branch runs only when bit 0 of flags is set; the rest runs on every tick.
void TFormMarivo6Main::OnTick(const TLoopRecord &rec, uint32_t flags) {
    if (flags & 1) {
        if (FNavCurrent) FNavCurrent->UpdateValues(false);
        InvalidateViewers();
    }
    if (FNMEAMonitor) FNMEAMonitor->OnTick(rec);
    // Without a viewer, or without its calibration, a null calibration is passed on to the nav
    // info and the struct operations as it is.
    IGeodeticCalibration *calibration = FViewer ? FViewer->GetCalibration() : nullptr;
    if (FNavInfo) FNavInfo->UpdateValues(calibration, false);
    if (FNavEnv && FNavEnv->StructOperationManager)
        FNavEnv->StructOperationManager->Tick(rec, calibration);
}

// The bits 0x0C (bits 2 and 3) update tracking, and any of the bits 0x1F (bits 0 to 4) update the
// current values. For example, 0x04 triggers both, while 0x10 triggers only the values.
void TFormMarivo6Main::OnUiTick(const TLoopRecord &rec, uint32_t changeFlags) {
    if ((changeFlags & 0x0C) && FViewer) FViewer->UpdateTracking();
    if ((changeFlags & 0x1F) && FNavCurrent) FNavCurrent->UpdateValues(false);
    // The route frames are refreshed only while a route is active or being edited; the viewer's
    // once-a-second update always runs.
    if (FNavEnv && (FNavEnv->GetActiveRoute() || FNavEnv->EditedRoute)) {
        if (FNavRoute) FNavRoute->UpdateValues();
        if (FRoutes) FRoutes->UpdateValues(rec);
    }
    if (FViewer) FViewer->UpdateEverySecond();
}

// ---- notifications --------------------------------------------------------------------------

void TFormMarivo6Main::UpdateTrackLists() {
    // Without the environment there is no track list to hand out.
    if (!FNavEnv) return;
    if (FViewer) FViewer->SetTrackList(FNavEnv->TrackList);
    if (FTrackReplay) FTrackReplay->SetTrackList(FNavEnv->TrackList);
}

// The viewer's point modes, the edit mode, the viewer's edit route and the route settings page all
// follow the environment's edited route, which may be null.
void TFormMarivo6Main::OnRouteEditingStarted(const TNavNotification &n) {
    // A positive P2 takes the fixed modes 5; zero or below reads the modes kept in the store.
    int32_t flags = 5;
    if (n.P2 <= 0) flags = RegReadEditPointModes();
    if (FViewer) FViewer->SetRouteEditFlags(flags);
    SetEditMode(EditMode::Route);
    IWptRoute *edited = FNavEnv ? FNavEnv->EditedRoute.get() : nullptr;
    if (FViewer) {
        FViewer->SetEditMode(2);
        FViewer->SetEditRoute(edited);
    }
    if (FRouteSettings) {
        FRouteSettings->SetRoute(edited);
        FRouteSettings->ShowGeneralPage();
    }
    InvalidateViewers();
    UpdateActionStates();
}

// The notification is taken by reference because code 91 answers through n.Result.
void TFormMarivo6Main::OnEnvNotification(TNavNotification &n) {
    switch (n.Code) {
    // These codes only need the viewers repainted.
    case 0: case 12: case 32: case 73: case 80: case 100: case 101:
        InvalidateViewers();
        break;
    case 1:
        // A P2 of 1 writes the simulation panel's layout to the store before the values refresh.
        if (n.P2 == 1) DockablePanelWriteReg(Panel(QStringLiteral("DockablePanelSimulation")));
        if (FNavCurrent) FNavCurrent->UpdateValues(false);
        UpdateTrackLists();
        InvalidateViewers();
        break;
    case 10:
        // Only when P2 is 0 and a user database exists: P1 carries an object pointer, and the
        // dynamic_cast skips anything that is not a route.
        if (n.P2 == 0 && FNavEnv && FNavEnv->UserDatabase) {
            if (auto *route = dynamic_cast<IWptRoute *>(reinterpret_cast<NavObject *>(n.P1))) {
                int32_t err = 0;
                // The route gets the user database's waypoint type 0 and plan mode 8. The same err
                // carries each call's outcome to RaiseIfError.
                route->SetDefaultWaypointType(FNavEnv->UserDatabase->GetWaypointType(0), err);
                RaiseIfError(err);
                route->SetPlanMode(8, err);
                RaiseIfError(err);
            }
        }
        // Waypoint visibility is applied again whatever P2 was.
        if (FNavEnv) FNavEnv->ApplyWaypointVisibility();
        InvalidateViewers();
        break;
    case 33: case 43: case 81: case 82: case 160: case 161: case 0x2000002A:
        // The object to highlight comes with the notification, as the one whose highlight
        // ends does.
        if ((n.Code == 160 || n.Code == 161) && FViewer)
            FViewer->SetHighlightObject(n.Code == 160 ? reinterpret_cast<NavObject *>(n.P1) : nullptr);
        // Every code of this group repaints and refreshes the action states, including the two
        // highlight codes.
        InvalidateViewers();
        UpdateActionStates();
        break;
    case 44: UpdateActionStates(); break;
    case NavNotify::ShowSectionDetails:
    // Both detail notices go to the same handler, which tells them apart by n.
    case NavNotify::ShowStructDetails: OnNetworkClicked(n); break;
    case 50: {
        // A row chosen just before its route went from every list (the own ship's route, whose
        // free waits for an open dialog) selects nothing on the chart when its notice arrives.
        auto *point = reinterpret_cast<IWptRoutePoint *>(n.P1);
        // A null point goes through and clears the chart's selection. A point whose route the
        // waypoint manager does not hold, or any point when there is no manager, is ignored.
        if (point && !(FNavEnv && FNavEnv->WaypointManager && FNavEnv->WaypointManager->HoldsRoute(point->GetRoute())))
            break;
        if (FViewer) FViewer->SetSelectedRoutePoint(point);
        InvalidateViewers();
        break;
    }
    // Code 60 starts route editing; code 61 ends it.
    case 60: OnRouteEditingStarted(n); break;
    case 61:
        if (FViewer) FViewer->SetEditRoute(nullptr);
        // The edit mode is left only when it was the route mode, so another edit mode stays.
        if (FEditMode == EditMode::Route) SetEditMode(EditMode::None);
        InvalidateViewers();
        UpdateActionStates();
        break;
    case 70:
        // The planner's three values go to the viewer with no repaint here.
        if (FViewer && FNavEnv && FNavEnv->Planner)
            FViewer->SetPlannerValues(FNavEnv->Planner->GetNAPWaterLevel(),
                                      FNavEnv->Planner->GetParam2(), FNavEnv->Planner->GetParam3());
        break;
    case 91:
        // Only an answer: whether the track is kept is the environment's own rule.
        if (FViewer && FViewer->GetShowTrackActive()) n.Result = 1;
        break;
    case 0x2000000B:
        if (FNavEnv) FNavEnv->ApplyWaypointVisibility();
        InvalidateViewers();
        break;
    case 0x2000001E:
        // The route edit mode ends only once the environment has no edited route left.
        if (FEditMode == EditMode::Route && FNavEnv && !FNavEnv->EditedRoute)
            SetEditMode(EditMode::None);
        if (FNavEnv) FNavEnv->ApplyWaypointVisibility();
        InvalidateViewers();
        break;
    case 0x2000005C:
        UpdateTrackLists();
        if (FTrackReplay && FNavEnv) FTrackReplay->SetTrackList(FNavEnv->TrackList);
        break;
    default: break;
    }
}

// Kinds 0 to 3 each build one question from param; the user's Yes or No becomes answer.
void TFormMarivo6Main::OnCoreQuestion(int kind, intptr_t param, bool &answer) {
    QString text;
    switch (kind) {
    case 0:
        text = Formatted(SDeletePolygon,
                         WptObjectGetName(reinterpret_cast<IWptObject *>(param)));
        break;
    case 1:
        text = Formatted(SDeleteRoute, WptObjectGetName(reinterpret_cast<IWptRoute *>(param)));
        break;
    case 2: {
        text = Formatted(SDeleteRoutePoint, WptRoutePointShownName(reinterpret_cast<IWptRoutePoint *>(param)));
        break;
    }
    // Here param is a count, not a pointer, and is shown as its decimal text.
    case 3: text = Formatted(SDeleteRoutePoints, QString::number(param)); break;
    // Any other kind returns before asking, so answer keeps the value the caller gave it.
    default: return;
    }
    text += EmptyLineContinue + LanguageText(SContinue);
    // answer is true only when the user picks Yes.
    answer = MsgBox(text, mtConfirmation, MsgButtons({mbYes, mbNo})) == mrYes;
}

// ---- GPS errors -----------------------------------------------------------------------------

QString TFormMarivo6Main::GPSPortName(INavBoatGPS *gps) const {
    // No GPS or no port gives an empty name, which the error box receives as it is.
    INavMsgPort *port = gps ? gps->GetPort() : nullptr;
    return port ? NavMsgPortGetName(port) : QString();
}

// Shared by both error handlers so that they stop navigation with the same arguments.
void TFormMarivo6Main::StopNavigationStored() {
    if (FNavEnv) FNavEnv->StopNavigation(QString(), true);
}

// GPSSilent maps to kind 7 with flag and 8 without, NoGPSPort always maps to 10, and any other
// code maps to 9 or 11. Navigation stops before the box shows.
void TFormMarivo6Main::OnGPSPortError(INavBoatGPS *gps, int32_t code, bool flag) {
    int kind;
    if (code == KvErr::GPSSilent)
        kind = flag ? 7 : 8;
    else if (code == KvErr::NoGPSPort)
        kind = 10;
    else
        kind = flag ? 9 : 11;
    StopNavigationStored();
    if (FGPSError) FGPSError->ShowError(kind, GPSPortName(gps), code);
}

void TFormMarivo6Main::OnDeviceError(INavMsgPort *port, int32_t code, bool flag) {
    // Unlike the GPS port error, the box is shown first and navigation stops afterwards.
    if (FGPSError) FGPSError->ShowError(flag ? 5 : 6, port ? NavMsgPortGetName(port) : QString(), code);
    StopNavigationStored();
}

// Situation 1 gives kind 1, or 2 for protocol 1. Situation 2 gives kind 3 or 4 with the seconds
// rounded, so 12.6 becomes 13. Any other situation gives kind 0 and 0 seconds.
void TFormMarivo6Main::OnGPSNoPosition(INavBoatGPS *gps, int32_t situation) {
    const bool usb = gps && gps->GetProtocol() == 1;
    int kind = 0, seconds = 0;
    if (situation == 1) {
        kind = usb ? 2 : 1;
    } else if (situation == 2) {
        kind = usb ? 4 : 3;
        seconds = gps ? int(std::lround(gps->GetNoPositionSeconds())) : 0;
    }
    if (FGPSError) FGPSError->ShowNoPosition(kind, GPSPortName(gps), seconds);
}

void TFormMarivo6Main::OnGPSErrorCleared() {
    if (FGPSError) FGPSError->HideBox();
}

// The reached point's number is not used: the sound plays, then nav info (with no calibration) and
// the route values refresh.
void TFormMarivo6Main::OnRoutePointReached(int32_t) {
    if (FNavEnv && FNavEnv->SoundRoutePointReached) FNavEnv->SoundRoutePointReached->Play(0);
    if (FNavInfo) FNavInfo->UpdateValues(nullptr, false);
    if (FNavRoute) FNavRoute->UpdateValues();
}

// Event 4 refreshes the routes, event 13 refreshes the chart objects and route rows, and the chart
// update event starts a deferred chart update.
void TFormMarivo6Main::OnEnvEvent(int32_t number) {
    if (number == 4) {
        if (FNavEnv) FNavEnv->RefreshRoutes(true, true, true, false);
    } else if (number == 13) {
        if (FViewer) FViewer->UpdateObjects();
        // The route table lists the notices that are valid while the route passes them.
        if (FRoutes) FRoutes->RebuildRows();
        QDockWidget *panel = Panel(QStringLiteral("DockablePanelLinkDetails"));
        // The link details page is rebuilt only while its panel is shown and it shows content type
        // 7.
        if (FLinkDetails && panel && !panel->isHidden() && FLinkDetails->ContentType() == 7)
            FLinkDetails->RefreshPage();
    } else if (number == ObjectUpdateEvent::ChartUpdatesReady) {
        // Newer editions wait in the chart manager's update folder; while navigating they
        // wait for the next chart update, which installs them as well.
        // The update frees the charts, the network and the user database: a dialog or menu
        // open meanwhile (the timer runs inside its loop too) holds it until it closes.
        QTimer::singleShot(0, this, [this] {
            // The zero-delay timer runs the update from the event loop, after the code that raised
            // the event has returned.
            releasegate::Pass(this, [this] {
                QAction *update = Action("ActionChartUpdate");
                // The update is skipped when the action is missing or disabled, or while the
                // boat's navigation state is nonzero.
                if (!FNavEnv || !update || !update->isEnabled() || FNavEnv->Boat->GetNavigationState() != 0) return;
                // The flag is true only for the span of this ChartUpdate call.
                FChartUpdateByNews = true;
                ChartUpdate();
                FChartUpdateByNews = false;
            });
        });
    }
}

bool TFormMarivo6Main::GetViewerCenter(TGeoPoint &centre) {
    // Without a calibrated viewer the result is false and centre is left untouched.
    if (!FViewer || !FViewer->GetCalibration()) return false;
    return FViewer->GetCenterPosition(centre);
}

// ---- desktop messages -----------------------------------------------------------------------

void TFormMarivo6Main::WMDeviceChange(TDeviceChange change, const QString &) {
    if (!FNavEnv || !FNavEnv->DeviceManager) return;
    // Auto-detection counts as on when the store holds no value.
    if (!RegReadBoolDef(GetAppReg(), AppRegRoot::Product, QStringLiteral("Desktop\\DeviceManager"),
                        RegName(u"AutoDetect"), true))
        return;
    // The ports are rescanned on every device change, whether a device arrived or left.
    FNavEnv->DeviceManager->RescanPorts(1);
    // The automatic GPS search runs only on arrival and only when no GPS settings dialog has
    // registered a refresh; with one open, only its list refresh runs.
    if (change == TDeviceChange::Arrival && !FGPSSettingsRefresh) {
        FNavEnv->PostUserNotification(UserNotificationPort, LanguageText(SPortDetected), 4, false, 0);
        InvalidateViewers();
        if (FGPSError) FGPSError->HideBox();
        const bool found = FNavEnv->ConfigureGPSDevice();
        // The notice is withdrawn whether or not a GPS device was found.
        FNavEnv->WithdrawUserNotification(UserNotificationPort);
        // The actions and current values are refreshed only when navigation actually starts.
        if (found && FNavEnv->StartNavigation(false)) {
            UpdateActionStates();
            if (FNavCurrent) FNavCurrent->UpdateAll();
        }
    }
    if (FGPSSettingsRefresh) FGPSSettingsRefresh();
    if (FNMEAMonitor) FNMEAMonitor->UpdatePortLists();
}

void TFormMarivo6Main::WMTimeChange() {
    if (FNavEnv) FNavEnv->TimeChanged();
}

void TFormMarivo6Main::SetGPSSettingsDialog(std::function<void()> refreshPortList) {
    // An empty function unregisters the dialog, which lets arrivals start the automatic search
    // again.
    FGPSSettingsRefresh = std::move(refreshPortList);
}

void TFormMarivo6Main::WMProgress(int position, int maximum) {
    ProgressBar->setMaximum(maximum);
    ProgressBar->setValue(position);
    // The bar shows only while position differs from maximum. For example, (30, 100) shows it and
    // (100, 100) hides it.
    ProgressBar->setVisible(maximum != position);
}

// Current() gives the main window or null; with none, the step is dropped. postEvent takes
// ownership of the event.
void TFormMarivo6Main::PostProgress(int position, int maximum) {
    if (TFormMarivo6Main *main = Current())
        QCoreApplication::postEvent(main, new TProgressEvent(position, maximum));
}

void TFormMarivo6Main::RepaintAll() {
    // Children first, from the last to the first, then the window itself.
    const QList<QWidget *> children = findChildren<QWidget *>();
    // update() only schedules a repaint, so the order sets the queue order, not immediate
    // painting.
    for (auto it = children.crbegin(); it != children.crend(); ++it) (*it)->update();
    update();
}

void TFormMarivo6Main::changeEvent(QEvent *event) {
    TMainFormScaled::changeEvent(event);
    // The base class handles the change first; a theme or style change then repaints every child.
    if (event->type() == QEvent::ThemeChange || event->type() == QEvent::StyleChange) RepaintAll();
}

bool TFormMarivo6Main::event(QEvent *event) {
    // Progress events are consumed here and never reach the base class.
    if (event->type() == ProgressEvent) {
        auto *progress = static_cast<TProgressEvent *>(event);
        WMProgress(progress->Position, progress->Maximum);
        return true;
    }
    // Before Qt hands the focus back to the window's control, or to the first one in the tab
    // order when there is none.
    if (event->type() == QEvent::WindowActivate) FocusChartUnlessHeld();
    return TMainFormScaled::event(event);
}

void TFormMarivo6Main::TellRefusedChartFiles(const QString &text) {
    // The text is kept until the deferred start is done and the window is open; until then no
    // notice shows.
    FRefusedChartFiles = text;
    if (!FDeferredStartDone || FClosed) return;
    // Closing the previous notice leaves at most one on screen.
    if (FRefusedChartFilesNotice) FRefusedChartFilesNotice->close();
    // std::exchange passes the text to the notice and empties the stored copy, so the same text is
    // not shown twice.
    FRefusedChartFilesNotice = MsgBoxNotice(this, std::exchange(FRefusedChartFiles, QString()), mtWarning);
}
