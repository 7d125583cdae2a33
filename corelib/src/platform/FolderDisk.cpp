#include "platform/FolderDisk.h"

#include "KvLibNav6/KvFolderDisk.h"
#include "kernel/KvInternal.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <blkid/blkid.h>

#include <cstring>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <utility>

namespace kv {

namespace {

// One line of /proc/self/mountinfo: a mount, its file system's type and source.
struct TMount {
    dev_t Device = 0;
    QString MountPoint, Type, Source;
};

// The kernel writes space, tab, newline and backslash in paths as \ooo.
QString Unescaped(const QByteArray &field) {
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && field.mid(i + 1, 3).toInt(nullptr, 8) > 0) {
            out += char(field.mid(i + 1, 3).toInt(nullptr, 8));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return QFile::decodeName(out);
}

// The mount in table (the text of a mountinfo) that holds path (a folder's real path) on
// device: of the mounts of that file system (bind mounts show it more than once), the one whose
// mount point is the longest that path lies under.
bool MountIn(const QByteArray &table, const QString &path, dev_t device, TMount &mount) {
    const QList<QByteArray> lines = table.split('\n');
    bool found = false;
    qsizetype longest = -1;
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.split(' ');
        const qsizetype dash = fields.indexOf("-");
        if (fields.size() < 6 || dash < 6 || dash + 2 >= fields.size()) continue;
        const QList<QByteArray> numbers = fields[2].split(':');
        if (numbers.size() != 2 || makedev(numbers[0].toUInt(), numbers[1].toUInt()) != device) continue;
        const QString point = Unescaped(fields[4]);
        const bool under = path == point || point == QStringLiteral("/") || path.startsWith(point + u'/');
        const qsizetype length = under ? point.size() : -1;
        if (found && length <= longest) continue;
        found = true;
        longest = length;
        mount = TMount{device, point, QString::fromUtf8(fields[dash + 1]), Unescaped(fields[dash + 2])};
    }
    return found;
}

// The premise: this process's mount table is the one the folder was reached through.
bool MountOf(const QString &path, dev_t device, TMount &mount) {
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    // A file of the kernel's: its size is 0, it is read to its end.
    return table.open(QIODevice::ReadOnly) && MountIn(table.readAll(), path, device, mount);
}

// File systems that are a share or a FUSE program's: their source names them, and stays the
// same when the share is mounted again (the premise for these; a FUSE program that gives every
// mount the same source makes its mounts one disk here).
bool NamedBySource(const QString &type) {
    static const QStringList shares{QStringLiteral("nfs"),  QStringLiteral("nfs4"),      QStringLiteral("cifs"),
                                    QStringLiteral("smb3"), QStringLiteral("smbfs"),     QStringLiteral("9p"),
                                    QStringLiteral("ceph"), QStringLiteral("glusterfs"), QStringLiteral("afs"),
                                    QStringLiteral("davfs"), QStringLiteral("sshfs"),    QStringLiteral("zfs")};
    return shares.contains(type) || type == QStringLiteral("fuse") || type.startsWith(QStringLiteral("fuse."));
}

// The block device under a mount: its source when that is one (btrfs shows an anonymous
// device number), else the mount's own device number when it is a block device's.
bool BlockDeviceOf(const TMount &mount, dev_t &block, QString &node) {
    struct stat st {};
    if (!mount.Source.isEmpty() && ::stat(QFile::encodeName(mount.Source).constData(), &st) == 0 &&
        S_ISBLK(st.st_mode)) {
        block = st.st_rdev;
        node = mount.Source;
        return true;
    }
    const QString sys = QStringLiteral("/sys/dev/block/%1:%2").arg(major(mount.Device)).arg(minor(mount.Device));
    if (!QFileInfo::exists(sys)) return false;
    block = mount.Device;
    node.clear();
    return true;
}

// The UUID udev named the disk by: the link in /dev/disk/by-uuid that leads to it.
QString UuidByLink(dev_t block) {
    const QDir links(QStringLiteral("/dev/disk/by-uuid"));
    for (const QString &name : links.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        struct stat st {};
        if (::stat(QFile::encodeName(links.filePath(name)).constData(), &st) == 0 && S_ISBLK(st.st_mode) &&
            st.st_rdev == block)
            return name;
    }
    return {};
}

// The kernel's sequence number of the medium in a block device (a loop device given another
// image, a disk plugged in): a new one for every medium, so a UUID read once holds while it
// stays. 0 where the kernel has none (before 5.15): then the disk is read at every look.
quint64 DiskSequence(dev_t block) {
    const QString sys = QStringLiteral("/sys/dev/block/%1:%2").arg(major(block)).arg(minor(block));
    for (const QString &file : {sys + QStringLiteral("/diskseq"), sys + QStringLiteral("/../diskseq")}) {
        QFile f(file);
        if (f.open(QIODevice::ReadOnly)) return f.readAll().trimmed().toULongLong();
    }
    return 0;
}

std::mutex UuidCacheLock;
std::map<std::pair<dev_t, quint64>, QString> UuidCache;

// The UUID as blkid reads it from the file system's superblock (the disk opened for reading:
// root, or a member of the disk group). Not written here by hand: blkid knows every kind.
QString UuidByProbe(dev_t block, QString node) {
    const quint64 sequence = DiskSequence(block);
    if (sequence != 0) {
        std::lock_guard<std::mutex> hold(UuidCacheLock);
        const auto known = UuidCache.find({block, sequence});
        if (known != UuidCache.end()) return known->second;
    }
    if (node.isEmpty()) {
        char *name = blkid_devno_to_devname(block);
        if (!name) return {};
        node = QFile::decodeName(name);
        std::free(name);
    }
    QString uuid;
    if (blkid_probe probe = blkid_new_probe_from_filename(QFile::encodeName(node).constData())) {
        // The node opened may have been given to another device since the mount table was read.
        if (blkid_probe_get_devno(probe) == block) {
            blkid_probe_enable_superblocks(probe, 1);
            blkid_probe_set_superblocks_flags(probe, BLKID_SUBLKS_UUID);
            const char *value = nullptr;
            size_t length = 0;
            if (blkid_do_safeprobe(probe) == 0 && blkid_probe_lookup_value(probe, "UUID", &value, &length) == 0 &&
                value)
                uuid = QString::fromUtf8(value);
        }
        blkid_free_probe(probe);
    }
    if (sequence != 0 && !uuid.isEmpty()) {
        std::lock_guard<std::mutex> hold(UuidCacheLock);
        UuidCache[{block, sequence}] = uuid;
    }
    return uuid;
}

QString NameOf(const TMount &mount) {
    dev_t block = 0;
    QString node;
    if (BlockDeviceOf(mount, block, node)) {
        QString uuid = UuidByLink(block);
        if (uuid.isEmpty()) uuid = UuidByProbe(block, node);
        return uuid.isEmpty() ? QString() : QStringLiteral("UUID=") + uuid;
    }
    // "none" and the like are no name: every such mount has it.
    if (NamedBySource(mount.Type) && mount.Source.size() > 1 && mount.Source != QStringLiteral("none"))
        return mount.Type + u' ' + mount.Source;
    return {};
}

std::mutex LookLock;
std::function<TFolderDisk(const QString &)> &Look() {
    static std::function<TFolderDisk(const QString &)> look = FileSystemFolderDisk;
    return look;
}

}  // namespace

