/*
 * Runs a dialog in which the user picks a destination for route planning, with a start and an
 * optional via point, or in single mode just one location. The first page holds a tree of
 * candidate rows built from the waypoint manager, the databases and the waterway network. Focusing
 * a row fills the active point, and fairway rows lead to a second page whose rows narrow the
 * choice to a part or section of that fairway. Three slots, From, To and Via, hold the choices,
 * and three checkable buttons pick which slot a focused row fills. The FUpdating flag keeps
 * changes made by the code itself from running the focus and search handlers. Settings, the last
 * points and recent searches go through the application registry, and the static entry points
 * resolve the slots into a TRoutePointSelection once the dialog is accepted.
 */
#include "routes/FrmRoutePointSelect.h"

#include "base/dialogs/FrmSelectDateTime.h"
#include "base/dialogs/KvMsgBox.h"
#include "base/geodesy/KvGeodetic.h"
#include "base/math/KvMath.h"
#include "base/registry/KvRegistry.h"
#include "base/texts/KvStr.h"
#include "base/units/KvUnitsTime.h"
#include "navenv/KvWWNetwork.h"
#include "routes/RoutePointRowModel.h"
#include "routes/RoutePointSelectTexts.h"
#include "navenv/MarivoNavEnv.h"

#include <KvLibNav6/KvNavBoat.h>
#include <KvLibNav6/KvUnits.h>

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <cmath>

namespace T = RoutePointSelectText;

namespace {

// Registry key under which all settings of this dialog are stored, beneath the product root.
const QString Key = QStringLiteral("Desktop\\RoutePointSelect");
constexpr int32_t Root = AppRegRoot::Product;

// Water bodies in the order of the list, by their index.
constexpr int WaterBodyOrder[] = {3, 0, 1, 2, 4, 5, 11, 6, 7, 9, 10, 8, 12, 13, 14, 15, 16};
// Route modes of the list with their values.
constexpr int32_t RouteModeValues[] = {1, 0, 4};
// Paired by index with RouteModeValues: FillRouteModes adds item i with text RouteModeTexts[i] and
// data RouteModeValues[i], so both arrays must keep the same length and order.
const TLanguageStrings *const RouteModeTexts[] = {&T::ModeShortest, &T::ModeFastest, &T::ModeIgnoreBlockades};


// Shared by all forms. SetPrompter replaces it, and Run calls it instead of exec when it is set.
TFormRoutePointSelect::TPrompter &Prompter() {
    // A function-local static, built on first use, so it exists before any form runs.
    static TFormRoutePointSelect::TPrompter prompter;
    return prompter;
}


// Gives a caption that ends in ':'.
QString Colon(const TLanguageStrings &t) { return LanguageText(t) + QLatin1Char(':'); }
// Gives a placeholder such as '<text>' for a point that has no named object.
QString Bracketed(const TLanguageStrings &t) { return QLatin1Char('<') + LanguageText(t) + QLatin1Char('>'); }

}  // namespace

// The label lies over its point's button and answers the click itself: a press it passed on
// would reach the button as well and toggle the point a second time.
void TClickLabel::mousePressEvent(QMouseEvent *event) {
    // Other buttons keep the label's default handling.
    if (event->button() != Qt::LeftButton) {
        QLabel::mousePressEvent(event);
        return;
    }
    // Accepting the press keeps it from reaching the button beneath.
    event->accept();
}

void TClickLabel::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        QLabel::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    // A click counts only when the release lands inside the label, so a press dragged off and
    // released elsewhere emits nothing. A disabled label never emits.
    if (isEnabled() && rect().contains(event->position().toPoint())) emit clicked();
}

// The tooltip keeps the whole text while the label shows it elided to its width.
void TClickLabel::SetFullText(const QString &text) {
    FFullText = text;
    setToolTip(text);
    Elide();
}

void TClickLabel::resizeEvent(QResizeEvent *event) {
    QLabel::resizeEvent(event);
    // Eliding again after the base resize keeps the text fitted to the new width.
    Elide();
}

// width() is clamped to at least 1, so a label not yet laid out still gets a text to elide rather
// than a zero width.
void TClickLabel::Elide() { setText(fontMetrics().elidedText(FFullText, Qt::ElideRight, std::max(1, width()))); }

// ---- creation ----

TFormRoutePointSelect::TFormRoutePointSelect(bool singleLocation, int32_t waterBodies, int32_t routeMode,
                                             IWWNetwork *network, TMarivoNavEnv *env, QWidget *owner)
    : TFormScaled(owner), FSingle(singleLocation), FWaterBodies(waterBodies), FRouteMode(routeMode), FEnv(env) {
    setObjectName(QStringLiteral("FormRoutePointSelect"));
    FNetwork = network;
    // Each slot reports when an object it holds goes away. ObjectsGone then rebuilds the lists
    // later.
    for (TRoutePointSlot *slot : {&FFrom, &FTo, &FVia}) slot->Watch([this] { ObjectsGone(); });
    // The controls must exist before they are filled and before LoadSettings reads the combo and
    // list items.
    CreateControls();
    FillRouteModes();
    FillSearchTypes();
    // Without an environment, home and the units keep their default values.
    if (FEnv) {
        FHome = FEnv->HomeLocation;
        FLargeUnit = FEnv->UnitDistanceLarge;
        FSmallUnit = FEnv->UnitDistanceSmall;
    }
    // The row model formats distances in the units read just above, so this must follow them.
    FModel1->SetUnits(FLargeUnit, FSmallUnit);
    LabelSelectRoutePoint->setText(LanguageText(FSingle ? T::PromptLocation : T::PromptDestination));
    // The start defaults to the current position, and the destination button is active.
    // LoadSettings may replace the start from the registry.
    FFrom.Kind = RouteSlotKind::CurrentPosition;
    ButtonLocationTo->setChecked(true);
    // OK stays off until LoadSettings finds a destination that resolves.
    ButtonOk->setEnabled(false);
    LoadSettings();
    LoadRecentSearches();
    // Ticks the listed bodies whose bits are set in the waterBodies passed in.
    FillWaterBodies();
    LoadLanguage();
    ArrangePanels();
    UpdateLabels();
    // The candidate list needs the start restored above, since it measures distances from it.
    BuildCandidateList();
    UpdateControls();
    // Signals are connected last, so the widget changes made while setting up run no handlers.
    Connect();
    ScaleConstraints();
}

TFormRoutePointSelect::~TFormRoutePointSelect() {
    // The models read the row lists, which go with the form's members.
    Tree1->setModel(nullptr);
    Tree2->setModel(nullptr);
}

void TFormRoutePointSelect::CreateControls() {
    // The minimum size is also the size LoadSettings uses when no width or height is stored.
    setMinimumSize(669, 612);
    auto *layout = new QVBoxLayout(this);
    Pages = new QStackedWidget(this);
    Pages->addWidget(CreateFirstPage());
    Pages->addWidget(CreateSecondPage());
    layout->addWidget(Pages, 1);
    auto *buttons = new QHBoxLayout;
    ButtonPrev = new QPushButton(this);
    ButtonOk = new QPushButton(this);
    ButtonCancel = new QPushButton(this);
    // Enter triggers OK, which on the first page accepts, opens the second page or does nothing,
    // as OkClicked decides.
    ButtonOk->setDefault(true);
    // Previous is shown only while the second page is open.
    ButtonPrev->hide();
    buttons->addStretch(1);
    buttons->addWidget(ButtonPrev);
    buttons->addWidget(ButtonOk);
    buttons->addWidget(ButtonCancel);
    layout->addLayout(buttons);
}

