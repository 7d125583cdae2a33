#include "viewer/Viewer.h"

#include "charts/ChartObjects.h"
#include "graphics/Bmp32Impl.h"
#include "viewer/RenderS57Filter.h"

#include "KvLibNav6/KvErrorCodes.h"
#include "KvLibNav6/KvLib.h"

#include <QFileInfo>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QSemaphore>
#include <QThread>
#include <atomic>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace kv::render {

namespace {

constexpr double MinMetresPerPixel = 0.01;
constexpr double MaxMetresPerPixel = 2 * M_PI * WgsA / 256;

void DeleteCalibration(IGeodeticCalibration *c) { ObjectDelete(c); }

IGeodeticDatum *WgsDatum() {
    IGeodeticProvider *p1 = nullptr;
    IGeodeticObject *p2 = nullptr;
    IGeodeticDatum *p3 = nullptr, *p4 = nullptr;
    void *p5 = nullptr;
    GeodeticsGetGlobals(p1, p2, p3, p4, p5);
    return p3;
}

QRectF BoundsToMercator(const kv::charts::TChartBounds &b) {
    if (!b.Valid) return {};
    const QPointF sw = GeoToMercator({b.South, b.West}), ne = GeoToMercator({b.North, b.East});
    return QRectF(QPointF(sw.x(), ne.y()), QPointF(ne.x(), sw.y())).normalized();
}

// Whether a chart's box, or one of its whole-turn copies, meets the area (see RenderView.h).
bool Meets(const QRectF &box, const QRectF &area) { return !WorldShiftsMeeting(box, area).Empty(); }
QRectF PointArea(const QPointF &m) { return QRectF(m, QSizeF(0, 0)); }

// The copy of a chart shifted by offset shows where the chart itself would in this view.
void LookAtCopy(TViewState &copy, const TViewState &view, double offset) {
    copy.Center = view.Center - QPointF(offset, 0);
}

// The part rows of a view show, as a view of its own.
TViewState StripView(const TViewState &view, const QRect &rows) {
    TViewState strip = view;
    strip.Width = rows.width();
    strip.Height = rows.height();
    strip.Place(view.ToMercator().map(QPointF(rows.left(), rows.top())), QPointF(0, 0));
    return strip;
}

// A band is drawn by its own thread once the picture has this many rows and pixels for it
// (the narrow strips of a pan are not worth handing over).
constexpr int MinBandRows = 128;
constexpr int MinBandPixels = 128 * 512;
std::atomic<int> GChartDrawThreads{0};
// Raster tiles a drawing decodes itself, in pixels written and bytes read (TRasterSource::Cost):
// enough that a small chart or a short pan shows whole at once; more goes to the decoder jobs.
// A bound in work, not in time, so that what a drawing shows does not depend on the machine's
// speed or load.
constexpr qint64 RasterDecodeNowBudget = 1'500'000;
// How many times that budget the coarse levels that stand in for a view's tiles may take.
constexpr qint64 OverviewBudgetFactor = 4;
std::atomic<qint64> GRasterDecodeNowBudget{-1};

int ChartDrawThreads() {
    const int set = GChartDrawThreads.load(std::memory_order_relaxed);
    return set > 0 ? set : std::clamp(QThread::idealThreadCount(), 1, 4);
}

}  // namespace

struct TChartViewerCore::TRasterWanted {
    std::mutex Mutex;
    std::set<TTileKey> Keys;
    // The viewer's load generation: a job of an earlier one stops.
    std::atomic<int> Generation{0};
    bool Wants(const QString &file, const TTileBand &band) {
        std::lock_guard lock(Mutex);
        for (int x = band.X0; x < band.X1; ++x)
            if (Keys.count(TTileKey{file, band.Level, x, band.Y})) return true;
        return false;
    }
};

void SetChartDrawThreads(int threads) { GChartDrawThreads.store(std::max(0, threads), std::memory_order_relaxed); }
void SetRasterDecodeNowBudget(qint64 cost) { GRasterDecodeNowBudget.store(cost, std::memory_order_relaxed); }

bool ViewFromCalibrationOf(IGeodeticCalibration *cal, int width, int height, TViewState &out) {
    if (!cal || cal->HasError() || cal->GetWidth() <= 0) return false;
    const TDouble2 c{cal->GetWidth() / 2.0, cal->GetHeight() / 2.0};
    TGeoPoint g0, g1;
    cal->PixelToGeo(g0, c);
    cal->PixelToGeo(g1, TDouble2{c.X + 1, c.Y});
    if (g0.Lat == GeoPointNoPosition || g1.Lat == GeoPointNoPosition) return false;
    const QPointF m0 = GeoToMercator(g0), d = GeoToMercator(g1) - m0;
    const double mpp = std::hypot(d.x(), d.y());
    if (!(mpp > 0)) return false;
    out.Width = width;
    out.Height = height;
    out.MetresPerPixel = mpp;
    out.Rotation = std::atan2(d.y(), d.x());
    out.Center = m0;
    return true;
}

namespace {
bool ViewFromCalibration(IGeodeticCalibration *cal, int width, int height, TViewState &out) {
    return ViewFromCalibrationOf(cal, width, height, out);
}

// The night screen's transform in use: white as it is drawn now. It changes with night mode
// and with the intensity, so the cached picture is drawn anew on either.
uint32_t NightScreenWhite() {
    INightScreen *night = GetNightScreen();
    return night ? night->ConvertRGB(0xFFFFFFu) : 0xFFFFFFu;
}

// By night the background and the raster charts take the night screen's colours, as every
// other picture of the program does; the S-57 cells bring their own night colours.
void ConvertForNight(QImage &image) {
    INightScreen *night = GetNightScreen();
    if (!night || !night->IsActive() || image.isNull() || image.depth() != 32) return;
    TImageInfo info;
    info.Format = PixelFormat::Bits32;
    info.Pitch = int32_t(image.bytesPerLine());
    info.Width = image.width();
    info.Height = image.height();
    info.Orientation = 0;
    night->ConvertRows32(image.scanLine(image.height() - 1), info);
}
}  // namespace

