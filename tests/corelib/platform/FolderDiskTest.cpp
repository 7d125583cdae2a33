// A folder's disk by a name that stays with the disk: the same disk plugged in again on another
// loop device (another device number) is the same disk; the folder a pulled disk leaves, or
// another disk mounted over a folder, is another. The file systems are the test's own, mounted
// where the machine allows it; the UUIDs are checked against blkid's own listing.
#include "SmallFileSystem.h"
#include "TestSupport.h"

#include "platform/FolderDisk.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>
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

}  // namespace
