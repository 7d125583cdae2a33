// The stay dialog of the route table's "Visit" cell: filling from a record, the enabling of
// the edits, up-downs and edits in step, and what OK and Cancel leave in the record.
#include "routes/FrmRouteVisitEdit.h"

#include "base/controls/KvEdits.h"
#include "base/dialogs/FrmSelectDateTime.h"
#include "base/units/KvUnitsTime.h"
#include "tests/navenv/NavEnvRouteSupport.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <cstring>

namespace {

// Fixture on the route environment: every test edits the stay of point 1 of network route 2 and
// runs the dialog either directly or through a prompter that does the clicking.
class RouteVisitEdit : public routetest::NavEnvRoutes {
protected:
    void SetUp() override {
        NavEnvRoutes::SetUp();
        // A fatal failure in the base SetUp leaves no environment, so the rest of SetUp is
        // skipped.
        if (HasFatalFailure()) return;
        // Every test runs with the clock's offset sync off; TearDown puts back the flag and the
        // offset saved below.
        NavMsgGetGPSClock()->SetUTCOffsetSync(false);
        Point = NetworkRoute(2)->GetPoint(1);
        ASSERT_TRUE(Point);
    }
    void TearDown() override {
        TFormRouteVisitEdit::SetPrompter(nullptr);
        NavMsgGetGPSClock()->SetUTCOffsetSync(FOldSync);
        NavMsgGetGPSClock()->SetUTCOffset(FOldOffset);
        NavEnvRoutes::TearDown();
    }
    // Builds a stay of kind StayFor; 5400 s is shown as 1 h 30 min.
    static TRouteStayRec StayFor(int32_t seconds) {
        TRouteStayRec s;
        s.Kind = RouteStayKind::StayFor;
        s.Duration = seconds;
        return s;
    }
    // Member initialisers run when the fixture is built, before SetUp or a test changes the clock,
    // so these hold the values to restore.
    bool FOldSync = GlobalTimeZones()->GetUTCOffsetSync();
    int32_t FOldOffset = NavMsgGetGPSClock()->GetUTCOffset();
    IWptRoutePoint *Point = nullptr;
};

TEST_F(RouteVisitEdit, OpensOnTheRecordsKindWithTheMatchingEditsEnabled) {
    TFormRouteVisitEdit f(Point, StayFor(5400));
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Visit properties"));
    EXPECT_TRUE(f.RadioButtonVisitTime->isChecked());
    EXPECT_EQ(f.Stay.EditTimeHours->GetIntValue(), 1);
    EXPECT_EQ(f.Stay.EditTimeMinutes->GetIntValue(), 30);
    EXPECT_EQ(f.Stay.UpDownTimeMinutes->Position(), 30);
    EXPECT_TRUE(f.Stay.EditTimeHours->isEnabled());
    EXPECT_FALSE(f.Stay.EditDepartTimeHours->isEnabled());
    EXPECT_FALSE(f.Stay.UpDownDepartDays->isEnabled());
    // The departure edits carry a preset of 12 hours, although the record holds no departure.
    EXPECT_EQ(f.Stay.EditDepartTimeHours->GetIntValue(), 12) << "preset of the kind not in the record";
    shelltest::SaveScreenshot(&f, QStringLiteral("RouteVisitEdit"));

    f.RadioButtonVisitDepart->click();
    EXPECT_FALSE(f.Stay.EditTimeHours->isEnabled());
    EXPECT_TRUE(f.Stay.EditDepartTimeHours->isEnabled() && f.Stay.UpDownDepartDays->isEnabled());
    f.RadioButtonVisitNone->click();
    EXPECT_FALSE(f.Stay.EditTimeHours->isEnabled() || f.Stay.EditDepartTimeHours->isEnabled());

    // Up-down into the edit, and a left edit into its up-down; minutes wrap.
    f.RadioButtonVisitTime->click();
    // Minutes wrap: one step up from 59 gives 0, and the edit follows the up-down.
    f.Stay.UpDownTimeMinutes->SetPosition(59);
    f.Stay.UpDownTimeMinutes->UpButton()->click();
    EXPECT_EQ(f.Stay.UpDownTimeMinutes->Position(), 0);
    EXPECT_EQ(f.Stay.EditTimeMinutes->GetIntValue(), 0);
    f.RadioButtonVisitDepart->click();
    // Focus moves only inside an active window, so the dialog is made active first. The typed 5
    // reaches the up-down only when focus leaves the edit.
    QApplication::setActiveWindow(&f);
    f.Stay.EditDepartDays->setFocus();
    f.Stay.EditDepartDays->setText(QStringLiteral("5"));
    EXPECT_EQ(f.Stay.UpDownDepartDays->Position(), 0) << "typing alone leaves the up-down";
    f.Stay.EditDepartTimeHours->setFocus();
    EXPECT_EQ(f.Stay.UpDownDepartDays->Position(), 5);
}

TEST_F(RouteVisitEdit, DepartureTimesRoundTripThroughTheOffset) {
    struct Case {
        const char *name;
        int32_t offset;
        int hours, minutes, days;
        double stored;
    };
    // The departure is stored as a UTC fraction of a day, with the offset in minutes. Local 00:15
    // at +60 is 23:15 UTC, and 1395 / 1440 = 0.96875; 23:59 at -60 is 00:59 UTC, which is 59 /
    // 1440. Days stays as typed, even though the time crosses midnight.
    const Case cases[] = {{"00:15 at +60", 60, 0, 15, 4, 0.96875}, {"23:59 at -60", -60, 23, 59, 0, 59.0 / 1440}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        NavMsgGetGPSClock()->SetUTCOffset(c.offset);
        // c is captured by reference; the loop variable outlives the ExecuteRouteVisitEdit call
        // that uses the prompter.
        TFormRouteVisitEdit::SetPrompter([&c](TFormRouteVisitEdit &f) {
            f.RadioButtonVisitDepart->click();
            f.Stay.EditDepartTimeHours->SetIntValue(c.hours);
            f.Stay.EditDepartTimeMinutes->SetIntValue(c.minutes);
            f.Stay.EditDepartDays->SetIntValue(c.days);
            f.ButtonOk->click();
            return f.result();
        });
        TRouteStayRec stay = StayFor(60);
        // Returns true on OK and writes the dialog's values into stay.
        ASSERT_TRUE(ExecuteRouteVisitEdit(Point, stay));
        EXPECT_EQ(stay.Kind, RouteStayKind::LeaveAtTime);
        EXPECT_NEAR(stay.DepartTime, c.stored, 1e-12);
        EXPECT_EQ(stay.Days, c.days);
        // Built without the prompter, to check that the stored value turns back into the same
        // local time.
        TFormRouteVisitEdit again(Point, stay);
        EXPECT_TRUE(again.RadioButtonVisitDepart->isChecked());
        EXPECT_EQ(again.Stay.EditDepartTimeHours->GetIntValue(), c.hours);
        EXPECT_EQ(again.Stay.EditDepartTimeMinutes->GetIntValue(), c.minutes);
    }
}

// Choosing no stay changes only the kind, while DepartTime and Days keep their values. Cancel
// returns false and leaves the record byte-identical to before.
TEST_F(RouteVisitEdit, NoStayKeepsTheOtherBytesAndCancelTouchesNothing) {
    TRouteStayRec stay;
    stay.Kind = RouteStayKind::LeaveAtTime;
    stay.DepartTime = 0.75;
    stay.Days = 3;
    TFormRouteVisitEdit::SetPrompter([](TFormRouteVisitEdit &f) {
        f.RadioButtonVisitNone->click();
        f.ButtonOk->click();
        return f.result();
    });
    ASSERT_TRUE(ExecuteRouteVisitEdit(Point, stay));
    EXPECT_EQ(stay.Kind, RouteStayKind::None);
    EXPECT_EQ(stay.DepartTime, 0.75);
    EXPECT_EQ(stay.Days, 3);

    const TRouteStayRec before = StayFor(7200);
    TRouteStayRec kept = before;
    TFormRouteVisitEdit::SetPrompter([](TFormRouteVisitEdit &f) {
        f.RadioButtonVisitDepart->click();
        f.Stay.EditDepartDays->SetIntValue(9);
        f.ButtonCancel->click();
        return f.result();
    });
    EXPECT_FALSE(ExecuteRouteVisitEdit(Point, kept));
    EXPECT_EQ(std::memcmp(&kept, &before, sizeof before), 0);
}

}  // namespace
