/*
 * Measures how long this thread's event loop goes between runs of a 20 ms timer, less the time the
 * scheduler kept the thread waiting for a processor. Start begins the clocks and the timer, each
 * tick passes the gap to Count, and Stop counts the last gap and fixes the measured span.
 */
#include "LoopStallMeter.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <algorithm>

namespace testsupport {

qint64 ThreadQueuedMs() {
    QFile file(QStringLiteral("/proc/thread-self/schedstat"));
    if (!file.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = file.readAll().simplified().split(' ');
    // The second schedstat field is run-queue wait in nanoseconds, turned into milliseconds here;
    // an unreadable file gives 0.
    return fields.size() >= 2 ? fields[1].toLongLong() / 1000000 : 0;
}

TLoopStallMeter::TLoopStallMeter() {
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
        Count(FSince.restart());
        ++FTicks;
    });
}

void TLoopStallMeter::Start() {
    FQueuedBefore = ThreadQueuedMs();
    FSince.start();
    FAll.start();
    FTimer.start(20);
}

void TLoopStallMeter::Stop() {
    Count(FSince.restart());
    FTimer.stop();
    FMeasured = FAll.elapsed();
}

void TLoopStallMeter::Count(qint64 wall) {
    const qint64 queued = ThreadQueuedMs();
    // The queued time is taken off the wall gap, floored at zero: a 50 ms gap with 30 ms queued
    // counts as 20 ms.
    const qint64 pause = std::max<qint64>(0, wall - (queued - FQueuedBefore));
    FQueuedBefore = queued;
    if (pause > FLongest) {
        FLongest = pause;
        FLongestAt = FAll.elapsed();
    }
    if (pause > FeltMs) {
        ++FFelt;
        FFeltTotal += pause;
        if (!FFeltPauses.isEmpty()) FFeltPauses += QStringLiteral(", ");
        FFeltPauses += QStringLiteral("%1 ms at %2").arg(pause).arg(FAll.elapsed());
    }
}

double TLoopStallMeter::FeltShare() const {
    // Before Stop, the span so far is used.
    const qint64 measured = FMeasured > 0 ? FMeasured : FAll.elapsed();
    return measured > 0 ? double(FFeltTotal) / double(measured) : 0.0;
}

}  // namespace testsupport
