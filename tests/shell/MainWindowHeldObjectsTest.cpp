// What the program frees while a window still shows it, on the real main window and the demo
// data: the own ship's default route made anew by a re-plan after Ship... OK while the next
// route point's list is dropped down, and one that cannot be made anew; a go-to route freed
// when its following stops while the chart's menu is open on it; a route point deleted while
// the route table, the route navigation window and the next-route-point block list it; a
// waypoint type's picture changed while the waterway panel's route-point line paints it; the
// plan of the followed route made anew while the navigation panels show what lies ahead; a
// route point dragged and deleted before the drag's notice arrives; the user database the
// chart adds to closed and opened again by Update charts. Each case ends with what the user
// does next on the holder (an entry chosen, a row clicked, a click, a repaint); under the
// sanitizer build any use of freed memory is reported.
#include "CoreTestSupport.h"
#include "DemoData.h"
#include "MainWindowScope.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "base/dialogs/KvMsgBox.h"
#include "base/graphics/KvGraphics.h"
#include "base/waypoints/KvRouteNodes.h"
#include "base/waypoints/KvWaypoints.h"
#include "chartview/FraNavInfo.h"
#include "chartview/FraNavInfoRouteOpen.h"
#include "chartview/FraNavInfoWW.h"
#include "chartview/FraNavInfoWWRoutePoint.h"
#include "chartview/FraNavRoute.h"
#include "chartview/FraViewer.h"
#include "chartview/NavViewerControl.h"
#include "navenv/KvWWNetwork.h"
#include "navenv/MarivoNavEnv.h"
#include "navenv/ObjectReleases.h"
#include "online/FrmChartManager.h"
#include "routes/FraRoutes.h"
#include "routes/FrmImageBrowser.h"
#include "routes/FrmWaypointTypeEdit.h"
#include "routes/FrmWaypointTypeEditTransparent.h"
#include "routes/RteNodeRows.h"
#include "shell/FrmMarivo6Main.h"

#include <KvLibNav6/KvGeodesy.h>
#include <KvLibNav6/KvGraphics.h>
#include <KvLibNav6/KvNavBoat.h>
#include <KvLibNav6/KvNavBoatLetGo.h>
#include <KvLibNav6/KvNavEnv.h>
#include <KvLibNav6/KvPlanner.h>
#include <KvLibNav6/KvWWNetwork.h>
#include <KvLibNav6/KvWaypoints.h>

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace {

QStringList Entries(QComboBox *combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    return items;
}

class LifetimeHolders : public shelltest::TMainWindowTest {
public:
    LifetimeHolders() : TMainWindowTest(QStringLiteral("lifetime-holders"), mrYes) {
        ChartOnStart = true;
        CancelDialog<TFormChartManager>();
    }

    TFrameNavInfo *NavInfo() {
        QDockWidget *dock = Main->Panel(QStringLiteral("DockablePanelNavInfo"));
        return dock ? dock->findChild<TFrameNavInfo *>() : nullptr;
    }
    TFrameNavInfoRouteOpen *Block() { return NavInfo() ? NavInfo()->RouteOpenBlock() : nullptr; }
    TFrameNavRoute *Window() {
        QDockWidget *dock = Main->Panel(QStringLiteral("DockablePanelNavInfoRoute"));
        return dock ? dock->findChild<TFrameNavRoute *>() : nullptr;
    }
    TFrameViewer *Frame() { return Main->ViewerMain()->Frame(); }
    // The loop runs on the test's clock: the ship moves only when the test lets it.
    void StartSimulator() {
        Env().Loop->SetManualClock(true);
        ASSERT_TRUE(Env().StartNavigation(true));
        Flush();
    }
    void Tick(int seconds = 1) {
        for (int i = 0; i < seconds; ++i) Env().Loop->Advance(1.0f);
        Flush();
    }

    // The chart's context menu opened with a right click at the pixel; it stays open.
    QMenu *OpenChartMenu(QPoint at) {
        QTest::mousePress(Viewer(), Qt::RightButton, {}, at);
        QTest::mouseRelease(Viewer(), Qt::RightButton, {}, at);
        QCoreApplication::processEvents();
        return Frame()->PopupMenu;
    }
    // The list dropped down with its button as the user does; false when it does not open.
    static bool DropDown(QToolButton *button, QComboBox *list) {
        if (list->view()->isVisible()) return true;
        QTest::mousePress(button, Qt::LeftButton);
        QTest::mouseRelease(button, Qt::LeftButton);
        return QTest::qWaitFor([&] { return list->view()->isVisible(); }, testsupport::PatientWaitMs);
    }
    // An entry of the dropped-down list clicked.
    void Pick(QComboBox *list, int row) {
        // A release right after the list opened is taken as the end of the opening click.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QAbstractItemView *view = list->view();
        const QModelIndex entry = view->model()->index(row, 0);
        view->scrollTo(entry);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(entry).center());
        Flush();
    }
    static QAction *MenuEntry(QMenu *menu, const QString &text) {
        for (QAction *a : menu->actions()) {
            if (a->text() == text) return a;
            if (a->menu())
                if (QAction *inner = MenuEntry(a->menu(), text)) return inner;
        }
        return nullptr;
    }
};

}  // namespace

