// Storage-card receivers: the seam the tests use instead of the machine's mount list.
#pragma once

#include "kernel/TestApi.h"

#include <QString>

namespace kv {

// The file read as the list of mounted volumes (lines as in /proc/self/mounts: device,
// mount point, file system type, ...); empty restores the machine's own list.
KVLIB_TEST_API void SetMglMountList(const QString &path);

}  // namespace kv
