/*
 * Lists the objects ahead of the own ship, bottom slot first, in up to FCount of fourteen fixed
 * slot panels, and takes them from one of three sources on each refresh: a route explored at
 * planning time, the followed route's navigation data, or a walk along the waterway network. Each
 * slot holds at most one line object; LineFor swaps its class on demand, and FreeLine deletes it.
 * Apply and ClearFrom raise FChanged whenever a line's result or visibility changes. UpdateValues
 * and ShowRouteObjects clear FChanged, fill the slots, and lay out again only when something
 * changed or a slot's height no longer matches its line.
 */
#include "chartview/FraNavInfoWW.h"

#include "base/math/KvMath.h"
#include "base/registry/KvRegistry.h"
#include "chartview/FraNavInfoWWDirection.h"
#include "chartview/FraNavInfoWWMarina.h"
#include "chartview/FraNavInfoWWRoutePoint.h"
#include "chartview/FraNavInfoWWStruct.h"
#include "chartview/FraNavInfoWWTexts.h"
#include "chartview/NavValuePanel.h"
#include "navenv/MarivoNavEnv.h"

#include <KvLibNav6/KvGeodesy.h>
#include <KvLibNav6/KvNavEnv.h>
#include <KvLibNav6/KvPlanner.h>
#include <KvLibNav6/KvUnits.h>
#include <KvLibNav6/KvWaypoints.h>

#include <QComboBox>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

const QString RegKey = QStringLiteral("Desktop\\NavInfo");
constexpr int HeaderHeight = 27;
// Turns within this angle either way are no change of direction worth a line.
constexpr float TurnThreshold = 0.3926991f;

// A null structure is not skipped, so a passage whose structure is missing still gets a line.
bool SkippedStructure(IWWStruct *s) {
    if (!s || s->GetKind() != WWStructKind::OtherWork) return false;
    const int32_t t = s->GetOtherType();
    return t == WWOtherType::Aqueduct || t == WWOtherType::Tunnel || t == WWOtherType::PowerLine;
}

}  // namespace

// If the host panel has no layout, it gets a zero-margin vertical one so this frame fills it.
TFrameNavInfoWW::TFrameNavInfoWW(QWidget *panel, TMarivoNavEnv &env)
    : TFrameScaled(panel), Env(env), FPanel(panel) {
    if (!panel->layout()) {
        auto *fill = new QVBoxLayout(panel);
        fill->setContentsMargins(0, 0, 0, 0);
    }
    panel->layout()->addWidget(this);
    FExpanded = RegReadBoolDef(GetAppReg(), AppRegRoot::Product, RegKey, RegName(u"WWInfoVisible"), true);
    // A stored count outside 1..9 is clamped, so 0 becomes 1 and 12 becomes 9, which keeps FCount
    // - 1 a valid combo index.
    FCount = std::clamp(RegReadIntegerDef(GetAppReg(), AppRegRoot::Product, RegKey,
                                          RegName(u"IndicationCount"), 3),
                        1, 9);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    PanelWWHeader = new QWidget(this);
    PanelWWHeader->setFixedHeight(HeaderHeight);
    auto *header = new QHBoxLayout(PanelWWHeader);
    header->setContentsMargins(2, 0, 2, 0);
    ButtonWWInfoCollapse = new QToolButton(PanelWWHeader);
    ButtonWWInfoCollapse->setAutoRaise(true);
    LabelWWHeader = new TNavHeaderLabel(PanelWWHeader, QFontInfo(PanelWWHeader->font()).pixelSize());
    LabelNumberofIndications = new QLabel(PanelWWHeader);
    ButtonComboIndications = new QToolButton(PanelWWHeader);
    ButtonComboIndications->setArrowType(Qt::DownArrow);
    ButtonComboIndications->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ComboIndications = new QComboBox(PanelWWHeader);
    for (int i = 1; i <= 9; ++i) ComboIndications->addItem(QString::number(i));
    ComboIndications->setCurrentIndex(FCount - 1);
    // The combo box only drops down from the button; it takes no room of its own.
    ComboIndications->setFixedSize(1, 1);
    header->addWidget(ButtonWWInfoCollapse);
    header->addWidget(LabelWWHeader, 1);
    header->addWidget(LabelNumberofIndications);
    header->addWidget(ButtonComboIndications);
    header->addWidget(ComboIndications);
    outer->addWidget(PanelWWHeader);

    PanelBackground = new QWidget(this);
    auto *stack = new QVBoxLayout(PanelBackground);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    // The slot panels are made once, each hidden and zero high; LineFor later puts a line into a
    // slot, and UpdateLayout sizes the slot.
    for (int i = 0; i < SlotCount; ++i) {
        auto *slot = new QWidget(PanelBackground);
        slot->setObjectName(QStringLiteral("ImagePanelInfo%1").arg(i + 1));
        slot->setFixedHeight(0);
        slot->hide();
        stack->addWidget(slot);
        FSlots[size_t(i)].Panel = slot;
    }
    outer->addWidget(PanelBackground);
    LabelRouteInformation = new QLabel(this);
    LabelRouteInformation->setAlignment(Qt::AlignCenter);
    LabelRouteInformation->setFixedHeight(NoNetworkRoom);
    outer->addWidget(LabelRouteInformation);
    outer->addStretch(1);

    connect(ButtonWWInfoCollapse, &QToolButton::clicked, this, [this] { ToggleExpanded(); });
    connect(ButtonComboIndications, &QToolButton::pressed, ComboIndications, &QComboBox::showPopup);
    // Combo index 0..8 maps to a count of 1..9.
    connect(ComboIndications, &QComboBox::activated, this,
            [this](int index) { SetIndicationCount(index + 1); });
    ScaleToScreen();
    UpdateTexts();
    UpdateLayout();
    // With a null calibration, the network case stops before walking, so right after construction
    // no structure lines are created.
    UpdateValues(nullptr);
}

