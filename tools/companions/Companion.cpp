#include "Companion.h"

#include "KvLibNav6/KvErrorCodes.h"
#include "platform/RegularDescriptor.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <unistd.h>

namespace companion {

std::unique_ptr<QLockFile> TakeLock(const QString &productGuid) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    auto lock = std::make_unique<QLockFile>(QDir(folder).filePath(productGuid + QLatin1Char('1')));
    // A lock left by a program that died is taken over; a living holder keeps it.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) return nullptr;
    return lock;
}

QString FolderFrom(const char *variable, const QString &fallback) {
    const QString named = qEnvironmentVariable(variable);
    return named.isEmpty() ? fallback : named;
}

QString SwitchValue(const QStringList &args, const QString &name) {
    const qsizetype at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : QString();
}

bool OpenOutside(const QString &name, QFile &file, qint64 maxBytes, int32_t &err) {
    const int fd = kv::OpenRegularNative(QFile::encodeName(name).constData(), maxBytes, err);
    if (fd < 0) return false;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        err = KvErr::ReadFailed;
        return false;
    }
    return true;
}

QString RefusalText(int32_t err) {
    switch (err) {
    case KvErr::NotFound:
        return QStringLiteral("is missing.");
    case KvErr::InvalidArgument:
        return QStringLiteral("is not a file but a pipe, a device or a folder.");
    case KvErr::OutOfRange:
        return QStringLiteral("is larger than a file of its kind can be.");
    case KvErr::AccessDenied:
        return QStringLiteral("may not be read.");
    default:
        return QStringLiteral("cannot be read.");
    }
}

bool CopyFolder(const QString &source, const QString &target, qint64 maxBytes, QString &error) {
    // Pipes, devices and sockets are listed too: left out, the copy would lack a file unsaid.
    QDirIterator it(source, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString copy = QDir(target).filePath(QDir(source).relativeFilePath(file));
        QFile in;
        int32_t err = KvErr::Ok;
        if (!OpenOutside(file, in, maxBytes, err)) {
            error = QStringLiteral("cannot copy %1: it %2").arg(file, RefusalText(err));
            return false;
        }
        switch (kv::JudgeFill(in.handle())) {
        case kv::TFileFill::Filled:
        case kv::TFileFill::Empty:
            break;
        case kv::TFileFill::Sparse:
            error = QStringLiteral("cannot copy %1: parts of it were never written (a sparse file).").arg(file);
            return false;
        case kv::TFileFill::Unknown:
            error = QStringLiteral("cannot copy %1: it %2").arg(file, RefusalText(KvErr::ReadFailed));
            return false;
        }
        QSaveFile out(copy);
        bool ok = QDir().mkpath(QFileInfo(copy).absolutePath()) && out.open(QIODevice::WriteOnly);
        while (ok && !in.atEnd()) {
            const QByteArray block = in.read(1 << 20);
            ok = !block.isEmpty() && out.write(block) == block.size();
        }
        if (!ok || !out.commit()) {
            error = QStringLiteral("cannot copy %1 to %2").arg(file, copy);
            return false;
        }
    }
    return true;
}

}  // namespace companion
