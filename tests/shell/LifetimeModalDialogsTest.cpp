// A modal dialog keeps what it shows as kept objects: when the owner of its objects lets them
// go while the dialog is open (the user database closed and opened again, the waterway
// network reloaded, as a chart update does), the dialog lists what exists then, and OK writes
// nothing into a freed object. Each case opens the dialog through the main window, frees its
// objects from inside the dialog's loop, then does the user's next step in the dialog; under
// the sanitizer build a read of freed memory is reported.
#include "MainWindowScope.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "base/waypoints/KvWaypoints.h"
#include "chartview/FrmChartSelect.h"
#include "navenv/MarivoNavEnv.h"
#include "online/FrmChartManager.h"
#include "routes/FrmRoutePointSelect.h"
#include "routes/FrmWaypointTypeEdit.h"
#include "routes/RoutePointSelectTexts.h"
#include "shell/FrmMarivo6Main.h"

#include <KvLibNav6/KvWWNetwork.h>
#include <KvLibNav6/KvWaypoints.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <functional>
#include <optional>

namespace {

class LifetimeModalDialogs : public shelltest::TMainWindowTest {
protected:
    LifetimeModalDialogs() : TMainWindowTest(QStringLiteral("lifetime-modal"), mrYes) {
        CancelDialog<TFormChartManager>();
    }
    void Trigger(const char *name) {
        QAction *a = Main->Action(name);
        ASSERT_NE(a, nullptr) << name;
        ASSERT_TRUE(a->isEnabled()) << name;
        a->trigger();
        Flush();
    }
};

// What a chart update does to the environment (the companion program runs between the two):
// the charts, the network and the user database are released and made again.
void ChartUpdate(TMarivoNavEnv &env) {
    env.ReleaseCharts(true);
    env.ReloadCharts(true);
}

// The owner releases the route point choice's objects: the first list is built again from
// what exists then, and a structure chosen in it is taken whole.
struct TPointChoiceCase {
    const char *Name;
    std::function<void(TMarivoNavEnv &env)> Release;
    friend void PrintTo(const TPointChoiceCase &c, std::ostream *os) { *os << c.Name; }
};

class LifetimeModalDialogsPointChoice : public LifetimeModalDialogs,
                                        public ::testing::WithParamInterface<TPointChoiceCase> {};

}  // namespace

// "Edit waypoint type" open on the user's first type while the user database is closed and
// opened again: OK writes nothing into the freed type and closes; the type opened again keeps
// what the file held.
TEST_F(LifetimeModalDialogs, EditWaypointTypeOkAfterTheUserDatabaseWasReopenedWritesNothingFreed) {
    MakeRunning();
    IWptDatabase *before = Env().UserDatabase;
    ASSERT_NE(before, nullptr);
    ASSERT_GT(before->GetWaypointTypeCount(), 0);
    const QString name = WptObjectGetName(before->GetWaypointType(0));
    const TGUID guid = WptGUIDOf(before->GetWaypointType(0));
    int result = -1;
    bool reopened = false;
    Prompt<TFormWaypointTypeEdit>([&](TFormWaypointTypeEdit &form) {
        form.show();
        Flush();
        Env().OpenUserDatabase();
        Flush();
        reopened = Env().UserDatabase != nullptr;
        form.EditTypeName->setText(QStringLiteral("Renamed after the close"));
        QTest::mouseClick(form.ButtonFlipH, Qt::LeftButton);
        QTest::mouseClick(form.ButtonOk, Qt::LeftButton);
        result = form.result();
        return result;
    });
    Trigger("ActionWaypointTypeEdit");
    ASSERT_TRUE(reopened);
    EXPECT_EQ(result, int(QDialog::Accepted)) << "OK closes the dialog";
    IWptDatabase *after = Env().UserDatabase;
    int32_t index = -1;
    ASSERT_TRUE(WptDatabaseFindType(after, name, index)) << "the type opened again keeps its name";
    EXPECT_EQ(WptGUIDOf(after->GetWaypointType(index)), guid);
    EXPECT_FALSE(WptDatabaseFindType(after, QStringLiteral("Renamed after the close"), index));
    // The user's next step: the editor opened again on the database as it is now.
    std::optional<QString> shown;
    Prompt<TFormWaypointTypeEdit>([&](TFormWaypointTypeEdit &form) {
        shown = form.EditTypeName->text();
        return int(QDialog::Rejected);
    });
    Trigger("ActionWaypointTypeEdit");
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(*shown, name);
}

