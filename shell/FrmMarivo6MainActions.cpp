// The main window's actions and menu bar made from the action table, which actions may
// run, the action states taken from a snapshot and applied where they differ, the panel
// and toolbar show routines, and the texts of actions and menus.
#include "shell/FrmMarivo6Main.h"

#include "base/graphics/KvNightScreen.h"
#include "base/registry/KvRegistry.h"
#include "base/settings/KvRegDesktop.h"
#include "base/kvlib/KvProgInfo.h"
#include "chartview/NavViewerControl.h"
#include "chartview/FraViewer.h"
#include "shell/MarivoActionTable.h"
#include "shell/MarivoDockPanels.h"
#include "shell/MarivoMenuItem.h"
#include "navenv/MarivoNavEnv.h"

#include <KvLibNav6/KvLanguage.h>
#include <KvLibNav6/KvLogbook.h>

#include <QAction>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <algorithm>
#include <unordered_map>

namespace {


// The route toolbar's buttons, in order.
const char *const RouteToolbarActions[] = {
    "ActionRouteEditAdd",      "ActionRouteEditDelete",        "ActionRouteEditMove",
    "ActionRoutePointAdd",     "ActionRouteEditSettings",      "ActionRouteEditSettingsPoint",
    "ActionRouteEditOverview", "ActionRouteStart",        "ActionRouteNavigateTo"};

// Rows whose check mark the states decide: found once from a computation.
const std::vector<bool> &CheckableRows() {
    // Runs once, on the first call: a snapshot with only LayoutReady set is run through
    // ComputeActionStates, and each row's Checkable flag is kept in table order, so CreateActions
    // can index the result by row.
    static const std::vector<bool> rows = [] {
        TActionSnapshot s;
        s.LayoutReady = true;
        const TUiStates states = ComputeActionStates(s);
        std::vector<bool> r;
        for (const TActionState &a : states.Actions) r.push_back(a.Checkable);
        return r;
    }();
    return rows;
}

// The menu entry of a row: "MenuItem" and the action's name without "Action", where the
// entry has no name of its own.
QString MenuItemName(const char *action) {
    // Rows whose menu entry does not follow the naming rule below, keyed by the action's name.
    static const std::unordered_map<std::string_view, const char *> own = {
        {"ActionWaypointStructures", "MenuItemViewStructures"},
        {"ActionViewNightScreenDarker", "MenuItemViewNightDarken"},
        {"ActionViewNightScreenLighter", "MenuItemViewNightLighten"},
        {"ActionViewVideoViewer1", "MenuItemViewVideo1"},
        {"ActionViewVideoViewer2", "MenuItemViewVideo2"},
        {"ActionViewVideoViewerSOAD", "MenuItemViewVideoSOAD"},
        {"ActionRouteWWInfo", "MenuItemNavRouteWWInfo"},
        {"ActionInstrumentsInformation", "MenuItemInstrumentsInfo"},
        {"ActionInstrumentsGPSProperties", "MenuItemInstrumentsProperties"},
        {"ActionInstrumentsGPSDownload", "MenuItemInstrumentsDownload"},
        {"ActionRouteStop", "MenuItemRouteCurrentStop"},
        {"ActionWaypointMark", "MenuItemWaypointMarkPosition"},
        {"ActionHelpLinkHelp", "MenuItemHelpContentsOnline"},
        {"ActionChartManager", "MenuItemChartManagerSingle"},
        {"ActionChartS57Update", "MenuItemS57ChartUpdate"}};
    const auto it = own.find(action);
    if (it != own.end()) return QString::fromLatin1(it->second);
    // Drops the six-letter "Action" prefix, so "ActionFileExit" gives "MenuItemFileExit".
    return QStringLiteral("MenuItem") + QString::fromLatin1(action).mid(6);
}

// Holds the dialogs that the next window takes in CreateActions. It is filled from
// ProgramDialogs() on the first call and is shared by every window of the program.
TMainDialogs &NextDialogs() {
    static TMainDialogs dialogs = ProgramDialogs();
    return dialogs;
}

}  // namespace

// Swaps the stored dialogs with the argument and returns the ones stored before. This changes only
// windows that run CreateActions afterwards; SetMainDialogs changes an existing window.
TMainDialogs TFormMarivo6Main::SetDialogs(TMainDialogs dialogs) {
    std::swap(NextDialogs(), dialogs);
    return dialogs;
}

