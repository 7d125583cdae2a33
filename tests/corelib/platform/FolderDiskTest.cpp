// A folder's disk by a name that stays with the disk: the same disk plugged in again on another
// loop device (another device number) is the same disk; the folder a pulled disk leaves, or
// another disk mounted over a folder, is another. The file systems are the test's own, mounted
// where the machine allows it; the UUIDs are checked against blkid's own listing.
#include "HangingFolder.h"
#include "SmallFileSystem.h"
#include "TestSupport.h"

#include "platform/FolderDisk.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

using testsupport::TSmallFileSystem;

// The UUID blkid lists for a device, the name the disk is known by everywhere else: read from
// the disk itself (-p), not from blkid's cache, which still names an image made anew on the
// same loop device by the UUID it had before.
QString BlkidUuid(const QString &device) {
    QProcess blkid;
    blkid.start(QStringLiteral("blkid"), {QStringLiteral("-p"), QStringLiteral("-s"), QStringLiteral("UUID"), QStringLiteral("-o"),
                                          QStringLiteral("value"), device});
    blkid.waitForFinished(testsupport::PatientWaitMs);
    return QString::fromLocal8Bit(blkid.readAllStandardOutput()).trimmed();
}

// Disks on images: named by their UUID, the same after being pulled and plugged in again on
// another loop device (whose number differs), and the bare mount point left meanwhile is
// another disk. ext4 derives its f_fsid from the UUID; XFS does not (its f_fsid is the device
// number): by the name both are back.
TEST(FolderDisk, ADiskPluggedInAgainOnAnotherDeviceIsTheSameDiskByItsUuid) {
    struct Case {
        const char *name;
        TSmallFileSystem::TKind kind;
    };
    const Case cases[] = {{"ext4", TSmallFileSystem::TKind::Ext4SmallBlocks}, {"xfs", TSmallFileSystem::TKind::Xfs}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TSmallFileSystem disk(c.kind, 4096, QStringLiteral("folderdisk-%1").arg(QLatin1String(c.name)));
        if (!disk.Mounted()) GTEST_SKIP() << "no file system of the test's own: " << disk.Reason().toStdString();
        const QString folder = disk.Path() + QStringLiteral("/Tracks");
        ASSERT_TRUE(QDir().mkpath(folder));
        const kv::TFolderDisk recorded = kv::FileSystemFolderDisk(folder);
        ASSERT_TRUE(recorded.Known);
        const QString uuid = BlkidUuid(disk.LoopDevice());
        ASSERT_FALSE(uuid.isEmpty());
        EXPECT_EQ(recorded.Name.toStdString(), ("UUID=" + uuid).toStdString());
        EXPECT_EQ(kv::FileSystemFolderDisk(disk.Path()).Name, recorded.Name) << "the mount point is on it too";

        ASSERT_TRUE(disk.Unmount());
        const kv::TFolderDisk bare = kv::FileSystemFolderDisk(disk.Path());
        ASSERT_TRUE(bare.Known) << "the mount point stays";
        EXPECT_NE(bare.Name, recorded.Name);
        EXPECT_FALSE(kv::SameDisk(recorded, bare)) << "the bare mount point is not the disk";
        EXPECT_FALSE(kv::FileSystemFolderDisk(folder).Known);

        ASSERT_TRUE(disk.MountAgain()) << disk.Reason().toStdString();
        const kv::TFolderDisk back = kv::FileSystemFolderDisk(folder);
        EXPECT_NE(back.Device, recorded.Device) << "plugged in on another device";
        EXPECT_EQ(back.Name, recorded.Name);
        EXPECT_TRUE(kv::SameDisk(recorded, back)) << "back";
    }
}

