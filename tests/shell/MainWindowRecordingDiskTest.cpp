// The tracks or data folder on a disk of its own, an XFS image (whose file system id is the
// device number, as on FAT and exFAT), pulled while recording: the recording waits and its
// points are kept, never in the folder a pulled disk leaves behind; the disk plugged in again
// on another loop device (another device number), while the program runs or before its next
// start, is the recording's disk again, and every point goes there. The real main window on
// the demo data, a receiver on the test's own serial line.
#include "RecordingTestSupport.h"

#include "shell/KvAppInit.h"

#include <KvLibNav6/KvErrorCodes.h>

#include <QDir>
#include <QProcess>

namespace {

using shelltest::UserAction;
using testsupport::TSmallFileSystem;

class MainWindowRecordingDisk : public shelltest::TRecordingTest {
protected:
    MainWindowRecordingDisk() : TRecordingTest(QStringLiteral("recordingdisk")) {}

    // The XFS disk mounted; false (with Skipped) where the machine mounts none for the test.
    bool MountDisk(const QString &name) {
        Disk = std::make_unique<TSmallFileSystem>(TSmallFileSystem::TKind::Xfs, 0, name);
        if (!Disk->Mounted()) Skipped = Disk->Reason();
        return Disk->Mounted();
    }
    // The tracks folder a link to folder (on the disk).
    void TracksIn(const QString &folder) {
        const QString tracks = DataFile(QStringLiteral("Tracks"));
        ASSERT_TRUE(QDir(tracks).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QFile::link(folder, tracks));
    }
    // Recording (Track, into File), and the disk pulled once some points are on it: its
    // points wait, and it records on into memory.
    void RecordThenPull(const QString &name) {
        Track = Record(name);
        ASSERT_NE(Track, nullptr);
        File = NavTrackGetFileName(Track);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Track->GetPointCount() >= 3; }, testsupport::PatientWaitMs));
        FirstLoop = Disk->LoopDevice();
        ASSERT_TRUE(Disk->Unmount());
        const int32_t taken = Track->GetPointCount();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return Track->GetWriteError() == KvErr::NotFound && Track->GetPointCount() >= taken + 3; },
            testsupport::PatientWaitMs))
            << "waiting, recorded into memory";
    }
    // The recording ended (F3) and the program closed by File -> Exit, Yes to its question:
    // the points the recording held at its end.
    std::vector<TTrackPoint> EndAndExit() {
        EndRecording();
        const std::vector<TTrackPoint> recorded = PointsOf(*Track);
        Answer = mrYes;
        UserAction(*Main, "ActionFileExit")->trigger();
        Main.reset();
        Receiver.reset();
        return recorded;
    }
    // Everything in a folder, hidden files too.
    static QStringList Entries(const QString &folder) {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    INavTrack *Track = nullptr;
    QString File, FirstLoop;
};

// Pulled and plugged in again on another loop device while recording: the recording's disk is
// back, every point is written there (those recorded meanwhile too), and the chart says so.
TEST_F(MainWindowRecordingDisk, ADiskPluggedInAgainOnAnotherDeviceWhileRecordingIsBackWithEveryPoint) {
    if (!MountDisk(QStringLiteral("xfsback"))) GTEST_SKIP() << "no XFS disk of the test's own: " << Skipped.toStdString();
    TracksIn(Disk->Path() + QStringLiteral("/Tracks"));
    ASSERT_NO_FATAL_FAILURE(RecordThenPull(QStringLiteral("xfsback")));
    ASSERT_TRUE(Disk->MountAgain()) << Disk->Reason().toStdString();
    EXPECT_NE(Disk->LoopDevice(), FirstLoop) << "plugged in on another device";

    EXPECT_TRUE(QTest::qWaitFor([&] { return Track->GetWriteError() == 0; }, testsupport::PatientWaitMs))
        << "back: the points go there";
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return MessagesShown().join(u'\n').contains(
                QStringLiteral("The track being recorded is saved again; every point kept in memory was written."));
        },
        testsupport::PatientWaitMs))
        << "told";
    EndRecording();
    const std::vector<TTrackPoint> recorded = PointsOf(*Track);
    Main.reset();
    Receiver.reset();
    EXPECT_TRUE(FileHolds(File, recorded)) << "every point on the disk";
}

