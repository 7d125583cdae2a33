// A download over the vendor's binary protocol on byte strings, the receiver's side scripted:
// two points with every value invalid part the pieces of a fitness track, as its layouts are
// published, and points that only lost their fix do not; only records count among
// those a transfer announced, whatever else the receiver sends meanwhile; the proximity
// distance is read in the proximity transfer only; a transfer that fails after others went
// through leaves theirs; and a capability array sent before the product data still counts.
#include "GarminBytes.h"
#include "GarminScriptedLine.h"

#include "devices/GarminTransfer.h"

#include <KvLibNav6/KvDeviceErrors.h>
#include <KvLibNav6/KvErrorCodes.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace kv::garmin;

using garminbytes::TBytes;

// Frames the bytes collected in r as one encoded packet with the given id; every scripted answer
// below is built from such packets.
std::string Packet(uint8_t id, const TBytes &r) { return EncodePacket(id, r.V); }
// Announces how many records a transfer will send; the tests count the header and data packets
// that follow and leave out the other packets mixed in between.
std::string Records(unsigned n) { return Packet(Pid::Records, TBytes().u16(n)); }
// Closes a transfer, carrying the given number as its 16-bit payload.
std::string Done(unsigned command) { return Packet(Pid::XferCmplt, TBytes().u16(command)); }
// The ACK and NAK the receiver gives to the host's command packet; each download answer starts
// with the ACK, and a run of NAKs makes the command fail.
const std::string CommandAck = EncodeAck(true, Pid::CommandData);
const std::string CommandNak = EncodeAck(false, Pid::CommandData);

// D100, and D101 with the proximity distance.
TBytes OldWaypoint(const std::string &ident, double lat, float proximity = -1) {
    TBytes r;
    // Six ident bytes, the latitude in semicircles, a fixed longitude of 5 degrees, a zero word
    // and a 40-byte blank field make a D100 record.
    r.fixed(ident, 6).semi(lat).semi(5.0).u32(0).fixed("", 40);
    // A proximity of 0 or more appends the distance and one more byte, giving the D101 layout; the
    // default of -1 leaves the record D100.
    if (proximity >= 0) r.f32(proximity).u8(18);
    return r;
}

// Line is declared before Link, so it already exists when Link is built on it; the link's clock
// reads Line.Clock, which only the line's waiting moves.
struct TRun {
    TScriptedLine Line;
    TGarminLink Link{Line, [this] { return Line.Clock; }};
    TNavMsgTransferStatus Status;
    // Runs the download with the given request flags and fills Status; the third argument is a
    // callback that does nothing here.
    int32_t Run(TDownload &d, uint32_t flags) { return d.Run(flags, Status, [] {}); }
};

