// How long the event loop of a thread is held, as its user feels it: the pauses between the
// ticks of a timer of that loop's own.
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QTimer>

namespace testsupport {

// The calling thread's time spent ready to run but waiting for a processor, in ms (0 where
// the system does not tell it): time a loaded machine gave to others, not the thread's wait.
qint64 ThreadQueuedMs();

// Measures the event loop of the thread that makes it, from Start() to Stop(). A pause is the
// time between two ticks of a 20 ms timer, not counting the time the thread was ready to run
// but the machine gave its processors to others (/proc/thread-self/schedstat): what is left is
// the loop's own work or a wait it blocked in, which is what must stay short, however loaded
// the machine running the test is. Used from that thread only.
class TLoopStallMeter {
public:
    // A pause its user feels.
    static constexpr qint64 FeltMs = 100;

    TLoopStallMeter();
    void Start();
    // Counts the pause under way too.
    void Stop();

    qint64 Longest() const { return FLongest; }
    // When the longest pause ended, in ms from the start.
    qint64 LongestAt() const { return FLongestAt; }
    int Ticks() const { return FTicks; }
    // The pauses over FeltMs, and the part of the time measured that they took.
    int Felt() const { return FFelt; }
    double FeltShare() const;
    // Each of them, "MS ms at MS" (when it ended, from the start), for a failure's message.
    const QString &FeltPauses() const { return FFeltPauses; }

private:
    void Count(qint64 pause);

    QTimer FTimer;
    QString FFeltPauses;
    QElapsedTimer FSince, FAll;
    qint64 FLongest = 0, FLongestAt = 0, FQueuedBefore = 0, FFeltTotal = 0, FMeasured = 0;
    int FTicks = 0, FFelt = 0;
};

}  // namespace testsupport
