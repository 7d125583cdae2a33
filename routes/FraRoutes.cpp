/*
 * Shows the route table panel: a chooser of the manager's routes, a table of rows that the core
 * library builds from the chosen route's plan, an options menu for columns, printing, export,
 * filter and font size, and a footer with the arrival time and plan mode. The chosen route is held
 * by pointer and by GUID, and Route() checks both against the waypoint manager before each use, so
 * a freed route reads as none. Filter, font size, column layout and last route are kept in the
 * registry. Dispatcher notifications rebuild the route list or the rows, or switch the shown
 * route, and route editing hides the chooser and lets the table post point selections.
 */
#include "routes/FraRoutes.h"

#include "base/graphics/KvImageList.h"
#include "base/graphics/KvNightScreen.h"
#include "base/registry/KvRegistry.h"
#include "base/strings/KvStrUtils.h"
#include "base/units/KvUnitsTime.h"
#include "base/waypoints/KvWaypoints.h"
#include "routes/FraRoutesTexts.h"
#include "routes/FrmColumns.h"
#include "navenv/MarivoDraw.h"
#include "navenv/MarivoNavEnv.h"

#include <KvLibNav6/KvAppReg.h>
#include <KvLibNav6/KvBoatDef.h>
#include <KvLibNav6/KvGraphics.h>
#include <KvLibNav6/KvNavBoat.h>
#include <KvLibNav6/KvNavEnv.h>
#include <KvLibNav6/KvPlanner.h>
#include <KvLibNav6/KvUnits.h>
#include <KvLibNav6/KvWaypoints.h>

#include <QActionGroup>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

namespace {

// A null route always counts as held, even with no manager, while a non-null route with no manager
// is never held. Otherwise the manager's routes are scanned by address only, so a freed route
// never has to be read.
bool HoldsRoute(IWptManager *manager, const IWptRoute *route) {
    if (!manager || !route) return route == nullptr;
    for (int32_t i = manager->GetRouteCount() - 1; i >= 0; --i)
        if (manager->GetRoute(i) == route) return true;
    return false;
}

// Whether the route list names the route; a route the manager does not hold (compared by
// address alone: a posted route may be gone) has nothing to list.
bool Listed(const QComboBox *combo, IWptManager *manager, IWptRoute *route) {
    // A route that is null or not held gives true: there is nothing to list, so the caller does
    // not refill. A held route without a GUID also counts as listed, because its entry can't be
    // found by GUID.
    if (!route || !HoldsRoute(manager, route)) return true;
    const TGUID *guid = route->GetGUID();
    return !guid || combo->findData(GUIDToStr(*guid)) >= 0;
}

// LoadImages reads rtenode0.svg to rtenode22.svg, so the image list always gets 23 entries.
constexpr int ImageCount = 23;

IAppReg *Reg() { return GetAppReg(); }

// A stored filter number; anything the menu does not offer gives "all".
int StoredFilter(int value) {
    // Only these two values pass unchanged, and All passes by the fallback. A stored
    // BridgesAndLocks, a negative number or an out-of-range number all read as All, so the menu
    // always has a visible action to check.
    return value == RteFilter::RoutePointsOnly || value == RteFilter::ObstaclesOnly ? value : RteFilter::All;
}

}  // namespace

// The order of setup matters. FFilter must be read before BuildMenu checks the matching action.
// The images must exist before BuildControls hands them to the row delegate. The font actions
// built by BuildMenu must exist before LoadColumns checks one and UpdateTexts names them. The rows
// are built before the footer reads the shown route.
TFrameRoutes::TFrameRoutes(QWidget *panel, TMarivoNavEnv &env) : TFrameScaled(panel), FEnv(env) {
    setObjectName(QStringLiteral("FrameRoutes"));
    FFilter = StoredFilter(RegReadIntegerDef(Reg(), AppRegRoot::Product, RouteTableKey,
                                             RegName(u"Filter"), RteFilter::All));
    // BuildRows reads the mask rather than the filter number. SetFilter keeps the two in step.
    FFilterMask = RteFilterMask(FFilter);
    FImages = new TImageList(24, 24, this);
    LoadImages();
    // The image list is registered with the night screen here and removed in the destructor, so
    // the two calls stay paired.
    NightScreenAddImageList(NightScreen(), FImages);
    BuildControls();
    BuildMenu();
    LoadColumns();
    UpdateTexts();
    RebuildRows();
    UpdateStatusBar();
    // The frame subscribes only when a core environment exists, and the destructor unsubscribes
    // under the same test. The pointer passed here comes back as data in Notify.
    if (FEnv.CoreEnv) FEnv.CoreEnv->GetDispatcher()->Subscribe(&TFrameRoutes::Notify, this);
    ScaleToScreen();
}

TFrameRoutes::~TFrameRoutes() {
    if (FEnv.CoreEnv) FEnv.CoreEnv->GetDispatcher()->Unsubscribe(&TFrameRoutes::Notify, this);
    NightScreenRemoveImageList(NightScreen(), FImages);
}

// Static trampoline for the dispatcher. data is the frame given to Subscribe, and a null
// notification is dropped.
void TFrameRoutes::Notify(void *data, TNavNotification *n) {
    if (n) static_cast<TFrameRoutes *>(data)->OnEnvNotification(*n);
}

