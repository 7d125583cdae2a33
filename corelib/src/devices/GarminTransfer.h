// The vendor's binary protocol over a serial line: who the receiver is (product data,
// capabilities, unit ID) and the download of waypoints, proximity waypoints, routes and
// tracks into plain records. The transfer device stores them; detection only identifies.
// Every call blocks until the receiver answered or its time-out passed, polling the link's
// stop check meanwhile; identification runs on a worker thread, the download on the thread
// whose progress callback keeps the window live.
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
class KVLIB_TEST_API TSerialLine final : public IGarminLine {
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

// How long identification may take in all, whatever the receiver sends meanwhile.
inline constexpr int IdentifyMs = 4000;

// Product request, then what the receiver sends after its product data (further product
// texts, the capability array) and its unit ID, all within totalMs. KvErr::Ok; GPSSilent
// when it never answers, DeviceNoIdentity when it sends other things but never its product
// data, DeviceRequestRefused when it refuses the request, DeviceProtocolUnsupported when it
// speaks another link or command protocol, PortRemoved when the line broke, Cancelled when
// the link's stop check ended it. why gets the words for the user.
KVLIB_TEST_API int32_t Identify(TGarminLink &link, TIdentity &out, std::string &why, int totalMs = IdentifyMs);
// KvErr value of a link result.
int32_t LinkError(TLinkResult r);

// A record of a download that did not read: left out, and told.
struct TSkippedRecord {
    uint8_t PacketId = 0;
    int Number = 0;  // its place among the records of its transfer, from 1
    int Of = -1;     // the records the transfer announced; -1 when it announced none
    int Layout = 0;
    TDecode Why = TDecode::Ok;
    std::string Reason;  // when Why does not tell it
};
// "waypoint record 2 of 3 (layout D108): a text not ended".
KVLIB_TEST_API std::string SkippedText(const TSkippedRecord &r);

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
    // value: GPSSilent, DeviceRequestRefused, PortRemoved, DeviceDataLayout; the transfers
    // before the failed one keep their records (DoneStages, FailedStage). A record that
    // does not read is left out and listed in Skipped; the rest goes on.
    int32_t Run(uint32_t requestFlags, TNavMsgTransferStatus &status,
                const std::function<void()> &report);
    bool Stopped() const { return FStopped; }
    // The record layout the receiver used that this library cannot read (its D number).
    int UnknownLayout() const { return FUnknownLayout; }
    // Words for the user on the error Run returned.
    const std::string &ErrorText() const { return FErrorText; }
    std::vector<TSkippedRecord> Skipped;
    // The receiver, to name it when its records cannot be told apart.
    std::string ProductName;
    unsigned ProductId = 0;

    std::vector<TWaypoint> ProximityWaypoints, Waypoints;
    std::vector<TRoute> Routes;
    std::vector<TTrack> Tracks;
    // The stages whose transfers went through, in order; after an error, the stage whose
    // transfer failed (its records are dropped, those of the stages before it kept).
    std::vector<int32_t> DoneStages;
    int32_t FailedStage = 0;
    // The packets that count among the records a transfer announces.
    static bool IsRecord(uint8_t id);

private:
    int32_t Transfer(uint16_t command, int32_t stage, TNavMsgTransferStatus &status,
                     const std::function<void()> &report);
    // Takes one data packet of the transfer under way; an error value, or Ok.
    int32_t Take(const TPacket &p, TNavMsgTransferStatus &status);
    // Tells the receiver to stop sending, waiting briefly for its answer.
    void Abort();

    TGarminLink &FLink;
    TCapabilities FCaps;
    bool FStopped = false;
    int FUnknownLayout = 0;
    std::string FErrorText;
    // The route or track whose records are still arriving; kept only when complete.
    TRoute FRoute;
    TTrack FTrack;
    bool FInRoute = false, FInTrack = false;
    // In the track under way: pause marks in a row, and whether a pause was marked since
    // the last point with a position.
    int FPauseMarks = 0;
    bool FPaused = false;
};

}  // namespace kv::garmin
