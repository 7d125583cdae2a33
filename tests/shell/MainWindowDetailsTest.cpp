// The details panels in the real main window on the demo data: what they show after the
// chart manager has replaced the network and the databases, what a click on a bridge, a
// marina or the harbour office of the chart opens.
#include "CoreTestSupport.h"
#include "DemoData.h"
#include "DemoProduct.h"
#include "MainWindowScope.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "base/dialogs/KvMsgBox.h"
#include "base/waypoints/KvWaypoints.h"
#include "chartview/NavViewerControl.h"
#include "objectinfo/FraLinkDetails.h"
#include "objectinfo/FraLinkDetailsStruct.h"
#include "navenv/KvWWNetwork.h"
#include "online/FrmChartManager.h"
#include "shell/FrmMarivo6Main.h"
#include "shell/FrmMsgWaiting.h"
#include "navenv/MarivoNavEnv.h"
#include "navenv/MarivoUtils.h"

#include <KvLibNav6/KvCharts.h>
#include <KvLibNav6/KvGeodesy.h>
#include <KvLibNav6/KvLanguage.h>
#include <KvLibNav6/KvObjectUpdate.h>
#include <KvLibNav6/KvViewer.h>
#include <KvLibNav6/KvWWNetwork.h>
#include <KvLibNav6/KvWaypoints.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QRegularExpression>
#include <QTest>

namespace {

// The object service's data as its stand-in serves it.
const QString ServiceObjects = QStringLiteral(MARIVO_SOURCE_DIR_STR "/tools/servicestub/fixtures/objects/data.json");

class MainWindowDetails : public shelltest::TMainWindowTest {
protected:
    MainWindowDetails() : TMainWindowTest(QStringLiteral("details"), mrOk) {
        ChartOnStart = true;
        CancelDialog<TFormChartManager>();
        UseIdleChartManager(Runs);
    }
    QDockWidget *Dock(const char *name) { return Main->Panel(QString::fromLatin1(name)); }
    TFrameLinkDetails *Details() { return Dock("DockablePanelLinkDetails")->findChild<TFrameLinkDetails *>(); }
    // The first S-57 cell in view with picking on, clicked at the chart's centre until the
    // details panel shows a new pick report.
    bool PickAtTheFirstCellsCentre() {
        IChartManager *manager = Env().ChartManager;
        if (manager->GetChartCount() == 0) return false;
        Viewer()->ZoomToS57Chart(manager->GetChart(0));
        Viewer()->SetS57PickEnabled(true);
        QCoreApplication::processEvents();
        Details()->ShowHTMLText(QString(), {});
        const QPoint at(Viewer()->width() / 2, Viewer()->height() / 2);
        return QTest::qWaitFor(
            [&] {
                QTest::mouseClick(Viewer(), Qt::LeftButton, {}, at);
                return Details()->ContentType() == LinkContent::HTMLText && !Details()->CurrentPage().isEmpty();
            },
            testsupport::PatientWaitMs);
    }
    TFrameLinkDetailsStruct *Structs() {
        return Dock("DockablePanelLinkDetailsStruct")->findChild<TFrameLinkDetailsStruct *>();
    }
    // A waypoint of the chart product's marina database, or of the user's own.
    IWptWaypoint *Waypoint(const QString &name, bool users) { return DemoWaypoint(name, users); }
    IWptWaypoint *MarinaWaypoint(const QString &name) { return Waypoint(name, false); }
    void LoadServiceObjects() {
        int32_t err = -1;
        Env().ObjectUpdateManager->LoadObjectData(testsupport::Rec(ServiceObjects), err);
        ASSERT_EQ(err, 0);
        Flush();
    }

    int Runs = 0;
};

// The panels' hold on what the chart manager frees, run under AddressSanitizer in continuous
// integration with every suite of its prefix.
class LifetimeMainWindowDetails : public MainWindowDetails {};

}  // namespace

