// Editing the route table while the environment edits the shown route.
#include "RoutesFixture.h"
#include "TestSupport.h"

#include "base/strings/KvFormatSettings.h"
#include "base/units/KvUnitsTime.h"
#include "routes/FraRoutesTexts.h"

#include <KvLibNav6/KvErrorCodes.h>
#include <KvLibNav6/KvNavEnv.h>
#include <KvLibNav6/KvUnits.h>
#include <KvLibNav6/KvWaypoints.h>

#include <QActionGroup>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTreeView>

using routestest::RoutesFixture;

namespace {

// Fixture for editing: a direct route of three points is shown in edit mode, and its notifications
// are counted.
class RoutesEdit : public RoutesFixture {
protected:
    // A direct route of three points, shown for editing.
    TFrameRoutes &EditDirect() {
        StartRun();
        Route = DirectRoute(3);
        TFrameRoutes &f = MakeFrame();
        // The frame follows the RouteEditOn notification. Posts are delivered later, so
        // DeliverPosted must run before the frame shows the route.
        Env->CoreEnv->GetDispatcher()->Post(NavNotify::RouteEditOn, intptr_t(Route), 1, 0, 0, 0, 0, 0);
        routetest::DeliverPosted();
        EXPECT_EQ(f.Route(), Route);
        // The log is cleared so that later counts see only what the checks themselves cause.
        Log.Items.clear();
        return f;
    }
    // Delivers pending posts, counts RouteObjectChanged and clears the log. Each call therefore
    // counts only what happened since the previous call.
    int Posted43() {
        routetest::DeliverPosted();
        const int n = Log.Count(NavNotify::RouteObjectChanged);
        Log.Items.clear();
        return n;
    }
    // Set by EditDirect; it stays null until then.
    IWptRoute *Route = nullptr;
};

}  // namespace

TEST(RouteEditTexts, RadiusParsesWithEitherSeparatorInEitherLocale) {
    TFormatSettings comma, dot;
    comma.DecimalSeparator = u',';
    comma.ThousandSeparator = u'.';
    dot.DecimalSeparator = u'.';
    dot.ThousandSeparator = u',';
    // The unit code the parsed radius is returned in.
    const int32_t metres = 0x6800B;
    for (const TFormatSettings *fs : {&comma, &dot}) {
        // Either separator is read as decimal in either locale, and surrounding spaces are
        // trimmed. "52,5" gives 52.5 even where the comma is the thousands separator.
        for (const char *text : {"52,5", "52.5", " 52.5 "}) {
            double value = 0.0;
            EXPECT_TRUE(RouteParseRadius(QString::fromLatin1(text), *fs, metres, value)) << text;
            EXPECT_DOUBLE_EQ(value, 52.5) << text;
        }
        // Zero, negative, empty, non-numeric and values above 10000 are refused.
        for (const char *text : {"0", "10001", "abc", "", "-5"}) {
            double value = 7.0;
            EXPECT_FALSE(RouteParseRadius(QString::fromLatin1(text), *fs, metres, value)) << text;
        }
    }
    double feet = 0.0;
    // Text given in another unit code is converted into the metres code, to the same value
    // UnitConvert gives.
    ASSERT_TRUE(RouteParseRadius(QStringLiteral("100"), dot, 0x6800C, feet));
    EXPECT_DOUBLE_EQ(feet, UnitConvert(100.0, 0x6800C, metres));

    EXPECT_EQ(RouteEditErrorText(KvErr::ReadOnly),
              "Cannot change the value for this route point because the route is read-only.");
    EXPECT_EQ(RouteEditErrorText(KvErr::NameTooLong),
              "Cannot change the name for this route point because the name is too long.");
    EXPECT_EQ(RouteEditErrorText(KvErr::PointAttached),
              "Cannot change the value for this route point because the route point is attached to a waypoint.");
    // An error with no text of its own gets a generic sentence followed by the reason.
    EXPECT_TRUE(RouteEditErrorText(KvErr::NotFound).startsWith("Cannot change the value for this route point. Reason: "));
}

