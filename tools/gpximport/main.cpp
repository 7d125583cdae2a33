// Reads a GPS exchange file as the import does, as a process of its own:
//   marivo-gpximport --read <file>      every waypoint, route and track read into memory by one
//                                       reader, the waypoints listed on standard output (what
//                                       "gpsbabel -i gpx -f <file>" does);
//   marivo-gpximport --import <file> <folder>
//                                       the import wizard's read: waypoints into a database,
//                                       routes and tracks into track files in folder, on the
//                                       machine's cores.
// Exit code 0 when the file was read, 1 with the reason on standard error when not.
#include "base/kvlib/KvLib.h"
#include "base/waypoints/KvWaypoints.h"
#include "exchange/KvGPX.h"
#include "exchange/KvGPXParallel.h"
#include "exchange/KvGPXParser.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <exception>
#include <vector>

namespace {

int Read(const QString &file) {
    std::vector<TGPXWaypoint> waypoints;
    std::vector<TGPXRoute> routes;
    std::vector<TGPXTrack> tracks;
    TGPXHandlers h;
    h.Waypoint = [&](TGPXWaypoint &&w) { waypoints.push_back(std::move(w)); };
    h.Route = [&](TGPXRoute &&r) { routes.push_back(std::move(r)); };
    h.Track = [&](TGPXTrack &&t) { tracks.push_back(std::move(t)); };
    TGPXParallelOptions one;
    one.Threads = 1;
    const TGPXParseResult r =
        GPXParseFile(file, GPXOption::Waypoints | GPXOption::RoutesAsRoutes | GPXOption::Tracks, h, {}, one);
    if (!r.Ok) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(r.Error));
        return 1;
    }
    for (const TGPXWaypoint &w : waypoints)
        std::printf("%-16s %11.6f %11.6f\n", qUtf8Printable(w.Name), w.Lat, w.Lon);
    std::fprintf(stderr, "%zu waypoints, %zu routes, %zu tracks\n", waypoints.size(), routes.size(), tracks.size());
    return 0;
}

int Import(const QString &file, const QString &folder) {
    int32_t err = 0;
    TNavPtr<IWptManager> manager{
        CreateWptManager(nullptr, nullptr, QStringLiteral("Sans"), {}, {}, {}, nullptr, nullptr, nullptr, nullptr, nullptr, err)};
    IWptDatabase *db = WptManagerNewDatabase(manager.get(), QStringLiteral("Import database"));
    QStringList files;
    int32_t invalid = 0;
    ReadGPXFile(file, manager.get(), db, 45000.0, QDir(folder).absolutePath() + u'/', files, invalid,
                GPXOption::Waypoints | GPXOption::RoutesAsTracks | GPXOption::Tracks);
    std::fprintf(stderr, "%d waypoints, %lld track files, %d left out\n", int(db->GetObjectCount()),
                 static_cast<long long>(files.size()), int(invalid));
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    try {
        if (args.size() == 3 && args[1] == QLatin1String("--read")) return Read(args[2]);
        if (args.size() == 4 && args[1] == QLatin1String("--import")) {
            TKvLibScope library;
            return Import(args[2], args[3]);
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "usage: marivo-gpximport --read <file> | --import <file> <folder>\n");
    return 2;
}
