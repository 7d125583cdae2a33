// The navigation loop's three ticks, the core library's notifications and the user
// notifications shown by the viewers.
#include "navenv/MarivoNavEnv.h"

#include "base/kvlib/KvExceptions.h"
#include "base/registry/KvRegistry.h"
#include "base/settings/KvRegBoat.h"
#include "navenv/StructOperationAdapters.h"

#include <KvLibNav6/KvAppReg.h>

#include <QCoreApplication>

namespace {

// The loop and core callbacks get the environment as their untyped data pointer; this cast takes
// that for granted and checks nothing.
TMarivoNavEnv *Env(void *data) {
    return static_cast<TMarivoNavEnv *>(data);
}

}  // namespace

void TMarivoNavEnv::OnLoopFastTick(void *data, const TLoopRecord *rec) {
    try {
        TMarivoNavEnv *env = Env(data);
        // The GPS symbol blinks 3, 2, 1, 0, 1, 2, 3, … while a receiver is read.
        if (env->Boat->GetNavigationState() == NavBoat::NavigationOff || env->Boat->IsSimulating()) {
            // With navigation off or simulated, the blink rests at phase 3 with step -1, so the
            // next live tick starts downwards.
            env->BlinkPhase = 3;
            env->BlinkStep = -1;
        } else {
            // Step -1 from 3 gives 2, 1, 0; at 0 the step flips to +1 and gives 1, 2, 3, where it
            // flips back.
            env->BlinkPhase += env->BlinkStep;
            if (env->BlinkPhase <= 0 || env->BlinkPhase >= 3) env->BlinkStep = -env->BlinkStep;
        }
        if (env->OnFastTick) env->OnFastTick(*rec);
    } catch (...) {
        // Nothing may escape into the loop that calls this; each tick's exception is reported and
        // the next tick runs as usual.
        ReportCurrentException();
    }
}

void TMarivoNavEnv::OnLoopTick(void *data, const TLoopRecord *rec) {
    try {
        TMarivoNavEnv *env = Env(data);
        env->DeviceManager->Pump(*rec);
        // The offset is read in every mode but only applied to the boat in real-time mode;
        // otherwise 0 is passed beside it.
        const float predicted = env->PredictedTime->GetTimeOffset();
        const float timeOffset =
            env->PredictedTime->GetMode() == NavPredictedTimeMode::RealTime ? predicted : 0.0f;
        if (env->DefaultRouteEnabled) env->DefaultRouteStep();
        // The first viewer's calibration serves the boat; with no viewers the boat gets nullptr.
        IGeodeticCalibration *calibration =
            env->Viewers.empty() ? nullptr : env->Viewers.front()->GetCalibration();
        uint32_t flags = 0;
        env->Boat->UpdateSecond(*rec, timeOffset, predicted, calibration, flags);
        // Flags add up over normal ticks until the UI tick hands them on and clears them.
        env->ChangeFlags |= flags;
        env->ContinueFullRecording();  // the own ship records a point a tick at most
        env->WatchTrackWriting();
        // Before the start is complete nothing is stored: the stored state is what the start
        // reads back.
        if (env->State == NavEnvState::Ready) {
            // Each write runs only for the part the boat reported changed in this tick.
            if (flags & NavBoat::ChangeState) RegWriteBoatState(env->Boat);
            if (flags & NavBoat::ChangeDistance) {
                if (INavRouteNavigation *rn = env->Boat->GetRouteNavigation())
                    RegWriteDOGRoute(rn->GetRouteDistanceOverGround());
                RegWriteDOGTotal(env->Boat->GetDistanceOverGround());
            }
        }
        // The object updates and notices run after the boat moved, so they see this tick's
        // position.
        env->ObjectUpdateManager->Tick(*rec);
        if (env->NotificationCenter) env->NotificationCenter->Tick(*rec);
        if (env->OnTick) env->OnTick(*rec, flags);
    } catch (...) {
        ReportCurrentException();
    }
}

