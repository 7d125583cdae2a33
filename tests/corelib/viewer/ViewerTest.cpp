// The chart viewer against real charts: a small S-57 cell written through GDAL's S-57
// driver, a hand-written BSB chart compared with GDAL's own decoding, the S-58 test cells,
// and the program's objects it draws and hit-tests.
#include "tests/corelib/charts/ChartTestRig.h"
#include "TestSupport.h"
#include "ViewerRig.h"
#include "viewer/DrawThreads.h"

#include "KvLibNav6/KvCharts.h"
#include "KvLibNav6/KvErrorCodes.h"
#include "KvLibNav6/KvGeodesy.h"
#include "KvLibNav6/KvGraphics.h"
#include "KvLibNav6/KvLib.h"
#include "KvLibNav6/KvStrW.h"
#include "KvLibNav6/KvViewer.h"
#include "KvLibNav6/KvWaypoints.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <functional>

#include <cmath>
#include <algorithm>
#include <memory>
#include <set>
#include <vector>

namespace {

using namespace viewerrig;

// The folder of the small cell that the S-57 and object tests look up by position, around 52° N,
// 4° E: land at 52.05/4.08, a buoy at 52.02/4.02, 20 m water at 52.08/4.01 and a 2 m area at
// 52.08/4.045. It comes from the source tree, not from the test data path the NOAA and S-58 cells
// use.
QString FixtureCell() { return testsupport::SourcePath("tests/data/charts/viewer"); }

// The fixture cell as the viewer's only chart, zoomed to, not drawn yet.
void ZoomToFixtureCell(TCharts &charts, TViewerRig &rig) {
    // The manager has to exist before a folder can be added to it. An ASSERT in this void helper
    // only returns from the helper, so every caller wraps the call in ASSERT_NO_FATAL_FAILURE to
    // stop the test as well.
    charts.Create();
    charts.AddS57(FixtureCell());
    ASSERT_EQ(charts.Manager->GetChartCount(), 1);
    auto list = charts.All();
    // Starts at -1, so a SetCharts that never writes the error code fails the check below instead
    // of passing on a zero.
    int32_t err = -1;
    rig.Viewer->SetCharts(list.data(), int32_t(list.size()), err);
    ASSERT_EQ(err, KvErr::Ok);
    // Only sets the view's calibration to the cell. Nothing is drawn or asked for until the first
    // Render, which the loading test relies on when it expects IsLoadingCharts to be false at this
    // point.
    rig.Viewer->ZoomToS57Chart(charts.Manager->GetChart(0));
}

// Row by row, so pixel (x, y) sits at index y × width + x, as 0xAARRGGBB. Two results can only be
// compared pixel by pixel when they come from bitmaps of the same size.
std::vector<uint32_t> Pixels(TViewerRig &rig) {
    std::vector<uint32_t> out;
    for (int y = 0; y < rig.Bitmap->GetHeight(); ++y)
        for (int x = 0; x < rig.Bitmap->GetWidth(); ++x) out.push_back(PixelAt(rig.Bitmap.get(), x, y));
    return out;
}

// The pixels of a full redraw drawn by this many threads, once all it shows has been read.
std::vector<uint32_t> RedrawnBy(TViewerRig &rig, int threads) {
    // A setting outside the viewer, since no viewer is passed. It is put back to 0 before
    // returning, so later drawings in the same process do not keep this thread count.
    kv::render::SetChartDrawThreads(threads);
    // Makes the next Render a full redraw rather than one that keeps what the bitmap already
    // holds. Without it the thread count would not be exercised.
    rig.Viewer->RefreshCharts();
    // Renders again until nothing more is being loaded, so cells and tiles asked for by the redraw
    // itself are in the picture that gets compared.
    RenderComplete(rig.Viewer.get(), rig.Bitmap.get());
    kv::render::SetChartDrawThreads(0);
    // Read after the thread count has been reset; the reset does not draw, so these are still the
    // pixels drawn with `threads`.
    return Pixels(rig);
}

// The NOAA test cell in a viewer of w × h, zoomed to the cell and then by zoom about the
// centre, loaded and drawn.
struct TNoaaCellView {
    // Declared before Rig, so it is also constructed first, since members are built in declaration
    // order.
    TCharts Charts;
    TViewerRig Rig;
    // A constructor cannot ASSERT, so this flag is the only sign that the cell was found, imported
    // and drawn; each test checks it with ASSERT_TRUE first.
    bool Ok = false;
    TNoaaCellView(const char *name, int w, int h, double zoom) : Charts(name), Rig(w, h) {
        const QString folder = testsupport::TestDataPath("charts/s57/US4MD81M");
        Charts.Create();
        Charts.AddS57(folder);
        // Create and AddS57 run before this check, so a missing folder or a failed import only
        // leaves Ok false and skips the view setup.
        if (!QFileInfo::exists(folder) || Charts.Manager->GetChartCount() != 1) return;
        auto list = Charts.All();
        // Not checked here; a failure shows up later as a picture without the cell, and the tests'
        // coastline counts catch that.
        int32_t err = 0;
        Rig.Viewer->SetCharts(list.data(), int32_t(list.size()), err);
        Rig.Viewer->ZoomToS57Chart(Charts.Manager->GetChart(0));
        const TDouble2 centre{w / 2.0, h / 2.0};
        // Zooms by `zoom` about the view's centre, so the centre of the whole cell stays in the
        // middle while the scale changes, for example 3.0 for the pan test and 2.0 for the band
        // test.
        Rig.Viewer->ZoomAt(zoom, &centre);
        // Waits for the background loads, so the first picture already holds the cell and later
        // comparisons do not race against loading.
        Rig.RenderLoaded();
        Ok = true;
    }
};

// ---- S-57 ----

struct TS57Case {
    // One colour scheme and the colours, as 0xAARRGGBB, expected at the fixture's land, its 20 m
    // water and its 2 m area.
    const char *name;
    int32_t scheme;
    uint32_t land, deep, shallow;
};

TEST(ViewerS57, DrawsLandAndDepthShadesInEachColourScheme) {
    const TS57Case cases[] = {
        {"day", S52ColorScheme::Day, 0xFFC9B97A, 0xFFFFFFFF, 0xFFACD4F3},
        {"dusk", S52ColorScheme::Dusk, 0xFF504A31, 0xFF666666, 0xFF455561},
        {"night", S52ColorScheme::Night, 0xFF1E1A0E, 0xFF000000, 0xFF0B0F16},
    };
    TCharts charts("viewer-s57");
    charts.Create();
    charts.AddS57(FixtureCell());
    ASSERT_EQ(charts.Manager->GetChartCount(), 1);
    // A single library serves every case. Only its colour scheme changes, and each case gets a new
    // viewer, so no earlier picture can be reused.
    Ptr<IS52PresentationLib> s52(S52PresentationLibCreate(Rec(QString())));
    for (const TS57Case &c : cases) {
        SCOPED_TRACE(c.name);
        TViewerRig rig(400, 300);
        s52->SetColorScheme(c.scheme);
        // Committed before the library is handed to the viewer, the same order every test here
        // uses.
        s52->Commit();
        rig.Viewer->SetS52PresentationLib(s52.get());
        auto list = charts.All();
        int32_t err = -1;
        rig.Viewer->SetCharts(list.data(), int32_t(list.size()), err);
        ASSERT_EQ(err, KvErr::Ok);
        rig.Viewer->ZoomToS57Chart(charts.Manager->GetChart(0));
        rig.RenderLoaded();
        // At() floors the pixel of the position, so each check reads the one pixel that contains
        // it.
        EXPECT_EQ(rig.At(52.05, 4.08), c.land) << "land";
        EXPECT_EQ(rig.At(52.08, 4.01), c.deep) << "deep water (20 m)";
        EXPECT_EQ(rig.At(52.08, 4.045), c.shallow) << "2 m area, shallower than the safety depth";
    }
}

TEST(ViewerS57, SafetyDepthMovesTheShadeOfAnArea) {
    TCharts charts("viewer-safety");
    charts.Create();
    charts.AddS57(FixtureCell());
    Ptr<IS52PresentationLib> s52(S52PresentationLibCreate(Rec(QString())));
    // The three contours are set to 1.0 < 1.5 < 1.8 m, all shallower than the 2 m area, which
    // moves that area from the shallow shade it gets with the default settings to the deep one.
    s52->SetDepthShallow(1.0f);
    s52->SetDepthSafe(1.5f);
    s52->SetDepthDeep(1.8f);
    s52->Commit();
    TViewerRig rig(400, 300);
    rig.Viewer->SetS52PresentationLib(s52.get());
    auto list = charts.All();
    // Not checked; the colour expected below only comes out when the cell is drawn.
    int32_t err = 0;
    rig.Viewer->SetCharts(list.data(), int32_t(list.size()), err);
    rig.Viewer->ZoomToS57Chart(charts.Manager->GetChart(0));
    rig.RenderLoaded();
    // The 2 m area is now deeper than every contour: deep-water white.
    EXPECT_EQ(rig.At(52.08, 4.045), 0xFFFFFFFFu);
}

TEST(ViewerS57, ClickOnBuoyPicksItWithEncodedAttributes) {
    TCharts charts("viewer-pick");
    TViewerRig rig(400, 300);
    // Draws nothing yet: the helper only sets up and zooms.
    ASSERT_NO_FATAL_FAILURE(ZoomToFixtureCell(charts, rig));
    int32_t err = 0;
    // The cell's features must be loaded and drawn before a click can find anything under it.
    rig.RenderLoaded();
    rig.Viewer->SetS57PickEnabled(true);
    const TDouble2 buoy = rig.PixelOf(52.02, 4.02);
    // A pick is a press and a release on the same pixel. Converting to int cuts off the fraction,
    // so the click falls inside the pixel that holds the buoy's position.
    rig.Viewer->MouseDown(ViewerMouseButton::Left, 0, int(buoy.X), int(buoy.Y), err);
    rig.Viewer->MouseUp(ViewerMouseButton::Left, 0, int(buoy.X), int(buoy.Y), err);
    ASSERT_EQ(err, KvErr::Ok);
    // Exactly one object event: the release reports the pick once, and the press reports nothing.
    ASSERT_EQ(rig.Events.Objects.size(), 1u);
    EXPECT_EQ(rig.Events.Objects[0].Kind, ObjectEventKind::S57Object);
    // The event carries a plain object pointer; the cast checks that it really is an S-57 object
    // and not only tagged as one.
    auto *pick = dynamic_cast<IS57Object *>(rig.Events.Objects[0].Object);
    ASSERT_NE(pick, nullptr);
    EXPECT_EQ(Text(pick->GetChartName()), "VWTEST01");
    const QString html = Text(pick->GetDetailsHTML(nullptr, nullptr, true));
    EXPECT_TRUE(html.contains("BOYLAT")) << html.toStdString();
    EXPECT_TRUE(html.contains("Red Can 4"));
    EXPECT_TRUE(rig.Viewer->GetS57PickAvailable());
    // The chart keeps the picked object as its current pick until ClearS57Pick is called, as the
    // checks at the end show.
    EXPECT_EQ(charts.Manager->GetChart(0)->GetPickObject(), pick);
    // A click on open water picks the depth area there.
    const TDouble2 water = rig.PixelOf(52.08, 4.01);
    rig.Viewer->MouseDown(ViewerMouseButton::Left, 0, int(water.X), int(water.Y), err);
    rig.Viewer->MouseUp(ViewerMouseButton::Left, 0, int(water.X), int(water.Y), err);
    // The second click appends a second event and leaves the first in place, so the depth area is
    // at index 1.
    ASSERT_EQ(rig.Events.Objects.size(), 2u);
    auto *area = dynamic_cast<IS57Object *>(rig.Events.Objects[1].Object);
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(Text(area->GetDetailsHTML(nullptr, nullptr, false)).contains("DRVAL1"));
    rig.Viewer->ClearS57Pick();
    EXPECT_FALSE(rig.Viewer->GetS57PickAvailable());
    // Clearing the pick on the viewer also clears it on the chart, which now returns null.
    EXPECT_EQ(charts.Manager->GetChart(0)->GetPickObject(), nullptr);
}

TEST(ViewerS57, TestCellsOfTheS58SuiteRender) {
    const QString folder = testsupport::TestDataPath("charts/s57/s58");
    ASSERT_TRUE(QFileInfo::exists(folder));
    TCharts charts("viewer-s58");
    charts.Create();
    charts.AddS57(folder);
    // Every cell of the folder is drawn in turn. The test passes if each loads, draws without
    // failing and leaves the viewer with a calibration.
    ASSERT_GT(charts.Manager->GetChartCount(), 0);
    for (int i = 0; i < charts.Manager->GetChartCount(); ++i) {
        IChart *cell = charts.Manager->GetChart(i);
        SCOPED_TRACE(Text(cell->GetFileName()).toStdString());
        TViewerRig rig(300, 200);
        // SetCharts takes an array of object pointers, so a one-element array is made from the
        // address of this local.
        NavObject *one = cell;
        int32_t err = -1;
        rig.Viewer->SetCharts(&one, 1, err);
        EXPECT_EQ(err, KvErr::Ok);
        rig.Viewer->ZoomToS57Chart(cell);
        rig.RenderLoaded();
        EXPECT_NE(rig.Viewer->GetCalibration(), nullptr);
    }
}

// Wide lines (coastline, safety contour) are stroked only where they reach the strip a pan
// uncovers; what a pan draws must be what a full redraw draws at the same place.
TEST(ViewerS57, PanDrawsWhatAFullRedrawDraws) {
    TNoaaCellView view("viewer-pan", 600, 400, 3.0);
    ASSERT_TRUE(view.Ok);
    TViewerRig &rig = view.Rig;
    auto pixels = [&] { return Pixels(rig); };
    const uint32_t coastline = 0xFF525A5Cu;
    // Odd sizes, both signs and a diagonal step. The last one uncovers a quarter of the 600-pixel
    // width and more than a quarter of the 400-pixel height, so strips of different widths and
    // heights are drawn.
    const int steps[][2] = {{37, 0}, {0, -23}, {-61, 45}, {150, 110}};
    for (const auto &step : steps) {
        SCOPED_TRACE(testing::Message() << "pan " << step[0] << ", " << step[1]);
        rig.Viewer->Pan(step[0], step[1]);
        rig.Viewer->Render(rig.Bitmap.get());
        // Taken before RefreshCharts, so this is the picture as drawn with only the uncovered
        // strips after the pan.
        const std::vector<uint32_t> panned = pixels();
        rig.Viewer->RefreshCharts();
        rig.Viewer->Render(rig.Bitmap.get());
        const std::vector<uint32_t> full = pixels();
        // Without coastline in view the comparison could pass over plain water, where strips and
        // full redraws cannot differ.
        EXPECT_GT(std::count(full.begin(), full.end(), coastline), 100) << "the view shows coastline";
        // A strip is drawn as a view of its own whose centre lies a rounding error away from
        // the full view's, so a few edge pixels along its border may fall the other way.
        size_t differing = 0;
        for (size_t i = 0; i < full.size(); ++i) differing += panned[i] != full[i];
        // 600 × 400 = 240000 pixels, so at most 240 may differ on each step.
        EXPECT_LE(differing, full.size() / 1000);
    }
}

// A full redraw is drawn in bands by several threads at once; the picture must be the one a
// single thread draws, but for a few edge pixels along the borders of the bands (each band is
// a view of its own, as the strips of a pan are).
TEST(ViewerS57, FullRedrawInBandsDrawsWhatOneThreadDraws) {
    // 520 / 4 = 130 rows per band with four threads.
    TNoaaCellView view("viewer-bands", 640, 520, 2.0);  // four bands of 128 rows and more
    ASSERT_TRUE(view.Ok);
    auto redraw = [&](int threads) { return RedrawnBy(view.Rig, threads); };
    // The single-thread picture is the reference that every banded redraw is compared against.
    const std::vector<uint32_t> one = redraw(1);
    const uint32_t coastline = 0xFF525A5Cu;
    EXPECT_GT(std::count(one.begin(), one.end(), coastline), 100) << "the view shows coastline";
    for (int threads : {2, 4}) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        // Several times over: a race between the bands shows up now and then, not each time.
        for (int pass = 0; pass < 3; ++pass) {
            const std::vector<uint32_t> banded = redraw(threads);
            size_t differing = 0;
            for (size_t i = 0; i < one.size(); ++i) differing += banded[i] != one[i];
            // 640 × 520 = 332800 pixels, so up to 332 differing edge pixels are accepted on each
            // pass.
            EXPECT_LE(differing, one.size() / 1000);
        }
    }
}

