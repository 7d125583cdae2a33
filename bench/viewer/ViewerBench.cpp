// Redraw speed of the chart viewer at 1920 × 1080: an S-57 cell, a BSB chart and a pan,
// next to GDAL burning the same S-57 features into a raster of the same size and GDAL's
// warped VRT showing the same BSB window.
//
// `bench_viewer --compare [passes]` runs ours and the peer in turns instead and prints a
// table of medians, with the ratio where both sides do the same work. Each pass is one side
// alone, after untimed frames that bring its caches back to the state they have when it runs
// alone: a pass that follows the other side's starts cold otherwise, and the peer's warped VRT
// took half again as long so. Both sides draw on as many threads: GDAL's warper takes them as
// its NUM_THREADS warp option. The S-57 peer draws another picture (flat fills in longitude
// and latitude, where ours draws the S-52 presentation in Mercator): both times are printed,
// no ratio. Below that table come the whole of a large chart and of the real one, cold and
// warm, and a pan and a zoom step at 25 % and 6 %, each beside GDAL reading the same window
// into a buffer of the view's size (LargeChartPairs.cpp), then whether its views settle and its
// longest drawing as a KAP and as a GeoTIFF.
#include "KvLibNav6/KvCharts.h"
#include "KvLibNav6/KvGeodesy.h"
#include "KvLibNav6/KvGraphics.h"
#include "KvLibNav6/KvLib.h"
#include "KvLibNav6/KvViewer.h"
#include "bench/viewer/ViewerBenchSupport.h"
#include "viewer/DrawThreads.h"

#include <benchmark/benchmark.h>
#include <gdal/gdal.h>
#include <gdal/cpl_conv.h>
#include <gdal/cpl_string.h>
#include <gdal/gdal_alg.h>
#include <gdal/gdalwarper.h>
#include <gdal/ogr_srs_api.h>
#include <gdal/ogr_api.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QThread>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <memory>
#include <vector>

namespace {

using namespace viewerbench;

QString CellFile() { return TestDataRoot() + "s57/US4MD81M/US4MD81M.000"; }
constexpr int W = 1920, H = 1080;

struct TSetup {
    QTemporaryDir Dir;
    Ptr<IChartManager> Manager;
    TSetup() {
        const QString set = Dir.path() + "/Charts/nz";
        QDir().mkpath(set);
        QFile::copy(TestDataRoot() + "bsb/NZ61401.KAP", set + "/NZ61401.KAP");
        QFile m(set + "/chartset.json");
        m.open(QIODevice::WriteOnly);
        m.write(QJsonDocument(QJsonObject{{"product", QJsonObject{{"number", 1}, {"code", "_BSB"}, {"title", "B"}}},
                                          {"set", QJsonObject{{"number", 1}, {"code", "NZ"}, {"title", "NZ"}}},
                                          {"moduleMask", 1.0},
                                          {"charts", QJsonArray{QJsonObject{{"file", "NZ61401.KAP"}}}}})
                    .toJson());
        m.close();
        Manager.reset(ChartManagerCreate(Rec(Dir.path() + "/ci.cif"), Rec(Dir.path() + "/sel"),
                                         Rec(Dir.path() + "/Charts"), nullptr, 1, nullptr, nullptr, nullptr, nullptr));
        Manager->AddS57Folder(Rec(TestDataRoot() + "s57/US4MD81M"), true, nullptr, nullptr);
        int32_t err = 0;
        Manager->LoadS57ChartInfo(nullptr, 0, 0, 1, err);
    }
};

TSetup &Setup() {
    static TSetup s;
    return s;
}

void Wait(INavViewer *v, IBmp32 *b) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 3000) {
        v->Render(b);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
}

Ptr<INavViewer> MakeViewer(NavObject *chart, IBmp32 *bmp) {
    Ptr<INavViewer> v(NavViewerCreate(nullptr, nullptr, nullptr, 0, nullptr, nullptr, nullptr, nullptr));
    v->SetViewRect(0, 0, W, H);
    int32_t err = 0;
    v->SetCharts(&chart, 1, err);
    Wait(v.get(), bmp);
    return v;
}

