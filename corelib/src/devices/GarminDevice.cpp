// The transfer device in the vendor's binary protocol: identification on connecting, and a
// download whose records are stored only once the whole download went through, so that an
// error leaves the database and the track list as they were.
#include "devices/GPSDevice.h"

#include "units/UnitsInternal.h"

#include "KvLibNav6/KvErrorCodes.h"
#include "KvLibNav6/KvLib.h"
#include "KvLibNav6/KvProgress.h"
#include "KvLibNav6/KvTracks.h"
#include "KvLibNav6/KvWaypoints.h"

#include <cmath>
#include <map>

namespace kv {

namespace {

QString Latin1(const std::string &s) {
    return QString::fromLatin1(s.data(), qsizetype(s.size())).trimmed();
}

bool Known(double v) { return !std::isnan(v); }

struct TTrackDeleter {
    void operator()(INavTrack *t) const { ObjectDelete(t); }
};

// One waypoint record as a waypoint of db; nullptr when the database refused it.
IWptWaypoint *StoreWaypoint(IWptDatabase *db, const garmin::TWaypoint &w, int32_t &err) {
    IWptWaypoint *wp = db->NewWaypoint(
        nullptr, TGeoPoint3{w.LatRad, w.LonRad, Known(w.AltitudeM) ? w.AltitudeM : 0.0}, nullptr);
    if (!wp) {
        err = KvErr::Failed;
        return nullptr;
    }
    wp->SetName(ToRec(Latin1(w.Ident)), err);
    if (err == KvErr::Ok && !w.Comment.empty()) wp->SetSubName(ToRec(Latin1(w.Comment)), err);
    if (err == KvErr::Ok && Known(w.ProximityM)) wp->SetProximity(float(w.ProximityM), err);
    if (err == KvErr::Ok && Known(w.TimeUTC)) wp->SetTime(w.TimeUTC, err);
    return wp;
}

bool SamePlace(IWptWaypoint *made, const garmin::TWaypoint &w) {
    const TGeoPoint *p = made->GetPosition();
    return p && std::fabs(p->Lat - w.LatRad) < 1e-9 && std::fabs(p->Lon - w.LonRad) < 1e-9;
}

int32_t StoreRoute(IWptDatabase *db, const garmin::TRoute &r,
                   const std::map<std::string, IWptWaypoint *> &made) {
    int32_t err = KvErr::Ok;
    IWptRoute *route = db->NewRoute(TimeEngine().NowUTC());
    if (!route) return KvErr::Failed;
    route->SetName(ToRec(Latin1(r.Ident)), err);
    for (const garmin::TWaypoint &w : r.Points) {
        if (err != KvErr::Ok) return err;
        // A point that is one of the downloaded waypoints refers to it; any other keeps the
        // receiver's name itself.
        const auto wp = made.find(w.Ident);
        if (wp != made.end() && SamePlace(wp->second, w)) {
            route->AddPointFromWaypoint(wp->second, 0, 1, err);
            continue;
        }
        IWptRoutePoint *point = route->AddPoint(TGeoPoint3{w.LatRad, w.LonRad, 0.0}, nullptr, nullptr, err);
        if (point && err == KvErr::Ok) point->SetName(ToRec(Latin1(w.Ident)), err);
    }
    return err;
}

// A track becomes one track per piece the receiver recorded: a line across the gap between
// two pieces would show a passage that was never sailed.
int32_t StoreTrack(INavTrackList *tracks, const garmin::TTrack &t, int number) {
    const QString base = t.Ident.empty() ? QStringLiteral("Track %1").arg(number) : Latin1(t.Ident);
    std::unique_ptr<INavTrack, TTrackDeleter> piece;
    int pieces = 0;
    bool times = false;
    auto finish = [&] {
        if (!piece) return;
        if (piece->GetPointCount() > 0) {
            piece->SetHasTimes(times);
            tracks->Add(piece.release());
        }
        piece.reset();
    };
    for (const garmin::TTrackPoint &p : t.Points) {
        if (!Known(p.LatRad)) continue;  // recorded without a fix
        if (!piece || (p.NewSegment && piece->GetPointCount() > 0)) {
            finish();
            piece.reset(NavTrackCreate1());
            if (!piece) return KvErr::Failed;
            ++pieces;
            piece->SetName(ToRec(pieces == 1 ? base : QStringLiteral("%1 (%2)").arg(base).arg(pieces)));
            times = false;
        }
        int32_t err = KvErr::Ok;
        piece->AddPoint(Known(p.TimeUTC) ? p.TimeUTC : 0.0,
                        TGeoPoint3{p.LatRad, p.LonRad, Known(p.AltitudeM) ? p.AltitudeM : 0.0}, err);
        if (err != KvErr::Ok) return err;
        times = times || Known(p.TimeUTC);
    }
    finish();
    return KvErr::Ok;
}

}  // namespace

int32_t TGPSDevice::GetSoftwareVersion() {
    if (!FGarmin) return 0;
    const int v = FIdentity.Product.SoftwareVersion;
    if (v <= 0) return 0;
    return int32_t(uint32_t(v / 100) << 24 | uint32_t(v % 100) << 16);
}

int32_t TGPSDevice::OpenBinary() {
    FGarminLine = std::make_unique<garmin::TSerialLine>(*FLine);
    FGarmin = std::make_unique<garmin::TGarminLink>(*FGarminLine);
    FGarmin->SetTimes(FLinkTimes);
    FGarmin->SetStopCheck([this] { return FStop && FDownloading; });
    const int32_t err = garmin::Identify(*FGarmin, FIdentity);
    if (err != KvErr::Ok) {
        FGarmin.reset();
        FGarminLine.reset();
    }
    return err;
}

int32_t TGPSDevice::DownloadBinary(IWptDatabase *db, INavTrackList *tracks, uint32_t requestFlags,
                                   TProgressEx *progress) {
    using namespace NavMsgTransfer;
    if (!FGarmin) return KvErr::GPSNotConnected;
    if (!tracks && (requestFlags & RequestTracks)) return KvErr::InvalidArgument;
    FDownloading = true;
    FStop = false;
    TNavMsgTransferStatus status;
    const uint32_t offered = FIdentity.Capabilities.DownloadFlags();
    auto wanted = [&](uint32_t request, uint32_t capability) {
        return (requestFlags & request) && (offered & capability);
    };
    const bool waypoints = wanted(RequestWaypoints, CanDownloadWaypoints) ||
                           wanted(RequestProximityWaypoints, CanDownloadProximityWaypoints);
    status.WaypointCount = waypoints ? 0 : -1;
    status.RouteCount = status.RoutePointCount = wanted(RequestRoutes, CanDownloadRoutes) ? 0 : -1;
    status.TrackCount = status.TrackPointCount = wanted(RequestTracks, CanDownloadTracks) ? 0 : -1;
    auto report = [&] { ReportTransfer(progress, status); };
    report();

    // While the link waits on the receiver (its time-outs run to seconds when the receiver
    // is silent) the caller hears from the transfer as it does between records, so that a
    // window on the caller's thread stays live and a Close there can stop the wait.
    FGarmin->SetStopCheck([&] {
        report();
        return FStop && FDownloading;
    });
    garmin::TDownload download(*FGarmin, FIdentity.Capabilities);
    status.Error = download.Run(requestFlags, status, report);
    FGarmin->SetStopCheck([this] { return FStop && FDownloading; });
    if (status.Error == KvErr::Ok) {
        // Waypoints first: route points that are downloaded waypoints refer to them.
        std::map<std::string, IWptWaypoint *> made;
        int32_t err = KvErr::Ok;
        for (const auto *list : {&download.ProximityWaypoints, &download.Waypoints})
            for (const garmin::TWaypoint &w : *list) {
                IWptWaypoint *wp = StoreWaypoint(db, w, err);
                if (err != KvErr::Ok) break;
                made[w.Ident] = wp;
            }
        for (const garmin::TRoute &r : download.Routes)
            if (err == KvErr::Ok) err = StoreRoute(db, r, made);
        int number = 0;
        for (const garmin::TTrack &t : download.Tracks)
            if (err == KvErr::Ok) err = StoreTrack(tracks, t, ++number);
        status.Error = err;
    }
    if (status.Error == KvErr::Ok) {
        status.Stage = StageFinished;
        status.TransferPos = 0;
        status.TransferMax = -1;
    }
    report();
    FDownloading = false;
    return status.Error;
}

}  // namespace kv
