/*
 * Builds and refreshes the "next route point" block. Its header holds a caption, a 1x1 combo box
 * whose list is opened from a wide tool button, and previous/next step buttons. Under the header
 * sits the open-leg section: a VMG/DTG/CTS row, a time-to-go row, and an XTE bar with its labels.
 * UpdateValues picks a target with Target() and then fills the leg values and cross-track values;
 * UpdateLayout decides whether the current leg is open and sets the section and block height;
 * UpdateHeader enables the controls and sets the point text. FListed keeps the listed points
 * index-aligned with the combo entries, and a released point posts a refill.
 */
#include "chartview/FraNavInfoRouteOpen.h"

#include "base/controls/KvControls.h"
#include "base/registry/KvRegistry.h"
#include "base/strings/KvFormatSettings.h"
#include "base/strings/KvStrUtils.h"
#include "base/units/KvAngles.h"
#include "base/units/KvUnitsTime.h"
#include "base/waypoints/KvRouteNodes.h"
#include "base/waypoints/KvWaypoints.h"
#include "chartview/FraNavInfoTexts.h"
#include "chartview/NavPlanningTime.h"
#include "chartview/NavXTEAlarm.h"
#include "chartview/NavXTEBar.h"
#include "navenv/MarivoColors.h"
#include "navenv/MarivoNavEnv.h"

#include <KvLibNav6/KvPlanner.h>
#include <KvLibNav6/KvUnits.h>
#include <KvLibNav6/KvWaypoints.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

const QString RegKey = QStringLiteral("Desktop\\FloatWindowNavRoute");
// These are the heights of the three rows of the open section, 70 + 25 + 50 = 145. This is the
// height that ApplySection adds beneath the 27-pixel header.
constexpr int ValuesHeight = 70, TTGHeight = 25, XTEHeight = 50;

QToolButton *StepButton(QWidget *parent, Qt::ArrowType arrow) {
    auto *b = new QToolButton(parent);
    b->setArrowType(arrow);
    b->setFixedSize(23, 19);
    return b;
}

}  // namespace