TEST(GarminDownload, TwoPointsWithEveryValueInvalidPartAFitnessTrackAndNothingElse) {
    // The values of a point between the second and third fixes besides its position.
    enum TGap { AllInvalid, HeartRate, Altitude, Distance, Cadence };
    struct Case {
        const char *name;
        int layout;
        int pausePoints;
        TGap measured;  // the one value the gap's points still hold
        bool parted;
    };
    // parted says whether the first point after the gap opens a new piece. In D304 and D303 it
    // does only when every value in the gap is invalid and the gap is at least two points long.
    const Case cases[] = {
        {"D304, a pause", 304, 2, AllInvalid, true},
        {"D304, a longer pause", 304, 3, AllInvalid, true},
        {"D304, one point", 304, 1, AllInvalid, false},
        {"D304, fix lost, heart rate measured", 304, 3, HeartRate, false},
        {"D304, fix lost, altitude measured", 304, 3, Altitude, false},
        {"D304, fix lost, wheel distance counted", 304, 3, Distance, false},
        {"D304, fix lost, cadence measured", 304, 3, Cadence, false},
        {"D303, a pause", 303, 2, AllInvalid, true},
        {"D303, fix lost, heart rate measured", 303, 2, HeartRate, false},
        {"D303, fix lost, altitude measured", 303, 2, Altitude, false},
        {"D301 marks its pieces with a flag", 301, 2, AllInvalid, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Builds one point in the case's layout. Without a fix the position holds the invalid
        // marker in both halves, and every other value is valid only where c.measured names it.
        auto point = [&](double lat, uint32_t time, bool fix = true) {
            TBytes r;
            if (fix)
                r.semi(lat).semi(5.0);
            else
                r.u32(0x7FFFFFFF).u32(0x7FFFFFFF);
            r.u32(time).f32(fix || c.measured == Altitude ? 2.0f : 1.0e25f);
            const uint8_t heartRate = fix || c.measured == HeartRate ? 120 : 0;
            if (c.layout == 304)
                r.f32(fix || c.measured == Distance ? 100.0f : 1.0e25f)
                    .u8(heartRate)
                    .u8(fix || c.measured == Cadence ? 85 : 0xFF)
                    .u8(1);
            if (c.layout == 303) r.u8(heartRate);
            // D301 ends with the flag byte its case name refers to; 0 leaves it unset, so no piece
            // starts from the gap.
            if (c.layout == 301) r.f32(1.0e25f).u8(0);
            return Packet(Pid::TrkData, r);
        };
        // The D301 case pairs with header type 310 and the others with 311, as caps sets below.
        const std::string header = c.layout == 301 ? Packet(Pid::TrkHdr, TBytes().u8(1).u8(0xFF).str("RUN"))
                                                   : Packet(Pid::TrkHdr, TBytes().u16(3));
        // Header, two points, the pause points and two more: 5 + 2 = 7 records for a two-point
        // pause.
        std::string track = Records(5 + unsigned(c.pausePoints)) + header + point(52.0, 1000) + point(52.1, 1060);
        for (int i = 0; i < c.pausePoints; ++i) track += point(0, 0xFFFFFFFF, false);
        track += point(52.2, 4000) + point(52.3, 4060) + Done(6);
        TRun run;
        // A write gets one answer: the command's ACK with the whole track behind it.
        run.Line.Answers = {CommandAck + track};
        TCapabilities caps;
        // D301 points come with track protocol 301, the other layouts with 302.
        caps.Tracks = c.layout == 301 ? 301 : 302;
        caps.TrackHeaderType = c.layout == 301 ? 310 : 311;
        caps.TrackPointType = c.layout;
        TDownload d(run.Link, caps);
        ASSERT_EQ(run.Run(d, NavMsgTransfer::RequestTracks), KvErr::Ok);
        ASSERT_EQ(d.Tracks.size(), 1u);
        // The pause points are alike: the link keeps one of them, the rest count all the same.
        const std::vector<TTrackPoint> &p = d.Tracks[0].Points;
        // Seven points sent for a two-point pause come out as five: p[2] stands for the whole gap
        // and p[3] is the point at 52.2.
        ASSERT_EQ(p.size(), 5u);
        EXPECT_NEAR(p[3].LatRad * 180 / std::numbers::pi, 52.2, 1e-6);
        EXPECT_EQ(p[3].NewSegment, c.parted);
        EXPECT_FALSE(p[1].NewSegment);
        EXPECT_FALSE(p[4].NewSegment) << "the pause parts once";
        EXPECT_TRUE(std::isnan(p[2].TimeUTC)) << "the pause points' time is none";
    }
}

TEST(GarminDownload, OnlyRecordsCountAndTheProximityDistanceComesFromItsOwnTransfer) {
    TRun run;
    // Proximity transfer first: the distance is read there.
    const std::string proximity = Records(1) + Packet(Pid::PrxWptData, OldWaypoint("BUOY", 52.0, 120.0f)) + Done(17);
    // Among the waypoints: a position, satellite data, the date, a packet of unknown meaning,
    // then the second record, which is cut short.
    TBytes cut = OldWaypoint("CUT", 52.2, 75.0f);
    // Dropping the last byte leaves the second waypoint record one byte short of D101, so it is
    // skipped and reported, yet still counted.
    cut.V.pop_back();
    const std::string waypoints = Records(3) + Packet(Pid::WptData, OldWaypoint("HARBOR", 52.1, 75.0f)) +
                                  Packet(Pid::PvtData, TBytes().u32(0).u32(0)) + Packet(114, TBytes().u8(1).u8(2)) +
                                  Packet(Pid::DateTimeData, TBytes().u8(6).u8(1).u16(2026)) + Packet(200, TBytes().u8(9)) +
                                  Packet(Pid::WptData, cut) + Packet(Pid::WptData, OldWaypoint("LOCK", 52.3, 75.0f)) +
                                  Done(7);
    // The answers go in write order: the proximity transfer's command comes first, then the
    // waypoints'.
    run.Line.Answers = {CommandAck + proximity, CommandAck + waypoints};
    TCapabilities caps;
    caps.Waypoints = 100;
    caps.WaypointType = 101;
    caps.Proximity = 400;
    // Both kinds read D101, so the waypoint records carry 75 m in their bytes, and the download
    // must still leave it out of them.
    caps.ProximityType = 101;
    TDownload d(run.Link, caps);
    ASSERT_EQ(run.Run(d, NavMsgTransfer::RequestWaypoints | NavMsgTransfer::RequestProximityWaypoints), KvErr::Ok);
    ASSERT_EQ(d.ProximityWaypoints.size(), 1u);
    EXPECT_DOUBLE_EQ(d.ProximityWaypoints[0].ProximityM, 120.0);
    ASSERT_EQ(d.Waypoints.size(), 2u);
    for (const TWaypoint &w : d.Waypoints)
        EXPECT_TRUE(std::isnan(w.ProximityM)) << w.Ident << ": no distance outside the proximity transfer";
    ASSERT_EQ(d.Skipped.size(), 1u);
    EXPECT_EQ(SkippedText(d.Skipped[0]), "waypoint record 2 of 3 (layout D101): too short for its layout");
    // Records announced three; the four other packets between the records do not move the
    // position.
    EXPECT_EQ(run.Status.TransferPos, 3) << "three records counted, whatever came between them";
}

TEST(GarminDownload, ATransferThatFailsLeavesTheKindsReceivedBeforeIt) {
    const std::string waypoints = Records(1) + Packet(Pid::WptData, OldWaypoint("HARBOR", 52.1)) + Done(7);
    const std::string routes = Records(2) + Packet(Pid::RteHdr, TBytes().u8(1)) +
                               Packet(Pid::RteWptData, OldWaypoint("HARBOR", 52.1)) + Done(4);
    // Tracks: refused every time, or two points and then silence.
    const std::string halfTrack = Records(4) + Packet(Pid::TrkData, TBytes().semi(52.0).semi(5.0).u32(1000).u8(1)) +
                                  Packet(Pid::TrkData, TBytes().semi(52.1).semi(5.0).u32(1060).u8(0));
    struct Case {
        const char *name;
        std::vector<std::string> trackAnswers;
        int32_t error;
        const char *why;
    };
    const Case cases[] = {
        {"refused", {CommandNak, CommandNak, CommandNak, CommandNak}, KvErr::DeviceRequestRefused,
         "The GPS refused the request to send its tracks."},
        {"silent in the middle", {CommandAck + halfTrack}, KvErr::GPSSilent, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TRun run;
        // Waypoints and routes answer the first two commands, each behind its ACK; the track
        // answers are appended so that they meet the third command.
        run.Line.Answers = {CommandAck + waypoints, CommandAck + routes};
        run.Line.Answers.insert(run.Line.Answers.end(), c.trackAnswers.begin(), c.trackAnswers.end());
        TCapabilities caps;
        caps.Waypoints = 100;
        caps.WaypointType = 100;
        caps.Routes = 200;
        caps.RouteHeaderType = 200;
        caps.RoutePointType = 100;
        caps.Tracks = 300;
        caps.TrackPointType = 300;
        TDownload d(run.Link, caps);
        using namespace NavMsgTransfer;
        EXPECT_EQ(run.Run(d, RequestWaypoints | RequestRoutes | RequestTracks), c.error);
        EXPECT_EQ(d.ErrorText(), c.why);
        EXPECT_EQ(d.Waypoints.size(), 1u);
        ASSERT_EQ(d.Routes.size(), 1u);
        // The D200 header byte 1 becomes the route ident "1".
        EXPECT_EQ(d.Routes[0].Ident, "1");
        // Two track points arrived in the silent case, yet the cut-off kind stays empty.
        EXPECT_TRUE(d.Tracks.empty()) << "a kind cut off is not offered in part";
        // DoneStages lists the finished stages in order, and FailedStage names the one that
        // stopped the run.
        EXPECT_EQ(d.DoneStages, (std::vector<int32_t>{StageWaypoints, StageRoutes}));
        EXPECT_EQ(d.FailedStage, StageTracks);
    }
}

TEST(GarminDownload, ACapabilityArraySentBeforeTheProductDataCounts) {
    TRun run;
    TBytes array;
    // Each array entry is a tag letter and a 16-bit number; A100 followed by D108 sets the
    // waypoint layout, and A300 sets the track protocol.
    for (const auto &[tag, n] : std::vector<std::pair<char, unsigned>>{
             {'P', 0}, {'L', 1}, {'A', 10}, {'A', 100}, {'D', 108}, {'A', 300}, {'D', 300}})
        array.u8(uint8_t(tag)).u16(n);
    // The product request is acknowledged, then the array arrives before the product data; what
    // the array said must survive the product data that comes after it.
    run.Line.Answers = {EncodeAck(true, Pid::ProductRqst) + Packet(Pid::ProtocolArray, array) +
                        Packet(Pid::ProductData, TBytes().u16(999).u16(250).str("Plotter 9"))};
    TIdentity identity;
    std::string why;
    ASSERT_EQ(Identify(run.Link, identity, why), KvErr::Ok) << why;
    EXPECT_EQ(identity.Product.ProductId, 999);
    EXPECT_TRUE(identity.Capabilities.FromArray);
    EXPECT_EQ(identity.Capabilities.WaypointType, 108);
    EXPECT_EQ(identity.Capabilities.Tracks, 300);
}

}  // namespace
