// Record layouts of the vendor's binary protocol, built here byte by byte as the published
// layouts describe them: waypoints of the old fixed and the newer variable layouts, route
// and track records, the position record and the capability array; a layout the library
// does not know, or a record cut short, is refused rather than read as garbage.
#include "GarminBytes.h"

#include "devices/GarminData.h"

#include <KvLibNav6/KvDevices.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace kv::garmin;
using garminbytes::TBytes;

constexpr double Deg = std::numbers::pi / 180.0;


// D108 / D109 / D110: their fixed parts differ only in what comes before the position and
// after the country code.
TBytes NewerWaypoint(int type, const std::string &ident, const std::string &comment, float proximity,
                     bool ended = true, uint32_t time = 100000) {
    TBytes b;
    if (type != 108) b.u8(1);                        // data type marker
    b.u8(0).u8(0xFF);                               // class, colour
    if (type == 108) b.u8(0);                       // display
    b.u8(type == 108 ? 0x60 : type == 109 ? 0x70 : 0x80).u16(18).pad(18, 0xFF);
    b.semi(52.5).semi(-4.25).f32(3.0f).f32(1.0e25f).f32(proximity).pad(4, ' ');
    if (type != 108) b.u32(0xFFFFFFFF);             // ete
    if (type == 110) b.f32(1.0e25f).u32(time).u16(0);  // temperature, time, category
    b.str(ident).str(comment, ended);
    if (ended) b.str("").str("").str("").str("");
    return b;
}

TEST(GarminData, WaypointLayoutsGiveNamePositionAndProximityOrARefusal) {
    TBytes d100;
    d100.fixed("ALPHA", 6).semi(-33.75).semi(151.5).u32(0).fixed("Old style", 40);
    TBytes d103 = d100;
    d103.u8(7).u8(0);
    TBytes d107 = d100;
    d107.u8(7).u8(0).f32(250.0f).u8(0);
    struct Case {
        const char *name;
        int type;
        std::vector<uint8_t> data;
        TDecode result;
        const char *ident, *comment;
        double lat, lon, proximity;
    };
    const double none = std::nan("");
    const Case cases[] = {
        {"D108", 108, NewerWaypoint(108, "HARBOUR", "Home", 0.0f).V, TDecode::Ok, "HARBOUR", "Home", 52.5, -4.25, none},
        {"D109 with proximity", 109, NewerWaypoint(109, "BUOY 7", "", 120.0f).V, TDecode::Ok, "BUOY 7", "", 52.5, -4.25, 120.0},
        {"D110", 110, NewerWaypoint(110, "LOCK", "Opens 8-20", 0.0f).V, TDecode::Ok, "LOCK", "Opens 8-20", 52.5, -4.25, none},
        {"D100 announced", 100, d100.V, TDecode::Ok, "ALPHA", "Old style", -33.75, 151.5, none},
        {"D100 told by its size", 0, d100.V, TDecode::Ok, "ALPHA", "Old style", -33.75, 151.5, none},
        {"D103 told by its size", 0, d103.V, TDecode::Ok, "ALPHA", "Old style", -33.75, 151.5, none},
        {"D107 with proximity", 107, d107.V, TDecode::Ok, "ALPHA", "Old style", -33.75, 151.5, 250.0},
        {"a layout not known", 153, NewerWaypoint(108, "X", "", 0.0f).V, TDecode::UnknownLayout, "", "", none, none, none},
        {"no layout announced and no size that fits", 0, NewerWaypoint(108, "X", "", 0.0f).V, TDecode::UnknownLayout,
         "", "", none, none, none},
        {"D108 whose comment is not ended", 108, NewerWaypoint(108, "CUT", "half", 0.0f, false).V, TDecode::TextNotEnded,
         "", "", none, none, none},
        {"D103 cut short", 103, std::vector<uint8_t>(d103.V.begin(), d103.V.end() - 3), TDecode::BadSize, "", "", none,
         none, none},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TWaypoint w;
        ASSERT_EQ(DecodeWaypoint(c.type, c.data, w), c.result);
        if (c.result != TDecode::Ok) continue;
        EXPECT_EQ(w.Ident, c.ident);
        EXPECT_EQ(w.Comment, c.comment);
        EXPECT_NEAR(w.LatRad / Deg, c.lat, 1e-6);
        EXPECT_NEAR(w.LonRad / Deg, c.lon, 1e-6);
        if (std::isnan(c.proximity))
            EXPECT_TRUE(std::isnan(w.ProximityM));
        else
            EXPECT_DOUBLE_EQ(w.ProximityM, c.proximity);
    }
    // The newest layout carries the time the waypoint was made.
    TWaypoint w;
    ASSERT_EQ(DecodeWaypoint(110, NewerWaypoint(110, "LOCK", "", 0.0f).V, w), TDecode::Ok);
    EXPECT_DOUBLE_EQ(w.TimeUTC, FromEpochSeconds(100000));
}

