// Charts released and reloaded around the companion programs, which run for real; the
// companions' detection, command lines and web links; chart-product databases by the
// charts in view.
#include "NavEnvRouteSupport.h"
#include "DemoProduct.h"

#include "CoreTestSupport.h"
#include "SmallFileSystem.h"
#include "base/charts/KvCharts.h"
#include "base/kvlib/KvErrors.h"
#include "base/settings/KvRegBoat.h"
#include "base/strings/KvStrUtils.h"
#include "chartview/NavViewerControl.h"
#include "navenv/MarivoNavEnvChartDBs.h"

#include <KvLibNav6/KvLanguage.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTest>

#include <atomic>
#include <csignal>
#include <chrono>
#include <thread>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace routetest;

namespace {

void WriteFile(const QString &file, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray ReadFile(const QString &file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A chart set folder with the demo raster chart: product code, set code, edition, mask.
void WriteChartSet(const QString &folder, const QString &demoData, const QString &product,
                   const QString &set, int edition, int moduleMask) {
    QDir().mkpath(folder);
    ASSERT_TRUE(QFile::copy(demoData + QStringLiteral("/Charts/BSB/VELM0001.KAP"),
                            folder + QStringLiteral("/VELM0001.KAP")));
    const QJsonObject manifest{
        {QStringLiteral("format"), 1},
        {QStringLiteral("product"), QJsonObject{{QStringLiteral("number"), 4711},
                                               {QStringLiteral("code"), product},
                                               {QStringLiteral("title"), product}}},
        {QStringLiteral("set"), QJsonObject{{QStringLiteral("number"), 1},
                                           {QStringLiteral("code"), set},
                                           {QStringLiteral("title"), set}}},
        {QStringLiteral("moduleMask"), moduleMask},
        {QStringLiteral("edition"), edition},
        {QStringLiteral("charts"), QJsonArray{QJsonObject{{QStringLiteral("file"), QStringLiteral("VELM0001.KAP")}}}}};
    WriteFile(folder + QStringLiteral("/chartset.json"), QJsonDocument(manifest).toJson());
}

bool HasProduct(IChartManager *cm, const QString &code) {
    for (int32_t i = 0; i < cm->GetProductCount(); ++i)
        if (testsupport::Q(cm->GetProduct(i)->GetInfo()->GetCode()) == code) return true;
    return false;
}

// A machine-wide settings file of the test's own, naming the chart manager's folder.
class TMachineRegistry {
public:
    explicit TMachineRegistry(const QString &rootDir) {
        FFile = testsupport::MakeTempDir(QStringLiteral("machine")) + QStringLiteral("/machine.ini");
        if (!rootDir.isNull())
            WriteFile(FFile, "[Software\\Korvane\\MRC Manager\\1]\nRootDir=" + rootDir.toUtf8() + "\n");
        SetMachineRegistryFile(FFile);
    }
    ~TMachineRegistry() { SetMachineRegistryFile(QString()); }

private:
    QString FFile;
};

QString BuiltChartManagerFolder() {
    return QDir(shelltest::BuiltProgramFolder() + QStringLiteral("/../MRC Manager")).absolutePath();
}

// The chart viewer is the viewer frame's; this one records what the environment does.
class TRecordingViewer final : public TNavViewerControl {
public:
    TRecordingViewer(int32_t index, QStringList &log) : FIndex(index), FLog(log) {}
    int32_t GetViewerIndex() override { return FIndex; }
    void SetCharts(NavObject **, int32_t count, int32_t &err) override {
        FLog << QStringLiteral("%1 charts %2").arg(FIndex).arg(count);
        err = 0;
    }
    void BeginUpdate() override { FLog << QStringLiteral("%1 begin").arg(FIndex); }
    void EndUpdate() override { FLog << QStringLiteral("%1 end").arg(FIndex); }
    void ReleaseCharts() override { FLog << QStringLiteral("%1 release").arg(FIndex); }
    void CancelChartLoading() override { FLog << QStringLiteral("%1 cancel").arg(FIndex); }
    void SetChartDataCache(IS3DChartDataCache *) override { FLog << QStringLiteral("%1 cache").arg(FIndex); }
    IGeodeticCalibration *GetCalibration() override { return nullptr; }
    void SetNotificationCenter(INavNotificationCenter *) override {}

private:
    int32_t FIndex;
    QStringList &FLog;
};

class NavEnvCharts : public NavEnvRoutes {
protected:
    void SetUp() override {
        NavEnvRoutes::SetUp();
        FUpdates = testsupport::MakeTempDir(QStringLiteral("updates"));
        qputenv("KORVANE_UPDATE_DIR", QFile::encodeName(FUpdates));
    }
    void TearDown() override {
        qunsetenv("KORVANE_UPDATE_DIR");
        NavEnvRoutes::TearDown();
    }
    QString FUpdates;
};

}  // namespace

TEST(NavEnvCompanions, ChartManagerFlagsFollowItsVersion) {
    const QString root = testsupport::MakeTempDir(QStringLiteral("mrc"));
    WriteFile(root + QStringLiteral("/MRCManager"), "#!/bin/sh\n");
    struct Case {
        const char *name;
        const char *version;
        int32_t flags;
    };
    const Case cases[] = {{"1.0.0.9", "1.0.0.9", 0}, {"1.0.1.0", "1.0.1.0", 1}, {"1.5.0.0", "1.5.0.0", 3}};
    TMachineRegistry registry(root);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(root + QStringLiteral("/MRCManager.version"),
                  QByteArray("Name=MRC Manager\nVersion=") + c.version + "\n");
        QString file;
        int32_t flags = -1;
        FindChartManagerProgram(file, flags);
        EXPECT_EQ(file, root + QStringLiteral("/MRCManager"));
        EXPECT_EQ(flags, c.flags);
        int32_t version = 0;
        EXPECT_TRUE(GetChartManagerProgramVersion(version));
        EXPECT_NE(version, 0);
    }
    // Missing program file, missing key, missing settings file: not found, silently.
    QFile::remove(root + QStringLiteral("/MRCManager"));
    for (const QString &rootDir : {root, QString()}) {
        TMachineRegistry other(rootDir);
        QString file = QStringLiteral("x");
        int32_t flags = 7, version = 5;
        FindChartManagerProgram(file, flags);
        EXPECT_TRUE(file.isEmpty());
        EXPECT_EQ(flags, 0);
        EXPECT_FALSE(GetChartManagerProgramVersion(version));
        EXPECT_EQ(version, 0);
    }
}

TEST(NavEnvCompanions, CommandLinesByLanguage) {
    struct Case {
        const char *name;
        int32_t language;
        QString chartManager, update;
    };
    const Case cases[] = {
        {"Dutch", KvLang::Dutch, QStringLiteral("-update -NL -lang "), QStringLiteral("-hp -nl")},
        {"German", KvLang::German, QStringLiteral("-update -DE -lang "), QStringLiteral("-hp -de")},
        {"French", KvLang::French, QStringLiteral("-update -EN -lang "), QStringLiteral("-hp -en")},
        {"English", KvLang::English, QStringLiteral("-update -EN -lang "), QStringLiteral("-hp -en")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChartManagerCommandLine(QStringLiteral("-update"), c.language),
                  c.chartManager + LanguageToLanguageIDA(c.language));
        EXPECT_EQ(UpdateProgramCommandLine(QStringLiteral("-hp"), c.language), c.update);
    }
    EXPECT_EQ(ChartManagerCommandLine(QStringLiteral("-internet"), KvLang::Italian),
              QStringLiteral("-internet -EN -lang ") + LanguageToLanguageIDA(KvLang::Italian));
    EXPECT_EQ(UpdateProgramArguments(true, true, true, nullptr),
              QStringLiteral("-hp -wwi -ww -wv 1.0.0.0 -p \"Ostrel\""));
    EXPECT_EQ(UpdateProgramArguments(false, true, false, nullptr), QStringLiteral("-wwi -p \"Ostrel\""));
}

TEST(NavEnvCompanions, WebLinks) {
    const int32_t version = MakeVersion(6, 2, 0, 14);
    const QString folder = testsupport::MakeTempDir(QStringLiteral("prog"));
    EXPECT_TRUE(WebLinkAddress(TWebLink::ReleaseHistory, KvLang::Dutch, version, folder).isEmpty())
        << "no page, no link";
    WriteFile(folder + QStringLiteral("/Release History.html"), "<html></html>");
    struct Case {
        TWebLink link;
        int32_t language;
        QString address;
    };
    const QString file =
        QUrl::fromLocalFile(folder + QStringLiteral("/Release History.html")).toString(QUrl::FullyEncoded);
    // The address the desktop opener gets: a strict reader takes it, the blank encoded.
    EXPECT_TRUE(file.endsWith(QStringLiteral("/Release%20History.html")));
    const Case cases[] = {
        {TWebLink::Forum, KvLang::English, QStringLiteral("https://www.korvane.example/forum")},
        {TWebLink::Help, KvLang::English, QStringLiteral("https://help.korvane.example/varnock14/")},
        {TWebLink::Homepage, KvLang::English, QStringLiteral("https://www.korvane.example/")},
        {TWebLink::Shop, KvLang::English, QStringLiteral("https://www.korvane.example/shop")},
        {TWebLink::TeamViewer, KvLang::English, QStringLiteral("https://www.korvane.example/teamviewer")},
        {TWebLink::BuyCharts, KvLang::German,
         QStringLiteral("https://www.korvane.example/applinks/redirect.php?url=marivo5brevobuycharts"
                        "&lang=de&ref=marivo5brevo62014")},
        {TWebLink::ReleaseHistory, KvLang::Dutch, file + QStringLiteral("#NL")},
        {TWebLink::ReleaseHistory, KvLang::English, file},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        EXPECT_EQ(WebLinkAddress(c.link, c.language, version, folder), c.address);
        EXPECT_TRUE(QUrl(c.address, QUrl::StrictMode).isValid());
    }
    EXPECT_TRUE(file.startsWith(QStringLiteral("file:///")));
    EXPECT_FALSE(file.startsWith(QStringLiteral("file:////")));
}

TEST_F(NavEnvCharts, ViewersGetTheirChartsInOneUpdateEachLastFirst) {
    QStringList log;
    TRecordingViewer first(0, log), second(1, log);
    Env->RegisterViewer(&first);
    Env->RegisterViewer(&second);
    log.clear();
    Env->UpdateViewerChartSets();
    // The demo cell and the demo raster chart.
    EXPECT_EQ(log, QStringList({"1 begin", "1 charts 2", "1 end", "0 begin", "0 charts 2", "0 end"}));
    log.clear();
    Env->ReleaseCharts(false);
    EXPECT_EQ(log, QStringList({"1 cancel", "0 cancel", "1 release", "0 release"}));
    EXPECT_EQ(Env->ChartManager, nullptr);
    // Without all: routes, network and visible lists stay.
    EXPECT_TRUE(Env->WaterwayNetwork);
    log.clear();
    Env->ReloadCharts(false);
    ASSERT_TRUE(Env->ChartManager);
    EXPECT_TRUE(log.contains(QStringLiteral("0 cache")));
    EXPECT_TRUE(log.contains(QStringLiteral("1 charts 2")));
    Env->UnregisterViewer(&first);
    Env->UnregisterViewer(&second);
}

TEST_F(NavEnvCharts, AChartManagerUpdateInstallsTheSetAndBringsEverythingBack) {
    StartRun();
    PlaceShip();
    TMachineRegistry registry(BuiltChartManagerFolder());
    Env->FindChartManager();
    ASSERT_FALSE(Env->ChartManagerProgramFolder.isEmpty()) << "the built chart manager";
    EXPECT_EQ(Env->ChartManagerProgramFlags, 3);
    WriteChartSet(FUpdates + QStringLiteral("/Velmer"), FData, QStringLiteral("ABC"),
                  QStringLiteral("VL"), 2, 1);
    IWptRoute *route = NetworkRoute(3);
    const TGUID routeGuid = *route->GetGUID();
    Env->RouteList->Add(route);
    Env->SaveVisibleRoutes();
    Env->SelectRoute(route);
    IChartManager *before = Env->ChartManager;
    ASSERT_FALSE(HasProduct(before, QStringLiteral("ABC")));

    Env->RunChartManager(0, true);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
    ASSERT_TRUE(Env->ChartManager);
    EXPECT_TRUE(HasProduct(Env->ChartManager, QStringLiteral("ABC"))) << "the new set is listed";
    EXPECT_TRUE(QFileInfo::exists(FData + QStringLiteral("/Charts/Velmer/chartset.json")));
    EXPECT_FALSE(QFileInfo::exists(FUpdates + QStringLiteral("/Velmer")));
    ASSERT_TRUE(Env->WaterwayNetwork);
    ASSERT_TRUE(Env->SelectedRoute);
    EXPECT_TRUE(*Env->SelectedRoute->GetGUID() == routeGuid);
    int32_t index = -1;
    EXPECT_TRUE(Env->RouteList->Find(Env->SelectedRoute, index)) << "shown again";
    EXPECT_TRUE(Env->Loop->IsOn()) << "the loop state came back";

    // Nothing waiting: done, nothing changed.
    Env->RunChartManager(0, true);
    EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(NavEnvCharts, ARunningOrMissingCompanionIsToldAndTheChartsComeBack) {
    StartRun();
    TMachineRegistry registry(BuiltChartManagerFolder());
    Env->FindChartManager();
    {
        QLockFile lock(CompanionLockFile(ChartManagerProductGUID));
        ASSERT_TRUE(lock.tryLock(0));
        IChartManager *before = Env->ChartManager;
        Env->RunChartManager(0, true);
        ASSERT_EQ(Messages.size(), 1);
        EXPECT_TRUE(Messages[0].startsWith(QStringLiteral("MRC Manager is already running.")));
        EXPECT_TRUE(Messages[0].endsWith(QStringLiteral("Please close MRC Manager before using this function.")));
        EXPECT_EQ(Env->ChartManager, before) << "nothing released";
    }
    Messages.clear();
    // A damaged update: the companion refuses it, the user reads its reason, and the charts
    // are reloaded all the same.
    WriteFile(FUpdates + QStringLiteral("/Broken/chartset.json"), "{ not json");
    Env->RunChartManager(0, true);
    EXPECT_EQ(Messages, QStringList{QStringLiteral("MRC Manager refused a chart update; the charts it was meant for are "
                                                   "unchanged and stay in use, and the update waits for the next chart "
                                                   "update:\n\n%1/Broken: damaged manifest")
                                        .arg(FUpdates)});
    EXPECT_TRUE(Env->ChartManager);
    EXPECT_TRUE(Env->WaterwayNetwork);
    Messages.clear();
    QDir(FUpdates + QStringLiteral("/Broken")).removeRecursively();

    Env->ChartManagerProgramFolder.clear();
    Env->RunChartManager(0, false);
    EXPECT_EQ(Messages, QStringList{QStringLiteral(
                            "MRC Manager is required for this operation, but it could not be executed.")});
    EXPECT_TRUE(Env->ChartManager);

    // A failure inside the run: the loop's state comes back and the charts are there.
    const TCompanionRunner old = SetCompanionRunner(
        [](const QString &, const QString &, intptr_t, int32_t &, int32_t &) { RaiseIfError(KvErr::Failed); });
    Env->Loop->SetOn(true);
    EXPECT_THROW(Env->RunUpdate(true, false, false), Exception);
    SetCompanionRunner(old);
    EXPECT_TRUE(Env->Loop->IsOn());
    EXPECT_TRUE(Env->ChartManager);
}

// Chart sets waiting for the chart manager with a pipe for their manifest or for a chart, and a
// pipe for the list of installed sets among the charts: read plainly, the companion, and the
// program waiting for it, waited for ever. Each set is refused, stays where it waits, and
// installs nothing; a sound set beside them is installed.
TEST_F(NavEnvCharts, PipesInChartSetsWaitingForTheChartManagerAreRefused) {
    StartRun();
    TMachineRegistry registry(BuiltChartManagerFolder());
    Env->FindChartManager();
    ASSERT_FALSE(Env->ChartManagerProgramFolder.isEmpty()) << "the built chart manager";
    WriteChartSet(FUpdates + QStringLiteral("/PipedChart"), FData, QStringLiteral("PPC"), QStringLiteral("PC"), 1, 1);
    WriteChartSet(FUpdates + QStringLiteral("/PipedList"), FData, QStringLiteral("PPL"), QStringLiteral("PL"), 1, 1);
    WriteChartSet(FUpdates + QStringLiteral("/Sound"), FData, QStringLiteral("SND"), QStringLiteral("SD"), 1, 1);
    for (const QString &pipe : {FUpdates + QStringLiteral("/PipedChart/VELM0001.KAP"),
                                FUpdates + QStringLiteral("/PipedList/chartset.json")}) {
        ASSERT_TRUE(QFile::remove(pipe));
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0) << pipe.toStdString();
    }
    ASSERT_TRUE(QDir().mkpath(FData + QStringLiteral("/Charts")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(FData + QStringLiteral("/Charts/ChartSets.json")).constData(), 0644), 0);
    {
        const testsupport::TWatchdog watchdog("the chart manager on chart sets with pipes", 120);
        Env->RunChartManager(0, true);
    }
    ASSERT_TRUE(Env->ChartManager);
    EXPECT_TRUE(HasProduct(Env->ChartManager, QStringLiteral("SND"))) << "the sound set is installed";
    EXPECT_FALSE(HasProduct(Env->ChartManager, QStringLiteral("PPC")));
    EXPECT_FALSE(HasProduct(Env->ChartManager, QStringLiteral("PPL")));
    EXPECT_FALSE(QFileInfo::exists(FData + QStringLiteral("/Charts/PipedChart")));
    EXPECT_TRUE(QFileInfo::exists(FUpdates + QStringLiteral("/PipedChart/chartset.json"))) << "the refused set stays";
    EXPECT_TRUE(QFileInfo::exists(FUpdates + QStringLiteral("/PipedList")));
}

// A file of chartBytes whose middle is a run of zeros written as a hole: what a compressing
// file system or a sparse copy makes of one. Its content, to compare the copy with.
QByteArray WriteHoledFile(const QString &name, qint64 bytes) {
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
    const QByteArray head(70000, 'h'), tail(5000, 't');
    if (file.write(head) != head.size() || !file.seek(bytes - tail.size()) || file.write(tail) != tail.size())
        return {};
    return head + QByteArray(bytes - head.size() - tail.size(), '\0') + tail;
}

// The chart manager run on the waiting sets as the program runs it, the charts in shared.
struct TChartManagerRun {
    int ExitCode = -1;
    QString Out, Err;
};
TChartManagerRun RunChartManagerUpdate(const QString &shared) {
    QProcess manager;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KORVANE_SHARED_DIR"), shared);
    manager.setProcessEnvironment(env);
    testsupport::EndWithThisProcess(manager);
    manager.start(BuiltChartManagerFolder() + QStringLiteral("/MRCManager"),
                  {QStringLiteral("-update"), QStringLiteral("-EN"), QStringLiteral("-lang"), QStringLiteral("en-GB")});
    TChartManagerRun run;
    if (!manager.waitForFinished(testsupport::PatientWaitMs)) return run;
    run.ExitCode = manager.exitCode();
    run.Out = QString::fromUtf8(manager.readAllStandardOutput()).trimmed();
    run.Err = QString::fromUtf8(manager.readAllStandardError());
    return run;
}

// A waiting set is judged by the lengths of its files: a file with a run of zeros kept as a
// hole is copied whole (holes are no fault of a chart set's file: a compressing file system
// or a sparse copy makes them of any run of zeros), and a file larger than any chart set's
// file is refused before a byte of the set is copied: the chart manager names the file and
// why, the set stays where it waits and installs nothing, and a sound set beside it is
// installed.
TEST_F(NavEnvCharts, AWaitingChartSetIsJudgedByItsFilesLengthsNotByTheirHoles) {
    WriteChartSet(FUpdates + QStringLiteral("/Sound"), FData, QStringLiteral("SND"), QStringLiteral("SD"), 1, 1);
    WriteChartSet(FUpdates + QStringLiteral("/Holed"), FData, QStringLiteral("HOL"), QStringLiteral("HO"), 1, 1);
    const QString holed = FUpdates + QStringLiteral("/Holed/VELM0002.KAP");
    const QByteArray content = WriteHoledFile(holed, qint64(24) << 20);
    ASSERT_FALSE(content.isEmpty());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(holed).constData(), &st), 0);
    if (qint64(st.st_blocks) * 512 >= st.st_size) GTEST_SKIP() << "the temporary folder's file system keeps no holes";
    WriteChartSet(FUpdates + QStringLiteral("/Oversized"), FData, QStringLiteral("OVR"), QStringLiteral("OV"), 1, 1);
    const QString oversized = FUpdates + QStringLiteral("/Oversized/VELM0002.KAP");
    {
        QFile file(oversized);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_TRUE(file.resize((qint64(2) << 30) + 1));
    }

    const TChartManagerRun run = RunChartManagerUpdate(FData);
    EXPECT_EQ(run.ExitCode, 1) << run.Err.toStdString();
    EXPECT_EQ(run.Out.toStdString(), "2 chart set(s) installed");
    EXPECT_EQ(run.Err.trimmed().toStdString(),
              QStringLiteral("cannot copy %1: it is larger than a file of its kind can be.").arg(oversized).toStdString());
    EXPECT_TRUE(QFileInfo::exists(FData + QStringLiteral("/Charts/Sound/chartset.json"))) << "the sound set is installed";
    EXPECT_TRUE(ReadFile(FData + QStringLiteral("/Charts/Holed/VELM0002.KAP")) == content)
        << "the file with a hole is copied, its zeros and all";
    EXPECT_TRUE(ReadFile(FData + QStringLiteral("/Charts/Holed/VELM0001.KAP")) ==
                ReadFile(FData + QStringLiteral("/Charts/BSB/VELM0001.KAP")));
    EXPECT_FALSE(QFileInfo::exists(FData + QStringLiteral("/Charts/Oversized")));
    EXPECT_FALSE(QFileInfo::exists(FData + QStringLiteral("/Charts/.Oversized.partial")));
    EXPECT_TRUE(QFileInfo::exists(FUpdates + QStringLiteral("/Oversized/chartset.json"))) << "the refused set stays";
    EXPECT_FALSE(QFileInfo::exists(FUpdates + QStringLiteral("/Holed"))) << "the installed set waits no more";
}

