// A recording whose points wait (its tracks folder taken away) while the rescue folder beside the
// data does not answer, as a data folder on a share whose server went quiet: the look at the
// data folder's disk, which a rescue copy is made only after, held at the core library's seam.
// The window goes on answering and recording, the copy goes to the next rescue folder, and the
// program's end waits for the held folder a bounded time only, telling truthfully where the
// points went. The real main window on the demo data, recording from a receiver on the test's
// own line.
#include "HangingFolder.h"
#include "LoopStallMeter.h"
#include "RecordingTestSupport.h"
#include "TestSupport.h"

#include "platform/FolderDisk.h"
#include "shell/KvAppInit.h"

#include <KvLibNav6/KvTracks.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using shelltest::UserAction;

// The longest the window's event loop may pause while a rescue folder hangs. A skipper feels
// more than 100 ms, the figure the run reports (LongestLoopPauseMs); the bound is what a loaded
// two-core machine keeps with nothing hanging, and far below the held folder's time, which a
// window waiting on the folder shows whole.
constexpr qint64 LongestPauseMs = 1000;
// How long a rescue folder is held while the test watches the window: longer than the copies'
// turn for a folder that does not answer, and a few points of the receiver's.
constexpr int HeldForMs = 6000;
// How long the share stops answering: longer than the test watches it.
constexpr int ShareHangsMs = 30000;
// The bound of the end with a rescue folder that does not answer: the end's own few seconds for
// the copies, the close question's moment, and room for a loaded machine.
constexpr qint64 EndBoundMs = 9000;

// The looks at these folders' disks off the window's thread wait while held, as a stat or
// statfs on a share that does not answer; every other look is the file system's own. The
// window's own looks are not held: the chart caches it writes into the data folder as it ends
// look at that folder's disk there, and they are not what this test holds (a real share under
// the rescue folder is the test below). Shared with the look in place, which may run on a job
// let go after the test. A look held longer than PatientWaitMs lets go.
class THeldLooks {
public:
    explicit THeldLooks(QStringList folders) : FWindow(std::this_thread::get_id()) {
        for (const QString &folder : folders) FFolders << QDir::cleanPath(folder);
    }
    kv::TFolderDisk Look(const QString &folder) {
        if (std::this_thread::get_id() != FWindow && FFolders.contains(QDir::cleanPath(folder))) {
            std::unique_lock<std::mutex> hold(FLock);
            ++FHeldLooks;
            FAnswered.wait_for(hold, std::chrono::milliseconds(testsupport::PatientWaitMs), [this] { return !FHung; });
        }
        return kv::FileSystemFolderDisk(folder);
    }
    void Answer() {
        {
            std::lock_guard<std::mutex> hold(FLock);
            FHung = false;
        }
        FAnswered.notify_all();
    }
    int HeldLooks() {
        std::lock_guard<std::mutex> hold(FLock);
        return FHeldLooks;
    }

private:
    const std::thread::id FWindow;
    QStringList FFolders;
    std::mutex FLock;
    std::condition_variable FAnswered;
    bool FHung = true;
    int FHeldLooks = 0;
};

class MainWindowHeldRescueFolder : public shelltest::TRecordingTest {
protected:
    MainWindowHeldRescueFolder() : TRecordingTest(QStringLiteral("heldrescue")) {}
    void TearDown() override {
        // Let go before the window closes: the end's jobs left at the held folder end then.
        if (Looks) Looks->Answer();
        if (Share) Share->Answer();
        TRecordingTest::TearDown();
    }

    QString RescueFolder() const { return DataFile(QStringLiteral("Rescued tracks")); }
    QString SettingsRescueFolder() const { return UserSettingsFolder() + QStringLiteral("/Rescued tracks"); }
    static QStringList CopiesIn(const QString &folder) {
        return QDir(folder).entryList({QStringLiteral("*.trk")}, QDir::Files);
    }

    // Recording, its tracks folder then taken away (a disk pulled) with the looks at those
    // folders' disks held: the track, its points waiting.
    INavTrack *RecordAwayWithHeldLooks(const QStringList &held) {
        INavTrack *track = Record(QStringLiteral("heldrescue"));
        if (!track || !QTest::qWaitFor([&] { return track->GetPointCount() >= 3; }, testsupport::PatientWaitMs))
            return nullptr;
        Looks = std::make_shared<THeldLooks>(held);
        Hook(&kv::SetFolderDiskLook, [looks = Looks](const QString &folder) { return looks->Look(folder); });
        const QString folder = QFileInfo(NavTrackGetFileName(track)).absolutePath();
        EXPECT_TRUE(QDir().rename(folder, folder + QStringLiteral(" away")));
        return track;
    }

