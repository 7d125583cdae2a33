// The link layer of the vendor's binary protocol on byte strings: framing, DLE stuffing and
// the checksum of what is sent; cutting a stream into packets; and the ACK/NAK exchange
// with its retries and time-outs over a scripted line on a clock of its own.
#include "GarminScriptedLine.h"

#include "devices/GarminLink.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

using namespace kv::garmin;

std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(char(v));
    return s;
}

TEST(GarminLink, FramesAreStuffedAndCarryTheTwosComplementChecksum) {
    struct Case {
        const char *name;
        uint8_t id;
        std::vector<uint8_t> data;
        std::string line;
    };
    const Case cases[] = {
        {"product request, no data", 254, {}, Bytes({0x10, 0xFE, 0x00, 0x02, 0x10, 0x03})},
        {"command: start positions", 10, {49, 0}, Bytes({0x10, 0x0A, 0x02, 0x31, 0x00, 0xC3, 0x10, 0x03})},
        {"DLE in the data is doubled", 10, {0x10, 0}, Bytes({0x10, 0x0A, 0x02, 0x10, 0x10, 0x00, 0xE4, 0x10, 0x03})},
        {"DLE as the size is doubled", 35, std::vector<uint8_t>(16, 0),
         Bytes({0x10, 0x23, 0x10, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xCD, 0x10, 0x03})},
        {"DLE as the checksum is doubled", 0xF0, {}, Bytes({0x10, 0xF0, 0x00, 0x10, 0x10, 0x10, 0x03})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EncodePacket(c.id, c.data), c.line);
        // And back: the decoder gives the same packet.
        std::vector<TPacket> got;
        TPacketDecoder d;
        d.Feed(reinterpret_cast<const uint8_t *>(c.line.data()), c.line.size(),
               [&](TPacketDecoder::TResult r, const TPacket &p) {
                   EXPECT_EQ(r, TPacketDecoder::TResult::Packet);
                   got.push_back(p);
               });
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].Id, c.id);
        EXPECT_EQ(got[0].Data, c.data);
    }
    EXPECT_EQ(EncodeAck(true, 254), EncodePacket(6, {254, 0}));
    EXPECT_EQ(EncodeAck(false, 35), EncodePacket(21, {35, 0}));
}

