#include "base/files/KvFolderSwap.h"

#include <QCryptographicHash>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace folderswap {

namespace fs = std::filesystem;

namespace {

fs::path FsPath(const QString &path) {
    return fs::path(QFile::encodeName(path).toStdString());
}

class TSystemFileSystem final : public IFileSystem {
public:
    TKind Kind(const QString &path) override {
        std::error_code ec;
        const fs::file_status s = fs::symlink_status(FsPath(path), ec);
        if (ec || !fs::exists(s)) return TKind::None;
        if (fs::is_directory(s)) return TKind::Folder;
        return fs::is_regular_file(s) ? TKind::File : TKind::Other;
    }
    bool Entries(const QString &folder, QStringList &names) override {
        names.clear();
        std::error_code ec;
        for (fs::directory_iterator it(FsPath(folder), ec), end; !ec && it != end; it.increment(ec))
            names << QFile::decodeName(QByteArray::fromStdString(it->path().filename().string()));
        names.sort();
        return Done(ec);
    }
    bool Read(const QString &file, QByteArray &data) override {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) return Fail(f.errorString());
        data = f.readAll();
        return f.error() == QFileDevice::NoError || Fail(f.errorString());
    }
    bool Sha256(const QString &file, QByteArray &hex) override {
        QFile f(file);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        if (!f.open(QIODevice::ReadOnly) || !hash.addData(&f)) return Fail(f.errorString());
        hex = hash.result().toHex();
        return true;
    }
    bool Write(const QString &file, const QByteArray &data) override {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(data) != data.size() || !f.flush())
            return Fail(f.errorString());
        return true;
    }
    bool Copy(const QString &from, const QString &to) override {
        std::error_code ec;
        fs::copy(FsPath(from), FsPath(to), fs::copy_options::copy_symlinks, ec);
        return Done(ec);
    }
    bool MakeFolder(const QString &folder) override {
        std::error_code ec;
        if (fs::create_directory(FsPath(folder), ec)) return true;
        return ec ? Done(ec) : Fail(QStringLiteral("it exists already"));
    }
    bool Rename(const QString &from, const QString &to) override {
        std::error_code ec;
        fs::rename(FsPath(from), FsPath(to), ec);
        return Done(ec);
    }
    bool Remove(const QString &path) override {
        std::error_code ec;
        fs::remove(FsPath(path), ec);
        return Done(ec);
    }
    bool SyncFile(const QString &file) override { return Sync(file, O_RDONLY); }
    bool SyncFolder(const QString &folder) override { return Sync(folder, O_RDONLY | O_DIRECTORY); }
    QString Reason() const override { return FReason; }

private:
    bool Fail(const QString &reason) {
        FReason = reason;
        return false;
    }
    bool Done(const std::error_code &ec) { return !ec || Fail(QString::fromLocal8Bit(ec.message().c_str())); }
    bool Sync(const QString &path, int flags) {
        const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
        if (fd < 0) return Fail(QString::fromLocal8Bit(std::strerror(errno)));
        int rc;
        do rc = ::fsync(fd);
        while (rc != 0 && errno == EINTR);
        const int error = errno;
        ::close(fd);
        return rc == 0 || Fail(QString::fromLocal8Bit(std::strerror(error)));
    }

    QString FReason;
};

// The journal: a first line, a line a file of the copy ("<sha256> <path>", the path relative
// to the copy, percent-encoded), and a last line with the checksum of all before it. Only
// a journal that reads whole counts: a power cut while it was written leaves none.
const QByteArray JournalHead = "folder swap 1\n";

struct TListed {
    QString Path;
    QByteArray Sha256;
};

QString OldFolder(const QString &folder) {
    return folder + QStringLiteral(".old");
}

QString Journal(const QString &folder) {
    return folder + QStringLiteral(".swap");
}

QString Parent(const QString &path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QStringLiteral(".") : slash == 0 ? QStringLiteral("/") : path.left(slash);
}

QString Join(const QString &folder, const QString &name) {
    return folder + u'/' + name;
}

QByteArray JournalEnd(const QByteArray &before) {
    return "end " + QCryptographicHash::hash(before, QCryptographicHash::Sha256).toHex() + '\n';
}

bool Failed(QString &error, const char *what, const QString &path, const IFileSystem &fs) {
    error = QStringLiteral("cannot %1 %2: %3").arg(QLatin1String(what), path, fs.Reason());
    return false;
}

bool Rename(IFileSystem &fs, const QString &from, const QString &to, QString &error) {
    if (fs.Rename(from, to)) return true;
    error = QStringLiteral("cannot rename %1 to %2: %3").arg(from, to, fs.Reason());
    return false;
}

