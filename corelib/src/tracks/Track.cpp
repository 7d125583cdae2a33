// Tracks in memory, their ".trk" files and track lists.
#include "kernel/KvInternal.h"
#include "KvLibNav6/KvErrorCodes.h"
#include "KvLibNav6/KvTracks.h"
#include "tracks/TrackAwayWrite.h"
#include "tracks/TrackFile.h"
#include "tracks/TrackJournal.h"
#include "waypoints/WptLists.h"

#include <GeographicLib/Geodesic.hpp>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <memory>
#include <mutex>
#include <cmath>
#include <fcntl.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(LogTrack, "marivo.tracks")

namespace kv::trk {

namespace {

constexpr double SecondsPerDay = 86400.0;
constexpr double Deg = 180.0 / M_PI;
// A recording track is written whole every this many new points (ten minutes at one point a
// second); its journal holds the points in between.
constexpr int32_t FlushEvery = 600;
// An ended recording with points still only in memory tries its writes this often, with no
// one recording into it any more.
constexpr int EndedRetryMs = 1000;

// Makes file, empty, where no file of that name is (atomically: no other maker gets it too).
// NotFound while its folder is away; AlreadyExists when a file of that name is there.
int32_t ClaimFile(const QString &file) {
    const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
        ::close(fd);
        return KvErr::Ok;
    }
    switch (errno) {
    case EEXIST: return KvErr::AlreadyExists;
    case ENOENT:
    case ENOTDIR: return KvErr::NotFound;
    case EACCES:
    case EPERM:
    case EROFS: return KvErr::AccessDenied;
    case ENOSPC: return KvErr::DiskFull;
    default: return KvErr::WriteFailed;
    }
}

double ToRad(int32_t units) {
    return double(units) / TrackPointUnitsPerRadian;
}

// ARGB to the library's RGB (red in the low byte).
uint32_t ArgbToLibraryRgb(uint32_t argb) {
    const uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return r | g << 8 | b << 16;
}

double LegMetres(const TTrackPoint &a, const TTrackPoint &b) {
    double s12 = 0.0;
    GeographicLib::Geodesic::WGS84().Inverse(ToRad(a.Lat) * Deg, ToRad(a.Lon) * Deg,
                                             ToRad(b.Lat) * Deg, ToRad(b.Lon) * Deg, s12);
    return s12;
}

}  // namespace

class TNavTrack;

namespace {

// Every track alive, so that a file the skipper deletes reaches each track that holds it.
std::mutex LiveTracksLock;
std::vector<TNavTrack *> LiveTracks;

}  // namespace

class TNavTrack final : public INavTrack {
public:
    TNavTrack() {
        FFileName.Set(QString());
        FName.Set(QString());
        std::lock_guard<std::mutex> hold(LiveTracksLock);
        LiveTracks.push_back(this);
    }
    ~TNavTrack() override {
        {
            std::lock_guard<std::mutex> hold(LiveTracksLock);
            LiveTracks.erase(std::find(LiveTracks.begin(), LiveTracks.end(), this));
        }
        // A recording track keeps what it recorded since the last flush.
        if (FRecording && FDirty) Flush();
        if (FRecording && FWriteError != KvErr::Ok)
            qCWarning(LogTrack, "%s: released with points never written", qUtf8Printable(kv::ToQString(*FFileName.Get())));
        if (FRecording && !FFileWritten) RemoveUnwrittenFile();
    }
    TNavTrack(const TNavTrack &) = delete;
    TNavTrack &operator=(const TNavTrack &) = delete;

