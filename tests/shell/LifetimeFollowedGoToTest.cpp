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
#include "navenv/ObjectReleases.h"
#include "navenv/ReleaseGate.h"
#include "platform/DiskSync.h"
#include "routes/FraRoutes.h"
#include "routes/FrmRouteManager.h"
#include "routes/FrmRoutePointSettings.h"
#include "routes/FrmRouteVisitEdit.h"
#include "routes/RouteManagerModel.h"
#include "routes/RteNodeRows.h"
#include "shell/FrmMarivo6Main.h"

#include <KvLibNav6/KvNavBoat.h>
#include <KvLibNav6/KvNavBoatLetGo.h>
#include <KvLibNav6/KvNavEnv.h>
#include <KvLibNav6/KvErrorCodes.h>
#include <KvLibNav6/KvWaypoints.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QDockWidget>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>

#include <functional>
#include <list>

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
        IWptRoute *route = GoToWaypointOnTheChart(office);
        GoTo = route;
        if (route) {
            Guid = *route->GetGUID();
            Name = RouteShownName(route);
        }
        return route;
    }

    // The route table shown, the route chosen in its list, then selected and opened with
    // Routes -> Edit route: the table lists its points for editing.
    TFrameRoutes *EditInRouteTable(IWptRoute *route) {
        TFrameRoutes *table = ShowInRouteTable(route);
        if (!table) return nullptr;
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
    void DeleteAndExpectTheGoToGone(TFrameRoutes &table, const TLanguageStrings &reason) {
        const int32_t userRoutes = UserRouteCount();
        const qsizetype told = Messages.size();
        QTest::keyClick(table.Tree(), Qt::Key_Delete);
        Flush();
        EXPECT_EQ(Env().GetActiveRoute(), nullptr) << "the following ended";
        EXPECT_FALSE(GoToExists()) << "the go-to went with its following";
        EXPECT_EQ(Env().EditedRoute.get(), nullptr) << "no freed route is edited";
        EXPECT_EQ(UserRouteCount(), userRoutes) << "nothing of the user's was deleted";
        EXPECT_GE(Messages.size(), told + 2) << "the question, then what happened";
        EXPECT_EQ(Messages.back(), Told(reason));
        EXPECT_EQ(TimesTold(reason), 1) << "told once";
        EXPECT_FALSE(Name.isEmpty());
        PaintAll();
        EXPECT_TRUE(Main->isVisible());
    }

    // Whole: a route the ship let go of is listed no more, but stays whole until it is freed.
    bool GoToExists() const { return GoTo.get() != nullptr; }
    bool GoToListed() {
        int32_t index = -1;
        return Env().WaypointManager->FindRoute(Guid, index);
    }
    int32_t UserRouteCount() { return Env().UserDatabase->GetRouteCount(); }
    QString Told(const TLanguageStrings &reason) const { return LanguageText(reason).arg(Name); }
    int TimesTold(const TLanguageStrings &reason) const { return int(Messages.count(Told(reason))); }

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
    TKeptObject<IWptRoute> GoTo;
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
        Messages.clear();
        DeleteAndExpectTheGoToGone(*table, NavEnvText::FollowingEndedPointsDeleted);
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
        Messages.clear();
        DeleteAndExpectTheGoToGone(*table, NavEnvText::FollowingEndedWhileAsked);
        EXPECT_TRUE(arrived) << "the ship arrived while the question was open, and the go-to went";
    }
}

namespace {

// What the skipper saw while a dialog on the go-to stood open and the ship arrived.
struct TInsideTheDialog {
    bool Opened = false;
    bool Ended = false;  // the following ended at once
    bool Whole = false;  // the go-to still there, waiting for the dialog to close
    int Result = -1;
};

}  // namespace

// The dialog, shown modal as the program shows it, while the ship reaches the go-to's target;
// then OK. Used by the prompters of the dialogs below.
#define ARRIVE_INSIDE(form, inside)                                                          \
    do {                                                                                     \
        (inside).Opened = true;                                                              \
        (form).setWindowModality(Qt::ApplicationModal);                                      \
        (form).show();                                                                       \
        Flush();                                                                             \
        Arrive();                                                                            \
        Flush();                                                                             \
        (inside).Ended = Env().GetActiveRoute() == nullptr;                                  \
        (inside).Whole = GoToExists() && !GoToListed() && NavBoatHasLetGo(Env().Boat, nullptr); \
        const QString shot = QString::fromLatin1((form).metaObject()->className());          \
        shelltest::SaveScreenshot(Main.get(), QStringLiteral("goto-arrived-under-") + shot); \
        shelltest::SaveScreenshot(&(form), QStringLiteral("goto-arrived-") + shot);          \
        QTest::mouseClick((form).ButtonOk, Qt::LeftButton);                                  \
        (inside).Result = (form).result();                                                   \
    } while (false)

