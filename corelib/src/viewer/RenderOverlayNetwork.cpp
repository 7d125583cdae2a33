/*
 * Draws a waterway network's sections and structures onto the chart view and finds the section or
 * structures under a pixel. Each section is projected to pixels through GeoToMercator and the view
 * transform, kept only if it touches a margin around the view, then drawn in two passes (a wider
 * back line, then the section or unpassable colour), with optional names placed through the
 * caller's TLabelPlacer so labels avoid each other. Structures are projected from their global
 * position through StructPosition. The hit tests use the same projection and OverlayHitRadius, so
 * what is picked is what is drawn. Each part runs only when its style flag is set.
 */
#include "viewer/RenderOverlay.h"

#include "network/WWNetwork.h"

#include "KvLibNav6/KvGeodesy.h"
#include "KvLibNav6/KvViewer.h"
#include "KvLibNav6/KvWWNetwork.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace kv::render {

namespace {

// Gives the distance from p to segment ab, and sets t to the clamped fraction along ab of the
// nearest point. For example, p=(5,3), a=(0,0), b=(10,0) gives t=0.5 and distance 3. A zero-length
// segment gives t=0 and the distance to a.
double SegmentDistance(const QPointF &p, const QPointF &a, const QPointF &b, double &t) {
    const QPointF d = b - a;
    const double len2 = QPointF::dotProduct(d, d);
    t = len2 > 0 ? std::clamp(QPointF::dotProduct(p - a, d) / len2, 0.0, 1.0) : 0.0;
    return QLineF(a + t * d, p).length();
}

// Keeps the section's point order, so consecutive pixels form its polyline.
QPolygonF SectionPixels(const QTransform &toPixel, const ww::TWWSectionImpl &s) {
    QPolygonF line;
    line.reserve(qsizetype(s.GeoPoints().size()));
    for (const TGeoPoint &g : s.GeoPoints()) line << toPixel.map(GeoToMercator(g));
    return line;
}

// Compares bounding boxes only, so a diagonal section whose box touches the area is kept even when
// its line passes outside it.
bool SectionInView(const QPolygonF &line, const QRectF &area) { return line.boundingRect().intersects(area); }

// Any kind other than bridge or lock gets grey.
QColor StructColour(int32_t kind) {
    switch (kind) {
    case WWStructKind::Bridge: return QColor(200, 40, 40);
    case WWStructKind::Lock: return QColor(30, 90, 200);
    default: return QColor(90, 90, 90);
    }
}

}  // namespace

// Keeps the full MaxWidth (at least 1) up to 1:25000 and shrinks it in proportion beyond that. For
// example, MaxWidth 6 at 1:100000 gives lround(1.5)=2, and the result is never below 1. A
// denominator that is NaN or not above 25000 also gives the full width.
int SectionWidth(const TNetworkStyle &style) {
    const int maxWidth = std::max(1, style.MaxWidth);
    if (!(style.ScaleDenominator > 25000)) return maxWidth;
    return std::max(1, int(std::lround(maxWidth * 25000 / style.ScaleDenominator)));
}

// Adds a 20-pixel margin to the view on every side, so a symbol centred just off the edge still
// draws the part of it that shows.
QRectF SymbolArea(const TViewState &v) { return QRectF(-20, -20, v.Width + 40, v.Height + 40); }

// Counts a section as unpassable only when GetNavigability answers and its flags lack the Pleasure
// class. A false return counts as passable.
bool SectionUnpassable(ww::TWWSectionImpl &s, double position) {
    uint32_t flags = 0;
    return s.GetNavigability(position, flags) && !(flags & WWVesselClass::Pleasure);
}

// Returns null when the network is not a TWWNetworkImpl.
ww::TWWNetworkImpl *NetworkImpl(IWWNetwork *network) { return dynamic_cast<ww::TWWNetworkImpl *>(network); }

// Converts the structure's global position to latitude and longitude. Both fields start as the
// no-position marker.
TGeoPoint StructPosition(ww::TWWStructImpl &s) {
    const TDouble3 g = s.GetGlobalPosition();
    TGeoPoint out{GeoPointNoPosition, GeoPointNoPosition};
    GlobalToGeo2(out, g, nullptr);
    return out;
}

