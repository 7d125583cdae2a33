// Recordings whose points wait in memory (their folder away, their disk full): told while
// they wait and once they are written, listed, and kept when the program ends, in their own
// file or a rescue copy that a later start writes into it.
#include "navenv/MarivoNavEnv.h"

#include "base/dialogs/KvMsgBox.h"
#include "base/kvlib/KvErrors.h"
#include "base/kvlib/KvStrings.h"
#include "base/waypoints/KvWaypoints.h"
#include "base/registry/KvRegistry.h"
#include "navenv/MarivoNavEnvTexts.h"
#include "navenv/RecordingTexts.h"

#include <KvLibNav6/KvErrorCodes.h>
#include <KvLibNav6/KvFolderDisk.h>

#include <QDeadlineTimer>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QSet>

#include <algorithm>
#include <optional>

Q_LOGGING_CATEGORY(lcRecordings, "marivo.recordings", QtInfoMsg)

namespace {

// How long the chart shows a "saved" message.
constexpr int SavedMessageSeconds = 10;
// A rescue copy whose own file could not be written (its disk full) is tried again after this
// long: writing a season's track every second would hold the window up.
constexpr qint64 RescueRetryMs = 60000;

QString Filled(const TLanguageStrings &text, const QString &value) {
    return LanguageText(text).arg(value);
}

QString NativeFolderOf(const QString &file) {
    return QDir::toNativeSeparators(QFileInfo(file).absolutePath());
}

// How long the end of a run waits for a look at a waiting recording's folder before it keeps
// the recording in a rescue copy.
constexpr int CloseLookMs = 2000;
// How long a start waits for a look at the tracks folder and its parent, to know whether the
// folder is a disk of its own: one that answered the start's listing answers within moments.
constexpr int StartLookMs = 2000;
// The end of a run waits this long in all for the looks and the rescue copies of the
// recordings still waiting, however many and whatever their folders do: a folder that hangs
// leaves its job to end on its own, and its recording is told as kept where a copy was made
// meanwhile, or lost. The premise: on folders that answer it all takes well under a second.
constexpr int EndKeepMs = 5000;
// The close question waits this long in all for copies being made, so that it names where one
// that is nearly made lies: a moment, as the window answers nothing meanwhile.
constexpr int CloseCopyWaitMs = 500;

// A recording's folder, found there by a look off this thread, is back when it is on the file
// system the recording was written to: a disk pulled leaves its mount point, a folder of the
// disk beneath at the same path, which must not take the points. Without a known file system,
// being there is all there is. seen: the file system that same look found, so the window's
// thread looks at no folder itself (one that answered a look may hang at the next).
bool OnItsOwnDisk(const TFolderDevice &seen, const TFolderDevice &device) {
    return !device.Known || seen.SameAs(device);
}

// A copy that cannot be taken in is told in the start's box once: at later starts (the same
// copy, unchanged) it is no news, and only the chart says it is still kept. Remembered by the
// copy's file, its size and its note's.
const QString KeyRecordings = QStringLiteral("Recordings");
const QString ValueRescueTold = QStringLiteral("RescueCopiesTold");

QString RescueToldKey(const TRescueCopy &copy) {
    return QStringLiteral("%1|%2|%3").arg(copy.Copy).arg(QFileInfo(copy.Copy).size()).arg(QFileInfo(copy.Note).size());
}

QStringList ReadRescueTold() {
    QString text;
    RegReadStringDef(GetAppReg(), AppRegRoot::Product, KeyRecordings, RegName(ValueRescueTold), QString(), text);
    return text.split(u'\n', Qt::SkipEmptyParts);
}

void WriteRescueTold(const QStringList &told) {
    int32_t err = 0;
    RegWriteString(GetAppReg(), AppRegRoot::Product, KeyRecordings, RegName(ValueRescueTold), told.join(u'\n'), err);
    // Lost, the copies are told once more at the next start: nothing else depends on it.
    if (err != KvErr::Ok) qCWarning(lcRecordings).noquote() << "rescue copies told not remembered:" << ErrorToStrA(err);
}

// Why a recording cannot be written: a folder gone (a disk pulled, a network share away, or
// another disk in its place) by its name. The library gives NotFound only for a folder its
// own look, off this thread, found away: this thread looks at none.
QString TrackWriteReason(INavTrack *track, int32_t err) {
    if (err == KvErr::NotFound) return Filled(NavEnvText::TrackFolderGone, NativeFolderOf(NavTrackGetFileName(track)));
    return ErrorToStrA(err);
}

QString WaitingLine(const QString &file, INavTrack *track, int32_t err) {
    return QStringLiteral("\"%1\": %2").arg(file, TrackWriteReason(track, err));
}

}  // namespace

