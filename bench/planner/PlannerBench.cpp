// Route planner speed: shortest and fastest routes on generated grids of canals (100 × 100
// and 224 × 224 junctions, about 20,000 and 100,000 sections), next to Boost Graph Library's
// Dijkstra and A* on the same graph, and one query on the demo network. The network is
// written as a real network file and loaded through the library, so the planner runs with
// every rule it applies to real data (speed limits, structures with clearances, operating
// times).
// - BM_PlannerShortest, BM_PlannerFastest: the warm engine, 64 queries a round.
// - BM_PlannerProgramPath: one route calculation as the program runs it while a route is
//   edited (the navigation environment's RecalculateRoute: reset, then calculate), on the
//   environment over the grid; "rebuilt" is the same with the search engine made again before
//   each calculation, as a reset did before.
// - BM_PlannerVsBoostCSR: our search alone (no plan made) and Boost's A* on the compressed
//   sparse row graph, both bounded by the same landmark distances (the planner's own tables)
//   and the straight line, run interleaved on the same queries; prints the ratio (Boost's
//   time over ours). Boost keeps its vertex maps between queries and resets only what a
//   query reached, as a program answering many queries uses it. Boost's A* without landmarks
//   (BM_BoostAStarCSR) is timed alone and given no ratio: it does other work.
// - BM_PlannerFirstQuery: a new planner's first query, which makes the landmark tables.
// - BM_PlannerShortestMatchesBoost checks that the planner's shortest routes for the same
//   queries have Boost's lengths.
#include "bench/common/BenchEnv.h"
#include "bench/common/GridNetwork.h"
#include "bench/common/PairFigures.h"
#include "tests/common/CoreTestSupport.h"
#include "chartview/FraNavRouteObjects.h"
#include "navenv/MarivoNavEnv.h"
#include "planner/PlannerSearch.h"

#include <KvLibNav6/KvBoatDef.h>
#include <KvLibNav6/KvErrorCodes.h>
#include <KvLibNav6/KvGeodesy.h>
#include <KvLibNav6/KvLib.h>
#include <KvLibNav6/KvPlanner.h>
#include <KvLibNav6/KvWWNetwork.h>
#include <KvLibNav6/KvWaypoints.h>

#include <benchmark/benchmark.h>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>
#include <boost/graph/compressed_sparse_row_graph.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QUuid>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <map>
#include <memory>
#include <vector>

