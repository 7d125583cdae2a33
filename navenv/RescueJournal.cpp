#include "navenv/RescueJournal.h"

#include "base/kvlib/KvErrors.h"
#include "base/waypoints/KvWaypoints.h"
#include "navenv/FolderLooks.h"
#include "navenv/RescuedTracks.h"

#include <KvLibNav6/KvErrorCodes.h>

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QThread>
#include <algorithm>
#include <climits>

Q_LOGGING_CATEGORY(lcRescueJournal, "marivo.recordings.rescue")

namespace {

// What a job in a rescue folder found; read once the job ended.
struct TFound {
    QString Copy;     // the copy's name, the folder ready for it
    bool Ok = false;  // the note (or the whole write's check) done
};

// How often a wait for the copy's own write (on the track's rescue worker, which tells no
// end) looks whether it ended.
constexpr int WritePollMs = 20;

}  // namespace

struct TLiveRescueCopies::TLive {
    // The recording, found again at each tick; gone when its owner released it.
    TKeptObject<INavTrack> Track;
    QString Own;
    TFolderDevice OwnDevice;
    // Folder: a rescue folder is chosen and made by Job; Write: the track's rescue worker writes
    // Trying whole; Note: Job writes its note; Made: Copy keeps the points; Failed: no folder
    // took it.
    enum class TStep { Folder, Write, Note, Made, Failed };
    TStep Step = TStep::Folder;
    // The rescue folders not tried yet, most wanted first.
    QStringList Folders;
    QString Trying, Copy;
    int32_t Points = 0;  // handed to the copy's whole write, which its note names
    int32_t Error = KvErr::WriteFailed;
    std::shared_ptr<TFolderWork> Job;
    std::shared_ptr<TFound> Found;
};

TLiveRescueCopies::TLiveRescueCopies() {
    FClock.start();
}

// A copy still here at the end of the environment stays for the next start: its recording was
// released with its points waiting, or the run ends. Jobs under way end on their own.
TLiveRescueCopies::~TLiveRescueCopies() = default;

TLiveRescueCopies::TLive *TLiveRescueCopies::Of(INavTrack *track) const {
    for (const auto &live : FLive)
        if (track && live->Track.get() == track) return live.get();
    return nullptr;
}

void TLiveRescueCopies::Forget(const TLive *live) {
    for (auto it = FLive.begin(); it != FLive.end(); ++it)
        if (it->get() == live) {
            FLive.erase(it);
            return;
        }
}

void TLiveRescueCopies::Advance(TLive &live) {
    using TStep = TLive::TStep;
    for (;;) {
        INavTrack *track = live.Track;
        if (!track) return;
        switch (live.Step) {
        case TStep::Folder: {
            if (live.Job && !live.Job->Ended()) {
                // A folder that does not answer is passed over while another may take the copy;
                // its job is left to end on its own, and what it made holds no copy.
                if (live.Job->RunMs() <= StuckMs || live.Folders.isEmpty()) return;
                qCWarning(lcRescueJournal).noquote()
                    << QStringLiteral("%1: a rescue folder does not answer; the next is tried").arg(live.Own);
                live.Job.reset();
            }
            if (!live.Job) {
                if (live.Folders.isEmpty()) {
                    live.Step = TStep::Failed;
                    // Nothing of a copy written meanwhile is journaled.
                    int32_t stopped = 0;
                    NavTrackKeepRescueCopy(track, QString(), stopped);
                    return;
                }
                auto found = std::make_shared<TFound>();
                live.Found = found;
                live.Job = std::make_shared<TFolderWork>(
                    [found, folder = live.Folders.takeFirst(), own = live.Own] { found->Copy = ReadyRescueCopyName(folder, own); });
                continue;
            }
            live.Job.reset();
            if (live.Found->Copy.isEmpty()) {
                live.Error = KvErr::WriteFailed;
                continue;
            }
            live.Trying = live.Found->Copy;
            live.Points = track->GetPointCount();
            int32_t err = 0;
            NavTrackKeepRescueCopy(track, live.Trying, err);
            if (err != KvErr::Ok) {
                live.Error = err;
                continue;
            }
            live.Step = TStep::Write;
            continue;
        }
        case TStep::Write: {
            // Written by the track's rescue worker: a folder that hangs holds that worker, and
            // the copy is made once it answers (nothing else could be written there meanwhile).
            int32_t err = 0;
            if (!NavTrackRescueCopyWritten(track, err)) return;
            if (err != KvErr::Ok) {
                live.Error = err;
                live.Step = TStep::Folder;
                continue;
            }
            auto found = std::make_shared<TFound>();
            live.Found = found;
            // A copy without its note names no own file: it is none, and goes.
            live.Job = std::make_shared<TFolderWork>(
                [found, copy = live.Trying, own = live.Own, device = live.OwnDevice, points = live.Points] {
                    found->Ok = WriteRescueNote(copy, own, device, points);
                    if (!found->Ok) QFile::remove(copy);
                });
            live.Step = TStep::Note;
            continue;
        }
        case TStep::Note:
            if (!live.Job->Ended()) return;
            live.Job.reset();
            if (!live.Found->Ok) {
                live.Error = KvErr::WriteFailed;
                int32_t stopped = 0;
                NavTrackKeepRescueCopy(track, QString(), stopped);
                live.Step = TStep::Folder;
                continue;
            }
            live.Copy = live.Trying;
            live.Step = TStep::Made;
            qCInfo(lcRescueJournal).noquote()
                << QStringLiteral("%1: its points kept in the rescue copy %2 as they come").arg(live.Own, live.Copy);
            return;
        case TStep::Made:
        case TStep::Failed:
            return;
        }
    }
}

