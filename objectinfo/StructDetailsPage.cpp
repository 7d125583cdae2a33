/*
 * Builds the HTML detail page of a waterway structure such as a bridge, lock, barrier, ship tunnel
 * or other work, and the text for its operating hours. BuildStructDetailsPage writes an optional
 * image, a header paragraph with the name, then general, passages, operating-period and manager
 * sections. Each section starts with a link whose expand or collapse image follows an "open" flag
 * in TStructPageOptions, and the section's content is written only when that flag is set. Row
 * helpers return an empty string for an empty value, so callers can add a row for every field and
 * absent fields simply vanish. The numeric codes for types, references, managers, holidays and
 * control kinds are turned into texts of the current language through 1-based lookup tables.
 */
#include "objectinfo/StructDetailsPage.h"

#include "base/kvlib/KvStrings.h"
#include "base/math/KvMath.h"
#include "base/strings/KvStrUtils.h"
#include "base/texts/KvLanguage.h"
#include "base/units/KvUnitsTime.h"
#include "navenv/KvWWNetwork.h"
#include "objectinfo/LinkDetailsPages.h"
#include "objectinfo/LinkDetailsTexts.h"
#include "objectinfo/SectionPage.h"
#include "objectinfo/StructPageTexts.h"

#include <KvLibNav6/KvLanguage.h>
#include <KvLibNav6/KvUnits.h>
#include <KvLibNav6/KvWWNetwork.h>

#include <QLocale>
#include <QStringList>

#include <array>
#include <cstdlib>
#include <numbers>
#include <optional>