void TMarivoNavEnv::WatchTrackWriting() {
    KeepRescueJournals();
    WatchEndedRecordings();
    TakeInRescueCopies(false);
    INavTrack *track = Boat ? Boat->GetTrack() : nullptr;
    const QString moved = track && track->GetWriteError() == KvErr::AlreadyExists
                              ? MoveToFreeName(track, RecordingFreeName)
                              : QString();
    const int32_t err = track ? track->GetWriteError() : 0;
    if (err == TrackWriteError) return;
    using namespace NavEnvText;
    // Standing until it is written again: a skipper away from the chart table still finds
    // it. Another reason replaces the text.
    if (err == 0) TellSaved({moved.isEmpty() ? LanguageText(TrackSavedAgain) : moved});
    TrackNotSavedLine = err != 0 ? Filled(TrackNotSaved, TrackWriteReason(track, err)) : QString();
    TrackWriteError = err;
    TellTracksNotSaved();
}

void TMarivoNavEnv::TellTracksNotSaved() {
    QStringList lines;
    if (TrackWriteError != 0) lines << TrackNotSavedLine;
    for (const auto &waiting : WaitingRecordings) lines << waiting->Line;
    for (const TPendingRescue &pending : PendingRescues)
        if (!pending.Line.isEmpty()) lines << pending.Line;
    const QString text = lines.join(u'\n');
    if (text == TrackNotSavedTold) return;
    TrackNotSavedTold = text;
    if (text.isEmpty())
        WithdrawUserNotification(NavUserNotify::TrackNotSaved);
    else
        PostUserNotification(NavUserNotify::TrackNotSaved, text);
}

void TMarivoNavEnv::TellSaved(const QStringList &lines) {
    if (!SavedToldAt.isValid() || SavedToldAt.elapsed() >= SavedMessageSeconds * 1000) SavedTold.clear();
    for (const QString &line : lines)
        if (!SavedTold.contains(line)) SavedTold << line;
    SavedToldAt.start();
    PostUserNotification(NavUserNotify::Message, SavedTold.join(u'\n'), SavedMessageSeconds, false, 0);
}

// The library writes an ended recording's waiting points by itself once its folder is back
// (or there is room again); the skipper is told "saved" only then, by the file's name. Its
// file deleted by the skipper, nothing is left to wait for. Whether the file is there is
// looked at off this thread (the folder that answered the library's write may hang by now):
// a tick begins the look, a later one tells.
void TMarivoNavEnv::WatchEndedRecordings() {
    using namespace NavEnvText;
    QStringList saved;
    for (auto it = WaitingRecordings.begin(); it != WaitingRecordings.end();) {
        TWaitingRecording &waiting = **it;
        INavTrack *track = waiting.Track;
        const QString moved = track && track->GetWriteError() == KvErr::AlreadyExists
                                  ? MoveToFreeName(track, waiting.FreeName)
                                  : QString();
        if (!moved.isEmpty()) waiting.File = NavTrackGetFileName(track);
        const int32_t err = track ? track->GetWriteError() : 0;
        if (err != 0) {
            // A look begun while it was written tells nothing of it now.
            waiting.FileLook.reset();
            // The reason's text looks at the folder: only when the reason changed.
            if (err != waiting.Error) {
                waiting.Error = err;
                waiting.Line = LanguageText(TrackNotSavedAtEnd).arg(waiting.File, TrackWriteReason(track, err));
            }
            ++it;
            continue;
        }
        const QString file = waiting.File;
        bool written = false;
        if (track && moved.isEmpty()) {
            if (!waiting.FileLook) {
                waiting.FileLook = std::make_unique<TFolderJob<bool>>();
                waiting.FileLook->Begin([file] { return QFileInfo::exists(file); });
            }
            const std::optional<bool> there = waiting.FileLook->Take();
            if (!there) {
                ++it;
                continue;
            }
            written = *there;
        }
        if (!track) qWarning().noquote() << file << ": released by its list before its points were written";
        it = WaitingRecordings.erase(it);
        if (!moved.isEmpty()) saved << moved;
        else if (written) saved << Filled(TrackSavedAfterEnd, file);
    }
    if (!saved.isEmpty()) TellSaved(saved);
    TellTracksNotSaved();
}

