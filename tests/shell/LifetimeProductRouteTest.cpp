// A route that comes with a chart product (its waypoint database) is followed by the own ship
// and shown in the route explorer, the route table and the route-navigation window, when the
// chart manager installs a newer release of that database: the old one is closed with the
// route in it and the newer one opened. The following stops with the usual notice, and the
// skipper's next steps on each of those windows read nothing freed; under the sanitizer build
// such a read is reported.
#include "MainWindowScope.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "base/waypoints/KvWaypoints.h"
#include "chartview/FraNavInfo.h"
#include "chartview/FraNavInfoRoute.h"
#include "chartview/FraNavInfoRouteOpen.h"
#include "chartview/FraNavRoute.h"
#include "navenv/MarivoNavEnv.h"
#include "online/FrmChartManager.h"
#include "routes/FraRoutes.h"
#include "routes/FrmRouteManager.h"
#include "routes/RouteManagerModel.h"
#include "shell/FrmMarivo6Main.h"

#include <KvLibNav6/KvErrorCodes.h>
#include <KvLibNav6/KvLib.h>
#include <KvLibNav6/KvNavBoat.h>
#include <KvLibNav6/KvNavEnv.h>
#include <KvLibNav6/KvWaypoints.h>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTreeView>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

const QString ProductRouteName = QStringLiteral("Marina to marina");

class LifetimeProductRoute : public shelltest::TMainWindowTest {
protected:
    LifetimeProductRoute() : TMainWindowTest(QStringLiteral("lifetime-product-route"), mrOk) {}

    static TDateTime Now() { return QDateTime::currentMSecsSinceEpoch() / 86400000.0 + 25569.0; }

    // The demo product's waypoint database given a route from marina to marina over its own
    // marinas, saved where the product keeps it; a copy with a later date waits beside it as
    // the newer release the chart manager installs.
    void AddRouteToTheProductDatabase() {
        Database = AddDemoProductRoute(ProductRouteName, RouteGuid);
        ASSERT_FALSE(Database.isEmpty());
        NewerRelease = QFileInfo(Options.DataFolder).absolutePath() + QStringLiteral("/newer-release.wdb");
        QFile::remove(NewerRelease);
        ASSERT_TRUE(QFile::copy(Database, NewerRelease));
        const int rc = QProcess::execute(QStringLiteral("sqlite3"),
                                         {NewerRelease, QStringLiteral("UPDATE meta SET value=value+1 WHERE key='date'")});
        ASSERT_EQ(rc, 0) << "the newer release is dated later";
    }

    // The product's route as the running program has it; nullptr when none.
    IWptRoute *ProductRoute() {
        int32_t index = -1;
        return Env().WaypointManager->FindRoute(RouteGuid, index) ? Env().WaypointManager->GetRoute(index) : nullptr;
    }

    void Tick(int seconds) {
        for (int i = 0; i < seconds; ++i) Env().Loop->Advance(1.0f);
        Flush();
    }

    template <class TFrame>
    TFrame *ShownPanel(const char *name) {
        Main->SetPanelVisible(QString::fromLatin1(name), true);
        Flush();
        QDockWidget *dock = Main->Panel(QString::fromLatin1(name));
        return dock ? dock->findChild<TFrame *>() : nullptr;
    }

    QString Database, NewerRelease;
    TGUID RouteGuid{};
};

}  // namespace

