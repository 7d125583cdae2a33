// What the program frees while a window still shows it, on the real main window and the demo
// data: the own ship's default route made anew by a re-plan after Ship... OK while the next
// route point's list is dropped down; a go-to route freed when its following stops while
// the chart's menu is open on it; a route point deleted while the route table, the route
// navigation window and the next-route-point block list it; a waypoint type's picture
// changed while the waterway panel's route-point line paints it. Each case ends with what
// the user does next on the holder (an entry chosen, a row clicked, a repaint); under the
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
#include "routes/FrmSettingsShip.h"
#include "routes/FrmWaypointTypeEdit.h"
#include "routes/FrmWaypointTypeEditTransparent.h"
#include "routes/RteNodeRows.h"
#include "shell/FrmMarivo6Main.h"

#include <KvLibNav6/KvGeodesy.h>
#include <KvLibNav6/KvGraphics.h>
#include <KvLibNav6/KvNavBoat.h>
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
    void ShowNavigationPanels() {
        for (const char *name : {"DockablePanelNavInfo", "DockablePanelNavInfoRoute"})
            Main->SetPanelVisible(QString::fromLatin1(name), true);
        Flush();
    }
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

    // The own ship sailing along the middle of a long section of the demo network, of a water
    // the route defaults let default routes run on, at a speed that starts the default route;
    // and the route it then follows.
    IWptRoute *FollowDefaultRoute() {
        TWptRouteDefaults defaults;
        _GetWptRouteDefaults(defaults);
        IWWSection *section = nullptr;
        IWWNetwork *network = Env().WaterwayNetwork;
        for (int32_t i = 0; network && network->GetSection(i); ++i) {
            IWWSection *s = network->GetSection(i);
            const int32_t kind = s->GetKind();
            if (kind >= 0 && kind < 32 && (defaults.WaterBodies & (1u << kind)) &&
                (!section || s->GetLength() > section->GetLength()))
                section = s;
        }
        if (!section) {
            ADD_FAILURE() << "no section for a default route";
            return nullptr;
        }
        const double middle = section->GetLength() / 2;
        const TGeoPoint a = SectionGeoPosition(section, middle), b = SectionGeoPosition(section, middle + 20.0);
        Env().Boat->SetPosition(a);
        const TVector sailing{0.84f, float(std::atan2((b.Lon - a.Lon) * std::cos(a.Lat), b.Lat - a.Lat))};
        Env().Boat->GetState()->SetState(&sailing, nullptr, nullptr, nullptr, sailing.Angle, 0.0f, 0.0f, false, false,
                                         0);
        Env().DefaultRouteEnabled = true;
        StartSimulator();
        for (int i = 0; i < 10 && !Env().GetRouteNavigation(); ++i) Tick();
        IWptRoute *route = Env().GetActiveRoute();
        if (!route || !route->IsDefaultRoute()) {
            ADD_FAILURE() << "no default route";
            return nullptr;
        }
        return route;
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
// makes the route's points anew: the list shows the new points, and the entry the skipper
// then picks steers to a point of the route as it is now.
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

    int shown = 0;
    Prompt<TFormSettingsShip>([&](TFormSettingsShip &form) {
        ++shown;
        QTest::mouseClick(form.ButtonOk, Qt::LeftButton);
        return form.result();
    });
    ChooseMenuItem("MenuItemFilePropertiesShip");
    Flush();
    ASSERT_EQ(shown, 1);
    ASSERT_EQ(Env().GetActiveRoute(), route) << "the default route is still followed";
    EXPECT_EQ(oldFirst.get(), nullptr) << "the re-plan made the route's points anew";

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
// while the menu is open the following is stopped, which
// frees the go-to route the menu was opened on. Its route entries then do nothing.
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
    EXPECT_FALSE(Env().WaypointManager->HoldsRoute(route)) << "the go-to route went with it";

    const int messages = int(Messages.size());
    const int routes = Env().WaypointManager->GetRouteCount();
    for (QAction *entry : {toPoint, edit, remove})
        if (entry && entry->isEnabled()) {
            entry->trigger();
            Flush();
        }
    menu->hide();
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
