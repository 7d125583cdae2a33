// The route manager over the demo environment with extra databases: a writable one without
// routes, a protected one with routes and a protected one without. Driven through its
// buttons, check boxes and menus as the user drives it.
#include "routes/FrmRouteManager.h"

#include "RoutesFixture.h"
#include "TestSupport.h"
#include "base/dialogs/FrmMsg.h"
#include "base/graphics/KvNightScreen.h"
#include "base/registry/KvRegistry.h"
#include "routes/FrmRouteGroup.h"
#include "routes/RouteManagerModel.h"
#include "navenv/MarivoUtils.h"
#include "tests/shell/ShellTestSupport.h"

#include <KvLibNav6/KvAppReg.h>

#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

namespace {

namespace C = RouteManagerColumn;

// Fixture for the route manager tests. It adds four routes to the user database: "Beta 10" and
// "Beta 2" in group "Lakes", "Alpha" in group "lakes", and "Loose" with no group and no points. It
// also makes three databases from their own files, shows Lakes1 and the protected route on the
// chart, and records every confirmation prompt.
class RouteManager : public routestest::RoutesFixture {
protected:
    void SetUp() override {
        RoutesFixture::SetUp();
        // The rest of the setup is skipped when the base setup already failed fatally.
        if (HasFatalFailure()) return;
        NightScreen()->SetActive(false);
        ASSERT_TRUE(Dir.isValid());
        // The two "Beta" names check the child order: ascending lists "Beta 2" before "Beta 10".
        Lakes1 = NamedRoute(Env->UserDatabase, QStringLiteral("Beta 10"), QStringLiteral("Lakes"), 2);
        Lakes2 = NamedRoute(Env->UserDatabase, QStringLiteral("Beta 2"), QStringLiteral("Lakes"), 2);
        // A group name that differs from "Lakes" only in case makes a separate top row.
        LowerLakes = NamedRoute(Env->UserDatabase, QStringLiteral("Alpha"), QStringLiteral("lakes"), 3);
        Loose = NamedRoute(Env->UserDatabase, QStringLiteral("Loose"), QString(), 0);
        Spare = MakeDatabase(QStringLiteral("Spare"), false, false);
        Guide = MakeDatabase(QStringLiteral("Harbour guide"), true, true);
        Sealed = MakeDatabase(QStringLiteral("Sealed"), true, false);
        ASSERT_TRUE(Spare && Guide && Sealed);
        // Only the guide database was made with a route, so it holds exactly one, which must be
        // protected.
        ASSERT_EQ(Guide->GetRouteCount(), 1);
        Protected = Guide->GetRoute(0);
        ASSERT_TRUE(Protected->IsProtected());
        Visible({Lakes1, Protected});
        // Confirmation dialogs are replaced by this callback. It records the window title and
        // every non-heading message line, then answers with ConfirmAnswer. The previous prompter
        // is kept so TearDown can put it back.
        FOldMsg = TFormMsg::SetPrompter([this](TFormMsg &f) {
            Confirmations.push_back(f.windowTitle());
            for (int i = 0; i < f.Messages().Count(); ++i)
                if (!f.Messages().Items(i)->IsHeading) Confirmed << f.Messages().Items(i)->Text;
            return ConfirmAnswer;
        });
    }
    // TearDown restores the message prompter and clears the two dialog prompters the tests
    // install, before the base teardown runs.
    void TearDown() override {
        TFormMsg::SetPrompter(std::move(FOldMsg));
        TFormRouteGroup::SetPrompter(nullptr);
        TFormRouteManager::SetPrompter(nullptr);
        RoutesFixture::TearDown();
    }

    // Makes a named, grouped route in db with the given number of points, placed 0.001 apart along
    // the first coordinate.
    IWptRoute *NamedRoute(IWptDatabase *db, const QString &name, const QString &group, int points) {
        IWptRoute *r = db->NewRoute(45000.0);
        int32_t err = 0;
        WptObjectSetName(r, name, err);
        WptRouteSetGroupName(r, group, err);
        for (int i = 0; i < points; ++i) r->AddPointAtPosition(TRoutePosition{0.9 + i * 0.001, 0.08, 0.0}, err);
        EXPECT_EQ(err, 0);
        return r;
    }