// The go-to's target opened in the route point settings, from the chart's menu over the point
// (Route -> Route point settings...) or, the point clicked, from the Routes menu; the ship
// arrives while the dialog is open; OK. The following ends at once, the own ship lets go of
// its route only once the dialog has closed, and what OK announces names a live point or none.
TEST_F(LifetimeFollowedGoTo, TheTargetsPointSettingsLeftOpenWhileTheShipArrivesThenOk) {
    struct Case {
        const char *name;
        bool fromTheChartsMenu;
    };
    const Case cases[] = {{"the chart's menu", true}, {"Routes -> route point settings", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        IWptRoute *route = NavigateToOffice();
        ASSERT_NE(route, nullptr);
        ASSERT_NE(EditInRouteTable(route), nullptr);
        IWptRoutePoint *target = route->GetLastPoint();
        ASSERT_NE(target, nullptr);
        const TRoutePosition *p = target->GetPosition();
        const QPoint at = MouseOn(TGeoPoint{p->Lat, p->Lon}, [&] { return Viewer()->GetRoutePointAtMouse() == target; });
        TInsideTheDialog inside;
        Prompt<TFormRoutePointSettings>([&](TFormRoutePointSettings &form) {
            ARRIVE_INSIDE(form, inside);
            return inside.Result;
        });
        if (c.fromTheChartsMenu) {
            ASSERT_TRUE(RunChartMenuItem(at, QStringLiteral("Route point settings...")));
        } else {
            ClickChart(at);
            ASSERT_EQ(Viewer()->GetSelectedRoutePoint(), target) << "the click selects the target";
            QAction *settings = shelltest::UserAction(*Main, "ActionRouteEditSettingsPoint");
            ASSERT_NE(settings, nullptr);
            settings->trigger();
        }
        Flush();
        ASSERT_TRUE(inside.Opened);
        EXPECT_EQ(inside.Result, int(QDialog::Accepted));
        EXPECT_TRUE(inside.Ended) << "the arrival ends the following at once";
        EXPECT_TRUE(inside.Whole) << "the go-to stays whole while the dialog is open";
        EXPECT_TRUE(QTest::qWaitFor([&] { return !GoToExists(); }, testsupport::PatientWaitMs))
            << "the go-to goes once the dialog has closed";
        EXPECT_FALSE(NavBoatHasLetGo(Env().Boat, nullptr));
        PaintAll();
        EXPECT_TRUE(Main->isVisible());
    }
}

// The go-to edited in the route table, its target's Visit cell double-clicked; the ship arrives
// while the visit dialog is open; OK writes the visit into the point that is still whole, and
// the go-to goes afterwards.
TEST_F(LifetimeFollowedGoTo, TheTargetsVisitDialogLeftOpenWhileTheShipArrivesThenOk) {
    IWptRoute *route = NavigateToOffice();
    ASSERT_NE(route, nullptr);
    TFrameRoutes *table = EditInRouteTable(route);
    ASSERT_NE(table, nullptr);
    IWptRoutePoint *target = route->GetLastPoint();
    TInsideTheDialog inside;
    Prompt<TFormRouteVisitEdit>([&](TFormRouteVisitEdit &form) {
        form.RadioButtonVisitTime->setChecked(true);
        ARRIVE_INSIDE(form, inside);
        return inside.Result;
    });
    ASSERT_TRUE(shelltest::OpenVisitCell(*table, target)) << "the table lists the target";
    Flush();
    ASSERT_TRUE(inside.Opened);
    EXPECT_EQ(inside.Result, int(QDialog::Accepted));
    EXPECT_TRUE(inside.Ended);
    EXPECT_TRUE(inside.Whole) << "the go-to stays whole while the dialog is open";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !GoToExists(); }, testsupport::PatientWaitMs))
        << "the go-to goes once the dialog has closed";
    PaintAll();
    EXPECT_TRUE(Main->isVisible());
}

