#include "tracks/TrackAwayWrite.h"

#include "platform/HungFiles.h"

#include "KvLibNav6/KvErrorCodes.h"

#include <QFile>
#include <QDateTime>
#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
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

}  // namespace

bool FolderOnDevice(const QString &folder, const kv::TFolderDisk &disk) {
    const kv::TFolderDisk found = kv::FolderDisk(folder);
    return found.Known && (!disk.Known || kv::SameDisk(disk, found));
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
    // Of a look: the folder is there on another disk and holds the own file (its size and
    // time), which a write may find to hold the recording's earlier points.
    bool OwnFileElsewhere = false;
    qint64 OwnSize = -1, OwnTime = -1;
    // Of a write: the disk it found the folder on.
    kv::TFolderDisk Disk;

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

// Not waited for: the last of a recording may go on the window's thread, and a write in a
// folder that hangs would hold it for as long as the folder does. The write holds all it
// touches (its job, the points, the file's name and disk), so it may outlive this object and
// lands, or fails, once the folder answers. The premise: every other writer of the file waits
// for a write under way before it writes (SaveOwn, Begin, End), and once the recording goes
// none is left, so no later write of the recording's can be overtaken by this older one.
TAwayWrite::~TAwayWrite() = default;

void TAwayWrite::Begin(const QString &file, int32_t err, const kv::TFolderDisk &disk) {
    WaitForWrite();
    FJob.reset();
    FAway = true;
    FFile = file;
    FDisk = disk;
    FRefusedSize = FRefusedTime = -1;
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
        const std::shared_ptr<TJob> ended = std::exchange(FJob, nullptr);
        ++FEnded;
        if (FWriting && (err == KvErr::Ok || err == KvErr::NotDurable)) {
            FAway = false;
            FDisk = ended->Disk;
            written = FJobPoints;
            return err;
        }
        // Another disk's folder with a file of the recording's name: a write looks whether it
        // holds the recording's earlier points, once for each state of that file.
        const bool ownFileElsewhere = !FWriting && ended->OwnFileElsewhere &&
                                      (ended->OwnSize != FRefusedSize || ended->OwnTime != FRefusedTime);
        if (!FWriting && (err == KvErr::Ok || ownFileElsewhere)) {
            // The folder is back: the write follows at once.
            auto snapshot = std::make_shared<const TSnapshot>(take());
            auto job = std::make_shared<TJob>();
            FJob = job;
            ++FBegun;
            FWriting = true;
            FJobPoints = int32_t(snapshot->Points.size());
            if (ownFileElsewhere) {
                FRefusedSize = ended->OwnSize;
                FRefusedTime = ended->OwnTime;
            }
            std::thread([job, snapshot, file = FFile, disk = FDisk] {
                const kv::TFileSystemCall call(disk.Device);
                QByteArray image;
                int32_t result = Serialise(snapshot->Header, snapshot->Points, image);
                // Looked at once more: a disk pulled since the look leaves a folder of the
                // name that is not the recording's. A folder that holds the recording's own
                // file with its earlier points is the recording's on whatever disk: its disk
                // is the recording's from now on.
                const QString folder = QFileInfo(file).absolutePath();
                job->Disk = kv::FolderDisk(folder);
                const bool own = job->Disk.Known && (!disk.Known || kv::SameDisk(disk, job->Disk) ||
                                                     HoldsEarlierPoints(file, snapshot->Points));
                if (result == KvErr::Ok) result = own ? WriteFileAtomic(file, image) : KvErr::NotFound;
                job->Finish(result);
            }).detach();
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
    std::thread([job, folder, file = FFile, disk = FDisk] {
        const kv::TFileSystemCall call(disk.Device);
        if (FolderOnDevice(folder, disk)) {
            job->Finish(KvErr::Ok);
            return;
        }
        const QFileInfo own(file);
        if (own.isFile()) {
            job->OwnFileElsewhere = true;
            job->OwnSize = own.size();
            job->OwnTime = own.lastModified().toMSecsSinceEpoch();
        }
        job->Finish(KvErr::NotFound);
    }).detach();
    return FError;
}

}  // namespace kv::trk
