/*
 * Manages the routes in a dialog: it lists them in a tree of database and group bands built by
 * TRouteManagerModel, lets the user tick visibility, rename, copy, regroup and delete them, and
 * can close with an action on one route for the caller. The form tracks the active, edited and
 * selected routes by GUID, and reads what the user chose through SelectedRoutes and ChosenRoute.
 * UpdateButtons recomputes the buttons after each change. BuildRouteList rebuilds the model while
 * keeping folding, selection and the current row. Dispatcher notifications only request FRefill,
 * whose work is DropGoneRoutes; commands that show boxes run inside a TRefillHold::TAction on
 * FRefill. Execute runs the dialog, then ApplyOnClose saves the group folding and hands the ticked
 * routes to the environment.
 */
#include "routes/FrmRouteManager.h"

#include "base/controls/KvControls.h"
#include "base/controls/MarivoListViewPopup.h"
#include "base/dialogs/FrmMsg.h"
#include "base/dialogs/KvMsgBox.h"
#include "base/dialogs/KvMsgIcons.h"
#include "base/graphics/KvNightScreen.h"
#include "base/help/KvHTMLHelp.h"
#include "base/kvlib/KvErrors.h"
#include "base/registry/KvRegistry.h"
#include "base/texts/KvStr.h"
#include "base/waypoints/KvWaypoints.h"
#include "routes/FrmRouteGroup.h"
#include "routes/DialogParts.h"
#include "routes/RouteManagerModel.h"
#include "routes/RouteManagerTexts.h"
#include "navenv/MarivoColors.h"
#include "navenv/MarivoDraw.h"
#include "navenv/MarivoNavEnv.h"
#include "navenv/MarivoUtils.h"

#include <KvLibNav6/KvAppReg.h>
#include <KvLibNav6/KvLib.h>
#include <KvLibNav6/KvNavEnv.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

namespace C = RouteManagerColumn;
// The topic opened by the Help button and by F1.
constexpr int32_t HelpContext = 6005;
constexpr TColor ActiveRouteText = 0x7F0000;
constexpr TColor MarkedRouteText = 0x00007F;
constexpr TColor NoteText = 0x0000FF;

TFormRouteManager::TPrompter &Prompter() {
    // One prompter shared by all forms. When set, Execute hands the form to it instead of calling
    // exec().
    static TFormRouteManager::TPrompter prompter;
    return prompter;
}

// Fixed text colours pass through the night screen's conversion before use.
QColor Night(TColor c) { return TColorToColor(NightScreen()->ConvertColor(c)); }

// A GUID counts as set when it differs from a default-constructed TGUID, so an unset GUID never
// matches a row in IsActive and the like.
bool IsSet(const TGUID &g) { return !(g == TGUID{}); }

}  // namespace

// ---- Drawing ----------------------------------------------------------------------------

