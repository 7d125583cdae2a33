// The running environment: start and end of the run, navigation, the loop's ticks, the
// core library's notifications, user notifications and the own ship's callbacks.
#include "NavEnvFixture.h"
#include "SmallFileSystem.h"

#include "CoreTestSupport.h"
#include "base/files/KvFiles.h"
#include "base/kvlib/KvErrors.h"
#include "base/kvlib/KvStrings.h"
#include "base/logbook/KvLogbook.h"
#include "base/registry/KvRegistry.h"
#include "base/settings/KvRegBoat.h"
#include "base/strings/KvStrUtils.h"
#include "base/waypoints/KvWaypoints.h"
#include "chartview/NavViewerControl.h"

#include <KvLibNav6/KvAppReg.h>
#include <KvLibNav6/KvErrorCodes.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

using testsupport::Q;

// The operation-request manager is thin in the core library and keeps what it is given
// to itself; this one tells the test the ship names it receives.
class TShipNameRecorder final : public INavStructOperationManager {
public:
    // Keeps a reference to the caller's list, so the list must outlive the recorder; in the
    // ship-name test the list is declared before the environment and so is destroyed after it.
    explicit TShipNameRecorder(QStringList &names) : FNames(names) {}
    void Tick(const TLoopRecord &, IGeodeticCalibration *) override {}
    // The test expects one Attach while the environment is made, carrying the ship name already
    // stored in the registry.
    void Attach(INavBoat *, const TStrWRec &name, float, IWWNetwork *) override {
        FNames << Q(&name);
    }
    // IsActive returns whatever SetActive last stored, starting from false.
    void SetActive(bool active) override { FActive = active; }
    // Each rename is appended, so the list shows the order of names received as well as how many
    // arrived.
    void SetShipName(const TStrWRec &name) override { FNames << Q(&name); }
    void SetWaterLevel(float) override {}
    void SetWaterwayNetwork(IWWNetwork *) override {}
    bool IsActive() override { return FActive; }
    void SetPhone(const TStrWRec &) override {}
    void SetMode(int32_t) override {}
    void SetSafetyMargin(float) override {}
    void SetCallback(DataProc, void *) override {}
    // The remaining members answer with zero, null or nothing, which is all the tests need.
    int32_t CountEvents(const TStrWRec &) override { return 0; }
    int32_t GetEventCount() override { return 0; }
    INavStructOperationEvent *GetEvent(int32_t) override { return nullptr; }
    TDateTime GetLastActionTime() override { return 0.0; }
    int32_t GetUniqueShipsThisMonth() override { return 0; }
    int32_t GetUniqueShipsLastMonth() override { return 0; }
    int32_t GetStructStatsCount() override { return 0; }
    void GetStructStats(int32_t, IStrW *, int32_t &, int32_t &, int32_t &, int32_t &,
                        int32_t &) override {}
    void GetStructCounts(int32_t &, int32_t &) override {}

private:
    // A reference and not a copy, so the test reads the names after the environment has reported
    // them.
    QStringList &FNames;
    bool FActive = false;
};

// Every notification the dispatcher delivers, in order.
struct TNotificationLog {
    // Copies of the notifications, in the order the dispatcher delivered them, so a test can look
    // at them after delivery.
    std::vector<TNavNotification> Items;
    // The data pointer is the one given to Subscribe, which must be a TNotificationLog; the
    // fixture subscribes with &Log.
    static void Receive(void *data, TNavNotification *n) {
        static_cast<TNotificationLog *>(data)->Items.push_back(*n);
    }
    // Only the codes, in delivery order, for comparing sequences.
    std::vector<int32_t> Codes() const {
        std::vector<int32_t> codes;
        for (const auto &n : Items) codes.push_back(n.Code);
        return codes;
    }
};

// A route being followed, as far as the target-changed callback looks at it.
class TTargetOnly final : public INavRouteNavigation {
public:
    // The target is not owned and must stay valid while the callback uses this object.
    explicit TTargetOnly(IWptRoutePoint *target) : FTarget(target) {}
    IWptRoutePoint *GetTargetPoint() override { return FTarget; }
    double GetRouteDistanceOverGround() override { return 0.0; }
    // Forwards to the target point, so the target must not be null when the route is asked for.
    IWptRoute *GetRoute() override { return FTarget->GetRoute(); }
    TDateTime GetRouteStartTime() override { return 0.0; }
    void Recalculate(int32_t) override {}
    // The target and the steer point are the same pointer, so setting one moves both.
    void SetTargetPoint(IWptRoutePoint *p, int32_t) override { FTarget = p; }
    IWptRoutePoint *GetSteerPoint() override { return FTarget; }
    // There is no navigation data; every measurement getter below reports false.
    const TNavRouteData *GetNavData() override { return nullptr; }
    bool GetXTE(float &, float &, float &) override { return false; }
    bool GetCTS(float &) override { return false; }
    bool GetNetworkCTS(float &) override { return false; }
    bool GetDTG(float &) override { return false; }
    bool GetTTG(float &) override { return false; }
    bool GetVMG(float &) override { return false; }
    bool GetRouteDistance(float &) override { return false; }
    bool IsOpenLeg() override { return false; }
    void SetPathWidth(float) override {}

private:
    IWptRoutePoint *FTarget;
};