namespace {

using benchgrid::SectionGuid;
using benchgrid::TGrid;
using benchgrid::WriteGrid;

using testsupport::Owned;
using testsupport::Rec;

TGUID ToGuid(const QUuid &u) {
    TGUID g;
    g.D1 = u.data1;
    g.D2 = u.data2;
    g.D3 = u.data3;
    for (int i = 0; i < 8; ++i) g.D4[i] = u.data4[i];
    return g;
}

using TBoostGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS, boost::no_property,
                                          boost::property<boost::edge_weight_t, double>>;

// Arcs both ways, as the undirected adjacency list has them; sorted by source at construction.
struct TCsrArc {
    double Length = 0.0;
};
using TBoostCsrGraph = boost::compressed_sparse_row_graph<boost::directedS, boost::no_property, TCsrArc>;

struct TQueryPair {
    int FromSection, ToSection;
    double FromPos, ToPos;
};

// Everything the benchmarks of one grid size share, made once.
class TWorld {
public:
    static TWorld &Get(int side) {
        static std::map<int, std::unique_ptr<TWorld>> worlds;
        std::unique_ptr<TWorld> &w = worlds[side];
        if (!w) w.reset(new TWorld(side));
        return *w;
    }
    bool Ok = false;
    QString Error;
    TGrid Grid;
    Owned<IWWNetwork> Net;
    std::vector<IWWSection *> Sections;  // by grid edge
    TBoostGraph Graph;
    TBoostCsrGraph CsrGraph;
    std::vector<TDouble3> JunctionPos;  // earth-centred, as the planner's bound measures
    std::vector<TQueryPair> Queries;
    Owned<IWptManager> Manager;
    IWptDatabase *Db = nullptr;
    Owned<IWptPlanner> Planner;
    Owned<ILPBoatDef> Boat;
    // The network's junction of each grid junction, and the landmark tables the planner's
    // bound reads (made as the planner makes them).
    std::vector<int32_t> NetJunction;
    std::vector<double> Landmarks;
    int LandmarkCount = 0;
    QString File;

private:
    explicit TWorld(int side) : Grid(side) {
        const QString file = QDir(FDir.path()).filePath(QStringLiteral("grid.kvwwn"));
        File = file;
        if (!WriteGrid(Grid, file, Error)) return;
        int32_t err = -1;
        Net.reset(WWNetworkCreateFromFile(Rec(file), nullptr, err));
        if (!Net) {
            Error = QStringLiteral("loading the grid failed: %1").arg(err);
            return;
        }
        Graph = TBoostGraph(size_t(Grid.Side * Grid.Side));
        for (int n = 0; n < Grid.Side * Grid.Side; ++n) {
            TDouble3 g;
            GeoToGlobal2(g, TGeoPoint{Grid.Lat(n) * M_PI / 180.0, Grid.Lon(n) * M_PI / 180.0}, nullptr);
            JunctionPos.push_back(g);
        }
        for (size_t i = 0; i < Grid.Edges.size(); ++i) {
            int32_t idx = -1;
            if (!Net->FindSection(ToGuid(QUuid(SectionGuid(int(i)))), idx)) {
                Error = QStringLiteral("section %1 missing").arg(i);
                return;
            }
            Sections.push_back(Net->GetSection(idx));
            boost::add_edge(size_t(Grid.Edges[i].A), size_t(Grid.Edges[i].B), Sections.back()->GetLength(), Graph);
        }
        std::vector<std::pair<size_t, size_t>> arcs;
        std::vector<TCsrArc> arcLengths;
        for (size_t i = 0; i < Grid.Edges.size(); ++i) {
            const size_t a = size_t(Grid.Edges[i].A), b = size_t(Grid.Edges[i].B);
            const double len = Sections[i]->GetLength();
            arcs.emplace_back(a, b);
            arcLengths.push_back({len});
            arcs.emplace_back(b, a);
            arcLengths.push_back({len});
        }
        CsrGraph = TBoostCsrGraph(boost::edges_are_unsorted_multi_pass, arcs.begin(), arcs.end(), arcLengths.begin(),
                                  size_t(Grid.Side * Grid.Side));
        NetJunction.assign(size_t(Grid.Side * Grid.Side), -1);
        for (size_t i = 0; i < Grid.Edges.size(); ++i)
            kv::plan::PlannerSectionJunctions(Sections[i], NetJunction[size_t(Grid.Edges[i].A)],
                                              NetJunction[size_t(Grid.Edges[i].B)]);
        Landmarks = kv::plan::PlannerLandmarkTables(Net.get(), LandmarkCount);
        if (Landmarks.empty() || std::count(NetJunction.begin(), NetJunction.end(), -1) > 0) {
            Error = QStringLiteral("the landmark tables could not be made");
            return;
        }
        QRandomGenerator rng(77);
        for (int q = 0; q < 64; ++q) {
            const int a = int(rng.bounded(int(Sections.size()))), b = int(rng.bounded(int(Sections.size())));
            Queries.push_back({a, b, Sections[size_t(a)]->GetLength() / 2, Sections[size_t(b)]->GetLength() / 2});
        }
        Manager.reset(WptManagerCreate(nullptr, nullptr, 0, 15.5f, 15.5f, Rec(QStringLiteral("Sans")), 10.0f, 0,
                                       0xFF000000u, 8.0f, 1, 0xFF0000FFu, 8.0f, 2, 0xFF00FF00u, 5, nullptr, false,
                                       nullptr, nullptr, nullptr, nullptr, err));
        if (!Manager) return;
        Db = Manager->NewDatabase(Rec(QStringLiteral("bench")));
        Planner.reset(WptPlannerCreate(Rec(FDir.path()), nullptr, Db, Net.get(), 0, 0, nullptr, 0, 0));
        Boat.reset(LPBoatDefCreate(1));
        Boat->SetHeights(3.0f, 1.5f, 0.0f);
        Boat->SetDimensions(10.0f, 3.5f, TFloat2{5.0f, 0.0f});
        Boat->SetSpeeds(2.0f, 3.0f, 4.0f);
        Ok = true;
    }
    QTemporaryDir FDir;
};

TDateTime SummerNoonUtc() {
    static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), QTimeZone::utc());
    return double(epoch.msecsTo(QDateTime(QDate(2024, 6, 12), QTime(10, 0), QTimeZone::utc()))) / 86400000.0;
}

// A query as a route of the planner's database, in the given mode, not yet planned.
IWptRoute *QueryRoute(TWorld &w, const TQueryPair &p, int32_t mode) {
    int32_t err = -1;
    IWptRoute *r = w.Db->NewRoute(SummerNoonUtc());
    r->SetPlanMode(mode, err);
    r->AddNetworkPoint(w.Sections[size_t(p.FromSection)], p.FromPos, 0, err);
    r->AddNetworkPoint(w.Sections[size_t(p.ToSection)], p.ToPos, 0, err);
    return r;
}

