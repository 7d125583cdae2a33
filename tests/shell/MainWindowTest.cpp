// The main window on the demo data with the real environment and core library, its frames
// recording fakes: creation order, splash steps, close (also while GPS detection or a companion
// program runs), edit modes, notifications through
// the real dispatcher, GPS errors, port arrivals, progress and the layout across restarts.
#include "MainWindowFakes.h"
#include "tests/navenv/NavEnvPorts.h"
#include "MainWindowScope.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "base/dialogs/KvMsgBox.h"
#include "base/files/KvFiles.h"
#include "base/platform/KvPortWatcher.h"
#include "base/registry/KvRegistry.h"
#include "base/settings/KvRegDesktop.h"
#include "shell/FrmMarivo6Main.h"
#include "shell/KvAppInit.h"
#include "shell/MarivoDockPanels.h"
#include "navenv/MarivoNavEnv.h"

#include <KvLibNav6/KvErrorCodes.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDockWidget>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <pty.h>
#include <unistd.h>

using namespace mainfakes;

namespace {

// Every registry read and write in these tests goes under this root, the same one the window
// reads, so a value written here is what the window sees at its next start or poll.
constexpr int32_t Root = AppRegRoot::Product;

// Each test gets a fresh fixture: every frame the window creates is a recording fake writing into
// the one Log, and the serial ports the window's watcher sees come from Ports.
class MainWindow : public shelltest::TMainWindowTest {
protected:
    MainWindow() : TMainWindowTest(QStringLiteral("mainwindow"), mrYes) {
        // Created, shown and through its deferred start at the size the window gives itself.
        Geometry = QRect();
        // All fakes share one Log, so calls from different frames land in one ordered list, which
        // the exact sequences in the edit-mode and GPS checks compare.
        UseFrames(AllFakes(Log));
        // The lambda reads Ports at each call instead of copying it now, so a test can change the
        // list between two polls and the watcher sees an arrival or a removal.
        UsePorts([this] { return Ports; });
    }
    // Goes through the core environment's real dispatcher with the five trailing parameters zero;
    // the returned notification carries the handler's Result, which the code 91 check reads. Used
    // only on windows made with a working environment, since NavEnv() is dereferenced.
    TNavNotification Send(int32_t code, intptr_t p1 = 0, intptr_t p2 = 0) {
        return Main->NavEnv()->CoreEnv->GetDispatcher()->Send(code, p1, p2, 0, 0, 0, 0, 0);
    }
    // Writes under Root like the window does; the port test flips AutoDetect this way between
    // polls without restarting the window.
    void WriteBool(const QString &key, const char16_t *name, bool v) {
        int32_t err = 0;
        RegWriteBool(GetAppReg(), Root, key, RegName(QString::fromUtf16(name)), v, err);
    }

    // Tests clear it before each phase so counts and exact sequences cover only the calls that
    // phase caused.
    TLog Log;
    // Starts empty; each new content is seen at the watcher's next Poll.
    QStringList Ports;
};

// A pseudo-terminal: the serial device a test can plug in.
struct TPty {
    // openpty writes the slave's device path into name; if it fails, SlavePath stays empty and the
    // port test stops at its assert.
    TPty() {
        char name[128] = {};
        if (openpty(&Master, &Slave, name, nullptr, nullptr) == 0) SlavePath = QString::fromLocal8Bit(name);
    }
    // -1 marks an end that openpty never opened, so only descriptors actually obtained are closed.
    ~TPty() {
        if (Master >= 0) ::close(Master);
        if (Slave >= 0) ::close(Slave);
    }
    int Master = -1, Slave = -1;
    QString SlavePath;
};

// Keeps creation entries in log order and cuts each to the text before its first dot, e.g.
// "Viewer.Create" becomes "Viewer"; any call without the ".Create" suffix is dropped.
QStringList Creations(const TLog &log) {
    QStringList out;
    for (const QString &c : log.Calls)
        if (c.endsWith(QStringLiteral(".Create"))) out << c.section(u'.', 0, 0);
    return out;
}

}  // namespace