TFrameNavInfoRouteOpen::TFrameNavInfoRouteOpen(QWidget *panel, TMarivoNavEnv &env)
    : TFrameNavInfoRouteBase(panel, env), FAlarm(SharedXTEAlarm(env)) {
    QHBoxLayout *h = nullptr;
    PanelDetail2Header = MakeHeader(LabelDetail2, ButtonDetail2Collapse, h);
    ComboBoxRoutePoint = new QComboBox(PanelDetail2Header);
    // The combo box only supplies the popup list and the item texts. The button beside it shows
    // the chosen text and opens the popup.
    ComboBoxRoutePoint->setFixedSize(1, 1);
    ButtonComboRoutePoint = new QToolButton(PanelDetail2Header);
    ButtonComboRoutePoint->setArrowType(Qt::DownArrow);
    ButtonComboRoutePoint->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ButtonComboRoutePoint->setFixedHeight(19);
    ButtonComboRoutePoint->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont f = ButtonComboRoutePoint->font();
    f.setPixelSize(9);
    f.setBold(true);
    ButtonComboRoutePoint->setFont(f);
    ButtonWPPrev = StepButton(PanelDetail2Header, Qt::LeftArrow);
    ButtonWPNext = StepButton(PanelDetail2Header, Qt::RightArrow);
    // Previous starts disabled; UpdateHeader sets both step buttons from the target's index.
    ButtonWPPrev->setEnabled(false);
    h->addWidget(ButtonComboRoutePoint, 1);
    h->addWidget(ComboBoxRoutePoint);
    h->addWidget(ButtonWPPrev);
    h->addWidget(ButtonWPNext);
    Contents->addWidget(PanelDetail2Header);

    PanelDetail2Open = new QWidget(PanelContents);
    PanelDetail2Open->setFixedHeight(ValuesHeight + TTGHeight + XTEHeight);
    auto *rows = new QVBoxLayout(PanelDetail2Open);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    TNavValuePanelShape shape;
    shape.WithFooter = false;
    TNavValuePanelShape top = shape;
    top.UnitAtTop = true;
    rows->addWidget(MakeNavValueRow(PanelDetail2Open, ValuesHeight,
                                    {{&PanelVMG, shape, QStringLiteral("VMG")},
                                     {&PanelDTG, shape, QStringLiteral("DTG")},
                                     {&PanelCTS, top, QStringLiteral("CTS")}}));
    // CTS uses a degree sign as its unit.
    PanelCTS.Unit->setText(QStringLiteral("\u00BA"));
    QWidget *ttg = MakeNavRow(PanelDetail2Open, TTGHeight, h);
    LabelTTG = MakeNavLabel(ttg, 12, false);
    LabelTTGValue = MakeNavLabel(ttg, 12, true, NavRouteText::Dashes);
    h->addWidget(LabelTTG);
    h->addWidget(LabelTTGValue);
    h->addStretch(1);
    rows->addWidget(ttg);
    auto *xte = new QWidget(PanelDetail2Open);
    xte->setFixedHeight(XTEHeight);
    auto *xteRows = new QVBoxLayout(xte);
    xteRows->setContentsMargins(5, 5, 5, 0);
    xteRows->setSpacing(0);
    PaintBoxXTE = new QWidget(xte);
    PaintBoxXTE->setFixedHeight(20);
    // The bar is drawn by this block's eventFilter, not by a subclass.
    PaintBoxXTE->installEventFilter(this);
    xteRows->addWidget(PaintBoxXTE);
    QWidget *xteLabels = MakeNavRow(xte, 20, h);
    LabelXTEWidth = MakeNavLabel(xteLabels, 12, false);
    LabelXTEWidthValue = MakeNavLabel(xteLabels, 12, true);
    LabelXTE = MakeNavLabel(xteLabels, 12, false, QStringLiteral(" XTE: "));
    LabelXTEValue = MakeNavLabel(xteLabels, 12, true);
    h->addWidget(LabelXTEWidth);
    h->addWidget(LabelXTEWidthValue);
    h->addStretch(1);
    h->addWidget(LabelXTE);
    h->addWidget(LabelXTEValue);
    xteRows->addWidget(xteLabels);
    rows->addWidget(xte);
    Contents->addWidget(PanelDetail2Open);

    // Any change of the shared alarm repaints the bar, even between refreshes.
    connect(FAlarm.get(), &TNavXTEAlarm::Changed, PaintBoxXTE, qOverload<>(&QWidget::update));
    connect(ButtonComboRoutePoint, &QToolButton::pressed, this, [this] {
        IWptRoute *active = Env.GetActiveRoute();
        // The list opens only for an active route that is not read-only.
        if (active && !active->IsReadOnly()) ComboBoxRoutePoint->showPopup();
    });
    connect(ComboBoxRoutePoint, &QComboBox::activated, this, [this](int index) {
        IWptRoutePoint *point = ListedPoint(index);
        // ListedPoint gives nullptr for an entry whose point has been released. A choice made
        // while not following is ignored.
        if (Following() && point) Env.SetActiveRoutePoint(point);
    });
    connect(ButtonWPPrev, &QToolButton::clicked, this, [this] { StepPoint(false); });
    connect(ButtonWPNext, &QToolButton::clicked, this, [this] { StepPoint(true); });
    connect(ButtonDetail2Collapse, &QToolButton::clicked, this, [this] { SetDetailVisible(!Detail2Visible); });

    // The flag defaults to true when nothing is stored; UpdateLayout writes it back on every call.
    Detail2Visible = RegReadBoolDef(GetAppReg(), AppRegRoot::Product, RegKey, RegName(u"Detail2Visible"), true);
    ScaleToScreen();
    SetCaptions();
    UpdateLayout();
    ApplyUnitSettings();
    ApplyColors();
    // The list is filled before UpdateHeader because the header copies the combo item text at the
    // target's index.
    FillRoutePointList();
    UpdateHeader();
    Subscribe();
}

void TFrameNavInfoRouteOpen::UpdateTexts() {
    SetCaptions();
    FillRoutePointList();
    UpdateValues();
}

void TFrameNavInfoRouteOpen::SetCaptions() {
    LabelDetail2->SetCaption(LanguageText(NavInfoText::NextRoutePoint));
    LabelTTG->setText(u' ' + LanguageText(NavInfoText::TimeToGo) + QStringLiteral(": "));
    LabelXTEWidth->setText(LanguageText(NavInfoText::PathWidth) + QStringLiteral(": "));
}

void TFrameNavInfoRouteOpen::SetDetailVisible(bool visible) {
    Detail2Visible = visible;
    UpdateLayout();
}

