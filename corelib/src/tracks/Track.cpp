// Tracks in memory, their ".trk" files and track lists.
#include "kernel/KvInternal.h"
#include "KvLibNav6/KvErrorCodes.h"
#include "KvLibNav6/KvTracks.h"
#include "tracks/TrackAwayWrite.h"
#include "tracks/TrackFile.h"
#include "tracks/TrackJournal.h"
#include "tracks/TrackRecorder.h"
#include "tracks/TrackWorker.h"
#include "waypoints/WptLists.h"

#include <GeographicLib/Geodesic.hpp>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QLoggingCategory>
#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <cmath>

Q_LOGGING_CATEGORY(LogTrack, "marivo.tracks")

namespace kv::trk {

namespace {

constexpr double SecondsPerDay = 86400.0;
constexpr double Deg = 180.0 / M_PI;
// A recording's worker looks at its folder, retries what waits and syncs what is due this
// often while no point comes (the navigation tick's second).
constexpr int RecorderIdleMs = 1000;
// How long the library's tests and benchmarks wait for a recording's workers (WritePending,
// RecordingWithPoints): a whole write of a long track on a busy machine.
constexpr int64_t RecorderSettleMs = 60000;

double ToRad(int32_t units) {
    return double(units) / TrackPointUnitsPerRadian;
}

// ARGB to the library's RGB (red in the low byte).
uint32_t ArgbToLibraryRgb(uint32_t argb) {
    const uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return r | g << 8 | b << 16;
}

double LegMetres(const TTrackPoint &a, const TTrackPoint &b) {
    return TrackLegMetres(a, b);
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
        // A recording keeps what it recorded since the last whole write: its worker writes it
        // (Release) and the workers end, each waited for a bounded time (TTrackWorker). One
        // whose folder does not answer is let go with its work: the points are in the rescue
        // copy its keeper made meanwhile, and the worker ends on its own once the folder answers.
        // The last hold of each writer goes on its worker (its files closed and synced there,
        // in a folder that may hang), never on this thread.
        if (FRecorder) FWriter->Post([recorder = std::move(FRecorder)] { recorder->Release(); });
        if (FRescue) FRescueWorker->Post([rescue = std::move(FRescue)] {});
        FWriter.reset();
        FRescueWorker.reset();
    }
    TNavTrack(const TNavTrack &) = delete;
    TNavTrack &operator=(const TNavTrack &) = delete;

