// The ship profile dialog on a boat definition of the core library: what it shows in the
// user's units, the rising-speeds rule, what OK writes and Cancel does not, values it does
// not show, and the boat picture by day and by night.
#include "CoreTestSupport.h"
#include "tests/shell/ShellTestSupport.h"
#include "TestSupport.h"
#include "base/controls/KvEdits.h"
#include "base/dialogs/KvMsgBox.h"
#include "base/graphics/KvNightScreen.h"
#include "base/registry/KvRegistry.h"
#include "base/units/KvUnitsTime.h"
#include "routes/FrmSettingsShip.h"

#include <KvLibNav6/KvAppReg.h>
#include <KvLibNav6/KvBoatDef.h>
#include <KvLibNav6/KvUnits.h>

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

// The fuel rates at the three speeds set in SetUp; the OK tests compare the written curve's points
// against them.
constexpr float FuelLow = 1.0e-6f, FuelCruise = 2.0e-6f, FuelHigh = 4.0e-6f;  // m³/s: 3.6, 7.2, 14.4 l/h

// Fixture around a power boat built in SetUp, a private settings store for the ship name, and a
// message box prompter that records each message and answers OK. Run replaces the modal dialog
// with a callback.
class SettingsShip : public ::testing::Test {
protected:
    void SetUp() override {
        // The store must be open before SetUp writes the ship name; a fatal failure here skips the
        // test body.
        ASSERT_TRUE(FStore.Opened());
        // The previous prompter is kept and restored in TearDown. Each message box is answered
        // with OK, and its text is collected in Messages.
        FOldMsgBox = SetMsgBoxPrompter([this](TMessageForm &form) {
            Messages << form.MessageLabel()->text();
            return int(mrOk);
        });
        Boat.reset(LPBoatDefCreate(1));
        Boat->SetBoatType(LPBoatDef::KindPower);
        Boat->SetCommercial(false);
        // Length 10 m, beam 3.5 m and GPS position (4, 0.5), which appear in that order among the
        // dimensions in the first test.
        Boat->SetDimensions(10.0f, 3.5f, TFloat2{4.0f, 0.5f});
        Boat->SetDraught(1.2f);
        // The first height is the one shown in the height edit, and OK writes it back as the
        // stepped height.
        Boat->SetHeights(2.0f, 1.2f, 0.3f);
        // Given in m/s: 2, 3 and 5 are 7.2, 10.8 and 18.0 km/h (×3.6) and 3.9, 5.8 and 9.7 knots
        // (×3600 / 1852).
        Boat->SetSpeeds(2.0f, 3.0f, 5.0f);
        // An origin point, then one point per speed; the dialog's fuel edits show the curve's
        // values at the three speeds, 3.6, 7.2 and 14.4 l/h.
        const TFloat2 curve[4] = {{0, 0}, {2.0f, FuelLow}, {3.0f, FuelCruise}, {5.0f, FuelHigh}};
        Boat->GetFuelCurve()->SetPoints(4, curve);
        int32_t err = 0;
        // The ship name lives in the registry, not in the boat definition; the error code is
        // ignored.
        RegWriteString(GetAppReg(), AppRegRoot::Product, QStringLiteral("Boat"), RegName(u"ShipName"),
                       QStringLiteral("Tern"), err);
    }
    void TearDown() override {
        TFormSettingsShip::SetPrompter(nullptr);
        SetMsgBoxPrompter(std::move(FOldMsgBox));
        // Night mode is global, so it is turned off after every test.
        NightScreen()->SetActive(false);
    }
    // The small unit is handed to Execute in both of the places that take one, and the fuel unit
    // is always litres per hour.
    bool Run(std::function<void(TFormSettingsShip &)> act, bool ok, int32_t small = KvUnit::Metre,
             int32_t speed = KvUnit::KilometrePerHour, bool onDimensions = false) {
        TFormSettingsShip::SetPrompter([&](TFormSettingsShip &f) {
            act(f);
            // act may already have closed the dialog, as the speeds test does with OK or Cancel;
            // the extra click is then skipped.
            if (!f.Closed()) (ok ? f.ButtonOk : f.ButtonCancel)->click();
            // The result stands for the modal result that Execute turns into its return value.
            return f.result();
        });
        return TFormSettingsShip::Execute(Boat.get(), 0, false, speed, small, KvUnit::LitrePerHour, small,
                                          onDimensions);
    }
    static QString Text(TNumberEdit *e) { return e->text().replace(QLatin1Char(','), QLatin1Char('.')); }
    static void Type(TNumberEdit *e, const QString &text) {
        e->setText(QString(text).replace(QLatin1Char('.'), e->DecimalSeparator()));
    }
    static QString ShipName() {
        QString name;
        RegReadStringDef(GetAppReg(), AppRegRoot::Product, QStringLiteral("Boat"), RegName(u"ShipName"), QString(),
                         name);
        return name;
    }