TChartViewerCore::TChartViewerCore(TViewerHooks *hooks, WindowHandle wnd, int32_t viewerIndex,
                                   IS57ChartLoader *loader, IS3DChartDataCache *cache)
    : FCache(cache), FViewerIndex(std::clamp(viewerIndex, 0, 31)), FLoader(loader), FHooks(hooks),
      FWindow(wnd), FCalibration(nullptr, DeleteCalibration), FRasterWanted(std::make_shared<TRasterWanted>()),
      FReceiver(std::make_unique<QObject>()) {
    // GDAL's S-57 reader keeps process-wide dictionaries: one loader thread at a time.
    FPool.setMaxThreadCount(1);
    FView.Center = GeoToMercator({52.0 * M_PI / 180, 5.0 * M_PI / 180});
    FView.MetresPerPixel = 50.0;
}

TChartViewerCore::~TChartViewerCore() {
    CancelChartLoading();
    FPool.waitForDone();
    FRasterPool.waitForDone();
    TRasterTileCache::Instance().Keep(this, {});
    FReceiver.reset();  // queued results addressed to it are dropped
    ClearS57Pick();
}

// ---- charts ----

void TChartViewerCore::SetCharts(NavObject **charts, int32_t count, int32_t &err) {
    err = KvErr::Ok;
    if (count < 0 || (count > 0 && !charts)) {
        err = KvErr::InvalidArgument;
        return;
    }
    FPendingCharts = std::vector<NavObject *>(charts, charts + count);
    if (FUpdating == 0) ApplyPending();
}

void TChartViewerCore::EndUpdate() {
    if (FUpdating > 0) --FUpdating;
    if (FUpdating == 0) ApplyPending();
}

void TChartViewerCore::ApplyPending() {
    if (FPendingCharts) {
        const bool first = FRaster.empty() && FCells.empty();
        FRaster.clear();
        FCells.clear();
        for (NavObject *o : *FPendingCharts) {
            if (auto *r = dynamic_cast<charts::TRasterChart *>(o)) FRaster.push_back(r);
            else if (auto *c = dynamic_cast<charts::TChart *>(o)) FCells.push_back(c);
        }
        FPendingCharts.reset();
        // A new chart list (after a rescan) tries the charts that failed before once more.
        FChartErrors.clear();
        FRasterDrawn.clear();
        FCellsDrawn.clear();
        // Small scales first, so the detailed charts end up on top.
        std::stable_sort(FRaster.begin(), FRaster.end(), [](auto *a, auto *b) {
            return a->Header().Scale > b->Header().Scale;
        });
        std::stable_sort(FCells.begin(), FCells.end(), [](auto *a, auto *b) {
            return a->Header().Scale > b->Header().Scale;
        });
        if (FBackChart && std::find(FRaster.begin(), FRaster.end(), FBackChart) == FRaster.end()) FBackChart = nullptr;
        if (FFrontChart && std::find(FRaster.begin(), FRaster.end(), FFrontChart) == FRaster.end()) FFrontChart = nullptr;
        if (FPickChart && std::find(FCells.begin(), FCells.end(), FPickChart) == FCells.end()) ClearS57Pick();
        if (first && !FHasView) {
            if (!FRaster.empty()) ZoomToChart(FRaster.front());
            else if (!FCells.empty()) ZoomToS57Chart(FCells.front());
        }
    }
    FLayerValid = false;
    Invalidate();
}

void TChartViewerCore::ReleaseCharts() {
    CancelChartLoading();
    ClearS57Pick();
    FRaster.clear();
    FCells.clear();
    FBackChart = FFrontChart = nullptr;
    FLoaded.clear();
    ReleaseRasterFile(QString());
    FLayerValid = false;
    Invalidate();
}

void TChartViewerCore::SetChartSelection(const int32_t *items, int32_t count) {
    std::set<int32_t> sel;
    for (int32_t i = 0; items && i < count; ++i) sel.insert(items[i]);
    FRasterSelection = std::move(sel);
    FLayerValid = false;
    if (FUpdating == 0) Invalidate();
}

void TChartViewerCore::SetS57ChartSelection(const TS57Sel *items, int32_t count, int32_t &err) {
    err = KvErr::Ok;
    if (count < 0 || (count > 0 && !items)) {
        err = KvErr::InvalidArgument;
        return;
    }
    FS57Selection.clear();
    for (int32_t i = 0; i < count; ++i) FS57Selection[items[i].Chart] = items[i];
    FHasS57Selection = true;
    FLayerValid = false;
    if (FUpdating == 0) Invalidate();
}

void TChartViewerCore::RefreshCharts() {
    FLayerValid = false;
    Invalidate();
}

void TChartViewerCore::CancelChartLoading() {
    ++FGeneration;
    FRasterWanted->Generation = FGeneration;
    FPool.clear();
    FLoading.clear();
    FRasterPool.clear();
    FRasterLoading.clear();
}

void TChartViewerCore::HandleChartLoaded(intptr_t) {
    // Loaded cells are taken over as they arrive; the message only asks for a fresh picture.
    FLayerValid = false;
}

bool TChartViewerCore::RasterShown(charts::TRasterChart *c) const {
    if (FRasterSelection && !FRasterSelection->count(c->CatalogueHandle())) return false;
    return c->Header().Ok;
}

bool TChartViewerCore::CellShown(charts::TChart *c) const {
    if (c->IsHiddenInManager() || !c->Header().Ok) return false;
    if (!FHasS57Selection) return true;
    auto it = FS57Selection.find(c->CatalogueHandle());
    return it != FS57Selection.end() && it->second.Shown != 0;
}

QRectF TChartViewerCore::CellBox(charts::TChart *c) const {
    auto it = FLoaded.find(c->Header().FileName);
    if (it != FLoaded.end() && it->second && !it->second->Box.isNull()) return it->second->Box;
    return BoundsToMercator(c->Header().Bounds);
}

QRectF TChartViewerCore::RasterBox(charts::TRasterChart *c) const { return BoundsToMercator(c->Header().Bounds); }