    const TStrWRec *GetFileName() override { return FFileName.Get(); }
    const TStrWRec *GetName() override { return FName.Get(); }
    int32_t GetPointCount() override { return int32_t(FPoints.size()); }
    void SaveToFile(const TStrWRec &file, int32_t &err) override {
        const QString own = kv::ToQString(*FFileName.Get());
        const QString target = file.Length > 0 ? kv::ToQString(file) : own;
        if (target.isEmpty()) {
            err = KvErr::InvalidArgument;
            return;
        }
        if (target == own && FFileGone) {
            err = KvErr::Ok;
            return;
        }
        // A recording's folder on another disk than the one it was written to (a disk
        // pulled, or one mounted over it) is away: a file written there would be out of reach.
        // One that holds its own file with its earlier points is its folder all the same.
        if (target == own && FRecording && !FolderOnDevice(QFileInfo(own).absolutePath(), FFolderDevice)) {
            if (!HoldsEarlierPoints(own, FPoints)) {
                err = KvErr::NotFound;
                return;
            }
            FFolderDevice = kv::FolderDisk(QFileInfo(own).absolutePath());
        }
        if (target == own && FClaim) {
            err = ClaimFile(own);
            if (err != KvErr::Ok) return;
            FClaim = false;
        }
        // Not two writers of one file at once.
        if (target == own) FAway.WaitForWrite();
        QByteArray image;
        err = Serialise(Header(), FPoints, image);
        // A track that cannot be packed leaves its file as it was.
        if (err == KvErr::Ok) err = WriteFileAtomic(target, image);
        if (err != KvErr::Ok && err != KvErr::NotDurable) return;
        if (FRecording) {
            // Saved elsewhere before the name it was given was free: the new file is its own.
            if (FClaim) {
                FClaim = false;
                FFileName.Set(target);
            }
            FAway.End();
            if (target == own && !FFolderDevice.Known) FFolderDevice = kv::FolderDisk(QFileInfo(own).absolutePath());
            // Nothing is removed from a folder that is not the recording's (its journal there is
            // of the disk that is away, or of another recording).
            RecordingWritten(err, GetPointCount(),
                             target == own || FolderOnDevice(QFileInfo(own).absolutePath(), FFolderDevice));
        } else if (FJournalPending) {
            // The journal's points are in a file now. Only a journal that continues its own
            // file exactly may stay while the save is not on disk: the next reader takes none
            // of its lines twice.
            if (target == own && (err == KvErr::Ok || FJournalGap)) RemoveJournal(own);
            FJournalPending = false;
        }
        FHeader.Cut = false;
        // Its file is elsewhere from here (a rescue copy at the end of a run): so is its folder.
        if (FRecording && target != own) FFolderDevice = kv::FolderDisk(QFileInfo(target).absolutePath());
        FFileName.Set(target);
        FDirty = false;
    }
    // The recording's file holds its first `points` points now.
    void RecordingWritten(int32_t err, int32_t points, bool ownFolder = true) {
        // A file that may not be on disk yet keeps the journal beside it: after a power cut
        // the previous file and the journal still hold every point.
        if (err == KvErr::Ok && ownFolder) FJournal.Discard(kv::ToQString(*FFileName.Get()));
        // The points the rescue journal kept are in a file now (the own one, or the copy
        // written whole at the end of a run).
        DropRescueJournal();
        FJournaled = points;
        FFileWritten = true;
        FWriteError = KvErr::Ok;
    }
    void SetColor(uint32_t argb) override {
        FHeader.ColorArgb = argb;
        FDirty = true;
    }
    void SetName(const TStrWRec &name) override {
        FName.Set(kv::ToQString(name));
        FDirty = true;
    }
    void SetWidth(float width) override {
        if (!std::isfinite(width)) return;
        FHeader.Width = width;
        FDirty = true;
    }
    void AddPoint(TDateTime timeOr0, const TGeoPoint3 &pos, int32_t &err) override {
        err = KvErr::Ok;
        if (!std::isfinite(timeOr0) || !std::isfinite(pos.Lat) || !std::isfinite(pos.Lon) ||
            std::fabs(pos.Lat) > M_PI / 2 || std::fabs(pos.Lon) > M_PI) {
            err = KvErr::OutOfRange;
            return;
        }
        TTrackPoint p;
        p.Time = timeOr0;
        p.Lat = int32_t(std::lround(pos.Lat * TrackPointUnitsPerRadian));
        p.Lon = int32_t(std::lround(pos.Lon * TrackPointUnitsPerRadian));
        if (!FPoints.empty() && FDistanceKnown) FDistance += LegMetres(FPoints.back(), p);
        FPoints.push_back(p);
        FDirty = true;
        if (!FRecording) return;
        err = WritePending();
        // While its folder is away the file is written whole by the tries of FAway alone.
        if (GetPointCount() < FNextSave || FAway.Away()) return;
        // Written whole every so many points; the journal holds those in between.
        int32_t saved = KvErr::Ok;
        SaveToFile(TStrWRec{}, saved);
        FNextSave = GetPointCount() + FlushEvery;
        if (saved == KvErr::Ok)
            err = KvErr::Ok;  // every point is in the file
        else if (err == KvErr::Ok)
            err = saved;
    }
    int32_t GetWriteError() override {
        // A journal whose folder could not be synced holds every point: none waits.
        const int32_t err = FWriteError != KvErr::Ok ? FWriteError : FJournal.SyncError();
        return err == KvErr::NotDurable ? KvErr::Ok : err;
    }
    // What a recording could not write before is written now: its file when it has none
    // yet (the journal is read only beside it), the points its journal lacks, oldest first,
    // and the sync that failed. The error of the write that failed, else 0.
    int32_t WritePending() {
        if (!FRecording || FFileGone) return KvErr::Ok;
        AppendRescueJournal();
        if (!FAway.Away()) RestoreVanishedFile();
        if (FClaim) {
            // No journal beside a file that may be another's: its reader would take it in.
            int32_t saved = KvErr::Ok;
            SaveToFile(TStrWRec{}, saved);
            if (FClaim) return Told(saved);
        }
        int32_t err = KvErr::Ok;
        if (FAway.Away()) {
            int32_t written = -1;
            err = FAway.Step([this] { return TAwayWrite::TSnapshot{Header(), FPoints}; }, written);
            if (written < 0) return Told(err);
            // Found by its own file's earlier points, the folder's disk is the recording's now.
            if (FAway.Disk().Known) FFolderDevice = FAway.Disk();
            RecordingWritten(err, written);
            FHeader.Cut = false;
                FDirty = GetPointCount() > written;
            err = KvErr::Ok;  // every point is in the file or goes to the journal below
        } else if (!FFileWritten) {
            int32_t saved = KvErr::Ok;
            SaveToFile(TStrWRec{}, saved);
            if (!FFileWritten) err = saved;
        }
        const QString file = kv::ToQString(*FFileName.Get());
        while (FJournaled < GetPointCount()) {
            int32_t written = KvErr::Ok;
            if (!FJournal.Append(file, FJournaled, FPoints[size_t(FJournaled)], written)) {
                if (err == KvErr::Ok) err = written;
                break;
            }
            ++FJournaled;
        }
        if (err == KvErr::Ok && FJournal.SyncError() != KvErr::Ok) err = FJournal.Sync();
        return Told(err);
    }
    // The error of a write of the recording, logged when it changes; err itself back.
    int32_t Told(int32_t err) {
        const int32_t waiting = err == KvErr::NotDurable ? KvErr::Ok : err;
        if (waiting != FWriteError)
            qCWarning(LogTrack, "%s: %s (%#x)", qUtf8Printable(kv::ToQString(*FFileName.Get())),
                      waiting ? "points kept in memory only" : "every point written again", unsigned(waiting));
        FWriteError = waiting;
        return err;
    }
    const TTrackPoint *GetPoint(int32_t i) override {
        return i >= 0 && i < GetPointCount() ? &FPoints[size_t(i)] : nullptr;
    }
    int32_t IndexAtTime(TDateTime utc) override {
        // Times only grow along a track. A point without a time (0: a receiver that had none
        // for it) lies after the timed point before it, so it is taken at that point's time;
        // those before the first timed point sort first.
        int32_t low = 0, high = GetPointCount();
        while (low < high) {
            const int32_t mid = low + (high - low) / 2;
            int32_t timed = mid;
            while (timed >= 0 && FPoints[size_t(timed)].Time == 0.0) --timed;
            if (timed >= 0 && utc < FPoints[size_t(timed)].Time)
                high = mid;
            else
                low = mid + 1;
        }
        return low - 1;
    }
    TDateTime GetStartTime() override { return StartTime(); }
    TDateTime GetEndTime() override { return EndTime(); }
    double GetDuration() override {
        if (!FHeader.HasTimes || FPoints.size() < 2) return 0.0;
        return (GetEndTime() - GetStartTime()) * SecondsPerDay;
    }
    double GetDistance() override { return Distance(); }
    bool HasTimes() override { return FHeader.HasTimes; }
    void SetHasTimes(bool hasTimes) override {
        FHeader.HasTimes = hasTimes;
        FDirty = true;
    }
    uint32_t GetColor() override { return ArgbToLibraryRgb(FHeader.ColorArgb); }
    bool IsCut() override { return FHeader.Cut; }
    int64_t GetSkippedJournalBytes() override { return FSkippedJournalBytes; }
    int64_t GetRefusedJournalBytes() override { return FRefusedJournalBytes; }
    void GetMotionAt(TDateTime t, float &speed, float &course) override {
        speed = 0.0f;
        course = 0.0f;
        if (!FHeader.HasTimes || FPoints.size() < 2) return;
        // The leg between the timed points around t (the first or the last leg before or
        // after them): a point without a time (0) is passed over, as a leg to or from it
        // would last since the calendar's day zero.
        int32_t from = IndexAtTime(t);
        while (from >= 0 && FPoints[size_t(from)].Time == 0.0) --from;
        if (from < 0) from = NextTimed(-1);
        int32_t to = from < 0 ? -1 : NextTimed(from);
        if (to < 0) {
            to = from;
            from = PreviousTimed(to);
        }
        if (from < 0 || to < 0) return;  // fewer than two timed points
        const TTrackPoint &a = FPoints[size_t(from)], &b = FPoints[size_t(to)];
        const double seconds = (b.Time - a.Time) * SecondsPerDay;
        double s12 = 0.0, azi1 = 0.0, azi2 = 0.0;
        GeographicLib::Geodesic::WGS84().Inverse(ToRad(a.Lat) * Deg, ToRad(a.Lon) * Deg,
                                                 ToRad(b.Lat) * Deg, ToRad(b.Lon) * Deg, s12,
                                                 azi1, azi2);
        if (seconds > 0.0) speed = float(s12 / seconds);
        double c = azi1 / Deg;
        if (c < 0.0) c += 2 * M_PI;
        course = float(c);
    }

