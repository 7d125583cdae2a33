// The viewer controls on their own and over the real navigation viewer: painting before
// start, the wheel, keys, resizes, the chart-loaded message and failed mouse calls.
#include "ViewerFrameFixture.h"

#include "TestSupport.h"
#include "base/kvlib/KvErrors.h"
#include "chartview/NavViewerControl.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLayout>
#include <QKeyEvent>
#include <QTest>
#include <cmath>

using namespace chartviewtest;

namespace {

// Counts the paint events a widget receives.
class TPaintCounter : public QObject {
public:
    int Paints = 0;
    // Returning false lets every paint still reach the widget; the filter only counts.
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint) ++Paints;
        return false;
    }
};

// A parent that notes every wheel event reaching it.
class TWheelParent : public QWidget {
public:
    int Wheels = 0;

protected:
    // Accepting stops the event here. Tests read Wheels as 0 to show that the control kept the
    // wheel to itself.
    void wheelEvent(QWheelEvent *event) override {
        ++Wheels;
        event->accept();
    }
};

// The navigation control whose core mouse calls fail while Fail is set.
class TFailingControl : public TNavViewerControl {
public:
    using TNavViewerControl::TNavViewerControl;
    bool Fail = false;
    int Calls = 0;

protected:
    // Every call is counted, failed or not. While Fail is set, each call except Up returns 1
    // without reaching the core, so a release still goes through.
    int32_t ViewerMouse(TMouseCall call, int32_t button, uint32_t shift, int32_t x,
                        int32_t y) override {
        ++Calls;
        if (Fail && call != TMouseCall::Up) return 1;
        return TNavViewerControl::ViewerMouse(call, button, shift, x, y);
    }
};

// A control whose core viewer cannot be made.
class TNoViewerControl : public TNavViewerControl {
public:
    using TNavViewerControl::TNavViewerControl;

protected:
    // Returning null is how this control makes StartViewer fail.
    IS3DChartViewer *CreateViewer(IS3D *, int32_t, IS3DTileManager *, IS3DOSMTileManager *,
                                  IS57ChartLoader *, IS3DChartDataCache *) override {
        return nullptr;
    }
};

}  // namespace

TEST(ViewerControl, ViewerThatCannotBeMadeRaisesAndLeavesTheControlUnstarted) {
    TNoViewerControl control;
    control.resize(50, 40);
    // The null arguments are never used, because the overridden CreateViewer ignores them.
    EXPECT_THROW(control.StartViewer(nullptr, 0, nullptr, nullptr, nullptr, nullptr), Exception);
    EXPECT_FALSE(control.Started());
    EXPECT_EQ(control.Bitmap(), nullptr);
    // Even after the failed start, the control fills its middle pixel (25, 20 of 50×40) with its
    // own Color.
    EXPECT_EQ(control.grab().toImage().pixelColor(25, 20), control.Color);
}

TEST(ViewerControl, NeverStartedControlPaintsItsColourAndOnlyReportsInput) {
    TWheelParent parent;
    auto *control = new TNavViewerControl(&parent);
    control->Color = QColor(200, 30, 40);
    parent.resize(200, 100);
    control->resize(200, 100);
    parent.show();
    const QImage picture = control->grab().toImage();
    EXPECT_EQ(picture.pixelColor(100, 50), QColor(200, 30, 40));

    int wheels = 0;
    control->OnMouseWheel = [&](uint32_t, int32_t, int32_t, int32_t) { ++wheels; };
    // The control is unstarted, yet the wheel still reaches OnMouseWheel and goes no further than
    // the control. The press, release and key that follow must not fail.
    EXPECT_FALSE(SendWheel(control, QPoint(10, 10), 120));
    SendMouse(control, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    SendMouse(control, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
    QTest::keyClick(control, Qt::Key_Left);
    EXPECT_EQ(wheels, 1);
    EXPECT_EQ(parent.Wheels, 0);
    // With no core viewer, each query returns null or zero.
    EXPECT_EQ(control->GetCalibration(), nullptr);
    EXPECT_EQ(control->GetScale(), 0.0);
    EXPECT_EQ(control->GetCenterPoint(), nullptr);
}

TEST(ViewerControl, WheelIsConsumedAndReportsClientPointAndSignedDeltaOfAnySize) {
    TWheelParent parent;
    auto *control = new TNavViewerControl(&parent);
    // The control sits at (20, 30) inside its parent. A point of (40, 60) comes back unchanged, so
    // the reported coordinates are the control's own and not the parent's.
    control->setGeometry(20, 30, 300, 200);
    parent.resize(400, 300);
    parent.show();
    struct Seen {
        int32_t x, y, delta;
    };
    std::vector<Seen> seen;
    control->OnMouseWheel = [&](uint32_t, int32_t x, int32_t y, int32_t delta) {
        seen.push_back({x, y, delta});
    };
    // The deltas 15 and −7 are smaller than one notch of 120 and are still passed on exactly as
    // sent, sign included.
    for (int delta : {120, -120, 15, -7}) EXPECT_FALSE(SendWheel(control, QPoint(40, 60), delta));
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].x, 40);
    EXPECT_EQ(seen[0].y, 60);
    EXPECT_EQ(seen[1].delta, -120);
    EXPECT_EQ(seen[2].delta, 15);
    EXPECT_EQ(seen[3].delta, -7);
    EXPECT_EQ(parent.Wheels, 0);
}

