#include "exchange/KvGPXParser.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QStringDecoder>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <expat.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr double DegToRad = 0.017453292519943295;
constexpr qint64 ChunkSize = 256 * 1024;
// No token of a sane GPX file comes near this.
constexpr qint64 MaxBytesWithoutToken = 8 * 1024 * 1024;
// Real files nest a handful of levels (gpx, trk, trkseg, trkpt, extensions and a vendor's few
// below); the XML reader keeps every open element, so endless nesting would grow without
// bound.
constexpr int MaxDepth = 64;
// Between a name's namespace and its local part in the reader's names: a character no local
// name holds, the local part follows the last one.
constexpr char NamespaceSeparator = '|';

// The messages of faults that the program's other XML readers report too, in their words
// (and translations).
QString XmlMessage(const char *text) { return QCoreApplication::translate("QXmlStream", text); }

// what is lower case. ASCII names are compared here; others go to the library's case folding.
bool Is(std::string_view name, QLatin1StringView what) {
    bool same = qsizetype(name.size()) == what.size();
    for (size_t i = 0; i < name.size(); ++i) {
        const auto c = uchar(name[i]);
        if (c >= 128)
            return QString::fromUtf8(name.data(), qsizetype(name.size())).compare(what, Qt::CaseInsensitive) == 0;
        if (same) same = (c >= 'A' && c <= 'Z' ? c + 32 : c) == uchar(what[qsizetype(i)].toLatin1());
    }
    return same;
}

QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool IsAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// A number as QString::toDouble reads the trimmed text. A plain decimal ("-12.345") is read
// here, rounded correctly as the library rounds it; anything else goes the library's way.
bool ToDouble(std::string_view text, double &value) {
    size_t b = 0, e = text.size();
    while (b < e && IsAsciiSpace(text[b])) ++b;
    while (e > b && IsAsciiSpace(text[e - 1])) --e;
    const std::string_view t = text.substr(b, e - b);
    size_t i = t.size() > 0 && t[0] == '-' ? 1 : 0;
    const size_t digits = i;
    while (i < t.size() && IsDigit(char16_t(uchar(t[i])))) ++i;
    bool plain = i > digits;
    if (plain && i < t.size() && t[i] == '.') {
        const size_t fraction = ++i;
        while (i < t.size() && IsDigit(char16_t(uchar(t[i])))) ++i;
        plain = i > fraction;
    }
    if (plain && i == t.size()) {
        const std::from_chars_result r = std::from_chars(t.data(), t.data() + t.size(), value);
        if (r.ec == std::errc()) return true;
    }
    bool ok = false;
    value = FromUtf8(text).trimmed().toDouble(&ok);
    return ok;
}

// ---- Time texts ---------------------------------------------------------------------------

// Time texts are read from the reader's UTF-8 bytes and from the callers' UTF-16 alike: only
// ASCII characters are looked at.
char16_t CodeAt(QStringView s, qsizetype i) { return s[i].unicode(); }
char16_t CodeAt(std::string_view s, qsizetype i) { return char16_t(uchar(s[size_t(i)])); }

// A decimal integer with an optional sign at pos; False when there is no digit.
template <class Text>
bool ReadInt(Text s, qsizetype &pos, int &value) {
    const qsizetype size = qsizetype(s.size());
    bool negative = false;
    if (pos < size && (CodeAt(s, pos) == u'+' || CodeAt(s, pos) == u'-')) negative = CodeAt(s, pos++) == u'-';
    const qsizetype start = pos;
    long long v = 0;
    while (pos < size && IsDigit(CodeAt(s, pos))) {
        v = v * 10 + (CodeAt(s, pos++) - u'0');
        if (v > 100000000) return false;
    }
    if (pos == start) return false;
    value = int(negative ? -v : v);
    return true;
}

template <class Text>
bool Skip(Text s, qsizetype &pos, char16_t c) {
    if (pos < qsizetype(s.size()) && CodeAt(s, pos) == c) {
        ++pos;
        return true;
    }
    return false;
}

bool LeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && LeapYear(y) ? 29 : days[m - 1];
}

// Days from 1899-12-30 (the date-time origin) to y-m-d of the proleptic Gregorian calendar.
long long DaysFromOrigin(int y, int m, int d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153LL * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + 25569;  // 1970-01-01 is day 25569
}

