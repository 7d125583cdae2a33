// The program as a process on the demo data: a termination signal ends it in order (also
// while the disclaimer is up, and before the start-up wizard that would follow it); a kill
// leaves "ExecState" at running for the next start, and an abort does so too, with its line in
// the exception log of the data folder. A second start on the data folder of a running program
// ends, saying so, and brings the running one to the front. A recording whose folder is away
// at a termination signal is kept in a rescue copy; one killed while its folder is away keeps
// its points in the rescue copy it has while they wait.
#include "HangingFolder.h"
#include "RecordingTestSupport.h"
#include "ServiceStubProcess.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "base/registry/KvRegistry.h"

#include <KvLibNav6/KvAppReg.h>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <cmath>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>

namespace {

const ValueName ExecStateName = RegName(u"ExecState");

// adjust: what the start's environment differs in (another account's settings, no runtime
// folder).
std::unique_ptr<QProcess> StartProgram(const QString &dataFolder,
                                       const std::function<void(QProcessEnvironment &)> &adjust = {}) {
    auto program = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("marivo.startup.info=true"));
    if (adjust) adjust(env);
    program->setProcessEnvironment(env);
    testsupport::EndWithThisProcess(*program);
    program->start(shelltest::BuiltProgramFolder() + QStringLiteral("marivo"),
                   {QStringLiteral("--data"), dataFolder});
    return program;
}

// Waits (at most 30 s) until the program reports the start-up step on its error output.
bool WaitForStep(QProcess &program, const QByteArray &step, QByteArray &seen) {
    const QByteArray line = "marivo.startup: " + step;
    for (int i = 0; i < 300 && !seen.contains(line); ++i) {
        if (program.state() == QProcess::NotRunning) break;
        program.waitForReadyRead(100);
        seen += program.readAllStandardError();
    }
    return seen.contains(line);
}

}  // namespace

enum class TEnd { ClosedInOrder, EndedBeforeTheWindow, Killed, Crashed };

struct TSignalCase {
    const char *name;
    int execStateBefore;
    QByteArray step;  // signalled once the program reports it
    int signal;
    TEnd end;
    // Services configured and nobody logged in: the start-up wizard follows the disclaimer.
    bool wizardFollows = false;
};

// One process per case, so that the cases (each waits for the disclaimer) run side by side.
class ProgramProcess : public ::testing::TestWithParam<TSignalCase> {};