// Routes -> Route manager opened on the followed go-to, and the ship arrives while it is open;
// the user database could not be saved, which a box tells once the manager has closed. The
// manager then lists the go-to no more (were it still listed, Select would choose it), the window
// selects nothing freed, and the go-to goes after the box.
TEST_F(LifetimeFollowedGoTo, TheRouteManagersChoiceOfTheGoToOutlivesAnArrivalUnderASaveFailure) {
    IWptRoute *route = NavigateToOffice();
    ASSERT_NE(route, nullptr);
    bool chosen = false, listedAtFirst = false, arrivedInside = false, listedAfterArrival = true;
    Prompt<TFormRouteManager>([&](TFormRouteManager &form) {
        listedAtFirst = form.Model()->FindRoute(Guid).isValid();
        form.setWindowModality(Qt::ApplicationModal);
        form.show();
        Flush();
        Arrive();
        Flush();
        arrivedInside = Env().GetActiveRoute() == nullptr;
        const QModelIndex found = form.Model()->FindRoute(Guid);
        listedAfterArrival = found.isValid();
        if (found.isValid()) {
            form.ListView->scrollTo(found);
            QTest::mouseClick(form.ListView->viewport(), Qt::LeftButton, {}, form.ListView->visualRect(found).center());
            chosen = form.ButtonSelect->isEnabled();
            if (chosen) QTest::mouseClick(form.ButtonSelect, Qt::LeftButton);
        }
        if (form.isVisible()) form.ButtonClose->click();
        return form.result();
    });
    // The next save of the user database fails: its data cannot be brought onto the disk.
    Hook(&kv::SetDiskSync, kv::TDiskSync{[](int) { return false; }, {}});
    ASSERT_TRUE(AwaitUserDatabaseSaveAfterAChange([](int32_t err) { return err != KvErr::Ok; }))
        << "the automatic save failed";
    const qsizetype told = Messages.size();
    ChooseMenuItem("MenuItemRouteManager");
    Flush();
    EXPECT_TRUE(listedAtFirst) << "the manager lists the followed go-to";
    EXPECT_TRUE(arrivedInside) << "the ship arrived while the manager was open";
    EXPECT_FALSE(listedAfterArrival) << "a go-to the ship let go of is listed no more";
    EXPECT_FALSE(chosen);
    EXPECT_GT(Messages.size(), told) << "the failed save was told";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !GoToExists(); }, testsupport::PatientWaitMs));
    EXPECT_EQ(Env().SelectedRoute.get(), nullptr) << "nothing freed stays selected";
    PaintAll();
    EXPECT_TRUE(Main->isVisible());
}

// While any modal dialog is open, what the navigation loop's timer starts frees no route and no
// route point: the ship's arrival at its go-to's target ends the following on the loop's tick,
// and the go-to waits. Every route and point of the waypoint manager is watched; each end the
// dialog sees fails the test. Once the dialog has closed, the go-to goes.
TEST_F(LifetimeFollowedGoTo, NothingTheLoopsTimerStartsFreesARouteWhileADialogIsOpen) {
    IWptRoute *route = NavigateToOffice();
    ASSERT_NE(route, nullptr);
    int ended = 0;
    std::list<TKeptObject<IWptRoute>> routes;
    std::list<TKeptObject<IWptRoutePoint>> points;
    IWptManager *manager = Env().WaypointManager;
    for (int32_t i = 0; i < manager->GetRouteCount(); ++i) {
        IWptRoute *r = manager->GetRoute(i);
        routes.emplace_back([&ended] { ++ended; });
        routes.back() = r;
        for (int32_t j = 0; j < r->GetPointCount(); ++j) {
            points.emplace_back([&ended] { ++ended; });
            points.back() = r->GetPoint(j);
        }
    }
    ASSERT_GE(points.size(), 2u);
    QDialog dialog(Main.get());
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    Flush();
    ASSERT_FALSE(releasegate::NothingOpen());
    Arrive();
    Tick(5);
    EXPECT_EQ(Env().GetActiveRoute(), nullptr) << "the following ended at once";
    EXPECT_EQ(ended, 0) << "no route or point ended while the dialog was open";
    EXPECT_TRUE(GoToExists());
    dialog.close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !GoToExists(); }, testsupport::PatientWaitMs))
        << "the go-to went once the dialog closed";
    EXPECT_GT(ended, 0);
    routes.clear();
    points.clear();
    PaintAll();
}

namespace {

// Hears the route-point notifications after the environment and every panel: notes whether
// the point one carries was still whole when it came to the last receiver.
struct TLastReceiver {
    explicit TLastReceiver(INavMessageDispatcher *dispatcher) : Dispatcher(dispatcher) { Dispatcher->Subscribe(Receive, this); }
    ~TLastReceiver() { Dispatcher->Unsubscribe(Receive, this); }
    static void Receive(void *data, TNavNotification *n) {
        auto *self = static_cast<TLastReceiver *>(data);
        if (n->Code == NavNotify::RoutePointRefresh && n->P1 == self->Carried) {
            ++self->Heard;
            self->WholeWhenHeard = bool(self->Watched);
        }
    }
    INavMessageDispatcher *Dispatcher;
    intptr_t Carried = 0;
    TKeptObject<IWptRoutePoint> Watched;
    int Heard = 0;
    bool WholeWhenHeard = false;
};

}  // namespace

