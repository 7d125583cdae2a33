// A recording's file written whole again while its folder is away (a removable or network
// folder gone for a while). Packing and writing the whole track takes time in proportion to its
// points, and looking at a folder that is away may hang: both happen on a thread of their own
// that is let go (a folder that hangs holds it until it answers, and neither the recording nor
// the program's end waits for it), and they are tried again after a pause that doubles up to a
// bound. The recording's writer only looks whether a try has ended, whatever the track's
// length; the points are copied for a write once a try found the folder back.
// A look is a single stat off the thread and is repeated every LookPauseMs while the folder is
// away, so that a folder that comes back is written within seconds: a program killed or a
// track deleted in the meantime would lose every point since the folder went. Only a write
// that fails with the folder there (no room, no right to write) waits a pause that doubles up
// to LongestPauseMs before its next try.
//
// A folder is the recording's only while it lies on the disk the recording was written to
// (platform/FolderDisk.h), or while it holds the recording's own file with the recording's
// earlier points (a disk whose name changed or could not be read): the empty mount point a
// pulled disk leaves, or another disk mounted over the folder, is a folder of that name but
// not the one whose file holds the track, and is away like a folder that is gone (a write
// there would be hidden, or hide the track, once the disk is back).
#pragma once

#include "kernel/TestApi.h"
#include "platform/FolderDisk.h"
#include "tracks/TrackFile.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace kv::trk {

class TAwayWrite {
public:
    static constexpr qint64 LookPauseMs = 1000;
    static constexpr qint64 FirstPauseMs = 2000;
    static constexpr qint64 LongestPauseMs = 64000;

    // What a write puts into the file: the header and the points at the time it began.
    struct TSnapshot {
        THeader Header;
        std::vector<TTrackPoint> Points;
    };

    TAwayWrite() = default;
    TAwayWrite(const TAwayWrite &) = delete;
    TAwayWrite &operator=(const TAwayWrite &) = delete;
    ~TAwayWrite();

    bool Away() const { return FAway; }
    // The folder of file was found away; err is told until a write succeeds. The first look
    // follows after LookPauseMs. disk: the folder's disk when the recording was written there
    // (not Known when unknown: then any folder of that name is taken).
    void Begin(const QString &file, int32_t err, const kv::TFolderDisk &disk);
    // The disk the last write found the folder on (the recording's from then on: a folder
    // taken by its own file's earlier points may be on a disk known by another name).
    const kv::TFolderDisk &Disk() const { return FDisk; }
    // On the recording's thread, each time it would write. Starts a try when its pause is
    // over, and takes in one that ended. Gives the error to tell; `written` is the number of
    // points in the file when a write succeeded now (Away is false then), else -1.
    int32_t Step(const std::function<TSnapshot()> &take, int32_t &written);
    // The file was written from elsewhere: no more tries (a write under way ends first).
    void End();
    // Returns when no write of the file is under way (a look at the folder is not waited for:
    // it writes nothing).
    void WaitForWrite();
    // Tries begun and ended (looks at the folder and writes).
    int32_t TriesBegun() const { return FBegun; }
    int32_t TriesEnded() const { return FEnded; }

    struct TJob;

private:
    bool FAway = false;
    QString FFile;
    kv::TFolderDisk FDisk;
    // The own file the last write found on another disk without the recording's earlier
    // points (its size and time): looked at again only once it changed.
    qint64 FRefusedSize = -1, FRefusedTime = -1;
    int32_t FError = 0;
    qint64 FPauseMs = FirstPauseMs;  // after a write that failed with the folder there
    qint64 FNextTryMs = 0;
    std::shared_ptr<TJob> FJob;
    bool FWriting = false;     // FJob writes the file (else it looks at the folder)
    int32_t FJobPoints = 0;    // the points FJob writes
    int32_t FBegun = 0, FEnded = 0;
};

// The monotonic clock of the pauses, in milliseconds; tests put their own in place. Returns
// the one it replaces; an empty one brings back the steady clock.
KVLIB_TEST_API std::function<qint64()> SetAwayWriteClock(std::function<qint64()> clock);

// Whether folder is there on disk (any folder there when disk is not Known).
bool FolderOnDevice(const QString &folder, const kv::TFolderDisk &disk);
// Whether file (with its journal) holds a track whose points begin points: a recording's own
// file with its earlier points, whatever disk it is on now. A track of no point holds them
// only with emptyHolds: it tells nothing of whose file it is. held: the points it holds.
bool HoldsEarlierPoints(const QString &file, const std::vector<TTrackPoint> &points, bool emptyHolds = false,
                        int32_t *held = nullptr);

}  // namespace kv::trk
