// Recordings whose points wait in memory (their folder away, their disk full): told while
// they wait and once they are written, listed, and kept when the program ends, in their own
// file or a rescue copy that a later start writes into it.
#include "navenv/MarivoNavEnv.h"

#include "base/dialogs/KvMsgBox.h"
#include "base/kvlib/KvErrors.h"
#include "base/registry/KvRegistry.h"
#include "navenv/MarivoNavEnvTexts.h"
#include "navenv/RecordingTexts.h"

#include <KvLibNav6/KvErrorCodes.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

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

bool FolderOfIsThere(const QString &file) {
    return QFileInfo(QFileInfo(file).absolutePath()).isDir();
}

// A recording's folder is back when it is there on the file system the recording was written
// to: a disk pulled leaves its mount point, a folder of the disk beneath at the same path,
// which must not take the points. Without a known file system, being there is all there is.
bool OwnFolderBack(const QString &own, const TFolderDevice &device) {
    if (!device.Known) return FolderOfIsThere(own);
    return FolderDevice(QFileInfo(own).absolutePath()).SameAs(device);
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

// Why a recording cannot be written: a folder gone (a disk pulled, a network share away) by
// its name, where the library can say only that something was not found.
QString TrackWriteReason(INavTrack *track, int32_t err) {
    if (err == KvErr::NotFound) {
        const QString file = NavTrackGetFileName(track);
        if (!FolderOfIsThere(file)) return Filled(NavEnvText::TrackFolderGone, NativeFolderOf(file));
    }
    return ErrorToStrA(err);
}

QString WaitingLine(const QString &file, INavTrack *track, int32_t err) {
    return QStringLiteral("\"%1\": %2").arg(file, TrackWriteReason(track, err));
}

}  // namespace

