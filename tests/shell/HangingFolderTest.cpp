// The folder that stops answering, which the tests of a hung tracks folder record on: it
// mirrors its folder, holds whatever looks at it while stopped and lets it go once it answers
// again (by itself after a stop for a time), lets a caller that ends go, and leaves no mount
// behind when it ends while stopped.
#include "HangingFolder.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <memory>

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
