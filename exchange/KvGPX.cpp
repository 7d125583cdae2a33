#include "exchange/KvGPX.h"

#include "base/files/KvFiles.h"
#include "base/kvlib/KvErrors.h"
#include "base/kvlib/KvLib.h"
#include "base/strings/KvStrUtils.h"
#include "base/waypoints/KvWaypoints.h"
#include "exchange/KvGPXParallel.h"
#include "exchange/KvGPXParser.h"

#include <KvLibNav6/KvLib.h>
#include <KvLibNav6/KvTracks.h>
#include <KvLibNav6/KvWaypoints.h>

#include <QFile>
#include <QFileInfo>
#include <deque>
#include <future>
#include <memory>

namespace {

constexpr uint32_t RouteColour = 0xFF9C2DB0u;

// The track file of a kept track: its points packed and written. Any thread: the track is
// the job's own and the file was made for it. The library's error, 0 when written.
int32_t WriteTrackFile(const TGPXTrack &t, const QString &file) {
    TNavPtr<INavTrack> track(NavTrackCreate1());
    track->SetHasTimes(t.HasTimes);
    if (t.FromRoute) track->SetColor(RouteColour);
    NavTrackSetName(track.get(), t.Name);
    for (const TGPXTrackPoint &p : t.Points) {
        int32_t ignored = 0;
        track->AddPoint(p.Time, TGeoPoint3{p.Lat, p.Lon, 0.0}, ignored);
    }
    int32_t err = 0;
    NavTrackSaveToFile(track.get(), file, err);
    return err;
}

// One read: the base name and running number of unnamed items, and what was written.
// Track files are packed and written on worker threads while the file is still being read
// (a track's distance alone is a geodesic per point, and every file is synced); their
// names are chosen here, in document order, so they are the names one by one would give.
class TGPXReader {
public:
    TGPXReader(const QString &file, IWptManager *manager, IWptDatabase *database, TDateTime creationTime,
               const QString &targetFolder, QStringList &trackFiles, int32_t &invalidCount)
        : FBaseName(QFileInfo(file).completeBaseName()), FManager(manager), FDatabase(database),
          FCreationTime(creationTime), FFolder(targetFolder), FTrackFiles(trackFiles), FInvalid(invalidCount) {}

    void Waypoint(TGPXWaypoint &&w);
    void Route(TGPXRoute &&r);
    void Track(TGPXTrack &&t);
    // Waits for the track files still being written; those that failed are counted invalid
    // and removed from the list.
    void Finish();
    // Removes the track files written so far.
    void RemoveWritten();

private:
    QString NextUnnamed();
    // Takes the result of the oldest file being written.
    void FinishOldest();

    struct TJob {
        QString File;
        int64_t Points = 0;
        std::future<int32_t> Err;
    };