bool SyncFolder(IFileSystem &fs, const QString &folder, QString &error) {
    return fs.SyncFolder(folder) || Failed(error, "sync the folder", folder, fs);
}

bool RemoveTree(IFileSystem &fs, const QString &path, QString &error) {
    const IFileSystem::TKind kind = fs.Kind(path);
    if (kind == IFileSystem::TKind::None) return true;
    if (kind == IFileSystem::TKind::Folder) {
        QStringList names;
        if (!fs.Entries(path, names)) return Failed(error, "list", path, fs);
        for (const QString &name : names)
            if (!RemoveTree(fs, Join(path, name), error)) return false;
    }
    return fs.Remove(path) || Failed(error, "remove", path, fs);
}

bool CopyTree(IFileSystem &fs, const QString &from, const QString &to, QString &error) {
    QStringList names;
    if (!fs.Entries(from, names)) return Failed(error, "list", from, fs);
    if (!fs.MakeFolder(to)) return Failed(error, "make", to, fs);
    for (const QString &name : names) {
        const QString source = Join(from, name), target = Join(to, name);
        if (fs.Kind(source) == IFileSystem::TKind::Folder) {
            if (!CopyTree(fs, source, target, error)) return false;
        } else if (!fs.Copy(source, target)) {
            error = QStringLiteral("cannot copy %1 to %2: %3").arg(source, target, fs.Reason());
            return false;
        }
    }
    return true;
}

// Every file of the tree on disk, then the folder that names them; their lines appended to
// list. A link is kept by its folder's sync.
bool SyncTree(IFileSystem &fs, const QString &folder, const QString &relative, QByteArray &list, QString &error) {
    QStringList names;
    if (!fs.Entries(folder, names)) return Failed(error, "list", folder, fs);
    for (const QString &name : names) {
        const QString path = Join(folder, name), inside = relative.isEmpty() ? name : Join(relative, name);
        switch (fs.Kind(path)) {
        case IFileSystem::TKind::Folder:
            if (!SyncTree(fs, path, inside, list, error)) return false;
            break;
        case IFileSystem::TKind::File: {
            QByteArray hash;
            if (!fs.Sha256(path, hash)) return Failed(error, "read", path, fs);
            if (!fs.SyncFile(path)) return Failed(error, "sync", path, fs);
            list += hash + ' ' + inside.toUtf8().toPercentEncoding() + '\n';
            break;
        }
        default:
            break;
        }
    }
    return SyncFolder(fs, folder, error);
}

// The files the journal names; false for no journal or one that does not read whole.
bool ReadJournal(IFileSystem &fs, const QString &file, std::vector<TListed> &files) {
    QByteArray text;
    if (fs.Kind(file) != IFileSystem::TKind::File || !fs.Read(file, text) || !text.startsWith(JournalHead) ||
        !text.endsWith('\n'))
        return false;
    const qsizetype last = text.lastIndexOf('\n', text.size() - 2) + 1;
    if (last < JournalHead.size() || text.mid(last) != JournalEnd(text.left(last))) return false;
    files.clear();
    for (const QByteArray &line : text.mid(JournalHead.size(), last - JournalHead.size()).split('\n')) {
        const qsizetype space = line.indexOf(' ');
        if (space < 0) continue;  // the empty piece after the last line end
        files.push_back({QString::fromUtf8(QByteArray::fromPercentEncoding(line.mid(space + 1))), line.left(space)});
    }
    return true;
}

// The copy holds every file the journal names, as it was when the journal was written.
bool Whole(IFileSystem &fs, const QString &copy, const std::vector<TListed> &files) {
    for (const TListed &f : files) {
        QByteArray hash;
        const QString path = Join(copy, f.Path);
        if (fs.Kind(path) != IFileSystem::TKind::File || !fs.Sha256(path, hash) || hash != f.Sha256) return false;
    }
    return true;
}

void Step(TStepHook hook, const char *step) {
    if (hook) hook(step);
}

}  // namespace

IFileSystem &SystemFileSystem() {
    thread_local TSystemFileSystem system;
    return system;
}

QString StagingFolder(const QString &folder) {
    return folder + QStringLiteral(".new");
}

