/*
 * Exercises the string helpers: cursor-based parsing of integers, blanks and tokens; degree
 * conversion; version numbers packed one byte per part; GUID text and ordering; range-checked
 * number parsing; size and duration text; splitting; HTML escaping; e-mail checks; path
 * shortening; and placeholder filling. Most tests run a table of cases under SCOPED_TRACE, so a
 * failure names its case. Many tests start the output variable at a sentinel, which shows whether
 * a failing call wrote it. Thrown EConvertError messages are compared word for word.
 */
#include "base/kvlib/KvErrors.h"
#include "base/strings/KvStrUtils.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLocale>

#include "TestSupport.h"

namespace {

std::string S(const QString &s) { return s.toStdString(); }

}  // namespace

TEST(KvStrUtils, CursorParser) {
    struct Case { const char *name; const char *text; bool hex; bool ok; int32_t value; int consumed; };
    const Case cases[] = {
        {"plain", "123x", false, true, 123, 3},
        {"signed", "-45 ", false, true, -45, 3},
        {"plus", "+7", false, true, 7, 2},
        {"sign alone", "-x", false, false, 0, 0},
        {"no digits", "abc", false, false, 0, 0},
        {"overflow", "2147483648", false, false, 0, 0},
        {"lowest", "-2147483648", false, true, std::numeric_limits<int32_t>::min(), 11},
        {"hex", "$1aF.", true, true, 0x1AF, 4},
        {"hex 32 bits", "$FFFFFFFF", true, true, -1, 9},
        {"hex not allowed", "$10", false, false, 0, 0},
        {"bad hex digit", "$1G", true, false, 0, 0},
        {"hex too long", "$100000000", true, false, 0, 0},
    };
    // 2147483648 is one above the int32 maximum and fails, while its negative is the int32 minimum
    // and parses. "$FFFFFFFF" fills all 32 bits and reads back as -1, and a ninth hex digit fails.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = QString::fromLatin1(c.text);
        const QChar *p = text.constData();
        // v is compared only on success; failing cases check just the return value and that the
        // cursor stayed put.
        int32_t v = 99;
        EXPECT_EQ(ParseInteger(p, c.hex, v), c.ok);
        EXPECT_EQ(p - text.constData(), c.consumed);  // the cursor moves only on success
        if (c.ok) {
            EXPECT_EQ(v, c.value);
        }
    }

    const QString text = QStringLiteral(" \t\r\nword;rest");
    const QChar *p = text.constData();
    // SkipBlanks reports whether it moved. The first call passes space, tab, CR and LF; the second
    // starts on 'w' and returns false.
    EXPECT_TRUE(SkipBlanks(p));
    EXPECT_FALSE(SkipBlanks(p));
    QString token;
    EXPECT_TRUE(ParseToken(p, token, QStringLiteral(";,")));
    EXPECT_EQ(token, QStringLiteral("word"));
    EXPECT_EQ(*p, u';');  // stops on the delimiter
    // At a delimiter ParseToken reads nothing, returns false and leaves token empty. The cursor
    // has to be stepped past the ';' by hand.
    EXPECT_FALSE(ParseToken(p, token, QStringLiteral(";")));
    EXPECT_TRUE(token.isEmpty());
    ++p;
    EXPECT_TRUE(ParseToken(p, token, QStringLiteral(";")));
    EXPECT_EQ(token, QStringLiteral("rest"));
    // QString data ends with a null character, so reaching it marks the end of the text.
    EXPECT_TRUE(p->isNull());

    EXPECT_TRUE(CharInStr(u'b', QStringLiteral("abc")));
    EXPECT_FALSE(CharInStr(u'd', QStringLiteral("abc")));
    EXPECT_TRUE(IsDigitChar(u'7'));
    EXPECT_FALSE(IsDigitChar(QChar(0x0663)));  // Arabic-Indic three is no digit here
    EXPECT_TRUE(IsAlphaNumChar(u'z'));
    // Letters beyond ASCII, such as é, do not count either.
    EXPECT_FALSE(IsAlphaNumChar(u'é'));
}