// Runs the whole start with every fake frame and checks what it leaves behind: the order frames
// were made in, the splash steps, which panel hosts which frame, and the status bar's progress
// bar.
TEST_F(MainWindow, FramesInTableOrderInTheirPanelsAndSplashStepsRising) {
    TFormMarivo6Main &main = Make();
    ASSERT_NE(main.NavEnv(), nullptr);
    EXPECT_EQ(Creations(Log),
              (QStringList{"Viewer", "ChartLegend", "HTMLViewer", "ChartInfo", "Routes",
                           "RouteSettings", "TrackReplay", "UserReport", "NavCurrent", "NavInfo",
                           "NavRoute", "NMEA", "LinkDetails", "LinkDetailsStruct", "ChartStatus",
                           "ZoS", "NewsCenter", "GPSError"}));
    // 39 splash steps numbered 0 to 38 with no gap or repeat; the loop checks each entry equals
    // its index.
    const std::vector<int> &steps = main.SplashSteps();
    ASSERT_EQ(steps.size(), 39u);
    for (int i = 0; i <= 38; ++i) EXPECT_EQ(steps[size_t(i)], i);
    EXPECT_TRUE(main.VerboseTexts().isEmpty()) << "verbose texts only with the verbose flag";

    // Only these five panels are checked; each entry pairs a dock's object name with the frame
    // object name expected as its widget.
    const struct { const char *panel, *frame; } hosted[] = {
        {"DockablePanelChartLegend", "ChartLegend"}, {"DockablePanelRoute", "Routes"},
        {"DockablePanelNMEA", "NMEA"},               {"DockablePanelZoS", "ZoS"},
        {"DockablePanelNavInfoCurrent", "NavCurrent"}};
    for (const auto &h : hosted) {
        SCOPED_TRACE(h.panel);
        ASSERT_NE(main.Panel(QString::fromLatin1(h.panel)), nullptr);
        EXPECT_EQ(main.Panel(QString::fromLatin1(h.panel))->widget()->objectName(),
                  QString::fromLatin1(h.frame));
    }
    EXPECT_EQ(main.centralWidget()->objectName(), QStringLiteral("Viewer"));
    EXPECT_EQ(main.findChildren<QDockWidget *>().size(), 37);
    // The progress bar sits in the status bar and stays hidden until progress is posted, as the
    // progress test shows.
    EXPECT_EQ(main.ProgressBar->parentWidget(), main.StatusBar);
    EXPECT_FALSE(main.ProgressBar->isVisible());
    EXPECT_TRUE(main.LayoutReady());
}

// An empty factory set makes a window with no frame at all; the panels, including the nested one,
// are still made, and calls that would reach a frame do nothing.
TEST_F(MainWindow, WithoutFramesEveryPanelStaysEmptyButExists) {
    // SetFrameFactories is static, so this empty set applies to the Make below.
    TFormMarivo6Main::SetFrameFactories({});
    TFormMarivo6Main &main = Make();
    EXPECT_TRUE(Log.Calls.isEmpty());
    EXPECT_EQ(main.Panels().size(), 36);
    for (QDockWidget *panel : main.Panels()) {
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->objectName().isEmpty());
    }
    EXPECT_NE(main.Panel(NestedPanelName), nullptr);
    // Calls to missing frames are skipped.
    main.OnUiTick(TLoopRecord{}, 0x1F);
    // The same notification as the "route editing with P2" case, which with frames reaches the
    // viewer; here it must pass without one.
    Send(60, 0, 1);
    main.OnGPSErrorCleared();
}

// With one sound file absent from the program folder, Make throws; no frame is created and no
// window is left as Current.
TEST_F(MainWindow, FailedEnvironmentMakesNoFramesAndWatchesNothing) {
    shelltest::TShellScope noSound(
        shelltest::ProgramFolderWithout({QStringLiteral("Sounds/GPS lost.wav")}));
    // The environment raises (the start-up shows it); nothing of the window is made.
    EXPECT_THROW(Make(), std::exception);
    EXPECT_TRUE(Log.Calls.isEmpty()) << "no frame";
    // A failed Make leaves no current window behind for later code to reach.
    EXPECT_EQ(TFormMarivo6Main::Current(), nullptr);
}

// A data folder that does not exist leaves the window without an environment, and device and GPS
// messages must then be dropped before reaching any frame.
TEST_F(MainWindow, DeviceMessagesWithoutEnvironmentAreIgnored) {
    // The temp dir exists but its "none" child does not.
    Options.DataFolder = testsupport::MakeTempDir(QStringLiteral("gone")) + QStringLiteral("/none");
    TFormMarivo6Main &main = Make();
    ASSERT_EQ(main.NavEnv(), nullptr);
    EXPECT_EQ(main.PortWatcher(), nullptr);
    // Zero handles mean no device notification was registered.
    for (int h : main.DeviceHandles()) EXPECT_EQ(h, 0);
    main.WMDeviceChange(TDeviceChange::Arrival, QStringLiteral("/dev/pts/9"));
    main.OnGPSPortError(nullptr, KvErr::GPSSilent, true);
    EXPECT_TRUE(Log.Calls.isEmpty());
}

// The same absent data folder marks the start failed, ends the application and shows exactly one
// message box, with no frame made.
TEST_F(MainWindow, MissingDataFolderIsToldOnce) {
    Options.DataFolder = testsupport::MakeTempDir(QStringLiteral("gone")) + QStringLiteral("/none");
    TFormMarivo6Main &main = Make();
    EXPECT_TRUE(main.StartFailed());
    EXPECT_TRUE(ApplicationTerminated());
    EXPECT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Log.Calls.isEmpty());
}

