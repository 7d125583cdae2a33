// The route point selection dialog on the demo data: its stored settings, the special rows,
// the page flow and what the two entry points hand back.
#include "routes/FrmRoutePointSelect.h"

#include "base/controls/KvCalendarEx.h"
#include "base/math/KvMath.h"
#include "base/dialogs/FrmSelectDateTime.h"
#include "base/registry/KvRegistry.h"
#include "base/units/KvUnitsTime.h"
#include "base/waypoints/KvWaypoints.h"
#include "routes/RoutePointRowModel.h"
#include "routes/RoutePointSelectTexts.h"
#include "tests/navenv/NavEnvRouteSupport.h"

#include <KvLibNav6/KvAppReg.h>
#include <KvLibNav6/KvUnits.h>

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <cmath>
#include <functional>

namespace {

const QString Key = QStringLiteral("Desktop\\RoutePointSelect");

// Fixture for every test here. SetUp removes the stored choices and recent searches, so each test
// opens the dialog as on a first use. TearDown clears both prompters, because several tests
// install lambdas that capture their own locals by reference.
class RoutePointSelect : public routetest::NavEnvRoutes {
protected:
    // The base environment is set up first, and only then are the stored keys deleted. Any choice
    // a test writes therefore lands in an otherwise empty store.
    void SetUp() override {
        NavEnvRoutes::SetUp();
        ForgetStoredChoices();
    }
    // The dialog opens as on a first use: no points, no recent searches.
    static void ForgetStoredChoices() {
        // err is only an out value and neither deletion checks it, so a key that was never written
        // does not stop the test.
        int32_t err = 0;
        RegDeleteKey(GetAppReg(), AppRegRoot::Product, Key, err);
        // Recent searches live under their own key, outside Key, so they must be removed
        // separately. Otherwise the search combo would open with entries left by an earlier test.
        RegDeleteKey(GetAppReg(), AppRegRoot::Product, QStringLiteral("Routes\\RecentSearches"), err);
    }
    void TearDown() override {
        // Some prompters capture stack values by reference (tester, refusedShown, closed).
        // Resetting both prompters keeps a later test from calling into a finished one.
        TFormRoutePointSelect::SetPrompter(nullptr);
        TFormSelectDateTime::SetPrompter(nullptr);
        NavEnvRoutes::TearDown();
    }
    // Builds the dialog directly, without an entry point, so the test can inspect it before it
    // runs. Both water bodies, 8 and 5, are passed as a mask, and mode is the caller's planner
    // mode. With network false the dialog gets no waterway network, which
    // DamagedStoredPointsGiveDefaultsAndNoOk uses to check the reduced row set.
    std::unique_ptr<TFormRoutePointSelect> Planner(int32_t mode = 0, bool network = true) {
        return std::make_unique<TFormRoutePointSelect>(false, int32_t(WaterBodyMask(8) | WaterBodyMask(5)), mode,
                                                       network ? Env->WaterwayNetwork : nullptr, Env.get());
    }
    // The planner's entry point with the values the route window passes in and reads back.
    struct TSelectCall {
        TRoutePointSelection Sel;
        // These defaults are the values handed in. CancelAndNowLeaveTheCallersValues shows which
        // ones survive a cancel.
        bool DepartureSet = false, FromShip = true, StartChanged = false, Sailing = true;
        double Departure = 0;
        // Mode starts at 1 (Shortest), so a planner run that returns 0 proves the dialog's Fastest
        // choice was written back.
        int32_t Mode = 1, Bodies = int32_t(WaterBodyMask(8) | WaterBodyMask(5));
    };
    // Each field is passed by reference, so after the call c holds what the entry point wrote. The
    // return value is true only when the dialog was accepted.
    bool Select(TSelectCall &c) {
        return TFormRoutePointSelect::SelectRoutePoints(Env.get(), Env->WaterwayNetwork, c.Sel, c.DepartureSet,
                                                        c.FromShip, c.StartChanged, c.Sailing, c.Departure, c.Mode,
                                                        c.Bodies);
    }
    // Writes one integer value under Key, the same place the dialog reads its stored choices from.
    // The error code is not checked.
    void Write(const char16_t *name, int32_t value) {
        int32_t err = 0;
        RegWriteInteger(GetAppReg(), AppRegRoot::Product, Key, RegName(QString::fromUtf16(name)), value, err);
    }
    // Where the plan joins the network for a point, as the dialog asks it.
    TNetworkJoin PlanJoin() {
        // Wraps the environment's NetworkJoinPlace in the dialog's TNetworkJoin signature. It
        // returns whether a join place was found and writes that place's section and offset. The
        // lambda captures this, so it must not outlive the fixture.
        return [this](const TGeoPoint &at, IWWSection *&section, double &offset) {
            return Env->NetworkJoinPlace(at, 0, section, offset);
        };
    }
    static QString RowText(TFormRoutePointSelect &f) {
        // Row returns null when the first tree has no current row; that case gives an empty name.
        TNodeData *row = f.Model1()->Row(f.Tree1->currentIndex());
        return row ? row->Name : QString();
    }
    static void Type(TFormRoutePointSelect &f, const QString &text) {
        // Sets the whole text at once, with no key events. Search below types character by
        // character instead.
        f.ComboSearch1->setEditText(text);
    }
    // The search typed, then its row picked among those it shows: a text that names a town
    // focuses the town, not the row the skipper is after.
    static void TypeAndPick(TFormRoutePointSelect &f, const QString &text) {
        Type(f, text);
        // Assumes that model row r at the root is FirstRows()[r]. Every visible row with exactly
        // this name is made current in turn, so the last visible match is the one left selected.
        for (size_t r = 0; r < f.FirstRows().size(); ++r)
            if (f.FirstRows()[r]->Name == text && !f.Tree1->isRowHidden(int(r), {}))
                f.Tree1->setCurrentIndex(f.Model1()->index(int(r), 0));
    }
    static bool Hidden(TFormRoutePointSelect &f, const TNodeData *row) {
        // Maps the row pointer to its model row through IndexOf, then asks the tree whether that
        // root-level row is hidden.
        return f.Tree1->isRowHidden(f.Model1()->IndexOf(row).row(), {});
    }
    static const TNodeData *Special(TFormRoutePointSelect &f, uint8_t kind) {
        // Returns the first row of the given kind, or nullptr when the list has none.
        // SingleLocationClosesFromTheSecondPage expects nullptr for the current-position row.
        for (const auto &r : f.FirstRows())
            if (r->Kind == kind) return r.get();
        return nullptr;
    }
    // Start "Yacht Haven Entrance", End; destination "Dunmeer Marina Channel", End.
    static void ChooseStartAndDestination(TFormRoutePointSelect &f) {
        // The start is chosen first, so the destination is still none when the second page closes.
        // That is why OK must be disabled afterwards.
        f.CheckListBoxSearchTypes->item(7)->setCheckState(Qt::Checked);  // waterways
        f.LabelLocationValueClick(TFormRoutePointSelect::SlotFrom);
        Type(f, QStringLiteral("Yacht"));
        EXPECT_EQ(RowText(f), QStringLiteral("Yacht Haven Entrance"));
        EXPECT_EQ(f.ButtonOk->text(), QStringLiteral("Next"));
        // On the first page the OK button is labelled Next and opens the second page for the
        // chosen row.
        f.ButtonOk->click();
        EXPECT_TRUE(f.SecondPageActive());
        EXPECT_TRUE(f.FocusSecondRow(QStringLiteral("End")));
        EXPECT_TRUE(f.ButtonOk->isEnabled()) << "back to the first page, also before a destination";
        // A double click on the second page's current row takes the choice back to the first page,
        // just as OK does.
        emit f.Tree2->doubleClicked(f.Tree2->currentIndex());
        EXPECT_FALSE(f.SecondPageActive());
        EXPECT_FALSE(f.ButtonOk->isEnabled()) << "no destination yet";
        f.LabelLocationValueClick(TFormRoutePointSelect::SlotTo);
        TypeAndPick(f, QStringLiteral("Dunmeer Marina Channel"));
        EXPECT_EQ(RowText(f), QStringLiteral("Dunmeer Marina Channel"));
        f.ButtonOk->click();
        // The same flow for the destination. The last OK only returns to the first page and leaves
        // the dialog open, so callers can still change the mode or time, cancel, or accept with
        // one more OK.
        EXPECT_TRUE(f.FocusSecondRow(QStringLiteral("End")));
        f.ButtonOk->click();
    }
};

TEST_F(RoutePointSelect, DefaultsOnAnEmptyStore) {
    auto f = Planner();
    // Fatal reporting aborts at the first inconsistency the model shows while rows are built,
    // filtered or shown.
    QAbstractItemModelTester tester(f->Model1(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    f->show();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Select route point to navigate to"));
    // On an empty store the start is the own ship and the destination is none. With no
    // destination, OK stays disabled.
    EXPECT_EQ(f->Slot(TFormRoutePointSelect::SlotFrom).Kind, RouteSlotKind::CurrentPosition);
    EXPECT_EQ(f->Slot(TFormRoutePointSelect::SlotTo).Kind, RouteSlotKind::None);
    EXPECT_EQ(f->ActiveSlot(), TFormRoutePointSelect::SlotTo);
    EXPECT_FALSE(f->ButtonOk->isEnabled());
    EXPECT_TRUE(f->CheckChartWptSelectedOnly->isChecked());
    EXPECT_FALSE(f->CheckUseVia->isChecked());
    EXPECT_FALSE(f->ButtonLocationVia->isEnabled());
    // Collects the texts of the checked search types. Only two are checked by default.
    QStringList checked;
    for (int i = 0; i < f->CheckListBoxSearchTypes->count(); ++i)
        if (f->CheckListBoxSearchTypes->item(i)->checkState() == Qt::Checked) checked << f->CheckListBoxSearchTypes->item(i)->text();
    EXPECT_EQ(checked, (QStringList{"User waypoints", "Places"}));
    QStringList bodies;
    for (int i = 0; i < f->CheckListBoxWaterbodies->count(); ++i) bodies << f->CheckListBoxWaterbodies->item(i)->text();
    // The water bodies list is built from what the network covers, so the mask's two bodies appear
    // in list order, not in bit order.
    EXPECT_EQ(bodies, (QStringList{"Inland waterways Germany", "Baltic Sea"})) << "only what the network covers, in list order";
    EXPECT_EQ(f->LabelLocationToValue->toolTip(), QStringLiteral("<Select a location>"));
    EXPECT_EQ(f->LabelLocationFromValue->toolTip(), QStringLiteral("<Current position>"));
    EXPECT_EQ(f->LabelStartTime->text(), QStringLiteral("Depart at: <Now>"));
    EXPECT_EQ(f->ComboBoxRouteMode->currentText(), QStringLiteral("Fastest"));
    // Opening with defaults must not show any message.
    EXPECT_TRUE(Messages.isEmpty());

    // Waterways and structures too, for the picture.
    f->CheckListBoxSearchTypes->item(6)->setCheckState(Qt::Checked);
    f->CheckListBoxSearchTypes->item(7)->setCheckState(Qt::Checked);
    EXPECT_GT(f->FirstRows().size(), 20u);
    shelltest::SaveScreenshot(f.get(), QStringLiteral("RoutePointSelectPlanner"));
}

// The stored PlannerMode maps onto the combo's three modes, 0, 1 and 4. A stored 1 or 4 is kept as
// it is. A stored negative value, or no value at all, keeps the caller's mode. Any other value
// becomes 0 (Fastest): for example a stored 2 with caller 1 gives 0, not 1.
TEST_F(RoutePointSelect, StoredPlannerModeMapsToTheThreeModes) {
    struct Case {
        const char *name;
        // -2 is the case table's own marker meaning no value is written; -1 is a value that really
        // is stored.
        int32_t stored;  // -2: nothing stored
        int32_t caller;
        int32_t mode;
        QString item;
    };
    const Case cases[] = {{"nothing stored keeps the caller's", -2, 4, 4, "Shortest route (ignore blockades)"},
                          {"negative keeps the caller's", -1, 1, 1, "Shortest"},
                          {"1", 1, 0, 1, "Shortest"},
                          {"4", 4, 0, 4, "Shortest route (ignore blockades)"},
                          {"2 becomes fastest", 2, 1, 0, "Fastest"},
                          {"7 becomes fastest", 7, 1, 0, "Fastest"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int32_t err = 0;
        // Each case deletes the key first, so the previous case's stored mode cannot decide this
        // one.
        RegDeleteKey(GetAppReg(), AppRegRoot::Product, Key, err);
        if (c.stored != -2) Write(u"PlannerMode", c.stored);
        auto f = Planner(c.caller);
        EXPECT_EQ(f->RouteMode(), c.mode);
        EXPECT_EQ(f->ComboBoxRouteMode->currentText(), c.item);
    }
}

TEST_F(RoutePointSelect, DamagedStoredPointsGiveDefaultsAndNoOk) {
    int32_t err = 0;
    // A GUID that the test expects to match no object in the demo data.
    TGUID gone{};
    gone.D1 = 0xDEADBEEF;
    // A stored start type the dialog does not take. The checks below expect the start to fall back
    // to the own ship.
    Write(u"FromType", 7);
    Write(u"ToType", 2);
    Write(u"ToCustomType", 0);
    // The destination is stored as an object kind whose GUID finds nothing. The dialog keeps the
    // kind but holds no object and no name.
    RegWriteGUID(GetAppReg(), AppRegRoot::Product, Key, RegName(u"ToCustomGUID"), gone, err);
    RegWriteString(GetAppReg(), AppRegRoot::Product, Key, RegName(u"ToName"), QStringLiteral("Vanished"), err);
    // The via point is ticked on with a real fairway GUID but a part index the fairway does not
    // have. It should load ticked on, with no object.
    RegWriteBool(GetAppReg(), AppRegRoot::Product, Key, RegName(u"ViaEnabled"), true, err);
    Write(u"ViaType", 2);
    Write(u"ViaCustomType", 4);
    RegWriteGUID(GetAppReg(), AppRegRoot::Product, Key, RegName(u"ViaCustomGUID"),
                 *Env->WaterwayNetwork->GetFairway(0)->GetGUID(), err);
    Write(u"ViaCustomSGIdx", 99);  // no such part
    // Two recent searches point at the vanished GUID. Only the second has a search name, and only
    // that one may reach the search combo.
    for (int n = 0; n < 2; ++n) {
        const QString k = QStringLiteral("Routes\\RecentSearches\\%1").arg(n);
        RegWriteBool(GetAppReg(), AppRegRoot::Product, k, RegName(u"IsWaypoint"), true, err);
        RegWriteGUID(GetAppReg(), AppRegRoot::Product, k, RegName(u"ObjectGUID"), gone, err);
        if (n == 1) RegWriteString(GetAppReg(), AppRegRoot::Product, k, RegName(u"SearchName"), QStringLiteral("Kept"), err);
    }
    // The same damaged store is read with and without a network, so neither path may turn the
    // damage into a usable point.
    for (bool network : {true, false}) {
        SCOPED_TRACE(network ? "with the network" : "without a network");
        auto f = Planner(0, network);
        EXPECT_EQ(f->Slot(TFormRoutePointSelect::SlotFrom).Kind, RouteSlotKind::CurrentPosition);
        const TRoutePointSlot &to = f->Slot(TFormRoutePointSelect::SlotTo);
        EXPECT_EQ(to.Kind, RouteSlotKind::Object);
        EXPECT_FALSE(to.HasObject());
        EXPECT_EQ(to.Name, QString()) << "names only for an object found";
        EXPECT_FALSE(f->ButtonOk->isEnabled());
        EXPECT_TRUE(f->CheckUseVia->isChecked());
        EXPECT_FALSE(f->Slot(TFormRoutePointSelect::SlotVia).HasObject());
        ASSERT_EQ(f->ComboSearch1->count(), 1);
        EXPECT_EQ(f->ComboSearch1->itemText(0), QStringLiteral("Kept"));
        // OK is clicked even though it is disabled, to check that the dialog's result stays 0.
        f->ButtonOk->click();
        EXPECT_EQ(f->result(), 0) << "a destination that does not resolve never closes with OK";
        if (!network) {
            // Without a network there are no water bodies and no rows that need the network; only
            // the own ship, home and waypoint rows remain.
            EXPECT_EQ(f->CheckListBoxWaterbodies->count(), 0);
            for (const auto &r : f->FirstRows())
                EXPECT_TRUE(r->Kind == RouteRowKind::CurrentPosition || r->Kind == RouteRowKind::Home ||
                            r->Kind == RouteRowKind::Waypoint);
        }
    }
    // Damaged values are dropped silently: no message is shown in either run.
    EXPECT_TRUE(Messages.isEmpty());
}

// Which special rows are shown, greyed or hidden depends on the active point and on whether a home
// location is set.
TEST_F(RoutePointSelect, SpecialRowsFollowTheActivePointAndTheHomeLocation) {
    auto f = Planner();
    const TNodeData *current = Special(*f, RouteRowKind::CurrentPosition);
    const TNodeData *home = Special(*f, RouteRowKind::Home);
    ASSERT_TRUE(current && home);
    // A special row the active point cannot take keeps its place, greyed, so that no row
    // moves when the active point changes.
    auto offered = [](TFormRoutePointSelect &form, const TNodeData *row) {
        // A row counts as offered when the model gives it ItemIsEnabled. A greyed row is still
        // shown but lacks that flag.
        return bool(form.Model1()->flags(form.Model1()->IndexOf(row)) & Qt::ItemIsEnabled);
    };
    EXPECT_FALSE(Hidden(*f, current));
    EXPECT_FALSE(offered(*f, current)) << "destination active";
    // A home row exists in the list but stays hidden while no home location is set.
    EXPECT_TRUE(Hidden(*f, home)) << "home never set";
    f->LabelLocationValueClick(TFormRoutePointSelect::SlotFrom);
    EXPECT_FALSE(Hidden(*f, current));
    EXPECT_TRUE(offered(*f, current));
    EXPECT_EQ(f->LabelSelectRoutePoint->text(), QStringLiteral("Search and select the point you want to depart from"));
    // Typing a text and then clearing it runs the filter twice; the empty text must restore the
    // special rules, not just show every row.
    Type(*f, QStringLiteral("x"));
    Type(*f, QString());  // an empty search shows every row but the special rules still hold
    EXPECT_TRUE(Hidden(*f, home));
    EXPECT_EQ(RowText(*f), current->Name) << "the first row the start can take";

    // A home location on section 2, 5 units along. Only a dialog built afterwards picks it up, so
    // g is created new.
    Env->SetHomeLocation(routetest::OnSection(Section(2), 5.0));
    auto g = Planner();
    home = Special(*g, RouteRowKind::Home);
    EXPECT_FALSE(Hidden(*g, home)) << "destination active, home set";
    EXPECT_TRUE(offered(*g, home));
    g->LabelLocationValueClick(TFormRoutePointSelect::SlotTo);
    // With the destination active, ticking Via moves the active point to the via point.
    g->CheckUseVia->click();
    EXPECT_EQ(g->ActiveSlot(), TFormRoutePointSelect::SlotVia);
    EXPECT_FALSE(Hidden(*g, home));
    EXPECT_FALSE(offered(*g, home)) << "not for the via point";
    Type(*g, QStringLiteral("x"));
    Type(*g, QString());
    // After the filter resets, the selection skips both greyed special rows and lands on a row the
    // via point can take.
    EXPECT_NE(RowText(*g), home->Name) << "the via point starts at a row it can take";
    EXPECT_NE(RowText(*g), Special(*g, RouteRowKind::CurrentPosition)->Name);
    // Clicking the active point's own button releases it. With no active point the search box is
    // disabled.
    g->ButtonLocationVia->click();
    EXPECT_EQ(g->ActiveSlot(), -1) << "the active point's button goes up: none active";
    EXPECT_FALSE(g->ComboSearch1->isEnabled());
}

// Row distances are measured from the start. They are not recomputed while the start itself is
// being chosen, only when another point becomes active.
TEST_F(RoutePointSelect, ANewStartChangesDistancesOnlyAfterTheDestinationLabel) {
    auto f = Planner();
    f->CheckListBoxSearchTypes->item(7)->setCheckState(Qt::Checked);  // waterways
    auto distanceOf = [&](const QString &name) {
        for (const auto &r : f->FirstRows())
            if (r->Name == name) return r->Distance;
        // -2 means the name was not found, so a missing row cannot be mistaken for the -1 that
        // means no distance.
        return -2.0;
    };
    const double before = distanceOf(QStringLiteral("Dunmeer"));
    // The start is the own ship without a position, so every row shows -1.
    EXPECT_EQ(before, -1.0) << "the own ship has no position";
    f->LabelLocationValueClick(TFormRoutePointSelect::SlotFrom);
    // Type picks the first matching row, which sets the start to that object while the start is
    // still active.
    Type(*f, QStringLiteral("Velmer Roads South"));
    EXPECT_EQ(f->Slot(TFormRoutePointSelect::SlotFrom).Kind, RouteSlotKind::Object);
    EXPECT_EQ(distanceOf(QStringLiteral("Dunmeer")), before);
    f->LabelLocationValueClick(TFormRoutePointSelect::SlotTo);
    // Clicking the destination's label recomputes distances from the new start, so Dunmeer now has
    // a value above 10000. The first row stays at -1.
    EXPECT_GT(distanceOf(QStringLiteral("Dunmeer")), 10000.0);
    EXPECT_EQ(f->FirstRows()[0]->Distance, -1.0);
}

TEST_F(RoutePointSelect, PlannerRoadFromSelectionToTheNavigateToRoute) {
    QAbstractItemModelTester *tester = nullptr;
    TFormSelectDateTime::SetPrompter([](TFormSelectDateTime &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Select start date and time"));
        return int(QDialog::Accepted);  // the offered default: tomorrow 10:00
    });
    TFormRoutePointSelect::SetPrompter([&](TFormRoutePointSelect &f) {
        // The tester is parented to the dialog and is deleted with it. Afterwards only the
        // pointer's being set is checked, which proves the prompter ran.
        tester = new QAbstractItemModelTester(f.Model2(), QAbstractItemModelTester::FailureReportingMode::Fatal, &f);
        ChooseStartAndDestination(f);
        f.ComboBoxRouteMode->setCurrentIndex(f.ComboBoxRouteMode->findText(QStringLiteral("Fastest")));
        // setCurrentIndex does not emit activated, which Qt emits only for a user's choice, so the
        // signal is emitted here as the dialog would receive it from a click.
        emit f.ComboBoxRouteMode->activated(f.ComboBoxRouteMode->currentIndex());
        // A custom start time opens the date dialog through its prompter. A positive DepartureTime
        // shows that the accepted default was taken.
        f.ButtonStartTimeCustom->click();
        EXPECT_GT(f.DepartureTime(), 0.0) << f.LabelStartTime->text().toStdString();
        EXPECT_EQ(f.LabelLocationFromValue->toolTip(), QStringLiteral("Yacht Haven Entrance, End"));
        shelltest::SaveScreenshot(&f, QStringLiteral("RoutePointSelectChosen"));
        f.ButtonOk->click();
        return f.result();
    });
    TSelectCall call;
    ASSERT_TRUE(Select(call));
    EXPECT_TRUE(tester);
    // The mode handed in was 1, and Fastest was chosen, so 0 must come back.
    EXPECT_EQ(call.Mode, 0);
    EXPECT_FALSE(call.FromShip);
    EXPECT_TRUE(call.StartChanged);
    EXPECT_FALSE(call.Sailing);
    EXPECT_EQ(call.Sel.FromKind, RouteSlotKind::Object);
    ASSERT_TRUE(call.Sel.FromSection && call.Sel.ToSection);
    EXPECT_EQ(WWFairwayGetName(call.Sel.FromSection->GetFairway()), QStringLiteral("Yacht Haven Entrance"));
    // The row "End" puts the point at the section's end, so the position equals the section's
    // length.
    EXPECT_EQ(call.Sel.FromPos, call.Sel.FromSection->GetLength());
    EXPECT_EQ(WWFairwayGetName(call.Sel.ToSection->GetFairway()), QStringLiteral("Dunmeer Marina Channel"));
    EXPECT_EQ(call.Sel.ToPos, call.Sel.ToSection->GetLength());
    EXPECT_FALSE(call.Sel.ViaSection || call.Sel.ViaWaypoint || call.Sel.FromWaypoint || call.Sel.ToWaypoint);
    ASSERT_TRUE(call.DepartureSet);
    // TDateTime counts days, with the time of day as a fraction. Flooring the local now gives
    // today's midnight; adding 1 day and then 10/24 gives tomorrow at 10:00. For example, local
    // 2.7 floors to 2 and becomes 3.41667. That value is then converted to UTC to compare with
    // what the entry point returned.
    const TDateTime tomorrow10 = std::floor(GetLocalDateTime(GlobalTimeZones()->GetNowUTC())) + 1.0 + 10.0 / 24.0;
    EXPECT_NEAR(call.Departure, GetDateTimeUTC(tomorrow10), 1e-6);

    // The selection is what the environment plans from.
    StartRun();
    // The run is started and the ship placed before planning, so NavigateTo works on a running
    // environment.
    PlaceShip();
    const TRoutePointSelection &sel = call.Sel;
    // The target is built field by field from the returned selection, the way a caller would hand
    // it on.
    const TNavigateToTarget target(sel.FromKind, sel.FromSection, sel.ToSection, sel.ViaSection, sel.FromPos,
                                   sel.ToPos, sel.ViaPos, sel.FromWaypoint, sel.ToWaypoint, sel.ViaWaypoint);
    IWptRoute *route = Env->NavigateTo(routetest::OnSection(sel.ToSection, sel.ToPos), target, false, true, call.Departure, false);
    ASSERT_TRUE(route);
    // The planned route starts at the chosen departure, which shows the time was passed through.
    EXPECT_NEAR(route->GetStartTime(), call.Departure, 1e-6);

    // Reopened: both choices are back and the destination is the newest recent search.
    auto again = Planner();
    // A new dialog reads back both points stored on OK, with the names shown in their tooltips.
    // With both set, OK is enabled at once.
    EXPECT_EQ(again->LabelLocationFromValue->toolTip(), QStringLiteral("Yacht Haven Entrance, End"));
    EXPECT_EQ(again->LabelLocationToValue->toolTip(), QStringLiteral("Dunmeer Marina Channel, End"));
    EXPECT_TRUE(again->ButtonOk->isEnabled());
    ASSERT_FALSE(again->RecentSearches().empty());
    // Recent searches are newest first; the destination's search is stored with its section's
    // GUID.
    EXPECT_EQ(again->RecentSearches()[0].SearchName, QStringLiteral("Dunmeer Marina Channel"));
    EXPECT_TRUE(SameGUID(again->RecentSearches()[0].ObjectGUID, *call.Sel.ToSection->GetGUID()));
    EXPECT_FALSE(again->StartChanged());
    EXPECT_EQ(again->DepartureTime(), -1.0) << "the departure is never stored";
}

TEST_F(RoutePointSelect, CancelAndNowLeaveTheCallersValues) {
    // The points are chosen and then the dialog is cancelled, so nothing chosen may reach the
    // caller or the store.
    TFormRoutePointSelect::SetPrompter([](TFormRoutePointSelect &f) {
        ChooseStartAndDestination(f);
        f.ButtonCancel->click();
        return f.result();
    });
    TRoutePointSelection sel;
    // A non-null marker the test only compares. After the call it must be null.
    sel.ToWaypoint = reinterpret_cast<IWptWaypoint *>(1);  // cleared by the entry point
    // The caller's values are set away from the entry point's defaults, so the assertions below
    // can tell whether each was overwritten.
    bool departureSet = true, fromShip = false, startChanged = false, sailing = false;
    double departure = 5;
    const int32_t both = int32_t(WaterBodyMask(8) | WaterBodyMask(5));
    int32_t mode = 4, bodies = both;
    EXPECT_FALSE(TFormRoutePointSelect::SelectRoutePoints(Env.get(), Env->WaterwayNetwork, sel, departureSet, fromShip,
                                                          startChanged, sailing, departure, mode, bodies));
    // Even on cancel the selection is reset: the marker is cleared and the start kind becomes
    // none.
    EXPECT_EQ(sel.ToWaypoint, nullptr);
    EXPECT_EQ(sel.FromKind, RouteSlotKind::None);
    // The departure is reported as not set with -1, while the mode and water bodies keep the
    // caller's values.
    EXPECT_FALSE(departureSet);
    EXPECT_EQ(departure, -1.0);
    EXPECT_EQ(mode, 4);
    EXPECT_EQ(bodies, both);
    EXPECT_TRUE(LoadRecentSearches(GetAppReg()).empty()) << "only a True result is remembered";
    // -5 is only the default read back when no ToType value exists, which proves nothing was
    // written.
    EXPECT_EQ(RegReadIntegerDef(GetAppReg(), AppRegRoot::Product, Key, RegName(u"ToType"), -5), -5)
        << "points are stored only on OK";

    // "Now" after a custom time; the start is the own ship without a position.
    TFormSelectDateTime::SetPrompter([](TFormSelectDateTime &) { return int(QDialog::Accepted); });
    TFormRoutePointSelect::SetPrompter([](TFormRoutePointSelect &f) {
        f.ButtonStartTimeCustom->click();
        // Now, clicked after a custom time, drops the custom departure again.
        f.ButtonStartTimeNow->click();
        f.CheckListBoxSearchTypes->item(7)->setCheckState(Qt::Checked);
        TypeAndPick(f, QStringLiteral("Dunmeer Marina Channel"));
        // The first OK opens the second page. The second takes its preselected row back to the
        // first page, and the third accepts.
        f.ButtonOk->click();
        f.ButtonOk->click();  // the centre
        f.ButtonOk->click();
        return f.result();
    });
    ASSERT_TRUE(TFormRoutePointSelect::SelectRoutePoints(Env.get(), Env->WaterwayNetwork, sel, departureSet, fromShip,
                                                         startChanged, sailing, departure, mode, bodies));
    // With Now chosen, no departure is set and -1 comes back. The start stays the own ship, so
    // FromShip is true and StartChanged false.
    EXPECT_FALSE(departureSet);
    EXPECT_EQ(departure, -1.0);
    EXPECT_TRUE(fromShip);
    EXPECT_EQ(sel.FromKind, RouteSlotKind::CurrentPosition);
    EXPECT_EQ(sel.FromSection, nullptr) << "no fix: the caller asks for a position";
    ASSERT_TRUE(sel.ToSection);
    EXPECT_FALSE(startChanged);
}

TEST_F(RoutePointSelect, SingleLocationClosesFromTheSecondPage) {
    // SelectLocation asks for a single place: the title reads Search, the panel of points is
    // hidden and there is no own-ship row.
    TFormRoutePointSelect::SetPrompter([](TFormRoutePointSelect &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Search"));
        EXPECT_FALSE(f.PanelLocations->isVisibleTo(&f));
        EXPECT_EQ(f.LabelSelectRoutePoint->text(), QStringLiteral("Search and select a location"));
        EXPECT_EQ(Special(f, RouteRowKind::CurrentPosition), nullptr);
        f.CheckListBoxSearchTypes->item(7)->setCheckState(Qt::Checked);
        Type(f, QStringLiteral("Kessel Canal Summit"));
        f.ButtonOk->click();
        EXPECT_TRUE(f.SecondPageActive());
        // Previous puts the first-page row back into the point.
        f.ButtonPrev->click();
        EXPECT_FALSE(f.SecondPageActive());
        // After Previous the destination already holds the first-page row's part, and OK again
        // offers Next.
        EXPECT_TRUE(f.Slot(TFormRoutePointSelect::SlotTo).Part);
        EXPECT_EQ(f.ButtonOk->text(), QStringLiteral("Next"));
        f.ButtonOk->click();
        // Choosing Vorn Canal on the second page makes the result that fairway's section at one of
        // its two ends.
        EXPECT_TRUE(f.FocusSecondRow(QStringLiteral("Vorn Canal")));
        f.ButtonOk->click();
        return f.result();
    });
    TRoutePointSelection sel;
    // A marker value in a field SelectLocation must leave untouched.
    sel.FromKind = 1;
    int32_t bodies = int32_t(WaterBodyMask(5));
    // Only water body 5 is passed this time.
    ASSERT_TRUE(TFormRoutePointSelect::SelectLocation(Env.get(), Env->WaterwayNetwork, sel, bodies));
    EXPECT_EQ(sel.FromKind, 1) << "not written";
    ASSERT_TRUE(sel.ToSection);
    EXPECT_EQ(WWFairwayGetName(sel.ToSection->GetFairway()), QStringLiteral("Vorn Canal"));
    EXPECT_TRUE(sel.ToPos == 0.0 || sel.ToPos == sel.ToSection->GetLength());
    // One accepted search stores exactly one recent search.
    EXPECT_EQ(LoadRecentSearches(GetAppReg()).size(), 1u);
}

}  // namespace

namespace {

// A double click on the expand button must only expand the row. A double click on the row text
// opens the second page.
TEST_F(RoutePointSelect, ADoubleClickOnAnExpandButtonOnlyExpands) {
    auto f = Planner();
    f->CheckListBoxSearchTypes->item(7)->setCheckState(Qt::Checked);
    f->show();
    Type(*f, QStringLiteral("River Orle"));
    const QModelIndex orle = f->Tree1->currentIndex();
    ASSERT_EQ(RowText(*f), QStringLiteral("River Orle"));
    const QRect rect = f->Tree1->visualRect(orle);
    // The expand button lies left of the row's text rectangle, so a point 4 pixels left of it hits
    // the button.
    ASSERT_GT(rect.left(), 4) << "the expand button lies left of the row text";
    // A double click: a press and release, then the second press as a double click.
    auto doubleClick = [&](QPoint at) {
        QTest::mouseClick(f->Tree1->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(f->Tree1->viewport(), Qt::LeftButton, {}, at);
    };
    // A double click on the button: the second page must stay closed.
    doubleClick(QPoint(rect.left() - 4, rect.center().y()));
    EXPECT_FALSE(f->SecondPageActive());
    // The spy is created only after the first double click, so it counts just the one on the row
    // text.
    QSignalSpy spy(f->Tree1, &QTreeView::doubleClicked);
    doubleClick(rect.center());
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(f->SecondPageActive());
    // The second page opened for River Orle, with Center as its first row.
    EXPECT_EQ(f->SecondRows().front()->Name, QStringLiteral("Center"));
}

}  // namespace

namespace {

// The skipper's hand on the dialog: a click on a point's button lands on the value label
// that covers its face, or on the strip of the button around it.
enum class TPress { Face, Edge };
// Face clicks the button's centre; Edge clicks 2 pixels in from its left edge at half its height.
// childAt finds the topmost widget at that point, and the click is sent to that widget in its own
// coordinates, as a real mouse would.
void Press(TFormRoutePointSelect &f, QToolButton *button, TPress where) {
    const QPoint local = where == TPress::Face ? button->rect().center() : QPoint(2, button->height() / 2);
    const QPoint at = button->mapTo(&f, local);
    QWidget *hit = f.childAt(at);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit == button, where == TPress::Edge) << "the label covers the face, not the edge";
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(&f, at));
}
// A real mouse click inside the box, so it toggles and emits its signals as it would by hand.
void Tick(QCheckBox *box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->height() / 2, box->height() / 2)); }
// selectAll first, so the typed keys replace any earlier text. keyClicks sends one key event per
// character, so the dialog sees the text arrive as a user types it.
void Search(TFormRoutePointSelect &f, const QString &text) {
    f.ComboSearch1->lineEdit()->selectAll();
    QTest::keyClicks(f.ComboSearch1->lineEdit(), text);
}

// After a start chosen by a search the text still stands in the search box; turning to the
// destination or the via point (its button or its label, or Via ticked off) chooses
// nothing: the search box is emptied and the points chosen before stay, also when the list
// is rebuilt for the new start.
TEST_F(RoutePointSelect, TurningToAPointChoosesNothingAfterTheStartsSearch) {
    // turn is the action under test; active is the point it should leave active.
    struct Case {
        const char *name;
        bool via;
        std::function<void(TFormRoutePointSelect &)> turn;
        TFormRoutePointSelect::TSlotIndex active;
    };
    const Case cases[] = {
        {"Destination button", false, [](TFormRoutePointSelect &f) { Press(f, f.ButtonLocationTo, TPress::Face); },
         TFormRoutePointSelect::SlotTo},
        {"Destination button's edge", false,
         [](TFormRoutePointSelect &f) { Press(f, f.ButtonLocationTo, TPress::Edge); }, TFormRoutePointSelect::SlotTo},
        {"Via button", true, [](TFormRoutePointSelect &f) { Press(f, f.ButtonLocationVia, TPress::Face); },
         TFormRoutePointSelect::SlotVia},
        {"Via ticked off", true, [](TFormRoutePointSelect &f) { Tick(f.CheckUseVia); }, TFormRoutePointSelect::SlotTo},
    };
    // A fresh dialog for each case. It is shown and exposed so that childAt and the mouse clicks
    // hit laid-out widgets.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto f = Planner();
        f->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
        // The destination is active by default, so this search fills it.
        Search(*f, QStringLiteral("Dunmeer"));
        ASSERT_EQ(f->Slot(TFormRoutePointSelect::SlotTo).Name, QStringLiteral("Dunmeer"));
        if (c.via) {
            // Ticking Via makes the via point active and empties the search box before the via
            // search.
            Tick(f->CheckUseVia);
            ASSERT_EQ(f->ActiveSlot(), TFormRoutePointSelect::SlotVia);
            EXPECT_TRUE(f->ComboSearch1->currentText().isEmpty());
            Search(*f, QStringLiteral("Orlebury"));
            ASSERT_EQ(f->Slot(TFormRoutePointSelect::SlotVia).Name, QStringLiteral("Orlebury"));
        }
        // Pressing the start's button makes the start active, and the next search fills it. The
        // text then stays in the search box.
        Press(*f, f->ButtonLocationFrom, TPress::Face);
        ASSERT_EQ(f->ActiveSlot(), TFormRoutePointSelect::SlotFrom);
        Search(*f, QStringLiteral("Kesselham"));
        ASSERT_EQ(f->Slot(TFormRoutePointSelect::SlotFrom).Name, QStringLiteral("Kesselham"));
        ASSERT_EQ(f->ComboSearch1->currentText(), QStringLiteral("Kesselham"));

        c.turn(*f);
        EXPECT_EQ(f->ActiveSlot(), c.active);
        EXPECT_TRUE(f->ComboSearch1->currentText().isEmpty()) << f->ComboSearch1->currentText().toStdString();
        // No current row is left in the first tree, so the start's leftover search cannot select a
        // row for the new point.
        EXPECT_FALSE(f->Tree1->currentIndex().isValid()) << "no row is chosen";
        EXPECT_EQ(f->Slot(TFormRoutePointSelect::SlotFrom).Name, QStringLiteral("Kesselham"));
        EXPECT_EQ(f->Slot(TFormRoutePointSelect::SlotTo).Name, QStringLiteral("Dunmeer"));
        EXPECT_EQ(f->LabelLocationToValue->toolTip(), QStringLiteral("Dunmeer"));
        // The via point survives only when the turn goes to it. In the ticked-off case it becomes
        // none.
        const bool viaKept = c.via && c.active == TFormRoutePointSelect::SlotVia;
        // Ticked off, the via point is none (its objects go with it).
        EXPECT_EQ(f->Slot(TFormRoutePointSelect::SlotVia).Kind, viaKept ? RouteSlotKind::Object : RouteSlotKind::None);
        if (viaKept) EXPECT_EQ(f->LabelLocationViaValue->toolTip(), QStringLiteral("Orlebury"));
        else EXPECT_FALSE(f->Slot(TFormRoutePointSelect::SlotVia).HasObject());
        // A search typed now is the skipper's: it fills the point turned to.
        Search(*f, QStringLiteral("Saltmere"));
        // Only the point turned to takes the new search; the start keeps Kesselham.
        EXPECT_EQ(f->Slot(c.active).Name, QStringLiteral("Saltmere"));
        EXPECT_EQ(f->Slot(TFormRoutePointSelect::SlotFrom).Name, QStringLiteral("Kesselham"));
    }
}

