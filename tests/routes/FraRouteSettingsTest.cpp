// The route planning settings panel on a route of the demo network: what it shows, how the
// start date and time fields write, the group list, refused changes, the enabled state while
// a route is followed, and the ship link.
#include "RouteSettingsFixture.h"
#include "TestSupport.h"

#include "base/controls/KvCalendarEx.h"
#include "base/controls/KvEdits.h"
#include "base/kvlib/KvStrings.h"
#include "base/settings/KvRegBoat.h"
#include "base/units/KvUnitsTime.h"
#include "base/waypoints/KvWaypoints.h"
#include "routes/FraRouteSettings.h"
#include "routes/FrmRouteSettingsDefault.h"
#include "routes/FrmSettingsShip.h"
#include "tests/shell/ShellTestSupport.h"

#include <KvLibNav6/KvUnits.h>

#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using routestest::RouteSettingsFixture;

namespace {

// Builds a route time from a calendar date and clock time taken as UTC; the panel shows these
// shifted by the GPS clock's UTC offset, which SetUp sets to 120 minutes.
TDateTime Utc(int y, int mo, int d, int h, int mi) { return KvCalendar::FromQDateTime(QDate(y, mo, d), QTime(h, mi)); }

// A route of a database whose records are marked protected: the user database saved to a
// file, its routes marked with the database tool and opened as a second database.
IWptRoute *ProtectedRoute(TMarivoNavEnv &env, const QString &folder) {
    // Every failure path returns nullptr, so callers assert on the result rather than reading err.
    int32_t err = 0;
    const QString file = folder + QStringLiteral("/protected.wdb");
    WptDatabaseSaveToFile(env.UserDatabase, file, err);
    if (err != 0) return nullptr;
    // Needs the sqlite3 command-line tool; if it can't be started or exits non-zero, the helper
    // returns nullptr.
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"),
                 {file, QStringLiteral("UPDATE routes SET protected = 1; "
                                     "UPDATE meta SET value = randomblob(16) WHERE key = 'guid';")});
    if (!sqlite.waitForFinished(testsupport::PatientWaitMs) || sqlite.exitCode() != 0) return nullptr;
    IWptDatabase *db = env.WaypointManager->OpenDatabase(StrW(file), 0, err);
    if (!db || err != 0) return nullptr;
    // Searches all routes the manager knows for one that belongs to the newly opened database and
    // reports itself read-only; the first match is returned.
    for (int32_t i = 0; i < env.WaypointManager->GetRouteCount(); ++i) {
        IWptRoute *r = env.WaypointManager->GetRoute(i);
        if (r->GetDatabase() == db && r->IsReadOnly()) return r;
    }
    return nullptr;
}

