/*
 * Routes the two sync calls either to functions installed through SetDiskSync or, for each member
 * left empty, to the system's fdatasync and fsync. The installed pair lives in a function-local
 * static guarded by a mutex. Each call copies the pair under the lock and runs the copy unlocked,
 * so a replacement installed meanwhile does not affect a sync already under way.
 */
#include "platform/DiskSync.h"

#include <QFile>
#include <QMutex>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace kv {

namespace {

QMutex &Lock() {
    static QMutex mutex;
    return mutex;
}

TDiskSync &Installed() {
    static TDiskSync sync;
    return sync;
}

TDiskSync Current() {
    QMutexLocker lock(&Lock());
    return Installed();
}

bool SystemFileData(int fd) {
    int rc;
    do rc = ::fdatasync(fd);
    while (rc != 0 && errno == EINTR);
    return rc == 0;
}

bool SystemFolder(const QString &folder) {
    // The folder is opened only to get a descriptor that fsync can flush; O_DIRECTORY makes a path
    // that is not a folder fail here with false.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    int rc;
    do rc = ::fsync(fd);
    while (rc != 0 && errno == EINTR);
    ::close(fd);
    return rc == 0;
}

}  // namespace

bool SyncFileData(int fd) {
    const TDiskSync sync = Current();
    return sync.FileData ? sync.FileData(fd) : SystemFileData(fd);
}

bool SyncFolder(const QString &folder) {
    const TDiskSync sync = Current();
    return sync.Folder ? sync.Folder(folder) : SystemFolder(folder);
}

TDiskSync SetDiskSync(TDiskSync sync) {
    QMutexLocker lock(&Lock());
    TDiskSync previous = std::move(Installed());
    Installed() = std::move(sync);
    return previous;
}

}  // namespace kv
