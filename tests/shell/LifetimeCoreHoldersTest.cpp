// What the core library keeps of another core object (the own ship its followed route, the
// chart its selected route point) goes with that object, whichever path of the main window
// frees it: an import overwriting every duplicate after one answer, the followed go-to route
// deleted from the Route manager or from the chart, a route point deleted on the chart. And
// an automatic chart update, which frees the charts and reopens the user database, waits
// while a dialog or menu that holds objects is open, as does every job a timer or a
// background job starts that frees a whole owner of objects. Each case ends with the
// skipper's next step on what held the object; under the sanitizer build a read of freed
// memory is reported.
#include "MainWindowScope.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "base/dialogs/FrmMsg.h"
#include "base/kvlib/KvProgInfo.h"
#include "base/registry/KvRegistry.h"
#include "base/waypoints/KvWaypoints.h"
#include "chartview/FraNavRoute.h"
#include "chartview/FraViewer.h"
#include "chartview/NavViewerControl.h"
#include "exchange/FrmMsgDuplicate.h"
#include "navenv/MarivoNavEnv.h"
#include "navenv/MarivoNavEnvWptDBInfo.h"
#include "navenv/ObjectReleases.h"
#include "navenv/ReleaseGate.h"
#include "online/FrmNewsCenter.h"
#include "online/FrmChartManager.h"
#include "routes/FrmRouteManager.h"
#include "routes/FrmRoutePointSelect.h"
#include "routes/FrmRoutePointSettings.h"
#include "routes/FraRoutes.h"
#include "routes/FrmWaypointEdit.h"
#include "routes/RouteManagerModel.h"
#include "shell/FrmMarivo6Main.h"

#include <KvLibNav6/KvNavEnv.h>
#include <KvLibNav6/KvObjectUpdate.h>
#include <KvLibNav6/KvWaypoints.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <QTreeView>
#include <functional>
#include <string>
#include <utility>

namespace {

class LifetimeCoreHolders : public shelltest::TMainWindowTest {
protected:
    LifetimeCoreHolders() : TMainWindowTest(QStringLiteral("lifetime-core"), mrYes) {
        CancelDialog<TFormChartManager>();
    }
    static TDateTime Now() { return QDateTime::currentMSecsSinceEpoch() / 86400000.0 + 25569.0; }
    TFrameNavRoute *RouteWindow() {
        QDockWidget *dock = Main->Panel(QStringLiteral("DockablePanelNavInfoRoute"));
        if (!dock) return nullptr;
        dock->show();
        Flush();
        return dock->findChild<TFrameNavRoute *>();
    }
    void Tick(int seconds) {
        for (int i = 0; i < seconds; ++i) Env().Loop->Advance(1.0f);
        Flush();
    }
    // The skipper's next looks at the route-navigation window: the ship sails on, the window
    // is painted, and what it shows is what the ship follows, or nothing.
    void WatchTheRouteWindow() {
        TFrameNavRoute *window = RouteWindow();
        ASSERT_NE(window, nullptr);
        Tick(5);
        window->repaint();
        Main->repaint();
        IWptRoute *shown = window->ListedRoute(window->RouteCombo()->currentIndex());
        EXPECT_TRUE(shown == nullptr || shown == Env().GetActiveRoute()) << "the window shows no freed route";
    }
    // The user's "Harbour office", shown on the chart, and its pixel.
    IWptWaypoint *HarbourOffice(QPoint &at) {
        IWptWaypoint *office = DemoWaypoint(QStringLiteral("Harbour office"), true);
        if (!office) return nullptr;
        Env().WaypointGroupList->Add(Env().WaypointManager->GetUngroupedGroup());
        Env().ApplyWaypointVisibility();
        Flush();
        at = MouseOn(*office->GetPosition(), [&] { return Viewer()->GetWaypointAtMouse() == office; });
        return office;
    }
    // The own ship a little off the harbour office, following a go-to route to it.
    IWptRoute *GoToHarbourOffice() {
        IWptWaypoint *office = DemoWaypoint(QStringLiteral("Harbour office"), true);
        if (!office) return nullptr;
        const TGeoPoint *p = office->GetPosition();
        Env().Boat->SetPosition(TGeoPoint{p->Lat - 0.004, p->Lon - 0.004});
        Env().Loop->SetManualClock(true);
        Env().GotoWaypoint(office);
        Tick(3);
        return Env().GetActiveRoute();
    }
};

}  // namespace

