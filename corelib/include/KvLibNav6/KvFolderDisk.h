// Which disk holds a folder, for the program's rescue copies and their notes: the same look and
// the same rule as the library's recordings take (a name that stays with the disk where the
// system lists one: a UUID or volume serial, a network share's source). Any thread.
#pragma once

#include "KvStrW.h"
#include "KvTypes.h"

#include <cstdint>

struct TFolderDiskRec {
    // The folder is there; nothing else is filled when it is not.
    bool Known = false;
    // The numbers of this mount (st_dev, statfs's f_fsid): compared only where no name is known.
    uint64_t Device = 0;
    uint64_t FileSystem = 0;
};

// The disk of folder; nameOut gets its name ("UUID=...", "nfs4 host:/export"), empty when
// the system lists none.
KVLIB_API void FolderDiskGet(const TStrWRec &folder, TFolderDiskRec &disk, IStrW *nameOut);
// Whether found is the recorded disk: by the name where one was recorded, else (a note of an
// earlier program, a file system without a name) by f_fsid where both have one, else st_dev.
KVLIB_API bool FolderDiskSame(const TFolderDiskRec &recorded, const TStrWRec &recordedName,
                              const TFolderDiskRec &found, const TStrWRec &foundName);
// The disk of folder known from now on (kv::KnowFolderDisk): nothing is made or written under
// it while it is found on another disk (a disk pulled leaves its bare mount point).
KVLIB_API void FolderDiskKnow(const TStrWRec &folder);
// The same with the disk a look of the caller's own found there (FolderDiskGet off a thread
// that must not wait); one not Known makes the folder known no longer.
KVLIB_API void FolderDiskKnowAs(const TStrWRec &folder, const TFolderDiskRec &disk, const TStrWRec &name);
// Whether path may be made or written: under no folder known so, or that folder on its disk.
KVLIB_API bool FolderDiskWritable(const TStrWRec &path);
