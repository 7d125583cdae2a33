// Where the running window and its panels go: on a first start the window's frame lies on
// the screen; and View -> "Reset windows" after the panels were used as
// a skipper uses them in a first hour (the route overview opened and closed, the route
// settings used while editing, a track replayed, a route planned) leaves the window alive
// with the default layout, where F3 at once starts the communication wherever the focus
// landed.
#include "MainWindowScope.h"
#include "OwnSerialLine.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "base/dialogs/KvMsgBox.h"
#include "base/registry/KvRegistry.h"
#include "chartview/NavViewerControl.h"
#include "routes/FraRouteSettings.h"
#include "routes/FrmRoutePointSelect.h"
#include "shell/FrmMarivo6Main.h"
#include "shell/MarivoDockPanels.h"
#include "navenv/MarivoNavEnv.h"

#include <KvLibNav6/KvTracks.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QAction>
#include <QDockWidget>
#include <QEventLoop>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <QTimer>
#include <QWindow>

#include <functional>

namespace {

class MainWindowResetWindows : public shelltest::TMainWindowTest {
protected:
    MainWindowResetWindows() : TMainWindowTest(QStringLiteral("resetwindows"), mrNo) {
        Geometry = QRect(0, 0, 1400, 900);
    }
    void TearDown() override {
        TMainWindowTest::TearDown();
        TFormRoutePointSelect::SetPrompter(nullptr);
    }
    void Choose(const char *item) { ChooseMenuItem(item); }
    QDockWidget *Dock(const char *name) const { return Main->Panel(QString::fromLatin1(name)); }
    // The panel closed with its own close box.
    void CloseWithItsBox(QDockWidget *panel) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return panel->isVisible(); },
                                    testsupport::PatientWaitMs)) << panel->objectName().toStdString();
        auto *close = panel->findChild<QAbstractButton *>(QStringLiteral("qt_dockwidget_closebutton"));
        ASSERT_NE(close, nullptr);
        QTest::mouseClick(close, Qt::LeftButton);
        Flush();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->isVisible(); },
                                    testsupport::PatientWaitMs)) << panel->objectName().toStdString();
    }
};