// Exactly count digits at pos, no sign: a zone's hours or minutes.
template <class Text>
bool ReadDigits(Text s, qsizetype &pos, int count, int &value) {
    value = 0;
    for (int i = 0; i < count; ++i, ++pos) {
        if (pos >= qsizetype(s.size()) || !IsDigit(CodeAt(s, pos))) return false;
        value = value * 10 + (CodeAt(s, pos) - u'0');
    }
    return pos >= qsizetype(s.size()) || !IsDigit(CodeAt(s, pos));
}

template <class Text>
bool SkipSpace(Text s, qsizetype &pos) {
    while (pos < qsizetype(s.size()) && CodeAt(s, pos) < 128 && IsAsciiSpace(char(CodeAt(s, pos)))) ++pos;
    return pos == qsizetype(s.size());
}

template <class Text>
bool ParseDateTime(Text s, double &dateTime) {
    // The schema's date-time collapses white space around the text (an element's text written
    // on a line of its own).
    qsizetype pos = 0;
    SkipSpace(s, pos);
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    if (!ReadInt(s, pos, y) || !Skip(s, pos, u'-') || !ReadInt(s, pos, mo) || !Skip(s, pos, u'-') ||
        !ReadInt(s, pos, d) || !Skip(s, pos, u'T') || !ReadInt(s, pos, h) || !Skip(s, pos, u':') ||
        !ReadInt(s, pos, mi) || !Skip(s, pos, u':') || !ReadInt(s, pos, sec))
        return false;
    if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h < 0 || h > 23 || mi < 0 ||
        mi > 59 || sec < 0 || sec > 59)
        return false;
    int ms = 0;
    if (Skip(s, pos, u'.')) {
        int digits = 0;
        while (pos < qsizetype(s.size()) && IsDigit(CodeAt(s, pos))) {
            if (digits < 3) ms = ms * 10 + (CodeAt(s, pos) - u'0');
            ++digits;
            ++pos;
        }
        for (int i = digits; i < 3; ++i) ms *= 10;
    }
    // The zone: "Z", nothing (UTC as well), or an offset of "hh:mm"; "hhmm" and "hh" as
    // the basic and short forms of the same standard, which sport devices write. Anything
    // else ("CEST", an offset after a space, "+02:5") is a zone this reader does not know:
    // read as UTC it would move the time by hours without a word, so the text is refused.
    int offsetMinutes = 0;
    if (Skip(s, pos, u'Z') || Skip(s, pos, u'z')) {
    } else if (pos < qsizetype(s.size()) && (CodeAt(s, pos) == u'+' || CodeAt(s, pos) == u'-')) {
        const int sign = CodeAt(s, pos++) == u'-' ? -1 : 1;
        int oh = 0, om = 0;
        const qsizetype start = pos;
        if (ReadDigits(s, pos, 4, oh)) {
            om = oh % 100;
            oh /= 100;
        } else {
            pos = start;
            if (!ReadDigits(s, pos, 2, oh) || (Skip(s, pos, u':') && !ReadDigits(s, pos, 2, om))) return false;
        }
        if (oh > 23 || om > 59) return false;
        offsetMinutes = sign * (oh * 60 + om);
    }
    if (!SkipSpace(s, pos)) return false;
    const double seconds = h * 3600.0 + mi * 60.0 + sec + ms / 1000.0 - offsetMinutes * 60.0;
    dateTime = double(DaysFromOrigin(y, mo, d)) + seconds / 86400.0;
    return true;
}

// ---- The reader ----------------------------------------------------------------------

// Heights: the text's number, 0 when there is none.
double Height(std::string_view text) {
    double v = 0.0;
    return ToDouble(text, v) && std::isfinite(v) ? v : 0.0;
}

// What an open element is to the reader: it decides what its children are.
enum class TKind : uint8_t {
    Document,     // none open yet
    Root,         // "gpx"
    Skipped,      // read for well-formedness only, with all inside
    Waypoint,     // "wpt"
    Route,        // "rte" read as a route
    RoutePoint,   // its "rtept"
    Track,        // "trk", or "rte" read as a track
    Segment,      // "trkseg"
    TrackPoint,   // "trkpt" of a segment
    Text,         // a child whose text is taken
};