TFolderLooks::TSeen TMarivoNavEnv::LookAtTracksFolder() {
    TracksDisk = {};
    TFolderDevice tracks, above;
    const TFolderLooks::TSeen seen = RescueFolderLooks.LookNow(TracksFolder, StartLookMs, &tracks);
    if (seen == TFolderLooks::TSeen::Unknown)
        qCWarning(lcRecordings).noquote() << TracksFolder << ": does not answer; taken for away, recordings wait for it";
    if (seen != TFolderLooks::TSeen::There) return seen;
    // A folder on a disk of its own is known by that disk from now on: found on another one
    // later, it is the bare mount point the disk leaves when pulled, and no recording's file
    // or point goes into it (the library judges by the same, kv::KnowFolderDisk). One on its
    // parent's disk goes with that disk, which the data folder's known disk already covers.
    const QString parent = QFileInfo(QDir::cleanPath(TracksFolder)).absolutePath();
    if (RescueFolderLooks.LookNow(parent, StartLookMs, &above) != TFolderLooks::TSeen::There || !tracks.Known ||
        tracks.SameAs(above))
        return seen;
    TracksDisk = tracks;
    FolderDiskKnowAs(StrW(TracksFolder), TFolderDiskRec{tracks.Known, tracks.Device, tracks.FileSystem},
                     StrW(tracks.Name));
    return seen;
}

QString TMarivoNavEnv::RecordingFileWhileAway() const {
    QSet<QString> held;
    const auto hold = [&](INavTrack *track) {
        if (track) held.insert(QDir::cleanPath(NavTrackGetFileName(track)));
    };
    hold(Boat ? Boat->GetTrack() : nullptr);
    for (int32_t i = 0; TrackList && i < TrackList->GetCount(); ++i)
        hold(static_cast<INavTrack *>(TrackList->GetItem(i)));
    for (const auto &waiting : WaitingRecordings) held.insert(QDir::cleanPath(waiting->File));
    for (const TPendingRescue &pending : PendingRescues) held.insert(QDir::cleanPath(pending.Copy.Own));
    // The files the folder held when it was last listed: a name the skipper's tracks have is
    // not spoken of as the recording's while the folder is away.
    for (const QString &file : TracksListed) held.insert(QDir::cleanPath(file));
    for (int n = 1;; ++n) {
        const QString file = QDir::cleanPath(TracksFolder + QString::number(n) + QStringLiteral(".trk"));
        if (!held.contains(file)) return file;
    }
}

namespace {

// An empty file made for a track that did not take it goes, off the window's thread: nothing
// waits for it, and one that is not empty by then (another's) stays.
void RemoveIfEmpty(const QString &file) {
    if (file.isEmpty()) return;
    TFolderJob<bool> removal;
    removal.Begin([file] { return QFileInfo(file).size() == 0 && QFile::remove(file); });
}

}  // namespace

QString TMarivoNavEnv::MoveToFreeName(INavTrack *track, TFolderJob<TFreeFile> &job) {
    const QString first = NavTrackGetFileName(track);
    std::optional<TFreeFile> made = job.Take();
    if (!made) {
        // Made empty off this thread (the folder that was away may hang), so that nothing else
        // takes the name before the track is written to it; never the name of a rescue copy's
        // own file that waits.
        if (!job.UnderWay())
            job.Begin([first, folder = QFileInfo(first).absolutePath(), reserved = WaitingRescueOwnFiles()] {
                TFreeFile free{first, {}, 0};
                free.File = CreateTrackFile(folder, QString(), reserved, free.Err);
                return free;
            });
        return {};
    }
    // Made for a file the track has no more (saved meanwhile under another name).
    if (made->First != first) {
        RemoveIfEmpty(made->File);
        return {};
    }
    const QString file = made->File;
    int32_t err = made->Err;
    if (err == KvErr::Ok) {
        track->SetName(StrW(QFileInfo(file).completeBaseName()));
        // The folder answered the make a moment ago. The library writes the track whole on a
        // thread of the track's own and waits for it only until that write hangs.
        NavTrackSaveToFile(track, file, err);
    }
    if (err != KvErr::Ok && err != KvErr::NotDurable) {
        qCWarning(lcRecordings).noquote()
            << QStringLiteral("%1: not saved under a free name: %2").arg(first, ErrorToStrA(err));
        RemoveIfEmpty(file);
        return {};
    }
    qCInfo(lcRecordings).noquote() << QStringLiteral("%1: its name taken in its folder; saved as %2").arg(first, file);
    // Lists that show it by name and file read it again.
    Post(NavNotify::TrackListChanged);
    return LanguageText(NavEnvText::TrackSavedUnderOtherName).arg(first, file);
}

