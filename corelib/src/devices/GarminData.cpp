// Record layouts of the vendor's binary protocol: little-endian, packed, positions in
// semicircles (2^31 = 180 degrees) or, in the position record, in radians.
#include "devices/GarminData.h"

#include "KvLibNav6/KvDevices.h"

#include <array>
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
// Values a receiver writes for "not known" into floats.
constexpr float UnknownFloat = 1.0e24f;

double Metres(float v) {
    return std::isfinite(v) && std::fabs(v) < UnknownFloat ? double(v) : Unknown;
}

// A proximity distance of 0 is no proximity.
double Proximity(float v) {
    const double m = Metres(v);
    return m > 0.0 ? m : Unknown;
}

// False for a track point recorded without a fix (both values at their largest); a position
// outside the earth's range is told apart through bad.
bool Position(const TRecordReader &r, size_t at, double &lat, double &lon, bool &bad) {
    bad = false;
    const int32_t la = r.S32(at), lo = r.S32(at + 4);
    if (la == 0x7FFFFFFF && lo == 0x7FFFFFFF) return false;
    lat = la * SemicircleRad;
    lon = lo * SemicircleRad;
    bad = std::fabs(lat) > std::numbers::pi / 2;
    return !bad;
}

TDecode WaypointPosition(const TRecordReader &r, size_t at, TWaypoint &out) {
    bool bad = false;
    if (Position(r, at, out.LatRad, out.LonRad, bad)) return TDecode::Ok;
    return TDecode::BadPosition;
}

// Receivers mark a time they do not have with 0, or with the largest value signed or
// unsigned; read as times they would be the epoch itself or a day in 2058.
TDateTime Time(uint32_t seconds) {
    return seconds == 0 || seconds == 0x7FFFFFFFu || seconds == 0xFFFFFFFFu ? Unknown : FromEpochSeconds(seconds);
}

// 1989-12-31 as days since 1899-12-30.
constexpr double EpochDay = 32873.0;
// A receiver past its week-number rollover counts its days from a week 1024 weeks too
// early. No receiver's clock lies before this program was written (2024-01-01), so a date
// before it is moved on by whole rollover periods, as position daemons do.
constexpr double RolloverDays = 1024.0 * 7.0;
constexpr double EarliestDay = 45292.0;

// The fixed-size layouts, told apart by size when the receiver announces no layout. 65
// bytes are D104 as well as D107: only the product tells which.
int GuessWaypointType(size_t size) {
    switch (size) {
    case 58: return 100;
    case 60: return 103;
    case 63: return 101;
    case 64: return 102;
    case 115: return 150;
    case 124: return 152;  // D151 and D152 share their layout
    case 126: return 154;
    case 127: return 155;
    default: return 0;
    }
}

// D100 to D104, D107, D400, D403: ident, position, comment at the same places, then the
// proximity distance where the layout has one.
TDecode DecodeD100Family(int type, const TRecordReader &r, TWaypoint &out) {
    size_t size = 58, proximityAt = 0;
    switch (type) {
    case 100: break;
    case 101: size = 63, proximityAt = 58; break;
    case 102: size = 64, proximityAt = 58; break;
    case 103: size = 60; break;
    case 104: size = 65, proximityAt = 58; break;
    case 107: size = 65, proximityAt = 60; break;
    case 400: size = 62, proximityAt = 58; break;
    case 403: size = 64, proximityAt = 60; break;
    default: return TDecode::UnknownLayout;
    }
    if (r.Size() < size) return TDecode::BadSize;
    out.Ident = r.Fixed(0, 6);
    out.Comment = r.Fixed(18, 40);
    if (proximityAt) out.ProximityM = Proximity(r.F32(proximityAt));
    return WaypointPosition(r, 6, out);
}

