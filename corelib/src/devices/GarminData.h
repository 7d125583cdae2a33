// The vendor's binary protocol, application layer: product data, the protocol capability
// array, and the record layouts of waypoints, routes, tracks and the position/velocity/time
// record that common receivers send. Plain C++ like the link layer. Positions in radians
// (north and east positive), heights and depths in metres, times as UTC TDateTime; what a
// record does not hold (or marks as unknown) is NaN.
#pragma once

#include "kernel/TestApi.h"

#include "KvLibNav6/KvTypes.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace kv::garmin {

inline constexpr double Unknown = std::numeric_limits<double>::quiet_NaN();

struct TProduct {
    uint16_t ProductId = 0;
    int16_t SoftwareVersion = 0;  // version × 100
    std::string Description;      // the first text: model and version, for the user
};
KVLIB_TEST_API bool ParseProduct(const std::vector<uint8_t> &data, TProduct &out);

// What the receiver can transfer and in which record layouts (the numbers of the protocols
// and data types, 0 = none). Without a capability array the layouts come from the maker's
// table of older products; for a product not in it the oldest layouts are assumed and each
// record is only accepted when its size fits one of them.
struct KVLIB_TEST_API TCapabilities {
    bool FromArray = false;
    bool FromProductTable = false;
    int Link = 1, Command = 10;                                     // L00x, A01x
    int Waypoints = 0, WaypointType = 0;                            // A100
    int Proximity = 0, ProximityType = 0;                           // A400
    int Routes = 0, RouteHeaderType = 0, RoutePointType = 0, RouteLinkType = 0;  // A200, A201
    int Tracks = 0, TrackHeaderType = 0, TrackPointType = 0;        // A300, A301, A302
    int Pvt = 0, PvtType = 0;                                       // A800
    // NavMsgTransfer capability bits for the download direction.
    uint32_t DownloadFlags() const;
};
KVLIB_TEST_API TCapabilities CapabilitiesFromArray(const std::vector<uint8_t> &data);
KVLIB_TEST_API TCapabilities DefaultCapabilities();
// The capabilities of a receiver that sends no capability array: the maker's table for its
// product ID and software version, else DefaultCapabilities.
KVLIB_TEST_API TCapabilities CapabilitiesOfProduct(const TProduct &product);
// The link and command protocols this library speaks (L001 and A010); empty when it speaks
// the receiver's, else the protocol's name ("L002").
KVLIB_TEST_API std::string UnsupportedProtocol(const TCapabilities &caps);

enum class TDecode : uint8_t {
    Ok,
    UnknownLayout,  // a data type this library does not read
    BadSize,        // the record is shorter than its layout
    TextNotEnded,   // a text runs to the record's end without its zero
    BadPosition,    // the position lies outside the earth's range
    Ambiguous,      // no layout announced and the size fits more than one
};
// For the user: "too short for its layout" and the like.
KVLIB_TEST_API const char *DecodeText(TDecode d);

struct TWaypoint {
    std::string Ident;
    std::string Comment;
    double LatRad = Unknown, LonRad = Unknown;
    double AltitudeM = Unknown, DepthM = Unknown, ProximityM = Unknown;
    TDateTime TimeUTC = Unknown;
};
// type: the D number the receiver announced, or 0 when it announced none.
KVLIB_TEST_API TDecode DecodeWaypoint(int type, const std::vector<uint8_t> &data, TWaypoint &out);

struct TRouteHeader {
    std::string Ident;  // name or comment; the number as text when the layout holds only that
};
KVLIB_TEST_API TDecode DecodeRouteHeader(int type, const std::vector<uint8_t> &data, TRouteHeader &out);

struct TTrackHeader {
    std::string Ident;
};
KVLIB_TEST_API TDecode DecodeTrackHeader(int type, const std::vector<uint8_t> &data, TTrackHeader &out);

struct TTrackPoint {
    double LatRad = Unknown, LonRad = Unknown;  // unknown for a point without a fix
    TDateTime TimeUTC = Unknown;
    double AltitudeM = Unknown;
    double DistanceM = Unknown;  // distance travelled, as fitness receivers count it
    bool NewSegment = false;
    // Fitness layouts (D303, D304): every value the layout holds is invalid (position,
    // altitude, heart rate; distance and cadence in D304). Two such points in a row are how
    // these receivers mark a pause of their recording.
    bool PauseMark = false;
};
KVLIB_TEST_API TDecode DecodeTrackPoint(int type, const std::vector<uint8_t> &data, TTrackPoint &out);

// The position/velocity/time record (D800).
struct TPvt {
    double AltitudeM = Unknown;  // above mean sea level
    double EPEM = Unknown;       // estimated position error
    int Fix = 0;                 // 0 unusable, 1 invalid, 2 2D, 3 3D, 4 2D and 5 3D differential
    double LatRad = Unknown, LonRad = Unknown;
    double EastMps = 0.0, NorthMps = 0.0, UpMps = 0.0;
    TDateTime TimeUTC = Unknown;
    bool HasPosition() const { return Fix >= 2 && Fix <= 5; }
};
KVLIB_TEST_API TDecode DecodePvt(int type, const std::vector<uint8_t> &data, TPvt &out);

// Seconds since the receivers' epoch (1989-12-31 00:00 UTC) of a UTC date-time.
KVLIB_TEST_API uint32_t EpochSeconds(TDateTime utc);
KVLIB_TEST_API TDateTime FromEpochSeconds(uint32_t seconds);

}  // namespace kv::garmin
