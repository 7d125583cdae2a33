// The once-a-second figures of the route-navigation window and its drawing.
#include "chartview/FraNavRoute.h"

#include "base/controls/KvControls.h"
#include "base/graphics/KvImageList.h"
#include "base/graphics/KvNightScreen.h"
#include "base/strings/KvFormatSettings.h"
#include "base/strings/KvStrUtils.h"
#include "base/units/KvAngles.h"
#include "base/units/KvUnitsTime.h"
#include "base/waypoints/KvRouteNodes.h"
#include "base/waypoints/KvWaypoints.h"
#include "chartview/FraNavInfoRoute.h"
#include "chartview/FraNavInfoTexts.h"
#include "chartview/FraNavInfoWWTexts.h"
#include "chartview/FraNavRouteObjects.h"
#include "chartview/FraNavRouteTexts.h"
#include "chartview/NavPlanningTime.h"
#include "chartview/NavXTEAlarm.h"
#include "chartview/NavXTEBar.h"
#include "navenv/KvWWNetwork.h"
#include "navenv/MarivoColors.h"
#include "navenv/MarivoDraw.h"
#include "navenv/MarivoNavEnv.h"

#include <KvLibNav6/KvNavBoat.h>
#include <KvLibNav6/KvPlanner.h>
#include <KvLibNav6/KvUnits.h>
#include <KvLibNav6/KvWaypoints.h>

#include <QDockWidget>
#include <QEvent>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <cmath>

namespace {

// Placeholder shown in every field that has no value to show.
const QString Dashes = QStringLiteral("---");

// TDateTime counts days, so the difference times 86400 is seconds, truncated toward zero. It is
// negative when at lies before now: 0.5 day ahead gives 43200, and 0.25 day behind gives -21600.
int64_t SecondsAhead(TDateTime at, TDateTime now) { return int64_t(std::trunc((at - now) * 86400.0)); }

// Every colour the paint methods draw goes through the night screen's conversion before it becomes
// a QColor.
QColor Night(TColor c) { return TColorToColor(NightScreen()->ConvertColor(c)); }

// Yields a structure only for a route object of kind Structure whose passage has one. A null
// object, any other kind, or a passage without a structure gives null, which the VHF painting and
// the picture lookup test for.
IWWStruct *StructOf(IWptRouteObject *o) {
    IWptRouteStructPassage *p = o && o->GetKind() == WptRouteObjectKind::Structure ? o->GetStructPassage() : nullptr;
    return p ? p->GetStruct() : nullptr;
}

}  // namespace

// Shrinks a picture to fit the box while keeping its aspect ratio, and never enlarges it. The
// width is fitted first, then the height is checked at that scale. For a 400x300 picture in a
// 200x200 box, f becomes 0.5, the height becomes 150, and the result is 200x150. For 100x400 in
// the same box, the width fits, so f stays 1 until the height forces 0.5, giving 50x200. An empty
// picture comes back unchanged.
QSize NavRouteFitPicture(QSize picture, QSize box) {
    if (picture.isEmpty()) return picture;
    double f = 1.0;
    if (picture.width() > box.width()) f = double(box.width()) / picture.width();
    if (picture.height() * f > box.height()) f = double(box.height()) / picture.height();
    return {int(std::lround(picture.width() * f)), int(std::lround(picture.height() * f))};
}