TEST(KvStrUtils, Degrees) {
    // 30' 36" is 30/60 + 36/3600 = 0.5 + 0.01, giving 52.51. With -4 degrees, the minutes and
    // seconds take the sign of the degrees, giving -4.51 rather than -3.49.
    EXPECT_DOUBLE_EQ(DegMinSecToDeg(52, 30, 36), 52.51);
    EXPECT_DOUBLE_EQ(DegMinSecToDeg(-4, 30, 36), -4.51);
    // 22.5 minutes is 0.375 degree, again signed like the degrees.
    EXPECT_DOUBLE_EQ(DegMinToDeg(52, 22.5), 52.375);
    EXPECT_DOUBLE_EQ(DegMinToDeg(-52, 22.5), -52.375);
}

TEST(KvStrUtils, StrToVersion) {
    struct Case { const char *text; bool ok; int32_t version; };
    const Case cases[] = {
        {"1", true, MakeVersion(1, 0, 0, 0)},
        {"2 . 5", true, MakeVersion(2, 5, 0, 0)},
        {" 2 .5", true, MakeVersion(2, 5, 0, 0)},
        {" 2 . 5 ", false, 0},  // like "1.2 ": a blank that no "." follows
        {"1.2.3.4", true, 0x01020304},
        {"1.2.3.4 xyz", true, 0x01020304},
        {"255.255.255.255", true, int32_t(0xFFFFFFFF)},
        {"1.256", false, 0},
        {"1.x", false, 0},
        {"1.2 ", false, 0},
        {"", false, 0},
        {"-1", false, 0},
        {"1..2", false, 0},
        {"$10", false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // Success and failure share one path: a value reaching the first check means c.ok must be
        // true, and an EConvertError means it must be false.
        try {
            EXPECT_EQ(StrToVersion(QString::fromLatin1(c.text)), c.version);
            EXPECT_TRUE(c.ok);
        } catch (const EConvertError &e) {
            EXPECT_FALSE(c.ok);
            EXPECT_EQ(S(e.Message()), "StrToVersion: Invalid version number.");
        }
    }
}

TEST(KvStrUtils, VersionToStr) {
    const int32_t v = MakeVersion(1, 2, 3, 4);
    EXPECT_EQ(v, 0x01020304);
    EXPECT_EQ(MakeVersion(1, 0, 0, 0), 0x01000000);
    const char *expected[] = {"", "1", "1.2", "1.2.3", "1.2.3.4", "1.2.3.4"};
    // A count above four still gives four parts, and zero or a negative count gives empty text.
    for (int parts = 0; parts <= 5; ++parts) {
        SCOPED_TRACE(parts);
        EXPECT_EQ(S(VersionToStr(v, parts)), expected[parts]);
    }
    // Parts print as unsigned bytes, and a zero part inside the number is kept.
    EXPECT_EQ(S(VersionToStr(MakeVersion(200, 255, 0, 9), 4)), "200.255.0.9");
    EXPECT_EQ(S(VersionToStr(v, -1)), "");
}

TEST(KvStrUtils, GUIDTexts) {
    const TGUID g{0x0123ABCD, 0x4567, 0x89EF, {0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10}};
    const QString text = QStringLiteral("{0123ABCD-4567-89EF-FEDC-BA9876543210}");
    EXPECT_EQ(GUIDToStr(g), text);
    EXPECT_EQ(S(GUIDToStr(GUID_NULL)), "{00000000-0000-0000-0000-000000000000}");

    struct Case { const char *name; QString text; bool ok; TGUID guid; };
    const Case cases[] = {
        {"upper case", text, true, g},
        {"lower case", text.toLower(), true, g},
        {"empty is the null GUID", QString(), true, GUID_NULL},
        {"no braces", text.mid(1, 36), false, {}},
        {"hyphen misplaced", QStringLiteral("{0123ABCD4-567-89EF-FEDC-BA9876543210}"), false, {}},
        {"bad digit", QStringLiteral("{0123ABCD-4567-89EF-FEDC-BA987654321G}"), false, {}},
        {"blank around", u' ' + text, false, {}},
        {"sign inside", QStringLiteral("{+123ABCD-4567-89EF-FEDC-BA9876543210}"), false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // out starts with non-zero fields so that a successful parse is seen to overwrite it.
        TGUID out{7, 7, 7, {}};
        // The same cases drive TryStrToGUID and the throwing StrToGUID, so both must accept
        // exactly the same texts. Hex digits may be in either case, braces are required, and
        // surrounding blanks and signs are refused.
        EXPECT_EQ(TryStrToGUID(c.text, out), c.ok);
        if (c.ok) {
            EXPECT_TRUE(out == c.guid);
        }
        try {
            EXPECT_TRUE(StrToGUID(c.text) == c.guid);
            EXPECT_TRUE(c.ok);
        } catch (const EConvertError &e) {
            EXPECT_FALSE(c.ok);
            EXPECT_EQ(S(e.Message()), "StrToGUID: Cannot convert string to GUID");
        }
    }
}

TEST(KvStrUtils, CompareGUIDOrdersByLastWordFirst) {
    const TGUID low{0xFFFFFFFF, 0xFFFF, 0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 1}};
    const TGUID high{0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 2}};
    // The last word's top byte is D4[7]: unsigned, so $80 is above $7F.
    const TGUID top80{0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0x80}};
    const TGUID top7F{0, 0, 0, {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F}};
    const TGUID d2{0, 1, 0, {}};
    const TGUID d3{0, 0, 1, {}};  // D3 is the high half of word 1
    struct Case { const char *name; TGUID a, b; int expected; };
    const Case cases[] = {
        {"equal", low, low, 0},
        {"null with null", GUID_NULL, GUID_NULL, 0},
        {"null below anything", GUID_NULL, d2, -1},
        {"last word decides", low, high, -1},
        {"last word decides reversed", high, low, 1},
        {"unsigned words", top80, top7F, 1},
        {"D3 above D2", d3, d2, 1},
    };
    // low has every other field at its maximum, but its last word is 1 against 2 in high, so it
    // sorts lower. top80's last word is 0x80000000 and top7F's is 0x7FFFFFFF; compared unsigned,
    // top80 is higher. Word 1 of d3 is 0x10000 against 1 for d2.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CompareGUID(c.a, c.b), c.expected);
    }
}