std::vector<IRasterChart *> TChartViewerCore::ViewCharts() const {
    std::vector<IRasterChart *> out;
    const QRectF view = FView.MercatorBounds();
    auto visible = [&](charts::TRasterChart *c) { return RasterShown(c) && RasterBox(c).intersects(view); };
    auto *back = dynamic_cast<charts::TRasterChart *>(FBackChart);
    auto *front = dynamic_cast<charts::TRasterChart *>(FFrontChart);
    if (back && visible(back)) out.push_back(back);
    for (auto *c : FRaster)
        if (c != back && c != front && visible(c)) out.push_back(c);
    if (front && visible(front)) out.push_back(front);
    return out;
}

std::vector<charts::TChart *> TChartViewerCore::ShownCells() const {
    std::vector<charts::TChart *> out;
    const QRectF view = FView.MercatorBounds();
    for (auto *c : FCells)
        if (CellShown(c) && Meets(CellBox(c), view)) out.push_back(c);
    return out;
}

std::vector<IRasterChart *> TChartViewerCore::RasterChartsAt(const QPointF &pixel) const {
    std::vector<IRasterChart *> out;
    for (IRasterChart *c : ViewCharts()) {
        auto *r = static_cast<charts::TRasterChart *>(c);
        const QPolygonF outline = RasterChartOutline(r->GetGeodeticReference(), r->Header().Width,
                                                     r->Header().Height, FView);
        if (outline.containsPoint(pixel, Qt::OddEvenFill)) out.push_back(c);
    }
    std::reverse(out.begin(), out.end());  // topmost first
    return out;
}

std::vector<IChart *> TChartViewerCore::S57ChartsAt(const QPointF &pixel) const {
    std::vector<IChart *> out;
    const QPointF m = FView.ToMercator().map(pixel);
    for (auto *c : ShownCells())
        if (Meets(CellBox(c), PointArea(m))) out.push_back(c);
    std::reverse(out.begin(), out.end());
    return out;
}

void TChartViewerCore::RequestLoads(const TViewState &view) {
    const QRectF box = view.MercatorBounds();
    int budget = FLoader ? std::max(1, FLoader->GetMaxChartLoad()) : 20;
    for (auto *c : FCells) {
        if (!CellShown(c) || !Meets(BoundsToMercator(c->Header().Bounds), box)) continue;
        const QString file = c->Header().FileName;
        if (FLoaded.count(file) || FLoading.count(file) || FChartErrors.count(file)) continue;
        if (TS57CellPtr cached = CachedS57Cell(file)) {
            FLoaded[file] = cached;
            continue;
        }
        if (budget-- <= 0) break;
        FLoading.insert(file);
        const int generation = FGeneration;
        QObject *receiver = FReceiver.get();
        FPool.start([this, file, generation, receiver] {
            QString error;
            TS57CellPtr cell = LoadS57Cell(file, error);
            // The receiver lives on the GUI thread; the call is dropped if it is gone.
            QMetaObject::invokeMethod(receiver, [this, file, cell, error, generation] {
                OnCellLoaded(file, cell, error, generation);
            }, Qt::QueuedConnection);
        });
    }
}

void TChartViewerCore::OnCellLoaded(const QString &file, TS57CellPtr cell, const QString &error, int generation) {
    if (generation != FGeneration) return;
    FLoading.erase(file);
    if (cell) {
        FLoaded[file] = std::move(cell);
    } else {
        FChartErrors[file] = error;
        for (auto *c : FCells)
            if (c->Header().FileName == file)
                c->ReportProblem(QStringLiteral("The cell could not be loaded: %1").arg(error));
    }
    FLayerValid = false;
    PostToWindow(ViewerMessage::ChartLoaded);
    Invalidate();
}

bool TChartViewerCore::RequestRasterTiles(const TViewState &view) {
    struct TJob {
        charts::TRasterChart *Chart;
        std::shared_ptr<TRasterSource> Source;
        TTileBand Band;
        bool Overview;
        double Distance;  // of the band's middle from the view's, in chart pixels
    };
    std::vector<TJob> jobs;
    std::set<TTileKey> wanted;
    TRasterTileCache &cache = TRasterTileCache::Instance();
    for (auto *c : RasterChartsDrawn(view)) {
        const QString &file = c->Header().FileName;
        if (FChartErrors.count(file)) continue;
        IGeodeticCalibration *cal = c->GetGeodeticReference();
        const int w = c->Header().Width, h = c->Header().Height;
        const int level = RasterViewLevel(cal, w, h, view);
        const TTileMask mask = RasterTilesInView(cal, w, h, view, level);
        if (!mask.Any()) continue;
        TDouble2 middle{w / 2.0, h / 2.0};
        cal->GeoToPixel(middle, view.GeoOf(view.CenterPixel()));
        std::shared_ptr<TRasterSource> source = cache.Source(file, w, h);
        // Every tile of the mask is wanted; runs of those neither held nor on their way are
        // bands to decode. Returns whether any tile of the mask is not held yet.
        auto collect = [&](const TTileMask &m, bool overview) {
            bool lacking = false;
            auto needed = [&](int x, int y) {
                if (!m.At(x, y)) return false;
                const TTileKey key{file, m.Level, x, y};
                wanted.insert(key);
                const bool loading = FRasterLoading.count(key) > 0;
                const bool held = !loading && !cache.Find(key).isNull();
                lacking = lacking || !held;
                return !held && !loading;
            };
            for (int y = 0; y < m.TilesY; ++y)
                for (int x = 0; x < m.TilesX;) {
                    if (!needed(x, y)) {
                        ++x;
                        continue;
                    }
                    TTileBand band{m.Level, y, x, x + 1};
                    while (band.X1 < m.TilesX && needed(band.X1, y)) ++band.X1;
                    const double bx = (band.X0 + band.X1) / 2.0 * TileSize * (1 << m.Level);
                    const double by = (band.Y + 0.5) * TileSize * (1 << m.Level);
                    jobs.push_back({c, source, band, overview, std::hypot(bx - middle.X, by - middle.Y)});
                    x = band.X1;
                }
            return lacking;
        };
        // While the view's own level is being read, the chart at a coarse level (a few tiles
        // for all of it) stands in for it: that is read first.
        // A view at that level or coarser needs no more than it.
        const int overview = OverviewRasterLevel(w, h);
        if (collect(mask, level >= overview) && level < overview) collect(mask.AtLevel(overview), true);
    }
    // What this view needs stays while it stands, whatever the bound: else a view needing
    // more than the bound holds drops its own tiles as the last arrive, and asks again.
    cache.Keep(this, wanted);
    {
        std::lock_guard lock(FRasterWanted->Mutex);
        FRasterWanted->Keys = std::move(wanted);
    }
    std::stable_sort(jobs.begin(), jobs.end(), [](const TJob &a, const TJob &b) {
        return a.Overview != b.Overview ? a.Overview : a.Distance < b.Distance;
    });
    const qint64 set = GRasterDecodeNowBudget.load(std::memory_order_relaxed);
    const qint64 budget = set >= 0 ? set : RasterDecodeNowBudget;
    qint64 spent = 0;
    bool decodedNow = false, later = false;
    for (const TJob &job : jobs) {
        if (FChartErrors.count(job.Chart->Header().FileName)) continue;
        if (!later) {
            const qint64 cost = job.Source->Cost(job.Band);
            QString error;
            if (!job.Source->Open(error)) {
                NoteRasterError(job.Chart, error);
                continue;
            }
            // The chart at its coarse level stands in for the rest at once, within a larger
            // budget of its own: a GeoTIFF's strips span the chart's width, so its few rows
            // cost what a KAP's rows do not, and within the drawing's budget its first drawing
            // showed nothing until a decoder job was done. Still a bound: a view over many
            // charts is not held for the coarse levels of them all.
            if (spent + cost <= budget || (job.Overview && spent + cost <= OverviewBudgetFactor * budget)) {
                spent += cost;
                std::vector<QImage> tiles;
                if (job.Source->Decode(job.Band, tiles, error)) {
                    cache.Store(*job.Source, job.Band, tiles);
                    decodedNow = true;
                    continue;
                }
                // A chart fails only for a reason the reader or GDAL gave; without one the
                // band is left to a decoder job.
                if (!error.isEmpty()) NoteRasterError(job.Chart, error);
                else StartRasterDecode(job.Source, job.Band, job.Overview ? 1 : 0);
                continue;
            }
            // The order stays: what is nearer the middle is not left behind what is not.
            later = true;
        }
        StartRasterDecode(job.Source, job.Band, job.Overview ? 1 : 0);
    }
    return decodedNow;
}