void TFrameNavRoute::UpdateValues() {
    // While the panel is hidden, no label is written and no paint box is refreshed; only the
    // cross-track alarm is fed.
    if (FPanel && FPanel->isHidden()) {
        // The window watches the corridor even while closed: the alarm must not hang on it.
        EvaluateCrossTrack();
        return;
    }
    INavRouteNavigation *n = Navigation();
    IWptRoutePoint *last = Route ? Route->GetLastPoint() : nullptr;
    IWptPlanPoint *plan = last ? last->GetPlanPoint() : nullptr;
    // planned also needs the arrival point and its data, because ShowTotals and ShowTimes read
    // plan->GetArrival()->GetData() without checking again once planned is true.
    const bool planned = plan && plan->GetStatus() == WptPlanStatus::Planned && plan->GetArrival() &&
                         plan->GetArrival()->GetData();
    IWptRoutePoint *target = n ? n->GetTargetPoint() : nullptr;
    const TNavRouteData *nav = n ? n->GetNavData() : nullptr;
    QString destination = Dashes;
    if (last) destination = WptRoutePointShownName(last);
    LabelDestinationValue->setText(destination);
    // These calls run in this order, and all of them run before the repaints below. ShowCrossTrack
    // feeds FAlarm and ShowNextObject sets FNext, and both are read by the paint handlers.
    ShowTotals(plan, planned, nav);
    ShowTimes(plan, planned);
    ShowLeg();
    ShowCrossTrack();
    ShowSection(nav);
    ShowNextObject(nav);
    // The previous waypoint is the route point before the navigation target. There is none when
    // there is no target or the target has no predecessor, and then the "<no waypoint>" text
    // stays.
    QString previous = LanguageText(NavRouteWindowText::NoWaypoint);
    if (IWptRoutePoint *p = target ? target->GetPrevious() : nullptr) previous = WptRoutePointShownName(p);
    LabelPrevWaypoint->setText(previous + u' ');
    // Without a route, these labels take the panel header colour instead of the normal window text
    // colour.
    const QColor text = Route ? palette().color(QPalette::WindowText) : TColorToColor(NavPanelHeaderColor);
    for (QLabel *l : {LabelDestinationValue, LabelDestination, LabelTTGt, LabelTTGtValue, LabelDOG, LabelDOGValue})
        SetNavTextColour(l, text);
    // The panels are laid out again on each update, because their value and unit texts may have
    // changed width.
    for (const TNavValuePanel *v : {&PanelCTS, &PanelDTG, &PanelDTGTotal, &PanelETA, &PanelFuelTotal, &PanelVMG})
        LayoutNavValuePanel(*v);
    // The list delegate gets the next object and the ship's distance along the route before the
    // viewport repaint that follows. Without navigation data it gets null and 0.
    FDelegate->Current = nav ? nav->NextObject : nullptr;
    FDelegate->ShipDistance = nav ? nav->RouteDistance : 0.0;
    UpdateButtons();
    FList->viewport()->update();
    PaintBoxNextIcon->update();
    PaintBoxNextVHF->update();
    PaintBoxOperationNeeded->update();
}

// The total distance to go shows only when navigation reports a route distance and the last point
// is planned. It is the planned arrival distance less the distance covered, as NavLeftToGo
// computes it. Fuel and cost need navigation and a plan. The cost left also needs the navigation
// data that holds what has been spent.
void TFrameNavRoute::ShowTotals(IWptPlanPoint *plan, bool planned, const TNavRouteData *nav) {
    INavRouteNavigation *n = Navigation();
    float routeDistance = 0.0f;
    const bool dtg = n && n->GetRouteDistance(routeDistance) && planned;
    // This is dereferenced only when planned is true, which guarantees that plan, its arrival and
    // the arrival's data exist.
    const TTimePointData *arrival = planned ? plan->GetArrival()->GetData() : nullptr;
    PanelDTGTotal.Panel->setEnabled(dtg);
    if (dtg) {
        QString value, unit;
        FormatDistanceA(UnitDistanceLarge, UnitDistanceSmall, value, unit, NavLeftToGo(arrival->DistanceM, routeDistance));
        PanelDTGTotal.Value->setText(value);
        PanelDTGTotal.Unit->setText(unit);
        // The footer counts the bridge stops and lock stops held in the navigation data.
        PanelDTGTotal.Footer->setText(nav ? NavStopsText(nav->BridgeStops, nav->LockStops) : Dashes);
    } else {
        PanelDTGTotal.Value->setText(Dashes);
        PanelDTGTotal.Footer->setText(Dashes);
        PanelDTGTotal.Unit->setText(UnitToStr(UnitDistanceSmall));
    }
    const bool fuel = n && planned;
    PanelFuelTotal.Panel->setEnabled(fuel);
    PanelFuelTotal.Unit->setText(UnitToStr(UnitVolume));
    const auto &fs = LocaleFormatSettings();
    PanelFuelTotal.Value->setText(
        fuel ? FloatToStrFixed(UnitConvert(arrival->ConsumptionM3, KvUnit::CubicMetre, UnitVolume), 6, 1, fs) : Dashes);
    // Without navigation data nothing says what was spent: no remaining cost either.
    PanelFuelTotal.Footer->setText(fuel && nav ? Env.Currency + u' ' +
                                                     FloatToStrFixed(NavLeftToGo(arrival->Cost, nav->CostSpent), 6, 2, fs)
                                               : Dashes);
    // Without navigation, the dashes and the unit run together with no space. With navigation, the
    // value, unit and a trailing space are shown.
    QString dog = Dashes + UnitToStr(UnitDistanceSmall);
    if (n) {
        QString value, unit;
        FormatDistanceA(UnitDistanceLarge, UnitDistanceSmall, value, unit, n->GetRouteDistanceOverGround());
        dog = value + u' ' + unit + u' ';
    }
    LabelDOGValue->setText(dog);
}

