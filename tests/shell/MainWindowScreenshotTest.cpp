// The main window as the program makes it, on the demo data at 1280 × 800, by day and by
// night, written for a look by eye.
#include "MainWindowFakes.h"
#include "MainWindowScope.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "base/dialogs/KvMsgBox.h"
#include "base/files/KvFiles.h"
#include "base/graphics/KvNightScreen.h"
#include "shell/FrmMarivo6Main.h"
#include "shell/FrmMsgDisclaimer.h"
#include "navenv/MarivoNavEnv.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDockWidget>
#include <QLabel>
#include <QTest>

TEST(MainWindowScreenshot, DayAndNight) {
    mainfakes::TLog log;  // outlives the window, whose stand-in frames write to it
    shelltest::TMainWindowScope scope(QStringLiteral("screenshot"), mrYes);
    ASSERT_TRUE(scope.Store.Opened());
    ASSERT_FALSE(scope.Options.DataFolder.isEmpty());
    // An empty panel stays hidden: the panels shown get a stand-in until their frames exist.
    TMainFrameFactories factories = ProgramFrameFactories();
    if (!factories.Routes)
        factories.Routes = mainfakes::Make<mainfakes::TFakeRoutes, IFrameRoutes>(log, "Routes");
    if (!factories.NavInfo)
        factories.NavInfo = mainfakes::Make<mainfakes::TFakeNavInfo, IFrameNavInfo>(log, "NavInfo");
    scope.UseFrames(std::move(factories));
    const struct { const char *name; bool night; } cases[] = {{"main-window-day", false},
                                                              {"main-window-night", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        NightScreen()->SetActive(c.night);
        scope.Make();
        std::unique_ptr<TFormMarivo6Main> &main = scope.Main;
        ASSERT_NE(main->NavEnv(), nullptr);
        main->SetPanelVisible(QStringLiteral("DockablePanelRoute"), true);
        main->SetPanelVisible(QStringLiteral("DockablePanelNavInfo"), true);
        main->setGeometry(0, 0, 1280, 800);
        main->show();
        main->WMDeferredStart();
        ASSERT_NE(main->ViewerMain(), nullptr);
        QWidget *viewer = main->ViewerMain()->Widget();
        const QRect inside(viewer->mapTo(main.get(), QPoint(0, 0)), viewer->size());
        // The chart is drawn by the viewer's loader: wait until the view's centre shows it.
        const QRgb edge = main->grab().toImage().pixel(inside.left() + 1, inside.center().y());
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return main->grab().toImage().pixel(inside.center()) != edge; }, testsupport::PatientWaitMs))
            << "the chart appears in the middle of the view";
        const QImage picture = main->grab().toImage();
        shelltest::SaveScreenshot(picture, QString::fromLatin1(c.name));
        EXPECT_EQ(picture.size(), QSize(1280, 800));
        EXPECT_TRUE(main->centralWidget() == viewer) << "the chart fills the middle";
        EXPECT_FALSE(main->Panel(QStringLiteral("DockablePanelRoute"))->isHidden());
        main->close();
        main.reset();
        SetApplicationTerminated(false);
    }
    NightScreen()->SetActive(false);
}

// A first start on a fresh store: the charts are in the view from the window's first frame,
// already while the disclaimer is up (the window system sizing the window meanwhile), and
// stay there once the start is complete.
TEST(MainWindowScreenshot, FirstStartShowsTheDemoChart) {
    shelltest::TMainWindowScope scope(QStringLiteral("firststart"), mrYes);
    ASSERT_TRUE(scope.Store.Opened());
    ASSERT_FALSE(scope.Options.DataFolder.isEmpty());
    TFormMarivo6Main *shown = nullptr;
    QRect inside;
    int drawnAtDisclaimer = -1;
    scope.Prompt<TFormMsgDisclaimer>([&](TFormMsgDisclaimer &form) {
        // The window system sizes the new window while the disclaimer is up; the view follows.
        shown->setGeometry(10, 10, 1260, 780);
        QWidget *viewer = shown->ViewerMain()->Widget();
        inside = QRect(viewer->mapTo(shown, QPoint(0, 0)), viewer->size());
        drawnAtDisclaimer = shelltest::DrawnPixels(shown->grab().toImage().copy(inside));
        return form.exec();
    });
    scope.Make();
    std::unique_ptr<TFormMarivo6Main> &main = scope.Main;
    shown = main.get();
    ASSERT_NE(main->ViewerMain(), nullptr);
    main->setGeometry(0, 0, 1280, 800);
    main->show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return drawnAtDisclaimer >= 0 && main->NavEnv()->State == NavEnvState::Ready; },
                                testsupport::PatientWaitMs));
    EXPECT_GT(drawnAtDisclaimer, inside.width() * inside.height() / 4) << "the demo charts show beside the disclaimer";
    EXPECT_GT(shelltest::DrawnPixels(main->grab().toImage().copy(inside)), inside.width() * inside.height() / 4)
        << "the demo charts show once the start is complete";
    shelltest::SaveScreenshot(main->grab().toImage(), QStringLiteral("main-window-first-start"));
    for (QDockWidget *panel : main->findChildren<QDockWidget *>()) {
        if (!panel->isHidden()) {
            EXPECT_NE(panel->widget()->objectName(), QStringLiteral("EmptyPanelClient"))
                << panel->objectName().toStdString() << " shown empty";
        }
    }
    main->close();
    main.reset();
    SetApplicationTerminated(false);
}
