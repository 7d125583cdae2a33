// The main window's dock panels, toolbars and status bar, the frames inside the panels, and
// the layout that survives restarts.
#include "shell/FrmMarivo6Main.h"

#include "base/registry/KvRegistry.h"
#include "base/settings/KvRegBoat.h"
#include "chartview/NavViewerControl.h"
#include "shell/FrmSplash.h"
#include "shell/MarivoDockPanels.h"
#include "navenv/FrmHelp.h"
#include "navenv/MarivoNavEnv.h"

#include <QDockWidget>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QResizeEvent>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QWindow>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

const QString KeyWindow = QStringLiteral("Window");
const QString &KeyToolbarMain = ToolbarKey::Main;
const QString &KeyToolbarMainViewer = ToolbarKey::MainViewer;
const QString &KeyToolbarRoute = ToolbarKey::Route;
const QString &KeyToolbarS57 = ToolbarKey::S57;
const QString PanelRoute = QStringLiteral("DockablePanelRoute");
const QString PanelVideoSOAD = QStringLiteral("DockablePanelVideoSOAD");

// Panels whose visibility the main window's show routines own (their frames' panels).
const char *const FramePanels[] = {
    "DockablePanelAISTargetInfo", "DockablePanelAISTargetList", "DockablePanelChartInfo",
    "DockablePanelChartLegend",   "DockablePanelChartStatus",   "DockablePanelLinkDetails",
    "DockablePanelLinkDetailsStruct", "DockablePanelNavInfo",   "DockablePanelNavInfoCurrent",
    "DockablePanelNavInfoRoute",  "DockablePanelNMEA",          "DockablePanelRoute",
    "DockablePanelRouteSettings", "DockablePanelUserReport",    "DockablePanelZoS",
    "DockablePanelTrackReplay"};

// Not moved back onto a changed screen.
bool KeepsPlaceOnDisplayChange(const QString &name) {
    return name == PanelVideoSOAD || name == QLatin1String("DockablePanelUserReport") ||
           name == QLatin1String("DockablePanelWWRouteInfo") || name == NestedPanelName;
}

// The client a panel has until its frame moves in.
const QString EmptyClientName = QStringLiteral("EmptyPanelClient");

// The frame the window system drew around the window; none before the window was first shown.
// The window's handle reads the margins again when the window manager announces its frame;
// the widget keeps those it had at the window's last move or resize, which may be the frame
// of 1 x 1 a busy manager has the window in for a moment (margins below zero, counted as none).
QMargins FrameMarginsOf(const QWidget *window) {
    if (const QWindow *own = window->windowHandle(); own && own->isExposed()) {
        const QMargins drawn = own->frameMargins();
        if (drawn.left() >= 0 && drawn.top() >= 0 && drawn.right() >= 0 && drawn.bottom() >= 0) return drawn;
    }
    const QRect frame = window->frameGeometry(), client = window->geometry();
    return {std::max(client.left() - frame.left(), 0), std::max(client.top() - frame.top(), 0),
            std::max(frame.right() - client.right(), 0), std::max(frame.bottom() - client.bottom(), 0)};
}

// Before the window system framed the window, a frame as window managers commonly draw it,
// so that the first start's size leaves room for the title bar and the edges.
QMargins ExpectedFrameMargins(const QWidget *window) {
    const QMargins drawn = FrameMarginsOf(window);
    if (!drawn.isNull()) return drawn;
    const int title = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    return {4, std::max(title, 24) + 4, 4, 8};
}

// Whether a window of this client size, framed, fits the work area.
bool FitsWorkArea(const QSize &client, const QMargins &frame, const QRect &workArea) {
    const QSize room = workArea.marginsRemoved(frame).size();
    return client.width() <= room.width() && client.height() <= room.height();
}

// Whether the store holds a floating place of the panel's own. A place of (0, 0) is none: it
// stands for "centred", and a centred panel would cover the middle of the chart.
bool HasStoredFloatPlace(const TDockPanelSpec &spec) {
    if (!(spec.ReadFlags & LayoutFlag::FloatPos)) return false;
    const QString key = QString::fromLatin1(spec.Key);
    const int32_t left = RegReadIntegerDef(GetAppReg(), AppRegRoot::Product, key, RegName(u"FloatLeft"), 0);
    const int32_t top = RegReadIntegerDef(GetAppReg(), AppRegRoot::Product, key, RegName(u"FloatTop"), 0);
    return left != 0 || top != 0;
}

