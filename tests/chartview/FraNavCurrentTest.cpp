// The instruments information panel over the real own ship: its two motion-model switches
// and what they store, its fixed height, the stored colour option.
#include "chartview/FraNavCurrent.h"

#include "base/registry/KvRegistry.h"
#include "base/settings/KvRegBoat.h"
#include "tests/navenv/NavEnvFixture.h"

#include <KvLibNav6/KvNavBoat.h>

#include <QCheckBox>
#include <QDockWidget>
#include <QMainWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Builds the own-ship environment and a main window with a dock on the right, so each panel under
// test sits in a real docked layout; the panel itself is only made when a test calls MakePanel.
class NavCurrentFixture : public NavEnvFixture {
protected:
    void SetUp() override {
        NavEnvFixture::SetUp();
        // Env has to exist before MakePanel, because the panel is built over *Env and keeps
        // working on it.
        Env = Make();
        Window = std::make_unique<QMainWindow>();
        Window->setCentralWidget(new QWidget(Window.get()));
        Dock = new QDockWidget(Window.get());
        Window->addDockWidget(Qt::RightDockWidgetArea, Dock);
    }
    void TearDown() override {
        // The window goes first: the panel belongs to the dock and so to the window, and deleting
        // the window removes the panel before the environment it was built over.
        Window.reset();
        Env.reset();
        NavEnvFixture::TearDown();
    }
    TFrameNavCurrent &MakePanel() {
        // The panel's parent is the dock. Every OnChange adds one to Changes, so a test can count
        // exactly how many user changes were reported.
        Panel = new TFrameNavCurrent(Dock, *Env);
        Panel->OnChange = [this](TFrameNavCurrent *) { ++Changes; };
        Dock->setWidget(Panel);
        Window->show();
        return *Panel;
    }
    // A missing value reads as false, so this returns true only when ZeroCurrent was actually
    // written as true.
    static bool StoredZeroCurrent() {
        return RegReadBoolDef(GetAppReg(), AppRegRoot::Product, QStringLiteral("Boat"), RegName(u"ZeroCurrent"), false);
    }
    INavBoatState *State() { return Env->Boat->GetState(); }

    std::unique_ptr<TMarivoNavEnv> Env;
    std::unique_ptr<QMainWindow> Window;
    QDockWidget *Dock = nullptr;
    TFrameNavCurrent *Panel = nullptr;
    int Changes = 0;
};

// Both switches are cleared first, so the stream box starts checked: checked means ZeroCurrent is
// false. One click must set the state, write it to the registry and report exactly one change.
TEST_F(NavCurrentFixture, StreamOffIsStoredAtOnceAndShownAgain) {
    State()->SetZeroCurrent(false);
    State()->SetZeroDrift(false);
    TFrameNavCurrent &panel = MakePanel();
    ASSERT_TRUE(panel.Stream()->isChecked());
    QTest::mouseClick(panel.Stream(), Qt::LeftButton);
    EXPECT_TRUE(State()->GetZeroCurrent());
    EXPECT_TRUE(StoredZeroCurrent()) << "stored with the click";
    EXPECT_EQ(Changes, 1);
    QTest::mouseClick(panel.Leeway(), Qt::LeftButton);
    EXPECT_TRUE(State()->GetZeroDrift());
    EXPECT_EQ(Changes, 2);

    // A new panel over the restored state shows the box off.
    State()->SetZeroCurrent(false);
    // Reading the boat state back from the registry must restore the ZeroCurrent that the click
    // stored, and it overrides the false set just above.
    RegReadBoatState(Env->Boat);
    EXPECT_TRUE(State()->GetZeroCurrent());
    // The old panel is deleted before MakePanel overwrites Panel. Changes keeps counting across
    // both panels.
    delete Panel;
    TFrameNavCurrent &again = MakePanel();
    EXPECT_FALSE(again.Stream()->isChecked());
    EXPECT_FALSE(again.Leeway()->isChecked());
}

// The stored value (true) and the state (false) are set against each other on purpose: if
// UpdateAll wrote the box back, the stored value would turn false and the check below would fail.
TEST_F(NavCurrentFixture, UpdateAllFollowsTheStateAndStoresNothing) {
    TFrameNavCurrent &panel = MakePanel();
    State()->SetZeroCurrent(false);
    int32_t err = 0;
    RegWriteBool(GetAppReg(), AppRegRoot::Product, QStringLiteral("Boat"), RegName(u"ZeroCurrent"), true, err);
    panel.UpdateAll();
    EXPECT_TRUE(panel.Stream()->isChecked());
    EXPECT_TRUE(StoredZeroCurrent()) << "UpdateAll stores nothing";
    EXPECT_EQ(Changes, 0) << "and fires nothing";
    // The leeway box stays usable only while the drift is not fixed.
    EXPECT_EQ(panel.Leeway()->isEnabled(), !State()->GetDriftFixed());
}

TEST_F(NavCurrentFixture, FixedHeightAndVectorColors) {
    TFrameNavCurrent &panel = MakePanel();
    // The height is 319 logical pixels scaled by the screen DPI, using integer division: 319 at 96
    // dpi, 478 at 144 dpi (45936 / 96 = 478.5, cut to 478).
    const int expected = (2 * 1 + 3 * 100 + 17) * panel.ScreenDpi() / 96;
    EXPECT_EQ(panel.Dock().AppliedHeight(), expected);
    EXPECT_EQ(panel.minimumHeight(), expected);
    EXPECT_EQ(panel.maximumHeight(), expected);
    EXPECT_TRUE(panel.VectorColors()->isChecked()) << "on by default";
    // When read, the default is true, so the expectation below passes only if the click really
    // stored false under Desktop\FloatWindowNavCurrent.
    QTest::mouseClick(panel.VectorColors(), Qt::LeftButton);
    EXPECT_FALSE(RegReadBoolDef(GetAppReg(), AppRegRoot::Product, QStringLiteral("Desktop\\FloatWindowNavCurrent"),
                                RegName(u"VectorColors"), true));
}

}  // namespace
