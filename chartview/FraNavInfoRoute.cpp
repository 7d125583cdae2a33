/*
 * Builds and fills the "Selected route" block: a header whose wide button opens a hidden one-pixel
 * combo listing the routes, then three rows with destination and time to go, the distance, fuel
 * and ETA value panels, and time on route with distance over ground. UpdateValues picks the route
 * to show, gets its navigation data either filled at the planning time or live from the route
 * navigation, and hands both to ShowTotals and ShowTimes, which compare them with the arrival
 * point of the last route point's plan. The list rows carry a key, not a pointer, so that
 * RouteComboSelected finds the route again through ListedRoute. HandleNotification maps route
 * events to refills of the list, the header, the layout and the values, and FFilling keeps a
 * refill from starting inside another.
 */
#include "chartview/FraNavInfoRoute.h"

#include "base/controls/KvControls.h"
#include "base/registry/KvRegistry.h"
#include "base/strings/KvFormatSettings.h"
#include "base/strings/KvStrUtils.h"
#include "base/units/KvUnitsTime.h"
#include "base/waypoints/KvWaypoints.h"
#include "chartview/FraNavInfoTexts.h"
#include "chartview/NavPlanningTime.h"
#include "chartview/NavValuePanel.h"
#include "navenv/MarivoColors.h"
#include "navenv/MarivoNavEnv.h"

#include <KvLibNav6/KvBoatDef.h>
#include <KvLibNav6/KvPlanner.h>
#include <KvLibNav6/KvUnits.h>
#include <KvLibNav6/KvWaypoints.h>

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// Registry key under which the expanded state of the detail section is kept between runs.
const QString RegKey = QStringLiteral("Desktop\\FloatWindowNavRoute");
// Row heights of the detail section; PanelDetail1 is fixed to their sum, 20 + 70 + 25 = 115.
constexpr int DestinationHeight = 20, ValuesHeight = 70, TORHeight = 25;
constexpr double SecondsPerDay = 86400.0;

// Whole seconds of the difference, truncated.
int64_t SecondsBetween(TDateTime later, TDateTime earlier) {
    // TDateTime counts days, so the difference is scaled to seconds first: 0.5 day gives 43200.
    // Truncation goes toward zero, so -1.7 s gives -1 and 59.9 s gives 59.
    return int64_t(std::trunc((later - earlier) * SecondsPerDay));
}

}  // namespace

// Counts of zero or below count as none: (0, 0) gives "0", (1, 2) gives "1" + bridge letter + ",
// 2" + lock letter, and (-1, 3) gives only "3" + lock letter, without a separator, because s is
// still empty.
QString NavStopsText(int32_t bridges, int32_t locks) {
    QString s;
    if (bridges <= 0 && locks <= 0) s = QStringLiteral("0");
    if (bridges > 0) s = QString::number(bridges) + LanguageText(NavInfoText::BridgeLetter);
    if (locks > 0)
        s += (s.isEmpty() ? QString() : QStringLiteral(", ")) + QString::number(locks) +
             LanguageText(NavInfoText::LockLetter);
    return LanguageText(NavInfoText::Stops) + QStringLiteral(": ") + s;
}

QString NavTimeToGoText(int64_t secondsAhead, float speedMS) {
    // An arrival that lies behind is no time to go: an absolute difference would count up.
    if (secondsAhead < 0) return NavRouteText::Dashes;
    using namespace KvDuration;
    // Strictly above a day, so exactly 86400 s still falls to the hours forms below.
    if (secondsAhead > 86400) return NavRouteText::Duration(secondsAhead, Days | Hours | Minutes);
    if (speedMS >= 0.25f) return NavRouteText::Duration(secondsAhead, Hours | Minutes | Seconds);
    return NavRouteText::Duration(secondsAhead, Hours | Minutes);
}

QString NavTimeOnRouteText(int64_t seconds) {
    using namespace KvDuration;
    // Unlike the time to go, the days form begins at exactly 86400 s (>=).
    if (seconds >= 86400) return NavRouteText::Duration(seconds, Days | Hours | Minutes);
    return NavRouteText::Duration(seconds, Days | Hours | Minutes | Seconds);
}