// The own ship follows its default route; the skipper drops down the next route point's list
// and, while it is open, changes the ship (File -> Ship... OK). The re-plan that follows
// makes the route's points anew once the list has closed: the list then shows the new points,
// and the entry the skipper picks steers to a point of the route as it is now.
TEST_F(LifetimeHolders, AReplanAfterShipOkWhileThePointListIsOpenLeavesItsEntriesSafe) {
    MakeRunning();
    ShowNavigationPanels();
    IWptRoute *route = FollowDefaultRoute();
    ASSERT_NE(route, nullptr);
    ShowNavigationPanels();
    TFrameNavInfoRouteOpen *block = Block();
    TFrameNavRoute *window = Window();
    ASSERT_TRUE(block && window);
    QComboBox *list = block->PointCombo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->count() == route->GetPointCount(); }, testsupport::PatientWaitMs))
        << "the block lists the followed route's points";
    ASSERT_GE(list->count(), 2);
    EXPECT_EQ(window->PointCombo()->count(), route->GetPointCount());
    TKeptObject<IWptRoutePoint> oldFirst(route->GetPoint(0));
    ASSERT_TRUE(block->PointButton()->isEnabled());
    ASSERT_TRUE(DropDown(block->PointButton(), list)) << "the list drops down";

    ASSERT_EQ(ShipOk(), 1);
    ASSERT_EQ(Env().GetActiveRoute(), route) << "the default route is still followed";
    // The re-plan would free the points the open list names: it waits until the list closes.
    EXPECT_NE(oldFirst.get(), nullptr) << "nothing is made anew while the list is open";
    QTest::keyClick(list->view(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !oldFirst; }, testsupport::PatientWaitMs))
        << "the re-plan made the route's points anew once the list closed";
    Flush();

    // The lists name the route's points as they are now.
    QStringList now;
    for (int i = 0; i < route->GetPointCount(); ++i) now << list->itemText(i);
    EXPECT_EQ(list->count(), route->GetPointCount());
    EXPECT_EQ(Entries(window->PointCombo()), now);

    // The skipper picks the first entry of the list still dropped down (or dropped down again).
    ASSERT_TRUE(DropDown(block->PointButton(), list));
    Pick(list, 0);
    INavRouteNavigation *navigation = Env().GetRouteNavigation();
    ASSERT_NE(navigation, nullptr);
    EXPECT_EQ(navigation->GetTargetPoint(), route->GetPoint(0)) << "the chosen entry is the route's first point";
    // The route-navigation window's list is chosen from as well.
    ASSERT_TRUE(DropDown(window->PointButton(), window->PointCombo()));
    Pick(window->PointCombo(), window->PointCombo()->count() - 1);
    EXPECT_EQ(navigation->GetTargetPoint(), route->GetLastPoint());
    shelltest::SaveScreenshot(Main->Panel(QStringLiteral("DockablePanelNavInfo")),
                              QStringLiteral("next-route-point-after-replan"));
    Env().StopNavigation(QString(), false);
}

