// The companion programs cut (SIGKILL) at each step of their work on the folders they replace
// and remove, then run again: the second run succeeds, and what it leaves is one whole edition
// (every file of it, none of the other) with nothing of the cut beside it. At the cut itself
// the folder in use holds the old edition or the new one whole, never a mix, or nothing where
// the row says so (before a first install, in a removal, and for the moment between two
// renames where the file system cannot swap two folders in one step).
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>

#include <map>

namespace {

// A folder's files by their path inside it, hidden ones too.
using TFiles = std::map<QString, QByteArray>;

bool WriteFiles(const QString &folder, const TFiles &files) {
    for (const auto &[name, bytes] : files) {
        const QString path = QDir(folder).filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) return false;
    }
    return true;
}

TFiles ReadFiles(const QString &folder) {
    TFiles files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        files[QDir(folder).relativeFilePath(path)] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("?");
    }
    return files;
}

// The names in a folder, hidden ones too, one space between two.
std::string Entries(const QString &folder) {
    return QDir(folder)
        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name)
        .join(QLatin1Char(' '))
        .toStdString();
}

// What a folder holds, for a failure's message.
std::string Describe(const TFiles &files) {
    QStringList names;
    for (const auto &[name, bytes] : files) names << name + QLatin1Char('=') + QString::fromUtf8(bytes.left(24));
    return names.join(QStringLiteral(", ")).toStdString();
}

// A run of a companion: killed by its cut, or its exit code and what it said.
struct TRun {
    bool Killed = false;
    int ExitCode = -1;
    QString Err;
};

TRun RunCompanion(const QString &program, const QStringList &args, const QProcessEnvironment &env) {
    QProcess process;
    process.setProcessEnvironment(env);
    testsupport::EndWithThisProcess(process);
    process.start(program, args);
    TRun run;
    if (!process.waitForFinished(testsupport::PatientWaitMs)) {
        run.Err = QStringLiteral("did not end: ") + process.errorString();
        return run;
    }
    run.Killed = process.exitStatus() == QProcess::CrashExit;
    run.ExitCode = process.exitCode();
    run.Err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// A companion's own environment: its lock in the runtime folder of the test's, where the
// killed run left its own, and where no companion another test run starts meanwhile counts
// as this one already running.
QProcessEnvironment CompanionEnvironment(const QString &runtime) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.remove(QStringLiteral("KORVANE_COMPANION_REPORT"));
    return env;
}

// What the folder in use holds at the cut.
enum class THolds { Old, New, Nothing };

// An edition of a chart set: the manifest, a chart whose bytes differ between editions, a
// file only this edition has, and a folder of its own; more than one file, so that a copy
// and a removal each have a between.
TFiles ChartSetEdition(int edition) {
    const QJsonObject manifest{
        {QStringLiteral("format"), 1},
        {QStringLiteral("product"), QJsonObject{{QStringLiteral("number"), 4711},
                                               {QStringLiteral("code"), QStringLiteral("CUT")},
                                               {QStringLiteral("title"), QStringLiteral("Cut")}}},
        {QStringLiteral("set"), QJsonObject{{QStringLiteral("number"), 1},
                                           {QStringLiteral("code"), QStringLiteral("CT")},
                                           {QStringLiteral("title"), QStringLiteral("Cut set")}}},
        {QStringLiteral("edition"), edition}};
    const QByteArray n = QByteArray::number(edition);
    return {{QStringLiteral("chartset.json"), QJsonDocument(manifest).toJson()},
            {QStringLiteral("VELM0001.KAP"), QByteArray(70000, 'k') + "edition " + n},
            {QStringLiteral("notes-") + QString::number(edition) + QStringLiteral(".txt"), "only in edition " + n},
            {QStringLiteral("plans/harbour.txt"), "the harbour of edition " + n}};
}

