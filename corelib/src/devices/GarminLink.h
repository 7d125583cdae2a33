// The vendor's binary protocol on a serial line, link layer: packets framed by DLE ... DLE ETX,
// every DLE inside a frame doubled, a one-byte checksum (the two's complement of the sum of
// the packet ID, the size and the data), and every data packet answered with an ACK or a NAK
// that carries the packet ID. Plain C++ without Qt: the tests drive it on byte strings, the
// transfer device, the serial port and detection over their lines. One link per line and
// thread.
#pragma once

#include "kernel/TestApi.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kv::garmin {

inline constexpr uint8_t DLE = 0x10;
inline constexpr uint8_t ETX = 0x03;

// Packet IDs of the basic link protocol and of link protocol 1.
namespace Pid {
inline constexpr uint8_t Ack = 6;
inline constexpr uint8_t CommandData = 10;
inline constexpr uint8_t XferCmplt = 12;
inline constexpr uint8_t DateTimeData = 14;
inline constexpr uint8_t Nak = 21;
inline constexpr uint8_t PrxWptData = 19;
inline constexpr uint8_t Records = 27;
inline constexpr uint8_t RteHdr = 29;
inline constexpr uint8_t RteWptData = 30;
inline constexpr uint8_t TrkData = 34;
inline constexpr uint8_t WptData = 35;
inline constexpr uint8_t UnitId = 38;
inline constexpr uint8_t PvtData = 51;
inline constexpr uint8_t RteLinkData = 98;
inline constexpr uint8_t TrkHdr = 99;
inline constexpr uint8_t ExtProductData = 248;
inline constexpr uint8_t ProtocolArray = 253;
inline constexpr uint8_t ProductRqst = 254;
inline constexpr uint8_t ProductData = 255;
}  // namespace Pid

// Commands of device command protocol 1 (a 16-bit value in a CommandData packet).
namespace Cmnd {
inline constexpr uint16_t AbortTransfer = 0;
inline constexpr uint16_t TransferPrx = 3;
inline constexpr uint16_t TransferRte = 4;
inline constexpr uint16_t TransferTrk = 6;
inline constexpr uint16_t TransferWpt = 7;
inline constexpr uint16_t TransferUnitId = 14;
inline constexpr uint16_t StartPvtData = 49;
inline constexpr uint16_t StopPvtData = 50;
}  // namespace Cmnd

struct TPacket {
    uint8_t Id = 0;
    std::vector<uint8_t> Data;
    // Copies of the packet the link took for resends and dropped: of this one before it was
    // handed out, and of the one handed out before it after that. A reader to whom two equal
    // records in a row mean something counts them back in.
    int Repeats = 0;
    int RepeatsOfPrevious = 0;
};

KVLIB_TEST_API uint8_t PacketChecksum(uint8_t id, const std::vector<uint8_t> &data);
// The bytes on the line for one packet: framing, stuffing and checksum. Data longer than 255
// bytes cannot be sent; the caller keeps within it.
KVLIB_TEST_API std::string EncodePacket(uint8_t id, const std::vector<uint8_t> &data);
// ACK or NAK of a packet: the acknowledged ID as a 16-bit value, which receivers that expect
// one byte read just as well.
KVLIB_TEST_API std::string EncodeAck(bool ack, uint8_t id);

// Cuts a byte stream into packets. Bytes between frames are skipped and counted; a frame
// whose checksum is wrong or whose framing breaks is reported with the ID it carried, so that
// the receiver can ask for it again.
class KVLIB_TEST_API TPacketDecoder {
public:
    enum class TResult : uint8_t { Packet, BadChecksum, BadFrame };
    using TSink = std::function<void(TResult, const TPacket &)>;

    void Feed(const uint8_t *data, size_t size, const TSink &sink);
    void Reset() { *this = TPacketDecoder(); }
    uint64_t SkippedBytes() const { return FSkipped; }

private:
    // The frame's id comes with the byte after its first DLE (StartDLE).
    enum class TState : uint8_t { Idle, StartDLE, Size, Data, Checksum, EndDLE, EndETX };
    // Takes one unstuffed byte of the frame body; false when the frame is broken.
    void Body(uint8_t b, const TSink &sink);
    void Broken(const TSink &sink);