TEST(KvStrUtils, IntegerRanges) {
    struct Case { const char *text; int32_t min, max; bool ok; bool valueSet; int32_t value; };
    const Case cases[] = {
        {"5", 1, 10, true, true, 5},
        {"15", 1, 10, false, true, 15},  // outside: False, but the value is there
        {"1", 1, 10, true, true, 1},
        {"10", 1, 10, true, true, 10},
        {"", 1, 10, false, false, 0},
        {"abc", 1, 10, false, false, 0},
        {"5 ", 1, 10, false, false, 0},
        {" 5", 1, 10, true, true, 5},
        {"$A", 1, 10, true, true, 10},
        {"0x0B", 1, 20, true, true, 11},
        {"-3", -5, 0, true, true, -3},
        {"99999999999", 1, 10, false, false, 0},
    };
    // A leading blank is skipped but a trailing one fails. "$A" and "0x0B" are read as hex, giving
    // 10 and 11.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // -777 shows which calls write v. A parsed number outside the range, such as 15 for 1..10,
        // is still stored though the result is false. Unparsable or overflowing text leaves v
        // alone.
        int32_t v = -777;
        EXPECT_EQ(TryStrToIntRange(QString::fromLatin1(c.text), c.min, c.max, v), c.ok);
        EXPECT_EQ(v, c.valueSet ? c.value : -777);
    }
}

