// The steps of the Inland ENC download manager: each request's answer (IENCStepDone) moves
// the state on; the chart-set folders, the staging folder and the folder list are kept here.
#include "online/FrmS57DownloadManager.h"

#include "base/charts/KvOnlineServices.h"
#include "base/dialogs/KvMsgBox.h"
#include "base/files/KvFiles.h"
#include "base/kvlib/KvErrors.h"
#include "base/strings/KvStrUtils.h"
#include "base/texts/KvLanguage.h"
#include "online/FrmS57DownloadManagerTexts.h"
#include "online/S57SetFiles.h"
#include "online/SafeFolders.h"

#include <KvLibNav6/KvErrorCodes.h>
#include <KvLibNav6/KvNavEnv.h>
#include <KvLibNav6/KvWebServices.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTreeWidget>

#include <filesystem>

using namespace s57download;

namespace {

// CompleteSet writes this file into each installed set folder, holding the set's country, region
// and water as JSON. FilesBelow leaves it out, and it is handed to S57SetOwnFiles and S57DeleteSet
// with every set folder.
constexpr char IdentityFile[] = "ienc.json";
// The staging tree lies directly in the base folder and mirrors the set folders. With base
// "/data/charts/" and set folder "/data/charts/NL/_all/", ChooseSetFolders stages into
// "/data/charts/.staging/NL/_all/".
constexpr char StagingFolder[] = ".staging/";
// PrepareSetFolder's errors: no base folder, not enough space.
constexpr int32_t ErrNoBase = 21;
constexpr int32_t ErrNoSpace = 33;

QString Text(const std::u16string &s) {
    return QString::fromStdU16String(s);
}

QString WithSeparator(QString folder) {
    if (!folder.isEmpty() && !folder.endsWith(u'/')) folder += u'/';
    return folder;
}

bool SameFolder(const QString &a, const QString &b) {
    return QDir::cleanPath(a) == QDir::cleanPath(b);
}

// A local file is current when it has the service's size and is not older.
bool IsCurrent(const QString &path, int64_t size, int64_t unixTime) {
    const QFileInfo info(path);
    // A missing path or a directory is never current. A file with the right size but an older time
    // stamp is fetched again.
    return info.isFile() && info.size() == size && info.lastModified().toSecsSinceEpoch() >= unixTime;
}

// Files below folder, the identity file left out; relative names with "/".
QStringList FilesBelow(const QString &folder, bool recursive) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden,
                    recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = QDir(folder).relativeFilePath(path);
        if (rel != QLatin1String(IdentityFile)) files << rel;
    }
    return files;
}

bool SafeName(const QString &name) {
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    // Besides SafeRelativeName, a name beginning with a drive letter and a colon, such as
    // "C:x.000" or "d:/x", is refused. This checks each chart file name and the common file's
    // name.
    return SafeRelativeName(name) && !drive.match(name).hasMatch();
}

// An identity field of the service as one folder level; empty when it cannot be one, so
// that no set ever names its country's folder, the base folder or anything above it.
QString FolderLevel(const QString &field) {
    // The raw field is checked first: a field holding a separator, or "." or ".." even with spaces
    // round it, is refused outright instead of going through the character replacement.
    if (field.contains(u'/') || field.contains(u'\\') || field.trimmed() == u"." || field.trimmed() == u"..")
        return QString();
    const QString level = FileNameReplaceInvalidChars(field).trimmed();
    return SafeFolderComponent(level) ? level : QString();
}

// The set's identity as the messages show it.
QString SetIdentity(IS57ChartSet *set) {
    QStringList parts{GetS57ChartSetCountryCode(set)};
    for (const QString &part : {GetS57ChartSetRegion(set), GetS57ChartSetWater(set)})
        if (!part.isEmpty()) parts << part;
    return u'"' + parts.join(QStringLiteral(" / ")) + u'"';
}

bool SameIdentity(const QString &country, const QString &region, const QString &water, IS57ChartSet *set) {
    return country.compare(GetS57ChartSetCountryCode(set), Qt::CaseInsensitive) == 0 &&
           region.compare(GetS57ChartSetRegion(set), Qt::CaseInsensitive) == 0 &&
           water.compare(GetS57ChartSetWater(set), Qt::CaseInsensitive) == 0;
}