void TFrameRoutes::LoadImages() {
    for (int i = 0; i < ImageCount; ++i) {
        QImageReader reader(FEnv.ImagesFolder + QStringLiteral("rtenode%1.svg").arg(i));
        reader.setScaledSize(QSize(24, 24));
        QImage image = reader.read();
        // An image that is missing or unreadable becomes a transparent 24×24 one. Every loop pass
        // still adds exactly one image, so image i stays at index i for the delegate.
        if (image.isNull()) {
            image = QImage(24, 24, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
        }
        FImages->Add(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
}

void TFrameRoutes::BuildControls() {
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    FChoicePanel = new QWidget(this);
    auto *row = new QHBoxLayout(FChoicePanel);
    row->setContentsMargins(4, 4, 4, 4);
    FRouteLabel = new QLabel(FChoicePanel);
    FCombo = new QComboBox(FChoicePanel);
    FCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    FCombo->setMinimumContentsLength(20);
    FOptions = new QToolButton(FChoicePanel);
    FOptions->setPopupMode(QToolButton::InstantPopup);
    row->addWidget(FRouteLabel);
    row->addWidget(FCombo, 1);
    row->addWidget(FOptions);
    outer->addWidget(FChoicePanel);

    FTree = new QTreeView(this);
    FModel = new TRouteTableModel(FTree);
    // The model has no state of its own for context, edit rules or titles; each callback asks the
    // frame at the moment it is needed. The titles depend on whether the active boat is electric.
    FModel->Context = [this] { return CellContext(); };
    FModel->Editable = [this](int r, int c) { return CanEdit(r, c); };
    FModel->EditText = [this](int r, int c) { return EditText(r, c); };
    FModel->Commit = [this](int r, int c, const QString &text) { return CommitEdit(r, c, text); };
    FModel->Title = [this](int column) {
        return RouteColumnTitle(column, FEnv.ActiveBoatDef && FEnv.ActiveBoatDef->GetElectric());
    };
    FHeader = new TRouteHeaderView(FTree);
    FHeader->UnitText = [this](int column) { return RouteUnitText(column, CellContext(), false); };
    FTree->setHeader(FHeader);
    FTree->setModel(FModel);
    FDelegate = new TRouteRowDelegate(FModel, FImages, FTree);
    FDelegate->State = [this](int r) { return PaintState(r); };
    // The delegate is in editing mode exactly when the route chooser is hidden, which RouteEditOn
    // sets.
    FDelegate->Editing = [this] { return !FRouteChoiceVisible; };
    FTree->setItemDelegate(FDelegate);
    FTree->setRootIsDecorated(false);
    FTree->setUniformRowHeights(true);
    FTree->setAllColumnsShowFocus(true);
    FTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    FTree->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    // The filter is installed on both widgets. The tree gives key presses to KeyPressed, and the
    // viewport is watched for resize, paint and wheel events in eventFilter.
    FTree->viewport()->installEventFilter(this);
    FTree->installEventFilter(this);
    FTree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FTree, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        const QModelIndex i = FTree->indexAt(at);
        // A menu pops up only over a valid cell and only when CopyMenuFor offers one for that
        // cell.
        if (QMenu *m = i.isValid() ? CopyMenuFor(i.row(), i.column()) : nullptr)
            m->popup(FTree->viewport()->mapToGlobal(at));
    });
    FHeader->setContextMenuPolicy(Qt::CustomContextMenu);
    outer->addWidget(FTree, 1);

    FStatus = new QStatusBar(this);
    FStatus->setSizeGripEnabled(false);
    FEta = new QLabel(FStatus);
    FMode = new QLabel(FStatus);
    // 200 pixels at 96 dpi, scaled with the screen. At 144 dpi the ETA label is at least 300
    // pixels wide.
    FEta->setMinimumWidth(200 * ScreenDpi() / 96);
    FStatus->addWidget(FEta);
    FStatus->addWidget(FMode, 1);
    outer->addWidget(FStatus);

    // The entry is resolved again by its GUID. If the route has gone, the list is refilled and
    // SetRoute(nullptr) empties the table.
    connect(FCombo, &QComboBox::activated, this, [this](int index) {
        IWptRoute *route = ListedRoute(index);
        // A route dropped since the list was filled (a navigate-to or default route) is
        // gone from the list as well.
        if (!route) FillRouteList();
        SetRoute(route);
    });
    connect(FTree->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { RowFocused(current); });
    connect(FTree, &QTreeView::doubleClicked, this, [this](const QModelIndex &i) { RowDoubleClicked(i); });
    connect(FHeader, &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        // Code sets FLoadingColumns while it resizes, so only user drags get past this test.
        // Column 0 is never stored.
        if (FLoadingColumns || column <= 0) return;
        // A width the user sets is kept: the column no longer follows its contents.
        FFitColumn[size_t(column)] = false;
        // Column 1 is the one FillTableWidth stretches. FNameWidth keeps the user's width as the
        // least it may shrink to.
        if (column == 1) FNameWidth = width;
        RouteWriteColumnWidth(column, width);
        FillTableWidth();
    });
    connect(FHeader, &QHeaderView::sectionMoved, this, [this] { ColumnMoved(); });
    connect(FHeader, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { FMenu->popup(FHeader->mapToGlobal(at)); });
}

