// Identification and download over the vendor's binary protocol.
#include "devices/GarminTransfer.h"

#include "KvLibNav6/KvDeviceErrors.h"
#include "KvLibNav6/KvErrorCodes.h"

#include <QLoggingCategory>

#include <chrono>
#include <cmath>

namespace kv::garmin {

namespace {

Q_LOGGING_CATEGORY(LogGarminTransfer, "marivo.garmin")

// After the product data a receiver sends its further texts and capabilities at once.
constexpr int AfterProductMs = 600;
constexpr int UnitIdWaitMs = 1000;
// The abort at a stop waits this long for its ACK, once: a silent receiver must not hold
// the window that asked to stop.
constexpr int AbortAckMs = 250;

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

const char *RecordKind(uint8_t id) {
    switch (id) {
    case Pid::WptData: return "waypoint";
    case Pid::PrxWptData: return "proximity waypoint";
    case Pid::RteHdr: return "route header";
    case Pid::RteWptData: return "route point";
    case Pid::TrkHdr: return "track header";
    case Pid::TrkData: return "track point";
    default: return "record";
    }
}

const char *TransferName(uint16_t command) {
    switch (command) {
    case Cmnd::TransferPrx: return "its proximity waypoints";
    case Cmnd::TransferWpt: return "its waypoints";
    case Cmnd::TransferRte: return "its routes";
    case Cmnd::TransferTrk: return "its tracks";
    default: return "its data";
    }
}

// Puts the link's stop check and times back when identification or an abort ends.
class TLinkState {
public:
    explicit TLinkState(TGarminLink &link) : FLink(link), FStop(link.StopCheck()), FTimes(link.Times()) {}
    ~TLinkState() {
        FLink.SetStopCheck(FStop);
        FLink.SetTimes(FTimes);
    }
    const std::function<bool()> &Stop() const { return FStop; }

private:
    TGarminLink &FLink;
    std::function<bool()> FStop;
    TLinkTimes FTimes;
};

}  // namespace

std::string SkippedText(const TSkippedRecord &r) {
    std::string text = std::string(RecordKind(r.PacketId)) + " record " + std::to_string(r.Number);
    if (r.Of > 0) text += " of " + std::to_string(r.Of);
    if (r.Layout > 0) text += " (layout D" + std::to_string(r.Layout) + ")";
    return text + ": " + (r.Reason.empty() ? DecodeText(r.Why) : r.Reason);
}

bool TSerialLine::Write(const std::string &bytes) {
    if (FPort.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) return false;
    FPort.waitForBytesWritten(1000);
    return FPort.error() != QSerialPort::ResourceError && FPort.error() != QSerialPort::WriteError;
}

bool TSerialLine::Read(std::string &out, int waitMs) {
    if (FPort.bytesAvailable() == 0 && waitMs > 0) FPort.waitForReadyRead(waitMs);
    const QByteArray data = FPort.readAll();
    out.append(data.constData(), size_t(data.size()));
    if (FPort.error() == QSerialPort::ResourceError || FPort.error() == QSerialPort::ReadError)
        return false;
    FPort.clearError();
    return true;
}

int32_t LinkError(TLinkResult r) {
    switch (r) {
    case TLinkResult::Ok: return KvErr::Ok;
    case TLinkResult::Timeout: return KvErr::GPSSilent;
    case TLinkResult::Refused: return KvErr::DeviceRequestRefused;
    case TLinkResult::LineError: return KvErr::PortRemoved;
    case TLinkResult::Stopped: return KvErr::Cancelled;
    }
    return KvErr::Failed;
}

int32_t Identify(TGarminLink &link, TIdentity &out, std::string &why, int totalMs) {
    out = TIdentity();
    why.clear();
    const TLinkState state(link);
    const std::function<bool()> &stop = state.Stop();
    // One deadline for all of it: a receiver that keeps sending other packets (positions
    // it was left streaming) must not hold identification by that.
    const int64_t deadline = NowMs() + totalMs;
    bool late = false;
    link.SetStopCheck([&] {
        if (stop && stop()) return true;
        late = NowMs() >= deadline;
        return late;
    });
    const uint64_t before = link.Activity();
    auto failed = [&](TLinkResult r, const char *request) -> int32_t {
        if (r == TLinkResult::Stopped && !late) return KvErr::Cancelled;
        if (r == TLinkResult::Refused) {
            why = std::string("The GPS refused the request for ") + request + ".";
            return KvErr::DeviceRequestRefused;
        }
        if (r == TLinkResult::LineError) return KvErr::PortRemoved;
        if (link.Activity() == before) return KvErr::GPSSilent;
        why = "The GPS sends data but has not answered the request for its product data within " +
              std::to_string((totalMs + 999) / 1000) + " seconds.";
        return KvErr::DeviceNoIdentity;
    };

    TLinkResult r = link.Send(Pid::ProductRqst);
    if (r != TLinkResult::Ok) return failed(r, "its product data");
    TPacket p;
    bool announced = false;
    do {
        // A receiver left streaming positions sends those first; one that sends its
        // capabilities before its product data still announced them.
        r = link.Receive(p);
        if (r != TLinkResult::Ok) return failed(r, "its product data");
        if (p.Id == Pid::ProtocolArray) {
            out.Capabilities = CapabilitiesFromArray(p.Data);
            announced = true;
        }
    } while (p.Id != Pid::ProductData);
    if (!ParseProduct(p.Data, out.Product)) {
        why = "The product data the GPS sent are too short to read.";
        return KvErr::DeviceNoIdentity;
    }
    while (!announced && !late && link.Receive(p, AfterProductMs) == TLinkResult::Ok) {
        if (p.Id == Pid::ProtocolArray) {
            out.Capabilities = CapabilitiesFromArray(p.Data);
            announced = true;
            break;
        }
    }
    if (stop && stop()) return KvErr::Cancelled;
    if (!announced) out.Capabilities = CapabilitiesOfProduct(out.Product);
    const std::string protocol = UnsupportedProtocol(out.Capabilities);
    if (!protocol.empty()) {
        why = "The GPS \"" + out.Product.Description + "\" uses " +
              (protocol[0] == 'L' ? "link protocol " : "command protocol ") + protocol +
              ", which this program does not support.";
        qCInfo(LogGarminTransfer, "receiver %u speaks %s: not supported", out.Product.ProductId, protocol.c_str());
        return KvErr::DeviceProtocolUnsupported;
    }
    // Receivers that do not know the unit ID request refuse it: asked once, without retries,
    // and only within what is left of the deadline.
    TLinkTimes once = link.Times();
    once.Retries = 0;
    link.SetTimes(once);
    if (!late && link.SendCommand(Cmnd::TransferUnitId) == TLinkResult::Ok) {
        while (link.Receive(p, UnitIdWaitMs) == TLinkResult::Ok) {
            if (p.Id == Pid::UnitId && p.Data.size() >= 4) {
                out.UnitID = uint32_t(p.Data[0]) | uint32_t(p.Data[1]) << 8 |
                             uint32_t(p.Data[2]) << 16 | uint32_t(p.Data[3]) << 24;
                break;
            }
        }
    }
    if (stop && stop()) return KvErr::Cancelled;
    qCInfo(LogGarminTransfer, "receiver %u \"%s\" v%d, unit %u, capabilities %s", out.Product.ProductId,
           out.Product.Description.c_str(), out.Product.SoftwareVersion, out.UnitID,
           announced ? "announced" : out.Capabilities.FromProductTable ? "from the product table" : "assumed");
    return KvErr::Ok;
}

void TDownload::Abort() {
    // Sent even when the stop came from the owner, so that the receiver stops sending; but
    // once and briefly, since a receiver that went silent will not answer it.
    const TLinkState state(FLink);
    TLinkTimes brief = FLink.Times();
    brief.Retries = 0;
    brief.AckTimeoutMs = AbortAckMs;
    FLink.SetTimes(brief);
    FLink.SetStopCheck({});
    FLink.SendCommand(Cmnd::AbortTransfer);
    FInRoute = FInTrack = false;
}

bool TDownload::IsRecord(uint8_t id) {
    switch (id) {
    case Pid::WptData:
    case Pid::PrxWptData:
    case Pid::RteHdr:
    case Pid::RteWptData:
    case Pid::RteLinkData:
    case Pid::TrkHdr:
    case Pid::TrkData: return true;
    default: return false;
    }
}

int32_t TDownload::Take(const TPacket &p, TNavMsgTransferStatus &status) {
    TDecode d = TDecode::Ok;
    int layout = 0;
    std::string reason;
    switch (p.Id) {
    case Pid::WptData:
    case Pid::PrxWptData: {
        const bool prx = p.Id == Pid::PrxWptData;
        layout = prx ? FCaps.ProximityType : FCaps.WaypointType;
        TWaypoint w;
        d = DecodeWaypoint(layout, p.Data, w);
        if (d != TDecode::Ok) break;
        // Layouts shared with the proximity transfer hold a distance there only.
        if (!prx) w.ProximityM = Unknown;
        (prx ? ProximityWaypoints : Waypoints).push_back(std::move(w));
        status.WaypointCount = int32_t(ProximityWaypoints.size() + Waypoints.size());
        break;
    }
    case Pid::RteHdr: {
        if (FInRoute) Routes.push_back(std::move(FRoute));
        layout = FCaps.RouteHeaderType;
        TRouteHeader h;
        d = DecodeRouteHeader(layout, p.Data, h);
        // The route's points still come: kept as a route without a name.
        FRoute = TRoute();
        FRoute.Ident = d == TDecode::Ok ? h.Ident : std::string();
        FInRoute = d != TDecode::UnknownLayout;
        if (FInRoute) status.RouteCount = int32_t(Routes.size()) + 1;
        break;
    }
    case Pid::RteWptData: {
        layout = FCaps.RoutePointType;
        TWaypoint w;
        d = DecodeWaypoint(layout, p.Data, w);
        if (d != TDecode::Ok) break;
        if (!FInRoute) {
            reason = "a route point before its route header";
            break;
        }
        FRoute.Points.push_back(std::move(w));
        ++status.RoutePointCount;
        break;
    }
    case Pid::RteLinkData:
        break;  // how the receiver routes between two points: nothing the program keeps
    case Pid::TrkHdr: {
        if (FInTrack) Tracks.push_back(std::move(FTrack));
        layout = FCaps.TrackHeaderType;
        TTrackHeader h;
        d = DecodeTrackHeader(layout, p.Data, h);
        FTrack = TTrack();
        FTrack.Ident = d == TDecode::Ok ? h.Ident : std::string();
        FInTrack = d != TDecode::UnknownLayout;
        FPauseMarks = 0;
        FPaused = false;
        if (FInTrack) status.TrackCount = int32_t(Tracks.size()) + 1;
        break;
    }
    case Pid::TrkData: {
        layout = FCaps.TrackPointType;
        TTrackPoint pt;
        d = DecodeTrackPoint(layout, p.Data, pt);
        if (d != TDecode::Ok) break;
        if (!FInTrack) {
            // Receivers without track headers send one log.
            FTrack = TTrack();
            FInTrack = true;
            FPauseMarks = 0;
            FPaused = false;
            status.TrackCount = int32_t(Tracks.size()) + 1;
        }
        // Fitness layouts have no piece flag: as their layouts are published, two points in a
        // row with every value invalid (position, altitude, heart rate; distance and cadence
        // in D304) mark a pause, and the next point with a position begins a new piece. A
        // point that lost only its fix (heart rate or altitude still measured) is no pause:
        // the receiver went on recording. The points of a pause are alike to the byte, so the
        // link takes the second for a resend of the first: the copies it dropped count as well.
        if (layout == 303 || layout == 304) {
            if (FPauseMarks > 0) FPauseMarks += p.RepeatsOfPrevious;
            if (pt.PauseMark) {
                FPauseMarks += 1 + p.Repeats;
            } else {
                if (FPauseMarks >= 2) FPaused = true;
                FPauseMarks = 0;
            }
            if (FPaused && !std::isnan(pt.LatRad)) {
                pt.NewSegment = true;
                FPaused = false;
            }
        }
        FTrack.Points.push_back(pt);
        ++status.TrackPointCount;
        break;
    }
    default:
        return KvErr::Ok;  // not a record: IsRecord keeps these out
    }
    if (d == TDecode::Ok && reason.empty()) return KvErr::Ok;
    qCWarning(LogGarminTransfer, "packet %u in layout D%d: %s", unsigned(p.Id), layout,
              reason.empty() ? DecodeText(d) : reason.c_str());
    if (d == TDecode::UnknownLayout || d == TDecode::Ambiguous) {
        // Every record of the kind is in that layout: nothing of it can be read.
        FUnknownLayout = layout;
        if (d == TDecode::Ambiguous) {
            FErrorText = "The GPS \"" + ProductName + "\" (product " + std::to_string(ProductId) +
                         ") announces no record layouts, and its " + std::to_string(p.Data.size()) +
                         "-byte " + RecordKind(p.Id) +
                         " records fit more than one of the published layouts; this program cannot tell which.";
            return KvErr::DeviceProtocolUnsupported;
        }
        return KvErr::DeviceDataLayout;
    }
    TSkippedRecord skipped;
    skipped.PacketId = p.Id;
    skipped.Number = status.TransferPos + 1;
    skipped.Of = status.TransferMax;
    skipped.Layout = layout;
    skipped.Why = d;
    skipped.Reason = reason;
    Skipped.push_back(skipped);
    return KvErr::Ok;
}

int32_t TDownload::Transfer(uint16_t command, int32_t stage, TNavMsgTransferStatus &status,
                            const std::function<void()> &report) {
    status.Stage = stage;
    status.TransferPos = 0;
    status.TransferMax = -1;
    report();
    TLinkResult r = FLink.SendCommand(command);
    if (r == TLinkResult::Stopped) {
        FStopped = true;
        return KvErr::Ok;
    }
    if (r == TLinkResult::Refused) FErrorText = std::string("The GPS refused the request to send ") + TransferName(command) + ".";
    if (r != TLinkResult::Ok) return LinkError(r);
    while (true) {
        TPacket p;
        r = FLink.Receive(p);
        if (r == TLinkResult::Stopped) {
            Abort();
            FStopped = true;
            return KvErr::Ok;
        }
        if (r != TLinkResult::Ok) {
            FInRoute = FInTrack = false;
            return LinkError(r);
        }
        if (p.Id == Pid::Records) {
            status.TransferMax = p.Data.size() >= 2 ? int32_t(p.Data[0] | (p.Data[1] << 8)) : -1;
            report();
            continue;
        }
        if (p.Id == Pid::XferCmplt) {
            if (FInRoute) Routes.push_back(std::move(FRoute));
            if (FInTrack) Tracks.push_back(std::move(FTrack));
            FInRoute = FInTrack = false;
            return KvErr::Ok;
        }
        // Positions, satellite data, the date and packets of unknown meaning a receiver
        // sends meanwhile are not among the records it announced.
        if (!IsRecord(p.Id)) continue;
        if (const int32_t err = Take(p, status)) {
            Abort();
            return err;
        }
        ++status.TransferPos;
        report();
    }
}

int32_t TDownload::Run(uint32_t requestFlags, TNavMsgTransferStatus &status,
                       const std::function<void()> &report) {
    using namespace NavMsgTransfer;
    const uint32_t offered = FCaps.DownloadFlags();
    struct TStep {
        uint32_t Request, Capability;
        uint16_t Command;
        int32_t Stage;
    };
    const TStep steps[] = {
        {RequestProximityWaypoints, CanDownloadProximityWaypoints, Cmnd::TransferPrx, StageProximityWaypoints},
        {RequestWaypoints, CanDownloadWaypoints, Cmnd::TransferWpt, StageWaypoints},
        {RequestRoutes, CanDownloadRoutes, Cmnd::TransferRte, StageRoutes},
        {RequestTracks, CanDownloadTracks, Cmnd::TransferTrk, StageTracks},
    };
    for (const TStep &step : steps) {
        if (!(requestFlags & step.Request) || !(offered & step.Capability)) continue;
        const size_t skippedBefore = Skipped.size();
        if (const int32_t err = Transfer(step.Command, step.Stage, status, report)) {
            // What the failed transfer brought is incomplete and goes; the kinds received
            // before it stay for the owner to keep.
            FailedStage = step.Stage;
            Skipped.resize(skippedBefore);
            switch (step.Stage) {
            case StageProximityWaypoints: ProximityWaypoints.clear(); break;
            case StageWaypoints: Waypoints.clear(); break;
            case StageRoutes: Routes.clear(); break;
            default: Tracks.clear(); break;
            }
            return err;
        }
        if (FStopped) break;
        DoneStages.push_back(step.Stage);
    }
    return KvErr::Ok;
}

}  // namespace kv::garmin
