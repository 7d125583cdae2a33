// A recording's file written whole again while its folder is away (a removable or network
// folder gone for a while). Packing and writing the whole track takes time in proportion to its
// points, and looking at a folder that is away may hang: both happen on a pool thread, and
// they are tried again after a pause that doubles up to a bound. The recording's own thread
// (the window's, through the navigation tick) only looks whether a try has ended, whatever the
// track's length; the points are copied for a write once a try found the folder back.
// A look is a single stat off the thread and is repeated every LookPauseMs while the folder is
// away, so that a folder that comes back is written within seconds: a program killed or a
// track deleted in the meantime would lose every point since the folder went. Only a write
// that fails with the folder there (no room, no right to write) waits a pause that doubles up
// to LongestPauseMs before its next try.
//
// A folder is the recording's only while it lies on the device the recording was written to:
// the empty mount point a pulled disk leaves, or another disk mounted over the folder, is a
// folder of that name but not the one whose file holds the track, and is away like a folder
// that is gone (a write there would be hidden, or hide the track, once the disk is back).
#pragma once

#include "kernel/TestApi.h"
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
    // follows after LookPauseMs. device: the folder's device when the recording was written
    // there (FolderDevice), -1 when unknown: then any folder of that name is taken.
    void Begin(const QString &file, int32_t err, int64_t device);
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
    int64_t FDevice = -1;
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

// The file system a folder lies on (its own id, else its device number), -1 when it is no
// folder (gone, not reachable). Called on any thread.
int64_t FolderDevice(const QString &folder);
// Whether folder is there on device (any folder there when device is -1).
bool FolderOnDevice(const QString &folder, int64_t device);
// The look FolderDevice takes; tests put their own in place (a disk pulled or mounted over a
// folder without mounting anything). It is called on pool threads too. Returns the one it
// replaces; an empty one brings back the file system's own.
KVLIB_TEST_API std::function<int64_t(const QString &)> SetFolderDeviceLook(std::function<int64_t(const QString &)> look);

}  // namespace kv::trk
