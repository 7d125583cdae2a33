// The planner's search: Dijkstra over the junctions, with each section's cost worked out
// when the search first reaches it. Costs that depend on the time of day (structures that
// wait for their operating window) are worked out at the time the boat gets there; waiting
// never lets a boat arrive earlier, so the first time a junction is settled is its best.
#include "planner/PlannerEngine.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kv::plan {

using namespace kv::ww;

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double SecondsPerDay = 86400.0;

// A value counts as given only when it is finite and below WWMissing. NaN, infinity, or anything
// at or above that marker means no value, so a limit left empty never blocks a boat.
bool Given(double v) { return std::isfinite(v) && v < double(WWMissing); }
bool Exceeds(float boat, double limit) { return boat > 0.0f && Given(limit) && boat > limit; }

// Must stay the smallest weight TouristWeight returns, because GoalRate multiplies by it to keep
// the goal bound under any real tourist cost. A weight in the switch below this value would let
// the search stop on a way that is not the cheapest.
constexpr double MinTouristWeight = 0.8;

// The factor on a section's sailing seconds in tourist mode, by section kind. Weights under 1 draw
// the search, weights over 1 push it away. For example, 1000 s on kind 4 costs 1300 and on kind 1
// costs 800.
double TouristWeight(int32_t kind) {
    switch (kind) {
    case 1: return 0.8;   // canal
    case 2: return 0.9;   // river
    case 3: return 0.8;   // lake
    case 4: return 1.3;   // coastal route
    case 5: return 1.1;   // harbour channel
    default: return 1.0;
    }
}

}  // namespace

// A structure's own waiting time is used when it is zero or more. A negative one falls back to the
// query's lock or bridge wait, chosen by structure kind and clamped at zero, so a negative setting
// never shortens a passage.
int32_t TPlannerEngine::WaitSeconds(TWWStructImpl &s, const TQuery &q) {
    const int32_t own = s.GetWaitingTime();
    if (own >= 0) return own;
    return s.GetKind() == WWStructKind::Lock ? std::max(0, q.LockWait) : std::max(0, q.BridgeWait);
}

// Both masks are 32 bits wide. A water body in 0..31 must have its bit set in WaterBodies, and a
// kind in 0..31 with its bit set in AvoidKinds is refused. Values outside 0..31 pass both tests.
// For example, body 3 with WaterBodies 0b0110 is refused.
bool TPlannerEngine::SectionAllowed(TWWSectionImpl &s) const {
    const int32_t body = s.GetWaterBody(), kind = s.GetKind();
    if (body >= 0 && body < 32 && !(FQuery.WaterBodies & (1u << body))) return false;
    if (kind >= 0 && kind < 32 && (FQuery.AvoidKinds & (1u << kind))) return false;
    return true;
}

// Turns a travel into the single unit the search adds up along a way: metres in the shortest
// modes, priced consumption or seconds in economic and cheapest, and weighted seconds in tourist.
// All arcs of one search must be costed in the same mode for the sums to compare.
double TPlannerEngine::CostOf(const TTravel &t, int32_t kind) const {
    switch (FQuery.Mode) {
    case WptPlanMode::Shortest:
    case WptPlanMode::ShortestIgnoringBlockades:
        return t.DistanceM;
    case WptPlanMode::Economic:
    // With a curve, the cost is consumption times the price (1 when no positive price is set) plus
    // a vanishing time term. Two ways of equal consumption are thus split by the faster one, while
    // time never outweighs consumption.
    case WptPlanMode::Cheapest:
        // Without a consumption curve every mode falls back to time.
        if (FQuery.Boat.Curve && FQuery.Boat.Curve->GetCount() > 0)
            return t.Fuel * (FQuery.PricePerUnit > 0 ? FQuery.PricePerUnit : 1.0) + t.Seconds * 1e-12;
        return t.Seconds;
    case WptPlanMode::Tourist:
        return t.Seconds * TouristWeight(kind);
    default:
        return t.Seconds;
    }
}

// The returned factor turns metres of distance bound into cost in CostOf's unit, and 0 switches
// the goal bound off. Speed is clamped to 0.1 m/s against division by zero. For example, 5 m/s
// gives 0.2 per metre, or 0.16 in tourist mode.
double TPlannerEngine::GoalRate() const {
    // Cost per metre of straight line that no way can undercut: sections are at least as
    // long as the line, the boat never sails faster than its speed, waits only add.
    const double perSecond = 1.0 / std::max(0.1, FQuery.Boat.SpeedMS);
    switch (FQuery.Mode) {
    case WptPlanMode::Shortest:
    case WptPlanMode::ShortestIgnoringBlockades:
        return 1.0;
    case WptPlanMode::Economic:
    case WptPlanMode::Cheapest:
        // Consumption per metre depends on the speed the curve allows: no bound is kept.
        if (FQuery.Boat.Curve && FQuery.Boat.Curve->GetCount() > 0) return 0.0;
        return perSecond;
    case WptPlanMode::Tourist:
        return perSecond * MinTouristWeight;
    default:
        return perSecond;
    }
}