TEST(ViewerControl, MillimetresAndPixelsRoundHalfToEven) {
    // 127 dpi makes 5 pixels a millimetre, so the halves are exact.
    QImage device(10, 10, QImage::Format_ARGB32);
    // 5000 dots per metre × 0.0254 m per inch gives 127 dpi, and 127 / 25.4 gives exactly 5 pixels
    // per millimetre.
    device.setDotsPerMeterX(5000);
    device.setDotsPerMeterY(5000);
    ASSERT_EQ(device.logicalDpiX(), 127);
    struct Case {
        const char *name;
        float mm;
        int32_t pixels;
    };
    // 0.5 mm is 2.5 px, which rounds to 2. 1.5 mm is 7.5 px, which rounds to 8. Both go to the
    // even neighbour.
    const Case cases[] = {{"an inch", 25.4f, 127}, {"half down to even", 0.5f, 2},
                          {"half up to even", 1.5f, 8}, {"zero", 0.0f, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MMToPixelsX(&device, c.mm), c.pixels);
        EXPECT_EQ(MMToPixelsY(&device, c.mm), c.pixels);
    }
    // The reverse conversions: 127 px is 25.4 mm and 5 px is 1 mm.
    EXPECT_FLOAT_EQ(PixelsToMMX(&device, 127), 25.4f);
    EXPECT_FLOAT_EQ(PixelsToMMY(&device, 5), 1.0f);
    QImage at96(10, 10, QImage::Format_ARGB32);
    // 3780 × 0.0254 = 96.012, which Qt reports as 96 dpi. 25.4 mm then comes to 96 px.
    at96.setDotsPerMeterX(3780);
    ASSERT_EQ(at96.logicalDpiX(), 96);
    EXPECT_EQ(MMToPixelsX(&at96, 25.4f), 96);
}

TEST(ViewerControl, ShiftStateHasButtonsAndModifiers) {
    EXPECT_EQ(ViewerShiftOf(Qt::LeftButton, Qt::ShiftModifier),
              ViewerShiftState::LeftButton | ViewerShiftState::Shift);
    EXPECT_EQ(ViewerShiftOf(Qt::RightButton | Qt::MiddleButton,
                            Qt::ControlModifier | Qt::AltModifier),
              ViewerShiftState::RightButton | ViewerShiftState::MiddleButton |
                  ViewerShiftState::Ctrl | ViewerShiftState::Alt);
    // The keypad modifier has no shift-state bit, so it gives 0.
    EXPECT_EQ(ViewerShiftOf(Qt::NoButton, Qt::KeypadModifier), 0u);
}

using NavViewerControlOnCore = ViewerFrameFixture;

