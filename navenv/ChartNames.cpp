/*
 * Derives chart display names and finds files beside a chart, matching names case-insensitively
 * when needed.
 */
#include "navenv/ChartNames.h"

#include "base/charts/KvCharts.h"
#include "base/texts/KvLanguage.h"

#include <QDir>
#include <QFileInfo>

QString S57ChartDisplayName(IChart *chart) {
    return chart ? QFileInfo(ChartGetFileName(chart)).completeBaseName() : QString();
}

// Tries the exact path, then a case-insensitive match in its folder. Otherwise it falls back to
// the exact path, which may not exist.
QString ChartCompanionFile(const QString &folder, const QString &name) {
    if (name.isEmpty()) return {};
    const QString exact = QDir(folder).filePath(name);
    if (QFileInfo::exists(exact)) return exact;
    const QFileInfo wanted(exact);
    const QDir dir = wanted.absoluteDir();
    for (const QString &entry : dir.entryList(QDir::Files | QDir::Hidden))
        if (entry.compare(wanted.fileName(), Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    return exact;
}