// The skipper navigates to the user's "Harbour office" and opens the chart's menu on it;
// while the menu is open the following is stopped. The go-to route the menu was opened on
// stays whole until the menu has closed, and goes then; its route entries, chosen after
// that (a late key), do nothing.
TEST_F(LifetimeHolders, FollowingStoppedWhileTheChartMenuIsOpenLeavesItsRouteEntriesHarmless) {
    MakeRunning();
    IWptWaypoint *office = DemoWaypoint(QStringLiteral("Harbour office"), true);
    ASSERT_NE(office, nullptr);
    Env().WaypointGroupList->Add(Env().WaypointManager->GetUngroupedGroup());
    Env().ApplyWaypointVisibility();
    const TGeoPoint officeAt = *office->GetPosition();
    // The ship a little south of the office.
    Env().Boat->SetPosition(TGeoPoint{officeAt.Lat - 2e-5, officeAt.Lon});
    StartSimulator();
    Tick();
    QPoint at = MouseOn(officeAt, [&] { return Viewer()->GetWaypointAtMouse() == office; });
    QMenu *menu = OpenChartMenu(at);
    ASSERT_NE(menu, nullptr);
    QAction *navigate = MenuEntry(menu, QStringLiteral("Navigate to waypoint"));
    ASSERT_TRUE(navigate && navigate->isEnabled());
    navigate->trigger();
    menu->hide();
    Flush();
    IWptRoute *route = Env().GetActiveRoute();
    ASSERT_NE(route, nullptr) << "a go-to route is followed";
    // Shown on the chart, so that the mouse finds it.
    Env().RouteList->Add(route);
    Env().Post(NavNotify::RouteChanged, reinterpret_cast<intptr_t>(route));
    Tick();

    // The menu opened on the go-to route, halfway along its leg.
    const TGeoPoint halfway{officeAt.Lat - 1e-5, officeAt.Lon};
    at = MouseOn(halfway, [&] { return Viewer()->GetRouteAtMouse() == route; });
    menu = OpenChartMenu(at);
    ASSERT_NE(menu, nullptr);
    QStringList offered;
    std::function<void(QMenu *)> list = [&](QMenu *m) {
        for (QAction *a : m->actions()) {
            if (a->isEnabled() && !a->text().isEmpty()) offered << a->text();
            if (a->menu()) list(a->menu());
        }
    };
    list(menu);
    QAction *remove = MenuEntry(menu, QStringLiteral("Delete route..."));
    QAction *toPoint = MenuEntry(menu, QStringLiteral("Navigate to route point"));
    QAction *edit = MenuEntry(menu, QStringLiteral("Edit route..."));
    ASSERT_TRUE(remove && remove->isEnabled()) << offered.join(QLatin1String(" | ")).toStdString();

    // What "Stop current route" does (the menu stays open meanwhile).
    Env().DeactivateRoute();
    Flush();
    EXPECT_EQ(Env().GetActiveRoute(), nullptr) << "the following stopped";
    EXPECT_TRUE(NavBoatHasLetGo(Env().Boat, route)) << "the go-to waits whole for the menu to close";
    EXPECT_FALSE(Env().WaypointManager->HoldsRoute(route)) << "but is listed no more";
    menu->hide();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !NavBoatHasLetGo(Env().Boat, nullptr); }, testsupport::PatientWaitMs))
        << "the go-to route went once the menu closed";

    const int messages = int(Messages.size());
    const int routes = Env().WaypointManager->GetRouteCount();
    for (QAction *entry : {toPoint, edit, remove})
        if (entry && entry->isEnabled()) {
            entry->trigger();
            Flush();
        }
    Flush();
    EXPECT_EQ(int(Messages.size()), messages) << "nothing asked about a route that is gone: "
                                              << Messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Env().WaypointManager->GetRouteCount(), routes) << "no route made or deleted";
    EXPECT_EQ(Env().EditedRoute, nullptr) << "no new route edited";
    EXPECT_EQ(Env().GetActiveRoute(), nullptr);
    shelltest::SaveScreenshot(Main.get(), QStringLiteral("chart-menu-after-following-stopped"));
    Env().StopNavigation(QString(), false);
}