TEST(KvStrUtils, FloatRanges) {
    TFormatSettings comma = InvariantFormatSettings();
    comma.DecimalSeparator = u',';
    struct Case { const char *text; const TFormatSettings *fs; bool ok; double value; };
    const Case cases[] = {
        {"2.5", &InvariantFormatSettings(), true, 2.5},
        {"2,5", &comma, true, 2.5},
        {"2,5", &InvariantFormatSettings(), false, 0},
        {"2.5", &comma, false, 0},
        {"12.5", &InvariantFormatSettings(), false, 12.5},  // parsed, outside
        {"-1e1", &InvariantFormatSettings(), false, -10},
        {" 3 ", &InvariantFormatSettings(), true, 3},
        {"nan", &InvariantFormatSettings(), false, 0},
        {"", &InvariantFormatSettings(), false, 0},
        {"1,000.5", &InvariantFormatSettings(), false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // v starts at 0, so 0 in a failing case means v was not written. 12.5 and -10 parse but
        // fall outside 0..10, so they fail and are still stored. Unlike the integer version,
        // blanks on both sides pass, while "nan" and a thousands separator fail.
        double v = 0;
        EXPECT_EQ(TryStrToFloatRange(QString::fromLatin1(c.text), v, *c.fs, 0.0, 10.0), c.ok);
        EXPECT_DOUBLE_EQ(v, c.value);
    }
}

TEST(KvStrUtils, SizeToStr) {
    // UserFormatSettings is built once per run: the test follows whatever it holds.
    const QChar sep = UserFormatSettings().DecimalSeparator;
    const auto d = [sep](const char *t) { return QString::fromLatin1(t).replace(u'.', sep); };
    // Bit values for the units mask. With 0, the largest unit holding at least one whole unit is
    // chosen: 1536 gives 1.5 KB and 1023 stays in bytes. A mask caps the choice at its highest set
    // unit: 5 << 30 bytes becomes 5242880 KB, and 3 << 40 becomes 3072 GB.
    const int32_t KB = 2, MB = 4, GB = 8;
    struct Case { const char *name; int64_t size; int32_t units; int decimals; bool minimum; QString text; };
    const Case cases[] = {
        {"bytes", 1000, 0, 1, false, QStringLiteral("1000 bytes")},
        {"just below a KB", 1023, 0, 1, false, QStringLiteral("1023 bytes")},
        {"one and a half KB", 1536, 0, 1, false, d("1.5 KB")},
        {"minimum lifts a tiny size", 10, KB, 2, true, d("0.01 KB")},
        {"without minimum", 10, KB, 2, false, d("0.01 KB")},
        {"without minimum, smaller", 4, KB, 2, false, d("0.00 KB")},
        {"empty stays zero", 0, KB, 2, true, d("0.00 KB")},
        {"MB", 3 * 1048576 + 1048576 / 4, 0, 2, false, d("3.25 MB")},
        {"no unit above KB", int64_t(5) << 30, KB, 0, false, QStringLiteral("5242880 KB")},
        {"KB MB GB set", int64_t(3) << 40, KB | MB | GB, 1, false, d("3072.0 GB")},
        {"TB", int64_t(3) << 40, 0, 0, false, QStringLiteral("3 TB")},
        {"negative counts as small", -5, 0, 1, false, QStringLiteral("-5 bytes")},
        {"half rounds away", 2560, 0, 0, false, QStringLiteral("3 KB")},
    };
    // 4 bytes is 0.0039 KB and rounds to 0.00. 10 bytes is 0.0098 KB and already rounds to 0.01
    // with or without minimum, and minimum leaves a zero size at zero. 2560 bytes is exactly 2.5
    // KB and rounds up to 3 with no decimals; a negative size stays in bytes.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(S(SizeToStr(c.size, c.units, c.decimals, c.minimum)), S(c.text));
    }
}

