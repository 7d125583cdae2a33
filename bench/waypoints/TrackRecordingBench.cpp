// What putting a recording's journal on disk costs: points added to a recording track as the
// own ship adds them, with the journal synced as it is in the program (synced:1) and with
// every sync made a no-op (synced:0). The difference per point is the price of losing at most
// the last few seconds of a recording to a power cut. The temporary folder lies on the disk
// of /tmp, which must be a real disk (not tmpfs) for the figures to mean anything.
#include "platform/DiskSync.h"

#include <KvLibNav6/KvErrorCodes.h>
#include <KvLibNav6/KvLib.h>
#include <KvLibNav6/KvTracks.h>

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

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

}  // namespace trackrecordingbench
