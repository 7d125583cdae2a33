/*
 * Turns a route into the rows of a route table and tracks which row navigation is heading for.
 * RteBuildRows runs TRowBuilder over each route point: a point whose plan point has no objects, or
 * a direct point, becomes one row, and any other point becomes one or two rows per object, built
 * per object kind. The builder's set of listed notices lives for one build, so each notice is
 * listed once per table. RteApplyMask then sets each row's Visible flag from the mask bits that
 * RteFilterMask produces. RteCurrentOf, RteHeadingForRow and RteRowMarkedCurrent compare those
 * rows with the navigation's current object.
 */
#include "routes/RteNodeRows.h"

#include "base/kvlib/KvStrings.h"
#include "base/waypoints/KvRouteNodes.h"

#include <KvLibNav6/KvNavBoat.h>
#include <KvLibNav6/KvObjectUpdate.h>
#include <KvLibNav6/KvPlanner.h>
#include <KvLibNav6/KvWWNetwork.h>
#include <KvLibNav6/KvWaypoints.h>

#include <algorithm>
#include <set>

namespace {

// Returns nullopt only for a null time point. A time point without data or position still gives a
// value, with those fields left at their defaults and HasPosition false.
std::optional<TRteTime> TimeOf(IWptRouteTimePoint *tp) {
    if (!tp) return std::nullopt;
    TRteTime t;
    if (const TTimePointData *d = tp->GetData()) {
        t.DistanceM = d->DistanceM;
        t.Consumption = d->ConsumptionM3;
        t.TimeUTC = d->TimeUTC;
    }
    if (const TGeoPoint *p = tp->GetPosition()) {
        t.HasPosition = true;
        t.Position = *p;
    }
    return t;
}

// Falls back to RteLegKindUnknown when there is no time point or it has no leg info.
int32_t LegKindOf(IWptRouteTimePoint *tp) {
    const TLegInfo *info = tp ? tp->GetLegInfo() : nullptr;
    return info ? info->LegKind : RteLegKindUnknown;
}

// A negative index gives null without asking the leg, so a caller can pass an unset point index
// without checking it first.
IWptRouteTimePoint *TimePoint(IWptRouteObject *o, int32_t i) {
    IWptRouteLeg *leg = o->GetLeg();
    return leg && i >= 0 ? leg->GetTimePoint(i) : nullptr;
}

// Walks object → leg → section → fairway part, returning null at the first missing link.
IWWFairwayPart *FairwayPartOf(IWptRouteObject *o) {
    IWptRouteLeg *leg = o->GetLeg();
    IWWSection *s = leg ? leg->GetSection() : nullptr;
    return s ? s->GetFairwayPart() : nullptr;
}

// A null departure copies the arrival, so a row with a single time point ends up with equal
// arrival and departure.
void SetTimes(TRteNodeData &row, IWptRouteTimePoint *arrival, IWptRouteTimePoint *departure) {
    row.Arrival = TimeOf(arrival);
    row.Departure = departure ? TimeOf(departure) : row.Arrival;
}

// A null point gives PointIndex -1, and a null plan leaves the times, state, leg kind, plan name
// and course unset.
TRteNodeData PointRow(IWptRoutePoint *p, IWptPlanPoint *plan) {
    TRteNodeData row;
    row.Kind = RteNodeKind::RoutePoint;
    row.Point = p;
    row.PointIndex = p ? p->GetIndex() : -1;
    row.Direct = p && p->IsDirect();
    if (plan) {
        IWptRouteTimePoint *arrival = plan->GetArrival();
        SetTimes(row, arrival, plan->GetDeparture());
        row.State = plan->GetStatus();
        row.LegKind = LegKindOf(arrival);
        row.PlanName = StrWToWide(plan->GetName());
        if (IWptRouteObjectList *list = plan->GetObjects()) row.Course = list->GetCourse();
    }
    return row;
}

// Holds references to the context and to the output vector, so both must outlive the builder.
class TRowBuilder {
public:
    TRowBuilder(const TRteBuildContext &c, std::vector<TRteNodeData> &rows) : C(c), Rows(rows) {}

