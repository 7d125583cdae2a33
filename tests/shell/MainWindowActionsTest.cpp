// The main window's commands on the real environment, viewer and frames with the demo data:
// the menu bar and the availability rule, the action states applied only where they
// differ, and the handlers of the file, chart, help, view, GPS and S-57 commands.
#include "tests/navenv/NavEnvPorts.h"
#include "MainWindowScope.h"
#include "OwnSerialLine.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "base/dialogs/KvMsgBox.h"
#include "base/files/KvFiles.h"
#include "base/kvlib/KvErrors.h"
#include "base/registry/KvRegistry.h"
#include "chartview/NavViewerControl.h"
#include "chartview/FrmZichtOpScheepvaart.h"
#include "exchange/FrmSettingsGPS.h"
#include "exchange/FrmGPSDownload.h"
#include "online/FrmChartManager.h"
#include "online/FrmCheckUpdates.h"
#include "online/FrmExtensionManager.h"
#include "online/FrmNewsCenter.h"
#include "online/FrmWizardStartup.h"
#include "routes/FrmRouteManager.h"
#include "routes/FrmTrackManager.h"
#include "routes/FrmWaypointEdit.h"
#include "routes/FrmSettingsPlanner.h"
#include "routes/FrmSettingsShip.h"
#include "shell/FrmMarivo6Main.h"
#include "shell/FrmSettingsLocale.h"
#include "shell/FrmSettingsSailingArea.h"
#include "shell/FrmSettingsViewS57.h"
#include "shell/FrmAbout.h"
#include "shell/FrmHelpKeyboard.h"
#include "shell/FrmPrint.h"
#include "shell/FrmToolbarEdit.h"
#include "shell/FrmSettingsView.h"
#include "shell/FrmSettingsViewChartViewer.h"
#include "shell/FrmTrackSettings.h"
#include "routes/FrmRoutePointSelect.h"
#include "routes/FrmRouteSettingsDefault.h"
#include "routes/FrmWaypointTypeEdit.h"
#include "exchange/FrmImport.h"
#include "shell/MarivoActionTable.h"
#include "shell/MarivoMenuItem.h"
#include "chartview/FrmChartSelect.h"
#include "navenv/MarivoNavEnv.h"

#include <KvLibNav6/KvLanguage.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Registry root shared by every RegRead and RegWrite call below, so a value a test writes here is
// the one the window reads back, also after it has been closed and built again.
constexpr int32_t Root = AppRegRoot::Product;

// Each test builds the window with MakeRunning. It sets Answer to mrNo or mrYes to choose how the
// window's questions are answered, and it reads the texts of the boxes shown from Messages.
class MainWindowActions : public shelltest::TMainWindowTest {
protected:
    // The handlers are registered before any window exists. A command under test that opens one of
    // these dialogs then gets it cancelled at once, rather than leaving a modal window waiting for
    // a click.
    MainWindowActions() : TMainWindowTest(QStringLiteral("actions"), mrNo) {
        // The settings dialogs of the program are cancelled where a command opens them.
        CancelDialog<TFormSettingsLocale>();
        CancelDialog<TFormSettingsSailingArea>();
        CancelDialog<TFormSettingsViewS57>();
        CancelDialog<TFormSettingsView>();
        CancelDialog<TFormSettingsViewChartViewer>();
        CancelDialog<TFormSettingsGPS>();
        CancelDialog<TFormChartManager>();
        CancelDialog<TFormRouteManager>();
        CancelDialog<TFormWaypointEdit>();
        CancelDialog<TFormTrackManager>();
        CancelDialog<TFormSettingsPlanner>();
        CancelDialog<TFormSettingsShip>();
        CancelDialog<TFormToolbarEdit>();
        // Keyboard help and About get an empty handler instead of CancelDialog: nothing is done
        // with their form.
        Prompt<TFormHelpKeyboard>([](TFormHelpKeyboard &) {});
        CancelDialog<TFormPrint>();
        Prompt<TFormAbout>([](TFormAbout &) {});
        CancelDialog<TFormTrackSettings>();
        CancelDialog<TFormRoutePointSelect>();
        CancelDialog<TFormWaypointTypeEdit>();
        CancelDialog<TFormImport>();
        CancelDialog<TFormZichtOpScheepvaart>();
        CancelDialog<TFormRouteSettingsDefault>();
        CancelDialog<TFormCheckUpdates>();
        CancelDialog<TFormNewsCenter>();
        CancelDialog<TFormGPSDownload>();
        CancelDialog<TFormWizardStartup>();
        CancelDialog<TFormExtensionManager>();
        CancelDialog<TFormChartSelect>();
    }
    // A name without an action is recorded as a non-fatal failure that names it, and null is
    // returned. Callers that go on to use the action assert on it first, as the download test
    // does.
    QAction *A(const char *name) {
        QAction *a = Main->Action(name);
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
};

}  // namespace