// The chart manager replaces the network, the user database and the point-of-interest
// databases: neither panel may still use what it showed before (AddressSanitizer reports
// any such use), and each shows its empty page or the object found again.
TEST_F(LifetimeMainWindowDetails, PanelsUseNothingFreedAfterTheChartManagerJob) {
    TFormMarivo6Main &main = MakeRunning();
    IWWStruct *bridge = StructNamed(QStringLiteral("Low Orle Bridge"));
    ASSERT_NE(bridge, nullptr);
    IWptWaypoint *marina = MarinaWaypoint(QStringLiteral("Dunmeer Marina"));
    ASSERT_NE(marina, nullptr);
    TFrameLinkDetailsStruct *structs = Structs();
    TFrameLinkDetails *details = Details();
    ASSERT_TRUE(structs && details);
    ASSERT_TRUE(structs->ShowStruct(bridge, Viewer()->GetCalibration()));
    ASSERT_TRUE(details->ShowWaypoint(marina, false));
    Dock("DockablePanelLinkDetailsStruct")->show();
    Dock("DockablePanelLinkDetails")->show();
    Flush();

    main.Action("ActionChartUpdate")->trigger();
    Flush();
    ASSERT_EQ(Runs, 1);
    ASSERT_NE(Env().WaterwayNetwork, nullptr) << "the network is open again";

    // What the skipper does next, on both panels.
    for (QPushButton *button : {structs->ButtonNavigateTo, details->ButtonNavigateTo})
        if (button->isVisible()) QTest::mouseClick(button, Qt::LeftButton);
    Flush();
    SetCurrentLanguage(KvLang::Dutch);
    main.LoadLanguage();
    Flush();
    structs->HandleLink(QStringLiteral("genshow"));
    structs->HandleLink(QStringLiteral("passhow"));
    details->RefreshPage();
    SetCurrentLanguage(KvLang::English);
    main.LoadLanguage();
    Flush();

    // The structure panel shows the bridge of the new network; the other panel is empty.
    ASSERT_NE(structs->Structure(), nullptr);
    EXPECT_EQ(structs->Structure(), StructNamed(QStringLiteral("Low Orle Bridge")));
    EXPECT_TRUE(structs->CurrentPage().contains(QStringLiteral("Low Orle Bridge")));
    EXPECT_EQ(details->ContentType(), LinkContent::Nothing);
    EXPECT_TRUE(details->CurrentPage().isEmpty());
    EXPECT_FALSE(details->ButtonNavigateTo->isVisible());
}

// A click on a bridge of the chart opens its page in the structure panel, with what the
// network holds of it.
TEST_F(MainWindowDetails, ABridgeClickedOnTheChartOpensItsStructurePage) {
    MakeRunning();
    Viewer()->SetNetworkFlags(Viewer()->GetNetworkFlags() | NavViewerNetworkFlag::Sections |
                              NavViewerNetworkFlag::Structures);
    const struct {
        const char *name;
        QStringList shown;
    } cases[] = {
        {"Low Orle Bridge", {"Clearance:", "Height:", "3.60m"}},
        {"Tollmere Bridge", {"VHF radio channel:", "Height (closed):", "Operating periods", "06:00 - 22:00"}},
    };
    for (const auto &c : cases) {
        IWWStruct *bridge = StructNamed(QString::fromLatin1(c.name));
        ASSERT_NE(bridge, nullptr) << c.name;
        TDouble3 global{};
        bridge->GetSection()->GetGlobalPositionAt(global, bridge->GetSectionPosition());
        TGeoPoint geo{};
        GlobalToGeo2(geo, global, ProgramGeodeticFrame());
        // The panel goes, so that the chart keeps its size from the centring to the click.
        Dock("DockablePanelLinkDetailsStruct")->hide();
        Flush();
        ClickChart(CentreOn(geo));
        EXPECT_TRUE(QTest::qWaitFor([&] { return Structs()->Structure() == bridge; },
                                    testsupport::PatientWaitMs)) << c.name;
        EXPECT_TRUE(Dock("DockablePanelLinkDetailsStruct")->isVisible()) << c.name;
        const QString page = Structs()->HTMLViewer->toPlainText();
        EXPECT_TRUE(page.contains(QString::fromLatin1(c.name))) << page.toStdString();
        for (const QString &text : c.shown) EXPECT_TRUE(page.contains(text)) << c.name << ": " << text.toStdString();
        EXPECT_TRUE(Structs()->ButtonNavigateTo->isVisible());
    }
    shelltest::SaveScreenshot(Dock("DockablePanelLinkDetailsStruct"), QStringLiteral("details-structure-page"));
}

// A click on a marina of the chart opens its page of the marina guide, with its facilities.
TEST_F(MainWindowDetails, AMarinaClickedOnTheChartOpensItsMarinaGuidePage) {
    MakeRunning();
    IWptWaypoint *marina = MarinaWaypoint(QStringLiteral("Dunmeer Marina"));
    ASSERT_NE(marina, nullptr);
    Dock("DockablePanelLinkDetails")->hide();
    ClickChart(CentreOn(*marina->GetPosition()));
    TFrameLinkDetails *details = Details();
    ASSERT_EQ(details->ContentType(), LinkContent::MarinaGuide);
    EXPECT_TRUE(Dock("DockablePanelLinkDetails")->isVisible());
    const QString page = details->CurrentPage();
    // The demo entry of Dunmeer: its radio channel, its facilities as icons, its prices.
    for (const char *text : {"Dunmeer Marina", "Channel 80", "icon_showers.gif", "title=\"Showers\"", "1.60 EUR/m"})
        EXPECT_TRUE(page.contains(QString::fromLatin1(text))) << text;
    EXPECT_TRUE(details->ButtonNavigateTo->isVisible());
    shelltest::SaveScreenshot(Dock("DockablePanelLinkDetails"), QStringLiteral("details-marina-guide-page"));
}

