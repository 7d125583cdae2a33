// A new route started over a followed one replaces it without a word, whichever command starts
// it; a route the skipper deleted, or that the own ship let go of, is gone from every list at
// once and cannot be started again, also while its free still waits for an open dialog. The
// real main window on the demo data, the ship sailing in the simulator on the manual clock.
#include "MainWindowScope.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "base/dialogs/FrmMsg.h"
#include "base/dialogs/FrmSelectDateTime.h"
#include "base/strings/KvStrUtils.h"
#include "base/waypoints/KvWaypoints.h"
#include "chartview/FraViewer.h"
#include "chartview/NavViewerControl.h"
#include "navenv/MarivoNavEnvTexts.h"
#include "navenv/MarivoUtils.h"
#include "navenv/ReleaseGate.h"
#include "routes/FraRoutes.h"
#include "routes/FrmRouteManager.h"
#include "routes/FrmRoutePointSelect.h"
#include "routes/FrmRouteVisitEdit.h"
#include "routes/RouteManagerModel.h"
#include "shell/FrmMarivo6Main.h"

#include <KvLibNav6/KvNavBoat.h>
#include <KvLibNav6/KvNavBoatLetGo.h>
#include <KvLibNav6/KvWaypoints.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDockWidget>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>

#include <algorithm>
#include <functional>
#include <tuple>
#include <vector>

namespace {

class MainWindowRouteReplaced : public shelltest::TMainWindowTest {
protected:
    MainWindowRouteReplaced() : TMainWindowTest(QStringLiteral("routereplaced"), mrYes) { ChartOnStart = true; }
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(TMainWindowTest::SetUp());
        MakeRunning();
        ASSERT_TRUE(WaitForChart());
        ASSERT_TRUE(SailFromTheHaven());
        Tick();
    }

    void Tick(int seconds = 1) {
        for (int i = 0; i < seconds; ++i) Env().Loop->Advance(1.0f);
        Flush();
    }

    // Routes -> "Route planner": the name typed into the search with only the filter at that
    // position ticked, the start left at the own position, for a later departure the time
    // chosen with "Choose..." (the offered tomorrow at 10:00), OK; the route then followed
    // (none after a later departure, which only plans it).
    static constexpr int Places = 1, Marinas = 3;
    IWptRoute *PlanTo(const QString &name, int filter, bool later = false) {
        bool accepted = false;
        Prompt<TFormSelectDateTime>([](TFormSelectDateTime &d) {
            d.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
            QTest::mouseClick(d.ButtonOK, Qt::LeftButton);
            return d.result();
        });
        Prompt<TFormRoutePointSelect>([&](TFormRoutePointSelect &f) {
            f.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
            if (later) {
                QTest::mouseClick(f.ButtonStartTimeCustom, Qt::LeftButton);
                EXPECT_GT(f.DepartureTime(), 0.0) << "a departure chosen";
            }
            QListWidget *filters = f.CheckListBoxSearchTypes;
            for (int i = 0; i < filters->count(); ++i)
                filters->item(i)->setCheckState(i == filter ? Qt::Checked : Qt::Unchecked);
            QLineEdit *search = f.ComboSearch1->lineEdit();
            search->setFocus();
            search->selectAll();
            QTest::keyClicks(search, name);
            EXPECT_EQ(f.Slot(TFormRoutePointSelect::SlotTo).Name, name);
            for (int i = 0; i < 3 && f.result() == 0 && f.ButtonOk->isEnabled(); ++i)
                QTest::mouseClick(f.ButtonOk, Qt::LeftButton);
            accepted = f.result() == QDialog::Accepted;
            return f.result();
        });
        ChooseMenuItem("MenuItemRouteNavigateTo");
        Tick(2);
        EXPECT_TRUE(accepted) << "the planner took " << name.toStdString();
        return Env().GetActiveRoute();
    }

    IWptRoute *NavigateToMousePosition(const TGeoPoint &place) {
        const QPoint at = CentreOn(place);
        QTest::mouseMove(Viewer(), at);
        if (!RunChartMenuItem(at, QStringLiteral("Navigate to mouse position"))) return nullptr;
        Tick(2);
        return Env().GetActiveRoute();
    }