// The visible top-level titles, with the '&' mnemonic markers removed, must come in exactly this
// order. Hidden top menus are left out of the comparison.
TEST_F(MainWindowActions, MenusFollowTheMenuTableAndEveryRowHasItsAction) {
    TFormMarivo6Main &main = MakeRunning();
    QStringList titles;
    for (QAction *a : main.menuBar()->actions())
        if (a->isVisible()) titles << a->text().remove(QLatin1Char('&'));
    EXPECT_EQ(titles, QStringList({"File", "Charts", "GPS", "Navigation", "Waypoints", "Routes",
                                   "Tracks", "View", "Help"}));
    // Every row of the action table must have produced an action on the window, looked up by the
    // row's name.
    for (const TActionRow &row : ActionTable()) EXPECT_NE(main.Action(row.Name), nullptr) << row.Name;
    EXPECT_EQ(A("ActionFilePrint")->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
    EXPECT_EQ(A("ActionFileImport")->text(), QStringLiteral("Import..."));
    // The notice marks lose their shortcut to the action states.
    EXPECT_TRUE(A("ActionS57NoticeMarks")->shortcut().isEmpty());
    // The chart frames are in their panels, so their commands run.
    for (const char *n : {"ActionChartInformation", "ActionChartLegend", "ActionChartStatus"})
        EXPECT_TRUE(A(n)->isEnabled()) << n;
}

// A dialog slot set to null disables its command. Filling the slot again and calling
// SetMainDialogs enables the command at once, and one trigger runs the stub exactly once.
TEST_F(MainWindowActions, ActionsOfAbsentImplementationsStayDisabledUntilTheyRegister) {
    TFormMarivo6Main &main = MakeRunning();
    // The import wizard has its slot filled.
    EXPECT_TRUE(A("ActionFileImport")->isEnabled());
    TMainDialogs dialogs = main.Dialogs();
    dialogs.About = nullptr;
    dialogs.RouteManager = nullptr;
    main.SetMainDialogs(dialogs);
    for (const char *n : {"ActionHelpAbout", "ActionRouteManager"}) EXPECT_FALSE(A(n)->isEnabled()) << n;
    int shown = 0;
    dialogs.About = [&](QWidget *, const QString &) { ++shown; };
    main.SetMainDialogs(dialogs);
    ASSERT_TRUE(A("ActionHelpAbout")->isEnabled());
    A("ActionHelpAbout")->trigger();
    EXPECT_EQ(shown, 1);
    int managed = 0;
    // The stub clears the route it hands back and returns 0, so the window has no route to act on
    // after the manager closes.
    dialogs.RouteManager = [&](QWidget *, TMarivoNavEnv &, TKeptObject<IWptRoute> &route) {
        ++managed;
        route = nullptr;
        return 0;
    };
    main.SetMainDialogs(dialogs);
    EXPECT_TRUE(A("ActionRouteManager")->isEnabled());
    A("ActionRouteManager")->trigger();
    EXPECT_EQ(managed, 1);
    int edits = 0;
    // A registered handler replaces the command's own work. The command is enabled here because
    // the demo chart is shown.
    main.RegisterActionHandler("ActionRouteNew", [&](QAction *) { ++edits; });
    EXPECT_TRUE(A("ActionRouteNew")->isEnabled()) << "the demo chart is shown";
    A("ActionRouteNew")->trigger();
    EXPECT_EQ(edits, 1);
}

// The first UpdateActionStates brings every action and panel to its state. The spies are attached
// only afterwards, so they see just the second call, which must emit no changed signal and no
// visibility change.
TEST_F(MainWindowActions, ASecondUpdateWithNothingChangedTouchesNoActionOrPanel) {
    TFormMarivo6Main &main = MakeRunning();
    main.UpdateActionStates();
    // QSignalSpy is a QObject and cannot be copied, so each spy is held through a unique_ptr in
    // the vector.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (const TActionRow &row : ActionTable())
        spies.push_back(std::make_unique<QSignalSpy>(main.Action(row.Name), &QAction::changed));
    std::vector<std::unique_ptr<QSignalSpy>> panels;
    for (QDockWidget *panel : main.Panels())
        panels.push_back(std::make_unique<QSignalSpy>(panel, &QDockWidget::visibilityChanged));
    main.UpdateActionStates();
    // The spies were made in ActionTable order, so index i names the action whose spy fired.
    for (size_t i = 0; i < spies.size(); ++i)
        EXPECT_EQ(spies[i]->count(), 0) << ActionTable()[i].Name;
    for (const auto &spy : panels) EXPECT_EQ(spy->count(), 0);
}

// Each command toggles its dock: the first trigger flips both the dock's visibility and the
// action's check, and the second restores the visibility it started with.
TEST_F(MainWindowActions, PanelCommandsShowAndHideTheChartFrames) {
    TFormMarivo6Main &main = MakeRunning();
    struct Case { const char *action, *panel; };
    const Case cases[] = {{"ActionChartInformation", "DockablePanelChartInfo"},
                          {"ActionChartLegend", "DockablePanelChartLegend"},
                          {"ActionChartStatus", "DockablePanelChartStatus"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.action);
        QDockWidget *panel = main.Panel(QString::fromLatin1(c.panel));
        const bool before = panel->isVisible();
        A(c.action)->trigger();
        EXPECT_EQ(panel->isVisible(), !before);
        EXPECT_EQ(A(c.action)->isChecked(), !before);
        A(c.action)->trigger();
        EXPECT_EQ(panel->isVisible(), before);
    }
}

TEST_F(MainWindowActions, TideCommandTurnsOnTheLayersOrTogglesTheTides) {
    MakeRunning();
    struct Case { uint32_t before, after; };
    // Traced through the three cases. With only 0x1 set, the press adds 0x2 and 0x8, giving 0xB.
    // With nothing set, it sets 0x1 alone. With 0xB (0x1|0x2|0x8) set, it clears 0x1, leaving 0xA.
    const Case cases[] = {{0x1, 0x1 | 0x2 | 0x8}, {0x0, 0x1}, {0xB, 0xA}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.before);
        Viewer()->SetTideFlags(c.before);
        A("ActionViewMainTide")->trigger();
        EXPECT_EQ(Viewer()->GetTideFlags(), c.after);
    }
}

