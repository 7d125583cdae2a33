// Raster chart pixels as the viewer draws them: 256 × 256 tiles of the chart at full
// resolution (level 0) and at reduced ones. Level n holds the pixel at the middle of every
// 2^n × 2^n square of the chart (the last square of a row or column may be cut short by the
// chart's edge and takes the pixel nearest its middle inside the chart), so a view whose
// pixels cover 2^n chart pixels or more reads only every 2^n-th row and pixel: what GDAL's
// nearest-pixel read into a smaller buffer takes at that factor. The colours are those of
// the full-resolution tiles; the night and dusk colours are made from them in the same way
// afterwards, and a level's pixel lies where its chart pixel lies, so the chart's
// calibration places every level.
//
// Tiles are kept in one process-wide cache (every viewer and print shares it) within a bound
// of memory, least recently used dropped first; what a standing view shows is kept beyond it
// (TRasterTileCache::Keep). Decoding runs on any thread; a band of tiles (one tile row of a
// level, some columns) is the unit of work, since a chart row is read from its start
// whichever columns are wanted.
#pragma once

#include "kernel/TestApi.h"

#include <QHash>
#include <QImage>
#include <QString>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace kv::render {

inline constexpr int TileSize = 256;
// Levels beyond this are never needed: 2^16 chart pixels to a view pixel.
inline constexpr int MaxRasterLevel = 16;

// A chart of size pixels at a level: pixels and tiles along that side.
inline int LevelPixels(int size, int level) { return int((int64_t(size) + (int64_t(1) << level) - 1) >> level); }
inline int LevelTiles(int size, int level) { return (LevelPixels(size, level) + TileSize - 1) / TileSize; }
// The coarsest level a chart needs: where it fits one tile.
int TopRasterLevel(int width, int height);
// The level shown while a finer one is being read: the whole chart in at most 2 × 2 tiles.
int OverviewRasterLevel(int width, int height);

struct TTileKey {
    QString File;
    int Level = 0, X = 0, Y = 0;
    bool operator==(const TTileKey &o) const { return X == o.X && Y == o.Y && Level == o.Level && File == o.File; }
    bool operator<(const TTileKey &o) const;
};
size_t qHash(const TTileKey &k, size_t seed = 0);

// Tiles X0 ≤ x < X1 of tile row Y of a level.
struct TTileBand {
    int Level = 0, Y = 0, X0 = 0, X1 = 0;
};

// One chart file as the decoders read it: through the chart's own row index where the file
// allows (charts/BsbRows.h), otherwise through GDAL. A GDAL dataset is for one thread at a
// time: each decode takes one of the file's own, opening another when all are busy, so no
// thread waits for another's band.
class KVLIB_TEST_API TRasterSource {
public:
    TRasterSource(const QString &file, int width, int height);
    ~TRasterSource();
    TRasterSource(const TRasterSource &) = delete;
    TRasterSource &operator=(const TRasterSource &) = delete;

    const QString &File() const { return FFile; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // Opens the file once (later calls give the first answer; the rows refused later, GDAL's
    // answer); false with GDAL's or the reader's reason in error.
    bool Open(QString &error);
    // Whether the rows are read through the chart's own index (else through GDAL); once open.
    bool ReadsRowsItself() const;
    // The work of decoding band, in pixels written and bytes read: what decides whether a
    // draw may decode it itself. Opens the file; 0 when it cannot be opened.
    qint64 Cost(const TTileBand &band);
    // The band's tiles, one per column (transparent beyond the chart). cancelled is asked
    // between rows; a cancelled decode returns false with an empty error, any other failure
    // gives the reason. Any thread.
    bool Decode(const TTileBand &band, std::vector<QImage> &tiles, QString &error,
                const std::function<bool()> &cancelled = {});

private:
    struct TState;
    bool DecodeGdal(const TTileBand &band, std::vector<QImage> &tiles, QString &error,
                    const std::function<bool()> &cancelled);
    QString FFile;
    int FWidth, FHeight;
    std::mutex FOpenMutex;
    std::unique_ptr<TState> FState;
};

class TRasterTileCache {
public:
    static TRasterTileCache &Instance();

    void SetLimit(qint64 bytes);
    // Drops every tile and the source of file (all when empty): the file is being replaced.
    void Release(const QString &file);
    // A null image when the tile is not held.
    QImage Find(const TTileKey &key);
    // The file's source, made on first use and kept until it is released.
    std::shared_ptr<TRasterSource> Source(const QString &file, int width, int height);
    // Keeps keys from being dropped for the bound's sake while owner's view stands: a view
    // needing more than the bound holds would otherwise drop its own tiles as the last ones
    // arrive and ask for them again for ever. Replaces what owner kept before; owner keeps
    // nothing once it passes an empty set (a viewer does so as it goes). Tiles kept count
    // against the bound, so the cache exceeds it only by what standing views show.
    void Keep(const void *owner, const std::set<TTileKey> &keys);
    // Keeps a decoded band, unless its source was released since (the file changed).
    void Store(const TRasterSource &source, const TTileBand &band, const std::vector<QImage> &tiles);
    qint64 Bytes();

private:
    TRasterTileCache();
    void Trim();
    // The tiles of file (all when empty); the lock held.
    void DropTiles(const QString &file);

    std::mutex FMutex;
    std::list<TTileKey> FLru;
    QHash<TTileKey, std::pair<QImage, std::list<TTileKey>::iterator>> FTiles;
    std::map<QString, std::shared_ptr<TRasterSource>> FSources;
    std::map<const void *, std::set<TTileKey>> FKept;
    QHash<TTileKey, int> FKeptCount;  // how many owners keep each key
    qint64 FBytes = 0;
    qint64 FLimit = 64 * 1024 * 1024;
};

// Upper bound of the tile cache in bytes (the tile manager's cacheBytes), and what it holds.
// GDAL's block cache, which the decoders of files read through GDAL fill, is held within
// GdalBlockCacheBytes of it, whatever the number of decoder threads and of their datasets.
KVLIB_TEST_API void SetRasterTileCacheBytes(qint64 bytes);
KVLIB_TEST_API qint64 GdalBlockCacheBytes(qint64 tileCacheBytes);
KVLIB_TEST_API qint64 RasterTileCacheBytes();
// Drops every tile and open file of chart (before the file is replaced); all when empty.
KVLIB_TEST_API void ReleaseRasterFile(const QString &file);
// Called with the file and band as every decode of a band starts its rows, on the decoding
// thread, with whatever the decode holds of the file held: a test holds a decoder job there.
// Empty to stop.
KVLIB_TEST_API void SetRasterDecodeHook(std::function<void(const QString &file, const TTileBand &band)> hook);

}  // namespace kv::render