TEST_P(ProgramProcess, SignalEndsTheProgramInOrderOrAKillIsNoticedNextTime) {
    const TSignalCase &c = GetParam();
    testsupport::TPrivateSettingsStore store;
    shelltest::TShellScope shell;
    IAppReg *reg = GetAppReg();
    int32_t err = 0;
    RegWriteInteger(reg, AppRegRoot::Product, QString(), ExecStateName, c.execStateBefore, err);
    // The services answer, as beside the run script: the wizard stays up, waiting for the user.
    testsupport::TServiceStubProcess stub;
    if (c.wizardFollows) {
        ASSERT_TRUE(stub.Start());
        RegWriteString(reg, AppRegRoot::Product, QStringLiteral("Services"), RegName(u"BaseURL"), stub.BaseUrl(), err);
    }
    const QString data = shelltest::FreshDemoData(QStringLiteral("process"));
    ASSERT_FALSE(data.isEmpty());
    const QString ini = data + QStringLiteral("/Cache/S57ChartBaseData.ini");
    const QDateTime old = QDateTime::currentDateTime().addDays(-3);
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    }

    auto program = StartProgram(data);
    ASSERT_TRUE(program->waitForStarted(testsupport::PatientWaitMs));
    QByteArray seen;
    ASSERT_TRUE(WaitForStep(*program, c.step, seen)) << seen.toStdString();
    ASSERT_EQ(::kill(pid_t(program->processId()), c.signal), 0);
    ASSERT_TRUE(program->waitForFinished(testsupport::PatientWaitMs)) << "still running long after the signal";
    seen += program->readAllStandardError();

    const int stored = RegReadIntegerDef(reg, AppRegRoot::Product, QString(), ExecStateName, -1);
    // A value of the route defaults the end of the run stores (other "Routes" values, such as
    // the temporary-route switch, are written while the program runs).
    int32_t defaultsErr = 0;
    RegReadBool(reg, AppRegRoot::Product, QStringLiteral("Routes"), RegName(u"DefaultCalcDryingOut"), defaultsErr);
    const bool routeDefaults = defaultsErr == 0;
    switch (c.end) {
    case TEnd::ClosedInOrder:
        EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program->exitCode(), 0) << seen.toStdString();
        EXPECT_TRUE(seen.contains("marivo.startup: closed")) << seen.toStdString();
        EXPECT_EQ(stored, 0);
        EXPECT_TRUE(routeDefaults) << "route defaults stored at the end of the run";
        EXPECT_GT(QFileInfo(ini).lastModified(), old) << "S-57 base data stored";
        break;
    case TEnd::EndedBeforeTheWindow:
        EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program->exitCode(), 0) << seen.toStdString();
        EXPECT_FALSE(seen.contains("marivo.startup: main window created"));
        EXPECT_EQ(stored, c.execStateBefore) << "nothing written";
        EXPECT_FALSE(routeDefaults);
        break;
    case TEnd::Killed:
    case TEnd::Crashed:
        EXPECT_EQ(program->exitStatus(), QProcess::CrashExit);
        EXPECT_EQ(program->exitCode(), c.signal) << "ended by the signal itself";
        EXPECT_EQ(stored, 1) << "the next start asks what to do";
        EXPECT_FALSE(routeDefaults);
        break;
    }
    // A crash the program sees (unlike a kill) leaves its line in the exception log.
    QFile log(data + QStringLiteral("/KvLibNav6.exceptions.log"));
    const QByteArray lines = log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    EXPECT_EQ(lines.contains(QStringLiteral("\tFatal signal %1\n").arg(c.signal).toLatin1()), c.end == TEnd::Crashed)
        << lines.constData();
}

INSTANTIATE_TEST_SUITE_P(
    Signals, ProgramProcess,
    ::testing::Values(
        TSignalCase{"SigtermWhenReady", 0, "ready", SIGTERM, TEnd::ClosedInOrder},
        TSignalCase{"SigintWhenReady", 0, "ready", SIGINT, TEnd::ClosedInOrder},
        TSignalCase{"SigtermWhileTheDisclaimerIsOpen", 0, "disclaimer shown", SIGTERM,
                    TEnd::ClosedInOrder},
        // The signal must also keep the dialogs the start would open next from holding the close.
        TSignalCase{"SigtermBeforeTheStartUpWizard", 0, "main window created", SIGTERM,
                    TEnd::ClosedInOrder, true},
        TSignalCase{"SigtermAtTheCloseErrorDialog", 2, "asking about the previous run", SIGTERM,
                    TEnd::EndedBeforeTheWindow},
        TSignalCase{"SigkillWhenReady", 0, "ready", SIGKILL, TEnd::Killed},
        TSignalCase{"SigabrtWhenReady", 0, "ready", SIGABRT, TEnd::Crashed}),
    [](const ::testing::TestParamInfo<TSignalCase> &info) { return std::string(info.param.name); });

namespace {

QByteArray TextOf(const QByteArray &log, const QByteArray &step) {
    const qsizetype at = log.indexOf("marivo.startup: " + step);
    return at < 0 ? QByteArray() : log.mid(at).split('\n').front();
}

}  // namespace