// The charts on a disk of their own with less room than a waiting set's files take, the
// largest of them mostly a hole where it waits: the set is refused with the room it takes and
// the room there is, before anything of it is copied (not a file of it appears on that disk),
// and stays where it waits; once there is room, the same set is installed.
TEST_F(NavEnvCharts, AWaitingChartSetLongerThanTheFreeSpaceIsRefusedWithNothingCopied) {
    testsupport::TSmallFileSystem disk(testsupport::TSmallFileSystem::TKind::Ext4SmallBlocks, 8192,
                                       QStringLiteral("chartsdisk"));
    if (!disk.Mounted()) GTEST_SKIP() << "no file system of the test's own: " << disk.Reason().toStdString();
    const QString charts = disk.Path() + QStringLiteral("/Charts");
    ASSERT_TRUE(QDir().mkpath(charts));
    WriteChartSet(FUpdates + QStringLiteral("/Large"), FData, QStringLiteral("LRG"), QStringLiteral("LG"), 1, 1);
    const qint64 free = disk.FreeBytes();
    const QString large = FUpdates + QStringLiteral("/Large/VELM0002.KAP");
    ASSERT_FALSE(WriteHoledFile(large, free + (qint64(1) << 20)).isEmpty());

    // Whatever is made on the disk is noted by the kernel, also what is removed again.
    const int watch = ::inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    struct TClose {
        int Fd;
        ~TClose() { ::close(Fd); }
    } closeWatch{watch};
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(charts).constData(), IN_CREATE | IN_MOVED_TO), 0);
    const TChartManagerRun run = RunChartManagerUpdate(disk.Path());
    EXPECT_EQ(run.ExitCode, 1) << run.Err.toStdString();
    EXPECT_EQ(run.Out.toStdString(), "0 chart set(s) installed");
    const QRegularExpression told(
        QStringLiteral("^cannot copy %1: it takes ([0-9,]+) bytes and %2 has ([0-9,]+) bytes free\\.$")
            .arg(QRegularExpression::escape(FUpdates + QStringLiteral("/Large")), QRegularExpression::escape(charts)));
    const QRegularExpressionMatch match = told.match(run.Err.trimmed());
    ASSERT_TRUE(match.hasMatch()) << run.Err.toStdString();
    EXPECT_GT(match.captured(1).remove(u',').toLongLong(), match.captured(2).remove(u',').toLongLong());
    QStringList made;
    alignas(inotify_event) char events[4096];
    for (ssize_t n; (n = ::read(watch, events, sizeof events)) > 0;)
        for (char *at = events; at < events + n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(at);
            made << QString::fromUtf8(event->len ? event->name : "");
            at += sizeof(inotify_event) + event->len;
        }
    EXPECT_TRUE(made.isEmpty()) << "made on the charts' disk: " << made.join(u' ').toStdString();
    EXPECT_TRUE(QFileInfo::exists(FUpdates + QStringLiteral("/Large/chartset.json"))) << "the refused set stays";

    // Room again: the file is written smaller than the disk's free space, and installed.
    const QByteArray content = WriteHoledFile(large, free / 2);
    ASSERT_FALSE(content.isEmpty());
    const TChartManagerRun again = RunChartManagerUpdate(disk.Path());
    EXPECT_EQ(again.ExitCode, 0) << again.Err.toStdString();
    EXPECT_TRUE(ReadFile(charts + QStringLiteral("/Large/VELM0002.KAP")) == content);
}

