// Objects clicked on the demo chart of the real main window: the notice and the water report
// the object service's stand-in serves open their pages in the details panel, and a bridge
// under a planned route opens its structure page while the route line beside it still
// selects the route.
#include "CoreTestSupport.h"
#include "DemoData.h"
#include "MainWindowScope.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "base/dialogs/KvMsgBox.h"
#include "chartview/NavViewerControl.h"
#include "navenv/KvWWNetwork.h"
#include "navenv/MarivoNavEnv.h"
#include "navenv/MarivoUtils.h"
#include "objectinfo/FraLinkDetails.h"
#include "objectinfo/FraLinkDetailsStruct.h"
#include "shell/FrmMarivo6Main.h"

#include <KvLibNav6/KvGeodesy.h>
#include <KvLibNav6/KvObjectUpdate.h>
#include <KvLibNav6/KvViewer.h>
#include <KvLibNav6/KvWWNetwork.h>
#include <KvLibNav6/KvWaypoints.h>

#include <gtest/gtest.h>

#include <QDockWidget>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <cmath>

namespace {

const QString ServiceObjects = QStringLiteral(MARIVO_SOURCE_DIR_STR "/tools/servicestub/fixtures/objects/data.json");
constexpr double Deg = M_PI / 180.0;

class MainWindowChartObjects : public shelltest::TMainWindowTest {
protected:
    MainWindowChartObjects() : TMainWindowTest(QStringLiteral("chartobjects"), mrOk) { ChartOnStart = true; }
    void Start() {
        MakeRunning();
        ASSERT_TRUE(WaitForChart());
        Viewer()->SetNetworkFlags(Viewer()->GetNetworkFlags() | NavViewerNetworkFlag::Sections |
                                  NavViewerNetworkFlag::Structures);
        int32_t err = -1;
        Env().ObjectUpdateManager->LoadObjectData(testsupport::Rec(ServiceObjects), err);
        ASSERT_EQ(err, 0);
        Flush();
    }
    QDockWidget *Dock(const char *name) { return Main->Panel(QString::fromLatin1(name)); }
    TFrameLinkDetails *Details() { return Dock("DockablePanelLinkDetails")->findChild<TFrameLinkDetails *>(); }
    TFrameLinkDetailsStruct *Structs() {
        return Dock("DockablePanelLinkDetailsStruct")->findChild<TFrameLinkDetailsStruct *>();
    }
    // Where a point of the network stands: on the section, that far along it.
    static TGeoPoint OnSection(IWWSection *section, double position) {
        TDouble3 global{};
        section->GetGlobalPositionAt(global, position);
        TGeoPoint geo{};
        GlobalToGeo2(geo, global, ProgramGeodeticFrame());
        return geo;
    }
};

// The demo network names the stretch the works at Millbrook Bridge hold over; the notice's
// sign stands where it begins.
TGeoPoint WorksNoticePlace(IWWNetwork *network) {
    const demo::TNetwork demoNet = demo::BuildDemoNetwork();
    for (const demo::TSectionAttribute &a : demoNet.Attributes) {
        if (a.Attribute != QLatin1String("notice") || a.Num[0] != demo::MillbrookWorksNotice) continue;
        int32_t index = -1;
        if (!network->FindSection(testsupport::Guid(a.Section), index)) break;
        TDouble3 global{};
        network->GetSection(index)->GetGlobalPositionAt(global, a.From);
        TGeoPoint geo{};
        GlobalToGeo2(geo, global, ProgramGeodeticFrame());
        return geo;
    }
    ADD_FAILURE() << "the demo network names no stretch for the works notice";
    return {};
}

// The water report's place as the service's document gives it.
TGeoPoint ServedWaterReportPlace() {
    QFile f(ServiceObjects);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonObject report = QJsonDocument::fromJson(f.readAll()).object()[QStringLiteral("waterReports")][0].toObject();
    const QJsonObject pos = report[QStringLiteral("position")].toObject();
    EXPECT_FALSE(pos.isEmpty()) << "the served water report has a place on the chart";
    return {pos[QStringLiteral("lat")].toDouble() * Deg, pos[QStringLiteral("lon")].toDouble() * Deg};
}

}  // namespace

