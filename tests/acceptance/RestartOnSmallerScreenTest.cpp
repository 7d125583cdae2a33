// The skipper ran the program on a large screen, with the main window spread over it, and
// starts it again on a laptop's smaller screen: the window comes back inside the screen's work
// area, title buttons and status bar within reach. On the screen it was left on, the window
// keeps the size it had.
#include "DesktopSession.h"
#include "FirstStart.h"
#include "ScenarioRun.h"
#include "TestSupport.h"

#include "base/registry/KvRegistry.h"
#include "shell/FrmMarivo6Main.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QStatusBar>
#include <QTest>

namespace {

QString Describe(const QRect &r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The main window's place as a run on a 1600 x 1000 desktop left it.
const QRect LeftOnTheLargeScreen(10, 28, 1580, 964);

void StoreTheLargeScreensPlace() {
    int32_t err = 0;
    const QString key = QStringLiteral("Window");
    RegWriteInteger(GetAppReg(), AppRegRoot::Product, key, RegName(u"Left"), LeftOnTheLargeScreen.x(), err);
    RegWriteInteger(GetAppReg(), AppRegRoot::Product, key, RegName(u"Top"), LeftOnTheLargeScreen.y(), err);
    RegWriteInteger(GetAppReg(), AppRegRoot::Product, key, RegName(u"Width"), LeftOnTheLargeScreen.width(), err);
    RegWriteInteger(GetAppReg(), AppRegRoot::Product, key, RegName(u"Height"), LeftOnTheLargeScreen.height(), err);
    RegWriteInteger(GetAppReg(), AppRegRoot::Product, key, RegName(u"State"), 0, err);
    ASSERT_EQ(err, 0);
}

void RestartWithTheLargeScreensPlace(const QString &shot) {
    ASSERT_EQ(acceptance::WindowManagerName(), QStringLiteral("Openbox"));
    acceptance::TFirstStart machine(QStringLiteral("restart-") + shot);
    int asked = 0;
    auto oldLanguage = TFormLanguage::SetPrompter(acceptance::PickLanguage(QStringLiteral("English"), &asked));
    {
        acceptance::TScenarioRun first;
        first.WhenReady(QStringLiteral("the first start is through"), [](TFormMarivo6Main &) {});
        first.Close();
        ASSERT_EQ(first.Run(machine.Options), 0);
    }
    StoreTheLargeScreensPlace();
    acceptance::TScenarioRun run;
    run.When(
        QStringLiteral("the main window is framed by the window manager"),
        [](TFormMarivo6Main &main) {
            return acceptance::Exposed(&main) && main.geometry().top() > main.frameGeometry().top() &&
                   !QGuiApplication::modalWindow();
        },
        [&](TFormMarivo6Main &main) {
            const QRect available = main.screen()->availableGeometry();
            const bool largeScreen = available.contains(LeftOnTheLargeScreen.marginsAdded(QMargins(0, 28, 0, 8)));
            EXPECT_TRUE(QTest::qWaitFor([&] { return available.contains(main.frameGeometry()); },
                                        testsupport::PatientWaitMs))
                << "frame " << Describe(main.frameGeometry()).toStdString() << " on the work area "
                << Describe(available).toStdString();
            if (largeScreen)
                EXPECT_EQ(main.size(), LeftOnTheLargeScreen.size()) << "the size it was left with";
            else
                EXPECT_GE(main.width() * main.height(), available.width() * available.height() * 8 / 10)
                    << "as large as the screen allows: " << Describe(main.geometry()).toStdString();
            EXPECT_FALSE(main.isMaximized());
            const QRect status(main.statusBar()->mapToGlobal(QPoint(0, 0)), main.statusBar()->size());
            EXPECT_TRUE(available.contains(status)) << "the status bar " << Describe(status).toStdString();
            acceptance::Screenshot(&main, QStringLiteral("restart-") + shot);
            acceptance::DesktopScreenShot(QStringLiteral("restart-desktop-") + shot);
        });
    run.Close();
    EXPECT_EQ(run.Run(machine.Options), 0);
    TFormLanguage::SetPrompter(std::move(oldLanguage));
    EXPECT_EQ(asked, 1) << "the language is asked at the first start only";
}

}  // namespace

TEST(Desktop, RestartOnASmallerScreenFitsTheWindowIntoIt) {
    acceptance::RunOnOwnDesktop(1280, 800, [] { RestartWithTheLargeScreensPlace(QStringLiteral("1280x800")); });
}

TEST(Desktop, RestartOnTheSameScreenKeepsTheWindowsSize) {
    acceptance::RunOnOwnDesktop(1600, 1000, [] { RestartWithTheLargeScreensPlace(QStringLiteral("1600x1000")); });
}