// The own ship follows its default route, edited. A change of one of its points posts a
// notification with the point, and the environment answers it with a re-plan: the default
// route is made anew on a re-plan, its old points freed. That re-plan waits until every
// receiver has had the notification, and, asked for inside a dialog opened on one of the
// points (the chart's menu, Route -> Route point settings...), until the dialog has closed;
// OK writes into the point it was opened on, Cancel leaves it. Then the route is made anew
// and still followed.
TEST_F(LifetimeFollowedGoTo, ADefaultRouteIsMadeAnewOnlyOnceWhatCarriesItsPointsHasEnded) {
    struct Case {
        const char *name;
        bool dialog;
        bool ok;
    };
    const Case cases[] = {{"no dialog", false, false}, {"dialog, OK", true, true}, {"dialog, Cancel", true, false}};
    ShowNavigationPanels();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Env().DeactivateRoute();
        Flush();
        IWptRoute *route = FollowDefaultRoute();
        ASSERT_NE(route, nullptr) << "the ship follows a default route";
        Env().BeginRouteEdit(route, nullptr, nullptr, 0.0, false);
        Flush();
        ASSERT_EQ(Env().EditedRoute.get(), route);
        ASSERT_TRUE(QTest::qWaitFor([] { return releasegate::Held() == 0; }, testsupport::PatientWaitMs));
        int ended = 0;
        std::list<TKeptObject<IWptRoutePoint>> old;
        for (int32_t j = 0; j < route->GetPointCount(); ++j) {
            old.emplace_back([&ended] { ++ended; });
            old.back() = route->GetPoint(j);
        }
        TLastReceiver last(Env().CoreEnv->GetDispatcher());
        last.Watched = route->GetPoint(0);
        last.Carried = intptr_t(route->GetPoint(0));
        const auto changePoint = [&] {
            Env().Post(NavNotify::RoutePointRefresh, route->GetPoint(0));
            Flush();
        };
        if (!c.dialog) {
            changePoint();
            EXPECT_EQ(last.Heard, 1);
            EXPECT_TRUE(last.WholeWhenHeard) << "the point was whole for every receiver of its notification";
        } else {
            IWptRoutePoint *point = route->GetLastPoint();
            TKeptObject<IWptRoutePoint> opened = point;
            const TRoutePosition *p = point->GetPosition();
            const QPoint at = MouseOn(TGeoPoint{p->Lat, p->Lon}, [&] { return Viewer()->GetRoutePointAtMouse() == point; });
            const QString typed = QStringLiteral("Lock approach");
            bool asked = false, aliveAtClose = false, written = false;
            int endedInside = -1;
            int result = -1;
            Prompt<TFormRoutePointSettings>([&](TFormRoutePointSettings &form) {
                form.setWindowModality(Qt::ApplicationModal);
                form.show();
                Flush();
                form.EditRoutePointName->setText(typed);
                changePoint();
                Tick(2);
                asked = true;
                endedInside = ended;
                shelltest::SaveScreenshot(&form, QStringLiteral("default-route-replan-held-under-point-settings"));
                QTest::mouseClick(c.ok ? form.ButtonOk : form.ButtonCancel, Qt::LeftButton);
                result = form.result();
                aliveAtClose = bool(opened);
                written = opened && WptRoutePointGetName(opened) == typed;
                return result;
            });
            ASSERT_TRUE(RunChartMenuItem(at, QStringLiteral("Route point settings...")));
            Flush();
            ASSERT_TRUE(asked) << "the dialog was open when the re-plan was asked for";
            EXPECT_EQ(result, int(c.ok ? QDialog::Accepted : QDialog::Rejected));
            EXPECT_EQ(endedInside, 0) << "no point of the default route ended while the dialog was open";
            EXPECT_TRUE(aliveAtClose) << "the point the dialog was opened on is whole when it closes";
            EXPECT_EQ(written, c.ok) << "OK writes into the point, Cancel does not";
            EXPECT_TRUE(last.WholeWhenHeard);
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return ended == int(old.size()); }, testsupport::PatientWaitMs))
            << "the route was made anew once nothing carried its points";
        EXPECT_EQ(Env().GetActiveRoute(), route) << "the default route is still followed";
        EXPECT_GE(route->GetPointCount(), 2);
        EXPECT_TRUE(QTest::qWaitFor([] { return releasegate::Held() == 0; }, testsupport::PatientWaitMs))
            << "nothing stays held once everything has closed";
        // Made anew once: the new points' own notifications do not ask for yet another re-plan.
        int endedAgain = 0;
        TKeptObject<IWptRoutePoint> made([&endedAgain] { ++endedAgain; });
        made = route->GetPoint(0);
        Flush();
        Tick(1);
        EXPECT_EQ(endedAgain, 0) << "the route made anew stays as made";
        old.clear();
        PaintAll();
        EXPECT_TRUE(Main->isVisible());
    }
    Env().EndRouteEdit(false);
    Env().StopNavigation(QString(), false);
}
