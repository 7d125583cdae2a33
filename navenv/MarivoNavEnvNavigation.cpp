// Start and end of the run, navigation start and stop, and the own ship's callbacks.
#include "navenv/MarivoNavEnv.h"

#include "base/dialogs/KvMsgBox.h"
#include "base/kvlib/KvErrors.h"
#include "base/kvlib/KvExceptions.h"
#include "base/logbook/KvLogbook.h"
#include "base/settings/KvRegBoat.h"
#include "base/settings/KvRegRoutes.h"
#include "base/charts/KvCharts.h"
#include "base/units/KvNavMsgDevices.h"
#include "base/units/KvUnitsTime.h"
#include "navenv/MarivoNavEnvTexts.h"

#include <KvLibNav6/KvErrorCodes.h>
#include <KvLibNav6/KvLogbook.h>
#include <KvLibNav6/KvUnits.h>

#include <QDebug>

#include <utility>

namespace {

TMarivoNavEnv *Env(void *data) {
    return static_cast<TMarivoNavEnv *>(data);
}

void StoreCommunicationOpen(bool simulating, bool open) {
    if (simulating)
        RegWriteSimulatorCommunicationOpen(open);
    else
        RegWriteGPSCommunicationOpen(open);
}

}  // namespace

void TMarivoNavEnv::Start(uint8_t &communicationMode) {
    State = NavEnvState::Starting;
    // Where the data and the settings are now is where they are: a rescue copy never goes into
    // the mount point their disk leaves should it be pulled.
    KnowRescueFolderDisks(RescueFolders());
    // Before the visible tracks are read: a recording kept in a rescue copy is shown whole.
    TakeInRescueCopies(true);
    LoadSettings(communicationMode);
    OfferSubstituteMerge();
    RebuildWptDatabaseInfo();
    CreatedAt -= GetUTCOffset() / 1440.0;
    Loop->SetOn(true);
    if (WaterwayNetwork)
        for (int32_t i = UserDatabase->GetRouteCount() - 1; i >= 0; --i)
            RecalculateRoute(UserDatabase->GetRoute(i), false);
    State = NavEnvState::Ready;
}

void TMarivoNavEnv::Shutdown() {
    if (State == NavEnvState::Ready) {
        if (StructOperationManager && StructOperationManager->IsActive())
            StructOperationManager->SetActive(false);
        Loop->SetOn(false);
        State = NavEnvState::ShuttingDown;
        StopNavigation(QString(), false);
        SaveVisibleLists();
        // After the visible tracks are stored: a track kept in a rescue copy is listed by its
        // own file, which the next start writes it into.
        KeepWaitingRecordings();
        TWptRouteDefaults defaults;
        _GetWptRouteDefaults(defaults);
        RegWriteRouteDefaults(defaults);
        // The last change (a route deleted a moment ago) is saved here, where a failure can
        // still be told, and not only when the waypoint manager goes: unsaved, the next start
        // would bring back what the file still holds without a word.
        SaveUserDatabaseNow();
        int32_t err = 0;
        ChartManagerSaveS57BaseData(ChartManager, S57BaseDataFile, err);
        if (err != KvErr::Ok)
            qWarning().noquote() << QStringLiteral("%1: %2").arg(S57BaseDataFile, ErrorToStrA(err));
    }
    State = NavEnvState::ShutDown;
}

int32_t TMarivoNavEnv::GetUTCOffset() const {
    return GlobalTimeZones()->GetUTCOffset();
}

bool TMarivoNavEnv::EnsureBoatPosition() {
    if (Boat->HasPosition()) return true;
    TGeoPoint position{0.0, 0.0};
    const bool answer = Events.OnPositionRequest && Events.OnPositionRequest(position);
    if (answer) Boat->SetPosition(position);
    return answer;
}

bool TMarivoNavEnv::StartNavigation(bool simulate) {
    // The simulator sails from the own ship's position.
    if (simulate && !EnsureBoatPosition()) return false;
    Boat->Start(simulate);
    FireUpdateActions();
    FSeams.KeepAwake(true);
    return true;
}

bool TMarivoNavEnv::StopNavigation(const QString &question, bool store) {
    bool goOn = true;
    if (Boat->GetNavigationState() != 0) {
        struct TRestoreDialogFlag {
            INavBoat *Boat;
            bool Flag;
            ~TRestoreDialogFlag() { Boat->SetDialogFlag(Flag); }
        } restore{Boat, Boat->GetDialogFlag()};
        Boat->SetDialogFlag(false);
        if (!question.isEmpty())
            goOn = MsgBoxCaption(LanguageText(NavEnvText::StopCommunication), question,
                                 mtConfirmation, MsgButtons({mbYes, mbNo})) == mrYes;
        if (goOn) {
            const bool simulating = Boat->IsSimulating();
            Boat->Stop();
            CloseCurrentTrack();
            Post(NavNotify::NavigationStopped, 0, simulating ? 1 : 0);
            if (store && State == NavEnvState::Ready) StoreCommunicationOpen(simulating, false);
            FireUpdateActions();
        }
    }
    FSeams.KeepAwake(false);
    // A receiver that failed while the question was open is told now, whatever the answer.
    HandOnHeldGPSReports();
    return goOn;
}

bool TMarivoNavEnv::HoldGPSReport(const THeldGPSReport &report) {
    if (!Boat || Boat->GetDialogFlag()) return false;
    if (report.Kind != THeldGPSReport::NoPosition || FHeldGPSReport.Kind == THeldGPSReport::None)
        FHeldGPSReport = report;
    return true;
}