class TFormRouteManager::TDelegate : public QStyledItemDelegate {
public:
    explicit TDelegate(TFormRouteManager *form) : QStyledItemDelegate(form), FForm(form) {}

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        const TRouteNodeData *n = FForm->Model()->Node(index);
        // A row without a node paints nothing. RowKind 1 and 2 are drawn as bands; every other
        // kind is drawn as an ordinary row.
        if (!n) return;
        if (n->RowKind == 1 || n->RowKind == 2)
            PaintBand(*p, option, index, *n);
        else
            PaintRow(*p, option, index, *n);
    }

    // The check boxes toggle on the mouse-up of the form's own handler only.
    bool editorEvent(QEvent *e, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override {
        // Mouse press, release, double click and move on the Visible column are not passed to the
        // base delegate, so it cannot toggle the box. ViewportMouse toggles it on release through
        // ToggleCheckBoxCellAt.
        if (index.column() == C::Visible && e->type() >= QEvent::MouseButtonPress && e->type() <= QEvent::MouseMove)
            return false;
        return QStyledItemDelegate::editorEvent(e, model, option, index);
    }

private:
    void PaintBand(QPainter &p, const QStyleOptionViewItem &option, const QModelIndex &index, const TRouteNodeData &n) const {
        const QPalette pal = FForm->palette();
        const int col = index.column();
        // Every column of a band gets the group-row background; the last column is flagged so the
        // band closes there.
        DrawGroupRowCell(p, option.rect, col, col == C::Count - 1, pal.color(QPalette::Mid),
                         pal.color(QPalette::Button), C::Count);
        // Only RowKind 2 bands carry a check box.
        if (col == C::Visible && n.RowKind == 2) PaintCheck(p, option, index);
        if (col == C::Name) {
            p.save();
            QFont f = option.font;
            f.setBold(true);
            p.setFont(f);
            p.setPen(pal.color(QPalette::ButtonText));
            // The bold band name is kept 4 pixels from the left and 20 pixels from the right, and
            // is cut with an ellipsis.
            const QRect r = option.rect.adjusted(4, 0, -20, 0);
            p.drawText(r, Qt::AlignVCenter | Qt::TextSingleLine,
                       QFontMetrics(f).elidedText(index.data().toString(), Qt::ElideRight, r.width()));
            p.restore();
        }
        // The expand button is drawn in the last column, hot or pressed according to the form's
        // mouse tracking.
        if (col == C::Count - 1)
            DrawGroupExpandButton(p, option.rect, index, FForm->HotRow(), FForm->PressedRow(),
                                  FForm->ListView->isExpanded(index.siblingAtColumn(0)));
    }

    void PaintRow(QPainter &p, const QStyleOptionViewItem &option, const QModelIndex &index, const TRouteNodeData &n) const {
        const bool selected = option.state & QStyle::State_Selected;
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        // At night the dark palette's base stands for both row colours.
        if (!selected && index.row() % 2 == 1 && !NightScreen()->IsActive())
            p.fillRect(option.rect, TColorToColor(AlternateRowColor));
        // The Visible column never goes through the style's item drawing: only the highlight and,
        // on route rows, the check box.
        if (index.column() == C::Visible) {
            if (selected) p.fillRect(option.rect, option.palette.highlight());
            if (n.RowKind == 3) PaintCheck(p, option, index);
        } else {
            // Other columns are drawn by the style with no check indicator, and with no background
            // unless selected, so the alternate-row fill shows through.
            o.features &= ~QStyleOptionViewItem::HasCheckIndicator;
            if (!selected) o.backgroundBrush = Qt::NoBrush;
            // RowKind 0 rows use the note colour. The active, edited or selected route is bold,
            // and when not selected it takes the active or the marked colour.
            if (n.RowKind == 0) {
                o.palette.setColor(QPalette::Text, Night(NoteText));
            } else if (FForm->IsActive(n) || FForm->IsEdited(n) || FForm->IsSelected(n)) {
                o.font.setBold(true);
                if (!selected) o.palette.setColor(QPalette::Text, Night(FForm->IsActive(n) ? ActiveRouteText : MarkedRouteText));
            }
            // Focus is removed so the style draws no frame of its own. A focus rectangle is drawn
            // only on the Name cell of the current unprotected route row, and not while it is
            // being edited.
            o.state &= ~QStyle::State_HasFocus;
            QStyle *style = o.widget ? o.widget->style() : QApplication::style();
            style->drawControl(QStyle::CE_ItemViewItem, &o, &p, o.widget);
        }
        if (n.RowKind == 3 && SeparatorBelow(index)) DrawRowSeparator(p, option.rect);
        if (n.RowKind == 3 && index.column() == C::Name && !n.Protected && FForm->ListView->currentIndex().row() == index.row() &&
            FForm->ListView->currentIndex().parent() == index.parent() && !(option.state & QStyle::State_Editing))
            DrawCellFocusRect(p, option.rect);
    }

    void PaintCheck(QPainter &p, const QStyleOptionViewItem &option, const QModelIndex &index) const {
        TCheckCell cell;
        cell.Type = TCheckType::CheckBox;
        // Partially checked maps to Mixed; anything that is neither checked nor partial draws as
        // unchecked.
        switch (index.data(Qt::CheckStateRole).value<Qt::CheckState>()) {
        case Qt::Checked: cell.State = TCheckState::Checked; break;
        case Qt::PartiallyChecked: cell.State = TCheckState::Mixed; break;
        default: cell.State = TCheckState::Unchecked; break;
        }
        // The box follows the tree's enabled state.
        cell.TreeEnabled = FForm->ListView->isEnabled();
        DrawCheckBoxCell(p, cell, option.rect);
    }

    // A route row gets its line when another route row follows, or when its group is the last.
    static bool SeparatorBelow(const QModelIndex &index) {
        const QAbstractItemModel *m = index.model();
        const QModelIndex parent = index.parent();
        // Example: in a group of three routes, rows 0 and 1 always get the line, and row 2 gets it
        // only if its group is the last top-level row. A top-level row that comes last gets none.
        if (index.row() + 1 < m->rowCount(parent)) return true;
        return parent.isValid() && parent.row() + 1 == m->rowCount();
    }

    TFormRouteManager *FForm;
};

// ---- Creation ---------------------------------------------------------------------------

