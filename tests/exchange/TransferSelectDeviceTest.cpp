// The device page of the download wizard: the choices per brand, model and protocol, the
// storage-card device list, and where the option panels go.
#include "exchange/FraTransferSelectDevice.h"

#include "DownloadScreens.h"
#include "FakeGPSDevice.h"
#include "base/units/KvNavMsgDevices.h"
#include "devices/MglDevices.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <KvLibNav6/KvErrorCodes.h>

#include <QComboBox>
#include <QPushButton>
#include <QLabel>
#include <QRadioButton>

using namespace exchangetest;

namespace {

// The device-list factory is replaced by one that builds the fake list from Devices. The lambda
// reads Devices each time it is called, so a test can change Devices and then refresh the page.
class TransferSelectDevicePage : public ::testing::Test {
protected:
    void SetUp() override {
        FOldFactory = SetMglDeviceListFactory([this] { return new TFakeMglDeviceList(Devices); });
    }
    void TearDown() override {
        // The page is destroyed before the old factory comes back, so nothing on it can reach the
        // fake list afterwards.
        Page.reset();
        SetMglDeviceListFactory(FOldFactory);
    }
    // Sets the GPS device and builds a new page, which replaces and destroys the previous one.
    // References returned by an earlier call are no longer valid.
    TFrameTransferSelectDevice &Open(int32_t brand, int32_t model, int32_t protocol = 2) {
        Device.Brand = brand, Device.Model = model, Device.Protocol = protocol;
        Page = std::make_unique<TFrameTransferSelectDevice>(2, &Device);
        return *Page;
    }

    TFakeGPSDevice Device;
    std::vector<TFakeMglDevice> Devices;
    std::unique_ptr<TFrameTransferSelectDevice> Page;

private:
    // The factory in place before this test, restored in TearDown.
    TMglDeviceListFactory FOldFactory;
};

}  // namespace

