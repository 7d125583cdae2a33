// A recording whose tracks folder stops answering for half a minute, as a share whose server
// went quiet does: the window goes on answering the skipper all along, and every position the
// receiver sends meanwhile becomes a point, in the file too once the folder answers again.
// The real main window on the demo data, recording from a receiver on the test's own line.
#include "HangingFolder.h"
#include "RecordingTestSupport.h"
#include "TestSupport.h"

#include <KvLibNav6/KvTracks.h>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

// How long the folder does not answer: long against every once-a-second look or write of a
// recording, as a share that hangs is.
constexpr int HangMs = 30000;
// The longest the window's event loop may pause. A skipper feels more than 100 ms, and that is
// the figure the run reports (LongestLoopPauseMs); the bound held is what a loaded two-core
// test machine keeps with nothing hanging (pauses over 100 ms were seen there without any
// folder held), and still a small part of the folder's hang that a waiting window shows whole.
constexpr qint64 LongestPauseMs = 2000;

// The longest pause of the event loop of this thread while it runs: a timer of the loop's own
// ticks every 10 ms, and each pause is the time since the tick before (the last one until the
// pause is read).
class TLoopPauses {
public:
    TLoopPauses() {
        FTimer.setInterval(10);
        QObject::connect(&FTimer, &QTimer::timeout, [this] { Tick(); });
        FClock.start();
        FLast = FClock.elapsed();
        FTimer.start();
    }
    qint64 LongestMs() {
        Tick();
        return FLongest;
    }
    // When the longest pause ended, in ms since the timer started.
    qint64 LongestEndedMs() const { return FLongestEnded; }
    int Ticks() const { return FTicks; }

private:
    void Tick() {
        const qint64 now = FClock.elapsed();
        if (now - FLast > FLongest) {
            FLongest = now - FLast;
            FLongestEnded = now;
        }
        FLast = now;
        ++FTicks;
    }
    QTimer FTimer;
    QElapsedTimer FClock;
    qint64 FLast = 0, FLongest = 0, FLongestEnded = 0;
    int FTicks = 0;
};

class MainWindowHungTracksFolder : public shelltest::TRecordingTest {
protected:
    MainWindowHungTracksFolder() : TRecordingTest(QStringLiteral("hungfolder")) {}
    // Outlives the window (the fixture's tear-down closes that first): the recording's end
    // writes into it.
    std::unique_ptr<testsupport::THangingFolder> Folder;
};

}  // namespace

// The GPS on (F3), recording into a tracks folder that is a share, which then stops answering
// for half a minute: the window's event loop never pauses for as long as a skipper would
// notice, every position received meanwhile is a point of the track, and once the folder
// answers again they are in its file, then the whole track at the recording's end.
TEST_F(MainWindowHungTracksFolder, TheWindowAnswersAndEveryPositionIsAPointWhileTheFolderHangs) {
    Folder = std::make_unique<testsupport::THangingFolder>(QStringLiteral("hungtracks"));
    if (!Folder->Mounted()) GTEST_SKIP() << "no folder that stops answering: " << Folder->Reason().toStdString();
    ASSERT_TRUE(QFile::link(Folder->Path(), DataFile(QStringLiteral("Tracks"))));
    INavTrack *track = Record(QStringLiteral("hungtracks"));
    ASSERT_NE(track, nullptr);
    const QString file = NavTrackGetFileName(track);
    // Written into the folder as it answers: the file and its journal hold points.
    ASSERT_TRUE(QTest::qWaitFor([&] { return PointsReadFrom(file).size() >= 4; }, testsupport::PatientWaitMs));

    const int firstFix = shelltest::TSailingReceiver::FixAt(track->GetPoint(0)->Lat / TrackPointUnitsPerRadian);
    TLoopPauses pauses;
    ASSERT_TRUE(Folder->Stop(HangMs));
    const int fixAtStop = Receiver->Sent();
    // The folder answers again by itself: a window frozen on it comes back then, and its
    // longest pause tells.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Folder->Answering(); }, testsupport::PatientWaitMs));
    const qint64 longest = pauses.LongestMs();
    const int fixAtAnswer = Receiver->Sent();
    // The figure for the run's report, also when it passes: how near the bound a loaded machine comes.
    RecordProperty("LongestLoopPauseMs", int(longest));
    EXPECT_FALSE(Folder->Held().isEmpty()) << "the recording met the folder while it did not answer";
    EXPECT_LT(longest, LongestPauseMs) << "the event loop paused " << longest << " ms, until "
                                       << pauses.LongestEndedMs() << " ms after the folder stopped answering ("
                                       << pauses.Ticks() << " ticks); held: "
                                       << Folder->Held().join(QStringLiteral(", ")).toStdString();

    // Every second of the hang has its point, at the rhythm the recording had before it: a
    // point a second of the computer's clock, a fix later where the loop was busy.
    ASSERT_TRUE(QTest::qWaitFor([&] { return LastFixMade(PointsOf(*track)) >= fixAtAnswer; },
                                testsupport::PatientWaitMs))
        << "recording on after the folder answered";
    const std::vector<TTrackPoint> recorded = PointsOf(*track);
    const int rhythm = MostFixesMissed(recorded, firstFix, fixAtStop - 1);
    EXPECT_LE(MostFixesMissed(recorded, fixAtStop, fixAtAnswer - 1), rhythm + 2)
        << "fixes " << fixAtStop << " to " << fixAtAnswer - 1 << " sent while the folder hung, " << rhythm
        << " in a row without a point before";
    // And in the file (its journal) once the folder answers.
    std::vector<TTrackPoint> inFile;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            inFile = PointsReadFrom(file);
            return inFile.size() >= recorded.size();
        },
        testsupport::PatientWaitMs))
        << inFile.size() << " of " << recorded.size() << " points in the file";
    if (inFile.size() >= recorded.size()) {
        EXPECT_TRUE(std::equal(recorded.begin(), recorded.end(), inFile.begin(), [](const TTrackPoint &a, const TTrackPoint &b) {
            return std::memcmp(&a, &b, sizeof a) == 0;
        }));
    }

    EndRecording();
    const std::vector<TTrackPoint> ended = PointsOf(*track);
    EXPECT_TRUE(QTest::qWaitFor([&] { return FileHolds(file, ended); }, testsupport::PatientWaitMs))
        << "the whole track written at the recording's end";
}