namespace {

using namespace StructPageStr;

// WrapStructPage passes these lines to PaddedTemplate once, puts the body in with
// ReplaceContentsMarker, and then replaces the ***edition*** marker in the title.
const char *const StructTemplateLines[] = {
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">",
    "<html>",
    "<head>",
    "<title>Vaarweginformatie kunstwerken - editie ***edition***</title>",
    "<meta http-equiv=\"content-type\" content=\"text/html; charset=windows-1250\">",
    "<style type=\"text/css\">",
    "body { font-family: \"Tahoma\", \"Verdana\", Sans-Serif; line-height: 1.2em; font-size: 0.7em; }",
    ".entry { clear: both; margin: 5px auto; }",
    "</style>",
    "</head>",
    "<body>",
    "<!-- contents -->",
    "</body>",
    "</html>",
};

// Every emitted piece ends with PageLineEnd, so the page source keeps one element per line.
QString Line(const QString &text) { return text + PageLineEnd; }
QString Text(const TLanguageStrings &s) { return LanguageText(s); }
// Labels are language texts followed by a colon. The partial chamber lengths build their own label
// so that the colon comes after the index.
QString Label(const TLanguageStrings &s) { return LanguageText(s) + QLatin1Char(':'); }

// The label is inserted as it is and only the value decides whether a row appears. Callers run
// HTMLEncode on values that come from network data before they pass them here.
QString Row(const QString &label, const QString &value) {
    if (value.isEmpty()) return QString();
    return Line(QStringLiteral("<tr><td width=\"120\" valign=\"top\">") + label +
                QStringLiteral("</td><td valign=\"top\">") + value + QStringLiteral("</td></tr>"));
}

// Uses the default QLocale with two decimals, so 3.5 becomes "3.50" or "3,50" depending on the
// locale's decimal separator.
QString Number(double value) { return QLocale().toString(value, 'f', 2); }

// The value is stored in metres. It is converted to the chosen unit and followed by that unit's
// name.
QString Measure(double metres, int32_t unit) {
    return Number(UnitConvert(metres, KvUnit::Metre, unit)) + QLatin1Char(' ') + UnitToStr(unit);
}

// Hidden for a missing value and for 0: a 0 dimension means "not surveyed" in the network.
QString MeasureRow(const QString &label, int32_t unit, float metres) {
    // Any value at or above WWMissing counts as absent, not only an exact match.
    if (metres >= WWMissing || metres == 0.0f) return QString();
    return Row(label, Measure(metres, unit));
}

// A null level or a missing value gives no rows. A level against a reference other than NAP gives
// one row. A NAP level gives a second row with the clearance, worked out by NAPMode, and a NAPMode
// the switch does not know gives nothing at all.
QString LevelRows(const QString &label, const TWWLevel *level, int32_t unit,
                  const TStructPageOptions &o) {
    if (!level || level->Value >= WWMissing) return QString();
    const QString u = UnitToStr(unit);
    auto conv = [unit](double m) { return Number(UnitConvert(m, KvUnit::Metre, unit)); };
    // For a level that is not against NAP, the value is shown with the reference's name. For
    // example, 5.2 with reference code 3 gives "5.20 <unit> (<Ref3 text>)".
    if (level->Reference != WWLevelRef::NAP)
        return Row(label, conv(level->Value) + QLatin1Char(' ') + u + QStringLiteral(" (") +
                              ReferenceLevelToStr(level->Reference) + QLatin1Char(')'));
    // In mode 1 the water level comes from the options. In mode 2 it comes from the level's own
    // ReferenceValue. In mode 3 ReferenceValue is the clearance itself and the water level is
    // derived from it. Example with Value 6.0: mode 1 with WaterLevel 0.4 gives clearance 5.6 at
    // 0.4; mode 3 with ReferenceValue 5.0 gives clearance 5.0 at 1.0.
    double clearance = 0.0, at = 0.0;
    switch (level->NAPMode) {
    case 1: clearance = double(level->Value) - o.WaterLevel; at = o.WaterLevel; break;
    case 2: clearance = double(level->Value) - level->ReferenceValue; at = level->ReferenceValue; break;
    case 3: clearance = level->ReferenceValue; at = double(level->Value) - level->ReferenceValue; break;
    default: return QString();
    }
    // Writes two rows: the level against NAP, then the clearance together with the water level it
    // assumes.
    return Row(label, conv(level->Value) + u + QStringLiteral(" (NAP)")) +
           Row(Label(Clearance), conv(clearance) + QLatin1Char(' ') + u + QStringLiteral(" (") +
                                     Text(At) + QStringLiteral(" NAP ") + conv(at) + u +
                                     QLatin1Char(')'));
}

// An empty anchor gives no attribute at all. Otherwise the anchor is encoded inside an id
// attribute.
QString IdAttr(const QString &anchor) {
    return anchor.isEmpty() ? QString() : QStringLiteral(" id=\"%1\"").arg(HTMLEncode(anchor));
}

// The image path is imagesFolder followed directly by the file name, so the folder must include
// its own trailing separator. An open section shows the collapse image and a closed one shows the
// expand image.
QString HeaderLink(const char16_t *href, bool open, const QString &imagesFolder) {
    return QStringLiteral("<a href=\"%1\"><img src=\"%2\" border=\"0\"></a>")
        .arg(QString::fromUtf16(href), HTMLEncode(imagesFolder + (open ? QStringLiteral("collapse.png")
                                                   : QStringLiteral("expand.png"))));
}

// A header paragraph holding the toggle link and the bold section title. Callers write it even
// when the section is closed, so the section can be opened again.
QString SectionHeader(const char16_t *href, bool open, const QString &imagesFolder,
                      const QString &title) {
    return Line(QStringLiteral("<p>") + HeaderLink(href, open, imagesFolder) +
                QStringLiteral(" <b>") + title + QStringLiteral("</b></p>"));
}

// Only these kinds get an operating-periods section. Barriers and other works never show opening
// hours.
bool IsOperated(int32_t kind) {
    return kind == WWStructKind::Bridge || kind == WWStructKind::Lock ||
           kind == WWStructKind::NonPhysicalBarrier || kind == WWStructKind::ShipTunnel;
}

// This continues the header paragraph that BuildStructDetailsPage has already opened. It may add
// the complex name to it and then closes it with "</p>" before starting the table. The caller must
// not close that paragraph itself when this section is open.
QString GeneralSection(IWWStruct *s, const TStructPageOptions &o) {
    QString out;
    const QString complex = WWStructGetComplex(s);
    if (!complex.isEmpty())
        out += Line(QStringLiteral("<br />") + Text(Complex) + QStringLiteral(": ") + HTMLEncode(complex));
    out += Line(QStringLiteral("</p>"));
    out += Line(QStringLiteral("<table width=\"100%\">"));
    const int32_t kind = s->GetKind();
    // The type text depends on the kind, and for barriers and other works also on the sub-type
    // code (see StructTypeToStr).
    out += Row(Label(LinkDetailsStr::Type), StructTypeToStr(kind, s->GetBarrierKind(), s->GetOtherType()));
    // Codes and channels come from the network file like every other text: encoded too.
    out += Row(Label(Isrs), HTMLEncode(WWStructGetISRS(s)));
    out += Row(Label(Address), HTMLEncode(WWStructGetAddress(s)));
    out += Row(Label(PostalCode), HTMLEncode(WWStructGetPostalCode(s)));
    out += Row(Label(Place), HTMLEncode(WWStructGetPlace(s)));
    out += Row(Label(Phone), HTMLEncode(WWStructGetPhone(s)));
    out += Row(Label(VHFRadioChannel), HTMLEncode(WWStructGetVHFChannel(s)));
    // The fall is shown only for locks, and only when it is above zero and below WWMissing. A fall
    // of zero or below gives no row.
    if (kind == WWStructKind::Lock && s->GetFall() > 0.0f && s->GetFall() < WWMissing)
        out += Row(Label(Fall), Measure(s->GetFall(), o.UnitDistanceSmall));
    out += Line(QStringLiteral("</table>"));
    // The "normally open" note applies only to bridges and locks.
    if ((kind == WWStructKind::Bridge || kind == WWStructKind::Lock) && s->IsNormallyOpen())
        out += Line(QStringLiteral("<p>") + Text(NormallyOpened) + QStringLiteral("</p>"));
    return out;
}

// Converts a stored string record to a QString and encodes it for HTML.
QString Remark(const TStrWRec *rec) { return HTMLEncode(StrWToWide(rec)); }

// A fixed-span bridge has a single height, labelled plainly as Height. A movable bridge shows both
// the closed height and the open height.
QString BridgeRows(IWWBridgePassage *p, const TStructPageOptions &o) {
    const bool fixed = p->GetBridgeType() == WWBridgeTypeFixedSpan;
    QString out = Row(Label(LinkDetailsStr::Type), BridgeTypeToStr(p->GetBridgeType()));
    out += Row(Label(Isrs), HTMLEncode(WWBridgePassageGetISRS(p)));
    out += MeasureRow(Label(LinkDetailsStr::Width), o.UnitDistanceSmall, p->GetWidth());
    out += LevelRows(Label(fixed ? LinkDetailsStr::Height : HeightClosed), p->GetHeightClosed(),
                     o.UnitDistanceSmall, o);
    if (!fixed) out += LevelRows(Label(HeightOpen), p->GetHeightOpen(), o.UnitDistanceSmall, o);
    out += LevelRows(Label(ThresholdDepth), p->GetThresholdDepth(), o.UnitDepth, o);
    out += Row(Label(StructPageStr::Remark), HTMLEncode(WWBridgePassageGetRemark(p)));
    return out;
}

// Lengths and widths use the small distance unit, while threshold depths use the depth unit. The
// height uses the small distance unit.
QString ChamberRows(IWWLockChamber *c, const TStructPageOptions &o) {
    const int32_t small = o.UnitDistanceSmall;
    QString out = Row(Label(LockChamberName), HTMLEncode(WWLockChamberGetName(c)));
    out += Row(Label(Isrs), HTMLEncode(WWLockChamberGetISRS(c)));
    out += Row(Label(StructPageStr::Remark), HTMLEncode(WWLockChamberGetRemark(c)));
    out += MeasureRow(Text(PartialChamberLength) + QStringLiteral(" 1:"), small, c->GetPartialLength1());
    out += MeasureRow(Text(PartialChamberLength) + QStringLiteral(" 2:"), small, c->GetPartialLength2());
    out += MeasureRow(Label(LockChamberLength), small, c->GetChamberLength());
    out += MeasureRow(Label(LinkDetailsStr::Width), small, c->GetWidth());
    out += MeasureRow(Label(MinGateWidth), small, c->GetMinGateWidth());
    out += LevelRows(Label(LinkDetailsStr::Height), c->GetHeight(), small, o);
    out += LevelRows(Label(ThresholdDepthDown), c->GetThresholdDepthDown(), o.UnitDepth, o);
    out += LevelRows(Label(ThresholdDepthUp), c->GetThresholdDepthUp(), o.UnitDepth, o);
    out += LevelRows(Label(ThresholdDepthBetween), c->GetThresholdDepthBetween(), o.UnitDepth, o);
    // When the chamber has tide lengths, GetLockLength is labelled as the high-tide length and the
    // low-tide length follows. Otherwise the same value is shown as the plain lock length.
    if (c->HasTideLengths()) {
        out += MeasureRow(Label(LockLengthHighTide), small, c->GetLockLength());
        out += MeasureRow(Label(LockLengthLowTide), small, c->GetLockLengthLowTide());
    } else {
        out += MeasureRow(Label(LockLength), small, c->GetLockLength());
    }
    return out;
}

// Used for passages of barriers and other works. For a barrier (weir true) the height is labelled
// as the open height.
QString OpeningRows(IWWPassage *p, bool weir, const TStructPageOptions &o) {
    QString out = MeasureRow(Label(LinkDetailsStr::Width), o.UnitDistanceSmall, p->GetWidth());
    out += LevelRows(Label(weir ? HeightOpen : LinkDetailsStr::Height), p->GetHeight(),
                     o.UnitDistanceSmall, o);
    out += LevelRows(Label(ThresholdDepth), p->GetThresholdDepth(), o.UnitDepth, o);
    out += Row(Label(StructPageStr::Remark), Remark(p->GetRemark()));
    return out;
}

// The tunnel length uses the large distance unit and the width uses the small one.
QString TunnelRows(IWWShipTunnelPassage *p, const TStructPageOptions &o) {
    QString out = MeasureRow(Label(LinkDetailsStr::Length), o.UnitDistanceLarge, p->GetLength());
    out += MeasureRow(Label(LinkDetailsStr::Width), o.UnitDistanceSmall, p->GetWidth());
    out += LevelRows(Label(LinkDetailsStr::Depth), p->GetDepth(), o.UnitDepth, o);
    out += LevelRows(Label(LinkDetailsStr::Height), p->GetHeight(), o.UnitDistanceSmall, o);
    out += Row(Label(StructPageStr::Remark), Remark(p->GetRemark()));
    return out;
}

// The rows of one passage or chamber; dynamic_cast because the item's type follows the
// structure's kind and a damaged file must not make the page read the wrong layout.
QString ItemRows(IWWStruct *s, int32_t index, const TStructPageOptions &o, int32_t &number) {
    // Barriers and other works are read through GetPassage and every other kind through GetItem.
    // number is overwritten with the item's own number only when the item exists, and otherwise
    // keeps the caller's value. An item of an unrecognised type shows only its remark.
    const int32_t kind = s->GetKind();
    if (kind == WWStructKind::Barrier || kind == WWStructKind::OtherWork) {
        IWWPassage *p = s->GetPassage(index);
        if (!p) return QString();
        number = p->GetNumber();
        return OpeningRows(p, kind == WWStructKind::Barrier, o);
    }
    IWWStructItem *item = s->GetItem(index);
    if (!item) return QString();
    number = item->GetNumber();
    if (auto *b = dynamic_cast<IWWBridgePassage *>(item)) return BridgeRows(b, o);
    if (auto *c = dynamic_cast<IWWLockChamber *>(item)) return ChamberRows(c, o);
    if (auto *t = dynamic_cast<IWWShipTunnelPassage *>(item)) return TunnelRows(t, o);
    return Row(Label(StructPageStr::Remark), Remark(item->GetRemark()));
}

// A count of zero or less writes nothing, not even the header. With a positive count the header is
// always written, while the item tables appear only when PassagesOpen is set. Locks use the
// chamber title and a top margin between tables.
QString PassagesSection(IWWStruct *s, const QString &imagesFolder, const TStructPageOptions &o) {
    const int32_t count = s->GetPassageCount();
    if (count <= 0) return QString();
    const bool lock = s->GetKind() == WWStructKind::Lock;
    QString out = SectionHeader(StructLinkPassages, o.PassagesOpen, imagesFolder,
                                Text(lock ? LockChambers : Passages));
    if (!o.PassagesOpen) return out;
    for (int32_t i = 0; i < count; ++i) {
        // The number defaults to the position plus one. ItemRows runs before the table opens so
        // that the number it sets is ready for the numbering row.
        int32_t number = i + 1;
        const QString rows = ItemRows(s, i, o, number);
        out += Line(lock ? QStringLiteral("<table width=\"100%\" style=\"margin-top: 10px\">")
                         : QStringLiteral("<table width=\"100%\">"));
        // The numbering row appears only when there is more than one item. It shows the item's own
        // number against the count, so the third of four items numbered 7 shows "7 / 4".
        if (count > 1)
            out += Row(Text(StructPageStr::Number) + QStringLiteral(" / ") + Text(Total) + QLatin1Char(':'),
                       QStringLiteral("%1 / %2").arg(number).arg(count));
        out += rows + Line(QStringLiteral("</table>"));
    }
    return out;
}

// The header is always written. When the section is open but the structure has no manager, an
// empty table is written.
QString ManagerSection(IWWStruct *s, const QString &imagesFolder, const TStructPageOptions &o) {
    QString out = SectionHeader(StructLinkManager, o.ManagerOpen, imagesFolder, Text(Manager));
    if (!o.ManagerOpen) return out;
    IWWManager *m = s->GetManager();
    out += Line(QStringLiteral("<table width=\"100%\">"));
    if (m) {
        out += Row(Label(LinkDetailsStr::Name), HTMLEncode(WWManagerGetName(m)));
        out += Row(Label(LinkDetailsStr::Type), ManagerTypeToStr(m->GetType()));
        out += Row(Label(Department), HTMLEncode(WWManagerGetDepartment(m)));
        out += Row(Label(MailAddress), HTMLEncode(WWManagerGetMailAddress(m)));
        out += Row(Label(Postalcode), HTMLEncode(WWManagerGetMailPostalCode(m)));
        out += Row(Label(MailPlace), HTMLEncode(WWManagerGetMailPlace(m)));
        out += Row(Label(VisitAddress), HTMLEncode(WWManagerGetVisitAddress(m)));
        out += Row(Label(VisitPlace), HTMLEncode(WWManagerGetVisitPlace(m)));
        out += Row(Label(Phone), HTMLEncode(WWManagerGetPhone(m)));
        out += Row(Label(Fax), HTMLEncode(WWManagerGetFax(m)));
        out += Row(Label(LinkDetailsStr::Website), HTMLEncode(WWManagerGetWebsite(m)));
    }
    out += Line(QStringLiteral("</table>"));
    return out;
}

// --- operating periods ---

struct TDirections {
    QString Along, Against;  // empty while the structure has no section
};

// Gives the compass names for travelling along the section's direction at the structure's position
// and against it. No section, or a zero direction vector, gives empty names, and DirectionText
// then writes no direction text. The opposite direction is the heading plus pi, reduced: 0.5 rad
// becomes about 3.64 rad.
TDirections Directions(IWWStruct *s, IGeodeticCalibration *calibration) {
    IWWSection *section = s->GetSection();
    if (!section) return {};
    TFloat2 v{0.0f, 0.0f};
    section->GetDirection(s->GetSectionPosition(), calibration, v);
    if (v.X == 0.0f && v.Y == 0.0f) return {};
    const float h = ReduceAngleF(float(Float2Angle(v)));
    return {HeadingToCompassName(h), HeadingToCompassName(ReduceAngleF(h + float(std::numbers::pi)))};
}

// Direction codes other than Along and Against, or an empty compass name, give nothing. Otherwise
// the name replaces %s in the ToTheOnly text. The leading space lets callers append the result
// directly.
QString DirectionText(int32_t direction, const TDirections &d) {
    const QString word = direction == WWDirection::Along     ? d.Along
                         : direction == WWDirection::Against ? d.Against
                                                             : QString();
    if (word.isEmpty()) return QString();
    return QLatin1Char(' ') + LanguageText(LinkDetailsStr::ToTheOnly).replace(QStringLiteral("%s"), word);
}

// Starts with a space so it can be appended after a time range, and is empty when
// VesselClassesToStr gives no text.
QString ClassesText(uint32_t classes) {
    const QString t = VesselClassesToStr(classes);
    return t.isEmpty() ? QString() : QLatin1Char(' ') + t;
}

// Both parts are padded to two digits, so hour 7 and minute 5 give "07:05".
QString TimeText(uint8_t hour, uint8_t minute) {
    return IntToTwoDigits(hour) + QLatin1Char(':') + IntToTwoDigits(minute);
}

// A waiting time of zero or more belongs to the structure itself and is divided by 60 for display
// in minutes, with truncation: 150 gives "2". A negative value falls back to the bridge or lock
// default from the options. Any other kind gets 0, and the default is marked with the MinDefault
// text.
QString WaitingTimeText(IWWStruct *s, const TStructPageOptions &o) {
    const int32_t own = s->GetWaitingTime();
    if (own >= 0) return QString::number(own / 60) + QLatin1Char(' ') + Text(Min);
    int32_t def = 0;
    if (s->GetKind() == WWStructKind::Bridge) def = o.BridgeWaitTime / 60;
    else if (s->GetKind() == WWStructKind::Lock) def = o.LockWaitTime / 60;
    return QString::number(def) + QLatin1Char(' ') + Text(MinDefault);
}

// Opens a table but leaves it open, because the caller appends the no-operation row and the
// closing tag. covered receives the OR of the weekday bits of every day schedule, so the caller
// must start it at zero.
QString PeriodTable(IWWOperatingPeriod *p, const TDirections &d, uint32_t &covered) {
    const TWWDateRange r = p->GetDates();
    QString out = Line(QStringLiteral("<table width=\"100%\">"));
    out += Line(QStringLiteral("<tr><td colspan=\"4\">%1 %2 %3 %4 %5</td></tr>")
                    .arg(QString::number(r.StartDay), StructMonthName(r.StartMonth), Text(Until),
                         QString::number(r.EndDay), StructMonthName(r.EndMonth)));
    const QString remark = StrWToWide(p->GetRemark());
    if (!remark.isEmpty())
        out += Line(QStringLiteral("<tr><td colspan=\"4\">") + HTMLEncode(remark) + QStringLiteral("</td></tr>"));
    const int32_t lang = GetCurrentLanguage();
    // Each time window becomes one row. The weekday names appear only on a schedule's first
    // window, and later windows get a blank cell so they line up underneath. A schedule without
    // windows still adds its days to covered but writes no row.
    for (int32_t j = 0; j < p->GetDayScheduleCount(); ++j) {
        IWWDaySchedule *day = p->GetDaySchedule(j);
        if (!day) continue;
        covered |= day->GetWeekDays();
        for (int32_t i = 0; i < day->GetTimeWindowCount(); ++i) {
            IWWTimeWindow *w = day->GetTimeWindow(i);
            if (!w) continue;
            const TWWTimeRange t = w->GetTimes();
            const QString text = TimeText(t.StartHour, t.StartMinute) + QStringLiteral(" - ") +
                                 TimeText(t.EndHour, t.EndMinute) + ClassesText(w->GetVesselClasses()) +
                                 DirectionText(w->GetDirection(), d);
            const QString days = i == 0 ? WeekDayFlagsToStr(day->GetWeekDays(), lang, 1)
                                        : QStringLiteral("&nbsp;");
            out += Line(QStringLiteral("<tr><td width=\"3\">&nbsp;</td><td width=\"75\" align=\"left\">") +
                        days + QStringLiteral("</td><td align=\"left\">") + text +
                        QStringLiteral("</td><td align=\"left\"></td></tr>"));
        }
    }
    return out;
}

// Weekdays are bits 1..7 (Monday..Sunday); bit 0 is no day, so the uncovered set is taken
// from those seven bits only.
constexpr uint32_t AllWeekDays = 0xFE;

// If covered holds Monday to Friday (0x3E), then uncovered is 0xFE & ~0x3E = 0xC0, which is
// Saturday and Sunday, and those days get the no-operation text. When every day is covered, no row
// is written.
QString NoOperationRow(uint32_t covered) {
    const uint32_t uncovered = AllWeekDays & ~covered;
    if (uncovered == 0) return QString();
    return Line(QStringLiteral("<tr><td width=\"3\">&nbsp;</td><td>") +
                WeekDayFlagsToStr(uncovered, GetCurrentLanguage(), 1) + QStringLiteral("</td><td>") +
                Text(NoOperation) + QStringLiteral("</td></tr>"));
}

// A fixed date shows the day and the month name, and any other value shows the holiday name. A
// non-zero offset is added with its sign and absolute size, so -1 gives " - 1 <days text>".
QString SpecialDateText(IWWSpecialDate *date) {
    QString out;
    const int32_t holiday = date->GetHoliday();
    if (holiday == WWHoliday::FixedDate) {
        uint8_t day = 0, month = 0;
        date->GetDayMonth(day, month);
        out = QString::number(day) + QLatin1Char(' ') + StructMonthName(month);
    } else {
        out = HTMLEncode(HolidayToStr(holiday));
    }
    const int offset = date->GetDayOffset();
    if (offset != 0)
        out += (offset > 0 ? QStringLiteral(" + ") : QStringLiteral(" - ")) +
               QString::number(std::abs(offset)) + QLatin1Char(' ') + Text(DayS);
    return out;
}

// The first row holds the operation text, then the optional no-operation times, then the vessel
// classes and the direction. When both times are set, they read ", <but no operation> <before>:
// 08:00 <and> <after>: 18:00". The second row lists the dates separated by commas, and null dates
// are skipped.
QString SpecialDayTable(IWWSpecialDayRule *r, const TDirections &d) {
    QString first = HTMLEncode(SpecialDayOperationToStr(r->GetOperation(), r->GetWeekDay()));
    const QString noOp = Text(ButNoOperation);
    if (r->HasNoOperationBefore()) {
        const TWWTimeOfDay t = r->GetNoOperationBefore();
        first += QStringLiteral(", ") + noOp + QLatin1Char(' ') + Text(Before) + QStringLiteral(": ") +
                 TimeText(t.Hour, t.Minute);
    }
    if (r->HasNoOperationAfter()) {
        const TWWTimeOfDay t = r->GetNoOperationAfter();
        first += (r->HasNoOperationBefore() ? QLatin1Char(' ') + Text(And) + QLatin1Char(' ')
                                            : QStringLiteral(", ") + noOp + QLatin1Char(' ')) +
                 Text(After) + QStringLiteral(": ") + TimeText(t.Hour, t.Minute);
    }
    const QString classes = VesselClassesToStr(r->GetVesselClasses());
    if (!classes.isEmpty()) first += QLatin1Char(' ') + Text(On) + QLatin1Char(' ') + classes;
    first += DirectionText(r->GetDirection(), d);
    QStringList dates;
    for (int32_t i = 0; i < r->GetDateCount(); ++i)
        if (IWWSpecialDate *date = r->GetDate(i)) dates << SpecialDateText(date);
    return Line(QStringLiteral("<table width=\"100%\">")) +
           Line(QStringLiteral("<tr><td>") + first + QStringLiteral("</td></tr>")) +
           Line(QStringLiteral("<tr><td>") + dates.join(QStringLiteral(", ")) + QStringLiteral("</td></tr>")) +
           Line(QStringLiteral("</table>"));
}

// Codes are 1-based. Any code outside 1..N, such as 0 or 17 for a table of 16, gives the Unknown
// text.
template <std::size_t N>
QString TableText(const std::array<const TLanguageStrings *, N> &table, int32_t code) {
    if (code < 1 || code > int32_t(N)) return Text(Unknown);
    return LanguageText(*table[std::size_t(code - 1)]);
}

}  // namespace

