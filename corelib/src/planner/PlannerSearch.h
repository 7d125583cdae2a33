// The planner's search alone, for benchmarks that time it beside a peer that only searches:
// no plan objects, no times written to the route.
#pragma once

#include "kernel/TestApi.h"

#include "KvLibNav6/KvBoatDef.h"
#include "KvLibNav6/KvPlanner.h"
#include "KvLibNav6/KvWaypoints.h"

namespace kv::plan {

// The way between the route's first two points over the planner's network, searched as
// Calculate searches it (the route's mode, the boat, the planner's settings and its kept
// engine): its length in metres, or -1 when there is none or the points are not on the
// network.
KVLIB_TEST_API double PlannerSearchOnly(IWptPlanner *planner, ILPBoatDef *boat, IWptRoute *route);

}  // namespace kv::plan