TFrameNavInfoWW::~TFrameNavInfoWW() = default;

void TFrameNavInfoWW::UpdateTexts() {
    LabelWWHeader->SetCaption(LanguageText(NavInfoWWText::Header));
    LabelRouteInformation->setText(LanguageText(NavInfoWWText::NoNetwork));
    LabelNumberofIndications->setText(LanguageText(NavInfoWWText::ObjectCount) + u':');
    // The lines' hints here; what they show is written again with the block's values.
    for (TSlot &s : FSlots)
        if (s.Line) s.Line->UpdateTexts();
}

QString TFrameNavInfoWW::CountButtonText() const { return ButtonComboIndications->text(); }

void TFrameNavInfoWW::SetDetailsEvent(TNavInfoDetailsEvent event) {
    FDetails = std::move(event);
    for (TSlot &s : FSlots)
        if (s.Line && (s.Line->Kind() == TFrameNavInfoWWLine::TKind::Structure ||
                       s.Line->Kind() == TFrameNavInfoWWLine::TKind::Marina))
            s.Line->SetDetailsEvent(FDetails);
}

// The registry write error is ignored. UpdateValues refills the lines for the new count first, and
// then the layout is always redone, even if UpdateValues already did it.
void TFrameNavInfoWW::SetIndicationCount(int count) {
    FCount = std::clamp(count, 1, 9);
    ComboIndications->setCurrentIndex(FCount - 1);
    int32_t error = 0;
    RegWriteInteger(GetAppReg(), AppRegRoot::Product, RegKey, RegName(u"IndicationCount"), FCount,
                    error);
    UpdateValues(nullptr);
    UpdateLayout();
}

void TFrameNavInfoWW::ToggleExpanded() {
    FExpanded = !FExpanded;
    UpdateLayout();
}

// Only the environment's active route is kept; any other route, or null, ends following, and the
// block falls back to exploring or to the network walk.
void TFrameNavInfoWW::RouteFollowingChanged(IWptRoute *route) {
    FFollowedRoute = route && route == Env.GetActiveRoute() ? route : nullptr;
    UpdateValues(nullptr);
}