// D105: position, symbol, ident. D106: class, subclass, position, symbol, ident, link ident.
TDecode DecodeD105D106(int type, const TRecordReader &r, TWaypoint &out) {
    const size_t positionAt = type == 105 ? 0 : 14;
    size_t identAt = type == 105 ? 10 : 24;
    if (!r.Has(0, identAt)) return TDecode::BadSize;
    if (!r.Text(identAt, out.Ident)) return TDecode::TextNotEnded;
    std::string link;
    if (type == 106 && !r.Text(identAt, link)) return TDecode::TextNotEnded;
    return WaypointPosition(r, positionAt, out);
}

// D150: ident, country, class, position, altitude, city, state, name, comment.
TDecode DecodeD150(const TRecordReader &r, size_t at, TWaypoint &out) {
    if (!r.Has(at, 115)) return TDecode::BadSize;
    out.Ident = r.Fixed(at, 6);
    out.AltitudeM = double(int16_t(r.U16(at + 17)));
    out.Comment = r.Fixed(at + 75, 40);
    return WaypointPosition(r, at + 9, out);
}

// D151, D152, D154, D155: ident, position, comment, proximity, name, city, state, altitude,
// country, class; D154 adds the symbol and D155 the display.
TDecode DecodeD151Family(int type, const TRecordReader &r, TWaypoint &out) {
    const size_t size = type == 154 ? 126 : type == 155 ? 127 : 124;
    if (!r.Has(0, size)) return TDecode::BadSize;
    out.Ident = r.Fixed(0, 6);
    out.Comment = r.Fixed(18, 40);
    out.ProximityM = Proximity(r.F32(58));
    out.AltitudeM = double(int16_t(r.U16(118)));
    return WaypointPosition(r, 6, out);
}

// D108, D109, D110: fixed part, then ident, comment and four more texts.
TDecode DecodeD108Family(int type, const TRecordReader &r, TWaypoint &out) {
    const size_t identAt = type == 108 ? 48 : type == 109 ? 52 : 62;
    if (!r.Has(0, identAt)) return TDecode::BadSize;
    out.AltitudeM = Metres(r.F32(32));
    out.DepthM = Metres(r.F32(36));
    out.ProximityM = Proximity(r.F32(40));
    if (type == 110) out.TimeUTC = Time(r.U32(56));
    size_t at = identAt;
    if (!r.Text(at, out.Ident) || !r.Text(at, out.Comment)) return TDecode::TextNotEnded;
    return WaypointPosition(r, 24, out);
}

