// Program data files (backups): a reader of the library's own container format.
//
// Layout (little-endian):
//   "KVNAVBAK"  uint32 version  uint32 entry count
//   per entry:  uint16 kind  uint16 reserved (0)  uint32 name bytes  uint64 data bytes
//               name (UTF-8)  data
// Kinds: 1 waypoint database (at most one; its data is a database file, read in place),
// 2 route profile, 3 waypoint profile (each one profile in the profile file's JSON form),
// 4 track (a ".trk" file). The entries fill the file
// exactly; anything else is a damaged file.
#include "kernel/KvInternal.h"
#include "platform/RegularFile.h"
#include "KvLibNav6/KvBackup.h"
#include "KvLibNav6/KvErrorCodes.h"
#include "waypoints/TxtFormatImport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QtEndian>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The eight bytes every backup must start with; Open compares them against the first bytes of the
// 16-byte file header.
constexpr char Magic[8] = {'K', 'V', 'N', 'A', 'V', 'B', 'A', 'K'};
// Open rejects a file whose version is above this with BadVersion, and version 0 with BadFormat.
constexpr quint32 BackupVersion = 1;
// Caps the entry count before the loop, so a damaged count cannot drive a huge number of header
// reads.
constexpr quint32 MaxEntries = 100000;
constexpr quint32 MaxNameBytes = 1024;
// CopyOut moves track data in pieces of at most 1 MiB, so a large track never has to sit in memory
// whole.
constexpr qint64 CopyChunk = 1 << 20;
// A profile is a few kilobytes of JSON; a larger entry is not one.
constexpr qint64 MaxProfileBytes = 4 << 20;

enum EntryKind : quint16 { KindDatabase = 1, KindRouteProfile = 2, KindWaypointProfile = 3, KindTrack = 4 };

// Records where an entry's data lies in the backup file plus the caller's choices. Selected and
// Overwrite start false, so nothing is imported until the caller selects it.
class TBackupEntry final : public INavBackupEntry {
public:
    TBackupEntry(const QString &name, qint64 offset, qint64 size)
        : FOffset(offset), FSize(size) {
        FName.Set(name);
    }
    const TStrWRec *GetName() override { return FName.Get(); }
    void SetSelected(bool selected) override { FSelected = selected; }
    void SetOverwrite(bool overwrite) override { FOverwrite = overwrite; }

    QString Name() const { return kv::ToQString(*FName.Get()); }
    bool Selected() const { return FSelected; }
    bool Overwrite() const { return FOverwrite; }
    qint64 Offset() const { return FOffset; }
    qint64 Size() const { return FSize; }

private:
    kv::TOwnedText FName;
    qint64 FOffset;
    qint64 FSize;
    bool FSelected = false;
    bool FOverwrite = false;
};

using EntryList = std::vector<std::unique_ptr<TBackupEntry>>;

// Returns nullptr for any index outside the list instead of failing.
INavBackupEntry *EntryAt(const EntryList &list, int32_t i) {
    return i >= 0 && size_t(i) < list.size() ? list[size_t(i)].get() : nullptr;
}

// A track name made safe as a file name in the target folder: no folder parts, no
// characters other systems refuse; never empty.
QString TrackFileName(const QString &name) {
    QString s;
    for (QChar c : name)
        s += (c.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(c)) ? QLatin1Char('_') : c;
    s = s.trimmed();
    while (s.startsWith(QLatin1Char('.'))) s.remove(0, 1);
    // A name made only of spaces or dots ends up here as "Track".
    if (s.isEmpty()) s = QStringLiteral("Track");
    // The suffix test ignores case, so "Log.TRK" is kept as is and not turned into "Log.TRK.trk".
    if (!s.endsWith(QLatin1String(".trk"), Qt::CaseInsensitive)) s += QLatin1String(".trk");
    return s;
}

QString UniqueTarget(const QDir &dir, const QString &fileName) {
    const QFileInfo fi(fileName);
    const QString base = fi.completeBaseName(), ext = fi.suffix();
    QString candidate = dir.filePath(fileName);
    // Counts up from 2 until a free name is found. If "Track.trk" exists it tries "Track (2).trk",
    // then "Track (3).trk", and so on.
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = dir.filePath(QStringLiteral("%1 (%2).%3").arg(base).arg(n).arg(ext));
    return candidate;
}

class TNavBackup final : public INavBackup {
public:
    TNavBackup(QString file, ThumbnailProc cb) : FFile(std::move(file)), FThumbnail(cb) {}

    int32_t Open();

