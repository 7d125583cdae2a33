#include "ChartSets.h"

#include "Companion.h"

#include "KvLibNav6/KvErrorCodes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <csignal>

namespace {

// A manifest names a product, a set and an edition, and the program's list of sets names
// folders; a file larger than this is neither.
constexpr qint64 MaxManifestBytes = 1024 * 1024;
// A chart set holds charts of tens of megabytes, a few hundred at most; a file beyond this is
// no part of one, and copying it would keep the program that waits for the install waiting.
constexpr qint64 MaxChartSetFileBytes = qint64(2) << 30;

// MARIVO_CHARTS_STOP_AT "file" stops the program (SIGSTOP) between the first two files of a
// copy, once, for the tests of what changes in a waiting set while it is copied.
void StopAt(const char *step) {
    static bool stopped = false;
    if (stopped || qgetenv("MARIVO_CHARTS_STOP_AT") != step) return;
    stopped = true;
    std::raise(SIGSTOP);
}

}  // namespace

bool ReadChartSet(const QString &folder, TChartSetFolder &out, QString &error) {
    QFile file;
    int32_t err = KvErr::Ok;
    if (!companion::OpenOutside(QDir(folder).filePath(QStringLiteral("chartset.json")), file, MaxManifestBytes, err)) {
        error = err == KvErr::NotFound ? QStringLiteral("%1: no manifest").arg(folder)
                                       : QStringLiteral("%1: the manifest %2").arg(folder, companion::RefusalText(err));
        return false;
    }
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(file.read(MaxManifestBytes), &parse);
    const QJsonObject product = doc.object().value(QStringLiteral("product")).toObject();
    const QJsonObject set = doc.object().value(QStringLiteral("set")).toObject();
    out.Folder = QFileInfo(folder).absoluteFilePath();
    out.ProductNumber = product.value(QStringLiteral("number")).toDouble();
    out.ProductCode = product.value(QStringLiteral("code")).toString();
    out.SetCode = set.value(QStringLiteral("code")).toString();
    out.Edition = doc.object().value(QStringLiteral("edition")).toInt();
    if (parse.error != QJsonParseError::NoError || out.ProductCode.isEmpty() || out.SetCode.isEmpty()) {
        error = QStringLiteral("%1: damaged manifest").arg(folder);
        return false;
    }
    return true;
}

std::vector<TChartSetFolder> ListChartSets(const QString &chartsFolder) {
    std::vector<TChartSetFolder> sets;
    for (const QString &name : QDir(chartsFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        TChartSetFolder set;
        QString ignored;
        if (ReadChartSet(QDir(chartsFolder).filePath(name), set, ignored)) sets.push_back(set);
    }
    return sets;
}

namespace {

QString Canonical(const QString &folder) {
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) : canonical;
}

// The program's list of the sets it installed outside the charts folder and of those the user
// removed, kept beside the sets ("extra" and "removed", folder names).
void ReadSetRegistry(const QString &chartsFolder, QStringList &extra, QStringList &removed) {
    // It lies among the sets, which come from outside: a pipe under its name is refused, and
    // the list names folders only, so a file far larger is no list of the program's.
    QFile file;
    int32_t err = KvErr::Ok;
    if (!companion::OpenOutside(QDir(chartsFolder).filePath(QStringLiteral("ChartSets.json")), file,
                                MaxManifestBytes, err))
        return;
    const QJsonObject registry = QJsonDocument::fromJson(file.read(MaxManifestBytes)).object();
    for (const QJsonValue &v : registry.value(QStringLiteral("extra")).toArray()) extra << v.toString();
    for (const QJsonValue &v : registry.value(QStringLiteral("removed")).toArray()) removed << Canonical(v.toString());
}

}  // namespace

