// The skipper ends the program with the chart where he left it, the route overview docked
// below it, and starts it again, day after day: at every start the chart shows the same
// place, the point that was at its centre at the centre again, with the window as it was left
// and with the window maximised (it is laid out at its normal size before it is shown
// maximised). On a desktop of its own, where the window manager frames the window and the
// panels come in after the chart.
#include "DesktopFirstStart.h"
#include "DesktopSession.h"

#include "chartview/NavViewerControl.h"
#include "shell/FrmMarivo6Main.h"

#include <KvLibNav6/KvGeodesy.h>

#include <gtest/gtest.h>

#include <QDockWidget>
#include <QTest>

#include <cmath>
#include <optional>

namespace {

constexpr int WaitMs = 20000;

// The chart shown with its panels in place: the window framed, the layout applied and the
// chart drawn.
bool ChartShown(TFormMarivo6Main &main) {
    return acceptance::RouteExplorerShown(main) && main.LayoutReady() &&
           acceptance::Framed(&main) && acceptance::ChartsDrawn(main);
}

// Where the chart's centre pixel lies on the earth.
std::optional<TGeoPoint> CentreOf(TFormMarivo6Main &main) {
    TNavViewerControl *chart = acceptance::Chart(main);
    IGeodeticCalibration *cal = chart ? chart->GetCalibration() : nullptr;
    if (!cal) return std::nullopt;
    TGeoPoint centre{};
    cal->PixelToGeo(centre, TDouble2{chart->width() / 2.0, chart->height() / 2.0});
    return centre;
}

// Where a point of the earth lies on the chart now, in pixels from its centre.
QPointF OffCentre(TFormMarivo6Main &main, const TGeoPoint &point) {
    TNavViewerControl *chart = acceptance::Chart(main);
    TDouble2 pixel{};
    chart->GetCalibration()->GeoToPixel(pixel, point);
    return {pixel.X - chart->width() / 2.0, pixel.Y - chart->height() / 2.0};
}

// The window as the skipper left it: maximised with the title bar's button, or not.
bool WindowAsLeft(TFormMarivo6Main &main, bool maximised) {
    return ChartShown(main) && main.isMaximized() == maximised;
}

void ChartCentreAcrossStarts(bool maximised) {
    ASSERT_EQ(acceptance::WindowManagerName(), QStringLiteral("Openbox"));
    const QString shot = maximised ? QStringLiteral("chart-centre-maximised-%1") : QStringLiteral("chart-centre-%1");
    acceptance::TDesktopFirstStart day(QStringLiteral("chart-centre"));
    std::optional<TGeoPoint> left;
    acceptance::TScenarioRun &first = day.Run;
    first.When(QStringLiteral("the chart shows after the first start"), ChartShown, [maximised](TFormMarivo6Main &main) {
        // Routes -> Route overview: it docks below the chart.
        acceptance::UserAction(main, "ActionRouteOverview")->trigger();
        QDockWidget *overview = main.Panel(QStringLiteral("DockablePanelRoute"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return overview->isVisible(); }, WaitMs));
        ASSERT_FALSE(overview->isFloating());
        // The title bar's maximise button: the window manager is asked to maximise.
        if (maximised) main.setWindowState(main.windowState() | Qt::WindowMaximized);
    });
    const auto asLeft = [maximised](TFormMarivo6Main &main) { return WindowAsLeft(main, maximised); };
    // The stored view follows the chart a moment after each change.
    first.When(QStringLiteral("the route overview is docked"), asLeft, [&](TFormMarivo6Main &main) {
        left = CentreOf(main);
        ASSERT_TRUE(left.has_value());
        acceptance::DesktopScreenShot(shot.arg(0));
    });
    day.CloseAndRun();
    ASSERT_TRUE(left.has_value());

    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE(start);
        acceptance::TScenarioRun again;
        again.When(QStringLiteral("the chart shows again"), asLeft, [&](TFormMarivo6Main &main) {
            const QPointF off = OffCentre(main, *left);
            acceptance::DesktopScreenShot(shot.arg(start));
            EXPECT_LE(std::hypot(off.x(), off.y()), 2.0)
                << "the centre left at the close lies " << off.x() << ", " << off.y() << " px off the centre";
            left = CentreOf(main);
        });
        day.CloseAndRunAgain(again);
    }
}

}  // namespace

TEST(Desktop, TheChartComesBackWhereItWasLeftAtEveryStart) {
    acceptance::RunOnOwnDesktop(1600, 1000, [] { ChartCentreAcrossStarts(false); });
}

TEST(Desktop, TheChartComesBackWhereItWasLeftAtEveryStartOfAMaximisedWindow) {
    acceptance::RunOnOwnDesktop(1600, 1000, [] { ChartCentreAcrossStarts(true); });
}
