// The main window's floating panels over the chart: where a panel goes when it is shown, and
// how the panels keep on the chart, clear of its notices, of its own boxes and of each other
// while the chart and the panels change size. A panel's frame is always the one the window
// system reports now (DrawnFrame): the one the panel kept from a frame of 1 x 1 a busy window
// manager had it in would let other panels be placed over it.
#include "shell/FrmMarivo6Main.h"

#include "base/forms/KvForms.h"
#include "chartview/NavChartBoxes.h"
#include "chartview/NavNoticeBand.h"
#include "chartview/NavViewerControl.h"

#include <QDockWidget>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QStatusBar>
#include <QWindow>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// rect moved (not resized) into area as far as it fits; a rect larger than area keeps its
// top left corner inside, so the title bar stays within reach.
QRect KeptInside(QRect rect, const QRect &area) {
    rect.moveLeft(std::max(area.left(), std::min(rect.left(), area.right() + 1 - rect.width())));
    rect.moveTop(std::max(area.top(), std::min(rect.top(), area.bottom() + 1 - rect.height())));
    return rect;
}

}  // namespace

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
    const int drawn = std::max(DrawnFrame(panel).height() - panel->height(), 0);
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
    if (frame.topLeft() != DrawnFrame(panel).topLeft()) panel->move(frame.topLeft());
    FShownPlaces.insert(panel, frame.topLeft());
    const int over = DrawnFrame(panel).height() - frame.height();
    if (over <= 0) return;
    // A client that lowered its own least height (the Route explorer's lines on a lower chart)
    // leaves the panel's until the next layout pass: measured before that, the panel would be
    // cut by what the client no longer asks for, down to its title bar.
    if (panel->layout()) panel->layout()->activate();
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

QList<QRect> TFormMarivo6Main::ChartBoxAreas() const {
    const QWidget *chart = MainViewerControl();
    if (!chart) return {};
    const QFontMetrics font(chart->font());
    const int margin = ScaleValue(8, ScreenDpi());
    const QPoint at = chart->mapToGlobal(QPoint(0, 0));
    return {CourseSpeedBoxOn(chart->size(), font, margin).translated(at), ScaleBoxOn(chart->size(), font, margin).translated(at)};
}

bool TFormMarivo6Main::ShownOnScreen(const QDockWidget *panel) {
    return panel && panel->isFloating() && panel->isVisible() && panel->isWindow() &&
           !panel->testAttribute(Qt::WA_DontShowOnScreen);
}