// Builds one QAction per table row, in table order, so a row index is also an index into FActions,
// FSetupHidden and FAvailable. Menus need the filled FActions, so CreateMenus runs after the loop,
// and FAvailable is computed last, once the window's own handlers are registered.
void TFormMarivo6Main::CreateActions() {
    FDialogs = NextDialogs();
    const auto &table = ActionTable();
    const std::vector<bool> &checkable = CheckableRows();
    FActions.reserve(table.size());
    FSetupHidden.assign(table.size(), false);
    for (size_t i = 0; i < table.size(); ++i) {
        const TActionRow &row = table[i];
        // Both the text and the object name start as the row's name; ApplyActionState replaces the
        // text with the translated caption later.
        auto *action = new QAction(QString::fromLatin1(row.Name), this);
        action->setObjectName(QString::fromLatin1(row.Name));
        if (row.ShortCut) action->setShortcut(QKeySequence(QString::fromLatin1(row.ShortCut)));
        // A row is checkable if the table says AutoCheck or if the computed states give it a check
        // mark.
        action->setCheckable(row.AutoCheck || checkable[i]);
        action->setData(row.Tag);
        // Every action starts disabled; only ApplyActionState enables it, once the states are
        // computed.
        action->setEnabled(false);
        SetActionImage(action, row.ImageIndex);
        // The lambda captures the row index, so RunAction can find both the handler and the action
        // without a lookup by object.
        connect(action, &QAction::triggered, this, [this, i] { RunAction(int(i)); });
        FActions.push_back(action);
    }
    // The window's own shortcuts work wherever the focus is inside it.
    addActions(QList<QAction *>(FActions.begin(), FActions.end()));
    // The route toolbar takes its buttons in the order of RouteToolbarActions, found by name.
    for (const char *name : RouteToolbarActions) ToolbarRoute->addAction(Action(name));
    RegisterOwnHandlers();
    CreateMenus();
    RefreshAvailability();
}

