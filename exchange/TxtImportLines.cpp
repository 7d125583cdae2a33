/*
 * Turns a delimited text file into import items. TxtImportReadFile reads the bytes within a size
 * limit, TxtImportDecodeText decodes them into one string with a table of line places, and
 * TxtImportParseText gives each non-empty line a row. A row's cells point into that shared string,
 * each cell is checked against its column's kind, and the item is built from the valid cells only,
 * so checking must come before building. The decoded text must outlive the rows that refer to it.
 * Large buffers are offered huge pages before they are filled.
 */
#include "exchange/TxtImportLines.h"

#include "base/geodesy/KvGeodetic.h"
#include "base/strings/KvStrUtils.h"
#include "base/units/KvAngles.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>
#include <numbers>

#include <sys/mman.h>

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double DegToRad = Pi / 180.0;

using Kind = TTxtImportKind;

// Returned for any index outside the profile's columns. Its key maps to the Undefined kind, with
// geographic format and distance unit 0, so extra cells count as undefined and always pass the
// check.
const TTxtImportColumn &UndefinedColumn() {
    static const TTxtImportColumn column{QString::fromUtf16(TxtFormatKindKey::Undefined), 0, 0};
    return column;
}

// Declared ahead because their definitions follow the public functions, in a second unnamed
// namespace.
bool HasKind(const TTxtImportLine &line, const TTxtImportRules &rules, Kind kind);
bool ReadDistance(const TTxtImportLine &line, const TTxtImportRules &rules, Kind kind,
                  double &valueM);
bool ReadAngle(const TTxtImportLine &line, const TTxtImportRules &rules, Kind kind,
               std::initializer_list<int32_t> formats, double &angleRad);

// Used for the whole-number formats. NaN fails here; an infinite value passes here but fails the
// range check.
bool IsWhole(double v) { return std::trunc(v) == v; }

// Angle texts are read alike on every host: a decimal comma is taken as a point.
QString AngleText(const QString &text) {
    QString t = text;
    t.replace(u',', u'.');
    return t;
}

// Yields radians. The hemisphere letters and trailing arguments are chosen by axis, and they are
// the same pair ComposeAngle passes when it reads the angle.
bool ReadAngleText(const QString &text, bool latitude, double &angleRad) {
    const QString t = AngleText(text);
    return latitude ? StrToAngleTryA(angleRad, t, u'N', u'S', 1, 1)
                    : StrToAngleTryA(angleRad, t, u'E', u'W', 2, 1);
}

// A text angle is parsed into radians; any other format is read as a plain number in that format's
// unit. The value must then lie in the format's range: a whole-degree latitude of 91 parses but is
// rejected.
bool CheckGeoCell(const TTxtImportColumn &column, const QString &text,
                  const TFormatSettings &numbers, bool latitude) {
    double v = 0.0;
    if (column.GeoFormat == TxtFormatGeoFormat::TextAngle) {
        if (!ReadAngleText(text, latitude, v)) return false;
    } else if (!TryTextToFloat(text, v, numbers)) {
        return false;
    }
    return TxtImportCheckGeoRange(v, column.GeoFormat, latitude);
}

// Both bounds are inclusive; text that is not a number fails.
bool InRange(const QString &text, const TFormatSettings &numbers, double low, double high) {
    double v = 0.0;
    return TryTextToFloat(text, v, numbers) && v >= low && v <= high;
}

// The text is first converted by the column's distance unit. The bounds, low and 10000 inclusive,
// then apply to the converted value, not to the digits as typed.
bool DistanceInRange(const TTxtImportColumn &column, const QString &text,
                     const TFormatSettings &numbers, double low) {
    double v = 0.0;
    return TxtFormatTryStrToValue(text, v, column.DistanceUnit, numbers) && v >= low &&
           v <= 10000.0;
}

int CellCount(const TTxtImportLine &line) { return int(line.Cells.size()); }

// A cell beyond the flags, as when Valid is shorter than the cells, counts as invalid.
bool CellValid(const TTxtImportLine &line, int c) {
    return c < int(line.Valid.size()) && line.Valid[size_t(c)];
}

// Whole degrees cannot carry the sign of a position between 0 and -1 degree ("-0"): the
// sign is taken from the degree text itself and put on the composed value.
double SignedDegrees(const QString &degreeText, double composedOfMagnitude) {
    return degreeText.trimmed().startsWith(u'-') ? -composedOfMagnitude : composedOfMagnitude;
}