    // What the skipper read that told of a following's end.
    QStringList StopsTold() const {
        QStringList told;
        for (const QString &m : Messages)
            if (m.startsWith(QStringLiteral("Route following has stopped")) || m.contains(QStringLiteral("reached the end")))
                told << m;
        return told;
    }

    static std::string DeletedTold(const QString &name) {
        return LanguageText(NavEnvText::FollowingEndedRouteDeleted).arg(name).toStdString();
    }

    // The route's row selected in the route manager and Delete pressed (the question answered
    // by the test's prompter); false, with a failure, when the manager does not list it.
    static bool PressDeleteOn(TFormRouteManager &form, const TGUID &guid) {
        const QModelIndex row = form.Model()->FindRoute(guid);
        EXPECT_TRUE(row.isValid()) << "the manager lists the followed route";
        if (!row.isValid()) return false;
        form.ListView->selectionModel()->select(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        form.ListView->setCurrentIndex(row);
        QTest::mouseClick(form.ButtonDelete, Qt::LeftButton);
        return true;
    }

    bool Listed(const TGUID &guid) {
        int32_t index = -1;
        return Env().WaypointManager->FindRoute(guid, index);
    }
};

}  // namespace

// The route planner's OK, "Navigate to mouse position" and "Navigate to waypoint", each while
// another route is followed: the new route is followed and the old one ends without a message,
// also where the program deletes its previous navigate-to. Deleting the followed route in the
// route manager is still told, once.
TEST_F(MainWindowRouteReplaced, ANewRouteReplacesTheFollowedOneWithoutAWordAndADeleteIsStillTold) {
    IWptWaypoint *office = DemoWaypoint(QStringLiteral("Harbour office"), true);
    IWptWaypoint *dunmeer = DemoWaypoint(QStringLiteral("Dunmeer Marina"), false);
    ASSERT_NE(office, nullptr);
    ASSERT_NE(dunmeer, nullptr);
    const TGeoPoint *d = dunmeer->GetPosition();
    struct Step {
        const char *name;
        std::function<IWptRoute *()> start;
    };
    const Step steps[] = {
        {"the route planner", [&] { return PlanTo(QStringLiteral("Dunmeer Marina"), Marinas); }},
        {"the route planner again", [&] { return PlanTo(QStringLiteral("Kesselham"), Places); }},
        {"Navigate to mouse position", [&] { return NavigateToMousePosition(TGeoPoint{d->Lat, d->Lon}); }},
        {"Navigate to waypoint", [&] { return GoToWaypointOnTheChart(office); }},
        {"Navigate to mouse position again", [&] { return NavigateToMousePosition(TGeoPoint{d->Lat, d->Lon}); }},
    };
    QString previousName;
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        IWptRoute *before = Env().GetActiveRoute();
        IWptRoute *route = s.start();
        ASSERT_NE(route, nullptr) << "a route is followed";
        EXPECT_NE(route, before) << "the new route, not the old one";
        EXPECT_EQ(StopsTold().join(u'|').toStdString(), "") << "after " << previousName.toStdString();
        previousName = RouteShownName(route);
    }

    IWptRoute *followed = Env().GetActiveRoute();
    const TGUID guid = *followed->GetGUID();
    const QString name = RouteShownName(followed);
    Prompt<TFormMsg>([](TFormMsg &) { return int(QDialog::Accepted); });
    Prompt<TFormRouteManager>([&](TFormRouteManager &form) {
        PressDeleteOn(form, guid);
        return int(QDialog::Rejected);
    });
    ChooseMenuItem("MenuItemRouteManager");
    Flush();
    EXPECT_EQ(Env().GetActiveRoute(), nullptr);
    EXPECT_EQ(StopsTold().join(u'|').toStdString(), DeletedTold(name)) << "told once";
}

