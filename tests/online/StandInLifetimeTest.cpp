// A stand-in a test starts ends with the test process, however that ends: a test program
// killed by a time-out leaves no server running on the machine.
#include "ServiceStubProcess.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <unistd.h>

namespace {

// Running: the process exists and is not a zombie waiting for a parent to collect it.
bool ProcessRunning(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray line = stat.readAll();
    // "pid (name) state ...": the name may hold blanks and parentheses.
    const qsizetype close = line.lastIndexOf(')');
    return close >= 0 && line.size() > close + 2 && line.at(close + 2) != 'Z' && line.at(close + 2) != 'X';
}

}  // namespace

// The child's side: starts the stand-in, names its process and waits to be killed.
TEST(StandInLifetime, DISABLED_ChildStartsTheServiceStandIn) {
    testsupport::TServiceStubProcess stub;
    ASSERT_TRUE(stub.Start());
    testsupport::TellParent(("stand-in " + QByteArray::number(stub.ProcessId())).constData());
    testsupport::TellParent("started");
    for (;;) ::pause();
}

TEST(StandInLifetime, TheServiceStandInEndsWhenItsTestProcessIsKilled) {
    testsupport::TChildProcess child(QStringLiteral("StandInLifetime.DISABLED_ChildStartsTheServiceStandIn"), {});
    ASSERT_TRUE(child.WaitForLine("started")) << child.Output().toStdString();
    qint64 pid = 0;
    for (const QByteArray &line : child.Output().split('\n'))
        if (line.startsWith("stand-in ")) pid = line.mid(9).toLongLong();
    ASSERT_GT(pid, 0) << child.Output().toStdString();
    ASSERT_TRUE(ProcessRunning(pid));
    EXPECT_TRUE(child.Kill());
    QDeadlineTimer deadline(testsupport::PatientWaitMs);
    while (ProcessRunning(pid) && !deadline.hasExpired()) QThread::msleep(20);
    EXPECT_FALSE(ProcessRunning(pid)) << "the stand-in " << pid << " outlived the test process that started it";
    if (ProcessRunning(pid)) ::kill(pid_t(pid), SIGKILL);
}
