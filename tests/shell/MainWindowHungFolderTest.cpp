// A recording whose tracks folder stops answering for half a minute, as a share whose server
// went quiet does: the window goes on answering the skipper all along, and every position the
// receiver sends meanwhile becomes a point, in the file too once the folder answers again.
// The real main window on the demo data, recording from a receiver on the test's own line.
#include "HangingFolder.h"
#include "LoopStallMeter.h"
#include "RecordingTestSupport.h"
#include "TestSupport.h"
#include "tracks/TrackWorker.h"

#include <KvLibNav6/KvTracks.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTest>

#include <algorithm>
#include <memory>
#include <unistd.h>

namespace {

// How long the folder does not answer: long against every once-a-second look or write of a
// recording, as a share that hangs is.
constexpr int HangMs = 30000;
// What a loaded two-core test machine keeps with nothing hanging, once the time the machine
// gave to others is left out: the window's own syncs of its settings to a busy disk pause it
// now and then for over 100 ms (a pause a skipper feels), so the bound is the part of the
// hang such pauses take, and the longest pause, far below the hang that a window waiting on
// the folder shows whole. That the window's thread does not wait on the folder at all is
// proven apart, by the threads the folder holds.
constexpr double MostFeltShare = 0.05;
constexpr qint64 LongestPauseMs = 1000;

class MainWindowHungTracksFolder : public shelltest::TRecordingTest {
protected:
    MainWindowHungTracksFolder() : TRecordingTest(QStringLiteral("hungfolder")) {}
    // Outlives the window (the fixture's tear-down closes that first): the recording's end
    // writes into it.
    std::unique_ptr<testsupport::THangingFolder> Folder;

    // A rescue copy of 20 points as an earlier run left it in rescueFolder, with its note
    // naming own; the copy's file.
    static QString PlantRescueCopy(const QString &rescueFolder, const QString &own) {
        const QString copy = shelltest::WriteTrackFile(rescueFolder + u'/' + QFileInfo(own).fileName(), 20);
        QFile note(copy + QStringLiteral(".rescued"));
        const QByteArray text = QStringLiteral("Marivo rescued track\nVersion=1\nFile=%1\nCopy=%2\nPoints=20\n")
                                    .arg(own, QFileInfo(own).fileName())
                                    .toUtf8();
        EXPECT_TRUE(note.open(QIODevice::WriteOnly) && note.write(text) == text.size());
        return copy;
    }
    static QString RescueWritten(const QString &own) {
        return QStringLiteral("The track \"%1\" is saved in its folder again, with every point of its rescue copy.")
            .arg(own);
    }
};

}  // namespace

// The GPS on (F3), recording into a tracks folder that is a share, which then stops answering
// for half a minute: the window's thread never waits on the folder, its event loop pauses for
// as long as a skipper would notice only seldom and briefly, every position received
// meanwhile is a point of the track, and once the folder answers again they are in its file,
// then the whole track at the recording's end.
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
    // The window's thread is this one, the thread the test runs on.
    const qint64 windowThread = ::gettid();
    testsupport::TLoopStallMeter pauses;
    pauses.Start();
    ASSERT_TRUE(Folder->Stop(HangMs));
    const int fixAtStop = Receiver->Sent();
    // The folder answers again by itself: a window frozen on it comes back then, and its
    // pauses tell.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Folder->Answering(); }, testsupport::PatientWaitMs));
    pauses.Stop();
    const int fixAtAnswer = Receiver->Sent();
    // The figures for the run's report, also when it passes: how near the bounds a loaded machine comes.
    RecordProperty("LongestLoopPauseMs", int(pauses.Longest()));
    RecordProperty("LoopPausesOver100Ms", pauses.Felt());
    RecordProperty("LoopTimeInPausesOver100MsPerMille", int(pauses.FeltShare() * 1000));
    // Every operation the folder held while it did not answer, and the thread of each: none of
    // the window's.
    const QList<testsupport::THeldOperation> held = Folder->HeldOperations();
    QStringList told;
    for (const testsupport::THeldOperation &op : held)
        told << QStringLiteral("%1 %2 by %3").arg(op.Operation, op.Path).arg(op.Thread);
    EXPECT_FALSE(held.isEmpty()) << "the recording met the folder while it did not answer";
    EXPECT_TRUE(std::all_of(held.begin(), held.end(), [](const testsupport::THeldOperation &op) { return op.Thread > 0; }))
        << "each held operation names its thread: " << told.join(u", ").toStdString();
    EXPECT_TRUE(Folder->HeldFrom(windowThread).isEmpty())
        << "the window's thread " << windowThread << " waited on the folder; held: " << told.join(u", ").toStdString();
    EXPECT_LT(pauses.Longest(), LongestPauseMs)
        << "the event loop paused " << pauses.Longest() << " ms, until " << pauses.LongestAt()
        << " ms after the folder stopped answering (" << pauses.Ticks() << " ticks)";
    EXPECT_LT(pauses.FeltShare(), MostFeltShare)
        << pauses.Felt() << " pauses over " << testsupport::TLoopStallMeter::FeltMs << " ms took "
        << pauses.FeltShare() * 100 << " % of the hang: " << pauses.FeltPauses().toStdString();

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

