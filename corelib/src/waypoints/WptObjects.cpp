// Waypoints, groups, types, fields, routes, route points and alarm zones.
#include "planner/PlanObjects.h"
#include "waypoints/WptModel.h"

#include "KvLibNav6/KvGeodesy.h"
#include "KvLibNav6/KvGraphics.h"

#include <GeographicLib/Geodesic.hpp>
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QUuid>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace kv::wpt {

TGUID NewGuid() {
    const QUuid u = QUuid::createUuid();
    TGUID g;
    g.D1 = u.data1;
    g.D2 = u.data2;
    g.D3 = u.data3;
    std::memcpy(g.D4, u.data4, 8);
    return g;
}

bool IsNullGuid(const TGUID &g) {
    return g == TGUID{};
}

// Writes exactly 16 bytes into b, so the caller's buffer must hold at least 16; D1 goes out lowest
// byte first, so D1 = 0x11223344 gives b[0..3] = 44 33 22 11, and D4 is copied as it stands.
void GuidToBytes(const TGUID &g, char *b) {
    // Fixed little-endian layout, independent of the record's padding.
    for (int i = 0; i < 4; ++i) b[i] = char((g.D1 >> (8 * i)) & 0xFF);
    for (int i = 0; i < 2; ++i) b[4 + i] = char((g.D2 >> (8 * i)) & 0xFF);
    for (int i = 0; i < 2; ++i) b[6 + i] = char((g.D3 >> (8 * i)) & 0xFF);
    std::memcpy(b + 8, g.D4, 8);
}

// Wraps the raw-buffer overload in a freshly sized 16-byte array, which suits storing the GUID as
// a blob.
QByteArray GuidToBytes(const TGUID &g) {
    QByteArray b(16, '\0');
    GuidToBytes(g, b.data());
    return b;
}

// Reverses GuidToBytes; any length other than 16 returns false and leaves g untouched, so the
// caller must check the result before using g.
bool GuidFromBytes(const QByteArray &b, TGUID &g) {
    if (b.size() != 16) return false;
    const auto *p = reinterpret_cast<const uint8_t *>(b.constData());
    g.D1 = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    // The bytes are promoted to int before the shift and then cut back to 16 bits, so p[4] = 0x34
    // and p[5] = 0x12 give 0x1234.
    g.D2 = uint16_t(p[4] | p[5] << 8);
    g.D3 = uint16_t(p[6] | p[7] << 8);
    std::memcpy(g.D4, p + 8, 8);
    return true;
}

// Builds the braced, upper-case text form through QUuid from the same five fields.
QString GuidToText(const TGUID &g) {
    QUuid u(g.D1, g.D2, g.D3, g.D4[0], g.D4[1], g.D4[2], g.D4[3], g.D4[4], g.D4[5], g.D4[6],
            g.D4[7]);
    return u.toString(QUuid::WithBraces).toUpper();
}

namespace {

// Latitudes are in radians; NaN and infinities fail isfinite, so only finite values within a
// quarter turn of the equator pass.
bool ValidLat(double lat) {
    return std::isfinite(lat) && std::fabs(lat) <= M_PI / 2;
}

// Longitudes are in radians and accepted up to half a turn either way, with both ends included.
bool ValidLon(double lon) {
    return std::isfinite(lon) && std::fabs(lon) <= M_PI;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Types

QByteArray BitmapToPng(IBmp32 *bmp) {
    // A null bitmap, a zero or negative side, or a side above MaxIconSide all give an empty array,
    // which the getters later decode to no bitmap.
    if (!bmp) return {};
    const int w = bmp->GetWidth(), h = bmp->GetHeight();
    if (w <= 0 || h <= 0 || w > MaxIconSide || h > MaxIconSide) return {};
    QImage img;
    // When the bitmap is this library's own kind its QImage is copied directly, with no row walk.
    if (QImage *own = kv::Bmp32Image(bmp)) {
        img = *own;
    } else {
        // Another implementation: its public rows, premultiplied like ours.
        img = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
        // Each row is copied as w * 4 bytes; a single missing row abandons the whole conversion
        // and yields an empty array, not a partial image.
        for (int y = 0; y < h; ++y) {
            const uint8_t *row = bmp->GetRow(y);
            if (!row) return {};
            std::memcpy(img.scanLine(y), row, size_t(w) * 4);
        }
    }
    // PNG keeps straight alpha: Qt converts from the premultiplied pixels.
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    // A failed PNG encode also yields an empty array, so callers see a single failure value.
    if (!img.save(&buf, "PNG")) return {};
    return png;
}

namespace {

// Compares identity, not content: a cache entry assigned from the source array shares its data
// under Qt's implicit sharing, so both report the same pointer until one is reassigned; a new
// array with equal bytes still counts as changed and is decoded again.
bool SameBytes(const QByteArray &a, const QByteArray &b) {
    return a.constData() == b.constData() && a.size() == b.size();
}

// nil for empty, damaged or oversized PNG bytes (a database file is outside input).
std::unique_ptr<kv::TBmp32Impl> DecodePng(const QByteArray &png) {
    if (png.isEmpty()) return nullptr;
    QBuffer buf;
    buf.setData(png);
    buf.open(QIODevice::ReadOnly);
    QImageReader reader(&buf, "PNG");
    // The header size is read before decoding, so an oversized image is turned away without
    // allocating its pixels.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > MaxIconSide || size.height() > MaxIconSide)
        return nullptr;
    QImage img;
    if (!reader.read(&img) || img.isNull()) return nullptr;
    auto bmp = std::make_unique<kv::TBmp32Impl>(img.width(), img.height());
    bmp->SetImage(img, PixelFormat::Bits32);
    return bmp;
}

}  // namespace

// Decodes the stored PNG lazily and keeps the result until the bytes change; Made is set even when
// decoding failed, so damaged bytes are not decoded again on every call. The returned pointer
// belongs to the cache and is replaced on the first call after the bytes change.
IBmp32 *TType::GetIcon() {
    TBitmapCache &c = FIconCache;
    if (!c.Made || !SameBytes(c.Icon, FIconPng)) {
        c.Icon = FIconPng;
        c.Bitmap = DecodePng(FIconPng);
        c.Made = true;
    }
    return c.Bitmap.get();
}

// Same lazy decode as GetIcon, with its own cache for the overlay bytes.
IBmp32 *TType::GetOverlay() {
    TBitmapCache &c = FOverlayCache;
    if (!c.Made || !SameBytes(c.Overlay, FOverlayPng)) {
        c.Overlay = FOverlayPng;
        c.Bitmap = DecodePng(FOverlayPng);
        c.Made = true;
    }
    return c.Bitmap.get();
}

// Gives the icon with the overlay drawn on it; when either one is missing or the overlay is
// switched off, the other is returned unchanged, or null when both are missing.
IBmp32 *TType::GetSymbol() {
    IBmp32 *icon = GetIcon();
    IBmp32 *overlay = FDrawOverlay ? GetOverlay() : nullptr;
    if (!icon || !overlay) return icon ? icon : overlay;
    TBitmapCache &c = FSymbolCache;
    // The composed bitmap depends on both byte arrays and on the anchor, so a change to any of the
    // four rebuilds it.
    if (!c.Made || !SameBytes(c.Icon, FIconPng) || !SameBytes(c.Overlay, FOverlayPng) ||
        c.OriginX != FOriginX || c.OriginY != FOriginY) {
        c.Icon = FIconPng;
        c.Overlay = FOverlayPng;
        c.OriginX = FOriginX;
        c.OriginY = FOriginY;
        // The overlay is centred on the anchor, the point of the icon that marks the position.
        c.Bitmap = std::make_unique<kv::TBmp32Impl>(icon->GetWidth(), icon->GetHeight());
        c.Bitmap->Assign(icon);
        DrawIconOverlay(c.Bitmap.get(), overlay, TFloat2{FOriginX, FOriginY});
        c.Made = true;
    }
    return c.Bitmap.get();
}

// A protected type ignores the call without reporting an error. Invalid bitmaps are stored as
// empty PNG bytes, and the getters compare their caches against the new arrays on their next call.
void TType::SetIcons(IBmp32 *icon, IBmp32 *overlay, bool drawOverlay, float originX,
                     float originY) {
    if (IsProtected()) return;
    FIconPng = BitmapToPng(icon);
    FOverlayPng = BitmapToPng(overlay);
    FDrawOverlay = drawOverlay;
    FOriginX = originX;
    FOriginY = originY;
    Touch();
}

void TType::SetSize(TWptTextStyle &t, float size, int32_t &err) {
    if (!CheckWritable(err)) return;
    // Accepts sizes in (0, 200]; NaN fails isfinite, so 12.5 is stored and 0 or 250 gives
    // OutOfRange.
    if (!std::isfinite(size) || size <= 0.0f || size > 200.0f) {
        err = KvErr::OutOfRange;
        return;
    }
    t.Size = size;
    Touch();
}

bool TType::HasField(IWptWaypointField *field) {
    return std::find(FFields.begin(), FFields.end(), field) != FFields.end();
}

// Only a TField from this type's own database is accepted; adding a field already present keeps a
// single entry but still calls Touch.
void TType::AddField(IWptWaypointField *field, int32_t &err) {
    if (!CheckWritable(err)) return;
    auto *f = dynamic_cast<TField *>(field);
    if (!f || f->FDb != FDb) {
        err = KvErr::InvalidArgument;
        return;
    }
    if (!HasField(f)) FFields.push_back(f);
    Touch();
}

void TType::RemoveField(IWptWaypointField *field, int32_t &err) {
    if (!CheckWritable(err)) return;
    // HasField compares raw pointers, so a field of another type or database is reported as
    // NotFound.
    if (!HasField(field)) {
        err = KvErr::NotFound;
        return;
    }
    // The pointer was found in FFields, which AddField fills only with TField objects.
    std::erase(FFields, static_cast<TField *>(field));
    Touch();
}

// ---------------------------------------------------------------------------------------------
// Groups

void TGroup::SetVisible(bool visible, uint32_t groupValue) {
    // A groupValue of 0 acts on every bit, so SetVisible(false, 0) hides the group for all values,
    // while groupValue 0x4 changes only that one bit.
    const uint32_t bits = groupValue ? groupValue : 0xFFFFFFFFu;
    if (visible)
        FVisibleMask |= bits;
    else
        FVisibleMask &= ~bits;
    Touch();
}

int32_t TGroup::GetWaypointCount() {
    // An ordinary group counts its members; the ungrouped group has no member list and instead
    // scans every waypoint of the manager on each call.
    if (!FUngrouped) return int32_t(FMembers.size());
    int32_t n = 0;
    if (FOwnerManager)
        for (int32_t i = 0; i < FOwnerManager->GetWaypointCount(); ++i)
            if (static_cast<TWaypoint *>(FOwnerManager->GetWaypoint(i))->FGroups.empty()) ++n;
    return n;
}

void TGroup::AddWaypoint(IWptWaypoint *waypoint, int32_t &err) {
    // The ungrouped group takes no members, and this ReadOnly error comes before the writability
    // check.
    if (FUngrouped) {
        err = KvErr::ReadOnly;
        return;
    }
    if (!CheckWritable(err)) return;
    auto *wp = dynamic_cast<TWaypoint *>(waypoint);
    if (!wp || wp->FDb != FDb) {
        err = KvErr::InvalidArgument;
        return;
    }
    // Membership is kept on both sides, FMembers here and FGroups on the waypoint; adding a
    // waypoint twice changes neither list.
    if (std::find(FMembers.begin(), FMembers.end(), wp) == FMembers.end()) {
        FMembers.push_back(wp);
        wp->FGroups.push_back(this);
    }
    Touch();
}

// ---------------------------------------------------------------------------------------------
// Waypoints

IWptWaypointType *TWaypoint::GetType() {
    // Without a type of its own, a waypoint shows the manager's default type; with no database it
    // has none.
    if (FType) return FType;
    return FDb ? FDb->FManager->GetDefaultWaypointType() : nullptr;
}

IBmp32 *TWaypoint::GetIcon() {
    IWptWaypointType *t = GetType();
    return t ? t->GetSymbol() : nullptr;
}

// Waypoints are compared through their type, which includes the default type fallback.
NavObject *TWaypoint::GetCompareObject() {
    return GetType();
}

// Unlike the sub-name, the link text has no length limit here.
void TWaypoint::SetLink(const TStrWRec &link, int32_t &err) {
    if (!CheckWritable(err)) return;
    FLink.Set(kv::ToQString(link));
    Touch();
}

void TWaypoint::SetSubName(const TStrWRec &subName, int32_t &err) {
    if (!CheckWritable(err)) return;
    if (subName.Length > MaxNameLength) {
        err = KvErr::NameTooLong;
        return;
    }
    FSubName.Set(kv::ToQString(subName));
    Touch();
}

// The default type is stored as null so that GetType keeps following the manager's current
// default; any other type must come from this waypoint's database.
void TWaypoint::SetType(IWptWaypointType *type, int32_t &err) {
    if (!CheckWritable(err)) return;
    auto *t = dynamic_cast<TType *>(type);
    if (!t || (!t->FDefault && t->FDb != FDb)) {
        err = KvErr::InvalidArgument;
        return;
    }
    FType = t->FDefault ? nullptr : t;
    Touch();
}

// Attached route points are moved along so that they stay on the waypoint they follow.
void TWaypoint::SetLatitude(double lat, int32_t &err) {
    if (!CheckWritable(err)) return;
    if (!ValidLat(lat)) {
        err = KvErr::OutOfRange;
        return;
    }
    FPos.Lat = lat;
    for (TRoutePoint *p : FRoutePoints) p->FPos.Lat = lat;
    Touch();
}

void TWaypoint::SetLongitude(double lon, int32_t &err) {
    if (!CheckWritable(err)) return;
    if (!ValidLon(lon)) {
        err = KvErr::OutOfRange;
        return;
    }
    FPos.Lon = lon;
    for (TRoutePoint *p : FRoutePoints) p->FPos.Lon = lon;
    Touch();
}

void TWaypoint::SetNamePosition(int32_t position, int32_t &err) {
    if (!CheckWritable(err)) return;
    // Nine name placements, 0 through 8, are accepted.
    if (position < 0 || position > 8) {
        err = KvErr::OutOfRange;
        return;
    }
    FNamePosition = position;
    Touch();
}

// Scale must be finite and strictly positive; 0 is rejected.
void TWaypoint::SetScale(float scale, int32_t &err) {
    if (!CheckWritable(err)) return;
    if (!std::isfinite(scale) || scale <= 0.0f) {
        err = KvErr::OutOfRange;
        return;
    }
    FScale = scale;
    Touch();
}

// A radius of 0 is allowed; negative values, NaN and infinity are rejected.
void TWaypoint::SetProximity(float radiusM, int32_t &err) {
    if (!CheckWritable(err)) return;
    if (!std::isfinite(radiusM) || radiusM < 0.0f) {
        err = KvErr::OutOfRange;
        return;
    }
    FProximity = radiusM;
    Touch();
}

void TWaypoint::SetTime(TDateTime time, int32_t &err) {
    if (!CheckWritable(err)) return;
    FTime = time;
    Touch();
}

// Adds each group the waypoint belongs to; a null list is ignored.
void TWaypoint::GetGroups(IWptWaypointGroupList *out) {
    if (!out) return;
    for (TGroup *g : FGroups) out->Add(g);
}

void TWaypoint::SetEntryLinkText(const QString &text) {
    // Empty text removes the link object itself, rather than keeping an empty one.
    if (text.isEmpty()) {
        FEntryLink.reset();
        return;
    }
    if (!FEntryLink) FEntryLink = std::make_unique<TEntryLink>();
    FEntryLink->FText.Set(text);
}

// ---------------------------------------------------------------------------------------------
// Route points

TRoutePoint::TRoutePoint(TRoute *route, const TGUID &guid)
    : TWptObject(route->FDb, guid), FRoute(route) {
    // A new point starts with the route-wide default radius.
    FRadius = RouteDefaults().PointRadius;
}

TRoutePoint::~TRoutePoint() {
    // Detaching on destruction removes the point from its waypoint's list and copies the
    // waypoint's name onto the point first.
    ReleaseWaypoint();
}

IWptRoutePoint *TRoutePoint::GetNext() {
    // Depends on FIndex matching the point's slot, which AppendPoint and Renumber maintain.
    return FRoute->GetPoint(FIndex + 1);
}

IWptRoutePoint *TRoutePoint::GetPrevious() {
    return FRoute->GetPoint(FIndex - 1);
}

const TStrWRec *TRoutePoint::GetName() {
    // A point at a waypoint is named by it.
    if (FWaypoint) return FWaypoint->GetName();
    return TWptObject::GetName();
}

// Own or waypoint name first; an empty name falls back to the planned name.
const TStrWRec *TRoutePoint::GetDisplayName() {
    const TStrWRec *own = GetName();
    if (own && own->Length > 0) return own;
    // A point without a name of its own that was set on a marina goes by the marina's name,
    // as the plan gives it, until the point is moved away from where it was planned.
    auto *plan = FRoute && FRoute->FPlan ? FRoute->FPlan->PlanPoint(FIndex) : nullptr;
    // The planned position is compared exactly, so any move at all, even a tiny one, ends the
    // borrowed name.
    if (!plan || plan->Planned.Lat != FPos.Lat || plan->Planned.Lon != FPos.Lon) return own;
    const TStrWRec *planned = plan->GetName();
    return planned && planned->Length > 0 ? planned : own;
}

const TRoutePosition *TRoutePoint::GetPosition() {
    return &FPos;
}

IWptRoute *TRoutePoint::GetRoute() {
    return FRoute;
}

// A point is also protected whenever its route is.
bool TRoutePoint::IsProtected() {
    return FProtected || FRoute->IsProtected();
}

void TRoutePoint::SetName(const TStrWRec &name, int32_t &err) {
    if (!CheckWritable(err)) return;
    if (name.Length > MaxNameLength) {
        err = KvErr::NameTooLong;
        return;
    }
    // An attached point takes its name from its waypoint, so renaming it is refused until it is
    // detached.
    if (FWaypoint) {
        err = KvErr::PointAttached;
        return;
    }
    SetNameText(kv::ToQString(name));
    Touch();
}

// Attaching first detaches any earlier waypoint, which copies that waypoint's name, then registers
// the point with the new waypoint and takes its position. Null just detaches.
void TRoutePoint::AttachWaypoint(TWaypoint *wp) {
    ReleaseWaypoint();
    FPendingWaypoint.clear();
    FWaypoint = wp;
    if (!wp) return;
    wp->FRoutePoints.push_back(this);
    FPos.Lat = wp->FPos.Lat;
    FPos.Lon = wp->FPos.Lon;
}

void TRoutePoint::ReleaseWaypoint() {
    // Only the name is copied on release; FPos already holds the waypoint's last position, because
    // the waypoint setters update it.
    if (!FWaypoint) return;
    // The point keeps the name and position it showed.
    SetNameText(FWaypoint->Name());
    std::erase(FWaypoint->FRoutePoints, this);
    FWaypoint = nullptr;
}

void TRoutePoint::SetPosition(const TGeoPoint &pos, int32_t &err) {
    if (!CheckWritable(err)) return;
    if (!ValidLat(pos.Lat) || !ValidLon(pos.Lon)) {
        err = KvErr::OutOfRange;
        return;
    }
    // Moving a point detaches it from its waypoint; the waypoint stays where it is.
    ReleaseWaypoint();
    // The pending waypoint reference is cleared so that it cannot attach the point again.
    FPendingWaypoint.clear();
    FPos.Lat = pos.Lat;
    FPos.Lon = pos.Lon;
    Touch();
}

void TRoutePoint::SetRadius(float radiusM, int32_t &err) {
    if (!CheckWritable(err)) return;
    if (!std::isfinite(radiusM) || radiusM < 0.0f) {
        err = KvErr::OutOfRange;
        return;
    }
    FRadius = radiusM;
    Touch();
}

void TRoutePoint::SetStay(const TRouteStayRec &stay, int32_t &err) {
    if (!CheckWritable(err)) return;
    switch (stay.Kind) {
    case RouteStayKind::None:
        break;
    case RouteStayKind::LeaveAtTime:
        // DepartTime must lie in [0, 1): 0.5 passes and 1.0 fails, and NaN fails because every
        // comparison with it is false.
        if (!(stay.DepartTime >= 0.0 && stay.DepartTime < 1.0) || stay.Days < 0) {
            err = KvErr::OutOfRange;
            return;
        }
        break;
    case RouteStayKind::StayFor:
        if (stay.Duration < 0) {
            err = KvErr::OutOfRange;
            return;
        }
        break;
    // Unknown stay kinds are rejected and leave the current stay as it was.
    default:
        err = KvErr::InvalidArgument;
        return;
    }
    FStay = stay;
    Touch();
}

void TRoutePoint::DeleteFromDatabase(int32_t &err) {
    // The route removes and destroys this object, so it must not be used after this call.
    FRoute->DeletePoint(this, err);
}

// ---------------------------------------------------------------------------------------------
// Routes

void TRoute::ApplyDefaults() {
    // A new route takes its planner mode, speed, mast mode and water-body mask from the route
    // defaults.
    const TWptRouteDefaults &d = RouteDefaults();
    FPlanMode = d.PlannerMode;
    FSpeedMode = d.MotoringSpeed;
    FMastMode = d.MastMode;
    FWaterBodyMask = d.WaterBodies;
}

TRoutePoint *TRoute::AppendPoint(const TGUID &guid) {
    FPoints.push_back(std::make_unique<TRoutePoint>(this, guid));
    // The index is the point's slot, so the third appended point gets index 2.
    FPoints.back()->FIndex = int32_t(FPoints.size()) - 1;
    return FPoints.back().get();
}

void TRoute::Renumber() {
    // Run after a removal so that indices stay contiguous; GetNext, GetPrevious and plan lookups
    // rely on this.
    for (size_t i = 0; i < FPoints.size(); ++i) FPoints[i]->FIndex = int32_t(i);
}

IWptRoutePoint *TRoute::AddPointAtPosition(const TRoutePosition &pos, int32_t &err) {
    if (!CheckWritable(err)) return nullptr;
    if (!ValidLat(pos.Lat) || !ValidLon(pos.Lon)) {
        err = KvErr::OutOfRange;
        return nullptr;
    }
    TRoutePoint *p = AppendPoint(NewGuid());
    p->FPos = pos;
    Touch();
    return p;
}

IWptRoutePoint *TRoute::AddNetworkPoint(IWWSection *section, double offset, int32_t,
                                        int32_t &err) {
    if (!CheckWritable(err)) return nullptr;
    // The section must report a GUID, because the point stores it to find the section again.
    if (!section || !std::isfinite(offset) || !section->GetGUID()) {
        err = KvErr::InvalidArgument;
        return nullptr;
    }
    // The offset is clamped to the section: for a 500 m section, 620 becomes 500 and -3 becomes 0.
    offset = std::clamp(offset, 0.0, section->GetLength());
    TDouble3 g;
    section->GetGlobalPositionAt(g, offset);
    TGeoPoint geo;
    GlobalToGeo2(geo, g, nullptr);
    TRoutePoint *p = AppendPoint(NewGuid());
    p->FPos = TRoutePosition{geo.Lat, geo.Lon, 0.0};
    // Network points are marked as not direct and keep their section GUID and offset along with
    // the geographic position.
    p->FDirect = false;
    p->FOnNetwork = true;
    p->FSectionGuid = *section->GetGUID();
    p->FSectionOffset = offset;
    Touch();
    return p;
}

IWptRoutePoint *TRoute::AddPointAt(NavObject *obj, double v1, double, int32_t reserved,
                                   int32_t &err) {
    // The location records of the point selection: a section with the position along it, a
    // structure (on its section), a leg of a plan (its section, position v1) or a waypoint.
    if (auto *s = dynamic_cast<IWWSection *>(obj)) return AddNetworkPoint(s, v1, reserved, err);
    if (auto *st = dynamic_cast<IWWStruct *>(obj)) {
        if (st->GetSection()) return AddNetworkPoint(st->GetSection(), st->GetSectionPosition(), reserved, err);
    } else if (auto *leg = dynamic_cast<IWptRouteLeg *>(obj)) {
        if (leg->GetSection()) return AddNetworkPoint(leg->GetSection(), v1, reserved, err);
    } else if (auto *wp = dynamic_cast<IWptWaypoint *>(obj)) {
        return AddPointFromWaypoint(wp, 0, 1, err);
    }
    err = KvErr::InvalidArgument;
    return nullptr;
}

kv::plan::TRoutePlan &TRoute::Plan() {
    // The plan is created on first use, so the coverage and schedule getters always return an
    // object.
    if (!FPlan) FPlan = std::make_shared<kv::plan::TRoutePlan>();
    return *FPlan;
}

// Without a plan, no marina is held.
bool TRoute::PlanHoldsMarina(const TGUID &guid) const { return FPlan && FPlan->HoldsMarina(guid); }

IRouteChartCoverage *TRoute::GetChartCoverage() { return &Plan().Coverage; }

IWptRouteSchedule *TRoute::GetSchedule() { return &Plan().Schedule; }

// Unlike Plan(), this lookup never creates a plan and gives null when the route has none.
IWptPlanPoint *TRoutePoint::GetPlanPoint() {
    return FRoute && FRoute->FPlan ? FRoute->FPlan->PlanPoint(FIndex) : nullptr;
}

IWptRoutePoint *TRoute::AddPoint(const TGeoPoint3 &pos, void *, void *, int32_t &err) {
    // The altitude of pos is dropped and stored as 0.
    return AddPointAtPosition(TRoutePosition{pos.Lat, pos.Lon, 0.0}, err);
}

IWptRoutePoint *TRoute::AddPointFromWaypoint(IWptWaypoint *waypoint, int32_t, int32_t,
                                             int32_t &err) {
    if (!CheckWritable(err)) return nullptr;
    auto *wp = dynamic_cast<TWaypoint *>(waypoint);
    // A route point follows a waypoint of the manager's databases only.
    if (!wp || !wp->FDb || wp->FDb->FManager != FDb->FManager) {
        err = KvErr::InvalidArgument;
        return nullptr;
    }
    TRoutePoint *p = AppendPoint(NewGuid());
    p->AttachWaypoint(wp);
    Touch();
    return p;
}

void TRoute::DeletePoint(IWptRoutePoint *point, int32_t &err) {
    if (!CheckWritable(err)) return;
    auto it = std::find_if(FPoints.begin(), FPoints.end(),
                           [point](const auto &p) { return p.get() == point; });
    if (it == FPoints.end()) {
        err = KvErr::NotFound;
        return;
    }
    // Other objects forget the point before erase destroys it, and Renumber then closes the gap in
    // the indices.
    ForgetEverywhere({it->get()});
    FPoints.erase(it);
    Renumber();
    Touch();
}

void TRoute::SetGroupName(const TStrWRec &name, int32_t &err) {
    if (!CheckWritable(err)) return;
    if (name.Length > MaxNameLength) {
        err = KvErr::NameTooLong;
        return;
    }
    FGroupName.Set(kv::ToQString(name));
    Touch();
}

void TRoute::SetStartTime(TDateTime utc) {
    // Protected routes and non-finite times are ignored without reporting an error.
    if (IsProtected() || !std::isfinite(utc)) return;
    FStartTime = utc;
    Touch();
}

void TRoute::SetPlanMode(int32_t mode, int32_t &err) {
    if (!CheckWritable(err)) return;
    switch (mode) {
    case WptPlanMode::Fastest:
    case WptPlanMode::Shortest:
    case WptPlanMode::Economic:
    case WptPlanMode::Cheapest:
    case WptPlanMode::ShortestIgnoringBlockades:
    case WptPlanMode::Tourist:
    case WptPlanMode::NewRoute:
        // Only the listed planner modes are stored; any other value gives OutOfRange.
        FPlanMode = mode;
        Touch();
        return;
    default:
        err = KvErr::OutOfRange;
    }
}

void TRoute::SetSpeedMode(int32_t mode, int32_t &err) {
    if (!CheckWritable(err)) return;
    // Three speed modes, 0 through 2.
    if (mode < 0 || mode > 2) {
        err = KvErr::OutOfRange;
        return;
    }
    FSpeedMode = mode;
    Touch();
}

void TRoute::SetWaterBodyMask(uint32_t mask, int32_t &err) {
    if (!CheckWritable(err)) return;
    // Bits above WptWaterBody::Count are dropped: with a Count of 3, a mask of 0xFF is stored as
    // 0x7.
    FWaterBodyMask = mask & ((1u << WptWaterBody::Count) - 1);
    Touch();
}

bool TRoute::GetLength(double &metres) {
    metres = 0.0;
    // A planned route is as long as the way its plan sails to the last point, while the plan
    // still holds the route's points where they stand.
    if (!FPoints.empty() && FPlan && FPlan->Points.size() == FPoints.size()) {
        // The plan's distance is used only when every planned position equals the point's current
        // position, exactly and in order.
        bool current = true;
        for (size_t i = 0; i < FPoints.size() && current; ++i) {
            const TGeoPoint &at = FPlan->Points[i].Planned;
            current = at.Lat == FPoints[i]->FPos.Lat && at.Lon == FPoints[i]->FPos.Lon;
        }
        const plan::TTimePointImpl *arrival = FPlan->Points.back().Arrival;
        if (current && arrival) {
            metres = arrival->Data.DistanceM;
            return true;
        }
    }
    // Otherwise the length is summed over WGS84 geodesics between consecutive points; none or one
    // point gives 0.
    const auto &g = GeographicLib::Geodesic::WGS84();
    // Positions are kept in radians and GeographicLib expects degrees.
    constexpr double deg = 180.0 / M_PI;
    for (size_t i = 1; i < FPoints.size(); ++i) {
        const TRoutePosition &a = FPoints[i - 1]->FPos, &b = FPoints[i]->FPos;
        double s12 = 0.0;
        g.Inverse(a.Lat * deg, a.Lon * deg, b.Lat * deg, b.Lon * deg, s12);
        metres += s12;
    }
    // Returns true in both cases.
    return true;
}

void TRoute::SetDefaultWaypointType(IWptWaypointType *type, int32_t &err) {
    if (!CheckWritable(err)) return;
    auto *t = dynamic_cast<TType *>(type);
    // Null clears the route's default type; a non-null type must be a TType that is either default
    // or from this route's database.
    if (type && (!t || (!t->FDefault && t->FDb != FDb))) {
        err = KvErr::InvalidArgument;
        return;
    }
    // The default type is stored as null, as in TWaypoint::SetType.
    FDefaultType = (t && !t->FDefault) ? t : nullptr;
    Touch();
}

// ---------------------------------------------------------------------------------------------
// Alarm zones

void TPolygon::AddPoint(const TGeoPoint &pos, int32_t &err) {
    if (!CheckWritable(err)) return;
    // Each polygon point must be a valid radian position before it is added at the end.
    if (!ValidLat(pos.Lat) || !ValidLon(pos.Lon)) {
        err = KvErr::OutOfRange;
        return;
    }
    auto p = std::make_unique<TPolygonPoint>();
    p->Pos = pos;
    FPoints.push_back(std::move(p));
    Touch();
}

void TPolygon::DeletePoint(NavObject *point, int32_t &err) {
    if (!CheckWritable(err)) return;
    auto it = std::find_if(FPoints.begin(), FPoints.end(),
                           [point](const auto &p) { return p.get() == point; });
    if (it == FPoints.end()) {
        err = KvErr::NotFound;
        return;
    }
    // Erasing the point destroys it.
    FPoints.erase(it);
    Touch();
}

}  // namespace kv::wpt
