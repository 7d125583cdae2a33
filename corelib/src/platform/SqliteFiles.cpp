#include "platform/SqliteFiles.h"

#include "KvLibNav6/KvErrorCodes.h"
#include "platform/RegularFile.h"

#include <QFile>

#include <sqlite3.h>

#include <mutex>

namespace kv {

namespace {

constexpr char VfsName[] = "marivo-outside";

sqlite3_vfs GVfs{};
sqlite3_vfs *GSystem = nullptr;

int Open(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags) {
    // A file being made (a new journal) is not there yet, and is let through. The judgement
    // opens nothing: closing a descriptor would drop the locks SQLite holds on the file.
    const int32_t err = name ? StatRegularFile(QFile::decodeName(name)) : KvErr::NotFound;
    if (err != KvErr::Ok && err != KvErr::NotFound) {
        file->pMethods = nullptr;
        return SQLITE_CANTOPEN;
    }
    return GSystem->xOpen(GSystem, name, file, flags, outFlags);
}

}  // namespace

const char *OutsideSqliteVfs() {
    static std::once_flag once;
    std::call_once(once, [] {
        GSystem = sqlite3_vfs_find(nullptr);
        if (!GSystem) return;
        // The system's file system in all but the open; its files are its own.
        GVfs = *GSystem;
        GVfs.zName = VfsName;
        GVfs.pNext = nullptr;
        GVfs.xOpen = &Open;
        sqlite3_vfs_register(&GVfs, 0);
    });
    return GSystem ? VfsName : nullptr;
}

}  // namespace kv
