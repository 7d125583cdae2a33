/*
 * Builds the number and date formatting records and converts floating-point numbers to and from
 * text with them. MakeInvariant fills the fixed record, and MakeFormatSettings starts from a copy
 * of it, then overwrites separators, names and date and time pictures from a QLocale; Qt patterns
 * pass through QtPatternToPicture and FirstSeparator on the way. UserFormatSettings keeps one
 * record per locale name for the whole run, behind a mutex. FloatToStrFixed rounds twice, first
 * from binary to significant digits through snprintf and then in decimal on the digit string,
 * before laying the digits out. TryTextToFloat checks the text by hand, rebuilds it in C form and
 * hands it to std::from_chars.
 */
#include "KvFormatSettings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace {

// Qt's date-time pattern letters to the picture letters of the record. Quoted literals
// stay literal; time-zone letters are dropped (the formatter has none).
QString QtPatternToPicture(const QString &pattern) {
    QString out;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        // A quote opens a literal that runs to the next quote, or to the end when it is never
        // closed, and comes out double-quoted; "d 'de' MMMM" gives d "de" mmmm.
        if (c == u'\'') {
            const qsizetype end = pattern.indexOf(u'\'', i + 1);
            const qsizetype stop = end < 0 ? pattern.size() : end;
            out += u'"' + pattern.mid(i + 1, stop - i - 1) + u'"';
            i = stop + 1;
            continue;
        }
        // n is the length of the run of one letter, so "MMM" is converted as one unit of three.
        qsizetype n = 1;
        while (i + n < pattern.size() && pattern.at(i + n) == c) ++n;
        switch (c.unicode()) {
        case u'M': out += QString(n, u'm'); break;
        // Qt's minute letter becomes n, capped at two because the picture knows only n and nn.
        case u'm': out += QString(std::min<qsizetype>(n, 2), u'n'); break;
        // Both the 24-hour and the 12-hour letter become h; a 12-hour clock shows only through the
        // "ampm" that its pattern also carries.
        case u'H':
        case u'h': out += QString(std::min<qsizetype>(n, 2), u'h'); break;
        case u'A':
        case u'a':
            out += QStringLiteral("ampm");
            // A P right after A (as in "AP") is consumed as well, so the pair gives a single
            // "ampm".
            if (i + n < pattern.size() && (pattern.at(i + n) == u'P' || pattern.at(i + n) == u'p'))
                ++n;
            break;
        // The time-zone letter is dropped, and the blank that stood before it is removed by the
        // final trim: "HH:mm:ss t" gives hh:nn:ss.
        case u't': break;
        default: out += QString(n, c); break;
        }
        i += n;
    }
    return out.trimmed();
}

// The first character of a pattern that is neither a letter nor a quote.
QChar FirstSeparator(const QString &pattern, QChar fallback) {
    // Blanks are skipped as well as letters and quotes, so "dd.MM.yyyy" gives "." and a pattern
    // made only of letters gives the fallback.
    for (QChar c : pattern)
        if (!c.isLetter() && c != u'\'' && c != u' ') return c;
    return fallback;
}

TFormatSettings MakeInvariant() {
    TFormatSettings fs;
    fs.CurrencyFormat = 0;
    fs.NegCurrFormat = 12;
    fs.ThousandSeparator = u',';
    fs.DecimalSeparator = u'.';
    fs.CurrencyDecimals = 2;
    fs.DateSeparator = u'/';
    fs.TimeSeparator = u':';
    fs.ListSeparator = u',';
    fs.CurrencyString = QStringLiteral("$");
    fs.ShortDateFormat = QStringLiteral("m/d/yyyy");
    fs.LongDateFormat = QStringLiteral("mmmm d yyyy");
    fs.TimeAMString = QStringLiteral("am");
    fs.TimePMString = QStringLiteral("pm");
    fs.ShortTimeFormat = QStringLiteral("hh:nn:ss");
    fs.LongTimeFormat = QStringLiteral("hh:nn:ss");
    const QLocale c = QLocale::c();
    for (int m = 0; m < 12; ++m) {
        fs.ShortMonthNames[size_t(m)] = c.monthName(m + 1, QLocale::ShortFormat);
        fs.LongMonthNames[size_t(m)] = c.monthName(m + 1, QLocale::LongFormat);
    }
    for (int d = 0; d < 7; ++d) {
        // Index 0 is Sunday, so it takes Qt's 7, and indexes 1 to 6 are already Qt's Monday to
        // Saturday.
        const int qtDay = d == 0 ? 7 : d;  // Qt counts from Monday = 1
        fs.ShortDayNames[size_t(d)] = c.dayName(qtDay, QLocale::ShortFormat);
        fs.LongDayNames[size_t(d)] = c.dayName(qtDay, QLocale::LongFormat);
    }
    fs.TwoDigitYearCenturyWindow = 50;
    return fs;
}

}  // namespace

