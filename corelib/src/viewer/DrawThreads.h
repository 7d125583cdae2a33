#pragma once

#include "kernel/TestApi.h"

namespace kv::render {
// How many threads draw a full redraw in bands (the viewer's own among them); 0 sets the
// default, up to four as the processor allows.
KVLIB_TEST_API void SetChartDrawThreads(int threads);
}  // namespace kv::render
