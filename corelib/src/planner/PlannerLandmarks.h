// Network distances from a few junctions far apart (landmarks) to every junction, over every
// section whatever a boat may use. No boat's way is shorter, so by the triangle inequality
// two junctions' distances to one landmark bound the way between them from below, far closer
// than the straight line where waterways wind or run round blocks. They depend only on the
// network's sections and lengths: made once per network, kept while the planner resets.
#pragma once

#include "kernel/TestApi.h"
#include "network/WWNetwork.h"

#include <cstdint>
#include <vector>

namespace kv::plan {

class TLandmarks {
public:
    static constexpr int Count = 8;
    // A junction's distances in metres, one cache line; a landmark that does not reach the
    // junction gives Unreached.
    struct alignas(64) TDist {
        double D[Count];
    };
    // Beyond any way, yet finite so that differences stay numbers.
    static constexpr double Unreached = 1e15;

    explicit TLandmarks(ww::TWWNetworkImpl &net);
    // Still the network's: nothing was merged into it since.
    bool Fits(ww::TWWNetworkImpl &net) const {
        return &net == FNet && net.Generation() == FGeneration && net.NodeCount() == FNodeCount &&
               net.SectionCount() == FSectionCount;
    }
    const TDist &Of(int32_t node) const { return FDist[size_t(node)]; }

private:
    std::vector<TDist> FDist;  // by junction
    const ww::TWWNetworkImpl *FNet = nullptr;
    uint32_t FGeneration = 0;
    int32_t FNodeCount = 0, FSectionCount = 0;
};

// For benchmarks that give a peer the planner's own bound: the landmark distances of every
// junction of the network, by junction, made as the planner makes them; and the junctions
// at the ends of a section (the indices the tables are by).
KVLIB_TEST_API std::vector<TLandmarks::TDist> LandmarkTables(IWWNetwork *net);
KVLIB_TEST_API void SectionJunctions(IWWSection *section, int32_t &start, int32_t &end);

}  // namespace kv::plan