// The user's route from the haven to Dunmeer is followed with the route table, the route
// navigation window and the next-route-point block open; its first point is deleted. Every list drops it, and the clicks that follow on the row and the
// entries that named it act on the route as it is.
TEST_F(LifetimeHolders, ARoutePointDeletedWhileItsRowShowsIsDroppedEverywhere) {
    MakeRunning();
    IWptRoute *route = MarinaRoute("Saltmere Yacht Haven", "Dunmeer Marina");
    ASSERT_NE(route, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return RouteCheckAllPoints(route); }, testsupport::PatientWaitMs));
    IWptRoutePoint *first = route->GetPoint(0);
    const TRoutePosition *p = first->GetPosition();
    ASSERT_NE(p, nullptr);
    Env().Boat->SetPosition(TGeoPoint{p->Lat, p->Lon});
    StartSimulator();
    Env().ActivateRoute(route->GetPoint(1), true, 0.0, 45000.0);
    Main->SelectRoute(route);
    Main->Action("ActionRouteOverview")->trigger();
    ShowNavigationPanels();
    Tick();
    auto *table = Main->Panel(QStringLiteral("DockablePanelRoute"))->findChild<TFrameRoutes *>();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->Route(), route);
    int row = -1;
    for (int i = 0; i < int(table->Rows().size()) && row < 0; ++i)
        if (table->Rows()[size_t(i)].Point == first) row = i;
    ASSERT_GE(row, 0) << "the table lists the first point";
    ASSERT_EQ(Block()->PointCombo()->count(), 2);
    ASSERT_EQ(Window()->PointCombo()->count(), 2);

    // The first point deleted as the table's Delete key and the chart's menu delete it, after
    // the question.
    ASSERT_TRUE(Env().DeleteRoutePoint(first));
    ASSERT_EQ(route->GetPointCount(), 1) << "deleted after the question";
    // Before the posted notices arrive the rows and entries that named it let go already.
    EXPECT_EQ(table->Rows()[size_t(row)].Point.get(), nullptr);

    QTreeView *tree = table->Tree();
    const QModelIndex index = tree->model()->index(row, 0);
    tree->scrollTo(index);
    const QPoint cell = tree->visualRect(index).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, cell);
    Flush();
    ASSERT_NE(Env().GetRouteNavigation(), nullptr);
    for (auto [button, combo] : {std::pair{Block()->PointButton(), Block()->PointCombo()},
                                 std::pair{Window()->PointButton(), Window()->PointCombo()}}) {
        EXPECT_EQ(combo->count(), 1);
        ASSERT_TRUE(DropDown(button, combo));
        Pick(combo, 0);
    }
    EXPECT_EQ(Env().GetRouteNavigation()->GetTargetPoint(), route->GetPoint(0));
    for (const TRteNodeData &r : table->Rows()) {
        if (r.Kind != RteNodeKind::RoutePoint) continue;
        EXPECT_EQ(r.Point.get(), route->GetPoint(r.PointIndex));
    }
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(tree->model()->index(0, 1)).center());
    Flush();
    EXPECT_EQ(Messages.size(), 1) << "only the question: " << Messages.join(QLatin1Char('\n')).toStdString();
    shelltest::SaveScreenshot(Main->Panel(QStringLiteral("DockablePanelRoute")),
                              QStringLiteral("route-table-after-point-deleted"));
    Env().StopNavigation(QString(), false);
}

