// Raster charts below 1:1: the reduced levels decoded from a chart's file hold GDAL's pixels
// at their sample points, the views show GDAL's nearest-pixel reduction of their window, a
// drawing whose tiles are not at hand returns at once and is drawn again as they arrive, the
// tile cache keeps within its bound beyond what a standing view needs, every view settles
// once its tiles have arrived, and no drawing waits for a band a decoder job is reading.
#include "ViewerRig.h"
#include "viewer/DrawThreads.h"
#include "viewer/RasterTiles.h"

#include "DemoData.h"
#include "TestSupport.h"

#include "KvLibNav6/KvCharts.h"
#include "KvLibNav6/KvGeodesy.h"
#include "KvLibNav6/KvViewer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QThread>
#include <gtest/gtest.h>

#include <gdal_priv.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <latch>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace viewerrig;
using kv::render::TileSize;

// The large demo chart at a test's size, made once per test program.
QString GeneratedChart(int width, int height) {
    static std::map<std::pair<int, int>, QString> made;
    QString &file = made[{width, height}];
    if (file.isEmpty()) {
        const QString name = testsupport::MakeTempDir("raster-levels-chart") + QStringLiteral("/LARGE%1.KAP").arg(width);
        QString error;
        if (demo::WriteLargeKapChart(name, width, height, error)) file = name;
        else ADD_FAILURE() << error.toStdString();
    }
    return file;
}
QString SmallLargeChart() { return GeneratedChart(2400, 3000); }
QString NzChart() { return testsupport::TestDataPath("charts/bsb/NZ61401.KAP"); }

// GDAL's own reading of a chart, its colour table applied.
struct TGdalChart {
    GDALDatasetUniquePtr Dataset;
    std::array<QRgb, 256> Palette{};
    int Width = 0, Height = 0;
    explicit TGdalChart(const QString &file) {
        GDALAllRegister();
        Dataset.reset(GDALDataset::Open(QFile::encodeName(file).constData(), GDAL_OF_RASTER | GDAL_OF_READONLY));
        if (!Dataset) return;
        Width = Dataset->GetRasterXSize();
        Height = Dataset->GetRasterYSize();
        const GDALColorTable *ct = Dataset->GetRasterBand(1)->GetColorTable();
        for (int i = 0; i < 256; ++i) {
            const GDALColorEntry *e = ct && i < ct->GetColorEntryCount() ? ct->GetColorEntry(i) : nullptr;
            Palette[size_t(i)] = e ? qRgb(e->c1, e->c2, e->c3) : qRgb(i, i, i);
        }
    }
    std::vector<QRgb> Row(int y) {
        std::vector<uint8_t> values(static_cast<size_t>(Width));
        std::vector<QRgb> out(size_t(Width), 0);
        if (Dataset->GetRasterBand(1)->RasterIO(GF_Read, 0, y, Width, 1, values.data(), Width, 1, GDT_Byte, 0, 0,
                                                nullptr) == CE_None)
            for (int x = 0; x < Width; ++x) out[size_t(x)] = Palette[values[size_t(x)]];
        return out;
    }
    // The window (chart pixels, fractions allowed) read into a picture of w × h by GDAL's
    // nearest-pixel resampling.
    QImage Reduced(double x, double y, double ww, double wh, int w, int h) {
        GDALRasterIOExtraArg arg;
        INIT_RASTERIO_EXTRA_ARG(arg);
        arg.eResampleAlg = GRIORA_NearestNeighbour;
        arg.bFloatingPointWindowValidity = TRUE;
        arg.dfXOff = x;
        arg.dfYOff = y;
        arg.dfXSize = ww;
        arg.dfYSize = wh;
        const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
        const int x1 = std::min(Width, int(std::ceil(x + ww))), y1 = std::min(Height, int(std::ceil(y + wh)));
        std::vector<uint8_t> values(size_t(w) * size_t(h));
        QImage out(w, h, QImage::Format_RGB32);
        out.fill(0);
        if (Dataset->GetRasterBand(1)->RasterIO(GF_Read, x0, y0, x1 - x0, y1 - y0, values.data(), w, h, GDT_Byte, 0,
                                                0, &arg) != CE_None)
            return QImage();
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) out.setPixel(i, j, Palette[values[size_t(j) * size_t(w) + size_t(i)]]);
        return out;
    }
};

// How a band's tiles differ from GDAL's pixels at the level's sample points: each level pixel
// must be the chart pixel at the middle of its square (held inside the chart at the edges),
// and transparent beyond the level's size.
int DifferencesFromGdal(TGdalChart &gdal, const kv::render::TTileBand &band, const std::vector<QImage> &tiles) {
    const int f = 1 << band.Level;
    const int levelW = kv::render::LevelPixels(gdal.Width, band.Level);
    const int levelH = kv::render::LevelPixels(gdal.Height, band.Level);
    int differing = 0;
    for (int j = band.Y * TileSize; j < (band.Y + 1) * TileSize; ++j) {
        std::vector<QRgb> row;
        if (j < levelH) row = gdal.Row(std::min(j * f + f / 2, gdal.Height - 1));
        for (int i = band.X0 * TileSize; i < band.X1 * TileSize; ++i) {
            const QRgb got = tiles[size_t(i / TileSize - band.X0)].pixel(i % TileSize, j % TileSize);
            const QRgb want = j < levelH && i < levelW ? row[size_t(std::min(i * f + f / 2, gdal.Width - 1))] : 0;
            if (got != want) ++differing;
        }
    }
    return differing;
}