// Two route files, both named as routes the user has, the second as the followed one: the
// first duplicate is answered "Overwrite" with "Apply to all routes", so the second overwrites
// the followed route without a question and without the program letting go of it first.
TEST_F(LifetimeCoreHolders, ImportOverwritingAllDuplicatesStopsFollowingTheOverwrittenRoute) {
    MakeRunning();
    ASSERT_NO_FATAL_FAILURE(UseSemicolonRouteProfile());
    IWptRoute *other = MarinaRoute("Dunmeer Marina", "Saltmere Yacht Haven");
    IWptRoute *followed = MarinaRoute("Saltmere Yacht Haven", "Dunmeer Marina");
    ASSERT_NE(other, nullptr);
    ASSERT_NE(followed, nullptr);
    Env().RenameRoute(other, QStringLiteral("Ameland"));
    Env().RenameRoute(followed, QStringLiteral("Texel"));
    const TRoutePosition *start = followed->GetPoint(0)->GetPosition();
    Env().Boat->SetPosition(TGeoPoint{start->Lat, start->Lon});
    Env().Loop->SetManualClock(true);
    Env().ActivateRoute(followed->GetPoint(1), true, 0.0, Now());
    ASSERT_TRUE(Env().StartNavigation(true));
    Tick(3);
    ASSERT_EQ(Env().GetActiveRoute(), followed);
    TFrameNavRoute *window = RouteWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->RouteCombo()->currentText(), QStringLiteral("Texel"));

    QStringList asked;
    Prompt<TFormMsgDuplicate>([&](TFormMsgDuplicate &form) {
        asked << form.LabelExistingLine01->text();
        form.RadioButtonActionOverwrite->setChecked(true);
        form.CheckBoxAction->setChecked(true);
        return int(QDialog::Accepted);
    });
    ImportRouteTexts({QStringLiteral("Ameland"), QStringLiteral("Texel")});

    EXPECT_EQ(asked.size(), 1) << "one question for both routes";
    EXPECT_EQ(Env().GetActiveRoute(), nullptr) << "the following stopped with its route";
    EXPECT_EQ(Env().GetRouteNavigation(), nullptr);
    WatchTheRouteWindow();
    // The skipper follows the imported route from the window's list.
    const int entry = window->RouteCombo()->findText(QStringLiteral("Texel"));
    ASSERT_GE(entry, 0) << "the imported route is listed";
    window->ChooseRoute(entry);
    WatchTheRouteWindow();
    shelltest::SaveScreenshot(window, QStringLiteral("lifetime-import-overwrite-all"));
}

