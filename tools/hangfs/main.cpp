// marivo-hangfs --backing DIR --mount DIR [--source NAME] [--control]
// A folder that can stop answering, as a network share or a failing disk does: mirrors the
// folder DIR given as --backing at the mount point (a FUSE mount), every operation passed
// through to it. Prints "ready MOUNT" once mounted. With --control it reads words from its
// standard input, one a line: "stop" (every operation from then on waits, each telling
// "held OP PATH by TID", TID the id of the thread that called it, until "answer"), "stop MS" (the same for MS milliseconds, then it answers
// again by itself, so that whoever stopped it needs no thread of its own to wake it),
// "answer", "quit"; the end of the input ends it, so does the end of the process that
// started it. SIGINT, SIGTERM and SIGHUP end it. Ending, also while stopped, lets the held
// operations complete and unmounts (lazily: what still holds a file there gets an error).
// An operation held while its caller is interrupted (the calling process ends) fails with
// EINTR, as a share mounted interruptible does: otherwise no process that met the stopped
// folder could end before it answered. --source gives the mount the source a real share shows
// in the mount table ("server:/export"), which stays the same when it is mounted again; without
// it every mount has "hangfs".
#define FUSE_USE_VERSION 312
#include <fuse3/fuse.h>
#include <fuse3/fuse_lowlevel.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/time.h>
#include <thread>
#include <unistd.h>

