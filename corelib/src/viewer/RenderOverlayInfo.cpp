#include "viewer/RenderOverlay.h"

#include "geodesy/GeodesyEngine.h"

#include "KvLibNav6/KvTracks.h"

#include <QDateTime>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kv::render {

void BearingAndDistance(const TViewState &v, const TOwnShip &ship, const QPointF &pixel, double &bearing,
                        double &metres) {
    const QPointF at = v.PixelOf(ship.Position);
    const QPointF d = pixel - at;
    bearing = std::remainder(std::atan2(d.x(), -d.y()) - v.Rotation, 2 * M_PI);
    if (bearing < 0) bearing += 2 * M_PI;
    metres = std::hypot(d.x(), d.y()) * v.MetresPerPixel / MercatorScaleFactor(ship.Position.Lat);
}

void DrawBearingLine(QPainter &p, const TViewState &v, const TOwnShip &ship, const QPointF &mouse,
                     const QString &distanceText) {
    if (!ship.HasPosition) return;
    double bearing = 0, metres = 0;
    BearingAndDistance(v, ship, mouse, bearing, metres);
    p.save();
    p.setPen(QPen(QColor(40, 40, 40), 1.5, Qt::DashDotLine));
    p.drawLine(v.PixelOf(ship.Position), mouse);
    const QString text = QStringLiteral("%1° %2").arg(std::lround(bearing * 180 / M_PI) % 360, 3, 10, QLatin1Char('0'))
                             .arg(distanceText);
    DrawLabel(p, mouse + QPointF(10, 16), text, 220);
    p.restore();
}

QStringList NavInfoLines(const TOwnShip &ship, const QString &speedText) {
    auto degrees = [](double rad) {
        long d = std::lround(rad * 180 / M_PI) % 360;
        if (d < 0) d += 360;
        return QStringLiteral("%1°").arg(d, 3, 10, QLatin1Char('0'));
    };
    // A course, speed or heading from before the receiver fell silent, or from the stored
    // state of an earlier run, is no longer the ship's: dashes, as the route panels show. The
    // heading is the course over ground or the receiver's own heading, both gone with the fix.
    const QString unknown = QStringLiteral("---");
    return {QStringLiteral("COG %1").arg(ship.Fix ? degrees(ship.CourseRad) : unknown),
            QStringLiteral("SOG %1").arg(ship.Fix ? speedText : unknown),
            QStringLiteral("HDG %1").arg(ship.Fix ? degrees(ship.HeadingRad) : unknown)};
}

void DrawNavInfo(QPainter &p, const TViewState &v, const TOwnShip &ship, const QString &speedText) {
    if (!ship.HasPosition) return;
    const QStringList lines = NavInfoLines(ship, speedText);
    p.save();
    const QFontMetricsF fm(p.font());
    double width = 0;
    for (const QString &l : lines) width = std::max(width, fm.horizontalAdvance(l));
    const QRectF box(8, 8, width + 12, fm.height() * lines.size() + 8);
    (void)v;
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(QColor(255, 255, 240, 230));
    p.drawRoundedRect(box, 3, 3);
    p.setPen(Qt::black);
    for (int i = 0; i < lines.size(); ++i)
        p.drawText(QPointF(box.left() + 6, box.top() + 4 + fm.ascent() + i * fm.height()), lines[i]);
    p.restore();
}

void DrawScaleValue(QPainter &p, double aboveY, double scaleDenominator) {
    if (!(scaleDenominator > 0)) return;
    QString digits = QString::number(std::llround(scaleDenominator));
    for (int i = int(digits.size()) - 3; i > 0; i -= 3) digits.insert(i, QLatin1Char(' '));
    const QString text = QStringLiteral("1:") + digits;
    p.save();
    // The ink, not the line height, decides: a descender-free text may sit closer, and the
    // antialiased edge gets one pixel of its own.
    const QRectF ink = QFontMetricsF(p.font()).tightBoundingRect(text);
    p.setPen(Qt::black);
    p.drawText(QPointF(12, std::floor(aboveY - 2 - ink.bottom())), text);
    p.restore();
}

