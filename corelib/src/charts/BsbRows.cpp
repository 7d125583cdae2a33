#include "charts/BsbRows.h"

#include "KvLibNav6/KvErrorCodes.h"
#include "platform/RegularFile.h"

#include <QByteArray>
#include <QList>

#include <cpl_conv.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace kv::charts {

namespace {

// A header larger than this is no chart's.
constexpr qint64 MaxHeaderBytes = 1024 * 1024;
// Rows read from the file at once: neighbours with little between them (a page, or three
// times what they hold), up to the chunk's size. A reduced level skips most rows: reading
// them all would copy several times the bytes it needs, and reading each alone costs a call.
constexpr qint64 ChunkBytes = 256 * 1024;
constexpr qint64 ChunkGapBytes = 4096;

// The header's records as GDAL's reader joins them: a line that starts with a blank goes on
// the one before it after a comma.
QList<QByteArray> HeaderRecords(const QByteArray &header) {
    QList<QByteArray> records;
    for (const QByteArray &physical : header.split('\n')) {
        for (QByteArray line : physical.split('\r')) {
            if (line.isEmpty()) continue;
            if (line.startsWith(' ') && !records.isEmpty()) {
                qsizetype i = 0;
                while (i < line.size() && line[i] == ' ') ++i;
                records.last() += ',' + line.mid(i);
            } else {
                records.append(line);
            }
        }
    }
    return records;
}

// The values of a record after "KEY/", split at commas and equals signs, empty ones left out.
QList<QByteArray> RecordTokens(const QByteArray &record) {
    QList<QByteArray> tokens;
    QByteArray token;
    for (qsizetype i = 4; i <= record.size(); ++i) {
        const char c = i < record.size() ? record[i] : ',';
        if (c == ',' || c == '=') {
            if (!token.isEmpty()) tokens.append(token);
            token.clear();
        } else {
            token += c;
        }
    }
    return tokens;
}

int Atoi(const QByteArray &s) { return std::atoi(s.constData()); }

uint32_t BigEndian32(const uchar *p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

}  // namespace

bool TBsbRows::Open(const QString &file, int width, int height, QString &why) {
    FFile = file;
    QFile f;
    if (OpenRegularFile(file, f, -1, &why) != KvErr::Ok) return false;
    const qint64 size = f.size();
    // The text header ends at the first 0x1A, followed by 0x00 and the bits per value.
    QByteArray head = f.read(64 * 1024);
    // GDAL looks for the header's first record near the start as well.
    if (!head.left(1000).contains("BSB/")) {
        why = QStringLiteral("no BSB header");
        return false;
    }
    qsizetype end = head.indexOf('\x1A');
    while (end < 0 && head.size() < MaxHeaderBytes) {
        const QByteArray more = f.read(64 * 1024);
        if (more.isEmpty()) break;
        head += more;
        end = head.indexOf('\x1A');
    }
    if (end < 0 || end + 3 > head.size() || head[end + 1] != '\0') {
        why = QStringLiteral("no plain end of the header");
        return false;
    }
    const int bits = uchar(head[end + 2]);
    if (bits < 1 || bits > 7) {
        why = QStringLiteral("%1 bits per value").arg(bits);
        return false;
    }
    const qint64 dataStart = end + 3;
    FValueShift = 7 - bits;
    FCountMask = uint8_t((1u << FValueShift) - 1);

    // Size and colours as GDAL reads them: the last "BSB/" record's RA, the colour table the
    // configuration names ("RGB/" unless BSB_PALETTE says otherwise).
    const QByteArray paletteKey = QByteArray(CPLGetConfigOption("BSB_PALETTE", "RGB")).toUpper();
    int raWidth = 0, raHeight = 0;
    std::vector<QRgb> table;
    for (const QByteArray &record : HeaderRecords(head.left(end))) {
        if (record.size() < 4 || record[3] != '/') continue;
        const QByteArray key = record.left(3).toUpper();
        if (key == "NOS") {
            why = QStringLiteral("a NOS header");
            return false;
        }
        const QList<QByteArray> tokens = RecordTokens(record);
        if (key == "BSB") {
            qsizetype ra = -1;
            for (qsizetype i = 0; i < tokens.size() && ra < 0; ++i)
                if (tokens[i].toUpper() == "RA") ra = i;
            if (ra >= 0 && ra + 2 < tokens.size()) {
                raWidth = Atoi(tokens[ra + 1]);
                raHeight = Atoi(tokens[ra + 2]);
            }
        } else if (key == paletteKey.left(3) && tokens.size() >= 4) {
            const int index = Atoi(tokens[0]);
            if (index < 0 || index > 128) {
                why = QStringLiteral("colour index %1").arg(index);
                return false;
            }
            if (size_t(index) >= table.size()) table.resize(size_t(index) + 1, qRgb(0, 0, 0));
            table[size_t(index)] = qRgb(Atoi(tokens[1]), Atoi(tokens[2]), Atoi(tokens[3]));
        }
    }
    if (raWidth != width || raHeight != height || width <= 0 || height <= 0 || table.empty()) {
        why = QStringLiteral("the header's size or colours differ from the catalogue's");
        return false;
    }
    FWidth = width;
    FHeight = height;
    // GDAL shifts the values down by one (the format has no colour 0): value v shows table
    // entry v, the file's v + 1; a value beyond the table is grey.
    for (int raw = 0; raw < 128; ++raw) {
        const int value = raw > 0 ? raw - 1 : 0;
        FColours[size_t(raw)] = size_t(value) + 1 < table.size() ? table[size_t(value) + 1] : qRgb(value, value, value);
    }

    // The row index: its offset in the last four bytes, one offset per row before them.
    uchar tail[4];
    if (size < dataStart + 8 || !f.seek(size - 4) || f.read(reinterpret_cast<char *>(tail), 4) != 4) {
        why = QStringLiteral("no row index");
        return false;
    }
    const qint64 index = BigEndian32(tail);
    if (index <= dataStart || index + 4 * qint64(height) != size - 4) {
        why = QStringLiteral("the row index does not cover the rows");
        return false;
    }
    QByteArray offsets;
    if (!f.seek(index) || (offsets = f.read(4 * qint64(height))).size() != 4 * qint64(height)) {
        why = QStringLiteral("the row index cannot be read");
        return false;
    }
    FRowStart.resize(size_t(height) + 1);
    const auto *p = reinterpret_cast<const uchar *>(offsets.constData());
    for (int y = 0; y < height; ++y) {
        const qint64 start = BigEndian32(p + 4 * y);
        if (start < dataStart || start >= index || (y > 0 && start <= FRowStart[size_t(y) - 1])) {
            why = QStringLiteral("the row index is out of order at row %1").arg(y);
            return false;
        }
        FRowStart[size_t(y)] = start;
    }
    FRowStart[size_t(height)] = index;
    return true;
}

bool TBsbRowReader::Load(int y, QString &error) {
    const qint64 start = FRows.RowStart(y), end = FRows.RowEnd(y);
    if (start >= FBufferStart && end <= FBufferEnd) return true;
    if (!FOpened) {
        if (OpenRegularFile(FRows.File(), FFile, -1, &error) != KvErr::Ok) return false;
        FOpened = true;
    }
    // This row and the planned ones after it while they lie close together.
    qint64 chunkEnd = end;
    while (FPlanAt < FPlan.size() && FPlan[FPlanAt] <= y) ++FPlanAt;
    for (size_t i = FPlanAt; i < FPlan.size(); ++i) {
        const int next = FPlan[i];
        const qint64 gap = FRows.RowStart(next) - chunkEnd, bytes = FRows.RowEnd(next) - FRows.RowStart(next);
        if ((gap > ChunkGapBytes && gap > 3 * bytes) || FRows.RowEnd(next) - start > ChunkBytes) break;
        chunkEnd = std::max(chunkEnd, FRows.RowEnd(next));
    }
    // Grown, never cleared: the read fills what is used.
    if (chunkEnd - start > FBufferSize) {
        FBufferSize = std::max(chunkEnd - start, ChunkBytes);
        FBuffer.reset(new uint8_t[size_t(FBufferSize)]);
    }
    if (!FFile.seek(start) || FFile.read(reinterpret_cast<char *>(FBuffer.get()), chunkEnd - start) != chunkEnd - start) {
        FBufferStart = FBufferEnd = 0;
        error = QStringLiteral("The chart file could not be read at row %1.").arg(y + 1);
        return false;
    }
    FBufferStart = start;
    FBufferEnd = chunkEnd;
    return true;
}

bool TBsbRowReader::Samples(int y, int first, int step, int count, uint8_t *out, QString &error) {
    if (y < 0 || y >= FRows.Height() || count <= 0) return count <= 0;
    if (!Load(y, error)) return false;
    const uint8_t *p = FBuffer.get() + (FRows.RowStart(y) - FBufferStart);
    const uint8_t *const end = FBuffer.get() + (FRows.RowEnd(y) - FBufferStart);
    auto refuse = [&](const char *what) {
        error = QStringLiteral("Row %1 of the chart %2.").arg(y + 1).arg(QLatin1String(what));
        return false;
    };
    // The row's own number, counted from 0 or from 1; zeros before it are padding.
    uint32_t number = 0;
    uint8_t b = 0;
    do {
        if (p == end) return refuse("ends before its number");
        b = *p++;
        while (y != 0 && number == 0 && b == 0) {
            if (p == end) return refuse("ends before its number");
            b = *p++;
        }
        number = number * 128 + (b & 0x7f);
    } while ((b & 0x80) != 0 && number < (1u << 24));
    if (number != uint32_t(y) && number != uint32_t(y) + 1) return refuse("carries another row's number");

    const int width = FRows.Width(), shift = FRows.FValueShift;
    const uint8_t countMask = FRows.FCountMask;
    const uint8_t valueMask = uint8_t(0x7f & ~countMask);
    int x = 0, k = 0;
    int64_t next = first;  // the column of sample k
    auto column = [&](int64_t c) { return c < width ? c : int64_t(width - 1); };
    while (k < count) {
        if (p == end) return refuse("has no end");
        b = *p++;
        if (b == 0) break;
        const uint8_t value = uint8_t((b & valueMask) >> shift);
        int64_t run = b & countMask;
        while ((b & 0x80) != 0) {
            if (p == end) return refuse("has no end");
            b = *p++;
            run = run * 128 + (b & 0x7f);
            if (run > INT_MAX) return refuse("holds a run beyond any width");
        }
        // A run past the chart's edge is cut there, as GDAL cuts it.
        const int64_t runEnd = std::min<int64_t>(x + run + 1, width);
        while (k < count && column(next) < runEnd) {
            out[k++] = value;
            next += step;
        }
        x = int(runEnd);
    }
    if (k < count) return refuse("is shorter than the chart");
    return true;
}

}  // namespace kv::charts
