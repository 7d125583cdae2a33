#include "kernel/GdalDrivers.h"

#include <gdal.h>
#include <gdal_frmts.h>
#include <ogrsf_frmts.h>

#include <atomic>
#include <mutex>

namespace kv {

namespace {

// Until the raster tile cache sets it: half its first bound of 64 MB.
std::atomic<long long> GBlockCacheBytes{32LL << 20};

}  // namespace

void EnsureGdal() {
    static std::once_flag once;
    // Only the formats the charts and the network come in: registering all of GDAL's two
    // hundred drivers costs start-up time and keeps megabytes of their code resident.
    std::call_once(once, [] {
        GDALRegister_BSB();
        GDALRegister_GTiff();
        RegisterOGRS57();
        RegisterOGRGeoPackage();
        // Before any dataset opens, so that GDAL's own share of the machine is never its bound.
        GDALSetCacheMax64(GIntBig(GBlockCacheBytes.load()));
    });
}

void SetGdalBlockCacheBytes(long long bytes) {
    GBlockCacheBytes.store(bytes);
    // GDAL evicts the blocks over a lowered bound at once, whichever thread's datasets hold them.
    GDALSetCacheMax64(GIntBig(bytes));
}

}  // namespace kv
