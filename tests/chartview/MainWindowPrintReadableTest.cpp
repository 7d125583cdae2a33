// A printed chart is read as the screen is: File -> Print (Ctrl+P) into a PDF file gives the
// S-57 chart's soundings, and the route, track and waypoints drawn over the chart, as many
// millimetres high and wide on paper as on screen, whatever the printer's resolution. What is
// measured is told apart from the rest of the chart by drawing it once with and once without
// it, on screen and on paper alike.
#include "tests/shell/MainWindowScope.h"
#include "tests/shell/ShellTestSupport.h"
#include "TestSupport.h"
#include "base/dialogs/KvPdfPrinter.h"
#include "chartview/NavViewerControl.h"
#include "navenv/MarivoNavEnv.h"
#include "shell/FrmPrint.h"
#include "shell/MarivoPrinter.h"

#include <KvLibNav6/KvCharts.h>
#include <KvLibNav6/KvNavBoat.h>
#include <KvLibNav6/KvTracks.h>
#include <KvLibNav6/KvViewer.h>
#include <KvLibNav6/KvWaypoints.h>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QCheckBox>
#include <QPageLayout>
#include <QProcess>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// pdftoppm's resolution for the page.
constexpr int PageDpi = 300;

// The heights in pixels of the digits that differ between two pictures of one place: what the
// soundings put there. Digits are the connected runs of changed pixels; the decimal point and
// specks (under half a typical digit's height) are left out.
std::vector<int> DigitHeights(const QImage &with, const QImage &without, const QRect &area) {
    const QImage a = with.convertToFormat(QImage::Format_RGB32), b = without.convertToFormat(QImage::Format_RGB32);
    const int w = area.width(), h = area.height();
    std::vector<char> changed(size_t(w) * size_t(h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb p = a.pixel(area.left() + x, area.top() + y), q = b.pixel(area.left() + x, area.top() + y);
            changed[size_t(y) * size_t(w) + size_t(x)] = std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                                                             std::abs(qBlue(p) - qBlue(q)) > 60;
        }
    std::vector<int> heights;
    std::vector<int> stack;
    for (int start = 0; start < w * h; ++start) {
        if (!changed[size_t(start)]) continue;
        int top = h, bottom = -1;
        stack.assign(1, start);
        changed[size_t(start)] = 0;
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            const int x = at % w, y = at / w;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h || !changed[size_t(ny) * size_t(w) + size_t(nx)]) continue;
                    changed[size_t(ny) * size_t(w) + size_t(nx)] = 0;
                    stack.push_back(ny * w + nx);
                }
        }
        heights.push_back(bottom - top + 1);
    }
    if (heights.empty()) return heights;
    std::sort(heights.begin(), heights.end());
    const int typical = heights[heights.size() * 3 / 4];
    std::erase_if(heights, [typical](int height) { return height * 2 < typical; });
    return heights;
}

double Median(std::vector<int> values) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// The first page of a PDF file at PageDpi.
QImage Page(const QString &pdf) {
    const QString stem = pdf + QStringLiteral("-page");
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(PageDpi), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), pdf, stem});
    p.waitForFinished(testsupport::PatientWaitMs);
    return QImage(stem + QStringLiteral(".png"));
}

class MainWindowPrintReadable : public shelltest::TMainWindowTest {
protected:
    MainWindowPrintReadable() : TMainWindowTest(QStringLiteral("printreadable"), mrOk) {
        Geometry = QRect(0, 0, 1400, 900);
        Folder = testsupport::MakeTempDir(QStringLiteral("printreadable"));
        TPrinterSource none;
        none.Names = [] { return QStringList(); };
        Hook(&TFormPrint::SetPrinterSource, std::move(none));
        Hook(&SetPdfFilePrompter, [this](QWidget *, const QString &) { return Chosen; });
        Prompt<TFormPrint>([this](TFormPrint &form) {
            form.show();
            if (Choose) Choose(form);
            QTest::mouseClick(form.ButtonOk, Qt::LeftButton);
            return form.result();
        });
    }