// The children of a point taken by exact name, the first of each name; their texts as read.
struct TChildren {
    enum { Name, Desc, Cmt, Ele, Time, Count };
    std::string Text[Count];
    bool Have[Count] = {};
    void Clear() {
        for (int i = 0; i < Count; ++i) {
            Text[i].clear();
            Have[i] = false;
        }
    }
    // The field of a point's child by name; -1 for none.
    static int Field(std::string_view name) {
        static constexpr std::string_view names[Count] = {"name", "desc", "cmt", "ele", "time"};
        for (int i = 0; i < Count; ++i)
            if (name == names[i]) return i;
        return -1;
    }
};

class TParser {
public:
    TParser(QIODevice &device, uint8_t options, const TGPXHandlers &handlers,
            const std::function<void(int64_t)> &progress)
        : FDevice(device), FOptions(options), FHandlers(handlers), FProgress(progress),
          FRoutesAsTracks((options & GPXOption::RoutesAsTracks) && (options & GPXOption::Tracks)),
          FXml(XML_ParserCreateNS(nullptr, NamespaceSeparator)) {
        Prepare();
    }
    ~TParser() {
        if (FXml) XML_ParserFree(FXml);
    }
    TParser(const TParser &) = delete;
    TParser &operator=(const TParser &) = delete;

    TGPXParseResult Run();

private:
    void Prepare();
    bool Fail(const QString &reason);
    // The reader's own fault, in the words the program used for it before.
    void FailOnXml();
    // Feeds the next bytes of the device; False at the end or on a fault.
    bool FeedNext();
    // Reads the file again from its start through a decoder of the encoding it names.
    bool Transcode();
    bool FeedDecoded(const QByteArray &bytes, bool last);

    void Start(const char *name, const char **attributes);
    void End();
    void Characters(const char *text, int size) {
        ++FEvents;
        if (FStack[FDepth] != TKind::Text) return;
        // The reader hands long text on in pieces (a chunk's end, a comment or a reference
        // between them), each a token of its own: the element's whole text is held to the
        // limit of one token.
        if (qint64(FText->size()) + size > MaxBytesWithoutToken) {
            Fail(QStringLiteral("The text of an element exceeds %1 MB").arg(MaxBytesWithoutToken >> 20));
            return;
        }
        FText->append(text, size_t(size));
    }
    TKind Child(TKind parent, std::string_view name, const char **attributes);
    bool ReadPosition(std::string_view name, const char **attributes, double &lat, double &lon);
    void AddTrackPoint();

    // The callbacks of the XML library: none returns by an exception, which is kept for Run.
    template <auto Method, class... Args>
    static void XMLCALL Call(void *self, Args... args) {
        auto *parser = static_cast<TParser *>(self);
        if (!parser->FError.isEmpty() || parser->FException) return;
        try {
            (parser->*Method)(args...);
        } catch (...) {
            parser->FException = std::current_exception();
            XML_StopParser(parser->FXml, XML_FALSE);
        }
    }
    static void XMLCALL OnStart(void *self, const XML_Char *name, const XML_Char **attributes) {
        Call<&TParser::Start, const char *, const char **>(self, name, attributes);
    }
    static void XMLCALL OnEnd(void *self, const XML_Char *) { Call<&TParser::End>(self); }
    static void XMLCALL OnCharacters(void *self, const XML_Char *text, int size) {
        static_cast<TParser *>(self)->Characters(text, size);
    }
    static void XMLCALL OnOther(void *self, const XML_Char *, const XML_Char *) {
        ++static_cast<TParser *>(self)->FEvents;
    }
    static void XMLCALL OnComment(void *self, const XML_Char *) { ++static_cast<TParser *>(self)->FEvents; }
    static void XMLCALL OnDefault(void *self, const XML_Char *, int) { ++static_cast<TParser *>(self)->FEvents; }
    static void XMLCALL OnPrefix(void *self, const XML_Char *prefix, const XML_Char *) {
        static_cast<TParser *>(self)->FPrefixes.emplace_back(prefix ? prefix : "");
    }
    static void XMLCALL OnPrefixEnd(void *self, const XML_Char *) {
        std::vector<std::string> &prefixes = static_cast<TParser *>(self)->FPrefixes;
        if (!prefixes.empty()) prefixes.pop_back();
    }
    static void XMLCALL OnEntity(void *self, const XML_Char *, int, const XML_Char *, int, const XML_Char *,
                                 const XML_Char *, const XML_Char *, const XML_Char *) {
        static_cast<TParser *>(self)->Fail(QStringLiteral("The document declares entities"));
    }
    static int XMLCALL OnUnknownEncoding(void *self, const XML_Char *name, XML_Encoding *) {
        static_cast<TParser *>(self)->FEncoding = QString::fromUtf8(name);
        return XML_STATUS_ERROR;
    }