// The chart viewer is the viewer frame's; the environment only hands it charts.
class TFakeViewer final : public TNavViewerControl {
public:
    // A fixed index, so the environment can tell this viewer apart.
    int32_t GetViewerIndex() override { return 3; }
    // Copies the chart pointers it is handed; a count of 0 leaves the list empty, and the call
    // always reports no error.
    void SetCharts(NavObject **charts, int32_t count, int32_t &err) override {
        Charts.assign(charts, charts + count);
        err = 0;
    }
    void BeginUpdate() override {}
    void EndUpdate() override {}
    void ReleaseCharts() override {}
    void CancelChartLoading() override {}
    void SetChartDataCache(IS3DChartDataCache *) override {}
    IGeodeticCalibration *GetCalibration() override { return nullptr; }
    // Stored so the test can compare it with the environment's centre.
    void SetNotificationCenter(INavNotificationCenter *centre) override { Centre = centre; }
    std::vector<NavObject *> Charts;
    INavNotificationCenter *Centre = nullptr;
};

// Posted notifications arrive from the event loop.
void DeliverPosted() {
    // Sending posted events first and then running the loop delivers both what was already queued
    // and what was posted during that delivery.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

const TGeoPoint Harbour{0.9215, 0.0785};  // radians, inside the demo area

class NavEnvRun : public NavEnvFixture {
protected:
    // The environment is made with a recording centre and a position-request handler; the handler
    // counts each request and answers with the harbour only when PositionAnswer is set.
    void SetUp() override {
        NavEnvFixture::SetUp();
        TNavEnvSeams seams;
        seams.Factories.NavNotificationCenterCreate = [this]() -> INavNotificationCenter * {
            return new TRecordingCentre(Shown);
        };
        TNavEnvEvents events;
        events.OnPositionRequest = [this](TGeoPoint &position) {
            ++PositionRequests;
            // The position is only written when answering; the return value tells the environment
            // whether the request was answered.
            if (PositionAnswer) position = Harbour;
            return PositionAnswer;
        };
        Env = Make(std::move(seams), std::move(events));
        // With the manual clock, time passes only through Advance, so tick counts are exact.
        Env->Loop->SetManualClock(true);
        // The log sees only notifications dispatched after this subscription, not those sent while
        // the environment was made.
        Env->CoreEnv->GetDispatcher()->Subscribe(TNotificationLog::Receive, &Log);
    }
    void TearDown() override {
        // Log is declared after Env and is destroyed first, so the callback must be removed and
        // the environment destroyed here, while Log and Shown still exist.
        if (Env) Env->CoreEnv->GetDispatcher()->Unsubscribe(TNotificationLog::Receive, &Log);
        Env.reset();
        NavEnvFixture::TearDown();
    }
    // expectedMode: the connection the stored settings ask to resume.
    void StartRun(uint8_t expectedMode = 0) {
        // Starts at 9, a value neither expected mode uses, so the check fails if Start leaves the
        // mode unwritten.
        uint8_t mode = 9;
        Env->Start(mode);
        EXPECT_EQ(mode, expectedMode);
    }

    std::unique_ptr<TMarivoNavEnv> Env;
    std::vector<TRecordingCentre::TShown> Shown;
    TNotificationLog Log;
    // False by default: position requests go unanswered, and starting the simulator fails until a
    // test sets it.
    bool PositionAnswer = false;
    // The number of position requests the environment made.
    int PositionRequests = 0;
};

}  // namespace

TEST_F(NavEnvRun, StartSwitchesTheLoopOnAndMakesTheCreationTimeUTC) {
    // Read before Start, which converts it in place.
    const TDateTime local = Env->CreatedAt;
    StartRun();
    EXPECT_EQ(Env->State, NavEnvState::Ready);
    EXPECT_TRUE(Env->Loop->IsOn());
    // The offset is in minutes, since 1440 is the number of minutes in a day; for example, an
    // offset of 120 moves the time back by 120/1440 = 0.0833 day.
    EXPECT_NEAR(Env->CreatedAt, local - Env->GetUTCOffset() / 1440.0, 1e-9);
}