TEST_F(RoutesEdit, OnlyRoutePointCellsAreEditableWhileTheRouteIsEdited) {
    TFrameRoutes &f = EditDirect();
    for (int column = 0; column < RouteColumnCount; ++column) {
        // On a route point row only name, latitude, longitude, radius and the stay column (28) can
        // be edited.
        const bool editable = column == 1 || column == 2 || column == 3 || column == 4 || column == 28;
        EXPECT_EQ(f.CanEdit(1, column), editable) << column;
    }
    // The copy menu exists only for the radius column.
    EXPECT_NE(f.CopyMenuFor(1, 4), nullptr);
    EXPECT_EQ(f.CopyMenuFor(1, 5), nullptr);
    // Back to the route choice: nothing is editable, the copy menu does not open, Delete and
    // Enter do nothing.
    Env->CoreEnv->GetDispatcher()->Post(NavNotify::RouteEditOff, intptr_t(Route), 0, 0, 0, 0, 0, 0);
    // After RouteEditOff the same route stays shown but is read only. No cell edits, no copy menu,
    // and Delete removes nothing.
    routetest::DeliverPosted();
    ASSERT_EQ(f.Route(), Route);
    for (int column : {1, 2, 3, 4, 28}) EXPECT_FALSE(f.CanEdit(1, column)) << column;
    EXPECT_EQ(f.CopyMenuFor(1, 4), nullptr);
    f.Tree()->setCurrentIndex(f.Tree()->model()->index(1, 1));
    QTest::keyClick(f.Tree(), Qt::Key_Delete);
    routetest::DeliverPosted();
    EXPECT_EQ(Route->GetPointCount(), 3);
}

TEST_F(RoutesEdit, RadiusNamePositionEditsWriteAndPostOrChangeNothing) {
    TFrameRoutes &f = EditDirect();
    IWptRoutePoint *p = Route->GetPoint(1);
    const double before = p->GetRadius();
    // Typed through the editor: Enter opens it, the text is written on Return.
    f.Tree()->setFocus();
    f.Tree()->setCurrentIndex(f.Tree()->model()->index(1, 4));
    // Return opens the line editor on the current cell.
    QTest::keyClick(f.Tree(), Qt::Key_Return);
    auto *editor = f.Tree()->findChild<QLineEdit *>();
    ASSERT_TRUE(editor);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("52,5"));
    // A typed comma appears as the locale's decimal separator.
    EXPECT_EQ(editor->text(), QStringLiteral("52") + LocaleFormatSettings().DecimalSeparator + u'5');
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate hands the value over from the event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return p->GetRadius() != before; }, testsupport::PatientWaitMs));
    // The typed value is in the small display unit and is stored after conversion into the 0x6800B
    // code.
    EXPECT_NEAR(p->GetRadius(), UnitConvert(52.5, Env->UnitDistanceSmall, 0x6800B), 1e-3);
    EXPECT_EQ(Posted43(), 1);
    // The same value again, and values that are no radius: nothing written, nothing posted.
    for (const char *text : {"52.5", "0", "10001", "abc"}) {
        const double now = p->GetRadius();
        EXPECT_FALSE(f.CommitEdit(1, 4, QString::fromLatin1(text))) << text;
        EXPECT_EQ(p->GetRadius(), now) << text;
    }
    EXPECT_EQ(Posted43(), 0);
    EXPECT_NE(p->GetRadius(), before);

    const TRoutePosition at = *p->GetPosition();
    EXPECT_FALSE(f.CommitEdit(1, 2, QStringLiteral("not a latitude")));
    EXPECT_EQ(p->GetPosition()->Lat, at.Lat);
    EXPECT_EQ(Posted43(), 0);
    // "52 30.000 N" is 52.5 degrees and is stored as 52.5 × π / 180, about 0.9163 rad. The
    // longitude is left alone.
    EXPECT_TRUE(f.CommitEdit(1, 2, QStringLiteral("52 30.000 N")));
    EXPECT_NEAR(p->GetPosition()->Lat, 52.5 * M_PI / 180.0, 1e-6) << "radians";
    EXPECT_EQ(p->GetPosition()->Lon, at.Lon);
    EXPECT_EQ(Posted43(), 1);

    // Each accepted edit posts exactly one RouteObjectChanged.
    EXPECT_TRUE(f.CommitEdit(1, 1, QStringLiteral("Harbour entrance")));
    EXPECT_EQ(WptRoutePointGetName(p), "Harbour entrance");
    EXPECT_EQ(Posted43(), 1);
    EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(RoutesEdit, FailedEditsShowTheirMessageAndPostNothing) {
    TFrameRoutes &f = EditDirect();
    // A 300-character name is rejected with the name-too-long text, and nothing is posted.
    EXPECT_FALSE(f.CommitEdit(1, 1, QString(300, u'x')));
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages.front(), "Cannot change the name for this route point because the name is too long.");
    EXPECT_EQ(Posted43(), 0);

    // A point at a waypoint takes the waypoint's name.
    IWptWaypoint *wp = Env->UserDatabase->NewWaypoint(nullptr, TGeoPoint3{0.9, 0.08, 0.0}, nullptr);
    ASSERT_TRUE(wp);
    int32_t err = 0;
    Route->AddPointFromWaypoint(wp, 0, 1, err);
    ASSERT_EQ(err, 0);
    Env->CoreEnv->GetDispatcher()->Post(NavNotify::RoutePointRefresh, intptr_t(Route), 0, 0, 0, 0, 0, 0);
    routetest::DeliverPosted();
    ASSERT_EQ(f.Rows().size(), 4u);
    Messages.clear();
    EXPECT_FALSE(f.CommitEdit(3, 1, QStringLiteral("Other name")));
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages.front(),
              "Cannot change the value for this route point because the route point is attached to a waypoint.");
    EXPECT_EQ(Posted43(), 0);
}