TFormRouteManager::TFormRouteManager(TMarivoNavEnv &env, QWidget *owner)
    : TFormScaled(owner), FEnv(env), FModel(new TRouteManagerModel(env, this)), FRefill(this, [this] { DropGoneRoutes(); }) {
    setObjectName(QStringLiteral("FormRouteManager"));
    // The three routes are remembered by GUID, which paint compares with each row's RouteGuid.
    if (IWptRoute *r = env.GetActiveRoute()) FActive = *r->GetGUID();
    if (env.EditedRoute) FEdited = *env.EditedRoute->GetGUID();
    if (env.SelectedRoute) FSelected = *env.SelectedRoute->GetGUID();
    // Must come first: the popup, the texts and the connections all use the widgets it creates.
    BuildLayout();
    NightScreenAddImage(NightScreen(), ImageInformation);
    ListPopup = new TListViewPopup(false, ListView, this);
    ListView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { ListPopup->popup(ListView->viewport()->mapToGlobal(pos)); });
    LoadLanguage();
    Connect();
    BuildRouteList();
    resize(784, 464);
    // The minimum size equals the initial size of 784 × 464.
    setMinimumSize(800 - 16, 498 - 34);
    ScaleConstraints();
    // Registered with this form as the data pointer that Notify casts back; the destructor
    // unsubscribes the same pair.
    if (FEnv.CoreEnv) FEnv.CoreEnv->GetDispatcher()->Subscribe(&TFormRouteManager::Notify, this);
}

TFormRouteManager::~TFormRouteManager() {
    if (FEnv.CoreEnv) FEnv.CoreEnv->GetDispatcher()->Unsubscribe(&TFormRouteManager::Notify, this);
    NightScreenRemoveImage(NightScreen(), ImageInformation);
    // The view is detached from the model as the last step of teardown.
    ListView->setModel(nullptr);
}

void TFormRouteManager::BuildLayout() {
    PanelInformation = NewInfoBand(this, mtInformation, false, ImageInformation, LabelInformation);

    // The initial widths of the six columns.
    ListView = NewCheckList(this, FModel, new TDelegate(this), this, {75, 267, 125, 100, 100, 65});
    // The tree is drawn in the Name column with no indentation. Double click does not expand,
    // since the band's button does that. Sorting starts on Name, ascending.
    ListView->setTreePosition(C::Name);
    ListView->setIndentation(0);
    ListView->setExpandsOnDoubleClick(false);
    ListView->header()->setSortIndicator(C::Name, Qt::AscendingOrder);

    ButtonStartStop = new QPushButton(this);
    ButtonFind = new QPushButton(this);
    ButtonSelect = new QPushButton(this);
    ButtonCopy = new QPushButton(this);
    ButtonGroup = new QPushButton(this);
    ButtonDelete = new QPushButton(this);
    ButtonHelp = new QPushButton(this);
    ButtonClose = new QPushButton(this);
    ButtonClose->setDefault(true);
    PopupMenuCopy = new QMenu(this);
    MenuItemCopyRoute = PopupMenuCopy->addAction(QString());
    MenuItemCopyAndReverseRoute = PopupMenuCopy->addAction(QString());

    auto *actions = new QHBoxLayout;
    actions->addWidget(ButtonStartStop);
    actions->addWidget(ButtonFind);
    actions->addStretch(1);
    for (QPushButton *b : {ButtonSelect, ButtonCopy, ButtonGroup, ButtonDelete}) actions->addWidget(b);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(ButtonHelp);
    bottom->addStretch(1);
    bottom->addWidget(ButtonClose);
    auto *main = new QVBoxLayout(this);
    main->addWidget(PanelInformation);
    main->addWidget(ListView, 1);
    main->addLayout(actions);
    main->addLayout(bottom);
}

void TFormRouteManager::LoadLanguage() {
    using namespace RouteManagerText;
    setWindowTitle(LanguageText(Caption));
    LabelInformation->setText(LanguageText(Information));
    ButtonClose->setText(LanguageText(Close));
    ButtonCopy->setText(LanguageText(Copy));
    ButtonDelete->setText(LanguageText(Delete));
    ButtonFind->setText(LanguageText(Find));
    ButtonGroup->setText(LanguageText(InGroup));
    ButtonSelect->setText(LanguageText(Select));
    ButtonStartStop->setText(LanguageText(Start));
    ButtonHelp->setText(LanguageText(KvStr::BtnHelp) + QStringLiteral(" (F1)"));
    MenuItemCopyRoute->setText(LanguageText(RouteManagerText::CopyRoute));
    MenuItemCopyAndReverseRoute->setText(LanguageText(RouteManagerText::CopyReversed));
}

