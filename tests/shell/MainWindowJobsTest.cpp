// The main window's news-centre handlers and its jobs under the waiting form, on the real
// environment and viewer with the demo data: the route-network offer, the update program
// and the chart manager (run by a recording stand-in), the chart manager's downloaded
// set-up (a real program) and printing the main view into a PDF file.
#include "MainWindowFakes.h"
#include "MainWindowScope.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "base/dialogs/KvMsgBox.h"
#include "base/files/KvFiles.h"
#include "base/help/KvHTMLHelp.h"
#include "base/kvlib/KvProgInfo.h"
#include "base/kvlib/KvStrings.h"
#include "base/registry/KvRegistry.h"
#include "chartview/FraChartInfo.h"
#include "chartview/NavViewerControl.h"
#include "online/FrmChartManager.h"
#include "shell/FrmMarivo6Main.h"
#include "shell/FrmMsgWaiting.h"
#include "navenv/MarivoNavEnv.h"
#include "shell/MarivoPrinter.h"

#include <KvLibNav6/KvCharts.h>
#include <KvLibNav6/KvLanguage.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

using namespace mainfakes;

// Every registry value these tests read or write (Edition, the news centre's LastShown and
// ExecState) lives under this root.
constexpr int32_t Root = AppRegRoot::Product;

// The news centre as far as the main window's handlers use it.
class TFakeNewsCenter : public TFake<IFormNewsCenter> {
public:
    // The widget starts hidden, so only ShowNonModal makes it visible, and a test can tell a
    // non-modal showing apart from a modal one by the log.
    TFakeNewsCenter(TLog &log, const QString &name, QWidget *host) : TFake(log, name, host) {
        Widget()->hide();
    }
    // "Released" is logged on destruction, so a test can count whether the main window let go of
    // the news centre or kept it.
    ~TFakeNewsCenter() override { Rec(QStringLiteral("Released")); }
    // Each query returns one of the static switches below, so a test sets the answer before it
    // calls the handler that asks.
    bool UpdateHelp() override { return Help; }
    bool UpdateNetwork() override { return Install; }
    bool UpdateNetworkImages() override { return Images; }
    bool ChartUpdateRequested() override { return ChartUpdate; }
    bool AutoShowSuppressed() override { return Suppressed; }
    // ShowModal only records the call and opens nothing, so the handlers under test never block
    // here.
    void ShowModal() override { Rec(QStringLiteral("ShowModal")); }
    void ShowNonModal() override {
        Rec(QStringLiteral("ShowNonModal"));
        Widget()->show();
    }

    // These are static and shared by every instance, so they outlive each news centre; the fixture
    // constructor sets all five back to false before each test.
    static inline bool Help = false, Install = false, Images = false, ChartUpdate = false,
                       Suppressed = false;
};

// The edition is bits 16 to 23 of the version; for example, a version of 0x00060102 shifts to
// 0x0006 and masks to 6.
int32_t ProgramEdition() {
    return (ProgInfoGetVersion() >> 16) & 0xFF;
}

