#include "navenv/RescueJournal.h"

#include "base/kvlib/KvErrors.h"
#include "base/waypoints/KvWaypoints.h"
#include "navenv/RescuedTracks.h"

#include <KvLibNav6/KvErrorCodes.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <algorithm>

Q_LOGGING_CATEGORY(lcRescueJournal, "marivo.recordings.rescue")

struct TLiveRescueCopies::TLive {
    // The recording, found again at each tick; gone when its owner released it.
    TKeptObject<INavTrack> Track;
    QString Own, Copy;
    TFolderDevice OwnDevice;
};

TLiveRescueCopies::TLiveRescueCopies() {
    FClock.start();
}

// A copy still here at the end of the environment stays for the next start: its recording was
// released with its points waiting, or the run ends.
TLiveRescueCopies::~TLiveRescueCopies() = default;

void TLiveRescueCopies::Forget(const TLive *live) {
    for (auto it = FLive.begin(); it != FLive.end(); ++it)
        if (it->get() == live) {
            FLive.erase(it);
            return;
        }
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
            qCWarning(lcRescueJournal).noquote()
                << QStringLiteral("%1: released while waiting; its points stay in the rescue copy %2")
                       .arg(live.Own, live.Copy);
            it = FLive.erase(it);
            continue;
        }
        if (track->GetWriteError() != 0) {
            ++it;
            continue;
        }
        int32_t err = 0;
        NavTrackKeepRescueCopy(track, QString(), err);
        if (RemoveRescueCopy(live.Copy, err))
            qCInfo(lcRescueJournal).noquote() << QStringLiteral("%1: every point in its own file again; rescue copy %2 "
                                                                "removed")
                                                     .arg(live.Own, live.Copy);
        else
            qCWarning(lcRescueJournal).noquote()
                << QStringLiteral("%1: every point in its own file again; rescue copy %2 not removed (%3), the next "
                                  "start finds it holds nothing more")
                       .arg(live.Own, live.Copy, ErrorToStrA(err));
        it = FLive.erase(it);
    }
}

QString TLiveRescueCopies::CopyOf(INavTrack *track) const {
    for (const auto &live : FLive)
        if (track && live->Track.get() == track) return live->Copy;
    return {};
}

void TLiveRescueCopies::Keep(INavTrack *track, const QString &own, const TFolderDevice &ownDevice,
                             const QStringList &rescueFolders) {
    if (!track || track->GetWriteError() == 0 || track->GetPointCount() == 0) return;
    for (const auto &live : FLive)
        if (live->Track.get() == track) return;
    const qint64 now = FClock.elapsed();
    auto retry = std::find_if(FRetries.begin(), FRetries.end(), [&](const TRetry &r) { return r.Own == own; });
    if (retry != FRetries.end() && now < retry->AtMs) return;
    int32_t err = KvErr::WriteFailed;
    QString copy;
    for (const QString &folder : rescueFolders) {
        if (!RescueFolderPossible(folder)) continue;
        if (!QFileInfo(folder).isDir() && !QDir().mkdir(folder)) continue;
        copy = FreeRescueCopyName(folder, own);
        NavTrackKeepRescueCopy(track, copy, err);
        if (err == KvErr::Ok && WriteRescueNote(copy, own, ownDevice, track->GetPointCount())) break;
        // A copy without its note names no own file: it is none.
        int32_t stopped = 0;
        NavTrackKeepRescueCopy(track, QString(), stopped);
        if (err == KvErr::Ok) {
            QFile::remove(copy);
            err = KvErr::WriteFailed;
        }
        copy.clear();
    }
    if (copy.isEmpty()) {
        qCWarning(lcRescueJournal).noquote()
            << QStringLiteral("%1: no rescue copy while its points wait: %2").arg(own, ErrorToStrA(err));
        if (retry == FRetries.end()) retry = FRetries.insert(FRetries.end(), TRetry{own});
        retry->AtMs = now + RetryMs;
        return;
    }
    if (retry != FRetries.end()) FRetries.erase(retry);
    qCInfo(lcRescueJournal).noquote() << QStringLiteral("%1: its points kept in the rescue copy %2 as they come")
                                             .arg(own, copy);
    auto live = std::make_unique<TLive>();
    live->Track = track;
    live->Own = own;
    live->Copy = copy;
    live->OwnDevice = ownDevice;
    FLive.push_back(std::move(live));
}

QString TLiveRescueCopies::KeepWhole(INavTrack *track, int32_t &err) {
    err = KvErr::Ok;
    for (const auto &live : FLive) {
        if (live->Track.get() != track) continue;
        const QString copy = live->Copy, own = live->Own;
        const TFolderDevice ownDevice = live->OwnDevice;
        // Whole or not at all: the copy as it was, with its journal, stays until the new one
        // is in place; the note is renewed after it.
        NavTrackSaveToFile(track, copy, err);
        if (err != KvErr::Ok && err != KvErr::NotDurable) {
            // The journal was appended as the points came: read with it, the copy may hold
            // them all though it cannot be written whole now.
            TTrackFileInfo info;
            int32_t readErr = 0;
            NavTrackGetFileInfo(copy, info, readErr);
            if (readErr != KvErr::Ok || info.PointCount < track->GetPointCount()) return {};
            qCWarning(lcRescueJournal).noquote()
                << QStringLiteral("%1: not written whole (%2); its journal holds every point")
                       .arg(copy, ErrorToStrA(err));
            err = KvErr::Ok;
            Forget(live.get());
            return copy;
        }
        err = KvErr::Ok;
        // A note that keeps its earlier count still names the copy rightly: a copy holds at
        // least the points its note names.
        if (!WriteRescueNote(copy, own, ownDevice, track->GetPointCount()))
            qCWarning(lcRescueJournal).noquote() << QStringLiteral("%1: note not renewed").arg(copy);
        Forget(live.get());
        return copy;
    }
    return {};
}
