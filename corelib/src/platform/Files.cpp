// Files and folders: creation, deletion, copies, moves, text files and searches.
// Every export reports through err and never throws: the program's wrappers decide.
#include "kernel/KvInternal.h"
#include "platform/FilesCommon.h"
#include "platform/RegularFile.h"
#include "KvLibNav6/KvFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <cerrno>
#include <filesystem>

namespace fs = std::filesystem;

namespace kv {

// Maps an errno value onto the library's error codes: 0 gives Ok, related values share one code
// (ENOENT and ENOTDIR both give NotFound), and any value not listed gives Failed.
int32_t ErrorFromErrno(int errnum) {
    switch (errnum) {
    case 0: return KvErr::Ok;
    case ENOENT:
    case ENOTDIR: return KvErr::NotFound;
    case EACCES:
    case EPERM:
    case EROFS: return KvErr::AccessDenied;
    case EEXIST:
    case ENOTEMPTY: return KvErr::AlreadyExists;
    case ENOSPC:
    case EDQUOT: return KvErr::DiskFull;
    case ENAMETOOLONG: return KvErr::NameTooLong;
    case EINVAL:
    case EISDIR: return KvErr::InvalidArgument;
    default: return KvErr::Failed;
    }
}

// Only the generic and system categories carry errno numbers here; a code from any other category
// is reported as Failed, so its value is never misread as an errno.
int32_t ErrorFromCode(const std::error_code &ec) {
    if (!ec) return KvErr::Ok;
    if (ec.category() == std::generic_category() || ec.category() == std::system_category())
        return ErrorFromErrno(ec.value());
    return KvErr::Failed;
}

// Backslashes become slashes before cleanPath, so "a\b\..\c" becomes "a/c". An empty path stays
// empty, so callers can still reject it.
QString NormalPath(const QString &path) {
    if (path.isEmpty()) return path;
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(p);
}

}  // namespace kv

