#include "SmallFileSystem.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace testsupport {

TSmallFileSystem::TSmallFileSystem(TKind kind, int kibibytes, const QString &name) {
    if (::geteuid() != 0) {
        FReason = QStringLiteral("mounting a file system needs root");
        return;
    }
    const QString dir = MakeTempDir(name);
    FPath = dir + QStringLiteral("/mnt");
    FFiller = FPath + QStringLiteral("/filler");
    if (!QDir().mkpath(FPath)) {
        FReason = QStringLiteral("cannot make %1").arg(FPath);
        return;
    }
    if (kind == TKind::Tmpfs) {
        FMounted = Run(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                 QStringLiteral("size=%1k,mode=0755").arg(kibibytes),
                                                 QStringLiteral("tmpfs"), FPath});
        return;
    }
    const bool xfs = kind == TKind::Xfs;
    const QString image = dir + (xfs ? QStringLiteral("/xfs.img") : QStringLiteral("/ext4.img"));
    QFile file(image);
    // mkfs.xfs makes no file system below 300 MiB; the image is sparse, so it costs little.
    const qint64 bytes = qint64(xfs ? std::max(kibibytes, 300 * 1024) : kibibytes) * 1024;
    if (!file.open(QIODevice::WriteOnly) || !file.resize(bytes)) {
        FReason = QStringLiteral("cannot make the image %1").arg(image);
        return;
    }
    file.close();
    FImage = image;
    if (xfs) {
        if (!Run(QStringLiteral("mkfs.xfs"), {QStringLiteral("-q"), QStringLiteral("-f"), image})) return;
        FMounted = AttachAndMount(QString());
        return;
    }
    // No blocks reserved for root: the tests run as root and would reach into them.
    if (!Run(QStringLiteral("mkfs.ext4"), {QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("-b"),
                                           QStringLiteral("1024"), QStringLiteral("-m"), QStringLiteral("0"), image}))
        return;
    FMounted = AttachAndMount(QString());
}

TSmallFileSystem::~TSmallFileSystem() {
    if (!FMounted) return;
    // A file still open in it keeps it busy: then it goes as soon as that is closed.
    if (!Run(QStringLiteral("umount"), {FPath})) Run(QStringLiteral("umount"), {QStringLiteral("-l"), FPath});
    if (!FLoop.isEmpty()) Run(QStringLiteral("losetup"), {QStringLiteral("-d"), FLoop});
}

bool TSmallFileSystem::AttachAndMount(const QString &avoid) {
    QString loop;
    if (!Run(QStringLiteral("losetup"), {QStringLiteral("-f"), QStringLiteral("--show"), FImage}, &loop)) return false;
    if (loop == avoid) {
        // The one just let go was free again: a second one is taken while it is held.
        QString other;
        const bool attached =
            Run(QStringLiteral("losetup"), {QStringLiteral("-f"), QStringLiteral("--show"), FImage}, &other);
        Run(QStringLiteral("losetup"), {QStringLiteral("-d"), loop});
        if (!attached) return false;
        loop = other;
    }
    if (!Run(QStringLiteral("mount"), {loop, FPath})) {
        Run(QStringLiteral("losetup"), {QStringLiteral("-d"), loop});
        return false;
    }
    FLoop = loop;
    return true;
}

bool TSmallFileSystem::Unmount() {
    // Lazily, as a disk pulled: gone from the folder at once, whatever a program still holds
    // open in it; the loop device goes once nothing does.
    if (!FMounted || FLoop.isEmpty() || !Run(QStringLiteral("umount"), {QStringLiteral("-l"), FPath})) return false;
    FMounted = false;
    const bool detached = Run(QStringLiteral("losetup"), {QStringLiteral("-d"), FLoop});
    FLast = FLoop;
    FLoop.clear();
    return detached;
}

bool TSmallFileSystem::MountAgain() {
    if (FMounted || FImage.isEmpty()) return false;
    // A file system of the same id mounts only once its last mount is gone, when the program
    // lets go of what it still held open there: the event loop runs meanwhile.
    FMounted = QTest::qWaitFor([this] { return AttachAndMount(FLast); }, PatientWaitMs);
    return FMounted;
}

bool TSmallFileSystem::Run(const QString &program, const QStringList &arguments, QString *out) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(testsupport::PatientWaitMs)) {
        FReason = QStringLiteral("%1 cannot be started: %2").arg(program, process.errorString());
        return false;
    }
    process.waitForFinished(120000);
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0) {
        if (out) *out = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
        return true;
    }
    FReason = QStringLiteral("%1 %2 failed: %3")
                  .arg(program, arguments.join(u' '), QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
    return false;
}

bool TSmallFileSystem::Fill() {
    const int fd = ::open(QFile::encodeName(FFiller).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // Large pieces first, then ever smaller ones, down to the last byte of the last block.
    static const char zeros[65536] = {};
    for (const size_t piece : {sizeof zeros, size_t(4096), size_t(1024), size_t(1)}) {
        for (;;) {
            const ssize_t n = ::write(fd, zeros, piece);
            if (n < 0 && errno == EINTR) continue;
            if (n < ssize_t(piece)) break;
        }
    }
    ::close(fd);
    return FreeBytes() == 0;
}

bool TSmallFileSystem::Free() {
    return ::unlink(QFile::encodeName(FFiller).constData()) == 0;
}

qint64 TSmallFileSystem::FreeBytes() const {
    struct statvfs s {};
    if (::statvfs(QFile::encodeName(FPath).constData(), &s) != 0) return -1;
    return qint64(s.f_bavail) * qint64(s.f_frsize);
}

}  // namespace testsupport
