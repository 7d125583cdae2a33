// What the viewer benches share: the test charts beside the source tree, the core library's
// objects held, a pass of frames timed, and the rows of the `--compare` table.
#pragma once

#include "KvLibNav6/KvLib.h"
#include "KvLibNav6/KvTypes.h"
#include "bench/common/PairFigures.h"
#include "tests/common/CoreTestSupport.h"

#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace viewerbench {

struct Deleter {
    void operator()(NavObject *o) const { ObjectDelete(o); }
};
template <class T> using Ptr = std::unique_ptr<T, Deleter>;

// The shared test data lies beside the source tree; MARIVO_TESTDATA overrides it.
inline QString TestDataRoot() {
    const QByteArray env = qgetenv("MARIVO_TESTDATA");
    if (!env.isEmpty()) return QString::fromLocal8Bit(env) + "/charts/";
    return QStringLiteral(MARIVO_TESTDATA_DIR "/charts/");
}

using testsupport::Rec;

// Milliseconds per frame: the median over frames of one pass, after untimed warm-up frames.
template <class F> double PassMs(F &&frame, int frames, int warmUp = 5) {
    for (int i = 0; i < warmUp; ++i) frame();
    std::vector<double> ms;
    ms.reserve(size_t(frames));
    QElapsedTimer t;
    for (int i = 0; i < frames; ++i) {
        t.start();
        frame();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return benchpair::Median(ms);
}

// The median of a pass of frames that each time themselves (the set-up a frame needs stays
// out of its time), after untimed warm-up frames.
template <class F> double PassOwnMs(F &&frame, int frames, int warmUp) {
    for (int i = 0; i < warmUp; ++i) frame();
    std::vector<double> ms;
    for (int i = 0; i < frames; ++i) ms.push_back(frame());
    return benchpair::Median(ms);
}

struct TFigure {
    std::string Name;
    bool SameWork;                   // else both figures and no ratio
    std::vector<double> Ours, Peer;  // one median per pass
};

inline void PrintTableHead() {
    std::printf("%-62s %20s %22s %20s\n", "figure, 1920x1080 (ms)", "ours", "peer", "peer/ours");
}

// A row: the medians of the passes with their range, and for the same work the ratio of the
// medians with the range of the passes' own ratios.
inline void PrintFigure(const TFigure &f) {
    auto range = [](const std::vector<double> &v) {
        if (v.empty()) return std::string("-");
        const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
        char text[64];
        std::snprintf(text, sizeof text, "%.2f (%.2f-%.2f)", benchpair::Median(v), *lo, *hi);
        return std::string(text);
    };
    char ratio[48] = "-";
    if (f.SameWork && !f.Peer.empty()) {
        const auto [lo, hi] = benchpair::RoundRatioRange(f.Ours, f.Peer);
        const double median = benchpair::Median(f.Peer) / benchpair::Median(f.Ours);
        std::snprintf(ratio, sizeof ratio, "%.2fx (%.2f-%.2f)", median, lo, hi);
    } else if (!f.Peer.empty()) {
        std::snprintf(ratio, sizeof ratio, "none");
    }
    std::printf("%-62s %20s %22s %20s\n", f.Name.c_str(), range(f.Ours).c_str(), range(f.Peer).c_str(), ratio);
}

// The rows of the whole-chart and step pairs (LargeChartPairs.cpp), passes times over, both
// sides on threads threads; false when a chart is missing or unreadable.
bool CompareLargeCharts(int passes, int threads, std::vector<TFigure> &figures);
// Prints whether the large chart's views settle under the bound the program sets for their screen, and
// its longest drawings as a KAP and as a GeoTIFF (LargeChartPairs.cpp); false when a chart is
// missing or unreadable.
bool PrintSettling(int passes, int threads);
// The large chart, as its KAP (geoTiff false) or as GDAL's GeoTIFF of it, panned across at
// 100 % from its top to its bottom in a 1920 x 1080 view, each view drawn complete on the
// threads given: the process's peak resident memory and GDAL's block cache at the most are
// printed. One chart per process, so the peak is that chart's alone.
bool PrintPanMemory(bool geoTiff, int threads);

}  // namespace viewerbench