// Sails lo..hi (lo ≤ hi, metres along the section) and reports distance, seconds, consumption,
// whether it may be sailed, and the first block reason met. Under IgnoreBlocks a block is only
// recorded and the stretch stays sailable. Cost is left to callers.
TPlannerEngine::TTravel TPlannerEngine::Move(TWWSectionImpl &s, double lo, double hi, bool forward) {
    TTravel r;
    r.DistanceM = hi - lo;
    if (!SectionAllowed(s)) {
        r.Ok = false;
        return r;
    }
    const TRawSection &raw = s.Raw();
    const TBoatProfile &b = FQuery.Boat;
    // Only the first reason is kept, so the order of the checks below decides which reason a
    // caller sees.
    auto block = [&](int32_t reason) {
        if (r.Block == WptBlockReason::None) r.Block = reason;
        if (!FQuery.IgnoreBlocks) r.Ok = false;
    };
    // Every interval that overlaps the stretch applies (a point stretch: the one covering it).
    auto overlapping = [&](TAttr a, auto &&fn) {
        // Relies on each attribute's intervals being sorted by From, so the first one starting
        // past the stretch ends the walk. For a point stretch lo = hi = 200, an interval 150..200
        // fails To > lo and 200..300 applies, so the point belongs to the interval starting there.
        for (const TInterval &iv : raw.Attrs[size_t(a)]) {
            if (hi > lo ? iv.From >= hi : iv.From > lo) break;
            if (iv.To > lo) fn(iv);
        }
    };
    // Air draught against clearances: the unstepped height in mast mode 1, otherwise the stepped
    // height, plus the safety margin with a negative margin taken as zero.
    const float air = (FQuery.MastMode == 1 ? b.HeightUnstepped : b.HeightStepped) + std::max(0.0f, b.SafeMargin);
    const uint32_t cls = b.Commercial ? WWVesselClass::Commercial : WWVesselClass::Pleasure;
    overlapping(TAttr::Navigability, [&](const TInterval &iv) {
        // Num[0] is read as a mask of vessel-class bits, and a boat whose class bit is absent is
        // blocked.
        if (Given(iv.Num[0]) && !(uint32_t(iv.Num[0]) & cls)) block(WptBlockReason::WrongShippingClass);
    });
    overlapping(TAttr::OneWay, [&](const TInterval &iv) {
        // A nonzero Num[0] allows only forward sailing and a zero allows only backward sailing. A
        // missing value allows both directions.
        if (Given(iv.Num[0]) && (iv.Num[0] != 0.0) != forward) block(WptBlockReason::WrongDirection);
    });
    overlapping(TAttr::MaxDimensions, [&](const TInterval &iv) {
        // Draught is checked first and reported on its own. Only when it fits are air draught,
        // length and width (Num[1..3]) tested, together under MaxDimensions.
        if (Exceeds(b.Draught, iv.Num[0])) block(WptBlockReason::Draught);
        else if (Exceeds(air, iv.Num[1]) || Exceeds(b.Length, iv.Num[2]) || Exceeds(b.Width, iv.Num[3]))
            block(WptBlockReason::MaxDimensions);
    });
    if (!b.Commercial)
        overlapping(TAttr::CommercialDimensions, [&](const TInterval &iv) {
            if (Exceeds(b.Draught, iv.Num[0]) || Exceeds(air, iv.Num[1]) || Exceeds(b.Length, iv.Num[2]) ||
                Exceeds(b.Width, iv.Num[3]))
                block(WptBlockReason::WrongShippingClass);  // above these: commercial shipping only
        });
    // A blocked stretch returns before timing, with zero seconds and consumption, and only
    // DistanceM set.
    if (!r.Ok) return r;

    // Time and consumption, piece by piece where speed limits apply.
    const double speed = std::max(0.1, b.SpeedMS);
    // Each piece is sailed at the boat speed, or at a lower positive limit when limits are
    // imposed. Consumption is the curve's rate at that speed times the seconds. For example, 1000
    // m at 5 m/s under an imposed limit of 3 takes 333.3 s.
    auto piece = [&](double len, double limit) {
        if (len <= 0) return;
        double v = speed;
        if (FQuery.ImposeSpeedLimit && Given(limit) && limit > 0) v = std::min(v, limit);
        const double sec = len / v;
        r.Seconds += sec;
        if (b.Curve) r.Fuel += double(b.Curve->GetValueAt(float(v))) * sec;
    };
    // The cursor walks the speed-limit intervals in order: the gap before an overlapping interval
    // is sailed free, the overlap at its limit, and then the cursor moves past. For example, with
    // lo 0, hi 1000 and a limit on 200..500, the pieces are 0..200 free, 200..500 limited and,
    // after the loop, 500..1000 free.
    double cursor = lo;
    for (const TInterval &iv : raw.Attrs[size_t(TAttr::SpeedLimit)]) {
        if (iv.From >= hi) break;
        if (iv.To <= cursor) continue;
        const double a = std::max(cursor, iv.From), e = std::min(hi, iv.To);
        piece(a - cursor, Inf);
        piece(e - a, iv.Num[0]);
        cursor = e;
    }
    piece(hi - cursor, Inf);
    return r;
}

