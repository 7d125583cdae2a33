// The receiver side of the vendor's binary serial protocol, as a stand-in for a handheld GPS:
// it answers the product request with its product data, capability array and unit ID, sends
// its waypoints, one route and a track of several pieces when asked, and a position record
// once a second while positions are asked for. Faults are injected on request. No I/O of
// its own: the caller feeds it bytes and the time and writes what it hands back.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace garminstub {

enum class TFault : uint8_t {
    Nak,         // refuse the host's next packet with a NAK
    Drop,        // lose the host's next packet: no answer at all
    BadChecksum, // send the next record with a wrong checksum
};

struct TStubPosition {
    double LatDeg = 52.10, LonDeg = 5.05;
    double EastMps = 2.5, NorthMps = 0.0;  // how it moves each second
};

class TReceiverStub {
public:
    // write: bytes for the line; say: one line for whoever watches (the test).
    TReceiverStub(std::function<void(const std::string &)> write, std::function<void(const std::string &)> say);

    void SetStart(const TStubPosition &p) { FPosition = p; }
    // The data type it announces for its waypoints; its records stay of type 108, so another
    // number plays a receiver whose layout the host does not know.
    void SetWaypointLayout(unsigned type) { FWaypointLayout = type; }
    // How it sends its waypoints: 108 (its own), or one of the older fixed layouts 100 to 104
    // and 107.
    void SetWaypointRecord(unsigned type) { FWaypointRecord = type; }
    // 301: track header D310 and points D301; 304: header D311 and points D304, its pieces
    // parted by a pause (two points with every value invalid), two points without a fix but
    // with a heart rate in its first piece, and the second's first point without a time;
    // 300: points D300 without a header; 0: no tracks at all.
    void SetTrackLayout(unsigned type) { FTrackLayout = type; }
    // The middle waypoint goes out with its texts cut off: a record that does not read.
    void SetBadRecord(bool bad) { FBadRecord = bad; }
    // Acknowledges the product request and never answers it, sending positions four times a
    // second from the start, as a receiver left streaming does.
    void SetStreamOnly(bool stream);
    // The link and command protocols it announces (1 and 10 are the ones hosts speak).
    void SetProtocols(unsigned link, unsigned command) {
        FLinkProtocol = link;
        FCommandProtocol = command;
    }
    // An older receiver: no capability array after its product data, and that product ID.
    // For the products it knows it takes their layouts (waypoints, route header, tracks) as
    // the maker lists them; the setters above change them afterwards.
    void SetNoProtocolArray(unsigned productId);
    // The transfer command (4 routes, 6 tracks, 7 waypoints) it refuses every time, or at
    // which it falls silent: a later transfer that fails.
    void SetRefusedCommand(unsigned command) { FRefusedCommand = command; }
    void SetSilentAtCommand(unsigned command) { FSilentAtCommand = command; }
    void QueueFault(TFault f) { FFaults.push_back(f); }
    // Silent: nothing is sent and nothing received is answered, until Talk.
    void SetSilent(bool silent);

    void Receive(const uint8_t *data, size_t size);
    // Called often with a steady clock in milliseconds: resends, and one position a second.
    void Tick(int64_t nowMs);

private:
    struct TOut {
        uint8_t Id;
        std::vector<uint8_t> Data;
    };
    void Frame(uint8_t id, const std::vector<uint8_t> &data, bool damaged = false);
    void HandlePacket(uint8_t id, const std::vector<uint8_t> &data);
    void Command(uint16_t command);
    void Queue(uint8_t id, std::vector<uint8_t> data) { FQueue.push_back({id, std::move(data)}); }
    void SendNext(int64_t nowMs);
    void QueueWaypoints(uint16_t transfer);
    std::vector<uint8_t> Waypoint(size_t index) const;
    void QueueRoute();
    void QueueTrack();
    void SendPosition();

    std::function<void(const std::string &)> FWrite, FSay;
    std::deque<TFault> FFaults;
    TStubPosition FPosition;
    unsigned FWaypointLayout = 108, FWaypointRecord = 108, FTrackLayout = 301, FRouteHeader = 202;
    unsigned FRefusedCommand = 0, FSilentAtCommand = 0;
    unsigned FLinkProtocol = 1, FCommandProtocol = 10, FProductId = 0x0143;
    bool FBadRecord = false, FStreamOnly = false, FNoArray = false;
    int FPositionEveryMs = 1000;
    bool FSilent = false;
    bool FPositions = false;
    int64_t FNow = 0, FNextPosition = 0;

    // Records wait for the host's ACK one at a time; a NAK or a silence sends one again.
    std::deque<TOut> FQueue;
    bool FAwaiting = false;
    int64_t FAckDeadline = 0;
    int FTries = 0;

    // Receiving: the frame under way.
    std::vector<uint8_t> FFrame;
    bool FInFrame = false, FAfterDLE = false;
};

}  // namespace garminstub
