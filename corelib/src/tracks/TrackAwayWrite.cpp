#include "tracks/TrackAwayWrite.h"

#include "KvLibNav6/KvErrorCodes.h"

#include <QFileInfo>
#include <QThreadPool>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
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

void TAwayWrite::Begin(const QString &file, int32_t err) {
    WaitForWrite();
    FJob.reset();
    FAway = true;
    FFile = file;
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
            QThreadPool::globalInstance()->start([job, snapshot, file = FFile] {
                QByteArray image;
                int32_t result = Serialise(snapshot->Header, snapshot->Points, image);
                if (result == KvErr::Ok) result = WriteFileAtomic(file, image);
                job->Finish(result);
            });
            return FError;
        }
        FError = err;
        if (FWriting) {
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
    QThreadPool::globalInstance()->start([job, folder] {
        job->Finish(QFileInfo(folder).isDir() ? KvErr::Ok : KvErr::NotFound);
    });
    return FError;
}

}  // namespace kv::trk