// Two programs on one data folder would both write the user's database, routes and tracks. A
// second start on the folder of a running program says so, brings the running window to the
// front and ends, without asking about the previous run (whose "running" is the first
// program's own) and without a window of its own. A first program that was killed holds the
// folder no longer: the next start asks about the unclean end as after any crash.
TEST(ProgramProcessSecondStart, SaysTheProgramRunsAndBringsItForwardOrAsksAfterAKill) {
    struct Case {
        const char *name;
        bool killFirst;
    };
    for (const Case c : {Case{"the first runs", false}, Case{"the first was killed", true}}) {
        SCOPED_TRACE(c.name);
        testsupport::TPrivateSettingsStore store;
        shelltest::TShellScope shell;
        int32_t err = 0;
        RegWriteInteger(GetAppReg(), AppRegRoot::Product, QString(), ExecStateName, 0, err);
        const QString data = shelltest::FreshDemoData(QStringLiteral("second-start"));
        ASSERT_FALSE(data.isEmpty());

        auto first = StartProgram(data);
        ASSERT_TRUE(first->waitForStarted(testsupport::PatientWaitMs));
        QByteArray firstSeen;
        ASSERT_TRUE(WaitForStep(*first, "ready", firstSeen)) << firstSeen.toStdString();
        if (c.killFirst) {
            ASSERT_EQ(::kill(pid_t(first->processId()), SIGKILL), 0);
            ASSERT_TRUE(first->waitForFinished(testsupport::PatientWaitMs));
        }

        // The second start, on the same folder written another way.
        auto second = StartProgram(data + QStringLiteral("/./"));
        ASSERT_TRUE(second->waitForStarted(testsupport::PatientWaitMs));
        QByteArray secondSeen;
        if (c.killFirst) {
            ASSERT_TRUE(WaitForStep(*second, "asking about the previous run", secondSeen))
                << secondSeen.toStdString();
            EXPECT_FALSE(secondSeen.contains("already running")) << secondSeen.toStdString();
        } else {
            ASSERT_TRUE(WaitForStep(*second, "already running", secondSeen)) << secondSeen.toStdString();
            EXPECT_EQ(TextOf(secondSeen, "already running"),
                      "marivo.startup: already running: Marivo Ostrel is already running on this data folder. "
                      "Its window has been brought to the front.");
            EXPECT_TRUE(WaitForStep(*first, "brought to the front for a second start", firstSeen))
                << firstSeen.toStdString();
        }
        // The second ends once its message is answered (here by the signal, as a box
        // nobody answers is ended at a termination).
        ASSERT_EQ(::kill(pid_t(second->processId()), SIGTERM), 0);
        ASSERT_TRUE(second->waitForFinished(testsupport::PatientWaitMs)) << "still running long after the signal";
        secondSeen += second->readAllStandardError();
        EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second->exitCode(), 0) << secondSeen.toStdString();
        EXPECT_FALSE(secondSeen.contains("main window created")) << secondSeen.toStdString();
        EXPECT_EQ(secondSeen.contains("asking about the previous run"), c.killFirst) << secondSeen.toStdString();

        if (!c.killFirst) {
            // The first goes on undisturbed and ends as always.
            EXPECT_EQ(first->state(), QProcess::Running);
            ASSERT_EQ(::kill(pid_t(first->processId()), SIGTERM), 0);
            ASSERT_TRUE(first->waitForFinished(testsupport::PatientWaitMs));
            firstSeen += first->readAllStandardError();
            EXPECT_EQ(first->exitCode(), 0) << firstSeen.toStdString();
            EXPECT_TRUE(firstSeen.contains("marivo.startup: closed")) << firstSeen.toStdString();
        }
        // Killed, the first left "running"; the second's start was called off at the
        // question, which therefore comes again.
        EXPECT_EQ(RegReadIntegerDef(GetAppReg(), AppRegRoot::Product, QString(), ExecStateName, -1),
                  c.killFirst ? 1 : 0);
    }
}

