// The companion programs (chart manager and update program): where they are installed,
// whether one runs, their command lines and the run itself around a release and reload of
// the charts; the Help menu's web links.
#include "navenv/MarivoNavEnv.h"

#include "base/dialogs/KvMsgBox.h"
#include "base/files/KvFiles.h"
#include "base/files/KvFolderSwap.h"
#include "base/kvlib/KvErrors.h"
#include "base/kvlib/KvFileVersionInfo.h"
#include "base/kvlib/KvProgInfo.h"
#include "base/kvlib/KvStrings.h"
#include "base/platform/KvShell.h"
#include "base/registry/KvRegistry.h"
#include "base/strings/KvStrUtils.h"
#include "navenv/MarivoNavEnvTexts.h"
#include "navenv/ChartViewAdapters.h"
#include "navenv/ReleaseGate.h"

#include <KvLibNav6/KvErrorCodes.h>
#include <KvLibNav6/KvFolderDisk.h>
#include <KvLibNav6/KvLanguage.h>
#include <KvLibNav6/KvObjectUpdate.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

#include <utility>

const TGUID ChartManagerProductGUID = {
    0x5E1A7C42, 0x93B0, 0x4D6E, {0x8A, 0x1F, 0x2C, 0x74, 0xB9, 0x03, 0x6D, 0x15}};
const TGUID UpdateProgramProductGUID = {
    0xA3C85D19, 0x47F2, 0x4B8E, {0x9D, 0x60, 0x1E, 0x2B, 0x85, 0xC7, 0x4A, 0x3F}};

namespace {

const QString ChartManagerKey = QStringLiteral("Software\\Korvane\\MRC Manager\\1");
const QString ChartManagerFileName = QStringLiteral("MRCManager");
const QString WebSite = QStringLiteral("https://www.korvane.example");
const QString HelpSite = QStringLiteral("https://help.korvane.example");

QString &MachineRegistryOverride() {
    static QString file;
    return file;
}

void RealRunner(const QString &program, const QString &commandLine, intptr_t data,
                int32_t &exitValue, int32_t &err) {
    RunAndWaitA(program, commandLine, QString(), nullptr, int32_t(data), true, exitValue, err);
}

TCompanionRunner &Runner() {
    static TCompanionRunner runner = RealRunner;
    return runner;
}

// "-NL" / "nl" for Dutch, "-DE" / "de" for German, English for every other language.
QString LanguageSwitch(int32_t language) {
    if (language == KvLang::Dutch) return QStringLiteral("NL");
    if (language == KvLang::German) return QStringLiteral("DE");
    return QStringLiteral("EN");
}

}  // namespace

TCompanionRunner SetCompanionRunner(TCompanionRunner runner) {
    TCompanionRunner old = Runner();
    Runner() = runner ? std::move(runner) : TCompanionRunner(RealRunner);
    return old;
}

void SetMachineRegistryFile(const QString &file) {
    MachineRegistryOverride() = file;
}

QString MachineRegistryFile() {
    if (!MachineRegistryOverride().isEmpty()) return MachineRegistryOverride();
    const QString named = qEnvironmentVariable("KORVANE_MACHINE_REGISTRY");
    if (!named.isEmpty()) return named;
    return QStringLiteral("/etc/xdg/Korvane/machine-registry.ini");
}

bool ReadMachineRegistryString(const QString &key, const QString &name, QString &value) {
    QFile file(MachineRegistryFile());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    bool inKey = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            inKey = line.mid(1, line.size() - 2).trimmed().compare(key, Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!inKey || equals < 0) continue;
        if (line.left(equals).trimmed().compare(name, Qt::CaseInsensitive) != 0) continue;
        value = line.mid(equals + 1).trimmed();
        return true;
    }
    return false;
}