// Stacked down the area's right edge below the floating panels already there, a column
// further left when the edge is full. Passed below like a panel, without filling a column by
// themselves: the chart's notices and boxes, and where the area leaves room for it, the
// chart's centre (the ship).
std::optional<QRect> TFormMarivo6Main::FreePlaceIn(const QDockWidget *panel, QSize size, const QRect &area) const {
    const int margin = ScaleValue(8, ScreenDpi());
    QList<QRect> taken;
    for (const QDockWidget *other : FPanels)
        if (other != panel && ShownOnScreen(other)) taken << DrawnFrame(other);
    const QList<QRect> kept = QList<QRect>{ChartNoticeArea()} + ChartBoxAreas();
    const QRect centre(ChartArea().center(), QSize(1, 1));
    for (const QList<QRect> &passed : {kept + QList<QRect>{centre}, kept}) {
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
            // the notices, the boxes or the centre and the area's bottom fill, left of those.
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
    return std::nullopt;
}

// At the chart's right edge; the panels docked around the chart (the route table below it)
// lie outside the chart's area and stay uncovered. With no free place left on the chart, the
// first one.
QRect TFormMarivo6Main::FreeChartEdgePlace(const QDockWidget *panel, QSize size) const {
    const QRect area = ChartArea();
    if (const std::optional<QRect> place = FreePlaceIn(panel, size, area)) return *place;
    QRect place(QPoint(0, 0), size);
    place.moveTopRight(QPoint(area.right() - ScaleValue(8, ScreenDpi()), area.top() + ScaleValue(8, ScreenDpi())));
    return place;
}

// A place on the chart, else one over the panels docked around it (below the toolbars, above
// the status bar), that covers no other floating panel and none of the chart's boxes. Where an
// area has no room for the whole panel, the panel is lowered as far as it has to and at most to
// its least height (its lines then scroll) before the next area is tried: the route table
// below the chart stays in sight as long as the chart holds the panel at all. None when even
// that finds no room.
std::optional<QRect> TFormMarivo6Main::FreePlace(const QDockWidget *panel, QSize size) const {
    const QRect chart = ChartArea(), client(mapToGlobal(QPoint(0, 0)), this->size());
    const int bottom = statusBar()->isVisible() ? statusBar()->mapToGlobal(QPoint(0, 0)).y() - 1 : client.bottom();
    const QRect areas[] = {chart, QRect(QPoint(client.left(), chart.top()), QPoint(client.right(), bottom))};
    const int least = FrameMinimumHeight(panel);
    for (const QRect &area : areas) {
        if (std::optional<QRect> place = FreePlaceIn(panel, size, area)) return place;
        if (least >= size.height()) continue;
        std::optional<QRect> place = FreePlaceIn(panel, QSize(size.width(), least), area);
        if (!place) continue;
        // As tall as the room below the place allows.
        const int margin = ScaleValue(8, ScreenDpi());
        int limit = std::min(area.bottom() - margin, place->top() + size.height() - 1);
        QList<QRect> below = QList<QRect>{ChartNoticeArea()} + ChartBoxAreas();
        for (const QDockWidget *other : FPanels)
            if (other != panel && ShownOnScreen(other)) below << DrawnFrame(other);
        for (const QRect &r : below)
            if (r.top() > place->bottom() && r.left() <= place->right() && r.right() >= place->left())
                limit = std::min(limit, r.top() - 1 - margin);
        place->setBottom(std::max(place->bottom(), limit));
        return place;
    }
    return std::nullopt;
}

bool TFormMarivo6Main::CoversChartOrPanels(const QDockWidget *panel, const QRect &frame) const {
    for (const QRect &box : QList<QRect>{ChartNoticeArea()} + ChartBoxAreas())
        if (frame.intersects(box)) return true;
    for (const QDockWidget *other : FPanels)
        if (other != panel && ShownOnScreen(other) && frame.intersects(DrawnFrame(other))) return true;
    return false;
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
        QRect frame = DrawnFrame(panel);
        // Grown past the screen's edge its title buttons are out of reach, wherever it stood.
        const QScreen *screen = panel->screen();
        const bool offScreen = screen && frame.right() > screen->availableGeometry().right();
        if (area.contains(frame.topLeft()) && (frame.right() - grown <= area.right() || offScreen) &&
            frame.right() > area.right()) {
            frame.moveLeft(std::max(area.left(), area.right() - frame.width() + 1));
            SetPanelFrame(panel, ClearOfNotices(frame));
        }
    }
    const QRect before = DrawnFrame(panel);
    KeepPanelOnChart(panel);
    if (!FloatsOverChart(panel)) return;
    // Moved up to keep its bottom on the chart, it may have come over the boxes in the chart's
    // top corners: a free place then. A window manager that answers late reports a size the
    // program asked for before it fitted the panel to the screen, as if the panel grew.
    const QList<QRect> boxes = ChartBoxAreas();
    if (const QRect frame = DrawnFrame(panel);
        frame != before && std::any_of(boxes.cbegin(), boxes.cend(), [&](const QRect &box) { return box.intersects(frame); }))
        if (const std::optional<QRect> free = FreePlace(panel, frame.size())) {
            SetPanelFrame(panel, *free);
            FChosenPlaces.insert(panel);
        }
    for (QDockWidget *other : std::as_const(FPanels)) {
        if (!other || other == panel || !FloatsOverChart(other)) continue;
        const auto placed = FShownPlaces.constFind(other);
        if (placed == FShownPlaces.cend() || other->pos() != placed.value()) continue;
        if (!DrawnFrame(other).intersects(DrawnFrame(panel))) continue;
        const QSize size = DrawnFrame(other).size();
        const std::optional<QRect> free = FreePlace(other, size);
        SetPanelFrame(other, free ? *free : ClearOfNotices(FreeChartEdgePlace(other, size)));
    }
}

