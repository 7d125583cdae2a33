/*
 * Edits the settings for downloaded data. The waypoint part picks a waypoint type and a target
 * group, which can be existing, new by name, or none. The route part edits a radius in metres,
 * first read from the registry. The database comes from a callback. The database, type and target
 * group holders are each given a callback that posts a deferred Refill on FRefill rather than
 * running it at once. Refill finds the database again if it is gone, restores the default type,
 * rebuilds the group list and keeps the chosen group by name. When a new group is wanted, Validate
 * checks the name before CreateNewGroup makes the group.
 */
#include "exchange/FraDownloadProperties.h"

#include "base/controls/KvControls.h"
#include "base/controls/KvEdits.h"
#include "base/dialogs/KvMsgBox.h"
#include "base/dialogs/KvMsgIcons.h"
#include "base/graphics/KvNightScreen.h"
#include "base/registry/KvRegistry.h"
#include "base/waypoints/KvWaypoints.h"
#include "exchange/FraDownloadPropertiesTexts.h"
#include "navenv/WaypointTypeChooser.h"
#include "navenv/MarivoImages.h"

#include <KvLibNav6/KvAppReg.h>
#include <KvLibNav6/KvWaypoints.h>

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace DownloadPropertiesText;

namespace {

// Used when the registry holds no DefaultRadius value under Routes.
constexpr double DefaultRadiusM = 50.0;

// Sets bold on a copy of the label's font, so the label keeps its other font settings.
QLabel *Bold(const TLanguageStrings &text, QWidget *parent) {
    auto *label = new QLabel(LanguageText(text), parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

}  // namespace

// The database is found and its default type taken before BuildLayout. FillGroups and
// UpdateTypeLabel need both the database and the widgets.
TFrameDownloadProperties::TFrameDownloadProperties(QWidget *owner, std::function<IWptDatabase *()> userDatabase)
    : TFrameScaled(owner), FFindDatabase(std::move(userDatabase)),
      FDatabase([this] { FRefill.Post(this, [this] { Refill(); }); }),
      FWaypointType([this] { FRefill.Post(this, [this] { Refill(); }); }),
      FTargetGroup([this] { FRefill.Post(this, [this] { Refill(); }); }) {
    FDatabase = FFindDatabase();
    if (FDatabase) FWaypointType = FDatabase->GetManager()->GetDefaultWaypointType();
    setObjectName(QStringLiteral("FrameDownloadProperties"));
    BuildLayout();
    NightScreenAddImage(NightScreen(), ImageInformation);
    FillGroups();
    UpdateTypeLabel();
    UpdateEnabled();
    EditRadius->SetValue(RegReadDoubleDef(GetAppReg(), AppRegRoot::Product, QStringLiteral("Routes"),
                                          RegName(u"DefaultRadius"), DefaultRadiusM));
    ScaleToScreen();
}

TFrameDownloadProperties::~TFrameDownloadProperties() {
    NightScreenRemoveImage(NightScreen(), ImageInformation);
}

// The type row is grid row 0, and the group choice fills rows 1 to 5. With None checked at first,
// no group is targeted until the user picks one.
void TFrameDownloadProperties::BuildLayout() {
    resize(480, 340);
    auto *layout = new QVBoxLayout(this);
    auto *info = new QHBoxLayout;
    ImageInformation = new QLabel(this);
    ImageInformation->setPixmap(MsgIconLoad(2, false, 32));
    ImageInformation->setFixedSize(32, 32);
    LabelInformation = new QLabel(LanguageText(SInformation), this);
    LabelInformation->setWordWrap(true);
    info->addWidget(ImageInformation);
    info->addWidget(LabelInformation, 1);
    layout->addLayout(info);

    LabelWaypointProperties = Bold(SWaypointProperties, this);
    layout->addWidget(LabelWaypointProperties);
    auto *grid = new QGridLayout;
    grid->setContentsMargins(16, 0, 0, 0);
    LabelWaypointType = new QLabel(LanguageText(SType), this);
    PaintBoxIcon = new TPaintBoxEx(this);
    PaintBoxIcon->setFixedSize(24, 24);
    // A nil type draws with a nil icon rather than skipping the paint.
    PaintBoxIcon->OnPaint = [this](TPaintBoxEx *box, QPainter &p) {
        DrawBmp32Centered(FWaypointType ? FWaypointType->GetIcon() : nullptr, p, box->rect(), false,
                          0xFFFFFFFF, 0xFFDDDDDD, 3, 0.5f);
    };
    LabelTypeValue = new QLabel(this);
    ButtonType = new QPushButton(LanguageText(SSelectType), this);
    auto *type = new QHBoxLayout;
    type->addWidget(PaintBoxIcon);
    type->addWidget(LabelTypeValue, 1);
    type->addWidget(ButtonType);
    grid->addWidget(LabelWaypointType, 0, 0);
    grid->addLayout(type, 0, 1);
    LabelWaypointGroup = new QLabel(LanguageText(SGroup), this);
    RadioButtonGroupExisting = new QRadioButton(LanguageText(SGroupExisting), this);
    ComboBoxWaypointGroups = new QComboBox(this);
    RadioButtonGroupNew = new QRadioButton(LanguageText(SGroupNew), this);
    EditWaypointGroup = new QLineEdit(this);
    RadioButtonGroupNone = new QRadioButton(LanguageText(SGroupNone), this);
    RadioButtonGroupNone->setChecked(true);
    grid->addWidget(LabelWaypointGroup, 1, 0);
    grid->addWidget(RadioButtonGroupExisting, 1, 1);
    grid->addWidget(ComboBoxWaypointGroups, 2, 1);
    grid->addWidget(RadioButtonGroupNew, 3, 1);
    grid->addWidget(EditWaypointGroup, 4, 1);
    grid->addWidget(RadioButtonGroupNone, 5, 1);
    layout->addLayout(grid);

    LabelRouteProperties = Bold(SRouteProperties, this);
    layout->addWidget(LabelRouteProperties);
    auto *radius = new QGridLayout;
    radius->setContentsMargins(16, 0, 0, 0);
    LabelRadiusInfo = new QLabel(LanguageText(SRadiusInfo), this);
    LabelRadius = new QLabel(LanguageText(SRadius), this);
    // The radius is kept between 1 and 10000 with one decimal and steps by 1.
    EditRadius = new TNumberEdit(this);
    EditRadius->SetEditType(etFloatFixed);
    EditRadius->SetDigits(1);
    EditRadius->SetMin(1.0);
    EditRadius->SetMax(10000.0);
    EditRadius->Step = 1.0;
    LabelRadiusUnit = new QLabel(QStringLiteral("m"), this);
    radius->addWidget(LabelRadiusInfo, 0, 0, 1, 3);
    radius->addWidget(LabelRadius, 1, 0);
    radius->addWidget(EditRadius, 1, 1);
    radius->addWidget(LabelRadiusUnit, 1, 2);
    radius->setColumnStretch(3, 1);
    layout->addLayout(radius);
    layout->addStretch(1);

    // activated fires only on a user choice, not on the setCurrentIndex calls in FillGroups and
    // Refill. That is why Refill calls GroupClicked itself.
    for (QRadioButton *b : {RadioButtonGroupExisting, RadioButtonGroupNew, RadioButtonGroupNone})
        connect(b, &QRadioButton::clicked, this, [this] { GroupClicked(); });
    connect(ComboBoxWaypointGroups, &QComboBox::activated, this, [this] { ChooseGroup(ComboGroup()); });
    connect(ButtonType, &QPushButton::clicked, this, [this] { ButtonTypeClick(); });
}

// Leaves out the ungrouped group and read-only groups. Each combo entry stores its index in
// FGroups, so the combo and FGroups must always be rebuilt together, as they are here. With no
// groups there is no current entry and ComboGroup gives nil.
void TFrameDownloadProperties::FillGroups() {
    ComboBoxWaypointGroups->clear();
    FGroups.clear();
    for (int32_t i = 0; FDatabase && i < FDatabase->GetWaypointGroupCount(); ++i) {
        IWptWaypointGroup *g = FDatabase->GetWaypointGroup(i);
        if (g->IsUngrouped() || g->IsReadOnly()) continue;
        ComboBoxWaypointGroups->addItem(WptObjectGetName(g), int(FGroups.size()));
        FGroups.emplace_back(g);
    }
    ComboBoxWaypointGroups->setCurrentIndex(0);
}

IWptWaypointGroup *TFrameDownloadProperties::ComboGroup() const {
    const QVariant data = ComboBoxWaypointGroups->currentData();
    // An entry without data counts as -1, and the bounds check turns that, or any stale index,
    // into nil.
    const int i = data.isValid() ? data.toInt() : -1;
    return i >= 0 && i < int(FGroups.size()) ? FGroups[size_t(i)].get() : nullptr;
}

void TFrameDownloadProperties::ChooseGroup(IWptWaypointGroup *group) {
    FTargetGroup = group;
    // The name is kept so Refill can find the same group again after the list is rebuilt.
    FTargetGroupName = group ? WptObjectGetName(group) : QString();
}

void TFrameDownloadProperties::Refill() {
    // A newly found database does not keep the old type, so the type is dropped and the default is
    // taken below.
    if (!FDatabase) {
        FDatabase = FFindDatabase();
        FWaypointType = nullptr;
    }
    if (FDatabase && !FWaypointType) FWaypointType = FDatabase->GetManager()->GetDefaultWaypointType();
    // Checked before FillGroups, because the rebuild resets the combo to its first entry.
    const bool wasChosen = !FTargetGroupName.isEmpty() && RadioButtonGroupExisting->isChecked();
    FillGroups();
    if (wasChosen) {
        // For example, if "Harbours" was chosen and still exists, it is selected again. If it is
        // gone, the None radio is checked, and GroupClicked then sets the target to nil.
        const int at = ComboBoxWaypointGroups->findText(FTargetGroupName);
        if (at >= 0) ComboBoxWaypointGroups->setCurrentIndex(at);
        // A group of that name is no longer there: the downloaded waypoints get none rather
        // than one the user did not choose.
        if (at < 0) RadioButtonGroupNone->setChecked(true);
    }
    GroupClicked();
    PaintBoxIcon->update();
    UpdateTypeLabel();
}

// With New checked the target is left as it is, because CreateNewGroup sets it later.
void TFrameDownloadProperties::GroupClicked() {
    if (RadioButtonGroupNone->isChecked())
        ChooseGroup(nullptr);
    else if (RadioButtonGroupExisting->isChecked())
        ChooseGroup(ComboGroup());
    UpdateEnabled();
}

// Existing is enabled only when there is a group to pick. The combo and the name edit each follow
// their own radio, and all of them also follow FWaypointPart. The route controls follow only
// FRoutePart.
void TFrameDownloadProperties::UpdateEnabled() {
    const bool w = FWaypointPart;
    for (QWidget *c : std::initializer_list<QWidget *>{ButtonType, LabelTypeValue, LabelWaypointProperties,
                                                       LabelWaypointGroup, LabelWaypointType,
                                                       RadioButtonGroupNew, RadioButtonGroupNone})
        c->setEnabled(w);
    RadioButtonGroupExisting->setEnabled(w && ComboBoxWaypointGroups->count() > 0);
    ComboBoxWaypointGroups->setEnabled(w && RadioButtonGroupExisting->isChecked());
    EditWaypointGroup->setEnabled(w && RadioButtonGroupNew->isChecked());
    for (QWidget *c : std::initializer_list<QWidget *>{EditRadius, LabelRadiusUnit, LabelRouteProperties,
                                                       LabelRadius, LabelRadiusInfo})
        c->setEnabled(FRoutePart);
}

void TFrameDownloadProperties::ButtonTypeClick() {
    // The chooser works on a copy, so a cancelled choice leaves the current type as it was.
    IWptWaypointType *type = FWaypointType;
    if (!FDatabase || !ChooseWaypointType(type, FDatabase, 2, this)) return;
    FWaypointType = type;
    PaintBoxIcon->update();
    UpdateTypeLabel();
}

void TFrameDownloadProperties::UpdateTypeLabel() {
    // The default-type text is shown both for no type and for the manager's default type.
    LabelTypeValue->setText(!FWaypointType || FWaypointType->IsDefault()
                                ? LanguageText(SDefaultType)
                                : WptObjectGetName(FWaypointType));
}

double TFrameDownloadProperties::GetRadius() const { return double(EditRadius->Value()); }

// Does nothing when the value is unchanged, and so does SetRoutePartEnabled.
void TFrameDownloadProperties::SetWaypointPartEnabled(bool enabled) {
    if (enabled == FWaypointPart) return;
    FWaypointPart = enabled;
    UpdateEnabled();
}

void TFrameDownloadProperties::SetRoutePartEnabled(bool enabled) {
    if (enabled == FRoutePart) return;
    FRoutePart = enabled;
    UpdateEnabled();
}

bool TFrameDownloadProperties::WantsNewGroup() const { return RadioButtonGroupNew->isChecked(); }

// Only the new-group mode has something to check: an empty name shows an error and returns false.
bool TFrameDownloadProperties::Validate() {
    if (!WantsNewGroup()) return true;
    if (EditWaypointGroup->text().isEmpty()) {
        MsgBox(LanguageText(SNoGroupName), mtError, MsgButtons({mbOK}));
        return false;
    }
    return true;
}

// err is 0 unless there is no database, which gives KvErr::Failed and nil, or naming the group
// sets it. The created group becomes the target and is returned even when naming sets err, so
// callers must read err.
IWptWaypointGroup *TFrameDownloadProperties::CreateNewGroup(int32_t &err) {
    err = 0;
    if (!FDatabase) {
        err = KvErr::Failed;
        return nullptr;
    }
    FTargetGroup = FDatabase->NewWaypointGroup(nullptr);
    WptObjectSetName(FTargetGroup, EditWaypointGroup->text(), err);
    return FTargetGroup;
}
