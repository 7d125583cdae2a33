/*
 * Implements the shared test helpers: temporary and source paths, a private settings store,
 * collected exception reports, child test processes, a watchdog thread, parent-death signals for
 * started programs, a fixed morning clock, and dropping root's file-permission overrides. Most of
 * them are scoped objects: the constructor replaces a process-wide or thread-wide state (an
 * environment variable, the exception listener, the receiver time, the thread's capabilities), and
 * the destructor puts back what it replaced. TChildProcess starts this same executable again with
 * a gtest filter and reads its stdout lines, which the child writes with TellParent.
 */
#include "TestSupport.h"

#include "base/kvlib/KvExceptions.h"
#include "base/kvlib/KvStrings.h"
#include "units/UnitsInternal.h"

#include <KvLibNav6/KvAppReg.h>
#include <KvLibNav6/KvLanguage.h>

#include <QApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <csignal>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testsupport {

QString MakeTempDir(const QString &name) {
    // The counter keeps folders from repeated names apart within the process, for example
    // "settings-1", then "settings-2".
    static int counter = 0;
    const QString path = qEnvironmentVariable("MARIVO_TEST_TMP") +
                         QStringLiteral("/%1-%2").arg(name).arg(++counter);
    QDir().mkpath(path);
    return path;
}

QString SourcePath(const QString &relative) {
    return QStringLiteral(MARIVO_SOURCE_DIR_STR "/") + relative;
}

QString TestDataPath(const QString &relative) {
    const QString path = QStringLiteral(MARIVO_TESTDATA_DIR_STR "/") + relative;
    // ADD_FAILURE marks the test failed but lets it go on, and the path is still returned.
    if (!QFileInfo::exists(path)) ADD_FAILURE() << "shared test data missing: " << path.toStdString();
    return path;
}

namespace {
// Passed to InitApplication as its language callback: always English, never cancelled.
void PickEnglish(int32_t *language, bool *cancelled) {
    *language = KvLang::English;
    *cancelled = false;
}
}  // namespace

TPrivateSettingsStore::TPrivateSettingsStore(const QString &name)
    : TPrivateSettingsStore(TAt{MakeTempDir(name) + QStringLiteral("/config")}) {}

TPrivateSettingsStore::TPrivateSettingsStore(const TAt &at) : FOldConfig(qgetenv("XDG_CONFIG_HOME")) {
    // Set before InitApplication, so the store it opens lies under this folder.
    qputenv("XDG_CONFIG_HOME", at.Config.toLocal8Bit());
    qputenv("MARIVO_INSTALLATION_SETTINGS", QByteArray());
    const TGUID product;
    FOpened = InitApplication(239, 0, &product, StrW(QStringLiteral("Marivo\\Ostrel")), 21, 3,
                              2024, 2024, 3, 21, PickEnglish, nullptr, nullptr, nullptr,
                              StrW(QStringLiteral("Test")), 9);
}

TPrivateSettingsStore::~TPrivateSettingsStore() {
    qputenv("XDG_CONFIG_HOME", FOldConfig);
    qunsetenv("MARIVO_INSTALLATION_SETTINGS");
}

TExpectReports::TExpectReports() {
    // The listener it replaces is kept and put back by the destructor, so nested collectors
    // restore in reverse order.
    FPrevious = SetExceptionListener([this](const QString &c, const QString &m) {
        FReports.emplace_back(c, m);
    });
}

TExpectReports::~TExpectReports() {
    SetExceptionListener(std::move(FPrevious));
}