// The ETA is the planned arrival shown as a local clock and date, shifted by the difference
// between the local and UTC now. Time to go is the number of seconds from now to that arrival,
// given together with the boat's speed.
void TFrameNavRoute::ShowTimes(IWptPlanPoint *plan, bool planned) {
    const TTimePointData *arrival = Route && planned ? plan->GetArrival()->GetData() : nullptr;
    PanelETA.Panel->setEnabled(arrival != nullptr);
    const TDateTime now = NavInfoNowUTC();
    if (arrival) {
        PanelETA.Value->setText(NavRouteClockText(arrival->TimeUTC));
        PanelETA.Footer->setText(
            FormatDateTime(QStringLiteral("ddddd"), 1, arrival->TimeUTC + NavInfoLocalNow() - now));
    } else {
        PanelETA.Value->setText(QStringLiteral("--:--"));
        PanelETA.Footer->setText(Dashes);
    }
    INavRouteNavigation *n = Navigation();
    // The time on route is the absolute number of seconds between now and the route's start, so it
    // stays positive even if the start lies ahead.
    LabelToRValue->setText(n ? NavTimeOnRouteText(std::abs(SecondsAhead(now, n->GetRouteStartTime()))) : Dashes);
    INavBoatState *state = Env.Boat ? Env.Boat->GetState() : nullptr;
    const float speed = state ? state->GetVAbsLength() : 0.0f;
    LabelTTGtValue->setText(arrival ? NavTimeToGoText(SecondsAhead(arrival->TimeUTC, now), speed) : Dashes);
}

// Each leg figure comes from a getter that reports whether it is valid. When it is not, the
// matching panel is disabled and shows dashes. The network CTS label is filled whenever navigation
// exists.
void TFrameNavRoute::ShowLeg() {
    INavRouteNavigation *n = Navigation();
    float vmg = 0.0f, cts = 0.0f, dtg = 0.0f, ttg = 0.0f;
    const bool vmgValid = n && n->GetVMG(vmg);
    PanelVMG.Panel->setEnabled(vmgValid);
    PanelVMG.Value->setText(vmgValid ? FloatToStrFixed(UnitConvert(vmg, KvUnit::MetrePerSecond, UnitSpeed), 6, 1,
                                                       LocaleFormatSettings())
                                     : Dashes);
    PanelVMG.Unit->setText(UnitToStr(UnitSpeed));
    const bool ctsValid = n && n->GetCTS(cts);
    PanelCTS.Panel->setEnabled(ctsValid);
    QString text = Dashes;
    if (ctsValid) AngleToStr2(0, 3, 1, cts, text);
    PanelCTS.Value->setText(text);
    const bool dtgValid = n && n->GetDTG(dtg);
    PanelDTG.Panel->setEnabled(dtgValid);
    QString value = Dashes, unit = UnitToStr(UnitDistanceSmall);
    if (dtgValid) FormatDistanceA(UnitDistanceLarge, UnitDistanceSmall, value, unit, dtg);
    PanelDTG.Value->setText(value);
    PanelDTG.Unit->setText(unit);
    text = Dashes;
    if (n && n->GetTTG(ttg)) FormatDurationDHMS(text, ttg);
    LabelTTGValue->setText(text);
    text = QStringLiteral("CTS: ---\u00B0");
    if (n) {
        n->GetNetworkCTS(cts);
        AngleToStr2(0, 3, 1, cts, text);
        text = QStringLiteral("CTS: ") + text + QStringLiteral("\u00B0");
    }
    LabelNetworkCTS->setText(text);
}

