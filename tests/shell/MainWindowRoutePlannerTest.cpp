// Routes -> "Route planner" on the demo data, driven as a skipper drives it: the search text
// narrows whatever the ticked filters list, the chart's towns are the places it finds, and
// choosing the starting point moves no row under the mouse.
#include "MainWindowScope.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "base/texts/KvLanguage.h"
#include "base/waypoints/KvRouteNodes.h"
#include "routes/FrmRoutePointSelect.h"
#include "routes/RoutePointRowModel.h"
#include "routes/RoutePointSelectTexts.h"
#include "tests/navenv/NavEnvRouteSupport.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

namespace {

namespace T = RoutePointSelectText;

class MainWindowRoutePlanner : public shelltest::TMainWindowTest {
protected:
    MainWindowRoutePlanner() : TMainWindowTest(QStringLiteral("routeplanner"), mrNo) {}
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(TMainWindowTest::SetUp());
        MakeRunning();
        ASSERT_TRUE(WaitForChart());
    }
    // Routes -> "Route planner", the dialog handed to walk and then closed as walk left it:
    // cancelled unless walk's OK went through.
    void InThePlanner(const std::function<void(TFormRoutePointSelect &)> &walk) {
        bool opened = false;
        Prompt<TFormRoutePointSelect>([&](TFormRoutePointSelect &f) {
            opened = true;
            f.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
            walk(f);
            return f.result() == QDialog::Accepted ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        shelltest::UserAction(*Main, "ActionRouteNavigateTo")->trigger();
        Flush();
        EXPECT_TRUE(opened);
    }
    // The filters ticked by a click on their check boxes, the others unticked.
    static void TickFilters(TFormRoutePointSelect &f, std::initializer_list<int> ticked) {
        QListWidget *list = f.CheckListBoxSearchTypes;
        for (int i = 0; i < list->count(); ++i) {
            const bool want = std::find(ticked.begin(), ticked.end(), i) != ticked.end();
            if ((list->item(i)->checkState() == Qt::Checked) != want)
                list->item(i)->setCheckState(want ? Qt::Checked : Qt::Unchecked);
        }
    }
    static void Type(TFormRoutePointSelect &f, const QString &text) {
        QLineEdit *search = f.ComboSearch1->lineEdit();
        search->setFocus();
        search->selectAll();
        if (text.isEmpty()) QTest::keyClick(search, Qt::Key_Delete);
        else QTest::keyClicks(search, text);
    }
    // The home row (or the row of the own position) clicked in the list, for the point that is
    // active.
    static void ClickHomeRow(TFormRoutePointSelect &f, uint8_t kind = RouteRowKind::Home) {
        const TNodeData *home = nullptr;
        for (const auto &r : f.FirstRows())
            if (r->Kind == kind) home = r.get();
        ASSERT_NE(home, nullptr);
        const QModelIndex row = f.Model1()->IndexOf(home);
        f.Tree1->scrollTo(row);
        QTest::mouseClick(f.Tree1->viewport(), Qt::LeftButton, {}, f.Tree1->visualRect(row).center());
    }
    // The search typed, then the row of the whole name clicked (the text may name a town first).
    static void ClickNamedRow(TFormRoutePointSelect &f, const QString &name) {
        Type(f, name);
        for (size_t r = 0; r < f.FirstRows().size(); ++r) {
            if (f.FirstRows()[r]->Name != name || f.Tree1->isRowHidden(int(r), {})) continue;
            const QModelIndex row = f.Model1()->index(int(r), 0);
            f.Tree1->scrollTo(row);
            QTest::mouseClick(f.Tree1->viewport(), Qt::LeftButton, {}, f.Tree1->visualRect(row).center());
            break;
        }
        EXPECT_EQ(f.Slot(TFormRoutePointSelect::TSlotIndex(f.ActiveSlot())).Name, name);
    }
    // The names of the rows the list shows, top to bottom.
    static QStringList Shown(TFormRoutePointSelect &f) {
        QStringList names;
        for (size_t r = 0; r < f.FirstRows().size(); ++r)
            if (!f.Tree1->isRowHidden(int(r), {})) names << f.FirstRows()[r]->Name;
        return names;
    }
};

// Filter positions in the list.
constexpr int User = 0, Places = 1, Hamlets = 2, Marinas = 3;

TEST_F(MainWindowRoutePlanner, TheSearchNarrowsWhateverIsTickedAndFindsTheChartsTowns) {
    InThePlanner([&](TFormRoutePointSelect &f) {
        TickFilters(f, {Places});
        const QStringList places = Shown(f);
        for (const char *town : {"Saltmere", "Dunmeer", "Orlebury"})
            EXPECT_TRUE(places.contains(QLatin1String(town))) << town << " is a place on the chart";
        EXPECT_FALSE(places.contains(QStringLiteral("Dunmeer Marina"))) << "a marina is no place";
        TickFilters(f, {Hamlets});
        EXPECT_TRUE(Shown(f).contains(QStringLiteral("Millbrook"))) << "a village is a hamlet";
        EXPECT_FALSE(Shown(f).contains(QStringLiteral("Saltmere")));

        TickFilters(f, {User, Places});
        Type(f, QStringLiteral("Dunmeer"));
        const QStringList dunmeer = Shown(f);
        EXPECT_TRUE(dunmeer.contains(QStringLiteral("Dunmeer"))) << dunmeer.join(u", ").toStdString();
        TNodeData *focused = f.Model1()->Row(f.Tree1->currentIndex());
        EXPECT_TRUE(focused && focused->Name == QStringLiteral("Dunmeer")) << "the place the text names is chosen";

        // Ticking a filter lists its rows by the text that stands: the marina near the town,
        // not the haven at Saltmere.
        TickFilters(f, {User, Places, Marinas});
        EXPECT_EQ(f.ComboSearch1->currentText(), QStringLiteral("Dunmeer"));
        const QStringList withMarinas = Shown(f);
        EXPECT_TRUE(withMarinas.contains(QStringLiteral("Dunmeer Marina"))) << withMarinas.join(u", ").toStdString();
        EXPECT_FALSE(withMarinas.contains(QStringLiteral("Saltmere Yacht Haven"))) << withMarinas.join(u", ").toStdString();
        EXPECT_FALSE(withMarinas.contains(QStringLiteral("Saltmere")));
        shelltest::SaveScreenshot(&f, QStringLiteral("route-planner-dunmeer-with-marinas"));

        Type(f, QString());
        EXPECT_TRUE(Shown(f).contains(QStringLiteral("Saltmere Yacht Haven"))) << "no text: every row ticked";
    });
}

TEST_F(MainWindowRoutePlanner, ChoosingTheStartingPointMovesNoRowUnderTheMouse) {
    InThePlanner([&](TFormRoutePointSelect &f) {
        TickFilters(f, {User, Places, Marinas});
        EXPECT_EQ(f.ActiveSlot(), TFormRoutePointSelect::SlotTo);
        // The skipper reads the third row of the list, then makes the start the active point
        // and clicks where that row was.
        const QModelIndex third = f.Model1()->index(2, 0);
        ASSERT_TRUE(third.isValid());
        const QPoint at = f.Tree1->visualRect(third).center();
        const QString aimed = f.Model1()->Row(third)->Name;
        ASSERT_NE(f.Tree1->indexAt(at), QModelIndex());
        QTest::mouseClick(f.LabelLocationFromValue, Qt::LeftButton);
        ASSERT_EQ(f.ActiveSlot(), TFormRoutePointSelect::SlotFrom);
        QTest::mouseClick(f.Tree1->viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(f.Slot(TFormRoutePointSelect::SlotFrom).Name, aimed);
        shelltest::SaveScreenshot(&f, QStringLiteral("route-planner-start-chosen"));

        // The own position is a start only: for the destination its row stays, greyed, and a
        // click on it chooses nothing. (Turning to the destination after a new start measures
        // the distances from it, so the rows are sorted anew.)
        QTest::mouseClick(f.LabelLocationToValue, Qt::LeftButton);
        ASSERT_EQ(f.ActiveSlot(), TFormRoutePointSelect::SlotTo);
        const QModelIndex current = f.Model1()->index(0, 0);
        ASSERT_EQ(f.Model1()->Row(current)->Kind, RouteRowKind::CurrentPosition);
        EXPECT_FALSE(f.Tree1->isRowHidden(0, {}));
        EXPECT_FALSE(current.flags() & Qt::ItemIsEnabled);
        QTest::mouseClick(f.Tree1->viewport(), Qt::LeftButton, {}, f.Tree1->visualRect(current).center());
        EXPECT_NE(f.Slot(TFormRoutePointSelect::SlotTo).Kind, RouteSlotKind::CurrentPosition);
        QTest::mouseClick(f.LabelLocationFromValue, Qt::LeftButton);
        EXPECT_TRUE(current.flags() & Qt::ItemIsEnabled);
        QTest::mouseClick(f.Tree1->viewport(), Qt::LeftButton, {}, f.Tree1->visualRect(current).center());
        EXPECT_EQ(f.Slot(TFormRoutePointSelect::SlotFrom).Kind, RouteSlotKind::CurrentPosition);
    });
}

// Start and destination chosen as one town: OK tells the skipper there is no route between
// them and leaves the dialog with both choices; no route is planned or followed.
TEST_F(MainWindowRoutePlanner, TheSamePlaceAsStartAndDestinationPlansNoRoute) {
    bool refused = false;
    InThePlanner([&](TFormRoutePointSelect &f) {
        TickFilters(f, {User, Places});
        Type(f, QStringLiteral("Kesselham"));
        ASSERT_EQ(f.Slot(TFormRoutePointSelect::SlotTo).Name, QStringLiteral("Kesselham"));
        QTest::mouseClick(f.LabelLocationFromValue, Qt::LeftButton);
        Type(f, QStringLiteral("Kesselham"));
        ASSERT_EQ(f.Slot(TFormRoutePointSelect::SlotFrom).Name, QStringLiteral("Kesselham"));
        ASSERT_TRUE(f.ButtonOk->isEnabled());
        QTest::mouseClick(f.ButtonOk, Qt::LeftButton);
        refused = f.isVisible() && f.result() != QDialog::Accepted;
        EXPECT_EQ(Messages, QStringList{LanguageText(T::SamePlace)});
        EXPECT_EQ(f.LabelLocationFromValue->toolTip(), QStringLiteral("Kesselham"));
        EXPECT_EQ(f.LabelLocationToValue->toolTip(), QStringLiteral("Kesselham"));
        shelltest::SaveScreenshot(&f, QStringLiteral("route-planner-same-place"));
    });
    EXPECT_TRUE(refused) << "OK closed the dialog";
    Flush();
    EXPECT_EQ(Env().GetActiveRoute(), nullptr) << "no route from Kesselham to Kesselham";
}

// Home at the yacht haven, out to the lake at Dunmeer and back home: the planner's OK makes a
// route of three points, the last where the first is, with a leg out over the network and a
// leg back, listed and followed from the haven out towards the lake.
TEST_F(MainWindowRoutePlanner, ARoundTripThroughAViaPointIsPlannedOutAndBack) {
    IWptWaypoint *haven = DemoWaypoint(QStringLiteral("Saltmere Yacht Haven"), false);
    ASSERT_NE(haven, nullptr);
    Env().SetHomeLocation(*haven->GetPosition());
    ASSERT_TRUE(SailFromTheHaven());
    InThePlanner([&](TFormRoutePointSelect &f) {
        TickFilters(f, {User, Places});
        ClickHomeRow(f);
        QTest::mouseClick(f.LabelLocationFromValue, Qt::LeftButton);
        ClickHomeRow(f);
        QTest::mouseClick(f.CheckUseVia, Qt::LeftButton, {}, QPoint(f.CheckUseVia->height() / 2, f.CheckUseVia->height() / 2));
        ASSERT_EQ(f.ActiveSlot(), TFormRoutePointSelect::SlotVia);
        Type(f, QStringLiteral("Dunmeer"));
        EXPECT_EQ(f.Slot(TFormRoutePointSelect::SlotFrom).Kind, RouteSlotKind::Home);
        EXPECT_EQ(f.Slot(TFormRoutePointSelect::SlotTo).Kind, RouteSlotKind::Home);
        EXPECT_EQ(f.LabelLocationViaValue->toolTip(), QStringLiteral("Dunmeer"));
        shelltest::SaveScreenshot(&f, QStringLiteral("route-planner-round-trip"));
        QTest::mouseClick(f.ButtonOk, Qt::LeftButton);
        EXPECT_EQ(f.result(), QDialog::Accepted) << Messages.join(u'|').toStdString();
    });
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'|').toStdString();
    IWptRoute *route = Env().GetActiveRoute();
    ASSERT_NE(route, nullptr) << "the round trip is followed";
    int32_t listed = -1;
    EXPECT_TRUE(Env().RouteList->Find(route, listed)) << "and drawn among the visible routes";
    ASSERT_EQ(route->GetPointCount(), 3) << "home, the via point, home";
    const TRoutePosition *out = route->GetPoint(0)->GetPosition();
    const TRoutePosition *back = route->GetPoint(2)->GetPosition();
    EXPECT_DOUBLE_EQ(back->Lat, out->Lat);
    EXPECT_DOUBLE_EQ(back->Lon, out->Lon);
    ASSERT_TRUE(QTest::qWaitFor([&] { return RouteCheckAllPoints(route); }, testsupport::PatientWaitMs))
        << "both legs are planned";
    auto arrival = [&](int32_t i) { return route->GetPoint(i)->GetPlanPoint()->GetArrival()->GetData()->DistanceM; };
    const double there = arrival(1), home = arrival(2);
    EXPECT_GT(there, 1000.0) << "a leg out to the lake";
    EXPECT_GT(home - there, 1000.0) << "and a leg back";
    Env().Loop->Advance(2.0f);
    Flush();
    ASSERT_EQ(Env().GetActiveRoute(), route) << "the ship at home has not ended the trip";
    INavRouteNavigation *following = Env().Boat->GetRouteNavigation();
    ASSERT_NE(following, nullptr);
    EXPECT_EQ(following->GetTargetPoint(), route->GetPoint(1)) << "the ship heads out to the lake";
    Env().Loop->SetManualClock(false);
}

// Home set at the yacht haven, then a trip planned from home via the haven, from home to the
// haven, and from Kesselham via the haven back home: each has a first or last leg of no length.
// OK names the two points at one place and the dialog stays; no route is planned.
TEST_F(MainWindowRoutePlanner, HomeAtAWaypointsPlaceAndThatWaypointNextToItAreRefused) {
    IWptWaypoint *haven = DemoWaypoint(QStringLiteral("Saltmere Yacht Haven"), false);
    ASSERT_NE(haven, nullptr);
    Env().SetHomeLocation(*haven->GetPosition());
    const QString havenName = QStringLiteral("Saltmere Yacht Haven");
    struct Case {
        const char *name;
        QString from, via, to;  // empty: home
        const TLanguageStrings *refusal;
    };
    const Case cases[] = {
        {"home, via the haven, to Dunmeer", QString(), havenName, QStringLiteral("Dunmeer"), &T::SamePlaceStartVia},
        {"home to the haven", QString(), QString(), havenName, &T::SamePlace},
        {"Kesselham, via the haven, home", QStringLiteral("Kesselham"), havenName, QString(), &T::SamePlaceViaDestination},
    };
    auto choose = [](TFormRoutePointSelect &f, const QString &name) {
        if (name.isEmpty()) {
            ClickHomeRow(f);
            return;
        }
        // The text may name a town first (Saltmere): the row of the whole name is clicked.
        ClickNamedRow(f, name);
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Messages.clear();
        bool refused = false;
        InThePlanner([&](TFormRoutePointSelect &f) {
            TickFilters(f, {User, Places, Marinas});
            choose(f, c.to);
            QTest::mouseClick(f.LabelLocationFromValue, Qt::LeftButton);
            choose(f, c.from);
            if (f.CheckUseVia->isChecked() != !c.via.isNull())
                QTest::mouseClick(f.CheckUseVia, Qt::LeftButton, {},
                                  QPoint(f.CheckUseVia->height() / 2, f.CheckUseVia->height() / 2));
            if (!c.via.isNull()) {
                ASSERT_EQ(f.ActiveSlot(), TFormRoutePointSelect::SlotVia);
                choose(f, c.via);
            }
            ASSERT_TRUE(f.ButtonOk->isEnabled());
            QTest::mouseClick(f.ButtonOk, Qt::LeftButton);
            refused = f.isVisible() && f.result() != QDialog::Accepted;
            EXPECT_EQ(Messages.join(u'|').toStdString(), LanguageText(*c.refusal).toStdString());
        });
        EXPECT_TRUE(refused) << "OK closed the dialog";
        Flush();
        EXPECT_EQ(Env().GetActiveRoute(), nullptr) << "no route planned";
    }
}

// The ship at the harbour office's berth, 20 m from the office on its way to the channel, where
// both join the network: a trip from the own position to the office or to home at the office,
// or from there via the office, has a first leg of no length; the office and home at the berth
// one after the other a last. OK names the two points at one place and the dialog stays. The
// ship 20 m from the office along the channel joins the network elsewhere: that trip is planned.
TEST_F(MainWindowRoutePlanner, TheOwnPositionWhereAWaypointJoinsTheNetworkIsRefusedAndElsewherePlanned) {
    const QString officeName = QStringLiteral("Harbour office");
    IWptWaypoint *office = DemoWaypoint(officeName, true);
    ASSERT_NE(office, nullptr);
    IWWNetwork *network = Env().WaterwayNetwork;
    const TGeoPoint officeAt = *office->GetPosition();
    const TGeoPoint berth = routetest::TowardsNetwork(network, officeAt, 20.0);
    const TGeoPoint upTheChannel = routetest::AlongNetwork(network, officeAt, 20.0);
    Env().Boat->SetPosition(berth);
    Env().Loop->SetManualClock(true);
    ASSERT_TRUE(Env().StartNavigation(true));
    // The special rows, not names.
    const QString ownPosition = QStringLiteral("own position"), home = QStringLiteral("home");
    struct Case {
        const char *name;
        TGeoPoint shipAt, homeAt;
        QString from, via, to;            // via empty: none
        const TLanguageStrings *refusal;  // nullptr: planned
    };
    const Case cases[] = {
        {"from the berth to the office", berth, officeAt, ownPosition, QString(), officeName, &T::SamePlace},
        {"from the berth to home at the office", berth, officeAt, ownPosition, QString(), home, &T::SamePlace},
        {"from the berth via the office to Dunmeer", berth, officeAt, ownPosition, officeName,
         QStringLiteral("Dunmeer"), &T::SamePlaceStartVia},
        {"from Kesselham via the office to home at the berth", berth, berth, QStringLiteral("Kesselham"), officeName,
         home, &T::SamePlaceViaDestination},
        {"from 20 m up the channel to the office", upTheChannel, officeAt, ownPosition, QString(), officeName, nullptr},
    };
    auto choose = [&](TFormRoutePointSelect &f, const QString &name) {
        if (name == ownPosition) ClickHomeRow(f, RouteRowKind::CurrentPosition);
        else if (name == home) ClickHomeRow(f);
        else ClickNamedRow(f, name);
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Env().Boat->SetPosition(c.shipAt);
        Env().SetHomeLocation(c.homeAt);
        Messages.clear();
        bool accepted = false;
        InThePlanner([&](TFormRoutePointSelect &f) {
            TickFilters(f, {User, Places, Marinas});
            choose(f, c.to);
            QTest::mouseClick(f.LabelLocationFromValue, Qt::LeftButton);
            choose(f, c.from);
            const bool useVia = !c.via.isEmpty();
            if (f.CheckUseVia->isChecked() != useVia)
                QTest::mouseClick(f.CheckUseVia, Qt::LeftButton, {},
                                  QPoint(f.CheckUseVia->height() / 2, f.CheckUseVia->height() / 2));
            if (useVia) {
                if (f.ActiveSlot() != TFormRoutePointSelect::SlotVia)
                    QTest::mouseClick(f.LabelLocationViaValue, Qt::LeftButton);
                ASSERT_EQ(f.ActiveSlot(), TFormRoutePointSelect::SlotVia);
                choose(f, c.via);
            }
            ASSERT_TRUE(f.ButtonOk->isEnabled());
            QTest::mouseClick(f.ButtonOk, Qt::LeftButton);
            accepted = f.result() == QDialog::Accepted;
            EXPECT_EQ(Messages.join(u'|').toStdString(), c.refusal ? LanguageText(*c.refusal).toStdString() : "");
        });
        Flush();
        IWptRoute *route = Env().GetActiveRoute();
        if (c.refusal) {
            EXPECT_FALSE(accepted) << "OK closed the dialog";
            EXPECT_EQ(route, nullptr) << "no route planned";
            continue;
        }
        EXPECT_TRUE(accepted) << "OK planned nothing";
        ASSERT_NE(route, nullptr) << "the trip is followed";
        ASSERT_EQ(route->GetPointCount(), 2);
        const TRoutePosition *start = route->GetPoint(0)->GetPosition();
        const TRoutePosition *end = route->GetPoint(1)->GetPosition();
        TDouble3 a{}, b{};
        GeoToGlobal2(a, TGeoPoint{start->Lat, start->Lon}, nullptr);
        GeoToGlobal2(b, TGeoPoint{end->Lat, end->Lon}, nullptr);
        EXPECT_GT(Double3Distance(a, b), 15.0) << "a leg up the channel to where the office joins it";
    }
    Env().Loop->SetManualClock(false);
}

}  // namespace
