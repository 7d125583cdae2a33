// The panels of the real main window on the demo data never use an object its owner has
// freed: a waypoint deleted from the chart, a route deleted with its plan. Each
// case shows the object first, frees it the way the user or the program does, then does
// what the skipper does next (Navigate to, another language, a section opened); under the
// sanitizer build any use of freed memory is reported. A renamed waypoint's page follows
// the new name.
#include "MainWindowScope.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "base/dialogs/KvMsgBox.h"
#include "base/waypoints/KvWaypoints.h"
#include "chartview/FraNavRoute.h"
#include "chartview/FraViewer.h"
#include "chartview/NavViewerControl.h"
#include "navenv/KvWWNetwork.h"
#include "navenv/MarivoNavEnv.h"
#include "navenv/MarivoNavEnvWptDBInfo.h"
#include "objectinfo/FraLinkDetails.h"
#include "objectinfo/FraLinkDetailsStruct.h"
#include "objectinfo/MarinaGuidePage.h"
#include "online/FrmChartManager.h"
#include "routes/FraRoutes.h"
#include "routes/FrmWaypointEdit.h"
#include "routes/RteNodeRows.h"
#include "shell/FrmMarivo6Main.h"

#include <KvLibNav6/KvGeodesy.h>
#include <KvLibNav6/KvLanguage.h>
#include <KvLibNav6/KvWWNetwork.h>
#include <KvLibNav6/KvWaypoints.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDockWidget>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <functional>

namespace {

class LifetimeMainWindowObjects : public shelltest::TMainWindowTest {
public:
    LifetimeMainWindowObjects() : TMainWindowTest(QStringLiteral("lifetime"), mrYes) {
        ChartOnStart = true;
        CancelDialog<TFormChartManager>();
    }
    QDockWidget *Dock(const char *name) { return Main->Panel(QString::fromLatin1(name)); }
    TFrameLinkDetails *Details() { return Dock("DockablePanelLinkDetails")->findChild<TFrameLinkDetails *>(); }
    TFrameLinkDetailsStruct *Structs() {
        return Dock("DockablePanelLinkDetailsStruct")->findChild<TFrameLinkDetailsStruct *>();
    }
    TFrameViewer *Frame() { return Main->ViewerMain()->Frame(); }
    IWptWaypoint *Waypoint(const QString &name, bool users) { return DemoWaypoint(name, users); }
    void ClickChart(QPoint at) {
        // Two clicks at one spot in quick succession would be a double click.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mouseClick(Viewer(), Qt::LeftButton, {}, at);
        Flush();
    }
    // The user's "Harbour office", shown on the chart and clicked: its page in the panel.
    IWptWaypoint *ShowHarbourOffice(QPoint &at) {
        IWptWaypoint *office = Waypoint(QStringLiteral("Harbour office"), true);
        if (!office) return nullptr;
        // The user's own waypoints have no group: the user shows the ungrouped ones.
        Env().WaypointGroupList->Add(Env().WaypointManager->GetUngroupedGroup());
        Env().ApplyWaypointVisibility();
        Flush();
        auto found = [&] { return Viewer()->GetWaypointAtMouse() == office; };
        ClickChart(MouseOn(*office->GetPosition(), found));
        // The panel that opened narrowed the chart: the waypoint's pixel is found again.
        at = MouseOn(*office->GetPosition(), found);
        return office;
    }
    bool RunMenuItem(QPoint at, const QString &text) { return RunChartMenuItem(at, text); }
    // What the skipper does next on both panels: Navigate to, another language and back,
    // a section of each page opened and closed.
    void UseThePanels() {
        for (QPushButton *button : {Structs()->ButtonNavigateTo, Details()->ButtonNavigateTo})
            if (button->isVisible()) {
                QTest::mouseClick(button, Qt::LeftButton);
                Flush();
            }
        shelltest::SwitchLanguage(*Main, QStringLiteral("Nederlands"));
        Flush();
        Structs()->HandleLink(QStringLiteral("genshow"));
        Structs()->HandleLink(QStringLiteral("passhow"));
        Details()->HandleLink(QString::fromLatin1(MarinaMoreLink));
        shelltest::SwitchLanguage(*Main, QStringLiteral("English"));
        Flush();
    }
    void ExpectDetailsEmpty() {
        TFrameLinkDetails *details = Details();
        EXPECT_EQ(details->ContentType(), LinkContent::Nothing);
        EXPECT_TRUE(details->CurrentPage().isEmpty()) << details->CurrentPage().toStdString();
        EXPECT_FALSE(details->ButtonNavigateTo->isVisible());
    }
};

}  // namespace