// A waiting set with a file still being written (a download or a copy from a stick under way)
// while the chart manager installs it: the file is copied to the length judged and no further,
// and since it changed between the judgement and the end of its copy the set is not installed
// at all; the chart manager names the file and why, and the set stays where it waits.
TEST_F(NavEnvCharts, AWaitingChartSetWhoseFileGrowsDuringTheCopyIsNotInstalled) {
    WriteChartSet(FUpdates + QStringLiteral("/Growing"), FData, QStringLiteral("GRW"), QStringLiteral("GR"), 1, 1);
    const QString growing = FUpdates + QStringLiteral("/Growing/VELM0002.KAP");
    ASSERT_FALSE(WriteHoledFile(growing, qint64(64) << 20).isEmpty());
    // The download goes on, a block every millisecond, for as long as the chart manager runs.
    std::atomic<bool> stop{false};
    std::atomic<int> appended{0};
    std::thread download([&] {
        QFile file(growing);
        if (!file.open(QIODevice::Append)) return;
        const QByteArray block(4096, 'd');
        while (!stop) {
            file.write(block);
            file.flush();
            ++appended;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return appended > 0; }, testsupport::PatientWaitMs));
    const TChartManagerRun run = RunChartManagerUpdate(FData);
    stop = true;
    download.join();
    EXPECT_EQ(run.ExitCode, 1) << run.Err.toStdString();
    EXPECT_EQ(run.Out.toStdString(), "0 chart set(s) installed");
    EXPECT_TRUE(run.Err.trimmed().startsWith(QStringLiteral("cannot copy %1: it changed while it was copied").arg(growing)))
        << run.Err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(FData + QStringLiteral("/Charts/Growing"))) << "nothing installed";
    EXPECT_FALSE(QFileInfo::exists(FData + QStringLiteral("/Charts/.Growing.partial")));
    EXPECT_TRUE(QFileInfo::exists(FUpdates + QStringLiteral("/Growing/chartset.json"))) << "the set stays waiting";

    // The download done, the same set is installed whole.
    const QByteArray whole = ReadFile(growing);
    const TChartManagerRun again = RunChartManagerUpdate(FData);
    EXPECT_EQ(again.ExitCode, 0) << again.Err.toStdString();
    EXPECT_TRUE(ReadFile(FData + QStringLiteral("/Charts/Growing/VELM0002.KAP")) == whole);
}

