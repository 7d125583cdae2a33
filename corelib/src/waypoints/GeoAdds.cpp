// Point-of-interest databases (".content" files of chart products).
//
// File format, version 1 (all integers little-endian):
//   offset  0  8 bytes   magic "KVGEOADD"
//   offset  8  uint32    format version (1)
//   offset 12  uint32    database type (WptInfoDatabaseType; 1 = point of interest)
//   offset 16  uint64    length N of the catalogue that follows
//   offset 24  N bytes   catalogue: a UTF-8 JSON object
//   then                 picture data (JPEG), placed where the catalogue says
// Catalogue: {"guid": "{…}" (the database's identity, used by entry links),
//             "entries": [ {"guid": "{…}", "lat": deg, "lon": deg, "name", "address",
//                           "place", "comments", "email", "html", "openingHours", "phone",
//                           "specialty", "website" (texts), "mooring", "terrace" (Booleans),
//                           "picture": {"offset": byte offset in the file, "size": bytes}} ],
//             "marinas": [ marina-guide entries, see MarinaGuide.h ] }
// A reader refuses a newer version (KvErr::BadVersion) and any file whose catalogue or
// picture places do not fit the file (KvErr::BadFormat); nothing of such a file is used.
#include "waypoints/GeoAdds.h"

#include "kernel/KvInternal.h"
#include "platform/RegularFile.h"
#include "waypoints/MarinaGuide.h"

#include "KvLibNav6/KvErrorCodes.h"
#include "KvLibNav6/KvMarinaGuideList.h"

#include <GeographicLib/Geodesic.hpp>

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr char Magic[8] = {'K', 'V', 'G', 'E', 'O', 'A', 'D', 'D'};
constexpr uint32_t FormatVersion = 1;
// Magic (8) plus version (4), type (4) and catalogue length (8). Catalogue data begins at this
// offset, and no picture may start before HeaderSize plus the catalogue length.
constexpr qint64 HeaderSize = 24;
// Entries keep their positions in radians, but GeographicLib takes degrees, so ObjectAt converts
// back with RadToDeg.
constexpr double DegToRad = M_PI / 180.0;
constexpr double RadToDeg = 180.0 / M_PI;
// A click within this distance of an entry's symbol hits it.
constexpr double HitDistanceM = 100.0;

// Fields as decoded by ReadHeader. Type is signed to match the database type values that Load
// compares and WptInfoDatabaseGetTypeFromFile hands out.
struct THeader {
    uint32_t Version = 0;
    int32_t Type = 0;
    uint64_t CatalogueLength = 0;
};

// An add-on's companion database comes with the add-on: a pipe under its name is refused
// without waiting (the window reads it at every start). The file itself may be of gigabytes
// (its pictures are read one by one where they lie); what is read whole is its catalogue.
int32_t ReadHeader(const QString &fileName, QFile &file, THeader &header) {
    // NotFound is passed through so callers can tell a missing file apart. Every other opening
    // error is reported as ReadFailed.
    if (const int32_t err = kv::OpenRegularFile(fileName, file); err != KvErr::Ok)
        return err == KvErr::NotFound ? err : KvErr::ReadFailed;
    char raw[HeaderSize];
    // A file shorter than 24 bytes fails here, before the magic is compared. sizeof Magic is 8, so
    // no terminating zero takes part in the comparison.
    if (file.read(raw, HeaderSize) != HeaderSize) return KvErr::BadFormat;
    if (std::memcmp(raw, Magic, sizeof Magic) != 0) return KvErr::BadFormat;
    header.Version = qFromLittleEndian<quint32>(raw + 8);
    header.Type = int32_t(qFromLittleEndian<quint32>(raw + 12));
    header.CatalogueLength = qFromLittleEndian<quint64>(raw + 16);
    // Version 0 is refused as malformed rather than old. Versions above FormatVersion get
    // BadVersion, so a newer file is told apart from a broken one.
    if (header.Version == 0) return KvErr::BadFormat;
    if (header.Version > FormatVersion) return KvErr::BadVersion;
    // The subtraction cannot go negative because 24 header bytes were already read. For example, a
    // 1000-byte file allows a catalogue of at most 976 bytes.
    if (header.CatalogueLength > uint64_t(file.size() - HeaderSize)) return KvErr::BadFormat;
    // The catalogue is read into memory whole, so its length is also capped by MaxWholeFileBytes,
    // whatever the file size.
    if (header.CatalogueLength > uint64_t(kv::MaxWholeFileBytes)) return KvErr::BadFormat;
    return KvErr::Ok;
}