// The user's waypoint on the details panel, deleted from the chart: the page empties at
// once, and nothing the skipper does next reaches the freed waypoint.
void DeleteTheShownWaypoint(LifetimeMainWindowObjects &t,
                            const std::function<bool(LifetimeMainWindowObjects &, QPoint)> &remove) {
    t.MakeRunning();
    QPoint at;
    IWptWaypoint *office = t.ShowHarbourOffice(at);
    ASSERT_NE(office, nullptr);
    ASSERT_EQ(t.Details()->ContentType(), LinkContent::Waypoint) << t.Details()->CurrentPage().toStdString();
    ASSERT_TRUE(t.Details()->ButtonNavigateTo->isVisible());

    ASSERT_TRUE(remove(t, at));
    EXPECT_EQ(t.Waypoint(QStringLiteral("Harbour office"), true), nullptr) << "deleted";
    t.ExpectDetailsEmpty();
    t.UseThePanels();
    t.ExpectDetailsEmpty();
    shelltest::SaveScreenshot(t.Dock("DockablePanelLinkDetails"), QStringLiteral("details-deleted-waypoint"));
    EXPECT_EQ(t.Messages.size(), 1) << "only the question: " << t.Messages.join(QLatin1Char('\n')).toStdString();
}

TEST_F(LifetimeMainWindowObjects, AWaypointDeletedThroughTheChartsMenuEmptiesItsPage) {
    DeleteTheShownWaypoint(*this, [](LifetimeMainWindowObjects &t, QPoint at) {
        return t.RunMenuItem(at, QStringLiteral("Delete waypoint..."));
    });
}

TEST_F(LifetimeMainWindowObjects, AWaypointDeletedWithTheDeleteKeyEmptiesItsPage) {
    DeleteTheShownWaypoint(*this, [](LifetimeMainWindowObjects &t, QPoint at) {
        QAction *edit = shelltest::UserAction(*t.Main, "ActionWaypointEdit");
        if (!edit) return false;
        edit->trigger();
        t.Flush();
        t.ClickChart(at);
        EXPECT_NE(t.Viewer()->GetSelectedWaypoint(), nullptr) << "the click selects the waypoint";
        QTest::keyClick(t.Viewer(), Qt::Key_Delete);
        t.Flush();
        return true;
    });
}