// LastVersion is empty before the first start and holds the running version after it; a different
// stored value is overwritten at the next start.
TEST_F(MainWindow, LastVersionIsWrittenOnceAndComparedWithoutCase) {
    auto stored = [] {
        QString v;
        RegReadStringDef(GetAppReg(), Root, QString(), RegName(u"LastVersion"), QString(), v);
        return v;
    };
    EXPECT_TRUE(stored().isEmpty());
    Make();
    const QString version = stored();
    // A value such as 6.x.y.z: it starts with "6." and has three dots.
    EXPECT_TRUE(version.startsWith(QStringLiteral("6."))) << version.toStdString();
    EXPECT_EQ(version.count(u'.'), 3) << "four parts";
    // Destroys the first window so the next Make is a fresh start that reads the changed value.
    Main.reset();
    int32_t err = 0;
    RegWriteString(GetAppReg(), Root, QString(), RegName(u"LastVersion"), QStringLiteral("0.9.0.0"),
                   err);
    Make();
    EXPECT_EQ(stored(), version) << "another version is replaced";
}

// Switching modes runs only the leaving steps of the mode being left; the spy counts
// ActionStatesChanged to show action states are refreshed on real changes.
TEST_F(MainWindow, EditModesLeaveOnlyTheOldMode) {
    TFormMarivo6Main &main = Make();
    QSignalSpy actions(&main, &TFormMarivo6Main::ActionStatesChanged);
    Log.Clear();
    // The window starts in None, so setting None again is a no-op with no signal.
    main.SetEditMode(EditMode::None);
    EXPECT_TRUE(Log.Calls.isEmpty()) << "same mode: nothing";
    EXPECT_EQ(actions.count(), 0);
    main.StartDistanceMeasuring();
    EXPECT_EQ(main.GetEditMode(), EditMode::Distance);
    // Entering distance measuring sends 3 to the viewer; leaving each mode seen here sends 0.
    EXPECT_EQ(Log.Count(QStringLiteral("Viewer.SetEditMode(3)")), 1);
    Log.Clear();
    main.SetEditMode(EditMode::Route);
    // From Distance to Route only the viewer reset and a repaint are logged; nothing of the route
    // frames runs.
    EXPECT_EQ(Log.Calls, (QStringList{"Viewer.SetEditMode(0)", "Viewer.Invalidate"}))
        << "only the distance measurement's end";
    Log.Clear();
    main.SetEditMode(EditMode::Waypoints);
    // From Route to Waypoints the route list is refilled and route settings set to route 0 before
    // the viewer goes back to mode 0.
    EXPECT_EQ(Log.Calls, (QStringList{"Routes.FillRouteList", "RouteSettings.SetRoute(0)",
                                      "Viewer.SetEditMode(0)"}))
        << "the route editing's end";
    Log.Clear();
    main.SetEditMode(EditMode::None);
    EXPECT_EQ(Log.Calls, QStringList{"Viewer.SetEditMode(0)"});
    EXPECT_GE(actions.count(), 3);
}

TEST_F(MainWindow, RoutePanelMayTakeHalfTheHeightBetweenTopDockAndStatusBar) {
    TFormMarivo6Main &main = MakeRunning();
    QDockWidget *route = main.Panel(QStringLiteral("DockablePanelRoute"));
    main.SetPanelVisible(QStringLiteral("DockablePanelRoute"), true);
    main.showNormal();
    // processEvents lets the show be laid out before the central widget's position is read.
    QCoreApplication::processEvents();
    // The central widget's top is where the top dock ends.
    const int top = main.centralWidget()->y();
    // Makes the height between that top and the status bar 301 pixels, so the bottom-dock limit is
    // 301 / 2 = 150 in integer division.
    main.resize(main.width(), 301 + top + main.StatusBar->height());
    QCoreApplication::processEvents();
    main.UpdateRoutePanelMaxHeight(DockName::Bottom);
    EXPECT_EQ(route->widget()->maximumHeight(), 150);
    main.UpdateRoutePanelMaxHeight(DockName::MultiRight);
    EXPECT_EQ(route->widget()->maximumHeight(), QWIDGETSIZE_MAX) << "no limit in a side dock";
}

// Closing a panel through its own close runs that panel's handler, not only a hide.
TEST_F(MainWindow, ClosingPanelsRunsTheirHandlers) {
    TFormMarivo6Main &main = MakeRunning();
    main.SetPanelVisible(QStringLiteral("DockablePanelLinkDetails"), true);
    main.SetPanelVisible(QStringLiteral("DockablePanelUserReport"), true);
    Log.Clear();
    main.Panel(QStringLiteral("DockablePanelLinkDetails"))->close();
    EXPECT_FALSE(main.PanelShown(QStringLiteral("DockablePanelLinkDetails")));
    // Closing link details clears both the viewer's S57 pick and its selected object, once each.
    EXPECT_EQ(Log.Count(QStringLiteral("Viewer.ClearS57Pick")), 1);
    EXPECT_EQ(Log.Count(QStringLiteral("Viewer.ClearSelectedObject")), 1);
    main.Panel(QStringLiteral("DockablePanelUserReport"))->close();
    EXPECT_EQ(Log.Count(QStringLiteral("Viewer.SetReportPosition(99,99)")), 1);
    EXPECT_FALSE(main.PanelShown(QStringLiteral("DockablePanelUserReport")));
    main.StartDistanceMeasuring();
    // Closing the waypoints panel during distance measuring ends the measuring.
    main.Panel(QStringLiteral("DockablePanelWaypoints"))->close();
    EXPECT_EQ(main.GetEditMode(), EditMode::None);
    // Escape hides both detail panels.
    main.SetPanelVisible(QStringLiteral("DockablePanelLinkDetailsStruct"), true);
    QTest::keyClick(&main, Qt::Key_Escape);
    EXPECT_TRUE(main.Panel(QStringLiteral("DockablePanelLinkDetailsStruct"))->isHidden());
}

