#include "viewer/RenderRaster.h"

#include "KvLibNav6/KvGeodesy.h"

#include <QSize>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kv::render {

namespace {

constexpr int GridStep = RasterGridStep;
// The tiles a view needs are found on a coarser lattice: a chart's calibration bends little
// over this many view pixels, and a margin covers what it does.
constexpr int TileGridStep = 128;

// Chart pixel positions at the nodes of a lattice of the target's pixels (pixel centres),
// over the part of the target the chart's outline covers.
struct TChartGrid {
    int X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;  // target pixels the lattice spans
    int GX = 0, GY = 0, Step = GridStep;
    std::vector<QPointF> Points;
    std::vector<char> Valid;
    size_t Index(int i, int j) const { return size_t(j) * size_t(GX) + size_t(i); }
};

// False when the chart shows nowhere in the target.
bool ChartGridOf(IGeodeticCalibration *cal, int cw, int chh, const TViewState &view, const QSize &target, int step,
                 TChartGrid &g) {
    const QRectF box = RasterChartOutline(cal, cw, chh, view).boundingRect() & QRectF(QPointF(0, 0), QSizeF(target));
    if (box.isEmpty()) return false;
    // Nodes on a lattice of the target's pixels: a band of a picture drawn on its own, from a
    // lattice row, samples the chart where the whole picture would.
    g.Step = step;
    g.X0 = std::max(0, int(std::floor(box.left()))) / step * step;
    g.Y0 = std::max(0, int(std::floor(box.top()))) / step * step;
    g.X1 = std::min(target.width(), int(std::ceil(box.right())));
    g.Y1 = std::min(target.height(), int(std::ceil(box.bottom())));
    g.GX = (g.X1 - g.X0 + step - 1) / step + 1;
    g.GY = (g.Y1 - g.Y0 + step - 1) / step + 1;
    g.Points.resize(size_t(g.GX) * size_t(g.GY));
    g.Valid.resize(g.Points.size());
    const QTransform toMerc = view.ToMercator();
    for (int j = 0; j < g.GY; ++j)
        for (int i = 0; i < g.GX; ++i) {
            const QPointF px(g.X0 + i * step + 0.5, g.Y0 + j * step + 0.5);
            const TGeoPoint geo = MercatorToGeo(toMerc.map(px));
            TDouble2 c;
            cal->GeoToPixel(c, geo);
            const size_t k = g.Index(i, j);
            g.Valid[k] = c.X != GeoPointNoPosition && std::isfinite(c.X) && std::isfinite(c.Y);
            g.Points[k] = QPointF(c.X, c.Y);
        }
    return true;
}

bool Usable(IGeodeticCalibration *cal, int cw, int chh) { return cal && !cal->HasError() && cw > 0 && chh > 0; }

}  // namespace

int RasterViewLevel(IGeodeticCalibration *cal, int cw, int chh, const TViewState &view) {
    if (!Usable(cal, cw, chh) || !(view.MetresPerPixel > 0)) return 0;
    const TDouble2 c{cw / 2.0, chh / 2.0};
    TGeoPoint g0, gx, gy;
    cal->PixelToGeo(g0, c);
    cal->PixelToGeo(gx, TDouble2{c.X + 1, c.Y});
    cal->PixelToGeo(gy, TDouble2{c.X, c.Y + 1});
    if (g0.Lat == GeoPointNoPosition || gx.Lat == GeoPointNoPosition || gy.Lat == GeoPointNoPosition) return 0;
    const QPointF m0 = GeoToMercator(g0);
    auto length = [&](const TGeoPoint &g) {
        QPointF d = GeoToMercator(g) - m0;
        // A chart across 180° has its neighbour a whole turn away.
        if (std::fabs(d.x()) > WorldWidth / 2) d.setX(d.x() - std::copysign(WorldWidth, d.x()));
        return std::hypot(d.x(), d.y()) / view.MetresPerPixel;
    };
    const double viewPerChart = std::max(length(gx), length(gy));
    if (!(viewPerChart > 0) || !std::isfinite(viewPerChart)) return 0;
    // A view at exactly a quarter takes level 2, whatever the rounding of its scale.
    const double level = std::floor(std::log2(1.0 / viewPerChart) + 1e-6);
    return int(std::clamp(level, 0.0, double(TopRasterLevel(cw, chh))));
}

bool TTileMask::Any() const { return std::find(Shown.begin(), Shown.end(), 1) != Shown.end(); }

TTileMask TTileMask::None(int chartWidth, int chartHeight, int level) {
    TTileMask mask;
    mask.ChartWidth = chartWidth;
    mask.ChartHeight = chartHeight;
    mask.Level = level;
    mask.TilesX = LevelTiles(chartWidth, level);
    mask.TilesY = LevelTiles(chartHeight, level);
    mask.Shown.assign(size_t(mask.TilesX) * size_t(mask.TilesY), 0);
    return mask;
}

