// How the lines of a delimited text file become cells, valid cells and import items. Plain
// data in and out: the columns are described by their kind key and value codes, so the
// import page, the profile editor's tests and the fuzz harness share the same rules without
// a widget or a profile object. No Qt GUI types; any thread.
#pragma once

#include "base/strings/KvFormatSettings.h"
#include "base/txtformat/KvTxtFormat.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVarLengthArray>
#include <algorithm>
#include <initializer_list>
#include <vector>

class QFile;

// A line keeps at most this many cells; the text after the last one is dropped.
inline constexpr int TxtImportMaxColumns = 32;

// The kinds the rules know, in the order of TxtFormatKindKey; Unknown for any other key.
enum class TTxtImportKind : int8_t {
    Undefined, Name, Latitude, Longitude, SubName, Proximity, Group, Type, RDX, RDY, Radius,
    Height, Unknown
};
TTxtImportKind TxtImportKindOf(const QString &kindKey);

// One column as the profile describes it. An empty kind key stands for "KIND_UNDEFINED".
// Made through the constructor, which reads the key once.
struct TTxtImportColumn {
    TTxtImportColumn(const QString &kindKey = QString(), int32_t geoFormat = 0,
                     int32_t distanceUnit = 0)
        : KindKey(kindKey), Kind(kindKey.isEmpty() ? TTxtImportKind::Undefined : TxtImportKindOf(kindKey)),
          GeoFormat(geoFormat), DistanceUnit(distanceUnit) {}
    QString KindKey;
    TTxtImportKind Kind;
    int32_t GeoFormat;     // TxtFormatGeoFormat, for latitude and longitude columns
    int32_t DistanceUnit;  // TxtFormatDistanceUnit, for height, proximity and radius
};

// Everything the rules read of a profile.
struct TTxtImportRules {
    std::vector<TTxtImportColumn> Columns;  // beyond the last: undefined columns
    QChar FieldSeparator;                   // QChar(0) = none: one cell per line
    TFormatSettings Numbers;                // its decimal separator is the profile's
    int32_t ProfileKind = TxtFormatProfileKind::Waypoint;

    const TTxtImportColumn &Column(int index) const;
};

// A file's text decoded once, with the place of every line in it. A hundred thousand lines
// are one string and a table of places, not a hundred thousand strings.
struct TTxtImportText {
    struct TLine {
        qsizetype Start = 0;
        qsizetype Length = 0;
    };
    QString Text;
    std::vector<TLine> Lines;

    QStringView Line(size_t index) const {
        return QStringView(Text).sliced(Lines[index].Start, Lines[index].Length);
    }
};

// The cells of one line as places in the text they were split from, which they share
// (a reference, no copy): the grid's cells cost a few numbers each instead of a string.
class TTxtImportCells {
public:
    // Exactly n cells of the line at [start, start + length) of text: a separator always
    // separates, blanks stay, the rest after the n-th cell is dropped and missing cells stay
    // empty. A null separator gives one cell per line.
    void Split(const QString &text, qsizetype start, qsizetype length, QChar separator, int n);

    qsizetype size() const { return FEnds.size(); }
    bool empty() const { return FEnds.empty(); }
    QStringView operator[](qsizetype c) const {
        const qsizetype end = FEnds[c];
        const qsizetype begin = c == 0 ? FStart : std::min(FEnds[c - 1] + 1, end);
        return QStringView(FText).sliced(begin, end - begin);
    }
    // The cell as a string over the shared characters, for the readers that take a string:
    // not copied, so it must not outlive these cells.
    QString Raw(qsizetype c) const {
        const QStringView v = (*this)[c];
        return QString::fromRawData(v.data(), v.size());
    }

private:
    QString FText;
    qsizetype FStart = 0;
    // Where each cell ends in FText; a cell begins after the separator that ended the one
    // before it, or where that one ended when it was missing.
    QVarLengthArray<qsizetype, 8> FEnds;
};

// What a line's cells make of the item it becomes.
struct TTxtImportItem {
    QString GroupName;
    QString Name;
    QString SubName;
    QString TypeName;
    double LatitudeRad = 0.0;
    double LongitudeRad = 0.0;
    double HeightM = 0.0;
    double ProximityM = -1.0;  // -1 = none
    double RadiusM = -1.0;     // -1 = none
};