    // The index of the first point after (before) i that has a time; -1 when none has.
    int32_t NextTimed(int32_t i) const {
        for (++i; i < int32_t(FPoints.size()); ++i)
            if (FPoints[size_t(i)].Time != 0.0) return i;
        return -1;
    }
    int32_t PreviousTimed(int32_t i) const {
        for (--i; i >= 0; --i)
            if (FPoints[size_t(i)].Time != 0.0) return i;
        return -1;
    }

    // The times of the first and last points that have one: a point without a time in a
    // timed track (0) is no time of the track's.
    TDateTime StartTime() const {
        const int32_t first = NextTimed(-1);
        return first < 0 ? 0.0 : FPoints[size_t(first)].Time;
    }
    TDateTime EndTime() const {
        const int32_t last = PreviousTimed(int32_t(FPoints.size()));
        return last < 0 ? 0.0 : FPoints[size_t(last)].Time;
    }

    THeader Header() const {
        THeader h = FHeader;
        h.Name = kv::ToQString(*FName.Get());
        h.PointCount = int32_t(FPoints.size());
        h.DistanceM = Distance();
        h.Start = StartTime();
        h.End = EndTime();
        return h;
    }
    void Flush() {
        int32_t err = KvErr::Ok;
        SaveToFile(TStrWRec{}, err);
    }