TEST_F(MainWindowActions, LandFeaturesToggleEachViewerIndexOnItsOwn) {
    TFormMarivo6Main &main = MakeRunning();
    IS52PresentationLib *lib = main.NavEnv()->S52Library;
    // Viewer indexes 0 and 2 start with 0x800 set and index 1 with it cleared. After one trigger,
    // 0 and 2 are cleared and 1 is set, so each index is flipped from its own state.
    lib->SetDisplayFlags(lib->GetDisplayFlags(0) | 0x800, 0);
    lib->SetDisplayFlags(lib->GetDisplayFlags(1) & ~0x800u, 1);
    lib->SetDisplayFlags(lib->GetDisplayFlags(2) | 0x800, 2);
    A("ActionS57LandFeatures")->trigger();
    EXPECT_FALSE(lib->GetDisplayFlags(0) & 0x800);
    EXPECT_TRUE(lib->GetDisplayFlags(1) & 0x800) << "viewers that differed still differ";
    EXPECT_FALSE(lib->GetDisplayFlags(2) & 0x800);
    EXPECT_FALSE(A("ActionS57LandFeatures")->isChecked());
    // The 0x400 bit of index 0 is remembered, so the check below only asks that the notice-marks
    // command changed it, whichever way.
    const uint32_t marks = lib->GetDisplayFlags(0) & 0x400;
    A("ActionS57NoticeMarks")->trigger();
    EXPECT_NE(lib->GetDisplayFlags(0) & 0x400, marks);
}