// The go-to route the own ship made and follows, deleted in the Route manager (which lists
// the ship's own routes): the following stops, the route goes once, and the skipper's next
// look at the manager and the route window finds nothing of it.
TEST_F(LifetimeCoreHolders, TheFollowedGoToRouteDeletedInTheRouteManager) {
    MakeRunning();
    IWptRoute *route = GoToHarbourOffice();
    ASSERT_NE(route, nullptr) << "the ship follows a go-to route";
    const TGUID guid = *route->GetGUID();
    Prompt<TFormMsg>([](TFormMsg &) { return int(QDialog::Accepted); });
    int rowsAfter = -1;
    bool listedAfter = true;
    Prompt<TFormRouteManager>([&](TFormRouteManager &form) {
        const QModelIndex row = form.Model()->FindRoute(guid);
        EXPECT_TRUE(row.isValid()) << "the manager lists the ship's go-to route";
        if (!row.isValid()) return int(QDialog::Rejected);
        form.ListView->selectionModel()->select(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        form.ListView->setCurrentIndex(row);
        form.UpdateButtons();
        QTest::mouseClick(form.ButtonDelete, Qt::LeftButton);
        listedAfter = form.Model()->FindRoute(guid).isValid();
        rowsAfter = form.Model()->rowCount();
        form.ListView->repaint();
        return int(QDialog::Rejected);
    });
    ChooseMenuItem("MenuItemRouteManager");
    EXPECT_GE(rowsAfter, 0);
    EXPECT_FALSE(listedAfter) << "the deleted route left the list";
    EXPECT_EQ(Env().GetActiveRoute(), nullptr);
    WatchTheRouteWindow();
}

// The same route deleted with the chart's "Delete route..." on its leg.
TEST_F(LifetimeCoreHolders, TheFollowedGoToRouteDeletedFromTheChartsMenu) {
    ChartOnStart = true;
    MakeRunning();
    IWptRoute *route = GoToHarbourOffice();
    ASSERT_NE(route, nullptr) << "the ship follows a go-to route";
    // On the chart from its start, and shown once more: it is listed once all the same, and
    // the one delete below takes it off the chart.
    Env().RouteList->Add(route);
    Env().SaveVisibleRoutes();
    Flush();
    const TRoutePosition *a = route->GetPoint(0)->GetPosition();
    const TRoutePosition *b = route->GetLastPoint()->GetPosition();
    const QPoint at = MouseOn(TGeoPoint{(a->Lat + b->Lat) / 2, (a->Lon + b->Lon) / 2},
                              [&] { return Viewer()->GetRouteAtMouse() == route; });
    ASSERT_TRUE(RunChartMenuItem(at, QStringLiteral("Delete route...")));
    EXPECT_EQ(Env().GetActiveRoute(), nullptr);
    EXPECT_EQ(Env().RouteList->IndexOf(route), -1);
    WatchTheRouteWindow();
    // The skipper opens the chart's menu at the same place again.
    QTest::mousePress(Viewer(), Qt::RightButton, {}, at);
    QTest::mouseRelease(Viewer(), Qt::RightButton, {}, at);
    if (QMenu *menu = Main->ViewerMain()->Frame()->PopupMenu) menu->hide();
    Flush();
}

// A point of the edited route clicked on the chart and deleted with the Delete key: the chart
// selects nothing afterwards, so Delete again and "Route point settings..." find nothing.
TEST_F(LifetimeCoreHolders, ADeletedRoutePointIsNoLongerTheChartsSelectedPoint) {
    ChartOnStart = true;
    MakeRunning();
    IWptRoute *route = EditedMarinaRoute("Saltmere Yacht Haven", "Dunmeer Marina");
    ASSERT_NE(route, nullptr) << "the route is edited";
    IWptRoutePoint *point = route->GetLastPoint();
    const TRoutePosition *p = point->GetPosition();
    const QPoint at = MouseOn(TGeoPoint{p->Lat, p->Lon}, [&] { return Viewer()->GetRoutePointAtMouse() == point; });
    ClickChart(at);
    ASSERT_EQ(Viewer()->GetSelectedRoutePoint(), point) << "the click selects the point";
    const int32_t points = route->GetPointCount();
    QTest::keyClick(Viewer(), Qt::Key_Delete);
    Flush();
    ASSERT_EQ(route->GetPointCount(), points - 1) << "the point was deleted";
    EXPECT_EQ(Viewer()->GetSelectedRoutePoint(), nullptr);

    QTest::keyClick(Viewer(), Qt::Key_Delete);
    Flush();
    EXPECT_EQ(route->GetPointCount(), points - 1) << "nothing more was deleted";
    int opened = 0;
    Prompt<TFormRoutePointSettings>([&](TFormRoutePointSettings &) {
        ++opened;
        return int(QDialog::Rejected);
    });
    QAction *settings = Main->Action("ActionRouteEditSettingsPoint");
    ASSERT_NE(settings, nullptr);
    const bool offered = settings->isEnabled();
    if (offered) settings->trigger();  // what the skipper could choose
    Flush();
    EXPECT_FALSE(offered) << "no point to show settings of";
    EXPECT_EQ(opened, 0);
}

// The news centre's check ends in an automatic chart update while "Edit waypoint..." is open:
// the update waits, OK writes the waypoint, then the update runs.
TEST_F(LifetimeCoreHolders, AnAutomaticChartUpdateWaitsForEditWaypointToClose) {
    int runs = 0;
    UseIdleChartManager(runs);
    ChartOnStart = true;
    MakeRunning();
    QPoint at;
    IWptWaypoint *office = HarbourOffice(at);
    ASSERT_NE(office, nullptr);
    int runsWhileOpen = -1, heldWhileOpen = -1;
    Prompt<TFormWaypointEdit>([&](TFormWaypointEdit &form) {
        form.setWindowModality(Qt::ApplicationModal);
        form.show();
        Flush();
        Main->OnEnvEvent(ObjectUpdateEvent::ChartUpdatesReady);
        // Longer than the gate takes to look again.
        QTest::qWait(500);
        Flush();
        runsWhileOpen = runs;
        heldWhileOpen = releasegate::Held();
        form.EditName->setText(QStringLiteral("Ankerplatz"));
        QTest::mouseClick(form.ButtonOk, Qt::LeftButton);
        return form.result();
    });
    ASSERT_TRUE(RunChartMenuItem(at, QStringLiteral("Edit waypoint...")));
    EXPECT_EQ(runsWhileOpen, 0) << "the update waited";
    EXPECT_EQ(heldWhileOpen, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return runs == 1; },
                                testsupport::PatientWaitMs)) << "the update ran once the dialog closed";
    Flush();
    EXPECT_NE(DemoWaypoint(QStringLiteral("Ankerplatz"), true), nullptr) << "the edit was saved before the update";
}