namespace {

// The program file and its packed version; False when not installed or unreadable.
bool LocateChartManager(QString &fileName, int32_t &version) {
    QString root;
    if (!ReadMachineRegistryString(ChartManagerKey, QStringLiteral("RootDir"), root)) return false;
    const QString file = QDir(root).filePath(ChartManagerFileName);
    if (root.isEmpty() || !QFileInfo(file).isFile()) return false;
    QString name;
    int32_t err = 0;
    VersionInfoGetProgNameAndVersionA(file, name, version, err);
    if (err != KvErr::Ok) return false;
    fileName = file;
    return true;
}

}  // namespace

void FindChartManagerProgram(QString &fileName, int32_t &flags) {
    fileName.clear();
    flags = 0;
    int32_t version = 0;
    if (!LocateChartManager(fileName, version)) return;
    // Packed versions compare unsigned: major versions from 128 on set the top bit.
    const auto packed = uint32_t(version);
    if (packed >= uint32_t(MakeVersion(1, 0, 1, 0))) flags |= 1;
    if (packed >= uint32_t(MakeVersion(1, 5, 0, 0))) flags |= 2;
}

bool GetChartManagerProgramVersion(int32_t &version) {
    version = 0;
    QString file;
    if (LocateChartManager(file, version)) return true;
    version = 0;
    return false;
}

QString CompanionLockFile(const TGUID &product) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    return QDir(folder).filePath(GUIDToStr(product) + QLatin1Char('1'));
}

bool CompanionProgramRunning(const TGUID &product) {
    // Probed only: taking the lock for a moment tells whether a companion holds it.
    QLockFile lock(CompanionLockFile(product));
    if (lock.tryLock(0)) {
        lock.unlock();
        return false;
    }
    return lock.error() == QLockFile::LockFailedError;
}

QString ChartManagerCommandLine(const QString &switchText, int32_t language) {
    return switchText + QStringLiteral(" -") + LanguageSwitch(language) + QStringLiteral(" -lang ") +
           LanguageToLanguageIDA(language);
}

QString UpdateProgramCommandLine(const QString &arguments, int32_t language) {
    return arguments + QStringLiteral(" -") + UpdateProgramHelpLanguage(language);
}

QString UpdateProgramHelpLanguage(int32_t language) {
    return LanguageSwitch(language).toLower();
}

QString UpdateProgramArguments(bool helpFlag, bool networkInstallFlag, bool networkUpdateFlag,
                               IWWNetwork *network) {
    QStringList switches;
    if (helpFlag) switches << QStringLiteral("-hp");
    if (networkInstallFlag) switches << QStringLiteral("-wwi");
    if (networkUpdateFlag)
        switches << QStringLiteral("-ww -wv ") +
                        (network ? VersionToStr(network->GetVersion(), 4) : QStringLiteral("1.0.0.0"));
    QString arguments = switches.join(QLatin1Char(' '));
    arguments += QStringLiteral(" -p \"Ostrel\"");
    return arguments;
}

QString WebLinkAddress(TWebLink link, int32_t language, int32_t programVersion,
                       const QString &programFolder) {
    switch (link) {
    case TWebLink::Forum: return WebSite + QStringLiteral("/forum");
    case TWebLink::Help: return HelpSite + QStringLiteral("/varnock14/");
    case TWebLink::Homepage: return WebSite + QLatin1Char('/');
    case TWebLink::Shop: return WebSite + QStringLiteral("/shop");
    case TWebLink::TeamViewer: return WebSite + QStringLiteral("/teamviewer");
    case TWebLink::BuyCharts:
        return WebSite + QStringLiteral("/applinks/redirect.php?url=marivo5brevobuycharts&lang=") +
               LanguageSwitch(language).toLower() + QStringLiteral("&ref=marivo5brevo") +
               VersionToStr(programVersion, 4).remove(QLatin1Char('.'));
    case TWebLink::ReleaseHistory: {
        const QString file =
            QDir(programFolder).filePath(QStringLiteral("Release History.html"));
        if (!QFileInfo::exists(file)) return QString();
        QUrl url = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
        if (language == KvLang::Dutch) url.setFragment(QStringLiteral("NL"));
        // Encoded: the file's name holds a blank, which no strict reader of an address takes.
        return url.toString(QUrl::FullyEncoded);
    }
    }
    return QString();
}

