/*
 * Turns the network's notices and water reports into positioned marks, draws them as symbols and
 * picks the one nearest a pixel. NoticeMarks builds the list from the network's object data.
 * DrawNoticeMarks and NoticeMarkAt take that list with the current view and project each position
 * the same way, so a hit matches a drawn symbol. A notice without a position of its own is placed
 * at the start of the first network stretch that carries its number.
 */
#include "viewer/RenderOverlay.h"

#include "network/WWNetwork.h"
#include "online/ObjectData.h"

#include "KvLibNav6/KvGeodesy.h"
#include "KvLibNav6/KvObjectUpdate.h"
#include "KvLibNav6/KvViewer.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace kv::render {

namespace {

// Half the size of a mark's symbol, in pixels.
constexpr double MarkHalf = 7.0;

// Where the first stretch of the network the notice holds over begins, as a sign stands
// where a restriction begins; false when the network names none.
bool NoticeStretchStart(ww::TWWNetworkImpl &net, int32_t number, TGeoPoint &out) {
    // Scans sections in index order and each section's notice intervals in order, so the first
    // match found wins.
    for (int32_t i = 0; i < net.SectionCount(); ++i) {
        ww::TWWSectionImpl *s = net.Section(i);
        for (const ww::TInterval &iv : s->Raw().Attrs[size_t(ww::TAttr::Notice)]) {
            // The negated comparison also skips intervals whose number is NaN.
            if (!(iv.Num[0] == double(number))) continue;
            // Clamps From into the section's length before turning it into a point.
            GlobalToGeo2(out, s->GetPointAt(std::clamp(iv.From, 0.0, s->GetLength())), nullptr);
            return true;
        }
    }
    return false;
}

// A warning triangle with an exclamation mark.
void DrawNoticeSymbol(QPainter &p, const QPointF &at) {
    QPainterPath triangle;
    // With MarkHalf 7, the apex is 8 px above the centre and the base lies 6 px below it, 16 px
    // wide.
    triangle.moveTo(at + QPointF(0, -MarkHalf - 1));
    triangle.lineTo(at + QPointF(MarkHalf + 1, MarkHalf - 1));
    triangle.lineTo(at + QPointF(-MarkHalf - 1, MarkHalf - 1));
    triangle.closeSubpath();
    p.setPen(QPen(QColor(120, 60, 0), 1.5));
    p.setBrush(QColor(255, 190, 0));
    p.drawPath(triangle);
    p.setPen(QPen(Qt::black, 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(at + QPointF(0, -MarkHalf + 4), at + QPointF(0, 1.5));
    p.drawPoint(at + QPointF(0, 4.5));
}

// A gauge board: a blue diamond with three white level lines.
void DrawWaterReportSymbol(QPainter &p, const QPointF &at) {
    const QPointF diamond[] = {at + QPointF(0, -MarkHalf - 1), at + QPointF(MarkHalf + 1, 0),
                               at + QPointF(0, MarkHalf + 1), at + QPointF(-MarkHalf - 1, 0)};
    p.setPen(QPen(QColor(0, 40, 110), 1.5));
    p.setBrush(QColor(0, 120, 215));
    p.drawPolygon(diamond, 4);
    p.setPen(QPen(Qt::white, 1.5));
    for (double dy : {-3.0, 0.0, 3.0}) {
        // With MarkHalf 7, this gives half-widths of 5 at the middle line and 2 at the outer
        // lines, so the lines fit the diamond.
        const double half = MarkHalf - 2 - std::abs(dy);
        p.drawLine(at + QPointF(-half, dy), at + QPointF(half, dy));
    }
}

}  // namespace

// Drops null entries, notices with neither their own position nor a stretch start, and water
// reports that WaterReportPosition cannot place.
std::vector<TNoticeMark> NoticeMarks(ww::TWWNetworkImpl &net) {
    std::vector<TNoticeMark> out;
    const TObjectDataStore *data = net.ObjectData();
    // Returns an empty list when the network has no object data.
    if (!data) return out;
    for (int32_t i = 0; i < data->NoticeCount(); ++i) {
        IFTMNotice *n = data->Notice(i);
        TNoticeMark mark{n, ObjectEventKind::Notice, {}};
        if (n && (n->GetPosition(mark.Position) || NoticeStretchStart(net, n->GetNumber(), mark.Position)))
            out.push_back(mark);
    }
    for (int32_t i = 0; i < data->WaterReportCount(); ++i) {
        IWaterReport *r = data->WaterReport(i);
        TNoticeMark mark{r, ObjectEventKind::WaterReport, {}};
        if (r && WaterReportPosition(r, mark.Position)) out.push_back(mark);
    }
    return out;
}

void DrawNoticeMarks(QPainter &p, const TViewState &v, const std::vector<TNoticeMark> &marks) {
    const QTransform toPixel = v.ToPixel();
    const QRectF area = SymbolArea(v);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    for (const TNoticeMark &m : marks) {
        const QPointF at = toPixel.map(GeoToMercator(m.Position));
        // Marks outside the view plus margin are skipped.
        if (!area.contains(at)) continue;
        // Any kind other than Notice is drawn as a water report.
        if (m.Kind == ObjectEventKind::Notice) DrawNoticeSymbol(p, at);
        else DrawWaterReportSymbol(p, at);
    }
    p.restore();
}

const TNoticeMark *NoticeMarkAt(const TViewState &v, const std::vector<TNoticeMark> &marks, const QPointF &pixel) {
    const QTransform toPixel = v.ToPixel();
    const TNoticeMark *best = nullptr;
    // Because of <=, the later mark in the list wins at an equal distance. Nothing within
    // OverlayHitRadius gives null. The returned pointer points into marks.
    double bestDistance = OverlayHitRadius;
    for (const TNoticeMark &m : marks) {
        const double d = QLineF(toPixel.map(GeoToMercator(m.Position)), pixel).length();
        if (d <= bestDistance) {
            best = &m;
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace kv::render