// Indexed by geographic format code, so slot 0 stays unused. Used lets ReadAngle refuse a format
// that two columns of the same kind share.
struct TAngleParts {
    double Value[8] = {};
    QString Text[8];
    bool Used[8] = {};
};

// Picks the composition from the combination's first format, which relies on the combination being
// one of the five that ReadPosition tries. Two formats mean degrees with decimal minutes; three
// mean degrees, whole minutes and seconds. A text angle is parsed again here; its cell already
// passed CheckGeoCell with the same letters.
double ComposeAngle(const TAngleParts &p, std::initializer_list<int32_t> formats,
                    bool latitude) {
    using namespace TxtFormatGeoFormat;
    const int32_t first = *formats.begin();
    if (first == Radians) return p.Value[Radians];
    if (first == DegreesFloat) return p.Value[DegreesFloat] * DegToRad;
    if (first == TextAngle) {
        const QString t = AngleText(p.Text[TextAngle]);
        return latitude ? StrToAngleDefA(t, u'N', u'S', 0.0, 1, 1)
                        : StrToAngleDefA(t, u'E', u'W', 0.0, 2, 1);
    }
    // Only the magnitude of the whole degrees is composed: a text of -52 gives 52 here, and the
    // minus is put back from the text afterwards.
    const int32_t deg = int32_t(std::abs(std::trunc(p.Value[DegreesInt])));
    double degrees = 0.0;
    if (formats.size() == 2) {
        degrees = DegMinToDeg(deg, p.Value[MinutesFloat]);
    } else {
        degrees = DegMinSecToDeg(deg, int32_t(std::trunc(p.Value[MinutesInt])),
                                 p.Value[SecondsFloat]);
    }
    return SignedDegrees(p.Text[DegreesInt], degrees) * DegToRad;
}

// Both RD coordinates to a position in the program's datum.
void RDToProgramDatum(double x, double y, double &latRad, double &lonRad) {
    // Built once on first use as a function-local static, then shared by every later call.
    static const TProjectionRef rd = [] {
        TProjectionRef ref;
        GeodeticRefInitRD(ref);
        return ref;
    }();
    const TGeodeticGlobals &globals = GeodeticGlobals();
    TGeoPoint geo;
    // The grid pair first becomes a position in the RD datum, then is moved into the default datum
    // at height zero.
    RDToGeo(geo, x, y, rd);
    TGeoPoint3 p{geo.Lat, geo.Lon, 0.0};
    GeodeticDatumTransform3(p, globals.RDDatum, globals.DefaultDatum);
    latRad = p.Lat;
    lonRad = p.Lon;
}

// Only the first column of the kind counts. If its cell is invalid or not a number, the read fails
// even when a later column of that kind holds a good value.
bool ReadFirstRD(const TTxtImportLine &line, const TTxtImportRules &rules, Kind kind,
                 double &value) {
    for (int c = 0; c < CellCount(line); ++c) {
        if (rules.Column(c).Kind != kind) continue;
        return CellValid(line, c) && TryTextToFloat(line.Cells.Raw(c), value, rules.Numbers);
    }
    return false;
}

// The combination is the set of formats the kind's columns have; only that one can read.
bool ReadPosition(const TTxtImportLine &line, const TTxtImportRules &rules, Kind kind,
                  double &angleRad) {
    using namespace TxtFormatGeoFormat;
    // One bit per geographic format found among the kind's columns; codes outside 1 to 7 stay out
    // of the mask. Two columns of one format set a single bit, and ReadAngle refuses that case
    // later.
    unsigned formats = 0;
    for (int c = 0; c < CellCount(line); ++c) {
        const TTxtImportColumn &column = rules.Column(c);
        if (column.Kind == kind && column.GeoFormat >= 1 && column.GeoFormat <= 7)
            formats |= 1u << column.GeoFormat;
    }
    auto bits = [](std::initializer_list<int32_t> f) {
        unsigned m = 0;
        for (int32_t x : f) m |= 1u << x;
        return m;
    };
    for (const auto combination : {std::initializer_list<int32_t>{Radians},
                                   std::initializer_list<int32_t>{DegreesFloat},
                                   std::initializer_list<int32_t>{DegreesInt, MinutesFloat},
                                   std::initializer_list<int32_t>{DegreesInt, MinutesInt, SecondsFloat},
                                   std::initializer_list<int32_t>{TextAngle}}) {
        // The mask must equal a combination exactly. DegreesInt and MinutesFloat columns match the
        // third entry, but an extra MinutesInt column leaves a mask no entry has, and no column of
        // the kind leaves an empty mask; neither gives a position.
        if (bits(combination) == formats) return ReadAngle(line, rules, kind, combination, angleRad);
    }
    return false;
}

