// The transfer device in the vendor's binary protocol: identification on connecting, and a
// download whose records are stored once its transfers ended: all of them, or those of the
// kinds received before a transfer that failed, so that an error in the first leaves the
// database and the track list as they were.
#include "devices/GPSDevice.h"

#include "units/UnitsInternal.h"

#include "KvLibNav6/KvDeviceErrors.h"
#include "KvLibNav6/KvErrorCodes.h"
#include "KvLibNav6/KvLib.h"
#include "KvLibNav6/KvProgress.h"
#include "KvLibNav6/KvTracks.h"
#include "KvLibNav6/KvWaypoints.h"

#include <QThread>

#include <atomic>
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

int32_t StoreRoute(IWptDatabase *db, const garmin::TRoute &r, int number,
                   const std::map<std::string, IWptWaypoint *> &made) {
    int32_t err = KvErr::Ok;
    IWptRoute *route = db->NewRoute(TimeEngine().NowUTC());
    if (!route) return KvErr::Failed;
    // A route whose header did not read keeps its points under a name of its own.
    route->SetName(ToRec(r.Ident.empty() ? QStringLiteral("Route %1").arg(number) : Latin1(r.Ident)), err);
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
        // A point the receiver had no time for keeps its place without one (0), also in a
        // timed piece: the piece starts and lasts as its timed points say.
        int32_t err = KvErr::Ok;
        piece->AddPoint(Known(p.TimeUTC) ? p.TimeUTC : 0.0,
                        TGeoPoint3{p.LatRad, p.LonRad, Known(p.AltitudeM) ? p.AltitudeM : 0.0}, err);
        if (err != KvErr::Ok) return err;
        times = times || Known(p.TimeUTC);
    }
    finish();
    return KvErr::Ok;
}

const char *StageKinds(int32_t stage) {
    using namespace NavMsgTransfer;
    switch (stage) {
    case StageProximityWaypoints: return "proximity waypoints";
    case StageWaypoints: return "waypoints";
    case StageRoutes: return "routes";
    case StageTracks: return "tracks";
    default: return "data";
    }
}

// "The GPS sent its waypoints and routes, which are kept; its tracks did not arrive: why"
QString PartialText(const garmin::TDownload &download, int32_t err) {
    QString done;
    for (size_t i = 0; i < download.DoneStages.size(); ++i) {
        if (i > 0) done += i + 1 == download.DoneStages.size() ? QStringLiteral(" and ") : QStringLiteral(", ");
        done += QLatin1String(StageKinds(download.DoneStages[i]));
    }
    QString why = QString::fromStdString(download.ErrorText());
    if (why.isEmpty()) why = ToQString(*ErrorToStr(err));
    return QStringLiteral("The GPS sent its %1, which are kept; its %2 did not arrive: %3")
        .arg(done, QLatin1String(StageKinds(download.FailedStage)), why);
}

}  // namespace

int32_t TGPSDevice::GetSoftwareVersion() {
    if (!FGarmin) return 0;
    const int v = FIdentity.Product.SoftwareVersion;
    if (v <= 0) return 0;
    return int32_t(uint32_t(v / 100) << 24 | uint32_t(v % 100) << 16);
}

struct TGPSDevice::TIdentifyJob {
    std::atomic<bool> Cancel{false};
    QString Path;
    TLineSettings Line;
    garmin::TLinkTimes Times;
    // Results, read once the thread ended.
    std::unique_ptr<QSerialPort> Port;
    std::unique_ptr<garmin::TSerialLine> SerialLine;
    std::unique_ptr<garmin::TGarminLink> Link;
    garmin::TIdentity Identity;
    std::string Why;
    int32_t Err = KvErr::Ok;
    bool OpenFailed = false;
    std::unique_ptr<QThread> Thread;
};