TFormatSettings MakeFormatSettings(const QLocale &locale) {
    TFormatSettings fs = MakeInvariant();
    const QString dec = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    // Only the first character of the locale's text is kept; an empty text falls back to the
    // invariant character.
    fs.DecimalSeparator = dec.isEmpty() ? QChar(u'.') : dec.at(0);
    fs.ThousandSeparator = group.isEmpty() ? QChar(u',') : group.at(0);
    // A comma decimal separator makes ";" the list separator, so a list of decimals still splits
    // in the right places.
    fs.ListSeparator = fs.DecimalSeparator == u',' ? QChar(u';') : QChar(u',');
    fs.CurrencyString = locale.currencySymbol();
    const QString shortDate = locale.dateFormat(QLocale::ShortFormat);
    const QString shortTime = locale.timeFormat(QLocale::ShortFormat);
    fs.DateSeparator = FirstSeparator(shortDate, u'/');
    fs.TimeSeparator = FirstSeparator(shortTime, u':');
    fs.ShortDateFormat = QtPatternToPicture(shortDate);
    fs.LongDateFormat = QtPatternToPicture(locale.dateFormat(QLocale::LongFormat));
    fs.ShortTimeFormat = QtPatternToPicture(shortTime);
    fs.LongTimeFormat = QtPatternToPicture(locale.timeFormat(QLocale::LongFormat));
    fs.TimeAMString = locale.amText();
    fs.TimePMString = locale.pmText();
    for (int m = 0; m < 12; ++m) {
        fs.ShortMonthNames[size_t(m)] = locale.monthName(m + 1, QLocale::ShortFormat);
        fs.LongMonthNames[size_t(m)] = locale.monthName(m + 1, QLocale::LongFormat);
    }
    for (int d = 0; d < 7; ++d) {
        const int qtDay = d == 0 ? 7 : d;
        fs.ShortDayNames[size_t(d)] = locale.dayName(qtDay, QLocale::ShortFormat);
        fs.LongDayNames[size_t(d)] = locale.dayName(qtDay, QLocale::LongFormat);
    }
    // Position of the currency symbol: 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $".
    const QString money = locale.toCurrencyString(1.0, fs.CurrencyString, 0);
    const bool before = money.startsWith(fs.CurrencyString);
    // The character beside the symbol decides the spacing. "1 €" has size 3; the character at 3 −
    // 1 − 1 = 1 is a blank, and the symbol does not lead, so the format is 1 + 2 = 3.
    const bool spaced = before ? !money.mid(fs.CurrencyString.size(), 1).at(0).isDigit()
                               : !money.at(money.size() - fs.CurrencyString.size() - 1).isDigit();
    fs.CurrencyFormat = uint8_t((before ? 0 : 1) + (spaced ? 2 : 0));
    // Indexed by CurrencyFormat, which is always 0 to 3 here.
    static constexpr uint8_t negative[4] = {1, 5, 9, 8};  // "-$1", "-1$", "-$ 1", "-1 $"
    fs.NegCurrFormat = negative[fs.CurrencyFormat];
    fs.CurrencyDecimals = 2;
    fs.TwoDigitYearCenturyWindow = 50;
    return fs;
}

const TFormatSettings &UserFormatSettings() {
    // One record per locale, kept for the run: a reference handed out stays valid, and a
    // default locale set later (by a test standing in for the desktop's) is followed at once.
    static std::mutex lock;
    // The map is keyed by locale name; the record lives on the heap, so the address handed out
    // never moves.
    static std::map<QString, std::unique_ptr<const TFormatSettings>> records;
    const QLocale locale;
    // The lock covers both the lookup and the build, so two threads asking for a new locale build
    // its record once.
    const std::lock_guard<std::mutex> guard(lock);
    std::unique_ptr<const TFormatSettings> &record = records[locale.name()];
    if (!record) record = std::make_unique<const TFormatSettings>(MakeFormatSettings(locale));
    return *record;
}

const TFormatSettings &InvariantFormatSettings() {
    // Built once, at the first call.
    static const TFormatSettings settings = MakeInvariant();
    return settings;
}

