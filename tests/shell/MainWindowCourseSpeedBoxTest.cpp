// The course and speed box in the corner of the main chart shows only what the ship is doing
// now: a course and speed kept from an earlier run, started without a receiver, is not shown
// as if it were sailed. The real main window on the demo data.
#include "MainWindowScope.h"
#include "TestSupport.h"

#include "base/registry/KvRegistry.h"
#include "chartview/FraViewer.h"
#include "chartview/NavViewerControl.h"

#include <KvLibNav6/KvAppReg.h>
#include <KvLibNav6/KvNavBoat.h>

#include <QImage>
#include <QTest>
#include <cmath>

namespace {

class MainWindowCourseSpeedBox : public shelltest::TMainWindowTest {
protected:
    MainWindowCourseSpeedBox() : TMainWindowTest(QStringLiteral("coursespeedbox"), mrYes) {}

    // What an earlier run stored as it ended: the ship in the demo area, sailing
    // courseDeg at speedMS.
    void StoreEarlierRun(double courseDeg, double speedMS) {
        int32_t err = 0;
        const auto write = [&](const QString &name, double value) {
            RegWriteDouble(GetAppReg(), AppRegRoot::Product, QStringLiteral("Boat"), RegName(name), value, err);
            EXPECT_EQ(err, 0) << name.toStdString();
        };
        write(QStringLiteral("LastLat"), 52.94 * M_PI / 180.0);
        write(QStringLiteral("LastLong"), 4.31 * M_PI / 180.0);
        write(QStringLiteral("LastVAbs L"), speedMS);
        write(QStringLiteral("LastVAbs A"), courseDeg * M_PI / 180.0);
    }
};

TEST_F(MainWindowCourseSpeedBox, ACourseAndSpeedOfAnEarlierRunAreNotShownAsSailedUntilTheShipMovesAgain) {
    StoreEarlierRun(90.0, 2.5);  // COG 090°, SOG 9.0 km/h
    MakeRunning();
    ASSERT_TRUE(WaitForChart());
    ASSERT_TRUE(Env().Boat->GetNavigationState() == 0) << "no receiver and no simulator";
    Flush();
    const QImage first = CourseSpeedBoxInk();
    ASSERT_FALSE(first.isNull());
    shelltest::SaveScreenshot(Main.get(), QStringLiteral("course-speed-box-no-receiver"));

    // Another earlier run, another course and speed: the box of a ship without a receiver
    // reads the same, as the values it would show are not the ship's.
    Main.reset();
    StoreEarlierRun(215.0, 5.0);
    MakeRunning();
    ASSERT_TRUE(WaitForChart());
    Flush();
    EXPECT_EQ(CourseSpeedBoxInk(), first) << "the stored course and speed are not shown";

    // Sailing again (the simulator): the box shows the course and speed sailed.
    ASSERT_TRUE(Env().StartNavigation(true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Env().Boat->GetNavigationState() != 0; }, testsupport::PatientWaitMs));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            Main->ViewerMain()->ViewerControl()->update();
            Flush();
            return CourseSpeedBoxInk() != first;
        },
        testsupport::PatientWaitMs))
        << "the course and speed sailed are shown";
    shelltest::SaveScreenshot(Main.get(), QStringLiteral("course-speed-box-simulating"));
}

}  // namespace
