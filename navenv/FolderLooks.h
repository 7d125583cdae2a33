// Looks at folders that may hang (a network share that stops answering, a disk that is being
// pulled) off the GUI thread: the window asks what the last look found and never waits for
// one, or waits a bounded time. One look a folder is under way at most, so a folder that hangs
// holds one pool thread, not one a tick. A look takes the folder's file system too, so that
// the window compares it with a recording's without a look of its own. GUI thread.
#pragma once

#include "navenv/RescuedTracks.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

// Work in a folder that may hang (a look, a folder made, a file written or removed there), on a
// thread of its own that is let go: a folder that hangs holds that thread until it answers, and
// the program's end does not wait for it (the process ending takes the thread with it). The
// caller asks whether it ended, or waits a bounded time, never longer. What the work finds it
// leaves in what it captured, shared with the caller, who reads it once Ended() is true (the
// end is told under a lock, after the work). GUI thread; the work runs on its own.
class TFolderJob {
public:
    explicit TFolderJob(std::function<void()> work);
    TFolderJob(const TFolderJob &) = delete;
    TFolderJob &operator=(const TFolderJob &) = delete;
    // A job still under way is left to end on its own.
    ~TFolderJob();
    bool Ended() const;
    // Until the work ended (true) or timeoutMs passed.
    bool Wait(int timeoutMs) const;
    // How long the work has run so far (until it ended).
    qint64 RunMs() const;
    struct TState;

private:
    std::shared_ptr<TState> F;
};

class TFolderLooks {
public:
    enum class TSeen { Unknown, There, Away };

    TFolderLooks() = default;
    TFolderLooks(const TFolderLooks &) = delete;
    TFolderLooks &operator=(const TFolderLooks &) = delete;
    ~TFolderLooks();

    // What the last look at folder found, when it ended since the call before; Unknown before
    // the first, and while the look begun at the call before has not ended (a folder that does
    // not answer within a tick is not taken for there on an older look). A new look begins
    // when none is under way. device: the file system that look found.
    TSeen Seen(const QString &folder, TFolderDevice *device = nullptr);
    // The look under way, or a new one, waited for at most timeoutMs; Unknown when it has not
    // ended by then.
    TSeen LookNow(const QString &folder, int timeoutMs, TFolderDevice *device = nullptr);

private:
    struct TLook;
    struct TFolder {
        QString Folder;
        TSeen Last = TSeen::Unknown;
        TFolderDevice LastDevice;
        // The look under way, if any, and what it finds.
        std::shared_ptr<TFolderJob> Under;
        std::shared_ptr<TLook> Found;
    };
    TFolder &Of(const QString &folder);
    // Takes in the look under way if it ended; true then.
    static bool TakeIn(TFolder &f);
    static void Begin(TFolder &f);
    std::vector<TFolder> FFolders;
};
