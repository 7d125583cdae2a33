// Route editing: the skipper deletes every point of the edited route in the route table and
// ends the editing before the program got round to the notice of the deleted points; ending
// it deletes the emptied route. The notice still waiting names the route, which is gone when
// it is delivered: the windows get 0 in its place, and the active-route block reads nothing
// freed when it hears of it nor on the skipper's next step; under the sanitizer build such a
// read is reported.
#include "MainWindowScope.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "chartview/FraNavInfo.h"
#include "chartview/FraNavInfoRoute.h"
#include "navenv/MarivoNavEnv.h"
#include "routes/FraRoutes.h"
#include "routes/RteNodeRows.h"
#include "shell/FrmMarivo6Main.h"

#include <KvLibNav6/KvNavEnv.h>
#include <KvLibNav6/KvWaypoints.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QItemSelectionModel>
#include <QTest>
#include <QTreeView>

#include <utility>
#include <vector>

namespace {

class LifetimeRoutePointsDeleted : public shelltest::TMainWindowTest {
protected:
    LifetimeRoutePointsDeleted() : TMainWindowTest(QStringLiteral("lifetime-points-deleted"), mrYes) {}
};

}  // namespace

TEST_F(LifetimeRoutePointsDeleted, EndingTheEditThatEmptiedTheRouteBeforeTheNoticeArrives) {
    MakeRunning();
    IWptRoute *route = MarinaRoute("Saltmere Yacht Haven", "Dunmeer Marina");
    ASSERT_NE(route, nullptr);
    Env().RenameRoute(route, QStringLiteral("Emptied"));
    const TGUID guid = *route->GetGUID();
    Main->SelectRoute(route);
    Flush();

    // The active-route block lists the route; Routes -> Edit route opens it in the route table.
    Main->SetPanelVisible(QStringLiteral("DockablePanelNavInfo"), true);
    Flush();
    auto *explorer = Main->Panel(QStringLiteral("DockablePanelNavInfo"))->findChild<TFrameNavInfo *>();
    ASSERT_NE(explorer, nullptr);
    TFrameNavInfoRoute *block = explorer->RouteBlock();
    ASSERT_NE(block, nullptr);
    block->FillRouteList();
    ASSERT_GE(block->RouteCombo()->findText(QStringLiteral("Emptied")), 0);
    QAction *edit = shelltest::UserAction(*Main, "ActionRouteEdit");
    ASSERT_NE(edit, nullptr);
    edit->trigger();
    Flush();
    ASSERT_EQ(Env().EditedRoute.get(), route);
    if (!Main->PanelShown(QStringLiteral("DockablePanelRoute"))) {
        Main->Action("ActionRouteEditOverview")->trigger();
        Flush();
    }
    auto *table = Main->Panel(QStringLiteral("DockablePanelRoute"))->findChild<TFrameRoutes *>();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->Route(), route);
    shelltest::THeardNotifications heard(*Main);

    // Every row selected and Delete pressed, answered Yes; at once the skipper clicks Edit
    // route again, which ends the editing: nothing ran in between.
    QTreeView *tree = table->Tree();
    tree->setFocus();
    tree->selectAll();
    int pointRows = 0;
    for (const TRteNodeData &row : table->Rows()) pointRows += row.Kind == RteNodeKind::RoutePoint;
    ASSERT_EQ(pointRows, route->GetPointCount()) << "the table lists every point";
    QTest::keyClick(tree, Qt::Key_Delete);
    ASSERT_EQ(route->GetPointCount(), 0) << "the points were deleted";
    ASSERT_EQ(heard.Count(NavNotify::RoutePointsDeleted), 0) << "the notice waits in the queue";
    edit->trigger();
    EXPECT_EQ(Env().EditedRoute.get(), nullptr);
    int32_t index = -1;
    EXPECT_FALSE(Env().WaypointManager->FindRoute(guid, index)) << "ending the edit deleted the emptied route";
    Flush();

    ASSERT_GE(heard.Count(NavNotify::RoutePointsDeleted), 1) << "the notice was delivered";
    for (const auto &n : heard.Heard)
        if (n.Code == NavNotify::RoutePointsDeleted) {
            EXPECT_EQ(n.P2, 0) << "the deleted route is not named";
        }
    EXPECT_LT(block->RouteCombo()->findText(QStringLiteral("Emptied")), 0) << "the block no longer lists the route";

    // The skipper's next step on the block: each entry of its list chosen, the block painted.
    ChooseEachRoute(block->RouteCombo(), explorer);
    explorer->repaint();
}