void TFrameNavInfoRouteOpen::StepPoint(bool next) {
    INavRouteNavigation *navigation = Following() ? Env.GetRouteNavigation() : nullptr;
    IWptRoutePoint *target = navigation ? navigation->GetTargetPoint() : nullptr;
    // Steps to the neighbour of the current target. At either end of the route there is no
    // neighbour, so nothing changes.
    IWptRoutePoint *to = target ? (next ? target->GetNext() : target->GetPrevious()) : nullptr;
    if (to) Env.SetActiveRoutePoint(to);
}

IWptRoute *TFrameNavInfoRouteOpen::ExploredRoute() const {
    // Only in explore mode: the edited route wins over the selected route, which wins over the
    // active one.
    if (!Env.RouteExploreMode) return nullptr;
    if (Env.EditedRoute) return Env.EditedRoute;
    if (Env.SelectedRoute) return Env.SelectedRoute;
    return Env.GetActiveRoute();
}

TFrameNavInfoRouteOpen::TTarget TFrameNavInfoRouteOpen::FromSchedule(IWptRoute *route) {
    TTarget t;
    t.Schedule = route;
    // Q is the route's plan at the planning time. P is the end point of the leg objects in it, and
    // that plan point's index names the route point whose text becomes the header fallback.
    t.Q = FillAtPlanningTime(route);
    if (!t.Q) return t;
    t.P = t.Q->Objects ? t.Q->Objects->GetEndPoint() : nullptr;
    IWptRoutePoint *point = t.P ? route->GetPoint(t.P->GetIndex()) : nullptr;
    if (point) NextPointText = NavRouteText::PointText(point);
    return t;
}

TFrameNavInfoRouteOpen::TTarget TFrameNavInfoRouteOpen::Target(IWptRoute *route) {
    // A route with points and a positive time offset is read from its schedule. Otherwise a
    // followed route is read from its schedule when a planning time applies, and from the live
    // navigation data and the target's plan point when it does not. When not following, an empty
    // target is returned.
    if (route && route->GetPointCount() > 0 && Env.PredictedTime && Env.PredictedTime->GetTimeOffset() > 0)
        return FromSchedule(route);
    INavRouteNavigation *navigation = Following() ? Env.GetRouteNavigation() : nullptr;
    if (!navigation) return {};
    if (PlanningTimeApplies(Env)) return FromSchedule(Env.GetActiveRoute());
    TTarget t;
    t.Q = navigation->GetNavData();
    IWptRoutePoint *target = navigation->GetTargetPoint();
    t.P = target ? target->GetPlanPoint() : nullptr;
    return t;
}

void TFrameNavInfoRouteOpen::UpdateValues() {
    // Nothing is refreshed while a network reload is pending; the next notification after it
    // catches up.
    if (Env.NetworkReloadPending) return;
    // Cleared first so that only a schedule target found in this pass supplies the header fallback
    // text.
    NextPointText.clear();
    const TTarget t = Target(ExploredRoute());
    ShowLegValues(t);
    ShowCrossTrack(t);
    // The value panels are laid out again after their texts have changed.
    LayoutNavValuePanel(PanelCTS);
    LayoutNavValuePanel(PanelDTG);
    LayoutNavValuePanel(PanelVMG);
    UpdateLayout();
    UpdateHeader();
}