void TMarivoNavEnv::KeepRescueJournals() {
    LiveRescueCopies.LetGoWritten();
    const QStringList folders = RescueFolders();
    if (INavTrack *recording = Boat ? Boat->GetTrack() : nullptr)
        LiveRescueCopies.Keep(recording, NavTrackGetFileName(recording),
                              RecordingDevices.value(NavTrackGetFileName(recording)), folders);
    for (const auto &waiting : WaitingRecordings)
        if (INavTrack *track = waiting->Track)
            LiveRescueCopies.Keep(track, NavTrackGetFileName(track), RecordingDevices.value(waiting->File), folders);
}

void TMarivoNavEnv::TakeOffTrackList(int32_t index) {
    if (!TrackList || index < 0 || index >= TrackList->GetCount()) return;
    auto *track = static_cast<INavTrack *>(TrackList->GetItem(index));
    for (const auto &waiting : WaitingRecordings) {
        if (waiting->Track.get() != track) continue;
        // The list lets go of it without releasing it: its points are not on disk yet.
        TrackList->SetOwnsObjects(false);
        TrackList->Delete(index);
        TrackList->SetOwnsObjects(true);
        waiting->Owned.reset(track);
        return;
    }
    TrackList->Delete(index);
}

INavTrack *TMarivoNavEnv::WaitingRecording(const QString &file) const {
    for (const auto &waiting : WaitingRecordings)
        if (waiting->Track && waiting->Track->GetWriteError() != 0 &&
            waiting->File.compare(file, Qt::CaseInsensitive) == 0)
            return waiting->Track;
    return nullptr;
}

INavTrack *TMarivoNavEnv::TakeHeldRecording(const QString &file) {
    for (const auto &waiting : WaitingRecordings)
        if (waiting->Owned && waiting->File.compare(file, Qt::CaseInsensitive) == 0) return waiting->Owned.release();
    return nullptr;
}

QStringList TMarivoNavEnv::WaitingRecordingFiles() const {
    QStringList files;
    for (const auto &waiting : WaitingRecordings)
        if (waiting->Track && waiting->Track->GetWriteError() != 0) files << waiting->File;
    return files;
}

QString TMarivoNavEnv::WaitingRecordingsText() {
    using namespace RecordingText;
    // One whose points began to wait since the last tick gets its copy now, as at the tick.
    KeepRescueJournals();
    struct TWaiting {
        QString File, Folder;  // Folder: where its copy lies; empty when none could be made
    };
    std::vector<TWaiting> waiting;
    QStringList lines;
    // The file as the track has it now: a recording saved under a free name is told by it. A
    // copy being made is waited for a moment: named once made, none else.
    const QDeadlineTimer copiesWaited(CloseCopyWaitMs);
    const auto add = [&](INavTrack *track) {
        LiveRescueCopies.Settle(track, copiesWaited);
        const QString file = NavTrackGetFileName(track), copy = LiveRescueCopies.CopyOf(track);
        lines << WaitingLine(file, track, track->GetWriteError());
        waiting.push_back({file, copy.isEmpty() ? QString() : NativeFolderOf(copy)});
    };
    // The recording under way ends with the program: it is kept as an ended one is.
    if (INavTrack *recording = Boat ? Boat->GetTrack() : nullptr; recording && recording->GetWriteError() != 0)
        add(recording);
    for (const auto &w : WaitingRecordings)
        if (INavTrack *track = w->Track; track && track->GetWriteError() != 0) add(track);
    if (lines.isEmpty()) return {};
    const bool one = lines.size() == 1;
    // The end writes each into the copy that keeps it now (KeepWaitingRecordings), where the
    // question says it lies; one without a copy has none because no rescue folder took it, or
    // none answered in time: the end tries once more, and tells where it went.
    const bool sameFolder = std::all_of(waiting.begin(), waiting.end(),
                                        [&](const TWaiting &w) { return w.Folder == waiting.front().Folder; });
    QString where;
    if (sameFolder && waiting.front().Folder.isEmpty()) {
        where = LanguageText(one ? CloseWaitingLostOne : CloseWaitingLost);
    } else if (sameFolder) {
        where = Filled(one ? CloseWaitingKeptOne : CloseWaitingKept, waiting.front().Folder);
    } else {
        QStringList each{LanguageText(CloseWaitingEach)};
        for (const TWaiting &w : waiting)
            each << (w.Folder.isEmpty() ? Filled(CloseWaitingEachLost, w.File)
                                        : LanguageText(CloseWaitingEachKept).arg(w.File, w.Folder));
        where = each.join(u'\n');
    }
    // Kept in a copy while it waited, none is only in memory any more.
    const bool copied =
        std::none_of(waiting.begin(), waiting.end(), [](const TWaiting &w) { return w.Folder.isEmpty(); });
    const TLanguageStrings &heading = copied ? (one ? CloseWaitingCopiedHeadingOne : CloseWaitingCopiedHeading)
                                             : (one ? CloseWaitingHeadingOne : CloseWaitingHeading);
    return LanguageText(heading) + u'\n' + lines.join(u'\n') +
           QStringLiteral("\n\n") + where;
}