// The followed go-to deleted in the route manager, which stays open (modal, as the program
// shows it, so the own ship's free of the route waits): the manager lists it no more, and a
// click on its row, were it still listed, and Start start nothing of it. Once the manager has
// closed, the route is freed.
TEST_F(MainWindowRouteReplaced, AGoToDeletedInTheOpenRouteManagerIsNotListedAndCannotBeStarted) {
    IWptRoute *route = GoToWaypointOnTheChart(DemoWaypoint(QStringLiteral("Harbour office"), true));
    ASSERT_NE(route, nullptr);
    const TGUID guid = *route->GetGUID();
    const QString name = RouteShownName(route);
    Prompt<TFormMsg>([](TFormMsg &) { return int(QDialog::Accepted); });
    bool waited = false, listedAfter = true, started = false;
    Prompt<TFormRouteManager>([&](TFormRouteManager &form) {
        form.setWindowModality(Qt::ApplicationModal);
        form.show();
        Flush();
        if (!PressDeleteOn(form, guid)) return int(QDialog::Rejected);
        Tick(2);
        waited = NavBoatHasLetGo(Env().Boat, nullptr);
        const QModelIndex row = form.Model()->FindRoute(guid).siblingAtColumn(RouteManagerColumn::Name);
        listedAfter = row.isValid();
        shelltest::SaveScreenshot(&form, QStringLiteral("route-manager-goto-deleted"));
        if (listedAfter) {
            form.ListView->scrollTo(row);
            QTest::mouseClick(form.ListView->viewport(), Qt::LeftButton, {}, form.ListView->visualRect(row).center());
        }
        QTest::mouseClick(form.ButtonStartStop, Qt::LeftButton);
        started = form.Result().Action == RouteManagerAction::Start;
        if (form.isVisible()) form.ButtonClose->click();
        return form.result();
    });
    ChooseMenuItem("MenuItemRouteManager");
    Tick(2);
    EXPECT_TRUE(waited) << "the free waited for the open manager";
    EXPECT_FALSE(listedAfter) << "the deleted go-to left the open manager's list";
    EXPECT_FALSE(started) << "Start chose a route with the deleted go-to's row gone";
    EXPECT_FALSE(Listed(guid));
    IWptRoute *now = Env().GetActiveRoute();
    EXPECT_TRUE(now == nullptr || RouteShownName(now) != name) << "the deleted go-to is followed again";
    EXPECT_EQ(StopsTold().join(u'|').toStdString(), DeletedTold(name)) << "told once";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !NavBoatHasLetGo(Env().Boat, nullptr); }, testsupport::PatientWaitMs))
        << "freed once the manager closed";
}

// The followed go-to shown in the route table, then the ship reaches its target, with nothing
// else open or while a dialog is (the own ship's free of the route waits for it then): the table
// shows none of its rows any more, its list drops it, and Routes -> "Start selected route" is
// not offered; likewise once the dialog has closed.
TEST_F(MainWindowRouteReplaced, AGoToReachedWithTheRouteTableOpenLeavesTheTableAndCannotBeStarted) {
    IWptWaypoint *office = DemoWaypoint(QStringLiteral("Harbour office"), true);
    ASSERT_NE(office, nullptr);
    QAction *start = Main->Action("ActionRouteStart");
    ASSERT_NE(start, nullptr);
    for (const bool dialogOpen : {false, true}) {
        SCOPED_TRACE(dialogOpen ? "a dialog open while the ship arrives" : "nothing open");
        // A little south of the office, sailing.
        Env().Boat->SetPosition(TGeoPoint{office->GetPosition()->Lat - 3e-5, office->GetPosition()->Lon});
        Tick();
        IWptRoute *route = GoToWaypointOnTheChart(office);
        ASSERT_NE(route, nullptr);
        const TGUID guid = *route->GetGUID();
        TFrameRoutes *table = ShowInRouteTable(route);
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->Route(), route);
        ASSERT_FALSE(table->Rows().empty()) << "the table lists the go-to's points";
        const auto gone = [&](const char *when) {
            SCOPED_TRACE(when);
            EXPECT_EQ(table->Route(), nullptr);
            EXPECT_TRUE(std::none_of(table->Rows().begin(), table->Rows().end(), [&](const TRteNodeData &row) {
                return row.Point && row.Point->GetRoute() == route;
            })) << "rows of the go-to";
            EXPECT_EQ(table->RouteCombo()->findData(GUIDToStr(guid)), -1) << "the table's list drops it";
            EXPECT_FALSE(Listed(guid));
            EXPECT_EQ(Env().SelectedRoute.get(), nullptr);
            EXPECT_FALSE(start->isEnabled()) << "nothing to start";
        };

        QDialog dialog(Main.get());
        if (dialogOpen) {
            dialog.setWindowModality(Qt::ApplicationModal);
            dialog.show();
            Flush();
            ASSERT_FALSE(releasegate::NothingOpen());
        }
        Env().Boat->SetPosition(*office->GetPosition());
        for (int i = 0; i < 10 && Env().GetActiveRoute(); ++i) Tick();
        ASSERT_EQ(Env().GetActiveRoute(), nullptr) << "the ship reached the target";
        Tick(2);
        EXPECT_EQ(NavBoatHasLetGo(Env().Boat, nullptr), dialogOpen) << "the free waits only for the dialog";
        gone("the ship arrived");
        shelltest::SaveScreenshot(Main.get(), QStringLiteral("goto-reached-route-table"));
        dialog.close();
        Tick(2);
        gone("nothing open any more");
    }
}