// The maker's table of the receivers that announce no capability array: their link and
// command protocols and record layouts by product ID, one row for each range of software
// versions in which they stayed the same. Waypoints (A100), routes (A200) and, where there
// is a track layout, tracks (A300) are spoken by all of them; proximity waypoints (A400)
// only where a proximity layout is given.
struct TProductEntry {
    uint16_t Id;
    int16_t FromVersion, BeforeVersion;  // software version × 100
    uint8_t Link, Command;
    int16_t Waypoint, RouteHeader, RoutePoint, TrackPoint, Proximity;
};
constexpr int16_t AnyVersion = 32767;
constexpr TProductEntry ProductTable[] = {
    // ID  versions          L  A   wpt  rte hdr/pt  trk  prx
    {7, 0, AnyVersion, 1, 10, 100, 200, 100, 0, 0},
    {13, 0, AnyVersion, 1, 10, 100, 200, 100, 300, 400},
    {14, 0, AnyVersion, 1, 10, 100, 200, 100, 0, 400},
    {15, 0, AnyVersion, 1, 10, 151, 200, 151, 0, 151},
    {18, 0, AnyVersion, 1, 10, 100, 200, 100, 300, 400},
    {20, 0, AnyVersion, 2, 11, 150, 201, 150, 0, 450},
    {22, 0, AnyVersion, 1, 10, 152, 200, 152, 300, 152},
    {23, 0, AnyVersion, 1, 10, 100, 200, 100, 300, 400},
    {24, 0, AnyVersion, 1, 10, 100, 200, 100, 300, 400},
    {25, 0, AnyVersion, 1, 10, 100, 200, 100, 300, 400},
    {29, 0, 400, 1, 10, 101, 201, 101, 300, 101},
    {29, 400, AnyVersion, 1, 10, 102, 201, 102, 300, 102},
    {31, 0, AnyVersion, 1, 10, 100, 201, 100, 300, 0},
    {33, 0, AnyVersion, 2, 11, 150, 201, 150, 0, 450},
    {34, 0, AnyVersion, 2, 11, 150, 201, 150, 0, 450},
    {35, 0, AnyVersion, 1, 10, 100, 200, 100, 300, 400},
    {36, 0, 300, 1, 10, 152, 200, 152, 300, 152},
    {36, 300, AnyVersion, 1, 10, 152, 200, 152, 300, 0},
    {39, 0, AnyVersion, 1, 10, 151, 201, 151, 300, 0},
    {41, 0, AnyVersion, 1, 10, 100, 201, 100, 300, 0},
    {42, 0, AnyVersion, 1, 10, 100, 200, 100, 300, 400},
    {44, 0, AnyVersion, 1, 10, 101, 201, 101, 300, 101},
    {45, 0, AnyVersion, 1, 10, 152, 201, 152, 300, 0},
    {47, 0, AnyVersion, 1, 10, 100, 201, 100, 300, 0},
    {48, 0, AnyVersion, 1, 10, 154, 201, 154, 300, 0},
    {49, 0, AnyVersion, 1, 10, 102, 201, 102, 300, 102},
    {50, 0, AnyVersion, 1, 10, 152, 201, 152, 300, 0},
    {52, 0, AnyVersion, 2, 11, 150, 201, 150, 0, 450},
    {53, 0, AnyVersion, 1, 10, 152, 201, 152, 300, 0},
    {55, 0, AnyVersion, 1, 10, 100, 201, 100, 300, 0},
    {56, 0, AnyVersion, 1, 10, 100, 201, 100, 300, 0},
    {59, 0, AnyVersion, 1, 10, 100, 201, 100, 300, 0},
    {61, 0, AnyVersion, 1, 10, 100, 201, 100, 300, 0},
    {62, 0, AnyVersion, 1, 10, 100, 201, 100, 300, 0},
    {64, 0, AnyVersion, 2, 11, 150, 201, 150, 0, 450},
    {71, 0, AnyVersion, 1, 10, 155, 201, 155, 300, 0},
    {72, 0, AnyVersion, 1, 10, 104, 201, 104, 300, 0},
    {73, 0, AnyVersion, 1, 10, 103, 201, 103, 300, 0},
    {74, 0, AnyVersion, 1, 10, 100, 201, 100, 300, 0},
    {76, 0, AnyVersion, 1, 10, 102, 201, 102, 300, 102},
    {77, 0, 301, 1, 10, 100, 201, 100, 300, 400},
    {77, 301, 350, 1, 10, 103, 201, 103, 300, 403},
    {77, 350, 361, 1, 10, 103, 201, 103, 300, 0},
    {77, 361, AnyVersion, 1, 10, 103, 201, 103, 300, 403},
    {87, 0, AnyVersion, 1, 10, 103, 201, 103, 300, 403},
    {88, 0, AnyVersion, 1, 10, 102, 201, 102, 300, 102},
    {95, 0, AnyVersion, 1, 10, 103, 201, 103, 300, 403},
    {96, 0, AnyVersion, 1, 10, 103, 201, 103, 300, 403},
    {97, 0, AnyVersion, 1, 10, 103, 201, 103, 300, 0},
    {98, 0, AnyVersion, 2, 11, 150, 201, 150, 0, 450},
    {100, 0, AnyVersion, 1, 10, 103, 201, 103, 300, 403},
    {105, 0, AnyVersion, 1, 10, 103, 201, 103, 300, 403},
    {106, 0, AnyVersion, 1, 10, 103, 201, 103, 300, 403},
    {112, 0, AnyVersion, 1, 10, 152, 201, 152, 300, 0},
};