    QIODevice &FDevice;
    uint8_t FOptions;
    const TGPXHandlers &FHandlers;
    const std::function<void(int64_t)> &FProgress;
    const bool FRoutesAsTracks;
    XML_Parser FXml;
    qint64 FBytesRead = 0;
    qint64 FBytesSinceToken = 0;
    int64_t FEvents = 0;  // tokens the reader reported
    QString FError;
    int64_t FErrorLine = 0;
    std::exception_ptr FException;
    bool FIsGPX = false;
    std::vector<std::string> FPrefixes;  // bound by the open elements, for the messages

    // The open elements: FStack[1] is the root.
    TKind FStack[MaxDepth + 1] = {TKind::Document};
    int FDepth = 0;
    std::string *FText = nullptr;  // where the open Text element's characters go
    std::string FTitle;  // a route's or track's "name"
    TChildren FChildren;
    double FLat = 0.0, FLon = 0.0;  // of the open point
    TGPXRoute FRoute;
    TGPXTrack FTrack;

    // A file in an encoding the XML library does not know is read decoded by the program's
    // own decoders; its first bytes are kept for that.
    QString FEncoding;
    QByteArray FFirstBytes;
    std::optional<QStringDecoder> FDecoder;
    int64_t FDecodedLines = 0;
};

void TParser::Prepare() {
    XML_SetUserData(FXml, this);
    XML_SetElementHandler(FXml, OnStart, OnEnd);
    XML_SetCharacterDataHandler(FXml, OnCharacters);
    XML_SetCommentHandler(FXml, OnComment);
    // Whatever else is read (space before and after the root, markup without a handler)
    // counts as a token too.
    XML_SetDefaultHandlerExpand(FXml, OnDefault);
    XML_SetNamespaceDeclHandler(FXml, OnPrefix, OnPrefixEnd);
    XML_SetProcessingInstructionHandler(FXml, OnOther);
    // No entity is resolved: a file that declares one is refused, none is fetched.
    XML_SetEntityDeclHandler(FXml, OnEntity);
    XML_SetParamEntityParsing(FXml, XML_PARAM_ENTITY_PARSING_NEVER);
    XML_SetUnknownEncodingHandler(FXml, OnUnknownEncoding, this);
}

bool TParser::Fail(const QString &reason) {
    if (FError.isEmpty()) {
        FError = reason;
        FErrorLine = int64_t(XML_GetCurrentLineNumber(FXml));
        XML_StopParser(FXml, XML_FALSE);
    }
    return false;
}

// The name the reader's fault is about, read from the bytes at the fault: an entity's at
// its '&', a duplicate attribute's at that attribute, and at an element's '<' the first of its
// element's and attributes' names whose prefix is not bound: not by the tag itself, not in
// bound (those of the open elements), not xmlns or xml.
QString FaultName(XML_Error code, std::string_view at, const std::vector<std::string> &bound) {
    auto nameEnd = [&at](size_t from) {
        size_t i = from;
        while (i < at.size() && !std::strchr(" \t\r\n=/>;", at[i])) ++i;
        return i;
    };
    if (code == XML_ERROR_UNDEFINED_ENTITY && !at.empty() && at[0] == '&') return FromUtf8(at.substr(1, nameEnd(1) - 1));
    if (code == XML_ERROR_DUPLICATE_ATTRIBUTE && !at.empty() && at[0] != '<') return FromUtf8(at.substr(0, nameEnd(0)));
    if (code != XML_ERROR_UNBOUND_PREFIX || at.empty() || at[0] != '<') return {};
    std::vector<std::string_view> prefixes;
    std::vector<std::string> declared = bound;
    declared.insert(declared.end(), {"xmlns", "xml"});
    size_t i = 1;
    while (i < at.size() && at[i] != '>') {
        // A stop byte where a name should start (";" or "=" out of place) is no name: step
        // over it, or the walk would stand on it for good.
        const size_t end = std::max(nameEnd(i), i + 1);
        const std::string_view name = at.substr(i, end - i);
        const size_t colon = name.find(':');
        if (colon != std::string_view::npos) {
            if (name.substr(0, colon) == "xmlns") declared.emplace_back(name.substr(colon + 1));
            else prefixes.push_back(name.substr(0, colon));
        }
        // Past the value and the space after it.
        i = end;
        while (i < at.size() && std::strchr(" \t\r\n=", at[i])) ++i;
        if (i < at.size() && (at[i] == '"' || at[i] == '\'')) {
            const size_t close = at.find(at[i], i + 1);
            if (close == std::string_view::npos) break;
            i = close + 1;
        }
        while (i < at.size() && std::strchr(" \t\r\n/", at[i])) ++i;
    }
    for (const std::string_view prefix : prefixes)
        if (std::find(declared.begin(), declared.end(), prefix) == declared.end()) return FromUtf8(prefix);
    return {};
}

