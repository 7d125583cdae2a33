// The program's half of the start-up bench: the program runs in this process as its main()
// runs it, on the data folder and the (empty) settings store the measuring half set up. The
// first start is answered as a user answers it, at once; the steps after that are the
// acceptance scenarios' own: a route planned between the two marinas and followed with the
// simulator. Printed: the steps of the start as the user sees them, from the process start,
// the resident memory after sailing, and under X the windows that were mapped unpainted.
#include "StartupBench.h"
#include "StartupWatch.h"
#include "TestSupport.h"

#include "FirstStart.h"
#include "RoutePlanning.h"
#include "ScenarioRun.h"

#include "DemoData.h"
#include "base/kvlib/KvExceptions.h"
#include "base/kvlib/KvLib.h"
#include "chartview/NavViewerControl.h"
#include "navenv/FrmLanguage.h"
#include "shell/FrmMarivo6Main.h"
#include "shell/FrmMsgDisclaimer.h"
#include "shell/FrmSplash.h"
#include "navenv/MarivoNavEnv.h"
#include "navenv/MarivoUtils.h"

#include <KvLibNav6/KvGeodesy.h>
#include <KvLibNav6/KvNavBoat.h>
#include <KvLibNav6/KvTracks.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QScreen>
#include <QWindow>
#include <QtMath>

#include <cmath>

namespace startupbench {

namespace {

constexpr float SixKnots = 6.0f * 1852.0f / 3600.0f;

QString GData;
int GSailMs = 60000;
TUnpaintedWatch *GWatch = nullptr;
// How often the clock looks at the screen again while the charts are not seen drawn.
constexpr int ChartsLookAgainMs = 20;

// Stamps the steps of the start as the user sees them: the splash and the main window
// exposed, the end of the main window's and the chart's first paint, the splash gone, and
// the end of the first paint of the chart after which the demo charts are drawn.
class TStartClock : public QObject {
public:
    double SplashShownMs = NAN;
    double SplashClosedMs = NAN;
    double MappedMs = NAN;
    double PaintedMs = NAN;
    double FirstChartMs = NAN;
    double ChartsMs = NAN;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (TFormSplash *splash = Splash(); splash && splash != FSplash) {
            FSplash = splash;
            connect(splash, &QObject::destroyed, this, [this] {
                if (std::isnan(SplashClosedMs)) SplashClosedMs = SinceProcessStartMs();
            });
        }
        if (event->type() == QEvent::Expose) {
            auto *window = qobject_cast<QWindow *>(watched);
            if (!window || !window->isExposed()) return false;
            if (FSplash && window == FSplash->windowHandle() && std::isnan(SplashShownMs))
                SplashShownMs = SinceProcessStartMs();
            TFormMarivo6Main *main = TFormMarivo6Main::Current();
            if (main && window == main->windowHandle() && std::isnan(MappedMs)) MappedMs = SinceProcessStartMs();
            return false;
        }
        if (event->type() != QEvent::Paint) return false;
        TFormMarivo6Main *main = TFormMarivo6Main::Current();
        if (!main) return false;
        // Posted, so the stamp falls after the paint that is about to run.
        if (std::isnan(PaintedMs) && watched == main)
            QTimer::singleShot(0, this, [this] {
                if (std::isnan(PaintedMs)) PaintedMs = SinceProcessStartMs();
            });
        else if (watched == static_cast<QObject *>(acceptance::Chart(*main))) {
            if (std::isnan(FirstChartMs))
                QTimer::singleShot(0, this, [this] {
                    if (std::isnan(FirstChartMs)) FirstChartMs = SinceProcessStartMs();
                });
            if (std::isnan(ChartsMs)) QTimer::singleShot(0, this, [this] { CheckCharts(); });
        }
        return false;
    }

private:
    // What the chart's paint put on the screen, read back from there: drawing the chart again
    // to look at it would cost as much as the paint being measured.
    void CheckCharts() {
        TFormMarivo6Main *main = TFormMarivo6Main::Current();
        if (!std::isnan(ChartsMs) || !main) return;
        const double at = SinceProcessStartMs();
        QWidget *chart = acceptance::Chart(*main);
        if (!chart || !chart->isVisible() || !main->screen()) {
            LookAgain();
            return;
        }
        const QPoint at0 = chart->mapTo(main, QPoint(0, 0));
        const QImage shown =
            main->screen()->grabWindow(main->winId(), at0.x(), at0.y(), chart->width(), chart->height()).toImage();
        if (acceptance::DrawnPixels(shown) > chart->width() * chart->height() / 4)
            ChartsMs = at;
        else
            LookAgain();
    }
    // A chart drawn at once is painted only once: no later paint would look again.
    void LookAgain() {
        if (FLookingAgain) return;
        FLookingAgain = true;
        QTimer::singleShot(ChartsLookAgainMs, this, [this] {
            FLookingAgain = false;
            CheckCharts();
        });
    }
    QPointer<TFormSplash> FSplash;
    bool FLookingAgain = false;
};

}  // namespace