    // Object rows replace the point row. The route point itself comes back as a RoutePoint object
    // when the list holds one. r carries a block reason above 6 forward until an object with
    // reason 0 resets it. For reasons 0, 8, 2, 0 it goes -1, 8, 8, 0, and each AddObject receives
    // the value after its own object.
    void AddPoint(int32_t i) {
        IWptRoutePoint *p = C.Route->GetPoint(i);
        if (!p) return;
        IWptPlanPoint *plan = p->GetPlanPoint();
        IWptRouteObjectList *list = plan && !p->IsDirect() ? plan->GetObjects() : nullptr;
        if (!list || list->GetCount() == 0) {
            Rows.push_back(PointRow(p, plan));
            return;
        }
        int32_t r = -1;
        for (int32_t k = 0; k < list->GetCount(); ++k) {
            IWptRouteObject *o = list->GetItem(k);
            if (!o) continue;
            const int32_t reason = o->GetBlockReason();
            if ((reason > 6 && reason != r) || (r > 6 && reason == 0)) r = reason;
            AddObject(p, o, r, i, k);
        }
    }

private:
    // Sets the plan and object indices that RteIsCurrentObject later matches against navigation.
    TRteNodeData ObjectRow(IWptRouteObject *o, int32_t kind, int32_t planIndex, int32_t k) {
        TRteNodeData row;
        row.Kind = kind;
        row.HasItem = true;
        row.ItemKind = o->GetKind();
        row.BlockReason = o->GetBlockReason();
        row.Icon = RouteNodeGetIconIndex(o);
        row.PlanIndex = planIndex;
        row.ObjectIndex = k;
        row.NoticeId = o->GetIntervalId();
        row.Waypoint = o->GetWaypoint();
        row.SectionPosition = o->GetPosition();
        if (IWptRouteLeg *leg = o->GetLeg()) row.Section = leg->GetSection();
        return row;
    }

    // Only the arrival comes from tp; SetTimes then copies it into the departure.
    void Single(IWptRouteObject *o, TRteNodeData row, IWptRouteTimePoint *tp, bool legKind) {
        SetTimes(row, tp, nullptr);
        if (legKind) row.LegKind = LegKindOf(tp);
        Rows.push_back(row);
    }

