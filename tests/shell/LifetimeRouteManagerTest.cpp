// Routes -> Route manager while the own ship follows a go-to to the user's "Harbour office": the
// skipper deletes routes, renames one or puts several in a group, and the ship reaches the go-to's
// target while the question, the error box or the group dialog is open. The ship lets go of its
// go-to then, which leaves the manager's list at once. What the skipper chose is done on the
// routes chosen, none other, and nothing reads a row the list let go of (under the sanitizer
// build such a read is reported). A list that loses a row keeps the skipper's selection, the
// groups as folded and a name being typed.
#include "MainWindowScope.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "base/dialogs/FrmMsg.h"
#include "base/registry/KvRegistry.h"
#include "base/waypoints/KvWaypoints.h"
#include "navenv/MarivoNavEnv.h"
#include "navenv/MarivoUtils.h"
#include "routes/FrmRouteGroup.h"
#include "routes/FrmRouteManager.h"
#include "routes/RouteManagerModel.h"
#include "routes/RouteManagerTexts.h"
#include "shell/FrmMarivo6Main.h"

#include <KvLibNav6/KvAppReg.h>
#include <KvLibNav6/KvNavBoat.h>
#include <KvLibNav6/KvNavBoatLetGo.h>
#include <KvLibNav6/KvWaypoints.h>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <functional>
#include <tuple>
#include <vector>

namespace {

namespace C = RouteManagerColumn;

const QString ProductRouteName = QStringLiteral("Product passage");

class LifetimeRouteManager : public shelltest::TMainWindowTest {
protected:
    LifetimeRouteManager() : TMainWindowTest(QStringLiteral("lifetime-route-manager"), mrOk) {}

    void SetUp() override {
        TMainWindowTest::SetUp();
        // A route the skipper cannot change, as its maker marked it: renaming it is refused
        // with an error box.
        const QString product = AddDemoProductRoute(ProductRouteName, ProductGuid);
        ASSERT_FALSE(product.isEmpty());
        ASSERT_EQ(QProcess::execute(QStringLiteral("sqlite3"), {product, QStringLiteral("UPDATE routes SET protected=1")}), 0);
        UseMessageBoxes([this](TMessageForm &form) {
            Messages << form.MessageLabel()->text();
            if (ArriveInTheNextBox) {
                ArriveInTheNextBox = false;
                ShowModal(form);
                Arrive();
            }
            return Answer;
        });
        MakeRunning();
        Env().Loop->SetManualClock(true);
    }

    // Two routes of the skipper's, then the ship a little south of the "Harbour office" and
    // "Navigate to waypoint" chosen on it in the chart's menu: the go-to route then followed.
    void MakeRoutesAndFollowAGoTo(const QString &group = QString()) {
        for (auto [name, from, to, guid] : {std::tuple{QStringLiteral("Upstream"), "Dunmeer Marina", "Saltmere Yacht Haven", &Upstream},
                                            std::tuple{QStringLiteral("Downstream"), "Saltmere Yacht Haven", "Dunmeer Marina", &Downstream}}) {
            IWptRoute *route = MarinaRoute(from, to);
            ASSERT_NE(route, nullptr);
            int32_t err = 0;
            WptObjectSetName(route, name, err);
            if (name == QStringLiteral("Upstream") && !group.isEmpty()) WptRouteSetGroupName(route, group, err);
            ASSERT_EQ(err, 0);
            *guid = *route->GetGUID();
        }
        IWptWaypoint *office = DemoWaypoint(QStringLiteral("Harbour office"), true);
        ASSERT_NE(office, nullptr);
        Target = *office->GetPosition();
        Env().Boat->SetPosition(TGeoPoint{Target.Lat - 3e-5, Target.Lon});
        ASSERT_TRUE(Env().Boat->GetNavigationState() || Env().StartNavigation(true)) << "the ship sails";
        Tick();
        IWptRoute *goTo = GoToWaypointOnTheChart(office);
        ASSERT_NE(goTo, nullptr);
        GoTo = *goTo->GetGUID();
        GoToName = RouteShownName(goTo);
        Flush();
    }

    void Tick(int seconds = 1) {
        for (int i = 0; i < seconds; ++i) Env().Loop->Advance(1.0f);
        Flush();
    }

    // The ship put on the target and the loop run until the following ends; whether it ended.
    bool Arrive() {
        Env().Boat->SetPosition(Target);
        for (int i = 0; i < 10 && Env().GetActiveRoute(); ++i) {
            Env().Loop->Advance(1.0f);
            QCoreApplication::processEvents();
        }
        Flush();
        Arrived = Env().GetActiveRoute() == nullptr && !Listed(GoTo);
        return Arrived;
    }