TTileMask TTileMask::AtLevel(int level) const {
    TTileMask out = None(ChartWidth, ChartHeight, level);
    for (int y = 0; y < TilesY; ++y)
        for (int x = 0; x < TilesX; ++x) {
            if (!At(x, y)) continue;
            if (level >= Level) {
                const int d = level - Level;
                out.Shown[size_t(y >> d) * size_t(out.TilesX) + size_t(x >> d)] = 1;
                continue;
            }
            const int d = Level - level;
            for (int sy = y << d; sy < std::min(out.TilesY, (y + 1) << d); ++sy)
                for (int sx = x << d; sx < std::min(out.TilesX, (x + 1) << d); ++sx)
                    out.Shown[size_t(sy) * size_t(out.TilesX) + size_t(sx)] = 1;
        }
    return out;
}

TTileMask RasterTilesInView(IGeodeticCalibration *cal, int cw, int chh, const TViewState &view, int level) {
    TTileMask mask = TTileMask::None(cw, chh, level);
    TChartGrid g;
    if (!Usable(cal, cw, chh) || !ChartGridOf(cal, cw, chh, view, QSize(view.Width, view.Height), TileGridStep, g))
        return mask;
    for (int j = 0; j + 1 < g.GY; ++j)
        for (int i = 0; i + 1 < g.GX; ++i) {
            const size_t k[4] = {g.Index(i, j), g.Index(i + 1, j), g.Index(i, j + 1), g.Index(i + 1, j + 1)};
            if (!g.Valid[k[0]] || !g.Valid[k[1]] || !g.Valid[k[2]] || !g.Valid[k[3]]) continue;
            double minU = g.Points[k[0]].x(), maxU = minU, minV = g.Points[k[0]].y(), maxV = minV;
            for (size_t n : k) {
                minU = std::min(minU, g.Points[n].x());
                maxU = std::max(maxU, g.Points[n].x());
                minV = std::min(minV, g.Points[n].y());
                maxV = std::max(maxV, g.Points[n].y());
            }
            const double margin = 0.05 * std::max(maxU - minU, maxV - minV) + 2;
            minU -= margin;
            minV -= margin;
            maxU += margin;
            maxV += margin;
            if (maxU < 0 || maxV < 0 || minU >= cw || minV >= chh) continue;
            const int u0 = std::max(0, int(std::floor(minU))), v0 = std::max(0, int(std::floor(minV)));
            const int u1 = std::min(cw - 1, int(std::floor(maxU))), v1 = std::min(chh - 1, int(std::floor(maxV)));
            for (int ty = (v0 >> level) / TileSize; ty <= (v1 >> level) / TileSize; ++ty)
                for (int tx = (u0 >> level) / TileSize; tx <= (u1 >> level) / TileSize; ++tx)
                    mask.Shown[size_t(ty) * size_t(mask.TilesX) + size_t(tx)] = 1;
        }
    return mask;
}

TRasterPicture GatherRasterPicture(const QString &file, IGeodeticCalibration *cal, int cw, int chh,
                                   const TViewState &view, bool decode, QString &error) {
    TRasterPicture picture;
    if (!Usable(cal, cw, chh)) return picture;
    const int level = RasterViewLevel(cal, cw, chh, view);
    const TTileMask mask = RasterTilesInView(cal, cw, chh, view, level);
    if (!mask.Any()) return picture;
    TRasterTileCache &cache = TRasterTileCache::Instance();
    // Asked before any tile is looked up: a file now holding an image of another size lets
    // go of the tiles decoded from the one before.
    std::shared_ptr<TRasterSource> source = cache.Source(file, cw, chh);
    auto layerOf = [&](const TTileMask &m) {
        TRasterLayer layer;
        layer.Level = m.Level;
        layer.TilesX = m.TilesX;
        layer.TilesY = m.TilesY;
        layer.Tiles.resize(m.Shown.size());
        for (int y = 0; y < m.TilesY; ++y)
            for (int x = 0; x < m.TilesX; ++x) {
                if (!m.At(x, y)) continue;
                QImage &tile = layer.Tiles[size_t(y) * size_t(m.TilesX) + size_t(x)];
                tile = cache.Find(TTileKey{file, m.Level, x, y});
                if (!tile.isNull()) ++layer.Held;
            }
        return layer;
    };
    TRasterLayer own = layerOf(mask);
    auto missing = [&](int x, int y) {
        return mask.At(x, y) && own.Tiles[size_t(y) * size_t(mask.TilesX) + size_t(x)].isNull();
    };
    if (decode) {
        // A print waits for its tiles: each run of missing ones in a tile row is one band.
        for (int y = 0; y < mask.TilesY && error.isEmpty(); ++y)
            for (int x = 0; x < mask.TilesX && error.isEmpty();) {
                if (!missing(x, y)) {
                    ++x;
                    continue;
                }
                TTileBand band{level, y, x, x};
                while (band.X1 < mask.TilesX && missing(band.X1, y)) ++band.X1;
                std::vector<QImage> tiles;
                if (source->Decode(band, tiles, error)) {
                    cache.Store(*source, band, tiles);
                    for (int t = band.X0; t < band.X1; ++t)
                        own.Tiles[size_t(y) * size_t(mask.TilesX) + size_t(t)] = tiles[size_t(t - band.X0)];
                    own.Held += band.X1 - band.X0;
                }
                x = band.X1;
            }
    }
    for (int y = 0; y < mask.TilesY; ++y)
        for (int x = 0; x < mask.TilesX; ++x)
            if (missing(x, y)) ++picture.Missing;
    picture.Layers.push_back(std::move(own));
    if (picture.Missing == 0) return picture;
    // Where the view's level is missing, what is held of the finer level next to it and of
    // every coarser one stands in.
    if (level > 0) {
        TRasterLayer finer = layerOf(mask.AtLevel(level - 1));
        if (finer.Held > 0) picture.Layers.push_back(std::move(finer));
    }
    for (int l = level + 1; l <= TopRasterLevel(cw, chh); ++l) {
        TRasterLayer coarser = layerOf(mask.AtLevel(l));
        if (coarser.Held > 0) picture.Layers.push_back(std::move(coarser));
    }
    return picture;
}