// A kind's distance, or -1 and read when no column has the kind.
bool ReadOptionalDistance(const TTxtImportLine &line, const TTxtImportRules &rules, Kind kind,
                          double &valueM) {
    // A column of the kind that exists but is invalid, or two such columns, makes this false,
    // unlike having none.
    if (HasKind(line, rules, kind)) return ReadDistance(line, rules, kind, valueM);
    valueM = -1.0;
    return true;
}

// As QStringDecoder::decode, into a string asked for huge pages before it is written.
QString DecodeWith(QStringDecoder &decoder, const QByteArray &bytes) {
    // requiredSpace is an upper bound on the decoded length; the string is cut to what was
    // actually written. The advice comes before writing, so the pages are first touched
    // afterwards.
    QString text(decoder.requiredSpace(bytes.size()), Qt::Uninitialized);
    TxtImportAdviseHugePages(text.constData(), size_t(text.size()) * sizeof(QChar));
    const QChar *end = decoder.appendToBuffer(text.data(), bytes);
    text.truncate(end - text.constData());
    return text;
}

// Tried in order: an encoding Qt detects from a byte-order mark, then UTF-8, then code page 1252
// where the platform offers it, and Latin-1 last. The UTF-8 decoder is stateless, so a sequence
// cut off at the end counts as an error and moves on to the next encoding. In that case its result
// is dropped and the bytes are decoded twice.
QString Decode(const QByteArray &bytes) {
    if (const auto bom = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*bom);
        return DecodeWith(decoder, bytes);
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = DecodeWith(utf8, bytes);
    if (!utf8.hasError()) return text;
    QStringDecoder cp1252("windows-1252");
    if (cp1252.isValid()) return DecodeWith(cp1252, bytes);
    return QString::fromLatin1(bytes);
}

}  // namespace

const TTxtImportColumn &TTxtImportRules::Column(int index) const {
    // Negative indexes and indexes past the profile's columns read as undefined columns instead of
    // failing.
    if (index < 0 || index >= int(Columns.size())) return UndefinedColumn();
    return Columns[size_t(index)];
}

// Counts the separators plus one and stops at the cap. With ';', the line a;b;c gives 3 and an
// empty line gives 1. A null separator gives 1 whatever the line holds.
int TxtImportColumnsOfLine(QStringView line, QChar separator) {
    if (separator.isNull()) return 1;
    int n = 1;
    for (const QChar c : line) {
        if (c == separator && ++n >= TxtImportMaxColumns) return TxtImportMaxColumns;
    }
    return n;
}

int TxtImportCountColumns(const std::vector<QStringList> &files, QChar separator) {
    // Gives 0 when there are no lines. The scan stops once any line reaches the cap, because no
    // later line can raise it.
    int n = 0;
    for (const QStringList &lines : files) {
        for (const QString &line : lines) {
            n = std::max(n, TxtImportColumnsOfLine(line, separator));
            if (n >= TxtImportMaxColumns) return n;
        }
    }
    return n;
}

int TxtImportCountTextColumns(const std::vector<const TTxtImportText *> &files, QChar separator) {
    int n = 0;
    for (const TTxtImportText *file : files) {
        for (size_t i = 0; i < file->Lines.size(); ++i) {
            n = std::max(n, TxtImportColumnsOfLine(file->Line(i), separator));
            if (n >= TxtImportMaxColumns) return n;
        }
    }
    return n;
}