// Keeps the move over a whole section per direction in slot section*2+forward. A slot holds while
// its stamp equals FWholeGen, which Search bumps whenever what Move reads changes, so stale slots
// are rebuilt on first use. Cost is set only on a sailable move.
const TPlannerEngine::TTravel &TPlannerEngine::WholeMove(int32_t section, bool forward) {
    const size_t k = size_t(section) * 2 + (forward ? 1 : 0);
    TTravel &w = FWhole[k];
    if (FWholeStamp[k] != FWholeGen) {
        TWWSectionImpl &s = *FNet.Section(section);
        w = Move(s, 0.0, s.GetLength(), forward);
        if (w.Ok) w.Cost = CostOf(w, s.GetKind());
        FWholeStamp[k] = FWholeGen;
        // The search arc keeps its own copy of cost, seconds and ok, so the main loop reads one
        // compact record. The copy is refreshed here and stamped with the same generation.
        if (FArcOf[k] >= 0) {
            TSearchArc &a = FArcs[size_t(FArcOf[k])];
            a.Cost = w.Cost;
            a.Seconds = w.Seconds;
            a.Ok = w.Ok ? 1 : 0;
            a.Stamp = FWholeGen;
        }
    }
    return w;
}

// FHeapIndex follows every placement, so relax can find an open junction's slot and raise it in
// place.
void TPlannerEngine::HeapPlace(size_t i, const THeapEntry &e) {
    FHeap[i] = e;
    FHeapIndex[size_t(e.Node())] = int32_t(i);
}

// The heap is a 4-ary min-heap: slot i has parent (i-1)/4 and children 4i+1..4i+4, so slot 9 has
// parent 2. Parents smaller than nothing are shifted down, and the entry is written once at the
// end.
void TPlannerEngine::HeapUp(size_t i, const THeapEntry &e) {
    while (i > 0) {
        const size_t parent = (i - 1) / 4;
        if (!(e < FHeap[parent])) break;
        HeapPlace(i, FHeap[parent]);
        i = parent;
    }
    HeapPlace(i, e);
}

// Requires a non-empty heap. The least entry is removed and its junction marked as outside the
// heap (-1), then the former last entry sifts down from the root.
TPlannerEngine::THeapEntry TPlannerEngine::HeapPop() {
    const THeapEntry top = FHeap.front();
    FHeapIndex[size_t(top.Node())] = -1;
    const THeapEntry last = FHeap.back();
    FHeap.pop_back();
    const size_t n = FHeap.size();
    if (n == 0) return top;
    size_t i = 0;
    while (true) {
        const size_t first = i * 4 + 1;
        if (first >= n) break;
        // The least child, chosen by index arithmetic: compilers turn a conditional choice
        // into a branch. Four children are compared in pairs, then the winners.
        auto before = [&](size_t x, size_t y) { return size_t(FHeap[x] < FHeap[y]); };
        size_t best = first;
        if (first + 4 <= n) {
            const size_t a = first + before(first + 1, first);
            const size_t b = first + 2 + before(first + 3, first + 2);
            // a and b are the smaller of each pair. The mask 0 - before(b, a) is all ones when b
            // is smaller, so best becomes a + (b - a) = b; otherwise the mask is zero and best
            // stays a.
            best = a + ((b - a) & (0 - before(b, a)));
        } else {
            // With fewer than four children, the same masked choice is made against each remaining
            // child in turn.
            for (size_t c = first + 1; c < n; ++c) best += (c - best) & (0 - before(c, best));
        }
        if (!(FHeap[best] < last)) break;
        HeapPlace(i, FHeap[best]);
        i = best;
    }
    HeapPlace(i, last);
    return top;
}

