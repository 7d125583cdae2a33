// The demo chart product with its marinas' waypoint database.
#include "DemoProduct.h"
#include "ChartInfoWriters.h"

#include "DemoChart.h"
#include "DemoData.h"
#include "DemoMarinaGuide.h"

#include "waypoints/WptIdentifier.h"

#include <KvLibNav6/KvErrorCodes.h>
#include <KvLibNav6/KvLib.h>
#include <KvLibNav6/KvWaypoints.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QtEndian>
#include <cmath>
#include <memory>

namespace demo {

namespace {

// The characters stay the caller's for the call.
TStrWRec Rec(const QString &text) {
    // The size is counted in UTF-16 code units, not characters, so a character outside the basic
    // plane counts as two.
    return TStrWRec{int32_t(text.size()), reinterpret_cast<const char16_t *>(text.utf16())};
}

// Lets unique_ptr release the manager with ObjectDelete, as CreateDemoWptManager's callers must,
// instead of delete.
struct TObjectDeleter {
    void operator()(NavObject *o) const { ObjectDelete(o); }
};

// The product's waypoint database: the marinas as a group of waypoints, and the towns of
// the chart as waypoints of the place types by which the route planner finds places (no
// group: the chart names them already), saved with the product's identifier.
bool WriteWaypointDatabase(const std::vector<TPointOfInterest> &marinas, const std::vector<TTown> &towns,
                           const QString &file, QString &error) {
    // One err is shared by every step below; once any call leaves it non-Ok, the add and placeType
    // lambdas create nothing more, so the first failure's code is the one reported.
    int32_t err = KvErr::Ok;
    std::unique_ptr<IWptManager, TObjectDeleter> manager(CreateDemoWptManager(err));
    // Either a null manager or a non-Ok err counts as failure.
    if (!manager || err != KvErr::Ok) {
        error = QStringLiteral("%1: no waypoint manager (error %2)").arg(file).arg(err);
        return false;
    }
    const QString identifier = QString::fromLatin1(DemoMarinasIdentifier);
    IWptDatabase *db = manager->NewDatabase(Rec(identifier));
    // Without a database no group is made, and a null group turns every later step into a no-op
    // that ends in the error message.
    IWptWaypointGroup *group = db ? db->NewWaypointGroup(nullptr) : nullptr;
    if (group) group->SetName(Rec(QString::fromLatin1(DemoMarinasGroup)), err);
    // Converts degrees to radians at height 0 (52.5° becomes about 0.9163 rad); returns null once
    // err is set, including when the waypoint was created but its naming failed.
    auto add = [&](double lat, double lon, const QString &name, IWptWaypointType *type) {
        if (!group || err != KvErr::Ok) return static_cast<IWptWaypoint *>(nullptr);
        const TGeoPoint3 pos{lat * M_PI / 180.0, lon * M_PI / 180.0, 0.0};
        IWptWaypoint *waypoint = db->NewWaypoint(nullptr, pos, type);
        if (!waypoint) err = KvErr::Failed;
        if (waypoint) waypoint->SetName(Rec(name), err);
        return err == KvErr::Ok ? waypoint : nullptr;
    };
    // Marinas take the manager's default type and join the group; towns below are added to the
    // database only.
    for (const TPointOfInterest &m : marinas)
        if (IWptWaypoint *waypoint = add(m.Lat, m.Lon, m.Name, manager->GetDefaultWaypointType()))
            group->AddWaypoint(waypoint, err);
    // Makes a new type in this database with the given name, or null once a step has failed.
    auto placeType = [&](const char *name) {
        IWptWaypointType *type = group && err == KvErr::Ok ? db->NewType(TWptTypeDef{}, err) : nullptr;
        if (type) type->SetName(Rec(QString::fromLatin1(name)), err);
        return type;
    };
    // A town is a city when its radius is at least DemoTownRadiusM: 600 m gives city, 599 m gives
    // village.
    IWptWaypointType *city = placeType(DemoTownType);
    IWptWaypointType *village = placeType(DemoVillageType);
    // The returned waypoint is not needed since towns join no group; a failure is still kept in
    // err.
    for (const TTown &t : towns)
        add(t.Centre.Lat, t.Centre.Lon, t.Name, t.RadiusM >= DemoTownRadiusM ? city : village);
    // The identifier is set and the file saved only when every step succeeded; SaveToFile can
    // still set err, which then decides the result.
    if (group && err == KvErr::Ok) {
        WptDatabaseSetIdentifier(db, Rec(identifier));
        db->SaveToFile(Rec(file), err);
    }
    // The database is closed on failure as well as on success.
    if (db) db->Close();
    if (group && err == KvErr::Ok) return true;
    error = QStringLiteral("%1: cannot be written (error %2)").arg(file).arg(err);
    return false;
}

}  // namespace

// The font name's characters live in this function's local QString for the whole call, as Rec
// requires.
IWptManager *CreateDemoWptManager(int32_t &err) {
    const QString font = QStringLiteral("DejaVu Sans");
    return WptManagerCreate(nullptr, nullptr, 0, 0.0f, 0.0f, Rec(font), 8.0f, 0, 0xFF000000u, 8.0f, 0,
                            0xFF000000u, 8.0f, 0, 0xFF000000u, 5, nullptr, false, nullptr, nullptr,
                            nullptr, nullptr, err);
}

// Charts keep their listed order; each takes its whole entry from ChartEntries, else a bare
// {"file": name}. The 32-bit numbers go in as double, which holds them exactly.
QByteArray ChartSetManifestJson(const TChartSetManifest &m) {
    QJsonArray charts;
    for (const QString &c : m.Charts)
        charts << m.ChartEntries.value(c, QJsonObject{{QStringLiteral("file"), c}});
    const QJsonObject o{
        {QStringLiteral("format"), 1},
        {QStringLiteral("product"), QJsonObject{{QStringLiteral("number"), double(m.ProductNumber)},
                                               {QStringLiteral("code"), m.ProductCode},
                                               {QStringLiteral("title"), m.ProductTitle}}},
        {QStringLiteral("set"), QJsonObject{{QStringLiteral("number"), m.SetNumber},
                                           {QStringLiteral("code"), m.SetCode},
                                           {QStringLiteral("title"), m.SetTitle}}},
        {QStringLiteral("moduleMask"), double(m.ModuleMask)},
        {QStringLiteral("charts"), charts},
        {QStringLiteral("dataFiles"), QJsonArray::fromStringList(m.DataFiles)}};
    // Indented JSON, the default of toJson.
    return QJsonDocument(o).toJson();
}

// No extra entries, no marina guide and no picture, so the catalogue is built once with no
// padding.
QByteArray PointOfInterestFile(const QString &guid, const std::vector<TPointOfInterest> &points) {
    return PointOfInterestFile(guid, points, QJsonArray(), QJsonArray(), QByteArray());
}

QByteArray PointOfInterestFile(const QString &guid, const std::vector<TPointOfInterest> &points,
                               const QJsonArray &extra, const QJsonArray &marinas,
                               const QByteArray &picture) {
    QJsonArray entries;
    for (const TPointOfInterest &p : points) {
        QJsonObject e{{QStringLiteral("guid"), p.Guid}, {QStringLiteral("lat"), p.Lat},
                      {QStringLiteral("lon"), p.Lon}, {QStringLiteral("name"), p.Name}};
        // Optional fields are written only when non-empty.
        if (!p.Place.isEmpty()) e.insert(QStringLiteral("place"), p.Place);
        if (!p.Phone.isEmpty()) e.insert(QStringLiteral("phone"), p.Phone);
        if (!p.Website.isEmpty()) e.insert(QStringLiteral("website"), p.Website);
        entries << e;
    }
    // The picture follows the catalogue, whose length depends on the offset it names:
    // grow the offset until the catalogue fits in front of it.
    qint64 offset = 4096;
    QByteArray json;
    for (;;) {
        QJsonArray all = entries;
        // An extra entry marked "picture": true gets the picture's offset and size; any other
        // value, or an empty picture, drops the key.
        for (const QJsonValue &v : extra) {
            QJsonObject e = v.toObject();
            if (e.value(QStringLiteral("picture")).toBool() && !picture.isEmpty())
                e.insert(QStringLiteral("picture"), QJsonObject{{QStringLiteral("offset"), double(offset)},
                                                                {QStringLiteral("size"), double(picture.size())}});
            else
                e.remove(QStringLiteral("picture"));
            all << e;
        }
        QJsonObject catalogue{{QStringLiteral("guid"), guid}, {QStringLiteral("entries"), all}};
        // The "marinas" key appears only when there are marina-guide entries.
        if (!marinas.isEmpty()) catalogue.insert(QStringLiteral("marinas"), marinas);
        json = QJsonDocument(catalogue).toJson(QJsonDocument::Compact);
        // The picture must start after the 24-byte header plus the JSON. With 5000 bytes of JSON,
        // 5024 exceeds 4096, so offset becomes 8192 and the catalogue is rebuilt, since the
        // offset's digits change its length. Without a picture the loop runs once.
        if (picture.isEmpty() || 24 + json.size() <= offset) break;
        offset += 4096;
    }
    // Layout: 8-byte magic, two little-endian 32-bit values (1 and 1), the JSON's 64-bit length,
    // the JSON, zero padding up to offset, then the picture.
    QByteArray file("KVGEOADD", 8);
    char raw[16];
    qToLittleEndian<quint32>(1, raw);
    qToLittleEndian<quint32>(1, raw + 4);
    qToLittleEndian<quint64>(quint64(json.size()), raw + 8);
    file.append(raw, 16);
    file += json;
    if (!picture.isEmpty()) {
        // The loop guarantees offset is at least file.size(), so the padding length is never
        // negative.
        file.append(QByteArray(offset - file.size(), '\0'));
        file += picture;
    }
    return file;
}

// Steps run in order and the first failure returns false with error set, leaving the later files
// unwritten; the manifest is always the last file written.
bool WriteDemoProduct(const TNetwork &net, const QString &folder, const QString &chartFile,
                      const QJsonObject &chartEntry, QString &error) {
    // Fills TPointOfInterest in its member order: Guid, Name, Lat, Lon, Place, Phone, Website.
    std::vector<TPointOfInterest> marinas;
    for (const TMarina &m : net.Marinas)
        marinas.push_back({m.Guid, m.Name, m.Pos.Lat, m.Pos.Lon, m.Place, m.Phone, m.Website});
    const QDir dir(folder);
    const QString base = QString::fromLatin1(DemoMarinasIdentifier);
    if (!WriteWaypointDatabase(marinas, Towns(net, TPlane(DemoArea())), dir.filePath(base + QStringLiteral(".wdb")),
                               error))
        return false;
    if (!WriteBytes(dir.filePath(base + QStringLiteral(".content")),
                    PointOfInterestFile(NameGuid(QStringLiteral("content:") + base), marinas,
                                        DemoExtraPoints(net), DemoMarinaGuideEntries(net),
                                        DemoPointPhoto()),
                    error))
        return false;
    if (!WriteMarinaGuidePictures(net, folder, error)) return false;
    TChartSetManifest manifest;
    manifest.ProductNumber = DemoProductNumber;
    manifest.ProductCode = QString::fromLatin1(DemoProductCode);
    manifest.ProductTitle = QStringLiteral("Velmer Roads");
    manifest.SetCode = QStringLiteral("NL");
    manifest.SetTitle = QStringLiteral("Velmer Roads and River Orle");
    // The chart is named by file name alone, relative to the set's folder, and its entry is stored
    // under that same name so ChartSetManifestJson finds it.
    manifest.Charts = {QFileInfo(chartFile).fileName()};
    manifest.ChartEntries.insert(manifest.Charts.front(), chartEntry);
    // Only the waypoint database is listed as a data file; the .content file is not.
    manifest.DataFiles = {base + QStringLiteral(".wdb")};
    return WriteBytes(dir.filePath(QStringLiteral("chartset.json")), ChartSetManifestJson(manifest),
                      error);
}

}  // namespace demo
