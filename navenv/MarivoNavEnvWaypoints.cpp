// The environment's waypoint manager, user database, visible lists and recorded tracks.
#include "navenv/MarivoNavEnv.h"
#include "navenv/ObjectReleases.h"

#include "base/dialogs/KvMsgBox.h"
#include "base/files/KvFiles.h"
#include "base/graphics/KvGraphics.h"
#include "base/kvlib/KvErrors.h"
#include "base/kvlib/KvExceptions.h"
#include "base/settings/KvRegDisplay.h"
#include "base/strings/KvStrUtils.h"
#include "navenv/StartUpHooks.h"
#include "navenv/MarivoNavEnvTexts.h"

#include <KvLibNav6/KvErrorCodes.h>

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString UserDatabaseName = QStringLiteral("Marivo5 User Database");
const QString UserDatabaseFileName = QStringLiteral("Waypoints.db");

QString Line(const TLanguageStrings &text, const QString &value) {
    return LanguageText(text).arg(value);
}

// A recording's file written whole; a failure is logged and the recording goes on (its
// journal or memory still keeps the points, told on the chart). Its folder away or not
// answering is what the recording waits through, not a fault.
void WriteTrackFile(INavTrack *track) {
    int32_t err = 0;
    const QString file = NavTrackGetFileName(track);
    NavTrackSaveToFile(track, file, err);
    if (err == KvErr::NotFound)
        qCInfo(lcRecordings).noquote() << QStringLiteral("%1: not written whole, its folder away").arg(file);
    else if (err != KvErr::Ok)
        qCWarning(lcRecordings).noquote() << QStringLiteral("%1: %2").arg(file, ErrorToStrA(err));
}

// The messages after opening the user database; renamedTo is empty when the file was not
// put aside.
void ReportUserDatabaseLoad(int32_t loadError, const QString &renamedTo, int32_t backupNotice) {
    using namespace NavEnvText;
    const QString renamed =
        renamedTo.isEmpty() ? QString() : QStringLiteral("\n") + Line(DatabaseRenamed, renamedTo);
    if (loadError != KvErr::Ok) {
        // A missing file is the normal first start.
        if (renamedTo.isEmpty() && loadError == KvErr::NotFound) return;
        MsgBox(Line(DatabaseNotLoaded, ErrorToStrA(loadError)) + renamed + QStringLiteral("\n\n") +
                   LanguageText(EmptyDatabaseLoaded),
               mtError, MsgButtons({mbOK}));
    } else if (backupNotice != 0) {
        MsgBox(Line(DatabaseNotLoaded, ErrorToStrA(backupNotice)) + renamed +
                   QStringLiteral("\n\n") + LanguageText(BackupLoaded),
               mtWarning, MsgButtons({mbOK}));
    }
}

// The manager's update bracket around loading, closed however the loading ends.
class TUpdateScope {
public:
    TUpdateScope(IWptManager *manager, int32_t kind) : FManager(manager) { manager->BeginUpdate(kind, 0); }
    ~TUpdateScope() { FManager->EndUpdate(); }
    TUpdateScope(const TUpdateScope &) = delete;
    TUpdateScope &operator=(const TUpdateScope &) = delete;

private:
    IWptManager *FManager;
};

// Where the user's data goes while the user database cannot be read: a file beside it,
// "Waypoints (substitute).db", then "Waypoints (substitute 2).db", ...
constexpr int MaxSubstitutes = 99;

QString SubstituteName(const QString &file, int n) {
    const QFileInfo fi(file);
    const QString tag = n == 1 ? QStringLiteral("substitute") : QStringLiteral("substitute %1").arg(n);
    return fi.dir().filePath(QStringLiteral("%1 (%2).%3").arg(fi.completeBaseName(), tag, fi.suffix()));
}