// Sails `from` to `to` (clamped to 0..length; to < from sails backwards) starting startSec seconds
// after departure, passing structures in sailing order. A given step also records the stretch and
// each passage. With passAtFrom false, a structure standing exactly at `from` is not passed.
TPlannerEngine::TTravel TPlannerEngine::Travel(int32_t section, double from, double to,
                                               double startSec, TStep *step, bool passAtFrom) {
    // A whole section without structures is sailed from what the engine keeps: the network's
    // section object, cold in the cache, is not touched.
    const size_t si = size_t(section);
    const double len = FLength[si];
    from = std::clamp(from, 0.0, len);
    to = std::clamp(to, 0.0, len);
    const bool forward = to >= from;
    const double lo = std::min(from, to), hi = std::max(from, to);
    const bool whole = lo <= 0.0 && hi >= len;
    // FStructStart holds prefix counts of structures per section from the last table build. A
    // difference of nonzero means the section had structures then.
    const bool hasStructs = FStructStart[si + 1] > FStructStart[si];
    TTravel r = whole ? WholeMove(section, forward) : Move(*FNet.Section(section), lo, hi, forward);
    if (!r.Ok) return r;
    if (step) {
        step->Section = section;
        step->From = from;
        step->To = to;
        step->Block = r.Block;
    }
    if (hasStructs) {
        const auto &structs = FNet.Section(section)->Structs();
        const double moveSec = r.Seconds, dist = r.DistanceM;
        double extra = 0.0;
        const size_t base = FStructStart[size_t(section)];
        // Structures added to the section after the engine counted them are checked afresh.
        const bool cacheable = FStructStart[size_t(section) + 1] - base == structs.size();
        auto pass = [&](size_t j) {
            TWWStructImpl *st = structs[j];
            const double pos = st->Position();
            if (pos < lo || pos > hi || (!passAtFrom && pos == from)) return true;
            // Arrival is interpolated along the move time and shifted by time already spent at
            // earlier structures of this stretch. For example, 0..1000 m in 200 s, a structure at
            // 400 m and 60 s spent before it give startSec + 60 + 80.
            const double part = dist > 0 ? std::abs(pos - from) / dist : 0.0;
            const double arrive = startSec + extra + moveSec * part;
            TPassagePlan p;
            p.Struct = st;
            p.Position = pos;
            p.DistanceM = part * dist;
            p.ArriveSec = arrive;
            if (!cacheable) {
                p.Check = CheckStruct(st->Raw(), FQuery);
            } else {
                if (FCheckStamp[base + j] != FCheckGen) {
                    FChecks[base + j] = CheckStruct(st->Raw(), FQuery);
                    FCheckStamp[base + j] = FCheckGen;
                }
                p.Check = FChecks[base + j];
            }
            if (p.Check.Block != WptBlockReason::None) {
                if (r.Block == WptBlockReason::None) r.Block = p.Check.Block;
                if (!FQuery.IgnoreBlocks) return r.Ok = false;
            }
            // While unknown clearances are avoided such a structure refuses the stretch.
            // FMetUnknownClearance then tells Route that a second try may help.
            if (p.Check.ClearanceUnknown && FAvoidUnknownClearance) {
                FMetUnknownClearance = true;
                return r.Ok = false;
            }
            double start = arrive;
            if (p.Check.LowerMast) start += std::max(0, FQuery.Boat.UnstepSeconds);
            double end = start;
            // NextOperated is handed the arrival as UTC days and returns the start of the next
            // window, or NaN when there is none. The boat starts no earlier than it arrives, and
            // the passage then lasts the wait time. For example, arriving at 3600 s with a window
            // opening 1.5 h after departure gives a start of 5400 s.
            if (p.Check.NeedsOperation) {
                const double open = NextOperated(*st, FDepartUtc + start / SecondsPerDay, forward,
                                                 FQuery.Boat.Commercial, p.Period, p.Schedule, p.Window);
                if (std::isnan(open)) {
                    if (p.Check.Block == WptBlockReason::None) p.Check.Block = WptBlockReason::NoOperation;
                    if (r.Block == WptBlockReason::None) r.Block = WptBlockReason::NoOperation;
                    if (!FQuery.IgnoreBlocks) return r.Ok = false;
                } else {
                    start = std::max(start, (open - FDepartUtc) * SecondsPerDay);
                }
                end = start + WaitSeconds(*st, FQuery);
            }
            p.StartSec = start;
            p.EndSec = end;
            // extra sums the time at structures (mast lowering, waiting for the window, passing),
            // which delays later structures on this stretch and is added to its seconds.
            extra += end - arrive;
            if (step) step->Passages.push_back(p);
            return true;
        };
        // Relies on the section's structures being in position order. Backward sailing visits them
        // from the end, so waits add up as the boat meets them.
        if (forward) {
            for (size_t j = 0; j < structs.size(); ++j)
                if (!pass(j)) return r;
        } else {
            for (size_t j = structs.size(); j-- > 0;)
                if (!pass(j)) return r;
        }
        r.Seconds += extra;
    }
    // A whole section without structures was costed in WholeMove. Every other travel is costed
    // here after the structure time is added, so waits weigh in the time-based modes.
    if (!whole || hasStructs) r.Cost = CostOf(r, FKind[si]);
    if (step) {
        step->StartSec = startSec;
        step->EndSec = startSec + r.Seconds;
        step->DistanceM = r.DistanceM;
        step->Fuel = r.Fuel;
    }
    return r;
}