namespace {

fs::path ToPath(const QString &p) {
    return fs::path(p.toStdString());
}

// Folders whose removal would wipe out far more than a caller's own temporary folder.
bool IsProtectedFolder(const QString &folder) {
    // The path is made absolute and cleaned before comparing, so a relative path or "/home/u/../u"
    // that names the home folder is still caught. The match is exact: subfolders of these three
    // are not protected.
    const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    return clean == QLatin1String("/") || clean == QDir::cleanPath(QDir::homePath()) ||
           clean == QDir::cleanPath(QDir::tempPath());
}

// Copies src over dst through a temporary file beside dst, so that a failed copy leaves an
// existing destination as it was.
int32_t CopyReplacing(const QString &src, const QString &dst) {
    // What is copied is mostly picked by the user (an import): a pipe is refused, never waited on.
    QFile in;
    // A ReadFailed from opening the source is reported to copy callers as AccessDenied; other
    // errors pass through unchanged.
    if (const int32_t err = kv::OpenRegularFile(src, in); err != KvErr::Ok)
        return err == KvErr::ReadFailed ? KvErr::AccessDenied : err;
    // QSaveFile writes into its own temporary file and replaces dst only on commit, so any early
    // return below leaves the destination untouched.
    QSaveFile out(dst);
    if (!out.open(QIODevice::WriteOnly)) {
        // When the destination's folder exists, a failure to open is taken as a permission
        // problem; otherwise the folder is missing.
        return QFileInfo(QFileInfo(dst).absolutePath()).isDir() ? KvErr::AccessDenied
                                                                : KvErr::NotFound;
    }
    // Reading 1 MiB at a time keeps memory bounded whatever the file's size.
    constexpr qint64 Chunk = 1 << 20;
    while (!in.atEnd()) {
        const QByteArray block = in.read(Chunk);
        // An empty block without an error is not a failure: the loop goes back to atEnd. Only an
        // empty block with an error set stops the copy.
        if (block.isEmpty() && in.error() != QFileDevice::NoError) {
            out.cancelWriting();
            return KvErr::ReadFailed;
        }
        // A short write cancels the temporary file. A resource error (no space) is told apart from
        // other write failures.
        if (out.write(block) != block.size()) {
            out.cancelWriting();
            return out.error() == QFileDevice::ResourceError ? KvErr::DiskFull
                                                             : KvErr::WriteFailed;
        }
    }
    if (!out.commit()) return KvErr::WriteFailed;
    // Permissions are copied only after a successful commit, and a failure to set them is not
    // reported.
    QFile::setPermissions(dst, QFileInfo(src).permissions());
    return KvErr::Ok;
}

// Both paths must exist and resolve to one file. Any error, such as a missing path, gives false.
bool SameFile(const QString &a, const QString &b) {
    std::error_code ec;
    return fs::equivalent(ToPath(a), ToPath(b), ec) && !ec;
}

// The checks run in order. A copy onto the same file (the same path or another link to it) is
// refused before replace is looked at. An existing folder at dst is never replaced, even with
// replace set.
int32_t CopyFile(const QString &src, const QString &dst, bool replace) {
    if (src.isEmpty() || dst.isEmpty()) return KvErr::InvalidArgument;
    if (!QFileInfo::exists(src)) return KvErr::NotFound;
    if (QFileInfo::exists(dst)) {
        if (SameFile(src, dst)) return KvErr::InvalidArgument;
        if (!replace) return KvErr::AlreadyExists;
        if (QFileInfo(dst).isDir()) return KvErr::AlreadyExists;
    }
    return CopyReplacing(src, dst);
}

// Bytes of text encoded in Windows-1252; false when a character has no byte there.
bool EncodeCp1252(const QString &text, QByteArray &out) {
    // Entry i holds the character that byte 0x80+i stands for. A character is found by a linear
    // search, so one at index 3 is written as byte 0x83.
    static const char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    out.clear();
    out.reserve(text.size());
    for (QChar qc : text) {
        const char16_t c = qc.unicode();
        // ASCII and the range 0xA0–0xFF are written as the same byte value; only 0x80–0x9F needs
        // the table.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out.append(char(c));
            continue;
        }
        int found = -1;
        for (int i = 0; i < 32; ++i)
            if (high[i] == c) found = i;
        // A character in neither range nor the table ends the encoding with false, and out holds
        // only the bytes before it.
        if (found < 0) return false;
        out.append(char(0x80 + found));
    }
    return true;
}

// Any code unit above 0xFF, including each half of a surrogate pair, makes the whole text fail.
bool EncodeLatin1(const QString &text, QByteArray &out) {
    out.clear();
    for (QChar c : text) {
        if (c.unicode() > 0xFF) return false;
        out.append(char(c.unicode()));
    }
    return true;
}