// An open pick report follows a language switch at once, its page as its caption: German
// after the switch through the regional settings, English again after the switch back.
TEST_F(MainWindowDetails, AnOpenPickReportFollowsTheLanguage) {
    TFormMarivo6Main &main = MakeRunning();
    ASSERT_TRUE(PickAtTheFirstCellsCentre());
    QDockWidget *panel = Dock("DockablePanelLinkDetails");
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("S57 pick report"));
    const QString english = Details()->CurrentPage();
    ASSERT_TRUE(english.contains(QStringLiteral("<td>Chart</td>"))) << english.toStdString();

    shelltest::SwitchLanguage(main, QStringLiteral("Deutsch"));
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("S57-Auswahlbericht"));
    const QString german = Details()->CurrentPage();
    EXPECT_TRUE(german.contains(QStringLiteral("<td>Karte</td>"))) << german.toStdString();
    shelltest::SaveScreenshot(panel, QStringLiteral("details-open-pick-report-switched-to-german"));

    shelltest::SwitchLanguage(main, QStringLiteral("English"));
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("S57 pick report"));
    EXPECT_EQ(Details()->CurrentPage(), english) << "the same report, in English again";
    shelltest::SaveScreenshot(panel, QStringLiteral("details-open-pick-report-back-in-english"));
}

// A pick made after the switch to German through the regional settings reports in German:
// the chart row and the object's class name.
TEST_F(MainWindowDetails, APickAfterTheSwitchToGermanReportsInGerman) {
    TFormMarivo6Main &main = MakeRunning();
    ASSERT_TRUE(PickAtTheFirstCellsCentre());
    const QString english = Details()->CurrentPage();
    shelltest::SwitchLanguage(main, QStringLiteral("Deutsch"));
    ASSERT_TRUE(PickAtTheFirstCellsCentre());
    const QString german = Details()->CurrentPage();
    EXPECT_TRUE(english.contains(QStringLiteral("<td>Chart</td>"))) << english.toStdString();
    EXPECT_TRUE(german.contains(QStringLiteral("<td>Karte</td>"))) << german.toStdString();
    const QRegularExpression header(QStringLiteral("<p class=\"header\">([^<]*) \\(([^<]*)\\)</p>"));
    const QRegularExpressionMatch en = header.match(english), de = header.match(german);
    ASSERT_TRUE(en.hasMatch() && de.hasMatch());
    ASSERT_EQ(en.captured(2), de.captured(2)) << "the same object";
    EXPECT_NE(en.captured(1), de.captured(1)) << en.captured(1).toStdString();
    EXPECT_EQ(Dock("DockablePanelLinkDetails")->windowTitle(), QStringLiteral("S57-Auswahlbericht"));
    shelltest::SaveScreenshot(Dock("DockablePanelLinkDetails"), QStringLiteral("details-pick-report-german"));
}

// The harbour office's waypoint on the chart names the object service's weather station at
// the harbour, and the link on its page opens the station's latest readings, which follow
// the object data when the service sends it again.
TEST_F(MainWindowDetails, TheWeatherStationsLinkOpensItsReadings) {
    TFormMarivo6Main &main = MakeRunning();
    LoadServiceObjects();
    IWptWaypoint *office = Waypoint(QStringLiteral("Harbour office"), true);
    ASSERT_NE(office, nullptr);
    // The user's own waypoints have no group: the user shows the ungrouped ones.
    Env().WaypointGroupList->Add(Env().WaypointManager->GetUngroupedGroup());
    Env().ApplyWaypointVisibility();
    Flush();
    Dock("DockablePanelLinkDetails")->hide();
    ClickChart(CentreOn(*office->GetPosition()));
    TFrameLinkDetails *details = Details();
    ASSERT_EQ(details->ContentType(), LinkContent::Waypoint) << details->HTMLViewer->toPlainText().toStdString();
    EXPECT_TRUE(Dock("DockablePanelLinkDetails")->isVisible());

    shelltest::ClickLink(details->HTMLViewer, QStringLiteral("weatherstation:Saltmere"));
    Flush();
    ASSERT_EQ(details->ContentType(), LinkContent::WeatherStation);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Dock("DockablePanelLinkDetails")->windowTitle(), QStringLiteral("Waypoint properties"));
    EXPECT_FALSE(details->ButtonNavigateTo->isVisible());
    const QString page = details->HTMLViewer->toPlainText();
    for (const char *text : {"Name: Saltmere", "Humidity: 81 %", "Air pressure: 1013.2 hPa", "Direction of wind: 225 \u00B0",
                             "Visibility: 12000 m", "Wind gust: ---"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(text))) << text << "\n" << page.toStdString();
    shelltest::SaveScreenshot(Dock("DockablePanelLinkDetails"), QStringLiteral("details-weather-station-page"));

    // The service's next delivery replaces every station: the page is built from the new one.
    LoadServiceObjects();
    SetCurrentLanguage(KvLang::Dutch);
    main.LoadLanguage();
    Flush();
    EXPECT_EQ(details->ContentType(), LinkContent::WeatherStation);
    EXPECT_TRUE(details->HTMLViewer->toPlainText().contains(QStringLiteral("Saltmere")));
    SetCurrentLanguage(KvLang::English);
    main.LoadLanguage();
}