void TMarivoNavEnv::OnLoopUiTick(void *data, const TLoopRecord *rec) {
    TMarivoNavEnv *env = Env(data);
    try {
        if (env->OnUiTick) env->OnUiTick(*rec, env->ChangeFlags);
    } catch (...) {
        ReportCurrentException();
    }
    // Cleared outside the try, so a throwing UI hook still starts the next round with no flags.
    env->ChangeFlags = 0;
}

void TMarivoNavEnv::OnCoreNotification(void *data, TNavNotification *n) {
    try {
        TMarivoNavEnv *env = Env(data);
        switch (n->Code) {
        case NavNotify::ObjectsChanged: {
            // P1 is a list of route objects or one edited waypoint; only the route points of
            // a list are announced one by one, the last first.
            auto *list = dynamic_cast<IWptObjectList *>(reinterpret_cast<NavObject *>(n->P1));
            // A break here leaves only the switch: the route handling below still runs.
            if (!list) break;
            for (int32_t i = list->GetCount() - 1; i >= 0; --i)
                if (auto *point = dynamic_cast<IWptRoutePoint *>(list->GetItem(i)))
                    env->Post(NavNotify::RouteObjectChanged, point);
            break;
        }
        case NavNotify::ShipSettingsChanged: {
            QString shipName;
            // An empty name is passed on when the registry has none.
            RegReadStringDef(GetAppReg(), AppRegRoot::Product, QStringLiteral("Boat"),
                             RegName(u"ShipName"), QString(), shipName);
            if (env->StructOperationManager)
                NavStructOpSetShipName(env->StructOperationManager, shipName);
            break;
        }
        default: break;
        }
        // Every code reaches the route handling, including those handled above.
        env->HandleRouteNotification(*n);
    } catch (...) {
        ReportCurrentException();
    }
}

void TMarivoNavEnv::PostUserNotification(int32_t kind, const QString &text, int32_t seconds,
                                         bool flag, int32_t value) {
    if (!NotificationCenter) return;
    // Only messages take the duration, flag and value; other kinds show just their text.
    if (kind == NavUserNotify::Message)
        NotificationCenterShowMessage(NotificationCenter, text, seconds, flag, value);
    else
        NotificationCenterShow(NotificationCenter, kind, text);
}

void TMarivoNavEnv::WithdrawUserNotification(int32_t kind) {
    if (NotificationCenter) NotificationCenter->Withdraw(kind);
}

void TMarivoNavEnv::ShowWaterLevelOffset(float metres) {
    if (NotificationCenter) NotificationCenter->ShowWaterLevelOffset(metres);
}

void TMarivoNavEnv::FireUpdateActions() {
    if (OnUpdateActions) OnUpdateActions();
}

void TMarivoNavEnv::FireStatusBarUpdate(int part) {
    if (OnStatusBar) OnStatusBar(part);
}

void TMarivoNavEnv::Post(int32_t code, TPostArg p1, TPostArg p2) {
    INavMessageDispatcher *dispatcher = CoreEnv->GetDispatcher();
    // Plain values, or no application object to queue on, go through the dispatcher's own post.
    if ((!p1.IsObject() && !p2.IsObject()) || !QCoreApplication::instance()) {
        dispatcher->Post(code, p1.Value(), p2.Value(), 0, 0, 0, 0, 0);
        return;
    }
    // Queued on the application object as the dispatcher queues its own posts, so the order
    // of notifications stays as posted; delivered from there at once.
    TKeptObject<INavMessageDispatcher> keptDispatcher(dispatcher);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [keptDispatcher, code, p1, p2] {
            if (INavMessageDispatcher *d = keptDispatcher.get()) d->Send(code, p1.Value(), p2.Value(), 0, 0, 0, 0, 0);
        },
        Qt::QueuedConnection);
}

TNavNotification TMarivoNavEnv::Send(int32_t code, intptr_t p1, intptr_t p2) {
    // Synchronous, unlike Post: the returned notification carries the handlers' answer in its
    // Result, as CloseCurrentTrack reads it.
    return CoreEnv->GetDispatcher()->Send(code, p1, p2, 0, 0, 0, 0, 0);
}