TEST_F(MainWindowActions, ColourSchemeChecksExactlyOneAndSurvivesARestart) {
    MakeRunning();
    A("ActionS57ColorSchemeDusk")->trigger();
    // Collects the names of the three colour scheme actions that are checked; after choosing Dusk,
    // exactly one name may be in the list.
    auto checked = [&] {
        QStringList on;
        for (const char *n : {"ActionS57ColorSchemeDay", "ActionS57ColorSchemeDusk", "ActionS57ColorSchemeNight"})
            if (A(n)->isChecked()) on << QString::fromLatin1(n);
        return on;
    };
    EXPECT_EQ(checked(), QStringList({"ActionS57ColorSchemeDusk"}));
    // Yes is the answer to any question the window asks on closing, so close() lets it go. reset()
    // destroys it, and MakeRunning builds a new one that must restore Dusk from the stored
    // settings.
    Answer = mrYes;
    Main->close();
    Main.reset();
    MakeRunning();
    EXPECT_EQ(checked(), QStringList({"ActionS57ColorSchemeDusk"}));
}

TEST_F(MainWindowActions, LockedToolbarsSurviveARestart) {
    TFormMarivo6Main &main = MakeRunning();
    ASSERT_FALSE(main.ToolbarsLocked());
    A("ActionViewToolbarLock")->trigger();
    EXPECT_TRUE(main.ToolbarsLocked());
    // The lock is written to Toolbars/Locked in the registry as soon as the command runs, before
    // any close.
    EXPECT_TRUE(RegReadBoolDef(GetAppReg(), Root, QStringLiteral("Toolbars"), RegName(u"Locked"), false));
    Answer = mrYes;
    Main->close();
    Main.reset();
    MakeRunning();
    EXPECT_TRUE(Main->ToolbarsLocked());
    EXPECT_TRUE(A("ActionViewToolbarLock")->isChecked());
}

TEST_F(MainWindowActions, KeyboardOverviewOpensThePageOfTheLanguage) {
    TFormMarivo6Main &main = MakeRunning();
    QStringList opened;
    TMainDialogs dialogs = main.Dialogs();
    // The stub keeps only the last path segment, so the expected file names do not depend on the
    // folder the program runs from.
    dialogs.HelpKeyboard = [&](QWidget *, const QString &file) { opened << file.section(u'/', -1); };
    main.SetMainDialogs(dialogs);
    struct Case { int32_t language; const char *file; };
    // Italian has no page of its own among these cases and gets the English file.
    const Case cases[] = {{KvLang::Dutch, "Marivo Brevo Shortcuts NL.html"},
                          {KvLang::German, "Marivo Brevo Shortcuts DE.html"},
                          {KvLang::English, "Marivo Brevo Shortcuts EN.html"},
                          {KvLang::Italian, "Marivo Brevo Shortcuts EN.html"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        SetCurrentLanguage(c.language);
        opened.clear();
        A("ActionHelpKeyboard")->trigger();
        EXPECT_EQ(opened, QStringList({QString::fromLatin1(c.file)}));
    }
    EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(MainWindowActions, AMissingKeyboardPageIsNamedInAMessage) {
    // The scope gives a program folder without the Dutch page. The Dutch request then opens
    // nothing and produces one message, which starts with the Dutch "not found" text and ends with
    // the missing file name.
    const shelltest::TShellScope scope(
        shelltest::ProgramFolderWithout({QStringLiteral("Manual/Marivo Brevo Shortcuts NL.html")}));
    TFormMarivo6Main &main = MakeRunning();
    int opened = 0;
    TMainDialogs dialogs = main.Dialogs();
    dialogs.HelpKeyboard = [&](QWidget *, const QString &) { ++opened; };
    main.SetMainDialogs(dialogs);
    SetCurrentLanguage(KvLang::Dutch);
    A("ActionHelpKeyboard")->trigger();
    EXPECT_EQ(opened, 0);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].startsWith(QStringLiteral("Niet gevonden: ")));
    EXPECT_TRUE(Messages[0].endsWith(QStringLiteral("Marivo Brevo Shortcuts NL.html")));
    // The English page is still in the folder, so switching the language back opens it again.
    SetCurrentLanguage(KvLang::English);
    Messages.clear();
    A("ActionHelpKeyboard")->trigger();
    EXPECT_EQ(opened, 1) << "the English page is still there";
}