TEST(RasterLevels, DecodedTilesHoldGdalsPixelsAtTheLevelsSamplePoints) {
    struct TCase {
        const char *Name;
        QString (*File)();
        int Level;
        bool LastBand;  // the band at the chart's bottom right, cut by its edges
        bool FirstBand = false;
    };
    const TCase cases[] = {
        {"real chart, full resolution", NzChart, 0, false},
        {"real chart, full resolution at the edges", NzChart, 0, true},
        {"real chart, every 4th pixel", NzChart, 2, false},
        {"real chart, every 32nd pixel at the edges", NzChart, 5, true},
        {"generated chart, full resolution at the edges", SmallLargeChart, 0, true},
        {"generated chart, every 2nd pixel", SmallLargeChart, 1, false},
        {"generated chart, every 4th pixel", SmallLargeChart, 2, false},
        {"generated chart, every 4th pixel, top", SmallLargeChart, 2, true},
        {"generated chart, every 4th pixel, first", SmallLargeChart, 2, false, true},
        {"generated chart, every 8th pixel at the edges", SmallLargeChart, 3, true},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString file = c.File();
        TGdalChart gdal(file);
        ASSERT_TRUE(gdal.Dataset);
        kv::render::TRasterSource source(file, gdal.Width, gdal.Height);
        const int tilesX = kv::render::LevelTiles(gdal.Width, c.Level), tilesY = kv::render::LevelTiles(gdal.Height, c.Level);
        kv::render::TTileBand band{c.Level, c.LastBand ? tilesY - 1 : c.FirstBand ? 0 : tilesY / 2, 0, 0};
        band.X0 = c.LastBand ? std::max(0, tilesX - 2) : c.FirstBand ? 0 : std::max(0, tilesX / 2 - 1);
        band.X1 = std::min(tilesX, band.X0 + 2);
        std::vector<QImage> tiles;
        QString error;
        ASSERT_TRUE(source.Decode(band, tiles, error)) << error.toStdString();
        EXPECT_TRUE(source.ReadsRowsItself()) << "a plain chart is read through its own row index";
        ASSERT_EQ(tiles.size(), size_t(band.X1 - band.X0));
        EXPECT_EQ(DifferencesFromGdal(gdal, band, tiles), 0);
    }
}

// A small chart written byte by byte, with the variants real files come in.
struct TVariant {
    const char *Name;
    bool ContinuedHeader = false;  // the BSB record's size on a continuation line
    int LongRow = -1;              // a row whose last run reaches past the edge
    int ShortRow = -1;             // a row one pixel short
    bool NoIndex = false;          // rows without the index behind them
    bool ReadsRowsItself = true;
};

QByteArray VariantKap(const TVariant &v, int w, int h) {
    QByteArray s;
    auto line = [&](const QByteArray &l) { s += l + "\r\n"; };
    line("! variant chart");
    line("VER/3.0");
    if (v.ContinuedHeader) {
        line("BSB/NA=Variant,NU=V1");
        line("    RA=" + QByteArray::number(w) + "," + QByteArray::number(h) + ",DU=254");
    } else {
        line("BSB/NA=Variant,NU=V1,RA=" + QByteArray::number(w) + "," + QByteArray::number(h) + ",DU=254");
    }
    line("KNP/SC=50000,GD=WGS84,PR=MERCATOR,PP=52.0,PI=UNKNOWN,SP=UNKNOWN,SK=0.0,TA=90.0,UN=METERS,SD=MLLW,DX=10.0,DY=10.0");
    const char *colours[] = {"250,250,240", "20,60,200", "30,170,60", "200,40,40", "90,90,90"};
    for (int i = 0; i < 5; ++i) line("RGB/" + QByteArray::number(i + 1) + "," + colours[i]);
    line("REF/1,0,0,52.0,4.0");
    line("REF/2," + QByteArray::number(w) + ",0,52.0,4.05");
    line("DTM/0.0,0.0");
    while (s.size() < 1100) line("! padding");
    s += '\x1A';
    s += '\0';
    s += char(3);
    auto colour = [](int x, int y) { return uint8_t(1 + ((x / 7) + (y / 3) + (x * y) % 3) % 5); };
    std::vector<uint32_t> offsets;
    for (int y = 0; y < h; ++y) {
        offsets.push_back(uint32_t(s.size()));
        const uint32_t number = uint32_t(y + 1);
        if (number >= 128) s += char(0x80 | (number >> 7));
        s += char(number & 0x7f);
        const int end = y == v.ShortRow ? w - 1 : w;
        for (int x = 0; x < end;) {
            const uint8_t value = colour(x, y);
            int run = 1;
            while (x + run < end && colour(x + run, y) == value) ++run;
            uint32_t n = uint32_t(run - 1) + (y == v.LongRow && x + run == end ? 40u : 0u);
            int k7 = 0;
            while ((n >> (7 * k7)) > 15u) ++k7;
            s += char((value << 4) | (n >> (7 * k7)) | (k7 ? 0x80 : 0));
            for (int j = k7 - 1; j >= 0; --j) s += char(((n >> (7 * j)) & 0x7f) | (j ? 0x80 : 0));
            x += run;
        }
        s += '\0';
    }
    if (!v.NoIndex) {
        offsets.push_back(uint32_t(s.size()));
        for (uint32_t o : offsets)
            for (int j = 3; j >= 0; --j) s += char((o >> (8 * j)) & 0xff);
    }
    return s;
}

