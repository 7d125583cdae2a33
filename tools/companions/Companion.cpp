#include "Companion.h"

#include "KvLibNav6/KvErrorCodes.h"
#include "platform/DiskSync.h"
#include "platform/RegularDescriptor.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStorageInfo>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace companion {

std::unique_ptr<QLockFile> TakeLock(const QString &productGuid) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    auto lock = std::make_unique<QLockFile>(QDir(folder).filePath(productGuid + QLatin1Char('1')));
    // A lock left by a program that died is taken over; a living holder keeps it.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) return nullptr;
    return lock;
}

void WriteReport(const QStringList &lines) {
    const QString file = qEnvironmentVariable("KORVANE_COMPANION_REPORT");
    if (file.isEmpty() || lines.isEmpty()) return;
    QSaveFile out(file);
    if (out.open(QIODevice::WriteOnly)) {
        out.write(lines.join(QLatin1Char('\n')).toUtf8());
        out.commit();
    }
}

QString FolderFrom(const char *variable, const QString &fallback) {
    const QString named = qEnvironmentVariable(variable);
    return named.isEmpty() ? fallback : named;
}

QString SwitchValue(const QStringList &args, const QString &name) {
    const qsizetype at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : QString();
}

bool OpenOutside(const QString &name, QFile &file, qint64 maxBytes, int32_t &err) {
    const int fd = kv::OpenRegularNative(QFile::encodeName(name).constData(), maxBytes, err);
    if (fd < 0) return false;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        err = KvErr::ReadFailed;
        return false;
    }
    return true;
}

QString RefusalText(int32_t err) {
    switch (err) {
    case KvErr::NotFound:
        return QStringLiteral("is missing.");
    case KvErr::InvalidArgument:
        return QStringLiteral("is not a file but a pipe, a device or a folder.");
    case KvErr::OutOfRange:
        return QStringLiteral("is larger than a file of its kind can be.");
    case KvErr::AccessDenied:
        return QStringLiteral("may not be read.");
    default:
        return QStringLiteral("cannot be read.");
    }
}

namespace {

// The files of a folder (recursively). Pipes, devices and sockets are listed too: left out, the
// copy would lack a file unsaid.
QStringList FilesOf(const QString &folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) files << it.next();
    files.sort();
    return files;
}

QString Bytes(qint64 bytes) {
    return QLocale::c().toString(bytes) + QStringLiteral(" bytes");
}

}  // namespace

namespace {

// What tells whether a file changed since it was judged.
void Take(const struct stat &st, TJudgedFile &judged) {
    judged.Length = qint64(st.st_size);
    judged.Device = quint64(st.st_dev);
    judged.Inode = quint64(st.st_ino);
    judged.ModifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// Of an open file.
bool Stat(const QFile &file, TJudgedFile &judged) {
    struct stat st {};
    if (::fstat(file.handle(), &st) != 0) return false;
    Take(st, judged);
    return true;
}

// Of the file its path names now.
bool StatPath(const QString &path, TJudgedFile &judged) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return false;
    Take(st, judged);
    return true;
}

bool Same(const TJudgedFile &a, const TJudgedFile &b) {
    return a.Length == b.Length && a.Device == b.Device && a.Inode == b.Inode && a.ModifiedNs == b.ModifiedNs;
}

QString ChangedText(const QString &file) {
    return QStringLiteral("cannot copy %1: it changed while it was copied (a copy or download still under way?); "
                          "it stays waiting.")
        .arg(file);
}

}  // namespace

bool JudgeCopy(const QString &source, const QString &targetFolder, qint64 maxBytes, std::vector<TJudgedFile> &files,
               QString &error) {
    // A copy writes every byte of a file, the runs of zeros a file system keeps as holes as
    // well: the files' lengths are what the copy takes, not the blocks they hold here.
    files.clear();
    QStorageInfo disk(targetFolder);
    const qint64 block = std::max<qint64>(disk.blockSize(), 1);
    qint64 needed = 0;
    for (const QString &file : FilesOf(source)) {
        QFile in;
        int32_t err = KvErr::Ok;
        TJudgedFile judged;
        judged.Path = file;
        if (!OpenOutside(file, in, maxBytes, err) || !Stat(in, judged)) {
            error = QStringLiteral("cannot copy %1: it %2").arg(file, RefusalText(err ? err : KvErr::ReadFailed));
            return false;
        }
        needed += (judged.Length + block - 1) / block * block;
        files.push_back(judged);
    }
    const qint64 free = disk.isValid() ? disk.bytesAvailable() : -1;
    if (free >= 0 && needed > free) {
        error = QStringLiteral("cannot copy %1: it takes %2 and %3 has %4 free.")
                    .arg(source, Bytes(needed), targetFolder, Bytes(free));
        return false;
    }
    return true;
}

