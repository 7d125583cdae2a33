// The chart-viewer frame on the real environment and core viewer with the demo charts:
// wheel and drag, view states, the stored view across a new frame, chart order and the
// chart manager dialog.
#include "ViewerFrameFixture.h"

#include "TestSupport.h"

#include "base/registry/KvRegistry.h"
#include "base/settings/KvRegCharts.h"

#include <gtest/gtest.h>

#include <QTest>
#include <stdexcept>
#include <cmath>

using namespace chartviewtest;

namespace {

// All helpers read and write the viewer's section under the product root unless a test passes
// another key.
constexpr int32_t Root = AppRegRoot::Product;
const QString Key = QStringLiteral("ViewerMain");

// The caller picks the fallback, usually one the code under test would not write, so a missing
// value shows up.
bool StoredBool(const QString &key, const QString &name, bool def) {
    return RegReadBoolDef(GetAppReg(), Root, key, RegName(name), def);
}

int32_t StoredInt(const QString &key, const QString &name, int32_t def) {
    return RegReadIntegerDef(GetAppReg(), Root, key, RegName(name), def);
}

// ASSERT_EQ here returns only from this helper on a failed write, not from the test.
void StoreDouble(const QString &key, const QString &name, double value) {
    int32_t err = 0;
    RegWriteDouble(GetAppReg(), Root, key, RegName(name), value, err);
    ASSERT_EQ(err, 0);
}

void StoreInt(const QString &key, const QString &name, int32_t value) {
    int32_t err = 0;
    RegWriteInteger(GetAppReg(), Root, key, RegName(name), value, err);
    ASSERT_EQ(err, 0);
}

// Converts the radian point to degrees and tests an inclusive box, e.g. Lat 0.9233 rad is about
// 52.90 degrees.
bool Inside(const TGeoPoint &p, double southDeg, double northDeg, double westDeg,
            double eastDeg) {
    const double lat = p.Lat * 180 / M_PI, lon = p.Lon * 180 / M_PI;
    return lat >= southDeg && lat <= northDeg && lon >= westDeg && lon <= eastDeg;
}

// Inside the demo charts' waters (degrees).
bool InDemoArea(const TGeoPoint &p) {
    // The box runs from 52.78 to 53.08 degrees latitude and from 4.25 to 4.95 degrees longitude.
    return Inside(p, 52.78, 53.08, 4.25, 4.95);
}

}  // namespace

using FrameViewer = ViewerFrameFixture;

TEST(FrameViewerStatic, InfoPanelIsAQuarterOfTheWidthAndAtLeast210) {
    struct Case {
        int32_t width, panel;
    };
    // A quarter of the width with a floor of 210: 100 and 840 give 210, 1000 gives 250. Halves go
    // to the even number: 2002/4 = 500.5 gives 500, 2006/4 = 501.5 gives 502.
    const Case cases[] = {{100, 210}, {840, 210}, {1000, 250}, {2002, 500}, {2006, 502}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(TFrameViewer::InfoPanelWidthFor(c.width), c.panel);
    }
}

TEST_F(FrameViewer, FirstStartShowsTheDemoCellAndStoresTheViewStates) {
    MakeFrame();
    TNavViewerControl &v = Viewer();
    ASSERT_EQ(v.GetS57ChartCount(), 1);
    ASSERT_NE(v.GetCalibration(), nullptr);
    EXPECT_TRUE(InDemoArea(GeoAt(v, v.width() / 2.0, v.height() / 2.0)));
    EXPECT_EQ(Frame->CurrentViewerState(), ViewerStateIndex::Overview);
    EXPECT_EQ(StoredInt(Key, QStringLiteral("ViewerStateCurrent"), -1), 0);
    // The stored current scale is the viewer's scale rounded to a whole number.
    EXPECT_EQ(StoredInt(Key, QStringLiteral("ViewerStateOverCurScale"), -1),
              int32_t(std::nearbyint(v.GetScale())));
    // Tracking modes are stored plus one, so 3 means mode 2.
    EXPECT_EQ(StoredInt(Key, QStringLiteral("ViewerStateNavTMode"), -1), 3) << "course up + 1";
    EXPECT_EQ(Frame->objectName(), Key);
}

TEST_F(FrameViewer, TheEnvironmentHandsTheDemoRasterChartAndAHiddenOneStaysHidden) {
    MakeFrame();
    TNavViewerControl &v = Viewer();
    // The cell comes with one raster chart, so count 1 means that chart was handed as well.
    ASSERT_EQ(v.GetChartCount(), 1) << "the demo raster chart comes with the cell";
    IRasterChart *chart = v.GetChart(0);
    const auto inView = [this](IRasterChart *c) {
        for (int32_t i = 0; i < Viewer().GetViewChartCount(); ++i)
            if (Viewer().GetViewChart(i) == c) return true;
        return false;
    };
    v.ZoomToChart(chart);
    EXPECT_TRUE(inView(chart));

    // Hidden in this viewer: a viewer registered anew leaves it out as well.
    Frame->HideChart(chart);
    // Re-handing the chart sets drops the hidden chart from this viewer's view.
    Env->UpdateViewerChartSets();
    EXPECT_FALSE(inView(chart));
    // A new frame registers a new viewer: the chart is still in its list (count 1), but zooming to
    // it does not bring it into view.
    MakeFrame();
    ASSERT_EQ(Viewer().GetChartCount(), 1);
    Viewer().ZoomToChart(Viewer().GetChart(0));
    EXPECT_FALSE(inView(Viewer().GetChart(0)));
    EXPECT_EQ(Viewer().GetS57ChartCount(), 1) << "the cell is not touched";
}