    // A database of its own file; protected ones are marked so in the file and opened again.
    IWptDatabase *MakeDatabase(const QString &title, bool isProtected, bool withRoute) {
        // The database gets the title as it is made. It is saved to the temporary folder and
        // closed, and nullptr is returned if the save fails.
        IWptDatabase *db = WptManagerNewDatabase(Env->WaypointManager, title);
        if (withRoute) NamedRoute(db, title + QStringLiteral(" route"), QStringLiteral("Guide"), 2);
        const QString file = Dir.filePath(title + QStringLiteral(".wdb"));
        int32_t err = 0;
        WptDatabaseSaveToFile(db, file, err);
        if (err != 0) return nullptr;
        db->Close();
        // The title and protected rows of the file's meta table are replaced with the values
        // given, using the sqlite3 command-line tool.
        const QString sql = QStringLiteral("DELETE FROM meta WHERE key IN ('title', 'protected'); "
                                           "INSERT INTO meta(key, value) VALUES ('title', '%1'), ('protected', %2);")
                                .arg(title)
                                .arg(isProtected ? 1 : 0);
        QProcess sqlite;
        sqlite.start(QStringLiteral("sqlite3"), {file, sql});
        // nullptr is returned when sqlite3 does not finish in time or exits with a non-zero code.
        // Otherwise the file is opened again so the manager reads the new meta values.
        if (!sqlite.waitForFinished(testsupport::PatientWaitMs) || sqlite.exitCode() != 0) return nullptr;
        return WptManagerOpenDatabase(Env->WaypointManager, file, 0, err);
    }

    // The environment's visible routes are set to exactly the routes given. The temporary list is
    // freed after the call.
    void Visible(std::initializer_list<IWptRoute *> routes) {
        IWptRouteList *list = WptRouteListCreate(1);
        for (IWptRoute *r : routes) list->Add(r);
        Env->SetVisibleRoutes(list);
        ObjectDelete(list);
    }
    // The ship is placed, then the route is activated at its second point, so the route needs at
    // least two points. Posted notices are delivered before the active route is checked.
    void Activate(IWptRoute *route) {
        PlaceShip();
        Env->ActivateRoute(route->GetPoint(1), true, 0.0, 0.0);
        routetest::DeliverPosted();
        ASSERT_EQ(Env->GetActiveRoute(), route);
    }
    // A route counts as visible when the environment's route list holds it.
    bool IsVisible(IWptRoute *r) const {
        int32_t index = -1;
        return Env->RouteList->Find(r, index);
    }

    // Finds the top row whose Name text equals name, or nullptr when there is none.
    TRouteNodeData *Top(TFormRouteManager &f, const QString &name) {
        for (const auto &row : f.Model()->TopRows())
            if (f.Model()->Text(*row, C::Name) == name) return row.get();
        return nullptr;
    }
    QStringList TopNames(TFormRouteManager &f) {
        QStringList names;
        for (const auto &row : f.Model()->TopRows()) names << f.Model()->Text(*row, C::Name);
        return names;
    }
    // The names of a top row's children, or an empty list when no top row has that name.
    QStringList Children(TFormRouteManager &f, const QString &top) {
        QStringList names;
        if (TRouteNodeData *t = Top(f, top))
            for (const auto &c : t->Children) names << f.Model()->Text(*c, C::Name);
        return names;
    }
    // The model index of the route's row, found by GUID, moved to the given column.
    QModelIndex RowOf(TFormRouteManager &f, IWptRoute *r, int column = 0) {
        return f.Model()->FindRoute(*r->GetGUID()).siblingAtColumn(column);
    }
    // Clears the selection, makes the first route's row current and selected, and adds the rest as
    // whole rows.
    void Select(TFormRouteManager &f, std::initializer_list<IWptRoute *> routes) {
        f.ListView->selectionModel()->clearSelection();
        bool first = true;
        for (IWptRoute *r : routes) {
            const QModelIndex i = RowOf(f, r);
            const auto flags = QItemSelectionModel::Select | QItemSelectionModel::Rows;
            if (first) f.ListView->selectionModel()->setCurrentIndex(i, flags);
            else f.ListView->selectionModel()->select(i, flags);
            first = false;
        }
    }
    // A click on the check box of a row's "Visible" cell.
    void ClickCheck(TFormRouteManager &f, const QModelIndex &index) {
        const QRect cell = f.ListView->visualRect(index.siblingAtColumn(C::Visible));
        QTest::mouseClick(f.ListView->viewport(), Qt::LeftButton, {}, cell.center() + QPoint(1, 0));
    }
    bool Checked(TFormRouteManager &f, IWptRoute *r) {
        return RowOf(f, r).data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked;
    }