// Each case sends one code through the real dispatcher and gives the expected number of viewer
// repaints, whether action states changed, and one extra call that must appear at least once.
TEST_F(MainWindow, NotificationsThroughTheDispatcher) {
    TFormMarivo6Main &main = MakeRunning();
    QSignalSpy actions(&main, &TFormMarivo6Main::ActionStatesChanged);
    // An empty extra skips that check; p1 is always 0 here.
    struct Case { const char *name; int32_t code; intptr_t p2; int invalidates; bool acted; QString extra; };
    const Case cases[] = {
        {"navigation started", 0, 0, 1, false, {}},
        {"navigation stopped", 1, 0, 1, false, QStringLiteral("NavCurrent.UpdateValues")},
        {"list changed", 12, 0, 1, false, {}},
        {"refresh", 32, 0, 1, false, {}},
        {"route calculated", 73, 0, 1, false, {}},
        {"route following event", 80, 0, 1, false, {}},
        {"invalidate", 100, 0, 1, false, {}},
        {"invalidate 101", 101, 0, 1, false, {}},
        {"route settings changed", 33, 0, 1, true, {}},
        {"route object changed", 43, 0, 1, true, {}},
        {"update actions", 44, 0, 0, true, {}},
        {"route point selected", 50, 0, 1, false, QStringLiteral("Viewer.SetSelectedRoutePoint(0)")},
        {"route editing with P2", 60, 1, 1, true, QStringLiteral("Viewer.SetRouteEditFlags(5)")},
        {"route editing without P2", 60, 0, 1, true, QStringLiteral("Viewer.SetRouteEditFlags(13)")},
        {"route editing off", 61, 0, 1, true, QStringLiteral("Viewer.SetEditRoute(0)")},
        {"planner values", 70, 0, 0, false, QStringLiteral("Viewer.SetPlannerValues")},
        {"route following started", 81, 0, 1, true, {}},
        {"route following stopped", 82, 0, 1, true, {}},
        {"highlight", 160, 0, 1, true, {}},
        {"highlight off", 161, 0, 1, true, QStringLiteral("Viewer.SetHighlightObject(0)")},
        {"object database changed", 0x2000000B, 0, 1, false, {}},
        {"route deleted", 0x2000001E, 0, 1, false, {}},
        {"route points deleted", 0x2000002A, 0, 1, true, {}},
        {"track list changed", 0x2000005C, 0, 0, false, QStringLiteral("TrackReplay.SetTrackList")},
        {"unknown", 0x7777, 0, 0, false, {}},
    };
    // Cases run in order on the same window, so state carries over: the route editing started by
    // 60 is still on when 61 arrives.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Log and spy are cleared per case so each count belongs to that code alone.
        Log.Clear();
        actions.clear();
        Send(c.code, 0, c.p2);
        EXPECT_EQ(Log.Count(QStringLiteral("Viewer.Invalidate")), c.invalidates);
        EXPECT_EQ(actions.count() > 0, c.acted);
        if (!c.extra.isEmpty()) {
            // On failure the whole call log is printed to show what the code did reach.
            EXPECT_GE(Log.Count(c.extra), 1) << Log.Calls.join(u' ').toStdString();
        }
    }
    EXPECT_EQ(main.GetEditMode(), EditMode::None) << "61 left the route editing of 60";
    // The viewer is a fake because every frame factory is; its ShowTrackActive flag is what code
    // 91 answers with.
    auto *viewer = static_cast<TFakeViewer *>(main.ViewerMain());
    EXPECT_EQ(Send(91).Result, 0);
    viewer->ShowTrackActive = true;
    EXPECT_EQ(Send(91).Result, 1) << "91 only answers whether the active track is shown";
}

