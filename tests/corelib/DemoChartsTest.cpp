// The demo charts against the demo network: every section runs on charted water deep
// enough for the boats the network lets through, every structure stands on its chart
// object, and the raster chart shows what the S-57 cell shows. The two charts are written
// as pictures of a 1920 x 1080 viewer into the build folder for a look.
#include "DemoData.h"
#include "TestSupport.h"
#include "tests/corelib/viewer/ViewerRig.h"

#include <gtest/gtest.h>

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <QDir>
#include <QFile>

#include <cmath>
#include <limits>
#include <map>

namespace {

using namespace viewerrig;

class DemoCharts : public ::testing::Test {
protected:
    // Runs once before the suite's first test. A failed write does not stop the setup: the message
    // is kept in Error, and each test asserts first that Error is empty, so every test fails with
    // that message instead of reading files that are not there. GDALAllRegister must run before
    // any GDALDataset::Open in the tests.
    static void SetUpTestSuite() {
        GDALAllRegister();
        Folder = new QString(testsupport::MakeTempDir(QStringLiteral("demo-charts")));
        QString error;
        if (!demo::WriteDemoData(*Folder, error)) *Error = error;
        Net = new demo::TNetwork(demo::BuildDemoNetwork());
    }
    // Frees the folder name and the network after the last test. Error, allocated at static
    // initialisation, is not freed here, and the temporary folder on disk is left as it is.
    static void TearDownTestSuite() {
        delete Folder;
        delete Net;
        Folder = nullptr;
        Net = nullptr;
    }
    // Builds a path from a name relative to the demo folder. It needs SetUpTestSuite to have run,
    // because Folder is null before that.
    static QString Path(const char *rel) { return QDir(*Folder).filePath(QString::fromLatin1(rel)); }

