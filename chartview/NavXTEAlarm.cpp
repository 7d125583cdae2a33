/*
 * Combines each view's call for the cross-track alarm into one alarm per environment. Evaluate
 * stores the latest error and its trend, then records whether that view calls for the alarm in
 * FCalls; Apply ORs all the calls, starting the blink timer and posting the notification on the
 * first one, and stopping and withdrawing once none is left. A view's call ends when the view is
 * destroyed, or, under the RouteDefaults gate, when it is hidden. Blink plays the sound,
 * HandleReport turns it on or off, and SharedXTEAlarm hands out the single instance.
 */
#include "chartview/NavXTEAlarm.h"

#include "navenv/MarivoNavEnv.h"

#include <KvLibNav6/KvSound.h>
#include <KvLibNav6/KvWaypoints.h>

#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <map>

TNavXTEAlarm::TNavXTEAlarm(TMarivoNavEnv &env, QObject *parent) : QObject(parent), Env(env) {
    Post = [this] { Env.PostUserNotification(NotificationKind, QString()); };
    Withdraw = [this] { Env.WithdrawUserNotification(NotificationKind); };
    PlaySound = [this] {
        if (Env.SoundXTEAlarm) Env.SoundXTEAlarm->Play(0);
    };
    // The timer runs only while Apply finds a call for the alarm; each timeout is one Blink.
    FTimer.setInterval(BlinkMs);
    connect(&FTimer, &QTimer::timeout, this, &TNavXTEAlarm::Blink);
}

TNavXTEAlarm::~TNavXTEAlarm() {
    // An alarm must not outlive the view that raised it.
    if (FAlarmShown && Withdraw) Withdraw();
}

void TNavXTEAlarm::Evaluate(QWidget *view, TGate gate, bool valid, float xteRel, double limitM,
                            bool pointExists) {
    const bool wasValid = FValid;
    FValid = valid;
    if (valid) {
        FXTERel = xteRel;
        UpdateTrend(limitM);
    } else if (wasValid) {
        // The next valid value starts without a trend.
        FXTEPrev = -1000.0f;
        FTrend = 0;
    }
    // Under the Always gate the alarm is always wanted; under RouteDefaults the setting is read
    // again on every evaluation.
    bool wanted = true;
    if (gate == TGate::RouteDefaults) {
        TWptRouteDefaults defaults;
        _GetWptRouteDefaults(defaults);
        wanted = defaults.XTEAlarm;
    }
    const bool navigating = Env.Boat && Env.Boat->GetNavigationState() == NavBoat::Navigating;
    // A closed block refreshed by a notification has no say: no hide event would end its call.
    if (gate == TGate::RouteDefaults && view && !view->isVisible()) {
        Release(view);
        return;
    }
    // This must come before the entry is written below, because Watch treats a view already in
    // FCalls as hooked up.
    Watch(view);
    // Every condition must hold. With all flags true, xteRel -1.3 calls for the alarm, while
    // exactly ±1.0 does not, because the comparison is strict.
    FCalls[view] = {gate, wanted && valid && navigating && pointExists && std::fabs(xteRel) > 1.0f};
    Apply();
}

void TNavXTEAlarm::Release(const QObject *view) {
    // Releasing a view that has no call changes nothing and emits no Changed.
    if (FCalls.erase(view) == 0) return;
    Apply();
}

void TNavXTEAlarm::Watch(QWidget *view) {
    if (!view || FCalls.count(view)) return;
    // A view watched before, hidden and shown again, is already hooked up.
    view->installEventFilter(this);
    // UniqueConnection keeps a second Watch of the same view from connecting Release twice.
    connect(view, &QObject::destroyed, this, &TNavXTEAlarm::Release, Qt::UniqueConnection);
}

bool TNavXTEAlarm::eventFilter(QObject *watched, QEvent *event) {
    // Only RouteDefaults calls end on a hide; an Always view keeps its call while hidden. The
    // event is never swallowed.
    if (event->type() == QEvent::Hide)
        if (auto it = FCalls.find(watched); it != FCalls.end() && it->second.Gate == TGate::RouteDefaults)
            Release(watched);
    return QObject::eventFilter(watched, event);
}

void TNavXTEAlarm::Apply() {
    const bool alarm = std::any_of(FCalls.begin(), FCalls.end(), [](const auto &c) { return c.second.Alarm; });
    if (alarm) {
        if (!FTimer.isActive()) FTimer.start();
        if (!FAlarmShown && Post) Post();
        FAlarmShown = true;
    } else {
        FTimer.stop();
        if (FAlarmShown) {
            if (Withdraw) Withdraw();
            // The sound is re-enabled only when a shown alarm is withdrawn, so a silenced alarm
            // stays silent for the rest of its excursion.
            FSoundEnabled = true;
        }
        FAlarmShown = false;
    }
    emit Changed();
}

void TNavXTEAlarm::UpdateTrend(double limitM) {
    // -1000 marks that there is no previous value; the first valid value becomes the base and
    // shows no trend.
    if (FXTEPrev < -999.0f) {
        FTrend = 0;
        FXTEPrev = FXTERel;
        return;
    }
    // Compared in metres: with a 10 m limit, a move from 0.50 to 0.55 gives 5.5 against 5.0, which
    // is more than 0.4, so the trend is -1 and the base moves. Smaller steps leave both the trend
    // and the base alone, so slow drift adds up until it passes 0.4 m.
    const double a = limitM * FXTERel, b = limitM * FXTEPrev;
    if (a > b + TrendStepM) {
        FTrend = -1;
        FXTEPrev = FXTERel;
    } else if (a < b - TrendStepM) {
        FTrend = 1;
        FXTEPrev = FXTERel;
    }
}

void TNavXTEAlarm::Blink() {
    FBlinkPhase = !FBlinkPhase;
    // Only the user's answer to the notification silences the alarm; no route setting does.
    if (FSoundEnabled && FBlinkPhase && std::fabs(FXTERel) > 1.0f && PlaySound) PlaySound();
    emit Changed();
}

bool TNavXTEAlarm::HandleReport(TNavNotification &n) {
    if (n.Code != NavNotify::UserNotificationReport || n.P2 != NotificationKind) return false;
    // Any P3 other than 1 silences the sound.
    FSoundEnabled = n.P3 == 1;
    n.Handled = true;
    return true;
}

std::shared_ptr<TNavXTEAlarm> SharedXTEAlarm(TMarivoNavEnv &env) {
    // The weak_ptr does not keep the alarm alive: once every holder lets go, the next call builds
    // a new one.
    static std::map<TMarivoNavEnv *, std::weak_ptr<TNavXTEAlarm>> alarms;
    std::shared_ptr<TNavXTEAlarm> alarm = alarms[&env].lock();
    if (!alarm) {
        alarm = std::make_shared<TNavXTEAlarm>(env);
        alarms[&env] = alarm;
    }
    return alarm;
}
