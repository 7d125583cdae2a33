// The image rows of a BSB/KAP chart read straight from its file, for drawing: a row is found
// through the file's row index and its runs are walked without writing every pixel, so that
// a reduced picture (every n-th pixel of every n-th row) costs the runs of the rows it needs
// and no more. GDAL decodes each row whole into its block cache, which a reduced read of a
// large chart pays for every row it touches.
//
// Only a file that keeps to the format as it is written is read here: a plain text header
// ending in 0x1A 0x00, a row index that covers every row in order, rows that carry their own
// number and fill the chart's width exactly. Open refuses anything else (and a row that
// turns out otherwise makes its read fail), and the caller reads such a file through GDAL,
// which knows the variants real files come in. Pixel values and colours are those GDAL gives:
// the file's index 1 is colour table entry 0.
//
// Open on any thread; the object is read-only afterwards, so any number of threads read rows
// at once, each through a TBsbRowReader of its own.
#pragma once

#include <QFile>
#include <QRgb>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace kv::charts {

class TBsbRows {
public:
    // Reads the header and the row index of file, whose image the catalogue found to be
    // width × height. False with why when the file is not one this reader takes.
    bool Open(const QString &file, int width, int height, QString &why);

    const QString &File() const { return FFile; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // The colour of each value a row holds (0..127), as GDAL's colour table gives it.
    const std::array<QRgb, 128> &Colours() const { return FColours; }
    // Where row y lies in the file.
    qint64 RowStart(int y) const { return FRowStart[size_t(y)]; }
    qint64 RowEnd(int y) const { return FRowStart[size_t(y) + 1]; }

private:
    friend class TBsbRowReader;
    QString FFile;
    int FWidth = 0, FHeight = 0;
    int FValueShift = 0;
    uint8_t FCountMask = 0;
    std::array<QRgb, 128> FColours{};
    std::vector<qint64> FRowStart;  // Height + 1 entries: the last is the index's own offset
};

// One thread's reading of rows: its own file handle and buffer.
class TBsbRowReader {
public:
    explicit TBsbRowReader(const TBsbRows &rows) : FRows(rows) {}

    // The values of row y at x = first, first + step, ... (count of them, those past the
    // chart's edge taken at its last column) into out. False with error when the file cannot
    // be read or the row is not as the format writes it (too short, another row's number).
    bool Samples(int y, int first, int step, int count, uint8_t *out, QString &error);
    // Tells the reader which rows come next (ascending), so that it reads neighbouring ones in
    // one go.
    void Plan(std::vector<int> rows) {
        FPlan = std::move(rows);
        FPlanAt = 0;
    }

private:
    bool Load(int y, QString &error);

    const TBsbRows &FRows;
    QFile FFile;
    bool FOpened = false;
    std::vector<int> FPlan;
    size_t FPlanAt = 0;
    std::unique_ptr<uint8_t[]> FBuffer;
    qint64 FBufferSize = 0;
    qint64 FBufferStart = 0, FBufferEnd = 0;  // file offsets the buffer holds
};

}  // namespace kv::charts
