// The start of the program: identity, help, crash detection, main window and message loop.
#include "navenv/MarivoUtils.h"

#include "base/dialogs/KvMsgBox.h"
#include "base/graphics/KvNightScreen.h"
#include "base/help/KvHTMLHelp.h"
#include "base/kvlib/KvErrors.h"
#include "base/kvlib/KvExceptions.h"
#include "base/kvlib/KvProgInfo.h"
#include "base/kvlib/KvStrings.h"
#include "base/platform/KvShell.h"
#include "base/platform/KvSingleRun.h"
#include "base/registry/KvRegistry.h"
#include "base/texts/KvLanguage.h"
#include "base/web/KvWBContainer.h"
#include "navenv/FrmHelp.h"
#include "shell/FrmMarivo6Main.h"
#include "shell/FrmMsgCloseError.h"
#include "shell/FrmSplash.h"
#include "shell/KvAppInit.h"
#include "routes/FrmWaypointEditType.h"
#include "navenv/WaypointTypeChooser.h"
#include "navenv/MarivoColors.h"
#include "navenv/MarivoNavEnv.h"
#include "navenv/MarivoSignals.h"

#include <KvLibNav6/KvAppReg.h>
#include <KvLibNav6/KvLanguage.h>

#include <QApplication>
#include <QFileInfo>
#include <QPainter>

#include <malloc.h>

Q_LOGGING_CATEGORY(lcStartup, "marivo.startup", QtWarningMsg)

namespace {

constexpr int32_t CommonAppData = 35;
// The help topic of the main window (its F1).
constexpr int32_t MainWindowHelpContext = 7006;
// How long a second start waits for the running program to answer; a frozen one does not.
constexpr int ComeForwardWaitMs = 5000;

// "%1" the program's title.
const TLanguageStrings SAlreadyRunning = {
    "%1 is already running on this data folder.",
    /*nl*/ "%1 is al actief met deze gegevensmap.",
    /*de*/ "%1 l\u00E4uft bereits mit diesem Datenordner.",
    /*fr*/ "%1 est d\u00E9j\u00E0 en cours d'ex\u00E9cution sur ce dossier de donn\u00E9es.",
    /*es*/ "",
    /*it*/ "%1 \u00E8 gi\u00E0 in esecuzione su questa cartella dei dati.",
    /*da*/ "%1 k\u00F8rer allerede med denne datamappe.",
    /*sv*/ "%1 k\u00F6rs redan med den h\u00E4r datamappen."};
// The settings are the user's: one run per user, whatever its data folder.
const TLanguageStrings SAlreadyRunningForUser = {
    "%1 is already running for this user, on another data folder.",
    /*nl*/ "%1 is al actief voor deze gebruiker, met een andere gegevensmap.",
    /*de*/ "%1 l\u00E4uft bereits f\u00FCr diesen Benutzer, mit einem anderen Datenordner.",
    /*fr*/ "%1 est d\u00E9j\u00E0 en cours d'ex\u00E9cution pour cet utilisateur, sur un autre dossier de donn\u00E9es.",
    /*es*/ "%1 ya se est\u00E1 ejecutando para este usuario, con otra carpeta de datos.",
    /*it*/ "%1 \u00E8 gi\u00E0 in esecuzione per questo utente, su un'altra cartella dei dati.",
    /*da*/ "%1 k\u00F8rer allerede for denne bruger, med en anden datamappe.",
    /*sv*/ "%1 k\u00F6rs redan f\u00F6r den h\u00E4r anv\u00E4ndaren, med en annan datamapp."};
// Follows SAlreadyRunning when the running program answered.
const TLanguageStrings SBroughtForward = {
    "Its window has been brought to the front.",
    /*nl*/ "Het venster ervan is naar voren gehaald.",
    /*de*/ "Sein Fenster wurde in den Vordergrund geholt.",
    /*fr*/ "Sa fen\u00EAtre a \u00E9t\u00E9 mise au premier plan.",
    /*es*/ "",
    /*it*/ "La sua finestra \u00E8 stata portata in primo piano.",
    /*da*/ "Vinduet er hentet frem.",
    /*sv*/ "F\u00F6nstret har h\u00E4mtats fram."};

QString WithDelimiter(const QString &folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString CommonDataPath() {
    QString path;
    GetSpecialFolderPath(CommonAppData, path);
    return path;
}

// While alive: every reported exception is also shown to the user, as the application's
// own exception handling does.
class TExceptionBoxScope {
public:
    TExceptionBoxScope() {
        FPrevious = SetExceptionListener([this](const QString &className, const QString &message) {
            if (FPrevious) FPrevious(className, message);
            if (FShowing) return;  // an exception while the box is open is in the log only
            FShowing = true;
            MsgBox(message.isEmpty() ? className : message, mtError, MsgButtons({mbOK}));
            FShowing = false;
        });
    }
    ~TExceptionBoxScope() { SetExceptionListener(std::move(FPrevious)); }

private:
    TExceptionListener FPrevious;
    bool FShowing = false;
};

// The palette colours are registered with the night screen for the whole run.
class TPaletteScope {
public:
    TPaletteScope() {
        RegisterPaletteColors(NightScreen());
        RegisterUtilsColors(NightScreen());
    }
    ~TPaletteScope() {
        UnregisterUtilsColors(NightScreen());
        UnregisterPaletteColors(NightScreen());
    }
};

// A start that ends before the main window was shown leaves no splash behind.
struct TSplashScope {
    ~TSplashScope() { delete Splash(); }
};

void OnTerminationSignal() {
    RejectModalDialogs();
    if (TFormMarivo6Main *main = TFormMarivo6Main::Current())
        main->CloseOnRequest();
    else
        ApplicationTerminate();  // nothing to close yet: "ExecState" stays as it is
}

// The close-error dialog's "Find": the program's update dialog, from the same slot the Help
// menu's update command uses (the program ends after it either way).
bool CheckForUpdate(QString &updateFile, bool option, bool noStart) {
    const TMainDialogs dialogs = ProgramDialogs();
    return dialogs.CheckUpdates && dialogs.CheckUpdates(nullptr, updateFile, option ? 1 : 0, noStart);
}

// A later start on the same data folder asks for this run's window: the main window comes
// to the front, and the question in front of it, if one is open, stays in front of it.
void ComeForward() {
    QWidget *main = TFormMarivo6Main::Current();
    bool mainForward = false;
    for (QWidget *window : {main, QApplication::activeModalWidget()}) {
        if (!window || !window->isVisible()) continue;
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        window->raise();
        window->activateWindow();
        mainForward = mainForward || window == main;
    }
    if (mainForward) qCInfo(lcStartup) << "brought to the front for a second start";
}

QIcon ApplicationIcon() {
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x13, 0x3C, 0x6E));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(2, 2, 60, 60));
    p.setBrush(QColor(0xE8, 0x4A, 0x3C));
    p.drawPolygon(QPolygonF({QPointF(32, 6), QPointF(40, 32), QPointF(24, 32)}));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({QPointF(32, 58), QPointF(40, 32), QPointF(24, 32)}));
    return QIcon(pixmap);
}

}  // namespace