    // Holds the database files for the life of the test.
    QTemporaryDir Dir;
    IWptRoute *Lakes1 = nullptr, *Lakes2 = nullptr, *LowerLakes = nullptr, *Loose = nullptr, *Protected = nullptr;
    IWptDatabase *Spare = nullptr, *Guide = nullptr, *Sealed = nullptr;
    // The titles and non-heading lines of each confirmation shown.
    QStringList Confirmations, Confirmed;
    // The answer the message prompter gives, true unless a test sets it to false.
    bool ConfirmAnswer = true;
    TFormMsg::TPrompter FOldMsg;
};

// The top rows hold the groups, "Lakes" and "lakes" as two of them, then the databases. An empty
// writable database shows a placeholder child, while the empty protected one is left out.
TEST_F(RouteManager, ListsGroupsCaseSensitivelyAndEmptyWritableDatabasesOnly) {
    TFormRouteManager f(*Env);
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Route Manager"));
    const QStringList tops = TopNames(f);
    EXPECT_TRUE(tops.contains(QStringLiteral("Lakes")));
    EXPECT_TRUE(tops.contains(QStringLiteral("lakes")));
    EXPECT_TRUE(tops.contains(QStringLiteral("Ungrouped")));
    EXPECT_TRUE(tops.contains(QStringLiteral("Guide")));
    EXPECT_FALSE(tops.contains(QStringLiteral("Sealed"))) << "a protected database without routes is not listed";
    EXPECT_EQ(Children(f, QStringLiteral("Spare")), QStringList{QStringLiteral("No routes present in this database")});
    // From "Spare" onward every top row must have the same RowKind of 1.
    for (int i = tops.indexOf(QStringLiteral("Spare")); i < tops.size(); ++i)
        EXPECT_EQ(f.Model()->TopRows()[size_t(i)]->RowKind, 1) << "database rows after the groups";
    EXPECT_EQ(Children(f, QStringLiteral("Lakes")), (QStringList{QStringLiteral("Beta 2"), QStringLiteral("Beta 10")}));
    EXPECT_TRUE(Children(f, QStringLiteral("Ungrouped")).contains(QStringLiteral("Loose")));
    EXPECT_TRUE(Checked(f, Lakes1));
    EXPECT_FALSE(Checked(f, Lakes2));
    EXPECT_TRUE(Checked(f, Protected));
    // "Lakes" is partially checked because Lakes1 is visible and Lakes2 is not.
    EXPECT_EQ(f.Model()->index(tops.indexOf(QStringLiteral("Lakes")), 0).data(Qt::CheckStateRole).value<Qt::CheckState>(),
              Qt::PartiallyChecked);

    // The texts of a route row: an unplanned route has no length or duration.
    const QModelIndex loose = RowOf(f, LowerLakes);
    EXPECT_EQ(loose.siblingAtColumn(C::Points).data().toString(), QStringLiteral("3"));
    EXPECT_EQ(loose.siblingAtColumn(C::Duration).data().toString(), QStringLiteral("---"));
    EXPECT_FALSE(loose.siblingAtColumn(C::StartTime).data().toString().isEmpty());
    // The header texts, in column order.
    for (int c = 0; c < C::Count; ++c)
        EXPECT_EQ(f.Model()->headerData(c, Qt::Horizontal).toString(),
                  (QStringList{"Visible", "Name", "Start time", "Length", "Duration", "Points"}[c]));
}

// A planned route's length shows a number with two decimals and a unit, and its duration shows
// hours or minutes.
TEST_F(RouteManager, PlannedRouteShowsLengthAndDuration) {
    IWptRoute *planned = MarinaToMarina();
    ASSERT_TRUE(planned);
    TFormRouteManager f(*Env);
    const QModelIndex row = RowOf(f, planned);
    EXPECT_TRUE(row.siblingAtColumn(C::Length).data().toString().contains(QRegularExpression("^\\d+[.,]\\d\\d \\S+$")))
        << row.siblingAtColumn(C::Length).data().toString().toStdString();
    EXPECT_TRUE(row.siblingAtColumn(C::Duration).data().toString().contains(QRegularExpression("\\d+(h|min)")))
        << row.siblingAtColumn(C::Duration).data().toString().toStdString();
}

TEST_F(RouteManager, HeaderClicksSortRoutesAndIgnoreTheVisibleColumn) {
    TFormRouteManager f(*Env);
    f.show();
    QHeaderView *h = f.ListView->header();
    // Clicks 10 pixels into the given header section, at half the header's height.
    auto click = [&](int section) {
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(section) + 10, h->height() / 2));
    };
    // One click on Name turns the order to descending, and the Lakes children reverse.
    click(C::Name);
    EXPECT_EQ(f.Model()->SortOrder(), Qt::DescendingOrder);
    EXPECT_EQ(Children(f, QStringLiteral("Lakes")), (QStringList{QStringLiteral("Beta 10"), QStringLiteral("Beta 2")}));
    const QStringList tops = TopNames(f);
    // In descending order "lakes" comes before "Lakes", so group names are compared by code value.
    EXPECT_LT(tops.indexOf(QStringLiteral("lakes")), tops.indexOf(QStringLiteral("Lakes"))) << "groups by ordinal name";
    // A click on the Visible column leaves both the sort column and the header's indicator on
    // Name.
    click(C::Visible);
    EXPECT_EQ(f.Model()->SortColumn(), C::Name);
    EXPECT_EQ(h->sortIndicatorSection(), C::Name);
    // A newly chosen column sorts ascending, so the route with no points heads the ungrouped list.
    click(C::Points);
    EXPECT_EQ(f.Model()->SortColumn(), C::Points);
    EXPECT_EQ(f.Model()->SortOrder(), Qt::AscendingOrder);
    const QStringList byPoints = Children(f, QStringLiteral("Ungrouped"));
    EXPECT_EQ(byPoints.first(), QStringLiteral("Loose")) << "no points first";
}