// A rescue copy of an earlier run waits for its tracks folder, away at the start, in the data's
// rescue folder, which is a share. The share stops answering for half a minute just as the
// tracks folder comes back: the copy's take-in meets it while the window's event loop goes on
// answering the skipper, and once the share answers again the copy is in its own file, told
// saved on the chart, and gone from the rescue folder.
TEST_F(MainWindowHungTracksFolder, ARescueCopyTakenInFromAShareThatHangsHoldsNotTheWindow) {
    Folder = std::make_unique<testsupport::THangingFolder>(QStringLiteral("hungrescue"));
    if (!Folder->Mounted()) GTEST_SKIP() << "no folder that stops answering: " << Folder->Reason().toStdString();
    const QString rescue = DataFile(QStringLiteral("Rescued tracks"));
    ASSERT_TRUE(QFile::link(Folder->Path(), rescue));
    const QString tracks = DataFile(QStringLiteral("Tracks"));
    ASSERT_FALSE(QFileInfo::exists(tracks)) << "away (never made here)";
    const QString own = tracks + QStringLiteral("/Kept.trk");
    const QString copy = PlantRescueCopy(rescue, own);
    const std::vector<TTrackPoint> points = PointsReadFrom(copy);
    ASSERT_EQ(points.size(), 20u);

    MakeRunning();
    ASSERT_EQ(Messages.size(), 1) << Messages.join(u'|').toStdString();
    EXPECT_TRUE(Messages[0].contains(own)) << "told waiting for its folder: " << Messages[0].toStdString();
    ASSERT_FALSE(QFileInfo::exists(own));

    const qint64 windowThread = ::gettid();
    testsupport::TLoopStallMeter pauses;
    pauses.Start();
    ASSERT_TRUE(Folder->Stop(HangMs));
    ASSERT_TRUE(QDir().mkpath(tracks));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Folder->Answering(); }, testsupport::PatientWaitMs));
    pauses.Stop();
    const qint64 longest = pauses.Longest();
    RecordProperty("LongestLoopPauseMs", int(longest));
    EXPECT_FALSE(Folder->Held().isEmpty()) << "the take-in met the share while it did not answer";
    EXPECT_TRUE(Folder->HeldFrom(windowThread).isEmpty())
        << "the window's thread waited on the share: " << Folder->HeldFrom(windowThread).join(u", ").toStdString();
    EXPECT_LT(longest, LongestPauseMs) << "the event loop paused " << longest << " ms, until "
                                       << pauses.LongestAt() << " ms after the share stopped answering; held: "
                                       << Folder->Held().join(QStringLiteral(", ")).toStdString();

    EXPECT_TRUE(QTest::qWaitFor([&] { return FileHolds(own, points); }, testsupport::PatientWaitMs))
        << "written into its own file once the share answers";
    EXPECT_TRUE(QTest::qWaitFor([&] { return MessagesShown().contains(RescueWritten(own)); },
                                testsupport::PatientWaitMs))
        << MessagesShown().join(u'|').toStdString();
    EXPECT_TRUE(Shown(NavUserNotify::TrackNotSaved).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(copy)) << "the copy gone";
    EXPECT_FALSE(QFileInfo::exists(copy + QStringLiteral(".rescued")));
}

