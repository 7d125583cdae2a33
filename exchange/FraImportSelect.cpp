/*
 * Shows the points read by a text import in a tree grouped by source (the file for waypoints, the
 * route name with its file for routes), lets the user tick which ones to import, and checks the
 * ticks before the wizard moves on. Fill makes one title row per group with the point rows as its
 * children. Every cell of a point row holds a raw pointer to its TPointData, so ticks travel back
 * through itemChanged into OnItemChanged, which writes Import on the item. Sorting reads
 * per-column keys stored under SortRole. SetKind switches the texts and visible columns between
 * waypoints and routes, and Fill reads the kind too.
 */
#include "exchange/FraImportSelect.h"

#include "base/controls/KvControls.h"
#include "base/controls/MarivoListViewPopup.h"
#include "base/dialogs/KvMsgBox.h"
#include "base/texts/KvStr.h"
#include "base/units/KvAngles.h"
#include "base/units/KvUnitsTime.h"
#include "exchange/FraImportSelectTexts.h"
#include "exchange/FraImportShared.h"
#include "navenv/MarivoColors.h"
#include "navenv/MarivoDraw.h"
#include "navenv/MarivoNavEnv.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>

using namespace ImportSelectText;

namespace {

// Returns the first character of the text in the current language, or a null QChar when that text
// is empty; it supplies the one-letter hemisphere marks for the coordinates.
QChar FirstLetter(const TLanguageStrings &table) {
    const QString text = LanguageText(table);
    return text.isEmpty() ? QChar() : text.at(0);
}

// Two decimals and an "m" suffix: 12.5 becomes "12.50m".
QString Metres(double m) { return QString::number(m, 'f', 2) + u'm'; }

// Column 0 draws its check box centred; a click on it or Space toggles it.
class TCheckDelegate : public QStyledItemDelegate {
public:
    // The tree is kept so a mouse release can be resolved to a check box by its position in the
    // tree, not by the index alone.
    TCheckDelegate(QTreeView *tree) : QStyledItemDelegate(tree), FTree(tree) {}

    // Shading depends on a row's position within its group, not on the item, so after a sort the
    // stripes stay regular. Only the check column of a checkable row is drawn by DrawCheckBoxCell
    // from its CheckStateRole value; every other cell gets the standard painting.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        // Every second item row of a group in the shared alternate colour, whatever the order.
        if (index.parent().isValid() && index.row() % 2 == 1)
            painter->fillRect(option.rect, TColorToColor(AlternateRowColor));
        // Title rows are not checkable, so they land here too; removing the indicator feature
        // stops the style from drawing a second, stock check box.
        if (index.column() != 0 || !(index.flags() & Qt::ItemIsUserCheckable)) {
            o.features &= ~QStyleOptionViewItem::HasCheckIndicator;
            QStyledItemDelegate::paint(painter, o, index);
            return;
        }
        TCheckCell cell;
        cell.Type = TCheckType::CheckBox;
        cell.State = index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? TCheckState::Checked
                                                                           : TCheckState::Unchecked;
        // Hot can only become true because the constructor turns on mouse tracking; without it the
        // view gets no hover moves.
        cell.Hot = option.state & QStyle::State_MouseOver;
        DrawCheckBoxCell(*painter, cell, option.rect);
    }

    // Returning true consumes the event. A release toggles the box under the pointer; press and
    // double-click return false so the view still handles selection. Space or Select flips the
    // current cell, and any other event is left to the view.
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &,
                     const QModelIndex &index) override {
        if (index.column() != 0 || !(index.flags() & Qt::ItemIsUserCheckable)) return false;
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto *e = static_cast<QMouseEvent *>(event);
            const QPoint p = e->position().toPoint();
            return ToggleCheckBoxCellAt(FTree, p.x(), p.y());
        }
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            return false;
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key != Qt::Key_Space && key != Qt::Key_Select) return false;
            const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
            // Setting the check state makes the model emit itemChanged, so OnItemChanged writes
            // the new state into the item just as for a click.
            return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        }
        return false;
    }

private:
    QTreeView *FTree;
};

