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
// of memory, least recently used dropped first. Decoding runs on any thread; a band of tiles
// (one tile row of a level, some columns) is the unit of work, since a chart row is read
// from its start whichever columns are wanted.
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
// allows (charts/BsbRows.h), otherwise through GDAL (one thread at a time per file).
class KVLIB_TEST_API TRasterSource {
public:
    TRasterSource(const QString &file, int width, int height);
    ~TRasterSource();
    TRasterSource(const TRasterSource &) = delete;
    TRasterSource &operator=(const TRasterSource &) = delete;

    const QString &File() const { return FFile; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // Opens the file once (later calls give the first answer); false with error.
    bool Open(QString &error);
    // Whether the rows are read through the chart's own index (else through GDAL); once open.
    bool ReadsRowsItself() const;
    // The work of decoding band, in pixels written and bytes read: what decides whether a
    // draw may decode it itself. Opens the file; 0 when it cannot be opened.
    qint64 Cost(const TTileBand &band);
    // The band's tiles, one per column (transparent beyond the chart). cancelled is asked
    // between rows; a cancelled decode returns false with an empty error. Any thread.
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
    // Keeps a decoded band, unless its source was released since (the file changed).
    void Store(const TRasterSource &source, const TTileBand &band, const std::vector<QImage> &tiles);
    qint64 Bytes();

private:
    TRasterTileCache() = default;
    void Trim();
    // The tiles of file (all when empty); the lock held.
    void DropTiles(const QString &file);

    std::mutex FMutex;
    std::list<TTileKey> FLru;
    QHash<TTileKey, std::pair<QImage, std::list<TTileKey>::iterator>> FTiles;
    std::map<QString, std::shared_ptr<TRasterSource>> FSources;
    qint64 FBytes = 0;
    qint64 FLimit = 64 * 1024 * 1024;
};

// Upper bound of the tile cache in bytes (the tile manager's cacheBytes), and what it holds.
KVLIB_TEST_API void SetRasterTileCacheBytes(qint64 bytes);
KVLIB_TEST_API qint64 RasterTileCacheBytes();
// Drops every tile and open file of chart (before the file is replaced); all when empty.
KVLIB_TEST_API void ReleaseRasterFile(const QString &file);

}  // namespace kv::render
