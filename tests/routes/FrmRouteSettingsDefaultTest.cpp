// The default route settings dialog on the demo environment: the library's record shown in
// the user's units, OK changing only the offered fields, Cancel nothing, and the record
// stored at shut-down.
#include "RouteSettingsFixture.h"

#include "base/controls/KvEdits.h"
#include "base/units/KvUnitsTime.h"
#include "routes/FrmRouteSettingsDefault.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <cstring>

using routestest::RouteSettingsFixture;

namespace {

// Fixture on the route-settings fixture: each test fills the library's record, runs the dialog
// through Run and reads the record back with Library, so the dialog is never shown modally.
class RouteSettingsDefault : public RouteSettingsFixture {
protected:
    // The prompter lambda set in Run captures Run's arguments by reference, so it must be cleared
    // after each test; a later Execute would otherwise call into locals that no longer exist.
    void TearDown() override {
        TFormRouteSettingsDefault::SetPrompter(nullptr);
        RouteSettingsFixture::TearDown();
    }
    // Runs the dialog with act and closes it with OK, Cancel or the close box (0, 1, 2).
    void Run(std::function<void(TFormRouteSettingsDefault &)> act, int close = 0, bool onPlanner = false) {
        // Execute hands the form to this prompter instead of showing it, and the returned value
        // stands for the modal result. The by-reference captures hold only because Execute returns
        // before Run does.
        TFormRouteSettingsDefault::SetPrompter([&](TFormRouteSettingsDefault &f) {
            act(f);
            // Close 2 goes through close(), so the close box decides the result rather than a
            // button; the cancel test expects it to write nothing, like Cancel.
            if (close == 2)
                f.close();
            else
                (close == 0 ? f.ButtonOk : f.ButtonCancel)->click();
            return f.result();
        });
        // With onPlanner false the dialog opens on page 0; with true it opens on page 1, the
        // planner page, as the tests check.
        TFormRouteSettingsDefault::Execute(*Env, onPlanner);
    }
    // Turns a decimal comma into a dot, so expected strings such as "0.20" hold in any locale.
    static QString Text(TNumberEdit *e) { return e->text().replace(QLatin1Char(','), QLatin1Char('.')); }
    // The reverse of Text: a dot in the test's text becomes the edit's own separator, so "-0.5"
    // also parses in a comma locale.
    static void Type(TNumberEdit *e, const QString &text) {
        e->setText(QString(text).replace(QLatin1Char('.'), e->DecimalSeparator()));
    }
    // Finds an item by the water-body bit number kept in Qt::UserRole, not by row, because the
    // list holds only the network's bodies. It returns nullptr for a body that is not listed, such
    // as bit 0 on the demo network.
    static QListWidgetItem *Body(QListWidget *list, int n) {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).toInt() == n) return list->item(i);
        return nullptr;
    }
    static TWptRouteDefaults Library() {
        TWptRouteDefaults d;
        // Reads the record as the library now holds it, which is where OK writes and what the
        // tests compare.
        _GetWptRouteDefaults(d);
        return d;
    }
    // A record with every hidden field away from its default, including values no writer
    // of the program would produce.
    static TWptRouteDefaults Unusual() {
        TWptRouteDefaults d;
        d.CalcDryingOut = true;
        d.DepthDependentSpeed = true;
        d.DepthTolerance = 0.2f;
        d.MastMode = 5;
        // Motoring speed 0 opens with the cruising radio button checked; the other tests read Low
        // back as 1 and High as 2.
        d.MotoringSpeed = 0;
        d.PlannerMode = 6;
        d.RiverCurrentFactor = 7.5f;
        d.SectionInfoDistance = 250;
        d.SrcCurrent = 1;
        d.SrcTideHeight = 2;
        d.SrcWind = 3;
        // Bit 0 has no list entry, so the planner test proves that OK keeps a bit the dialog
        // cannot show; bit 8 is listed and checked.
        d.WaterBodies = (1u << 0) | (1u << 5) | (1u << 8);  // the network has no North Sea
        d.WindSurge = 0.4f;
        d.XTEAlarm = true;
        d.PointManualCurrentL = 1.1f;
        d.PointManualCurrentA = 1.2f;
        d.PointManualDepthLAT = 1.3f;
        d.PointManualDepthNAP = 1.4f;
        d.PointManualWindL = 1.5f;
        d.PointManualWindA = 1.6f;
        d.PointOpenLegOptimization = true;
        // Shown as 100 in metres and as 328 in feet (100 / 0.3048 = 328.08).
        d.PointRadius = 100.0f;
        d.PointTravelMode = 2;
        d.PointBiSector = true;
        return d;
    }
};

