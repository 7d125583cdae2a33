// What the view settings do to the real main viewer on the demo data: new colours and widths
// show in the picture after one redraw and come back in a new viewer on the same store; and
// pictures of every tile by day and by night for a look by eye.
#include "SettingsDialogSupport.h"
#include "TestSupport.h"

#include "base/controls/KvControls.h"
#include "base/graphics/KvNightScreen.h"
#include "shell/FraSettingsCommon.h"
#include "shell/FraSettingsCommonColors.h"
#include "shell/FraSettingsCommonRoutes.h"
#include "shell/FraSettingsViewer.h"
#include "shell/FraSettingsViewerCharts.h"
#include "shell/FraSettingsViewerGPS.h"
#include "shell/FraSettingsViewerRoutes.h"
#include "shell/FraSettingsViewerWaypoints.h"
#include "shell/FrmSettingsView.h"
#include "shell/FrmSettingsViewChartViewer.h"
#include "shell/SettingsColorSwatch.h"
#include "tests/chartview/ViewerFrameFixture.h"

#include <KvLibNav6/KvWaypoints.h>
#include <KvLibNav6/KvWWNetwork.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>

namespace {

using CC = TCommonSettingsCategory;
using VC = TViewerSettingsCategory;

// Colours chosen to be far from anything the demo picture shows. The before-picture asserts that
// neither Leg nor Network appears until the dialog sets them.
const QColor Background(201, 33, 163);
const QColor Leg(3, 251, 7);
const QColor Network(250, 120, 2);

// Pixels of about that colour (antialiased edges count when close).
int Count(const QImage &image, const QColor &colour) {
    // A pixel counts when the summed absolute red, green and blue differences are under 24. For
    // example, (10,245,7) against Leg (3,251,7) gives 7+6+0=13, so it counts.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            n += std::abs(qRed(p) - colour.red()) + std::abs(qGreen(p) - colour.green()) +
                     std::abs(qBlue(p) - colour.blue()) < 24;
        }
    return n;
}

// Counts the paint events of the viewer control.
class TPaintCounter : public QObject {
public:
    int Paints = 0;
    // Returning false lets every paint event reach the viewer, so counting does not change the
    // drawing.
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::Paint) ++Paints;
        return false;
    }
};

class SettingsViewRender : public ViewerFrameFixture {
protected:
    // Clears both prompters and night mode, so that no test inherits another's colour answers or
    // dark palette.
    void TearDown() override {
        TSettingsColorSwatch::SetColorPrompter(nullptr);
        TFormSettingsView::SetPrompter(nullptr);
        NightScreen()->SetActive(false);
        ViewerFrameFixture::TearDown();
    }
    // The frame over a network route of the user database, zoomed out so the view shows
    // background around the charts.
    void ShowRoute() {
        MakeFrame(QSize(800, 600));
        // The route is made of network sections, so the viewer must know the network.
        Viewer().SetWaterwayNetwork(Env->WaterwayNetwork);  // as the main window does
        IWptRoute *route = Env->UserDatabase->NewRoute(45000.0);
        for (int i = 0; i < 3; ++i) {
            int32_t err = 0;
            // Sections 0, 1 and 2 of the network become the three route points; each add must
            // report no error.
            route->AddNetworkPoint(Env->WaterwayNetwork->GetSection(i), 10.0, 0, err);
            ASSERT_EQ(err, 0);
        }
        int32_t err = 0;
        route->SetName(testsupport::Rec(QStringLiteral("Along the roads")), err);
        Env->RouteList->Add(route);
        // The position of the middle route point is kept for tests that place the own ship on the
        // route.
        const TRoutePosition *at = route->GetPoint(1)->GetPosition();
        ShipAt = TGeoPoint{at->Lat, at->Lon};
        // Refreshed before zooming, so the newly added route is among the viewer's objects.
        Frame->RefreshObjects();
        Viewer().ZoomToRoute(route);
        const TDouble2 centre{Viewer().width() / 2.0, Viewer().height() / 2.0};
        Viewer().ZoomAt(0.3, &centre);
    }
    TGeoPoint ShipAt{};
    // RefreshObjects and RefreshCharts pick up changed settings, repaint draws at once instead of
    // queueing, and grab takes the result.
    QImage Picture() {
        Frame->RefreshObjects();
        Viewer().RefreshCharts();
        Viewer().repaint();
        return Viewer().grab().toImage();
    }
};

}  // namespace