// The navigation is taken straight from the environment's active route, so this works while the
// window is hidden. The figures count only when the XTE is available and the planning time does
// not apply. The target's XTE limit is 0 without a target. xte and width are optional outputs, and
// the return value reports validity.
bool TFrameNavRoute::EvaluateCrossTrack(float *xte, float *width) {
    // The navigation panel's block evaluates the same alarm from the same figures; this
    // window watches the corridor whatever the route defaults say.
    INavRouteNavigation *n = Env.GetActiveRoute() ? Env.GetRouteNavigation() : nullptr;
    float error = 0.0f, rel = 0.0f, path = 0.0f;
    const bool valid = n && n->GetXTE(error, rel, path) && !PlanningTimeApplies(Env);
    IWptRoutePoint *target = n ? n->GetTargetPoint() : nullptr;
    FAlarm->Evaluate(this, TNavXTEAlarm::TGate::Always, valid, rel, target ? target->GetXTELimit() : 0.0,
                     target && target->GetPlanPoint());
    if (xte) *xte = error;
    if (width) *width = path;
    return valid;
}

void TFrameNavRoute::ShowPathWidth() {
    ButtonComboPathWidth->setText(LanguageText(NavInfoText::PathWidth) + QStringLiteral(": ") + FPathWidthValue);
}

void TFrameNavRoute::ShowCrossTrack() {
    // Taken before EvaluateCrossTrack passes the new figures to the alarm.
    const bool wasValid = FAlarm->Valid();
    float xte = 0.0f, width = 0.0f;
    const bool valid = EvaluateCrossTrack(&xte, &width);
    const QString small = UnitToStr(UnitDistanceSmall);
    if (valid) {
        QString value, unit;
        // Only the size of the cross-track error is shown as text, not its sign.
        FormatDistanceA(UnitDistanceLarge, UnitDistanceSmall, value, unit, std::fabs(xte));
        LabelXTEValue->setText(value + u' ' + unit);
        LabelNetworkXTEValue->setText(value + u' ' + unit);
        // The path width always uses the small distance unit for both slots, so it never switches
        // to the large unit.
        FormatDistanceA(UnitDistanceSmall, UnitDistanceSmall, value, unit, width);
        LabelXTEWidthValue->setText(value + u' ' + unit);
        FPathWidthValue = value + u' ' + unit;
    } else if (wasValid || LabelXTEValue->text().isEmpty()) {
        LabelXTEValue->setText(QStringLiteral("--- ") + small);
        LabelNetworkXTEValue->setText(QStringLiteral("--- ") + small);
        LabelXTEWidthValue->setText(QStringLiteral("--- ") + small + u' ');
        FPathWidthValue = QStringLiteral("--- ") + small + u' ';
    }
    ShowPathWidth();
    PaintBoxXTE->update();
    PaintBoxNetworkXTE->update();
}

