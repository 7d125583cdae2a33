#include "navenv/FolderLooks.h"

#include <QFileInfo>
#include <QThreadPool>
#include <chrono>
#include <condition_variable>
#include <mutex>

// Shared with the pool thread: a look that hangs may outlive the window.
struct TFolderLooks::TLook {
    std::mutex Lock;
    std::condition_variable Ended;
    bool Done = false;
    bool There = false;
};

// A look still under way is left to end on its own: nothing waits for it.
TFolderLooks::~TFolderLooks() = default;

TFolderLooks::TFolder &TFolderLooks::Of(const QString &folder) {
    for (TFolder &f : FFolders)
        if (f.Folder == folder) return f;
    FFolders.push_back(TFolder{folder, TSeen::Unknown, nullptr});
    return FFolders.back();
}

bool TFolderLooks::TakeIn(TFolder &f) {
    if (!f.Under) return false;
    std::lock_guard<std::mutex> hold(f.Under->Lock);
    if (!f.Under->Done) return false;
    f.Last = f.Under->There ? TSeen::There : TSeen::Away;
    // Reset after the guard is gone.
    return true;
}

void TFolderLooks::Begin(TFolder &f) {
    auto look = std::make_shared<TLook>();
    f.Under = look;
    QThreadPool::globalInstance()->start([look, folder = f.Folder] {
        const bool there = QFileInfo(folder).isDir();
        {
            std::lock_guard<std::mutex> hold(look->Lock);
            look->There = there;
            look->Done = true;
        }
        look->Ended.notify_all();
    });
}

TFolderLooks::TSeen TFolderLooks::Seen(const QString &folder) {
    TFolder &f = Of(folder);
    if (TakeIn(f)) f.Under.reset();
    if (!f.Under) Begin(f);
    return f.Last;
}

TFolderLooks::TSeen TFolderLooks::LookNow(const QString &folder, int timeoutMs) {
    TFolder &f = Of(folder);
    if (TakeIn(f)) f.Under.reset();
    if (!f.Under) Begin(f);
    std::shared_ptr<TLook> look = f.Under;
    std::unique_lock<std::mutex> hold(look->Lock);
    if (!look->Ended.wait_for(hold, std::chrono::milliseconds(timeoutMs), [&] { return look->Done; }))
        return TSeen::Unknown;
    hold.unlock();
    TakeIn(f);
    f.Under.reset();
    return f.Last;
}