// ---- raster ----

struct TRef { int X, Y; double Lat, Lon; };

// Builds a BSB chart of w × h in memory: a text header with four palette colours and four corner
// references, then one run-length record per row and an index of the rows at the end.
QByteArray MakeKap(int w, int h) {
    const double lon0 = 4.0, lon1 = 4.064;
    auto mercY = [](double lat) { return std::log(std::tan(M_PI / 4 + lat * Deg / 2)); };
    auto invY = [](double y) { return (2 * std::atan(std::exp(y)) - M_PI / 2) / Deg; };
    // Chooses the bottom latitude so that a pixel spans the same distance in Mercator y as in x.
    // For 64 × 48 the y span is 48 × 0.064° / 64 = 0.048°, which near 52° N is about 0.048 × cos
    // 52° ≈ 0.0296° of latitude, so latBottom ≈ 51.9704.
    const double latBottom = invY(mercY(52.0) - h * (lon1 - lon0) * Deg / w);
    // The corners are given as (w, h) and not (w − 1, h − 1), so each reference lies on the outer
    // edge of the image.
    const std::vector<TRef> refs{{0, 0, 52.0, lon0}, {w, 0, 52.0, lon1}, {w, h, latBottom, lon1}, {0, h, latBottom, lon0}};
    QByteArray s;
    // Every header line ends in CR LF.
    auto line = [&](const QString &l) { s += l.toLatin1() + "\r\n"; };
    line("! viewer test chart");
    line("VER/3.0");
    line(QStringLiteral("BSB/NA=Viewer Chart,NU=V001,RA=%1,%2,DU=254").arg(w).arg(h));
    line("KNP/SC=50000,GD=WGS84,PR=MERCATOR,PP=52.0,PI=UNKNOWN,SP=UNKNOWN,SK=0.0,TA=90.0,UN=METERS,SD=MLLW,DX=10.0,DY=10.0");
    line("RGB/1,250,250,240");
    line("RGB/2,20,60,200");
    line("RGB/3,30,170,60");
    line("RGB/4,200,40,40");
    for (size_t i = 0; i < refs.size(); ++i)
        line(QStringLiteral("REF/%1,%2,%3,%4,%5").arg(i + 1).arg(refs[i].X).arg(refs[i].Y)
                 .arg(refs[i].Lat, 0, 'f', 9).arg(refs[i].Lon, 0, 'f', 9));
    line("DTM/0.0,0.0");
    while (s.size() < 1100) line("! padding");
    // Ctrl-Z followed by NUL ends the text header; the next byte gives the bits per pixel.
    s += '\x1A';
    s += '\0';
    const int bits = 3;
    s += char(bits);
    // With 3 colour bits the shift is 4: bits 6–4 of a run's first byte hold the colour, and the
    // low four bits (mask 15) hold the start of the run length less one.
    const int shift = 7 - bits, countMask = (1 << shift) - 1;
    std::vector<uint32_t> rowOffsets;
    auto putBE32 = [&](uint32_t v) {
        for (int j = 3; j >= 0; --j) s += char((v >> (8 * j)) & 0xff);
    };
    // A pattern no translation maps onto itself: colour from x / 5 and y / 3.
    auto colour = [](int x, int y) { return uint8_t(1 + ((x / 5) * 7 + (y / 3) * 3 + (x * y) % 2) % 4); };
    for (int y = 0; y < h; ++y) {
        // Each row's byte offset is stored for the index that is written after the last row.
        rowOffsets.push_back(uint32_t(s.size()));
        const uint32_t row = uint32_t(y + 1);
        // The row number counts from 1 and is written in groups of 7 bits, with the high bit set
        // on every byte but the last. Row 200 is written as 0x81, 0x48. Only two bytes are
        // written, so rows stay below 16384.
        if (row >= 128) s += char(0x80 | (row >> 7));
        s += char(row & 0x7f);
        for (int x = 0; x < w;) {
            const uint8_t v = colour(x, y);
            int run = 1;
            while (x + run < w && colour(x + run, y) == v) ++run;
            const uint32_t n = uint32_t(run - 1);
            int k7 = 0;
            while ((n >> (7 * k7)) > uint32_t(countMask)) ++k7;
            s += char((v << shift) | (n >> (7 * k7)) | (k7 ? 0x80 : 0));
            for (int j = k7 - 1; j >= 0; --j) s += char(((n >> (7 * j)) & 0x7f) | (j ? 0x80 : 0));
            x += run;
        }
        // A zero byte ends the row's runs.
        s += '\0';
    }
    // The index lists each row's offset as a big-endian 32-bit value, and the last four bytes give
    // the position where the index starts.
    const uint32_t idx = uint32_t(s.size());
    for (auto o : rowOffsets) putBE32(o);
    putBE32(idx);
    return s;
}

