// What the core library keeps of another core object (the own ship its followed route, the
// chart its selected route point) goes with that object, whichever path of the main window
// frees it: an import overwriting every duplicate after one answer, the followed go-to route
// deleted from the Route manager or from the chart, a route point deleted on the chart. And
// an automatic chart update, which frees the charts and reopens the user database, waits
// while a dialog or menu that holds objects is open. Each case ends with the skipper's next
// step on what held the object; under the sanitizer build a read of freed memory is reported.
#include "MainWindowScope.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "base/dialogs/FrmMsg.h"
#include "base/waypoints/KvWaypoints.h"
#include "chartview/FraNavRoute.h"
#include "chartview/FraViewer.h"
#include "chartview/NavViewerControl.h"
#include "exchange/FrmMsgDuplicate.h"
#include "navenv/MarivoNavEnv.h"
#include "navenv/ReleaseGate.h"
#include "online/FrmChartManager.h"
#include "routes/FrmRouteManager.h"
#include "routes/FrmRoutePointSettings.h"
#include "routes/FrmWaypointEdit.h"
#include "routes/RouteManagerModel.h"
#include "shell/FrmMarivo6Main.h"

#include <KvLibNav6/KvNavEnv.h>
#include <KvLibNav6/KvObjectUpdate.h>
#include <KvLibNav6/KvWaypoints.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>

namespace {

class LifetimeCoreHolders : public shelltest::TMainWindowTest {
protected:
    LifetimeCoreHolders() : TMainWindowTest(QStringLiteral("lifetime-core"), mrYes) {
        CancelDialog<TFormChartManager>();
    }
    static TDateTime Now() { return QDateTime::currentMSecsSinceEpoch() / 86400000.0 + 25569.0; }
    TFrameNavRoute *RouteWindow() {
        QDockWidget *dock = Main->Panel(QStringLiteral("DockablePanelNavInfoRoute"));
        if (!dock) return nullptr;
        dock->show();
        Flush();
        return dock->findChild<TFrameNavRoute *>();
    }
    void Tick(int seconds) {
        for (int i = 0; i < seconds; ++i) Env().Loop->Advance(1.0f);
        Flush();
    }
    // The skipper's next looks at the route-navigation window: the ship sails on, the window
    // is painted, and what it shows is what the ship follows, or nothing.
    void WatchTheRouteWindow() {
        TFrameNavRoute *window = RouteWindow();
        ASSERT_NE(window, nullptr);
        Tick(5);
        window->repaint();
        Main->repaint();
        auto *shown = static_cast<IWptRoute *>(window->RouteCombo()->currentData().value<void *>());
        EXPECT_TRUE(shown == nullptr || shown == Env().GetActiveRoute()) << "the window shows no freed route";
    }
    // The user's "Harbour office", shown on the chart, and its pixel.
    IWptWaypoint *HarbourOffice(QPoint &at) {
        IWptWaypoint *office = DemoWaypoint(QStringLiteral("Harbour office"), true);
        if (!office) return nullptr;
        Env().WaypointGroupList->Add(Env().WaypointManager->GetUngroupedGroup());
        Env().ApplyWaypointVisibility();
        Flush();
        at = MouseOn(*office->GetPosition(), [&] { return Viewer()->GetWaypointAtMouse() == office; });
        return office;
    }
    // The own ship a little off the harbour office, following a go-to route to it.
    IWptRoute *GoToHarbourOffice() {
        IWptWaypoint *office = DemoWaypoint(QStringLiteral("Harbour office"), true);
        if (!office) return nullptr;
        const TGeoPoint *p = office->GetPosition();
        Env().Boat->SetPosition(TGeoPoint{p->Lat - 0.004, p->Lon - 0.004});
        Env().Loop->SetManualClock(true);
        Env().GotoWaypoint(office);
        Tick(3);
        return Env().GetActiveRoute();
    }
};

}  // namespace