void ApplyClientLimits(QDockWidget *panel, const TDockableLayout &l) {
    QWidget *client = panel->widget();
    if (!client) return;  // its frame was freed: nothing to limit
    client->setMinimumSize(l.MinClientWidth, l.MinClientHeight);
    client->setMaximumSize(l.MaxClientWidth > 0 ? l.MaxClientWidth : QWIDGETSIZE_MAX,
                           l.MaxClientHeight > 0 ? l.MaxClientHeight : QWIDGETSIZE_MAX);
}

}  // namespace

bool TFormMarivo6Main::HasFrame(const QDockWidget *panel) {
    // A panel without its frame would show the skipper an empty window: it stays hidden,
    // and what the store says about it stays as it is for the day the frame exists.
    return panel && panel->widget() && panel->widget()->objectName() != EmptyClientName;
}

QList<QDockWidget *> TFormMarivo6Main::Panels() const {
    QList<QDockWidget *> panels;
    for (const TDockPanelSpec &spec : DockPanelTable())
        panels << FPanels.value(QString::fromLatin1(spec.Name));
    return panels;
}

void TFormMarivo6Main::CreateDocks() {
    for (const TDockPanelSpec &spec : DockPanelTable()) {
        const QString name = QString::fromLatin1(spec.Name);
        auto *panel = new QDockWidget(this);
        panel->setObjectName(name);
        auto *client = new QWidget(panel);  // stays empty until a frame moves in
        client->setObjectName(EmptyClientName);
        panel->setWidget(client);
        panel->hide();
        panel->installEventFilter(this);
        connect(panel, &QDockWidget::topLevelChanged, this,
                [this, panel] { DockablePanelWriteReg(panel); });
        connect(panel, &QDockWidget::dockLocationChanged, this, [this, panel] {
            DockablePanelWriteReg(panel);
            if (panel->objectName() == PanelRoute) {
                const Qt::DockWidgetArea area = dockWidgetArea(panel);
                UpdateRoutePanelMaxHeight(area == Qt::TopDockWidgetArea      ? DockName::Top
                                          : area == Qt::BottomDockWidgetArea ? DockName::Bottom
                                                                             : QString());
            }
        });
        addDockWidget(Qt::LeftDockWidgetArea, panel);
        FPanels.insert(name, panel);
        FPanelLayouts.insert(name, DockPanelDefaults(spec, ScreenDpi()));
    }
    // The nested panel of the second extra viewer lives inside that panel.
    QDockWidget *host = FPanels.value(QStringLiteral("DockablePanelViewerExtra2"));
    auto *nested = new QDockWidget(host->widget());
    nested->setObjectName(NestedPanelName);
    nested->setWidget(new QWidget(nested));
    FPanels.insert(NestedPanelName, nested);
}

void TFormMarivo6Main::CreateToolbars() {
    ToolbarMain = new QToolBar(this);
    ToolbarMain->setObjectName(QStringLiteral("ToolbarMain"));
    addToolBar(Qt::TopToolBarArea, ToolbarMain);
    ToolbarRoute = new QToolBar(this);
    ToolbarRoute->setObjectName(QStringLiteral("ToolbarRoute"));
    addToolBar(Qt::LeftToolBarArea, ToolbarRoute);
    SetUpToolbarPictures();
}

template <class T>
std::unique_ptr<T> TFormMarivo6Main::MakeFrame(const TFrameFactory<T> &factory,
                                               const char *panelName) {
    if (!factory) return nullptr;
    QDockWidget *panel = panelName ? FPanels.value(QString::fromLatin1(panelName)) : nullptr;
    std::unique_ptr<T> frame = factory(panel ? static_cast<QWidget *>(panel) : this, *FNavEnv);
    if (frame && panel) {
        QWidget *old = panel->widget();
        panel->setWidget(frame->Widget());
        // A frame that put itself into its panel is the panel's client already.
        if (old && old != frame->Widget()) old->deleteLater();
    }
    return frame;
}

