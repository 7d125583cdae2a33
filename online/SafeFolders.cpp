/*
 * Checks names received from a service and tests whether a path, with the symbolic links of its
 * existing part resolved, lies strictly below a given folder. StaysInside builds on ResolvedPath,
 * and SafeRelativeName builds on SafeFolderComponent.
 */
#include "online/SafeFolders.h"

#include "online/FraPageSelectCharts.h"

#include <QDir>
#include <QFileInfo>

bool SafeFolderComponent(const QString &name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

bool SafeRelativeName(const QString &name) {
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) return false;
    for (const QString &part : name.split(QLatin1Char('/')))
        if (!SafeFolderComponent(part)) return false;
    return true;
}

QString ResolvedPath(const QString &path) {
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    const QString existing = NearestExisting(clean);
    return QFileInfo(existing).canonicalFilePath() + clean.mid(existing.size());
}

bool StaysInside(const QString &folder, const QString &path) {
    if (folder.isEmpty() || path.isEmpty()) return false;
    const QString inside = ResolvedPath(folder), resolved = ResolvedPath(path);
    // The appended "/" makes a sibling with a longer name fail: for folder /data/sets, the path
    // /data/sets2/x does not start with /data/sets/ and so is outside.
    return !inside.isEmpty() && resolved.startsWith(inside + QLatin1Char('/'));
}
