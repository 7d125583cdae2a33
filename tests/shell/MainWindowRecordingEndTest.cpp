// A recording whose points wait in memory (its tracks folder away, a disk pulled; its disk full)
// when the program ends: the close names it in its question, the end keeps its points in its
// own file or a rescue copy beside the data, and a later start writes the copy into its own
// file once that file's folder is there, telling where each went. Meanwhile the track manager
// lists it from memory, and every recording written is told "saved" long enough to be read.
// The real main window on the demo data, a receiver on the test's own serial line.
#include "RecordingTestSupport.h"

#include "base/kvlib/KvErrors.h"
#include "navenv/MarivoUtils.h"
#include "navenv/RescuedTracks.h"
#include "platform/FolderDisk.h"
#include "shell/KvAppInit.h"

#include <KvLibNav6/KvErrorCodes.h>

#include <QLabel>
#include <QPushButton>
#include <QTreeView>

#include <csignal>
#include <unistd.h>

namespace {

using shelltest::TAwayLookClock;
using shelltest::UserAction;

class MainWindowRecordingEnd : public shelltest::TRecordingTest {
protected:
    MainWindowRecordingEnd() : TRecordingTest(QStringLiteral("recordingend")) {}

    QString RescueFolder() const { return DataFile(QStringLiteral("Rescued tracks")); }
    QString CopyOf(const QString &own) const { return RescueFolder() + u'/' + QFileInfo(own).fileName(); }
    QString NoteOf(const QString &own) const { return CopyOf(own) + QStringLiteral(".rescued"); }

    // The close question's part about recordings waiting, for these lines ("file": reason),
    // their rescue copies to go to rescueFolder (the data's when empty).
    QString WaitingPart(const QStringList &lines, const QString &rescueFolder = {}) const {
        const QString folder = rescueFolder.isEmpty() ? RescueFolder() : rescueFolder;
        if (lines.size() == 1)
            return QStringLiteral("This recorded track is not saved in its folder yet; its newest points are kept in "
                                  "memory and in a rescue copy:\n") +
                   lines[0] +
                   QStringLiteral("\n\nIf you close now, it is saved in its folder if that is back by then, or else "
                                  "kept in a rescue copy in \"%1\" and saved in its folder at a later start.")
                       .arg(folder);
        return QStringLiteral("These recorded tracks are not saved in their folders yet; their newest points are kept "
                              "in memory and in rescue copies:\n") +
               lines.join(u'\n') +
               QStringLiteral("\n\nIf you close now, each is saved in its folder if that is back by then, or else kept "
                              "in a rescue copy in \"%1\" and saved in its folder at a later start.")
                   .arg(folder);
    }
    static QString WaitingLine(const QString &file, const QString &folder) {
        return QStringLiteral("\"%1\": %2").arg(file, FolderGone(folder));
    }
    static QString RescueHeading() {
        return QStringLiteral("When the program last ended, recorded tracks that could not be saved in their folder "
                              "were kept in rescue copies:");
    }
    static QString RescueWritten(const QString &own) {
        return QStringLiteral("The track \"%1\" is saved in its folder again, with every point of its rescue copy.")
            .arg(own);
    }

    // A rescue copy as the program writes it: the track of `points` points and its note, in
    // the data's rescue folder; the copy's file.
    QString WriteCopy(const QString &name, const QString &own, int points, int version = 1) {
        const QString copy = shelltest::WriteTrackFile(RescueFolder() + u'/' + name, points);
        WriteNote(copy, QStringLiteral("Marivo rescued track\nVersion=%1\nFile=%2\nCopy=%3\nPoints=%4\n")
                            .arg(version)
                            .arg(own, name)
                            .arg(points)
                            .toUtf8());
        return copy;
    }
    static void WriteNote(const QString &copy, const QByteArray &text) {
        QFile f(copy + QStringLiteral(".rescued"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size());
    }
    static QString RescueHeadingOne() {
        return QStringLiteral("When the program last ended, a recorded track that could not be saved in its folder "
                              "was kept in a rescue copy:");
    }
    static QString RescueNotWritten(const QString &own, const QString &reason, const QString &copy) {
        return QStringLiteral("The track \"%1\" could not be saved in its folder: %2 It stays in the rescue copy "
                              "\"%3\", and saving it there is tried again.")
            .arg(own, reason, copy);
    }
    static QString Waits(const QString &own, const QString &copy) {
        return QStringLiteral("The track \"%1\" stays in the rescue copy \"%2\" until its folder \"%3\" is there "
                              "again; it is saved there then.")
            .arg(own, copy, QFileInfo(own).absolutePath());
    }
    // The points of a track file as it reads; none when it does not read.
    static std::vector<TTrackPoint> PointsIn(const QString &file) {
        int32_t err = 0;
        TNavPtr<INavTrack> track(NavTrackCreate3(StrW(file), err));
        return err == 0 && track ? PointsOf(*track) : std::vector<TTrackPoint>();
    }
    // A track of another voyage than WriteTrackFile's: other places, other times.
    static QString WriteOtherTrack(const QString &file, int points) {
        return shelltest::WriteTrackFile(file, points, shelltest::TVoyage{45100.5, 0.5, 0.09});
    }
    // The recording ended (F3, Yes) and the program closed with File -> Exit, Yes: its points
    // wait, so the end keeps them in a rescue copy.
    void EndAndExit(INavTrack *track) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return track->GetPointCount() >= 3 && track->GetWriteError() != 0; },
                                    testsupport::PatientWaitMs));
        EndRecording();
        Answer = mrYes;
        UserAction(*Main, "ActionFileExit")->trigger();
        EXPECT_FALSE(Main->isVisible());
        Main.reset();
        Receiver.reset();
    }
};

// The file systems as the program sees them, with one folder on a file system the test names
// (a disk in another's place); every other folder as it is.
struct TFakeDevices {
    static inline QString Folder;
    static inline kv::TFolderDisk Device;
    static kv::TFolderDisk Look(const QString &folder) {
        if (QDir::cleanPath(folder) == QDir::cleanPath(Folder)) return Device;
        return kv::FileSystemFolderDisk(folder);
    }
    static kv::TFolderDisk Disk(const TFolderDevice &device) {
        return kv::TFolderDisk{device.Known, device.Device, device.FileSystem, device.Name};
    }
};