void DrawNetwork(QPainter &p, const TViewState &v, ww::TWWNetworkImpl &net, const TNetworkStyle &style,
                 TLabelPlacer &labels) {
    const QTransform toPixel = v.ToPixel();
    const QRectF area = SymbolArea(v);
    const int width = SectionWidth(style);
    p.save();
    if (style.Flags & NavViewerNetworkFlag::Sections) {
        // Each visible section is projected once and reused by the back, colour and name passes.
        std::vector<std::pair<QPolygonF, ww::TWWSectionImpl *>> shown;
        for (int32_t i = 0; i < net.SectionCount(); ++i) {
            ww::TWWSectionImpl *s = net.Section(i);
            QPolygonF line = SectionPixels(toPixel, *s);
            if (line.size() >= 2 && SectionInView(line, area)) shown.emplace_back(std::move(line), s);
        }
        // Back lines first, so crossings stay in the section colour.
        p.setPen(QPen(QColor::fromRgba(style.Back), width + 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The back pass runs over all sections before any colour pass, so a crossing section's
        // colour is not covered by another's back line.
        for (auto &[line, s] : shown) p.drawPolyline(line);
        const bool markUnpassable = style.Flags & NavViewerNetworkFlag::Unpassable;
        for (auto &[line, s] : shown) {
            // Passability is sampled only at the section's midpoint, so a closure elsewhere on the
            // section does not colour it.
            const bool closed = markUnpassable && SectionUnpassable(*s, s->GetLength() / 2);
            p.setPen(QPen(QColor::fromRgba(closed ? style.Unpassable : style.Colour), width, Qt::SolidLine,
                          Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(line);
        }
        if (style.Flags & NavViewerNetworkFlag::SectionNames) {
            QFont font = p.font();
            font.setPixelSize(11);
            p.setFont(font);
            const QColor colour = QColor::fromRgba(style.Colour).darker(160);
            for (auto &[line, s] : shown) {
                const QString name = kv::ToQString(*s->GetName());
                // Skips unnamed sections and short ones, where box width plus height is under 80
                // pixels (a 50×20 box, for example).
                if (name.isEmpty() || line.boundingRect().width() + line.boundingRect().height() < 80) continue;
                // Anchors the label at the middle vertex with no backing fill. The placer may
                // leave the label out when all of its places are taken.
                labels.Draw(p, line[line.size() / 2], QPointF(4, -4), name, 0, colour);
            }
        }
    }
    p.restore();
}

void DrawNetworkStructures(QPainter &p, const TViewState &v, ww::TWWNetworkImpl &net, const TNetworkStyle &style,
                           const std::vector<ww::TWWStructImpl *> &selected, TLabelPlacer &labels) {
    if (!(style.Flags & NavViewerNetworkFlag::Structures)) return;
    const QTransform toPixel = v.ToPixel();
    const QRectF area = SymbolArea(v);
    p.save();
    QFont font = p.font();
    font.setPixelSize(10);
    p.setFont(font);
    for (int32_t i = 0; i < net.GetStructCount(); ++i) {
        ww::TWWStructImpl *st = net.Struct(i);
        const QPointF at = toPixel.map(GeoToMercator(StructPosition(*st)));
        if (!area.contains(at)) continue;
        // Searches the selection linearly for each structure, and marks selected ones with a
        // thicker orange pen.
        const bool isSelected = std::find(selected.begin(), selected.end(), st) != selected.end();
        p.setPen(QPen(isSelected ? QColor(255, 140, 0) : QColor(Qt::black), isSelected ? 2.5 : 1.0));
        p.setBrush(StructColour(st->GetKind()));
        // Locks are drawn as 10×10 squares and all other kinds as circles of radius 5.
        if (st->GetKind() == WWStructKind::Lock) p.drawRect(QRectF(at - QPointF(5, 5), QSizeF(10, 10)));
        else p.drawEllipse(at, 5, 5);
        if (style.Flags & NavViewerNetworkFlag::StructureNames)
            labels.Draw(p, at, QPointF(7, 4), kv::ToQString(*st->GetName()), 0);
    }
    p.restore();
}

TSectionHit NetworkSectionAt(const TViewState &v, ww::TWWNetworkImpl &net, const TNetworkStyle &style,
                             const QPointF &pixel) {
    TSectionHit best;
    if (!(style.Flags & NavViewerNetworkFlag::Sections)) return best;
    const QTransform toPixel = v.ToPixel();
    // The reach is half the hit radius plus half the drawn line width, so wider lines are easier
    // to hit.
    const double reach = OverlayHitRadius / 2 + SectionWidth(style) / 2.0;
    const QRectF around(pixel - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach));
    // Starting at reach means only segments within reach can win.
    best.PixelDistance = reach;
    for (int32_t i = 0; i < net.SectionCount(); ++i) {
        ww::TWWSectionImpl *s = net.Section(i);
        const QPolygonF line = SectionPixels(toPixel, *s);
        // Skips a section whose box, grown by one pixel, misses the square around the pixel.
        if (line.size() < 2 || !line.boundingRect().adjusted(-1, -1, 1, 1).intersects(around)) continue;
        for (qsizetype k = 1; k < line.size(); ++k) {
            double t = 0;
            const double d = SegmentDistance(pixel, line[k - 1], line[k], t);
            // Once a section is found, an equal distance keeps the earlier one. The very first
            // segment exactly at reach is still taken because no section is set yet.
            if (d > best.PixelDistance || (best.Section && d == best.PixelDistance)) continue;
            best.Section = s;
            best.PixelDistance = d;
        }
    }
    // The position along the section comes from Nearest on the pixel's global point, not from the
    // segment fraction t. The distance it returns is not used.
    if (best.Section) {
        // The distance along the section comes from the section's own geometry, so it matches
        // what the network reports for that point.
        TDouble3 g;
        GeoToGlobal2(g, v.GeoOf(pixel), nullptr);
        double position = 0, distance = 0;
        best.Section->Nearest(g, position, distance);
        best.Position = position;
    }
    return best;
}

std::vector<ww::TWWStructImpl *> NetworkStructsAt(const TViewState &v, ww::TWWNetworkImpl &net,
                                                  const TNetworkStyle &style, const QPointF &pixel) {
    // Collects the structures within OverlayHitRadius and sorts them nearest first. stable_sort
    // keeps index order among equal distances, and the list is empty when structures are not
    // shown.
    std::vector<std::pair<double, ww::TWWStructImpl *>> hits;
    if (style.Flags & NavViewerNetworkFlag::Structures) {
        const QTransform toPixel = v.ToPixel();
        for (int32_t i = 0; i < net.GetStructCount(); ++i) {
            ww::TWWStructImpl *st = net.Struct(i);
            const double d = QLineF(toPixel.map(GeoToMercator(StructPosition(*st))), pixel).length();
            if (d <= OverlayHitRadius) hits.emplace_back(d, st);
        }
    }
    std::stable_sort(hits.begin(), hits.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<ww::TWWStructImpl *> out;
    for (auto &h : hits) out.push_back(h.second);
    return out;
}

}  // namespace kv::render