// Builds the menus in two passes. The first pass creates every menu and registers it by name, so
// that the second pass can place sub-menus that appear later in MenuTable. Only menus without a
// parent go straight onto the menu bar.
void TFormMarivo6Main::CreateMenus() {
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("ToolbarMainMenu"));
    for (const TMenuRow &m : MenuTable()) {
        auto *menu = new QMenu(bar);
        menu->setObjectName(QString::fromLatin1(m.Name));
        menu->menuAction()->setObjectName(QString::fromLatin1(m.Name));
        FMenus.insert(QString::fromLatin1(m.Name), menu);
        if (!m.Parent) bar->addMenu(menu);
    }
    const auto &table = ActionTable();
    // Sort keys at or above this offset mark guest entries. A row index plus the table size always
    // sorts after every own entry, and a key modulo the size gives back the row index.
    const size_t guest = table.size();
    for (const TMenuRow &m : MenuTable()) {
        // Entries in table order, the menu's own category first and guests of other
        // categories after it; a sub-menu stands where its first entry would.
        std::vector<std::pair<size_t, QAction *>> entries;
        // The first matching row in table order sets the menu's own category. Example with a table
        // of 100 rows: rows 3 and 9 in category File and row 7 in Nav give keys 3, 107 and 9, so
        // the order is 3, 9, 7.
        const char *own = nullptr;
        for (size_t i = 0; i < table.size(); ++i) {
            if (!table[i].Menu || qstrcmp(table[i].Menu, m.Name) != 0) continue;
            if (!own) own = table[i].Category;
            entries.emplace_back(qstrcmp(table[i].Category, own) == 0 ? i : guest + i, FActions[i]);
        }
        // A sub-menu takes the plain index of its first row as its key, so it sorts among the own
        // entries. A child menu with no rows gets no entry.
        for (const TMenuRow &child : MenuTable()) {
            if (!child.Parent || qstrcmp(child.Parent, m.Name) != 0) continue;
            for (size_t i = 0; i < table.size(); ++i)
                if (table[i].Menu && qstrcmp(table[i].Menu, child.Name) == 0) {
                    // The sub-menu is placed by its menuAction, which has a menu(); the placing
                    // loop below tests that to tell it apart from command entries.
                    entries.emplace_back(i, FMenus.value(QString::fromLatin1(child.Name))->menuAction());
                    break;
                }
        }
        std::sort(entries.begin(), entries.end(),
                  [](const auto &a, const auto &b) { return a.first < b.first; });
        QMenu *menu = FMenus.value(QString::fromLatin1(m.Name));
        for (const auto &e : entries) {
            if (e.second->menu()) {
                menu->addAction(e.second);
                continue;
            }
            // Removes the guest offset to get back the row and derive the entry's name.
            const char *action = table[e.first % guest].Name;
            auto *item = new TMenuItem(MenuItemName(action), e.second, menu);
            FMenuItems.insert(item->objectName(), item);
            menu->addAction(item);
        }
    }
    // The viewer frame's own commands, in the Charts and Navigation menus.
    TFrameViewer *viewer = FViewer ? FViewer->Frame() : nullptr;
    // Each entry gives the menu it goes into and the entry it follows. The action is null when no
    // viewer frame exists.
    const struct {
        const char *name, *menu, *after;
        QAction *action;
    } viewerItems[] = {
        {"MenuItemChartSelect", "MenuItemCharts", "MenuItemChartManagerSingle", viewer ? viewer->ActionChartSelect : nullptr},
        {"MenuItemNavigationDistanceClear", "MenuItemNavigation", "MenuItemNavigationDistance",
         viewer ? viewer->ActionClearDistance : nullptr}};
    // Inserts each entry before the one that follows its anchor. If the anchor is missing or is
    // the last entry, the before-entry is null and the item is appended.
    for (const auto &v : viewerItems) {
        QMenu *menu = Menu(v.menu);
        auto *item = new TMenuItem(QString::fromLatin1(v.name), v.action, menu);
        FMenuItems.insert(item->objectName(), item);
        const QList<QAction *> entries = menu->actions();
        // MenuItem also finds menus, so an anchor can be a sub-menu as well as an item.
        const int at = entries.indexOf(MenuItem(v.after));
        menu->insertAction(at >= 0 && at + 1 < entries.size() ? entries[at + 1] : nullptr, item);
    }
    // Groups of a menu.
    for (const char *name : {"ActionFileExit", "ActionFilePrint", "ActionViewFullscreen",
                             "ActionViewToolbarMain", "ActionSound", "ActionHelpUpdate",
                             "ActionHelpAbout", "ActionChartManager"})
        for (QMenu *menu : std::as_const(FMenus))
            for (QAction *entry : menu->actions())
                if (auto *item = qobject_cast<TMenuItem *>(entry); item && item->BoundAction() == Action(name))
                    menu->insertSeparator(item);
}

// Looks up a menu item first and then a menu's own action. It returns null when the name is
// neither.
QAction *TFormMarivo6Main::MenuItem(const char *name) const {
    const QString key = QString::fromLatin1(name);
    if (TMenuItem *item = FMenuItems.value(key)) return item;
    QMenu *menu = FMenus.value(key);
    return menu ? menu->menuAction() : nullptr;
}

// Marks a row as removed by the interface set-up. ApplyActionState checks FSetupHidden on every
// update, so the row stays hidden. Before CreateActions has sized FSetupHidden, and for unknown
// names, the call does nothing.
void TFormMarivo6Main::HideActionForSetup(const char *name) {
    const int row = ActionIndex(name);
    if (row < 0 || size_t(row) >= FSetupHidden.size()) return;
    FSetupHidden[size_t(row)] = true;
    FActions[size_t(row)]->setVisible(false);
}

// Items are hidden through TMenuItem::SetShown, menus through their menu action. An unknown name
// is ignored.
void TFormMarivo6Main::SetMenuItemVisible(const char *name, bool visible) {
    const QString key = QString::fromLatin1(name);
    if (TMenuItem *item = FMenuItems.value(key))
        item->SetShown(visible);
    else if (QMenu *menu = FMenus.value(key))
        menu->menuAction()->setVisible(visible);
}

// Returns null for an unknown name or before CreateActions.
QAction *TFormMarivo6Main::Action(const char *name) const {
    const int i = ActionIndex(name);
    return i < 0 || size_t(i) >= FActions.size() ? nullptr : FActions[size_t(i)];
}