// The first search refuses structures of unknown clearance. Only if it finds no way and actually
// met one is the search run again allowing them, so a way clear of them is preferred whenever one
// exists.
TPathResult TPlannerEngine::Route(const TQuery &q, const TLocation &from, const TLocation &to,
                                  double departUtc, bool passAtStart) {
    FAvoidUnknownClearance = true;
    FMetUnknownClearance = false;
    TPathResult r = Search(q, from, to, departUtc, passAtStart);
    if (!r.Found && FMetUnknownClearance) {
        FAvoidUnknownClearance = false;
        r = Search(q, from, to, departUtc, passAtStart);
    }
    return r;
}

// Goal-directed Dijkstra from a position on one section to one on another, departing at departUtc.
// An out-of-range section or no way gives Found false. Tables, kept moves and checks carry over
// between calls while the network generation and the query allow.
TPathResult TPlannerEngine::Search(const TQuery &q, const TLocation &from, const TLocation &to,
                                   double departUtc, bool passAtStart) {
    TPathResult result;
    const int32_t nSections = FNet.SectionCount(), nNodes = FNet.NodeCount();
    if (from.Section < 0 || from.Section >= nSections || to.Section < 0 || to.Section >= nSections)
        return result;
    const TBoatProfile &a = FQuery.Boat, &b = q.Boat;
    // Kept moves hold only while everything Move and CostOf read is unchanged. The water level
    // reaches only structure checks, so it is compared on its own.
    const bool sameMoves =
        FHaveQuery && FWhole.size() == size_t(nSections) * 2 && a.Length == b.Length && a.Width == b.Width &&
        a.Draught == b.Draught && a.HeightStepped == b.HeightStepped && a.HeightUnstepped == b.HeightUnstepped &&
        a.SafeMargin == b.SafeMargin && a.Commercial == b.Commercial && a.SpeedMS == b.SpeedMS && a.Curve == b.Curve &&
        FQuery.MastMode == q.MastMode && FQuery.WaterBodies == q.WaterBodies && FQuery.AvoidKinds == q.AvoidKinds &&
        FQuery.ImposeSpeedLimit == q.ImposeSpeedLimit && FQuery.IgnoreBlocks == q.IgnoreBlocks &&
        FQuery.Mode == q.Mode && FQuery.PricePerUnit == q.PricePerUnit;
    const bool sameLevel = FHaveQuery && FQuery.WaterLevel == q.WaterLevel;
    FQuery = q;
    FHaveQuery = true;
    FDepartUtc = departUtc;
    // FStamp marks which junction states belong to this search, so they need no reset per call. On
    // wrap-around every mark is cleared, or an old mark could pass as current.
    if (++FStamp == 0) {  // the stamps wrapped: start the marks afresh
        for (TNodeState &n : FNodes) n.Stamp = 0;
        FStamp = 1;
    }
    // Rebuilds all tables when the network generation or size changed. Arcs are stored flat: the
    // arcs of node n occupy FArcStart[n]..FArcStart[n+1], FArcOf maps section*2+direction to its
    // arc, and FStructStart gives structure prefix counts.
    if (!FHaveTables || FTablesGeneration != FNet.Generation() || FWhole.size() != size_t(nSections) * 2 ||
        FArcStart.size() != size_t(nNodes) + 1) {
        FHaveTables = true;
        FTablesGeneration = FNet.Generation();
        FWhole.assign(size_t(nSections) * 2, TTravel{});
        FWholeStamp.assign(size_t(nSections) * 2, 0u);
        FLength.resize(size_t(nSections));
        FKind.resize(size_t(nSections));
        for (int32_t i = 0; i < nSections; ++i) {
            FLength[size_t(i)] = FNet.Section(i)->GetLength();
            FKind[size_t(i)] = FNet.Section(i)->GetKind();
        }
        FArcs.clear();
        FArcStart.assign(size_t(nNodes) + 1, 0u);
        FArcOf.assign(size_t(nSections) * 2, -1);
        for (int32_t n = 0; n < nNodes; ++n) {
            FArcStart[size_t(n)] = uint32_t(FArcs.size());
            for (const TWWArc &arc : FNet.ArcsOf(n)) {
                TSearchArc a;
                a.Section = arc.Section;
                a.OtherNode = arc.OtherNode;
                a.Forward = arc.Forward ? 1 : 0;
                a.HasStructs = FNet.Section(arc.Section)->Structs().empty() ? 0 : 1;
                FArcOf[size_t(arc.Section) * 2 + a.Forward] = int32_t(FArcs.size());
                FArcs.push_back(a);
            }
        }
        FArcStart[size_t(nNodes)] = uint32_t(FArcs.size());
        FStructStart.assign(size_t(nSections) + 1, 0u);
        for (int32_t i = 0; i < nSections; ++i)
            FStructStart[size_t(i) + 1] = FStructStart[size_t(i)] + uint32_t(FNet.Section(i)->Structs().size());
        FChecks.assign(FStructStart.back(), TStructCheck{});
        FCheckStamp.assign(FStructStart.back(), 0u);
        FNodes.assign(size_t(nNodes), TNodeState{});
        FHeapIndex.assign(size_t(nNodes), -1);
        // FEndGap is the largest distance between a section's end point and its junction's
        // position. The straight-line bound is lowered by it, so that gap cannot push the bound
        // above the real way left.
        FEndGap = 0.0;
        for (int32_t i = 0; i < nSections; ++i) {
            TWWSectionImpl &s = *FNet.Section(i);
            FNodes[size_t(s.StartNode()->Index)].Pos = s.StartNode()->Global;
            FNodes[size_t(s.EndNode()->Index)].Pos = s.EndNode()->Global;
            auto gap = [](const TDouble3 &a, const TDouble3 &b) {
                return std::sqrt((a.X - b.X) * (a.X - b.X) + (a.Y - b.Y) * (a.Y - b.Y) + (a.Z - b.Z) * (a.Z - b.Z));
            };
            FEndGap = std::max({FEndGap, gap(s.Points().front(), s.StartNode()->Global),
                                gap(s.Points().back(), s.EndNode()->Global)});
        }
    }
    // Landmarks are made again only when they no longer fit the network. The planner hands them
    // from engine to engine.
    if (!FLandmarks || !FLandmarks->Fits(FNet)) FLandmarks = std::make_shared<const TLandmarks>(FNet);
    // A boat definition changes in place (profiles are copied into it): its consumption curve
    // must still have the same points for the kept moves to hold.
    std::vector<TFloat2> curve;
    // The points are copied for comparison, since the same curve pointer can hold changed points.
    for (int32_t i = 0; b.Curve && i < b.Curve->GetCount(); ++i) curve.push_back(b.Curve->GetPoint(i));
    const bool sameCurve = curve.size() == FCurve.size() &&
                           std::equal(curve.begin(), curve.end(), FCurve.begin(), [](const TFloat2 &x, const TFloat2 &y) {
                               return x.X == y.X && x.Y == y.Y;
                           });
    // A changed boat, query or curve bumps FWholeGen, invalidating every kept move and arc at
    // once. On wrap to zero the stamps are cleared so none match by chance. Checks are also
    // invalidated by a changed water level.
    if (!sameMoves || !sameCurve) {
        if (++FWholeGen == 0) {
            std::fill(FWholeStamp.begin(), FWholeStamp.end(), 0u);
            for (TSearchArc &a : FArcs) a.Stamp = 0;
            FWholeGen = 1;
        }
    }
    if (!sameMoves || !sameCurve || !sameLevel) {
        if (++FCheckGen == 0) {
            std::fill(FCheckStamp.begin(), FCheckStamp.end(), 0u);
            FCheckGen = 1;
        }
    }
    FCurve = std::move(curve);
    TWWSectionImpl &last = *FNet.Section(to.Section);
    // Goal-directed: a junction's heap order is its cost so far plus a bound of the cost
    // still to come that never exceeds it, so the first way found to the goal is still the
    // cheapest. The bound is shrunk a little against rounding; junctions that turn out
    // cheaper later are opened again.
    const TDouble3 goal = last.GetPointAt(to.Position);
    const double rate = GoalRate() * (1.0 - 1e-9);
    const int32_t goalStart = last.StartNode()->Index, goalEnd = last.EndNode()->Index;
    // Each landmark's distance to the goal itself, in along its section from either end.
    const TLandmarks &landmarks = *FLandmarks;
    double goalDist[TLandmarks::Count];
    {
        const double len = FLength[size_t(to.Section)], in = std::clamp(to.Position, 0.0, len);
        const TLandmarks::TDist &s = landmarks.Of(goalStart), &e = landmarks.Of(goalEnd);
        // The goal's distance from each landmark is the shorter of going via the section's start
        // and then `in` metres, or via its end and then the rest. For example, a 500 m section
        // with the goal at 120 gives min(dStart+120, dEnd+380).
        for (int l = 0; l < TLandmarks::Count; ++l) goalDist[l] = std::min(s.D[l] + in, e.D[l] + (len - in));
    }
    // The cost still to come from junction n is bounded by the larger of the straight line less
    // FEndGap and the landmark bound |d(l,goal) − d(l,n)|, times the rate. The bound is zero when
    // the rate keeps no bound.
    auto bound = [&](int32_t n) {
        if (rate <= 0.0) return 0.0;
        const TDouble3 &p = FNodes[size_t(n)].Pos;
        const double line = std::sqrt((p.X - goal.X) * (p.X - goal.X) + (p.Y - goal.Y) * (p.Y - goal.Y) +
                                      (p.Z - goal.Z) * (p.Z - goal.Z));
        const TLandmarks::TDist &ld = landmarks.Of(n);
        double net = 0.0;
        for (int l = 0; l < TLandmarks::Count; ++l) net = std::max(net, std::abs(goalDist[l] - ld.D[l]));
        return std::max(line - FEndGap, net) * rate;
    };
    FHeap.clear();
    // Only a strictly cheaper key replaces a junction's way. The bound is worked out once per
    // junction per search, and the heap orders by key plus bound. A settled junction reached more
    // cheaply has FHeapIndex -1 and so enters the heap again.
    auto relax = [&](int32_t node, double k, double sec, int32_t viaSection, int32_t viaNode, bool fwd) {
        TNodeState &s = FNodes[size_t(node)];
        if (s.Stamp == FStamp) {
            if (k >= s.Key) return;
        } else {
            s.Bound = bound(node);
        }
        s.Key = k;
        s.Sec = sec;
        s.PrevSection = viaSection;
        s.PrevNode = viaNode;
        s.PrevForward = fwd ? 1 : 0;
        // A junction still open moves up in the heap; a new or settled one enters it.
        const int32_t place = s.Stamp == FStamp ? FHeapIndex[size_t(node)] : -1;
        s.Stamp = FStamp;
        if (place >= 0) {
            HeapUp(size_t(place), {k + s.Bound, node});
        } else {
            FHeap.emplace_back();
            HeapUp(FHeap.size() - 1, {k + s.Bound, node});
        }
    };

    TWWSectionImpl &first = *FNet.Section(from.Section);
    {
        // The search starts from both ends of the start section at zero seconds after departure,
        // with PrevNode -2 marking arrival from the start position itself.
        const TTravel a = Travel(from.Section, from.Position, first.GetLength(), 0.0, nullptr, passAtStart);
        if (a.Ok) relax(first.EndNode()->Index, a.Cost, a.Seconds, from.Section, -2, true);
        const TTravel b = Travel(from.Section, from.Position, 0.0, 0.0, nullptr, passAtStart);
        if (b.Ok) relax(first.StartNode()->Index, b.Cost, b.Seconds, from.Section, -2, false);
    }
    double best = Inf;
    int32_t bestNode = -1;  // -2: along the start section straight to the goal
    // When start and goal share a section, the run along it is a candidate of its own, marked -2.
    if (from.Section == to.Section) {
        const TTravel d = Travel(from.Section, from.Position, to.Position, 0.0, nullptr, passAtStart);
        if (d.Ok) best = d.Cost, bestNode = -2;
    }

    while (!FHeap.empty()) {
        const THeapEntry top = HeapPop();
        const double order = top.Order();
        const int32_t u = top.Node();
        const TNodeState &state = FNodes[size_t(u)];
        // Bounds never exceed the true remaining cost, so once the least heap order reaches the
        // best complete way nothing left can beat it.
        if (order >= best) break;
        // The junction now on top is most likely the next one out: its arcs are fetched
        // while this one's are worked through.
        if (!FHeap.empty()) {
            const char *next = reinterpret_cast<const char *>(&FArcs[FArcStart[size_t(FHeap.front().Node())]]);
            __builtin_prefetch(next);
            __builtin_prefetch(next + 64);
            __builtin_prefetch(next + 127);
        }
        const double k = state.Key, sec = state.Sec;
        // Reaching either end of the goal section completes a candidate, sailed in to the goal at
        // the time the junction was reached.
        if (u == goalStart) {
            const TTravel t = Travel(to.Section, 0.0, to.Position, sec, nullptr);
            if (t.Ok && k + t.Cost < best) best = k + t.Cost, bestNode = u;
        }
        if (u == goalEnd) {
            const TTravel t = Travel(to.Section, last.GetLength(), to.Position, sec, nullptr);
            if (t.Ok && k + t.Cost < best) best = k + t.Cost, bestNode = u;
        }
        const uint32_t arcsBegin = FArcStart[size_t(u)], arcsEnd = FArcStart[size_t(u) + 1];
        // The junctions ahead are fetched together rather than one miss after another.
        for (uint32_t ai = arcsBegin; ai < arcsEnd; ++ai) {
            __builtin_prefetch(&FNodes[size_t(FArcs[ai].OtherNode)]);
            __builtin_prefetch(&landmarks.Of(FArcs[ai].OtherNode));
        }
        for (uint32_t ai = arcsBegin; ai < arcsEnd; ++ai) {
            const TSearchArc &arc = FArcs[ai];
            // A structure-free arc's cost is the same at any time, so the kept move is used and
            // refreshed only when its stamp lags. Arcs with structures are sailed at the current
            // time so window waits count.
            if (!arc.HasStructs) {
                // Time-independent: the kept move, its cost worked out once with it.
                if (arc.Stamp != FWholeGen) WholeMove(arc.Section, arc.Forward);
                if (arc.Ok) relax(arc.OtherNode, k + arc.Cost, sec + arc.Seconds, arc.Section, u, arc.Forward);
                continue;
            }
            const double len = FLength[size_t(arc.Section)];
            const TTravel t = Travel(arc.Section, arc.Forward ? 0.0 : len, arc.Forward ? len : 0.0, sec, nullptr);
            if (t.Ok) relax(arc.OtherNode, k + t.Cost, sec + t.Seconds, arc.Section, u, arc.Forward);
        }
    }
    if (bestNode == -1) return result;

    // The sections in sailing order, then sailed once more to record times and structures.
    struct TLegSpec {
        int32_t Section;
        double From, To;
    };
    std::vector<TLegSpec> specs;
    if (bestNode == -2) {
        specs.push_back({from.Section, from.Position, to.Position});
    } else {
        // Decides which end the best way entered the goal section by. When both ends are one
        // junction, the cheaper way in is chosen again at the time that junction was reached.
        const bool goalFromStart = bestNode == goalStart &&
                                   (bestNode != goalEnd || [&] {
                                       // Both ends are the same junction: take the cheaper way in.
                                       const double sec = FNodes[size_t(bestNode)].Sec;
                                       const TTravel a = Travel(to.Section, 0.0, to.Position, sec, nullptr);
                                       const TTravel b = Travel(to.Section, last.GetLength(), to.Position, sec, nullptr);
                                       return a.Ok && (!b.Ok || a.Cost <= b.Cost);
                                   }());
        specs.push_back({to.Section, goalFromStart ? 0.0 : last.GetLength(), to.Position});
        // PrevSection and PrevNode are followed back to the start section, marked by PrevNode -2.
        // Pieces are gathered goal-first and then reversed.
        int32_t n = bestNode;
        while (true) {
            const TNodeState &ns = FNodes[size_t(n)];
            const int32_t sec = ns.PrevSection;
            TWWSectionImpl &s = *FNet.Section(sec);
            const bool fwd = ns.PrevForward != 0;
            if (ns.PrevNode == -2) {
                specs.push_back({sec, from.Position, fwd ? s.GetLength() : 0.0});
                break;
            }
            specs.push_back({sec, fwd ? 0.0 : s.GetLength(), fwd ? s.GetLength() : 0.0});
            n = ns.PrevNode;
        }
        std::reverse(specs.begin(), specs.end());
    }
    double sec = 0.0, dist = 0.0, fuel = 0.0;
    // Each piece is sailed again with recording at the accumulated time, so passages get real
    // times and distances from the start. Only the first piece honours passAtStart.
    for (size_t k = 0; k < specs.size(); ++k) {
        const TLegSpec &sp = specs[k];
        TStep step;
        const TTravel t = Travel(sp.Section, sp.From, sp.To, sec, &step, k > 0 || passAtStart);
        if (!t.Ok) return TPathResult{};  // cannot happen: the search sailed the same way
        // A piece of zero length with no passages is dropped when there are others, for example
        // when the start lies on a junction.
        if (t.DistanceM <= 0.0 && step.Passages.empty() && specs.size() > 1) continue;
        step.StartDistM = dist;
        step.StartFuel = fuel;
        for (auto &p : step.Passages) p.DistanceM += dist;
        // FirstBlock is the first reason met in sailing order, from a stretch or a passage. A
        // found way can carry one only when blocks are ignored.
        if (result.FirstBlock == WptBlockReason::None) result.FirstBlock = step.Block;
        for (const auto &p : step.Passages)
            if (result.FirstBlock == WptBlockReason::None) result.FirstBlock = p.Check.Block;
        sec += t.Seconds;
        dist += t.DistanceM;
        fuel += t.Fuel;
        result.Steps.push_back(std::move(step));
    }
    result.Found = true;
    result.Seconds = sec;
    result.DistanceM = dist;
    result.Fuel = fuel;
    return result;
}

}  // namespace kv::plan