QStringList TMarivoNavEnv::RescueFolders() const {
    QStringList folders{RescueFolderIn(DataFolder)};
    if (!SettingsFolder.isEmpty()) folders << RescueFolderIn(QDir(SettingsFolder).absolutePath() + u'/');
    return folders;
}

void TMarivoNavEnv::KeepWaitingRecordings() {
    const QDeadlineTimer deadline(EndKeepMs);
    for (const auto &waiting : WaitingRecordings) {
        INavTrack *track = waiting->Track;
        if (!track || track->GetWriteError() == 0) continue;
        const QString &own = waiting->File;
        const TFolderDevice device = RecordingDevices.value(own);
        // Its folder back or room again since the last try: its own file takes it. Its folder
        // is looked at once more off this thread, for a while (it may hang): one that does not
        // answer by then is away, and the copy takes it; nothing of that folder is looked at
        // or removed here then.
        int32_t err = KvErr::NotFound;
        TFolderDevice seen;
        const int lookMs = int(std::clamp<qint64>(deadline.remainingTime(), 0, CloseLookMs));
        const bool ownThere = RescueFolderLooks.LookNow(QFileInfo(own).absolutePath(), lookMs, &seen) ==
                                  TFolderLooks::TSeen::There &&
                              OnItsOwnDisk(seen, device);
        if (ownThere) NavTrackSaveToFile(track, own, err);
        if (err == KvErr::Ok || err == KvErr::NotDurable) {
            qCInfo(lcRecordings).noquote() << QStringLiteral("%1: written whole as the program ends").arg(own);
            continue;
        }
        // A file nothing of the recording reached (a disk full from its start) holds no track:
        // it goes once the copy holds the points, as it would at the recording's own end.
        const QFileInfo ownFile(own);
        const bool unwritten = ownThere && ownFile.isFile() && ownFile.size() == 0;
        int32_t copyErr = 0;
        // The copy kept while it waited takes it whole; without one a new copy does, in the
        // time left.
        const QString copy = LiveRescueCopies.KeepWhole(track, own, device, RescueFolders(), deadline, copyErr);
        if (copy.isEmpty()) {
            qCWarning(lcRecordings).noquote()
                << QStringLiteral("%1: kept nowhere as the program ends: %2").arg(own, ErrorToStrA(copyErr));
            RecordingsLostAtEnd << LanguageText(RecordingText::KeptNowhere).arg(own, ErrorToStrA(copyErr));
            continue;
        }
        qCInfo(lcRecordings).noquote() << QStringLiteral("%1: kept in the rescue copy %2 with %3 points")
                                              .arg(own, copy)
                                              .arg(track->GetPointCount());
        // Nothing is removed from a folder on another disk than the recording's (unwritten
        // holds only for its own folder, seen on its disk).
        if (unwritten) QFile::remove(own);
    }
    // Written into their own files or new copies: the copies kept while they waited go.
    LiveRescueCopies.LetGoWritten();
    // Each has had its last try: the track list or the environment's release lets go of it.
    WaitingRecordings.clear();
}

QStringList TMarivoNavEnv::WaitingRescueOwnFiles() const {
    QStringList files = WaitingRecordingFiles();
    if (INavTrack *recording = Boat ? Boat->GetTrack() : nullptr; recording && recording->GetWriteError() != 0)
        files << NavTrackGetFileName(recording);
    for (const TPendingRescue &pending : PendingRescues)
        if (!pending.Copy.Own.isEmpty()) files << pending.Copy.Own;
    return files;
}