    // A recording that ends without its file ever written (a full disk all along) leaves
    // no empty file behind: nothing of the skipper's is in it, and a reader would take it
    // for a damaged track. A journal beside it that holds anything keeps both.
    void RemoveUnwrittenFile() {
        const QString own = kv::ToQString(*FFileName.Get());
        const QFileInfo info(own), journal(JournalName(own));
        // A file it never made is another's, whatever it holds.
        if (FClaim) return;
        if (own.isEmpty() || !info.isFile() || info.size() != 0 || (journal.exists() && journal.size() != 0)) return;
        // An empty file of that name on another disk than the recording's is none of its own.
        if (!FolderOnDevice(info.absolutePath(), FFolderDevice)) return;
        FJournal.Discard(own);
        if (QFile::remove(own)) qCInfo(LogTrack, "%s: never written, removed", qUtf8Printable(own));
    }

    // The skipper deleted the file this track was read from or has written (NavTrackDeleteFile,
    // from the track manager): neither a retry of waiting points, nor a flush, nor the journal
    // may bring it back. The track lets go of its file for good and lives on in memory only; its
    // journal goes too, or a later reader of a new file of that name would take its points in.
    // A file that is missing without that (a removable or network folder gone for a while, a
    // sync tool) was taken from outside: a recording, under way or ended, holds every point and
    // writes it again (RestoreVanishedFile).
    void FileDeleted() {
        // A write begun while its folder was away lands before the file goes.
        FAway.End();
        const QString own = kv::ToQString(*FFileName.Get());
        qCInfo(LogTrack, "%s: deleted, no longer written", qUtf8Printable(own));
        FFileGone = true;
        if (FRecording) FJournal.Discard(own);
        else if (FJournalPending) RemoveJournal(own);
        FRecording = false;
        FJournalPending = false;
        DropRescueJournal();
        FWriteError = KvErr::Ok;
        FDirty = false;
        FEndedRetry.reset();
    }

