#include "platform/RegularFile.h"

#include "KvLibNav6/KvErrorCodes.h"
#include "KvLibNav6/KvFiles.h"
#include "kernel/KvInternal.h"
#include "platform/FilesCommon.h"

#include <QDir>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv {

namespace {

int32_t Judge(const struct stat &st, qint64 maxBytes) {
    if (!S_ISREG(st.st_mode)) return KvErr::InvalidArgument;
    if (maxBytes >= 0 && st.st_size > maxBytes) return KvErr::OutOfRange;
    return KvErr::Ok;
}

int32_t StatError(int error) {
    if (error == EACCES) return KvErr::AccessDenied;
    return error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG ? KvErr::NotFound : KvErr::ReadFailed;
}

QString SizeText(qint64 bytes) {
    if (bytes >= 1024 * 1024) return QStringLiteral("%1 MB").arg((bytes + (1 << 20) - 1) >> 20);
    if (bytes >= 1024) return QStringLiteral("%1 KB").arg((bytes + 1023) >> 10);
    return QStringLiteral("%1 bytes").arg(bytes);
}

}  // namespace

int OpenRegularDescriptor(const QString &path, qint64 maxBytes, int32_t &err, QString *reason) {
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    int fd = -1;
    if (native.isEmpty())
        err = KvErr::NotFound;
    else if (::stat(native.constData(), &st) != 0)
        err = StatError(errno);
    else if (err = Judge(st, maxBytes); err == KvErr::Ok) {
        fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            err = StatError(errno);
        else if (err = ::fstat(fd, &st) == 0 ? Judge(st, maxBytes) : KvErr::ReadFailed; err != KvErr::Ok) {
            ::close(fd);
            fd = -1;
        }
    }
    if (reason) *reason = RegularFileReason(err, path, maxBytes);
    return fd;
}

int32_t OpenRegularFile(const QString &path, QFile &file, qint64 maxBytes, QString *reason) {
    int32_t err = KvErr::Ok;
    const int fd = OpenRegularDescriptor(path, maxBytes, err, reason);
    if (fd < 0) return err;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (reason) *reason = RegularFileReason(KvErr::ReadFailed, path, maxBytes);
        return KvErr::ReadFailed;
    }
    return KvErr::Ok;
}

int32_t CheckRegularFile(const QString &path, qint64 maxBytes, QString *reason) {
    int32_t err = KvErr::Ok;
    const int fd = OpenRegularDescriptor(path, maxBytes, err, reason);
    if (fd >= 0) ::close(fd);
    return err;
}

int32_t ReadRegularFile(const QString &path, QByteArray &data, qint64 maxBytes, QString *reason) {
    data.clear();
    QFile f;
    int32_t err = OpenRegularFile(path, f, maxBytes, reason);
    if (err != KvErr::Ok) return err;
    data = maxBytes >= 0 ? f.read(maxBytes + 1) : f.readAll();
    if (f.error() != QFileDevice::NoError)
        err = KvErr::ReadFailed;
    else if (maxBytes >= 0 && data.size() > maxBytes)
        err = KvErr::OutOfRange;
    if (err != KvErr::Ok) {
        data.clear();
        if (reason) *reason = RegularFileReason(err, path, maxBytes);
    }
    return err;
}

QString RegularFileReason(int32_t err, const QString &path, qint64 maxBytes) {
    const QString name = QDir::toNativeSeparators(path);
    switch (err) {
    case KvErr::Ok:
        return QString();
    case KvErr::NotFound:
        return QStringLiteral("%1 does not exist.").arg(name);
    case KvErr::InvalidArgument:
        return QStringLiteral("%1 is not read: it is not a file but a pipe, a device or a folder.").arg(name);
    case KvErr::OutOfRange:
        return QStringLiteral("%1 is not read: it is larger than %2.").arg(name, SizeText(maxBytes));
    case KvErr::AccessDenied:
        return QStringLiteral("%1 is not read: reading it is not allowed.").arg(name);
    default:
        return QStringLiteral("%1 could not be read.").arg(name);
    }
}

}  // namespace kv