IRasterChart *BsbChart() {
    IChartCatalogueEntry *entry = Setup().Manager->GetCatalogueEntry(0);
    return entry && entry->GetCatalogueObject() ? entry->GetCatalogueObject()->GetRasterChart() : nullptr;
}

// Our viewer on the S-57 cell zoomed to it, or on the BSB chart at 100 % about its centre.
struct TOurView {
    Ptr<IBmp32> Bmp{Bmp32Create(W, H, 1)};
    Ptr<INavViewer> Viewer;
    int Sign = 1;

    explicit TOurView(bool s57) {
        if (s57) {
            IChart *cell = Setup().Manager->GetChart(0);
            if (!cell) return;
            Viewer = MakeViewer(cell, Bmp.get());
            Viewer->ZoomToS57Chart(cell);
            Wait(Viewer.get(), Bmp.get());
            return;
        }
        IRasterChart *chart = BsbChart();
        if (!chart) return;
        Viewer = MakeViewer(chart, Bmp.get());
        IGeodeticCalibration *cal = chart->GetGeodeticReference();
        TGeoPoint centre;
        cal->PixelToGeo(centre, TDouble2{cal->GetWidth() / 2.0, cal->GetHeight() / 2.0});
        const TDouble2 at{W / 2.0, H / 2.0};
        Viewer->Zoom100At(&centre, &at);
        // The tiles of the view decoded in the background are in before anything is timed.
        Wait(Viewer.get(), Bmp.get());
    }
    bool Ok() const { return Viewer != nullptr; }
    void FullRedraw() {
        Viewer->RefreshCharts();
        Viewer->Render(Bmp.get());
    }
    void PanRedraw() {
        Viewer->Pan(12 * Sign, 8 * Sign);
        Sign = -Sign;
        Viewer->Render(Bmp.get());
    }
};

// Made once: google benchmark calls each benchmark several times while it sizes the run.
TOurView &S57View() {
    static TOurView view(true);
    return view;
}
TOurView &BsbView() {
    static TOurView view(false);
    return view;
}

void BM_S57FullRedraw(benchmark::State &state) {
    TOurView &v = S57View();
    if (!v.Ok()) {
        state.SkipWithError("the S-57 test cell was not found");
        return;
    }
    for (auto _ : state) v.FullRedraw();
}
BENCHMARK(BM_S57FullRedraw)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_S57PanRedraw(benchmark::State &state) {
    TOurView &v = S57View();
    if (!v.Ok()) {
        state.SkipWithError("the S-57 test cell was not found");
        return;
    }
    for (auto _ : state) v.PanRedraw();
}
BENCHMARK(BM_S57PanRedraw)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BsbFullRedraw(benchmark::State &state) {
    TOurView &v = BsbView();
    if (!v.Ok()) {
        state.SkipWithError("the BSB test chart was not found");
        return;
    }
    for (auto _ : state) v.FullRedraw();
}
BENCHMARK(BM_BsbFullRedraw)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BsbPanRedraw(benchmark::State &state) {
    TOurView &v = BsbView();
    if (!v.Ok()) {
        state.SkipWithError("the BSB test chart was not found");
        return;
    }
    for (auto _ : state) v.PanRedraw();
}
BENCHMARK(BM_BsbPanRedraw)->Unit(benchmark::kMillisecond)->UseRealTime();

// The object classes the viewer draws at its default display category: the base and
// standard classes, depth contours and soundings.
bool DrawnByDefault(const QByteArray &cls) {
    static const QSet<QByteArray> classes = {
        "DEPARE", "DRGARE", "LNDARE", "COALNE", "UNSARE", "SLCONS", "DEPCNT", "SOUNDG",
        "LIGHTS", "BRIDGE", "LOKBSN", "FAIRWY", "RESARE", "BUAARE", "WRECKS", "OBSTRN",
        "UWTROC", "NAVLNE", "RECTRC", "CTNARE", "LAKARE", "RIVERS", "CANALS", "PONTON",
        "HULKES", "DOCARE", "ACHARE", "TSSLPT", "GATCON", "CAUSWY"};
    return classes.contains(cls) || cls.startsWith("BOY") || cls.startsWith("BCN");
}

