// Work on folders that may hang (a network share that stops answering, a disk that is being
// pulled) off the GUI thread: the window takes what a job did once it ended, or waits for it
// a bounded time, never longer (TFolderWork, and TFolderJob for work with a result); a look at
// a folder is such a job (TFolderLooks).
// A look takes the folder's file system too, so that the window compares it with a
// recording's without a look of its own. GUI thread.
#pragma once

#include "navenv/RescuedTracks.h"

#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Work in a folder that may hang (a look, a folder made, a file written or removed there), on a
// thread of its own that is let go: a folder that hangs holds that thread until it answers, and
// the program's end does not wait for it (the process ending takes the thread with it). The
// caller asks whether it ended, or waits a bounded time, never longer. What the work finds it
// leaves in what it captured, shared with the caller, who reads it once Ended() is true (the
// end is told under a lock, after the work). GUI thread; the work runs on its own.
class TFolderWork {
public:
    explicit TFolderWork(std::function<void()> work);
    TFolderWork(const TFolderWork &) = delete;
    TFolderWork &operator=(const TFolderWork &) = delete;
    // A job still under way is left to end on its own.
    ~TFolderWork();
    bool Ended() const;
    // Until the work ended (true) or timeoutMs passed.
    bool Wait(int timeoutMs) const;
    // How long the work has run so far (until it ended).
    qint64 RunMs() const;
    struct TState;

private:
    std::shared_ptr<TState> F;
};

// One piece of work on folders that may hang, off the GUI thread: the window begins it, and
// takes its result at a later tick once it ended, or waits for it a bounded time; it never
// waits unbounded. One piece under way at most: a folder that hangs holds one thread, not one
// a tick. What the work finds or does is its result; it touches nothing the window holds. GUI
// thread (the work itself runs on its own).
template <class T>
class TFolderJob {
public:
    TFolderJob() = default;
    TFolderJob(const TFolderJob &) = delete;
    TFolderJob &operator=(const TFolderJob &) = delete;
    // Work still under way is left to end on its own: nothing waits for it.
    ~TFolderJob() = default;

    // Begun and not taken in yet.
    bool UnderWay() const { return FUnder != nullptr; }
    // On a TFolderWork: the program's end waits for none. Only when none is under way.
    void Begin(std::function<T()> work) {
        if (FUnder) return;
        auto under = std::make_shared<TUnder>();
        FUnder = under;
        under->Work = std::make_unique<TFolderWork>([under, work = std::move(work)] {
            try {
                under->Result.emplace(work());
            } catch (...) {
                under->Failed = std::current_exception();
            }
        });
    }
    // The result of the work once it ended (the job is free for the next then), else nothing;
    // what the work threw is thrown here, on the window's thread.
    std::optional<T> Take() { return Wait(0); }
    // The same, waited for at most timeoutMs.
    std::optional<T> Wait(int timeoutMs) {
        // What the work left is read once its end was told under the work's lock.
        if (!FUnder || !FUnder->Work->Wait(timeoutMs)) return std::nullopt;
        const std::shared_ptr<TUnder> under = std::move(FUnder);
        if (under->Failed) std::rethrow_exception(under->Failed);
        return std::move(under->Result);
    }

private:
    // Shared with the work's thread: work that hangs may outlive the window.
    struct TUnder {
        std::unique_ptr<TFolderWork> Work;
        std::optional<T> Result;
        std::exception_ptr Failed;
    };
    std::shared_ptr<TUnder> FUnder;
};

class TFolderLooks {
public:
    enum class TSeen { Unknown, There, Away };

    TFolderLooks() = default;
    TFolderLooks(const TFolderLooks &) = delete;
    TFolderLooks &operator=(const TFolderLooks &) = delete;
    ~TFolderLooks();

    // The look under way, or a new one, waited for at most timeoutMs; Unknown when it has not
    // ended by then. One look a folder is under way at most, so a folder that hangs holds one
    // thread, however often it is looked at. device: the file system that look found.
    TSeen LookNow(const QString &folder, int timeoutMs, TFolderDevice *device = nullptr);

private:
    struct TLook {
        bool There = false;
        TFolderDevice Device;
    };
    struct TFolder {
        QString Folder;
        TSeen Last = TSeen::Unknown;
        TFolderDevice LastDevice;
        std::unique_ptr<TFolderJob<TLook>> Under;  // the look under way, if any
    };
    TFolder &Of(const QString &folder);
    // Takes in what the look found; true when one had ended.
    static bool TakeIn(TFolder &f, const std::optional<TLook> &look);
    static void Begin(TFolder &f);
    std::vector<TFolder> FFolders;
};