// A start and a destination that are one place make no route: OK tells the skipper so and
// the dialog stays with both choices; another destination then closes it.
TEST_F(RoutePointSelect, TheSamePlaceAsStartAndDestinationIsRefused) {
    // Counts the messages shown once OK is refused.
    int refusedShown = 0;
    TFormRoutePointSelect::SetPrompter([&](TFormRoutePointSelect &f) {
        f.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
        // The destination is active first, so Kesselham fills it, and then the same name fills the
        // start.
        Search(f, QStringLiteral("Kesselham"));
        EXPECT_EQ(f.Slot(TFormRoutePointSelect::SlotTo).Name, QStringLiteral("Kesselham"));
        Press(f, f.ButtonLocationFrom, TPress::Face);
        Search(f, QStringLiteral("Kesselham"));
        EXPECT_EQ(f.Slot(TFormRoutePointSelect::SlotFrom).Name, QStringLiteral("Kesselham"));
        EXPECT_TRUE(f.ButtonOk->isEnabled());
        // The click is sent through the mouse, so the dialog handles OK as a user's press.
        QTest::mouseClick(f.ButtonOk, Qt::LeftButton);
        EXPECT_TRUE(f.isVisible()) << "not closed";
        EXPECT_EQ(f.result(), 0);
        refusedShown = int(Messages.size());
        EXPECT_EQ(f.Slot(TFormRoutePointSelect::SlotFrom).Name, QStringLiteral("Kesselham"));
        EXPECT_EQ(f.Slot(TFormRoutePointSelect::SlotTo).Name, QStringLiteral("Kesselham"));
        shelltest::SaveScreenshot(&f, QStringLiteral("RoutePointSelectSamePlace"));
        // Changing the destination to Dunmeer separates the points, and the next OK closes the
        // dialog.
        Press(f, f.ButtonLocationTo, TPress::Face);
        Search(f, QStringLiteral("Dunmeer"));
        QTest::mouseClick(f.ButtonOk, Qt::LeftButton);
        return f.result();
    });
    TSelectCall call;
    ASSERT_TRUE(Select(call));
    // The refusal showed exactly one message, and accepting afterwards added none.
    EXPECT_EQ(refusedShown, 1);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages[0], QStringLiteral("The starting point and the destination are the same place: there is no "
                                          "route between them. Choose another destination or starting point."));
    // A chosen town comes back as waypoints on both sides, not as sections.
    ASSERT_TRUE(call.Sel.FromWaypoint && call.Sel.ToWaypoint);
    EXPECT_EQ(WptObjectGetName(call.Sel.FromWaypoint.get()), QStringLiteral("Kesselham"));
    EXPECT_EQ(WptObjectGetName(call.Sel.ToWaypoint.get()), QStringLiteral("Dunmeer"));
}