TEST(RasterLevels, VariantsOfTheFormatAreDecodedAsGdalReadsThem) {
    const TVariant variants[] = {
        {"as the format writes it"},
        {"header record continued on the next line", true},
        {"a run reaching past the chart's edge", false, 7},
        {"a row one pixel short", false, -1, 9, false, false},
        {"rows without their index", false, -1, -1, true, false},
    };
    const QString dir = testsupport::MakeTempDir("raster-variants");
    const int w = 300, h = 40;
    for (const TVariant &v : variants) {
        SCOPED_TRACE(v.Name);
        const QString file = dir + QStringLiteral("/V%1.KAP").arg(&v - variants);
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(VariantKap(v, w, h));
        out.close();
        TGdalChart gdal(file);
        ASSERT_TRUE(gdal.Dataset);
        ASSERT_EQ(gdal.Width, w);
        ASSERT_EQ(gdal.Height, h);
        kv::render::TRasterSource source(file, w, h);
        for (int level : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "level " << level);
            const kv::render::TTileBand band{level, 0, 0, kv::render::LevelTiles(w, level)};
            std::vector<QImage> tiles;
            QString error;
            ASSERT_TRUE(source.Decode(band, tiles, error)) << error.toStdString();
            EXPECT_EQ(DifferencesFromGdal(gdal, band, tiles), 0);
        }
        EXPECT_EQ(source.ReadsRowsItself(), v.ReadsRowsItself);
    }
}

// Threads decoding one chart at once whose rows the reader refuses part way (a row one pixel
// short): whichever refuses first, every decode turns to GDAL and gives its pixels; none
// fails, least of all with no reason, on its way there.
TEST(RasterLevels, ThreadsDecodingAChartWhoseRowsAreRefusedAllGiveGdalsPixels) {
    const QString file = testsupport::MakeTempDir("raster-refused-threads") + "/SHORT.KAP";
    const int w = 600, h = 40;
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        TVariant shortRow{"a row one pixel short"};
        shortRow.ShortRow = 9;
        out.write(VariantKap(shortRow, w, h));
    }
    TGdalChart gdal(file);
    ASSERT_TRUE(gdal.Dataset);
    const kv::render::TTileBand bands[] = {{0, 0, 0, 1}, {0, 0, 1, 3}, {1, 0, 0, 2}, {0, 0, 0, 3}};
    constexpr int Threads = int(std::size(bands));
    for (int round = 0; round < 16; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        kv::render::TRasterSource source(file, w, h);
        std::latch start(Threads);
        std::array<std::vector<QImage>, Threads> tiles;
        std::array<QString, Threads> errors;
        std::array<bool, Threads> decoded{};
        std::vector<std::thread> threads;
        for (int t = 0; t < Threads; ++t)
            threads.emplace_back([&, t] {
                start.arrive_and_wait();
                decoded[size_t(t)] = source.Decode(bands[t], tiles[size_t(t)], errors[size_t(t)]);
            });
        for (std::thread &t : threads) t.join();
        for (int t = 0; t < Threads; ++t) {
            ASSERT_TRUE(decoded[size_t(t)]) << "band " << t << ": \"" << errors[size_t(t)].toStdString() << '"';
            EXPECT_EQ(DifferencesFromGdal(gdal, bands[t], tiles[size_t(t)]), 0) << "band " << t;
        }
        EXPECT_FALSE(source.ReadsRowsItself());
    }
}

// Where no chart is drawn.
constexpr uint32_t Clear = 0xFF102030u;

// Raster charts of the catalogue in a viewer of their own (the first drawn lowest).
struct TChartView {
    TCharts Charts;
    TViewerRig Rig;
    std::vector<IRasterChart *> All;
    IRasterChart *Chart = nullptr;  // the first
    QString File;                   // the first's, as installed
    TChartView(const char *name, const QStringList &kaps, int w, int h) : Charts(name), Rig(w, h) {
        if (!InstallRasterCharts(Charts, "large", kaps)) return;
        Charts.Create();
        if (Charts.Manager->GetCatalogueCount() != int(kaps.size())) return;
        std::vector<NavObject *> shown;
        for (const QString &kap : kaps)
            for (int i = 0; i < Charts.Manager->GetCatalogueCount(); ++i) {
                IRasterChart *c = Charts.Manager->GetCatalogueEntry(i)->GetCatalogueObject()->GetRasterChart();
                if (QFileInfo(Text(c->GetFileName())).fileName() != QFileInfo(kap).fileName()) continue;
                All.push_back(c);
                shown.push_back(c);
            }
        if (All.size() != size_t(kaps.size())) {
            All.clear();
            return;
        }
        Chart = All.front();
        File = Charts.Root + "/Charts/large/" + QFileInfo(kaps.front()).fileName();
        int32_t err = 0;
        Rig.Viewer->SetCharts(shown.data(), int32_t(shown.size()), err);
        Rig.Viewer->SetClearColor(Clear);
    }
    TChartView(const char *name, const QString &kap, int w, int h) : TChartView(name, QStringList{kap}, w, h) {}
    // The view at 100 % with the corner of chart pixel (x, y) at the view's middle.
    void At100(double x, double y) {
        TGeoPoint pos;
        Chart->GetGeodeticReference()->PixelToGeo(pos, TDouble2{x, y});
        const TDouble2 at{Rig.Bitmap->GetWidth() / 2.0, Rig.Bitmap->GetHeight() / 2.0};
        Rig.Viewer->Zoom100At(&pos, &at);
    }
    void Zoom(double factor) {
        const TDouble2 at{Rig.Bitmap->GetWidth() / 2.0, Rig.Bitmap->GetHeight() / 2.0};
        Rig.Viewer->ZoomAt(factor, &at);
    }
    // The chart pixel position of a view point.
    QPointF ChartPoint(double x, double y) {
        TGeoPoint g;
        Rig.Viewer->GetCalibration()->PixelToGeo(g, TDouble2{x, y});
        TDouble2 c;
        Chart->GetGeodeticReference()->GeoToPixel(c, g);
        return QPointF(c.X, c.Y);
    }
    void RenderAll() { RenderComplete(Rig.Viewer.get(), Rig.Bitmap.get()); }
};