// The padded template is built once, on the first call, as a function-local static. Only the first
// edition marker is replaced, and a page without a marker is returned unchanged.
QString WrapStructPage(const QString &body, const QString &edition) {
    static const QString templ = PaddedTemplate(
        StructTemplateLines, int(sizeof StructTemplateLines / sizeof StructTemplateLines[0]));
    QString page = ReplaceContentsMarker(templ, body);
    const QString marker = QStringLiteral("***edition***");
    const qsizetype at = page.indexOf(marker);
    if (at >= 0) page.replace(at, marker.size(), edition);
    return page;
}

// A null structure gives an empty string. The first paragraph holds the control kind, if known,
// and, when withWaitingTime is set, a link showing the waiting time. The link's href is
// StructLinkDelay followed by the GUID text, or just StructLinkDelay when there is no GUID. After
// that come one table per non-null operating period and one per non-null special-day rule.
QString BuildStructOperatingPeriods(IWWStruct *s, IGeodeticCalibration *calibration,
                                    const TStructPageOptions &o, bool withWaitingTime) {
    if (!s) return QString();
    const TDirections d = Directions(s, calibration);
    QString out = QStringLiteral("<p>");
    const QString control = ControlKindToStr(s->GetControlKind());
    if (!control.isEmpty()) out += control + QStringLiteral("<br />");
    if (withWaitingTime) {
        const TGUID *guid = s->GetGUID();
        const QString href = QString::fromUtf16(StructLinkDelay) + (guid ? GUIDToStr(*guid) : QString());
        out += Text(AverageWaitingTime) + QStringLiteral(": <a href=\"") + HTMLEncode(href) +
               QStringLiteral("\">") + WaitingTimeText(s, o) + QStringLiteral("</a>");
    }
    // The paragraph is always closed and written, even when it is empty.
    out = Line(out + QStringLiteral("</p>"));
    for (int32_t k = 0; k < s->GetOperatingPeriodCount(); ++k) {
        IWWOperatingPeriod *p = s->GetOperatingPeriod(k);
        if (!p) continue;
        uint32_t covered = 0;
        // Two statements: the no-operation row needs the days the table found covered.
        out += PeriodTable(p, d, covered);
        out += NoOperationRow(covered) + Line(QStringLiteral("</table>"));
    }
    for (int32_t k = 0; k < s->GetSpecialDayRuleCount(); ++k)
        if (IWWSpecialDayRule *r = s->GetSpecialDayRule(k)) out += SpecialDayTable(r, d);
    return out;
}

