// The vendor's binary protocol over a serial line: who the receiver is (product data,
// capabilities, unit ID) and the download of waypoints, proximity waypoints, routes and
// tracks into plain records. The transfer device stores them; detection only identifies.
// GUI thread; every call blocks until the receiver answered or its time-out passed.
#pragma once

#include "devices/GarminData.h"
#include "devices/GarminLink.h"
#include "kernel/TestApi.h"

#include "KvLibNav6/KvDevices.h"

#include <QSerialPort>

#include <functional>
#include <string>
#include <vector>

namespace kv::garmin {

// A QSerialPort as the link's line.
class TSerialLine final : public IGarminLine {
public:
    explicit TSerialLine(QSerialPort &port) : FPort(port) {}
    bool Write(const std::string &bytes) override;
    bool Read(std::string &out, int waitMs) override;

private:
    QSerialPort &FPort;
};

struct TIdentity {
    TProduct Product;
    TCapabilities Capabilities;
    uint32_t UnitID = 0;  // 0 when the receiver does not tell
};

// Product request, then what the receiver sends after its product data (further product
// texts, the capability array) and its unit ID. KvErr::Ok, GPSSilent when it never answers,
// PortProtocol when it refuses, PortRemoved when the line broke.
KVLIB_TEST_API int32_t Identify(TGarminLink &link, TIdentity &out);
// KvErr value of a link result.
int32_t LinkError(TLinkResult r);

struct TRoute {
    std::string Ident;
    std::vector<TWaypoint> Points;
};
struct TTrack {
    std::string Ident;
    std::vector<TTrackPoint> Points;  // a point with NewSegment starts a new piece
};

// One download: the transfers of the requested kinds the receiver offers, in the order
// proximity waypoints, waypoints, routes, tracks. Records are collected; a stop (the
// owner's stop check) aborts the transfer under way and keeps what arrived complete.
class KVLIB_TEST_API TDownload {
public:
    TDownload(TGarminLink &link, const TCapabilities &caps) : FLink(link), FCaps(caps) {}

    // report gets the status after every record (Stage and the counts of the kinds
    // requested; TransferPos/TransferMax within the current transfer). Returns the error
    // value: GPSSilent, PortProtocol, PortRemoved, DeviceDataLayout.
    int32_t Run(uint32_t requestFlags, TNavMsgTransferStatus &status,
                const std::function<void()> &report);
    bool Stopped() const { return FStopped; }
    // The record layout the receiver used that this library cannot read (its D number).
    int UnknownLayout() const { return FUnknownLayout; }

    std::vector<TWaypoint> ProximityWaypoints, Waypoints;
    std::vector<TRoute> Routes;
    std::vector<TTrack> Tracks;

private:
    int32_t Transfer(uint16_t command, int32_t stage, TNavMsgTransferStatus &status,
                     const std::function<void()> &report);
    // Takes one data packet of the transfer under way; an error value, or Ok.
    int32_t Take(const TPacket &p, TNavMsgTransferStatus &status);
    void Abort();

    TGarminLink &FLink;
    TCapabilities FCaps;
    bool FStopped = false;
    int FUnknownLayout = 0;
    // The route or track whose records are still arriving; kept only when complete.
    TRoute FRoute;
    TTrack FTrack;
    bool FInRoute = false, FInTrack = false;
};

}  // namespace kv::garmin