// Each GPS port error becomes exactly one ShowError call with the kind from the table, an empty
// text and the error code; NoGPSPort gives kind 10 whatever the flag.
TEST_F(MainWindow, GPSErrorKindsAndStopOrder) {
    TFormMarivo6Main &main = Make();
    struct Case { const char *name; int32_t code; bool flag; int kind; };
    const Case cases[] = {
        {"silent with flag", KvErr::GPSSilent, true, 7},
        {"silent", KvErr::GPSSilent, false, 8},
        {"no port, flag", KvErr::NoGPSPort, true, 10},
        {"no port", KvErr::NoGPSPort, false, 10},
        {"other with flag", KvErr::PortBusy, true, 9},
        {"other", KvErr::PortBusy, false, 11},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Log.Clear();
        main.OnGPSPortError(nullptr, c.code, c.flag);
        // E.g. "silent with flag" must log ShowError(7,,code) with GPSSilent's code.
        EXPECT_EQ(Log.Calls, QStringList{QStringLiteral("GPSError.ShowError(%1,,%2)").arg(c.kind).arg(c.code)});
    }
    Log.Clear();
    // Device errors use kind 5 with the flag and 6 without.
    main.OnDeviceError(nullptr, 7, true);
    main.OnDeviceError(nullptr, 7, false);
    EXPECT_EQ(Log.Calls, (QStringList{"GPSError.ShowError(5,,7)", "GPSError.ShowError(6,,7)"}));
    Log.Clear();
    INavBoatGPS *gps = main.NavEnv()->Boat->GetGPS();
    // The real environment's boat GPS is the source; the report with 1 gives a first value of 1 or
    // 2, the one with 3 gives 0 and a last value of 0.
    main.OnGPSNoPosition(gps, 1);
    main.OnGPSNoPosition(gps, 3);
    ASSERT_EQ(Log.Calls.size(), 2);
    EXPECT_TRUE(Log.Calls[0].startsWith(QStringLiteral("GPSError.ShowNoPosition(1,")) ||
                Log.Calls[0].startsWith(QStringLiteral("GPSError.ShowNoPosition(2,")));
    EXPECT_TRUE(Log.Calls[1].startsWith(QStringLiteral("GPSError.ShowNoPosition(0,")));
    EXPECT_TRUE(Log.Calls[1].endsWith(QStringLiteral(",0)")));
    Log.Clear();
    // Clearing only hides the box.
    main.OnGPSErrorCleared();
    EXPECT_EQ(Log.Calls, QStringList{"GPSError.HideBox"});
}

// Only question kind 3 shows a message; its text carries the count, and the answer follows the
// dialog result set in Answer.
TEST_F(MainWindow, DeletionQuestions) {
    TFormMarivo6Main &main = Make();
    bool answer = true;
    // Answer is the result the next message box returns.
    Answer = mrNo;
    main.OnCoreQuestion(3, 4, answer);
    EXPECT_FALSE(answer);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages[0], QStringLiteral("4 route points will be deleted. When the accompanying "
                                          "route is active, it will be stopped.\n\nDo you want to "
                                          "continue?"));
    Answer = mrYes;
    main.OnCoreQuestion(3, 2, answer);
    EXPECT_TRUE(answer);
    answer = true;
    // Kind 9 shows no message, so the count stays at 2 and the preset true survives.
    main.OnCoreQuestion(9, 0, answer);
    EXPECT_TRUE(answer) << "other kinds keep the preset answer";
    EXPECT_EQ(Messages.size(), 2);
    // The environment asks through the handler the window installed.
    TNavQuestion question;
    question.Kind = NavQuestion::DeletePoints;
    question.Param = 7;
    Answer = mrNo;
    // The environment's handler builds the same text from Param, 7 here, and writes the dialog
    // result back into the question.
    main.NavEnv()->OnQuestion(question);
    EXPECT_FALSE(question.Answer);
    EXPECT_TRUE(Messages.last().startsWith(QStringLiteral("7 route points will be deleted.")));
}

// The watcher reacts to the port list changing between polls: a removal updates the NMEA port
// lists, an arrival also starts a GPS search, and with AutoDetect off nothing is logged.
TEST_F(MainWindow, PortArrivalRescansAndTellsOnlyWhenAutoDetecting) {
    TFormMarivo6Main &main = MakeRunning();
    ASSERT_NE(main.PortWatcher(), nullptr);
    // The second device handle is set once the environment runs.
    EXPECT_NE(main.DeviceHandles()[1], 0);
    const TPty pty;
    ASSERT_FALSE(pty.SlavePath.isEmpty());

    WriteBool(QStringLiteral("Desktop\\DeviceManager"), u"AutoDetect", false);
    Log.Clear();
    Ports = {pty.SlavePath};
    // The watcher still records the new port here, which is why emptying the list at the next poll
    // counts as a removal.
    main.PortWatcher()->Poll();
    EXPECT_TRUE(Log.Calls.isEmpty()) << "AutoDetect off: nothing";

    WriteBool(QStringLiteral("Desktop\\DeviceManager"), u"AutoDetect", true);
    Ports.clear();
    main.PortWatcher()->Poll();  // removal: rescan and port lists only
    EXPECT_EQ(Log.Calls, QStringList{"NMEA.UpdatePortLists"});
    Log.Clear();
    Ports = {pty.SlavePath};
    main.PortWatcher()->Poll();
    // The GPS search shows in the log as GPSError.HideBox.
    EXPECT_EQ(Log.Count(QStringLiteral("GPSError.HideBox")), 1) << "arrival: GPS looked for";
    EXPECT_EQ(Log.Count(QStringLiteral("NMEA.UpdatePortLists")), 1);

    int refreshed = 0;
    // With the settings dialog's callback set, each change calls it instead of searching for a
    // GPS.
    main.SetGPSSettingsDialog([&] { ++refreshed; });
    Log.Clear();
    Ports.clear();
    main.PortWatcher()->Poll();
    Ports = {pty.SlavePath};
    main.PortWatcher()->Poll();
    // One call for the removal and one for the arrival.
    EXPECT_EQ(refreshed, 2);
    EXPECT_EQ(Log.Count(QStringLiteral("GPSError.HideBox")), 0) << "dialog open: rescan only";
}