TFrameNavInfoRoute::TFrameNavInfoRoute(QWidget *panel, TMarivoNavEnv &env) : TFrameNavInfoRouteBase(panel, env) {
    QHBoxLayout *h = nullptr;
    // MakeHeader hands back the header's row layout in h, which the route button and the combo are
    // added to.
    PanelDetail1Header = MakeHeader(LabelDetail1, ButtonDetail1Collapse, h);
    ComboBoxRoute = new QComboBox(PanelDetail1Header);
    // The list only drops down from the button; it takes no room of its own.
    ComboBoxRoute->setFixedSize(1, 1);
    // Its text is set by UpdateHeader (the shown route's name), and pressing it opens the combo's
    // popup.
    ButtonComboRoute = new QToolButton(PanelDetail1Header);
    ButtonComboRoute->setArrowType(Qt::DownArrow);
    ButtonComboRoute->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ButtonComboRoute->setFixedHeight(19);
    ButtonComboRoute->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont f = ButtonComboRoute->font();
    f.setPixelSize(9);
    f.setBold(true);
    ButtonComboRoute->setFont(f);
    h->addWidget(ButtonComboRoute, 1);
    h->addWidget(ComboBoxRoute);
    Contents->addWidget(PanelDetail1Header);

    PanelDetail1 = new QWidget(PanelContents);
    // 115 px; the section is hidden or shown as a whole by UpdateLayout.
    PanelDetail1->setFixedHeight(DestinationHeight + ValuesHeight + TORHeight);
    auto *rows = new QVBoxLayout(PanelDetail1);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    QWidget *destination = MakeNavRow(PanelDetail1, DestinationHeight, h);
    LabelDestination = MakeNavLabel(destination, 12, false);
    LabelDestinationValue = MakeNavLabel(destination, 12, true);
    LabelDestinationValue->setMinimumWidth(10);
    LabelTTGt = MakeNavLabel(destination, 12, false, QStringLiteral(" TTGt : "));
    LabelTTGtValue = MakeNavLabel(destination, 12, true, NavRouteText::Dashes);
    h->addWidget(LabelDestination);
    h->addWidget(LabelDestinationValue, 1);
    h->addWidget(LabelTTGt);
    h->addWidget(LabelTTGtValue);
    rows->addWidget(destination);
    TNavValuePanelShape shape, alone;
    // The ETA panel shows a time and a date, so it gets no unit label.
    alone.WithUnit = false;
    rows->addWidget(MakeNavValueRow(PanelDetail1, ValuesHeight,
                                    {{&DTGTotal, shape, QStringLiteral("DTGt")},
                                     {&FuelTotal, shape, QString()},
                                     {&ETATotal, alone, QStringLiteral("ETA")}}));
    QWidget *tor = MakeNavRow(PanelDetail1, TORHeight, h);
    LabelToR = MakeNavLabel(tor, 12, false, QStringLiteral(" TonR: "));
    LabelToRValue = MakeNavLabel(tor, 12, true, NavRouteText::Dashes);
    LabelDOG = MakeNavLabel(tor, 12, false, QStringLiteral(" DOG: "));
    LabelDOGValue = MakeNavLabel(tor, 12, true, NavRouteText::Dashes);
    h->addWidget(LabelToR);
    h->addWidget(LabelToRValue);
    h->addStretch(1);
    h->addWidget(LabelDOG);
    h->addWidget(LabelDOGValue);
    rows->addWidget(tor);
    Contents->addWidget(PanelDetail1);

    // Connected to pressed rather than clicked, so the list opens as the button goes down.
    connect(ButtonComboRoute, &QToolButton::pressed, ComboBoxRoute, &QComboBox::showPopup);
    // QComboBox::activated is emitted only for a pick by the user, so the setCurrentIndex in
    // FillRouteList does not come back here.
    connect(ComboBoxRoute, &QComboBox::activated, this, [this](int index) { RouteComboSelected(index); });
    connect(ButtonDetail1Collapse, &QToolButton::clicked, this, [this] { SetDetailVisible(!Detail1Visible); });

    // Read before UpdateLayout, which writes the flag back to the registry and would otherwise
    // store the default.
    Detail1Visible = RegReadBoolDef(GetAppReg(), AppRegRoot::Product, RegKey, RegName(u"Detail1Visible"), true);
    ScaleToScreen();
    LabelDetail1->SetCaption(LanguageText(NavInfoText::SelectedRoute));
    LabelDestination->setText(LanguageText(NavInfoText::To) + QStringLiteral(": "));
    UpdateLayout();
    ApplyUnitSettings();
    ApplyColors();
    FillRouteList();
    UpdateHeader();
    Subscribe();
}