// The group rows paint their title over the full width.
class TSelectTree : public QTreeView {
public:
    using QTreeView::QTreeView;

protected:
    // Top-level rows are the group titles: they skip the per-column drawing and get one title
    // painted across option.rect, the whole row, so their column cells never show.
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option,
                 const QModelIndex &index) const override {
        if (index.parent().isValid()) {
            QTreeView::drawRow(painter, option, index);
            return;
        }
        DrawImportTitleRow(*painter, option.rect, option.palette, font(), index.data().toString());
    }
};

}  // namespace

// The model sorts by SortRole, so sorting uses the keys ItemRow stores, not the shown text. Zero
// indentation, no root decoration and non-expandable items show the groups flat; Fill expands
// every group itself. Sorting goes through OnHeaderClicked instead of the view's own sorting,
// which stays off.
TFrameImportSelect::TFrameImportSelect(TMarivoNavEnv *env, QWidget *owner)
    : TFrameScaled(owner), FEnv(env) {
    auto *layout = new QVBoxLayout(this);
    FLabelInformation = new QLabel(this);
    layout->addWidget(FLabelInformation);
    FTree = new TSelectTree(this);
    FModel = new QStandardItemModel(0, ColumnCount, this);
    FModel->setSortRole(SortRole);
    FTree->setModel(FModel);
    FTree->setItemDelegate(new TCheckDelegate(FTree));
    FTree->setIndentation(0);
    FTree->setRootIsDecorated(false);
    FTree->setItemsExpandable(false);
    FTree->setAlternatingRowColors(false);
    FTree->setUniformRowHeights(true);
    FTree->setMouseTracking(true);
    FTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    FTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTree->header()->setSectionsClickable(true);
    FTree->header()->setSortIndicatorShown(true);
    // Section widths in column-index order; the array is sized ColumnCount, so a longer list would
    // not compile.
    const int widths[ColumnCount] = {75, 50, 175, 100, 100, 125, 75, 125, 125, 75};
    for (int c = 0; c < ColumnCount; ++c) FTree->header()->resizeSection(c, widths[c]);
    layout->addWidget(FTree, 1);
    connect(FModel, &QStandardItemModel::itemChanged, this, &TFrameImportSelect::OnItemChanged);
    connect(FTree->header(), &QHeaderView::sectionClicked, this, &TFrameImportSelect::OnHeaderClicked);
    FPopup = new TListViewPopup(true, FTree, this);
    FTree->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area the requested position is in viewport coordinates, so it is mapped from
    // the viewport, not from the tree, to place the menu at the pointer.
    connect(FTree, &QWidget::customContextMenuRequested, FPopup,
            [this](const QPoint &pos) { FPopup->popup(FTree->viewport()->mapToGlobal(pos)); });
    // Texts and columns are set for the current FKind before ScaleToScreen, so scaling sees the
    // final captions and hidden columns.
    UpdateTexts();
    UpdateColumns();
    ScaleToScreen();
}

TFrameImportSelect::~TFrameImportSelect() = default;

QString TFrameImportSelect::Information() const { return FLabelInformation->text(); }

// Call before Fill: Fill reads FKind for the group titles and the first sort column, while this
// updates the captions and the visible columns at once.
void TFrameImportSelect::SetKind(int32_t kind) {
    FKind = kind;
    UpdateTexts();
    UpdateColumns();
}

// Header captions come from SColumns in column order. Only ImportTextKind::Routes gets the route
// texts; every other kind gets the waypoint texts.
void TFrameImportSelect::UpdateTexts() {
    QStringList captions;
    for (const TLanguageStrings &c : SColumns) captions << LanguageText(c);
    FModel->setHorizontalHeaderLabels(captions);
    const bool routes = FKind == ImportTextKind::Routes;
    FLabelInformation->setText(LanguageText(routes ? SSelectRoutePoints : SSelectWaypoints));
    setWindowTitle(LanguageText(routes ? SRoutes : SWaypoints));
}

// Routes hide sub-name, proximity, group and type and show number and radius; any other kind shows
// the reverse set.
void TFrameImportSelect::UpdateColumns() {
    const bool routes = FKind == ImportTextKind::Routes;
    for (int c : {ColSubName, ColProximity, ColGroup, ColType}) FTree->setColumnHidden(c, routes);
    for (int c : {ColNr, ColRadius}) FTree->setColumnHidden(c, !routes);
}