// PostProgress is posted, so each call takes effect only once events are processed; the bar hides
// as soon as position equals maximum.
TEST_F(MainWindow, ProgressShowsUntilPositionReachesMaximum) {
    TFormMarivo6Main &main = MakeRunning();
    TFormMarivo6Main::PostProgress(3, 10);
    QCoreApplication::processEvents();
    EXPECT_TRUE(main.ProgressBar->isVisible());
    EXPECT_EQ(main.ProgressBar->value(), 3);
    EXPECT_EQ(main.ProgressBar->maximum(), 10);
    TFormMarivo6Main::PostProgress(10, 10);
    QCoreApplication::processEvents();
    EXPECT_FALSE(main.ProgressBar->isVisible());
}

TEST_F(MainWindow, LayoutSurvivesARestart) {
    struct TSeen {
        bool Visible, Floating;
        QRect FloatGeometry;
        Qt::DockWidgetArea Area;
    };
    // Float geometry is taken only for floating panels and is an empty rect otherwise.
    auto seen = [](TFormMarivo6Main &m, const char *name) {
        QDockWidget *p = m.Panel(QString::fromLatin1(name));
        return TSeen{!p->isHidden(), p->isFloating(), p->isFloating() ? p->geometry() : QRect(),
                     m.dockWidgetArea(p)};
    };
    {
        TFormMarivo6Main &main = MakeRunning();
        main.SetPanelVisible(QStringLiteral("DockablePanelChartInfo"), true);
        main.SetPanelVisible(QStringLiteral("DockablePanelNMEA"), true);
        main.SetPanelVisible(QStringLiteral("DockablePanelRouteSettings"), false);
        QDockWidget *legend = main.Panel(QStringLiteral("DockablePanelChartLegend"));
        main.SetPanelVisible(legend->objectName(), true);
        legend->setFloating(true);
        legend->setGeometry(300, 200, 333, 222);
        QDockWidget *info = main.Panel(QStringLiteral("DockablePanelChartInfo"));
        // Removing and re-adding moves the info panel to the right dock; DockablePanelWriteReg
        // then stores its new place.
        main.removeDockWidget(info);
        main.addDockWidget(Qt::RightDockWidgetArea, info);
        info->show();
        main.DockablePanelWriteReg(info);
        main.ToolbarMain->hide();
        main.setGeometry(40, 30, 1000, 700);
        // WMExitSizeMove stores the placement just set.
        main.WMExitSizeMove();
        // The close asks for confirmation; mrYes lets it go through.
        Answer = mrYes;
        main.close();
    }
    // The block's reference is out of scope before the window is destroyed, and the new window
    // reads only what the first one stored.
    Main.reset();
    TFormMarivo6Main &again = Make();
    const TSeen legend = seen(again, "DockablePanelChartLegend");
    EXPECT_TRUE(legend.Visible);
    EXPECT_TRUE(legend.Floating);
    EXPECT_EQ(legend.FloatGeometry, QRect(300, 200, 333, 222));
    const TSeen info = seen(again, "DockablePanelChartInfo");
    EXPECT_TRUE(info.Visible);
    EXPECT_EQ(info.Area, Qt::RightDockWidgetArea) << "moved to the other side";
    EXPECT_FALSE(seen(again, "DockablePanelNMEA").Visible) << "read without \"Visible\": starts hidden";
    EXPECT_FALSE(seen(again, "DockablePanelRouteSettings").Visible) << "hidden stays hidden";
    EXPECT_TRUE(again.ToolbarMain->isHidden());
    EXPECT_EQ(again.geometry(), QRect(40, 30, 1000, 700));
}

// Unusable stored values are replaced: an unparseable dock row and an unknown dock site put the
// still visible panel in its default dock, and a window left of every screen is moved back.
TEST_F(MainWindow, BadStoredLayoutFallsBack) {
    int32_t err = 0;
    RegWriteString(GetAppReg(), Root, QStringLiteral("Desktop\\ToolWindowChartInfo"),
                   RegName(u"DockRow"), QStringLiteral("garbage"), err);
    RegWriteString(GetAppReg(), Root, QStringLiteral("Desktop\\ToolWindowChartInfo"),
                   RegName(u"DockSite"), QStringLiteral("Nowhere"), err);
    RegWriteBool(GetAppReg(), Root, QStringLiteral("Desktop\\ToolWindowChartInfo"),
                 RegName(u"Visible"), true, err);
    RegWriteInteger(GetAppReg(), Root, QStringLiteral("Window"), RegName(u"Left"), -5000, err);
    RegWriteInteger(GetAppReg(), Root, QStringLiteral("Window"), RegName(u"Width"), 800, err);
    TFormMarivo6Main &main = Make();
    QDockWidget *info = main.Panel(QStringLiteral("DockablePanelChartInfo"));
    EXPECT_FALSE(info->isHidden());
    EXPECT_EQ(main.dockWidgetArea(info), Qt::LeftDockWidgetArea) << "its default dock";
    EXPECT_EQ(main.geometry().x(), 20) << "off every screen: pulled back";
}