    // The soundings of the main chart shown or not, and the chart drawn anew with every cell
    // read.
    void ShowSoundings(bool on) {
        TNavViewerControl *viewer = Viewer();
        IS52PresentationLib *lib = Env().S52Library;
        const int32_t index = viewer->GetViewerIndex();
        const uint32_t flags = lib->GetDisplayFlags(index);
        lib->SetDisplayFlags(on ? flags | S52DisplayFlag::ShowSoundings : flags & ~S52DisplayFlag::ShowSoundings, index);
        lib->Commit();
        viewer->UpdateView();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                Flush();
                return !viewer->IsLoadingCharts();
            },
            testsupport::PatientWaitMs));
    }

    // Ctrl+P into a PDF file of that name, and its first page.
    QImage Print(const QString &name) {
        Chosen = QDir(Folder).filePath(name);
        Main->activateWindow();
        QTest::keyClick(Main->windowHandle(), Qt::Key_P, Qt::ControlModifier);
        Flush();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo(Chosen).size() > 0; }, testsupport::PatientWaitMs));
        return Page(Chosen);
    }

    QString Folder, Chosen;
    // What the user chooses in the print dialog before OK; its own choices when empty.
    std::function<void(TFormPrint &)> Choose;
};

TEST_F(MainWindowPrintReadable, SoundingsAreAsHighOnPaperAsOnScreen) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";
    MakeRunning();
    ASSERT_TRUE(WaitForChart());
    TNavViewerControl *viewer = Viewer();
    ASSERT_NO_FATAL_FAILURE(ShowSoundings(true));
    const QImage screenWith = viewer->grab().toImage();
    const QImage pageWith = Print(QStringLiteral("with soundings.pdf"));
    ASSERT_NO_FATAL_FAILURE(ShowSoundings(false));
    const QImage screenWithout = viewer->grab().toImage();
    const QImage pageWithout = Print(QStringLiteral("without soundings.pdf"));
    ASSERT_FALSE(pageWith.isNull());
    ASSERT_EQ(pageWith.size(), pageWithout.size());
    shelltest::SaveScreenshot(pageWith, QStringLiteral("print-readable-chart-page"));
    shelltest::SaveScreenshot(screenWith, QStringLiteral("print-readable-chart-screen"));

    // The screen's millimetres are those the chart is drawn to at true scale.
    const QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const double screenDpi = screen->physicalDotsPerInchY() > 20 ? screen->physicalDotsPerInchY() : 96.0;
    const std::vector<int> onScreen = DigitHeights(screenWith, screenWithout, screenWith.rect());
    // The footer names the minute of each print; the chart lies above it.
    const std::vector<int> onPaper =
        DigitHeights(pageWith, pageWithout, QRect(0, 0, pageWith.width(), pageWith.height() * 85 / 100));
    ASSERT_GE(onScreen.size(), 10u) << "the chart shows soundings on screen";
    ASSERT_GE(onPaper.size(), 10u) << "the page shows soundings";
    const double screenMM = Median(onScreen) * 25.4 / screenDpi, paperMM = Median(onPaper) * 25.4 / PageDpi;
    RecordProperty("SoundingScreenMM", std::to_string(screenMM));
    RecordProperty("SoundingPaperMM", std::to_string(paperMM));
    EXPECT_NEAR(paperMM / screenMM, 1.0, 0.2) << "a sounding's digit is " << screenMM << " mm high on screen and "
                                              << paperMM << " mm on paper";
}

// ---- the layers drawn over the chart ----

// Where two pictures of one place differ: per pixel the sum of the three channels'
// differences, 0 where nothing changed.
struct TChange {
    int W = 0, H = 0;
    std::vector<int> D;
    int At(int x, int y) const { return D[size_t(y) * size_t(W) + size_t(x)]; }
    bool Inked(int x, int y) const { return x >= 0 && y >= 0 && x < W && y < H && At(x, y) > 60; }
};