TEST(GarminLink, DecoderFindsPacketsInNoiseAndReportsDamagedOnes) {
    const std::string good = EncodePacket(35, {1, 0x10, 3});
    std::string badSum = EncodePacket(34, {7, 8});
    badSum[badSum.size() - 3] ^= 0x01;  // the checksum byte
    const std::string cut = EncodePacket(51, {1, 2, 3, 4}).substr(0, 5);
    struct Case {
        const char *name;
        std::string stream;
        std::string results;  // P packet, C bad checksum, F broken frame, in order
        std::vector<uint8_t> ids;
        uint64_t skipped;
    };
    const Case cases[] = {
        {"noise before and between", "xyz" + good + "\r\n" + good, "PP", {35, 35}, 5},
        {"the end of a frame whose start was missed", Bytes({0x44, 0x10, 0x03}) + good, "P", {35}, 3},
        {"a wrong checksum", badSum + good, "CP", {34, 35}, 0},
        {"a frame cut off by the next one", cut + good, "FP", {51, 35}, 0},
        {"a frame cut off by its end", cut + Bytes({0x10, 0x03}) + good, "FP", {51, 35}, 0},
        {"size longer than the data", Bytes({0x10, 0x23, 0x05, 0x01, 0x10, 0x03}) + good, "FP", {35, 35}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Whole and byte by byte, with the same result.
        for (const bool bytewise : {false, true}) {
            std::string results;
            std::vector<uint8_t> ids;
            TPacketDecoder d;
            auto sink = [&](TPacketDecoder::TResult r, const TPacket &p) {
                results += r == TPacketDecoder::TResult::Packet ? 'P' : r == TPacketDecoder::TResult::BadChecksum ? 'C' : 'F';
                ids.push_back(p.Id);
            };
            const auto *bytes = reinterpret_cast<const uint8_t *>(c.stream.data());
            if (bytewise)
                for (size_t i = 0; i < c.stream.size(); ++i) d.Feed(bytes + i, 1, sink);
            else
                d.Feed(bytes, c.stream.size(), sink);
            EXPECT_EQ(results, c.results) << (bytewise ? "byte by byte" : "whole");
            EXPECT_EQ(ids, c.ids);
            EXPECT_EQ(d.SkippedBytes(), c.skipped);
        }
    }
}

TEST(GarminLink, SendIsRepeatedAfterANakOrASilenceUntilTheRetriesRunOut) {
    const std::string ack = EncodeAck(true, 10), nak = EncodeAck(false, 10);
    struct Case {
        const char *name;
        std::vector<std::string> answers;
        TLinkResult result;
        int sends;
        int64_t minTimeMs;  // on the link's clock
    };
    const Case cases[] = {
        {"acknowledged at once", {ack}, TLinkResult::Ok, 1, 0},
        {"refused once", {nak, ack}, TLinkResult::Ok, 2, 0},
        {"lost once", {"", ack}, TLinkResult::Ok, 2, 1000},
        {"the ACK of another packet does not count", {EncodeAck(true, 35), ack}, TLinkResult::Ok, 2, 1000},
        {"never answered", {}, TLinkResult::Timeout, 4, 4000},
        {"always refused", {nak, nak, nak, nak}, TLinkResult::Refused, 4, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TScriptedLine line;
        line.Answers.assign(c.answers.begin(), c.answers.end());
        TGarminLink link(line, [&line] { return line.Clock; });
        EXPECT_EQ(link.SendCommand(Cmnd::StartPvtData), c.result);
        EXPECT_EQ(line.Count(EncodePacket(10, {49, 0})), c.sends);
        EXPECT_EQ(link.Resends(), c.sends - 1);
        EXPECT_GE(line.Clock, c.minTimeMs);
        EXPECT_LT(line.Clock, c.minTimeMs + 1000);
    }
}

TEST(GarminLink, ReceivedPacketsAreAcknowledgedAndDamagedOnesAskedForAgain) {
    const std::string record = EncodePacket(35, {1, 2, 3});
    std::string damaged = record;
    damaged[4] ^= 0x40;  // a data byte
    TScriptedLine line;
    // The request is answered with its ACK and a damaged record; the NAK brings it again.
    line.Pending = damaged;
    line.Answers = {record};
    TGarminLink link(line, [&line] { return line.Clock; });
    TPacket p;
    ASSERT_EQ(link.Receive(p), TLinkResult::Ok);
    EXPECT_EQ(p.Id, 35);
    EXPECT_EQ(p.Data, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(link.NaksSent(), 1);
    EXPECT_EQ(line.Count(EncodeAck(false, 35)), 1);
    EXPECT_EQ(line.Count(EncodeAck(true, 35)), 1);

    // Nothing more arrives: the receive time-out, measured on the link's clock.
    const int64_t before = line.Clock;
    EXPECT_EQ(link.Receive(p, 2500), TLinkResult::Timeout);
    EXPECT_GE(line.Clock - before, 2500);
    EXPECT_LT(line.Clock - before, 2600);

    // Records that come in while a packet waits for its ACK are kept for the next Receive.
    line.Answers = {EncodePacket(51, {9}) + EncodeAck(true, 10)};
    EXPECT_EQ(link.SendCommand(Cmnd::StartPvtData), TLinkResult::Ok);
    ASSERT_EQ(link.Receive(p, 0), TLinkResult::Ok);
    EXPECT_EQ(p.Id, 51);

    // The owner's stop ends a wait at once.
    link.SetStopCheck([] { return true; });
    EXPECT_EQ(link.Receive(p), TLinkResult::Stopped);
}

// The receiver sends a record again when our ACK got lost on the way: acknowledged again,
// taken once. A record equal to the one before it after a new request is new, and so is one
// that differs from it.
TEST(GarminLink, ARecordResentAfterALostAckIsTakenOnce) {
    const std::string first = EncodePacket(34, {1, 2, 3}), second = EncodePacket(34, {1, 2, 4});
    struct Case {
        const char *name;
        std::string stream;
        std::vector<std::vector<uint8_t>> taken;
    };
    const Case cases[] = {
        {"resent once", first + first + second, {{1, 2, 3}, {1, 2, 4}}},
        {"resent twice", first + first + first + second, {{1, 2, 3}, {1, 2, 4}}},
        {"the same data in another packet kind", first + EncodePacket(35, {1, 2, 3}), {{1, 2, 3}, {1, 2, 3}}},
        {"a point recorded again later is not a repeat", first + second + first, {{1, 2, 3}, {1, 2, 4}, {1, 2, 3}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TScriptedLine line;
        line.Pending = c.stream;
        TGarminLink link(line, [&line] { return line.Clock; });
        std::vector<std::vector<uint8_t>> taken;
        TPacket p;
        int told = 0;  // the copies dropped, as the packets tell them
        while (link.Receive(p, 100) == TLinkResult::Ok) {
            taken.push_back(p.Data);
            told += p.Repeats + p.RepeatsOfPrevious;
        }
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(told, link.RepeatsDropped());
        EXPECT_EQ(link.RepeatsDropped(), int(c.stream.size() / first.size() - c.taken.size()));
        EXPECT_EQ(line.Count(EncodeAck(true, 34)) + line.Count(EncodeAck(true, 35)),
                  int(c.stream.size() / first.size()))
            << "every copy is acknowledged, or the receiver sends it again";
    }
    // After our next request the same record is the receiver's answer to it, not a repeat.
    TScriptedLine line;
    line.Pending = first;
    line.Answers = {EncodeAck(true, 10) + first};
    TGarminLink link(line, [&line] { return line.Clock; });
    TPacket p;
    ASSERT_EQ(link.Receive(p, 100), TLinkResult::Ok);
    ASSERT_EQ(link.SendCommand(Cmnd::TransferTrk), TLinkResult::Ok);
    EXPECT_EQ(link.Receive(p, 100), TLinkResult::Ok);
    EXPECT_EQ(link.RepeatsDropped(), 0);
}

}  // namespace
