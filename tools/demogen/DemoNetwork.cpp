// The invented demo area "Velmerland": the coast of the Velmer Roads with the harbour of
// Saltmere, the River Orle running inland, the Kessel, Brisk and Vorn canals and the lake
// Dunmeer. The canals make loops, so a boat too high for a fixed bridge on the river has a
// way round it.
#include "DemoData.h"

#include <GeographicLib/Geodesic.hpp>

#include <QUuid>
#include <algorithm>
#include <cmath>
#include <map>

namespace demo {

namespace {

// Target length of one section in metres. AddChain splits each edge into max(1, round(edge length
// / 1800)) sections, so a 5000 m edge gives round(2.78) = 3 sections of about 1670 m, and a 500 m
// edge rounds to 0 and is raised to 1.
constexpr double SectionTargetM = 1800.0;
// One knot in metres per second (1852 m per hour). Speed limits below are in m/s, so 3 * Knot is
// about 1.54 m/s, and the canals' 2.5 m/s equals 9 km/h.
constexpr double Knot = 1852.0 / 3600.0;

// A named key point of the network. Chains name their nodes by these names, and KeyPos and
// KeyJunction look them up.
struct TKey {
    const char *Name;
    TLonLat Pos;
};

// Key points as {longitude, latitude}. The names must differ, because KeyPos returns the first
// match and KeyJunction makes one junction per name.
const TKey Keys[] = {
    {"S0", {4.30, 53.05}},  {"S1", {4.33, 52.97}},  {"H", {4.44, 52.90}},
    {"S2", {4.33, 52.83}},  {"R0", {4.49, 52.905}}, {"R1", {4.56, 52.915}},
    {"R2", {4.64, 52.93}},  {"R3", {4.72, 52.945}}, {"R4", {4.82, 52.95}},
    {"A1", {4.56, 52.99}},  {"A2", {4.72, 53.00}},  {"B1", {4.64, 52.86}},
    {"B2", {4.74, 52.845}}, {"D0", {4.79, 52.87}},  {"D1", {4.85, 52.89}},
    {"V1", {4.88, 53.00}},  {"M1", {4.50, 52.93}},  {"M2", {4.88, 52.868}},
};

// A fairway laid out as a chain of key points. Each pair of neighbouring nodes is one edge, which
// AddChain cuts into sections.
struct TChain {
    const char *Fairway;
    int Kind;        // 1 canal, 2 river, 3 lake, 4 coastal route, 5 harbour channel
    // 8 open sea ("Baltic Sea"), 5 inland waterways ("Inland waterways Germany"): the
    // program's interface set-up limits the planner to exactly these two water bodies on every
    // start, so waters of any other body would never be planned over, whatever the area's
    // invented place on the globe.
    int WaterBody;
    // Node names in travel order. Sections, their "from-to" edge keys and the chainage all follow
    // this order, so Sec must be called with the nodes in the same order.
    std::vector<const char *> Nodes;
    // AddChain reads Parts[e] for every edge e, so this needs exactly Nodes.size() - 1 entries.
    // Neighbouring edges with equal names share one fairway part.
    std::vector<const char *> Parts;  // one name per edge between nodes
    double WidthM;   // bank to bank; 0 on open water
    double DepthM;   // below chart datum, at least the deepest draught the network allows
};

// Built once, on the first call. Its order decides junction numbering and the order of
// Net.Sections, because the builder walks it front to back.
const std::vector<TChain> &Chains() {
    static const std::vector<TChain> chains = {
        {"Velmer Roads", 4, 8, {"S0", "S1", "H", "S2"},
         {"Velmer Roads North", "Velmer Roads North", "Velmer Roads South"}, 0.0, 0.0},
        {"Saltmere Harbour Channel", 5, 5, {"H", "R0"}, {"Saltmere Harbour"}, 80.0, 5.0},
        {"Yacht Haven Entrance", 5, 5, {"R0", "M1"}, {"Yacht Haven Entrance"}, 45.0, 3.5},
        {"River Orle", 2, 5, {"R0", "R1", "R2", "R3", "R4"},
         {"Lower Orle", "Lower Orle", "Upper Orle", "Upper Orle"}, 100.0, 4.0},
        {"Kessel Canal", 1, 5, {"R1", "A1", "A2", "R3"},
         {"Kessel Canal South", "Kessel Canal Summit", "Kessel Canal East"}, 45.0, 3.0},
        {"Brisk Canal", 1, 5, {"R2", "B1", "B2", "D0"}, {"Brisk Canal", "Brisk Canal", "Brisk Canal"}, 32.0, 2.4},
        {"Dunmeer", 3, 5, {"D0", "D1"}, {"Dunmeer"}, 0.0, 0.0},
        {"Dunmeer Cut", 1, 5, {"D1", "R4"}, {"Dunmeer Cut"}, 36.0, 3.0},
        {"Dunmeer Marina Channel", 5, 5, {"D1", "M2"}, {"Dunmeer Marina Channel"}, 40.0, 2.8},
        {"Vorn Canal", 1, 5, {"A2", "V1", "R4"}, {"Vorn Canal", "Vorn Canal"}, 25.0, 2.8},
    };
    return chains;
}

// Linear search that compares the text of the names, not the pointers. An unknown name yields a
// default-constructed TLonLat.
TLonLat KeyPos(const char *name) {
    for (const auto &k : Keys)
        if (std::string_view(k.Name) == name) return k.Pos;
    return {};
}

// Point between a and b at fraction t, pushed sideways by a gentle bend (zero at the ends)
// so that sections are no ruler-straight lines.
TLonLat Bend(const TLonLat &a, const TLonLat &b, double t, double bendM) {
    // Mean latitude of the two ends, used to scale longitude degrees to metres.
    const double cosLat = std::cos((a.Lat + b.Lat) * 0.5 * M_PI / 180.0);
    // Flat-earth scale factors, close enough over edges of a few kilometres.
    const double mPerDegLat = 111320.0, mPerDegLon = 111320.0 * cosLat;
    const double dx = (b.Lon - a.Lon) * mPerDegLon, dy = (b.Lat - a.Lat) * mPerDegLat;
    const double len = std::hypot(dx, dy);
    // The sin(pi t) factor is 0 at t = 0 and t = 1, so every edge still starts and ends exactly on
    // its key points. At t = 0.5 the offset is about -0.77 * bendM, roughly -200 m on a river
    // (bendM 260).
    const double off = bendM * std::sin(M_PI * t) * std::sin(3.0 * M_PI * t + 0.7);
    // Unit normal to the left of a to b. An edge of zero length gets no sideways push instead of a
    // division by zero.
    const double nx = len > 0 ? -dy / len : 0.0, ny = len > 0 ? dx / len : 0.0;
    // Along-edge and sideways metres are turned back into degrees with the same scale factors.
    return {a.Lon + (dx * t + nx * off) / mPerDegLon, a.Lat + (dy * t + ny * off) / mPerDegLat};
}

// Wraps one metre value into a TLevel with fixed other fields. Every level in this file uses it
// except the Low Orle Bridge ones, which set their own second and fourth fields.
TLevel Metres(double v) { return TLevel{v, 0, NoValue, 0}; }

}  // namespace

// Name-based version-5 UUID under a fixed namespace, so the same name gives the same braced
// upper-case GUID on every run. Callers prefix names ("fairway:", "section:", "structure:",
// "marina:") so that things of different kinds with equal names get different GUIDs.
QString NameGuid(const QString &name) {
    static const QUuid ns(QStringLiteral("{6f1d2c7a-3b54-4e0b-9a61-0c2f8e9d4b13}"));
    return QUuid::createUuidV5(ns, name).toString(QUuid::WithBraces).toUpper();
}

// Sum of WGS84 geodesic distances between neighbouring points. An empty or one-point line gives 0.
double PolylineLength(const std::vector<TLonLat> &line) {
    const auto &g = GeographicLib::Geodesic::WGS84();
    double total = 0;
    for (size_t i = 1; i < line.size(); ++i) {
        double s = 0;
        g.Inverse(line[i - 1].Lat, line[i - 1].Lon, line[i].Lat, line[i].Lon, s);
        total += s;
    }
    return total;
}

// Walks the segments, spending the distance on each segment's geodesic length. Inside the segment
// where it runs out, it interpolates linearly in longitude and latitude by the fraction used. A
// negative distance is clamped to 0 and gives the first point; a distance past the end gives the
// last point; an empty line gives a default point.
TLonLat PolylinePoint(const std::vector<TLonLat> &line, double distanceM) {
    if (line.empty()) return {};
    const auto &g = GeographicLib::Geodesic::WGS84();
    double left = std::max(0.0, distanceM);
    for (size_t i = 1; i < line.size(); ++i) {
        double s = 0;
        g.Inverse(line[i - 1].Lat, line[i - 1].Lon, line[i].Lat, line[i].Lon, s);
        // The s > 0 test skips repeated points, which would otherwise divide by zero.
        if (left <= s && s > 0) {
            const double t = left / s;
            return {line[i - 1].Lon + (line[i].Lon - line[i - 1].Lon) * t,
                    line[i - 1].Lat + (line[i].Lat - line[i - 1].Lat) * t};
        }
        left -= s;
    }
    return line.back();
}

// Linear search by GUID; returns nullptr when nothing matches. The pointer is into Sections, so it
// stays valid only while Sections is not resized.
const TSection *TNetwork::FindSection(const QString &guid) const {
    for (const auto &s : Sections)
        if (s.Guid == guid) return &s;
    return nullptr;
}

// Returns the first structure with that name, or nullptr.
const TStructure *TNetwork::FindStructureByName(const QString &name) const {
    for (const auto &s : Structures)
        if (s.Name == name) return &s;
    return nullptr;
}

TArea DemoArea() { return TArea{}; }

namespace {

// Builds a TNetwork step by step. Build runs AddChain for every chain before anything else,
// because the later steps find sections through FEdges and Sec. References returned by AddStruct
// and Sec point into Net's vectors, so each one must be used up before that vector grows again.
class TBuilder {
public:
    TNetwork Net;