// Pulled while recording and the program closed: the points are kept in a rescue copy. The disk
// plugged in again on another loop device before the next start: the start writes the copy
// into the track's own file on it and says so.
TEST_F(MainWindowRecordingDisk, ADiskPluggedInAgainOnAnotherDeviceBeforeTheNextStartTakesItsRescueCopy) {
    if (!MountDisk(QStringLiteral("xfsrestart"))) GTEST_SKIP() << "no XFS disk of the test's own: " << Skipped.toStdString();
    TracksIn(Disk->Path() + QStringLiteral("/Tracks"));
    ASSERT_NO_FATAL_FAILURE(RecordThenPull(QStringLiteral("xfsrestart")));
    const std::vector<TTrackPoint> recorded = EndAndExit();
    const QString copy = DataFile(QStringLiteral("Rescued tracks/")) + QFileInfo(File).fileName();
    ASSERT_TRUE(FileHolds(copy, recorded)) << "kept in a rescue copy";

    ASSERT_TRUE(Disk->MountAgain()) << Disk->Reason().toStdString();
    EXPECT_NE(Disk->LoopDevice(), FirstLoop);
    Messages.clear();
    MakeRunning();
    EXPECT_EQ(Messages,
              QStringList{QStringLiteral("When the program last ended, a recorded track that could not be saved in its "
                                         "folder was kept in a rescue copy:\n\nThe track \"%1\" is saved in its folder "
                                         "again, with every point of its rescue copy.")
                              .arg(File)});
    EXPECT_TRUE(FileHolds(File, recorded)) << "every point on the disk";
    EXPECT_FALSE(QFileInfo::exists(copy));
}

// The tracks folder is the disk's mount point: pulled, the folder is still there, empty, on the
// disk beneath. It is away: the points wait, nothing is written in it while the looks go on,
// nor by the program's end, which keeps the points in a rescue copy beside the data.
TEST_F(MainWindowRecordingDisk, ATracksFolderThatIsAMountPointIsAwayOncePulledAndNothingGoesIntoIt) {
    if (!MountDisk(QStringLiteral("xfspoint"))) GTEST_SKIP() << "no XFS disk of the test's own: " << Skipped.toStdString();
    TracksIn(Disk->Path());
    ASSERT_NO_FATAL_FAILURE(RecordThenPull(QStringLiteral("xfspoint")));
    const int32_t looks = kv::trk::AwayWriteTries(*Track).Ended;
    ASSERT_TRUE(QTest::qWaitFor([&] { return kv::trk::AwayWriteTries(*Track).Ended >= looks + 3; },
                                testsupport::PatientWaitMs));
    EXPECT_EQ(Track->GetWriteError(), KvErr::NotFound) << "away";
    EXPECT_EQ(Entries(Disk->Path()), QStringList()) << "nothing written in the bare mount point";
    const std::vector<TTrackPoint> recorded = EndAndExit();
    EXPECT_EQ(Entries(Disk->Path()), QStringList()) << "nor at the end";
    EXPECT_TRUE(FileHolds(DataFile(QStringLiteral("Rescued tracks/")) + QFileInfo(File).fileName(), recorded));
}