QMenu *TFormMarivo6Main::Menu(const char *name) const {
    return FMenus.value(QString::fromLatin1(name));
}

// A second handler for the same name replaces the first. Before CreateActions there are no actions
// to refresh, and CreateActions computes availability itself at the end.
void TFormMarivo6Main::RegisterActionHandler(const char *name, TActionHandler handler) {
    FHandlers.insert(QString::fromLatin1(name), std::move(handler));
    if (!FActions.empty()) {
        RefreshAvailability();
        UpdateActionStates();
    }
}

// Replaces this window's dialogs only, then recomputes which rows may run and reapplies the
// states.
void TFormMarivo6Main::SetMainDialogs(TMainDialogs dialogs) {
    FDialogs = std::move(dialogs);
    RefreshAvailability();
    UpdateActionStates();
}

// Out-of-range rows, including any before the first refresh, count as unavailable.
bool TFormMarivo6Main::ActionAvailable(int row) const {
    return row >= 0 && size_t(row) < FAvailable.size() && FAvailable[size_t(row)];
}

// A row may run only when all three hold: a handler is registered under its name, the resource it
// needs exists, and RouteDialogReady accepts its name. The result feeds the snapshot, and
// RunAction checks it again.
void TFormMarivo6Main::RefreshAvailability() {
    const auto &table = ActionTable();
    const TMainDialogs &d = FDialogs;
    auto need = [&](const TActionRow &row) -> bool {
        switch (row.Need) {
        case TActionNeed::None: return true;
        case TActionNeed::Panel: return HasFrame(FPanels.value(QString::fromLatin1(row.Panel)));
        case TActionNeed::Import: return bool(d.Import);
        case TActionNeed::SettingsLocale: return bool(d.SettingsLocale);
        case TActionNeed::SettingsShip: return bool(d.SettingsShip);
        case TActionNeed::SettingsPlanner: return bool(d.SettingsPlanner);
        case TActionNeed::SettingsSailingArea: return bool(d.SettingsSailingArea);
        case TActionNeed::SettingsView: return bool(d.SettingsView);
        case TActionNeed::SettingsS57: return bool(d.SettingsS57);
        case TActionNeed::SettingsGPS: return bool(d.SettingsGPS);
        case TActionNeed::GPSDownload: return bool(d.GPSDownload);
        // Printing needs both the dialog and the print job.
        case TActionNeed::Print: return d.Print && d.PrintJob;
        case TActionNeed::ExtensionManager: return bool(d.ExtensionManager);
        case TActionNeed::CheckUpdates: return bool(d.CheckUpdates);
        case TActionNeed::NewsCenter: return bool(d.NewsCenter);
        case TActionNeed::StartupWizard: return bool(d.StartupWizard);
        case TActionNeed::About: return bool(d.About);
        case TActionNeed::ToolbarEdit: return bool(d.ToolbarEdit);
        case TActionNeed::HelpKeyboard: return bool(d.HelpKeyboard);
        // Help contents also needs the help file to have been found.
        case TActionNeed::HelpContents: return bool(d.HelpContext) && FHelpFileFound;
        case TActionNeed::ChartManager: {
            // The viewer's chart-manager dialog registers with the viewer frame.
            auto execute = TFrameViewer::SetChartManagerExecute({});
            const bool has = bool(execute) && FViewer && FViewer->Frame();
            TFrameViewer::SetChartManagerExecute(std::move(execute));
            return has;
        }
        }
        // Values outside the listed needs count as not available.
        return false;
    };
    FAvailable.assign(table.size(), false);
    for (size_t i = 0; i < table.size(); ++i)
        FAvailable[i] = FHandlers.contains(QString::fromLatin1(table[i].Name)) && need(table[i]) &&
                        RouteDialogReady(table[i].Name);
}

// A row runs only if it is available and its action is currently enabled; otherwise the trigger is
// dropped without effect.
void TFormMarivo6Main::RunAction(int row) {
    // A disabled action never runs, also not through a shortcut that slipped through.
    if (!ActionAvailable(row) || !FActions[size_t(row)]->isEnabled()) return;
    const auto it = FHandlers.constFind(QString::fromLatin1(ActionTable()[size_t(row)].Name));
    if (it != FHandlers.constEnd()) it.value()(FActions[size_t(row)]);
}

