// The close of the main window while a recording cannot reach its file, and a recording that
// starts so: the close question names the rescue folder that takes the points now, or says
// that they cannot be kept, and the end then does what it said; a desktop session's request to
// save spares the question only the close that the session's end brings; F3 with the tracks
// folder away records all the same, the points waiting for the folder, and a file found in
// the folder under the recording's name when it comes back stays as it was.
// The real main window on the demo data, a receiver on the test's own serial line.
#include "HeldFolder.h"
#include "RecordingTestSupport.h"

#include "base/kvlib/KvErrors.h"
#include "shell/KvAppInit.h"

#include <KvLibNav6/KvErrorCodes.h>

#include <QElapsedTimer>
#include <QProcess>

#include <cstdio>

#include <unistd.h>

namespace {

using shelltest::UserAction;

// A folder made read-only for everyone, root too, while the object lives: bound onto itself
// and the binding made read-only. Where the machine allows no mount, Made() is false with
// the reason.
class TReadOnlyFolder {
public:
    explicit TReadOnlyFolder(const QString &folder) : FFolder(folder) {
        if (::geteuid() != 0) {
            FReason = QStringLiteral("a folder read-only for root needs a mount, and mounting needs root");
            return;
        }
        FBound = Mount({QStringLiteral("--bind"), folder, folder});
        FMade = FBound && Mount({QStringLiteral("-o"), QStringLiteral("remount,bind,ro"), folder});
    }
    ~TReadOnlyFolder() {
        if (FBound && QProcess::execute(QStringLiteral("umount"), {FFolder}) != 0)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), FFolder});
    }
    TReadOnlyFolder(const TReadOnlyFolder &) = delete;
    TReadOnlyFolder &operator=(const TReadOnlyFolder &) = delete;
    bool Made() const { return FMade; }
    const QString &Reason() const { return FReason; }

private:
    bool Mount(const QStringList &arguments) {
        QProcess mount;
        mount.start(QStringLiteral("mount"), arguments);
        if (mount.waitForFinished(testsupport::PatientWaitMs) && mount.exitStatus() == QProcess::NormalExit &&
            mount.exitCode() == 0)
            return true;
        FReason = QStringLiteral("mount %1: %2")
                      .arg(arguments.join(u' '), QString::fromLocal8Bit(mount.readAllStandardError()).trimmed());
        return false;
    }

    QString FFolder, FReason;
    bool FBound = false, FMade = false;
};

class MainWindowRecordingClose : public shelltest::TRecordingTest {
protected:
    MainWindowRecordingClose() : TRecordingTest(QStringLiteral("recordingclose")) {}

    QString RescueFolder() const { return DataFile(QStringLiteral("Rescued tracks")); }
    QString SettingsRescueFolder() const { return UserSettingsFolder() + QStringLiteral("/Rescued tracks"); }

