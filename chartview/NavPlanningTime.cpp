#include "chartview/NavPlanningTime.h"

#include "navenv/MarivoNavEnv.h"

bool PlanningTimeApplies(TMarivoNavEnv &env) {
    return env.RouteExploreMode && env.PredictedTime && env.PredictedTime->GetTimeOffset() > 0;
}
