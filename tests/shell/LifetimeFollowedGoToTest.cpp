// The own ship frees the go-to route it follows, points and all, whenever that following ends:
// stopped by the skipper, ended by the ship's arrival, or ended because the skipper deleted its
// target. The skipper here makes a go-to with "Navigate to waypoint" on the chart, opens it in
// the route table with Routes -> Edit route and then deletes its target or all its points,
// stops it, lets the ship arrive, or leaves the delete question open while the ship arrives.
// Whatever the path, nothing reads the freed route (under the sanitizer build such a read is
// reported), nothing of the user's routes is deleted, and the skipper is told when the route
// went with its following.
#include "MainWindowScope.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "base/dialogs/FrmMsg.h"
#include "base/strings/KvStrUtils.h"
#include "base/waypoints/KvWaypoints.h"
#include "chartview/NavViewerControl.h"
#include "navenv/MarivoNavEnv.h"
#include "navenv/MarivoNavEnvTexts.h"
#include "navenv/MarivoUtils.h"
#include "routes/FraRoutes.h"
#include "routes/RteNodeRows.h"
#include "shell/FrmMarivo6Main.h"

#include <KvLibNav6/KvNavBoat.h>
#include <KvLibNav6/KvNavEnv.h>
#include <KvLibNav6/KvWaypoints.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTest>
#include <QTreeView>

#include <functional>

namespace {

class LifetimeFollowedGoTo : public shelltest::TMainWindowTest {
protected:
    LifetimeFollowedGoTo() : TMainWindowTest(QStringLiteral("lifetime-followed-goto"), mrYes) {}

    void SetUp() override {
        TMainWindowTest::SetUp();
        // Every box noted and answered Yes; the first one after Armed was set runs Midway first,
        // as if time passed while the skipper read it.
        UseMessageBoxes([this](TMessageForm &form) {
            Messages << form.MessageLabel()->text();
            if (Armed) {
                Armed = false;
                if (Midway) Midway();
            }
            return Answer;
        });
        MakeRunning();
        Env().WaypointGroupList->Add(Env().WaypointManager->GetUngroupedGroup());
        Env().ApplyWaypointVisibility();
        Env().Loop->SetManualClock(true);
    }

    void Tick(int seconds = 1) {
        for (int i = 0; i < seconds; ++i) Env().Loop->Advance(1.0f);
        Flush();
    }

    // The ship sailing in the simulator a little south of the user's "Harbour office", and
    // "Navigate to waypoint" chosen on it in the chart's menu: the go-to route then followed.
    IWptRoute *NavigateToOffice() {
        IWptWaypoint *office = DemoWaypoint(QStringLiteral("Harbour office"), true);
        if (!office) {
            ADD_FAILURE() << "no Harbour office among the user's waypoints";
            return nullptr;
        }
        Target = *office->GetPosition();
        Env().Boat->SetPosition(TGeoPoint{Target.Lat - 3e-5, Target.Lon});
        if (!Env().Boat->GetNavigationState() && !Env().StartNavigation(true)) {
            ADD_FAILURE() << "the ship does not sail";
            return nullptr;
        }
        Tick();
        const QPoint at = MouseOn(Target, [&] { return Viewer()->GetWaypointAtMouse() == office; });
        if (!RunChartMenuItem(at, QStringLiteral("Navigate to waypoint"))) return nullptr;
        Flush();
        IWptRoute *route = Env().GetActiveRoute();
        EXPECT_NE(route, nullptr) << "a go-to route is followed";
        if (route) {
            Guid = *route->GetGUID();
            Name = WptObjectGetName(route);
        }
        return route;
    }

    // The route table shown, the route chosen in its list, then selected and opened with
    // Routes -> Edit route: the table lists its points for editing.
    TFrameRoutes *EditInRouteTable(IWptRoute *route) {
        Main->SetPanelVisible(QStringLiteral("DockablePanelRoute"), true);
        Flush();
        auto *table = Main->Panel(QStringLiteral("DockablePanelRoute"))->findChild<TFrameRoutes *>();
        if (!table) {
            ADD_FAILURE() << "no route table";
            return nullptr;
        }
        // The list as the table fills it: a go-to joins it with the next change of the routes.
        table->FillRouteList();
        QComboBox *list = table->RouteCombo();
        const int index = list->findData(GUIDToStr(Guid));
        EXPECT_GE(index, 0) << "the route table lists the go-to";
        list->setCurrentIndex(index);
        emit list->activated(index);
        Flush();
        Main->SelectRoute(route);
        QAction *edit = shelltest::UserAction(*Main, "ActionRouteEdit");
        if (!edit) return nullptr;
        edit->trigger();
        Flush();
        EXPECT_EQ(Env().EditedRoute.get(), route) << "the go-to is edited";
        EXPECT_EQ(table->Route(), route);
        EXPECT_FALSE(table->RouteChoiceVisible()) << "the table edits the route's points";
        return table;
    }

