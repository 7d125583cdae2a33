/*
 * Builds and filters the candidate rows of the route point selection dialog, turns a chosen slot
 * into a network section and offset or a waypoint, and saves slots and recent searches in the
 * registry. BuildCandidates gathers current and home rows, waypoints, fairways with their parts,
 * and structures into owned TNodeData rows, then sorts them by distance and name. SearchRows then
 * hides rows by text and by closeness to a named place. BuildSecondPage lists the start, centre,
 * end and crossings of a chosen fairway or part. ResolveSlot, SlotsAreOnePlace and FindOnePlaceLeg
 * decide whether two points of a planned route fall on one place. All positions are earth-centred
 * TDouble3 values.
 */
#include "routes/RoutePointSelectLogic.h"

#include "base/geodesy/KvGeodetic.h"
#include "base/math/KvMath.h"
#include "base/registry/KvRegistry.h"
#include "base/texts/KvLanguage.h"
#include "base/units/KvUnitsTime.h"
#include "base/waypoints/KvWaypoints.h"
#include "navenv/KvWWNetwork.h"
#include "navenv/MarivoNavEnv.h"
#include "routes/RoutePointSelectTexts.h"

#include <KvLibNav6/KvUnits.h>

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace T = RoutePointSelectText;

namespace {

// Group and type names of the chart waypoint databases that classify a waypoint. They are
// the databases' own texts, compared exactly.
bool IsMarinaGroup(const QString &g) { return g == u"ADAC Marinas" || g == u"Jachthavens"; }
bool IsBerthGroup(const QString &g) {
    return g == u"Aanlegsteigers" || g == u"Marrekrite-aanlegplaatsen" ||
           g == u"Tijdelijke ligplaatsen pleziervaart";
}
bool IsDieselGroup(const QString &g) { return g == u"Dieseltankstations"; }
bool IsPlaceType(const QString &t) { return t == u"City" || t == u"Name of city"; }
bool IsHamletType(const QString &t) { return t == u"City 2" || t == u"Name of locality"; }

// Lets std::unique_ptr release a NavObject through ObjectDelete rather than delete.
struct NavObjectDeleter {
    void operator()(NavObject *o) const { ObjectDelete(o); }
};

// Converts the waypoint's latitude and longitude, at height 0, to earth-centred coordinates on the
// standard ellipsoid. The waypoint and its position must be non-null.
TDouble3 WaypointGlobal(IWptWaypoint *waypoint) {
    const TGeoPoint *p = waypoint->GetPosition();
    TDouble3 out{};
    const TGeoPoint3 geo{p->Lat, p->Lon, 0.0};
    GeoToGlobal3(out, geo, GeodeticGlobals().StandardEllipsoid);
    return out;
}

// Appends a new owned row and returns a raw pointer to it, which stays valid while rows holds the
// unique_ptr. LowerName is kept for case-insensitive word search. A position is computed only when
// there is an object, and Distance is set only when both a reference and a position exist.
TNodeData *AddRow(TNodeList &rows, uint8_t kind, NavObject *obj, const QString &name,
                  const std::optional<TDouble3> &reference, TNodeData *parent = nullptr) {
    auto row = std::make_unique<TNodeData>();
    row->Kind = kind;
    row->Obj = obj;
    row->Name = name;
    row->LowerName = name.toLower();
    row->Parent = parent;
    row->HasPosition = obj && RowObjectPosition(kind, obj, row->At);
    if (reference && row->HasPosition) row->Distance = Double3Distance(*reference, row->At);
    rows.push_back(std::move(row));
    return rows.back().get();
}

// Walks the manager's waypoints from last to first. Chart waypoints are classified by type name
// and group names, and every waypoint that passes the filter bits becomes a Waypoint row.
void AddWaypoints(const TCandidateSource &src, TCandidateList &out) {
    if (!src.Manager) return;
    // One group list is created for the whole walk and cleared before each waypoint, so it is not
    // allocated per waypoint.
    std::unique_ptr<IWptWaypointGroupList, NavObjectDeleter> groups{WptWaypointGroupListCreate(0)};
    std::unordered_map<IWptWaypointType *, QString> typeNames;
    // Caches names per type pointer, so WptObjectGetName runs once per distinct type.
    auto typeName = [&typeNames](IWptWaypointType *t) {
        if (!t) return QString();
        auto found = typeNames.find(t);
        if (found == typeNames.end()) found = typeNames.emplace(t, WptObjectGetName(t)).first;
        return found->second;
    };
    const uint32_t f = src.Filters;
    for (int32_t i = src.Manager->GetWaypointCount() - 1; i >= 0; --i) {
        IWptWaypoint *w = src.Manager->GetWaypoint(i);
        if (!w) continue;
        // User waypoints skip classification: their type stays empty and the group flags stay
        // false, so only the User or Other filter can take them.
        const bool user = w->GetDatabase() == src.UserDatabase;
        QString type;
        bool marina = false, berth = false, diesel = false;
        if (!user) {
            // When only selected chart databases apply and a predicate is given, waypoints of
            // unselected databases are dropped completely, including from Places.
            if (src.ChartWptSelectedOnly && src.ChartDatabaseSelected && !src.ChartDatabaseSelected(w->GetDatabase()))
                continue;
            type = typeName(w->GetType());
            groups->Clear();
            w->GetGroups(groups.get());
            for (int32_t g = 0; g < groups->GetCount(); ++g) {
                const QString name = WptObjectGetName(dynamic_cast<IWptObject *>(groups->GetItem(g)));
                marina = marina || IsMarinaGroup(name);
                berth = berth || IsBerthGroup(name);
                diesel = diesel || IsDieselGroup(name);
            }
            // Places and hamlets go into Places whatever the filters are, so a search can still
            // find a town by name when towns are not listed.
            if (IsPlaceType(type) || IsHamletType(type)) out.Places.push_back(w);
        }
        // Other takes every waypoint that reaches this point. Example: with only Marinas set, a
        // chart waypoint in the "Jachthavens" group is taken and a user waypoint is not.
        const bool take = ((f & RoutePointFilter::Places) && IsPlaceType(type)) ||
                          ((f & RoutePointFilter::Hamlets) && IsHamletType(type)) ||
                          ((f & RoutePointFilter::Marinas) && marina) ||
                          ((f & RoutePointFilter::Diesel) && diesel) ||
                          ((f & RoutePointFilter::TemporaryBerths) && berth) ||
                          ((f & RoutePointFilter::User) && user) || (f & RoutePointFilter::Other);
        if (!take) continue;
        TNodeData *row = AddRow(out.Rows, RouteRowKind::Waypoint, w, WptObjectGetName(w), src.Reference);
        // User waypoints get their type name here, because the lookup above was skipped for them.
        row->TypeName = user ? typeName(w->GetType()) : type;
    }
}

// The caller must check that src.Network is non-null. A fairway with more than one part gets a
// parent row with its parts as children. Every part also gets its own top-level row under its list
// name. Example: 3 parts give 1 parent, 3 children and 3 top-level part rows, and a single-part
// fairway gives only 1 part row.
void AddFairways(const TCandidateSource &src, TCandidateList &out) {
    IWWNetwork *net = src.Network;
    for (int32_t i = net->GetFairwayCount() - 1; i >= 0; --i) {
        IWWFairway *fw = net->GetFairway(i);
        // A fairway is listed only if at least one of its sections lies in a selected water body.
        if (!fw || !FairwayInWaterBodies(fw, src.WaterBodies)) continue;
        const int32_t parts = fw->GetPartCount();
        if (parts > 1) {
            TNodeData *parent = AddRow(out.Rows, RouteRowKind::Fairway, fw, WWFairwayGetName(fw), src.Reference);
            for (int32_t p = parts - 1; p >= 0; --p)
                AddRow(parent->Children, RouteRowKind::FairwayPart, fw->GetPart(p),
                       WWFairwayPartGetName(fw->GetPart(p)), src.Reference, parent);
        }
        for (int32_t p = parts - 1; p >= 0; --p)
            AddRow(out.Rows, RouteRowKind::FairwayPart, fw->GetPart(p),
                   WWFairwayPartGetListName(fw->GetPart(p)), src.Reference);
    }
}

// The caller must check that src.Network is non-null. Structures with no section, in an unselected
// water body, or with an empty name are skipped. The text is "name, place (chainage unit)". The
// chainage is the section's start chainage plus the structure's offset in it, converted from
// metres and shown with 2 decimals in the locale's format. Example: 1200 + 350 gives 1550 m, which
// in kilometres shows as 1.55.
void AddStructures(const TCandidateSource &src, TCandidateList &out) {
    IWWNetwork *net = src.Network;
    const QString unit = UnitToStr(src.LargeUnit);
    for (int32_t i = net->GetStructCount() - 1; i >= 0; --i) {
        IWWStruct *s = net->GetStruct(i);
        IWWSection *section = s ? s->GetSection() : nullptr;
        if (!section || !(src.WaterBodies & WaterBodyMask(section->GetWaterBody()))) continue;
        const QString name = WWStructGetName(s);
        if (name.isEmpty()) continue;
        const QString place = WWStructGetPlace(s);
        const double chainage = UnitConvert(section->GetStartChainage() + s->GetSectionPosition(),
                                            KvUnit::Metre, src.LargeUnit);
        QString text = name;
        if (!place.isEmpty()) text += QStringLiteral(", ") + place;
        text += QStringLiteral(" (") + QLocale().toString(chainage, 'f', 2) + QLatin1Char(' ') + unit +
                QLatin1Char(')');
        // Name2 holds the place, so the capital-letter prefix rule in SearchRows can also match a
        // structure by its place.
        AddRow(out.Rows, RouteRowKind::Struct, s, text, src.Reference)->Name2 = place;
    }
}

QString Bracketed(const TLanguageStrings &t) { return QLatin1Char('<') + LanguageText(t) + QLatin1Char('>'); }

}  // namespace