// Start, via point and destination chosen in turn, as the skipper does: a via point makes a
// start and destination at one place a round trip, out to it and back. Two points that
// follow each other at one place have no leg between them: OK names them and the dialog
// stays, as it does for start and destination without a via point (also one ticked off).
TEST_F(RoutePointSelect, PointsThatFollowAtOnePlaceAreRefusedARoundTripIsNot) {
    namespace T = RoutePointSelectText;
    // The home location is set, so the home row is shown and can be chosen.
    Env->SetHomeLocation(routetest::OnSection(Section(2), 5.0));
    // An empty name makes choose click the home row instead of searching.
    const QString home;  // the home row
    struct Case {
        const char *name;
        QString from, via, to;
        bool viaTickedOff;
        const TLanguageStrings *refusal;
    };
    const Case cases[] = {
        {"home, out to Dunmeer and back home", home, QStringLiteral("Dunmeer"), home, false, nullptr},
        {"Kesselham, out to Dunmeer and back", QStringLiteral("Kesselham"), QStringLiteral("Dunmeer"),
         QStringLiteral("Kesselham"), false, nullptr},
        {"home to home, the via point ticked off", home, QStringLiteral("Dunmeer"), home, true, &T::SamePlace},
        {"start and via point at Kesselham", QStringLiteral("Kesselham"), QStringLiteral("Kesselham"),
         QStringLiteral("Dunmeer"), false, &T::SamePlaceStartVia},
        {"via point and destination at Dunmeer", QStringLiteral("Kesselham"), QStringLiteral("Dunmeer"),
         QStringLiteral("Dunmeer"), false, &T::SamePlaceViaDestination},
    };
    // A non-empty name is searched. An empty one scrolls to the home row and clicks it, since home
    // is chosen from the list.
    auto choose = [](TFormRoutePointSelect &f, const QString &name) {
        if (!name.isEmpty()) {
            Search(f, name);
            return;
        }
        const QModelIndex row = f.Model1()->IndexOf(Special(f, RouteRowKind::Home));
        f.Tree1->scrollTo(row);
        QTest::mouseClick(f.Tree1->viewport(), Qt::LeftButton, {}, f.Tree1->visualRect(row).center());
    };
    // Stored choices and messages are cleared for each case, so no case inherits the previous
    // one's points or messages.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ForgetStoredChoices();
        Messages.clear();
        bool closed = false;
        TFormRoutePointSelect::SetPrompter([&](TFormRoutePointSelect &f) {
            f.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
            // Destination first, then start, then via, matching the order in which each becomes
            // active.
            choose(f, c.to);
            Press(f, f.ButtonLocationFrom, TPress::Face);
            choose(f, c.from);
            Tick(f.CheckUseVia);
            EXPECT_EQ(f.ActiveSlot(), TFormRoutePointSelect::SlotVia);
            choose(f, c.via);
            EXPECT_TRUE(f.Slot(TFormRoutePointSelect::SlotVia).HasObject());
            // Ticking Via off again leaves only start and destination to compare.
            if (c.viaTickedOff) Tick(f.CheckUseVia);
            EXPECT_TRUE(f.ButtonOk->isEnabled());
            QTest::mouseClick(f.ButtonOk, Qt::LeftButton);
            closed = !f.isVisible();
            // When OK refused, the dialog is rejected so the entry point returns false.
            if (!closed) f.reject();
            return f.result();
        });
        TSelectCall call;
        const bool planned = Select(call);
        EXPECT_EQ(planned, !c.refusal);
        EXPECT_EQ(closed, !c.refusal);
        // All messages shown are joined with '|'. They must equal the expected refusal text
        // exactly, or be empty when OK is accepted.
        EXPECT_EQ(Messages.join(u'|').toStdString(), c.refusal ? LanguageText(*c.refusal).toStdString() : std::string());
        if (!planned) continue;
        const TRoutePointSelection &sel = call.Sel;
        ASSERT_TRUE(sel.ViaWaypoint);
        EXPECT_EQ(WptObjectGetName(sel.ViaWaypoint.get()), c.via);
        // A round trip from home comes back as home on the same section and position at both ends.
        if (c.from.isEmpty()) {
            EXPECT_EQ(sel.FromKind, RouteSlotKind::Home);
            ASSERT_TRUE(sel.FromSection);
            EXPECT_EQ(sel.ToSection, sel.FromSection);
            EXPECT_EQ(sel.ToPos, sel.FromPos);
        } else {
            ASSERT_TRUE(sel.FromWaypoint);
            EXPECT_EQ(WptObjectGetName(sel.FromWaypoint.get()), c.from);
            // A round trip from a town returns the same waypoint object at both ends.
            EXPECT_EQ(sel.ToWaypoint, sel.FromWaypoint);
        }
    }
}

}  // namespace

