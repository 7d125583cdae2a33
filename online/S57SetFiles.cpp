#include "online/S57SetFiles.h"

#include "base/charts/KvOnlineServices.h"
#include "base/files/KvFiles.h"
#include "online/SafeFolders.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace {

// path lies strictly below folder; both clean.
bool Below(const QString &folder, const QString &path) {
    return path.size() > folder.size() && path.startsWith(folder) && path[folder.size()] == u'/';
}

// What other sets have in one set's folder.
struct TNeighbours {
    QString Root;                        // the set's folder, clean
    QStringList Nested;                  // other sets' folders below it, clean
    std::vector<IS57ChartSet *> Sharing;  // other sets in the folder itself
    bool SharedWithUnknown = false;      // a set the service does not list shares it
    QString IdentityFile;
    QHash<QString, bool> Foreign;        // folders below Root: another set's or not

    TNeighbours(const QString &folder, const std::vector<TS57SetPlace> &others, const QString &identityFile)
        : Root(QDir::cleanPath(folder)), IdentityFile(identityFile) {
        for (const TS57SetPlace &o : others) {
            const QString other = QDir::cleanPath(o.Folder);
            if (other == Root) {
                if (o.Set)
                    Sharing.push_back(o.Set);
                else
                    SharedWithUnknown = true;
            } else if (Below(Root, other)) {
                Nested << other;
            }
        }
    }

    bool Shared() const { return SharedWithUnknown || !Sharing.empty(); }

    // dir (clean, below Root) is another set's folder or lies in one.
    bool ForeignFolder(const QString &dir) {
        if (dir == Root || !Below(Root, dir)) return false;
        const auto known = Foreign.constFind(dir);
        if (known != Foreign.constEnd()) return *known;
        const bool foreign = Nested.contains(dir) || QFileInfo(dir + u'/' + IdentityFile).isFile() ||
                             ForeignFolder(QFileInfo(dir).path());
        Foreign.insert(dir, foreign);
        return foreign;
    }

    // A file below Root (relative name) that belongs to a set sharing the folder.
    bool ListedBySharer(const QString &rel) const {
        return std::any_of(Sharing.begin(), Sharing.end(), [&](IS57ChartSet *s) {
            int32_t err = 0;
            return S57ChartSetHasFile(s, rel, err);
        });
    }

    // Anything of another set below Root: a folder of another set, or an identity file below
    // the top.
    bool OthersBelow() const {
        if (!Nested.isEmpty()) return true;
        QDirIterator it(Root, {IdentityFile}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            if (QFileInfo(it.next()).path() != Root) return true;
        return false;
    }
};

}  // namespace

QStringList S57SetOwnFiles(const QString &folder, bool recursive, const std::vector<TS57SetPlace> &others,
                           const QString &identityFile) {
    TNeighbours n(folder, others, identityFile);
    QStringList files;
    if (n.SharedWithUnknown) return files;
    QDirIterator it(n.Root, QDir::Files | QDir::Hidden,
                    recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = QDir(n.Root).relativeFilePath(path);
        if (rel == identityFile || n.ForeignFolder(QFileInfo(path).path()) || n.ListedBySharer(rel)) continue;
        files << rel;
    }
    return files;
}

void S57DeleteSet(const QString &base, const QString &folder, const std::vector<TS57SetPlace> &others,
                  const QString &identityFile) {
    if (folder.isEmpty() || !QFileInfo(folder).isDir() || !StaysInside(base, folder)) return;
    TNeighbours n(folder, others, identityFile);
    if (!n.Shared() && !n.OthersBelow()) {
        int32_t err = 0;
        DirDeleteTreeA(folder, true, true, true, err);
        return;
    }
    for (const QString &rel : S57SetOwnFiles(folder, true, others, identityFile)) QFile::remove(n.Root + u'/' + rel);
    if (!n.Shared()) QFile::remove(n.Root + u'/' + identityFile);
    // Deepest first, so that a folder emptied by its subfolders goes too; one with anything
    // left in it stays.
    QStringList dirs;
    QDirIterator it(n.Root, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) dirs << it.next();
    std::sort(dirs.begin(), dirs.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &dir : dirs) QDir().rmdir(dir);
    QDir().rmdir(n.Root);
}
