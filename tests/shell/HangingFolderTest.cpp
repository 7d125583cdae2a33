// The folder that stops answering, which the tests of a hung tracks folder record on: it
// mirrors its folder, holds whatever looks at it while stopped and lets it go once it answers
// again (by itself after a stop for a time), tells the thread of each operation it holds,
// lets a caller that ends go, and leaves no mount behind when it ends while stopped.
#include "HangingFolder.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>

#include <atomic>
#include <csignal>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

bool MountedAt(const QString &path) {
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    return table.open(QIODevice::ReadOnly) && table.readAll().contains(' ' + QFile::encodeName(path) + ' ');
}

bool Write(const QString &file, const QByteArray &bytes) {
    QFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

std::unique_ptr<QProcess> Started(const QString &program, const QStringList &arguments) {
    auto process = std::make_unique<QProcess>();
    testsupport::EndWithThisProcess(*process);
    process->start(program, arguments);
    EXPECT_TRUE(process->waitForStarted(testsupport::PatientWaitMs));
    return process;
}

}  // namespace

TEST(HangingFolder, MirrorsItsFolderAndHoldsWhatLooksAtItUntilItAnswers) {
    testsupport::THangingFolder folder(QStringLiteral("hangfs-rig"));
    if (!folder.Mounted()) GTEST_SKIP() << "no folder that stops answering: " << folder.Reason().toStdString();
    ASSERT_TRUE(Write(folder.Backing() + QStringLiteral("/behind"), "written behind"));
    ASSERT_TRUE(Write(folder.Path() + QStringLiteral("/through"), "written through"));
    EXPECT_EQ(testsupport::FileBytes(folder.Path() + QStringLiteral("/behind")), "written behind");
    EXPECT_EQ(testsupport::FileBytes(folder.Backing() + QStringLiteral("/through")), "written through");

    ASSERT_TRUE(folder.Stop());
    auto ls = Started(QStringLiteral("ls"), {folder.Path()});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !folder.Held().isEmpty(); }, testsupport::PatientWaitMs));
    EXPECT_EQ(ls->state(), QProcess::Running) << "held while the folder does not answer";
    ASSERT_TRUE(folder.Answer());
    ASSERT_TRUE(ls->waitForFinished(testsupport::PatientWaitMs));
    EXPECT_EQ(ls->exitCode(), 0);
    EXPECT_EQ(ls->readAllStandardOutput(), "behind\nthrough\n");

    // Stopped for a time: it answers again by itself, with no word from this thread.
    ASSERT_TRUE(folder.Stop(1500));
    auto cat = Started(QStringLiteral("cat"), {folder.Path() + QStringLiteral("/behind")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !folder.Held().isEmpty(); }, testsupport::PatientWaitMs));
    ASSERT_TRUE(cat->waitForFinished(testsupport::PatientWaitMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return folder.Answering(); }, testsupport::PatientWaitMs));
    EXPECT_EQ(cat->readAllStandardOutput(), "written behind");
}

// A caller that ends while held (its process killed) goes without the folder answering, as
// on a share mounted interruptible; and the folder ended while stopped lets what it holds
// complete and leaves no mount behind.
TEST(HangingFolder, LetsAnEndingCallerGoAndUnmountsWhenEndedWhileStopped) {
    auto folder = std::make_unique<testsupport::THangingFolder>(QStringLiteral("hangfs-end"));
    if (!folder->Mounted()) GTEST_SKIP() << "no folder that stops answering: " << folder->Reason().toStdString();
    const QString mount = folder->Path();
    ASSERT_TRUE(Write(folder->Backing() + QStringLiteral("/kept"), "kept"));
    ASSERT_TRUE(folder->Stop());
    auto killed = Started(QStringLiteral("cat"), {mount + QStringLiteral("/kept")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !folder->Held().isEmpty(); }, testsupport::PatientWaitMs));
    ASSERT_EQ(::kill(pid_t(killed->processId()), SIGKILL), 0);
    ASSERT_TRUE(killed->waitForFinished(testsupport::PatientWaitMs));
    EXPECT_FALSE(folder->Answering()) << "gone while the folder was still stopped";

    const qsizetype heldBefore = folder->Held().size();
    auto held = Started(QStringLiteral("stat"), {QStringLiteral("-c"), QStringLiteral("%s"), mount + QStringLiteral("/kept")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return folder->Held().size() > heldBefore; }, testsupport::PatientWaitMs));
    folder.reset();
    EXPECT_FALSE(MountedAt(mount));
    ASSERT_TRUE(held->waitForFinished(testsupport::PatientWaitMs)) << "let go when the folder ended";
    EXPECT_TRUE(QFile::exists(mount)) << "the mount point itself stays";
}

// Each held operation names the thread that called it, the kernel's id of it: a program's
// main thread has the process's id, another thread of this process its own, and this thread,
// which never looked, none of them. A path with spaces is told whole.
TEST(HangingFolder, TellsTheThreadOfEachOperationItHolds) {
    testsupport::THangingFolder folder(QStringLiteral("hangfs-threads"));
    if (!folder.Mounted()) GTEST_SKIP() << "no folder that stops answering: " << folder.Reason().toStdString();
    const QString spaced = QStringLiteral("/with space");
    ASSERT_TRUE(Write(folder.Backing() + spaced, "spaced"));
    // A process of its own that looks once told to: started while nothing of the folder is
    // open here, since the start closes what this process holds open, and a close waits on
    // the stopped folder too.
    auto looker = Started(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("read go && exec stat \"$0\""),
                                               folder.Path() + spaced});
    const qint64 process = looker->processId();
    // Opened while the folder answers: a look at the open file is one operation on its path,
    // with no look at the folder above before it.
    QFile open(folder.Path() + spaced);
    ASSERT_TRUE(open.open(QIODevice::ReadOnly));
    const qint64 thisThread = ::gettid();
    ASSERT_TRUE(folder.Stop());

    looker->write("go\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !folder.HeldFrom(process).isEmpty(); }, testsupport::PatientWaitMs))
        << "held: " << folder.Held().join(u", ").toStdString();

    std::atomic<qint64> worker{0};
    std::thread looking([&] {
        worker = ::gettid();
        struct stat st {};
        ::fstat(open.handle(), &st);
    });
    // Let go and waited for also when the test fails on the way.
    const auto joined = qScopeGuard([&] {
        folder.Answer();
        looking.join();
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return worker != 0 && !folder.HeldFrom(worker).isEmpty(); }, testsupport::PatientWaitMs))
        << "held: " << folder.Held().join(u", ").toStdString();
    EXPECT_NE(qint64(worker), thisThread);
    EXPECT_EQ(folder.HeldFrom(worker).join(u", ").toStdString(), ("getattr " + spaced).toStdString())
        << "the path told whole";
    EXPECT_TRUE(folder.HeldFrom(thisThread).isEmpty()) << folder.HeldFrom(thisThread).join(u", ").toStdString();
    const QList<testsupport::THeldOperation> held = folder.HeldOperations();
    for (const testsupport::THeldOperation &op : held)
        EXPECT_TRUE(op.Thread == process || op.Thread == worker) << (op.Operation + u' ' + op.Path).toStdString() << " by " << op.Thread;
    EXPECT_EQ(folder.Held().size(), held.size()) << "the same operations, without their threads";

    ASSERT_TRUE(folder.Answer());
    ASSERT_TRUE(looker->waitForFinished(testsupport::PatientWaitMs));
    EXPECT_EQ(looker->exitCode(), 0);
}