// For each selection, the test checks which buttons are enabled and the texts of Select and
// Start/Stop. The active, edited and selected routes are set on the environment beforehand.
TEST_F(RouteManager, ButtonStatesFollowTheSelection) {
    StartRun();
    IWptRoute *active = MarinaToMarina();
    ASSERT_TRUE(active);
    Activate(active);
    Env->EditedRoute = Lakes2;
    Env->SelectedRoute = Lakes1;
    TFormRouteManager f(*Env);
    f.show();
    struct Case {
        const char *what;
        std::vector<IWptRoute *> routes;
        bool del, group, select, copy, find, startStop;
        const char *selectText, *startText;
    };
    // From the table: a protected route can be copied, found and started but not deleted, grouped
    // or selected. Two routes disable every single-route button. The edited route cannot be
    // selected. A route with no points cannot be found or started. The selected route reads
    // Deselect and the active one reads Stop.
    const std::vector<Case> cases = {
        {"nothing", {}, false, false, false, false, false, false, "Select", "Start"},
        {"the selected route", {Lakes1}, true, true, true, true, true, true, "Deselect", "Start"},
        {"a protected route", {Protected}, false, false, false, true, true, true, "Select", "Start"},
        {"two routes", {Lakes1, LowerLakes}, true, true, false, false, false, false, "Select", "Start"},
        {"a protected and a normal route", {Protected, Lakes1}, true, true, false, false, false, false, "Select", "Start"},
        {"the active route", {active}, true, true, true, true, true, true, "Select", "Stop"},
        {"the edited route", {Lakes2}, true, true, false, true, true, true, "Select", "Start"},
        {"a route without points", {Loose}, true, true, true, true, false, false, "Select", "Start"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        f.ListView->selectionModel()->clearSelection();
        bool first = true;
        for (IWptRoute *r : c.routes) {
            const auto flags = QItemSelectionModel::Select | QItemSelectionModel::Rows;
            if (first) f.ListView->selectionModel()->setCurrentIndex(RowOf(f, r), flags);
            else f.ListView->selectionModel()->select(RowOf(f, r), flags);
            first = false;
        }
        EXPECT_EQ(f.ButtonDelete->isEnabled(), c.del);
        EXPECT_EQ(f.ButtonGroup->isEnabled(), c.group);
        EXPECT_EQ(f.ButtonSelect->isEnabled(), c.select);
        EXPECT_EQ(f.ButtonCopy->isEnabled(), c.copy);
        EXPECT_EQ(f.ButtonFind->isEnabled(), c.find);
        EXPECT_EQ(f.ButtonStartStop->isEnabled(), c.startStop);
        EXPECT_EQ(f.ButtonSelect->text(), QString::fromLatin1(c.selectText));
        EXPECT_EQ(f.ButtonStartStop->text(), QString::fromLatin1(c.startText));
    }
    // Stop ends the navigation and keeps the dialog open.
    Select(f, {active});
    QTest::mouseClick(f.ButtonStartStop, Qt::LeftButton);
    EXPECT_EQ(Env->GetActiveRoute(), nullptr);
    EXPECT_EQ(f.ButtonStartStop->text(), QStringLiteral("Start"));
    // The dialog's result stays 0.
    EXPECT_EQ(f.result(), 0);
    // The edited route is cleared before the test ends.
    Env->EditedRoute = nullptr;
}

// A mixed selection is deleted after one confirmation. Normal routes leave both the manager and
// the model, while the protected route stays listed, checked and visible, and one message reports
// it.
TEST_F(RouteManager, DeleteRemovesNormalRoutesAndKeepsProtectedOnesListedAndVisible) {
    TFormRouteManager f(*Env);
    f.show();
    Select(f, {Lakes1, Protected, Loose});
    // The GUIDs are copied before the click, because the deleted routes are looked up afterwards
    // by GUID, not by pointer.
    const TGUID lakes1 = *Lakes1->GetGUID(), loose = *Loose->GetGUID();
    QTest::mouseClick(f.ButtonDelete, Qt::LeftButton);
    ASSERT_EQ(Confirmations, QStringList{QStringLiteral("Delete routes")});
    // The confirmation carried three non-heading lines.
    EXPECT_EQ(Confirmed.size(), 3);
    EXPECT_EQ(Messages, QStringList{QStringLiteral("Not all selected routes could be deleted, because the selection "
                                                   "contained 'read-only' routes.")});
    int32_t index = -1;
    EXPECT_FALSE(Env->WaypointManager->FindRoute(lakes1, index));
    EXPECT_FALSE(Env->WaypointManager->FindRoute(loose, index));
    EXPECT_FALSE(f.Model()->FindRoute(lakes1).isValid());
    ASSERT_TRUE(RowOf(f, Protected).isValid());
    EXPECT_TRUE(Checked(f, Protected));
    EXPECT_TRUE(IsVisible(Protected)) << "a route that was not deleted stays on the chart";

    // No confirmation, no deletion.
    ConfirmAnswer = false;
    Select(f, {Lakes2});
    QTest::mouseClick(f.ButtonDelete, Qt::LeftButton);
    // With the confirmation declined, Lakes2 keeps its row.
    EXPECT_TRUE(RowOf(f, Lakes2).isValid());
}

// A plain copy and a reversed copy of Lakes2 are made in turn. Each adds one route, posts one
// recalculation, and leaves the copy's own row focused as the only selection.
TEST_F(RouteManager, CopiesAreNamedAndFocusedByTheirOwnRow) {
    // A route already carries the name the copy gets: the copy's own row must get the focus.
    NamedRoute(Env->UserDatabase, QStringLiteral("Beta 2 (copy)"), QStringLiteral("Lakes"), 1);
    int32_t sent = 0;
    TFormRouteManager f(*Env);
    f.show();
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed);
        const int before = Log.Count(NavNotify::RecalculateRoute);
        Select(f, {Lakes2});
        const int routes = Env->UserDatabase->GetRouteCount();
        (reversed ? f.MenuItemCopyAndReverseRoute : f.MenuItemCopyRoute)->trigger();
        ASSERT_EQ(Env->UserDatabase->GetRouteCount(), routes + 1);
        EXPECT_EQ(Log.Count(NavNotify::RecalculateRoute), before + 1);
        TRouteNodeData *focused = f.FocusedRoute();
        ASSERT_TRUE(focused);
        IWptRoute *copy = f.Model()->Route(focused);
        ASSERT_TRUE(copy);
        EXPECT_NE(copy, Lakes2);
        // The copy's name is expected exactly, even though a route of that name already exists.
        EXPECT_EQ(WptObjectGetName(copy), reversed ? QStringLiteral("Beta 2 (reversed copy)") : QStringLiteral("Beta 2 (copy)"));
        EXPECT_EQ(copy->GetPointCount(), 2);
        EXPECT_EQ(f.SelectedRoutes().size(), 1u);
        ++sent;
    }
    EXPECT_EQ(sent, 2);
}