// The GPS on (F3), the tracks folder taken away (a disk pulled), the recording ended (F3, Yes)
// with its newest points in memory, then a termination signal (as the desktop's end or a
// service manager sends it) to the program as StartUp runs it: the window closes without a
// question, and every point is in a rescue copy beside the data. At the next start, the
// folder back, the start writes the copy into the track's own file, says so, and shows the
// track on the chart whole; the copy is gone.
TEST_F(MainWindowRecordingEnd, ARecordingEndedWhileItsFolderIsAwayIsKeptAtASignalAndWrittenAtTheNextStart) {
    OpenLine(QStringLiteral("signal"));
    TEndedAway ended;
    int questions = -1;
    shelltest::WhenMainWindowReady([&](TFormMarivo6Main &main) {
        ended = EndedAway(RecordIn(main), main);
        EXPECT_FALSE(Shown(NavUserNotify::TrackNotSaved).isEmpty()) << "told as waiting";
        questions = int(Messages.size());
        ::kill(::getpid(), SIGTERM);
    });
    EXPECT_EQ(StartUp(21, 3, 2024, Options), 0);
    ASSERT_NE(ended.Track, nullptr);
    EXPECT_EQ(Messages.size(), questions) << "no question at the signal: " << Messages.join(u'|').toStdString();
    EXPECT_TRUE(FileHolds(CopyOf(ended.File), ended.Recorded)) << "every point in the rescue copy";
    EXPECT_TRUE(QFileInfo::exists(NoteOf(ended.File)));
    TTrackFileInfo left;
    int32_t err = 0;
    NavTrackGetFileInfo(ended.Away + u'/' + QFileInfo(ended.File).fileName(), left, err);
    EXPECT_LT(left.PointCount, int32_t(ended.Recorded.size()))
        << "the file in the folder that went away lacks the points recorded since";

    ASSERT_TRUE(QDir().rename(ended.Away, ended.Folder));
    Receiver.reset();
    Messages.clear();
    MakeRunning();
    EXPECT_EQ(Messages, QStringList{RescueHeadingOne() + QStringLiteral("\n\n") + RescueWritten(ended.File)});
    EXPECT_TRUE(FileHolds(ended.File, ended.Recorded)) << "every point in its own file";
    EXPECT_FALSE(QFileInfo::exists(CopyOf(ended.File))) << "the copy goes once its own file holds it";
    EXPECT_FALSE(QFileInfo::exists(NoteOf(ended.File)));
    const int at = ListIndexOf(ended.File);
    ASSERT_GE(at, 0) << "shown on the chart, as it was";
    EXPECT_EQ(static_cast<INavTrack *>(Env().TrackList->GetItem(at))->GetPointCount(), int32_t(ended.Recorded.size()));
    Messages.clear();
    Main.reset();
    MakeRunning();
    EXPECT_TRUE(Messages.isEmpty()) << "told once: " << Messages.join(u'|').toStdString();
}

// File -> Exit while the recording under way cannot be written (its folder away), and again
// once it has ended with its points waiting: each time the question names the track and why
// it is not saved, and says what closing does with it. No keeps the window open with the
// recording waiting. The folder back while the question is open, Yes closes and the track is
// whole in its own file.
TEST_F(MainWindowRecordingEnd, FileExitWithARecordingWaitingNamesItInTheQuestion) {
    INavTrack *track = Record(QStringLiteral("exit"));
    ASSERT_NE(track, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return track->GetPointCount() >= 3; }, testsupport::PatientWaitMs));
    const QString file = NavTrackGetFileName(track);
    const QString folder = QFileInfo(file).absolutePath();
    ASSERT_TRUE(QDir().rename(folder, folder + QStringLiteral(" away")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Shown(NavUserNotify::TrackNotSaved).isEmpty(); },
                                testsupport::PatientWaitMs));
    const QString waiting = WaitingPart({WaitingLine(file, folder)});

    Messages.clear();
    Answer = mrNo;
    UserAction(*Main, "ActionFileExit")->trigger();
    EXPECT_EQ(Messages, QStringList{QStringLiteral("Are you sure you want to close Marivo?\n\nNOTE: The communication "
                                                   "with the GPS and the current track will be stopped.\n\n") +
                                    waiting});
    ASSERT_TRUE(Main->isVisible()) << "No keeps the program open";
    EXPECT_NE(Env().Boat->GetNavigationState(), 0) << "and recording";

    EndRecording();
    const std::vector<TTrackPoint> recorded = PointsOf(*track);
    Messages.clear();
    Answer = mrNo;
    UseMessageBoxes([this](TMessageForm &form) {
        Messages << form.MessageLabel()->text();
        shelltest::SaveScreenshot(&form, QStringLiteral("close-question-names-waiting-recording"));
        return Answer;
    });
    UserAction(*Main, "ActionFileExit")->trigger();
    EXPECT_EQ(Messages, QStringList{QStringLiteral("Are you sure you want to close Marivo?\n\n") + waiting});
    ASSERT_TRUE(Main->isVisible());
    EXPECT_EQ(Env().WaitingRecordingFiles(), QStringList{file}) << "still waiting";

    // The disk comes back while the question is open: Yes writes the track into its own file.
    Messages.clear();
    UseMessageBoxes([&](TMessageForm &form) {
        Messages << form.MessageLabel()->text();
        EXPECT_TRUE(QDir().rename(folder + QStringLiteral(" away"), folder));
        return int(mrYes);
    });
    UserAction(*Main, "ActionFileExit")->trigger();
    EXPECT_EQ(Messages.size(), 1) << "asked once, nothing more told: " << Messages.join(u'|').toStdString();
    EXPECT_FALSE(Main->isVisible()) << "Yes closes";
    Main.reset();
    EXPECT_TRUE(FileHolds(file, recorded)) << "every point in its own file";
    EXPECT_FALSE(QFileInfo::exists(CopyOf(file))) << "no rescue copy of a track in its place";
}

