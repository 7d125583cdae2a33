/*
 * Draws the cross-track bar from a snapshot of the alarm. XTEBarState copies the alarm's figures,
 * XTEMarkerX maps the relative error to a pixel column, and PaintBar lays out the zones, ticks,
 * blinking side arrows and the marker with its trend arrow. The two public painters differ only in
 * the network flag.
 */
#include "chartview/NavXTEBar.h"

#include "base/controls/KvControls.h"
#include "chartview/NavXTEAlarm.h"
#include "navenv/MarivoColors.h"

#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>

namespace {

// A filled triangle at x0 pointing right (+1) or left (-1) over the bar's height.
void Triangle(QPainter &p, int x0, int direction, int h, const QColor &c) {
    p.setPen(c);
    p.setBrush(c);
    // The apex lies h/2 pixels from x0, at mid-height.
    p.drawPolygon(QPolygon({QPoint(x0, 0), QPoint(x0 + direction * (h / 2), h / 2), QPoint(x0, h)}));
}

}  // namespace

TXTEBarState XTEBarState(const TNavXTEAlarm &alarm, bool show) {
    TXTEBarState s;
    s.Show = show && alarm.Valid();
    s.XTERel = alarm.XTERel();
    s.Trend = alarm.Trend();
    s.Blinking = alarm.Blinking();
    s.BlinkPhase = alarm.BlinkPhase();
    return s;
}

int XTEMarkerX(int w, int h, float xteRel) {
    // Maps xteRel -2..2 onto 0..w-1. With w=201, xteRel 1 gives 200*1.5/2=150, 0 gives 100 and -2
    // gives 0.
    const int m = int(std::lround((w - 1) * (xteRel / 2.0 + 1.0) / 2.0));
    const int margin = h / 2 + 20;
    // The marker stays clear of the end arrows: with h=20 the margin is 30. On a bar too narrow
    // for both margins, max makes both bounds equal so clamp stays valid.
    return std::clamp(m, margin, std::max(margin, w - margin));
}

namespace {

// The network bar marks its quarters and ticks quietly and has no side arrows: the path is
// a channel, not an alarm limit.
void PaintBar(QPainter &p, QSize size, const TXTEBarState &s, bool network) {
    const int w = size.width(), h = size.height();
    p.fillRect(0, 0, w, h, TColorToColor(XTEBarBackColor));
    const QColor alarm = TColorToColor(network ? XTEBarCentreColor : XTEBarAlarmColor);
    // The outer quarters lie beyond ±1; the right piece's width also takes up the rounding
    // remainder.
    p.fillRect(0, 0, w / 4, h, alarm);
    p.fillRect(3 * w / 4, 0, w - 3 * w / 4, h, alarm);
    p.fillRect(w / 2 - 3, 0, 7, h, TColorToColor(XTEBarCentreColor));
    for (int i : {1, 2, 3, 5, 6, 7}) {
        const int x = int(std::lround(i * w / 8.0));
        // Ticks fall at eighths, i/2-2 in relative error. Only ±0.5 (i=3, 5) take the quiet
        // colour; ±1 and ±1.5 take the warning colour.
        const bool warn = !network && i != 3 && i != 5;
        p.fillRect(x - 1, 0, 2, h, TColorToColor(warn ? XTEBarWarnTickColor : XTEBarTickColor));
    }
    if (!s.Show) return;
    const QColor back = TColorToColor(XTEBarBackColor);
    // In the off phase, only the arrow on the side where the error is beyond ±1 is left out, so
    // that arrow blinks while the other stays.
    const bool hidden = s.Blinking && !s.BlinkPhase;
    if (!network && !(hidden && s.XTERel < -1.0f)) Triangle(p, 0, 1, h, back);
    if (!network && !(hidden && s.XTERel > 1.0f)) Triangle(p, w - 1, -1, h, back);
    const int m = XTEMarkerX(w, h, s.XTERel);
    const QColor marker = TColorToColor(XTEBarMarkerColor);
    p.fillRect(m - 2, 0, 4, h, marker);
    // Trend -1 puts the arrow 5 px to the right of the marker, pointing right, so it points the
    // way the marker is moving.
    if (s.Trend != 0) Triangle(p, m - 5 * s.Trend, -s.Trend, h, marker);
}

}  // namespace

void PaintXTEBar(QPainter &p, QSize size, const TXTEBarState &s) { PaintBar(p, size, s, false); }

void PaintNetworkXTEBar(QPainter &p, QSize size, const TXTEBarState &s) { PaintBar(p, size, s, true); }