// The settings, with the state of the last run, are the user's; the data folder's files are the
// folder's. So one program runs per user and per data folder, and a start is refused wherever it
// comes from: the same user on another data folder, or the running program's data folder from
// a start without the runtime folder in its environment (a service, cron) or from another
// account (settings and runtime folder of its own). Neither program asks about an unclean end
// that did not happen; another account on another folder starts as usual; and the first, ended
// in order, leaves no unclean end behind.
TEST(ProgramProcessSecondStart, IsRefusedForTheSameUserOrDataFolderWhateverItsEnvironment) {
    // Another account's settings, made (the language chosen) before the first program's.
    QString otherSettings;
    {
        testsupport::TPrivateSettingsStore other(QStringLiteral("other-account"));
        otherSettings = testsupport::TPrivateSettingsStore::ConfigFolder();
        int32_t err = 0;
        RegWriteInteger(GetAppReg(), AppRegRoot::Product, QString(), ExecStateName, 0, err);
    }
    testsupport::TPrivateSettingsStore store;
    shelltest::TShellScope shell;
    int32_t err = 0;
    RegWriteInteger(GetAppReg(), AppRegRoot::Product, QString(), ExecStateName, 0, err);
    const QString data = shelltest::FreshDemoData(QStringLiteral("one-reach"));
    ASSERT_FALSE(data.isEmpty());
    auto first = StartProgram(data);
    ASSERT_TRUE(first->waitForStarted(testsupport::PatientWaitMs));
    QByteArray firstSeen;
    ASSERT_TRUE(WaitForStep(*first, "ready", firstSeen)) << firstSeen.toStdString();

    const auto otherAccount = [&](QProcessEnvironment &env) {
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), otherSettings);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), testsupport::MakeTempDir(QStringLiteral("other-runtime")));
    };
    struct Case {
        const char *name;
        bool ownFolder;  // on a data folder of its own
        std::function<void(QProcessEnvironment &)> adjust;
        QByteArray refused;  // the start of its message; empty: it starts
    };
    const Case cases[] = {
        {"the same user on another data folder", true, {},
         "Marivo Ostrel is already running for this user, on another data folder. Its window has been brought "
         "to the front."},
        {"the same folder, without the runtime folder", false,
         [](QProcessEnvironment &env) { env.remove(QStringLiteral("XDG_RUNTIME_DIR")); },
         "Marivo Ostrel is already running on this data folder."},
        {"another account on the same folder", false, otherAccount,
         "Marivo Ostrel is already running on this data folder."},
        {"another account on another folder", true, otherAccount, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = c.ownFolder ? shelltest::FreshDemoData(QStringLiteral("one-reach-other")) : data;
        ASSERT_FALSE(folder.isEmpty());
        auto second = StartProgram(folder, c.adjust);
        ASSERT_TRUE(second->waitForStarted(testsupport::PatientWaitMs));
        QByteArray secondSeen;
        // Each case ends its second program, whatever it did, before the next.
        if (c.refused.isEmpty()) {
            EXPECT_TRUE(WaitForStep(*second, "ready", secondSeen)) << secondSeen.toStdString();
        } else {
            EXPECT_TRUE(WaitForStep(*second, "already running", secondSeen)) << secondSeen.toStdString();
            EXPECT_TRUE(TextOf(secondSeen, "already running").startsWith("marivo.startup: already running: " + c.refused))
                << TextOf(secondSeen, "already running").toStdString();
        }
        ASSERT_EQ(::kill(pid_t(second->processId()), SIGTERM), 0);
        ASSERT_TRUE(second->waitForFinished(testsupport::PatientWaitMs)) << "still running long after the signal";
        secondSeen += second->readAllStandardError();
        EXPECT_EQ(second->exitCode(), 0) << secondSeen.toStdString();
        EXPECT_FALSE(secondSeen.contains("asking about the previous run")) << secondSeen.toStdString();
        EXPECT_EQ(secondSeen.contains("main window created"), c.refused.isEmpty()) << secondSeen.toStdString();
        EXPECT_EQ(first->state(), QProcess::Running) << "the first goes on undisturbed";
    }

    ASSERT_EQ(::kill(pid_t(first->processId()), SIGTERM), 0);
    ASSERT_TRUE(first->waitForFinished(testsupport::PatientWaitMs));
    firstSeen += first->readAllStandardError();
    EXPECT_EQ(first->exitCode(), 0) << firstSeen.toStdString();
    EXPECT_FALSE(firstSeen.contains("asking about the previous run")) << firstSeen.toStdString();
    EXPECT_EQ(RegReadIntegerDef(GetAppReg(), AppRegRoot::Product, QString(), ExecStateName, -1), 0)
        << "ended in order: the next start asks nothing";
}