    // A recording whose file or journal is gone from its folder (taken from outside: see
    // FileDeleted) holds every point in memory: the file is written whole again from them,
    // now or, while its folder is away, with every later write that is tried, the failure told
    // through GetWriteError as any other. The journal it wrote stays until that write is done:
    // should the folder come back and the program be killed before, the file there and its
    // journal still hold every point they held.
    void RestoreVanishedFile() {
        if (!FRecording || !FFileWritten) return;
        const QString own = kv::ToQString(*FFileName.Get());
        const QString folder = QFileInfo(own).absolutePath();
        if (QFileInfo::exists(own) && FJournal.InPlace() && FolderOnDevice(folder, FFolderDevice)) return;
        qCWarning(LogTrack, "%s: gone from its folder while recording; written again from memory",
                  qUtf8Printable(own));
        // Lines appended to a journal that is no longer in its folder would reach no reader;
        // the one of that name goes once the file is written whole (RecordingWritten).
        FJournal.Close();
        FFileWritten = false;
        FJournaled = 0;
        // A folder that is away, or another device's folder in its place, is waited for off
        // this thread (see TAwayWrite).
        if (!FolderOnDevice(folder, FFolderDevice)) FAway.Begin(own, KvErr::NotFound, FFolderDevice);
    }

    // The own ship handed the recording back. Points it could not write wait in memory: no one
    // records into it any more, so it tries its writes itself, on the thread of the
    // application's event loop, until every point is written (or its file is deleted).
    void EndRecording() {
        QCoreApplication *app = QCoreApplication::instance();
        if (!app || QThread::currentThread() != app->thread() || !FRecording) return;
        FEndedRetry = std::make_unique<QTimer>();
        FEndedRetry->setInterval(EndedRetryMs);
        QObject::connect(FEndedRetry.get(), &QTimer::timeout, [this] {
            WritePending();
            if (!FRecording || (!FAway.Away() && FWriteError == KvErr::Ok)) FEndedRetry->stop();
        });
        FEndedRetry->start();
    }

    // A copy of the recording kept elsewhere while its points wait in memory
    // (NavTrackKeepRescueCopy): written whole once, with every point so far, then each later
    // point goes into the journal beside it as it comes. The premise: a copy whole once per
    // time away costs the window's thread what the recording's own whole write every
    // FlushEvery points costs it anyway (bench_waypoints BM_RecordingRescueCopy against
    // BM_RecordingWholeWrite: the same for a day's track and for the most a file holds), and a
    // line a point no more than the own journal. Rewriting the copy every few seconds instead
    // would cost that whole write each time.
    void KeepRescueCopy(const QString &copy, int32_t &err) {
        err = KvErr::Ok;
        DropRescueJournal();
        if (copy.isEmpty()) return;
        if (!FRecording || copy == kv::ToQString(*FFileName.Get())) {
            err = KvErr::InvalidArgument;
            return;
        }
        QByteArray image;
        err = Serialise(Header(), FPoints, image);
        if (err == KvErr::Ok) err = WriteFileAtomic(copy, image);
        if (err != KvErr::Ok && err != KvErr::NotDurable) return;
        err = KvErr::Ok;
        // A journal of an earlier copy of that name would add its points to this one.
        RemoveJournal(copy);
        FRescueCopy = copy;
        FRescueJournaled = GetPointCount();
        FRescueJournal.Begin(copy);
    }
    void AppendRescueJournal() {
        if (FRescueCopy.isEmpty()) return;
        while (FRescueJournaled < GetPointCount()) {
            int32_t err = KvErr::Ok;
            // A line that could not be written waits for the next point; the points stay in
            // memory, and in the copy written whole at the end of the run.
            if (!FRescueJournal.Append(FRescueCopy, FRescueJournaled, FPoints[size_t(FRescueJournaled)], err)) {
                if (err != FRescueError)
                    qCWarning(LogTrack, "%s: rescue journal not written (%#x)", qUtf8Printable(FRescueCopy),
                              unsigned(err));
                FRescueError = err;
                return;
            }
            FRescueError = KvErr::Ok;
            ++FRescueJournaled;
        }
    }
    // The journal beside the copy goes; the copy is its maker's.
    void DropRescueJournal() {
        if (FRescueCopy.isEmpty()) return;
        FRescueJournal.Discard(FRescueCopy);
        FRescueCopy.clear();
        FRescueJournaled = 0;
        FRescueError = KvErr::Ok;
    }