// The navigation counts only while it still belongs to the kept route; once it has gone or serves
// another route, the result is nullptr.
INavRouteNavigation *TFrameNavInfoWW::FollowedNavigation() const {
    INavRouteNavigation *navigation = FFollowedRoute ? Env.GetRouteNavigation() : nullptr;
    return navigation && navigation->GetRoute() == FFollowedRoute.get() ? navigation : nullptr;
}

void TFrameNavInfoWW::SetListShown(bool shown) {
    // The room of "No network information" depends on it: a change always lays out again.
    if (shown != FListShown) FChanged = true;
    FListShown = shown;
}

// The count button text is refreshed even while the block is hidden or collapsed. A non-null
// calibration replaces the stored one, and a null one keeps it, so later network walks can still
// use the view.
void TFrameNavInfoWW::UpdateValues(IGeodeticCalibration *calibration) {
    ButtonComboIndications->setText(QString::number(FCount));
    // A panel inside a window not yet shown counts as visible: only a hidden panel stops.
    if (FPanel->isHidden() || !FExpanded) return;
    if (calibration) FCalibration = calibration;
    FChanged = false;
    // Exploring comes first, then following, then the network walk; ExploreCase returns true
    // whenever it owns the block, even if the list ends up hidden.
    if (!ExploreCase()) {
        if (INavRouteNavigation *navigation = FollowedNavigation())
            FollowCase(navigation);
        else
            NetworkCase(calibration);
    }
    if (FChanged || !SlotsFitLines()) UpdateLayout();
}

// When the list is not shown, slot heights do not matter, so this returns true. It compares
// maximumHeight because setFixedHeight sets both the minimum and the maximum.
bool TFrameNavInfoWW::SlotsFitLines() const {
    if (!FExpanded || !FListShown) return true;
    for (const TSlot &s : FSlots)
        if (s.Line && s.Line->ShowsSomething() && s.Panel->maximumHeight() != s.Line->NeededHeight()) return false;
    return true;
}

// In explore mode, the edited route wins over the selected route, which wins over the active
// route. Outside explore mode, or when the planning time does not apply, this returns false.
bool TFrameNavInfoWW::ExploreCase() {
    IWptRoute *route = nullptr;
    if (Env.RouteExploreMode)
        route = Env.EditedRoute ? Env.EditedRoute.get()
                                : Env.SelectedRoute ? Env.SelectedRoute.get() : Env.GetActiveRoute();
    if (!route || !PlanningTimeApplies(Env)) return false;
    IWptRouteSchedule *schedule = route->GetSchedule();
    // The data is reset before each fill so that no object list from an earlier call survives.
    FRouteData = TNavRouteData{};
    if (schedule && schedule->FillNavData(FRouteData, Env.PredictedTime->GetTime())) {
        SetListShown(true);
        FillFromRoute({route, FRouteData.Objects, FRouteData.DateTimeUTC, FRouteData.RouteDistance,
                       FRouteData.FirstObjectAhead});
        Env.ReleaseObjectUpdateNetwork();
    } else {
        SetListShown(false);
    }
    return true;
}

// If the navigation data has no object list of its own, one is built from the route's schedule at
// the current UTC time, using the navigation's route distance. If that fails, the navigation's own
// list is used, but only when it has a network position. If neither applies, fill.List stays null
// and FillFromRoute clears every slot.
void TFrameNavInfoWW::FollowCase(INavRouteNavigation *navigation) {
    SetListShown(true);
    TRouteFill fill;
    fill.Route = navigation->GetRoute();
    const TNavRouteData *nav = navigation->GetNavData();
    bool own = false;
    if (nav && !nav->Objects && fill.Route) {
        IWptRouteSchedule *schedule = fill.Route->GetSchedule();
        FRouteData = TNavRouteData{};
        float distance = 0.0f;
        if (schedule && schedule->FillNavData(FRouteData, NavInfoNowUTC()) &&
            navigation->GetRouteDistance(distance)) {
            own = true;
            fill.List = FRouteData.Objects;
            fill.FirstIndex = FRouteData.FirstObjectAhead;
            fill.ShipDistance = distance;
            // The time always comes from the navigation data, even when the object list was built
            // here.
            fill.DateTime = nav->DateTimeUTC;
        }
    }
    if (!own && nav && nav->NetworkPosition) {
        fill.List = nav->Objects;
        fill.FirstIndex = nav->FirstObjectAhead;
        fill.ShipDistance = nav->RouteDistance;
        fill.DateTime = nav->DateTimeUTC;
    }
    FillFromRoute(fill);
    Env.ReleaseObjectUpdateNetwork();
}