void TParser::FailOnXml() {
    const XML_Error code = XML_GetErrorCode(FXml);
    int offset = 0, size = 0;
    const char *context = XML_GetInputContext(FXml, &offset, &size);
    const std::string_view at = context && offset < size ? std::string_view(context + offset, size_t(size - offset))
                                                         : std::string_view();
    const auto first = at.empty() ? uchar(0) : uchar(at[0]);
    const QString name = FaultName(code, at, FPrefixes);
    switch (code) {
    case XML_ERROR_INVALID_TOKEN:
        if (first < 0x20 && first != '\t' && first != '\n' && first != '\r') {
            Fail(XmlMessage("Invalid XML character."));
            return;
        }
        // A byte that is no UTF-8 where the file is UTF-8, or no character of the file's encoding.
        if (first < 0x80) break;
        [[fallthrough]];
    case XML_ERROR_PARTIAL_CHAR:
    case XML_ERROR_INCORRECT_ENCODING:
        Fail(XmlMessage("Encountered incorrectly encoded content."));
        return;
    case XML_ERROR_NO_ELEMENTS:
    case XML_ERROR_UNCLOSED_TOKEN:
    case XML_ERROR_UNCLOSED_CDATA_SECTION:
        Fail(XmlMessage("Premature end of document."));
        return;
    case XML_ERROR_TAG_MISMATCH:
        Fail(XmlMessage("Opening and ending tag mismatch."));
        return;
    case XML_ERROR_JUNK_AFTER_DOC_ELEMENT:
        Fail(XmlMessage("Extra content at end of document."));
        return;
    case XML_ERROR_UNDEFINED_ENTITY:
        if (!name.isEmpty()) return void(Fail(XmlMessage("Entity '%1' not declared.").arg(name)));
        break;
    case XML_ERROR_DUPLICATE_ATTRIBUTE:
        if (!name.isEmpty()) return void(Fail(XmlMessage("Attribute '%1' redefined.").arg(name)));
        break;
    case XML_ERROR_UNBOUND_PREFIX:
        if (!name.isEmpty()) return void(Fail(XmlMessage("Namespace prefix '%1' not declared").arg(name)));
        break;
    default:
        break;
    }
    Fail(QString::fromUtf8(XML_ErrorString(code)));
}

bool TParser::FeedDecoded(const QByteArray &bytes, bool last) {
    QString text = (*FDecoder)(bytes);
    if (FDecoder->hasError()) {
        // The reader never sees the bytes: the fault's line is counted here.
        const qsizetype bad = text.indexOf(QChar::ReplacementCharacter);
        FError = XmlMessage("Encountered incorrectly encoded content.");
        FErrorLine = FDecodedLines + 1 + text.left(bad < 0 ? text.size() : bad).count(u'\n');
        return false;
    }
    FDecodedLines += text.count(u'\n');
    const QByteArray utf8 = text.toUtf8();
    if (XML_Parse(FXml, utf8.constData(), int(utf8.size()), last) == XML_STATUS_ERROR && FError.isEmpty())
        FailOnXml();
    return FError.isEmpty() && !FException;
}

bool TParser::Transcode() {
    QStringDecoder decoder(FEncoding.toLatin1().constData());
    if (!decoder.isValid()) return Fail(XmlMessage("Encoding %1 is unsupported").arg(FEncoding));
    // Nothing was handed on: the encoding is named before the first element.
    XML_ParserReset(FXml, "UTF-8");
    Prepare();
    FDecoder.emplace(std::move(decoder));
    return FeedDecoded(FFirstBytes, false);
}