// A fresh substitute with the waypoints and routes of the home file's ".bak", when the user
// wants them; nullptr when there is no readable backup, the user declines, or it cannot be
// saved as the substitute (the backup itself is only read). The question also says that the
// home file cannot be read (unreadable: that message) and where the data goes; asked tells
// whether it was put.
IWptDatabase *OfferBackup(IWptManager *manager, const QString &home, const QString &substitute,
                          const QString &unreadable, bool &asked) {
    asked = false;
    const QString bak = home + QStringLiteral(".bak");
    if (!QFileInfo::exists(bak)) return nullptr;
    int32_t err = 0;
    IWptDatabase *backup = WptManagerOpenDatabase(manager, bak, 0, err);
    if (!backup || err != KvErr::Ok) {
        if (backup) backup->Close();
        return nullptr;
    }
    asked = true;
    using namespace NavEnvText;
    if (MsgBox(unreadable + QStringLiteral("\n\n") + Line(BackupOffered, bak), mtConfirmation,
               MsgButtons({mbYes, mbNo})) != mrYes) {
        backup->Close();
        return nullptr;
    }
    // From here on the database is the substitute: saving it never writes the backup.
    WptDatabaseSaveToFile(backup, substitute, err);
    if (err != KvErr::Ok && err != KvErr::NotDurable) {
        backup->Close();
        MsgBox(Line(DatabaseSaveFailed, ErrorToStrA(err)), mtError, MsgButtons({mbOK}));
        return nullptr;
    }
    if (err == KvErr::NotDurable)
        MsgBox(Line(DatabaseNotOnDisk, substitute), mtWarning, MsgButtons({mbOK}));
    return backup;
}

// The user database of home, a damaged file put aside (and its ".bak" loaded when there is
// one). A file that is there but cannot be read (permissions, a folder in its place) is left
// as it is: the user is told, and the database of a substitute beside it is used, the one a
// previous run left when it can be read. file: where the database is saved from now on.
// nullptr: nothing loaded; a new database is to be made at file.
IWptDatabase *OpenUserDatabaseAt(IWptManager *manager, const QString &home, QString &file) {
    file = home;
    QString renamedTo = home;
    int32_t loadError = 0, backupNotice = 0;
    IWptDatabase *db =
        WptManagerOpenDatabaseRecover(manager, home, 0, renamedTo, backupNotice, loadError);
    if (renamedTo == home) renamedTo.clear();
    // A damaged file is put aside and success reported; what failed is reading the file.
    if (!renamedTo.isEmpty() && loadError == KvErr::Ok) {
        if (backupNotice == 0)
            loadError = KvErr::BadFormat;
        else
            backupNotice = KvErr::BadFormat;
    }
    // Nothing loaded: a new database is made and saved by the caller.
    if (loadError != KvErr::Ok && db) {
        db->Close();
        db = nullptr;
    }
    if (loadError == KvErr::Ok || loadError == KvErr::NotFound || !renamedTo.isEmpty()) {
        ReportUserDatabaseLoad(loadError, renamedTo, backupNotice);
        return db;
    }
    for (int n = 1; n <= MaxSubstitutes; ++n) {
        file = SubstituteName(home, n);
        int32_t err = 0;
        db = WptManagerOpenDatabase(manager, file, 0, err);
        if (err == KvErr::Ok || err == KvErr::NotFound) break;
        // The substitute cannot be read either: it stays too, and the next name is tried.
        if (db) db->Close();
        db = nullptr;
    }
    using namespace NavEnvText;
    const QString unreadable = LanguageText(DatabaseUnreadable).arg(home, ErrorToStrA(loadError)) +
                               QStringLiteral("\n\n") + Line(SubstituteDatabaseUsed, file);
    // A substitute of an earlier run holds what the user did since: it goes on. A new one
    // may start from the backup.
    bool asked = false;
    if (!db) db = OfferBackup(manager, home, file, unreadable, asked);
    if (!asked) MsgBox(unreadable, mtWarning, MsgButtons({mbOK}));
    return db;
}

// Saved, or saved whose folder could not be synced (told); false after any other error.
bool ReportDatabaseSave(int32_t err, const QString &file) {
    using namespace NavEnvText;
    if (err == KvErr::NotDurable) MsgBox(Line(DatabaseNotOnDisk, file), mtWarning, MsgButtons({mbOK}));
    if (err == KvErr::Ok || err == KvErr::NotDurable) return true;
    MsgBox(Line(DatabaseSaveFailed, ErrorToStrA(err)), mtError, MsgButtons({mbOK}));
    return false;
}

}  // namespace

