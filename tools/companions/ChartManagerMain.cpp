// The chart manager: lists the chart sets of the shared "Charts" folder, installs or removes
// one, and with "-update" installs the newer editions waiting in its update folder and ends.
//   MRCManager -update|-internet -NL|-DE|-EN -lang <id>
//   MRCManager -install <folder> | -remove <product code> <set code>
// Exit code 0 when done or nothing to do, 1 on a failure, 2 when another one runs. What was
// refused goes to stderr and to the file KORVANE_COMPANION_REPORT names, which the program
// that started it shows its user.
#include "ChartSets.h"
#include "Companion.h"

#include <QCoreApplication>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>
#include <QTextStream>

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream out(stdout), err(stderr);
    const auto lock = companion::TakeLock(QStringLiteral("{5E1A7C42-93B0-4D6E-8A1F-2C74B9036D15}"));
    if (!lock) {
        err << "MRC Manager is already running.\n";
        return 2;
    }
    const QString shared = companion::FolderFrom(
        "KORVANE_SHARED_DIR",
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Korvane"));
    const QString charts = QDir(shared).filePath(QStringLiteral("Charts"));
    const QString updates = companion::FolderFrom(
        "KORVANE_UPDATE_DIR", QDir(app.applicationDirPath()).filePath(QStringLiteral("Updates")));
    QString error;
    const auto refuse = [&](const QString &why) {
        const QStringList lines = why.trimmed().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString &line : lines) err << line << '\n';
        companion::WriteReport(lines);
        return 1;
    };
    // Whatever a run cut short left is put right before anything reads the sets.
    std::vector<TChartSetFolder> removed;
    if (!RecoverChartSets(charts, removed, error)) return refuse(error);
    if (args.contains(QStringLiteral("-update"))) {
        int installed = 0;
        const bool ok = InstallWaitingUpdates(updates, charts, installed, error);
        out << installed << " chart set(s) installed\n";
        return ok ? 0 : refuse(error);
    }
    const QString install = companion::SwitchValue(args, QStringLiteral("-install"));
    if (!install.isEmpty()) {
        TChartSetFolder set;
        const bool ok = ReadChartSet(install, set, error) && InstallChartSet(set, charts, error);
        return ok ? 0 : refuse(error);
    }
    const qsizetype remove = args.indexOf(QStringLiteral("-remove"));
    if (remove >= 0 && remove + 2 < args.size()) {
        for (const TChartSetFolder &set : ListChartSets(charts))
            if (set.ProductCode == args.at(remove + 1) && set.SetCode == args.at(remove + 2))
                return RemoveChartSet(set, error) ? 0 : refuse(error);
        // A removal cut short is done now.
        for (const TChartSetFolder &set : removed)
            if (set.ProductCode == args.at(remove + 1) && set.SetCode == args.at(remove + 2)) return 0;
        return refuse(QStringLiteral("no such chart set"));
    }
    for (const TChartSetFolder &set : ListChartSets(charts))
        out << set.ProductCode << '\t' << set.SetCode << '\t' << set.Edition << '\t' << set.Folder << '\n';
    return 0;
}