TEST_F(NavEnvRun, ShutdownActsOnlyWhenReadyAndAlwaysEndsShutDown) {
    IAppReg *reg = GetAppReg();
    const QString ini = Env->S57BaseDataFile;
    // The ini file is backdated by three days, so any write made during shutdown shows as a later
    // modification time.
    const QDateTime old = QDateTime::currentDateTime().addDays(-3);
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    // Every state except Ready: Shutdown must only move to ShutDown, writing no Routes key and
    // leaving the ini untouched.
    for (int state : {NavEnvState::Created, NavEnvState::Starting, NavEnvState::ShuttingDown,
                      NavEnvState::ShutDown}) {
        SCOPED_TRACE(state);
        Env->State = state;
        Env->Shutdown();
        EXPECT_EQ(Env->State, NavEnvState::ShutDown);
        EXPECT_FALSE(RegKeyExists(reg, AppRegRoot::Product, QStringLiteral("Routes")));
        EXPECT_EQ(QFileInfo(ini).lastModified(), old);
    }

    // Now from Ready, with the simulator navigating and the operation manager active, Shutdown has
    // work to do.
    StartRun();
    PositionAnswer = true;
    ASSERT_TRUE(Env->StartNavigation(true));
    Env->StructOperationManager->SetActive(true);
    // Cleared so that only the call made by Shutdown remains, which lets the computer sleep again.
    KeepAwakeCalls.clear();
    Env->Shutdown();
    EXPECT_EQ(Env->State, NavEnvState::ShutDown);
    EXPECT_FALSE(Env->Loop->IsOn());
    EXPECT_FALSE(Env->StructOperationManager->IsActive());
    EXPECT_EQ(Env->Boat->GetNavigationState(), NavBoat::NavigationOff);
    EXPECT_EQ(KeepAwakeCalls, std::vector<bool>{false});
    // Stopped without storing: the connection opened at start is resumed next time.
    EXPECT_TRUE(RegReadSimulatorCommunicationOpen());
    EXPECT_TRUE(RegKeyExists(reg, AppRegRoot::Product, QStringLiteral("Routes")));
    // Unlike the early exits, a shutdown from Ready writes the ini file.
    EXPECT_GT(QFileInfo(ini).lastModified(), old);
    EXPECT_TRUE(Messages.isEmpty());

    Env->Shutdown();  // the main window's destructor calls it again
    EXPECT_EQ(Env->State, NavEnvState::ShutDown);
}

TEST_F(NavEnvRun, StartAndStopNavigation) {
    StartRun();
    // The simulator needs a position; an unanswered request leaves everything as it was.
    EXPECT_FALSE(Env->StartNavigation(true));
    // Exactly one request: the failed start does not ask again.
    EXPECT_EQ(PositionRequests, 1);
    EXPECT_TRUE(KeepAwakeCalls.empty());
    EXPECT_EQ(Env->Boat->GetNavigationState(), NavBoat::NavigationOff);

    // Stopping while nothing navigates asks nothing and only lets the computer sleep.
    EXPECT_TRUE(Env->StopNavigation(QStringLiteral("Stop?"), true));
    EXPECT_TRUE(Messages.isEmpty());
    EXPECT_EQ(KeepAwakeCalls, std::vector<bool>{false});

    // From here on the request is answered, so the simulator can start.
    KeepAwakeCalls.clear();
    PositionAnswer = true;
    ASSERT_TRUE(Env->StartNavigation(true));
    // A started navigation keeps the computer awake.
    EXPECT_EQ(KeepAwakeCalls, std::vector<bool>{true});
    EXPECT_TRUE(Env->Boat->IsSimulating());
    // Navigation started: a track is recorded and the open connection stored.
    EXPECT_NE(Env->Boat->GetTrack(), nullptr);
    EXPECT_TRUE(RegReadSimulatorCommunicationOpen());

    // No keeps it navigating; the own ship's dialog flag comes back either way.
    Env->Boat->SetDialogFlag(true);
    // The fixture's prompt answers No, so the stop is refused after the question is shown.
    Answer = mrNo;
    EXPECT_FALSE(Env->StopNavigation(QStringLiteral("Stop now?"), true));
    EXPECT_EQ(Messages, QStringList{QStringLiteral("Stop now?")});
    EXPECT_TRUE(Env->Boat->IsSimulating());
    EXPECT_TRUE(Env->Boat->GetDialogFlag());

    Answer = mrYes;
    // Cleared so that only the notifications of the accepted stop are examined.
    Log.Items.clear();
    EXPECT_TRUE(Env->StopNavigation(QStringLiteral("Stop now?"), true));
    EXPECT_EQ(Env->Boat->GetNavigationState(), NavBoat::NavigationOff);
    EXPECT_TRUE(Env->Boat->GetDialogFlag());
    EXPECT_EQ(Env->Boat->GetTrack(), nullptr);
    // The stop also stores that the connection is closed, so the next start does not resume it.
    EXPECT_FALSE(RegReadSimulatorCommunicationOpen());
    // NavigationStopped is posted rather than sent, so it appears in the log only after the event
    // loop runs.
    DeliverPosted();
    const auto stopped = std::find_if(Log.Items.begin(), Log.Items.end(), [](const auto &n) {
        return n.Code == NavNotify::NavigationStopped;
    });
    ASSERT_NE(stopped, Log.Items.end());
    EXPECT_EQ(stopped->P2, 1) << "stopped while simulating";
}