// One data line: its cells, which of them can be read, and the item built from them.
struct TTxtImportLine {
    TTxtImportCells Cells;
    std::vector<char> Valid;  // one flag per cell
    bool Importable = false;
    TTxtImportItem Item;
};

// Cells a line splits into: 1 + its separators, at most TxtImportMaxColumns.
int TxtImportColumnsOfLine(QStringView line, QChar separator);
// The largest TxtImportColumnsOfLine over the lines of every file (empty lines included).
int TxtImportCountColumns(const std::vector<QStringList> &files, QChar separator);
int TxtImportCountTextColumns(const std::vector<const TTxtImportText *> &files, QChar separator);
// Exactly n cells: a separator always separates, blanks stay, the rest after the n-th cell
// is dropped and missing cells stay empty.
QStringList TxtImportSplitLine(const QString &line, QChar separator, int n);

// Whether v (degrees, minutes, seconds or radians as the format says) lies in the range of a
// latitude or longitude column of that geographic format.
bool TxtImportCheckGeoRange(double v, int32_t geoFormat, bool latitude);
// Whether a cell of that column can be read.
bool TxtImportCheckCell(const TTxtImportColumn &column, const QString &text,
                        const TFormatSettings &numbers);
// Sets the valid flag of one cell, or of every cell of the line.
void TxtImportCheckColumn(TTxtImportLine &line, const TTxtImportRules &rules, int column);
void TxtImportCheckLine(TTxtImportLine &line, const TTxtImportRules &rules);

// The single column of a distance kind, in metres; false (value -1) when there is no such
// column, more than one, or its cell is invalid.
bool TxtImportReadKindDistance(const TTxtImportLine &line, const TTxtImportRules &rules,
                               const QString &kindKey, double &valueM);
// The valid cells of every column of a text kind, joined by a blank and trimmed.
QString TxtImportJoinKindTexts(const TTxtImportLine &line, const TTxtImportRules &rules,
                               const QString &kindKey);
// A latitude or longitude from the columns of that kind whose geographic formats are exactly
// the combination ({1}, {3}, {2, 5}, {2, 4, 6} or {7}), in radians.
bool TxtImportReadKindAngle(const TTxtImportLine &line, const TTxtImportRules &rules,
                            const QString &kindKey, std::initializer_list<int32_t> formats,
                            double &angleRad);
// Fills the item's group, name, sub name, type, position, height, proximity and radius
// from valid cells and sets Importable. The file name is left alone.
void TxtImportBuildItem(TTxtImportLine &line, const TTxtImportRules &rules);

// Split into n cells, check and build in one go.
void TxtImportParseLine(TTxtImportLine &line, const QString &text, const TTxtImportRules &rules,
                        int n);
// The same for the line at [start, start + length) of a file's text; the cells share the text.
void TxtImportParseLine(TTxtImportLine &line, const QString &text, qsizetype start,
                        qsizetype length, const TTxtImportRules &rules, int n);
// A row for every line of the text that is not empty, in order.
void TxtImportParseText(const TTxtImportText &text, const TTxtImportRules &rules, int n,
                        std::vector<TTxtImportLine> &rows);

// The text of a file's bytes: by its byte-order mark (UTF-8, UTF-16 LE/BE), else UTF-8 when
// the bytes are valid UTF-8, else code page 1252; split into lines at CR LF, LF or CR.
// A NUL character is no text: false with the 1-based number of its line.
bool TxtImportDecodeText(const QByteArray &bytes, TTxtImportText &text, int &nulLine);
// The same with every line as a string of its own.
bool TxtImportDecodeLines(const QByteArray &bytes, QStringList &lines, int &nulLine);
// The largest text file the import reads: far beyond any list of waypoints or routes, and
// small enough that its text and rows fit in memory.
inline constexpr qint64 TxtImportMaxFileBytes = qint64(200) << 20;
// The whole of an open file, as QIODevice::readAll gives it; nothing, with tooLarge set,
// when it holds more than TxtImportMaxFileBytes (a pipe or a growing file included).
QByteArray TxtImportReadFile(QFile &file, bool &tooLarge);

// A large block about to be filled at once (the text, the rows) is asked for huge pages
// where the system gives them on request: a file of a hundred thousand lines otherwise costs
// tens of thousands of page faults, which take longer than the reading itself. Linux only.
void TxtImportAdviseHugePages(const void *data, size_t bytes);
