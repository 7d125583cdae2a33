/*
 * Shows a two-column tree of waypoint databases and their groups with check boxes, which picks the
 * groups whose waypoints GetWaypoints collects. TFrameDataFilter builds TDataFilterRow trees from
 * the manager or a single database in Rebuild and hands them to TDataFilterModel. The frame's
 * FCheckedGroups list is the real selection: the model's setData and SetDatabaseState write ticks
 * back through SetGroupChecked, and Changed then notifies OnChange. TDataFilterDelegate paints
 * database header rows, the expand button in column 1 and row separators, and TDataFilterTree lets
 * a click beside a box toggle it. FOfferedGroups remembers every group shown so far, so on a
 * rebuild only groups not seen before start ticked.
 */
#include "exchange/FraDataFilter.h"

#include "base/controls/KvControls.h"
#include "base/graphics/KvNightScreen.h"
#include "base/strings/KvStrUtils.h"
#include "base/texts/KvLanguage.h"
#include "base/waypoints/KvWaypoints.h"
#include "navenv/MarivoUtils.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const TLanguageStrings TextGroupFilter = {"Group filter", "Groepfilter", "Gruppenfilter", "Filtre de groupes",
                                          "Filtro de grupos", "Filtro gruppi", "Gruppefilter", "Gruppfilter"};
const TLanguageStrings TextNoGroups = {
    "No waypoint groups available", "Geen waypointgroepen beschikbaar", "Keine Wegpunktgruppen verfügbar",
    "Aucun groupe de waypoints disponible", "No hay grupos de waypoints", "Nessun gruppo di waypoint disponibile",
    "Ingen waypointgrupper tilgængelige", "Inga waypointgrupper tillgängliga"};
const TLanguageStrings TextUngrouped = {"Ungrouped", "Niet gegroepeerd", "Ohne Gruppe", "Sans groupe",
                                        "Sin grupo", "Senza gruppo", "Ugrupperet", "Ogrupperade"};

constexpr TColor NoGroupsColour = 0x0000FF;
constexpr TColor AlternateRowColour = 0xFAFAFA;

// Rows are a fixed 22 pixels high. Database rows get a filled header cell, rows with children get
// an expand button in column 1, and a separator is drawn under every row except database rows and
// the last group of a database that is not the last root row.
class TDataFilterDelegate : public QStyledItemDelegate {
public:
    TDataFilterDelegate(TDataFilterModel *model, TDataFilterTree *tree)
        : QStyledItemDelegate(tree), FModel(model), FTree(tree) {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), 22};
    }

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        const TDataFilterRow *row = FModel->Row(index);
        if (!row) return;
        const QPalette &pal = option.palette;
        // A database row has a Database and no Group; group rows and the placeholder row are drawn
        // by the base delegate alone.
        if (row->Database && !row->Group) {
            p->fillRect(option.rect, pal.color(QPalette::Window));
            DrawGroupRowCell(*p, option.rect, index.column(), false, pal.color(QPalette::Dark),
                             pal.color(QPalette::Button), FModel->columnCount());
        }
        QStyledItemDelegate::paint(p, option, index);
        // Expansion is read from the column 0 index, because the view tracks a row's expansion on
        // its first column.
        if (index.column() == 1 && !row->Children.empty())
            DrawGroupExpandButton(*p, option.rect, index, FTree->HotRow, FTree->PressedRow,
                                  FTree->isExpanded(index.siblingAtColumn(0)));
        const TDataFilterRow *parent = row->Parent;
        // For example, with three root rows the last group under the first database draws no
        // separator, but the last group under the final root row does.
        const bool lastInGroup = parent && row->Row == int(parent->Children.size()) - 1 &&
                                 parent->Row < FModel->rowCount() - 1;
        if (!lastInGroup && !(row->Database && !row->Group)) DrawRowSeparator(*p, option.rect);
    }

private:
    TDataFilterModel *FModel;
    TDataFilterTree *FTree;
};

// Fixed colours of the tree, in night colours while night mode is on.
QColor ScreenColour(TColor c) {
    INightScreen *ns = NightScreen();
    return TColorToColor(ns && ns->IsActive() ? ns->ConvertColor(c) : c);
}

// The light grey of odd rows; by night the palette's own, as a converted light grey would
// outshine the dim text.
QColor AlternateColour() {
    INightScreen *ns = NightScreen();
    if (ns && ns->IsActive()) return QApplication::palette().color(QPalette::AlternateBase);
    return TColorToColor(AlternateRowColour);
}