// The state letter of a process ('T' while stopped); 0 when it has gone.
char ProcessState(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return 0;
    const QByteArray line = stat.readAll();
    // After the name in brackets, which may hold anything.
    const qsizetype close = line.lastIndexOf(')');
    return close >= 0 && close + 2 < line.size() ? line.at(close + 2) : 0;
}

// A downloader that writes a chart beside the waiting one and renames it over it, while the
// chart manager copies the set (stopped between the chart and the manifest): the copy took the
// old file from its handle, which did not change. The set is not installed at all; the chart
// manager names the chart and why, and the set stays waiting with the new chart, which the next
// run installs.
TEST_F(NavEnvCharts, AWaitingChartSetWhoseFileIsReplacedByRenameDuringTheCopyIsNotInstalled) {
    WriteChartSet(FUpdates + QStringLiteral("/Renamed"), FData, QStringLiteral("RNM"), QStringLiteral("RN"), 1, 1);
    const QString chart = FUpdates + QStringLiteral("/Renamed/VELM0001.KAP");
    // The same length: only the file's identity tells the change.
    QByteArray fresh = ReadFile(chart);
    ASSERT_FALSE(fresh.isEmpty());
    fresh[fresh.size() - 1] = char(fresh.back() ^ 0x5A);

    QProcess manager;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KORVANE_SHARED_DIR"), FData);
    env.insert(QStringLiteral("MARIVO_CHARTS_STOP_AT"), QStringLiteral("file"));
    manager.setProcessEnvironment(env);
    testsupport::EndWithThisProcess(manager);
    manager.start(BuiltChartManagerFolder() + QStringLiteral("/MRCManager"),
                  {QStringLiteral("-update"), QStringLiteral("-EN"), QStringLiteral("-lang"), QStringLiteral("en-GB")});
    ASSERT_TRUE(manager.waitForStarted(testsupport::PatientWaitMs));
    const qint64 pid = manager.processId();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ProcessState(pid) == 'T'; }, testsupport::PatientWaitMs))
        << "the chart manager stops after copying the chart";
    WriteFile(chart + QStringLiteral(".download"), fresh);
    ASSERT_EQ(::rename(QFile::encodeName(chart + QStringLiteral(".download")).constData(),
                       QFile::encodeName(chart).constData()),
              0);
    ASSERT_EQ(::kill(pid_t(pid), SIGCONT), 0);
    ASSERT_TRUE(manager.waitForFinished(testsupport::PatientWaitMs));
    const QString out = QString::fromUtf8(manager.readAllStandardOutput()).trimmed();
    const QString err = QString::fromUtf8(manager.readAllStandardError()).trimmed();
    EXPECT_EQ(manager.exitCode(), 1) << err.toStdString();
    EXPECT_EQ(out.toStdString(), "0 chart set(s) installed");
    EXPECT_TRUE(err.startsWith(QStringLiteral("cannot copy %1: it changed while it was copied").arg(chart)))
        << err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(FData + QStringLiteral("/Charts/Renamed"))) << "nothing installed";
    EXPECT_FALSE(QFileInfo::exists(FData + QStringLiteral("/Charts/.Renamed.partial")));
    EXPECT_TRUE(QFileInfo::exists(FUpdates + QStringLiteral("/Renamed/chartset.json"))) << "the set stays waiting";
    EXPECT_TRUE(ReadFile(chart) == fresh) << "with the new chart";

    const TChartManagerRun again = RunChartManagerUpdate(FData);
    EXPECT_EQ(again.ExitCode, 0) << again.Err.toStdString();
    EXPECT_TRUE(ReadFile(FData + QStringLiteral("/Charts/Renamed/VELM0001.KAP")) == fresh);
}

