// The waterway network: loading, the graph, sections and junctions, fairways, lookups and
// merging a second network.
#include "network/WWNetwork.h"
#include "network/WWLog.h"

#include "KvLibNav6/KvGeodesy.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace kv::ww {

namespace {

// Vector helpers for points in the Cartesian "global" frame that ToGlobal produces; the section
// code measures all lengths and distances there, as straight chords in metres.
TDouble3 Sub(const TDouble3 &a, const TDouble3 &b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
double Dot(const TDouble3 &a, const TDouble3 &b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }
double Norm(const TDouble3 &a) { return std::sqrt(Dot(a, a)); }
TDouble3 Lerp(const TDouble3 &a, const TDouble3 &b, double t) {
    return {a.X + (b.X - a.X) * t, a.Y + (b.Y - a.Y) * t, a.Z + (b.Z - a.Z) * t};
}

TDouble3 ToGlobal(const TGeoPoint &g) {
    TDouble3 out;
    GeoToGlobal2(out, g, nullptr);  // the standard ellipsoid: the frame of "global" points
    return out;
}

// Turns a stored number into the library's float metres. NaN (NoNumber, a field the file leaves
// empty) and infinity (such as an open interval end) become WWMissing.
float ToMetres(double v) { return std::isfinite(v) ? float(v) : WWMissing; }

}  // namespace

// ---- junction, geometry ----

IWWSection *TWWJunctionImpl::GetSection(int32_t index) {
    // Out-of-range indices give null instead of failing, so callers can walk 0..count-1 without
    // their own check.
    if (index < 0 || size_t(index) >= Node->Sections.size()) return nullptr;
    return Node->Sections[size_t(index)];
}

// Distance is metres from the start junction, as everywhere on a section.
TDouble3 TWWSectionGeometryImpl::PointAt(double distance) { return Section->GetPointAt(distance); }

// ---- section ----

TWWSectionImpl::TWWSectionImpl(TWWNetworkImpl *net, const TRawSection &raw, int32_t index,
                               TWWNode *start, TWWNode *end)
    : FNet(net), FRaw(&raw), FIndex(index), FGeo(raw.Line) {
    // FCum[k] is the chord length from the first point to point k. Chords of 100 m and 250 m give
    // {0, 100, 350} and FLength 350. FCum.back() and FPoints.front() rely on the reader's rule
    // that a line has at least two points. FRaw points into the file data, which the network keeps
    // alive in FSources.
    FName.Set(raw.Name);
    FPoints.reserve(FGeo.size());
    FCum.reserve(FGeo.size());
    for (const auto &g : FGeo) {
        FPoints.push_back(ToGlobal(g));
        FCum.push_back(FCum.empty() ? 0.0 : FCum.back() + Norm(Sub(FPoints.back(), FPoints[FPoints.size() - 2])));
    }
    FLength = FCum.back();
    // The axis-aligned box around all points in the global frame, used by BoundDistance to skip
    // far sections cheaply.
    FBoxMin = FBoxMax = FPoints.front();
    for (const auto &p : FPoints) {
        FBoxMin = {std::min(FBoxMin.X, p.X), std::min(FBoxMin.Y, p.Y), std::min(FBoxMin.Z, p.Z)};
        FBoxMax = {std::max(FBoxMax.X, p.X), std::max(FBoxMax.Y, p.Y), std::max(FBoxMax.Z, p.Z)};
    }
    FStart.Node = start;
    FStart.Position = 0.0;
    FEnd.Node = end;
    FEnd.Position = FLength;
    FGeometry.Section = this;
}

// Keeps FStructs sorted by position, which FindNextStruct relies on. upper_bound puts a structure
// after any others at the same position, so ties keep file order.
void TWWSectionImpl::AddStruct(TWWStructImpl *s) {
    auto at = std::upper_bound(FStructs.begin(), FStructs.end(), s,
                               [](TWWStructImpl *a, TWWStructImpl *b) { return a->Position() < b->Position(); });
    FStructs.insert(at, s);
}

// upper_bound yields the first corner beyond position, so FCum[i-1] <= position < FCum[i]; the
// early returns keep i inside 1..size-1. With FCum {0, 100, 350} and position 150, i is 2 and t is
// 0.2, one fifth of the way from corner 1 to corner 2.
TDouble3 TWWSectionImpl::GetPointAt(double position) {
    if (!(position > 0.0)) return FPoints.front();  // also NaN
    if (position >= FLength) return FPoints.back();
    const size_t i = size_t(std::upper_bound(FCum.begin(), FCum.end(), position) - FCum.begin());
    const double seg = FCum[i] - FCum[i - 1];
    return Lerp(FPoints[i - 1], FPoints[i], seg > 0 ? (position - FCum[i - 1]) / seg : 0.0);
}

std::vector<TGeoPoint> TWWSectionImpl::GeoLine(double from, double to) const {
    // Geographic points between corners are close enough for a line on the chart: the
    // stretch between two corners is interpolated in latitude and longitude.
    auto at = [this](double position) {
        if (!(position > 0.0)) return FGeo.front();
        if (position >= FLength) return FGeo.back();
        const size_t i = size_t(std::upper_bound(FCum.begin(), FCum.end(), position) - FCum.begin());
        const double seg = FCum[i] - FCum[i - 1];
        const double t = seg > 0 ? (position - FCum[i - 1]) / seg : 0.0;
        return TGeoPoint{FGeo[i - 1].Lat + t * (FGeo[i].Lat - FGeo[i - 1].Lat),
                         FGeo[i - 1].Lon + t * (FGeo[i].Lon - FGeo[i - 1].Lon)};
    };
    const double lo = std::clamp(std::min(from, to), 0.0, FLength);
    const double hi = std::clamp(std::max(from, to), 0.0, FLength);
    std::vector<TGeoPoint> line{at(lo)};
    // Only corners strictly inside the range are added, so a corner that falls exactly on an end
    // is not emitted twice.
    for (size_t i = 0; i < FCum.size(); ++i)
        if (FCum[i] > lo && FCum[i] < hi) line.push_back(FGeo[i]);
    line.push_back(at(hi));
    if (from > to) std::reverse(line.begin(), line.end());
    return line;
}

// Projects p onto each segment, clamping the projection to the segment, and keeps the closest
// foot. Because of the strict comparison, an equal distance on a later segment does not replace an
// earlier one. The position is the chord length up to that foot.
void TWWSectionImpl::Nearest(const TDouble3 &p, double &position, double &distance) const {
    distance = std::numeric_limits<double>::infinity();
    position = 0.0;
    for (size_t i = 1; i < FPoints.size(); ++i) {
        const TDouble3 ab = Sub(FPoints[i], FPoints[i - 1]);
        const double len2 = Dot(ab, ab);
        const double t = len2 > 0 ? std::clamp(Dot(Sub(p, FPoints[i - 1]), ab) / len2, 0.0, 1.0) : 0.0;
        const double d = Norm(Sub(p, Lerp(FPoints[i - 1], FPoints[i], t)));
        if (d < distance) {
            distance = d;
            position = FCum[i - 1] + t * (FCum[i] - FCum[i - 1]);
        }
    }
}

// Distance from p to the section's box, 0 when p lies inside it. It is never more than the true
// distance that Nearest finds, so a box farther than the best match so far cannot hold a closer
// section.
double TWWSectionImpl::BoundDistance(const TDouble3 &p) const {
    const double dx = std::max({FBoxMin.X - p.X, 0.0, p.X - FBoxMax.X});
    const double dy = std::max({FBoxMin.Y - p.Y, 0.0, p.Y - FBoxMax.Y});
    const double dz = std::max({FBoxMin.Z - p.Z, 0.0, p.Z - FBoxMax.Z});
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Returns -1 when the section has no marks or the offset is not finite. Otherwise it interpolates
// linearly between the two marks around the offset, and extrapolates beyond the first or last
// pair. The result is floored at 0.
double TWWSectionImpl::GetDistanceMark(double offset) {
    const auto &m = FRaw->Marks;
    if (m.empty() || !std::isfinite(offset)) return -1.0;
    double value = 0.0;
    if (m.size() == 1) {
        // One post: the marks are taken to count up along the section.
        value = m[0].second + (offset - m[0].first);
    } else {
        // Stops at the first mark at or past the offset, or at the last mark. With marks (0,
        // 1000), (500, 1500), (1000, 3000) and offset 700, it stops at i = 2, giving 1500 + 200 ×
        // 1500 / 500 = 2100.
        size_t i = 1;
        while (i + 1 < m.size() && m[i].first < offset) ++i;
        const auto &a = m[i - 1], &b = m[i];
        const double span = b.first - a.first;
        // Two marks at the same position give the first one's value instead of dividing by zero.
        value = span > 0 ? a.second + (offset - a.first) * (b.second - a.second) / span : a.second;
    }
    return std::max(0.0, value);
}

void TWWSectionImpl::GetDirection(double position, IGeodeticCalibration *cal, TFloat2 &vectorInOut) {
    // NaN becomes 0 and the position is clamped to the section. At position FLength upper_bound
    // returns the end, hence the clamp of i to the last segment.
    position = std::clamp(std::isfinite(position) ? position : 0.0, 0.0, FLength);
    size_t i = size_t(std::upper_bound(FCum.begin(), FCum.end(), position) - FCum.begin());
    i = std::clamp<size_t>(i, 1, FPoints.size() - 1);
    // Skip zero-length segments (repeated vertices).
    size_t j = i;
    while (j + 1 < FPoints.size() && FCum[j] - FCum[j - 1] <= 0) ++j;
    // If every remaining segment has zero length, a and b coincide. Both branches then give a zero
    // vector, which ends in the default (0, -1).
    const TDouble3 &a = FPoints[j - 1], &b = FPoints[j];
    double x = 0, y = 0;
    // With a calibration the direction is the difference of the two corners projected into the
    // view. A failed or degenerate projection falls through to the north-up estimate.
    if (cal) {
        TDouble2 pa, pb;
        cal->ConvertGlobalPoint(pa, a);
        cal->ConvertGlobalPoint(pb, b);
        x = pb.X - pa.X;
        y = pb.Y - pa.Y;
    }
    if (!cal || !std::isfinite(x) || !std::isfinite(y) || std::hypot(x, y) == 0) {
        // North up: east and north of the segment's start, y of the view points south.
        const TGeoPoint &g = FGeo[j - 1];
        const TDouble3 d = Sub(b, a);
        // The local east and north unit vectors of an Earth-centred frame, at the latitude and
        // longitude of the segment start.
        const TDouble3 east{-std::sin(g.Lon), std::cos(g.Lon), 0.0};
        const TDouble3 north{-std::sin(g.Lat) * std::cos(g.Lon), -std::sin(g.Lat) * std::sin(g.Lon),
                             std::cos(g.Lat)};
        x = Dot(d, east);
        y = -Dot(d, north);
    }
    const double len = std::hypot(x, y);
    // The result is a unit vector in view coordinates. A zero-length direction gives (0, -1),
    // pointing up the view.
    if (len > 0)
        vectorInOut = TFloat2{float(x / len), float(y / len)};
    else
        vectorInOut = TFloat2{0.0f, -1.0f};
}

// Both are set through SetFairway while the network is built; they are null for a section outside
// any fairway.
IWWFairwayPart *TWWSectionImpl::GetFairwayPart() { return FPart; }
IWWFairway *TWWSectionImpl::GetFairway() { return FFairway; }

// Expects the intervals of an attribute sorted by From. The scan stops at the first one that
// starts past the position, and the last interval containing [From, To) wins. With [0, ∞) at 5 m/s
// and [200, 400) at 3 m/s, position 300 gives 3 and position 500 gives 5. NaN matches nothing.
const TInterval *TWWSectionImpl::Attr(TAttr a, double position) const {
    const TInterval *found = nullptr;
    for (const auto &iv : FRaw->Attrs[size_t(a)]) {
        if (iv.From > position) break;
        if (position < iv.To) found = &iv;
    }
    return found;
}

// WWMissing when no interval covers the position or the interval gives no number.
float TWWSectionImpl::GetSpeedLimit(double position) {
    const TInterval *iv = Attr(TAttr::SpeedLimit, position);
    return iv ? ToMetres(iv->Num[0]) : WWMissing;
}

// Reports false and leaves the outputs untouched when there is no interval or no channel. The
// channel number is truncated to an integer.
bool TWWSectionImpl::GetVHFSectorChannel(double position, int32_t &channel, IStrW *callSign) {
    const TInterval *iv = Attr(TAttr::VHFSector, position);
    if (!iv || !std::isfinite(iv->Num[0])) return false;
    channel = int32_t(iv->Num[0]);
    SetStrW(callSign, iv->Text1);
    return true;
}

// Same scan as Attr, but intervals without a channel (num2) are passed over. An interval with no
// direction (num1 NaN) serves both directions; otherwise num1 must equal 1 for a nonzero direction
// and 0 for zero. The last matching interval wins.
bool TWWSectionImpl::GetVHFReportChannel(double position, int32_t direction, int32_t &channel,
                                         IStrW *callSign) {
    const TInterval *found = nullptr;
    for (const auto &iv : FRaw->Attrs[size_t(TAttr::VHFReport)]) {
        if (iv.From > position) break;
        if (position >= iv.To || !std::isfinite(iv.Num[1])) continue;
        if (std::isnan(iv.Num[0]) || int32_t(iv.Num[0]) == (direction ? 1 : 0)) found = &iv;
    }
    if (!found) return false;
    channel = int32_t(found->Num[1]);
    SetStrW(callSign, found->Text1);
    return true;
}

// The flag getters below follow one pattern: false, with the output untouched, when no interval
// covers the position or its num1 is missing.
bool TWWSectionImpl::GetCurrent(double position, float &current) {
    const TInterval *iv = Attr(TAttr::Current, position);
    if (!iv || !std::isfinite(iv->Num[0])) return false;
    current = float(iv->Num[0]);
    return true;
}

// Any nonzero num1 counts as "along the section".
bool TWWSectionImpl::GetOneWay(double position, bool &along) {
    const TInterval *iv = Attr(TAttr::OneWay, position);
    if (!iv || !std::isfinite(iv->Num[0])) return false;
    along = iv->Num[0] != 0.0;
    return true;
}

// The vessel-class bits are stored as a double and converted back to unsigned here.
bool TWWSectionImpl::GetNavigability(double position, uint32_t &flags) {
    const TInterval *iv = Attr(TAttr::Navigability, position);
    if (!iv || !std::isfinite(iv->Num[0])) return false;
    flags = uint32_t(iv->Num[0]);
    return true;
}

bool TWWSectionImpl::GetKeepLeft(double position, bool &flag) {
    const TInterval *iv = Attr(TAttr::KeepLeft, position);
    if (!iv || !std::isfinite(iv->Num[0])) return false;
    flag = iv->Num[0] != 0.0;
    return true;
}

// True whenever an interval covers the position, even if its text is empty.
bool TWWSectionImpl::GetRemark(double position, IStrW *text) {
    const TInterval *iv = Attr(TAttr::Remark, position);
    if (!iv) return false;
    SetStrW(text, iv->Text1);
    return true;
}

bool TWWSectionImpl::GetPermit(double position, IStrW *url, IStrW *description) {
    const TInterval *iv = Attr(TAttr::Permit, position);
    if (!iv) return false;
    SetStrW(url, iv->Text1);
    SetStrW(description, iv->Text2);
    return true;
}

// Succeeds whenever an interval covers the position. Each value the interval leaves empty comes
// back as WWMissing, so callers must check each dimension themselves.
bool TWWSectionImpl::Dimensions(TAttr a, double position, float &depth, float &height,
                                float &length, float &width) const {
    const TInterval *iv = Attr(a, position);
    if (!iv) return false;
    depth = ToMetres(iv->Num[0]);
    height = ToMetres(iv->Num[1]);
    length = ToMetres(iv->Num[2]);
    width = ToMetres(iv->Num[3]);
    return true;
}

bool TWWSectionImpl::GetMaxDimensions(double position, float &depth, float &height,
                                      float &length, float &width) {
    return Dimensions(TAttr::MaxDimensions, position, depth, height, length, width);
}

bool TWWSectionImpl::GetCommercialDimensions(double position, float &depth, float &height,
                                             float &length, float &width) {
    return Dimensions(TAttr::CommercialDimensions, position, depth, height, length, width);
}

// Walks on from section to section until a structure turns up ahead. The distance is what was
// travelled before the current section plus the offset within it. It returns null, leaving
// distance unchanged, when the waterway has no continuation or comes back to a section already
// visited.
IWWStruct *TWWSectionImpl::FindNextStruct(double position, bool forward, double &distance) {
    TWWSectionImpl *s = this;
    double pos = std::clamp(std::isfinite(position) ? position : 0.0, 0.0, FLength);
    double travelled = 0.0;
    bool first = true;
    std::unordered_set<const TWWSectionImpl *> seen{this};
    for (;;) {
        // On the first section a structure at the very position is behind the boat; on the
        // following ones a structure at the junction is ahead.
        const auto &list = s->FStructs;
        if (forward) {
            for (TWWStructImpl *st : list)
                if (first ? st->Position() > pos : st->Position() >= pos) {
                    distance = travelled + st->Position() - pos;
                    return st;
                }
        } else {
            for (auto it = list.rbegin(); it != list.rend(); ++it)
                if (first ? (*it)->Position() < pos : (*it)->Position() <= pos) {
                    distance = travelled + pos - (*it)->Position();
                    return *it;
                }
        }
        // The rest of this section up to the junction. Moving forward from 300 on a 1000 m section
        // adds 700, so a structure 50 m into the next section reports 750.
        travelled += forward ? s->FLength - pos : pos;
        TWWNode *node = forward ? s->EndNode() : s->StartNode();
        // Continue where the waterway obviously continues: the same fairway, else the
        // section that leaves the junction straightest (within about 45 degrees).
        const auto &pts = s->FPoints;
        const TDouble3 arrive = forward ? Sub(pts[pts.size() - 1], pts[pts.size() - 2]) : Sub(pts[0], pts[1]);
        TWWSectionImpl *next = nullptr;
        // A continuation must turn by less than about 45.6 degrees (cosine above 0.7). Among
        // several, the straightest wins. A section of the same fairway is taken at once, before
        // any angle is checked.
        double bestCos = 0.7;
        for (TWWSectionImpl *c : node->Sections) {
            if (c == s) continue;
            if (s->FFairway && c->FFairway == s->FFairway) {
                next = c;
                break;
            }
            const auto &cp = c->FPoints;
            // The leaving direction is the section's first segment when it starts at this
            // junction. Otherwise it is its last segment reversed, so both vectors point away from
            // the junction.
            const TDouble3 leave = c->StartNode() == node ? Sub(cp[1], cp[0]) : Sub(cp[cp.size() - 2], cp[cp.size() - 1]);
            const double n = Norm(arrive) * Norm(leave);
            const double cosine = n > 0 ? Dot(arrive, leave) / n : -1.0;
            if (cosine > bestCos) {
                bestCos = cosine;
                next = c;
            }
        }
        // The seen set makes the walk finish on a ring of sections.
        if (!next || !seen.insert(next).second) return nullptr;
        // The walk turns to match the next section's orientation and enters it at the end that
        // touches the junction.
        forward = next->StartNode() == node;
        s = next;
        pos = forward ? 0.0 : s->FLength;
        first = false;
    }
}

// ---- fairways ----

IWWSection *TWWFairwayImpl::GetSection(int32_t index) {
    return index >= 0 && size_t(index) < Sections.size() ? Sections[size_t(index)] : nullptr;
}

// The total chord length of the fairway's sections.
double TWWFairwayImpl::GetLength() {
    double sum = 0;
    for (auto *s : Sections) sum += s->GetLength();
    return sum;
}

IWWFairwayPart *TWWFairwayImpl::GetPart(int32_t index) {
    return index >= 0 && size_t(index) < Parts.size() ? Parts[size_t(index)] : nullptr;
}

IWWSection *TWWFairwayPartImpl::GetSection(int32_t index) {
    return index >= 0 && size_t(index) < Sections.size() ? Sections[size_t(index)] : nullptr;
}

double TWWFairwayPartImpl::GetLength() {
    double sum = 0;
    for (auto *s : Sections) sum += s->GetLength();
    return sum;
}

// ---- network ----

TWWNetworkImpl::TWWNetworkImpl(std::shared_ptr<const TWWFileData> data) {
    // The network version is that of the first file; Merge does not change it.
    FVersion = data->Version;
    Append(data);
    RebuildArcs();
}

// Turns one file's records into objects. The file's indices count from 0, so each is offset by the
// number of objects of that kind already held. The steps follow the dependencies: parts need
// fairways, sections need nodes, fairways and parts, and structures and marinas need sections and
// managers. FSources keeps the records alive, since sections and marinas point into them.
void TWWNetworkImpl::Append(const std::shared_ptr<const TWWFileData> &data) {
    ++FGeneration;
    FSources.push_back(data);
    const TWWFileData &d = *data;
    const size_t nodeBase = FNodes.size(), fairwayBase = FFairways.size(),
                 partBase = FParts.size(), managerBase = FManagers.size(),
                 sectionBase = FSections.size();
    // Each junction becomes a new node, even when the network already has one at that spot. The
    // sections of different files share no node.
    for (const auto &j : d.Junctions) {
        auto n = std::make_unique<TWWNode>();
        n->Index = int32_t(FNodes.size());
        n->Geo = j.Pos;
        n->Global = ToGlobal(j.Pos);
        FNodes.push_back(std::move(n));
    }
    for (const auto &f : d.Fairways) {
        FFairwayByGuid.insert(GuidToString(f.Guid), int32_t(FFairways.size()));
        FFairways.push_back(std::make_unique<TWWFairwayImpl>(f));
    }
    for (const auto &p : d.Parts)
        FParts.push_back(std::make_unique<TWWFairwayPartImpl>(p, FFairways[fairwayBase + size_t(p.Fairway)].get()));
    for (const auto &m : d.Managers) FManagers.push_back(std::make_unique<TWWManagerImpl>(m));
    for (const auto &rs : d.Sections) {
        TWWNode *a = FNodes[nodeBase + size_t(rs.StartJunction)].get();
        TWWNode *b = FNodes[nodeBase + size_t(rs.EndJunction)].get();
        auto s = std::make_unique<TWWSectionImpl>(this, rs, int32_t(FSections.size()), a, b);
        a->Sections.push_back(s.get());
        // A section that starts and ends at the same junction is listed there only once.
        if (b != a) b->Sections.push_back(s.get());
        TWWFairwayImpl *fw = rs.Fairway >= 0 ? FFairways[fairwayBase + size_t(rs.Fairway)].get() : nullptr;
        TWWFairwayPartImpl *part = rs.Part >= 0 ? FParts[partBase + size_t(rs.Part)].get() : nullptr;
        s->SetFairway(fw, part);
        if (fw) fw->Sections.push_back(s.get());
        if (part) part->Sections.push_back(s.get());
        // Collects the water bodies present as bits; the format allows 0..16, so they fit in 32
        // bits.
        FWaterBodies |= 1u << rs.WaterBody;
        FSectionByGuid.insert(GuidToString(rs.Guid), s->Index());
        FSections.push_back(std::move(s));
    }
    // Fairways list their sections and parts in travel order (by chainage).
    for (size_t i = fairwayBase; i < FFairways.size(); ++i) {
        auto &fw = *FFairways[i];
        // Stable sorting keeps file order among sections with equal chainage. A fairway's parts
        // then appear in the order their first sections occur along it.
        std::stable_sort(fw.Sections.begin(), fw.Sections.end(), [](TWWSectionImpl *x, TWWSectionImpl *y) {
            return x->GetStartChainage() < y->GetStartChainage();
        });
        for (auto *s : fw.Sections) {
            auto *p = static_cast<TWWFairwayPartImpl *>(s->GetFairwayPart());
            if (p && std::find(fw.Parts.begin(), fw.Parts.end(), p) == fw.Parts.end()) fw.Parts.push_back(p);
        }
    }
    for (size_t i = partBase; i < FParts.size(); ++i) {
        auto &secs = FParts[i]->Sections;
        std::stable_sort(secs.begin(), secs.end(), [](TWWSectionImpl *x, TWWSectionImpl *y) {
            return x->GetStartChainage() < y->GetStartChainage();
        });
    }
    for (const auto &rs : d.Structs) {
        TWWSectionImpl *s = FSections[sectionBase + size_t(rs.Section)].get();
        TWWManagerImpl *m = rs.Manager >= 0 ? FManagers[managerBase + size_t(rs.Manager)].get() : nullptr;
        auto st = std::make_unique<TWWStructImpl>(rs, s, m);
        s->AddStruct(st.get());
        const int32_t index = int32_t(FStructs.size());
        FStructByGuid.insert(GuidToString(rs.Guid), index);
        // ISRS codes are matched with surrounding spaces trimmed and letters in upper case. The
        // first structure with a given code keeps it, also across merges.
        const QString isrs = rs.Isrs.trimmed().toUpper();
        if (!isrs.isEmpty() && !FStructByIsrs.contains(isrs)) FStructByIsrs.insert(isrs, index);
        FStructs.push_back(std::move(st));
    }
    for (const auto &m : d.Marinas) {
        TWWSectionImpl *s = FSections[sectionBase + size_t(m.Section)].get();
        // A marina outside its section's length is placed at the nearer end.
        FMarinas.push_back(TWWMarina{&m, s, std::clamp(m.Position, 0.0, s->GetLength())});
    }
}

// Builds a compressed adjacency list: the arcs leaving node n are FArcs[FArcStart[n]] up to
// FArcStart[n+1], and the extra last entry closes the final node. A section from node 0 to node 1
// gives an arc (section, 1, forward) at node 0 and (section, 0, backward) at node 1. It must run
// again after every Append.
void TWWNetworkImpl::RebuildArcs() {
    FArcStart.assign(FNodes.size() + 1, 0);
    FArcs.clear();
    for (const auto &n : FNodes) {
        FArcStart[size_t(n->Index)] = int32_t(FArcs.size());
        for (TWWSectionImpl *s : n->Sections) {
            if (s->StartNode() == n.get())
                FArcs.push_back(TWWArc{s->Index(), s->EndNode()->Index, true});
            // A section that returns to its own start junction gets only its forward arc.
            if (s->EndNode() == n.get() && s->StartNode() != n.get())
                FArcs.push_back(TWWArc{s->Index(), s->StartNode()->Index, false});
        }
    }
    FArcStart[FNodes.size()] = int32_t(FArcs.size());
}

// Builds a second set of objects from the other network's file records; the other network keeps
// its own objects. A colliding GUID of a section, structure or fairway leaves this network
// unchanged and reports AlreadyExists. The check runs only against objects already in this
// network.
void TWWNetworkImpl::Merge(IWWNetwork *other, int32_t &err) {
    auto *o = dynamic_cast<TWWNetworkImpl *>(other);
    if (!o || o == this) {
        err = KvErr::InvalidArgument;
        return;
    }
    // Every GUID must stay unique; check all before changing anything.
    for (const auto &src : o->FSources) {
        for (const auto &s : src->Sections)
            if (FSectionByGuid.contains(GuidToString(s.Guid))) {
                qCWarning(lcWWNetwork).noquote()
                    << QStringLiteral("Merge of %1: section %2 is in both networks")
                           .arg(src->FileName, GuidToString(s.Guid));
                err = KvErr::AlreadyExists;
                return;
            }
        for (const auto &s : src->Structs)
            if (FStructByGuid.contains(GuidToString(s.Guid))) {
                qCWarning(lcWWNetwork).noquote()
                    << QStringLiteral("Merge of %1: structure %2 is in both networks")
                           .arg(src->FileName, GuidToString(s.Guid));
                err = KvErr::AlreadyExists;
                return;
            }
        for (const auto &f : src->Fairways)
            if (FFairwayByGuid.contains(GuidToString(f.Guid))) {
                qCWarning(lcWWNetwork).noquote()
                    << QStringLiteral("Merge of %1: fairway %2 is in both networks")
                           .arg(src->FileName, GuidToString(f.Guid));
                err = KvErr::AlreadyExists;
                return;
            }
    }
    // Iterates over a copy of the other network's list of sources, appending each in turn.
    for (const auto &src : std::vector(o->FSources)) Append(src);
    RebuildArcs();
    err = KvErr::Ok;
}

// Finds the section closest to pos, measured as a straight line in the global frame, that the
// filter accepts. The filter is consulted only for a candidate closer than the best so far, so a
// rejected near section does not hide an accepted one farther away. Positions that are not finite
// or out of range leave null and zeros.
template <class Filter>
void TWWNetworkImpl::Nearest(const TGeoPoint &pos, Filter accept, IWWSection *&section,
                             double &position, double &distance) {
    section = nullptr;
    position = 0.0;
    distance = 0.0;
    if (!std::isfinite(pos.Lat) || !std::isfinite(pos.Lon) || std::abs(pos.Lat) > M_PI / 2 ||
        std::abs(pos.Lon) > 2 * M_PI)
        return;  // also the no-position value (99, 99)
    const TDouble3 p = ToGlobal(pos);
    double best = std::numeric_limits<double>::infinity();
    for (const auto &s : FSections) {
        if (s->BoundDistance(p) >= best) continue;
        double at = 0, d = 0;
        s->Nearest(p, at, d);
        if (d < best && accept(*s, at)) {
            best = d;
            section = s.get();
            position = at;
        }
    }
    if (section) distance = best;
}

void TWWNetworkImpl::NearestLocation(IWWSection *&section, double &offset, double &distance,
                                     const TGeoPoint &pos, bool commercial, float length,
                                     float width, float height, float draught) {
    // Boat values of 0 or less (or missing) are not checked.
    auto exceeds = [](float boat, float limit) { return boat > 0 && boat < WWMissing && limit < WWMissing && boat > limit; };
    auto accept = [&](TWWSectionImpl &s, double at) {
        uint32_t flags = 0;
        // Without a navigability interval a section is open to both classes; with one, it must
        // carry the boat's class bit.
        if (s.GetNavigability(at, flags) &&
            !(flags & (commercial ? WWVesselClass::Commercial : WWVesselClass::Pleasure)))
            return false;
        // The four values are shared by both lookups; Dimensions overwrites all of them whenever
        // it finds an interval.
        float d = WWMissing, h = WWMissing, l = WWMissing, w = WWMissing;
        if (s.GetMaxDimensions(at, d, h, l, w) &&
            (exceeds(draught, d) || exceeds(height, h) || exceeds(length, l) || exceeds(width, w)))
            return false;
        if (!commercial && s.GetCommercialDimensions(at, d, h, l, w) &&
            (exceeds(draught, d) || exceeds(height, h) || exceeds(length, l) || exceeds(width, w)))
            return false;  // above these, the section is for commercial shipping only
        return true;
    };
    Nearest(pos, accept, section, offset, distance);
}

// Nearest section without any filter; the third output is always set to 0.
void TWWNetworkImpl::FindNearestSection(IWWSection *&section, double &position, double &unused,
                                        const TGeoPoint &pos) {
    double distance = 0;
    Nearest(pos, [](TWWSectionImpl &, double) { return true; }, section, position, distance);
    unused = 0.0;
}

// The index is the structure's place in FStructs, as GetStruct takes it. It is left unchanged when
// the GUID is unknown.
bool TWWNetworkImpl::FindStruct(const TGUID *guid, int32_t &index) {
    if (!guid) return false;
    auto it = FStructByGuid.find(GuidToString(*guid));
    if (it == FStructByGuid.end()) return false;
    index = it.value();
    return true;
}

// Normalised as in Append, so case and surrounding spaces in the identifier do not matter.
bool TWWNetworkImpl::FindStructByID(const TStrWRec &identifier, int32_t &index) {
    auto it = FStructByIsrs.find(ToQString(identifier).trimmed().toUpper());
    if (it == FStructByIsrs.end()) return false;
    index = it.value();
    return true;
}

IWWStruct *TWWNetworkImpl::GetStruct(int32_t index) {
    return index >= 0 && size_t(index) < FStructs.size() ? FStructs[size_t(index)].get() : nullptr;
}

IWWFairway *TWWNetworkImpl::GetFairway(int32_t index) {
    return index >= 0 && size_t(index) < FFairways.size() ? FFairways[size_t(index)].get() : nullptr;
}

bool TWWNetworkImpl::FindFairway(const TGUID &guid, int32_t &index) {
    auto it = FFairwayByGuid.find(GuidToString(guid));
    if (it == FFairwayByGuid.end()) return false;
    index = it.value();
    return true;
}

IWWSection *TWWNetworkImpl::GetSection(int32_t index) {
    return index >= 0 && size_t(index) < FSections.size() ? FSections[size_t(index)].get() : nullptr;
}

bool TWWNetworkImpl::FindSection(const TGUID &guid, int32_t &index) {
    auto it = FSectionByGuid.find(GuidToString(guid));
    if (it == FSectionByGuid.end()) return false;
    index = it.value();
    return true;
}

// The bounds check keeps the shift within the bits Append can have set.
bool TWWNetworkImpl::HasWaterBody(int32_t n) {
    return n >= 0 && n < WWWaterBodyCount && (FWaterBodies & (1u << n)) != 0;
}

}  // namespace kv::ww

// Reads the file and builds the network. Reader errors are logged and passed on in err. Any
// std::exception becomes an error code, since nothing may escape this function. bad_alloc derives
// from std::exception, so its handler must come first to report Failed instead of a damaged file.
IWWNetwork *WWNetworkCreateFromFile(const TStrWRec &file, void *, int32_t &err) {
    try {
        auto data = std::make_shared<kv::ww::TWWFileData>();
        QString message;
        err = kv::ww::ReadNetworkFile(kv::ToQString(file), *data, message);
        if (err != KvErr::Ok) {
            qCWarning(lcWWNetwork).noquote() << message;
            return nullptr;
        }
        return new kv::ww::TWWNetworkImpl(std::move(data));
    } catch (const std::bad_alloc &) {
        err = KvErr::Failed;
        qCWarning(lcWWNetwork).noquote() << kv::ToQString(file) << ": out of memory while loading";
        return nullptr;
    } catch (const std::exception &e) {
        // Nothing may leave an export; whatever else the reader met, the file is unusable.
        err = KvErr::WWNetworkDamaged;
        qCWarning(lcWWNetwork).noquote() << kv::ToQString(file) << ":" << e.what();
        return nullptr;
    }
}