TEST_F(NavViewerControlOnCore, ArrowKeysPanFiftyPixelsAndCtrlOrNumpadZooms) {
    MakeFrame();
    TNavViewerControl &v = Viewer();
    v.setFocus();
    std::vector<int> passedOn;
    v.OnKeyDown = [&](int key, Qt::KeyboardModifiers) {
        // The modifier keys QTest presses around a click are no keys of the test.
        if (key != Qt::Key_Control && key != Qt::Key_Shift && key != Qt::Key_Alt) passedOn.push_back(key);
        return false;
    };
    const QPointF centre(v.width() / 2.0, v.height() / 2.0);
    struct Pan {
        const char *name;
        Qt::Key key;
        QPointF moved;
    };
    const Pan pans[] = {{"left", Qt::Key_Left, {50, 0}},
                        {"right", Qt::Key_Right, {-50, 0}},
                        {"up", Qt::Key_Up, {0, 50}},
                        {"down", Qt::Key_Down, {0, -50}}};
    for (const Pan &p : pans) {
        SCOPED_TRACE(p.name);
        // The point under the centre is found before each key. Its new pixel shows the pan: Left
        // moves the content 50 px right, Up moves it 50 px down.
        const TGeoPoint before = GeoAt(v, centre.x(), centre.y());
        QTest::keyClick(&v, p.key);
        const TDouble2 now = PixelOf(v, before);
        EXPECT_NEAR(now.X, centre.x() + p.moved.x(), 0.5);
        EXPECT_NEAR(now.Y, centre.y() + p.moved.y(), 0.5);
    }
    struct Zoom {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        double factor;
    };
    const Zoom zooms[] = {{"ctrl up", Qt::Key_Up, Qt::ControlModifier, ViewerZoomInFactor},
                          {"ctrl down", Qt::Key_Down, Qt::ControlModifier, ViewerZoomOutFactor},
                          {"numpad plus", Qt::Key_Plus, Qt::KeypadModifier, ViewerZoomInFactor},
                          {"numpad minus", Qt::Key_Minus, Qt::KeypadModifier,
                           ViewerZoomOutFactor},
                          {"ctrl numpad plus", Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier,
                           ViewerZoomInFactor},
                          // A laptop's main keyboard row.
                          {"plus", Qt::Key_Plus, Qt::NoModifier, ViewerZoomInFactor},
                          {"shift plus (Shift+= on many layouts)", Qt::Key_Plus, Qt::ShiftModifier,
                           ViewerZoomInFactor},
                          {"equals", Qt::Key_Equal, Qt::NoModifier, ViewerZoomInFactor},
                          {"minus", Qt::Key_Minus, Qt::NoModifier, ViewerZoomOutFactor},
                          {"ctrl plus", Qt::Key_Plus, Qt::ControlModifier, ViewerZoomInFactor},
                          {"ctrl equals", Qt::Key_Equal, Qt::ControlModifier, ViewerZoomInFactor},
                          {"ctrl minus", Qt::Key_Minus, Qt::ControlModifier, ViewerZoomOutFactor}};
    for (const Zoom &z : zooms) {
        SCOPED_TRACE(z.name);
        const double before = v.GetScale();
        QTest::keyClick(&v, z.key, z.mods);
        // before / after equals the factor, so each zoom key changes the scale by exactly one step
        // of that factor. The keys are main-row or keypad keys, with or without Ctrl or Shift.
        EXPECT_NEAR(before / v.GetScale(), z.factor, 1e-6);
    }
    // None of the pan or zoom keys reached OnKeyDown.
    EXPECT_TRUE(passedOn.empty());
    const double scale = v.GetScale();
    // Ctrl+Left and Alt with plus or minus are neither pans nor zooms. They go on to OnKeyDown in
    // order and leave the scale alone.
    QTest::keyClick(&v, Qt::Key_Left, Qt::ControlModifier);
    QTest::keyClick(&v, Qt::Key_Plus, Qt::AltModifier);
    QTest::keyClick(&v, Qt::Key_Minus, Qt::AltModifier | Qt::KeypadModifier);
    EXPECT_EQ(passedOn, (std::vector<int>{Qt::Key_Left, Qt::Key_Plus, Qt::Key_Minus}));
    EXPECT_DOUBLE_EQ(v.GetScale(), scale);
}

TEST_F(NavViewerControlOnCore, ResizeReachesViewerOnlyOnRealChangeAndRecentresWhileTracking) {
    MakeFrame();
    TNavViewerControl &v = Viewer();
    int resizes = 0;
    v.OnResize = [&] { ++resizes; };
    // Resizing to the current size is no real change, so OnResize does not fire.
    Host->resize(Host->size());
    EXPECT_EQ(resizes, 0);

    const TGeoPoint ship = GeoAt(v, 100, 100);
    Env->Boat->SetPosition(ship);
    Frame->SetTrackingEnabled(true);
    ASSERT_TRUE(v.GetTrackingActive());
    // The tracking cursor position is a fraction of the control's size. It is used below as plot.X
    // × width.
    const TFloat2 plot = *v.GetTrackingCursorPos();
    Host->resize(640, 480);
    EXPECT_EQ(resizes, 1);
    // The core bitmap has followed the new size.
    ASSERT_EQ(v.Bitmap()->GetWidth(), v.width());
    ASSERT_EQ(v.Bitmap()->GetHeight(), v.height());
    const TDouble2 at = PixelOf(v, ship);
    // After the resize the ship is drawn at the same fraction of the new size, so tracking
    // re-centred on it.
    EXPECT_NEAR(at.X, v.width() * plot.X, 0.5);
    EXPECT_NEAR(at.Y, v.height() * plot.Y, 0.5);
}

