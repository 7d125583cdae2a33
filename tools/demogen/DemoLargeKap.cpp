// The large demo raster chart: invented waters around the demo area drawn row by row from a
// formula, so that a chart of the size of the largest real harbour charts is made in seconds
// and in the memory of a few rows. What it shows is built like a paper chart's picture, for
// the reading of it to cost what a real one does: broad areas of depth shades and land, thin
// contours and coast, many small soundings and buildings, names, light rings, a graticule
// and a framed border.
#include "DemoData.h"
#include "KapWriter.h"

#include <QRgb>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace demo {

// In a namespace of its own: the generator's files are compiled together, and their helpers
// have names like these.
namespace largechart {
namespace {

// Colour indices (1-based, as the file holds them).
enum : uint8_t {
    Paper = 1,
    DeepWater,
    MidWater,
    ShallowWater,
    Drying,
    Land,
    BuiltUp,
    Ink,
    Contour,
    Magenta,
    Graticule,
    Light,
    Vegetation,
};
const std::vector<QRgb> Colours{qRgb(255, 255, 255), qRgb(213, 234, 246), qRgb(188, 222, 244), qRgb(160, 205, 240),
                                qRgb(185, 205, 150), qRgb(242, 222, 170), qRgb(214, 182, 128), qRgb(0, 0, 0),
                                qRgb(110, 120, 130), qRgb(190, 40, 170), qRgb(60, 100, 170), qRgb(220, 40, 40),
                                qRgb(40, 120, 60)};

uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}
float Unit(uint32_t h) { return float(h >> 8) * (1.0f / 16777216.0f); }

// The digits of the soundings, 3 × 5 dots each, a row per 3 bits from the top.
constexpr std::array<uint16_t, 10> Digits{0x7B6F, 0x2C97, 0x73E7, 0x73CF, 0x5BC9, 0x79CF, 0x79EF, 0x7249, 0x7BEF, 0x7BCF};
bool DigitDot(int digit, int gx, int gy) { return (Digits[size_t(digit)] >> (14 - (gy * 3 + gx))) & 1; }

// One octave of value noise along a row: the lattice values of the two lattice rows around y,
// blended for y, then read along x by linear steps (Noise2 of DemoChart.h hashes four lattice
// points for every pixel, which for a chart of 200 million pixels takes minutes).
class TNoiseRow {
public:
    TNoiseRow(int spacing, uint32_t seed) : FSpacing(spacing), FSeed(seed) {}
    void Row(int y, int width) {
        const int iy = y / FSpacing;
        const float fy = float(y % FSpacing) / float(FSpacing);
        FColumn.resize(size_t(width / FSpacing + 2));
        for (size_t i = 0; i < FColumn.size(); ++i) {
            const float a = Unit(Hash(uint32_t(i), uint32_t(iy), FSeed)), b = Unit(Hash(uint32_t(i), uint32_t(iy + 1), FSeed));
            FColumn[i] = a + (b - a) * fy;
        }
    }
    float At(int x) const {
        const size_t i = size_t(x / FSpacing);
        const float t = float(x % FSpacing) / float(FSpacing);
        return FColumn[i] + (FColumn[i + 1] - FColumn[i]) * t;
    }

private:
    int FSpacing;
    uint32_t FSeed;
    std::vector<float> FColumn;
};

uint8_t DepthClass(float d) {
    if (d > 0.555f) return Land;
    if (d > 0.54f) return Drying;
    if (d > 0.515f) return ShallowWater;
    if (d > 0.485f) return MidWater;
    if (d > 0.45f) return DeepWater;
    return Paper;
}
bool Water(uint8_t c) { return c == Paper || c == DeepWater || c == MidWater || c == ShallowWater; }

// The picture, a row at a time.
class TLargeChartPicture {
public:
    TLargeChartPicture(int width, int height) : FWidth(width), FHeight(height) {
        FClass.resize(size_t(width));
        FAbove.resize(size_t(width));
    }
    void Row(int y, uint8_t *out) {
        for (TNoiseRow *n : {&FCoarse, &FMiddle, &FFine}) n->Row(y, FWidth);
        std::swap(FClass, FAbove);
        for (int x = 0; x < FWidth; ++x)
            FClass[size_t(x)] = DepthClass(0.58f * FCoarse.At(x) + 0.3f * FMiddle.At(x) + 0.12f * FFine.At(x));
        for (int x = 0; x < FWidth; ++x) out[x] = Pixel(x, y);
    }

private:
    uint8_t Pixel(int x, int y) const {
        const uint8_t c = FClass[size_t(x)];
        // Border: a black frame with a band of alternating ticks inside it.
        const int edge = std::min({x, y, FWidth - 1 - x, FHeight - 1 - y});
        if (edge < 2) return Ink;
        if (edge < 8) return ((x < 8 || x >= FWidth - 8 ? y : x) / 60) % 2 ? Ink : Paper;
        if (edge == 8) return Ink;
        if (x % 1500 == 0 || y % 1500 == 0) return Graticule;
        // The coast and the depth contours where the shade changes.
        const uint8_t left = x > 0 ? FClass[size_t(x - 1)] : c, above = y > 0 ? FAbove[size_t(x)] : c;
        if (left != c || above != c) return (c == Land) != (left == Land || above == Land) ? Ink : Contour;
        // Light rings.
        {
            const int cx = x / 600, cy = y / 600;
            const uint32_t h = Hash(uint32_t(cx), uint32_t(cy), 7);
            if (Unit(h) < 0.5f) {
                const int ox = cx * 600 + 100 + int(h % 400), oy = cy * 600 + 100 + int((h >> 9) % 400);
                const int r = 12 + int((h >> 18) % 9), dx = x - ox, dy = y - oy, d2 = dx * dx + dy * dy;
                if (d2 >= r * r && d2 < (r + 2) * (r + 2)) return (h >> 27) % 3 ? Magenta : Light;
                if (d2 < 9) return Ink;
            }
        }
        if (Water(c)) {
            // Soundings: one or two digits in most 48-pixel cells.
            const int cx = x / 48, cy = y / 48;
            const uint32_t h = Hash(uint32_t(cx), uint32_t(cy), 3);
            if (Unit(h) < 0.6f) {
                const int lx = x - (cx * 48 + 4 + int(h % 28)), ly = y - (cy * 48 + 4 + int((h >> 5) % 32));
                const int digits = c == Paper ? 2 : 1 + int((h >> 11) & 1);
                if (lx >= 0 && ly >= 0 && lx < digits * 8 - 2 && ly < 10 && lx % 8 < 6) {
                    const int digit = int((h >> (13 + 4 * (lx / 8))) % 10);
                    if (DigitDot(digit, (lx % 8) / 2, ly / 2)) return Ink;
                }
            }
            return c;
        }
        if (c == Land) {
            // Names: a word of invented letters in some 300 × 120 cells.
            {
                const int cx = x / 300, cy = y / 120;
                const uint32_t h = Hash(uint32_t(cx), uint32_t(cy), 5);
                if (Unit(h) < 0.3f) {
                    const int letters = 4 + int(h % 6);
                    const int lx = x - (cx * 300 + 20 + int((h >> 4) % 100)), ly = y - (cy * 120 + 20 + int((h >> 11) % 70));
                    if (lx >= 0 && ly >= 0 && lx < letters * 12 - 2 && ly < 14 && lx % 12 < 10) {
                        const uint32_t glyph = Hash(uint32_t(lx / 12), h, 9);
                        if ((glyph >> (((ly / 2) * 5 + (lx % 12) / 2) % 32)) & 1) return Ink;
                    }
                }
            }
            // Buildings and woods: small blocks in some 20-pixel cells.
            const int cx = x / 20, cy = y / 20;
            const uint32_t h = Hash(uint32_t(cx), uint32_t(cy), 11);
            if (Unit(h) < 0.35f) {
                const int lx = x - cx * 20 - 2, ly = y - cy * 20 - 2;
                if (lx >= 0 && ly >= 0 && lx < 6 + int(h % 10) && ly < 6 + int((h >> 4) % 10))
                    return (h >> 9) % 4 ? BuiltUp : Vegetation;
            }
        }
        return c;
    }

