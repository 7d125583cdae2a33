// Routes -> Route manager in the running main window: a skipper acts only on routes he sees.
// Folding a group with its band's button takes its routes out of the selection, and the buttons
// follow; unfolding it does not select them again; a route put into a folded group leaves the
// selection as well. Delete asks about the routes in sight only.
#include "MainWindowScope.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "base/dialogs/FrmMsg.h"
#include "base/waypoints/KvWaypoints.h"
#include "routes/FrmRouteGroup.h"
#include "routes/FrmRouteManager.h"
#include "routes/RouteManagerModel.h"

#include <KvLibNav6/KvWaypoints.h>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <functional>
#include <tuple>
#include <vector>

namespace {

using shelltest::RouteManagerSelection;

class MainWindowRouteManager : public shelltest::TMainWindowTest {
protected:
    MainWindowRouteManager() : TMainWindowTest(QStringLiteral("routemanager-fold"), mrNo) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(TMainWindowTest::SetUp());
        MakeRunning();
        for (auto [name, from, to, group, guid] :
             {std::tuple{"Upstream", "Dunmeer Marina", "Saltmere Yacht Haven", "Harbour", &Upstream},
              std::tuple{"Downstream", "Saltmere Yacht Haven", "Dunmeer Marina", "", &Downstream}}) {
            IWptRoute *route = MarinaRoute(from, to);
            ASSERT_NE(route, nullptr);
            int32_t err = 0;
            WptObjectSetName(route, QLatin1String(name), err);
            if (*group) WptRouteSetGroupName(route, QLatin1String(group), err);
            ASSERT_EQ(err, 0);
            *guid = *route->GetGUID();
        }
        Flush();
    }

    // The Harbour group's band button clicked; whether the group is unfolded afterwards.
    static bool ClickHarbourBand(TFormRouteManager &form) {
        QModelIndex band;
        QPoint button;
        EXPECT_TRUE(shelltest::RouteManagerGroupBand(form, QStringLiteral("Harbour"), band, button));
        QTest::mouseClick(form.ListView->viewport(), Qt::LeftButton, {}, button);
        return form.ListView->isExpanded(band);
    }

    // The buttons that act on selected routes, enabled or not.
    static std::vector<bool> RouteButtons(TFormRouteManager &form) {
        std::vector<bool> enabled;
        for (QPushButton *b : {form.ButtonDelete, form.ButtonGroup, form.ButtonCopy, form.ButtonFind,
                               form.ButtonStartStop, form.ButtonSelect})
            enabled.push_back(b->isEnabled());
        return enabled;
    }

    TGUID Upstream{}, Downstream{};
};

}  // namespace

TEST_F(MainWindowRouteManager, FoldingAGroupTakesItsRoutesOutOfTheSelection) {
    QList<QStringList> asked;
    Prompt<TFormMsg>([&](TFormMsg &question) {
        QStringList routes;
        for (int i = 0; i < question.Messages().Count(); ++i)
            if (!question.Messages().Items(i)->IsHeading) routes << question.Messages().Items(i)->Text;
        asked << routes;
        return int(mrNo);
    });
    QString grouping;
    Prompt<TFormRouteGroup>([&](TFormRouteGroup &dialog) {
        dialog.show();
        dialog.ComboRouteGroup->lineEdit()->setFocus();
        QTest::keyClicks(dialog.ComboRouteGroup->lineEdit(), grouping);
        QTest::mouseClick(dialog.ButtonOk, Qt::LeftButton);
        return dialog.result();
    });
    const std::vector<bool> none(6, false);
    InTheRouteManager([&](TFormRouteManager &form) {
        // One route of the group chosen, then the group folded: nothing is chosen.
        ASSERT_TRUE(shelltest::ClickRouteInManager(form, Upstream));
        ASSERT_EQ(RouteManagerSelection(form), std::vector<TGUID>{Upstream});
        EXPECT_TRUE(form.ButtonDelete->isEnabled());
        EXPECT_FALSE(ClickHarbourBand(form)) << "the band's button folds the group";
        EXPECT_TRUE(RouteManagerSelection(form).empty()) << "the hidden route left the selection";
        EXPECT_EQ(RouteButtons(form), none) << "no button acts on a route out of sight";
        QTest::mouseClick(form.ButtonDelete, Qt::LeftButton);
        Flush();
        EXPECT_TRUE(asked.isEmpty()) << "Delete offers nothing";
        shelltest::SaveScreenshot(&form, QStringLiteral("route-manager-group-folded"));
        EXPECT_TRUE(ClickHarbourBand(form));
        EXPECT_TRUE(RouteManagerSelection(form).empty()) << "unfolding selects nothing again";

        // A route in sight and one of the group: folding keeps the one in sight, and Delete
        // asks about it alone.
        ASSERT_TRUE(shelltest::ClickRouteInManager(form, Upstream));
        ASSERT_TRUE(shelltest::ClickRouteInManager(form, Downstream, Qt::ControlModifier));
        ASSERT_EQ(RouteManagerSelection(form).size(), 2u);
        EXPECT_FALSE(ClickHarbourBand(form));
        EXPECT_EQ(RouteManagerSelection(form), std::vector<TGUID>{Downstream});
        EXPECT_TRUE(form.ButtonDelete->isEnabled());
        QTest::mouseClick(form.ButtonDelete, Qt::LeftButton);
        Flush();
        EXPECT_EQ(asked, QList<QStringList>{QStringList{QStringLiteral("Downstream")}});

        // That route put into the folded group goes out of sight, and out of the selection.
        grouping = QStringLiteral("Harbour");
        QTest::mouseClick(form.ButtonGroup, Qt::LeftButton);
        Flush();
        QModelIndex band;
        QPoint button;
        ASSERT_TRUE(shelltest::RouteManagerGroupBand(form, QStringLiteral("Harbour"), band, button));
        EXPECT_FALSE(form.ListView->isExpanded(band)) << "the list built again keeps the group folded";
        EXPECT_EQ(form.Model()->rowCount(band), 2);
        EXPECT_TRUE(RouteManagerSelection(form).empty());
        EXPECT_EQ(RouteButtons(form), none);
    });
    int32_t index = -1;
    EXPECT_TRUE(Env().WaypointManager->FindRoute(Upstream, index));
    EXPECT_TRUE(Env().WaypointManager->FindRoute(Downstream, index));
}