void TChartViewerCore::StartRasterDecode(const std::shared_ptr<TRasterSource> &source, const TTileBand &band,
                                         int priority) {
    for (int x = band.X0; x < band.X1; ++x) FRasterLoading.insert(TTileKey{source->File(), band.Level, x, band.Y});
    const int threads = ChartDrawThreads();
    if (FRasterPool.maxThreadCount() != threads) FRasterPool.setMaxThreadCount(threads);
    const int generation = FGeneration;
    QObject *receiver = FReceiver.get();
    std::shared_ptr<TRasterWanted> wanted = FRasterWanted;
    FRasterPool.start(
        [this, source, band, generation, receiver, wanted] {
            std::vector<QImage> tiles;
            QString error;
            bool decoded = false;
            if (wanted->Generation == generation && wanted->Wants(source->File(), band)) {
                decoded = source->Decode(band, tiles, error, [&] { return wanted->Generation != generation; });
                if (decoded) TRasterTileCache::Instance().Store(*source, band, tiles);
            }
            // The receiver lives on the GUI thread; the call is dropped if it is gone.
            QMetaObject::invokeMethod(
                receiver,
                [this, file = source->File(), band, decoded, error, generation] {
                    OnRasterDecoded(file, band, decoded, error, generation);
                },
                Qt::QueuedConnection);
        },
        priority);
}

void TChartViewerCore::OnRasterDecoded(const QString &file, const TTileBand &band, bool decoded,
                                       const QString &error, int generation) {
    if (generation != FGeneration) return;
    for (int x = band.X0; x < band.X1; ++x) FRasterLoading.erase(TTileKey{file, band.Level, x, band.Y});
    if (!error.isEmpty())
        for (auto *c : FRaster)
            if (c->Header().FileName == file) NoteRasterError(c, error);
    if (decoded) {
        FLayerValid = false;
        Invalidate();
    } else if (error.isEmpty() && FRasterWanted->Wants(file, band)) {
        // Let go while out of view, and in view again since: the next drawing asks anew.
        Invalidate();
    }
}

void TChartViewerCore::NoteRasterError(charts::TRasterChart *chart, const QString &error) {
    // Reported once per message, not once per frame.
    QString &known = FChartErrors[chart->Header().FileName];
    if (known != error) chart->ReportProblem(QStringLiteral("The chart could not be drawn: %1").arg(error));
    known = error;
}

void TChartViewerCore::PostToWindow(uint32_t message) {
    // The window handle is the hosting QWidget, whose QObject base sits at its start.
    if (FWindow)
        QCoreApplication::postEvent(static_cast<QObject *>(FWindow), new QEvent(QEvent::Type(message)));
}

// ---- view ----

double TChartViewerCore::ScreenMetresPerPixel() const {
    if (!FWidthMonitorAuto && FWidthMonitorMM > 0) {
        const QScreen *s = QGuiApplication::primaryScreen();
        const int px = s ? s->geometry().width() : 1920;
        return FWidthMonitorMM / 1000.0 / std::max(1, px);
    }
    const QScreen *s = QGuiApplication::primaryScreen();
    const double dpi = s && s->physicalDotsPerInchX() > 20 ? s->physicalDotsPerInchX() : 96.0;
    return 0.0254 / dpi;
}

double TChartViewerCore::PaperDeviceScale(double paperMetresPerPixel) const {
    const double scale = paperMetresPerPixel > 0 ? ScreenMetresPerPixel() / paperMetresPerPixel : 1.0;
    return std::isfinite(scale) && scale > 0 ? scale : 1.0;
}

void TChartViewerCore::SetViewRect(int32_t, int32_t, int32_t width, int32_t height) {
    if (width == FView.Width && height == FView.Height) return;
    FView.Width = std::max(0, width);
    FView.Height = std::max(0, height);
    ViewChanged();
}