    // The rows of the route's points that pick chooses, selected as the user selects them.
    static void SelectPointRows(TFrameRoutes &table, const std::function<bool(IWptRoutePoint *)> &pick) {
        QTreeView *tree = table.Tree();
        tree->setFocus();
        tree->clearSelection();
        for (int i = 0; i < int(table.Rows().size()); ++i) {
            const TRteNodeData &row = table.Rows()[size_t(i)];
            if (row.Kind == RteNodeKind::RoutePoint && row.Point && pick(row.Point))
                tree->selectionModel()->select(tree->model()->index(i, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }

    // A go-to made and edited in the route table, and the rows of the points pick chooses
    // (given the route and the point) selected there; nullptr when that fails.
    TFrameRoutes *GoToWithRowsSelected(const std::function<bool(IWptRoute *, IWptRoutePoint *)> &pick) {
        IWptRoute *route = NavigateToOffice();
        TFrameRoutes *table = route ? EditInRouteTable(route) : nullptr;
        if (table) SelectPointRows(*table, [&](IWptRoutePoint *p) { return pick(route, p); });
        return table;
    }
    // Delete pressed in the table, the question answered Yes; then the go-to has gone with its
    // following, nothing of the user's was deleted, and the skipper read why, last.
    void DeleteAndExpectTheGoToGone(TFrameRoutes &table) {
        const int32_t userRoutes = UserRouteCount();
        const qsizetype told = Messages.size();
        QTest::keyClick(table.Tree(), Qt::Key_Delete);
        Flush();
        EXPECT_EQ(Env().GetActiveRoute(), nullptr) << "the following ended";
        EXPECT_FALSE(GoToExists()) << "the go-to went with its following";
        EXPECT_EQ(Env().EditedRoute.get(), nullptr) << "no freed route is edited";
        EXPECT_EQ(UserRouteCount(), userRoutes) << "nothing of the user's was deleted";
        EXPECT_GE(Messages.size(), told + 2) << "the question, then what happened";
        EXPECT_EQ(Messages.back(), Told());
        PaintAll();
        EXPECT_TRUE(Main->isVisible());
    }

    bool GoToExists() {
        int32_t index = -1;
        return Env().WaypointManager->FindRoute(Guid, index);
    }
    int32_t UserRouteCount() { return Env().UserDatabase->GetRouteCount(); }
    QString Told() const { return LanguageText(NavEnvText::RouteWentWithFollowing).arg(Name); }

    // The ship put on the target and the loop run until the following ends.
    void Arrive() {
        Env().Boat->SetPosition(Target);
        for (int i = 0; i < 10 && Env().GetActiveRoute(); ++i) {
            Env().Loop->Advance(1.0f);
            QCoreApplication::processEvents();
        }
    }

    // What the window shows painted once more: a freed route would be read now.
    void PaintAll() {
        Main->repaint();
        for (QDockWidget *dock : Main->findChildren<QDockWidget *>())
            if (dock->isVisible()) dock->repaint();
        Flush();
        Tick(2);
    }

    TGeoPoint Target{};
    TGUID Guid{};
    QString Name;
    bool Armed = false;
    std::function<void()> Midway;
};

}  // namespace

// Delete on the target's row ends the following at once (the go-to has no point left to go
// to); with every row selected the same. The own ship lets go of the route then, its points
// with it: they are not deleted a second time, and the skipper reads why they are gone.
TEST_F(LifetimeFollowedGoTo, DeletingItsTargetOrAllItsPointsEndsTheFollowingAndTellsTheSkipper) {
    struct Case {
        const char *name;
        bool allRows;
    };
    const Case cases[] = {{"the target's row", false}, {"every row", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TFrameRoutes *table = GoToWithRowsSelected(
            [&](IWptRoute *route, IWptRoutePoint *p) { return c.allRows || p == route->GetLastPoint(); });
        ASSERT_NE(table, nullptr);
        DeleteAndExpectTheGoToGone(*table);
    }
}

// The followed go-to is edited in the route table when its following ends: Routes -> Stop
// current route, or the ship reaching its target. Its editing ends with it; no route is edited anew.
TEST_F(LifetimeFollowedGoTo, TheEditedGoToEndsWithItsFollowingWhenStoppedOrReached) {
    struct Case {
        const char *name;
        bool stopFromTheMenu;
    };
    const Case cases[] = {{"Routes -> Stop current route", true}, {"the ship reaches its target", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        IWptRoute *route = NavigateToOffice();
        ASSERT_NE(route, nullptr);
        ASSERT_NE(EditInRouteTable(route), nullptr);
        if (c.stopFromTheMenu) {
            // While a route is followed the menu's start entry stops it.
            QAction *stop = shelltest::UserAction(*Main, "ActionRouteStart");
            ASSERT_NE(stop, nullptr);
            EXPECT_EQ(stop->text(), QStringLiteral("Stop current route"));
            stop->trigger();
            Flush();
        } else {
            Arrive();
            Flush();
        }

        EXPECT_EQ(Env().GetActiveRoute(), nullptr) << "the following ended";
        EXPECT_FALSE(GoToExists()) << "the go-to went with its following";
        EXPECT_EQ(Env().EditedRoute.get(), nullptr) << "the freed go-to is not edited again";
        EXPECT_FALSE(Main->Action("ActionRouteEdit")->isChecked()) << "route editing is off";
        PaintAll();
        EXPECT_TRUE(Main->isVisible());
    }
}

// The skipper presses Delete on a go-to's point (the start, not the target) or on all its
// rows and leaves the question open; the ship reaches the target meanwhile, and the own ship
// lets go of its route. Yes then deletes nothing, and the skipper reads why.
TEST_F(LifetimeFollowedGoTo, ADeleteQuestionLeftOpenWhileTheShipArrivesDeletesNothingFreed) {
    struct Case {
        const char *name;
        bool allRows;
    };
    const Case cases[] = {{"the start's row", false}, {"every row", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TFrameRoutes *table = GoToWithRowsSelected([&](IWptRoute *route, IWptRoutePoint *p) {
            return c.allRows || (p == route->GetPoint(0) && p != route->GetLastPoint());
        });
        ASSERT_NE(table, nullptr);
        bool arrived = false;
        Midway = [&] {
            Arrive();
            arrived = !Env().GetActiveRoute() && !GoToExists();
        };
        Armed = true;
        DeleteAndExpectTheGoToGone(*table);
        EXPECT_TRUE(arrived) << "the ship arrived while the question was open, and the go-to went";
    }
}