// A catalogue holding the single 64 × 48 generated chart. The chart and its manifest are written
// before Create, so the new manager lists them when it scans.
struct TRasterFixture {
    TCharts Charts{"viewer-bsb"};
    QString Kap;
    TRasterFixture() {
        const QString folder = Charts.Root + "/Charts/set1";
        QDir().mkpath(folder);
        Kap = folder + "/VIEW1.KAP";
        QFile f(Kap);
        f.open(QIODevice::WriteOnly);
        f.write(MakeKap(64, 48));
        f.close();
        const QJsonObject m{{"product", QJsonObject{{"number", 196651}, {"code", "_MRC1"}, {"title", "Test"}}},
                            {"set", QJsonObject{{"number", 1}, {"code", "T1"}, {"title", "Test"}}},
                            {"moduleMask", 1.0},
                            {"charts", QJsonArray{QJsonObject{{"file", "VIEW1.KAP"}}}}};
        QFile mf(folder + "/chartset.json");
        mf.open(QIODevice::WriteOnly);
        mf.write(QJsonDocument(m).toJson());
        mf.close();
        // Must come last: a manager created before the files were in place would not list the
        // chart.
        Charts.Create();
    }
};

TEST(ViewerRaster, ChartAtOneHundredPercentMatchesGdalPixels) {
    const QString translate = QStandardPaths::findExecutable("gdal_translate");
    // The reference pixels come from GDAL's own decoding, so the test cannot run without the tool.
    if (translate.isEmpty()) GTEST_SKIP() << "gdal_translate is not installed";
    TRasterFixture fx;
    ASSERT_EQ(fx.Charts.Manager->GetCatalogueCount(), 1);
    IRasterChart *chart = fx.Charts.Manager->GetCatalogueEntry(0)->GetCatalogueObject()->GetRasterChart();
    const QString png = fx.Charts.Root + "/gdal.png";
    // `-expand rgb` turns the palette indexes into colours, so the two decodings can be compared
    // colour for colour.
    ASSERT_EQ(QProcess::execute(translate, {"-q", "-of", "PNG", "-expand", "rgb", fx.Kap, png}), 0);
    // RGB32, so that pixel() gives 0xFFRRGGBB, the same layout PixelAt returns.
    const QImage gdal = QImage(png).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(gdal.size(), QSize(64, 48));

    TViewerRig rig(200, 150);
    NavObject *one = chart;
    int32_t err = 0;
    rig.Viewer->SetCharts(&one, 1, err);
    TGeoPoint pos;
    // (10.5, 10.5) is the centre of chart pixel (10, 10). At 100 % with that point on view pixel
    // (100.5, 100.5), chart pixel (x, y) lands on view pixel (90 + x, 90 + y).
    chart->GetGeodeticReference()->PixelToGeo(pos, TDouble2{10.5, 10.5});
    const TDouble2 at{100.5, 100.5};
    rig.Viewer->Zoom100At(&pos, &at);
    rig.Viewer->Render(rig.Bitmap.get());
    int compared = 0, differing = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const int vx = 90 + x, vy = 90 + y;
            // In a 200 × 150 view every one of the 64 × 48 = 3072 chart pixels falls inside (x <
            // 110 and y < 60), so nothing is skipped here and the count clears 2000.
            if (vx >= 200 || vy >= 150) continue;
            ++compared;
            // The alpha is forced to opaque on both sides, so only the colour is compared.
            if ((PixelAt(rig.Bitmap.get(), vx, vy) | 0xFF000000u) != (gdal.pixel(x, y) | 0xFF000000u)) ++differing;
        }
    EXPECT_GT(compared, 2000);
    EXPECT_EQ(differing, 0);
}

