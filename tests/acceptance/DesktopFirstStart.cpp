/*
 * Decides when a dock panel counts as shown on a desktop whose window manager frames it, and
 * builds the first-start scenario on such a desktop. PanelShownSoon polls PanelShown and, on
 * failure, leaves a screenshot and the panel's window facts. TDesktopFirstStart installs an
 * English language picker for its lifetime and restores the old one when it is destroyed.
 * Scenarios add their steps to Run, then end it through CloseAndRun or CloseAndRunAgain.
 */
#include "DesktopFirstStart.h"

#include "DesktopSession.h"
#include "RoutePlanning.h"

#include "base/files/KvFiles.h"
#include "navenv/MarivoNavEnv.h"
#include "shell/FrmMarivo6Main.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDockWidget>
#include <QTest>

namespace acceptance {

bool PanelShown(const QDockWidget *panel) {
    // A panel the manager has not sized yet reads 1 x 1, so a side of 1 or less is not yet shown.
    if (!panel || !Exposed(panel) || panel->width() <= 1 || panel->height() <= 1) return false;
    // The manager's frame is around the panel: no margin below zero.
    const QRect frame = WindowFrame(panel);
    return frame.contains(panel->geometry());
}

::testing::AssertionResult PanelShownSoon(const QDockWidget *panel, int timeoutMs) {
    // A null panel never counts as shown, so it fails only after the whole timeout has passed.
    if (QTest::qWaitFor([&] { return PanelShown(panel); }, timeoutMs)) return ::testing::AssertionSuccess();
    if (!panel) return ::testing::AssertionFailure() << "no panel";
    DesktopScreenShot(panel->objectName() + QStringLiteral("-not-shown"));
    // Integer division reports whole seconds: 30000 ms reads "30 s", 1500 ms reads "1 s".
    return ::testing::AssertionFailure() << "not shown in " << timeoutMs / 1000 << " s: " << WindowFacts(panel).toStdString();
}

bool RouteExplorerShown(TFormMarivo6Main &main) {
    // Each check must hold at once: the nav environment is Ready, no modal dialog is open, and the
    // panel named DockablePanelNavInfo is shown.
    return main.NavEnv() && main.NavEnv()->State == NavEnvState::Ready && !QApplication::activeModalWidget() &&
           PanelShown(main.Panel(QStringLiteral("DockablePanelNavInfo")));
}

// FAsked is zero before the picker gets its address, and each language prompt the program shows
// adds one to it.
TDesktopFirstStart::TDesktopFirstStart(const QString &name)
    : FMachine(name), FNetwork(demo::BuildDemoNetwork()),
      FOldLanguage(TFormLanguage::SetPrompter(PickLanguage(QStringLiteral("English"), &FAsked))) {}

TDesktopFirstStart::~TDesktopFirstStart() {
    // Puts back the language prompter that was in place before the constructor replaced it.
    TFormLanguage::SetPrompter(std::move(FOldLanguage));
}

const demo::TMarina &TDesktopFirstStart::Haven() const {
    return Marina(FNetwork, QStringLiteral("Saltmere Yacht Haven"));
}

void TDesktopFirstStart::PlanTheDaysRoute() {
    PlanRouteWithThePlanner(Run, QStringLiteral("3.0"), Haven(), Marina(FNetwork, QStringLiteral("Dunmeer Marina")));
}

void TDesktopFirstStart::CloseAndRun() {
    CloseAndRunAgain(Run);
}

void TDesktopFirstStart::CloseAndRunAgain(TScenarioRun &session) {
    // The session before ended the application; this one starts it anew.
    SetApplicationTerminated(false);
    session.Close();
    // Run returns the program's exit code; 0 means it ended without an error.
    EXPECT_EQ(session.Run(FMachine.Options), 0);
}

}  // namespace acceptance