// A null structure gives an empty string. Only the first image is shown. When there is an image it
// carries the anchor and the header paragraph carries none, so the id appears only once on the
// page.
QString BuildStructDetailsPage(IWWStruct *s, const QString &imagesFolder, const QString &anchor,
                               bool wrap, IGeodeticCalibration *calibration,
                               const TStructPageOptions &o) {
    if (!s) return QString();
    QString body, headerAnchor = anchor;
    QStringList images;
    WWStructGetImages(s, images);
    if (!images.isEmpty()) {
        body += Line(QStringLiteral("<img") + IdAttr(anchor) + QStringLiteral(" width=\"100%\" src=\"") +
                     HTMLEncode(images.first()) + QStringLiteral("\" />"));
        headerAnchor.clear();
    }
    body += Line(QStringLiteral("<p") + IdAttr(headerAnchor) + QLatin1Char('>') +
                 HeaderLink(StructLinkGeneral, o.GeneralOpen, imagesFolder) + QStringLiteral(" <b>") +
                 HTMLEncode(WWStructGetName(s)) + QStringLiteral("</b>"));
    // When the general section is closed, the header paragraph is closed here, because otherwise
    // GeneralSection closes it.
    body += o.GeneralOpen ? GeneralSection(s, o) : Line(QStringLiteral("</p>"));
    body += PassagesSection(s, imagesFolder, o);
    // Only operated kinds with at least one operating period get this section. Its header is
    // written even while the section is closed.
    if (IsOperated(s->GetKind()) && s->GetOperatingPeriodCount() > 0) {
        body += SectionHeader(StructLinkOperatingPeriods, o.OperatingPeriodsOpen, imagesFolder,
                              Text(OperatingPeriods));
        if (o.OperatingPeriodsOpen) body += BuildStructOperatingPeriods(s, calibration, o, true);
    }
    body += ManagerSection(s, imagesFolder, o);
    // With wrap false the bare body is returned, without the page template.
    return wrap ? WrapStructPage(body, QStringLiteral("2011")) : body;
}