void TLiveRescueCopies::Remove(TLive &live) {
    if (live.Step != TLive::TStep::Note && live.Step != TLive::TStep::Made) return;
    // After the note's job, should it still run: a note written after the removal would name a
    // copy that is gone. The note first (a copy without its note is none), then the copy; its
    // journal is the core library's, let go before this (NavTrackKeepRescueCopy).
    std::shared_ptr<TFolderWork> before = live.Job;
    TFolderWork([before, own = live.Own, copy = live.Trying] {
        if (before) before->Wait(INT_MAX);
        const QString note = copy + QStringLiteral(".rescued");
        const bool removed = (QFile::remove(note) || !QFileInfo::exists(note)) &&
                             (QFile::remove(copy) || !QFileInfo::exists(copy));
        if (removed)
            qCInfo(lcRescueJournal).noquote()
                << QStringLiteral("%1: every point in its own file again; rescue copy %2 removed").arg(own, copy);
        else
            qCWarning(lcRescueJournal).noquote()
                << QStringLiteral("%1: every point in its own file again; rescue copy %2 not removed, the next "
                                  "start finds it holds nothing more")
                       .arg(own, copy);
    });
}

void TLiveRescueCopies::LetGoWritten() {
    // Written whole into their own files: the copies go with their notes and journals. The
    // recording appends to the journal whenever a point comes (its own file may hold every
    // point through its own journal, never written whole): it lets go of that journal first.
    for (auto it = FLive.begin(); it != FLive.end();) {
        TLive &live = **it;
        INavTrack *track = live.Track;
        if (!track) {
            // Released with its points waiting: the copy holds them for the next start.
            if (live.Step == TLive::TStep::Made)
                qCWarning(lcRescueJournal).noquote()
                    << QStringLiteral("%1: released while waiting; its points stay in the rescue copy %2")
                           .arg(live.Own, live.Copy);
            it = FLive.erase(it);
            continue;
        }
        // A copy whose whole write is under way goes once it ended: removed before, it would
        // be written after the removal, a copy nobody removes.
        int32_t writeErr = 0;
        if (track->GetWriteError() != 0 ||
            (live.Step == TLive::TStep::Write && !NavTrackRescueCopyWritten(track, writeErr))) {
            ++it;
            continue;
        }
        int32_t err = 0;
        NavTrackKeepRescueCopy(track, QString(), err);
        Remove(live);
        it = FLive.erase(it);
    }
}

QString TLiveRescueCopies::CopyOf(INavTrack *track) const {
    const TLive *live = Of(track);
    return live && live->Step == TLive::TStep::Made ? live->Copy : QString();
}

void TLiveRescueCopies::Keep(INavTrack *track, const QString &own, const TFolderDevice &ownDevice,
                             const QStringList &rescueFolders) {
    if (!track || track->GetWriteError() == 0 || track->GetPointCount() == 0) return;
    const qint64 now = FClock.elapsed();
    auto retry = std::find_if(FRetries.begin(), FRetries.end(), [&](const TRetry &r) { return r.Own == own; });
    TLive *live = Of(track);
    if (!live) {
        if (retry != FRetries.end() && now < retry->AtMs) return;
        auto made = std::make_unique<TLive>();
        made->Track = track;
        made->Own = own;
        made->OwnDevice = ownDevice;
        made->Folders = rescueFolders;
        live = made.get();
        FLive.push_back(std::move(made));
    }
    Advance(*live);
    if (live->Step == TLive::TStep::Made) {
        if (retry != FRetries.end()) FRetries.erase(retry);
    } else if (live->Step == TLive::TStep::Failed) {
        qCWarning(lcRescueJournal).noquote()
            << QStringLiteral("%1: no rescue copy while its points wait: %2").arg(own, ErrorToStrA(live->Error));
        if (retry == FRetries.end()) retry = FRetries.insert(FRetries.end(), TRetry{own});
        retry->AtMs = now + RetryMs;
        Forget(live);
    }
}

