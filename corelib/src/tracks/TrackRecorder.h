// The file work of a recording track, done on a thread of the recording's own (TTrackWorker)
// and never on the thread that records: its file and journal (TRecorder) and the rescue copy
// kept elsewhere while its points wait (TRescueWriter), each on a worker of its own, so that a
// folder that stops answering holds neither the window nor the copy in a folder that answers.
// Each keeps its own copy of what it writes (the header and the points, handed over as they
// come), and is touched only by its worker's jobs; what the recording's thread reads back is
// the small report under its lock.
#pragma once

#include "tracks/TrackAwayWrite.h"
#include "tracks/TrackFile.h"
#include "tracks/TrackJournal.h"

#include <QString>
#include <mutex>
#include <vector>

namespace kv::trk {

// A recording track is written whole every this many new points (ten minutes at one point a
// second); its journal holds the points in between.
inline constexpr int32_t RecordingFlushEvery = 600;

double TrackLegMetres(const TTrackPoint &a, const TTrackPoint &b);
// The header of a file of these points: h with its name, count, distance and times.
THeader TrackHeaderOf(THeader h, const QString &name, const std::vector<TTrackPoint> &points, double distanceM);

// What the recording's thread reads of its writer.
struct TRecorderReport {
    int32_t WriteError = 0;      // as INavTrack::GetWriteError tells it
    int32_t AwayBegun = 0, AwayEnded = 0;
    // The points the file and its journal hold, all written as they came; -1 while a write
    // failed. Once that is every point, the rescue copy's journal may go.
    int32_t Kept = -1;
};

// The recording's file and journal. Every member but the report is its worker's alone.
class TRecorder {
public:
    explicit TRecorder(const QString &file);

    // Jobs, on the worker.
    // The first: whether the file is there to take (else it is claimed with the first write),
    // the folder's disk, the journal opened.
    void Start();
    void Added(const TTrackPoint &p);
    void HeaderChanged(const THeader &h, const QString &name);
    // The file written whole again (the recording's own name).
    int32_t Save();
    // The recording's points are in target up to `points` (written by the rescue writer):
    // its file from here.
    void Moved(const QString &target, int32_t err, int32_t points);
    // What waits is tried now (as each second with no job does).
    void Retry();
    // Each second with no job: a retry while points wait, a journal sync that is due.
    void Idle();
    void FileDeleted();
    // The own ship handed the recording back: from here it is tried only while points wait.
    void Ended();
    // The end of the track: what it recorded since the last whole write is written.
    void Release();

    TRecorderReport Report() const {
        std::lock_guard<std::mutex> hold(FReportLock);
        return FReport;
    }
    // The worker's folder follows the file's (for the test's gate).
    std::function<void(const QString &)> FolderChanged;
    // And its file system's device number, each time a look found it.
    std::function<void(quint64)> DiskChanged;

    // The initial points of a recording made with points (RecordingWithPoints).
    void TakePoints(std::vector<TTrackPoint> points);

private:
    int32_t WritePending();
    int32_t SaveOwn();
    // ownFolder false: the file's folder is not on the recording's disk; nothing is removed there.
    void RecordingWritten(int32_t err, int32_t points, bool ownFolder = true);
    void SetFolderDevice(const kv::TFolderDisk &disk);
    void RestoreVanishedFile();
    void RemoveUnwrittenFile();
    int32_t Told(int32_t err);
    void Publish();
    THeader Header() const { return TrackHeaderOf(FHeader, FName, FPoints, FDistance); }

    THeader FHeader;
    QString FName, FFile;
    std::vector<TTrackPoint> FPoints;
    double FDistance = 0.0;
    bool FDirty = false;
    // A recording whose file its maker could not make (its folder away): the first write
    // makes it, and a file of that name found there is another's, never written over.
    bool FClaim = false;
    bool FFileGone = false;
    TJournalWriter FJournal;
    int32_t FJournaled = 0;
    bool FFileWritten = false;
    int32_t FNextSave = RecordingFlushEvery;
    bool FStarted = false, FEnded = false;
    int32_t FWriteError = 0;
    TAwayWrite FAway;
    // The disk of the folder the recording was written in; not Known until known.
    kv::TFolderDisk FFolderDevice;
    mutable std::mutex FReportLock;
    TRecorderReport FReport;
};

// The rescue copy of a recording whose points wait (NavTrackKeepRescueCopy) and a whole write of
// the recording elsewhere (SaveToFile to another name). Every member is its worker's alone;
// the points come as a snapshot with the copy, and one by one after it while it is kept.
class TRescueWriter {
public:
    // Writes copy whole from the points and begins its journal; err of the write.
    int32_t Keep(const QString &copy, const THeader &h, std::vector<TTrackPoint> points);
    void Added(const TTrackPoint &p);
    // The journal beside the copy goes; the copy is its maker's.
    void Drop();
    // The recording written whole into target; the copy's journal goes when target is whole.
    int32_t SaveWhole(const QString &target, const THeader &h, const std::vector<TTrackPoint> &points);
    void Idle();

private:
    void Append();

    QString FCopy;
    TJournalWriter FJournal;
    std::vector<TTrackPoint> FPoints;
    int32_t FJournaled = 0;
    int32_t FError = 0;
};

}  // namespace kv::trk