// A file that cannot be opened gives an empty array, so a missing marker file compares unequal
// instead of stopping the test.
QByteArray Bytes(const QString &file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An empty result means the tool did not finish within the patient wait, including when it could
// not be started, because waitForFinished then returns false; checks on its output then fail with
// the empty text shown.
QString RunTool(const QString &program, const QStringList &args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(testsupport::PatientWaitMs)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

class MainWindowJobs : public shelltest::TMainWindowTest {
protected:
    // Routes, route information and the news centre are replaced with logging frames that share
    // one log; the program's other frames stay as they are.
    MainWindowJobs() : TMainWindowTest(QStringLiteral("jobs"), mrOk) {
        TMainFrameFactories f = ProgramFrameFactories();
        f.Routes = mainfakes::Make<TFakeRoutes, IFrameRoutes>(Log, "Routes");
        f.NavInfo = mainfakes::Make<TFakeNavInfo, IFrameNavInfo>(Log, "NavInfo");
        f.NewsCenter = mainfakes::Make<TFakeNewsCenter, IMarivoFrame>(Log, "NewsCenter");
        // The static switches are reset here because an earlier test may have left them set.
        TFakeNewsCenter::Help = TFakeNewsCenter::Install = TFakeNewsCenter::Images = false;
        TFakeNewsCenter::ChartUpdate = TFakeNewsCenter::Suppressed = false;
        UseFrames(f);
        CancelDialog<TFormChartManager>();
        // Every companion program launch goes through this lambda instead of a process. It records
        // the command line, the viewer's network flags and a copy of the log at that moment, then
        // runs the DuringRun hook. It always reports exit value 0 and no error.
        UseCompanionRunner([this](const QString &, const QString &commandLine, intptr_t, int32_t &exitValue,
                                  int32_t &err) {
            Runs << commandLine;
            FlagsDuringRun = Viewer()->GetNetworkFlags();
            LogAtRun = Log.Calls;
            if (DuringRun) DuringRun();
            exitValue = 0;
            err = 0;
        });
    }
    // The base teardown runs first; then the waiting-form prompter and the machine registry file
    // are cleared so the next test does not inherit them.
    void TearDown() override {
        TMainWindowTest::TearDown();
        TFormMsgWaiting::SetPrompter(nullptr);
        SetMachineRegistryFile(QString());
    }
    // Lets the deferred release of a news centre happen.
    void Settle() { QCoreApplication::processEvents(); }
    // Returns -1 when no edition has been stored.
    int32_t StoredEdition() {
        return RegReadIntegerDef(GetAppReg(), Root, QString(), RegName(u"Edition"), -1);
    }

    TLog Log;
    // Runs holds one command line per companion run; LogAtRun is the log as it stood when the last
    // run began.
    QStringList Runs, LogAtRun;
    // The starting value is not zero, so a check for zero passes only after a run that happened
    // with the flags cleared.
    uint32_t FlagsDuringRun = 0xFFFF;
    // Hook called in the middle of a companion run; tests use it to change files as the companion
    // program would.
    std::function<void()> DuringRun;
};

}  // namespace

TEST_F(MainWindowJobs, NewsCenterReadyOffersTheNetworkUpdateOnlyForAnotherEdition) {
    // Any edition other than the current one works; adding one is simply a value that differs.
    const int32_t current = ProgramEdition(), other = current + 1;
    const struct {
        const char *name;
        int32_t stored;
        bool offer, news, suppressed, userAsked;
        int answer;
        bool asked, updated, shown;
    } cases[] = {
        {"equal edition: no question, the offer is shown", current, true, false, false, false, mrOk, false, false, true},
        {"other edition, Cancel: no update", other, true, false, false, false, mrCancel, true, false, false},
        {"other edition, OK: the update runs", other, true, false, false, false, mrOk, true, true, false},
        {"news, not suppressed: shown", other, false, true, false, false, mrOk, false, false, true},
        {"news, suppressed: not shown", current, false, true, true, false, mrOk, false, false, false},
        // The command showed the window already, and the page ends up in it.
        {"asked by the user: no question, not shown again", other, true, false, true, true, mrOk, false, false, false},
    };
    // Each case builds a fresh running window, because the stored edition is written before the
    // window is made.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        int32_t err = 0;
        RegWriteInteger(GetAppReg(), Root, QString(), RegName(u"Edition"), c.stored, err);
        // LastShown is reset to zero so the check further down only sees a value this case wrote.
        RegWriteDateTime(GetAppReg(), Root, QStringLiteral("Desktop\\NewsCenter"), RegName(u"LastShown"), 0.0, err);
        TFormMarivo6Main &main = MakeRunning();
        TMainDialogs dialogs = main.Dialogs();
        // The news-centre dialog hook is emptied for every case; the user-asked case still shows
        // the news centre through the menu action.
        dialogs.NewsCenter = [](QWidget *, TMarivoNavEnv &) {};
        main.SetMainDialogs(dialogs);
        // In the user-asked case the menu action shows the news centre non-modally first, as a
        // click would, before the ready handler runs.
        if (c.userAsked) {
            main.Action("ActionHelpNewsCenter")->trigger();
            EXPECT_EQ(Log.Count(QStringLiteral("NewsCenter.ShowNonModal")), 1) << "shown at the click";
        }
        TFakeNewsCenter::Suppressed = c.suppressed;
        Answer = c.answer;
        Messages.clear();
        Runs.clear();
        // Messages, runs and log are cleared after the click, so the counts below cover only
        // OnNewsCenterReady.
        Log.Clear();
        main.OnNewsCenterReady(c.offer, c.news);
        // Processing events lets the deferred release run before "Released" is counted.
        Settle();
        EXPECT_EQ(!Messages.isEmpty(), c.asked) << Messages.join('\n').toStdString();
        if (c.asked && !Messages.isEmpty()) {
            EXPECT_TRUE(Messages[0].startsWith(QStringLiteral("Before using Marivo 6 updates of the route network")));
        }
        EXPECT_EQ(Runs.size(), c.updated ? 1 : 0);
        if (c.updated && !Runs.isEmpty()) {
            // The update after the edition question carries the arguments of all three updates,
            // although every switch of the news centre is false in these cases.
            EXPECT_TRUE(Runs[0].startsWith(QStringLiteral("-hp -wwi -ww -wv "))) << "all three updates";
        }
        EXPECT_FALSE(main.NewsUpdateRequested()) << "the request ends with the update job";
        EXPECT_EQ(Log.Count(QStringLiteral("NewsCenter.ShowModal")), c.shown ? 1 : 0);
        const double lastShown = RegReadDateTimeDef(GetAppReg(), Root, QStringLiteral("Desktop\\NewsCenter"),
                                                    RegName(u"LastShown"), 0.0);
        // A showing or a user's request stores today as a day count from the fixed epoch the test
        // builds with QDate; otherwise LastShown stays at the zero written above.
        EXPECT_EQ(lastShown, c.shown || c.userAsked ? double(QDate(1899, 12, 30).daysTo(QDate::currentDate())) : 0.0);
        // Shown modally or never, it goes; the window the user opened stays open.
        EXPECT_EQ(Log.Count(QStringLiteral("NewsCenter.Released")), c.userAsked ? 0 : 1);
        // Every case ends with the current edition stored, the Cancel case included.
        EXPECT_EQ(StoredEdition(), current) << "the network is there";
        // Destroying the window here means the next case starts from its own stored edition.
        Main.reset();
    }
}