TEST_F(LifetimeProductRoute, ANewerProductDatabaseReplacesTheFollowedRoute) {
    ASSERT_NO_FATAL_FAILURE(AddRouteToTheProductDatabase());
    MakeRunning();
    shelltest::THeardNotifications heard(*Main);
    IWptRoute *old = ProductRoute();
    ASSERT_NE(old, nullptr) << "the program opened the product's route";
    ASSERT_NE(old->GetDatabase(), Env().UserDatabase);
    const TDateTime release = old->GetDatabase()->GetDate();

    // The own ship at the route's start; the skipper starts the route in the Route manager
    // (which shows it from then on) and chooses it in the route table.
    const TRoutePosition *start = old->GetPoint(0)->GetPosition();
    Env().Boat->SetPosition(TGeoPoint{start->Lat, start->Lon});
    Env().Loop->SetManualClock(true);
    ASSERT_TRUE(Env().StartNavigation(true));
    bool started = false;
    Prompt<TFormRouteManager>([&](TFormRouteManager &form) {
        form.show();
        form.ListView->expandAll();
        QAbstractItemModel *model = form.ListView->model();
        const QModelIndexList found = model->match(model->index(0, RouteManagerColumn::Name), Qt::DisplayRole,
                                                   ProductRouteName, 1, Qt::MatchExactly | Qt::MatchRecursive);
        if (found.isEmpty()) return int(QDialog::Rejected);
        form.ListView->scrollTo(found.front());
        QTest::mouseClick(form.ListView->viewport(), Qt::LeftButton, {}, form.ListView->visualRect(found.front()).center());
        started = form.ButtonStartStop->isEnabled();
        QTest::mouseClick(form.ButtonStartStop, Qt::LeftButton);
        if (form.isVisible()) form.ButtonClose->click();
        return form.result();
    });
    ChooseMenuItem("MenuItemRouteManager");
    ASSERT_TRUE(started) << "the Route manager lists the product's route and starts it";
    Tick(3);
    ASSERT_EQ(Env().GetActiveRoute(), old);
    Main->Action("ActionRouteOverview")->trigger();
    Flush();
    auto *table = Main->Panel(QStringLiteral("DockablePanelRoute"))->findChild<TFrameRoutes *>();
    ASSERT_NE(table, nullptr);
    table->FillRouteList();
    const int listed = table->RouteCombo()->findText(ProductRouteName);
    ASSERT_GE(listed, 0) << "the route table lists the product's route";
    table->RouteCombo()->setCurrentIndex(listed);
    emit table->RouteCombo()->activated(listed);
    Flush();
    ASSERT_EQ(table->Route(), old);
    auto *explorer = ShownPanel<TFrameNavInfo>("DockablePanelNavInfo");
    ASSERT_NE(explorer, nullptr);
    TFrameNavInfoRoute *block = explorer->RouteBlock();
    TFrameNavInfoRouteOpen *nextPoint = explorer->RouteOpenBlock();
    ASSERT_TRUE(block && nextPoint);
    block->FillRouteList();
    ASSERT_GE(block->RouteCombo()->findText(ProductRouteName), 0) << "the route block lists the product's route";
    auto *window = ShownPanel<TFrameNavRoute>("DockablePanelNavInfoRoute");
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->RouteCombo()->currentText(), ProductRouteName) << "the route window shows the followed route";
    explorer->repaint();

    // Charts -> Chart manager: while it is open the newer release of the database is
    // installed; closing it lets the program open the newer one in place of the old.
    bool installed = false;
    Prompt<TFormChartManager>([&](TFormChartManager &form) {
        form.show();
        Flush();
        installed = QFile::remove(Database) && QFile::copy(NewerRelease, Database);
        return int(QDialog::Rejected);
    });
    ChooseMenuItem("MenuItemChartManagerSingle");
    ASSERT_TRUE(installed);
    IWptRoute *newer = ProductRoute();
    ASSERT_NE(newer, nullptr) << "the newer release brings the route again";
    EXPECT_GT(newer->GetDatabase()->GetDate(), release) << "the newer release is the one open";

    // The own ship sails on: the following stopped as when its route is deleted.
    Tick(3);
    EXPECT_EQ(Env().GetActiveRoute(), nullptr) << "the following stopped with its route";
    EXPECT_EQ(Env().GetRouteNavigation(), nullptr);
    EXPECT_GE(heard.Count(NavNotify::RouteFollowStopped), 1) << "the windows were told the following stopped";
    EXPECT_TRUE(Env().SelectedRoute.get() == nullptr || Env().SelectedRoute.get() == newer);

    // The route table shows nothing or the newer route, and shows the newer one when it is
    // chosen from its list.
    table->repaint();
    EXPECT_TRUE(table->Route() == nullptr || table->Route() == newer);
    QComboBox *tableList = table->RouteCombo();
    const int inTable = tableList->findText(ProductRouteName);
    ASSERT_GE(inTable, 0) << "the route table lists the newer route";
    tableList->setCurrentIndex(inTable);
    emit tableList->activated(inTable);
    Flush();
    EXPECT_EQ(table->Route(), newer);
    table->repaint();

    // The route explorer: its route block's entries chosen in turn, the next-route-point
    // block's steps and points clicked.
    explorer->repaint();
    ChooseEachRoute(block->RouteCombo(), explorer);
    for (QToolButton *step : {nextPoint->NextButton(), nextPoint->PrevButton()})
        if (step->isVisible() && step->isEnabled()) {
            QTest::mouseClick(step, Qt::LeftButton);
            Flush();
        }
    QComboBox *points = nextPoint->PointCombo();
    for (int i = 0; i < points->count(); ++i) {
        IWptRoutePoint *listed = nextPoint->ListedPoint(i);
        EXPECT_TRUE(listed == nullptr || Env().WaypointManager->HoldsRoute(listed->GetRoute()));
        points->setCurrentIndex(i);
        emit points->activated(i);
        Flush();
    }
    explorer->repaint();

    // The route-navigation window shows nothing or the newer route; the skipper chooses it
    // and the own ship follows it again.
    IWptRoute *shown = window->ListedRoute(window->RouteCombo()->currentIndex());
    EXPECT_TRUE(shown == nullptr || shown == newer) << "the window shows the newer route or nothing";
    Env().ActivateRoute(newer->GetPoint(1), true, 0.0, Now());
    Tick(3);
    EXPECT_EQ(Env().GetActiveRoute(), newer);
    window->FillRouteList();
    const int entry = window->RouteCombo()->findText(ProductRouteName);
    ASSERT_GE(entry, 0);
    window->ChooseRoute(entry);
    Tick(3);
    window->repaint();
    Main->repaint();
    EXPECT_EQ(window->ListedRoute(window->RouteCombo()->currentIndex()), Env().GetActiveRoute());
    Env().DeactivateRoute();
    Tick(1);
}