void TFormRouteManager::Connect() {
    // The model asks the form whether a route may be hidden, reports when hiding is refused, and
    // passes renames to the form.
    FModel->CanHide = [this](const TRouteNodeData &n) { return CanHide(n); };
    FModel->OnHideRefused = [this](const TRouteNodeData &n) { HideRefused(n); };
    FModel->OnRename = [this](const TGUID &guid, const QString &name) { Rename(guid, name); };
    // Changes to both the selection and the current row recompute the buttons.
    connect(ListView->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateButtons(); });
    connect(ListView->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { UpdateButtons(); });
    connect(ListView->header(), &QHeaderView::sectionClicked, this, [this](int c) { SortBy(c); });
    connect(ListView, &QTreeView::collapsed, this, [this](const QModelIndex &group) { LeaveFoldedGroup(group); });
    // A database that lost its last route meanwhile shows its note, as a rebuilt list does.
    connect(FModel, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &parent, int first, int last) {
        // Only top-level inserts count; each new top-level row is expanded.
        if (parent.isValid()) return;
        for (int row = first; row <= last; ++row) ListView->expand(FModel->index(row, 0));
    });
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButtonStartStop, &QPushButton::clicked, this, [this] { StartStop(); });
    connect(ButtonFind, &QPushButton::clicked, this, [this] { FindRoute(); });
    connect(ButtonSelect, &QPushButton::clicked, this, [this] { SelectRoute(); });
    connect(ButtonGroup, &QPushButton::clicked, this, [this] { ChooseGroup(); });
    connect(ButtonDelete, &QPushButton::clicked, this, [this] { DeleteRoutes(); });
    connect(ButtonCopy, &QPushButton::clicked, this,
            [this] { PopupMenuCopy->popup(ButtonCopy->mapToGlobal(QPoint(0, ButtonCopy->height() + 1))); });
    connect(MenuItemCopyRoute, &QAction::triggered, this, [this] { CopyRoute(false); });
    connect(MenuItemCopyAndReverseRoute, &QAction::triggered, this, [this] { CopyRoute(true); });
    connect(ButtonHelp, &QPushButton::clicked, this, [] { GetHTMLHelper().HelpContext(HelpContext); });
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, ButtonHelp, &QPushButton::click);
}

// ---- The list ---------------------------------------------------------------------------

QString TFormRouteManager::GroupsKey() { return QStringLiteral("Desktop\\RouteManager\\Groups"); }

void TFormRouteManager::BuildRouteList() {
    // The state is captured before the rebuild replaces the rows, and painting is paused until the
    // list is whole again.
    const TListState state = ListState();
    ListView->setUpdatesEnabled(false);
    FModel->Build();
    // Everything opens first, so a new group starts expanded. The first build then folds the
    // groups stored in the registry, and later builds fold those that were folded before.
    ListView->expandAll();
    if (FBuilt)
        Restore(state);
    else
        CollapseStoredGroups();
    FBuilt = true;
    ListView->setUpdatesEnabled(true);
    UpdateButtons();
}

// Folded groups are kept by name and routes by GUID, since a rebuild makes new rows and
// invalidates the old indexes.
TFormRouteManager::TListState TFormRouteManager::ListState() const {
    TListState state;
    const auto &rows = FModel->TopRows();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i]->RowKind == 2 && !ListView->isExpanded(FModel->index(int(i), 0)))
            state.Folded.push_back(rows[i]->GroupName);
    state.Selected = SelectedGuids();
    if (const TRouteNodeData *current = FocusedRoute()) state.Current = current->RouteGuid;
    return state;
}

void TFormRouteManager::Restore(const TListState &state) {
    const auto &rows = FModel->TopRows();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i]->RowKind == 2 &&
            std::find(state.Folded.begin(), state.Folded.end(), rows[i]->GroupName) != state.Folded.end())
            ListView->collapse(FModel->index(int(i), 0));
    // A route that a folded group hides stays out of the selection, also one that was put in
    // that group while it was selected.
    QItemSelection selection;
    for (const TGUID &guid : state.Selected) {
        const QModelIndex row = FModel->FindRoute(guid);
        // The selection spans every column of the row.
        if (row.isValid() && Shown(row)) selection.select(row, row.siblingAtColumn(C::Count - 1));
    }
    QItemSelectionModel *model = ListView->selectionModel();
    const QModelIndex current = FModel->FindRoute(state.Current);
    // The current row is set without touching the selection. If its group is folded, the group's
    // band becomes current instead. The selection is then replaced as a whole.
    if (current.isValid()) model->setCurrentIndex(Shown(current) ? current : current.parent(), QItemSelectionModel::NoUpdate);
    model->select(selection, QItemSelectionModel::ClearAndSelect);
}

bool TFormRouteManager::Shown(const QModelIndex &row) const {
    // Top-level rows are always shown; other rows only when their parent is expanded.
    return !row.parent().isValid() || ListView->isExpanded(row.parent());
}

void TFormRouteManager::LeaveFoldedGroup(const QModelIndex &group) {
    // Delete, In group and the others act on the selected routes: a skipper acts only on
    // routes he sees. Unfolding the group does not choose them again.
    const int rows = FModel->rowCount(group);
    // An empty group has nothing to deselect.
    if (rows == 0) return;
    QItemSelectionModel *model = ListView->selectionModel();
    // A current row inside the folded group passes to the group's band.
    if (ListView->currentIndex().parent() == group) model->setCurrentIndex(group, QItemSelectionModel::NoUpdate);
    model->select(QItemSelection(FModel->index(0, 0, group), FModel->index(rows - 1, C::Count - 1, group)),
                  QItemSelectionModel::Deselect);
    UpdateButtons();
}

