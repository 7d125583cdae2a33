#include "HangingFolder.h"

#include "TestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace testsupport {

namespace {

// Whether something is mounted at path, as the mount table says (no look at the folder
// itself, which may hang).
bool MountedAt(const QString &path) {
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (!table.open(QIODevice::ReadOnly)) return false;
    const QByteArray field = ' ' + QFile::encodeName(path) + ' ';
    return table.readAll().contains(field);
}

}  // namespace

THangingFolder::THangingFolder(const QString &name, const QString &source) : FSource(source) {
#ifdef MARIVO_HANGFS_PATH
    FProgram = QStringLiteral(MARIVO_HANGFS_PATH);
#endif
    if (FProgram.isEmpty() || !QFileInfo::exists(FProgram)) {
        FReason = QStringLiteral("marivo-hangfs is not built (fuse3 was not found)");
        return;
    }
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
        FReason = QStringLiteral("/dev/fuse cannot be opened: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    const QString dir = MakeTempDir(name);
    FBacking = dir + QStringLiteral("/backing");
    FPath = dir + QStringLiteral("/mnt");
    if (!QDir().mkpath(FBacking) || !QDir().mkpath(FPath)) {
        FReason = QStringLiteral("cannot make the folders in %1").arg(dir);
        return;
    }
    Mount();
}

void THangingFolder::Mount() {
    FSaid.clear();
    FStopAt = 0;
    FProcess = std::make_unique<QProcess>();
    // A termination lets it unmount; a mount left behind would hang whatever looks at it.
    EndWithThisProcess(*FProcess, SIGTERM);
    QStringList arguments{QStringLiteral("--backing"), FBacking, QStringLiteral("--mount"), FPath,
                          QStringLiteral("--control")};
    if (!FSource.isEmpty()) arguments << QStringLiteral("--source") << FSource;
    FProcess->start(FProgram, arguments);
    if (!FProcess->waitForStarted(PatientWaitMs)) {
        FReason = QStringLiteral("marivo-hangfs cannot be started: %1").arg(FProcess->errorString());
        return;
    }
    const QDeadlineTimer patience(PatientWaitMs);
    while (!Said("ready " + QFile::encodeName(FPath), 0)) {
        if (FProcess->state() == QProcess::NotRunning || patience.hasExpired()) {
            FReason = QStringLiteral("marivo-hangfs did not mount %1: %2")
                          .arg(FPath, QString::fromLocal8Bit(FProcess->readAllStandardError()).trimmed());
            Unmount();
            return;
        }
        FProcess->waitForReadyRead(100);
    }
    FMounted = true;
}

bool THangingFolder::MountAgain(const QString &source) {
    if (!FMounted) return false;
    Unmount();
    FMounted = false;
    if (!source.isEmpty()) FSource = source;
    // The kernel gives a mount the lowest device number free, and the one just let go is free
    // again: a tmpfs of the test's holds it meanwhile (where it may mount one), as any mount
    // made in between would.
    const QString holder = MakeTempDir(QStringLiteral("hangfs-number"));
    const bool held = QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"),
                                                                   QStringLiteral("-o"), QStringLiteral("size=4k"),
                                                                   QStringLiteral("tmpfs"), holder}) == 0;
    Mount();
    if (held) QProcess::execute(QStringLiteral("umount"), {holder});
    return FMounted;
}

THangingFolder::~THangingFolder() {
    Unmount();
}

void THangingFolder::Unmount() {
    if (FProcess && FProcess->state() != QProcess::NotRunning) {
        // The end of its input ends it: held operations complete, the mount goes.
        FProcess->closeWriteChannel();
        if (!FProcess->waitForFinished(PatientWaitMs)) {
            FProcess->kill();
            FProcess->waitForFinished(PatientWaitMs);
        }
    }
    // Killed, it left its mount without a server: every look there would fail.
    if (!FPath.isEmpty() && MountedAt(FPath))
        QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), FPath});
}

bool THangingFolder::Said(const QByteArray &line, qsizetype from) {
    if (FProcess) {
        // What lies in the pipe, not only what an event loop took from it so far.
        if (FProcess->state() == QProcess::Running) FProcess->waitForReadyRead(0);
        FSaid += FProcess->readAllStandardOutput();
    }
    QList<QByteArray> lines = FSaid.mid(from).split('\n');
    lines.removeLast();  // not ended yet
    return lines.contains(line);
}

bool THangingFolder::Tell(const QByteArray &word, const QByteArray &answer) {
    if (!FMounted || FProcess->state() != QProcess::Running) return false;
    Said({}, 0);
    const qsizetype from = FSaid.size();
    FProcess->write(word + '\n');
    FProcess->waitForBytesWritten(PatientWaitMs);
    const QDeadlineTimer patience(PatientWaitMs);
    while (!Said(answer, from)) {
        if (FProcess->state() != QProcess::Running || patience.hasExpired()) return false;
        FProcess->waitForReadyRead(100);
    }
    return true;
}

bool THangingFolder::Stop(int forMs) {
    Said({}, 0);
    FStopAt = FSaid.size();
    if (forMs > 0)
        return Tell("stop " + QByteArray::number(forMs), "stopped for " + QByteArray::number(forMs) + " ms");
    return Tell("stop", "stopped");
}

bool THangingFolder::Answer() {
    return Tell("answer", "answering");
}

bool THangingFolder::Answering() {
    return Said("answering", FStopAt);
}

QList<THeldOperation> THangingFolder::HeldOperations() {
    Said({}, 0);
    QList<THeldOperation> held;
    QList<QByteArray> lines = FSaid.mid(FStopAt).split('\n');
    lines.removeLast();
    for (const QByteArray &line : lines) {
        if (!line.startsWith("held ")) continue;
        // "held OP PATH by TID": the path may hold spaces, the thread's id is the last word.
        const QByteArray what = line.mid(5);
        const qsizetype by = what.lastIndexOf(" by ");
        const qsizetype space = what.indexOf(' ');
        THeldOperation op;
        op.Operation = QString::fromUtf8(what.left(space));
        op.Path = QString::fromUtf8(what.mid(space + 1, by - space - 1));
        op.Thread = what.mid(by + 4).toLongLong();
        held << op;
    }
    return held;
}

QStringList THangingFolder::Held() {
    QStringList held;
    for (const THeldOperation &op : HeldOperations()) held << op.Operation + u' ' + op.Path;
    return held;
}

QStringList THangingFolder::HeldFrom(qint64 thread) {
    QStringList held;
    for (const THeldOperation &op : HeldOperations())
        if (op.Thread == thread) held << op.Operation + u' ' + op.Path;
    return held;
}

}  // namespace testsupport
