// The download properties page: the group choices, the new group's name check (the group
// itself is made only when the wizard asks), the radius default and the enabled parts.
#include "exchange/FraDownloadProperties.h"

#include "DataSelectFixture.h"
#include "base/controls/KvControls.h"
#include "base/controls/KvEdits.h"
#include "base/dialogs/KvMsgBox.h"
#include "base/registry/KvRegistry.h"
#include "routes/FrmWaypointEditType.h"

#include <KvLibNav6/KvAppReg.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>

namespace {

// Each test gets the data-select fixture's databases and a private settings store. Every message
// box is answered OK after its text is added to Shown, so a test can count and read what the page
// said.
class DownloadPropertiesPage : public dataselecttest::DataSelectFixture {
protected:
    void SetUp() override {
        DataSelectFixture::SetUp();
        ASSERT_TRUE(Store.Opened());
        // The prompter captures this, which is why TearDown puts back an empty prompter before the
        // fixture goes away.
        SetMsgBoxPrompter([this](TMessageForm &form) {
            Shown << form.MessageLabel()->text();
            return mrOk;
        });
    }
    void TearDown() override { SetMsgBoxPrompter({}); }
    // Counting Harbour's waypoint groups before and after shows whether the page made a group
    // itself.
    int GroupCount() const { return Harbour->GetWaypointGroupCount(); }

    testsupport::TPrivateSettingsStore Store;
    QStringList Shown;
};

}  // namespace

TEST_F(DownloadPropertiesPage, NewGroupNeedsANameAndIsMadeOnlyWhenAsked) {
    // The page is given a function that returns the database, not the database itself.
    TFrameDownloadProperties page(nullptr, [this] { return Harbour; });
    const int before = GroupCount();
    QTest::mouseClick(page.RadioButtonGroupNew, Qt::LeftButton);
    EXPECT_TRUE(page.EditWaypointGroup->isEnabled());
    // With New chosen and the name empty, validation fails and shows exactly one message.
    EXPECT_FALSE(page.Validate());
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].startsWith("You have not entered a waypoint group name."));
    page.EditWaypointGroup->setText("Downloaded");
    EXPECT_TRUE(page.Validate());
    // A second Validate is still true and, as the next line checks, adds no group either.
    EXPECT_TRUE(page.Validate());
    EXPECT_EQ(GroupCount(), before) << "validating makes no group";
    EXPECT_TRUE(page.WantsNewGroup());
    // err starts at -1, so reading 0 afterwards shows that CreateNewGroup wrote it.
    int32_t err = -1;
    IWptWaypointGroup *g = page.CreateNewGroup(err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(GroupCount(), before + 1);
    EXPECT_EQ(page.TargetGroup(), g);
    EXPECT_EQ(WptObjectGetName(g), "Downloaded");
}

// Two groups are added, so the combo holds two entries; index 1 is Bridges, as the check on
// TargetGroup shows.
TEST_F(DownloadPropertiesPage, ExistingAndNoGroupChoices) {
    Group(Harbour, "Moorings");
    IWptWaypointGroup *bridges = Group(Harbour, "Bridges");
    TFrameDownloadProperties page(nullptr, [this] { return Harbour; });
    // A new page starts with no group chosen, and the combo stays disabled until Existing is
    // chosen.
    EXPECT_TRUE(page.RadioButtonGroupNone->isChecked());
    EXPECT_EQ(page.TargetGroup(), nullptr);
    ASSERT_EQ(page.ComboBoxWaypointGroups->count(), 2);
    EXPECT_TRUE(page.RadioButtonGroupExisting->isEnabled());
    EXPECT_FALSE(page.ComboBoxWaypointGroups->isEnabled());
    page.ComboBoxWaypointGroups->setCurrentIndex(1);
    QTest::mouseClick(page.RadioButtonGroupExisting, Qt::LeftButton);
    EXPECT_TRUE(page.ComboBoxWaypointGroups->isEnabled());
    EXPECT_EQ(page.TargetGroup(), bridges);
    // Going to None and back to Existing keeps the combo's choice, so Bridges comes back.
    QTest::mouseClick(page.RadioButtonGroupNone, Qt::LeftButton);
    EXPECT_EQ(page.TargetGroup(), nullptr);
    QTest::mouseClick(page.RadioButtonGroupExisting, Qt::LeftButton);
    EXPECT_EQ(page.TargetGroup(), bridges);
    EXPECT_TRUE(page.Validate());
    EXPECT_TRUE(Shown.isEmpty());
}

// Import has no waypoint groups, so Existing is disabled and the radius falls back to 50 when
// nothing is stored.
TEST_F(DownloadPropertiesPage, WithoutGroupsOrStoredRadiusAndPartsDisabled) {
    TFrameDownloadProperties page(nullptr, [this] { return Import; });
    EXPECT_FALSE(page.RadioButtonGroupExisting->isEnabled());
    EXPECT_DOUBLE_EQ(page.GetRadius(), 50.0);
    EXPECT_TRUE(page.WaypointType()->IsDefault());
    EXPECT_EQ(page.LabelTypeValue->text(), "Default type");
    // The waypoint part switches the type button and the group choices; the route part switches
    // only the radius edit. Each switch leaves the other part alone.
    page.SetWaypointPartEnabled(false);
    EXPECT_FALSE(page.ButtonType->isEnabled());
    EXPECT_FALSE(page.RadioButtonGroupNew->isEnabled());
    EXPECT_TRUE(page.EditRadius->isEnabled());
    page.SetRoutePartEnabled(false);
    EXPECT_FALSE(page.EditRadius->isEnabled());
    page.SetWaypointPartEnabled(true);
    EXPECT_TRUE(page.ButtonType->isEnabled());

    int32_t err = -1;
    // The stored radius is read when a page is built, so a second page is needed to see 120.
    RegWriteDouble(GetAppReg(), AppRegRoot::Product, QStringLiteral("Routes"), RegName(u"DefaultRadius"), 120.0, err);
    ASSERT_EQ(err, 0);
    TFrameDownloadProperties stored(nullptr, [this] { return Import; });
    EXPECT_DOUBLE_EQ(stored.GetRadius(), 120.0);
}

TEST_F(DownloadPropertiesPage, TypeChosenInTheChooser) {
    IWptWaypointType *buoy = Type(Harbour, "Buoy", Qt::red);
    // The chooser selects Buoy's row and accepts; the old prompter is put back right after the
    // click.
    auto old = TFormWaypointEditType::SetPrompter([buoy](TFormWaypointEditType &form) {
        const QModelIndex row = form.IndexOf(buoy);
        EXPECT_TRUE(row.isValid());
        if (row.isValid())
            form.ListView->selectionModel()->select(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        return int(QDialog::Accepted);
    });
    TFrameDownloadProperties page(nullptr, [this] { return Harbour; });
    page.ButtonType->click();
    TFormWaypointEditType::SetPrompter(old);
    EXPECT_EQ(page.WaypointType(), buoy);
    EXPECT_EQ(page.LabelTypeValue->text(), "Buoy");
}
