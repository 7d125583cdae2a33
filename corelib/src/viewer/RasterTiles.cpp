#include "viewer/RasterTiles.h"

#include "charts/BsbRows.h"
#include "kernel/GdalDrivers.h"
#include "platform/GdalFiles.h"
#include "platform/RegularFile.h"

#include "KvLibNav6/KvErrorCodes.h"


#include <cpl_error.h>
#include <gdal_priv.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <tuple>

namespace kv::render {

int TopRasterLevel(int width, int height) {
    int level = 0;
    while (level < MaxRasterLevel && (LevelPixels(width, level) > TileSize || LevelPixels(height, level) > TileSize))
        ++level;
    return level;
}

int OverviewRasterLevel(int width, int height) {
    int level = 0;
    while (level < MaxRasterLevel &&
           (LevelPixels(width, level) > 2 * TileSize || LevelPixels(height, level) > 2 * TileSize))
        ++level;
    return level;
}

bool TTileKey::operator<(const TTileKey &o) const {
    return std::tie(Level, Y, X, File) < std::tie(o.Level, o.Y, o.X, o.File);
}

size_t qHash(const TTileKey &k, size_t seed) {
    return ::qHash(k.File, seed) ^ (size_t(k.X) * 7919u) ^ (size_t(k.Y) << 16) ^ (size_t(k.Level) * 0x9E3779B1u);
}

namespace {

constexpr qint64 TileBytes = qint64(TileSize) * TileSize * 4;

// Where a band's pixels come from in the chart.
struct TBandPixels {
    int Factor = 1;
    int Row0 = 0, Row1 = 0;  // level rows of the band
    int Col0 = 0, Col1 = 0;  // level columns of the band
    int Width = 0, Height = 0;
    TBandPixels(const TTileBand &b, int width, int height)
        : Factor(1 << b.Level), Row0(b.Y * TileSize), Row1(std::min(LevelPixels(height, b.Level), (b.Y + 1) * TileSize)),
          Col0(b.X0 * TileSize), Col1(std::min(LevelPixels(width, b.Level), b.X1 * TileSize)), Width(width),
          Height(height) {}
    bool Empty() const { return Row1 <= Row0 || Col1 <= Col0; }
    int Count() const { return Col1 - Col0; }
    int ChartRow(int levelRow) const { return int(std::min<int64_t>(int64_t(levelRow) * Factor + Factor / 2, Height - 1)); }
    int ChartColumn(int levelCol) const {
        return int(std::min<int64_t>(int64_t(levelCol) * Factor + Factor / 2, Width - 1));
    }
};

// Tile pixels come from a pool: a tile let go by the cache gives its memory to one decoded
// later. A new 256 KB block is a fresh mapping from the system, and writing a tile into one
// cost more than its decoding (a page fault every 4 KB). Never destroyed: the last tiles may
// go after every other static object.
class TTilePool {
public:
    static TTilePool &Instance() {
        static auto *pool = new TTilePool;
        return *pool;
    }
    QImage Tile() {
        uchar *data = nullptr;
        {
            std::lock_guard lock(FMutex);
            if (!FFree.empty()) {
                data = FFree.back();
                FFree.pop_back();
            }
        }
        if (!data) data = new uchar[size_t(TileBytes)];
        return QImage(data, TileSize, TileSize, TileSize * 4, QImage::Format_ARGB32_Premultiplied, &TTilePool::Back, data);
    }

private:
    // What is kept beyond the cache's own bound.
    static constexpr size_t MostKept = 32;
    static void Back(void *data) {
        TTilePool &pool = Instance();
        {
            std::lock_guard lock(pool.FMutex);
            if (pool.FFree.size() < MostKept) {
                pool.FFree.push_back(static_cast<uchar *>(data));
                return;
            }
        }
        delete[] static_cast<uchar *>(data);
    }
    std::mutex FMutex;
    std::vector<uchar *> FFree;
};

// The band's tiles, their pixels not set: the decode writes every one within the chart.
std::vector<QImage> NewTiles(const TTileBand &band) {
    std::vector<QImage> tiles;
    for (int x = band.X0; x < band.X1; ++x) tiles.push_back(TTilePool::Instance().Tile());
    return tiles;
}

// What a band's tiles hold beyond the chart's edge is transparent.
void ClearBeyondChart(std::vector<QImage> &tiles, const TBandPixels &px) {
    const int rows = std::max(0, px.Row1 - px.Row0);
    for (size_t t = 0; t < tiles.size(); ++t) {
        const int used = std::clamp(px.Count() - int(t) * TileSize, 0, TileSize);
        QImage &tile = tiles[t];
        for (int y = 0; y < TileSize; ++y) {
            auto *row = reinterpret_cast<QRgb *>(tile.scanLine(y));
            std::fill(row + (y < rows ? used : 0), row + TileSize, QRgb(0));
        }
    }
}

// One level row of colours into the band's tiles.
template <class Colour>
void PutRow(std::vector<QImage> &tiles, const TBandPixels &px, int levelRow, Colour &&colour) {
    const int y = levelRow - px.Row0;
    for (int i = 0; i < px.Count();) {
        auto *row = reinterpret_cast<QRgb *>(tiles[size_t(i / TileSize)].scanLine(y));
        const int end = std::min(px.Count(), (i / TileSize + 1) * TileSize);
        for (int x = i % TileSize; i < end; ++i, ++x) row[x] = colour(i);
    }
}

// The test's hook at the start of every band's rows (SetRasterDecodeHook).
std::mutex GDecodeHookMutex;
std::function<void(const QString &, const TTileBand &)> GDecodeHook;

void CallDecodeHook(const QString &file, const TTileBand &band) {
    std::function<void(const QString &, const TTileBand &)> hook;
    {
        std::lock_guard lock(GDecodeHookMutex);
        hook = GDecodeHook;
    }
    if (hook) hook(file, band);
}

}  // namespace

void SetRasterDecodeHook(std::function<void(const QString &file, const TTileBand &band)> hook) {
    std::lock_guard lock(GDecodeHookMutex);
    GDecodeHook = std::move(hook);
}

struct TRasterSource::TState {
    std::unique_ptr<charts::TBsbRows> Bsb;
    // Set once a row turns out not to be as the format writes it: GDAL reads the file from then on.
    std::atomic<bool> UseGdal{false};
    // GDAL's first open of the file, made under the open mutex: its answer and the colours.
    bool DatasetTried = false;
    bool DatasetOk = false;
    QString DatasetError;
    int Bands = 0;
    int BlockWidth = 1;  // of GDAL's blocks, which it decodes whole
    std::array<QRgb, 256> Palette{};
    // Datasets no decode is using. The lock is held to take or give one back, never across
    // a band: the window's thread decodes beside the decoder jobs.
    std::mutex FreeMutex;
    std::vector<GDALDatasetUniquePtr> Free;
};

namespace {

// GDAL's dataset of file, error set when it cannot be opened.
GDALDatasetUniquePtr OpenChartDataset(const QString &file, QString &error) {
    kv::EnsureGdal();
    CPLPushErrorHandler(CPLQuietErrorHandler);
    CPLErrorReset();
    const char *const drivers[] = {"BSB", "GTiff", nullptr};
    GDALDatasetUniquePtr ds;
    // A pipe put there since the scan would hold the drawing: the chart, and each companion
    // GDAL looks for, goes through the one open of outside files.
    if (kv::CheckRegularFile(file) == KvErr::Ok)
        ds.reset(kv::OpenGdalDataset(file, GDAL_OF_RASTER | GDAL_OF_READONLY, drivers, nullptr));
    if (!ds) {
        const char *msg = CPLGetLastErrorMsg();
        error = msg && *msg ? kv::GdalText(msg) : QStringLiteral("The chart file cannot be read.");
    } else if (ds->GetRasterCount() < 1) {
        error = QStringLiteral("The chart file holds no image.");
        ds.reset();
    }
    CPLPopErrorHandler();
    return ds;
}

// Datasets beyond this many, all given back at once, are closed: there are not more decoding
// threads than that.
constexpr size_t MostFreeDatasets = 8;

}  // namespace

TRasterSource::TRasterSource(const QString &file, int width, int height)
    : FFile(file), FWidth(width), FHeight(height) {}

TRasterSource::~TRasterSource() = default;

bool TRasterSource::Open(QString &error) {
    // Held while the file is first opened, by rows or by GDAL, never across a band.
    std::lock_guard lock(FOpenMutex);
    if (!FState) {
        auto state = std::make_unique<TState>();
        auto rows = std::make_unique<charts::TBsbRows>();
        QString why;
        if (FWidth > 0 && FHeight > 0 && rows->Open(FFile, FWidth, FHeight, why)) state->Bsb = std::move(rows);
        else state->UseGdal = true;
        FState = std::move(state);
    }
    if (FState->UseGdal) {
        // The chart is read through GDAL: it must open now, or the chart is not drawn.
        if (!FState->DatasetTried) {
            FState->DatasetTried = true;
            GDALDatasetUniquePtr ds = OpenChartDataset(FFile, FState->DatasetError);
            if (ds) {
                FState->DatasetOk = true;
                FState->Bands = ds->GetRasterCount();
                int blockWidth = 1, blockHeight = 1;
                ds->GetRasterBand(1)->GetBlockSize(&blockWidth, &blockHeight);
                FState->BlockWidth = std::max(1, blockWidth);
                GDALColorTable *ct = ds->GetRasterBand(1)->GetColorTable();
                for (int i = 0; i < 256; ++i) {
                    const GDALColorEntry *e = ct && i < ct->GetColorEntryCount() ? ct->GetColorEntry(i) : nullptr;
                    FState->Palette[size_t(i)] = e ? qRgb(e->c1, e->c2, e->c3) : qRgb(i, i, i);
                }
                std::lock_guard free(FState->FreeMutex);
                FState->Free.push_back(std::move(ds));
            }
        }
        error = FState->DatasetError;
        return FState->DatasetOk;
    }
    error.clear();
    return true;
}

bool TRasterSource::ReadsRowsItself() const { return FState && !FState->UseGdal; }

qint64 TRasterSource::Cost(const TTileBand &band) {
    QString error;
    if (!Open(error)) return 0;
    const TBandPixels px(band, FWidth, FHeight);
    if (px.Empty()) return 0;
    const qint64 rows = px.Row1 - px.Row0;
    qint64 cost = rows * px.Count();
    if (!FState->UseGdal) {
        for (int j = px.Row0; j < px.Row1; ++j) {
            const int y = px.ChartRow(j);
            cost += FState->Bsb->RowEnd(y) - FState->Bsb->RowStart(y);
        }
    } else {
        // GDAL decodes whole every block the span of a row it reads touches: a strip of a
        // GeoTIFF, or a row of a KAP, is the chart's width, whatever part of it a band wants.
        const int block = std::max(1, FState->BlockWidth);
        const int x0 = px.ChartColumn(px.Col0) / block * block;
        const int x1 = std::min(FWidth, (px.ChartColumn(px.Col1 - 1) / block + 1) * block);
        cost += rows * (x1 - x0);
    }
    return cost;
}

bool TRasterSource::Decode(const TTileBand &band, std::vector<QImage> &tiles, QString &error,
                           const std::function<bool()> &cancelled) {
    error.clear();
    tiles = NewTiles(band);
    const TBandPixels px(band, FWidth, FHeight);
    ClearBeyondChart(tiles, px);
    if (px.Empty()) return true;
    if (!Open(error)) return false;
    if (!FState->UseGdal) {
        charts::TBsbRowReader reader(*FState->Bsb);
        std::vector<int> rows;
        for (int j = px.Row0; j < px.Row1; ++j) rows.push_back(px.ChartRow(j));
        reader.Plan(rows);
        std::vector<uint8_t> values(size_t(px.Count()));
        const std::array<QRgb, 128> &colours = FState->Bsb->Colours();
        CallDecodeHook(FFile, band);
        bool refused = false;
        for (int j = px.Row0; j < px.Row1 && !refused; ++j) {
            if (cancelled && (j - px.Row0) % 16 == 0 && cancelled()) return false;
            QString why;
            if (!reader.Samples(px.ChartRow(j), px.ChartColumn(px.Col0), px.Factor, px.Count(), values.data(), why)) {
                refused = true;
                break;
            }
            PutRow(tiles, px, j, [&](int i) { return colours[values[size_t(i)] & 0x7f]; });
        }
        if (!refused) return true;
        // GDAL knows the variants of the format: it reads this file from now on.
        FState->UseGdal = true;
    }
    // Asked again whoever turned to GDAL: another thread may have set it after this one's open,
    // and GDAL's dataset is opened (or its failure known) only once that thread is through.
    if (!Open(error)) return false;
    return DecodeGdal(band, tiles, error, cancelled);
}

bool TRasterSource::DecodeGdal(const TTileBand &band, std::vector<QImage> &tiles, QString &error,
                               const std::function<bool()> &cancelled) {
    const TBandPixels px(band, FWidth, FHeight);
    TState &state = *FState;
    GDALDatasetUniquePtr ds;
    {
        std::lock_guard lock(state.FreeMutex);
        if (!state.Free.empty()) {
            ds = std::move(state.Free.back());
            state.Free.pop_back();
        }
    }
    // Every other dataset is busy with a band: one more of the file, rather than a wait.
    if (!ds) ds = OpenChartDataset(FFile, error);
    if (!ds) return false;
    struct TGiveBack {
        TState &State;
        GDALDatasetUniquePtr &Dataset;
        ~TGiveBack() {
            std::lock_guard lock(State.FreeMutex);
            if (State.Free.size() < MostFreeDatasets) State.Free.push_back(std::move(Dataset));
        }
    } giveBack{state, ds};
    const int first = px.ChartColumn(px.Col0), span = px.ChartColumn(px.Col1 - 1) - first + 1;
    if (first + span > ds->GetRasterXSize() || px.ChartRow(px.Row1 - 1) >= ds->GetRasterYSize()) {
        error = QStringLiteral("The chart file's image is smaller than its header says.");
        return false;
    }
    const int channels = state.Bands >= 3 ? 3 : 1;
    std::vector<uint8_t> buf(size_t(span) * size_t(channels));
    GDALRasterBand *b1 = ds->GetRasterBand(1);
    CallDecodeHook(FFile, band);
    for (int j = px.Row0; j < px.Row1; ++j) {
        if (cancelled && (j - px.Row0) % 16 == 0 && cancelled()) return false;
        const int y = px.ChartRow(j);
        CPLPushErrorHandler(CPLQuietErrorHandler);
        CPLErr failed = CE_None;
        if (channels == 3) {
            int map[3] = {1, 2, 3};
            failed = ds->RasterIO(GF_Read, first, y, span, 1, buf.data(), span, 1, GDT_Byte, 3, map, 3, 3 * span, 1,
                                  nullptr);
        } else {
            failed = b1->RasterIO(GF_Read, first, y, span, 1, buf.data(), span, 1, GDT_Byte, 1, span, nullptr);
        }
        CPLPopErrorHandler();
        if (failed != CE_None) {
            error = QStringLiteral("The chart image is damaged near pixel %1, %2.").arg(first).arg(y);
            return false;
        }
        const std::array<QRgb, 256> &palette = state.Palette;
        PutRow(tiles, px, j, [&](int i) {
            const size_t at = size_t(px.ChartColumn(px.Col0 + i) - first);
            return channels == 3 ? qRgb(buf[3 * at], buf[3 * at + 1], buf[3 * at + 2]) : palette[buf[at]];
        });
    }
    return true;
}

// ---- cache ----

qint64 GdalBlockCacheBytes(qint64 tileCacheBytes) {
    // Half the tiles' bound: the strips of the bands the decoders are reading with room to
    // spare, so a strip read for one band is mostly still there for the band beside it.
    return std::max<qint64>(tileCacheBytes / 2, 4 * TileBytes);
}

void SetRasterTileCacheBytes(qint64 bytes) { TRasterTileCache::Instance().SetLimit(bytes); }
void ReleaseRasterFile(const QString &file) { TRasterTileCache::Instance().Release(file); }
qint64 RasterTileCacheBytes() { return TRasterTileCache::Instance().Bytes(); }

TRasterTileCache &TRasterTileCache::Instance() {
    static TRasterTileCache cache;
    return cache;
}

TRasterTileCache::TRasterTileCache() {
    // Before the first dataset opens: GDAL's own bound would be a share of the machine.
    kv::SetGdalBlockCacheBytes(GdalBlockCacheBytes(FLimit));
}

void TRasterTileCache::SetLimit(qint64 bytes) {
    std::lock_guard lock(FMutex);
    FLimit = std::max<qint64>(bytes, 16 * TileBytes);
    kv::SetGdalBlockCacheBytes(GdalBlockCacheBytes(FLimit));
    Trim();
}

void TRasterTileCache::Release(const QString &file) {
    std::lock_guard lock(FMutex);
    DropTiles(file);
    if (file.isEmpty()) FSources.clear();
    else FSources.erase(file);
}

void TRasterTileCache::DropTiles(const QString &file) {
    for (auto it = FLru.begin(); it != FLru.end();) {
        if (file.isEmpty() || it->File == file) {
            FTiles.remove(*it);
            FBytes -= TileBytes;
            it = FLru.erase(it);
        } else {
            ++it;
        }
    }
}

QImage TRasterTileCache::Find(const TTileKey &key) {
    std::lock_guard lock(FMutex);
    auto it = FTiles.find(key);
    if (it == FTiles.end()) return QImage();
    FLru.splice(FLru.begin(), FLru, it->second);
    return it->first;
}

std::shared_ptr<TRasterSource> TRasterTileCache::Source(const QString &file, int width, int height) {
    std::lock_guard lock(FMutex);
    auto it = FSources.find(file);
    if (it != FSources.end() && it->second->Width() == width && it->second->Height() == height) return it->second;
    // Another image under the same name: what was decoded from the one before is of no use.
    if (it != FSources.end()) DropTiles(file);
    // A handful of charts is on screen at once: sources no decode holds are let go.
    if (FSources.size() > 32)
        for (auto s = FSources.begin(); s != FSources.end();)
            s = s->second.use_count() == 1 ? FSources.erase(s) : std::next(s);
    auto source = std::make_shared<TRasterSource>(file, width, height);
    FSources[file] = source;
    return source;
}

void TRasterTileCache::Store(const TRasterSource &source, const TTileBand &band, const std::vector<QImage> &tiles) {
    std::lock_guard lock(FMutex);
    auto it = FSources.find(source.File());
    if (it == FSources.end() || it->second.get() != &source) return;
    for (size_t i = 0; i < tiles.size(); ++i) {
        const TTileKey key{source.File(), band.Level, band.X0 + int(i), band.Y};
        auto held = FTiles.find(key);
        if (held != FTiles.end()) {
            held->first = tiles[i];
            FLru.splice(FLru.begin(), FLru, held->second);
            continue;
        }
        FLru.push_front(key);
        FTiles.insert(key, {tiles[i], FLru.begin()});
        FBytes += TileBytes;
    }
    Trim();
}

qint64 TRasterTileCache::Bytes() {
    std::lock_guard lock(FMutex);
    return FBytes;
}

void TRasterTileCache::Keep(const void *owner, const std::set<TTileKey> &keys) {
    std::lock_guard lock(FMutex);
    std::set<TTileKey> &kept = FKept[owner];
    // A view drawn again as it stands keeps the same.
    if (kept == keys && !keys.empty()) return;
    for (const TTileKey &key : kept)
        if (--FKeptCount[key] == 0) FKeptCount.remove(key);
    kept = keys;
    for (const TTileKey &key : kept) ++FKeptCount[key];
    if (kept.empty()) FKept.erase(owner);
    // What the owner no longer keeps may be over the bound.
    Trim();
}

void TRasterTileCache::Trim() {
    for (auto it = FLru.end(); FBytes > FLimit && it != FLru.begin();) {
        --it;
        if (FKeptCount.contains(*it)) continue;
        FTiles.remove(*it);
        it = FLru.erase(it);
        FBytes -= TileBytes;
    }
}

}  // namespace kv::render