// Routes -> "Route planner" with a departure chosen for later while the previous navigate-to
// is followed: the program deletes that route for the new one, which it does not follow yet.
// Following has stopped and nothing is followed: the skipper is told so once. Leaving now
// (the path before it) starts the new route and says nothing.
TEST_F(MainWindowRouteReplaced, ARoutePlannedForALaterDepartureTellsThatTheFollowedOneStoppedOnce) {
    IWptRoute *previous = PlanTo(QStringLiteral("Dunmeer Marina"), Marinas);
    ASSERT_NE(previous, nullptr) << "the navigate-to leaving now is followed";
    EXPECT_EQ(StopsTold().join(u'|').toStdString(), "") << "a start says nothing";
    const TGUID previousGuid = *previous->GetGUID();
    const QString name = RouteShownName(previous);

    EXPECT_EQ(PlanTo(QStringLiteral("Kesselham"), Places, true), nullptr) << "nothing followed";
    EXPECT_EQ(StopsTold().join(u'|').toStdString(), DeletedTold(name)) << "told once";
    EXPECT_FALSE(Listed(previousGuid)) << "the previous navigate-to made way for the new one";
    IWptRoute *planned = Env().SelectedRoute;
    ASSERT_NE(planned, nullptr) << "the new route is selected";
    EXPECT_TRUE(RouteShownName(planned).endsWith(QStringLiteral("Kesselham"))) << RouteShownName(planned).toStdString();
    EXPECT_GT(planned->GetPointCount(), 0);
}

