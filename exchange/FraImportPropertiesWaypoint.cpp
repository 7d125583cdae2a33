/*
 * A page of the import wizard where the user chooses how imported waypoints get their type,
 * proximity and group, each through its own radio group. The "from data" buttons are enabled or
 * disabled by the wizard through the three SetXDataAvailable calls. The database is found through
 * a callback and held, together with the chosen type, as a kept object. When either one is
 * released, a Refill is posted that looks up the database again, falls back to the default type
 * and rebuilds the group list, keeping the chosen group by its name. Validate is checked before
 * Apply writes the choices into each item.
 */
#include "exchange/FraImportPropertiesWaypoint.h"

#include "base/controls/KvEdits.h"
#include "base/dialogs/KvMsgBox.h"
#include "base/waypoints/KvWaypoints.h"
#include "exchange/FraImportPropertiesTexts.h"
#include "exchange/FraImportShared.h"
#include "navenv/WaypointTypeChooser.h"
#include "navenv/MarivoImages.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace ImportPropertiesText;

namespace {

// The chosen type's icon on a checkerboard.
class TIconBox : public QWidget {
public:
    // Holds a reference to the page's type rather than a copy, so a call to update() shows
    // whatever type the page holds at that moment.
    TIconBox(const TKeptObject<IWptWaypointType> &type, QWidget *parent) : QWidget(parent), FType(type) {
        setFixedSize(40, 40);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        DrawBmp32Centered(FType ? FType->GetIcon() : nullptr, p, rect(), false, 0xFFDDDDDDu, 0xFFFFFFFFu, 3,
                          0.5f);
    }

private:
    const TKeptObject<IWptWaypointType> &FType;
};


}  // namespace

// Both kept objects post Refill through the same FRefill instead of calling it within their
// release callback.
TFrameImportPropertiesWaypoint::TFrameImportPropertiesWaypoint(std::function<IWptDatabase *()> userDatabase,
                                                               QWidget *owner)
    : TFrameScaled(owner), FFindDatabase(std::move(userDatabase)),
      FDatabase([this] { FRefill.Post(this, [this] { Refill(); }); }),
      FType([this] { FRefill.Post(this, [this] { Refill(); }); }) {
    // A type is taken only when a database and its manager exist. Otherwise the type stays empty
    // until Refill finds a database.
    FDatabase = FFindDatabase ? FFindDatabase() : nullptr;
    if (IWptManager *m = FDatabase ? FDatabase->GetManager() : nullptr) FType = m->GetDefaultWaypointType();
    auto *layout = new QVBoxLayout(this);
    FLabelInformation = new QLabel(this);
    layout->addWidget(FLabelInformation);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);

    FLabelType = ImportBoldLabel(this);
    grid->addWidget(FLabelType, 0, 0, 1, 4);
    TypeExisting = new QRadioButton(this);
    TypeData = new QRadioButton(this);
    TypeExisting->setChecked(true);
    ButtonType = new QPushButton(this);
    // The icon box is given FType, which the database lookup above has already set.
    FIcon = new TIconBox(FType, this);
    LabelTypeValue = new QLabel(this);
    grid->addWidget(TypeExisting, 1, 0);
    grid->addWidget(ButtonType, 1, 1);
    grid->addWidget(FIcon, 1, 2);
    grid->addWidget(LabelTypeValue, 1, 3);
    grid->addWidget(TypeData, 2, 0, 1, 4);
    auto *types = new QButtonGroup(this);
    // The button group makes the two type choices exclusive. Toggling updates the enabled controls
    // and the shown type name.
    for (QRadioButton *b : {TypeExisting, TypeData}) {
        types->addButton(b);
        connect(b, &QRadioButton::toggled, this, [this] {
            UpdateControls();
            ShowType();
        });
    }
    connect(ButtonType, &QPushButton::clicked, this, &TFrameImportPropertiesWaypoint::OnTypeClicked);

    FLabelProximity = ImportBoldLabel(this);
    grid->addWidget(FLabelProximity, 3, 0, 1, 4);
    ProxNone = new QRadioButton(this);
    ProxNew = new QRadioButton(this);
    ProxData = new QRadioButton(this);
    ProxNone->setChecked(true);
    // Proximity is a whole number of metres, from 0 to 10000.
    EditProximity = new TNumberEdit(this);
    EditProximity->SetEditType(etIntDecimal);
    EditProximity->SetMin(0);
    EditProximity->SetMax(10000);
    EditProximity->Step = 1;
    FLabelUnit = new QLabel(QStringLiteral("m"), this);
    grid->addWidget(ProxNone, 4, 0, 1, 4);
    grid->addWidget(ProxNew, 5, 0);
    grid->addWidget(EditProximity, 5, 1);
    grid->addWidget(FLabelUnit, 5, 2);
    grid->addWidget(ProxData, 6, 0, 1, 4);
    auto *prox = new QButtonGroup(this);
    for (QRadioButton *b : {ProxNone, ProxNew, ProxData}) {
        prox->addButton(b);
        connect(b, &QRadioButton::toggled, this, [this] { UpdateControls(); });
    }

    FLabelGroup = ImportBoldLabel(this);
    grid->addWidget(FLabelGroup, 7, 0, 1, 4);
    GroupData = new QRadioButton(this);
    GroupNew = new QRadioButton(this);
    GroupExisting = new QRadioButton(this);
    GroupNone = new QRadioButton(this);
    GroupNone->setChecked(true);
    EditGroup = new QLineEdit(this);
    ComboGroups = new QComboBox(this);
    grid->addWidget(GroupData, 8, 0, 1, 4);
    grid->addWidget(GroupNew, 9, 0);
    grid->addWidget(EditGroup, 9, 1, 1, 3);
    grid->addWidget(GroupExisting, 10, 0);
    grid->addWidget(ComboGroups, 10, 1, 1, 3);
    grid->addWidget(GroupNone, 11, 0, 1, 4);
    auto *groups = new QButtonGroup(this);
    for (QRadioButton *b : {GroupData, GroupNew, GroupExisting, GroupNone}) {
        groups->addButton(b);
        connect(b, &QRadioButton::toggled, this, [this] { UpdateControls(); });
    }
    // Column 3 takes the spare width, so the type name, the group edit and the group combo grow
    // with the page.
    grid->setColumnStretch(3, 1);
    layout->addStretch(1);

    // FillGroups must run before UpdateControls, because UpdateControls enables GroupExisting only
    // when the combo has entries.
    UpdateTexts();
    FillGroups();
    UpdateControls();
    ShowType();
    ScaleToScreen();
}