void TMarivoNavEnv::CreateWaypointManager(const QString &) {
    ReportStartUp(LanguageText(NavEnvText::ReadingWaypointDatabases));
    TNavPtr<IBmp32> icon(Bmp32Create(0, 0, 0)), overlay(Bmp32Create(0, 0, 0));
    for (auto [picture, name] : {std::pair{icon.get(), "default_icon.tga"},
                                 std::pair{overlay.get(), "default_overlay.tga"}}) {
        const QString file = ImagesFolder + QLatin1String(name);
        int32_t err = 0;
        Bmp32LoadFromFile3(picture, file, 1, err, 0);
        RaiseIfError(err, LanguageText(NavEnvText::FileMessage).arg(file) + QLatin1Char(' ') +
                              LanguageText(NavEnvText::ReinstallHint));
    }
    const TWptLabelStyle main{10.0f, 0, 0xFF000000u}, small{8.0f, 0, 0xFF000000u};
    int32_t err = 0;
    Own("WaypointManager", WaypointManager,
        F.CreateWptManager(icon.get(), overlay.get(), QStringLiteral("Tahoma"), main, small, small,
                           WaterwayNetwork, WaypointManagerOption1, this, WaypointManagerOption2,
                           this, err));
    if (!WaypointManager && err == KvErr::Ok) err = KvErr::Failed;
    RaiseIfError(err, LanguageText(NavEnvText::WaypointManagerFailed) + QStringLiteral("\n\n") +
                          LanguageText(NavEnvText::ReinstallHint));

    UseUserDatabase(nullptr);
    {
        const TUpdateScope update(WaypointManager, 0);
        UseUserDatabase(
            OpenUserDatabaseAt(WaypointManager, DataFolder + UserDatabaseFileName, UserDatabaseFile));
        LoadAddOnDatabases(false, false);
    }
    WaypointManager->AfterLoad();
    if (!UserDatabase) CreateUserDatabase();
}

void TMarivoNavEnv::OpenUserDatabase() {
    if (UserDatabase) {
        // Closing drops what is not on disk: the user's routes and waypoints are saved
        // first, and a database that cannot be saved stays open rather than be lost.
        int32_t err = 0;
        WptDatabaseSaveToFile(UserDatabase, UserDatabaseFile, err);
        if (!ReportDatabaseSave(err, UserDatabaseFile)) return;
        TObjectReleases::ReleasingAll(TObjectOwnerKind::WaypointData);
        UserDatabase->Close();
    }
    UseUserDatabase(nullptr);
    {
        const TUpdateScope update(WaypointManager, 1);
        // The user's own file again, though the last one used was a substitute for it.
        UseUserDatabase(OpenUserDatabaseAt(WaypointManager, DataFolder + UserDatabaseFileName,
                                           UserDatabaseFile));
    }
    if (!UserDatabase) CreateUserDatabase();
    OfferSubstituteMerge();
}

void TMarivoNavEnv::OfferSubstituteMerge() {
    const QString home = DataFolder + UserDatabaseFileName;
    if (!UserDatabase || UserDatabaseFile != home) return;
    using namespace NavEnvText;
    for (int n = 1; n <= MaxSubstitutes; ++n) {
        const QString substitute = SubstituteName(home, n);
        if (!QFileInfo::exists(substitute)) continue;
        const QString told = LanguageText(DatabaseReadableAgain).arg(home, substitute);
        if (!Events.OnMergeDatabase) {
            MsgBox(told, mtInformation, MsgButtons({mbOK}));
            continue;
        }
        if (MsgBox(told + QStringLiteral("\n\n") + LanguageText(MergeSubstituteQuestion),
                   mtConfirmation, MsgButtons({mbYes, mbNo})) != mrYes)
            continue;
        MergeSubstitute(substitute);
    }
}

// Through a manager of its own, as an import: the substitute's objects never mix with the
// environment's lists, and closing it leaves the user's database alone.
void TMarivoNavEnv::MergeSubstitute(const QString &substitute) {
    using namespace NavEnvText;
    int32_t err = 0;
    TNavPtr<IWptManager> scratch(
        CreateWptManagerLike(WaypointManager, nullptr, nullptr, nullptr, nullptr, err));
    IWptDatabase *source = scratch ? WptManagerOpenDatabase(scratch.get(), substitute, 0, err) : nullptr;
    if (!source || err != KvErr::Ok) {
        if (err == KvErr::Ok) err = KvErr::Failed;
        MsgBox(LanguageText(SubstituteNotMerged).arg(substitute, ErrorToStrA(err)), mtError,
               MsgButtons({mbOK}));
        return;
    }
    QString report;
    err = Events.OnMergeDatabase(UserDatabase, source, report);
    // A cancelled question keeps what was merged before it; the substitute stays for the
    // rest, and the offer comes again.
    if (err != KvErr::Ok) {
        if (err != KvErr::Cancelled)
            MsgBox(LanguageText(SubstituteNotMerged).arg(substitute, ErrorToStrA(err)), mtError,
                   MsgButtons({mbOK}));
        return;
    }
    WptDatabaseSaveToFile(UserDatabase, UserDatabaseFile, err);
    if (!ReportDatabaseSave(err, UserDatabaseFile)) return;
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString kept = substitute + QStringLiteral(".merged-") + stamp;
    for (int n = 2; QFileInfo::exists(kept); ++n)
        kept = substitute + QStringLiteral(".merged-%1-%2").arg(stamp).arg(n);
    // Its objects are in the user's database now; a file that cannot be renamed is offered
    // again, and its names then come up as duplicates.
    if (!QFile::rename(substitute, kept)) kept = substitute;
    ApplyWaypointVisibility();
    for (auto it = Viewers.rbegin(); it != Viewers.rend(); ++it) (*it)->UpdateObjects();
    MsgBox(LanguageText(SubstituteMerged).arg(substitute, kept) + report, mtInformation,
           MsgButtons({mbOK}));
}