// The followed go-to shown in the route table, its second row selected, and the chart's menu
// opened on its target -> Route -> "Edit route...": the go-to is edited as any route is, and
// nothing is raised. The ship then arrives: the edit ends with the following, and the table
// shows nothing of the go-to, its footer no arrival. Then, in waypoint editing, the menu opened
// on a new go-to and the ship arriving while it is open: its "Edit route..." chosen afterwards
// edits nothing, and the window stays in waypoint editing.
TEST_F(MainWindowRouteReplaced, EditRouteFromTheChartsMenuOnTheFollowedGoToEditsItOrLeavesTheModeAsItWas) {
    IWptWaypoint *office = DemoWaypoint(QStringLiteral("Harbour office"), true);
    ASSERT_NE(office, nullptr);
    const TGeoPoint target = *office->GetPosition();
    // A little south of the office, sailing.
    auto goTo = [&]() -> IWptRoute * {
        Env().Boat->SetPosition(TGeoPoint{target.Lat - 3e-5, target.Lon});
        Tick();
        return GoToWaypointOnTheChart(office);
    };
    auto arrive = [&] {
        Env().Boat->SetPosition(target);
        for (int i = 0; i < 10 && Env().GetActiveRoute(); ++i) Tick();
    };
    IWptRoute *route = goTo();
    ASSERT_NE(route, nullptr);
    const int32_t points = route->GetPointCount();
    TFrameRoutes *table = ShowInRouteTable(route);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->Route(), route);
    QTreeView *tree = table->Tree();
    ASSERT_GE(tree->model()->rowCount(), 2);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(tree->model()->index(1, 1)).center());
    Flush();
    ASSERT_NE(table->StatusText(0).toStdString(), "ETA: ---") << "the table shows the go-to's arrival";

    const QPoint at = MouseOn(target, [&] { return Viewer()->GetRouteAtMouse() == route; });
    EXPECT_NO_THROW(RunChartMenuItem(at, QStringLiteral("Edit route...")));
    Flush();
    EXPECT_EQ(Env().EditedRoute.get(), route) << "the go-to is edited";
    EXPECT_EQ(Main->GetEditMode(), EditMode::Route);
    EXPECT_EQ(Env().GetActiveRoute(), route) << "and still followed";
    EXPECT_EQ(route->GetPointCount(), points) << "no point added by the edit";
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'|').toStdString();
    shelltest::SaveScreenshot(Main.get(), QStringLiteral("followed-goto-edited-from-chart-menu"));

    arrive();
    ASSERT_EQ(Env().GetActiveRoute(), nullptr) << "the ship reached the target";
    Tick(2);
    EXPECT_EQ(Env().EditedRoute.get(), nullptr);
    EXPECT_EQ(Main->GetEditMode(), EditMode::None) << "the edit ended with the go-to";
    EXPECT_EQ(table->Route(), nullptr);
    EXPECT_EQ(table->Rows().size(), 0u) << "no row of the go-to";
    EXPECT_EQ(table->StatusText(0).toStdString(), "ETA: ---") << "nor its arrival";
    shelltest::SaveScreenshot(Main->Panel(QStringLiteral("DockablePanelRoute")), QStringLiteral("route-table-after-edited-goto-arrived"));

    route = goTo();
    ASSERT_NE(route, nullptr);
    ChooseMenuItem("MenuItemWaypointEdit");
    ASSERT_EQ(Main->GetEditMode(), EditMode::Waypoints);
    const QPoint onLeg = MouseOn(TGeoPoint{target.Lat - 1.5e-5, target.Lon},
                                 [&] { return Viewer()->GetRouteAtMouse() == route; });
    QAction *edit = OpenChartMenuOn(onLeg, QStringLiteral("Edit route..."));
    ASSERT_TRUE(edit && edit->isEnabled()) << "the menu offers to edit the go-to";
    arrive();
    ASSERT_EQ(Env().GetActiveRoute(), nullptr) << "the ship reached the target";
    ASSERT_TRUE(NavBoatHasLetGo(Env().Boat, route)) << "the go-to waits whole for the open menu";
    const qsizetype told = Messages.size();
    EXPECT_NO_THROW(edit->trigger());
    Main->ViewerMain()->Frame()->PopupMenu->hide();
    Flush();
    EXPECT_EQ(Messages.size(), told) << "a refused edit says nothing: " << Messages.join(u'|').toStdString();
    EXPECT_EQ(Env().EditedRoute.get(), nullptr) << "nothing edited";
    EXPECT_EQ(Main->GetEditMode(), EditMode::Waypoints) << "the window's mode as it was";
    EXPECT_TRUE(Main->Action("ActionWaypointEdit")->isChecked());
    EXPECT_FALSE(Main->Action("ActionRouteEdit")->isChecked());
}

