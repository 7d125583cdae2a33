// Pictures of the chart-viewer frame at the main window's size with the demo charts, by
// day and by night, written to <build>/test-output for a look by eye.
#include "ViewerFrameFixture.h"
#include "TestSupport.h"

#include "base/graphics/KvNightScreen.h"
#include "tests/shell/ShellTestSupport.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QSet>

namespace {

// A chart shows many colours; an empty view a handful.
int ColourCount(const QImage &image) {
    // Samples every fourth pixel in each direction, so an 800x600 image gives 200 x 150 = 30000
    // samples; the set keeps only distinct QRgb values, alpha included.
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4) colours.insert(image.pixel(x, y));
    return int(colours.size());
}

// Mean brightness (0..255) of the picture, every fourth pixel.
double MeanBrightness(const QImage &image) {
    // Sums the grey level of every fourth pixel in each direction; n counts the samples taken.
    double sum = 0.0;
    int n = 0;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4, ++n) sum += qGray(image.pixel(x, y));
    // On an empty image neither loop runs and n stays 0, so the function returns 0.0 instead of
    // dividing by zero.
    return n ? sum / n : 0.0;
}

}  // namespace

using FrameViewerPictures = ViewerFrameFixture;

TEST_F(FrameViewerPictures, TheRasterChartAndTheBackgroundGoDarkByNight) {
    // Starts by day, so the first picture is the day one whatever an earlier test left switched
    // on.
    NightScreen()->SetActive(false);
    MakeFrame(QSize(800, 600));
    TNavViewerControl &v = Viewer();
    std::vector<NavObject *> raster;
    // Only objects that cast to IRasterChart are handed to the viewer, so the picture shows the
    // raster chart alone.
    for (NavObject *o : AllCharts())
        if (dynamic_cast<IRasterChart *>(o)) raster.push_back(o);
    // GetChart(0) below needs at least one raster chart in the demo set, so the test stops here if
    // there is none.
    ASSERT_FALSE(raster.empty());
    int32_t err = 0;
    v.SetCharts(raster.data(), int32_t(raster.size()), err);
    v.ZoomToChart(v.GetChart(0));
    // Zoomed out until background shows around the chart.
    const TDouble2 centre{v.width() / 2.0, v.height() / 2.0};
    // Scales the view by 0.25 about its own centre, which leaves the chart in the middle and
    // background at the edges.
    v.ZoomAt(0.25, &centre);
    // Refreshes the charts, repaints at once and grabs, so each picture shows the day or night
    // state set just before the call.
    const auto picture = [&] {
        v.RefreshCharts();
        v.repaint();
        return v.grab().toImage();
    };
    const QImage day = picture();
    const QPoint corner(2, 2), middle(v.width() / 2, v.height() / 2);
    // Precondition for the corner check below: if the corner showed chart too, its brightness
    // would not tell the background apart.
    ASSERT_NE(day.pixel(corner), day.pixel(middle)) << "background at the corner, chart in the middle";
    NightScreen()->SetActive(true);
    const QImage night = picture();
    // Night is switched off straight after the grab and before any expectation, so dayAgain is
    // taken by day and a failing check leaves no night screen behind.
    NightScreen()->SetActive(false);
    shelltest::SaveScreenshot(night, QStringLiteral("chartview-raster-night-zoomed-out"));
    // The background must lose more than half its brightness: a day corner grey of 200 needs a
    // night corner grey under 100.
    EXPECT_LT(qGray(night.pixel(corner)), qGray(day.pixel(corner)) / 2) << "the background";
    EXPECT_LT(MeanBrightness(night), MeanBrightness(day) / 2) << "the raster chart";
    const QImage dayAgain = picture();
    // Exact pixel equality shows that switching back restores the day colours, not just something
    // brighter.
    EXPECT_EQ(dayAgain.pixel(corner), day.pixel(corner)) << "day colours come back";
}

TEST_F(FrameViewerPictures, DemoCellAndBSBChartByDayAndNight) {
    struct Case {
        const char *name;
        bool raster;
        bool night;
    };
    // Four cases: the S-57 cell and the raster chart, each by day and by night; the names become
    // the screenshot file names.
    const Case cases[] = {{"chartview-s57-day", false, false},
                          {"chartview-s57-night", false, true},
                          {"chartview-bsb-day", true, false},
                          {"chartview-bsb-night", true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both the night screen and the S52 library's colour scheme are set per case, and Commit
        // is called after the scheme is changed.
        NightScreen()->SetActive(c.night);
        Env->S52Library->SetColorScheme(c.night ? S52ColorScheme::Night : S52ColorScheme::Day);
        Env->S52Library->Commit();
        // Each case builds a new frame at 1280x800 and destroys it at the end, so no case inherits
        // another's view.
        TFrameViewer &frame = MakeFrame(QSize(1280, 800));
        TNavViewerControl &v = Viewer();
        std::vector<NavObject *> charts;
        for (NavObject *o : AllCharts())
            if ((dynamic_cast<IRasterChart *>(o) != nullptr) == c.raster) charts.push_back(o);
        ASSERT_FALSE(charts.empty());
        int32_t err = 0;
        v.SetCharts(charts.data(), int32_t(charts.size()), err);
        // Raster charts and S-57 cells are zoomed to through separate calls, each on the first
        // chart of its kind.
        if (c.raster) v.ZoomToChart(v.GetChart(0));
        else v.ZoomToS57Chart(v.GetS57Chart(0));
        v.RefreshCharts();
        v.repaint();
        // The cell comes from the loader thread: wait until the chart covers the centre.
        const QRgb empty = v.grab().toImage().pixel(1, v.height() / 2);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return v.grab().toImage().pixel(v.width() / 2, v.height() / 2) != empty; },
            testsupport::PatientWaitMs));
        // More than 8 distinct sampled colours separates a drawn chart from an empty view.
        EXPECT_GT(ColourCount(v.grab().toImage()), 8);
        // The whole frame is grabbed, not just the viewer, and its size is checked against the
        // requested 1280x800.
        const QImage picture = frame.grab().toImage();
        shelltest::SaveScreenshot(picture, QString::fromLatin1(c.name));
        EXPECT_EQ(picture.size(), QSize(1280, 800));
        DestroyFrame();
    }
    // Night is left off after the last case, which used night.
    NightScreen()->SetActive(false);
}