TEST(KvStrUtils, DurationToStr) {
    // Minutes and seconds get two digits only when a larger unit is written before them, as in "1m
    // 01s" against "5m 00s". When nothing else shows, seconds still appear as "0s".
    struct Case { const char *name; int64_t seconds; int32_t parts; bool showZero; const char *text; };
    const Case cases[] = {
        {"hours minutes seconds", 3725, 7, false, "1h 02m 05s"},
        {"days hours minutes", 90061, 14, false, "1d 1h 01m"},
        {"zero hours leave no blank", 86460, 14, false, "1d 01m"},
        {"show zero", 86460, 14, true, "1d 0h 01m"},
        {"all zero shown", 0, 15, true, "0d 0h 00m 00s"},
        {"only seconds are always written", 0, 15, false, "0s"},
        {"hours beyond a day without days", 90000, 6, false, "25h"},
        {"minutes alone carry hours", 7260, 2, false, "121m"},
        {"seconds padded after text", 61, 3, false, "1m 01s"},
        {"minutes first: no padding", 300, 3, false, "5m 00s"},
        {"nothing selected", 3725, 0, false, ""},
        {"negative", -3725, 7, false, "-1h 02m 05s"},
    };
    // parts is a mask, read from these cases as 1 for seconds, 2 for minutes, 4 for hours and 8
    // for days. 3725 s with 7 is 1h 2m 5s; 90061 s with 14 is 1d 1h 1m, with the unselected second
    // dropped. A zero unit is left out unless showZero is set. The highest selected unit takes
    // what no larger unit takes: 90000 s with 6 is 25h, and 7260 s with 2 is 121m. A negative
    // duration gets one minus sign in front.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(S(DurationToStr(c.seconds, c.parts, c.showZero, QStringLiteral("d"),
                                  QStringLiteral("h"), QStringLiteral("m"), QStringLiteral("s"))),
                  c.text);
    }
    // 5400 s with parts 6 is 1h 30m; each unit name is written as given, here "min", and the empty
    // seconds name is never needed.
    EXPECT_EQ(S(DurationToStr(5400, 6, false, QStringLiteral("d"), QStringLiteral("h"),
                              QStringLiteral("min"), QString())),
              "1h 30min");
}

TEST(KvStrUtils, SplitString) {
    struct Case { const char *name; QString text; QChar delimiter; TDynStringArray items; };
    const Case cases[] = {
        {"rests are trimmed", QStringLiteral("a; b ;c"), u';',
         {QStringLiteral("a"), QStringLiteral("b "), QStringLiteral("c")}},
        {"first item keeps its blanks", QStringLiteral("  a ,b"), u',',
         {QStringLiteral("  a "), QStringLiteral("b")}},
        {"no delimiter", QStringLiteral("abc"), u';', {QStringLiteral("abc")}},
        {"empty text", QString(), u';', {QString()}},
        {"empty items", QStringLiteral(";;"), u';', {QString(), QString(), QString()}},
        {"trailing delimiter", QStringLiteral("a;"), u';', {QStringLiteral("a"), QString()}},
    };
    // Only the first item keeps its leading blanks; later items lose leading blanks but keep
    // trailing ones, as "b " shows. Every delimiter adds an item, so ";;" gives three empty items.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SplitString(c.text, c.delimiter), c.items);
    }
}