// Group rows always have a box. A database row has one only when its first child is a real group,
// so a database holding just the placeholder row has none.
bool HasCheckBox(const TDataFilterRow &row) {
    if (row.Group) return true;
    return row.Database && !row.Children.empty() && row.Children.front()->Group;
}

}  // namespace

// Only real group children count: none ticked gives Unchecked, all ticked gives Checked, anything
// between gives partial, e.g. 2 of 3 ticked is PartiallyChecked. A database without groups has no
// ticks, so it is Unchecked.
Qt::CheckState DataFilterDatabaseState(const TDataFilterRow &database) {
    int groups = 0, ticked = 0;
    for (const auto &child : database.Children) {
        if (!child->Group) continue;
        ++groups;
        if (child->State == Qt::Checked) ++ticked;
    }
    if (ticked == 0) return Qt::Unchecked;
    return ticked == groups ? Qt::Checked : Qt::PartiallyChecked;
}

// ---- model ----

TDataFilterModel::TDataFilterModel(TFrameDataFilter *frame) : QAbstractItemModel(frame), FFrame(frame) {}

// Sorting happens inside the reset, so views first see the rows already in order.
void TDataFilterModel::Reset(std::vector<std::unique_ptr<TDataFilterRow>> rows) {
    beginResetModel();
    FRoots = std::move(rows);
    SortRows();
    endResetModel();
}

// Each index carries a pointer to its row object, which FRoots or a parent's Children owns; the
// next Reset frees them, so older indexes must not be used after it.
TDataFilterRow *TDataFilterModel::Row(const QModelIndex &index) const {
    return index.isValid() ? static_cast<TDataFilterRow *>(index.internalPointer()) : nullptr;
}

// Relies on row->Row, which SortRows renumbers after every sort.
QModelIndex TDataFilterModel::IndexOf(const TDataFilterRow *row, int column) const {
    return row ? createIndex(row->Row, column, const_cast<TDataFilterRow *>(row)) : QModelIndex();
}

const std::vector<std::unique_ptr<TDataFilterRow>> &TDataFilterModel::Rows(const TDataFilterRow *parent) const {
    return parent ? parent->Children : FRoots;
}

// The ungrouped row comes first and the current database leads the databases, whatever the
// direction. Groups compare by name and databases by title through StrCompareByTrailingNumberI.
// Mixed pairs, such as a database against a group or the placeholder, compare equal, so the stable
// sort keeps their order.
void TDataFilterModel::SortRows() {
    const bool descending = FOrder == Qt::DescendingOrder;
    IWptDatabase *current = FFrame->CurrentDatabase();
    auto less = [&](const std::unique_ptr<TDataFilterRow> &a, const std::unique_ptr<TDataFilterRow> &b) {
        const bool ua = a->Group && a->Group->IsUngrouped(), ub = b->Group && b->Group->IsUngrouped();
        if (ua != ub) return ua;  // the ungrouped row leads in both directions
        int c = 0;
        if (a->Group && b->Group) {
            c = StrCompareByTrailingNumberI(WptObjectGetName(a->Group), WptObjectGetName(b->Group));
        } else if (a->Database && b->Database && !a->Group && !b->Group) {
            if ((a->Database == current) != (b->Database == current)) return a->Database == current;
            c = StrCompareByTrailingNumberI(WptDatabaseGetTitle(a->Database), WptDatabaseGetTitle(b->Database));
        }
        return descending ? c > 0 : c < 0;
    };
    std::stable_sort(FRoots.begin(), FRoots.end(), less);
    // Only root rows and their direct children are sorted and renumbered, matching the tree's two
    // levels; Row must equal the position for IndexOf and parent to work.
    for (int r = 0; r < int(FRoots.size()); ++r) {
        TDataFilterRow *root = FRoots[size_t(r)].get();
        root->Row = r;
        std::stable_sort(root->Children.begin(), root->Children.end(), less);
        for (int c = 0; c < int(root->Children.size()); ++c) root->Children[size_t(c)]->Row = c;
    }
}