    void ShowModal(QDialog &form) {
        form.setWindowModality(Qt::ApplicationModal);
        form.show();
        Flush();
    }

    bool Listed(const TGUID &guid) {
        int32_t index = -1;
        return Env().WaypointManager->FindRoute(guid, index);
    }

    static bool ClickRoute(TFormRouteManager &form, const TGUID &guid, Qt::KeyboardModifiers modifiers = {}) {
        return shelltest::ClickRouteInManager(form, guid, modifiers);
    }

    static std::vector<TGUID> Selected(TFormRouteManager &form) { return shelltest::RouteManagerSelection(form); }

    QString GroupOf(const TGUID &guid) {
        int32_t index = -1;
        if (!Env().WaypointManager->FindRoute(guid, index)) return QStringLiteral("(gone)");
        return WptRouteGetGroupName(Env().WaypointManager->GetRoute(index));
    }

    static bool GroupBand(TFormRouteManager &form, const QString &group, QModelIndex &band, QPoint &button) {
        return shelltest::RouteManagerGroupBand(form, group, band, button);
    }

    TGUID ProductGuid{}, Upstream{}, Downstream{}, GoTo{};
    QString GoToName;
    TGeoPoint Target{};
    bool ArriveInTheNextBox = false;
    bool Arrived = false;
};

}  // namespace

// Delete with the routes chosen, the question left open while the ship reaches the go-to's target,
// then Yes: the chosen routes are deleted and no other; the go-to went by itself. With the go-to
// among the chosen, nothing more is deleted for it.
TEST_F(LifetimeRouteManager, DeleteWithItsQuestionOpenWhileTheShipArrivesDeletesTheChosenRoutes) {
    struct Case {
        const char *name;
        bool goToChosen;
    };
    const Case cases[] = {{"one route of the skipper's", false}, {"that route and the go-to", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(MakeRoutesAndFollowAGoTo());
        std::vector<TGUID> expected;
        for (int32_t i = 0; i < Env().WaypointManager->GetRouteCount(); ++i)
            if (const TGUID g = *Env().WaypointManager->GetRoute(i)->GetGUID(); !(g == Upstream) && !(g == GoTo)) expected.push_back(g);
        bool asked = false, goToListedInside = true;
        QStringList askedAbout;
        Prompt<TFormMsg>([&](TFormMsg &question) {
            asked = true;
            for (int i = 0; i < question.Messages().Count(); ++i)
                if (!question.Messages().Items(i)->IsHeading) askedAbout << question.Messages().Items(i)->Text;
            ShowModal(question);
            Arrive();
            QTest::mouseClick(question.ButtonYes, Qt::LeftButton);
            return question.result();
        });
        InTheRouteManager([&](TFormRouteManager &form) {
            ASSERT_TRUE(ClickRoute(form, Upstream));
            if (c.goToChosen) {
                ASSERT_TRUE(ClickRoute(form, GoTo, Qt::ControlModifier));
            }
            QTest::mouseClick(form.ButtonDelete, Qt::LeftButton);
            Flush();
            goToListedInside = form.Model()->FindRoute(GoTo).isValid();
            shelltest::SaveScreenshot(&form, QStringLiteral("route-manager-after-delete-under-arrival"));
        });
        EXPECT_TRUE(asked);
        EXPECT_TRUE(askedAbout.contains(QStringLiteral("Upstream"))) << askedAbout.join(u'|').toStdString();
        EXPECT_EQ(askedAbout.contains(GoToName), c.goToChosen) << askedAbout.join(u'|').toStdString();
        EXPECT_EQ(askedAbout.size(), c.goToChosen ? 2 : 1) << askedAbout.join(u'|').toStdString();
        EXPECT_TRUE(Arrived) << "the ship arrived while the question was open";
        EXPECT_FALSE(goToListedInside) << "the go-to left the manager's list";
        EXPECT_FALSE(Listed(Upstream)) << "the chosen route was deleted";
        EXPECT_TRUE(Listed(Downstream)) << "the route not chosen stays";
        EXPECT_TRUE(Listed(ProductGuid));
        std::vector<TGUID> left;
        for (int32_t i = 0; i < Env().WaypointManager->GetRouteCount(); ++i) left.push_back(*Env().WaypointManager->GetRoute(i)->GetGUID());
        EXPECT_EQ(left, expected) << "the chosen route and the go-to went, no other";
        EXPECT_TRUE(QTest::qWaitFor([&] { return !NavBoatHasLetGo(Env().Boat, nullptr); }, testsupport::PatientWaitMs))
            << "the go-to was freed once the manager had closed";
        EXPECT_TRUE(Main->isVisible());
    }
}

// The product's route renamed in the list: its database is read-only, and the error box stays
// open while the ship reaches the go-to's target. The route keeps its name, its row shows it, and
// the go-to's row has gone; the rename of one of the skipper's routes afterwards is taken.
TEST_F(LifetimeRouteManager, ARenameRefusedWhileTheShipArrivesLeavesTheListWhole) {
    ASSERT_NO_FATAL_FAILURE(MakeRoutesAndFollowAGoTo());
    const qsizetype told = Messages.size();
    QString rowAfterTheBox, renamedRow;
    bool goToListedAfter = true;
    InTheRouteManager([&](TFormRouteManager &form) {
        ASSERT_TRUE(ClickRoute(form, ProductGuid));
        QTest::keyClick(form.ListView, Qt::Key_F2);
        auto *editor = form.ListView->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr) << "the name is open for editing";
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("Mine now"));
        ArriveInTheNextBox = true;
        QTest::keyClick(editor, Qt::Key_Return);
        Flush();
        rowAfterTheBox = form.Model()->FindRoute(ProductGuid).siblingAtColumn(C::Name).data().toString();
        goToListedAfter = form.Model()->FindRoute(GoTo).isValid();
        // A rename that is taken, afterwards in the same window.
        ASSERT_TRUE(ClickRoute(form, Downstream));
        QTest::keyClick(form.ListView, Qt::Key_F2);
        editor = form.ListView->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("Down the river"));
        QTest::keyClick(editor, Qt::Key_Return);
        Flush();
        renamedRow = form.Model()->FindRoute(Downstream).siblingAtColumn(C::Name).data().toString();
    });
    EXPECT_TRUE(Arrived) << "the ship arrived while the error box was open";
    ASSERT_GT(Messages.size(), told) << "the rename was refused with a box";
    EXPECT_EQ(rowAfterTheBox, ProductRouteName) << "the row shows the name the route kept";
    EXPECT_FALSE(goToListedAfter) << "the go-to left the list";
    int32_t index = -1;
    ASSERT_TRUE(Env().WaypointManager->FindRoute(ProductGuid, index));
    EXPECT_EQ(WptObjectGetName(Env().WaypointManager->GetRoute(index)), ProductRouteName);
    EXPECT_EQ(renamedRow, QStringLiteral("Down the river"));
    ASSERT_TRUE(Env().WaypointManager->FindRoute(Downstream, index));
    EXPECT_EQ(WptObjectGetName(Env().WaypointManager->GetRoute(index)), QStringLiteral("Down the river"));
    EXPECT_TRUE(Main->isVisible());
}