QString FloatToStrFixed(double value, int precision, int decimals, const TFormatSettings &fs) {
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Precision is kept to 1–18 significant digits and decimals to 0–18, which also bounds buf and
    // the digit loops.
    precision = std::clamp(precision, 1, 18);
    decimals = std::clamp(decimals, 0, 18);
    // First the value's significant digits, correctly rounded from binary.
    char buf[64];
    // "%.*e" with precision − 1 gives exactly precision significant digits: 1234.5678 with
    // precision 6 gives "1.23457e+03".
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, std::fabs(value));
    std::string digits;
    const char *p = buf;
    // Only the digits are collected, which drops the point; atoi then reads the exponent after the
    // "e", sign included.
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits += *p;
    int exponent = std::atoi(p + 1);
    // digits = d0 d1 d2 ..., value = d0.d1d2... x 10^exponent. Then decimal rounding, an
    // exact half away from zero (the second rounding works on decimal digits, not binary).
    const int keep = exponent + 1 + decimals;  // digits left of the cut
    // A negative keep puts the first significant digit two places or more past the last decimal,
    // so the value rounds to zero.
    if (keep < 0) {
        digits = "0";
        exponent = 0;
    } else if (keep < int(digits.size())) {
        const bool up = digits[size_t(keep)] >= '5';
        digits.resize(size_t(keep));
        if (up) {
            int i = keep - 1;
            for (; i >= 0; --i) {
                if (digits[size_t(i)] == '9') {
                    digits[size_t(i)] = '0';
                } else {
                    ++digits[size_t(i)];
                    break;
                }
            }
            // A carry through the first digit adds a leading 1: 9.996 with 2 decimals makes 999
            // into 000 and then 1000, with exponent 1, which gives 10.00.
            if (i < 0) {
                digits.insert(digits.begin(), '1');
                ++exponent;
            }
        }
        // keep 0 with a first digit below 5 empties the string. With 5 or more it becomes "1" at
        // the next exponent, as 0.006 with 2 decimals gives 0.01.
        if (digits.empty()) {
            digits = "0";
            exponent = 0;
        }
    }
    // Lay the digits out around the decimal point.
    std::string intPart, fracPart;
    // The whole part runs from the exponent's place down to units, padding with 0; a negative
    // exponent leaves it empty, and it becomes "0".
    for (int pos = exponent; pos >= 0; --pos) {
        const int idx = exponent - pos;
        intPart += idx < int(digits.size()) ? digits[size_t(idx)] : '0';
    }
    if (intPart.empty()) intPart = "0";
    for (int k = 1; k <= decimals; ++k) {
        const int idx = exponent + k;
        fracPart += (idx >= 0 && idx < int(digits.size())) ? digits[size_t(idx)] : '0';
    }
    // When every digit shown is zero the sign is dropped: −0.001 with 2 decimals gives 0.00.
    const bool allZero = (intPart + fracPart).find_first_not_of('0') == std::string::npos;
    QString out = QString::fromLatin1(intPart.data(), qsizetype(intPart.size()));
    if (decimals > 0)
        out += fs.DecimalSeparator + QString::fromLatin1(fracPart.data(), qsizetype(fracPart.size()));
    if (value < 0 && !allZero) out.prepend(u'-');
    return out;
}

bool TryTextToFloat(const QString &text, double &value, const TFormatSettings &fs) {
    qsizetype b = 0, e = text.size();
    while (b < e && text.at(b).unicode() <= 32) ++b;
    while (e > b && text.at(e - 1).unicode() <= 32) --e;
    std::string plain;
    qsizetype i = b;
    auto digitsAt = [&]() {
        int n = 0;
        // Only ASCII digits are taken; other Unicode digits end the run and fail the parse later.
        while (i < e && text.at(i).isDigit() && text.at(i).unicode() < 128) {
            plain += char(text.at(i).unicode());
            ++i;
            ++n;
        }
        return n;
    };
    if (i < e && (text.at(i) == u'+' || text.at(i) == u'-')) {
        if (text.at(i) == u'-') plain += '-';
        ++i;
    }
    int mantissaDigits = digitsAt();
    // Only the record's decimal separator is taken, and no thousands separator, so "1,000.5" fails
    // with "." as the separator.
    if (i < e && text.at(i) == fs.DecimalSeparator) {
        plain += '.';
        ++i;
        mantissaDigits += digitsAt();
    }
    // A digit on either side of the separator is enough: ".5" and "5." parse, while "." and ""
    // fail.
    if (mantissaDigits == 0) return false;
    if (i < e && (text.at(i) == u'e' || text.at(i) == u'E')) {
        plain += 'e';
        ++i;
        if (i < e && (text.at(i) == u'+' || text.at(i) == u'-')) {
            plain += char(text.at(i).unicode());
            ++i;
        }
        // An exponent letter needs at least one digit after its optional sign, so "1e" and "1e+"
        // fail.
        if (digitsAt() == 0) return false;
    }
    if (i != e) return false;
    double result = 0;
    // plain is rebuilt with "." and without a leading "+", so from_chars reads it the same way
    // under every locale; a result out of range, such as "1e999", sets ec and fails.
    const auto [ptr, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), result);
    if (ec != std::errc() || ptr != plain.data() + plain.size()) return false;
    value = result;
    return true;
}
