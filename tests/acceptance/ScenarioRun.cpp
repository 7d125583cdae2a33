/*
 * Lets a test drive the real program from inside its own message loop. Steps are queued with
 * When() or WhenReady(), each a readiness check and an action. Run() starts a 20 ms timer and then
 * StartUp(), whose loop fires Poll(). Poll() runs the next step once its check holds, or fails the
 * test and ends the program when the wait runs out. While the runner lives, every message box goes
 * to a prompter that records its text and clicks a button. The free helpers find actions, the
 * chart and its drawn state, and save screenshots.
 */
#include "ScenarioRun.h"

#include "DesktopSession.h"

#include "base/files/KvFiles.h"
#include "navenv/MarivoFrames.h"
#include "chartview/NavViewerControl.h"
#include "shell/FrmMarivo6Main.h"
#include "shell/KvAppInit.h"
#include "navenv/MarivoNavEnv.h"
#include "navenv/MarivoUtils.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace acceptance {

namespace {

// Both the timer interval and the amount added to the wait of an unready step, so a timeout counts
// polls rather than measured time.
constexpr int PollMs = 20;

// On a desktop of its own, what Qt and the X server hold of the main window and of each
// panel shown floating, and the screen saved: why a step that waits for them never came.
QString DesktopFacts(TFormMarivo6Main &main) {
    // Outside its own desktop session there is nothing to add, and the failure message stays as it
    // is.
    if (!InsideDesktopSession()) return {};
    DesktopScreenShot(QStringLiteral("step-never-reached"));
    QString facts = QStringLiteral("; ") + WindowFacts(&main);
    for (const QDockWidget *panel : main.Panels())
        if (panel && panel->isFloating() && !panel->isHidden()) facts += QStringLiteral("; ") + WindowFacts(panel);
    return facts;
}

// Ready means the window is shown and its navigation environment has finished its deferred start.
bool MainReady(TFormMarivo6Main &main) {
    return main.isVisible() && main.NavEnv() && main.NavEnv()->State == NavEnvState::Ready;
}

}  // namespace

TScenarioRun::TScenarioRun() {
    // Installed for the runner's whole life. It clicks the button Answer names, or the form's
    // first button, and returns the form's result. A form with no buttons gives mrNone without a
    // click.
    FOldPrompter = SetMsgBoxPrompter([this](TMessageForm &form) {
        Messages << form.MessageLabel()->text();
        QPushButton *button = form.Button(Answer);
        const auto &kinds = form.ButtonKinds();
        if (!button && !kinds.empty()) button = form.Button(kinds.front());
        if (!button) return int(mrNone);
        button->click();
        return form.result();
    });
}

TScenarioRun::~TScenarioRun() {
    // Puts back the prompter that was there before and resets the application's terminated state
    // for a later StartUp in the same process.
    SetMsgBoxPrompter(std::move(FOldPrompter));
    SetApplicationTerminated(false);
}

void TScenarioRun::WhenReady(const QString &what, std::function<void(TFormMarivo6Main &)> act) {
    When(what, MainReady, std::move(act));
}

void TScenarioRun::When(const QString &what, std::function<bool(TFormMarivo6Main &)> ready,
                        std::function<void(TFormMarivo6Main &)> act, int timeoutMs) {
    // Steps run in the order they were added, each once.
    FSteps.push_back(TStep{what, std::move(ready), std::move(act), timeoutMs});
}

void TScenarioRun::Close() {
    WhenReady(QStringLiteral("close the window"), [this](TFormMarivo6Main &main) {
        // The close asks a question: Yes answers it, and Answer stays Yes for any box after it.
        Answer = mbYes;
        main.close();
    });
}

int TScenarioRun::Run(const TStartOptions &options) {
    // Only the position and the wait restart. The queued steps stay, so a second Run() replays the
    // same list.
    FNext = 0;
    FWaited = 0;
    QTimer timer;
    timer.setInterval(PollMs);
    QObject::connect(&timer, &QTimer::timeout, [this] { Poll(); });
    timer.start();
    // StartUp() returns only when the program ends, so every step runs inside this call from the
    // timer.
    const int result = StartUp(21, 3, 2024, options);
    timer.stop();
    // A step left unrun means the program ended on its own first, and the failure names that step.
    EXPECT_TRUE(Finished()) << "the program ended before step \""
                            << (Finished() ? QString() : FSteps[FNext].What).toStdString() << "\"";
    return result;
}

void TScenarioRun::Poll() {
    // A step that opens a modal dialog runs the loop inside it; the next poll waits for it.
    if (FBusy || Finished()) return;
    TFormMarivo6Main *main = TFormMarivo6Main::Current();
    TStep &step = FSteps[FNext];
    // The wait grows only while the step is not ready and is reset once it is. With a 1000 ms
    // timeout, the 50th unready poll fails it.
    if (!main || !step.Ready(*main)) {
        if ((FWaited += PollMs) < step.TimeoutMs) return;
        ADD_FAILURE() << "never got to step \"" << step.What.toStdString() << "\"" << (main ? DesktopFacts(*main).toStdString() : std::string());
        // Marks every step done so later polls return, and the ADD_FAILURE above is the only
        // report.
        FNext = FSteps.size();
        ApplicationTerminate();
        return;
    }
    FWaited = 0;
    // Advanced and marked busy before the action, so a poll from a dialog's nested loop neither
    // reruns this step nor starts the next.
    ++FNext;
    FBusy = true;
    // Each failure inside the action carries the step's name.
    SCOPED_TRACE(step.What.toStdString());
    step.Act(*main);
    FBusy = false;
}

QAction *UserAction(TFormMarivo6Main &main, const char *name) {
    // A missing action is reported by name, and the caller still gets nullptr.
    QAction *a = main.Action(name);
    EXPECT_TRUE(a) << name;
    if (a) {
        EXPECT_TRUE(a->isEnabled()) << name << " is not enabled";
    }
    return a;
}

TNavViewerControl *Chart(TFormMarivo6Main &main) {
    return main.ViewerMain() ? main.ViewerMain()->ViewerControl() : nullptr;
}

bool ChartsDrawn(TFormMarivo6Main &main) {
    TNavViewerControl *chart = Chart(main);
    // More than a quarter of the pixels must be drawn: for an 800 by 600 chart, more than 120000.
    return chart && chart->isVisible() && DrawnPixels(chart->grab().toImage()) > chart->width() * chart->height() / 4;
}

void Screenshot(QWidget *window, const QString &name) {
    const QString dir = QStringLiteral(MARIVO_BINARY_DIR "/acceptance");
    QDir().mkpath(dir);
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    // Offscreen runs get the plain name. Another platform, such as xcb, gives name-xcb.png.
    const QString suffix = platform == QLatin1String("offscreen") ? QString() : QStringLiteral("-") + platform;
    EXPECT_TRUE(window->grab().save(dir + QLatin1Char('/') + name + suffix + QStringLiteral(".png"))) << name.toStdString();
}

}  // namespace acceptance