TChange Change(const QImage &with, const QImage &without) {
    const QImage a = with.convertToFormat(QImage::Format_RGB32), b = without.convertToFormat(QImage::Format_RGB32);
    TChange c;
    c.W = std::min(a.width(), b.width());
    c.H = std::min(a.height(), b.height());
    c.D.assign(size_t(c.W) * size_t(c.H), 0);
    for (int y = 0; y < c.H; ++y) {
        const auto *pa = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *pb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < c.W; ++x)
            c.D[size_t(y) * size_t(c.W) + size_t(x)] = std::abs(qRed(pa[x]) - qRed(pb[x])) +
                                                       std::abs(qGreen(pa[x]) - qGreen(pb[x])) +
                                                       std::abs(qBlue(pa[x]) - qBlue(pb[x]));
    }
    return c;
}

// Each changed pixel's horizontal and vertical runs of change, h and v pixels long, a pixel
// the edge of a line covers in part counting in part (its change over the run's largest): a
// straight line of width w at any angle gives w = 1 / sqrt(1/h² + 1/v²) at each of its pixels.
// Width holds that reading per pixel (0 where nothing changed); Area the changed pixels so
// counted.
struct TLineReading {
    std::vector<double> Width;
    double Area = 0;
};

TLineReading ReadLines(const TChange &c) {
    const int faint = 24;
    std::vector<double> h(c.D.size(), 0), v(c.D.size(), 0);
    TLineReading r;
    // One pass along rows (step 1) or columns (step W) of n runs of length len.
    const auto runs = [&](std::vector<double> &out, int lines, int len, int lineStep, int step) {
        for (int l = 0; l < lines; ++l) {
            int i = 0;
            while (i < len) {
                const size_t at = size_t(l) * size_t(lineStep) + size_t(i) * size_t(step);
                if (c.D[at] <= faint) {
                    ++i;
                    continue;
                }
                int j = i, most = 0;
                double sum = 0;
                for (; j < len; ++j) {
                    const int d = c.D[size_t(l) * size_t(lineStep) + size_t(j) * size_t(step)];
                    if (d <= faint) break;
                    most = std::max(most, d);
                    sum += d;
                }
                for (int k = i; k < j; ++k) out[size_t(l) * size_t(lineStep) + size_t(k) * size_t(step)] = sum / most;
                if (&out == &h) r.Area += sum / most;
                i = j;
            }
        }
    };
    runs(h, c.H, c.W, c.W, 1);
    runs(v, c.W, c.H, 1, c.W);
    r.Width.assign(c.D.size(), 0);
    for (size_t i = 0; i < c.D.size(); ++i)
        if (c.D[i] > 60 && h[i] > 0 && v[i] > 0) r.Width[i] = 1.0 / std::sqrt(1.0 / (h[i] * h[i]) + 1.0 / (v[i] * v[i]));
    return r;
}

// Only the dark ink (letters) that with has and without lacks.
TChange DarkInk(const QImage &with, const QImage &without) {
    TChange c = Change(with, without);
    const QImage a = with.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < c.H; ++y) {
        const auto *pa = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        for (int x = 0; x < c.W; ++x)
            if (std::max({qRed(pa[x]), qGreen(pa[x]), qBlue(pa[x])}) > 110) c.D[size_t(y) * size_t(c.W) + size_t(x)] = 0;
    }
    return c;
}

// Nothing counted outside area (the page's information box names the minute of each print).
TChange Within(TChange c, const QRect &area) {
    for (int y = 0; y < c.H; ++y)
        for (int x = 0; x < c.W; ++x)
            if (!area.contains(x, y)) c.D[size_t(y) * size_t(c.W) + size_t(x)] = 0;
    return c;
}

double MedianOf(std::vector<double> values) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2), values.end());
    return values[values.size() / 2];
}

