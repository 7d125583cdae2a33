// The program's file and folder routines: QString in, the core library's file functions
// underneath. They raise nothing of their own and hand back the library's error value in
// err (0 = success; ErrorToStrA gives its text). GUI thread.
#pragma once

#include <functional>
#include <utility>

#include <KvLibNav6/KvTypes.h>

#include <QFile>
#include <QString>
#include <QStringList>
#include <cstdint>

class QImageReader;

void DirCreateA(const QString &folder, int32_t &err);
// Callers pass (true, true, false) for the route export folder and (true, true, true) for
// temporary import and download folders.
void DirDeleteTreeA(const QString &folder, bool f1, bool f2, bool f3, int32_t &err);
bool DirExistsA(const QString &folder);
// total may be nullptr; callers pass value 0.
void DiskGetFreeSpaceA(const QString &path, int64_t &freeBytes, int64_t *totalBytes,
                       int32_t value, int32_t &err);
void FileCopyA(const QString &source, const QString &dest, int32_t options, int32_t v1,
               int32_t v2, int32_t v3, int32_t &err);
void FileCopyExA(const QString &source, const QString &dest, int32_t options, bool flag,
                 int32_t v1, int32_t v2, int32_t v3, int32_t v4, int32_t &err);
// created gets the full name of the new empty file (empty on failure).
void FileCreateUnique(const QString &folder, const QString &fileName, int32_t &err,
                      QString &created);
void FileDeleteA(const QString &fileName, int32_t &err);
int64_t FileGetSizeA(const QString &fileName, int32_t &err);
TDateTime FileGetTimeModifiedA(const QString &fileName, int32_t &err);
void FileMoveA(const QString &source, const QString &dest, bool flag, int32_t &err);
// text is cleared first; callers pass code page 1252.
int32_t FileReadTextW(const QString &fileName, QString &text, int32_t codePage, int32_t &err);
void FileWriteTextW(const QString &fileName, const QString &text, int32_t format,
                    int32_t codePage, int32_t &err);
// Opens a file that came from outside (a picked file, a picture or a record in the user's
// folders) read-only through the core library's one open: only a regular file of at most
// maxBytes (-1: any size), never waiting on a pipe. The library error (0 with file open);
// reason (may be nullptr) gets why a file is refused, naming it.
int32_t OpenOutsideFile(const QString &fileName, QFile &file, qint64 maxBytes, QString *reason = nullptr);
// What a picture from outside (a symbol, a structure's photo, a thumbnail) may weigh at most.
inline constexpr qint64 MaxOutsidePictureBytes = 32 * 1024 * 1024;
// Points reader at fileName opened through OpenOutsideFile (at most maxBytes), with format
// (empty: the name's suffix, then the content). A file refused leaves reader without a device,
// so it reads nothing. The library error, as OpenOutsideFile's.
int32_t OpenOutsideImage(const QString &fileName, QFile &device, QImageReader &reader,
                         qint64 maxBytes = MaxOutsidePictureBytes, const QByteArray &format = {});
// list is cleared and filled with full paths of regular files only; mask may hold several
// patterns split by ";".
void FindFilesA(const QString &folder, const QString &mask, bool flag, QStringList &list);
// The temporary folder, with a trailing separator.
QString GetTempDir();

// Starts program and waits for it. While it runs, pending window messages are processed
// when processMessages is set, and the wait ends with the program (asked to end, killed after
// a few seconds; err says cancelled) once the application is terminating or the wait-stop
// query says so.
void RunAndWaitA(const QString &program, const QString &parameters, const QString &folder,
                 WindowHandle window, int32_t value, bool processMessages, int32_t &exitValue,
                 int32_t &err);

// Asked, while RunAndWaitA waits, whether the wait is to end with its program (a Cancel
// clicked, a close asked for); none: only the application's end ends it. Returns the query it
// replaces, for the caller to put back. GUI thread.
using TWaitStopQuery = std::function<bool()>;
TWaitStopQuery SetWaitStopQuery(TWaitStopQuery query);
// The query set for the scope's life; the one before it back afterwards, on every way out.
class TWaitStopScope {
public:
    explicit TWaitStopScope(TWaitStopQuery query) : FPrevious(SetWaitStopQuery(std::move(query))) {}
    ~TWaitStopScope() { SetWaitStopQuery(std::move(FPrevious)); }
    TWaitStopScope(const TWaitStopScope &) = delete;
    TWaitStopScope &operator=(const TWaitStopScope &) = delete;

private:
    TWaitStopQuery FPrevious;
};

// The application's "terminated" state: set once it is shutting down (a quit request, the
// application object going away, or SetApplicationTerminated). Waits end when it is set.
bool ApplicationTerminated();
void SetApplicationTerminated(bool terminated);