// Without a position or a network, the list is only hidden and the lines stay. Without a section,
// every line is also freed.
void TFrameNavInfoWW::NetworkCase(IGeodeticCalibration *calibration) {
    TGeoPoint position{};
    if (!Env.Boat || !Env.Boat->GetPosition(position)) {
        SetListShown(false);
        return;
    }
    if (!Env.WaterwayNetwork) {
        SetListShown(false);
        return;
    }
    IWWSection *section = Env.Boat->GetWaterwayObject();
    double offset = Env.Boat->GetWaterwayObjectPosition();
    if (!section) {
        SetListShown(false);
        for (int slot = 1; slot <= SlotCount; ++slot) FreeLine(slot);
        return;
    }
    SetListShown(true);
    // Without a view this call cannot tell the direction: the lines stay as they are.
    if (!calibration) return;
    // FCalibration is set here because UpdateValues stores a non-null calibration before calling
    // this.
    const bool forward = ShipTravelsForward(section, offset);
    double distance = 0.0;
    int shown = 0;
    bool goOn = true;
    // The walk runs from the bottom slot upward. The distance accumulates, so each line shows its
    // structure's total distance from the ship. After the first failed search, that slot and every
    // later slot holding a line are freed. Example: with FCount 3 and two structures ahead, slots
    // 14 and 13 get them, slot 12's line is created, finds nothing and is freed, and slots 11..1
    // are freed if they hold lines.
    for (int slot = SlotCount; slot >= 1; --slot) {
        TSlot &s = FSlots[size_t(slot - 1)];
        if (goOn && shown < FCount) {
            auto *line = LineFor<TFrameNavInfoWWStruct>(slot);
            const bool before = line->ShowsSomething();
            goOn = NextStructure(section, offset, forward, distance, line);
            if (!goOn) {
                FreeLine(slot);
                FChanged = true;
            } else if (before != line->ShowsSomething()) {
                FChanged = true;
            }
            ++shown;
        } else if (s.Line) {
            FreeLine(slot);
            FChanged = true;
        }
    }
}

// The section's direction is taken as a view vector and turned into a chart angle by subtracting
// the calibration's angle for that vector. Without a boat state, the course equals that angle, the
// difference is 0, and the ship counts as travelling forward.
bool TFrameNavInfoWW::ShipTravelsForward(IWWSection *section, double position) {
    TFloat2 v{0.0f, 0.0f};
    section->GetDirection(position, FCalibration, v);
    const float along = ReduceAngle0F(float(Float2Angle(v)) - FCalibration->GetVectorAngle(TDouble2{v.X, v.Y}));
    INavBoatState *state = Env.Boat->GetState();
    const float course = state ? state->GetVAbsAngle() : along;
    return ReduceAngle0F(course - along) < float(M_PI);
}

// A null structure clears the line and ends the walk. Otherwise the search moves to the
// structure's section, one position unit past it in the direction of travel, so the next search
// does not find the same structure again.
bool TFrameNavInfoWW::NextStructure(IWWSection *&section, double &position, bool forward,
                                    double &distance, TFrameNavInfoWWStruct *line) {
    if (!section) return false;
    double d = 0.0;
    IWWStruct *s = section->FindNextStruct(position, forward, d);
    distance += d;
    line->SetStructure(s, distance);
    if (!s) return false;
    section = s->GetSection();
    position = s->GetSectionPosition() + (forward ? 1.0 : -1.0);
    return true;
}

