#include "exchange/KvMagellan.h"

#include "base/kvlib/KvErrors.h"
#include "base/units/KvUnitsTime.h"
#include "base/kvlib/KvStrings.h"
#include "base/texts/KvLanguage.h"
#include "base/waypoints/KvWaypoints.h"
#include "exchange/KvGPX.h"
#include "exchange/KvGPXParser.h"

#include <KvLibNav6/KvErrorCodes.h>
#include <KvLibNav6/KvLib.h>
#include <KvLibNav6/KvTracks.h>
#include <KvLibNav6/KvUnits.h>
#include <KvLibNav6/KvWaypoints.h>

#include <QDir>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

Q_LOGGING_CATEGORY(LogMagellan, "marivo.magellan")

// What a read of one drive collects besides the database: its tracks, read through track
// files in a folder of its own, and the files that did not read with the reason.
struct TStorageRead {
    TStorageRead(INavTrackList *tracks, const QString &folder, const QString &drive)
        : Tracks(tracks), Folder(folder), Drive(drive) {}

    INavTrackList *Tracks = nullptr;
    QString Folder;
    QString Drive;
    int32_t FilesRead = 0;
    int32_t FirstError = KvErr::Ok;
    QList<TMagellanUnreadFile> Unread;

    int32_t Refuse(const QString &file, const QString &reason, int32_t err) {
        qCWarning(LogMagellan, "%s: %s", qUtf8Printable(file), qUtf8Printable(reason));
        Unread.append({QDir(Drive).relativeFilePath(file), reason});
        if (FirstError == KvErr::Ok) FirstError = err;
        return err;
    }
};

struct TListDeleter {
    void operator()(NavObject *o) const { ObjectDelete(o); }
};

// One GPX file of the drive into db and the track list; the core library calls it for each
// file it finds. Nothing escapes into the library: a file that cannot be read is noted with
// its reason and returned as an error value, and what the file held is dropped whole.
int32_t ReadStorageFile(void *data, const TStrWRec &fileRec, IWptDatabase *db, uint32_t flags) noexcept {
    auto *read = static_cast<TStorageRead *>(data);
    const QString file = StrWToWide(&fileRec);
    IWptDatabase *scratch = nullptr;
    std::vector<std::unique_ptr<INavTrack, TListDeleter>> tracks;
    QString reason;
    try {
        using namespace NavMsgTransfer;
        uint8_t options = 0;
        if (flags & (RequestWaypoints | RequestProximityWaypoints)) options |= GPXOption::Waypoints;
        if (flags & RequestRoutes) options |= GPXOption::RoutesAsRoutes;
        if ((flags & RequestTracks) && read->Tracks) options |= GPXOption::Tracks;
        IWptManager *manager = db->GetManager();
        scratch = WptManagerNewDatabase(manager, QStringLiteral("Storage card file"));
        QStringList trackFiles;
        int32_t invalid = 0;
        ReadGPXFile(file, manager, scratch, GlobalGPSClock()->GetDateTimeUTC(),
                    read->Folder + QLatin1Char('/'), trackFiles, invalid, options);
        // The tracks first: a file whose track does not open gives nothing to the database.
        for (const QString &trackFile : trackFiles) {
            int32_t trackErr = 0;
            INavTrack *track = NavTrackCreateFromFile(trackFile, trackErr);
            if (trackErr != 0 || !track) {
                if (track) ObjectDelete(track);
                scratch->Close();
                const int32_t failure = trackErr ? trackErr : KvErr::Failed;
                return read->Refuse(file, ErrorToStrA(failure), failure);
            }
            tracks.emplace_back(track);
        }
        std::unique_ptr<IWptWaypointList, TListDeleter> waypoints(WptWaypointListCreate(0));
        std::unique_ptr<IWptRouteList, TListDeleter> routes(WptRouteListCreate(0));
        for (int32_t i = 0; i < manager->GetWaypointCount(); ++i)
            if (manager->GetWaypoint(i)->GetDatabase() == scratch) waypoints->Add(manager->GetWaypoint(i));
        for (int32_t i = 0; i < scratch->GetRouteCount(); ++i) routes->Add(scratch->GetRoute(i));
        // Waypoints of one name on two files are both kept: nobody is asked here, the user
        // chooses on the next page.
        int32_t mergeErr = 0;
        db->MergeObjects(nullptr, nullptr, nullptr, waypoints.get(), nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, routes.get(), nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, mergeErr);
        scratch->Close();
        scratch = nullptr;
        if (mergeErr != 0) return read->Refuse(file, ErrorToStrA(mergeErr), mergeErr);
        for (auto &track : tracks) read->Tracks->Add(track.release());
        ++read->FilesRead;
        return KvErr::Ok;
    } catch (const Exception &e) {
        reason = e.Message();
    } catch (const std::exception &e) {
        reason = QString::fromLocal8Bit(e.what());
    }
    if (scratch) scratch->Close();
    return read->Refuse(file, reason, KvErr::BadFormat);
}