TEST_F(RouteManager, GroupDialogListsGroupsAndMovesWritableRoutes) {
    NamedRoute(Env->UserDatabase, QStringLiteral("Other"), QStringLiteral("alpha"), 1);
    NamedRoute(Env->UserDatabase, QStringLiteral("Other 2"), QStringLiteral("LAKES"), 1);
    // "<Ungrouped>" comes first. The groups follow sorted without case, and "alpha", "Lakes",
    // "lakes" and "LAKES" give one entry per name up to case.
    const QStringList names = TFormRouteGroup::GroupNames(Env->WaypointManager);
    ASSERT_GE(names.size(), 4);
    EXPECT_EQ(names.first(), QStringLiteral("<Ungrouped>"));
    EXPECT_EQ(names.mid(1, 3), (QStringList{QStringLiteral("alpha"), QStringLiteral("Guide"), QStringLiteral("Lakes")}))
        << "sorted without case, names differing in case once";

    TFormRouteManager f(*Env);
    f.show();
    QString typed = QStringLiteral("Weekend trips");
    // The group dialog must open with an empty group text. The prompter types a new group and
    // accepts.
    TFormRouteGroup::SetPrompter([&](TFormRouteGroup &g) {
        EXPECT_EQ(g.ComboRouteGroup->currentText(), QString());
        g.ComboRouteGroup->setEditText(typed);
        return int(QDialog::Accepted);
    });
    Select(f, {Lakes1, Protected});
    // Only Lakes1 moves. The protected route keeps "Guide", and one message names the read-only
    // routes.
    QTest::mouseClick(f.ButtonGroup, Qt::LeftButton);
    EXPECT_EQ(WptRouteGetGroupName(Lakes1), typed);
    EXPECT_EQ(WptRouteGetGroupName(Protected), QStringLiteral("Guide"));
    EXPECT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages.value(0).contains(QStringLiteral("'read-only' routes")));
    EXPECT_EQ(Children(f, typed), QStringList{QStringLiteral("Beta 10")});

    // Choosing entry 0, "<Ungrouped>", clears the group name.
    TFormRouteGroup::SetPrompter([](TFormRouteGroup &g) {
        g.ComboRouteGroup->setCurrentIndex(0);
        return int(QDialog::Accepted);
    });
    Select(f, {Lakes1});
    QTest::mouseClick(f.ButtonGroup, Qt::LeftButton);
    EXPECT_EQ(WptRouteGetGroupName(Lakes1), QString()) << "<Ungrouped> removes the group";
    EXPECT_TRUE(Children(f, QStringLiteral("Ungrouped")).contains(QStringLiteral("Beta 10")));

    // A rejected dialog leaves the group unchanged.
    TFormRouteGroup::SetPrompter([](TFormRouteGroup &) { return int(QDialog::Rejected); });
    Select(f, {Lakes2});
    QTest::mouseClick(f.ButtonGroup, Qt::LeftButton);
    EXPECT_EQ(WptRouteGetGroupName(Lakes2), QStringLiteral("Lakes"));
}