// Counts the three kinds of loop callbacks and keeps the flags each UI tick receives.
TEST_F(NavEnvRun, ThreeTicksOnTheManualClock) {
    int fast = 0, ticks = 0, ui = 0;
    std::vector<uint32_t> uiFlags;
    Env->OnFastTick = [&](const TLoopRecord &) { ++fast; };
    Env->OnTick = [&](const TLoopRecord &, uint32_t) { ++ticks; };
    Env->OnUiTick = [&](const TLoopRecord &, uint32_t flags) {
        ++ui;
        uiFlags.push_back(flags);
    };
    // Ticks before the start is complete store nothing.
    Env->Loop->SetOn(true);
    PositionAnswer = true;
    const TVector sailing{3.0f, 0.5f};  // m/s, radians
    // Gives the ship a speed of 3 m/s on a 0.5 radian course, so the simulator covers distance.
    Env->Boat->GetState()->SetState(&sailing, nullptr, nullptr, nullptr, 0.5f, 0.0f, 0.0f, false,
                                    false, 0);
    ASSERT_TRUE(Env->StartNavigation(true));
    // One second with the loop on but the start not done: no Boat key may be written yet.
    Env->Loop->Advance(1.0f);
    EXPECT_FALSE(RegKeyExists(GetAppReg(), AppRegRoot::Product, QStringLiteral("Boat")));
    Env->Loop->SetOn(false);
    // Counters reset, so that only the ticks of the proper run are counted.
    fast = ticks = ui = 0;
    uiFlags.clear();

    // The simulator was started before: the run resumes it. The start restores the stored
    // ship state (none yet), so the ship gets its speed again.
    StartRun(2);
    // The start restored a stored state, which was empty, so the speed is set again.
    Env->Boat->GetState()->SetState(&sailing, nullptr, nullptr, nullptr, 0.5f, 0.0f, 0.0f, false,
                                    false, 0);
    // Three seconds on the manual clock: 30 fast ticks means ten per second, against one normal
    // tick and one UI tick per second.
    for (int i = 0; i < 3; ++i) Env->Loop->Advance(1.0f);
    EXPECT_EQ(fast, 30);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(ui, 3);
    // The simulated ship sails: its state is stored once the run is ready.
    ASSERT_EQ(uiFlags.size(), 3u);
    EXPECT_NE(uiFlags.back() & NavBoat::ChangeState, 0u);
    EXPECT_NE(uiFlags.back() & NavBoat::ChangeDistance, 0u);
    // Three seconds at 3 m/s must add some distance over ground; only a positive total is checked.
    EXPECT_GT(RegReadDOGTotal(), 0.0);
    EXPECT_TRUE(RegKeyExists(GetAppReg(), AppRegRoot::Product, QStringLiteral("Boat")));
    // The UI tick hands the collected flags on and then resets them to zero.
    EXPECT_EQ(Env->ChangeFlags, 0u);

    // The UI tick clears the collected flags also when nobody listens.
    Env->OnUiTick = nullptr;
    Env->Loop->Advance(1.0f);
    EXPECT_EQ(Env->ChangeFlags, 0u);
    // While the simulator sails the GPS symbol does not blink.
    EXPECT_EQ(Env->BlinkPhase, 3);
}

TEST_F(NavEnvRun, GPSSymbolBlinksWhileAReceiverIsRead) {
    StartRun();
    int32_t err = 0;
    // The simulator's own output port stands in for a receiver.
    Env->Boat->GetGPS()->SetPort(Env->Boat->GetSimulator(), err);
    ASSERT_EQ(err, 0);
    // false starts reading the receiver instead of the simulator, so the symbol blinks.
    ASSERT_TRUE(Env->StartNavigation(false));
    ASSERT_EQ(Env->Boat->GetNavigationState(), NavBoat::Navigating);
    ASSERT_FALSE(Env->Boat->IsSimulating());
    // The phase starts at 3 and moves one step every 0.1 s, turning at 0 and at 3: 3, 2, 1, 0, 1,
    // 2, 3, 2.
    std::vector<int> phases{Env->BlinkPhase};
    for (int i = 0; i < 7; ++i) {
        Env->Loop->Advance(0.1f);
        phases.push_back(Env->BlinkPhase);
    }
    EXPECT_EQ(phases, (std::vector<int>{3, 2, 1, 0, 1, 2, 3, 2}));
    Env->StopNavigation(QString(), false);
    Env->Loop->Advance(0.1f);
    // After the stop one tick resets the phase to 3 and the step to -1, so the next blink starts
    // counting down.
    EXPECT_EQ(Env->BlinkPhase, 3);
    EXPECT_EQ(Env->BlinkStep, -1);
}

