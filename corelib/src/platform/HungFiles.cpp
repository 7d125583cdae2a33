#include "platform/HungFiles.h"

#include "kernel/KvInternal.h"

#include <QByteArray>
#include <QFile>
#include <QLoggingCategory>

#include <chrono>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <set>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>
#include <vector>

Q_LOGGING_CATEGORY(LogHungFiles, "marivo.files")

namespace kv {

namespace {

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct TCall {
    quint64 Device = 0;
    int64_t SinceMs = 0;
};

std::mutex CallsLock;
int64_t LastCall = 0;
bool EndAsked = false;  // for this start of the library
std::map<int64_t, TCall> &Calls() {
    static auto *calls = new std::map<int64_t, TCall>;  // outlives the statics: a hung call ends late
    return *calls;
}

// The device of each mount by its id, as /proc/self/fdinfo names a descriptor's mount.
std::map<int, dev_t> MountDevices() {
    std::map<int, dev_t> devices;
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text)) return devices;
    // "36 35 98:0 /root /mount/point ...": the mount's id, its parent's, major:minor.
    for (const QByteArray &line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 3) continue;
        const QList<QByteArray> numbers = fields[2].split(':');
        bool id = false, major = false, minor = false;
        const int mount = fields[0].toInt(&id);
        const unsigned ma = numbers.value(0).toUInt(&major), mi = numbers.value(1).toUInt(&minor);
        if (id && major && minor) devices[mount] = makedev(ma, mi);
    }
    return devices;
}

// The mount a descriptor's file is on; -1 when it cannot be read. The kernel answers from its
// own tables: nothing is asked of the file system.
int MountOfDescriptor(int fd) {
    QFile info(QStringLiteral("/proc/self/fdinfo/%1").arg(fd));
    if (!info.open(QIODevice::ReadOnly | QIODevice::Text)) return -1;
    for (const QByteArray &line : info.readAll().split('\n'))
        if (line.startsWith("mnt_id:")) return line.mid(7).trimmed().toInt();
    return -1;
}

bool Swapped(int fd) {
    char target[64] = {};
    const ssize_t n = ::readlink(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(), target,
                                 sizeof target - 1);
    return n > 0 && QByteArray(target, int(n)) == "/dev/null";
}

}  // namespace

TFileSystemCall::TFileSystemCall(quint64 device) {
    if (device == 0) return;
    std::lock_guard<std::mutex> hold(CallsLock);
    if (!EndAsked) {
        // The last thing the library does: the descriptors are no use to anyone then.
        EndAsked = true;
        AtLibraryEnd([] {
            {
                std::lock_guard<std::mutex> again(CallsLock);
                EndAsked = false;
            }
            constexpr int64_t SwapBoundMs = 1000;
            LetGoOfFilesOnHungFileSystems(HungCallMs, SwapBoundMs);
        });
    }
    FId = ++LastCall;
    Calls()[FId] = {device, NowMs()};
}

TFileSystemCall::~TFileSystemCall() {
    if (FId == 0) return;
    std::lock_guard<std::mutex> hold(CallsLock);
    Calls().erase(FId);
}

int LetGoOfFilesOnHungFileSystems(int64_t stuckMs, int64_t boundMs) {
    std::set<dev_t> hung;
    {
        std::lock_guard<std::mutex> hold(CallsLock);
        const int64_t now = NowMs();
        for (const auto &[id, call] : Calls())
            if (now - call.SinceMs > stuckMs) hung.insert(dev_t(call.Device));
    }
    if (hung.empty()) return 0;
    const std::map<int, dev_t> mounts = MountDevices();
    std::vector<int> held;
    if (DIR *dir = ::opendir("/proc/self/fd")) {
        while (const dirent *entry = ::readdir(dir)) {
            bool number = false;
            const int fd = QByteArray(entry->d_name).toInt(&number);
            if (!number || fd <= STDERR_FILENO || fd == ::dirfd(dir)) continue;
            const auto mount = mounts.find(MountOfDescriptor(fd));
            if (mount != mounts.end() && hung.count(mount->second)) held.push_back(fd);
        }
        ::closedir(dir);
    }
    if (held.empty()) return 0;
    const int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (null < 0) return 0;
    // The premise: nothing opens or closes a descriptor between the look above and the swap
    // (the library is ending; its other threads are those hung in these very files), so each
    // number still names the file found on the hung file system.
    std::thread([held, null] {
        for (const int fd : held) ::dup2(null, fd);
    }).detach();
    // dup2 puts /dev/null in place before it closes the file it replaced: once every number
    // reads so, the close left is the thread's alone.
    const int64_t until = NowMs() + boundMs;
    int swapped = 0;
    for (;;) {
        swapped = 0;
        for (const int fd : held) swapped += Swapped(fd) ? 1 : 0;
        if (swapped == int(held.size()) || NowMs() >= until) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    qCWarning(LogHungFiles, "%d of %d files on a file system that does not answer let go at the end", swapped,
              int(held.size()));
    return swapped;
}

}  // namespace kv