bool RecoverFolderSwap(const QString &folder, QString &error, IFileSystem &fs) {
    using K = IFileSystem::TKind;
    const QString staged = StagingFolder(folder), old = OldFolder(folder), journal = Journal(folder);
    const QString parent = Parent(folder);
    std::vector<TListed> files;
    const bool counted = ReadJournal(fs, journal, files);
    // A copy that lost a file it had when the journal vouched for it is not put in place
    // (a disk that did not keep what it said it had synced); the old folder is whole.
    if (!counted || (fs.Kind(staged) == K::Folder && !Whole(fs, staged, files))) {
        if (fs.Kind(old) != K::None && fs.Kind(folder) == K::None &&
            !(Rename(fs, old, folder, error) && SyncFolder(fs, parent, error)))
            return false;
        // The journal goes before the copy: without it, no part of a copy is taken for whole.
        if (fs.Kind(journal) != K::None &&
            !((fs.Remove(journal) || Failed(error, "remove", journal, fs)) && SyncFolder(fs, parent, error)))
            return false;
        return RemoveTree(fs, staged, error) && RemoveTree(fs, old, error);
    }
    // The copy was whole and on disk before the journal was: the swap goes forward.
    if (fs.Kind(staged) == K::Folder) {
        if (fs.Kind(folder) != K::None &&
            !(RemoveTree(fs, old, error) && Rename(fs, folder, old, error) && SyncFolder(fs, parent, error)))
            return false;
        if (!(Rename(fs, staged, folder, error) && SyncFolder(fs, parent, error))) return false;
    } else if (fs.Kind(folder) == K::None && fs.Kind(old) != K::None &&
               !(Rename(fs, old, folder, error) && SyncFolder(fs, parent, error))) {
        return false;
    }
    if (!(RemoveTree(fs, old, error) && SyncFolder(fs, parent, error))) return false;
    return (fs.Remove(journal) || Failed(error, "remove", journal, fs)) && SyncFolder(fs, parent, error);
}

bool BeginFolderSwap(const QString &folder, QString &error, IFileSystem &fs) {
    if (!RecoverFolderSwap(folder, error, fs)) return false;
    const QString staged = StagingFolder(folder);
    if (fs.Kind(folder) != IFileSystem::TKind::None ? CopyTree(fs, folder, staged, error)
                                                     : (fs.MakeFolder(staged) || Failed(error, "make", staged, fs)))
        return true;
    DiscardFolderSwap(folder, fs);
    return false;
}

bool CommitFolderSwap(const QString &folder, QString &error, TStepHook hook, IFileSystem &fs) {
    const QString staged = StagingFolder(folder), old = OldFolder(folder), journal = Journal(folder);
    const QString parent = Parent(folder);
    // Every file of the copy, its folders and its own name on disk before the journal that
    // vouches for them is.
    QByteArray text = JournalHead;
    if (!SyncTree(fs, staged, QString(), text, error) || !SyncFolder(fs, parent, error)) {
        DiscardFolderSwap(folder, fs);
        return false;
    }
    text += JournalEnd(text);
    if (!fs.Write(journal, text) || !fs.SyncFile(journal) || !fs.SyncFolder(parent)) {
        error = QStringLiteral("cannot write %1: %2").arg(journal, fs.Reason());
        fs.Remove(journal);
        DiscardFolderSwap(folder, fs);
        return false;
    }
    Step(hook, "staged");
    // A rename that fails leaves the old folder where it was: the journal goes, and nothing
    // changed. Once a rename is done, a folder sync that fails does not undo it; the journal
    // then stays for the next start to complete the swap again.
    const bool hadFolder = fs.Kind(folder) != IFileSystem::TKind::None;
    if (hadFolder && !Rename(fs, folder, old, error)) {
        fs.Remove(journal);
        fs.SyncFolder(parent);
        DiscardFolderSwap(folder, fs);
        return false;
    }
    bool synced = !hadFolder || fs.SyncFolder(parent);
    Step(hook, "swapping");
    if (!Rename(fs, staged, folder, error)) {
        // Back to the old folder while it is still whole.
        if (hadFolder) fs.Rename(old, folder);
        fs.Remove(journal);
        fs.SyncFolder(parent);
        DiscardFolderSwap(folder, fs);
        return false;
    }
    synced = fs.SyncFolder(parent) && synced;
    Step(hook, "swapped");
    // The new folder is in place: what is left is tidying, which a later start completes.
    QString ignored;
    if (synced && RemoveTree(fs, old, ignored) && fs.SyncFolder(parent) && fs.Remove(journal)) fs.SyncFolder(parent);
    return true;
}

void DiscardFolderSwap(const QString &folder, IFileSystem &fs) {
    QString ignored;
    RemoveTree(fs, StagingFolder(folder), ignored);
}

}  // namespace folderswap