TEST_F(SettingsViewRender, NewColoursAndWidthsShowAfterOneRedrawAndAfterARestart) {
    ShowRoute();
    const QImage before = Picture();
    ASSERT_EQ(Count(before, Leg), 0);
    ASSERT_EQ(Count(before, Network), 0);
    // Tiles still on their way would each draw the view again once they arrive: only the
    // dialog's own redraws are counted below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Viewer().NavViewer()->IsLoadingCharts(); }, testsupport::PatientWaitMs));
    QCoreApplication::processEvents();
    // The prompter answers each swatch with whatever next points at. next is moved before each
    // click, so every swatch gets its own colour.
    const QColor *next = nullptr;
    TSettingsColorSwatch::SetColorPrompter([&](QWidget *, QColor &c) {
        c = *next;
        return true;
    });
    TPaintCounter counter;
    Viewer().installEventFilter(&counter);
    ASSERT_TRUE(RunSettingsDialog<TFormSettingsView>(
        [&](TFormSettingsView &form) {
            form.FrameCommon->SelectCategory(int(CC::Colors));
            auto *colors = dynamic_cast<TFrameSettingsCommonColors *>(form.FrameCommon->Page(int(CC::Colors)));
            next = &Background;
            colors->ButtonColorViewer->click();
            next = &Network;
            colors->ButtonWWNetworkColor->click();
            form.FrameCommon->SelectCategory(int(CC::Routes));
            auto *routes = dynamic_cast<TFrameSettingsCommonRoutes *>(form.FrameCommon->Page(int(CC::Routes)));
            next = &Leg;
            // All three motoring swatches get Leg, so the route shows in that colour whichever of
            // the three states it is drawn in.
            for (TSettingsColorSwatch *s : {routes->PaintBoxMotoring, routes->PaintBoxEditMotoring,
                                            routes->PaintBoxActiveMotoring})
                s->ChooseColor();
            // Pending redraws from the steps are processed and then forgotten, so that only
            // redraws after OK are counted.
            QCoreApplication::processEvents();
            counter.Paints = 0;
        },
        true, *Env, Frame, nullptr, nullptr));
    // After the first redraw arrives, two more event rounds give any extra redraw the chance to
    // show up before the count is checked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return counter.Paints > 0; }, testsupport::PatientWaitMs));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.Paints, 1) << "one redraw for every setter of the dialog";
    Viewer().removeEventFilter(&counter);

    const QImage after = Picture();
    shelltest::SaveScreenshot(after, QStringLiteral("settings-view-applied-thin"));
    // The view is zoomed out, so the corner pixel (2,2) shows the background colour.
    EXPECT_EQ(after.pixelColor(2, 2), Background);
    EXPECT_GT(Count(after, Leg), 20);
    const int networkThin = Count(after, Network);
    EXPECT_GT(networkThin, 20);

    // A wider network line covers more of the view.
    ASSERT_TRUE(RunSettingsDialog<TFormSettingsView>(
        [](TFormSettingsView &form) {
            form.FrameCommon->SelectCategory(int(CC::Colors));
            auto *colors = dynamic_cast<TFrameSettingsCommonColors *>(form.FrameCommon->Page(int(CC::Colors)));
            // Moves the maximum network width 8 steps above its current value.
            colors->TrackBarWWMaxWidth->setValue(colors->TrackBarWWMaxWidth->value() + 8);
        },
        true, *Env, Frame, nullptr, nullptr));
    const QImage wide = Picture();
    // The wide line must cover at least half as much again as the thin one, e.g. 100 thin pixels
    // call for more than 150.
    EXPECT_GT(Count(wide, Network), networkThin * 3 / 2);
    shelltest::SaveScreenshot(wide, QStringLiteral("settings-view-applied"));

    // A new environment and viewer on the same store.
    DestroyFrame();
    Env.reset();
    Env = Make();
    uint8_t mode = 0;
    Env->Start(mode);
    ShowRoute();
    const QImage restarted = Picture();
    EXPECT_EQ(restarted.pixelColor(2, 2), Background);
    EXPECT_GT(Count(restarted, Leg), 20);
    // The same pixel count as the wide picture shows that the width came back unchanged.
    EXPECT_EQ(Count(restarted, Network), Count(wide, Network));
    Env->Shutdown();
}