void TFormMarivo6Main::CreateViewerFrame() {
    FViewer = MakeFrame(FFactories.Viewer, nullptr);
    if (!FViewer) return;
    setCentralWidget(FViewer->Widget());
    FViewer->Widget()->installEventFilter(this);
    // The keys given to the chart frame are the chart's own: the frame has none of its own.
    if (FViewer->ViewerControl()) FViewer->Widget()->setFocusProxy(FViewer->ViewerControl());
    LabelTitle = nullptr;
    if (FViewer->ViewerControl()) FNavEnv->AttachNotificationCenter(FViewer->ViewerControl());
    FViewer->SetShowScaleBar(true);
    FViewer->SetShowCompassNeedle(true);
    Verbose("Mainviewer options set");
    FViewer->SetWaterwayNetwork(FNavEnv->WaterwayNetwork);
    if (QToolBar *bar = FViewer->ToolbarMain()) addToolBar(Qt::TopToolBarArea, bar);
    if (QToolBar *bar = FViewer->ToolbarS57()) addToolBar(Qt::TopToolBarArea, bar);
    Verbose("Mainviewer initialized");
}

void TFormMarivo6Main::CreateFrames() {
    CreateViewerFrame();
    // Steps 2 to 11 belong to frames the program does not have.
    for (int step = 2; step <= 11; ++step) SplashStep(step);
    FChartLegend = MakeFrame(FFactories.ChartLegend, "DockablePanelChartLegend");
    FHTMLViewer = MakeFrame(FFactories.HTMLViewer, "DockablePanelHTML");
    FChartInfo = MakeFrame(FFactories.ChartInfo, "DockablePanelChartInfo");
    if (FChartInfo) FChartInfo->SetHTMLViewer(FHTMLViewer.get());
    // A chart the user picks in one of the two windows is the chart of the other as well.
    if (FChartInfo)
        FChartInfo->OnChartChosen = [this](const TGUID &guid, const QString &file) {
            if (FChartLegend) file.isEmpty() ? FChartLegend->SelectChart(guid) : FChartLegend->SelectS57Chart(file);
        };
    if (FChartLegend)
        FChartLegend->OnChartChosen = [this](const TGUID &guid, const QString &file) {
            if (FChartInfo) file.isEmpty() ? FChartInfo->SelectChart(guid) : FChartInfo->SelectS57Chart(file);
        };
    SplashStep(12, "Legend and chartinfo forms created and initialized");
    FRoutes = MakeFrame(FFactories.Routes, "DockablePanelRoute");
    SplashStep(13, "TFrameRoutes created and initialized");
    FRouteSettings = MakeFrame(FFactories.RouteSettings, "DockablePanelRouteSettings");
    SplashStep(14, "TFrameRouteSettings created and initialized");
    SplashStep(15, "Route forms created and initialized");
    FTrackReplay = MakeFrame(FFactories.TrackReplay, "DockablePanelTrackReplay");
    SplashStep(16, "Sim and track replay forms created and initialized");
    FUserReport = MakeFrame(FFactories.UserReport, "DockablePanelUserReport");
    SplashStep(17, "User report form created and initialized");
    SplashStep(18, "Waypoint form created and initialized");
    FNavCurrent = MakeFrame(FFactories.NavCurrent, "DockablePanelNavInfoCurrent");
    SplashStep(19);
    FNavInfo = MakeFrame(FFactories.NavInfo, "DockablePanelNavInfo");
    SplashStep(20);
    FNavRoute = MakeFrame(FFactories.NavRoute, "DockablePanelNavInfoRoute");
    SplashStep(21, "Nav current and route forms created and initialized");
    FNMEAMonitor = MakeFrame(FFactories.NMEAMonitor, "DockablePanelNMEA");
    SplashStep(22);
    FLinkDetails = MakeFrame(FFactories.LinkDetails, "DockablePanelLinkDetails");
    SplashStep(23);
    FLinkDetailsStruct = MakeFrame(FFactories.LinkDetailsStruct, "DockablePanelLinkDetailsStruct");
    SplashStep(24, "NMEA and link details forms created and initialized");
    FChartStatus = MakeFrame(FFactories.ChartStatus, "DockablePanelChartStatus");
    if (FChartStatus) FChartStatus->OnClose = [this] { SetChartStatusVisible(false); };
    SplashStep(25);
    FZichtOpScheepvaart = MakeFrame(FFactories.ZichtOpScheepvaart, "DockablePanelZoS");
    SplashStep(26);
    SplashStep(27);
    SplashStep(28, "Chart status and time control forms created and initialized");
    if (FViewer && FViewer->ViewerControl()) FNavEnv->RegisterViewer(FViewer->ViewerControl());
    SplashStep(29, "Viewers added to navenv");
    FNewsCenter = MakeFrame(FFactories.NewsCenter, nullptr);
    WireNewsCenter();
    Verbose("News center form created");
    FGPSError = MakeFrame(FFactories.GPSSingleError, nullptr);
    Verbose("GPS error forms created");
    SplashStep(30);
}