TEST_F(RoutesEdit, OneRadiusForAllRoutePoints) {
    TFrameRoutes &f = EditDirect();
    int32_t err = 0;
    Route->GetPoint(0)->SetRadius(40.0f, err);
    Route->GetPoint(1)->SetRadius(75.0f, err);
    Route->GetPoint(2)->SetRadius(90.0f, err);
    Log.Items.clear();
    QMenu *menu = f.CopyMenuFor(1, 4);
    ASSERT_TRUE(menu);
    // A bold title line names the value, then the one command.
    ASSERT_EQ(menu->actions().size(), 2);
    // The menu's bold first action is only a title naming the value and unit; the second action
    // does the copy.
    EXPECT_EQ(menu->actions().at(0)->text(), QStringLiteral("Radius ") + UnitToStr(Env->UnitDistanceSmall));
    EXPECT_TRUE(menu->actions().at(0)->font().bold());
    EXPECT_EQ(menu->actions().at(1)->text(), "Use this value for all route points");
    EXPECT_FALSE(menu->actions().at(1)->font().bold());
    menu->actions().at(1)->trigger();
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(float(Route->GetPoint(i)->GetRadius()), 75.0f) << i;
    // Two posts because the middle point already had 75, so only points 0 and 2 change.
    EXPECT_EQ(Posted43(), 2) << "one for each changed point";
}

// The menu opened on the middle point's radius; while it is open the first point goes and the
// rows are built anew, one place up. The value copied is still the middle point's.
TEST_F(RoutesEdit, TheRadiusCopiedIsThePointsTheMenuWasOpenedOnAfterTheRowsMoved) {
    TFrameRoutes &f = EditDirect();
    int32_t err = 0;
    Route->GetPoint(0)->SetRadius(40.0f, err);
    Route->GetPoint(1)->SetRadius(75.0f, err);
    Route->GetPoint(2)->SetRadius(90.0f, err);
    // The menu remembers the point, not the row. After point 0 is deleted and the rows are
    // rebuilt, it still copies 75.
    QMenu *menu = f.CopyMenuFor(1, 4);
    ASSERT_TRUE(menu);
    Route->DeletePoint(Route->GetPoint(0), err);
    ASSERT_EQ(err, 0);
    f.RebuildRows();
    ASSERT_EQ(Route->GetPointCount(), 2);
    menu->actions().at(1)->trigger();
    for (int i = 0; i < 2; ++i) EXPECT_FLOAT_EQ(float(Route->GetPoint(i)->GetRadius()), 75.0f) << i;
}

