// The main window's dock panels, toolbars and status bar, the frames inside the panels, and
// the layout that survives restarts.
#include "shell/FrmMarivo6Main.h"

#include "base/registry/KvRegistry.h"
#include "base/settings/KvRegBoat.h"
#include "chartview/NavNoticeBand.h"
#include "chartview/NavViewerControl.h"
#include "shell/FrmSplash.h"
#include "shell/MarivoDockPanels.h"
#include "navenv/FrmHelp.h"
#include "navenv/MarivoNavEnv.h"

#include <QDockWidget>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QResizeEvent>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QStyle>
#include <QWindow>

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
QMargins FrameMarginsOf(const QWidget *window) {
    const QRect frame = window->frameGeometry(), client = window->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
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

// rect moved (not resized) into area as far as it fits; a rect larger than area keeps its
// top left corner inside, so the title bar stays within reach.
QRect KeptInside(QRect rect, const QRect &area) {
    rect.moveLeft(std::max(area.left(), std::min(rect.left(), area.right() + 1 - rect.width())));
    rect.moveTop(std::max(area.top(), std::min(rect.top(), area.bottom() + 1 - rect.height())));
    return rect;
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

// Sent before the panel's window is mapped. A floating panel is a tool window of the main
// window: transient for it, window managers (X11 and Wayland alike) keep it above the main
// window. Until the main window has painted itself on screen the panel is held back: mapped
// alone during the start it would show unpainted, and the main window would come up over it.
void TFormMarivo6Main::ShowFloatingPanel(QDockWidget *panel) {
    if (!panel->isWindow()) {
        panel->setAttribute(Qt::WA_DontShowOnScreen, false);
        return;
    }
    if (!FPainted) {
        panel->setAttribute(Qt::WA_DontShowOnScreen);
        if (!FHeldPanels.contains(panel)) FHeldPanels << panel;
        return;
    }
    if (QWindow *own = panel->windowHandle()) own->setTransientParent(windowHandle());
    PlaceFloatingPanel(panel);
}

QRect TFormMarivo6Main::ChartArea() const {
    const QWidget *chart = centralWidget() ? centralWidget() : this;
    return {chart->mapToGlobal(QPoint(0, 0)), chart->size()};
}

QRect TFormMarivo6Main::ChartNoticeArea() const {
    const QWidget *chart = MainViewerControl();
    const QRect area = chart ? QRect(chart->mapToGlobal(QPoint(0, 0)), chart->size()) : ChartArea();
    return NoticeBandOn(area.size(), ScaleValue(8, ScreenDpi())).translated(area.topLeft());
}

// Below the notices when the panel still fits on the chart there, else beside them on the
// nearer side. On a chart too small for either (a low screen with a panel docked beside the
// chart) it goes below them all the same, cut to the chart's bottom: its lines then scroll,
// and an alarm is never hidden.
QRect TFormMarivo6Main::ClearOfNotices(QRect frame) const {
    const QRect notices = ChartNoticeArea();
    if (!frame.intersects(notices)) return frame;
    const QRect chart = ChartArea();
    if (notices.bottom() + 1 + frame.height() <= chart.bottom() + 1) {
        frame.moveTop(notices.bottom() + 1);
        return frame;
    }
    QRect left = frame, right = frame;
    left.moveRight(notices.left() - 1);
    right.moveLeft(notices.right() + 1);
    const bool leftFits = left.left() >= chart.left(), rightFits = right.right() <= chart.right();
    if (leftFits && (!rightFits || frame.center().x() < notices.center().x())) return left;
    if (rightFits) return right;
    frame.moveTop(notices.bottom() + 1);
    frame.setBottom(std::max(frame.top(), chart.bottom()));
    return frame;
}

namespace {

// The least height of the panel's frame, window manager's frame included.
int FrameMinimumHeight(const QDockWidget *panel) {
    const int drawn = std::max(panel->frameGeometry().height() - panel->height(), 0);
    return std::max(panel->minimumHeight(), panel->minimumSizeHint().height()) + drawn;
}

}  // namespace

// Below the notices when it fits there whole, else beside them; a chart too narrow for that
// takes it below them, cut to the chart's bottom (SetPanelFrame lets a panel whose least
// height does not fit there lower).
QRect TFormMarivo6Main::OnChartClearOfNotices(QRect frame) const {
    const QRect area = ChartArea(), notices = ChartNoticeArea();
    frame = ClearOfNotices(frame);
    if (frame.bottom() <= area.bottom()) return frame;
    frame.moveBottom(area.bottom());
    const auto under = [&](const QRect &r) { return r.left() <= notices.right() && r.right() >= notices.left(); };
    if (under(frame) && frame.top() <= notices.bottom()) {
        // Placed below the notices by the user or an earlier place, and grown since: there is
        // more room beside them, on the side nearer to it, than a cut would leave it.
        QRect left = frame, right = frame;
        left.moveRight(notices.left() - 1);
        right.moveLeft(notices.right() + 1);
        const bool leftFits = left.left() >= area.left(), rightFits = right.right() <= area.right();
        if (leftFits && (!rightFits || frame.center().x() < notices.center().x()))
            frame = left;
        else if (rightFits)
            frame = right;
        else
            frame.setTop(notices.bottom() + 1);
    }
    // Taller than the whole chart: cut to it, its lines then scroll.
    if (frame.top() < area.top()) frame.setTop(area.top());
    return frame;
}

// Moved, and cut where the place asks for a lower frame. A panel whose least height is more
// than the place leaves (a low screen, the chart narrowed by docked panels) is let lower: its
// lines scroll, where past the screen's edge they could not be reached at all.
void TFormMarivo6Main::SetPanelFrame(QDockWidget *panel, const QRect &frame) {
    if (frame.topLeft() != panel->frameGeometry().topLeft()) panel->move(frame.topLeft());
    FShownPlaces.insert(panel, frame.topLeft());
    const int over = panel->frameGeometry().height() - frame.height();
    if (over <= 0) return;
    if (const int lacking = FrameMinimumHeight(panel) - frame.height(); lacking > 0 && panel->widget()) {
        QWidget *client = panel->widget();
        const int least = client->minimumSizeHint().expandedTo(client->minimumSize()).height();
        client->setMinimumHeight(std::max(0, least - lacking));
        if (client->maximumHeight() < QWIDGETSIZE_MAX)
            client->setMaximumHeight(std::max(client->minimumHeight(), client->maximumHeight() - lacking));
        // The panel's own least height follows its client's now, not at the next layout pass.
        if (panel->layout()) panel->layout()->activate();
    }
    panel->resize(panel->width(), std::max(panel->minimumHeight(), panel->height() - over));
}

// Stacked down the chart's right edge below the floating panels already there, a column
// further left when the edge is full; the panels docked around the chart (the route table
// below it) lie outside the chart's area and stay uncovered.
QRect TFormMarivo6Main::FreeChartEdgePlace(const QDockWidget *panel, QSize size) const {
    const QRect area = ChartArea();
    const int margin = ScaleValue(8, ScreenDpi());
    QList<QRect> taken;
    for (const QDockWidget *other : FPanels)
        if (other && other != panel && other->isFloating() && other->isVisible() && other->isWindow())
            taken << other->frameGeometry();
    // What is passed below like a panel, but fills no column by itself: the notices, and
    // where the chart leaves room for it, the chart's centre (the ship).
    const QRect notices = ChartNoticeArea(), centre(area.center(), QSize(1, 1));
    for (const QList<QRect> &passed : {QList<QRect>{notices, centre}, QList<QRect>{notices}}) {
        const auto hitIn = [](const QList<QRect> &rects, const QRect &place) -> const QRect * {
            for (const QRect &r : rects)
                if (r.intersects(place)) return &r;
            return nullptr;
        };
        QRect place(QPoint(0, 0), size);
        int right = area.right() - margin;
        place.moveTopRight(QPoint(right, area.top() + margin));
        // Each step moves the place below or left of one rectangle: bounded by their count.
        const qsizetype count = taken.size() + passed.size();
        for (qsizetype step = 0; step <= count * (count + 1); ++step) {
            const QRect *hit = hitIn(taken, place);
            if (!hit) hit = hitIn(passed, place);
            if (!hit) return place;
            place.moveTop(hit->bottom() + 1 + margin);
            if (place.bottom() <= area.bottom() - margin) continue;
            // The next column starts left of the panels that fill this one; a column that only
            // the notices or the centre and the chart's bottom fill, left of those.
            const int full = right;
            for (const QList<QRect> *rects : {&std::as_const(taken), &passed}) {
                for (const QRect &r : *rects)
                    if (r.right() >= place.left() && r.left() <= full) right = std::min(right, r.left() - 1 - margin);
                if (right != full) break;
            }
            if (right == full) break;
            place.moveTopRight(QPoint(right, area.top() + margin));
            if (place.left() < area.left()) break;
        }
    }
    // No free place left on the chart: the first one, as before.
    QRect place(QPoint(0, 0), size);
    place.moveTopRight(QPoint(area.right() - margin, area.top() + margin));
    return place;
}

// A panel over the chart grows downwards (the Route explorer's lines while a receiver runs,
// after a route plan) and wider (its blocks with a scroll bar): it moves up and left to keep
// its bottom and right edge on the chart and off the route table, and one taller than the
// chart is cut to the chart's height (its lines then scroll). Panels the program placed
// beside or below it (and the user left there) make room for it.
void TFormMarivo6Main::KeepGrownPanelOnChart(QDockWidget *panel, const QSize &oldSize) {
    if (panel->height() <= oldSize.height() && panel->width() <= oldSize.width()) return;
    // One that stood on the chart and now reaches past its right edge moves left (a panel
    // placed beside the chart stays where it is).
    if (const int grown = panel->width() - oldSize.width();
        grown > 0 && FloatsOverChart(panel)) {
        const QRect area = ChartArea();
        QRect frame = panel->frameGeometry();
        if (area.contains(frame.topLeft()) && frame.right() - grown <= area.right() && frame.right() > area.right()) {
            frame.moveLeft(std::max(area.left(), area.right() - frame.width() + 1));
            SetPanelFrame(panel, ClearOfNotices(frame));
        }
    }
    KeepPanelOnChart(panel);
    if (!FloatsOverChart(panel)) return;
    for (QDockWidget *other : std::as_const(FPanels)) {
        if (!other || other == panel || !FloatsOverChart(other)) continue;
        const auto placed = FShownPlaces.constFind(other);
        if (placed == FShownPlaces.cend() || other->pos() != placed.value()) continue;
        if (!other->frameGeometry().intersects(panel->frameGeometry())) continue;
        SetPanelFrame(other, ClearOfNotices(FreeChartEdgePlace(other, other->frameGeometry().size())));
    }
}

// The chart shrinks when a panel docks beside it (the route table below it after a plan, a
// pick report left of it): the floating panels over it keep on it, and clear of its notices,
// which move with its centre.
void TFormMarivo6Main::KeepPanelsOnChart() {
    for (QDockWidget *panel : std::as_const(FPanels))
        if (panel) KeepPanelOnChart(panel);
}

bool TFormMarivo6Main::FloatsOverChart(const QDockWidget *panel) const {
    return FPainted && panel->isFloating() && panel->isVisible() && panel->isWindow();
}

void TFormMarivo6Main::KeepPanelOnChart(QDockWidget *panel) {
    if (!FloatsOverChart(panel)) return;
    const QRect area = ChartArea();
    QRect frame = panel->frameGeometry();
    if (!area.contains(frame.topLeft())) return;
    frame = OnChartClearOfNotices(frame);
    if (frame != panel->frameGeometry()) SetPanelFrame(panel, frame);
}

// A panel without a place of its own goes to the chart's right edge, below the menu bar, the
// toolbars and the panels docked above the chart, clear of the chart's centre and of the
// other floating panels. Any place is kept inside the available area of its screen, so a
// place stored on a larger or another screen never leaves the panel's title bar out of reach
// or over the desktop's own bars.
void TFormMarivo6Main::PlaceFloatingPanel(QDockWidget *panel) {
    QRect frame = panel->frameGeometry();
    if (FUnplacedPanels.remove(panel->objectName())) frame = FreeChartEdgePlace(panel, frame.size());
    // A place stored by an earlier version or on a larger screen may lie over the notices or
    // reach past the chart's bottom, where the screen's edge now cuts it off.
    if (const QRect area = ChartArea(); area.contains(frame.topLeft())) {
        frame.moveLeft(std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width())));
        frame = OnChartClearOfNotices(frame);
    } else {
        frame = ClearOfNotices(frame);
    }
    const QScreen *screen = QGuiApplication::screenAt(frame.center());
    if (!screen) screen = this->screen();
    if (screen) frame = KeptInside(frame, screen->availableGeometry());
    // A window's move places its frame.
    SetPanelFrame(panel, frame);
}

// A window manager that takes the frameless panel into a frame of its own may report it at
// the screen's origin for a moment, and Qt believes it: the panel's next resize (a route
// plan grows the Route explorer) would then really put it there, over the menu bar. The place
// given at the show stands until the panel moves anywhere else.
bool TFormMarivo6Main::KeepShownPlace(QDockWidget *panel) {
    const auto it = FShownPlaces.find(panel);
    if (it == FShownPlaces.end() || panel->pos() == it.value()) return false;
    if (panel->isFloating() && panel->isVisible() && panel->pos() == QPoint(0, 0)) {
        panel->move(it.value());
        return true;
    }
    FShownPlaces.erase(it);
    return false;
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