void TFormRouteManager::Notify(void *data, TNavNotification *n) {
    // A static callback: data is the form given at Subscribe. Only route deletion and the end of
    // following request a refill; the work itself runs in DropGoneRoutes through FRefill.
    if (!n) return;
    auto *form = static_cast<TFormRouteManager *>(data);
    switch (n->Code) {
    case NavNotify::RouteDeleted:
    case NavNotify::RouteFollowStopped: form->FRefill.Request(); break;
    default: break;
    }
}

void TFormRouteManager::DropGoneRoutes() {
    IWptRoute *active = FEnv.GetActiveRoute();
    // The active route is read again, since following may have stopped; FEdited and FSelected are
    // left as they are.
    FActive = active ? *active->GetGUID() : TGUID{};
    // Only the rows that lost their route go: the others keep their selection, their folding
    // and a name being typed into one of them.
    const TRouteNodeData *current = FocusedRoute();
    const TGUID currentGuid = current ? current->RouteGuid : TGUID{};
    // The current row moves only if the model dropped rows and the current route was among them.
    if (FModel->DropGoneRoutes() && IsSet(currentGuid) && !FModel->FindRoute(currentGuid).isValid())
        KeepCurrentOnSelection();
    // Repaints for the new active marking even when no rows went.
    ListView->viewport()->update();
    UpdateButtons();
}

void TFormRouteManager::KeepCurrentOnSelection() {
    // Called only when the current row went: moving the current row commits a name being typed
    // into it.
    const std::vector<TRouteNodeData *> selected = SelectedRoutes();
    if (selected.empty()) return;
    const QModelIndex current = ListView->currentIndex();
    // The current row keeps its column, or falls to Name when there was none.
    const int column = current.isValid() ? current.column() : C::Name;
    // The first selected route in list order becomes current, without changing the selection.
    ListView->selectionModel()->setCurrentIndex(FModel->IndexOf(selected.front(), column), QItemSelectionModel::NoUpdate);
}

void TFormRouteManager::CollapseStoredGroups() {
    const auto &rows = FModel->TopRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i]->RowKind != 2) continue;
        // One registry value per group name. A missing value reads as true (expanded), so a new
        // group stays open. ApplyOnClose writes these values.
        if (!RegReadBoolDef(GetAppReg(), AppRegRoot::Product, GroupsKey(), RegName(rows[i]->GroupName), true))
            ListView->collapse(FModel->index(int(i), 0));
    }
}

void TFormRouteManager::SortBy(int column) {
    // Clicks on the Visible column or to its left do not sort; the indicator the header moved is
    // put back.
    if (column <= C::Visible) {
        ListView->header()->setSortIndicator(FModel->SortColumn(), FModel->SortOrder());
        return;
    }
    Qt::SortOrder order = Qt::AscendingOrder;
    // The same column toggles the order; a new column starts ascending.
    if (column == FModel->SortColumn())
        order = FModel->SortOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    FModel->sort(column, order);
    ListView->header()->setSortIndicator(column, order);
}

std::vector<TRouteNodeData *> TFormRouteManager::SelectedRoutes() const {
    std::vector<TRouteNodeData *> nodes;
    // One index per fully selected row; only route rows are kept.
    for (const QModelIndex &i : ListView->selectionModel()->selectedRows(C::Visible)) {
        TRouteNodeData *n = FModel->Node(i);
        if (n && n->RowKind == 3) nodes.push_back(n);
    }
    // In list order, as the confirmation and the group change walk them.
    std::sort(nodes.begin(), nodes.end(), [this](TRouteNodeData *a, TRouteNodeData *b) {
        const QModelIndex ia = FModel->IndexOf(a), ib = FModel->IndexOf(b);
        const int pa = ia.parent().row(), pb = ib.parent().row();
        // Orders by the parent's row, then by the row. Top-level routes have an invalid parent
        // whose row is -1, so they come before any group.
        return pa != pb ? pa < pb : ia.row() < ib.row();
    });
    return nodes;
}

std::vector<TGUID> TFormRouteManager::SelectedGuids() const {
    std::vector<TGUID> guids;
    for (const TRouteNodeData *n : SelectedRoutes()) guids.push_back(n->RouteGuid);
    return guids;
}

TRouteNodeData *TFormRouteManager::FocusedRoute() const {
    TRouteNodeData *n = FModel->Node(ListView->currentIndex());
    // The current row counts only when it is a route row.
    return n && n->RowKind == 3 ? n : nullptr;
}

TRouteNodeData *TFormRouteManager::ChosenRoute() const {
    // Not the current row: a row that leaves the list hands the current row to a neighbour
    // without selecting it, and an action must not fall on a route the skipper did not choose.
    const std::vector<TRouteNodeData *> selected = SelectedRoutes();
    // Exactly one selected route. None or several give null, which disables the single-route
    // buttons.
    return selected.size() == 1 ? selected.front() : nullptr;
}