// A byte-order mark decides the encoding over codePage and is stripped. Only text without one goes
// through codePage, in two passes: first the UTF-16 length, then the fill into a buffer of exactly
// that size.
QString DecodeText(const QByteArray &bytes, int32_t codePage) {
    if (bytes.startsWith("\xEF\xBB\xBF")) return kv::FromUtf8Verbatim(bytes.constData() + 3, bytes.size() - 3);
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder d(QStringConverter::Utf16LE);
        return d.decode(bytes.mid(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder d(QStringConverter::Utf16BE);
        return d.decode(bytes.mid(2));
    }
    const int32_t len = int32_t(bytes.size());
    const int32_t n = MultiByteToUnicode_GetBufSize(bytes.constData(), len, codePage);
    QString text(n, Qt::Uninitialized);
    MultiByteToUnicode(reinterpret_cast<char16_t *>(text.data()), n, bytes.constData(), len,
                       codePage);
    return text;
}

// Compiled ";"-separated masks; "*" and "*.*" take every file, as on the desktop.
struct TMasks {
    // "*.gpx; *.trk;;" gives two trimmed patterns, with empty pieces skipped. Any "*" or "*.*"
    // among them makes the set take every name, whatever the other patterns are.
    explicit TMasks(const QString &masks) {
        for (QString m : masks.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            m = m.trimmed();
            if (m.isEmpty()) continue;
            if (m == QLatin1String("*") || m == QLatin1String("*.*")) {
                All = true;
                continue;
            }
            Patterns.push_back(QRegularExpression(
                QRegularExpression::wildcardToRegularExpression(
                    m, QRegularExpression::UnanchoredWildcardConversion) ,
                QRegularExpression::CaseInsensitiveOption));
        }
    }
    bool Matches(const QString &name) const {
        if (All) return true;
        for (const auto &re : Patterns) {
            const auto match = re.match(name);
            // The conversion is unanchored, so a hit must also span the whole name. For example,
            // mask "a.gpx" finds "ba.gpx" at offset 1, which is rejected.
            if (match.hasMatch() && match.capturedStart() == 0 &&
                match.capturedLength() == name.size())
                return true;
        }
        return false;
    }
    // A mask string of only separators and spaces compiles to nothing, and FindFiles then lists
    // nothing rather than everything.
    bool Empty() const { return !All && Patterns.empty(); }
    bool All = false;
    std::vector<QRegularExpression> Patterns;
};

// Lists the folder's matching files first, then descends into its subfolders, each level sorted
// case-insensitively by name. The results are therefore appended depth-first, and the recursion
// stops below 64 levels under the starting folder.
void Find(const QString &folder, const TMasks &masks, bool recurse, IStrWList *out, int depth) {
    QDir dir(folder);
    const auto sort = QDir::Name | QDir::IgnoreCase;
    // Regular files only (links followed): every caller opens what is listed, and a pipe,
    // socket or device under a picture's or track's name must not be offered.
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Hidden, sort);
    for (const QFileInfo &f : files)
        if (f.isFile() && masks.Matches(f.fileName())) kv::AddStrW(out, f.absoluteFilePath());
    // Linked folders are not followed: a link back up would never end.
    if (!recurse || depth > 64) return;
    const QFileInfoList dirs =
        dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks,
                          sort);
    for (const QFileInfo &d : dirs) Find(d.absoluteFilePath(), masks, recurse, out, depth + 1);
}

// Days since 1899-12-30 in local time, the program's date-time unit.
TDateTime ToDateTime(const QDateTime &dt) {
    // Example: 1900-01-01 at 12:00 local time is 2 days after the epoch plus 0.5 of a day, giving
    // 2.5.
    static const QDate epoch(1899, 12, 30);
    const QDateTime local = dt.toLocalTime();
    const qint64 days = epoch.daysTo(local.date());
    const double fraction = local.time().msecsSinceStartOfDay() / 86400000.0;
    return double(days) + fraction;
}

}  // namespace

// create_directories makes every missing parent and reports no error for a folder that already
// exists. A NotFound that comes with the path already present (a file where a folder was wanted,
// for example) is reported as AlreadyExists.
void DirCreate(const TStrWRec &folder, int32_t &err) {
    const QString path = kv::NormalPath(kv::ToQString(folder));
    if (path.isEmpty()) {
        err = KvErr::InvalidArgument;
        return;
    }
    std::error_code ec;
    fs::create_directories(ToPath(path), ec);
    if (ec) {
        err = kv::ErrorFromCode(ec);
        if (err == KvErr::NotFound && QFileInfo(path).exists()) err = KvErr::AlreadyExists;
        return;
    }
    // A success without error is checked again: if something other than a folder ends up at the
    // path, the result is AlreadyExists.
    err = QFileInfo(path).isDir() ? KvErr::Ok : KvErr::AlreadyExists;
}

