// Putting written data on disk: a file's data, and the folder whose entries hold a new name.
// A rename publishes a file only in memory until its folder is synced; a power cut before
// that may bring back the old name. The library's atomic saves and the journal of a recording
// go through these two calls; tests and benchmarks put their own in place through the seam.
// Any thread (the seam is installed before the calls it is meant for).
#pragma once

#include "kernel/TestApi.h"

#include <QString>
#include <functional>

namespace kv {

// fdatasync on fd: true when its data is on disk.
bool SyncFileData(int fd);
// fsync on the folder: true when its entries are on disk. A folder that cannot be opened
// (no read permission) cannot be synced and gives false.
bool SyncFolder(const QString &folder);

struct TDiskSync {
    std::function<bool(int fd)> FileData;
    std::function<bool(const QString &folder)> Folder;
};

// Installs sync and returns the one it replaces. Empty members fall back to the system calls.
KVLIB_TEST_API TDiskSync SetDiskSync(TDiskSync sync);

}  // namespace kv