void TTxtImportCells::Split(const QString &text, qsizetype start, qsizetype length, QChar separator,
                            int n) {
    // FEnds is cleared first; an n of 0 or less leaves the line with no cells.
    FText = text;
    FStart = start;
    FEnds.clear();
    if (n <= 0) return;
    FEnds.reserve(n);
    // Cells that lack a separator end at the line's end, and each cell's begin is clamped to its
    // end. Splitting a;b into 3 cells gives ends 1, 3 and 3, read as a, b and an empty cell.
    const qsizetype end = start + length;
    if (!separator.isNull()) {
        const char16_t sep = separator.unicode();
        const char16_t *chars = reinterpret_cast<const char16_t *>(text.constData());
        // Records at most n separator positions inside the line, each the end of a cell. With n =
        // 1 the line a;b keeps only a.
        for (qsizetype i = start; i < end && FEnds.size() < n; ++i) {
            if (chars[i] == sep) FEnds.append(i);
        }
    }
    while (FEnds.size() < n) FEnds.append(end);
}

// Copies each cell into its own string, so the list does not depend on the local split once it
// goes out of scope.
QStringList TxtImportSplitLine(const QString &line, QChar separator, int n) {
    TTxtImportCells split;
    split.Split(line, 0, line.size(), separator, n);
    QStringList cells;
    cells.reserve(split.size());
    for (qsizetype c = 0; c < split.size(); ++c) cells.append(split[c].toString());
    return cells;
}

// Radians and text angles are compared in radians, since a text angle is parsed to radians.
// Degrees are inclusive up to plus or minus 90 or 180; minutes and seconds run from 0 up to, but
// not including, 60. NaN fails every comparison, and unknown format codes fail.
bool TxtImportCheckGeoRange(double v, int32_t geoFormat, bool latitude) {
    using namespace TxtFormatGeoFormat;
    const double rad = latitude ? Pi / 2.0 : Pi;
    const double deg = latitude ? 90.0 : 180.0;
    switch (geoFormat) {
    case Radians:
    case TextAngle: return v >= -rad && v <= rad;
    case DegreesInt: return IsWhole(v) && v >= -deg && v <= deg;
    case DegreesFloat: return v >= -deg && v <= deg;
    case MinutesInt: return IsWhole(v) && v >= 0.0 && v < 60.0;
    case MinutesFloat:
    case SecondsFloat: return v >= 0.0 && v < 60.0;
    default: return false;
    }
}

// Text kinds pass even when empty. A height only needs to be a number, with no range. RD cells are
// plain numbers checked against fixed grid bounds, without a distance unit. Unknown kinds fail.
bool TxtImportCheckCell(const TTxtImportColumn &column, const QString &text,
                        const TFormatSettings &numbers) {
    double v = 0.0;
    switch (column.Kind) {
    case Kind::Undefined:
    case Kind::Name:
    case Kind::SubName:
    case Kind::Group:
    case Kind::Type: return true;
    case Kind::Height: return TryTextToFloat(text, v, numbers);
    case Kind::Latitude: return CheckGeoCell(column, text, numbers, true);
    case Kind::Longitude: return CheckGeoCell(column, text, numbers, false);
    case Kind::Proximity: return DistanceInRange(column, text, numbers, 0.0);
    case Kind::Radius: return DistanceInRange(column, text, numbers, 1.0);
    case Kind::RDX: return InRange(text, numbers, -7000.0, 300000.0);
    case Kind::RDY: return InRange(text, numbers, 289000.0, 629000.0);
    default: return false;
    }
}

// Valid is grown to the cell count with new flags false, so checking one column of a line with
// short flags cannot write past them. An index outside the cells is ignored.
void TxtImportCheckColumn(TTxtImportLine &line, const TTxtImportRules &rules, int column) {
    if (column < 0 || column >= CellCount(line)) return;
    line.Valid.resize(line.Cells.size(), 0);
    line.Valid[size_t(column)] =
        TxtImportCheckCell(rules.Column(column), line.Cells.Raw(column), rules.Numbers);
}

void TxtImportCheckLine(TTxtImportLine &line, const TTxtImportRules &rules) {
    for (int c = 0; c < CellCount(line); ++c) TxtImportCheckColumn(line, rules, c);
}