// Each case closes with Cancel (close 1), so the record set here is only displayed. In feet, 250 m
// gives 820.2 and 0.2 m gives 0.656, shown with two decimals as 0.66.
TEST_F(RouteSettingsDefault, ShowsTheRecordInMetresAndInFeet) {
    struct Case {
        const char *name;
        int32_t small, depth;
        QString radius, info, tolerance;
    };
    const Case cases[] = {
        {"metres", KvUnit::Metre, KvUnit::Metre, "100", "250", "0.20"},
        {"feet", KvUnit::Foot, KvUnit::Foot, "328", "820", "0.66"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUnits(c.small, c.depth);
        SetWptRouteDefaults(Unusual());
        Run([&](TFormRouteSettingsDefault &f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Default route settings"));
            EXPECT_EQ(f.PageControl->currentIndex(), 0);
            EXPECT_EQ(Text(f.EditGeneralRadius), c.radius);
            EXPECT_EQ(Text(f.EditSectionInfoDistance), c.info);
            EXPECT_EQ(Text(f.EditDepthTolerance), c.tolerance);
            EXPECT_EQ(f.LabelRadiusUnit->text(), UnitToStr(c.small));
            EXPECT_EQ(f.LabelDepthUnit->text(), UnitToStr(c.depth));
        }, 1);
    }
}

TEST_F(RouteSettingsDefault, OkChangesTheOfferedFieldsOnly) {
    struct Case {
        const char *name;
        int32_t unit;
        QString radius, info, tolerance;  // typed; empty: untouched
        float radiusM;
        int32_t infoM;
        float toleranceM;
    };
    // Feet typed: 100 ft is 30.48 m, 500 ft is 152.4 m stored as the integer 152, and 1 ft is
    // 0.3048 m. Untouched feet edits are not converted back, since 328 ft would be 99.97 m and not
    // 100. Beyond the limits, 99999 ft ends at 10000 m and 2000 ft (609.6 m) at 300 m, while -0.5
    // m is accepted as a tolerance.
    const Case cases[] = {
        {"untouched in feet keeps the exact metres", KvUnit::Foot, {}, {}, {}, 100.0f, 250, 0.2f},
        {"metres typed", KvUnit::Metre, "35", "120", "-0.5", 35.0f, 120, -0.5f},
        {"feet typed", KvUnit::Foot, "100", "500", "1", 30.48f, 152, 0.3048f},
        // The limits are metres: 300 m of waterway info distance, not 300 ft.
        {"feet beyond the limits", KvUnit::Foot, "99999", "2000", {}, 10000.0f, 300, 0.2f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUnits(c.unit, c.unit);
        SetWptRouteDefaults(Unusual());
        Run([&](TFormRouteSettingsDefault &f) {
            // An empty case string leaves the edit as the dialog filled it, so that case checks
            // the untouched path.
            if (!c.radius.isEmpty()) Type(f.EditGeneralRadius, c.radius);
            if (!c.info.isEmpty()) Type(f.EditSectionInfoDistance, c.info);
            if (!c.tolerance.isEmpty()) Type(f.EditDepthTolerance, c.tolerance);
        });
        TWptRouteDefaults expected = Unusual();
        expected.PointRadius = c.radiusM;
        expected.SectionInfoDistance = c.infoM;
        expected.DepthTolerance = c.toleranceM;
        // Run closed the dialog with OK, its default.
        const TWptRouteDefaults got = Library();
        EXPECT_NEAR(got.PointRadius, c.radiusM, 1e-3);
        EXPECT_EQ(got.SectionInfoDistance, c.infoM);
        EXPECT_NEAR(got.DepthTolerance, c.toleranceM, 1e-5);
        // The float fields were checked with a tolerance above. Copying the read values in leaves
        // the memcmp below to catch any other field the dialog altered.
        expected.PointRadius = got.PointRadius;
        expected.DepthTolerance = got.DepthTolerance;
        EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << "a field the dialog does not show changed";
    }
}

// Opens on the planner page (onPlanner true) and closes with OK. Afterwards bit 8 is cleared and
// bits 0 and 5 are kept, High gives motoring speed 2, and hidden fields such as PlannerMode 6 and
// MastMode 5 from Unusual stay as they were.
TEST_F(RouteSettingsDefault, PlannerPageListsTheNetworksBodiesAndKeepsTheOthers) {
    SetWptRouteDefaults(Unusual());
    QStringList names;
    Run([&](TFormRouteSettingsDefault &f) {
        EXPECT_EQ(f.PageControl->currentIndex(), 1);
        // Names are collected in list order and compared after Run, outside the prompter.
        for (int i = 0; i < f.CheckListBoxWaterbodies->count(); ++i) names << f.CheckListBoxWaterbodies->item(i)->text();
        // A failing ASSERT returns only from this lambda; the prompter still closes the dialog
        // with OK.
        ASSERT_TRUE(Body(f.CheckListBoxWaterbodies, 8));
        EXPECT_EQ(Body(f.CheckListBoxWaterbodies, 8)->checkState(), Qt::Checked);
        EXPECT_FALSE(Body(f.CheckListBoxWaterbodies, 0)) << "the demo network has no North Sea";
        EXPECT_TRUE(f.RadioButtonSpeedCruising->isChecked());
        Body(f.CheckListBoxWaterbodies, 8)->setCheckState(Qt::Unchecked);
        f.RadioButtonSpeedHigh->setChecked(true);
    }, 0, true);
    // The list's order puts the inland waterways first.
    EXPECT_EQ(names, QStringList({"Inland waterways Germany", "Baltic Sea"}));
    const TWptRouteDefaults got = Library();
    EXPECT_EQ(got.WaterBodies, (1u << 0) | (1u << 5));
    EXPECT_EQ(got.MotoringSpeed, 2);
    EXPECT_EQ(got.PlannerMode, 6);
    EXPECT_EQ(got.MastMode, 5);
    EXPECT_FLOAT_EQ(got.RiverCurrentFactor, 7.5f);
    EXPECT_TRUE(got.CalcDryingOut);
}

TEST_F(RouteSettingsDefault, CancelAndTheCloseBoxChangeNothing) {
    // Close 1 clicks Cancel and close 2 uses the close box; both must leave the record byte for
    // byte as Unusual set it.
    for (int close : {1, 2}) {
        SCOPED_TRACE(close == 1 ? "Cancel" : "close box");
        SetWptRouteDefaults(Unusual());
        Run([&](TFormRouteSettingsDefault &f) {
            Type(f.EditGeneralRadius, QStringLiteral("55"));
            Type(f.EditSectionInfoDistance, QStringLiteral("12"));
            f.RadioButtonSpeedLow->setChecked(true);
            // The pointer is used unchecked, so bit 5 must be listed on the demo network.
            Body(f.CheckListBoxWaterbodies, 5)->setCheckState(Qt::Unchecked);
        }, close);
        const TWptRouteDefaults got = Library();
        const TWptRouteDefaults expected = Unusual();
        EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0);
    }
}

// Starts from whatever StartRun leaves rather than from Unusual. After OK, a Restart and a second
// read show that the radius, the distance, Low (1) and the cleared bit 8 were stored.
TEST_F(RouteSettingsDefault, ConfirmedDefaultsSurviveARestart) {
    StartRun();
    SetUnits(KvUnit::Metre, KvUnit::Metre);
    Run([&](TFormRouteSettingsDefault &f) {
        Type(f.EditGeneralRadius, QStringLiteral("42"));
        Type(f.EditSectionInfoDistance, QStringLiteral("120"));
        f.RadioButtonSpeedLow->setChecked(true);
        Body(f.CheckListBoxWaterbodies, 8)->setCheckState(Qt::Unchecked);
    });
    // Read before Restart, so the water bodies can be compared as a whole without knowing which
    // other bits the start record had.
    const TWptRouteDefaults before = Library();
    Restart();
    const TWptRouteDefaults after = Library();
    EXPECT_FLOAT_EQ(after.PointRadius, 42.0f);
    EXPECT_EQ(after.SectionInfoDistance, 120);
    EXPECT_EQ(after.MotoringSpeed, 1);
    EXPECT_EQ(after.WaterBodies, before.WaterBodies);
    EXPECT_EQ(after.WaterBodies & (1u << 8), 0u);
}

}  // namespace