    void Build();

private:
    // Sections made for the edge "from-to" of a chain, in travel order.
    std::map<QString, std::vector<size_t>> FEdges;
    // Maps a key-point name to its junction, so a point shared by several chains (R0 by three)
    // becomes a single junction. This is what joins the chains into one network.
    std::map<QString, int> FKeyJunction;
    // Junction ids start at 1 and rise in creation order.
    int FNextJunction = 1;
    // Shared by structures and lock chambers. Every Isrs call takes the next number.
    int FNextIsrs = 1;

    int KeyJunction(const char *name);
    int NewJunction(const TLonLat &p);
    void AddChain(const TChain &c);
    void AddManagers();
    void AddAttributes();
    void AddStructures();
    void AddMarinasAndMarks();

    TSection &Sec(const char *from, const char *to, size_t k);
    TStructure &AddStruct(int kind, const QString &name, const char *from, const char *to,
                          size_t k, double fraction);
    QString Isrs(char objectKind);
};

// Creates the junction on the first use of a name and returns the same id afterwards.
int TBuilder::KeyJunction(const char *name) {
    auto it = FKeyJunction.find(QString::fromLatin1(name));
    if (it != FKeyJunction.end()) return it->second;
    const int id = NewJunction(KeyPos(name));
    FKeyJunction[QString::fromLatin1(name)] = id;
    return id;
}

// Stores the junction with the current id, then advances the counter.
int TBuilder::NewJunction(const TLonLat &p) {
    Net.Junctions.push_back(TJunction{FNextJunction, p});
    return FNextJunction++;
}

// Adds one fairway, its parts and its sections. The chainage runs on without a break across all
// edges of the chain, starting at 0 on the chain's first node.
void TBuilder::AddChain(const TChain &c) {
    TFairway fw{NameGuid(QStringLiteral("fairway:%1").arg(QString::fromLatin1(c.Fairway))),
                QString::fromLatin1(c.Fairway)};
    Net.Fairways.push_back(fw);
    double chainage = 0;
    for (size_t e = 0; e + 1 < c.Nodes.size(); ++e) {
        const QString partName = QString::fromLatin1(c.Parts[e]);
        const QString partKey = QStringLiteral("%1/%2").arg(fw.Name, partName);
        // Parts are deduplicated by the key "fairway/part". "Lower Orle" on two edges therefore
        // yields one part, while equal part names in different fairways stay apart.
        if (std::none_of(Net.FairwayParts.begin(), Net.FairwayParts.end(),
                         [&](const TFairwayPart &p) { return p.Key == partKey; })) {
            // A part named like its fairway keeps the plain name; otherwise it is listed as, for
            // example, "Kessel Canal South (Kessel Canal)".
            const QString listName =
                partName == fw.Name ? partName : QStringLiteral("%1 (%2)").arg(partName, fw.Name);
            Net.FairwayParts.push_back(TFairwayPart{partKey, fw.Guid, partName, listName});
        }
        const TLonLat a = KeyPos(c.Nodes[e]), b = KeyPos(c.Nodes[e + 1]);
        // Sideways bend amplitude: 260 m on rivers, 400 m on lakes, 90 m on everything else.
        const double bendM = c.Kind == 2 ? 260.0 : c.Kind == 3 ? 400.0 : 90.0;
        // The straight geodesic length between the key points, used only to count sections. The
        // bent sections measure longer.
        const double approx = PolylineLength({a, b});
        const int n = std::max(1, int(std::lround(approx / SectionTargetM)));
        const QString edgeKey =
            QStringLiteral("%1-%2").arg(QString::fromLatin1(c.Nodes[e]), QString::fromLatin1(c.Nodes[e + 1]));
        int prevJunction = KeyJunction(c.Nodes[e]);
        for (int k = 0; k < n; ++k) {
            const double t0 = double(k) / n, t1 = double(k + 1) / n;
            // Inner boundaries get fresh junctions on the bent curve. Only the last section ends
            // on the key junction, which is where edges and chains join.
            const int nextJunction =
                k + 1 == n ? KeyJunction(c.Nodes[e + 1]) : NewJunction(Bend(a, b, t1, bendM));
            TSection s;
            s.Name = fw.Name;
            // The GUID comes from the edge key and the index, so it is stable across runs and
            // unique as long as each edge belongs to just one chain.
            s.Guid = NameGuid(QStringLiteral("section:%1:%2").arg(edgeKey).arg(k));
            s.StartJunction = prevJunction;
            s.EndJunction = nextJunction;
            s.Kind = c.Kind;
            s.WaterBody = c.WaterBody;
            s.Fairway = fw.Guid;
            s.FairwayPart = partKey;
            s.StartChainage = chainage;
            s.WidthM = c.WidthM;
            s.DepthM = c.DepthM;
            // Five points per section sample the bend curve from t0 to t1. The last point matches
            // the next section's first point up to rounding.
            constexpr int steps = 4;
            for (int i = 0; i <= steps; ++i)
                s.Line.push_back(Bend(a, b, t0 + (t1 - t0) * i / steps, bendM));
            s.LengthM = PolylineLength(s.Line);
            chainage += s.LengthM;
            // The index is recorded before the push, so it equals the new section's position.
            FEdges[edgeKey].push_back(Net.Sections.size());
            Net.Sections.push_back(std::move(s));
            prevJunction = nextJunction;
        }
    }
}

// Returns section k of an edge, with k clamped to the edge's last section: on an edge of 2
// sections, k = 5 gives index 1. An edge key that does not exist makes map::at throw
// std::out_of_range.
TSection &TBuilder::Sec(const char *from, const char *to, size_t k) {
    const auto &list = FEdges.at(QStringLiteral("%1-%2").arg(QString::fromLatin1(from), QString::fromLatin1(to)));
    return Net.Sections[list.at(std::min(k, list.size() - 1))];
}

// The first call with 'B' gives "XXSLM" + "00001" + "B" + "000000007". Both numbers are
// zero-padded, to widths 5 and 9, from the same counter.
QString TBuilder::Isrs(char objectKind) {
    // Location code in the ISRS layout: country, place, fairway section, object, hectometre.
    const int n = FNextIsrs++;
    return QStringLiteral("XXSLM%1%2%3")
        .arg(n, 5, 10, QLatin1Char('0'))
        .arg(QLatin1Char(objectKind))
        .arg(n * 7, 9, 10, QLatin1Char('0'));
}

// Places a structure at a fraction of the section's measured length and at the matching point on
// its line. The returned reference is valid only until the next structure is added.
TStructure &TBuilder::AddStruct(int kind, const QString &name, const char *from, const char *to,
                                size_t k, double fraction) {
    const TSection &s = Sec(from, to, k);
    TStructure st;
    // The GUID comes from the name alone, so structure names must differ for their GUIDs to
    // differ.
    st.Guid = NameGuid(QStringLiteral("structure:%1").arg(name));
    st.Kind = kind;
    st.Name = name;
    // Kind 3 (locks) gets 'L', kind 1 (bridges) gets 'B', and any other kind gets 'O'.
    st.Isrs = Isrs(kind == 3 ? 'L' : kind == 1 ? 'B' : 'O');
    st.Section = s.Guid;
    st.SectionPosition = s.LengthM * fraction;
    st.Pos = PolylinePoint(s.Line, st.SectionPosition);
    st.Label = name;
    Net.Structures.push_back(std::move(st));
    return Net.Structures.back();
}

// Three managers keyed "wb", "prov" and "port". Structures refer to them by these keys in their
// Manager field.
void TBuilder::AddManagers() {
    Net.Managers.push_back(TManager{QStringLiteral("wb"), QStringLiteral("Velmerland Water Board"), 7,
                                    QStringLiteral("Waterways Department"), QStringLiteral("PO Box 118"),
                                    QStringLiteral("9801 AB"), QStringLiteral("Orlebury"),
                                    QStringLiteral("Dyke Street 4"), QStringLiteral("Orlebury"),
                                    QStringLiteral("+99 512 480 100"), QStringLiteral("+99 512 480 199"),
                                    QStringLiteral("https://waterboard.velmerland.example")});
    Net.Managers.push_back(TManager{QStringLiteral("prov"), QStringLiteral("Province of Orleland"), 2,
                                    QStringLiteral("Bridges and Locks"), QStringLiteral("PO Box 20"),
                                    QStringLiteral("9700 KA"), QStringLiteral("Kesselham"),
                                    QStringLiteral("Market 1"), QStringLiteral("Kesselham"),
                                    QStringLiteral("+99 512 300 300"), QString(),
                                    QStringLiteral("https://orleland.example")});
    Net.Managers.push_back(TManager{QStringLiteral("port"), QStringLiteral("Port of Saltmere"), 12,
                                    QStringLiteral("Harbour Master"), QStringLiteral("Quay 2"),
                                    QStringLiteral("9911 HM"), QStringLiteral("Saltmere"),
                                    QStringLiteral("Quay 2"), QStringLiteral("Saltmere"),
                                    QStringLiteral("+99 512 900 900"), QString(),
                                    QStringLiteral("https://port-saltmere.example")});
}

void TBuilder::AddAttributes() {
    // Unused numbers default to NoValue. From and To default to 0 and NoValue, and only the Vorn
    // and Millbrook entries below give explicit metre ranges within the section.
    auto add = [&](const TSection &s, const char *attr, double n1, double n2 = NoValue,
                   double n3 = NoValue, double n4 = NoValue, const QString &t1 = {},
                   const QString &t2 = {}, double from = 0.0, double to = NoValue) {
        TSectionAttribute a;
        a.Section = s.Guid;
        a.Attribute = QString::fromLatin1(attr);
        a.From = from;
        a.To = to;
        a.Num[0] = n1, a.Num[1] = n2, a.Num[2] = n3, a.Num[3] = n4;
        a.Text1 = t1;
        a.Text2 = t2;
        Net.Attributes.push_back(std::move(a));
    };
    // Attributes by section kind. The coastal route (kind 4) falls to default and gets none.
    for (const auto &s : Net.Sections) {
        switch (s.Kind) {
        case 1:  // canals: 9 km/h, depth and width limits per canal
            add(s, "speed_limit", 2.5);
            // The Brisk Canal gets tighter maximum dimensions than the other canals.
            if (s.Name == QLatin1String("Brisk Canal"))
                add(s, "max_dimensions", 1.8, NoValue, 40.0, 7.0);
            else
                add(s, "max_dimensions", 2.3, NoValue, 70.0, 8.5);
            add(s, "navigability", 3);
            break;
        case 2:
            add(s, "speed_limit", 3.5);
            add(s, "max_dimensions", 3.2, NoValue, 110.0, 11.5);
            add(s, "commercial_dimensions", 2.0, NoValue, 20.0, 5.0);
            add(s, "current", 0.4);
            add(s, "vhf_sector", 20, NoValue, NoValue, NoValue, QStringLiteral("Orle Traffic"));
            add(s, "navigability", 3);
            break;
        case 3:
            add(s, "max_dimensions", 2.0);
            add(s, "remark", NoValue, NoValue, NoValue, NoValue,
                QStringLiteral("Shallow outside the buoyed channel; strong gusts over the lake."));
            break;
        case 5:
            add(s, "speed_limit", 3 * Knot);  // 3 knots in the harbour
            // Two vhf_report entries for the same station, differing in their first two numbers.
            add(s, "vhf_report", 1, 14, NoValue, NoValue, QStringLiteral("Saltmere Port Control"));
            add(s, "vhf_report", 0, 12, NoValue, NoValue, QStringLiteral("Saltmere Port Control"));
            break;
        default:
            break;
        }
    }
    // The Vorn Canal runs through a nature reserve: permit needed, one way eastbound on the
    // first stretch, keep left where the reed beds narrow it.
    const TSection &v0 = Sec("A2", "V1", 0);
    add(v0, "permit", NoValue, NoValue, NoValue, NoValue, QStringLiteral("https://orleland.example/vorn-permit"),
        QStringLiteral("Navigation permit for the Vorn reserve"));
    add(v0, "one_way", 1);
    // Keep-left holds from 200 m into the section up to half its length; on a 1700 m section that
    // is 200 to 850 m.
    add(v0, "keep_left", 1, NoValue, NoValue, NoValue, {}, {}, 200.0, v0.LengthM * 0.5);
    // The works at Millbrook Bridge (the object service's notice of that number) hold over
    // the stretch of the Lower Orle around the bridge.
    const TSection &millbrook = Sec("R1", "R2", 1);
    add(millbrook, "notice", MillbrookWorksNotice, NoValue, NoValue, NoValue, {}, {}, millbrook.LengthM * 0.3,
        millbrook.LengthM * 0.7);
}

void TBuilder::AddStructures() {
    // Opening times: summer season daily 06:00-22:00; winter working days 08:00-17:00.
    auto seasonPeriods = [](TStructure &st, int summerStart, int summerEnd) {
        TPeriod summer;
        summer.Id = 1;
        summer.StartDay = 1, summer.StartMonth = 4, summer.EndDay = 31, summer.EndMonth = 10;
        summer.Remark = QStringLiteral("Summer season");
        summer.Windows.push_back(TWindow{0xFE, summerStart, summerEnd, 3, 0});
        TPeriod winter;
        winter.Id = 2;
        winter.StartDay = 1, winter.StartMonth = 11, winter.EndDay = 31, winter.EndMonth = 3;
        winter.Remark = QStringLiteral("Winter: on request one day ahead");
        winter.Windows.push_back(TWindow{0x3E, 8 * 60, 17 * 60, 3, 0});
        winter.Windows.push_back(TWindow{0x40, 9 * 60, 13 * 60, 1, 0});
        st.Periods = {summer, winter};
    };
    // A bridge at the middle of the section, using one height for both the closed height and the
    // passage height. A 9.0 m bridge gets the subtext "9.0 m"; it has no VHF channel and no
    // periods.
    auto fixedBridge = [&](const QString &name, const char *from, const char *to, size_t k,
                           double height, double width) -> TStructure & {
        TStructure &st = AddStruct(1, name, from, to, k, 0.5);
        TItem it;
        it.Number = 1;
        it.BridgeType = 14;
        it.Isrs = st.Isrs;
        it.Width = width;
        it.PassageWidth = width;
        it.Levels[QStringLiteral("height_closed")] = Metres(height);
        it.Levels[QStringLiteral("passage_height")] = Metres(height);
        st.Items.push_back(it);
        st.Subtext = QStringLiteral("%1 m").arg(height, 0, 'f', 1);
        st.Manager = QStringLiteral("prov");
        return st;
    };
    // A bridge at the middle of the section, with VHF 18, manager "wb" and the default season
    // hours. An open height that is NaN (callers pass NoValue) leaves out "height_open".
    auto openingBridge = [&](const QString &name, const char *from, const char *to, size_t k,
                             int type, double closed, double open, double width) -> TStructure & {
        TStructure &st = AddStruct(1, name, from, to, k, 0.5);
        TItem it;
        it.Number = 1;
        it.BridgeType = type;
        it.Isrs = st.Isrs;
        it.Width = width;
        it.PassageWidth = width;
        it.Levels[QStringLiteral("height_closed")] = Metres(closed);
        if (!std::isnan(open)) it.Levels[QStringLiteral("height_open")] = Metres(open);
        // The passage height is the open height when there is one. The Orle Railway Bridge (closed
        // 4.0, open 12.0) gets a passage height of 12.0.
        it.Levels[QStringLiteral("passage_height")] = Metres(std::isnan(open) ? NoValue : open);
        st.Items.push_back(it);
        st.VHFChannel = QStringLiteral("18");
        st.ControlKind = 2;
        st.Manager = QStringLiteral("wb");
        st.Subtext = QStringLiteral("%1 m closed").arg(closed, 0, 'f', 1);
        seasonPeriods(st, 6 * 60, 22 * 60);
        return st;
    };

    {
        // The Harbour Bridge replaces the "wb" manager set by openingBridge with "port".
        TStructure &b = openingBridge(QStringLiteral("Harbour Bridge"), "H", "R0", 0, 1, 2.5, NoValue, 14.0);
        b.Place = QStringLiteral("Saltmere");
        b.Manager = QStringLiteral("port");
        b.Phone = QStringLiteral("+99 512 900 910");
        b.Images = QStringList{QStringLiteral("harbour-bridge.jpg")};
    }
    fixedBridge(QStringLiteral("Orle Road Bridge"), "R0", "R1", 1, 9.0, 20.0).Place = QStringLiteral("Saltmere");
    {
        TStructure &b = openingBridge(QStringLiteral("Millbrook Bridge"), "R1", "R2", 1, 3, 1.8, NoValue, 11.0);
        b.Place = QStringLiteral("Millbrook");
        // Splits the summer hours into 07:00 to 12:00 and 13:00 to 21:00. This has to come after
        // openingBridge, which has already filled Periods.
        b.Periods[0].Windows = {TWindow{0xFE, 7 * 60, 12 * 60, 3, 0}, TWindow{0xFE, 13 * 60, 21 * 60, 3, 0}};
    }
    {
        // Clearance depends on the river level: 3.6 m above datum minus the current level.
        TStructure &b = fixedBridge(QStringLiteral("Low Orle Bridge"), "R2", "R3", 1, 3.6, 12.0);
        b.Place = QStringLiteral("Orlebury");
        for (auto key : {QStringLiteral("height_closed"), QStringLiteral("passage_height")})
            b.Items[0].Levels[key] = TLevel{3.6, 5, NoValue, 1};
        b.Subtext = QStringLiteral("3.6 m + datum");
    }
    {
        // The third of the four sections between R3 and R4. The Orle Weir sits on the first one.
        TStructure &b = openingBridge(QStringLiteral("Orle Railway Bridge"), "R3", "R4", 2, 4, 4.0, 12.0, 12.0);
        b.Place = QStringLiteral("Orlebury");
        b.Periods[0].Windows = {TWindow{0xFE, 6 * 60 + 30, 9 * 60, 3, 0},
                                TWindow{0xFE, 10 * 60, 16 * 60, 3, 0},
                                TWindow{0xFE, 18 * 60, 21 * 60 + 30, 3, 0}};
        b.Complex = QStringLiteral("Orlebury Railway Crossing");
    }
    fixedBridge(QStringLiteral("Kessel Bridge"), "R1", "A1", 1, 6.5, 10.0).Place = QStringLiteral("Kesselham");
    {
        TStructure &b = openingBridge(QStringLiteral("Ashgate Bridge"), "A1", "A2", 1, 1, 1.2, NoValue, 9.0);
        b.Place = QStringLiteral("Ashgate");
    }
    fixedBridge(QStringLiteral("Brisk Bridge"), "R2", "B1", 0, 5.5, 9.0).Place = QStringLiteral("Brisk");
    {
        TStructure &b = openingBridge(QStringLiteral("Tollmere Bridge"), "B1", "B2", 2, 1, 2.1, NoValue, 8.0);
        b.Place = QStringLiteral("Tollmere");
        // The bridge's special rules, ids 1 and 2. NoOperationAfter uses the same
        // minutes-from-midnight scale as the windows: 18 * 60 is 18:00.
        TSpecialRule closedHolidays;
        closedHolidays.Id = 1;
        closedHolidays.Operation = 0;
        closedHolidays.Dates = {TSpecialDate{0, 25, 12, 0}, TSpecialDate{0, 1, 1, 0}};
        TSpecialRule asSunday;
        asSunday.Id = 2;
        asSunday.Operation = 2;
        asSunday.WeekDay = 7;
        asSunday.NoOperationAfter = 18 * 60;
        asSunday.Dates = {TSpecialDate{2, 0, 0, 0}, TSpecialDate{5, 0, 0, 1}, TSpecialDate{4, 0, 0, 0}};
        b.Rules = {closedHolidays, asSunday};
    }
    fixedBridge(QStringLiteral("Dunmeer Cut Bridge"), "D1", "R4", 1, 7.0, 10.0).Place = QStringLiteral("Dunmeer");
    {
        TStructure &b = openingBridge(QStringLiteral("Vorn Bridge"), "A2", "V1", 1, 2, 3.0, NoValue, 8.0);
        b.Place = QStringLiteral("Vornholt");
        b.WaitingTime = 600;
    }
    // The fixed bridge over the yacht haven entrance. At 12 m it is the highest bridge in the
    // network.
    fixedBridge(QStringLiteral("Coast Road Bridge"), "R0", "M1", 0, 12.0, 16.0).Place = QStringLiteral("Saltmere");

    // One lock item per chamber, each with its own Isrs code after the lock's own. A name suffix
    // is added only when there are several chambers, and each gate width is 0.5 m below the
    // chamber width. The upper threshold is 3.0 + fall, so the Kessel Lock (fall 2.5) gets 5.5.
    auto lock = [&](const QString &name, const char *from, const char *to, size_t k, double fall,
                    std::vector<std::pair<double, double>> chambers) -> TStructure & {
        TStructure &st = AddStruct(3, name, from, to, k, 0.5);
        st.Fall = fall;
        st.VHFChannel = QStringLiteral("22");
        st.ControlKind = 7;
        st.Manager = QStringLiteral("wb");
        int n = 1;
        for (auto [len, width] : chambers) {
            TItem it;
            it.Number = n;
            it.Name = chambers.size() > 1 ? QStringLiteral("%1 chamber %2").arg(name).arg(n) : name;
            it.Isrs = Isrs('L');
            it.Length = len;
            it.Width = width;
            it.MinGateWidth = width - 0.5;
            it.LockLength = len;
            it.Levels[QStringLiteral("threshold_down")] = Metres(3.0);
            it.Levels[QStringLiteral("threshold_up")] = Metres(3.0 + fall);
            st.Items.push_back(it);
            ++n;
        }
        st.Subtext = QStringLiteral("fall %1 m").arg(fall, 0, 'f', 1);
        seasonPeriods(st, 6 * 60, 22 * 60);
        return st;
    };
    {
        // Two chambers, named "Saltmere Sea Lock chamber 1" and "chamber 2". They take the two
        // Isrs numbers that follow the lock's own.
        TStructure &l = lock(QStringLiteral("Saltmere Sea Lock"), "H", "R0", 1, 1.2, {{120.0, 12.0}, {65.0, 8.0}});
        l.Place = QStringLiteral("Saltmere");
        l.Manager = QStringLiteral("port");
        l.WaitingTime = 900;
        l.Address = QStringLiteral("Lock Island 1");
        l.PostalCode = QStringLiteral("9911 SL");
        l.Phone = QStringLiteral("+99 512 900 920");
        l.Complex = QStringLiteral("Saltmere Sea Works");
        // Only the 120 m chamber has tide lengths, 110 m at low tide.
        l.Items[0].HasTideLengths = true;
        l.Items[0].LockLengthLowTide = 110.0;
        // The summer window runs from minute 0 to 1439, the whole day; winter runs from 05:00 to
        // 23:00.
        l.Periods[0].Windows = {TWindow{0xFE, 0, 24 * 60 - 1, 3, 0}};
        l.Periods[1].Windows = {TWindow{0xFE, 5 * 60, 23 * 60, 3, 0}};
    }
    lock(QStringLiteral("Kessel Lock"), "A1", "A2", 3, 2.5, {{80.0, 8.0}}).Place = QStringLiteral("Kesselham");
    lock(QStringLiteral("Brisk Lock"), "B1", "B2", 0, 1.8, {{60.0, 7.0}}).Place = QStringLiteral("Brisk");

    {
        // A kind-2 structure, so its Isrs code ends in 'O'. It sits at 40 % of the first V1-R4
        // section and has a single height level of 28 m.
        TStructure &c = AddStruct(2, QStringLiteral("Vorn Power Line"), "V1", "R4", 0, 0.4);
        c.OtherType = 8;
        TItem it;
        it.Number = 1;
        it.Levels[QStringLiteral("height")] = Metres(28.0);
        c.Items.push_back(it);
    }
    {
        // A kind-0 structure at 30 % of the first R3-R4 section, with a width, a height and a
        // threshold depth on its one item.
        TStructure &w = AddStruct(0, QStringLiteral("Orle Weir"), "R3", "R4", 0, 0.3);
        w.BarrierKind = 0;
        TItem it;
        it.Number = 1;
        it.Width = 14.0;
        it.Levels[QStringLiteral("height")] = Metres(5.0);
        it.Levels[QStringLiteral("threshold_depth")] = Metres(2.8);
        it.Remark = QStringLiteral("Passage only with the weir fully open");
        w.Items.push_back(it);
    }
}

// Each marina sits at the far end of its channel section: position = section length, point = last
// line point. That is the M1 or M2 key point.
void TBuilder::AddMarinasAndMarks() {
    const TSection &m1 = Sec("R0", "M1", 0);
    Net.Marinas.push_back(TMarina{NameGuid(QStringLiteral("marina:Saltmere Yacht Haven")),
                                  QStringLiteral("Saltmere Yacht Haven"), m1.Guid, m1.LengthM,
                                  m1.Line.back(), QStringLiteral("Saltmere"),
                                  QStringLiteral("+99 512 900 950"),
                                  QStringLiteral("https://yachthaven.example")});
    const TSection &m2 = Sec("D1", "M2", 0);
    Net.Marinas.push_back(TMarina{NameGuid(QStringLiteral("marina:Dunmeer Marina")),
                                  QStringLiteral("Dunmeer Marina"), m2.Guid, m2.LengthM,
                                  m2.Line.back(), QStringLiteral("Dunmeer"),
                                  QStringLiteral("+99 512 777 010"), QString()});
    // Kilometre posts every kilometre along the River Orle and the Kessel Canal.
    for (const auto &s : Net.Sections) {
        if (s.Name != QLatin1String("River Orle") && s.Name != QLatin1String("Kessel Canal")) continue;
        // The first whole kilometre at or after the section start. A section starting at chainage
        // 1750 and 1800 m long gets posts at 2000 and 3000, 250 m and 1250 m into the section. A
        // post exactly at a section boundary goes to the section that starts there, because of the
        // strict < in the loop.
        const double first = std::ceil(s.StartChainage / 1000.0) * 1000.0;
        for (double km = first; km < s.StartChainage + s.LengthM; km += 1000.0) {
            const double pos = km - s.StartChainage;
            Net.DistanceMarks.push_back(TDistanceMark{s.Guid, pos, km, PolylinePoint(s.Line, pos)});
        }
    }
}

// The chains come first, because every later step looks sections up by edge. Managers, attributes,
// structures and marks only read sections and never add any.
void TBuilder::Build() {
    Net.Version = QStringLiteral("1.3.0.7");
    for (const auto &c : Chains()) AddChain(c);
    AddManagers();
    AddAttributes();
    AddStructures();
    AddMarinasAndMarks();
}

}  // namespace

// Builds a fresh network on every call and moves it out of the builder.
TNetwork BuildDemoNetwork() {
    TBuilder b;
    b.Build();
    return std::move(b.Net);
}

}  // namespace demo