namespace {

// Looks at the columns only, not at validity: an invalid cell of the kind still counts.
bool HasKind(const TTxtImportLine &line, const TTxtImportRules &rules, Kind kind) {
    for (int c = 0; c < CellCount(line); ++c) {
        if (rules.Column(c).Kind == kind) return true;
    }
    return false;
}

// Needs exactly one column of the kind. A second column fails the read as soon as it is met, even
// if both cells are valid, and an invalid cell fails at once. valueM stays -1 unless the read
// succeeds.
bool ReadDistance(const TTxtImportLine &line, const TTxtImportRules &rules, Kind kind,
                  double &valueM) {
    valueM = -1.0;
    int found = -1;
    for (int c = 0; c < CellCount(line); ++c) {
        if (rules.Column(c).Kind != kind) continue;
        if (found >= 0 || !CellValid(line, c)) return false;
        found = c;
    }
    if (found < 0) return false;
    double v = 0.0;
    if (!TxtFormatTryStrToValue(line.Cells.Raw(found), v, rules.Column(found).DistanceUnit,
                                rules.Numbers)) {
        return false;
    }
    valueM = v;
    return true;
}

// Blanks and control characters go at both ends. An empty result is empty, not null, as
// that of a joined text.
QString TrimmedText(QStringView text) {
    qsizetype b = 0, e = text.size();
    // Code points up to 32 cover the control characters and the blank; isSpace adds the other
    // Unicode spaces.
    auto blank = [](QChar ch) { return ch.unicode() <= 32 || ch.isSpace(); };
    while (b < e && blank(text[b])) ++b;
    while (e > b && blank(text[e - 1])) --e;
    if (b == e) return QStringLiteral("");
    return text.sliced(b, e - b).toString();
}

QString JoinTexts(const TTxtImportLine &line, const TTxtImportRules &rules, Kind kind) {
    // A first pass counts the kind's valid cells and remembers the first. None gives a null
    // string, which differs from the empty string that blank cells give.
    int first = -1, count = 0;
    for (int c = 0; c < CellCount(line); ++c) {
        if (rules.Column(c).Kind != kind || !CellValid(line, c)) continue;
        if (count++ == 0) first = c;
    }
    if (count == 0) return QString();
    // The usual single column: no joined copy first.
    if (count == 1) return TrimmedText(line.Cells[first]);
    // Each cell is preceded by a blank, and the leading one is trimmed off. Cells Amster and dam
    // give Amster dam; blanks inside a cell stay.
    QString text;
    for (int c = first; c < CellCount(line); ++c) {
        if (rules.Column(c).Kind != kind || !CellValid(line, c)) continue;
        text += u' ';
        text += line.Cells[c];
    }
    return TrimmedText(text);
}

// Each column of the kind must carry a format of the combination, be valid and be the only one of
// its format, and each numeric part must parse. Every format of the combination must then have
// been seen. angleRad is written only on success.
bool ReadAngle(const TTxtImportLine &line, const TTxtImportRules &rules, Kind kind,
               std::initializer_list<int32_t> formats, double &angleRad) {
    const bool latitude = kind == Kind::Latitude;
    TAngleParts parts;
    for (int c = 0; c < CellCount(line); ++c) {
        const TTxtImportColumn &column = rules.Column(c);
        if (column.Kind != kind) continue;
        const int32_t f = column.GeoFormat;
        if (std::find(formats.begin(), formats.end(), f) == formats.end()) return false;
        if (f < 1 || f > 7 || parts.Used[f] || !CellValid(line, c)) return false;
        parts.Used[f] = true;
        parts.Text[f] = line.Cells.Raw(c);
        if (f != TxtFormatGeoFormat::TextAngle &&
            !TryTextToFloat(parts.Text[f], parts.Value[f], rules.Numbers)) {
            return false;
        }
    }
    for (const int32_t f : formats) {
        if (!parts.Used[f]) return false;
    }
    // Whole degrees with minutes reach past the pole (90 and 59'): no position.
    const double value = ComposeAngle(parts, formats, latitude);
    if (!TxtImportCheckGeoRange(value, TxtFormatGeoFormat::Radians, latitude)) return false;
    angleRad = value;
    return true;
}

}  // namespace

// The enum value is the key's index in the table, so the table's order must follow the enum's. The
// comparison is case-sensitive, and any other key gives Unknown.
TTxtImportKind TxtImportKindOf(const QString &kindKey) {
    using namespace TxtFormatKindKey;
    static const char16_t *const keys[] = {Undefined, Name,  Latitude, Longitude, SubName, Proximity,
                                           Group,     Type,  RDX,      RDY,       Radius,  Height};
    for (size_t i = 0; i < std::size(keys); ++i) {
        if (kindKey == QStringView(keys[i])) return Kind(i);
    }
    return Kind::Unknown;
}