void TLiveRescueCopies::Settle(INavTrack *track, const QDeadlineTimer &deadline) {
    TLive *live = Of(track);
    while (live && live->Track && live->Step != TLive::TStep::Made && live->Step != TLive::TStep::Failed &&
           !deadline.hasExpired()) {
        Advance(*live);
        if (live->Step == TLive::TStep::Made || live->Step == TLive::TStep::Failed) break;
        // The job under way tells its end; the copy's own write only when looked at again. A
        // folder job is waited for no longer than the folder's turn (StuckMs), so that the next
        // folder is tried in time.
        const int left = int(std::min<qint64>(deadline.remainingTime(), StuckMs));
        if (live->Job) live->Job->Wait(std::min<int>(left, std::max<int>(int(StuckMs + 1 - live->Job->RunMs()), WritePollMs)));
        else QThread::msleep(ulong(std::clamp(left, 0, WritePollMs)));
    }
}

QString TLiveRescueCopies::KeepWhole(INavTrack *track, const QString &own, const TFolderDevice &ownDevice,
                                     const QStringList &rescueFolders, const QDeadlineTimer &deadline,
                                     int32_t &err) {
    err = KvErr::Ok;
    TLive *live = Of(track);
    // One that has none yet gets one now, every point in it; one in the making is carried on.
    const bool fresh = !live;
    if (fresh) {
        FRetries.erase(std::remove_if(FRetries.begin(), FRetries.end(), [&](const TRetry &r) { return r.Own == own; }),
                       FRetries.end());
        Keep(track, own, ownDevice, rescueFolders);
        live = Of(track);
    }
    Settle(track, deadline);
    if (!live || live->Step != TLive::TStep::Made) {
        err = live ? live->Error : KvErr::WriteFailed;
        if (err == KvErr::Ok) err = KvErr::WriteFailed;
        return {};
    }
    const QString copy = live->Copy;
    // Made with every point now: nothing more to write.
    if (fresh && live->Points == track->GetPointCount()) {
        Forget(live);
        return copy;
    }
    // Whole or not at all: the copy as it was, with its journal, stays until the new one is in
    // place; the note is renewed after it. The write is the track's rescue worker's, waited
    // for by the library a bounded time.
    NavTrackSaveToFile(track, copy, err);
    auto found = std::make_shared<TFound>();
    const int32_t points = track->GetPointCount();
    const bool whole = err == KvErr::Ok || err == KvErr::NotDurable;
    // The journal was appended as the points came: read with it, the copy may hold them all
    // though it cannot be written whole now. A note that keeps its earlier count still names
    // the copy rightly: a copy holds at least the points its note names.
    TFolderWork job([found, whole, copy, own, ownDevice, points] {
        if (whole) {
            found->Ok = WriteRescueNote(copy, own, ownDevice, points);
            return;
        }
        TTrackFileInfo info;
        int32_t readErr = 0;
        NavTrackGetFileInfo(copy, info, readErr);
        found->Ok = readErr == KvErr::Ok && info.PointCount >= points;
    });
    const bool ended = job.Wait(int(std::max<qint64>(deadline.remainingTime(), 0)));
    Forget(live);
    if (whole) {
        err = KvErr::Ok;
        if (!ended || !found->Ok) qCWarning(lcRescueJournal).noquote() << QStringLiteral("%1: note not renewed").arg(copy);
        return copy;
    }
    // Neither whole nor held by its journal: a new copy takes every point, where a folder
    // takes it in the time left (the one this copy lies in too, should it take a new file).
    if (!ended || !found->Ok) return fresh ? QString() : KeepWhole(track, own, ownDevice, rescueFolders, deadline, err);
    qCWarning(lcRescueJournal).noquote()
        << QStringLiteral("%1: not written whole (%2); its journal holds every point").arg(copy, ErrorToStrA(err));
    err = KvErr::Ok;
    return copy;
}