namespace {

class ProgramProcessRecording : public shelltest::TRecordingTest {
protected:
    ProgramProcessRecording() : TRecordingTest(QStringLiteral("processrecording")) {}

    // A tracks folder that stops answering; outlives the window a test starts last.
    std::unique_ptr<testsupport::THangingFolder> Folder;

    // The program as the run script starts it, on the line the receiver sails on, and what it
    // said so far; Own is the file it records into once its journal holds a point (empty when
    // it never did).
    struct TRecordingProgram {
        std::unique_ptr<QProcess> Program;
        QString Tracks, Away, Own;
        QByteArray Said;
        // The receiver's time of its first fix, within a few milliseconds.
        QDateTime ReceiverStart;
        // Whether done came true before the program ended, or the patient wait ran out.
        bool WaitFor(const std::function<bool()> &done) {
            return QTest::qWaitFor(
                       [&] {
                           Said += Program->readAllStandardError();
                           return done() || Program->state() == QProcess::NotRunning;
                       },
                       testsupport::PatientWaitMs) &&
                   done();
        }
    };
    // A first run in this process chooses the receiver's line (a line of the test's own named
    // name), the one port it lists, and is left while sailing: the program started next opens
    // the communication again and records, the receiver sailing.
    TRecordingProgram StartRecording(const QString &name) {
        TRecordingProgram run;
        OpenLine(name);
        shelltest::UserAction(MakeRunning(), "ActionInstrumentsCommunication")->trigger();
        EXPECT_NE(Env().Boat->GetNavigationState(), 0);
        Main.reset();
        run.ReceiverStart = QDateTime::currentDateTimeUtc();
        Receiver = std::make_unique<shelltest::TSailingReceiver>(Line->Line);
        run.Program = StartProgram(Options.DataFolder, [this](QProcessEnvironment &env) {
            env.insert(QStringLiteral("MARIVO_SERIAL_LINES"), Line->Line.Link());
        });
        run.Tracks = DataFile(QStringLiteral("Tracks"));
        run.Away = run.Tracks + QStringLiteral(" away");
        if (!run.Program->waitForStarted(testsupport::PatientWaitMs)) return run;
        QString own;
        if (run.WaitFor([&] {
                for (const QFileInfo &journal :
                     QDir(run.Tracks).entryInfoList({QStringLiteral("*.trk.journal")}, QDir::Files))
                    if (journal.size() > 0) own = journal.filePath().chopped(int(qstrlen(".journal")));
                return !own.isEmpty();
            }))
            run.Own = own;
        return run;
    }
};

}  // namespace