QWidget *TFormRoutePointSelect::CreateFirstPage() {
    auto *page = new QWidget(this);
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    PanelRouteMode = new QWidget(page);
    auto *mode = new QHBoxLayout(PanelRouteMode);
    mode->setContentsMargins(0, 0, 0, 0);
    LabelRouteMode = new QLabel(PanelRouteMode);
    ComboBoxRouteMode = new QComboBox(PanelRouteMode);
    mode->addWidget(LabelRouteMode);
    mode->addWidget(ComboBoxRouteMode, 1);
    v->addWidget(PanelRouteMode);
    v->addWidget(CreateLocationsPanel());
    PanelStartTime = new QWidget(page);
    auto *start = new QHBoxLayout(PanelStartTime);
    start->setContentsMargins(0, 0, 0, 0);
    LabelStartTime = new QLabel(PanelStartTime);
    ButtonStartTimeNow = new QPushButton(PanelStartTime);
    ButtonStartTimeCustom = new QPushButton(PanelStartTime);
    start->addWidget(LabelStartTime, 1);
    start->addWidget(ButtonStartTimeNow);
    start->addWidget(ButtonStartTimeCustom);
    v->addWidget(PanelStartTime);
    v->addWidget(CreateSearchOptionsPanel());
    LabelSelectRoutePoint = new QLabel(page);
    QFont bold = LabelSelectRoutePoint->font();
    bold.setBold(true);
    LabelSelectRoutePoint->setFont(bold);
    v->addWidget(LabelSelectRoutePoint);
    auto *search = new QHBoxLayout;
    LabelSearch1 = new QLabel(page);
    ComboSearch1 = new QComboBox(page);
    ComboSearch1->setEditable(true);
    // Typed text is never added as an item. The items come only from the recent searches.
    ComboSearch1->setInsertPolicy(QComboBox::NoInsert);
    LabelSearch1->setBuddy(ComboSearch1);
    search->addWidget(LabelSearch1);
    search->addWidget(ComboSearch1, 1);
    v->addLayout(search);
    Tree1 = new QTreeView(page);
    Tree1->setObjectName(QStringLiteral("Tree1"));
    // The first page's model shows FCandidates.Rows as a tree. It reads the list through the
    // pointer, which BuildCandidateList refills between BeginReset and EndReset.
    FModel1 = new TRoutePointRowModel(false, this);
    FModel1->SetRows(&FCandidates.Rows);
    Tree1->setModel(FModel1);
    Tree1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Tree1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Tree1->setAllColumnsShowFocus(true);
    Tree1->setColumnWidth(TRoutePointRowModel::ColName, 467);
    Tree1->setColumnWidth(TRoutePointRowModel::ColDistance, 80);
    Tree1->setColumnWidth(TRoutePointRowModel::ColType, 70);
    v->addWidget(Tree1, 1);
    return page;
}

