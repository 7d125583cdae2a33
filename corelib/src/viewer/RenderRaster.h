// Raster charts on the view: the chart's pixels in tiles of one level (viewer/RasterTiles.h),
// resampled (nearest pixel) through the chart's calibration onto the view.
//
// A view takes the coarsest level whose pixels are no larger than its own; while tiles of it
// are still being read, other levels held for the same place stand in for them.
#pragma once

#include "viewer/RasterTiles.h"
#include "viewer/RenderView.h"

#include "kernel/TestApi.h"

#include <QImage>
#include <QPolygonF>
#include <QString>
#include <array>
#include <vector>

class IGeodeticCalibration;

namespace kv::render {

// Chart pixel positions are worked out at every this many view pixels and interpolated between.
inline constexpr int RasterGridStep = 16;

// The level a view shows a chart at: the coarsest whose pixels, at the chart's middle, are
// no larger than the view's along either of the chart's axes. Depends on the view's scale and
// rotation alone, so every band and strip of a picture takes the same.
int RasterViewLevel(IGeodeticCalibration *calibration, int chartWidth, int chartHeight, const TViewState &view);

// The tiles of a level that the view shows, as a TilesX × TilesY mask (row by row).
struct TTileMask {
    int ChartWidth = 0, ChartHeight = 0;
    int Level = 0, TilesX = 0, TilesY = 0;
    std::vector<char> Shown;
    // A mask of no tile.
    static TTileMask None(int chartWidth, int chartHeight, int level);
    bool Any() const;
    bool At(int x, int y) const { return Shown[size_t(y) * size_t(TilesX) + size_t(x)] != 0; }
    // The same place at another level.
    TTileMask AtLevel(int level) const;
};
TTileMask RasterTilesInView(IGeodeticCalibration *calibration, int chartWidth, int chartHeight,
                            const TViewState &view, int level);

// One level's tiles as a draw reads them, gathered on the viewer's thread; the bands read
// them at once without the cache.
struct TRasterLayer {
    int Level = 0, TilesX = 0, TilesY = 0;
    std::vector<QImage> Tiles;  // null where the level is not at hand
    int Held = 0;
};

// What one chart's draw shows: its level's tiles first, then the levels that stand in where
// a tile of it is missing (finer before coarser).
struct TRasterPicture {
    std::vector<TRasterLayer> Layers;
    // Tiles of the view's own level that are missing.
    int Missing = 0;
};

// The picture of the chart for the view from what the cache holds; with decode set, the
// tiles missing are decoded here and now (a print), error set when one cannot be.
TRasterPicture GatherRasterPicture(const QString &file, IGeodeticCalibration *calibration, int chartWidth,
                                   int chartHeight, const TViewState &view, bool decode, QString &error);

struct TRasterDrawParams {
    const TViewState *View = nullptr;
    std::array<float, 4> ColourFactors{1.0f, 1.0f, 1.0f, 0.0f};  // r, g, b, fade (0 none)
};

// Draws the chart into target (ARGB32 premultiplied, the view's size). Returns false with
// error when the calibration is unusable; pixels outside the chart, and those no layer holds,
// stay untouched.
bool DrawRasterChart(QImage &target, const TRasterPicture &picture, IGeodeticCalibration *calibration,
                     int chartWidth, int chartHeight, const TRasterDrawParams &p, QString &error);

// The chart's outline on the view, in pixels (empty when the calibration fails).
QPolygonF RasterChartOutline(IGeodeticCalibration *calibration, int chartWidth, int chartHeight,
                             const TViewState &view);

}  // namespace kv::render