// An existing line of the same class is reused. Only structure and marina lines get the details
// event, matching SetDetailsEvent. A line's height change lays the whole block out again.
template <class TLine> TLine *TFrameNavInfoWW::LineFor(int slot) {
    TSlot &s = FSlots[size_t(slot - 1)];
    if (auto *line = dynamic_cast<TLine *>(s.Line)) return line;
    FreeLine(slot);
    auto *line = new TLine(s.Panel, Env);
    if constexpr (std::is_same_v<TLine, TFrameNavInfoWWStruct> ||
                  std::is_same_v<TLine, TFrameNavInfoWWMarina>)
        line->SetDetailsEvent(FDetails);
    s.Line = line;
    line->OnNeededHeightChanged = [this] { UpdateLayout(); };
    FChanged = true;
    return line;
}

// Freeing an empty slot does nothing, so it can be called for every slot.
void TFrameNavInfoWW::FreeLine(int slot) {
    TSlot &s = FSlots[size_t(slot - 1)];
    if (!s.Line) return;
    delete s.Line;
    s.Line = nullptr;
    s.Panel->setFixedHeight(0);
    s.Panel->hide();
    FChanged = true;
}

template <class TLine, class TSet> void TFrameNavInfoWW::Apply(TLine *line, TSet &&set) {
    const bool before = line->ShowsSomething();
    if (set(line)) FChanged = true;
    if (before != line->ShowsSomething()) FChanged = true;
}

// A false result means the object gets no line, and its slot stays free for the next object.
bool TFrameNavInfoWW::FillObject(int slot, IWptRouteObject *o, const TRouteFill &fill,
                                 double ahead) {
    switch (o->GetKind()) {
    case WptRouteObjectKind::Structure: {
        IWptRouteStructPassage *passage = o->GetStructPassage();
        IWWStruct *s = passage ? passage->GetStruct() : nullptr;
        if (!passage || SkippedStructure(s)) return false;
        const double at = o->GetValues() ? o->GetValues()[3] : 0.0;
        Apply(LineFor<TFrameNavInfoWWStruct>(slot), [&](TFrameNavInfoWWStruct *l) {
            return l->SetPassage(passage, passage->GetPassageIndex(), at, fill.DateTime, ahead);
        });
        return true;
    }
    case WptRouteObjectKind::Turn:
        // Small turns are skipped here and take no slot.
        if (std::fabs(o->GetTurnAngle()) <= TurnThreshold) return false;
        Apply(LineFor<TFrameNavInfoWWDirection>(slot),
              [&](TFrameNavInfoWWDirection *l) { return l->SetDirection(o, ahead); });
        return true;
    case WptRouteObjectKind::RoutePoint:
        Apply(LineFor<TFrameNavInfoWWRoutePoint>(slot), [&](TFrameNavInfoWWRoutePoint *l) {
            return l->SetRoutePoint(o->GetPlanPoint(), fill.Route, ahead);
        });
        return true;
    case WptRouteObjectKind::SailingTimesStop: {
        IWptRouteLeg *leg = o->GetLeg();
        const int32_t p = o->GetPointIndex();
        IWptRouteTimePoint *first = leg && p >= 0 ? leg->GetTimePoint(p) : nullptr;
        IWptRouteTimePoint *second = leg && p >= 0 ? leg->GetTimePoint(p + 1) : nullptr;
        // A stop without both of its moments is no stop the plan can show.
        if (!first || !second) return false;
        Apply(LineFor<TFrameNavInfoWWRoutePoint>(slot), [&](TFrameNavInfoWWRoutePoint *l) {
            return l->SetStop(first, second, ahead, fill.Route);
        });
        return true;
    }
    case WptRouteObjectKind::Marina:
        Apply(LineFor<TFrameNavInfoWWMarina>(slot),
              [&](TFrameNavInfoWWMarina *l) { return l->SetMarina(o->GetWaypoint(), ahead); });
        return true;
    default:
        return false;
    }
}

void TFrameNavInfoWW::ShowRouteObjects(IWptRoute *route, IWptRouteObjectList *list,
                                       TDateTime dateTime, double shipDistance,
                                       int32_t firstIndex) {
    FChanged = false;
    SetListShown(true);
    FillFromRoute({route, list, dateTime, shipDistance, firstIndex});
    if (FChanged || !SlotsFitLines()) UpdateLayout();
}