    // at indexes the object's leg time points; kinds that look up a time point for it get null
    // when it is negative.
    void AddObject(IWptRoutePoint *p, IWptRouteObject *o, int32_t r, int32_t planIndex, int32_t k) {
        const int32_t at = o->GetPointIndex();
        switch (o->GetKind()) {
        case WptRouteObjectKind::Structure: {
            TRteNodeData row = ObjectRow(o, RteNodeKind::Structure, planIndex, k);
            row.State = 0;
            StructFacts(o, row);
            Single(o, row, TimePoint(o, at), true);
            break;
        }
        case WptRouteObjectKind::RoutePoint: {
            IWptPlanPoint *plan = o->GetPlanPoint();
            IWptRoutePoint *point = plan ? C.Route->GetPoint(plan->GetIndex()) : nullptr;
            TRteNodeData row = PointRow(point, plan);
            // Clears the course PointRow copied from the plan's object list, so a route point met
            // on the way carries no course.
            row.Course.reset();
            // Keep marks the row as an object row, so heading-for matching uses its indices, not
            // its Point.
            Keep(o, row, planIndex, k);
            Rows.push_back(row);
            break;
        }
        // Gives two rows. The first arrives at time point at and departs at at+1, the second holds
        // only at+1. Without an at+1 point, the first row's departure falls back to its arrival.
        case WptRouteObjectKind::SailingTimesStop: {
            TRteNodeData first = ObjectRow(o, RteNodeKind::SailingStop, planIndex, k);
            // A stop is part of the planned way: its rows are planned, not passed.
            first.State = 0;
            TRteNodeData second = first;
            SetTimes(first, TimePoint(o, at), TimePoint(o, at + 1));
            first.LegKind = LegKindOf(TimePoint(o, at));
            Rows.push_back(first);
            Single(o, second, TimePoint(o, at + 1), true);
            break;
        }
        case WptRouteObjectKind::Obstacle: {
            TRteNodeData row = ObjectRow(o, RteNodeKind::Obstacle, planIndex, k);
            row.FairwayPart = FairwayPartOf(o);
            Single(o, row, TimePoint(o, at), true);
            break;
        }
        case WptRouteObjectKind::NoticeInterval:
        case WptRouteObjectKind::Marina: {
            const bool notice = o->GetKind() == WptRouteObjectKind::NoticeInterval;
            TRteNodeData row =
                ObjectRow(o, notice ? RteNodeKind::Notice : RteNodeKind::Marina, planIndex, k);
            row.State = 0;
            // A negative at leaves Arrival empty. ListNotice then lists the notice without
            // checking its validity.
            Single(o, row, at >= 0 ? TimePoint(o, at) : nullptr, false);
            // Rows.back() is the row Single just appended.
            if (notice) Rows.back().Suppressed = !ListNotice(o, Rows.back(), planIndex, k);
            break;
        }
        case WptRouteObjectKind::Turn: {
            TRteNodeData row = ObjectRow(o, RteNodeKind::Turn, planIndex, k);
            row.FairwayPart = FairwayPartOf(o);
            // The carried reason r applies only when the turn has no block reason of its own;
            // otherwise the row gets -1.
            row.Reason = o->GetBlockReason() == WptBlockReason::NoneOfItsOwn ? r : -1;
            // A turn always reads time point 0, not at.
            IWptRouteTimePoint *tp = TimePoint(o, 0);
            SetTimes(row, tp, nullptr);
            if (tp) {
                row.State = 0;
                row.LegKind = LegKindOf(tp);
            } else {
                IWptRoutePoint *next = p->GetNext();
                IWptPlanPoint *plan = next ? next->GetPlanPoint() : nullptr;
                row.State = plan ? plan->GetStatus() : -1;
            }
            Rows.push_back(row);
            break;
        }
        // Other object kinds produce no row.
        default:
            break;
        }
    }

    // A notice is listed once for the route, where the route enters the stretch it holds over,
    // and only when it is valid at some moment between entering and leaving that stretch.
    bool ListNotice(IWptRouteObject *o, const TRteNodeData &row, int32_t planIndex, int32_t k) {
        // Closing edges never list. If an opening edge is judged invalid, its id stays out of
        // Listed, so a later opening edge of the same notice is tested again. A bound equal to
        // FTMNoDate is open. Example: enters 10, leaves 12, from 11, until open → valid; from 13 →
        // not valid.
        const int32_t id = o->GetIntervalId();
        if (o->GetIntervalEdge() == WptIntervalEdge::Closes || Listed.count(id)) return false;
        TDateTime from = 0.0, until = 0.0;
        if (!C.NoticeValidity || !C.NoticeValidity(id, from, until) || !row.Arrival) {
            Listed.insert(id);
            return true;
        }
        const TDateTime enters = row.Arrival->TimeUTC;
        // max guards against LeavesStretch returning 0 when no closing edge is found; leaves then
        // equals enters.
        const TDateTime leaves = std::max(enters, LeavesStretch(id, planIndex, k));
        const bool valid = (from == FTMNoDate || from <= leaves) && (until == FTMNoDate || until >= enters);
        if (valid) Listed.insert(id);
        return valid;
    }