    TState FState = TState::Idle;
    bool FEscape = false;  // the previous body byte was a DLE waiting for its double
    TPacket FPacket;
    size_t FSize = 0;
    uint8_t FSum = 0;
    uint64_t FSkipped = 0;
};

// What the link needs of a line: writing, and reading what arrives within a wait.
class IGarminLine {
public:
    virtual ~IGarminLine() = default;
    virtual bool Write(const std::string &bytes) = 0;
    // Appends what arrives within waitMs (less when something arrives earlier); false when
    // the line broke.
    virtual bool Read(std::string &out, int waitMs) = 0;
};

// Result of a link operation.
enum class TLinkResult : uint8_t {
    Ok,
    Timeout,   // no answer within the time-out after every retry
    Refused,   // NAK after every retry
    LineError, // the line broke (device removed, read or write failed)
    Stopped,   // the owner asked to stop
};

struct TLinkTimes {
    int AckTimeoutMs = 1000;    // how long a sent packet waits for its ACK or NAK
    int Retries = 3;            // sends after the first one
    int ReceiveTimeoutMs = 3000;  // how long a transfer waits for the next packet
};

// ACK and NAK handling over a line. The clock is milliseconds on any steady scale; the tests
// hand in one that their line advances.
class KVLIB_TEST_API TGarminLink {
public:
    explicit TGarminLink(IGarminLine &line, std::function<int64_t()> clockMs = {});

    void SetTimes(const TLinkTimes &times) { FTimes = times; }
    const TLinkTimes &Times() const { return FTimes; }
    // Polled while waiting; true ends the wait with Stopped.
    void SetStopCheck(std::function<bool()> stop) { FStop = std::move(stop); }
    const std::function<bool()> &StopCheck() const { return FStop; }

    // Sends a packet and waits for its ACK; a NAK or a silence sends it again. Data packets
    // that arrive meanwhile are acknowledged and kept for Receive; a data packet equal to the
    // one before it since the last Send is the receiver's repeat after a lost ACK and is
    // acknowledged only.
    TLinkResult Send(uint8_t id, const std::vector<uint8_t> &data = {});
    TLinkResult SendCommand(uint16_t command);
    // The next data packet, acknowledged; a damaged one is answered with a NAK and waited for
    // again. timeoutMs < 0 means the receive time-out of the times.
    TLinkResult Receive(TPacket &out, int timeoutMs = -1);
    // Grows with everything the line delivers (packets, damaged frames, skipped bytes): a
    // reader that only needs to know whether the line is alive compares two readings.
    uint64_t Activity() const { return FActivity; }

    // Counters for the tests and the log.
    int Resends() const { return FResends; }
    int NaksSent() const { return FNaksSent; }
    // Records the receiver sent again because our ACK was lost, acknowledged and not taken.
    int RepeatsDropped() const { return FRepeatsDropped; }

private:
    // Reads once (at most waitMs) and decodes; false when the line broke.
    bool Pump(int waitMs);
    int64_t Now() const;

    IGarminLine &FLine;
    std::function<int64_t()> FClock;
    std::function<bool()> FStop;
    TLinkTimes FTimes;
    TPacketDecoder FDecoder;
    std::vector<TPacket> FInbox;  // data packets not yet taken
    std::vector<std::pair<bool, uint8_t>> FAcks;  // (ack, id) answers not yet matched
    uint64_t FActivity = 0;
    int FResends = 0;
    int FNaksSent = 0;
    int FRepeatsDropped = 0;
    // The data packet taken last since our last request, to know a repeat of it.
    TPacket FLast;
    bool FHasLast = false;
    int FLateRepeats = 0;  // of the packet handed out last, since it was
};

}  // namespace kv::garmin
