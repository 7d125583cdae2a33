/*
 * Works out the texts and name positions of S-57 features and draws the value labels of depth
 * contours. S57FeatureText builds a short text from the feature's attribute list: vertical
 * clearances for bridges, a light description for lights, and nothing for other classes.
 * PlaceS57Name finds a name position in Mercator metres from the Vertices and Parts runs. For a
 * line that is the middle of the longest run; for an area it is inside the outline.
 * DrawContourLabel works in device pixels through the given transform and labels each run
 * separately. No state is kept between calls; everything comes from the feature and the arguments.
 */
#include "viewer/RenderS57Labels.h"
#include "viewer/RenderS57Symbols.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <QFontMetricsF>
#include <QLineF>

namespace kv::render {

namespace {

// Searches the attributes in the order they were read, so with duplicate acronyms the first one
// wins. The pointer is valid only as long as the feature.
const QString *Attribute(const TS57Feature &f, const char *acronym) {
    for (const auto &[name, value] : f.Attributes)
        if (name == QLatin1String(acronym)) return &value;
    return nullptr;
}

bool Number(const TS57Feature &f, const char *acronym, double &out) {
    const QString *v = Attribute(f, acronym);
    bool ok = false;
    if (v) out = v->toDouble(&ok);
    return ok;
}

QString Metres(double v) { return QString::number(v, 'f', 1); }

// VERCLR alone is used when present. Otherwise the closed and open clearances are combined: VERCCL
// 4 with VERCOP 30 gives "clr cl 4.0 op 30.0", VERCOP alone gives "clr op 30.0", and neither gives
// an empty string.
QString ClearanceText(const TS57Feature &f) {
    double v = 0;
    if (Number(f, "VERCLR", v)) return QStringLiteral("clr %1").arg(Metres(v));
    QString text;
    if (Number(f, "VERCCL", v)) text = QStringLiteral("clr cl %1").arg(Metres(v));
    if (Number(f, "VERCOP", v))
        text += (text.isEmpty() ? QStringLiteral("clr op %1") : QStringLiteral(" op %1")).arg(Metres(v));
    return text;
}

// Code 0, negative codes, codes past the end of the table and the table's empty entries all give
// an empty string.
QString LightCharacter(int code) {
    static const char *const names[] = {"",     "F",     "Fl",    "LFl",    "Q",     "VQ",
                                        "UQ",   "Iso",   "Oc",    "IQ",     "IVQ",   "IUQ",
                                        "Mo",   "FFl",   "Fl+LFl", "OcFl",  "FLFl",  "Al.Oc",
                                        "Al.LFl", "Al.Fl", "Al.Gr", "",     "",      "",
                                        "",     "Q+LFl", "VQ+LFl", "UQ+LFl", "Al",   "Al.FFl"};
    return code > 0 && code < int(std::size(names)) ? QString::fromLatin1(names[code]) : QString();
}

// Colour codes outside the switch are dropped, so a list holding only such codes yields an empty
// string.
QString LightColours(const QList<int> &colours) {
    QString out;
    for (int c : colours) {
        switch (c) {
        case 1: out += QLatin1Char('W'); break;
        case 3: out += QLatin1Char('R'); break;
        case 4: out += QLatin1Char('G'); break;
        case 5: out += QStringLiteral("Bu"); break;
        case 6: out += QLatin1Char('Y'); break;
        case 11: out += QStringLiteral("Or"); break;
        default: break;
        }
    }
    return out;
}

// The parts are appended in a fixed order: character, group, colours, period, height, range. For
// example, LITCHR 2, SIGGRP "(3)", colours {1}, SIGPER 10, HEIGHT 12 and Range 8 give
// "Fl(3)W.10s12m8M". The dot before the colours is left out at the start of the text and after a
// closing parenthesis.
QString LightText(const TS57Feature &f) {
    const QString *character = Attribute(f, "LITCHR");
    QString text = character ? LightCharacter(character->toInt()) : QString();
    // A SIGGRP of just "()" adds nothing.
    if (const QString *group = Attribute(f, "SIGGRP"); group && *group != QLatin1String("()"))
        text += *group;
    const QString colours = LightColours(f.Colours);
    if (!colours.isEmpty()) text += (text.isEmpty() || text.endsWith(QLatin1Char(')')) ? QString() : QStringLiteral(".")) + colours;
    double v = 0;
    if (Number(f, "SIGPER", v)) text += QStringLiteral(".%1s").arg(QString::number(v, 'g', 4));
    if (Number(f, "HEIGHT", v)) text += QStringLiteral("%1m").arg(QString::number(v, 'g', 4));
    if (f.Range > 0) text += QStringLiteral("%1M").arg(QString::number(f.Range, 'g', 3));
    return text;
}

// Where a line through `at` in direction `dir` runs inside the area (odd-even over every
// ring): the inside stretch nearest to `at`, as its two ends' parameters along dir.
bool InsideStretch(const TS57Feature &f, QPointF at, QPointF dir, double &t0, double &t1,
                   QPointF &edgeDir) {
    // Each crossing is stored as its parameter t along dir together with the crossed edge's
    // vector. s is the position along the edge and is taken half-open, so a line through a vertex
    // shared by two edges is counted once, not twice.
    std::vector<std::pair<double, QPointF>> hits;
    const QPointF *v = f.Vertices.data();
    for (size_t part = 0; part + 1 < f.Parts.size(); ++part) {
        for (int i = f.Parts[part]; i + 1 < f.Parts[part + 1]; ++i) {
            const QPointF a = v[i], b = v[i + 1], e = b - a;
            const double den = dir.x() * e.y() - dir.y() * e.x();
            // An edge parallel to the line cannot cross it at a single point, so it is skipped.
            if (std::fabs(den) < 1e-12) continue;
            const QPointF d = a - at;
            const double t = (d.x() * e.y() - d.y() * e.x()) / den;
            const double s = (d.x() * dir.y() - d.y() * dir.x()) / den;
            if (s >= 0 && s < 1) hits.emplace_back(t, e);
        }
    }
    // With fewer than two crossings there is no entry and exit pair to form a stretch.
    if (hits.size() < 2) return false;
    std::sort(hits.begin(), hits.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    double best = std::numeric_limits<double>::infinity();
    // The sorted crossings pair off as entry and exit under the odd-even rule. A pair enclosing t
    // = 0 contains at, has distance zero and wins. Otherwise the pair whose nearer end lies
    // closest to at is chosen.
    for (size_t i = 0; i + 1 < hits.size(); i += 2) {
        const double a = hits[i].first, b = hits[i + 1].first;
        const double distance = a <= 0 && b >= 0 ? 0.0 : std::min(std::fabs(a), std::fabs(b));
        if (distance < best) {
            best = distance;
            t0 = a;
            t1 = b;
            // The banks' mean direction, both taken the same way round.
            QPointF e0 = hits[i].second, e1 = hits[i + 1].second;
            // Flipping e1 when it points against e0 keeps two banks that run opposite ways from
            // cancelling each other to nearly zero.
            if (QPointF::dotProduct(e0, e1) < 0) e1 = -e1;
            edgeDir = e0 / std::hypot(e0.x(), e0.y()) + e1 / std::hypot(e1.x(), e1.y());
        }
    }
    return std::isfinite(best);
}

// Fails when every run has zero length. Example: segments 3 and 5 long give left = 4; the first
// segment leaves 1, so the name stands 1/5 of the way along the second segment, at that segment's
// angle.
bool PlaceOnLine(const TS57Feature &f, QPointF &at, double &angle) {
    // The middle of the longest run, along the segment there.
    double bestLength = 0;
    size_t bestPart = 0;
    for (size_t part = 0; part + 1 < f.Parts.size(); ++part) {
        double length = 0;
        for (int i = f.Parts[part]; i + 1 < f.Parts[part + 1]; ++i)
            length += QLineF(f.Vertices[size_t(i)], f.Vertices[size_t(i + 1)]).length();
        if (length > bestLength) {
            bestLength = length;
            bestPart = part;
        }
    }
    if (!(bestLength > 0)) return false;
    double left = bestLength / 2;
    for (int i = f.Parts[bestPart]; i + 1 < f.Parts[bestPart + 1]; ++i) {
        const QLineF seg(f.Vertices[size_t(i)], f.Vertices[size_t(i + 1)]);
        if (left <= seg.length()) {
            at = seg.pointAt(seg.length() > 0 ? left / seg.length() : 0.0);
            angle = std::atan2(seg.dy(), seg.dx());
            return true;
        }
        left -= seg.length();
    }
    return false;
}

}  // namespace

// Classes other than BRIDGE and LIGHTS get no text, and these two may also give an empty one when
// their attributes are missing.
QString S57FeatureText(const TS57Feature &f) {
    if (f.Class == "BRIDGE") return ClearanceText(f);
    if (f.Class == "LIGHTS") return LightText(f);
    return {};
}

// Lines are placed by PlaceOnLine. An area needs at least three vertices; any other primitive
// returns false.
bool PlaceS57Name(const TS57Feature &f, QPointF &at, double &angle) {
    if (f.Prim == 2) return PlaceOnLine(f, at, angle);
    if (f.Prim != 3 || f.Vertices.size() < 3) return false;
    // Centre and principal axes of the outline, its edges weighted by their length so that
    // densely drawn stretches do not pull the name towards them.
    double total = 0, cx = 0, cy = 0;
    const QPointF *v = f.Vertices.data();
    auto forEachEdge = [&](auto &&fn) {
        for (size_t part = 0; part + 1 < f.Parts.size(); ++part)
            for (int i = f.Parts[part]; i + 1 < f.Parts[part + 1]; ++i) fn(v[i], v[i + 1]);
    };
    forEachEdge([&](QPointF a, QPointF b) {
        const double w = QLineF(a, b).length();
        total += w;
        cx += w * (a.x() + b.x()) / 2;
        cy += w * (a.y() + b.y()) / 2;
    });
    if (!(total > 0)) return false;
    const QPointF centre(cx / total, cy / total);
    double sxx = 0, syy = 0, sxy = 0;
    forEachEdge([&](QPointF a, QPointF b) {
        const double w = QLineF(a, b).length();
        const QPointF m = (a + b) / 2 - centre;
        sxx += w * m.x() * m.x();
        syy += w * m.y() * m.y();
        sxy += w * m.x() * m.y();
    });
    // axis is the direction of largest spread taken from the length-weighted second moments. major
    // and minor are the variances along and across it. minor is floored so that a perfectly
    // straight outline does not cause a division by zero.
    const double axis = 0.5 * std::atan2(2 * sxy, sxx - syy);
    const double mean = (sxx + syy) / 2, spread = std::hypot((sxx - syy) / 2, sxy);
    const double major = mean + spread, minor = std::max(mean - spread, 1e-12);
    const bool elongated = major / minor > 9.0;  // axes more than three to one
    // Across the course for a long area, else across a horizontal name.
    const double across = elongated ? axis + M_PI / 2 : M_PI / 2;
    const QPointF dir(std::cos(across), std::sin(across));
    double t0 = 0, t1 = 0;
    QPointF banks;
    // The stretch is sought along dir through the centre, which can lie outside a bent outline.
    // InsideStretch then takes the inside stretch nearest to the centre, and the name goes to that
    // stretch's middle, so it still lands inside.
    if (!InsideStretch(f, centre, dir, t0, t1, banks)) return false;
    at = centre + dir * ((t0 + t1) / 2);
    // A long area turns its name along the mean direction of its banks. Other areas, and banks
    // whose directions cancelled, keep the name horizontal.
    angle = elongated && std::hypot(banks.x(), banks.y()) > 0 ? std::atan2(banks.y(), banks.x()) : 0.0;
    return true;
}

// Each run is labelled separately, so one contour can carry several labels, one per run that
// crosses the device.
void DrawContourLabel(QPainter &pt, const TS57Feature &f, const QTransform &toPixel, const QRectF &device,
                      const QString &text, const QFont &font, const QColor &colour) {
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(text);
    std::vector<int> inside;
    for (size_t part = 0; part + 1 < f.Parts.size(); ++part) {
        const int k = f.Parts[part], end = f.Parts[part + 1];
        // The middle of the stretch on the device, so that a long contour shows its value
        // wherever it is looked at.
        inside.clear();
        // A segment counts as visible when its first vertex maps inside the device rectangle.
        for (int i = k; i + 1 < end; ++i)
            if (device.contains(toPixel.map(f.Vertices[size_t(i)]))) inside.push_back(i);
        if (inside.empty()) continue;
        const QRectF span = toPixel.mapRect(QRectF(f.Vertices[size_t(inside.front())],
                                                   f.Vertices[size_t(inside.back() + 1)]).normalized());
        // A run is skipped when its visible stretch is short compared with the text. The stretch
        // is measured as the box from the first visible point to the end of the last visible
        // segment. If that box is under twice the text width in both directions, there is no room.
        if (std::max(span.width(), span.height()) < 2 * width) continue;
        const int m = inside[inside.size() / 2];
        const QPointF a = toPixel.map(f.Vertices[size_t(m)]), b = toPixel.map(f.Vertices[size_t(m + 1)]);
        const QPointF at = (a + b) / 2;
        // The angle is folded into (-90, 90] so the text never stands upside down; for example,
        // 120 degrees becomes -60.
        double degrees = std::atan2(b.y() - a.y(), b.x() - a.x()) * 180.0 / M_PI;
        if (degrees > 90) degrees -= 180;
        if (degrees <= -90) degrees += 180;
        pt.save();
        pt.translate(at);
        pt.rotate(degrees);
        pt.setFont(font);
        pt.setPen(colour);
        // The baseline starts half the text width before the segment's midpoint, which centres the
        // text, and sits 2 pixels off the line.
        DrawTextLine(pt, QPointF(-width / 2, -2), text);
        pt.restore();
    }
}

}  // namespace kv::render