TEST_F(MainWindowJobs, NewsCenterReadyDoesNothingDuringTheWizardAndKeepsTheEditionWithoutANetwork) {
    int32_t err = 0;
    const int32_t other = ProgramEdition() + 1;
    RegWriteInteger(GetAppReg(), Root, QString(), RegName(u"Edition"), other, err);
    TFormMarivo6Main &main = MakeRunning();
    TMainDialogs dialogs = main.Dialogs();
    // The wizard hook calls the ready handler from inside the wizard. The checks below show that
    // nothing happens then: no question, no showing, no release, and the stored edition stays
    // unchanged.
    dialogs.StartupWizard = [&](QWidget *, TMarivoNavEnv &, bool &) { main.OnNewsCenterReady(true, true); };
    main.SetMainDialogs(dialogs);
    main.ShowStartupWizard();
    Settle();
    EXPECT_TRUE(Messages.isEmpty());
    EXPECT_EQ(Log.Count(QStringLiteral("NewsCenter.ShowModal")), 0);
    EXPECT_EQ(Log.Count(QStringLiteral("NewsCenter.Released")), 0);
    EXPECT_EQ(StoredEdition(), other);

    // Without a network the edition is not recorded, so the offer comes again next time.
    TMarivoNavEnv &env = *main.NavEnv();
    // The network pointer is saved, cleared for the one call, and put back so the environment is
    // as before for the rest of the test.
    IWWNetwork *network = env.WaterwayNetwork;
    env.WaterwayNetwork = nullptr;
    main.OnNewsCenterReady(false, false);
    env.WaterwayNetwork = network;
    Settle();
    EXPECT_EQ(StoredEdition(), other);
    // The news centre of this call is still released, although the edition was not written.
    EXPECT_EQ(Log.Count(QStringLiteral("NewsCenter.Released")), 1);
}