void TFrameRoutes::BuildMenu() {
    FMenu = new QMenu(this);
    FOptions->setMenu(FMenu);
    FSelectColumns = FMenu->addAction(QString());
    FRestoreColumns = FMenu->addAction(QString());
    connect(FSelectColumns, &QAction::triggered, this, [this] { SelectColumns(); });
    connect(FRestoreColumns, &QAction::triggered, this, [this] { RestoreColumns(); });
    FMenu->addSeparator();
    FPrint = FMenu->addAction(QString());
    FExport = FMenu->addAction(QString());
    connect(FPrint, &QAction::triggered, this, [this] { PrintOverview(); });
    connect(FExport, &QAction::triggered, this, [this] { ExportOverview(); });
    FMenu->addSeparator();
    FFilterGroup = new QActionGroup(this);
    // The menu's order; the two structure filters are never shown.
    for (int f : {RteFilter::All, RteFilter::BridgesAndLocks, RteFilter::ObstaclesOnly, RteFilter::BridgesToOperate,
                  RteFilter::RoutePointsOnly}) {
        QAction *a = FMenu->addAction(QString());
        a->setCheckable(true);
        a->setData(f);
        a->setChecked(f == FFilter);
        // The two structure filters stay in the exclusive group while hidden. FilterAction still
        // finds them, and choosing one in code unchecks the visible actions.
        a->setVisible(f != RteFilter::BridgesAndLocks && f != RteFilter::BridgesToOperate);
        FFilterGroup->addAction(a);
        connect(a, &QAction::triggered, this, [this, f] { SetFilter(f); });
    }
    FMenu->addSeparator();
    FFontGroup = new QActionGroup(this);
    // 8, 10 and 12 points are the only sizes that LoadColumns and SetFontSize accept. FontAction
    // is called on them without a null check.
    for (int points : {8, 10, 12}) {
        QAction *a = FMenu->addAction(QString());
        a->setCheckable(true);
        a->setData(points);
        FFontGroup->addAction(a);
        connect(a, &QAction::triggered, this, [this, points] { SetFontSize(points); });
    }
}

// Returns null when no action carries the number, and SetFilter checks for that.
QAction *TFrameRoutes::FilterAction(int filter) const {
    for (QAction *a : FFilterGroup->actions())
        if (a->data().toInt() == filter) return a;
    return nullptr;
}

QAction *TFrameRoutes::FontAction(int points) const {
    for (QAction *a : FFontGroup->actions())
        if (a->data().toInt() == points) return a;
    return nullptr;
}

void TFrameRoutes::LoadColumns() {
    const TRouteColumnLayout layout = RouteLoadColumns();
    // A column with no stored width follows its contents until the user or the dialog gives it a
    // width.
    for (const TRouteColumnState &c : layout) FFitColumn[size_t(c.Column)] = !c.StoredWidth;
    ApplyColumnLayout(layout);
    int size = RegReadIntegerDef(Reg(), AppRegRoot::Product, RouteTableKey, RegName(u"FontSize"), 10);
    // Any other stored size falls back to 10, so FontAction(size) below always finds an action.
    if (size != 8 && size != 12) size = 10;
    FFontSize = size;
    FontAction(size)->setChecked(true);
    QFont f = FTree->font();
    f.setPointSize(size);
    FTree->setFont(f);
}

// The states are sorted by position and each column is moved to its place in rising order. After
// step k, places 0 to k hold their final columns. For example, positions {column 2: 0, column 0:
// 1} first move column 2 to place 0, then column 0 to place 1.
void TFrameRoutes::ApplyColumnLayout(const TRouteColumnLayout &layout) {
    // The flag silences the resize and move handlers while the layout is applied, so the registry
    // is not rewritten and the fit flags stay as loaded.
    FLoadingColumns = true;
    std::vector<const TRouteColumnState *> byPlace;
    for (const TRouteColumnState &s : layout) byPlace.push_back(&s);
    std::sort(byPlace.begin(), byPlace.end(), [](auto *a, auto *b) { return a->Position < b->Position; });
    for (int place = 0; place < int(byPlace.size()); ++place) {
        const TRouteColumnState &s = *byPlace[size_t(place)];
        FHeader->moveSection(FHeader->visualIndex(s.Column), place);
        FHeader->resizeSection(s.Column, s.Width);
        FHeader->setSectionHidden(s.Column, !s.Visible);
        if (s.Column == 1) FNameWidth = s.Width;
    }
    FLoadingColumns = false;
    // This runs after the flag is cleared. FillTableWidth keeps the flag set during its own resize
    // anyway.
    FillTableWidth();
}

// One drag shifts the places of other columns too, so every column's place is written again.
void TFrameRoutes::ColumnMoved() {
    if (FLoadingColumns) return;
    for (int column = RouteColumnCount - 1; column >= 0; --column)
        RouteWriteColumnPosition(column, FHeader->visualIndex(column));
}

void TFrameRoutes::RestoreColumns() { ApplyColumnLayout(RouteRestoreColumns()); }