QPolygonF RasterChartOutline(IGeodeticCalibration *cal, int w, int h, const TViewState &view) {
    QPolygonF out;
    if (!cal || cal->HasError()) return out;
    const QTransform toPixel = view.ToPixel();
    // Edges are sampled: a chart in another projection has curved edges on the view.
    const int n = 8;
    auto add = [&](double x, double y) {
        TGeoPoint g;
        cal->PixelToGeo(g, TDouble2{x, y});
        if (g.Lat != GeoPointNoPosition) out << toPixel.map(GeoToMercator(g));
    };
    for (int i = 0; i < n; ++i) add(w * double(i) / n, 0);
    for (int i = 0; i < n; ++i) add(w, h * double(i) / n);
    for (int i = 0; i < n; ++i) add(w - w * double(i) / n, h);
    for (int i = 0; i < n; ++i) add(0, h - h * double(i) / n);
    return out;
}

bool DrawRasterChart(QImage &target, const TRasterPicture &picture, IGeodeticCalibration *cal, int cw, int chh,
                     const TRasterDrawParams &p, QString &error) {
    const TViewState &view = *p.View;
    ClearUpperVectorState();
    if (!Usable(cal, cw, chh)) {
        error = QStringLiteral("The chart has no usable calibration.");
        return false;
    }
    if (picture.Layers.empty()) return true;
    TChartGrid g;
    if (!ChartGridOf(cal, cw, chh, view, target.size(), GridStep, g)) return true;
    const int x1 = g.X1, y1 = g.Y1;
    const bool fade = p.ColourFactors[3] > 0.001f || p.ColourFactors[0] != 1.0f ||
                      p.ColourFactors[1] != 1.0f || p.ColourFactors[2] != 1.0f;
    const float opacity = 1.0f - std::clamp(p.ColourFactors[3], 0.0f, 1.0f);
    // Each layer's tiles as bare pixels: the pixel loop reads them without the images.
    struct TLayerBits {
        int Shift, TilesX;
        std::vector<const QRgb *> Bits;
        const QRgb *At(int lu, int lv) const { return Bits[size_t(lv / TileSize) * size_t(TilesX) + size_t(lu / TileSize)]; }
    };
    std::vector<TLayerBits> layers;
    for (const TRasterLayer &layer : picture.Layers) {
        TLayerBits bits{layer.Level, layer.TilesX, std::vector<const QRgb *>(layer.Tiles.size(), nullptr)};
        for (size_t k = 0; k < layer.Tiles.size(); ++k)
            if (!layer.Tiles[k].isNull()) bits.Bits[k] = reinterpret_cast<const QRgb *>(layer.Tiles[k].constBits());
        layers.push_back(std::move(bits));
    }
    // The pixel of the first layer holding the chart pixel (iu, iv); nullptr when none does.
    auto sample = [&](int iu, int iv) -> const QRgb * {
        for (const TLayerBits &layer : layers) {
            const int lu = iu >> layer.Shift, lv = iv >> layer.Shift;
            if (const QRgb *tile = layer.At(lu, lv)) return tile + (lv % TileSize) * TileSize + lu % TileSize;
        }
        return nullptr;
    };
    // Chart pixel coordinates step along a row in 32.32 fixed point; over a grid cell the
    // rounding error stays below 1e-8 of a chart pixel.
    constexpr double FixOne = 4294967296.0;
    const int64_t limitU = int64_t(cw) << 32, limitV = int64_t(chh) << 32;
    // Grid cells lie far outside the chart when the view shows much beyond it; their
    // coordinates are clamped before the fixed-point conversion so that it cannot overflow.
    const double clampLimit = double(std::max(cw, chh)) * 4 + 4 * GridStep + 1e6;
    auto fix = [&](double x) { return int64_t(std::floor(std::clamp(x, -clampLimit, clampLimit) * FixOne)); };
    for (int j = 0; j + 1 < g.GY; ++j) {
        for (int i = 0; i + 1 < g.GX; ++i) {
            const size_t k00 = g.Index(i, j), k10 = k00 + 1, k01 = g.Index(i, j + 1), k11 = k01 + 1;
            if (!g.Valid[k00] || !g.Valid[k10] || !g.Valid[k01] || !g.Valid[k11]) continue;
            const QPointF a = g.Points[k00], b = g.Points[k10], c = g.Points[k01], d = g.Points[k11];
            const int cx0 = g.X0 + i * GridStep, cy0 = g.Y0 + j * GridStep;
            const int cx1 = std::min(cx0 + GridStep, x1), cy1 = std::min(cy0 + GridStep, y1);
            // Cells entirely off the chart are skipped.
            const double minU = std::min({a.x(), b.x(), c.x(), d.x()}), maxU = std::max({a.x(), b.x(), c.x(), d.x()});
            const double minV = std::min({a.y(), b.y(), c.y(), d.y()}), maxV = std::max({a.y(), b.y(), c.y(), d.y()});
            if (maxU < -GridStep || maxV < -GridStep || minU > cw + GridStep || minV > chh + GridStep) continue;
            for (int y = cy0; y < cy1; ++y) {
                const double fy = double(y - cy0) / GridStep;
                const QPointF left = a + (c - a) * fy, right = b + (d - b) * fy;
                const QPointF step = (right - left) / GridStep;
                int64_t u = fix(left.x()), v = fix(left.y());
                const int64_t du = fix(step.x()), dv = fix(step.y());
                auto *row = reinterpret_cast<QRgb *>(target.scanLine(y));
                // Most runs lie inside one tile of a layer: found once, then read without the
                // bounds and tile checks (u and v move linearly, so the ends bound the run). The
                // first layer whose tile at the run is held draws it; one whose tiles part there
                // leaves the run to the pixel by pixel choice below.
                const int64_t uLast = u + du * (cx1 - cx0 - 1), vLast = v + dv * (cx1 - cx0 - 1);
                if (!fade && std::min(u, uLast) >= 0 && std::min(v, vLast) >= 0 && std::max(u, uLast) < limitU &&
                    std::max(v, vLast) < limitV) {
                    bool parted = false;
                    const QRgb *tile = nullptr;
                    int shift = 0, tx = 0, ty = 0;
                    for (const TLayerBits &layer : layers) {
                        shift = 32 + layer.Shift;
                        tx = int(u >> shift) / TileSize;
                        ty = int(v >> shift) / TileSize;
                        if (tx != int(uLast >> shift) / TileSize || ty != int(vLast >> shift) / TileSize) {
                            parted = true;
                            break;
                        }
                        if ((tile = layer.Bits[size_t(ty) * size_t(layer.TilesX) + size_t(tx)])) break;
                    }
                    if (!parted) {
                        if (!tile) continue;  // no layer holds this part of the chart yet
                        const int64_t u0 = int64_t(tx) * TileSize, v0 = int64_t(ty) * TileSize;
                        for (int x = cx0; x < cx1; ++x, u += du, v += dv) {
                            const QRgb src = tile[int((v >> shift) - v0) * TileSize + int((u >> shift) - u0)];
                            if (qAlpha(src) != 0) row[x] = src;
                        }
                        continue;
                    }
                }
                for (int x = cx0; x < cx1; ++x, u += du, v += dv) {
                    if (u < 0 || v < 0 || u >= limitU || v >= limitV) continue;
                    const QRgb *at = sample(int(u >> 32), int(v >> 32));
                    if (!at) continue;
                    const QRgb src = *at;
                    if (qAlpha(src) == 0) continue;
                    if (!fade) {
                        row[x] = src;
                        continue;
                    }
                    const QRgb dst = row[x];
                    auto mix = [&](int s, int t, float f) {
                        return std::clamp(int(std::lround(t + (s * f - t) * opacity)), 0, 255);
                    };
                    row[x] = qRgba(mix(qRed(src), qRed(dst), p.ColourFactors[0]),
                                   mix(qGreen(src), qGreen(dst), p.ColourFactors[1]),
                                   mix(qBlue(src), qBlue(dst), p.ColourFactors[2]), 255);
                }
            }
        }
    }
    return true;
}

}  // namespace kv::render