TEST_F(NavEnvRun, NotificationsThroughTheDispatcher) {
    IWptRoute *route = Env->UserDatabase->NewRoute(0.0);
    int32_t err = 0;
    // A route with two points; the waypoint below belongs to no route.
    IWptRoutePoint *first = route->AddPoint({Harbour.Lat, Harbour.Lon, 0.0}, nullptr, nullptr, err);
    IWptRoutePoint *second =
        route->AddPoint({Harbour.Lat + 0.001, Harbour.Lon, 0.0}, nullptr, nullptr, err);
    IWptWaypoint *waypoint = Env->UserDatabase->NewWaypoint(
        nullptr, {Harbour.Lat, Harbour.Lon, 0.0}, nullptr);
    ASSERT_TRUE(first && second && waypoint);
    // The list mixes the two route points with the waypoint, so the test shows that only route
    // points cause notifications.
    testsupport::Owned<IWptWaypointList> list(WptWaypointListCreate(1));
    list->Add(first);
    list->Add(waypoint);
    list->Add(second);

    // One case per posted notification: its code, its first parameter, and what the environment is
    // expected to post in answer.
    struct Case {
        const char *name;
        int32_t code;
        intptr_t p1;
        std::vector<std::pair<int32_t, intptr_t>> posted;  // after the one posted by the test
    };
    const Case cases[] = {
        {"a list: one 43 per route point, the last first", NavNotify::ObjectsChanged,
         intptr_t(list.get()),
         {{NavNotify::RouteObjectChanged, intptr_t(second)},
          {NavNotify::RouteObjectChanged, intptr_t(first)}}},
        {"one waypoint instead of a list", NavNotify::ObjectsChanged, intptr_t(waypoint), {}},
        {"a code the environment does not handle", NavNotify::RouteCalcEnd, intptr_t(route), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Log.Items.clear();
        // The test's own notification is the first item in the log.
        Env->Post(c.code, c.p1);
        // The first delivery handles the test's post; the second delivers what the environment
        // posted in answer to it.
        DeliverPosted();
        DeliverPosted();
        // At least the test's own notification must be there.
        ASSERT_GE(Log.Items.size(), 1u);
        std::vector<std::pair<int32_t, intptr_t>> after;
        // Each route point's route is then asked to recalculate (sent, not posted).
        for (size_t i = 1; i < Log.Items.size(); ++i)
            if (Log.Items[i].Code != NavNotify::RecalculateRoute)
                after.emplace_back(Log.Items[i].Code, Log.Items[i].P1);
        EXPECT_EQ(after, c.posted);
    }
}

TEST_F(NavEnvRun, ShipNameChangesReachTheOperationRequests) {
    QStringList names;
    TNavEnvSeams seams;
    // The recorder replaces the operation manager, so every ship name handed to it lands in names.
    seams.Factories.NavStructOperationManagerCreate = [&]() -> INavStructOperationManager * {
        return new TShipNameRecorder(names);
    };
    int32_t err = 0;
    // Stored before Make, so the attach made during creation carries this name.
    RegWriteString(GetAppReg(), AppRegRoot::Product, QStringLiteral("Boat"), RegName(u"ShipName"),
                   QStringLiteral("Zeemeeuw"), err);
    ASSERT_EQ(err, 0);
    // The local environment is destroyed before names, which the recorder references.
    auto env = Make(std::move(seams));
    EXPECT_EQ(names, QStringList{QStringLiteral("Zeemeeuw")}) << "attached with the stored name";
    RegWriteString(GetAppReg(), AppRegRoot::Product, QStringLiteral("Boat"), RegName(u"ShipName"),
                   QStringLiteral("Kievit ✓"), err);
    // After the stored name changes, ShipSettingsChanged makes the environment pass the new name
    // on; the non-ASCII character checks that the text survives the conversion.
    env->Post(NavNotify::ShipSettingsChanged);
    DeliverPosted();
    EXPECT_EQ(names, QStringList({QStringLiteral("Zeemeeuw"), QStringLiteral("Kievit ✓")}));
}

TEST_F(NavEnvRun, UserNotificationsGoToTheCentreByKind) {
    // Reaches the centre without delivering posted events, so user notifications are passed on
    // directly.
    Env->PostUserNotification(NavUserNotify::Message, QStringLiteral("Display category Base"), 4,
                              false, 0);
    Env->PostUserNotification(NavUserNotify::PortDetected,
                              QStringLiteral("COM-port connection detected. Checking for GPS..."),
                              4, false, 0);
    ASSERT_EQ(Shown.size(), 2u);
    EXPECT_EQ(Shown[0].Kind, NavUserNotify::Message);
    EXPECT_EQ(Shown[0].Text, QStringLiteral("Display category Base"));
    EXPECT_EQ(Shown[0].Seconds, 4);
    EXPECT_EQ(Shown[1].Kind, NavUserNotify::PortDetected);

    // Without a centre nothing happens.
    INavNotificationCenter *centre = Env->NotificationCenter;
    // Restored straight after, so the rest of the test and TearDown see the real centre.
    Env->NotificationCenter = nullptr;
    Env->PostUserNotification(NavUserNotify::Message, QStringLiteral("lost"), 4, false, 0);
    Env->NotificationCenter = centre;
    EXPECT_EQ(Shown.size(), 2u);
}

TEST_F(NavEnvRun, PassedRoutePointIsAnnouncedAndLogged) {
    IWptRoute *route = Env->UserDatabase->NewRoute(0.0);
    int32_t err = 0;
    IWptRoutePoint *point = route->AddPoint({Harbour.Lat, Harbour.Lon, 0.0}, nullptr, nullptr, err);
    ASSERT_TRUE(point);
    // A non-ASCII name, which must appear unchanged in both the message and the logbook.
    WptRoutePointSetName(point, QStringLiteral("Brug Ösel"), err);

    // Not yet ready: nothing is said.
    TMarivoNavEnv::OnRoutePointPassed(Env.get(), 0, point, 0, 12.4f);
    EXPECT_TRUE(Shown.empty());

    StartRun();
    // A minimal logbook file is written, loaded and attached, and recording is started, so that
    // passing a point has somewhere to be logged.
    const QString folder = FData + QStringLiteral("/logbooks");
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/Trip.kvlog"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("KvNavLogbook\t1\nUTCOffset\t0\nEnd\t0\n");
    file.close();
    INavLogbook *logbook = NavLogbookLoad(file.fileName(), Env->Boat, err);
    ASSERT_EQ(err, 0);
    Env->Boat->AttachLogbook(logbook);
    Env->Boat->StartLogbookRecording(false);

    // A distance of 12.4 is shown as 12 m, and the message stays on screen for 4 seconds.
    TMarivoNavEnv::OnRoutePointPassed(Env.get(), 0, point, 0, 12.4f);
    const QString text = QStringLiteral("Route point Brug Ösel passed, distance 12 m");
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0].Text, text);
    EXPECT_EQ(Shown[0].Seconds, 4);
    QFile saved(file.fileName());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The same text is found in the saved logbook, so the passing was both shown and written.
    EXPECT_TRUE(QString::fromUtf8(saved.readAll()).contains(text));
    saved.close();
    EXPECT_TRUE(Messages.isEmpty());
    // A point without a name (the start of a go-to) is told by its number.
    IWptRoutePoint *unnamed = route->AddPoint({Harbour.Lat + 0.0001, Harbour.Lon, 0.0}, nullptr, nullptr, err);
    ASSERT_TRUE(unnamed);
    TMarivoNavEnv::OnRoutePointPassed(Env.get(), 0, unnamed, 0, 71.0f);
    ASSERT_EQ(Shown.size(), 2u);
    // The unnamed point is the route's second, so it is called 2.
    EXPECT_EQ(Shown[1].Text, QStringLiteral("Route point 2 passed, distance 71 m"));

    // A save that fails is told while the loop waits.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    bool loopOnDuringBox = true;
    // The prompter records the message and whether the loop was running while the box was shown.
    SetMsgBoxPrompter([&](TMessageForm &form) {
        Messages << form.MessageLabel()->text();
        loopOnDuringBox = Env->Loop->IsOn();
        return mrOk;
    });
    TMarivoNavEnv::OnRoutePointPassed(Env.get(), 0, point, 0, 3.0f);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].startsWith(QStringLiteral("Saving the logbook failed due to an error: \"")))
        << Messages[0].toStdString();
    // The loop is switched off while the box is shown and switched on again afterwards.
    EXPECT_FALSE(loopOnDuringBox);
    EXPECT_TRUE(Env->Loop->IsOn());
}