// The queries as routes of the planner's database, in the given mode; deleted with the object.
class TPlannerRoutes {
public:
    TPlannerRoutes(TWorld &w, int32_t mode) : FWorld(w) {
        for (const TQueryPair &p : w.Queries) FRoutes.push_back(QueryRoute(w, p, mode));
    }
    ~TPlannerRoutes() {
        for (IWptRoute *r : FRoutes) {
            int32_t err = -1;
            r->DeleteFromDatabase(err);
        }
    }
    // One re-planning of every route, as a user's re-planning does.
    void PlanAll() {
        for (IWptRoute *r : FRoutes) FWorld.Planner->Calculate(FWorld.Boat.get(), r, 0, false, false, false);
    }
    // The search alone for every route, as a peer that makes no plan does; metres in all.
    double SearchAll() {
        double metres = 0;
        for (IWptRoute *r : FRoutes) metres += kv::plan::PlannerSearchOnly(FWorld.Planner.get(), FWorld.Boat.get(), r);
        return metres;
    }
    double AverageKm() const {
        double metres = 0;
        for (IWptRoute *r : FRoutes) {
            IWptPlanPoint *end = r->GetLastPoint()->GetPlanPoint();
            if (end && end->GetArrival()) metres += end->GetArrival()->GetData()->DistanceM;
        }
        return metres / 1000.0 / double(FRoutes.size());
    }
    size_t Count() const { return FRoutes.size(); }

private:
    TWorld &FWorld;
    std::vector<IWptRoute *> FRoutes;
};

void PlannerQueries(benchmark::State &state, int32_t mode) {
    TWorld &w = TWorld::Get(int(state.range(0)));
    if (!w.Ok) {
        state.SkipWithError(w.Error.toStdString().c_str());
        return;
    }
    TPlannerRoutes routes(w, mode);
    for (auto _ : state) routes.PlanAll();
    state.SetItemsProcessed(int64_t(state.iterations() * routes.Count()));
    state.counters["avg_route_km"] = routes.AverageKm();
}

void BM_PlannerShortest(benchmark::State &state) { PlannerQueries(state, WptPlanMode::Shortest); }

