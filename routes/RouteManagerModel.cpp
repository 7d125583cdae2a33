/*
 * Builds a tree of route-manager rows from the waypoint manager's databases and serves it to Qt
 * views. Build resets the whole model: it keeps the old check marks by GUID, makes one group row
 * per group name across all databases, adds a database row with a note child for each unprotected
 * empty database, then sorts every level with Less. Indexes carry the node pointer, and IndexOf
 * finds a node's row by scanning its siblings. DropGoneRoutes and sort change the rows in place,
 * with row and layout signals instead of a reset. Check changes go through SetRouteChecked, where
 * the CanHide veto is applied.
 */
#include "routes/RouteManagerModel.h"

#include "base/strings/KvFormatSettings.h"
#include "base/strings/KvStrUtils.h"
#include "base/texts/KvLanguage.h"
#include "base/units/KvUnitsTime.h"
#include "base/waypoints/KvWaypoints.h"
#include "routes/RouteManagerTexts.h"
#include "navenv/MarivoNavEnv.h"

#include <KvLibNav6/KvPlanner.h>
#include <KvLibNav6/KvUnits.h>

#include <QFont>
#include <algorithm>
#include <cstring>

namespace {

namespace C = RouteManagerColumn;

// Whole seconds from the start to the arrival at the last point; -1 when not planned.
int64_t RouteDuration(IWptRoute *route) {
    // Each link of the chain may be missing, and any missing link gives -1. A route without points
    // never calls GetLastPoint.
    IWptRoutePoint *last = route->GetPointCount() > 0 ? route->GetLastPoint() : nullptr;
    IWptPlanPoint *plan = last ? last->GetPlanPoint() : nullptr;
    IWptRouteTimePoint *arrival = plan ? plan->GetArrival() : nullptr;
    const TTimePointData *d = arrival ? arrival->GetData() : nullptr;
    if (!d) return -1;
    // TDateTime counts days, so the difference is scaled by 86400 and truncated toward zero. For
    // example, 0.5 day gives 43200 s.
    return int64_t((d->TimeUTC - route->GetStartTime()) * 86400.0);
}

QString DurationText(int64_t seconds) {
    if (seconds < 0) return QStringLiteral("---");
    // Days appear only above one full day. Exactly 86400 s gets hours and minutes only, while
    // 90000 s also gets days.
    const int32_t parts = seconds > 86400 ? KvDuration::Days | KvDuration::Hours | KvDuration::Minutes
                                          : KvDuration::Hours | KvDuration::Minutes;
    return DurationToStr(seconds, parts, false, LanguageText(RouteManagerText::SuffixDay),
                         LanguageText(RouteManagerText::SuffixHour), LanguageText(RouteManagerText::SuffixMinute),
                         LanguageText(RouteManagerText::SuffixSecond));
}

template <typename T>
int Compare(T a, T b) {
    // Needs only operator<, so it also works for QString. Equal values give 0.
    return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

TRouteManagerModel::TRouteManagerModel(TMarivoNavEnv &env, QObject *parent)
    : QAbstractItemModel(parent), FEnv(env) {}

TRouteManagerModel::~TRouteManagerModel() = default;

// ---- Building ----------------------------------------------------------------------------

QByteArray TRouteManagerModel::GuidKey(const TGUID &guid) {
    // The key is the raw bytes of the GUID struct, so GUIDs with identical bytes share one hash
    // entry.
    return QByteArray(reinterpret_cast<const char *>(&guid), sizeof(TGUID));
}

void TRouteManagerModel::Build() {
    // A reset, so views drop their selection and persistent indexes.
    beginResetModel();
    // Boxes the user changed stay as they are when the list is built again (after a copy,
    // a regrouping or a deletion); only new rows take the environment's visibility.
    FShownChecks.clear();
    // This must run before FRows.clear(), because it reads the old route rows' checks.
    for (const auto &row : FRows)
        for (const auto &child : row->Children)
            if (child->RowKind == 3) FShownChecks.insert(GuidKey(child->RouteGuid), child->Checked);
    FRows.clear();
    IWptManager *m = FEnv.WaypointManager;
    // A null manager skips the loop and leaves the list empty. The reverse walk sets the insertion
    // order, which the stable sort keeps for equal keys.
    for (int32_t i = m ? m->GetDatabaseCount() - 1 : -1; i >= 0; --i) {
        IWptDatabase *db = m->GetDatabase(i);
        // A protected database without routes gets no row at all.
        if (db->GetRouteCount() == 0) {
            if (!db->IsProtected()) AddEmptyDatabase(db);
            continue;
        }
        for (int32_t j = db->GetRouteCount() - 1; j >= 0; --j) AddRoute(db->GetRoute(j));
    }
    SortRows(FRows);
    endResetModel();
}

TRouteNodeData &TRouteManagerModel::GroupRow(const QString &name) {
    // Linear search by name, so routes with the same group name from different databases share one
    // group row.
    for (auto &row : FRows)
        if (row->RowKind == 2 && row->GroupName == name) return *row;
    auto group = std::make_unique<TRouteNodeData>();
    group->RowKind = 2;
    group->GroupName = name;
    FRows.push_back(std::move(group));
    return *FRows.back();
}

void TRouteManagerModel::AddRoute(IWptRoute *route) {
    TRouteNodeData &group = GroupRow(WptRouteGetGroupName(route));
    auto node = std::make_unique<TRouteNodeData>();
    node->RowKind = 3;
    node->Parent = &group;
    SetDatabase(*node, route->GetDatabase());
    node->RouteGuid = *route->GetGUID();
    node->Name = WptObjectGetName(route);
    node->StartTime = route->GetStartTime();
    // GetLength reports success. On failure the length is zeroed, so unknown lengths sort like
    // zero.
    node->HasLength = route->GetLength(node->LengthM);
    if (!node->HasLength) node->LengthM = 0.0;
    node->DurationS = RouteDuration(route);
    node->Points = route->GetPointCount();
    node->Protected = route->IsProtected();
    const auto shown = FShownChecks.constFind(GuidKey(node->RouteGuid));
    int32_t index = -1;
    // A remembered check wins. Otherwise the row is checked only when the environment's route list
    // exists and contains the route.
    node->Checked = shown != FShownChecks.cend() ? *shown : FEnv.RouteList && FEnv.RouteList->Find(route, index);
    group.Children.push_back(std::move(node));
}

void TRouteManagerModel::SetDatabase(TRouteNodeData &node, IWptDatabase *db) const {
    // The flag is set only for a non-null database equal to the environment's user database.
    node.UserDatabase = db && db == FEnv.UserDatabase;
    node.DatabaseTitle = db ? WptDatabaseGetTitle(db) : QString();
}

QString TRouteManagerModel::DatabaseHeading(const TRouteNodeData &node) {
    return node.UserDatabase ? LanguageText(RouteManagerText::UserDatabase) : node.DatabaseTitle;
}

// The note child copies the database fields, so it has the same heading data as its parent.
std::unique_ptr<TRouteNodeData> TRouteManagerModel::EmptyDatabaseRow(IWptDatabase *db) const {
    auto row = std::make_unique<TRouteNodeData>();
    row->RowKind = 1;
    SetDatabase(*row, db);
    auto note = std::make_unique<TRouteNodeData>();
    note->RowKind = 0;
    SetDatabase(*note, db);
    note->Parent = row.get();
    row->Children.push_back(std::move(note));
    return row;
}

void TRouteManagerModel::AddEmptyDatabase(IWptDatabase *db) { FRows.push_back(EmptyDatabaseRow(db)); }

bool TRouteManagerModel::DropGoneRoutes() {
    bool dropped = false;
    // Walks backwards so erasing an entry does not shift the ones still to visit. Each removal is
    // announced separately, so views keep their other rows.
    for (int g = int(FRows.size()) - 1; g >= 0; --g) {
        TRouteNodeData &group = *FRows[size_t(g)];
        if (group.RowKind != 2) continue;
        bool fromThisGroup = false;
        for (int r = int(group.Children.size()) - 1; r >= 0; --r) {
            const TRouteNodeData &row = *group.Children[size_t(r)];
            // Rows that are not route rows, and routes the manager still resolves by GUID, stay.
            if (row.RowKind != 3 || Route(&row)) continue;
            beginRemoveRows(index(g, 0), r, r);
            group.Children.erase(group.Children.begin() + r);
            endRemoveRows();
            fromThisGroup = true;
        }
        dropped = dropped || fromThisGroup;
        // A group goes only when this pass emptied it; a group that was already empty is left.
        if (!fromThisGroup || !group.Children.empty()) continue;
        beginRemoveRows(QModelIndex(), g, g);
        FRows.erase(FRows.begin() + g);
        endRemoveRows();
    }
    // Runs only after a removal, since a dropped route may have left its database without routes.
    if (dropped) InsertEmptyDatabases();
    return dropped;
}

void TRouteManagerModel::InsertEmptyDatabases() {
    IWptManager *m = FEnv.WaypointManager;
    for (int32_t i = m ? m->GetDatabaseCount() - 1 : -1; i >= 0; --i) {
        IWptDatabase *db = m->GetDatabase(i);
        if (db->GetRouteCount() > 0 || db->IsProtected()) continue;
        std::unique_ptr<TRouteNodeData> row = EmptyDatabaseRow(db);
        // Rows hold no database pointer, so a database counts as shown when the user flag and
        // title match. A match skips the database.
        const bool shown = std::any_of(FRows.begin(), FRows.end(), [&row](const auto &r) {
            return r->RowKind == 1 && r->UserDatabase == row->UserDatabase && r->DatabaseTitle == row->DatabaseTitle;
        });
        if (shown) continue;
        // upper_bound assumes FRows is ordered by Less. Less puts database rows after groups, so
        // the new row lands in sorted place among the database rows.
        const auto at = std::upper_bound(FRows.begin(), FRows.end(), row,
                                         [this](const auto &a, const auto &b) { return Less(*a, *b); });
        const int position = int(at - FRows.begin());
        beginInsertRows(QModelIndex(), position, position);
        FRows.insert(FRows.begin() + position, std::move(row));
        endInsertRows();
    }
}

// ---- Lookup -----------------------------------------------------------------------------

TRouteNodeData *TRouteManagerModel::Node(const QModelIndex &index) const {
    return index.isValid() ? static_cast<TRouteNodeData *>(index.internalPointer()) : nullptr;
}

QModelIndex TRouteManagerModel::IndexOf(const TRouteNodeData *node, int column) const {
    if (!node) return {};
    // Top rows have no Parent and are looked up in FRows. A node found among no siblings gives an
    // invalid index.
    const auto &siblings = node->Parent ? node->Parent->Children : FRows;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == node) return createIndex(int(i), column, const_cast<TRouteNodeData *>(node));
    return {};
}

IWptRoute *TRouteManagerModel::Route(const TRouteNodeData *node) const {
    return node && node->RowKind == 3 ? Route(node->RouteGuid) : nullptr;
}

IWptRoute *TRouteManagerModel::Route(const TGUID &guid) const {
    if (!FEnv.WaypointManager) return nullptr;
    int32_t index = -1;
    // The route is looked up on each call and never cached, so a replaced or deleted route gives
    // nullptr.
    if (!FEnv.WaypointManager->FindRoute(guid, index)) return nullptr;
    return FEnv.WaypointManager->GetRoute(index);
}

QModelIndex TRouteManagerModel::FindRoute(const TGUID &guid) const {
    // Only the second level is searched: AddRoute puts route rows only under group rows.
    for (const auto &row : FRows)
        for (const auto &child : row->Children)
            if (child->RowKind == 3 && child->RouteGuid == guid) return IndexOf(child.get());
    return {};
}

std::vector<IWptRoute *> TRouteManagerModel::CheckedRoutes() const {
    std::vector<IWptRoute *> routes;
    IWptManager *m = FEnv.WaypointManager;
    if (!m) return routes;
    // One pass over the manager instead of one search per row: the list may be long.
    QHash<QByteArray, IWptRoute *> byGuid;
    for (int32_t i = 0; i < m->GetRouteCount(); ++i) {
        IWptRoute *r = m->GetRoute(i);
        // A later route with the same GUID replaces the earlier one in the hash.
        byGuid.insert(GuidKey(*r->GetGUID()), r);
    }
    for (const auto &row : FRows)
        for (const auto &child : row->Children) {
            if (child->RowKind != 3 || !child->Checked) continue;
            IWptRoute *r = byGuid.value(GuidKey(child->RouteGuid));
            // Checked rows whose route is gone are skipped without notice.
            if (r) routes.push_back(r);
        }
    return routes;
}

// ---- Texts ------------------------------------------------------------------------------

QString TRouteManagerModel::Text(const TRouteNodeData &node, int column) const {
    switch (node.RowKind) {
    case 0:
        // Note, database and group rows fill only the Name column.
        return column == C::Name ? LanguageText(RouteManagerText::NoRoutes) : QString();
    case 1:
        if (column != C::Name) return {};
        return DatabaseHeading(node);
    case 2:
        if (column != C::Name) return {};
        // An empty group name shows the ungrouped text.
        return node.GroupName.isEmpty() ? LanguageText(RouteManagerText::Ungrouped) : node.GroupName;
    default:
        break;
    }
    switch (column) {
    case C::Name:
        return node.Name;
    case C::StartTime:
        return FormatDateTime(QStringLiteral("ddddd t"), 1, GetLocalDateTime(node.StartTime));
    case C::Length: {
        if (!node.HasLength) return QStringLiteral("---");
        // Always two decimals. For example, v = 1.5 gives "1.50", then the dot becomes the
        // locale's separator, followed by a space and the unit text.
        const double v = UnitConvert(node.LengthM, KvUnit::Metre, FEnv.UnitDistanceLarge);
        QString number = QString::number(v, 'f', 2);
        number.replace(u'.', LocaleFormatSettings().DecimalSeparator);
        return number + u' ' + UnitToStr(FEnv.UnitDistanceLarge);
    }
    case C::Duration:
        return DurationText(node.DurationS);
    case C::Points:
        return QString::number(node.Points);
    default:
        return {};
    }
}

Qt::CheckState TRouteManagerModel::GroupCheckState(const TRouteNodeData &group) {
    int checked = 0;
    // For example, 3 children with 2 checked gives PartiallyChecked. A group without children
    // gives Unchecked, because that test comes first.
    for (const auto &c : group.Children) checked += c->Checked ? 1 : 0;
    if (checked == 0) return Qt::Unchecked;
    return checked == int(group.Children.size()) ? Qt::Checked : Qt::PartiallyChecked;
}

// ---- Model ------------------------------------------------------------------------------

QModelIndex TRouteManagerModel::index(int row, int column, const QModelIndex &parent) const {
    if (column < 0 || column >= C::Count || row < 0) return {};
    const TRouteNodeData *p = Node(parent);
    const auto &rows = p ? p->Children : FRows;
    if (row >= int(rows.size())) return {};
    // The internal pointer is the node itself. It stays valid while its owner keeps it, since
    // unique_ptr storage does not move nodes when vectors grow.
    return createIndex(row, column, rows[size_t(row)].get());
}

QModelIndex TRouteManagerModel::parent(const QModelIndex &child) const {
    const TRouteNodeData *n = Node(child);
    // A parent index is always in column 0, the default of IndexOf.
    return n && n->Parent ? IndexOf(n->Parent) : QModelIndex();
}

int TRouteManagerModel::rowCount(const QModelIndex &parent) const {
    // Only column 0 has children, following the Qt tree convention.
    if (parent.isValid() && parent.column() != 0) return 0;
    const TRouteNodeData *p = Node(parent);
    return int(p ? p->Children.size() : FRows.size());
}

int TRouteManagerModel::columnCount(const QModelIndex &) const { return C::Count; }

QVariant TRouteManagerModel::data(const QModelIndex &index, int role) const {
    const TRouteNodeData *n = Node(index);
    if (!n) return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return Text(*n, index.column());
    case Qt::CheckStateRole:
        if (index.column() != C::Visible) return {};
        // Groups show three states. Note and database rows have no box.
        if (n->RowKind == 2) return GroupCheckState(*n);
        if (n->RowKind == 3) return n->Checked ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        if (index.column() == C::Visible) return int(Qt::AlignCenter);
        // On route rows, the start time aligns left and the columns after it align right. Heading
        // rows align left.
        if (index.column() >= C::StartTime && n->RowKind == 3)
            return int(index.column() == C::StartTime ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case NodeRole:
        // Gives the raw node pointer, which stays valid only until the next Build or row removal.
        return QVariant::fromValue(static_cast<void *>(const_cast<TRouteNodeData *>(n)));
    default:
        return {};
    }
}

bool TRouteManagerModel::SetRouteChecked(TRouteNodeData &node, bool checked) {
    // No change means success, without asking CanHide and without signals.
    if (node.Checked == checked) return true;
    // Only hiding can be vetoed, and an unset CanHide allows it.
    if (!checked && CanHide && !CanHide(node)) return false;
    node.Checked = checked;
    RouteChanged(node);
    return true;
}

void TRouteManagerModel::RouteChanged(TRouteNodeData &node) {
    const QModelIndex i = IndexOf(&node, C::Visible);
    emit dataChanged(i, i, {Qt::CheckStateRole});
    // During a group toggle the group's cell is updated once at the end, not once per child.
    if (node.Parent && !FGroupToggle) {
        const QModelIndex g = IndexOf(node.Parent, C::Visible);
        emit dataChanged(g, g, {Qt::CheckStateRole});
    }
}

bool TRouteManagerModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    TRouteNodeData *n = Node(index);
    if (!n) return false;
    if (role == Qt::CheckStateRole && index.column() == C::Visible) {
        // PartiallyChecked counts as checked.
        const bool checked = value.value<Qt::CheckState>() != Qt::Unchecked;
        if (n->RowKind == 3) {
            if (SetRouteChecked(*n, checked)) return true;
            if (OnHideRefused) OnHideRefused(*n);
            return false;
        }
        if (n->RowKind != 2) return false;
        // The group drives its routes; a route that may not be hidden stays checked, and
        // its refusal is shown once.
        FGroupToggle = true;
        const TRouteNodeData *refused = nullptr;
        // The loop continues after a refusal, so the other routes still change. The group returns
        // true even with a refusal.
        for (auto &c : n->Children)
            if (!SetRouteChecked(*c, checked) && !refused) refused = c.get();
        FGroupToggle = false;
        emit dataChanged(index, index, {Qt::CheckStateRole});
        if (refused && OnHideRefused) OnHideRefused(*refused);
        return true;
    }
    if (role == Qt::EditRole && index.column() == C::Name && n->RowKind == 3) {
        const QString text = value.toString();
        // Empty or unchanged names are rejected without calling OnRename.
        if (text.isEmpty() || text == n->Name) return false;
        // Copied before the callback, since n may be freed while it runs.
        const TGUID guid = n->RouteGuid;
        if (OnRename) OnRename(guid, text);
        // Found again: a message box of the rename runs the event loop, which may have taken
        // rows out of the list.
        const QModelIndex now = FindRoute(guid).siblingAtColumn(C::Name);
        TRouteNodeData *row = Node(now);
        IWptRoute *r = Route(guid);
        if (!row || !r) return false;
        // The name is read back from the route rather than taken from the typed text, so the row
        // shows what the rename stored.
        row->Name = WptObjectGetName(r);
        emit dataChanged(now, now);
        return true;
    }
    return false;
}

