// The main window as the interface set-up leaves it, tried through its own menus, toolbars
// and dialogs on the demo data: which entries a user sees and can use, the route planner
// from the Routes menu to the planned route in the route table, the chart's own commands
// in the menus, and what the user hears when the desktop cannot open a link.
#include "MainWindowScope.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "base/dialogs/KvMsgBox.h"
#include "base/web/KvWBContainer.h"
#include "chartview/FraViewer.h"
#include "chartview/NavViewerControl.h"
#include "platform/ShellOpener.h"
#include "routes/FraRoutes.h"
#include "routes/FrmRoutePointSelect.h"
#include "routes/RoutePointRowModel.h"
#include "routes/RoutePointSelectTexts.h"
#include "shell/FrmMarivo6Main.h"
#include "shell/FrmSettingsViewChartViewer.h"
#include "navenv/MarivoNavEnv.h"

#include <KvLibNav6/KvLanguage.h>
#include <KvLibNav6/KvWaypoints.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolBar>
#include <iostream>
#include <QTreeView>

namespace {

class MainWindowInterface : public shelltest::TMainWindowTest {
protected:
    // MakeRunning: the window after its deferred start (the full interface set-up), with the
    // demo chart drawn.
    MainWindowInterface() : TMainWindowTest(QStringLiteral("interface"), mrNo) {
        Geometry = QRect(0, 0, 1400, 900);
        ChartOnStart = true;
    }
    void TearDown() override {
        TMainWindowTest::TearDown();
        TFormRoutePointSelect::SetPrompter(nullptr);
        TFormSettingsViewChartViewer::SetPrompter(nullptr);
    }
    TFrameViewer *Frame() { return Main->ViewerMain()->Frame(); }
    // An entry a user can see: it is visible, and so is every menu above it up to the bar.
    bool Shown(QAction *entry) const {
        if (!entry || !entry->isVisible()) return false;
        if (Main->menuBar()->actions().contains(entry)) return true;
        for (QMenu *menu : Main->findChildren<QMenu *>())
            if (menu->actions().contains(entry)) return Shown(menu->menuAction());
        return false;
    }
    // A toolbar button of an action, as the toolbar shows it.
    static QWidget *Button(QToolBar *bar, QAction *action) {
        return bar && action ? bar->widgetForAction(action) : nullptr;
    }
};

// The menus of this edition once the interface is set up in full: every entry the program
// builds into the menu bar, with whether the user sees it and may choose it. The table and
// the menus hold the same names, so a renamed or dropped entry fails here. The entries the
// set-up hides but the program never builds (backups, AIS, GRIB, video, the extra viewers
// and the like) are not in the menus at all and so not in the table.
TEST_F(MainWindowInterface, EveryNamedMenuEntryAndToolbarButtonAsTheSetUpLeavesIt) {
    TFormMarivo6Main &main = MakeRunning();
    enum T { Hidden, Disabled, Enabled };
    struct Case {
        const char *item;
        T state;
    };
    const Case menus[] = {
        // File
        {"MenuItemFile", Enabled}, {"MenuItemFileImport", Enabled}, {"MenuItemFileProperties", Enabled},
        {"MenuItemFilePropertiesLocale", Enabled}, {"MenuItemFilePropertiesShip", Enabled},
        {"MenuItemFilePropertiesPlanner", Enabled}, {"MenuItemFilePrint", Enabled}, {"MenuItemFileExit", Enabled},
        // Charts
        {"MenuItemCharts", Enabled}, {"MenuItemChartInformation", Enabled}, {"MenuItemChartLegend", Enabled},
        {"MenuItemChartStatus", Enabled}, {"MenuItemChartManagerSingle", Enabled}, {"MenuItemChartSelect", Enabled},
        {"MenuItemChartBuyCharts", Enabled},
        // GPS
        {"MenuItemInstruments", Enabled}, {"MenuItemInstrumentsCommunication", Enabled},
        {"MenuItemInstrumentsProperties", Enabled}, {"MenuItemInstrumentsNMEAMonitor", Enabled},
        // Navigation
        {"MenuItemNavigation", Enabled}, {"MenuItemNavigationInformation", Enabled},
        {"MenuItemNavigationDistance", Enabled}, {"MenuItemNavigationDistanceClear", Enabled},
        // Waypoints: the bridges and locks layer stays on the toolbar only.
        {"MenuItemWaypoints", Enabled}, {"MenuItemWaypointEdit", Enabled}, {"MenuItemViewStructures", Hidden},
        {"MenuItemWaypointTypeEdit", Enabled},
        // Routes: nothing to start or stop yet.
        {"MenuItemRoutes", Enabled}, {"MenuItemRouteEdit", Enabled}, {"MenuItemRouteNew", Enabled},
        {"MenuItemRouteOverview", Enabled}, {"MenuItemRouteStart", Disabled}, {"MenuItemRouteCurrentStop", Disabled},
        {"MenuItemRouteManager", Enabled}, {"MenuItemRouteSettingsDefault", Enabled},
        {"MenuItemRouteNavigateTo", Enabled},
        // Tracks
        {"MenuItemTracks", Enabled}, {"MenuItemTrackManager", Enabled}, {"MenuItemTrackSettings", Enabled},
        // The logbook and S-57 menus, hidden whole.
        {"MenuItemLogbook", Hidden}, {"MenuItemLogbookActiveClose", Hidden}, {"MenuItemLogbookActiveStart", Hidden},
        {"MenuItemLogbookActiveStop", Hidden}, {"MenuItemS57", Hidden}, {"MenuItemS57ColorScheme", Hidden},
        {"MenuItemS57ColorSchemeDay", Hidden}, {"MenuItemS57ColorSchemeDusk", Hidden},
        {"MenuItemS57ColorSchemeNight", Hidden}, {"MenuItemS57DisplayCategory", Hidden},
        {"MenuItemS57DisplayCatBoundsOnly", Hidden}, {"MenuItemS57DisplayCatBASE", Hidden},
        {"MenuItemS57DisplayCatSTANDARD", Hidden}, {"MenuItemS57DisplayCatOTHER", Hidden},
        {"MenuItemS57LandFeatures", Hidden}, {"MenuItemS57NoticeMarks", Hidden}, {"MenuItemS57Settings", Hidden},
        // View: the waypoint and waterway layers stay on the toolbar only.
        {"MenuItemView", Enabled}, {"MenuItemSound", Enabled}, {"MenuItemViewWaypoints", Hidden},
        {"MenuItemViewWaypointLabels", Hidden}, {"MenuItemViewRouteNetwork", Hidden}, {"MenuItemViewRoutes", Enabled},
        {"MenuItemViewTracks", Enabled}, {"MenuItemViewSmartLabeling", Enabled}, {"MenuItemViewBlauweGolf", Hidden},
        {"MenuItemViewMainGRIB", Hidden}, {"MenuItemViewMainTide", Enabled}, {"MenuItemViewFullscreen", Enabled},
        {"MenuItemViewProperties", Enabled}, {"MenuItemViewResetPanels", Enabled}, {"MenuItemViewToolbarMain", Enabled},
        {"MenuItemViewToolbarChart", Enabled}, {"MenuItemViewToolbarLock", Enabled},
        {"MenuItemViewAllChartBounds", Enabled},
        // Help: the online help is Dutch only.
        {"MenuItemHelp", Enabled}, {"MenuItemHelpContents", Enabled}, {"MenuItemHelpKeyboard", Enabled},
        {"MenuItemHelpContentsOnline", Hidden}, {"MenuItemHelpLinkHomepage", Enabled},
        {"MenuItemHelpLinkReleaseHistory", Enabled}, {"MenuItemHelpLinkShop", Enabled},
        {"MenuItemHelpTeamViewer", Enabled}, {"MenuItemHelpUpdate", Enabled}, {"MenuItemHelpNewsCenter", Enabled},
        {"MenuItemHelpStartUp", Enabled}, {"MenuItemHelpUserReport", Enabled}, {"MenuItemHelpAbout", Enabled}};
    QStringList named;
    for (const Case &c : menus) {
        SCOPED_TRACE(c.item);
        named << QString::fromLatin1(c.item);
        QAction *entry = main.MenuItem(c.item);
        ASSERT_NE(entry, nullptr) << "named but not built";
        const T seen = !Shown(entry) ? Hidden : entry->isEnabled() ? Enabled : Disabled;
        EXPECT_EQ(seen, c.state);
    }
    QStringList built;
    for (QAction *a : main.menuBar()->actions())
        if (!a->objectName().isEmpty()) built << a->objectName();
    for (QMenu *menu : main.menuBar()->findChildren<QMenu *>())
        for (QAction *a : menu->actions())
            if (a->objectName().startsWith(QStringLiteral("MenuItem")) && !built.contains(a->objectName()))
                built << a->objectName();
    named.sort();
    built.sort();
    EXPECT_EQ(built, named) << "built: " << built.join(u' ').toStdString();
    // The chart's own commands, from the menus.
    EXPECT_EQ(main.MenuItem("MenuItemChartSelect")->text(), QStringLiteral("Select chart"));
    EXPECT_EQ(main.MenuItem("MenuItemNavigationDistanceClear")->text(), QStringLiteral("Clear distance calculation"));

    struct Button_ {
        const char *action;
        bool route;  // on the route toolbar (else the main toolbar)
        T state;
    };
    const Button_ buttons[] = {
        {"ActionInstrumentsCommunication", false, Enabled}, {"ActionNavigationInformation", false, Enabled},
        {"ActionRouteNavigateTo", false, Enabled}, {"ActionWaypointEdit", false, Enabled},
        {"ActionRouteEdit", false, Enabled}, {"ActionRouteStart", false, Disabled},
        // The waypoint and waterway layers stay on the toolbar while the menu drops them.
        {"ActionViewWaypoints", false, Enabled}, {"ActionViewWaypointLabels", false, Enabled},
        {"ActionViewRouteNetwork", false, Enabled}, {"ActionWaypointStructures", false, Enabled},
        {"ActionSound", false, Enabled}, {"ActionViewFind", false, Hidden}, {"ActionHelpContents", false, Enabled},
        {"ActionRouteNavigateTo", true, Enabled}, {"ActionRoutePointAdd", true, Enabled}};
    for (const Button_ &b : buttons) {
        SCOPED_TRACE(b.action);
        QAction *action = main.Action(b.action);
        QWidget *button = Button(b.route ? main.ToolbarRoute : main.ToolbarMain, action);
        ASSERT_NE(button, nullptr);
        // A button the toolbar has no room for, or on the route toolbar (shown only while a
        // route is edited), is judged by its command.
        const T seen = !action->isVisible() ? Hidden : button->isEnabled() ? Enabled : Disabled;
        EXPECT_EQ(seen, b.state);
    }
    // F4 is called after what this edition shows in it.
    EXPECT_EQ(main.Action("ActionNavigationInformation")->text(), QStringLiteral("GPS and water way"));
    // The layers the set-up switches off stay off.
    EXPECT_FALSE(Viewer()->GetShowLogbook());
    EXPECT_EQ(Viewer()->GetGRIBFlags(), 0u);
    EXPECT_EQ(Viewer()->GetWaypointFlags() & (0x40u | 0x8u | 0x4u), 0u);
    main.UpdateActionStates();
    EXPECT_FALSE(Shown(main.MenuItem("MenuItemViewMainGRIB"))) << "the action states do not bring it back";
    // The toolbars lay their buttons out again on the next pass of the event loop; the picture
    // shows the window as the user sees it after that.
    QTest::qWait(0);
    shelltest::SaveScreenshot(&main, QStringLiteral("MainWindowAfterSetUp"));
}

// A menu entry follows its command: chosen, it runs it; the command's check shows on it.
TEST_F(MainWindowInterface, CtrlBInTheChartAndViewAllChartBoundsShowTheSameState) {
    TFormMarivo6Main &main = MakeRunning();
    QAction *entry = main.MenuItem("MenuItemViewAllChartBounds");
    ASSERT_NE(entry, nullptr);
    const bool before = Frame()->GetShowChartBounds();
    EXPECT_EQ(entry->isChecked(), before);
    Viewer()->setFocus();
    QTest::keyClick(Viewer(), Qt::Key_B, Qt::ControlModifier);
    ASSERT_NE(Frame()->GetShowChartBounds(), before) << "Ctrl+B toggles the bounds";
    EXPECT_EQ(entry->isChecked(), !before) << "the menu shows it at once";
    EXPECT_EQ(main.Action("ActionViewAllChartBounds")->isChecked(), !before);
    entry->trigger();
    EXPECT_EQ(Frame()->GetShowChartBounds(), before) << "the menu entry toggles the chart's bounds back";
    EXPECT_EQ(entry->isChecked(), before);
}

TEST_F(MainWindowInterface, ALinkNoProgramOpensIsReportedWithItsAddress) {
    TFormMarivo6Main &main = MakeRunning();
    QStringList asked;
    const kv::TShellOpener old = kv::SetShellOpener({[&](const QUrl &url) {
                                                         asked << url.toString();
                                                         return false;
                                                     },
                                                     {}});
    const char *const links[] = {"MenuItemHelpLinkHomepage", "MenuItemHelpLinkShop", "MenuItemChartBuyCharts",
                                 "MenuItemHelpTeamViewer"};
    for (const char *item : links) {
        SCOPED_TRACE(item);
        Messages.clear();
        asked.clear();
        QAction *entry = main.MenuItem(item);
        ASSERT_TRUE(Shown(entry));
        entry->trigger();
        ASSERT_EQ(asked.size(), 1);
        ASSERT_EQ(Messages.size(), 1);
        EXPECT_TRUE(Messages.front().startsWith(QStringLiteral("No program on this computer could open the link:")));
        EXPECT_TRUE(Messages.front().contains(asked.front())) << Messages.front().toStdString();
    }
    // A desktop that opens the link says nothing more.
    kv::SetShellOpener({[](const QUrl &) { return true; }, {}});
    Messages.clear();
    main.MenuItem("MenuItemHelpLinkHomepage")->trigger();
    EXPECT_TRUE(Messages.isEmpty());
    kv::SetShellOpener(old);
}

// Help -> "Release history": the desktop gets the page installed beside the program (at its
// Dutch part in the Dutch interface); without the page the user reads which file is missing.
TEST_F(MainWindowInterface, ReleaseHistoryOpensTheInstalledPageOrSaysWhichFileIsMissing) {
    TFormMarivo6Main &main = MakeRunning();
    QList<QUrl> opened;
    const kv::TShellOpener old = kv::SetShellOpener({[&](const QUrl &url) {
                                                         opened << url;
                                                         return true;
                                                     },
                                                     {}});
    QAction *entry = main.MenuItem("MenuItemHelpLinkReleaseHistory");
    ASSERT_TRUE(Shown(entry));
    entry->trigger();
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
    ASSERT_EQ(opened.size(), 1);
    const QString page = opened.front().toLocalFile();
    EXPECT_EQ(QFileInfo(page).fileName(), QStringLiteral("Release History.html"));
    EXPECT_TRUE(opened.front().fragment().isEmpty());
    // The page as a browser shows it.
    TWBContainer view(nullptr);
    ASSERT_TRUE(view.NavigateFile(page));
    EXPECT_TRUE(view.toPlainText().startsWith(QStringLiteral("Release history"))) << view.toPlainText().toStdString();
    view.resize(640, 360);
    shelltest::SaveScreenshot(&view, QStringLiteral("ReleaseHistory"));

    shelltest::SwitchLanguage(main, QStringLiteral("Nederlands"));
    opened.clear();
    main.MenuItem("MenuItemHelpLinkReleaseHistory")->trigger();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.front().fragment(), QStringLiteral("NL"));
    shelltest::SwitchLanguage(main, QStringLiteral("English"));

