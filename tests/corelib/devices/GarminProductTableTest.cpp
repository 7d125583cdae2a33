// The maker's published table of the receivers that announce no capability array, row by
// row as published (link, command, waypoint, route header and point, track and proximity
// protocols with their data types; a row for each range of software versions in which they
// stayed the same), against what the library makes of each product and version: every row
// is met at both ends of its range, no version of a listed product falls outside the rows,
// and a product the table does not list keeps the reading by record size.
#include "devices/GarminData.h"

#include <KvLibNav6/KvDevices.h>

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace kv::garmin;

struct TPublishedRow {
    uint16_t Id;
    int16_t From, Before;  // software version × 100; Before 0: no upper bound
    const char *Protocols;  // as published; "-" where the product has no such protocol
};

// clang-format off
const TPublishedRow Published[] = {
    {7, 0, 0, "L001 A010 A100 D100 A200 D200 D100 - - - -"},
    {13, 0, 0, "L001 A010 A100 D100 A200 D200 D100 A300 D300 A400 D400"},
    {14, 0, 0, "L001 A010 A100 D100 A200 D200 D100 - - A400 D400"},
    {15, 0, 0, "L001 A010 A100 D151 A200 D200 D151 - - A400 D151"},
    {18, 0, 0, "L001 A010 A100 D100 A200 D200 D100 A300 D300 A400 D400"},
    {20, 0, 0, "L002 A011 A100 D150 A200 D201 D150 - - A400 D450"},
    {22, 0, 0, "L001 A010 A100 D152 A200 D200 D152 A300 D300 A400 D152"},
    {23, 0, 0, "L001 A010 A100 D100 A200 D200 D100 A300 D300 A400 D400"},
    {24, 0, 0, "L001 A010 A100 D100 A200 D200 D100 A300 D300 A400 D400"},
    {25, 0, 0, "L001 A010 A100 D100 A200 D200 D100 A300 D300 A400 D400"},
    {29, 0, 400, "L001 A010 A100 D101 A200 D201 D101 A300 D300 A400 D101"},
    {29, 400, 0, "L001 A010 A100 D102 A200 D201 D102 A300 D300 A400 D102"},
    {31, 0, 0, "L001 A010 A100 D100 A200 D201 D100 A300 D300 - -"},
    {33, 0, 0, "L002 A011 A100 D150 A200 D201 D150 - - A400 D450"},
    {34, 0, 0, "L002 A011 A100 D150 A200 D201 D150 - - A400 D450"},
    {35, 0, 0, "L001 A010 A100 D100 A200 D200 D100 A300 D300 A400 D400"},
    {36, 0, 300, "L001 A010 A100 D152 A200 D200 D152 A300 D300 A400 D152"},
    {36, 300, 0, "L001 A010 A100 D152 A200 D200 D152 A300 D300 - -"},
    {39, 0, 0, "L001 A010 A100 D151 A200 D201 D151 A300 D300 - -"},
    {41, 0, 0, "L001 A010 A100 D100 A200 D201 D100 A300 D300 - -"},
    {42, 0, 0, "L001 A010 A100 D100 A200 D200 D100 A300 D300 A400 D400"},
    {44, 0, 0, "L001 A010 A100 D101 A200 D201 D101 A300 D300 A400 D101"},
    {45, 0, 0, "L001 A010 A100 D152 A200 D201 D152 A300 D300 - -"},
    {47, 0, 0, "L001 A010 A100 D100 A200 D201 D100 A300 D300 - -"},
    {48, 0, 0, "L001 A010 A100 D154 A200 D201 D154 A300 D300 - -"},
    {49, 0, 0, "L001 A010 A100 D102 A200 D201 D102 A300 D300 A400 D102"},
    {50, 0, 0, "L001 A010 A100 D152 A200 D201 D152 A300 D300 - -"},
    {52, 0, 0, "L002 A011 A100 D150 A200 D201 D150 - - A400 D450"},
    {53, 0, 0, "L001 A010 A100 D152 A200 D201 D152 A300 D300 - -"},
    {55, 0, 0, "L001 A010 A100 D100 A200 D201 D100 A300 D300 - -"},
    {56, 0, 0, "L001 A010 A100 D100 A200 D201 D100 A300 D300 - -"},
    {59, 0, 0, "L001 A010 A100 D100 A200 D201 D100 A300 D300 - -"},
    {61, 0, 0, "L001 A010 A100 D100 A200 D201 D100 A300 D300 - -"},
    {62, 0, 0, "L001 A010 A100 D100 A200 D201 D100 A300 D300 - -"},
    {64, 0, 0, "L002 A011 A100 D150 A200 D201 D150 - - A400 D450"},
    {71, 0, 0, "L001 A010 A100 D155 A200 D201 D155 A300 D300 - -"},
    {72, 0, 0, "L001 A010 A100 D104 A200 D201 D104 A300 D300 - -"},
    {73, 0, 0, "L001 A010 A100 D103 A200 D201 D103 A300 D300 - -"},
    {74, 0, 0, "L001 A010 A100 D100 A200 D201 D100 A300 D300 - -"},
    {76, 0, 0, "L001 A010 A100 D102 A200 D201 D102 A300 D300 A400 D102"},
    {77, 0, 301, "L001 A010 A100 D100 A200 D201 D100 A300 D300 A400 D400"},
    {77, 301, 350, "L001 A010 A100 D103 A200 D201 D103 A300 D300 A400 D403"},
    {77, 350, 361, "L001 A010 A100 D103 A200 D201 D103 A300 D300 - -"},
    {77, 361, 0, "L001 A010 A100 D103 A200 D201 D103 A300 D300 A400 D403"},
    {87, 0, 0, "L001 A010 A100 D103 A200 D201 D103 A300 D300 A400 D403"},
    {88, 0, 0, "L001 A010 A100 D102 A200 D201 D102 A300 D300 A400 D102"},
    {95, 0, 0, "L001 A010 A100 D103 A200 D201 D103 A300 D300 A400 D403"},
    {96, 0, 0, "L001 A010 A100 D103 A200 D201 D103 A300 D300 A400 D403"},
    {97, 0, 0, "L001 A010 A100 D103 A200 D201 D103 A300 D300 - -"},
    {98, 0, 0, "L002 A011 A100 D150 A200 D201 D150 - - A400 D450"},
    {100, 0, 0, "L001 A010 A100 D103 A200 D201 D103 A300 D300 A400 D403"},
    {105, 0, 0, "L001 A010 A100 D103 A200 D201 D103 A300 D300 A400 D403"},
    {106, 0, 0, "L001 A010 A100 D103 A200 D201 D103 A300 D300 A400 D403"},
    {112, 0, 0, "L001 A010 A100 D152 A200 D201 D152 A300 D300 - -"},
};
// clang-format on