// 100 % and 25 % (each view pixel's edge on a chart pixel's, a multiple of 4 at 25 %) must
// equal GDAL's reduction pixel for pixel. The fit view's scale is no power of two: its pixels
// take the middle of a level pixel inside them where GDAL takes the chart pixel at their
// middle, so each must be the colour of a chart pixel within the view pixel's own area, and
// most must equal GDAL's.
TEST(ViewerRaster, ViewsBelowOneToOneShowGdalsNearestReductionOfTheirWindow) {
    TChartView v("raster-reduction", SmallLargeChart(), 400, 300);
    ASSERT_NE(v.Chart, nullptr);
    TGdalChart gdal(v.File);
    ASSERT_TRUE(gdal.Dataset);
    struct TCase {
        const char *Name;
        double Zoom;  // 0: the whole chart in view
        bool Exact;
    };
    const TCase cases[] = {{"100 %", 1.0, true}, {"25 %", 0.25, true}, {"whole chart", 0.0, false}};
    std::vector<std::vector<QRgb>> chart;  // the chart at full resolution, read when needed
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Zoom > 0) {
            v.At100(1200, 1500);
            if (c.Zoom != 1.0) v.Zoom(c.Zoom);
        } else {
            v.Rig.Viewer->ZoomToChart(v.Chart);
        }
        v.RenderAll();
        const QImage ours = v.Rig.Image();
        // The view pixels whose whole area lies on the chart, and the chart window they show.
        QPointF origin = v.ChartPoint(0, 0);
        const QPointF far = v.ChartPoint(400, 300);
        double sx = (far.x() - origin.x()) / 400, sy = (far.y() - origin.y()) / 300;
        // The views at 100 % and 25 % were put with their edge on a chart pixel's; what the
        // calibrations give back differs from it in the seventh digit, which GDAL's window would
        // take for a pixel's worth where a sample falls on a pixel's edge.
        if (c.Exact) {
            origin = QPointF(std::round(origin.x()), std::round(origin.y()));
            sx = std::round(sx * 1000) / 1000;
            sy = std::round(sy * 1000) / 1000;
        }
        const int xa = std::max(0, int(std::ceil(-origin.x() / sx))), ya = std::max(0, int(std::ceil(-origin.y() / sy)));
        const int xb = std::min(400, int(std::floor((gdal.Width - origin.x()) / sx)));
        const int yb = std::min(300, int(std::floor((gdal.Height - origin.y()) / sy)));
        ASSERT_GT(xb - xa, 20);
        ASSERT_GT(yb - ya, 20);
        const QImage reduced = gdal.Reduced(origin.x() + xa * sx, origin.y() + ya * sy, (xb - xa) * sx, (yb - ya) * sy,
                                            xb - xa, yb - ya);
        ASSERT_FALSE(reduced.isNull());
        int equal = 0, outside = 0;
        for (int y = ya; y < yb; ++y)
            for (int x = xa; x < xb; ++x) {
                const QRgb got = ours.pixel(x, y) | 0xFF000000u, want = reduced.pixel(x - xa, y - ya) | 0xFF000000u;
                if (got == want) {
                    ++equal;
                    continue;
                }
                if (c.Exact) continue;
                // Among the chart pixels of the view pixel's own area?
                if (chart.empty())
                    for (int cy = 0; cy < gdal.Height; ++cy) chart.push_back(gdal.Row(cy));
                bool found = false;
                const int cy0 = int(std::floor(origin.y() + y * sy)), cy1 = int(std::ceil(origin.y() + (y + 1) * sy));
                const int cx0 = int(std::floor(origin.x() + x * sx)), cx1 = int(std::ceil(origin.x() + (x + 1) * sx));
                for (int cy = cy0; cy < std::min(cy1, gdal.Height) && !found; ++cy)
                    for (int cx = cx0; cx < std::min(cx1, gdal.Width) && !found; ++cx)
                        found = (chart[size_t(cy)][size_t(cx)] | 0xFF000000u) == got;
                if (!found) ++outside;
            }
        const int compared = (xb - xa) * (yb - ya);
        std::printf("[ %s ] %d of %d pixels equal GDAL's reduction\n", c.Name, equal, compared);
        if (c.Exact) {
            EXPECT_EQ(equal, compared);
        } else {
            EXPECT_EQ(outside, 0) << "pixels showing a colour their area does not hold";
            EXPECT_GE(equal, compared * 8 / 10);
        }
    }
}

// The budget of decoding a drawing does itself, set for a test and given back.
struct TDecodeNowBudget {
    explicit TDecodeNowBudget(qint64 cost) { kv::render::SetRasterDecodeNowBudget(cost); }
    ~TDecodeNowBudget() { kv::render::SetRasterDecodeNowBudget(-1); }
};

// Pixels of the area where the chart is drawn.
int DrawnPixels(TViewerRig &rig, const QRect &area) {
    int drawn = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) drawn += PixelAt(rig.Bitmap.get(), x, y) != Clear;
    return drawn;
}

