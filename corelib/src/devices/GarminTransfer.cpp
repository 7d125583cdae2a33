// Identification and download over the vendor's binary protocol.
#include "devices/GarminTransfer.h"

#include "KvLibNav6/KvErrorCodes.h"

#include <QLoggingCategory>

namespace kv::garmin {

namespace {

Q_LOGGING_CATEGORY(LogGarminTransfer, "marivo.garmin")

// After the product data a receiver sends its further texts and capabilities at once.
constexpr int AfterProductMs = 600;
constexpr int UnitIdWaitMs = 1000;

int32_t DecodeError(TDecode d) {
    return d == TDecode::UnknownLayout ? KvErr::DeviceDataLayout : KvErr::PortProtocol;
}

}  // namespace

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
    case TLinkResult::Refused: return KvErr::PortProtocol;
    case TLinkResult::LineError: return KvErr::PortRemoved;
    case TLinkResult::Stopped: return KvErr::Cancelled;
    }
    return KvErr::Failed;
}

int32_t Identify(TGarminLink &link, TIdentity &out) {
    out = TIdentity();
    TLinkResult r = link.Send(Pid::ProductRqst);
    if (r != TLinkResult::Ok) return LinkError(r);
    TPacket p;
    do {
        // A receiver left streaming positions sends those first.
        r = link.Receive(p);
        if (r != TLinkResult::Ok) return LinkError(r);
    } while (p.Id != Pid::ProductData);
    if (!ParseProduct(p.Data, out.Product)) return KvErr::PortProtocol;
    out.Capabilities = DefaultCapabilities();
    while (link.Receive(p, AfterProductMs) == TLinkResult::Ok) {
        if (p.Id == Pid::ProtocolArray) {
            out.Capabilities = CapabilitiesFromArray(p.Data);
            break;
        }
    }
    // Receivers that do not know the unit ID request refuse it: asked once, without retries.
    const TLinkTimes times = link.Times();
    TLinkTimes once = times;
    once.Retries = 0;
    link.SetTimes(once);
    if (link.SendCommand(Cmnd::TransferUnitId) == TLinkResult::Ok) {
        while (link.Receive(p, UnitIdWaitMs) == TLinkResult::Ok) {
            if (p.Id == Pid::UnitId && p.Data.size() >= 4) {
                out.UnitID = uint32_t(p.Data[0]) | uint32_t(p.Data[1]) << 8 |
                             uint32_t(p.Data[2]) << 16 | uint32_t(p.Data[3]) << 24;
                break;
            }
        }
    }
    link.SetTimes(times);
    qCInfo(LogGarminTransfer, "receiver %u \"%s\" v%d, unit %u, capabilities %s", out.Product.ProductId,
           out.Product.Description.c_str(), out.Product.SoftwareVersion, out.UnitID,
           out.Capabilities.FromArray ? "announced" : "assumed");
    return KvErr::Ok;
}

void TDownload::Abort() {
    // Sent even when the stop came from the owner: the receiver must stop sending.
    const std::function<bool()> stop = FLink.StopCheck();
    FLink.SetStopCheck({});
    FLink.SendCommand(Cmnd::AbortTransfer);
    FLink.SetStopCheck(stop);
    FInRoute = FInTrack = false;
}

int32_t TDownload::Take(const TPacket &p, TNavMsgTransferStatus &status) {
    TDecode d = TDecode::Ok;
    int layout = 0;
    switch (p.Id) {
    case Pid::WptData:
    case Pid::PrxWptData: {
        const bool prx = p.Id == Pid::PrxWptData;
        layout = prx ? FCaps.ProximityType : FCaps.WaypointType;
        TWaypoint w;
        d = DecodeWaypoint(layout, p.Data, w);
        if (d != TDecode::Ok) break;
        (prx ? ProximityWaypoints : Waypoints).push_back(std::move(w));
        status.WaypointCount = int32_t(ProximityWaypoints.size() + Waypoints.size());
        break;
    }
    case Pid::RteHdr: {
        if (FInRoute) Routes.push_back(std::move(FRoute));
        layout = FCaps.RouteHeaderType;
        TRouteHeader h;
        d = DecodeRouteHeader(layout, p.Data, h);
        if (d != TDecode::Ok) break;
        FRoute = TRoute();
        FRoute.Ident = h.Ident;
        FInRoute = true;
        status.RouteCount = int32_t(Routes.size()) + 1;
        break;
    }
    case Pid::RteWptData: {
        layout = FCaps.RoutePointType;
        TWaypoint w;
        d = DecodeWaypoint(layout, p.Data, w);
        if (d != TDecode::Ok) break;
        if (!FInRoute) return KvErr::PortProtocol;  // a point before any route header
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
        if (d != TDecode::Ok) break;
        FTrack = TTrack();
        FTrack.Ident = h.Ident;
        FInTrack = true;
        status.TrackCount = int32_t(Tracks.size()) + 1;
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
            status.TrackCount = int32_t(Tracks.size()) + 1;
        }
        FTrack.Points.push_back(pt);
        ++status.TrackPointCount;
        break;
    }
    default:
        return KvErr::Ok;  // positions or other packets a receiver interleaves
    }
    if (d == TDecode::Ok) return KvErr::Ok;
    if (d == TDecode::UnknownLayout) FUnknownLayout = layout;
    qCWarning(LogGarminTransfer, "packet %u in layout D%d: %s", unsigned(p.Id), layout,
              d == TDecode::UnknownLayout ? "layout not known" : "record too short");
    return DecodeError(d);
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
        if (p.Id == Pid::PvtData) continue;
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
        if (const int32_t err = Transfer(step.Command, step.Stage, status, report)) return err;
        if (FStopped) break;
    }
    return KvErr::Ok;
}

}  // namespace kv::garmin