double LineWidth(const TLineReading &r) {
    std::vector<double> widths;
    for (double w : r.Width)
        if (w > 0) widths.push_back(w);
    return MedianOf(widths);
}

// The boxes of the changed blobs: changed pixels joined across gaps of up to gapX pixels in a
// row (the letters of a word). A blob's box holds its pixels changed at least 40 % as much as
// its most changed one, so that the soft edge of a symbol, wider where a picture is enlarged,
// does not count; blobs under half the height of most (specks, dots) are left out.
std::vector<QRect> Blobs(const TChange &c, int gapX) {
    std::vector<char> left(c.D.size(), 0);
    for (size_t i = 0; i < c.D.size(); ++i) left[i] = c.D[i] > 60;
    std::vector<QRect> out;
    std::vector<int> stack, members;
    for (int start = 0; start < c.W * c.H; ++start) {
        if (!left[size_t(start)]) continue;
        stack.assign(1, start);
        members.clear();
        left[size_t(start)] = 0;
        int most = 0;
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            members.push_back(at);
            most = std::max(most, c.D[size_t(at)]);
            const int x = at % c.W, y = at / c.W;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1 - gapX; dx <= 1 + gapX; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= c.W || ny >= c.H || !left[size_t(ny) * size_t(c.W) + size_t(nx)])
                        continue;
                    left[size_t(ny) * size_t(c.W) + size_t(nx)] = 0;
                    stack.push_back(ny * c.W + nx);
                }
        }
        QRect box;
        for (int at : members)
            if (c.D[size_t(at)] * 10 >= most * 4) box |= QRect(at % c.W, at / c.W, 1, 1);
        if (members.size() > 2) out.push_back(box);
    }
    if (out.empty()) return out;
    std::vector<int> heights;
    for (const QRect &b : out) heights.push_back(b.height());
    std::sort(heights.begin(), heights.end());
    const int typical = heights[heights.size() * 3 / 4];
    std::erase_if(out, [typical](const QRect &b) { return b.height() * 2 < typical; });
    return out;
}

// The line's width where it passes the points: at each, the reading of the changed pixel
// nearest to it within reach pixels; the median over the points, 0 where none is near.
double WidthAlong(const TLineReading &r, const TChange &c, const std::vector<QPointF> &points, int reach) {
    std::vector<double> widths;
    for (const QPointF &p : points) {
        const int px = int(std::floor(p.x())), py = int(std::floor(p.y()));
        double best = 0, bestDistance = 1e9;
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) {
                const int x = px + dx, y = py + dy;
                if (!c.Inked(x, y)) continue;
                const double w = r.Width[size_t(y) * size_t(c.W) + size_t(x)], d = std::hypot(dx, dy);
                if (w > 0 && d < bestDistance) {
                    best = w;
                    bestDistance = d;
                }
            }
        widths.push_back(best);
    }
    return MedianOf(widths);
}

double MedianHeight(const std::vector<QRect> &boxes) {
    std::vector<double> heights;
    for (const QRect &b : boxes) heights.push_back(b.height());
    return MedianOf(heights);
}

// The times of day (hh:mm) a PDF file's text names.
QSet<QString> MarkTimes(const QString &pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    p.waitForFinished(testsupport::PatientWaitMs);
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    QSet<QString> times;
    static const QRegularExpression time(QStringLiteral("\\b\\d\\d:\\d\\d\\b"));
    for (auto it = time.globalMatch(text); it.hasNext();) times.insert(it.next().captured());
    return times;
}

// What of the overlays is shown on the chart and ticked in the print dialog.
enum class TLayer { None, Route, Track, TrackMarks, WaypointSymbols, Waypoints };