TEST(ViewerRaster, ADrawingReturnsBeforeItsTilesAreReadAndIsDrawnAgainAsTheyArrive) {
    TChartView v("raster-background", SmallLargeChart(), 400, 300);
    ASSERT_NE(v.Chart, nullptr);
    kv::render::ReleaseRasterFile(QString());
    TDecodeNowBudget everythingLater(0);
    // At 100 % first, all read: then zoomed out, the middle is drawn from those tiles at once.
    v.At100(1200, 1500);
    v.RenderAll();
    v.Zoom(0.5);
    const int before = v.Rig.Events.Invalidated;
    v.Rig.Viewer->Render(v.Rig.Bitmap.get());
    EXPECT_TRUE(v.Rig.Viewer->IsLoadingCharts()) << "the drawing left its tiles to the background";
    const QRect middle(150, 113, 100, 75), edge(0, 0, 60, 300);
    EXPECT_EQ(DrawnPixels(v.Rig, middle), middle.width() * middle.height())
        << "where the finer tiles are held, they stand in";
    QElapsedTimer waited;
    waited.start();
    while (v.Rig.Events.Invalidated == before && waited.elapsed() < testsupport::PatientWaitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_GT(v.Rig.Events.Invalidated, before) << "tiles arriving ask for a redraw";
    v.RenderAll();
    EXPECT_FALSE(v.Rig.Viewer->IsLoadingCharts());
    EXPECT_GT(DrawnPixels(v.Rig, edge), edge.width() * edge.height() / 2) << "the rest arrived";
    const QImage arrived = v.Rig.Image();
    // The same view drawn with every tile decoded in the drawing itself.
    kv::render::ReleaseRasterFile(QString());
    kv::render::SetRasterDecodeNowBudget(std::numeric_limits<qint64>::max());
    v.Rig.Viewer->RefreshCharts();
    v.Rig.Viewer->Render(v.Rig.Bitmap.get());
    EXPECT_FALSE(v.Rig.Viewer->IsLoadingCharts());
    EXPECT_EQ(v.Rig.Image(), arrived);
}

// A chart file replaced by an image of another size without the viewer being told first (a
// copy by hand, an update that failed half way): the tiles decoded from the old image under
// the same name and level are not drawn for the new one.
TEST(ViewerRaster, AFileReplacedByAnImageOfAnotherSizeIsNotDrawnFromTheOldOnesTiles) {
    TChartView v("raster-replaced", SmallLargeChart(), 400, 300);
    ASSERT_NE(v.Chart, nullptr);
    kv::render::ReleaseRasterFile(QString());
    // The whole of 2,400 × 3,000 and of 2,000 × 2,500 pixels in 400 × 300: both read at every 8th.
    v.Rig.Viewer->ZoomToChart(v.Chart);
    v.RenderAll();
    ASSERT_GT(kv::render::RasterTileCacheBytes(), 0);
    const QImage before = v.Rig.Image();
    int32_t err = 0;
    v.Rig.Viewer->SetCharts(nullptr, 0, err);
    QString error;
    ASSERT_TRUE(demo::WriteLargeKapChart(v.File, 2000, 2500, error)) << error.toStdString();
    v.Charts.Create();
    ASSERT_EQ(v.Charts.Manager->GetCatalogueCount(), 1);
    v.Chart = v.Charts.Manager->GetCatalogueEntry(0)->GetCatalogueObject()->GetRasterChart();
    ASSERT_NE(v.Chart, nullptr);
    ASSERT_EQ(v.Chart->GetGeodeticReference()->GetWidth(), 2000) << "the catalogue has the new image";
    NavObject *one = v.Chart;
    v.Rig.Viewer->SetCharts(&one, 1, err);
    v.Rig.Viewer->ZoomToChart(v.Chart);
    v.RenderAll();
    const QImage replaced = v.Rig.Image();
    EXPECT_NE(replaced, before);
    // The same view with nothing held from before.
    kv::render::ReleaseRasterFile(QString());
    v.Rig.Viewer->RefreshCharts();
    v.RenderAll();
    EXPECT_EQ(replaced, v.Rig.Image());
}

// Zooms and pans in quick turns, each drawn once without waiting, with a cache of a few
// tiles: whatever the decoder jobs were doing, the view ends complete and the cache within
// its bound.
TEST(ViewerRaster, QuickZoomsAndPansEndInTheCompletePictureWithinTheCacheBound) {
    TChartView v("raster-walk", SmallLargeChart(), 400, 300);
    ASSERT_NE(v.Chart, nullptr);
    kv::render::ReleaseRasterFile(QString());
    constexpr qint64 bound = 24 * qint64(TileSize) * TileSize * 4;
    kv::render::SetRasterTileCacheBytes(bound);
    struct TRestore {
        ~TRestore() { kv::render::SetRasterTileCacheBytes(64 * 1024 * 1024); }
    } restore;
    struct TStep {
        double Zoom;
        int Dx, Dy;
    };
    const TStep steps[] = {{0.5, 0, 0},     {0.5, 0, 0}, {1.0, 120, -40},  {0.25, 0, 0}, {1.0, -60, 30}, {4.0, 0, 0},
                           {4.0, 0, 0},     {1.0, 37, 21}, {0.125, 0, 0}, {1.0, -80, 0},  {2.0, 0, 0}};
    {
        TDecodeNowBudget everythingLater(0);
        v.At100(1000, 1300);
        v.Rig.Viewer->Render(v.Rig.Bitmap.get());
        for (const TStep &s : steps) {
            if (s.Zoom != 1.0) v.Zoom(s.Zoom);
            else v.Rig.Viewer->Pan(s.Dx, s.Dy);
            v.Rig.Viewer->Render(v.Rig.Bitmap.get());
            QCoreApplication::processEvents();
            EXPECT_LE(kv::render::RasterTileCacheBytes(), bound);
        }
        v.RenderAll();
    }
    EXPECT_LE(kv::render::RasterTileCacheBytes(), bound);
    const QImage arrived = v.Rig.Image();
    kv::render::ReleaseRasterFile(QString());
    v.Rig.Viewer->RefreshCharts();
    v.RenderAll();
    EXPECT_EQ(v.Rig.Image(), arrived) << "the walk's picture is the one drawn afresh";
    EXPECT_GT(DrawnPixels(v.Rig, QRect(0, 0, 400, 300)), 400 * 300 / 2) << "the chart fills most of the view";
}

// Draws as the window does, again as soon as something asks for it, until a drawing leaves
// nothing to read. The drawings it took; 0 when the view was still asking after limit.
int DrawUntilSettled(TViewerRig &rig, int limit) {
    for (int drawings = 1; drawings <= limit; ++drawings) {
        const int before = rig.Events.Invalidated;
        rig.Viewer->Render(rig.Bitmap.get());
        if (!rig.Viewer->IsLoadingCharts()) return drawings;
        // Tiles arriving ask for the next drawing; the jobs of a view left behind end without.
        while (rig.Events.Invalidated == before && rig.Viewer->IsLoadingCharts())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return 0;
}

// The tile cache's bound set for a test and given back.
struct TCacheBound {
    explicit TCacheBound(qint64 bytes) { kv::render::SetRasterTileCacheBytes(bytes); }
    ~TCacheBound() { kv::render::SetRasterTileCacheBytes(64 * 1024 * 1024); }
};

// Every ratio of view to chart pixels from 0.30 to 1.00, each view panned as well, under a
// bound of fewer tiles than the views just above 1:2 need of one chart (and far fewer than
// three charts need): each view ends with everything it needs at hand, and then nothing more
// is read or drawn again for it. The views follow each other, so each starts from what the
// one before left in the cache, as a skipper's zooms and pans do.
TEST(ViewerRaster, EveryRatioAndPanSettlesOnceTheTilesItNeedsHaveArrived) {
    struct TCase {
        const char *Name;
        QStringList Kaps;
        qint64 DecodeNow;  // what a drawing decodes itself; -1 the viewer's own budget
    };
    const QStringList three{SmallLargeChart(), GeneratedChart(3000, 2400), GeneratedChart(2000, 2000)};
    // With all left to the decoder jobs, as most of a screen-sized view is.
    const TCase cases[] = {{"one chart, tiles read by the jobs", {SmallLargeChart()}, 0},
                           {"three overlapping charts, tiles read by the jobs", three, 0},
                           {"three overlapping charts", three, -1}};
    constexpr qint64 Bound = 16 * qint64(TileSize) * TileSize * 4;
    // A view that settles has drawn once per band of tiles it waited for at the most.
    constexpr int Limit = 100;
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        kv::render::ReleaseRasterFile(QString());
        TCacheBound bound(Bound);
        TDecodeNowBudget budget(c.DecodeNow);
        {
            TChartView v(c.Name, c.Kaps, 400, 300);
            ASSERT_EQ(v.All.size(), size_t(c.Kaps.size()));
            int unsettled = 0, most = 0;
            for (int step = 0; step <= 70 && unsettled < 5; ++step) {
                const double ratio = 0.30 + 0.01 * step;
                v.At100(1200, 1500);
                v.Zoom(ratio);
                for (const bool pan : {false, true}) {
                    SCOPED_TRACE(testing::Message() << "ratio " << ratio << (pan ? ", panned" : ""));
                    if (pan) v.Rig.Viewer->Pan((step * 97) % 201 - 100, (step * 61) % 151 - 75);
                    const int drawings = DrawUntilSettled(v.Rig, Limit);
                    most = std::max(most, drawings);
                    if (drawings == 0) {
                        ++unsettled;
                        ADD_FAILURE() << "still reading tiles after " << Limit << " drawings";
                        continue;
                    }
                    // Nothing is on its way: no drawing is asked for, and one more reads nothing.
                    const int settled = v.Rig.Events.Invalidated;
                    QCoreApplication::processEvents();
                    v.Rig.Viewer->Render(v.Rig.Bitmap.get());
                    EXPECT_FALSE(v.Rig.Viewer->IsLoadingCharts());
                    QCoreApplication::processEvents();
                    EXPECT_EQ(v.Rig.Events.Invalidated, settled);
                }
            }
            std::printf("[ %s ] at most %d drawings until a view settled; %d views did not\n", c.Name, most, unsettled);
        }
        EXPECT_LE(kv::render::RasterTileCacheBytes(), Bound) << "a viewer gone keeps no tile beyond the bound";
    }
}

// The large chart as GDAL writes it into a GeoTIFF (its calibration points and colours kept).
QString GeoTiffOf(const QString &kap) {
    GDALAllRegister();
    const QString file = QFileInfo(kap).absolutePath() + "/" + QFileInfo(kap).completeBaseName() + ".tif";
    GDALDatasetUniquePtr source(GDALDataset::Open(QFile::encodeName(kap).constData(), GDAL_OF_RASTER | GDAL_OF_READONLY));
    GDALDriver *gtiff = GetGDALDriverManager()->GetDriverByName("GTiff");
    if (!source || !gtiff) return QString();
    // GDAL notes that the calibration points replace the default transform.
    CPLPushErrorHandler(CPLQuietErrorHandler);
    GDALDatasetUniquePtr out(gtiff->CreateCopy(QFile::encodeName(file).constData(), source.get(), FALSE, nullptr,
                                               nullptr, nullptr));
    CPLPopErrorHandler();
    return out ? file : QString();
}

// The chart with two entries of its row index swapped: the chart's own reader refuses such an
// index, GDAL finds the rows all the same.
QString RefusedKapOf(const QString &kap) {
    const QString file = QFileInfo(kap).absolutePath() + "/ROWSWAP.KAP";
    QFile in(kap), out(file);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) return QString();
    QByteArray all = in.readAll();
    if (all.size() < 4) return QString();
    const auto *end = reinterpret_cast<const uchar *>(all.constData() + all.size() - 4);
    const qsizetype index = qsizetype((uint32_t(end[0]) << 24) | (uint32_t(end[1]) << 16) | (uint32_t(end[2]) << 8) | end[3]);
    if (index <= 0 || index + 48 > all.size()) return QString();
    const QByteArray row10 = all.mid(index + 40, 4);
    all.replace(index + 40, 4, all.mid(index + 44, 4));
    all.replace(index + 44, 4, row10);
    return out.write(all) == all.size() ? file : QString();
}