    // The recording's file work goes to workers of its own from here (see TrackRecorder.h);
    // this thread only keeps the points in memory and hands copies of them over.
    void StartRecording(const QString &file, std::vector<TTrackPoint> points = {}) {
        FRecording = true;
        FRecorder = std::make_shared<TRecorder>(file);
        auto recorder = FRecorder;
        FWriter = std::make_unique<TTrackWorker>([recorder] { recorder->Idle(); }, RecorderIdleMs);
        FWriter->SetFolder(QFileInfo(file).absolutePath());
        recorder->FolderChanged = FWriter->FolderSetter();
        recorder->DiskChanged = FWriter->DeviceSetter();
        FWriter->Post([recorder, h = FHeader, name = kv::ToQString(*FName.Get())] { recorder->HeaderChanged(h, name); });
        if (!points.empty())
            FWriter->Post([recorder, points = std::move(points)]() mutable { recorder->TakePoints(std::move(points)); });
        FWriter->Post([recorder] { recorder->Start(); });
    }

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
        if (FRecording) {
            err = target == own ? SaveRecording() : MoveRecording(target);
            return;
        }
        QByteArray image;
        err = Serialise(Header(), FPoints, image);
        // A track that cannot be packed leaves its file as it was.
        if (err == KvErr::Ok) err = WriteFileAtomic(target, image);
        if (err != KvErr::Ok && err != KvErr::NotDurable) return;
        if (FJournalPending) {
            // The journal's points are in a file now. Only a journal that continues its own
            // file exactly may stay while the save is not on disk: the next reader takes none
            // of its lines twice.
            if (target == own && (err == KvErr::Ok || FJournalGap)) RemoveJournal(own);
            FJournalPending = false;
        }
        FHeader.Cut = false;
        FFileName.Set(target);
    }
    // The recording's file written whole by its worker, waited for a bounded time: a folder
    // that does not answer leaves the write to it, told as away (NotFound) meanwhile.
    int32_t SaveRecording() {
        auto recorder = FRecorder;
        auto result = std::make_shared<std::atomic<int32_t>>(KvErr::Ok);
        const int64_t job = FWriter->Post([recorder, result] { result->store(recorder->Save()); });
        FHeader.Cut = false;
        if (!FWriter->Wait(job, TTrackWorker::WaitBoundMs)) return KvErr::NotFound;
        SeeAllWritten();
        return result->load();
    }
    // Saved elsewhere (a free name for a file found taken, a rescue copy at the end of a run):
    // that file is the recording's from here. Written by the rescue worker from the points
    // here, as the recording's own folder may not answer; the recorder takes the new name
    // when it gets to it, and records into it.
    int32_t MoveRecording(const QString &target) {
        auto rescue = RescueWriter();
        auto result = std::make_shared<std::atomic<int32_t>>(KvErr::Ok);
        const int32_t points = GetPointCount();
        const int64_t job = FRescueWorker->Post(
            [rescue, result, target, h = Header(), snapshot = FPoints] { result->store(rescue->SaveWhole(target, h, snapshot)); });
        if (!FRescueWorker->Wait(job, TTrackWorker::WaitBoundMs)) return KvErr::WriteFailed;
        const int32_t err = result->load();
        if (err != KvErr::Ok && err != KvErr::NotDurable) return err;
        FRescueLive = false;
        auto recorder = FRecorder;
        // Waited for unless the recorder hangs (then it takes the name once its folder answers),
        // so that GetWriteError tells the new file's state from here.
        FWriter->Wait(FWriter->Post([recorder, target, err, points] { recorder->Moved(target, err, points); }),
                      TTrackWorker::WaitBoundMs);
        FHeader.Cut = false;
        FFileName.Set(target);
        return err;
    }
    void SetColor(uint32_t argb) override {
        FHeader.ColorArgb = argb;
        HeaderChanged();
    }
    void SetName(const TStrWRec &name) override {
        FName.Set(kv::ToQString(name));
        HeaderChanged();
    }
    void SetWidth(float width) override {
        if (!std::isfinite(width)) return;
        FHeader.Width = width;
        HeaderChanged();
    }
    void HeaderChanged() {
        if (!FRecording) return;
        auto recorder = FRecorder;
        FWriter->Post([recorder, h = FHeader, name = kv::ToQString(*FName.Get())] { recorder->HeaderChanged(h, name); });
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
        if (!FRecording) return;
        // Handed over, never written here: the point is in memory whatever its folder does.
        auto recorder = FRecorder;
        FWriter->Post([recorder, p] { recorder->Added(p); });
        if (FRescueLive) {
            auto rescue = FRescue;
            FRescueWorker->Post([rescue, p] { rescue->Added(p); });
        }
        err = GetWriteError();
    }
    int32_t GetWriteError() override {
        if (!FRecording) return KvErr::Ok;
        SeeAllWritten();
        const int32_t err = FRecorder->Report().WriteError;
        // A worker whose write or look has not ended for seconds is in a folder that does not
        // answer: its points wait as for a folder that is away.
        return err == KvErr::Ok && FWriter->Stuck() ? KvErr::NotFound : err;
    }
    // Every point is in the file or its journal again: the rescue copy's journal goes (its
    // copy is its keeper's).
    void SeeAllWritten() {
        if (!FRescueLive || FRecorder->Report().Kept != GetPointCount()) return;
        FRescueLive = false;
        auto rescue = FRescue;
        FRescueWorker->Post([rescue] { rescue->Drop(); });
    }
    // Both workers have done what was handed to them, within boundMs.
    bool WaitForWorkers(int64_t boundMs, bool giveUpWhenStuck = false) {
        if (!FWriter) return true;
        const bool written = FWriter->Wait(FWriter->Post({}), boundMs, giveUpWhenStuck);
        return (!FRescueWorker || FRescueWorker->Wait(FRescueWorker->Post({}), boundMs, giveUpWhenStuck)) && written;
    }
    std::shared_ptr<TRescueWriter> RescueWriter() {
        if (!FRescueWorker) {
            FRescue = std::make_shared<TRescueWriter>();
            auto rescue = FRescue;
            FRescueWorker = std::make_unique<TTrackWorker>([rescue] { rescue->Idle(); }, RecorderIdleMs);
        }
        return FRescue;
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
        HeaderChanged();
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
    // The skipper deleted the file this track was read from or has written (NavTrackDeleteFile,
    // from the track manager): neither a retry of waiting points, nor a flush, nor the journal
    // may bring it back. The track lets go of its file for good and lives on in memory only; its
    // journal goes too, or a later reader of a new file of that name would take its points in.
    // A file that is missing without that (a removable or network folder gone for a while, a
    // sync tool) was taken from outside: a recording, under way or ended, holds every point and
    // writes it again (TRecorder::RestoreVanishedFile). The recorder's part is waited for a
    // bounded time, so that its writes are over before the file is removed.
    void FileDeleted() {
        const QString own = kv::ToQString(*FFileName.Get());
        qCInfo(LogTrack, "%s: deleted, no longer written", qUtf8Printable(own));
        FFileGone = true;
        if (FRecording) {
            auto recorder = FRecorder;
            const int64_t job = FWriter->Post([recorder] { recorder->FileDeleted(); });
            if (FRescueLive) {
                auto rescue = FRescue;
                FRescueWorker->Post([rescue] { rescue->Drop(); });
            }
            FRescueLive = false;
            FWriter->Wait(job, TTrackWorker::WaitBoundMs);
        } else if (FJournalPending) {
            RemoveJournal(own);
        }
        FRecording = false;
        FJournalPending = false;
    }

    // The own ship handed the recording back: its worker goes on trying while points wait in
    // memory, until every point is written (or its file is deleted).
    void EndRecording() {
        if (!FRecording) return;
        auto recorder = FRecorder;
        FWriter->Post([recorder] { recorder->Ended(); });
    }

    // A copy of the recording kept elsewhere while its points wait in memory
    // (NavTrackKeepRescueCopy): written whole once, with every point so far, then each later
    // point goes into the journal beside it as it comes. The premise: a copy whole once per
    // time away costs what the recording's own whole write every FlushEvery points costs
    // (bench_waypoints BM_RecordingRescueCopy against BM_RecordingWholeWrite), and a line a
    // point no more than the own journal. Both run on the copy's own worker, whatever the
    // recording's folder does, and nothing here waits for them: the copy's folder may hang as
    // well. The whole write's outcome is read later (RescueCopyWritten); the points that come
    // meanwhile are handed over after it, and a writer whose copy was not written takes none.
    void KeepRescueCopy(const QString &copy, int32_t &err) {
        err = KvErr::Ok;
        if (!FRecording || (!copy.isEmpty() && copy == kv::ToQString(*FFileName.Get()))) {
            err = KvErr::InvalidArgument;
            return;
        }
        auto rescue = RescueWriter();
        FRescueLive = false;
        FRescueResult.reset();
        if (copy.isEmpty()) {
            FRescueWorker->Post([rescue] { rescue->Drop(); });
            return;
        }
        FRescueWorker->SetFolder(QFileInfo(copy).absolutePath());
        auto result = std::make_shared<std::atomic<int32_t>>(RescuePending);
        FRescueResult = result;
        FRescueWorker->Post([rescue, result, copy, h = Header(), snapshot = FPoints]() mutable {
            const int32_t err = rescue->Keep(copy, h, std::move(snapshot));
            result->store(err == KvErr::NotDurable ? KvErr::Ok : err);
        });
        FRescueLive = true;
    }
    // The last copy handed over has been written (err its outcome); false while it is not,
    // or when none was handed over (err InvalidArgument).
    bool RescueCopyWritten(int32_t &err) const {
        err = FRescueResult ? FRescueResult->load() : KvErr::InvalidArgument;
        return FRescueResult && err != RescuePending;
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
    // The skipper deleted the file (FileDeleted).
    bool FFileGone = false;
    // A loaded track: the journal beside its file that was not taken in (a file cut short,
    // a live recording's) and whether it continues the file with a gap.
    bool FJournalPending = false;
    bool FJournalGap = false;
    int64_t FSkippedJournalBytes = 0;
    int64_t FRefusedJournalBytes = 0;
    // A recording: its file and journal written by its worker (the recorder's state is the
    // worker's alone; its report is read here), and the rescue copy's writer on a worker of
    // its own, made with the first copy; FRescueLive while a copy takes each point.
    std::shared_ptr<TRecorder> FRecorder;
    std::unique_ptr<TTrackWorker> FWriter;
    std::shared_ptr<TRescueWriter> FRescue;
    std::unique_ptr<TTrackWorker> FRescueWorker;
    bool FRescueLive = false;
    // The outcome of the last copy's whole write, RescuePending until it ended; shared with
    // the worker, which may outlive the track.
    static constexpr int32_t RescuePending = INT32_MIN;
    std::shared_ptr<std::atomic<int32_t>> FRescueResult;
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
    if (!own || !own->FRecording) return KvErr::Ok;
    auto recorder = own->FRecorder;
    own->FWriter->Post([recorder] { recorder->Retry(); });
    own->WaitForWorkers(RecorderSettleMs);
    return own->GetWriteError();
}

bool SettleRecording(INavTrack &track, int64_t boundMs) {
    auto *own = dynamic_cast<TNavTrack *>(&track);
    return !own || own->WaitForWorkers(boundMs);
}

TAwayWriteTries AwayWriteTries(INavTrack &track) {
    auto *own = dynamic_cast<TNavTrack *>(&track);
    if (!own || !own->FRecorder) return {};
    const TRecorderReport report = own->FRecorder->Report();
    return {report.AwayBegun, report.AwayEnded};
}

INavTrack *RecordingWithPoints(const QString &file, std::vector<TTrackPoint> points, int32_t &err) {
    auto t = std::make_unique<TNavTrack>();
    t->FFileName.Set(file);
    t->FName.Set(QFileInfo(file).completeBaseName());
    t->FPoints = std::move(points);
    t->FDistanceKnown = false;
    t->StartRecording(file, t->FPoints);
    auto recorder = t->FRecorder;
    auto result = std::make_shared<std::atomic<int32_t>>(KvErr::Ok);
    const int64_t job = t->FWriter->Post([recorder, result] { result->store(recorder->Save()); });
    err = t->FWriter->Wait(job, RecorderSettleMs, false) ? result->load() : KvErr::WriteFailed;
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
    // Whether the caller could make the file, its folder's disk and the journal are the
    // recorder's first job: not one look at the folder on this thread. Waited for until it
    // ends or hangs (TTrackWorker::StuckMs), as a recording begins: the first write's outcome is known
    // to GetWriteError at once on a folder that answers.
    if (!path.isEmpty()) {
        t->StartRecording(path);
        t->WaitForWorkers(kv::trk::TTrackWorker::WaitBoundMs, true);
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

bool NavTrackRescueCopyWritten(INavTrack *track, int32_t &err) {
    auto *own = dynamic_cast<TNavTrack *>(track);
    if (!own) {
        err = KvErr::InvalidArgument;
        return false;
    }
    return own->RescueCopyWritten(err);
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
