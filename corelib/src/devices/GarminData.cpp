// Record layouts of the vendor's binary protocol: little-endian, packed, positions in
// semicircles (2^31 = 180 degrees) or, in the position record, in radians.
#include "devices/GarminData.h"

#include "KvLibNav6/KvDevices.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace kv::garmin {

namespace {

// Reads fields at fixed offsets; every read checks the size.
class TRecordReader {
public:
    explicit TRecordReader(const std::vector<uint8_t> &data) : FData(data) {}

    bool Has(size_t offset, size_t size) const { return offset + size <= FData.size(); }
    uint8_t U8(size_t at) const { return FData[at]; }
    uint16_t U16(size_t at) const { return uint16_t(FData[at] | (FData[at + 1] << 8)); }
    uint32_t U32(size_t at) const {
        return uint32_t(FData[at]) | uint32_t(FData[at + 1]) << 8 | uint32_t(FData[at + 2]) << 16 |
               uint32_t(FData[at + 3]) << 24;
    }
    int32_t S32(size_t at) const { return int32_t(U32(at)); }
    float F32(size_t at) const {
        const uint32_t bits = U32(at);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    double F64(size_t at) const {
        const uint64_t bits = uint64_t(U32(at)) | uint64_t(U32(at + 4)) << 32;
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }
    // A fixed-length text padded with blanks or zeros.
    std::string Fixed(size_t at, size_t length) const {
        std::string s(reinterpret_cast<const char *>(FData.data() + at), length);
        const size_t end = s.find('\0');
        if (end != std::string::npos) s.resize(end);
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }
    // A zero-ended text from at; false when the record ends before the zero.
    bool Text(size_t &at, std::string &out) const {
        for (size_t i = at; i < FData.size(); ++i)
            if (FData[i] == 0) {
                out.assign(reinterpret_cast<const char *>(FData.data() + at), i - at);
                at = i + 1;
                return true;
            }
        return false;
    }
    size_t Size() const { return FData.size(); }

private:
    const std::vector<uint8_t> &FData;
};

constexpr double SemicircleRad = std::numbers::pi / 2147483648.0;
// Values a receiver writes for "not known" into floats and times.
constexpr float UnknownFloat = 1.0e24f;
constexpr uint32_t UnknownTime = 0xFFFFFFFFu;

double Metres(float v) {
    return std::isfinite(v) && std::fabs(v) < UnknownFloat ? double(v) : Unknown;
}

// A proximity distance of 0 is no proximity.
double Proximity(float v) {
    const double m = Metres(v);
    return m > 0.0 ? m : Unknown;
}

bool Position(const TRecordReader &r, size_t at, double &lat, double &lon) {
    const int32_t la = r.S32(at), lo = r.S32(at + 4);
    // Both at the largest value: a track point recorded without a fix.
    if (la == 0x7FFFFFFF && lo == 0x7FFFFFFF) return false;
    lat = la * SemicircleRad;
    lon = lo * SemicircleRad;
    return std::fabs(lat) <= std::numbers::pi / 2;
}

TDateTime Time(uint32_t seconds) {
    return seconds == UnknownTime ? Unknown : FromEpochSeconds(seconds);
}

// 1989-12-31 as days since 1899-12-30.
constexpr double EpochDay = 32873.0;

// The fixed-size layouts of the oldest receivers, told apart by size when the receiver does
// not announce its layout.
int GuessWaypointType(size_t size) {
    switch (size) {
    case 58: return 100;
    case 60: return 103;
    case 63: return 101;
    case 64: return 102;
    default: return 0;
    }
}

TDecode DecodeD100Family(int type, const TRecordReader &r, TWaypoint &out) {
    size_t size = 58;
    switch (type) {
    case 100: break;
    case 101: size = 63; break;
    case 102: size = 64; break;
    case 103: size = 60; break;
    case 104: size = 65; break;
    case 107: size = 65; break;
    case 400: size = 62; break;
    case 403: size = 64; break;
    default: return TDecode::UnknownLayout;
    }
    if (r.Size() < size) return TDecode::BadSize;
    out.Ident = r.Fixed(0, 6);
    out.Comment = r.Fixed(18, 40);
    if (!Position(r, 6, out.LatRad, out.LonRad)) return TDecode::BadSize;
    switch (type) {
    case 101:
    case 102:
    case 104: out.ProximityM = Proximity(r.F32(58)); break;
    case 107: out.ProximityM = Proximity(r.F32(60)); break;
    case 400: out.ProximityM = Proximity(r.F32(58)); break;
    case 403: out.ProximityM = Proximity(r.F32(60)); break;
    default: break;
    }
    return TDecode::Ok;
}

// D108, D109, D110: fixed part, then ident, comment and four more texts.
TDecode DecodeD108Family(int type, const TRecordReader &r, TWaypoint &out) {
    const size_t identAt = type == 108 ? 48 : type == 109 ? 52 : 62;
    if (!r.Has(0, identAt)) return TDecode::BadSize;
    if (!Position(r, 24, out.LatRad, out.LonRad)) return TDecode::BadSize;
    out.AltitudeM = Metres(r.F32(32));
    out.DepthM = Metres(r.F32(36));
    out.ProximityM = Proximity(r.F32(40));
    if (type == 110) out.TimeUTC = Time(r.U32(56));
    size_t at = identAt;
    if (!r.Text(at, out.Ident) || !r.Text(at, out.Comment)) return TDecode::BadSize;
    return TDecode::Ok;
}

}  // namespace

uint32_t EpochSeconds(TDateTime utc) {
    return uint32_t(std::llround((utc - EpochDay) * 86400.0));
}

TDateTime FromEpochSeconds(uint32_t seconds) {
    return EpochDay + double(seconds) / 86400.0;
}

bool ParseProduct(const std::vector<uint8_t> &data, TProduct &out) {
    const TRecordReader r(data);
    if (!r.Has(0, 4)) return false;
    out.ProductId = r.U16(0);
    out.SoftwareVersion = int16_t(r.U16(2));
    size_t at = 4;
    // A receiver that leaves the last text unended still names itself.
    if (!r.Text(at, out.Description))
        out.Description.assign(reinterpret_cast<const char *>(data.data() + 4), data.size() - 4);
    return true;
}

uint32_t TCapabilities::DownloadFlags() const {
    using namespace NavMsgTransfer;
    uint32_t flags = 0;
    if (Routes) flags |= CanDownloadRoutes;
    if (Tracks) flags |= CanDownloadTracks;
    if (Waypoints) flags |= CanDownloadWaypoints;
    if (Proximity) flags |= CanDownloadProximityWaypoints;
    return flags;
}

TCapabilities DefaultCapabilities() {
    TCapabilities c;
    c.Waypoints = 100;
    c.Routes = 200;
    c.Tracks = 300;
    c.Pvt = 800;
    return c;
}

TCapabilities CapabilitiesFromArray(const std::vector<uint8_t> &data) {
    TCapabilities c;
    c.FromArray = true;
    // Entries of three bytes: a tag letter and a number; the data types that follow an
    // application protocol belong to it, in the order that protocol names them.
    int current = 0;
    int slot = 0;
    for (size_t at = 0; at + 3 <= data.size(); at += 3) {
        const char tag = char(data[at]);
        const int number = data[at + 1] | (data[at + 2] << 8);
        if (tag == 'A') {
            current = number;
            slot = 0;
            switch (number) {
            case 100: c.Waypoints = number; break;
            case 200:
            case 201: c.Routes = number; break;
            case 300:
            case 301:
            case 302: c.Tracks = number; break;
            case 400: c.Proximity = number; break;
            case 800: c.Pvt = number; break;
            default: current = 0; break;  // protocols we do not use; their types are skipped
            }
            continue;
        }
        if (tag != 'D' || current == 0) continue;
        switch (current) {
        case 100:
            if (slot == 0) c.WaypointType = number;
            break;
        case 200:
        case 201:
            if (slot == 0) c.RouteHeaderType = number;
            if (slot == 1) c.RoutePointType = number;
            if (slot == 2) c.RouteLinkType = number;
            break;
        case 300:
            if (slot == 0) c.TrackPointType = number;
            break;
        case 301:
        case 302:
            if (slot == 0) c.TrackHeaderType = number;
            if (slot == 1) c.TrackPointType = number;
            break;
        case 400:
            if (slot == 0) c.ProximityType = number;
            break;
        case 800:
            if (slot == 0) c.PvtType = number;
            break;
        default: break;
        }
        ++slot;
    }
    return c;
}

TDecode DecodeWaypoint(int type, const std::vector<uint8_t> &data, TWaypoint &out) {
    const TRecordReader r(data);
    out = TWaypoint();
    if (type == 0) type = GuessWaypointType(data.size());
    switch (type) {
    case 100:
    case 101:
    case 102:
    case 103:
    case 104:
    case 107:
    case 400:
    case 403: return DecodeD100Family(type, r, out);
    case 108:
    case 109:
    case 110: return DecodeD108Family(type, r, out);
    default: return TDecode::UnknownLayout;
    }
}

TDecode DecodeRouteHeader(int type, const std::vector<uint8_t> &data, TRouteHeader &out) {
    const TRecordReader r(data);
    out = TRouteHeader();
    if (type == 0) type = data.size() == 1 ? 200 : data.size() == 21 ? 201 : 0;
    switch (type) {
    case 200:
        if (!r.Has(0, 1)) return TDecode::BadSize;
        out.Ident = std::to_string(r.U8(0));
        return TDecode::Ok;
    case 201:
        if (!r.Has(0, 21)) return TDecode::BadSize;
        out.Ident = r.Fixed(1, 20);
        if (out.Ident.empty()) out.Ident = std::to_string(r.U8(0));
        return TDecode::Ok;
    case 202: {
        size_t at = 0;
        return r.Text(at, out.Ident) ? TDecode::Ok : TDecode::BadSize;
    }
    default: return TDecode::UnknownLayout;
    }
}

TDecode DecodeTrackHeader(int type, const std::vector<uint8_t> &data, TTrackHeader &out) {
    const TRecordReader r(data);
    out = TTrackHeader();
    switch (type) {
    case 310:
    case 312: {
        size_t at = 2;  // display flag, colour
        return r.Has(0, 2) && r.Text(at, out.Ident) ? TDecode::Ok : TDecode::BadSize;
    }
    case 311:
        if (!r.Has(0, 2)) return TDecode::BadSize;
        out.Ident = std::to_string(r.U16(0));
        return TDecode::Ok;
    default: return TDecode::UnknownLayout;
    }
}

TDecode DecodeTrackPoint(int type, const std::vector<uint8_t> &data, TTrackPoint &out) {
    const TRecordReader r(data);
    out = TTrackPoint();
    if (type == 0 && data.size() == 13) type = 300;
    size_t size = 0, newAt = 0;
    switch (type) {
    case 300: size = 13, newAt = 12; break;
    case 301: size = 21, newAt = 20; break;
    case 302: size = 25, newAt = 24; break;
    case 303: size = 17; break;
    case 304: size = 24; break;
    default: return TDecode::UnknownLayout;
    }
    if (!r.Has(0, size)) return TDecode::BadSize;
    double lat = Unknown, lon = Unknown;
    if (Position(r, 0, lat, lon)) {
        out.LatRad = lat;
        out.LonRad = lon;
    }
    const uint32_t t = r.U32(8);
    out.TimeUTC = t == 0 ? Unknown : Time(t);
    if (type != 300) out.AltitudeM = Metres(r.F32(12));
    if (newAt) out.NewSegment = r.U8(newAt) != 0;
    return TDecode::Ok;
}

TDecode DecodePvt(int type, const std::vector<uint8_t> &data, TPvt &out) {
    const TRecordReader r(data);
    out = TPvt();
    if (type == 0 && data.size() == 64) type = 800;
    if (type != 800) return TDecode::UnknownLayout;
    if (!r.Has(0, 64)) return TDecode::BadSize;
    const float alt = r.F32(0), msl = r.F32(54);
    out.EPEM = Metres(r.F32(4));
    out.Fix = r.U16(16);
    const double tow = r.F64(18);
    out.LatRad = r.F64(26);
    out.LonRad = r.F64(34);
    out.EastMps = r.F32(42);
    out.NorthMps = r.F32(46);
    out.UpMps = r.F32(50);
    const int leap = int16_t(r.U16(58));
    const uint32_t days = r.U32(60);
    // The height is given above the ellipsoid and the geoid's height above it separately.
    if (std::isfinite(alt) && std::isfinite(msl)) out.AltitudeM = double(alt) + double(msl);
    if (std::isfinite(tow) && tow >= 0 && tow < 8 * 86400.0)
        out.TimeUTC = EpochDay + double(days) + (tow - leap) / 86400.0;
    const bool plausible = std::isfinite(out.LatRad) && std::isfinite(out.LonRad) &&
                           std::fabs(out.LatRad) <= std::numbers::pi / 2 &&
                           std::fabs(out.LonRad) <= 2 * std::numbers::pi;
    if (!plausible) {
        out.LatRad = out.LonRad = Unknown;
        out.Fix = 1;
    }
    if (!std::isfinite(out.EastMps) || !std::isfinite(out.NorthMps)) out.EastMps = out.NorthMps = 0.0;
    return TDecode::Ok;
}

}  // namespace kv::garmin
