#include "ChartSets.h"

#include "Companion.h"

#include "KvLibNav6/KvErrorCodes.h"
#include "platform/DiskSync.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>

#include <fcntl.h>

namespace {

// A manifest names a product, a set and an edition, and the program's list of sets names
// folders; a file larger than this is neither.
constexpr qint64 MaxManifestBytes = 1024 * 1024;
// A chart set holds charts of tens of megabytes, a few hundred at most; a file beyond this is
// no part of one, and copying it would keep the program that waits for the install waiting.
constexpr qint64 MaxChartSetFileBytes = qint64(2) << 30;

// MARIVO_CHARTS_STOP_AT "file" stops the program (SIGSTOP) between the first two files of a
// copy, once, for the tests of what changes in a waiting set while it is copied.
// MARIVO_CHARTS_ABORT_AT names a step of an install, an update or a removal ("file",
// "copied", "aside", "swapped", "old half cleared", "installed", "update aside", "update half
// cleared", "removal aside", "removal half cleared") at which the program kills itself, for the
// tests of what the next run finds after a cut.
void Step(const char *step) {
    if (qgetenv("MARIVO_CHARTS_ABORT_AT") == step) std::raise(SIGKILL);
    static bool stopped = false;
    if (stopped || qgetenv("MARIVO_CHARTS_STOP_AT") != step) return;
    stopped = true;
    std::raise(SIGSTOP);
}

constexpr QLatin1String ManifestName("chartset.json");

}  // namespace

