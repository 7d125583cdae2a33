// A serial line of the test's own as the only port the machine lists: the machine's own
// serial ports may be held by another program or test at that moment.
#pragma once

#include "TestPty.h"
#include "TestSupport.h"
#include "tests/navenv/NavEnvPorts.h"

#include <QDateTime>
#include <QString>

#include <atomic>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>

namespace shelltest {

struct TOwnSerialLine {
    // The line's device link lies in a new folder named name.
    explicit TOwnSerialLine(const QString &name)
        : Line(testsupport::MakeTempDir(name) + QStringLiteral("/ttyOwn")), Ports({Line.Link()}) {}
    bool Opened() const { return Line.Opened(); }

    TPty Line;
    TPortList Ports;
};

// A receiver on a serial line of the test's own, sailing north: a fix a quarter of a second,
// each a second of the receiver's time and some 20 m on.
class TSailingReceiver {
public:
    explicit TSailingReceiver(TPty &pty) : FPty(pty) {
        FThread = std::thread([this] {
            const QDateTime start = QDateTime::currentDateTimeUtc();
            constexpr double Rad = M_PI / 180.0;
            for (int i = 0; !FStop && i < 4000; ++i) {
                const TGeoPoint at{(StartLatDeg + i * StepDeg) * Rad, 4.31 * Rad};
                const std::string fix = testsupport::NmeaFix({at, 0.0, 38.0, start.addSecs(i)});
                FPty.Write(fix.data(), fix.size());
                ++FSent;
                std::this_thread::sleep_for(std::chrono::milliseconds(250));
            }
        });
    }
    ~TSailingReceiver() {
        FStop = true;
        FThread.join();
    }
    TSailingReceiver(const TSailingReceiver &) = delete;
    TSailingReceiver &operator=(const TSailingReceiver &) = delete;
    // The fixes sent so far.
    int Sent() const { return FSent; }
    // The fix (0 the first) that was at this latitude: which position a track point was made of.
    static int FixAt(double latRad) { return int(std::lround((latRad * 180.0 / M_PI - StartLatDeg) / StepDeg)); }

private:
    static constexpr double StartLatDeg = 52.94, StepDeg = 0.0002;
    TPty &FPty;
    std::atomic<bool> FStop{false};
    std::atomic<int> FSent{0};
    std::thread FThread;
};

}  // namespace shelltest