// "L001" → 1, "D152" → 152, "-" → 0.
int Number(const std::string &word) { return word == "-" ? 0 : std::stoi(word.substr(1)); }

struct TExpected {
    int Link, Command, Waypoints, Waypoint, Routes, RouteHeader, RoutePoint, Tracks, Track, Proximity, ProximityType;
};

TExpected Parse(const char *protocols) {
    std::istringstream in(protocols);
    std::vector<std::string> w;
    for (std::string s; in >> s;) w.push_back(s);
    EXPECT_EQ(w.size(), 11u) << protocols;
    w.resize(11, "-");
    return {Number(w[0]), Number(w[1]), Number(w[2]), Number(w[3]), Number(w[4]), Number(w[5]),
            Number(w[6]),  Number(w[7]), Number(w[8]), Number(w[9]), Number(w[10])};
}

TCapabilities Of(uint16_t id, int16_t version) {
    TProduct p;
    p.ProductId = id;
    p.SoftwareVersion = version;
    return CapabilitiesOfProduct(p);
}

TEST(GarminProductTable, EveryPublishedRowIsMetAtBothEndsOfItsVersions) {
    using namespace NavMsgTransfer;
    std::set<uint16_t> ids;
    for (const TPublishedRow &row : Published) {
        ids.insert(row.Id);
        const TExpected e = Parse(row.Protocols);
        const int16_t last = row.Before ? int16_t(row.Before - 1) : int16_t(9999);
        for (const int16_t version : {row.From, last}) {
            SCOPED_TRACE("product " + std::to_string(row.Id) + " version " + std::to_string(version));
            const TCapabilities c = Of(row.Id, version);
            EXPECT_TRUE(c.FromProductTable);
            EXPECT_FALSE(c.FromArray);
            EXPECT_EQ(c.Link, e.Link);
            EXPECT_EQ(c.Command, e.Command);
            EXPECT_EQ(c.Waypoints, e.Waypoints);
            EXPECT_EQ(c.WaypointType, e.Waypoint);
            EXPECT_EQ(c.Routes, e.Routes);
            EXPECT_EQ(c.RouteHeaderType, e.RouteHeader);
            EXPECT_EQ(c.RoutePointType, e.RoutePoint);
            EXPECT_EQ(c.Tracks, e.Tracks);
            EXPECT_EQ(c.TrackPointType, e.Track);
            EXPECT_EQ(c.Proximity, e.Proximity);
            EXPECT_EQ(c.ProximityType, e.ProximityType);
            // What the wizard offers follows from it.
            const uint32_t offered = c.DownloadFlags();
            EXPECT_EQ((offered & CanDownloadTracks) != 0, e.Tracks != 0);
            EXPECT_EQ((offered & CanDownloadProximityWaypoints) != 0, e.Proximity != 0);
            // Receivers on the second link protocol are refused by it, before anything else.
            EXPECT_EQ(UnsupportedProtocol(c), e.Link == 2 ? "L002" : "");
        }
    }
    EXPECT_EQ(ids.size(), 49u) << "the published table lists 49 products";
    EXPECT_EQ(std::size(Published), 54u) << "and five version changes";

    // No version of a listed product falls between its rows.
    for (const uint16_t id : ids)
        for (int16_t version = 0; version <= 1000; ++version)
            ASSERT_TRUE(Of(id, version).FromProductTable) << "product " << id << " version " << version;

    // A product listed nowhere keeps the oldest layouts, each record read by its size.
    const TCapabilities fallback = DefaultCapabilities();
    for (uint16_t id = 0; id < 400; ++id) {
        if (ids.count(id)) continue;
        const TCapabilities c = Of(id, 250);
        ASSERT_FALSE(c.FromProductTable) << "product " << id;
        EXPECT_EQ(c.WaypointType, 0);
        EXPECT_EQ(c.DownloadFlags(), fallback.DownloadFlags());
    }
}

}  // namespace