// A route deleted from the chart's menu goes with its plan: the details page of its marina,
// opened from the route table's row, and the route-navigation window let go of it.
TEST_F(LifetimeMainWindowObjects, ARouteDeletedFromTheChartLeavesItsMarinaRowsPageNothingFreed) {
    MakeRunning();
    IWptRoute *route = MarinaRoute("Saltmere Yacht Haven", "Dunmeer Marina");
    ASSERT_NE(route, nullptr);
    Env().SelectRoute(route);
    Main->Action("ActionRouteOverview")->trigger();
    Flush();
    auto *table = Main->Panel(QStringLiteral("DockablePanelRoute"))->findChild<TFrameRoutes *>();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->Route(), route);
    int marinaRow = -1;
    for (int i = 0; i < int(table->Rows().size()) && marinaRow < 0; ++i)
        if (table->Rows()[size_t(i)].Kind == RteNodeKind::Marina && table->Rows()[size_t(i)].Waypoint) marinaRow = i;
    ASSERT_GE(marinaRow, 0) << "the route passes a marina";
    QTreeView *tree = table->Tree();
    const QModelIndex index = tree->model()->index(marinaRow, 1);
    tree->scrollTo(index);
    const QPoint row = tree->visualRect(index).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, row);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, row);
    Flush();
    const int shown = Details()->ContentType();
    ASSERT_NE(shown, LinkContent::Nothing) << "the marina row opens a page";

    IWptRoutePoint *first = route->GetPoint(0);
    const TRoutePosition *p = first->GetPosition();
    ASSERT_NE(p, nullptr);
    const QPoint at = MouseOn(TGeoPoint{p->Lat, p->Lon}, [&] {
        return Viewer()->GetRouteAtMouse() == route || Viewer()->GetRoutePointAtMouse() == first;
    });
    ASSERT_TRUE(RunMenuItem(at, QStringLiteral("Delete route...")));
    EXPECT_EQ(Env().SelectedRoute, nullptr);
    // A page of the plan's own marina waypoint empties; a guide or point-of-interest page
    // outlives the route.
    if (shown == LinkContent::Waypoint) ExpectDetailsEmpty();
    else EXPECT_EQ(Details()->ContentType(), shown);
    auto *window = Main->Panel(QStringLiteral("DockablePanelNavInfoRoute"))->findChild<TFrameNavRoute *>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->NextObject(), nullptr);
    UseThePanels();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, row);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, row);
    Flush();
    EXPECT_EQ(Messages.size(), 1) << "only the question: " << Messages.join(QLatin1Char('\n')).toStdString();
}

// "WP001" renamed "Ankerplatz" in the waypoint properties: the details page that shows it
// says the new name at once.
TEST_F(LifetimeMainWindowObjects, ARenamedWaypointsPageShowsItsNewName) {
    MakeRunning();
    QPoint at;
    IWptWaypoint *office = ShowHarbourOffice(at);
    ASSERT_NE(office, nullptr);
    ASSERT_EQ(Details()->ContentType(), LinkContent::Waypoint);
    ASSERT_TRUE(Details()->HTMLViewer->toPlainText().contains(QStringLiteral("Harbour office")));
    Prompt<TFormWaypointEdit>([](TFormWaypointEdit &form) {
        form.EditName->setText(QStringLiteral("Ankerplatz"));
        form.accept();
        return form.result();
    });
    ASSERT_TRUE(RunMenuItem(at, QStringLiteral("Edit waypoint...")));
    EXPECT_EQ(WptObjectGetName(office), QStringLiteral("Ankerplatz"));
    const QString page = Details()->HTMLViewer->toPlainText();
    EXPECT_TRUE(page.contains(QStringLiteral("Name: Ankerplatz"))) << page.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("Name: Harbour office"))) << page.toStdString();
    shelltest::SaveScreenshot(Dock("DockablePanelLinkDetails"), QStringLiteral("details-renamed-waypoint"));
}

// "Edit waypoint..." open while the waypoint goes beneath it (an update run inside the
// dialog's loop frees it): OK writes nothing to it and the dialog closes; the page that
// showed it shows nothing.
TEST_F(LifetimeMainWindowObjects, EditWaypointOkAfterItsWaypointWasFreedWritesNothingFreed) {
    MakeRunning();
    QPoint at;
    IWptWaypoint *office = ShowHarbourOffice(at);
    ASSERT_NE(office, nullptr);
    int result = -1;
    Prompt<TFormWaypointEdit>([&](TFormWaypointEdit &form) {
        form.EditName->setText(QStringLiteral("Ankerplatz"));
        int32_t err = 0;
        office->DeleteFromDatabase(err);
        EXPECT_EQ(err, 0);
        Flush();
        form.ButtonOk->click();
        result = form.result();
        return result;
    });
    ASSERT_TRUE(RunMenuItem(at, QStringLiteral("Edit waypoint...")));
    EXPECT_EQ(result, int(QDialog::Accepted)) << "OK closes the dialog";
    EXPECT_EQ(Waypoint(QStringLiteral("Ankerplatz"), true), nullptr);
    EXPECT_EQ(Waypoint(QStringLiteral("Harbour office"), true), nullptr);
    ExpectDetailsEmpty();
}