// A speed limit of 1e36 or more counts as none, and the Vmax label is hidden. Otherwise the limit
// is shown in the speed unit, rounded to whole units.
void TFrameNavRoute::ShowSection(const TNavRouteData *nav) {
    IWWSection *section = nav && nav->NetworkPosition ? nav->NetworkPosition->GetSection() : nullptr;
    LabelSectionCurrent->setText(section ? WWSectionGetName(section) : QString());
    const bool limit = nav && nav->SpeedLimit < 1e36f;
    LabelMaxSpeed->setVisible(limit);
    if (limit)
        LabelMaxSpeed->setText(QStringLiteral("Vmax: ") +
                               FloatToStrFixed(UnitConvert(nav->SpeedLimit, KvUnit::MetrePerSecond, UnitSpeed), 6, 0,
                                               LocaleFormatSettings()) +
                               u' ' + UnitToStr(UnitSpeed));
}

// A next indication takes precedence over the next object, and neither is used without navigation.
// Here v[0] is read as a distance along the route, compared with the ship's route distance, and
// v[3] as a UTC time. The first image of a structure becomes the picture, and an empty name is
// passed when there is none.
void TFrameNavRoute::ShowNextObject(const TNavRouteData *nav) {
    FNext = nullptr;
    if (Navigation() && nav) FNext = nav->NextIndication ? nav->NextIndication : nav->NextObject;
    LabelNextName->setText(NavRouteObjectCaption(FNext));
    const double *v = FNext ? FNext->GetValues() : nullptr;
    QString value = Dashes, unit = UnitToStr(UnitDistanceSmall);
    if (v) FormatDistanceA(UnitDistanceLarge, UnitDistanceSmall, value, unit, NavLeftToGo(v[0], nav ? nav->RouteDistance : 0.0));
    LabelNextDTG->setText(value);
    LabelNextDTGUnit->setText(unit);
    if (v) {
        INavBoatState *state = Env.Boat ? Env.Boat->GetState() : nullptr;
        LabelTTGValueNetwork->setText(
            NavRouteNextTimeText(SecondsAhead(v[3], NavInfoNowUTC()), state ? state->GetVAbsLength() : 0.0f));
        LabelNextETA->setText(NavRouteClockText(v[3]));
        LabelNextETADate->setText(
            FormatDateTime(QStringLiteral("ddddd"), 1, v[3] + NavInfoLocalNow() - NavInfoNowUTC()));
    } else {
        LabelTTGValueNetwork->clear();
        LabelNextETA->setText(Dashes);
        LabelNextETADate->clear();
    }
    LabelIndicationProperties->setText(NavRouteIndicationText(FNext, UnitDistanceSmall));
    QString picture;
    if (IWWStruct *s = StructOf(FNext)) {
        QStringList images;
        WWStructGetImages(s, images);
        if (!images.isEmpty()) picture = images.first();
    }
    SetStructImage(picture);
}

// Only paint events on the six paint boxes are handled and consumed. A paint event for any other
// watched object returns false, and other events go to the base class.
bool TFrameNavRoute::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::Paint) return TFrameScaled::eventFilter(watched, event);
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w) return false;
    QPainter p(w);
    INavRouteNavigation *n = Navigation();
    if (w == PaintBoxXTE) {
        PaintXTEBar(p, w->size(), XTEBarState(*FAlarm, n && n->GetTargetPoint()));
    } else if (w == PaintBoxNetworkXTE) {
        // Both cross-track bars are drawn from the same alarm state and the same test for a target
        // point.
        TXTEBarState s = XTEBarState(*FAlarm, n && n->GetTargetPoint());
        PaintNetworkXTEBar(p, w->size(), s);
    } else if (w == PaintBoxNextIcon) {
        PaintNextIcon(p);
    } else if (w == PaintBoxNextVHF) {
        PaintNextVHF(p);
    } else if (w == PaintBoxOperationNeeded) {
        PaintOperation(p);
    } else if (w == PaintBoxNextStructure) {
        PaintStructure(p);
    } else {
        return false;
    }
    return true;
}