// The track manager opened while the folder of an ended recording is away: the recording is
// listed with the start, duration and length of every point it holds in memory, shown on the
// chart. It cannot be deleted while its folder is away (the file would come back with the
// folder); unticked, it leaves the chart and still waits, listed unticked; ticked again it
// is back on the chart whole, and once the folder is back it is written whole and told saved.
TEST_F(MainWindowRecordingEnd, TheTrackManagerListsAWaitingRecordingWhileItsFolderIsAway) {
    const TEndedAway ended = EndedWhileItsFolderIsAway(QStringLiteral("manager"));
    ASSERT_NE(ended.Track, nullptr);
    INavTrack &track = *ended.Track;
    const qint64 duration = std::llround((track.GetEndTime() - track.GetStartTime()) * 86400.0);
    ASSERT_GT(duration, 0);
    const double metres = track.GetDistance();
    ASSERT_GT(metres, 0.0);
    ASSERT_GE(ListIndexOf(ended.File), 0) << "on the chart as it ended";
    const auto listed = [&](TFormTrackManager &form) -> TTrackNodeData * {
        const int row = RowOf(form, ended.File);
        EXPECT_GE(row, 0) << "listed while its folder is away";
        return row < 0 ? nullptr : form.Model()->Row(row);
    };
    const auto clickVisible = [&](TFormTrackManager &form, TTrackNodeData *node) {
        const QRect box =
            form.ListView->visualRect(form.Model()->index(form.Model()->RowOf(node), TrackColumn::Visible));
        QTest::mouseClick(form.ListView->viewport(), Qt::LeftButton, {}, box.center());
    };

    int confirmed = 0;
    AcceptListQuestions(confirmed);
    Prompt<TFormTrackManager>([&](TFormTrackManager &form) {
        form.show();
        TTrackNodeData *node = listed(form);
        if (!node) return int(QDialog::Rejected);
        EXPECT_EQ(node->Error, 0);
        EXPECT_EQ(node->PointCount, int32_t(ended.Recorded.size())) << "every point it holds";
        EXPECT_EQ(node->Duration, duration);
        EXPECT_NEAR(node->Distance, metres, 0.01);
        EXPECT_DOUBLE_EQ(node->StartTime, track.GetStartTime());
        EXPECT_TRUE(node->Checked) << "shown on the chart";
        for (int column : {TrackColumn::StartTime, TrackColumn::Duration, TrackColumn::Distance, TrackColumn::Speed}) {
            const QString text = form.Model()->index(form.Model()->RowOf(node), column).data().toString();
            EXPECT_FALSE(text.isEmpty() || text == QStringLiteral("---")) << column;
        }
        shelltest::SaveScreenshot(&form, QStringLiteral("track-manager-waiting-recording-away"));
        Messages.clear();
        form.ListView->selectionModel()->select(form.Model()->index(form.Model()->RowOf(node), 0),
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QTest::mouseClick(form.ButtonDelete, Qt::LeftButton);
        EXPECT_EQ(Messages, QStringList{QStringLiteral("Cannot delete track '%1'.\n%2")
                                            .arg(QFileInfo(ended.File).fileName(), FolderGone(ended.Folder))});
        node = listed(form);
        if (!node) return int(QDialog::Rejected);
        clickVisible(form, node);
        EXPECT_FALSE(node->Checked) << "unticked";
        form.ButtonClose->click();
        return form.result();
    });
    UserAction(*Main, "ActionTrackManager")->trigger();
    EXPECT_EQ(confirmed, 1);
    EXPECT_LT(ListIndexOf(ended.File), 0) << "hidden: no longer on the chart";
    EXPECT_EQ(Env().WaitingRecordingFiles(), QStringList{ended.File}) << "still waiting, not lost";

    Prompt<TFormTrackManager>([&](TFormTrackManager &form) {
        TTrackNodeData *node = listed(form);
        if (!node) return int(QDialog::Rejected);
        EXPECT_FALSE(node->Checked) << "listed unticked";
        EXPECT_EQ(node->PointCount, int32_t(ended.Recorded.size()));
        clickVisible(form, node);
        form.ButtonClose->click();
        return form.result();
    });
    UserAction(*Main, "ActionTrackManager")->trigger();
    const int at = ListIndexOf(ended.File);
    ASSERT_GE(at, 0) << "ticked: back on the chart";
    EXPECT_EQ(static_cast<INavTrack *>(Env().TrackList->GetItem(at))->GetPointCount(), int32_t(ended.Recorded.size()));

    ASSERT_TRUE(QDir().rename(ended.Away, ended.Folder));
    EXPECT_TRUE(QTest::qWaitFor([&] { return FileHolds(ended.File, ended.Recorded); }, testsupport::PatientWaitMs))
        << "written whole once its folder is back";
    EXPECT_TRUE(QTest::qWaitFor([&] { return MessagesShown().join(u'\n').contains(SavedText(ended.File)); },
                                testsupport::PatientWaitMs));
}

// Two recordings waiting on the disk that holds the tracks, a small one of the test's own: the
// first ended while that folder was away, the second while the disk was full. Room comes back
// and the second is written; the first is written a moment later, once a look finds its folder
// back. The chart shows one message at a time, a later one in place of the earlier: the first
// is told with the second still named, so that each is on screen as long as a message is.
TEST_F(MainWindowRecordingEnd, TwoRecordingsWrittenMomentsApartAreBothToldLongEnoughToBeRead) {
    TAwayLookClock clock;
    Disk = std::make_unique<testsupport::TSmallFileSystem>(testsupport::TSmallFileSystem::TKind::Tmpfs, 256,
                                                           QStringLiteral("twotolddisk"));
    if (!Disk->Mounted()) GTEST_SKIP() << "no file system of the test's own: " << Disk->Reason().toStdString();
    const QString tracks = DataFile(QStringLiteral("Tracks")), away = tracks + QStringLiteral(" away");
    ASSERT_TRUE(QDir(tracks).removeRecursively() && QFile::link(Disk->Path(), tracks));

    INavTrack *recording = Record(QStringLiteral("twotold"));
    const TEndedAway first = EndedAway(recording, *Main);
    ASSERT_NE(first.Track, nullptr);
    // No look at its folder begins until the clock runs again; the one under way ends.
    clock.Stop();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return kv::trk::AwayWriteTries(*first.Track).Begun == kv::trk::AwayWriteTries(*first.Track).Ended; },
        testsupport::PatientWaitMs));
    ASSERT_TRUE(Disk->Fill());
    ASSERT_TRUE(QDir().rename(away, tracks));

    INavTrack *second = RecordAgain();
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return second->GetPointCount() >= 3 && second->GetWriteError() != 0; },
                                testsupport::PatientWaitMs));
    EndRecording();
    const QString secondFile = NavTrackGetFileName(second);
    const std::vector<TTrackPoint> secondPoints = PointsOf(*second);
    ASSERT_EQ(Env().WaitingRecordingFiles().size(), 2);
    // File -> Exit names both, and speaks of them as several; No keeps them waiting.
    Messages.clear();
    Answer = mrNo;
    UserAction(*Main, "ActionFileExit")->trigger();
    ASSERT_EQ(Messages.size(), 1);
    for (const QString &part : {QStringLiteral("These recorded tracks are not saved in their folders yet; their newest "
                                               "points are kept in memory and in rescue copies:\n"),
                                QStringLiteral("\"%1\": ").arg(first.File), QStringLiteral("\"%1\": ").arg(secondFile),
                                QStringLiteral("If you close now, each is saved in its folder")})
        EXPECT_TRUE(Messages[0].contains(part)) << part.toStdString() << " in " << Messages[0].toStdString();
    ASSERT_TRUE(Main->isVisible());
    ASSERT_EQ(Env().WaitingRecordingFiles().size(), 2);

    const auto message = [&] {
        for (const kv::TNotificationItem &item : kv::NotificationCenterItems(Env().NotificationCenter, true))
            if (item.Kind == NavUserNotify::Message) return item;
        return kv::TNotificationItem();
    };
    ASSERT_TRUE(Disk->Free());
    ASSERT_TRUE(QTest::qWaitFor([&] { return message().Text.contains(SavedText(secondFile)); },
                                testsupport::PatientWaitMs));
    EXPECT_TRUE(FileHolds(secondFile, secondPoints));
    EXPECT_FALSE(FileHolds(first.File, first.Recorded)) << "the first not written yet";

    clock.Run();
    bool secondGone = false;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QString text = message().Text;
            secondGone = secondGone || !text.contains(SavedText(secondFile));
            return text.contains(SavedText(first.File));
        },
        testsupport::PatientWaitMs));
    EXPECT_FALSE(secondGone) << "the second's message stood until the first was told";
    const kv::TNotificationItem both = message();
    EXPECT_EQ(both.Text.toStdString(), (SavedText(secondFile) + u'\n' + SavedText(first.File)).toStdString());
    EXPECT_GE(both.RemainingSec, 9.0f) << "both stay on screen as long as a message does";
    EXPECT_TRUE(FileHolds(first.File, first.Recorded));
    Flush();
    shelltest::SaveScreenshot(Main.get(), QStringLiteral("two-recordings-told-saved"));
}