// The route planner (the route point choice) with structures listed, while the network or
// the user database goes: the list is built again, every object row names a live object, and
// a route to the structure the user then picks is planned.
TEST_P(LifetimeModalDialogsPointChoice, TheListIsBuiltAgainAndARouteToAStructurePickedAfterwardsIsPlanned) {
    MakeRunning();
    const TPointChoiceCase &c = GetParam();
    QString picked;
    int result = -1;
    size_t rowsAfter = 0, deadRows = 0;
    Prompt<TFormRoutePointSelect>([&](TFormRoutePointSelect &f) {
        f.show();
        const auto structures = f.CheckListBoxSearchTypes->findItems(
            LanguageText(RoutePointSelectText::FilterTexts[6]), Qt::MatchExactly);
        EXPECT_EQ(structures.size(), 1);
        for (QListWidgetItem *item : structures) item->setCheckState(Qt::Checked);
        Flush();
        c.Release(Env());
        Flush();
        rowsAfter = f.FirstRows().size();
        for (const auto &row : f.FirstRows())
            if (row->Kind != RouteRowKind::CurrentPosition && row->Kind != RouteRowKind::Home && !row->Obj) ++deadRows;
        const TNodeData *structure = nullptr;
        for (const auto &row : f.FirstRows())
            if (row->Kind == RouteRowKind::Struct && row->Obj && !row->Name.isEmpty()) {
                structure = row.get();
                break;
            }
        if (!structure) return int(QDialog::Rejected);
        picked = structure->Name;
        const NavObject *object = structure->Obj;
        auto choose = [&](TClickLabel *slot, const QString &name) {
            QTest::mouseClick(slot, Qt::LeftButton);
            QLineEdit *search = f.ComboSearch1->lineEdit();
            search->setFocus();
            search->selectAll();
            QTest::keyClicks(search, name);
        };
        choose(f.LabelLocationFromValue, QStringLiteral("Saltmere Yacht Haven"));
        choose(f.LabelLocationToValue, picked);
        EXPECT_TRUE(f.FocusRowOf(object, RouteRowKind::Struct));
        Flush();
        EXPECT_TRUE(f.ButtonOk->isEnabled());
        QTest::mouseClick(f.ButtonOk, Qt::LeftButton);
        result = f.result();
        return result;
    });
    QAction *planner = Main->MenuItem("MenuItemRouteNavigateTo");
    ASSERT_TRUE(planner && planner->isEnabled());
    planner->trigger();
    Flush();
    EXPECT_GT(rowsAfter, 0u) << "the list is filled again";
    EXPECT_EQ(deadRows, 0u) << "no row names a freed object";
    ASSERT_FALSE(picked.isEmpty()) << "a structure is listed";
    EXPECT_EQ(result, int(QDialog::Accepted));
    IWptRoute *route = Env().SelectedRoute;
    ASSERT_NE(route, nullptr) << "the planned route is selected";
    EXPECT_GE(route->GetPointCount(), 2) << WptObjectGetName(route).toStdString();
    // The user's next step: the chart with the route is drawn.
    Main->repaint();
    Flush();
}

INSTANTIATE_TEST_SUITE_P(
    Releases, LifetimeModalDialogsPointChoice,
    ::testing::Values(TPointChoiceCase{"ChartUpdate", &ChartUpdate},
                      TPointChoiceCase{"UserDatabaseReopened", [](TMarivoNavEnv &env) { env.OpenUserDatabase(); }}),
    [](const ::testing::TestParamInfo<TPointChoiceCase> &info) { return std::string(info.param.Name); });

namespace {

// The chart rows of the chart choice's tree, and how many of them name no chart.
void CountChartRows(const TChartSelectNode &node, int &rows, int &dead) {
    for (const auto &child : node.Nodes) {
        if (child->ChartRow) {
            ++rows;
            if (!child->IsChart()) ++dead;
        }
        CountChartRows(*child, rows, dead);
    }
}

}  // namespace

// "Select chart" open while a chart update releases the charts: the rows of the charts that
// went leave the list and OK cannot answer with one; the next "Select chart" lists the charts
// as the update left them.
TEST_F(LifetimeModalDialogs, SelectChartDuringAChartUpdateListsNoFreedChart) {
    ChartOnStart = true;
    MakeRunning();
    int before = -1, after = -1, deadAfter = -1, again = -1;
    bool okAfter = true;
    Prompt<TFormChartSelect>([&](TFormChartSelect &f) {
        f.show();
        auto *model = static_cast<TChartSelectModel *>(f.TreeCharts->model());
        int dead = 0;
        before = 0;
        CountChartRows(model->Root(), before, dead);
        if (before > 0) f.TreeCharts->setCurrentIndex(model->IndexOfNode(model->Root().Nodes.front()->Nodes.front().get()));
        ChartUpdate(Env());
        Flush();
        after = 0;
        deadAfter = 0;
        CountChartRows(model->Root(), after, deadAfter);
        okAfter = f.ButtonOk->isEnabled();
        QTest::mouseClick(f.ButtonOk, Qt::LeftButton);
        return f.isVisible() ? (f.reject(), int(QDialog::Rejected)) : f.result();
    });
    ChooseMenuItem("MenuItemChartSelect");
    ASSERT_GT(before, 0) << "the demo's charts are listed";
    EXPECT_EQ(deadAfter, 0) << "no row names a freed chart";
    EXPECT_LT(after, before) << "the released charts left the list";
    EXPECT_FALSE(okAfter);
    // The user's next step: "Select chart" again lists the charts the update left.
    Prompt<TFormChartSelect>([&](TFormChartSelect &f) {
        auto *model = static_cast<TChartSelectModel *>(f.TreeCharts->model());
        int dead = 0;
        again = 0;
        CountChartRows(model->Root(), again, dead);
        return int(QDialog::Rejected);
    });
    ChooseMenuItem("MenuItemChartSelect");
    EXPECT_GT(again, 0);
}