void TMarivoNavEnv::UseUserDatabase(IWptDatabase *database) {
    UserDatabase = database;
    for (IRegisteredViewer *viewer : Viewers) viewer->SetUserDatabase(database);
}

void TMarivoNavEnv::CreateUserDatabase() {
    UseUserDatabase(WptManagerNewDatabase(WaypointManager, UserDatabaseName));
    int32_t err = 0;
    WptDatabaseSaveToFile(UserDatabase, UserDatabaseFile, err);
    ReportDatabaseSave(err, UserDatabaseFile);
}

void TMarivoNavEnv::SaveUserDatabaseNow() {
    if (!UserDatabase) return;
    int32_t err = 0;
    UserDatabase->SavePending(err);
    if (err != KvErr::Ok) ReportDatabaseSave(err, UserDatabaseFile);
}

void TMarivoNavEnv::CheckWaypointDatabase() {
    if (!UserDatabase) return;
    int32_t err = 0;
    UserDatabase->GetSaveResult(err);
    if (err != KvErr::Ok) ReportDatabaseSave(err, UserDatabaseFile);
}

void TMarivoNavEnv::SaveVisibleLists() {
    // The lists are a convenience; a failed write loses no data.
    int32_t err = 0;
    RegWriteWptDBsVisible(WaypointManager, err);
    RegWriteGroupsVisible(WaypointManager, WaypointGroupList, err);
    RegWritePolygonsVisible(PolygonList, err);
    RegWriteRoutesVisible(RouteList, err);
    if (TracksFolderAnswered) RegWriteTracksVisible(TrackList, err);
}

void TMarivoNavEnv::StartNewTrack() {
    // The window looks at no folder here: the tracks folder may hang (a share that stops
    // answering) or be away (a disk pulled). The name is chosen from what the program knows
    // (RecordingFileWhileAway), and the library makes the file as its worker's first job, only
    // where no file of that name is; a folder away or hung keeps the points waiting, told as
    // such, and a name found taken is followed by MoveToFreeName.
    const QString file = RecordingFileWhileAway();
    // The tracks folder's disk as the start found it: the recording's folder must be on that one
    // to take its points (a pulled disk leaves its bare mount point).
    if (TracksDisk.Known) RecordingDevices.insert(file, TracksDisk);
    TracksListed << file;
    if (Boat->GetTrack()) CloseCurrentTrack();
    INavTrack *track = NavTrackCreateNew(file, TrackCompression);
    track->SetColor(TrackDefaultColor);
    track->SetWidth(TrackWidth);
    // The file has its colour and width before the first point: a recording cut short by a
    // killed program comes back from its journal as it was drawn.
    WriteTrackFile(track);
    Boat->AttachTrack(track);
    WatchTrackWriting();
    Post(NavNotify::TrackStarted, track);
}

void TMarivoNavEnv::ContinueFullRecording() {
    INavTrack *full = Boat ? Boat->GetTrack() : nullptr;
    if (!full || full->GetPointCount() < TrackMaxPoints) return;
    const QString name = NavTrackGetName(full);
    const int32_t points = full->GetPointCount();
    try {
        StartNewTrack();
    } catch (const Exception &e) {
        // No new file (the folder gone, the disk full): the full track goes on recording into
        // memory, told as not written; the next tick tries again, and the rest of this one
        // (the notices among it) still runs.
        qWarning().noquote() << "recording not continued in a new track:" << e.what();
        return;
    }
    INavTrack *next = Boat->GetTrack();
    PostUserNotification(NavUserNotify::Message,
                         LanguageText(NavEnvText::TrackContinued)
                             .arg(name, QString::number(points), next ? NavTrackGetName(next) : QString()),
                         60, false, 0);
}