// The chart shrinks when a panel docks beside it (the route table below it after a plan, a
// pick report left of it): the floating panels over it keep on it, and clear of its notices,
// which move with its centre, of its boxes and of each other.
void TFormMarivo6Main::KeepPanelsOnChart() {
    for (QDockWidget *panel : std::as_const(FPanels)) {
        if (!panel) continue;
        const QRect before = DrawnFrame(panel);
        KeepPanelOnChart(panel);
        // Moved by the program onto another panel or the chart's boxes: a free place instead.
        const QRect frame = DrawnFrame(panel);
        if (frame == before || !ShownOnScreen(panel) || !CoversChartOrPanels(panel, frame)) continue;
        if (const std::optional<QRect> free = FreePlace(panel, frame.size())) {
            SetPanelFrame(panel, *free);
            FChosenPlaces.insert(panel);
        }
    }
}

bool TFormMarivo6Main::FloatsOverChart(const QDockWidget *panel) const {
    return FPainted && panel->isFloating() && panel->isVisible() && panel->isWindow();
}

void TFormMarivo6Main::KeepPanelOnChart(QDockWidget *panel) {
    if (!FloatsOverChart(panel)) return;
    const QRect area = ChartArea();
    QRect frame = DrawnFrame(panel);
    if (!area.contains(frame.topLeft())) return;
    frame = OnChartClearOfNotices(frame);
    if (frame != DrawnFrame(panel)) SetPanelFrame(panel, frame);
}

// A panel without a place of its own goes to the chart's right edge, below the menu bar, the
// toolbars and the panels docked above the chart, clear of the chart's centre and of the
// other floating panels. Any place is kept inside the available area of its screen, so a
// place stored on a larger or another screen never leaves the panel's title bar out of reach
// or over the desktop's own bars. A place the program chose (none was stored, or the stored
// one had to be fitted to this screen) covers no other panel and none of the chart's boxes
// where the window leaves room for that; one the skipper gave and that still fits stands.
// Panels the program placed before make room for either where they find it elsewhere.
void TFormMarivo6Main::PlaceFloatingPanel(QDockWidget *panel) {
    const QRect stored = DrawnFrame(panel);
    QRect frame = stored;
    const bool unplaced = FUnplacedPanels.remove(panel->objectName());
    if (unplaced) frame = FreeChartEdgePlace(panel, frame.size());
    // A place stored by an earlier version or on a larger screen may lie over the notices or
    // reach past the chart's bottom, where the screen's edge now cuts it off. One the skipper
    // left over the notices comes back below them: the alarms are drawn there, and a panel
    // over them would hide the cross-track alarm the moment it goes off.
    if (const QRect area = ChartArea(); area.contains(frame.topLeft())) {
        frame.moveLeft(std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width())));
        frame = OnChartClearOfNotices(frame);
    } else {
        frame = ClearOfNotices(frame);
    }
    const QScreen *screen = QGuiApplication::screenAt(frame.center());
    if (!screen) screen = this->screen();
    if (screen) frame = KeptInside(frame, screen->availableGeometry());
    const bool chosen = unplaced || frame != stored;
    if (chosen && CoversChartOrPanels(panel, frame))
        if (const std::optional<QRect> free = FreePlace(panel, frame.size()))
            frame = screen ? KeptInside(*free, screen->availableGeometry()) : *free;
    if (chosen)
        FChosenPlaces.insert(panel);
    else
        FChosenPlaces.remove(panel);
    // A window's move places its frame.
    SetPanelFrame(panel, frame);
    // The panels the program put under the skipper's place, or under one for which no room is
    // left, make room where they find it elsewhere.
    if (chosen && !CoversChartOrPanels(panel, DrawnFrame(panel))) return;
    for (QDockWidget *other : std::as_const(FPanels)) {
        if (other == panel || !ShownOnScreen(other) || !FChosenPlaces.contains(other)) continue;
        const auto placed = FShownPlaces.constFind(other);
        if (placed == FShownPlaces.cend() || other->pos() != placed.value()) continue;
        if (!DrawnFrame(other).intersects(DrawnFrame(panel))) continue;
        if (const std::optional<QRect> free = FreePlace(other, DrawnFrame(other).size())) SetPanelFrame(other, *free);
    }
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
