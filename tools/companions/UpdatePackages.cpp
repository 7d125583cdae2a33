/*
 * Reads and applies update packages. ReadUpdatePackage loads "package.json" into a TUpdatePackage,
 * refuses any file or replaced folder that would leave its folder, and checks every file against
 * its SHA-256. ApplyUpdatePackage then starts a folder swap of the target, clears the replaced
 * folders in the staging copy, copies each file there and hashes it again, and only then commits
 * the swap. Any failure along the way discards the swap, so the target is left as it was.
 * CompareVersions orders the dotted versions used to choose packages.
 */
#include "UpdatePackages.h"

#include "Companion.h"

#include "KvLibNav6/KvErrorCodes.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

// A manifest lists names and hashes; anything larger is not one.
constexpr qint64 MaxManifestBytes = 1024 * 1024;
// A package carries help pages or the waterway network, tens of megabytes; a file beyond this
// is no part of one, and reading it for its checksum would keep the program waiting.
constexpr qint64 MaxPackageFileBytes = qint64(2) << 30;

// Gives the lowercase hex SHA-256 of the file. If the file cannot be opened, err is set and the
// hash of no data is returned, so callers must check err rather than the hash alone.
QByteArray FileHash(const QString &file, int32_t &err) {
    QFile f;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (companion::OpenOutside(file, f, MaxPackageFileBytes, err) && !hash.addData(&f)) err = KvErr::ReadFailed;
    return hash.result().toHex();
}

QString PackageName(const QString &folder) {
    return QFileInfo(folder).fileName();
}

// A name of a package stays inside the target folder.
bool InsideTarget(const QString &name) {
    // cleanPath folds "a/../b" to "b" and "x/../../y" to "../y". The second is refused because it
    // starts with "..". "." is refused because it would name the target itself.
    const QString clean = QDir::cleanPath(name);
    return !name.isEmpty() && !QDir::isAbsolutePath(name) && clean != QLatin1String(".") && !clean.startsWith(u"..");
}

// Takes a replaced folder out of the copy to update. A link there (a language's help kept
// elsewhere and linked in) is the link alone: it goes, and the folder it points to keeps its
// files, as the swap puts a folder of the package's files in its place. A folder reached
// through a link on the way would be another place than the copy: refused.
bool RemoveReplaced(const QString &staging, const QString &relative, QString &why) {
    QString path = staging;
    // Only the folders on the way (every part except the last) are checked for links. For
    // "Help/nl", only staging/Help is checked.
    const QStringList parts = QDir::cleanPath(relative).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        path = QDir(path).filePath(parts[i]);
        if (QFileInfo(path).isSymLink()) {
            why = QStringLiteral("the old files of \"%1\" lie behind a link (%2).").arg(relative, parts[i]);
            return false;
        }
    }
    const QString folder = QDir(staging).filePath(relative);
    const QFileInfo info(folder);
    bool gone = true;
    // A link or a plain file is removed as a single entry, and a real folder is removed with its
    // contents. A path that does not exist already counts as gone.
    if (info.isSymLink() || (info.exists() && !info.isDir()))
        gone = QFile::remove(folder);
    else if (info.exists())
        gone = QDir(folder).removeRecursively();
    if (!gone) why = QStringLiteral("the old files of \"%1\" could not be taken away.").arg(relative);
    return gone;
}

}  // namespace