bool TFormMarivo6Main::eventFilter(QObject *watched, QEvent *event) {
    if (watched == centralWidget() && event->type() == QEvent::Resize) KeepPanelsOnChart();
    auto *panel = qobject_cast<QDockWidget *>(watched);
    if (panel && FPanels.value(panel->objectName()) == panel) {
        switch (event->type()) {
        case QEvent::Move:
            if (!KeepShownPlace(panel)) DockablePanelWriteReg(panel);
            break;
        case QEvent::Resize:
            KeepGrownPanelOnChart(panel, static_cast<QResizeEvent *>(event)->oldSize());
            DockablePanelWriteReg(panel);
            break;
        case QEvent::Close: DockablePanelClose(panel); break;
        case QEvent::Show: ShowFloatingPanel(panel); break;
        case QEvent::Hide:
            // Sent before the focus would move on to the next control of the window, which
            // the user never chose.
            if (!panel->isWindow() && panel->isAncestorOf(focusWidget())) FocusChartUnlessHeld();
            break;
        default: break;
        }
    }
    return TMainFormScaled::eventFilter(watched, event);
}

void TFormMarivo6Main::FocusChartUnlessHeld() {
    QWidget *chart = FViewer ? FViewer->ViewerControl() : nullptr;
    if (!chart) return;
    // A control inside a closed panel holds nothing any more.
    QWidget *held = focusWidget();
    if (held && held != this && held->isVisibleTo(this)) return;
    chart->setFocus(Qt::OtherFocusReason);
}

void TFormMarivo6Main::ShowHeldPanels() {
    const QList<QPointer<QDockWidget>> held = std::exchange(FHeldPanels, {});
    for (QDockWidget *panel : held) {
        if (!panel) continue;
        panel->setAttribute(Qt::WA_DontShowOnScreen, false);
        if (!panel->isVisible() || !panel->isWindow()) continue;
        // Shown again, the panel's window is mapped now, over the main window.
        panel->hide();
        panel->show();
    }
}

namespace {

// The splash is up for two seconds: the chart's cells have that long to come in, not more.
constexpr int FirstFrameLoadWaitMs = 1500;

}  // namespace

void TFormMarivo6Main::PrepareFirstFrame() {
    ensurePolished();
    if (layout()) layout()->activate();
    // A hidden window's children get their sizes but no resize events, so their own layouts
    // do not follow: laid out here, parents before children, as showing would.
    for (QWidget *child : findChildren<QWidget *>())
        if (!child->isWindow() && child->layout()) child->layout()->setGeometry(child->rect());
    if (!FViewer || !FNavEnv) return;
    // The chart manager announces the sets through the loop; the view needs them now.
    FNavEnv->UpdateViewerChartSets();
    TNavViewerControl *chart = FViewer->ViewerControl();
    if (chart) chart->TakeSize();
    FViewer->RestoreView();
    if (chart) chart->PrepareFrame(FirstFrameLoadWaitMs);
}

void TFormMarivo6Main::SetPanelVisible(const QString &name, bool visible) {
    QDockWidget *panel = FPanels.value(name);
    if (!panel) return;
    visible = visible && HasFrame(panel);
    FPanelShown.insert(name, visible);
    // The action states show or hide the panel; before the layout is ready they only keep
    // the flag, and the layout's own visibility stands.
    if (!FLayoutReady) panel->setVisible(visible);
    UpdateActionStates();
    DockablePanelWriteReg(panel);
}