TEST_F(NavEnvCharts, TheUpdateProgramAppliesCheckedPackagesOnly) {
    StartRun();
    const QByteArray page = "<html><body>Help</body></html>";
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(page, QCryptographicHash::Sha256).toHex());
    auto writePackage = [&](const QString &name, const QString &sha) {
        const QString folder = FUpdates + QLatin1Char('/') + name;
        WriteFile(folder + QStringLiteral("/index.html"), page);
        const QJsonObject manifest{
            {QStringLiteral("kind"), QStringLiteral("help")},
            {QStringLiteral("version"), QStringLiteral("1.0.0.1")},
            {QStringLiteral("files"),
             QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("index.html")},
                                    {QStringLiteral("sha256"), sha}}}}};
        WriteFile(folder + QStringLiteral("/package.json"), QJsonDocument(manifest).toJson());
    };
    const QString target = FData + QStringLiteral("/Help/index.html");
    WriteFile(target, "old");
    writePackage(QStringLiteral("damaged"), QString(64, QLatin1Char('0')));
    Env->RunUpdate(true, false, false);
    EXPECT_EQ(ReadFile(target), QByteArray("old")) << "a damaged package changes nothing";
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].contains(QStringLiteral("Update package \"damaged\": the file \"index.html\" is damaged")))
        << Messages[0].toStdString();
    Messages.clear();

    QDir(FUpdates + QStringLiteral("/damaged")).removeRecursively();
    writePackage(QStringLiteral("help"), hash);
    Env->RunUpdate(true, false, false);
    EXPECT_EQ(ReadFile(target), page);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
    EXPECT_TRUE(Env->ChartManager);
}