TEST_F(MainWindowJobs, UpdateJobZeroesTheNetworkFlagsAndChoosesTheHelpOnlyForTheHelpUpdate) {
    TFormMarivo6Main &main = MakeRunning();
    ASSERT_TRUE(WaitForChart());
    // With Dutch chosen, the help to be found is the "nl" folder that the hook below creates.
    SetCurrentLanguage(KvLang::Dutch);
    const QString oldRoot = GetHTMLHelper().HelpRoot();
    const QString helpFolder = Options.DataFolder + QStringLiteral("/Help");
    // The update program brings the Dutch help.
    DuringRun = [&] {
        QDir().mkpath(helpFolder + QStringLiteral("/nl"));
        QFile page(helpFolder + QStringLiteral("/nl/index.html"));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("<html></html>");
    };
    // Each case turns on one switch and expects the command line to start with that update's
    // arguments; only the help case expects the help root to change.
    const struct {
        bool help, install, images;
        QString arguments;
        bool helpChosen;
    } cases[] = {
        {false, true, false, QStringLiteral("-wwi -p"), false},
        {false, false, true, QStringLiteral("-ww -wv "), false},
        {true, false, false, QStringLiteral("-hp -p"), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.toStdString());
        // The help root is set to a folder that does not exist before each case, so a case that
        // does not choose the help leaves exactly this value behind.
        GetHTMLHelper().SetHelpRoot(QStringLiteral("/nonexistent/help"));
        TFakeNewsCenter::Help = c.help;
        TFakeNewsCenter::Install = c.install;
        TFakeNewsCenter::Images = c.images;
        // Any non-zero value serves here: the runner must see zero during the run, and the same
        // value must come back afterwards.
        Viewer()->SetNetworkFlags(0x13);
        Runs.clear();
        Log.Clear();
        main.RunUpdateService();
        ASSERT_EQ(Runs.size(), 1);
        EXPECT_TRUE(Runs[0].startsWith(c.arguments)) << Runs[0].toStdString();
        EXPECT_EQ(FlagsDuringRun, 0u) << "the viewer draws no network meanwhile";
        // The route shown is set to 0 before the program runs. The route lists are filled again
        // only afterwards, once in the routes frame and once in the route information frame.
        EXPECT_TRUE(LogAtRun.contains(QStringLiteral("Routes.SetRoute(0)")));
        EXPECT_FALSE(LogAtRun.contains(QStringLiteral("Routes.FillRouteList")));
        EXPECT_EQ(Log.Count(QStringLiteral("Routes.FillRouteList")), 1);
        EXPECT_EQ(Log.Count(QStringLiteral("NavInfo.FillRouteList")), 1);
        EXPECT_EQ(Viewer()->GetNetworkFlags(), 0x13u) << "the saved flags come back";
        EXPECT_EQ(GetHTMLHelper().HelpRoot(), c.helpChosen ? helpFolder : QStringLiteral("/nonexistent/help"));
    }
    GetHTMLHelper().SetHelpRoot(oldRoot);
}

TEST_F(MainWindowJobs, UpdateServiceRefusedStopRunsNothingAndAnAcceptedOneRestartsTheSimulator) {
    TFormMarivo6Main &main = MakeRunning();
    ASSERT_TRUE(WaitForChart());
    TMarivoNavEnv &env = *main.NavEnv();
    // Navigation is started (the argument true) so the update service has a running navigation to
    // stop first.
    ASSERT_TRUE(env.StartNavigation(true));
    // Refusing the question to stop navigation runs nothing and leaves navigation on.
    Answer = mrNo;
    main.RunUpdateService();
    EXPECT_TRUE(Runs.isEmpty());
    EXPECT_NE(env.Boat->GetNavigationState(), 0);
    // After an accepted run, navigation is on again and simulating, and it is stopped at the end
    // so the test ends with navigation off.
    Answer = mrYes;
    main.RunUpdateService();
    EXPECT_EQ(Runs.size(), 1);
    EXPECT_NE(env.Boat->GetNavigationState(), 0) << "navigation restarted";
    EXPECT_TRUE(env.Boat->IsSimulating());
    env.StopNavigation(QString(), true);
}