void TFrameRoutes::SelectColumns() {
    TColumnDescList list;
    std::array<bool, RouteColumnCount> wasHidden{};
    for (int place = 0; place < FHeader->count(); ++place) {
        const int column = FHeader->logicalIndex(place);
        // Column 0 and columns RouteColumnAvailable rejects are never offered. The dialog's places
        // therefore start after column 0, which is why each new position below is i + 1.
        if (column == 0 || !RouteColumnAvailable(column)) continue;
        wasHidden[size_t(column)] = FHeader->isSectionHidden(column);
        // A hidden section measures 0: a column keeps the width it had when shown.
        list.Add(FModel->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(), column,
                 OverviewWidth(column), column == 1, !wasHidden[size_t(column)]);
    }
    const TRestoreDefaults defaults = [](int index, bool &visible, int &width) {
        const TRouteColumnDef def = RouteColumnDef(index);
        visible = def.Visible;
        width = def.Width;
    };
    if (!ExecuteColumnsDialog(list, ColumnsFlag::Reorder | ColumnsFlag::Restore, defaults, this)) return;
    FLoadingColumns = true;
    for (int i = 0; i < list.Count(); ++i) {
        const TColumnDescriptor &d = list.Items(i);
        // Column 1 is forced visible whatever the dialog returns, because the table's width
        // depends on it.
        const TRouteColumnState state{d.Index, d.Visible || d.Index == 1, d.Width, i + 1};
        FHeader->moveSection(FHeader->visualIndex(d.Index), state.Position);
        FHeader->setSectionHidden(d.Index, !state.Visible);
        FHeader->resizeSection(d.Index, d.Width);
        RouteWriteColumn(state);
        // A column just turned on widens to what it shows; the others keep the width chosen.
        FFitColumn[size_t(d.Index)] = state.Visible && wasHidden[size_t(d.Index)];
        if (d.Index == 1) FNameWidth = d.Width;
    }
    FLoadingColumns = false;
    // The widths from fitting are stored only for columns that fit their contents. The others were
    // already written with the width the dialog chose.
    FitColumnsToContents();
    for (int i = 0; i < list.Count(); ++i)
        if (const int column = list.Items(i).Index; FFitColumn[size_t(column)])
            RouteWriteColumnWidth(column, FHeader->sectionSize(column));
}

void TFrameRoutes::UpdateTexts() {
    FRouteLabel->setText(LanguageText(RouteText::Route) + u':');
    FOptions->setText(LanguageText(RouteText::Options));
    FSelectColumns->setText(LanguageText(RouteText::SelectColumns) + QStringLiteral("..."));
    FRestoreColumns->setText(LanguageText(RouteText::RestoreColumns));
    FPrint->setText(LanguageText(RouteText::PrintOverview) + QStringLiteral("..."));
    FExport->setText(LanguageText(RouteText::ExportOverview) + QStringLiteral("..."));
    for (QAction *a : FFilterGroup->actions()) a->setText(RouteFilterText(a->data().toInt()));
    FontAction(8)->setText(LanguageText(RouteText::NormalFont));
    FontAction(10)->setText(LanguageText(RouteText::BiggerFont));
    FontAction(12)->setText(LanguageText(RouteText::BigFont));
    FHeader->viewport()->update();
    // A route without a name is listed by a text of the language.
    FillRouteList();
    UpdateStatusBar();
}

// ---- route choice ----

IWptRoute *TFrameRoutes::Route() {
    // The pointer is trusted only if the manager still finds the same address under the stored
    // GUID. A freed or replaced route clears FRoute, so every later caller sees no route.
    if (!FRoute) return nullptr;
    int32_t index = -1;
    IWptManager *m = FEnv.WaypointManager;
    IWptRoute *found = m && m->FindRoute(FRouteGuid, index) ? m->GetRoute(index) : nullptr;
    if (found != FRoute) FRoute = nullptr;
    return FRoute;
}

// Both the pointer and the GUID are set here. The GUID is cleared first so that a route without
// one does not inherit the previous route's GUID. Only a non-null route is written to the
// registry, so clearing the table keeps the last route for RestoreRoute.
void TFrameRoutes::SetRoute(IWptRoute *route) {
    FRoute = route;
    FRouteGuid = {};
    if (route) {
        if (const TGUID *g = route->GetGUID()) FRouteGuid = *g;
        int32_t err = 0;
        RegWriteGUID(Reg(), AppRegRoot::Product, RouteTableKey, RegName(u"Route"), FRouteGuid, err);
    }
    // Following needs all three: a route, that route being the active one, and running route
    // navigation. The value is fixed until the next SetRoute.
    FFollowed = route && route == FEnv.GetActiveRoute() && FEnv.GetRouteNavigation();
    // An unlisted route leaves the chooser with no selection (-1).
    FCombo->setCurrentIndex(route ? FCombo->findData(GUIDToStr(FRouteGuid)) : -1);
    BuildRows(nullptr);
    UpdateControls();
}

void TFrameRoutes::FillRouteList() {
    // Each row names its route by its GUID, found again when the row is chosen: the
    // manager drops a navigate-to or default route without a notice to this list.
    struct TEntry {
        QString Name;
        QString Guid;
    };
    std::vector<TEntry> entries;
    // The routes are collected from last to first. The stable sort below keeps routes with equal
    // names in that reversed manager order.
    if (IWptManager *m = FEnv.WaypointManager)
        for (int32_t i = m->GetRouteCount() - 1; i >= 0; --i)
            if (IWptRoute *r = m->GetRoute(i)) {
                const TGUID *guid = r->GetGUID();
                entries.push_back({RouteShownName(r), guid ? GUIDToStr(*guid) : QString()});
            }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TEntry &a, const TEntry &b) { return a.Name.localeAwareCompare(b.Name) < 0; });
    // The shown route is checked before the list is cleared, so a route freed since the last check
    // is not selected again. The blocker keeps the refill from firing index-change signals.
    IWptRoute *shown = Route();
    const QSignalBlocker block(FCombo);
    FCombo->clear();
    for (const TEntry &e : entries) FCombo->addItem(e.Name, e.Guid);
    FCombo->setCurrentIndex(shown ? FCombo->findData(GUIDToStr(FRouteGuid)) : -1);
    UpdateControls();
}