// The bands of a full redraw resample a real chart pixel for pixel as one thread does, also
// with the chart's edge inside the view.
TEST(ViewerRaster, FullRedrawInBandsMatchesOneThreadPixelForPixel) {
    const QString kap = testsupport::TestDataPath("charts/bsb/NZ61401.KAP");
    ASSERT_TRUE(QFileInfo::exists(kap));
    TCharts charts("viewer-bsb-bands");
    const QString folder = charts.Root + "/Charts/nz";
    QDir().mkpath(folder);
    ASSERT_TRUE(QFile::copy(kap, folder + "/NZ61401.KAP"));
    const QJsonObject m{{"product", QJsonObject{{"number", 1}, {"code", "_BSB"}, {"title", "B"}}},
                        {"set", QJsonObject{{"number", 1}, {"code", "NZ"}, {"title", "NZ"}}},
                        {"moduleMask", 1.0},
                        {"charts", QJsonArray{QJsonObject{{"file", "NZ61401.KAP"}}}}};
    QFile mf(folder + "/chartset.json");
    ASSERT_TRUE(mf.open(QIODevice::WriteOnly));
    mf.write(QJsonDocument(m).toJson());
    mf.close();
    // Called after the chart and its manifest are in the folder, so the scan lists the chart.
    charts.Create();
    ASSERT_EQ(charts.Manager->GetCatalogueCount(), 1);
    IRasterChart *chart = charts.Manager->GetCatalogueEntry(0)->GetCatalogueObject()->GetRasterChart();
    ASSERT_NE(chart, nullptr);
    const int w = 600, h = 530;
    TViewerRig rig(w, h);
    NavObject *one = chart;
    int32_t err = 0;
    rig.Viewer->SetCharts(&one, 1, err);
    IGeodeticCalibration *cal = chart->GetGeodeticReference();
    struct TPlace {
        const char *name;
        double chartX, chartY;  // chart pixel put at the view's centre
        double zoom;
    };
    // Two places put a corner of the chart inside the view. At 0.3 the top-left corner lies about
    // 400.3 × 0.3 ≈ 120 and 300.7 × 0.3 ≈ 90 view pixels up and to the left of the centre (300,
    // 265).
    const TPlace places[] = {
        {"middle at 100 %", cal->GetWidth() / 2.0, cal->GetHeight() / 2.0, 1.0},
        {"top left corner inside the view, zoomed out", 400.3, 300.7, 0.3},
        {"zoomed in", cal->GetWidth() / 3.0, cal->GetHeight() / 3.0, 1.7},
        {"bottom right corner inside the view, zoomed out", cal->GetWidth() - 90.0, cal->GetHeight() - 60.0, 0.37},
    };
    auto redraw = [&](int threads) { return RedrawnBy(rig, threads); };
    for (const TPlace &place : places) {
        SCOPED_TRACE(place.name);
        TGeoPoint pos;
        cal->PixelToGeo(pos, TDouble2{place.chartX, place.chartY});
        const TDouble2 at{w / 2.0, h / 2.0};
        rig.Viewer->Zoom100At(&pos, &at);
        // Zoom100At first sets 100 % with the chart pixel at the centre; ZoomAt about that same
        // centre then changes the scale and keeps the pixel where it is.
        rig.Viewer->ZoomAt(place.zoom, &at);
        const std::vector<uint32_t> single = redraw(1);
        const std::set<uint32_t> colours(single.begin(), single.end());
        // Guards against a blank view: the chart must show at least two colours, and more than a
        // tenth of the pixels must be white paper.
        EXPECT_GE(colours.size(), 2u);
        EXPECT_GT(std::count(single.begin(), single.end(), 0xFFFFFFFFu), std::ptrdiff_t(single.size() / 10))
            << "the chart's paper is drawn";
        for (int threads : {3, 4}) {
            SCOPED_TRACE(testing::Message() << threads << " threads");
            const std::vector<uint32_t> banded = redraw(threads);
            // Unlike the S-57 band test, no pixel may differ. If the pixels all match, the
            // mismatch position equals the size; if not, the failure shows the index of the first
            // differing pixel.
            EXPECT_EQ(std::mismatch(banded.begin(), banded.end(), single.begin()).first - banded.begin(),
                      std::ptrdiff_t(single.size()))
                << "first differing pixel";
        }
    }
}