bool SameIdentity(const TS57ChartFolder &f, IS57ChartSet *set) {
    return SameIdentity(Text(f.CountryCode), Text(f.Region), Text(f.Water), set);
}

bool SameIdentity(const TS57ChartFolder &a, const TS57ChartFolder &b) {
    return Text(a.CountryCode).compare(Text(b.CountryCode), Qt::CaseInsensitive) == 0 &&
           Text(a.Region).compare(Text(b.Region), Qt::CaseInsensitive) == 0 &&
           Text(a.Water).compare(Text(b.Water), Qt::CaseInsensitive) == 0;
}

// The folder entry a set has once installed in folder.
TS57ChartFolder EntryOf(IS57ChartSet *set, const QString &folder) {
    return {folder.toStdU16String(), true, true, GetS57ChartSetCountryCode(set).toStdU16String(),
            GetS57ChartSetRegion(set).toStdU16String(), GetS57ChartSetWater(set).toStdU16String()};
}

// "_all" is the leaf of the sets without water: no region or water may take it.
bool Reserved(const QString &level) {
    return level.compare(QLatin1String("_all"), Qt::CaseInsensitive) == 0;
}

// Deletes folder only when it lies strictly below base, symbolic links resolved: a folder the
// user added elsewhere, the base folder itself and anything above it are never deleted.
void DeleteTreeBelow(const QString &base, const QString &folder) {
    if (folder.isEmpty() || !QFileInfo(folder).isDir() || !StaysInside(base, folder)) return;
    int32_t err = 0;
    DirDeleteTreeA(folder, true, true, true, err);
}

}  // namespace

// Builds base/country/[region/]leaf/, where the leaf is the water, or "_all" when there is none.
// Base "/b" with "NL", "Zeeland", "Schelde" gives "/b/NL/Zeeland/Schelde/", and "NL", "", "" gives
// "/b/NL/_all/". The result is empty when any given field is no valid level or a region or water
// is "_all". A region "_all" would nest inside "/b/NL/_all/", and a water "_all" would take the
// folder of its region's set without water.
QString TFormS57DownloadManager::SetFolder(const QString &base, const QString &countryCode,
                                           const QString &region, const QString &water) {
    const QString country = FolderLevel(countryCode);
    const QString regionLevel = region.isEmpty() ? QString() : FolderLevel(region);
    const QString waterLevel = water.isEmpty() ? QStringLiteral("_all") : FolderLevel(water);
    if (country.isEmpty() || (!region.isEmpty() && (regionLevel.isEmpty() || Reserved(regionLevel))) ||
        waterLevel.isEmpty() || (!water.isEmpty() && Reserved(waterLevel)))
        return QString();
    QString folder = WithSeparator(base) + country + u'/';
    if (!regionLevel.isEmpty()) folder += regionLevel + u'/';
    return folder + waterLevel + u'/';
}

// data is cast back to the form. A null notice, or one whose P1 is not this form's client, is
// ignored. Progress only stores the received amount and repaints, leaving FState alone.
// IENCStepDone goes to Notified, and other codes are dropped.
void TFormS57DownloadManager::HandleNotification(void *data, TNavNotification *n) {
    auto *self = static_cast<TFormS57DownloadManager *>(data);
    if (!n || n->P1 != reinterpret_cast<intptr_t>(self->FClient)) return;
    if (n->Code == NavNotify::DownloadProgress) {
        self->FReceived = int64_t(n->Value);
        self->RefreshBackground();
    } else if (n->Code == NavNotify::IENCStepDone) {
        self->Notified(n->Code, n->P1);
    }
}