    // The distance of a loaded track is not taken from its file but computed from its
    // points, when first needed: a season's track loads without a geodesic per point.
    double Distance() const {
        if (!FDistanceKnown) {
            FDistance = 0.0;
            for (size_t i = 1; i < FPoints.size(); ++i)
                FDistance += LegMetres(FPoints[i - 1], FPoints[i]);
            FDistanceKnown = true;
        }
        return FDistance;
    }

    THeader FHeader;
    std::vector<TTrackPoint> FPoints;
    mutable double FDistance = 0.0;
    mutable bool FDistanceKnown = true;
    kv::TOwnedText FFileName, FName;
    bool FRecording = false;
    bool FDirty = false;
    // A recording whose file its maker could not make (its folder away): the first write
    // makes it, and a file of that name found there is another's, never written over.
    bool FClaim = false;
    // The skipper deleted the file (FileDeleted).
    bool FFileGone = false;
    // A recording: its journal, the points in its file or journal (those after wait in
    // memory for a write to succeed), whether its file was written once, when it is due to
    // be written whole again, and the error of the write that left points in memory only.
    TJournalWriter FJournal;
    int32_t FJournaled = 0;
    bool FFileWritten = false;
    int32_t FNextSave = FlushEvery;
    int32_t FWriteError = KvErr::Ok;
    // A loaded track: the journal beside its file that was not taken in (a file cut short,
    // a live recording's) and whether it continues the file with a gap.
    bool FJournalPending = false;
    bool FJournalGap = false;
    int64_t FSkippedJournalBytes = 0;
    int64_t FRefusedJournalBytes = 0;
    // The tries of a recording whose folder is away.
    TAwayWrite FAway;
    // The disk of the folder the recording was written in; not Known until known.
    kv::TFolderDisk FFolderDevice;
    // The rescue copy while the points wait (KeepRescueCopy), the points in it or its
    // journal, and the error of the journal's last line that failed.
    QString FRescueCopy;
    TJournalWriter FRescueJournal;
    int32_t FRescueJournaled = 0;
    int32_t FRescueError = KvErr::Ok;
    // The tries of an ended recording with points waiting (EndRecording).
    std::unique_ptr<QTimer> FEndedRetry;
};

// The track of a ".trk" file with the points of its journal, if a recording was cut short.
// Opened (takeJournalIn), the points go into the file and the journal goes; a file that
// cannot be written keeps its journal for the next reader, and the points come back all the
// same. A file cut short is left as it is, journal and all, until the user saves it: the
// opener tells what the cut cost first. A look at the file's information writes nothing.
std::unique_ptr<TNavTrack> Load(const QString &path, int32_t &err, bool takeJournalIn) {
    auto t = std::make_unique<TNavTrack>();
    err = ReadFile(path, t->FHeader, t->FPoints);
    if (err != KvErr::Ok) return nullptr;
    t->FName.Set(t->FHeader.Name);
    t->FFileName.Set(path);
    t->FDistanceKnown = false;  // the stored distance is not trusted; computed when needed
    const TJournal journal = ReadJournal(path, t->GetPointCount());
    if (!journal.Exists) return t;
    // Not a journal a recording wrote: left where it is, unread, for the opener to tell.
    t->FRefusedJournalBytes = journal.RefusedBytes;
    if (journal.RefusedBytes > 0) return t;
    t->FPoints.insert(t->FPoints.end(), journal.Points.begin(), journal.Points.end());
    // A live journal may end in the line being written: nothing of it is lost, and it stays.
    if (journal.Live) return t;
    t->FSkippedJournalBytes = journal.SkippedBytes;
    t->FJournalPending = true;
    t->FJournalGap = journal.Gap;
    if (!takeJournalIn || t->FHeader.Cut) return t;
    if (journal.Points.empty()) {
        RemoveJournal(path);
        t->FJournalPending = false;
        return t;
    }
    int32_t saved = KvErr::Ok;
    t->SaveToFile(TStrWRec{}, saved);
    if (saved != KvErr::Ok && saved != KvErr::NotDurable)
        qCWarning(LogTrack, "%s: journal not taken in (%#x)", qUtf8Printable(path), unsigned(saved));
    return t;
}