    static QString *Folder;
    static QString *Error;
    static demo::TNetwork *Net;
};
QString *DemoCharts::Folder = nullptr;
// Allocated when the program starts, so SetUpTestSuite can assign to it without checking for null.
QString *DemoCharts::Error = new QString;
demo::TNetwork *DemoCharts::Net = nullptr;

// The demo folder's charts in a chart manager, as the program finds them.
struct TDemoCharts : TCharts {
    // The manager's cache file and selection go under the rig's Root. The manager scans
    // demoFolder/Charts for raster chart sets, and the folder that holds the S-57 cell is added as
    // an S-57 folder.
    explicit TDemoCharts(const QString &demoFolder) : TCharts(QStringLiteral("demo-manager")) {
        Manager.reset(ChartManagerCreate(Rec(Root + "/cache/ChartInfo.cif"), Rec(Root + "/Sel"),
                                         Rec(demoFolder + "/Charts"), nullptr, 1, nullptr, nullptr, nullptr, nullptr));
        AddS57(QFileInfo(demoFolder + "/" + demo::S57RelPath).absolutePath());
    }
    // Returns the raster chart only when the catalogue holds exactly one entry. A second chart in
    // the folder therefore gives null, which the test asserts against, rather than one chosen at
    // random.
    IRasterChart *Kap() {
        return Manager->GetCatalogueCount() == 1 ? Manager->GetCatalogueEntry(0)->GetCatalogueObject()->GetRasterChart()
                                                 : nullptr;
    }
    // In the same way, returns the S-57 cell only when exactly one cell is loaded.
    IChart *Cell() { return Manager->GetChartCount() == 1 ? Manager->GetChart(0) : nullptr; }
};

// The cell's features of a class as GDAL reads them.
std::vector<OGRFeatureUniquePtr> Read(GDALDataset &ds, const char *cls) {
    // Features without geometry are dropped. A class that is absent from the cell gives an empty
    // list rather than a failure, and the callers' count checks catch that.
    std::vector<OGRFeatureUniquePtr> out;
    OGRLayer *layer = ds.GetLayerByName(cls);
    if (!layer) return out;
    // Makes a second Read of the same layer start again from the first feature.
    layer->ResetReading();
    while (OGRFeatureUniquePtr f{layer->GetNextFeature()})
        if (f->GetGeometryRef()) out.push_back(std::move(f));
    return out;
}

// Compares names after decoding OBJNAM as UTF-8. When several features share a name, the first one
// wins; when none matches, the result is null.
const OGRFeature *Named(const std::vector<OGRFeatureUniquePtr> &features, const QString &name) {
    for (const auto &f : features)
        if (QString::fromUtf8(f->GetFieldAsString("OBJNAM")) == name) return f.get();
    return nullptr;
}

// Opens the file read-only as a vector dataset and gives a null pointer on failure, which every
// caller asserts against.
GDALDatasetUniquePtr OpenCell(const QString &file) {
    return GDALDatasetUniquePtr(GDALDataset::Open(QFile::encodeName(file).constData(), GDAL_OF_VECTOR | GDAL_OF_READONLY));
}

// Uses the first non-NaN Num[0] of a "max_dimensions" attribute of the section. A section without
// one gives 0, so the depth check below only asks for water that is not drying.
double MaxDraught(const demo::TNetwork &net, const demo::TSection &s) {
    for (const auto &a : net.Attributes)
        if (a.Section == s.Guid && a.Attribute == QLatin1String("max_dimensions") && !std::isnan(a.Num[0]))
            return a.Num[0];
    return 0.0;
}

// Points along a section about every 15 m, its ends included.
std::vector<OGRPoint> Samples(const demo::TSection &s) {
    std::vector<OGRPoint> out;
    // Each leg from point i-1 to point i is cut into n = max(1, ceil(length / 15 m)) equal steps,
    // interpolated linearly in degrees. A 40 m leg gives n = 3 and points at 0, 13.3, 26.7 and 40
    // m. The start point (k = 0) is taken only on the first leg, because every later leg starts
    // where the one before ended. A line of fewer than two points gives no samples.
    for (size_t i = 1; i < s.Line.size(); ++i) {
        const demo::TLonLat a = s.Line[i - 1], b = s.Line[i];
        const double metres = demo::PolylineLength({a, b});
        const int n = std::max(1, int(std::ceil(metres / 15.0)));
        for (int k = i == 1 ? 0 : 1; k <= n; ++k)
            out.emplace_back(a.Lon + (b.Lon - a.Lon) * k / n, a.Lat + (b.Lat - a.Lat) * k / n);
    }
    return out;
}

TEST_F(DemoCharts, EverySectionRunsOnChartedWaterDeepEnoughForItsBoats) {
    ASSERT_TRUE(Error->isEmpty()) << Error->toStdString();
    GDALDatasetUniquePtr ds = OpenCell(Path(demo::S57RelPath));
    ASSERT_TRUE(ds);
    std::vector<OGRFeatureUniquePtr> water = Read(*ds, "DEPARE");
    // Dredged areas count as water alongside depth areas, and DRVAL1 is read as their depth too.
    for (auto &f : Read(*ds, "DRGARE")) water.push_back(std::move(f));
    const std::vector<OGRFeatureUniquePtr> land = Read(*ds, "LNDARE");
    // The lower bounds stop a nearly empty cell from letting the per-section checks below pass
    // with nothing to check.
    ASSERT_GT(water.size(), 20u);
    ASSERT_FALSE(land.empty());
    // Returns the areas whose geometry contains or touches p. The envelope test is a cheap filter
    // run before the exact Intersects call.
    auto covering = [](const std::vector<OGRFeatureUniquePtr> &areas, const OGRPoint &p) {
        std::vector<const OGRFeature *> out;
        for (const auto &f : areas) {
            OGREnvelope e;
            f->GetGeometryRef()->getEnvelope(&e);
            const bool inBox = p.getX() >= e.MinX && p.getX() <= e.MaxX && p.getY() >= e.MinY && p.getY() <= e.MaxY;
            if (inBox && f->GetGeometryRef()->Intersects(&p))
                out.push_back(f.get());
        }
        return out;
    };
    for (const demo::TSection &s : Net->Sections) {
        SCOPED_TRACE(QStringLiteral("%1 (%2)").arg(s.Name, s.Guid).toStdString());
        // shallowest stays infinite when no sample lies on water. That still passes the depth
        // check, so the dry count is what catches that case.
        double shallowest = std::numeric_limits<double>::infinity();
        int dry = 0, onLand = 0;
        for (const OGRPoint &p : Samples(s)) {
            // Where water areas overlap, the point takes the deepest DRVAL1 among them. For
            // example, a point on the border of a 2 m area and a 5 m area counts as 5 m. A depth
            // of minus infinity means that no area covers the point.
            double depth = -std::numeric_limits<double>::infinity();
            for (const OGRFeature *f : covering(water, p)) depth = std::max(depth, f->GetFieldAsDouble("DRVAL1"));
            if (!std::isfinite(depth)) ++dry;
            else shallowest = std::min(shallowest, depth);
            if (!covering(land, p).empty()) ++onLand;
        }
        EXPECT_EQ(dry, 0) << "points off charted water";
        EXPECT_EQ(onLand, 0) << "points on land";
        // Never over drying flats, and deep enough for the deepest draught allowed there.
        EXPECT_GE(shallowest, std::max(0.0, MaxDraught(*Net, s)));
    }
}

// Looks up a named level of the structure's first item and gives NaN when the key is absent, which
// makes the EXPECT_DOUBLE_EQ comparisons fail. The structure needs at least one item, because
// front() is called.
double Level(const demo::TStructure &st, const char *key) {
    auto it = st.Items.front().Levels.find(QString::fromLatin1(key));
    return it == st.Items.front().Levels.end() ? std::nan("") : it->second.Value;
}

TEST_F(DemoCharts, EveryStructureStandsOnItsChartObject) {
    ASSERT_TRUE(Error->isEmpty()) << Error->toStdString();
    GDALDatasetUniquePtr ds = OpenCell(Path(demo::S57RelPath));
    ASSERT_TRUE(ds);
    // Each class is read once. Indexing cell with a class not listed here would insert an empty
    // list, and Named would then give null.
    std::map<QByteArray, std::vector<OGRFeatureUniquePtr>> cell;
    for (const char *cls : {"BRIDGE", "LOKBSN", "GATCON", "DAMCON", "CBLOHD", "HRBFAC"}) cell[cls] = Read(*ds, cls);
    // About a metre, in degrees.
    constexpr double Near = 1e-5;
    int checked = 0;
    for (const demo::TStructure &st : Net->Structures) {
        SCOPED_TRACE(st.Name.toStdString());
        const OGRPoint at(st.Pos.Lon, st.Pos.Lat);
        // Kind 1 maps to a bridge, 3 to a lock basin, 0 to a dam, and any other kind to an
        // overhead cable. Kind 2 has its VERCLR checked further down.
        const char *cls = st.Kind == 1 ? "BRIDGE" : st.Kind == 3 ? "LOKBSN" : st.Kind == 0 ? "DAMCON" : "CBLOHD";
        const OGRFeature *f = Named(cell[cls], st.Name);
        ASSERT_NE(f, nullptr) << cls << " missing";
        // The distance is in degrees, from the feature's geometry to the structure's position.
        EXPECT_LT(f->GetGeometryRef()->Distance(&at), Near);
        ++checked;
        if (st.Kind == 1) {
            // An item whose BridgeType is 14 counts as fixed. A fixed bridge carries its clearance
            // in VERCLR and CATBRG "1"; any other bridge carries its closed clearance in VERCCL.
            const bool fixed = st.Items.front().BridgeType == 14;
            EXPECT_DOUBLE_EQ(f->GetFieldAsDouble(fixed ? "VERCLR" : "VERCCL"), Level(st, "height_closed"));
            char **category = f->GetFieldAsStringList("CATBRG");
            // The string list ends with a null entry, so its first entry must exist before it is
            // compared.
            ASSERT_TRUE(category && *category);
            EXPECT_EQ(QByteArray(*category) == "1", fixed) << "fixed bridge category";
        } else if (st.Kind == 3) {
            // Gates are matched by the lock's name, so a lock with two chambers needs four GATCON
            // features of that name.
            int gates = 0;
            for (const auto &g : cell["GATCON"])
                if (QString::fromUtf8(g->GetFieldAsString("OBJNAM")) == st.Name) ++gates;
            EXPECT_EQ(gates, 2 * int(st.Items.size())) << "a gate at each end of each chamber";
        } else if (st.Kind == 2) {
            EXPECT_DOUBLE_EQ(f->GetFieldAsDouble("VERCLR"), Level(st, "height"));
        }
    }
    EXPECT_EQ(checked, int(Net->Structures.size()));
    for (const demo::TMarina &m : Net->Marinas) {
        SCOPED_TRACE(m.Name.toStdString());
        // A marina must appear as an HRBFAC point of the same name, within Near of its position.
        const OGRFeature *f = Named(cell["HRBFAC"], m.Name);
        ASSERT_NE(f, nullptr);
        const OGRPoint at(m.Pos.Lon, m.Pos.Lat);
        EXPECT_LT(f->GetGeometryRef()->Distance(&at), Near);
        char **category = f->GetFieldAsStringList("CATHAF");
        ASSERT_TRUE(category && *category);
        EXPECT_STREQ(*category, "5");  // yacht harbour
    }
}

// Writes under the build folder's test-output folder, which is created when missing. A failed save
// marks the test failed but does not end it.
void Save(const QImage &image, const QString &name) {
    const QString dir = QStringLiteral(MARIVO_BINARY_DIR "/test-output");
    QDir().mkpath(dir);
    EXPECT_TRUE(image.save(dir + "/" + name)) << name.toStdString();
}

// Share of pixels of a colour.
double Share(const QImage &image, QRgb colour) {
    // Compares RGB only, with alpha masked off. The result is a share between 0 and 1 of all
    // pixels, and an exact match is needed.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) ++n;
    return double(n) / (image.width() * image.height());
}

// Share of pixels whose colours differ by more than a shade.
double Differing(const QImage &a, const QImage &b) {
    // Two pixels differ when the sum of their absolute red, green and blue differences exceeds 30.
    // For example, (201,185,122) against (210,190,130) sums to 9 + 5 + 8 = 22 and counts as alike.
    // Image b must be at least as large as a.
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) > 30)
                ++differing;
        }
    return double(differing) / (a.width() * a.height());
}