// The column is ignored. Persistent indexes are remapped by the row they point to, so the
// selection and expanded rows follow their rows to their new positions.
void TDataFilterModel::sort(int, Qt::SortOrder order) {
    FOrder = order;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    SortRows();
    QModelIndexList after;
    for (const QModelIndex &i : before) after.append(IndexOf(Row(i), i.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Placeholder children are skipped. Each real group takes the state, and any state other than
// Checked removes it from the frame's selection. The dataChanged covers the children only; setData
// signals the database's own index.
void TDataFilterModel::SetDatabaseState(TDataFilterRow *database, Qt::CheckState state) {
    database->State = state;
    for (const auto &child : database->Children) {
        if (!child->Group) continue;
        child->State = state;
        FFrame->SetGroupChecked(child->Group, state == Qt::Checked);
    }
    if (!database->Children.empty())
        emit dataChanged(IndexOf(database->Children.front().get()), IndexOf(database->Children.back().get()),
                         {Qt::CheckStateRole});
}

QModelIndex TDataFilterModel::index(int row, int column, const QModelIndex &parent) const {
    // Only column 0 indexes have children, so a parent in column 1 yields no index, and rows out
    // of range give an invalid one.
    if (column < 0 || column > 1 || parent.column() > 0) return {};
    const auto &rows = Rows(Row(parent));
    return row >= 0 && row < int(rows.size()) ? createIndex(row, column, rows[size_t(row)].get()) : QModelIndex();
}

QModelIndex TDataFilterModel::parent(const QModelIndex &child) const {
    const TDataFilterRow *r = Row(child);
    // Root rows have no Parent, so their parent is the invisible root.
    return r && r->Parent ? IndexOf(r->Parent) : QModelIndex();
}

int TDataFilterModel::rowCount(const QModelIndex &parent) const {
    if (parent.column() > 0) return 0;
    return int(Rows(Row(parent)).size());
}

int TDataFilterModel::columnCount(const QModelIndex &) const { return 2; }

QVariant TDataFilterModel::data(const QModelIndex &index, int role) const {
    const TDataFilterRow *r = Row(index);
    if (!r) return {};
    const bool databaseRow = r->Database && !r->Group;
    // Column 1 carries only the stripe background, so the expand button cell matches the stripes
    // of its row.
    if (index.column() == 1) return role == Qt::BackgroundRole && !databaseRow && r->Row % 2 == 1
                                        ? QVariant(AlternateColour()) : QVariant();
    switch (role) {
    case Qt::DisplayRole:
        if (databaseRow) return FFrame->DatabaseCaption(r->Database);
        if (!r->Group) return LanguageText(TextNoGroups);
        // A group shows its name, or the ungrouped text, with its waypoint count, e.g. a group of
        // 12 shows the name followed by " (12)".
        return (r->Group->IsUngrouped() ? LanguageText(TextUngrouped) : WptObjectGetName(r->Group)) +
               QStringLiteral(" (%1)").arg(r->Count);
    case Qt::CheckStateRole: return HasCheckBox(*r) ? QVariant(int(r->State)) : QVariant();
    case Qt::FontRole:
        if (databaseRow) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::ForegroundRole:
        // Only the placeholder row has neither a database nor a group.
        if (!r->Database && !r->Group) return ScreenColour(NoGroupsColour);
        return {};
    case Qt::BackgroundRole:
        // Row is the position within the parent, so the stripes restart under each database and
        // database rows are never striped.
        if (!databaseRow && r->Row % 2 == 1) return AlternateColour();
        return {};
    default: return {};
    }
}

bool TDataFilterModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    TDataFilterRow *r = Row(index);
    if (!r || role != Qt::CheckStateRole || !HasCheckBox(*r)) return false;
    const auto state = Qt::CheckState(value.toInt());
    if (!r->Group) {
        SetDatabaseState(r, state);
    } else {
        // A group's box is two-state: any value other than Checked unticks it, and its database's
        // tri-state is then recomputed.
        r->State = state == Qt::Checked ? Qt::Checked : Qt::Unchecked;
        FFrame->SetGroupChecked(r->Group, r->State == Qt::Checked);
        if (r->Parent) {
            r->Parent->State = DataFilterDatabaseState(*r->Parent);
            emit dataChanged(IndexOf(r->Parent), IndexOf(r->Parent), {Qt::CheckStateRole});
        }
    }
    emit dataChanged(index, index, {Qt::CheckStateRole});
    // Runs after every accepted change, for database and group rows alike.
    FFrame->Changed();
    return true;
}

Qt::ItemFlags TDataFilterModel::flags(const QModelIndex &index) const {
    const TDataFilterRow *r = Row(index);
    if (!r) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The box lives in column 0 only; column 1 holds the expand button.
    if (index.column() == 0 && HasCheckBox(*r)) f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant TDataFilterModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && section == 0 && role == Qt::DisplayRole) return FFrame->GroupColumnCaption();
    return {};
}

// ---- tree ----

void TDataFilterTree::RowMouseRelease(QMouseEvent *event) {
    // The base handler runs first, so a click on the box itself has already toggled it. Clicks on
    // the expand button, clicks with buttons other than the left one, clicks outside column 0, and
    // clicks on rows without a box are left alone.
    QTreeView::mouseReleaseEvent(event);
    // The box itself toggles through the view; a click beside it toggles it here.
    const QPoint pos = event->position().toPoint();
    QModelIndex node;
    int column = -1;
    const QModelIndex label = indexAt(pos);
    if (GroupExpandButtonHitTest(this, pos.x(), pos.y(), node, column) || event->button() != Qt::LeftButton ||
        !label.isValid() || label.column() != 0 || !(model()->flags(label) & Qt::ItemIsUserCheckable))
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(label);
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    // The option is built as the view builds it, so this rectangle matches the drawn box; a press
    // inside it was already handled.
    if (style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, this).contains(pos)) return;
    const bool ticked = label.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    // A partially ticked database becomes fully ticked.
    model()->setData(label, int(ticked ? Qt::Unchecked : Qt::Checked), Qt::CheckStateRole);
}

