#pragma once

#include "kernel/TestApi.h"

#include <QtGlobal>

namespace kv::render {
// How many threads draw a full redraw in bands (the viewer's own among them); 0 sets the
// default, up to four as the processor allows. Raster tiles are decoded in the background by
// as many.
KVLIB_TEST_API void SetChartDrawThreads(int threads);
// How much raster tile decoding a drawing does itself before it leaves the rest to the
// background (TRasterSource::Cost units); negative sets the default. 0: every tile is decoded
// in the background, so a test sees a drawing return before its tiles arrive.
KVLIB_TEST_API void SetRasterDecodeNowBudget(qint64 cost);
}  // namespace kv::render