// Each test gets a two-point network route named "Summer trip" that starts on 31 January 2024 at
// 10:30 UTC, with the clock offset fixed at +120 minutes and offset sync off.
class RouteSettingsPanel : public RouteSettingsFixture {
protected:
    void SetUp() override {
        RouteSettingsFixture::SetUp();
        if (HasFatalFailure()) return;
        // Sync is turned off before the offset is set, so the fixed offset holds for the whole
        // test and local times stay predictable.
        NavMsgGetGPSClock()->SetUTCOffsetSync(false);
        NavMsgGetGPSClock()->SetUTCOffset(120);
        Route = NetworkRoute(2);
        int32_t err = 0;
        WptObjectSetName(Route, QStringLiteral("Summer trip"), err);
        Route->SetStartTime(Utc(2024, 1, 31, 10, 30));  // 12:30 local
        // Runs the notifications the setup posted, so they are handled before any panel exists.
        routetest::DeliverPosted();
    }
    void TearDown() override {
        // The panel holds a reference to the fixture's environment, so it is destroyed before the
        // fixture tears that environment down.
        Panel.reset();
        // The prompters may be lambdas that capture a test's locals by reference, so they are
        // cleared before those locals go out of scope.
        TFormSettingsShip::SetPrompter(nullptr);
        TFormRouteSettingsDefault::SetPrompter(nullptr);
        NavMsgGetGPSClock()->SetUTCOffsetSync(FOldSync);
        NavMsgGetGPSClock()->SetUTCOffset(FOldOffset);
        RouteSettingsFixture::TearDown();
    }
    // Replaces any earlier panel. It is shown so its fields can take focus, and the log is cleared
    // after SetRoute so that only notifications caused by the test itself are counted.
    TFrameRouteSettings &MakePanel(IWptRoute *route) {
        Panel = std::make_unique<TFrameRouteSettings>(nullptr, *Env);
        Panel->resize(280, 500);
        Panel->show();
        Panel->SetRoute(route);
        Log.Items.clear();
        return *Panel;
    }
    // The notifications posted about the route since the last call.
    std::vector<int32_t> Posted() {
        // Notifications are posted, not sent, so they are delivered first. Codes 32 and 33 count
        // only when their first parameter is the current Route member; code 20 counts whatever its
        // parameter.
        routetest::DeliverPosted();
        std::vector<int32_t> codes;
        for (const TNavNotification &n : Log.Items)
            if ((n.Code == 32 || n.Code == 33 || n.Code == 20) && (n.P1 == intptr_t(Route) || n.Code == 20))
                codes.push_back(n.Code);
        Log.Items.clear();
        return codes;
    }
    // selectAll makes the typed digits replace the old value. keyClicks sends one key at a time,
    // so typing 15 passes through 1 first, and each step can write the route.
    static void TypeInto(QSpinBox *spin, int value) {
        spin->setFocus();
        spin->selectAll();
        QTest::keyClicks(spin, QString::number(value));
    }
    // Formats day-month-year hour:minute. Only the minute is zero-padded, e.g. "1-7-2024 1:00".
    QString Shown() const {
        return QStringLiteral("%1-%2-%3 %4:%5")
            .arg(Panel->EditStartDateDay->value())
            .arg(Panel->EditStartDateMonth->value())
            .arg(Panel->EditStartDateYear->value())
            .arg(Panel->EditStartTimeHour->value())
            .arg(Panel->EditStartTimeMinute->value(), 2, 10, QLatin1Char('0'));
    }

    // Initializers run at construction, before SetUp changes the clock, so TearDown can restore
    // the values that were in force before the test.
    bool FOldSync = GlobalTimeZones()->GetUTCOffsetSync();
    int32_t FOldOffset = NavMsgGetGPSClock()->GetUTCOffset();
    IWptRoute *Route = nullptr;
    std::unique_ptr<TFrameRouteSettings> Panel;
};