// A click on the notice's sign and on the water report's gauge opens each page in the
// details panel, captioned as a waypoint page, with the texts of its code tables.
TEST_F(MainWindowChartObjects, ANoticeAndAWaterReportClickedOnTheChartOpenTheirPages) {
    ASSERT_NO_FATAL_FAILURE(Start());
    struct Case {
        const char *name;
        TGeoPoint at;
        int content;
        QStringList shown;
    };
    const Case cases[] = {
        {"notice", WorksNoticePlace(Env().WaterwayNetwork), LinkContent::Notice,
         // Subject 22, reason 14, limitation 9 with indication 1, target group 1, direction 1.
         {"Works at Millbrook Bridge", "Work", "Building work", "Clearance height", "maximum", "all directions"}},
        {"water report", ServedWaterReportPlace(), LinkContent::WaterReport,
         // Measure 6 and 1, reference level 5.
         {"Orlebury gauge", "water level", "discharge", "TAW/DNG"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Details()->ShowHTMLText(QString(), {});
        Dock("DockablePanelLinkDetails")->hide();
        Flush();
        const QPoint at = CentreOn(c.at);
        shelltest::SaveScreenshot(Viewer(), QStringLiteral("chart-objects-%1").arg(QString::fromLatin1(c.name).replace(' ', '-')));
        ClickChart(at);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Details()->ContentType() == c.content; }, testsupport::PatientWaitMs))
            << "content " << Details()->ContentType();
        EXPECT_TRUE(Dock("DockablePanelLinkDetails")->isVisible());
        EXPECT_EQ(Dock("DockablePanelLinkDetails")->windowTitle(), QStringLiteral("Waypoint properties"));
        const QString page = Details()->HTMLViewer->toPlainText();
        for (const QString &text : c.shown) EXPECT_TRUE(page.contains(text)) << text.toStdString() << " in " << page.toStdString();
    }
    shelltest::SaveScreenshot(Dock("DockablePanelLinkDetails"), QStringLiteral("chart-objects-water-report-page"));
}

// Millbrook Bridge under the planned demo route: a click on the bridge opens its structure
// page whether the route is selected or not; a click on the route line beside it, where
// nothing else lies, selects the route.
TEST_F(MainWindowChartObjects, MillbrookBridgeUnderThePlannedRouteOpensItsStructurePage) {
    ASSERT_NO_FATAL_FAILURE(Start());
    IWptRoute *route = MarinaRoute("Saltmere Yacht Haven", "Dunmeer Marina");
    ASSERT_NE(route, nullptr);
    IWWStruct *bridge = StructNamed(QStringLiteral("Millbrook Bridge"));
    ASSERT_NE(bridge, nullptr);
    const TGeoPoint bridgeAt = OnSection(bridge->GetSection(), bridge->GetSectionPosition());
    // Past the works stretch, on the river the route follows.
    const TGeoPoint lineAt = OnSection(bridge->GetSection(), bridge->GetSection()->GetLength() * 0.85);

    for (bool selected : {false, true}) {
        SCOPED_TRACE(selected ? "route selected" : "route not selected");
        Dock("DockablePanelLinkDetailsStruct")->hide();
        Structs()->ShowStruct(nullptr, nullptr);
        Flush();
        const QPoint at = CentreOn(bridgeAt);
        HoverChart(at);
        ASSERT_EQ(Viewer()->GetRouteAtMouse(), route) << "the bridge lies under the route";
        if (!selected)
            shelltest::SaveScreenshot(Viewer()->grab(QRect(at - QPoint(90, 60), QSize(180, 120))).toImage().scaled(540, 360),
                                      QStringLiteral("chart-objects-bridge-under-route"));
        ClickChart(at);
        EXPECT_TRUE(QTest::qWaitFor([&] { return Structs()->Structure() == bridge; }, testsupport::PatientWaitMs));
        EXPECT_TRUE(Dock("DockablePanelLinkDetailsStruct")->isVisible());
        EXPECT_TRUE(Structs()->HTMLViewer->toPlainText().contains(QStringLiteral("Millbrook Bridge")));
        EXPECT_EQ(Env().SelectedRoute == route, selected) << "the bridge click leaves the selection as it was";
        if (!selected) {
            Dock("DockablePanelLinkDetailsStruct")->hide();
            Flush();
            const QPoint onLine = CentreOn(lineAt);
            HoverChart(onLine);
            ASSERT_EQ(Viewer()->GetRouteAtMouse(), route) << "the route line lies there";
            ClickChart(onLine);
            ASSERT_TRUE(QTest::qWaitFor([&] { return Env().SelectedRoute == route; }, testsupport::PatientWaitMs));
        }
    }
}