void DirDeleteTree(const TStrWRec &folder, bool f1, bool f2, bool f3, int32_t &err) {
    const QString path = kv::NormalPath(kv::ToQString(folder));
    // Empty paths and the root, home and temporary folders themselves are refused before anything
    // on disk is looked at.
    if (path.isEmpty() || IsProtectedFolder(path)) {
        err = KvErr::InvalidArgument;
        return;
    }
    const QFileInfo info(path);
    // exists() follows links, so a dangling link counts as present here. It is then refused by the
    // symlink check below instead of being reported as already gone.
    if (!info.exists() && !info.isSymLink()) {
        err = KvErr::Ok;  // nothing left to delete
        return;
    }
    if (!info.isDir() || info.isSymLink()) {
        err = KvErr::InvalidArgument;
        return;
    }
    std::error_code ec;
    fs::remove_all(ToPath(path), ec);
    err = kv::ErrorFromCode(ec);
}

bool DirExists(const TStrWRec &folder) {
    const QString path = kv::NormalPath(kv::ToQString(folder));
    return !path.isEmpty() && QFileInfo(path).isDir();
}

// Both outputs are zeroed first, so any failure reports 0. For a path still to be created, the
// walk climbs to the nearest existing ancestor: "/data/new/sub" with only "/data" present measures
// "/data". The free figure is the space available to unprivileged users; the total is the full
// capacity.
void DiskGetFreeSpace(const TStrWRec &path, int64_t &freeBytes, int64_t *totalBytes,
                      int32_t value, int32_t &err) {
    freeBytes = 0;
    if (totalBytes) *totalBytes = 0;
    QString p = kv::NormalPath(kv::ToQString(path));
    if (p.isEmpty()) {
        err = KvErr::InvalidArgument;
        return;
    }
    // A folder that is still to be created lies on the file system of its nearest parent.
    p = QFileInfo(p).absoluteFilePath();
    while (!QFileInfo::exists(p) && p != QLatin1String("/")) p = QFileInfo(p).absolutePath();
    std::error_code ec;
    const fs::space_info info = fs::space(ToPath(p), ec);
    err = kv::ErrorFromCode(ec);
    if (err) return;
    freeBytes = int64_t(info.available);
    if (totalBytes) *totalBytes = int64_t(info.capacity);
}

void FileCopy(const TStrWRec &src, const TStrWRec &dst, int32_t options, int32_t v2, int32_t v1,
              int32_t v3, int32_t &err) {
    // The program copies files it made itself to places it chose: a destination there is
    // replaced, through a temporary file so a failure keeps the old one.
    err = CopyFile(kv::NormalPath(kv::ToQString(src)), kv::NormalPath(kv::ToQString(dst)), true);
}

// Of options, only the KvFileCopyEx::Replace bit is read; the other arguments do not change the
// copy.
void FileCopyEx(const TStrWRec &src, const TStrWRec &dst, int32_t options, bool flag, int32_t v1,
                int32_t v3, int32_t v2, int32_t v4, int32_t &err) {
    err = CopyFile(kv::NormalPath(kv::ToQString(src)), kv::NormalPath(kv::ToQString(dst)),
                   (options & KvFileCopyEx::Replace) != 0);
}

// createdOut is cleared first and is set only on success. The name must be a single path
// component. "track.gpx" tries "track.gpx", then "track (1).gpx", "track (2).gpx" and so on.
// ".trk" starts at "1.trk". After 99999 numbers the result is AlreadyExists.
void _FileCreateUnique(const TStrWRec &folder, const TStrWRec &name, IStrW *createdOut,
                       int32_t &err) {
    kv::SetStrW(createdOut, QString());
    const QString dir = kv::NormalPath(kv::ToQString(folder));
    const QString fileName = kv::ToQString(name);
    if (dir.isEmpty() || fileName.isEmpty() || fileName.contains(QLatin1Char('/')) ||
        fileName.contains(QLatin1Char('\\')) || fileName == QLatin1String(".") ||
        fileName == QLatin1String("..")) {
        err = KvErr::InvalidArgument;
        return;
    }
    if (!QFileInfo(dir).isDir()) {
        err = KvErr::NotFound;
        return;
    }
    // The last dot splits the name: "a.b.gpx" gives base "a.b" and extension ".gpx". A name with
    // no dot has no extension.
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString base = dot >= 0 ? fileName.left(dot) : fileName;
    const QString ext = dot >= 0 ? fileName.mid(dot) : QString();
    // A bare extension (".trk") gets numbered names; a name of its own is tried first.
    for (int n = base.isEmpty() ? 1 : 0; n < 100000; ++n) {
        const QString candidate =
            n == 0 ? fileName
                   : (base.isEmpty() ? QString::number(n) + ext
                                     : QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(ext));
        const QString full = QDir(dir).absoluteFilePath(candidate);
        QFile f(full);
        // NewOnly creates atomically: two callers never get the same name.
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            f.close();
            kv::SetStrW(createdOut, full);
            err = KvErr::Ok;
            return;
        }
        // The open failed although the name is free, so every other number would fail the same way
        // and the search stops. A taken name, or a dangling link, moves on to the next number.
        if (!QFileInfo::exists(full) && !QFileInfo(full).isSymLink()) {
            err = f.error() == QFileDevice::PermissionsError ? KvErr::AccessDenied
                                                             : KvErr::WriteFailed;
            return;
        }
    }
    err = KvErr::AlreadyExists;
}