bool TMarivoNavEnv::RescueCopyWaitsFor(const QStringList &rescueFolders, const QString &folder) {
    // A copy that does not read can never go into the folder: it holds no folder back (the
    // start tells it as such).
    for (const TRescueCopy &copy : FindRescueCopies(rescueFolders)) {
        if (copy.Error != KvErr::Ok || !IsRecordingFile(copy.Own, folder)) continue;
        TTrackFileInfo info;
        int32_t err = 0;
        NavTrackGetFileInfo(copy.Copy, info, err);
        if (err == KvErr::Ok && info.PointCount >= copy.Points) return true;
    }
    return false;
}

namespace {

// The rescue copies in rescueFolders as pending, each checked as far as its note tells (the
// try checks the rest, RefuseOrCheck). Reads the rescue folders only: off the window's thread.
std::vector<TMarivoNavEnv::TPendingRescue> FindRescues(const QStringList &rescueFolders) {
    std::vector<TMarivoNavEnv::TPendingRescue> found;
    for (TRescueCopy &copy : FindRescueCopies(rescueFolders)) {
        TMarivoNavEnv::TPendingRescue pending;
        pending.Copy = std::move(copy);
        found.push_back(std::move(pending));
    }
    return found;
}

// Whether the copy's note names a recording's file (Refused when not), and, when it does,
// whether its header reads (copy.Error). Looks at the tracks folder: off the window's thread.
bool RefuseOrCheck(TRescueCopy &copy, const QString &tracksFolder) {
    if (copy.Error != KvErr::Ok) return false;
    // Recordings are written only into the tracks folder, and the program's track list holds
    // only files of it (RegReadTracksVisible): that is where a recording was. A copy beside
    // the settings from a run on another data folder is refused here and kept, for a start on
    // that data folder.
    if (!IsRecordingFile(copy.Own, tracksFolder)) return true;
    // A copy that does not read is told now, also while its folder is away: its header says
    // so without reading a season of points. A copy kept while its recording ran holds the
    // points of the journal beside it too: at least those its note counts.
    TTrackFileInfo info;
    NavTrackGetFileInfo(copy.Copy, info, copy.Error);
    if (copy.Error == KvErr::Ok && info.PointCount < copy.Points) copy.Error = KvErr::BadFormat;
    return false;
}

// How long a start waits for its rescue folders to be read: folders beside the data and the
// settings that answer are read well within it. Ones that do not leave their copies for a
// later start (logged).
constexpr int StartFindMs = 5000;

}  // namespace

void TMarivoNavEnv::FindPendingRescues() {
    PendingRescues.clear();
    TFolderJob<std::vector<TPendingRescue>> find;
    find.Begin([folders = RescueFolders()] { return FindRescues(folders); });
    std::optional<std::vector<TPendingRescue>> found = find.Wait(StartFindMs);
    if (!found) qCWarning(lcRecordings).noquote() << RescueFolders().join(QStringLiteral(", "))
                                                  << ": do not answer; their rescue copies are looked for at the next start";
    else PendingRescues = std::move(*found);
    // Two copies of one recording (the end kept it anew where its copy could no longer be
    // written): the fuller goes first, so that the other is found already in the own file.
    for (auto it = PendingRescues.begin(); it != PendingRescues.end(); ++it) {
        const auto points = [&](const TPendingRescue &p) {
            return p.Copy.Own.compare(it->Copy.Own, Qt::CaseInsensitive) == 0 ? p.Copy.Points : -1;
        };
        const auto fuller = std::max_element(
            it, PendingRescues.end(), [&](const TPendingRescue &a, const TPendingRescue &b) { return points(a) < points(b); });
        if (fuller->Copy.Points > it->Copy.Points) std::iter_swap(it, fuller);
    }
    RescueClock.start();
}

