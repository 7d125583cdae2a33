// A first start on a desktop whose window manager draws a title bar: the main window is placed
// with its whole frame inside the screen's work area, so the skipper can grab the title bar
// and the window's edges. The frame is the one the window manager drew, as Qt reads it back
// from the X server.
#include "DesktopSession.h"
#include "FirstStart.h"
#include "ScenarioRun.h"
#include "TestSupport.h"

#include "shell/FrmMarivo6Main.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

namespace {

QString Describe(const QRect &r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

void FirstPlacementOnTheDesktop() {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ASSERT_EQ(acceptance::WindowManagerName(), QStringLiteral("Openbox"));
    acceptance::TFirstStart machine(QStringLiteral("desktop-first-placement"));
    ASSERT_FALSE(machine.Options.DataFolder.isEmpty());
    int asked = 0;
    auto oldLanguage = TFormLanguage::SetPrompter(acceptance::PickLanguage(QStringLiteral("English"), &asked));
    acceptance::TScenarioRun run;
    run.When(
        QStringLiteral("the main window is framed by the window manager"),
        [](TFormMarivo6Main &main) { return main.isVisible() && acceptance::Framed(&main); },
        [](TFormMarivo6Main &main) {
            const QRect available = main.screen()->availableGeometry();
            EXPECT_TRUE(QTest::qWaitFor([&] { return available.contains(acceptance::WindowFrame(&main)); },
                                        testsupport::PatientWaitMs))
                << "frame " << Describe(acceptance::WindowFrame(&main)).toStdString() << " on the work area "
                << Describe(available).toStdString();
            EXPECT_GE(acceptance::WindowFrame(&main).top(), available.top()) << "the title bar within reach";
        });
    run.Close();
    EXPECT_EQ(run.Run(machine.Options), 0);
    TFormLanguage::SetPrompter(std::move(oldLanguage));
    EXPECT_EQ(asked, 1);
}

}  // namespace

TEST(Desktop, FirstStartPlacesTheMainWindowsFrameInsideTheScreen) {
    if (acceptance::InsideDesktopSession()) {
        FirstPlacementOnTheDesktop();
        return;
    }
    acceptance::TDesktopSession desktop(1600, 1000);
    ASSERT_TRUE(desktop.Started()) << desktop.Error().toStdString();
    const auto *test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString name = QStringLiteral("%1.%2").arg(QLatin1String(test->test_suite_name()), QLatin1String(test->name()));
    EXPECT_EQ(desktop.RunTest(name, 240000), 0) << "the scenario on display " << desktop.Display().toStdString();
}