    std::shared_ptr<THeldLooks> Looks;
    // Outlives the window (the fixture's tear-down closes that first): the end may look there.
    std::unique_ptr<testsupport::THangingFolder> Share;

    // The data folder's rescue folder does not answer while track's points wait: the window's
    // event loop never pauses for long, every second still becomes a point, and the live copy
    // goes beside the settings, where each point reaches it. heldFolderEmpty: nothing was
    // written in the folder that does not answer.
    void ExpectTheWindowAnswersAndRecords(INavTrack *track, const std::function<bool()> &heldFolderEmpty);
};

void MainWindowHeldRescueFolder::ExpectTheWindowAnswersAndRecords(INavTrack *track,
                                                                   const std::function<bool()> &heldFolderEmpty) {
    ASSERT_NE(track, nullptr);
    testsupport::TLoopStallMeter pauses;
    pauses.Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return track->GetWriteError() != 0; }, testsupport::PatientWaitMs));
    const int32_t waiting = track->GetPointCount();
    QElapsedTimer held;
    held.start();
    // The receiver's points a second, and the copy's turn at the held folder, pass.
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.elapsed() >= HeldForMs && !CopiesIn(SettingsRescueFolder()).isEmpty(); },
                                testsupport::PatientWaitMs))
        << "a live copy beside the settings";
    pauses.Stop();
    const qint64 longest = pauses.Longest();
    RecordProperty("LongestLoopPauseMs", int(longest));
    std::printf("longest pause of the event loop while the rescue folder hung: %lld ms\n", static_cast<long long>(longest));
    EXPECT_LT(longest, LongestPauseMs) << "the window waited on the rescue folder";
    // A point a second of the computer's clock: at least one every other second of the hold.
    EXPECT_GE(track->GetPointCount() - waiting, HeldForMs / 2000) << "positions became points while it hung";
    EXPECT_TRUE(heldFolderEmpty()) << "nothing written in the folder that does not answer";

    // Each point reaches the copy's journal as it comes.
    const QString copy = SettingsRescueFolder() + u'/' + CopiesIn(SettingsRescueFolder()).front();
    const std::vector<TTrackPoint> recorded = PointsOf(*track);
    std::vector<TTrackPoint> inCopy;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            inCopy = PointsReadFrom(copy);
            return inCopy.size() >= recorded.size();
        },
        testsupport::PatientWaitMs))
        << inCopy.size() << " of " << recorded.size() << " points in the live copy";
    if (inCopy.size() >= recorded.size()) {
        EXPECT_EQ(std::memcmp(inCopy.data(), recorded.data(), recorded.size() * sizeof(TTrackPoint)), 0);
    }
}

}  // namespace

// The look at the data folder's disk, which a copy beside the data is made only after, held.
TEST_F(MainWindowHeldRescueFolder, TheWindowAnswersAndRecordsWhileTheDataRescueFolderHangs) {
    INavTrack *track = RecordAwayWithHeldLooks({Options.DataFolder});
    ExpectTheWindowAnswersAndRecords(track, [&] { return !QFileInfo::exists(RescueFolder()); });
    EXPECT_GT(Looks->HeldLooks(), 0) << "the copy met the held folder";
}

// The data's rescue folder a share that stops answering (a FUSE mount), as a whole: every look,
// folder made or file written in it waits.
TEST_F(MainWindowHeldRescueFolder, TheWindowAnswersAndRecordsWhileTheDataRescueFolderIsAShareThatHangs) {
    Share = std::make_unique<testsupport::THangingFolder>(QStringLiteral("heldrescueshare"));
    if (!Share->Mounted()) GTEST_SKIP() << "no folder that stops answering: " << Share->Reason().toStdString();
    ASSERT_TRUE(QFile::link(Share->Path(), RescueFolder()));
    INavTrack *track = Record(QStringLiteral("heldrescueshare"));
    ASSERT_NE(track, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return track->GetPointCount() >= 3; }, testsupport::PatientWaitMs));
    ASSERT_TRUE(Share->Stop(ShareHangsMs));
    const QString folder = QFileInfo(NavTrackGetFileName(track)).absolutePath();
    ASSERT_TRUE(QDir().rename(folder, folder + QStringLiteral(" away")));
    ExpectTheWindowAnswersAndRecords(track, [&] { return QDir(Share->Backing()).isEmpty(); });
    EXPECT_FALSE(Share->Held().isEmpty()) << "the copy met the folder while it did not answer";
    Share->Answer();
}