TNavViewerControl *TFormMarivo6Main::MainViewerControl() const {
    return FViewer ? FViewer->ViewerControl() : nullptr;
}

// ---- states ---------------------------------------------------------------------------------

TActionSnapshot TFormMarivo6Main::TakeActionSnapshot() const {
    // Collects everything ComputeActionStates decides on into one value. It reads window flags,
    // panels, the navigation environment and the viewer, so the computation needs no access to the
    // window.
    TActionSnapshot s;
    // The layout counts as ready only once the actions exist as well.
    s.LayoutReady = FLayoutReady && !FActions.empty();
    s.FullInterface = FFullInterface;
    s.Language = GetCurrentLanguage();
    s.Available = FAvailable;
    s.EditMode = FEditMode;
    s.FullScreen = FFullScreen;
    s.ToolbarsLocked = FToolbarsLocked;
    s.MainToolbarShown = FMainToolbarShown;
    s.ChartToolbarShown = FChartToolbarShown;
    s.S57ToolbarShown = FS57ToolbarShown;
    // A panel with no recorded shown state counts as hidden.
    for (int p = 0; p < StatePanelCount; ++p)
        s.PanelShown[size_t(p)] =
            FPanelShown.value(QString::fromLatin1(StatePanelName(TStatePanel(p))), false);
    if (QDockWidget *status = FPanels.value(QStringLiteral("DockablePanelChartStatus")))
        s.ChartStatusFloating = status->isFloating();
    if (FLinkDetails) s.LinkDetailsContent = FLinkDetails->ContentType();
    if (FNavEnv) {
        TMarivoNavEnv &env = *FNavEnv;
        INavBoat *boat = env.Boat;
        // Any nonzero navigation state counts as navigating.
        s.Navigating = boat->GetNavigationState() != 0;
        s.Simulating = boat->IsSimulating();
        INavLogbook *logbook = boat->GetLogbook();
        s.HasLogbook = logbook != nullptr;
        s.LogbookRecording = logbook && logbook->IsRecording();
        s.HasPosition = boat->HasPosition();
        s.SoundEnabled = env.SoundEnabled;
        s.DefaultRouteEnabled = env.DefaultRouteEnabled;
        s.RouteExploreMode = env.RouteExploreMode;
        s.HomeSet = env.HomeLocation.Lat != 10.0;
        s.SignedUp = env.StructOperationManager && env.StructOperationManager->IsActive();
        s.HasNetwork = env.WaterwayNetwork != nullptr;
        s.CanStartSelectedRoute = env.CanFollow(env.SelectedRoute);
        if (IWptRoute *active = env.GetActiveRoute()) {
            s.ActiveRoute = true;
            s.ActiveRouteIsDefault = active->IsDefaultRoute();
        }
        // The route table shows the edited route while a route is edited.
        if (IWptRoute *table = FEditMode == EditMode::Route ? env.EditedRoute : nullptr) {
            s.TableRoute = true;
            s.TablePlanMode = table->GetPlanMode();
            s.TableVectorsAllowed = table->GetVectorOption35() == 1 ||
                                    table->GetVectorOption37() == 1 ||
                                    table->GetVectorOption37() == 2 ||
                                    table->GetVectorOption39() == 1;
        }
        if (env.S52Library) {
            s.S57DisplayFlags = env.S52Library->GetDisplayFlags(0);
            s.ColorScheme = env.S52Library->GetColorScheme();
        }
    }
    if (INightScreen *night = NightScreen()) s.NightScreen = night->IsActive();
    // Without a viewer control, the calibration is taken from the viewer itself and every other
    // viewer field keeps the snapshot's default.
    if (TNavViewerControl *v = MainViewerControl()) {
        s.Calibrated = v->GetCalibration() != nullptr;
        s.ViewerSelectedRoutePoint = v->GetSelectedRoutePoint() != nullptr;
        s.ReplayingTrack = v->GetTrackReplayMode();
        s.ShowLogbook = v->GetShowLogbook();
        s.TrackingEnabled = v->GetTrackingEnabled();
        s.S57PickAvailable = v->GetS57PickAvailable();
        s.AnchorGuard = v->GetAnchorGuardActive();
        s.ShowVisibleTracks = v->GetShowVisibleTracks();
        s.SmartLabels = v->GetSmartLabels();
        s.ShowChartBounds = v->GetShowChartBounds();
        s.ViewerEditMode = v->GetEditMode();
        s.WaypointFlags = v->GetWaypointFlags();
        s.NetworkFlags = v->GetNetworkFlags();
        s.RouteFlags = v->GetRouteFlags();
        s.RouteEditFlags = v->GetRouteEditFlags();
        s.AISFlags = v->GetAISFlags();
        s.GRIBFlags = v->GetGRIBFlags();
        s.TideFlags = v->GetTideFlags();
        s.GPSFlags = v->GetGPSFlags();
    } else if (FViewer) {
        s.Calibrated = FViewer->GetCalibration() != nullptr;
    }
    return s;
}