// The end of a run where no rescue copy can be made (something else where each rescue folder
// would be): the close question says the waiting points would be lost; Yes closes without a
// crash, says the track could be kept nowhere, and nothing claims it saved, neither then nor at
// the next start.
TEST_F(MainWindowRecordingEnd, ARecordingKeptNowhereIsToldLostAndNeverClaimedSaved) {
    // In the way from the start: a recording whose points wait has its copy at once.
    for (const QString &blocked : {RescueFolder(), UserSettingsFolder() + QStringLiteral("/Rescued tracks")}) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(blocked).absolutePath()));
        QFile f(blocked);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("in the way") > 0) << blocked.toStdString();
    }
    const TEndedAway ended = EndedWhileItsFolderIsAway(QStringLiteral("nowhere"));
    ASSERT_NE(ended.Track, nullptr);
    Messages.clear();
    Answer = mrYes;
    UserAction(*Main, "ActionFileExit")->trigger();
    const QString lost =
        QStringLiteral("The track \"%1\" could not be kept, neither in its folder nor in a rescue copy: %2 Its "
                       "unsaved points are lost.")
            .arg(ended.File, ErrorToStrA(KvErr::WriteFailed));
    EXPECT_EQ(Messages,
              (QStringList{QStringLiteral("Are you sure you want to close Marivo?\n\nThis recorded track is not "
                                          "saved yet; its newest points are only in memory:\n") +
                               WaitingLine(ended.File, ended.Folder) +
                               QStringLiteral("\n\nIf you close now, it cannot be kept: there is no folder for a "
                                              "rescue copy, and its unsaved points are lost."),
                           lost}));
    EXPECT_FALSE(Main->isVisible());
    Main.reset();
    EXPECT_TRUE(QFileInfo(RescueFolder()).isFile()) << "nothing written in its place";

    ASSERT_TRUE(QDir().rename(ended.Away, ended.Folder));
    ASSERT_TRUE(QFile::remove(RescueFolder()));
    Receiver.reset();
    Messages.clear();
    MakeRunning();
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'|').toStdString();
    EXPECT_FALSE(FileHolds(ended.File, ended.Recorded));
    EXPECT_TRUE(MessagesShown().isEmpty()) << MessagesShown().join(u'|').toStdString();
}