// ---- frame ----

TFrameDataFilter::TFrameDataFilter(IWptManager *manager, IWptDatabase *database, IWptDatabase *currentDatabase,
                                   const QString &currentDatabaseCaption, QWidget *parent)
    : TFrameScaled(parent), FManager(manager), FDatabase(manager ? nullptr : database),
      FCurrentDatabase(currentDatabase), FCurrentDatabaseCaption(currentDatabaseCaption),
      FCheckedGroups(WptWaypointGroupListCreate(0)), FOfferedGroups(WptWaypointGroupListCreate(0)),
      FModel(new TDataFilterModel(this)) {
    setObjectName(QStringLiteral("FrameDataFilter"));
    ListView = new TDataFilterTree(this);
    ListView->setObjectName(QStringLiteral("ListView"));
    ListView->setModel(FModel);
    ListView->setItemDelegate(new TDataFilterDelegate(FModel, ListView));
    ListView->setRootIsDecorated(false);
    ListView->setIndentation(12);
    ListView->setMouseTracking(true);
    ListView->setExpandsOnDoubleClick(false);
    // Column 0 stretches, and column 1 keeps a fixed 15 pixels for the expand button.
    ListView->header()->setStretchLastSection(false);
    ListView->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    ListView->header()->setSectionResizeMode(1, QHeaderView::Fixed);
    ListView->header()->resizeSection(1, 15);
    ListView->header()->setSortIndicator(0, Qt::AscendingOrder);
    // Enabling sorting sorts by the ascending indicator set above, which sets the model's order
    // before any rows exist.
    ListView->setSortingEnabled(true);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(ListView);
    // The selection is filled before the first Rebuild, so GroupRow finds the existing groups
    // already offered and ticks them from the list.
    InitCheckedGroups();
    UpdateTexts();
    Rebuild();
}

IWptManager *TFrameDataFilter::Manager() const {
    // A manager passed to the constructor makes the database argument unused; without one, the
    // database's own manager is used.
    return FManager ? FManager : FDatabase ? FDatabase->GetManager() : nullptr;
}

void TFrameDataFilter::InitCheckedGroups() {
    // Every group of the manager or of the single database starts ticked and offered.
    FCheckedGroups->Clear();
    FOfferedGroups->Clear();
    if (FManager) {
        for (int i = FManager->GetWaypointGroupCount() - 1; i >= 0; --i)
            FCheckedGroups->Add(FManager->GetWaypointGroup(i));
    } else if (FDatabase) {
        for (int i = FDatabase->GetWaypointGroupCount() - 1; i >= 0; --i)
            FCheckedGroups->Add(FDatabase->GetWaypointGroup(i));
    }
    // The import wizard's manager holds nothing but the file being imported: its waypoints
    // without a group are as much the user's choice as the others, so they start offered.
    if (IWptManager *m = Manager()) FCheckedGroups->Add(m->GetUngroupedGroup());
    for (int i = 0; i < FCheckedGroups->GetCount(); ++i) FOfferedGroups->Add(FCheckedGroups->GetItem(i));
}