// One state of the chart as the screen and the page show it.
struct TShot {
    QImage Screen, Page;
    QRect PaintRect;  // the printer's area on the page, in the page's pixels
    QString File;     // the PDF file
    // The page's pixel of a pixel of the screen's view: the view fills the printer's area in
    // width or height, centred in the other.
    QPointF PageOf(const QPointF &screen) const {
        const double s = std::min(double(PaintRect.width()) / Screen.width(), double(PaintRect.height()) / Screen.height());
        const QPointF off((PaintRect.width() - Screen.width() * s) / 2, (PaintRect.height() - Screen.height() * s) / 2);
        return QPointF(PaintRect.topLeft()) + off + screen * s;
    }
    // The chart's part of the page: the information box at its foot left out.
    QRect ChartArea() const { return PaintRect.adjusted(0, 0, 0, -int(25 * PageDpi / 25.4)); }
};

class MainWindowPrintLayers : public MainWindowPrintReadable {
protected:
    // The ship sailing the route from the yacht haven to the marina for some minutes, its
    // track recorded, the user's waypoints on the chart.
    void SailTheRoute() {
        Route = MarinaRoute("Saltmere Yacht Haven", "Dunmeer Marina");
        ASSERT_NE(Route, nullptr);
        const TRoutePosition *start = Route->GetPoint(0)->GetPosition(), *next = Route->GetPoint(1)->GetPosition();
        Env().Boat->SetPosition(TGeoPoint{start->Lat, start->Lon});
        // Towards the route's second point at six knots: the simulator holds the course.
        const TVector sailing{3.0f, float(std::atan2((next->Lon - start->Lon) * std::cos(start->Lat), next->Lat - start->Lat))};
        Env().Boat->GetState()->SetState(&sailing, nullptr, nullptr, nullptr, sailing.Angle, 0.0f, 0.0f, false, false, 0);
        Env().Loop->SetManualClock(true);
        Env().ActivateRoute(Route->GetPoint(1), true, 0.0, QDateTime::currentMSecsSinceEpoch() / 86400000.0 + 25569.0);
        ASSERT_TRUE(Env().StartNavigation(true));
        for (int i = 0; i < 900; ++i) Env().Loop->Advance(1.0f);
        Flush();
        ASSERT_EQ(Env().GetActiveRoute(), Route);
        INavTrack *track = Env().Boat->GetTrack();
        ASSERT_NE(track, nullptr) << "the sailing is recorded";
        ASSERT_GE(track->GetPointCount(), 30);
        Viewer()->ZoomToRoute(Route);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                Flush();
                return !Viewer()->IsLoadingCharts();
            },
            testsupport::PatientWaitMs));
    }

    // The layer alone on the chart and ticked alone in the dialog, screen and page.
    TShot Shoot(TLayer layer, bool landscape) {
        TNavViewerControl *viewer = Viewer();
        const bool route = layer == TLayer::Route, track = layer == TLayer::Track || layer == TLayer::TrackMarks;
        const bool waypoints = layer == TLayer::WaypointSymbols || layer == TLayer::Waypoints;
        viewer->SetRouteFlags(route ? RouteFlags | NavViewerRouteFlag::Routes : RouteFlags & ~NavViewerRouteFlag::Routes);
        uint32_t w = waypoints ? WaypointFlags | NavViewerWaypointFlag::Waypoints
                               : WaypointFlags & ~NavViewerWaypointFlag::Waypoints;
        if (layer == TLayer::WaypointSymbols)
            w &= ~(NavViewerWaypointFlag::NameLabels | NavViewerWaypointFlag::NameLabelsBig);
        viewer->SetWaypointFlags(w);
        viewer->SetShowTrackActive(track);
        // The marks' labels stand across the line: it is measured without them.
        viewer->SetTrackTimeInterval(layer == TLayer::TrackMarks ? 180 : 0);
        viewer->UpdateView();
        Flush();
        TShot shot;
        shot.Screen = viewer->grab().toImage();
        Choose = [=](TFormPrint &form) {
            (landscape ? form.RadioButtonLandscape : form.RadioButtonPortrait)->click();
            for (auto [box, on] : {std::pair{form.CheckBoxRoutes, route}, std::pair{form.CheckBoxTracks, track},
                                   std::pair{form.CheckBoxWaypoints, waypoints}})
                if (box->isChecked() != on) QTest::mouseClick(box, Qt::LeftButton);
            EXPECT_EQ(form.Orientation(), landscape ? 2 : 1);
            EXPECT_EQ(form.GetPrintSet(), (track ? 1 : 0) | (route ? 2 : 0) | (waypoints ? 4 : 0));
        };
        static int printed = 0;
        shot.Page = Print(QStringLiteral("layers %1.pdf").arg(++printed));
        // The program's printer may be made anew after a print into a file: its page is that
        // of the file, turned as the page came out.
        QPageLayout layout = ProgramPrinter().pageLayout();
        layout.setOrientation(shot.Page.width() > shot.Page.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
        shot.PaintRect = layout.paintRectPixels(PageDpi);
        shot.File = Chosen;
        return shot;
    }

    IWptRoute *Route = nullptr;
    uint32_t RouteFlags = 0, WaypointFlags = 0;
};