    static QString CloseQuestion(bool navigating) {
        return QStringLiteral("Are you sure you want to close Marivo?") +
               (navigating ? QStringLiteral("\n\nNOTE: The communication with the GPS and the current track will be "
                                            "stopped.")
                           : QString());
    }
    // The close question's part about one recording waiting ("file": reason): in a rescue copy
    // in that folder, kept while it waited, or, with none, only in memory and lost.
    static QString WaitingPart(const QString &line, const QString &rescueFolder) {
        return (rescueFolder.isEmpty()
                    ? QStringLiteral("This recorded track is not saved yet; its newest points are only in memory:\n")
                    : QStringLiteral("This recorded track is not saved in its folder yet; its newest points are kept "
                                     "in memory and in a rescue copy:\n")) +
               line +
               (rescueFolder.isEmpty()
                    ? QStringLiteral("\n\nIf you close now, it cannot be kept: there is no folder for a rescue copy, "
                                     "and its unsaved points are lost.")
                    : QStringLiteral("\n\nIf you close now, it is saved in its folder if that is back by then, or "
                                     "else kept in a rescue copy in \"%1\" and saved in its folder at a later start.")
                          .arg(rescueFolder));
    }
    // The data's tracks folder a link to a folder elsewhere (a disk of its own), so that it can go
    // and come back while the data folder is read-only; the folder it leads to.
    QString TracksOutsideTheDataFolder(const QString &name) {
        const QString outside = testsupport::MakeTempDir(name + QStringLiteral("-tracks"));
        const QString tracks = DataFile(QStringLiteral("Tracks"));
        EXPECT_TRUE(QDir(tracks).removeRecursively() && QFile::link(outside, tracks));
        return outside;
    }
    static QStringList FilesIn(const QString &folder) {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // A rescue copy in a data folder that became read-only while it was needed, and what the
    // starts after tell of it: the first that finds it tells, in its box, the one line
    // firstLine; later starts tell nothing more of it and write nothing beside the track; once
    // the folder may be written again, a start clears the copy with its note and journal,
    // silently. The own file holds `points` throughout.
    void StartsTellOnceAndClear(std::unique_ptr<TReadOnlyFolder> readOnly, const QString &firstLine,
                                const QString &own, const std::vector<TTrackPoint> &points, const QString &copy) {
        const QString heading = QStringLiteral("When the program last ended, a recorded track that could not be "
                                               "saved in its folder was kept in a rescue copy:");
        const auto tracksIn = [&] {
            return QDir(QFileInfo(own).absolutePath()).entryList({QStringLiteral("*.trk")}, QDir::Files);
        };
        const QStringList tracksBefore = tracksIn();
        for (int start = 0; start < 3; ++start) {
            SCOPED_TRACE(start);
            if (start == 2) readOnly.reset();
            Messages.clear();
            MakeRunning();
            EXPECT_EQ(Messages, start == 0 ? QStringList{heading + QStringLiteral("\n\n") + firstLine} : QStringList{});
            EXPECT_TRUE(FileHolds(own, points)) << "every point in the own file";
            QStringList tracksNow = tracksIn();
            tracksNow.removeAll(QFileInfo(own).fileName());
            QStringList others = tracksBefore;
            others.removeAll(QFileInfo(own).fileName());
            EXPECT_EQ(tracksNow, others) << "no second file of the same track";
            EXPECT_EQ(QFileInfo::exists(copy), start < 2) << "the copy goes once its folder may be written";
            Main.reset();
        }
        EXPECT_EQ(FilesIn(RescueFolder()), QStringList{}) << "its note and journal with it";
    }
};

// The usual layout on a disk that is full: the tracks folder, the data's rescue folder and the
// one beside the settings all on it. The close question says that the waiting points cannot
// be kept, not that a rescue folder there would take them; Yes, and the end tells them lost,
// as said. Looking for room left nothing behind in the rescue folders.
TEST_F(MainWindowRecordingClose, TheCloseQuestionOnAFullDiskSaysThePointsCannotBeKept) {
    Disk = std::make_unique<testsupport::TSmallFileSystem>(testsupport::TSmallFileSystem::TKind::Tmpfs, 256,
                                                           QStringLiteral("closefulldisk"));
    if (!Disk->Mounted()) GTEST_SKIP() << "no file system of the test's own: " << Disk->Reason().toStdString();
    const QString onDisk = Disk->Path() + u'/';
    for (const char *folder : {"Tracks", "data rescue", "settings rescue"})
        ASSERT_TRUE(QDir().mkpath(onDisk + QLatin1String(folder)));
    const QString tracks = DataFile(QStringLiteral("Tracks"));
    ASSERT_TRUE(QDir(tracks).removeRecursively() && QFile::link(onDisk + QStringLiteral("Tracks"), tracks));
    ASSERT_TRUE(QFile::link(onDisk + QStringLiteral("data rescue"), RescueFolder()));
    ASSERT_TRUE(QDir().mkpath(UserSettingsFolder()));
    ASSERT_TRUE(QFile::link(onDisk + QStringLiteral("settings rescue"), SettingsRescueFolder()));

    INavTrack *track = Record(QStringLiteral("closefull"), [&] { ASSERT_TRUE(Disk->Fill()); });
    ASSERT_NE(track, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return track->GetPointCount() >= 3 && track->GetWriteError() != 0; },
                                testsupport::PatientWaitMs));
    EndRecording();
    const QString file = NavTrackGetFileName(track);
    ASSERT_EQ(Env().WaitingRecordingFiles(), QStringList{file});

    Messages.clear();
    Answer = mrYes;
    UserAction(*Main, "ActionFileExit")->trigger();
    ASSERT_EQ(Messages.size(), 2) << Messages.join(u'|').toStdString();
    EXPECT_EQ(Messages[0].toStdString(),
              (CloseQuestion(false) + QStringLiteral("\n\n") +
               WaitingPart(QStringLiteral("\"%1\": %2").arg(file, NoRoom()), QString()))
                  .toStdString());
    EXPECT_TRUE(Messages[1].startsWith(
        QStringLiteral("The track \"%1\" could not be kept, neither in its folder nor in a rescue copy:").arg(file)))
        << "told lost, as said: " << Messages[1].toStdString();
    EXPECT_FALSE(Main->isVisible());
    Main.reset();
    for (const QString &folder : {RescueFolder(), SettingsRescueFolder()})
        EXPECT_EQ(FilesIn(folder), QStringList{}) << folder.toStdString();
}

