// Library start and end, memory entries and small platform queries.
#include "KvLibNav6/KvLib.h"

#include "kernel/KvInternal.h"

#include <QOperatingSystemVersion>
#include <QSysInfo>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <vector>
#include <unistd.h>

namespace {
// Starts minus ends. End work runs only when it drops back to zero.
std::atomic<int> InitCount{0};
std::mutex EndLock;
std::vector<std::function<void()>> &EndWork() {
    static std::vector<std::function<void()>> work;
    return work;
}
}  // namespace

// Queued work waits for the last matching KvLibFinalize; the mutex lets any thread add work.
void kv::AtLibraryEnd(std::function<void()> work) {
    std::lock_guard<std::mutex> hold(EndLock);
    EndWork().push_back(std::move(work));
}

// Both arguments are ignored: each call only counts one start.
void KvLibInitialize(const TGUID *, const TStrWRec &) {
    ++InitCount;
}

// A call with no open start does nothing. The work is taken out under the lock and run after it is
// released, so work may call AtLibraryEnd itself. Anything added that way waits for a later end.
void KvLibFinalize() {
    if (InitCount > 0 && --InitCount == 0) {
        std::vector<std::function<void()>> work;
        {
            std::lock_guard<std::mutex> hold(EndLock);
            work.swap(EndWork());
        }
        for (const auto &w : work) w();
    }
}

bool IsDebugBuild() {
    return false;
}

void *MemMgrMalloc(int32_t size) {
    // A zero or negative size becomes one byte, so an empty request still asks for a block of its
    // own.
    return std::malloc(size_t(size > 0 ? size : 1));
}

void MemMgrFree(void *p) {
    std::free(p);
}

void *MemMgrRealloc(void *p, int32_t size) {
    // Sizes below one become one byte, so realloc is never asked for zero bytes.
    return std::realloc(p, size_t(size > 0 ? size : 1));
}

uint32_t GetWindowsVersion() {
    // The kernel's version stands in: callers only compare the major number.
    const QStringList parts = QSysInfo::kernelVersion().split('.');
    const uint32_t major = parts.size() > 0 ? parts[0].toUInt() : 0;
    const uint32_t minor = parts.size() > 1 ? parts[1].toUInt() : 0;
    // Major in the high 16 bits, minor in the low. For example, the kernel version "6.8.0" gives
    // 6<<16 | 8 = 0x60008.
    return (major << 16) | (minor & 0xFFFF);
}

bool IsUserAdmin() {
    // The administrator of a Linux desktop is the superuser.
    return geteuid() == 0;
}

void GetCPUInfo(TCPUInfo &info) {
    info = TCPUInfo();
#if defined(__x86_64__) || defined(__i386__)
    // Only SSE is reported, and only on x86. Other processors leave Features at zero.
    if (__builtin_cpu_supports("sse")) info.Features |= CPUFeatureSSE;
#endif
}