namespace {

struct TGroupMemory {
    QString Name;
    bool Selected = false;
};
// The environment's record of a chart-product database as far as the routines look at it.
struct TDBRecord {
    IWptDatabase *Database = nullptr;
    int32_t ChartSetMask = 0;
    std::vector<TGroupMemory> Groups;
    void AddGroup(const QString &name, bool selected) { Groups.push_back({name, selected}); }
    int32_t GroupCount() const { return int32_t(Groups.size()); }
    const TGroupMemory *GetGroup(int32_t i) const { return &Groups[size_t(i)]; }
    void ClearGroups() { Groups.clear(); }
};

}  // namespace

TEST_F(NavEnvCharts, ChartProductDatabasesFollowTheChartsInView) {
    WriteChartSet(FData + QStringLiteral("/Charts/Abc"), FData, QStringLiteral("ABC"), QStringLiteral("A2"), 1, 4);
    bool failed = true;
    TMarivoNavEnv env(failed, nullptr, FData, FData, 5, {});
    ASSERT_FALSE(failed);
    testsupport::Owned<ISortedGUIDArray> inView(SortedGUIDArrayCreate());
    for (int32_t i = 0; i < env.ChartManager->GetCatalogueCount(); ++i) {
        IRasterChart *chart = env.ChartManager->GetCatalogueEntry(i)->GetCatalogueObject()->GetRasterChart();
        if (RasterChartInfoGetProductCode(chart->GetInfo()) == QStringLiteral("ABC"))
            inView->Add(*chart->GetInfo()->GetGUID());
    }
    ASSERT_EQ(inView->GetCount(), 1) << "the ABC chart of kind 2";
    struct Case {
        const char *name;
        QString database;
        int32_t mask;
        bool on;
    };
    const Case cases[] = {{"same product and kind", QStringLiteral("ABC_Harbours"), 4, true},
                          {"another kind", QStringLiteral("ABC_Harbours"), 8, false},
                          {"the product code in other case", QStringLiteral("abc_Bridges"), 4, true},
                          {"another product", QStringLiteral("XYZ_Harbours"), 4, false}};
    std::vector<std::unique_ptr<TDBRecord>> records;
    for (const Case &c : cases) {
        auto record = std::make_unique<TDBRecord>();
        record->Database = WptManagerNewDatabase(env.WaypointManager, c.database);
        record->ChartSetMask = c.mask;
        records.push_back(std::move(record));
    }
    SwitchChartWptDatabases(records, env.ChartManager, inView.get());
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(IsChartWptDatabaseSelectedIn(records, records[i]->Database), cases[i].on);
    }
    EXPECT_FALSE(IsChartWptDatabaseSelectedIn(records, env.UserDatabase)) << "not a chart-product database";

    // Group selection survives closing and reopening.
    IWptDatabase *db = records[0]->Database;
    IWptWaypointGroup *shown = db->NewWaypointGroup(nullptr);
    IWptWaypointGroup *hidden = db->NewWaypointGroup(nullptr);
    int32_t err = 0;
    WptObjectSetName(shown, QStringLiteral("Marinas"), err);
    WptObjectSetName(hidden, QStringLiteral("Fuel"), err);
    shown->SetVisible(true, 1);
    hidden->SetVisible(false, 1);
    const QString file = FData + QStringLiteral("/ABC_Harbours.db");
    WptDatabaseSaveToFile(db, file, err);
    ASSERT_EQ(err, 0);
    ReleaseChartWptDatabases(records, 1);
    EXPECT_EQ(records[0]->Database, nullptr);
    ASSERT_EQ(records[0]->Groups.size(), 2u);
    records[0]->Database = WptManagerOpenDatabase(env.WaypointManager, file, 0, err);
    ASSERT_EQ(err, 0);
    testsupport::Owned<IWptWaypointGroupList> visible(WptWaypointGroupListCreate(1));
    RestoreChartWptGroups(records, visible.get());
    ASSERT_EQ(visible->GetCount(), 1);
    EXPECT_EQ(WptObjectGetName(dynamic_cast<IWptObject *>(visible->GetItem(0))), QStringLiteral("Marinas"));
    EXPECT_TRUE(records[0]->Groups.empty());
}