// The skipper follows a short route into Dunmeer that ends at a berth of the user's own
// (a waypoint of the first type); the waterway panel's route-point line paints the berth's
// symbol. Waypoints -> "Edit waypoint type" gives the type a new picture, which frees the
// old one while the line still shows it: the line's next paint shows the new picture.
TEST_F(LifetimeHolders, AWaypointTypesPictureChangedWhileTheRoutePointLinePaintsIt) {
    MakeRunning();
    const demo::TNetwork net = demo::BuildDemoNetwork();
    const auto dunmeer = std::find_if(net.Marinas.begin(), net.Marinas.end(),
                                      [](const demo::TMarina &m) { return m.Name == QLatin1String("Dunmeer Marina"); });
    ASSERT_NE(dunmeer, net.Marinas.end());
    int32_t index = -1, err = 0;
    ASSERT_TRUE(Env().WaterwayNetwork->FindSection(testsupport::Guid(dunmeer->Section), index));
    IWWSection *section = Env().WaterwayNetwork->GetSection(index);
    // From a little way along the marina's own section: a few objects ahead, the berth among them.
    const double along = dunmeer->SectionPosition > section->GetLength() / 2 ? -400.0 : 400.0;
    IWptRoute *route = Env().UserDatabase->NewRoute(45000.0);
    route->AddNetworkPoint(section, dunmeer->SectionPosition + along, 0, err);
    route->AddNetworkPoint(section, dunmeer->SectionPosition, 0, err);
    ASSERT_EQ(err, 0);
    IWptDatabase *db = Env().UserDatabase;
    ASSERT_GT(db->GetWaypointTypeCount(), 0);
    IWptWaypointType *type = db->GetWaypointType(0);
    const TRoutePosition *marina = route->GetPoint(1)->GetPosition();
    IWptWaypoint *berth = db->NewWaypoint(nullptr, TGeoPoint3{marina->Lat + 2e-6, marina->Lon, 0.0}, type);
    ASSERT_NE(berth, nullptr);
    WptObjectSetName(berth, QStringLiteral("Berth 12"), err);
    ASSERT_NE(route->AddPointFromWaypoint(berth, 0, 1, err), nullptr) << err;
    route->SetStartTime(45000.0);
    Env().RouteList->Add(route);
    Env().Post(NavNotify::RouteChanged, reinterpret_cast<intptr_t>(route));
    Env().RecalculateRoute(route, false);
    Flush();
    ASSERT_TRUE(QTest::qWaitFor([&] { return RouteCheckAllPoints(route); }, testsupport::PatientWaitMs));

    const TRoutePosition *from = route->GetPoint(0)->GetPosition();
    Env().Boat->SetPosition(TGeoPoint{from->Lat, from->Lon});
    StartSimulator();
    Env().ActivateRoute(route->GetPoint(1), true, 0.0, 45000.0);
    ShowNavigationPanels();
    TFrameNavInfoWW *ww = NavInfo()->WaterwayAhead();
    ASSERT_NE(ww, nullptr);
    ww->SetIndicationCount(9);
    // The panel makes its lines anew when their kinds change: the line is looked for each time.
    auto berthLine = [&]() -> TFrameNavInfoWWRoutePoint * {
        for (int slot = 1; slot <= TFrameNavInfoWW::SlotCount; ++slot)
            if (auto *l = dynamic_cast<TFrameNavInfoWWRoutePoint *>(ww->Line(slot));
                l && l->PanelShown() && l->TitleText() == QLatin1String("WP 3: Berth 12 (Destination)"))
                return l;
        return nullptr;
    };
    for (int i = 0; i < 60 && !berthLine(); ++i) Tick();
    ASSERT_NE(berthLine(), nullptr) << "the waterway panel shows the berth's route-point line";
    // The symbol: the square left of the texts.
    auto symbolHas = [&](QColor colour) {
        TFrameNavInfoWWRoutePoint *line = berthLine();
        if (!line) return false;
        const QImage shot = line->grab().toImage();
        for (int y = 8; y < 40 && y < shot.height(); ++y)
            for (int x = 0; x < 48 && x < shot.width(); ++x)
                if (QColor(shot.pixel(x, y)) == colour) return true;
        return false;
    };
    const QColor red(220, 20, 20);
    EXPECT_FALSE(symbolHas(red));

    // The new picture: a plain red square chosen in the image browser.
    QTemporaryDir dir;
    QImage picture(24, 24, QImage::Format_RGB32);
    picture.fill(red);
    ASSERT_TRUE(picture.save(dir.filePath(QStringLiteral("berth.png"))));
    Prompt<TFormImageBrowser>([&](TFormImageBrowser &browser) {
        browser.ShowFolder(dir.path());
        for (int i = 0; i < browser.ListImages->count(); ++i)
            if (browser.ListImages->item(i)->data(Qt::UserRole).toString().endsWith(QLatin1String("berth.png")))
                browser.ListImages->setCurrentRow(i);
        return int(QDialog::Accepted);
    });
    CancelDialog<TFormWaypointTypeEditTransparent>();
    int edited = 0;
    Prompt<TFormWaypointTypeEdit>([&](TFormWaypointTypeEdit &form) {
        ++edited;
        QTest::mouseClick(form.ButtonOpenIcon, Qt::LeftButton);
        QTest::mouseClick(form.ButtonOk, Qt::LeftButton);
        return form.result();
    });
    ChooseMenuItem("MenuItemWaypointTypeEdit");
    ASSERT_EQ(edited, 1);
    ASSERT_EQ(berth->GetType(), type);
    const QImage symbol = Bmp32ToImage(type->GetSymbol());
    ASSERT_FALSE(symbol.isNull());
    ASSERT_EQ(QColor(symbol.pixel(symbol.width() / 2, symbol.height() / 2)), red) << "the type has the new picture";

    // The user's next look at the panel: its repaint shows the new picture.
    Tick();
    ASSERT_NE(berthLine(), nullptr);
    EXPECT_TRUE(symbolHas(red)) << "the line paints the type's picture as it is now";
    shelltest::SaveScreenshot(Main->Panel(QStringLiteral("DockablePanelNavInfo")),
                              QStringLiteral("route-point-line-after-new-picture"));
    Env().StopNavigation(QString(), false);
}

