// The update program: applies the packages waiting in its update folder and ends.
//   "Korvane Update Program" [-hp] [-wwi] [-ww -wv a.b.c.d] -p "<edition>" -nl|-de|-en
// -hp installs help pages into the data folder's "Help": a help package waiting in the update
// folder, or else the help of the language as the online services list it (KORVANE_SERVICES_URL
// names them; ServiceHelp.h); -wwi installs the waterway network when there is none; -ww
// replaces it with a newer version than -wv names. Exit code 0 when done or nothing to do, 1
// when a package was damaged or could not be written or the help could not be fetched, 2 when
// another one runs. A package is applied whole or not at all (KvFolderSwap.h); what was
// refused goes, one line a package, to stderr and to the file KORVANE_COMPANION_REPORT
// names, which the program shows its user.
// SIGTERM, SIGINT and SIGHUP stop it in order: a fetch of the help ends at once and leaves the
// installed help as it was (told as stopped); a package being applied is applied whole first.
// MARIVO_UPDATE_ABORT_AT names a step ("before", "file", "staged", "swapping", "swapped",
// "package aside", "package half cleared") at which the program kills itself, for the tests
// of what a start finds after a kill.
#include "Companion.h"
#include "ServiceHelp.h"
#include "UpdatePackages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QTextStream>

#include <atomic>
#include <csignal>

namespace {

void AbortAt(const char *step) {
    if (qgetenv("MARIVO_UPDATE_ABORT_AT") == step) std::raise(SIGKILL);
}

std::atomic<bool> GStop{false};

void OnStopSignal(int) {
    GStop = true;
}

void StopOnEndSignals() {
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &action, nullptr);
}

}  // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    StopOnEndSignals();
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    const auto lock = companion::TakeLock(QStringLiteral("{A3C85D19-47F2-4B8E-9D60-1E2B85C74A3F}"));
    if (!lock) {
        err << "Korvane Update Service is already running.\n";
        return 2;
    }
    const QString data = companion::FolderFrom(
        "KORVANE_DATA_DIR", QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                                QStringLiteral("/Korvane/Marivo/Ostrel"));
    const QString updates = companion::FolderFrom(
        "KORVANE_UPDATE_DIR", QDir(app.applicationDirPath()).filePath(QStringLiteral("Updates")));
    const QString networkFolder = QDir(data).filePath(QStringLiteral("Waterway Network"));
    const QString helpFolder = QDir(data).filePath(QStringLiteral("Help"));
    QStringList report;
    // A run killed midway left its swap to be completed or rolled back, and a package it had
    // applied half removed.
    for (const QString &folder : {helpFolder, networkFolder}) {
        QString error;
        if (!folderswap::RecoverFolderSwap(folder, error)) report << error;
    }
    companion::ClearRemovals(updates);
    const bool hasNetwork =
        QFileInfo::exists(QDir(networkFolder).filePath(QStringLiteral("WaterwayNetwork.kvwwn")));
    const QString installedVersion = companion::SwitchValue(args, QStringLiteral("-wv"));
    const bool help = args.contains(QStringLiteral("-hp"));
    bool helpWaited = false;
    for (const QString &name : QDir(updates).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        // A stop leaves the packages not yet begun waiting for the next run.
        if (GStop) break;
        TUpdatePackage package;
        QString error;
        if (!ReadUpdatePackage(QDir(updates).filePath(name), package, error)) {
            // A help package, or one whose kind does not read, is told with its reason; the help
            // is not fetched in its place.
            helpWaited = helpWaited || package.Kind.isEmpty() || package.Kind == QLatin1String("help");
            report << error;
            continue;
        }
        QString target;
        if (package.Kind == QLatin1String("help") && help) {
            target = helpFolder;
            helpWaited = true;
        }
        const bool install = args.contains(QStringLiteral("-wwi")) && !hasNetwork;
        const bool update = args.contains(QStringLiteral("-ww")) &&
                            CompareVersions(package.Version, installedVersion) > 0;
        if (package.Kind == QLatin1String("network") && (install || update)) target = networkFolder;
        if (target.isEmpty()) continue;
        if (!ApplyUpdatePackage(package, target, error, AbortAt)) {
            report << error;
            continue;
        }
        // Taken from its name in one step: a package half removed would read as damaged at
        // every later run. One that cannot go stays whole and is applied again, to the same end.
        companion::RemoveWhole(package.Folder, error, AbortAt, "package aside", "package half cleared");
    }
    const QString stopped = QStringLiteral(
        "The help was not updated: the update was stopped before it ended. The installed help is unchanged.");
    if (help && !helpWaited && GStop) {
        report << stopped;
    } else if (help && !helpWaited) {
        THelpRequest request;
        request.BaseUrl = qEnvironmentVariable("KORVANE_SERVICES_URL").trimmed();
        while (request.BaseUrl.endsWith(QLatin1Char('/'))) request.BaseUrl.chop(1);
        request.Edition = companion::SwitchValue(args, QStringLiteral("-p")).remove(QLatin1Char('"'));
        request.Language = HelpLanguageOf(args);
        request.DownloadFolder = helpFolder + QStringLiteral(".download");
        request.Stop = &GStop;
        TUpdatePackage package;
        QString error;
        bool fetched = FetchServiceHelp(request, package, error);
        // A stop heard as the last file came still leaves the help as it was.
        if (fetched && GStop) {
            fetched = false;
            error = stopped;
        }
        if (!fetched || !ApplyUpdatePackage(package, helpFolder, error, AbortAt)) report << error;
        QDir(request.DownloadFolder).removeRecursively();
    }
    for (const QString &line : report) err << line << '\n';
    companion::WriteReport(report);
    return report.isEmpty() ? 0 : 1;
}