void TFrameNavInfoRouteOpen::ShowLegValues(const TTarget &t) {
    const bool planning = PlanningTimeApplies(Env);
    INavRouteNavigation *navigation = Following() ? Env.GetRouteNavigation() : nullptr;
    float vmg = 0.0f, cts = 0.0f;
    bool vmgValid = false, ctsValid = false;
    // At a planning time, VMG comes from the schedule's motion at the predicted time and CTS from
    // the plan record, which is always taken as valid. Under way, each navigation getter reports
    // its own validity.
    if (t.Q && planning) {
        TMotion motion;
        IWptRouteSchedule *schedule = t.Schedule ? t.Schedule->GetSchedule() : nullptr;
        vmgValid = schedule && schedule->FillMotionData(motion, 0, 0, nullptr, 0, Env.PredictedTime->GetTime(), 1);
        vmg = motion.SpeedMS;
        ctsValid = true;
        cts = t.Q->CourseToSteer;
    } else if (navigation) {
        vmgValid = navigation->GetVMG(vmg);
        ctsValid = navigation->GetCTS(cts);
    }
    PanelVMG.Panel->setEnabled(vmgValid);
    // The speed is kept in metres per second and converted to the chosen unit for display, with
    // one decimal.
    PanelVMG.Value->setText(vmgValid ? FloatToStrFixed(UnitConvert(vmg, KvUnit::MetrePerSecond, UnitSpeed), 6, 1,
                                                       LocaleFormatSettings())
                                     : NavRouteText::Dashes);
    PanelVMG.Unit->setText(UnitToStr(UnitSpeed));
    PanelCTS.Panel->setEnabled(ctsValid);
    QString text = NavRouteText::Dashes;
    if (ctsValid) AngleToStr2(0, 3, 1, cts, text);
    PanelCTS.Value->setText(text);

    const TTimePointData *arrival = t.P && t.P->GetArrival() ? t.P->GetArrival()->GetData() : nullptr;
    // At a planning time the way to go is the plan's; under way it is the navigation's own
    // measure, which needs no plan: a target the plan has not reached yet (or never will, as
    // an unplanned go-to's) still has its distance beside its course and time to go.
    float d = 0.0f;
    bool dtgEnabled = false;
    if (t.Q && planning) {
        dtgEnabled = arrival != nullptr;
        // At a planning time, DTG needs the target's planned arrival; without one the panel is
        // disabled.
        if (arrival) d = float(NavLeftToGo(arrival->DistanceM, t.Q->RouteDistance));
    } else if (navigation) {
        dtgEnabled = navigation->GetDTG(d);
    }
    PanelDTG.Panel->setEnabled(dtgEnabled);
    if (dtgEnabled) {
        QString value, unit;
        FormatDistanceA(UnitDistanceLarge, UnitDistanceSmall, value, unit, d);
        PanelDTG.Value->setText(value);
        PanelDTG.Unit->setText(unit);
    } else {
        PanelDTG.Value->setText(NavRouteText::Dashes);
        // A disabled DTG still shows the small distance unit beside the dashes.
        PanelDTG.Unit->setText(UnitToStr(UnitDistanceSmall));
    }
    QString ttg = NavRouteText::Dashes;
    float seconds = 0.0f;
    // The UTC times are in days, so the difference is multiplied by 86400. For example, 0.25 day
    // gives 21600 seconds. fabs keeps an arrival before the planning time positive, and trunc
    // drops fractions of a second.
    if (t.Q && planning && arrival)
        ttg = NavRouteText::Duration(int64_t(std::trunc(std::fabs(arrival->TimeUTC - t.Q->DateTimeUTC) * 86400.0)),
                                     KvDuration::Hours | KvDuration::Minutes | KvDuration::Seconds);
    else if (navigation && navigation->GetTTG(seconds))
        FormatDurationDHMS(ttg, seconds);
    LabelTTGValue->setText(ttg);
}

void TFrameNavInfoRouteOpen::ShowCrossTrack(const TTarget &t) {
    // Read before Evaluate, which may change the alarm's validity.
    const bool wasValid = FAlarm->Valid();
    INavRouteNavigation *navigation = Following() ? Env.GetRouteNavigation() : nullptr;
    float xte = 0.0f, rel = 0.0f, width = 0.0f;
    // The cross-track error counts only while following, when the navigation reports it, and when
    // no planning time applies.
    const bool valid = navigation && navigation->GetXTE(xte, rel, width) && !PlanningTimeApplies(Env);
    IWptRoutePoint *target = navigation ? navigation->GetTargetPoint() : nullptr;
    // The block calls for the alarm only when the route defaults ask for it.
    FAlarm->Evaluate(this, TNavXTEAlarm::TGate::RouteDefaults, valid, rel, target ? target->GetXTELimit() : 0.0,
                     t.P != nullptr);
    if (valid) {
        QString value, unit;
        FormatDistanceA(UnitDistanceLarge, UnitDistanceSmall, value, unit, std::fabs(xte));
        LabelXTEValue->setText(value + u' ' + unit);
        FormatDistanceA(UnitDistanceSmall, UnitDistanceSmall, value, unit, width);
        LabelXTEWidthValue->setText(value + u' ' + unit);
    } else if (wasValid || LabelXTEValue->text().isEmpty()) {
        const QString unit = UnitToStr(UnitDistanceSmall);
        LabelXTEValue->setText(QStringLiteral("--- ") + unit);
        LabelXTEWidthValue->setText(QStringLiteral("--- ") + unit + u' ');
    }
    PaintBoxXTE->update();
}