TEST(GarminData, RouteAndTrackRecordsAndPointsWithoutAFix) {
    TRouteHeader h;
    ASSERT_EQ(DecodeRouteHeader(202, TBytes().str("HARBOUR RUN").V, h), TDecode::Ok);
    EXPECT_EQ(h.Ident, "HARBOUR RUN");
    ASSERT_EQ(DecodeRouteHeader(201, TBytes().u8(4).fixed("", 20).V, h), TDecode::Ok);
    EXPECT_EQ(h.Ident, "4") << "without a comment the number names the route";
    EXPECT_EQ(DecodeRouteHeader(202, TBytes().str("NO END", false).V, h), TDecode::TextNotEnded);

    TTrackHeader th;
    ASSERT_EQ(DecodeTrackHeader(310, TBytes().u8(1).u8(0xFF).str("ACTIVE LOG").V, th), TDecode::Ok);
    EXPECT_EQ(th.Ident, "ACTIVE LOG");
    EXPECT_EQ(DecodeTrackHeader(399, TBytes().u8(1).u8(0xFF).str("X").V, th), TDecode::UnknownLayout);

    TTrackPoint p;
    ASSERT_EQ(DecodeTrackPoint(301, TBytes().semi(52.1).semi(5.2).u32(86400).f32(12.5f).f32(1.0e25f).u8(1).V, p),
              TDecode::Ok);
    EXPECT_NEAR(p.LatRad / Deg, 52.1, 1e-6);
    EXPECT_DOUBLE_EQ(p.TimeUTC, FromEpochSeconds(86400));
    EXPECT_DOUBLE_EQ(p.AltitudeM, 12.5);
    EXPECT_TRUE(p.NewSegment);
    // A point recorded without a fix keeps its time but has no position.
    ASSERT_EQ(DecodeTrackPoint(0, TBytes().u32(0x7FFFFFFF).u32(0x7FFFFFFF).u32(600).u8(0).V, p), TDecode::Ok);
    EXPECT_TRUE(std::isnan(p.LatRad));
    EXPECT_FALSE(p.NewSegment);
    EXPECT_EQ(DecodeTrackPoint(301, TBytes().semi(52.1).semi(5.2).u32(0).V, p), TDecode::BadSize);
    // 1989-12-31 00:00 UTC is the epoch.
    EXPECT_DOUBLE_EQ(FromEpochSeconds(0), 32873.0);
    EXPECT_EQ(EpochSeconds(32874.5), 86400u + 43200u);
}

