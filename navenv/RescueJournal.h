// Rescue copies kept while a recording runs. A recording whose points cannot reach its own
// file (its folder away, its disk full) holds them in memory until a write succeeds: a killed
// program or a power cut would lose every one of them, and no end of the run could keep them
// in a rescue copy. So as soon as its points wait, the recording gets a rescue copy,
// "<name>.trk" with its note in the first rescue folder that takes it (navenv/RescuedTracks.h),
// and the core library appends each later point to the journal beside that copy as it comes
// (NavTrackKeepRescueCopy). A start after a kill finds the copy as any other and takes it in
// with its journal; the copy holds at least the points its note names. Once the recording's
// own file holds every point again the copy, its note and its journal go; the end of the run
// writes a recording still waiting whole into its copy. One place keeps a waiting recording:
// its copy with the journal beside it, which the close question names.
//
// A rescue folder may hang as a recording's folder may (a data folder on a share): the window's
// thread decides, and never looks at, makes or writes in a rescue folder itself. The folder is
// chosen and made, the note written and a copy removed by jobs off it (TFolderWork), the copy
// written by the track's own rescue worker; each tick takes in what ended since. GUI thread.
#pragma once

#include "navenv/ObjectReleases.h"
#include "navenv/RescuedTracks.h"

#include <KvLibNav6/KvTracks.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TLiveRescueCopies {
public:
    TLiveRescueCopies();
    TLiveRescueCopies(const TLiveRescueCopies &) = delete;
    TLiveRescueCopies &operator=(const TLiveRescueCopies &) = delete;
    ~TLiveRescueCopies();

    // Every copy whose recording holds every point in its own file again goes with its note
    // and journal (removed off this thread), and no line is appended to that journal any more
    // (first, each tick, and before such a recording is released). A copy that cannot be
    // removed (its folder read-only now) stays, logged so: the next start finds its points in
    // the own file.
    void LetGoWritten();
    // The copy that keeps track's points, once it is made (written with its note); empty while
    // it is being made, and when it has none.
    QString CopyOf(INavTrack *track) const;
    // The recording of its own file own, when its points wait in memory (its write error),
    // gets a copy in the first of rescueFolders that takes it, unless it has one: begun here,
    // carried on at each later call with what the jobs found meanwhile. A copy that could not
    // be made anywhere is tried again after RetryMs. ownDevice: the file system own was
    // recorded to (when Known), which its note keeps. Never waits.
    void Keep(INavTrack *track, const QString &own, const TFolderDevice &ownDevice, const QStringList &rescueFolders);
    // The copy of track being made is carried on until it is made, could be made nowhere, or
    // deadline passes: for the close question and the end of the run, which would rather name
    // a copy than none.
    void Settle(INavTrack *track, const QDeadlineTimer &deadline);
    // The end of the run: a recording that has a copy is written whole into it and its note
    // tells every point; one that has none yet gets one now (Keep, Settle). The copy's file, or
    // empty when none is made by deadline. A copy that cannot be written whole (its folder
    // read-only or full now) whose journal holds every point all the same is kept as it is, err
    // 0; else a new copy takes it (the old one keeps its journal: it holds the points as they
    // came), err: of the last write tried. Waits for the jobs until deadline at most: a rescue
    // folder that hangs leaves its job to end on its own.
    QString KeepWhole(INavTrack *track, const QString &own, const TFolderDevice &ownDevice,
                      const QStringList &rescueFolders, const QDeadlineTimer &deadline, int32_t &err);

    static constexpr qint64 RetryMs = 60000;
    // A rescue folder whose job has not ended after this long is taken for one that does not
    // answer, and the next folder is tried: the premise (as the recordings' workers take it) is
    // that a look, a folder made or a note written takes milliseconds on a folder that answers.
    static constexpr qint64 StuckMs = 2000;

private:
    struct TLive;
    TLive *Of(INavTrack *track) const;
    // Carries on with what the job under way found; never waits.
    void Advance(TLive &live);
    // The copy of live, made or in the making, goes off this thread.
    static void Remove(TLive &live);
    void Forget(const TLive *live);
    std::vector<std::unique_ptr<TLive>> FLive;
    // Recordings whose copy could not be made, and when it is tried again.
    struct TRetry {
        QString Own;
        qint64 AtMs = 0;
    };
    std::vector<TRetry> FRetries;
    QElapsedTimer FClock;
};