// The chart manager may install a newer edition of the chart product, whose marina and
// guide data then replace what the details panel shows: the panel lets go of it first (and
// keeps its page when nothing was replaced), and the marina opens again from the new data.
TEST_F(LifetimeMainWindowDetails, TheChartManagerLetsThePanelGoOfAReplacedProductDatabase) {
    const struct {
        const char *name;
        bool newerEdition;
    } cases[] = {{"nothing installed", false}, {"a newer edition installed", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TFormMarivo6Main &main = MakeRunning();
        ASSERT_FALSE(Env().WptDBInfos.empty());
        const QString productFile = Env().WptDBInfos.front()->FileName;
        const QString productFolder = QFileInfo(productFile).absolutePath();
        IWptWaypoint *marina = MarinaWaypoint(QStringLiteral("Dunmeer Marina"));
        ASSERT_NE(marina, nullptr);
        const TGeoPoint marinaAt = *marina->GetPosition();
        ClickChart(CentreOn(marinaAt));
        TFrameLinkDetails *details = Details();
        ASSERT_EQ(details->ContentType(), LinkContent::MarinaGuide);

        int asked = 0;
        auto old = TFormChartManager::SetPrompter([&](TFormChartManager &) {
            ++asked;
            if (c.newerEdition) {
                // What the chart manager's installation leaves behind: the product's files anew.
                const QString fresh = testsupport::MakeTempDir(QStringLiteral("newer-edition"));
                QString error;
                EXPECT_TRUE(demo::WriteDemoProduct(demo::BuildDemoNetwork(), fresh, fresh + QStringLiteral("/chart.kap"),
                                                   {}, error))
                    << error.toStdString();
                const QString base = QString::fromLatin1(demo::DemoMarinasIdentifier);
                for (const QString &ext : {QStringLiteral(".wdb"), QStringLiteral(".content")}) {
                    QFile::remove(productFolder + QLatin1Char('/') + base + ext);
                    EXPECT_TRUE(QFile::copy(fresh + QLatin1Char('/') + base + ext, productFolder + QLatin1Char('/') + base + ext));
                }
            }
            return int(QDialog::Rejected);
        });
        main.Action("ActionChartManager")->trigger();
        Flush();
        TFormChartManager::SetPrompter(std::move(old));
        ASSERT_EQ(asked, 1);

        if (c.newerEdition) {
            EXPECT_EQ(details->ContentType(), LinkContent::Nothing);
            EXPECT_TRUE(details->CurrentPage().isEmpty());
            EXPECT_FALSE(details->ButtonNavigateTo->isVisible());
        } else {
            EXPECT_EQ(details->ContentType(), LinkContent::MarinaGuide);
            EXPECT_TRUE(details->CurrentPage().contains(QStringLiteral("Dunmeer Marina")));
        }
        // A language switch rebuilds the page: nothing of the old data may be touched.
        SetCurrentLanguage(KvLang::Dutch);
        main.LoadLanguage();
        SetCurrentLanguage(KvLang::English);
        main.LoadLanguage();
        Flush();

        Dock("DockablePanelLinkDetails")->hide();
        Flush();
        ClickChart(CentreOn(marinaAt));
        EXPECT_EQ(details->ContentType(), LinkContent::MarinaGuide) << details->HTMLViewer->toPlainText().toStdString();
        EXPECT_TRUE(details->CurrentPage().contains(QStringLiteral("Channel 80")));
        Main.reset();
    }
}