bool OpenWebLink(WindowHandle window, TWebLink link, QString &address) {
    address = WebLinkAddress(link, GetCurrentLanguage(), ProgInfoGetVersion(), ProgInfoGetProgDir());
    if (address.isEmpty()) return true;
    int32_t err = 0;
    ExecuteDocument(window, address, 1, err);
    // The desktop has no program for the link: the caller says so.
    if (err == KvErr::Failed) return false;
    RaiseIfError(err);
    return true;
}

void TMarivoNavEnv::FindChartManager() {
    FindChartManagerProgram(ChartManagerProgramFolder, ChartManagerProgramFlags);
    if (ObjectUpdateManager)
        ObjectUpdateSetFolder(ObjectUpdateManager, ObjectUpdateFolder::ChartUpdates,
                              ChartManagerUpdateFolder(ChartManagerProgramFolder));
}

QString ChartManagerUpdateFolder(const QString &programFile) {
    // The chart-manager program takes the same folder from its environment when it is set.
    const QString named = qEnvironmentVariable("KORVANE_UPDATE_DIR");
    if (!named.isEmpty()) return named;
    return programFile.isEmpty() ? QString() : QFileInfo(programFile).absolutePath() + QStringLiteral("/Updates");
}

namespace {

// Switches the loop off for a companion's run and restores its state on every way out.
struct TLoopPause {
    INavLoop *Loop;
    bool WasOn;
    explicit TLoopPause(INavLoop *loop) : Loop(loop), WasOn(loop->IsOn()) { Loop->SetOn(false); }
    ~TLoopPause() { Loop->SetOn(WasOn); }
};

}  // namespace

void TMarivoNavEnv::RunChartManager(intptr_t data, bool update) {
    const TLoopPause pause(Loop);
    RunChartManagerProgram(update ? QStringLiteral("-update") : QStringLiteral("-internet"), data);
}

void TMarivoNavEnv::RunUpdate(bool helpFlag, bool networkInstallFlag, bool networkUpdateFlag) {
    const TLoopPause pause(Loop);
    RunUpdateProgram(
        UpdateProgramArguments(helpFlag, networkInstallFlag, networkUpdateFlag, WaterwayNetwork), 0);
}

void TMarivoNavEnv::RunChartManagerProgram(const QString &switchText, intptr_t data) {
    (void)RunCompanion(ChartManagerProductGUID, ChartManagerProgramFolder,
                       ChartManagerCommandLine(switchText, GetCurrentLanguage()),
                       {NavEnvText::ChartManagerRunning, NavEnvText::ChartManagerClose,
                        NavEnvText::ChartManagerNotExecuted, NavEnvText::ChartManagerEnded,
                        NavEnvText::ChartUpdateNotApplied, QStringLiteral("MRC Manager")},
                       data);
}

void CompleteInterruptedUpdates(const QString &dataFolder) {
    for (const char *name : {"Help", "Waterway Network"}) {
        QString error;
        if (!folderswap::RecoverFolderSwap(QDir(dataFolder).filePath(QLatin1String(name)), error))
            qWarning().noquote() << error;
    }
}

void TMarivoNavEnv::RunUpdateProgram(const QString &arguments, intptr_t data) {
    (void)RunCompanion(UpdateProgramProductGUID, UpdateProgramFile,
                       UpdateProgramCommandLine(arguments, GetCurrentLanguage()),
                       {NavEnvText::UpdateServiceRunning, NavEnvText::UpdateServiceClose,
                        NavEnvText::UpdateServiceNotExecuted, NavEnvText::UpdateServiceEnded,
                        NavEnvText::UpdateNotApplied, QStringLiteral("Korvane Update Service")},
                       data);
}

