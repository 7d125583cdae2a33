// The route settings in the running program: the panel gets the route that enters route
// editing, and the ship and planner commands open their dialogs and apply what OK returns.
#include "MainWindowScope.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "base/controls/KvEdits.h"
#include "base/dialogs/KvMsgBox.h"
#include "base/settings/KvRegBoat.h"
#include "routes/FraRouteSettings.h"
#include "routes/FrmSettingsPlanner.h"
#include "routes/FrmSettingsShip.h"
#include "shell/FrmMarivo6Main.h"
#include "navenv/MarivoNavEnv.h"

#include <KvLibNav6/KvBoatDef.h>
#include <KvLibNav6/KvPlanner.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

namespace {

class MainWindowRouteSettings : public shelltest::TMainWindowTest {
protected:
    MainWindowRouteSettings() : TMainWindowTest(QStringLiteral("routesettings"), mrNo) {}
    // The base setup is asserted first, so MakeRunning is never reached when it fails fatally.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(TMainWindowTest::SetUp());
        MakeRunning();
    }
    // Both prompters are cleared after each test because their lambdas capture the test's local
    // counters by reference, and those locals are gone once the test ends.
    void TearDown() override {
        TMainWindowTest::TearDown();
        TFormSettingsShip::SetPrompter(nullptr);
        TFormSettingsPlanner::SetPrompter(nullptr);
    }
    // Returns nullptr when no dock of that name exists, or when its widget is not a
    // TFrameRouteSettings, since qobject_cast yields null for another type.
    TFrameRouteSettings *Panel() const {
        QDockWidget *dock = Main->Panel(QStringLiteral("DockablePanelRouteSettings"));
        return dock ? qobject_cast<TFrameRouteSettings *>(dock->widget()) : nullptr;
    }
};

TEST_F(MainWindowRouteSettings, ThePanelFollowsRouteEditing) {
    TFrameRouteSettings *panel = Panel();
    ASSERT_TRUE(panel) << "the frame fills its dock panel";
    EXPECT_EQ(panel->Route(), nullptr);
    TMarivoNavEnv &env = *Main->NavEnv();
    IWptRoute *route = env.UserDatabase->NewRoute(45000.0);
    // The planner page is chosen first, so the switch back to the general page on entering route
    // editing is visible to the last check.
    panel->PageControl->setCurrentIndex(TFrameRouteSettings::PagePlanner);
    env.BeginRouteEdit(route, nullptr, nullptr, 0.0, false);
    // The panel learns of the edited route through posted events, which are delivered here before
    // the checks run.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(panel->Route(), route);
    EXPECT_EQ(panel->PageControl->currentIndex(), int(TFrameRouteSettings::PageGeneral));
}

TEST_F(MainWindowRouteSettings, ShipAndPlannerCommandsApplyWhatOkReturns) {
    TMarivoNavEnv &env = *Main->NavEnv();
    int ship = 0, planner = 0;
    // The prompter is called in place of the dialog's modal run: it types a height, clicks OK and
    // returns the dialog's result for the command to apply.
    TFormSettingsShip::SetPrompter([&](TFormSettingsShip &f) {
        ++ship;
        EXPECT_EQ(f.PageControl->currentIndex(), int(TFormSettingsShip::PageGeneral));
        f.EditHeight->setText(QStringLiteral("3.4"));
        f.ButtonOk->click();
        return f.result();
    });
    QAction *shipAction = Main->Action("ActionFilePropertiesShip");
    // Asserted so that a missing or disabled action stops the test before trigger is called.
    ASSERT_TRUE(shipAction && shipAction->isEnabled());
    shipAction->trigger();
    EXPECT_EQ(ship, 1);
    EXPECT_FLOAT_EQ(env.GetBoatDef(0)->GetHeightStepped(), 3.4f);

    TFormSettingsPlanner::SetPrompter([&](TFormSettingsPlanner &f) {
        ++planner;
        f.TrackBarTimeLock->setValue(25);
        f.ButtonOk->click();
        return f.result();
    });
    QAction *plannerAction = Main->Action("ActionFilePropertiesPlanner");
    ASSERT_TRUE(plannerAction && plannerAction->isEnabled());
    plannerAction->trigger();
    EXPECT_EQ(planner, 1);
    // A slider value of 25 is expected to give a lock wait time of 1500, that is 25 × 60.
    EXPECT_EQ(env.Planner->GetLockWaitTime(), 1500);
}

}  // namespace
