// What a navigation viewer was handed and keeps, for the tests of the program that hands it
// over: values it holds without drawing them (the planner's) beside ones it draws.
#pragma once

#include "kernel/TestApi.h"

#include "KvLibNav6/KvTypes.h"

#include <QStringList>

#include <cstdint>

class INavViewer;
class NavObject;

namespace kv::render {

struct TNavViewerHanded {
    TGeoPoint Home{};  // radians; (10, 10) = none
    float NAPWaterLevel = 0.0f, PlannerParam2 = 0.0f, PlannerParam3 = 0.0f;
    uint32_t ClearColour = 0, ColourGPSFix = 0, ColourGPSNoFix = 0;  // ARGB
    NavObject *Highlight = nullptr;
    // The course, speed and heading box as the chart draws it now; empty when it draws none.
    QStringList InfoLines;
};

// False for nullptr or a viewer NavViewerCreate did not make.
KVLIB_TEST_API bool NavViewerHanded(INavViewer *viewer, TNavViewerHanded &out);

}  // namespace kv::render