    {
        const shelltest::TShellScope noPage(shelltest::ProgramFolderWithout({QStringLiteral("Release History.html")}));
        opened.clear();
        Messages.clear();
        main.MenuItem("MenuItemHelpLinkReleaseHistory")->trigger();
        EXPECT_TRUE(opened.isEmpty());
        ASSERT_EQ(Messages.size(), 1);
        EXPECT_TRUE(Messages.front().startsWith(QStringLiteral("The release history is not installed.")))
            << Messages.front().toStdString();
        EXPECT_TRUE(Messages.front().contains(QStringLiteral("Release History.html")));
    }
    kv::SetShellOpener(old);
}

TEST_F(MainWindowInterface, ChartPropertiesOpenTheViewersOwnSettings) {
    TFormMarivo6Main &main = MakeRunning();
    int opened = 0;
    TFormSettingsViewChartViewer::SetPrompter([&](TFormSettingsViewChartViewer &) {
        ++opened;
        return int(QDialog::Rejected);
    });
    Viewer()->setFocus();
    QTest::keyClick(Viewer(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(opened, 1) << "Shift+Enter: the chart viewer's display options";
    (void)main;
}

// Routes -> "Route planner" on the demo: from the yacht haven to Dunmeer, fastest.
TEST_F(MainWindowInterface, RoutePlannerPlansAlongTheWaterwaysIntoTheRouteTable) {
    TFormMarivo6Main &main = MakeRunning();
    QAction *entry = main.MenuItem("MenuItemRouteNavigateTo");
    ASSERT_TRUE(Shown(entry));
    ASSERT_TRUE(entry->isEnabled());
    EXPECT_EQ(entry->text(), QStringLiteral("Route planner"));
    int shown = 0;
    TFormRoutePointSelect::SetPrompter([&](TFormRoutePointSelect &f) {
        ++shown;
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Select route point to navigate to"));
        // The demo network's water bodies lie within the program's default set.
        return shelltest::AnswerRoutePlanner(f, QStringLiteral("Saltmere Yacht Haven"), QStringLiteral("Dunmeer Marina"),
                                             QStringLiteral("RoutePlannerDialog"));
    });
    entry->trigger();
    ASSERT_EQ(shown, 1);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(QLatin1Char('\n')).toStdString();
    IWptRoute *route = main.NavEnv()->SelectedRoute;
    ASSERT_NE(route, nullptr) << "the planned route is selected";
    EXPECT_EQ(WptObjectGetName(route), QStringLiteral("Saltmere Yacht Haven - Dunmeer Marina"));
    TWptRouteDefaults defaults;
    _GetWptRouteDefaults(defaults);
    EXPECT_EQ(defaults.PlannerMode, WptPlanMode::Fastest);
    // The route table shows it, with the bridges and locks on the way.
    ASSERT_TRUE(main.PanelShown(QStringLiteral("DockablePanelRoute")));
    QDockWidget *panel = main.Panel(QStringLiteral("DockablePanelRoute"));
    TFrameRoutes *table = panel ? panel->findChild<TFrameRoutes *>() : nullptr;
    ASSERT_NE(table, nullptr);
    QStringList rows;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            rows.clear();
            const QAbstractItemModel *model = table->Tree()->model();
            for (int r = 0; model && r < model->rowCount(); ++r)
            {
                QStringList cells;
                for (int c = 0; c < model->columnCount(); ++c) cells << model->index(r, c).data().toString();
                rows << cells.join(QStringLiteral(" | "));
            }
            return rows.size() > 2;
        },
        testsupport::PatientWaitMs));
    SCOPED_TRACE(rows.join(QLatin1Char('\n')).toStdString());
    EXPECT_EQ(table->RouteCombo()->currentText(), WptObjectGetName(route)) << "the table names the route it shows";
    // The default boat passes under the low bridge: bridges on the way, each with the time
    // the boat gets there (the tall boat's way through the lock is the acceptance scenario).
    const QStringList bridges = rows.filter(QRegularExpression(QStringLiteral("\\bBridge\\b")));
    EXPECT_GE(bridges.size(), 2);
    static const QRegularExpression time(QStringLiteral("\\b\\d{1,2}:\\d{2}:\\d{2}\\b"));
    for (const QString &row : bridges) EXPECT_TRUE(time.match(row).hasMatch()) << row.toStdString();
    EXPECT_TRUE(rows.back().startsWith(QStringLiteral("2 | "))) << "from point 1 to point 2";
    shelltest::SaveScreenshot(&main, QStringLiteral("RoutePlannerRouteInTheTable"));
}

}  // namespace