// An unrecognised key becomes Unknown, which matches only columns whose own key was also
// unrecognised.
bool TxtImportReadKindDistance(const TTxtImportLine &line, const TTxtImportRules &rules,
                               const QString &kindKey, double &valueM) {
    return ReadDistance(line, rules, TxtImportKindOf(kindKey), valueM);
}

QString TxtImportJoinKindTexts(const TTxtImportLine &line, const TTxtImportRules &rules,
                               const QString &kindKey) {
    return JoinTexts(line, rules, TxtImportKindOf(kindKey));
}

bool TxtImportReadKindAngle(const TTxtImportLine &line, const TTxtImportRules &rules,
                            const QString &kindKey, std::initializer_list<int32_t> formats,
                            double &angleRad) {
    return ReadAngle(line, rules, TxtImportKindOf(kindKey), formats, angleRad);
}

// Importable is cleared first and set only at the end. Each field comes from the valid cells of
// its kind, and a missing, doubled or invalid height becomes 0. An axis whose read failed keeps 0.
void TxtImportBuildItem(TTxtImportLine &line, const TTxtImportRules &rules) {
    line.Importable = false;
    TTxtImportItem &item = line.Item;
    item.GroupName = JoinTexts(line, rules, Kind::Group);
    if (!ReadDistance(line, rules, Kind::Height, item.HeightM)) item.HeightM = 0.0;
    double lat = 0.0, lon = 0.0;
    bool latRead = ReadPosition(line, rules, Kind::Latitude, lat);
    bool lonRead = ReadPosition(line, rules, Kind::Longitude, lon);
    double rdY = 0.0, rdX = 0.0;
    // RD is tried for an axis only when its geographic read failed, and both RD values are needed.
    // A line with one good geographic axis therefore never uses RD; when it is used, it replaces
    // both axes and resets the height to 0.
    const bool rdYRead = !latRead && ReadFirstRD(line, rules, Kind::RDY, rdY);
    const bool rdXRead = !lonRead && ReadFirstRD(line, rules, Kind::RDX, rdX);
    if (rdYRead && rdXRead) {
        RDToProgramDatum(rdX, rdY, lat, lon);
        item.HeightM = 0.0;
        // A grid pair the projection cannot convert gives no position.
        latRead = lonRead = TxtImportCheckGeoRange(lat, TxtFormatGeoFormat::Radians, true) &&
                            TxtImportCheckGeoRange(lon, TxtFormatGeoFormat::Radians, false);
    }
    item.LatitudeRad = lat;
    item.LongitudeRad = lon;
    item.Name = JoinTexts(line, rules, Kind::Name);
    const bool proximityRead = ReadOptionalDistance(line, rules, Kind::Proximity, item.ProximityM);
    const bool radiusRead = ReadOptionalDistance(line, rules, Kind::Radius, item.RadiusM);
    item.SubName = JoinTexts(line, rules, Kind::SubName);
    item.TypeName = JoinTexts(line, rules, Kind::Type);
    // Route profiles require the radius to read, all others the proximity. A missing column reads
    // as -1 and still counts; an invalid or doubled one does not.
    const bool third = rules.ProfileKind == TxtFormatProfileKind::Route ? radiusRead
                                                                        : proximityRead;
    line.Importable = latRead && lonRead && third;
}

void TxtImportParseLine(TTxtImportLine &line, const QString &text, qsizetype start,
                        qsizetype length, const TTxtImportRules &rules, int n) {
    line.Cells.Split(text, start, length, rules.FieldSeparator, n);
    line.Valid.assign(size_t(line.Cells.size()), 0);
    TxtImportCheckLine(line, rules);
    TxtImportBuildItem(line, rules);
}

void TxtImportParseLine(TTxtImportLine &line, const QString &text, const TTxtImportRules &rules,
                        int n) {
    TxtImportParseLine(line, text, 0, text.size(), rules, n);
}

void TxtImportParseText(const TTxtImportText &text, const TTxtImportRules &rules, int n,
                        std::vector<TTxtImportLine> &rows) {
    rows.clear();
    // Reserving the full line count means emplace_back never reallocates, so the advised block is
    // the one the rows are written into. Empty lines get no row, so there can be fewer rows than
    // lines.
    rows.reserve(text.Lines.size());
    TxtImportAdviseHugePages(rows.data(), rows.capacity() * sizeof(TTxtImportLine));
    for (const TTxtImportText::TLine &line : text.Lines) {
        if (line.Length == 0) continue;
        TxtImportParseLine(rows.emplace_back(), text.Text, line.Start, line.Length, rules, n);
    }
}