// ---- positions ----

bool CentreOfSections(int32_t count, const std::function<IWWSection *(int32_t)> &section,
                      double totalLength, IWWSection *&centre, double &position) {
    // Adds up section lengths until the sum passes half of totalLength, and then gives the offset
    // of that half-way point inside the section it falls in. Example: lengths 100 and 300 with
    // total 400 give half 200. After 100 the sum is not past half; after 400 it is, so the second
    // section is chosen with position 300 − (400 − 200) = 100. If the sum never passes half, the
    // last section is used. With no sections the result is false.
    if (count <= 0) return false;
    const double half = totalLength / 2.0;
    double sum = 0.0;
    for (int32_t i = 0; i < count; ++i) {
        IWWSection *s = section(i);
        sum += s->GetLength();
        if (sum > half || i == count - 1) {
            centre = s;
            position = s->GetLength() - (sum - half);
            return true;
        }
    }
    return false;
}

bool FairwayCentre(IWWFairway *fw, IWWSection *&section, double &position) {
    return CentreOfSections(fw->GetSectionCount(), [fw](int32_t i) { return fw->GetSection(i); },
                            fw->GetLength(), section, position);
}

bool FairwayPartCentre(IWWFairwayPart *part, IWWSection *&section, double &position) {
    return CentreOfSections(part->GetSectionCount(), [part](int32_t i) { return part->GetSection(i); },
                            part->GetLength(), section, position);
}