// FState names the step whose answer is awaited: 1 the set list, 2 the selection's file lists, 3
// one chart file, 4 the common file. 0 or any other value drops the notice, and both arguments are
// unused.
void TFormS57DownloadManager::Notified(int32_t, intptr_t) {
    switch (FState) {
    case 1: ListArrived(); break;
    case 2: FileListsArrived(); break;
    case 3: FileArrived(); break;
    case 4: {
        const int32_t result = FClient->GetLastResult();
        if (result != 0)
            Fail(LanguageText(TextDownloadError) + QStringLiteral("\r\n\r\n") + ErrorToStrA(result));
        else
            Finish();
        break;
    }
    default: break;
    }
}

void TFormS57DownloadManager::ListArrived() {
    const int32_t result = FClient->GetLastResult();
    FState = 0;
    // Without a list nothing can be said about the installed sets: they keep their identity.
    FListFailed = result != 0;
    if (FListFailed) {
        RefreshBackground();
        UpdateButtons();
        MsgBox(LanguageText(TextListError) + QStringLiteral("\r\n\r\n") + ErrorToStrA(result), mtError,
               MsgButtons({mbOK}));
        if (FUpdateMode) CloseDialog();
        return;
    }
    CheckInstalledSets();
    // A successful list first refreshes every set's state from disk. Update mode then picks sets
    // to fetch, while the normal dialog only asks FRefill for a refill.
    if (FUpdateMode)
        SelectUpdates();
    else
        FRefill.Request();
    RefreshBackground();
}

void TFormS57DownloadManager::CheckInstalledSets() {
    if (FListFailed || !FClient) return;
    for (int32_t i = 0; i < FClient->GetChartSetCount(); ++i)
        if (IS57ChartSet *set = FClient->GetChartSet(i)) set->SetState(S57ChartSetState::NotInstalled);
    for (TS57ChartFolder &entry : FFolders) {
        if (!entry.IsIENCSet) continue;
        IS57ChartSet *set = FindS57ChartSet(FClient, Text(entry.CountryCode), Text(entry.Region), Text(entry.Water));
        // An entry whose identity the list no longer has becomes a plain folder: its identity is
        // cleared, but the entry and its files stay.
        if (!set) {
            entry.IsIENCSet = false;
            entry.CountryCode.clear();
            entry.Region.clear();
            entry.Water.clear();
            continue;
        }
        const QString folder = Text(entry.Folder);
        int64_t sum = 0, newest = -1;
        const QStringList files =
            S57SetOwnFiles(folder, entry.WithSubfolders, OtherSets(entry), QLatin1String(IdentityFile));
        for (const QString &rel : files) {
            const QFileInfo info(QDir(folder).filePath(rel));
            sum += info.size();
            newest = std::max<int64_t>(newest, info.lastModified().toSecsSinceEpoch());
        }
        // A set is current only when size, file count and date all agree. Example: a listed set of
        // 3 files, 1200 in all, dated T, with 3 local files totalling 1200 and the newest at T+60
        // is Installed. One missing file or a different total gives UpdatesAvailable. With no
        // files, newest stays -1.
        const bool current = sum == set->GetSize() && files.size() == set->GetFileCount() && newest >= set->GetDate();
        set->SetState(current ? S57ChartSetState::Installed : S57ChartSetState::UpdatesAvailable);
    }
}

bool TFormS57DownloadManager::InArea(const QString &countryCode) const {
    int number = 0;
    // FSailingArea is a bit mask over country indexes 0 to 15, so index 3 tests bit value 8. A
    // code CountryCodeToIndex does not know, or an index above 15, is outside the area.
    return CountryCodeToIndex(countryCode, number) && number <= 15 && (FSailingArea >> number) & 1;
}

void TFormS57DownloadManager::SelectUpdates() {
    // The selection is rebuilt from the list: every listed set in the sailing area with at least
    // one file, installed or not.
    FSelection->Clear();
    for (int32_t i = 0; i < FClient->GetChartSetCount(); ++i) {
        IS57ChartSet *set = FClient->GetChartSet(i);
        if (set && set->GetFileCount() > 0 && InArea(GetS57ChartSetCountryCode(set))) FSelection->Add(set);
    }
    if (FSelection->GetCount() > 0) {
        FState = 2;
        int32_t err = 0;
        FClient->RequestChartSets(FSelection, err);
        return;
    }
    // With nothing to fetch, folders of countries outside the area are still dropped. The
    // no-updates message appears only when no sailing area bit is set and the dialog is not
    // silent.
    DropCountriesOutside();
    if (FSailingArea == 0 && !FSilent) MsgBox(LanguageText(TextNoUpdates), mtInformation, MsgButtons({mbOK}));
    CloseDialog();
}