class CompanionCut : public ::testing::Test {
protected:
    void SetUp() override {
        FShared = testsupport::MakeTempDir(QStringLiteral("cut-shared"));
        FUpdates = testsupport::MakeTempDir(QStringLiteral("cut-updates"));
        FSource = testsupport::MakeTempDir(QStringLiteral("cut-source"));
        FRuntime = testsupport::MakeTempDir(QStringLiteral("cut-runtime"));
        QFile::setPermissions(FRuntime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString Charts() const { return FShared + QStringLiteral("/Charts"); }
    QString SetFolder() const { return Charts() + QStringLiteral("/CutSet"); }

    TRun RunChartManager(const QStringList &args, const char *cutAt, bool exchange) const {
        QProcessEnvironment env = CompanionEnvironment(FRuntime);
        env.insert(QStringLiteral("KORVANE_SHARED_DIR"), FShared);
        env.insert(QStringLiteral("KORVANE_UPDATE_DIR"), FUpdates);
        if (cutAt) env.insert(QStringLiteral("MARIVO_CHARTS_ABORT_AT"), QLatin1String(cutAt));
        if (!exchange) env.insert(QStringLiteral("MARIVO_CHARTS_NO_EXCHANGE"), QStringLiteral("1"));
        return RunCompanion(QStringLiteral(MARIVO_BINARY_DIR "/MRC Manager/MRCManager"), args, env);
    }

    QString FShared, FUpdates, FSource, FRuntime;
};

}  // namespace

// Each row: the chart manager is killed at the step, and the same work is run again. An
// install over edition 1 (from a folder, and as an update waiting), a first install and a
// removal; with the file system's swap of two folders in one step and without it.
TEST_F(CompanionCut, TheChartManagerCutAtAnyStepLeavesAWholeSetAndTheSameWorkAgainSucceeds) {
    enum TWork { Install, Update, FirstInstall, Remove };
    const struct {
        TWork work;
        const char *step;
        bool exchange;
        THolds atCut;
    } cases[] = {
        {Install, "file", true, THolds::Old},
        {Install, "copied", true, THolds::Old},
        {Install, "swapped", true, THolds::New},
        {Install, "old half cleared", true, THolds::New},
        {Install, "file", false, THolds::Old},
        {Install, "copied", false, THolds::Old},
        // Without the swap in one step the set is away for a moment; the next run puts the
        // old edition back before it installs the new one.
        {Install, "aside", false, THolds::Nothing},
        {Install, "swapped", false, THolds::New},
        {Install, "old half cleared", false, THolds::New},
        {Update, "file", true, THolds::Old},
        {Update, "copied", true, THolds::Old},
        {Update, "swapped", true, THolds::New},
        {Update, "old half cleared", true, THolds::New},
        {Update, "installed", true, THolds::New},
        {Update, "update aside", true, THolds::New},
        {Update, "update half cleared", true, THolds::New},
        {Update, "file", false, THolds::Old},
        {Update, "copied", false, THolds::Old},
        {Update, "aside", false, THolds::Nothing},
        {Update, "swapped", false, THolds::New},
        {Update, "old half cleared", false, THolds::New},
        {Update, "installed", false, THolds::New},
        {Update, "update aside", false, THolds::New},
        {Update, "update half cleared", false, THolds::New},
        {FirstInstall, "file", true, THolds::Nothing},
        {FirstInstall, "copied", true, THolds::Nothing},
        {FirstInstall, "swapped", true, THolds::New},
        {FirstInstall, "installed", true, THolds::New},
        {FirstInstall, "update aside", true, THolds::New},
        {FirstInstall, "update half cleared", true, THolds::New},
        {Remove, "removal aside", true, THolds::Nothing},
        {Remove, "removal half cleared", true, THolds::Nothing},
    };
    const char *const workNames[] = {"install", "update", "first install", "remove"};
    const TFiles oldEdition = ChartSetEdition(1), newEdition = ChartSetEdition(2);
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(workNames[c.work]) + " cut at \"" + c.step + "\"" +
                     (c.exchange ? "" : " without the swap in one step"));
        ASSERT_TRUE(QDir(FShared).removeRecursively() && QDir(FUpdates).removeRecursively() &&
                    QDir(FSource).removeRecursively());
        QDir().mkpath(FUpdates);
        if (c.work != FirstInstall) {
            ASSERT_TRUE(WriteFiles(SetFolder(), oldEdition));
        }
        QStringList args;
        TFiles wanted = newEdition;
        switch (c.work) {
        case Install:
            ASSERT_TRUE(WriteFiles(FSource, newEdition));
            args = QStringList{QStringLiteral("-install"), FSource};
            break;
        case Update:
        case FirstInstall:
            ASSERT_TRUE(WriteFiles(FUpdates + QStringLiteral("/CutSet"), newEdition));
            args = QStringList{QStringLiteral("-update"), QStringLiteral("-EN")};
            break;
        case Remove:
            args = QStringList{QStringLiteral("-remove"), QStringLiteral("CUT"), QStringLiteral("CT")};
            wanted.clear();
            break;
        }

        const TRun cut = RunChartManager(args, c.step, c.exchange);
        if (!cut.Killed) {
            ADD_FAILURE() << "not cut at the step; exit code " << cut.ExitCode << ": " << cut.Err.toStdString();
            continue;
        }
        const TFiles atCut = ReadFiles(SetFolder());
        const TFiles expected = c.atCut == THolds::Old ? oldEdition : c.atCut == THolds::New ? newEdition : TFiles();
        EXPECT_TRUE(atCut == expected) << "the set at the cut: " << Describe(atCut);
        if (c.atCut == THolds::Nothing) {
            EXPECT_FALSE(QFileInfo::exists(SetFolder()));
        }

