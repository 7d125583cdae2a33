// The planner's search alone, for benchmarks that time it beside a peer that only searches:
// no plan objects, no times written to the route.
#pragma once

#include "kernel/TestApi.h"

#include "KvLibNav6/KvBoatDef.h"
#include "KvLibNav6/KvPlanner.h"
#include "KvLibNav6/KvWWNetwork.h"
#include "KvLibNav6/KvWaypoints.h"

#include <vector>

namespace kv::plan {

// The way between the route's first two points over the planner's network, searched as
// Calculate searches it (the route's mode, the boat, the planner's settings and its kept
// engine): its length in metres, or -1 when there is none or the points are not on the
// network.
KVLIB_TEST_API double PlannerSearchOnly(IWptPlanner *planner, ILPBoatDef *boat, IWptRoute *route);

// For peers given the planner's own bound: the landmark distances in metres of every junction
// of the network, made as the planner makes them, landmarkCount to a junction, junction after
// junction (a landmark that does not reach a junction gives 1e15); and the junctions at the
// ends of a section, the indices the distances are by.
KVLIB_TEST_API std::vector<double> PlannerLandmarkTables(IWWNetwork *net, int &landmarkCount);
KVLIB_TEST_API void PlannerSectionJunctions(IWWSection *section, int32_t &start, int32_t &end);

}  // namespace kv::plan