void TxtImportAdviseHugePages(const void *data, size_t bytes) {
    // Advises only the 2 MiB-aligned span inside the block: begin rounds up and end rounds down. A
    // block at 0x1F0000 of 0x500000 bytes advises 0x200000 to 0x600000, which is 4 MiB; a block
    // under 2 MiB may get nothing. madvise's result is ignored.
    constexpr uintptr_t Huge = uintptr_t(2) << 20;
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + Huge - 1) & ~(Huge - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(Huge - 1);
    // Only advice: where the system gives no huge pages the block stays as it is.
    if (end > begin) madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
}

namespace {

// Appends what the device still gives, up to the import's limit; False past it.
bool ReadRest(QIODevice &device, QByteArray &bytes) {
    // Reads 1 MiB chunks until a read gives nothing, which also ends the loop on a read error. The
    // limit is checked before appending, so bytes never exceed TxtImportMaxFileBytes.
    for (;;) {
        const QByteArray chunk = device.read(qint64(1) << 20);
        if (chunk.isEmpty()) return true;
        if (bytes.size() + chunk.size() > TxtImportMaxFileBytes) return false;
        bytes += chunk;
    }
}

}  // namespace

QByteArray TxtImportReadFile(QFile &file, bool &tooLarge) {
    const qint64 size = file.size();
    // A size over the limit fails before anything is read.
    tooLarge = size > TxtImportMaxFileBytes;
    if (tooLarge) return {};
    QByteArray bytes;
    // A random-access file of known size is read in one call into a buffer of that size. A short
    // read, from an error or a file that shrank, returns what was read with tooLarge left false.
    if (!file.isSequential() && size > 0) {
        bytes = QByteArray(qsizetype(size), Qt::Uninitialized);
        TxtImportAdviseHugePages(bytes.constData(), size_t(size));
        const qint64 read = file.read(bytes.data(), size);
        // read gives -1 on error, which is clamped to an empty buffer.
        bytes.truncate(qsizetype(std::max<qint64>(read, 0)));
        if (read != size) return bytes;
    }
    // A pipe, or what a file grown meanwhile holds beyond its size, as reading it all would
    // give.
    tooLarge = !ReadRest(file, bytes);
    return tooLarge ? QByteArray() : bytes;
}

bool TxtImportDecodeText(const QByteArray &bytes, TTxtImportText &text, int &nulLine) {
    text.Lines.clear();
    nulLine = 0;
    text.Text = Decode(bytes);
    const char16_t *chars = reinterpret_cast<const char16_t *>(text.Text.constData());
    qsizetype start = 0;
    const qsizetype n = text.Text.size();
    // One pass over the characters. Anything above CR can neither end a line nor be NUL, so it is
    // skipped at once. Position n stands for a final LF that closes the last line.
    for (qsizetype i = 0; i <= n; ++i) {
        const char16_t c = i < n ? chars[i] : u'\n';
        if (c > u'\r') continue;
        if (c == 0) {
            // The number of lines found so far plus one is the 1-based line of the NUL. Text and
            // lines are cleared so that nothing partial is left.
            nulLine = int(text.Lines.size()) + 1;
            text.Lines.clear();
            text.Text.clear();
            return false;
        }
        if (c != u'\n' && c != u'\r') continue;
        // A break inside the text always makes a line, so blank lines in the middle stay. The
        // final pseudo-break adds a line only if text follows the last break, so a CR LF b LF
        // gives lines a and b, not a third empty one.
        if (i < n || start < n) text.Lines.push_back({start, i - start});
        // CR followed by LF counts as one break.
        if (c == u'\r' && i + 1 < n && chars[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    return true;
}

// Each line is copied into its own string; on a NUL the list stays empty.
bool TxtImportDecodeLines(const QByteArray &bytes, QStringList &lines, int &nulLine) {
    lines.clear();
    TTxtImportText text;
    if (!TxtImportDecodeText(bytes, text, nulLine)) return false;
    lines.reserve(qsizetype(text.Lines.size()));
    for (size_t i = 0; i < text.Lines.size(); ++i) lines.append(text.Line(i).toString());
    return true;
}