namespace {

// What a companion refused and why, one line a refusal, from the file it was told to write it
// to; taken away, so that the next run starts without it.
QString TakeCompanionReport(const QString &file) {
    QFile report(file);
    QString text;
    // A report larger than this is no report of a companion's.
    if (report.open(QIODevice::ReadOnly)) text = QString::fromUtf8(report.read(64 * 1024)).trimmed();
    report.close();
    QFile::remove(file);
    return text;
}

// Not in the bare mount point a pulled data disk leaves, nor on a disk mounted over it.
bool WriteNote(const QString &file, const QString &text) {
    if (!FolderDiskWritable(StrW(file))) return false;
    QSaveFile note(file);
    return note.open(QIODevice::WriteOnly) && note.write(text.toUtf8()) >= 0 && note.commit();
}

// The note's first line: written before the run, and replaced only when this program's own
// end stopped it. A note that still says running was left by a run the program did not end
// in order (a crash, a kill, a power cut).
const QString NoteRunning = QStringLiteral("running");
const QString NoteStopped = QStringLiteral("stopped");

}  // namespace

QString TMarivoNavEnv::CompanionNoteFile() const {
    return CacheFolder + QStringLiteral("CompanionAtEnd.txt");
}

QString TMarivoNavEnv::TakeCompanionStoppedNote() {
    const QString lines = TakeCompanionReport(CompanionNoteFile());
    if (lines.isEmpty()) return QString();
    // A note without the mark (an earlier version's) tells no more than a crash's does.
    const QString first = lines.section(QLatin1Char('\n'), 0, 0).trimmed();
    const bool marked = first == NoteStopped || first == NoteRunning;
    const bool stopped = first == NoteStopped;
    const QString name = marked ? lines.section(QLatin1Char('\n'), 1, 1).trimmed() : first;
    const QString said = lines.section(QLatin1Char('\n'), 2).trimmed();
    QString text = LanguageText(stopped ? NavEnvText::CompanionStoppedAtEnd : NavEnvText::CompanionEndedWithCrash)
                       .arg(name.isEmpty() ? QStringLiteral("?") : name);
    if (stopped && !said.isEmpty()) text += QStringLiteral("\n\n") + said;
    return text;
}

void TMarivoNavEnv::RunNoted(const QString &name, const QString &program, const QString &commandLine,
                             intptr_t data, const QString &reportFile, int32_t &exitValue, int32_t &err,
                             QString &said) {
    // A close waits for the run and stops it (Ending), whichever companion it is.
    struct TRunning {
        bool &Flag;
        bool Was;
        ~TRunning() { Flag = Was; }
    } running{FCompanionRunning, std::exchange(FCompanionRunning, true)};
    const QString note = CompanionNoteFile();
    if (!CacheFolder.isEmpty() && !WriteNote(note, NoteRunning + QLatin1Char('\n') + name))
        qWarning().noquote() << QStringLiteral("cannot write %1").arg(note);
    exitValue = 0;
    err = 0;
    try {
        Runner()(program, commandLine, data, exitValue, err);
    } catch (...) {
        if (!reportFile.isEmpty()) QFile::remove(reportFile);
        QFile::remove(note);
        throw;
    }
    said = reportFile.isEmpty() ? QString() : TakeCompanionReport(reportFile);
    // Stopped because the program ends: told at the next start, with what it said.
    const bool endsWithProgram = err == KvErr::Cancelled && Ending;
    if (!endsWithProgram || CacheFolder.isEmpty() ||
        !WriteNote(note, NoteStopped + QLatin1Char('\n') + name + QLatin1Char('\n') + said))
        QFile::remove(note);
}

void TMarivoNavEnv::RunChartManagerSetup(const QString &file, int32_t &exitValue, int32_t &err) {
    QString said;
    RunNoted(QStringLiteral("MRC Manager Setup"), file, QString(), 0, QString(), exitValue, err, said);
}