TEST_F(NavEnvCharts, ASecondRunWaitsForTheFirstAndTheStartRecalculatesEveryRoute) {
    IWptRoute *a = NetworkRoute(2);
    IWptRoute *b = NetworkRoute(3);
    DeliverPosted();
    Log.Items.clear();
    StartRun();
    DeliverPosted();
    std::vector<intptr_t> calculated;
    for (const auto &n : Log.Items)
        if (n.Code == NavNotify::RouteCalcEnd) calculated.push_back(n.P1);
    EXPECT_EQ(calculated, (std::vector<intptr_t>{intptr_t(b), intptr_t(a)})) << "last first";

    // While the first run waits, the window is responsive: a second run is refused.
    int runs = 0;
    IChartManager *duringRun = nullptr;
    const TCompanionRunner old = SetCompanionRunner(
        [&](const QString &, const QString &, intptr_t, int32_t &exitValue, int32_t &err) {
            ++runs;
            EXPECT_FALSE(Env->Loop->IsOn()) << "the loop is off while a companion runs";
            Env->RunUpdate(true, false, false);
            duringRun = Env->ChartManager;
            exitValue = 0;
            err = 0;
        });
    Env->RunChartManager(0, true);
    SetCompanionRunner(old);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(duringRun, nullptr) << "the nested run neither reloaded nor ran";
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].startsWith(QStringLiteral("Korvane Update Service is already running.")));
    EXPECT_TRUE(Env->ChartManager);
    EXPECT_TRUE(Env->Loop->IsOn());
}