// Several routes selected, "In group..." chosen, a group name typed and the ship reaching the
// go-to's target while the dialog is open; OK puts every selected route that still exists in the
// group. Were the go-to among them, the skipper reads that it is gone; otherwise nothing is said.
TEST_F(LifetimeRouteManager, InGroupWithTheDialogOpenWhileTheShipArrivesGroupsEverySelectedRoute) {
    struct Case {
        const char *name;
        bool goToSelected;
    };
    const Case cases[] = {{"the skipper's two routes", false}, {"those and the go-to", true}};
    int round = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(MakeRoutesAndFollowAGoTo());
        const QString group = QStringLiteral("Harbour %1").arg(++round);
        const qsizetype told = Messages.size();
        bool shown = false, groupListed = false;
        std::vector<TGUID> selectedAfter;
        Prompt<TFormRouteGroup>([&](TFormRouteGroup &dialog) {
            shown = true;
            ShowModal(dialog);
            dialog.ComboRouteGroup->lineEdit()->setFocus();
            QTest::keyClicks(dialog.ComboRouteGroup->lineEdit(), group);
            Arrive();
            QTest::mouseClick(dialog.ButtonOk, Qt::LeftButton);
            return dialog.result();
        });
        InTheRouteManager([&](TFormRouteManager &form) {
            ASSERT_TRUE(ClickRoute(form, Upstream));
            ASSERT_TRUE(ClickRoute(form, Downstream, Qt::ControlModifier));
            if (c.goToSelected) {
                ASSERT_TRUE(ClickRoute(form, GoTo, Qt::ControlModifier));
            }
            QTest::mouseClick(form.ButtonGroup, Qt::LeftButton);
            Flush();
            QModelIndex band;
            QPoint button;
            groupListed = GroupBand(form, group, band, button);
            selectedAfter = Selected(form);
            shelltest::SaveScreenshot(&form, QStringLiteral("route-manager-grouped-under-arrival"));
        });
        EXPECT_TRUE(shown);
        EXPECT_TRUE(Arrived) << "the ship arrived while the dialog was open";
        EXPECT_EQ(GroupOf(Upstream), group);
        EXPECT_EQ(GroupOf(Downstream), group);
        EXPECT_TRUE(groupListed) << "the list shows the new group";
        EXPECT_EQ(selectedAfter, (std::vector<TGUID>{Downstream, Upstream})) << "the grouped routes stay selected";
        const QString gone = LanguageText(RouteManagerText::GroupGone).replace(QStringLiteral("%s"), GoToName);
        EXPECT_EQ(Messages.mid(told).count(gone), c.goToSelected ? 1 : 0) << Messages.mid(told).join(u'|').toStdString();
        EXPECT_TRUE(Main->isVisible());
    }
}