namespace {

// A pending copy as a try off the window's thread takes it.
struct TRescueDue {
    TRescueCopy Copy;
    bool Checked = false;   // Refused and Copy.Error tell all (RefuseOrCheck was done)
    bool Refused = false;
    bool Due = false;       // not waiting for the retry of a write that failed
};

// Runs off the window's thread: every look, read and write of the copies' folders and the
// rescue folders is here. The copies in the order given (two of one recording: the fuller
// first), so that the other finds the own file holding its points; the own files' folder
// looked at once for all.
std::vector<TMarivoNavEnv::TRescueTry> TryRescueCopies(std::vector<TRescueDue> due, const QString &tracksFolder,
                                                       const QStringList &busy, const QStringList &reserved) {
    struct TLook {
        bool There = false;
        TFolderDevice Device;
    };
    QHash<QString, TLook> looked;
    std::vector<TMarivoNavEnv::TRescueTry> tries;
    for (TRescueDue &d : due) {
        TMarivoNavEnv::TRescueTry t;
        t.Note = d.Copy.Note;
        t.Refused = d.Checked ? d.Refused : RefuseOrCheck(d.Copy, tracksFolder);
        t.CopyError = d.Copy.Error;
        t.Err = d.Copy.Error;
        if (t.CopyError == KvErr::Ok && !t.Refused) {
            const QString folder = QFileInfo(d.Copy.Own).absolutePath();
            if (!looked.contains(folder)) {
                const bool there = QFileInfo(folder).isDir();
                looked.insert(folder, TLook{there, there ? FolderDevice(folder) : TFolderDevice{}});
            }
            const TLook look = looked.value(folder);
            t.There = look.There;
            // A folder there, on another file system than the recording's, is a mount point
            // whose disk is away (or another disk in its place): not the copy's folder.
            t.OnItsDisk = look.There && (OnItsOwnDisk(look.Device, d.Copy.OwnDevice) || OwnHoldsEarlierPointsOf(d.Copy));
            if (!t.OnItsDisk || !d.Due) {
                tries.push_back(std::move(t));
                continue;
            }
            t.Result = TakeInRescueCopy(d.Copy, busy, reserved, t.Into, t.Err);
        }
        t.Tried = true;
        t.ToldKey = RescueToldKey(d.Copy);
        tries.push_back(std::move(t));
    }
    return tries;
}

// How long a start waits for the try of the rescue copies it found: their folder's look and
// the writes of copies a disk that answers takes well within it. A folder that does not answer
// by then leaves its copies waiting, told so; the try goes on, and a tick tells what it did.
constexpr int StartTakeInMs = 5000;

}  // namespace

void TMarivoNavEnv::BeginRescueTries() {
    if (RescueTries.UnderWay() || PendingRescues.empty()) return;
    // Files a recording writes by itself: a copy never goes into one, whatever it holds.
    QStringList busy = WaitingRecordingFiles();
    if (INavTrack *recording = Boat ? Boat->GetTrack() : nullptr) busy << NavTrackGetFileName(recording);
    std::vector<TRescueDue> due;
    const qint64 now = RescueClock.elapsed();
    for (const TPendingRescue &pending : PendingRescues)
        due.push_back(TRescueDue{pending.Copy, pending.Checked, pending.Refused, now >= pending.NextTryMs});
    // Those known not to be taken in first: their telling waits for no folder that hangs.
    std::stable_partition(due.begin(), due.end(),
                          [](const TRescueDue &d) { return d.Checked && (d.Refused || d.Copy.Error != KvErr::Ok); });
    RescueTries.Begin([due = std::move(due), tracks = TracksFolder, busy, reserved = WaitingRescueOwnFiles()] {
        return TryRescueCopies(due, tracks, busy, reserved);
    });
}