void TFormS57DownloadManager::FileListsArrived() {
    const int32_t result = FClient->GetLastResult();
    if (result != 0) {
        Fail(LanguageText(TextDownloadError) + QStringLiteral("\r\n\r\n") + ErrorToStrA(result));
        return;
    }
    // A close asked for while the lists were on their way takes effect only now, once the answer
    // is in.
    if (FCloseAfterCancel) {
        CloseDialog();
        return;
    }
    FCancelRequested = false;
    FSetNumber = 0;
    FCurrentSet = FSelection->GetItem(0);
    if (!FCurrentSet) {
        BackToIdle();
        return;
    }
    StartSelection();
}

void TFormS57DownloadManager::StartSelection() {
    // Folders are chosen before PrepareSetFolder creates them. A set whose folder is refused is
    // skipped for the next. A failed preparation has already ended the run through Fail or
    // BackToIdle, so the remaining sets are not fetched.
    if (!ChooseSetFolders()) {
        NextSet();
        return;
    }
    if (!PrepareSetFolder()) return;
    ButtonDownload->setText(LanguageText(TextAbort));
    ShowHeader(false);
    FFileNumber = 0;
    DownloadNextFile();
}

bool TFormS57DownloadManager::SafeFileNames(IS57ChartSet *set) const {
    // The first unsafe name is shown and refuses the whole set, so no file of it is fetched.
    for (int32_t i = 0; i < set->GetFileCount(); ++i) {
        const QString name = GetS57ChartFileName(set->GetFile(i));
        if (!SafeName(name)) {
            MsgBox(LanguageText(TextUnsafeName) + QStringLiteral("\r\n\r\n") + name, mtError, MsgButtons({mbOK}));
            return false;
        }
    }
    return true;
}

bool TFormS57DownloadManager::ChooseSetFolders() {
    const QString base = BaseFolder();
    FSetFolder = SetFolder(base, GetS57ChartSetCountryCode(FCurrentSet), GetS57ChartSetRegion(FCurrentSet),
                           GetS57ChartSetWater(FCurrentSet));
    FStagingFolder.clear();
    // Two cases are refused: an identity that gives no folder, and a folder that would hold
    // another listed set's folder. The message names the set, and FSetFolder is left empty.
    if (FSetFolder.isEmpty() || HoldsListedSet(FSetFolder)) {
        MsgBox(LanguageText(TextInvalidSetName).arg(SetIdentity(FCurrentSet)), mtError, MsgButtons({mbOK}));
        FSetFolder.clear();
        return false;
    }
    const QString staging = base + QLatin1String(StagingFolder) + FSetFolder.mid(base.size());
    // An existing folder on the way may be a link to anywhere: the set would be written there.
    // (PrepareSetFolder says what is wrong with a base folder that is not a full path.)
    const bool fullBase = !base.isEmpty() && QDir::isAbsolutePath(base);
    // Only a full base is checked here. A relative or empty base passes, and PrepareSetFolder then
    // fails with ErrNoBase.
    if (fullBase && (!StaysInside(base, FSetFolder) || !StaysInside(base, staging))) {
        MsgBox(LanguageText(TextSetFolderOutside).arg(SetIdentity(FCurrentSet)), mtError, MsgButtons({mbOK}));
        FSetFolder.clear();
        return false;
    }
    FStagingFolder = staging;
    return true;
}