// The program as the run script starts it, recording from a receiver on a serial line it is
// named, when its tracks folder goes away (a disk pulled), and then ended by SIGTERM: it closes
// in order, and every point it held is in a rescue copy beside the data, those the folder
// took with it first. The next start, the folder back, writes the copy into the track's own
// file and says so.
TEST_F(ProgramProcessRecording, ARecordingWhoseFolderIsAwayIsKeptAtSigtermAndWrittenAtTheNextStart) {
    TRecordingProgram run = StartRecording(QStringLiteral("process"));
    ASSERT_FALSE(run.Own.isEmpty()) << "recording: " << run.Said.toStdString();
    auto &program = run.Program;
    const QString &tracks = run.Tracks, &away = run.Away, &own = run.Own;
    QByteArray &said = run.Said;
    const auto waitFor = [&run](const std::function<bool()> &done) { return run.WaitFor(done); };
    ASSERT_TRUE(QDir().rename(tracks, away));
    ASSERT_TRUE(waitFor([&] { return said.contains(": points kept in memory only"); })) << said.toStdString();
    const int sent = Receiver->Sent();
    // Sixteen seconds of the receiver's sailing: points recorded into memory at one in five.
    ASSERT_TRUE(waitFor([&] { return Receiver->Sent() >= sent + 16; }));
    ASSERT_EQ(::kill(pid_t(program->processId()), SIGTERM), 0);
    ASSERT_TRUE(program->waitForFinished(testsupport::PatientWaitMs)) << "still running long after the signal";
    said += program->readAllStandardError();
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program->exitCode(), 0) << said.toStdString();
    EXPECT_TRUE(said.contains("marivo.startup: closed")) << said.toStdString();
    EXPECT_FALSE(said.contains("released with points never written")) << said.toStdString();

    const QString copy = DataFile(QStringLiteral("Rescued tracks/") + QFileInfo(own).fileName());
    const QByteArray kept = QStringLiteral("%1: kept in the rescue copy %2 with ").arg(own, copy).toUtf8();
    const qsizetype at = said.indexOf(kept);
    ASSERT_GE(at, 0) << said.toStdString();
    const int held = said.mid(at + kept.size()).split(' ').front().toInt();
    const std::vector<TTrackPoint> before = PointsReadFrom(away + u'/' + QFileInfo(own).fileName());
    const std::vector<TTrackPoint> rescued = PointsReadFrom(copy);
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(int(rescued.size()), held) << "every point the program held";
    ASSERT_GT(rescued.size(), before.size() + 1) << "those recorded since the folder went among them";
    EXPECT_EQ(std::memcmp(rescued.data(), before.data(), before.size() * sizeof(TTrackPoint)), 0)
        << "and those it took with it";

    Receiver.reset();
    ASSERT_TRUE(QDir().rename(away, tracks));
    Messages.clear();
    MakeRunning();
    EXPECT_EQ(Messages, QStringList{QStringLiteral("When the program last ended, a recorded track that could not be "
                                                   "saved in its folder was kept in a rescue copy:\n\nThe track "
                                                   "\"%1\" is saved in its folder again, with every point of its "
                                                   "rescue copy.")
                                        .arg(own)});
    EXPECT_TRUE(FileHolds(own, rescued));
    EXPECT_FALSE(QFileInfo::exists(copy));
}