// The same update fired while the chart's context menu is open waits until it closes.
TEST_F(LifetimeCoreHolders, AnAutomaticChartUpdateWaitsForAnOpenMenu) {
    int runs = 0;
    UseIdleChartManager(runs);
    ChartOnStart = true;
    MakeRunning();
    QPoint at;
    ASSERT_NE(HarbourOffice(at), nullptr);
    QTest::mousePress(Viewer(), Qt::RightButton, {}, at);
    QTest::mouseRelease(Viewer(), Qt::RightButton, {}, at);
    QMenu *menu = Main->ViewerMain()->Frame()->PopupMenu;
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, testsupport::PatientWaitMs));
    Main->OnEnvEvent(ObjectUpdateEvent::ChartUpdatesReady);
    QTest::qWait(500);
    EXPECT_EQ(runs, 0) << "the update waits while the menu is open";
    EXPECT_EQ(releasegate::Held(), 1);
    menu->hide();
    ASSERT_TRUE(QTest::qWaitFor([&] { return runs == 1; },
                                testsupport::PatientWaitMs)) << "the update ran once the menu closed";
    EXPECT_EQ(releasegate::Held(), 0);
}

// File -> Import of a route text file while the user database is closed and opened again
// under the wizard: the import goes into the reopened database, and nothing of the closed one
// is read.
TEST_F(LifetimeCoreHolders, AnImportFinishedAfterTheUserDatabaseWasReopenedGoesIntoTheReopenedOne) {
    MakeRunning();
    ASSERT_NO_FATAL_FAILURE(UseSemicolonRouteProfile());
    TKeptObject<IWptDatabase> closed(Env().UserDatabase);
    ImportRouteTexts({QStringLiteral("Vlieland")}, [this] {
        Env().OpenUserDatabase();
        Flush();
    });
    Flush();
    EXPECT_EQ(closed.get(), nullptr) << "the database was closed under the wizard (else the case shows nothing)";
    IWptRoute *imported = nullptr;
    for (int32_t i = 0; i < Env().UserDatabase->GetRouteCount(); ++i)
        if (WptObjectGetName(Env().UserDatabase->GetRoute(i)) == QStringLiteral("Vlieland"))
            imported = Env().UserDatabase->GetRoute(i);
    ASSERT_NE(imported, nullptr) << "the route went into the reopened database";
    EXPECT_EQ(imported->GetPointCount(), 3);
}

