#include "navenv/FolderLooks.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// Shared with the job's thread: a job that hangs may outlive its owner.
struct TFolderJob::TState {
    mutable std::mutex Lock;
    mutable std::condition_variable Ended;
    bool Done = false;
    QElapsedTimer Clock;
    qint64 RanMs = 0;
};

TFolderJob::TFolderJob(std::function<void()> work) : F(std::make_shared<TState>()) {
    F->Clock.start();
    // A thread of its own, let go: a folder that hangs (a share that stops answering) holds it
    // until it answers, and the program's end must not wait for that, as it waits for the
    // application's pool. The process ending takes the thread with it.
    std::thread([state = F, work = std::move(work)] {
        if (work) work();
        {
            std::lock_guard<std::mutex> hold(state->Lock);
            state->Done = true;
            state->RanMs = state->Clock.elapsed();
        }
        state->Ended.notify_all();
    }).detach();
}

TFolderJob::~TFolderJob() = default;

bool TFolderJob::Ended() const {
    std::lock_guard<std::mutex> hold(F->Lock);
    return F->Done;
}

bool TFolderJob::Wait(int timeoutMs) const {
    std::unique_lock<std::mutex> hold(F->Lock);
    return F->Ended.wait_for(hold, std::chrono::milliseconds(std::max(timeoutMs, 0)), [this] { return F->Done; });
}

qint64 TFolderJob::RunMs() const {
    std::lock_guard<std::mutex> hold(F->Lock);
    return F->Done ? F->RanMs : F->Clock.elapsed();
}

// What a look found; read once its job ended.
struct TFolderLooks::TLook {
    bool There = false;
    TFolderDevice Device;
};

// A look still under way is left to end on its own: nothing waits for it.
TFolderLooks::~TFolderLooks() = default;

TFolderLooks::TFolder &TFolderLooks::Of(const QString &folder) {
    for (TFolder &f : FFolders)
        if (f.Folder == folder) return f;
    FFolders.push_back(TFolder{folder, TSeen::Unknown, {}, nullptr, nullptr});
    return FFolders.back();
}

bool TFolderLooks::TakeIn(TFolder &f) {
    if (!f.Under || !f.Under->Ended()) return false;
    f.Last = f.Found->There ? TSeen::There : TSeen::Away;
    f.LastDevice = f.Found->Device;
    // Reset by the caller.
    return true;
}

void TFolderLooks::Begin(TFolder &f) {
    auto look = std::make_shared<TLook>();
    f.Found = look;
    f.Under = std::make_shared<TFolderJob>([look, folder = f.Folder] {
        look->There = QFileInfo(folder).isDir();
        look->Device = look->There ? FolderDevice(folder) : TFolderDevice{};
    });
}

TFolderLooks::TSeen TFolderLooks::Seen(const QString &folder, TFolderDevice *device) {
    TFolder &f = Of(folder);
    const bool ended = TakeIn(f);
    const bool unanswered = f.Under && !ended;
    if (ended) f.Under.reset();
    if (!f.Under) Begin(f);
    if (device) *device = unanswered ? TFolderDevice{} : f.LastDevice;
    return unanswered ? TSeen::Unknown : f.Last;
}

TFolderLooks::TSeen TFolderLooks::LookNow(const QString &folder, int timeoutMs, TFolderDevice *device) {
    TFolder &f = Of(folder);
    if (TakeIn(f)) f.Under.reset();
    if (!f.Under) Begin(f);
    if (device) *device = TFolderDevice{};
    if (!f.Under->Wait(timeoutMs)) return TSeen::Unknown;
    TakeIn(f);
    f.Under.reset();
    if (device) *device = f.LastDevice;
    return f.Last;
}