// The cell's drawn features decoded once, as the viewer holds them after loading, each with
// a colour (land, water, the rest).
struct TGdalFeatures {
    std::vector<OGRGeometryH> Geometries;
    std::vector<double> Burn;  // red, green, blue per geometry
    OGREnvelope Extent;
    TGdalFeatures() {
        // GDAL's own reading and burning, with its drivers of its own (the library registers
        // only those the charts come in).
        GDALAllRegister();
        const QByteArray path = CellFile().toUtf8();
        GDALDatasetH src = GDALOpenEx(path.constData(), GDAL_OF_VECTOR, nullptr, nullptr, nullptr);
        if (!src) return;
        for (int i = 0; i < GDALDatasetGetLayerCount(src); ++i) {
            OGRLayerH layer = GDALDatasetGetLayer(src, i);
            const QByteArray cls(OGR_L_GetName(layer));
            if (!DrawnByDefault(cls)) continue;
            const bool land = cls == "LNDARE" || cls == "BUAARE";
            const bool water = cls == "DEPARE" || cls == "DRGARE";
            OGR_L_ResetReading(layer);
            while (OGRFeatureH f = OGR_L_GetNextFeature(layer)) {
                OGRGeometryH g = OGR_F_GetGeometryRef(f);
                if (g && !OGR_G_IsEmpty(g)) {
                    OGREnvelope e;
                    OGR_G_GetEnvelope(g, &e);
                    if (Geometries.empty()) Extent = e;
                    else Extent.Merge(e);
                    Geometries.push_back(OGR_G_Clone(g));
                    Burn.insert(Burn.end(), land ? std::initializer_list<double>{201, 185, 122}
                                            : water ? std::initializer_list<double>{115, 182, 239}
                                                    : std::initializer_list<double>{40, 40, 40});
                }
                OGR_F_Destroy(f);
            }
        }
        GDALClose(src);
    }
    ~TGdalFeatures() {
        for (OGRGeometryH g : Geometries) OGR_G_DestroyGeometry(g);
    }
};

// GDAL burning the features the viewer draws by default into a raster of the view's size:
// filled areas, lines and points, in the cell's own order, from features decoded once.
struct TGdalS57 {
    const TGdalFeatures &Features;
    GDALDatasetH Target = nullptr;
    int Bands[3] = {1, 2, 3};

    TGdalS57() : Features(Decoded()) {
        if (Features.Geometries.empty()) return;
        const OGREnvelope &env = Features.Extent;
        Target = GDALCreate(GDALGetDriverByName("MEM"), "", W, H, 3, GDT_Byte, nullptr);
        double gt[6] = {env.MinX, (env.MaxX - env.MinX) / W, 0, env.MaxY, 0, -(env.MaxY - env.MinY) / H};
        GDALSetGeoTransform(Target, gt);
    }
    ~TGdalS57() {
        if (Target) GDALClose(Target);
    }
    static const TGdalFeatures &Decoded() {
        static const TGdalFeatures features;
        return features;
    }
    bool Ok() const { return Target != nullptr; }
    void Frame() {
        GDALRasterizeGeometries(Target, 3, Bands, int(Features.Geometries.size()),
                                const_cast<OGRGeometryH *>(Features.Geometries.data()), nullptr, nullptr,
                                Features.Burn.data(), nullptr, nullptr, nullptr);
    }
};

void BM_GdalRasterizeS57(benchmark::State &state) {
    Setup();
    TGdalS57 gdal;
    if (!gdal.Ok()) {
        state.SkipWithError("cell not readable");
        return;
    }
    for (auto _ : state) gdal.Frame();
    state.counters["features"] = double(gdal.Features.Geometries.size());
}
BENCHMARK(BM_GdalRasterizeS57)->Unit(benchmark::kMillisecond)->UseRealTime();