// The chart manager is replaced while the chart manager dialog is open (the charts released
// and loaded again): the dialog drops its rows at once, tells the skipper and closes, and its
// close writes nothing to the manager that went. The chart manager opened again lists the
// new manager's charts.
TEST_F(LifetimeCoreHolders, TheChartManagerDialogLetsGoOfAReplacedChartManager) {
    MakeRunning();
    QStringList told;
    UseMessageBoxes([&](TMessageForm &form) {
        told << form.MessageLabel()->text();
        return mrOk;
    });
    int rowsAfter = -1, rowsAgain = -1;
    bool replaced = false;
    Prompt<TFormChartManager>([&](TFormChartManager &form) {
        form.show();
        Flush();
        if (replaced) {
            rowsAgain = form.ListViewCharts->topLevelItemCount();
            QTest::mouseClick(form.ButtonClose, Qt::LeftButton);
            return form.result();
        }
        EXPECT_GT(form.ListViewCharts->topLevelItemCount(), 1) << "the dialog lists charts";
        TKeptObject<IChartManager> old(Env().ChartManager);
        Env().ReleaseCharts(true);
        Env().ReloadCharts(false);
        replaced = true;
        EXPECT_EQ(old.get(), nullptr) << "the chart manager was replaced (else the case shows nothing)";
        rowsAfter = form.ListViewCharts->topLevelItemCount();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !form.isVisible() || form.result() != 0 || !told.isEmpty(); }, testsupport::PatientWaitMs));
        Flush();
        return form.result();
    });
    Main->Action("ActionChartManager")->trigger();
    Flush();
    EXPECT_EQ(rowsAfter, 0) << "no row names the old manager's charts";
    ASSERT_FALSE(told.isEmpty()) << "the skipper was told";
    EXPECT_TRUE(told.last().startsWith("The charts were loaded again")) << told.last().toStdString();
    Main->Action("ActionChartManager")->trigger();
    Flush();
    EXPECT_GT(rowsAgain, 1) << "opened again, the dialog lists the new manager's charts";
}