TEST_F(NavViewerControlOnCore, ChartLoadedMessageGivesOneRepaintAndTheEvent) {
    MakeFrame();
    TNavViewerControl &v = Viewer();
    // Pending posted events and paints are flushed first, so the counter sees only what the
    // message itself causes.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    TPaintCounter counter;
    v.installEventFilter(&counter);
    std::vector<int32_t> loaded;
    v.OnChartLoaded = [&](int32_t value) { loaded.push_back(value); };
    QCoreApplication::postEvent(&v, new QEvent(QEvent::Type(ViewerMessage::ChartLoaded)));
    // sendPostedEvents delivers the message at once, so its paint and callback have already
    // happened when the checks below run.
    QCoreApplication::sendPostedEvents(&v);
    EXPECT_EQ(counter.Paints, 1);
    // The message carries no value, and OnChartLoaded receives 0.
    EXPECT_EQ(loaded, std::vector<int32_t>{0});
    v.removeEventFilter(&counter);
}

TEST_F(NavViewerControlOnCore, FailedMouseCallIsReportedOnceAndEndsOnlyThatGesture) {
    TFailingControl control;
    control.resize(300, 200);
    control.show();
    // This control is not the frame's viewer. It is started directly on the fixture environment's
    // engine and managers.
    control.StartViewer(Env->Engine3D, 5, Env->TileManager, Env->OSMTileManager,
                        Env->S57ChartLoader, Env->ChartDataCache);
    testsupport::TExpectReports reports;
    control.Fail = true;
    SendMouse(&control, QEvent::MouseButtonPress, QPoint(50, 50), Qt::LeftButton, Qt::LeftButton);
    // The count taken after the press is the baseline. The moves and the release must add no
    // calls, not even the release that would pass through.
    const int callsAfterDown = control.Calls;
    SendMouse(&control, QEvent::MouseMove, QPoint(60, 50), Qt::NoButton, Qt::LeftButton);
    SendMouse(&control, QEvent::MouseMove, QPoint(70, 50), Qt::NoButton, Qt::LeftButton);
    SendMouse(&control, QEvent::MouseButtonRelease, QPoint(70, 50), Qt::LeftButton, Qt::NoButton);
    // The failed press produces exactly one report, no matter how many events follow.
    EXPECT_EQ(reports.Count(), 1);
    EXPECT_EQ(control.Calls, callsAfterDown) << "the broken gesture went on reaching the viewer";

    control.Fail = false;
    const TGeoPoint before = GeoAt(control, 150, 100);
    // A 40 px drag from (150, 100) should leave the point that was there at x 190, which proves
    // panning works again.
    Drag(&control, QPoint(150, 100), QPoint(40, 0));
    EXPECT_NEAR(PixelOf(control, before).X, 190.0, 0.5) << "the next gesture pans again";
    EXPECT_EQ(reports.Count(), 1);
}

TEST_F(NavViewerControlOnCore, ViewerKeepsShowingAfterTheControlMovesToAnotherParent) {
    // Zooming to the first chart below needs at least one loaded chart.
    MakeFrame(QSize(800, 600), true);
    TNavViewerControl &v = Viewer();
    ASSERT_GT(v.GetChartCount(), 0);
    v.ZoomToChart(v.GetChart(0));
    const QImage before = v.grab().toImage();
    QWidget other;
    other.resize(v.size());
    v.setParent(&other);
    v.move(0, 0);
    other.show();
    v.show();
    // After the move to a new parent, the control paints exactly the image it showed before.
    EXPECT_EQ(v.grab().toImage(), before);
    std::vector<int32_t> loaded;
    v.OnChartLoaded = [&](int32_t value) { loaded.push_back(value); };
    QCoreApplication::postEvent(&v, new QEvent(QEvent::Type(ViewerMessage::ChartLoaded)));
    QCoreApplication::sendPostedEvents(&v);
    EXPECT_EQ(loaded.size(), 1u) << "the viewer's messages still arrive";
    // The control goes back to the frame's panel and layout. Otherwise the local `other` would
    // delete it as a child when it goes out of scope, while the frame still holds it.
    v.setParent(Frame->PanelViewer);
    Frame->PanelViewer->layout()->addWidget(&v);
}