// Decoder jobs of one file held at the start of their band's rows until let go; the window's
// thread, which must never wait for them, is only counted. The state is shared with the hook,
// so a job still leaving it finds it after the test is done.
class THeldJobs {
public:
    explicit THeldJobs(const QString &file) : FState(std::make_shared<TState>()) {
        FState->Name = QFileInfo(file).fileName();
        kv::render::SetRasterDecodeHook([state = FState](const QString &f, const kv::render::TTileBand &) {
            if (QFileInfo(f).fileName() != state->Name) return;
            std::unique_lock lock(state->Mutex);
            if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
                ++state->WindowDecodes;
                return;
            }
            ++state->Held;
            state->Changed.notify_all();
            // Let go in the end whatever the window does: a window waiting for this band
            // would otherwise never return.
            if (!state->Changed.wait_for(lock, std::chrono::milliseconds(testsupport::PatientWaitMs / 4),
                                         [&] { return state->Let; }))
                state->TimedOut = true;
            --state->Held;
        });
    }
    ~THeldJobs() {
        LetGo();
        kv::render::SetRasterDecodeHook({});
    }
    bool WaitHeld() {
        std::unique_lock lock(FState->Mutex);
        return FState->Changed.wait_for(lock, std::chrono::milliseconds(testsupport::PatientWaitMs),
                                        [&] { return FState->Held > 0; });
    }
    void LetGo() {
        std::lock_guard lock(FState->Mutex);
        FState->Let = true;
        FState->Changed.notify_all();
    }
    int Held() { return Read(&TState::Held); }
    int WindowDecodes() { return Read(&TState::WindowDecodes); }
    bool TimedOut() { return Read(&TState::TimedOut); }

