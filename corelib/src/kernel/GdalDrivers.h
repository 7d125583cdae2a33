#pragma once

namespace kv {

// Registers the GDAL drivers the charts and the waterway network are read with, once per
// process; safe from any thread.
void EnsureGdal();

// GDAL keeps the blocks it decoded (a GeoTIFF's strips) in one cache for every dataset of the
// process, each open dataset of a file holding copies of its own; its own bound is a share
// of the machine's memory. The raster tile cache holds GDAL's cache within a bound it sets
// from its own (kv::render::SetRasterTileCacheBytes), first before any dataset opens.
void SetGdalBlockCacheBytes(long long bytes);

}  // namespace kv