TEST(KvStrUtils, HTMLEncode) {
    struct Case { const char *name; QString text; const char *html; };
    const Case cases[] = {
        {"quote and ampersand once each", QStringLiteral("a \"b\" & c"),
         "a &quot;b&quot; &amp; c"},
        {"tags", QStringLiteral("<b>"), "&lt;b&gt;"},
        {"single quote cannot end an attribute", QStringLiteral("x' onmouseover='y"),
         "x&#39; onmouseover=&#39;y"},
        {"e acute", QStringLiteral("café"), "caf&eacute;"},
        {"first and last Latin-1", QString(QChar(0xA1)) + QChar(0xFF), "&iexcl;&yuml;"},
        {"multiplication and division", QString(QChar(0xD7)) + QChar(0xF7), "&times;&divide;"},
        {"no-break space stays", QString(QChar(0xA0)), "\xC2\xA0"},
        {"beyond Latin-1 stays", QStringLiteral("€ ł"), "€ ł"},
        {"entity text is not decoded", QStringLiteral("&amp;"), "&amp;amp;"},
    };
    // Latin-1 characters from 0xA1 to 0xFF become named entities, while the no-break space 0xA0
    // and characters beyond Latin-1 pass through unchanged. std::string holds UTF-8, hence the two
    // bytes expected for 0xA0. Existing entities are escaped again rather than decoded.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(S(HTMLEncode(c.text)), c.html);
    }
}

TEST(KvStrUtils, IsValidEmailAddress) {
    struct Case { const char *text; bool valid; };
    const Case cases[] = {
        {"a@b.cd", true},           // one-letter local part and host
        {"first.last@mail.example.org", true},
        {"a@b.c", false},           // one-letter top level
        {"@b.cd", false},           // no local part
        {"ab.cd", false},           // no at sign
        {".a@b.cd", false},
        {"a.@b.cd", false},
        {"a@.b.cd", false},         // domain starts with a point
        {"a..b@c.de", false},
        {"a@b..cd", false},
        {"a@bcd", false},           // no point in the domain
        {"a@b.cd.", false},         // domain ends with a point
        {"a@b@c.de", false},        // a second at sign
        {"a@b.cd@evil.example", false},
    };
    // The cases require exactly one at sign with text on both sides and no point at either end of
    // the local part or the domain. They also forbid two points in a row and require a point in
    // the domain, with a top level of at least two characters.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsValidEmailAddress(QString::fromLatin1(c.text)), c.valid);
    }
}

TEST(KvStrUtils, ShortenFileNameSteps) {
    // One unit per character: each step is visible as a length.
    const auto width = [](const QString &s) { return int(s.size()); };
    // 35 characters long, so every limit below 35 forces at least one shortening step.
    const QString windows = QStringLiteral("C:\\Program Files\\Data\\Maps\\file.txt");
    struct Case { const char *name; QString file; int max; const char *result; };
    const Case cases[] = {
        {"fits", windows, 100, "C:\\Program Files\\Data\\Maps\\file.txt"},
        {"first folder", windows, 30, "C:\\...\\Data\\Maps\\file.txt"},
        {"second folder", windows, 20, "C:\\...\\Maps\\file.txt"},
        {"third folder", windows, 17, "C:\\...\\file.txt"},
        {"drive", windows, 14, "...\\file.txt"},
        {"only the name", windows, 11, "file.txt"},
        {"name never cut", windows, 3, "file.txt"},
        {"unix path", QStringLiteral("/usr/share/maps/file.txt"), 20, "/.../maps/file.txt"},
        {"unix path down to the root", QStringLiteral("/usr/share/maps/file.txt"), 12,
         ".../file.txt"},
        {"relative unix path", QStringLiteral("data/maps/file.txt"), 17, ".../maps/file.txt"},
        {"bare name", QStringLiteral("file.txt"), 3, "file.txt"},
    };
    // Folders are replaced from the left, one at a time, by "...". Then the drive goes, then the
    // "..." itself, and the file name is never shortened. At 30, "Program Files" gives way,
    // leaving 25; at 20, "Data" goes too, leaving exactly 20; at 14, the 15-character
    // "C:\...\file.txt" loses its drive. In a Unix path the leading "/" plays the drive's part.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(S(ShortenFileName(c.file, width, c.max)), c.result);
    }
}