TEST_F(MainWindowResetWindows, AfterTheFirstHoursPanelsTheWindowLivesWithTheDefaultLayout) {
    TFormMarivo6Main &main = MakeRunning();
    ASSERT_TRUE(WaitForChart());
    // The program's own event loop runs a while, as it does before the user's first click:
    // what it deletes later is gone.
    QEventLoop loop;
    QTimer::singleShot(100, &loop, &QEventLoop::quit);
    loop.exec();
    for (const TDockPanelSpec &spec : DockPanelTable())
        EXPECT_NE(Dock(spec.Name)->widget(), nullptr) << spec.Name << " keeps its frame";
    // The route overview opened from the menu and closed again.
    QDockWidget *overview = Dock("DockablePanelRoute");
    ASSERT_NE(overview, nullptr);
    if (!overview->isVisible()) Choose("MenuItemRouteOverview");
    ASSERT_NO_FATAL_FAILURE(CloseWithItsBox(overview));
    // A new route being edited with its settings panel open, a page of it chosen, then closed.
    Choose("MenuItemRouteNew");
    QDockWidget *settings = Dock("DockablePanelRouteSettings");
    ASSERT_NE(settings, nullptr);
    if (!settings->isVisible()) Choose("MenuItemRouteEditSettings");
    ASSERT_TRUE(QTest::qWaitFor([&] { return settings->isVisible(); }, testsupport::PatientWaitMs));
    auto *frame = settings->findChild<TFrameRouteSettings *>();
    ASSERT_NE(frame, nullptr);
    frame->PageControl->setCurrentIndex(TFrameRouteSettings::PagePlanner);
    ASSERT_NO_FATAL_FAILURE(CloseWithItsBox(settings));
    main.SetEditMode(0);
    // A track replayed; the replay panel floats where the user put it.
    ReplayEarlierTrack();
    QDockWidget *replay = Dock("DockablePanelTrackReplay");
    ASSERT_TRUE(QTest::qWaitFor([&] { return replay->isVisible(); }, testsupport::PatientWaitMs));
    replay->setFloating(true);
    replay->move(300, 200);
    Flush();
    // A route planned from one marina to another.
    TFormRoutePointSelect::SetPrompter([&](TFormRoutePointSelect &f) {
        return shelltest::AnswerRoutePlanner(f, QStringLiteral("Saltmere Yacht Haven"), QStringLiteral("Dunmeer Marina"),
                                             QStringLiteral("ResetWindowsRoutePlanner"));
    });
    Choose("MenuItemRouteNavigateTo");
    ASSERT_NE(main.NavEnv()->SelectedRoute, nullptr);

    // View -> Reset windows -> Yes.
    Answer = mrYes;
    Messages.clear();
    Choose("MenuItemViewResetPanels");
    ASSERT_EQ(Messages.size(), 1) << "asked first";
    EXPECT_TRUE(main.LayoutReady());
    EXPECT_TRUE(main.isVisible());
    // The default layout: the panels that start open by default are open, docked where their
    // defaults put them; every panel still holds its frame.
    for (const TDockPanelSpec &spec : DockPanelTable()) {
        QDockWidget *panel = Dock(spec.Name);
        ASSERT_NE(panel, nullptr) << spec.Name;
        ASSERT_NE(panel->widget(), nullptr) << spec.Name;
    }
    EXPECT_NE(replay->pos(), QPoint(300, 200)) << "the replay panel left the user's place";
    // The Route explorer floats by default, shown all along: it goes to the chart's right
    // edge as at a first start, not over the chart's centre.
    QDockWidget *explorer = Dock("DockablePanelNavInfo");
    ASSERT_TRUE(explorer->isVisible() && explorer->isFloating());
    const QWidget *chart = main.centralWidget();
    const QRect chartArea(chart->mapToGlobal(QPoint(0, 0)), chart->size());
    // (This window is wider than the test's screen: the right edge is what the screen shows
    // of the chart.)
    const int rightEdge = std::min(chartArea.right(), main.screen()->availableGeometry().right());
    EXPECT_NEAR(explorer->frameGeometry().right(), rightEdge, 40) << "at the right edge, not centred";
    EXPECT_GE(explorer->frameGeometry().top(), chartArea.top());
    EXPECT_TRUE(main.PanelShown(QStringLiteral("DockablePanelRoute")) == overview->isVisible());
    // The window goes on working: a second reset, and a panel shown from the menu.
    Choose("MenuItemViewResetPanels");
    EXPECT_TRUE(main.LayoutReady());
    Choose("MenuItemRouteOverview");
    EXPECT_TRUE(QTest::qWaitFor([&] { return overview->isVisible(); }, testsupport::PatientWaitMs));
    shelltest::SaveScreenshot(&main, QStringLiteral("ResetWindowsAfterUse"));
}

TEST_F(MainWindowResetWindows, APanelWhoseFrameWasFreedStaysClosedAndTheOthersGetTheirDefaults) {
    TFormMarivo6Main &main = MakeRunning();
    // The route settings' frame gone while the window runs, its panel left without a client.
    QDockWidget *settings = Dock("DockablePanelRouteSettings");
    ASSERT_NE(settings, nullptr);
    delete settings->widget();
    ASSERT_EQ(settings->widget(), nullptr);
    QDockWidget *overview = Dock("DockablePanelRoute");
    if (!overview->isVisible()) Choose("MenuItemRouteOverview");
    ASSERT_TRUE(QTest::qWaitFor([&] { return overview->isVisible(); }, testsupport::PatientWaitMs));
    overview->setFloating(true);
    Flush();
    Answer = mrYes;
    Choose("MenuItemViewResetPanels");
    EXPECT_TRUE(main.LayoutReady());
    EXPECT_FALSE(settings->isVisible()) << "an empty panel is not shown";
    EXPECT_FALSE(overview->isFloating()) << "the route overview docked again, as by default";
    Choose("MenuItemRouteNew");
    EXPECT_FALSE(settings->isVisible());
    main.SetEditMode(0);
}