// Fairways and parts are placed at their midpoint along their sections, while structures and
// waypoints use their own position. Current position, home, section and any other kind give false,
// so such rows have no position and no distance.
bool RowObjectPosition(uint8_t kind, NavObject *obj, TDouble3 &out) {
    IWWSection *section = nullptr;
    double position = 0.0;
    switch (kind) {
    case RouteRowKind::Fairway:
        if (!FairwayCentre(static_cast<IWWFairway *>(obj), section, position)) return false;
        out = section->GetPointAt(position);
        return true;
    case RouteRowKind::FairwayPart:
        if (!FairwayPartCentre(static_cast<IWWFairwayPart *>(obj), section, position)) return false;
        out = section->GetPointAt(position);
        return true;
    case RouteRowKind::Struct:
        out = static_cast<IWWStruct *>(obj)->GetGlobalPosition();
        return true;
    case RouteRowKind::Waypoint:
        out = WaypointGlobal(static_cast<IWptWaypoint *>(obj));
        return true;
    default:
        return false;
    }
}

// ---- candidates ----

bool FairwayInWaterBodies(IWWFairway *fairway, uint32_t waterBodies) {
    // Returns true as soon as any section of any part is in the mask; null parts are skipped.
    for (int32_t p = 0; p < fairway->GetPartCount(); ++p) {
        IWWFairwayPart *part = fairway->GetPart(p);
        for (int32_t s = 0; part && s < part->GetSectionCount(); ++s)
            if (waterBodies & WaterBodyMask(part->GetSection(s)->GetWaterBody())) return true;
    }
    return false;
}

void BuildCandidates(const TCandidateSource &src, TCandidateList &out) {
    // Clearing frees the previous rows, so row pointers kept from an earlier build, including
    // CurrentRow and HomeRow, are no longer valid.
    out.Rows.clear();
    out.Places.clear();
    out.CurrentRow = out.HomeRow = nullptr;
    // Current and home rows exist only when there is a planner. They have no object, so they never
    // get a position or a distance.
    if (src.Planner) {
        out.CurrentRow = AddRow(out.Rows, RouteRowKind::CurrentPosition, nullptr, Bracketed(T::CurrentPosition), {});
        out.HomeRow = AddRow(out.Rows, RouteRowKind::Home, nullptr, Bracketed(T::HomeLocation), {});
    }
    AddWaypoints(src, out);
    // Fairways and structures need both a network and their filter bit.
    if (src.Network && (src.Filters & RoutePointFilter::Waterways)) AddFairways(src, out);
    if (src.Network && (src.Filters & RoutePointFilter::Structures)) AddStructures(src, out);
    SortRows(out.Rows);
}

bool RowLess(const TNodeData &a, const TNodeData &b) {
    // Sorts by Distance ascending. On equal distance, named rows come before unnamed ones, and
    // then names are compared case-insensitively.
    if (a.Distance != b.Distance) return a.Distance < b.Distance;
    if (a.Name.isEmpty() != b.Name.isEmpty()) return !a.Name.isEmpty();
    return a.Name.compare(b.Name, Qt::CaseInsensitive) < 0;
}

bool SecondRowLess(const TNodeData &a, const TNodeData &b) {
    // A higher Order comes first: Start (3), centre (2), End (1), then crossings (0) ordered by
    // name.
    if (a.Order != b.Order) return a.Order > b.Order;
    return a.Name.compare(b.Name, Qt::CaseInsensitive) < 0;
}

void SortRows(TNodeList &rows, bool secondList) {
    // A stable sort keeps the build order among equal rows. Each level of children is sorted with
    // the same rule.
    std::stable_sort(rows.begin(), rows.end(), [secondList](const auto &a, const auto &b) {
        return secondList ? SecondRowLess(*a, *b) : RowLess(*a, *b);
    });
    for (auto &row : rows) SortRows(row->Children, secondList);
}

// ---- texts ----