TEST_F(NavEnvRun, ClosedTrackIsShownOnlyWhenAskedAndNeverLosesARecording) {
    struct Case {
        const char *name;
        int points;
        int32_t answer;  // what a subscriber answers to 91
        bool listed, fileKept;
    };
    const Case cases[] = {
        {"recording the main window shows", 3, 1, true, true},
        {"recording nobody shows: kept on disk", 3, 0, false, true},
        {"a single point: nothing to keep", 1, 1, false, false},
        {"no point", 0, 0, false, false},
    };
    // Static, because the answerer is a lambda without captures, converted to a plain function
    // pointer, so it cannot capture.
    static int32_t answer = 0;
    // Sets the result only for TrackClosed; other codes pass through untouched.
    NotificationProc answerer = [](void *, TNavNotification *n) {
        if (n->Code == NavNotify::TrackClosed) n->Result = answer;
    };
    // Subscribed with null data, since the answerer reads only the static value.
    Env->CoreEnv->GetDispatcher()->Subscribe(answerer, nullptr);
    PositionAnswer = true;
    // A position is needed before a track can be started.
    ASSERT_TRUE(Env->EnsureBoatPosition());
    int32_t err = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        answer = c.answer;
        Env->StartNewTrack();
        INavTrack *track = Env->Boat->GetTrack();
        ASSERT_TRUE(track);
        for (int i = 0; i < c.points; ++i)
            track->AddPoint(45000.0 + i / 86400.0, {Harbour.Lat + i * 1e-4, Harbour.Lon, 0.0}, err);
        const QString file = NavTrackGetFileName(track);
        // The count before closing, so the check below sees whether closing added an entry.
        const int listed = Env->TrackList->GetCount();
        Env->CloseCurrentTrack();
        EXPECT_EQ(Env->Boat->GetTrack(), nullptr);
        // Listed only when a subscriber answered 1 and the track has more than one point.
        EXPECT_EQ(Env->TrackList->GetCount(), listed + (c.listed ? 1 : 0));
        // Kept on disk whenever there are at least two points, whatever the answer; a single point
        // or none removes the file.
        EXPECT_EQ(QFileInfo::exists(file), c.fileKept);
        if (c.fileKept) {
            TTrackFileInfo info;
            NavTrackGetFileInfo(file, info, err);
            EXPECT_EQ(info.PointCount, c.points) << "the file holds the whole recording at once";
        }
    }
    // Removed because the answerer reads a static that the next test may not expect.
    Env->CoreEnv->GetDispatcher()->Unsubscribe(answerer, nullptr);
}