// The list is refilled because its "no route" and temporary-route rows are language texts.
void TFrameNavInfoRoute::UpdateTexts() {
    LabelDetail1->SetCaption(LanguageText(NavInfoText::SelectedRoute));
    LabelDestination->setText(LanguageText(NavInfoText::To) + QStringLiteral(": "));
    for (QLabel *l : {LabelDOG, LabelDOGValue}) l->setToolTip(LanguageText(NavInfoText::RouteDOGHint));
    FillRouteList();
}

void TFrameNavInfoRoute::SetDetailVisible(bool visible) {
    Detail1Visible = visible;
    UpdateLayout();
}

void TFrameNavInfoRoute::UpdateLayout() {
    // While the network reloads, the layout is left as it is; a later RouteCalcEnd or follow
    // notification lays it out again.
    if (Env.NetworkReloadPending) return;
    // The block's height is the header plus whatever ApplySection reports for the detail section
    // in its current state.
    const int height = HeaderHeight + ApplySection(PanelDetail1, ButtonDetail1Collapse, Detail1Visible);
    int32_t error = 0;
    RegWriteBool(GetAppReg(), AppRegRoot::Product, RegKey, RegName(u"Detail1Visible"), Detail1Visible, error);
    SetBlockHeight(height);
}

// The active route always wins; without one, a route is shown only in route-explore mode, the
// edited route before the selected one.
IWptRoute *TFrameNavInfoRoute::ShownRoute() const {
    if (IWptRoute *active = Env.GetActiveRoute()) return active;
    if (!Env.RouteExploreMode) return nullptr;
    return Env.EditedRoute ? Env.EditedRoute.get() : Env.SelectedRoute.get();
}

const TNavRouteData *TFrameNavInfoRoute::NavigationData(IWptRoute *route) {
    // The explore branch below serves the route passed in, while the following branch works on the
    // active route.
    const bool explore = Env.RouteExploreMode && Env.PredictedTime;
    if (route && route->GetPointCount() > 0 && explore &&
        (Env.PredictedTime->GetMode() == NavPredictedTimeMode::RouteExplore || Env.PredictedTime->GetTimeOffset() > 0))
        return FillAtPlanningTime(route);
    if (INavRouteNavigation *navigation = Following() ? Env.GetRouteNavigation() : nullptr) {
        // While a route is followed, data filled at the planning time replaces the live data
        // whenever a planning time applies; with no route followed there is no data at all.
        if (PlanningTimeApplies(Env)) return FillAtPlanningTime(Env.GetActiveRoute());
        return navigation->GetNavData();
    }
    return nullptr;
}

void TFrameNavInfoRoute::UpdateValues() {
    if (Env.NetworkReloadPending) return;
    IWptRoute *route = ShownRoute();
    IWptRoutePoint *last = route ? route->GetLastPoint() : nullptr;
    IWptPlanPoint *plan = last ? last->GetPlanPoint() : nullptr;
    // Totals and ETA need a plan on the last point with status 0 and an arrival; any other plan
    // leaves them dashed.
    const bool planned = plan && plan->GetStatus() == 0 && plan->GetArrival();
    const TNavRouteData *n = NavigationData(route);
    QString destination = NavRouteText::Dashes;
    // The destination is named only when navigation data exists, so a route without data shows
    // dashes.
    if (route && last && n) destination = WptRoutePointShownName(last);
    LabelDestinationValue->setText(destination);
    ShowTotals(route, n, plan, planned);
    ShowTimes(n, plan, planned);
    // Without a route the texts take the header colour, which sets the empty block apart.
    const QColor text = route ? QApplication::palette().color(QPalette::WindowText) : TColorToColor(NavPanelHeaderColor);
    for (QLabel *l : {LabelDestinationValue, LabelDestination, LabelTTGt, LabelTTGtValue, LabelDOG, LabelDOGValue})
        SetNavTextColour(l, text);
    LayoutNavValuePanel(DTGTotal);
    LayoutNavValuePanel(ETATotal);
    LayoutNavValuePanel(FuelTotal);
    UpdateHeader();
}

