// Zooming out over a large raster chart and panning it in the real main window, with the
// keys: a drawing of the chart returns while tiles it shows are still being read, and the
// window is drawn again, with no key pressed, as they arrive. The longest stall of the event
// loop meanwhile is printed (the speed itself is the viewer bench's to judge).
#include "TestSupport.h"
#include "tests/shell/MainWindowScope.h"
#include "tests/shell/ShellTestSupport.h"

#include "chartview/NavViewerControl.h"
#include "viewer/DrawThreads.h"
#include "viewer/RasterTiles.h"

#include "DemoData.h"

#include <KvLibNav6/KvCharts.h>
#include <KvLibNav6/KvGeodesy.h>
#include <KvLibNav6/KvViewer.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

// The event loop's heartbeat: the longest gap between the ticks of a short timer while it
// runs, which is the longest the loop was held by anything; and the most processor time the
// window's thread spent within one gap, which is what the program itself held it for on a
// machine whose other work takes the processor from it meanwhile.
class THeartbeat {
public:
    THeartbeat() {
        FTimer.setTimerType(Qt::PreciseTimer);
        FTimer.setInterval(2);
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            const qint64 now = FClock.nsecsElapsed(), cpu = ThreadCpuNs();
            FLongest = std::max(FLongest, now - FLast);
            FLongestCpu = std::max(FLongestCpu, cpu - FLastCpu);
            FLast = now;
            FLastCpu = cpu;
        });
        FClock.start();
        FLast = FClock.nsecsElapsed();
        FLastCpu = ThreadCpuNs();
        FTimer.start();
    }
    double LongestMs() const { return double(FLongest) / 1e6; }
    double LongestCpuMs() const { return double(FLongestCpu) / 1e6; }

private:
    static qint64 ThreadCpuNs() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
    }
    QTimer FTimer;
    QElapsedTimer FClock;
    qint64 FLast = 0, FLongest = 0, FLastCpu = 0, FLongestCpu = 0;
};

// When the view's paint began: a drawing's time runs from there to the control's paint hook.
class TPaintClock : public QObject {
public:
    QElapsedTimer Started;

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint) Started.start();
        return false;
    }
};

class MainWindowLargeChart : public shelltest::TMainWindowTest {
protected:
    MainWindowLargeChart() : TMainWindowTest(QStringLiteral("largechart"), mrNo) {}
    void TearDown() override {
        TMainWindowTest::TearDown();
        kv::render::SetRasterDecodeNowBudget(-1);
    }
    // The large demo chart, at a size a test makes in a second, as a chart set of the data.
    QString AddLargeChart() {
        const QString folder = Options.DataFolder + QStringLiteral("/Charts/Large");
        const QString file = folder + QStringLiteral("/VELM9001.KAP");
        QString error;
        if (!demo::WriteLargeKapChart(file, 2400, 3000, error)) {
            ADD_FAILURE() << error.toStdString();
            return QString();
        }
        const QJsonObject manifest{{"format", 1},
                                   {"product", QJsonObject{{"number", 4713}, {"code", "LRG"}, {"title", "Large"}}},
                                   {"set", QJsonObject{{"number", 1}, {"code", "L1"}, {"title", "Large"}}},
                                   {"moduleMask", 1},
                                   {"edition", 1},
                                   {"charts", QJsonArray{QJsonObject{{"file", "VELM9001.KAP"}}}}};
        QFile json(folder + QStringLiteral("/chartset.json"));
        if (!json.open(QIODevice::WriteOnly) || json.write(QJsonDocument(manifest).toJson()) <= 0) return QString();
        return file;
    }
    IRasterChart *CatalogueChart(const QString &file) {
        IChartManager *charts = Env().ChartManager;
        for (int32_t i = 0; i < charts->GetCatalogueCount(); ++i) {
            IRasterChart *chart = charts->GetCatalogueEntry(i)->GetCatalogueObject()->GetRasterChart();
            const TStrWRec *name = chart ? chart->GetFileName() : nullptr;
            if (name && QFileInfo(QString::fromUtf16(name->Text, name->Length)) == QFileInfo(file)) return chart;
        }
        return nullptr;
    }
};