// A recording whose tracks folder is full (a tmpfs of the test's own): told once when it
// begins, with the reason, and not again while its points go to memory tick after tick. When
// it ends with points still not written that is told, naming the file; with room again
// before the end, the end writes them and says so.
TEST_F(NavEnvRun, ARecordingThatCannotBeWrittenIsToldOnceAndAgainWhenItEnds) {
    testsupport::TSmallFileSystem disk(testsupport::TSmallFileSystem::TKind::Tmpfs, 64, QStringLiteral("navenvtracks"));
    // Skipped rather than failed when the machine cannot mount a file system for the test.
    if (!disk.Mounted()) GTEST_SKIP() << "no file system of the test's own: " << disk.Reason().toStdString();
    // The folder path ends with a slash.
    Env->TracksFolder = disk.Path() + u'/';
    PositionAnswer = true;
    ASSERT_TRUE(Env->EnsureBoatPosition());
    // Filled before the track starts, so every point fails to be written.
    ASSERT_TRUE(disk.Fill());
    const QString notSaved = QStringLiteral("The track being recorded can no longer be saved: There is not enough "
                                            "free disk space. Its new points are kept in memory and written as soon "
                                            "as saving works again.");
    // The chart's message told last, "saved" of the first recording; the next one told within
    // a message's time names it again.
    QString toldSaved;
    // Runs first with the disk still full at the end, then with room freed before the end.
    for (const bool roomAtEnd : {false, true}) {
        SCOPED_TRACE(roomAtEnd ? "room again before the end" : "full to the end");
        // Cleared each round, so the counts refer to this recording only.
        Shown.clear();
        Env->StartNewTrack();
        INavTrack *track = Env->Boat->GetTrack();
        ASSERT_TRUE(track);
        const QString file = NavTrackGetFileName(track);
        for (int i = 0; i < 3; ++i) {
            int32_t err = 0;
            track->AddPoint(45000.0 + i / 86400.0, {Harbour.Lat + i * 1e-4, Harbour.Lon, 0.0}, err);
            // Each point reports DiskFull, but only the first failure produces a notice.
            EXPECT_EQ(err, KvErr::DiskFull);
            Env->WatchTrackWriting();  // as every loop tick does
        }
        // Three failed ticks, one notice.
        ASSERT_EQ(Shown.size(), 1u);
        EXPECT_EQ(Shown[0].Kind, NavUserNotify::TrackNotSaved);
        EXPECT_EQ(Shown[0].Text, notSaved);
        if (roomAtEnd) {
            ASSERT_TRUE(disk.Free());
        }
        Env->CloseCurrentTrack();
        ASSERT_EQ(Shown.size(), 2u);
        EXPECT_EQ(Shown[1].Kind, roomAtEnd ? NavUserNotify::Message : NavUserNotify::TrackNotSaved);
        if (roomAtEnd) {
            // The message of the first round's saved track is still shown, so the new message
            // follows it on a new line.
            EXPECT_EQ(Shown[1].Text, toldSaved + QStringLiteral("\nThe track being recorded is saved again; every "
                                                                 "point kept in memory was written."));
            TTrackFileInfo info;
            int32_t err = 0;
            NavTrackGetFileInfo(file, info, err);
            EXPECT_EQ(info.PointCount, 3);
        } else {
            EXPECT_EQ(Shown[1].Text, QStringLiteral("Recording ended, but the track \"%1\" could not be saved: There is "
                                                    "not enough free disk space. Its points are kept in memory and "
                                                    "saved as soon as that works again, or in a rescue copy should the "
                                                    "program end first.")
                                         .arg(file));
            // Standing, and its points kept: with room again the track writes them by itself.
            ASSERT_TRUE(disk.Free());
            // Polls as the loop would, until the third notice arrives or the patient wait runs
            // out.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    Env->WatchTrackWriting();  // as every loop tick does
                    return Shown.size() > 2;
                },
                testsupport::PatientWaitMs));
            ASSERT_EQ(Shown.size(), 3u);
            EXPECT_EQ(Shown[2].Kind, NavUserNotify::Message);
            // Remembered for the next round, whose end message is expected to follow it.
            toldSaved = QStringLiteral("The track \"%1\" is saved; every point kept in memory was written.").arg(file);
            EXPECT_EQ(Shown[2].Text, toldSaved);
            TTrackFileInfo info;
            int32_t err = 0;
            NavTrackGetFileInfo(file, info, err);
            EXPECT_EQ(info.PointCount, 3);
            // Filled again, so the next round starts with a full disk.
            ASSERT_TRUE(disk.Fill());
        }
    }
}

