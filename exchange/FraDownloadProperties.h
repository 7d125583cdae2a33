// The properties page of the GPS download wizard: the waypoint type and the waypoint group
// the downloaded waypoints get, and the radius of every point of the downloaded routes.
// A new group is only named here; the wizard creates it with CreateNewGroup once the merge
// has succeeded, so a cancelled or failed download leaves no empty group behind.
// GUI thread only.
#pragma once

#include "base/forms/KvFrameScaled.h"
#include "navenv/ObjectReleases.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class IWptDatabase;
class IWptWaypointGroup;
class IWptWaypointType;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TNumberEdit;
class TPaintBoxEx;

class TFrameDownloadProperties : public TFrameScaled {
    Q_OBJECT
public:
    // userDatabase: finds the user database the download goes into (not owned); asked again
    // when the one shown is closed, and the page then offers the groups and types of the new.
    TFrameDownloadProperties(QWidget *owner, std::function<IWptDatabase *()> userDatabase);
    ~TFrameDownloadProperties() override;

    // Metres.
    double GetRadius() const;
    void SetWaypointPartEnabled(bool enabled);
    void SetRoutePartEnabled(bool enabled);
    // False, after a message, when a new group is asked for without a name.
    bool Validate();

    // Owned by the database or its manager.
    IWptWaypointType *WaypointType() const { return FWaypointType; }
    // The chosen existing group, or after CreateNewGroup the new one; nullptr for none.
    IWptWaypointGroup *TargetGroup() const { return FTargetGroup; }
    bool WantsNewGroup() const;
    // Creates and names the new group in the database; err from the naming.
    IWptWaypointGroup *CreateNewGroup(int32_t &err);

    QLabel *ImageInformation, *LabelInformation;
    QLabel *LabelWaypointProperties, *LabelWaypointType, *LabelTypeValue, *LabelWaypointGroup;
    TPaintBoxEx *PaintBoxIcon;
    QPushButton *ButtonType;
    QRadioButton *RadioButtonGroupNew, *RadioButtonGroupExisting, *RadioButtonGroupNone;
    QLineEdit *EditWaypointGroup;
    QComboBox *ComboBoxWaypointGroups;
    QLabel *LabelRouteProperties, *LabelRadiusInfo, *LabelRadius, *LabelRadiusUnit;
    TNumberEdit *EditRadius;

private:
    void BuildLayout();
    void FillGroups();
    void UpdateEnabled();
    void GroupClicked();
    void ButtonTypeClick();
    void UpdateTypeLabel();

    // The groups and the type shown belong to the user database, which a chart update closes
    // and opens again: when any of them goes, the page fills itself anew from the database
    // found again, choosing the group of the same name if there is one.
    void Refill();
    IWptWaypointGroup *ComboGroup() const;
    void ChooseGroup(IWptWaypointGroup *group);

    std::function<IWptDatabase *()> FFindDatabase;
    TQueuedOnce FRefill;
    TKeptObject<IWptDatabase> FDatabase;
    TKeptObject<IWptWaypointType> FWaypointType;
    TKeptObject<IWptWaypointGroup> FTargetGroup;
    QString FTargetGroupName;
    // The combo's groups, in its order; its item data is the index in here.
    std::vector<TKeptObject<IWptWaypointGroup>> FGroups;
    bool FWaypointPart = true, FRoutePart = true;
};