TEST_F(MainWindowJobs, ChartManagerJobInstallsWaitingEditionsWhenTheNewsCenterAsks) {
    TFormMarivo6Main &main = MakeRunning();
    ASSERT_TRUE(WaitForChart());
    // The news centre's chart-update switch chooses the chart manager's argument: "-update" when
    // it asks, "-internet" otherwise.
    for (const bool asked : {false, true}) {
        TFakeNewsCenter::ChartUpdate = asked;
        // The flags are set afresh in each pass; they must be zero during the run and come back
        // unchanged after it.
        Viewer()->SetNetworkFlags(0x5);
        Runs.clear();
        Log.Clear();
        main.Action("ActionChartUpdate")->trigger();
        ASSERT_EQ(Runs.size(), 1);
        EXPECT_TRUE(Runs[0].startsWith(asked ? QStringLiteral("-update") : QStringLiteral("-internet")));
        EXPECT_EQ(FlagsDuringRun, 0u);
        EXPECT_EQ(Viewer()->GetNetworkFlags(), 0x5u);
        EXPECT_EQ(Log.Count(QStringLiteral("Routes.FillRouteList")), 1);
    }
}

// The chart manager program took the network file away (a setup it did not finish): the
// network that was drawn is gone, and the skipper is told so, as every error of the reload.
TEST_F(MainWindowJobs, ANetworkFileMissingAfterAChartUpdateIsTold) {
    TFormMarivo6Main &main = MakeRunning();
    ASSERT_TRUE(WaitForChart());
    ASSERT_NE(main.NavEnv()->WaterwayNetwork, nullptr);
    const QString network = main.NavEnv()->WaterwayNetworkFile;
    ASSERT_TRUE(QFileInfo::exists(network));
    // The hook renames the network file during the run, so the reload after the job finds no file.
    DuringRun = [&] { ASSERT_TRUE(QFile::rename(network, network + QStringLiteral(".gone"))); };
    Messages.clear();
    main.Action("ActionChartUpdate")->trigger();
    ASSERT_EQ(Runs.size(), 1);
    // The missing file gives exactly one message, the network loading error.
    ASSERT_EQ(Messages.size(), 1) << Messages.join(u'|').toStdString();
    EXPECT_TRUE(Messages[0].startsWith(QStringLiteral("The waterway network could not be loaded: ")))
        << Messages[0].toStdString();
}

// The chart the information window shows came back from the chart manager program changed:
// the window shows it as it is now, without waiting for another language.
TEST_F(MainWindowJobs, TheChartInformationShowsTheChartAsAChartUpdateLeftIt) {
    TFormMarivo6Main &main = MakeRunning();
    ASSERT_TRUE(WaitForChart());
    auto *info = main.findChild<TFrameChartInfo *>();
    ASSERT_NE(info, nullptr);
    const QString kap = QDir(Options.DataFolder).filePath(QStringLiteral("Charts/BSB/VELM0001.KAP"));
    // The lookup matches on file name only and searches the catalogue afresh on each call, so
    // after the reload it returns the new entry instead of the one found before.
    const auto entryOf = [&]() -> IChartCatalogueEntry * {
        IChartManager *manager = main.NavEnv()->ChartManager;
        for (int32_t i = 0; i < manager->GetCatalogueCount(); ++i) {
            IRasterChart *chart = manager->GetCatalogueEntry(i)->GetCatalogueObject()->GetRasterChart();
            if (chart && QFileInfo(StrWToWide(chart->GetFileName())).fileName() == QFileInfo(kap).fileName())
                return manager->GetCatalogueEntry(i);
        }
        return nullptr;
    };
    IChartCatalogueEntry *entry = entryOf();
    ASSERT_NE(entry, nullptr);
    info->SelectChart(*entry->GetCatalogueObject()->GetRasterChart()->GetInfo()->GetGUID());
    // The information model is flattened depth first: one string per row, with its cells joined by
    // '=', and a row's children, taken under column 0, listed after it.
    const auto shown = [&] {
        QStringList rows;
        QAbstractItemModel *model = info->Model();
        std::function<void(const QModelIndex &)> walk = [&](const QModelIndex &parent) {
            for (int r = 0; r < model->rowCount(parent); ++r) {
                QStringList cells;
                for (int c = 0; c < model->columnCount(parent); ++c) cells << model->index(r, c, parent).data().toString();
                rows << cells.join(u'=');
                walk(model->index(r, 0, parent));
            }
        };
        walk({});
        return rows;
    };
    const QStringList before = shown();
    // An empty list here would make every comparison below meaningless.
    ASSERT_FALSE(before.isEmpty());
    // The program installs a revision of the chart set: the chart's variation measured anew.
    const QString manifest = QDir(Options.DataFolder).filePath(QStringLiteral("Charts/BSB/chartset.json"));
    // The hook replaces one quoted value in the chart set's manifest with another, and fails if
    // the value it expects is not there.
    DuringRun = [&] {
        QFile file(manifest);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        file.close();
        ASSERT_TRUE(bytes.contains("\"2024-01-01\""));
        bytes.replace("\"2024-01-01\"", "\"2025-06-01\"");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    };
    main.Action("ActionChartUpdate")->trigger();
    ASSERT_EQ(Runs.size(), 1);
    // This is read before the chart is selected again, so it is what the window showed straight
    // after the job.
    const QStringList after = shown();
    // What choosing the chart again shows: the revision as the reloaded charts know it.
    IChartCatalogueEntry *updated = entryOf();
    ASSERT_NE(updated, nullptr);
    info->SelectChart(*updated->GetCatalogueObject()->GetRasterChart()->GetInfo()->GetGUID());
    const QStringList chosenAgain = shown();
    // The chart's rows must differ from those before the job, and the window must already have
    // shown exactly the rows of selecting the chart again.
    ASSERT_NE(chosenAgain, before) << "the reloaded chart is the revision";
    EXPECT_EQ(after.join(u'|').toStdString(), chosenAgain.join(u'|').toStdString())
        << "the window showed the revision at once";
}