// Always updates the caption and always emits ActionStatesChanged. The actions, panels and layers
// are touched only when the states ask for more than the caption.
void TFormMarivo6Main::UpdateActionStates() {
    UpdateCaption();
    const TUiStates states = ComputeActionStates(TakeActionSnapshot());
    if (!states.UpdateOnlyCaption) {
        // The viewer's own commands (View -> "All chart bounds" and its Ctrl+B agree), and
        // the replay list's marks while a track is replayed.
        if (TFrameViewer *frame = FViewer ? FViewer->Frame() : nullptr) frame->UpdateActions();
        if (TNavViewerControl *viewer = MainViewerControl(); viewer && viewer->GetTrackReplayMode() && FTrackReplay)
            FTrackReplay->UpdateListMarks();
        // The states are applied after the viewer frame has updated its own actions.
        ApplyUiStates(states);
        // Entries of commands this edition does not have.
        for (const char *n : {"MenuItemFilePropertiesShipManager", "MenuItemS57DisplayCategory",
                              "MenuItemInstrumentsCoVadem", "MenuItemNavigationBICS",
                              "MenuItemFilePropertiesSailingArea", "MenuItemChartUpdate", "MenuItemS57ChartUpdate",
                              "MenuItemAISProgram", "MenuItemAISTargetInfoSelf", "MenuItemViewToolbarAISAProgram"})
            SetMenuItemVisible(n, false);
        // Passes the two layer choices from the states on to the navigation environment.
        if (FNavEnv) FNavEnv->SetObjectUpdateLayers(states.BlueWaveLayer, states.WaterMessagesLayer);
        // A pick report whose pick is gone closes.
        if (states.HideLinkDetails) SetLinkDetailsVisible(false);
    }
    emit ActionStatesChanged();
}

void TFormMarivo6Main::ApplyUiStates(const TUiStates &states) {
    // Runs only over rows present in both the actions and the computed states.
    for (size_t i = 0; i < FActions.size() && i < states.Actions.size(); ++i)
        ApplyActionState(int(i), states.Actions[i]);
    ApplyPanelStates(states);
}

// Each property is set only when it differs from the computed state, so unchanged actions are not
// touched.
void TFormMarivo6Main::ApplyActionState(int row, const TActionState &a) {
    QAction *action = FActions[size_t(row)];
    if (action->isEnabled() != a.Enabled) action->setEnabled(a.Enabled);
    // Only checkable actions take a check mark.
    if (action->isCheckable() && action->isChecked() != a.Checked) action->setChecked(a.Checked);
    // What the interface set-up took out stays out, whatever the states say.
    const bool visible = a.Visible && !FSetupHidden[size_t(row)];
    if (action->isVisible() != visible) action->setVisible(visible);
    SetActionImage(action, a.ImageIndex);
    // Clears the shortcut when the state asks for it. This routine does not set it again later.
    if (a.NoShortCut && !action->shortcut().isEmpty()) action->setShortcut(QKeySequence());
    // When a caption is given, the translated text becomes both the action's text and its tooltip.
    if (a.Caption) {
        const QString text = LanguageText(*a.Caption);
        if (action->text() != text) action->setText(text);
        if (action->toolTip() != text) action->setToolTip(text);
    }
}

