#include "SmallFileSystem.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>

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
    const QString image = dir + QStringLiteral("/ext4.img");
    QFile file(image);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(qint64(kibibytes) * 1024)) {
        FReason = QStringLiteral("cannot make the image %1").arg(image);
        return;
    }
    file.close();
    // No blocks reserved for root: the tests run as root and would reach into them.
    if (!Run(QStringLiteral("mkfs.ext4"), {QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("-b"),
                                           QStringLiteral("1024"), QStringLiteral("-m"), QStringLiteral("0"), image}))
        return;
    FMounted = Run(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("loop"), image, FPath});
}

TSmallFileSystem::~TSmallFileSystem() {
    if (!FMounted) return;
    // A file still open in it keeps it busy: then it goes as soon as that is closed.
    if (!Run(QStringLiteral("umount"), {FPath})) Run(QStringLiteral("umount"), {QStringLiteral("-l"), FPath});
}

bool TSmallFileSystem::Run(const QString &program, const QStringList &arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(testsupport::PatientWaitMs)) {
        FReason = QStringLiteral("%1 cannot be started: %2").arg(program, process.errorString());
        return false;
    }
    process.waitForFinished(120000);
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0) return true;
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