// Gives null for a negative index, a missing manager, item data that is not a GUID (a route that
// had none is listed with empty data), or a GUID the manager no longer finds.
IWptRoute *TFrameRoutes::ListedRoute(int index) {
    TGUID guid{};
    int32_t found = -1;
    IWptManager *m = FEnv.WaypointManager;
    if (index < 0 || !m || !TryStrToGUID(FCombo->itemData(index).toString(), guid) || !m->FindRoute(guid, found))
        return nullptr;
    return m->GetRoute(found);
}

void TFrameRoutes::RestoreRoute() {
    TGUID guid{};
    // The stored route is taken only if the chooser lists its GUID and the manager still resolves
    // it. Otherwise the table keeps whatever it shows.
    RegReadGUIDDef(Reg(), AppRegRoot::Product, RouteTableKey, RegName(u"Route"), TGUID{}, guid);
    const int index = FCombo->findData(GUIDToStr(guid));
    if (IWptRoute *r = index >= 0 ? ListedRoute(index) : nullptr) SetRoute(r);
}

// ---- rows ----

const std::vector<TRteNodeData> &TFrameRoutes::Rows() const { return FModel->Rows(); }

void TFrameRoutes::BuildRows(IWptRoutePoint *selectPoint) {
    IWptRoute *route = Route();
    TRteBuildContext c;
    c.Route = route;
    // The row builder gets Followed only while the shown route is still the active one. A route
    // that stopped being active is built as a plain plan.
    c.Followed = FFollowed && route == FEnv.GetActiveRoute();
    c.BoatDef = FEnv.ActiveBoatDef;
    // Without a planner, the water level passed to the builder is 0.
    c.NAPWaterLevel = FEnv.Planner ? FEnv.Planner->GetNAPWaterLevel() : 0.0f;
    c.Mask = FFilterMask;
    c.NoticeValidity = NoticeValidity;
    {
        // Selection signals are blocked while the rows are swapped, so RowFocused does not post a
        // point selection for a rebuild the user did not cause.
        const QSignalBlocker block(FTree->selectionModel());
        FModel->SetRows(RteBuildRows(c));
        const auto &rows = FModel->Rows();
        // Rows the filter excludes stay in the model but are hidden, so row indexes match the
        // built vector for ItemOf and PaintState.
        for (int i = 0; i < int(rows.size()); ++i) FTree->setRowHidden(i, {}, !rows[size_t(i)].Visible);
    }
    // When the route is followed, the row that HeadingForRow returns is scrolled to the top. -1
    // means no navigation, and then nothing scrolls.
    const int heading = c.Followed ? HeadingForRow() : -1;
    if (heading >= 0) FTree->scrollTo(FModel->index(heading, 0), QAbstractItemView::PositionAtTop);
    // The selected point is marked again only under this bit of the filter mask.
    if ((FFilterMask & 0x001) && selectPoint) SelectPointRow(selectPoint);
    // Columns are refit only when a route has rows, so an empty table keeps its widths.
    if (route && FModel->rowCount() > 0) FitColumnsToContents();
    UpdateControls();
    // The footer's arrival is the last row's: a plan that arrives after the route was chosen
    // rebuilds the rows, and the footer with them (the tick refreshes it only while the
    // route is followed or edited).
    UpdateStatusBar();
}

void TFrameRoutes::FitColumnsToContents() {
    FLoadingColumns = true;
    // Every row counts, not only those the view has laid out yet.
    const auto &rows = FModel->Rows();
    for (int column = 0; column < FHeader->count(); ++column) {
        if (!FFitColumn[size_t(column)] || FHeader->isSectionHidden(column)) continue;
        // Column 1 starts from OverviewWidth(1), not its current size, which FillTableWidth may
        // have stretched to the viewport. Starting from that size would let the column grow but
        // never shrink back.
        int fit = std::max(column == 1 ? OverviewWidth(1) : FHeader->sectionSize(column),
                           FHeader->sectionSizeHint(column));
        for (int row = 0; row < int(rows.size()); ++row)
            if (rows[size_t(row)].Visible)
                fit = std::max(fit, TRouteRowDelegate::ContentWidth(FTree->font(), CellText(row, column), column));
        // The flag is set above, so this resize does not mark the column as sized by the user.
        FHeader->resizeSection(column, fit);
        if (column == 1) FNameWidth = fit;
    }
    FLoadingColumns = false;
    FillTableWidth();
}

void TFrameRoutes::FillTableWidth() {
    // This returns when the name column is hidden or no width is known yet, for example before any
    // layout has loaded.
    if (FHeader->isSectionHidden(1) || FNameWidth <= 0) return;
    const int others = FHeader->length() - FHeader->sectionSize(1);
    // The name column takes the space the other columns leave, but never less than FNameWidth. For
    // example, with a viewport of 800, a header length of 700 and a name section of 200, others =
    // 500 and the room is 300. If FNameWidth is 250 the column becomes 300; if it is 350 it stays
    // at 350.
    const int width = std::max(FNameWidth, FTree->viewport()->width() - others);
    if (width == FHeader->sectionSize(1)) return;
    // The resize would otherwise reach the sectionResized handler as a user change: it would turn
    // off fitting for column 1 and overwrite FNameWidth. std::exchange restores the flag for
    // callers that already hold it.
    const bool loading = std::exchange(FLoadingColumns, true);
    FHeader->resizeSection(1, width);
    FLoadingColumns = loading;
}

