// RunAndWait: a companion program runs while the GUI thread keeps calling the caller's wait
// callback, so the caller decides whether window messages are processed meanwhile.
#include "kernel/KvInternal.h"
#include "platform/FilesCommon.h"
#include "KvLibNav6/KvFiles.h"

#include <QFileInfo>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

constexpr int WaitSliceMs = 50;

// The program to start, or empty when there is none: a path must name an executable file,
// a bare name is looked up along PATH.
QString ResolveProgram(const QString &program) {
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(program);
}

// How long a program asked to end (SIGTERM) may take to end by itself before it is killed.
// The premise is that a program of ours ends at the signal in order within this time; one
// that does not (hung on a device, a copy that will not stop) is killed, and what it left is
// the next run's to complete or roll back, as after a power cut.
constexpr int EndGraceMs = 5000;

// A program the caller stopped waiting for is ended, never left behind: left running, it
// would go on working on the caller's files after the caller let go of them (or ended).
void End(QProcess *process) {
    process->terminate();
    if (process->waitForFinished(EndGraceMs)) return;
    process->kill();
    process->waitForFinished(EndGraceMs);
}

// The program ends with its caller, also with one that crashed or was killed and so never
// ended it (End): it gets the termination signal then, at which a program of ours ends in
// order. The caller's next start can then say that it ended. Runs in the child between fork
// and exec (only async-signal-safe calls); the signal follows the thread that started the
// program, which is the caller's GUI thread, the one that waits for it. A caller gone before
// the signal was armed left the program to init: it does not start.
void EndWithCaller(QProcess &process) {
    const pid_t caller = ::getpid();
    process.setChildProcessModifier([caller] {
        if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || ::getppid() != caller) ::_exit(127);
    });
}

}  // namespace

void RunAndWait(const TStrWRec &program, const TStrWRec &params, const TStrWRec &folder,
                WindowHandle window, int32_t value, WaitProc cb, void *data,
                int32_t &exitValue, int32_t &err) {
    exitValue = -1;
    const QString name = kv::NormalPath(kv::ToQString(program));
    if (name.isEmpty()) {
        err = KvErr::InvalidArgument;
        return;
    }
    const QString resolved = ResolveProgram(name);
    if (resolved.isEmpty()) {
        err = KvErr::NotFound;  // at once: QProcess would otherwise only fail on start
        return;
    }
    const QString dir = kv::NormalPath(kv::ToQString(folder));
    if (!dir.isEmpty() && !QFileInfo(dir).isDir()) {
        err = KvErr::NotFound;
        return;
    }

    auto *process = new QProcess;
    process->setProgram(resolved);
    process->setArguments(QProcess::splitCommand(kv::ToQString(params)));
    if (!dir.isEmpty()) process->setWorkingDirectory(dir);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setInputChannelMode(QProcess::ForwardedInputChannel);
    EndWithCaller(*process);
    process->start();
    if (!process->waitForStarted(10000)) {
        err = process->error() == QProcess::FailedToStart ? KvErr::AccessDenied : KvErr::Failed;
        delete process;
        return;
    }

    bool stop = false;
    while (process->state() != QProcess::NotRunning) {
        if (process->waitForFinished(WaitSliceMs)) break;
        if (cb) {
            cb(data, stop);
            if (stop) break;
        }
    }
    if (process->state() != QProcess::NotRunning) {
        End(process);
        delete process;
        err = KvErr::Cancelled;
        return;
    }
    if (process->exitStatus() == QProcess::CrashExit) {
        err = KvErr::Failed;
    } else {
        exitValue = process->exitCode();
        err = KvErr::Ok;
    }
    delete process;
}