TEST_F(MainWindowPrintLayers, RouteTrackAndWaypointsAreAsLargeOnPaperAsOnScreen) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";
    MakeRunning();
    ASSERT_TRUE(WaitForChart());
    ASSERT_NO_FATAL_FAILURE(SailTheRoute());
    RouteFlags = Viewer()->GetRouteFlags();
    WaypointFlags = Viewer()->GetWaypointFlags() | NavViewerWaypointFlag::NameLabels;
    const QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const double screenMM = 25.4 / (screen->physicalDotsPerInchY() > 20 ? screen->physicalDotsPerInchY() : 96.0);
    const double paperMM = 25.4 / PageDpi;
    // The recorded track's points, continuous pixels of the screen.
    INavTrack *track = Env().Boat->GetTrack();
    std::vector<QPointF> trackOnScreen;
    for (int32_t i = 0; i < track->GetPointCount(); ++i) {
        const TTrackPoint *p = track->GetPoint(i);
        TDouble2 px{};
        Viewer()->GetCalibration()->GeoToPixel(
            px, TGeoPoint{p->Lat / TrackPointUnitsPerRadian, p->Lon / TrackPointUnitsPerRadian});
        trackOnScreen.emplace_back(px.X + 0.5, px.Y + 0.5);
    }
    for (const bool landscape : {false, true}) {
        SCOPED_TRACE(landscape ? "landscape" : "portrait");
        const QString turn = landscape ? QStringLiteral("landscape") : QStringLiteral("portrait");
        const TShot none = Shoot(TLayer::None, landscape);
        const TShot route = Shoot(TLayer::Route, landscape);
        const TShot sailed = Shoot(TLayer::Track, landscape);
        const TShot marked = Shoot(TLayer::TrackMarks, landscape);
        const TShot symbols = Shoot(TLayer::WaypointSymbols, landscape);
        const TShot waypoints = Shoot(TLayer::Waypoints, landscape);
        const QRect chart = none.ChartArea();
        shelltest::SaveScreenshot(route.Page, QStringLiteral("print-layers-route-") + turn);
        shelltest::SaveScreenshot(waypoints.Page, QStringLiteral("print-layers-waypoints-") + turn);
        shelltest::SaveScreenshot(marked.Page, QStringLiteral("print-layers-track-") + turn);
        shelltest::SaveScreenshot(route.Screen, QStringLiteral("print-layers-route-screen"));
        shelltest::SaveScreenshot(waypoints.Screen, QStringLiteral("print-layers-waypoints-screen"));
        shelltest::SaveScreenshot(marked.Screen, QStringLiteral("print-layers-track-screen"));

        // The route's line: as wide on paper, and there along its legs.
        const TLineReading routeScreen = ReadLines(Change(route.Screen, none.Screen));
        const TLineReading routePaper = ReadLines(Within(Change(route.Page, none.Page), chart));
        const double routeScreenMM = LineWidth(routeScreen) * screenMM, routePaperMM = LineWidth(routePaper) * paperMM;
        EXPECT_NEAR(routePaperMM / routeScreenMM, 1.0, 0.2)
            << "the route's line is " << routeScreenMM << " mm wide on screen and " << routePaperMM << " mm on paper";
        const double scale = (route.PageOf(QPointF(1, 0)) - route.PageOf(QPointF(0, 0))).x() * paperMM / screenMM;
        const double routeScreenLength = routeScreen.Area / LineWidth(routeScreen) * screenMM;
        const double routePaperLength = routePaper.Area / LineWidth(routePaper) * paperMM;
        EXPECT_GT(routePaperLength, 0.8 * scale * routeScreenLength)
            << "the route's line runs " << routeScreenLength << " mm on screen and " << routePaperLength
            << " mm on paper, where the chart is drawn at " << scale << " times the screen's size";

        // A waypoint's symbol and its name.
        const double symbolScreenMM = MedianHeight(Blobs(Change(symbols.Screen, none.Screen), 0)) * screenMM;
        const double symbolPaperMM = MedianHeight(Blobs(Within(Change(symbols.Page, none.Page), chart), 0)) * paperMM;
        EXPECT_NEAR(symbolPaperMM / symbolScreenMM, 1.0, 0.2)
            << "a waypoint's symbol is " << symbolScreenMM << " mm high on screen and " << symbolPaperMM << " mm on paper";
        // The letters of a name joined across the gaps between them.
        const double labelScreenMM = MedianHeight(Blobs(DarkInk(waypoints.Screen, symbols.Screen), 2)) * screenMM;
        const double labelPaperMM =
            MedianHeight(Blobs(Within(DarkInk(waypoints.Page, symbols.Page), chart), int(2 * screenMM / paperMM))) *
            paperMM;
        EXPECT_NEAR(labelPaperMM / labelScreenMM, 1.0, 0.2)
            << "a waypoint's name is " << labelScreenMM << " mm high on screen and " << labelPaperMM << " mm on paper";

        // The track's line where its points lie, and its time marks.
        std::vector<QPointF> trackOnPaper;
        for (const QPointF &p : trackOnScreen) trackOnPaper.push_back(sailed.PageOf(p));
        const TChange trackChangeScreen = Change(sailed.Screen, none.Screen);
        const TChange trackChangePaper = Within(Change(sailed.Page, none.Page), chart);
        const double trackScreenMM = WidthAlong(ReadLines(trackChangeScreen), trackChangeScreen, trackOnScreen, 2) * screenMM;
        const double trackPaperMM =
            WidthAlong(ReadLines(trackChangePaper), trackChangePaper, trackOnPaper, int(2 * screenMM / paperMM)) * paperMM;
        // A line one pixel wide reads wider on screen, where its smoothed edge spreads over two.
        EXPECT_NEAR(trackPaperMM / trackScreenMM, 1.0, 0.3)
            << "the track's line is " << trackScreenMM << " mm wide on screen and " << trackPaperMM << " mm on paper";
        // A mark every three minutes of the quarter of an hour sailed; the information box's
        // time of the print is on every page.
        EXPECT_GE((MarkTimes(marked.File) - MarkTimes(none.File)).size(), 3u) << "the page names the track's time marks";
        std::cout << turn.toStdString() << ": route line " << routeScreenMM << " mm on screen, " << routePaperMM
                  << " mm on paper; waypoint symbol " << symbolScreenMM << " / " << symbolPaperMM << " mm; name "
                  << labelScreenMM << " / " << labelPaperMM << " mm; track line " << trackScreenMM << " / "
                  << trackPaperMM << " mm; route length " << routeScreenLength << " / " << routePaperLength
                  << " mm at scale " << scale << std::endl;
    }
}

}  // namespace
