/*
 * Writes BSB raster charts in the KAP format. TKapMercator maps pixels to latitude and longitude
 * on the WGS 84 Mercator plane and yields the REF and PLY records, and KapMercatorHeader yields
 * the first text records. TKapWriter takes these lines and a palette in Begin, then one AddRow per
 * pixel row, then Finish. Rows build up in FPending and go to a QSaveFile once past 1 MiB. Each
 * row's file offset is recorded for the index that Finish appends, and the file appears only at
 * commit.
 */
#include "KapWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QPoint>

#include <cmath>

namespace demo {

namespace {

constexpr double E = 0.0818191908426215;  // first eccentricity of WGS 84
constexpr double A = 6378137.0;

// Isometric latitude on the ellipsoid in radians: ln(tan(π/4+φ/2)·((1−e·sinφ)/(1+e·sinφ))^(e/2));
// the equator gives 0.
double MercY(double latDeg) {
    const double phi = latDeg * M_PI / 180.0, es = E * std::sin(phi);
    return std::log(std::tan(M_PI / 4 + phi / 2) * std::pow((1 - es) / (1 + es), E / 2));
}

// Starts from the sphere's inverse and refines it by fixed-point iteration, a fixed ten rounds.
double InverseMercY(double y) {
    const double t = std::exp(-y);
    double phi = M_PI / 2 - 2 * std::atan(t);
    for (int i = 0; i < 10; ++i) {
        const double es = E * std::sin(phi);
        phi = M_PI / 2 - 2 * std::atan(t * std::pow((1 - es) / (1 + es), E / 2));
    }
    return phi * 180.0 / M_PI;
}

// Pixels per radian of longitude that give the ground resolution at a latitude.
double PixelsPerRadian(double latDeg, double groundMetresPerPixel) {
    const double phi = latDeg * M_PI / 180.0, s = std::sin(phi);
    // A·cosφ/√(1−e²sin²φ) is the radius of the parallel, the metres spanned by one radian of
    // longitude. At 0° and 10 m per pixel this gives 637813.7 pixels per radian.
    return A * std::cos(phi) / std::sqrt(1 - E * E * s * s) / groundMetresPerPixel;
}

// Big-endian base 128, with the high bit set on every byte but the last: 300 becomes 0x82 0x2C.
void PutVarint(std::string &s, uint32_t v) {
    int k = 0;
    while ((v >> (7 * (k + 1))) != 0) ++k;
    for (int j = k; j >= 0; --j) s += char(((v >> (7 * j)) & 0x7f) | (j ? 0x80 : 0));
}

// Most significant byte first.
void PutBE32(std::string &s, uint32_t v) {
    for (int i = 3; i >= 0; --i) s += char((v >> (8 * i)) & 0xff);
}

}  // namespace

// Scale is taken at the middle latitude; width comes from the longitude span and height from the
// Mercator y span, each rounded to whole pixels.
TKapMercator::TKapMercator(const TArea &a, double groundMetresPerPixel)
    : FWest(a.West), FNorthY(MercY(a.North)), FScale(PixelsPerRadian((a.North + a.South) / 2, groundMetresPerPixel)) {
    FWidth = int(std::lround((a.East - a.West) * M_PI / 180.0 * FScale));
    FHeight = int(std::lround((MercY(a.North) - MercY(a.South)) * FScale));
}

// West edge and north y are set so the centre falls at pixel (width/2, height/2).
TKapMercator::TKapMercator(const TLonLat &centre, double groundMetresPerPixel, int width, int height)
    : FScale(PixelsPerRadian(centre.Lat, groundMetresPerPixel)), FWidth(width), FHeight(height) {
    FWest = centre.Lon - width / 2.0 / FScale * 180.0 / M_PI;
    FNorthY = MercY(centre.Lat) + height / 2.0 / FScale;
}

TLonLat TKapMercator::ToGeo(double x, double y) const {
    // x grows east from FWest; y grows south from FNorthY.
    return {FWest + x / FScale * 180.0 / M_PI, InverseMercY(FNorthY - y / FScale)};
}

QStringList TKapMercator::PlacementRecords() const {
    // Corners are the outermost pixels, (width−1, height−1) not (width, height), numbered 1 to 4
    // clockwise from the top left for both REF and PLY.
    const QPoint corners[] = {{0, 0}, {FWidth - 1, 0}, {FWidth - 1, FHeight - 1}, {0, FHeight - 1}};
    QStringList records;
    int n = 1;
    for (const QPoint &r : corners) {
        const TLonLat g = ToGeo(r.x(), r.y());
        records << QStringLiteral("REF/%1,%2,%3,%4,%5")
                       .arg(n++)
                       .arg(r.x())
                       .arg(r.y())
                       .arg(g.Lat, 0, 'f', 8)
                       .arg(g.Lon, 0, 'f', 8);
    }
    n = 1;
    for (const QPoint &r : corners) {
        const TLonLat g = ToGeo(r.x(), r.y());
        records << QStringLiteral("PLY/%1,%2,%3").arg(n++).arg(g.Lat, 0, 'f', 8).arg(g.Lon, 0, 'f', 8);
    }
    return records;
}

QStringList KapMercatorHeader(const QString &comment, const QString &name, const QString &number, int width, int height,
                              int scale, double latitude, double groundMetresPerPixel) {
    // DX and DY both get the same ground size, which makes the pixels square.
    return {QStringLiteral("! ") + comment, QStringLiteral("VER/3.0"),
            QStringLiteral("BSB/NA=%1,NU=%2,RA=%3,%4,DU=%5").arg(name, number).arg(width).arg(height).arg(KapPixelsPerInch),
            QStringLiteral("KNP/SC=%1,GD=WGS84,PR=MERCATOR,PP=%2,PI=UNKNOWN,SP=UNKNOWN,SK=0.0,"
                           "TA=90.0,UN=METERS,SD=LAT,DX=%3,DY=%3")
                .arg(scale)
                .arg(latitude, 0, 'f', 4)
                .arg(groundMetresPerPixel, 0, 'f', 2)};
}

bool TKapWriter::Begin(const QString &file, const QStringList &header, const std::vector<QRgb> &colours,
                       const QStringList &trailer, int width, QString &error) {
    // Only 1 to 127 colours and a positive width are accepted; otherwise no file is opened.
    if (colours.empty() || colours.size() > size_t(KapMaxColours) || width <= 0) {
        error = QStringLiteral("%1: a chart of %2 colours and %3 pixels across cannot be written")
                    .arg(file)
                    .arg(colours.size())
                    .arg(width);
        return false;
    }
    QDir().mkpath(QFileInfo(file).absolutePath());
    FOut.setFileName(file);
    if (!FOut.open(QIODevice::WriteOnly)) {
        error = QStringLiteral("%1: %2").arg(file, FOut.errorString());
        return false;
    }
    // Resets all per-file state, so one writer can write another chart after Finish.
    FWidth = width;
    FPending.clear();
    FWritten = 0;
    FRowOffsets.clear();
    auto line = [&](const QString &text) {
        FPending += text.toStdString();
        FPending += "\r\n";
    };
    for (const QString &l : header) line(l);
    for (size_t i = 0; i < colours.size(); ++i)
        line(QStringLiteral("RGB/%1,%2,%3,%4")
                 .arg(i + 1)
                 .arg(qRed(colours[i]))
                 .arg(qGreen(colours[i]))
                 .arg(qBlue(colours[i])));
    for (const QString &l : trailer) line(l);
    while (FPending.size() < 1100) line(QStringLiteral("! "));  // GDAL ignores shorter KAP files
    // The text ends with 0x1A and a zero byte, then one byte giving the bits per colour index.
    FPending += '\x1A';
    FPending += '\0';
    // Smallest bit count with 2^bits greater than the number of colours, so index n fits: 5
    // colours give 3 bits, 127 give 7.
    int bits = 1;
    while ((1u << bits) <= colours.size()) ++bits;
    FPending += char(bits);
    // The colour index fills the top bits of a 7-bit field and the remaining FShift bits start the
    // run count. With 3 bits, the shift is 4 and the mask 15.
    FShift = 7 - bits;
    FCountMask = (1u << FShift) - 1;
    return true;
}

bool TKapWriter::AddRow(const uint8_t *row, QString &error) {
    // The row's absolute offset in the file, taken before its number is written.
    FRowOffsets.push_back(uint32_t(FWritten + FPending.size()));
    // Row numbers start at 1.
    PutVarint(FPending, uint32_t(FRowOffsets.size()));
    for (int x = 0; x < FWidth;) {
        const uint8_t v = row[x];
        int run = 1;
        while (x + run < FWidth && row[x + run] == v) ++run;
        // Runs are stored as length−1. With shift 4, a run of 200 stores 199, which exceeds 15, so
        // k7 becomes 1. The first byte is colour<<4 | 1 | 0x80, then 0x47 follows with its high
        // bit clear.
        const uint32_t count = uint32_t(run - 1);
        int k7 = 0;
        while ((count >> (7 * k7)) > FCountMask) ++k7;
        FPending += char((v << FShift) | (count >> (7 * k7)) | (k7 ? 0x80 : 0));
        for (int j = k7 - 1; j >= 0; --j) FPending += char(((count >> (7 * j)) & 0x7f) | (j ? 0x80 : 0));
        x += run;
    }
    // A zero byte ends each row.
    FPending += '\0';
    // The buffer is written out only once it reaches 1 MiB.
    return FPending.size() < (1u << 20) || Flush(error);
}

bool TKapWriter::Flush(QString &error) {
    if (FOut.write(FPending.data(), qint64(FPending.size())) != qint64(FPending.size())) {
        error = QStringLiteral("%1: %2").arg(FOut.fileName(), FOut.errorString());
        // Discards the temporary file, so the target stays untouched.
        FOut.cancelWriting();
        return false;
    }
    FWritten += FPending.size();
    FPending.clear();
    return true;
}

bool TKapWriter::Finish(QString &error) {
    // Offset where the row table begins; the table is followed by this offset itself as the file's
    // last four bytes.
    const uint32_t index = uint32_t(FWritten + FPending.size());
    for (uint32_t o : FRowOffsets) PutBE32(FPending, o);
    PutBE32(FPending, index);
    if (!Flush(error)) return false;
    // Commit moves the finished temporary file into place; until then the target is unchanged.
    if (!FOut.commit()) {
        error = QStringLiteral("%1: %2").arg(FOut.fileName(), FOut.errorString());
        return false;
    }
    return true;
}

}  // namespace demo
