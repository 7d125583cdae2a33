#pragma once

namespace kv {

// Registers the GDAL drivers the charts and the waterway network are read with, once per
// process; safe from any thread.
void EnsureGdal();

}  // namespace kv