TExecState ReadExecState() {
    switch (RegReadIntegerDef(GetAppReg(), AppRegRoot::Product, QString(), RegName(u"ExecState"), 0)) {
    case 1: return TExecState::Running;
    case 2: return TExecState::TerminatedByLibrary;
    default: return TExecState::None;
    }
}

void WriteExecState(TExecState state) {
    int32_t value = 0;
    if (state == TExecState::Running) value = 1;
    if (state == TExecState::TerminatedByLibrary) value = 2;
    int32_t err = 0;
    RegWriteInteger(GetAppReg(), AppRegRoot::Product, QString(), RegName(u"ExecState"), value, err);
    RaiseIfError(err);
}

QString StartDataFolder(const TStartOptions &options) {
    if (!options.DataFolder.isEmpty()) return WithDelimiter(options.DataFolder);
    return CommonDataPath() + QStringLiteral("/Korvane/Marivo/Ostrel/");
}

QString StartSharedFolder(const TStartOptions &options) {
    if (!options.DataFolder.isEmpty()) return WithDelimiter(options.DataFolder);
    return CommonDataPath() + QStringLiteral("/Korvane/");
}

bool CheckPreviousRun(const TUpdateCheck &updateCheck) {
    const TExecState state = ReadExecState();
    if (state != TExecState::None) {
        qCInfo(lcStartup) << "asking about the previous run";
        const int answer = ShowCloseError(state);
        if (answer == 1) return false;  // the old state stays: the question comes again
        if (answer == 2) {
            QString updateFile;
            if (updateCheck) updateCheck(updateFile, false, false);
            return false;
        }
    }
    WriteExecState(TExecState::Running);
    return true;
}

QString SelectHelpFile(int32_t language, const QString &dataFolder, const QString &installedHelp) {
    const QString page = QStringLiteral("/index.html");
    if (language == KvLang::Dutch && !dataFolder.isEmpty()) {
        const QString dutch = WithDelimiter(dataFolder) + QStringLiteral("Help/nl") + page;
        if (QFileInfo::exists(dutch)) return dutch;
    }
    if (installedHelp.isEmpty()) return {};
    for (int32_t candidate : {language, KvLang::English}) {
        const QString file = installedHelp + QLatin1Char('/') +
                             LanguageToLanguageIDA(candidate) + page;
        if (QFileInfo::exists(file)) return file;
    }
    return {};
}

