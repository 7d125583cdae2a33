// The GPS settings dialog's choices: what a brand, protocol or "Default" sets, how a port is
// picked, which controls may be changed when, and how the port list follows plugging.
#include "FakePorts.h"
#include "GPSPortsFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QAction>
#include <QPushButton>
#include <QTest>

using namespace exchangetest;

namespace {

// Lists a combo's captions in their displayed order, so whole lists can be compared at once.
QStringList Captions(QComboBox *combo) {
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
    return texts;
}

// Fixture for dialog tests that need the fake serial ports and a GPS receiver.
class SettingsGPSChoices : public GPSPortsFixture {};

}  // namespace

// The two pickers are static and take a plain port list, so a fake device manager supplies ports
// without a dialog or receiver.
TEST(SettingsGPSPick, VendorAndNMEARankings) {
    TFakeDeviceManager dm;
    TFakePort *serialOn = dm.Add(NavMsgPortKind::Serial, QStringLiteral("ttyS0"), true);
    TFakePort *serialOff = dm.Add(NavMsgPortKind::Serial, QStringLiteral("ttyS1"), false);
    TFakePort *usbOn = dm.Add(NavMsgPortKind::VendorUSB, QStringLiteral("USB1"), true);
    TFakePort *usbOff = dm.Add(NavMsgPortKind::VendorUSB, QStringLiteral("USB2"), false);
    TFakePort *sensor = dm.Add(NavMsgPortKind::LocationSensor, QStringLiteral("Sensor"), true);
    struct Case {
        const char *name;
        QList<INavMsgPort *> ports;
        INavMsgPort *vendor, *nmea;
    };
    // Trace of "the earlier of equals stays": from ttyS1 off, ttyS0 on, USB1 on, the vendor pick
    // is USB1 as the only available USB port, and the NMEA pick is ttyS0 as the first available
    // port.
    const Case cases[] = {
        {"an available USB port beats everything", {serialOn, usbOff, usbOn}, usbOn, serialOn},
        {"availability beats the kind", {usbOff, serialOn}, serialOn, serialOn},
        {"between unavailable ports USB ranks first", {serialOff, usbOff}, usbOff, serialOff},
        {"the earlier of equals stays", {serialOff, serialOn, usbOn}, usbOn, serialOn},
        {"NMEA takes the first available, else the first", {serialOff, sensor}, serialOff, sensor},
        {"the sensor carries no vendor protocol", {sensor}, nullptr, sensor},
        {"no ports", {}, nullptr, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TFormSettingsGPS::PickVendorPort(c.ports), c.vendor);
        EXPECT_EQ(TFormSettingsGPS::PickNMEAPort(c.ports), c.nmea);
    }
}