QWidget *TFormRoutePointSelect::CreateLocationsPanel() {
    PanelLocations = new QWidget(this);
    auto *grid = new QHBoxLayout(PanelLocations);
    grid->setContentsMargins(0, 0, 0, 0);
    // Builds one column: a caption over a checkable button with a TClickLabel inside it showing
    // the point's value. The horizontal policy Ignored lets a long value shrink to the column,
    // where the label elides it, instead of widening the button.
    auto column = [this, grid](QLabel *&caption, QToolButton *&button, TClickLabel *&value) {
        auto *v = new QVBoxLayout;
        caption = new QLabel(PanelLocations);
        button = new QToolButton(PanelLocations);
        button->setCheckable(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setMinimumHeight(36);
        auto *inside = new QHBoxLayout(button);
        inside->setContentsMargins(6, 2, 6, 2);
        value = new TClickLabel(button);
        value->setAlignment(Qt::AlignCenter);
        value->setMinimumWidth(40);
        value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        inside->addWidget(value);
        v->addWidget(caption);
        v->addWidget(button);
        grid->addLayout(v, 1);
        // The column's layout is returned so the via column can take its check box on top.
        return v;
    };
    column(LabelLocationFrom, ButtonLocationFrom, LabelLocationFromValue);
    column(LabelLocationTo, ButtonLocationTo, LabelLocationToValue);
    QVBoxLayout *via = column(LabelLocationVia, ButtonLocationVia, LabelLocationViaValue);
    CheckUseVia = new QCheckBox(PanelLocations);
    // Index 0 puts the check box above the via caption.
    via->insertWidget(0, CheckUseVia);
    return PanelLocations;
}

QWidget *TFormRoutePointSelect::CreateSearchOptionsPanel() {
    PanelSearchOptions = new QWidget(this);
    auto *v = new QVBoxLayout(PanelSearchOptions);
    v->setContentsMargins(0, 0, 0, 0);
    LabelSearchOptions = new QLabel(PanelSearchOptions);
    QFont bold = LabelSearchOptions->font();
    bold.setBold(true);
    LabelSearchOptions->setFont(bold);
    CheckChartWptSelectedOnly = new QCheckBox(PanelSearchOptions);
    v->addWidget(LabelSearchOptions);
    v->addWidget(CheckChartWptSelectedOnly);
    auto *lists = new QHBoxLayout;
    auto list = [this, lists](QLabel *&label, QListWidget *&box) {
        auto *col = new QVBoxLayout;
        label = new QLabel(PanelSearchOptions);
        box = new QListWidget(PanelSearchOptions);
        box->setMaximumHeight(120);
        col->addWidget(label);
        col->addWidget(box);
        lists->addLayout(col, 1);
    };
    list(LabelSearchTypes, CheckListBoxSearchTypes);
    list(LabelWaterbodies, CheckListBoxWaterbodies);
    v->addLayout(lists);
    return PanelSearchOptions;
}

QWidget *TFormRoutePointSelect::CreateSecondPage() {
    auto *page = new QWidget(this);
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    auto *search = new QHBoxLayout;
    LabelSearch2 = new QLabel(page);
    EditSearch2 = new QLineEdit(page);
    LabelSearch2->setBuddy(EditSearch2);
    search->addWidget(LabelSearch2);
    search->addWidget(EditSearch2, 1);
    v->addLayout(search);
    Tree2 = new QTreeView(page);
    Tree2->setObjectName(QStringLiteral("Tree2"));
    // The second page's model, created with true, reads FSecondRows, which OpenSecondPage fills.
    FModel2 = new TRoutePointRowModel(true, this);
    FModel2->SetRows(&FSecondRows);
    Tree2->setModel(FModel2);
    // The second page shows a flat list, so its root is not decorated.
    Tree2->setRootIsDecorated(false);
    Tree2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->addWidget(Tree2, 1);
    return page;
}

void TFormRoutePointSelect::Connect() {
    // activated fires only on a user's choice, not on setCurrentIndex, so restoring the settings
    // does not pass through here.
    connect(ComboBoxRouteMode, &QComboBox::activated, this, [this](int i) {
        if (i >= 0) FRouteMode = ComboBoxRouteMode->itemData(i).toInt();
    });
    const TSlotIndex allSlots[] = {SlotFrom, SlotTo, SlotVia};
    for (TSlotIndex s : allSlots) {
        // Each slot gets two handlers, one for the value label and one for the button around it.
        TClickLabel *label = s == SlotFrom ? LabelLocationFromValue : s == SlotTo ? LabelLocationToValue : LabelLocationViaValue;
        connect(label, &TClickLabel::clicked, this, [this, s] { LabelLocationValueClick(s); });
        connect(SlotButton(s), &QToolButton::clicked, this, [this, s] { ButtonLocationClick(s); });
    }
    connect(CheckUseVia, &QCheckBox::clicked, this, &TFormRoutePointSelect::UseViaClicked);
    connect(ButtonStartTimeNow, &QPushButton::clicked, this, &TFormRoutePointSelect::StartTimeNow);
    connect(ButtonStartTimeCustom, &QPushButton::clicked, this, &TFormRoutePointSelect::StartTimeCustom);
    connect(CheckChartWptSelectedOnly, &QCheckBox::clicked, this, &TFormRoutePointSelect::BuildCandidateList);
    // FUpdating skips rebuilds while the code itself changes check states.
    connect(CheckListBoxSearchTypes, &QListWidget::itemChanged, this, [this] {
        if (!FUpdating) BuildCandidateList();
    });
    connect(CheckListBoxWaterbodies, &QListWidget::itemChanged, this, &TFormRoutePointSelect::WaterBodiesChanged);
    // Clearing or setting the text from code, as EmptySearch and LoadRecentSearches do, runs under
    // FUpdating and starts no search.
    connect(ComboSearch1, &QComboBox::editTextChanged, this, [this] {
        if (!FUpdating) SearchChanged();
    });
    // A new current row fills the active point, on either page.
    connect(Tree1->selectionModel(), &QItemSelectionModel::currentChanged, this, &TFormRoutePointSelect::Tree1FocusChanged);
    connect(Tree2->selectionModel(), &QItemSelectionModel::currentChanged, this, &TFormRoutePointSelect::Tree2FocusChanged);
    connect(Tree1, &QTreeView::doubleClicked, this, &TFormRoutePointSelect::Tree1DoubleClicked);
    connect(Tree2, &QTreeView::doubleClicked, this, &TFormRoutePointSelect::Tree2DoubleClicked);
    connect(EditSearch2, &QLineEdit::textChanged, this, &TFormRoutePointSelect::Search2Changed);
    connect(ButtonOk, &QPushButton::clicked, this, &TFormRoutePointSelect::OkClicked);
    connect(ButtonPrev, &QPushButton::clicked, this, &TFormRoutePointSelect::PrevClicked);
    // reject goes through done, so sizes and filters are saved on cancel as well.
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormRoutePointSelect::FillRouteModes() {
    for (size_t i = 0; i < std::size(RouteModeValues); ++i)
        ComboBoxRouteMode->addItem(LanguageText(*RouteModeTexts[i]), RouteModeValues[i]);
    // findData returns -1 for a mode not in the list, which leaves the combo with no current item.
    ComboBoxRouteMode->setCurrentIndex(ComboBoxRouteMode->findData(FRouteMode));
}

void TFormRoutePointSelect::FillSearchTypes() {
    // Adds one unchecked item per filter text. LoadSettings ticks them afterwards from the stored
    // bits, by position.
    for (const auto &text : T::FilterTexts) {
        auto *item = new QListWidgetItem(LanguageText(text), CheckListBoxSearchTypes);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void TFormRoutePointSelect::FillWaterBodies() {
    // FUpdating keeps the itemChanged signals from the clear and the new items from rewriting
    // FWaterBodies.
    FUpdating = true;
    CheckListBoxWaterbodies->clear();
    for (int n : WaterBodyOrder) {
        // Only bodies the network has are listed. Without a network the list stays empty.
        if (!FNetwork || !FNetwork->HasWaterBody(n)) continue;
        auto *item = new QListWidgetItem(LanguageText(T::WaterBodyTexts[n]), CheckListBoxWaterbodies);
        // The body's index is kept on the item, because list positions follow WaterBodyOrder minus
        // the skipped bodies.
        item->setData(Qt::UserRole, n);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState((uint32_t(FWaterBodies) & WaterBodyMask(n)) ? Qt::Checked : Qt::Unchecked);
    }
    FUpdating = false;
}

void TFormRoutePointSelect::WaterBodiesChanged() {
    if (FUpdating) return;
    // The mask is rebuilt from the listed items only, so any change clears the bits of bodies not
    // in the list. For example, with only bodies 3 and 0 ticked the result is WaterBodyMask(3) |
    // WaterBodyMask(0), whatever FWaterBodies held before.
    uint32_t mask = 0;
    for (int i = 0; i < CheckListBoxWaterbodies->count(); ++i) {
        QListWidgetItem *item = CheckListBoxWaterbodies->item(i);
        if (item->checkState() == Qt::Checked) mask |= WaterBodyMask(item->data(Qt::UserRole).toInt());
    }
    FWaterBodies = int32_t(mask);
    BuildCandidateList();
}

// Sets every fixed caption. The prompt label is set elsewhere because it follows the active point.
void TFormRoutePointSelect::LoadLanguage() {
    setWindowTitle(LanguageText(FSingle ? T::CaptionSearch : T::CaptionPlanner));
    CheckChartWptSelectedOnly->setText(LanguageText(T::ChartWptSelectedOnly));
    LabelSearch1->setText(LanguageText(T::Search));
    LabelSearch2->setText(LanguageText(T::Search));
    LabelLocationFrom->setText(Colon(T::StartingPoint));
    LabelLocationTo->setText(Colon(T::Destination));
    LabelLocationVia->setText(Colon(T::Via));
    CheckUseVia->setText(LanguageText(T::Via));
    LabelRouteMode->setText(Colon(T::PlanningMode));
    LabelSearchTypes->setText(Colon(T::SearchFilter));
    LabelWaterbodies->setText(Colon(T::Waterways));
    LabelSearchOptions->setText(LanguageText(T::SearchListOptions));
    ButtonOk->setText(LanguageText(KvStr::BtnOK));
    ButtonPrev->setText(LanguageText(T::Previous));
    ButtonCancel->setText(LanguageText(KvStr::BtnCancel));
    ButtonStartTimeNow->setText(LanguageText(T::Now));
    ButtonStartTimeCustom->setText(LanguageText(T::Choose));
}

void TFormRoutePointSelect::ArrangePanels() {
    // Mode, points and departure time belong to the planner only. Single mode shows just the
    // search options and the list.
    PanelRouteMode->setVisible(!FSingle);
    PanelLocations->setVisible(!FSingle);
    PanelStartTime->setVisible(!FSingle);
    PanelSearchOptions->setVisible(true);
}

// ---- settings ----

void TFormRoutePointSelect::LoadSettings() {
    IAppReg *reg = GetAppReg();
    // Without stored values the form opens at its minimum size.
    resize(RegReadIntegerDef(reg, Root, Key, RegName(u"Width"), minimumWidth()),
           RegReadIntegerDef(reg, Root, Key, RegName(u"Height"), minimumHeight()));
    // -1 means nothing is stored, and the mode passed in stays. A stored 1 or 4 is kept and any
    // other value becomes 0, so for example a stored 3 loads as 0.
    const int32_t mode = RegReadIntegerDef(reg, Root, Key, RegName(u"PlannerMode"), -1);
    if (mode >= 0) FRouteMode = mode == 1 || mode == 4 ? mode : 0;
    // Selects the combo item for the mode now in force.
    ComboBoxRouteMode->setCurrentIndex(ComboBoxRouteMode->findData(FRouteMode));
    CheckChartWptSelectedOnly->setChecked(RegReadBoolDef(reg, Root, Key, RegName(u"ChartWptSelectedOnly"), true));
    // Bit FilterBits[i] of the stored mask ticks item i. The loop reads nine items, so
    // FillSearchTypes must have added at least nine.
    const uint32_t filters = uint32_t(RegReadIntegerDef(reg, Root, Key, RegName(u"Filters"), RoutePointFilter::Default));
    FUpdating = true;
    for (int i = 0; i < 9; ++i)
        CheckListBoxSearchTypes->item(i)->setCheckState((filters & RoutePointFilter::FilterBits[i]) ? Qt::Checked : Qt::Unchecked);
    FUpdating = false;
    // Points are restored only in planner mode.
    if (!FSingle) {
        IWptManager *manager = FEnv ? FEnv->WaypointManager : nullptr;
        // Departure always starts at now, because SaveSettings stores no time.
        FDepartureTime = -1.0;
        const int32_t from = RegReadIntegerDef(reg, Root, Key, RegName(u"FromType"), 0);
        // Stored start types 1 and 2 are used as kinds directly. Anything else, or nothing stored,
        // gives the current position.
        RestoreSlot(reg, Key, QStringLiteral("From"), manager, FNetwork, FFrom, from == 1 || from == 2 ? uint8_t(from) : RouteSlotKind::CurrentPosition);
        // The restored start is kept so StartChanged can tell whether the user picked another.
        FLoadedStartKind = FFrom.Kind;
        FLoadedStartName = FFrom.Name;
        FLoadedStartName2 = FFrom.Name2;
        // Values 0 to 2 are taken as kinds. The rest, including the default 3, give no point.
        const auto toKind = [](int32_t v) { return v >= 0 && v <= 2 ? uint8_t(v) : RouteSlotKind::None; };
        RestoreSlot(reg, Key, QStringLiteral("To"), manager, FNetwork, FTo, toKind(RegReadIntegerDef(reg, Root, Key, RegName(u"ToType"), 3)));
        CheckUseVia->setChecked(RegReadBoolDef(reg, Root, Key, RegName(u"ViaEnabled"), false));
        // The via point is read only when via was enabled last time.
        if (CheckUseVia->isChecked())
            RestoreSlot(reg, Key, QStringLiteral("Via"), manager, FNetwork, FVia, toKind(RegReadIntegerDef(reg, Root, Key, RegName(u"ViaType"), 3)));
    }
    // The via controls follow the check box, which stays unchecked in single mode.
    const bool via = CheckUseVia->isChecked();
    LabelLocationVia->setEnabled(via);
    LabelLocationViaValue->setEnabled(via);
    ButtonLocationVia->setEnabled(via);
    // OK is on when the restored destination resolves.
    ButtonOk->setEnabled(ToResolvable());
}

void TFormRoutePointSelect::SaveSettings(bool ok) {
    IAppReg *reg = GetAppReg();
    int32_t err = 0;
    RegWriteInteger(reg, Root, Key, RegName(u"Width"), width(), err);
    RegWriteInteger(reg, Root, Key, RegName(u"Height"), height(), err);
    // Modes 1, 2, 3, 4 and 6 are written as they are and anything else as 0. LoadSettings in turn
    // keeps only 1 and 4 when reading.
    const bool known = FRouteMode == 1 || FRouteMode == 2 || FRouteMode == 3 || FRouteMode == 4 || FRouteMode == 6;
    RegWriteInteger(reg, Root, Key, RegName(u"PlannerMode"), known ? FRouteMode : 0, err);
    RegWriteBool(reg, Root, Key, RegName(u"ChartWptSelectedOnly"), CheckChartWptSelectedOnly->isChecked(), err);
    RegWriteInteger(reg, Root, Key, RegName(u"Filters"), int32_t(FilterState()), err);
    // Points are stored only when the dialog was accepted in planner mode, so cancelling keeps the
    // last accepted points.
    if (!ok || FSingle) return;
    // Kinds 1 and 2 are stored as they are and any other kind as 0.
    const auto kind12 = [](uint8_t k) { return k == 1 || k == 2 ? int32_t(k) : 0; };
    RegWriteInteger(reg, Root, Key, RegName(u"FromType"), kind12(FFrom.Kind), err);
    StoreSlot(reg, Key, QStringLiteral("From"), FFrom);
    RegWriteInteger(reg, Root, Key, RegName(u"ToType"), kind12(FTo.Kind), err);
    StoreSlot(reg, Key, QStringLiteral("To"), FTo);
    RegWriteBool(reg, Root, Key, RegName(u"ViaEnabled"), CheckUseVia->isChecked(), err);
    if (CheckUseVia->isChecked()) {
        // The via type keeps kinds 1 to 3 and writes 0 for others.
        const int32_t via = FVia.Kind >= 1 && FVia.Kind <= 3 ? FVia.Kind : 0;
        RegWriteInteger(reg, Root, Key, RegName(u"ViaType"), via, err);
        StoreSlot(reg, Key, QStringLiteral("Via"), FVia);
    }
}

void TFormRoutePointSelect::LoadRecentSearches() {
    FRecent = ::LoadRecentSearches(GetAppReg());
    FUpdating = true;
    ComboSearch1->clear();
    for (const TRecentSearch &e : FRecent) ComboSearch1->addItem(e.SearchName);
    // No item is current and the edit is empty, so the dialog opens without a search. FUpdating
    // keeps these steps from starting one.
    ComboSearch1->setCurrentIndex(-1);
    ComboSearch1->setEditText(QString());
    FUpdating = false;
}

uint32_t TFormRoutePointSelect::FilterState() const {
    uint32_t bits = 0;
    // The reverse of the reading in LoadSettings: a ticked item i sets FilterBits[i].
    for (int i = 0; i < 9; ++i)
        if (CheckListBoxSearchTypes->item(i)->checkState() == Qt::Checked) bits |= RoutePointFilter::FilterBits[i];
    return bits;
}

void TFormRoutePointSelect::done(int result) {
    // Every way of closing passes here, so sizes and filters are saved on cancel as well. The
    // points are saved only on accept.
    SaveSettings(result == QDialog::Accepted);
    TFormScaled::done(result);
}

// ---- slots and labels ----

TRoutePointSlot *TFormRoutePointSelect::SlotPtr(int i) const {
    // Any index other than SlotFrom and SlotVia maps to the destination.
    return i == SlotFrom ? &FFrom : i == SlotVia ? &FVia : &FTo;
}

QToolButton *TFormRoutePointSelect::SlotButton(int i) const {
    return i == SlotFrom ? ButtonLocationFrom : i == SlotVia ? ButtonLocationVia : ButtonLocationTo;
}

int TFormRoutePointSelect::ActiveSlot() const {
    // The buttons are checked in the order From, Via, To, and -1 means no point is active, so a
    // focused row fills nothing.
    if (ButtonLocationFrom->isChecked()) return SlotFrom;
    if (ButtonLocationVia->isChecked()) return SlotVia;
    if (ButtonLocationTo->isChecked()) return SlotTo;
    return -1;
}

TRoutePointSlot *TFormRoutePointSelect::ActivePtr() const {
    const int a = ActiveSlot();
    return a < 0 ? nullptr : SlotPtr(a);
}

bool TFormRoutePointSelect::StartChanged() const {
    // Compares the start with the one LoadSettings restored, by kind and by both names.
    return FFrom.Kind != FLoadedStartKind || FFrom.Name != FLoadedStartName || FFrom.Name2 != FLoadedStartName2;
}

bool TFormRoutePointSelect::SecondPageActive() const { return Pages->currentIndex() == 1; }

bool TFormRoutePointSelect::ToResolvable() const {
    // The current position and home always count as resolvable. Other kinds ask the slot, telling
    // it whether a network exists.
    if (FTo.Kind == RouteSlotKind::CurrentPosition || FTo.Kind == RouteSlotKind::Home) return true;
    return FTo.Resolvable(true, FNetwork != nullptr);
}

void TFormRoutePointSelect::EnableOk(bool forFromOrVia) {
    // For the start or via point, OK needs a set destination that resolves. For the destination
    // itself, it is always enabled.
    ButtonOk->setEnabled(forFromOrVia ? FTo.Kind != RouteSlotKind::None && ToResolvable() : true);
}

QString TFormRoutePointSelect::SlotValueText(int i) const {
    const TRoutePointSlot &s = *SlotPtr(i);
    switch (s.Kind) {
    case RouteSlotKind::CurrentPosition: return Bracketed(T::CurrentPosition);
    case RouteSlotKind::Home: return Bracketed(T::HomeLocation);
    // An object shows its name, followed after a comma by the name chosen on the second page, if
    // there is one.
    case RouteSlotKind::Object: return s.Name2.isEmpty() ? s.Name : s.Name + QStringLiteral(", ") + s.Name2;
    // An empty start shows no text. An empty destination or via point shows a select prompt while
    // its button is active, and a none placeholder otherwise.
    default: return i == SlotFrom ? QString() : Bracketed(ActiveSlot() == i ? T::SelectALocation : T::None);
    }
}

void TFormRoutePointSelect::UpdateLabels() {
    // A value of -1 or less stands for departing now.
    if (FDepartureTime <= -1.0)
        LabelStartTime->setText(LanguageText(T::DepartAt) + QStringLiteral(": <") + LanguageText(T::Now) + QLatin1Char('>'));
    else
        LabelStartTime->setText(LanguageText(T::DepartAt) + QStringLiteral(": ") +
                                FormatDateTime(QStringLiteral("ddd ddddd t"), 1, FDepartureTime));
    // Label i is bold when ActiveSlot() == i, so this order assumes SlotFrom, SlotTo and SlotVia
    // are 0, 1 and 2.
    TClickLabel *labels[] = {LabelLocationFromValue, LabelLocationToValue, LabelLocationViaValue};
    for (int i = 0; i < 3; ++i) {
        QFont f = labels[i]->font();
        f.setBold(ActiveSlot() == i);
        labels[i]->setFont(f);
        labels[i]->SetFullText(SlotValueText(i));
    }
}

void TFormRoutePointSelect::UpdateControls() {
    const int active = ActiveSlot();
    // In single mode the search is always usable; in the planner, only while a point is active.
    const bool any = FSingle || active >= 0;
    // The special rows keep their place whatever the search or the active point; the home
    // row is there only once a home location was set.
    auto offer = [this](TNodeData *row, bool shown, bool offered) {
        // Rows the model no longer holds are skipped.
        const QModelIndex i = FModel1->IndexOf(row);
        if (!i.isValid()) return;
        Tree1->setRowHidden(i.row(), {}, !shown);
        // The model is told only when the offered state changes.
        if (row->Offered == offered) return;
        row->Offered = offered;
        FModel1->RowChanged(row);
    };
    // The current position can only be a start, and home can be a start or a destination.
    offer(FCandidates.CurrentRow, true, active == SlotFrom);
    offer(FCandidates.HomeRow, FHome.Lat != 10.0, active == SlotFrom || active == SlotTo);
    LabelSelectRoutePoint->setEnabled(any);
    LabelSearch1->setEnabled(any);
    ComboSearch1->setEnabled(any);
    Tree1->setEnabled(any);
    // The prompt's colour marks the active point: red for the start, green for the destination,
    // blue for via.
    QColor colour = palette().color(QPalette::WindowText);
    if (!FSingle && active == SlotFrom) colour = Qt::red;
    if (!FSingle && active == SlotTo) colour = QColor(0, 128, 0);
    if (!FSingle && active == SlotVia) colour = Qt::blue;
    QPalette p = LabelSelectRoutePoint->palette();
    p.setColor(QPalette::WindowText, colour);
    LabelSelectRoutePoint->setPalette(p);
}

std::optional<TDouble3> TFormRoutePointSelect::ReferencePoint() const {
    TGeoPoint ship{};
    const bool shipValid = FEnv && FEnv->Boat && FEnv->Boat->GetPosition(ship);
    // Distances in the list are measured from the start's position. The boat's position is used
    // only when the boat reports one.
    return SlotGlobalPosition(FFrom, shipValid ? &ship : nullptr, FHome);
}

void TFormRoutePointSelect::BuildCandidateList() {
    TCandidateSource src;
    if (FEnv) {
        src.Manager = FEnv->WaypointManager;
        src.UserDatabase = FEnv->UserDatabase;
        TMarivoNavEnv *env = FEnv;
        // The predicate captures the environment pointer, not the form.
        src.ChartDatabaseSelected = [env](IWptDatabase *db) { return env->IsChartWptDatabaseSelected(db); };
    }
    src.Network = FNetwork;
    src.Planner = !FSingle;
    src.Filters = FilterState();
    src.ChartWptSelectedOnly = CheckChartWptSelectedOnly->isChecked();
    src.WaterBodies = uint32_t(FWaterBodies);
    src.Reference = ReferencePoint();
    src.LargeUnit = FLargeUnit;
    // FUpdating covers the reset, so the current-row changes it causes do not fill the active
    // point.
    FUpdating = true;
    FModel1->BeginReset();
    ::BuildCandidates(src, FCandidates);
    // The new rows get new watchers, so an object deleted later triggers ObjectsGone.
    WatchRows(FCandidates.Rows, [this] { ObjectsGone(); });
    for (TKeptObject<IWptWaypoint> &place : FCandidates.Places) place.OnGone = [this] { ObjectsGone(); };
    FModel1->EndReset();
    FUpdating = false;
    UpdateControls();
    // A filter ticked while a text stands narrows the new list by it as well.
    if (!ComboSearch1->currentText().trimmed().isEmpty()) SearchChanged();
}

// ---- the active point ----

void TFormRoutePointSelect::SetActive(int slot, const TLanguageStrings *prompt) {
    // Only the other buttons are unchecked. The caller checks or toggles the slot's own button,
    // and a null prompt leaves the label text as it is.
    for (int i = 0; i < 3; ++i)
        if (i != slot) SlotButton(i)->setChecked(false);
    if (prompt) LabelSelectRoutePoint->setText(LanguageText(*prompt));
}

void TFormRoutePointSelect::LabelLocationValueClick(TSlotIndex slot) {
    switch (slot) {
    case SlotFrom:
        // Clicking the start's value toggles its button, just as clicking the button would.
        ButtonLocationFrom->setChecked(!ButtonLocationFrom->isChecked());
        if (ButtonLocationFrom->isChecked()) SetActive(SlotFrom, nullptr);
        LabelSelectRoutePoint->setText(LanguageText(T::PromptDepart));
        break;
    case SlotTo:
        // The destination's value only selects. Clicking it while it is active does nothing, so
        // the destination cannot be turned off this way.
        if (ActiveSlot() == SlotTo) return;
        ButtonLocationTo->setChecked(true);
        SetActive(SlotTo, &T::PromptDestination);
        break;
    case SlotVia:
        ButtonLocationVia->setChecked(!ButtonLocationVia->isChecked());
        if (ButtonLocationVia->isChecked()) SetActive(SlotVia, nullptr);
        LabelSelectRoutePoint->setText(LanguageText(T::PromptVia));
        break;
    }
    // The text searched for the point before goes first: the rebuilt list would run it again
    // and hand its first match to the point turned to now.
    EmptySearch();
    // Distances follow a new start only once the user turns to the destination or via point.
    if (slot != SlotFrom && FStartChangedFlag) {
        // FStartChangedFlag is set by TakeFirstRow when a row fills the start, and it is cleared
        // once the distances are rebuilt.
        BuildCandidateList();
        FStartChangedFlag = false;
    }
    AfterActiveChange();
}

void TFormRoutePointSelect::ButtonLocationClick(TSlotIndex slot) {
    const TLanguageStrings *prompts[] = {&T::PromptDepart, &T::PromptDestination, &T::PromptVia};
    // Qt has already toggled the button. Only a check makes it the sole active one; an uncheck
    // leaves no point active.
    if (SlotButton(slot)->isChecked()) SetActive(slot, nullptr);
    // prompts[] is indexed by slot, in the order From, To, Via.
    LabelSelectRoutePoint->setText(LanguageText(*prompts[slot]));
    AfterActiveChange();
}

void TFormRoutePointSelect::EmptySearch() {
    // Under FUpdating, neither clearing the current row nor clearing the text runs
    // Tree1FocusChanged or SearchChanged.
    FUpdating = true;
    Tree1->selectionModel()->clear();
    Tree1->setCurrentIndex({});
    ComboSearch1->setEditText(QString());
    FUpdating = false;
}

void TFormRoutePointSelect::AfterActiveChange() {
    EmptySearch();
    UpdateControls();
    UpdateLabels();
    // Focus moves to the search box only when it is enabled, which in the planner needs an active
    // point.
    if (ComboSearch1->isEnabled()) ComboSearch1->setFocus();
}

void TFormRoutePointSelect::UseViaClicked() {
    const bool on = CheckUseVia->isChecked();
    LabelLocationVia->setEnabled(on);
    LabelLocationViaValue->setEnabled(on);
    ButtonLocationVia->setEnabled(on);
    if (on) {
        // Turning via on toggles its button on and makes it the active point at once.
        LabelLocationValueClick(SlotVia);
    } else {
        // Turning via off empties it and makes the destination active.
        FVia.Kind = RouteSlotKind::None;
        FVia.ClearObjects();
        LabelLocationValueClick(SlotTo);
    }
    UpdateControls();
    UpdateLabels();
}

// ---- first page ----

void TFormRoutePointSelect::SearchChanged() {
    // Clearing the old current row under FUpdating keeps the clear from filling the active point.
    FUpdating = true;
    Tree1->selectionModel()->clear();
    Tree1->setCurrentIndex({});
    FUpdating = false;
    // SearchRows returns one visibility flag per top row, the row to focus, and whether the text
    // was empty.
    const TSearchOutcome found = SearchRows(FCandidates.Rows, FCandidates.Places, ComboSearch1->currentText());
    for (size_t r = 0; r < FCandidates.Rows.size(); ++r) {
        Tree1->setRowHidden(int(r), {}, !found.Visible[r]);
        // An empty search shows all children again.
        if (found.Empty)
            for (size_t c = 0; c < FCandidates.Rows[r]->Children.size(); ++c)
                Tree1->setRowHidden(int(c), FModel1->index(int(r), 0), false);
    }
    UpdateControls();  // the special rows follow the active point, not the search
    // A row can be focused only if it is shown and offered to the active point, so the current
    // position is never taken as a destination.
    auto takeable = [this](int r) { return !Tree1->isRowHidden(r, {}) && FCandidates.Rows[size_t(r)]->Offered; };
    int focus = found.Focus;
    // With no text, the tree collapses and the first takeable row gets focus. A suggested match
    // that cannot be taken gets none.
    if (found.Empty) {
        Tree1->collapseAll();
        focus = -1;
        for (size_t r = 0; r < FCandidates.Rows.size() && focus < 0; ++r)
            if (takeable(int(r))) focus = int(r);
    } else if (focus >= 0 && !takeable(focus)) {
        focus = -1;
    }
    if (focus < 0) return;
    const QModelIndex index = FModel1->index(focus, 0);
    // This runs Tree1FocusChanged, so the focused match fills the active point.
    Tree1->setCurrentIndex(index);
    Tree1->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

bool TFormRoutePointSelect::FocusRowOf(const NavObject *obj, uint8_t kind) {
    // Searches one level fully before descending into the children of its rows. A null obj matches
    // any row of the given kind.
    std::function<TNodeData *(const TNodeList &)> find = [&](const TNodeList &rows) -> TNodeData * {
        for (const auto &row : rows)
            if (row->Kind == kind && (row->Obj == obj || !obj)) return row.get();
        for (const auto &row : rows)
            if (TNodeData *child = find(row->Children)) return child;
        return nullptr;
    };
    TNodeData *row = find(FCandidates.Rows);
    if (!row) return false;
    const QModelIndex index = FModel1->IndexOf(row);
    if (row->Parent) Tree1->expand(index.parent());
    Tree1->setCurrentIndex(index);
    // The result tells whether the view actually made that row current.
    return Tree1->currentIndex() == index;
}

bool TFormRoutePointSelect::FocusSecondRow(const QString &name) {
    // Only top-level rows are matched, by exact name, and the first match wins.
    for (const auto &row : FSecondRows)
        if (row->Name == name) {
            Tree2->setCurrentIndex(FModel2->IndexOf(row.get()));
            return true;
        }
    return false;
}

void TFormRoutePointSelect::Tree1FocusChanged() {
    // Changes made by the code itself are ignored.
    if (FUpdating) return;
    TNodeData *row = FModel1->Row(Tree1->currentIndex());
    if (!row) return;
    TakeFirstRow(row, true);
    UpdateLabels();
}

// The row becomes the active point; setNames False keeps the names (Previous).
void TFormRoutePointSelect::TakeFirstRow(TNodeData *row, bool setNames) {
    // In single mode every row fills the destination.
    const int active = FSingle ? int(SlotTo) : ActiveSlot();
    if (active < 0) return;
    TRoutePointSlot &slot = *SlotPtr(active);
    // The previous objects are cleared first, so only the field for the row's kind ends up set.
    slot.ClearObjects();
    if (setNames) {
        slot.Name = row->Name;
        slot.Name2.clear();
    }
    bool next = false;
    switch (row->Kind) {
    case RouteRowKind::CurrentPosition: slot.Kind = RouteSlotKind::CurrentPosition; break;
    case RouteRowKind::Home: slot.Kind = RouteSlotKind::Home; break;
    case RouteRowKind::Fairway: slot.Kind = RouteSlotKind::Object; slot.Fairway = row->Fairway(); next = true; break;
    case RouteRowKind::FairwayPart: slot.Kind = RouteSlotKind::Object; slot.Part = row->Part(); next = true; break;
    case RouteRowKind::Struct: slot.Kind = RouteSlotKind::Object; slot.Struct = row->Struct(); break;
    case RouteRowKind::Waypoint: slot.Kind = RouteSlotKind::Object; slot.Waypoint = row->Waypoint(); break;
    // Rows of other kinds keep the slot's kind, with its objects cleared.
    default: break;
    }
    // Fairway and fairway part rows lead to the second page to narrow the choice, so the button
    // reads Next.
    ButtonOk->setText(LanguageText(next ? T::Next : KvStr::BtnOK));
    // "Next" leads to the second page; OK needs a destination that resolves.
    if (next && slot.HasObject()) ButtonOk->setEnabled(true);
    else EnableOk(active != SlotTo);
    // The flag makes LabelLocationValueClick rebuild the distances when the user next turns to the
    // destination or via point.
    if (active == SlotFrom) FStartChangedFlag = true;
}

// The view reports no double click on an expand button, which therefore only expands.
void TFormRoutePointSelect::Tree1DoubleClicked() {
    TRoutePointSlot *slot = FSingle ? &FTo : ActivePtr();
    if (!slot) return;
    // A slot that still needs the second page opens it. Otherwise, a destination holding a
    // waypoint or structure that resolves closes the dialog.
    if (slot->NeedsSecondPage() && FModel1->Row(Tree1->currentIndex())) OpenSecondPage();
    else if ((FTo.Waypoint || FTo.Struct) && ToResolvable()) AcceptChoice();
}

void TFormRoutePointSelect::AcceptChoice() {
    TGeoPoint ship{};
    const bool shipValid = FEnv && FEnv->Boat && FEnv->Boat->GetPosition(ship);
    // Single mode has one point and nothing to compare.
    if (!FSingle) {
        const TLanguageStrings *refusal = nullptr;
        // The points join the network as the plan will join them: for a boat of the active
        // boat's size, with the mast as the route defaults set it for the new route.
        TNetworkJoin join;
        if (FEnv) {
            TWptRouteDefaults defaults;
            _GetWptRouteDefaults(defaults);
            // The lambda takes the environment and the mast mode by value, so it stays usable
            // after this block ends.
            join = [env = FEnv, mastMode = defaults.MastMode](const TGeoPoint &at, IWWSection *&section, double &offset) {
                return env->NetworkJoinPlace(at, mastMode, section, offset);
            };
        }
        // Two consecutive points at one place get a warning, and the dialog stays open for a new
        // choice.
        switch (FindOnePlaceLeg(FFrom, FVia, FTo, FNetwork, shipValid ? &ship : nullptr, FHome, join)) {
        case TOnePlaceLeg::StartAndDestination: refusal = &T::SamePlace; break;
        case TOnePlaceLeg::StartAndVia: refusal = &T::SamePlaceStartVia; break;
        case TOnePlaceLeg::ViaAndDestination: refusal = &T::SamePlaceViaDestination; break;
        case TOnePlaceLeg::None: break;
        }
        if (refusal) {
            MsgBox(LanguageText(*refusal), mtWarning, MsgButtons({mbOK}));
            return;
        }
    }
    accept();
}

void TFormRoutePointSelect::OkClicked() {
    // On the second page, OK closes the dialog in single mode; in the planner it goes back to the
    // first page so the other points can be picked.
    if (SecondPageActive()) {
        if (FSingle) accept();
        else ShowFirstPage();
        return;
    }
    TRoutePointSlot *slot = FSingle ? &FTo : ActivePtr();
    // Whether a first-page row is current decides between accepting and opening the second page.
    const bool focused = FModel1->Row(Tree1->currentIndex()) != nullptr;
    // With no current row and a usable destination, OK closes. With a current row whose slot needs
    // the second page, it opens that page. Otherwise it closes when the destination is usable and
    // does nothing when it is not.
    if (!focused && FTo.IsSet() && ToResolvable()) {
        AcceptChoice();
    } else if (focused && slot && slot->NeedsSecondPage()) {
        OpenSecondPage();
    } else if (FTo.IsSet() && ToResolvable()) {
        AcceptChoice();
    }
}

// ---- second page ----

void TFormRoutePointSelect::OpenSecondPage() {
    // The second page closes or returns with OK, so the Next caption goes.
    ButtonOk->setText(LanguageText(KvStr::BtnOK));
    ButtonPrev->show();
    TRoutePointSlot *slot = FSingle ? &FTo : ActivePtr();
    // FUpdating keeps the reset and the cleared search from running Search2Changed and
    // Tree2FocusChanged early.
    FUpdating = true;
    FModel2->BeginReset();
    // Without an active point the second page is empty.
    if (slot) BuildSecondPage(*slot, FSecondRows);
    else FSecondRows.clear();
    WatchRows(FSecondRows, [this] { ObjectsGone(); });
    FModel2->EndReset();
    EditSearch2->clear();
    FUpdating = false;
    // The page is switched before a row is made current, because Tree2FocusChanged acts only while
    // the second page is shown.
    Pages->setCurrentIndex(1);
    // With rows, the first becomes current and runs Tree2FocusChanged. With none, the handler is
    // called directly, which clears the slot's second-page choice and turns OK off.
    if (!FSecondRows.empty()) Tree2->setCurrentIndex(FModel2->index(0, 0));
    else Tree2FocusChanged();
    EditSearch2->setFocus();
}

void TFormRoutePointSelect::Tree2FocusChanged() {
    if (FUpdating || !SecondPageActive()) return;
    const int active = FSingle ? int(SlotTo) : ActiveSlot();
    if (active < 0) return;
    TRoutePointSlot &slot = *SlotPtr(active);
    // The slot's objects and second name are reset and then set from the row, so a row of any
    // other kind leaves only Name2 set.
    slot.ClearObjects();
    slot.Name2.clear();
    TNodeData *row = FModel2->Row(Tree2->currentIndex());
    if (row) {
        slot.Name2 = row->Name;
        if (row->Kind == RouteRowKind::Fairway) slot.Fairway = row->Fairway();
        if (row->Kind == RouteRowKind::FairwayPart) slot.Part = row->Part();
        if (row->Kind == RouteRowKind::Section) {
            slot.Section = row->Section();
            // A section row also gives the position along the section.
            slot.Position = row->Position;
        }
    }
    // In the planner OK here only returns to the first page, so a start or via point can be
    // chosen before the destination; closing needs a destination that resolves.
    ButtonOk->setEnabled(row && (!FSingle || ToResolvable()));
    UpdateLabels();
}

void TFormRoutePointSelect::Search2Changed() {
    if (FUpdating) return;
    // One visibility flag comes back per row. The first visible row becomes current and so fills
    // the active point.
    const std::vector<bool> visible = SearchSecondRows(FSecondRows, EditSearch2->text());
    int first = -1;
    for (size_t r = 0; r < visible.size(); ++r) {
        Tree2->setRowHidden(int(r), {}, !visible[r]);
        if (visible[r] && first < 0) first = int(r);
    }
    // An empty search collapses the list.
    if (EditSearch2->text().trimmed().isEmpty()) Tree2->collapseAll();
    if (first >= 0) Tree2->setCurrentIndex(FModel2->index(first, 0));
}

void TFormRoutePointSelect::Tree2DoubleClicked() {
    if (FSingle) {
        // Single mode closes on a set destination. The planner goes back to the first page once
        // the active point holds an object.
        if (FTo.IsSet()) accept();
        return;
    }
    TRoutePointSlot *slot = ActivePtr();
    if (slot && slot->HasObject()) ShowFirstPage();
}

void TFormRoutePointSelect::ShowFirstPage() {
    ButtonPrev->hide();
    // OK here follows the destination alone, and AfterActiveChange then empties the search.
    ButtonOk->setEnabled(FTo.Kind != RouteSlotKind::None && ToResolvable());
    Pages->setCurrentIndex(0);
    AfterActiveChange();
}

void TFormRoutePointSelect::ObjectsGone() {
    // The rebuild runs later through FRefresh, not inside the notification of the object that went
    // away.
    FRefresh.Post(this, [this] {
        // A missing network is taken from the environment if it has one now.
        if (!FNetwork && FEnv) FNetwork = FEnv->WaterwayNetwork;
        // The rebuilt list chooses nothing: a search run again would fill the active point
        // with its first match, and the first page starts with an empty search box anyway.
        EmptySearch();
        BuildCandidateList();
        // The second page's rows belong to the slot's fairway; the user starts from the first.
        ShowFirstPage();
        UpdateLabels();
    });
}

void TFormRoutePointSelect::PrevClicked() {
    ButtonPrev->hide();
    // OK stays off unless the first page's row is taken again below.
    ButtonOk->setEnabled(false);
    Pages->setCurrentIndex(0);
    ComboSearch1->setFocus();
    TRoutePointSlot *slot = FSingle ? &FTo : ActivePtr();
    if (!slot) return;
    // The second page's object goes. The row still current on the first page restores the slot's
    // kind and object while keeping its names.
    slot->ClearObjects();
    if (TNodeData *row = FModel1->Row(Tree1->currentIndex())) TakeFirstRow(row, false);
}

// ---- departure time ----

void TFormRoutePointSelect::StartTimeNow() {
    // -1 stands for departing now.
    FDepartureTime = -1.0;
    UpdateLabels();
}

void TFormRoutePointSelect::StartTimeCustom() {
    TDateTime value = FDepartureTime;
    // With no time chosen, the picker starts at the next day at 10:00 local time: with day-based
    // TDateTime values, floor gives today's midnight, 1 adds a day and 10/24 adds ten hours.
    if (value <= -1.0) value = std::floor(GetLocalDateTime(GlobalTimeZones()->GetNowUTC())) + 1.0 + 10.0 / 24.0;
    // A cancelled picker leaves the time as it was.
    if (TFormSelectDateTime::Execute(LanguageText(T::SelectStartTime), true, value)) FDepartureTime = value;
    UpdateLabels();
}

// ---- entry points ----

TFormRoutePointSelect::TPrompter TFormRoutePointSelect::SetPrompter(TPrompter prompter) {
    // Returns the prompter it replaces, so a caller can put it back. An empty prompter makes Run
    // use exec again.
    TPrompter previous = std::move(Prompter());
    Prompter() = std::move(prompter);
    return previous;
}

namespace {

// A set prompter runs instead of the modal loop, and its return value is taken as the dialog's
// result.
int Run(TFormRoutePointSelect &form) { return Prompter() ? Prompter()(form) : form.exec(); }

// ResolveSlot into the selection's kept objects.
bool ResolveKept(const TRoutePointSlot &slot, IWWNetwork *network, const TGeoPoint *ship, const TGeoPoint &home,
                 TKeptObject<IWWSection> &section, double &position, TKeptObject<IWptWaypoint> &waypoint) {
    // The kept objects are passed as raw pointers and written back, so whatever ResolveSlot sets
    // replaces what was kept.
    IWWSection *s = section;
    IWptWaypoint *w = waypoint;
    const bool resolved = ResolveSlot(slot, network, ship, home, s, position, w);
    section = s;
    waypoint = w;
    return resolved;
}

void RememberDestination(const TFormRoutePointSelect &form, const TRoutePointSelection &sel) {
    TRecentSearch entry;
    entry.IsWaypoint = sel.ToWaypoint != nullptr;
    // The entry finds the object again by GUID: the waypoint's when there is one, otherwise the
    // section's.
    const TGUID *guid = sel.ToWaypoint ? sel.ToWaypoint->GetGUID() : sel.ToSection ? sel.ToSection->GetGUID() : nullptr;
    if (!guid) return;  // a destination that did not resolve has nothing to find again
    entry.ObjectGUID = *guid;
    entry.SearchName = form.Slot(TFormRoutePointSelect::SlotTo).Name;
    // Only a section needs a position, so waypoints store -1.
    entry.SectionPos = sel.ToWaypoint ? -1.0 : sel.ToPos;
    SaveRecentSearch(GetAppReg(), form.RecentSearches(), entry);
}

}  // namespace

bool TFormRoutePointSelect::SelectRoutePoints(TMarivoNavEnv *env, IWWNetwork *network,
                                              TRoutePointSelection &selection, bool &departureSet,
                                              bool &fromCurrentPosition, bool &startChanged,
                                              bool &sailingTimes, double &departure, int32_t &routeMode,
                                              int32_t &waterBodies) {
    // Planner mode, starting from the caller's mode and water bodies.
    TFormRoutePointSelect form(false, waterBodies, routeMode, network, env);
    const int result = Run(form);
    // The outputs are reset before the result is checked, so a cancelled dialog leaves an empty
    // selection, no departure and departure -1, while routeMode and waterBodies keep their values.
    selection = TRoutePointSelection{};
    departureSet = false;
    departure = -1.0;
    if (result != QDialog::Accepted) return false;
    // From here the mode and water bodies are written back, even if the destination then turns out
    // to be unset.
    routeMode = form.FRouteMode;
    waterBodies = form.FWaterBodies;
    TGeoPoint ship{};
    // The boat's position is passed to the resolution only when the boat reports one.
    const bool shipValid = env && env->Boat && env->Boat->GetPosition(ship);
    startChanged = form.StartChanged();
    selection.FromKind = form.FFrom.Kind;
    sailingTimes = false;
    const TGeoPoint home = form.FHome;
    ResolveKept(form.FFrom, network, shipValid ? &ship : nullptr, home, selection.FromSection, selection.FromPos,
                selection.FromWaypoint);
    fromCurrentPosition = form.FFrom.Kind == RouteSlotKind::CurrentPosition;
    ResolveKept(form.FVia, network, shipValid ? &ship : nullptr, home, selection.ViaSection, selection.ViaPos,
                selection.ViaWaypoint);
    ResolveKept(form.FTo, network, shipValid ? &ship : nullptr, home, selection.ToSection, selection.ToPos,
                selection.ToWaypoint);
    // Without a set destination the call returns false, although the selection was already
    // resolved.
    const bool ok = form.FTo.IsSet();
    if (!ok) return false;
    if (form.FDepartureTime > -1.0) {
        departureSet = true;
        // The chosen time is local, and it is returned in UTC.
        departure = GetDateTimeUTC(form.FDepartureTime);
    }
    RememberDestination(form, selection);
    return true;
}

bool TFormRoutePointSelect::SelectLocation(TMarivoNavEnv *env, IWWNetwork *network,
                                           TRoutePointSelection &selection, int32_t &waterBodies) {
    // Single mode, with route mode 0 since no route is planned.
    TFormRoutePointSelect form(true, waterBodies, 0, network, env);
    const int result = Run(form);
    // The caller's FromKind survives the reset of the selection.
    const uint8_t fromKind = selection.FromKind;
    selection = TRoutePointSelection{};
    selection.FromKind = fromKind;
    if (result != QDialog::Accepted) return false;
    waterBodies = form.FWaterBodies;
    const TGeoPoint home = form.FHome;
    // No boat position is given, so the destination resolves against the network and home only. A
    // failure returns false and stores no recent search.
    if (!ResolveKept(form.FTo, network, nullptr, home, selection.ToSection, selection.ToPos, selection.ToWaypoint))
        return false;
    RememberDestination(form, selection);
    return true;
}