    // When the route leaves the notice's stretch: the time of its closing edge after object k
    // of plan point planIndex; 0 when the plan gives none.
    TDateTime LeavesStretch(int32_t id, int32_t planIndex, int32_t k) const {
        for (int32_t i = planIndex; i < C.Route->GetPointCount(); ++i) {
            IWptRoutePoint *p = C.Route->GetPoint(i);
            IWptPlanPoint *plan = p ? p->GetPlanPoint() : nullptr;
            IWptRouteObjectList *list = plan ? plan->GetObjects() : nullptr;
            for (int32_t j = i == planIndex ? k + 1 : 0; list && j < list->GetCount(); ++j) {
                IWptRouteObject *o = list->GetItem(j);
                if (!o || o->GetKind() != WptRouteObjectKind::NoticeInterval || o->GetIntervalId() != id ||
                    o->GetIntervalEdge() != WptIntervalEdge::Closes)
                    continue;
                IWptRouteTimePoint *tp = TimePoint(o, o->GetPointIndex());
                const TTimePointData *d = tp ? tp->GetData() : nullptr;
                return d ? d->TimeUTC : 0.0;
            }
        }
        return 0.0;
    }

    // A route point met on the way keeps its place in the plan for the heading-for test.
    static void Keep(IWptRouteObject *o, TRteNodeData &row, int32_t planIndex, int32_t k) {
        row.HasItem = true;
        row.ItemKind = o->GetKind();
        row.BlockReason = o->GetBlockReason();
        row.PlanIndex = planIndex;
        row.ObjectIndex = k;
        row.Icon = RouteNodeGetIconIndex(o);
    }

    // When the route is followed, the passage's stored operation decides. Otherwise the library
    // decides from the boat definition, mast mode 1 and the NAP water level.
    void StructFacts(IWptRouteObject *o, TRteNodeData &row) {
        IWptRouteStructPassage *passage = o->GetStructPassage();
        row.Struct = passage ? passage->GetStruct() : nullptr;
        if (row.Struct) {
            row.StructKind = row.Struct->GetKind();
            row.StructOtherType = row.Struct->GetOtherType();
        }
        if (!passage) return;
        if (C.Followed) {
            const TPassageOperation *op = passage->GetOperation();
            row.NeedsOperation = op && op->OperatingPeriod;
        } else {
            // The library asks whether the mast is down, as the route navigation passes it:
            // the table and the stops the route panel counts then agree.
            row.NeedsOperation =
                passage->NeedsOperation(C.BoatDef, C.Route->GetMastMode() == 1, C.NAPWaterLevel);
        }
    }

    const TRteBuildContext &C;
    std::vector<TRteNodeData> &Rows;
    // Keyed by notice interval id and filled only by ListNotice.
    std::set<int32_t> Listed;  // notices the table lists already
};

}  // namespace

// Bits read by RteRowVisible. BridgesAndLocks 0x0059 = 0x001 | 0x008 | 0x010 | 0x040. Every filter
// keeps bit 0x001, so route points always show, and the default 0x01FF sets all nine bits.
uint16_t RteFilterMask(int32_t filter) {
    switch (filter) {
    case RteFilter::BridgesAndLocks: return 0x0059;
    case RteFilter::BridgesToOperate: return 0x0051;
    case RteFilter::RoutePointsOnly: return 0x0001;
    case RteFilter::ObstaclesOnly: return 0x0041;
    default: return 0x01FF;
    }
}

// A null route gives no rows. The mask is applied once here; a later filter change can call
// RteApplyMask without rebuilding.
std::vector<TRteNodeData> RteBuildRows(const TRteBuildContext &context) {
    std::vector<TRteNodeData> rows;
    if (!context.Route) return rows;
    TRowBuilder builder(context, rows);
    for (int32_t i = 0; i < context.Route->GetPointCount(); ++i) builder.AddPoint(i);
    RteApplyMask(rows, context.Mask);
    return rows;
}