bool TParser::FeedNext() {
    qint64 n = 0;
    bool last = false;
    const int64_t events = FEvents;
    if (FDecoder) {
        const QByteArray chunk = FDevice.read(ChunkSize);
        n = chunk.size();
        last = chunk.isEmpty();
        FBytesRead += n;
        if (!FeedDecoded(chunk, last)) return false;
    } else {
        void *buffer = XML_GetBuffer(FXml, int(ChunkSize));
        if (!buffer) return Fail(QString::fromUtf8(XML_ErrorString(XML_GetErrorCode(FXml))));
        n = std::max<qint64>(FDevice.read(static_cast<char *>(buffer), ChunkSize), 0);
        last = n == 0;
        if (FBytesRead == 0) FFirstBytes = QByteArray(static_cast<const char *>(buffer), n);
        FBytesRead += n;
        if (XML_ParseBuffer(FXml, int(n), last) == XML_STATUS_ERROR && FError.isEmpty() && !FException) {
            if (XML_GetErrorCode(FXml) == XML_ERROR_UNKNOWN_ENCODING && !FEncoding.isEmpty() && FBytesRead == n) {
                if (!Transcode()) return false;
            } else {
                FailOnXml();
            }
        }
        if (FBytesRead > ChunkSize) FFirstBytes.clear();
    }
    if (FException || !FError.isEmpty()) return false;
    if (FProgress && n > 0) FProgress(FBytesRead);
    FBytesSinceToken = FEvents != events ? 0 : FBytesSinceToken + n;
    if (FBytesSinceToken > MaxBytesWithoutToken)
        return Fail(QStringLiteral("An XML token exceeds %1 MB").arg(MaxBytesWithoutToken >> 20));
    return !last;
}

bool TParser::ReadPosition(std::string_view name, const char **attributes, double &lat, double &lon) {
    const char *latText = nullptr, *lonText = nullptr;
    for (const char **a = attributes; *a; a += 2) {
        if (std::strcmp(a[0], "lat") == 0) latText = a[1];
        else if (std::strcmp(a[0], "lon") == 0) lonText = a[1];
    }
    double la = 0.0, lo = 0.0;
    if (!latText || !lonText || !ToDouble(latText, la) || !ToDouble(lonText, lo) || !(std::fabs(la) <= 90.0) ||
        !(std::fabs(lo) <= 180.0))
        return Fail(QStringLiteral("Bad coordinate in <%1>").arg(FromUtf8(name)));
    lat = la * DegToRad;
    lon = lo * DegToRad;
    return true;
}

TKind TParser::Child(TKind parent, std::string_view name, const char **attributes) {
    auto text = [this](std::string &to) {
        to.clear();
        FText = &to;
        return TKind::Text;
    };
    auto point = [&](TKind kind) {
        if (!ReadPosition(name, attributes, FLat, FLon)) return TKind::Skipped;
        FChildren.Clear();
        return kind;
    };
    switch (parent) {
    case TKind::Document:
        FIsGPX = Is(name, QLatin1StringView("gpx"));
        return FIsGPX ? TKind::Root : TKind::Skipped;
    case TKind::Root:
        if (Is(name, QLatin1StringView("wpt")) && (FOptions & GPXOption::Waypoints)) return point(TKind::Waypoint);
        if (Is(name, QLatin1StringView("rte")) && (FRoutesAsTracks || (FOptions & GPXOption::RoutesAsRoutes))) {
            if (!FRoutesAsTracks) {
                FRoute = TGPXRoute();
                return TKind::Route;
            }
            FTrack = TGPXTrack();
            FTrack.FromRoute = true;
            return TKind::Track;
        }
        if (Is(name, QLatin1StringView("trk")) && (FOptions & GPXOption::Tracks)) {
            FTrack = TGPXTrack();
            return TKind::Track;
        }
        return TKind::Skipped;
    case TKind::Waypoint:
    case TKind::RoutePoint:
    case TKind::TrackPoint: {
        const int field = TChildren::Field(name);
        if (field < 0 || FChildren.Have[field]) return TKind::Skipped;
        FChildren.Have[field] = true;
        return text(FChildren.Text[field]);
    }
    case TKind::Route:
        if (Is(name, QLatin1StringView("name"))) return text(FTitle);
        if (Is(name, QLatin1StringView("rtept"))) return point(TKind::RoutePoint);
        return TKind::Skipped;
    case TKind::Track:
        if (Is(name, QLatin1StringView("name"))) return text(FTitle);
        if (Is(name, QLatin1StringView("trkseg"))) return TKind::Segment;
        if (Is(name, QLatin1StringView("rtept"))) {
            // A route's point in a track: its position only.
            double lat = 0.0, lon = 0.0;
            if (!ReadPosition(name, attributes, lat, lon)) return TKind::Skipped;
            if (FTrack.Points.empty()) FTrack.HasTimes = false;
            FTrack.Points.push_back({0.0, lat, lon});
        }
        return TKind::Skipped;
    case TKind::Segment:
        return Is(name, QLatin1StringView("trkpt")) ? point(TKind::TrackPoint) : TKind::Skipped;
    case TKind::Skipped:
    case TKind::Text:
        break;
    }
    return TKind::Skipped;
}