// Without an environment the position format falls back to 1. Latitude and longitude go through
// AngleToStr1 with the first letter of each compass text as hemisphere mark. Number shows Index +
// 1, so index 0 reads "1". A negative proximity or radius means no value and gives empty text. An
// empty result sets none and returns the localised "none" text. An unknown column returns early
// and leaves none untouched, so callers must initialise it.
QString TFrameImportSelect::CellText(const TPointData &item, int column, bool &none) const {
    const int format = FEnv ? FEnv->PositionFormat : 1;
    QString text;
    switch (column) {
    case ColNr: text = QString::number(item.Index + 1); break;
    case ColName: text = item.Name; break;
    case ColLatitude:
        AngleToStr1(DefAngleDecimalsFor(format), FirstLetter(KvStr::CompassPointN),
                    FirstLetter(KvStr::CompassPointS), item.LatitudeRad, format, 1, 1, text);
        break;
    case ColLongitude:
        AngleToStr1(DefAngleDecimalsFor(format), FirstLetter(KvStr::CompassPointE),
                    FirstLetter(KvStr::CompassPointW), item.LongitudeRad, format, 2, 1, text);
        break;
    case ColSubName: text = item.SubName; break;
    case ColProximity: text = item.ProximityM >= 0.0 ? Metres(item.ProximityM) : QString(); break;
    case ColGroup: text = item.GroupName; break;
    case ColType: text = item.TypeName; break;
    case ColRadius: text = item.RadiusM >= 0.0 ? Metres(item.RadiusM) : QString(); break;
    default: return QString();
    }
    none = text.isEmpty();
    return none ? LanguageText(SNone) : text;
}

// Every cell stores a pointer to item under ItemRole; the pointer is used while the row exists, so
// the item must stay at the same address. The check column starts from item->Import and gets sort
// key 0 for all rows, so sorting on it keeps rows equal.
QList<QStandardItem *> TFrameImportSelect::ItemRow(TPointData *item) const {
    QList<QStandardItem *> row;
    const QColor grey = QApplication::palette().color(QPalette::Dark);
    for (int c = 0; c < ColumnCount; ++c) {
        auto *cell = new QStandardItem;
        cell->setEditable(false);
        cell->setData(QVariant::fromValue(static_cast<void *>(item)), ItemRole);
        bool none = false;
        if (c == ColImport) {
            cell->setCheckable(true);
            cell->setCheckState(item->Import ? Qt::Checked : Qt::Unchecked);
            cell->setData(0, SortRole);  // the check column does not reorder
        } else {
            cell->setText(CellText(*item, c, none));
            // Cells showing the "none" text are greyed with the palette's Dark colour, except
            // radius and number, which keep the normal colour.
            if (none && c != ColRadius && c != ColNr) cell->setForeground(grey);
        }
        switch (c) {
        // Numeric columns sort by value: a missing proximity or radius is negative, so in
        // ascending order it comes before every real distance, e.g. -1 before 0.00m.
        case ColNr: cell->setData(item->Index, SortRole); break;
        case ColLatitude: cell->setData(item->LatitudeRad, SortRole); break;
        case ColLongitude: cell->setData(item->LongitudeRad, SortRole); break;
        case ColProximity: cell->setData(item->ProximityM, SortRole); break;
        case ColRadius: cell->setData(item->RadiusM, SortRole); break;
        case ColImport: break;
        // Text columns sort by lower-cased text, so case is ignored; cells without a value sort by
        // the localised "none" text.
        default: cell->setData(cell->text().toLower(), SortRole);
        }
        const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
        if (c == ColNr || c == ColLatitude || c == ColLongitude || c == ColProximity)
            cell->setTextAlignment(right);
        row << cell;
    }
    return row;
}