TEST_F(FrameViewer, WheelZoomsAboutTheMouseByAQuarterOfADoublingPerNotch) {
    MakeFrame();
    TNavViewerControl &v = Viewer();
    struct Case {
        const char *name;
        QPoint at;
        int delta;
        bool canZoom;
        double factor;  // 0: no zoom
    };
    // One notch (120) scales by 2^(delta/480): 120 gives 2^0.25 = 1.1892, -120 gives 0.8409, -240
    // gives 2^-0.5 and 15 gives 2^(15/480). No delta, a point outside the view or a locked zoom
    // leaves the scale unchanged.
    const Case cases[] = {
        {"notch in", {300, 200}, 120, true, 1.189207115},
        {"notch out", {500, 100}, -120, true, 0.8408964152556386},
        {"touchpad step", {120, 420}, 15, true, std::pow(2.0, 15 / 480.0)},
        {"two notches out", {700, 550}, -240, true, 1 / std::sqrt(2.0)},
        {"no delta", {300, 200}, 0, true, 0},
        {"outside the view", {-5, 200}, 120, true, 0},
        {"zoom locked", {300, 200}, 120, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Zoom is locked through SetTrackingZoom100 only in the "zoom locked" case; every other
        // case clears it.
        Frame->SetTrackingZoom100(!c.canZoom);
        const double before = v.GetScale();
        const TGeoPoint under = GeoAt(v, c.at.x(), c.at.y());
        const TGeoPoint beside = GeoAt(v, c.at.x() + 100, c.at.y());
        // Every case expects SendWheel to return false, whether or not it zooms.
        EXPECT_FALSE(SendWheel(&v, c.at, c.delta));
        if (c.factor == 0) {
            EXPECT_DOUBLE_EQ(v.GetScale(), before);
            continue;
        }
        // GetScale follows the centre's latitude; the picture's own size shows the zoom.
        EXPECT_NEAR(PixelOf(v, beside).X - PixelOf(v, under).X, 100 * c.factor, 1e-4);
        const TDouble2 now = PixelOf(v, under);
        // The geographic point under the mouse stays under it within half a pixel, which shows the
        // zoom is about the mouse.
        EXPECT_NEAR(now.X, c.at.x(), 0.5);
        EXPECT_NEAR(now.Y, c.at.y(), 0.5);
        // Each zoom writes the new rounded scale.
        EXPECT_EQ(StoredInt(Key, QStringLiteral("ViewerStateOverCurScale"), -1),
                  int32_t(std::nearbyint(v.GetScale())));
    }
}

TEST_F(FrameViewer, WheelZoomsAboutTheTrackedBoat) {
    MakeFrame();
    TNavViewerControl &v = Viewer();
    // The ship is placed under pixel (250, 300), away from where the wheel is turned.
    const TGeoPoint ship = GeoAt(v, 250, 300);
    Env->Boat->SetPosition(ship);
    Frame->SetTrackingEnabled(true);
    ASSERT_TRUE(v.GetTrackingActive());
    const TDouble2 shipPixel = PixelOf(v, ship);
    const double before = v.GetScale();
    SendWheel(&v, QPoint(700, 100), 120);
    // The old scale over the new one is 2^0.25 for one notch in.
    EXPECT_NEAR(before / v.GetScale(), 1.189207115, 1e-6);
    const TDouble2 now = PixelOf(v, ship);
    // With tracking active the ship's pixel stays fixed, not the mouse point at (700, 100).
    EXPECT_NEAR(now.X, shipPixel.X, 0.5);
    EXPECT_NEAR(now.Y, shipPixel.Y, 0.5);
}

TEST_F(FrameViewer, DragMovesTheViewByTheMouseDistance) {
    MakeFrame();
    TNavViewerControl &v = Viewer();
    const QPointF centre(v.width() / 2.0, v.height() / 2.0);
    const TGeoPoint before = GeoAt(v, centre.x(), centre.y());
    const TGeoPoint beside = GeoAt(v, centre.x() + 100, centre.y());
    // Drags from (300, 300) by (100, 40); the point that was at the centre must follow by the same
    // offset.
    Drag(&v, QPoint(300, 300), QPoint(100, 40));
    const TDouble2 now = PixelOf(v, before);
    EXPECT_NEAR(now.X, centre.x() + 100, 0.5);
    EXPECT_NEAR(now.Y, centre.y() + 40, 0.5);
    // The 100 px spacing is unchanged, so the drag did not zoom.
    EXPECT_NEAR(PixelOf(v, beside).X - now.X, 100.0, 1e-6) << "no zoom";
}

TEST_F(FrameViewer, CursorIsThePanHandWhileDragging) {
    MakeFrame();
    TNavViewerControl &v = Viewer();
    // A move without a button first sets a cursor from hovering, before the press.
    SendMouse(&v, QEvent::MouseMove, QPoint(5, 5), Qt::NoButton, Qt::NoButton);
    SendMouse(&v, QEvent::MouseButtonPress, QPoint(300, 300), Qt::LeftButton, Qt::LeftButton);
    SendMouse(&v, QEvent::MouseMove, QPoint(330, 300), Qt::NoButton, Qt::LeftButton);
    // Moving 30 px with the button down turns the cursor into the closed hand; releasing must turn
    // it back.
    EXPECT_EQ(v.cursor().shape(), Qt::ClosedHandCursor);
    SendMouse(&v, QEvent::MouseButtonRelease, QPoint(330, 300), Qt::LeftButton, Qt::NoButton);
    EXPECT_NE(v.cursor().shape(), Qt::ClosedHandCursor);
}

TEST_F(FrameViewer, TrackingFollowsTheShipAndFindingItPutsItOnThePlotPoint) {
    MakeFrame();
    TNavViewerControl &v = Viewer();
    const TGeoPoint first = GeoAt(v, 200, 200), second = GeoAt(v, 500, 400);
    Env->Boat->SetPosition(first);
    Frame->SetTrackingEnabled(true);
    Env->Boat->SetPosition(second);
    Frame->UpdateTracking();
    // The plot point is a fraction of the view's size: the ship's pixel is width * X, height * Y.
    const TFloat2 plot = *v.GetTrackingCursorPos();
    TDouble2 at = PixelOf(v, second);
    EXPECT_NEAR(at.X, v.width() * plot.X, 0.5);
    EXPECT_NEAR(at.Y, v.height() * plot.Y, 0.5);

    Frame->SetTrackingEnabled(false);
    v.Pan(200, 100);
    // With tracking off and the view panned away, finding the GPS position puts the ship back on
    // the plot point.
    Frame->FindGPSPosition();
    at = PixelOf(v, second);
    // The found position lands half a pixel left of and above width * X (and height * Y), within
    // 0.5, so anywhere from 0 to 1 pixel off.
    EXPECT_NEAR(at.X, v.width() * plot.X - 0.5, 0.5);
    EXPECT_NEAR(at.Y, v.height() * plot.Y - 0.5, 0.5);
}

TEST_F(FrameViewer, MouseMovesOverACalibratedViewSendStatusCodes304) {
    MakeFrame();
    std::vector<int> codes;
    Frame->OnStatusUpdate = [&](TNavViewerControl &, uint8_t code) { codes.push_back(code); };
    SendMouse(&Viewer(), QEvent::MouseMove, QPoint(10, 10), Qt::NoButton, Qt::NoButton);
    SendMouse(&Viewer(), QEvent::MouseMove, QPoint(20, 10), Qt::NoButton, Qt::NoButton);
    // Each mouse move sends status codes 3, 0 and 4 in that order, so two moves give the sequence
    // twice.
    EXPECT_EQ(codes, (std::vector<int>{3, 0, 4, 3, 0, 4}));
}

TEST_F(FrameViewer, DoubleClickZoomsToFullSizeAtTheMouse) {
    MakeFrame(QSize(800, 600), true);
    TNavViewerControl &v = Viewer();
    ASSERT_GT(v.GetChartCount(), 0) << "the demo BSB chart";
    v.ZoomToChart(v.GetChart(0));
    // Zooms to 0.3 about the centre so the chart fills the view and a double click has room to
    // zoom in.
    v.ZoomAt(0.3, v.GetCenterPoint());
    // A point with no object under it (the cursor is the arrow there).
    QPoint at;
    // Scans a grid starting at (40, 40) with steps of 41 px across and 37 px down, stopping at the
    // first point where hovering leaves the arrow cursor.
    for (int y = 40; y < v.height() && at.isNull(); y += 37)
        for (int x = 40; x < v.width() && at.isNull(); x += 41) {
            SendMouse(&v, QEvent::MouseMove, QPoint(x, y), Qt::NoButton, Qt::NoButton);
            if (v.cursor().shape() == Qt::ArrowCursor) at = QPoint(x, y);
        }
    ASSERT_FALSE(at.isNull());
    const TGeoPoint under = GeoAt(v, at.x(), at.y());
    const double before = v.GetScale();
    // Press, release, double click and release make up the full event sequence of a double click.
    SendMouse(&v, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    SendMouse(&v, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    SendMouse(&v, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    SendMouse(&v, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    // The scale must change, and the point under the mouse must stay within a pixel of it.
    EXPECT_NE(v.GetScale(), before);
    const TDouble2 now = PixelOf(v, under);
    EXPECT_NEAR(now.X, at.x(), 1.0);
    EXPECT_NEAR(now.Y, at.y(), 1.0);
}

TEST_F(FrameViewer, PanAndZoomComeBackInANewFrame) {
    MakeFrame();
    TNavViewerControl &v = Viewer();
    // Two notches in about (200, 150), then a drag, so both the scale and the centre differ from
    // the start.
    SendWheel(&v, QPoint(200, 150), 240);
    Drag(&v, QPoint(400, 300), QPoint(-120, 64));
    const TGeoPoint centre = GeoAt(v, v.width() / 2.0, v.height() / 2.0);
    const double scale = v.GetScale();
    MakeFrame();
    TNavViewerControl &again = Viewer();
    const TGeoPoint restored = GeoAt(again, again.width() / 2.0, again.height() / 2.0);
    // A new frame must restore the centre within 1e-7 rad and the scale within 0.5, since the
    // scale is stored whole.
    EXPECT_NEAR(restored.Lat, centre.Lat, 1e-7);
    EXPECT_NEAR(restored.Lon, centre.Lon, 1e-7);
    EXPECT_NEAR(again.GetScale(), scale, 0.5) << "the stored scale is whole";
}

TEST_F(FrameViewer, CalibrationIsStoredAfterTheChangesSettleNotPerFrame) {
    MakeFrame();
    TNavViewerControl &v = Viewer();
    const QString calKey = Key + QStringLiteral("\\Calibration");
    // Waits for the first store, deletes it, then drags; the key must stay absent straight after
    // the drag and reappear within PatientWaitMs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return RegKeyExists(GetAppReg(), Root, calKey); }, testsupport::PatientWaitMs));
    int32_t err = 0;
    RegDeleteKey(GetAppReg(), Root, calKey, err);
    Drag(&v, QPoint(400, 300), QPoint(80, 0));
    EXPECT_FALSE(RegKeyExists(GetAppReg(), Root, calKey)) << "written during the drag";
    EXPECT_TRUE(QTest::qWaitFor([&] { return RegKeyExists(GetAppReg(), Root, calKey); }, testsupport::PatientWaitMs));
}

TEST_F(FrameViewer, ViewChangedBeforeTheRestoreIsNeverStoredAsTheLastView) {
    // A first start: the window is sized while the disclaimer runs, before the last view is
    // restored. The viewer's built-in view must not become the stored one, or the restore
    // would trust it and never zoom to the charts.
    const QString calKey = Key + QStringLiteral("\\Calibration");
    // The calibration key must be absent at the start, as on a first start.
    ASSERT_FALSE(RegKeyExists(GetAppReg(), Root, calKey));
    // Builds the frame by hand, the way MakeFrame is not used here, so the window can be resized
    // after LoadSettings and before any restore.
    Host = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(Host.get());
    layout->setContentsMargins(0, 0, 0, 0);
    Frame = new TFrameViewer(Host.get(), false, *Env, 0, 0, QStringLiteral("Main chart viewer"),
                             QStringLiteral("ViewerMain"));
    layout->addWidget(Frame);
    Host->resize(640, 480);
    Host->show();
    Env->RegisterViewer(Frame->Viewer());
    Frame->LoadSettings();
    // This resize changes the viewer's built-in view before any stored view exists.
    Host->resize(1024, 700);
    QCoreApplication::processEvents();
    DestroyFrame();  // the destructor flushes a pending view
    EXPECT_FALSE(RegKeyExists(GetAppReg(), Root, calKey)) << "the default view was stored";

    MakeFrame();  // restored: from now on the view is the user's and is kept
    DestroyFrame();
    // After a restore, the frame's destruction does store the view.
    EXPECT_TRUE(RegKeyExists(GetAppReg(), Root, calKey));
}

TEST_F(FrameViewer, RestoreViewFallsBackThroughRasterCellBackgroundMapAndNothing) {
    struct Case {
        const char *name;
        bool raster, cells, backgroundMap, shipPosition;
    };
    const Case cases[] = {
        // The own ship keeps a position once it has one: the rows without come first.
        {"raster chart", true, true, false, false},
        {"S-57 cell", false, true, false, false},
        {"background map", false, false, true, false},
        {"nothing", false, false, false, false},
        {"raster chart and ship", true, true, false, true},
        {"S-57 cell and ship", false, true, false, true},
        {"background map and ship", false, false, true, true},
    };
    // The ship's position is given in radians, converted from degrees inside the demo area.
    const TGeoPoint ship{52.93 * M_PI / 180, 4.61 * M_PI / 180};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TFrameViewer &frame = MakeFrame();
        TNavViewerControl &v = Viewer();
        std::vector<NavObject *> charts;
        for (NavObject *o : AllCharts()) {
            const bool raster = dynamic_cast<IRasterChart *>(o) != nullptr;
            // Raster charts are kept when c.raster is set and every other chart when c.cells is
            // set.
            if ((raster && c.raster) || (!raster && c.cells)) charts.push_back(o);
        }
        int32_t err = 0;
        v.SetCharts(charts.data(), int32_t(charts.size()), err);
        v.SetOSMLayerEnabled(c.backgroundMap);
        // A stored view would win over every branch.
        RegDeleteKey(GetAppReg(), Root, Key + QStringLiteral("\\Calibration"), err);
        // Flushing between the two deletes writes out any pending view, and the second delete
        // removes it. The section itself is dropped too.
        frame.FlushCalibration();
        RegDeleteKey(GetAppReg(), Root, Key + QStringLiteral("\\Calibration"), err);
        RegDeleteKey(GetAppReg(), Root, Key, err);
        // The ship gets a position only in the ship rows; the ASSERT checks that no earlier row
        // left one, since a position once set is kept.
        if (c.shipPosition) Env->Boat->SetPosition(ship);
        ASSERT_EQ(Env->Boat->HasPosition(), c.shipPosition);
        const TGeoPoint before = GeoAt(v, v.width() / 2.0, v.height() / 2.0);
        frame.RestoreView();
        const TGeoPoint centre = GeoAt(v, v.width() / 2.0, v.height() / 2.0);
        // The ship wins when present; then any chart puts the centre in the demo area; with
        // nothing at all the view does not move. For the background map alone the centre is not
        // checked.
        if (c.shipPosition) {
            EXPECT_NEAR(centre.Lat, ship.Lat, 1e-6);
            EXPECT_NEAR(centre.Lon, ship.Lon, 1e-6);
        } else if (c.raster || c.cells) {
            EXPECT_TRUE(InDemoArea(centre));
        } else if (!c.backgroundMap) {
            EXPECT_NEAR(centre.Lat, before.Lat, 1e-9) << "nothing to show: the view stays";
            EXPECT_NEAR(centre.Lon, before.Lon, 1e-9);
        }
        EXPECT_EQ(StoredInt(Key, QStringLiteral("ViewerStateCurrent"), -1), 0)
            << "the view states are stored again";
    }
}

TEST_F(FrameViewer, UnusableStoredViewsFallBackToTheCharts) {
    struct Case {
        const char *name;
        double spread;  // stored points pulled together (< 1) or apart; 0: not a number
        bool usable;
    };
    // Each stored coordinate is moved to origin + (value - origin) * spread, about Coord1: 1
    // leaves the view as it was, 1e-7 squeezes the points together, 1e4 spreads them out, 0 writes
    // NaN instead.
    const Case cases[] = {{"stored view as it was", 1.0, true},
                          {"not a number", 0.0, false},
                          {"closer than 1:10", 1e-7, false},
                          {"wider than 1:500,000,000", 1e4, false}};
    const QString calKey = Key + QStringLiteral("\\Calibration");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MakeFrame();
        TNavViewerControl &v = Viewer();
        // A view far from the demo waters.
        v.ZoomAt(1.0 / 64, v.GetCenterPoint());
        v.Pan(2000, 0);
        ASSERT_FALSE(InDemoArea(GeoAt(v, v.width() / 2.0, v.height() / 2.0)));
        Frame->FlushCalibration();
        ASSERT_TRUE(RegKeyExists(GetAppReg(), Root, calKey));
        int32_t err = 0;
        const int32_t count = StoredInt(calKey, QStringLiteral("CalPointCount"), 0);
        ASSERT_GE(count, 2);
        for (const char *axis : {"X", "Y"}) {
            const QString first = QStringLiteral("Coord1") + QLatin1String(axis);
            const double origin = RegReadDouble(GetAppReg(), Root, calKey, RegName(first), err);
            // The loop starts at 1 and so includes Coord1, which stays at origin unless the case
            // writes NaN.
            for (int i = 1; i <= count; ++i) {
                const QString name = QStringLiteral("Coord%1%2").arg(i).arg(QLatin1String(axis));
                const double value = RegReadDouble(GetAppReg(), Root, calKey, RegName(name), err);
                ASSERT_EQ(err, 0);
                StoreDouble(calKey, name,
                            c.spread == 0 ? std::nan("") : origin + (value - origin) * c.spread);
            }
        }
        DestroyFrame();
        MakeFrame();
        TNavViewerControl &again = Viewer();
        // A usable view comes back away from the demo waters; an unusable one falls back to the
        // charts, whose centre is in the demo area.
        EXPECT_EQ(InDemoArea(GeoAt(again, again.width() / 2.0, again.height() / 2.0)), !c.usable);
        DestroyFrame();
        // The key is deleted so the next case stores a fresh view.
        RegDeleteKey(GetAppReg(), Root, calKey, err);
    }
}

TEST_F(FrameViewer, PlotPositionAndCourseLineFollowTheViewState) {
    MakeFrame();
    TNavViewerControl &v = Viewer();
    StoreDouble(Key, QStringLiteral("GPSPlotPositionX"), 0.25);
    // Y is stored as 7.0, beyond the view; the cases that use the stored position expect it at
    // 1.0.
    StoreDouble(Key, QStringLiteral("GPSPlotPositionY"), 7.0);
    struct Case {
        const char *name;
        int state;  // ViewerStateCurrent as stored
        int mode;
        bool courseLine;
        TFloat2 plot;
        bool bit;
    };
    // North up and chart up use the stored plot point (0.25, 1.0); course, head and leg up use
    // (0.5, 0.7).
    const Case cases[] = {
        {"overview north up", 0, 5, false, {0.25f, 1.0f}, false},
        {"overview north up, course line", 0, 5, true, {0.25f, 1.0f}, true},
        {"overview course up", 0, 2, false, {0.5f, 0.7f}, false},
        {"navigation head up", 1, 3, false, {0.5f, 0.7f}, true},
        {"navigation leg up", 1, 4, false, {0.5f, 0.7f}, true},
        {"navigation chart up", 1, 1, false, {0.25f, 1.0f}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StoreInt(Key, QStringLiteral("ViewerStateCurrent"), c.state);
        // Writes the mode under the state's own value name, overview or navigation.
        RegWriteTrackingMode(Key, c.state == 0 ? QStringLiteral("ViewerStateOverTMode")
                                               : QStringLiteral("ViewerStateNavTMode"),
                             c.mode);
        int32_t err = 0;
        RegWriteBool(GetAppReg(), Root, Key, RegName(u"GPSCourseLine"), c.courseLine, err);
        Frame->LoadSettings();
        Frame->ApplyViewerState(false);
        EXPECT_EQ(v.GetTrackingMode(), c.mode);
        EXPECT_FLOAT_EQ(v.GetTrackingCursorPos()->X, c.plot.X);
        EXPECT_FLOAT_EQ(v.GetTrackingCursorPos()->Y, c.plot.Y);
        // In navigation the course line is drawn whatever is stored; in the overview it follows
        // the stored flag.
        EXPECT_EQ((v.GetGPSFlags() & NavViewerGPSFlag::CourseLine) != 0, c.bit);
        // The fallback is the opposite of the written flag, so a deleted or changed value fails.
        EXPECT_EQ(StoredBool(Key, QStringLiteral("GPSCourseLine"), !c.courseLine), c.courseLine)
            << "the flag is never written back";
        // The navigation state turns tracking on; the overview may leave it off.
        EXPECT_TRUE(v.GetTrackingEnabled() || c.state == 0);
    }
}

TEST_F(FrameViewer, TrackingChoiceInTheOverviewSurvivesARestart) {
    MakeFrame();
    ASSERT_EQ(Frame->CurrentViewerState(), ViewerStateIndex::Overview);
    Frame->SetTrackingEnabled(false);
    // Turning tracking off in the overview stores false for that state; the fallback true makes a
    // missing value fail.
    EXPECT_FALSE(StoredBool(Key, QStringLiteral("ViewerStateOverTracking"), true));
    MakeFrame();
    EXPECT_FALSE(Frame->ViewerStateRecord(ViewerStateIndex::Overview).Tracking);
    EXPECT_FALSE(Viewer().GetTrackingEnabled());
    // The state is still stored as 0 after the restart.
    EXPECT_EQ(StoredInt(Key, QStringLiteral("ViewerStateCurrent"), -1), 0) << "encoding kept";
}

TEST_F(FrameViewer, LoadingTheStoredTrackingLeavesTheOverviewStateAlone) {
    int32_t err = 0;
    // A stored TrackingEnabled false must not reach the overview state's tracking flag, which
    // stays on and is stored as on.
    RegWriteBool(GetAppReg(), Root, Key, RegName(u"TrackingEnabled"), false, err);
    MakeFrame();
    EXPECT_TRUE(Frame->ViewerStateRecord(ViewerStateIndex::Overview).Tracking);
    EXPECT_TRUE(StoredBool(Key, QStringLiteral("ViewerStateOverTracking"), false));
}

TEST_F(FrameViewer, StoredScalesOfZeroOrLessGiveTheDefaults) {
    StoreInt(Key, QStringLiteral("ViewerStateOverScale"), -5);
    StoreInt(Key, QStringLiteral("ViewerStateOverCurScale"), 0);
    StoreInt(Key, QStringLiteral("ViewerStateNavScale"), 8000);
    MakeFrame();
    // A stored scale of -5 is replaced by 120000. The navigation scale 8000 is kept, and its
    // current scale is 8000 as well.
    EXPECT_EQ(Frame->ViewerStateRecord(ViewerStateIndex::Overview).BaseScale, 120000);
    EXPECT_EQ(Frame->ViewerStateRecord(ViewerStateIndex::Navigation).BaseScale, 8000);
    EXPECT_EQ(Frame->ViewerStateRecord(ViewerStateIndex::Navigation).CurrentScale, 8000);
}

TEST_F(FrameViewer, BackAndFrontChartExcludeEachOtherAndHidingDropsTheSelection) {
    MakeFrame(QSize(800, 600), true);
    TNavViewerControl &v = Viewer();
    ASSERT_GT(v.GetChartCount(), 0);
    IRasterChart *a = v.GetChart(0);
    Frame->SetBackChart(a);
    // Setting the same chart to the front clears it from the back; setting it to the back again
    // clears the front.
    Frame->SetFrontChart(a);
    EXPECT_EQ(v.GetFrontChart(), a);
    EXPECT_EQ(v.GetBackChart(), nullptr);
    Frame->SetBackChart(a);
    EXPECT_EQ(v.GetBackChart(), a);
    EXPECT_EQ(v.GetFrontChart(), nullptr);

    // The GUID of the chart's object identifies it in the chart manager's selection for this
    // viewer.
    const TGUID guid = *a->GetChartObject()->GetInfo()->GetGUID();
    TNavPtr<ISortedGUIDArray> selected(SortedGUIDArrayCreate());
    Env->ChartManager->GetSelectedCharts(selected.get(), v.GetViewerIndex());
    ASSERT_TRUE(selected->Contains(guid));
    // The main window hands the chart manager's new selection back to the frame.
    Env->Events.OnChartSetsChanged = [this](int32_t viewerIndex, intptr_t reloadData) {
        ASSERT_EQ(viewerIndex, Viewer().GetViewerIndex());
        const auto *data = reinterpret_cast<const TChartSetReloadData *>(reloadData);
        Frame->ReloadChartSet(data->RasterEntries, data->RasterCount, data->S57Entries,
                              data->S57Count);
    };
    const auto inView = [&] {
        for (int32_t i = 0; i < v.GetViewChartCount(); ++i)
            if (v.GetViewChart(i) == a) return true;
        return false;
    };
    v.ZoomToChart(a);
    ASSERT_TRUE(inView());
    // Hiding the chart clears the back chart, removes its GUID from the selection and, through the
    // handler above, drops it from the view.
    Frame->HideChart(a);
    EXPECT_EQ(v.GetBackChart(), nullptr);
    Env->ChartManager->GetSelectedCharts(selected.get(), v.GetViewerIndex());
    EXPECT_FALSE(selected->Contains(guid));
    EXPECT_FALSE(inView()) << "the reloaded selection leaves the chart out";
    // The handler captures this test's frame, so it is cleared before the test ends.
    Env->Events.OnChartSetsChanged = nullptr;
}

TEST_F(FrameViewer, HidingTheCellSwitchesItOffForThisViewerAndStoresIt) {
    MakeFrame();
    IChart *cell = Env->ChartManager->GetChart(0);
    // Visibility is kept per viewer as bit 1 << viewer index.
    const uint32_t bit = 1u << Viewer().GetViewerIndex();
    ASSERT_TRUE(cell->IsVisibleIn(bit));
    Frame->HideS57Chart(cell);
    EXPECT_FALSE(cell->IsVisibleIn(bit));
    QStringList names;
    int32_t err = 0;
    RegGetValueNames(GetAppReg(), Root, QStringLiteral("S57\\Visible"), names, err);
    // Hiding writes exactly one value under S57\Visible.
    EXPECT_EQ(names.size(), 1);
}

TEST_F(FrameViewer, ChartManagerDialogResetsAVanishedFrontChartAndStoresTheBackgroundMap) {
    MakeFrame(QSize(800, 600), true);
    TNavViewerControl &v = Viewer();
    ASSERT_GT(v.GetChartCount(), 0);
    Frame->SetFrontChart(v.GetChart(0));
    // The Updates section holds 42 while the environment holds 7; after the dialog the environment
    // must hold 42.
    StoreInt(QStringLiteral("Updates"), QStringLiteral("ChartAutoUpdateThreshold"), 42);
    Env->ChartAutoUpdateThreshold = 7;
    TChartManagerCall seen;
    auto old = TFrameViewer::SetChartManagerExecute([&](TChartManagerCall &call) {
        seen = call;
        // The dialog switched the chart's set off and the background map on.
        std::vector<NavObject *> cells;
        for (int32_t i = 0; i < Env->ChartManager->GetChartCount(); ++i)
            cells.push_back(Env->ChartManager->GetChart(i));
        int32_t err = 0;
        v.SetCharts(cells.data(), int32_t(cells.size()), err);
        call.OSMLayerEnabled = true;
    });
    int selectionChanged = 0, stateChanged = 0;
    Frame->OnChartSelectionChanged = [&](TFrameViewer &) { ++selectionChanged; };
    Frame->OnStateChanged = [&](TFrameViewer &) { ++stateChanged; };
    Frame->ShowChartManager(0);
    TFrameViewer::SetChartManagerExecute(std::move(old));
    EXPECT_EQ(seen.Caption, QStringLiteral("Main chart viewer"));
    EXPECT_EQ(seen.ChartManager, Env->ChartManager);
    // Changed is left false, yet the front chart is reset and the background map is stored.
    EXPECT_FALSE(seen.Changed);
    EXPECT_EQ(v.GetFrontChart(), nullptr);
    EXPECT_TRUE(v.GetOSMLayerEnabled());
    EXPECT_TRUE(StoredBool(Key, QStringLiteral("OSMLayerEnabled"), false));
    EXPECT_EQ(Env->ChartAutoUpdateThreshold, 42);
    // Exactly one selection-change callback is expected; state changes may come more than once.
    EXPECT_EQ(selectionChanged, 1);
    EXPECT_GE(stateChanged, 1);
}

TEST_F(FrameViewer, ChartUpdateThresholdDefaultsTo500) {
    MakeFrame();
    Env->ChartAutoUpdateThreshold = 7;
    auto old = TFrameViewer::SetChartManagerExecute([](TChartManagerCall &) {});
    Frame->ShowChartManager(0);
    TFrameViewer::SetChartManagerExecute(std::move(old));
    // With no stored threshold the environment's 7 becomes 500, and a background map left off is
    // stored as false.
    EXPECT_EQ(Env->ChartAutoUpdateThreshold, 500);
    EXPECT_FALSE(StoredBool(Key, QStringLiteral("OSMLayerEnabled"), true));
}

TEST_F(FrameViewer, DestructionUnregistersTheViewerAndStoresThePendingView) {
    MakeFrame();
    EXPECT_EQ(Env->Viewers.size(), 1u);
    const QString calKey = Key + QStringLiteral("\\Calibration");
    int32_t err = 0;
    Frame->FlushCalibration();
    // Flushed first and then deleted, so only the view pending from the pan can bring the key
    // back.
    RegDeleteKey(GetAppReg(), Root, calKey, err);
    Viewer().Pan(30, 0);
    DestroyFrame();
    // Destroying the frame removes its viewer from the environment's list and writes the pending
    // view.
    EXPECT_TRUE(Env->Viewers.empty());
    EXPECT_TRUE(RegKeyExists(GetAppReg(), Root, calKey));
}

TEST_F(FrameViewer, ViewerEventsReachTheFrameAndAFailingHandlerIsReported) {
    MakeFrame();
    std::vector<int32_t> kinds;
    Frame->OnViewerEvent = [&](TFrameViewer &frame, const TViewerEvent &ev) {
        EXPECT_EQ(&frame, Frame);
        kinds.push_back(ev.Kind);
    };
    Frame->SetHomeAndWaterLevels(TGeoPoint{0.9233, 0.0803}, 0.1f, 0.2f, 0.3f);
    // Setting home and water levels sends exactly one event, of kind HomePositionSet.
    EXPECT_EQ(kinds, std::vector<int32_t>{ViewerEventKind::HomePositionSet});
    testsupport::TExpectReports reports;
    Frame->OnViewerEvent = [](TFrameViewer &, const TViewerEvent &) {
        throw std::runtime_error("handler failed");
    };
    // A handler that throws must not escape: TExpectReports counts exactly one report.
    Frame->SetHomeAndWaterLevels(TGeoPoint{10.0, 10.0}, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(reports.Count(), 1);
}

// The view of the last close comes back as it was left, the own ship elsewhere: left still
// on a fresh store (the overview state's stored tracking flag is on by default, the viewer's
// own off), it stays where it was; left following the ship, it is again on the ship.
TEST_F(FrameViewer, AStoredViewComesBackAsItWasLeftWithTheShipElsewhere) {
    // The same steps run left still and left following the ship.
    for (const bool following : {false, true}) {
        SCOPED_TRACE(following ? "left following the ship" : "left still");
        MakeFrame();
        TNavViewerControl &v = Viewer();
        if (!following) {
            ASSERT_FALSE(v.GetTrackingEnabled());
            ASSERT_TRUE(Frame->ViewerStateRecord(ViewerStateIndex::Overview).Tracking);
        }
        v.Pan(-120, 60);
        // The ship is placed under pixel (760, 40), away from the centre, so a restored view
        // centred on the ship would fail the centre checks.
        Env->Boat->SetPosition(GeoAt(v, 760, 40));
        if (following) Frame->SetTrackingEnabled(true);
        // Flushed so the stored view is exactly the one being left.
        Frame->FlushCalibration();
        const TGeoPoint centre = *v.GetCenterPosition();
        const double scale = v.GetScale();

        MakeFrame();
        TNavViewerControl &back = Viewer();
        EXPECT_EQ(back.GetTrackingEnabled(), following);
        EXPECT_NEAR(back.GetCenterPosition()->Lat, centre.Lat, 1e-7);
        EXPECT_NEAR(back.GetCenterPosition()->Lon, centre.Lon, 1e-7);
        // Scales are compared rounded, since the stored scale is whole.
        EXPECT_EQ(std::lround(back.GetScale()), std::lround(scale));
    }
}