// Unchecking the active or the edited route is refused with a message for each. A group click
// hides the group's other routes, keeps the active one, and gives one message.
TEST_F(RouteManager, TheActiveAndTheEditedRouteCannotBeHiddenByRowOrGroup) {
    StartRun();
    IWptRoute *active = MarinaToMarina();
    ASSERT_TRUE(active);
    int32_t err = 0;
    // The active route is moved into "Lakes" so that the group click covers it.
    WptRouteSetGroupName(active, QStringLiteral("Lakes"), err);
    Activate(active);
    Env->EditedRoute = LowerLakes;
    Visible({active, LowerLakes, Lakes1, Lakes2});
    TFormRouteManager f(*Env);
    f.show();
    ClickCheck(f, RowOf(f, active));
    EXPECT_TRUE(Checked(f, active));
    ClickCheck(f, RowOf(f, LowerLakes));
    EXPECT_TRUE(Checked(f, LowerLakes));
    EXPECT_EQ(Messages, (QStringList{QStringLiteral("The route you are navigating on (current route) cannot be made invisible."),
                                     QStringLiteral("The route you are currently editing cannot be made invisible.")}));
    // Through the group box: the others go, the active one stays, one message.
    Messages.clear();
    const QModelIndex group = f.Model()->IndexOf(Top(f, QStringLiteral("Lakes")));
    ClickCheck(f, group);
    EXPECT_TRUE(Checked(f, active));
    EXPECT_FALSE(Checked(f, Lakes1));
    EXPECT_FALSE(Checked(f, Lakes2));
    EXPECT_EQ(Messages.size(), 1);
    // The active route is still checked, so the group box stays partially checked.
    EXPECT_EQ(group.data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::PartiallyChecked);
    // A second click on the group shows every route in it again.
    ClickCheck(f, group);
    EXPECT_TRUE(Checked(f, Lakes1));
    EXPECT_TRUE(Checked(f, Lakes2));
    Env->EditedRoute = nullptr;
}