TEST_F(TransferSelectDevicePage, ChoicesFollowBrandModelAndProtocol) {
    Devices = {{"/media/a", "eXplorist", 1}};
    const QString furuno = NavMsgDeviceBrandToStr(2), magellan = NavMsgDeviceBrandToStr(4);
    struct Case {
        const char *name;
        int32_t brand, model, protocol;
        uint8_t choices;
        bool single, note;
        QString caption;
        int32_t choice;
    };
    // With protocol 1, brand 3 gets the GPS choice alone. On protocol 2 it also gets the note
    // panel, which grows the GPS panel from 20 to 80. Without a model, brand 2 must choose a model
    // first. Without a model, brand 4 offers both GPS and storage, and its caption uses model 1.
    // Brand 4 model 2 offers only the storage device.
    const Case cases[] = {
        {"Garmin protocol", 3, 0, 1, TransferChoice::GPS, true, false, "Garmin GPS", 0},
        {"Garmin in NMEA", 3, 0, 2, TransferChoice::GPS, false, true, "Garmin GPS", 0},
        {"generic NMEA", 1, 0, 2, TransferChoice::GPS, true, false, NavMsgDeviceBrandToStr(1) + " GPS", 0},
        {"Furuno without model", 2, 0, 2, TransferChoice::SelectModel, false, false, QString(), 1},
        {"Furuno model 1", 2, 1, 2, TransferChoice::GPS, true, false,
         furuno + " " + NavMsgDeviceModelToStr(2, 1) + " GPS", 0},
        {"Magellan without model", 4, 0, 2, TransferChoice::GPS | TransferChoice::Magellan, false,
         false, magellan + " " + NavMsgDeviceModelToStr(4, 1) + " GPS", 0},
        {"Magellan model 2", 4, 2, 2, TransferChoice::Magellan, true, false, QString(), 2},
        {"Valsat model 3", 6, 3, 2, TransferChoice::GPS, true, false,
         NavMsgDeviceBrandToStr(6) + " GPS", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TFrameTransferSelectDevice &page = Open(c.brand, c.model, c.protocol);
        EXPECT_EQ(page.Choices(), c.choices);
        EXPECT_EQ(page.IsSingleChoice(), c.single);
        EXPECT_EQ(!page.PanelGarmin->isHidden(), c.note);
        EXPECT_EQ(page.NeedsGarminProtocol(), c.note);
        EXPECT_EQ(page.PanelGPS->height(), c.note ? 80 : 20);
        // A null caption means the GPS radio text is not checked for that case.
        if (!c.caption.isNull()) {
            EXPECT_EQ(page.RadioButtonGPS->text(), c.caption);
        }
        EXPECT_EQ(page.GetChoice(), c.choice);
        // The third panel stays hidden until UpdateChoices is called with true.
        EXPECT_EQ(page.PanelTimex->isHidden(), true);
    }
}

TEST_F(TransferSelectDevicePage, ModelChoiceListsModelsFromOne) {
    TFrameTransferSelectDevice &page = Open(2, 0);
    const int32_t count = NavMsgGetDeviceModelCount(2);
    // Model 0 is not offered, so the list holds models 1 to count - 1, and the first entry is
    // model 1.
    ASSERT_EQ(page.ComboBoxModels->count(), count - 1);
    EXPECT_EQ(page.ComboBoxModels->currentIndex(), 0);
    EXPECT_EQ(page.ComboBoxModels->itemText(0), NavMsgDeviceModelToStr(2, 1));
    EXPECT_EQ(page.GetSelectedModel(), 1);
    EXPECT_TRUE(page.ComboBoxModels->isEnabled());
    EXPECT_TRUE(page.LabelSelectModel->text().contains(NavMsgDeviceBrandToStr(2)));
}

TEST_F(TransferSelectDevicePage, UnknownBrandOffersNothingAndSaysSo) {
    // Brand 9 has no transfer device, so the page explains this and hides every panel.
    TFrameTransferSelectDevice &page = Open(9, 0);
    EXPECT_FALSE(page.HasChoices());
    EXPECT_FALSE(page.IsSingleChoice());
    EXPECT_EQ(page.LabelInformation->text(), "No transfer device is available for this GPS.");
    for (QWidget *p : {page.PanelGPS, page.PanelSelectModel, page.PanelMagellan, page.PanelTimex})
        EXPECT_TRUE(p->isHidden());
    page.ArrangePanels();  // nothing to place, and no division by zero
}

TEST_F(TransferSelectDevicePage, StorageDevicesListedFromTheLastWithInternalFlashPreselected) {
    // Per the expected texts, the third field decides the drive text: 1 is internal flash, 2 is an
    // SD card, 0 is a plain drive. The last field is the ID.
    Devices = {{"/media/sd", "Triton", 2, 7}, {"/media/int", "Triton", 1, 8}};
    TFrameTransferSelectDevice &page = Open(4, 2);
    ASSERT_EQ(page.ComboBoxMagellanDevices->count(), 2);
    EXPECT_EQ(page.ComboBoxMagellanDevices->itemText(0),
              "Magellan Triton (internal flash memory in drive /media/int)");
    EXPECT_EQ(page.ComboBoxMagellanDevices->itemText(1), "Magellan Triton (SD card in drive /media/sd)");
    EXPECT_EQ(page.ComboBoxMagellanDevices->currentIndex(), 0);
    ASSERT_NE(page.GetSelectedMagellanDevice(), nullptr);
    EXPECT_EQ(page.GetSelectedMagellanDevice()->ID, 8u);
    EXPECT_FALSE(page.IsSingleChoice());
    EXPECT_TRUE(page.ComboBoxMagellanDevices->isEnabled());

    Devices = {{"/media/x", "Meridian", 0, 3}};
    // Clicking update asks the factory again, so the changed Devices list is read.
    page.ButtonMagellanUpdate->click();
    ASSERT_EQ(page.ComboBoxMagellanDevices->count(), 1);
    EXPECT_EQ(page.ComboBoxMagellanDevices->itemText(0), "Magellan Meridian (drive /media/x)");

    Devices.clear();
    page.ButtonMagellanUpdate->click();
    ASSERT_EQ(page.ComboBoxMagellanDevices->count(), 1);
    // An empty list shows one placeholder entry, disables the box, and leaves no selected device.
    EXPECT_EQ(page.ComboBoxMagellanDevices->itemText(0), "<No Magellan device found>");
    EXPECT_FALSE(page.ComboBoxMagellanDevices->isEnabled());
    EXPECT_EQ(page.GetSelectedMagellanDevice(), nullptr);
}

TEST_F(TransferSelectDevicePage, LibraryListWithoutAMountedReceiverOffersNone) {
    // With no factory, the page uses the library's own lookup. The mount list points to a file in
    // a fresh temporary folder, so no receiver is mounted. The list is reset as soon as the page
    // is built.
    SetMglDeviceListFactory({});
    kv::SetMglMountList(testsupport::MakeTempDir(QStringLiteral("no-mounts")) + QStringLiteral("/mounts"));
    TFrameTransferSelectDevice &page = Open(4, 2);
    kv::SetMglMountList(QString());
    EXPECT_EQ(page.ComboBoxMagellanDevices->itemText(0), "<No Magellan device found>");
    EXPECT_EQ(page.GetSelectedMagellanDevice(), nullptr);
    // Reading from a path that is not mounted returns NotFound.
    EXPECT_EQ(MagellanReadData("/media/x-not-mounted", nullptr, NavMsgTransfer::RequestWaypoints), KvErr::NotFound);
}

TEST_F(TransferSelectDevicePage, PanelsShareTheSpaceBelowTheInformation) {
    struct Case {
        const char *name;
        int32_t brand, model;
        bool timex;
        // Member pointers, so that each case can name panels on a page that is only built inside
        // the loop.
        std::vector<QWidget *TFrameTransferSelectDevice::*> panels;
    };
    const Case cases[] = {
        {"one", 1, 0, false, {&TFrameTransferSelectDevice::PanelGPS}},
        {"two", 4, 0, false, {&TFrameTransferSelectDevice::PanelGPS, &TFrameTransferSelectDevice::PanelMagellan}},
        {"three", 4, 0, true,
         {&TFrameTransferSelectDevice::PanelGPS, &TFrameTransferSelectDevice::PanelMagellan,
          &TFrameTransferSelectDevice::PanelTimex}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TFrameTransferSelectDevice &page = Open(c.brand, c.model);
        page.UpdateChoices(c.timex);
        page.TabSheetDevice->resize(460, 291);
        page.ArrangePanels();
        const int info = page.PanelInformation->height();
        // The height left below the information is split into equal slots, one per panel, and each
        // panel is centred in its slot. For example, with an information height of 91 and two
        // panels, each slot is 100, so panel k sits at 91 + 100k + (100 - height)/2.
        const int slot = (291 - info) / int(c.panels.size());
        for (size_t k = 0; k < c.panels.size(); ++k) {
            QWidget *p = page.*(c.panels[k]);
            EXPECT_EQ(p->y(), info + int(k) * slot + (slot - p->height()) / 2);
        }
    }
}

TEST_F(TransferSelectDevicePage, ScreenshotsByDayAndNight) {
    Devices = {{"/media/int", "Triton", 1, 8}};
    TFrameTransferSelectDevice &page = Open(4, 0);
    page.UpdateChoices(true);
    SaveDayAndNight(&page, QStringLiteral("download-device"));
    // Open replaces the page, so the earlier page reference is no longer valid, and Page is used
    // instead.
    Open(3, 0, 2);
    SaveDayAndNight(Page.get(), QStringLiteral("download-device-garmin-note"));
    EXPECT_FALSE(Page->ImageGarminNote->pixmap().isNull());
}