// A point of the edited route dragged on the chart and deleted with the Delete key at once,
// before the window's queue runs: the chart's notice that the point moved arrives after the
// point has gone, and names no point.
TEST_F(LifetimeHolders, ARoutePointDraggedAndDeletedAtOnceIsNotReadWhenTheDragsNoticeArrives) {
    MakeRunning();
    IWptRoute *route = EditedMarinaRoute("Saltmere Yacht Haven", "Dunmeer Marina");
    ASSERT_NE(route, nullptr) << "the route is edited";
    IWptRoutePoint *point = route->GetLastPoint();
    const TRoutePosition was = *point->GetPosition();
    const QPoint at = MouseOn(TGeoPoint{was.Lat, was.Lon}, [&] { return Viewer()->GetRoutePointAtMouse() == point; });
    const QPoint to = at + QPoint(30, 20);
    shelltest::THeardNotifications heard(*Main);
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mousePress(Viewer(), Qt::LeftButton, {}, at);
    QTest::mouseMove(Viewer(), at + QPoint(15, 10));
    QTest::mouseMove(Viewer(), to);
    QTest::mouseRelease(Viewer(), Qt::LeftButton, {}, to);
    ASSERT_NE(point->GetPosition()->Lat, was.Lat) << "the drag moved the point";
    ASSERT_EQ(Viewer()->GetSelectedRoutePoint(), point);
    const intptr_t address = reinterpret_cast<intptr_t>(static_cast<NavObject *>(point));
    QTest::keyClick(Viewer(), Qt::Key_Delete);
    ASSERT_EQ(route->GetPointCount(), 1) << "deleted after the question";

    Flush();
    int notices = 0;
    for (const auto &n : heard.Heard)
        if (n.Code == NavNotify::RouteObjectChanged) {
            ++notices;
            EXPECT_NE(n.P1, address) << "a notice names the deleted point";
        }
    EXPECT_GE(notices, 1) << "the drag's notice arrived";
    // The skipper goes on editing: a click beside the route adds a point again.
    ClickChart(to);
    EXPECT_EQ(route->GetPointCount(), 2);
}