    // Built as a member, so it exists before SetUp checks that it is open.
    testsupport::TPrivateSettingsStore FStore{QStringLiteral("ship")};
    testsupport::Owned<ILPBoatDef> Boat;
    QStringList Messages;

private:
    TMsgBoxPrompter FOldMsgBox;
};

// Each case cancels, so the boat is only displayed. In feet, 10 m is 32.81, 3.5 m is 11.48, 1.2 m
// is 3.94, 2 m is 6.56, 4 m is 13.12 and 0.5 m is 1.64. The fuel edits stay in l/h in both cases.
TEST_F(SettingsShip, ShowsTheProfileInTheUsersUnits) {
    struct Case {
        const char *name;
        int32_t small, speed;
        QStringList dims;    // length, beam, draught, height, X, Y
        QStringList speeds;  // low, cruising, high
    };
    const Case cases[] = {
        {"metres and km/h", KvUnit::Metre, KvUnit::KilometrePerHour,
         {"10.00", "3.50", "1.20", "2.00", "4.00", "0.50"}, {"7.2", "10.8", "18.0"}},
        {"feet and knots", KvUnit::Foot, KvUnit::Knot,
         {"32.81", "11.48", "3.94", "6.56", "13.12", "1.64"}, {"3.9", "5.8", "9.7"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Run([&](TFormSettingsShip &f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Ship"));
            EXPECT_EQ(f.PageControl->currentIndex(), int(TFormSettingsShip::PageGeneral));
            EXPECT_EQ(f.EditShipName->text(), QStringLiteral("Tern"));
            EXPECT_TRUE(f.RadioButtonTypePleasure->isChecked());
            EXPECT_EQ(QStringList({Text(f.EditDimensionLength), Text(f.EditDimensionBeam), Text(f.EditDraught),
                                   Text(f.EditHeight), Text(f.EditDimensionX), Text(f.EditDimensionY)}),
                      c.dims);
            EXPECT_EQ(QStringList({Text(f.EditSpeedLow), Text(f.EditSpeedCruising), Text(f.EditSpeedHigh)}),
                      c.speeds);
            // The curve's values at the three speeds.
            EXPECT_EQ(QStringList({Text(f.EditFuelLow), Text(f.EditFuelCruising), Text(f.EditFuelHigh)}),
                      QStringList({"3.6", "7.2", "14.4"}));
            EXPECT_EQ(f.DimensionUnits[0]->text(), UnitToStr(c.small));
            EXPECT_EQ(f.LabelSpeedUnit[0]->text(), UnitToStr(c.speed));
            EXPECT_EQ(f.LabelFuelUnit[2]->text(), UnitToStr(KvUnit::LitrePerHour));
            EXPECT_TRUE(f.PanelPolar->isHidden()) << "a power boat has no polar row";
        }, false, c.small, c.speed);
    }
}

// Low, cruising and high must rise strictly: equal neighbours are refused as well as a fall.
TEST_F(SettingsShip, SpeedsThatDoNotRiseAreRefused) {
    struct Case {
        const char *name;
        QString low, cruise, high;
        bool accepted;
    };
    const Case cases[] = {
        {"equal low and cruising", "8", "8", "20", false},
        {"equal cruising and high", "8", "12", "12", false},
        {"high below low", "15", "16", "10", false},
        {"rising", "8", "12", "20", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Messages.clear();
        int page = -1;
        bool stayedOpen = false;
        // Run is told to cancel, but act clicks OK first. Only a refused OK leaves the dialog open
        // for the Cancel below, so ok is true only in the rising case.
        const bool ok = Run([&](TFormSettingsShip &f) {
            Type(f.EditSpeedLow, c.low);
            Type(f.EditSpeedCruising, c.cruise);
            Type(f.EditSpeedHigh, c.high);
            f.ButtonOk->click();
            // Read after the refused OK, which has switched the dialog to the speed page.
            page = f.PageControl->currentIndex();
            stayedOpen = !f.Closed();
            // Give up: the dialog is cancelled below.
            if (stayedOpen) f.ButtonCancel->click();
        }, false);
        EXPECT_EQ(ok, c.accepted);
        EXPECT_EQ(stayedOpen, !c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(Messages, QStringList(
                "Please enter increasing values for the low, cruising and high speed of your ship."));
            EXPECT_EQ(page, int(TFormSettingsShip::PageSpeed));
            EXPECT_FLOAT_EQ(Boat->GetVLow(), 2.0f) << "a refused dialog writes nothing";
        } else {
            EXPECT_TRUE(Messages.isEmpty());
            // 12 km/h is 12 / 3.6 = 3.333 m/s.
            EXPECT_NEAR(Boat->GetVCruise(), 12.0 / 3.6, 1e-5);
        }
    }
}

TEST_F(SettingsShip, OkWritesMetresAndTheFourPointCurveCancelNothing) {
    // Typed in feet and knots: 40 ft is 12.192 m, 12 ft is 3.6576 m, 30 ft is 9.144 m, -2 ft is
    // -0.6096 m, 5 ft is 1.524 m and 10 ft is 3.048 m. 8 knots is 4.116 m/s, which is above
    // cruising at 3 m/s, so the rising rule passes. 20 l/h is 20 / 3.6e6 m³/s.
    auto change = [](TFormSettingsShip &f) {
        f.EditShipName->setText(QStringLiteral("Skua"));
        f.RadioButtonTypeCommercial->setChecked(true);
        Type(f.EditDimensionLength, QStringLiteral("40"));
        Type(f.EditDimensionBeam, QStringLiteral("12"));
        Type(f.EditDimensionX, QStringLiteral("30"));
        Type(f.EditDimensionY, QStringLiteral("-2"));
        Type(f.EditDraught, QStringLiteral("5"));
        Type(f.EditHeight, QStringLiteral("10"));
        Type(f.EditSpeedHigh, QStringLiteral("8"));
        Type(f.EditFuelHigh, QStringLiteral("20"));
    };
    // Cancel first, with the same edits: every value, the ship name included, must still be
    // SetUp's, and that is also what the OK run then starts from.
    EXPECT_FALSE(Run(change, false, KvUnit::Foot, KvUnit::Knot));
    EXPECT_EQ(ShipName(), QStringLiteral("Tern")) << "Cancel writes not even the name";
    EXPECT_FLOAT_EQ(Boat->GetLength(), 10.0f);
    EXPECT_FALSE(Boat->GetCommercial());
    EXPECT_FLOAT_EQ(Boat->GetVHigh(), 5.0f);

    EXPECT_TRUE(Run(change, true, KvUnit::Foot, KvUnit::Knot));
    EXPECT_EQ(ShipName(), QStringLiteral("Skua"));
    EXPECT_TRUE(Boat->GetCommercial());
    EXPECT_NEAR(Boat->GetLength(), 12.192, 1e-4);
    EXPECT_NEAR(Boat->GetWidth(), 3.6576, 1e-4);
    EXPECT_NEAR(Boat->GetGPSPosition()->X, 9.144, 1e-4);
    EXPECT_NEAR(Boat->GetGPSPosition()->Y, -0.6096, 1e-4);
    EXPECT_NEAR(Boat->GetDraught(), 1.524, 1e-4);
    EXPECT_NEAR(Boat->GetHeightStepped(), 3.048, 1e-4);
    // Untouched speeds keep their exact m/s; the changed one comes from knots.
    EXPECT_FLOAT_EQ(Boat->GetVLow(), 2.0f);
    EXPECT_FLOAT_EQ(Boat->GetVCruise(), 3.0f);
    EXPECT_NEAR(Boat->GetVHigh(), 8 * 1852.0 / 3600.0, 1e-5);
    // The curve is rewritten as four points: the origin, then each speed with its fuel rate. The
    // changed high speed moves the last point's X as well.
    ILPBoatDefCurve *curve = Boat->GetFuelCurve();
    ASSERT_EQ(curve->GetCount(), 4);
    EXPECT_EQ(curve->GetPoint(0).X, 0.0f);
    EXPECT_EQ(curve->GetPoint(0).Y, 0.0f);
    EXPECT_FLOAT_EQ(curve->GetPoint(1).X, 2.0f);
    EXPECT_FLOAT_EQ(curve->GetPoint(1).Y, FuelLow);
    EXPECT_FLOAT_EQ(curve->GetPoint(2).Y, FuelCruise);
    EXPECT_NEAR(curve->GetPoint(3).X, 8 * 1852.0 / 3600.0, 1e-5);
    EXPECT_NEAR(curve->GetPoint(3).Y, 20.0 / 3.6e6, 1e-10);
}

// A cruising, electric profile with a nine-point curve and values outside the dialog; OK turns it
// into a non-electric power boat on a four-point curve.
TEST_F(SettingsShip, OkLeavesThePowerBoatOnFuelTheDialogShowed) {
    // A sailing, electric profile with a nine-point curve and values the dialog never shows.
    Boat->SetBoatType(LPBoatDef::KindCruising);
    Boat->SetElectric(true);
    Boat->SetMotorLowSOG(1.5f);
    Boat->SetTimeUnstepStep(600);
    Boat->SetMinDepthTolerance(0.4f);
    const TFloat2 nine[9] = {{0, 0}, {1, 0.5e-6f}, {1.5f, 0.7e-6f}, {2, 1e-6f}, {2.5f, 1.5e-6f},
                             {3, 2e-6f}, {4, 3e-6f}, {5, 4e-6f}, {6, 6e-6f}};
    // At 2 and 3 m/s the nine points hold 1e-6 and 2e-6 m³/s, which the dialog shows and OK writes
    // as points 1 and 2.
    Boat->GetFuelCurve()->SetPoints(9, nine);
    bool sailingRows = false;
    QString fuelCaption;
    ASSERT_TRUE(Run([&](TFormSettingsShip &f) {
        // Read while the dialog is open: the cruising kind shows the polar, spinnaker and
        // minimum-motor rows.
        sailingRows = !f.PanelPolar->isHidden() && !f.PanelSpinnaker->isHidden() && !f.PanelMotorMin->isHidden();
        fuelCaption = f.LabelFuelCaption[0]->text();
        Type(f.EditDimensionLength, QStringLiteral("11"));
    }, true));
    EXPECT_TRUE(sailingRows) << "a cruising sailing boat shows its rows";
    EXPECT_EQ(fuelCaption, QStringLiteral("Fuel consumption:"));
    // What the dialog showed is what the profile now is: a power boat on its fuel curve.
    EXPECT_EQ(Boat->GetKind(), LPBoatDef::KindPower);
    EXPECT_FALSE(Boat->GetElectric());
    ASSERT_EQ(Boat->GetFuelCurve()->GetCount(), 4) << "the shown three speeds, written as the four-point curve";
    EXPECT_FLOAT_EQ(Boat->GetFuelCurve()->GetPoint(1).Y, 1e-6f);
    EXPECT_FLOAT_EQ(Boat->GetFuelCurve()->GetPoint(2).Y, 2e-6f);
    // OK clears these fields, which the dialog does not show; the minimum depth tolerance below is
    // kept.
    EXPECT_FLOAT_EQ(Boat->GetHeightUnstepped(), 0.0f);
    EXPECT_FLOAT_EQ(Boat->GetHeightSafeMargin(), 0.0f);
    EXPECT_FLOAT_EQ(Boat->GetMotorLowSOG(), 0.0f);
    EXPECT_EQ(Boat->GetTimeUnstepStep(), 0);
    EXPECT_FLOAT_EQ(Boat->GetMinDepthTolerance(), 0.4f) << "passes through";
    EXPECT_FLOAT_EQ(Boat->GetLength(), 11.0f);

    // Cancel leaves an electric profile electric.
    Boat->SetElectric(true);
    // Cancel after a changed fuel edit leaves the electric flag that the test set again.
    EXPECT_FALSE(Run([&](TFormSettingsShip &f) { Type(f.EditFuelLow, QStringLiteral("5")); }, false));
    EXPECT_TRUE(Boat->GetElectric());
}

// Opens on the dimensions page with feet and knots, and cancels in each pass.
TEST_F(SettingsShip, BoatPictureInFeetByDayAndByNight) {
    for (bool night : {false, true}) {
        SCOPED_TRACE(night ? "night" : "day");
        NightScreen()->SetActive(night);
        Run([&](TFormSettingsShip &f) {
            f.show();
            EXPECT_EQ(f.PageControl->currentIndex(), int(TFormSettingsShip::PageDimensions));
            // The pixmap is grabbed before and after typing a beam of 20 ft; the picture must
            // change with the edit.
            const QImage before = f.ImageBoat->pixmap().toImage();
            // The picture follows the edits, in feet as shown.
            Type(f.EditDimensionBeam, QStringLiteral("20"));
            const QImage after = f.ImageBoat->pixmap().toImage();
            EXPECT_NE(before, after);
            // Pixel (1, 1) is white by day and any other colour at night.
            const QRgb corner = after.pixel(1, 1);
            if (night)
                EXPECT_NE(corner, qRgb(255, 255, 255)) << "night mode recolours the picture";
            else
                EXPECT_EQ(corner, qRgb(255, 255, 255));
            shelltest::SaveScreenshot(&f, night ? QStringLiteral("SettingsShipDimensionsNight")
                                                : QStringLiteral("SettingsShipDimensionsDay"));
        }, false, KvUnit::Foot, KvUnit::Knot, true);
    }
}

}  // namespace