// Clears the model and resets the sort to number for routes or name otherwise, ascending. Each
// point's row keeps a pointer into items, so the vector must neither be destroyed nor reallocated
// while the tree shows it. Group titles are compared case-sensitively: points from "a.txt" and
// "A.txt" make two groups, while all points of one title go under the first row made for it, in
// vector order.
void TFrameImportSelect::Fill(std::vector<TPointData> &items) {
    FModel->removeRows(0, FModel->rowCount());
    FSortColumn = FKind == ImportTextKind::Routes ? ColNr : ColName;
    FSortOrder = Qt::AscendingOrder;
    QHash<QString, QStandardItem *> groups;
    for (TPointData &item : items) {
        // Paths are compared as the file system does: case-sensitively.
        const QString title = FKind == ImportTextKind::Routes
                                  ? item.RouteName + QStringLiteral(" (") + item.FileName + u')'
                                  : item.FileName;
        // A reference into the hash, so storing the new title row below also records it for later
        // items with the same title.
        QStandardItem *&group = groups[title];
        if (!group) {
            QList<QStandardItem *> row;
            for (int c = 0; c < ColumnCount; ++c) {
                auto *cell = new QStandardItem(c == 0 ? title : QString());
                cell->setEditable(false);
                // Every cell of a title row carries the lower-cased title as its sort key, so
                // groups are ordered by title whichever column is sorted, while their children
                // sort by that column.
                cell->setData(title.toLower(), SortRole);
                row << cell;
            }
            FModel->appendRow(row);
            group = row[0];
        }
        group->appendRow(ItemRow(&item));
    }
    // Sorting the model reorders the top-level rows and, recursively, the rows within each group.
    FModel->sort(FSortColumn, FSortOrder);
    FTree->header()->setSortIndicator(FSortColumn, FSortOrder);
    for (int r = 0; r < FModel->rowCount(); ++r) {
        // Spanning is kept by row number, not by item, so it has to be set again after every sort;
        // OnHeaderClicked does the same.
        FTree->setFirstColumnSpanned(r, QModelIndex(), true);
        FTree->expand(FModel->index(r, 0));
    }
}

// itemChanged fires for any change of any cell, so only the check cells of point rows are written
// back; title rows are not checkable and carry no item pointer.
void TFrameImportSelect::OnItemChanged(QStandardItem *cell) {
    if (cell->column() != ColImport || !cell->isCheckable()) return;
    auto *item = static_cast<TPointData *>(cell->data(ItemRole).value<void *>());
    if (item) item->Import = cell->checkState() == Qt::Checked;
}

// A click on the check column never sorts: the header has already moved its indicator there, so it
// is put back on the current sort column. Clicking the sorted column again flips the order, a new
// column starts ascending: name ascending, a click on name gives descending, then a click on
// latitude gives latitude ascending.
void TFrameImportSelect::OnHeaderClicked(int column) {
    if (column == ColImport) {
        FTree->header()->setSortIndicator(FSortColumn, FSortOrder);
        return;
    }
    FSortOrder = column == FSortColumn && FSortOrder == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                           : Qt::AscendingOrder;
    FSortColumn = column;
    FModel->sort(FSortColumn, FSortOrder);
    FTree->header()->setSortIndicator(FSortColumn, FSortOrder);
    for (int r = 0; r < FModel->rowCount(); ++r) FTree->setFirstColumnSpanned(r, QModelIndex(), true);
}

// Counts the ticked points in each group. Waypoints pass as soon as one point anywhere is ticked.
// For routes, a group with fewer than two ticked points counts as invalid: with groups holding 3,
// 1 and 0 ticks, two of three are invalid, so the user is warned and only Yes passes. With every
// group invalid it is an error. An empty model passes for routes, since nothing is invalid, and
// fails for waypoints.
bool TFrameImportSelect::Validate() {
    int checked = 0, invalid = 0;
    for (int r = 0; r < FModel->rowCount(); ++r) {
        QStandardItem *group = FModel->item(r);
        int inGroup = 0;
        for (int i = 0; i < group->rowCount(); ++i)
            if (group->child(i, ColImport)->checkState() == Qt::Checked) ++inGroup;
        checked += inGroup;
        if (inGroup < 2) ++invalid;
    }
    if (FKind != ImportTextKind::Routes) {
        if (checked > 0) return true;
        MsgBox(LanguageText(SNoWaypointsChecked), mtError, MsgButtons({mbOK}));
        return false;
    }
    if (invalid == 0) return true;
    if (invalid == FModel->rowCount()) {
        MsgBox(LanguageText(SNoRoutes), mtError, MsgButtons({mbOK}));
        return false;
    }
    return MsgBox(LanguageText(SNotAllRoutes), mtWarning, MsgButtons({mbYes, mbNo})) == mrYes;
}