// The program closed while rescue folders do not answer: the end waits for them a bounded time
// only, and tells each recording as it went. With the data's rescue folder held the points are
// in the copy beside the settings, which the close question names; with both held no copy could
// be made, and the question and the end say that the points are lost.
TEST_F(MainWindowHeldRescueFolder, AtTheEndAHeldRescueFolderHoldsTheCloseOnlyABoundedTime) {
    struct Case {
        const char *name;
        bool settingsHeld;
    };
    const Case cases[] = {{"the data's rescue folder held", false}, {"both rescue folders held", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList held{Options.DataFolder};
        if (c.settingsHeld) held << UserSettingsFolder();
        INavTrack *track = RecordAwayWithHeldLooks(held);
        ASSERT_NE(track, nullptr);
        const QString file = NavTrackGetFileName(track);
        ASSERT_TRUE(QTest::qWaitFor([&] { return track->GetWriteError() != 0; }, testsupport::PatientWaitMs));
        if (!c.settingsHeld) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !CopiesIn(SettingsRescueFolder()).isEmpty(); },
                                        testsupport::PatientWaitMs));
        }
        const std::vector<TTrackPoint> beforeClose = PointsOf(*track);

        Messages.clear();
        Answer = mrYes;
        QElapsedTimer closing;
        closing.start();
        UserAction(*Main, "ActionFileExit")->trigger();
        EXPECT_FALSE(Main->isVisible());
        Main.reset();
        const qint64 closedMs = closing.elapsed();
        RecordProperty(c.settingsHeld ? "ClosedBothHeldMs" : "ClosedDataHeldMs", int(closedMs));
        std::printf("%s: closed in %lld ms\n", c.name, static_cast<long long>(closedMs));
        EXPECT_LT(closedMs, EndBoundMs) << "the end waited on the held rescue folder";
        ASSERT_FALSE(Messages.isEmpty());
        if (c.settingsHeld) {
            EXPECT_TRUE(Messages[0].contains(QStringLiteral("its unsaved points are lost"))) << Messages[0].toStdString();
            ASSERT_EQ(Messages.size(), 2) << Messages.join(u'|').toStdString();
            EXPECT_TRUE(Messages[1].startsWith(
                QStringLiteral("The track \"%1\" could not be kept, neither in its folder nor in a rescue copy:").arg(file)))
                << Messages[1].toStdString();
        } else {
            EXPECT_TRUE(Messages[0].contains(QStringLiteral("kept in a rescue copy in \"%1\"")
                                                 .arg(QDir::toNativeSeparators(SettingsRescueFolder()))))
                << Messages[0].toStdString();
            EXPECT_EQ(Messages.size(), 1) << Messages.join(u'|').toStdString();
            const QStringList copies = CopiesIn(SettingsRescueFolder());
            ASSERT_EQ(copies.size(), 1);
            const std::vector<TTrackPoint> kept = PointsReadFrom(SettingsRescueFolder() + u'/' + copies.front());
            ASSERT_GE(kept.size(), beforeClose.size());
            EXPECT_EQ(std::memcmp(kept.data(), beforeClose.data(), beforeClose.size() * sizeof(TTrackPoint)), 0)
                << "every point in the copy the question named";
        }
        // (A job left at the folder may make the folder itself once it answers, as any copy's would.)
        EXPECT_EQ(QDir(RescueFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{})
            << "nothing written in the folder that does not answer";
        Looks->Answer();
        // The next case on the folders as they were, with a receiver of its own.
        Receiver.reset();
        Line.reset();
        QDir(SettingsRescueFolder()).removeRecursively();
        const QString tracks = DataFile(QStringLiteral("Tracks"));
        ASSERT_TRUE(QDir().rename(tracks + QStringLiteral(" away"), tracks));
    }
}