// Other mounts: a bind mount of a disk's folder is that disk; a tmpfs has no name (it lasts
// only while mounted) and is known by its numbers; a tmpfs mounted over a disk's folder is
// another disk.
TEST(FolderDisk, ABindMountIsItsDiskAndAFileSystemWithoutANameIsKnownByItsNumbers) {
    TSmallFileSystem disk(TSmallFileSystem::TKind::Ext4SmallBlocks, 4096, QStringLiteral("folderdisk-bind"));
    if (!disk.Mounted()) GTEST_SKIP() << "no file system of the test's own: " << disk.Reason().toStdString();
    TSmallFileSystem memory(TSmallFileSystem::TKind::Tmpfs, 256, QStringLiteral("folderdisk-tmpfs"));
    if (!memory.Mounted()) GTEST_SKIP() << "no tmpfs of the test's own: " << memory.Reason().toStdString();
    const QString inside = disk.Path() + QStringLiteral("/inside");
    const QString bound = testsupport::MakeTempDir(QStringLiteral("folderdisk-bound"));
    ASSERT_TRUE(QDir().mkpath(inside));
    ASSERT_EQ(QProcess::execute(QStringLiteral("mount"), {QStringLiteral("--bind"), inside, bound}), 0);
    struct TUnmount {
        QString Folder;
        ~TUnmount() { QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), Folder}); }
    } unbind{bound};
    const kv::TFolderDisk diskFolder = kv::FileSystemFolderDisk(inside);
    ASSERT_FALSE(diskFolder.Name.isEmpty());

    const kv::TFolderDisk tmpfs = kv::FileSystemFolderDisk(memory.Path());
    struct Case {
        const char *name;
        kv::TFolderDisk recorded, found;
        bool same;
    };
    kv::TFolderDisk numbersOnly = diskFolder;
    numbersOnly.Name.clear();  // as a note of an earlier program keeps it
    kv::TFolderDisk otherNumbers = diskFolder;
    otherNumbers.Device += 1;
    otherNumbers.FileSystem += 1;
    const Case cases[] = {
        {"a bind mount of the disk's folder", diskFolder, kv::FileSystemFolderDisk(bound), true},
        {"tmpfs has no name, known by its numbers", tmpfs, kv::FileSystemFolderDisk(memory.Path()), true},
        {"tmpfs where the disk was", diskFolder, tmpfs, false},
        {"the disk where a tmpfs was", tmpfs, diskFolder, false},
        {"a note without a name, the same numbers", numbersOnly, diskFolder, true},
        {"a note without a name, other numbers", numbersOnly, otherNumbers, false},
        {"the name decides, not the numbers", diskFolder, otherNumbers, true},
        {"the same numbers under another name", diskFolder, [&] {
             kv::TFolderDisk other = diskFolder;
             other.Name = QStringLiteral("UUID=another");
             return other;
         }(), false},
        {"a folder that is not there", diskFolder, kv::FileSystemFolderDisk(inside + QStringLiteral("/none")), false},
    };
    EXPECT_TRUE(tmpfs.Known);
    EXPECT_TRUE(tmpfs.Name.isEmpty()) << tmpfs.Name.toStdString();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kv::SameDisk(c.recorded, c.found), c.same);
    }
}