int32_t WritePending(INavTrack &track) {
    auto *own = dynamic_cast<TNavTrack *>(&track);
    return own ? own->WritePending() : KvErr::Ok;
}

TAwayWriteTries AwayWriteTries(INavTrack &track) {
    auto *own = dynamic_cast<TNavTrack *>(&track);
    if (!own) return {};
    return {own->FAway.TriesBegun(), own->FAway.TriesEnded()};
}

INavTrack *RecordingWithPoints(const QString &file, std::vector<TTrackPoint> points, int32_t &err) {
    auto t = std::make_unique<TNavTrack>();
    t->FFileName.Set(file);
    t->FName.Set(QFileInfo(file).completeBaseName());
    t->FPoints = std::move(points);
    t->FDistanceKnown = false;
    t->FRecording = true;
    t->FFolderDevice = kv::FolderDisk(QFileInfo(file).absolutePath());
    t->FJournal.Begin(file);
    t->SaveToFile(TStrWRec{}, err);
    t->FNextSave = t->GetPointCount() + FlushEvery;
    return t.release();
}

bool HoldsEarlierPoints(const QString &file, const std::vector<TTrackPoint> &points, bool emptyHolds,
                        int32_t *held) {
    int32_t err = KvErr::Ok;
    // With the points of its journal: a disk pulled between two whole writes holds the
    // newest of them there. Read only, nothing taken in.
    const std::unique_ptr<TNavTrack> track = Load(file, err, false);
    if (!track || err != KvErr::Ok || track->FPoints.size() > points.size()) return false;
    if (held) *held = int32_t(track->FPoints.size());
    if (track->FPoints.empty()) return emptyHolds;
    for (size_t i = 0; i < track->FPoints.size(); ++i) {
        const TTrackPoint &a = track->FPoints[i], &b = points[i];
        if (a.Time != b.Time || a.Lat != b.Lat || a.Lon != b.Lon) return false;
    }
    return true;
}

void EndRecording(INavTrack &track) {
    if (auto *own = dynamic_cast<TNavTrack *>(&track)) own->EndRecording();
}

float TrackWidth(INavTrack &track) {
    auto *own = dynamic_cast<TNavTrack *>(&track);
    return own ? own->FHeader.Width : 0.0f;
}

}  // namespace kv::trk

using kv::trk::TNavTrack;

bool NavTrackFileHoldsEarlierPoints(const TStrWRec &file, INavTrack *track, int32_t &heldPoints) {
    heldPoints = 0;
    if (!track) return false;
    std::vector<TTrackPoint> points(size_t(std::max(track->GetPointCount(), 0)));
    for (size_t i = 0; i < points.size(); ++i) points[i] = *track->GetPoint(int32_t(i));
    return kv::trk::HoldsEarlierPoints(kv::ToQString(file), points, true, &heldPoints);
}

INavTrack *NavTrackCreate1() {
    return new TNavTrack();
}

INavTrack *NavTrackCreate2(const TStrWRec &file, bool compress) {
    auto *t = new TNavTrack();
    const QString path = kv::ToQString(file);
    t->FFileName.Set(path);
    t->FName.Set(QFileInfo(path).completeBaseName());
    t->FHeader.Compressed = compress;
    t->FRecording = !path.isEmpty();
    t->FClaim = t->FRecording && !QFileInfo::exists(path) && !QFileInfo(path).isSymLink();
    // The folder the caller made the file in is the recording's; unknown while it is away,
    // and then taken from the folder its file is first written in.
    if (t->FRecording) t->FFolderDevice = kv::FolderDisk(QFileInfo(path).absolutePath());
    if (t->FClaim) {
        // Its journal begins with the file, once the file is its own.
        t->WritePending();
    } else if (t->FRecording) {
        // The journal comes first: a recording cut short before its file holds a track is
        // told by it from any other empty file (NavTrackRemoveEmptyRecording). The caller
        // made the file empty: give it a valid empty track at once, which lets the journal
        // go again. A file that cannot be written now is tried again with the points.
        t->FJournal.Begin(path);
        t->WritePending();
    }
    return t;
}

