// A crash ends the program and leaves its line in the exception log, also when it strikes
// a thread that holds the log's lock, when it is an abort (a failed assertion, the heap's
// checks) and when it is a stack overflow, whose handler runs on a stack of its own: the
// fatal-signal handler takes no lock, allocates nothing and then lets the signal's default
// action end the program.
#include "TestSupport.h"

#include "base/kvlib/KvExceptions.h"
#include "base/kvlib/KvStrings.h"

#include <KvLibNav6/KvLib.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

// The first number of the thread's /proc syscall file: the call it waits in; -1 while it
// runs, -2 when the file cannot be read.
long WaitingIn(pid_t tid) {
    QFile f(QStringLiteral("/proc/self/task/%1/syscall").arg(tid));
    if (!f.open(QIODevice::ReadOnly)) return -2;
    const QByteArray first = f.readAll().split(' ').value(0).trimmed();
    bool ok = false;
    const long call = first.toLong(&ok);
    return ok ? call : first.isEmpty() ? -2 : -1;
}

}  // namespace

// The child: the exception log set and the handlers installed, then a fatal signal: raised at
// once, an abort, a stack overflow, or raised on a thread that waits, holding the log's lock,
// for the log (a pipe nobody reads) to open.
TEST(FatalSignalChild, DISABLED_Crashes) {
    const rlimit noCore{0, 0};  // the crash is the test's own: no core file left behind
    ::setrlimit(RLIMIT_CORE, &noCore);
    SetExceptionLogFileName(StrW(qEnvironmentVariable("MARIVO_FATAL_LOG")));
    InstallExceptionReporting();
    const QString where = qEnvironmentVariable("MARIVO_FATAL_WHERE");
    if (where == u"abort") std::abort();
    if (where == u"stack overflow") {
        std::printf("%d\n", testsupport::OverflowStack());
        return;
    }
    if (where != u"log busy") {
        std::raise(SIGSEGV);
        return;
    }
    std::atomic<pid_t> tid{0};
    std::thread busy([&tid] {
        tid = pid_t(::syscall(SYS_gettid));
        ReportException(QStringLiteral("TBusy"), QStringLiteral("writing the log"));
    });
    for (int i = 0; i < 600000; ++i) {
        const long call = tid ? WaitingIn(tid) : -1;
        if (call == -2) {
            testsupport::TellParent("no syscall file");
            std::_Exit(3);
        }
        if (call == SYS_openat || call == SYS_open) break;
        ::usleep(100);
    }
    testsupport::TellParent("lock held");
    ::pthread_kill(busy.native_handle(), SIGSEGV);
    busy.join();  // never returns: the signal ends the program
}

TEST(FatalSignal, ACrashEndsTheProgramAndLeavesItsLineAlsoWhileTheLogsLockIsHeld) {
    struct Case {
        const char *where;
        bool logLine;  // a log that is a pipe nobody reads gets none
        int signal;
    };
    for (const Case c : {Case{"at once", true, SIGSEGV}, Case{"log busy", false, SIGSEGV}, Case{"abort", true, SIGABRT},
                         Case{"stack overflow", true, SIGSEGV}}) {
        SCOPED_TRACE(c.where);
        const QString dir = testsupport::MakeTempDir(QStringLiteral("fatal"));
        const QString log = dir + QStringLiteral("/exceptions.log");
        if (!c.logLine) {
            ASSERT_EQ(::mkfifo(QFile::encodeName(log).constData(), 0600), 0);
        }
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MARIVO_FATAL_LOG"), log);
        env.insert(QStringLiteral("MARIVO_FATAL_WHERE"), QString::fromLatin1(c.where));
        // A build with AddressSanitizer reports the faults itself, here where the test reads.
        const bool sanitizer = CrashLeftToSanitizer(c.signal);
        if (sanitizer) {
            env.insert(QStringLiteral("ASAN_OPTIONS"),
                       env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":log_path=stderr"));
            child.setProcessChannelMode(QProcess::MergedChannels);
        }
        child.setProcessEnvironment(env);
        testsupport::EndWithThisProcess(child);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=FatalSignalChild.DISABLED_Crashes"),
                     QStringLiteral("--gtest_also_run_disabled_tests")});
        ASSERT_TRUE(child.waitForStarted(testsupport::PatientWaitMs));
        const bool ended = child.waitForFinished(120000);
        const QByteArray output = child.readAll();
        if (!ended) child.kill();
        if (ended && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 3)
            GTEST_SKIP() << "no /proc syscall file to see the thread wait";
        ASSERT_TRUE(ended) << "the crashed program froze:\n" << output.constData();
        if (sanitizer) {
            EXPECT_TRUE(output.contains("ERROR: AddressSanitizer")) << output.constData();
            EXPECT_FALSE(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0);
            continue;
        }
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << output.constData();
        EXPECT_EQ(child.exitCode(), c.signal) << "ended by the signal itself";
        if (c.logLine) {
            QFile f(log);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(f.readAll());
            const QRegularExpression line(
                QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}Z\\tthread \\d+\\tFatal signal %1\\n$")
                    .arg(c.signal));
            EXPECT_TRUE(line.match(text).hasMatch()) << text.toStdString();
        } else {
            EXPECT_TRUE(output.contains("lock held")) << output.constData();
        }
    }
}

namespace {

struct sigaction ActionBeforeInstall {};

// Runs after the exit hooks registered later, the reporting's among them.
void CheckHooksRemovedAtExit() {
    // Only the handler: the flags read back carry the restorer the C library adds.
    struct sigaction now {};
    ::sigaction(SIGSEGV, nullptr, &now);
    std::_Exit(now.sa_sigaction == ActionBeforeInstall.sa_sigaction ? 0 : 1);
}

}  // namespace

// A crash while the statics end would run the signal hook on the core's handler after it has
// gone: a program that leaves main without uninstalling has its hooks removed at exit first.
TEST(FatalSignal, ExitWithoutUninstallRemovesTheHooksBeforeTheStaticsEnd) {
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ::sigaction(SIGSEGV, nullptr, &ActionBeforeInstall);
            std::atexit(CheckHooksRemovedAtExit);
            InstallExceptionReporting();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}