void TFormMarivo6Main::DockablePanelClose(QDockWidget *panel) {
    const QString name = panel->objectName();
    if (name == QLatin1String("DockablePanelSimulation")) {
        // Closing the simulation ends it; the closed connection is remembered.
        if (FNavEnv) FNavEnv->StopNavigation(QString(), true);
        return;
    }
    if (name == QLatin1String("DockablePanelWaypoints")) {
        SetEditMode(EditMode::None);
        return;
    }
    if (name == QLatin1String("DockablePanelLinkDetails") && FViewer) {
        FViewer->ClearS57Pick();
        FViewer->ClearSelectedObject();
    }
    // Closing the replay panel ends the replay it shows.
    if (name == QLatin1String("DockablePanelTrackReplay"))
        if (TNavViewerControl *viewer = MainViewerControl(); viewer && viewer->GetTrackReplayMode())
            viewer->SetReplayTrack(nullptr);
    if (name == QLatin1String("DockablePanelUserReport") && FViewer)
        FViewer->SetReportPosition(TGeoPoint{99.0, 99.0});
    for (const char *framePanel : FramePanels)
        if (name == QLatin1String(framePanel)) SetPanelVisible(name, false);
}

void TFormMarivo6Main::DockablePanelWriteReg(QDockWidget *panel) {
    if (!FLayoutReady || !panel || !HasFrame(panel)) return;
    const TDockPanelSpec *spec = FindDockPanel(panel->objectName());
    if (!spec) return;
    if (panel->objectName() == PanelVideoSOAD) {
        const int limit = int(std::lround(height() * 2.0 / 3.0));
        if (limit < panel->height()) panel->widget()->setMaximumHeight(limit);
    }
    TDockableLayout &layout = FPanelLayouts[panel->objectName()];
    CaptureDockLayout(this, panel, layout);
    WriteDockablePanelLayout(layout, QString::fromLatin1(spec->Key), spec->WriteFlags);
}

QSet<QString> TFormMarivo6Main::ReadPanels() {
    QList<QDockWidget *> panels;
    QList<TDockableLayout> layouts;
    for (const TDockPanelSpec &spec : DockPanelTable()) {
        const QString name = QString::fromLatin1(spec.Name);
        TDockableLayout layout = DockPanelDefaults(spec, ScreenDpi());
        QDockWidget *panel = FPanels.value(name);
        if (!panel) continue;
        ApplyClientLimits(panel, layout);
        // A floating size of 0 is the panel's own. Centring a panel of no size would put its
        // top left corner in the middle of the screen, and on a low screen the panel below
        // the bottom edge.
        if (layout.FloatWidth <= 0) layout.FloatWidth = panel->sizeHint().width();
        if (layout.FloatHeight <= 0) layout.FloatHeight = panel->sizeHint().height();
        if (spec.ReadFlags != ReadNot)
            ReadDockablePanelLayout(layout, QString::fromLatin1(spec.Key), MainDockNames(), 0,
                                    spec.ReadFlags, QString::fromLatin1(spec.DefaultDock));
        FPanelLayouts.insert(name, layout);
        if (layout.Floating && !HasStoredFloatPlace(spec))
            FUnplacedPanels.insert(name);
        else
            FUnplacedPanels.remove(name);
        layout.Visible = layout.Visible && HasFrame(panel);
        panels << panel;
        layouts << layout;
    }
    const QSet<QString> unplaced = FUnplacedPanels;
    ApplyDockLayouts(this, panels, layouts);
    return unplaced;
}

// After the layout's visibility is final: a panel that the layout shows for a moment and
// hides again (the route settings with no route edited) takes no place on the chart, and the
// chart's edge is the one of the new layout.
void TFormMarivo6Main::PlaceFloatingPanelsOnScreen(const QSet<QString> &unplaced) {
    if (!FPainted) return;
    QList<QDockWidget *> panels;
    for (const TDockPanelSpec &spec : DockPanelTable())
        if (QDockWidget *panel = FPanels.value(QString::fromLatin1(spec.Name))) panels << panel;
    // A panel on screen already (Reset windows) was given the layout's place after any show:
    // one without a place of its own goes where a newly shown one would.
    for (QDockWidget *panel : std::as_const(panels))
        if (panel->isFloating() && panel->isVisible() && unplaced.contains(panel->objectName())) {
            FUnplacedPanels.insert(panel->objectName());
            PlaceFloatingPanel(panel);
        }
    // A floating panel that stays on screen through a new layout gets no show event.
    for (QDockWidget *panel : std::as_const(panels))
        if (panel->isFloating() && panel->isVisible()) PlaceFloatingPanel(panel);
    // The panels shown anew were mapped over the help the skipper is reading: it goes back on
    // top, with its title bar's buttons.
    if (HelpManagerCreated())
        if (QWidget *help = GetHelpManager().HelpWindow(); help && help->isVisible()) help->raise();
}