    int32_t ImportTracks(const TStrWRec &folder, int32_t flag, int32_t &err) override;
    uint32_t GetContents() override {
        uint32_t c = 0;
        // A database entry's data always starts after at least 32 bytes of headers, so a non-zero
        // offset reliably marks that a database was found.
        if (FDatabaseOffset > 0) c |= NavBackupContents::WaypointDatabase;
        if (!FRouteProfiles.empty()) c |= NavBackupContents::RouteProfiles;
        if (!FWaypointProfiles.empty()) c |= NavBackupContents::WaypointProfiles;
        if (!FTracks.empty()) c |= NavBackupContents::Tracks;
        return c;
    }
    int64_t GetDatabasePosition() override { return FDatabaseOffset; }
    int32_t GetRouteProfileCount() override { return int32_t(FRouteProfiles.size()); }
    INavBackupEntry *GetRouteProfile(int32_t i) override { return EntryAt(FRouteProfiles, i); }
    int32_t GetWaypointProfileCount() override { return int32_t(FWaypointProfiles.size()); }
    INavBackupEntry *GetWaypointProfile(int32_t i) override { return EntryAt(FWaypointProfiles, i); }
    int32_t GetTrackCount() override { return int32_t(FTracks.size()); }
    INavBackupEntry *GetTrack(int32_t i) override { return EntryAt(FTracks, i); }
    // The int32 argument is not consulted. The result of ImportProfiles is the first error among
    // the selected profiles.
    void ImportRouteProfiles(ITxtFormatProfileManager *target, int32_t, int32_t &err) override {
        err = ImportProfiles(FRouteProfiles, target);
    }
    void ImportWaypointProfiles(ITxtFormatProfileManager *target, int32_t, int32_t &err) override {
        err = ImportProfiles(FWaypointProfiles, target);
    }
    // Chart collections are not part of this format: the caller gets an error instead of an
    // import that silently did nothing.
    void ImportChartCollections(IChartCollectionList *, int32_t, int32_t &err) override {
        err = KvErr::NotImplemented;
    }

private:
    int32_t CopyOut(const TBackupEntry &e, const QString &target);
    int32_t ReadEntry(const TBackupEntry &e, QByteArray &data);
    int32_t ImportProfiles(const EntryList &entries, ITxtFormatProfileManager *target);

    QString FFile;
    ThumbnailProc FThumbnail;  // for pictures; the entries of this format carry none yet
    int64_t FDatabaseOffset = 0;
    EntryList FRouteProfiles, FWaypointProfiles, FTracks;
};

int32_t TNavBackup::Open() {
    QFile f;
    if (const int32_t err = kv::OpenRegularFile(FFile, f); err != KvErr::Ok)
        return err == KvErr::NotFound || err == KvErr::AccessDenied ? err : KvErr::ReadFailed;
    const qint64 fileSize = f.size();
    const QByteArray head = f.read(16);
    if (head.size() != 16 || !head.startsWith(QByteArray(Magic, 8))) return KvErr::BadFormat;
    const auto version = qFromLittleEndian<quint32>(head.constData() + 8);
    const auto count = qFromLittleEndian<quint32>(head.constData() + 12);
    if (version == 0) return KvErr::BadFormat;
    if (version > BackupVersion) return KvErr::BadVersion;
    // Each entry needs at least 16 header bytes, so a count larger than the file can hold fails at
    // the first short read below.
    if (count > MaxEntries) return KvErr::BadFormat;

    qint64 pos = 16;
    for (quint32 i = 0; i < count; ++i) {
        const QByteArray eh = f.read(16);
        if (eh.size() != 16) return KvErr::BadFormat;
        const auto kind = qFromLittleEndian<quint16>(eh.constData());
        const auto reserved = qFromLittleEndian<quint16>(eh.constData() + 2);
        const auto nameBytes = qFromLittleEndian<quint32>(eh.constData() + 4);
        const auto dataBytes = qFromLittleEndian<quint64>(eh.constData() + 8);
        pos += 16;
        // Sizes are checked against the bytes left after pos, not against the whole file. With pos
        // at 32 in a 40-byte file, a 10-byte name exceeds the 8 remaining bytes and is refused.
        if (reserved != 0 || nameBytes > MaxNameBytes || qint64(nameBytes) > fileSize - pos)
            return KvErr::BadFormat;
        const QByteArray rawName = f.read(nameBytes);
        pos += nameBytes;
        // fileSize - pos cannot be negative here, because the name length was already checked
        // against it, so the cast to quint64 keeps the comparison meaningful.
        if (rawName.size() != qsizetype(nameBytes) || dataBytes > quint64(fileSize - pos))
            return KvErr::BadFormat;
        // Stateless decoding of each name on its own. hasError then catches any invalid UTF-8 and
        // the whole file is refused.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString name = decoder.decode(rawName);
        if (decoder.hasError()) return KvErr::BadFormat;

        const qint64 offset = pos;
        auto entry = std::make_unique<TBackupEntry>(name, offset, qint64(dataBytes));
        switch (kind) {
        case KindDatabase:
            // A second database entry or an empty one makes the file damaged. Only the offset is
            // kept; the entry object is discarded at the end of this iteration.
            if (FDatabaseOffset != 0 || dataBytes == 0) return KvErr::BadFormat;
            FDatabaseOffset = offset;
            break;
        case KindRouteProfile: FRouteProfiles.push_back(std::move(entry)); break;
        case KindWaypointProfile: FWaypointProfiles.push_back(std::move(entry)); break;
        case KindTrack: FTracks.push_back(std::move(entry)); break;
        default: return KvErr::BadFormat;
        }
        pos += qint64(dataBytes);
        // The data itself is not read while opening; the file is only positioned at the next entry
        // header.
        if (!f.seek(pos)) return KvErr::BadFormat;
    }
    // Trailing bytes after the last entry, or a count that ends early, both give BadFormat.
    return pos == fileSize ? KvErr::Ok : KvErr::BadFormat;
}