TFolderDisk FileSystemFolderDisk(const QString &folder) {
    TFolderDisk disk;
    const QByteArray path = QFile::encodeName(folder);
    struct stat st {};
    if (::stat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return disk;
    disk.Known = true;
    disk.Device = quint64(st.st_dev);
    struct statfs fs {};
    if (::statfs(path.constData(), &fs) == 0) {
        static_assert(sizeof(fs.f_fsid) <= sizeof(disk.FileSystem));
        std::memcpy(&disk.FileSystem, &fs.f_fsid, sizeof(fs.f_fsid));
    }
    TMount mount;
    const QString real = QFileInfo(folder).canonicalFilePath();
    if (MountOf(real.isEmpty() ? QDir::cleanPath(folder) : real, st.st_dev, mount)) disk.Name = NameOf(mount);
    return disk;
}

QString MountTableName(const QByteArray &mountinfo, const QString &path, quint64 device) {
    TMount mount;
    return MountIn(mountinfo, path, dev_t(device), mount) ? NameOf(mount) : QString();
}

bool SameDisk(const TFolderDisk &recorded, const TFolderDisk &found) {
    if (!recorded.Known || !found.Known) return false;
    // The premise: a name goes with its disk, and no two disks plugged in have one name (a
    // copy of a disk block by block is that disk for a recording). A device number is the
    // kernel's for this time only, and another disk in the same slot gets it: it decides
    // nothing where the disk was known by name.
    if (!recorded.Name.isEmpty()) return recorded.Name == found.Name;
    // Nothing better known (a note of an earlier program, a file system without a name that
    // lasts only while mounted, such as tmpfs): the numbers, as before.
    if (recorded.FileSystem != 0 && found.FileSystem != 0) return recorded.FileSystem == found.FileSystem;
    return recorded.Device == found.Device;
}

TFolderDisk FolderDisk(const QString &folder) {
    std::function<TFolderDisk(const QString &)> look;
    {
        std::lock_guard<std::mutex> hold(LookLock);
        look = Look();
    }
    return look(folder);
}

namespace {

// The premise: a folder known here was on its disk when it was taken (the program read its
// settings and data from it then).
struct TKnownFolder {
    TFolderDisk Disk;
    // Found elsewhere at the last look: logged once each time it goes, caches being rebuilt.
    bool Away = false;
};
std::mutex KnownLock;
std::map<QString, TKnownFolder> Known;

QString Absolute(const QString &path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

}  // namespace

void KnowFolderDisk(const QString &folder) {
    KnowFolderDisk(folder, FolderDisk(Absolute(folder)));
}

void KnowFolderDisk(const QString &folder, const TFolderDisk &disk) {
    const QString path = Absolute(folder);
    std::lock_guard<std::mutex> hold(KnownLock);
    if (disk.Known) Known[path] = TKnownFolder{disk};
    else Known.erase(path);
}

namespace {

// The innermost known folder path lies under, and its disk; empty when none.
QString KnownFolderOf(const QString &path, TFolderDisk &disk) {
    const QString at = Absolute(path);
    QString folder;
    std::lock_guard<std::mutex> hold(KnownLock);
    for (const auto &[known, entry] : Known) {
        const bool under = at == known || known == QStringLiteral("/") || at.startsWith(known + u'/');
        if (under && known.size() > folder.size()) {
            folder = known;
            disk = entry.Disk;
        }
    }
    return folder;
}

}  // namespace

bool KnownDiskOf(const QString &path, TFolderDisk &disk) {
    return !KnownFolderOf(path, disk).isEmpty();
}

bool OnKnownDisk(const QString &path) {
    TFolderDisk disk;
    const QString folder = KnownFolderOf(path, disk);
    if (folder.isEmpty()) return true;
    const bool there = SameDisk(disk, FolderDisk(folder));
    std::lock_guard<std::mutex> hold(KnownLock);
    const auto entry = Known.find(folder);
    if (entry != Known.end() && entry->second.Away == there) {
        entry->second.Away = !there;
        if (there)
            qInfo().noquote() << folder << ": on its disk again, written again";
        else
            qWarning().noquote() << folder << ": not on its disk (pulled?), nothing is made or written in it until it is back";
    }
    return there;
}

std::function<TFolderDisk(const QString &)> SetFolderDiskLook(std::function<TFolderDisk(const QString &)> look) {
    std::lock_guard<std::mutex> hold(LookLock);
    return std::exchange(Look(), look ? std::move(look) : std::function<TFolderDisk(const QString &)>(FileSystemFolderDisk));
}

}  // namespace kv

namespace {

kv::TFolderDisk FromRec(const TFolderDiskRec &rec, const TStrWRec &name) {
    return kv::TFolderDisk{rec.Known, rec.Device, rec.FileSystem, kv::ToQString(name)};
}

}  // namespace

void FolderDiskGet(const TStrWRec &folder, TFolderDiskRec &disk, IStrW *nameOut) {
    const kv::TFolderDisk found = kv::FolderDisk(kv::ToQString(folder));
    disk = TFolderDiskRec{found.Known, found.Device, found.FileSystem};
    kv::SetStrW(nameOut, found.Name);
}

bool FolderDiskSame(const TFolderDiskRec &recorded, const TStrWRec &recordedName, const TFolderDiskRec &found,
                    const TStrWRec &foundName) {
    return kv::SameDisk(FromRec(recorded, recordedName), FromRec(found, foundName));
}

void FolderDiskKnow(const TStrWRec &folder) {
    kv::KnowFolderDisk(kv::ToQString(folder));
}

void FolderDiskKnowAs(const TStrWRec &folder, const TFolderDiskRec &disk, const TStrWRec &name) {
    kv::KnowFolderDisk(kv::ToQString(folder), FromRec(disk, name));
}

bool FolderDiskWritable(const TStrWRec &path) {
    return kv::OnKnownDisk(kv::ToQString(path));
}