void TFrameNavInfoRouteOpen::UpdateHeader() {
    IWptRoute *active = Env.GetActiveRoute();
    // The point can be chosen only for a writable active route, with no planning time, when no
    // route is selected or the selection is the active or edited route.
    const bool open = active && !PlanningTimeApplies(Env) &&
                      (!Env.SelectedRoute || active == Env.SelectedRoute || active == Env.EditedRoute) &&
                      !active->IsReadOnly();
    ButtonComboRoutePoint->setEnabled(open);
    const QColor text = QApplication::palette().color(QPalette::WindowText);
    // Without an active route, the caption takes the line colour and the row labels take the
    // header colour.
    SetNavTextColour(LabelDetail2, active ? text : TColorToColor(NavPanelLineColor));
    for (QLabel *l : {LabelTTG, LabelTTGValue, LabelXTE, LabelXTEValue, LabelXTEWidth, LabelXTEWidthValue})
        SetNavTextColour(l, active ? text : TColorToColor(NavPanelHeaderColor));
    INavRouteNavigation *navigation = Env.GetRouteNavigation();
    IWptRoutePoint *target = open && navigation ? navigation->GetTargetPoint() : nullptr;
    if (open && target) {
        const int i = target->GetIndex();
        // The current index is left alone while the popup is showing, so the list under the user's
        // hand does not jump.
        if (ComboBoxRoutePoint->view() && !ComboBoxRoutePoint->view()->isVisible()) ComboBoxRoutePoint->setCurrentIndex(i);
        ButtonComboRoutePoint->setText(ComboBoxRoutePoint->itemText(i));
        // For example, with 5 points and the target at index 4, Next is disabled and Previous is
        // enabled.
        ButtonWPNext->setEnabled(i < active->GetPointCount() - 1);
        ButtonWPPrev->setEnabled(i > 0);
    } else {
        ButtonWPNext->setEnabled(false);
        ButtonWPPrev->setEnabled(false);
        // Outside the open case, the header shows the point text found by FromSchedule, or
        // nothing.
        ButtonComboRoutePoint->setText(NextPointText);
    }
}

IWptRoutePoint *TFrameNavInfoRouteOpen::ListedPoint(int index) const {
    // A negative index or one past the end gives nullptr.
    return index >= 0 && size_t(index) < FListed.size() ? FListed[size_t(index)].get() : nullptr;
}

void TFrameNavInfoRouteOpen::RefillLater() {
    // The refill and the header update run later, in posted order, not inside the release.
    FRefill.Post(this, [this] {
        FillRoutePointList();
        UpdateHeader();
    });
}

void TFrameNavInfoRouteOpen::FillRoutePointList() {
    // Signals are blocked so that clearing and re-selecting reach none of the block's handlers.
    ComboBoxRoutePoint->blockSignals(true);
    ComboBoxRoutePoint->clear();
    FListed.clear();
    INavRouteNavigation *navigation = Following() ? Env.GetRouteNavigation() : nullptr;
    IWptRoute *active = Env.GetActiveRoute();
    if (navigation && active) {
        FListed.reserve(size_t(std::max(active->GetPointCount(), 0)));
        for (int32_t i = 0; i < active->GetPointCount(); ++i) {
            IWptRoutePoint *p = active->GetPoint(i);
            // Each kept entry is made with the release callback and then given its point, so
            // FListed[i] matches combo item i.
            FListed.emplace_back([this] { RefillLater(); });
            FListed.back() = p;
            ComboBoxRoutePoint->addItem(NavRouteText::PointText(p));
        }
        IWptRoutePoint *target = navigation->GetTargetPoint();
        // With no target the index is -1, which leaves the combo with no current item.
        ComboBoxRoutePoint->setCurrentIndex(target ? target->GetIndex() : -1);
    } else {
        ComboBoxRoutePoint->setCurrentIndex(-1);
    }
    ComboBoxRoutePoint->blockSignals(false);
}

