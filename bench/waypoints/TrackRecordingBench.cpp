// What putting a recording's journal on disk costs: points added to a recording track as the
// own ship adds them, with the journal synced as it is in the program (synced:1) and with
// every sync made a no-op (synced:0). The difference per point is the price of losing at most
// the last few seconds of a recording to a power cut. The temporary folder lies on the disk
// of /tmp, which must be a real disk (not tmpfs) for the figures to mean anything.
#include "platform/DiskSync.h"
#include "tracks/TrackFile.h"

#include <KvLibNav6/KvErrorCodes.h>
#include <KvLibNav6/KvLib.h>
#include <KvLibNav6/KvTracks.h>

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace trackrecordingbench {

struct Deleter {
    void operator()(NavObject *o) const { ObjectDelete(o); }
};

TStrWRec Rec(const QString &s) {
    return TStrWRec{int32_t(s.size()), reinterpret_cast<const char16_t *>(s.utf16())};
}

// Points a call: below the count at which the track file is written whole, so that only the
// journal is measured.
constexpr int Points = 500;

void BM_RecordingJournal(benchmark::State &state) {
    static QTemporaryDir dir;
    const bool synced = state.range(0) != 0;
    kv::TDiskSync previous;
    if (!synced)
        previous = kv::SetDiskSync({[](int) { return true; }, [](const QString &) { return true; }});
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString file = dir.filePath(QStringLiteral("recording-%1.trk").arg(run++));
        std::unique_ptr<INavTrack, Deleter> track(NavTrackCreate2(Rec(file), false));
        state.ResumeTiming();
        for (int i = 0; i < Points; ++i) {
            int32_t err = 0;
            track->AddPoint(45000.0 + i / 86400.0,
                            TGeoPoint3{(54.0 + i * 1e-5) * M_PI / 180, 10.0 * M_PI / 180, 0.0}, err);
            if (err != KvErr::Ok) {
                state.SkipWithError("point not added");
                break;
            }
        }
        state.PauseTiming();
        track.reset();
        QFile::remove(file);
        QFile::remove(file + QStringLiteral(".journal"));
        state.ResumeTiming();
    }
    if (!synced) kv::SetDiskSync(std::move(previous));
    state.SetItemsProcessed(state.iterations() * Points);
}
BENCHMARK(BM_RecordingJournal)->Arg(0)->Arg(1)->ArgName("synced")->Unit(benchmark::kMicrosecond)->UseRealTime();

// What a recording whose folder is away (a USB stick pulled) costs the window's thread each
// second: a point added as the own ship adds it, which also looks whether a try of the folder
// has ended. points: the recording's length when the folder went; a short one against the most
// points a track file holds. The two figures should match: the whole file is packed and written
// off that thread, only once the folder is back.
void BM_RecordingFolderAwaySecond(benchmark::State &state) {
    QTemporaryDir dir;
    const int32_t points = int32_t(state.range(0));
    const QString folder = dir.filePath(QStringLiteral("stick")), away = dir.filePath(QStringLiteral("pulled"));
    QDir().mkpath(folder);
    std::vector<TTrackPoint> recorded(static_cast<size_t>(points));
    for (int32_t i = 0; i < points; ++i)
        recorded[size_t(i)] = TTrackPoint{45000.0 + i / 86400.0, 60200000 + i % 100000, 11130000 + i / 100000};
    int32_t err = 0;
    std::unique_ptr<INavTrack, Deleter> track(
        kv::trk::RecordingWithPoints(folder + QStringLiteral("/long.trk"), std::move(recorded), err));
    if (err != KvErr::Ok || !QDir().rename(folder, away)) {
        state.SkipWithError("recording not written");
        return;
    }
    int32_t i = points;
    const auto second = [&] {
        track->AddPoint(45000.0 + i / 86400.0, TGeoPoint3{(54.0 + i % 100000 * 1e-5) * M_PI / 180, 10.0 * M_PI / 180, 0.0}, err);
        ++i;
    };
    second();  // finds the folder away (and gives the points room for the seconds below)
    for (auto _ : state) {
        second();
        if (err != KvErr::NotFound) {
            state.SkipWithError(("the folder away not told: " + std::to_string(err)).c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecordingFolderAwaySecond)
    ->Arg(100)
    ->Arg(1 << 22)
    ->ArgName("points")
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// What a recording's rescue copy costs the window's thread: the copy written whole once, when
// its points begin to wait (its folder away), with every point so far, for a recording of an
// hour, of a day and of the most points a track file holds at a point a second. Against it: the whole write the recording makes every
// few hundred points anyway (BM_RecordingWholeWrite).
std::unique_ptr<INavTrack, Deleter> LongRecording(const QString &file, int32_t points) {
    std::vector<TTrackPoint> recorded(static_cast<size_t>(points));
    for (int32_t i = 0; i < points; ++i)
        recorded[size_t(i)] = TTrackPoint{45000.0 + i / 86400.0, 60200000 + i % 100000, 11130000 + i / 100000};
    int32_t err = 0;
    std::unique_ptr<INavTrack, Deleter> track(kv::trk::RecordingWithPoints(file, std::move(recorded), err));
    if (err != KvErr::Ok) return nullptr;
    return track;
}

void BM_RecordingRescueCopy(benchmark::State &state) {
    QTemporaryDir dir;
    const int32_t points = int32_t(state.range(0));
    auto track = LongRecording(dir.filePath(QStringLiteral("long.trk")), points);
    if (!track) {
        state.SkipWithError("recording not written");
        return;
    }
    const QString copy = dir.filePath(QStringLiteral("copy.trk"));
    for (auto _ : state) {
        int32_t err = 0;
        NavTrackKeepRescueCopy(track.get(), Rec(copy), err);
        // Handed over: the write is the copy's worker's, done once the workers settled.
        if (err == KvErr::Ok && !(kv::trk::SettleRecording(*track, 60000) && NavTrackRescueCopyWritten(track.get(), err)))
            err = KvErr::WriteFailed;
        if (err != KvErr::Ok) {
            state.SkipWithError("copy not written");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * points);
}
BENCHMARK(BM_RecordingRescueCopy)
    ->Arg(3600)
    ->Arg(86400)
    ->Arg(1 << 22)
    ->ArgName("points")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_RecordingWholeWrite(benchmark::State &state) {
    QTemporaryDir dir;
    const int32_t points = int32_t(state.range(0));
    const QString file = dir.filePath(QStringLiteral("long.trk"));
    auto track = LongRecording(file, points);
    if (!track) {
        state.SkipWithError("recording not written");
        return;
    }
    for (auto _ : state) {
        int32_t err = 0;
        track->SaveToFile(TStrWRec{}, err);
        if (err != KvErr::Ok) {
            state.SkipWithError("file not written");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * points);
}
BENCHMARK(BM_RecordingWholeWrite)
    ->Arg(3600)
    ->Arg(86400)
    ->Arg(1 << 22)
    ->ArgName("points")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace trackrecordingbench