// GDAL's way of showing a BSB chart on a Mercator view: a warped VRT of the chart onto the
// WGS 84 Mercator plane (nearest pixel, the warper's default error threshold), a window of the
// view's size read at its own resolution (the chart's 100 %) about its centre, and the colour
// table applied to make the ARGB picture. The chart's decoded blocks stay in GDAL's block
// cache as our tiles stay in ours; the warped blocks are dropped before every frame, as ours
// are drawn anew. The warper computes on `threads` threads (its NUM_THREADS option; without
// it GDAL warps on one).
struct TGdalBsb {
    GDALDatasetH Source = nullptr, Warped = nullptr;
    int X0 = 0, Y0 = 0;
    std::vector<uint8_t> Index = std::vector<uint8_t>(size_t(W) * H);
    std::array<uint32_t, 256> Palette{};
    QImage Picture{W, H, QImage::Format_ARGB32_Premultiplied};

    explicit TGdalBsb(int threads = 1) {
        const QByteArray path = QFile::encodeName(TestDataRoot() + "bsb/NZ61401.KAP");
        Source = GDALOpenEx(path.constData(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr, nullptr, nullptr);
        if (!Source) return;
        OGRSpatialReferenceH merc = OSRNewSpatialReference(nullptr);
        OSRImportFromEPSG(merc, 3395);
        char *wkt = nullptr;
        OSRExportToWkt(merc, &wkt);
        GDALWarpOptions *options = GDALCreateWarpOptions();
        options->papszWarpOptions =
            CSLSetNameValue(options->papszWarpOptions, "NUM_THREADS", QByteArray::number(threads).constData());
        Warped = GDALAutoCreateWarpedVRT(Source, nullptr, wkt, GRA_NearestNeighbour, 0.125, options);
        GDALDestroyWarpOptions(options);
        CPLFree(wkt);
        OSRDestroySpatialReference(merc);
        if (!Warped) return;
        X0 = std::max(0, (GDALGetRasterXSize(Warped) - W) / 2);
        Y0 = std::max(0, (GDALGetRasterYSize(Warped) - H) / 2);
        GDALColorTableH ct = GDALGetRasterColorTable(GDALGetRasterBand(Source, 1));
        for (int i = 0; i < 256; ++i) {
            const GDALColorEntry *e = ct && i < GDALGetColorEntryCount(ct) ? GDALGetColorEntry(ct, i) : nullptr;
            Palette[size_t(i)] = e ? qRgb(e->c1, e->c2, e->c3) : qRgb(i, i, i);
        }
    }
    ~TGdalBsb() {
        if (Warped) GDALClose(Warped);
        if (Source) GDALClose(Source);
    }
    bool Ok() const {
        return Warped && GDALGetRasterXSize(Warped) >= W && GDALGetRasterYSize(Warped) >= H;
    }
    void Frame() {
        GDALFlushCache(Warped);
        if (GDALRasterIO(GDALGetRasterBand(Warped, 1), GF_Read, X0, Y0, W, H, Index.data(), W, H, GDT_Byte, 0,
                         0) != CE_None)
            return;
        for (int y = 0; y < H; ++y) {
            auto *row = reinterpret_cast<uint32_t *>(Picture.scanLine(y));
            const uint8_t *src = Index.data() + size_t(y) * W;
            for (int x = 0; x < W; ++x) row[x] = Palette[src[x]];
        }
    }
};

void BM_GdalWarpedVrtBsb(benchmark::State &state) {
    TGdalBsb gdal;
    if (!gdal.Ok()) {
        state.SkipWithError("the BSB test chart cannot be warped");
        return;
    }
    gdal.Frame();
    for (auto _ : state) gdal.Frame();
}
BENCHMARK(BM_GdalWarpedVrtBsb)->Unit(benchmark::kMillisecond)->UseRealTime();

// Ours and the peer in turns, passes times over; the medians of the passes with their range.
// Both sides draw on `threads` threads, the viewer as the warper.
int Compare(int passes, int frames, int threads) {
    kv::render::SetChartDrawThreads(threads);
    TOurView &s57 = S57View(), &bsb = BsbView();
    TGdalS57 gdalS57;
    TGdalBsb gdalBsb(threads), gdalBsbOne(1);
    if (!s57.Ok() || !bsb.Ok() || !gdalS57.Ok() || !gdalBsb.Ok() || !gdalBsbOne.Ok()) {
        std::fprintf(stderr, "test charts missing or unreadable\n");
        return 1;
    }
    const std::string n = std::to_string(threads);
    TFigure full{"S-57 full redraw, " + n + " threads; GDAL rasterize", false, {}, {}};
    TFigure fullOne{"S-57 full redraw, one thread; GDAL rasterize", false, {}, {}};
    TFigure pan{"S-57 pan redraw", false, {}, {}};
    TFigure raster{"BSB full redraw vs GDAL warped VRT, " + n + " threads each", true, {}, {}};
    TFigure rasterOne{"BSB full redraw vs GDAL warped VRT, one thread each", true, {}, {}};
    TFigure rasterPan{"BSB pan redraw", false, {}, {}};
    auto oneThread = [threads](auto &&frame) {
        return [&frame, threads] {
            kv::render::SetChartDrawThreads(1);
            frame();
            kv::render::SetChartDrawThreads(threads);
        };
    };
    for (int k = 0; k < passes; ++k) {
        full.Ours.push_back(PassMs([&] { s57.FullRedraw(); }, frames));
        full.Peer.push_back(PassMs([&] { gdalS57.Frame(); }, frames));
        fullOne.Ours.push_back(PassMs(oneThread([&] { s57.FullRedraw(); }), frames));
        pan.Ours.push_back(PassMs([&] { s57.PanRedraw(); }, frames));
        raster.Ours.push_back(PassMs([&] { bsb.FullRedraw(); }, frames));
        raster.Peer.push_back(PassMs([&] { gdalBsb.Frame(); }, frames));
        rasterOne.Ours.push_back(PassMs(oneThread([&] { bsb.FullRedraw(); }), frames));
        rasterOne.Peer.push_back(PassMs([&] { gdalBsbOne.Frame(); }, frames));
        rasterPan.Ours.push_back(PassMs([&] { bsb.PanRedraw(); }, frames));
    }
    // GDAL's rasterizing has no threads to give: the same passes stand beside both S-57 rows.
    fullOne.Peer = full.Peer;
    std::printf("What each side does, per frame at 1920x1080 (medians of %d passes of %d frames, each pass one\n"
                "side alone after untimed warm-up frames, the sides in turns):\n"
                "  S-57: ours the S-52 presentation of the cell in Mercator; peer GDAL burning the same features\n"
                "        as flat fills in longitude and latitude. Not the same picture: both times, no ratio.\n"
                "  BSB:  ours the chart's window at 100 %% in Mercator; peer GDAL's warped VRT of the same window\n"
                "        (nearest pixel), its colour table applied; both on the threads named (GDAL's warp\n"
                "        option NUM_THREADS). Ratio: the peer's median over ours, then the passes' own range.\n\n",
                passes, frames);
    PrintTableHead();
    for (const TFigure *f : {&full, &fullOne, &pan, &raster, &rasterOne, &rasterPan}) PrintFigure(*f);
    std::fflush(stdout);
    // The whole of a large chart and of the real one, with a pan and a zoom step below 1:1.
    std::vector<TFigure> large;
    if (!CompareLargeCharts(passes, threads, large)) {
        std::fprintf(stderr, "the large chart could not be made or read\n");
        return 1;
    }
    for (const TFigure &f : large) PrintFigure(f);
    std::fflush(stdout);
    if (!PrintSettling(passes, threads)) {
        std::fprintf(stderr, "the large chart could not be made or read\n");
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The viewer's default: as many threads as the process may run on, up to four.
    int threads = std::clamp(QThread::idealThreadCount(), 1, 4);
    for (int i = 1; i < argc; ++i) {
        // --draw-threads=N: the threads a full redraw is drawn by (1: the viewer's own alone).
        if (std::strncmp(argv[i], "--draw-threads=", 15) == 0) {
            threads = std::max(1, std::atoi(argv[i] + 15));
            kv::render::SetChartDrawThreads(threads);
        }
        // --pan-memory kap|tif: the peak memory of a pan across the large chart (one per run).
        if (std::strcmp(argv[i], "--pan-memory") == 0 && i + 1 < argc)
            return PrintPanMemory(std::strcmp(argv[i + 1], "tif") == 0, threads) ? 0 : 1;
        if (std::strcmp(argv[i], "--compare") == 0) {
            const int passes = i + 1 < argc ? std::max(1, std::atoi(argv[i + 1])) : 3;
            return Compare(passes, 50, threads);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