// Rescue copies a start cannot take in are named with the reason and left as they are: a copy
// that is no track, a note of a later version, a note of another kind, a note whose copy is
// gone, and notes that name a file outside the tracks folder or one that is no track file,
// which are never acted on. One whose folder, the tracks folder, is not there yet is named
// too, and the start makes no tracks folder in its place: the copy stands on the chart until
// the folder comes, when it is written into its own file and told saved. A later start tells
// the copies it told before, unchanged, no more as news, only on the chart; one that changed
// since is told again.
TEST_F(MainWindowRecordingEnd, RescueCopiesThatDoNotReadAreToldAndKeptAndOneWaitsForItsFolder) {
    const QString tracks = DataFile(QStringLiteral("Tracks"));
    ASSERT_FALSE(QFileInfo::exists(tracks)) << "away (never made here)";
    struct TDamaged {
        QString Copy;
        int32_t Error;
    };
    const QString garbage = WriteCopy(QStringLiteral("Garbage.trk"), tracks + QStringLiteral("/Garbage.trk"), 4);
    {
        QFile f(garbage);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write("no track at all") > 0);
    }
    const QString newer = WriteCopy(QStringLiteral("Newer.trk"), tracks + QStringLiteral("/Newer.trk"), 4, 2);
    const QString foreign = WriteCopy(QStringLiteral("Foreign.trk"), tracks + QStringLiteral("/Foreign.trk"), 4);
    WriteNote(foreign, "Some other program's note\nFile=/etc/passwd\n");
    const QString missing = WriteCopy(QStringLiteral("Missing.trk"), tracks + QStringLiteral("/Missing.trk"), 4);
    ASSERT_TRUE(QFile::remove(missing));
    const std::vector<TDamaged> damaged = {{garbage, KvErr::BadFormat},
                                           {newer, KvErr::BadVersion},
                                           {foreign, KvErr::BadFormat},
                                           {missing, KvErr::NotFound}};
    // Notes that name a file the start must not write: outside the tracks folder, or in it but
    // no track file; each file there (but the one in the tracks folder, which is away) is the
    // skipper's own.
    struct TRefused {
        const char *Name;
        QString Own;
    };
    const std::vector<TRefused> refused = {{"Outside.trk", DataFile(QStringLiteral("Elsewhere/Outside.trk"))},
                                           {"Notes.trk", DataFile(QStringLiteral("Notes.txt"))},
                                           {"Climbing.trk", tracks + QStringLiteral("/../Climbing.trk")},
                                           {"Settings.trk", tracks + QStringLiteral("/Settings.ini")}};
    std::vector<QByteArray> before;
    for (const TDamaged &d : damaged) before.push_back(testsupport::FileBytes(d.Copy + QStringLiteral(".rescued")));
    std::vector<QByteArray> ownsBefore;
    for (const TRefused &r : refused) {
        const QString copy = WriteCopy(QLatin1String(r.Name), r.Own, 4);
        before.push_back(testsupport::FileBytes(copy + QStringLiteral(".rescued")));
        const QString own = QDir::cleanPath(r.Own);
        if (!own.startsWith(tracks)) {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(own).absolutePath()));
            QFile f(own);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("the skipper's own file") > 0);
        }
        ownsBefore.push_back(testsupport::FileBytes(own));
    }
    const QString laterOwn = tracks + QStringLiteral("/Later.trk");
    const QString later = WriteCopy(QStringLiteral("Later.trk"), laterOwn, 20);
    const std::vector<TTrackPoint> laterPoints = PointsIn(later);
    ASSERT_FALSE(laterPoints.empty());
    const QString waits = Waits(laterOwn, later);
    const auto unreadable = [](const TDamaged &d) {
        return QStringLiteral("The rescue copy \"%1\" could not be read: %2 It is kept as it is, and nothing was "
                              "written from it.")
            .arg(d.Copy, ErrorToStrA(d.Error));
    };
    const auto refusal = [&](const TRefused &r) {
        return QStringLiteral("The rescue note \"%1\" names \"%2\", which is not a track file in the tracks folder "
                              "\"%3\": tracks are written nowhere else. The note and its copy are kept as they are, and "
                              "nothing was written from them.")
            .arg(RescueFolder() + u'/' + QLatin1String(r.Name) + QStringLiteral(".rescued"), r.Own, tracks);
    };
    const auto stillKept = [](const QString &file) {
        return QStringLiteral("The rescue copy \"%1\", told at an earlier start, is still kept as it is; nothing was "
                              "written from it.")
            .arg(file);
    };

    MakeRunning();
    ASSERT_EQ(Messages.size(), 1) << Messages.join(u'|').toStdString();
    QStringList told = Messages[0].split(QStringLiteral("\n\n"));
    EXPECT_EQ(told.takeFirst(), RescueHeading());
    QStringList expected{waits};
    for (const TDamaged &d : damaged) expected << unreadable(d);
    for (const TRefused &r : refused) expected << refusal(r);
    told.sort();
    expected.sort();
    EXPECT_EQ(told.join(u'\n').toStdString(), expected.join(u'\n').toStdString());
    EXPECT_FALSE(QFileInfo::exists(tracks)) << "no tracks folder made in place of the one the copy waits for";
    const auto keptAsTheyWere = [&] {
        std::vector<QString> notes;
        for (const TDamaged &d : damaged) notes.push_back(d.Copy + QStringLiteral(".rescued"));
        for (const TRefused &r : refused) notes.push_back(RescueFolder() + u'/' + QLatin1String(r.Name) + ".rescued");
        for (size_t i = 0; i < notes.size(); ++i)
            EXPECT_EQ(testsupport::FileBytes(notes[i]), before[i]) << "kept as it was: " << notes[i].toStdString();
        for (size_t i = 0; i < refused.size(); ++i)
            EXPECT_EQ(testsupport::FileBytes(QDir::cleanPath(refused[i].Own)), ownsBefore[i])
                << "never written: " << refused[i].Own.toStdString();
        EXPECT_EQ(testsupport::FileBytes(garbage), QByteArray("no track at all"));
    };
    keptAsTheyWere();
    EXPECT_EQ(Shown(NavUserNotify::TrackNotSaved), waits) << "standing while its folder is away";

    ASSERT_TRUE(QDir().mkpath(tracks));
    EXPECT_TRUE(QTest::qWaitFor([&] { return FileHolds(laterOwn, laterPoints); }, testsupport::PatientWaitMs))
        << "written into its own file once its folder is there";
    EXPECT_TRUE(QTest::qWaitFor([&] { return MessagesShown().contains(RescueWritten(laterOwn)); },
                                testsupport::PatientWaitMs))
        << MessagesShown().join(u'|').toStdString();
    EXPECT_TRUE(Shown(NavUserNotify::TrackNotSaved).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(later));
    EXPECT_FALSE(QFileInfo::exists(later + QStringLiteral(".rescued")));

    Main.reset();
    Messages.clear();
    MakeRunning();
    EXPECT_TRUE(Messages.isEmpty()) << "told before, no news: " << Messages.join(u'|').toStdString();
    QStringList onChart = MessagesShown().join(u'\n').split(u'\n');
    QStringList kept;
    for (const TDamaged &d : damaged) kept << stillKept(d.Copy);
    for (const TRefused &r : refused) kept << stillKept(RescueFolder() + u'/' + QLatin1String(r.Name));
    onChart.sort();
    kept.sort();
    EXPECT_EQ(onChart.join(u'\n').toStdString(), kept.join(u'\n').toStdString()) << "still named on the chart";
    keptAsTheyWere();

    // The skipper replaces the damaged copy with another file: that one is news.
    {
        QFile f(garbage);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write("still no track, but longer") > 0);
    }
    Main.reset();
    Messages.clear();
    MakeRunning();
    EXPECT_EQ(Messages, QStringList{RescueHeadingOne() + QStringLiteral("\n\n") + unreadable(damaged[0])});
}