bool TFormRouteManager::IsActive(const TRouteNodeData &n) const { return IsSet(FActive) && n.RouteGuid == FActive; }
bool TFormRouteManager::IsEdited(const TRouteNodeData &n) const { return IsSet(FEdited) && n.RouteGuid == FEdited; }
bool TFormRouteManager::IsSelected(const TRouteNodeData &n) const { return IsSet(FSelected) && n.RouteGuid == FSelected; }

void TFormRouteManager::UpdateButtons() {
    const std::vector<TRouteNodeData *> selected = SelectedRoutes();
    const int s = int(selected.size());
    const int protectedCount = int(std::count_if(selected.begin(), selected.end(), [](TRouteNodeData *n) { return n->Protected; }));
    TRouteNodeData *node = ChosenRoute();
    IWptRoute *r = FModel->Route(node);
    // Delete and In group need at least one unprotected route among those selected. For example, 3
    // selected with 2 protected enables them; 2 selected, both protected, does not.
    ButtonDelete->setEnabled(s >= 1 && protectedCount < s);
    ButtonGroup->setEnabled(s >= 1 && protectedCount < s);
    // Select needs one route that is neither edited nor protected. Its text flips to Deselect for
    // the route already selected.
    ButtonSelect->setEnabled(r && !IsEdited(*node) && !r->IsProtected());
    ButtonSelect->setText(LanguageText(r && IsSelected(*node) ? RouteManagerText::Deselect : RouteManagerText::Select));
    ButtonCopy->setEnabled(r);
    ButtonFind->setEnabled(r && r->GetPointCount() > 0);
    const bool active = r && r == FEnv.GetActiveRoute();
    ButtonStartStop->setText(LanguageText(active ? RouteManagerText::Stop : RouteManagerText::Start));
    // Start needs a route with points; Stop is always enabled for the active route.
    ButtonStartStop->setEnabled(r && (active || r->GetPointCount() > 0));
}