TEST_F(DemoCharts, RasterChartShowsWhatTheCellShows) {
    ASSERT_TRUE(Error->isEmpty()) << Error->toStdString();
    TDemoCharts charts(*Folder);
    IRasterChart *kap = charts.Kap();
    IChart *cell = charts.Cell();
    ASSERT_NE(kap, nullptr);
    ASSERT_NE(cell, nullptr);
    struct View {
        const char *name;
        double zoom;  // relative to the raster chart at 100 %
        double lat, lon;
    };
    // A zoom of 0 fits the whole raster chart. Any other view is centred on lat and lon at 100 %
    // of the raster chart, then zoomed by the factor.
    const View views[] = {{"overview", 0.0, 0, 0}, {"saltmere", 1.0, 52.905, 4.48}, {"dunmeer", 1.0, 52.90, 4.80},
                          {"harbour", 3.0, 52.901, 4.452}};
    for (const View &v : views) {
        SCOPED_TRACE(v.name);
        TViewerRig raster(1920, 1080), vector(1920, 1080);
        // SetCharts takes an array of chart pointers, and this one-element array is reused for the
        // cell below.
        NavObject *one = kap;
        int32_t err = 0;
        raster.Viewer->SetCharts(&one, 1, err);
        if (v.zoom == 0.0) {
            raster.Viewer->ZoomToChart(kap);
        } else {
            // Degrees are turned into radians for TGeoPoint. middle is the centre of the 1920 x
            // 1080 picture.
            const TGeoPoint at{v.lat * Deg, v.lon * Deg};
            const TDouble2 middle{960, 540};
            raster.Viewer->Zoom100At(&at, &middle);
            if (v.zoom != 1.0) raster.Viewer->ZoomAt(v.zoom, &middle);
        }
        // The raster viewer is drawn first so that its calibration, set by the zoom calls, can be
        // handed to the vector viewer. Both pictures then cover the same ground pixel for pixel,
        // which Differing relies on.
        RenderComplete(raster.Viewer.get(), raster.Bitmap.get());
        one = cell;
        vector.Viewer->SetCharts(&one, 1, err);
        vector.Viewer->SetCalibration(raster.Viewer->GetCalibration());
        vector.RenderLoaded();
        const QImage r = raster.Image(), s = vector.Image();
        Save(r, QStringLiteral("demo-bsb-%1.png").arg(QLatin1String(v.name)));
        Save(s, QStringLiteral("demo-s57-%1.png").arg(QLatin1String(v.name)));
        // Both show the land and the waters of the view, and show them alike (names and
        // symbols a paper chart adds aside).
        for (const QImage *picture : {&r, &s}) {
            // Land must cover between 5 % and 97 % of each picture, so every view shows some land
            // and some water.
            const double land = Share(*picture, qRgb(201, 185, 122));
            EXPECT_GT(land, 0.05);
            EXPECT_LT(land, 0.97);
        }
        // At most a tenth of the pixels may differ between the two charts.
        EXPECT_LT(Differing(r, s), 0.1);
    }
}

}  // namespace