private:
    struct TState {
        QString Name;  // the file's, wherever the catalogue placed it
        std::mutex Mutex;
        std::condition_variable Changed;
        int Held = 0, WindowDecodes = 0;
        bool Let = false, TimedOut = false;
    };
    template <class T> T Read(T TState::*field) {
        std::lock_guard lock(FState->Mutex);
        return (*FState).*field;
    }
    std::shared_ptr<TState> FState;
};

// The same chart as a KAP read by its own rows, as a GeoTIFF and as a KAP whose rows the
// reader refuses (both read through GDAL), zoomed out and panned while decoder jobs hold
// bands of it: every drawing returns with the jobs still held, having decoded its share
// itself, and the chart ends whole with no problem noted.
TEST(ViewerRaster, NoDrawingWaitsForABandADecoderJobIsReading) {
    const QString kap = SmallLargeChart();
    const QString tif = GeoTiffOf(kap), refused = RefusedKapOf(kap);
    ASSERT_FALSE(tif.isEmpty());
    ASSERT_FALSE(refused.isEmpty());
    {
        kv::render::TRasterSource source(refused, 2400, 3000);
        std::vector<QImage> tiles;
        QString error;
        ASSERT_TRUE(source.Decode({0, 0, 0, 1}, tiles, error)) << error.toStdString();
        ASSERT_FALSE(source.ReadsRowsItself()) << "the reader refuses the chart's index";
    }
    struct TCase {
        const char *Name;
        QString File;
    };
    const TCase cases[] = {{"KAP read by rows", kap}, {"GeoTIFF", tif}, {"KAP the reader refuses", refused}};
    // A drawing decodes about a band itself; the rest goes to the decoder jobs.
    TDecodeNowBudget aBand(1'000'000);
    std::vector<double> longest;
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        kv::render::ReleaseRasterFile(QString());
        TChartView v(c.Name, c.File, 640, 480);
        ASSERT_NE(v.Chart, nullptr);
        THeldJobs jobs(v.File);
        double ms = 0;
        auto draw = [&] {
            QElapsedTimer t;
            t.start();
            v.Rig.Viewer->Render(v.Rig.Bitmap.get());
            ms = std::max(ms, double(t.nsecsElapsed()) / 1e6);
        };
        v.At100(1200, 1500);
        v.Zoom(0.5);
        draw();
        ASSERT_TRUE(jobs.WaitHeld()) << "a decoder job reads a band";
        const int ownBefore = jobs.WindowDecodes();
        const std::function<void()> moves[] = {[&] { v.Zoom(0.5); }, [&] { v.Rig.Viewer->Pan(-160, 90); },
                                               [&] { v.Zoom(0.7); }, [&] { v.Rig.Viewer->Pan(120, -70); }};
        for (const auto &move : moves) {
            move();
            draw();
            EXPECT_GT(jobs.Held(), 0) << "the drawing returned while a job held its band";
        }
        EXPECT_GT(jobs.WindowDecodes(), ownBefore) << "the drawings decoded their share beside the held jobs";
        jobs.LetGo();
        for (;;) {
            draw();
            if (!v.Rig.Viewer->IsLoadingCharts()) break;
            chartrig::WaitWhileCellsAreRead(v.Rig.Viewer.get());
        }
        EXPECT_FALSE(jobs.TimedOut()) << "the jobs were let go by the test, not by a drawing's long wait";
        EXPECT_TRUE(v.Charts.Problems().filter("could not be drawn").isEmpty())
            << v.Charts.Problems().join('\n').toStdString();
        EXPECT_GT(DrawnPixels(v.Rig, QRect(0, 0, 640, 480)), 640 * 480 / 4) << "the chart is drawn";
        longest.push_back(ms);
    }
    for (size_t i = 0; i < longest.size(); ++i)
        std::printf("[ %s ] longest drawing %.1f ms, the KAP read by rows %.1f ms\n", cases[i].Name, longest[i],
                    longest[0]);
}