// Jobs a timer or a background job starts, each fired while a dialog that holds the user's
// objects is open: the update program the news centre's own check offers (it runs the update
// program, reloads the network, closes and reopens the user database and opens the chart
// products' databases again) and the automatic chart update (the chart manager, then the same
// reload). Each waits until the skipper's OK has written the dialog's object, then runs: the
// objects the dialog held are freed only then, and what the dialog wrote is in the reopened
// database.
TEST_F(LifetimeCoreHolders, JobsStartedInTheBackgroundWaitForADialogThatHoldsObjects) {
    enum class TDialog { EditWaypoint, RoutePointSettings };
    const struct {
        const char *job;
        std::function<void(TFormMarivo6Main &)> fire;
        const char *commandLine;  // how the companion program the job runs starts
    } jobs[] = {
        {"the update program offered at the end of the news centre's check",
         [](TFormMarivo6Main &) {
             int32_t err = 0;
             RegWriteInteger(GetAppReg(), AppRegRoot::Product, QString(), RegName(u"Edition"),
                             ((ProgInfoGetVersion() >> 16) & 0xFF) + 1, err);
             TFormNewsCenter *news = TFormNewsCenter::Current();
             ASSERT_NE(news, nullptr);
             ASSERT_TRUE(news->OnPageReady);
             news->OnPageReady(true, false);
         },
         "-hp "},
        {"the automatic chart update",
         [](TFormMarivo6Main &main) { main.OnEnvEvent(ObjectUpdateEvent::ChartUpdatesReady); }, ""},
    };
    const struct {
        const char *name;
        TDialog dialog;
    } dialogs[] = {{"Edit waypoint", TDialog::EditWaypoint}, {"Route point settings", TDialog::RoutePointSettings}};
    // The update offer is answered OK, every other question Yes.
    UseMessageBoxes([this](TMessageForm &form) {
        Messages << form.MessageLabel()->text();
        return form.MessageLabel()->text().startsWith(QStringLiteral("Before using Marivo 6 updates")) ? int(mrOk)
                                                                                                      : int(mrYes);
    });
    QString officeName = QStringLiteral("Harbour office");
    for (const auto &job : jobs)
        for (const auto &dialog : dialogs) {
            SCOPED_TRACE(std::string(job.job) + " fired in " + dialog.name);
            QStringList runs;
            UseCompanionRunner([&runs](const QString &, const QString &commandLine, intptr_t, int32_t &exitValue,
                                       int32_t &err) {
                runs << commandLine;
                exitValue = 0;
                err = 0;
            });
            ChartOnStart = true;
            MakeRunning();
            ASSERT_FALSE(Env().WptDBInfos.empty()) << "the demo has a chart product's database";
            TKeptObject<IWptDatabase> product(Env().WptDBInfos.front()->Database);
            ASSERT_NE(product.get(), nullptr);
            int openedRuns = -1, held = -1;
            bool productWhileOpen = false;
            // The dialog is open: the job fires, and the dialog stays open past the gate's next
            // look before the skipper changes the name and clicks OK.
            auto whileOpen = [&](QWidget &form, QLineEdit *name, QPushButton *ok, const QString &text) {
                form.setWindowModality(Qt::ApplicationModal);
                form.show();
                Flush();
                job.fire(*Main);
                QTest::qWait(500);
                Flush();
                openedRuns = int(runs.size());
                held = releasegate::Held();
                productWhileOpen = product.get() != nullptr;
                name->setText(text);
                QTest::mouseClick(ok, Qt::LeftButton);
            };
            QString written;
            TKeptObject<NavObject> shown;
            if (dialog.dialog == TDialog::EditWaypoint) {
                // The name the last round gave it stays on disk for the next.
                IWptWaypoint *office = DemoWaypoint(officeName, true);
                ASSERT_NE(office, nullptr);
                Env().WaypointGroupList->Add(Env().WaypointManager->GetUngroupedGroup());
                Env().ApplyWaypointVisibility();
                Flush();
                const QPoint at =
                    MouseOn(*office->GetPosition(), [&] { return Viewer()->GetWaypointAtMouse() == office; });
                shown = office;
                written = officeName + QStringLiteral(" 2");
                Prompt<TFormWaypointEdit>([&](TFormWaypointEdit &form) {
                    whileOpen(form, form.EditName, form.ButtonOk, written);
                    return form.result();
                });
                ASSERT_TRUE(RunChartMenuItem(at, QStringLiteral("Edit waypoint...")));
            } else {
                IWptRoute *route = EditedMarinaRoute("Saltmere Yacht Haven", "Dunmeer Marina");
                ASSERT_NE(route, nullptr);
                IWptRoutePoint *point = route->GetLastPoint();
                const TRoutePosition *p = point->GetPosition();
                ClickChart(MouseOn(TGeoPoint{p->Lat, p->Lon}, [&] { return Viewer()->GetRoutePointAtMouse() == point; }));
                ASSERT_EQ(Viewer()->GetSelectedRoutePoint(), point);
                shown = point;
                written = QStringLiteral("Boei 7");
                Prompt<TFormRoutePointSettings>([&](TFormRoutePointSettings &form) {
                    whileOpen(form, form.EditRoutePointName, form.ButtonOk, written);
                    return form.result();
                });
                QAction *settings = Main->Action("ActionRouteEditSettingsPoint");
                ASSERT_TRUE(settings && settings->isEnabled()) << "Routes -> Route point settings... is offered";
                settings->trigger();
                Flush();
            }
            EXPECT_EQ(openedRuns, 0) << "the job waited while the dialog was open";
            EXPECT_EQ(held, 1);
            EXPECT_TRUE(productWhileOpen) << "nothing was released under the dialog";
            ASSERT_TRUE(QTest::qWaitFor([&] { return runs.size() == 1; }, testsupport::PatientWaitMs)) << "the job ran once the dialog closed";
            ASSERT_TRUE(QTest::qWaitFor([&] { return releasegate::Held() == 0 && releasegate::NothingOpen(); }, testsupport::PatientWaitMs));
            Flush();
            EXPECT_TRUE(runs.front().startsWith(QLatin1String(job.commandLine))) << runs.front().toStdString();
            EXPECT_EQ(shown.get(), nullptr) << "the user database was closed and opened again after the dialog";
            EXPECT_EQ(product.get(), nullptr) << "the product's database was opened again";
            // What OK wrote went into the database before it closed, and is read back.
            if (dialog.dialog == TDialog::EditWaypoint) {
                EXPECT_NE(DemoWaypoint(written, true), nullptr);
                officeName = written;
            } else {
                bool found = false;
                for (int32_t r = 0; r < Env().UserDatabase->GetRouteCount(); ++r) {
                    IWptRoute *route = Env().UserDatabase->GetRoute(r);
                    for (int32_t i = 0; i < route->GetPointCount(); ++i)
                        found = found || WptObjectGetName(route->GetPoint(i)) == written;
                }
                EXPECT_TRUE(found) << "the route point keeps its new name";
            }
            Main.reset();
            Messages.clear();
        }
}

