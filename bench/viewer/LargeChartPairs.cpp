// The whole of a raster chart in a 1920 × 1080 view, and a pan and a zoom step below 1:1,
// beside GDAL reading the same window into a buffer of the view's size.
//
// Charts: the large demo chart (made by the demo generator at the size of the largest real
// harbour charts, kept in the temporary folder between runs) and NZ61401 of the shared test
// data. Ours: the viewer zoomed to the chart, drawn until the picture is complete (its tiles
// are decoded in the background; a drawing returns at once), on N threads or one. Cold: the
// chart's tiles and open file dropped first; warm: drawn again from the tile cache. The peer:
// GDAL's RasterIO of the chart window the view shows into a buffer of the view pixels that
// show it, nearest pixel (its default), the colour table applied; cold with the dataset opened
// afresh (GDAL's block cache of it gone), warm with it kept open. On N threads GDAL reads N
// horizontal slices of the buffer at once, each through a dataset of its own (a dataset is
// for one thread at a time).
//
// The steps at 25 % and 6 %: the view drawn complete with the tiles it needs, then moved by a
// quarter of its width or zoomed out by one key step, and drawn until complete again: tiles
// for the new parts are decoded then. Ours reuses what it drew, GDAL reads the new window
// whole: both figures are printed, no ratio. The longest single drawing of ours is printed as
// well: how long the window's thread was held.
//
// Settling: the whole-chart view, the steps, and views just above 1:2 (about four screens of
// tiles at full resolution) on a 1920 × 1080 and a 1366 × 768 screen, drawn as the window
// draws them, again on every invalidation, for three seconds under the tile cache's bound the
// program sets for the screen: the drawings and invalidations after the first second, 0 where
// the view settles. And the large chart as a GeoTIFF (GDAL's copy,
// LZW as such charts come) beside the KAP: the longest drawing while the view is completed,
// both read cold.
#include "bench/viewer/ViewerBenchSupport.h"
#include "viewer/DrawThreads.h"
#include "viewer/RasterTiles.h"

#include "DemoData.h"

#include "KvLibNav6/KvCharts.h"
#include "KvLibNav6/KvGeodesy.h"
#include "KvLibNav6/KvGraphics.h"
#include "KvLibNav6/KvViewer.h"

#include <gdal.h>
#include <gdal_priv.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace viewerbench {

