// The route manager: every route of every waypoint database under its group, with check
// boxes for chart visibility, and the commands to rename, copy, regroup and delete routes
// or to pick one to select, find or navigate. Copies, renames, regroupings and deletions
// take effect at once; the visibility and the collapsed groups are applied when the dialog
// closes, whatever closed it. GUI thread.
#pragma once

#include "base/forms/KvForms.h"
#include "base/forms/RefillHold.h"
#include "navenv/ObjectReleases.h"

#include <KvLibNav6/KvWaypoints.h>

#include <QString>

#include <functional>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTreeView;
class TListViewPopup;
class TMarivoNavEnv;
class TRouteManagerModel;
struct TRouteNodeData;
struct TNavNotification;

namespace RouteManagerAction {
inline constexpr uint8_t None = 0, Select = 1, Find = 2, Start = 3;
}

// Action 1: select the route (deselect when it is the selected route), 2: show it on the
// chart, 3: start navigating it; 0 none. Route is nil with action 0.
struct TRouteManagerResult {
    uint8_t Action = RouteManagerAction::None;
    // Kept: the caller may run events (a message box) before it uses the route.
    TKeptObject<IWptRoute> Route{nullptr};
};

class TFormRouteManager : public TFormScaled {
    Q_OBJECT
public:
    TFormRouteManager(TMarivoNavEnv &env, QWidget *owner = nullptr);
    ~TFormRouteManager() override;

    // Shows the dialog; on return the environment's visible routes are those checked, the
    // expanded state of every group is stored, and result says what to do. Returns the
    // result's action.
    static uint8_t Execute(TMarivoNavEnv &env, TRouteManagerResult &result, QWidget *owner = nullptr);

    // Runs the dialog instead of exec (tests); returns the dialog result and the previous.
    using TPrompter = std::function<int(TFormRouteManager &form)>;
    static TPrompter SetPrompter(TPrompter prompter);

    // Settings key of the groups' expanded states (value name = group name).
    static QString GroupsKey();

    // Rebuilds the list from the databases; the groups stay folded as they are and the routes
    // still listed stay selected (the first time, the groups are folded as stored).
    void BuildRouteList();
    void UpdateButtons();
    // The route rows selected, as their nodes, in list order. Valid until the list changes:
    // an action that shows something keeps their GUIDs (SelectedGuids) instead.
    std::vector<TRouteNodeData *> SelectedRoutes() const;
    std::vector<TGUID> SelectedGuids() const;
    TRouteNodeData *FocusedRoute() const;
    // The route Select, Find, Start and Copy act on: the one selected route, as the buttons
    // are judged; nullptr unless exactly one route is selected.
    TRouteNodeData *ChosenRoute() const;
    void CopyRoute(bool reversed);
    void StartStop();
    void FindRoute();
    void SelectRoute();
    void ChooseGroup();
    void DeleteRoutes();
    // Writes the expanded state of every group row; the checked routes become visible.
    void ApplyOnClose();

    TRouteManagerModel *Model() const { return FModel; }
    int HotRow() const { return FHotRow; }
    int PressedRow() const { return FPressedRow; }
    const TRouteManagerResult &Result() const { return FResult; }
    bool IsActive(const TRouteNodeData &node) const;
    bool IsEdited(const TRouteNodeData &node) const;
    bool IsSelected(const TRouteNodeData &node) const;

    QWidget *PanelInformation;
    QLabel *ImageInformation, *LabelInformation;
    QTreeView *ListView;
    QPushButton *ButtonStartStop, *ButtonFind, *ButtonSelect, *ButtonCopy, *ButtonGroup, *ButtonDelete;
    QPushButton *ButtonHelp, *ButtonClose;
    QMenu *PopupMenuCopy;
    QAction *MenuItemCopyRoute, *MenuItemCopyAndReverseRoute;
    TListViewPopup *ListPopup;

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    class TDelegate;
    void LoadLanguage();
    void BuildLayout();
    void Connect();
    void SortBy(int column);
    void CollapseStoredGroups();
    void FocusRow(const QModelIndex &index);
    void CloseWith(uint8_t action);
    void Rename(const TGUID &guid, const QString &name);
    bool CanHide(const TRouteNodeData &node) const;
    void HideRefused(const TRouteNodeData &node);
    // A route that went while the dialog is open (the own ship let go of its go-to as it
    // arrived, another window deleted one) leaves the list at once, or, while an action of the
    // dialog shows a question, once that action has ended.
    static void Notify(void *data, TNavNotification *n);
    void DropGoneRoutes();
    // The current row back on a selected route, where a refill took the current row away and
    // the view put it on a neighbour that is not selected.
    void KeepCurrentOnSelection();
    // What a rebuild keeps: the folded groups by name, the selected and the current route.
    struct TListState {
        std::vector<QString> Folded;
        std::vector<TGUID> Selected;
        TGUID Current{};
    };
    TListState ListState() const;
    void Restore(const TListState &state);
    // Whether the row is in sight: not in a folded group.
    bool Shown(const QModelIndex &row) const;
    // The routes of a group that was folded leave the selection.
    void LeaveFoldedGroup(const QModelIndex &group);
    int ButtonRowAt(const QPoint &pos) const;
    bool ViewportMouse(QEvent *e);

    TMarivoNavEnv &FEnv;
    TRouteManagerModel *FModel;
    TGUID FActive{}, FEdited{}, FSelected{};
    TRouteManagerResult FResult;
    int FHotRow = -1, FPressedRow = -1;
    bool FBuilt = false;
    TRefillHold FRefill;
};