void TFrameDataFilter::GetWaypoints(IWptWaypointList *list) {
    // With no manager the list stays empty; otherwise only waypoints of ticked groups are
    // collected.
    list->Clear();
    if (IWptManager *m = Manager()) m->CollectWaypoints(list, FCheckedGroups.get(), 0, 0, nullptr, 0);
}

void TFrameDataFilter::SetCurrentDatabase(IWptDatabase *database) {
    FCurrentDatabase = database;
    // The current database sorts first and may carry its own caption, so the tree is rebuilt.
    Rebuild();
}

void TFrameDataFilter::SetCurrentDatabaseCaption(const QString &text) {
    FCurrentDatabaseCaption = text;
    // The caption is read only when rows are drawn, so a repaint is enough.
    ListView->viewport()->update();
}

void TFrameDataFilter::Update() {
    ListView->viewport()->repaint();
    // The repaint runs at once, before the rebuild replaces every row.
    Rebuild();
}

void TFrameDataFilter::UpdateTexts() {
    FGroupCaption = LanguageText(TextGroupFilter);
    // The header asks GroupColumnCaption again on this signal.
    emit FModel->headerDataChanged(Qt::Horizontal, 0, 0);
}

QString TFrameDataFilter::DatabaseCaption(IWptDatabase *database) const {
    // An empty caption falls back to the current database's own title.
    if (database == FCurrentDatabase && !FCurrentDatabaseCaption.isEmpty()) return FCurrentDatabaseCaption;
    return WptDatabaseGetTitle(database);
}

std::unique_ptr<TDataFilterRow> TFrameDataFilter::GroupRow(IWptWaypointGroup *group) {
    // A group that came after the filter was made (the wizard makes it before the file is
    // read) starts ticked like those that were there: else its waypoints are never offered.
    if (FOfferedGroups->IndexOf(group) < 0) {
        FOfferedGroups->Add(group);
        SetGroupChecked(group, true);
    }
    auto row = std::make_unique<TDataFilterRow>();
    row->Group = group;
    row->Count = group->GetWaypointCount();
    // A group offered earlier keeps the tick it had; new groups were just ticked above.
    row->State = FCheckedGroups->IndexOf(group) >= 0 ? Qt::Checked : Qt::Unchecked;
    return row;
}

std::unique_ptr<TDataFilterRow> TFrameDataFilter::DatabaseRow(IWptDatabase *db) {
    auto row = std::make_unique<TDataFilterRow>();
    row->Database = db;
    // Groups are added by descending index, then reordered by SortRows. A database without groups
    // gets one empty placeholder child, which shows the no-groups text.
    for (int i = db->GetWaypointGroupCount() - 1; i >= 0; --i) row->Children.push_back(GroupRow(db->GetWaypointGroup(i)));
    if (row->Children.empty()) row->Children.push_back(std::make_unique<TDataFilterRow>());
    // Parent pointers are set only after all children are in place, and DataFilterDatabaseState
    // needs them filled in.
    for (auto &child : row->Children) child->Parent = row.get();
    row->State = DataFilterDatabaseState(*row);
    return row;
}

void TFrameDataFilter::Rebuild() {
    std::vector<std::unique_ptr<TDataFilterRow>> rows;
    if (FManager) {
        for (int i = FManager->GetDatabaseCount() - 1; i >= 0; --i) rows.push_back(DatabaseRow(FManager->GetDatabase(i)));
    } else if (FDatabase) {
        rows.push_back(DatabaseRow(FDatabase));
    }
    // The manager's ungrouped group is a root row without a Parent, next to the databases.
    if (IWptManager *m = Manager()) rows.push_back(GroupRow(m->GetUngroupedGroup()));
    FModel->Reset(std::move(rows));
    // Reset discards all rows and their expansion, so every database is expanded again.
    ListView->expandAll();
}

void TFrameDataFilter::SetGroupChecked(IWptWaypointGroup *group, bool checked) {
    const int index = FCheckedGroups->IndexOf(group);
    // Ticking twice adds no duplicate, and unticking a group not in the list does nothing.
    if (checked && index < 0) FCheckedGroups->Add(group);
    if (!checked && index >= 0) FCheckedGroups->Delete(index);
}

void TFrameDataFilter::Changed() {
    // OnChange may be unset; the viewport still repaints so database ticks and stripes show the
    // new state.
    if (OnChange) OnChange(this);
    ListView->viewport()->update();
}