// The GPS switched on (F3) while the tracks folder, a share, does not answer: the recording
// begins at once in memory, the window going on answering (it never looks at the folder for a
// name), told as waiting and with no error box; every position received meanwhile is a point,
// and once the folder answers the recording's file holds them all.
TEST_F(MainWindowHungTracksFolder, ARecordingBegunWhileTheFolderHangsBeginsAtOnceAndKeepsEveryPosition) {
    Folder = std::make_unique<testsupport::THangingFolder>(QStringLiteral("hungstart"));
    if (!Folder->Mounted()) GTEST_SKIP() << "no folder that stops answering: " << Folder->Reason().toStdString();
    ASSERT_TRUE(QFile::link(Folder->Path(), DataFile(QStringLiteral("Tracks"))));
    std::unique_ptr<TLoopPauses> pauses;
    int fixAtStop = 0;
    INavTrack *track = Record(QStringLiteral("hungstart"), [&] {
        pauses = std::make_unique<TLoopPauses>();
        ASSERT_TRUE(Folder->Stop(HangMs));
        fixAtStop = Receiver->Sent();
    });
    ASSERT_NE(track, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return track->GetPointCount() >= 5 || Folder->Answering(); },
                                testsupport::PatientWaitMs));
    EXPECT_FALSE(Folder->Answering()) << "recorded while the folder did not answer";
    EXPECT_NE(track->GetWriteError(), 0) << "its points wait";
    EXPECT_FALSE(Shown(NavUserNotify::TrackNotSaved).isEmpty()) << "told as waiting";
    EXPECT_EQ(Messages, QStringList()) << "no error box";
    const QString file = NavTrackGetFileName(track);
    EXPECT_EQ(QFileInfo(file).absolutePath(), QFileInfo(DataFile(QStringLiteral("Tracks/x"))).absolutePath());

    ASSERT_TRUE(QTest::qWaitFor([&] { return Folder->Answering(); }, testsupport::PatientWaitMs));
    const qint64 longest = pauses->LongestMs();
    const int fixAtAnswer = Receiver->Sent();
    RecordProperty("LongestLoopPauseMs", int(longest));
    // The library waits for a new recording's first write until its worker is taken for
    // stuck (kv::HungCallMs, 2 s); nothing waits for the folder itself.
    EXPECT_LT(longest, 2 * LongestPauseMs) << "the event loop paused " << longest << " ms";

    // The rhythm of the recording once the folder answers, against which the hang is judged.
    constexpr int RhythmFixes = 10;
    ASSERT_TRUE(QTest::qWaitFor([&] { return LastFixMade(PointsOf(*track)) >= fixAtAnswer + RhythmFixes; },
                                testsupport::PatientWaitMs));
    const std::vector<TTrackPoint> recorded = PointsOf(*track);
    const int firstFix = shelltest::TSailingReceiver::FixAt(recorded.front().Lat / TrackPointUnitsPerRadian);
    const int rhythm = MostFixesMissed(recorded, fixAtAnswer, fixAtAnswer + RhythmFixes);
    EXPECT_LE(MostFixesMissed(recorded, firstFix, fixAtAnswer - 1), rhythm + 2)
        << "fixes " << firstFix << " to " << fixAtAnswer - 1 << " sent while the folder hung (F3 at " << fixAtStop
        << "), " << rhythm << " in a row without a point after";
    EXPECT_TRUE(QTest::qWaitFor([&] { return track->GetWriteError() == 0; }, testsupport::PatientWaitMs))
        << "written once the folder answers";
    EndRecording();
    const std::vector<TTrackPoint> ended = PointsOf(*track);
    EXPECT_TRUE(QTest::qWaitFor([&] { return FileHolds(file, ended); }, testsupport::PatientWaitMs))
        << "the whole track in its file";
}
