// Looks at folders that may hang (a network share that stops answering, a disk that is being
// pulled) off the GUI thread: the window asks what the last look found and never waits for
// one, or waits a bounded time. One look a folder is under way at most, so a folder that hangs
// holds one pool thread, not one a tick. A look takes the folder's file system too, so that
// the window compares it with a recording's without a look of its own. GUI thread.
#pragma once

#include "navenv/RescuedTracks.h"

#include <QString>
#include <memory>
#include <vector>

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
        std::shared_ptr<TLook> Under;  // the look under way, if any
    };
    TFolder &Of(const QString &folder);
    // Takes in the look under way if it ended; true then.
    static bool TakeIn(TFolder &f);
    static void Begin(TFolder &f);
    std::vector<TFolder> FFolders;
};