void TMarivoNavEnv::HandOnHeldGPSReports() {
    if (!Boat || !Boat->GetDialogFlag() || FHeldGPSReport.Kind == THeldGPSReport::None) return;
    const THeldGPSReport held = std::exchange(FHeldGPSReport, THeldGPSReport());
    INavBoatGPS *gps = Boat->GetGPS();
    INavMsgPort *port = gps ? gps->GetPort() : nullptr;
    switch (held.Kind) {
    case THeldGPSReport::DeviceError:
        // A port chosen meanwhile leaves the failure of the old one behind.
        if (port && NavMsgPortGetName(port) == held.PortName && Events.OnDeviceError)
            Events.OnDeviceError(port, held.Value, held.Flag);
        break;
    case THeldGPSReport::PortError:
        if (Events.OnGPSPortError) Events.OnGPSPortError(gps, held.Value, held.Flag);
        break;
    case THeldGPSReport::NoPosition:
        // Positions are missed only while the receiver is read.
        if (Boat->GetNavigationState() != 0 && !Boat->IsSimulating() && Events.OnGPSNoPosition)
            Events.OnGPSNoPosition(gps, held.Value);
        break;
    case THeldGPSReport::None:
        break;
    }
}

void TMarivoNavEnv::OnDeviceError(void *data, INavMsgPort *port, int32_t code, bool flag) {
    try {
        TMarivoNavEnv *env = Env(data);
        if (env->HoldGPSReport({THeldGPSReport::DeviceError, code, flag, port ? NavMsgPortGetName(port) : QString()}))
            return;
        if (env->Events.OnDeviceError) env->Events.OnDeviceError(port, code, flag);
    } catch (...) {
        ReportCurrentException();
    }
}

void TMarivoNavEnv::OnGPSPortError(void *data, INavBoatGPS *gps, int32_t code, bool flag) {
    try {
        TMarivoNavEnv *env = Env(data);
        if (env->HoldGPSReport({THeldGPSReport::PortError, code, flag, QString()})) return;
        if (env->Events.OnGPSPortError) env->Events.OnGPSPortError(gps, code, flag);
    } catch (...) {
        ReportCurrentException();
    }
}

void TMarivoNavEnv::OnGPSNoPosition(void *data, INavBoatGPS *gps, int32_t situation) {
    try {
        TMarivoNavEnv *env = Env(data);
        if (env->HoldGPSReport({THeldGPSReport::NoPosition, situation, false, QString()})) return;
        if (env->Events.OnGPSNoPosition) env->Events.OnGPSNoPosition(gps, situation);
    } catch (...) {
        ReportCurrentException();
    }
}

void TMarivoNavEnv::OnGPSErrorCleared(void *data) {
    try {
        TMarivoNavEnv *env = Env(data);
        // The condition that waited is over as well.
        env->FHeldGPSReport = THeldGPSReport();
        if (env->Events.OnGPSErrorCleared) env->Events.OnGPSErrorCleared();
    } catch (...) {
        ReportCurrentException();
    }
}

bool TMarivoNavEnv::PauseLoop() {
    const bool wasOn = Loop->IsOn();
    Loop->SetOn(false);
    return wasOn;
}

void TMarivoNavEnv::ResumeLoop() {
    Loop->SetOn(true);
}

void TMarivoNavEnv::OnNavigationStarted(void *data, intptr_t) {
    try {
        TMarivoNavEnv *env = Env(data);
        env->StartNewTrack();
        const bool simulating = env->Boat->IsSimulating();
        env->Post(NavNotify::NavigationStarted, 0, simulating ? 1 : 0);
        StoreCommunicationOpen(simulating, true);
        env->FireUpdateActions();
    } catch (...) {
        ReportCurrentException();
    }
}

void TMarivoNavEnv::OnRouteTargetChanged(void *data, INavRouteNavigation *rn, uint32_t flags) {
    try {
        TMarivoNavEnv *env = Env(data);
        if (env->State != NavEnvState::Ready || !(flags & 1)) return;
        IWptRoutePoint *target = rn->GetTargetPoint();
        RegWriteActiveRoutePoint(target);
        env->Post(NavNotify::RouteTargetChanged, target);
    } catch (...) {
        ReportCurrentException();
    }
}

void TMarivoNavEnv::OnRoutePointPassed(void *data, intptr_t, IWptRoutePoint *point, intptr_t,
                                       float distance) {
    try {
        TMarivoNavEnv *env = Env(data);
        if (env->State != NavEnvState::Ready) return;
        // Metres whatever the user's units: the text also goes into the logbook.
        const QString text = LanguageText(NavEnvText::RoutePointPassed)
                                 .arg(WptRoutePointShownName(point),
                                      QString::number(double(distance), 'f', 0) +
                                          QLatin1Char(' ') + UnitToStr(KvUnit::Metre));
        env->PostUserNotification(NavUserNotify::Message, text, 4, false, 0);
        env->AddLogbookEntry(text);
    } catch (...) {
        ReportCurrentException();
    }
}

void TMarivoNavEnv::OnRoutePointReachedCallback(void *data, int32_t value) {
    try {
        TMarivoNavEnv *env = Env(data);
        if (env->Events.OnRoutePointReached) env->Events.OnRoutePointReached(value);
    } catch (...) {
        ReportCurrentException();
    }
}

void TMarivoNavEnv::OnLoaderEvent(void *data, int32_t, int32_t flag, int32_t, int32_t) {
    try {
        if (flag != 0) Env(data)->StopNavigation(QString(), false);
    } catch (...) {
        ReportCurrentException();
    }
}