bool TFormS57DownloadManager::PrepareSetFolder() {
    const QString base = BaseFolder();
    int32_t err = 0;
    // Checks run in order: a full base path, then free space for the whole set, then safe file
    // names. Only after these is staging emptied and created.
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) err = ErrNoBase;
    if (err == 0) {
        // The base may not exist yet: its nearest existing folder tells the free space.
        QString existing = QDir::cleanPath(base);
        // Example: a base "/data/charts/new" that does not exist yet measures "/data/charts". At
        // the root, absolutePath returns the path itself and the walk stops.
        while (!QFileInfo(existing).isDir()) {
            const QString up = QFileInfo(existing).absolutePath();
            if (up == existing) break;
            existing = up;
        }
        int64_t freeBytes = 0;
        DiskGetFreeSpaceA(existing, freeBytes, nullptr, 0, err);
        // The full size of the set is required, even when most of its files are current and will
        // not be downloaded.
        if (err == 0 && FCurrentSet->GetSize() > freeBytes) err = ErrNoSpace;
    }
    if (err == 0) {
        if (!SafeFileNames(FCurrentSet)) {
            // SafeFileNames has shown its message already, so this goes back to idle without Fail
            // and without an error text.
            BackToIdle();
            return false;
        }
        // A staging tree left by an earlier run is removed first, so only files of this run are
        // moved into the set.
        DeleteTreeBelow(base, FStagingFolder);
        DirCreateA(FSetFolder, err);
        if (err == 0) DirCreateA(FStagingFolder, err);
    }
    if (err == 0) return true;
    FStagingFolder.clear();
    Fail(LanguageText(TextFolderError) + QStringLiteral("\r\n\r\n") + ErrorToStrA(err));
    return false;
}

void TFormS57DownloadManager::DownloadNextFile() {
    for (; FFileNumber < FCurrentSet->GetFileCount(); ++FFileNumber) {
        IS57ChartFile *file = FCurrentSet->GetFile(FFileNumber);
        const QString local = FSetFolder + GetS57ChartFileName(file);
        // Files already current in the set folder are skipped, so staging receives only new or
        // changed files. Of 5 files with 4 current, only one is fetched and moved.
        if (IsCurrent(local, file->GetSize(), file->GetDate())) continue;
        // State 3 and a zero received count are set before the request, so progress and the next
        // IENCStepDone belong to this file.
        FState = 3;
        FReceived = 0;
        ShowHeader(false);
        UpdateButtons();
        int32_t err = 0;
        // The answer comes as IENCStepDone also when the start fails.
        DownloadS57ChartSetFile(FClient, FCurrentSet, FFileNumber, FStagingFolder, err);
        return;
    }
    CompleteSet();
}

void TFormS57DownloadManager::FileArrived() {
    // A cancel is looked at before the result, so an aborted download is never reported as an
    // error. What had arrived in staging goes, and the installed set stays.
    if (FCancelRequested) {
        FCancelRequested = false;
        DeleteTreeBelow(BaseFolder(), FStagingFolder);
        FStagingFolder.clear();
        if (FCloseAfterCancel) {
            CloseDialog();
            return;
        }
        BackToIdle();
        return;
    }
    const int32_t result = FClient->GetLastResult();
    if (result != 0) {
        Fail(LanguageText(TextDownloadError) + QStringLiteral("\r\n\r\n") + ErrorToStrA(result));
        return;
    }
    ++FFileNumber;
    DownloadNextFile();
}