// The group "Harbour" stored as folded and unfolded in the window, two routes selected and the
// name of one of them being typed, when the ship reaches the go-to's target: the go-to's row goes,
// and the group stays unfolded, the routes selected and the name typed, which Enter then takes.
TEST_F(LifetimeRouteManager, AGoToLeavingTheListKeepsTheSelectionTheFoldingAndANameBeingTyped) {
    int32_t err = 0;
    RegWriteBool(GetAppReg(), AppRegRoot::Product, TFormRouteManager::GroupsKey(), RegName(u"Harbour"), false, err);
    ASSERT_NO_FATAL_FAILURE(MakeRoutesAndFollowAGoTo(QStringLiteral("Harbour")));
    bool foldedAtFirst = false, unfoldedAfter = false, editing = false, goToListed = true;
    int emptyDatabases = 0;
    std::vector<TGUID> selectedAfter;
    QString typedAfter, renamedRow;
    InTheRouteManager([&](TFormRouteManager &form) {
        QModelIndex band;
        QPoint button;
        ASSERT_TRUE(GroupBand(form, QStringLiteral("Harbour"), band, button));
        foldedAtFirst = !form.ListView->isExpanded(band);
        QTest::mouseClick(form.ListView->viewport(), Qt::LeftButton, {}, button);
        ASSERT_TRUE(form.ListView->isExpanded(band)) << "the band's button unfolds it";
        ASSERT_TRUE(ClickRoute(form, Upstream));
        ASSERT_TRUE(ClickRoute(form, Downstream, Qt::ControlModifier));
        QTest::keyClick(form.ListView, Qt::Key_F2);
        auto *editor = form.ListView->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr) << "the name is open for editing";
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("Down the river"));
        Arrive();
        shelltest::SaveScreenshot(&form, QStringLiteral("route-manager-goto-left-while-typing"));
        goToListed = form.Model()->FindRoute(GoTo).isValid();
        // The go-to's database, left without routes, shows its note as a list built anew does.
        for (int i = 0; i < form.Model()->rowCount(); ++i)
            if (form.Model()->Node(form.Model()->index(i, 0))->RowKind == 1) {
                ++emptyDatabases;
                EXPECT_TRUE(form.ListView->isExpanded(form.Model()->index(i, 0))) << "its note is shown";
            }
        ASSERT_TRUE(GroupBand(form, QStringLiteral("Harbour"), band, button));
        unfoldedAfter = form.ListView->isExpanded(band);
        selectedAfter = Selected(form);
        editor = form.ListView->findChild<QLineEdit *>();
        editing = editor && editor->isVisible();
        typedAfter = editor ? editor->text() : QString();
        if (editor) QTest::keyClick(editor, Qt::Key_Return);
        Flush();
        renamedRow = form.Model()->FindRoute(Downstream).siblingAtColumn(C::Name).data().toString();
    });
    EXPECT_TRUE(Arrived);
    EXPECT_TRUE(foldedAtFirst) << "the group opened folded, as stored";
    EXPECT_FALSE(goToListed) << "the go-to left the list";
    EXPECT_EQ(emptyDatabases, 1) << "the go-to's database";
    EXPECT_TRUE(unfoldedAfter) << "the group stays unfolded";
    // In list order: the ungrouped routes lead.
    EXPECT_EQ(selectedAfter, (std::vector<TGUID>{Downstream, Upstream})) << "the selection stays";
    EXPECT_TRUE(editing) << "the name is still being edited";
    EXPECT_EQ(typedAfter, QStringLiteral("Down the river"));
    EXPECT_EQ(renamedRow, QStringLiteral("Down the river")) << "Enter takes the name typed";
}
