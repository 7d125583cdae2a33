// Route editing on the chart with the mouse: the cursor over the route being edited, over a
// waterway and over open water, and the route-point commands of the context menu acting on
// the point under the mouse.
#include "NavInfoRoutes.h"
#include "ViewerActionsFixture.h"

#include "tests/shell/ShellTestSupport.h"

#include <KvLibNav6/KvViewer.h>
#include <KvLibNav6/KvWaypoints.h>
#include <KvLibNav6/KvWWNetwork.h>

#include <gtest/gtest.h>

#include <QMenu>

using namespace chartviewtest;

namespace {

class ViewerRouteEdit : public ViewerActionsFixture {
protected:
    // Sets up the environment, a 900x700 frame, the waterway network, and the middle of the first
    // waterway section at the view's centre pixel.
    void SetUp() override {
        ViewerActionsFixture::SetUp();
        uint8_t mode = 0;
        // mode is passed by reference to Start, and its value is not used afterwards.
        Env->Start(mode);
        MakeFrame(QSize(900, 700));
        // As the main window hands the network to its chart viewer.
        Viewer().SetWaterwayNetwork(Env->WaterwayNetwork);
        // The middle of the first waterway section in the middle of the view.
        Section = Env->WaterwayNetwork->GetSection(0);
        // Without a first section there is nothing to centre on and no waterway case to test, so
        // the setup stops here.
        ASSERT_TRUE(Section);
        const TGeoPoint middle = routetest::OnSection(Section, Section->GetLength() / 2);
        const TDouble2 centre{450.0, 350.0};
        Viewer().Zoom100At(&middle, &centre);
    }
    // A route of free points at the pixels given, in the user database and the route list.
    IWptRoute *FreeRoute(std::initializer_list<QPoint> pixels) {
        // Each pixel is turned into a position through the view's current calibration and added
        // with an altitude of 0. Points added this way are free points, not tied to a waterway.
        IWptRoute *route = Env->UserDatabase->NewRoute(0.0);
        for (const QPoint &p : pixels) {
            const TGeoPoint g = GeoAt(Viewer(), p.x(), p.y());
            int32_t err = 0;
            route->AddPointAtPosition(TRoutePosition{g.Lat, g.Lon, 0.0}, err);
            EXPECT_EQ(err, 0);
        }
        Env->RouteList->Add(route);
        return route;
    }
    // Editing begins as the main window begins it on the environment's notice.
    void Edit(IWptRoute *route) {
        // The four steps follow the main window's order: the environment begins the edit, then the
        // viewer gets its add and move flags, the frame's edit mode and finally the route.
        Env->BeginRouteEdit(route, nullptr, nullptr, 0.0, false);
        Viewer().SetRouteEditFlags(NavViewerRouteEditFlag::Add | NavViewerRouteEditFlag::Move);
        Frame->SetEditMode(NavViewerEditMode::Routes);
        Viewer().SetEditRoute(route);
    }
    // The pixel of a route point, from the view's calibration.
    QPoint PointPixel(IWptRoutePoint *point) {
        const TRoutePosition *p = point->GetPosition();
        const TDouble2 px = PixelOf(Viewer(), TGeoPoint{p->Lat, p->Lon});
        // The pixel is rounded to the nearest whole pixel, so it may lie up to half a pixel from
        // the exact point.
        return QPoint(int(std::lround(px.X)), int(std::lround(px.Y)));
    }
    Qt::CursorShape CursorAt(QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // The cursor and the route-edit hit are worked out on mouse movement, so a move with the
        // wanted modifiers comes before the shape is read.
        SendMouse(&Viewer(), QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, mods);
        return Viewer().cursor().shape();
    }
    void LeftClick(QPoint at) {
        // The move first puts the hover state at the click point, so the press acts on whatever
        // lies under it.
        SendMouse(&Viewer(), QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        SendMouse(&Viewer(), QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        SendMouse(&Viewer(), QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
    // A pixel with nothing under it: no route, section, waypoint or other object.
    QPoint OpenWater() {
        TNavViewerControl &v = Viewer();
        // The scan starts at y = 200, below the test routes drawn at y = 80, on a coarse 29 x 23
        // grid that keeps 20 pixels from the edges.
        for (int y = 200; y < v.height() - 20; y += 23)
            for (int x = 20; x < v.width() - 20; x += 29) {
                SendMouse(&v, QEvent::MouseMove, QPoint(x, y), Qt::NoButton, Qt::NoButton);
                // A pixel counts only when no hit query finds anything and the cursor is the plain
                // arrow, so open-water cases are not disturbed by objects nearby.
                if (!v.GetRouteAtMouse() && !v.GetNetworkSectionAtMouse() && !v.GetWaypointAtMouse() &&
                    !v.GetRoutePointAtMouse() && v.cursor().shape() == Qt::ArrowCursor)
                    return QPoint(x, y);
            }
        // A null point means that nothing was found; since the scan never reaches x = 0, no real
        // result can be confused with it.
        return {};
    }
    struct TItems {
        bool Delete = false, Settings = false;
    };
    // Looks up both menu items by their English text. A missing item fails the EXPECT and then
    // counts as disabled.
    TItems RoutePointItems(QMenu *menu) {
        QAction *del = FindAction(menu, QStringLiteral("Delete route point..."));
        QAction *settings = FindAction(menu, QStringLiteral("Route point settings..."));
        EXPECT_TRUE(del && settings);
        return {del && del->isEnabled(), settings && settings->isEnabled()};
    }

    IWWSection *Section = nullptr;
};

}  // namespace

TEST_F(ViewerRouteEdit, TheCursorTellsWhatAClickDoesOnTheEditedRouteAWaterwayAndOpenWater) {
    // Three points on the line y = 80, at x 200, 450 and 700, well away from the waterway at the
    // centre.
    IWptRoute *route = FreeRoute({QPoint(200, 80), QPoint(450, 80), QPoint(700, 80)});
    Edit(route);
    const QPoint water = OpenWater();
    ASSERT_FALSE(water.isNull()) << "a place with nothing under the mouse";
    // SetUp placed this point at the centre pixel, so onSection lies at or very near (450, 350).
    const TDouble2 sectionPx = PixelOf(Viewer(), routetest::OnSection(Section, Section->GetLength() / 2));
    const QPoint onSection(int(std::lround(sectionPx.X)), int(std::lround(sectionPx.Y)));
    const QPoint onPoint = PointPixel(route->GetPoint(1));
    // The midpoint of the first leg, at about (325, 80), lies on the leg but away from both of its
    // ends.
    const QPoint onLeg = (PointPixel(route->GetPoint(0)) + onPoint) / 2;
    struct Case {
        const char *name;
        QPoint at;
        Qt::KeyboardModifiers mods;
        int32_t hit;
        Qt::CursorShape cursor;
    };
    // The cursor alone cannot tell a point from a leg, or a waterway from open water, so the hit
    // value is checked as well. A waterway gives no hit on the route, yet it still shows the
    // pointing hand.
    const Case cases[] = {
        {"a point of the edited route", onPoint, Qt::NoModifier, NavViewerRouteEditHit::Point,
         Qt::PointingHandCursor},
        {"a leg of the edited route", onLeg, Qt::NoModifier, NavViewerRouteEditHit::Leg, Qt::PointingHandCursor},
        {"a waterway: the click puts the point on it", onSection, Qt::NoModifier, NavViewerRouteEditHit::None,
         Qt::PointingHandCursor},
        {"open water with Shift", water, Qt::ShiftModifier, NavViewerRouteEditHit::None, Qt::CrossCursor},
        {"open water", water, Qt::NoModifier, NavViewerRouteEditHit::None, Qt::ArrowCursor},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CursorAt(c.at, c.mods), c.cursor);
        EXPECT_EQ(Viewer().GetRouteEditHit(), c.hit);
    }

    // Where clicks add no point, a press beside the route pans the view.
    Viewer().SetRouteEditFlags(NavViewerRouteEditFlag::Move);
    EXPECT_EQ(CursorAt(water, Qt::ShiftModifier), Qt::ClosedHandCursor);
    EXPECT_EQ(Viewer().GetRouteEditHit(), NavViewerRouteEditHit::View);
    // With Move alone, the points of the route can still be grabbed.
    EXPECT_EQ(CursorAt(onPoint), Qt::PointingHandCursor);
}

TEST_F(ViewerRouteEdit, RoutePointCommandsActOnThePointOfTheEditedRouteUnderTheMouse) {
    IWptRoute *route = FreeRoute({QPoint(200, 80), QPoint(450, 80), QPoint(700, 80)});
    IWptRoute *other = FreeRoute({QPoint(200, 620), QPoint(700, 620)});
    Edit(route);
    // The positions are copied before the deletion, so that the two remaining points can be
    // compared with them afterwards.
    const TRoutePosition first = *route->GetPoint(0)->GetPosition();
    const TRoutePosition last = *route->GetPoint(2)->GetPosition();
    const QPoint water = OpenWater();
    ASSERT_FALSE(water.isNull());

    // The user selects the first point, then right-clicks the middle one.
    LeftClick(PointPixel(route->GetPoint(0)));
    ASSERT_EQ(Viewer().GetSelectedRoutePoint(), route->GetPoint(0));
    IWptRoutePoint *dialogPoint = nullptr;
    // The settings dialog is replaced by a recorder that declines; the previous handler is kept so
    // that it can be put back at the end.
    auto old = TFrameViewer::SetRoutePointSettingsExecute([&](TMarivoNavEnv &, IWptRoutePoint *point) {
        dialogPoint = point;
        return false;
    });
    struct Case {
        const char *name;
        QPoint at;
        bool enabled;
    };
    // Only a point of the route being edited enables the two commands; a point of another route,
    // or open water, disables both.
    const Case cases[] = {{"a point of the edited route", PointPixel(route->GetPoint(1)), true},
                          {"a point of another route", PointPixel(other->GetPoint(0)), false},
                          {"open water", water, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QMenu *menu = RightClick(c.at);
        const TItems items = RoutePointItems(menu);
        EXPECT_EQ(items.Delete, c.enabled);
        EXPECT_EQ(items.Settings, c.enabled);
        // Each menu is hidden before the next right click opens a new one.
        menu->hide();
    }

    QMenu *menu = RightClick(PointPixel(route->GetPoint(1)));
    QAction *routeMenu = FindAction(menu, QStringLiteral("Route"));
    ASSERT_TRUE(routeMenu && routeMenu->menu());
    shelltest::SaveScreenshot(menu, QStringLiteral("viewer-context-menu-route-point"));
    shelltest::SaveScreenshot(routeMenu->menu(), QStringLiteral("viewer-context-menu-route-point-route"));
    FindAction(menu, QStringLiteral("Route point settings..."))->trigger();
    menu->hide();
    EXPECT_EQ(dialogPoint, route->GetPoint(1)) << "the point right-clicked, not the one selected";

    menu = RightClick(PointPixel(route->GetPoint(1)));
    FindAction(menu, QStringLiteral("Delete route point..."))->trigger();
    menu->hide();
    // Two points are left, the first and the last, so the middle point that was right-clicked was
    // deleted and the selected first point was not. The other route is untouched.
    ASSERT_EQ(route->GetPointCount(), 2) << "exactly one point deleted";
    EXPECT_EQ(route->GetPoint(0)->GetPosition()->Lat, first.Lat);
    EXPECT_EQ(route->GetPoint(0)->GetPosition()->Lon, first.Lon);
    EXPECT_EQ(route->GetPoint(1)->GetPosition()->Lat, last.Lat);
    EXPECT_EQ(route->GetPoint(1)->GetPosition()->Lon, last.Lon);
    EXPECT_EQ(other->GetPointCount(), 2);
    // Puts back the settings handler that was replaced at the start of the test.
    TFrameViewer::SetRoutePointSettingsExecute(std::move(old));
}