// The notice's sign on the river the planned route follows: the first click selects the
// route lying under it, the next one opens the notice.
TEST_F(MainWindowChartObjects, ANoticeUnderAnUnselectedRouteSelectsTheRouteFirst) {
    ASSERT_NO_FATAL_FAILURE(Start());
    IWptRoute *route = MarinaRoute("Saltmere Yacht Haven", "Dunmeer Marina");
    ASSERT_NE(route, nullptr);
    const TGeoPoint sign = WorksNoticePlace(Env().WaterwayNetwork);
    Details()->ShowHTMLText(QString(), {});
    Dock("DockablePanelLinkDetails")->hide();
    Flush();
    QPoint at = CentreOn(sign);
    HoverChart(at);
    ASSERT_EQ(Viewer()->GetRouteAtMouse(), route) << "the sign lies on the route";
    ClickChart(at);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Env().SelectedRoute == route; }, testsupport::PatientWaitMs));
    EXPECT_NE(Details()->ContentType(), LinkContent::Notice);

    at = CentreOn(sign);
    ClickChart(at);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Details()->ContentType() == LinkContent::Notice; },
                                testsupport::PatientWaitMs));
    EXPECT_TRUE(Details()->HTMLViewer->toPlainText().contains(QStringLiteral("Works at Millbrook Bridge")));
    EXPECT_EQ(Env().SelectedRoute, route);
}

// Saltmere Yacht Haven, where the planned demo route begins: its symbol stands on the route's
// first point, and a click on it opens the marina's page whether the route is selected or not,
// as it does with routes hidden; the route's line still selects the route.
TEST_F(MainWindowChartObjects, TheMarinaAtThePlannedRoutesStartOpensItsPage) {
    ASSERT_NO_FATAL_FAILURE(Start());
    IWptRoute *route = MarinaRoute("Saltmere Yacht Haven", "Dunmeer Marina");
    ASSERT_NE(route, nullptr);
    IWptWaypoint *marina = DemoWaypoint(QStringLiteral("Saltmere Yacht Haven"), false);
    ASSERT_NE(marina, nullptr);
    const TGeoPoint marinaAt = *marina->GetPosition();
    IWWStruct *bridge = StructNamed(QStringLiteral("Millbrook Bridge"));
    ASSERT_NE(bridge, nullptr);
    const TGeoPoint lineAt = OnSection(bridge->GetSection(), bridge->GetSection()->GetLength() * 0.85);

    for (bool selected : {false, true}) {
        SCOPED_TRACE(selected ? "route selected" : "route not selected");
        Main->SelectRoute(selected ? route : nullptr);
        Details()->ShowHTMLText(QString(), {});
        Dock("DockablePanelLinkDetails")->hide();
        Flush();
        const QPoint at = CentreOn(marinaAt);
        HoverChart(at);
        IWptRoutePoint *point = Viewer()->GetRoutePointAtMouse();
        ASSERT_NE(point, nullptr) << "the route's end lies under the marina's symbol";
        ASSERT_EQ(point->GetRoute(), route);
        ASSERT_EQ(Viewer()->GetWaypointAtMouse(), marina);
        if (!selected)
            shelltest::SaveScreenshot(Viewer()->grab(QRect(at - QPoint(90, 60), QSize(180, 120))).toImage().scaled(540, 360),
                                      QStringLiteral("chart-objects-marina-at-route-start"));
        ClickChart(at);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Details()->ContentType() == LinkContent::MarinaGuide; },
                                    testsupport::PatientWaitMs))
            << "content " << Details()->ContentType() << ": " << Details()->HTMLViewer->toPlainText().toStdString();
        EXPECT_TRUE(Dock("DockablePanelLinkDetails")->isVisible());
        EXPECT_TRUE(Details()->HTMLViewer->toPlainText().contains(QStringLiteral("Saltmere Yacht Haven")));
        EXPECT_EQ(Env().SelectedRoute == route, selected) << "the marina click leaves the selection as it was";
    }
    shelltest::SaveScreenshot(Dock("DockablePanelLinkDetails"), QStringLiteral("chart-objects-marina-at-route-start-page"));

    Main->SelectRoute(nullptr);
    Flush();
    const QPoint onLine = CentreOn(lineAt);
    HoverChart(onLine);
    ASSERT_EQ(Viewer()->GetRouteAtMouse(), route) << "the route line lies there";
    ClickChart(onLine);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Env().SelectedRoute == route; }, testsupport::PatientWaitMs));
}