TEST_F(RouteManager, ClosingAppliesVisibilityAndRemembersCollapsedGroups) {
    // Group names are value names as they stand.
    const QString odd = QStringLiteral("Fjord/North\\Ålesund γ");
    IWptRoute *oddRoute = NamedRoute(Env->UserDatabase, QStringLiteral("Odd"), odd, 1);
    TRouteManagerResult result;
    // The prompter stands in for the dialog's run. It shows Lakes2, hides Lakes1, and collapses
    // "Guide" and the odd group through the expand button in the last column of their rows. It
    // then closes as rejected.
    TFormRouteManager::SetPrompter([&](TFormRouteManager &f) {
        ClickCheck(f, RowOf(f, Lakes2));
        ClickCheck(f, RowOf(f, Lakes1));
        for (const QString &name : {QStringLiteral("Guide"), odd}) {
            const QModelIndex g = f.Model()->IndexOf(Top(f, name));
            const QRect cell = f.ListView->visualRect(g.siblingAtColumn(C::Count - 1));
            const QPoint button = GroupExpandButtonRect(cell).center();
            QTest::mouseClick(f.ListView->viewport(), Qt::LeftButton, {}, button);
            EXPECT_FALSE(f.ListView->isExpanded(g)) << name.toStdString();
        }
        return int(QDialog::Rejected);  // the window's close button
    });
    // Closing this way gives no action and no route, yet the visibility changes are still applied.
    EXPECT_EQ(TFormRouteManager::Execute(*Env, result), RouteManagerAction::None);
    EXPECT_EQ(result.Route, nullptr);
    EXPECT_TRUE(IsVisible(Lakes2));
    EXPECT_FALSE(IsVisible(Lakes1));
    EXPECT_TRUE(IsVisible(Protected));
    // Collapsed groups are stored as false under GroupsKey, under value names that are the group
    // names as they stand. The default read here is true.
    EXPECT_FALSE(RegReadBoolDef(GetAppReg(), AppRegRoot::Product, TFormRouteManager::GroupsKey(), RegName(odd), true));
    EXPECT_FALSE(RegReadBoolDef(GetAppReg(), AppRegRoot::Product, TFormRouteManager::GroupsKey(), RegName(u"Guide"), true));

    // "Fresh" has no stored value, so its group opens expanded.
    NamedRoute(Env->UserDatabase, QStringLiteral("New"), QStringLiteral("Fresh"), 1);
    TFormRouteManager f(*Env);
    EXPECT_FALSE(f.ListView->isExpanded(f.Model()->IndexOf(Top(f, QStringLiteral("Guide")))));
    EXPECT_FALSE(f.ListView->isExpanded(f.Model()->IndexOf(Top(f, odd))));
    EXPECT_TRUE(f.ListView->isExpanded(f.Model()->IndexOf(Top(f, QStringLiteral("Fresh"))))) << "a new group is expanded";
    EXPECT_TRUE(f.ListView->isExpanded(f.Model()->IndexOf(Top(f, QStringLiteral("lakes")))));
    EXPECT_TRUE(oddRoute);
}