QString ChooseHelpFile(int32_t language, const QString &dataFolder) {
    const QString help = SelectHelpFile(language, dataFolder, GetHTMLHelper().HelpRoot());
    // The help root holds one folder per language.
    if (!help.isEmpty()) GetHTMLHelper().SetHelpRoot(QFileInfo(QFileInfo(help).absolutePath()).absolutePath());
    GetHelpManager().SetHelpFile(help);
    return help;
}

namespace {

// The log names the window and the page it shows, so that a run from outside can tell
// the help was found.
void ShowMainWindowHelp() {
    THelpManager &help = GetHelpManager();
    if (!help.ShowHelpContext(MainWindowHelpContext) || !help.HelpWindow()) return;
    const TWBContainer *page = help.HelpWindow()->Browser;
    qCInfo(lcStartup).noquote() << "help shown:" << help.HelpWindow()->windowTitle() << "|"
                                << page->documentTitle() << "|" << page->source().toLocalFile();
}

}  // namespace

int StartUp(uint16_t day, uint16_t month, uint16_t year, const TStartOptions &options) {
    // Large blocks (chart tiles, the chart's drawing planes, decoded pictures) go back to the
    // system when they are released: left to itself the allocator raises this threshold
    // after the first such release and keeps the memory of later ones in the heap.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    TPaletteScope palette;
    TExceptionBoxScope exceptionBox;
    TTerminationSignals terminationSignals(OnTerminationSignal);
    TSplashScope splash;
    try {
        SetWaypointTypeChooser(&TFormWaypointEditType::Execute);
        QApplication::setWindowIcon(ApplicationIcon());
        const QString identity = QStringLiteral("TFormMarivo6Main") + QStringLiteral("Ostrel");
        if (!InitApplicationA(identity, day, month, year)) return 0;
        // Settings that were lost or cannot be kept are the user's to know, not a log line's.
        TStrWOut settingsNotice;
        AppRegTakeStartNotice(settingsNotice.get());
        if (!settingsNotice.Text().isEmpty())
            MsgBox(settingsNotice.Text(), mtWarning, MsgButtons({mbOK}));
        QCoreApplication::setApplicationName(ProgInfoGetTitle());
        LoadQtTranslations(GetCurrentLanguage());
        // Before anything reads or writes the data folder, and before the state of the last
        // run is read: a run still working with the user's settings has "running" stored,
        // which is no crash.
        TSingleRun singleRun(StartDataFolder(options), UserSettingsFolder());
        if (!singleRun.Take()) {
            QString text = LanguageText(singleRun.Holder() == TSingleRun::THolder::User ? SAlreadyRunningForUser
                                                                                        : SAlreadyRunning)
                               .arg(ProgInfoGetTitle());
            if (singleRun.AskHolderToComeForward(ComeForwardWaitMs))
                text += QLatin1Char(' ') + LanguageText(SBroughtForward);
            qCInfo(lcStartup).noquote() << "already running:" << text;
            MsgBox(text, mtInformation, MsgButtons({mbOK}));
            return 0;
        }
        singleRun.OnComeForward = ComeForward;
        // An update killed midway is completed or undone before anything reads the help.
        CompleteInterruptedUpdates(StartDataFolder(options));
        ChooseHelpFile(GetCurrentLanguage(), StartDataFolder(options));
        if (!CheckPreviousRun(CheckForUpdate)) return 0;

        TFormMarivo6Main main(options);
        if (!main.StartFailed()) {
            main.show();
            if (options.ShowHelp) ShowMainWindowHelp();
        }
        RunMessageLoop();
        if (TerminatedByLibrary()) WriteExecState(TExecState::TerminatedByLibrary);
        return main.StartFailed() ? 1 : 0;
    } catch (...) {
        ReportCurrentException();
        return 1;
    }
}

void AnswerBothTrueCallback(bool *a, bool *b) {
    *a = true;
    *b = true;
}

namespace {

TColor *const UtilsColors[] = {&AlternateRowColor, &SelectedBackColor, &ValidBackColor,
                               &InvalidTextColor};
uint32_t *const UtilsARGBColors[] = {&IconBackColor1, &IconBackColor2};

}  // namespace

void RegisterUtilsColors(INightScreen *nightScreen) {
    if (!nightScreen) return;
    for (TColor *c : UtilsColors) nightScreen->AddColor(c);
    for (uint32_t *c : UtilsARGBColors) nightScreen->AddColorARGB(c);
}

void UnregisterUtilsColors(INightScreen *nightScreen) {
    if (!nightScreen) return;
    for (TColor *c : UtilsColors) nightScreen->RemoveColor(c);
    for (uint32_t *c : UtilsARGBColors) nightScreen->RemoveColorARGB(c);
}
