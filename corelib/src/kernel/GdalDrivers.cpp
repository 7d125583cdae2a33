#include "kernel/GdalDrivers.h"

#include <gdal_frmts.h>
#include <ogrsf_frmts.h>

#include <mutex>

namespace kv {

void EnsureGdal() {
    static std::once_flag once;
    // Only the formats the charts and the network come in: registering all of GDAL's two
    // hundred drivers costs start-up time and keeps megabytes of their code resident.
    std::call_once(once, [] {
        GDALRegister_BSB();
        GDALRegister_GTiff();
        RegisterOGRS57();
        RegisterOGRGeoPackage();
    });
}

}  // namespace kv