// Pads with zeros to a width of two, so 5 gives "05" and 12 gives "12". Wider values are not cut.
QString IntToTwoDigits(int32_t value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString HeadingToCompassName(float headingRad) { return SectionCompassWord(headingRad); }

// The barrier kind is 0-based, so one is added before the lookup, while the other-work type is
// already 1-based. barrierKind 0 gives the weir text and otherType 1 gives the aqueduct text, and
// out-of-range codes give Unknown.
QString StructTypeToStr(int32_t kind, int32_t barrierKind, int32_t otherType) {
    static const std::array<const TLanguageStrings *, 3> barriers = {&KindWeir, &KindFloodgate,
                                                                     &KindStormFloodgate};
    static const std::array<const TLanguageStrings *, 9> others = {
        &KindAqueduct, &KindTunnel, &KindSiphon, &KindCable, &KindPipeline,
        &KindConveyerBelt, &KindFormerStructure, &KindPowerline, &KindGantry};
    switch (kind) {
    case WWStructKind::Barrier: return TableText(barriers, barrierKind + 1);
    case WWStructKind::Bridge: return Text(KindBridge);
    case WWStructKind::OtherWork: return TableText(others, otherType);
    case WWStructKind::Lock: return Text(KindLock);
    case WWStructKind::NonPhysicalBarrier: return Text(KindNonPhysicalBarrier);
    case WWStructKind::ShipTunnel: return Text(KindShipTunnel);
    default: return Text(Unknown);
    }
}

// Codes are 1-based in table order, so 1 is bascule and 14 is fixed span. Codes outside 1..16 give
// Unknown.
QString BridgeTypeToStr(int32_t type) {
    static const std::array<const TLanguageStrings *, 16> table = {
        &BridgeBascule, &BridgeDoubleBascule, &BridgeDoubleSwing, &BridgeDraw,
        &BridgeDoubleDraw, &BridgeSwing, &BridgeRollingBascule, &BridgeDoubleRollingBascule,
        &BridgeLift, &BridgeBalance, &BridgePontoonSwing, &BridgePontoon,
        &BridgeRolling, &BridgeFixedSpan, &BridgeStraussBascule, &BridgeTransporter};
    return TableText(table, type);
}

// Codes 1..21 map to the manager texts in order. Any other code gives Unknown.
QString ManagerTypeToStr(int32_t type) {
    static const std::array<const TLanguageStrings *, 21> table = {
        &Mgr1, &Mgr2, &Mgr3, &Mgr4, &Mgr5, &Mgr6, &Mgr7, &Mgr8, &Mgr9, &Mgr10, &Mgr11,
        &Mgr12, &Mgr13, &Mgr14, &Mgr15, &Mgr16, &Mgr17, &Mgr18, &Mgr19, &Mgr20, &Mgr21};
    return TableText(table, type);
}

// Codes 1..8 map to the reference texts in order. Any other code gives Unknown.
QString ReferenceLevelToStr(int32_t reference) {
    static const std::array<const TLanguageStrings *, 8> table = {&Ref1, &Ref2, &Ref3, &Ref4,
                                                                  &Ref5, &Ref6, &Ref7, &Ref8};
    return TableText(table, reference);
}

// An out-of-range code gives an empty string instead of Unknown, so BuildStructOperatingPeriods
// leaves out the control line.
QString ControlKindToStr(int32_t kind) {
    static const std::array<const TLanguageStrings *, 8> table = {&Ctl1, &Ctl2, &Ctl3, &Ctl4,
                                                                  &Ctl5, &Ctl6, &Ctl7, &Ctl8};
    if (kind < 1 || kind > 8) return QString();
    return TableText(table, kind);
}

// AsWeekDay puts the day's name in place of %s. An unrecognised operation puts its code in place
// of %d in the invalid-value text.
QString SpecialDayOperationToStr(int32_t operation, int32_t weekDay) {
    switch (operation) {
    case WWSpecialDayOperation::None: return Text(NoOperation);
    case WWSpecialDayOperation::Normal: return Text(OperationNormal);
    case WWSpecialDayOperation::AsWeekDay:
        return Text(OperationAs).replace(QStringLiteral("%s"), StructDayName(weekDay));
    case WWSpecialDayOperation::OwnTimes: return Text(OperationSpecified);
    default: return Text(InvalidValue).replace(QStringLiteral("%d"), QString::number(operation));
    }
}

// Only an exact match with a single class gives a text. Zero, or both classes set together, gives
// an empty string, and callers then leave out the class text.
QString VesselClassesToStr(uint32_t classes) {
    if (classes == WWVesselClass::Pleasure) return Text(Pleasure);
    if (classes == WWVesselClass::Commercial) return Text(Commercial);
    return QString();
}

// Codes outside 1..10 put the code into the invalid-day text. Codes inside the range are looked up
// in the table.
QString HolidayToStr(int32_t holiday) {
    static const std::array<const TLanguageStrings *, 10> table = {
        &Hol1, &Hol2, &Hol3, &Hol4, &Hol5, &Hol6, &Hol7, &Hol8, &Hol9, &Hol10};
    if (holiday < 1 || holiday > 10)
        return Text(InvalidDay).replace(QStringLiteral("%d"), QString::number(holiday));
    return TableText(table, holiday);
}

// A month outside 1..12, or one with an empty name, is shown as "?".
QString StructMonthName(int32_t month) {
    const QString name = month >= 1 && month <= 12 ? MonthToStr(month) : QString();
    return name.isEmpty() ? QStringLiteral("?") : name;
}

// A day outside 1..7, or one with an empty name, is shown as "?".
QString StructDayName(int32_t day) {
    const QString name = day >= 1 && day <= 7 ? DayToStr(day) : QString();
    return name.isEmpty() ? QStringLiteral("?") : name;
}