// The walk starts at FirstIndex in the first list, then follows the chain through each list's end
// point, starting at index 0. It stops when FCount lines are filled, the slots run out, or the
// chain ends. A FirstIndex of -1 skips only the first list. The distance ahead is the object's
// first value minus the ship distance; for example, 12.5 - 10.0 gives 2.5. Objects without values,
// and objects FillObject rejects, use no slot.
void TFrameNavInfoWW::FillFromRoute(const TRouteFill &fill) {
    int slot = SlotCount, shown = 0;
    int32_t i = fill.FirstIndex;
    for (IWptRouteObjectList *list = fill.List; list && slot >= 1 && shown < FCount;) {
        for (; slot >= 1 && shown < FCount && i >= 0 && i < list->GetCount(); ++i) {
            IWptRouteObject *o = list->GetItem(i);
            const double *values = o ? o->GetValues() : nullptr;
            if (!o || !values) continue;
            if (FillObject(slot, o, fill, values[0] - fill.ShipDistance)) {
                ++shown;
                --slot;
            }
        }
        IWptPlanPoint *end = list->GetEndPoint();
        list = end ? end->GetNextObjects() : nullptr;
        i = 0;
    }
    ClearFrom(slot);
}

// Unlike FreeLine, this keeps the line objects and empties them through their setters, so the next
// fill can reuse them. Lines of any other class are left untouched.
void TFrameNavInfoWW::ClearFrom(int slot) {
    for (; slot >= 1; --slot) {
        TFrameNavInfoWWLine *line = FSlots[size_t(slot - 1)].Line;
        if (!line) continue;
        const bool before = line->ShowsSomething();
        bool changed = false;
        if (auto *s = dynamic_cast<TFrameNavInfoWWStruct *>(line))
            changed = s->SetPassage(nullptr, 0, 0.0, 0.0, 0.0);
        else if (auto *m = dynamic_cast<TFrameNavInfoWWMarina *>(line))
            changed = m->SetMarina(nullptr, 0.0);
        else if (auto *d = dynamic_cast<TFrameNavInfoWWDirection *>(line))
            changed = d->SetDirection(nullptr, 0.0);
        else if (auto *r = dynamic_cast<TFrameNavInfoWWRoutePoint *>(line))
            changed = r->SetRoutePoint(nullptr, nullptr, 0.0);
        if (changed || before != line->ShowsSomething()) FChanged = true;
    }
}

// The height is the header plus every shown line's needed height. For example, with two lines of
// 40 and 56 the height is 27 + 96 = 123. A collapsed block is 27 high. The expanded state is
// written to the registry, and OnHeightChanged is called, on every layout, even when the height
// has not changed.
void TFrameNavInfoWW::UpdateLayout() {
    int height = HeaderHeight;
    ButtonWWInfoCollapse->setArrowType(FExpanded ? Qt::UpArrow : Qt::DownArrow);
    const bool list = FExpanded && FListShown;
    PanelBackground->setVisible(list);
    int sum = 0;
    if (list) {
        for (TSlot &s : FSlots) {
            if (!s.Line) continue;
            const int h = s.Line->ShowsSomething() ? s.Line->NeededHeight() : 0;
            s.Panel->setFixedHeight(h);
            s.Panel->setVisible(h > 0);
            sum += h;
        }
        PanelBackground->setFixedHeight(sum);
        height += sum;
    }
    // The no-network label appears whenever the block is expanded but adds no line height, whether
    // the list is hidden or every line is empty; for example, 27 + 48 = 75.
    const bool nothing = FExpanded && height == HeaderHeight;
    LabelRouteInformation->setVisible(nothing);
    if (nothing) height += NoNetworkRoom;
    int32_t error = 0;
    RegWriteBool(GetAppReg(), AppRegRoot::Product, RegKey, RegName(u"WWInfoVisible"), FExpanded,
                 error);
    if (FPanel->height() != height) FPanel->setFixedHeight(height);
    if (OnHeightChanged) OnHeightChanged(this);
}