// View -> "Reset windows" in full screen gives the panels their default places inside the
// full screen, which stays with "Fullscreen" ticked; F10 then leaves it at the first press,
// and the window's moves are stored again.
TEST_F(MainWindowResetWindows, ResetWindowsInFullScreenKeepsItAndF10LeavesItAtTheFirstPress) {
    TFormMarivo6Main &main = MakeRunning();
    QAction *fullScreen = main.Action("ActionViewFullscreen");
    ASSERT_NE(fullScreen, nullptr);
    Choose("MenuItemViewFullscreen");
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.isFullScreen(); }, testsupport::PatientWaitMs));
    ASSERT_TRUE(fullScreen->isChecked());
    QDockWidget *replay = Dock("DockablePanelTrackReplay");
    ReplayEarlierTrack();
    ASSERT_TRUE(QTest::qWaitFor([&] { return replay->isVisible(); }, testsupport::PatientWaitMs));
    replay->setFloating(true);
    replay->move(300, 200);
    Flush();

    Answer = mrYes;
    Choose("MenuItemViewResetPanels");
    EXPECT_TRUE(main.LayoutReady());
    EXPECT_TRUE(main.isFullScreen()) << "the window stays full screen";
    EXPECT_TRUE(main.FullScreen());
    EXPECT_TRUE(fullScreen->isChecked()) << "and says so";
    EXPECT_NE(replay->pos(), QPoint(300, 200)) << "the panels have their default places";
    shelltest::SaveScreenshot(&main, QStringLiteral("ResetWindowsInFullScreen"));

    QTest::keyClick(main.windowHandle(), Qt::Key_F10);
    Flush();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !main.isFullScreen(); },
                                testsupport::PatientWaitMs)) << "one F10 leaves full screen";
    EXPECT_FALSE(main.FullScreen());
    EXPECT_FALSE(fullScreen->isChecked());
    shelltest::SaveScreenshot(&main, QStringLiteral("ResetWindowsInFullScreenThenF10"));
    // A move of the windowed window is stored as its place again.
    main.move(main.pos() + QPoint(17, 11));
    const auto storedLeft = [] {
        return RegReadIntegerDef(GetAppReg(), AppRegRoot::Product, QStringLiteral("Window"), RegName(u"Left"), -1);
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return storedLeft() == main.geometry().left(); }, testsupport::PatientWaitMs))
        << storedLeft() << " stored, the window at " << main.geometry().left();
}

TEST_F(MainWindowResetWindows, AFirstStartPlacesTheWindowsFrameOnTheScreen) {
    Geometry = QRect();  // the place the window chooses itself
    TFormMarivo6Main &main = MakeRunning();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main, testsupport::PatientWaitMs));
    const QRect available = main.screen()->availableGeometry();
    // The frame the window reports once it is framed. This screen is narrower than the
    // window's contents ask for once shown: the window keeps the size its chart's view was
    // restored at, and its frame's top left corner, the title bar and the left edge, lies on
    // the screen; its height, which the contents leave free, fits with the frame.
    EXPECT_GT(main.geometry().top(), main.frameGeometry().top()) << "the window reports its frame";
    const auto describe = [&] {
        const QRect f = main.frameGeometry();
        return QStringLiteral("frame %1,%2 %3x%4 on %5x%6").arg(f.x()).arg(f.y()).arg(f.width()).arg(f.height())
            .arg(available.width()).arg(available.height()).toStdString();
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return available.contains(main.frameGeometry().topLeft()); },
                                testsupport::PatientWaitMs))
        << describe();
    EXPECT_GE(main.frameGeometry().top(), available.top()) << describe();
    EXPECT_LE(main.frameGeometry().bottom(), available.bottom()) << describe();
}

