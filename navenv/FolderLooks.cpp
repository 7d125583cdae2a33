#include "navenv/FolderLooks.h"

#include <QFileInfo>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// Shared with the pool thread: a look that hangs may outlive the window.
struct TFolderLooks::TLook {
    std::mutex Lock;
    std::condition_variable Ended;
    bool Done = false;
    bool There = false;
    TFolderDevice Device;
};

// A look still under way is left to end on its own: nothing waits for it.
TFolderLooks::~TFolderLooks() = default;

TFolderLooks::TFolder &TFolderLooks::Of(const QString &folder) {
    for (TFolder &f : FFolders)
        if (f.Folder == folder) return f;
    FFolders.push_back(TFolder{folder, TSeen::Unknown, {}, nullptr});
    return FFolders.back();
}

bool TFolderLooks::TakeIn(TFolder &f) {
    if (!f.Under) return false;
    std::lock_guard<std::mutex> hold(f.Under->Lock);
    if (!f.Under->Done) return false;
    f.Last = f.Under->There ? TSeen::There : TSeen::Away;
    f.LastDevice = f.Under->Device;
    // Reset after the guard is gone.
    return true;
}

void TFolderLooks::Begin(TFolder &f) {
    auto look = std::make_shared<TLook>();
    f.Under = look;
    // A thread of its own, let go: a folder that hangs (a share that stops answering) holds it
    // until it answers, and the program's end must not wait for that, as it waits for the
    // application's pool. The process ending takes the thread with it.
    std::thread([look, folder = f.Folder] {
        const bool there = QFileInfo(folder).isDir();
        const TFolderDevice device = there ? FolderDevice(folder) : TFolderDevice{};
        {
            std::lock_guard<std::mutex> hold(look->Lock);
            look->There = there;
            look->Device = device;
            look->Done = true;
        }
        look->Ended.notify_all();
    }).detach();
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
    std::shared_ptr<TLook> look = f.Under;
    std::unique_lock<std::mutex> hold(look->Lock);
    if (device) *device = TFolderDevice{};
    if (!look->Ended.wait_for(hold, std::chrono::milliseconds(timeoutMs), [&] { return look->Done; }))
        return TSeen::Unknown;
    hold.unlock();
    TakeIn(f);
    f.Under.reset();
    if (device) *device = f.LastDevice;
    return f.Last;
}