    QString FBaseName;
    int FRunning = 0;
    IWptManager *FManager;
    IWptDatabase *FDatabase;
    TDateTime FCreationTime;
    QString FFolder;
    QStringList &FTrackFiles;
    int32_t &FInvalid;
    // Files being written, oldest first; the futures wait for their jobs when destroyed.
    std::deque<TJob> FJobs;
    // The points the jobs hold; they are bounded, not the jobs: a small track's job mostly
    // waits for the disk to sync its file, so many of them run at once.
    int64_t FPointsInFlight = 0;
    static constexpr int64_t MaxPointsInFlight = 400000;
    static constexpr size_t MaxJobs = 64;
};

QString TGPXReader::NextUnnamed() {
    const QString name = FRunning == 0 ? FBaseName : QStringLiteral("%1 (%2)").arg(FBaseName).arg(FRunning);
    ++FRunning;
    return name;
}

void TGPXReader::Waypoint(TGPXWaypoint &&w) {
    IWptWaypoint *waypoint =
        FDatabase->NewWaypoint(nullptr, TGeoPoint3{w.Lat, w.Lon, w.Ele}, FManager->GetDefaultWaypointType());
    if (!waypoint) throw Exception(QStringLiteral("The waypoint cannot be made"));
    int32_t err = 0;
    WptObjectSetName(waypoint, w.Name, err);
    RaiseIfError(err);
    WptWaypointSetSubName(waypoint, w.SubName, err);
    RaiseIfError(err);
    waypoint->SetTime(w.Time, err);
    RaiseIfError(err);
}

void TGPXReader::Route(TGPXRoute &&r) {
    IWptRoute *route = FDatabase->NewRoute(FCreationTime);
    if (!route) throw Exception(QStringLiteral("The route cannot be made"));
    int32_t err = 0;
    if (!r.Name.isEmpty()) {
        WptObjectSetName(route, r.Name, err);
        RaiseIfError(err);
    }
    for (const TGPXRoutePoint &p : r.Points) {
        IWptRoutePoint *point = route->AddPoint(TGeoPoint3{p.Lat, p.Lon, p.Ele}, nullptr, nullptr, err);
        RaiseIfError(err);
        point->SetRadius(50.0f, err);
        RaiseIfError(err);
        WptRoutePointSetName(point, p.Name, err);
        RaiseIfError(err);
    }
    if (WptObjectGetName(route).isEmpty()) {
        int32_t ignored = 0;
        WptObjectSetName(route, NextUnnamed(), ignored);
    }
}

void TGPXReader::Track(TGPXTrack &&t) {
    if (t.Points.size() < 2) {
        ++FInvalid;
        return;
    }
    if (t.Name.isEmpty()) t.Name = NextUnnamed();
    // The file is made only now, for a track that is kept.
    int32_t err = 0;
    QString created;
    FileCreateUnique(FFolder, FileNameReplaceInvalidChars(t.Name) + QStringLiteral(".trk"), err, created);
    if (err != 0) {
        ++FInvalid;
        return;
    }
    // Each track in flight holds its points until written.
    const auto points = int64_t(t.Points.size());
    while (!FJobs.empty() && (FJobs.size() >= MaxJobs || FPointsInFlight + points > MaxPointsInFlight))
        FinishOldest();
    FPointsInFlight += points;
    FTrackFiles << created;
    FJobs.push_back({created, points, std::async(std::launch::async, [track = std::move(t), created] {
                         return WriteTrackFile(track, created);
                     })});
}

void TGPXReader::FinishOldest() {
    TJob job = std::move(FJobs.front());
    FJobs.pop_front();
    FPointsInFlight -= job.Points;
    if (job.Err.get() == 0) return;
    ++FInvalid;
    FTrackFiles.removeOne(job.File);
    int32_t ignored = 0;
    FileDeleteA(job.File, ignored);
}

void TGPXReader::Finish() {
    while (!FJobs.empty()) FinishOldest();
}

void TGPXReader::RemoveWritten() {
    for (TJob &job : FJobs) job.Err.wait();
    FJobs.clear();
    for (const QString &file : FTrackFiles) {
        int32_t ignored = 0;
        FileDeleteA(file, ignored);
    }
    FTrackFiles.clear();
}

}  // namespace

void ReadGPXFile(const QString &file, IWptManager *manager, IWptDatabase *database, TDateTime creationTime,
                 const QString &targetFolder, QStringList &trackFiles, int32_t &invalidCount, uint8_t options,
                 const std::function<void(int64_t done, int64_t total)> &progress,
                 const TGPXParallelOptions &parallel, int32_t *waypointsLeftOut, int32_t *timelessPoints) {
    int32_t leftOut = 0, timeless = 0;
    if (waypointsLeftOut) *waypointsLeftOut = 0;
    if (timelessPoints) *timelessPoints = 0;
    // Waypoints the caller does not take are read all the same, to be counted only: the user
    // hears what the file held that did not come in.
    const bool countOnly = waypointsLeftOut && !(options & GPXOption::Waypoints);
    if (countOnly) options |= GPXOption::Waypoints;
    int32_t err = 0;
    database->Clear(err);
    RaiseIfError(err);
    int64_t total = 0;
    {
        QFile source;
        if (QString why; OpenOutsideFile(file, source, -1, &why) != 0) throw Exception(why);
        total = source.size();
    }
    trackFiles.clear();
    invalidCount = 0;
    TGPXReader reader(file, manager, database, creationTime, targetFolder, trackFiles, invalidCount);
    TGPXHandlers handlers;
    handlers.Waypoint = [&reader, &leftOut, countOnly](TGPXWaypoint &&w) {
        if (countOnly)
            ++leftOut;
        else
            reader.Waypoint(std::move(w));
    };
    handlers.Route = [&reader](TGPXRoute &&r) { reader.Route(std::move(r)); };
    handlers.Track = [&reader, &timeless](TGPXTrack &&t) {
        timeless += t.DroppedPoints;
        reader.Track(std::move(t));
    };
    TGPXParseResult result;
    try {
        result = GPXParseFile(
            file, options, handlers,
            [&progress, total](int64_t done) {
                if (progress) progress(done, total);
            },
            parallel);
        if (result.Ok) reader.Finish();
    } catch (...) {
        reader.RemoveWritten();
        database->Clear(err);
        throw;
    }
    if (result.Ok) {
        if (waypointsLeftOut) *waypointsLeftOut = leftOut;
        if (timelessPoints) *timelessPoints = timeless;
        return;
    }
    reader.RemoveWritten();
    database->Clear(err);
    invalidCount = 0;
    throw Exception(QStringLiteral("%1 (line %2)").arg(result.Error).arg(result.Line));
}