// A guid value that is missing, a number or any other non-string fails. So does text not in the
// exact braced form that GuidFromText requires.
bool ParseGuid(const QJsonValue &value, TGUID &out) {
    if (!value.isString()) return false;
    return kv::geoadds::GuidFromText(value.toString(), out);
}

class TGeoAddsDatabase;

// One catalogue entry. Its texts are copied into owned records, so the getters hand out pointers
// that live as long as the entry. The database pointer is not owned.
class TGeoAddsEntry final : public IGeoAddsEntry {
public:
    TGeoAddsEntry(TGeoAddsDatabase *db, const QJsonObject &o) : FDatabase(db) {
        // A missing or non-string key gives an empty string, so every text getter returns a record
        // even when the catalogue lacks that key.
        auto text = [&o](const char *key) { return o.value(QLatin1String(key)).toString(); };
        FAddress.Set(text("address"));
        FPlace.Set(text("place"));
        FComments.Set(text("comments"));
        FEmail.Set(text("email"));
        FHTML.Set(text("html"));
        FName.Set(text("name"));
        FOpeningHours.Set(text("openingHours"));
        FPhone.Set(text("phone"));
        FSpecialty.Set(text("specialty"));
        FWebsite.Set(text("website"));
        FMooring = o.value(QLatin1String("mooring")).toBool(false);
        FTerrace = o.value(QLatin1String("terrace")).toBool(false);
        FPosition = {o.value(QLatin1String("lat")).toDouble() * DegToRad,
                     o.value(QLatin1String("lon")).toDouble() * DegToRad};
    }
    const TStrWRec *GetAddress() override { return FAddress.Get(); }
    const TStrWRec *GetPlace() override { return FPlace.Get(); }
    const TStrWRec *GetComments() override { return FComments.Get(); }
    const TStrWRec *GetEmail() override { return FEmail.Get(); }
    const TStrWRec *GetHTML() override { return FHTML.Get(); }
    const TStrWRec *GetName() override { return FName.Get(); }
    const TStrWRec *GetOpeningHours() override { return FOpeningHours.Get(); }
    const TStrWRec *GetPhone() override { return FPhone.Get(); }
    const TStrWRec *GetSpecialty() override { return FSpecialty.Get(); }
    const TStrWRec *GetWebsite() override { return FWebsite.Get(); }
    IGeoAddsDatabase *GetDatabase() override;
    int64_t GetPictureOffset() override { return FPictureOffset; }
    bool HasMooring() override { return FMooring; }
    bool HasTerrace() override { return FTerrace; }

    // Guid and FPictureOffset are filled in by Load after construction. An offset of -1 means the
    // entry has no picture.
    TGUID Guid;
    TGeoPoint FPosition;
    int64_t FPictureOffset = -1;

private:
    TGeoAddsDatabase *FDatabase;
    kv::TOwnedText FAddress, FPlace, FComments, FEmail, FHTML, FName, FOpeningHours, FPhone,
        FSpecialty, FWebsite;
    bool FMooring = false, FTerrace = false;
};

class TGeoAddsDatabase final : public IGeoAddsDatabase {
public:
    // Linear scan of all entries by geodesic distance on the WGS84 ellipsoid. best starts at
    // HitDistanceM, so only entries within 100 m qualify, and the nearest wins; on a tie (<=) the
    // later entry wins. Example: entries at 80 m and 40 m give the index of the 40 m one. If every
    // entry is 150 m away, index stays -1 and false is returned.
    bool ObjectAt(const TGeoPoint &pos, int32_t &index) override {
        index = -1;
        double best = HitDistanceM;
        const GeographicLib::Geodesic &g = GeographicLib::Geodesic::WGS84();
        for (size_t i = 0; i < FEntries.size(); ++i) {
            const TGeoPoint &p = FEntries[i]->FPosition;
            double s12 = 0;
            g.Inverse(pos.Lat * RadToDeg, pos.Lon * RadToDeg, p.Lat * RadToDeg, p.Lon * RadToDeg, s12);
            if (s12 <= best) {
                best = s12;
                index = int32_t(i);
            }
        }
        return index >= 0;
    }
    int32_t GetType() override { return FType; }
    const TStrWRec *GetFileName() override { return FFileName.Get(); }