// The next object's icon is centred in its box and skipped when the image list has no image for
// it.
void TFrameNavRoute::PaintNextIcon(QPainter &p) {
    if (!Navigation() || !FNext) return;
    const QImage symbol = ImageList->Image(RouteNodeGetIconIndex(FNext));
    if (!symbol.isNull())
        p.drawImage(QPoint((PaintBoxNextIcon->width() - symbol.width()) / 2,
                           (PaintBoxNextIcon->height() - symbol.height()) / 2),
                    symbol);
}

// The badge is drawn only with navigation, a structure as the next object, and a non-empty VHF
// channel. "VHF" and the channel share one point size, the smaller of the two that FontSizeToFit
// yields. The two text lines are centred vertically in the badge: with a badge 40 high and a line
// height of 14, they start 6 below its top.
void TFrameNavRoute::PaintNextVHF(QPainter &p) {
    IWWStruct *s = Navigation() ? StructOf(FNext) : nullptr;
    const QString channel = s ? WWStructGetVHFChannel(s) : QString();
    if (channel.isEmpty()) return;
    const QImage badge = ImageListVHF->Image(0);
    const QRect r((PaintBoxNextVHF->width() - badge.width()) / 2, (PaintBoxNextVHF->height() - badge.height()) / 2,
                  badge.width(), badge.height());
    p.drawImage(r.topLeft(), badge);
    p.setFont(QFont(QStringLiteral("Arial")));
    const int size = std::min(FontSizeToFit(p, QStringLiteral("VHF"), 30), FontSizeToFit(p, channel, 30));
    QFont f = p.font();
    f.setPointSize(size);
    p.setFont(f);
    p.setPen(palette().color(QPalette::Window));
    const int th = p.fontMetrics().height();
    const QRect text(r.left(), r.top() + (r.height() - 2 * th) / 2, r.width(), 2 * th);
    p.drawText(text, Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("VHF\n") + channel);
}

// The fill colour is chosen in priority order: operation period first, then unstepped mast, then
// the default. The rectangle stops 5 pixels short of the right and bottom edges of the box.
void TFrameNavRoute::PaintOperation(QPainter &p) {
    IWptRouteStructPassage *passage =
        Navigation() && FNext && FNext->GetKind() == WptRouteObjectKind::Structure ? FNext->GetStructPassage() : nullptr;
    if (!passage) return;
    const TPassageOperation *op = passage->GetOperation();
    TColor fill = 0x008000;  // green: nothing to ask
    if (op && op->OperatingPeriod)
        fill = 0x0000FF;  // red: the structure must be operated
    else if (passage->NeedsUnsteppedMast())
        fill = 0x00FFFF;  // yellow: only with the mast down
    p.setPen(Night(0x000000));
    p.setBrush(Night(fill));
    p.drawRect(0, 0, PaintBoxOperationNeeded->width() - 5, PaintBoxOperationNeeded->height() - 5);
}

// The picture is composed on an offscreen canvas filled with the night-converted background. The
// night conversion runs on a copy, so FStructImage keeps its original colours for later
// conversions. For a 200x200 box and a 400x300 picture, the fit is 200x150, drawn at x 0, y 25;
// max(0, …) keeps the offset from going negative.
void TFrameNavRoute::PaintStructure(QPainter &p) {
    const QSize box = PaintBoxNextStructure->size();
    QImage canvas(box, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Night(0xF3EBEB));
    if (!FStructImage.isNull()) {
        const QSize fit = NavRouteFitPicture(FStructImage.size(), box);
        QImage picture = FStructImage.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        NightScreenConvertBitmap(NightScreen(), picture);
        QPainter c(&canvas);
        c.setRenderHint(QPainter::SmoothPixmapTransform);
        c.drawImage(QRect(QPoint(std::max(0, int(std::lround((box.width() - fit.width()) / 2.0))),
                                 std::max(0, int(std::lround((box.height() - fit.height()) / 2.0)))),
                          fit),
                    picture);
    }
    p.drawImage(0, 0, canvas);
}