// A logout: the session manager asks the program to save first. Where it lets the program
// ask, a recording waiting is named as at a close, and No goes on with the session; without a
// question, or after Yes, the close the session's end brings asks nothing and the points are
// in a rescue copy, here beside the settings, the data folder taking none. The next start
// finds it there and writes it into its own file.
TEST_F(MainWindowRecordingEnd, ALogoutNamesAWaitingRecordingWhereItMayAskAndKeepsIt) {
    shelltest::TDesktopSession session;
    // In the way from the start: a recording whose points wait has its copy at once.
    {
        QFile inTheWay(RescueFolder());
        ASSERT_TRUE(inTheWay.open(QIODevice::WriteOnly) && inTheWay.write("in the way") > 0);
    }
    const TEndedAway ended = EndedWhileItsFolderIsAway(QStringLiteral("logout"));
    ASSERT_NE(ended.Track, nullptr);
    Messages.clear();
    Answer = mrNo;
    EXPECT_FALSE(Main->SessionEnds(true)) << "No: the session goes on";
    const QString besideSettings = UserSettingsFolder() + QStringLiteral("/Rescued tracks");
    EXPECT_EQ(Messages, QStringList{QStringLiteral("Are you sure you want to close Marivo?\n\n") +
                                    WaitingPart({WaitingLine(ended.File, ended.Folder)}, besideSettings)});
    EXPECT_TRUE(Main->isVisible());
    EXPECT_EQ(Env().WaitingRecordingFiles(), QStringList{ended.File});

    Messages.clear();
    EXPECT_TRUE(Main->SessionEnds(false)) << "the session manager lets nobody ask";
    session.End();
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'|').toStdString();
    EXPECT_FALSE(Main->isVisible());
    Main.reset();
    const QString copy = besideSettings + u'/' + QFileInfo(ended.File).fileName();
    EXPECT_TRUE(FileHolds(copy, ended.Recorded));

    ASSERT_TRUE(QDir().rename(ended.Away, ended.Folder));
    Receiver.reset();
    Messages.clear();
    MakeRunning();
    EXPECT_EQ(Messages, QStringList{RescueHeadingOne() + QStringLiteral("\n\n") + RescueWritten(ended.File)});
    EXPECT_TRUE(FileHolds(ended.File, ended.Recorded));
    EXPECT_FALSE(QFileInfo::exists(copy));
}

// The tracks folder on a disk that is full over two runs. The first run's recording ends with
// every point in memory, and the program's end keeps them in a rescue copy (its empty own file
// gone). The next start, the disk still full, tells of the one copy as one and keeps it; a new
// recording then takes another name than the copy's own, though that name is free, and ends in
// a rescue copy as well. Room comes back: the next start writes each copy whole into its own
// file and tells both; neither is written over the other. The notes name the file system the
// recordings were written to.
TEST_F(MainWindowRecordingEnd, ANewRecordingNeverTakesTheNameOfACopyThatWaitsAndBothGoBackWhole) {
    INavTrack *first = RecordOnAFullDisk(QStringLiteral("twofull"));
    if (!Skipped.isEmpty()) GTEST_SKIP() << "no file system of the test's own: " << Skipped.toStdString();
    ASSERT_NE(first, nullptr);
    const QString firstOwn = NavTrackGetFileName(first);
    EndAndExit(first);
    const std::vector<TTrackPoint> firstPoints = PointsIn(CopyOf(firstOwn));
    ASSERT_GE(firstPoints.size(), 3u) << "kept in a rescue copy";
    EXPECT_FALSE(QFileInfo::exists(firstOwn)) << "its empty own file goes";
    const TFolderDevice disk = FolderDevice(Disk->Path());
    ASSERT_TRUE(disk.Known);
    EXPECT_TRUE(testsupport::FileBytes(NoteOf(firstOwn)).contains("\nDevice=" + QByteArray::number(disk.Device) + '\n'))
        << testsupport::FileBytes(NoteOf(firstOwn)).toStdString();

    Messages.clear();
    TFormMarivo6Main &main = MakeRunning();
    EXPECT_EQ(Messages, QStringList{RescueHeadingOne() + QStringLiteral("\n\n") +
                                    RescueNotWritten(firstOwn, NoRoom(), CopyOf(firstOwn))});
    INavTrack *second = RecordIn(main);
    ASSERT_NE(second, nullptr);
    const QString secondOwn = NavTrackGetFileName(second);
    EXPECT_NE(secondOwn, firstOwn) << "the name of the copy that waits stays free";
    EXPECT_FALSE(QFileInfo::exists(firstOwn));
    EndAndExit(second);
    const std::vector<TTrackPoint> secondPoints = PointsIn(CopyOf(secondOwn));
    ASSERT_GE(secondPoints.size(), 3u);
    EXPECT_TRUE(QFileInfo::exists(CopyOf(firstOwn))) << "the first copy still waits";

    ASSERT_TRUE(Disk->Free());
    Messages.clear();
    MakeRunning();
    ASSERT_EQ(Messages.size(), 1);
    QStringList told = Messages[0].split(QStringLiteral("\n\n"));
    EXPECT_EQ(told.takeFirst(), RescueHeading());
    told.sort();
    QStringList expected{RescueWritten(firstOwn), RescueWritten(secondOwn)};
    expected.sort();
    EXPECT_EQ(told, expected);
    EXPECT_TRUE(FileHolds(firstOwn, firstPoints)) << "the first whole in its own file";
    EXPECT_TRUE(FileHolds(secondOwn, secondPoints)) << "the second whole in its own file";
    EXPECT_EQ(QDir(RescueFolder()).entryList(QDir::Files), QStringList()) << "both copies gone";
}