    // The replaced entries and marinas are destroyed by the moves below. Pointers obtained earlier
    // from GetObject, FindEntry or the marina functions therefore refer to the old data only until
    // a successful Open.
    void Open(const TStrWRec &fileRec, const TGUID &productGuid, int32_t &err) override {
        // A file that cannot be read leaves the data of the previous Open in place.
        TLoaded loaded;
        err = Load(kv::ToQString(fileRec), loaded);
        if (err != KvErr::Ok) return;
        FEntries = std::move(loaded.Entries);
        FMarinas = std::move(loaded.Marinas);
        FGuid = loaded.Guid;
        FType = loaded.Type;
        FProduct = productGuid;
        FFileName.Set(loaded.FileName);
    }

    // Returns a non-owning pointer. Negative or too-large indices give nullptr.
    IGeoAddsEntry *GetObject(int32_t index) override {
        if (index < 0 || size_t(index) >= FEntries.size()) return nullptr;
        return FEntries[size_t(index)].get();
    }

    // A link matches only when its database guid equals this file's catalogue guid. The entries
    // are then searched in order, and the first one with the entry guid is returned.
    IGeoAddsEntry *FindEntry(const TEntryRef &ref) override {
        if (!(ref.Database == FGuid)) return nullptr;
        for (const auto &e : FEntries)
            if (e->Guid == ref.Entry) return e.get();
        return nullptr;
    }

    const std::vector<std::unique_ptr<IMarinaGuideEntry>> &Marinas() const { return FMarinas; }

private:
    // Staging area for Load, so that a failure at any step leaves the object's current data
    // untouched.
    struct TLoaded {
        QString FileName;
        TGUID Guid;
        int32_t Type = 0;
        std::vector<std::unique_ptr<TGeoAddsEntry>> Entries;
        std::vector<std::unique_ptr<IMarinaGuideEntry>> Marinas;
    };

    int32_t Load(const QString &fileName, TLoaded &out) {
        QFile file;
        THeader header;
        if (const int32_t err = ReadHeader(fileName, file, header); err != KvErr::Ok) return err;
        // Only point-of-interest databases are accepted. Other types pass the header checks but
        // are refused here as BadFormat.
        if (header.Type != WptInfoDatabaseType::PointOfInterest) return KvErr::BadFormat;
        const QByteArray json = file.read(qint64(header.CatalogueLength));
        // A short read after a valid header is reported as ReadFailed, not BadFormat, since the
        // header already promised that many bytes.
        if (json.size() != qint64(header.CatalogueLength)) return KvErr::ReadFailed;
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
        if (parseError.error != QJsonParseError::NoError || !doc.isObject()) return KvErr::BadFormat;
        const QJsonObject root = doc.object();
        if (!ParseGuid(root.value(QLatin1String("guid")), out.Guid)) return KvErr::BadFormat;
        const QJsonValue entries = root.value(QLatin1String("entries"));
        // A missing "entries" key means no entries. A present value that is not an array rejects
        // the file. "marinas" below follows the same rule.
        if (!entries.isArray() && !entries.isUndefined()) return KvErr::BadFormat;
        const qint64 fileSize = file.size();
        for (const QJsonValue &v : entries.toArray()) {
            if (!v.isObject()) return KvErr::BadFormat;
            const QJsonObject o = v.toObject();
            // The entry is built before its guid and position are checked. If a check fails, it is
            // dropped together with everything in out.
            auto entry = std::make_unique<TGeoAddsEntry>(this, o);
            if (!ParseGuid(o.value(QLatin1String("guid")), entry->Guid)) return KvErr::BadFormat;
            if (!o.value(QLatin1String("lat")).isDouble() || !o.value(QLatin1String("lon")).isDouble())
                return KvErr::BadFormat;
            const QJsonValue pic = o.value(QLatin1String("picture"));
            if (pic.isObject()) {
                // JSON numbers arrive as doubles. A missing offset or size becomes -1 and fails
                // the range test below.
                const double offset = pic.toObject().value(QLatin1String("offset")).toDouble(-1);
                const double size = pic.toObject().value(QLatin1String("size")).toDouble(-1);
                const double dataStart = double(HeaderSize) + double(header.CatalogueLength);
                // A picture must start after the catalogue, have a positive size, end inside the
                // file and start on a whole byte. Example: a catalogue length of 100 gives
                // dataStart 124, so offset 124 with size 50 in a 174-byte file passes. Offset 123
                // fails, and so does size 51.
                if (offset < dataStart || size <= 0 || offset + size > double(fileSize) ||
                    offset != std::floor(offset))
                    return KvErr::BadFormat;
                entry->FPictureOffset = int64_t(offset);
            } else if (!pic.isUndefined() && !pic.isNull()) {
                return KvErr::BadFormat;
            }
            out.Entries.push_back(std::move(entry));
        }
        const QJsonValue marinas = root.value(QLatin1String("marinas"));
        if (!marinas.isArray() && !marinas.isUndefined()) return KvErr::BadFormat;
        for (const QJsonValue &v : marinas.toArray()) {
            if (!v.isObject()) return KvErr::BadFormat;
            // Marina objects are converted by kv::marina::EntryFromJson. The only check made here
            // is that each element is an object.
            out.Marinas.push_back(kv::marina::EntryFromJson(v.toObject()));
        }
        out.Type = header.Type;
        // Stored as an absolute path, so the name GetFileName returns does not depend on the
        // current directory at later calls.
        out.FileName = QFileInfo(fileName).absoluteFilePath();
        return KvErr::Ok;
    }