void TFrameNavInfoRoute::ShowTotals(IWptRoute *route, const TNavRouteData *n, IWptPlanPoint *plan, bool planned) {
    const bool enabled = route && n && planned;
    const TTimePointData *arrival = enabled ? plan->GetArrival()->GetData() : nullptr;
    DTGTotal.Panel->setEnabled(enabled && arrival);
    FuelTotal.Panel->setEnabled(enabled && arrival);
    if (enabled && arrival) {
        QString value, unit;
        // The distance still to go is derived by NavLeftToGo from the plan's distance at arrival
        // and the route distance in the navigation data.
        FormatDistanceA(UnitDistanceLarge, UnitDistanceSmall, value, unit, NavLeftToGo(arrival->DistanceM, n->RouteDistance));
        DTGTotal.Value->setText(value);
        DTGTotal.Unit->setText(unit);
        // The footer under the distance counts the bridge and lock stops from the navigation data.
        DTGTotal.Footer->setText(NavStopsText(n->BridgeStops, n->LockStops));
    } else {
        DTGTotal.Value->setText(NavRouteText::Dashes);
        DTGTotal.Footer->setText(NavRouteText::Dashes);
        DTGTotal.Unit->setText(UnitToStr(UnitDistanceSmall));
    }
    // An electric boat shows energy instead of fuel; without a boat definition it counts as not
    // electric.
    const bool electric = Env.ActiveBoatDef && Env.ActiveBoatDef->GetElectric();
    FuelTotal.Caption->setText(LanguageText(electric ? NavInfoText::Energy : NavInfoText::Fuel));
    // Label and number in the same unit: kilojoules for energy.
    const int32_t shownUnit = electric ? KvUnit::Kilojoule : UnitVolume;
    FuelTotal.Unit->setText(UnitToStr(electric ? KvUnit::KilojoulePerHour : UnitVolume));
    if (enabled && arrival) {
        const double fuel = NavLeftToGo(arrival->ConsumptionM3, n->FuelUsed);
        // Consumption comes in joules for an electric boat and in cubic metres otherwise, and is
        // converted to the shown unit.
        const double value = UnitConvert(fuel, electric ? KvUnit::Joule : KvUnit::CubicMetre, shownUnit);
        FuelTotal.Value->setText(FloatToStrFixed(value, 6, 1, LocaleFormatSettings()));
        // The cost still to go is shown to two decimals after the environment's currency.
        FuelTotal.Footer->setText(Env.Currency + u' ' +
                                  FloatToStrFixed(NavLeftToGo(arrival->Cost, n->CostSpent), 6, 2, LocaleFormatSettings()));
    } else {
        FuelTotal.Value->setText(NavRouteText::Dashes);
        FuelTotal.Footer->setText(NavRouteText::Dashes);
    }
    // Distance over ground: the plan's distance whenever a planning time applies.
    QString dog = NavRouteText::Dashes + UnitToStr(UnitDistanceSmall);
    if (route && n) {
        double g = 0.0;
        // When neither a planning time applies nor a route is followed, g stays 0.0 and is shown
        // as a zero distance.
        if (PlanningTimeApplies(Env))
            g = n->RouteDistance;
        else if (INavRouteNavigation *navigation = Following() ? Env.GetRouteNavigation() : nullptr)
            g = navigation->GetRouteDistanceOverGround();
        QString value, unit;
        FormatDistanceA(UnitDistanceLarge, UnitDistanceSmall, value, unit, g);
        // A trailing space keeps the unit off the label's edge.
        dog = value + u' ' + unit + u' ';
    }
    LabelDOGValue->setText(dog);
}

void TFrameNavInfoRoute::ShowTimes(const TNavRouteData *n, IWptPlanPoint *plan, bool planned) {
    // An arrival is used only when the plan qualifies and navigation data exists, matching the
    // enabled state of the totals.
    const TTimePointData *arrival = planned && n ? plan->GetArrival()->GetData() : nullptr;
    ETATotal.Panel->setEnabled(arrival != nullptr);
    ITimeZones *zones = GlobalTimeZones();
    if (arrival) {
        // The zone offset is in minutes, so it is divided by 1440 to add days: +120 adds 0.0833.
        const TDateTime local = arrival->TimeUTC + (zones ? zones->GetUTCOffset() : 0) / 1440.0;
        // Minutes of the day from the fractional part: 0.75 gives 1080, that is 18:00. The 1e-6
        // keeps a value a hair under a whole minute from dropping to the one before, and % 1440
        // folds a full 1440 back to 00:00.
        const int minutes = int(std::floor((local - std::floor(local)) * 1440.0 + 1e-6)) % 1440;
        ETATotal.Value->setText(QString::asprintf("%.2u:%.2u", unsigned(minutes / 60), unsigned(minutes % 60)));
        ETATotal.Footer->setText(FormatDateTime(QStringLiteral("ddddd"), 1, local));
    } else {
        ETATotal.Value->setText(QStringLiteral("--:--"));
        ETATotal.Footer->setText(NavRouteText::Dashes);
    }
    // Times are measured from the planning time when one applies, otherwise from the current UTC
    // time, or from 0.0 when no time zones exist.
    const TDateTime now = PlanningTimeApplies(Env) ? Env.PredictedTime->GetTime() : (zones ? zones->GetNowUTC() : 0.0);
    INavRouteNavigation *navigation = Following() ? Env.GetRouteNavigation() : nullptr;
    // The absolute value keeps the time on route positive even when the planning time lies before
    // the route's start.
    LabelToRValue->setText(navigation ? NavTimeOnRouteText(std::abs(SecondsBetween(now, navigation->GetRouteStartTime())))
                                      : NavRouteText::Dashes);
    if (arrival) {
        INavBoatState *state = Env.Boat ? Env.Boat->GetState() : nullptr;
        // A negative difference (arrival already past) turns into dashes in NavTimeToGoText;
        // without a boat state the speed counts as 0, which drops the seconds.
        LabelTTGtValue->setText(NavTimeToGoText(SecondsBetween(arrival->TimeUTC, now), state ? state->GetVAbsLength() : 0.0f));
    } else {
        LabelTTGtValue->setText(NavRouteText::Dashes);
    }
}