int32_t TMarivoNavEnv::RunCompanion(const TGUID &lockGuid, const QString &program,
                                    const QString &commandLine, const TCompanionTexts &texts,
                                    intptr_t data) {
    // The window stays responsive while a companion runs: a second run waits its turn.
    if (FCompanionRunning || CompanionProgramRunning(lockGuid)) {
        const QString running = LanguageText(texts.Running) + QStringLiteral("\n\n") + LanguageText(texts.Close);
        if (KeepCompanionTold)
            CompanionTold.push_back({running, mtError});
        else
            MsgBox(running, mtError, MsgButtons({mbOK}));
        return -1;
    }
    FCompanionRunning = true;
    struct TDone {
        bool &Flag;
        ~TDone() { Flag = false; }
    } done{FCompanionRunning};
    // The job's own waiting form (and a window the user started it from) were open when the
    // charts were released; a dialog shown while the companion ran was not.
    const releasegate::TOpenWindows before = releasegate::OpenNow();
    ReleaseCharts(true);
    // The companions work on this run's folders and with its online services, and name there
    // what they refused and why.
    qputenv("KORVANE_SHARED_DIR", QFile::encodeName(SharedFolder));
    qputenv("KORVANE_DATA_DIR", QFile::encodeName(DataFolder));
    QString services;
    RegReadStringDef(GetAppReg(), AppRegRoot::Product, QStringLiteral("Services"), RegName(u"BaseURL"), QString(),
                     services);
    if (services.trimmed().isEmpty())
        qunsetenv("KORVANE_SERVICES_URL");
    else
        qputenv("KORVANE_SERVICES_URL", services.trimmed().toUtf8());
    const QString reportFile = CacheFolder + QStringLiteral("CompanionReport.txt");
    QFile::remove(reportFile);
    qputenv("KORVANE_COMPANION_REPORT", QFile::encodeName(reportFile));
    int32_t exitValue = 0, err = 0;
    QString refused;
    try {
        RunNoted(texts.Name, program, commandLine, data, reportFile, exitValue, err, refused);
    } catch (...) {
        ReloadCharts(true);
        throw;
    }
    const QString saidToo = refused.isEmpty() ? QString() : QStringLiteral("\n\n") + refused;
    QString told;
    TMsgDlgType type = mtError;
    // Failed is also a program that started and then crashed or was killed; Cancelled one the
    // user stopped (the waiting box's Cancel) or the program's end stopped.
    if (err == KvErr::Cancelled && Ending) {
        // Nothing now: the next start tells it.
    } else if (err == KvErr::Cancelled) {
        // What the user chose, told as such: what the companion was doing, it names itself.
        told = LanguageText(NavEnvText::CompanionCancelled).arg(texts.Name) + saidToo;
        type = mtInformation;
    } else if (err == KvErr::Failed)
        told = LanguageText(texts.Ended) + saidToo;
    else if (err != KvErr::Ok)
        told = LanguageText(texts.NotExecuted);
    else if (!refused.isEmpty())
        told = LanguageText(texts.Refused) + saidToo;
    else if (exitValue != 0)
        told = LanguageText(texts.Ended);
    if (err == KvErr::Ok && exitValue != 0)
        qWarning().noquote() << QStringLiteral("%1 ended with exit code %2").arg(program).arg(exitValue);
    // The reload closes and reopens the user database and replaces product databases: a
    // dialog a timer showed while the companion ran holds their objects, and the reload
    // waits until the user has closed it.
    releasegate::AwaitClosed(before);
    ReloadCharts(true);
    // Told with the charts back, over the window the run was started from, or by the caller
    // once its waiting box is gone.
    if (!told.isEmpty() && KeepCompanionTold)
        CompanionTold.push_back({told, type});
    else if (!told.isEmpty())
        MsgBox(told, type, MsgButtons({mbOK}));
    return err != KvErr::Ok ? -1 : exitValue;
}