IGeodeticCalibration *TChartViewerCore::GetCalibration() {
    if (!FView.Valid()) return nullptr;
    if (FCalibrationStale || !FCalibration) {
        if (!FCalibration) FCalibration.reset(GeodeticCalibrationCreate());
        TProjectionRef ref;
        // Centred on the view's meridian, the projection stays continuous across 180°
        // wherever the view looks.
        GeodeticRefInitMercator(ref, std::remainder(MercatorLon(FView.Center.x()), 2 * M_PI), WgsDatum());
        const double w = FView.Width, h = FView.Height;
        const TDouble2 p1{0, 0}, p2{w, 0}, p3{w, h};
        const TGeoPoint c1 = FView.GeoOf({0, 0}), c2 = FView.GeoOf({w, 0}), c3 = FView.GeoOf({w, h});
        int32_t err = 0;
        FCalibration->Init(p1, p2, p3, c1, c2, c3, FView.Width, FView.Height, ref, err);
        FCalibrationStale = false;
    }
    return FCalibration.get();
}

void TChartViewerCore::SetView(const TViewState &view) {
    FView.Center = view.Center;
    FView.MetresPerPixel = std::clamp(view.MetresPerPixel, MinMetresPerPixel, MaxMetresPerPixel);
    FView.Rotation = std::remainder(view.Rotation, 2 * M_PI);
    FHasView = true;
    ViewChanged();
}

void TChartViewerCore::SetCalibration(IGeodeticCalibration *cal) {
    TViewState v = FView;
    if (ViewFromCalibration(cal, FView.Width, FView.Height, v)) {
        // The saved view's centre goes to this view's centre.
        SetView(v);
    }
}

double TChartViewerCore::GetScale() const {
    const double lat = MercatorLat(FView.Center.y());
    const double groundPerPixel = FView.MetresPerPixel / MercatorScaleFactor(lat);
    return groundPerPixel / ScreenMetresPerPixel();
}

void TChartViewerCore::Pan(int32_t dx, int32_t dy) {
    TViewState v = FView;
    v.Place(FView.Center, FView.CenterPixel() + QPointF(dx, dy));
    SetView(v);
}

void TChartViewerCore::ZoomAt(double factor, const QPointF &point) {
    if (!(factor > 0) || !std::isfinite(factor)) return;
    const QPointF m = FView.ToMercator().map(point);
    TViewState v = FView;
    v.MetresPerPixel = std::clamp(FView.MetresPerPixel / factor, MinMetresPerPixel, MaxMetresPerPixel);
    v.Place(m, point);
    SetView(v);
}

void TChartViewerCore::Zoom100At(const TGeoPoint &pos, const QPointF &point) {
    const QPointF m = GeoToMercator(pos);
    double mpp = 0;
    auto *focus = dynamic_cast<charts::TRasterChart *>(FFrontChart);
    std::vector<charts::TRasterChart *> candidates;
    if (focus) candidates.push_back(focus);
    for (auto it = FRaster.rbegin(); it != FRaster.rend(); ++it) candidates.push_back(*it);
    for (auto *c : candidates) {
        if (!RasterShown(c) || !RasterBox(c).contains(m)) continue;
        IGeodeticCalibration *cal = c->GetGeodeticReference();
        if (!cal || cal->HasError()) continue;
        TDouble2 p;
        cal->GeoToPixel(p, pos);
        TGeoPoint g0, g1;
        cal->PixelToGeo(g0, p);
        cal->PixelToGeo(g1, TDouble2{p.X + 1, p.Y});
        if (g0.Lat == GeoPointNoPosition || g1.Lat == GeoPointNoPosition) continue;
        const QPointF d = GeoToMercator(g1) - GeoToMercator(g0);
        mpp = std::hypot(d.x(), d.y());
        break;
    }
    if (!(mpp > 0)) {
        // No raster chart there: an S-57 cell at its compilation scale.
        for (auto *c : ShownCells())
            if (Meets(CellBox(c), PointArea(m)) && c->GetScale() > 0) {
                mpp = c->GetScale() * ScreenMetresPerPixel() * MercatorScaleFactor(pos.Lat);
                break;
            }
    }
    TViewState v = FView;
    if (mpp > 0) v.MetresPerPixel = mpp;
    v.Place(m, point);
    SetView(v);
}

void TChartViewerCore::ZoomToMercator(const QRectF &box) {
    if (box.isEmpty() || !FView.Valid()) {
        if (!box.isEmpty()) {
            FView.Center = box.center();
            FHasView = true;
        }
        return;
    }
    TViewState v = FView;
    v.Rotation = 0;
    v.Center = box.center();
    v.MetresPerPixel = std::max(box.width() / FView.Width, box.height() / FView.Height) * 1.05;
    SetView(v);
}

void TChartViewerCore::ZoomToChart(IRasterChart *chart) {
    auto *r = dynamic_cast<charts::TRasterChart *>(chart);
    if (r) ZoomToMercator(RasterBox(r));
}

void TChartViewerCore::ZoomToS57Chart(IChart *chart) {
    auto *c = dynamic_cast<charts::TChart *>(chart);
    if (c) ZoomToMercator(CellBox(c));
}

void TChartViewerCore::ZoomToBackgroundMap() {
    TViewState v = FView;
    v.Center = GeoToMercator({52.0 * M_PI / 180, 5.0 * M_PI / 180});
    v.MetresPerPixel = FView.Width > 0 ? 2 * M_PI * WgsA / FView.Width / 8 : 1000.0;
    v.Rotation = 0;
    SetView(v);
}

void TChartViewerCore::SetViewRotation(double angle) {
    if (!std::isfinite(angle)) return;
    TViewState v = FView;
    v.Rotation = angle;
    SetView(v);
}

void TChartViewerCore::ViewChanged() {
    FCalibrationStale = true;
    const TGeoPoint c = FView.GeoOf(FView.CenterPixel());
    FCenterPos = c;
    FCenterPoint = TDouble2{FView.Width / 2.0, FView.Height / 2.0};
    if (FMouseInside) FMousePos = FView.GeoOf(MousePixel());
    if (FHooks) FHooks->HookViewChanged();
    if (FCalChangeCb) FCalChangeCb(FCalChangeData);
    Invalidate();
}

// ---- mouse ----