TEST(ViewerRaster, PanAndZoomKeepPositionsUnderTheirPixels) {
    TRasterFixture fx;
    IRasterChart *chart = fx.Charts.Manager->GetCatalogueEntry(0)->GetCatalogueObject()->GetRasterChart();
    TViewerRig rig(240, 180);
    NavObject *one = chart;
    int32_t err = 0;
    rig.Viewer->SetCharts(&one, 1, err);
    rig.Viewer->ZoomToChart(chart);
    const TGeoPoint known{51.99 * Deg, 4.03 * Deg};
    TDouble2 p0;
    // The pixel of a fixed position before any step; every later step is checked against this
    // position's new pixel.
    rig.Viewer->GetCalibration()->GeoToPixel(p0, known);

    struct Step { const char *name; int dx, dy; double zoom; };
    const Step steps[] = {{"pan right and down", 17, 9, 1.0}, {"pan left and up", -30, -12, 1.0},
                          {"zoom in at the point", 0, 0, 2.0}, {"zoom out at the point", 0, 0, 0.5}};
    TDouble2 expected = p0;
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        // Zooming happens about the tracked pixel, so the position should stay on it. Pans move it
        // by (dx, dy), and the zoom steps have dx = dy = 0, so the update below fits both kinds.
        if (s.zoom != 1.0) rig.Viewer->ZoomAt(s.zoom, &expected);
        else rig.Viewer->Pan(s.dx, s.dy);
        // Example: starting from (a, b), the pans give (a + 17, b + 9) and then (a − 13, b − 3),
        // and both zooms leave it there.
        expected = {expected.X + s.dx, expected.Y + s.dy};
        TDouble2 p;
        rig.Viewer->GetCalibration()->GeoToPixel(p, known);
        EXPECT_NEAR(p.X, expected.X, 1e-3);
        EXPECT_NEAR(p.Y, expected.Y, 1e-3);
    }
    // Panned away and back: the picture, drawn strip by strip after each pan, is the same.
    rig.Viewer->Render(rig.Bitmap.get());
    Ptr<IBmp32> before(Bmp32Create(240, 180, 1));
    // A copy of the picture before the pans, since the rig's bitmap is drawn over.
    before->Assign(rig.Bitmap.get());
    rig.Viewer->Pan(13, 3);
    rig.Viewer->Render(rig.Bitmap.get());
    rig.Viewer->Pan(-13, -3);
    rig.Viewer->Render(rig.Bitmap.get());
    int differing = 0;
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 240; ++x)
            if (PixelAt(rig.Bitmap.get(), x, y) != PixelAt(before.get(), x, y)) ++differing;
    // Raster strips have to match exactly after a pan away and back, with no tolerance for edge
    // pixels.
    EXPECT_EQ(differing, 0);
}

