/*
 * Judges and opens outside files with system calls and the library's error values alone. Judge
 * rules on a stat buffer, StatError turns errno into those values, and OpenRegularNative applies
 * Judge twice: to stat of the name, then to fstat of what it opened. StatRegularNative stops after
 * the first judgement, and JudgeFill looks for holes in an open descriptor.
 */
#include "platform/RegularDescriptor.h"

#include "KvLibNav6/KvErrorCodes.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv {

namespace {

// The kind is judged before the size, so a pipe is InvalidArgument whatever its size. A negative
// maxBytes means no bound, and a file exactly maxBytes long passes.
int32_t Judge(const struct stat &st, int64_t maxBytes) {
    if (!S_ISREG(st.st_mode)) return KvErr::InvalidArgument;
    if (maxBytes >= 0 && st.st_size > maxBytes) return KvErr::OutOfRange;
    return KvErr::Ok;
}

int32_t StatError(int error) {
    if (error == EACCES) return KvErr::AccessDenied;
    return error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG ? KvErr::NotFound : KvErr::ReadFailed;
}

}  // namespace

int OpenRegularNative(const char *native, int64_t maxBytes, int32_t &err) {
    struct stat st {};
    int fd = -1;
    if (!native || !*native)
        err = KvErr::NotFound;
    else if (::stat(native, &st) != 0)
        err = StatError(errno);
    else if (err = Judge(st, maxBytes); err == KvErr::Ok) {
        // O_NONBLOCK stops the open of a pipe put under the name after the stat from waiting for a
        // writer; the fstat judgement below then refuses that pipe.
        fd = ::open(native, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            err = StatError(errno);
        else if (err = ::fstat(fd, &st) == 0 ? Judge(st, maxBytes) : KvErr::ReadFailed; err != KvErr::Ok) {
            ::close(fd);
            fd = -1;
        }
    }
    return fd;
}

int32_t StatRegularNative(const char *native, int64_t maxBytes) {
    struct stat st {};
    if (!native || !*native) return KvErr::NotFound;
    if (::stat(native, &st) != 0) return StatError(errno);
    return Judge(st, maxBytes);
}

TFileFill JudgeFill(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return TFileFill::Unknown;
    if (st.st_size == 0) return TFileFill::Empty;
    // The first hole at or after the start: the end of the file when there is none, an error
    // where the file system cannot tell. It moves the offset.
    const off_t hole = ::lseek(fd, 0, SEEK_HOLE);
    // For a 4096-byte file never written, SEEK_HOLE returns 0, which is below st_size, so the file
    // is Sparse. A result equal to st_size, or an error, counts as Filled.
    const TFileFill fill = hole >= 0 && hole < st.st_size ? TFileFill::Sparse : TFileFill::Filled;
    return ::lseek(fd, 0, SEEK_SET) == 0 ? fill : TFileFill::Unknown;
}

}  // namespace kv