TEST_F(NavEnvRun, NewTargetIsStoredAndAnnouncedOnlyWhenReadyAndFlagged) {
    IWptRoute *route = Env->UserDatabase->NewRoute(0.0);
    int32_t err = 0;
    route->AddPoint({Harbour.Lat, Harbour.Lon, 0.0}, nullptr, nullptr, err);
    IWptRoutePoint *target = route->AddPoint({Harbour.Lat + 0.001, Harbour.Lon, 0.0}, nullptr,
                                             nullptr, err);
    ASSERT_TRUE(target);
    // Stands in for the followed route; only its target is looked at.
    TTargetOnly navigation(target);
    struct Case {
        const char *name;
        bool ready;
        uint32_t flags;
        bool announced;
    };
    // Bit 0 of the flags must be set, and the environment must be ready, for the target to be
    // stored and announced.
    const Case cases[] = {{"before the start", false, 1, false},
                          {"flag bit 0 clear", true, 2, false},
                          {"ready and flagged", true, 1, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Started at most once, on the first case that needs a ready environment.
        if (c.ready && Env->State != NavEnvState::Ready) StartRun();
        // Cleared before each case, so reading back -1 means nothing was stored.
        RegWriteActiveRoutePoint(nullptr);
        Log.Items.clear();
        TMarivoNavEnv::OnRouteTargetChanged(Env.get(), &navigation, c.flags);
        DeliverPosted();
        EXPECT_EQ(RegReadActiveRoutePoint(), c.announced ? 1 : -1);
        // Posted only if the first logged notification is RouteTargetChanged and carries the
        // target point.
        const bool posted = !Log.Items.empty() && Log.Items[0].Code == NavNotify::RouteTargetChanged &&
                            Log.Items[0].P1 == intptr_t(target);
        EXPECT_EQ(posted, c.announced);
    }
}

TEST_F(NavEnvRun, ViewersGetTheChartsOfTheirModulesAndTheNotificationCentre) {
    TFakeViewer viewer;
    // Registering hands over the charts at once.
    Env->RegisterViewer(&viewer);
    ASSERT_EQ(Env->Viewers.size(), 1u);
    ASSERT_EQ(viewer.Charts.size(), 2u) << "the demo S-57 cell and the demo raster chart";
    EXPECT_EQ(viewer.Charts[0], Env->ChartManager->GetChart(0));
    EXPECT_EQ(viewer.Charts[1], Env->ChartManager->GetCatalogueEntry(0)->GetCatalogueObject()->GetRasterChart());
    // The viewer receives the environment's own centre.
    Env->AttachNotificationCenter(&viewer);
    EXPECT_EQ(viewer.Centre, Env->NotificationCenter);
    Env->UnregisterViewer(&viewer);
    Env->UnregisterViewer(&viewer);  // a second time changes nothing
    EXPECT_TRUE(Env->Viewers.empty());
}

TEST(NavEnvWaypointOrder, ByScaleThenByGUID) {
    // A private settings store for this test's waypoint manager.
    testsupport::TPrivateSettingsStore store;
    int32_t err = 0;
    TNavPtr<IWptManager> manager(CreateWptManager(nullptr, nullptr, QStringLiteral("Tahoma"), {},
                                                  {}, {}, nullptr, nullptr, nullptr, nullptr,
                                                  nullptr, err));
    IWptDatabase *db = WptManagerNewDatabase(manager.get(), QStringLiteral("order"));
    // Two waypoints at the same position, so only scale and GUID can order them.
    auto make = [&] { return db->NewWaypoint(nullptr, {0.9, 0.08, 0.0}, nullptr); };
    IWptWaypoint *a = make(), *b = make();
    struct Case {
        const char *name;
        float scaleA, scaleB;
        int expected;
    };
    const Case cases[] = {{"smaller scale first", 1000.0f, 5000.0f, -1},
                          {"larger scale last", 5000.0f, 1000.0f, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        a->SetScale(c.scaleA, err);
        b->SetScale(c.scaleB, err);
        // Swapping the arguments must flip the sign.
        EXPECT_EQ(CompareEnvWaypoints(a, b), c.expected);
        EXPECT_EQ(CompareEnvWaypoints(b, a), -c.expected);
    }
    // With equal scales, the order falls back to the GUIDs.
    a->SetScale(2000.0f, err);
    b->SetScale(2000.0f, err);
    const int byGuid = CompareGUID(*a->GetGUID(), *b->GetGUID()) < 0 ? -1 : 1;
    EXPECT_EQ(CompareEnvWaypoints(a, b), byGuid);
    EXPECT_EQ(CompareEnvWaypoints(a, a), 0);
    // A waypoint group is not a waypoint, and the comparison gives 0.
    EXPECT_EQ(CompareEnvWaypoints(a, db->GetWaypointGroup(0)), 0) << "not two waypoints";
}

TEST(NavEnvWaypointOptions, FixedAnswersToTheWaypointManager) {
    // The array holds 3 in index 3 and 2 in index 1, so the first call shows which fields are
    // cleared unconditionally and which depend on their value.
    int32_t v[11] = {1, 2, 3, 3, 5, 6, 7, 8, 9, 10, 11};
    TMarivoNavEnv::WaypointManagerOption1(nullptr, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7],
                                          v[8], v[9], v[10]);
    EXPECT_EQ(std::vector<int32_t>(v, v + 11),
              (std::vector<int32_t>{1, 0, 0, 0, 5, 0, 0, 0, 9, 10, 0}));
    // With 4 in index 2 and 1 in index 3, those two fields survive.
    int32_t w[11] = {1, 2, 4, 1, 5, 6, 7, 8, 9, 10, 11};
    TMarivoNavEnv::WaypointManagerOption1(nullptr, w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7],
                                          w[8], w[9], w[10]);
    EXPECT_EQ(w[2], 4) << "only 3 is cleared";
    EXPECT_EQ(w[3], 1) << "only 2 and 3 are cleared";

    int32_t value = 7;
    TGeoPoint p1{1, 1}, p2{2, 2};
    TGUID g1, g2;
    g1.D1 = g2.D1 = 5;
    bool flag = true;
    float factor = 0.0f;
    // Every output is reset: the value, both points and both GUIDs to zero, the flag to false and
    // the factor to 1.
    TMarivoNavEnv::WaypointManagerOption2(nullptr, value, p1, p2, g1, g2, flag, factor);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(p1.Lat + p1.Lon + p2.Lat + p2.Lon, 0.0);
    EXPECT_EQ(g1.D1 + g2.D1, 0u);
    EXPECT_FALSE(flag);
    EXPECT_EQ(factor, 1.0f);
}