TEST_F(MainWindowJobs, ADownloadedChartManagerSetupIsRunAndTheManagerLookedForAgainWhateverItsEnd) {
    // The set-up runs as the companions do, and here for real.
    UseCompanionRunner(nullptr);
    TFormMarivo6Main &main = MakeRunning();
    TMarivoNavEnv &env = *main.NavEnv();
    const QString folder = testsupport::MakeTempDir(QStringLiteral("setup"));
    const QString registry = folder + QStringLiteral("/machine.ini");
    // The machine registry is redirected to an ini file in the temporary folder, which the script
    // writes.
    SetMachineRegistryFile(registry);
    const QString manager = QDir(shelltest::BuiltProgramFolder() + QStringLiteral("/../MRC Manager")).absolutePath();
    // The set-up installs the chart manager, then ends with the code given.
    auto setup = [&](int exitCode) {
        const QString file = folder + QStringLiteral("/setup%1.sh").arg(exitCode);
        QFile script(file);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\nprintf '[Software\\\\Korvane\\\\MRC Manager\\\\1]\\nRootDir=%1\\n' > '%2'\nexit %3\n")
                         .arg(manager, registry).arg(exitCode).toUtf8());
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        return file;
    };
    const struct {
        QString file;
        QString message;
        bool found;
    } cases[] = {
        {setup(0), QString(), true},
        {setup(3), QStringLiteral("The MRC Manager setup did not finish successfully (exit code 3)."), true},
        {folder + QStringLiteral("/missing.sh"), QStringLiteral("The MRC Manager setup could not be started."), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        // The registry file is removed in each case, so only this case's script can make the
        // manager found.
        QFile::remove(registry);
        // The sentinel "stale" shows whether the folder was looked up again; it must be replaced,
        // found or not.
        env.ChartManagerProgramFolder = QStringLiteral("stale");
        TMainDialogs dialogs = main.Dialogs();
        // The update check must be asked in mode 1 for the chart manager, and it hands back this
        // case's set-up file as the download.
        dialogs.CheckUpdates = [&](QWidget *, QString &file, int32_t mode, bool chartManager) {
            EXPECT_EQ(mode, 1);
            EXPECT_TRUE(chartManager);
            file = c.file;
            return true;
        };
        main.SetMainDialogs(dialogs);
        Messages.clear();
        main.OnNewsCheckUpdates(true);
        EXPECT_EQ(main.ChartManagerSetupFile(), c.file);
        EXPECT_EQ(Messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(!env.ChartManagerProgramFolder.isEmpty(), c.found) << env.ChartManagerProgramFolder.toStdString();
        EXPECT_NE(env.ChartManagerProgramFolder, QStringLiteral("stale")) << "looked for again";
        EXPECT_TRUE(main.isVisible()) << "a set-up never closes the program";
    }
}

// The termination signal while the downloaded set-up runs: the set-up is stopped and the
// program closes in order; the next start tells that the set-up was cut short, once.
TEST_F(MainWindowJobs, ASetupStoppedByTheProgramsEndIsToldAtTheNextStart) {
    UseCompanionRunner(nullptr);
    TFormMarivo6Main &main = MakeRunning();
    const QString folder = testsupport::MakeTempDir(QStringLiteral("setup-stopped"));
    // A set-up that says it runs, then works until it is asked to end.
    const QString file = folder + QStringLiteral("/setup.sh");
    {
        QFile script(file);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The script writes "asked" to the file "ended" and exits 1 on TERM. It records its
        // process id in "running", then loops until it is stopped.
        script.write(QStringLiteral("#!/bin/sh\ntrap 'echo asked > \"%1/ended\"; exit 1' TERM\n"
                                    "echo $$ > \"%1/running\"\nwhile :; do sleep 0.1; done\n")
                         .arg(folder)
                         .toUtf8());
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    }
    TMainDialogs dialogs = main.Dialogs();
    dialogs.CheckUpdates = [&](QWidget *, QString &chosen, int32_t, bool) {
        chosen = file;
        return true;
    };
    main.SetMainDialogs(dialogs);
    // What the termination signal does, once the set-up runs.
    QTimer signal;
    // Every 20 ms the timer looks for the "running" file; a missing or empty file has size 0. Once
    // the process id is written, the timer stops itself and closes the window on request, as the
    // termination signal would.
    QObject::connect(&signal, &QTimer::timeout, &main, [&] {
        if (QFileInfo(folder + QStringLiteral("/running")).size() == 0) return;
        signal.stop();
        main.CloseOnRequest();
    });
    signal.start(20);
    Messages.clear();
    // The timer fires only while events are processed, whether during this call or in the wait
    // below.
    main.OnNewsCheckUpdates(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !main.isVisible(); }, testsupport::PatientWaitMs)) << "the program closed";
    // "asked" in the file shows the set-up ended through its TERM trap.
    EXPECT_EQ(Bytes(folder + QStringLiteral("/ended")).trimmed(), QByteArray("asked")) << "the set-up was stopped";
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'|').toStdString();
    // ExecState 0 means the window went through its ordinary close, although the set-up was cut
    // short.
    EXPECT_EQ(RegReadIntegerDef(GetAppReg(), Root, QString(), RegName(u"ExecState"), -1), 0) << "closed in order";

    // The first start after the cut-short set-up shows the notice, and the second start, after the
    // notices are closed, shows none.
    StartAgain();
    const QString told = shelltest::ShownNotice();
    EXPECT_TRUE(told.contains(QStringLiteral("ended while MRC Manager Setup was running, and MRC Manager Setup was "
                                             "stopped with it before it finished")))
        << told.toStdString();
    shelltest::CloseNotices();
    StartAgain();
    QCoreApplication::processEvents();
    EXPECT_TRUE(shelltest::ShownNotice(0).isEmpty()) << "told once";
}

