// F3 after a menu, on a real desktop: the skipper opens the GPS menu with the mouse and
// closes it again with Escape, which leaves the keys with the menu bar; later clicks the status
// bar, which takes no keys. Wherever the keys are, F3 starts the communication with the
// receiver and the next F3 stops it, and Qt never finds two owners for the key.
#include "DesktopFirstStart.h"
#include "DesktopSession.h"

#include "navenv/MarivoNavEnv.h"
#include "shell/FrmMarivo6Main.h"
#include "tests/shell/OwnSerialLine.h"

#include <KvLibNav6/KvNavBoat.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QWindow>

namespace {

using acceptance::RouteExplorerShown;

constexpr int WaitMs = 20000;

// What Qt says when a key has two owners; gathered while the scenario runs.
QStringList &Ambiguities() {
    static QStringList said;
    return said;
}

QtMessageHandler PreviousHandler = nullptr;

void Gather(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    if (text.contains(QStringLiteral("Ambiguous shortcut"))) Ambiguities() << text;
    if (PreviousHandler) PreviousHandler(type, context, text);
}

// F3 twice where the keys are now: the communication starts, then stops (the scenario
// answers Yes to the question).
void F3StartsThenStops(TFormMarivo6Main &main, const char *after) {
    SCOPED_TRACE(after);
    TMarivoNavEnv &env = *main.NavEnv();
    ASSERT_EQ(env.Boat->GetNavigationState(), 0);
    const QWidget *keys = QApplication::focusWidget();
    const std::string where = std::string("the keys with ") + (keys ? keys->metaObject()->className() : "nothing");
    QTest::keyClick(main.windowHandle(), Qt::Key_F3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return env.Boat->GetNavigationState() != 0; }, WaitMs))
        << "F3 starts the communication; " << where;
    QTest::keyClick(main.windowHandle(), Qt::Key_F3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return env.Boat->GetNavigationState() == 0; }, WaitMs))
        << "the next F3 stops it; " << where;
    if (env.Boat->GetNavigationState() != 0) env.StopNavigation(QString(), true);
    EXPECT_EQ(Ambiguities(), QStringList()) << where;
}

void F3AfterMenus() {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    shelltest::TOwnSerialLine line(QStringLiteral("desktop-menu-f3"));
    ASSERT_TRUE(line.Opened());
    Ambiguities().clear();
    PreviousHandler = qInstallMessageHandler(Gather);
    acceptance::TDesktopFirstStart day(QStringLiteral("desktop-menu-f3"));
    acceptance::TScenarioRun &run = day.Run;
    run.When(QStringLiteral("the Route explorer shows after the start"), RouteExplorerShown, [](TFormMarivo6Main &main) {
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &main; }, WaitMs));
        // GPS, clicked in the menu bar, then Escape in the open menu.
        QMenuBar *bar = main.menuBar();
        QAction *gps = main.MenuItem("MenuItemInstruments");
        ASSERT_TRUE(gps && gps->menu());
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(gps).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == gps->menu(); }, WaitMs))
            << "the GPS menu opens";
        ASSERT_TRUE(QTest::qWaitForWindowExposed(gps->menu(), WaitMs));
        acceptance::DesktopScreenShot(QStringLiteral("keys-after-menu-open"));
        QTest::keyClick(gps->menu(), Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !QApplication::activePopupWidget(); }, WaitMs)) << "Escape closes it";
        EXPECT_EQ(QApplication::focusWidget(), bar) << "the menu bar keeps the keys, as Qt leaves them";
        F3StartsThenStops(main, "a menu closed with Escape");

        // A click on the status bar's first field.
        QStatusBar *status = main.statusBar();
        QTest::mouseClick(status, Qt::LeftButton, {}, QPoint(20, status->height() / 2));
        F3StartsThenStops(main, "a click on the status bar");
        acceptance::DesktopScreenShot(QStringLiteral("keys-after-menu"));
    });
    day.CloseAndRun();
    qInstallMessageHandler(PreviousHandler);
    PreviousHandler = nullptr;
}

}  // namespace

TEST(Desktop, F3AfterAMenuClosedWithEscapeOrAClickOnTheStatusBarStartsAndStopsTheCommunication) {
    acceptance::RunOnOwnDesktop(1600, 1000, F3AfterMenus);
}