bool ReadUpdatePackage(const QString &folder, TUpdatePackage &out, QString &error) {
    const QString name = PackageName(folder);
    QFile file;
    const QString manifest = QDir(folder).filePath(QStringLiteral("package.json"));
    // Each open error gets its own text: OutOfRange means larger than MaxManifestBytes,
    // InvalidArgument means not a regular file, and anything else is reported as missing.
    if (int32_t err = KvErr::Ok; !companion::OpenOutside(manifest, file, MaxManifestBytes, err)) {
        error = err == KvErr::OutOfRange
                    ? QStringLiteral("Update package \"%1\": its list of files is too large to be one.").arg(name)
                : err == KvErr::InvalidArgument
                    ? QStringLiteral("Update package \"%1\": its list of files (package.json) is not a file but a "
                                     "pipe, a device or a folder.")
                          .arg(name)
                    : QStringLiteral("Update package \"%1\": its list of files (package.json) is missing.").arg(name);
        return false;
    }
    QJsonParseError parse;
    // A parse error is only judged at the check below. Until then, unreadable JSON gives an empty
    // object whose arrays are empty, so the name checks pass without looking at anything.
    const QJsonObject o = QJsonDocument::fromJson(file.read(MaxManifestBytes), &parse).object();
    out.Folder = folder;
    out.Kind = o.value(QStringLiteral("kind")).toString();
    out.Version = o.value(QStringLiteral("version")).toString();
    for (const QJsonValue &v : o.value(QStringLiteral("files")).toArray()) {
        const QString file = v.toObject().value(QStringLiteral("name")).toString();
        if (!InsideTarget(file)) {
            error = QStringLiteral("Update package \"%1\": the file name \"%2\" points outside its folder.")
                        .arg(name, file);
            return false;
        }
        out.Files << file;
        // Lowercased to match toHex's output. Files and Sha256 stay index-aligned, and a missing
        // "sha256" becomes an empty string that no hash can match.
        out.Sha256 << v.toObject().value(QStringLiteral("sha256")).toString().toLower();
    }
    for (const QJsonValue &v : o.value(QStringLiteral("replaces")).toArray()) {
        const QString folder = v.toString();
        if (!InsideTarget(folder)) {
            error = QStringLiteral("Update package \"%1\": the folder it replaces, \"%2\", lies outside its target.")
                        .arg(name, folder);
            return false;
        }
        out.Replaces << folder;
    }
    if (parse.error != QJsonParseError::NoError || out.Kind.isEmpty() || out.Files.isEmpty()) {
        error = QStringLiteral("Update package \"%1\": its list of files (package.json) is damaged.").arg(name);
        return false;
    }
    for (qsizetype i = 0; i < out.Files.size(); ++i) {
        int32_t err = KvErr::Ok;
        const QByteArray hash = FileHash(QDir(folder).filePath(out.Files[i]), err);
        if (err != KvErr::Ok) {
            error = QStringLiteral("Update package \"%1\": the file \"%2\" %3")
                        .arg(name, out.Files[i], companion::RefusalText(err));
            return false;
        }
        if (QString::fromLatin1(hash) != out.Sha256[i]) {
            error = QStringLiteral("Update package \"%1\": the file \"%2\" is damaged (its contents do not "
                                   "match the package's checksum).")
                        .arg(name, out.Files[i]);
            return false;
        }
    }
    return true;
}

int CompareVersions(const QString &a, const QString &b) {
    const QStringList pa = a.split(QLatin1Char('.')), pb = b.split(QLatin1Char('.'));
    for (int i = 0; i < 4; ++i) {
        const int x = i < pa.size() ? pa[i].toInt() : 0, y = i < pb.size() ? pb[i].toInt() : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

bool ApplyUpdatePackage(const TUpdatePackage &package, const QString &target, QString &error,
                        folderswap::TStepHook hook) {
    const QString name = PackageName(package.Folder);
    // Every failure path, even one before the swap has begun, discards the swap and adds "Nothing
    // was changed."
    auto fail = [&](const QString &what) {
        folderswap::DiscardFolderSwap(target);
        error = QStringLiteral("Update package \"%1\": %2 Nothing was changed.").arg(name, what);
        return false;
    };
    if (hook) hook("before");
    QString reason;
    if (!folderswap::BeginFolderSwap(target, reason))
        return fail(QStringLiteral("the copy to update could not be made (%1).").arg(reason));
    const QString staging = folderswap::StagingFolder(target);
    // The replaced folders are cleared in the copy before any file is written, so afterwards they
    // hold only the package's files.
    for (const QString &folder : package.Replaces)
        if (!RemoveReplaced(staging, folder, reason)) return fail(reason);
    for (qsizetype i = 0; i < package.Files.size(); ++i) {
        const QString &file = package.Files[i];
        // "file" is heard between two files and never before the first one.
        if (i > 0 && hook) hook("file");
        QFile source;
        int32_t err = KvErr::Ok;
        if (!companion::OpenOutside(QDir(package.Folder).filePath(file), source, MaxPackageFileBytes, err))
            return fail(QStringLiteral("the file \"%1\" %2").arg(file, companion::RefusalText(err)));
        const QString destination = QDir(staging).filePath(file);
        QSaveFile out(destination);
        if (!QDir().mkpath(QFileInfo(destination).absolutePath()) || !out.open(QIODevice::WriteOnly))
            return fail(QStringLiteral("the file \"%1\" could not be written (%2).").arg(file, out.errorString()));
        // Copies in 1 MiB blocks. An empty read or a short write leaves the loop early, and the
        // atEnd test below then reports it.
        while (!source.atEnd()) {
            const QByteArray block = source.read(1 << 20);
            if (block.isEmpty() || out.write(block) != block.size()) break;
        }
        // Without commit, QSaveFile leaves the destination untouched. A failed copy therefore
        // never leaves a partial file in the staging copy.
        if (!source.atEnd() || !out.commit())
            return fail(QStringLiteral("the file \"%1\" could not be written (%2).").arg(file, out.errorString()));
        // What is on disk is what the package promised, or nothing of it is used.
        if (QString::fromLatin1(FileHash(destination, err)) != package.Sha256[i] || err != KvErr::Ok)
            return fail(QStringLiteral("the file \"%1\" did not arrive whole on disk.").arg(file));
    }
    // The hook is passed on so it also hears the swap's own steps. Only after this call does the
    // target show the package.
    if (!folderswap::CommitFolderSwap(target, reason, hook))
        return fail(QStringLiteral("the new files could not take the old ones' place (%1).").arg(reason));
    return true;
}