// The stored datum code is read when the dialog opens; an unknown code falls back to WGE without
// raising a message, and brand, protocol and port are copied from the receiver.
TEST_F(SettingsGPSChoices, OpensWithTheReceiversSetUpAndTheStoredDatum) {
    struct Case {
        const char *name, *stored, *expected;
    };
    const Case cases[] = {{"a known code", "EUR-M", "EUR-M"},
                          {"an unknown code falls back without a message", "XYZ", "WGE"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int32_t err = 0;
        // Written before the dialog is built, because the dialog reads the stored datum only when
        // it opens.
        RegWriteString(GetAppReg(), AppRegRoot::Product, QStringLiteral("GPS"), RegName(u"Datum"),
                       QString::fromLatin1(c.stored), err);
        auto form = Dialog();
        const TStrWRec *code = form->Datum()->GetCode();
        EXPECT_EQ(QString::fromUtf16(code->Text, code->Length), QString::fromLatin1(c.expected));
        EXPECT_TRUE(form->ComboBoxDatum->currentText().endsWith(QStringLiteral("(%1)").arg(QLatin1String(c.expected))));
        EXPECT_EQ(form->Brand(), GPS()->GetBrand());
        EXPECT_EQ(form->Protocol(), GPS()->GetProtocol());
        EXPECT_EQ(form->Port(), GPS()->GetPort());
        EXPECT_TRUE(Messages.isEmpty());
    }
}

// Ports sort by name and then by trailing number, and only Garmin and NMEA are offered as
// protocols.
TEST_F(SettingsGPSChoices, ListsPortsInTrailingNumberOrderAndOffersTwoProtocols) {
    auto form = Dialog();
    EXPECT_EQ(Captions(form->ComboBoxPort),
              (QStringList{"ttyS0", "ttyS1", "ttyUSB0", "ttyUSB1"}));
    EXPECT_EQ(Captions(form->ComboBoxProtocol), (QStringList{"Garmin", "NMEA"}));
    EXPECT_EQ(Captions(form->ComboBoxStopBits), (QStringList{"1", "2"}));
    EXPECT_EQ(form->ComboBoxBaudRate->count(), 7);
}

// Choosing Garmin forces the vendor protocol and resets datum, 9600 baud, one stop bit, no flow
// control and model 0, overriding the 38400 baud and two stop bits set just before.
TEST_F(SettingsGPSChoices, BrandProtocolAndDefaultSetTheLine) {
    auto form = Dialog();
    form->SetPort(PortNamed(QStringLiteral("ttyUSB0")));
    form->SetBaudRate(38400);
    form->SetStopBits(NavMsgLine::StopBitsTwo);
    form->SetBrand(NavMsgBrand::Garmin);
    EXPECT_EQ(form->Protocol(), NavMsgProtocol::VendorBinary);
    EXPECT_EQ(form->Datum(), static_cast<IGeodeticDefinition *>(GeodeticGlobals().DefaultDatum));
    EXPECT_EQ(form->BaudRate(), 9600);
    EXPECT_EQ(form->StopBits(), NavMsgLine::StopBitsOne);
    EXPECT_EQ(form->FlowControl(), NavMsgLine::FlowNone);
    EXPECT_EQ(form->Model(), 0);
    EXPECT_EQ(form->Port(), PortNamed(QStringLiteral("ttyUSB0")));  // a serial port carries it too

    struct Case {
        const char *name;
        int32_t brand, stopBits, defaultStopBits;
    };
    // Stop bits an NMEA brand sets, and that Default restores: 2 for MLR and Valsat, 0 for generic
    // NMEA and Furuno.
    const Case cases[] = {{"MLR", NavMsgBrand::MLR, 2, 2},
                          {"Valsat", NavMsgBrand::Valsat, 2, 2},
                          {"generic", NavMsgBrand::GenericNMEA, 0, 0},
                          {"Furuno", NavMsgBrand::Furuno, 0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Passing through Garmin first makes each NMEA brand start from vendor settings, so its
        // own protocol, flow control and stop bits must be applied rather than carried over.
        form->SetBrand(NavMsgBrand::Garmin);
        form->SetBrand(c.brand);
        EXPECT_EQ(form->Protocol(), NavMsgProtocol::NMEA);
        EXPECT_EQ(form->FlowControl(), NavMsgLine::FlowXonXoff);
        EXPECT_EQ(form->StopBits(), c.stopBits);
        EXPECT_EQ(form->Port(), PortNamed(QStringLiteral("ttyUSB0")));  // kept: it carries NMEA
        // Stop bits are flipped to the other value and the baud rate raised, so Default must
        // visibly restore 4800 baud, the brand's stop bits and XonXoff.
        form->SetStopBits(c.stopBits == 2 ? 0 : 2);
        form->SetBaudRate(115200);
        form->ButtonDefault->click();
        EXPECT_EQ(form->StopBits(), c.defaultStopBits);
        EXPECT_EQ(form->BaudRate(), 4800);
        EXPECT_EQ(form->FlowControl(), NavMsgLine::FlowXonXoff);
    }
}

// Under an NMEA brand the port list leaves out the vendor USB ports; under Garmin it shows all
// five, with Sensor first and ttyS2 before ttyS10 by number rather than by text.
TEST_F(SettingsGPSChoices, VendorProtocolListsTheUSBPortsAndPicksAnAvailableOne) {
    int32_t err = 0;
    GPS()->SetPort(nullptr, err);
    TFakeDeviceManager dm;
    dm.Add(NavMsgPortKind::Serial, QStringLiteral("ttyS10"), true);
    dm.Add(NavMsgPortKind::Serial, QStringLiteral("ttyS2"), true);
    dm.Add(NavMsgPortKind::VendorUSB, QStringLiteral("USB-1"), false);
    TFakePort *usb = dm.Add(NavMsgPortKind::VendorUSB, QStringLiteral("USB-2"), true);
    dm.Add(NavMsgPortKind::LocationSensor, QStringLiteral("Sensor"), true);
    TFormSettingsGPS form(nullptr, &dm, GPS());
    form.SetBrand(NavMsgBrand::GenericNMEA);
    EXPECT_EQ(Captions(form.ComboBoxPort), (QStringList{"Sensor", "ttyS2", "ttyS10"}));
    // Index 1 in the order the ports were added is ttyS2.
    form.SetPort(dm.GetPort(1));
    form.SetBrand(NavMsgBrand::Garmin);
    EXPECT_EQ(Captions(form.ComboBoxPort), (QStringList{"Sensor", "ttyS2", "ttyS10", "USB-1", "USB-2"}));
    // ttyS2 was chosen for NMEA and carries the vendor protocol too: it stays.
    EXPECT_EQ(NavMsgPortGetName(form.Port()), QStringLiteral("ttyS2"));
    // With no port chosen, auto-pick follows the vendor ranking: USB-2 is available and USB-1 is
    // not, so USB-2 wins.
    form.SetPort(nullptr);
    form.AutoPickPort();
    EXPECT_EQ(form.Port(), usb);
    // With the vendor protocol on a USB port, the baud rate is never both shown and editable.
    EXPECT_FALSE(form.ComboBoxBaudRate->isVisible() && form.ComboBoxBaudRate->isEnabled());
}

// With no ports at all the information panel shows and the receiver controls are disabled; with a
// running GPS only datum, filter and Stop GPS are usable until Stop GPS is pressed.
TEST_F(SettingsGPSChoices, StatesFollowPortsAndTheRunningGPS) {
    int32_t err = 0;
    GPS()->SetPort(nullptr, err);
    TFakeDeviceManager none;
    {
        TFormSettingsGPS form(nullptr, &none, GPS());
        form.show();
        EXPECT_TRUE(form.PanelInformation->isVisible());
        for (QWidget *w : std::initializer_list<QWidget *>{form.ComboBoxBrand, form.ComboBoxModel, form.ComboBoxProtocol,
                                                           form.ComboBoxDatum, form.ButtonDefault, form.ButtonAutoDetect,
                                                           form.ButtonTest, form.ButtonStopGPS})
            EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className();
        EXPECT_FALSE(form.ComboBoxPort->isVisible());
        EXPECT_TRUE(form.CheckBoxFilter->isEnabled());
        EXPECT_TRUE(form.ButtonHelp->isEnabled());  // the help is the program's, whatever the receiver
    }
    // Running on ttyUSB0: only the datum and the filter may change, and Stop GPS stops it.
    GPS()->SetPort(PortNamed(QStringLiteral("ttyUSB0")), err);
    ASSERT_TRUE(Env->StartNavigation(false));
    ASSERT_TRUE(RunUntil([&] { return GPS()->IsConnected() != 0; }));
    // The action given to the dialog is what Stop GPS triggers; its handler stops navigation,
    // after which the dialog counts as stopped.
    QAction stop;
    int triggered = 0;
    QObject::connect(&stop, &QAction::triggered, [&] {
        ++triggered;
        Env->StopNavigation(QString(), false);
    });
    TFormSettingsGPS form(&stop, Env->DeviceManager, GPS());
    form.show();
    EXPECT_FALSE(form.Stopped());
    EXPECT_TRUE(form.ComboBoxDatum->isEnabled());
    EXPECT_TRUE(form.CheckBoxFilter->isEnabled());
    EXPECT_TRUE(form.ButtonStopGPS->isEnabled());
    for (QWidget *w : std::initializer_list<QWidget *>{form.ComboBoxBrand, form.ComboBoxPort, form.ComboBoxBaudRate,
                                                       form.ButtonTest, form.ButtonAutoDetect, form.ButtonDefault})
        EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className();
    EXPECT_FALSE(form.PanelInformation->isVisible());
    // One click must trigger the action exactly once, then unlock the port and Test and disable
    // Stop GPS.
    form.ButtonStopGPS->click();
    EXPECT_EQ(triggered, 1);
    EXPECT_TRUE(form.Stopped());
    EXPECT_TRUE(form.ComboBoxPort->isEnabled());
    EXPECT_TRUE(form.ButtonTest->isEnabled());
    EXPECT_FALSE(form.ButtonStopGPS->isEnabled());
}

// Test is only enabled while a port is chosen.
TEST_F(SettingsGPSChoices, TestNeedsAChosenPort) {
    auto form = Dialog();
    form->SetPort(nullptr);
    EXPECT_FALSE(form->ButtonTest->isEnabled());
    form->SetPort(PortNamed(QStringLiteral("ttyS1")));
    EXPECT_TRUE(form->ButtonTest->isEnabled());
}

// A refresh keeps the chosen port while it is still listed; once it is gone, the first listed
// port, ttyS0, is chosen instead.
TEST_F(SettingsGPSChoices, RefreshKeepsAPortThatStaysAndPicksAnotherForOneGone) {
    auto form = Dialog();
    form->SetPort(PortNamed(QStringLiteral("ttyUSB1")));
    form->RefreshPortList();
    EXPECT_EQ(NavMsgPortGetName(form->Port()), QStringLiteral("ttyUSB1"));
    {
        // ttyUSB1 unplugged.
        shelltest::TPortList fewer(Paths({0, 1, 2}));
        // While the reduced list exists, the fake system shows only three ports and ttyUSB1 is no
        // longer among them.
        form->RefreshPortList();
        ASSERT_NE(form->Port(), nullptr);
        EXPECT_EQ(NavMsgPortGetName(form->Port()), QStringLiteral("ttyS0"));
        EXPECT_EQ(Captions(form->ComboBoxPort), (QStringList{"ttyS0", "ttyS1", "ttyUSB0"}));
    }
    // Refreshing with no port chosen does not auto-pick one.
    form->SetPort(nullptr);
    form->RefreshPortList();
    EXPECT_EQ(form->Port(), nullptr);  // nothing chosen before, nothing after
}

// The Help button and F1 each call the help hook once with context 5006; the previous hook is
// restored after the dialog is destroyed at the end of the inner block.
TEST_F(SettingsGPSChoices, FOneAndHelpCallTheHookWithContext5006) {
    std::vector<int> shown;
    auto old = TFormSettingsGPS::SetHelpHook([&](int context) { shown.push_back(context); });
    {
        auto form = Dialog();
        form->show();
        EXPECT_TRUE(form->ButtonHelp->isEnabled());
        form->ButtonHelp->click();
        QTest::keyClick(form.get(), Qt::Key_F1);
    }
    TFormSettingsGPS::SetHelpHook(std::move(old));
    EXPECT_EQ(shown, (std::vector<int>{5006, 5006}));
}

// An NMEA brand on a serial port shows the baud rate combo, captured in day and night colours.
TEST_F(SettingsGPSChoices, ScreenshotOfTheDialog) {
    auto form = Dialog();
    form->SetBrand(NavMsgBrand::GenericNMEA);
    form->SetPort(PortNamed(QStringLiteral("ttyUSB0")));
    form->show();
    EXPECT_TRUE(form->ComboBoxBaudRate->isVisible());
    DayAndNight(form.get(), QStringLiteral("gps-settings"));
}