// The decoder threads for a test, given back.
struct TDrawThreads {
    explicit TDrawThreads(int threads) { kv::render::SetChartDrawThreads(threads); }
    ~TDrawThreads() { kv::render::SetChartDrawThreads(0); }
};

// GDAL's block cache sampled as fast as a thread can while it lives: the most it held.
class TGdalCachePeak {
public:
    TGdalCachePeak() : FThread([this] {
        while (!FStop.load()) {
            const qint64 used = qint64(GDALGetCacheUsed64());
            qint64 most = FMost.load();
            while (used > most && !FMost.compare_exchange_weak(most, used)) {
            }
            std::this_thread::yield();
        }
    }) {}
    ~TGdalCachePeak() { Stop(); }
    qint64 Stop() {
        FStop = true;
        if (FThread.joinable()) FThread.join();
        return FMost.load();
    }

private:
    std::atomic<bool> FStop{false};
    std::atomic<qint64> FMost{0};
    std::thread FThread;
};

// A GeoTIFF panned across from top to bottom at 100 % on four decoder threads, each decoding
// through a dataset of its own that keeps copies of the strips it read: GDAL's block cache
// stays within the bound set from the tile cache's, beyond it only by the block each decoder
// holds while reading it, and the pan ends with the chart drawn.
TEST(ViewerRaster, APanOfAGeoTiffOnFourDecoderThreadsKeepsGdalsCacheWithinItsBound) {
    const QString tif = GeoTiffOf(SmallLargeChart());
    ASSERT_FALSE(tif.isEmpty());
    TDrawThreads four(4);
    constexpr qint64 Bound = 16 * qint64(TileSize) * TileSize * 4;
    TCacheBound bound(Bound);
    const qint64 gdalBound = kv::render::GdalBlockCacheBytes(Bound);
    EXPECT_EQ(qint64(GDALGetCacheMax64()), gdalBound) << "GDAL's bound is the program's";
    EXPECT_LT(gdalBound, 2400 * 3000) << "the chart's pixels do not fit the bound";
    kv::render::ReleaseRasterFile(QString());
    qint64 block = 0;
    {
        TGdalChart gdal(tif);
        ASSERT_TRUE(gdal.Dataset);
        int bx = 0, by = 0;
        gdal.Dataset->GetRasterBand(1)->GetBlockSize(&bx, &by);
        block = qint64(bx) * by;
    }
    TChartView v("raster-gdal-cache", tif, 640, 480);
    ASSERT_NE(v.Chart, nullptr);
    TGdalCachePeak peak;
    {
        // All of it read by the decoder jobs.
        TDecodeNowBudget everythingLater(0);
        for (int y = 240; y <= 3000 - 240; y += 240) {
            v.At100(1200, y);
            ASSERT_GT(DrawUntilSettled(v.Rig, 100), 0) << "the pan at row " << y << " did not settle";
            EXPECT_LE(qint64(GDALGetCacheUsed64()), gdalBound) << "at row " << y;
        }
    }
    const qint64 most = peak.Stop();
    std::printf("[ GeoTIFF pan, 4 decoder threads ] GDAL's block cache at most %lld bytes, bound %lld\n",
                static_cast<long long>(most), static_cast<long long>(gdalBound));
    EXPECT_LE(most, gdalBound + 4 * block);
    EXPECT_TRUE(v.Charts.Problems().isEmpty()) << v.Charts.Problems().join('\n').toStdString();
    EXPECT_EQ(DrawnPixels(v.Rig, QRect(0, 0, 640, 480)), 640 * 480) << "the chart is drawn";
}

// A chart wide enough that a GeoTIFF's strips of a few of its rows cost more than a drawing
// decodes itself, as the KAP's rows do not: the first drawing of a view of it shows the whole
// view as the KAP's does (the chart at its coarse level where the finer tiles are still being
// read), not an empty view until a decoder job is done.
TEST(ViewerRaster, AViewsFirstDrawingOfAGeoTiffShowsWhatAKapsShows) {
    const QString kap = GeneratedChart(8000, 6000);
    const QString tif = GeoTiffOf(kap);
    ASSERT_FALSE(tif.isEmpty());
    const QRect all(0, 0, 640, 480);
    for (const QString &file : {kap, tif}) {
        SCOPED_TRACE(file.toStdString());
        kv::render::ReleaseRasterFile(QString());
        TChartView v("raster-first-drawing", file, all.width(), all.height());
        ASSERT_NE(v.Chart, nullptr);
        bool first = true;
        for (const auto &place : {std::pair{4000.0, 3000.0}, std::pair{1000.0, 5000.0}}) {
            v.At100(place.first, place.second);
            v.Rig.Viewer->Render(v.Rig.Bitmap.get());
            EXPECT_EQ(DrawnPixels(v.Rig, all), all.width() * all.height())
                << "the first drawing at " << place.first << ", " << place.second;
            if (std::exchange(first, false)) {
                const QString dir = QStringLiteral(MARIVO_BINARY_DIR "/test-output");
                QDir().mkpath(dir);
                EXPECT_TRUE(v.Rig.Image().save(dir + "/viewer-first-drawing-" + QFileInfo(file).suffix() + ".png"));
            }
            v.RenderAll();
        }
    }
}

}  // namespace
