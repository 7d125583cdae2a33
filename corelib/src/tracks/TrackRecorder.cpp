#include "tracks/TrackRecorder.h"

#include "KvLibNav6/KvErrorCodes.h"

#include <GeographicLib/Geodesic.hpp>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(LogRecorder, "marivo.tracks")

namespace kv::trk {

namespace {

constexpr double RecorderDeg = 180.0 / M_PI;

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

QString FolderOf(const QString &file) {
    return QFileInfo(file).absolutePath();
}

int32_t FirstTimed(const std::vector<TTrackPoint> &points) {
    for (size_t i = 0; i < points.size(); ++i)
        if (points[i].Time != 0.0) return int32_t(i);
    return -1;
}

int32_t LastTimed(const std::vector<TTrackPoint> &points) {
    for (size_t i = points.size(); i-- > 0;)
        if (points[i].Time != 0.0) return int32_t(i);
    return -1;
}

}  // namespace

double TrackLegMetres(const TTrackPoint &a, const TTrackPoint &b) {
    double s12 = 0.0;
    const auto deg = [](int32_t units) { return double(units) / TrackPointUnitsPerRadian * RecorderDeg; };
    GeographicLib::Geodesic::WGS84().Inverse(deg(a.Lat), deg(a.Lon), deg(b.Lat), deg(b.Lon), s12);
    return s12;
}

THeader TrackHeaderOf(THeader h, const QString &name, const std::vector<TTrackPoint> &points, double distanceM) {
    h.Name = name;
    h.PointCount = int32_t(points.size());
    h.DistanceM = distanceM;
    // The times of the first and last points that have one: a point without a time in a
    // timed track (0) is no time of the track's.
    const int32_t first = FirstTimed(points), last = LastTimed(points);
    h.Start = first < 0 ? 0.0 : points[size_t(first)].Time;
    h.End = last < 0 ? 0.0 : points[size_t(last)].Time;
    return h;
}

TRecorder::TRecorder(const QString &file) : FFile(file) {}

void TRecorder::TakePoints(std::vector<TTrackPoint> points) {
    FPoints = std::move(points);
    FDistance = 0.0;
    for (size_t i = 1; i < FPoints.size(); ++i) FDistance += TrackLegMetres(FPoints[i - 1], FPoints[i]);
    FDirty = true;
    FNextSave = int32_t(FPoints.size()) + RecordingFlushEvery;
}

void TRecorder::Start() {
    FStarted = true;
    // The folder's disk as the program knows it (kv::KnowFolderDisk) is the recording's: a
    // folder found on another disk now is the bare mount point a pulled disk leaves, and the
    // points wait for the disk. Else the disk the folder is on now; unknown while it is away,
    // and then taken from the folder its file is first written in.
    const QString folder = FolderOf(FFile);
    kv::TFolderDisk known;
    SetFolderDevice(kv::KnownDiskOf(folder, known) && !kv::OnKnownDisk(folder) ? known : kv::FolderDisk(folder));
    FClaim = !QFileInfo::exists(FFile) && !QFileInfo(FFile).isSymLink();
    if (!FClaim) {
        // The journal comes first: a recording cut short before its file holds a track is
        // told by it from any other empty file (NavTrackRemoveEmptyRecording). The caller
        // made the file empty: give it a valid empty track at once, which lets the journal
        // go again. A file that cannot be written now is tried again with the points.
        FJournal.Begin(FFile);
    }
    // Its journal begins with the file, once the file is its own.
    WritePending();
    Publish();
}

void TRecorder::HeaderChanged(const THeader &h, const QString &name) {
    FHeader = h;
    FName = name;
    FDirty = true;
}

void TRecorder::Added(const TTrackPoint &p) {
    if (FFileGone) return;
    if (!FPoints.empty()) FDistance += TrackLegMetres(FPoints.back(), p);
    FPoints.push_back(p);
    FDirty = true;
    WritePending();
    // While its folder is away the file is written whole by the tries of FAway alone.
    if (int32_t(FPoints.size()) >= FNextSave && !FAway.Away()) {
        // Written whole every so many points; the journal holds those in between.
        SaveOwn();
        FNextSave = int32_t(FPoints.size()) + RecordingFlushEvery;
    }
    Publish();
}

int32_t TRecorder::Save() {
    const int32_t err = SaveOwn();
    Publish();
    return err;
}

int32_t TRecorder::SaveOwn() {
    if (FFileGone) return KvErr::Ok;
    // A recording's folder on another disk than the one it was written to (a disk pulled, or
    // one mounted over it) is away: a file written there would be out of reach. One that holds
    // its own file with its earlier points is its folder all the same.
    if (!FolderOnDevice(FolderOf(FFile), FFolderDevice)) {
        if (!HoldsEarlierPoints(FFile, FPoints)) return KvErr::NotFound;
        SetFolderDevice(kv::FolderDisk(FolderOf(FFile)));
    }
    int32_t err = KvErr::Ok;
    if (FClaim) {
        err = ClaimFile(FFile);
        if (err != KvErr::Ok) return err;
        FClaim = false;
    }
    // Not two writers of one file at once.
    FAway.WaitForWrite();
    QByteArray image;
    err = Serialise(Header(), FPoints, image);
    // A track that cannot be packed leaves its file as it was.
    if (err == KvErr::Ok) err = WriteFileAtomic(FFile, image);
    if (err != KvErr::Ok && err != KvErr::NotDurable) return err;
    FAway.End();
    if (!FFolderDevice.Known) SetFolderDevice(kv::FolderDisk(FolderOf(FFile)));
    RecordingWritten(err, int32_t(FPoints.size()));
    FHeader.Cut = false;
    FDirty = false;
    return err;
}

void TRecorder::Moved(const QString &target, int32_t err, int32_t points) {
    if (FFileGone) return;
    const QString old = FFile;
    FAway.End();
    // The old journal's points are in target now. It goes only from a folder on the
    // recording's own disk: another disk in its place holds someone else's files.
    if (err == KvErr::Ok && FolderOnDevice(FolderOf(old), FFolderDevice))
        FJournal.Discard(old);
    else
        FJournal.Close();
    FFile = target;
    FClaim = false;
    SetFolderDevice(kv::FolderDisk(FolderOf(target)));
    if (FolderChanged) FolderChanged(FolderOf(target));
    // Target's journal, if any, is of an earlier copy of that name: it goes.
    RecordingWritten(err, points);
    FHeader.Cut = false;
    FDirty = int32_t(FPoints.size()) > points;
    Publish();
}

void TRecorder::SetFolderDevice(const kv::TFolderDisk &disk) {
    FFolderDevice = disk;
    if (disk.Known && DiskChanged) DiskChanged(disk.Device);
}

void TRecorder::RecordingWritten(int32_t err, int32_t points, bool ownFolder) {
    // A file that may not be on disk yet keeps the journal beside it: after a power cut
    // the previous file and the journal still hold every point.
    if (err == KvErr::Ok && ownFolder) FJournal.Discard(FFile);
    FJournaled = points;
    FFileWritten = true;
    FWriteError = KvErr::Ok;
}

int32_t TRecorder::WritePending() {
    if (FFileGone) return KvErr::Ok;
    if (!FAway.Away()) RestoreVanishedFile();
    if (FClaim) {
        // No journal beside a file that may be another's: its reader would take it in.
        const int32_t saved = SaveOwn();
        if (FClaim) return Told(saved);
    }
    int32_t err = KvErr::Ok;
    if (FAway.Away()) {
        int32_t written = -1;
        err = FAway.Step([this] { return TAwayWrite::TSnapshot{Header(), FPoints}; }, written);
        if (written < 0) return Told(err);
        // Found by its own file's earlier points, the folder's disk is the recording's now.
        if (FAway.Disk().Known) SetFolderDevice(FAway.Disk());
        RecordingWritten(err, written);
        FHeader.Cut = false;
        FDirty = int32_t(FPoints.size()) > written;
        err = KvErr::Ok;  // every point is in the file or goes to the journal below
    } else if (!FFileWritten) {
        const int32_t saved = SaveOwn();
        if (!FFileWritten) err = saved;
    }
    while (FJournaled < int32_t(FPoints.size())) {
        int32_t written = KvErr::Ok;
        if (!FJournal.Append(FFile, FJournaled, FPoints[size_t(FJournaled)], written)) {
            if (err == KvErr::Ok) err = written;
            break;
        }
        ++FJournaled;
    }
    if (err == KvErr::Ok && FJournal.SyncError() != KvErr::Ok) err = FJournal.Sync();
    return Told(err);
}

void TRecorder::Retry() {
    WritePending();
    Publish();
}

void TRecorder::Idle() {
    if (FFileGone || !FStarted) return;
    // An ended recording is tried only while points wait; one under way is looked at every
    // second as its tick did, so a file taken from outside is written again while the boat
    // lies still.
    if (!FEnded || FWriteError != KvErr::Ok || FAway.Away() || FClaim || FJournal.SyncError() != KvErr::Ok)
        WritePending();
    if (FJournal.SyncDue()) FJournal.Sync();
    Publish();
}

void TRecorder::Ended() {
    FEnded = true;
    WritePending();
    Publish();
}

int32_t TRecorder::Told(int32_t err) {
    const int32_t waiting = err == KvErr::NotDurable ? KvErr::Ok : err;
    if (waiting != FWriteError)
        qCWarning(LogRecorder, "%s: %s (%#x)", qUtf8Printable(FFile),
                  waiting ? "points kept in memory only" : "every point written again", unsigned(waiting));
    FWriteError = waiting;
    return err;
}

void TRecorder::Publish() {
    std::lock_guard<std::mutex> hold(FReportLock);
    // A journal whose folder could not be synced holds every point: none waits.
    const int32_t err = FWriteError != KvErr::Ok ? FWriteError : FJournal.SyncError();
    FReport.WriteError = FFileGone || err == KvErr::NotDurable ? KvErr::Ok : err;
    FReport.AwayBegun = FAway.TriesBegun();
    FReport.AwayEnded = FAway.TriesEnded();
    FReport.Kept = FFileWritten && FReport.WriteError == KvErr::Ok ? FJournaled : -1;
}

// A recording whose file or journal is gone from its folder (taken from outside: see
// FileDeleted) holds every point in memory: the file is written whole again from them,
// now or, while its folder is away, with every later write that is tried, the failure told
// through GetWriteError as any other. The journal it wrote stays until that write is done:
// should the folder come back and the program be killed before, the file there and its
// journal still hold every point they held.
void TRecorder::RestoreVanishedFile() {
    if (!FFileWritten) return;
    const QString folder = FolderOf(FFile);
    if (QFileInfo::exists(FFile) && FJournal.InPlace() && FolderOnDevice(folder, FFolderDevice)) return;
    qCWarning(LogRecorder, "%s: gone from its folder while recording; written again from memory",
              qUtf8Printable(FFile));
    // Lines appended to a journal that is no longer in its folder would reach no reader;
    // the one of that name goes once the file is written whole (RecordingWritten).
    FJournal.Close();
    FFileWritten = false;
    FJournaled = 0;
    // A folder that is away, or another device's folder in its place, is waited for off
    // the worker too (see TAwayWrite): a look there may hang as long as the folder does.
    if (!FolderOnDevice(folder, FFolderDevice)) FAway.Begin(FFile, KvErr::NotFound, FFolderDevice);
}

// The skipper deleted the file (NavTrackDeleteFile): neither a retry of waiting points, nor a
// flush, nor the journal may bring it back; its journal goes too, or a later reader of a new
// file of that name would take its points in.
void TRecorder::FileDeleted() {
    // A write begun while its folder was away lands before the file goes.
    FAway.End();
    FFileGone = true;
    FJournal.Discard(FFile);
    FWriteError = KvErr::Ok;
    FDirty = false;
    Publish();
}

void TRecorder::Release() {
    if (FFileGone) return;
    // A recording track keeps what it recorded since the last flush.
    if (FDirty) SaveOwn();
    if (FWriteError != KvErr::Ok)
        qCWarning(LogRecorder, "%s: released with points never written", qUtf8Printable(FFile));
    if (!FFileWritten) RemoveUnwrittenFile();
    Publish();
}

// A recording that ends without its file ever written (a full disk all along) leaves no empty
// file behind: nothing of the skipper's is in it, and a reader would take it for a damaged
// track. A journal beside it that holds anything keeps both.
void TRecorder::RemoveUnwrittenFile() {
    // A file it never made is another's, whatever it holds; so is any file in a folder on
    // another disk than the recording's.
    if (FClaim || !FolderOnDevice(FolderOf(FFile), FFolderDevice)) return;
    const QFileInfo info(FFile), journal(JournalName(FFile));
    if (FFile.isEmpty() || !info.isFile() || info.size() != 0 || (journal.exists() && journal.size() != 0)) return;
    FJournal.Discard(FFile);
    if (QFile::remove(FFile)) qCInfo(LogRecorder, "%s: never written, removed", qUtf8Printable(FFile));
}

int32_t TRescueWriter::Keep(const QString &copy, const THeader &h, std::vector<TTrackPoint> points) {
    Drop();
    QByteArray image;
    int32_t err = Serialise(h, points, image);
    if (err == KvErr::Ok) err = WriteFileAtomic(copy, image);
    if (err != KvErr::Ok && err != KvErr::NotDurable) return err;
    // A journal of an earlier copy of that name would add its points to this one.
    RemoveJournal(copy);
    FCopy = copy;
    FPoints = std::move(points);
    FJournaled = int32_t(FPoints.size());
    FError = KvErr::Ok;
    FJournal.Begin(copy);
    return KvErr::Ok;
}

void TRescueWriter::Added(const TTrackPoint &p) {
    if (FCopy.isEmpty()) return;
    FPoints.push_back(p);
    Append();
}

void TRescueWriter::Append() {
    while (FJournaled < int32_t(FPoints.size())) {
        int32_t err = KvErr::Ok;
        // A line that could not be written waits for the next point or second; the points
        // stay in memory, and in the copy written whole at the end of the run.
        if (!FJournal.Append(FCopy, FJournaled, FPoints[size_t(FJournaled)], err)) {
            if (err != FError)
                qCWarning(LogRecorder, "%s: rescue journal not written (%#x)", qUtf8Printable(FCopy), unsigned(err));
            FError = err;
            return;
        }
        FError = KvErr::Ok;
        ++FJournaled;
    }
}

void TRescueWriter::Drop() {
    if (FCopy.isEmpty()) return;
    FJournal.Discard(FCopy);
    FCopy.clear();
    FPoints.clear();
    FJournaled = 0;
    FError = KvErr::Ok;
}

int32_t TRescueWriter::SaveWhole(const QString &target, const THeader &h, const std::vector<TTrackPoint> &points) {
    QByteArray image;
    int32_t err = Serialise(h, points, image);
    if (err == KvErr::Ok) err = WriteFileAtomic(target, image);
    // A file holds every point now: the copy's journal goes.
    if (err == KvErr::Ok || err == KvErr::NotDurable) Drop();
    return err;
}

void TRescueWriter::Idle() {
    if (FCopy.isEmpty()) return;
    Append();
    if (FJournal.SyncDue()) FJournal.Sync();
}

}  // namespace kv::trk