TEST_F(RouteSettingsPanel, ShowsTheRouteInLocalTime) {
    int32_t err = 0;
    Route->SetSpeedMode(1, err);
    Route->SetWaterBodyMask(1u << 5, err);
    // Speed mode 1 should check the low radio. Mask bit 5 should check the first of the two
    // water-body items and leave the second unchecked.
    TFrameRouteSettings &p = MakePanel(Route);
    EXPECT_EQ(p.EditRouteName->text(), QStringLiteral("Summer trip"));
    EXPECT_EQ(Shown(), QStringLiteral("31-1-2024 12:30"));
    // 10:30 UTC plus 120 minutes shows as 12:30 on the same day. The day field's maximum follows
    // the month shown: 31 for January.
    EXPECT_EQ(p.EditStartDateDay->maximum(), 31);
    EXPECT_TRUE(p.RadioButtonSpeedLow->isChecked());
    ASSERT_EQ(p.CheckListBoxWaterBodies->count(), 2);
    EXPECT_EQ(p.CheckListBoxWaterBodies->item(0)->text(), QStringLiteral("Inland waterways Germany"));
    EXPECT_EQ(p.CheckListBoxWaterBodies->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(p.CheckListBoxWaterBodies->item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(p.ComboRouteGroup->currentText(), QStringLiteral("<Ungrouped>"));

    // The speed radios follow the route: 0 cruising, 2 high.
    for (int32_t mode : {0, 2}) {
        Route->SetSpeedMode(mode, err);
        p.ShowRoute();
        EXPECT_EQ(p.RadioButtonSpeedCruising->isChecked(), mode == 0);
        EXPECT_EQ(p.RadioButtonSpeedHigh->isChecked(), mode == 2);
    }
    // February of a leap year.
    Route->SetStartTime(Utc(2024, 2, 10, 6, 0));
    p.ShowRoute();
    EXPECT_EQ(p.EditStartDateDay->maximum(), 29);
    shelltest::SaveScreenshot(&p, QStringLiteral("RouteSettingsPanelGeneral"));
    // The planner page is screenshotted separately, because the general page is the one shown by
    // default.
    p.PageControl->setCurrentIndex(TFrameRouteSettings::PagePlanner);
    shelltest::SaveScreenshot(&p, QStringLiteral("RouteSettingsPanelPlanner"));
}

TEST_F(RouteSettingsPanel, StartTimeFieldsWriteTheRouteInUTC) {
    TFrameRouteSettings &p = MakePanel(Route);
    // Typing an hour writes at once; the same value again writes nothing.
    TypeInto(p.EditStartTimeHour, 15);
    // Typing 1 then 15 writes the local hour at each keystroke. 15:30 local minus 2 hours is 13:30
    // UTC, which gives two code-33 posts.
    EXPECT_DOUBLE_EQ(Route->GetStartTime(), Utc(2024, 1, 31, 13, 30));
    EXPECT_EQ(Posted(), std::vector<int32_t>({33, 33})) << "1, then 15";
    // Finishing the edit with an unchanged value must not write or post again.
    emit p.EditStartTimeHour->editingFinished();
    EXPECT_TRUE(Posted().empty());

    // Day 31: the month arrow lowers it to the new month's length before writing.
    struct Case {
        const char *name;
        int steps;
        QString shown;
        TDateTime utc;
    };
    const Case arrows[] = {
        {"to February of a leap year", 1, "29-2-2024 15:30", Utc(2024, 2, 29, 13, 30)},
        {"on to April", 2, "29-4-2024 15:30", Utc(2024, 4, 29, 13, 30)},
    };
    for (const Case &c : arrows) {
        SCOPED_TRACE(c.name);
        // From 31 January one step gives February 2024, so the day is lowered to 29. Two more
        // steps reach April, where 29 is valid and stays. The time is 15:30 local, 13:30 UTC.
        p.EditStartDateMonth->stepBy(c.steps);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_DOUBLE_EQ(Route->GetStartTime(), c.utc);
        EXPECT_EQ(Posted(), std::vector<int32_t>({33}));
    }
    // 31 March at 10:00 UTC shows as 12:00 local. Stepping to April, which has 30 days, clamps the
    // day to 30.
    Route->SetStartTime(Utc(2024, 3, 31, 10, 0));
    p.ShowRoute();
    p.EditStartDateMonth->stepBy(1);
    EXPECT_EQ(Shown(), QStringLiteral("30-4-2024 12:00"));
    // 29 February and a year arrow into a common year: the 28th.
    Route->SetStartTime(Utc(2024, 2, 29, 10, 0));
    p.ShowRoute();
    p.EditStartDateYear->stepBy(-1);
    EXPECT_EQ(Shown(), QStringLiteral("28-2-2023 12:00"));
    EXPECT_DOUBLE_EQ(Route->GetStartTime(), Utc(2023, 2, 28, 10, 0));
    // Drains the year-arrow post so the refused case below starts from an empty log.
    Posted();

    // A typed year that makes 29 February impossible is refused and writes nothing.
    Route->SetStartTime(Utc(2024, 2, 29, 10, 0));
    p.ShowRoute();
    Messages.clear();
    TypeInto(p.EditStartDateYear, 2023);
    // Checked with contains, not equality, so any other messages raised while the digits are typed
    // don't fail the check. The route keeps its leap-day start.
    EXPECT_TRUE(Messages.contains(QStringLiteral("Error changing the start date and time for the route.")));
    EXPECT_DOUBLE_EQ(Route->GetStartTime(), Utc(2024, 2, 29, 10, 0));
    EXPECT_TRUE(Posted().empty());

    // The day and hour buttons work in UTC across midnight.
    Route->SetStartTime(Utc(2024, 6, 30, 23, 0));
    p.ShowRoute();
    // 23:00 UTC on 30 June plus an hour gives 00:00 on 1 July. The previous-day button then gives
    // 00:00 on 30 June. Next day and previous hour together return to 23:00 on 30 June.
    p.PngImageButtonNextHour->click();
    EXPECT_DOUBLE_EQ(Route->GetStartTime(), Utc(2024, 7, 1, 0, 0));
    p.PngImageButtonPrevDay->click();
    EXPECT_DOUBLE_EQ(Route->GetStartTime(), Utc(2024, 6, 30, 0, 0));
    p.PngImageButtonNextDay->click();
    p.PngImageButtonPrevHour->click();
    EXPECT_DOUBLE_EQ(Route->GetStartTime(), Utc(2024, 6, 30, 23, 0));
    // 23:00 UTC plus 120 minutes shows as 01:00 on the next local day. Each of the four clicks
    // writes once, hence four posts.
    EXPECT_EQ(Shown(), QStringLiteral("1-7-2024 1:00"));
    EXPECT_EQ(Posted(), std::vector<int32_t>({33, 33, 33, 33}));
}

TEST_F(RouteSettingsPanel, NowStartsTheRouteThisMinute) {
    TFrameRouteSettings &p = MakePanel(Route);
    // The click falls between the two readings. The stored start time is whole minutes, so the
    // bounds are before and after truncated to the minute, which still holds if the minute turns
    // during the click. A tiny tolerance allows for floating rounding.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    p.ButtonNow->click();
    const QDateTime after = QDateTime::currentDateTimeUtc();
    auto minute = [](const QDateTime &t) {
        return KvCalendar::FromQDateTime(t.date(), QTime(t.time().hour(), t.time().minute()));
    };
    EXPECT_GE(Route->GetStartTime(), minute(before) - 1e-9);
    EXPECT_LE(Route->GetStartTime(), minute(after) + 1e-9);
    EXPECT_EQ(Posted(), std::vector<int32_t>({33}));
}

TEST_F(RouteSettingsPanel, AYearOutsideTheFieldsRangeIsWrittenOnlyWhenChanged) {
    Route->SetStartTime(Utc(2150, 5, 10, 10, 0));
    TFrameRouteSettings &p = MakePanel(Route);
    // The year field stops at 2100, so a route in 2150 shows the clamped value.
    EXPECT_EQ(p.EditStartDateYear->value(), 2100);
    // Changing only the minute must leave the route's real year alone rather than write the
    // clamped 2100.
    TypeInto(p.EditStartTimeMinute, 45);
    EXPECT_DOUBLE_EQ(Route->GetStartTime(), Utc(2150, 5, 10, 10, 45)) << "the year stays the route's";
    TypeInto(p.EditStartDateYear, 2030);
    EXPECT_DOUBLE_EQ(Route->GetStartTime(), Utc(2030, 5, 10, 10, 45));
}

TEST_F(RouteSettingsPanel, NameGroupSpeedAndWaterBodiesWriteTheRoute) {
    IWptRoute *other = NetworkRoute(2);
    int32_t err = 0;
    WptRouteSetGroupName(other, QStringLiteral("Weekend"), err);
    TFrameRouteSettings &p = MakePanel(Route);
    // The list holds the "<Ungrouped>" entry plus "Weekend" from the other route.
    EXPECT_EQ(p.ComboRouteGroup->count(), 2);

    // Appends to the existing name, and the rename posts code 32 once.
    QTest::keyClicks(p.EditRouteName, QStringLiteral("!"));
    EXPECT_EQ(WptObjectGetName(Route), QStringLiteral("Summer trip!"));
    EXPECT_EQ(Posted(), std::vector<int32_t>({32}));

    // A new group typed and the combo left: written, then listed; no notification.
    p.ComboRouteGroup->setEditText(QStringLiteral("Autumn"));
    // Setting edit text does not end editing, so the signal is emitted by hand to make the panel
    // write the group.
    emit p.ComboRouteGroup->lineEdit()->editingFinished();
    EXPECT_EQ(WptRouteGetGroupName(Route), QStringLiteral("Autumn"));
    EXPECT_EQ(p.ComboRouteGroup->findText(QStringLiteral("Autumn")), 1) << "sorted before Weekend";
    p.ComboRouteGroup->setCurrentIndex(0);
    // Qt emits activated only on user interaction, not on setCurrentIndex, so it is emitted here.
    // Index 0 is the ungrouped entry and writes an empty group name.
    emit p.ComboRouteGroup->activated(0);
    EXPECT_EQ(WptRouteGetGroupName(Route), QString());
    EXPECT_TRUE(Posted().empty());

    p.RadioButtonSpeedHigh->click();
    EXPECT_EQ(Route->GetSpeedMode(), 2);
    p.RadioButtonSpeedLow->click();
    EXPECT_EQ(Route->GetSpeedMode(), 1);
    // The mask is what the list shows: the inland waterways and now the open sea.
    p.CheckListBoxWaterBodies->item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(Route->GetWaterBodyMask(), (1u << 5) | (1u << 8));
    // Two speed clicks and one mask change give three code-33 posts. The group changes above
    // posted nothing.
    EXPECT_EQ(Posted(), std::vector<int32_t>({33, 33, 33}));

    // A group typed but not yet written goes to the route it was typed for.
    p.ComboRouteGroup->setEditText(QStringLiteral("Pending"));
    // Switching routes first writes the pending text to the route it was typed for, then shows the
    // new route's own group.
    p.SetRoute(other);
    EXPECT_EQ(WptRouteGetGroupName(Route), QStringLiteral("Pending"));
    EXPECT_EQ(p.ComboRouteGroup->currentText(), QStringLiteral("Weekend"));
    // … unless that route is gone.
    p.ComboRouteGroup->setEditText(QStringLiteral("Lost"));
    // The deleted route was the panel's current route. When the panel switches away, the pending
    // "Lost" is neither written nor added to the list.
    other->DeleteFromDatabase(err);
    ASSERT_EQ(err, 0);
    p.SetRoute(Route);
    EXPECT_EQ(p.ComboRouteGroup->findText(QStringLiteral("Lost")), -1);
}

TEST_F(RouteSettingsPanel, RefusedChangesShowTheirErrorAndPostNothing) {
    TFrameRouteSettings &p = MakePanel(Route);
    struct Case {
        const char *name;
        std::function<void()> act;
        QString message;
    };
    // 400 characters is used as a value both the name and the group refuse.
    const QString tooLong(400, QLatin1Char('x'));
    const Case cases[] = {
        {"name",
         [&] {
             p.EditRouteName->setText(tooLong);
             // setText does not emit textEdited, which Qt emits only for user edits, so the test
             // emits it to reach the panel's write path.
             emit p.EditRouteName->textEdited(tooLong);
         },
         "Error changing the route name."},
        {"group",
         [&] {
             p.ComboRouteGroup->setEditText(tooLong);
             emit p.ComboRouteGroup->lineEdit()->editingFinished();
         },
         "Error changing the group for this route."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Messages.clear();
        c.act();
        ASSERT_FALSE(Messages.isEmpty());
        EXPECT_EQ(Messages.last(), c.message);
        EXPECT_TRUE(Posted().empty());
    }
    // The refused group must not have replaced the route's empty group.
    EXPECT_EQ(WptRouteGetGroupName(Route), QString());
}

TEST_F(RouteSettingsPanel, AProtectedRouteRefusesEverySettingWithItsMessage) {
    QTemporaryDir dir;
    // Replaces the fixture's route, so Posted filters on the protected route. The temporary
    // directory holds the database file for the length of the test.
    Route = ProtectedRoute(*Env, dir.path());
    ASSERT_TRUE(Route);
    const TDateTime start = Route->GetStartTime();
    const uint32_t mask = Route->GetWaterBodyMask();
    TFrameRouteSettings &p = MakePanel(Route);
    struct Case {
        const char *name;
        std::function<void()> act;
        QString message;
    };
    const Case cases[] = {
        {"name",
         [&] {
             p.EditRouteName->setText(QStringLiteral("Other"));
             emit p.EditRouteName->textEdited(QStringLiteral("Other"));
         },
         "Error changing the route name."},
        {"speed", [&] { p.RadioButtonSpeedHigh->click(); }, "Error changing the used speed while motoring."},
        {"water bodies", [&] { p.CheckListBoxWaterBodies->item(1)->setCheckState(Qt::Checked); },
         "Error changing the waterway network to show."},
        // The library ignores the time silently; the panel reports it rather than announce it.
        {"start time", [&] { p.PngImageButtonNextDay->click(); },
         "Error changing the start date and time for the route."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Messages.clear();
        c.act();
        // Exactly one message per refused action. The list is compared whole, so a duplicate or
        // extra message fails.
        EXPECT_EQ(Messages, QStringList(c.message));
        EXPECT_TRUE(Posted().empty());
    }
    // The route's speed mode is expected to still be 0 after the refused click, and every other
    // value to still equal what it held before the panel opened.
    EXPECT_EQ(Route->GetSpeedMode(), 0);
    EXPECT_EQ(Route->GetWaterBodyMask(), mask);
    EXPECT_EQ(Route->GetStartTime(), start);
    EXPECT_EQ(WptObjectGetName(Route), QStringLiteral("Summer trip"));
}

TEST_F(RouteSettingsPanel, DateControlsAreOffWhileTheRouteIsFollowed) {
    StartRun();
    IWptRoute *route = MarinaToMarina();
    ASSERT_TRUE(route);
    TFrameRouteSettings &p = MakePanel(route);
    EXPECT_TRUE(p.EditStartDateDay->isEnabled());
    // Places the boat 5.0 along the first section, then activates the route towards its second
    // point, so the route becomes the active one once the posts are delivered.
    Env->Boat->SetPosition(routetest::OnSection(Section(0), 5.0));
    Env->ActivateRoute(route->GetPoint(1), true, 0.0, 0.0);
    routetest::DeliverPosted();
    ASSERT_EQ(Env->GetActiveRoute(), route);
    // All four start-time controls go off while the route is followed; the name field stays on.
    for (QWidget *w : std::initializer_list<QWidget *>{p.EditStartDateDay, p.EditStartTimeMinute, p.ButtonNow,
                                                       p.PngImageButtonNextHour})
        EXPECT_FALSE(w->isEnabled());
    EXPECT_TRUE(p.EditRouteName->isEnabled());
    Env->DeactivateRoute();
    routetest::DeliverPosted();
    EXPECT_TRUE(p.EditStartDateDay->isEnabled()) << "notification 82 enables them again";
    // Without a route the controls stay off even though nothing is being followed.
    p.SetRoute(nullptr);
    EXPECT_FALSE(p.ButtonNow->isEnabled());
}

TEST_F(RouteSettingsPanel, ShipLinkWritesTheProfileAndAnnouncesIt) {
    TFrameRouteSettings &p = MakePanel(Route);
    int opened = 0;
    // The prompter stands in for running the dialog. It checks that the dialog opened on the
    // dimensions page, sets a height of 3, and accepts.
    TFormSettingsShip::SetPrompter([&](TFormSettingsShip &f) {
        ++opened;
        EXPECT_EQ(f.PageControl->currentIndex(), int(TFormSettingsShip::PageDimensions));
        f.EditHeight->setText(QStringLiteral("3"));
        f.ButtonOk->click();
        return f.result();
    });
    // The planner page is shown before its own copy of the ship link is used.
    p.PageControl->setCurrentIndex(TFrameRouteSettings::PagePlanner);
    emit p.LabelShowPropertiesShipP->linkActivated(QStringLiteral("#"));
    EXPECT_EQ(opened, 1);
    EXPECT_FLOAT_EQ(Env->ActiveBoatDef->GetHeightStepped(), 3.0f);
    EXPECT_EQ(Posted(), std::vector<int32_t>({20}));
    // Stored: a fresh definition read from the store has it.
    testsupport::Owned<ILPBoatDef> stored(LPBoatDefCreate(1));
    // Reading a new definition back from the store proves the height was saved, not only set on
    // the active definition.
    RegReadBoat(stored.get(), 0);
    EXPECT_FLOAT_EQ(stored->GetHeightStepped(), 3.0f);

    // Cancel changes nothing and announces nothing.
    TFormSettingsShip::SetPrompter([](TFormSettingsShip &f) {
        f.EditHeight->setText(QStringLiteral("5"));
        f.ButtonCancel->click();
        return f.result();
    });
    // The general page's link is used this time, and the dialog is cancelled. The height stays 3
    // and nothing is posted.
    emit p.LabelShowPropertiesShip->linkActivated(QStringLiteral("#"));
    EXPECT_FLOAT_EQ(Env->ActiveBoatDef->GetHeightStepped(), 3.0f);
    EXPECT_TRUE(Posted().empty());

    // The default-settings links open that dialog on the page of the link.
    std::vector<int> pages;
    TFormRouteSettingsDefault::SetPrompter([&](TFormRouteSettingsDefault &f) {
        pages.push_back(f.PageControl->currentIndex());
        return int(QDialog::Rejected);
    });
    emit p.LabelShowDefaultRouteSettings->linkActivated(QStringLiteral("#"));
    emit p.LabelShowDefaultRouteSettingsP->linkActivated(QStringLiteral("#"));
    // The general page's link opens the defaults dialog on page 0, and the planner page's link
    // opens it on page 1.
    EXPECT_EQ(pages, std::vector<int>({0, 1}));
}

}  // namespace