TChildProcess::TChildProcess(const QString &test,
                             const std::vector<std::pair<QString, QString>> &env)
    : FProcess(std::make_unique<QProcess>()) {
    QProcessEnvironment all = QProcessEnvironment::systemEnvironment();
    for (const auto &[name, value] : env) all.insert(name, value);
    // A killed child cannot remove its temporary folder: keep it inside ours.
    all.insert(QStringLiteral("TMPDIR"), MakeTempDir(QStringLiteral("child")));
    FProcess->setProcessEnvironment(all);
    EndWithThisProcess(*FProcess);
    // The same executable, filtered to one test; disabled tests must be allowed or the DISABLED_
    // child test would not run.
    FProcess->start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=") + test,
                     QStringLiteral("--gtest_also_run_disabled_tests")});
    // EXPECT rather than ASSERT: a constructor cannot return early, so the failure is recorded and
    // the object stays usable.
    EXPECT_TRUE(FProcess->waitForStarted(testsupport::PatientWaitMs)) << FProcess->errorString().toStdString();
}

TChildProcess::~TChildProcess() {
    if (FProcess->state() != QProcess::NotRunning) Kill();
}

bool TChildProcess::WaitForLine(const QByteArray &line, int count) {
    // Counts only complete lines; "ready\nrea" splits into "ready" and "rea", and dropping the
    // last piece leaves one "ready". An empty buffer splits into one empty piece, which is dropped
    // too.
    auto seen = [&] {
        QList<QByteArray> lines = FSeen.split('\n');
        lines.removeLast();  // not ended yet
        return int(lines.count(line));
    };
    QDeadlineTimer quiet(60000);
    while (seen() < count) {
        if (FProcess->state() == QProcess::NotRunning || quiet.hasExpired()) break;
        // Each arrival of output restarts the minute, so a child that keeps printing is waited on
        // without limit.
        if (FProcess->waitForReadyRead(1000)) quiet.setRemainingTime(60000);
        FSeen += FProcess->readAllStandardOutput();
    }
    // Picks up output written just before the child ended.
    FSeen += FProcess->readAllStandardOutput();
    return seen() >= count;
}

bool TChildProcess::Kill() {
    FProcess->kill();
    FProcess->waitForFinished(30000);
    FSeen += FProcess->readAllStandardOutput();
    // A child that had already exited normally gives false.
    return FProcess->state() == QProcess::NotRunning &&
           FProcess->exitStatus() == QProcess::CrashExit;
}

namespace {

// A frame the compiler cannot leave out; the depth test keeps it from calling itself endless
// in name.
[[gnu::noinline]] int Deeper(volatile char *previous, int depth) {
    // 1 KiB per frame exhausts the stack quickly. The addition after the recursive call keeps that
    // call out of tail position, so each level keeps its frame.
    volatile char frame[1024];
    frame[0] = char(previous ? previous[0] + 1 : 0);
    if (depth == std::numeric_limits<int>::max()) return frame[0];
    return Deeper(frame, depth + 1) + frame[depth % 1024];
}

}  // namespace

int OverflowStack() {
    return Deeper(nullptr, 0);
}

void EndWithThisProcess(QProcess &process, int signal) {
    // Taken in the parent before fork, so the child can tell whether its parent changed.
    const pid_t parent = ::getpid();
    // Runs in the child between fork and exec: only async-signal-safe calls. The death
    // signal follows the forking thread; tests start their stand-ins from the main thread.
    // A parent that is gone before the signal was armed has left the child to init: it
    // ends at once.
    process.setChildProcessModifier([parent, signal] {
        if (::prctl(PR_SET_PDEATHSIG, signal) != 0 || ::getppid() != parent) ::_exit(127);
    });
}

struct TWatchdog::TState {
    std::mutex Lock;
    std::condition_variable Done;
    bool Finished = false;
    std::thread Thread;
};

TWatchdog::TWatchdog(const char *what, int seconds) : FState(std::make_unique<TState>()) {
    TState *state = FState.get();
    const std::string name = what;
    // The raw state pointer stays valid because the destructor joins this thread before FState is
    // freed; the name is copied because `what` may not outlive the constructor.
    state->Thread = std::thread([state, name, seconds] {
        std::unique_lock<std::mutex> lock(state->Lock);
        // True when Finished was set before the time ran out; otherwise the thread reports and
        // ends the process with _Exit, which runs no destructors or atexit handlers.
        if (state->Done.wait_for(lock, std::chrono::seconds(seconds), [state] { return state->Finished; })) return;
        std::fprintf(stderr, "Failure: %s did not return within %d s; the test is ended here\n", name.c_str(),
                     seconds);
        std::fflush(stderr);
        std::_Exit(1);
    });
}