TEST(KvStrUtils, ShortenFileNameWithAFixedWidthFont) {
    const QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // With a proportional font, widths would not follow character counts, so without a fixed-pitch
    // font the test is skipped instead of failing.
    if (!QFontInfo(font).fixedPitch()) GTEST_SKIP() << "no fixed-width font installed";
    const QFontMetrics fm(font);
    // chars(n) is the width of n characters, so these limits match character counts. The
    // 24-character path fits at 24, and 20, 12 and 11 give the same steps as the counting test.
    const auto chars = [&fm](int n) { return fm.horizontalAdvance(QString(n, u'x')); };
    const QString file = QStringLiteral("/usr/share/maps/file.txt");
    EXPECT_EQ(S(ShortenFileName(file, fm, chars(24))), S(file));
    EXPECT_EQ(S(ShortenFileName(file, fm, chars(20))), "/.../maps/file.txt");
    EXPECT_EQ(S(ShortenFileName(file, fm, chars(12))), ".../file.txt");
    EXPECT_EQ(S(ShortenFileName(file, fm, chars(11))), "file.txt");
}

TEST(KvStrUtils, FolderExists) {
    const QString dir = testsupport::MakeTempDir(QStringLiteral("folder"));
    EXPECT_TRUE(FolderExists(dir));
    EXPECT_FALSE(FolderExists(dir + QStringLiteral("/missing")));
    EXPECT_FALSE(FolderExists(QString()));
}

TEST(KvStrUtils, CoreLibraryWrappers) {
    EXPECT_EQ(S(FileNameReplaceInvalidChars(QStringLiteral("a/b:c?.trk"))), "a_b_c_.trk");
    EXPECT_EQ(S(InsertTildeBeforeFileExt(QStringLiteral("net.gpkg"))), "net~.gpkg");
    EXPECT_LT(StrCompareByTrailingNumberA(QStringLiteral("Port 2"), QStringLiteral("Port 10")), 0);
    EXPECT_NE(StrCompareByTrailingNumberA(QStringLiteral("port 2"), QStringLiteral("Port 2")), 0);
    EXPECT_EQ(StrCompareByTrailingNumberI(QStringLiteral("port 2"), QStringLiteral("PORT 2")), 0);
    EXPECT_LT(StrCompareByTrailingNumberI(QStringLiteral("port 9"), QStringLiteral("PORT 10")), 0);
    EXPECT_EQ(S(SizeToStr2(7, 1, 0, 0, 1536)), "1.5 KB");
    EXPECT_EQ(S(FormatFloatValue(2.5, 0, 1, 0)), "2.5");
    // 3.0 is written as "3", while 2.5 keeps its one digit.
    EXPECT_EQ(S(FormatFloatValue(3.0, 0, 1, 0)), "3");
    double v = 1;
    EXPECT_TRUE(TryParseFloat(v, QStringLiteral("4.25"), 0));
    EXPECT_DOUBLE_EQ(v, 4.25);
    // A failed parse leaves v at its earlier value, 4.25.
    EXPECT_FALSE(TryParseFloat(v, QStringLiteral("4x"), 0));
    EXPECT_DOUBLE_EQ(v, 4.25);
}

TEST(KvStrUtils, FillPlacesFillsEachPlaceInTurn) {
    const struct {
        const char *text;
        QStringList values;
        const char *filled;
    } cases[] = {
        {"%s - Print Job (%s copies)", {"Marivo", "2"}, "Marivo - Print Job (2 copies)"},
        // A value holding a place is not filled again.
        {"Cannot open '%s'.\n\n%s", {"a%sb.txt", "gone"}, "Cannot open 'a%sb.txt'.\n\ngone"},
        {"%d of %s", {"3", "x"}, "3 of x"},
        {"%s and %s", {"one"}, "one and %s"},
        {"%s", {"one", "two"}, "one"},
    };
    // Places are %s or %d, filled from left to right with one value each. Surplus values are
    // ignored, and a place with no value left stays in the text.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FillPlaces(QString::fromUtf8(c.text), c.values), QString::fromUtf8(c.filled));
    }
}