// Visible and Route sit under the same routes key and only Visible is cleared, so the reset
// removes layout values one by one, not whole keys.
TEST_F(MainWindow, ResetWindowsClearsOnlyLayoutValues) {
    int32_t err = 0;
    const QString routes = QStringLiteral("Desktop\\ToolWindowRoutes");
    RegWriteBool(GetAppReg(), Root, QStringLiteral("Desktop\\DeviceManager"), RegName(u"AutoDetect"),
                 false, err);
    RegWriteString(GetAppReg(), Root, QStringLiteral("Desktop\\FloatWindowWaypoints"),
                   RegName(u"Prefix"), QStringLiteral("WP-"), err);
    RegWriteString(GetAppReg(), Root, routes, RegName(u"Route"), QStringLiteral("{guid}"), err);
    RegWriteBool(GetAppReg(), Root, routes, RegName(u"Visible"), true, err);
    TFormMarivo6Main &main = Make();
    EXPECT_FALSE(main.Panel(QStringLiteral("DockablePanelRoute"))->isHidden());
    main.ResetLayout();
    // After the reset the layout is ready again, with defaults applied.
    EXPECT_TRUE(main.LayoutReady());
    EXPECT_TRUE(main.Panel(QStringLiteral("DockablePanelRoute"))->isHidden()) << "default again";
    EXPECT_FALSE(RegReadBoolDef(GetAppReg(), Root, QStringLiteral("Desktop\\DeviceManager"),
                                RegName(u"AutoDetect"), true))
        << "not a layout value: kept";
    QString prefix, route;
    RegReadStringDef(GetAppReg(), Root, QStringLiteral("Desktop\\FloatWindowWaypoints"),
                     RegName(u"Prefix"), QString(), prefix);
    RegReadStringDef(GetAppReg(), Root, routes, RegName(u"Route"), QString(), route);
    EXPECT_EQ(prefix, QStringLiteral("WP-"));
    EXPECT_EQ(route, QStringLiteral("{guid}"));
}

// Full screen is stored as its own flag when switched, while the placement stays the one set
// before it.
TEST_F(MainWindow, FullScreenAtCloseStoresOnlyTheStateFromBefore) {
    TFormMarivo6Main &main = MakeRunning();
    main.setGeometry(50, 60, 900, 600);
    main.WMExitSizeMove();
    main.SetFullScreen(true);
    EXPECT_TRUE(main.FullScreen());
    // The flag is written at once, not only at close.
    EXPECT_TRUE(RegReadBoolDef(GetAppReg(), Root, QStringLiteral("Window"), RegName(u"FullScreen"),
                               false));
    main.WMExitSizeMove();  // no placement is written while full screen
    Answer = mrYes;
    main.close();
    auto stored = [](const char16_t *name) {
        return RegReadIntegerDef(GetAppReg(), Root, QStringLiteral("Window"),
                                 RegName(QString::fromUtf16(name)), -1);
    };
    // A close from full screen stores State 0 and the placement from before full screen.
    EXPECT_EQ(stored(u"State"), 0);
    EXPECT_EQ(stored(u"Left"), 50);
    EXPECT_EQ(stored(u"Top"), 60);
    EXPECT_EQ(stored(u"Width"), 900);
    Main.reset();
    // The next start reads the flag, and the old placement is what leaving full screen returns to.
    TFormMarivo6Main &again = Make();
    EXPECT_TRUE(again.FullScreen()) << "the next start comes back in full screen";
    again.SetFullScreen(false);
    EXPECT_EQ(again.geometry(), QRect(50, 60, 900, 600)) << "and leaves it for the old place";
}

namespace {
// The one question a confirmed close asks.
const QStringList CloseAsked{QStringLiteral("Are you sure you want to close Marivo?")};
}  // namespace