TFrameImportPropertiesWaypoint::~TFrameImportPropertiesWaypoint() = default;

void TFrameImportPropertiesWaypoint::UpdateTexts() {
    ButtonType->setText(LanguageText(SSelectType));
    FLabelInformation->setText(LanguageText(SWaypointInformation));
    FLabelProximity->setText(LanguageText(SProximity));
    FLabelGroup->setText(LanguageText(SGroup));
    FLabelType->setText(LanguageText(SType));
    GroupExisting->setText(LanguageText(SGroupExisting));
    GroupNew->setText(LanguageText(SGroupNew));
    GroupNone->setText(LanguageText(SGroupNone));
    GroupData->setText(LanguageText(SGroupData));
    ProxNew->setText(LanguageText(SProxNew));
    ProxNone->setText(LanguageText(SProxNone));
    ProxData->setText(LanguageText(SProxData));
    TypeExisting->setText(LanguageText(STypeExisting));
    TypeData->setText(LanguageText(STypeData));
    setWindowTitle(LanguageText(SWaypoints));
}

// Ungrouped and read-only groups are skipped. Each combo entry's data is its index in FGroups, not
// in the database. For example, database groups (ungrouped, A, read-only, B) give A the data 0 and
// B the data 1.
void TFrameImportPropertiesWaypoint::FillGroups() {
    ComboGroups->clear();
    FGroups.clear();
    if (!FDatabase) return;
    for (int32_t i = 0; i < FDatabase->GetWaypointGroupCount(); ++i) {
        IWptWaypointGroup *g = FDatabase->GetWaypointGroup(i);
        if (g->IsUngrouped() || g->IsReadOnly()) continue;
        ComboGroups->addItem(WptObjectGetName(g), int(FGroups.size()));
        FGroups.emplace_back(g);
    }
    // Selects the first group, or nothing when the list is empty.
    ComboGroups->setCurrentIndex(ComboGroups->count() > 0 ? 0 : -1);
}

// If the database is gone, it is looked up again and the type is dropped. The default type is then
// taken from whichever database is now held.
void TFrameImportPropertiesWaypoint::Refill() {
    if (!FDatabase) {
        FDatabase = FFindDatabase ? FFindDatabase() : nullptr;
        FType = nullptr;
    }
    if (!FType && FDatabase) FType = FDatabase->GetManager()->GetDefaultWaypointType();
    // The chosen group is remembered by its text, because the rebuilt list holds new entries.
    const QString chosen = ComboGroups->currentText();
    FillGroups();
    const int at = chosen.isEmpty() ? -1 : ComboGroups->findText(chosen);
    if (at >= 0) ComboGroups->setCurrentIndex(at);
    // The group chosen is no longer there: the waypoints get none rather than another one.
    if (at < 0 && GroupExisting->isChecked()) GroupNone->setChecked(true);
    UpdateControls();
    ShowType();
}