void TGPSDevice::StartBinary(TSerialPort *port, const TLineSettings &line, DataProc connected,
                             void *connectedData, ConnectErrorProc error, void *errorData,
                             ConnectPortProc portProblem, void *portData) {
    auto job = std::make_shared<TIdentifyJob>();
    job->Path = port->Path();
    job->Line = line;
    job->Times = FLinkTimes;
    FIdentifying = job;
    TIdentifyJob *j = job.get();
    QThread *gui = QThread::currentThread();
    // The line is opened, used and closed on the worker; only a receiver that answered is
    // handed to this thread with its line.
    j->Thread.reset(QThread::create([j, gui] {
        j->Port = OpenSerialLine(j->Path, j->Line, j->Err);
        if (!j->Port) {
            j->OpenFailed = true;
            return;
        }
        j->SerialLine = std::make_unique<garmin::TSerialLine>(*j->Port);
        j->Link = std::make_unique<garmin::TGarminLink>(*j->SerialLine);
        j->Link->SetTimes(j->Times);
        j->Link->SetStopCheck([j] { return j->Cancel.load(); });
        j->Err = garmin::Identify(*j->Link, j->Identity, j->Why);
        if (j->Err != KvErr::Ok || j->Cancel) {
            j->Link.reset();
            j->SerialLine.reset();
            j->Port.reset();
            return;
        }
        j->Port->moveToThread(gui);
    }));
    QObject::connect(j->Thread.get(), &QThread::finished, FContext.get(),
                     [=, this] {
                         // A Disconnect meanwhile ended the attempt, callbacks and all.
                         if (FIdentifying != job) return;
                         job->Thread->wait();
                         FIdentifying.reset();
                         BinaryDone(job, connected, connectedData, error, errorData, portProblem, portData);
                     },
                     Qt::QueuedConnection);
    j->Thread->start();
}

void TGPSDevice::CancelIdentification() {
    if (!FIdentifying) return;
    const std::shared_ptr<TIdentifyJob> job = std::move(FIdentifying);
    job->Cancel = true;
    // The link looks at the flag between reads of at most 50 ms.
    job->Thread->wait();
}

void TGPSDevice::BinaryDone(const std::shared_ptr<TIdentifyJob> &job, DataProc connected, void *connectedData,
                            ConnectErrorProc error, void *errorData, ConnectPortProc portProblem,
                            void *portData) {
    if (job->Err == KvErr::Ok) {
        FLine = std::move(job->Port);
        FGarminLine = std::move(job->SerialLine);
        FGarmin = std::move(job->Link);
        FGarmin->SetStopCheck([this] { return FStop && FDownloading; });
        FIdentity = job->Identity;
        if (connected) connected(connectedData);
        return;
    }
    if (job->OpenFailed && portProblem) portProblem(portData, FSuspended, job->Err, true);
    Disconnect();
    FErrorText = QString::fromStdString(job->Why);
    if (error) error(errorData, job->Err);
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
    download.ProductName = FIdentity.Product.Description;
    download.ProductId = FIdentity.Product.ProductId;
    FErrorText.clear();
    status.Error = download.Run(requestFlags, status, report);
    FGarmin->SetStopCheck([this] { return FStop && FDownloading; });
    FErrorText = QString::fromStdString(download.ErrorText());
    // A later transfer that failed leaves the kinds received before it to the user.
    QString partial;
    if (status.Error != KvErr::Ok && status.Error != KvErr::Cancelled && !download.DoneStages.empty()) {
        partial = PartialText(download, status.Error);
        status.Error = KvErr::Ok;
    }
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
        int routeNumber = 0;
        for (const garmin::TRoute &r : download.Routes)
            if (err == KvErr::Ok) err = StoreRoute(db, r, ++routeNumber, made);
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
    if (status.Error == KvErr::Ok && !partial.isEmpty() && download.Skipped.empty()) {
        FErrorText = partial;
        return KvErr::DeviceRecordUnreadable;
    }
    if (status.Error == KvErr::Ok && !download.Skipped.empty()) {
        // The rest stands; the user hears which records were left out.
        constexpr size_t Listed = 5;
        const size_t n = download.Skipped.size();
        FErrorText = !partial.isEmpty() ? partial + QStringLiteral("\n") : QString();
        FErrorText += n == 1 ? QStringLiteral("One record sent by the GPS could not be read and has been left out; "
                                             "the rest of the download is kept:")
                            : QStringLiteral("%1 records sent by the GPS could not be read and have been left out; "
                                             "the rest of the download is kept:")
                                  .arg(n);
        for (size_t i = 0; i < n && i < Listed; ++i)
            FErrorText += QStringLiteral("\n- ") + QString::fromStdString(garmin::SkippedText(download.Skipped[i]));
        if (n > Listed) FErrorText += QStringLiteral("\n- and %1 more").arg(n - Listed);
        return KvErr::DeviceRecordUnreadable;
    }
    return status.Error;
}

}  // namespace kv

const TStrWRec *NavMsgGPSDeviceGetErrorText(INavMsgGPSDevice *device) {
    static const TStrWRec empty;
    auto *d = dynamic_cast<kv::TGPSDevice *>(device);
    return d ? d->GetErrorText() : &empty;
}