TEST_F(NavEnvCharts, TheUpdateCommandLineNamesTheNetworkVersion) {
    const QString version = VersionToStr(Env->WaterwayNetwork->GetVersion(), 4);
    EXPECT_EQ(version.count(QLatin1Char('.')), 3);
    EXPECT_EQ(UpdateProgramCommandLine(UpdateProgramArguments(true, true, true, Env->WaterwayNetwork),
                                       KvLang::Dutch),
              QStringLiteral("-hp -wwi -ww -wv ") + version + QStringLiteral(" -p \"Ostrel\" -nl"));
}

namespace {

// The shown group of that database, if any.
IWptWaypointGroup *ShownGroup(IWptWaypointGroupList *list, IWptDatabase *db) {
    for (int32_t i = 0; i < list->GetCount(); ++i)
        if (auto *g = dynamic_cast<IWptWaypointGroup *>(list->GetItem(i)); g && g->GetDatabase() == db) return g;
    return nullptr;
}

}  // namespace

TEST_F(NavEnvCharts, TheDemoProductDatabaseIsOnWhileItsChartIsShownAndKeepsItsGroupsOverAReload) {
    // The demo data's product with its marinas' database.
    const bool shownCases[] = {true, false};
    for (bool shown : shownCases) {
        SCOPED_TRACE(shown ? "chart shown" : "chart hidden");
        bool failed = true;
        TMarivoNavEnv env(failed, nullptr, FData, FData, 1, {});
        ASSERT_FALSE(failed);
        QStringList log;
        TRecordingViewer viewer(2, log);
        env.RegisterViewer(&viewer);
        testsupport::Owned<ISortedGUIDArray> charts(SortedGUIDArrayCreate());
        env.ChartManager->GetSelectedCharts(charts.get(), 2);
        ASSERT_GT(charts->GetCount(), 0);
        if (!shown) env.ChartManager->DeselectCharts(charts.get(), 2);
        uint8_t mode = 0;
        env.Start(mode);
        ASSERT_EQ(env.WptDBInfos.size(), 1u);
        TNavChartWptDBInfo &info = *env.WptDBInfos[0];
        ASSERT_NE(info.Database, nullptr);
        EXPECT_EQ(env.IsChartWptDatabaseSelected(info.Database), shown);
        EXPECT_FALSE(env.IsChartWptDatabaseSelected(env.UserDatabase));
        if (!shown) {
            env.UnregisterViewer(&viewer);
            continue;
        }

        // The shown group is shown again in the reopened database.
        env.WaypointGroupList->Add(info.Database->GetWaypointGroup(0));
        env.ApplyWaypointVisibility();
        env.ReleaseCharts(true);
        EXPECT_EQ(info.Database, nullptr) << "the database is closed while the charts are away";
        ASSERT_EQ(info.GroupCount(), 1);
        EXPECT_TRUE(info.GetGroup(0)->Selected);
        env.ReloadCharts(true);
        ASSERT_EQ(env.WptDBInfos.size(), 1u);
        ASSERT_NE(info.Database, nullptr);
        EXPECT_EQ(info.GroupCount(), 0);
        IWptWaypointGroup *group = ShownGroup(env.WaypointGroupList, info.Database);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(WptObjectGetName(group), QString::fromLatin1(demo::DemoMarinasGroup));
        EXPECT_TRUE(group->IsVisibleIn(env.ChartModules));
        EXPECT_TRUE(env.IsChartWptDatabaseSelected(info.Database));
        env.UnregisterViewer(&viewer);
    }
}
