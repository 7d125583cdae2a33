/*
 * Builds the detail page of a weather station from a TWeatherStationPageInput. It opens a fragment
 * and adds one text line each for the name, the position (when known), the measurement time and
 * each measured value, then wraps the fragment as a details page. A value equal to
 * WeatherValueMissing is shown as "---". The others are converted from the units the station
 * reports in (pascal, celsius, radian, metres per second) to the display units. A null station
 * gives an empty string.
 */
#include "objectinfo/WeatherStationPage.h"

#include "base/controls/KvCalendarEx.h"
#include "base/strings/KvStrUtils.h"
#include "base/units/KvUnitsTime.h"
#include "navenv/KvWWNetwork.h"
#include "objectinfo/LinkDetailsPages.h"
#include "objectinfo/LinkDetailsTexts.h"

#include <KvLibNav6/KvObjectUpdate.h>
#include <KvLibNav6/KvUnits.h>

namespace {

using namespace LinkDetailsStr;

// Missing is an exact match with the sentinel. Otherwise the value is rounded to the given
// decimals and followed by the unit, so 12.34 with one decimal and "m" gives "12.3 m".
QString Plain(double v, int decimals, const QString &unit) {
    if (v == WeatherValueMissing) return QStringLiteral("---");
    return QString::number(v, 'f', decimals) + QLatin1Char(' ') + unit;
}

// With withSecond set, the Beaufort value is added in parentheses, rounded to a whole number. Only
// wind speed asks for it.
QString Converted(double v, int32_t from, int32_t to, int decimals, bool withSecond) {
    if (v == WeatherValueMissing) return QStringLiteral("---");
    QString text = QString::number(UnitConvert(v, from, to), 'f', decimals) + QLatin1Char(' ') + UnitToStr(to);
    if (withSecond)
        text += QStringLiteral(" (") + QString::number(UnitConvert(v, from, KvUnit::Beaufort), 'f', 0) +
                QLatin1Char(' ') + UnitToStr(KvUnit::Beaufort) + QLatin1Char(')');
    return text;
}

// Both the measurement time and now are turned into local time. The year is written only when the
// two years differ. Without NowUTC the GPS clock supplies the present moment.
QString MeasurementText(TDateTime utc, const std::function<TDateTime()> &nowUTC) {
    const TDateTime local = GetLocalDateTime(utc);
    const TDateTime now = GetLocalDateTime(nowUTC ? nowUTC() : GlobalGPSClock()->GetDateTimeUTC());
    const bool otherYear = KvCalendar::ToQDate(local).year() != KvCalendar::ToQDate(now).year();
    return FormatDateTime(QStringLiteral("ddd d mmm ") + (otherYear ? QStringLiteral("yyyy ") : QString()) +
                              QStringLiteral("h:nn"),
                          1, local);
}

}  // namespace

QString BuildWeatherStationPage(const TWeatherStationPageInput &in) {
    IWeatherStation *s = in.Station;
    if (!s) return QString();
    const QString metre = UnitToStr(KvUnit::Metre);
    QString f = FragmentBegin();
    // Station names come from downloaded data: shown as text.
    f += TextLine(LanguageText(Name), HTMLEncode(WeatherStationGetName(s)));
    // The latitude and longitude lines appear only when the station has a position.
    if (const TGeoPoint *p = s->GetPosition()) {
        f += TextLine(LanguageText(Latitude), AngleText(p->Lat, in.PositionFormat, 1));
        f += TextLine(LanguageText(Longitude), AngleText(p->Lon, in.PositionFormat, 2));
    }
    f += TextLine(LanguageText(Measurement), MeasurementText(s->GetMeasurementTime(), in.NowUTC));
    f += TextLine(LanguageText(Height), Plain(s->GetHeight(0), 1, metre));
    f += TextLine(LanguageText(Humidity), Plain(s->GetHumidity(0), 0, QStringLiteral("%")));
    // Air pressure is reported in pascal and is always shown in hectopascal. Temperature and wind
    // use the units chosen in the input.
    f += TextLine(LanguageText(AirPressure),
                  Converted(s->GetAirPressure(0), KvUnit::Pascal, KvUnit::Hectopascal, 1, false));
    f += TextLine(LanguageText(Temperature),
                  Converted(s->GetTemperature(0), KvUnit::Celsius, in.UnitTemperature, 1, false));
    f += TextLine(LanguageText(Visibility), Plain(s->GetVisibility(0), 0, metre));
    f += TextLine(LanguageText(WindDirection),
                  Converted(s->GetWindDirection(0), KvUnit::Radian, KvUnit::Degree, 0, false));
    f += TextLine(LanguageText(WindSpeed),
                  Converted(s->GetWindSpeed(0), KvUnit::MetrePerSecond, in.UnitSpeed, 1, true));
    f += TextLine(LanguageText(WindGust),
                  Converted(s->GetWindGust(0), KvUnit::MetrePerSecond, in.UnitSpeed, 1, false));
    // The fragment must be closed before it is wrapped as a details page.
    return WrapDetailsPage(f + FragmentEnd());
}