// The followed go-to edited (the chart's menu on it, "Edit route...") and its target's Visit... opened in the route
// table, whose row click selects the point on the chart as well; the ship reaches the target
// while the dialog is open, then OK. The go-to waits whole for the dialog, but the chart selects
// no point of it from the arrival on: whether the row's notice came before the arrival or only
// after it.
TEST_F(MainWindowRouteReplaced, AGoToReachedUnderItsPointsVisitDialogLeavesTheChartsSelection) {
    IWptWaypoint *office = DemoWaypoint(QStringLiteral("Harbour office"), true);
    ASSERT_NE(office, nullptr);
    const TGeoPoint target = *office->GetPosition();
    for (const bool noticeFirst : {true, false}) {
        SCOPED_TRACE(noticeFirst ? "the row's notice before the arrival" : "the row's notice after the arrival");
        Env().Boat->SetPosition(TGeoPoint{target.Lat - 3e-5, target.Lon});
        Tick();
        IWptRoute *route = GoToWaypointOnTheChart(office);
        ASSERT_NE(route, nullptr);
        TFrameRoutes *table = ShowInRouteTable(route);
        ASSERT_NE(table, nullptr);
        const QPoint onLeg = MouseOn(TGeoPoint{target.Lat - 1.5e-5, target.Lon},
                                     [&] { return Viewer()->GetRouteAtMouse() == route; });
        ASSERT_TRUE(RunChartMenuItem(onLeg, QStringLiteral("Edit route...")));
        ASSERT_EQ(Env().EditedRoute.get(), route) << "the go-to is edited";
        ASSERT_EQ(table->Route(), route);
        IWptRoutePoint *point = route->GetLastPoint();
        bool waited = false, arrived = false;
        IWptRoutePoint *selectedBefore = nullptr, *selectedAfter = nullptr;
        Prompt<TFormRouteVisitEdit>([&](TFormRouteVisitEdit &form) {
            form.setWindowModality(Qt::ApplicationModal);
            form.show();
            if (noticeFirst) {
                EXPECT_TRUE(QTest::qWaitFor([&] { return Viewer()->GetSelectedRoutePoint() == point; },
                                            testsupport::PatientWaitMs));
                selectedBefore = Viewer()->GetSelectedRoutePoint();
            }
            Env().Boat->SetPosition(target);
            Env().Loop->Advance(1.0f);
            arrived = Env().GetActiveRoute() == nullptr;
            Flush();
            waited = NavBoatHasLetGo(Env().Boat, route);
            selectedAfter = Viewer()->GetSelectedRoutePoint();
            form.RadioButtonVisitTime->setChecked(true);
            QTest::mouseClick(form.ButtonOk, Qt::LeftButton);
            return form.result();
        });
        ASSERT_TRUE(shelltest::OpenVisitCell(*table, point));
        Flush();
        ASSERT_TRUE(arrived) << "the ship reached the target while the dialog was open";
        EXPECT_TRUE(waited) << "the go-to waited whole for the dialog";
        if (noticeFirst) {
            EXPECT_EQ(selectedBefore, point) << "the row's point selected on the chart";
        }
        EXPECT_EQ(selectedAfter, nullptr) << "a point of the go-to selected on the chart after the arrival";
        EXPECT_EQ(Viewer()->GetSelectedRoutePoint(), nullptr);
        EXPECT_EQ(Env().EditedRoute.get(), nullptr);
        Tick(2);
    }
}