TEST_F(MainWindowActions, ResetWindowsKeepsEverySettingThatIsNoLayout) {
    TFormMarivo6Main &main = MakeRunning();
    int32_t err = 0;
    IAppReg *reg = GetAppReg();
    // Two settings that are no layout, plus a dock width that is layout, are written before the
    // reset so both kinds can be checked.
    RegWriteInteger(reg, Root, QStringLiteral("Desktop\\SailingArea"), RegName(u"Areas"), 5, err);
    RegWriteBool(reg, Root, QStringLiteral("Desktop\\DeviceManager"), RegName(u"AutoDetect"), true, err);
    RegWriteInteger(reg, Root, QStringLiteral("Desktop\\DockablePanelChartInfo"), RegName(u"DockWidth"), 321, err);
    // Answered No: the single question is asked, and the dock width keeps 321.
    Answer = mrNo;
    A("ActionViewResetPanels")->trigger();
    ASSERT_EQ(Messages.size(), 1) << "asked first";
    EXPECT_EQ(RegReadIntegerDef(reg, Root, QStringLiteral("Desktop\\DockablePanelChartInfo"),
                                RegName(u"DockWidth"), 0),
              321)
        << "No changes nothing";
    // Answered Yes: the two non-layout values survive the reset, and the window reports its layout
    // ready again.
    Answer = mrYes;
    A("ActionViewResetPanels")->trigger();
    EXPECT_EQ(RegReadIntegerDef(reg, Root, QStringLiteral("Desktop\\SailingArea"), RegName(u"Areas"), 0), 5);
    EXPECT_TRUE(RegReadBoolDef(reg, Root, QStringLiteral("Desktop\\DeviceManager"), RegName(u"AutoDetect"), false));
    EXPECT_TRUE(main.LayoutReady());
}

TEST_F(MainWindowActions, ChartUpdateRefusedChangesNothingAndAcceptedRestartsNavigation) {
    TFormMarivo6Main &main = MakeRunning();
    ASSERT_TRUE(WaitForChart());
    QStringList runs;
    // The companion runner is replaced by one that only records the command line and reports
    // success, so no program is launched. The old runner is restored at the end.
    const TCompanionRunner old = SetCompanionRunner(
        [&](const QString &, const QString &commandLine, intptr_t, int32_t &exitValue, int32_t &err) {
            runs << commandLine;
            exitValue = 0;
            err = 0;
        });
    TMarivoNavEnv &env = *main.NavEnv();
    ASSERT_TRUE(env.StartNavigation(true));
    main.UpdateActionStates();
    // Refused: nothing is run, and the simulator keeps navigating. Accepted: one run whose command
    // line starts with -internet, and navigation runs again on the simulator.
    Answer = mrNo;
    A("ActionChartUpdate")->trigger();
    EXPECT_TRUE(runs.isEmpty());
    EXPECT_NE(env.Boat->GetNavigationState(), 0);
    EXPECT_TRUE(env.Boat->IsSimulating());
    Answer = mrYes;
    A("ActionChartUpdate")->trigger();
    ASSERT_EQ(runs.size(), 1);
    EXPECT_TRUE(runs[0].startsWith(QStringLiteral("-internet")));
    EXPECT_NE(env.Boat->GetNavigationState(), 0) << "navigation restarted";
    EXPECT_TRUE(env.Boat->IsSimulating()) << "on the saved source";
    SetCompanionRunner(old);
    env.StopNavigation(QString(), true);
}