void TMarivoNavEnv::CloseCurrentTrack() {
    INavTrack *track = Boat ? Boat->GetTrack() : nullptr;
    if (!track) return;
    Boat->AttachTrack(nullptr);
    const TNavNotification answer = Send(NavNotify::TrackClosed, intptr_t(track));
    const bool recorded = track->GetPointCount() > 1;
    if (recorded) {
        // A recording writes its file whole only every few hundred points, its journal
        // keeps the rest: the ended one is written whole now, or a copy of the file would
        // be short of the points since.
        WriteTrackFile(track);
    }
    // The notice was about the recording, which ends here. A recording with points still only
    // in memory (the library tried to write them when it handed the track back) is told by
    // name, standing until the library's own tries have written them: its folder may come
    // back, or the disk get room. A write that failed since the last tick has no notice yet:
    // it is told all the same. Any number wait at once, each held until it is written.
    const int32_t err = track->GetWriteError();
    const bool waiting = recorded && err != 0;
    if (TrackWriteError != 0 && recorded && !waiting) TellSaved({LanguageText(NavEnvText::TrackSavedAgain)});
    TrackWriteError = 0;
    TrackNotSavedLine.clear();
    if (waiting) {
        auto kept = std::make_unique<TWaitingRecording>();
        kept->Track = track;
        kept->File = NavTrackGetFileName(track);
        WaitingRecordings.push_back(std::move(kept));
    }
    const bool shown = recorded && answer.Result != 0;
    if (shown) TrackList->Add(track);  // the list owns it from here
    else if (waiting) WaitingRecordings.back()->Owned.reset(track);  // nobody shows it: held until written
    // Before a track written whole here is released: its rescue copy goes with it.
    KeepRescueJournals();
    WatchEndedRecordings();
    if (shown || waiting) {
        Post(NavNotify::TrackListChanged, shown ? track : nullptr);
        return;
    }
    // Whether the track is shown is a display choice: a recording stays on disk all the
    // same. Only a track without a leg of its own goes, with its file.
    const QString file = NavTrackGetFileName(track);
    ObjectDelete(track);
    // A file found taken when its folder came back is another's (MoveToFreeName).
    if (!recorded && err != KvErr::AlreadyExists) {
        int32_t deleted = 0;
        FileDeleteA(file, deleted);
    }
    Post(NavNotify::TrackListChanged);  // the track is gone: no pointer to hand on
}

void TMarivoNavEnv::WaypointManagerOption1(void *, int32_t &, int32_t &v2, int32_t &v3,
                                           int32_t &v4, int32_t &, int32_t &v6, int32_t &v7,
                                           int32_t &v8, int32_t &, int32_t &, int32_t &v11) {
    v2 = v6 = v7 = v8 = v11 = 0;
    if (v3 == 3) v3 = 0;
    if (v4 == 2 || v4 == 3) v4 = 0;
}

void TMarivoNavEnv::WaypointManagerOption2(void *, int32_t &value, TGeoPoint &position1,
                                           TGeoPoint &position2, TGUID &guid1, TGUID &guid2,
                                           bool &flag, float &factor) {
    value = 0;
    position1 = TGeoPoint{0.0, 0.0};
    position2 = TGeoPoint{0.0, 0.0};
    guid1 = TGUID{};
    guid2 = TGUID{};
    flag = false;
    factor = 1.0f;
}

int32_t CompareEnvWaypoints(NavObject *a, NavObject *b) {
    try {
        auto *wa = dynamic_cast<IWptWaypoint *>(a);
        auto *wb = dynamic_cast<IWptWaypoint *>(b);
        if (!wa || !wb) return 0;
        const bool pa = wa->IsPrioritised(), pb = wb->IsPrioritised();
        if (pa != pb) return pa ? -1 : 1;
        const float sa = wa->GetScale(), sb = wb->GetScale();
        if (sa != sb) return sa < sb ? -1 : 1;
        const int c = CompareGUID(*wa->GetGUID(), *wb->GetGUID());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    } catch (...) {
        ReportCurrentException();
        return 0;
    }
}
