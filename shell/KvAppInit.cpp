/*
 * Hands the program's identity and four callbacks to the core library, and owns the application's
 * end. Two file-level flags tie the pieces together: GTerminatedByLibrary records a termination
 * request from the library, and GLoopRunning tells ApplicationTerminate whether there is a running
 * loop to exit. RunMessageLoop registers ApplicationTerminate as the program's termination routine
 * and returns 0 at once when termination was requested before, so an early request keeps the loop
 * from ever starting.
 */
#include "shell/KvAppInit.h"

#include "base/files/KvFiles.h"
#include "base/kvlib/KvExceptions.h"
#include "base/kvlib/KvProgInfo.h"
#include "base/kvlib/KvStrings.h"
#include "navenv/FrmLanguage.h"
#include "navenv/MarivoUtils.h"
#include "navenv/StartUpHooks.h"

#include <KvLibNav6/KvAppReg.h>
#include <KvLibNav6/KvLanguage.h>

#include <QCoreApplication>
#include <QStandardPaths>

namespace {

// The product's place in the settings, and the folder of the user's settings file with it.
const QString ProductSubPath = QStringLiteral("Marivo\\Ostrel");

bool GTerminatedByLibrary = false;
// True only while RunMessageLoop is inside exec; at any other time ApplicationTerminate only marks
// the application as terminated.
bool GLoopRunning = false;

}  // namespace

void LanguageChoiceCallback(int32_t *language, bool *cancelled) {
    try {
        *cancelled = !ChooseLanguage(GetAvailableLanguages(), *language);
    } catch (...) {
        *cancelled = true;
        // Any exception counts as a cancelled choice, so the library never receives a language
        // that was not chosen.
        ReportCurrentException();
    }
}

// Qt has no application idle handler to remove.
void IdleResetCallback() {}

void TerminationRequestCallback() {
    GTerminatedByLibrary = true;
    ApplicationTerminate();
}

bool InitApplicationA(const QString &identity, uint16_t day, uint16_t month, uint16_t year) {
    const TGUID product = ProgInfoGetProductGUID();
    return InitApplication(239, 0, &product, StrW(ProductSubPath), day, month,
                           year, year, month, day, LanguageChoiceCallback, AnswerBothTrueCallback,
                           IdleResetCallback, TerminationRequestCallback, StrW(identity), 9);
}

QString UserSettingsFolder() {
    // With ProductSubPath "Marivo\Ostrel" this yields <config>/Korvane/Marivo/Ostrel, the
    // backslash of the registry form turned into a path slash.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Korvane/") +
           QString(ProductSubPath).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

bool TerminatedByLibrary() {
    return GTerminatedByLibrary;
}

void SetTerminatedByLibrary(bool terminated) {
    GTerminatedByLibrary = terminated;
}

void ApplicationTerminate() {
    SetApplicationTerminated(true);
    // exit, not quit: quit would first try to close the windows, which may ask questions.
    if (GLoopRunning) QCoreApplication::exit(0);
}

int RunMessageLoop() {
    if (ApplicationTerminated()) return 0;
    SetProgramTermination(ApplicationTerminate);
    GLoopRunning = true;
    const int result = QCoreApplication::exec();
    GLoopRunning = false;
    return result;
}