TEST_F(MainWindowLargeChart, ZoomingOutAndPanningDrawsAtOnceAndAgainAsTheTilesArrive) {
    const QString file = AddLargeChart();
    ASSERT_FALSE(file.isEmpty());
    MakeRunning();
    ASSERT_TRUE(WaitForChart());
    IRasterChart *chart = CatalogueChart(file);
    ASSERT_NE(chart, nullptr) << "the large chart is in the catalogue";
    TNavViewerControl *viewer = Viewer();
    INavViewer *core = viewer->NavViewer();
    // The middle of the large chart (the demo charts lie over it there) at 100 %, read whole.
    TGeoPoint middle;
    chart->GetGeodeticReference()->PixelToGeo(middle, TDouble2{1200, 1500});
    CentreOn(middle);
    viewer->repaint();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !core->IsLoadingCharts(); }, testsupport::PatientWaitMs));
    // From here every tile is read in the background, whatever this machine's speed: a
    // drawing never reads one itself.
    kv::render::SetRasterDecodeNowBudget(0);

    struct TPaint {
        bool TilesPending;  // the drawing returned while tiles it wants were being read
        int Keys;           // keys pressed before it
        double Ms;          // how long it held the window
    };
    std::vector<TPaint> paints;
    int keys = 0;
    TPaintClock clock;
    viewer->installEventFilter(&clock);
    const std::function<void()> framePaint = viewer->OnPaint;
    viewer->OnPaint = [&, framePaint] {
        if (framePaint) framePaint();
        paints.push_back({core->IsLoadingCharts(), keys, double(clock.Started.nsecsElapsed()) / 1e6});
    };
    // Each key waits for the drawing it causes, not for the tiles. More drawings may follow it
    // within the same wait, as tiles arrive: the key's own is the first after it.
    size_t keyPaint = 0;
    auto press = [&](Qt::Key key) {
        const size_t before = paints.size();
        keyPaint = before;
        QTest::keyClick(Main->windowHandle(), key);
        ++keys;
        return QTest::qWaitFor([&] { return paints.size() > before; }, testsupport::PatientWaitMs);
    };
    IGeodeticCalibration *cal = chart->GetGeodeticReference();
    auto wholeChartInView = [&] {
        for (const TDouble2 &c : {TDouble2{0, 0}, TDouble2{2400, 0}, TDouble2{2400, 3000}, TDouble2{0, 3000}}) {
            TGeoPoint g;
            cal->PixelToGeo(g, c);
            TDouble2 at{};
            viewer->GetCalibration()->GeoToPixel(at, g);
            if (!QRectF(viewer->rect()).contains(QPointF(at.X, at.Y))) return false;
        }
        return true;
    };
    THeartbeat heartbeat;
    // "-" until the whole chart is in view, then the arrow keys.
    for (int i = 0; i < 20 && !wholeChartInView(); ++i) ASSERT_TRUE(press(Qt::Key_Minus)) << "the key is drawn";
    ASSERT_TRUE(wholeChartInView()) << "zoomed out to the whole chart";
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down})
        ASSERT_TRUE(press(key)) << "the key is drawn";
    auto complete = [&] { return !core->IsLoadingCharts() && !paints.empty() && !paints.back().TilesPending; };
    ASSERT_TRUE(QTest::qWaitFor(complete, testsupport::PatientWaitMs)) << "the window is drawn once every tile arrived";
    const double stall = heartbeat.LongestMs(), stallCpu = heartbeat.LongestCpuMs();

    // One more step out with none of the chart's tiles held (as after its file was replaced):
    // the drawing returns before they are read, and the window is drawn again, with no key
    // pressed, once they arrive.
    kv::render::ReleaseRasterFile(QString());
    ASSERT_TRUE(press(Qt::Key_Minus)) << "the key is drawn";
    EXPECT_TRUE(paints[keyPaint].TilesPending) << "the drawing returned before its tiles were read";
    ASSERT_TRUE(QTest::qWaitFor(complete, testsupport::PatientWaitMs))
        << "drawn again as the tiles arrived, with no key pressed";
    viewer->OnPaint = framePaint;
    viewer->removeEventFilter(&clock);

    const auto pending = std::count_if(paints.begin(), paints.end(), [](const TPaint &p) { return p.TilesPending; });
    const auto longest = std::max_element(paints.begin(), paints.end(), [](const TPaint &a, const TPaint &b) { return a.Ms < b.Ms; });
    std::printf("[ large chart ] zooming out and panning with %d keys: longest stall of the event loop %.1f ms "
                "(the window's thread busy at most %.1f ms of a stall), longest drawing %.1f ms; %zu drawings, "
                "%td returned before their tiles were read\n",
                keys, stall, stallCpu, longest->Ms, paints.size(), pending);

    // The large chart is what the view shows around the demo charts: its land and its
    // shallow water.
    const QImage shown = viewer->grab().toImage();
    shelltest::SaveScreenshot(shown, QStringLiteral("large-chart-zoomed-out"));
    int land = 0, shallow = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb c = shown.pixel(x, y) | 0xFF000000u;
            land += c == qRgb(242, 222, 170);
            shallow += c == qRgb(160, 205, 240);
        }
    EXPECT_GT(land, shown.width() * shown.height() / 200);
    EXPECT_GT(shallow, shown.width() * shown.height() / 400);
}

}  // namespace