namespace {

IWptWaypoint *WaypointNamed(IWptManager *manager, const QString &name) {
    // Linear scan returning the first waypoint with that name, or nullptr if none has it.
    for (int32_t i = 0; i < manager->GetWaypointCount(); ++i)
        if (WptObjectGetName(manager->GetWaypoint(i)) == name) return manager->GetWaypoint(i);
    return nullptr;
}

TRoutePointSlot SpecialSlot(uint8_t kind) {
    // Only the kind is set: where home or the ship lies is passed to SlotsAreOnePlace separately.
    TRoutePointSlot slot;
    slot.Kind = kind;
    return slot;
}

TRoutePointSlot WaypointSlot(IWptWaypoint *waypoint) {
    TRoutePointSlot slot;
    slot.Kind = RouteSlotKind::Object;
    slot.Waypoint = waypoint;
    return slot;
}

// A point on a section, given as an offset along it.
TRoutePointSlot SectionSlot(IWWSection *section, double position) {
    TRoutePointSlot slot;
    slot.Kind = RouteSlotKind::Object;
    slot.Section = section;
    slot.Position = position;
    return slot;
}

}  // namespace

// Where two points of the planner lie decides whether a leg joins them, whatever kind each is:
// home or the own ship at a waypoint's place is that place, as a section's point is the home
// or the ship on it, and home two metres off the town joins the network where the town does;
// two metres apart on a section, or two towns, are a leg.
TEST_F(RoutePointSelect, PointsOfEveryKindWithinAMetreOfEachOtherAreOnePlace) {
    // Each case sets only the positions that home and the ship need. The other slots take their
    // place from the object they hold.
    IWptWaypoint *kesselham = WaypointNamed(Env->WaypointManager, QStringLiteral("Kesselham"));
    IWptWaypoint *dunmeer = WaypointNamed(Env->WaypointManager, QStringLiteral("Dunmeer"));
    ASSERT_TRUE(kesselham && dunmeer);
    const TGeoPoint town = *kesselham->GetPosition();
    // 2 m over the 6 371 000 m earth radius is an angle of about 3.1e-7 radians, two metres north
    // along a meridian.
    const TGeoPoint twoMetresNorth{town.Lat + 2.0 / 6371000.0, town.Lon};
    IWWSection *section = Section(2);
    const TGeoPoint onSection = routetest::OnSection(section, 5.0);
    const TRoutePointSlot home = SpecialSlot(RouteSlotKind::Home), ship = SpecialSlot(RouteSlotKind::CurrentPosition);
    struct Case {
        const char *name;
        TRoutePointSlot a, b;
        TGeoPoint homeAt, shipAt;
        bool onePlace;
    };
    const Case cases[] = {
        {"home at the town, the town", home, WaypointSlot(kesselham), town, onSection, true},
        {"the town, home at the town", WaypointSlot(kesselham), home, town, onSection, true},
        {"the own ship at the town, the town", ship, WaypointSlot(kesselham), onSection, town, true},
        {"home two metres from the town", home, WaypointSlot(kesselham), twoMetresNorth, onSection, true},
        {"home on the section's point, that point", home, SectionSlot(section, 5.0), onSection, town, true},
        {"the ship on the section, half a metre along", ship, SectionSlot(section, 5.5), town, onSection, true},
        {"two metres along one section", SectionSlot(section, 5.0), SectionSlot(section, 7.0), town, town, false},
        {"one waypoint twice", WaypointSlot(kesselham), WaypointSlot(kesselham), town, town, true},
        {"two towns", WaypointSlot(kesselham), WaypointSlot(dunmeer), town, town, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // PlanJoin supplies the network joins, so home 2 m off the town can match where the town
        // joins.
        EXPECT_EQ(SlotsAreOnePlace(c.a, c.b, Env->WaterwayNetwork, &c.shipAt, c.homeAt, PlanJoin()), c.onePlace);
    }
}

namespace {

// The last section of that name in the network's order: where a fairway's run ends.
IWWSection *LastSectionNamed(IWWNetwork *network, const QString &name) {
    // GetSection is called with rising indexes until it returns null. Each match replaces the
    // last, so the final one in network order wins, or nullptr when no section has that name.
    IWWSection *last = nullptr;
    for (int32_t i = 0; IWWSection *s = network->GetSection(i); ++i)
        if (WWSectionGetName(s) == name) last = s;
    return last;
}

}  // namespace

// The plan's legs run between the places where the points join the network, for the boat that
// sails them: the own ship 20 m from the harbour office, on the office's way to the channel,
// joins where the office joins, as home and the ship off a dead end join at its end; 20 m from
// the office along the channel it joins elsewhere. Two points on the Brisk Canal are apart for a
// boat the canal takes, and one place for one too deep for it, which joins both at the lake's
// far end. A point that joins nothing is compared where it lies.
TEST_F(RoutePointSelect, PointsThatJoinTheNetworkAtOnePlaceAreOnePlace) {
    // Positions are derived from the office and from the dead end. The draught is set per case and
    // restored after the loop.
    IWWNetwork *network = Env->WaterwayNetwork;
    IWptWaypoint *office = WaypointNamed(Env->WaypointManager, QStringLiteral("Harbour office"));
    IWWSection *entrance = routetest::DeadEndNamed(network, QStringLiteral("Yacht Haven Entrance"));
    IWWSection *brisk = LastSectionNamed(network, QStringLiteral("Brisk Canal"));
    ASSERT_TRUE(office && entrance && brisk);
    const TGeoPoint officeAt = *office->GetPosition();
    // berth is 20 m from the office towards the network; upTheChannel is 20 m from it along the
    // network.
    const TGeoPoint berth = routetest::TowardsNetwork(network, officeAt, 20.0);
    const TGeoPoint upTheChannel = routetest::AlongNetwork(network, officeAt, 20.0);
    // Two points past the dead end's end, 30 m and 10 m out.
    const TGeoPoint clubhouse = routetest::PastSectionEnd(entrance, 30.0);
    const TGeoPoint offTheEnd = routetest::PastSectionEnd(entrance, 10.0);
    const TRoutePointSlot home = SpecialSlot(RouteSlotKind::Home), ship = SpecialSlot(RouteSlotKind::CurrentPosition);
    const TRoutePointSlot officeSlot = WaypointSlot(office);
    // 300 m and 600 m back from the canal's end, so 300 m apart on one section.
    const TRoutePointSlot briskNear = SectionSlot(brisk, brisk->GetLength() - 300.0),
                          briskFar = SectionSlot(brisk, brisk->GetLength() - 600.0);
    const float ownDraught = Env->ActiveBoatDef->GetDraught();
    // The canal cases depend on the demo boat's draught being under 1.8. If the assertion fails,
    // it returns before any draught is changed.
    ASSERT_LT(ownDraught, 1.8f) << "the demo boat fits the Brisk Canal";
    struct Case {
        const char *name;
        TRoutePointSlot a, b;
        TGeoPoint homeAt, shipAt;
        float draught;  // metres
        bool joins;     // false: no place of the network is open to the boat
        bool onePlace;
    };
    // With joins false, the berth 20 m off the office is not the office's place, while the ship at
    // the office itself still is.
    const Case cases[] = {
        {"the own ship at the office's berth, the office", ship, officeSlot, clubhouse, berth, ownDraught, true, true},
        {"the office, the own ship at its berth", officeSlot, ship, clubhouse, berth, ownDraught, true, true},
        {"the own ship 20 m up the channel from the office, the office", ship, officeSlot, clubhouse, upTheChannel,
         ownDraught, true, false},
        {"home and the own ship off a dead end", home, ship, clubhouse, offTheEnd, ownDraught, true, true},
        {"home off a dead end, the dead end", home, SectionSlot(entrance, entrance->GetLength()), clubhouse, berth,
         ownDraught, true, true},
        {"the own ship at the office's berth, joining nothing", ship, officeSlot, clubhouse, berth, ownDraught, false,
         false},
        {"the own ship at the office, joining nothing", ship, officeSlot, clubhouse, officeAt, ownDraught, false, true},
        {"300 m apart on the canal", briskNear, briskFar, clubhouse, berth, ownDraught, true, false},
        {"300 m apart on the canal, too deep for it", briskNear, briskFar, clubhouse, berth, 2.5f, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The draught is set before the comparison so that the join depends on the boat sailing
        // it: 2.5 m is too deep for the canal.
        Env->ActiveBoatDef->SetDraught(c.draught);
        const TNetworkJoin join = [&](const TGeoPoint &at, IWWSection *&section, double &offset) {
            // When c.joins is false the && short-circuits, so NetworkJoinPlace is not called and
            // every point is compared where it lies.
            return c.joins && Env->NetworkJoinPlace(at, 0, section, offset);
        };
        EXPECT_EQ(SlotsAreOnePlace(c.a, c.b, Env->WaterwayNetwork, &c.shipAt, c.homeAt, join), c.onePlace);
    }
    // Restores the demo boat's draught. The loop uses only EXPECT, so this line is always reached.
    Env->ActiveBoatDef->SetDraught(ownDraught);
}