    std::vector<std::unique_ptr<TGeoAddsEntry>> FEntries;
    std::vector<std::unique_ptr<IMarinaGuideEntry>> FMarinas;
    TGUID FGuid;
    TGUID FProduct;
    int32_t FType = 0;
    kv::TOwnedText FFileName;
};

IGeoAddsDatabase *TGeoAddsEntry::GetDatabase() { return FDatabase; }

}  // namespace

namespace kv::geoadds {

// The characters are checked by hand before QUuid parses them, so only the braced 38-character
// form passes. Braces sit at positions 0 and 37, dashes at 9, 14, 19 and 24, and hex digits
// everywhere else.
bool GuidFromText(const QString &text, TGUID &out) {
    // Exactly the registry form {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}, any case.
    if (text.size() != 38 || text.front() != u'{' || text.back() != u'}') return false;
    for (qsizetype i = 1; i < 37; ++i) {
        const QChar c = text[i];
        const bool dash = i == 9 || i == 14 || i == 19 || i == 24;
        // Non-ASCII characters are replaced by 'x', which is not a hex digit. They therefore fail
        // instead of being narrowed by toLatin1.
        if (dash ? c != u'-' : !isxdigit(c.unicode() < 128 ? c.toLatin1() : 'x')) return false;
    }
    const QUuid u(text);
    if (u.isNull()) return false;
    // D1 to D4 are copied field by field from QUuid's data1 to data4, so the byte order of D4 is
    // QUuid's.
    out.D1 = u.data1;
    out.D2 = u.data2;
    out.D3 = u.data3;
    std::memcpy(out.D4, u.data4, 8);
    return true;
}

// Marinas exist only in this file's TGeoAddsDatabase. Any other implementation, or a null pointer,
// gives nullptr, which the callers below treat as no marinas.
const std::vector<std::unique_ptr<IMarinaGuideEntry>> *MarinaEntries(IGeoAddsDatabase *db) {
    auto *own = dynamic_cast<TGeoAddsDatabase *>(db);
    return own ? &own->Marinas() : nullptr;
}

}  // namespace kv::geoadds

// The caller owns the returned object. It holds no entries until Open succeeds.
IGeoAddsDatabase *GeoAddsDatabaseCreate() { return new TGeoAddsDatabase; }

int32_t GeoAddsDatabaseGetMarinaCount(IGeoAddsDatabase *db) {
    const auto *marinas = kv::geoadds::MarinaEntries(db);
    return marinas ? int32_t(marinas->size()) : 0;
}

IMarinaGuideEntry *GeoAddsDatabaseGetMarina(IGeoAddsDatabase *db, int32_t index) {
    const auto *marinas = kv::geoadds::MarinaEntries(db);
    // An index outside 0..count-1, or a database without marinas, gives nullptr. The pointer stays
    // owned by the database.
    return marinas && index >= 0 && size_t(index) < marinas->size() ? (*marinas)[size_t(index)].get() : nullptr;
}

// Only the header is read, so the type of a file whose catalogue JSON is broken is still reported.
// type stays 0 whenever err is not Ok.
void WptInfoDatabaseGetTypeFromFile(const TStrWRec &file, int32_t &type, int32_t &err) {
    type = 0;
    QFile f;
    THeader header;
    err = ReadHeader(kv::ToQString(file), f, header);
    if (err == KvErr::Ok) type = header.Type;
}
