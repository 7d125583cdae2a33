// The waypoint properties page of the text import: the group, type and proximity the
// imported waypoints get, each chosen here or taken from the data. Completes the wizard's
// items in place. GUI thread only.
#pragma once

#include "base/forms/KvFrameScaled.h"
#include "base/txtformat/KvTxtFormat.h"
#include "navenv/ObjectReleases.h"

#include <KvLibNav6/KvWaypoints.h>

#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;
class TNumberEdit;

class TFrameImportPropertiesWaypoint : public TFrameScaled {
    Q_OBJECT
public:
    // userDatabase: finds the user waypoint database the waypoints go to; asked again when the
    // one shown is closed, and the page then offers the groups and types of the new one.
    explicit TFrameImportPropertiesWaypoint(std::function<IWptDatabase *()> userDatabase, QWidget *owner = nullptr);
    ~TFrameImportPropertiesWaypoint() override;

    void SetGroupDataAvailable(bool available);
    void SetProximityDataAvailable(bool available);
    void SetTypeDataAvailable(bool available);
    bool Validate();
    void Apply(std::vector<TPointData> &items) const;

    // The group chosen on the page (nil for none or a group still to be made).
    IWptWaypointGroup *ChosenGroup() const;
    IWptWaypointType *ChosenType() const { return FType; }

    QRadioButton *GroupNone = nullptr, *GroupNew = nullptr, *GroupExisting = nullptr, *GroupData = nullptr;
    QRadioButton *TypeExisting = nullptr, *TypeData = nullptr;
    QRadioButton *ProxNone = nullptr, *ProxNew = nullptr, *ProxData = nullptr;
    QLineEdit *EditGroup = nullptr;
    QComboBox *ComboGroups = nullptr;
    TNumberEdit *EditProximity = nullptr;
    QPushButton *ButtonType = nullptr;
    QLabel *LabelTypeValue = nullptr;

private:
    void UpdateTexts();
    void FillGroups();
    void UpdateControls();
    void ShowType();
    void OnTypeClicked();
    // The groups and the type shown belong to the user database, which a chart update closes
    // and opens again: when any of them goes, the page fills itself anew from the database
    // found again, keeping the chosen group by its name.
    void Refill();

    std::function<IWptDatabase *()> FFindDatabase;
    TQueuedOnce FRefill;
    TKeptObject<IWptDatabase> FDatabase;
    TKeptObject<IWptWaypointType> FType;
    // The combo's groups, in its order; its item data is the index in here.
    std::vector<TKeptObject<IWptWaypointGroup>> FGroups;
    QLabel *FLabelInformation = nullptr, *FLabelType = nullptr, *FLabelProximity = nullptr,
           *FLabelGroup = nullptr, *FLabelUnit = nullptr;
    QWidget *FIcon = nullptr;
};