void TFrameNavInfoRouteOpen::UpdateLayout() {
    if (Env.NetworkReloadPending) return;
    IWptRoute *route = ExploredRoute();
    bool open = false;
    // A route with points in every branch: the schedule of no route is never asked.
    if (route && route->GetPointCount() > 0 && Env.PredictedTime &&
        (Env.PredictedTime->GetMode() == NavPredictedTimeMode::RouteExplore || Env.PredictedTime->GetTimeOffset() > 0)) {
        const TNavRouteData *q = FillAtPlanningTime(route);
        open = q && q->Objects && q->Objects->IsOpenLeg();
    } else if (INavRouteNavigation *navigation = Following() ? Env.GetRouteNavigation() : nullptr) {
        if (PlanningTimeApplies(Env)) {
            const TNavRouteData *q = FillAtPlanningTime(Env.GetActiveRoute());
            open = q && q->Objects && q->Objects->IsOpenLeg();
        } else {
            open = navigation->IsOpenLeg();
        }
    }
    ButtonDetail2Collapse->setEnabled(open);
    // Example: an open leg with the section shown gives 27 + 145 = 172; a collapsed or closed
    // section gives 27.
    int height = HeaderHeight;
    if (open)
        height += ApplySection(PanelDetail2Open, ButtonDetail2Collapse, Detail2Visible);
    else {
        // When the leg is not open, the arrow still reflects the stored flag, but the section is
        // always hidden.
        ButtonDetail2Collapse->setArrowType(Detail2Visible ? Qt::UpArrow : Qt::DownArrow);
        PanelDetail2Open->hide();
    }
    int32_t error = 0;
    // The flag is persisted on every layout pass, and a write error is ignored.
    RegWriteBool(GetAppReg(), AppRegRoot::Product, RegKey, RegName(u"Detail2Visible"), Detail2Visible, error);
    SetBlockHeight(height);
}

void TFrameNavInfoRouteOpen::HandleNotification(TNavNotification &n) {
    switch (n.Code) {
    case NavNotify::RoutePointRefresh: {
        // P1 carries the refreshed route point.
        auto *point = reinterpret_cast<IWptRoutePoint *>(n.P1);
        IWptRoute *route = point ? point->GetRoute() : nullptr;
        // The list shows the followed route, which need not be the selected one.
        if (route && (route == Env.SelectedRoute || route == Env.GetActiveRoute()))
            FillRoutePointList();
        else if (route && route->GetPointCount() == 1)
            UpdateValues();
        break;
    }
    case NavNotify::RouteObjectChanged:
        FillRoutePointList();
        break;
    case NavNotify::RouteCalcEnd:
        // A re-plan of the own ship's route made its points anew.
        if (reinterpret_cast<IWptRoute *>(n.P1) == Env.GetActiveRoute()) FillRoutePointList();
        UpdateValues();
        UpdateLayout();
        break;
    case NavNotify::RouteTargetChanged:
        UpdateLayout();
        UpdateHeader();
        UpdateValues();
        break;
    case NavNotify::RouteFollowStarted:
        FillRoutePointList();
        UpdateHeader();
        UpdateLayout();
        UpdateValues();
        break;
    case NavNotify::RouteFollowStopped:
        UpdateHeader();
        UpdateLayout();
        FillRoutePointList();
        UpdateValues();
        break;
    case NavNotify::UserNotificationReport:
        // User reports go to the shared alarm, not to this block's values.
        FAlarm->HandleReport(n);
        break;
    case NavNotify::RouteDeleted:
        UpdateValues();
        break;
    case NavNotify::RoutePointsDeleted: {
        // Here P2 carries the route whose points were deleted.
        auto *route = reinterpret_cast<IWptRoute *>(n.P2);
        if (route && (route == Env.SelectedRoute || route == Env.GetActiveRoute()))
            FillRoutePointList();
        else if (route && route->GetPointCount() == 0)
            UpdateValues();
        break;
    }
    default:
        break;
    }
}

bool TFrameNavInfoRouteOpen::eventFilter(QObject *watched, QEvent *event) {
    if (watched == PaintBoxXTE && event->type() == QEvent::Paint) {
        QPainter p(PaintBoxXTE);
        INavRouteNavigation *navigation = Following() ? Env.GetRouteNavigation() : nullptr;
        // The bar's state combines the alarm with whether the followed navigation has a target.
        PaintXTEBar(p, PaintBoxXTE->size(), XTEBarState(*FAlarm, navigation && navigation->GetTargetPoint()));
        return true;
    }
    return TFrameNavInfoRouteBase::eventFilter(watched, event);
}