void TMarivoNavEnv::WatchTrackWriting() {
    WatchEndedRecordings();
    TakeInRescueCopies(false);
    INavTrack *track = Boat ? Boat->GetTrack() : nullptr;
    const int32_t err = track ? track->GetWriteError() : 0;
    if (err == TrackWriteError) return;
    using namespace NavEnvText;
    // Standing until it is written again: a skipper away from the chart table still finds
    // it. Another reason replaces the text.
    if (err == 0) TellSaved({LanguageText(TrackSavedAgain)});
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
// file deleted by the skipper, nothing is left to wait for.
void TMarivoNavEnv::WatchEndedRecordings() {
    using namespace NavEnvText;
    QStringList saved;
    for (auto it = WaitingRecordings.begin(); it != WaitingRecordings.end();) {
        TWaitingRecording &waiting = **it;
        INavTrack *track = waiting.Track;
        const int32_t err = track ? track->GetWriteError() : 0;
        if (err != 0) {
            // The reason's text looks at the folder: only when the reason changed.
            if (err != waiting.Error) {
                waiting.Error = err;
                waiting.Line = LanguageText(TrackNotSavedAtEnd).arg(waiting.File, TrackWriteReason(track, err));
            }
            ++it;
            continue;
        }
        const QString file = waiting.File;
        const bool written = track && QFileInfo::exists(file);
        if (!track) qWarning().noquote() << file << ": released by its list before its points were written";
        it = WaitingRecordings.erase(it);
        if (written) saved << Filled(TrackSavedAfterEnd, file);
    }
    if (!saved.isEmpty()) TellSaved(saved);
    TellTracksNotSaved();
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

QString TMarivoNavEnv::WaitingRecordingsText() const {
    using namespace RecordingText;
    QStringList lines;
    // The recording under way ends with the program: it is kept as an ended one is.
    if (INavTrack *recording = Boat ? Boat->GetTrack() : nullptr; recording && recording->GetWriteError() != 0)
        lines << WaitingLine(NavTrackGetFileName(recording), recording, recording->GetWriteError());
    for (const auto &waiting : WaitingRecordings)
        if (INavTrack *track = waiting->Track; track && track->GetWriteError() != 0)
            lines << WaitingLine(waiting->File, track, track->GetWriteError());
    if (lines.isEmpty()) return {};
    const bool one = lines.size() == 1;
    QString where;
    for (const QString &folder : RescueFolders())
        if (RescueFolderPossible(folder)) {
            where = Filled(one ? CloseWaitingKeptOne : CloseWaitingKept,
                           QDir::toNativeSeparators(QDir::cleanPath(folder)));
            break;
        }
    if (where.isEmpty()) where = LanguageText(one ? CloseWaitingLostOne : CloseWaitingLost);
    return LanguageText(one ? CloseWaitingHeadingOne : CloseWaitingHeading) + u'\n' + lines.join(u'\n') +
           QStringLiteral("\n\n") + where;
}

QStringList TMarivoNavEnv::RescueFolders() const {
    QStringList folders{RescueFolderIn(DataFolder)};
    if (!SettingsFolder.isEmpty()) folders << RescueFolderIn(QDir(SettingsFolder).absolutePath() + u'/');
    return folders;
}

void TMarivoNavEnv::KeepWaitingRecordings() {
    for (const auto &waiting : WaitingRecordings) {
        INavTrack *track = waiting->Track;
        if (!track || track->GetWriteError() == 0) continue;
        const QString &own = waiting->File;
        const TFolderDevice device = RecordingDevices.value(own);
        // Its folder back or room again since the last try: its own file takes it.
        int32_t err = KvErr::NotFound;
        if (OwnFolderBack(own, device)) NavTrackSaveToFile(track, own, err);
        if (err == KvErr::Ok || err == KvErr::NotDurable) {
            qCInfo(lcRecordings).noquote() << QStringLiteral("%1: written whole as the program ends").arg(own);
            continue;
        }
        // A file nothing of the recording reached (a disk full from its start) holds no track:
        // it goes once the copy holds the points, as it would at the recording's own end.
        const QFileInfo ownFile(own);
        const bool unwritten = ownFile.isFile() && ownFile.size() == 0;
        int32_t copyErr = 0;
        const QString copy = WriteRescueCopy(track, own, device, RescueFolders(), copyErr);
        if (copy.isEmpty()) {
            qCWarning(lcRecordings).noquote()
                << QStringLiteral("%1: kept nowhere as the program ends: %2").arg(own, ErrorToStrA(copyErr));
            RecordingsLostAtEnd << LanguageText(RecordingText::KeptNowhere).arg(own, ErrorToStrA(copyErr));
            continue;
        }
        qCInfo(lcRecordings).noquote() << QStringLiteral("%1: kept in the rescue copy %2 with %3 points")
                                              .arg(own, copy)
                                              .arg(track->GetPointCount());
        if (unwritten) QFile::remove(own);
    }
    // Each has had its last try: the track list or the environment's release lets go of it.
    WaitingRecordings.clear();
}

QStringList TMarivoNavEnv::WaitingRescueOwnFiles() const {
    QStringList files;
    for (const TPendingRescue &pending : PendingRescues)
        if (!pending.Copy.Own.isEmpty()) files << pending.Copy.Own;
    return files;
}

bool TMarivoNavEnv::RescueCopyWaitsFor(const QString &folder) const {
    for (const TRescueCopy &copy : FindRescueCopies(RescueFolders()))
        if (copy.Error == KvErr::Ok && IsRecordingFile(copy.Own, folder)) return true;
    return false;
}

void TMarivoNavEnv::FindPendingRescues() {
    PendingRescues.clear();
    for (TRescueCopy &copy : FindRescueCopies(RescueFolders())) {
        TPendingRescue pending;
        // Recordings are written only into the tracks folder, and the program's track list
        // holds only files of it (RegReadTracksVisible): that is where a recording was. A
        // copy beside the settings from a run on another data folder is refused here and
        // kept, for a start on that data folder.
        pending.Refused = copy.Error == KvErr::Ok && !IsRecordingFile(copy.Own, TracksFolder);
        // A copy that does not read is told now, also while its folder is away: its header
        // says so without reading a season of points.
        if (copy.Error == KvErr::Ok && !pending.Refused) {
            TTrackFileInfo info;
            NavTrackGetFileInfo(copy.Copy, info, copy.Error);
            if (copy.Error == KvErr::Ok && info.PointCount != copy.Points) copy.Error = KvErr::BadFormat;
        }
        pending.Copy = std::move(copy);
        PendingRescues.push_back(std::move(pending));
    }
    RescueClock.start();
}

void TMarivoNavEnv::TakeInRescueCopies(bool atStart) {
    using namespace RecordingText;
    if (atStart) FindPendingRescues();
    if (PendingRescues.empty()) {
        if (atStart && !ReadRescueTold().isEmpty()) WriteRescueTold({});
        return;
    }
    // Files a recording writes by itself: a copy never goes into one, whatever it holds.
    QStringList busy = WaitingRecordingFiles();
    if (INavTrack *recording = Boat ? Boat->GetTrack() : nullptr) busy << NavTrackGetFileName(recording);
    const QStringList toldBefore = atStart ? ReadRescueTold() : QStringList();
    QStringList told, saved, unreadable, stillKept, toldNow;
    bool allWritten = true;
    const qint64 now = RescueClock.elapsed();
    for (auto it = PendingRescues.begin(); it != PendingRescues.end();) {
        TPendingRescue &pending = *it;
        const TRescueCopy &copy = pending.Copy;
        int32_t err = copy.Error;
        if (err == KvErr::Ok && !pending.Refused && !OwnFolderBack(copy.Own, copy.OwnDevice)) {
            // A folder there, on another file system than the recording's, is a mount point
            // whose disk is away (or another disk in its place): not the copy's folder.
            const bool otherDisk = FolderOfIsThere(copy.Own);
            pending.Line = LanguageText(otherDisk ? RescueWaitsOtherDisk : RescueWaits)
                               .arg(copy.Own, copy.Copy, NativeFolderOf(copy.Own));
            if (atStart) told << pending.Line;
            allWritten = false;
            ++it;
            continue;
        }
        if (err == KvErr::Ok && !pending.Refused && now < pending.NextTryMs) {
            ++it;
            continue;
        }
        QString into;
        const TRescueTakeIn result = err == KvErr::Ok && !pending.Refused
                                         ? TakeInRescueCopy(copy, busy, WaitingRescueOwnFiles(), into, err)
                                         : TRescueTakeIn::Unreadable;
        if (result == TRescueTakeIn::NotWritten) {
            pending.Line = LanguageText(RescueNotWritten).arg(copy.Own, ErrorToStrA(err), copy.Copy);
            pending.NextTryMs = now + RescueRetryMs;
            if (atStart) told << pending.Line;
            allWritten = false;
            ++it;
            continue;
        }
        if (result == TRescueTakeIn::Written) {
            qCInfo(lcRecordings).noquote() << QStringLiteral("%1: written into %2").arg(copy.Copy, into);
            const QString line = into == copy.Own ? Filled(RescueWritten, copy.Own)
                                                  : LanguageText(RescueWrittenBeside).arg(copy.Own, into);
            (atStart ? told : saved) << line;
        } else {
            // Kept as it is for the skipper; told in the start's box once (see ReadRescueTold).
            const QString tracks = QDir::toNativeSeparators(QDir::cleanPath(TracksFolder));
            const QString line = pending.Refused ? LanguageText(RescueRefused).arg(copy.Note, copy.Own, tracks)
                                                 : LanguageText(RescueUnreadable).arg(copy.Copy, ErrorToStrA(err));
            qCWarning(lcRecordings).noquote() << line;
            if (!atStart) {
                unreadable << line;
            } else {
                const QString key = RescueToldKey(copy);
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
    if (atStart && toldNow != toldBefore) WriteRescueTold(toldNow);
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