// The tracks folder is the disk's mount point, pulled while a recording waits for it: the next
// recording (F3) begins all the same, under a name of its own (not the waiting one's), and its
// points wait too; nothing of either is made in the bare mount point. The disk plugged in
// again on another loop device takes both, every point.
TEST_F(MainWindowRecordingDisk, ARecordingBegunWhileTheTracksDiskIsPulledWaitsForItUnderANameOfItsOwn) {
    if (!MountDisk(QStringLiteral("xfsbegun"))) GTEST_SKIP() << "no XFS disk of the test's own: " << Skipped.toStdString();
    TracksIn(Disk->Path());
    ASSERT_NO_FATAL_FAILURE(RecordThenPull(QStringLiteral("xfsbegun")));
    INavTrack *first = Track;
    EndRecording();
    Messages.clear();
    INavTrack *second = RecordAgain();
    ASSERT_NE(second, nullptr);
    const QString firstFile = NavTrackGetFileName(first), secondFile = NavTrackGetFileName(second);
    EXPECT_NE(secondFile, firstFile) << "not the waiting recording's name";
    EXPECT_EQ(QFileInfo(secondFile).absolutePath(), QFileInfo(firstFile).absolutePath());
    ASSERT_TRUE(QTest::qWaitFor([&] { return second->GetPointCount() >= 4; }, testsupport::PatientWaitMs));
    EXPECT_EQ(second->GetWriteError(), KvErr::NotFound) << "its points wait for the disk";
    EXPECT_EQ(Entries(Disk->Path()), QStringList()) << "nothing made in the bare mount point";
    EXPECT_EQ(Messages, QStringList()) << "no error box";

    ASSERT_TRUE(Disk->MountAgain()) << Disk->Reason().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return first->GetWriteError() == 0 && second->GetWriteError() == 0; },
                                testsupport::PatientWaitMs))
        << "back: both written there";
    EndRecording();
    const std::vector<TTrackPoint> firstPoints = PointsOf(*first), secondPoints = PointsOf(*second);
    Main.reset();
    Receiver.reset();
    EXPECT_TRUE(FileHolds(firstFile, firstPoints)) << "every point of the first on the disk";
    EXPECT_TRUE(FileHolds(secondFile, secondPoints)) << "every point of the second on the disk";
}

// The data folder is the disk's mount point (the tracks in it): pulled while recording, the
// folder is still there, empty. Nothing is made in it (it would be hidden under the disk once it
// is back), no rescue copy and none of the caches the program's end writes (the S-57 folders,
// the S-52 settings): the copy goes beside the settings, and holds every point at the end.
TEST_F(MainWindowRecordingDisk, ADataFolderThatIsAMountPointTakesNothingOncePulled) {
    if (!MountDisk(QStringLiteral("xfsdata"))) GTEST_SKIP() << "no XFS disk of the test's own: " << Skipped.toStdString();
    // The demo data moved onto the disk, the folder the chart manager was told of with it.
    ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), Options.DataFolder + QStringLiteral("/."),
                                                       Disk->Path()}),
              0);
    const QString ini = Disk->Path() + QStringLiteral("/Cache/S57ChartBaseData.ini");
    QByteArray text = testsupport::FileBytes(ini);
    text.replace(Options.DataFolder.toUtf8(), Disk->Path().toUtf8());
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size());
    f.close();
    Options.DataFolder = Disk->Path();
    ASSERT_NO_FATAL_FAILURE(RecordThenPull(QStringLiteral("xfsdata")));
    ASSERT_TRUE(File.startsWith(Disk->Path() + u'/')) << File.toStdString();
    const QString besideSettings = UserSettingsFolder() + QStringLiteral("/Rescued tracks/") + QFileInfo(File).fileName();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(besideSettings); }, testsupport::PatientWaitMs))
        << "the live copy beside the settings";
    EXPECT_EQ(Entries(Disk->Path()), QStringList()) << "no copy in the bare mount point";
    const std::vector<TTrackPoint> recorded = EndAndExit();
    EXPECT_EQ(Entries(Disk->Path()), QStringList()) << "nothing made in the bare mount point at the end";
    EXPECT_TRUE(FileHolds(besideSettings, recorded)) << "every point beside the settings";
}

}  // namespace