// Rescue copies whose own files a start finds in different states: absent, or holding the
// same track's earlier points (a prefix, none at all among them), the copy goes into its own
// file; an own file that holds another track stays as it is and the copy is written under a
// free name beside it, the skipper told both names; an own file that holds every point of the
// copy and later ones (its recording caught up before the copy could go) stays as it is, and
// the copy only goes, with nothing told: the track is not written a second time.
TEST_F(MainWindowRecordingEnd, ARescueCopyGoesBackOnlyIntoAnOwnFileThatHoldsItsEarlierPoints) {
    const QString tracks = DataFile(QStringLiteral("Tracks"));
    enum class TOwn { Absent, Earlier, Empty, Other, Longer };
    struct TCase {
        const char *Name;
        TOwn Own;
        bool IntoOwn;
        bool Told = true;
    };
    const TCase cases[] = {{"Absent", TOwn::Absent, true},
                           {"Earlier", TOwn::Earlier, true},
                           {"Empty", TOwn::Empty, true},
                           {"Other", TOwn::Other, false},
                           {"Longer", TOwn::Longer, true, false}};
    struct TSetUp {
        QString Own;
        std::vector<TTrackPoint> Copy, OwnBefore;
    };
    std::vector<TSetUp> setUps;
    for (const TCase &c : cases) {
        TSetUp up;
        up.Own = tracks + u'/' + QLatin1String(c.Name) + QStringLiteral(".trk");
        const QString copy = WriteCopy(QLatin1String(c.Name) + QStringLiteral(".trk"), up.Own, 6);
        up.Copy = PointsIn(copy);
        switch (c.Own) {
        case TOwn::Absent: break;
        case TOwn::Earlier: shelltest::WriteTrackFile(up.Own, 3); break;
        case TOwn::Empty: shelltest::WriteTrackFile(up.Own, 0); break;
        case TOwn::Other: WriteOtherTrack(up.Own, 5); break;
        case TOwn::Longer: shelltest::WriteTrackFile(up.Own, 8); break;
        }
        up.OwnBefore = PointsIn(up.Own);
        setUps.push_back(up);
    }
    MakeRunning();
    ASSERT_EQ(Messages.size(), 1) << Messages.join(u'|').toStdString();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const TCase &c = cases[i];
        const TSetUp &up = setUps[i];
        SCOPED_TRACE(c.Name);
        const QString beside = tracks + u'/' + QLatin1String(c.Name) + QStringLiteral(" (1).trk");
        if (!c.Told) {
            EXPECT_TRUE(FileHolds(up.Own, up.OwnBefore)) << "the own file as it was";
            EXPECT_FALSE(QFileInfo::exists(beside));
            EXPECT_FALSE(Messages[0].contains(up.Own)) << Messages[0].toStdString();
        } else if (c.IntoOwn) {
            EXPECT_TRUE(FileHolds(up.Own, up.Copy));
            EXPECT_FALSE(QFileInfo::exists(beside));
            EXPECT_TRUE(Messages[0].contains(RescueWritten(up.Own)));
        } else {
            EXPECT_TRUE(FileHolds(up.Own, up.OwnBefore)) << "the other track kept as it was";
            EXPECT_TRUE(FileHolds(beside, up.Copy)) << "the copy whole beside it";
            EXPECT_TRUE(Messages[0].contains(
                QStringLiteral("The track \"%1\" is saved in its folder again, with every point of its rescue copy, "
                               "as \"%2\": its own file now holds another track, which is kept as it is.")
                    .arg(up.Own, beside)))
                << Messages[0].toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(CopyOf(up.Own)));
        EXPECT_FALSE(QFileInfo::exists(NoteOf(up.Own)));
    }
}

// A rescue copy whose note names the file system its recording was written to, when the
// tracks folder is there on another (a disk pulled, its mount point left, or another disk
// mounted there): the folder is taken as away, the copy waits and nothing is written there;
// once the folder is on that file system again the copy goes into its own file.
TEST_F(MainWindowRecordingEnd, AFolderOnAnotherFileSystemIsAwayForARescueCopy) {
    const QString tracks = DataFile(QStringLiteral("Tracks"));
    ASSERT_TRUE(QDir().mkpath(tracks));
    const QString own = tracks + QStringLiteral("/Pulled.trk");
    const QString copy = WriteCopy(QStringLiteral("Pulled.trk"), own, 7);
    const std::vector<TTrackPoint> points = PointsIn(copy);
    TFolderDevice recorded = FolderDevice(tracks);
    ASSERT_TRUE(recorded.Known);
    recorded.Device += 1;
    recorded.FileSystem += 1;
    WriteNote(copy, QStringLiteral("Marivo rescued track\nVersion=1\nFile=%1\nCopy=Pulled.trk\nPoints=7\nDevice=%2\n"
                                   "FileSystem=%3\n")
                        .arg(own)
                        .arg(recorded.Device)
                        .arg(recorded.FileSystem)
                        .toUtf8());
    TFakeDevices::Folder = tracks;
    TFakeDevices::Device = TFakeDevices::Disk(FolderDevice(tracks));
    Hook(&kv::SetFolderDiskLook, &TFakeDevices::Look);

    MakeRunning();
    const QString waits = QStringLiteral("The track \"%1\" stays in the rescue copy \"%2\": its folder \"%3\" is now on "
                                         "another disk than the one it was recorded on. It is saved there once that "
                                         "disk is back.")
                              .arg(own, copy, tracks);
    EXPECT_EQ(Messages, QStringList{RescueHeadingOne() + QStringLiteral("\n\n") + waits});
    EXPECT_FALSE(QFileInfo::exists(own)) << "nothing written into the folder of the other disk";
    EXPECT_EQ(Shown(NavUserNotify::TrackNotSaved), waits);

    TFakeDevices::Device = TFakeDevices::Disk(recorded);
    EXPECT_TRUE(QTest::qWaitFor([&] { return FileHolds(own, points); }, testsupport::PatientWaitMs))
        << "written once its file system is back";
    EXPECT_TRUE(QTest::qWaitFor([&] { return MessagesShown().contains(RescueWritten(own)); },
                                testsupport::PatientWaitMs));
    EXPECT_FALSE(QFileInfo::exists(copy));
}