TMglDeviceListFactory &Factory() {
    static TMglDeviceListFactory factory;
    return factory;
}

const TLanguageStrings SMemoryInternal = {
    "internal flash memory", "intern flashgeheugen", "internen Flash-Speicher",
    "mémoire flash interne", "", "memoria flash interna", "intern flashhukommelse",
    "internt flashminne"};
const TLanguageStrings SMemorySD = {"SD card", "SD-kaart", "SD-Karte", "carte SD", "",
                                    "scheda SD", "SD-kort", "SD-kort"};
const TLanguageStrings SMemoryCF = {"CF card", "CF-kaart", "CF-Karte", "carte CF", "",
                                    "scheda CF", "CF-kort", "CF-kort"};
const TLanguageStrings SMemoryDisk = {"disk", "schijf", "Festplatte", "disque", "", "disco",
                                      "disk", "disk"};

}  // namespace

TMglDeviceListFactory SetMglDeviceListFactory(TMglDeviceListFactory factory) {
    TMglDeviceListFactory old = std::move(Factory());
    Factory() = std::move(factory);
    return old;
}

IMglDeviceList *MagellanDeviceListCreate() {
    return Factory() ? Factory()() : MglDeviceListCreate();
}

QString MagellanMemoryTypeName(int32_t memoryType) {
    switch (memoryType) {
    case MglMemoryType::InternalFlash: return LanguageText(SMemoryInternal);
    case MglMemoryType::SDCard: return LanguageText(SMemorySD);
    case MglMemoryType::CFCard: return LanguageText(SMemoryCF);
    case MglMemoryType::Disk: return LanguageText(SMemoryDisk);
    default: return QString();
    }
}

TMagellanDeviceInfo MagellanGetDeviceInfo(IMglDeviceList *list, int32_t index) {
    TMagellanDeviceInfo info;
    TMglDriveRec drive;
    TStrWOut name;
    list->GetDevice(index, drive, name.get(), info.ID, info.Version, info.MemoryType,
                    info.Reserved, info.TotalSize, info.FreeSize);
    info.Drive = StrWToWide(&drive.Root);
    info.Name = name.Text();
    return info;
}

int32_t MagellanReadData(const QString &drive, IWptDatabase *db, uint32_t requestFlags, INavTrackList *tracks,
                         QList<TMagellanUnreadFile> *unread) {
    const std::u16string text = drive.toStdU16String();
    TMglDriveRec rec;
    rec.Root = TStrWRec{int32_t(text.size()), text.c_str()};
    const QTemporaryDir folder;
    if (!folder.isValid()) return KvErr::WriteFailed;
    TStorageRead read(tracks, folder.path(), drive);
    MglSetFileReader(ReadStorageFile, &read);
    const int32_t err = MglReadData(rec, db, requestFlags);
    MglSetFileReader(nullptr, nullptr);
    if (unread) *unread = read.Unread;
    // Files the reader refused are told by name; the read failed only when none was read.
    if (err != KvErr::Ok && err == read.FirstError && read.FilesRead > 0) return KvErr::Ok;
    return err;
}