void TFormS57DownloadManager::CompleteSet() {
    // The arrived files replace the installed ones one rename each.
    for (const QString &rel : FilesBelow(FStagingFolder, true)) {
        const QString target = FSetFolder + rel;
        QDir().mkpath(QFileInfo(target).absolutePath());
        std::error_code ec;
        // std::filesystem::rename replaces an existing target file. Paths pass through
        // QFile::encodeName into the local file name encoding.
        std::filesystem::rename(QFile::encodeName(FStagingFolder + rel).toStdString(),
                                QFile::encodeName(target).toStdString(), ec);
        // A failed rename stops at once: files already moved stay in the set folder, and Fail
        // deletes the rest of staging.
        if (ec) {
            Fail(LanguageText(TextDownloadError) + QStringLiteral("\r\n\r\n") + ErrorToStrA(KvErr::WriteFailed));
            return;
        }
    }
    DeleteTreeBelow(BaseFolder(), FStagingFolder);
    FStagingFolder.clear();
    // What the set no longer lists goes; what other sets have in or below its folder stays.
    const std::vector<TS57SetPlace> others = OtherSets(EntryOf(FCurrentSet, FSetFolder));
    for (const QString &rel : S57SetOwnFiles(FSetFolder, true, others, QLatin1String(IdentityFile))) {
        int32_t err = 0;
        if (!S57ChartSetHasFile(FCurrentSet, rel, err)) QFile::remove(FSetFolder + rel);
    }
    // QSaveFile writes to a temporary file and replaces the identity file only on commit, so a
    // failed write keeps the old one.
    QSaveFile identity(FSetFolder + QLatin1String(IdentityFile));
    if (identity.open(QIODevice::WriteOnly)) {
        identity.write(QJsonDocument(QJsonObject{{QStringLiteral("country"), GetS57ChartSetCountryCode(FCurrentSet)},
                                                 {QStringLiteral("region"), GetS57ChartSetRegion(FCurrentSet)},
                                                 {QStringLiteral("water"), GetS57ChartSetWater(FCurrentSet)}})
                           .toJson());
        identity.commit();
    }
    // The entry to update is an IENC entry with this identity (the last if several match). Failing
    // that, it is the first plain entry at the same folder, and otherwise a new one; EntryOf then
    // overwrites it in full.
    TS57ChartFolder *entry = nullptr;
    for (TS57ChartFolder &f : FFolders)
        if (f.IsIENCSet && SameIdentity(f, FCurrentSet)) entry = &f;
    if (!entry)
        for (TS57ChartFolder &f : FFolders)
            if (!entry && !f.IsIENCSet && SameFolder(Text(f.Folder), FSetFolder)) entry = &f;
    if (!entry) {
        FFolders.push_back({});
        entry = &FFolders.back();
    }
    *entry = EntryOf(FCurrentSet, FSetFolder);
    FCurrentSet->SetState(S57ChartSetState::Installed);
    NextSet();
}

void TFormS57DownloadManager::NextSet() {
    // Example: with 3 sets selected, FSetNumber 2 gives 3 >= 3, so the common file follows the
    // last set.
    if (FSetNumber + 1 >= FSelection->GetCount()) {
        DownloadCommonFile();
        return;
    }
    FCurrentSet = FSelection->GetItem(++FSetNumber);
    StartSelection();
}

void TFormS57DownloadManager::DownloadCommonFile() {
    QString relName;
    int32_t unixTime = 0;
    int64_t size = 0;
    // The common file is optional: no info, an unsafe name, or a path leaving the base finishes
    // the run without it.
    if (!GetS57CommonFileInfo(FClient, relName, unixTime, size) || !SafeName(relName) ||
        !StaysInside(BaseFolder(), BaseFolder() + relName)) {
        Finish();
        return;
    }
    const QString local = BaseFolder() + relName;
    QDir().mkpath(QFileInfo(local).absolutePath());
    if (IsCurrent(local, size, unixTime)) {
        Finish();
        return;
    }
    FState = 4;
    ShowHeader(false);
    int32_t err = 0;
    DownloadS57CommonFile(FClient, QFileInfo(local).absolutePath() + u'/', err);
}

void TFormS57DownloadManager::Finish() {
    if (FUpdateMode) {
        FState = 0;
        DropCountriesOutside();
        if (!FSilent) MsgBox(LanguageText(TextUpdated), mtInformation, MsgButtons({mbOK}));
        CloseDialog();
        return;
    }
    BackToIdle();
}

void TFormS57DownloadManager::DropCountriesOutside() {
    for (auto it = FFolders.begin(); it != FFolders.end();) {
        int number = 0;
        const QString code = Text(it->CountryCode);
        // Only IENC entries whose code maps to an index outside the area go; plain folders and
        // unknown codes stay. Files are deleted only with FDeleteFolders, and the entry is dropped
        // either way.
        if (it->IsIENCSet && CountryCodeToIndex(code, number) && !InArea(code)) {
            if (FDeleteFolders)
                S57DeleteSet(BaseFolder(), Text(it->Folder), OtherSets(*it), QLatin1String(IdentityFile));
            it = FFolders.erase(it);
        } else {
            ++it;
        }
    }
}