// A navigate-to route (Routes -> Navigate to..., answered in the route planner) is followed
// and chosen in the route table; a second Navigate to... replaces it, and the first goes: the
// table lets go of it, and the skipper's next choice in the table's list reads nothing freed.
TEST_F(LifetimeCoreHolders, ANavigateToRouteChosenInTheRouteTableGoesWhenANewOneReplacesIt) {
    ChartOnStart = true;
    MakeRunning();
    Main->Action("ActionRouteOverview")->trigger();
    Flush();
    auto *table = Main->Panel(QStringLiteral("DockablePanelRoute"))->findChild<TFrameRoutes *>();
    ASSERT_NE(table, nullptr);
    QString from = QStringLiteral("Saltmere Yacht Haven"), to = QStringLiteral("Dunmeer Marina");
    Prompt<TFormRoutePointSelect>([&](TFormRoutePointSelect &form) {
        return shelltest::AnswerRoutePlanner(form, from, to, QStringLiteral("lifetime-navigate-to"));
    });
    Env().Loop->SetManualClock(true);
    ChooseMenuItem("MenuItemRouteNavigateTo");
    Tick(3);
    IWptRoute *goTo = Env().GetActiveRoute();
    ASSERT_NE(goTo, nullptr) << "the own ship follows the navigate-to route";
    ASSERT_EQ(table->Route(), goTo) << "the table shows it";
    QComboBox *list = table->RouteCombo();
    const QString name = WptObjectGetName(goTo);
    const int row = list->findText(name);
    ASSERT_GE(row, 0) << "the route table lists the navigate-to route";
    list->setCurrentIndex(row);
    emit list->activated(row);
    Flush();
    ASSERT_EQ(table->Route(), goTo);

    std::swap(from, to);
    ChooseMenuItem("MenuItemRouteNavigateTo");
    Tick(3);
    EXPECT_NE(Env().GetActiveRoute(), nullptr) << "the new route is followed";
    EXPECT_FALSE(Env().WaypointManager->HoldsRoute(goTo)) << "the first route went";
    IWptRoute *after = table->Route();
    EXPECT_TRUE(after == nullptr || Env().WaypointManager->HoldsRoute(after)) << "the table shows no freed route";
    // The skipper's next step: each route in the table's list chosen in turn.
    for (int i = 0; i < list->count(); ++i) {
        list->setCurrentIndex(i);
        emit list->activated(i);
        Flush();
        IWptRoute *shown = table->Route();
        EXPECT_TRUE(shown == nullptr || Env().WaypointManager->HoldsRoute(shown)) << list->itemText(i).toStdString();
        table->repaint();
    }
}