void TMarivoNavEnv::TakeInRescueCopies(bool atStart) {
    using namespace RecordingText;
    if (atStart) FindPendingRescues();
    if (PendingRescues.empty()) {
        if (atStart && !ReadRescueTold().isEmpty()) WriteRescueTold({});
        return;
    }
    std::optional<std::vector<TRescueTry>> tries;
    if (atStart) {
        BeginRescueTries();
        tries = RescueTries.Wait(StartTakeInMs);
    } else {
        // What the try begun at an earlier tick did; the next begins once it is told.
        tries = RescueTries.Take();
        BeginRescueTries();
        if (!tries) return;
    }
    const auto triedOf = [&](const TPendingRescue &pending) -> const TRescueTry * {
        if (!tries) return nullptr;
        for (const TRescueTry &t : *tries)
            if (t.Note == pending.Copy.Note) return &t;
        return nullptr;
    };
    // Later ticks add to what the start remembered: a copy told then is not told again.
    const QStringList toldLater = atStart ? QStringList() : ReadRescueTold();
    const QStringList toldBefore = atStart ? ReadRescueTold() : QStringList();
    QStringList told, saved, unreadable, stillKept, toldNow;
    bool allWritten = true;
    const qint64 now = RescueClock.elapsed();
    for (auto it = PendingRescues.begin(); it != PendingRescues.end();) {
        TPendingRescue &pending = *it;
        const TRescueTry *tried = triedOf(pending);
        if (tried && !pending.Checked) {
            pending.Checked = true;
            pending.Refused = tried->Refused;
            pending.Copy.Error = tried->CopyError;
        }
        const TRescueCopy &copy = pending.Copy;
        const bool readable = copy.Error == KvErr::Ok && !pending.Refused;
        if (!tried) {
            // The start's try has not ended: its folder does not answer. The copy waits, told
            // so; one that cannot be taken in is told once the try gets to it.
            if (atStart && readable) {
                pending.Line = LanguageText(RescueWaits).arg(copy.Own, copy.Copy, NativeFolderOf(copy.Own));
                told << pending.Line;
                allWritten = false;
            }
            ++it;
            continue;
        }
        int32_t err = tried->Err;
        if (readable && !tried->OnItsDisk) {
            pending.Line = LanguageText(tried->There ? RescueWaitsOtherDisk : RescueWaits)
                               .arg(copy.Own, copy.Copy, NativeFolderOf(copy.Own));
            if (atStart) told << pending.Line;
            allWritten = false;
            ++it;
            continue;
        }
        if (!tried->Tried) {
            ++it;
            continue;
        }
        const QString &into = tried->Into;
        const TRescueTakeIn result = readable ? tried->Result : TRescueTakeIn::Unreadable;
        if (result == TRescueTakeIn::NotWritten) {
            pending.Line = LanguageText(RescueNotWritten).arg(copy.Own, ErrorToStrA(err), copy.Copy);
            pending.NextTryMs = now + RescueRetryMs;
            if (atStart) told << pending.Line;
            allWritten = false;
            ++it;
            continue;
        }
        if (result == TRescueTakeIn::Written || result == TRescueTakeIn::AlreadyIn) {
            const bool already = result == TRescueTakeIn::AlreadyIn;
            qCInfo(lcRecordings).noquote()
                << QString::fromLatin1(already ? "%1: every point already in %2" : "%1: written into %2")
                       .arg(copy.Copy, into);
            QString line = already                ? QString()
                           : into == copy.Own     ? Filled(RescueWritten, copy.Own)
                                                  : LanguageText(RescueWrittenBeside).arg(copy.Own, into);
            if (err != KvErr::Ok) {
                // Needed no more, it stays (its folder read-only): told once, here or at the
                // start that finds it again holding nothing the own file lacks.
                qCWarning(lcRecordings).noquote()
                    << QStringLiteral("%1: not removed: %2").arg(copy.Copy, ErrorToStrA(err));
                const QString &key = tried->ToldKey;
                toldNow << key;
                const QString notRemoved = LanguageText(RescueCopyNotRemoved).arg(copy.Copy, ErrorToStrA(err));
                if (!already) line += u' ' + notRemoved;
                else if (!toldBefore.contains(key) && !toldLater.contains(key))
                    line = LanguageText(RescueAlreadySaved).arg(copy.Own, copy.Copy) + u' ' + notRemoved;
            }
            if (!line.isEmpty()) (atStart ? told : saved) << line;
        } else {
            // Kept as it is for the skipper; told in the start's box once (see ReadRescueTold).
            const QString tracks = QDir::toNativeSeparators(QDir::cleanPath(TracksFolder));
            const QString line = pending.Refused ? LanguageText(RescueRefused).arg(copy.Note, copy.Own, tracks)
                                                 : LanguageText(RescueUnreadable).arg(copy.Copy, ErrorToStrA(err));
            qCWarning(lcRecordings).noquote() << line;
            if (!atStart) {
                unreadable << line;
            } else {
                const QString &key = tried->ToldKey;
                toldNow << key;
                if (toldBefore.contains(key)) {
                    stillKept << LanguageText(RescueStillKept).arg(copy.Copy);
                } else {
                    told << line;
                    allWritten = false;
                }
            }
        }
        it = PendingRescues.erase(it);
    }
    // A start whose try has not ended knows not yet which copies it told: the list stays.
    if (atStart && tries && toldNow != toldBefore) WriteRescueTold(toldNow);
    if (!atStart && !toldNow.isEmpty()) WriteRescueTold(toldLater + toldNow);
    if (!told.isEmpty())
        MsgBox(LanguageText(told.size() == 1 ? RescueHeadingOne : RescueHeading) + QStringLiteral("\n\n") +
                   told.join(QStringLiteral("\n\n")),
               allWritten ? mtInformation : mtWarning, MsgButtons({mbOK}));
    if (!saved.isEmpty()) TellSaved(saved);
    unreadable << stillKept;
    // The chart shows one message at a time: what was just told saved stays in this one.
    if (!unreadable.isEmpty()) {
        const QStringList lines = (saved.isEmpty() ? QStringList() : SavedTold) + unreadable;
        PostUserNotification(NavUserNotify::Message, lines.join(u'\n'), 60, true, 0);
    }
    TellTracksNotSaved();
}