// A data folder made read-only while an ended recording waits for its folder, its points kept
// in the live copy there as they came: the close question names that copy's folder, where the
// points already lie, and Yes leaves them there (the copy with its journal), nothing beside the
// settings and no trial file anywhere. The folder back, the next start saves the track from the
// copy and tells that the copy, needed no more, could not be removed; later starts tell it no
// more, and the copy goes once the data folder may be written.
TEST_F(MainWindowRecordingClose, AReadOnlyDataFolderKeepsTheLiveCopyWhereTheQuestionSaysAndTellsItsFateOnce) {
    const QString outside = TracksOutsideTheDataFolder(QStringLiteral("closereadonly"));
    INavTrack *track = Record(QStringLiteral("closereadonly"));
    ASSERT_NE(track, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return track->GetPointCount() >= 3; }, testsupport::PatientWaitMs));
    TEndedAway ended;
    ended.File = NavTrackGetFileName(track);
    ended.Folder = QFileInfo(ended.File).absolutePath();
    ASSERT_TRUE(QDir().rename(outside, outside + QStringLiteral(" away")));
    const int32_t taken = track->GetPointCount();
    ASSERT_TRUE(QTest::qWaitFor([&] { return track->GetPointCount() >= taken + 3; }, testsupport::PatientWaitMs));
    EndRecording();
    ended.Recorded = PointsOf(*track);
    const QString copy = RescueFolder() + u'/' + QFileInfo(ended.File).fileName();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(copy + QStringLiteral(".rescued")); },
                                testsupport::PatientWaitMs))
        << "the live copy made while the points wait";
    auto readOnly = std::make_unique<TReadOnlyFolder>(Options.DataFolder);
    if (!readOnly->Made()) GTEST_SKIP() << readOnly->Reason().toStdString();
    ASSERT_FALSE(QDir().mkdir(DataFile(QStringLiteral("probe")))) << "the data folder takes nothing";

    Messages.clear();
    Answer = mrYes;
    UserAction(*Main, "ActionFileExit")->trigger();
    EXPECT_EQ(Messages, QStringList{CloseQuestion(false) + QStringLiteral("\n\n") +
                                    WaitingPart(QStringLiteral("\"%1\": %2").arg(ended.File, FolderGone(ended.Folder)),
                                                RescueFolder())});
    EXPECT_FALSE(Main->isVisible());
    Main.reset();
    EXPECT_TRUE(FileHolds(copy, ended.Recorded)) << "every point in the copy with its journal, where the question said";
    EXPECT_EQ(FilesIn(SettingsRescueFolder()), QStringList{}) << "kept in one place";
    for (const QString &file : FilesIn(RescueFolder()))
        EXPECT_FALSE(file.startsWith(u'.')) << "no trial file: " << file.toStdString();

    ASSERT_TRUE(QDir().rename(outside + QStringLiteral(" away"), outside));
    StartsTellOnceAndClear(
        std::move(readOnly),
        QStringLiteral("The track \"%1\" is saved in its folder again, with every point of its rescue copy. Its rescue "
                       "copy \"%2\" is needed no more, but could not be removed: %3")
            .arg(ended.File, copy, ErrorToStrA(KvErr::AccessDenied)),
        ended.File, ended.Recorded, copy);
}