// A folder is refused, but a link to a folder is removed as a link. fs::remove returns false
// without an error for a missing path, which is reported as NotFound.
void FileDelete(const TStrWRec &file, int32_t &err) {
    const QString path = kv::NormalPath(kv::ToQString(file));
    const QFileInfo info(path);
    if (path.isEmpty() || (info.isDir() && !info.isSymLink())) {
        err = KvErr::InvalidArgument;
        return;
    }
    std::error_code ec;
    if (!fs::remove(ToPath(path), ec) && !ec) {
        err = KvErr::NotFound;
        return;
    }
    err = kv::ErrorFromCode(ec);
}

void FileMove(const TStrWRec &src, const TStrWRec &dst, bool replace, int32_t &err) {
    const QString from = kv::NormalPath(kv::ToQString(src));
    const QString to = kv::NormalPath(kv::ToQString(dst));
    if (from.isEmpty() || to.isEmpty()) {
        err = KvErr::InvalidArgument;
        return;
    }
    if (!QFileInfo::exists(from)) {
        err = KvErr::NotFound;
        return;
    }
    if (QFileInfo::exists(to)) {
        // Two paths to the same file: an identical path is Ok with nothing done. A different
        // spelling, such as a change of case, is renamed in place.
        if (SameFile(from, to)) {
            err = from == to ? KvErr::Ok : KvErr::InvalidArgument;
            if (from != to) {
                // A change of case or a second name of the same file: a plain rename.
                std::error_code ec;
                fs::rename(ToPath(from), ToPath(to), ec);
                err = kv::ErrorFromCode(ec);
            }
            return;
        }
        // An existing destination is replaced only with replace set, and never when it is a
        // folder.
        if (!replace || QFileInfo(to).isDir()) {
            err = KvErr::AlreadyExists;
            return;
        }
    }
    std::error_code ec;
    fs::rename(ToPath(from), ToPath(to), ec);
    // EXDEV means the two paths lie on different file systems. Files are copied through a
    // temporary file and the source is removed afterwards; a failed removal leaves both copies and
    // is reported. Folders keep the rename's own error.
    if (ec && ec.value() == EXDEV && !QFileInfo(from).isDir()) {
        // Another file system: copy, and delete the source only once the copy is complete.
        err = CopyReplacing(from, to);
        if (err) return;
        fs::remove(ToPath(from), ec);
    }
    // After a successful removal ec is cleared again, so the cross-device path also ends in Ok.
    err = kv::ErrorFromCode(ec);
}

// A missing path and a folder both return 0, told apart by err.
int64_t FileGetSize_F(const TStrWRec &file, int32_t &err) {
    const QFileInfo info(kv::NormalPath(kv::ToQString(file)));
    if (!info.exists()) {
        err = KvErr::NotFound;
        return 0;
    }
    if (info.isDir()) {
        err = KvErr::InvalidArgument;
        return 0;
    }
    err = KvErr::Ok;
    return info.size();
}

