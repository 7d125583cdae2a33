// A TGA reader of our own: Qt's plugin refuses files without the version 2 footer, and most
// TGA pictures (the program's own button and icon pictures among them) have none.
#include "graphics/Bmp32Impl.h"

#include <QImageReader>
#include <cstring>

namespace kv {

namespace {

// Reads a little-endian 16-bit value, the byte order of TGA header fields and of 15/16-bit pixels.
// For example, the bytes 0x34, 0x12 give 0x1234.
uint16_t U16(const uint8_t *p) { return uint16_t(p[0] | (p[1] << 8)); }

// Converts one stored pixel of 1 to 4 bytes into a QRgb. One byte is grey. Two bytes are either
// grey plus alpha or 5-5-5 colour whose top bit is alpha. Three and four bytes hold blue, green,
// red and then alpha.
QRgb ReadPixel(const uint8_t *p, int bytes, bool grey, bool alphaBits) {
    switch (bytes) {
    case 1:
        return qRgb(p[0], p[0], p[0]);
    case 2: {
        if (grey) return qRgba(p[0], p[0], p[0], p[1]);
        const uint16_t v = U16(p);
        // Widens 5 bits to 8 by repeating the high bits in the low ones, so the range ends map
        // exactly. For example, 31 gives 248|7 = 255, 16 gives 128|4 = 132 and 0 stays 0.
        const auto expand = [](int c) { return (c << 3) | (c >> 2); };
        // The top bit is read as alpha only when alphaBits is set: a clear bit then makes the
        // pixel fully transparent. Otherwise every pixel is opaque.
        return qRgba(expand((v >> 10) & 31), expand((v >> 5) & 31), expand(v & 31),
                     alphaBits && !(v & 0x8000) ? 0 : 255);
    }
    case 3:
        return qRgb(p[2], p[1], p[0]);
    default:
        return qRgba(p[2], p[1], p[0], alphaBits ? p[3] : 255);
    }
}

}  // namespace

// Checks the header, reads any palette and refuses sizes the data cannot back. It then decodes
// pixels in file order into the picture's rows. out and bitsPerPixel are written only on success.
bool ReadTga(const QByteArray &data, QImage &out, int &bitsPerPixel) {
    const auto *d = reinterpret_cast<const uint8_t *>(data.constData());
    const qsizetype size = data.size();
    if (size < 18) return false;
    const int idLength = d[0], mapType = d[1], type = d[2];
    const int mapFirst = U16(d + 3), mapLength = U16(d + 5), mapBits = d[7];
    const int width = U16(d + 12), height = U16(d + 14), depth = d[16], descriptor = d[17];
    // Types 9 to 11 are the run-length forms of 1 to 3 (colour-mapped, true colour, grey). For
    // example, type 10 has base 2.
    const bool rle = type >= 9;
    const int base = rle ? type - 8 : type;
    if (base < 1 || base > 3 || width == 0 || height == 0 || width > 16384 || height > 16384)
        return false;
    // A colour-mapped picture is read only with a palette present and 8-bit indexes.
    if (base == 1 && (mapType != 1 || depth != 8)) return false;
    if (base == 2 && depth != 15 && depth != 16 && depth != 24 && depth != 32) return false;
    if (base == 3 && depth != 8 && depth != 16) return false;

    // Skips the 18-byte header and the ID field, whose length is in byte 0.
    qsizetype pos = 18 + idLength;
    std::vector<QRgb> palette;
    if (mapType == 1) {
        const int mapBytes = (mapBits + 7) / 8;
        if (mapBytes < 2 || mapBytes > 4) return false;
        if (pos + qsizetype(mapLength) * mapBytes > size) return false;
        // Sized to mapFirst + mapLength so the file's indexes can address it directly. Entries
        // below mapFirst stay black.
        palette.resize(size_t(mapFirst + mapLength), qRgb(0, 0, 0));
        for (int i = 0; i < mapLength; ++i, pos += mapBytes)
            palette[size_t(mapFirst + i)] = ReadPixel(d + pos, mapBytes, false, (descriptor & 15) > 0 || mapBits == 32);
    }
    // Rounds up to whole bytes, so 15-bit pixels take 2 bytes.
    const int bytes = (depth + 7) / 8;
    // The low four descriptor bits count the attribute (alpha) bits of each pixel.
    const bool alphaBits = (descriptor & 15) > 0;
    const bool grey = base == 3;

    // The header's size is believed only as far as the data can fill it: uncompressed, every
    // pixel has its bytes; run-length coded, one packet covers at most 128 pixels. Anything
    // else is refused before a byte is allocated, as is a picture beyond what Qt's own
    // readers allocate.
    const qsizetype count = qsizetype(width) * height;
    // Example: 100×100 run-length 24-bit gives 10000 pixels, at least 79 packets of 4 bytes, so
    // 316 bytes. Uncompressed it needs 30000 bytes. The limit converts Qt's allocation limit from
    // megabytes to bytes and compares it with 4 bytes per output pixel.
    const qsizetype leastData = rle ? (count + 127) / 128 * (1 + bytes) : count * bytes;
    if (size - pos < leastData || count * 4 > qsizetype(QImageReader::allocationLimit()) << 20)
        return false;
    QImage img(width, height, QImage::Format_ARGB32);
    if (img.isNull()) return false;
    // Without bit 5 the file stores the bottom row first, so put writes pixel row y to height-1-y.
    // Bit 4 mirrors the columns the same way.
    const bool topDown = descriptor & 0x20;
    const bool rightToLeft = descriptor & 0x10;
    // n counts pixels in file order: for width 10, pixel 23 is row 2, column 3.
    auto put = [&](qsizetype n, QRgb v) {
        const int y = int(n / width), x = int(n % width);
        reinterpret_cast<QRgb *>(img.scanLine(topDown ? y : height - 1 - y))[rightToLeft ? width - 1 - x : x] = v;
    };
    auto decode = [&](const uint8_t *p) -> QRgb {
        // An index beyond the palette gives black instead of reading past it.
        if (base == 1) return p[0] < palette.size() ? palette[p[0]] : qRgb(0, 0, 0);
        // 32-bit pixels keep their fourth byte as alpha even when the descriptor announces no
        // attribute bits.
        return ReadPixel(p, bytes, grey, alphaBits || (depth == 32));
    };
    qsizetype n = 0;
    while (n < count) {
        if (!rle) {
            if (pos + bytes > size) return false;
            put(n++, decode(d + pos));
            pos += bytes;
            continue;
        }
        // Each packet starts with a header byte whose low 7 bits are the run length minus one. For
        // example, 0x85 repeats one pixel 6 times and 0x05 is followed by 6 literal pixels.
        if (pos >= size) return false;
        const int header = d[pos++];
        const int run = (header & 0x7F) + 1;
        // A packet that would run past the last pixel fails the whole picture instead of being cut
        // short.
        if (n + run > count) return false;
        if (header & 0x80) {
            if (pos + bytes > size) return false;
            const QRgb v = decode(d + pos);
            pos += bytes;
            for (int i = 0; i < run; ++i) put(n++, v);
        } else {
            if (pos + qsizetype(run) * bytes > size) return false;
            for (int i = 0; i < run; ++i, pos += bytes) put(n++, decode(d + pos));
        }
    }
    // Assigned only after every pixel is decoded, so a truncated file leaves out as it was.
    out = img;
    // 15-bit pixels occupy 16 bits in the file and are reported as 16.
    bitsPerPixel = depth == 15 ? 16 : depth;
    return true;
}

}  // namespace kv