        const TRun again = RunChartManager(args, nullptr, c.exchange);
        EXPECT_FALSE(again.Killed);
        EXPECT_EQ(again.ExitCode, 0) << again.Err.toStdString();
        const TFiles after = ReadFiles(SetFolder());
        EXPECT_TRUE(after == wanted) << "the set after the same work again: " << Describe(after);
        EXPECT_EQ(Entries(Charts()), wanted.empty() ? "" : "CutSet")
            << "nothing of the cut is left among the sets";
        EXPECT_EQ(Entries(FUpdates), "") << "nothing waits";
        if (c.work == Install) {
            EXPECT_TRUE(ReadFiles(FSource) == newEdition) << "the source stays";
        }
    }
}

// The update program killed at each step of applying a network package (the help's swap is
// the same one), then run again: it succeeds, the network folder holds the new files over the
// old ones, and nothing of the package or the swap is left.
TEST_F(CompanionCut, TheUpdateProgramCutAtAnyStepLeavesAWholeFolderAndTheNextRunSucceeds) {
    const struct {
        const char *step;
        THolds atCut;
    } cases[] = {
        {"before", THolds::Old},
        {"file", THolds::Old},
        {"staged", THolds::Old},
        // The swap's journal is whole: the next start completes it.
        {"swapping", THolds::Nothing},
        {"swapped", THolds::New},
        {"package aside", THolds::New},
        {"package half cleared", THolds::New},
    };
    const QString data = FShared + QStringLiteral("/Data");
    const QString network = data + QStringLiteral("/Waterway Network");
    const TFiles oldFiles{{QStringLiteral("WaterwayNetwork.kvwwn"), "old network"},
                          {QStringLiteral("old-only.txt"), "kept from before"}};
    const TFiles packageFiles{{QStringLiteral("WaterwayNetwork.kvwwn"), "new network"},
                              {QStringLiteral("added.txt"), "new beside it"}};
    TFiles newFiles = oldFiles;
    for (const auto &[name, bytes] : packageFiles) newFiles[name] = bytes;
    QJsonArray list;
    for (const auto &[name, bytes] : packageFiles)
        list.append(QJsonObject{{QStringLiteral("name"), name},
                                {QStringLiteral("sha256"), QString::fromLatin1(QCryptographicHash::hash(
                                                               bytes, QCryptographicHash::Sha256).toHex())}});
    TFiles package = packageFiles;
    package[QStringLiteral("package.json")] =
        QJsonDocument(QJsonObject{{QStringLiteral("kind"), QStringLiteral("network")},
                                  {QStringLiteral("version"), QStringLiteral("9.9.9.9")},
                                  {QStringLiteral("files"), list}})
            .toJson();
    const QStringList args{QStringLiteral("-ww"), QStringLiteral("-wv"), QStringLiteral("1.0.0.0"),
                           QStringLiteral("-p"), QStringLiteral("Cut"), QStringLiteral("-en")};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.step);
        ASSERT_TRUE(QDir(FShared).removeRecursively() && QDir(FUpdates).removeRecursively());
        ASSERT_TRUE(WriteFiles(network, oldFiles));
        ASSERT_TRUE(WriteFiles(FUpdates + QStringLiteral("/a-network"), package));
        const auto run = [&](const char *cutAt) {
            QProcessEnvironment env = CompanionEnvironment(FRuntime);
            env.insert(QStringLiteral("KORVANE_DATA_DIR"), data);
            env.insert(QStringLiteral("KORVANE_UPDATE_DIR"), FUpdates);
            env.remove(QStringLiteral("KORVANE_SERVICES_URL"));
            if (cutAt) env.insert(QStringLiteral("MARIVO_UPDATE_ABORT_AT"), QLatin1String(cutAt));
            return RunCompanion(QStringLiteral(MARIVO_BINARY_DIR "/bin/ZEV/Korvane Update Program"), args, env);
        };

        const TRun cut = run(c.step);
        if (!cut.Killed) {
            ADD_FAILURE() << "not cut at the step; exit code " << cut.ExitCode << ": " << cut.Err.toStdString();
            continue;
        }
        const TFiles atCut = ReadFiles(network);
        const TFiles expected = c.atCut == THolds::Old ? oldFiles : c.atCut == THolds::New ? newFiles : TFiles();
        EXPECT_TRUE(atCut == expected) << "the network at the cut: " << Describe(atCut);

        const TRun again = run(nullptr);
        EXPECT_FALSE(again.Killed);
        EXPECT_EQ(again.ExitCode, 0) << again.Err.toStdString();
        const TFiles after = ReadFiles(network);
        EXPECT_TRUE(after == newFiles) << "the network after the next run: " << Describe(after);
        EXPECT_EQ(Entries(data), "Waterway Network") << "nothing of the swap is left";
        EXPECT_EQ(Entries(FUpdates), "") << "nothing of the package is left";
    }
}