namespace {

// The index of the first point of each new interval, by the points' times (seconds).
std::vector<int> IntervalStarts(INavTrack &track, int count, int32_t interval) {
    std::vector<int> out;
    if (interval <= 0) return out;
    double next = -1;
    for (int i = 0; i < count; ++i) {
        const TTrackPoint *tp = track.GetPoint(i);
        if (!tp || tp->Time <= 0) continue;
        const double seconds = tp->Time * 86400.0;
        if (seconds < next) continue;
        out.push_back(i);
        next = (std::floor(seconds / interval) + 1) * interval;
    }
    return out;
}

}  // namespace

void DrawTrackMarks(QPainter &p, INavTrack &track, const QPolygonF &pixels, const QColor &colour,
                    int32_t pointInterval, int32_t timeInterval) {
    const int count = int(std::min<qsizetype>(pixels.size(), track.GetPointCount()));
    p.save();
    p.setPen(QPen(colour, 1));
    p.setBrush(Qt::white);
    for (int i : IntervalStarts(track, count, pointInterval)) p.drawEllipse(pixels[i], 3, 3);
    for (int i : IntervalStarts(track, count, timeInterval)) {
        const QDateTime t = QDateTime::fromMSecsSinceEpoch(
            std::llround((track.GetPoint(i)->Time - 25569.0) * 86400000.0), Qt::UTC);
        DrawLabel(p, pixels[i] + QPointF(6, 12), t.toString(QStringLiteral("HH:mm")), 200, colour);
    }
    p.restore();
}

namespace {

// The box a label's text stands on, for its baseline's start.
QRectF LabelBox(const QFontMetricsF &fm, const QPointF &at, const QString &text) {
    return QRectF(at.x() - 2, at.y() - fm.ascent() - 1, fm.horizontalAdvance(text) + 4, fm.height() + 2);
}

}  // namespace

bool TLabelPlacer::Draw(QPainter &p, const QPointF &anchor, const QPointF &offset, const QString &text, int opacity,
                        const QColor &colour) {
    const QFontMetricsF fm(p.font());
    const double width = fm.horizontalAdvance(text);
    double gap = offset.x();
    QPointF own = anchor + offset;
    // A symbol under a kept area (the newest track's end under the own ship) has its places
    // moved out beyond that area's edges, so that the label is not left out for it.
    for (const QRectF &k : FKept) {
        if (!k.adjusted(-gap, -gap, gap, gap).contains(anchor)) continue;
        const double need = std::max({anchor.x() - k.left(), k.right() - anchor.x(), anchor.y() - k.top(),
                                      k.bottom() - anchor.y()}) + 3;
        if (need <= gap) continue;
        gap = need;
        own = anchor + QPointF(gap, -gap);
    }
    const QPointF places[] = {own, anchor + QPointF(gap, gap + fm.ascent()),
                              anchor + QPointF(-gap - width, -gap), anchor + QPointF(-gap - width, gap + fm.ascent())};
    for (const QPointF &at : places) {
        const QRectF box = LabelBox(fm, at, text);
        const auto over = [&](const std::vector<QRectF> &areas) {
            return std::any_of(areas.begin(), areas.end(), [&](const QRectF &t) { return t.intersects(box); });
        };
        if (over(FKept) || (FSmart && over(FTaken))) continue;
        DrawLabel(p, at, text, opacity, colour);
        FTaken.push_back(box);
        return true;
    }
    return false;
}

void DrawLabel(QPainter &p, const QPointF &at, const QString &text, int opacity, const QColor &colour) {
    const QFontMetricsF fm(p.font());
    const QRectF box = LabelBox(fm, at, text);
    p.save();
    if (opacity > 0) p.fillRect(box, QColor(255, 255, 255, std::clamp(opacity, 0, 255)));
    p.setPen(colour);
    p.drawText(at, text);
    p.restore();
}

}  // namespace kv::render