TRouteCellContext TFrameRoutes::CellContext() {
    TRouteCellContext c;
    c.Route = Route();
    // Navigation goes into the cell context only when the same conditions hold as for painting:
    // following, a route, and that route being active.
    c.Navigation = FFollowed && c.Route && c.Route == FEnv.GetActiveRoute() ? FEnv.GetRouteNavigation() : nullptr;
    c.Electric = FEnv.ActiveBoatDef && FEnv.ActiveBoatDef->GetElectric();
    c.UnitSmall = FEnv.UnitDistanceSmall;
    c.UnitLarge = FEnv.UnitDistanceLarge;
    c.UnitVolume = FEnv.UnitVolume;
    c.PositionFormat = FEnv.PositionFormat;
    // Without time zones, NowUTC stays at its default.
    if (ITimeZones *tz = GlobalTimeZones()) c.NowUTC = tz->GetNowUTC();
    c.NoticeTitle = NoticeTitle;
    return c;
}

QString TFrameRoutes::CellText(int row, int column) {
    return RouteCellText(FModel->Rows(), row, column, CellContext());
}

int TFrameRoutes::HeadingForRow() {
    INavRouteNavigation *nav = CellContext().Navigation;
    if (!nav) return -1;
    return RteHeadingForRow(FModel->Rows(), RteCurrentOf(nav->GetNavData(), nav->GetTargetPoint()));
}

// The night state is always filled in. The followed, current and target marks are set only when
// navigation runs on the shown, active route.
TRouteRowPaintState TFrameRoutes::PaintState(int row) {
    TRouteRowPaintState s;
    if (INightScreen *ns = NightScreen()) s.Night = ns->IsActive();
    INavRouteNavigation *nav = FFollowed && FRoute && FRoute == FEnv.GetActiveRoute() ? FEnv.GetRouteNavigation() : nullptr;
    if (!nav) return s;
    const TRteCurrent current = RteCurrentOf(nav->GetNavData(), nav->GetTargetPoint());
    const TRteNodeData *r = FModel->Row(row);
    s.Followed = true;
    s.MarkedCurrent = RteRowMarkedCurrent(FModel->Rows(), row, current);
    s.CurrentObject = r && RteIsCurrentObject(*r, current);
    // The target mark goes only on a plain point row (no item) whose point is the navigation
    // target.
    s.Target = r && !r->HasItem && r->Point && r->Point == current.Target;
    return s;
}

IWptRouteObject *TFrameRoutes::ItemOf(int row) {
    const TRteNodeData *r = FModel->Row(row);
    IWptRoute *route = Route();
    // Row data can outlive the plan it came from. The object is reached again through the route
    // point, its plan point and its object list, and null is given at any missing link.
    if (!r || !r->HasItem || !route || r->PlanIndex < 0) return nullptr;
    IWptRoutePoint *p = route->GetPoint(r->PlanIndex);
    IWptPlanPoint *plan = p ? p->GetPlanPoint() : nullptr;
    IWptRouteObjectList *list = plan ? plan->GetObjects() : nullptr;
    if (!list || r->ObjectIndex >= list->GetCount()) return nullptr;
    IWptRouteObject *o = list->GetItem(r->ObjectIndex);
    // An object whose kind differs from the row's kind is refused, so a list that changed since
    // the rows were built does not yield an unrelated object.
    return o && o->GetKind() == r->ItemKind ? o : nullptr;
}