// Update charts (as the news centre's button and the automatic update run it) closes the user
// database and opens it again. Then Waypoints -> Edit waypoints and a click on an empty place
// of the chart make the waypoint in the reopened database, and Delete takes it away again.
TEST_F(LifetimeHolders, AfterUpdateChartsAClickInWaypointEditingMakesTheWaypointInTheReopenedDatabase) {
    int runs = 0;
    UseIdleChartManager(runs);
    MakeRunning();
    TKeptObject<IWptDatabase> closed(Env().UserDatabase);
    QAction *update = shelltest::UserAction(*Main, "ActionChartUpdate");
    ASSERT_NE(update, nullptr);
    update->trigger();
    Flush();
    ASSERT_EQ(runs, 1) << "the chart manager ran";
    ASSERT_EQ(closed.get(), nullptr) << "the update closed the user database (else the case shows nothing)";
    IWptDatabase *reopened = Env().UserDatabase;
    ASSERT_NE(reopened, nullptr);
    const int32_t before = reopened->GetObjectCount();

    ChooseMenuItem("MenuItemWaypointEdit");
    ASSERT_EQ(Viewer()->GetEditMode(), NavViewerEditMode::Waypoints);
    // An empty place: no waypoint, route or zone under the mouse.
    QPoint at;
    for (const double fx : {0.5, 0.3, 0.7, 0.4, 0.6}) {
        const QPoint p(int(Viewer()->width() * fx), int(Viewer()->height() * fx));
        HoverChart(p);
        if (!Viewer()->GetWaypointAtMouse() && !Viewer()->GetRouteAtMouse() && !Viewer()->GetAlarmZoneAtMouse()) {
            at = p;
            break;
        }
    }
    ASSERT_FALSE(at.isNull()) << "an empty place on the chart";
    ClickChart(at);
    ASSERT_EQ(reopened->GetObjectCount(), before + 1) << "the click made a waypoint in the reopened database";
    IWptWaypoint *made = Viewer()->GetSelectedWaypoint();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetDatabase(), reopened);
    Main->repaint();
    shelltest::SaveScreenshot(Viewer(), QStringLiteral("waypoint-made-after-update-charts"));

    // The skipper's next step: the new waypoint deleted with the Delete key (asked, Yes).
    Viewer()->setFocus();
    QTest::keyClick(Viewer(), Qt::Key_Delete);
    Flush();
    EXPECT_EQ(reopened->GetObjectCount(), before) << "deleted";
    EXPECT_EQ(Viewer()->GetSelectedWaypoint(), nullptr);
}

// The skipper follows a route along the network with the navigation panels showing what lies
// ahead (the bridges, the stops, the next route point). File -> Ship... OK plans the route
// anew: every object of the old plan ends. What the panels read at once, before the ship
// moves on, names none of them; the next second shows the new plan, and the next route point
// is chosen from the block.
TEST_F(LifetimeHolders, ThePanelsShowNoObjectOfAFollowedRoutesPlanThatWasMadeAnew) {
    MakeRunning();
    IWptRoute *route = MarinaRoute("Saltmere Yacht Haven", "Dunmeer Marina");
    ASSERT_NE(route, nullptr);
    const TRoutePosition *start = route->GetPoint(0)->GetPosition();
    Env().Boat->SetPosition(TGeoPoint{start->Lat, start->Lon});
    StartSimulator();
    Env().ActivateRoute(route->GetPoint(1), true, 0.0, 45000.0);
    ShowNavigationPanels();
    Tick(3);
    INavRouteNavigation *navigation = Env().GetRouteNavigation();
    ASSERT_NE(navigation, nullptr);
    IWptPlanPoint *plan = route->GetLastPoint()->GetPlanPoint();
    ASSERT_NE(plan, nullptr);
    TKeptObject<IWptRouteObjectList> oldLeg(plan->GetObjects());
    ASSERT_NE(oldLeg.get(), nullptr) << "the route is planned";
    ASSERT_EQ(navigation->GetNavData()->Objects, oldLeg.get()) << "the record names the plan's objects";

    ASSERT_EQ(ShipOk(), 1);
    ASSERT_EQ(oldLeg.get(), nullptr) << "the re-plan made the plan anew (else the case shows nothing)";
    ASSERT_EQ(Env().GetRouteNavigation(), navigation) << "the route is still followed";
    const TNavRouteData *now = navigation->GetNavData();
    IWptPlanPoint *replanned = route->GetLastPoint()->GetPlanPoint();
    EXPECT_TRUE(now->Objects == nullptr || (replanned && now->Objects == replanned->GetObjects()))
        << "the record names the new plan's objects or none";
    for (QDockWidget *dock : Main->findChildren<QDockWidget *>())
        if (dock->isVisible()) dock->repaint();
    Flush();

    Tick();
    ASSERT_NE(replanned, nullptr);
    EXPECT_EQ(navigation->GetNavData()->Objects, replanned->GetObjects()) << "the next second shows the new plan";
    QComboBox *list = Block()->PointCombo();
    ASSERT_TRUE(DropDown(Block()->PointButton(), list));
    Pick(list, list->count() - 1);
    EXPECT_EQ(navigation->GetTargetPoint(), route->GetLastPoint());
    shelltest::SaveScreenshot(Main->Panel(QStringLiteral("DockablePanelNavInfo")),
                              QStringLiteral("navigation-panel-after-replan"));
    Env().StopNavigation(QString(), false);
}