bool CopyFolder(const QString &source, const QString &target, const std::vector<TJudgedFile> &files,
                QString &error, TCopyHook hook) {
    for (const TJudgedFile &judged : files) {
        if (hook && &judged != &files.front()) hook("file");
        const QString &file = judged.Path;
        const QString copy = QDir(target).filePath(QDir(source).relativeFilePath(file));
        QFile in;
        int32_t err = KvErr::Ok;
        // The bound judged, not the largest a file may be: what grew since is not copied.
        TJudgedFile now;
        if (!OpenOutside(file, in, judged.Length, err) || !Stat(in, now) || !Same(now, judged)) {
            error = err == KvErr::Ok || err == KvErr::OutOfRange ? ChangedText(file)
                                                                 : QStringLiteral("cannot copy %1: it %2").arg(file, RefusalText(err));
            return false;
        }
        QSaveFile out(copy);
        bool ok = QDir().mkpath(QFileInfo(copy).absolutePath()) && out.open(QIODevice::WriteOnly);
        qint64 left = judged.Length;
        bool shorter = false;
        while (ok && left > 0) {
            const QByteArray block = in.read(std::min<qint64>(left, 1 << 20));
            shorter = block.isEmpty();
            ok = !shorter && out.write(block) == block.size();
            left -= block.size();
        }
        // Judged again at the end of its copy: a file that grew, shrank or was written over
        // meanwhile is not the file judged, whatever the bytes copied.
        if (shorter || (ok && (!Stat(in, now) || !Same(now, judged)))) {
            out.cancelWriting();
            error = ChangedText(file);
            return false;
        }
        if (!ok || !out.commit()) {
            error = QStringLiteral("cannot copy %1 to %2").arg(file, copy);
            return false;
        }
    }
    // Each file again by its path: one replaced by rename meanwhile (a download written beside
    // it and renamed over it) left the handle copied from on the old file, which did not change.
    for (const TJudgedFile &judged : files) {
        TJudgedFile now;
        if (!StatPath(judged.Path, now) || !Same(now, judged)) {
            error = ChangedText(judged.Path);
            return false;
        }
    }
    QStringList judgedPaths;
    for (const TJudgedFile &judged : files) judgedPaths << judged.Path;
    judgedPaths.sort();
    if (const QStringList now = FilesOf(source); now != judgedPaths) {
        for (const QString &file : now)
            if (!judgedPaths.contains(file)) {
                error = ChangedText(file);
                return false;
            }
        for (const QString &file : judgedPaths)
            if (!now.contains(file)) {
                error = ChangedText(file);
                return false;
            }
    }
    return true;
}

namespace {

// Whether a path names anything, a dangling link included.
bool Exists(const QString &path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// The entries of folder, then folder itself; removed() after each entry.
template <typename TRemoved>
bool RemoveFolder(const QString &folder, const QString &last, TRemoved &removed) {
    QDir dir(folder);
    bool ok = true;
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (entry.fileName() == last) continue;
        // A link goes as a link: what it points to is no part of the folder.
        if (entry.isDir() && !entry.isSymLink())
            ok = RemoveFolder(entry.filePath(), QString(), removed) && ok;
        else
            ok = dir.remove(entry.fileName()) && ok;
        removed();
    }
    if (!last.isEmpty() && Exists(dir.filePath(last))) {
        ok = dir.remove(last) && ok;
        removed();
    }
    return QDir().rmdir(folder) && ok;
}

}  // namespace

bool RemoveTree(const QString &path, TCopyHook hook, const char *step, const QString &last) {
    if (!Exists(path)) return true;
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isDir()) return QFile::remove(path);
    bool told = false;
    auto removed = [&] {
        if (told || !hook || !step) return;
        told = true;
        hook(step);
    };
    return RemoveFolder(path, last, removed) || !Exists(path);
}

QString BesideName(const QString &folder, const char *suffix) {
    const QFileInfo info(folder);
    return info.absoluteDir().filePath(QLatin1Char('.') + info.fileName() + QLatin1String(suffix));
}

QString RemovalName(const QString &folder) {
    return BesideName(folder, ".removed");
}

bool RemoveWhole(const QString &folder, QString &error, TCopyHook hook, const char *asideStep,
                 const char *clearingStep, const QString &last) {
    const QString aside = RemovalName(folder);
    // A rename does not replace a folder: what an earlier cut left there goes first.
    if (!RemoveTree(aside) || !QDir().rename(folder, aside)) {
        error = QStringLiteral("cannot remove %1").arg(folder);
        return false;
    }
    // Without this a power cut could bring the folder back under its name, half removed.
    kv::SyncFolder(QFileInfo(aside).absolutePath());
    if (hook && asideStep) hook(asideStep);
    // Gone from its name, it is removed: what stays of it is cleared at the next run.
    RemoveTree(aside, hook, clearingStep, last);
    return true;
}

void ClearRemovals(const QString &parent) {
    for (const QString &name : QDir(parent).entryList({QStringLiteral(".*.removed")},
                                                      QDir::AllEntries | QDir::Hidden | QDir::System))
        RemoveTree(QDir(parent).filePath(name));
}

}  // namespace companion