QString RowNameText(const TNodeData &row) {
    if (row.Kind == RouteRowKind::CurrentPosition) return Bracketed(T::CurrentPosition);
    if (row.Kind == RouteRowKind::Home) return Bracketed(T::HomeLocation);
    QString text = row.Name.isEmpty() ? LanguageText(T::NoName) : row.Name;
    // Waypoint rows show their type in parentheses after the name, or after the no-name text when
    // the name is empty.
    if (row.Kind == RouteRowKind::Waypoint) text += QStringLiteral(" (") + row.TypeName + QLatin1Char(')');
    return text;
}

QString RowDistanceText(const TNodeData &row, int32_t largeUnit, int32_t smallUnit) {
    // A negative distance means none is known. Current and home rows never show one.
    if (row.Kind == RouteRowKind::CurrentPosition || row.Kind == RouteRowKind::Home || row.Distance < 0.0)
        return {};
    QString value, unit;
    FormatDistanceA(largeUnit, smallUnit, value, unit, row.Distance);
    return value + QLatin1Char(' ') + unit;
}

// Barrier kinds 0..2 index BarrierTexts directly, and other-work types 1..8 index CrossingTexts at
// k−1. Values outside these ranges and unknown kinds give an empty text.
QString StructKindText(IWWStruct *s) {
    switch (s->GetKind()) {
    case WWStructKind::Barrier: {
        const int32_t k = s->GetBarrierKind();
        return k >= 0 && k <= 2 ? LanguageText(T::BarrierTexts[k]) : QString();
    }
    case WWStructKind::Bridge:
        return LanguageText(T::BridgeText);
    case WWStructKind::OtherWork: {
        const int32_t k = s->GetOtherType();
        return k >= 1 && k <= 8 ? LanguageText(T::CrossingTexts[k - 1]) : QString();
    }
    case WWStructKind::Lock:
        return LanguageText(T::LockText);
    default:
        return {};
    }
}

QString RowTypeText(const TNodeData &row) {
    switch (row.Kind) {
    case RouteRowKind::Fairway:
    case RouteRowKind::FairwayPart:
        return LanguageText(T::TypeFairway);
    case RouteRowKind::Section:
        return LanguageText(T::TypeSection);
    case RouteRowKind::Struct:
        return StructKindText(row.Struct());
    case RouteRowKind::Waypoint:
        return LanguageText(T::TypeWaypoint);
    default:
        return {};
    }
}

// ---- search ----

IWptWaypoint *FindPlace(const TPlaceList &places, const QString &name, TDouble3 &position) {
    // Returns the first place whose name equals name without regard to case, and writes its
    // earth-centred position. When nothing matches, position is left unchanged.
    for (IWptWaypoint *w : places)
        if (w && WptObjectGetName(w).compare(name, Qt::CaseInsensitive) == 0) {
            position = WaypointGlobal(w);
            return w;
        }
    return nullptr;
}

TSearchOutcome SearchRows(const TNodeList &rows, const TPlaceList &places,
                          const QString &text) {
    // Returns one visibility flag per row, a focus row and a place found by name. Every row starts
    // visible.
    TSearchOutcome out;
    const QString t = text.trimmed();
    out.Visible.assign(rows.size(), true);
    if (t.isEmpty()) {
        // With blank text every row stays visible and the first row, if any, gets the focus.
        if (!rows.empty()) out.Focus = 0;
        return out;
    }
    out.Empty = false;
    const QStringList words = t.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    TDouble3 placeAt{};
    // The whole text is tried as a place name first, then each word in turn, until one matches.
    out.Place = FindPlace(places, t.toLower(), placeAt);
    for (int i = 0; !out.Place && i < words.size(); ++i) out.Place = FindPlace(places, words[i], placeAt);
    QStringList lowerWords;
    for (const QString &w : words) lowerWords << w.toLower();
    const QChar first = words.first().at(0);
    // If the first word starts with an ASCII capital, a row must also begin with that word,
    // case-sensitively, in Name or Name2. Example: "Utrecht lock" needs a Name or Name2 starting
    // "Utrecht", and LowerName must contain both "utrecht" and "lock".
    const bool prefixRule = first >= QLatin1Char('A') && first <= QLatin1Char('Z');
    for (size_t r = 0; r < rows.size(); ++r) {
        const TNodeData &row = *rows[r];
        bool match = !prefixRule || row.Name.startsWith(words.first()) || row.Name2.startsWith(words.first());
        for (const QString &w : lowerWords) match = match && row.LowerName.contains(w);
        // A row that fails the text test is still shown when a place was found and the row lies
        // within 5000 of it.
        if (!match && out.Place && row.HasPosition) match = Double3Distance(placeAt, row.At) < 5000.0;
        out.Visible[r] = match;
    }
    // Focus goes to the first visible row. When a place was found, it goes instead to the first
    // visible row whose object is that place. If there is no such row, Focus keeps its starting
    // value.
    for (size_t r = 0; r < rows.size() && out.Focus < 0; ++r)
        if (out.Visible[r] && (!out.Place || rows[r]->Obj == out.Place)) out.Focus = int(r);
    return out;
}

std::vector<bool> SearchSecondRows(const TNodeList &rows, const QString &text) {
    // A row is visible when its lower-cased name contains every word. Blank text gives all true,
    // because all_of over no words is true.
    const QStringList words = text.trimmed().toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    std::vector<bool> visible;
    for (const auto &row : rows) {
        const QString lower = row->Name.toLower();
        visible.push_back(std::all_of(words.begin(), words.end(), [&](const QString &w) { return lower.contains(w); }));
    }
    return visible;
}