void TFrameRoutes::SelectPointRow(IWptRoutePoint *point) {
    // Blocked, so selecting here does not go through RowFocused and post RoutePointSelected again.
    // That notification is itself one of the callers.
    const QSignalBlocker block(FTree->selectionModel());
    FTree->selectionModel()->clearSelection();
    const auto &rows = FModel->Rows();
    // A null point only clears the selection. Otherwise the first row of the point is selected and
    // centred.
    for (int i = 0; point && i < int(rows.size()); ++i) {
        if (rows[size_t(i)].Point != point) continue;
        const QModelIndex index = FModel->index(i, 1);
        FTree->selectionModel()->setCurrentIndex(
            index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        FTree->scrollTo(index, QAbstractItemView::PositionAtCenter);
        break;
    }
    FTree->viewport()->update();
}

void TFrameRoutes::RowFocused(const QModelIndex &current) {
    if (FSuppressSelect || !current.isValid()) return;
    const TRteNodeData *r = FModel->Row(current.row());
    if (!r) return;
    // A point selection is posted only while a route is edited (chooser hidden), only for a point
    // RteLivePoint still finds on the route, and only when a core environment exists.
    if (!FRouteChoiceVisible && RteLivePoint(*r, Route()) && FEnv.CoreEnv)
        FEnv.Post(NavNotify::RoutePointSelected, r->Point.get());
    FireSelect(current.row());
}

void TFrameRoutes::FireSelect(int row) {
    if (!OnSelectObject) return;
    const TRteNodeData *r = FModel->Row(row);
    if (!r) return;
    // A row that carries an object reports the object. Otherwise it reports its live point, if
    // any.
    if (IWptRouteObject *o = ItemOf(row))
        OnSelectObject(nullptr, o);
    else if (IWptRoutePoint *p = RteLivePoint(*r, Route()))
        OnSelectObject(p, nullptr);
}

void TFrameRoutes::RowDoubleClicked(const QModelIndex &index) {
    // On column 28, when CanEdit allows it, a double click opens EditVisit instead of the details.
    if (index.isValid() && index.column() == 28 && CanEdit(index.row(), 28)) {
        EditVisit(index.row());
        return;
    }
    const TRteNodeData *r = index.isValid() ? FModel->Row(index.row()) : nullptr;
    if (!r || !r->HasItem || !OnShowDetails) return;
    // The details callback is told which field to show by which argument is set: structure, notice
    // id, waypoint, or section with its position.
    switch (r->Kind) {
    case RteNodeKind::Structure:
        if (r->Struct) OnShowDetails(nullptr, r->Struct, 0.0, 0, nullptr, 0, true, 0);
        break;
    case RteNodeKind::Notice: OnShowDetails(nullptr, nullptr, 0.0, r->NoticeId, nullptr, 0, true, 0); break;
    case RteNodeKind::Marina: OnShowDetails(nullptr, nullptr, 0.0, 0, r->Waypoint, 0, true, 0); break;
    case RteNodeKind::Obstacle:
    case RteNodeKind::Turn:
    case RteNodeKind::SailingStop:
        OnShowDetails(r->Section, nullptr, r->SectionPosition, 0, nullptr, 0, true, 0);
        break;
    default: break;
    }
}

// ---- state ----

void TFrameRoutes::SetFilter(int filter) {
    // Numbers outside the filter range and the current filter are ignored, so a repeated click
    // does not rebuild.
    if (filter < 0 || filter >= RteFilter::Count || filter == FFilter) return;
    FFilter = filter;
    FFilterMask = RteFilterMask(filter);
    int32_t err = 0;
    RegWriteInteger(Reg(), AppRegRoot::Product, RouteTableKey, RegName(u"Filter"), filter, err);
    // The action is checked here as well because SetFilter can be called without a menu click.
    if (QAction *a = FilterAction(filter)) a->setChecked(true);
    RebuildRows();
}

void TFrameRoutes::SetFontSize(int points) {
    // Only 8, 10 and 12 points are taken; any other size is ignored.
    if ((points != 8 && points != 10 && points != 12) || points == FFontSize) return;
    FFontSize = points;
    int32_t err = 0;
    RegWriteInteger(Reg(), AppRegRoot::Product, RouteTableKey, RegName(u"FontSize"), points, err);
    FontAction(points)->setChecked(true);
    QFont f = FTree->font();
    f.setPointSize(points);
    FTree->setFont(f);
    // The rows are rebuilt so that widths that fit contents are measured with the new font.
    RebuildRows();
}

void TFrameRoutes::SetRouteChoiceVisible(bool visible) {
    FRouteChoiceVisible = visible;
    UpdateControls();
}

// Only repaints and refreshes the footer. The rows stay as built, so this suits value changes that
// do not alter the plan.
void TFrameRoutes::UpdateValues() {
    FTree->viewport()->update();
    UpdateStatusBar();
}

void TFrameRoutes::InvalidateTable() {
    FTree->viewport()->update();
    FHeader->viewport()->update();
}

void TFrameRoutes::UpdateStatusBar() {
    IWptRoute *route = Route();
    QString eta = QStringLiteral("---");
    // The ETA is the arrival of the last point's plan point. Without a route, points, plan or
    // arrival data it shows ---.
    IWptRoutePoint *last = route && route->GetPointCount() > 0 ? route->GetLastPoint() : nullptr;
    IWptPlanPoint *plan = last ? last->GetPlanPoint() : nullptr;
    IWptRouteTimePoint *arrival = plan ? plan->GetArrival() : nullptr;
    const TTimePointData *d = arrival ? arrival->GetData() : nullptr;
    // The arrival is stored in UTC and shown in local time.
    if (d) eta = FormatDateTime(QStringLiteral("tt (dd-mm)"), 1, GetLocalDateTime(d->TimeUTC));
    FEta->setText(LanguageText(RouteText::ETA) + QStringLiteral(": ") + eta);
    FMode->setText(LanguageText(RouteText::Mode) + QStringLiteral(": ") +
                   (route ? RoutePlanModeText(route->GetPlanMode()) : QStringLiteral("---")));
}

QString TFrameRoutes::StatusText(int panel) const { return panel == 0 ? FEta->text() : FMode->text(); }

void TFrameRoutes::UpdateControls() {
    IWptRoute *route = Route();
    FOptions->setEnabled(route);
    FCombo->setEnabled(FCombo->count() > 0);
    FRouteLabel->setEnabled(FCombo->count() > 0);
    FChoicePanel->setVisible(FRouteChoiceVisible);
    // The header is shown only when the table has rows. Otherwise the viewport paints the empty
    // message and the header would stand over nothing.
    FHeader->setVisible(route && route->GetPointCount() > 0 && FCombo->count() > 0 &&
                        FModel->rowCount() > 0);
    FTree->viewport()->update();
}

// The checks run from the broadest cause to the narrowest. An empty caption means the table itself
// is painted.
QString TFrameRoutes::EmptyCaption() {
    IWptRoute *route = Route();
    const auto &rows = FModel->Rows();
    if (FCombo->count() == 0) return LanguageText(RouteText::NoRoutes);
    if (!route) return LanguageText(RouteText::NoRoute);
    if (route->GetPointCount() == 0) return LanguageText(RouteText::NoPoints);
    if (std::none_of(rows.begin(), rows.end(), [](const TRteNodeData &r) { return r.Visible; }))
        return LanguageText(RouteText::NoInformation);
    return {};
}

QString TFrameRoutes::EmptyHint() {
    IWptRoute *route = Route();
    if (FCombo->count() == 0) return LanguageText(RouteText::NoRoutesHint);
    if (!route) return LanguageText(RouteText::NoRouteHint);
    if (route->GetPointCount() == 0) return LanguageText(RouteText::NoPointsHint);
    return {};
}

void TFrameRoutes::PaintEmptyMessage() {
    const QString caption = EmptyCaption();
    if (caption.isEmpty()) return;
    QPainter p(FTree->viewport());
    DrawEmptyListMessage(p, FTree->viewport()->rect(), caption, EmptyHint());
}

bool TFrameRoutes::eventFilter(QObject *watched, QEvent *event) {
    // Key presses that KeyPressed handles stop here. Others go on to the tree.
    if (watched == FTree && event->type() == QEvent::KeyPress && KeyPressed(static_cast<QKeyEvent *>(event)))
        return true;
    if (watched == FTree->viewport()) {
        if (event->type() == QEvent::Resize) FillTableWidth();
        // While EmptyCaption has text, the message replaces the table's own painting of the
        // viewport.
        if (event->type() == QEvent::Paint && !EmptyCaption().isEmpty()) {
            PaintEmptyMessage();
            return true;
        }
        // Wheel events whose position is outside the viewport rectangle are swallowed.
        if (event->type() == QEvent::Wheel &&
            !FTree->viewport()->rect().contains(static_cast<QWheelEvent *>(event)->position().toPoint()))
            return true;
    }
    return TFrameScaled::eventFilter(watched, event);
}

// ---- notifications ----

namespace {

// The route a notification names, read where it is used: what runs between two uses (a
// dialog reached through a slot) may have freed the one read before.
IWptRoute *NotifiedRoute(const TNavNotification &n) {
    // The route is only reinterpreted, never read through here. Callers compare it with FRoute or
    // check it with HoldsRoute before use.
    return reinterpret_cast<IWptRoute *>(n.P1);
}

}  // namespace

void TFrameRoutes::OnEnvNotification(const TNavNotification &n) {
    switch (n.Code) {
    case NavNotify::RouteDeleting:
        // The route is let go while it still exists, before the manager frees it.
        if (FRoute && NotifiedRoute(n) == FRoute) SetRoute(nullptr);
        break;
    case NavNotify::RouteDeleted:
        // A route that went without a notice naming it (the own ship let go of its go-to)
        // leaves the table too, its rows and its arrival, also when a notice before this one
        // already found it gone (the end of its editing).
        if (!(FRouteGuid == TGUID{}) && !Route()) SetRoute(nullptr);
        // The list is refilled in every case, because the deleted route is still listed.
        FillRouteList();
        break;
    case NavNotify::RouteChanged: FillRouteList(); break;
    case NavNotify::RoutePointRefresh:
    case NavNotify::RouteCalcEnd:
        // Only a change to the shown route rebuilds the rows. If a callback is set, its selected
        // point is marked again.
        if (FRoute && NotifiedRoute(n) == FRoute) BuildRows(SelectedRoutePoint ? SelectedRoutePoint() : nullptr);
        break;
    case NavNotify::UpdateActions:
    case NavNotify::RoutePointSelected:
        // Both codes carry a route point in P1. A null P1 clears the selection.
        SelectPointRow(reinterpret_cast<IWptRoutePoint *>(n.P1));
        break;
    case NavNotify::RouteEditOn:
        // A notice about a route whose editing already ended (an empty route is deleted
        // then) names a route that may be gone: only a route the manager still holds is
        // taken, compared by address alone.
        if (!HoldsRoute(FEnv.WaypointManager, NotifiedRoute(n))) break;
        SetRouteChoiceVisible(false);
        // P2 > 0 marks a posted notice, which may name a route the list has not seen yet.
        if (n.P2 > 0) FillRouteList();
        SetRoute(NotifiedRoute(n));
        break;
    case NavNotify::RouteEditOff:
        // The route is cleared and set again so that following and the rows are worked out anew
        // after editing. A route left without points is not shown again.
        if (IWptRoute *route = Route()) {
            SetRoute(nullptr);
            if (route->GetPointCount() > 0) SetRoute(route);
        }
        SetRouteChoiceVisible(true);
        break;
    case NavNotify::RouteTargetChanged:
        // Only the active route has a target, so other shown routes are not rebuilt.
        if (FRoute && FRoute == FEnv.GetActiveRoute()) {
            BuildRows(nullptr);
            UpdateControls();
        }
        break;
    case NavNotify::RouteFollowStarted:
        // A start may bring a route the list has not seen: a go-to or a default route the own
        // ship made for it. The notice comes on every advance too, when nothing is new.
        if (n.P2 > 0 || !Listed(FCombo, FEnv.WaypointManager, NotifiedRoute(n))) FillRouteList();
        if (n.P2 > 0) {
            // The notice was posted: a navigate-to route replaced meanwhile is gone.
            if (NotifiedRoute(n) && HoldsRoute(FEnv.WaypointManager, NotifiedRoute(n))) SetRoute(NotifiedRoute(n));
            break;
        }
        [[fallthrough]];
    case NavNotify::RouteFollowStopped:
        // Setting the same route again works out following anew and rebuilds the rows. Routes that
        // are not shown are ignored.
        if (FRoute && NotifiedRoute(n) == FRoute) SetRoute(NotifiedRoute(n));
        break;
    default: break;
    }
}