TEST_F(RouteManager, FindSelectAndStartCloseWithTheRouteMadeVisible) {
    struct Case {
        // A pointer to the button member each case clicks.
        QPushButton *TFormRouteManager::*button;
        uint8_t action;
    };
    for (const Case &c : {Case{&TFormRouteManager::ButtonSelect, RouteManagerAction::Select},
                          Case{&TFormRouteManager::ButtonFind, RouteManagerAction::Find},
                          Case{&TFormRouteManager::ButtonStartStop, RouteManagerAction::Start}}) {
        // No route is visible before each run, so IsVisible afterwards shows that closing made
        // Lakes2 visible.
        Visible({});
        TRouteManagerResult result;
        TFormRouteManager::SetPrompter([&](TFormRouteManager &f) {
            Select(f, {Lakes2});
            QTest::mouseClick(f.*c.button, Qt::LeftButton);
            // The prompter returns the result the button's click left on the dialog.
            return f.result();
        });
        EXPECT_EQ(TFormRouteManager::Execute(*Env, result), c.action);
        EXPECT_EQ(result.Route, Lakes2);
        EXPECT_TRUE(IsVisible(Lakes2));
    }
}

// Editing the Name cell renames the route. An empty name is refused and the old one kept, and
// after the notices the Lakes children reorder.
TEST_F(RouteManager, RenamingInPlaceRenamesTheRoute) {
    TFormRouteManager f(*Env);
    f.show();
    const QModelIndex name = RowOf(f, Lakes2, C::Name);
    EXPECT_TRUE(f.Model()->setData(name, QStringLiteral("Beta 20"), Qt::EditRole));
    EXPECT_EQ(WptObjectGetName(Lakes2), QStringLiteral("Beta 20"));
    EXPECT_FALSE(f.Model()->setData(name, QString(), Qt::EditRole)) << "an empty name is not taken";
    EXPECT_EQ(WptObjectGetName(Lakes2), QStringLiteral("Beta 20"));
    routetest::DeliverPosted();
    EXPECT_EQ(Children(f, QStringLiteral("Lakes")), (QStringList{QStringLiteral("Beta 10"), QStringLiteral("Beta 20")}));
    // For the protected route, either setData refuses or the name stays unchanged.
    EXPECT_FALSE(f.Model()->setData(RowOf(f, Protected, C::Name), QStringLiteral("X"), Qt::EditRole) &&
                 WptObjectGetName(Protected) == QStringLiteral("X"));
}

// Takes a day and a night screenshot of the manager, with a planned route selected on the
// environment and Lakes2 selected in the list.
TEST_F(RouteManager, ScreenshotsDayAndNight) {
    StartRun();
    IWptRoute *planned = MarinaToMarina();
    ASSERT_TRUE(planned);
    Env->SelectedRoute = planned;
    for (bool night : {false, true}) {
        NightScreen()->SetActive(night);
        TFormRouteManager f(*Env);
        f.show();
        Select(f, {Lakes2});
        // Pending events run so the window is drawn before the capture.
        QCoreApplication::processEvents();
        shelltest::SaveScreenshot(&f, night ? QStringLiteral("RouteManager_night") : QStringLiteral("RouteManager_day"));
    }
    // The night screen is switched off again after both captures.
    NightScreen()->SetActive(false);
}

}  // namespace