// ---- slots ----

void WatchRows(const TNodeList &rows, const std::function<void()> &onGone) {
    // Gives every row's object, including children at any depth, the same callback for when that
    // object disappears.
    for (const auto &row : rows) {
        row->Obj.OnGone = onGone;
        WatchRows(row->Children, onGone);
    }
}

void TRoutePointSlot::Watch(const std::function<void()> &onGone) {
    Fairway.OnGone = Part.OnGone = Section.OnGone = Struct.OnGone = Waypoint.OnGone = onGone;
}

// Resets only the object fields and Position; Kind and the names are kept.
void TRoutePointSlot::ClearObjects() {
    Fairway = nullptr;
    Part = nullptr;
    Section = nullptr;
    Position = 0.0;
    Struct = nullptr;
    Waypoint = nullptr;
}

// Checks, without any lookup, whether ResolveSlot can succeed. The current position needs a
// network and a ship position, and home needs only a network. An object slot needs a waypoint or a
// section, a structure on a section, or a fairway or part with at least one section.
bool TRoutePointSlot::Resolvable(bool shipHasPosition, bool networkGiven) const {
    switch (Kind) {
    case RouteSlotKind::CurrentPosition:
        return networkGiven && shipHasPosition;
    case RouteSlotKind::Home:
        return networkGiven;
    case RouteSlotKind::Object:
        if (Waypoint || Section) return true;
        if (Struct) return Struct->GetSection() != nullptr;
        if (Fairway) return Fairway->GetSectionCount() > 0;
        if (Part) return Part->GetSectionCount() > 0;
        return false;
    default:
        return false;
    }
}

// On success it sets either waypoint, or section and position. The other outputs are left as they
// were, so callers must set them first. Current and home positions snap to the nearest network
// section. Object fields are tried in the order waypoint, structure, section, fairway, part.
bool ResolveSlot(const TRoutePointSlot &slot, IWWNetwork *network, const TGeoPoint *ship,
                 const TGeoPoint &home, IWWSection *&section, double &position,
                 IWptWaypoint *&waypoint) {
    double unused = 0.0;
    switch (slot.Kind) {
    case RouteSlotKind::CurrentPosition:
    case RouteSlotKind::Home: {
        const TGeoPoint *at = slot.Kind == RouteSlotKind::Home ? &home : ship;
        if (!network || !at) return false;
        IWWSection *found = nullptr;
        double pos = 0.0;
        // The third output of FindNearestSection is not used here.
        network->FindNearestSection(found, pos, unused, *at);
        if (!found) return false;
        section = found;
        position = pos;
        return true;
    }
    case RouteSlotKind::Object:
        if (slot.Waypoint) {
            waypoint = slot.Waypoint;
            return true;
        }
        if (slot.Struct) {
            if (!slot.Struct->GetSection()) return false;
            section = slot.Struct->GetSection();
            position = slot.Struct->GetSectionPosition();
            return true;
        }
        if (slot.Section) {
            section = slot.Section;
            position = slot.Position;
            return true;
        }
        // A fairway or part resolves to its midpoint, the same point its list row uses.
        if (slot.Fairway) return FairwayCentre(slot.Fairway, section, position);
        if (slot.Part) return FairwayPartCentre(slot.Part, section, position);
        return false;
    default:
        return false;
    }
}