// Opens the backup anew for each entry, so nothing has to stay open between calls. QSaveFile
// writes to a temporary file, and the target is only replaced on commit. An early return discards
// what was written so far.
int32_t TNavBackup::CopyOut(const TBackupEntry &e, const QString &target) {
    QFile in(FFile);
    if (!in.open(QIODevice::ReadOnly) || !in.seek(e.Offset())) return KvErr::ReadFailed;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return out.error() == QFileDevice::PermissionsError ? KvErr::AccessDenied : KvErr::WriteFailed;
    for (qint64 left = e.Size(); left > 0;) {
        const QByteArray chunk = in.read(std::min(left, CopyChunk));
        if (chunk.isEmpty()) return KvErr::ReadFailed;  // the file shrank since it was opened
        if (out.write(chunk) != chunk.size()) return KvErr::WriteFailed;
        left -= chunk.size();
    }
    return out.commit() ? KvErr::Ok : KvErr::WriteFailed;
}

int32_t TNavBackup::ReadEntry(const TBackupEntry &e, QByteArray &data) {
    // The size is checked before reading, so an oversized entry is refused without allocating a
    // buffer for it.
    if (e.Size() > MaxProfileBytes) return KvErr::BadFormat;
    QFile in(FFile);
    if (!in.open(QIODevice::ReadOnly) || !in.seek(e.Offset())) return KvErr::ReadFailed;
    data = in.read(e.Size());
    return data.size() == e.Size() ? KvErr::Ok : KvErr::ReadFailed;  // shrank since it was opened
}

int32_t TNavBackup::ImportProfiles(const EntryList &entries, ITxtFormatProfileManager *target) {
    if (!target) return KvErr::InvalidArgument;
    // As with tracks: one bad entry does not stop the others; the first error is reported.
    int32_t err = KvErr::Ok;
    for (const auto &e : entries) {
        if (!e->Selected()) continue;
        QByteArray json;
        int32_t r = ReadEntry(*e, json);
        // The JSON is only handed to the profile manager when it was read completely. The entry's
        // Overwrite choice decides how an existing profile of the same name is treated.
        if (r == KvErr::Ok) r = kv::txt::ImportProfileJson(target, json, e->Overwrite());
        if (r != KvErr::Ok && err == KvErr::Ok) err = r;
    }
    return err;
}

int32_t TNavBackup::ImportTracks(const TStrWRec &folder, int32_t flag, int32_t &err) {
    err = KvErr::Ok;
    const QDir dir(kv::ToQString(folder));
    // An empty folder string is refused explicitly, because QDir would otherwise take it as the
    // current directory.
    if (kv::ToQString(folder).isEmpty() || !dir.exists()) {
        err = KvErr::NotFound;
        return 0;
    }
    int32_t restored = 0;
    // One failing track does not stop the others; the first error is the one reported.
    for (const auto &e : FTracks) {
        if (!e->Selected()) continue;
        const QString name = TrackFileName(e->Name());
        // With Overwrite, an existing file of the same name is replaced; without it, the track
        // gets a numbered name instead.
        const QString target = e->Overwrite() ? dir.filePath(name) : UniqueTarget(dir, name);
        const int32_t r = CopyOut(*e, target);
        if (r == KvErr::Ok) ++restored;
        else if (err == KvErr::Ok) err = r;
    }
    // The caller gets the number of tracks written, while err holds the first failure, so a
    // partial restore shows up as a non-zero count together with an error.
    return restored;
}

}  // namespace

INavBackup *NavBackupCreate(const TStrWRec &file, ThumbnailProc cb, int32_t &err) {
    const QString name = kv::ToQString(file);
    if (name.isEmpty()) {
        err = KvErr::NotFound;
        return nullptr;
    }
    // The backup is owned by the unique_ptr until Open succeeds, so a failed open frees it. On
    // success, ownership passes to the caller.
    auto backup = std::make_unique<TNavBackup>(name, cb);
    err = backup->Open();
    if (err != KvErr::Ok) return nullptr;
    return backup.release();
}
