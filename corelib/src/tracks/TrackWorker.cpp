#include "tracks/TrackWorker.h"

#include "platform/HungFiles.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

namespace kv::trk {

namespace {

int64_t WorkerNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::mutex WorkerGateLock;
std::function<void(const QString &)> &WorkerGate() {
    static std::function<void(const QString &)> gate;
    return gate;
}

void PassWorkerGate(const QString &folder) {
    std::function<void(const QString &)> gate;
    {
        std::lock_guard<std::mutex> hold(WorkerGateLock);
        gate = WorkerGate();
    }
    if (gate) gate(folder);
}

}  // namespace

struct TTrackWorker::TShared {
    std::mutex Lock;
    std::condition_variable Wake, Ended;
    std::deque<std::function<void()>> Jobs;
    std::function<void()> Idle;
    int IdleMs = 1000;
    QString Folder;
    quint64 Device = 0;  // the folder's file system (st_dev), once a job found it
    int64_t Posted = 0, Finished = 0;
    int64_t InJobSinceMs = -1;  // -1 while no job runs
    bool Quit = false, Gone = false;

    bool StuckLocked() const { return InJobSinceMs >= 0 && WorkerNowMs() - InJobSinceMs > StuckMs; }

    void Run() {
        std::unique_lock<std::mutex> hold(Lock);
        for (;;) {
            if (Jobs.empty() && !Quit)
                Wake.wait_for(hold, std::chrono::milliseconds(IdleMs), [this] { return !Jobs.empty() || Quit; });
            if (Jobs.empty() && Quit) break;
            std::function<void()> job;
            const bool idle = Jobs.empty();
            if (idle) {
                job = Idle;
            } else {
                job = std::move(Jobs.front());
                Jobs.pop_front();
            }
            const QString folder = Folder;
            const quint64 device = Device;
            InJobSinceMs = WorkerNowMs();
            hold.unlock();
            {
                const TFileSystemCall call(device);
                PassWorkerGate(folder);
                if (job) job();
                // What the job held goes here, off the owner's lock.
                job = nullptr;
            }
            hold.lock();
            InJobSinceMs = -1;
            if (!idle) ++Finished;
            Ended.notify_all();
        }
        // What the idle job holds goes here too, as a job's own, not with the owner.
        std::function<void()> idle = std::move(Idle);
        InJobSinceMs = WorkerNowMs();
        hold.unlock();
        idle = nullptr;
        hold.lock();
        InJobSinceMs = -1;
        Gone = true;
        Ended.notify_all();
    }
};

std::function<void(const QString &)> SetTrackWorkerGate(std::function<void(const QString &)> gate) {
    std::lock_guard<std::mutex> hold(WorkerGateLock);
    return std::exchange(WorkerGate(), std::move(gate));
}

TTrackWorker::TTrackWorker(std::function<void()> idle, int idleMs) : F(std::make_shared<TShared>()) {
    F->Idle = std::move(idle);
    F->IdleMs = idleMs;
    // The thread holds the shared state itself: let go, it outlives this object.
    FThread = std::thread([shared = F] { shared->Run(); });
}

TTrackWorker::~TTrackWorker() {
    int64_t last = 0;
    {
        std::lock_guard<std::mutex> hold(F->Lock);
        F->Quit = true;
        last = F->Posted;
    }
    F->Wake.notify_all();
    Wait(last, WaitBoundMs);
    bool gone = false;
    {
        std::unique_lock<std::mutex> hold(F->Lock);
        // The jobs are done: the thread ends at once (an idle job under way ends first).
        if (F->Finished >= last && !F->StuckLocked())
            F->Ended.wait_for(hold, std::chrono::milliseconds(StuckMs), [this] { return F->Gone || F->StuckLocked(); });
        gone = F->Gone;
    }
    if (gone)
        FThread.join();
    else
        FThread.detach();
}

int64_t TTrackWorker::Post(std::function<void()> job) {
    int64_t number = 0;
    {
        std::lock_guard<std::mutex> hold(F->Lock);
        F->Jobs.push_back(std::move(job));
        number = ++F->Posted;
    }
    F->Wake.notify_all();
    return number;
}

bool TTrackWorker::Wait(int64_t job, int64_t boundMs, bool giveUpWhenStuck) {
    std::unique_lock<std::mutex> hold(F->Lock);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    while (F->Finished < job) {
        if ((giveUpWhenStuck && F->StuckLocked()) || F->Gone) return false;
        // Woken at each job's end, and in time to see the one under way turn stuck.
        const int64_t stuckIn = F->InJobSinceMs >= 0 ? F->InJobSinceMs + StuckMs + 1 - WorkerNowMs() : StuckMs;
        const auto next = std::min(until, std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max<int64_t>(stuckIn, 1)));
        if (F->Ended.wait_until(hold, next) == std::cv_status::timeout && std::chrono::steady_clock::now() >= until)
            return F->Finished >= job;
    }
    return true;
}

bool TTrackWorker::Stuck() const {
    std::lock_guard<std::mutex> hold(F->Lock);
    return F->StuckLocked();
}

void TTrackWorker::SetFolder(const QString &folder) {
    std::lock_guard<std::mutex> hold(F->Lock);
    F->Folder = folder;
}

std::function<void(const QString &)> TTrackWorker::FolderSetter() const {
    // Not owned: the jobs that call it are the worker's own, which holds the state while they
    // run, and the one who keeps the setter (a recording) is held by the worker's idle job: a
    // setter that held the state would keep both alive for good.
    return [weak = std::weak_ptr<TShared>(F)](const QString &folder) {
        if (const std::shared_ptr<TShared> shared = weak.lock()) {
            std::lock_guard<std::mutex> hold(shared->Lock);
            shared->Folder = folder;
        }
    };
}

std::function<void(quint64)> TTrackWorker::DeviceSetter() const {
    // Not owned, as FolderSetter.
    return [weak = std::weak_ptr<TShared>(F)](quint64 device) {
        if (const std::shared_ptr<TShared> shared = weak.lock()) {
            std::lock_guard<std::mutex> hold(shared->Lock);
            shared->Device = device;
        }
    };
}

}  // namespace kv::trk