// An application protocol the transfers use: the capability it is, and the data types that
// follow it in a capability array, in the order it names them.
using TTypeFields = std::array<int TCapabilities::*, 3>;
struct TProtocolUse {
    int Number;
    int TCapabilities::*Protocol;
    TTypeFields Types;
};

constexpr TTypeFields RouteTypes = {&TCapabilities::RouteHeaderType, &TCapabilities::RoutePointType,
                                    &TCapabilities::RouteLinkType};
constexpr TTypeFields TrackTypes = {&TCapabilities::TrackHeaderType, &TCapabilities::TrackPointType};
constexpr TProtocolUse ProtocolUses[] = {
    {100, &TCapabilities::Waypoints, {&TCapabilities::WaypointType}},
    {200, &TCapabilities::Routes, RouteTypes},
    {201, &TCapabilities::Routes, RouteTypes},
    {300, &TCapabilities::Tracks, {&TCapabilities::TrackPointType}},
    {301, &TCapabilities::Tracks, TrackTypes},
    {302, &TCapabilities::Tracks, TrackTypes},
    {400, &TCapabilities::Proximity, {&TCapabilities::ProximityType}},
    {800, &TCapabilities::Pvt, {&TCapabilities::PvtType}},
};

}  // namespace

const char *DecodeText(TDecode d) {
    switch (d) {
    case TDecode::Ok: return "read";
    case TDecode::UnknownLayout: return "layout not known";
    case TDecode::BadSize: return "too short for its layout";
    case TDecode::TextNotEnded: return "a text not ended";
    case TDecode::BadPosition: return "position out of range";
    case TDecode::Ambiguous: return "layout not announced and its size fits more than one";
    }
    return "";
}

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

TCapabilities CapabilitiesOfProduct(const TProduct &product) {
    for (const TProductEntry &e : ProductTable) {
        if (e.Id != product.ProductId || product.SoftwareVersion < e.FromVersion ||
            product.SoftwareVersion >= e.BeforeVersion)
            continue;
        TCapabilities c;
        c.FromProductTable = true;
        c.Link = e.Link;
        c.Command = e.Command;
        c.Waypoints = 100;
        c.WaypointType = e.Waypoint;
        c.Routes = 200;
        c.RouteHeaderType = e.RouteHeader;
        c.RoutePointType = e.RoutePoint;
        if (e.TrackPoint) {
            c.Tracks = 300;
            c.TrackPointType = e.TrackPoint;
        }
        if (e.Proximity) {
            c.Proximity = 400;
            c.ProximityType = e.Proximity;
        }
        return c;
    }
    return DefaultCapabilities();
}

std::string UnsupportedProtocol(const TCapabilities &caps) {
    if (caps.Link != 1) return "L" + std::string(caps.Link < 10 ? "00" : "0") + std::to_string(caps.Link);
    if (caps.Command != 10) return "A0" + std::to_string(caps.Command);
    return {};
}

TCapabilities CapabilitiesFromArray(const std::vector<uint8_t> &data) {
    TCapabilities c;
    c.FromArray = true;
    // Entries of three bytes: a tag letter and a number; the data types that follow an
    // application protocol belong to it, in the order that protocol names them.
    const TProtocolUse *current = nullptr;
    size_t slot = 0;
    for (size_t at = 0; at + 3 <= data.size(); at += 3) {
        const char tag = char(data[at]);
        const int number = data[at + 1] | (data[at + 2] << 8);
        if (tag == 'L') {
            c.Link = number;
            continue;
        }
        if (tag == 'A' && number >= 10 && number < 100) {
            c.Command = number;
            current = nullptr;
            continue;
        }
        if (tag == 'A') {
            // Protocols we do not use leave current empty: their types are skipped.
            current = nullptr;
            slot = 0;
            for (const TProtocolUse &use : ProtocolUses)
                if (use.Number == number) current = &use;
            if (current) c.*current->Protocol = number;
            continue;
        }
        if (tag != 'D' || !current) continue;
        if (slot < current->Types.size() && current->Types[slot]) c.*current->Types[slot] = number;
        ++slot;
    }
    return c;
}