// Shares: known by the source the mount table lists (an NFS or CIFS export), which stays when
// the share is mounted again under another device number (NFS and FUSE give no f_fsid, so the
// numbers alone would make it another disk at every mount); another export at the same mount
// point is another disk. The lines are as a machine that mounts them lists them; NFS cannot
// be mounted here.
TEST(FolderDisk, AShareIsKnownByTheSourceItsMountTableLineNames) {
    const QByteArray table =
        "22 1 259:2 / / rw,relatime shared:1 - ext4 /dev/nvme0n1p2 rw\n"
        "29 22 0:26 / /run rw,nosuid,nodev shared:5 - tmpfs tmpfs rw,size=1629632k,mode=755\n"
        "612 22 0:53 / /mnt/share rw,relatime shared:325 - nfs4 host:/export rw,vers=4.2,rsize=1048576,"
        "hard,proto=tcp,timeo=600,retrans=2,sec=sys,clientaddr=10.0.0.2,local_lock=none,addr=10.0.0.1\n"
        "640 22 0:61 / /mnt/share rw,relatime shared:340 - nfs4 host:/export rw,vers=4.2,addr=10.0.0.1\n"
        "655 22 0:62 / /mnt/share rw,relatime shared:341 - nfs4 otherhost:/export rw,vers=4.2,addr=10.0.0.3\n"
        "670 22 0:63 /boats /mnt/my\\040boat rw,relatime shared:350 - nfs host:/srv/data rw,vers=3\n"
        "671 22 0:64 / /mnt/cifs rw,relatime shared:351 - cifs //nas/charts rw,vers=3.1.1\n"
        "672 22 0:65 / /mnt/fuse rw,nosuid,nodev shared:352 - fuse.sshfs boat@nas:/data rw,user_id=0\n"
        "673 22 0:66 / /mnt/none rw,relatime shared:353 - nfs4 none rw\n";
    struct Case {
        const char *name;
        const char *path;
        unsigned minor;  // of the anonymous device 0:minor the mount has
        const char *expected;
    };
    const Case cases[] = {
        {"an NFS export", "/mnt/share/Tracks", 53, "nfs4 host:/export"},
        {"the same export mounted again", "/mnt/share/Tracks", 61, "nfs4 host:/export"},
        {"another export at the same mount point", "/mnt/share/Tracks", 62, "nfs4 otherhost:/export"},
        {"a mount point with a space, a folder of the export", "/mnt/my boat/Tracks", 63, "nfs host:/srv/data"},
        {"a CIFS share", "/mnt/cifs", 64, "cifs //nas/charts"},
        {"a FUSE share", "/mnt/fuse/x", 65, "fuse.sshfs boat@nas:/data"},
        {"a source that names nothing", "/mnt/none", 66, ""},
        {"a tmpfs, which lasts only while mounted", "/run/user", 26, ""},
        {"a device the table does not list", "/mnt/share/Tracks", 99, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kv::MountTableName(table, QString::fromUtf8(c.path), makedev(0, c.minor)).toStdString(),
                  c.expected);
    }
    const auto share = [&](unsigned minor) {
        const QString path = QStringLiteral("/mnt/share/Tracks");
        return kv::TFolderDisk{true, makedev(0, minor), 0, kv::MountTableName(table, path, makedev(0, minor))};
    };
    EXPECT_TRUE(kv::SameDisk(share(53), share(61))) << "mounted again: the same share";
    EXPECT_FALSE(kv::SameDisk(share(53), share(62))) << "another export where it was";
}

// A FUSE share (the test's own, which answers as a share does) mounted again is another device
// number and no f_fsid, the same source: the same disk; another source mounted at its place is
// not.
TEST(FolderDisk, AFuseShareMountedAgainIsTheSameDiskAndAnotherShareAtItsPlaceIsNot) {
    testsupport::THangingFolder share(QStringLiteral("folderdisk-share"), QStringLiteral("server:/export"));
    if (!share.Mounted()) GTEST_SKIP() << "no FUSE mount of the test's own: " << share.Reason().toStdString();
    const QString folder = share.Path() + QStringLiteral("/Tracks");
    ASSERT_TRUE(QDir().mkpath(folder));
    const kv::TFolderDisk recorded = kv::FileSystemFolderDisk(folder);
    ASSERT_TRUE(recorded.Known);
    EXPECT_EQ(recorded.Name.toStdString(), "fuse.hangfs server:/export");
    EXPECT_EQ(recorded.FileSystem, 0u) << "FUSE gives no f_fsid: the numbers alone cannot tell it";

    ASSERT_TRUE(share.MountAgain()) << share.Reason().toStdString();
    const kv::TFolderDisk back = kv::FileSystemFolderDisk(folder);
    ASSERT_TRUE(back.Known);
    if (back.Device == recorded.Device) GTEST_SKIP() << "mounted again under the same device number: nothing to tell";
    EXPECT_TRUE(kv::SameDisk(recorded, back)) << "the same share";

    ASSERT_TRUE(share.MountAgain(QStringLiteral("other:/export"))) << share.Reason().toStdString();
    const kv::TFolderDisk other = kv::FileSystemFolderDisk(folder);
    ASSERT_TRUE(other.Known) << "the same folder behind it";
    EXPECT_EQ(other.Name.toStdString(), "fuse.hangfs other:/export");
    EXPECT_FALSE(kv::SameDisk(recorded, other)) << "another share at its mount point";
}

}  // namespace
