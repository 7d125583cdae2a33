// Files left open on a file system that stopped answering (a network share gone quiet, a FUSE
// mount whose server hangs) hold the process's end: the kernel closes every file as the last
// thread ends, and the close of such a file waits for the file system's answer with no signal
// left to cut the wait short. The process then lingers, its window gone, for as long as the
// share hangs, and with it whatever it holds (the single-start lock among them). So a call that
// may hang is marked with its file system while it is under way, and at the library's end the
// files on a file system where one has not returned for long are let go while the process can
// still cut the wait: by a thread of their own, which the process's end stops.
#pragma once

#include <QtGlobal>
#include <cstdint>

namespace kv {

// A call under way this long is in a file system that does not answer. The premise: a whole
// write of the longest track a file holds takes well under it on a disk that answers, a look
// or a journal line microseconds.
inline constexpr int64_t HungCallMs = 2000;

// Marks a call into the file system of device (st_dev; 0, unknown, marks nothing) as under way
// while the object lives. The first mark has the library's end let go of files on a file system
// where a call hangs then (LetGoOfFilesOnHungFileSystems, HungCallMs).
class TFileSystemCall {
public:
    explicit TFileSystemCall(quint64 device);
    ~TFileSystemCall();
    TFileSystemCall(const TFileSystemCall &) = delete;
    TFileSystemCall &operator=(const TFileSystemCall &) = delete;

private:
    int64_t FId = 0;
};

// Lets go of the process's files on a file system where a marked call has been under way for
// longer than stuckMs: each descriptor is turned into one of /dev/null opened for reading (a late
// write through it fails rather than landing in another file), by a thread that may hang in the
// close and ends with the process. Waits up to boundMs for the descriptors to be swapped. Returns
// how many were let go. For the very end: the files are unusable afterwards.
int LetGoOfFilesOnHungFileSystems(int64_t stuckMs, int64_t boundMs);

}  // namespace kv
