/*
 * Presents a tree of TNodeData rows, owned by the caller and set through SetRows, to Qt views.
 * Each index carries its TNodeData pointer as its internal pointer. A row's parent index is
 * rebuilt from its Parent link by finding its place among its siblings. In the first list there
 * are three columns, whose texts come from the route point logic functions. In the second list
 * there is one column of plain names, and rows with Order above 0 are drawn in bold. Only rows
 * marked Offered can be enabled or selected.
 */
#include "routes/RoutePointRowModel.h"

#include "base/texts/KvLanguage.h"
#include "routes/RoutePointSelectTexts.h"

#include <QFont>

namespace T = RoutePointSelectText;

TRoutePointRowModel::TRoutePointRowModel(bool secondList, QObject *parent)
    : QAbstractItemModel(parent), FSecond(secondList) {}

// Top-level rows are FRows and a valid parent's rows are its Children. Before SetRows the result
// is null, so rowCount gives 0 and index gives invalid.
const TNodeList *TRoutePointRowModel::Children(const QModelIndex &parent) const {
    if (!FRows) return nullptr;
    if (!parent.isValid()) return FRows;
    TNodeData *row = Row(parent);
    return row ? &row->Children : nullptr;
}

TNodeData *TRoutePointRowModel::Row(const QModelIndex &index) const {
    return index.isValid() ? static_cast<TNodeData *>(index.internalPointer()) : nullptr;
}

// The row number is found by a linear scan of the siblings, which are the parent's Children or the
// top list, so each call costs O(siblings). A row no longer in the lists, for example after the
// caller rebuilt them without a reset, yields an invalid index. The result is always in column 0.
QModelIndex TRoutePointRowModel::IndexOf(const TNodeData *row) const {
    if (!row || !FRows) return {};
    const TNodeList &siblings = row->Parent ? row->Parent->Children : *FRows;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == row) return createIndex(int(i), 0, const_cast<TNodeData *>(row));
    return {};
}

void TRoutePointRowModel::RowChanged(const TNodeData *row) {
    const QModelIndex first = IndexOf(row);
    // The range spans every column of the row: 0..2 in the first list, 0..0 in the second.
    if (first.isValid()) emit dataChanged(first, first.siblingAtColumn(columnCount(first.parent()) - 1));
}

QModelIndex TRoutePointRowModel::index(int row, int column, const QModelIndex &parent) const {
    const TNodeList *list = Children(parent);
    // Rejects out-of-range rows and columns, so views never get a pointer past the end of the
    // list.
    if (!list || row < 0 || row >= int(list->size()) || column < 0 || column >= columnCount(parent)) return {};
    return createIndex(row, column, (*list)[size_t(row)].get());
}

QModelIndex TRoutePointRowModel::parent(const QModelIndex &child) const {
    TNodeData *row = Row(child);
    return row && row->Parent ? IndexOf(row->Parent) : QModelIndex();
}

int TRoutePointRowModel::rowCount(const QModelIndex &parent) const {
    // Only column-0 items have children, as Qt tree views expect.
    if (parent.isValid() && parent.column() != 0) return 0;
    const TNodeList *list = Children(parent);
    return list ? int(list->size()) : 0;
}

int TRoutePointRowModel::columnCount(const QModelIndex &) const { return FSecond ? 1 : ColumnCount; }

QVariant TRoutePointRowModel::data(const QModelIndex &index, int role) const {
    const TNodeData *row = Row(index);
    if (!row) return {};
    if (role == Qt::DisplayRole) {
        if (FSecond) return row->Name;
        switch (index.column()) {
        case ColName: return RowNameText(*row);
        case ColDistance: return RowDistanceText(*row, FLarge, FSmall);
        case ColType: return RowTypeText(*row);
        default: return {};
        }
    }
    if (role == Qt::FontRole && FSecond && row->Order > 0) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    if (role == Qt::TextAlignmentRole && !FSecond && index.column() == ColDistance)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags TRoutePointRowModel::flags(const QModelIndex &index) const {
    const TNodeData *row = Row(index);
    if (!row) return Qt::NoItemFlags;
    // Rows not marked Offered are still listed but greyed and cannot be picked.
    return row->Offered ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QVariant TRoutePointRowModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
    case ColName: return LanguageText(T::Name);
    case ColDistance: return LanguageText(T::Distance);
    case ColType: return LanguageText(T::Type);
    default: return {};
    }
}
