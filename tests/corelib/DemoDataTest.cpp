// The demo data generator: what it builds, and that GDAL reads every file it writes.
#include "DemoData.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <GeographicLib/Geodesic.hpp>
#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QColor>

#include <algorithm>
#include <cmath>

namespace {

// Counts the network's structures that have the given Kind code.
int CountStructs(const demo::TNetwork &net, int kind) {
    return int(std::count_if(net.Structures.begin(), net.Structures.end(),
                             [&](const demo::TStructure &s) { return s.Kind == kind; }));
}

TEST(DemoNetworkRecords, AreaHasTheAdvertisedContents) {
    const demo::TNetwork net = demo::BuildDemoNetwork();
    EXPECT_GE(net.Sections.size(), 60u);
    EXPECT_GE(CountStructs(net, 1), 10);
    EXPECT_EQ(CountStructs(net, 3), 3);
    EXPECT_EQ(net.Marinas.size(), 2u);
    EXPECT_GE(net.DistanceMarks.size(), 10u);

    // A bridge is counted as fixed when its first item has BridgeType 14. Every other bridge
    // counts as opening and must have a first period with at least one window.
    int fixed = 0, opening = 0, openingWithPeriods = 0;
    for (const auto &s : net.Structures) {
        if (s.Kind != 1) continue;
        // front() is called below, so the bridge must have an item.
        ASSERT_FALSE(s.Items.empty()) << s.Name.toStdString();
        if (s.Items.front().BridgeType == 14) {
            ++fixed;
        } else {
            ++opening;
            if (!s.Periods.empty() && !s.Periods.front().Windows.empty()) ++openingWithPeriods;
        }
    }
    EXPECT_GE(fixed, 3);
    EXPECT_GE(opening, 3);
    EXPECT_EQ(openingWithPeriods, opening);
    // Each lock (Kind 3) must have items and periods.
    for (const auto &s : net.Structures) {
        if (s.Kind != 3) continue;
        EXPECT_FALSE(s.Items.empty()) << s.Name.toStdString();
        EXPECT_FALSE(s.Periods.empty()) << s.Name.toStdString();
    }
}

// A new user meets a notice and a water report on the demo chart: every notice the service's
// stand-in serves has a place there (its own, or a stretch the demo network names), and the
// water report stands on the River Orle clear of every structure's symbol.
TEST(DemoNetworkRecords, TheServedNoticesAndWaterReportsStandInTheDemoArea) {
    const demo::TNetwork net = demo::BuildDemoNetwork();
    // The fixture is read from the source tree when the test runs, so a change to the fixture is
    // checked against the current demo network.
    QFile f(QStringLiteral(MARIVO_SOURCE_DIR_STR "/tools/servicestub/fixtures/objects/data.json"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonObject doc = QJsonDocument::fromJson(f.readAll()).object();
    const auto &geod = GeographicLib::Geodesic::WGS84();
    const demo::TArea area = demo::DemoArea();
    // The inequalities are strict, so a point exactly on the area's border counts as outside.
    auto inArea = [&](const QJsonObject &pos) {
        const double lat = pos[QStringLiteral("lat")].toDouble(), lon = pos[QStringLiteral("lon")].toDouble();
        return lat > area.South && lat < area.North && lon > area.West && lon < area.East;
    };

    const QJsonArray notices = doc[QStringLiteral("notices")].toArray();
    ASSERT_FALSE(notices.isEmpty());
    for (const QJsonValue &v : notices) {
        const QJsonObject n = v.toObject();
        const int number = n[QStringLiteral("number")].toInt();
        // A notice belongs to a stretch when any "notice" attribute carries its number as Num[0].
        // Only a notice that does not belong to a stretch needs its own position inside the area.
        const bool stretch = std::any_of(net.Attributes.begin(), net.Attributes.end(), [&](const demo::TSectionAttribute &a) {
            return a.Attribute == QLatin1String("notice") && a.Num[0] == number;
        });
        EXPECT_TRUE(stretch || inArea(n[QStringLiteral("position")].toObject())) << "notice " << number;
    }

    const QJsonArray reports = doc[QStringLiteral("waterReports")].toArray();
    ASSERT_FALSE(reports.isEmpty());
    for (const QJsonValue &v : reports) {
        const QJsonObject pos = v.toObject()[QStringLiteral("position")].toObject();
        ASSERT_TRUE(inArea(pos));
        const double lat = pos[QStringLiteral("lat")].toDouble(), lon = pos[QStringLiteral("lon")].toDouble();
        // Stays at 1e9, and so fails the 30 m check, when no section is named River Orle.
        double toRiver = 1e9;
        for (const auto &s : net.Sections) {
            if (s.Name != QLatin1String("River Orle")) continue;
            // Samples every 10 m along each section of that name and takes the shortest WGS84
            // geodesic distance. The last sample can fall up to 10 m short of the section's end.
            for (double d = 0; d <= s.LengthM; d += 10.0) {
                const demo::TLonLat p = demo::PolylinePoint(s.Line, d);
                double m = 0;
                geod.Inverse(lat, lon, p.Lat, p.Lon, m);
                toRiver = std::min(toRiver, m);
            }
        }
        EXPECT_LT(toRiver, 30.0);
        for (const auto &st : net.Structures) {
            double m = 0;
            geod.Inverse(lat, lon, st.Pos.Lat, st.Pos.Lon, m);
            // Every structure must be over 300 m from the report, so their symbols on the chart
            // stay apart.
            EXPECT_GT(m, 300.0) << st.Name.toStdString();
        }
    }
}

TEST(DemoNetworkRecords, ReferencesAreConsistent) {
    const demo::TNetwork net = demo::BuildDemoNetwork();
    // Junction ids must be unique, and every section must refer to junctions that exist.
    QSet<int> junctions;
    for (const auto &j : net.Junctions) {
        EXPECT_FALSE(junctions.contains(j.Id));
        junctions.insert(j.Id);
    }
    // Section GUIDs and structure GUIDs go into one set, so a structure cannot reuse a section's
    // GUID either.
    QSet<QString> guids;
    for (const auto &s : net.Sections) {
        EXPECT_TRUE(junctions.contains(s.StartJunction));
        EXPECT_TRUE(junctions.contains(s.EndJunction));
        EXPECT_GE(s.Line.size(), 2u);
        EXPECT_GT(s.LengthM, 100.0);
        EXPECT_FALSE(guids.contains(s.Guid)) << "section GUID repeated";
        guids.insert(s.Guid);
    }
    for (const auto &st : net.Structures) {
        // The structure's section is found by GUID, and its position along that section must lie
        // within 0 to the section's length.
        const demo::TSection *s = net.FindSection(st.Section);
        ASSERT_NE(s, nullptr) << st.Name.toStdString();
        EXPECT_GE(st.SectionPosition, 0.0);
        EXPECT_LE(st.SectionPosition, s->LengthM);
        EXPECT_FALSE(guids.contains(st.Guid)) << "structure GUID repeated";
        guids.insert(st.Guid);
    }
    // The same name always gives the same GUID (fixtures and settings rely on it).
    EXPECT_EQ(demo::NameGuid(QStringLiteral("x")), demo::NameGuid(QStringLiteral("x")));
    // Different names must give different GUIDs.
    EXPECT_NE(demo::NameGuid(QStringLiteral("x")), demo::NameGuid(QStringLiteral("y")));
}

class DemoDataFiles : public ::testing::Test {
protected:
    // Runs once for the suite. Written and Error keep the outcome instead of asserting here, so
    // each test reports the writer's message itself.
    static void SetUpTestSuite() {
        GDALAllRegister();
        Folder = new QString(testsupport::MakeTempDir(QStringLiteral("demodata")));
        QString error;
        Written = demo::WriteDemoData(*Folder, error);
        *Error = error;
    }
    static void TearDownTestSuite() {
        delete Folder;
        Folder = nullptr;
    }
    QString Path(const char *rel) const { return QDir(*Folder).filePath(QString::fromLatin1(rel)); }

    static QString *Folder;
    static bool Written;
    static QString *Error;
};
QString *DemoDataFiles::Folder = nullptr;
bool DemoDataFiles::Written = false;
QString *DemoDataFiles::Error = new QString;

// The ".complete" marker must exist and be no older than any data file, which shows it was written
// after them. LE lets equal times pass.
TEST_F(DemoDataFiles, WritesEveryFileAndTheMarkerLast) {
    ASSERT_TRUE(Written) << Error->toStdString();
    const QFileInfo marker(Path(".complete"));
    ASSERT_TRUE(marker.exists());
    for (const char *rel : {demo::NetworkRelPath, demo::S57RelPath, demo::KapRelPath}) {
        const QFileInfo f(Path(rel));
        ASSERT_TRUE(f.exists()) << rel;
        // Each file must exist and be over 1000 bytes.
        EXPECT_GT(f.size(), 1000) << rel;
        EXPECT_LE(f.lastModified(), marker.lastModified()) << rel;
    }
}

TEST_F(DemoDataFiles, NetworkIsAGeoPackageWithEveryLayer) {
    ASSERT_TRUE(Written) << Error->toStdString();
    // The null-terminated driver list limits Open to the GeoPackage driver, so a file that only
    // another driver could read fails here.
    const char *drivers[] = {"GPKG", nullptr};
    GDALDatasetUniquePtr ds(GDALDataset::Open(QFile::encodeName(Path(demo::NetworkRelPath)).constData(),
                                              GDAL_OF_VECTOR | GDAL_OF_READONLY, drivers));
    ASSERT_TRUE(ds);
    const demo::TNetwork net = demo::BuildDemoNetwork();
    struct Case {
        const char *layer;
        GIntBig count;
    };
    // The marina and network_info counts are fixed. The other counts come from a fresh
    // BuildDemoNetwork, which must match what WriteDemoData wrote.
    const Case cases[] = {{"sections", GIntBig(net.Sections.size())},
                          {"junctions", GIntBig(net.Junctions.size())},
                          {"structures", GIntBig(net.Structures.size())},
                          {"marinas", 2},
                          {"distance_marks", GIntBig(net.DistanceMarks.size())},
                          {"network_info", 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.layer);
        OGRLayer *l = ds->GetLayerByName(c.layer);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->GetFeatureCount(), c.count);
    }
    OGRLayer *sections = ds->GetLayerByName("sections");
    OGRFeatureUniquePtr first(sections->GetNextFeature());
    ASSERT_TRUE(first);
    ASSERT_NE(first->GetGeometryRef(), nullptr);
    // Only the first section's geometry type is checked. wkbFlatten drops Z and M flags, so a 3D
    // line also counts as a LineString.
    EXPECT_EQ(wkbFlatten(first->GetGeometryRef()->getGeometryType()), wkbLineString);
}

TEST_F(DemoDataFiles, S57CellReadsBackWithGeometry) {
    ASSERT_TRUE(Written) << Error->toStdString();
    GDALDatasetUniquePtr ds(GDALDataset::Open(QFile::encodeName(Path(demo::S57RelPath)).constData(),
                                              GDAL_OF_VECTOR | GDAL_OF_READONLY));
    ASSERT_TRUE(ds);
    ASSERT_STREQ(ds->GetDriverName(), "S57");
    struct Case {
        const char *layer;
        int minCount;
        OGRwkbGeometryType geometry;
    };
    // Each entry gives a class, a minimum count and the flattened geometry type that every one of
    // its features must have.
    const Case cases[] = {
        {"DEPARE", 20, wkbPolygon},   {"DRGARE", 2, wkbPolygon},   {"LNDARE", 1, wkbPolygon},
        {"LAKARE", 1, wkbPolygon},    {"CANALS", 5, wkbPolygon},   {"RIVERS", 2, wkbPolygon},
        {"BUAARE", 9, wkbPolygon},    {"LOKBSN", 4, wkbPolygon},   {"SLCONS", 2, wkbPolygon},
        {"COALNE", 1, wkbLineString}, {"DEPCNT", 5, wkbLineString}, {"BRIDGE", 12, wkbLineString},
        {"GATCON", 8, wkbLineString}, {"SOUNDG", 2, wkbMultiPoint}, {"BOYLAT", 8, wkbPoint},
        {"BCNLAT", 2, wkbPoint},      {"LIGHTS", 4, wkbPoint},     {"HRBFAC", 2, wkbPoint},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.layer);
        OGRLayer *l = ds->GetLayerByName(c.layer);
        ASSERT_NE(l, nullptr);
        int n = 0;
        l->ResetReading();
        while (OGRFeatureUniquePtr f{l->GetNextFeature()}) {
            ++n;
            ASSERT_NE(f->GetGeometryRef(), nullptr);
            EXPECT_EQ(wkbFlatten(f->GetGeometryRef()->getGeometryType()), c.geometry);
        }
        EXPECT_GE(n, c.minCount);
    }
    // Attributes survive the round trip: depth ranges, clearances of a fixed and an
    // opening bridge, names on the waterways.
    OGRLayer *depare = ds->GetLayerByName("DEPARE");
    depare->ResetReading();
    // Every depth area's lower depth must be below its upper depth.
    while (OGRFeatureUniquePtr d{depare->GetNextFeature()})
        EXPECT_LT(d->GetFieldAsDouble("DRVAL1"), d->GetFieldAsDouble("DRVAL2"));
    OGRLayer *bridges = ds->GetLayerByName("BRIDGE");
    // The attribute filter is an OGR SQL where clause. The fixed bridge must carry its clearance
    // in VERCLR; the opening bridge must carry VERCCL when closed and VERCOP when open.
    bridges->SetAttributeFilter("OBJNAM = 'Orle Road Bridge'");
    OGRFeatureUniquePtr b(bridges->GetNextFeature());
    ASSERT_TRUE(b);
    EXPECT_DOUBLE_EQ(b->GetFieldAsDouble("VERCLR"), 9.0);
    bridges->SetAttributeFilter("OBJNAM = 'Orle Railway Bridge'");
    OGRFeatureUniquePtr rail(bridges->GetNextFeature());
    ASSERT_TRUE(rail);
    EXPECT_DOUBLE_EQ(rail->GetFieldAsDouble("VERCCL"), 4.0);
    EXPECT_DOUBLE_EQ(rail->GetFieldAsDouble("VERCOP"), 12.0);
    OGRLayer *canals = ds->GetLayerByName("CANALS");
    canals->SetAttributeFilter("OBJNAM = 'Kessel Canal'");
    // GetFeatureCount honours the filter set on the line before.
    EXPECT_GE(canals->GetFeatureCount(), 1);
}

TEST_F(DemoDataFiles, KapChartReadsBackCalibrated) {
    ASSERT_TRUE(Written) << Error->toStdString();
    GDALDatasetUniquePtr ds(GDALDataset::Open(QFile::encodeName(Path(demo::KapRelPath)).constData(),
                                              GDAL_OF_RASTER | GDAL_OF_READONLY));
    ASSERT_TRUE(ds);
    ASSERT_STREQ(ds->GetDriverName(), "BSB");
    double gt[6] = {};
    // gt[1] is the pixel width and gt[5] the pixel height, which is negative for a north-up image.
    ASSERT_EQ(ds->GetGeoTransform(gt), CE_None);
    // Consistent Mercator reference points give square pixels.
    EXPECT_NEAR(gt[1], -gt[5], 1e-3 * gt[1]);
    // One pixel is what a 96 dpi screen pixel shows at the chart's scale: about 13 m, in
    // Mercator metres a little more at this latitude.
    const demo::TArea area = demo::DemoArea();
    // Ground metres per pixel are the scale times 0.0254 divided by pixels per inch. Mercator
    // stretches that by 1 / cos(latitude) at the area's middle: near 52.9 degrees north the factor
    // is about 1.66, so 13 m on the ground become about 21.6 Mercator metres.
    const double groundPerPixel = demo::ChartScale * 0.0254 / demo::KapPixelsPerInch;
    const double mercatorPerGround = 1.0 / std::cos((area.North + area.South) / 2 * M_PI / 180.0);
    EXPECT_NEAR(gt[1], groundPerPixel * mercatorPerGround, 0.01 * gt[1]);
    // Width in pixels times pixel size must equal the area's longitude span in radians times
    // 6378137 m, within two pixels.
    EXPECT_NEAR(ds->GetRasterXSize() * gt[1], (area.East - area.West) * M_PI / 180.0 * 6378137.0, 2 * gt[1]);

    // Colours: at most the 127 a KAP holds, land in the S-52 land colour along the east
    // edge, deep water in white along the west edge (a sounding's figures aside).
    GDALRasterBand *band = ds->GetRasterBand(1);
    GDALColorTable *ct = band->GetColorTable();
    ASSERT_NE(ct, nullptr);
    EXPECT_LE(ct->GetColorEntryCount(), 127);
    // Reads one pixel's palette index and turns it into RGB. An index that is not in the table
    // gives 0, and a failed read leaves the index at 255.
    auto colour = [&](int x, int y) {
        uint8_t v = 255;
        EXPECT_EQ(band->RasterIO(GF_Read, x, y, 1, 1, &v, 1, 1, GDT_Byte, 0, 0), CE_None);
        const GDALColorEntry *e = ct->GetColorEntry(v);
        return e ? qRgb(e->c1, e->c2, e->c3) : 0u;
    };
    const int h = ds->GetRasterYSize(), w = ds->GetRasterXSize();
    int land = 0, deep = 0;
    // Samples 20 rows at h*i/21 for i = 1 to 20, away from the top and bottom edges; columns 2 and
    // w-3 stay off the side borders. The thresholds of 18 and 15 leave room for samples that land
    // on symbols or soundings.
    for (int i = 1; i <= 20; ++i) {
        if (colour(w - 3, h * i / 21) == qRgb(201, 185, 122)) ++land;
        if (colour(2, h * i / 21) == qRgb(255, 255, 255)) ++deep;
    }
    EXPECT_GE(land, 18);
    EXPECT_GE(deep, 15);
}

// A second write into the same folder must succeed, keep the marker and leave no ".part" file of
// the network behind.
TEST_F(DemoDataFiles, RewriteReplacesTheSet) {
    ASSERT_TRUE(Written) << Error->toStdString();
    QString error;
    ASSERT_TRUE(demo::WriteDemoData(*Folder, error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo::exists(Path(".complete")));
    EXPECT_FALSE(QFileInfo::exists(Path(demo::NetworkRelPath) + QStringLiteral(".part")));
}

TEST(DemoDataWriters, UnwritableTargetGivesMessageNamingTheFile) {
    const QString dir = testsupport::MakeTempDir(QStringLiteral("demodata-blocked"));
    // A plain file where the folder should be.
    const QString blocker = QDir(dir).filePath(QStringLiteral("blocked"));
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // Any path under a plain file cannot be created, so the write must fail and name that path.
    const QString target = blocker + QStringLiteral("/net.kvwwn");
    QString error;
    EXPECT_FALSE(demo::WriteNetwork(demo::BuildDemoNetwork(), target, error));
    EXPECT_TRUE(error.contains(target)) << error.toStdString();
    // The raster chart is drawn from a readable cell, then cannot be written.
    const QString cell = QDir(dir).filePath(QStringLiteral("cell/XX5VELM1.000"));
    error.clear();
    // The cell is written where writing works, so the KAP writer gets as far as its own target
    // before failing.
    ASSERT_TRUE(demo::WriteS57Cell(demo::BuildDemoNetwork(), cell, error)) << error.toStdString();
    EXPECT_FALSE(demo::WriteKapChart(cell, blocker + QStringLiteral("/x.kap"), error));
    EXPECT_TRUE(error.contains(QStringLiteral("x.kap"))) << error.toStdString();
    // The failed write must leave no file behind.
    EXPECT_FALSE(QFileInfo::exists(blocker + QStringLiteral("/x.kap")));
}

}  // namespace