void TFormMarivo6Main::ApplyPanelVisibility() {
    for (const char *framePanel : FramePanels) {
        const QString name = QString::fromLatin1(framePanel);
        if (const QDockWidget *panel = FPanels.value(name)) SetPanelVisible(name, !panel->isHidden());
    }
}

void TFormMarivo6Main::ReadFormPlacementAtStart() {
    const TDesktopGeometry desktop = CurrentDesktopGeometry();
    TFormPlacement placement;
    ReadFormPlacement(placement, KeyWindow, 0x4C000, 10, 10, desktop.WorkArea.width() - 20,
                      desktop.WorkArea.height() - 20, desktop);
    // A stored place is where a framed window was; the first start's is a guess made before
    // the window system drew a frame, checked again once it has.
    const auto stored = [](const char16_t *name) {
        constexpr int32_t none = std::numeric_limits<int32_t>::min();
        return RegReadIntegerDef(GetAppReg(), AppRegRoot::Product, KeyWindow, RegName(QString::fromUtf16(name)), none) != none;
    };
    const bool firstStart = !stored(u"Left") && !stored(u"Top");
    // Reset windows while full screen: the screen stays the chart's, with the default layout
    // inside it; the stored bounds are where leaving full screen returns to.
    if (FFullScreen) {
        FSavedWindowState = placement.State == 2 ? Qt::WindowMaximized : Qt::WindowNoState;
        if (!isFullScreen()) setWindowState(windowState() | Qt::WindowFullScreen);
        return;
    }
    // A size stored on a larger screen would put the title buttons and the status bar out of
    // reach: such a window takes the work area; any other stored size stands as it was left.
    const QRect bounds = firstStart ? ClientInsideWorkArea(placement.Bounds, ExpectedFrameMargins(this), desktop.WorkArea)
                                    : StoredBoundsOnScreen(placement.Bounds, desktop);
    setGeometry(bounds);
    // Fitted before the frame was drawn: checked again once it has.
    FStartBounds = bounds != placement.Bounds || firstStart ? geometry() : QRect();
    setWindowState(placement.State == 2 ? Qt::WindowMaximized : Qt::WindowNoState);
    if (RegReadBoolDef(GetAppReg(), AppRegRoot::Product, KeyWindow, RegName(u"FullScreen"), false))
        SetFullScreen(true);
}

QRect TFormMarivo6Main::StoredBoundsOnScreen(const QRect &stored, const TDesktopGeometry &desktop) const {
    // A screen smaller than the window can be keeps the window as it was left: shrunk, it
    // would only grow back to its smallest size, and moved, the skipper would find it elsewhere.
    const QMargins frame = ExpectedFrameMargins(this);
    const QSize smallest = minimumSizeHint().expandedTo(minimumSize());
    if (FitsWorkArea(stored.size(), frame, desktop.WorkArea) || !FitsWorkArea(smallest, frame, desktop.WorkArea))
        return stored;
    return ClientInsideWorkArea(stored, frame, desktop.WorkArea);
}

void TFormMarivo6Main::KeepFrameInWorkArea() {
    // A place given since (by the user, the window system) stands; the size may have grown
    // to what the window's contents need once shown.
    if (FStartBounds.isNull() || geometry().topLeft() != FStartBounds.topLeft() || isMaximized() || isFullScreen() || !screen()) return;
    // The place was chosen before the frame's size was known: the title bar may lie above
    // the screen, out of the user's reach. Only the place changes: the chart's view was
    // restored at this size, and a smaller chart would show the skipper another part of it.
    const QRect fitted = ClientInsideWorkArea(geometry(), FrameMarginsOf(this), screen()->availableGeometry());
    if (fitted.topLeft() == geometry().topLeft()) return;
    move(pos() + (fitted.topLeft() - geometry().topLeft()));
    // Kept as the window's place, so that later starts restore it as it is.
    WriteFormPlacement(CurrentPlacement(), KeyWindow, LayoutFlag::FormPos | LayoutFlag::FormSize);
}

