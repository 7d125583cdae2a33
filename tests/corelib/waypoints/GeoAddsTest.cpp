// Point-of-interest databases: the file format, the type test, entries and their texts,
// pictures at offsets, entry links.
#include "TestSupport.h"

#include <KvLibNav6/KvErrorCodes.h>
#include <KvLibNav6/KvLib.h>
#include <KvLibNav6/KvMarinaGuide.h>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>
#include <cmath>
#include <memory>
#include <sys/stat.h>

namespace {

// Positions given to ObjectAt are in radians, so degree values are multiplied by this.
constexpr double Rad = M_PI / 180.0;

// Lets unique_ptr release a database through the library's ObjectDelete instead of plain delete.
struct Deleter {
    void operator()(NavObject *o) const { ObjectDelete(o); }
};
using TDbPtr = std::unique_ptr<IGeoAddsDatabase, Deleter>;

// The record points into the UTF-16 buffer of s, with the length in UTF-16 code units, so it stays
// valid only while s lives unchanged. Calls like Rec(path) are fine because the temporary lasts to
// the end of the full expression.
TStrWRec Rec(const QString &s) { return {int32_t(s.size()), reinterpret_cast<const char16_t *>(s.utf16())}; }
// A null record gives a null QString, which compares equal to an empty one, so absent texts can be
// checked with isEmpty.
QString Text(const TStrWRec *r) { return r ? QString::fromUtf16(r->Text, r->Length) : QString(); }

const QString DbGuid = QStringLiteral("{5A0D3C11-2B44-4E5F-8A67-90B1C2D3E4F5}");
const QString Entry1 = QStringLiteral("{11111111-2222-3333-4444-555555555555}");
const QString Entry2 = QStringLiteral("{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}");

// The header is 24 bytes: the 8-byte magic, then little-endian version (4 bytes), type (4 bytes)
// and catalogue length (8 bytes). Picture offsets therefore start at 24 plus the catalogue size.
QByteArray Header(uint32_t version, uint32_t type, uint64_t catalogueLength) {
    QByteArray h("KVGEOADD", 8);
    char raw[16];
    qToLittleEndian<quint32>(version, raw);
    qToLittleEndian<quint32>(type, raw + 4);
    qToLittleEndian<quint64>(catalogueLength, raw + 8);
    h.append(raw, 16);
    return h;
}

// A file with the given entries; entries with a "pictureBytes" text get that data stored
// after the catalogue and its place written into "picture".
QByteArray BuildFile(QJsonObject root, const QList<QByteArray> &pictures = {}, uint32_t version = 1,
                     uint32_t type = 1) {
    // Picture offsets sit after the JSON, but writing them changes the JSON's length. The loop
    // guesses a length, writes offsets from it, measures again and stops once the length no longer
    // changes, for at most 5 rounds. For example, a guess of 0 gives offset 24 and JSON of 700
    // bytes; then offset 724 adds two digits (702 bytes); then offset 726 gives 702 again, so it
    // stops.
    QByteArray json;
    qint64 offsetGuess = 0;
    for (int round = 0; round < 5; ++round) {
        QJsonArray entries = root.value("entries").toArray();
        qint64 at = 24 + offsetGuess;
        int p = 0;
        // Pictures are handed out in order to entries that carry "wantsPicture", and each takes
        // the next free offset. Entries without the marker are skipped, and marked entries beyond
        // the last picture keep their marker.
        for (int i = 0; i < entries.size() && p < pictures.size(); ++i) {
            QJsonObject e = entries[i].toObject();
            if (!e.contains("wantsPicture")) continue;
            e.remove("wantsPicture");
            e["picture"] = QJsonObject{{"offset", double(at)}, {"size", double(pictures[p].size())}};
            at += pictures[p++].size();
            entries[i] = e;
        }
        QJsonObject r = root;
        // toArray gives an empty array for a non-array, so entries are only replaced when they
        // really are a list. This lets cases such as "entries": 3 reach the file unchanged.
        if (root.value("entries").isArray()) r["entries"] = entries;
        json = QJsonDocument(r).toJson(QJsonDocument::Compact);
        if (json.size() == offsetGuess) break;
        offsetGuess = json.size();
    }
    // The catalogue length in the header is the compact JSON's byte count. Pictures follow in the
    // same order their offsets were assigned.
    QByteArray file = Header(version, type, uint64_t(json.size())) + json;
    for (const QByteArray &p : pictures) file += p;
    return file;
}

// EXPECT rather than ASSERT, so a failed open is reported but the caller still gets the path. The
// QFile destructor closes and flushes the file before the path is returned.
QString WriteFile(const QString &name, const QByteArray &bytes) {
    const QString path = testsupport::MakeTempDir(QStringLiteral("geoadds")) + "/" + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

// 53 bytes of picture data. The tests only compare them after reading at the entry's offset.
const QByteArray Jpeg = QByteArray::fromHex("ffd8ffe000104a46494600") + QByteArray(40, 'x') + QByteArray::fromHex("ffd9");

// The first entry fills every text field, sets the mooring flag and asks for a picture. The second
// has only guid, position and name, so it serves for checks of absent fields. One marina record is
// also included.
QJsonObject SampleCatalogue() {
    return QJsonObject{
        {"guid", DbGuid},
        {"entries",
         QJsonArray{QJsonObject{{"guid", Entry1}, {"lat", 52.37}, {"lon", 4.90}, {"name", "Scheepsbouw & Zn"},
                                {"address", "Kade 12"}, {"place", "Amsterdam"}, {"phone", "+31 20 1234567"},
                                {"website", "https://example.org/"}, {"openingHours", "Ma–Vr 9–17"},
                                {"specialty", "Diesel engines"}, {"comments", "Ask for <Piet>"},
                                {"email", "info@example.org"}, {"mooring", true}, {"wantsPicture", true}},
                    QJsonObject{{"guid", Entry2}, {"lat", 52.0}, {"lon", 5.0}, {"name", "Kiosk"}}}},
        {"marinas", QJsonArray{QJsonObject{{"Name", "Jachthaven"}, {"Lat", 52.1}, {"Lon", 5.1}}}},
    };
}

}  // namespace

TEST(GeoAdds, TypeTestOfFiles) {
    struct Case { const char *name; QByteArray bytes; int32_t err; int32_t type; };
    const QByteArray good = BuildFile(SampleCatalogue(), {Jpeg});
    const Case cases[] = {
        {"point-of-interest database", good, KvErr::Ok, 1},
        {"another kind of info database", BuildFile(SampleCatalogue(), {}, 1, 2), KvErr::Ok, 2},
        {"newer version", BuildFile(SampleCatalogue(), {}, 2, 1), KvErr::BadVersion, 0},
        {"version 0", BuildFile(SampleCatalogue(), {}, 0, 1), KvErr::BadFormat, 0},
        {"a waypoint database or anything else", QByteArray("SQLite format 3\0 and more bytes here", 37), KvErr::BadFormat, 0},
        {"shorter than a header", QByteArray("KVGEO"), KvErr::BadFormat, 0},
        {"catalogue longer than the file", Header(1, 1, 5000) + "{}", KvErr::BadFormat, 0},
        {"empty file", QByteArray(), KvErr::BadFormat, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = WriteFile("test.content", c.bytes);
        // Both outputs start at -1 so each case shows that the call wrote them.
        int32_t type = -1, err = -1;
        WptInfoDatabaseGetTypeFromFile(Rec(path), type, err);
        EXPECT_EQ(err, c.err);
        EXPECT_EQ(type, c.type);
    }
    // err starts at 0 so the NotFound result cannot be a leftover.
    int32_t type = -1, err = 0;
    WptInfoDatabaseGetTypeFromFile(Rec(QStringLiteral("/nonexistent/x.content")), type, err);
    EXPECT_EQ(err, KvErr::NotFound);
    EXPECT_EQ(type, 0);
    // A pipe beside an add-on's data file, which nobody writes to: refused, never waited on.
    const QString pipe = QFileInfo(WriteFile("pipe.content", {})).absoluteFilePath();
    // The regular file is replaced by a POSIX FIFO under the same path. Opening a FIFO for reading
    // would block with no writer present.
    ASSERT_TRUE(QFile::remove(pipe) && ::mkfifo(QFile::encodeName(pipe).constData(), 0644) == 0);
    const testsupport::TWatchdog watchdog("the type test of a pipe", 60);
    WptInfoDatabaseGetTypeFromFile(Rec(pipe), type, err);
    EXPECT_EQ(err, KvErr::ReadFailed);
    // Open on the same pipe must also give ReadFailed, not only the type test.
    TDbPtr db(GeoAddsDatabaseCreate());
    db->Open(Rec(pipe), TGUID{}, err);
    EXPECT_EQ(err, KvErr::ReadFailed);
}

TEST(GeoAdds, OpenReadsEntriesTextsAndPictures) {
    const QString path = WriteFile("poi.content", BuildFile(SampleCatalogue(), {Jpeg}));
    TDbPtr db(GeoAddsDatabaseCreate());
    // Before Open there is no type and no entry.
    EXPECT_EQ(db->GetType(), 0);
    EXPECT_EQ(db->GetObject(0), nullptr);
    int32_t err = -1;
    db->Open(Rec(path), TGUID{}, err);
    ASSERT_EQ(err, KvErr::Ok);
    EXPECT_EQ(db->GetType(), WptInfoDatabaseType::PointOfInterest);
    EXPECT_EQ(Text(db->GetFileName()), path);

    IGeoAddsEntry *e = db->GetObject(0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetDatabase(), db.get());
    // Pointers to member getters let every text field be checked by one loop. The sample has no
    // "html", so that getter must give an empty text.
    struct T { const char *name; const TStrWRec *(IGeoAddsEntry::*get)(); const char *want; };
    const T texts[] = {
        {"name", &IGeoAddsEntry::GetName, "Scheepsbouw & Zn"},
        {"address", &IGeoAddsEntry::GetAddress, "Kade 12"},
        {"place", &IGeoAddsEntry::GetPlace, "Amsterdam"},
        {"phone", &IGeoAddsEntry::GetPhone, "+31 20 1234567"},
        {"website", &IGeoAddsEntry::GetWebsite, "https://example.org/"},
        {"opening hours", &IGeoAddsEntry::GetOpeningHours, "Ma–Vr 9–17"},
        {"specialty", &IGeoAddsEntry::GetSpecialty, "Diesel engines"},
        {"comments", &IGeoAddsEntry::GetComments, "Ask for <Piet>"},
        {"e-mail", &IGeoAddsEntry::GetEmail, "info@example.org"},
        {"html", &IGeoAddsEntry::GetHTML, ""},
    };
    // The wanted texts are decoded as UTF-8 because some hold non-ASCII dashes.
    for (const auto &t : texts) EXPECT_EQ(Text((e->*t.get)()), QString::fromUtf8(t.want)) << t.name;
    EXPECT_TRUE(e->HasMooring());
    EXPECT_FALSE(e->HasTerrace());

    // The picture is where the entry says, inside the file.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // An offset above 24 lies past the header; reading there must give back exactly the stored
    // picture bytes.
    ASSERT_GT(e->GetPictureOffset(), 24);
    f.seek(e->GetPictureOffset());
    EXPECT_EQ(f.read(Jpeg.size()), Jpeg);

    // Absent fields: empty texts, no picture.
    IGeoAddsEntry *kiosk = db->GetObject(1);
    ASSERT_NE(kiosk, nullptr);
    EXPECT_EQ(Text(kiosk->GetName()), QStringLiteral("Kiosk"));
    // Every text except the name is absent for the Kiosk entry.
    for (const auto &t : texts)
        if (std::string(t.name) != "name") {
            EXPECT_TRUE(Text((kiosk->*t.get)()).isEmpty()) << t.name;
        }
    // A negative offset marks an entry without a picture.
    EXPECT_LT(kiosk->GetPictureOffset(), 0);
    // Indexes past the end and below zero both give null.
    EXPECT_EQ(db->GetObject(2), nullptr);
    EXPECT_EQ(db->GetObject(-1), nullptr);
}

TEST(GeoAdds, EntriesAreFoundByPositionAndByLink) {
    const QString path = WriteFile("poi.content", BuildFile(SampleCatalogue(), {Jpeg}));
    TDbPtr db(GeoAddsDatabaseCreate());
    int32_t err = -1;
    db->Open(Rec(path), TGUID{}, err);
    ASSERT_EQ(err, 0);
    int32_t index = -1;
    // About 30 m from the first entry: a hit; 1 km away: none.
    EXPECT_TRUE(db->ObjectAt({52.37 * Rad + 30.0 / 6371000.0, 4.90 * Rad}, index));
    EXPECT_EQ(index, 0);
    // 0.01 degree of latitude is about 1.1 km, so nothing is near. A miss sets index back to -1.
    EXPECT_FALSE(db->ObjectAt({52.38 * Rad, 4.90 * Rad}, index));
    EXPECT_EQ(index, -1);

    TEntryRef ref;
    // A link with both database and entry needs no given database.
    ASSERT_TRUE(NavValidateDatabaseEntryLink(Rec("geoadds:" + DbGuid + "/" + Entry2), Rec("geoadds"), nullptr, ref));
    EXPECT_EQ(db->FindEntry(ref), db->GetObject(1));
    // Changing one bit of the entry GUID must make the lookup miss.
    ref.Entry.D1 ^= 1;
    EXPECT_EQ(db->FindEntry(ref), nullptr);
    // The link holds only the entry, so the database GUID left in ref by the previous parse is
    // passed as the given database.
    ASSERT_TRUE(NavValidateDatabaseEntryLink(Rec("geoadds:" + Entry1), Rec("geoadds"), &ref.Database, ref));
    EXPECT_EQ(db->FindEntry(ref), db->GetObject(0));
    TEntryRef otherDb = ref;
    // The entry exists, but a different database GUID must still give null, so FindEntry checks
    // both GUIDs.
    otherDb.Database.D2 ^= 1;
    EXPECT_EQ(db->FindEntry(otherDb), nullptr);
}

TEST(GeoAdds, DamagedFilesAreRefusedAndTheOpenDataStays) {
    const QString good = WriteFile("good.content", BuildFile(SampleCatalogue(), {Jpeg}));
    TDbPtr db(GeoAddsDatabaseCreate());
    int32_t err = -1;
    db->Open(Rec(good), TGUID{}, err);
    ASSERT_EQ(err, 0);

    // Returns a copy of the sample with one change applied, so each case spoils just one thing.
    auto spoiled = [](auto change) {
        QJsonObject c = SampleCatalogue();
        change(c);
        return c;
    };
    struct Case { const char *name; QByteArray bytes; int32_t err; };
    // An offset of 1e9 lies far past the end of the file. The picture field is written directly
    // because no picture data is appended.
    QJsonObject badPicture = SampleCatalogue();
    {
        QJsonArray entries = badPicture["entries"].toArray();
        QJsonObject e = entries[0].toObject();
        e.remove("wantsPicture");
        e["picture"] = QJsonObject{{"offset", 1e9}, {"size", 10}};
        entries[0] = e;
        badPicture["entries"] = entries;
    }
    const Case cases[] = {
        {"not JSON", Header(1, 1, 5) + "{oops", KvErr::BadFormat},
        {"no database GUID", BuildFile(spoiled([](QJsonObject &c) { c.remove("guid"); })), KvErr::BadFormat},
        {"entries not a list", BuildFile(spoiled([](QJsonObject &c) { c["entries"] = 3; })), KvErr::BadFormat},
        {"entry without position",
         BuildFile(spoiled([](QJsonObject &c) { c["entries"] = QJsonArray{QJsonObject{{"guid", Entry1}}}; })), KvErr::BadFormat},
        {"entry with a bad GUID",
         BuildFile(spoiled([](QJsonObject &c) { c["entries"] = QJsonArray{QJsonObject{{"guid", "{1234}"}, {"lat", 1}, {"lon", 1}}}; })), KvErr::BadFormat},
        {"picture outside the file", BuildFile(badPicture), KvErr::BadFormat},
        {"marina guide not a list", BuildFile(spoiled([](QJsonObject &c) { c["marinas"] = "x"; })), KvErr::BadFormat},
        {"marina that is no record", BuildFile(spoiled([](QJsonObject &c) { c["marinas"] = QJsonArray{1}; })), KvErr::BadFormat},
        {"another kind of database", BuildFile(SampleCatalogue(), {}, 1, 2), KvErr::BadFormat},
        {"newer version", BuildFile(SampleCatalogue(), {}, 7, 1), KvErr::BadVersion},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = WriteFile("bad.content", c.bytes);
        // Resetting err shows that each failing Open writes its own error.
        err = 0;
        db->Open(Rec(path), TGUID{}, err);
        EXPECT_EQ(err, c.err);
        // After every refused file, the earlier file name and entries must still be in place.
        EXPECT_EQ(Text(db->GetFileName()), good);
        ASSERT_NE(db->GetObject(1), nullptr);
        EXPECT_EQ(Text(db->GetObject(1)->GetName()), QStringLiteral("Kiosk"));
    }
}

TEST(EntryLinks, ValidationTable) {
    TGUID given;
    // Only D1 is checked below, so only D1 is set. Cases that pass this database but whose link
    // has none must copy it into the reference.
    given.D1 = 0xFEEDF00D;
    struct Case {
        const char *name;
        QString link;
        const char *scheme;
        bool withDatabase;
        bool valid;
        uint32_t dbD1;     // D1 of the database in the reference
        uint32_t entryD1;  // D1 of the entry in the reference
    };
    const Case cases[] = {
        {"database and entry", "geoadds:" + DbGuid + "/" + Entry1, "geoadds", false, true, 0x5A0D3C11, 0x11111111},
        {"entry of the given database", "geoadds:" + Entry2, "geoadds", true, true, 0xFEEDF00D, 0xAAAAAAAA},
        {"link's database wins", "geoadds:" + DbGuid + "/" + Entry2, "geoadds", true, true, 0x5A0D3C11, 0xAAAAAAAA},
        {"no database at all", "geoadds:" + Entry2, "geoadds", false, false, 0, 0},
        {"scheme in capitals", "GeoAdds:" + Entry2.toLower(), "geoadds", true, true, 0xFEEDF00D, 0xAAAAAAAA},
        {"structure without network", "wwstruct:" + Entry1, "wwstruct", false, true, 0, 0x11111111},
        {"structure of a network", "wwstruct:" + DbGuid + "/" + Entry1, "wwstruct", false, true, 0x5A0D3C11, 0x11111111},
        {"other scheme than asked", "wwstruct:" + Entry1, "geoadds", true, false, 0, 0},
        {"scheme nobody knows", "http:" + Entry1, "http", true, false, 0, 0},
        {"web address", "https://example.org/", "geoadds", true, false, 0, 0},
        {"empty", "", "geoadds", true, false, 0, 0},
        {"scheme only", "geoadds:", "geoadds", true, false, 0, 0},
        {"garbage GUID", "geoadds:{XYZ}", "geoadds", true, false, 0, 0},
        {"GUID without braces", "geoadds:" + Entry1.mid(1, 36), "geoadds", true, false, 0, 0},
        {"trailing text", "geoadds:" + Entry1 + "x", "geoadds", true, false, 0, 0},
        {"blank inside", "geoadds: " + Entry1, "geoadds", true, false, 0, 0},
        {"two slashes", "geoadds:" + DbGuid + "//" + Entry1, "geoadds", true, false, 0, 0},
        {"three parts", "geoadds:" + DbGuid + "/" + Entry1 + "/" + Entry2, "geoadds", true, false, 0, 0},
        {"null entry", "geoadds:{00000000-0000-0000-0000-000000000000}", "geoadds", true, false, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TEntryRef ref;
        // 0x77 is a sentinel that shows invalid links leave the reference untouched.
        ref.Entry.D1 = 0x77;
        const QString scheme = QString::fromLatin1(c.scheme);
        // result starts opposite to the expectation, so if the call throws and the assignment is
        // skipped, the comparison fails.
        bool result = !c.valid;
        EXPECT_NO_THROW(result = NavValidateDatabaseEntryLink(Rec(c.link), Rec(scheme), c.withDatabase ? &given : nullptr, ref));
        EXPECT_EQ(result, c.valid);
        if (c.valid) {
            EXPECT_EQ(ref.Database.D1, c.dbD1);
            EXPECT_EQ(ref.Entry.D1, c.entryD1);
        } else {
            EXPECT_EQ(ref.Entry.D1, 0x77u);  // untouched
        }
    }
}