    int FWidth, FHeight;
    TNoiseRow FCoarse{1024, 1}, FMiddle{256, 2}, FFine{64, 4};
    std::vector<uint8_t> FClass, FAbove;
};

}  // namespace
}  // namespace largechart

bool WriteLargeKapChart(const QString &file, int width, int height, QString &error) {
    if (width < 16 || height < 16) {
        error = QStringLiteral("%1: a chart of %2 × %3 pixels is too small").arg(file).arg(width).arg(height);
        return false;
    }
    const double groundMetresPerPixel = LargeChartScale * 0.0254 / KapPixelsPerInch;
    const TArea area = DemoArea();
    const TLonLat centre{(area.West + area.East) / 2, (area.South + area.North) / 2};
    const TKapMercator m(centre, groundMetresPerPixel, width, height);
    const QStringList header = KapMercatorHeader(
        QStringLiteral("Velmerland approaches - large demo chart for speed checks, not for navigation"),
        QStringLiteral("Velmerland Approaches"), QStringLiteral("VELM9001"), width, height, LargeChartScale, centre.Lat,
        groundMetresPerPixel);
    TKapWriter writer;
    if (!writer.Begin(file, header, largechart::Colours, m.PlacementRecords() << QStringLiteral("DTM/0.0,0.0"), width, error))
        return false;
    largechart::TLargeChartPicture picture(width, height);
    std::vector<uint8_t> row(static_cast<size_t>(width));
    for (int y = 0; y < height; ++y) {
        picture.Row(y, row.data());
        if (!writer.AddRow(row.data(), error)) return false;
    }
    return writer.Finish(error);
}

}  // namespace demo