// The program as the run script starts it, recording, its tracks folder gone (a disk pulled),
// and then killed (or the power cut) while the folder is away: the points since the folder went
// are in the rescue copy the recording has while they wait, written as they come. The next
// start, the folder back, writes the copy with every point into the track's own file and says
// so; only the last seconds before the kill may be missing.
TEST_F(ProgramProcessRecording, ARecordingKilledWhileItsFolderIsAwayIsBackWholeButTheLastSecondsAtTheNextStart) {
    TRecordingProgram run = StartRecording(QStringLiteral("killed"));
    ASSERT_FALSE(run.Own.isEmpty()) << "recording: " << run.Said.toStdString();
    auto &program = run.Program;
    const QString &tracks = run.Tracks, &away = run.Away, &own = run.Own;
    QByteArray &said = run.Said;
    const auto waitFor = [&run](const std::function<bool()> &done) { return run.WaitFor(done); };
    ASSERT_TRUE(QDir().rename(tracks, away));
    const QString copy = DataFile(QStringLiteral("Rescued tracks/") + QFileInfo(own).fileName());
    ASSERT_TRUE(waitFor([&] { return said.contains("its points kept in the rescue copy"); })) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("%1: its points kept in the rescue copy %2").arg(own, copy).toUtf8()))
        << said.toStdString();
    // Points recorded since, each a line beside the copy.
    const QString journal = copy + QStringLiteral(".journal");
    const auto lines = [&] {
        QFile f(journal);
        return f.open(QIODevice::ReadOnly) ? f.readAll().count('\n') : 0;
    };
    ASSERT_TRUE(waitFor([&] { return lines() >= 4; })) << said.toStdString();
    const int sent = Receiver->Sent();
    ASSERT_EQ(::kill(pid_t(program->processId()), SIGKILL), 0);
    ASSERT_TRUE(program->waitForFinished(testsupport::PatientWaitMs));
    EXPECT_EQ(program->exitStatus(), QProcess::CrashExit);
    Receiver.reset();

    const std::vector<TTrackPoint> before = PointsReadFrom(away + u'/' + QFileInfo(own).fileName());
    const std::vector<TTrackPoint> rescued = PointsReadFrom(copy);
    ASSERT_FALSE(before.empty());
    ASSERT_GE(rescued.size(), before.size() + 4) << "those recorded since the folder went among them";
    EXPECT_EQ(std::memcmp(rescued.data(), before.data(), before.size() * sizeof(TTrackPoint)), 0)
        << "and those it took with it";
    // The receiver's fixes are a second apart in their time, four a second in ours, and a point
    // is recorded every few of them: the last point kept is of the last seconds before the kill
    // (ten of ours at most).
    const QDateTime lastFix = run.ReceiverStart.addSecs(sent - 1);
    const QDateTime lastKept =
        QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC).addMSecs(qint64(std::llround(rescued.back().Time * 86400000.0)));
    EXPECT_LE(lastKept.secsTo(lastFix), 40) << lastKept.toString(Qt::ISODate).toStdString() << " kept, "
                                            << lastFix.toString(Qt::ISODate).toStdString() << " sent last";

    ASSERT_TRUE(QDir().rename(away, tracks));
    Messages.clear();
    MakeRunning();
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages.front().contains(QStringLiteral("The track \"%1\" is saved in its folder again").arg(own)))
        << Messages.front().toStdString();
    EXPECT_TRUE(FileHolds(own, rescued)) << "every point of the copy and its journal in the own file";
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_FALSE(QFileInfo::exists(journal));
}