bool ReadChartSet(const QString &folder, TChartSetFolder &out, QString &error) {
    QFile file;
    int32_t err = KvErr::Ok;
    if (!companion::OpenOutside(QDir(folder).filePath(ManifestName), file, MaxManifestBytes, err)) {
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

namespace {

// The hidden names beside a set's folder while the chart manager works on it (the program's
// chart scan passes over hidden names): the copy of an edition under way, and the installed
// edition moved aside where the file system cannot swap two folders in one step; a set being
// removed waits under companion::RemovalName.
QString PartialName(const QString &folder) {
    return companion::BesideName(folder, ".partial");
}
QString OldName(const QString &folder) {
    return companion::BesideName(folder, ".old");
}

// Gives two folders each other's names in one step (renameat2 with RENAME_EXCHANGE), so that
// no moment lacks either. Unsupported where the file system cannot (errno EINVAL), and under
// MARIVO_CHARTS_NO_EXCHANGE, for the tests of the way without it.
enum class TExchange { Done, Unsupported, Failed };
TExchange Exchange(const QString &a, const QString &b) {
    if (qEnvironmentVariableIsSet("MARIVO_CHARTS_NO_EXCHANGE")) return TExchange::Unsupported;
    if (::renameat2(AT_FDCWD, QFile::encodeName(a).constData(), AT_FDCWD, QFile::encodeName(b).constData(),
                    RENAME_EXCHANGE) == 0)
        return TExchange::Done;
    return errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP ? TExchange::Unsupported : TExchange::Failed;
}

// The copy's folders on disk: its files are (QSaveFile syncs each as it commits), and a power
// cut after the swap must not leave the new edition's folder without their names.
void SyncFolders(const QString &folder) {
    QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) kv::SyncFolder(it.next());
    kv::SyncFolder(folder);
}

// Turns what a cut left beside the set's folder into one whole edition under its name: an
// installed edition moved aside whose successor never took its place goes back, and the
// remains of a copy, of a replaced edition and of a removal go. removed gets the set whose
// removal this completed, while its manifest (removed last) still reads.
bool RecoverChartSetFolder(const QString &folder, std::vector<TChartSetFolder> &removed, QString &error) {
    const QString old = OldName(folder), partial = PartialName(folder), removal = companion::RemovalName(folder);
    const auto fail = [&](const QString &what) {
        error += QStringLiteral("cannot remove %1\n").arg(what);
        return false;
    };
    if (QFileInfo::exists(old) && !QFileInfo::exists(folder) && !QFileInfo(folder).isSymLink()) {
        if (!QDir().rename(old, folder)) {
            error += QStringLiteral("cannot move %1 back into place\n").arg(folder);
            return false;
        }
        kv::SyncFolder(QFileInfo(folder).absolutePath());
    }
    TChartSetFolder set;
    QString unread;
    if (QFileInfo(removal).isDir() && ReadChartSet(removal, set, unread)) removed.push_back(set);
    bool ok = true;
    for (const QString &left : {partial, old, removal})
        if (!companion::RemoveTree(left)) ok = fail(left);
    return ok;
}

}  // namespace

bool RecoverChartSets(const QString &chartsFolder, std::vector<TChartSetFolder> &removed, QString &error) {
    removed.clear();
    // The folders worked on: those of the charts folder a hidden name tells, and those the
    // program installed elsewhere, where nothing but their own names is the chart manager's.
    QStringList folders;
    const QDir charts(chartsFolder);
    for (QString name : charts.entryList({QStringLiteral(".*.partial"), QStringLiteral(".*.old"), QStringLiteral(".*.removed")},
                                         QDir::AllEntries | QDir::Hidden | QDir::System)) {
        name = name.mid(1, name.lastIndexOf(QLatin1Char('.')) - 1);
        if (!name.isEmpty() && !folders.contains(charts.filePath(name))) folders << charts.filePath(name);
    }
    QStringList extra, dropped;
    ReadSetRegistry(chartsFolder, extra, dropped);
    for (const QString &folder : extra)
        if (!folder.isEmpty()) folders << QFileInfo(folder).absoluteFilePath();
    bool ok = true;
    for (const QString &folder : folders) {
        QString problem;
        // A manifest that does not read only means the set is not told as removed.
        std::vector<TChartSetFolder> done;
        const bool recovered = RecoverChartSetFolder(folder, done, problem);
        for (const TChartSetFolder &set : done) removed.push_back(set);
        if (!recovered) {
            error += problem;
            ok = false;
        }
    }
    return ok;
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
    // Beside the target, so that the renames stay on its file system.
    const QDir beside = QFileInfo(target).absoluteDir();
    const QString partial = PartialName(target), old = OldName(target);
    // A copy cut short is no part of this one.
    if (!companion::RemoveTree(partial)) {
        error = QStringLiteral("cannot remove %1").arg(partial);
        return false;
    }
    // The whole set is judged first: a refusal half way would have copied the files before it
    // for nothing.
    std::vector<companion::TJudgedFile> judged;
    if (!companion::JudgeCopy(set.Folder, beside.absolutePath(), MaxChartSetFileBytes, judged, error)) return false;
    if (!companion::CopyFolder(set.Folder, partial, judged, error, Step)) {
        companion::RemoveTree(partial);
        return false;
    }
    SyncFolders(partial);
    Step("copied");
    // From here the target holds one whole edition at every moment, the old or the new;
    // without a swap in one step it is absent for a moment, and RecoverChartSets puts the old
    // one back if a cut comes then.
    const auto placed = [&] {
        kv::SyncFolder(beside.absolutePath());
        Step("swapped");
    };
    const auto fail = [&](const QString &why) {
        error = why.arg(target);
        companion::RemoveTree(partial);
        return false;
    };
    if (!QFileInfo::exists(target) && !QFileInfo(target).isSymLink()) {
        if (!QDir().rename(partial, target)) return fail(QStringLiteral("cannot move %1 into place"));
        placed();
        return true;
    }
    switch (Exchange(partial, target)) {
    case TExchange::Done:
        // The copy's name now holds the old edition, which goes as any copy's remains go.
        placed();
        companion::RemoveTree(partial, Step, "old half cleared");
        return true;
    case TExchange::Failed:
        return fail(QStringLiteral("cannot move %1 into place"));
    case TExchange::Unsupported:
        break;
    }
    if (!companion::RemoveTree(old) || !QDir().rename(target, old)) return fail(QStringLiteral("cannot move %1 aside"));
    kv::SyncFolder(beside.absolutePath());
    Step("aside");
    if (!QDir().rename(partial, target)) {
        QDir().rename(old, target);
        return fail(QStringLiteral("cannot move %1 into place"));
    }
    placed();
    companion::RemoveTree(old, Step, "old half cleared");
    return true;
}

bool RemoveChartSet(const TChartSetFolder &set, QString &error) {
    // The manifest goes last, so that the removal a cut left still tells whose it was.
    return companion::RemoveWhole(set.Folder, error, Step, "removal aside", "removal half cleared", ManifestName);
}

bool InstallWaitingUpdates(const QString &updateFolder, const QString &chartsFolder,
                           int &installed, QString &error) {
    installed = 0;
    // The updates whose removal a cut left half done are hidden from the listing below.
    companion::ClearRemovals(updateFolder);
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
        bool newer = true, same = false;
        for (const TChartSetFolder &p : present)
            if (p.ProductCode == update.ProductCode && p.SetCode == update.SetCode) {
                newer = update.Edition > p.Edition;
                same = update.Edition == p.Edition;
            }
        // The installed edition itself: a run cut between its install and the removal of its
        // waiting copy left it. A waiting copy that cannot go is no refusal of the update, which
        // is installed; the next run tries again.
        if (same) companion::RemoveWhole(update.Folder, problem, Step, "update aside", "update half cleared");
        if (!newer) continue;
        if (!InstallChartSet(update, chartsFolder, problem)) {
            error += problem + QLatin1Char('\n');
            ok = false;
            continue;
        }
        Step("installed");
        ++installed;
        companion::RemoveWhole(update.Folder, problem, Step, "update aside", "update half cleared");
    }
    return ok;
}
