// One table per text: English, Dutch, German, French, Spanish (empty: English is shown),
// Italian, Danish, Swedish.
#include "chartview/FraNavInfoWWTexts.h"

#include "base/logbook/KvLogbook.h"
#include "base/math/KvMath.h"
#include "base/strings/KvStrUtils.h"
#include "base/units/KvUnitsTime.h"
#include "navenv/KvWWNetwork.h"

#include <KvLibNav6/KvPlanner.h>
#include <KvLibNav6/KvUnits.h>
#include <KvLibNav6/KvWaypoints.h>

#include <cmath>

namespace NavInfoWWText {
const TLanguageStrings Header = {
    "Waterway information", /*nl*/ "Vaarweginformatie", /*de*/ "Wasserstra\u00DFeninformation",
    /*fr*/ "Informations sur la voie navigable", /*es*/ "", /*it*/ "Informazioni sulla via d'acqua",
    /*da*/ "Vandvejsinformation", /*sv*/ "Vattenv\u00E4gsinformation"};
const TLanguageStrings NoNetwork = {
    "No network information", /*nl*/ "Geen netwerkinformatie",
    /*de*/ "Keine Netzinformation", /*fr*/ "Aucune information sur le r\u00E9seau", /*es*/ "",
    /*it*/ "Nessuna informazione sulla rete", /*da*/ "Ingen netv\u00E6rksinformation",
    /*sv*/ "Ingen n\u00E4tverksinformation"};
const TLanguageStrings ObjectCount = {
    "# objects", /*nl*/ "# objecten", /*de*/ "# Objekte", /*fr*/ "# objets", /*es*/ "",
    /*it*/ "# oggetti", /*da*/ "# objekter", /*sv*/ "# objekt"};
const TLanguageStrings ClickForInfo = {
    "Click for more information", /*nl*/ "Klik voor meer informatie",
    /*de*/ "F\u00FCr weitere Informationen klicken", /*fr*/ "Cliquez pour plus d'informations",
    /*es*/ "", /*it*/ "Fare clic per ulteriori informazioni",
    /*da*/ "Klik for flere oplysninger", /*sv*/ "Klicka f\u00F6r mer information"};
// Starts the operating line of WWPassageText, followed by the period from WWPeriodText.
const TLanguageStrings Operating = {
    "Operating", /*nl*/ "Bediening", /*de*/ "Bedienung", /*fr*/ "Manoeuvre", /*es*/ "",
    /*it*/ "Manovra", /*da*/ "Betjening", /*sv*/ "Man\u00F6vrering"};
// WWPassageText uses this for a movable bridge passage without an operating period; WithUnstepped
// may follow it.
const TLanguageStrings NotNeeded = {
    "Operation not needed.", /*nl*/ "Bediening niet nodig.",
    /*de*/ "Bedienung nicht n\u00F6tig.", /*fr*/ "Manoeuvre inutile.", /*es*/ "",
    /*it*/ "Manovra non necessaria.", /*da*/ "Betjening ikke n\u00F8dvendig.",
    /*sv*/ "Man\u00F6vrering beh\u00F6vs inte."};
const TLanguageStrings WithUnstepped = {
    "With unstepped mast!", /*nl*/ "Met gestreken mast!", /*de*/ "Mit gelegtem Mast!",
    /*fr*/ "M\u00E2t abaiss\u00E9 !", /*es*/ "", /*it*/ "Con albero abbattuto!",
    /*da*/ "Med nedlagt mast!", /*sv*/ "Med f\u00E4lld mast!"};
// Used alone when neither an operating period nor a movable bridge applies but the passage needs
// an unstepped mast.
const TLanguageStrings PassUnstepped = {
    "Pass with unstepped mast!", /*nl*/ "Passeren met gestreken mast!",
    /*de*/ "Mit gelegtem Mast passieren!", /*fr*/ "Passer m\u00E2t abaiss\u00E9 !", /*es*/ "",
    /*it*/ "Passare con albero abbattuto!", /*da*/ "Passer med nedlagt mast!",
    /*sv*/ "Passera med f\u00E4lld mast!"};
// Goes in front of the waiting time before a passage starts.
const TLanguageStrings In = {"In", /*nl*/ "Over", /*de*/ "In", /*fr*/ "Dans", /*es*/ "",
                             /*it*/ "Tra", /*da*/ "Om", /*sv*/ "Om"};
// Followed by " ~" and the passage's duration in WWPassageText.
const TLanguageStrings Passage = {
    "Passage", /*nl*/ "Passage", /*de*/ "Passage", /*fr*/ "Passage", /*es*/ "",
    /*it*/ "Passaggio", /*da*/ "Passage", /*sv*/ "Passage"};
// Appended in brackets to the title of a route's last point.
const TLanguageStrings Destination = {
    "Destination", /*nl*/ "Bestemming", /*de*/ "Ziel", /*fr*/ "Destination", /*es*/ "",
    /*it*/ "Destinazione", /*da*/ "Destination", /*sv*/ "Destination"};
const TLanguageStrings SailingStop = {
    "Sailing times stop", /*nl*/ "Stop vaartijden", /*de*/ "Halt Fahrzeiten",
    /*fr*/ "Arr\u00EAt horaires de navigation", /*es*/ "", /*it*/ "Sosta orari di navigazione",
    /*da*/ "Sejltidsstop", /*sv*/ "Segeltidsstopp"};
// Opens each route point title in RoutePointTitle.
const TLanguageStrings WP = {"WP", /*nl*/ "WP", /*de*/ "WP", /*fr*/ "WP", /*es*/ "",
                             /*it*/ "WP", /*da*/ "WP", /*sv*/ "WP"};
}  // namespace NavInfoWWText