void TParser::Start(const char *name, const char **attributes) {
    ++FEvents;
    if (FDepth == MaxDepth) {
        Fail(QStringLiteral("The elements are nested deeper than %1 levels").arg(MaxDepth));
        return;
    }
    // The local part, found in the one pass that finds the name's end.
    const char *start = name, *end = name;
    for (; *end; ++end)
        if (*end == NamespaceSeparator) start = end + 1;
    const std::string_view local(start, size_t(end - start));
    const TKind kind = Child(FStack[FDepth], local, attributes);
    FStack[++FDepth] = kind;
}

void TParser::AddTrackPoint() {
    const std::string &time = FChildren.Text[TChildren::Time];
    // The first point decides whether the track carries times.
    if (FTrack.Points.empty()) FTrack.HasTimes = !FTrack.FromRoute && !time.empty();
    double t = 0.0;
    if (FTrack.HasTimes && !ParseDateTime(std::string_view(time), t)) {
        ++FTrack.DroppedPoints;
        return;
    }
    FTrack.Points.push_back({t, FLat, FLon});
}

void TParser::End() {
    ++FEvents;
    const TKind kind = FStack[FDepth--];
    const std::string *text = FChildren.Text;
    switch (kind) {
    case TKind::Text:
        FText = nullptr;
        // A route's or track's name: the last counts, for a track the last with a text.
        if (FStack[FDepth] == TKind::Route) {
            FRoute.Name = FromUtf8(FTitle);
        } else if (FStack[FDepth] == TKind::Track && !FTitle.empty()) {
            FTrack.Name = GPXCutName(FromUtf8(FTitle));
        }
        break;
    case TKind::TrackPoint:
        AddTrackPoint();
        break;
    case TKind::RoutePoint:
        FRoute.Points.push_back(
            {FLat, FLon, Height(text[TChildren::Ele]), FromUtf8(text[TChildren::Name])});
        break;
    case TKind::Waypoint: {
        TGPXWaypoint w;
        w.Lat = FLat;
        w.Lon = FLon;
        w.Ele = Height(text[TChildren::Ele]);
        w.Name = GPXCutName(FromUtf8(text[TChildren::Name]));
        w.SubName = GPXCutName(FromUtf8(text[TChildren::Desc].empty() ? text[TChildren::Cmt] : text[TChildren::Desc]));
        if (!ParseDateTime(std::string_view(text[TChildren::Time]), w.Time)) w.Time = 0.0;
        if (FHandlers.Waypoint) FHandlers.Waypoint(std::move(w));
        break;
    }
    case TKind::Route:
        if (FHandlers.Route) FHandlers.Route(std::move(FRoute));
        FRoute = TGPXRoute();
        break;
    case TKind::Track:
        if (FHandlers.Track) FHandlers.Track(std::move(FTrack));
        FTrack = TGPXTrack();
        break;
    default:
        break;
    }
}

TGPXParseResult TParser::Run() {
    if (!FXml) throw std::bad_alloc();
    // The whole document must be well formed: a cut file is not half read.
    while (FeedNext()) {
    }
    if (FException) std::rethrow_exception(FException);
    TGPXParseResult result;
    result.IsGPX = FIsGPX;
    result.Ok = FError.isEmpty();
    result.Error = FError;
    result.Line = FErrorLine;
    return result;
}

}  // namespace

TGPXParseResult GPXParse(QIODevice &device, uint8_t options, const TGPXHandlers &handlers,
                         const std::function<void(int64_t)> &progress) {
    TParser parser(device, options, handlers, progress);
    return parser.Run();
}

bool ParseISODateTime(QStringView s, double &dateTime) { return ParseDateTime(s, dateTime); }

QString GPXCutName(const QString &text) {
    if (text.size() <= 255) return text;
    qsizetype n = 255;
    if (text[n - 1].isHighSurrogate()) --n;
    return text.left(n);
}