TEST_F(MainWindowActions, F3WhileSimulatingIsDisabledAndStartsTheGPSOnceStopped) {
    // A line of the test's own: the machine's serial ports may be held by another program.
    shelltest::TOwnSerialLine line(QStringLiteral("f3-gps"));
    ASSERT_TRUE(line.Opened());
    TFormMarivo6Main &main = MakeRunning();
    ASSERT_TRUE(WaitForChart());
    TMarivoNavEnv &env = *main.NavEnv();
    ASSERT_TRUE(env.StartNavigation(true));
    main.UpdateActionStates();
    // While the simulator runs, the communication command is disabled. It is enabled again only
    // after StopNavigation and a fresh UpdateActionStates.
    EXPECT_FALSE(A("ActionInstrumentsCommunication")->isEnabled()) << "the simulator runs";
    env.StopNavigation(QString(), true);
    main.UpdateActionStates();
    ASSERT_TRUE(A("ActionInstrumentsCommunication")->isEnabled());
    A("ActionInstrumentsCommunication")->trigger();
    ASSERT_NE(env.Boat->GetNavigationState(), 0);
    EXPECT_FALSE(env.Boat->IsSimulating()) << "the GPS, not the simulator";
    EXPECT_TRUE(A("ActionInstrumentsCommunication")->isChecked());
    // Stopping the communication is asked first: No leaves navigation running, and Yes stops it
    // and unchecks the command.
    Answer = mrNo;
    A("ActionInstrumentsCommunication")->trigger();
    EXPECT_NE(env.Boat->GetNavigationState(), 0) << "No keeps the communication";
    Answer = mrYes;
    A("ActionInstrumentsCommunication")->trigger();
    EXPECT_EQ(env.Boat->GetNavigationState(), 0);
    EXPECT_FALSE(A("ActionInstrumentsCommunication")->isChecked());
}

TEST_F(MainWindowActions, PrintRunsOnlyWithAChartAndKeepsTheChosenSettings) {
    TFormMarivo6Main &main = MakeRunning();
    int jobs = 0;
    TMainDialogs dialogs = main.Dialogs();
    bool answer = false;
    // The dialog stub sets Orientation 1 in the settings it is given and returns answer. The job
    // stub checks that it receives that orientation and returns 2.
    dialogs.Print = [&](QWidget *, TPrintSettings &s) {
        s.Orientation = 1;
        return answer;
    };
    dialogs.PrintJob = [&](QWidget *, TNavViewerControl *, const TPrintSettings &s) {
        ++jobs;
        EXPECT_EQ(s.Orientation, 1);
        return 2;
    };
    main.SetMainDialogs(dialogs);
    ASSERT_TRUE(WaitForChart());
    main.UpdateActionStates();
    ASSERT_TRUE(A("ActionFilePrint")->isEnabled());
    A("ActionFilePrint")->trigger();
    // With the dialog cancelled, no job runs, and the window's settings still hold Orientation 0
    // although the stub changed the ones it was given.
    EXPECT_EQ(jobs, 0);
    EXPECT_EQ(main.PrintSettings().Orientation, 0) << "a cancelled dialog keeps the settings";
    answer = true;
    A("ActionFilePrint")->trigger();
    EXPECT_EQ(jobs, 1);
    EXPECT_EQ(main.PrintSettings().Orientation, 1);
    // The job's result 2 is reported in the only message box of the test.
    EXPECT_EQ(Messages, QStringList({QStringLiteral("The print job was canceled.")}));
}