// F3 right after View -> Reset windows, pressed where the keys then go: the window that holds
// the focus once the layout is reset (a floating panel the skipper had clicked into, a docked
// panel's table, or the chart). It starts the communication with the receiver the first
// time, and the second press stops it.
TEST_F(MainWindowResetWindows, F3RightAfterResetWindowsStartsTheCommunicationWhereverTheFocusLanded) {
    shelltest::TOwnSerialLine line(QStringLiteral("reset-f3"));
    ASSERT_TRUE(line.Opened());
    TFormMarivo6Main &main = MakeRunning();
    ASSERT_TRUE(WaitForChart());
    TMarivoNavEnv &env = *main.NavEnv();
    QDockWidget *explorer = Dock("DockablePanelNavInfo");
    QDockWidget *overview = Dock("DockablePanelRoute");
    ASSERT_TRUE(explorer && overview);
    // Where the skipper's last click went before choosing Reset windows.
    const auto clickInto = [&](QWidget *panel) {
        QWidget *target = panel;
        for (QWidget *w : panel->findChildren<QWidget *>())
            if (w->isVisible() && (w->focusPolicy() & Qt::ClickFocus)) {
                target = w;
                break;
            }
        if (auto *view = qobject_cast<QAbstractScrollArea *>(target)) target = view->viewport();
        QApplication::setActiveWindow(panel->window());
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
        Flush();
    };
    // A panel shown from its menu entry, floated or left where it is, and clicked into.
    const auto use = [&](QDockWidget *panel, const char *item, bool floating) {
        if (!panel->isVisible()) Choose(item);
        ASSERT_TRUE(QTest::qWaitFor([&] { return panel->isVisible(); }, testsupport::PatientWaitMs));
        if (floating) panel->setFloating(true);
        Flush();
        clickInto(panel);
    };
    struct TCase {
        const char *before;
        std::function<void()> use;
    };
    const TCase cases[] = {
        {"the chart", [&] { QTest::mouseClick(Viewer(), Qt::LeftButton, {}, Viewer()->rect().center()); }},
        {"the floating Route explorer", [&] { use(explorer, "MenuItemNavigationInformation", true); }},
        {"the route overview's table", [&] { use(overview, "MenuItemRouteOverview", false); }},
        {"the route overview floated", [&] { use(overview, "MenuItemRouteOverview", true); }},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.before);
        ASSERT_NO_FATAL_FAILURE(c.use());
        Answer = mrYes;
        Messages.clear();
        Choose("MenuItemViewResetPanels");
        ASSERT_EQ(Messages.size(), 1) << "asked first";
        ASSERT_TRUE(main.LayoutReady());
        QWidget *focus = QApplication::focusWidget();
        QWidget *active = QApplication::activeWindow();
        const std::string where = std::string("focus on ") + (focus ? focus->metaObject()->className() : "nothing") +
                                  ", active window " + (active ? active->objectName().toStdString() : "none");
        QWindow *keys = (active ? active : &main)->windowHandle();
        ASSERT_NE(keys, nullptr);
        ASSERT_EQ(env.Boat->GetNavigationState(), 0);
        QTest::keyClick(keys, Qt::Key_F3);
        Flush();
        EXPECT_NE(env.Boat->GetNavigationState(), 0) << "the first F3 starts the communication; " << where;
        EXPECT_FALSE(env.Boat->IsSimulating());
        // Stopping asks; Yes stops.
        QTest::keyClick(keys, Qt::Key_F3);
        Flush();
        EXPECT_EQ(env.Boat->GetNavigationState(), 0) << "the second F3 stops it; " << where;
        if (env.Boat->GetNavigationState() != 0) env.StopNavigation(QString(), true);
    }
}

}  // namespace