TEST_F(MainWindowJobs, PrintJobWritesThePageOrReportsCancelAndErrorWithTheLoopAsItWas) {
    TFormMarivo6Main &main = MakeRunning();
    ASSERT_TRUE(WaitForChart());
    TMarivoNavEnv &env = *main.NavEnv();
    const QString folder = testsupport::MakeTempDir(QStringLiteral("print"));
    TMainDialogs dialogs = main.Dialogs();
    // The real print job is kept and wrapped below, so the file is actually written.
    ASSERT_TRUE(dialogs.PrintJob) << "the program prints";
    // The print dialog is replaced with settings returned as if confirmed, so no dialog opens.
    dialogs.Print = [](QWidget *, TPrintSettings &s) {
        s.What = 0x7;
        s.Orientation = 2;
        return true;
    };
    bool loopDuringJob = true;
    // The wrapper records whether the loop ran when the job started and checks that the viewer has
    // a progress callback, then runs the real job.
    dialogs.PrintJob = [&, real = dialogs.PrintJob](QWidget *owner, TNavViewerControl *v, const TPrintSettings &s) {
        loopDuringJob = env.Loop->IsOn();
        EXPECT_TRUE(v->OnPrintProgress) << "the viewer asks the waiting form";
        return real(owner, v, s);
    };
    main.SetMainDialogs(dialogs);
    main.UpdateActionStates();
    ASSERT_TRUE(main.Action("ActionFilePrint")->isEnabled());
    const struct {
        const char *name;
        bool cancel, loopOn;
        QString file;
        QString message;
    } cases[] = {
        {"printed", false, true, folder + QStringLiteral("/view.pdf"), QString()},
        {"cancelled with the loop on", true, true, folder + QStringLiteral("/cancel.pdf"),
         QStringLiteral("The print job was canceled.")},
        {"cancelled with the loop off", true, false, folder + QStringLiteral("/cancel2.pdf"),
         QStringLiteral("The print job was canceled.")},
        {"the printer cannot open its file", false, true, folder + QStringLiteral("/no/such/folder/view.pdf"),
         QStringLiteral("The file \"%1/no/such/folder/view.pdf\" cannot be written.").arg(folder)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The program's printer is set up again for each case: PDF output to this case's file, A4,
        // 100 dpi and two copies. The copy count shows up later in the document title.
        QPrinter &printer = ProgramPrinter();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(c.file);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setResolution(100);
        printer.setCopyCount(2);
        // The waiting form is run by this prompter. It checks that Cancel is visible, clicks it in
        // the cancel cases before running the form, then runs it as usual.
        TFormMsgWaiting::SetPrompter([&](TFormMsgWaiting &form) {
            EXPECT_FALSE(form.ButtonCancel->isHidden()) << "the job can be cancelled";
            if (c.cancel) QTest::mouseClick(form.ButtonCancel, Qt::LeftButton);
            return form.exec();
        });
        // The loop is turned on or off for each case, so restoring it is checked both ways.
        if (c.loopOn)
            env.ResumeLoop();
        else
            env.PauseLoop();
        Messages.clear();
        // The flag is set to true before each job, so only the job itself can make it false.
        loopDuringJob = true;
        main.Action("ActionFilePrint")->trigger();
        EXPECT_FALSE(loopDuringJob) << "paused while printing";
        EXPECT_EQ(env.Loop->IsOn(), c.loopOn) << "the loop as it was";
        EXPECT_EQ(Messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_FALSE(Viewer()->OnPrintProgress) << "the cancel query is cleared";
        EXPECT_FALSE(main.IsPrintCanceled()) << "the waiting form is forgotten";
        // A file exists only when there is no message; a cancelled or failed job leaves none.
        EXPECT_EQ(QFileInfo::exists(c.file), c.message.isEmpty()) << "a cancelled job leaves no file";
    }
    env.ResumeLoop();
    const QString pdf = folder + QStringLiteral("/view.pdf");
    // Only the first case's file exists, and it is checked with the PDF info tool.
    const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
    // An A4 page is 595 by 842 points, so a width of 842 and a height of 595 means landscape.
    EXPECT_TRUE(info.contains(QStringLiteral("842 x 595"))) << "A4 landscape: " << info.toStdString();
    // The job's name, which the queue shows, says how many copies.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+.+ - Print Job \\(2 copies\\)\\n"))))
        << info.toStdString();
    // The page is rasterised at 50 dpi; -singlefile names the output page.png without a page
    // number, and the image is loaded and saved as a screenshot.
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"),
                                      QStringLiteral("-singlefile"), pdf, folder + QStringLiteral("/page")});
    QImage page(folder + QStringLiteral("/page.png"));
    ASSERT_FALSE(page.isNull());
    shelltest::SaveScreenshot(page, QStringLiteral("main-print-job-a4-landscape"));
}