// Receivers write 0 or the largest value, signed or unsigned, where they have no time: the
// record keeps its position and has no time, rather than the epoch or a day in 2058.
TEST(GarminData, NoTimeMarkersGiveNoTime) {
    for (const uint32_t marker : {0u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        SCOPED_TRACE(marker);
        TTrackPoint p;
        ASSERT_EQ(DecodeTrackPoint(301, TBytes().semi(52.1).semi(5.2).u32(marker).f32(12.5f).f32(1.0e25f).u8(0).V, p),
                  TDecode::Ok);
        EXPECT_TRUE(std::isnan(p.TimeUTC));
        EXPECT_NEAR(p.LatRad / Deg, 52.1, 1e-6);
        ASSERT_EQ(DecodeTrackPoint(304, TBytes().semi(52.1).semi(5.2).u32(marker).f32(3.5f).f32(10.0f).u8(0).u8(0).u8(0).V, p),
                  TDecode::Ok);
        EXPECT_TRUE(std::isnan(p.TimeUTC));
        EXPECT_NEAR(p.LonRad / Deg, 5.2, 1e-6);
        TWaypoint w;
        ASSERT_EQ(DecodeWaypoint(110, NewerWaypoint(110, "LOCK", "", 0.0f, true, marker).V, w), TDecode::Ok);
        EXPECT_TRUE(std::isnan(w.TimeUTC));
        EXPECT_NEAR(w.LatRad / Deg, 52.5, 1e-6);
    }
    // The largest time that is one: 2058 is a date a receiver may still give.
    TTrackPoint p;
    ASSERT_EQ(DecodeTrackPoint(300, TBytes().semi(52.1).semi(5.2).u32(0x7FFFFFFE).u8(0).V, p), TDecode::Ok);
    EXPECT_DOUBLE_EQ(p.TimeUTC, FromEpochSeconds(0x7FFFFFFE));
}

// A receiver past its week-number rollover gives a date 1024 weeks early: moved on by whole
// rollover periods until it is not before the program existed; a date after that stands.
TEST(GarminData, ThePositionRecordsWeekRolloverIsGuarded) {
    struct Case {
        const char *name;
        uint32_t days;        // the week's start in days since the epoch
        double expectedDays;  // of the result, since the epoch
    };
    const Case cases[] = {
        {"2026-12-06, as sent", 13489, 13489},
        {"the same week 1024 weeks early (2007-04-22)", 13489 - 7168, 13489},
        {"2024-01-07, the first week that stands", 12425, 12425},
        {"2023-12-31, a week before, is moved on", 12418, 12418 + 7168},
        {"2046-07-22, after the next rollover, stands", 13489 + 7168, 13489 + 7168},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TBytes pvt;
        pvt.f32(40.0f).f32(3.0f).f32(2.0f).f32(2.5f).u16(3).f64(43218.0);  // 12:00:18 GPS time, Sunday
        pvt.f64(52.25 * Deg).f64(-4.5 * Deg).f32(0.0f).f32(0.0f).f32(0.0f).f32(0.0f).u16(18).u32(c.days);
        TPvt out;
        ASSERT_EQ(DecodePvt(800, pvt.V, out), TDecode::Ok);
        EXPECT_NEAR(out.TimeUTC, 32873.0 + c.expectedDays + 0.5, 1e-9);
    }
}

TEST(GarminData, PositionRecordAndCapabilityArray) {
    // Week starting 2024-06-02 (days since the epoch), 10:00:18 GPS time on the Monday: with
    // 18 leap seconds that is 10:00:00 UTC.
    const uint32_t weekDays = 12572;
    TBytes pvt;
    pvt.f32(40.0f).f32(3.0f).f32(2.0f).f32(2.5f).u16(5).f64(86400.0 + 36018.0);
    pvt.f64(52.25 * Deg).f64(-4.5 * Deg).f32(3.0f).f32(4.0f).f32(0.0f).f32(-47.0f).u16(18).u32(weekDays);
    TPvt out;
    ASSERT_EQ(DecodePvt(800, pvt.V, out), TDecode::Ok);
    EXPECT_TRUE(out.HasPosition());
    EXPECT_EQ(out.Fix, 5);
    EXPECT_NEAR(out.LatRad / Deg, 52.25, 1e-12);
    EXPECT_NEAR(out.LonRad / Deg, -4.5, 1e-12);
    EXPECT_DOUBLE_EQ(out.AltitudeM, -7.0) << "above the ellipsoid plus the mean sea level's height";
    EXPECT_NEAR(out.TimeUTC, 32873.0 + weekDays + 1 + 10.0 / 24.0, 1e-9);
    EXPECT_DOUBLE_EQ(out.EastMps, 3.0);
    EXPECT_EQ(DecodePvt(800, std::vector<uint8_t>(pvt.V.begin(), pvt.V.end() - 1), out), TDecode::BadSize);
    EXPECT_EQ(DecodePvt(801, pvt.V, out), TDecode::UnknownLayout);

    TBytes caps;
    for (const auto &[tag, n] : std::vector<std::pair<char, unsigned>>{
             {'P', 0}, {'L', 1}, {'A', 10}, {'A', 100}, {'D', 110}, {'A', 201}, {'D', 202}, {'D', 110},
             {'D', 210}, {'A', 301}, {'D', 312}, {'D', 302}, {'A', 500}, {'D', 501}, {'A', 800}, {'D', 800}})
        caps.u8(uint8_t(tag)).u16(n);
    const TCapabilities c = CapabilitiesFromArray(caps.V);
    EXPECT_TRUE(c.FromArray);
    EXPECT_EQ(c.WaypointType, 110);
    EXPECT_EQ(c.Routes, 201);
    EXPECT_EQ(c.RouteHeaderType, 202);
    EXPECT_EQ(c.RoutePointType, 110);
    EXPECT_EQ(c.RouteLinkType, 210);
    EXPECT_EQ(c.TrackHeaderType, 312);
    EXPECT_EQ(c.TrackPointType, 302);
    EXPECT_EQ(c.PvtType, 800) << "the types of a protocol not used (A500) are passed over";
    using namespace NavMsgTransfer;
    EXPECT_EQ(c.DownloadFlags(), CanDownloadRoutes | CanDownloadTracks | CanDownloadWaypoints);
    EXPECT_EQ(DefaultCapabilities().DownloadFlags(), CanDownloadRoutes | CanDownloadTracks | CanDownloadWaypoints);
}

// The layouts of older and aviation receivers, at the offsets the maker published: each is
// built field by field here and must give back its ident, position, comment, altitude and
// proximity distance; one byte short is refused, and so is a position beyond the pole.
TEST(GarminData, PublishedFixedLayoutsReadAtTheirOffsets) {
    auto d100Head = [](TBytes &b) { b.fixed("KNOT", 6).semi(43.5).semi(-70.25).u32(0).fixed("MOORING", 40); };
    TBytes d104, d107;
    d100Head(d104);
    d104.f32(35.0f).u16(18).u8(0);             // 58 proximity, 62 symbol, 64 display: 65 bytes
    d100Head(d107);
    d107.u8(18).u8(0).f32(35.0f).u8(0);        // 58 symbol, 59 display, 60 proximity, 64 colour
    TBytes d105;
    d105.semi(43.5).semi(-70.25).u16(18).str("KNOT");            // position, symbol, ident
    TBytes d106;
    d106.u8(0).pad(13).semi(43.5).semi(-70.25).u16(18).str("KNOT").str("LINK 1");
    auto d150 = [](TBytes &b) {
        b.fixed("KNOT", 6).fixed("US", 2).u8(0).semi(43.5).semi(-70.25).u16(uint16_t(int16_t(-12)));
        b.fixed("PORTLAND", 24).fixed("ME", 2).fixed("KNOT FIELD", 30).fixed("MOORING", 40);  // 115 bytes
    };
    TBytes d150b;
    d150(d150b);
    TBytes d450;
    d450.u16(3);
    d150(d450);
    d450.f32(35.0f);                                           // 121 bytes
    auto d151 = [](TBytes &b) {
        b.fixed("KNOT", 6).semi(43.5).semi(-70.25).u32(0).fixed("MOORING", 40).f32(35.0f);
        b.fixed("KNOT FIELD", 30).fixed("PORTLAND", 24).fixed("ME", 2).u16(uint16_t(int16_t(-12)));
        b.fixed("US", 2).u8(0).u8(0);                          // 124 bytes
    };
    TBytes d152b, d154b, d155b;
    d151(d152b);
    d151(d154b);
    d154b.u16(18);                                             // 126 bytes
    d151(d155b);
    d155b.u16(18).u8(1);                                       // 127 bytes
    const double none = std::nan("");
    struct Case {
        const char *name;
        int type;
        std::vector<uint8_t> data;
        const char *comment;
        double altitude, proximity;
        size_t latitudeAt;
    };
    const Case cases[] = {
        {"D104", 104, d104.V, "MOORING", none, 35.0, 6},
        {"D107", 107, d107.V, "MOORING", none, 35.0, 6},
        {"D105", 105, d105.V, "", none, none, 0},
        {"D106", 106, d106.V, "", none, none, 14},
        {"D150", 150, d150b.V, "MOORING", -12.0, none, 9},
        {"D150 told by its size", 0, d150b.V, "MOORING", -12.0, none, 9},
        {"D151", 151, d152b.V, "MOORING", -12.0, 35.0, 6},
        {"D152", 152, d152b.V, "MOORING", -12.0, 35.0, 6},
        {"D152 told by its size", 0, d152b.V, "MOORING", -12.0, 35.0, 6},
        {"D154", 154, d154b.V, "MOORING", -12.0, 35.0, 6},
        {"D155", 155, d155b.V, "MOORING", -12.0, 35.0, 6},
        {"D450", 450, d450.V, "MOORING", -12.0, 35.0, 11},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TWaypoint w;
        ASSERT_EQ(DecodeWaypoint(c.type, c.data, w), TDecode::Ok);
        EXPECT_EQ(w.Ident, "KNOT");
        EXPECT_EQ(w.Comment, c.comment);
        EXPECT_NEAR(w.LatRad / Deg, 43.5, 1e-6);
        EXPECT_NEAR(w.LonRad / Deg, -70.25, 1e-6);
        if (std::isnan(c.altitude))
            EXPECT_TRUE(std::isnan(w.AltitudeM));
        else
            EXPECT_DOUBLE_EQ(w.AltitudeM, c.altitude);
        if (std::isnan(c.proximity))
            EXPECT_TRUE(std::isnan(w.ProximityM));
        else
            EXPECT_DOUBLE_EQ(w.ProximityM, c.proximity);
        // Texts-only layouts end with their last zero; the fixed ones with their last field.
        std::vector<uint8_t> cut = c.data;
        cut.pop_back();
        EXPECT_NE(DecodeWaypoint(c.type, cut, w), TDecode::Ok) << "one byte short";
        std::vector<uint8_t> polar = c.data;
        polar[c.latitudeAt + 3] = 0x60;  // beyond 90 degrees north
        EXPECT_EQ(DecodeWaypoint(c.type, polar, w), TDecode::BadPosition);
    }
    // 65 bytes are D104 as well as D107: without a layout announced they are not guessed.
    TWaypoint w;
    EXPECT_EQ(DecodeWaypoint(0, d104.V, w), TDecode::Ambiguous);
}

TEST(GarminData, TrackPointLayoutsD303AndD304AreReadAtTheirPublishedSizes) {
    TTrackPoint p;
    // D304: position, time, altitude, distance, heart rate, cadence, sensor: 23 bytes packed.
    const TBytes d304 = TBytes().semi(52.1).semi(5.2).u32(86400).f32(3.5f).f32(1234.5f).u8(120).u8(85).u8(1);
    ASSERT_EQ(d304.V.size(), 23u);
    ASSERT_EQ(DecodeTrackPoint(304, d304.V, p), TDecode::Ok);
    EXPECT_NEAR(p.LatRad / Deg, 52.1, 1e-6);
    EXPECT_DOUBLE_EQ(p.TimeUTC, FromEpochSeconds(86400));
    EXPECT_DOUBLE_EQ(p.AltitudeM, 3.5);
    EXPECT_DOUBLE_EQ(p.DistanceM, 1234.5);
    EXPECT_EQ(DecodeTrackPoint(304, std::vector<uint8_t>(d304.V.begin(), d304.V.end() - 1), p), TDecode::BadSize);
    // D303: position, time, altitude, heart rate: 17 bytes.
    const TBytes d303 = TBytes().semi(52.1).semi(5.2).u32(86400).f32(3.5f).u8(120);
    ASSERT_EQ(DecodeTrackPoint(303, d303.V, p), TDecode::Ok);
    EXPECT_DOUBLE_EQ(p.AltitudeM, 3.5);
    EXPECT_TRUE(std::isnan(p.DistanceM));
    EXPECT_EQ(DecodeTrackPoint(303, TBytes().semi(95.0).semi(5.2).u32(86400).f32(3.5f).u8(120).V, p),
              TDecode::BadPosition);
}

// Receivers without a capability array: the maker's product table gives their layouts where
// the record size cannot, and their protocols; the ones this library does not speak are
// named. Receivers that announce them are judged the same way.
TEST(GarminData, ProductTableAndAnnouncedProtocolsDecideLayoutsAndRefusals) {
    struct Case {
        const char *name;
        uint16_t product;
        int16_t version;
        int waypointType;
        const char *unsupported;
    };
    const Case cases[] = {
        {"a 65-byte D104 receiver", 72, 250, 104, ""},
        {"layouts that changed with the software, before", 29, 390, 101, ""},
        {"and after", 29, 400, 102, ""},
        {"an aviation receiver on L002", 52, 300, 150, "L002"},
        {"a product not in the table", 999, 100, 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TProduct product;
        product.ProductId = c.product;
        product.SoftwareVersion = c.version;
        const TCapabilities caps = CapabilitiesOfProduct(product);
        EXPECT_EQ(caps.WaypointType, c.waypointType);
        EXPECT_EQ(caps.FromProductTable, c.waypointType != 0);
        EXPECT_EQ(UnsupportedProtocol(caps), c.unsupported);
    }
    auto array = [](unsigned link, unsigned command) {
        TBytes b;
        for (const auto &[tag, n] : std::vector<std::pair<char, unsigned>>{
                 {'P', 0}, {'L', link}, {'A', command}, {'A', 100}, {'D', 108}})
            b.u8(uint8_t(tag)).u16(n);
        return CapabilitiesFromArray(b.V);
    };
    EXPECT_EQ(UnsupportedProtocol(array(1, 10)), "");
    EXPECT_EQ(UnsupportedProtocol(array(2, 11)), "L002");
    EXPECT_EQ(UnsupportedProtocol(array(1, 11)), "A011");
    EXPECT_EQ(array(2, 11).WaypointType, 108) << "the command protocol does not take the data types";
}

}  // namespace