TWatchdog::~TWatchdog() {
    {
        // Setting the flag under the lock keeps the waiting predicate from missing the notify.
        std::lock_guard<std::mutex> lock(FState->Lock);
        FState->Finished = true;
    }
    FState->Done.notify_all();
    FState->Thread.join();
}

void TellParent(const char *line) {
    // Stdout to a pipe is block-buffered; the flush lets the parent's WaitForLine see the line at
    // once.
    std::printf("%s\n", line);
    std::fflush(stdout);
}

void WhenModalAppears(std::function<void(QWidget *)> act) {
    auto *timer = new QTimer;
    auto *elapsed = new int(0);
    timer->setInterval(10);
    // The count rises by 10 per tick rather than by real time, so it gives up after 12001 ticks
    // (120010 > 120000); late ticks on a busy loop stretch the real wait.
    QObject::connect(timer, &QTimer::timeout, [=] {
        *elapsed += 10;
        QWidget *modal = QApplication::activeModalWidget();
        if (modal || *elapsed > PatientWaitMs) {
            timer->stop();
            timer->deleteLater();
            delete elapsed;
            // The timer is stopped first, so act runs once even if it spins an event loop of its
            // own.
            if (modal) act(modal);
        }
    });
    timer->start();
}

}  // namespace testsupport

namespace testsupport {

TWorkingMorningClock::TWorkingMorningClock() {
    QDate day = QDateTime::currentDateTimeUtc().date().addDays(1);
    while (day.dayOfWeek() > 5) day = day.addDays(1);
    const QDateTime morning(day, QTime(9, 0), QTimeZone::utc());
    FStart = kv::MSecsToDateTime(morning.toMSecsSinceEpoch());
    kv::GPSClockSetReceiverTime(FStart);
}

TWorkingMorningClock::~TWorkingMorningClock() {
    kv::GPSClockForgetReceiverTime();
}

namespace {

// The effective set of this thread's capabilities, and whether it could be read or set.
bool CapabilityData(__user_cap_data_struct (&data)[2]) {
    // Version 3 fills two data structs; pid 0 means the calling thread.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capget, &header, data) == 0;
}

bool SetCapabilityData(__user_cap_data_struct (&data)[2]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capset, &header, data) == 0;
}

// These capability numbers are all below 32, so they lie in data[0].
constexpr uint32_t PermissionOverrides =
    (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);

}  // namespace

bool ClearPermissions(const QString &file) {
    // An empty permission set is mode 000.
    return QFile::setPermissions(file, QFileDevice::Permissions());
}

QByteArray FileBytes(const QString &file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

bool PutFolderInPlaceOf(const QString &file) {
    return QFile::remove(file) && QDir().mkpath(file + QStringLiteral("/inside"));
}

TNoPermissionOverride::TNoPermissionOverride() {
    __user_cap_data_struct data[2] = {};
    if (!CapabilityData(data)) return;
    // FDropped records whether any override was in effect. With none, there is nothing to set and
    // the object is active; if the set fails, FDropped is cleared so the destructor restores
    // nothing.
    FDropped = (data[0].effective & PermissionOverrides) != 0;
    data[0].effective &= ~PermissionOverrides;
    FActive = !FDropped || SetCapabilityData(data);
    if (!FActive) FDropped = false;
}

TNoPermissionOverride::~TNoPermissionOverride() {
    if (!FDropped) return;
    __user_cap_data_struct data[2] = {};
    if (!CapabilityData(data)) return;
    // Re-reads the current sets and adds back only overrides still permitted, leaving other
    // changes made meanwhile in place.
    data[0].effective |= data[0].permitted & PermissionOverrides;
    SetCapabilityData(data);
}

}  // namespace testsupport