TEST(StartupBench, ADemoDayUpToSailing) {
    ASSERT_FALSE(GData.isEmpty());
    // Sailed in the opening hours of the bridges and locks, whatever the hour of the run.
    testsupport::TWorkingMorningClock morning;
    TStartOptions options;
    options.DataFolder = GData;
    int asked = 0;
    auto oldLanguage = TFormLanguage::SetPrompter(acceptance::PickLanguage(QStringLiteral("English"), &asked));
    auto oldDisclaimer = TFormMsgDisclaimer::SetPrompter([](TFormMsgDisclaimer &form) {
        form.ButtonOk->click();
        return form.result();
    });
    TStartClock clock;
    qApp->installEventFilter(&clock);

    const demo::TNetwork network = demo::BuildDemoNetwork();
    const demo::TMarina &haven = acceptance::Marina(network, QStringLiteral("Saltmere Yacht Haven"));
    const demo::TMarina &dunmeer = acceptance::Marina(network, QStringLiteral("Dunmeer Marina"));
    acceptance::TScenarioRun run;
    // The clock sees the charts drawn from the window's own pixels; the steps after it look
    // at the chart by drawing it again, which would load the start being measured.
    run.When(QStringLiteral("the clock saw the charts drawn"), [&clock](TFormMarivo6Main &) { return !std::isnan(clock.ChartsMs); },
             [](TFormMarivo6Main &) {});
    acceptance::MakeRouteOnTheChart(run, QStringLiteral("3.0"), haven, dunmeer);
    QElapsedTimer sailing;
    run.When(QStringLiteral("the route planned; the ship at the yacht haven sails it"), acceptance::RouteTablePlanned,
             [&](TFormMarivo6Main &main) {
                 TMarivoNavEnv &env = *main.NavEnv();
                 env.Boat->SetPosition(TGeoPoint{qDegreesToRadians(haven.Pos.Lat), qDegreesToRadians(haven.Pos.Lon)});
                 acceptance::UserAction(main, "ActionRouteStart")->trigger();
                 ASSERT_NE(env.GetActiveRoute(), nullptr);
                 ASSERT_TRUE(env.StartNavigation(true));
                 const TVector sixKnots{SixKnots, 0.0f};
                 env.Boat->GetState()->SetState(&sixKnots, nullptr, nullptr, nullptr, NAN, NAN, NAN, false, false, 0);
                 sailing.start();
             });
    double residentMB = NAN;
    run.When(QStringLiteral("sailed a while, the track recorded"),
             [&](TFormMarivo6Main &main) {
                 INavTrack *track = main.NavEnv()->Boat->GetTrack();
                 return sailing.elapsed() >= GSailMs && track && track->GetPointCount() >= 3;
             },
             [&](TFormMarivo6Main &) { residentMB = ResidentMB(); }, GSailMs + 60000);
    run.Close();
    EXPECT_EQ(run.Run(options), 0);
    qApp->removeEventFilter(&clock);
    TFormMsgDisclaimer::SetPrompter(std::move(oldDisclaimer));
    TFormLanguage::SetPrompter(std::move(oldLanguage));
    EXPECT_EQ(asked, 1) << "an empty settings store asks the language";
    for (double stamp : {clock.SplashShownMs, clock.SplashClosedMs, clock.MappedMs, clock.PaintedMs,
                         clock.FirstChartMs, clock.ChartsMs, residentMB})
        EXPECT_FALSE(std::isnan(stamp));
    if (GWatch && GWatch->Running()) TUnpaintedWatch::PrintFigures(GWatch->Stop());
    Print(SplashShownTag, clock.SplashShownMs);
    Print(MappedTag, clock.MappedMs);
    Print(PaintedTag, clock.PaintedMs);
    Print(SplashClosedTag, clock.SplashClosedMs);
    Print(FirstPaintTag, clock.FirstChartMs);
    Print(ChartsTag, clock.ChartsMs);
    Print(RssTag, residentMB);
}

int RunScenario(int argc, char **argv) {
    // Before the program makes its first window.
    TUnpaintedWatch watch;
    GWatch = &watch;
    GData = QString::fromLocal8Bit(argc > 2 ? argv[2] : "");
    if (argc > 3) GSailMs = std::max(1, atoi(argv[3])) * 1000;
    QByteArray program(argv[0]), filter("--gtest_filter=StartupBench.*");
    int testArgc = 2;
    char *testArgv[] = {program.data(), filter.data(), nullptr};
    ::testing::InitGoogleTest(&testArgc, testArgv);
    TKvLibScope library;
    TReportingApplication app(argc, argv);
    SetExceptionListener([](const QString &className, const QString &message) {
        ADD_FAILURE() << "Exception reported: " << className.toStdString() << ": " << message.toStdString();
    });
    const int result = RUN_ALL_TESTS();
    SetExceptionListener(nullptr);
    GWatch = nullptr;
    return result;
}

}  // namespace startupbench
