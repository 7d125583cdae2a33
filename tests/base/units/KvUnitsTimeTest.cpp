/*
 * Checks the unit, date and angle wrappers against fixed expected texts, with a scoped TLanguage
 * setting the program language per case so that localised day names, month names, decimal
 * separators and compass letters can be compared. Angle cases are written in degrees and turned
 * into radians with Deg before formatting. The text is then parsed back, and the round trip must
 * come within 1e-6 degrees. The process-wide getters are compared with the calls they wrap.
 */
#include "base/units/KvAngles.h"
#include "base/units/KvUnitsTime.h"
#include "CoreTestSupport.h"

#include <KvLibNav6/KvLanguage.h>

#include <gtest/gtest.h>

#include <QDate>
#include <QString>
#include <cmath>

namespace {

// Degrees-to-radians factor, needed because the angle wrappers take and return radians: 52.375 is
// passed as 52.375 * Deg, and the parsed result is divided by Deg again before it is compared.
constexpr double Deg = M_PI / 180.0;

using testsupport::TLanguage;

}  // namespace

TEST(FormatDistanceA, ClearsBothTextsAndReturnsTheChosenUnit) {
    TLanguage lang(KvLang::English);
    struct Case { const char *name; int32_t large, small; double metres; int32_t unit; const char *value; const char *unitText; };
    // Each case gives a larger and a smaller unit. 120 m stays in metres, while 9260 m is 9260 /
    // 1852 = 5 nautical miles and shows as 5.00 NM. A pair with no length unit returns 0 and
    // leaves both texts empty.
    const Case cases[] = {
        {"metres", KvUnit::NauticalMile, KvUnit::Metre, 120.0, KvUnit::Metre, "120", "m"},
        {"nautical miles", KvUnit::NauticalMile, KvUnit::Metre, 9260.0, KvUnit::NauticalMile, "5.00", "NM"},
        {"neither unit a length leaves both empty", KvUnit::Knot, KvUnit::Celsius, 9260.0, 0, "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Both strings start non-empty, so the checks show that the call overwrites them rather
        // than appending to them.
        QString value = QStringLiteral("stale value");
        QString unit = QStringLiteral("stale unit");
        EXPECT_EQ(FormatDistanceA(c.large, c.small, value, unit, c.metres), c.unit);
        EXPECT_EQ(value, QString::fromUtf8(c.value));
        EXPECT_EQ(unit, QString::fromUtf8(c.unitText));
    }
}

TEST(UnitAndDateWrappers, TextsInTheProgramsStringType) {
    EXPECT_EQ(UnitToStr(0x11800E), QStringLiteral("kJ"));
    EXPECT_EQ(UnitToStr(KvUnit::Celsius), QStringLiteral("°C"));
    EXPECT_TRUE(UnitToStr(0x12345).isEmpty());

    TLanguage lang(KvLang::Dutch);
    EXPECT_EQ(DayToStr(1), QStringLiteral("maandag"));
    EXPECT_EQ(DayToStrShort(7), QStringLiteral("zo"));
    EXPECT_EQ(MonthToStr(10), QStringLiteral("oktober"));
    // The language is passed explicitly here, so the expected range Mon-Fri is in English despite
    // the Dutch scope above.
    EXPECT_EQ(WeekDayFlagsToStr(0x3E, KvLang::English, 1), QStringLiteral("Mon-Fri"));
    // TDateTime counts days from 30 December 1899 with the time of day as the fraction, so adding
    // 0.5 gives noon on 5 March 2024.
    const TDateTime value = QDate(1899, 12, 30).daysTo(QDate(2024, 3, 5)) + 0.5;
    EXPECT_EQ(FormatDateTime(QStringLiteral("dddddd tt"), 1, value),
              QStringLiteral("5 maart 2024 12:00:00"));
    // Three separate formats joined together must match one combined text; in Dutch, ddd gives the
    // short weekday di and mmm the short month mrt.
    EXPECT_EQ(FormatDateTime(QStringLiteral("ddd d mmm "), 1, value) +
                  FormatDateTime(QStringLiteral("yyyy "), 1, value) +
                  FormatDateTime(QStringLiteral("h:nn"), 1, value),
              QStringLiteral("di 5 mrt 2024 12:00"));
}

TEST(ProcessWideObjects, FetchedOnceAndKept) {
    ASSERT_NE(GlobalGPSClock(), nullptr);
    ASSERT_NE(GlobalTimeZones(), nullptr);
    EXPECT_EQ(GlobalGPSClock(), NavMsgGetGPSClock());
    EXPECT_EQ(GlobalTimeZones(), GetTimeZones());
    EXPECT_EQ(DefAngleDecimals(), GetDefAngleDecimals());
    EXPECT_EQ(DefAngleDecimalsFor(KvAngleFormat::Degrees), 5);
    EXPECT_EQ(DefAngleDecimalsFor(KvAngleFormat::DegreesMinutesSeconds), 1);
    // An unknown format code such as 42 gets the same decimals as the degrees-minutes format.
    EXPECT_EQ(DefAngleDecimalsFor(42), DefAngleDecimalsFor(KvAngleFormat::DegreesMinutes));
}

TEST(AngleWrappers, RoundTripWithLocalisedLetters) {
    struct Case { const char *name; int lang; double degrees; int32_t kind; QChar pos, neg; int32_t format; const char16_t *text; };
    const Case cases[] = {
        {"Dutch east", KvLang::Dutch, 4.9, KvAngleKind::Longitude, u'O', u'W', KvAngleFormat::DegreesMinutes, u"004°54,000' O"},
        {"Dutch south", KvLang::Dutch, -33.5, KvAngleKind::Latitude, u'N', u'Z', KvAngleFormat::Degrees, u"33,50000° Z"},
        {"English seconds", KvLang::English, 52.375, KvAngleKind::Latitude, u'N', u'S', KvAngleFormat::DegreesMinutesSeconds, u"52°22'30.0\" N"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TLanguage lang(c.lang);
        QString text;
        // The decimals come from DefAngleDecimalsFor, so Degrees shows five decimals and seconds
        // one. The Dutch cases use a comma separator and O or Z as the hemisphere letter.
        AngleToStr1(DefAngleDecimalsFor(c.format), c.pos, c.neg, c.degrees * Deg, c.format, c.kind, 1, text);
        EXPECT_EQ(text, QString::fromUtf16(c.text));
        double back = 0.0;
        ASSERT_TRUE(StrToAngleTryA(back, text, c.pos, c.neg, c.kind, 1));
        EXPECT_NEAR(back / Deg, c.degrees, 1e-6);
        EXPECT_NEAR(StrToAngleDefA(text, c.pos, c.neg, 0.0, c.kind, 1) / Deg, c.degrees, 1e-6);
    }
}

TEST(AngleWrappers, RefusedLatitudeLeavesTheAngleAndGivesTheDefault) {
    double angle = 0.5;
    // A latitude of 91 degrees is out of range. The try form returns false and leaves angle at
    // 0.5, and the default form returns its fallback 0.0.
    EXPECT_FALSE(StrToAngleTryA(angle, QStringLiteral("91N"), u'N', u'S', KvAngleKind::Latitude, 1));
    EXPECT_EQ(angle, 0.5);
    EXPECT_EQ(StrToAngleDefA(QStringLiteral("91N"), u'N', u'S', 0.0, KvAngleKind::Latitude, 1), 0.0);
}

TEST(AngleWrappers, CoursesForPanelsAndTables) {
    QString text;
    // The two calls differ in the first argument: with 0 the test expects a three-digit
    // zero-padded course without a sign, and with 1 it expects a degree sign, with 270.4 rounded
    // to 270.
    AngleToStr2(0, 3, 1, 5.0 * Deg, text);
    EXPECT_EQ(text, QStringLiteral("005"));
    AngleToStr2(1, 3, 1, 270.4 * Deg, text);
    EXPECT_EQ(text, QStringLiteral("270°"));
}