void TFormRouteManager::FocusRow(const QModelIndex &index) {
    if (!index.isValid()) return;
    // An invalid index is ignored. Otherwise the row is centred, becomes current, and is made the
    // only selected row.
    ListView->scrollTo(index, QAbstractItemView::PositionAtCenter);
    ListView->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// ---- Visibility and renaming -------------------------------------------------------------

bool TFormRouteManager::CanHide(const TRouteNodeData &n) const { return !IsActive(n) && !IsEdited(n); }

void TFormRouteManager::HideRefused(const TRouteNodeData &n) {
    // The model goes on with its rows once the box has closed (a group's other routes, the
    // list menu's next ones).
    const TRefillHold::TAction acting(FRefill);
    // The message names whichever of the two reasons applies, active or edited.
    MsgBox(LanguageText(IsActive(n) ? RouteManagerText::ActiveInvisible : RouteManagerText::EditedInvisible), mtError,
           MsgButtons({mbOK}));
}

void TFormRouteManager::Rename(const TGUID &guid, const QString &name) {
    // The model writes the new name into the row once the error box has closed.
    const TRefillHold::TAction acting(FRefill);
    IWptRoute *route = FModel->Route(guid);
    // A route that has gone meanwhile is not renamed.
    if (!route) return;
    try {
        // A rename error is shown in a box, not passed on.
        FEnv.RenameRoute(route, name);
    } catch (const Exception &e) {
        MsgBox(e.Message(), mtError, MsgButtons({mbOK}));
    }
    // Sorted again once the editor has gone.
    QTimer::singleShot(0, this, [this, guid] {
        // Sorts again with the current column and order, then finds the route again by GUID, since
        // its row has moved.
        FModel->sort(FModel->SortColumn(), FModel->SortOrder());
        const QModelIndex i = FModel->FindRoute(guid);
        if (i.isValid()) ListView->scrollTo(i, QAbstractItemView::PositionAtCenter);
    });
}

// ---- Commands ---------------------------------------------------------------------------

void TFormRouteManager::CloseWith(uint8_t action) {
    TRouteNodeData *n = ChosenRoute();
    IWptRoute *route = FModel->Route(n);
    // Needs exactly one chosen route.
    if (!route) return;
    // The route is ticked visible through the model, so ApplyOnClose keeps it on the visible list.
    FModel->setData(FModel->IndexOf(n, C::Visible), Qt::Checked, Qt::CheckStateRole);
    FResult.Action = action;
    FResult.Route = route;
    accept();
}

void TFormRouteManager::SelectRoute() { CloseWith(RouteManagerAction::Select); }
void TFormRouteManager::FindRoute() { CloseWith(RouteManagerAction::Find); }

void TFormRouteManager::StartStop() {
    TRouteNodeData *n = ChosenRoute();
    IWptRoute *route = FModel->Route(n);
    if (!route) return;
    // A route that is not active closes the dialog with Start.
    if (route != FEnv.GetActiveRoute()) {
        CloseWith(RouteManagerAction::Start);
        return;
    }
    // The active route is stopped here, and the dialog stays open.
    FEnv.DeactivateRoute();
    FActive = TGUID{};
    ListView->viewport()->update();
    UpdateButtons();
}

void TFormRouteManager::CopyRoute(bool reversed) {
    const TRefillHold::TAction acting(FRefill);
    IWptRoute *route = FModel->Route(ChosenRoute());
    IWptDatabase *db = route ? route->GetDatabase() : nullptr;
    // A null at any step (no route, no database, no copy) does nothing.
    IWptRoute *copy = db ? db->CopyRoute(route, reversed) : nullptr;
    if (!copy) return;
    const QString suffix = LanguageText(reversed ? RouteManagerText::ReversedCopySuffix : RouteManagerText::CopySuffix);
    int32_t err = 0;
    // The copy is named "<name> <suffix>". A naming error is shown only after the list has been
    // rebuilt and the copy focused.
    WptObjectSetName(copy, WptObjectGetName(route) + u' ' + suffix, err);
    if (FEnv.CoreEnv) FEnv.CoreEnv->GetDispatcher()->Send(NavNotify::RecalculateRoute, intptr_t(copy), 0, 0, 0, 0, 0, 0);
    // The GUID is taken before the rebuild, since the rebuild replaces every row.
    const TGUID guid = *copy->GetGUID();
    BuildRouteList();
    FocusRow(FModel->FindRoute(guid));
    if (err != 0) MsgBox(ErrorToStrA(err), mtError, MsgButtons({mbOK}));
}

void TFormRouteManager::ChooseGroup() {
    const TRefillHold::TAction acting(FRefill);
    // Chosen before the dialog, named by GUID: a route may go while it is open.
    std::vector<std::pair<TGUID, QString>> chosen;
    for (const TRouteNodeData *n : SelectedRoutes()) chosen.emplace_back(n->RouteGuid, n->Name);
    QString name;
    // Nothing selected, or the dialog cancelled, changes nothing.
    if (chosen.empty() || !TFormRouteGroup::Execute(FEnv.WaypointManager, name, this)) return;
    int readOnly = 0, failed = 0;
    int32_t lastError = 0;
    QStringList gone;
    // Each route ends one of three ways: gone (listed by its shown name), protected (counted), or
    // set, with any error counted.
    for (const auto &[guid, shown] : chosen) {
        IWptRoute *route = FModel->Route(guid);
        if (!route) {
            gone << shown;
            continue;
        }
        if (route->IsProtected()) {
            ++readOnly;
            continue;
        }
        int32_t err = 0;
        WptRouteSetGroupName(route, name, err);
        // Only the last error code is reported.
        if (err != 0) ++failed, lastError = err;
    }
    BuildRouteList();
    // "%s" is replaced by the names joined with commas, for example "A, B".
    if (!gone.isEmpty())
        MsgBox(LanguageText(RouteManagerText::GroupGone).replace(QStringLiteral("%s"), gone.join(QStringLiteral(", "))),
               mtInformation, MsgButtons({mbOK}));
    if (readOnly > 0) MsgBox(LanguageText(RouteManagerText::GroupReadOnly), mtInformation, MsgButtons({mbOK}));
    if (failed > 0)
        MsgBox(LanguageText(RouteManagerText::GroupFailed).replace(QStringLiteral("%s"), ErrorToStrA(lastError)), mtError,
               MsgButtons({mbOK}));
}

void TFormRouteManager::DeleteRoutes() {
    const TRefillHold::TAction acting(FRefill);
    // Named by GUID across the question: a route may go while it is open (the own ship lets
    // go of its go-to as it arrives), and one gone needs no deleting.
    std::vector<TGUID> guids;
    {
        // The confirmation form is scoped so it is destroyed before any route is deleted.
        TFormMsg confirm(3, true, this);
        confirm.SetCaption(LanguageText(RouteManagerText::DeleteCaption));
        confirm.SetMessage(LanguageText(RouteManagerText::DeleteMessage));
        confirm.SetColumnTitle(LanguageText(RouteManagerText::DeleteColumn));
        confirm.SetQuestion(LanguageText(RouteManagerText::DeleteQuestion));
        for (const TRouteNodeData *n : SelectedRoutes()) {
            guids.push_back(n->RouteGuid);
            confirm.AddMessage(n->Name, TRouteManagerModel::DatabaseHeading(*n), false, n->Protected);
        }
        // Nothing selected, or the question declined, deletes nothing.
        if (guids.empty() || !confirm.Execute()) return;
    }
    int readOnly = 0;
    for (const TGUID &guid : guids) {
        IWptRoute *route = FModel->Route(guid);
        // A route that has already gone is skipped without a message.
        if (!route) continue;
        if (route->IsProtected()) {
            ++readOnly;
            continue;
        }
        // The environment takes a deleted route off the visible list itself; a route that
        // stays keeps its place there.
        try {
            FEnv.DeleteRoute(route, false);
        } catch (const Exception &e) {
            // An error is shown for that route, and the loop goes on to the others.
            MsgBox(e.Message(), mtError, MsgButtons({mbOK}));
        }
    }
    // The list is rebuilt once, after all deletions.
    BuildRouteList();
    if (readOnly > 0) MsgBox(LanguageText(RouteManagerText::DeleteReadOnly), mtInformation, MsgButtons({mbOK}));
}

// ---- Mouse ------------------------------------------------------------------------------

int TFormRouteManager::ButtonRowAt(const QPoint &pos) const {
    QModelIndex node;
    int column = -1;
    // -1 unless the point hits the expand button of a top-level band.
    if (!GroupExpandButtonHitTest(ListView, pos.x(), pos.y(), node, column) || node.parent().isValid()) return -1;
    return node.row();
}

bool TFormRouteManager::ViewportMouse(QEvent *e) {
    // Returns true when the event is consumed and must not reach the view.
    const QPoint pos = static_cast<QMouseEvent *>(e)->position().toPoint();
    switch (e->type()) {
    case QEvent::MouseMove:
        // The hot button row is tracked, with a repaint only when it changes.
        if (const int hot = ButtonRowAt(pos); hot != FHotRow) {
            FHotRow = hot;
            ListView->viewport()->update();
        }
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A press on a band's button is recorded and consumed, so the view neither selects nor
        // expands on it.
        FPressedRow = ButtonRowAt(pos);
        if (FPressedRow == -1) return false;
        ListView->viewport()->update();
        return true;
    case QEvent::MouseButtonRelease: {
        const int pressed = std::exchange(FPressedRow, -1);
        if (pressed != -1) {
            // The group toggles only when the release falls on the same button that was pressed.
            if (ButtonRowAt(pos) == pressed) {
                const QModelIndex i = FModel->index(pressed, 0);
                ListView->setExpanded(i, !ListView->isExpanded(i));
                FHotRow = pressed;
            }
            ListView->viewport()->update();
            return true;
        }
        // Any other release toggles the check box under the pointer.
        ToggleCheckBoxCellAt(ListView, pos.x(), pos.y());
        // The buttons are updated on the next event-loop turn, after the view has handled this
        // release.
        QTimer::singleShot(0, this, [this] { UpdateButtons(); });
        return false;
    }
    default:
        return false;
    }
}

bool TFormRouteManager::eventFilter(QObject *watched, QEvent *e) {
    // Only the viewport's mouse and leave events are looked at. Leaving clears the hot button, and
    // every event still goes on to the base filter.
    if (watched == ListView->viewport()) {
        switch (e->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
            if (ViewportMouse(e)) return true;
            break;
        case QEvent::Leave:
            if (FHotRow != -1) {
                FHotRow = -1;
                ListView->viewport()->update();
            }
            break;
        default:
            break;
        }
    }
    return TFormScaled::eventFilter(watched, e);
}

// ---- Closing ----------------------------------------------------------------------------

void TFormRouteManager::ApplyOnClose() {
    const auto &rows = FModel->TopRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i]->RowKind != 2) continue;
        int32_t err = 0;
        // Stores whether each group band is expanded, which CollapseStoredGroups reads at the next
        // opening.
        RegWriteBool(GetAppReg(), AppRegRoot::Product, GroupsKey(), RegName(rows[i]->GroupName),
                     ListView->isExpanded(FModel->index(int(i), 0)), err);
    }
    // The list of ticked routes is deleted on both paths; an exception from the environment is
    // rethrown after cleanup.
    IWptRouteList *list = WptRouteListCreate(1);
    for (IWptRoute *r : FModel->CheckedRoutes()) list->Add(r);
    try {
        FEnv.SetVisibleRoutes(list);
    } catch (...) {
        ObjectDelete(list);
        throw;
    }
    ObjectDelete(list);
}

TFormRouteManager::TPrompter TFormRouteManager::SetPrompter(TPrompter prompter) {
    return std::exchange(Prompter(), std::move(prompter));
}

uint8_t TFormRouteManager::Execute(TMarivoNavEnv &env, TRouteManagerResult &result, QWidget *owner) {
    TFormRouteManager form(env, owner);
    // The prompter's return value is not used.
    if (Prompter())
        Prompter()(form);
    else
        form.exec();
    // The result is read first. ApplyOnClose then runs whether the dialog was accepted or closed,
    // so ticks and folding are always saved.
    result = form.Result();
    form.ApplyOnClose();
    return result.Action;
}