void TFormS57DownloadManager::RemoveChartSet(IS57ChartSet *set) {
    // Only the first entry with the set's identity is removed; the loop returns right after erase,
    // which invalidates the iterator. A set with no entry is left untouched.
    for (auto it = FFolders.begin(); it != FFolders.end(); ++it) {
        if (!it->IsIENCSet || !SameIdentity(*it, set)) continue;
        S57DeleteSet(BaseFolder(), Text(it->Folder), OtherSets(*it), QLatin1String(IdentityFile));
        FFolders.erase(it);
        set->SetState(S57ChartSetState::NotInstalled);
        return;
    }
}

void TFormS57DownloadManager::Fail(const QString &message) {
    // What had arrived of the set goes; the installed set stays as it was.
    DeleteTreeBelow(BaseFolder(), FStagingFolder);
    FStagingFolder.clear();
    FCancelRequested = false;
    MsgBox(message, mtError, MsgButtons({mbOK}));
    // In update mode, or when a close was asked for, a failure ends the dialog; otherwise it
    // returns to idle.
    if (FCloseAfterCancel || FUpdateMode) {
        CloseDialog();
        return;
    }
    BackToIdle();
}

void TFormS57DownloadManager::BackToIdle() {
    FState = 0;
    FCurrentSet = nullptr;
    ButtonDownload->setText(LanguageText(TextDownload));
    // States are recomputed from disk, so a partly installed or cancelled set shows as it now is.
    CheckInstalledSets();
    FRefill.Request();
    UpdateButtons();
    RefreshBackground();
}

// Collects the places of every set but self for S57SetOwnFiles and S57DeleteSet. First come the
// IENC folder entries, each with its listed set, or nullptr when there is no list. Then, when
// there is a list, the computed folder of every listed set is added, installed or not.
std::vector<TS57SetPlace> TFormS57DownloadManager::OtherSets(const TS57ChartFolder &self) const {
    std::vector<TS57SetPlace> places;
    const bool listed = FClient && !FListFailed;
    for (const TS57ChartFolder &f : FFolders)
        if (f.IsIENCSet && !SameIdentity(f, self))
            places.push_back({Text(f.Folder), listed ? FindS57ChartSet(FClient, Text(f.CountryCode), Text(f.Region),
                                                                       Text(f.Water))
                                                     : nullptr});
    if (!listed) return places;
    const QString base = BaseFolder();
    for (int32_t i = 0; i < FClient->GetChartSetCount(); ++i) {
        IS57ChartSet *set = FClient->GetChartSet(i);
        if (!set || SameIdentity(self, set)) continue;
        const QString folder = SetFolder(base, GetS57ChartSetCountryCode(set), GetS57ChartSetRegion(set),
                                         GetS57ChartSetWater(set));
        if (!folder.isEmpty()) places.push_back({folder, set});
    }
    return places;
}

// True when another listed set's folder lies at or below folder. A set counts as other unless it
// is the current set or shares its identity. Two different identities can give the same folder
// after FolderLevel's replacement and trimming, and then the later one is refused. The trailing
// slash keeps "/b/NL/Maa/" from matching "/b/NL/Maas/".
bool TFormS57DownloadManager::HoldsListedSet(const QString &folder) const {
    // Folder names compare without case: the identities do, and so do some file systems.
    const QString base = BaseFolder();
    for (int32_t i = 0; i < FClient->GetChartSetCount(); ++i) {
        IS57ChartSet *set = FClient->GetChartSet(i);
        if (!set || set == FCurrentSet ||
            SameIdentity(GetS57ChartSetCountryCode(FCurrentSet), GetS57ChartSetRegion(FCurrentSet),
                         GetS57ChartSetWater(FCurrentSet), set))
            continue;
        const QString other =
            SetFolder(base, GetS57ChartSetCountryCode(set), GetS57ChartSetRegion(set), GetS57ChartSetWater(set));
        if (!other.isEmpty() && other.startsWith(folder, Qt::CaseInsensitive)) return true;
    }
    return false;
}