// GroupExisting is disabled when there are no groups, but its checked state is left as it is.
void TFrameImportPropertiesWaypoint::UpdateControls() {
    ButtonType->setEnabled(TypeExisting->isChecked());
    LabelTypeValue->setEnabled(TypeExisting->isChecked());
    ComboGroups->setEnabled(GroupExisting->isChecked());
    EditGroup->setEnabled(GroupNew->isChecked());
    EditProximity->setEnabled(ProxNew->isChecked());
    FLabelUnit->setEnabled(ProxNew->isChecked());
    GroupExisting->setEnabled(ComboGroups->count() > 0);
}

void TFrameImportPropertiesWaypoint::ShowType() {
    FIcon->update();
    if (!FType) {
        LabelTypeValue->clear();
        return;
    }
    // The default type shows a localized name. The tooltip shows the full name when the label is
    // too narrow for it.
    const QString name = FType->IsDefault() ? LanguageText(SDefaultType) : WptObjectGetName(FType);
    LabelTypeValue->setText(name);
    LabelTypeValue->setToolTip(name);
}

void TFrameImportPropertiesWaypoint::OnTypeClicked() {
    // The chooser works on a copy of the type, so FType changes only when the chooser reports
    // success.
    IWptWaypointType *type = FType;
    if (!FDatabase || !ChooseWaypointType(type, FDatabase, 2, this)) return;
    FType = type;
    ShowType();
}

// These only enable or disable the "from data" buttons. A button that is already checked stays
// checked.
void TFrameImportPropertiesWaypoint::SetGroupDataAvailable(bool available) { GroupData->setEnabled(available); }
void TFrameImportPropertiesWaypoint::SetProximityDataAvailable(bool available) { ProxData->setEnabled(available); }
void TFrameImportPropertiesWaypoint::SetTypeDataAvailable(bool available) { TypeData->setEnabled(available); }

// Returns null unless an existing group is checked and selected. The combo data is checked against
// the bounds of FGroups.
IWptWaypointGroup *TFrameImportPropertiesWaypoint::ChosenGroup() const {
    if (!GroupExisting->isChecked() || ComboGroups->currentIndex() < 0) return nullptr;
    const int i = ComboGroups->currentData().toInt();
    return i >= 0 && i < int(FGroups.size()) ? FGroups[size_t(i)].get() : nullptr;
}

bool TFrameImportPropertiesWaypoint::Validate() {
    // A name of blanks would silently give no group at all.
    if (!GroupNew->isChecked() || !EditGroup->text().trimmed().isEmpty()) return true;
    MsgBox(LanguageText(SNoGroupName), mtError, MsgButtons({mbOK}));
    return false;
}

// For each item: no group clears the name and GUID; a new group sets the trimmed name with an
// empty GUID; an existing group sets both the name and the GUID. Any other case keeps the name
// read from the file and clears the GUID.
void TFrameImportPropertiesWaypoint::Apply(std::vector<TPointData> &items) const {
    IWptWaypointGroup *group = ChosenGroup();
    const QString newGroup = EditGroup->text().trimmed();
    for (TPointData &item : items) {
        if (GroupNone->isChecked()) {
            item.GroupName.clear();
            item.GroupGUID = TGUID{};
        } else if (GroupNew->isChecked()) {
            item.GroupName = newGroup;
            item.GroupGUID = TGUID{};
        } else if (GroupExisting->isChecked() && group) {
            item.GroupName = WptObjectGetName(group);
            item.GroupGUID = *group->GetGUID();
        } else {
            item.GroupGUID = TGUID{};
        }
        // Without an existing type, the type name from the file is kept, the GUID is cleared and
        // the default flag is false.
        if (TypeExisting->isChecked() && FType) {
            item.TypeName = WptObjectGetName(FType);
            item.DefaultType = FType->IsDefault();
            item.TypeGUID = *FType->GetGUID();
        } else {
            item.TypeGUID = TGUID{};
            item.DefaultType = false;
        }
        // When proximity comes from the data, the item's value is left as it was read.
        if (ProxNone->isChecked()) item.ProximityM = 0.0;
        else if (ProxNew->isChecked()) item.ProximityM = double(EditProximity->GetIntValue());
    }
}