void NavTrackKeepRescueCopy(INavTrack *track, const TStrWRec &copyFile, int32_t &err) {
    auto *own = dynamic_cast<TNavTrack *>(track);
    if (!own) {
        err = KvErr::InvalidArgument;
        return;
    }
    own->KeepRescueCopy(kv::ToQString(copyFile), err);
}

INavTrack *NavTrackCreate3(const TStrWRec &file, int32_t &err) {
    return kv::trk::Load(kv::ToQString(file), err, true).release();
}

INavTrackList *NavTrackListCreate(int32_t) {
    return new kv::wpt::TObjectList<INavTrackList>();
}

void NavTrackGetInfoFromFile(const TStrWRec &file, IStrW *nameOut, bool &hasTimes,
                             TDateTime &start, TDateTime &end, int32_t &pointCount,
                             double &distanceM, uint32_t &colour, float &width, int32_t &extra,
                             int32_t &err) {
    const QString path = kv::ToQString(file);
    kv::trk::THeader h;
    // A journal beside the file: a recording cut short, read whole so its points count. One
    // larger than any recording writes is not read, by the opener either.
    if (kv::trk::JournalToRead(path)) {
        const auto track = kv::trk::Load(path, err, false);
        if (track) h = track->Header();
    } else {
        err = kv::trk::ReadHeader(path, h);
    }
    if (err != KvErr::Ok) return;
    kv::SetStrW(nameOut, h.Name);
    hasTimes = h.HasTimes;
    start = h.Start;
    end = h.End;
    pointCount = h.PointCount;
    distanceM = h.DistanceM;
    colour = kv::trk::ArgbToLibraryRgb(h.ColorArgb);
    width = h.Width;
    extra = h.Extra;
}

bool NavTrackRemoveEmptyRecording(const TStrWRec &file) {
    const QString path = kv::ToQString(file);
    if (!kv::trk::RemoveEmptyRecording(path)) return false;
    qCInfo(LogTrack, "%s: a recording cut short before it was written, removed", qUtf8Printable(path));
    return true;
}

void NavTrackDeleteFile(const TStrWRec &file, int32_t &err) {
    err = KvErr::Ok;
    const QString path = kv::ToQString(file);
    if (path.isEmpty()) {
        err = KvErr::InvalidArgument;
        return;
    }
    // Every track of the file lets go of it first: none writes it or its journal again once
    // it is gone. Told under the registry's lock: a track released on another thread meanwhile
    // waits for it.
    {
        const QString key = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
        std::lock_guard<std::mutex> hold(kv::trk::LiveTracksLock);
        for (TNavTrack *t : kv::trk::LiveTracks) {
            const QString own = kv::ToQString(*t->FFileName.Get());
            if (!t->FFileGone && !own.isEmpty() && QDir::cleanPath(QFileInfo(own).absoluteFilePath()) == key)
                t->FileDeleted();
        }
    }
    if (!QFile::remove(path) && QFileInfo::exists(path)) {
        err = KvErr::AccessDenied;
        return;
    }
    kv::trk::RemoveJournal(path);
}

void NavTrackGetFileDamage(const TStrWRec &file, bool &cut, int64_t &skippedJournalBytes,
                           int64_t &refusedJournalBytes, int32_t &err) {
    cut = false;
    skippedJournalBytes = 0;
    refusedJournalBytes = 0;
    const QString path = kv::ToQString(file);
    kv::trk::THeader h;
    err = kv::trk::ReadHeader(path, h);
    if (err != KvErr::Ok) return;
    cut = h.Cut;
    const kv::trk::TJournal journal = kv::trk::ReadJournal(path, h.PointCount);
    if (journal.Exists && !journal.Live) skippedJournalBytes = journal.SkippedBytes;
    refusedJournalBytes = journal.RefusedBytes;
}