TEST_F(MainWindowActions, GPSSettingsReleaseTheDialogAlsoWhenItFails) {
    TFormMarivo6Main &main = MakeRunning();
    TMainDialogs dialogs = main.Dialogs();
    bool wasOpen = false;
    // The stub records whether the window counts the dialog as open while it runs, and throws when
    // it does. This exercises the window's release path on an exception.
    dialogs.SettingsGPS = [&](const TGPSSettingsCall &call) -> bool {
        wasOpen = main.GPSSettingsOpen();
        EXPECT_FALSE(main.NavEnv()->Boat->GetDialogFlag()) << "cleared while the dialog runs";
        EXPECT_EQ(call.Communication, main.Action("ActionInstrumentsCommunication"));
        call.SetPortListRefresh([] {});
        if (wasOpen) throw Exception(QStringLiteral("dialog failed"));
        return true;
    };
    main.SetMainDialogs(dialogs);
    const bool flag = main.NavEnv()->Boat->GetDialogFlag();
    // The exception reaches the caller, yet the window no longer counts the dialog as open, and
    // the boat's dialog flag is back to its value from before the call.
    EXPECT_THROW(main.ShowGPSSettings(false), Exception);
    EXPECT_TRUE(wasOpen);
    EXPECT_FALSE(main.GPSSettingsOpen());
    EXPECT_EQ(main.NavEnv()->Boat->GetDialogFlag(), flag);
}

TEST_F(MainWindowActions, SailingAreaWithoutTheServiceKeepsTheStoredAreas) {
    TFormMarivo6Main &main = MakeRunning();
    TMainDialogs dialogs = main.Dialogs();
    int opened = 0;
    // bool(++opened) is true on each call, so an opened dialog counts as accepted. The count is
    // what the test checks.
    dialogs.SettingsSailingArea = [&](QWidget *, TMarivoNavEnv &, uint16_t &) { return bool(++opened); };
    main.SetMainDialogs(dialogs);
    main.NavEnv()->SetSailingAreas(0x5);
    int32_t err = 0;
    // With this extension value false, the command shows one message and never opens the dialog,
    // and the areas stay 0x5. With it set true, the dialog opens once.
    RegWriteBool(GetAppReg(), Root, QStringLiteral("Extension"), RegName(u"KVIENC_SERVICE_GEN"), false, err);
    A("ActionFilePropertiesSailingArea")->trigger();
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(main.NavEnv()->SailingAreas, 0x5);
    EXPECT_EQ(Messages, QStringList({QStringLiteral("The Inland ENC service is not available.")}));
    RegWriteBool(GetAppReg(), Root, QStringLiteral("Extension"), RegName(u"KVIENC_SERVICE_GEN"), true, err);
    A("ActionFilePropertiesSailingArea")->trigger();
    EXPECT_EQ(opened, 1) << "with the service the dialog edits the areas";
}

TEST_F(MainWindowActions, EveryVisibleEnabledCommandRunsWithTheQuestionsAnsweredNo) {
    // The communication command opens the GPS port: a line of the test's own, as the machine's
    // serial ports may be held by another program or test at that moment.
    shelltest::TOwnSerialLine line(QStringLiteral("sweep-gps"));
    ASSERT_TRUE(line.Opened());
    TFormMarivo6Main &main = MakeRunning();
    ASSERT_TRUE(WaitForChart());
    const TCompanionRunner old = SetCompanionRunner(
        [](const QString &, const QString &, intptr_t, int32_t &exitValue, int32_t &err) {
            exitValue = 0;
            err = 0;
        });
    Answer = mrNo;
    QStringList ran;
    // Sweep over every visible top menu. Answers are No, and the companion runner is stubbed, so
    // commands that ask or launch do neither.
    for (QAction *menu : main.menuBar()->actions()) {
        if (!menu->isVisible() || !menu->menu()) continue;
        QList<QAction *> entries = menu->menu()->actions();
        // The loop is indexed because submenu entries are appended to the same list while it is
        // walked, so nested entries are visited after their parents. An iterator over a list that
        // grows would not stay valid.
        for (int i = 0; i < entries.size(); ++i) {
            QAction *a = entries[i];
            if (a->menu()) entries << a->menu()->actions();
            if (a->menu() || a->isSeparator() || !a->isVisible() || !a->isEnabled()) continue;
            // Leaving the program and opening web pages are tested elsewhere.
            auto *item = qobject_cast<TMenuItem *>(a);
            // For a TMenuItem bound to an action, the bound action's name is used, so the skip
            // list and the trace name the command rather than the menu entry.
            const QString name = item && item->BoundAction() ? item->BoundAction()->objectName() : a->objectName();
            if (name == QLatin1String("ActionFileExit") || name.contains(QLatin1String("Link")) ||
                name == QLatin1String("ActionChartBuyCharts") || name == QLatin1String("ActionHelpTeamViewer"))
                continue;
            SCOPED_TRACE(name.toStdString());
            const bool checked = a->isChecked();
            a->trigger();
            ran << name;
            // Tides without a layer stay unchecked: the first press only turns the tides on.
            if (a->isCheckable() && name != QLatin1String("ActionViewMainTide")) {
                // Every other checkable command must flip its check on one trigger.
                EXPECT_NE(a->isChecked(), checked) << "a toggle shows its new state";
            }
        }
    }
    SetCompanionRunner(old);
    EXPECT_TRUE(ran.contains(QStringLiteral("ActionViewFullscreen")));
    // The sweep must have reached fullscreen and at least 15 commands in all, so a menu bar left
    // mostly disabled fails here.
    EXPECT_GE(ran.size(), 15);
}