namespace {

constexpr int W = 1920, H = 1080;
// The viewer's zoom-out key step.
constexpr double ZoomOutStep = 0.8408964152556386;

// Made once per machine; the generator's version is in the name.
QString LargeChartFile() {
    const QString file = QDir::temp().filePath(
        QStringLiteral("marivo-bench-large-v1-%1x%2.KAP").arg(demo::LargeChartWidth).arg(demo::LargeChartHeight));
    if (QFileInfo::exists(file)) return file;
    std::fprintf(stderr, "making the large chart %s\n", qPrintable(file));
    QString error;
    if (!demo::WriteLargeKapChart(file, demo::LargeChartWidth, demo::LargeChartHeight, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return QString();
    }
    return file;
}

// The large chart as GDAL copies it into a GeoTIFF, made once beside it.
QString LargeGeoTiffFile(const QString &kap) {
    if (kap.isEmpty()) return QString();
    const QString file = QFileInfo(kap).absolutePath() + "/" + QFileInfo(kap).completeBaseName() + ".tif";
    if (QFileInfo::exists(file)) return file;
    std::fprintf(stderr, "making the large chart's GeoTIFF %s\n", qPrintable(file));
    GDALAllRegister();
    GDALDatasetUniquePtr source(GDALDataset::Open(QFile::encodeName(kap).constData(), GDAL_OF_RASTER | GDAL_OF_READONLY));
    GDALDriver *gtiff = GetGDALDriverManager()->GetDriverByName("GTiff");
    if (!source || !gtiff) return QString();
    const char *options[] = {"COMPRESS=LZW", nullptr};
    const QString part = file + ".part";
    // GDAL notes that the calibration points replace the default transform.
    CPLPushErrorHandler(CPLQuietErrorHandler);
    GDALDatasetUniquePtr out(gtiff->CreateCopy(QFile::encodeName(part).constData(), source.get(), FALSE,
                                               const_cast<char **>(options), nullptr, nullptr));
    CPLPopErrorHandler();
    if (!out) return QString();
    out.reset();
    return QFile::rename(part, file) ? file : QString();
}

// The charts in chart sets of a chart manager of their own.
struct TCharts {
    QTemporaryDir Dir;
    Ptr<IChartManager> Manager;
    QString Large, Nz, LargeTif;
    bool Install(const QString &set, const QString &source, QString &placed) {
        const QString folder = Dir.path() + "/Charts/" + set;
        QDir().mkpath(folder);
        placed = folder + "/" + QFileInfo(source).fileName();
        if (!QFile::copy(source, placed)) return false;
        QFile m(folder + "/chartset.json");
        return m.open(QIODevice::WriteOnly) &&
               m.write(QJsonDocument(QJsonObject{{"product", QJsonObject{{"number", 1}, {"code", "_BSB"}, {"title", set}}},
                                                 {"set", QJsonObject{{"number", 1}, {"code", set}, {"title", set}}},
                                                 {"moduleMask", 1.0},
                                                 {"charts", QJsonArray{QJsonObject{{"file", QFileInfo(source).fileName()}}}}})
                           .toJson()) > 0;
    }
    bool Make() {
        const QString large = LargeChartFile(), tif = LargeGeoTiffFile(large);
        if (large.isEmpty() || tif.isEmpty() || !Install("large", large, Large) ||
            !Install("nz", TestDataRoot() + "bsb/NZ61401.KAP", Nz) || !Install("tif", tif, LargeTif))
            return false;
        Manager.reset(ChartManagerCreate(Rec(Dir.path() + "/ci.cif"), Rec(Dir.path() + "/sel"), Rec(Dir.path() + "/Charts"),
                                         nullptr, 1, nullptr, nullptr, nullptr, nullptr));
        return Chart(Large) && Chart(Nz) && Chart(LargeTif);
    }
    IRasterChart *Chart(const QString &file) {
        for (int i = 0; Manager && i < Manager->GetCatalogueCount(); ++i) {
            IRasterChart *c = Manager->GetCatalogueEntry(i)->GetCatalogueObject()->GetRasterChart();
            if (c && QFileInfo(QString::fromUtf16(c->GetFileName()->Text, c->GetFileName()->Length)) == QFileInfo(file))
                return c;
        }
        return nullptr;
    }
};

// The chart window a view shows (chart pixels) and the view pixels that show it.
struct TWindow {
    double X = 0, Y = 0, Width = 0, Height = 0;
    int Columns = 0, Rows = 0;
};

// Our viewer on one chart.
struct TOurs {
    int Width, Height;  // the view's
    Ptr<IBmp32> Bmp;
    Ptr<INavViewer> Viewer{NavViewerCreate(nullptr, nullptr, nullptr, 0, nullptr, nullptr, nullptr, nullptr)};
    IRasterChart *Chart;
    QString File;
    double LongestDrawingMs = 0;
    // Invalidations asked for and not drawn yet, and those after the first second of a
    // settling run (Settle()).
    bool Invalid = false;
    int LateInvalidations = 0;
    QElapsedTimer Clock;
    TOurs(IRasterChart *chart, const QString &file, int width = W, int height = H)
        : Width(width), Height(height), Bmp(Bmp32Create(width, height, 1)), Chart(chart), File(file) {
        Viewer->SetViewRect(0, 0, Width, Height);
        Viewer->SetInvalidateCallback(
            [](void *data) {
                auto *ours = static_cast<TOurs *>(data);
                ours->Invalid = true;
                if (ours->Clock.isValid() && ours->Clock.elapsed() >= 1000) ++ours->LateInvalidations;
            },
            this);
        Viewer->SetShowScaleBar(false);
        Viewer->SetShowCompassNeedle(false);
        NavObject *one = chart;
        int32_t err = 0;
        Viewer->SetCharts(&one, 1, err);
    }
    void Fit() { Viewer->ZoomToChart(Chart); }
    // The chart's middle at the view's, at zoom of 100 %.
    void At(double zoom) {
        IGeodeticCalibration *cal = Chart->GetGeodeticReference();
        TGeoPoint centre;
        cal->PixelToGeo(centre, TDouble2{cal->GetWidth() / 2.0, cal->GetHeight() / 2.0});
        const TDouble2 at{Width / 2.0, Height / 2.0};
        Viewer->Zoom100At(&centre, &at);
        if (zoom != 1.0) Viewer->ZoomAt(zoom, &at);
    }
    // Draws until no tile it wants is missing, waiting for the decoder jobs in between.
    void Complete() {
        QElapsedTimer t;
        for (;;) {
            t.start();
            Viewer->Render(Bmp.get());
            LongestDrawingMs = std::max(LongestDrawingMs, double(t.nsecsElapsed()) / 1e6);
            if (!Viewer->IsLoadingCharts()) return;
            while (Viewer->IsLoadingCharts()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }
    // Drawn as the window draws: at once, then again whenever an invalidation asks, for
    // three seconds. The drawings after the first second (the invalidations: LateInvalidations).
    int Settle() {
        constexpr int RunMs = 3000;
        // Ends the run, waking the wait; the run's clock decides no more, as a timer may fire
        // a little early.
        QTimer end;
        end.setSingleShot(true);
        end.start(RunMs);
        Clock.start();
        LateInvalidations = 0;
        Invalid = true;
        int late = 0;
        while (end.isActive()) {
            if (!Invalid) {
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                continue;
            }
            Invalid = false;
            if (Clock.elapsed() >= 1000) ++late;
            Viewer->Render(Bmp.get());
        }
        Clock.invalidate();
        // What was still under way drains before the next run.
        while (Viewer->IsLoadingCharts()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return late;
    }
    void Cold() {
        kv::render::ReleaseRasterFile(File);
        Viewer->RefreshCharts();
        Complete();
    }
    void Warm() {
        Viewer->RefreshCharts();
        Complete();
    }
    TWindow Window() {
        IGeodeticCalibration *view = Viewer->GetCalibration(), *cal = Chart->GetGeodeticReference();
        auto chartAt = [&](double x, double y) {
            TGeoPoint g;
            view->PixelToGeo(g, TDouble2{x, y});
            TDouble2 c;
            cal->GeoToPixel(c, g);
            return c;
        };
        const TDouble2 a = chartAt(0, 0), b = chartAt(W, H);
        const double sx = (b.X - a.X) / W, sy = (b.Y - a.Y) / H;
        const int xa = std::max(0, int(std::ceil(-a.X / sx))), ya = std::max(0, int(std::ceil(-a.Y / sy)));
        const int xb = std::min(W, int(std::floor((cal->GetWidth() - a.X) / sx)));
        const int yb = std::min(H, int(std::floor((cal->GetHeight() - a.Y) / sy)));
        return {a.X + xa * sx, a.Y + ya * sy, (xb - xa) * sx, (yb - ya) * sy, xb - xa, yb - ya};
    }
};

// GDAL reading a window into a buffer, on as many threads as datasets.
struct TGdalPeer {
    QByteArray Path;
    int Threads;
    std::vector<GDALDatasetH> Sets;
    std::array<uint32_t, 256> Palette{};
    std::vector<uint8_t> Index;
    QImage Picture{W, H, QImage::Format_ARGB32_Premultiplied};
    TGdalPeer(const QString &file, int threads) : Path(QFile::encodeName(file)), Threads(threads) { Open(); }
    ~TGdalPeer() { Close(); }
    void Open() {
        for (int k = 0; k < Threads; ++k)
            Sets.push_back(GDALOpenEx(Path.constData(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr, nullptr, nullptr));
        GDALColorTableH ct = Sets[0] ? GDALGetRasterColorTable(GDALGetRasterBand(Sets[0], 1)) : nullptr;
        for (int i = 0; i < 256; ++i) {
            const GDALColorEntry *e = ct && i < GDALGetColorEntryCount(ct) ? GDALGetColorEntry(ct, i) : nullptr;
            Palette[size_t(i)] = e ? qRgb(e->c1, e->c2, e->c3) : qRgb(i, i, i);
        }
    }
    void Close() {
        for (GDALDatasetH d : Sets)
            if (d) GDALClose(d);
        Sets.clear();
    }
    bool Ok() const { return !Sets.empty() && std::all_of(Sets.begin(), Sets.end(), [](GDALDatasetH d) { return d; }); }
    // A read that failed is not a figure: the pass that made it is not taken (ReadFailed).
    bool ReadFailed = false;
    void Read(const TWindow &w) {
        Index.resize(size_t(w.Columns) * size_t(w.Rows));
        std::atomic<bool> failed{false};
        auto slice = [&](int k) {
            const int r0 = w.Rows * k / Threads, r1 = w.Rows * (k + 1) / Threads;
            if (r1 <= r0) return;
            const double rowHeight = w.Height / w.Rows;
            GDALRasterIOExtraArg arg;
            INIT_RASTERIO_EXTRA_ARG(arg);
            arg.eResampleAlg = GRIORA_NearestNeighbour;
            arg.bFloatingPointWindowValidity = TRUE;
            arg.dfXOff = w.X;
            arg.dfYOff = w.Y + r0 * rowHeight;
            arg.dfXSize = w.Width;
            arg.dfYSize = (r1 - r0) * rowHeight;
            const int x0 = int(std::floor(arg.dfXOff)), y0 = int(std::floor(arg.dfYOff));
            const int x1 = std::min(GDALGetRasterXSize(Sets[size_t(k)]), int(std::ceil(arg.dfXOff + arg.dfXSize)));
            const int y1 = std::min(GDALGetRasterYSize(Sets[size_t(k)]), int(std::ceil(arg.dfYOff + arg.dfYSize)));
            if (GDALRasterIOEx(GDALGetRasterBand(Sets[size_t(k)], 1), GF_Read, x0, y0, x1 - x0, y1 - y0,
                               Index.data() + size_t(r0) * size_t(w.Columns), w.Columns, r1 - r0, GDT_Byte, 0, 0,
                               &arg) != CE_None) {
                failed = true;
                return;
            }
            for (int y = r0; y < r1; ++y) {
                auto *row = reinterpret_cast<uint32_t *>(Picture.scanLine(y));
                const uint8_t *src = Index.data() + size_t(y) * size_t(w.Columns);
                for (int x = 0; x < w.Columns; ++x) row[x] = Palette[src[x]];
            }
        };
        if (Threads == 1) {
            slice(0);
        } else {
            std::vector<std::thread> workers;
            for (int k = 0; k < Threads; ++k) workers.emplace_back(slice, k);
            for (std::thread &t : workers) t.join();
        }
        if (failed) ReadFailed = true;
    }
    void Cold(const TWindow &w) {
        Close();
        Open();
        Read(w);
    }
};

bool PeerFailed(const QString &file) {
    std::fprintf(stderr, "GDAL could not read a window of %s: the pair is not measured\n", qUtf8Printable(file));
    return false;
}

template <class F> double TimedMs(F &&f) {
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

}  // namespace

bool CompareLargeCharts(int passes, int threads, std::vector<TFigure> &figures) {
    TCharts charts;
    if (!charts.Make()) return false;
    struct TChart {
        std::string Name;
        QString File;
        IRasterChart *Chart;
    };
    const TChart all[] = {{"Large chart " + std::to_string(demo::LargeChartWidth) + "x" +
                               std::to_string(demo::LargeChartHeight),
                           charts.Large, charts.Chart(charts.Large)},
                          {"NZ61401", charts.Nz, charts.Chart(charts.Nz)}};
    std::vector<int> counts{1};
    if (threads > 1) counts.push_back(threads);
    auto label = [](int t) { return t == 1 ? std::string("one thread") : std::to_string(t) + " threads"; };
    for (const TChart &c : all) {
        TOurs ours(c.Chart, c.File);
        ours.Fit();
        ours.Complete();
        const TWindow window = ours.Window();
        for (int t : counts) {
            kv::render::SetChartDrawThreads(t);
            TGdalPeer gdal(c.File, t);
            if (!gdal.Ok()) return false;
            TFigure cold{c.Name + ", whole in view, cold, " + label(t), true, {}, {}};
            TFigure warm{c.Name + ", whole in view, warm, " + label(t), true, {}, {}};
            TFigure held{c.Name + ", whole in view, cold: longest drawing, " + label(t), false, {}, {}};
            for (int k = 0; k < passes; ++k) {
                ours.LongestDrawingMs = 0;
                cold.Ours.push_back(PassMs([&] { ours.Cold(); }, 5, 1));
                held.Ours.push_back(ours.LongestDrawingMs);
                cold.Peer.push_back(PassMs([&] { gdal.Cold(window); }, 5, 1));
                warm.Ours.push_back(PassMs([&] { ours.Warm(); }, 20, 3));
                warm.Peer.push_back(PassMs([&] { gdal.Read(window); }, 20, 3));
                if (gdal.ReadFailed) return PeerFailed(c.File);
            }
            figures.push_back(cold);
            figures.push_back(warm);
            figures.push_back(held);
        }
    }
    // Steps on the large chart, on as many threads as the viewer draws with.
    kv::render::SetChartDrawThreads(threads);
    const TChart &large = all[0];
    struct TStep {
        const char *Name;
        double Zoom;
        bool Pan;
    };
    const TStep steps[] = {{"25 %, pan a quarter view", 0.25, true},
                           {"25 %, zoom out a step", 0.25, false},
                           {"6 %, pan a quarter view", 0.06, true},
                           {"6 %, zoom out a step", 0.06, false}};
    for (const TStep &s : steps) {
        TOurs ours(large.Chart, large.File);
        TGdalPeer gdal(large.File, threads);
        if (!gdal.Ok()) return false;
        const TDouble2 centre{W / 2.0, H / 2.0};
        auto step = [&] {
            if (s.Pan) ours.Viewer->Pan(-W / 4, 0);
            else ours.Viewer->ZoomAt(ZoomOutStep, &centre);
        };
        // Before the step: its view complete, the tiles it needs and no others held.
        auto ready = [&] {
            kv::render::ReleaseRasterFile(large.File);
            ours.At(s.Zoom);
            ours.Complete();
        };
        ready();
        step();
        const TWindow after = ours.Window();
        TFigure done{large.Name + ", " + s.Name + ": complete; GDAL reads the window cold", false, {}, {}};
        TFigure held{large.Name + ", " + s.Name + ": longest drawing", false, {}, {}};
        for (int k = 0; k < passes; ++k) {
            std::vector<double> longest;
            done.Ours.push_back(PassOwnMs(
                [&] {
                    ready();
                    ours.LongestDrawingMs = 0;
                    const double ms = TimedMs([&] {
                        step();
                        ours.Complete();
                    });
                    longest.push_back(ours.LongestDrawingMs);
                    return ms;
                },
                5, 1));
            held.Ours.push_back(benchpair::Median(longest));
            done.Peer.push_back(PassMs([&] { gdal.Cold(after); }, 5, 1));
            if (gdal.ReadFailed) return PeerFailed(large.File);
        }
        figures.push_back(done);
        figures.push_back(held);
    }
    kv::render::SetChartDrawThreads(threads);
    return true;
}

bool PrintSettling(int passes, int threads) {
    TCharts charts;
    if (!charts.Make()) return false;
    kv::render::SetChartDrawThreads(threads);
    IRasterChart *large = charts.Chart(charts.Large);
    struct TView {
        const char *Name;
        double Zoom;  // 0: the whole chart
        int Step;     // 0 none, 1 a pan of a quarter view, 2 a zoom-out key step
        int Width = W, Height = H;
        int ScreenWidth = 1920, ScreenHeight = 1080;
    };
    const TView views[] = {{"whole chart", 0, 0},
                           {"25 %, pan a quarter view", 0.25, 1},
                           {"25 %, zoom out a step", 0.25, 2},
                           {"6 %, pan a quarter view", 0.06, 1},
                           {"6 %, zoom out a step", 0.06, 2},
                           {"53 %, 1920x1000 view", 0.53, 0, 1920, 1000},
                           {"54 %, 1920x1000 view", 0.54, 0, 1920, 1000},
                           {"53 %, 1366x700 view, 1366x768 screen", 0.53, 0, 1366, 700, 1366, 768},
                           {"55 %, 1920x1000 view, 1366x768 screen", 0.55, 0, 1920, 1000, 1366, 768},
                           {"70 %, 1920x1000 view, 1366x768 screen", 0.70, 0, 1920, 1000, 1366, 768}};
    std::printf("\nLarge chart drawn as the window draws it for 3 s, under the tile cache bound the program sets for "
                "the screen\n(1920x1080 unless named: the screen's pixels four times over, 16 to 64 MB): drawings and "
                "invalidations\nafter the first second (0: the view settled), medians of %d runs with their range\n",
                passes);
    std::printf("%-40s %22s %22s\n", "view (1920x1080 unless named)", "drawings", "invalidations");
    for (const TView &v : views) {
        kv::render::SetRasterTileCacheBytes(
            std::clamp<qint64>(qint64(v.ScreenWidth) * v.ScreenHeight * 4 * 4, 0x1000000, 0x4000000));
        std::vector<double> drawings, invalidations;
        for (int k = 0; k < passes; ++k) {
            TOurs ours(large, charts.Large, v.Width, v.Height);
            kv::render::ReleaseRasterFile(QString());
            if (v.Zoom > 0) ours.At(v.Zoom);
            else ours.Fit();
            if (v.Step != 0) {
                ours.Complete();
                const TDouble2 centre{v.Width / 2.0, v.Height / 2.0};
                if (v.Step == 1) ours.Viewer->Pan(-v.Width / 4, 0);
                else ours.Viewer->ZoomAt(ZoomOutStep, &centre);
            }
            drawings.push_back(ours.Settle());
            invalidations.push_back(ours.LateInvalidations);
        }
        auto range = [](const std::vector<double> &x) {
            const auto [lo, hi] = std::minmax_element(x.begin(), x.end());
            char text[64];
            std::snprintf(text, sizeof text, "%.0f (%.0f-%.0f)", benchpair::Median(x), *lo, *hi);
            return std::string(text);
        };
        std::printf("%-40s %22s %22s\n", v.Name, range(drawings).c_str(), range(invalidations).c_str());
        std::fflush(stdout);
    }
    kv::render::SetRasterTileCacheBytes(64 * 1024 * 1024);
    // The same chart read through GDAL from a GeoTIFF beside its KAP: how long the window's
    // thread is held by a drawing while decoder jobs read the rest.
    std::printf("\nLarge chart, KAP and GeoTIFF: longest drawing (ms) while the view is drawn complete from cold, "
                "medians of %d passes\n",
                passes);
    std::printf("%-40s %22s %22s\n", "view", "KAP", "GeoTIFF");
    const TView cold[] = {{"whole chart", 0, 0}, {"30 %", 0.3, 0}, {"30 %, pan a quarter view", 0.3, 1}, {"100 %", 1.0, 0}};
    std::fflush(stdout);
    for (const TView &v : cold) {
        std::vector<double> longest[2];
        for (int k = 0; k < passes; ++k)
            for (int f = 0; f < 2; ++f) {
                const QString &file = f == 0 ? charts.Large : charts.LargeTif;
                TOurs ours(charts.Chart(file), file);
                kv::render::ReleaseRasterFile(QString());
                if (v.Zoom > 0) ours.At(v.Zoom);
                else ours.Fit();
                if (v.Step == 1) {
                    ours.Complete();
                    ours.Viewer->Pan(-W / 4, 0);
                }
                ours.LongestDrawingMs = 0;
                ours.Complete();
                longest[f].push_back(ours.LongestDrawingMs);
            }
        auto range = [](const std::vector<double> &x) {
            const auto [lo, hi] = std::minmax_element(x.begin(), x.end());
            char text[64];
            std::snprintf(text, sizeof text, "%.1f (%.1f-%.1f)", benchpair::Median(x), *lo, *hi);
            return std::string(text);
        };
        std::printf("%-40s %22s %22s\n", v.Name, range(longest[0]).c_str(), range(longest[1]).c_str());
    }
    return true;
}

namespace {

// The process's peak resident memory in bytes (VmHWM), 0 where it cannot be read.
qint64 PeakResidentBytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

}  // namespace

bool PrintPanMemory(bool geoTiff, int threads) {
    const QString kap = LargeChartFile();
    const QString source = geoTiff ? LargeGeoTiffFile(kap) : kap;
    if (source.isEmpty()) return false;
    QTemporaryDir dir;
    const QString folder = dir.path() + "/Charts/pan";
    QDir().mkpath(folder);
    const QString placed = folder + "/" + QFileInfo(source).fileName();
    QFile manifest(folder + "/chartset.json");
    if (!QFile::copy(source, placed) || !manifest.open(QIODevice::WriteOnly) ||
        manifest.write(QJsonDocument(QJsonObject{{"product", QJsonObject{{"number", 1}, {"code", "_BSB"}, {"title", "pan"}}},
                                                 {"set", QJsonObject{{"number", 1}, {"code", "pan"}, {"title", "pan"}}},
                                                 {"moduleMask", 1.0},
                                                 {"charts", QJsonArray{QJsonObject{{"file", QFileInfo(source).fileName()}}}}})
                           .toJson()) <= 0)
        return false;
    manifest.close();
    Ptr<IChartManager> manager(ChartManagerCreate(Rec(dir.path() + "/ci.cif"), Rec(dir.path() + "/sel"),
                                                  Rec(dir.path() + "/Charts"), nullptr, 1, nullptr, nullptr, nullptr,
                                                  nullptr));
    IRasterChart *chart = manager && manager->GetCatalogueCount() == 1
                              ? manager->GetCatalogueEntry(0)->GetCatalogueObject()->GetRasterChart()
                              : nullptr;
    if (!chart) return false;
    // The tile cache's bound the program sets for a 1920 x 1080 screen.
    kv::render::SetRasterTileCacheBytes(qint64(W) * H * 4 * 4);
    std::atomic<bool> stop{false};
    std::atomic<qint64> gdalMost{0};
    std::thread sampler([&] {
        while (!stop.load()) {
            gdalMost.store(std::max<qint64>(gdalMost.load(), qint64(GDALGetCacheUsed64())));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    const qint64 before = PeakResidentBytes();
    QElapsedTimer clock;
    clock.start();
    double longest = 0;
    {
        TOurs ours(chart, placed);
        IGeodeticCalibration *cal = chart->GetGeodeticReference();
        const TDouble2 at{W / 2.0, H / 2.0};
        for (double y = H / 2.0; y <= cal->GetHeight() - H / 2.0; y += H / 2.0) {
            TGeoPoint centre;
            cal->PixelToGeo(centre, TDouble2{cal->GetWidth() / 2.0, y});
            ours.Viewer->Zoom100At(&centre, &at);
            ours.Complete();
        }
        longest = ours.LongestDrawingMs;
    }
    stop = true;
    sampler.join();
    std::printf("Pan across the large chart (%d x %d) as %s at 100 %% in %d x %d, %d decoder threads: %.1f s, longest "
                "drawing %.1f ms, peak resident %.0f MB (%.0f MB before the pan), GDAL's block cache at most %.1f MB (bound %.1f MB)\n",
                demo::LargeChartWidth, demo::LargeChartHeight, geoTiff ? "GeoTIFF (LZW)" : "KAP", W, H, threads,
                clock.elapsed() / 1000.0, longest, PeakResidentBytes() / 1048576.0, before / 1048576.0,
                gdalMost.load() / 1048576.0, GDALGetCacheMax64() / 1048576.0);
    return true;
}

}  // namespace viewerbench