// A close requested while GPS detection runs is put off until the detection ends, and only then
// asks its question.
TEST_F(MainWindow, CloseDuringGPSDetectionWaitsForItsEnd) {
    const QString dir = testsupport::MakeTempDir(QStringLiteral("gps-close"));
    shelltest::TPty receiver(dir + QStringLiteral("/ttyGpsReceiver"));
    ASSERT_TRUE(receiver.Opened());
    // The only listed port is the receiver's link, which the receiver-kind writer feeds.
    shelltest::TPortList ports({receiver.Link()});
    shelltest::TLineWriter writer(receiver, shelltest::TLineWriter::TKind::Receiver);
    TFormMarivo6Main &main = MakeRunning();
    TMarivoNavEnv *env = main.NavEnv();
    ASSERT_NE(env, nullptr);

    bool asked = false, openDuring = false;
    QStringList messagesDuring;
    QTimer probe;  // runs while the detection pumps events
    QObject::connect(&probe, &QTimer::timeout, [&] {
        // The guard lets the close happen only once, and only while detection is running.
        if (asked || !env->IsDetectingGPS()) return;
        asked = true;
        main.close();
        openDuring = main.isVisible();
        messagesDuring = Messages;
    });
    // A zero-interval timer fires at each pass of the event loop, including those made inside
    // ConfigureGPSDevice.
    probe.start(0);
    ASSERT_TRUE(env->ConfigureGPSDevice());
    probe.stop();
    ASSERT_TRUE(asked) << "the detection never pumped events";
    EXPECT_TRUE(openDuring);
    EXPECT_TRUE(messagesDuring.isEmpty()) << "not even asked while detecting";
    // qWaitFor keeps processing events until the put-off close has run or the patient wait ends.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !main.isVisible(); },
                                testsupport::PatientWaitMs)) << "closed once it ended";
    // After detection exactly one question is asked, the close confirmation.
    EXPECT_EQ(Messages, CloseAsked);
}

// The close stops the companion (this one ends by itself) and the program ends as at the
// termination signal: the skipper chose to close while it ran, and is not asked again.
TEST_F(MainWindow, CloseWhileACompanionProgramRunsWaitsForItsEndAndAsksNothing) {
    TFormMarivo6Main &main = MakeRunning();
    ASSERT_NE(main.NavEnv(), nullptr);
    int runs = 0;
    bool openDuring = false;
    QStringList messagesDuring;
    // The runner replaces how the companion is started; this one closes the window from inside the
    // run and returns at once with exit value and error 0.
    const TCompanionRunner old = SetCompanionRunner(
        [&](const QString &, const QString &, intptr_t, int32_t &exitValue, int32_t &err) {
            ++runs;
            main.close();
            openDuring = main.isVisible();
            messagesDuring = Messages;
            exitValue = 0;
            err = 0;
        });
    main.NavEnv()->RunChartManagerProgram(QString(), 0);
    // Restores the previous runner so later code starts companions as before.
    SetCompanionRunner(old);
    ASSERT_EQ(runs, 1);
    EXPECT_TRUE(openDuring);
    EXPECT_TRUE(messagesDuring.isEmpty()) << "not even asked while the companion runs";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !main.isVisible(); },
                                testsupport::PatientWaitMs)) << "closed once it ended";
    // No message at all, the close confirmation included.
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'|').toStdString();
    // ExecState 0 after the close.
    EXPECT_EQ(RegReadIntegerDef(GetAppReg(), Root, QString(), RegName(u"ExecState"), -1), 0)
        << "closed in order";
}

// A panel whose frame is absent stays hidden even when asked, and its stored layout is left as it
// was.
TEST_F(MainWindow, PanelWithoutItsFrameStaysHiddenAndKeepsItsStoredLayout) {
    // Route settings without its frame; the tides panel has no frame in the program at all.
    TMainFrameFactories factories = AllFakes(Log);
    // Only route settings lose their factory; the other frames stay fakes.
    factories.RouteSettings = nullptr;
    // SetFrameFactories is static and returns the previous set, kept here to be restored at the
    // end.
    auto oldFactories = TFormMarivo6Main::SetFrameFactories(std::move(factories));
    const QString settingsKey = QStringLiteral("Desktop\\FloatWindowRouteSettings");
    const QString tidesKey = QStringLiteral("Desktop\\ToolWindowTides");
    WriteBool(settingsKey, u"Visible", true);
    WriteBool(settingsKey, u"Floating", true);
    WriteBool(tidesKey, u"Visible", true);
    // Holds references to the key strings above, which live until the test ends.
    const struct { const char *panel; const QString &key; } cases[] = {
        {"DockablePanelRouteSettings", settingsKey}, {"DockablePanelTides", tidesKey}};
    {
        TFormMarivo6Main &main = MakeRunning();
        for (const auto &c : cases) {
            SCOPED_TRACE(c.panel);
            const QString name = QString::fromLatin1(c.panel);
            EXPECT_TRUE(main.Panel(name)->isHidden()) << "stored visible, but nothing to show";
            main.SetPanelVisible(name, true);
            EXPECT_TRUE(main.Panel(name)->isHidden()) << "shown on request, still empty";
        }
        main.SetPanelVisible(QStringLiteral("DockablePanelChartInfo"), true);
        EXPECT_FALSE(main.Panel(QStringLiteral("DockablePanelChartInfo"))->isHidden())
            << "a panel with its frame shows";
        Answer = mrYes;
        main.close();
    }
    // With the window gone, the stored values are read back as the close left them.
    Main.reset();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.panel);
        EXPECT_TRUE(RegReadBoolDef(GetAppReg(), Root, c.key, RegName(u"Visible"), false))
            << "the stored layout is the frame's, for the day it exists";
    }
    EXPECT_TRUE(RegReadBoolDef(GetAppReg(), Root, settingsKey, RegName(u"Floating"), false));
    // Restores the previous factories so later tests get them back.
    TFormMarivo6Main::SetFrameFactories(std::move(oldFactories));
}