TEST_F(SettingsViewRender, PicturesOfEveryTileByDayAndByNight) {
    MakeFrame(QSize(640, 480));
    NightScreenStart();
    // Each tile is captured once by day and once by night. The dialog is cancelled, so no setting
    // changes.
    for (const bool night : {false, true}) {
        NightScreen()->SetActive(night);
        const QString mode = night ? QStringLiteral("night") : QStringLiteral("day");
        RunSettingsDialog<TFormSettingsView>(
            [&](TFormSettingsView &form) {
                const std::pair<CC, const char *> common[] = {{CC::Screen, "screen"}, {CC::Scale, "scale"},
                                                              {CC::Tracks, "tracks"}, {CC::Colors, "colors"},
                                                              {CC::Routes, "routes"}};
                for (const auto &[c, name] : common) {
                    form.FrameCommon->SelectCategory(int(c));
                    EXPECT_TRUE(form.FrameCommon->Page(int(c))->isVisible()) << name;
                    shelltest::SaveScreenshot(&form, QStringLiteral("settings-view-common-%1-%2").arg(name, mode));
                }
                // Index 1 is the tab whose categories belong to FrameViewer[0].
                form.PageControl->setCurrentIndex(1);
                const std::pair<VC, const char *> viewer[] = {{VC::GPSCursor, "gps"}, {VC::Waypoints, "waypoints"},
                                                              {VC::Routes, "routes"}, {VC::Tracks, "tracks"},
                                                              {VC::Charts, "charts"}};
                for (const auto &[c, name] : viewer) {
                    form.FrameViewer[0]->SelectCategory(int(c));
                    EXPECT_TRUE(form.FrameViewer[0]->Page(int(c))->isVisible()) << name;
                    shelltest::SaveScreenshot(&form, QStringLiteral("settings-view-viewer-%1-%2").arg(name, mode));
                }
            },
            false, *Env, Frame, nullptr, nullptr);
    }
    NightScreen()->SetActive(false);
    NightScreenStop();
}

TEST_F(SettingsViewRender, EveryOfferedDisplayOptionChangesTheView) {
    ShowRoute();
    // The own ship on the route, heading north-east with wind from the west, vectors on.
    Env->Boat->SetPosition(ShipAt);
    const TVector still{0.0f, 0.0f}, wind{8.0f, float(1.5 * M_PI)}, rel{8.0f, float(1.2 * M_PI)};
    Env->Boat->GetState()->SetState(&still, &still, &wind, &rel, float(M_PI / 4), 0, 0, true, true, 8);
    // Vectors are switched on, so that the options drawn along the ship's vectors have something
    // to change.
    Frame->SetGPSFlags(Frame->GetGPSFlags() | ViewerSettingsBit::GPSVectors);
    Frame->SetShowScaleBar(true);
    // The mouse is moved to the same point before each picture, so cursor-dependent drawing is
    // equal in both pictures of a case.
    const QPoint mouse(Viewer().width() * 3 / 4, Viewer().height() / 4);
    auto shot = [&] {
        chartviewtest::SendMouse(&Viewer(), QEvent::MouseMove, mouse, Qt::NoButton, Qt::NoButton);
        return Picture();
    };
    struct Case {
        const char *name;
        VC page;
        std::function<QCheckBox *(QWidget *page)> box;
    };
    // Each helper turns a checkbox member pointer into a function that downcasts the category page
    // and returns that box.
    auto gps = [](QCheckBox *TFrameSettingsViewerGPS::*b) {
        return [b](QWidget *p) { return dynamic_cast<TFrameSettingsViewerGPS *>(p)->*b; };
    };
    auto charts = [](QCheckBox *TFrameSettingsViewerCharts::*b) {
        return [b](QWidget *p) { return dynamic_cast<TFrameSettingsViewerCharts *>(p)->*b; };
    };
    auto routes = [](QCheckBox *TFrameSettingsViewerRoutes::*b) {
        return [b](QWidget *p) { return dynamic_cast<TFrameSettingsViewerRoutes *>(p)->*b; };
    };
    using G = TFrameSettingsViewerGPS;
    using C = TFrameSettingsViewerCharts;
    using R = TFrameSettingsViewerRoutes;
    const Case cases[] = {
        {"course line", VC::GPSCursor, gps(&G::CheckBoxCourseLine)},
        {"IMO circles", VC::GPSCursor, gps(&G::CheckBoxIMOCircles)},
        {"distance circles", VC::GPSCursor, gps(&G::CheckBoxDistanceCircles)},
        {"bearing line", VC::GPSCursor, gps(&G::CheckBoxBearingLine)},
        {"wind vectors", VC::GPSCursor, gps(&G::CheckBoxWindVectors)},
        {"relative wind vane", VC::GPSCursor, gps(&G::CheckBoxRelWindAsVane)},
        {"vectors", VC::GPSCursor, gps(&G::CheckBoxVectors)},
        {"compass needle", VC::Charts, charts(&C::CheckBoxCompassNeedle)},
        {"scale value", VC::Charts, charts(&C::CheckBoxScaleValue)},
        {"scale bar", VC::Charts, charts(&C::CheckBoxScaleBar)},
        {"navigation information", VC::Charts, charts(&C::CheckBoxNavInfo)},
        {"route name labels", VC::Routes, routes(&R::CheckBoxNameLabels)},
        {"route point names", VC::Routes, routes(&R::CheckBoxPointNameLabels)},
        {"routes", VC::Routes, routes(&R::CheckBoxRoutes)},
        {"route network", VC::Routes, routes(&R::CheckBoxWaterwayNetwork)},
    };
    // Every case clicks its box from whatever state earlier cases left, and the before-picture is
    // taken after those cases, so changes add up.
    for (const Case &c : cases) {
        const QImage before = shot();
        ASSERT_TRUE(RunSettingsDialog<TFormSettingsViewChartViewer>(
            [&](TFormSettingsViewChartViewer &form) {
                form.FrameViewer->SelectCategory(int(c.page));
                QCheckBox *box = c.box(form.FrameViewer->Page(int(c.page)));
                // A disabled box fails here and the lambda returns before clicking, but OK is
                // still pressed.
                ASSERT_TRUE(box->isEnabled()) << c.name;
                box->click();
            },
            true, *Env, *Frame, nullptr, nullptr));
        const QImage after = shot();
        // A click that leaves the picture unchanged fails the case.
        EXPECT_NE(before, after) << c.name;
        shelltest::SaveScreenshot(after, QStringLiteral("settings-view-option-%1").arg(QString::fromLatin1(c.name).replace(' ', '-')));
    }
}