TEST(ViewerRaster, ChartDamagedAfterTheScanIsListedOnceAsAProblemWhenDrawn) {
    TRasterFixture fx;
    // The chart is still intact at the scan, so no problem is listed yet.
    ASSERT_EQ(fx.Charts.Manager->GetProblemCount(), 0);
    IRasterChart *chart = fx.Charts.Manager->GetCatalogueEntry(0)->GetCatalogueObject()->GetRasterChart();
    QFile kap(fx.Kap);
    ASSERT_TRUE(kap.open(QIODevice::ReadWrite));
    ASSERT_TRUE(kap.resize(1200));  // the text header stays, the image is gone
    kap.close();
    TViewerRig rig(200, 150);
    NavObject *one = chart;
    int32_t err = 0;
    rig.Viewer->SetCharts(&one, 1, err);
    rig.Viewer->ZoomToChart(chart);
    // Two full redraws of the damaged chart: the check below needs a single problem entry even
    // though drawing failed more than once.
    for (int pass = 0; pass < 2; ++pass) {
        rig.Viewer->RefreshCharts();
        rig.Viewer->Render(rig.Bitmap.get());
    }
    const QStringList problems = fx.Charts.Problems();
    ASSERT_EQ(problems.size(), 1) << problems.join("\n").toStdString();
    // The entry starts with the chart's file name and a fixed message, followed by the reason.
    EXPECT_TRUE(problems[0].startsWith("VIEW1.KAP: The chart could not be drawn: ")) << problems[0].toStdString();
}

// ---- objects ----