// The measured case: the live copy made in the data folder, the folder then read-only, and the
// tracks folder back while recording: the recording catches up and its copy cannot go. The next
// start finds the own file holding every point of the copy and more: it writes nothing beside
// the track (no second file of the same track) and tells once what became of the copy.
TEST_F(MainWindowRecordingClose, ACopyThatCouldNotGoAfterItsRecordingCaughtUpIsToldOnceAndNeverWrittenAgain) {
    const QString tracks = TracksOutsideTheDataFolder(QStringLiteral("caughtreadonly"));
    const QString away = tracks + QStringLiteral(" away");
    INavTrack *track = Record(QStringLiteral("caughtreadonly"));
    ASSERT_NE(track, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return track->GetPointCount() >= 3; }, testsupport::PatientWaitMs));
    const QString own = NavTrackGetFileName(track);
    const QString copy = RescueFolder() + u'/' + QFileInfo(own).fileName();
    ASSERT_TRUE(QDir().rename(tracks, away));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(copy + QStringLiteral(".rescued")); },
                                testsupport::PatientWaitMs));
    auto readOnly = std::make_unique<TReadOnlyFolder>(Options.DataFolder);
    if (!readOnly->Made()) GTEST_SKIP() << readOnly->Reason().toStdString();
    ASSERT_TRUE(QDir().rename(away, tracks));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return track->GetWriteError() == 0 && Shown(NavUserNotify::TrackNotSaved).isEmpty(); },
        testsupport::PatientWaitMs))
        << "caught up";
    const int32_t caught = track->GetPointCount();
    ASSERT_TRUE(QTest::qWaitFor([&] { return track->GetPointCount() >= caught + 2; }, testsupport::PatientWaitMs));
    EndRecording();
    const std::vector<TTrackPoint> points = PointsOf(*track);
    Answer = mrYes;
    UserAction(*Main, "ActionFileExit")->trigger();
    Main.reset();
    ASSERT_TRUE(QFileInfo::exists(copy)) << "the copy could not go";

    StartsTellOnceAndClear(
        std::move(readOnly),
        QStringLiteral("The track \"%1\" was saved in its folder already, with every point of its rescue copy \"%2\". "
                       "Its rescue copy \"%2\" is needed no more, but could not be removed: %3")
            .arg(own, copy, ErrorToStrA(KvErr::AccessDenied)),
        own, points, copy);
}

// A desktop session's request to save that the session's end does not follow (a logout
// cancelled by another program, a save of a session that goes on): File -> Exit still asks,
// and No keeps the program open and navigating. Another request to save, then the session's
// end: that close asks nothing and stops navigation.
TEST_F(MainWindowRecordingClose, ADesktopSessionsSaveRequestSparesTheQuestionOnlyTheCloseItsEndBrings) {
    shelltest::TDesktopSession session;
    INavTrack *track = Record(QStringLiteral("session"));
    ASSERT_NE(track, nullptr);
    Messages.clear();
    ASSERT_TRUE(session.RequestSave()) << "the application has a session manager";
    EXPECT_TRUE(Messages.isEmpty()) << "nothing waits: nothing asked at the save";

    Answer = mrNo;
    UserAction(*Main, "ActionFileExit")->trigger();
    EXPECT_EQ(Messages, QStringList{CloseQuestion(true)}) << "asked as ever";
    ASSERT_TRUE(Main->isVisible()) << "No keeps the program open";
    EXPECT_NE(Env().Boat->GetNavigationState(), 0) << "and navigating";

    Messages.clear();
    ASSERT_TRUE(session.RequestSave());
    session.End();
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'|').toStdString();
    EXPECT_FALSE(Main->isVisible()) << "the session's end closes the program";
    EXPECT_EQ(Env().Boat->GetNavigationState(), 0);
}