TDecode DecodeWaypoint(int type, const std::vector<uint8_t> &data, TWaypoint &out) {
    const TRecordReader r(data);
    out = TWaypoint();
    if (type == 0) {
        if (data.size() == 65) return TDecode::Ambiguous;
        type = GuessWaypointType(data.size());
    }
    TDecode d = TDecode::UnknownLayout;
    switch (type) {
    case 100:
    case 101:
    case 102:
    case 103:
    case 104:
    case 107:
    case 400:
    case 403: d = DecodeD100Family(type, r, out); break;
    case 105:
    case 106: d = DecodeD105D106(type, r, out); break;
    case 108:
    case 109:
    case 110: d = DecodeD108Family(type, r, out); break;
    case 150: d = DecodeD150(r, 0, out); break;
    case 151:
    case 152:
    case 154:
    case 155: d = DecodeD151Family(type, r, out); break;
    case 450:
        // Index, a D150 waypoint, the proximity distance.
        if (!r.Has(0, 121)) return TDecode::BadSize;
        d = DecodeD150(r, 2, out);
        out.ProximityM = Proximity(r.F32(117));
        break;
    default: return TDecode::UnknownLayout;
    }
    if (d != TDecode::Ok) out = TWaypoint();
    return d;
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
        return r.Text(at, out.Ident) ? TDecode::Ok : TDecode::TextNotEnded;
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
        if (!r.Has(0, 2)) return TDecode::BadSize;
        return r.Text(at, out.Ident) ? TDecode::Ok : TDecode::TextNotEnded;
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
    // Position, time, then per layout: altitude, depth, temperature, heart rate, distance,
    // cadence, sensor, and the flag that starts a new piece.
    size_t size = 0, newAt = 0;
    switch (type) {
    case 300: size = 13, newAt = 12; break;
    case 301: size = 21, newAt = 20; break;
    case 302: size = 25, newAt = 24; break;
    case 303: size = 17; break;
    case 304: size = 23; break;
    default: return TDecode::UnknownLayout;
    }
    if (!r.Has(0, size)) return TDecode::BadSize;
    double lat = Unknown, lon = Unknown;
    bool bad = false;
    if (Position(r, 0, lat, lon, bad)) {
        out.LatRad = lat;
        out.LonRad = lon;
    } else if (bad) {
        return TDecode::BadPosition;
    }
    out.TimeUTC = Time(r.U32(8));
    if (type != 300) out.AltitudeM = Metres(r.F32(12));
    if (type == 304) out.DistanceM = Metres(r.F32(16));
    if (newAt) out.NewSegment = r.U8(newAt) != 0;
    if (type == 303 || type == 304) {
        // Heart rate 0 and cadence 0xFF are the layouts' "invalid".
        const bool noHeartRate = r.U8(type == 303 ? 16 : 20) == 0;
        const bool noCadence = type == 303 || r.U8(21) == 0xFF;
        const bool noDistance = type == 303 || std::isnan(out.DistanceM);
        out.PauseMark = std::isnan(out.LatRad) && std::isnan(out.AltitudeM) && noHeartRate && noCadence && noDistance;
    }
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
    if (std::isfinite(tow) && tow >= 0 && tow < 8 * 86400.0) {
        out.TimeUTC = EpochDay + double(days) + (tow - leap) / 86400.0;
        while (out.TimeUTC < EarliestDay) out.TimeUTC += RolloverDays;
    }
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