// Gives the point a slot stands for without snapping it to the network. Current and home are
// converted from their geographic position, and a section slot uses the point at its stored
// offset. A missing ship position or an empty object slot gives nullopt.
std::optional<TDouble3> SlotGlobalPosition(const TRoutePointSlot &slot, const TGeoPoint *ship,
                                           const TGeoPoint &home) {
    TDouble3 at{};
    switch (slot.Kind) {
    case RouteSlotKind::CurrentPosition:
    case RouteSlotKind::Home: {
        const TGeoPoint *geo = slot.Kind == RouteSlotKind::Home ? &home : ship;
        if (!geo) return std::nullopt;
        GeoToGlobal2(at, *geo, GeodeticGlobals().StandardEllipsoid);
        return at;
    }
    case RouteSlotKind::Object:
        if (slot.Waypoint) return WaypointGlobal(slot.Waypoint);
        if (slot.Struct) return slot.Struct->GetGlobalPosition();
        if (slot.Section) return slot.Section->GetPointAt(slot.Position);
        if (slot.Fairway && RowObjectPosition(RouteRowKind::Fairway, slot.Fairway, at)) return at;
        if (slot.Part && RowObjectPosition(RouteRowKind::FairwayPart, slot.Part, at)) return at;
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

namespace {

// Where the plan joins the network for a resolved point, earth-centred: it joins from the
// waypoint's position or the section's point.
std::optional<TDouble3> JoinedPlace(const TNetworkJoin &join, IWWSection *section, double position,
                                    IWptWaypoint *waypoint) {
    // Gives nullopt when there is no join function, nothing resolved, or the join fails. A
    // waypoint's own position takes precedence over the section point.
    if (!join || (!waypoint && !section)) return std::nullopt;
    const TGeoPoint at = waypoint ? *waypoint->GetPosition() : SectionGeoPosition(section, position);
    IWWSection *joined = nullptr;
    double offset = 0.0;
    if (!join(at, joined, offset) || !joined) return std::nullopt;
    return joined->GetPointAt(offset);
}

}  // namespace

bool SlotsAreOnePlace(const TRoutePointSlot &from, const TRoutePointSlot &to, IWWNetwork *network,
                      const TGeoPoint *ship, const TGeoPoint &home, const TNetworkJoin &join) {
    // Two current-position slots, or two home slots, count as one place without being resolved.
    if (from.Kind == to.Kind && (from.Kind == RouteSlotKind::CurrentPosition || from.Kind == RouteSlotKind::Home))
        return true;
    // Only points the route would get: one that does not resolve is no point of it.
    IWWSection *fromSection = nullptr, *toSection = nullptr;
    IWptWaypoint *fromWaypoint = nullptr, *toWaypoint = nullptr;
    double fromPosition = 0.0, toPosition = 0.0;
    if (!ResolveSlot(from, network, ship, home, fromSection, fromPosition, fromWaypoint) ||
        !ResolveSlot(to, network, ship, home, toSection, toPosition, toWaypoint))
        return false;
    // The plan's legs run between the places where the points join the network, whatever kind
    // each point is: two that join within a metre of each other give a leg of no length.
    const std::optional<TDouble3> joinedFrom = JoinedPlace(join, fromSection, fromPosition, fromWaypoint);
    const std::optional<TDouble3> joinedTo = JoinedPlace(join, toSection, toPosition, toWaypoint);
    // The joined places are compared only when both ends joined. Otherwise it falls back to the
    // slots' own positions, and a slot with no position makes the result false.
    if (joinedFrom && joinedTo) return Double3Distance(*joinedFrom, *joinedTo) < 1.0;
    const std::optional<TDouble3> a = SlotGlobalPosition(from, ship, home);
    const std::optional<TDouble3> b = SlotGlobalPosition(to, ship, home);
    return a && b && Double3Distance(*a, *b) < 1.0;
}

// A via point that does not resolve counts as absent, so only start and destination are compared.
// Otherwise start–via is checked before via–destination, and only the first coinciding pair is
// reported.
TOnePlaceLeg FindOnePlaceLeg(const TRoutePointSlot &from, const TRoutePointSlot &via, const TRoutePointSlot &to,
                             IWWNetwork *network, const TGeoPoint *ship, const TGeoPoint &home,
                             const TNetworkJoin &join) {
    IWWSection *viaSection = nullptr;
    IWptWaypoint *viaWaypoint = nullptr;
    double viaPos = 0.0;
    if (!ResolveSlot(via, network, ship, home, viaSection, viaPos, viaWaypoint))
        return SlotsAreOnePlace(from, to, network, ship, home, join) ? TOnePlaceLeg::StartAndDestination
                                                                     : TOnePlaceLeg::None;
    if (SlotsAreOnePlace(from, via, network, ship, home, join)) return TOnePlaceLeg::StartAndVia;
    if (SlotsAreOnePlace(via, to, network, ship, home, join)) return TOnePlaceLeg::ViaAndDestination;
    return TOnePlaceLeg::None;
}

// ---- second page ----

namespace {

// Second-page rows get only a name, kind, object, Order and offset, with no LowerName or distance.
TNodeData *AddSecondRow(TNodeList &rows, const QString &name, uint8_t kind, NavObject *obj,
                        int order, double position = 0.0) {
    auto row = std::make_unique<TNodeData>();
    row->Name = name;
    row->Kind = kind;
    row->Obj = obj;
    row->Order = order;
    row->Position = position;
    rows.push_back(std::move(row));
    return rows.back().get();
}

// A junction with exactly one section is the end of a waterway.
bool IsDeadEnd(IWWJunction *j) { return j && j->GetSectionCount() == 1; }

// Crossing rows at junction j of the sections whose owner (fairway or part) differs from
// own and is not yet on the page.
void AddCrossings(TNodeList &rows, IWWJunction *j, NavObject *own, bool byPart) {
    if (!j) return;
    // A crossing is skipped when the page already has a Section row with the same owner, so each
    // crossing fairway or part appears once. Its offset is 0 when the section starts at j, or the
    // section's length when it ends there, which puts the point at the junction.
    for (int32_t i = j->GetSectionCount() - 1; i >= 0; --i) {
        IWWSection *s = j->GetSection(i);
        NavObject *owner = byPart ? static_cast<NavObject *>(s->GetFairwayPart()) : static_cast<NavObject *>(s->GetFairway());
        if (!owner || owner == own) continue;
        const bool known = std::any_of(rows.begin(), rows.end(), [&](const auto &r) {
            if (r->Kind != RouteRowKind::Section) return false;
            IWWSection *rs = r->Section();
            return (byPart ? static_cast<NavObject *>(rs->GetFairwayPart()) : static_cast<NavObject *>(rs->GetFairway())) == owner;
        });
        if (known) continue;
        const QString name = byPart ? WWFairwayPartGetListName(s->GetFairwayPart()) : WWFairwayGetName(s->GetFairway());
        AddSecondRow(rows, name, RouteRowKind::Section, s, 0, s->GetStartJunction() == j ? 0.0 : s->GetLength());
    }
}

void BuildRunPage(TNodeList &rows, NavObject *own, uint8_t centreKind, bool byPart, int32_t count,
                  const std::function<IWWSection *(int32_t)> &section) {
    // The centre row, with Order 2, is added even when there are no sections.
    AddSecondRow(rows, LanguageText(T::Center), centreKind, own, 2);
    if (count <= 0) return;
    IWWSection *first = section(0);
    IWWSection *last = section(count - 1);
    // Start (Order 3) and End (Order 1) rows are added only where the first section starts, or the
    // last section ends, at a dead end.
    if (IsDeadEnd(first->GetStartJunction()))
        AddSecondRow(rows, LanguageText(T::Start), RouteRowKind::Section, first, 3, 0.0);
    // Crossings come from each section's end junction and then from the first section's start
    // junction.
    for (int32_t i = 0; i < count; ++i) AddCrossings(rows, section(i)->GetEndJunction(), own, byPart);
    AddCrossings(rows, first->GetStartJunction(), own, byPart);
    if (IsDeadEnd(last->GetEndJunction()))
        AddSecondRow(rows, LanguageText(T::End), RouteRowKind::Section, last, 1, last->GetLength());
}

}  // namespace

// Only fairway or part slots fill the page, with the fairway taking precedence; any other slot
// leaves it empty. Fairway pages group crossings by fairway and part pages by part.
void BuildSecondPage(const TRoutePointSlot &slot, TNodeList &rows) {
    rows.clear();
    if (IWWFairway *fw = slot.Fairway) {
        BuildRunPage(rows, fw, RouteRowKind::Fairway, false, fw->GetSectionCount(),
                     [fw](int32_t i) { return fw->GetSection(i); });
    } else if (IWWFairwayPart *part = slot.Part) {
        BuildRunPage(rows, part, RouteRowKind::FairwayPart, true, part->GetSectionCount(),
                     [part](int32_t i) { return part->GetSection(i); });
    }
    SortRows(rows, true);
}

// ---- recent searches ----

namespace {
// Each entry is a numbered subkey under this key: 0, 1, 2 and so on.
const QString RecentKey = QStringLiteral("Routes\\RecentSearches");
QString RecentEntryKey(int n) { return RecentKey + QLatin1Char('\\') + QString::number(n); }

void WriteRecent(IAppReg *reg, int n, const TRecentSearch &e) {
    int32_t err = 0;
    const QString key = RecentEntryKey(n);
    RegWriteBool(reg, AppRegRoot::Product, key, RegName(u"IsWaypoint"), e.IsWaypoint, err);
    RegWriteGUID(reg, AppRegRoot::Product, key, RegName(u"ObjectGUID"), e.ObjectGUID, err);
    RegWriteString(reg, AppRegRoot::Product, key, RegName(u"SearchName"), e.SearchName, err);
    // SectionPos is written only for entries that are not waypoints.
    if (!e.IsWaypoint) RegWriteDouble(reg, AppRegRoot::Product, key, RegName(u"SectionPos"), e.SectionPos, err);
}
}  // namespace

std::vector<TRecentSearch> LoadRecentSearches(IAppReg *reg) {
    std::vector<TRecentSearch> table;
    QStringList names;
    int32_t err = 0;
    RegGetKeyNames(reg, AppRegRoot::Product, RecentKey, names, err);
    // The keys are read by number, 0 up to the count of names, not by the names returned. The
    // table holds at most RecentSearchMax entries.
    for (int n = 0; n < names.size() && int(table.size()) < RecentSearchMax; ++n) {
        const QString key = RecentEntryKey(n);
        TRecentSearch e;
        int32_t e1 = 0, e2 = 0, e3 = 0, e4 = 0;
        e.IsWaypoint = RegReadBool(reg, AppRegRoot::Product, key, RegName(u"IsWaypoint"), e1);
        RegReadGUID(reg, AppRegRoot::Product, key, RegName(u"ObjectGUID"), e2, e.ObjectGUID);
        RegReadString(reg, AppRegRoot::Product, key, RegName(u"SearchName"), e3, e.SearchName);
        if (!e.IsWaypoint) e.SectionPos = RegReadDouble(reg, AppRegRoot::Product, key, RegName(u"SectionPos"), e4);
        // An entry with any read error is skipped. For waypoint entries e4 stays 0, because
        // SectionPos is not read.
        if (e1 || e2 || e3 || e4) continue;
        table.push_back(e);
    }
    return table;
}

// Rewrites the whole key: the new entry goes to 0, followed by at most RecentSearchMax−1 of the
// old entries, skipping any with the new entry's GUID. Example: with a maximum of 10 and 12 old
// entries, 9 are examined; if one of them is the same object, 1 + 8 are written.
void SaveRecentSearch(IAppReg *reg, const std::vector<TRecentSearch> &table, const TRecentSearch &entry) {
    int32_t err = 0;
    RegDeleteKey(reg, AppRegRoot::Product, RecentKey, err);
    WriteRecent(reg, 0, entry);
    int n = 1;
    const size_t keep = std::min<size_t>(table.size(), RecentSearchMax - 1);
    for (size_t i = 0; i < keep; ++i) {
        if (SameGUID(table[i].ObjectGUID, entry.ObjectGUID)) continue;
        WriteRecent(reg, n++, table[i]);
    }
}

// ---- stored slots ----

namespace {
constexpr int32_t Root = AppRegRoot::Product;
// Object types of a stored slot.
enum TStoredType { stWaypoint = 0, stStruct = 1, stSection = 2, stFairway = 3, stPart = 4 };
}  // namespace

void RestoreSlot(IAppReg *reg, const QString &key, const QString &prefix, IWptManager *manager,
                 IWWNetwork *network, TRoutePointSlot &slot, uint8_t kind) {
    // Starts from an empty slot, so any failed lookup below leaves it with only its Kind. Only
    // object slots read from the registry.
    slot = TRoutePointSlot();
    slot.Kind = kind;
    if (kind != RouteSlotKind::Object) return;
    const int32_t type = RegReadIntegerDef(reg, Root, key, RegName(prefix + QLatin1String("CustomType")), -1);
    TGUID guid{};
    RegReadGUIDDef(reg, Root, key, RegName(prefix + QLatin1String("CustomGUID")), TGUID{}, guid);
    // A missing type, or a GUID equal to TGUID{}, leaves the object slot empty.
    if (type < 0 || SameGUID(guid, TGUID{})) return;
    int32_t index = -1;
    switch (type) {
    case stWaypoint:
        if (manager && manager->FindWaypoint(guid, index)) slot.Waypoint = manager->GetWaypoint(index);
        break;
    case stStruct:
        if (network && network->FindStruct(&guid, index)) slot.Struct = network->GetStruct(index);
        break;
    case stSection:
        if (network && network->FindSection(guid, index)) {
            slot.Section = network->GetSection(index);
            slot.Position = RegReadDoubleDef(reg, Root, key, RegName(prefix + QLatin1String("SectionPos")), 0.0);
        }
        break;
    case stFairway:
    case stPart:
        // Parts are stored as their fairway's GUID plus the part's index, and an index outside the
        // fairway's parts gives no part.
        if (network && network->FindFairway(guid, index)) {
            IWWFairway *fw = network->GetFairway(index);
            if (type == stFairway) {
                slot.Fairway = fw;
            } else {
                const int32_t part = RegReadIntegerDef(reg, Root, key, RegName(prefix + QLatin1String("CustomSGIdx")), -1);
                if (fw && part >= 0 && part < fw->GetPartCount()) slot.Part = fw->GetPart(part);
            }
        }
        break;
    default:
        break;
    }
    // Names are read only when the object still exists.
    if (!slot.HasObject()) return;
    RegReadStringDef(reg, Root, key, RegName(prefix + QLatin1String("Name")), QString(), slot.Name);
    RegReadStringDef(reg, Root, key, RegName(prefix + QLatin1String("Name2")), QString(), slot.Name2);
}

void StoreSlot(IAppReg *reg, const QString &key, const QString &prefix, const TRoutePointSlot &slot) {
    // Non-object slots write nothing, so values stored earlier under this prefix stay.
    if (slot.Kind != RouteSlotKind::Object) return;
    int32_t err = 0;
    int32_t type = -1;
    const TGUID *guid = nullptr;
    // Fields are tried in the order waypoint, structure, section, fairway, part. With none of them
    // set, type −1 and TGUID{} are written, and RestoreSlot reads these back as an empty slot.
    if (slot.Waypoint) {
        type = stWaypoint;
        guid = slot.Waypoint->GetGUID();
    } else if (slot.Struct) {
        type = stStruct;
        guid = slot.Struct->GetGUID();
    } else if (slot.Section) {
        type = stSection;
        guid = slot.Section->GetGUID();
        RegWriteDouble(reg, Root, key, RegName(prefix + QLatin1String("SectionPos")), slot.Position, err);
    } else if (slot.Fairway) {
        type = stFairway;
        guid = slot.Fairway->GetGUID();
    } else if (slot.Part && slot.Part->GetFairway()) {
        IWWFairway *fw = slot.Part->GetFairway();
        type = stPart;
        guid = fw->GetGUID();
        // Finds the part's index in its fairway by scanning downwards; a part that is not found
        // gives −1.
        int32_t index = fw->GetPartCount() - 1;
        while (index >= 0 && fw->GetPart(index) != slot.Part) --index;
        RegWriteInteger(reg, Root, key, RegName(prefix + QLatin1String("CustomSGIdx")), index, err);
    }
    RegWriteInteger(reg, Root, key, RegName(prefix + QLatin1String("CustomType")), type, err);
    RegWriteGUID(reg, Root, key, RegName(prefix + QLatin1String("CustomGUID")), guid ? *guid : TGUID{}, err);
    RegWriteString(reg, Root, key, RegName(prefix + QLatin1String("Name")), slot.Name, err);
    RegWriteString(reg, Root, key, RegName(prefix + QLatin1String("Name2")), slot.Name2, err);
}