void TFormMarivo6Main::RestoreSelectedRoute() {
    TGUID guid;
    RegReadSelectedRouteGUID(guid);
    IWptRouteList *routes = FNavEnv ? FNavEnv->RouteList : nullptr;
    if (guid == TGUID{} || !routes) return;
    for (int32_t i = 0; i < routes->GetCount(); ++i) {
        auto *route = dynamic_cast<IWptRoute *>(routes->GetItem(i));
        if (route && *route->GetGUID() == guid) {
            SelectRoute(route);
            return;
        }
    }
}

void TFormMarivo6Main::LoadLayout() {
    if (FViewer) FViewer->LoadSettings(true, true, true, true);
    SetToolbarsLocked(RegReadBoolDef(GetAppReg(), AppRegRoot::Product, QStringLiteral("Toolbars"),
                                     RegName(u"Locked"), false));
    UpdateActionStates();
    LoadToolbarContents();
    LoadToolbarLayout(false);
    const QSet<QString> unplaced = ReadPanels();
    ApplyPanelVisibility();
    // Once the caller (Reset windows) has shown and hidden what the new layout and the state
    // of the moment call for, and the docks have taken their sizes.
    if (FPainted)
        QMetaObject::invokeMethod(
            this,
            [this, unplaced] {
                if (layout()) layout()->activate();
                PlaceFloatingPanelsOnScreen(unplaced);
            },
            Qt::QueuedConnection);
    ReadFormPlacementAtStart();
    RestoreSelectedRoute();
    FLayoutReady = true;
    UpdateActionStates();
}

void TFormMarivo6Main::LoadToolbarLayout(bool atEnd) {
    QList<QToolBar *> bars;
    QList<TDockableLayout> layouts;
    auto read = [&](QToolBar *bar, const QString &key, uint32_t flags, const QString &dock,
                    TDockableLayout layout) {
        if (!bar) return;
        ReadToolbarLayout(layout, key, MainDockNames(), flags, dock);
        FToolbarLayouts.insert(bar, layout);
        bars << bar;
        layouts << layout;
    };
    TDockableLayout viewerBar;
    viewerBar.DockRow = 0;
    viewerBar.DockPos = atEnd ? 400 : 1;
    read(FViewer ? FViewer->ToolbarMain() : nullptr, KeyToolbarMainViewer, 6451, DockName::Top,
         viewerBar);
    read(ToolbarMain, KeyToolbarMain, 6451, DockName::Top, {});
    TDockableLayout routeBar;
    routeBar.FloatWidth = 35;
    read(ToolbarRoute, KeyToolbarRoute, 307, DockName::Left, routeBar);
    ApplyToolbarLayouts(this, bars, layouts);
    if (FViewer && FViewer->ToolbarS57()) FViewer->ToolbarS57()->hide();
    FS57ToolbarShown = false;
    FMainToolbarShown = !ToolbarMain->isHidden();
    FChartToolbarShown = FViewer && FViewer->ToolbarMain() && !FViewer->ToolbarMain()->isHidden();
}

TFormPlacement TFormMarivo6Main::CurrentPlacement() const {
    TFormPlacement placement;
    placement.Bounds = normalGeometry().isValid() ? normalGeometry() : geometry();
    placement.State = isMaximized() ? 2 : 0;
    return placement;
}

void TFormMarivo6Main::SaveLayout() {
    if (FFullScreen)
        WriteFormState(FSavedWindowState.testFlag(Qt::WindowMaximized) ? 2 : 0, KeyWindow);
    else
        WriteFormPlacement(CurrentPlacement(), KeyWindow, LayoutFlag::FormState);
    auto write = [this](QToolBar *bar, const QString &key, uint32_t flags) {
        if (!bar) return;
        TDockableLayout &layout = FToolbarLayouts[bar];
        CaptureToolbarLayout(this, bar, layout);
        WriteToolbarLayout(layout, key, flags);
    };
    write(ToolbarMain, KeyToolbarMain, 2355);
    write(FViewer ? FViewer->ToolbarMain() : nullptr, KeyToolbarMainViewer, 2355);
    write(ToolbarRoute, KeyToolbarRoute, 307);
    write(FViewer ? FViewer->ToolbarS57() : nullptr, KeyToolbarS57, 2355);
}