// The program as the run script starts it, recording into a tracks folder that is a share,
// which then stops answering (its server gone quiet); SIGTERM while it hangs: the program ends
// in order within seconds, not when the share answers, its window's thread never waiting on
// the share, and every position it received until the signal is a point of the rescue copy
// beside the data. The next start, the folder answering again, writes the copy into the
// track's own file and says so.
// The program's end is timed to its last word ("closed"): a thread of it that had an operation
// under way at the share when the process ends is held by the kernel until the share answers
// that one request (as with any process on a share that hangs), so the process is reaped only
// then. Nothing of the program runs meanwhile, and the points are on disk before.
TEST_F(ProgramProcessRecording, ARecordingWhoseFolderHangsEndsWithinSecondsAtSigtermWithEveryPointKept) {
    Folder = std::make_unique<testsupport::THangingFolder>(QStringLiteral("process-hung"));
    if (!Folder->Mounted()) GTEST_SKIP() << "no folder that stops answering: " << Folder->Reason().toStdString();
    ASSERT_TRUE(QFile::link(Folder->Path(), DataFile(QStringLiteral("Tracks"))));
    TRecordingProgram run = StartRecording(QStringLiteral("hung"));
    ASSERT_FALSE(run.Own.isEmpty()) << "recording: " << run.Said.toStdString();
    const QString &own = run.Own;
    // Some points written, for the rhythm of the recording (read behind the folder's back).
    const QString behind = Folder->Backing() + u'/' + QFileInfo(own).fileName();
    ASSERT_TRUE(run.WaitFor([&] { return PointsReadFrom(behind).size() >= 3; })) << run.Said.toStdString();

    // Longer than any bound below: the share answers only long after the program should be gone.
    ASSERT_TRUE(Folder->Stop(30000));
    const int fixAtStop = Receiver->Sent();
    // The program meets the folder that does not answer, and the receiver sails on (six
    // seconds of ours).
    ASSERT_TRUE(run.WaitFor([&] { return !Folder->Held().isEmpty() && Receiver->Sent() >= fixAtStop + 24; }))
        << run.Said.toStdString();
    const int fixAtSignal = Receiver->Sent();
    // The program's window thread is its main thread, whose id is the process's.
    const qint64 windowThread = run.Program->processId();
    QElapsedTimer ending;
    ending.start();
    ASSERT_EQ(::kill(pid_t(run.Program->processId()), SIGTERM), 0);
    ASSERT_TRUE(run.WaitFor([&] { return run.Said.contains("marivo.startup: closed"); }))
        << "not closed long after the signal: " << run.Said.toStdString();
    const qint64 endedMs = ending.elapsed();
    const bool stillHung = !Folder->Answering();
    RecordProperty("EndedAfterSignalMs", int(endedMs));
    EXPECT_LE(endedMs, 5000) << "ended " << endedMs << " ms after the signal";
    EXPECT_TRUE(stillHung) << "ended only once the folder answered again";
    // The process is gone too, not only its window: a file left open on the share would hold it
    // in the kernel's close until the share answers, and the single-start lock with it.
    const bool gone = run.Program->waitForFinished(testsupport::PatientWaitMs);
    const qint64 goneMs = ending.elapsed();
    // Of all the program met at the folder while it did not answer, to its end, nothing was
    // the window's.
    EXPECT_TRUE(Folder->HeldFrom(windowThread).isEmpty())
        << "the window's thread waited on the folder: " << Folder->HeldFrom(windowThread).join(u", ").toStdString()
        << "; held: " << Folder->Held().join(u", ").toStdString();
    run.Said += run.Program->readAllStandardError();
    RecordProperty("ProcessGoneAfterSignalMs", int(goneMs));
    EXPECT_TRUE(gone && !Folder->Answering()) << "the process ended " << goneMs << " ms after the signal, "
                                              << (Folder->Answering() ? "once the folder answered" : "not yet");
    EXPECT_LE(goneMs, 5000) << "the process ended " << goneMs << " ms after the signal";
    ASSERT_TRUE(Folder->Answer());
    ASSERT_TRUE(gone || run.Program->waitForFinished(testsupport::PatientWaitMs)) << "still running long after the signal";
    EXPECT_EQ(run.Program->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.Program->exitCode(), 0) << run.Said.toStdString();

    // Every position until the signal (but those of its last second, maybe still on the line)
    // is a point of the rescue copy, at the rhythm of the recording before the hang: a fix
    // or two later where the program was busy.
    const QString copy = DataFile(QStringLiteral("Rescued tracks/") + QFileInfo(own).fileName());
    const std::vector<TTrackPoint> rescued = PointsReadFrom(copy);
    ASSERT_FALSE(rescued.empty()) << "no rescue copy " << copy.toStdString() << ": " << run.Said.toStdString();
    const int firstFix = shelltest::TSailingReceiver::FixAt(rescued.front().Lat / TrackPointUnitsPerRadian);
    const int rhythm = MostFixesMissed(rescued, firstFix, fixAtStop - 1);
    EXPECT_LE(MostFixesMissed(rescued, fixAtStop, fixAtSignal - 4), rhythm + 2)
        << "fixes " << fixAtStop << " to " << fixAtSignal - 4 << " sent while the folder hung, " << rhythm
        << " in a row without a point before; the last point made of " << LastFixMade(rescued);

    // The write that was under way at the share when it stopped answering may land once it
    // answers, before the process is gone: the own file then holds every point already, and the
    // start clears the copy without a word.
    const bool alreadyIn = FileHolds(own, rescued);
    Receiver.reset();
    Messages.clear();
    MakeRunning();
    if (!alreadyIn) {
        EXPECT_TRUE(Messages.join(u'\n').contains(QStringLiteral("The track \"%1\" is saved in its folder again").arg(own)))
            << Messages.join(u'\n').toStdString();
    }
    EXPECT_TRUE(FileHolds(own, rescued)) << "every point of the copy in the track's own file";
    EXPECT_FALSE(QFileInfo::exists(copy));
}