// Two route files, both named as routes the user has, the second as the followed one: the
// first duplicate is answered "Overwrite" with "Apply to all routes", so the second overwrites
// the followed route without a question and without the program letting go of it first.
TEST_F(LifetimeCoreHolders, ImportOverwritingAllDuplicatesStopsFollowingTheOverwrittenRoute) {
    MakeRunning();
    ASSERT_NO_FATAL_FAILURE(UseSemicolonRouteProfile());
    IWptRoute *other = MarinaRoute("Dunmeer Marina", "Saltmere Yacht Haven");
    IWptRoute *followed = MarinaRoute("Saltmere Yacht Haven", "Dunmeer Marina");
    ASSERT_NE(other, nullptr);
    ASSERT_NE(followed, nullptr);
    Env().RenameRoute(other, QStringLiteral("Ameland"));
    Env().RenameRoute(followed, QStringLiteral("Texel"));
    const TRoutePosition *start = followed->GetPoint(0)->GetPosition();
    Env().Boat->SetPosition(TGeoPoint{start->Lat, start->Lon});
    Env().Loop->SetManualClock(true);
    Env().ActivateRoute(followed->GetPoint(1), true, 0.0, Now());
    ASSERT_TRUE(Env().StartNavigation(true));
    Tick(3);
    ASSERT_EQ(Env().GetActiveRoute(), followed);
    TFrameNavRoute *window = RouteWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->RouteCombo()->currentText(), QStringLiteral("Texel"));

    QStringList asked;
    Prompt<TFormMsgDuplicate>([&](TFormMsgDuplicate &form) {
        asked << form.LabelExistingLine01->text();
        form.RadioButtonActionOverwrite->setChecked(true);
        form.CheckBoxAction->setChecked(true);
        return int(QDialog::Accepted);
    });
    ImportRouteTexts({QStringLiteral("Ameland"), QStringLiteral("Texel")});

    EXPECT_EQ(asked.size(), 1) << "one question for both routes";
    EXPECT_EQ(Env().GetActiveRoute(), nullptr) << "the following stopped with its route";
    EXPECT_EQ(Env().GetRouteNavigation(), nullptr);
    WatchTheRouteWindow();
    // The skipper follows the imported route from the window's list.
    const int entry = window->RouteCombo()->findText(QStringLiteral("Texel"));
    ASSERT_GE(entry, 0) << "the imported route is listed";
    window->ChooseRoute(entry);
    WatchTheRouteWindow();
    shelltest::SaveScreenshot(window, QStringLiteral("lifetime-import-overwrite-all"));
}