// A start while the tracks folder, a share, does not answer, a rescue copy of an earlier run
// waiting for it: the start neither waits for the share nor makes a folder in its place; it
// ends while the share is still quiet, telling the copy as waiting for its folder. The window
// answers all along, and once the share answers the copy is in its own file, told saved.
TEST_F(MainWindowHungTracksFolder, AStartWhileTheTracksFolderHangsTellsItsRescueCopyWaitingAndWritesItLater) {
    Folder = std::make_unique<testsupport::THangingFolder>(QStringLiteral("hungstart"));
    if (!Folder->Mounted()) GTEST_SKIP() << "no folder that stops answering: " << Folder->Reason().toStdString();
    const QString tracks = DataFile(QStringLiteral("Tracks"));
    ASSERT_TRUE(QFile::link(Folder->Path(), tracks));
    const QString own = tracks + QStringLiteral("/Kept.trk");
    const QString copy = PlantRescueCopy(DataFile(QStringLiteral("Rescued tracks")), own);
    const std::vector<TTrackPoint> points = PointsReadFrom(copy);
    ASSERT_EQ(points.size(), 20u);

    ASSERT_TRUE(Folder->Stop(HangMs));
    MakeRunning();
    EXPECT_FALSE(Folder->Answering()) << "the start waited for the share";
    const QString waits = QStringLiteral("The track \"%1\" stays in the rescue copy \"%2\" until its folder \"%3\" is "
                                         "there again; it is saved there then.")
                              .arg(own, copy, QFileInfo(own).absolutePath());
    EXPECT_EQ(Messages, QStringList{QStringLiteral("When the program last ended, a recorded track that could not be "
                                                   "saved in its folder was kept in a rescue copy:\n\n") +
                                    waits});
    EXPECT_EQ(Shown(NavUserNotify::TrackNotSaved), waits);

    testsupport::TLoopStallMeter pauses;
    pauses.Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Folder->Answering(); }, testsupport::PatientWaitMs));
    pauses.Stop();
    const qint64 longest = pauses.Longest();
    EXPECT_TRUE(Folder->HeldFrom(::gettid()).isEmpty())
        << "the window's thread waited on the share: " << Folder->HeldFrom(::gettid()).join(u", ").toStdString();
    RecordProperty("LongestLoopPauseMs", int(longest));
    EXPECT_LT(longest, LongestPauseMs) << "the event loop paused " << longest << " ms while the share did not answer";
    EXPECT_TRUE(QTest::qWaitFor([&] { return FileHolds(own, points); }, testsupport::PatientWaitMs))
        << "written into its own file once the share answers";
    EXPECT_TRUE(QTest::qWaitFor([&] { return MessagesShown().contains(RescueWritten(own)); },
                                testsupport::PatientWaitMs))
        << MessagesShown().join(u'|').toStdString();
    EXPECT_FALSE(QFileInfo::exists(copy)) << "the copy gone";
    EXPECT_TRUE(Shown(NavUserNotify::TrackNotSaved).isEmpty());
}

// The GPS switched on (F3) while the tracks folder, a share, does not answer: the recording
// begins at once in memory, the window going on answering (it never looks at the folder for a
// name), told as waiting and with no error box; every position received meanwhile is a point,
// and once the folder answers the recording's file holds them all.
TEST_F(MainWindowHungTracksFolder, ARecordingBegunWhileTheFolderHangsBeginsAtOnceAndKeepsEveryPosition) {
    Folder = std::make_unique<testsupport::THangingFolder>(QStringLiteral("hungstart"));
    if (!Folder->Mounted()) GTEST_SKIP() << "no folder that stops answering: " << Folder->Reason().toStdString();
    ASSERT_TRUE(QFile::link(Folder->Path(), DataFile(QStringLiteral("Tracks"))));
    std::unique_ptr<testsupport::TLoopStallMeter> pauses;
    int fixAtStop = 0;
    INavTrack *track = Record(QStringLiteral("hungstart"), [&] {
        pauses = std::make_unique<testsupport::TLoopStallMeter>();
        pauses->Start();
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
    pauses->Stop();
    const qint64 longest = pauses->Longest();
    EXPECT_TRUE(Folder->HeldFrom(::gettid()).isEmpty())
        << "the window's thread waited on the folder: " << Folder->HeldFrom(::gettid()).join(u", ").toStdString();
    const int fixAtAnswer = Receiver->Sent();
    RecordProperty("LongestLoopPauseMs", int(longest));
    // The library waits for a new recording's first write until its worker is taken for
    // stuck (kv::HungCallMs, 2 s); nothing waits for the folder itself.
    EXPECT_LT(longest, kv::trk::TTrackWorker::StuckMs + LongestPauseMs) << "the event loop paused " << longest << " ms";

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