void TChartViewerCore::MouseDown(int32_t button, uint32_t shift, int32_t x, int32_t y) {
    FMouseInside = true;
    FMousePoint = {x, y};
    FMousePos = FView.GeoOf(MousePixel());
    FDragMoved = false;
    if (FHooks && FHooks->HookMouseDown(button, shift, MousePixel())) return;
    if (button == ViewerMouseButton::Left) {
        FDragging = true;
        FDragLast = QPointF(x, y);
    }
}

void TChartViewerCore::MouseMove(uint32_t shift, int32_t x, int32_t y) {
    FMouseInside = true;
    FMousePoint = {x, y};
    FMousePos = FView.GeoOf(MousePixel());
    if (FHooks && FHooks->HookMouseMove(shift, MousePixel())) return;
    if (FDragging) {
        const QPointF d = QPointF(x, y) - FDragLast;
        if (d.manhattanLength() >= 1) {
            FDragMoved = true;
            FDragLast = QPointF(x, y);
            Pan(int(d.x()), int(d.y()));
        }
    } else if (FHighlightChartAtMouse) {
        Invalidate();
    }
}

void TChartViewerCore::MouseUp(int32_t button, uint32_t shift, int32_t x, int32_t y) {
    FMousePoint = {x, y};
    FMousePos = FView.GeoOf(MousePixel());
    const bool moved = FDragMoved;
    FDragging = false;
    FDragMoved = false;
    if (FHooks) FHooks->HookMouseUp(button, shift, MousePixel(), moved);
}

void TChartViewerCore::MouseLeave() {
    FMouseInside = false;
    FDragging = false;
    FMousePos = {GeoPointNoPosition, GeoPointNoPosition};
    if (FHighlightChartAtMouse) Invalidate();
}

// ---- drawing ----

TS57DrawParams TChartViewerCore::S57Params(const TViewState &view, double paperMetresPerPixel) const {
    TS57DrawParams p;
    p.View = &view;
    const double lat = MercatorLat(view.Center.y());
    p.ScaleDenominator = view.MetresPerPixel / MercatorScaleFactor(lat) /
                         (paperMetresPerPixel > 0 ? paperMetresPerPixel : ScreenMetresPerPixel());
    p.S52 = S52ActiveSettings(FS52);
    p.Viewer = p.S52.Viewers[size_t(FViewerIndex)];
    p.DepthUnit = FDepthUnit;
    p.BoundsOnly = FS57BoundsOnly;
    p.LightSectors = FLightSectors;
    // Millimetres on screen, so the arcs keep their size whatever the zoom.
    p.SectorPixelsPerHeightM = FSectorRadiusMMPer10M / 1000.0 / 10.0 / ScreenMetresPerPixel();
    // Paper shows the symbols and texts as many millimetres high as the screen does.
    p.DeviceScale = PaperDeviceScale(paperMetresPerPixel);
    return p;
}

uint64_t TChartViewerCore::SettingsKey() const {
    const TS52Settings &s = S52ActiveSettings(FS52);
    const TS52ViewerSettings &v = s.Viewers[size_t(FViewerIndex)];
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](double x) { h = (h ^ std::hash<double>{}(x)) * 1099511628211ull; };
    for (double x : {double(s.BoundaryStyle), double(s.SymbolStyle), double(s.ColorScheme), double(s.DepthShallowM),
                     double(s.DepthSafeM), double(s.DepthDeepM), double(s.MaxBuoyScamin), double(s.TextScale),
                     double(v.Category), double(v.Flags), double(v.WaterLevelOffsetM), double(FDepthUnit),
                     double(FClearColour), double(FColourFactors[0]), double(FColourFactors[1]),
                     double(FColourFactors[2]), double(FColourFactors[3]), double(FS57BoundsOnly),
                     double(FShowChartBounds), double(NightScreenWhite()), double(s.CheckFeatureTime),
                     double(FLightSectors), double(FSectorRadiusMMPer10M)})
        mix(x);
    // Date-dependent features change with the day they are judged by (today, or the planning
    // time being explored).
    if (s.CheckFeatureTime) mix(double(S52FeatureDay(s).toJulianDay()));
    return h;
}

void TChartViewerCore::RenderCharts(QImage &image, const TViewState &view, const QRect &clip,
                                    double paperMetresPerPixel) {
    RenderChartsCounting(image, view, clip, paperMetresPerPixel);
}

int TChartViewerCore::RenderChartsCounting(QImage &image, const TViewState &view, const QRect &clip,
                                           double paperMetresPerPixel) {
    if (clip != image.rect()) {
        // A strip: drawn as a small view of its own, so only what lies in it is visited.
        QImage part(clip.size(), QImage::Format_ARGB32_Premultiplied);
        const int missing = RenderChartsCounting(part, StripView(view, clip), part.rect(), paperMetresPerPixel);
        QPainter p(&image);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(clip.topLeft(), part);
        return missing;
    }
    // Everything a band needs is read here, on the viewer's thread; the display filters judge
    // the scale at the whole view's centre, so every band shows the same features.
    TChartFrame frame;
    frame.Params = S57Params(view, paperMetresPerPixel);
    frame.Raster = RasterChartsDrawn(view);
    // A chart makes its calibration when first asked; here, before the bands share it. Its
    // tiles are gathered here too: the bands read them without the cache.
    int missing = 0;
    for (auto *c : frame.Raster) {
        const QString &file = c->Header().FileName;
        QString error;
        frame.Pictures.push_back(GatherRasterPicture(file, c->GetGeodeticReference(), c->Header().Width,
                                                     c->Header().Height, view,
                                                     FDecodeRasterNow && !FChartErrors.count(file), error));
        missing += frame.Pictures.back().Missing;
        if (!error.isEmpty()) NoteRasterError(c, error);
        const auto &layers = frame.Pictures.back().Layers;
        if (std::any_of(layers.begin(), layers.end(), [](const TRasterLayer &l) { return l.Held > 0; }))
            FRasterDrawn.insert(file);
    }
    for (auto *c : FCells) {
        auto it = FLoaded.find(c->Header().FileName);
        if (CellShown(c) && it != FLoaded.end() && it->second) {
            frame.Cells.push_back({CellBox(c), it->second});
            if (S57CellDrawsFeatures(*it->second, frame.Params)) FCellsDrawn.insert(it->first);
        }
    }
    const int threads = ChartDrawThreads();
    const int bands = std::min({threads, image.height() / MinBandRows,
                                int(qint64(image.width()) * image.height() / MinBandPixels)});
    std::vector<TChartErrors> errors(size_t(std::max(bands, 1)));
    if (bands <= 1) {
        DrawChartFrame(image, view, frame, errors[0]);
    } else {
        // Horizontal bands of the picture drawn at once, each as a view of its own (as the
        // strips of a pan are) straight into its rows.
        if (FDrawPool.maxThreadCount() != threads - 1) FDrawPool.setMaxThreadCount(threads - 1);
        uchar *bits = image.bits();
        const qsizetype bpl = image.bytesPerLine();
        QSemaphore done;
        for (int b = 0; b < bands; ++b) {
            // Borders on the raster's grid rows, so that a band resamples what the whole would.
            auto border = [&](int k) {
                return k == bands ? image.height() : image.height() * k / bands / RasterGridStep * RasterGridStep;
            };
            const int top = border(b), bottom = border(b + 1);
            const QRect rows(0, top, image.width(), bottom - top);
            auto draw = [this, &frame, &errors, &done, &view, b, rows, bits, bpl, format = image.format(),
                         picture = QRectF(image.rect().translated(0, -rows.top()))] {
                QImage band(bits + rows.top() * bpl, rows.width(), rows.height(), bpl, format);
                DrawChartFrame(band, StripView(view, rows), frame, errors[size_t(b)], picture);
                done.release();
            };
            if (b + 1 < bands) FDrawPool.start(draw);
            else draw();
        }
        done.acquire(bands);
    }
    for (const TChartErrors &band : errors)
        for (const auto &[chart, error] : band) NoteRasterError(chart, error);
    return missing;
}