TEST_F(MainWindowActions, SignUpCommandsReachTheBridgeAndLockSignUp) {
    TFormMarivo6Main &main = MakeRunning();
    for (const char *n : {"ActionNavigationZoS", "ActionNavigationToolbarZoS"}) EXPECT_TRUE(A(n)->isEnabled()) << n;
    // The interface set-up takes the sign-up log's command out of this edition.
    EXPECT_FALSE(A("ActionNavigationZoSShow")->isVisible());
    int asked = 0;
    // The prompter rejects the sign-up dialog. Cancelling must leave the operation manager absent
    // or inactive, the toolbar command unchecked and the panel hidden.
    TFormZichtOpScheepvaart::SetPrompter([&](TFormZichtOpScheepvaart &) {
        ++asked;
        return int(QDialog::Rejected);
    });
    A("ActionNavigationToolbarZoS")->trigger();
    EXPECT_EQ(asked, 1) << "not signed up: the sign-up dialog opens";
    EXPECT_FALSE(main.NavEnv()->StructOperationManager && main.NavEnv()->StructOperationManager->IsActive())
        << "Cancel signs nobody up";
    EXPECT_FALSE(A("ActionNavigationToolbarZoS")->isChecked());
    EXPECT_FALSE(main.PanelShown(QStringLiteral("DockablePanelZoS")));
}

TEST_F(MainWindowActions, GPSDownloadCommandOpensTheWizardAlsoWithoutAMenuItem) {
    TFormMarivo6Main &main = MakeRunning();
    QAction *download = A("ActionInstrumentsGPSDownload");
    ASSERT_NE(download, nullptr);
    // No visible menu entry may be this action or a TMenuItem bound to it, yet the action stays
    // enabled and reachable by its name.
    for (QMenu *menu : main.menuBar()->findChildren<QMenu *>())
        for (QAction *entry : menu->actions()) {
            auto *item = qobject_cast<TMenuItem *>(entry);
            EXPECT_FALSE(entry->isVisible() && (entry == download || (item && item->BoundAction() == download)))
                << "no menu offers it in this edition";
        }
    ASSERT_TRUE(download->isEnabled());
    Answer = mrYes;  // a running GPS is stopped for the download
    int opened = 0, result = -1;
    QWidget *owner = nullptr;
    QString title;
    // The stub records the wizard's parent and title and closes it through its Close button. The
    // result is Rejected, and that value is returned as the wizard's outcome.
    TFormGPSDownload::SetPrompter([&](TFormGPSDownload &form) {
        ++opened;
        owner = form.parentWidget();
        title = form.windowTitle();
        // Closed before its first page reaches for a receiver: no port of the machine is opened.
        form.show();
        form.ButtonClose->click();
        result = form.result();
        return result;
    });
    download->trigger();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(owner, &main);
    EXPECT_EQ(title, QStringLiteral("Download"));
    EXPECT_EQ(result, int(QDialog::Rejected)) << "Close ends the wizard";
}