namespace {

using TClock = std::chrono::steady_clock;

int GBacking = -1;  // the mirrored folder, every path resolved beneath it
std::mutex GSayLock;

void Say(const std::string &line) {
    std::lock_guard<std::mutex> hold(GSayLock);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Whether operations are answered. Held operations poll for their caller's interrupt, so
// they wait in short slices rather than for the one notification.
class TGate {
public:
    void Stop(TClock::time_point until) {
        std::lock_guard<std::mutex> hold(FLock);
        FStopped = true;
        FUntil = until;
    }
    void Answer() {
        {
            std::lock_guard<std::mutex> hold(FLock);
            FStopped = false;
        }
        FChanged.notify_all();
    }
    // For good: nothing waits once the file system ends.
    void Open() {
        {
            std::lock_guard<std::mutex> hold(FLock);
            FStopped = false;
            FEnding = true;
        }
        FChanged.notify_all();
    }
    // A stop for a time that ran out answers again; true when it did just now.
    bool ExpireStop() {
        std::lock_guard<std::mutex> hold(FLock);
        if (!FStopped || FUntil == TClock::time_point::max() || TClock::now() < FUntil) return false;
        FStopped = false;
        FChanged.notify_all();
        return true;
    }
    // 0 once the operation may go on, -EINTR when its caller gave up first.
    int Pass(const char *op, const char *path) {
        std::unique_lock<std::mutex> hold(FLock);
        if (!FStopped) return 0;
        hold.unlock();
        // The kernel names the calling task, which is the thread, not its process: whoever
        // watches can tell which thread of a program met the folder that does not answer.
        const std::string what = std::string(op) + ' ' + (path ? path : "") + " by " +
                                 std::to_string(fuse_get_context()->pid);
        Say("held " + what);
        hold.lock();
        while (FStopped && !FEnding) {
            FChanged.wait_for(hold, std::chrono::milliseconds(20));
            if (FStopped && !FEnding && fuse_interrupted()) {
                hold.unlock();
                Say("interrupted " + what);
                return -EINTR;
            }
        }
        return 0;
    }

private:
    std::mutex FLock;
    std::condition_variable FChanged;
    bool FStopped = false, FEnding = false;
    TClock::time_point FUntil = TClock::time_point::max();
};

TGate GGate;

#define HOLD(op, path)                                  \
    do {                                                \
        if (const int held = GGate.Pass(op, path)) return held; \
    } while (0)

// A path of the mount as one beneath the backing folder.
const char *Rel(const char *path) {
    while (*path == '/') ++path;
    return *path ? path : ".";
}

int Err(int result) {
    return result < 0 ? -errno : 0;
}

void *Init(fuse_conn_info *, fuse_config *cfg) {
    // Every look reaches the file system: a stopped one must be felt at once, as a hung share is.
    cfg->entry_timeout = 0;
    cfg->attr_timeout = 0;
    cfg->negative_timeout = 0;
    cfg->use_ino = 1;
    return nullptr;
}

int GetAttr(const char *path, struct stat *st, fuse_file_info *fi) {
    HOLD("getattr", path);
    if (fi) return Err(::fstat(int(fi->fh), st));
    return Err(::fstatat(GBacking, Rel(path), st, AT_SYMLINK_NOFOLLOW));
}

int Access(const char *path, int mask) {
    HOLD("access", path);
    return Err(::faccessat(GBacking, Rel(path), mask, 0));
}

int ReadLink(const char *path, char *buffer, size_t size) {
    HOLD("readlink", path);
    const ssize_t n = ::readlinkat(GBacking, Rel(path), buffer, size - 1);
    if (n < 0) return -errno;
    buffer[n] = '\0';
    return 0;
}

int ReadDir(const char *path, void *buffer, fuse_fill_dir_t fill, off_t, fuse_file_info *, fuse_readdir_flags) {
    HOLD("readdir", path);
    const int fd = ::openat(GBacking, Rel(path), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -errno;
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        const int e = errno;
        ::close(fd);
        return -e;
    }
    while (dirent *entry = ::readdir(dir)) {
        struct stat st {};
        st.st_ino = entry->d_ino;
        st.st_mode = mode_t(DTTOIF(entry->d_type));
        if (fill(buffer, entry->d_name, &st, 0, fuse_fill_dir_flags(0))) break;
    }
    ::closedir(dir);
    return 0;
}

int MkDir(const char *path, mode_t mode) {
    HOLD("mkdir", path);
    return Err(::mkdirat(GBacking, Rel(path), mode));
}

int RmDir(const char *path) {
    HOLD("rmdir", path);
    return Err(::unlinkat(GBacking, Rel(path), AT_REMOVEDIR));
}

int Unlink(const char *path) {
    HOLD("unlink", path);
    return Err(::unlinkat(GBacking, Rel(path), 0));
}

int Symlink(const char *target, const char *path) {
    HOLD("symlink", path);
    return Err(::symlinkat(target, GBacking, Rel(path)));
}

int Link(const char *from, const char *to) {
    HOLD("link", to);
    return Err(::linkat(GBacking, Rel(from), GBacking, Rel(to), 0));
}

int Rename(const char *from, const char *to, unsigned int flags) {
    HOLD("rename", from);
    return Err(::renameat2(GBacking, Rel(from), GBacking, Rel(to), flags));
}

int ChMod(const char *path, mode_t mode, fuse_file_info *fi) {
    HOLD("chmod", path);
    if (fi) return Err(::fchmod(int(fi->fh), mode));
    return Err(::fchmodat(GBacking, Rel(path), mode, 0));
}

int ChOwn(const char *path, uid_t uid, gid_t gid, fuse_file_info *fi) {
    HOLD("chown", path);
    if (fi) return Err(::fchown(int(fi->fh), uid, gid));
    return Err(::fchownat(GBacking, Rel(path), uid, gid, AT_SYMLINK_NOFOLLOW));
}

int Truncate(const char *path, off_t size, fuse_file_info *fi) {
    HOLD("truncate", path);
    if (fi) return Err(::ftruncate(int(fi->fh), size));
    const int fd = ::openat(GBacking, Rel(path), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return -errno;
    const int result = Err(::ftruncate(fd, size));
    ::close(fd);
    return result;
}

int UTimeNs(const char *path, const timespec times[2], fuse_file_info *fi) {
    HOLD("utimens", path);
    if (fi) return Err(::futimens(int(fi->fh), times));
    return Err(::utimensat(GBacking, Rel(path), times, AT_SYMLINK_NOFOLLOW));
}

int Create(const char *path, mode_t mode, fuse_file_info *fi) {
    HOLD("create", path);
    const int fd = ::openat(GBacking, Rel(path), fi->flags | O_CLOEXEC, mode);
    if (fd < 0) return -errno;
    fi->fh = uint64_t(fd);
    return 0;
}

int Open(const char *path, fuse_file_info *fi) {
    HOLD("open", path);
    const int fd = ::openat(GBacking, Rel(path), fi->flags | O_CLOEXEC);
    if (fd < 0) return -errno;
    fi->fh = uint64_t(fd);
    return 0;
}

int Read(const char *path, char *buffer, size_t size, off_t offset, fuse_file_info *fi) {
    HOLD("read", path);
    const ssize_t n = ::pread(int(fi->fh), buffer, size, offset);
    return n < 0 ? -errno : int(n);
}

int Write(const char *path, const char *buffer, size_t size, off_t offset, fuse_file_info *fi) {
    HOLD("write", path);
    // An append opened file writes at its end whatever offset the kernel names.
    const ssize_t n = (fi->flags & O_APPEND) ? ::write(int(fi->fh), buffer, size)
                                             : ::pwrite(int(fi->fh), buffer, size, offset);
    return n < 0 ? -errno : int(n);
}

int StatFs(const char *path, struct statvfs *st) {
    HOLD("statfs", path);
    return Err(::fstatvfs(GBacking, st));
}

int Flush(const char *path, fuse_file_info *fi) {
    HOLD("flush", path);
    // What the backing file system reports at a close, it reports at this close.
    const int copy = ::dup(int(fi->fh));
    if (copy < 0) return -errno;
    return Err(::close(copy));
}

int Release(const char *path, fuse_file_info *fi) {
    // Not held: the kernel does not wait for a release, and a descriptor must not be lost.
    ::close(int(fi->fh));
    return 0;
}

int FSync(const char *path, int dataOnly, fuse_file_info *fi) {
    HOLD("fsync", path);
    return Err(dataOnly ? ::fdatasync(int(fi->fh)) : ::fsync(int(fi->fh)));
}

int FSyncDir(const char *path, int, fuse_file_info *) {
    HOLD("fsyncdir", path);
    const int fd = ::openat(GBacking, Rel(path), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -errno;
    const int result = Err(::fsync(fd));
    ::close(fd);
    return result;
}

fuse_operations Operations() {
    fuse_operations ops{};
    ops.init = Init;
    ops.getattr = GetAttr;
    ops.access = Access;
    ops.readlink = ReadLink;
    ops.readdir = ReadDir;
    ops.mkdir = MkDir;
    ops.rmdir = RmDir;
    ops.unlink = Unlink;
    ops.symlink = Symlink;
    ops.link = Link;
    ops.rename = Rename;
    ops.chmod = ChMod;
    ops.chown = ChOwn;
    ops.truncate = Truncate;
    ops.utimens = UTimeNs;
    ops.create = Create;
    ops.open = Open;
    ops.read = Read;
    ops.write = Write;
    ops.statfs = StatFs;
    ops.flush = Flush;
    ops.release = Release;
    ops.fsync = FSync;
    ops.fsyncdir = FSyncDir;
    return ops;
}

// Acts on one control word; false for a word it does not know.
bool Control(const std::string &word, std::atomic<bool> &quit) {
    if (word == "stop") {
        GGate.Stop(TClock::time_point::max());
        Say("stopped");
    } else if (word.rfind("stop ", 0) == 0) {
        char *end = nullptr;
        const long ms = std::strtol(word.c_str() + 5, &end, 10);
        if (ms <= 0 || (end && *end)) return false;
        GGate.Stop(TClock::now() + std::chrono::milliseconds(ms));
        Say("stopped for " + std::to_string(ms) + " ms");
    } else if (word == "answer") {
        GGate.Answer();
        Say("answering");
    } else if (word == "quit") {
        quit = true;
    } else {
        return false;
    }
    return true;
}

int Usage() {
    std::fprintf(stderr, "usage: marivo-hangfs --backing DIR --mount DIR [--source NAME] [--control]\n");
    return 2;
}

}  // namespace

int main(int argc, char *argv[]) {
    // Ends with the process that started it, however that one ends: a mount left behind by a
    // failed test would hang whatever looks at it next.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    std::string backing, mount, source = "hangfs";
    bool control = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--backing" && i + 1 < argc)
            backing = argv[++i];
        else if (a == "--mount" && i + 1 < argc)
            mount = argv[++i];
        else if (a == "--source" && i + 1 < argc)
            source = argv[++i];
        else if (a == "--control")
            control = true;
        else
            return Usage();
    }
    // The options are a list split at commas, which a source cannot hold.
    if (backing.empty() || mount.empty() || source.empty() || source.find(',') != std::string::npos) return Usage();
    GBacking = ::open(backing.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (GBacking < 0) {
        std::perror(backing.c_str());
        return 1;
    }
    // Files are made with the modes asked for, not narrowed by this process's mask.
    ::umask(0);

    const std::string mountOptions = "fsname=" + source + ",subtype=hangfs,default_permissions";
    const char *options[] = {argv[0], "-o", mountOptions.c_str()};
    fuse_args args = FUSE_ARGS_INIT(3, const_cast<char **>(options));
    const fuse_operations ops = Operations();
    fuse *fs = fuse_new(&args, &ops, sizeof ops, nullptr);
    if (!fs) return 1;
    if (fuse_mount(fs, mount.c_str()) != 0) {
        std::fprintf(stderr, "cannot mount %s\n", mount.c_str());
        fuse_destroy(fs);
        return 1;
    }
    fuse_session *session = fuse_get_session(fs);
    // A termination signal ends the session; its handler interrupts the loop's wait.
    if (fuse_set_signal_handlers(session) != 0) {
        fuse_unmount(fs);
        fuse_destroy(fs);
        return 1;
    }

    // The watch: control words, a timed stop running out, and the end however it is asked for.
    // The loop's thread waits on a semaphore only a signal or an ending worker wakes, so the
    // end is signalled to it until it leaves.
    std::atomic<bool> quit{false}, loopDone{false};
    const pthread_t loopThread = pthread_self();
    std::thread watch([&] {
        std::string input;
        bool reading = control;
        while (!quit && !fuse_session_exited(session)) {
            pollfd fd{reading ? STDIN_FILENO : -1, POLLIN, 0};
            const int n = ::poll(&fd, 1, 20);
            if (GGate.ExpireStop()) Say("answering");
            if (n <= 0 || !(fd.revents & (POLLIN | POLLHUP))) continue;
            char buffer[256];
            const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) {  // whoever controls it is gone
                quit = true;
                break;
            }
            input.append(buffer, size_t(got));
            size_t end;
            while ((end = input.find('\n')) != std::string::npos) {
                const std::string word = input.substr(0, end);
                input.erase(0, end + 1);
                if (!Control(word, quit)) Say("unknown " + word);
            }
        }
        GGate.Open();
        fuse_session_exit(session);
        while (!loopDone) {
            pthread_kill(loopThread, SIGTERM);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });

    Say("ready " + mount);
    fuse_loop_config *config = fuse_loop_cfg_create();
    // Each held operation keeps a worker, and the interrupt that lets its caller go needs one
    // more to be read.
    fuse_loop_cfg_set_max_threads(config, 64);
    const int result = fuse_loop_mt(fs, config);
    fuse_loop_cfg_destroy(config);
    loopDone = true;
    quit = true;
    watch.join();
    fuse_remove_signal_handlers(session);
    fuse_unmount(fs);
    fuse_destroy(fs);
    ::close(GBacking);
    Say("ended");
    return result == 0 ? 0 : 1;
}