namespace {

TNavInfoClock &Clock() {
    static TNavInfoClock clock;
    return clock;
}

// Zero-pads to two digits, so 7 becomes "07" and 12 stays "12"; WWPeriodText uses it for hours and
// minutes.
QString Two(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

// Whole seconds from a to b, an exact half up; negative when b lies before a.
int64_t SecondsBetween(TDateTime a, TDateTime b) { return RoundHalfUpD((b - a) * 86400.0); }

// Callers always pass metres: the value is converted into the requested unit before it is
// formatted with the caller's format settings.
QString LengthText(float metres, int32_t unit, const TFormatSettings &fs) {
    return FloatToStrFixed(UnitConvert(metres, KvUnit::Metre, unit), 7, 2, fs);
}

}  // namespace

// Gets the clearance of one passage of a structure. Barriers and other works read their passage
// directly. Bridges and locks take the indexed item and use it only if it is a bridge passage or a
// lock chamber. Any other kind, a missing passage or an item of the wrong type leaves every field
// empty. An open height is set only for bridges that are not fixed spans.
TWWClearance WWClearanceOf(IWWStruct *s, int32_t index) {
    TWWClearance c;
    switch (s->GetKind()) {
    case WWStructKind::Barrier:
    case WWStructKind::OtherWork:
        if (IWWPassage *p = s->GetPassage(index)) {
            c.Height = WWLevelValue(p->GetHeight());
            c.Width = WWFloatValue(p->GetWidth());
        }
        break;
    case WWStructKind::Bridge:
        if (auto *p = dynamic_cast<IWWBridgePassage *>(s->GetItem(index))) {
            c.Height = WWLevelValue(p->GetHeightClosed());
            c.HasOpen = p->GetBridgeType() != WWBridgeTypeFixedSpan;
            if (c.HasOpen) c.OpenHeight = WWLevelValue(p->GetHeightOpen());
            c.Width = WWFloatValue(p->GetWidth());
        }
        break;
    case WWStructKind::Lock:
        if (auto *p = dynamic_cast<IWWLockChamber *>(s->GetItem(index))) {
            c.Height = WWLevelValue(p->GetHeight());
            c.Width = WWFloatValue(p->GetWidth());
        }
        break;
    default:
        break;
    }
    // A width of 0 is no clearance anyone can sail through: the network's way of not knowing.
    if (c.Width && *c.Width == 0.0f) c.Width.reset();
    return c;
}

// Replaces the shared clock. A clock whose callables are empty makes NavInfoNowUTC and
// NavInfoLocalNow fall back to the global time zones.
void SetNavInfoClock(TNavInfoClock clock) { Clock() = std::move(clock); }

TDateTime NavInfoNowUTC() {
    // The clock's own NowUTC wins when it is set; otherwise the global time zones give the current
    // UTC time.
    return Clock().NowUTC ? Clock().NowUTC() : GlobalTimeZones()->GetNowUTC();
}

TDateTime NavInfoLocalNow() {
    // The offset is in minutes. Dividing by 1440 turns it into a fraction of a day, so an offset
    // of 120 adds 0.0833, which is two hours, to the UTC time.
    const int32_t offset =
        Clock().UTCOffset ? Clock().UTCOffset() : GlobalTimeZones()->GetUTCOffset();
    return NavInfoNowUTC() + offset / 1440.0;
}

// Builds a line such as "H… HO… W…" in the small distance unit, with each part present only when
// the clearance has it. trimmed drops the trailing space left when the width is absent. A null
// structure or a negative index gives an empty string.
QString WWClearanceText(IWWStruct *s, int32_t passageIndex, int32_t smallUnit,
                        const TFormatSettings &fs) {
    if (!s || passageIndex < 0) return {};
    const TWWClearance c = WWClearanceOf(s, passageIndex);
    QString text;
    if (c.Height) text += QStringLiteral("H") + LengthText(*c.Height, smallUnit, fs) + u' ';
    if (c.OpenHeight) text += QStringLiteral("HO") + LengthText(*c.OpenHeight, smallUnit, fs) + u' ';
    if (c.Width) text += QStringLiteral("W") + LengthText(*c.Width, smallUnit, fs);
    return text.trimmed();
}

QString WWPeriodText(const TWWTimeRange &t) {
    const TDateTime local = NavInfoLocalNow();
    const double dayPart = local - std::floor(local);
    // The small epsilon keeps a day fraction that works out as 14.9999999 hours from reading as
    // hour 14 instead of 15.
    const int hour = int(std::floor(dayPart * 24.0 + 1e-9));
    QString text;
    // The local date goes in front only when both the start and end hours lie before the current
    // local hour. For example, at 15:20 the range 08:00–12:00 becomes "<date> 08:00 - 12:00",
    // while a range ending at 15 or later gets no date. Minutes play no part in this test.
    if (t.StartHour < hour && t.EndHour < hour)
        text = FormatDateTime(QStringLiteral("ddddd"), 1, local) + u' ';
    return text + Two(t.StartHour) + u':' + Two(t.StartMinute) + QStringLiteral(" - ") +
           Two(t.EndHour) + u':' + Two(t.EndMinute);
}

// False for a null structure and for an item that is not a bridge passage.
bool WWIsFixedBridge(IWWStruct *s, int32_t passageIndex) {
    auto *p = s ? dynamic_cast<IWWBridgePassage *>(s->GetItem(passageIndex)) : nullptr;
    return p && p->GetBridgeType() == WWBridgeTypeFixedSpan;
}

// Returns -1 for no structure. Bridges give 2 when fixed and 3 otherwise, locks give 4, and every
// other kind gives 5.
int32_t WWDefaultSymbol(IWWStruct *s, int32_t passageIndex) {
    if (!s) return -1;
    switch (s->GetKind()) {
    case WWStructKind::Bridge:
        return WWIsFixedBridge(s, passageIndex) ? 2 : 3;
    case WWStructKind::Lock:
        return 4;
    default:
        return 5;
    }
}

// Every part starts with line breaks, so the result can be appended to other information. The
// first paragraph is chosen in this order: the operating period if the passage has one; otherwise
// "not needed" for a movable bridge with an item at the index; otherwise the unstepped-mast
// warning if the mast must be lowered. A waiting time and the passage duration follow.
QString WWPassageText(IWWStruct *s, IWptRouteStructPassage *passage, int32_t passageIndex,
                      TDateTime timeAtObject, TDateTime routeDateTime) {
    if (!passage) return {};
    const QString crlf = QStringLiteral("\r\n");
    const bool mast = passage->NeedsUnsteppedMast();
    const TPassageOperation *op = passage->GetOperation();
    QString text;
    if (op && op->OperatingPeriod) {
        // The period is the passage's view of the network's; reading its window changes nothing.
        auto *period = const_cast<IWWOperatingPeriod *>(op->OperatingPeriod);
        text += crlf + crlf + LanguageText(NavInfoWWText::Operating) + u' ' +
                WWPeriodText(period->GetTimes()) + QStringLiteral(". ");
    } else if (s && s->GetKind() == WWStructKind::Bridge && !WWIsFixedBridge(s, passageIndex) &&
               s->GetItem(passageIndex)) {
        text += crlf + crlf + LanguageText(NavInfoWWText::NotNeeded) + u' ';
        if (mast) text += LanguageText(NavInfoWWText::WithUnstepped) + u' ';
    } else if (mast) {
        text += crlf + crlf + LanguageText(NavInfoWWText::PassUnstepped) + u' ';
    }
    const TDateTime start = passage->GetPassageStart();
    const TDateTime end = passage->GetPassageEnd();
    int64_t wait = 0;
    // A wait is shown only when both times are known (positive) and the passage start is more than
    // a minute from the time at the object. For example, a route time of 10:00 and a start of
    // 10:45 give 2700 s, which is written as the wait.
    if (timeAtObject > 0 && routeDateTime > 0 &&
        std::llabs(SecondsBetween(timeAtObject, start)) > 60) {
        // Signed: a passage that started before the route's moment is no wait ahead.
        wait = SecondsBetween(routeDateTime, start);
        if (wait > 60)
            text += crlf + LanguageText(NavInfoWWText::In) + u' ' +
                    DurationToStr(wait, KvDuration::Days | KvDuration::Hours | KvDuration::Minutes,
                                  false, QStringLiteral("d"), QStringLiteral("h"),
                                  QStringLiteral("min"), QString()) +
                    QStringLiteral(". ");
    }
    // This is the duration of the passage itself; for example, 10:45 to 11:05 gives 1200 s. It
    // stays on the wait's line when a wait was written and starts a new line otherwise. A start at
    // or after the end writes nothing.
    const int64_t pass = SecondsBetween(start, end);
    if (pass > 0)
        text += (wait > 60 ? QStringLiteral(" ") : crlf) + LanguageText(NavInfoWWText::Passage) +
                QStringLiteral(" ~") +
                DurationToStr(pass, KvDuration::Hours | KvDuration::Minutes, false, QString(),
                              QStringLiteral("h"), QStringLiteral("min"), QString()) +
                u'.';
    return text;
}

// Empty when the time point or its data is missing, so callers can tell "no time" apart from a
// zero time.
std::optional<TDateTime> TimePointUTC(IWptRouteTimePoint *tp) {
    const TTimePointData *d = tp ? tp->GetData() : nullptr;
    if (!d) return std::nullopt;
    return d->TimeUTC;
}

// Converts UTC to local time before formatting it as day-month-year hours:minutes.
QString TimePointText(TDateTime utc) {
    return FormatDateTime(QStringLiteral("d-m-yyyy hh:mm"), 1, GetLocalDateTime(utc));
}

// Empty when there is no arrival time. The departure is added only when it differs from the
// arrival, giving "A: …, D: …".
QString ArrivalDepartureText(IWptRouteTimePoint *arrival, IWptRouteTimePoint *departure) {
    const std::optional<TDateTime> a = TimePointUTC(arrival);
    if (!a) return {};
    QString text = QStringLiteral("A: ") + TimePointText(*a);
    const std::optional<TDateTime> d = TimePointUTC(departure);
    if (d && *d != *a) text += QStringLiteral(", D: ") + TimePointText(*d);
    return text;
}

// Points are numbered from 1, so index 4 is "WP 5". The name is added after a colon only when it
// differs from that number, so a point named "5" stays "WP 5". The last point of the given route
// also gets the destination mark.
QString RoutePointTitle(IWptPlanPoint *point, IWptRoute *route) {
    if (!point) return {};
    const int32_t index = point->GetIndex();
    const QString number = QString::number(index + 1);
    QString text = LanguageText(NavInfoWWText::WP) + u' ' + number;
    const QString name = PlannerPointGetName(point);
    if (name != number) text += QStringLiteral(": ") + name;
    if (route && index == route->GetPointCount() - 1)
        text += QStringLiteral(" (") + LanguageText(NavInfoWWText::Destination) + u')';
    return text;
}