// F2 on a route, a new name typed and Return (or the keypad's Enter): the name is taken and the
// manager stays open; Return ends the edit and presses no button of the dialog. Also once another
// route left the list while the name was typed (deleted elsewhere, as the own ship lets go of a
// go-to), which ends the view's own editing state while its editor stays.
TEST_F(MainWindowRouteManager, ReturnInTheNameEditorTakesTheNameAndLeavesTheManagerOpen) {
    struct Case {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool anotherGoes;
        QString typed;
    };
    const Case cases[] = {
        {"Return", Qt::Key_Return, {}, false, QStringLiteral("Down the river")},
        {"the keypad's Enter", Qt::Key_Enter, Qt::KeypadModifier, false, QStringLiteral("Down to the sea")},
        {"Return after another route left the list", Qt::Key_Return, {}, true, QStringLiteral("Down to the lock")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TGUID spare{};
        if (c.anotherGoes) {
            IWptRoute *route = MarinaRoute("Dunmeer Marina", "Saltmere Yacht Haven");
            ASSERT_NE(route, nullptr);
            spare = *route->GetGUID();
            Flush();
        }
        bool editing = false, stillEditing = false, openAfter = false, editorGone = false;
        QString listed;
        InTheRouteManager([&](TFormRouteManager &form) {
            ASSERT_TRUE(shelltest::ClickRouteInManager(form, Downstream));
            QTest::keyClick(form.ListView, Qt::Key_F2);
            auto *editor = form.ListView->findChild<QLineEdit *>();
            editing = editor && editor->isVisible();
            ASSERT_TRUE(editing) << "F2 opens the name for editing";
            editor->selectAll();
            QTest::keyClicks(editor, c.typed);
            if (c.anotherGoes) {
                int32_t index = -1;
                ASSERT_TRUE(Env().WaypointManager->FindRoute(spare, index));
                Env().DeleteRoute(Env().WaypointManager->GetRoute(index), false);
                Flush();
                ASSERT_FALSE(form.Model()->FindRoute(spare).isValid()) << "the deleted route left the list";
            }
            stillEditing = editor->isVisible() && editor->text() == c.typed;
            QTest::keyClick(editor, c.key, c.modifiers);
            Flush();
            openAfter = form.isVisible();
            editorGone = !form.ListView->findChild<QLineEdit *>() || !form.ListView->findChild<QLineEdit *>()->isVisible();
            listed = form.Model()->FindRoute(Downstream).siblingAtColumn(RouteManagerColumn::Name).data().toString();
        });
        EXPECT_TRUE(stillEditing) << "the name was still being typed";
        EXPECT_TRUE(openAfter) << "the manager stays open";
        EXPECT_TRUE(editorGone) << "the edit ended";
        EXPECT_EQ(listed, c.typed) << "the list shows the name taken";
        int32_t index = -1;
        ASSERT_TRUE(Env().WaypointManager->FindRoute(Downstream, index));
        EXPECT_EQ(WptObjectGetName(Env().WaypointManager->GetRoute(index)), c.typed) << "the route is renamed";
    }
}
