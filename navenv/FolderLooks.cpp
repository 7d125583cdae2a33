#include "navenv/FolderLooks.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// Shared with the job's thread: a job that hangs may outlive its owner.
struct TFolderWork::TState {
    mutable std::mutex Lock;
    mutable std::condition_variable Ended;
    bool Done = false;
    QElapsedTimer Clock;
    qint64 RanMs = 0;
};

TFolderWork::TFolderWork(std::function<void()> work) : F(std::make_shared<TState>()) {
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

TFolderWork::~TFolderWork() = default;

bool TFolderWork::Ended() const {
    std::lock_guard<std::mutex> hold(F->Lock);
    return F->Done;
}

bool TFolderWork::Wait(int timeoutMs) const {
    std::unique_lock<std::mutex> hold(F->Lock);
    return F->Ended.wait_for(hold, std::chrono::milliseconds(std::max(timeoutMs, 0)), [this] { return F->Done; });
}

qint64 TFolderWork::RunMs() const {
    std::lock_guard<std::mutex> hold(F->Lock);
    return F->Done ? F->RanMs : F->Clock.elapsed();
}

// A look still under way is left to end on its own: nothing waits for it.
TFolderLooks::~TFolderLooks() = default;

TFolderLooks::TFolder &TFolderLooks::Of(const QString &folder) {
    for (TFolder &f : FFolders)
        if (f.Folder == folder) return f;
    FFolders.push_back(TFolder{folder, TSeen::Unknown, {}, std::make_unique<TFolderJob<TLook>>()});
    return FFolders.back();
}

bool TFolderLooks::TakeIn(TFolder &f, const std::optional<TLook> &look) {
    if (!look) return false;
    f.Last = look->There ? TSeen::There : TSeen::Away;
    f.LastDevice = look->Device;
    return true;
}

void TFolderLooks::Begin(TFolder &f) {
    f.Under->Begin([folder = f.Folder] {
        const bool there = QFileInfo(folder).isDir();
        return TLook{there, there ? FolderDevice(folder) : TFolderDevice{}};
    });
}

TFolderLooks::TSeen TFolderLooks::LookNow(const QString &folder, int timeoutMs, TFolderDevice *device) {
    TFolder &f = Of(folder);
    TakeIn(f, f.Under->Take());
    if (!f.Under->UnderWay()) Begin(f);
    if (device) *device = TFolderDevice{};
    if (!TakeIn(f, f.Under->Wait(timeoutMs))) return TSeen::Unknown;
    if (device) *device = f.LastDevice;
    return f.Last;
}
