// What the scenarios on a desktop of their own share: a first start in English on a working
// morning, the day's route planned with the planner, and when a panel counts as shown on a
// desktop where the window manager frames it.
#pragma once

#include "FirstStart.h"
#include "ScenarioRun.h"

#include "DemoData.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QString>

class QDockWidget;
class TFormMarivo6Main;

namespace acceptance {

// Shown with its real size: exposed comes first, and on a loaded desktop the window manager
// frames a floating panel some time after; until then its frame reads 1 x 1. The frame is
// the one the window system reports now (WindowFrame), which follows the manager's frame.
bool PanelShown(const QDockWidget *panel);
// Waits for PanelShown; when it does not come, says what Qt and the X server hold of the
// panel and saves the desktop as <build>/acceptance/<panel>-not-shown.png.
::testing::AssertionResult PanelShownSoon(const QDockWidget *panel, int timeoutMs = testsupport::PatientWaitMs);
// The Route explorer shown once the start is through, with no dialog open over it.
bool RouteExplorerShown(TFormMarivo6Main &main);

// A machine where the program never ran, English picked when the program asks, and the steps
// of the run added by the scenario.
class TDesktopFirstStart {
public:
    explicit TDesktopFirstStart(const QString &name);
    ~TDesktopFirstStart();
    TDesktopFirstStart(const TDesktopFirstStart &) = delete;
    TDesktopFirstStart &operator=(const TDesktopFirstStart &) = delete;

    // Adds the steps of the day's route, planned with the planner for a boat 3 m high from
    // Saltmere Yacht Haven to Dunmeer Marina.
    void PlanTheDaysRoute();
    const demo::TMarina &Haven() const;
    // The data folder of the program on this machine.
    const QString &DataFolder() const { return FMachine.Options.DataFolder; }
    // The skipper closes the window; the program ends without an error.
    void CloseAndRun();
    // A later session on the same machine: the settings and data the runs before left.
    void CloseAndRunAgain(TScenarioRun &session);

private:
    TFirstStart FMachine;
    testsupport::TWorkingMorningClock FMorning;
    const demo::TNetwork FNetwork;
    int FAsked = 0;
    TFormLanguage::TPrompter FOldLanguage;

public:
    TScenarioRun Run;
};

}  // namespace acceptance