TEST_F(RoutesEdit, StayDialogAndDeleteKey) {
    TFrameRoutes &f = EditDirect();
    IWptRoutePoint *p = Route->GetPoint(1);
    // The stay dialog is replaced by a callback that answers "stay for 5400 s".
    f.ExecuteRouteVisitEdit = [](IWptRoutePoint *, TRouteStayRec &stay) {
        stay.Kind = RouteStayKind::StayFor;
        stay.Duration = 5400;
        return true;
    };
    f.Tree()->setFocus();
    f.Tree()->setCurrentIndex(f.Tree()->model()->index(1, 28));
    QTest::keyClick(f.Tree(), Qt::Key_Return);
    EXPECT_EQ(p->GetStay()->Kind, RouteStayKind::StayFor);
    EXPECT_EQ(p->GetStay()->Duration, 5400);
    EXPECT_EQ(Posted43(), 1);
    // 5400 s is 1 hour 30 minutes.
    EXPECT_EQ(f.CellText(1, 28), "1h 30m");

    // Delete acts on the selected rows, not on the focused one.
    QuestionAnswer = true;
    f.Tree()->selectionModel()->clearSelection();
    f.Tree()->selectionModel()->select(f.Tree()->model()->index(2, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The current index moves to row 0 with NoUpdate, so the selection stays on row 2. Delete must
    // act on the selection.
    f.Tree()->selectionModel()->setCurrentIndex(f.Tree()->model()->index(0, 1), QItemSelectionModel::NoUpdate);
    IWptRoutePoint *first = Route->GetPoint(0), *third = Route->GetPoint(2);
    QTest::keyClick(f.Tree(), Qt::Key_Delete);
    routetest::DeliverPosted();
    ASSERT_EQ(Route->GetPointCount(), 2);
    EXPECT_EQ(Route->GetPoint(0), first);
    // The first point remains and the third is gone.
    EXPECT_NE(Route->GetPoint(1), third);
}

TEST_F(RoutesEdit, EnterAndDeleteWithAModifierDoNothing) {
    TFrameRoutes &f = EditDirect();
    QuestionAnswer = true;
    f.Tree()->setFocus();
    f.Tree()->setCurrentIndex(f.Tree()->model()->index(1, 4));
    // The editor opens through the event loop, so pending events are processed before looking for
    // it.
    auto editing = [&] {
        QCoreApplication::processEvents();
        auto *editor = f.Tree()->viewport()->findChild<QLineEdit *>();
        return editor && editor->isVisible();
    };
    // Delete and Return with Shift, Control or Alt held do nothing, and no confirmation is asked.
    for (Qt::KeyboardModifier held : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier}) {
        QTest::keyClick(f.Tree(), Qt::Key_Delete, held);
        routetest::DeliverPosted();
        EXPECT_EQ(Route->GetPointCount(), 3) << held;
        QTest::keyClick(f.Tree(), Qt::Key_Return, held);
        EXPECT_FALSE(editing()) << held;
    }
    EXPECT_TRUE(Questions.empty());
    // On its own, Enter opens the editor and Delete deletes.
    QTest::keyClick(f.Tree(), Qt::Key_Return);
    EXPECT_TRUE(editing());
    // Escape closes the editor without committing. Focus then goes back to the tree so that Delete
    // reaches it.
    QTest::keyClick(f.Tree()->findChild<QLineEdit *>(), Qt::Key_Escape);
    f.Tree()->setFocus();
    QTest::keyClick(f.Tree(), Qt::Key_Delete);
    routetest::DeliverPosted();
    EXPECT_EQ(Route->GetPointCount(), 2);
}

TEST_F(RoutesEdit, LatitudeAndLongitudeTakeEitherSeparatorAsTyped) {
    TFrameRoutes &f = EditDirect();
    IWptRoutePoint *p = Route->GetPoint(1);
    const QChar sep = LocaleFormatSettings().DecimalSeparator;
    struct TCase {
        int Column;
        const char *Typed, *Shown;
        double Degrees;
    };
    // In the expected text, '#' is replaced by the locale's decimal separator. 30.5 minutes is
    // 0.508333 degrees.
    const TCase cases[] = {{2, "52 30,5 N", "52 30#5 N", 52.0 + 30.5 / 60.0}, {3, "4 45.25 E", "4 45#25 E", 4.0 + 45.25 / 60.0}};
    for (const TCase &c : cases) {
        f.Tree()->setFocus();
        f.Tree()->setCurrentIndex(f.Tree()->model()->index(1, c.Column));
        QTest::keyClick(f.Tree(), Qt::Key_Return);
        auto *editor = f.Tree()->findChild<QLineEdit *>();
        ASSERT_TRUE(editor) << c.Column;
        editor->selectAll();
        QTest::keyClicks(editor, QString::fromLatin1(c.Typed));
        EXPECT_EQ(editor->text(), QString::fromLatin1(c.Shown).replace(u'#', sep)) << c.Column;
        QTest::keyClick(editor, Qt::Key_Return);
        const double want = c.Degrees * M_PI / 180.0;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            const TRoutePosition *at = p->GetPosition();
            // The stored value is in radians, compared within 1e-7.
            return std::abs((c.Column == 2 ? at->Lat : at->Lon) - want) < 1e-7;
        }, testsupport::PatientWaitMs)) << c.Column;
    }
    // A name keeps the characters typed.
    f.Tree()->setCurrentIndex(f.Tree()->model()->index(1, 1));
    QTest::keyClick(f.Tree(), Qt::Key_Return);
    auto *editor = f.Tree()->findChild<QLineEdit *>();
    ASSERT_TRUE(editor);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("St. Anne, quay"));
    // The name editor keeps '.' and ',' as typed.
    EXPECT_EQ(editor->text(), QStringLiteral("St. Anne, quay"));
}

TEST_F(RoutesEdit, TheOptionsMenuOffersItsFiltersInItsOwnOrder) {
    TFrameRoutes &f = EditDirect();
    QStringList filters;
    // A filter action is a visible action that shares an action group with FilterAction(0). The
    // list keeps the menu's own order.
    for (QAction *a : f.OptionsMenu()->actions())
        if (a->isVisible() && a->actionGroup() && a->actionGroup()->actions().contains(f.FilterAction(0)))
            filters << a->text();
    EXPECT_EQ(filters, QStringList({"Show all route data", "Show obstacles only", "Show route points only"}));
}
