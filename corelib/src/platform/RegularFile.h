// The one way the library and the program open a file that came from outside: the user's
// chart, track and picture folders, picked files, add-on databases, downloads. Such a folder
// may hold a pipe or device under a file's name, and a plain open of a pipe waits for a writer
// that may never come, while a read of "all" of a device never ends; a file of gigabytes where
// a few kilobytes are expected takes the memory. So only a regular file (links followed) of at
// most the caller's size is opened, and never with a wait. Any thread.
//
// A library that opens a path itself opens files beside it as well (a cell's updates, a
// database's journal). GDAL is handed every file through this open (platform/GdalFiles.h);
// SQLite has each file it opens judged first (platform/SqliteFiles.h). A reader that hands a
// path to another library calls CheckRegularFile first, which opens and judges the file the
// same way and closes it again; between that and the library's own open the name could be
// given to a pipe, the window a path-taking library leaves.
#pragma once

#include <QString>
#include <QtGlobal>
#include <cstdint>

// Declared only: QFile brings in <filesystem>, whose inline parts the library does not
// export, and this header is read outside the library too.
class QFile;

namespace kv {

// What a reader takes into memory at most of a file it reads whole (a text, a picture): no
// real one comes near it, and beyond it the caller wants a stream, not a string (a text read
// holds the bytes and their text, twice the size, at once). A track file has a bound of its
// own, from the points it holds.
inline constexpr qint64 MaxWholeFileBytes = 64 * 1024 * 1024;

// Opens path read-only when it is a regular file of at most maxBytes (-1: any size): judged by
// stat before anything is opened (a device is never opened at all), then opened without
// waiting and judged again on what was opened, in case the name was given to a pipe in between.
// Returns the descriptor (the caller closes it) or -1. err: Ok, NotFound, InvalidArgument (not
// a regular file), OutOfRange (larger), AccessDenied, ReadFailed. reason (may be nullptr) gets
// why a file is refused, naming it, for the caller to show.
int OpenRegularDescriptor(const QString &path, qint64 maxBytes, int32_t &err, QString *reason = nullptr);
// Refusals of OpenFilledDescriptor besides those above. Within the library only: a reader
// tells them by RegularFileReason and never hands the value on.
inline constexpr int32_t EmptyFileErr = 0x10100;   // the file holds no byte
inline constexpr int32_t SparseFileErr = 0x10101;  // the file has holes (a sparse file)
// The same for a file that must hold data from its first byte to its last, such as a record
// file another file refers to (an S-57 update): an empty file, or one with holes where no
// byte was ever written (a sparse file, read as zeros), is refused as well.
int OpenFilledDescriptor(const QString &path, qint64 maxBytes, int32_t &err, QString *reason = nullptr);
// The same into file (0 with file open; the library error otherwise).
int32_t OpenRegularFile(const QString &path, QFile &file, qint64 maxBytes = -1, QString *reason = nullptr);
// The same, the file closed again: for a library that opens the path itself.
int32_t CheckRegularFile(const QString &path, qint64 maxBytes = -1, QString *reason = nullptr);
// The same judgement by stat alone, nothing opened: for a library that holds POSIX locks on the
// file (SQLite), all of which the close of any other descriptor of it in the process drops.
int32_t StatRegularFile(const QString &path, qint64 maxBytes = -1, QString *reason = nullptr);
// Reads the whole file into data, opened as OpenRegularFile does; never more than maxBytes,
// however the file grows while it is read (OutOfRange then, data empty).
int32_t ReadRegularFile(const QString &path, QByteArray &data, qint64 maxBytes = MaxWholeFileBytes,
                        QString *reason = nullptr);
// Why a file is refused (err as above), naming it, in the current language; empty for Ok.
QString RegularFileReason(int32_t err, const QString &path, qint64 maxBytes);

}  // namespace kv