Qt::ItemFlags TRouteManagerModel::flags(const QModelIndex &index) const {
    const TRouteNodeData *n = Node(index);
    if (!n) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled;
    if (n->RowKind == 3) f |= Qt::ItemIsSelectable;
    // Only group and route rows are checkable, and only in the Visible column.
    if (index.column() == C::Visible && (n->RowKind == 2 || n->RowKind == 3)) f |= Qt::ItemIsUserCheckable;
    if (index.column() == C::Name && n->RowKind == 3) f |= Qt::ItemIsEditable;
    return f;
}

QVariant TRouteManagerModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    if (role == Qt::DisplayRole) return RouteManagerColumnTitle(section);
    if (role == Qt::TextAlignmentRole)
        return int(section >= C::Length ? Qt::AlignRight | Qt::AlignVCenter
                                        : (section == C::Visible ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter));
    return {};
}

// ---- Order ------------------------------------------------------------------------------

bool TRouteManagerModel::Less(const TRouteNodeData &a, const TRouteNodeData &b) const {
    const bool asc = FSortOrder == Qt::AscendingOrder;
    int c = 0;
    if (a.RowKind == 3 && b.RowKind == 3) {
        // The default case covers Name and any other column, including Visible.
        switch (FSortColumn) {
        case C::StartTime: c = Compare(a.StartTime, b.StartTime); break;
        case C::Length: c = Compare(a.LengthM, b.LengthM); break;
        // An unknown duration (-1) sorts as 0.
        case C::Duration: c = Compare(std::max<int64_t>(a.DurationS, 0), std::max<int64_t>(b.DurationS, 0)); break;
        case C::Points: c = Compare(a.Points, b.Points); break;
        default: c = StrCompareByTrailingNumberA(a.Name, b.Name); break;
        }
    } else if (a.RowKind == 2 && b.RowKind == 2) {
        // QString operator< compares code points, so case matters.
        c = Compare(a.GroupName, b.GroupName);
    } else if (a.RowKind == 1 && b.RowKind == 1) {
        // The user database leads in ascending order and trails in descending order.
        if (a.UserDatabase != b.UserDatabase) c = a.UserDatabase ? -1 : 1;
        else c = StrCompareByTrailingNumberI(a.DatabaseTitle, b.DatabaseTitle);
    } else if (a.RowKind == 1 || b.RowKind == 1) {
        // Database rows after the groups, whatever the direction.
        return b.RowKind == 1;
    }
    // Descending order flips the test. For example, c = 1 is less when descending.
    return asc ? c < 0 : c > 0;
}

void TRouteManagerModel::SortRows(std::vector<std::unique_ptr<TRouteNodeData>> &rows) {
    // A stable sort keeps equal keys in their previous order. It then recurses into each level,
    // including a database row's note.
    std::stable_sort(rows.begin(), rows.end(), [this](const auto &a, const auto &b) { return Less(*a, *b); });
    for (auto &r : rows)
        if (!r->Children.empty()) SortRows(r->Children);
}

void TRouteManagerModel::sort(int column, Qt::SortOrder order) {
    // Column 0 and out-of-range columns return before any layout signal.
    if (column <= C::Visible || column >= C::Count) return;
    emit layoutAboutToBeChanged();
    // Persistent indexes are saved as node pointers and mapped back after sorting, so the
    // selection and open editors follow their rows.
    const QModelIndexList before = persistentIndexList();
    std::vector<std::pair<TRouteNodeData *, int>> where;
    for (const QModelIndex &i : before) where.emplace_back(Node(i), i.column());
    FSortColumn = column;
    FSortOrder = order;
    SortRows(FRows);
    QModelIndexList after;
    for (const auto &[node, col] : where) after << IndexOf(node, col);
    changePersistentIndexList(before, after);
    emit layoutChanged();
}
