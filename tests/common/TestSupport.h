// Shared test helpers.
#pragma once

#include <QByteArray>
#include <QString>
#include <csignal>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QProcess;
class QWidget;

namespace testsupport {

// The bound of every wait that ends at the event it waits for (a signal, a window, a file, a
// process): a loaded machine never gives up on one that would succeed, and a quick one does
// not wait longer for it, as the wait returns at the event. A wait that checks something does
// NOT happen within a time keeps its own short bound.
constexpr int PatientWaitMs = 120000;

// A fresh folder below the test run's temporary root, removed when the process ends.
QString MakeTempDir(const QString &name);
// Root of the project's sources.
QString SourcePath(const QString &relative);
// A file or folder of the shared outside test data. That data is always there, in CI and on
// developers' machines: a missing one fails the calling test (a skip would hide a broken
// path); the caller asserts what it needs before it goes on.
QString TestDataPath(const QString &relative);

// A fresh, empty settings store in a folder of its own while the object lives (opened with
// InitApplication as the program does); the previous location comes back afterwards.
class TPrivateSettingsStore {
public:
    explicit TPrivateSettingsStore(const QString &name = QStringLiteral("settings"));
    // The store under config, the folder of another store's XDG_CONFIG_HOME (ConfigFolder),
    // as it was left: for a child process of the test, or a test's next start after it.
    struct TAt {
        QString Config;
    };
    explicit TPrivateSettingsStore(const TAt &at);
    static QString ConfigFolder() { return qEnvironmentVariable("XDG_CONFIG_HOME"); }
    ~TPrivateSettingsStore();
    bool Opened() const { return FOpened; }

private:
    QByteArray FOldConfig;
    bool FOpened = false;
};

// While alive, the clock the boat sails by reads 09:00 UTC of the next working day (Monday to
// Friday) and runs on from there, as if a receiver had delivered that time: plans then meet
// the demo's bridges and locks in their opening hours, whatever the hour the test runs at.
// Afterwards the clock runs on the computer's time again.
class TWorkingMorningClock {
public:
    TWorkingMorningClock();
    ~TWorkingMorningClock();
    TWorkingMorningClock(const TWorkingMorningClock &) = delete;
    TWorkingMorningClock &operator=(const TWorkingMorningClock &) = delete;
    double StartUtc() const { return FStart; }  // the date and time set, in days (TDateTime)

private:
    double FStart = 0.0;
};

// While alive, reports to the exception handler are collected instead of failing the test.
class TExpectReports {
public:
    TExpectReports();
    ~TExpectReports();
    int Count() const { return int(FReports.size()); }
    const QString &ClassName(int i) const { return FReports.at(size_t(i)).first; }
    const QString &Message(int i) const { return FReports.at(size_t(i)).second; }

private:
    std::vector<std::pair<QString, QString>> FReports;
    std::function<void(const QString &, const QString &)> FPrevious;
};

// This test program started again as the other process of a test: it runs only the hidden
// test named (a DISABLED_ one, which ctest never runs), with the variables given, and the
// test follows the lines it prints. A child still running when the object goes is killed.
class TChildProcess {
public:
    TChildProcess(const QString &test, const std::vector<std::pair<QString, QString>> &env);
    ~TChildProcess();
    // Waits until the child has printed `line`, on a line of its own, `count` times; false
    // when it ends or stays silent for a minute first.
    bool WaitForLine(const QByteArray &line, int count = 1);
    // Kills the child at once; true when the kill is what ended it.
    bool Kill();
    const QByteArray &Output() const { return FSeen; }

private:
    std::unique_ptr<QProcess> FProcess;
    QByteArray FSeen;
};

// While alive, a thread watches the calling test: when the object is not destroyed within
// `seconds`, it prints what did not return and ends the process with a failure, so a call
// that never returns fails its test instead of holding the run until the suite's time-out.
class TWatchdog {
public:
    TWatchdog(const char *what, int seconds);
    ~TWatchdog();
    TWatchdog(const TWatchdog &) = delete;
    TWatchdog &operator=(const TWatchdog &) = delete;

private:
    struct TState;
    std::unique_ptr<TState> FState;
};

// The child's side: one line to the parent, sent at once.
void TellParent(const char *line);
// Calls itself until the thread's stack runs out: the process ends by SIGSEGV (or its handler).
// Returns only in name.
int OverflowStack();

// Call before process.start(): the program it starts gets `signal` (SIGKILL unless named)
// when this test process ends, however it ends (a crash, a time-out's kill), so a stand-in
// never outlives the run that started it. An X server is better ended with SIGTERM, which
// lets it remove its lock file.
void EndWithThisProcess(QProcess &process, int signal = SIGKILL);

// While alive, this thread opens files only as their permission bits allow, as a user other
// than root does: a superuser's override of them is dropped (the permitted set keeps it, so
// it comes back afterwards). Tests run as root; without this, "chmod 000" stops nothing.
// Threads started meanwhile inherit the dropped state.
class TNoPermissionOverride {
public:
    TNoPermissionOverride();
    ~TNoPermissionOverride();
    TNoPermissionOverride(const TNoPermissionOverride &) = delete;
    TNoPermissionOverride &operator=(const TNoPermissionOverride &) = delete;
    // False when the override could not be dropped (the caller asserts it).
    bool Active() const { return FActive; }

private:
    bool FActive = false;
    bool FDropped = false;
};

// Two ways a file becomes one this program cannot read (the first only while a
// TNoPermissionOverride lives): its permission bits all cleared, or a folder (with a folder
// "inside" in it) in its place. False when that could not be done.
bool ClearPermissions(const QString &file);
// The file's bytes; "(unreadable)" when it cannot be read.
QByteArray FileBytes(const QString &file);
bool PutFolderInPlaceOf(const QString &file);

// Runs `act` on the first modal widget that appears (10 ms poll, as patient as any wait).
void WhenModalAppears(std::function<void(QWidget *)> act);

}  // namespace testsupport
