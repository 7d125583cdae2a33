// What the running main window hands the chart and the status bar: the home port, the chart
// colours and the planner's water level once the start has read them, the clock on the
// loop's fast tick, and the object the core library asks to be highlighted.
#include "DemoData.h"
#include "MainWindowScope.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "base/registry/KvRegistry.h"
#include "base/settings/KvRegRoutes.h"
#include "chartview/NavViewerControl.h"
#include "navenv/MarivoNavEnv.h"
#include "shell/FrmMarivo6Main.h"
#include "viewer/ViewerProbe.h"

#include <KvLibNav6/KvAppReg.h>
#include <KvLibNav6/KvNavEnv.h>
#include <KvLibNav6/KvPlanner.h>
#include <KvLibNav6/KvWWNetwork.h>
#include <KvLibNav6/KvWaypoints.h>

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QtMath>

#include <cstdlib>

namespace {

constexpr int32_t Root = AppRegRoot::Product;

// Pixels of the area whose every channel lies within tolerance of the colour.
int PixelsNear(const QImage &image, const QRect &area, QRgb colour, int tolerance) {
    int n = 0;
    const QRect clipped = area & image.rect();
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            n += std::abs(qRed(p) - qRed(colour)) <= tolerance && std::abs(qGreen(p) - qGreen(colour)) <= tolerance &&
                 std::abs(qBlue(p) - qBlue(colour)) <= tolerance;
        }
    return n;
}

class MainWindowHandOver : public shelltest::TMainWindowTest {
protected:
    MainWindowHandOver() : TMainWindowTest(QStringLiteral("handover"), mrNo) { ChartOnStart = true; }
    kv::render::TNavViewerHanded Handed() {
        kv::render::TNavViewerHanded handed;
        EXPECT_TRUE(kv::render::NavViewerHanded(Viewer()->NavViewer(), handed));
        return handed;
    }
    TGeoPoint Marina(const char *name) {
        for (const demo::TMarina &m : demo::BuildDemoNetwork().Marinas)
            if (m.Name == QLatin1String(name)) return {qDegreesToRadians(m.Pos.Lat), qDegreesToRadians(m.Pos.Lon)};
        ADD_FAILURE() << "no marina " << name;
        return {};
    }
    // The chart as the viewer draws it once every cell in view has come in: a drawing asks for
    // the cells it lacks, which are read in the background, and the drawing after that shows
    // them. Each drawing is made at the grab, so what it shows follows from what the viewer
    // holds, not from time.
    QImage Settled() {
        Viewer()->grab();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !Viewer()->NavViewer()->IsLoadingCharts(); }, 180000))
            << "the cells in view still being read";
        return Viewer()->grab().toImage();
    }
    QRect Middle(int half) {
        const QPoint c(Viewer()->width() / 2, Viewer()->height() / 2);
        return QRect(c - QPoint(half, half), c + QPoint(half, half));
    }
};

}  // namespace