// One query of a new planner (which makes everything it keeps per network, landmarks
// included), or one after a reset, as the program resets the planner before each calculation.
void PlannerOneQuery(benchmark::State &state, bool newPlanner) {
    TWorld &w = TWorld::Get(int(state.range(0)));
    if (!w.Ok) {
        state.SkipWithError(w.Error.toStdString().c_str());
        return;
    }
    IWptRoute *r = QueryRoute(w, w.Queries.front(), WptPlanMode::Shortest);
    w.Planner->Calculate(w.Boat.get(), r, 0, false, false, false);
    for (auto _ : state) {
        if (newPlanner) {
            Owned<IWptPlanner> planner(WptPlannerCreate(Rec(QDir::tempPath()), nullptr, w.Db, w.Net.get(), 0, 0, nullptr, 0, 0));
            planner->Calculate(w.Boat.get(), r, 0, false, false, false);
        } else {
            w.Planner->Reset(0);
            w.Planner->Calculate(w.Boat.get(), r, 0, false, false, false);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    int32_t err = -1;
    r->DeleteFromDatabase(err);
}
void BM_PlannerFirstQuery(benchmark::State &state) { PlannerOneQuery(state, true); }
void BM_PlannerQueryAfterReset(benchmark::State &state) { PlannerOneQuery(state, false); }
void BM_PlannerFastest(benchmark::State &state) { PlannerQueries(state, WptPlanMode::Fastest); }

// Stops once the goal junction is settled, as the planner does.
struct TDone {};
struct TStopAtGoal : boost::default_dijkstra_visitor {
    size_t Goal;
    explicit TStopAtGoal(size_t goal) : Goal(goal) {}
    void finish_vertex(size_t u, const TBoostGraph &) const {
        if (u == Goal) throw TDone{};
    }
};
// Also notes every vertex the search reaches: those, and only those, are reset for the next
// query.
struct TAStarStopAtGoal : boost::default_astar_visitor {
    size_t Goal;
    std::vector<size_t> *Reached;
    TAStarStopAtGoal(size_t goal, std::vector<size_t> &reached) : Goal(goal), Reached(&reached) {}
    template <class TGraph>
    void discover_vertex(size_t u, const TGraph &) const {
        Reached->push_back(u);
    }
    template <class TGraph>
    void examine_vertex(size_t u, const TGraph &) const {
        if (u == Goal) throw TDone{};
    }
};

// A*'s usual bound: the straight line through the earth to the goal (the planner's bound
// without its landmarks), shrunk as the planner shrinks it against rounding.
template <class TGraph>
class TLineBound : public boost::astar_heuristic<TGraph, double> {
public:
    TLineBound(const std::vector<TDouble3> &pos, size_t goal) : FPos(pos), FGoal(pos[goal]) {}
    double operator()(size_t u) const {
        const TDouble3 &p = FPos[u];
        const double dx = p.X - FGoal.X, dy = p.Y - FGoal.Y, dz = p.Z - FGoal.Z;
        return std::sqrt(dx * dx + dy * dy + dz * dz) * (1.0 - 1e-9);
    }

private:
    const std::vector<TDouble3> &FPos;
    TDouble3 FGoal;
};

// The planner's own bound for Boost's A*: the larger of the straight line and the landmark
// distances (the triangle inequality over the planner's landmark tables), shrunk alike.
class TLandmarkBound : public boost::astar_heuristic<TBoostCsrGraph, double> {
public:
    TLandmarkBound(const std::vector<TDouble3> &pos, const std::vector<double> &landmarks, int count,
                   const std::vector<int32_t> &junction, size_t goal)
        : FPos(pos), FGoal(pos[goal]), FLandmarks(landmarks), FCount(count), FJunction(junction),
          FGoalDist(&landmarks[size_t(junction[goal]) * size_t(count)]) {}
    double operator()(size_t u) const {
        const TDouble3 &p = FPos[u];
        const double dx = p.X - FGoal.X, dy = p.Y - FGoal.Y, dz = p.Z - FGoal.Z;
        double bound = std::sqrt(dx * dx + dy * dy + dz * dz);
        const double *d = &FLandmarks[size_t(FJunction[u]) * size_t(FCount)];
        for (int l = 0; l < FCount; ++l) bound = std::max(bound, std::abs(FGoalDist[l] - d[l]));
        return bound * (1.0 - 1e-9);
    }

private:
    const std::vector<TDouble3> &FPos;
    TDouble3 FGoal;
    const std::vector<double> &FLandmarks;
    int FCount;
    const std::vector<int32_t> &FJunction;
    const double *FGoalDist;
};

enum class TBoostSearch { DijkstraToGoal, DijkstraAll, AStar, AStarCsr, AStarCsrLandmarks };

// Boost's searches over all queries. A* runs as a Boost program answering many queries on one
// graph runs it: its four vertex maps (distance, rank, predecessor, colour) made and filled
// once, each query started with astar_search_no_init, and afterwards only the vertices that
// query reached set back; the one-call astar_search would fill every map for every vertex and
// allocate a colour map per query. Its queue, and the queue's index, Boost makes anew in every
// call either way. Dijkstra stays the one-call search (alone, no pair).
class TBoostRun {
public:
    TBoostRun(TWorld &w, TBoostSearch search)
        : FWorld(w), FSearch(search), FDist(boost::num_vertices(w.Graph), Infinity),
          FCost(FDist.size(), Infinity), FPred(FDist.size()),
          FColour(FDist.size(), boost::color_traits<boost::default_color_type>::white()) {
        for (size_t v = 0; v < FPred.size(); ++v) FPred[v] = v;
    }
    // Metres of all routes found.
    double RunAll();

private:
    // What the one-call search and astar_search_no_init take for "not reached".
    static constexpr double Infinity = std::numeric_limits<double>::max();
    // Metres from one junction to the other; the maps are set back before it returns.
    template <class TGraph, class TBound, class TWeight>
    double AStar(const TGraph &g, size_t from, size_t to, const TBound &bound, TWeight weight);

    TWorld &FWorld;
    TBoostSearch FSearch;
    std::vector<double> FDist, FCost;
    std::vector<size_t> FPred;
    std::vector<boost::default_color_type> FColour;
    std::vector<size_t> FReached;
};

template <class TGraph, class TBound, class TWeight>
double TBoostRun::AStar(const TGraph &g, size_t from, size_t to, const TBound &bound, TWeight weight) {
    // Maps through the vertex index: with the CSR graph's header present, Boost finds no map
    // for plain pointers.
    const auto index = boost::get(boost::vertex_index, g);
    FDist[from] = 0.0;
    FCost[from] = bound(from);
    try {
        boost::astar_search_no_init(g, from, bound,
                                    boost::predecessor_map(boost::make_iterator_property_map(FPred.begin(), index))
                                        .distance_map(boost::make_iterator_property_map(FDist.begin(), index))
                                        .rank_map(boost::make_iterator_property_map(FCost.begin(), index))
                                        .color_map(boost::make_iterator_property_map(FColour.begin(), index))
                                        .weight_map(weight)
                                        .visitor(TAStarStopAtGoal(to, FReached)));
    } catch (const TDone &) {
    }
    const double metres = FDist[to];
    for (const size_t v : FReached) {
        FDist[v] = Infinity;
        FCost[v] = Infinity;
        FPred[v] = v;
        FColour[v] = boost::color_traits<boost::default_color_type>::white();
    }
    FReached.clear();
    return metres;
}

double TBoostRun::RunAll() {
    TWorld &w = FWorld;
    double metres = 0;
    for (const TQueryPair &p : w.Queries) {
        const size_t from = size_t(w.Grid.Edges[size_t(p.FromSection)].A);
        const size_t to = size_t(w.Grid.Edges[size_t(p.ToSection)].A);
        switch (FSearch) {
        case TBoostSearch::DijkstraToGoal:
        case TBoostSearch::DijkstraAll: {
            const auto index = boost::get(boost::vertex_index, w.Graph);
            auto params = boost::predecessor_map(boost::make_iterator_property_map(FPred.begin(), index))
                              .distance_map(boost::make_iterator_property_map(FDist.begin(), index));
            try {
                if (FSearch == TBoostSearch::DijkstraToGoal)
                    boost::dijkstra_shortest_paths(w.Graph, from, params.visitor(TStopAtGoal(to)));
                else
                    boost::dijkstra_shortest_paths(w.Graph, from, params);
            } catch (const TDone &) {
            }
            metres += FDist[to];
            break;
        }
        case TBoostSearch::AStar:
            metres += AStar(w.Graph, from, to, TLineBound<TBoostGraph>(w.JunctionPos, to),
                            boost::get(boost::edge_weight, w.Graph));
            break;
        case TBoostSearch::AStarCsr:
            metres += AStar(w.CsrGraph, from, to, TLineBound<TBoostCsrGraph>(w.JunctionPos, to),
                            boost::get(&TCsrArc::Length, w.CsrGraph));
            break;
        case TBoostSearch::AStarCsrLandmarks:
            metres += AStar(w.CsrGraph, from, to,
                            TLandmarkBound(w.JunctionPos, w.Landmarks, w.LandmarkCount, w.NetJunction, to),
                            boost::get(&TCsrArc::Length, w.CsrGraph));
            break;
        }
    }
    return metres;
}

void BoostQueries(benchmark::State &state, TBoostSearch search) {
    TWorld &w = TWorld::Get(int(state.range(0)));
    if (!w.Ok) {
        state.SkipWithError(w.Error.toStdString().c_str());
        return;
    }
    TBoostRun run(w, search);
    double metres = 0;
    for (auto _ : state) metres = run.RunAll();
    state.SetItemsProcessed(int64_t(state.iterations() * w.Queries.size()));
    state.counters["avg_route_km"] = metres / 1000.0 / double(w.Queries.size());
}

// Not a timing: the planner's shortest routes for the benchmark's queries against Boost's
// Dijkstra from both ends of the start section (point to point, as the planner plans). A
// faster planner must still find routes of the same length.
void BM_PlannerShortestMatchesBoost(benchmark::State &state) {
    TWorld &w = TWorld::Get(int(state.range(0)));
    if (!w.Ok) {
        state.SkipWithError(w.Error.toStdString().c_str());
        return;
    }
    const size_t n = boost::num_vertices(w.Graph);
    std::vector<double> fromA(n), fromB(n);
    int mismatches = 0;
    double worst = 0.0;
    for (auto _ : state) {
        for (const TQueryPair &p : w.Queries) {
            const auto &s = w.Grid.Edges[size_t(p.FromSection)], &t = w.Grid.Edges[size_t(p.ToSection)];
            const double sLen = w.Sections[size_t(p.FromSection)]->GetLength();
            const double tLen = w.Sections[size_t(p.ToSection)]->GetLength();
            const auto index = boost::get(boost::vertex_index, w.Graph);
            boost::dijkstra_shortest_paths(w.Graph, size_t(s.A),
                                           boost::distance_map(boost::make_iterator_property_map(fromA.begin(), index)));
            boost::dijkstra_shortest_paths(w.Graph, size_t(s.B),
                                           boost::distance_map(boost::make_iterator_property_map(fromB.begin(), index)));
            auto via = [&](int node) {
                return std::min(fromA[size_t(node)] + p.FromPos, fromB[size_t(node)] + sLen - p.FromPos);
            };
            double expected = std::min(via(t.A) + p.ToPos, via(t.B) + tLen - p.ToPos);
            if (p.FromSection == p.ToSection) expected = std::min(expected, std::abs(p.FromPos - p.ToPos));

            IWptRoute *r = QueryRoute(w, p, WptPlanMode::Shortest);
            w.Planner->Calculate(w.Boat.get(), r, 0, false, false, false);
            int32_t err = -1;
            IWptPlanPoint *end = r->GetLastPoint()->GetPlanPoint();
            const double got = end && end->GetArrival() ? end->GetArrival()->GetData()->DistanceM : -1.0;
            r->DeleteFromDatabase(err);
            const double off = std::abs(got - expected);
            worst = std::max(worst, off);
            if (off > 1e-6 * expected + 1e-3) ++mismatches;
        }
    }
    state.counters["queries"] = double(w.Queries.size());
    state.counters["mismatches"] = mismatches;
    state.counters["worst_diff_m"] = worst;
    if (mismatches > 0) state.SkipWithError("the planner's shortest routes differ from Boost's");
}

void BM_BoostDijkstraToGoal(benchmark::State &state) { BoostQueries(state, TBoostSearch::DijkstraToGoal); }
void BM_BoostDijkstraAll(benchmark::State &state) { BoostQueries(state, TBoostSearch::DijkstraAll); }
void BM_BoostAStar(benchmark::State &state) { BoostQueries(state, TBoostSearch::AStar); }
void BM_BoostAStarCSR(benchmark::State &state) { BoostQueries(state, TBoostSearch::AStarCsr); }
void BM_BoostAStarCSRLandmarks(benchmark::State &state) { BoostQueries(state, TBoostSearch::AStarCsrLandmarks); }

// Our search (shortest mode, no plan made) and Boost's A* on the compressed sparse row graph
// with the same bound (straight line and the planner's landmark tables), one round each in
// turn so that both see the same load; the medians of the rounds and their ratio (Boost's
// time over ours: above 1, ours is faster). Both sides are warm: ours keeps its engine, Boost
// its graph and vertex maps, resetting only what the last query reached (astar_search_no_init).
// Ours still searches from a point along a section to another and applies every rule of the
// network's sections and structures; Boost goes from junction to junction over lengths alone.
void BM_PlannerVsBoostCSR(benchmark::State &state) {
    TWorld &w = TWorld::Get(int(state.range(0)));
    if (!w.Ok) {
        state.SkipWithError(w.Error.toStdString().c_str());
        return;
    }
    TPlannerRoutes routes(w, WptPlanMode::Shortest);
    TBoostRun boost(w, TBoostSearch::AStarCsrLandmarks);
    routes.SearchAll();  // both warm
    // Maps left dirty by a query would pass unseen in a timing: the second round on kept maps
    // must still find Dijkstra's lengths.
    TBoostRun dijkstra(w, TBoostSearch::DijkstraToGoal);
    const double expected = dijkstra.RunAll();
    boost.RunAll();
    if (std::abs(boost.RunAll() - expected) > 1e-9 * expected) {
        state.SkipWithError("Boost's A* on kept maps no longer finds the shortest routes");
        return;
    }
    using TClock = std::chrono::steady_clock;
    auto ms = [](TClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    std::vector<double> ours, peer;
    for (auto _ : state) {
        for (int round = 0; round < 3; ++round) {
            const auto t0 = TClock::now();
            benchmark::DoNotOptimize(routes.SearchAll());
            const auto t1 = TClock::now();
            benchmark::DoNotOptimize(boost.RunAll());
            const auto t2 = TClock::now();
            ours.push_back(ms(t1 - t0));
            peer.push_back(ms(t2 - t1));
        }
    }
    state.counters["ours_ms"] = benchpair::Median(ours);
    state.counters["boost_csr_landmarks_ms"] = benchpair::Median(peer);
    benchpair::SetRatio(state, "ratio", ours, peer);
    state.SetLabel("search alone, both bounded by the planner's landmarks; Boost on kept maps, astar_search_no_init");
    state.SetItemsProcessed(int64_t(ours.size() * routes.Count()));
}

// The navigation environment on the demo data with the grid as its waterway network, and the
// benchmark's queries as routes of the user's database.
class TProgramWorld {
public:
    static TProgramWorld &Get(int side) {
        std::unique_ptr<TProgramWorld> &w = Worlds()[side];
        if (!w) w.reset(new TProgramWorld(side));
        return *w;
    }
    // Kept until the end of the program: the environment goes before the application does.
    static void ReleaseAll() { Worlds().clear(); }
    bool Ok = false;
    QString Error;
    std::unique_ptr<TMarivoNavEnv> Env;
    std::vector<IWptRoute *> Routes;

private:
    static std::map<int, std::unique_ptr<TProgramWorld>> &Worlds();
    explicit TProgramWorld(int side) {
        TWorld &grid = TWorld::Get(side);
        if (!grid.Ok) {
            Error = grid.Error;
            return;
        }
        const QString data = benchenv::DemoData(FDir);
        if (data.isEmpty()) {
            Error = QStringLiteral("demo data not found (set MARIVO_DATA_DIR)");
            return;
        }
        const QString network = QDir(data).filePath(QStringLiteral("Waterway Network/WaterwayNetwork.kvwwn"));
        QFile::remove(network);
        if (!QFile::copy(grid.File, network)) {
            Error = QStringLiteral("the grid could not take the demo network's place");
            return;
        }
        bool failed = true;
        Env = std::make_unique<TMarivoNavEnv>(failed, nullptr, data + QLatin1Char('/'), data + QLatin1Char('/'), 1,
                                              TNavEnvEvents{});
        if (failed || !Env->WaterwayNetwork) {
            Error = QStringLiteral("the environment could not be created on the grid");
            return;
        }
        uint8_t mode = 0;
        Env->Start(mode);
        Env->Loop->SetManualClock(true);
        Env->Loop->SetOn(false);
        for (const TQueryPair &p : grid.Queries) {
            int32_t a = -1, b = -1;
            if (!Env->WaterwayNetwork->FindSection(ToGuid(QUuid(SectionGuid(p.FromSection))), a) ||
                !Env->WaterwayNetwork->FindSection(ToGuid(QUuid(SectionGuid(p.ToSection))), b)) {
                Error = QStringLiteral("the environment's network lacks the grid's sections");
                return;
            }
            IWptRoute *r = Env->UserDatabase->NewRoute(SummerNoonUtc());
            int32_t err = -1;
            r->SetPlanMode(WptPlanMode::Shortest, err);
            r->AddNetworkPoint(Env->WaterwayNetwork->GetSection(a), p.FromPos, 0, err);
            r->AddNetworkPoint(Env->WaterwayNetwork->GetSection(b), p.ToPos, 0, err);
            Routes.push_back(r);
        }
        Env->RecalculateRoute(Routes.front(), false);
        IWptPlanPoint *end = Routes.front()->GetLastPoint()->GetPlanPoint();
        if (!end || end->GetStatus() != WptPlanStatus::Planned) {
            Error = QStringLiteral("the environment did not plan the first route");
            return;
        }
        QCoreApplication::processEvents();
        Ok = true;
    }
    QTemporaryDir FDir;
};
std::map<int, std::unique_ptr<TProgramWorld>> &TProgramWorld::Worlds() {
    static std::map<int, std::unique_ptr<TProgramWorld>> worlds;
    return worlds;
}

// The calling thread's processor time in seconds: on a machine shared with other work the
// wall clock also counts the time others held the core.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// One route calculation a round through the environment, one route after another; the
// notifications it posts are handed out between rounds, outside the clock. The median of the
// rounds is printed, as a user dragging a route point meets it round after round, in wall
// time and in the thread's processor time.
void PlannerProgramPath(benchmark::State &state, bool rebuilt) {
    TProgramWorld &w = TProgramWorld::Get(int(state.range(0)));
    if (!w.Ok) {
        state.SkipWithError(w.Error.toStdString().c_str());
        return;
    }
    using TClock = std::chrono::steady_clock;
    std::vector<double> ms, cpuMs;
    size_t next = 0;
    for (auto _ : state) {
        IWptRoute *r = w.Routes[next++ % w.Routes.size()];
        if (rebuilt) w.Env->Planner->Refresh();
        const double c0 = ThreadCpuSeconds();
        const auto t0 = TClock::now();
        w.Env->RecalculateRoute(r, false);
        const auto t1 = TClock::now();
        const double c1 = ThreadCpuSeconds();
        const double sec = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(sec);
        ms.push_back(sec * 1000.0);
        cpuMs.push_back((c1 - c0) * 1000.0);
        if (next % 16 == 0) QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    auto median = [](std::vector<double> &v) {
        std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    state.counters["median_ms"] = median(ms);
    state.counters["median_cpu_ms"] = median(cpuMs);
    state.SetItemsProcessed(int64_t(state.iterations()));
}
void BM_PlannerProgramPath(benchmark::State &state) { PlannerProgramPath(state, false); }
void BM_PlannerProgramPathRebuilt(benchmark::State &state) { PlannerProgramPath(state, true); }

// The demo network: written by the generator next to this program's build, or named by
// MARIVO_DEMO_NETWORK.
QString DemoNetworkFile(QTemporaryDir &tmp) {
    const QString given = qEnvironmentVariable("MARIVO_DEMO_NETWORK");
    if (!given.isEmpty()) return given;
    const QString exeDir = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
    const QString built = QDir(exeDir).filePath(QStringLiteral("../demo-data/Waterway Network/WaterwayNetwork.kvwwn"));
    if (QFileInfo::exists(built)) return built;
    const QString gen = QDir(exeDir).filePath(QStringLiteral("../tools/demogen/marivo-demogen"));
    if (!QFileInfo(gen).isExecutable()) return {};
    if (QProcess::execute(gen, {tmp.path()}) != 0) return {};
    return QDir(tmp.path()).filePath(QStringLiteral("Waterway Network/WaterwayNetwork.kvwwn"));
}

void BM_PlannerDemoNetwork(benchmark::State &state) {
    QTemporaryDir tmp;
    const QString file = DemoNetworkFile(tmp);
    int32_t err = -1;
    Owned<IWWNetwork> net(file.isEmpty() ? nullptr : WWNetworkCreateFromFile(Rec(file), nullptr, err));
    if (!net) {
        state.SkipWithError("demo network not found (set MARIVO_DEMO_NETWORK)");
        return;
    }
    TWorld &w = TWorld::Get(100);
    if (!w.Ok) {
        state.SkipWithError(w.Error.toStdString().c_str());
        return;
    }
    Owned<IWptPlanner> planner(WptPlannerCreate(Rec(tmp.path()), nullptr, w.Db, net.get(), 0, 0, nullptr, 0, 0));
    // From the first section of the yacht haven entrance to the far end of the Dunmeer.
    IWWSection *from = nullptr, *to = nullptr;
    for (int32_t i = 0; i < 1000 && net->GetSection(i); ++i) {
        IWWSection *s = net->GetSection(i);
        const QString name = QString::fromUtf16(s->GetName()->Text, s->GetName()->Length);
        if (!from && name == QLatin1String("Yacht Haven Entrance")) from = s;
        if (name == QLatin1String("Dunmeer Marina Channel")) to = s;
    }
    if (!from || !to) {
        state.SkipWithError("demo network lacks the marina channels");
        return;
    }
    IWptRoute *r = w.Db->NewRoute(SummerNoonUtc());
    r->AddNetworkPoint(from, from->GetLength(), 0, err);
    r->AddNetworkPoint(to, to->GetLength(), 0, err);
    Owned<ILPBoatDef> boat(LPBoatDefCreate(1));
    boat->SetHeights(2.0f, 1.5f, 0.0f);
    boat->SetSpeeds(2.0f, 4.0f, 5.0f);
    for (auto _ : state) planner->Calculate(boat.get(), r, 0, false, false, false);
    state.SetItemsProcessed(int64_t(state.iterations()));
    r->DeleteFromDatabase(err);
}

// The route-navigation window's planning overview refilled for a planned route of at least
// 2,000 route objects (points across the grid until the plan holds that many).
void BM_FillObjectList(benchmark::State &state) {
    TWorld &w = TWorld::Get(100);
    if (!w.Ok) {
        state.SkipWithError(w.Error.toStdString().c_str());
        return;
    }
    int32_t err = -1;
    IWptRoute *r = w.Db->NewRoute(SummerNoonUtc());
    QRandomGenerator rng(31);
    size_t objects = 0;
    while (objects < 2000 && r->GetPointCount() < 400) {
        IWWSection *s = w.Sections[size_t(rng.bounded(int(w.Sections.size())))];
        r->AddNetworkPoint(s, s->GetLength() / 2, 0, err);
        if (r->GetPointCount() % 10 != 0) continue;
        w.Planner->Calculate(w.Boat.get(), r, 0, false, false, false);
        objects = NavRouteOverviewRows(r).size();
    }
    w.Planner->Calculate(w.Boat.get(), r, 0, false, false, false);
    objects = NavRouteOverviewRows(r).size();
    if (objects < 2000) {
        state.SkipWithError("the plan holds fewer than 2,000 route objects");
        r->DeleteFromDatabase(err);
        return;
    }
    TNavRouteObjectModel model;
    for (auto _ : state) {
        model.Fill(r);
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.counters["route_objects"] = double(objects);
    state.SetItemsProcessed(int64_t(state.iterations()));
    r->DeleteFromDatabase(err);
}

// The argument is the grid's side in junctions.
BENCHMARK(BM_FillObjectList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlannerShortest)->Arg(100)->Arg(224)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlannerFirstQuery)->Arg(100)->Arg(224)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlannerQueryAfterReset)->Arg(100)->Arg(224)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlannerFastest)->Arg(100)->Arg(224)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoostAStar)->Arg(100)->Arg(224)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoostAStarCSR)->Arg(100)->Arg(224)->Unit(benchmark::kMillisecond);
// Ten rounds over the 64 routes (two when the engine is made again each time): enough for a
// median that the first, cold calculations of a route do not move.
BENCHMARK(BM_PlannerProgramPath)->Arg(100)->Arg(224)->Iterations(640)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlannerProgramPathRebuilt)->Arg(100)->Arg(224)->Iterations(128)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoostAStarCSRLandmarks)->Arg(100)->Arg(224)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlannerVsBoostCSR)->Arg(100)->Arg(224)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoostDijkstraToGoal)->Arg(100)->Arg(224)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoostDijkstraAll)->Arg(100)->Arg(224)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlannerDemoNetwork)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlannerShortestMatchesBoost)->Arg(100)->Arg(224)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
    return benchenv::RunBenchmarks(argc, argv, {}, [] { TProgramWorld::ReleaseAll(); });
}
