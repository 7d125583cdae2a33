#include "tracks/TrackAwayWrite.h"

#include "KvLibNav6/KvErrorCodes.h"

#include <QFile>
#include <QFileInfo>
#include <QThreadPool>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <cstring>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <utility>

namespace kv::trk {

namespace {

qint64 SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::function<qint64()> &Clock() {
    static std::function<qint64()> clock = SteadyMs;
    return clock;
}

// The file system's own id where it has one (ext4 and btrfs derive it from the disk's UUID, so
// a disk plugged in again under another device number is still the recording's), else the
// device number; the same rule as the program's rescue notes keep.
int64_t StatDevice(const QString &folder) {
    const QByteArray path = QFile::encodeName(folder);
    struct stat st {};
    if (::stat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return -1;
    struct statfs fs {};
    uint64_t id = 0;
    static_assert(sizeof(fs.f_fsid) <= sizeof(id));
    if (::statfs(path.constData(), &fs) == 0) std::memcpy(&id, &fs.f_fsid, sizeof(fs.f_fsid));
    // Kept non-negative: -1 means no folder.
    return int64_t((id != 0 ? id : uint64_t(st.st_dev)) & 0x7fffffffffffffffULL);
}

std::mutex DeviceLookLock;
std::function<int64_t(const QString &)> &DeviceLook() {
    static std::function<int64_t(const QString &)> look = StatDevice;
    return look;
}

}  // namespace

int64_t FolderDevice(const QString &folder) {
    std::function<int64_t(const QString &)> look;
    {
        std::lock_guard<std::mutex> hold(DeviceLookLock);
        look = DeviceLook();
    }
    return look(folder);
}

bool FolderOnDevice(const QString &folder, int64_t device) {
    const int64_t found = FolderDevice(folder);
    return found >= 0 && (device < 0 || found == device);
}

std::function<int64_t(const QString &)> SetFolderDeviceLook(std::function<int64_t(const QString &)> look) {
    std::lock_guard<std::mutex> hold(DeviceLookLock);
    return std::exchange(DeviceLook(), look ? std::move(look) : std::function<int64_t(const QString &)>(StatDevice));
}

std::function<qint64()> SetAwayWriteClock(std::function<qint64()> clock) {
    return std::exchange(Clock(), clock ? std::move(clock) : std::function<qint64()>(SteadyMs));
}

// A try on the pool: it holds what it needs itself, so that a look at a folder that hangs
// may outlive its track.
struct TAwayWrite::TJob {
    std::mutex Lock;
    std::condition_variable Ended;
    bool Done = false;
    int32_t Error = KvErr::Ok;

    void Finish(int32_t err) {
        {
            std::lock_guard<std::mutex> hold(Lock);
            Error = err;
            Done = true;
        }
        Ended.notify_all();
    }
    bool Poll(int32_t &err) {
        std::lock_guard<std::mutex> hold(Lock);
        err = Error;
        return Done;
    }
    void Wait() {
        std::unique_lock<std::mutex> hold(Lock);
        Ended.wait(hold, [this] { return Done; });
    }
};

TAwayWrite::~TAwayWrite() {
    WaitForWrite();
}

void TAwayWrite::Begin(const QString &file, int32_t err, int64_t device) {
    WaitForWrite();
    FJob.reset();
    FAway = true;
    FFile = file;
    FDevice = device;
    FError = err;
    FPauseMs = FirstPauseMs;
    FNextTryMs = Clock()() + LookPauseMs;
}

void TAwayWrite::End() {
    WaitForWrite();
    FJob.reset();
    FAway = false;
}

void TAwayWrite::WaitForWrite() {
    if (FJob && FWriting) FJob->Wait();
}

int32_t TAwayWrite::Step(const std::function<TSnapshot()> &take, int32_t &written) {
    written = -1;
    if (!FAway) return KvErr::Ok;
    if (FJob) {
        int32_t err = KvErr::Ok;
        if (!FJob->Poll(err)) return FError;
        FJob.reset();
        ++FEnded;
        if (FWriting && (err == KvErr::Ok || err == KvErr::NotDurable)) {
            FAway = false;
            written = FJobPoints;
            return err;
        }
        if (!FWriting && err == KvErr::Ok) {
            // The folder is back: the write follows at once.
            auto snapshot = std::make_shared<const TSnapshot>(take());
            auto job = std::make_shared<TJob>();
            FJob = job;
            ++FBegun;
            FWriting = true;
            FJobPoints = int32_t(snapshot->Points.size());
            QThreadPool::globalInstance()->start([job, snapshot, file = FFile, device = FDevice] {
                QByteArray image;
                int32_t result = Serialise(snapshot->Header, snapshot->Points, image);
                // Looked at once more: a disk pulled since the look leaves a folder of the
                // name that is not the recording's.
                if (result == KvErr::Ok)
                    result = FolderOnDevice(QFileInfo(file).absolutePath(), device) ? WriteFileAtomic(file, image)
                                                                                    : KvErr::NotFound;
                job->Finish(result);
            });
            return FError;
        }
        FError = err;
        if (FWriting && err != KvErr::NotFound) {
            // The folder is there but the write failed: the pause grows, so that a disk that
            // stays full is not written whole every second.
            FNextTryMs = Clock()() + FPauseMs;
            FPauseMs = std::min(FPauseMs * 2, LongestPauseMs);
        } else {
            // Still away: looked at again soon, a stat and no more.
            FNextTryMs = Clock()() + LookPauseMs;
        }
        return FError;
    }
    if (Clock()() < FNextTryMs) return FError;
    auto job = std::make_shared<TJob>();
    FJob = job;
    ++FBegun;
    FWriting = false;
    const QString folder = QFileInfo(FFile).absolutePath();
    QThreadPool::globalInstance()->start([job, folder, device = FDevice] {
        job->Finish(FolderOnDevice(folder, device) ? KvErr::Ok : KvErr::NotFound);
    });
    return FError;
}

}  // namespace kv::trk
