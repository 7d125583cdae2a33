/*
 * Builds the landmark tables: a shortest-distance spread over section lengths from each landmark,
 * each new landmark being the reachable junction farthest from those already chosen. The two
 * helpers expose the tables and a section's end junctions through the public interfaces, giving
 * empty results or -1 when handed another implementation.
 */
#include "planner/PlannerLandmarks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

namespace kv::plan {

TLandmarks::TLandmarks(ww::TWWNetworkImpl &net)
    : FNet(&net), FGeneration(net.Generation()), FNodeCount(net.NodeCount()), FSectionCount(net.SectionCount()) {
    const size_t n = size_t(FNodeCount);
    FDist.assign(n, TDist{});
    // An empty network keeps empty tables and runs no spread.
    if (n == 0) return;
    std::vector<double> length(static_cast<size_t>(FSectionCount));
    for (int32_t i = 0; i < FSectionCount; ++i) length[size_t(i)] = net.Section(i)->GetLength();
    constexpr double Inf = std::numeric_limits<double>::infinity();
    std::vector<double> dist(n), nearest;
    using TItem = std::pair<double, int32_t>;
    std::priority_queue<TItem, std::vector<TItem>, std::greater<>> open;
    auto spread = [&](int32_t from) {
        std::fill(dist.begin(), dist.end(), Inf);
        dist[size_t(from)] = 0.0;
        open.push({0.0, from});
        while (!open.empty()) {
            const auto [d, u] = open.top();
            open.pop();
            // A junction can sit in the queue several times; only the entry matching its current
            // best distance is expanded.
            if (d > dist[size_t(u)]) continue;
            for (const ww::TWWArc &a : net.ArcsOf(u)) {
                const double nd = d + length[size_t(a.Section)];
                if (nd < dist[size_t(a.OtherNode)]) {
                    dist[size_t(a.OtherNode)] = nd;
                    open.push({nd, a.OtherNode});
                }
            }
        }
    };
    // Each landmark is the junction farthest from those chosen before it, the first the one
    // farthest from junction 0: on the network's rim, spread round it.
    spread(0);
    nearest = dist;
    for (int l = 0; l < Count; ++l) {
        size_t far = 0;
        for (size_t i = 0; i < n; ++i)
            if (std::isfinite(nearest[i]) && nearest[i] > nearest[far]) far = i;
        spread(int32_t(far));
        for (size_t i = 0; i < n; ++i) {
            FDist[i].D[l] = std::isfinite(dist[i]) ? dist[i] : Unreached;
            // For the first landmark the distances from junction 0 are dropped, since junction 0
            // is not itself a landmark.
            nearest[i] = l == 0 ? dist[i] : std::min(nearest[i], dist[i]);
        }
    }
}

std::vector<TLandmarks::TDist> LandmarkTables(IWWNetwork *net) {
    auto *impl = dynamic_cast<ww::TWWNetworkImpl *>(net);
    if (!impl) return {};
    const TLandmarks landmarks(*impl);
    std::vector<TLandmarks::TDist> out(size_t(impl->NodeCount()));
    for (int32_t n = 0; n < impl->NodeCount(); ++n) out[size_t(n)] = landmarks.Of(n);
    return out;
}

void SectionJunctions(IWWSection *section, int32_t &start, int32_t &end) {
    auto *impl = dynamic_cast<ww::TWWSectionImpl *>(section);
    // Both ends are -1 for a section that is not the network's own implementation.
    start = impl ? impl->StartNode()->Index : -1;
    end = impl ? impl->EndNode()->Index : -1;
}

}  // namespace kv::plan