std::vector<TChartSetFolder> InstalledChartSets(const QString &chartsFolder) {
    QStringList extra, removed;
    ReadSetRegistry(chartsFolder, extra, removed);
    std::vector<TChartSetFolder> sets;
    for (const TChartSetFolder &set : ListChartSets(chartsFolder))
        if (!removed.contains(Canonical(set.Folder))) sets.push_back(set);
    for (const QString &folder : extra) {
        TChartSetFolder set;
        QString ignored;
        if (folder.isEmpty() || removed.contains(Canonical(folder)) || !ReadChartSet(folder, set, ignored)) continue;
        const bool listed = std::any_of(sets.begin(), sets.end(), [&](const TChartSetFolder &s) {
            return Canonical(s.Folder) == Canonical(set.Folder);
        });
        if (!listed) sets.push_back(set);
    }
    return sets;
}

bool InstallChartSet(const TChartSetFolder &set, const QString &chartsFolder, QString &error) {
    const QString name = QFileInfo(set.Folder).fileName();
    if (!QDir().mkpath(chartsFolder)) {
        error = QStringLiteral("cannot create %1").arg(chartsFolder);
        return false;
    }
    // An installed edition is replaced where it is, also where the program installed it
    // outside the charts folder: a copy beside it would list the set twice.
    QString target = QDir(chartsFolder).filePath(name);
    for (const TChartSetFolder &installed : InstalledChartSets(chartsFolder))
        if (installed.ProductCode == set.ProductCode && installed.SetCode == set.SetCode)
            target = installed.Folder;
    // Beside the target, so that the renames stay on its file system. Hidden names: the
    // program's chart scan passes over both while they exist.
    const QDir beside = QFileInfo(target).absoluteDir();
    const QString targetName = QFileInfo(target).fileName();
    const QString partial = beside.filePath(QLatin1Char('.') + targetName + QStringLiteral(".partial"));
    const QString old = beside.filePath(QLatin1Char('.') + targetName + QStringLiteral(".old"));
    QDir(partial).removeRecursively();
    // The whole set is judged first: a refusal half way would have copied the files before it
    // for nothing.
    std::vector<companion::TJudgedFile> judged;
    if (!companion::JudgeCopy(set.Folder, beside.absolutePath(), MaxChartSetFileBytes, judged, error)) return false;
    if (!companion::CopyFolder(set.Folder, partial, judged, error, StopAt)) {
        QDir(partial).removeRecursively();
        return false;
    }
    const bool replacing = QFileInfo::exists(target);
    if (replacing && !QDir().rename(target, old)) {
        error = QStringLiteral("cannot move %1 aside").arg(target);
        return false;
    }
    if (!QDir().rename(partial, target)) {
        if (replacing) QDir().rename(old, target);
        error = QStringLiteral("cannot move %1 into place").arg(target);
        return false;
    }
    QDir(old).removeRecursively();
    return true;
}

bool RemoveChartSet(const TChartSetFolder &set, QString &error) {
    const QString aside = QFileInfo(set.Folder).absolutePath() + QStringLiteral("/.") +
                          QFileInfo(set.Folder).fileName() + QStringLiteral(".removed");
    if (!QDir().rename(set.Folder, aside)) {
        error = QStringLiteral("cannot remove %1").arg(set.Folder);
        return false;
    }
    QDir(aside).removeRecursively();
    return true;
}

bool InstallWaitingUpdates(const QString &updateFolder, const QString &chartsFolder,
                           int &installed, QString &error) {
    installed = 0;
    bool ok = true;
    const std::vector<TChartSetFolder> present = InstalledChartSets(chartsFolder);
    for (const QString &name : QDir(updateFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        TChartSetFolder update;
        QString problem;
        if (!ReadChartSet(QDir(updateFolder).filePath(name), update, problem)) {
            error += problem + QLatin1Char('\n');
            ok = false;
            continue;
        }
        bool newer = true;
        for (const TChartSetFolder &p : present)
            if (p.ProductCode == update.ProductCode && p.SetCode == update.SetCode)
                newer = update.Edition > p.Edition;
        if (!newer) continue;
        if (!InstallChartSet(update, chartsFolder, problem)) {
            error += problem + QLatin1Char('\n');
            ok = false;
            continue;
        }
        QDir(update.Folder).removeRecursively();
        ++installed;
    }
    return ok;
}