// Routes -> Route manager with a route of the skipper's ("Upstream", in a group of its own) and
// the followed go-to selected, the go-to's row current (chosen last, with Ctrl), while the ship
// reaches the go-to's target: the go-to's row goes, and the view hands the current row to its
// neighbour ("Downstream"), which nobody chose. Upstream alone stays selected, the buttons are
// judged on it, and Start, Select, Find and Copy act on it and on no other.
TEST_F(MainWindowRouteReplaced, AnActionAfterTheGoToLeftTheRouteManagerActsOnTheRouteSelected) {
    IWptWaypoint *office = DemoWaypoint(QStringLiteral("Harbour office"), true);
    ASSERT_NE(office, nullptr);
    const TGeoPoint target = *office->GetPosition();
    TGUID upstream{}, downstream{};
    for (auto [name, from, to, group, guid] :
         {std::tuple{"Upstream", "Dunmeer Marina", "Saltmere Yacht Haven", "Harbour", &upstream},
          std::tuple{"Downstream", "Saltmere Yacht Haven", "Dunmeer Marina", "", &downstream}}) {
        IWptRoute *route = MarinaRoute(from, to);
        ASSERT_NE(route, nullptr);
        int32_t err = 0;
        WptObjectSetName(route, QLatin1String(name), err);
        if (*group) WptRouteSetGroupName(route, QLatin1String(group), err);
        ASSERT_EQ(err, 0);
        *guid = *route->GetGUID();
    }
    const auto named = [&](const QString &name) {
        for (int32_t i = 0; i < Env().WaypointManager->GetRouteCount(); ++i)
            if (WptObjectGetName(Env().WaypointManager->GetRoute(i)) == name) return true;
        return false;
    };
    struct Case {
        const char *name;
        uint8_t action;  // the manager's result; None for Copy, which leaves it open
        std::function<void(TFormRouteManager &)> press;
    };
    const Case cases[] = {
        // Select first: once Upstream is the selected route its button deselects it.
        {"Select", RouteManagerAction::Select, [](TFormRouteManager &f) { QTest::mouseClick(f.ButtonSelect, Qt::LeftButton); }},
        {"Start", RouteManagerAction::Start, [](TFormRouteManager &f) { QTest::mouseClick(f.ButtonStartStop, Qt::LeftButton); }},
        {"Find", RouteManagerAction::Find, [](TFormRouteManager &f) { QTest::mouseClick(f.ButtonFind, Qt::LeftButton); }},
        {"Copy", RouteManagerAction::None,
         [](TFormRouteManager &f) {
             QTest::mouseClick(f.ButtonCopy, Qt::LeftButton);
             EXPECT_TRUE(f.PopupMenuCopy->isVisible()) << "Copy offers its menu";
             f.MenuItemCopyRoute->trigger();
             f.PopupMenuCopy->hide();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A little south of the office, sailing.
        Env().Boat->SetPosition(TGeoPoint{target.Lat - 3e-5, target.Lon});
        Tick();
        IWptRoute *goTo = GoToWaypointOnTheChart(office);
        ASSERT_NE(goTo, nullptr);
        const TGUID goToGuid = *goTo->GetGUID();
        bool arrived = false;
        std::vector<TGUID> selectedAfter;
        TGUID currentAfter{}, acted{};
        uint8_t action = RouteManagerAction::None;
        InTheRouteManager([&](TFormRouteManager &form) {
            ASSERT_TRUE(shelltest::ClickRouteInManager(form, upstream));
            ASSERT_TRUE(shelltest::ClickRouteInManager(form, goToGuid, Qt::ControlModifier));
            ASSERT_EQ(shelltest::RouteManagerSelection(form).size(), 2u);
            ASSERT_TRUE(form.FocusedRoute() && form.FocusedRoute()->RouteGuid == goToGuid) << "the go-to's row is current";
            Env().Boat->SetPosition(target);
            for (int i = 0; i < 10 && Env().GetActiveRoute(); ++i) Tick();
            arrived = Env().GetActiveRoute() == nullptr && !form.Model()->FindRoute(goToGuid).isValid();
            selectedAfter = shelltest::RouteManagerSelection(form);
            if (const TRouteNodeData *current = form.FocusedRoute()) currentAfter = current->RouteGuid;
            shelltest::SaveScreenshot(&form, QStringLiteral("route-manager-goto-left-current-%1").arg(QLatin1String(c.name)));
            c.press(form);
            action = form.Result().Action;
            if (form.Result().Route) acted = *form.Result().Route->GetGUID();
        });
        Tick(2);
        ASSERT_TRUE(arrived) << "the ship reached the target and the go-to left the list";
        EXPECT_EQ(selectedAfter, std::vector<TGUID>{upstream}) << "Upstream alone stays selected";
        EXPECT_TRUE(currentAfter == upstream) << "the current row is the selected route, not its neighbour";
        EXPECT_EQ(action, c.action);
        if (c.action != RouteManagerAction::None) {
            EXPECT_TRUE(acted == upstream) << "the manager chose Upstream";
        }
        switch (c.action) {
        case RouteManagerAction::Start:
            ASSERT_NE(Env().GetActiveRoute(), nullptr);
            EXPECT_TRUE(*Env().GetActiveRoute()->GetGUID() == upstream) << RouteShownName(Env().GetActiveRoute()).toStdString();
            break;
        case RouteManagerAction::Select:
            ASSERT_NE(Env().SelectedRoute.get(), nullptr);
            EXPECT_TRUE(*Env().SelectedRoute->GetGUID() == upstream) << RouteShownName(Env().SelectedRoute.get()).toStdString();
            break;
        case RouteManagerAction::None:
            EXPECT_TRUE(named(QStringLiteral("Upstream (copy)")));
            EXPECT_FALSE(named(QStringLiteral("Downstream (copy)")));
            break;
        default:
            break;
        }
    }
}
