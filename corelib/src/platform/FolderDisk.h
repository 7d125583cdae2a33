// Which disk holds a folder, by a name that stays with the disk: a recording's folder is the
// recording's only while it lies on the disk the recording was written to, and a disk pulled
// and plugged in again (under another device number, after a restart) is that disk again.
// Called on any thread; a look reads the mount table and, for a disk that udev did not name,
// the disk's own superblock through libblkid.
#pragma once

#include "kernel/TestApi.h"

#include <QString>
#include <functional>

namespace kv {

struct TFolderDisk {
    // The folder is there (a folder, reachable); nothing else is known when it is not.
    bool Known = false;
    // The numbers the kernel gave the file system this time: st_dev, and statfs's f_fsid
    // (derived from the UUID on ext4 and btrfs, the device number on XFS, FAT and exFAT, 0 on
    // NFS and FUSE). Compared only where no name is known.
    quint64 Device = 0;
    quint64 FileSystem = 0;
    // "UUID=<id>" of a disk (the file system's UUID, or the volume serial of FAT and exFAT, as
    // blkid lists it), "<type> <source>" of a network share or a FUSE mount; empty for a file
    // system that has none (tmpfs, an overlay) or a disk whose id could not be read.
    QString Name;
};

// The disk of folder through the look in place (the file system's own unless a test put its
// own there).
TFolderDisk FolderDisk(const QString &folder);
// The file system's own answer: stat, statfs, the mount holding the folder in
// /proc/self/mountinfo, and the disk's UUID from /dev/disk/by-uuid or libblkid.
KVLIB_TEST_API TFolderDisk FileSystemFolderDisk(const QString &folder);
// The name FileSystemFolderDisk gives the disk of path (a real path) on device (st_dev) where
// the mount table is mountinfo (the text of a /proc/<pid>/mountinfo): the lines of other
// machines' mounts (a network share) without mounting them.
KVLIB_TEST_API QString MountTableName(const QByteArray &mountinfo, const QString &path, quint64 device);
// Whether found (a folder's disk now) is the disk recorded (where a recording was written).
KVLIB_TEST_API bool SameDisk(const TFolderDisk &recorded, const TFolderDisk &found);
// Folders whose disk is known from now on (the data folder and the settings' folder when the
// program starts, where it read them from): folder's disk is taken now and replaces the one
// known before; a folder that is not there now is known no longer.
KVLIB_TEST_API void KnowFolderDisk(const QString &folder);
// The same with the disk a look of the caller's own found there (one bounded off a thread
// that must not wait); a disk not Known makes the folder known no longer.
KVLIB_TEST_API void KnowFolderDisk(const QString &folder, const TFolderDisk &disk);
// The disk of the innermost folder known above that path lies under; false when it lies under
// none. Looks at nothing.
KVLIB_TEST_API bool KnownDiskOf(const QString &path, TFolderDisk &disk);
// Whether anything may be made or written at path (a folder or a file, there or not): it lies
// under no folder known above, or the innermost known folder it lies under is on its disk. A
// known folder found on another disk, or gone, is the bare mount point of a disk pulled (or
// the folder of a disk mounted over it): what is made there is hidden once the disk is back.
// Looks at that folder (a stat and the mount table): not on a thread that must not wait.
KVLIB_TEST_API bool OnKnownDisk(const QString &path);
// Replaces the look (a disk pulled or mounted over a folder without mounting anything); an
// empty one brings back the file system's own. Returns the one it replaces. Called on pool
// threads too.
KVLIB_TEST_API std::function<TFolderDisk(const QString &)> SetFolderDiskLook(
    std::function<TFolderDisk(const QString &)> look);

}  // namespace kv