void TFrameNavInfoRoute::UpdateHeader() {
    IWptRoute *active = Env.GetActiveRoute();
    // The time-on-route texts take the normal colour as soon as any route is selected or active.
    const bool hasSelection = Env.SelectedRoute || active;
    const QColor c = hasSelection ? QApplication::palette().color(QPalette::WindowText) : TColorToColor(NavPanelHeaderColor);
    SetNavTextColour(LabelToR, c);
    SetNavTextColour(LabelToRValue, c);
    // The active route is named when nothing is selected, when it is the selection, or when it is
    // the one being edited; the button is locked while a route is edited.
    if (active && (!Env.SelectedRoute || active == Env.SelectedRoute || active == Env.EditedRoute)) {
        ButtonComboRoute->setEnabled(!Env.EditedRoute);
        ButtonComboRoute->setText(active->IsDefaultRoute() ? LanguageText(NavInfoText::TemporaryRoute)
                                                           : WptObjectGetName(active));
    } else if (Env.EditedRoute) {
        ButtonComboRoute->setText(WptObjectGetName(Env.EditedRoute));
        ButtonComboRoute->setEnabled(false);
    } else {
        ButtonComboRoute->setEnabled(true);
        ButtonComboRoute->setText(Env.SelectedRoute ? WptObjectGetName(Env.SelectedRoute) : LanguageText(NavInfoText::NoRoute));
    }
}

void TFrameNavInfoRoute::FillRouteList() {
    // Picking the entry below raises OnRouteChosen; a handler that refills the list would
    // come back here: the refill that is running is the one that counts.
    if (FFilling) return;
    // Set before the list is touched; it is cleared before UpdateValues at the end.
    FFilling = true;
    // Each row names its route by a key found again when the row is chosen: a download or
    // an import may free the routes the list was filled with.
    struct TEntry {
        QString Name;
        QString Key;
    };
    std::vector<TEntry> entries;
    IWptManager *manager = Env.WaypointManager;
    // Routes are walked from last to first; only those with points that Env.RouteList also holds
    // are listed.
    for (int32_t i = manager ? manager->GetRouteCount() - 1 : -1; i >= 0; --i) {
        IWptRoute *r = manager->GetRoute(i);
        int32_t index = 0;
        if (r && r->GetPointCount() > 0 && Env.RouteList && Env.RouteList->Find(r, index))
            entries.push_back({WptObjectGetName(r), RouteKey(r)});
    }
    IWptRoute *active = Env.GetActiveRoute();
    // The temporary route is listed only while it is the active route, under the key "default".
    if (active && active->IsDefaultRoute()) entries.push_back({LanguageText(NavInfoText::TemporaryRoute), RouteKey(active)});
    // stable_sort orders by locale; equal names keep the reversed manager order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TEntry &a, const TEntry &b) { return QString::localeAwareCompare(a.Name, b.Name) < 0; });
    // Signals are blocked so that clearing and refilling raise no change signals on the combo.
    ComboBoxRoute->blockSignals(true);
    ComboBoxRoute->clear();
    // Row 0 is always "no route" with an empty key, so any index above 0 names a route.
    ComboBoxRoute->addItem(LanguageText(NavInfoText::NoRoute), QString());
    for (const TEntry &e : entries) ComboBoxRoute->addItem(e.Name, e.Key);
    ComboBoxRoute->blockSignals(false);
    if (Env.SelectedRoute && !entries.empty()) {
        const int found = ComboBoxRoute->findData(RouteKey(Env.SelectedRoute));
        // A selection that was not found leaves row 0, "no route", current.
        ComboBoxRoute->setCurrentIndex(std::max(found, 0));
        // A refill shows the selection; only one the list cannot show (a route hidden since)
        // is given up, as a pick of "no route" gives it up. Reporting the selection it shows
        // would act as the skipper's pick and move every window that follows a pick (the route
        // table showing another route) to it.
        if (found < 0) RouteComboSelected(0);
    }
    FFilling = false;
    UpdateValues();
}