// A missing file returns 0.0 with NotFound; otherwise the modification time is converted through
// ToDateTime.
TDateTime FileGetTimeModified(const TStrWRec &file, int32_t &err) {
    const QFileInfo info(kv::NormalPath(kv::ToQString(file)));
    if (!info.exists()) {
        err = KvErr::NotFound;
        return 0.0;
    }
    err = KvErr::Ok;
    return ToDateTime(info.lastModified());
}

// The whole file is read, up to MaxWholeFileBytes, and decoded. The return value is the number of
// UTF-16 units. On any error the returned text is empty and the count is 0.
int32_t FileReadText(const TStrWRec &file, IStrW *textOut, int32_t codePage, int32_t &err) {
    kv::SetStrW(textOut, QString());
    QByteArray bytes;
    err = kv::ReadRegularFile(kv::NormalPath(kv::ToQString(file)), bytes, kv::MaxWholeFileBytes);
    if (err != KvErr::Ok) return 0;
    const QString text = DecodeText(bytes, codePage);
    kv::SetStrW(textOut, text);
    err = KvErr::Ok;
    return int32_t(text.size());
}

void FileWriteText(const TStrWRec &file, const TStrWRec &text, int32_t format, int32_t codePage,
                   int32_t &err) {
    const QString path = kv::NormalPath(kv::ToQString(file));
    const QString content = kv::ToQString(text);
    if (path.isEmpty()) {
        err = KvErr::InvalidArgument;
        return;
    }
    QByteArray bytes;
    bool fits = true;
    // Only 1252 and 28591 are encoded natively; every other code page is written as UTF-8 without
    // a mark. "Ω" under 28591 lies above 0xFF, so that text falls back to the marked UTF-8.
    if (codePage == 1252)
        fits = EncodeCp1252(content, bytes);
    else if (codePage == 28591)
        fits = EncodeLatin1(content, bytes);
    else
        bytes = content.toUtf8();
    // Characters the code page lacks would be lost: such a text is written as UTF-8 with a
    // byte-order mark, which FileReadText recognises whatever code page it is asked for.
    if (!fits) bytes = QByteArray("\xEF\xBB\xBF") + content.toUtf8();
    // QSaveFile replaces the file only on commit, so a failed write keeps the previous contents.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        err = QFileInfo(QFileInfo(path).absolutePath()).isDir() ? KvErr::AccessDenied
                                                                : KvErr::NotFound;
        return;
    }
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        err = KvErr::WriteFailed;
        return;
    }
    err = f.commit() ? KvErr::Ok : KvErr::WriteFailed;
}

// out is emptied first, so an empty folder path, a mask that compiles to nothing, or a missing
// folder all give an empty list. flag chooses whether subfolders are searched.
void FindFiles(const TStrWRec &folder, const TStrWRec &masks, bool flag, IStrWList *out) {
    kv::ClearStrWList(out);
    const QString dir = kv::NormalPath(kv::ToQString(folder));
    const TMasks compiled(kv::ToQString(masks));
    if (dir.isEmpty() || compiled.Empty() || !QFileInfo(dir).isDir()) return;
    Find(dir, compiled, flag, out, 0);
}

void _GetTempDir(IStrW *out) {
    QString dir = QDir::tempPath();
    // The trailing slash is guaranteed, so "/tmp" is returned as "/tmp/" and callers can append a
    // file name directly.
    if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
    kv::SetStrW(out, dir);
}

// Returns the descriptor OpenRegularDescriptor gives, with err set by that call. reasonOut
// receives whatever reason the call wrote, or an empty string if it wrote none.
int32_t FileOpenOutside(const TStrWRec &file, int64_t maxBytes, IStrW *reasonOut, int32_t &err) {
    QString reason;
    const int fd = kv::OpenRegularDescriptor(kv::NormalPath(kv::ToQString(file)), maxBytes, err, &reason);
    kv::SetStrW(reasonOut, reason);
    return fd;
}
