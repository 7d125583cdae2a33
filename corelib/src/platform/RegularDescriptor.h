// The judgement at the heart of the one open of outside files (RegularFile.h), with the system
// and the library's error values alone, so that a program built without the library (the
// update program) opens the files it is handed the same way.
#pragma once

#include <cstdint>

namespace kv {

// Opens native (a name in the file system's encoding) read-only when it is a regular file
// (links followed) of at most maxBytes (-1: any size): judged by stat before anything is
// opened (a device is never opened at all), then opened without waiting and judged again on
// what was opened, in case the name was given to a pipe in between. Returns the descriptor
// (the caller closes it) or -1. err: Ok, NotFound, InvalidArgument (not a regular file),
// OutOfRange (larger), AccessDenied, ReadFailed.
int OpenRegularNative(const char *native, int64_t maxBytes, int32_t &err);
// The same judgement by stat alone, nothing opened.
int32_t StatRegularNative(const char *native, int64_t maxBytes);

// How much of a regular file, open as fd, holds data. A sparse file has holes, parts never
// written that read as zeros: a file made that way is no file of ours however it is named.
// Unknown where the file cannot be looked at; a file system that cannot tell holes counts as
// filled. The offset goes back to the start (Unknown when it cannot).
enum class TFileFill { Filled, Empty, Sparse, Unknown };
TFileFill JudgeFill(int fd);

}  // namespace kv