// The go-to route the own ship made and follows, deleted in the Route manager (which lists
// the ship's own routes): the following stops, the route goes once, and the skipper's next
// look at the manager and the route window finds nothing of it.
TEST_F(LifetimeCoreHolders, TheFollowedGoToRouteDeletedInTheRouteManager) {
    MakeRunning();
    IWptRoute *route = GoToHarbourOffice();
    ASSERT_NE(route, nullptr) << "the ship follows a go-to route";
    const TGUID guid = *route->GetGUID();
    Prompt<TFormMsg>([](TFormMsg &) { return int(QDialog::Accepted); });
    int rowsAfter = -1;
    bool listedAfter = true;
    Prompt<TFormRouteManager>([&](TFormRouteManager &form) {
        const QModelIndex row = form.Model()->FindRoute(guid);
        EXPECT_TRUE(row.isValid()) << "the manager lists the ship's go-to route";
        if (!row.isValid()) return int(QDialog::Rejected);
        form.ListView->selectionModel()->select(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        form.ListView->setCurrentIndex(row);
        form.UpdateButtons();
        QTest::mouseClick(form.ButtonDelete, Qt::LeftButton);
        listedAfter = form.Model()->FindRoute(guid).isValid();
        rowsAfter = form.Model()->rowCount();
        form.ListView->repaint();
        return int(QDialog::Rejected);
    });
    ChooseMenuItem("MenuItemRouteManager");
    EXPECT_GE(rowsAfter, 0);
    EXPECT_FALSE(listedAfter) << "the deleted route left the list";
    EXPECT_EQ(Env().GetActiveRoute(), nullptr);
    WatchTheRouteWindow();
}

// The same route deleted with the chart's "Delete route..." on its leg.
TEST_F(LifetimeCoreHolders, TheFollowedGoToRouteDeletedFromTheChartsMenu) {
    ChartOnStart = true;
    MakeRunning();
    IWptRoute *route = GoToHarbourOffice();
    ASSERT_NE(route, nullptr) << "the ship follows a go-to route";
    // Shown on the chart, as the Route manager's tick shows it.
    Env().RouteList->Add(route);
    Env().SaveVisibleRoutes();
    Flush();
    const TRoutePosition *a = route->GetPoint(0)->GetPosition();
    const TRoutePosition *b = route->GetLastPoint()->GetPosition();
    const QPoint at = MouseOn(TGeoPoint{(a->Lat + b->Lat) / 2, (a->Lon + b->Lon) / 2},
                              [&] { return Viewer()->GetRouteAtMouse() == route; });
    ASSERT_TRUE(RunChartMenuItem(at, QStringLiteral("Delete route...")));
    EXPECT_EQ(Env().GetActiveRoute(), nullptr);
    EXPECT_EQ(Env().RouteList->IndexOf(route), -1);
    WatchTheRouteWindow();
    // The skipper opens the chart's menu at the same place again.
    QTest::mousePress(Viewer(), Qt::RightButton, {}, at);
    QTest::mouseRelease(Viewer(), Qt::RightButton, {}, at);
    if (QMenu *menu = Main->ViewerMain()->Frame()->PopupMenu) menu->hide();
    Flush();
}

// A point of the edited route clicked on the chart and deleted with the Delete key: the chart
// selects nothing afterwards, so Delete again and "Route point settings..." find nothing.
TEST_F(LifetimeCoreHolders, ADeletedRoutePointIsNoLongerTheChartsSelectedPoint) {
    ChartOnStart = true;
    MakeRunning();
    IWptRoute *route = MarinaRoute("Saltmere Yacht Haven", "Dunmeer Marina");
    ASSERT_NE(route, nullptr);
    Env().SelectRoute(route);
    ChooseMenuItem("MenuItemRouteEdit");
    ASSERT_EQ(Env().EditedRoute.get(), route);
    IWptRoutePoint *point = route->GetLastPoint();
    const TRoutePosition *p = point->GetPosition();
    const QPoint at = MouseOn(TGeoPoint{p->Lat, p->Lon}, [&] { return Viewer()->GetRoutePointAtMouse() == point; });
    ClickChart(at);
    ASSERT_EQ(Viewer()->GetSelectedRoutePoint(), point) << "the click selects the point";
    const int32_t points = route->GetPointCount();
    QTest::keyClick(Viewer(), Qt::Key_Delete);
    Flush();
    ASSERT_EQ(route->GetPointCount(), points - 1) << "the point was deleted";
    EXPECT_EQ(Viewer()->GetSelectedRoutePoint(), nullptr);

    QTest::keyClick(Viewer(), Qt::Key_Delete);
    Flush();
    EXPECT_EQ(route->GetPointCount(), points - 1) << "nothing more was deleted";
    int opened = 0;
    Prompt<TFormRoutePointSettings>([&](TFormRoutePointSettings &) {
        ++opened;
        return int(QDialog::Rejected);
    });
    QAction *settings = Main->Action("ActionRouteEditSettingsPoint");
    ASSERT_NE(settings, nullptr);
    const bool offered = settings->isEnabled();
    if (offered) settings->trigger();  // what the skipper could choose
    Flush();
    EXPECT_FALSE(offered) << "no point to show settings of";
    EXPECT_EQ(opened, 0);
}

// The news centre's check ends in an automatic chart update while "Edit waypoint..." is open:
// the update waits, OK writes the waypoint, then the update runs.
TEST_F(LifetimeCoreHolders, AnAutomaticChartUpdateWaitsForEditWaypointToClose) {
    int runs = 0;
    UseIdleChartManager(runs);
    ChartOnStart = true;
    MakeRunning();
    QPoint at;
    IWptWaypoint *office = HarbourOffice(at);
    ASSERT_NE(office, nullptr);
    int runsWhileOpen = -1, heldWhileOpen = -1;
    Prompt<TFormWaypointEdit>([&](TFormWaypointEdit &form) {
        form.setWindowModality(Qt::ApplicationModal);
        form.show();
        Flush();
        Main->OnEnvEvent(ObjectUpdateEvent::ChartUpdatesReady);
        // Longer than the gate takes to look again.
        QTest::qWait(500);
        Flush();
        runsWhileOpen = runs;
        heldWhileOpen = releasegate::Held();
        form.EditName->setText(QStringLiteral("Ankerplatz"));
        QTest::mouseClick(form.ButtonOk, Qt::LeftButton);
        return form.result();
    });
    ASSERT_TRUE(RunChartMenuItem(at, QStringLiteral("Edit waypoint...")));
    EXPECT_EQ(runsWhileOpen, 0) << "the update waited";
    EXPECT_EQ(heldWhileOpen, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return runs == 1; },
                                testsupport::PatientWaitMs)) << "the update ran once the dialog closed";
    Flush();
    EXPECT_NE(DemoWaypoint(QStringLiteral("Ankerplatz"), true), nullptr) << "the edit was saved before the update";
}

// The same update fired while the chart's context menu is open waits until it closes.
TEST_F(LifetimeCoreHolders, AnAutomaticChartUpdateWaitsForAnOpenMenu) {
    int runs = 0;
    UseIdleChartManager(runs);
    ChartOnStart = true;
    MakeRunning();
    QPoint at;
    ASSERT_NE(HarbourOffice(at), nullptr);
    QTest::mousePress(Viewer(), Qt::RightButton, {}, at);
    QTest::mouseRelease(Viewer(), Qt::RightButton, {}, at);
    QMenu *menu = Main->ViewerMain()->Frame()->PopupMenu;
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, testsupport::PatientWaitMs));
    Main->OnEnvEvent(ObjectUpdateEvent::ChartUpdatesReady);
    QTest::qWait(500);
    EXPECT_EQ(runs, 0) << "the update waits while the menu is open";
    EXPECT_EQ(releasegate::Held(), 1);
    menu->hide();
    ASSERT_TRUE(QTest::qWaitFor([&] { return runs == 1; },
                                testsupport::PatientWaitMs)) << "the update ran once the menu closed";
    EXPECT_EQ(releasegate::Held(), 0);
}