void TFrameNavInfoRoute::RouteComboSelected(int index) {
    // A negative index, as for no row, is ignored.
    if (index < 0) return;
    IWptRoute *route = ListedRoute(index);
    // A row whose key no longer resolves triggers a refill, and no pick is reported; row 0 reports
    // nullptr.
    if (index > 0 && !route) {
        // The route went since the list was filled: the list is filled anew instead.
        FillRouteList();
        return;
    }
    if (OnRouteChosen) OnRouteChosen(route);
}

QString TFrameNavInfoRoute::RouteKey(IWptRoute *route) {
    if (!route) return {};
    // The temporary route has a fixed key; any other route is keyed by its GUID string, and one
    // without a GUID gets the empty key, which ListedRoute reads back as "no route".
    if (route->IsDefaultRoute()) return QStringLiteral("default");
    const TGUID *guid = route->GetGUID();
    return guid ? GUIDToStr(*guid) : QString();
}

IWptRoute *TFrameNavInfoRoute::ListedRoute(int index) {
    const QString key = ComboBoxRoute->itemData(index).toString();
    if (key.isEmpty()) return nullptr;
    if (key == QStringLiteral("default")) {
        IWptRoute *active = Env.GetActiveRoute();
        // The "default" row resolves only while the active route is still the temporary one.
        return active && active->IsDefaultRoute() ? active : nullptr;
    }
    TGUID guid{};
    int32_t found = -1;
    IWptManager *manager = Env.WaypointManager;
    // The key is parsed back into a GUID and looked up in the manager; a failure at any step gives
    // nullptr.
    if (!manager || !TryStrToGUID(key, guid) || !manager->FindRoute(guid, found)) return nullptr;
    return manager->GetRoute(found);
}

void TFrameNavInfoRoute::HandleNotification(TNavNotification &n) {
    switch (n.Code) {
    case NavNotify::RouteChanged: {
        auto *route = reinterpret_cast<IWptRoute *>(n.P1);
        // Only a listed route's row is renamed; index 0 or -1 leaves the list alone.
        const int index = ComboBoxRoute->findData(RouteKey(route));
        if (index > 0) ComboBoxRoute->setItemText(index, WptObjectGetName(route));
        UpdateHeader();
        break;
    }
    case NavNotify::RoutePointRefresh: {
        auto *point = reinterpret_cast<IWptRoutePoint *>(n.P1);
        IWptRoute *route = point ? point->GetRoute() : nullptr;
        // A route other than the selection that has just reached one point now qualifies for the
        // list, which needs at least one.
        if (route && route != Env.SelectedRoute && route->GetPointCount() == 1) FillRouteList();
        break;
    }
    case NavNotify::RouteCalcEnd:
        UpdateValues();
        UpdateLayout();
        break;
    case NavNotify::RouteTargetChanged:
        UpdateLayout();
        UpdateHeader();
        UpdateValues();
        break;
    case NavNotify::RouteFollowStarted: {
        IWptRoute *active = Env.GetActiveRoute();
        if (active && active->IsDefaultRoute()) FillRouteList();
        UpdateHeader();
        UpdateLayout();
        UpdateValues();
        break;
    }
    case NavNotify::RouteFollowStopped:
        FillRouteList();
        UpdateHeader();
        UpdateLayout();
        UpdateValues();
        break;
    case NavNotify::RouteDeleted:
        FillRouteList();
        break;
    case NavNotify::RoutePointsDeleted: {
        // Here the route comes in P2; one other than the selection that has lost all its points
        // drops out of the list through the refill.
        auto *route = reinterpret_cast<IWptRoute *>(n.P2);
        if (route && route != Env.SelectedRoute && route->GetPointCount() == 0) FillRouteList();
        break;
    }
    default:
        break;
    }
}