// Only compares pointers, so row.Point is never dereferenced. It gives null once the route no
// longer holds that point at that index.
IWptRoutePoint *RteLivePoint(const TRteNodeData &row, IWptRoute *route) {
    if (!row.Point || !route || row.PointIndex < 0 || row.PointIndex >= route->GetPointCount()) return nullptr;
    return route->GetPoint(row.PointIndex) == row.Point ? row.Point : nullptr;
}

// Suppressed rows stay hidden under any mask.
bool RteRowVisible(const TRteNodeData &row, uint16_t mask) {
    if (row.Suppressed) return false;
    const bool blocks = row.Blocks();
    switch (row.Kind) {
    case RteNodeKind::RoutePoint: return mask & 0x001;
    // Bit 0x040 also shows turns and structures that block, so the obstacle filter includes them.
    case RteNodeKind::Turn: return (mask & 0x002) || ((mask & 0x040) && blocks);
    case RteNodeKind::SailingStop: return mask & 0x020;
    case RteNodeKind::Obstacle: return mask & 0x040;
    case RteNodeKind::Notice: return mask & 0x080;
    case RteNodeKind::Marina: return mask & 0x100;
    case RteNodeKind::Structure:
        return (mask & 0x004) || ((mask & 0x010) && row.NeedsOperation) ||
               ((mask & 0x008) && (row.StructKind == 1 || row.StructKind == 3)) ||
               ((mask & 0x040) && blocks);
    default: return false;
    }
}

void RteApplyMask(std::vector<TRteNodeData> &rows, uint16_t mask) {
    for (TRteNodeData &row : rows) row.Visible = RteRowVisible(row, mask);
}

// Returns with only Target set when there is no navigation data or no object ahead, so
// RteIsCurrentObject then matches nothing.
TRteCurrent RteCurrentOf(const TNavRouteData *nav, IWptRoutePoint *target) {
    TRteCurrent c;
    c.Target = target;
    if (!nav || !nav->Objects || nav->FirstObjectAhead < 0) return c;
    IWptPlanPoint *end = nav->Objects->GetEndPoint();
    if (!end) return c;
    c.PlanIndex = end->GetIndex();
    c.ObjectIndex = nav->FirstObjectAhead;
    return c;
}

// Rows without an item never count as current, even when their indices happen to match.
bool RteIsCurrentObject(const TRteNodeData &row, const TRteCurrent &current) {
    return row.HasItem && current.PlanIndex >= 0 && row.PlanIndex == current.PlanIndex &&
           row.ObjectIndex == current.ObjectIndex;
}

// A point row matches by Target and is returned even when hidden. A matching object row gives the
// first visible row from it onward, or -1 when none follows.
int RteHeadingForRow(const std::vector<TRteNodeData> &rows, const TRteCurrent &current) {
    for (size_t i = 0; i < rows.size(); ++i) {
        const TRteNodeData &row = rows[i];
        if (!row.HasItem) {
            if (row.Point && row.Point == current.Target) return int(i);
            continue;
        }
        if (!RteIsCurrentObject(row, current)) continue;
        for (size_t j = i; j < rows.size(); ++j)
            if (rows[j].Visible) return int(j);
        return -1;
    }
    return -1;
}

// A visible row is also marked when the current object sits among the hidden rows just above it.
// For example, with row 3 current and hidden, row 4 hidden and row 5 visible, row 5 is marked,
// which agrees with RteHeadingForRow.
bool RteRowMarkedCurrent(const std::vector<TRteNodeData> &rows, int row,
                         const TRteCurrent &current) {
    if (row < 0 || row >= int(rows.size())) return false;
    const TRteNodeData &r = rows[size_t(row)];
    if (!r.HasItem) return r.Point && r.Point == current.Target;
    if (RteIsCurrentObject(r, current)) return true;
    for (int i = row - 1; i >= 0 && !rows[size_t(i)].Visible; --i)
        if (RteIsCurrentObject(rows[size_t(i)], current)) return true;
    return false;
}
