// A BSB 3.0 ".KAP" file written by hand, row by row: GDAL can read the format but not
// create it. The text header, then each row run-length coded with its number, then the index
// of the rows' offsets and the index's own offset. A row goes to the file as it is added, so
// a chart of any size is written in the memory of one row.
#pragma once

#include "DemoData.h"

#include <QRgb>
#include <QSaveFile>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>
#include <vector>

namespace demo {

// BSB colour indices run from 1 to 127; 0 cannot be used.
inline constexpr int KapMaxColours = 127;

// A chart's pixels on the Mercator plane of WGS 84 (what GDAL derives from a KAP's REF
// points), square on the ground at the given latitude.
class TKapMercator {
public:
    // The area, at groundMetresPerPixel on its middle latitude.
    TKapMercator(const TArea &area, double groundMetresPerPixel);
    // width × height pixels about a centre (degrees).
    TKapMercator(const TLonLat &centre, double groundMetresPerPixel, int width, int height);
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    TLonLat ToGeo(double x, double y) const;
    // The REF records (reference points at the four corners) and the PLY records (the outline)
    // that place the chart.
    QStringList PlacementRecords() const;

private:
    double FWest = 0, FNorthY = 0;  // degrees; Mercator y in radians
    double FScale = 1.0;            // pixels per radian
    int FWidth = 1, FHeight = 1;
};

// The first records of a Mercator chart on WGS 84: a comment, the version, the name, number
// and size, and the projection with the scale, the latitude of true scale (degrees) and the
// ground size of a pixel.
QStringList KapMercatorHeader(const QString &comment, const QString &name, const QString &number, int width, int height,
                              int scale, double latitude, double groundMetresPerPixel);

class TKapWriter {
public:
    // header: the text lines before the colour table ("VER/", "BSB/", "KNP/" …); trailer: those
    // after it ("REF/", "PLY/", "DTM/" …), each without its line end.
    bool Begin(const QString &file, const QStringList &header, const std::vector<QRgb> &colours,
               const QStringList &trailer, int width, QString &error);
    // The next row: width colour indices, each 1..colours.
    bool AddRow(const uint8_t *indices, QString &error);
    // Writes the row index and puts the file in place.
    bool Finish(QString &error);

private:
    bool Flush(QString &error);

    QSaveFile FOut;
    std::string FPending;
    uint64_t FWritten = 0;
    int FWidth = 0, FShift = 0;
    uint32_t FCountMask = 0;
    std::vector<uint32_t> FRowOffsets;
};

}  // namespace demo