// A home port, chart colours and a water level set in an earlier run are on the chart once
// the program has started: the viewer holds them and draws the home mark.
TEST_F(MainWindowHandOver, TheStartHandsTheChartTheStoredHomeColoursAndWaterLevel) {
    const TGeoPoint home = Marina("Dunmeer Marina");
    int32_t err = 0;
    RegWriteDouble(GetAppReg(), Root, QStringLiteral("Locale"), RegName(u"HomeLocationLat"), home.Lat, err);
    RegWriteDouble(GetAppReg(), Root, QStringLiteral("Locale"), RegName(u"HomeLocationLong"), home.Lon, err);
    const struct {
        const char16_t *name;
        int32_t colour;
    } colours[] = {{u"Clear", 0x00C8D8E8}, {u"GPSFix", 0x00206040}, {u"GPSNoFix", 0x00B03020}};
    for (const auto &c : colours)
        RegWriteInteger(GetAppReg(), Root, QStringLiteral("Colors"), RegName(QString::fromUtf16(c.name)), c.colour, err);
    ASSERT_EQ(err, 0);
    TPlannerSettings planner;
    planner.NAPWaterLevel = 2.25f;
    RegWritePlannerSettings(planner);

    MakeRunning();
    const kv::render::TNavViewerHanded handed = Handed();
    EXPECT_EQ(handed.Home.Lat, home.Lat);
    EXPECT_EQ(handed.Home.Lon, home.Lon);
    EXPECT_EQ(handed.ClearColour, 0xFFC8D8E8u);
    EXPECT_EQ(handed.ColourGPSFix, 0x00206040u);
    EXPECT_EQ(handed.ColourGPSNoFix, 0x00B03020u);
    // The planner's three values, as a change of the planner settings hands them over later.
    EXPECT_FLOAT_EQ(handed.NAPWaterLevel, 2.25f);
    EXPECT_FLOAT_EQ(handed.PlannerParam2, Env().Planner->GetParam2());
    EXPECT_FLOAT_EQ(handed.PlannerParam3, Env().Planner->GetParam3());

    // The home mark, a dark green ring with its cross, on the home port.
    const TDouble2 centre{Viewer()->width() / 2.0 - 0.5, Viewer()->height() / 2.0 - 0.5};
    Viewer()->Zoom100At(&home, &centre);
    EXPECT_GE(PixelsNear(Settled(), Middle(12), qRgb(0, 120, 0), 40), 40) << "green pixels on the home port";
    shelltest::SaveScreenshot(Viewer(), QStringLiteral("HomeMarkAfterStart"));
}

// The seconds of the status-bar clock turn over on the loop's 0.1 s tick: with the
// one-second ticks held, the clock still follows a jump of the time.
TEST_F(MainWindowHandOver, TheStatusBarClockFollowsTheFastTick) {
    TFormMarivo6Main &main = MakeRunning();
    Env().OnTick = nullptr;
    Env().OnUiTick = nullptr;
    const QString date = main.StatusPanelText(2), time = main.StatusPanelText(3);
    ASSERT_TRUE(time.startsWith(QStringLiteral("Time: "))) << time.toStdString();
    // A receiver's time: 09:00 UTC of the next working day.
    testsupport::TWorkingMorningClock morning;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return main.StatusPanelText(2) != date && main.StatusPanelText(3) != time; }, testsupport::PatientWaitMs))
        << "still " << main.StatusPanelText(2).toStdString() << ", " << main.StatusPanelText(3).toStdString();
}

// Notification 160 names the object to highlight: a route that is shown but not selected is
// drawn in the selected route's colour until 161 ends the highlight.
TEST_F(MainWindowHandOver, ARouteTheLibraryHighlightsIsDrawnInTheSelectedColour) {
    MakeRunning();
    IWptRoute *route = MarinaRoute("Saltmere Yacht Haven", "Dunmeer Marina");
    ASSERT_NE(route, nullptr);
    Viewer()->ZoomToRoute(route);
    Flush();
    ASSERT_EQ(Env().SelectedRoute, nullptr);
    // The selected route's legs are red (the visible ones pink).
    const auto red = [this] { return PixelsNear(Settled(), Viewer()->rect(), qRgb(255, 0, 0), 50); };
    const int plain = red();
    const auto send = [this](int32_t code, intptr_t p1) {
        Env().CoreEnv->GetDispatcher()->Send(code, p1, 0, 0, 0, 0, 0, 0);
    };
    // The notification reaches the viewer as it is sent; the next drawing shows it.
    send(NavNotify::HighlightObject, reinterpret_cast<intptr_t>(static_cast<NavObject *>(route)));
    ASSERT_EQ(Handed().Highlight, static_cast<NavObject *>(route));
    const int highlighted = red();
    EXPECT_GT(highlighted, plain + 100) << "red pixels: " << plain << " before, " << highlighted << " highlighted";
    shelltest::SaveScreenshot(Viewer(), QStringLiteral("HighlightedRoute"));
    EXPECT_EQ(Env().SelectedRoute, nullptr) << "highlighted, not selected";
    send(NavNotify::HighlightOff, 0);
    ASSERT_EQ(Handed().Highlight, nullptr);
    const int after = red();
    EXPECT_LT(after, plain + 20) << after << " red pixels after 161";
}