// A rescue copy waits for its own file "1.trk" (on a disk that is not back), and a recording
// begun while the tracks folder is away finds a file of its name there when the folder comes
// back: it is saved under a free name, never the one the waiting copy needs.
TEST_F(MainWindowRecordingEnd, ARecordingSavedUnderAFreeNameNeverTakesTheNameOfACopyThatWaits) {
    const QString tracks = DataFile(QStringLiteral("Tracks")), away = tracks + QStringLiteral(" away");
    ASSERT_TRUE(QDir().mkpath(tracks));
    const QString waitingOwn = tracks + QStringLiteral("/1.trk");
    const QString copy = WriteCopy(QStringLiteral("1.trk"), waitingOwn, 5);
    TFolderDevice otherDisk = FolderDevice(tracks);
    ASSERT_TRUE(otherDisk.Known);
    otherDisk.Device += 1;
    otherDisk.FileSystem += 1;
    WriteNote(copy, QStringLiteral("Marivo rescued track\nVersion=1\nFile=%1\nCopy=1.trk\nPoints=5\nDevice=%2\n"
                                   "FileSystem=%3\n")
                        .arg(waitingOwn)
                        .arg(otherDisk.Device)
                        .arg(otherDisk.FileSystem)
                        .toUtf8());
    OpenLine(QStringLiteral("freename"));
    TFormMarivo6Main &main = MakeRunning();
    ASSERT_EQ(Messages.size(), 1) << "the copy told waiting";
    ASSERT_TRUE(QDir().rename(tracks, away));
    INavTrack *track = RecordIn(main);
    ASSERT_NE(track, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return track->GetPointCount() >= 3; }, testsupport::PatientWaitMs));
    const QString first = NavTrackGetFileName(track);
    ASSERT_NE(first, waitingOwn);
    const QString other = shelltest::WriteTrackFile(away + u'/' + QFileInfo(first).fileName(), 4);
    ASSERT_FALSE(other.isEmpty());
    ASSERT_TRUE(QDir().rename(away, tracks));
    QString savedAs;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            savedAs = NavTrackGetFileName(track);
            return savedAs != first && track->GetWriteError() == 0;
        },
        testsupport::PatientWaitMs));
    EXPECT_NE(savedAs, waitingOwn) << "the name the waiting copy needs stays free";
    EXPECT_FALSE(QFileInfo::exists(waitingOwn));
    EXPECT_EQ(QFileInfo(savedAs).absolutePath(), tracks);
    EXPECT_TRUE(QFileInfo::exists(copy)) << "the copy still waits for its disk";
}

// A recording whose disk fills after its file was written keeps its points in the live copy,
// the journal beside it growing as they come. Room again: its own journal takes every point,
// and the copy goes with its note and its journal; no line goes to that journal any more, so
// that a kill later leaves nothing behind in the rescue folder.
TEST_F(MainWindowRecordingEnd, ALiveCopysJournalGoesWithItsCopyOnceTheRecordingCaughtUp) {
    // The journal's last block takes lines until it is full, a line a second, so the disk
    // is full to the recording only then: blocks of 1 KiB keep that wait under half a minute,
    // where a page of memory (4 KiB) took over a minute and a half.
    Disk = std::make_unique<testsupport::TSmallFileSystem>(testsupport::TSmallFileSystem::TKind::Ext4SmallBlocks,
                                                           4096, QStringLiteral("caughtup"));
    if (!Disk->Mounted()) GTEST_SKIP() << "no file system of the test's own: " << Disk->Reason().toStdString();
    ASSERT_TRUE(QFile::link(Disk->Path(), DataFile(QStringLiteral("Tracks"))));
    INavTrack *track = Record(QStringLiteral("caughtup"));
    ASSERT_NE(track, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return track->GetPointCount() >= 3; }, testsupport::PatientWaitMs));
    const QString own = NavTrackGetFileName(track);
    const QString journal = CopyOf(own) + QStringLiteral(".journal");
    ASSERT_TRUE(Disk->Fill());
    ASSERT_TRUE(QTest::qWaitFor([&] { return track->GetWriteError() != 0 && QFileInfo::exists(NoteOf(own)); },
                                testsupport::PatientWaitMs))
        << "the live copy made";
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(journal).size() > 0; }, testsupport::PatientWaitMs))
        << "its journal taking the points as they come";

    ASSERT_TRUE(Disk->Free());
    ASSERT_TRUE(QTest::qWaitFor([&] { return track->GetWriteError() == 0 && !QFileInfo::exists(NoteOf(own)); },
                                testsupport::PatientWaitMs))
        << "caught up, the copy gone";
    const int32_t caught = track->GetPointCount();
    ASSERT_TRUE(QTest::qWaitFor([&] { return track->GetPointCount() >= caught + 3; }, testsupport::PatientWaitMs));
    EXPECT_FALSE(QFileInfo::exists(CopyOf(own)));
    EXPECT_FALSE(QFileInfo::exists(journal)) << "the journal went with its copy and grows no more";
    EXPECT_EQ(QDir(RescueFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

// The only rescue copy that names the missing tracks folder does not read: it can never go
// there, so it holds the folder back no more. The start makes the folder, as with no copy at
// all, and tells the copy in its box as one that cannot be taken in.
TEST_F(MainWindowRecordingEnd, ACopyThatDoesNotReadHoldsNoMissingTracksFolderBack) {
    const QString tracks = DataFile(QStringLiteral("Tracks"));
    ASSERT_FALSE(QFileInfo::exists(tracks));
    const QString garbage = WriteCopy(QStringLiteral("Garbage.trk"), tracks + QStringLiteral("/Garbage.trk"), 4);
    {
        QFile f(garbage);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write("no track at all") > 0);
    }
    MakeRunning();
    EXPECT_TRUE(QFileInfo(tracks).isDir()) << "the tracks folder made";
    ASSERT_EQ(Messages.size(), 1) << Messages.join(u'|').toStdString();
    EXPECT_TRUE(Messages[0].contains(garbage)) << "the copy told: " << Messages[0].toStdString();
    EXPECT_TRUE(QFileInfo::exists(garbage)) << "and kept as it is";
}

}  // namespace