namespace {

// What the user left is there again after quitting and starting: a display option of the
// chart, a details panel closed, the route selected.
TEST_F(MainWindowInterface, WhatTheUserLeftComesBackAfterARestart) {
    TFormMarivo6Main &first = MakeRunning();
    ASSERT_NO_FATAL_FAILURE(shelltest::TickShowScaleValue(first));
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(Frame()->GetShowScaleValue());
    // The details panel, open with a page, closed with its close box.
    const QString details = QStringLiteral("DockablePanelLinkDetails");
    first.SetLinkDetailsVisible(true);
    QDockWidget *panel = first.Panel(details);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->isVisible(); }, testsupport::PatientWaitMs));
    auto *close = panel->findChild<QAbstractButton *>(QStringLiteral("qt_dockwidget_closebutton"));
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton);
    ASSERT_FALSE(first.PanelShown(details));
    // The track replay panel open and floating at a place of the user's. (No command of this
    // edition opens it: the set-up hides "Track replay".)
    const QString replay = QStringLiteral("DockablePanelTrackReplay");
    first.SetPanelVisible(replay, true);
    QDockWidget *replayPanel = first.Panel(replay);
    ASSERT_NE(replayPanel, nullptr);
    replayPanel->setFloating(true);
    replayPanel->move(310, 220);
    ASSERT_TRUE(QTest::qWaitFor([&] { return replayPanel->isVisible() && replayPanel->isFloating(); },
                                testsupport::PatientWaitMs));
    const QPoint replayAt = replayPanel->pos();
    // A route planned and so selected.
    TFormRoutePointSelect::SetPrompter([&](TFormRoutePointSelect &f) {
        return shelltest::AnswerRoutePlanner(f, QStringLiteral("Saltmere Yacht Haven"), QStringLiteral("Dunmeer Marina"),
                                             QStringLiteral("RoutePlannerBeforeRestart"));
    });
    first.MenuItem("MenuItemRouteNavigateTo")->trigger();
    TFormRoutePointSelect::SetPrompter(nullptr);
    IWptRoute *selected = first.NavEnv()->SelectedRoute;
    ASSERT_NE(selected, nullptr);
    const TGUID guid = *selected->GetGUID();
    // File -> Exit, answering the questions with Yes.
    Answer = mrYes;
    first.MenuItem("MenuItemFileExit")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !first.isVisible(); }, testsupport::PatientWaitMs));
    Main.reset();
    Answer = mrNo;

    TFormMarivo6Main &second = MakeRunning();
    EXPECT_TRUE(Frame()->GetShowScaleValue()) << "Show scale value";
    EXPECT_FALSE(second.PanelShown(details));
    EXPECT_FALSE(second.Panel(details)->isVisible()) << "the closed details panel stays closed";
    ASSERT_NE(second.NavEnv()->SelectedRoute, nullptr);
    EXPECT_TRUE(*second.NavEnv()->SelectedRoute->GetGUID() == guid) << "the same route is selected";
    QDockWidget *replayAgain = second.Panel(replay);
    EXPECT_TRUE(replayAgain->isVisible()) << "the replay panel left open is open";
    EXPECT_TRUE(replayAgain->isFloating());
    EXPECT_EQ(replayAgain->pos(), replayAt);
    shelltest::SaveScreenshot(&second, QStringLiteral("MainWindowAfterRestart"));
}

}  // namespace