// F3 while the tracks folder is away (a disk pulled): navigation starts and records, the
// recording told as not saved because its folder is not there, as one whose folder goes away
// while it records, and no error reported. The folder comes back holding a file of the
// recording's name that is not the recording's: that file stays as it was, and the recording
// is saved whole under a free name, told.
TEST_F(MainWindowRecordingClose, F3WhileTheTracksFolderIsAwayRecordsAndTheRecordingWaitsForItsFolder) {
    const QString tracks = DataFile(QStringLiteral("Tracks")), away = tracks + QStringLiteral(" away");
    OpenLine(QStringLiteral("f3away"));
    TFormMarivo6Main &main = MakeRunning();
    ASSERT_TRUE(QDir().rename(tracks, away));
    INavTrack *track = RecordIn(main);
    ASSERT_NE(track, nullptr) << "recording";
    ASSERT_TRUE(QTest::qWaitFor([&] { return track->GetPointCount() >= 3; }, testsupport::PatientWaitMs));
    EXPECT_NE(Env().Boat->GetNavigationState(), 0);
    const QString file = NavTrackGetFileName(track);
    EXPECT_EQ(QFileInfo(file).absolutePath(), tracks);
    EXPECT_EQ(Shown(NavUserNotify::TrackNotSaved),
              QStringLiteral("The track being recorded can no longer be saved: %1 Its new points are kept in memory "
                             "and written as soon as saving works again.")
                  .arg(FolderGone(tracks)));
    EXPECT_FALSE(QFileInfo::exists(tracks)) << "no folder made in its place";

    const QString other = shelltest::WriteTrackFile(away + u'/' + QFileInfo(file).fileName(), 5);
    const QByteArray otherBytes = testsupport::FileBytes(other);
    ASSERT_FALSE(otherBytes.isEmpty());
    ASSERT_TRUE(QDir().rename(away, tracks));
    QString savedAs;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            savedAs = NavTrackGetFileName(track);
            return savedAs != file && track->GetWriteError() == 0;
        },
        testsupport::PatientWaitMs))
        << "saved under another name";
    EXPECT_EQ(QFileInfo(savedAs).absolutePath(), tracks);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return MessagesShown().contains(QStringLiteral("The track \"%1\" is saved as \"%2\": a file of its first "
                                                           "name was in its folder when that came back, and is left "
                                                           "as it was.")
                                                .arg(file, savedAs));
        },
        testsupport::PatientWaitMs))
        << MessagesShown().join(u'|').toStdString();
    EXPECT_TRUE(Shown(NavUserNotify::TrackNotSaved).isEmpty());
    EndRecording();
    EXPECT_EQ(testsupport::FileBytes(file), otherBytes) << "the file found there left as it was";
    EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral(".journal"))) << "no journal beside another's file";
    EXPECT_TRUE(FileHolds(savedAs, PointsOf(*track))) << "every point of the recording";
}