// The own ship follows its default route when it leaves the waterway network; File -> Ship...
// OK then cannot make the route anew from where the ship is. The route keeps its points and
// the ship steers for the same target, the panels show it, and when the ship is back on the
// network the next Ship... OK makes the route anew from there. "Use temporary route"
// switched off ends the following.
TEST_F(LifetimeHolders, ADefaultRouteThatCannotBeMadeAnewKeepsItsTarget) {
    MakeRunning();
    ShowNavigationPanels();
    IWptRoute *route = FollowDefaultRoute();
    ASSERT_NE(route, nullptr);
    INavRouteNavigation *navigation = Env().GetRouteNavigation();
    ASSERT_NE(navigation, nullptr);
    IWptRoutePoint *target = navigation->GetTargetPoint();
    ASSERT_EQ(target, route->GetLastPoint());
    const int32_t points = route->GetPointCount();
    const TGeoPoint onTheNetwork = [&] {
        TGeoPoint p{};
        Env().Boat->GetPosition(p);
        return p;
    }();

    // Square off the waterway, beside the route's start: the route is not passed.
    ASSERT_TRUE(PutShipOffTheNetwork());
    Tick();
    ASSERT_EQ(Env().Boat->GetWaterwayObject(), nullptr) << "the ship is off the network";
    ASSERT_EQ(Env().GetActiveRoute(), route);
    ASSERT_EQ(ShipOk(), 1);
    ASSERT_EQ(Env().GetActiveRoute(), route) << "the default route is still followed";
    EXPECT_EQ(route->GetPointCount(), points) << "the route kept its points";
    EXPECT_EQ(navigation->GetTargetPoint(), target) << "the ship steers for the same target";
    EXPECT_EQ(route->GetLastPoint(), target);
    Tick();
    for (QDockWidget *dock : Main->findChildren<QDockWidget *>())
        if (dock->isVisible()) dock->repaint();
    Flush();
    shelltest::SaveScreenshot(Main->Panel(QStringLiteral("DockablePanelNavInfo")),
                              QStringLiteral("default-route-not-made-anew"));

    // Back on the network the route is made anew from the ship's place.
    TKeptObject<IWptRoutePoint> oldTarget(target);
    Env().Boat->SetPosition(onTheNetwork);
    Tick();
    ASSERT_NE(Env().Boat->GetWaterwayObject(), nullptr);
    ASSERT_EQ(ShipOk(), 1);
    ASSERT_EQ(Env().GetActiveRoute(), route);
    EXPECT_EQ(oldTarget.get(), nullptr) << "made anew";
    EXPECT_EQ(navigation->GetTargetPoint(), route->GetLastPoint());
    Tick();
    // The skipper switches "Use temporary route" off: the following ends with its route.
    shelltest::UserAction(*Main, "ActionRouteDefaultEnabled")->trigger();
    Tick();
    EXPECT_EQ(Env().GetRouteNavigation(), nullptr);
    Env().StopNavigation(QString(), false);
}
