// Day and month names, weekday sets and date-time texts in the eight interface languages.
#include "kernel/KvInternal.h"
#include "KvLibNav6/KvLanguage.h"
#include "KvLibNav6/KvUnits.h"
#include "units/UnitsInternal.h"

#include <QDate>
#include <QLocale>
#include <QTime>

#include <array>

namespace {

// Tables are indexed by language number − 1 (English, Dutch, German, French, Spanish,
// Italian, Danish, Swedish).
using TNames7 = std::array<const char16_t *, 7>;
using TNames12 = std::array<const char16_t *, 12>;

// Monday first.
constexpr TNames7 DayNames[8] = {
    {u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday", u"Sunday"},
    {u"maandag", u"dinsdag", u"woensdag", u"donderdag", u"vrijdag", u"zaterdag", u"zondag"},
    {u"Montag", u"Dienstag", u"Mittwoch", u"Donnerstag", u"Freitag", u"Samstag", u"Sonntag"},
    {u"lundi", u"mardi", u"mercredi", u"jeudi", u"vendredi", u"samedi", u"dimanche"},
    {u"lunes", u"martes", u"miércoles", u"jueves", u"viernes", u"sábado", u"domingo"},
    {u"lunedì", u"martedì", u"mercoledì", u"giovedì", u"venerdì", u"sabato", u"domenica"},
    {u"mandag", u"tirsdag", u"onsdag", u"torsdag", u"fredag", u"lørdag", u"søndag"},
    {u"måndag", u"tisdag", u"onsdag", u"torsdag", u"fredag", u"lördag", u"söndag"},
};

// Indexed as DayNames is, [language][day - 1] with 1 = Monday as QDate::dayOfWeek counts it; "ddd"
// tokens and style 1 of the weekday sets read it.
constexpr TNames7 DayNamesShort[8] = {
    {u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat", u"Sun"},
    {u"ma", u"di", u"wo", u"do", u"vr", u"za", u"zo"},
    {u"Mo", u"Di", u"Mi", u"Do", u"Fr", u"Sa", u"So"},
    {u"lun.", u"mar.", u"mer.", u"jeu.", u"ven.", u"sam.", u"dim."},
    {u"lun", u"mar", u"mié", u"jue", u"vie", u"sáb", u"dom"},
    {u"lun", u"mar", u"mer", u"gio", u"ven", u"sab", u"dom"},
    {u"man", u"tir", u"ons", u"tor", u"fre", u"lør", u"søn"},
    {u"mån", u"tis", u"ons", u"tor", u"fre", u"lör", u"sön"},
};

// Indexed [language][month - 1], January first, as QDate::month counts; read for a run of four or
// more "m" that does not follow an hour.
constexpr TNames12 MonthNames[8] = {
    {u"January", u"February", u"March", u"April", u"May", u"June", u"July", u"August",
     u"September", u"October", u"November", u"December"},
    {u"januari", u"februari", u"maart", u"april", u"mei", u"juni", u"juli", u"augustus",
     u"september", u"oktober", u"november", u"december"},
    {u"Januar", u"Februar", u"März", u"April", u"Mai", u"Juni", u"Juli", u"August",
     u"September", u"Oktober", u"November", u"Dezember"},
    {u"janvier", u"février", u"mars", u"avril", u"mai", u"juin", u"juillet", u"août",
     u"septembre", u"octobre", u"novembre", u"décembre"},
    {u"enero", u"febrero", u"marzo", u"abril", u"mayo", u"junio", u"julio", u"agosto",
     u"septiembre", u"octubre", u"noviembre", u"diciembre"},
    {u"gennaio", u"febbraio", u"marzo", u"aprile", u"maggio", u"giugno", u"luglio", u"agosto",
     u"settembre", u"ottobre", u"novembre", u"dicembre"},
    {u"januar", u"februar", u"marts", u"april", u"maj", u"juni", u"juli", u"august",
     u"september", u"oktober", u"november", u"december"},
    {u"januari", u"februari", u"mars", u"april", u"maj", u"juni", u"juli", u"augusti",
     u"september", u"oktober", u"november", u"december"},
};

// Read for a run of exactly three "m" that does not follow an hour; some entries keep their
// trailing period, which is copied as part of the name.
constexpr TNames12 MonthNamesShort[8] = {
    {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun", u"Jul", u"Aug", u"Sep", u"Oct", u"Nov",
     u"Dec"},
    {u"jan", u"feb", u"mrt", u"apr", u"mei", u"jun", u"jul", u"aug", u"sep", u"okt", u"nov",
     u"dec"},
    {u"Jan", u"Feb", u"Mär", u"Apr", u"Mai", u"Jun", u"Jul", u"Aug", u"Sep", u"Okt", u"Nov",
     u"Dez"},
    {u"janv.", u"févr.", u"mars", u"avr.", u"mai", u"juin", u"juil.", u"août", u"sept.",
     u"oct.", u"nov.", u"déc."},
    {u"ene", u"feb", u"mar", u"abr", u"may", u"jun", u"jul", u"ago", u"sep", u"oct", u"nov",
     u"dic"},
    {u"gen", u"feb", u"mar", u"apr", u"mag", u"giu", u"lug", u"ago", u"set", u"ott", u"nov",
     u"dic"},
    {u"jan", u"feb", u"mar", u"apr", u"maj", u"jun", u"jul", u"aug", u"sep", u"okt", u"nov",
     u"dec"},
    {u"jan", u"feb", u"mar", u"apr", u"maj", u"jun", u"jul", u"aug", u"sep", u"okt", u"nov",
     u"dec"},
};

// The date and time orders of each language, written in the format's own tokens; quoted
// parts are copied.
struct TDateFormats {
    // Expanded by "ddddd" and by the date part of "c".
    const char16_t *ShortDate;
    // Expanded by a run of six or more "d".
    const char16_t *LongDate;
    // Expanded by a single "t".
    const char16_t *ShortTime;
    // Expanded by "tt" or longer and by the time part of "c".
    const char16_t *LongTime;
};

// Tokens as TFormatter reads them: "nn" is always minutes, and "mm" stays the month here because
// no hour precedes it; these strings are formatted at depth 1, so any "c", "t" or long "d" run in
// them would add nothing.
constexpr TDateFormats Formats[8] = {
    {u"dd/mm/yyyy", u"d mmmm yyyy", u"hh:nn", u"hh:nn:ss"},
    {u"d-m-yyyy", u"d mmmm yyyy", u"hh:nn", u"hh:nn:ss"},
    {u"dd.mm.yyyy", u"d. mmmm yyyy", u"hh:nn", u"hh:nn:ss"},
    {u"dd/mm/yyyy", u"d mmmm yyyy", u"hh:nn", u"hh:nn:ss"},
    {u"dd/mm/yyyy", u"d \"de\" mmmm \"de\" yyyy", u"hh:nn", u"hh:nn:ss"},
    {u"dd/mm/yyyy", u"d mmmm yyyy", u"hh:nn", u"hh:nn:ss"},
    {u"dd-mm-yyyy", u"d. mmmm yyyy", u"hh:nn", u"hh:nn:ss"},
    {u"yyyy-mm-dd", u"d mmmm yyyy", u"hh:nn", u"hh:nn:ss"},
};

// Returns 0 to 7: an out-of-range number falls back to the current language, and if that is out of
// range too, to English, so the tables are never indexed outside their eight rows.
int LanguageIndex(int32_t language) {
    if (language < KvLang::First || language > KvLang::Last) language = GetCurrentLanguage();
    if (language < KvLang::First || language > KvLang::Last) language = KvLang::English;
    return language - 1;
}

QString Text(const char16_t *text) {
    return QString::fromUtf16(text);
}

// lang must already be a valid index (from LanguageIndex); a day outside 1 to 7 yields an empty
// string rather than indexing past the table.
QString DayName(int32_t day, int lang, bool shortName) {
    if (day < 1 || day > 7) return {};
    return Text((shortName ? DayNamesShort : DayNames)[lang][size_t(day - 1)]);
}

// A month outside 1 to 12 yields an empty string; lang must already be 0 to 7.
QString MonthName(int32_t month, int lang, bool shortName) {
    if (month < 1 || month > 12) return {};
    return Text((shortName ? MonthNamesShort : MonthNames)[lang][size_t(month - 1)]);
}

// A TDateTime taken apart into calendar fields (proleptic Gregorian, as QDate).
struct TParts {
    QDate Date;
    int Hour = 0, Minute = 0, Second = 0, MSec = 0;
};

// The day is floored, not truncated, so a time before 1970 lands on the right calendar day: msecs
// -1 gives day 0 and rest -1, corrected to day -1 and rest 86399999, i.e. 1969-12-31 23:59:59.999.
TParts Decode(TDateTime value) {
    const int64_t msecs = kv::DateTimeToMSecs(value);
    int64_t day = msecs / kv::MSecsPerDay;
    int64_t rest = msecs % kv::MSecsPerDay;
    if (rest < 0) {
        rest += kv::MSecsPerDay;
        --day;
    }
    TParts p;
    p.Date = QDate(1970, 1, 1).addDays(day);
    p.Hour = int(rest / 3600000);
    p.Minute = int(rest / 60000 % 60);
    p.Second = int(rest / 1000 % 60);
    p.MSec = int(rest % 1000);
    return p;
}

// Wider values are not cut: Pad(12345, 4) gives "12345".
QString Pad(int value, int width) {
    return QString::number(value).rightJustified(width, u'0');
}

// Walks a format string once, consuming each run of one token letter (case-insensitive) and
// appending its text; depth 0 lets "c", "t" and runs of five or more "d" expand into the
// language's own formats, which are then formatted at depth 1 so they cannot expand again.
class TFormatter {
public:
    TFormatter(const TParts &parts, int lang) : FP(parts), FLang(lang) {}

    QString Format(const QString &format, int depth = 0) {
        QString out;
        QChar lastToken;  // the last date-time token, for "m" after "h" meaning minutes
        const int n = int(format.size());
        int i = 0;
        while (i < n) {
            const QChar c = format[i];
            const QChar lower = c.toLower();
            // Length of the run of ch (ignoring case) starting at i; always at least 1, because
            // each caller has just matched format[i].
            auto runOf = [&](QChar ch) {
                int j = i;
                while (j < n && format[j].toLower() == ch) ++j;
                return j - i;
            };
            // Quoted text is copied without its quotes; a quote left open copies everything after
            // it to the end.
            if (c == u'"' || c == u'\'') {
                int j = i + 1;
                while (j < n && format[j] != c) ++j;
                out += format.mid(i + 1, j - i - 1);
                i = j < n ? j + 1 : n;
                continue;
            }
            // Runs: 1 day, 2 padded day, 3 short weekday, 4 full weekday, 5 short date, 6 or more
            // long date; at depth 1 the last two add nothing.
            if (lower == u'd') {
                const int run = runOf(u'd');
                i += run;
                if (run == 1) out += QString::number(FP.Date.day());
                else if (run == 2) out += Pad(FP.Date.day(), 2);
                else if (run == 3) out += DayName(FP.Date.dayOfWeek(), FLang, true);
                else if (run == 4) out += DayName(FP.Date.dayOfWeek(), FLang, false);
                else if (depth == 0)
                    out += Format(Text(run == 5 ? Formats[FLang].ShortDate
                                                : Formats[FLang].LongDate), 1);
                lastToken = u'd';
                continue;
            }
            if (lower == u'm') {
                const int run = runOf(u'm');
                i += run;
                // Because separators leave lastToken alone, "hh:mm" at 14:05 gives "14:05", while
                // "dd/mm" gives the month; a longer run after an hour still names the month.
                if (lastToken == u'h' && run <= 2) {
                    out += run == 1 ? QString::number(FP.Minute) : Pad(FP.Minute, 2);
                } else if (run == 1) {
                    out += QString::number(FP.Date.month());
                } else if (run == 2) {
                    out += Pad(FP.Date.month(), 2);
                } else {
                    out += MonthName(FP.Date.month(), FLang, run == 3);
                }
                lastToken = u'm';
                continue;
            }
            if (lower == u'y') {
                const int run = runOf(u'y');
                i += run;
                // Any run of three or more gives four digits; "yy" for 2024 gives "24".
                out += run <= 2 ? Pad(FP.Date.year() % 100, 2) : Pad(FP.Date.year(), 4);
                lastToken = u'y';
                continue;
            }
            if (lower == u'h' || lower == u'n' || lower == u's') {
                // The run is capped at two and the rest is read again as a new token: "hhh" at
                // 09:00 gives "09" then "9", so "099".
                const int run = std::min(runOf(lower), 2);
                i += run;
                const int value = lower == u'h' ? FP.Hour : lower == u'n' ? FP.Minute : FP.Second;
                out += run == 1 ? QString::number(value) : Pad(value, 2);
                lastToken = lower;
                continue;
            }
            if (lower == u'z') {
                const int run = runOf(u'z');
                i += run;
                // One or two "z" print milliseconds unpadded, three or more print exactly three
                // digits (7 ms: "7" or "007").
                out += run >= 3 ? Pad(FP.MSec, 3) : QString::number(FP.MSec);
                lastToken = u'z';
                continue;
            }
            // One "t" gives the short time, two or more the long time; at depth 1 nothing.
            if (lower == u't') {
                const int run = runOf(u't');
                i += run;
                if (depth == 0)
                    out += Format(Text(run == 1 ? Formats[FLang].ShortTime
                                                : Formats[FLang].LongTime), 1);
                lastToken = u't';
                continue;
            }
            // At depth 1 "c" is not a token and falls through to be copied as is.
            if (lower == u'c' && depth == 0) {
                ++i;
                out += Format(Text(Formats[FLang].ShortDate), 1);
                // Only an exact midnight (milliseconds ignored) leaves out the time: English
                // 2024-03-05 00:00 gives "05/03/2024", at 14:30 "05/03/2024 14:30:00".
                if (FP.Hour || FP.Minute || FP.Second)
                    out += u' ' + Format(Text(Formats[FLang].LongTime), 1);
                lastToken = u'c';
                continue;
            }
            out += c;  // separators and other characters keep the last token
            ++i;
        }
        return out;
    }

private:
    TParts FP;
    int FLang;
};

}  // namespace

// The first character of the default locale's decimal point, or '.' if the locale gives none.
QChar kv::DecimalSeparator() {
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QChar(u'.') : point.at(0);
}

// QString::number always writes '.', so it is swapped for the locale's separator: 2.5 with one
// decimal in a comma locale gives "2,5".
QString kv::FixedText(double value, int decimals) {
    return QString::number(value, 'f', decimals).replace(u'.', DecimalSeparator());
}

// The current language is passed through LanguageIndex so that an invalid setting still names the
// day in English.
void _DayToStr(IStrW *out, int32_t day) {
    kv::SetStrW(out, DayName(day, LanguageIndex(GetCurrentLanguage()), false));
}

void _DayToStrShort(IStrW *out, int32_t day) {
    kv::SetStrW(out, DayName(day, LanguageIndex(GetCurrentLanguage()), true));
}

void _MonthToStr(IStrW *out, int32_t month) {
    kv::SetStrW(out, MonthName(month, LanguageIndex(GetCurrentLanguage()), false));
}

void _WeekDayFlagsToStr(IStrW *out, uint32_t flags, int32_t language, int32_t style) {
    // Runs of three or more days become "Mon-Fri"; shorter runs list their days. Style 1
    // uses the short names, any other style the full ones.
    const int lang = LanguageIndex(language);
    const bool shortNames = style == 1;
    QStringList parts;
    int day = 1;
    while (day <= 7) {
        // Bit d stands for day d, Monday being bit 1 (value 2) and Sunday bit 7 (value 128); bit 0
        // and bits above 7 are never read, and no bits set gives an empty text.
        if (!(flags & (1u << day))) {
            ++day;
            continue;
        }
        int last = day;
        while (last < 7 && (flags & (1u << (last + 1)))) ++last;
        // Flags 62 (Monday to Friday) give "Monday-Friday"; runs do not wrap, so Saturday, Sunday
        // and Monday give "Monday, Saturday, Sunday".
        if (last - day >= 2) {
            parts << DayName(day, lang, shortNames) + u'-' + DayName(last, lang, shortNames);
        } else {
            for (int d = day; d <= last; ++d) parts << DayName(d, lang, shortNames);
        }
        day = last + 1;
    }
    kv::SetStrW(out, parts.join(QStringLiteral(", ")));
}

void _FormatDateTime(IStrW *out, const TStrWRec &format, TDateTime value, int32_t flags) {
    // Flag 1: names and orders of the interface language; without it English.
    const int lang = (flags & 1) ? LanguageIndex(GetCurrentLanguage()) : 0;
    // Years 1 to 9999, as the calendar fields can hold them.
    if (!std::isfinite(value) || value < -693593.0 || value >= 2958466.0) {
        // A value that is not finite or lies outside the range gives an empty text and is never
        // decoded.
        kv::SetStrW(out, QString());
        return;
    }
    // DateTimeToMSecs rounds the fraction to the nearest millisecond before the value is taken
    // apart; the format is read at depth 0, so its "c", "t" and long "d" runs expand.
    TFormatter formatter(Decode(value), lang);
    kv::SetStrW(out, formatter.Format(kv::ToQString(format)));
}