// F3 while the tracks folder is away, the folder holding tracks the chart does not show (the
// skipper's, kept in the folder): the recording is not named after one of them, so the notice,
// the close question and the live copy's note speak of the file it gets once the folder is back.
TEST_F(MainWindowRecordingClose, F3WhileTheTracksFolderIsAwayNamesTheRecordingAfterNoFileInTheFolder) {
    const QString tracks = DataFile(QStringLiteral("Tracks")), away = tracks + QStringLiteral(" away");
    ASSERT_TRUE(QDir().mkpath(tracks));
    QStringList skippers;
    QList<QByteArray> bytes;
    for (const char *name : {"1.trk", "2.trk"}) {
        skippers << shelltest::WriteTrackFile(tracks + u'/' + QLatin1String(name), 4);
        bytes << testsupport::FileBytes(skippers.back());
    }
    OpenLine(QStringLiteral("f3named"));
    TFormMarivo6Main &main = MakeRunning();
    ASSERT_TRUE(QDir().rename(tracks, away));
    INavTrack *track = RecordIn(main);
    ASSERT_NE(track, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return track->GetPointCount() >= 3; }, testsupport::PatientWaitMs));
    const QString file = NavTrackGetFileName(track);
    EXPECT_EQ(file, tracks + QStringLiteral("/3.trk")) << "the lowest number no file in the folder has";
    const QString copy = RescueFolder() + QStringLiteral("/3.trk");
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(copy + QStringLiteral(".rescued")); },
                                testsupport::PatientWaitMs));
    EXPECT_TRUE(testsupport::FileBytes(copy + QStringLiteral(".rescued")).contains(("\nFile=" + file + '\n').toUtf8()));

    Messages.clear();
    Answer = mrNo;
    UserAction(main, "ActionFileExit")->trigger();
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].contains(QStringLiteral("\"%1\": %2").arg(file, FolderGone(tracks))))
        << Messages[0].toStdString();
    EXPECT_TRUE(Messages[0].contains(QStringLiteral("kept in a rescue copy in \"%1\"").arg(RescueFolder())))
        << "where the live copy lies: " << Messages[0].toStdString();

    ASSERT_TRUE(QDir().rename(away, tracks));
    ASSERT_TRUE(QTest::qWaitFor([&] { return track->GetWriteError() == 0; }, testsupport::PatientWaitMs));
    EXPECT_EQ(NavTrackGetFileName(track), file) << "its own name: no file was in its way";
    for (int i = 0; i < skippers.size(); ++i)
        EXPECT_EQ(testsupport::FileBytes(skippers[i]), bytes[i]) << "the skipper's track as it was";
}

// The program closed while the tracks folder does not answer (a network share that hangs, held
// at the recording workers' gate): the close waits for the folder a bounded time only and ends
// within seconds, every point recorded kept in a rescue copy in the data folder; nothing of the
// recording's folder is written or removed meanwhile.
TEST_F(MainWindowRecordingClose, ClosedWhileItsFolderHangsTheProgramEndsWithinSecondsWithEveryPointKept) {
    INavTrack *track = Record(QStringLiteral("closehung"));
    ASSERT_NE(track, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return track->GetPointCount() >= 3; }, testsupport::PatientWaitMs));
    const QString file = NavTrackGetFileName(track);
    testsupport::THeldFolder share(QFileInfo(file).absolutePath());
    share.Hang();
    const int32_t before = track->GetPointCount();
    // Recording on while it hangs, told as a folder away once the writer has hung for seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return track->GetPointCount() >= before + 4 && track->GetWriteError() != 0; },
                                testsupport::PatientWaitMs));
    const std::vector<TTrackPoint> recorded = PointsOf(*track);
    const QStringList inFolder = FilesIn(QFileInfo(file).absolutePath());
    Answer = mrYes;
    QElapsedTimer closing;
    closing.start();
    UserAction(*Main, "ActionFileExit")->trigger();
    EXPECT_FALSE(Main->isVisible());
    Main.reset();
    const qint64 closedMs = closing.elapsed();
    std::printf("closed in %lld ms while the tracks folder hung\n", static_cast<long long>(closedMs));
    EXPECT_LT(closedMs, 5000) << "the end waited on the folder";
    EXPECT_EQ(share.Waiting(), 1) << "the writer still at the folder";
    EXPECT_EQ(FilesIn(QFileInfo(file).absolutePath()), inFolder) << "nothing written or removed there";
    QStringList copies;
    for (const QString &name : FilesIn(RescueFolder()))
        if (name.endsWith(QStringLiteral(".trk"))) copies << RescueFolder() + u'/' + name;
    ASSERT_EQ(copies.size(), 1) << FilesIn(RescueFolder()).join(u'|').toStdString();
    int32_t err = 0;
    TNavPtr<INavTrack> back(NavTrackCreate3(StrW(copies.front()), err));
    ASSERT_EQ(err, 0);
    ASSERT_GE(back->GetPointCount(), int32_t(recorded.size()));
    EXPECT_EQ(std::memcmp(back->GetPoint(0), recorded.data(), recorded.size() * sizeof(TTrackPoint)), 0)
        << "every point recorded in the rescue copy";
}

}  // namespace