TEST(ViewerObjects, HitTestsOfWaypointAndRoutePoint) {
    int32_t err = -1;
    Rec font(QStringLiteral("DejaVu Sans"));
    Ptr<IWptManager> m(WptManagerCreate(nullptr, nullptr, 0, 15.5f, 15.5f, font, 10.0f, 0, 0xFF000000u, 8.0f, 1,
                                        0xFF0000FFu, 8.0f, 2, 0xFF00FF00u, 5, nullptr, false, nullptr, nullptr,
                                        nullptr, nullptr, err));
    // err starts at -1, so this checks that the manager itself reported Ok.
    ASSERT_EQ(err, KvErr::Ok);
    Rec dbName(QStringLiteral("viewer"));
    IWptDatabase *db = m->NewDatabase(dbName);
    IWptWaypoint *w = db->NewWaypoint(nullptr, TGeoPoint3{52.03 * Deg, 4.02 * Deg, 0}, nullptr);
    ASSERT_NE(w, nullptr);
    IWptRoute *route = db->NewRoute(0.0);
    // Only the second point is kept. The first, at 52.06/4.01, fixes where the leg starts.
    route->AddPointAtPosition(TRoutePosition{52.06 * Deg, 4.01 * Deg, 0}, err);
    IWptRoutePoint *second = route->AddPointAtPosition(TRoutePosition{52.07 * Deg, 4.05 * Deg, 0}, err);
    // The viewer draws and hit-tests only the objects in the lists it is given; the database alone
    // is not enough.
    Ptr<IWptWaypointList> waypoints(WptWaypointListCreate(0));
    waypoints->Add(w);
    Ptr<IWptRouteList> routes(WptRouteListCreate(0));
    routes->Add(route);

    TViewerRig rig(400, 300);
    rig.Viewer->SetWaypointList(waypoints.get());
    rig.Viewer->SetRouteList(routes.get());
    // The cell is only used to zoom the view to its area. SetCharts is never called, so the chart
    // is not handed to the viewer for drawing.
    TCharts charts("viewer-objects");
    charts.Create();
    charts.AddS57(FixtureCell());
    rig.Viewer->ZoomToS57Chart(charts.Manager->GetChart(0));
    rig.Viewer->Render(rig.Bitmap.get());

    struct Case { const char *name; double lat, lon; bool waypoint, point, onRoute; };
    const Case cases[] = {{"on the waypoint", 52.03, 4.02, true, false, false},
                          {"on the second route point", 52.07, 4.05, false, true, true},
                          {"on the leg between the points", 52.065, 4.03, false, false, true},
                          {"on open water", 52.09, 4.09, false, false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TDouble2 px = rig.PixelOf(c.lat, c.lon);
        // A move with no button held only updates what lies under the mouse, which the three
        // getters report.
        rig.Viewer->MouseMove(0, int(px.X), int(px.Y), err);
        EXPECT_EQ(rig.Viewer->GetWaypointAtMouse() == w, c.waypoint);
        // Being on a route point also counts as being on the route, so that case expects both.
        EXPECT_EQ(rig.Viewer->GetRoutePointAtMouse() == second, c.point);
        EXPECT_EQ(rig.Viewer->GetRouteAtMouse() == route, c.onRoute);
    }
    // A click on the waypoint reports it; the waypoint is drawn where it is.
    const TDouble2 px = rig.PixelOf(52.03, 4.02);
    rig.Viewer->MouseDown(ViewerMouseButton::Left, 0, int(px.X), int(px.Y), err);
    rig.Viewer->MouseUp(ViewerMouseButton::Left, 0, int(px.X), int(px.Y), err);
    ASSERT_FALSE(rig.Events.Objects.empty());
    // back() takes the event of the release, the last one reported.
    EXPECT_EQ(rig.Events.Objects.back().Kind, ObjectEventKind::Waypoint);
    EXPECT_EQ(rig.Events.Objects.back().Object, w);
    EXPECT_NE(PixelAt(rig.Bitmap.get(), int(px.X), int(px.Y)) & 0xFFFFFF, 0xD4DADCu);
}

TEST(ViewerObjects, RouteEditingAddsAndMovesPoints) {
    int32_t err = -1;
    Rec font(QStringLiteral("DejaVu Sans"));
    Ptr<IWptManager> m(WptManagerCreate(nullptr, nullptr, 0, 15.5f, 15.5f, font, 10.0f, 0, 0xFF000000u, 8.0f, 1,
                                        0xFF0000FFu, 8.0f, 2, 0xFF00FF00u, 5, nullptr, false, nullptr, nullptr,
                                        nullptr, nullptr, err));
    Rec dbName(QStringLiteral("edit"));
    IWptDatabase *db = m->NewDatabase(dbName);
    IWptRoute *route = db->NewRoute(0.0);
    TViewerRig rig(300, 200);
    // No charts are given, so pixels and positions come from the viewer's own calibration.
    rig.Viewer->SetEditRoute(route);
    rig.Viewer->SetEditMode(NavViewerEditMode::Routes);
    // A click in route editing appends a point to the edit route at that pixel.
    rig.Viewer->MouseDown(ViewerMouseButton::Left, 0, 100, 80, err);
    rig.Viewer->MouseUp(ViewerMouseButton::Left, 0, 100, 80, err);
    ASSERT_EQ(err, KvErr::Ok);
    ASSERT_EQ(route->GetPointCount(), 1);
    // Drag the new point 40 pixels to the right.
    rig.Viewer->MouseDown(ViewerMouseButton::Left, 0, 100, 80, err);
    // A move with the left button held drags the point that was pressed on, instead of adding
    // another.
    rig.Viewer->MouseMove(ViewerShiftState::LeftButton, 140, 80, err);
    rig.Viewer->MouseUp(ViewerMouseButton::Left, 0, 140, 80, err);
    const TRoutePosition *p = route->GetPoint(0)->GetPosition();
    TDouble2 px;
    rig.Viewer->GetCalibration()->GeoToPixel(px, TGeoPoint{p->Lat, p->Lon});
    // The integer mouse pixel (140, 80) puts the point at the centre of that pixel, (140.5, 80.5).
    EXPECT_NEAR(px.X, 140.5, 0.01);
    EXPECT_NEAR(px.Y, 80.5, 0.01);
    // The drag moved the point without adding a second one.
    EXPECT_EQ(route->GetPointCount(), 1);
}

// A drag in waypoint mode moves the waypoint under the mouse and reports it once, on release;
// a press beside every waypoint drags nothing.
TEST(ViewerObjects, WaypointEditingMovesTheWaypointAndReportsItOnRelease) {
    int32_t err = -1;
    Rec font(QStringLiteral("DejaVu Sans"));
    Ptr<IWptManager> m(WptManagerCreate(nullptr, nullptr, 0, 15.5f, 15.5f, font, 10.0f, 0, 0xFF000000u, 8.0f, 1,
                                        0xFF0000FFu, 8.0f, 2, 0xFF00FF00u, 5, nullptr, false, nullptr, nullptr,
                                        nullptr, nullptr, err));
    Rec dbName(QStringLiteral("drag"));
    IWptDatabase *db = m->NewDatabase(dbName);
    TViewerRig rig(300, 200);
    TGeoPoint start;
    // Placed at the centre of pixel (100, 80), so the press at (100, 80) lands on it.
    rig.Viewer->GetCalibration()->PixelToGeo(start, TDouble2{100.5, 80.5});
    IWptWaypoint *w = db->NewWaypoint(nullptr, TGeoPoint3{start.Lat, start.Lon, 0}, nullptr);
    ASSERT_NE(w, nullptr);
    Ptr<IWptWaypointList> waypoints(WptWaypointListCreate(0));
    waypoints->Add(w);
    rig.Viewer->SetWaypointList(waypoints.get());
    rig.Viewer->SetEditMode(NavViewerEditMode::Waypoints);

    rig.Viewer->MouseDown(ViewerMouseButton::Left, 0, 100, 80, err);
    rig.Viewer->MouseMove(ViewerShiftState::LeftButton, 130, 80, err);
    // Checked halfway through the drag: no event may be sent before the release.
    EXPECT_TRUE(rig.Events.Objects.empty()) << "nothing reported while dragging";
    rig.Viewer->MouseMove(ViewerShiftState::LeftButton, 160, 110, err);
    rig.Viewer->MouseUp(ViewerMouseButton::Left, 0, 160, 110, err);
    ASSERT_EQ(err, KvErr::Ok);
    TDouble2 px;
    rig.Viewer->GetCalibration()->GeoToPixel(px, *w->GetPosition());
    // The waypoint follows to the release pixel (160, 110), and its centre is (160.5, 110.5).
    EXPECT_NEAR(px.X, 160.5, 0.01);
    EXPECT_NEAR(px.Y, 110.5, 0.01);
    ASSERT_EQ(rig.Events.Objects.size(), 1u);
    EXPECT_EQ(rig.Events.Objects[0].Kind, ObjectEventKind::Waypoint);
    EXPECT_EQ(rig.Events.Objects[0].Object, w);

    // A press on open water takes nothing up (it pans the view): the waypoint stays where
    // it was put.
    const TGeoPoint put = *w->GetPosition();
    rig.Viewer->MouseDown(ViewerMouseButton::Left, 0, 40, 40, err);
    rig.Viewer->MouseMove(ViewerShiftState::LeftButton, 60, 60, err);
    rig.Viewer->MouseUp(ViewerMouseButton::Left, 0, 60, 60, err);
    EXPECT_EQ(w->GetPosition()->Lat, put.Lat);
    EXPECT_EQ(w->GetPosition()->Lon, put.Lon);
    EXPECT_EQ(rig.Events.Objects.size(), 1u) << "a drag over open water reports nothing";
}

// ---- background loads and an unchanged picture ----

TEST(ViewerS57, TellsWhileTheCellsInViewAreStillBeingRead) {
    TCharts charts("viewer-loading");
    TViewerRig rig(400, 300);
    ASSERT_NO_FATAL_FAILURE(ZoomToFixtureCell(charts, rig));
    // The helper only zoomed, so no load has been asked for yet.
    EXPECT_FALSE(rig.Viewer->IsLoadingCharts()) << "nothing asked for before the first drawing";
    rig.Viewer->Render(rig.Bitmap.get());
    EXPECT_TRUE(rig.Viewer->IsLoadingCharts()) << "the drawing asked for the cell in view";
    QElapsedTimer waited;
    waited.start();
    // Pumps Qt events in 20 ms slices while waiting, the same way RenderLoaded does, and gives up
    // after the patient wait.
    while (rig.Viewer->IsLoadingCharts() && waited.elapsed() < testsupport::PatientWaitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_FALSE(rig.Viewer->IsLoadingCharts()) << "the cell never came in";
    // Once it says so, the next drawing shows the cell without another wait.
    rig.Viewer->Render(rig.Bitmap.get());
    // The same day land colour as in the colour-scheme test, read from the very next drawing with
    // no wait in between.
    EXPECT_EQ(rig.At(52.05, 4.08), 0xFFC9B97Au) << "land of the cell, day colours";
    EXPECT_FALSE(rig.Viewer->IsLoadingCharts());
}

TEST(ViewerS57, HandingTheSameDepthUnitOrBackgroundAgainKeepsThePicture) {
    TCharts charts("viewer-same-settings");
    TViewerRig rig(400, 300);
    ASSERT_NO_FATAL_FAILURE(ZoomToFixtureCell(charts, rig));
    rig.Viewer->SetUnitDepth(1);
    rig.Viewer->SetClearColor(0xFF102030u);
    // Sets the starting depth unit and background, then lets all loads settle, so the invalidate
    // counts below come only from the settings.
    rig.RenderLoaded();
    struct TCase {
        const char *Name;
        std::function<void()> Set;
        int Redraws;
    };
    // The cases run in order on the same viewer. The unchanged ones come first and compare against
    // the starting values. The background with alpha 0 counts as unchanged, so alpha is ignored.
    // The two changed cases each invalidate exactly once.
    const TCase cases[] = {
        {"same depth unit", [&] { rig.Viewer->SetUnitDepth(1); }, 0},
        {"same background", [&] { rig.Viewer->SetClearColor(0xFF102030u); }, 0},
        {"same background, alpha not given", [&] { rig.Viewer->SetClearColor(0x00102030u); }, 0},
        {"other depth unit", [&] { rig.Viewer->SetUnitDepth(2); }, 1},
        {"other background", [&] { rig.Viewer->SetClearColor(0xFF405060u); }, 1},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const int before = rig.Events.Invalidated;
        c.Set();
        // Only the invalidate callbacks caused by this one call are counted.
        EXPECT_EQ(rig.Events.Invalidated - before, c.Redraws);
    }
}

}  // namespace