TEST_F(SettingsViewRender, WaypointAndStructureOptionsChangeTheView) {
    MakeFrame(QSize(640, 480));
    Viewer().SetWaterwayNetwork(Env->WaterwayNetwork);
    IWWStruct *st = Env->WaterwayNetwork->GetStruct(0);
    ASSERT_NE(st, nullptr);
    TGeoPoint at;
    // The structure's global position is converted to a geographic point to centre the view and
    // place the waypoint.
    GlobalToGeo2(at, st->GetGlobalPosition(), nullptr);
    // A named waypoint some 60 m beside the structure, so both are in the picture.
    IWptWaypoint *w = Env->UserDatabase->NewWaypoint(nullptr, {at.Lat + 1e-5, at.Lon + 1.5e-5, 0.0}, nullptr);
    ASSERT_NE(w, nullptr);
    int32_t err = 0;
    w->SetName(testsupport::Rec(QStringLiteral("Quay Ladder")), err);
    Env->WaypointList->Add(w);  // as the waypoint manager's refresh would
    // Structures and their names are switched on first, so clicking their boxes switches them off
    // and changes the picture.
    Frame->SetNetworkFlags(Frame->GetNetworkFlags() | ViewerSettingsBit::NetworkStructures |
                           ViewerSettingsBit::NetworkStructureNames);
    const TDouble2 centre{Viewer().width() / 2.0, Viewer().height() / 2.0};
    // The view is set to 100% at the structure, then zoomed by 4, the opposite way from the 0.3 in
    // ShowRoute.
    Viewer().Zoom100At(&at, &centre);
    Viewer().ZoomAt(4.0, &centre);
    using W = TFrameSettingsViewerWaypoints;
    const std::pair<const char *, QCheckBox *W::*> cases[] = {
        {"overview waypoint names", &W::CheckBoxWaypointBigScaleNameLabels},
        {"waypoint names", &W::CheckBoxWaypointNameLabels},
        {"waypoints", &W::CheckBoxWaypoints},
        {"structure names", &W::CheckBoxStructureNames},
        {"structures", &W::CheckBoxStructures},
    };
    for (const auto &[name, box] : cases) {
        const QImage before = Picture();
        ASSERT_TRUE(RunSettingsDialog<TFormSettingsViewChartViewer>(
            [&, box = box, name = name](TFormSettingsViewChartViewer &form) {
                form.FrameViewer->SelectCategory(int(VC::Waypoints));
                auto *page = dynamic_cast<W *>(form.FrameViewer->Page(int(VC::Waypoints)));
                ASSERT_TRUE(page);
                // A disabled box fails here and leaves the lambda before it is clicked.
                ASSERT_TRUE((page->*box)->isEnabled()) << name;
                (page->*box)->click();
            },
            true, *Env, *Frame, nullptr, nullptr));
        const QImage after = Picture();
        EXPECT_NE(before, after) << name;
        shelltest::SaveScreenshot(after, QStringLiteral("settings-view-option-%1").arg(QString::fromLatin1(name).replace(' ', '-')));
    }
}