void TFormMarivo6Main::ApplyPanelStates(const TUiStates &states) {
    // isHidden() equal to the wanted visibility means the widget is in the other state, so it is
    // only switched when that differs.
    auto show = [](QWidget *w, bool v) {
        if (w && w->isHidden() == v) w->setVisible(v);
    };
    show(ToolbarMain, states.ToolbarMain);
    show(ToolbarRoute, states.ToolbarRoute);
    if (FViewer) {
        show(FViewer->ToolbarMain(), states.ToolbarChart);
        show(FViewer->ToolbarS57(), states.ToolbarS57);
    }
    for (int p = 0; p < StatePanelCount; ++p) {
        QDockWidget *panel = FPanels.value(QString::fromLatin1(StatePanelName(TStatePanel(p))));
        if (!panel) continue;
        // A panel is shown only when the states ask for it and it has a frame.
        show(panel, states.PanelVisible[size_t(p)] && HasFrame(panel));
    }
    if (QDockWidget *status = FPanels.value(QStringLiteral("DockablePanelChartStatus"))) {
        const bool fixed = !states.ChartStatusResizable;
        // Writes the chart status panel's FixedSize property only when the computed resizability
        // disagrees with it.
        if (status->property("FixedSize").toBool() != fixed) status->setProperty("FixedSize", fixed);
    }
}

// ---- show routines --------------------------------------------------------------------------

void TFormMarivo6Main::SetChartInfoVisible(bool v) {
    // Each of these routines hands its dock panel's object name to SetPanelVisible.
    SetPanelVisible(QStringLiteral("DockablePanelChartInfo"), v);
}

void TFormMarivo6Main::SetChartLegendVisible(bool v) {
    SetPanelVisible(QStringLiteral("DockablePanelChartLegend"), v);
}

void TFormMarivo6Main::SetChartStatusVisible(bool v) {
    SetPanelVisible(QStringLiteral("DockablePanelChartStatus"), v);
}

void TFormMarivo6Main::SetNMEAMonitorVisible(bool v) {
    SetPanelVisible(QStringLiteral("DockablePanelNMEA"), v);
}

void TFormMarivo6Main::SetUserReportVisible(bool v) {
    SetPanelVisible(QStringLiteral("DockablePanelUserReport"), v);
}

void TFormMarivo6Main::SetLinkDetailsVisible(bool v) {
    // Without a link-details panel the content type is 0.
    const int content = FLinkDetails ? FLinkDetails->ContentType() : 0;
    if (FViewer) {
        // Hiding clears both the S-57 pick and the selected object. Showing clears only the one
        // that does not match the content type.
        if (!v || content != 8) FViewer->ClearS57Pick();
        if (!v || content == 8) FViewer->ClearSelectedObject();
    }
    SetPanelVisible(QStringLiteral("DockablePanelLinkDetails"), v);
}

// Stores the flag and updates the states first, so ApplyPanelStates shows or hides the toolbar.
// Only after that, and only once the layout is ready and the toolbar exists, is the layout
// recorded.
void TFormMarivo6Main::SetToolbarShown(bool &flag, QToolBar *bar, const QString &key, bool v) {
    flag = v;
    UpdateActionStates();
    if (!bar || !FLayoutReady) return;
    // Creates the toolbar's layout entry on first use; CaptureToolbarLayout then fills it from the
    // window.
    TDockableLayout &layout = FToolbarLayouts[bar];
    CaptureToolbarLayout(this, bar, layout);
    layout.Visible = v;
    WriteToolbarLayout(layout, key, 2355);
}

void TFormMarivo6Main::SetMainToolbarVisible(bool v) {
    // The main toolbar belongs to the window itself.
    SetToolbarShown(FMainToolbarShown, ToolbarMain, ToolbarKey::Main, v);
}

void TFormMarivo6Main::SetChartToolbarVisible(bool v) {
    // The chart and S-57 toolbars belong to the viewer. Without a viewer only the flag and the
    // states change.
    SetToolbarShown(FChartToolbarShown, FViewer ? FViewer->ToolbarMain() : nullptr,
                    ToolbarKey::MainViewer, v);
}

void TFormMarivo6Main::SetS57ToolbarVisible(bool v) {
    // Same as the chart toolbar, for the viewer's S-57 toolbar, using its own layout key.
    SetToolbarShown(FS57ToolbarShown, FViewer ? FViewer->ToolbarS57() : nullptr, ToolbarKey::S57, v);
}