void TFormMarivo6Main::ResetLayout() {
    FLayoutReady = false;
    // Only the layout values go: other settings kept below "Desktop" (the device manager's
    // auto-detection, the waypoint name prefix, the news centre's last showing, the route
    // table's route, the sailing area) are the user's and stay.
    static const char16_t *const names[] = {
        u"Visible",    u"Floating", u"FloatHeight", u"FloatWidth", u"FloatLeft", u"FloatTop",
        u"DockHeight", u"DockWidth", u"DockPos",    u"DockRow",    u"DockSite"};
    QStringList keys;
    for (const TDockPanelSpec &spec : DockPanelTable()) keys << QString::fromLatin1(spec.Key);
    keys << KeyToolbarMain << KeyToolbarMainViewer << KeyToolbarRoute << KeyToolbarS57;
    for (const QString &key : keys)
        for (const char16_t *name : names) {
            int32_t err = 0;
            RegDeleteValue(GetAppReg(), AppRegRoot::Product, key,
                           RegName(QString::fromUtf16(name)), err);
        }
    LoadLayout();
}

void TFormMarivo6Main::UpdateRoutePanelMaxHeight(const QString &dock) {
    QDockWidget *panel = FPanels.value(PanelRoute);
    if (!panel || !panel->widget()) return;
    if (dock != DockName::Top && dock != DockName::Bottom) {
        panel->widget()->setMaximumHeight(QWIDGETSIZE_MAX);
        return;
    }
    const int topDock = centralWidget() ? centralWidget()->y() : 0;
    const int limit = (height() - topDock - StatusBar->height()) / 2;
    panel->widget()->setMaximumHeight(std::max(limit, 0));
    if (panel->height() > limit) resizeDocks({panel}, {limit}, Qt::Vertical);
}

void TFormMarivo6Main::resizeEvent(QResizeEvent *event) {
    TMainFormScaled::resizeEvent(event);
    if (QDockWidget *route = FPanels.value(PanelRoute); route && !route->isFloating()) {
        const Qt::DockWidgetArea area = dockWidgetArea(route);
        UpdateRoutePanelMaxHeight(area == Qt::TopDockWidgetArea      ? DockName::Top
                                  : area == Qt::BottomDockWidgetArea ? DockName::Bottom
                                                                     : QString());
    }
    if (FLayoutReady && !FFullScreen) FPlacementTimer.start();
}

void TFormMarivo6Main::moveEvent(QMoveEvent *event) {
    TMainFormScaled::moveEvent(event);
    if (FLayoutReady && !FFullScreen) FPlacementTimer.start();
}

void TFormMarivo6Main::WMExitSizeMove() {
    if (!FLayoutReady || FFullScreen || isMaximized()) return;
    WriteFormPlacement(CurrentPlacement(), KeyWindow, LayoutFlag::FormPos | LayoutFlag::FormSize);
}

void TFormMarivo6Main::WMDisplayChange() {
    const TDesktopGeometry desktop = CurrentDesktopGeometry();
    for (auto it = FPanels.cbegin(); it != FPanels.cend(); ++it) {
        if (!it.value() || KeepsPlaceOnDisplayChange(it.key())) continue;
        TDockableLayout &l = FPanelLayouts[it.key()];
        l.FloatPos = CheckPlacement(l.FloatPos, l.FloatHeight, l.FloatWidth, false, desktop);
        if (it.value()->isFloating()) it.value()->move(l.FloatPos);
    }
}

void TFormMarivo6Main::MaximizeViewerExtra1() {
    QDockWidget *panel = FPanels.value(QStringLiteral("DockablePanelViewerExtra1"));
    QScreen *screen = panel ? panel->screen() : nullptr;
    if (!screen) return;
    TDockableLayout &l = FPanelLayouts[panel->objectName()];
    const QRect monitor = screen->geometry();
    l.FloatPos = monitor.topLeft();
    l.FloatWidth = monitor.width();
    l.FloatHeight = monitor.height();
    if (panel->isFloating()) panel->setGeometry(monitor);
}