int32_t TChartViewerCore::DrawnCount(bool raster) const {
    const auto count = [](const auto &charts, const std::set<QString> &drawn) {
        return int32_t(std::count_if(charts.begin(), charts.end(),
                                     [&](auto *c) { return drawn.count(c->Header().FileName) > 0; }));
    };
    return raster ? count(FRaster, FRasterDrawn) : count(FCells, FCellsDrawn);
}

std::vector<charts::TRasterChart *> TChartViewerCore::RasterChartsDrawn(const TViewState &view) const {
    const QRectF box = view.MercatorBounds();
    std::vector<charts::TRasterChart *> raster;
    auto *back = dynamic_cast<charts::TRasterChart *>(FBackChart);
    auto *front = dynamic_cast<charts::TRasterChart *>(FFrontChart);
    auto visible = [&](charts::TRasterChart *c) { return RasterShown(c) && RasterBox(c).intersects(box); };
    if (back && visible(back)) raster.push_back(back);
    for (auto *c : FRaster)
        if (c != back && c != front && visible(c)) raster.push_back(c);
    if (front && visible(front)) raster.push_back(front);
    return raster;
}

// Runs on any thread: reads the frame and the viewer's plain settings, writes only image
// and errors.
void TChartViewerCore::DrawChartFrame(QImage &image, const TViewState &view, const TChartFrame &frame,
                                      TChartErrors &errors, const QRectF &picture) const {
    {
        QPainter fill(&image);
        fill.fillRect(image.rect(), QColor::fromRgba(FClearColour));
    }
    TRasterDrawParams rp;
    rp.View = &view;
    rp.ColourFactors = FColourFactors;
    const QRectF box = view.MercatorBounds();
    for (size_t i = 0; i < frame.Raster.size(); ++i) {
        charts::TRasterChart *c = frame.Raster[i];
        if (!RasterBox(c).intersects(box)) continue;
        QString error;
        DrawRasterChart(image, frame.Pictures[i], c->GetGeodeticReference(), c->Header().Width, c->Header().Height,
                        rp, error);
        if (!error.isEmpty()) errors.emplace_back(c, error);
    }
    ConvertForNight(image);
    QPainter painter(&image);
    painter.setClipRect(image.rect());
    TViewState copy = view;
    TS57DrawParams sp = frame.Params;
    sp.View = &copy;
    sp.Picture = picture;
    for (const TChartFrame::TCell &cell : frame.Cells) {
        const TWorldShifts shifts = WorldShiftsMeeting(cell.Box, box);
        for (int k = shifts.First; k <= shifts.Last; ++k) {
            LookAtCopy(copy, view, shifts.Offset(k));
            DrawS57Cell(painter, *cell.Data, sp);
        }
    }
    if (FShowChartBounds) {
        auto *front = dynamic_cast<charts::TRasterChart *>(FFrontChart);
        painter.setRenderHint(QPainter::Antialiasing, true);
        for (auto *c : frame.Raster) {
            if (c->GetBorderHidden()) continue;
            painter.setPen(QPen(c == front ? QColor(220, 0, 0) : QColor(120, 120, 120), c == front ? 2 : 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawPolygon(RasterChartOutline(c->GetGeodeticReference(), c->Header().Width, c->Header().Height, view));
        }
    }
}

void TChartViewerCore::Render(IBmp32 *target) {
    QImage *image = Bmp32Image(target);
    if (!image || image->isNull()) return;
    if (image->width() != FView.Width || image->height() != FView.Height)
        SetViewRect(0, 0, image->width(), image->height());
    RequestLoads(FView);
    // Tiles decoded just now fill holes of the picture kept only where it had any; otherwise
    // they lie where a pan uncovers.
    if (RequestRasterTiles(FView) && !FLayerComplete) FLayerValid = false;
    const uint64_t key = SettingsKey();
    const bool samePlane = FLayerValid && FLayerKey == key && FLayer.size() == image->size() &&
                           FLayerView.MetresPerPixel == FView.MetresPerPixel &&
                           FLayerView.Rotation == FView.Rotation;
    QPointF shift;
    if (samePlane) shift = FView.ToPixel().map(FLayerView.Center) - FLayerView.CenterPixel();
    const double sx = std::round(shift.x()), sy = std::round(shift.y());
    const bool reuse = samePlane && std::fabs(shift.x() - sx) < 1e-6 && std::fabs(shift.y() - sy) < 1e-6 &&
                       std::fabs(sx) < image->width() && std::fabs(sy) < image->height();
    if (reuse && (sx != 0 || sy != 0)) {
        // A pan: move what is drawn and draw the uncovered strips only.
        const QImage old = FLayer;
        {
            QPainter p(&FLayer);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(QPointF(sx, sy), old);
        }
        const int w = FLayer.width(), h = FLayer.height(), dx = int(sx), dy = int(sy);
        int missing = 0;
        if (dx > 0) missing += RenderChartsCounting(FLayer, FView, QRect(0, 0, dx, h), 0);
        if (dx < 0) missing += RenderChartsCounting(FLayer, FView, QRect(w + dx, 0, -dx, h), 0);
        if (dy > 0) missing += RenderChartsCounting(FLayer, FView, QRect(0, 0, w, dy), 0);
        if (dy < 0) missing += RenderChartsCounting(FLayer, FView, QRect(0, h + dy, w, -dy), 0);
        FLayerComplete = FLayerComplete && missing == 0;
    } else if (!reuse) {
        if (FLayer.size() != image->size()) FLayer = QImage(image->size(), QImage::Format_ARGB32_Premultiplied);
        FLayerComplete = RenderChartsCounting(FLayer, FView, FLayer.rect(), 0) == 0;
    }
    FLayerView = FView;
    FLayerKey = key;
    FLayerValid = true;
    // Into the target's own storage when it fits: no new picture to allocate and fault in.
    if (image->size() == FLayer.size() && image->format() == FLayer.format() &&
        image->bytesPerLine() == FLayer.bytesPerLine())
        std::memcpy(image->bits(), FLayer.constBits(), size_t(FLayer.sizeInBytes()));
    else
        *image = FLayer.copy();
    if (FHooks || FHighlightChartAtMouse) {
        QPainter painter(image);
        if (FHighlightChartAtMouse && FMouseInside) {
            const auto at = RasterChartsAt(MousePixel());
            if (!at.empty()) {
                auto *c = static_cast<charts::TRasterChart *>(at.front());
                painter.setPen(QPen(QColor(255, 140, 0), 2));
                painter.drawPolygon(RasterChartOutline(c->GetGeodeticReference(), c->Header().Width,
                                                       c->Header().Height, FView));
            }
        }
        if (FHooks) FHooks->DrawOverlays(painter, FView);
    }
}

void TChartViewerCore::PrintTile(IGeodeticCalibration *tileCal, IBmp32 *bitmap, double resolution) {
    QImage *image = Bmp32Image(bitmap);
    if (!image || image->isNull()) return;
    TViewState v;
    if (!ViewFromCalibration(tileCal, image->width(), image->height(), v)) return;
    // The tile's centre pixel is the calibration's centre; shift for the bitmap's size.
    v.Place(v.Center, QPointF(tileCal->GetWidth() / 2.0, tileCal->GetHeight() / 2.0));
    LoadCellsNow(v);
    // A print cannot wait for the decoder jobs either: its raster tiles are decoded here.
    struct TDecodeNow {
        bool &Flag;
        explicit TDecodeNow(bool &flag) : Flag(flag) { Flag = true; }
        ~TDecodeNow() { Flag = false; }
    } decodeNow(FDecodeRasterNow);
    RenderCharts(*image, v, image->rect(), resolution > 0 ? 1.0 / resolution : 0.0);
}

void TChartViewerCore::LoadCellsNow(const TViewState &view) {
    // A print cannot wait for the loader thread: the cells it shows are read here, once the
    // loads under way are done (GDAL's S-57 reader takes one thread at a time). A cell the
    // thread has just read comes from the cache; its queued result changes nothing then.
    const QRectF box = view.MercatorBounds();
    bool waited = false;
    for (auto *c : FCells) {
        if (!CellShown(c) || !BoundsToMercator(c->Header().Bounds).intersects(box)) continue;
        const QString file = c->Header().FileName;
        if (FLoaded.count(file) || FChartErrors.count(file)) continue;
        if (!waited) {
            FPool.waitForDone();
            waited = true;
        }
        QString error;
        TS57CellPtr cell = LoadS57Cell(file, error);
        FLoading.erase(file);
        if (cell) FLoaded[file] = std::move(cell);
        else FChartErrors[file] = error;
    }
}

void TChartViewerCore::Invalidate() {
    if (FInvalidateCb) FInvalidateCb(FInvalidateData);
}

void TChartViewerCore::Repaint() {
    if (FRepaintCb) FRepaintCb(FRepaintData);
}

// ---- pick ----

TS57Object *TChartViewerCore::PickS57(const QPointF &pixel) {
    ClearS57Pick();
    TViewState copy = FView;
    TS57DrawParams p = S57Params(FView);
    p.View = &copy;
    std::vector<charts::TChart *> cells = ShownCells();
    std::reverse(cells.begin(), cells.end());
    charts::TChart *hitChart = nullptr;
    const TS57Feature *hit = nullptr;
    bool second = false;
    const QRectF viewBox = FView.MercatorBounds();
    for (auto *c : cells) {
        auto it = FLoaded.find(c->Header().FileName);
        if (it == FLoaded.end() || !it->second) continue;
        const TWorldShifts shifts = WorldShiftsMeeting(CellBox(c), viewBox);
        int i = -1;
        for (int k = shifts.First; k <= shifts.Last && i < 0; ++k) {
            LookAtCopy(copy, FView, shifts.Offset(k));
            i = HitTestS57(*it->second, p, pixel);
        }
        if (i < 0) continue;
        if (hit) {
            second = true;
            break;
        }
        hit = &it->second->Features[size_t(i)];
        hitChart = c;
    }
    if (!hit) return nullptr;
    FPick = std::make_unique<TS57Object>(hitChart->Header().CellName, *hit, second,
                                         QFileInfo(hitChart->Header().FileName).absolutePath());
    FPickChart = hitChart;
    hitChart->SetPickObject(FPick.get());
    return FPick.get();
}

void TChartViewerCore::ClearS57Pick() {
    if (FPickChart) FPickChart->SetPickObject(nullptr);
    FPickChart = nullptr;
    FPick.reset();
}

}  // namespace kv::render
