// What the program cannot read is told where the skipper meets it, and nothing is dropped on
// the way: a cut track opened from the track manager or at the start, an active logbook that
// does not open, the user database and its substitute, a save whose folder is not synced.
// The real main window on the demo data.
#include "HeldFolder.h"
#include "MainWindowScope.h"
#include "OwnSerialLine.h"
#include "RecordingTestSupport.h"
#include "SmallFileSystem.h"
#include "TestPty.h"
#include "TestSupport.h"

#include "base/dialogs/FrmMsg.h"
#include "base/kvlib/KvErrors.h"
#include "base/kvlib/KvLib.h"
#include "base/kvlib/KvStrings.h"
#include "base/settings/KvRegBoat.h"
#include "base/waypoints/KvWaypoints.h"
#include "exchange/FrmMsgDuplicate.h"
#include "environment/NotificationCenter.h"
#include "platform/DiskSync.h"
#include "tracks/TrackAwayWrite.h"
#include "tracks/TrackFile.h"
#include "routes/FrmTrackManager.h"
#include "routes/TrackManagerModel.h"

#include <KvLibNav6/KvErrorCodes.h>
#include <KvLibNav6/KvNavBoat.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <unistd.h>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <sys/file.h>

namespace {

using shelltest::AwayForMinutes;
using shelltest::TAwayLookClock;
using shelltest::UserAction;

class MainWindowKeptData : public shelltest::TRecordingTest {
protected:
    MainWindowKeptData() : TRecordingTest(QStringLiteral("keptdata")) {}

    // A track of points one second apart, written whole and then cut after `kept` points and
    // half of the next, as a copy that stopped short leaves it. Returns the file.
    QString CutTrack(const QString &name, int points, int kept) {
        const QString file = shelltest::WriteTrackFile(DataFile(QStringLiteral("Tracks/") + name), points);
        const QByteArray whole = testsupport::FileBytes(file);
        // The points come last, sixteen bytes each, and a check sum of four.
        const qsizetype header = whole.size() - 16 * points - 4;
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(whole.left(header + 16 * kept + 8));
        return file;
    }

    // A recording of 700 points as a killed program leaves it, its file written whole at 600
    // points and its journal holding the hundred after, the file then cut after 300 points
    // and half of the next (a copy that stopped short): 400 points can be read.
    QString CutTrackWithJournal(const QString &name) {
        const QString recording = testsupport::MakeTempDir(QStringLiteral("recording")) + QStringLiteral("/sailed.trk");
        INavTrack *t = NavTrackCreateNew(recording, false);
        for (int i = 0; i < 700; ++i) {
            int32_t err = 0;
            t->AddPoint(45000.5 + i / 86400.0, TGeoPoint3{0.92 + i * 1e-6, 0.08, 0.0}, err);
        }
        // Its writer has written what the points handed it.
        EXPECT_TRUE(kv::trk::SettleRecording(*t, testsupport::PatientWaitMs));
        const QByteArray whole = testsupport::FileBytes(recording);
        const QByteArray lines = testsupport::FileBytes(recording + QStringLiteral(".journal"));
        ObjectDelete(t);
        EXPECT_EQ(lines.count('\n'), 100);
        const QString file = DataFile(QStringLiteral("Tracks/") + name);
        EXPECT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
        const qsizetype header = whole.size() - 16 * 600 - 4;
        for (const auto &[path, bytes] : {std::pair{file, whole.left(header + 16 * 300 + 8)},
                                          std::pair{file + QStringLiteral(".journal"), lines}}) {
            QFile f(path);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
        }
        return file;
    }

    // The row's name edited as the skipper does it: F2, the new name, Return; then waits
    // until done() holds (the view takes the text in once the key has been handled).
    static void RenameRow(TFormTrackManager &form, int row, const QString &name, const std::function<bool()> &done) {
        form.ListView->setFocus();
        form.ListView->setCurrentIndex(form.Model()->index(row, TrackColumn::Name));
        QTest::keyClick(form.ListView, Qt::Key_F2);
        auto *editor = form.ListView->viewport()->findChild<QLineEdit *>();
        EXPECT_NE(editor, nullptr) << "F2 edits the name";
        if (!editor) return;
        editor->selectAll();
        QTest::keyClicks(editor, name);
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor(done, testsupport::PatientWaitMs));
    }

    // The length of the track's legs on a sphere of the earth's mean radius: within a few
    // parts in a thousand of the ellipsoid's.
    static double SailedMetres(INavTrack &track) {
        double metres = 0.0;
        for (int32_t i = 1; i < track.GetPointCount(); ++i) {
            const TTrackPoint &a = *track.GetPoint(i - 1), &b = *track.GetPoint(i);
            const double lat1 = a.Lat / TrackPointUnitsPerRadian, lat2 = b.Lat / TrackPointUnitsPerRadian;
            const double dLon = (b.Lon - a.Lon) / TrackPointUnitsPerRadian;
            const double h = std::pow(std::sin((lat2 - lat1) / 2), 2) +
                             std::cos(lat1) * std::cos(lat2) * std::pow(std::sin(dLon / 2), 2);
            metres += 2 * 6371008.8 * std::asin(std::sqrt(h));
        }
        return metres;
    }

};

// Opened from the track manager (its "Visible" box ticked), and again at the next start
// from the visible tracks: the points before the cut are shown, and each time a notice names
// the file (as it is, a "%1" in its name and all) and how many points were kept.
TEST_F(MainWindowKeptData, ACutTrackOpensWithItsPointsAndANoticeNamingTheFile) {
    const QString file = CutTrack(QStringLiteral("Cut short %1.trk"), 200, 120);
    const QString notice =
        QStringLiteral("The track file \"%1\" was cut short; the 120 points before the cut were kept.").arg(file);
    MakeRunning();
    Messages.clear();
    UseMessageBoxes([this](TMessageForm &form) {
        Messages << form.MessageLabel()->text();
        if (Messages.size() == 1) shelltest::SaveScreenshot(&form, QStringLiteral("cut-track-notice"));
        return Answer;
    });
    int shown = 0;
    Prompt<TFormTrackManager>([&](TFormTrackManager &form) {
        ++shown;
        form.show();
        int row = -1;
        for (size_t i = 0; i < form.Model()->Rows().size(); ++i)
            if (form.Model()->Rows()[i]->FileName == file) row = int(i);
        EXPECT_GE(row, 0) << "listed";
        if (row < 0) return int(QDialog::Rejected);
        EXPECT_EQ(form.Model()->Row(row)->Error, 0) << "a readable track";
        const QRect box = form.ListView->visualRect(form.Model()->index(row, TrackColumn::Visible));
        QTest::mouseClick(form.ListView->viewport(), Qt::LeftButton, {}, box.center());
        form.ButtonClose->click();
        return form.result();
    });
    UserAction(*Main, "ActionTrackManager")->trigger();
    ASSERT_EQ(shown, 1);
    EXPECT_EQ(Messages, QStringList{notice});
    const int at = ListIndexOf(file);
    ASSERT_GE(at, 0) << "shown on the charts";
    EXPECT_EQ(static_cast<INavTrack *>(Env().TrackList->GetItem(at))->GetPointCount(), 120);

    Main.reset();
    Messages.clear();
    MakeRunning();
    EXPECT_EQ(Messages, QStringList{notice}) << "told at the start, where the track opens";
    EXPECT_GE(ListIndexOf(file), 0);
}

// A cut track with the journal of its recording beside it, met first by the track manager's
// list: the list tells the cut as opening the file does, ticking it shows it on the chart
// without telling again, and the file and its journal stay as they are, told again each time
// the list shows them, until the skipper saves the track (here by renaming it).
TEST_F(MainWindowKeptData, ACutTrackWithItsJournalIsToldByTheListAndLeftAsItIsUntilSaved) {
    const QString file = CutTrackWithJournal(QStringLiteral("Cut with journal.trk"));
    const QString journal = file + QStringLiteral(".journal");
    const QByteArray cut = testsupport::FileBytes(file), lines = testsupport::FileBytes(journal);
    const QString notice =
        QStringLiteral("The track file \"%1\" was cut short; the 400 points before the cut were kept.").arg(file);
    MakeRunning();
    Messages.clear();
    UseMessageBoxes([this](TMessageForm &form) {
        Messages << form.MessageLabel()->text();
        if (Messages.size() == 1) shelltest::SaveScreenshot(&form, QStringLiteral("cut-track-with-journal-notice"));
        return Answer;
    });
    Prompt<TFormTrackManager>([&](TFormTrackManager &form) {
        EXPECT_EQ(Messages, QStringList{notice}) << "told as the list shows it";
        form.show();
        const int row = RowOf(form, file);
        EXPECT_GE(row, 0) << "listed";
        if (row < 0) return int(QDialog::Rejected);
        EXPECT_EQ(form.Model()->Row(row)->PointCount, 400);
        const QRect box = form.ListView->visualRect(form.Model()->index(row, TrackColumn::Visible));
        QTest::mouseClick(form.ListView->viewport(), Qt::LeftButton, {}, box.center());
        form.ButtonClose->click();
        return form.result();
    });
    UserAction(*Main, "ActionTrackManager")->trigger();
    EXPECT_EQ(Messages, QStringList{notice}) << "once: shown on the chart without a second notice";
    const int at = ListIndexOf(file);
    ASSERT_GE(at, 0) << "shown on the charts";
    EXPECT_EQ(static_cast<INavTrack *>(Env().TrackList->GetItem(at))->GetPointCount(), 400);
    EXPECT_EQ(testsupport::FileBytes(file), cut) << "the file as it was";
    EXPECT_EQ(testsupport::FileBytes(journal), lines) << "and its journal";

    // Renamed: written whole, with every point it showed, and the journal goes.
    Messages.clear();
    Prompt<TFormTrackManager>([&](TFormTrackManager &form) {
        EXPECT_EQ(Messages, QStringList{notice}) << "still cut: told again";
        form.show();
        const int row = RowOf(form, file);
        if (row < 0) return int(QDialog::Rejected);
        RenameRow(form, row, QStringLiteral("Evening harbour"),
                  [&] { return form.Model()->Row(row)->Name == QStringLiteral("Evening harbour"); });
        form.ButtonClose->click();
        return form.result();
    });
    UserAction(*Main, "ActionTrackManager")->trigger();
    EXPECT_EQ(Messages, QStringList{notice}) << "renaming tells nothing more";
    EXPECT_NE(testsupport::FileBytes(file), cut);
    EXPECT_FALSE(QFileInfo::exists(journal));
    int32_t err = -1;
    TNavPtr<INavTrack> saved(NavTrackCreate3(StrW(file), err));
    ASSERT_EQ(err, 0);
    EXPECT_FALSE(saved->IsCut());
    EXPECT_EQ(saved->GetPointCount(), 400);
    EXPECT_EQ(NavTrackGetName(saved.get()), QStringLiteral("Evening harbour"));

    Messages.clear();
    Prompt<TFormTrackManager>([&](TFormTrackManager &form) {
        form.ButtonClose->click();
        return form.result();
    });
    UserAction(*Main, "ActionTrackManager")->trigger();
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
}

// The GPS switched on (F3) while the disk that holds the tracks is full: the chart says at
// once, in words, that the track cannot be saved and why, and keeps saying it while the
// points are recorded into memory; once there is room it says the track is saved again, and
// every point recorded is in the file.
TEST_F(MainWindowKeptData, RecordingOnAFullDiskIsToldAndKeepsEveryPointOnceThereIsRoom) {
    INavTrack *track = RecordOnAFullDisk(QStringLiteral("fulldisk"));
    if (!Skipped.isEmpty()) GTEST_SKIP() << "no file system of the test's own: " << Skipped.toStdString();
    ASSERT_NE(track, nullptr);
    TFormMarivo6Main &main = *Main;
    TMarivoNavEnv &env = Env();
    const QString file = NavTrackGetFileName(track);
    const QString notSaved = QStringLiteral("The track being recorded can no longer be saved: There is not enough free "
                                            "disk space. Its new points are kept in memory and written as soon as "
                                            "saving works again.");
    EXPECT_EQ(Shown(NavUserNotify::TrackNotSaved), notSaved);
    ASSERT_TRUE(QTest::qWaitFor([&] { return track->GetPointCount() >= 4; },
                                testsupport::PatientWaitMs)) << "recorded into memory";
    EXPECT_EQ(Shown(NavUserNotify::TrackNotSaved), notSaved) << "standing while nothing is written";
    for (const kv::TNotificationItem &item : kv::NotificationCenterItems(env.NotificationCenter)) {
        if (item.Kind == NavUserNotify::TrackNotSaved) {
            EXPECT_EQ(item.Severity, kv::TNotificationSeverity::Warning);
        }
    }
    main.UpdateActionStates();
    Flush();
    shelltest::SaveScreenshot(&main, QStringLiteral("track-not-saved-notice"));

    ASSERT_TRUE(Disk->Free());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Shown(NavUserNotify::TrackNotSaved).isEmpty(); },
                                testsupport::PatientWaitMs));
    EXPECT_EQ(Shown(NavUserNotify::Message),
              QStringLiteral("The track being recorded is saved again; every point kept in memory was written."));
    Flush();
    shelltest::SaveScreenshot(&main, QStringLiteral("track-saved-again-message"));
    // What a reader finds should the program be killed now: every point recorded so far.
    const int32_t recorded = track->GetPointCount();
    std::vector<TTrackPoint> points;
    for (int32_t i = 0; i < recorded; ++i) points.push_back(*track->GetPoint(i));
    int32_t err = 0;
    TNavPtr<INavTrack> back(NavTrackCreate3(StrW(file), err));
    ASSERT_EQ(err, 0);
    ASSERT_GE(back->GetPointCount(), recorded);
    for (int32_t i = 0; i < recorded; ++i)
        EXPECT_EQ(std::memcmp(back->GetPoint(i), &points[size_t(i)], sizeof(TTrackPoint)), 0) << i;

    Answer = mrYes;
    UserAction(main, "ActionInstrumentsCommunication")->trigger();
    EXPECT_EQ(env.Boat->GetNavigationState(), 0);
    EXPECT_TRUE(Shown(NavUserNotify::TrackNotSaved).isEmpty());
}

// The same notice in German: German throughout, the reason the library gives included.
TEST_F(MainWindowKeptData, TheFullDiskNoticeIsToldWhollyInTheProgramsLanguage) {
    INavTrack *track = RecordOnAFullDisk(QStringLiteral("fulldiskde"),
                                         [this] { shelltest::SwitchLanguage(*Main, QStringLiteral("Deutsch")); });
    if (!Skipped.isEmpty()) GTEST_SKIP() << "no file system of the test's own: " << Skipped.toStdString();
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(Shown(NavUserNotify::TrackNotSaved),
              QStringLiteral("Der aufgezeichnete Track kann nicht mehr gespeichert werden: Es ist nicht gen\u00FCgend "
                             "freier Speicherplatz vorhanden. Seine neuen Punkte werden im Speicher gehalten und "
                             "geschrieben, sobald das Speichern wieder gelingt."));
    Main->UpdateActionStates();
    Flush();
    shelltest::SaveScreenshot(Main.get(), QStringLiteral("track-not-saved-notice-de"));
    Answer = mrYes;
    UserAction(*Main, "ActionInstrumentsCommunication")->trigger();
    EXPECT_EQ(Env().Boat->GetNavigationState(), 0);
}

// The GPS on (F3) and recording, when something outside the program takes the track's file
// and journal away (a sync tool): the recording writes the file again from what it holds and
// goes on without a word. Then the whole tracks folder goes away (a removable disk pulled):
// the chart says at once, and keeps saying, that the track cannot be saved, while the points
// are kept in memory; once the folder is back it says the track is saved again, and the file
// holds every point recorded.
TEST_F(MainWindowKeptData, ARecordingWhoseFileIsTakenAwayGoesOnWritingOrSaysItCannot) {
    INavTrack *track = Record(QStringLiteral("vanishing"));
    ASSERT_NE(track, nullptr);
    TFormMarivo6Main &main = *Main;
    const QString file = NavTrackGetFileName(track), journal = file + QStringLiteral(".journal");
    const auto pointsInFile = [&] {
        std::vector<TTrackPoint> points;
        int32_t err = 0;
        TNavPtr<INavTrack> back(NavTrackCreate3(StrW(file), err));
        if (err != 0 || !back) return points;
        for (int32_t i = 0; i < back->GetPointCount(); ++i) points.push_back(*back->GetPoint(i));
        return points;
    };
    // The points the recording holds, the next reader's points begin with them.
    const auto recordedSoFar = [&] {
        std::vector<TTrackPoint> points;
        for (int32_t i = 0; i < track->GetPointCount(); ++i) points.push_back(*track->GetPoint(i));
        return points;
    };
    const auto holdsEveryPoint = [&](const std::vector<TTrackPoint> &read, const std::vector<TTrackPoint> &recorded) {
        return read.size() >= recorded.size() &&
               std::memcmp(read.data(), recorded.data(), recorded.size() * sizeof(TTrackPoint)) == 0;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return track->GetPointCount() >= 3 && QFileInfo::exists(journal); },
                                testsupport::PatientWaitMs));

    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QFile::remove(journal));
    int32_t taken = track->GetPointCount();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(file) && track->GetPointCount() >= taken + 2; },
                                testsupport::PatientWaitMs))
        << "written again, and recording on";
    EXPECT_EQ(track->GetWriteError(), 0);
    EXPECT_TRUE(Shown(NavUserNotify::TrackNotSaved).isEmpty());
    EXPECT_TRUE(holdsEveryPoint(pointsInFile(), recordedSoFar())) << "every point of the recording in its file";

    const QString folder = QFileInfo(file).absolutePath(), away = folder + QStringLiteral(" away");
    ASSERT_TRUE(QDir().rename(folder, away));
    const QString notSaved = QStringLiteral("The track being recorded can no longer be saved: Its folder \"%1\" is no "
                                            "longer there. Its new points are kept in memory and written as soon as "
                                            "saving works again.")
                                 .arg(QDir::toNativeSeparators(folder));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Shown(NavUserNotify::TrackNotSaved).isEmpty(); },
                                testsupport::PatientWaitMs));
    EXPECT_EQ(Shown(NavUserNotify::TrackNotSaved), notSaved);
    taken = track->GetPointCount();
    ASSERT_TRUE(QTest::qWaitFor([&] { return track->GetPointCount() >= taken + 2; }, testsupport::PatientWaitMs))
        << "recorded into memory";
    EXPECT_EQ(Shown(NavUserNotify::TrackNotSaved), notSaved) << "standing while nothing is written";
    main.UpdateActionStates();
    Flush();
    shelltest::SaveScreenshot(&main, QStringLiteral("track-folder-gone-notice"));

    ASSERT_TRUE(QDir().rename(away, folder));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Shown(NavUserNotify::TrackNotSaved).isEmpty(); },
                                testsupport::PatientWaitMs));
    EXPECT_EQ(Shown(NavUserNotify::Message),
              QStringLiteral("The track being recorded is saved again; every point kept in memory was written."));
    EXPECT_TRUE(holdsEveryPoint(pointsInFile(), recordedSoFar())) << "every point of the recording in its file";

    Answer = mrYes;
    const std::vector<TTrackPoint> recorded = recordedSoFar();
    UserAction(main, "ActionInstrumentsCommunication")->trigger();
    EXPECT_EQ(Env().Boat->GetNavigationState(), 0);
    EXPECT_TRUE(Shown(NavUserNotify::TrackNotSaved).isEmpty());
    EXPECT_TRUE(holdsEveryPoint(pointsInFile(), recorded)) << "and as the recording ended";
}

// The tracks folder stops answering while recording (a network share that hangs, held at the
// recording workers' gate as a stat or a write there would hold): the window's event loop turns
// all along, each position the receiver sends is a point, and once the folder answers again the
// file holds every one of them.
TEST_F(MainWindowKeptData, AFolderThatStopsAnsweringHoldsNeitherTheWindowNorThePositions) {
    constexpr qint64 StallMs = 10000;
    INavTrack *track = Record(QStringLiteral("hungshare"));
    ASSERT_NE(track, nullptr);
    const QString file = NavTrackGetFileName(track);
    ASSERT_TRUE(QTest::qWaitFor([&] { return track->GetPointCount() >= 3; }, testsupport::PatientWaitMs));
    testsupport::THeldFolder share(QFileInfo(file).absolutePath());
    // The longest time between two turns of the window's event loop while the folder hangs.
    QElapsedTimer sinceLast;
    qint64 longestGapMs = 0;
    QTimer beat;
    beat.setInterval(10);
    QObject::connect(&beat, &QTimer::timeout, [&] { longestGapMs = std::max(longestGapMs, sinceLast.restart()); });
    share.Hang();
    const int32_t before = track->GetPointCount();
    QElapsedTimer stall;
    stall.start();
    sinceLast.start();
    beat.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return stall.elapsed() >= StallMs; }, StallMs + testsupport::PatientWaitMs));
    beat.stop();
    const int32_t during = track->GetPointCount() - before;
    const bool heldAll = share.Waiting() > 0;
    share.Answer();
    std::printf("folder hung %lld ms: longest turn of the event loop %lld ms, %d points recorded meanwhile\n",
                static_cast<long long>(stall.elapsed()), static_cast<long long>(longestGapMs), int(during));
    EXPECT_TRUE(heldAll) << "the recording's writer waited at the folder";
    // 100 ms is what a skipper feels (printed above); a loaded two-core test machine pauses the
    // loop longer with nothing held, so the bound is a small part of the hang a waiting window shows.
    EXPECT_LT(longestGapMs, 2000) << "the window waited on the folder";
    EXPECT_GE(during, int32_t(StallMs / 1000) - 2) << "a point a second";
    // No hole: the legs of the stall as long as the receiver's pace before it.
    const auto legS = [&](int32_t i) { return (track->GetPoint(i)->Time - track->GetPoint(i - 1)->Time) * 86400.0; };
    const double paceS = legS(before - 1);
    double longestLegS = 0.0;
    for (int32_t i = before; i < track->GetPointCount(); ++i) longestLegS = std::max(longestLegS, legS(i));
    EXPECT_GT(paceS, 0.0);
    EXPECT_LT(longestLegS, 1.5 * paceS) << "a hole in the track";
    EXPECT_FALSE(share.LetGoByItself());
    const std::vector<TTrackPoint> recorded = PointsOf(*track);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            int32_t err = 0;
            TNavPtr<INavTrack> back(NavTrackCreate3(StrW(file), err));
            return err == 0 && back && back->GetPointCount() >= int32_t(recorded.size()) &&
                   std::memcmp(back->GetPoint(0), recorded.data(), recorded.size() * sizeof(TTrackPoint)) == 0;
        },
        testsupport::PatientWaitMs))
        << "every point in its file once the folder answers";
    EXPECT_TRUE(QTest::qWaitFor([&] { return Shown(NavUserNotify::TrackNotSaved).isEmpty(); },
                                testsupport::PatientWaitMs));
    EndRecording();
}

// The GPS on (F3) and recording when the tracks folder goes away (a removable disk pulled), and
// the recording ended (F3 again) before it is back: the chart says, by the track's name, that it
// could not be saved, keeps saying so, and never that it is saved, while the points recorded
// away wait in memory. Once the folder is back the track writes itself whole and the chart says
// so: the file holds every point recorded, those of the time away among them.
// Another disk mounted over the tracks folder while recording (as the empty mount point a
// pulled disk leaves, a folder of that name on another device): the recording is told as its
// folder gone, writes nothing there, and keeps its points meanwhile in a rescue copy; once the
// disk over the folder is gone again its own file holds every point, "saved again" is told and
// the copy goes.
TEST_F(MainWindowKeptData, ARecordingWhoseFolderIsCoveredByAnotherDiskWaitsForItsOwn) {
    INavTrack *track = Record(QStringLiteral("covered"));
    ASSERT_NE(track, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return track->GetPointCount() >= 3; }, testsupport::PatientWaitMs));
    const QString file = NavTrackGetFileName(track), folder = QFileInfo(file).absolutePath();
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a file system needs root";
    if (QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                    QStringLiteral("size=1m"), QStringLiteral("tmpfs"), folder}) != 0)
        GTEST_SKIP() << "the machine mounts no file system here";
    bool mounted = true;
    struct TUnmount {
        QString Folder;
        bool &Mounted;
        ~TUnmount() {
            if (Mounted) QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), Folder});
        }
    } unmount{folder, mounted};
    ASSERT_TRUE(QTest::qWaitFor([&] { return Shown(NavUserNotify::TrackNotSaved).contains(FolderGone(folder)); },
                                testsupport::PatientWaitMs))
        << Shown(NavUserNotify::TrackNotSaved).toStdString();
    const int32_t taken = track->GetPointCount();
    const QString copy = DataFile(QStringLiteral("Rescued tracks/") + QFileInfo(file).fileName());
    ASSERT_TRUE(QTest::qWaitFor([&] { return track->GetPointCount() >= taken + 2 && QFileInfo::exists(copy); },
                                testsupport::PatientWaitMs))
        << "recorded into memory, and into a rescue copy";
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList())
        << "nothing written on the other disk";

    ASSERT_EQ(QProcess::execute(QStringLiteral("umount"), {folder}), 0);
    mounted = false;
    const int32_t atReturn = track->GetPointCount();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return MessagesShown().contains(
                QStringLiteral("The track being recorded is saved again; every point kept in memory was written."));
        },
        testsupport::PatientWaitMs));
    TTrackFileInfo info;
    int32_t err = -1;
    NavTrackGetFileInfo(file, info, err);
    EXPECT_EQ(err, 0);
    EXPECT_GE(info.PointCount, atReturn) << "every point of the time away in its own file";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(copy); }, testsupport::PatientWaitMs))
        << "the rescue copy goes";
    EXPECT_FALSE(QFileInfo::exists(copy + QStringLiteral(".rescued")));
}

TEST_F(MainWindowKeptData, ARecordingEndedWhileItsFolderIsAwayIsWrittenWholeOnceItIsBack) {
    INavTrack *track = Record(QStringLiteral("endedaway"));
    ASSERT_NE(track, nullptr);
    TFormMarivo6Main &main = *Main;
    TMarivoNavEnv &env = Env();
    const QString file = NavTrackGetFileName(track);
    const auto messages = [&] {
        QStringList texts;
        for (const kv::TNotificationItem &item : kv::NotificationCenterItems(env.NotificationCenter, true))
            if (item.Kind == NavUserNotify::Message) texts << item.Text;
        return texts;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return track->GetPointCount() >= 3; }, testsupport::PatientWaitMs));
    const QString folder = QFileInfo(file).absolutePath(), away = folder + QStringLiteral(" away");
    ASSERT_TRUE(QDir().rename(folder, away));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Shown(NavUserNotify::TrackNotSaved).isEmpty(); },
                                testsupport::PatientWaitMs));
    const int32_t taken = track->GetPointCount();
    ASSERT_TRUE(QTest::qWaitFor([&] { return track->GetPointCount() >= taken + 2; }, testsupport::PatientWaitMs))
        << "recorded into memory";

    Answer = mrYes;
    UserAction(main, "ActionInstrumentsCommunication")->trigger();
    ASSERT_EQ(env.Boat->GetNavigationState(), 0);
    // Ended: no point comes any more, and the track waits, shown on the chart.
    std::vector<TTrackPoint> recorded;
    for (int32_t i = 0; i < track->GetPointCount(); ++i) recorded.push_back(*track->GetPoint(i));
    ASSERT_GT(int32_t(recorded.size()), taken);
    EXPECT_GE(ListIndexOf(file), 0);
    const QString notSaved = NotSavedAtEnd(file, FolderGone(folder));
    EXPECT_EQ(Shown(NavUserNotify::TrackNotSaved), notSaved) << "standing, by name";
    const QString savedAgain =
        QStringLiteral("The track being recorded is saved again; every point kept in memory was written.");
    const QString saved = QStringLiteral("The track \"%1\" is saved; every point kept in memory was written.").arg(file);
    // Some ticks of the loop, each of which watches the track's writing, pass while the folder
    // is away; the track's own looks at the folder follow each second.
    int ticks = 0;
    const auto previousTick = env.OnTick;
    env.OnTick = [&](const TLoopRecord &rec, uint32_t flags) {
        ++ticks;
        if (previousTick) previousTick(rec, flags);
    };
    const bool ticked = QTest::qWaitFor([&] { return ticks >= 4; }, testsupport::PatientWaitMs);
    env.OnTick = previousTick;
    ASSERT_TRUE(ticked);
    EXPECT_EQ(Shown(NavUserNotify::TrackNotSaved), notSaved) << "standing while nothing is written";
    EXPECT_FALSE(messages().contains(savedAgain)) << messages().join(u'\n').toStdString();
    EXPECT_FALSE(messages().contains(saved));
    EXPECT_FALSE(QFileInfo::exists(file));
    main.UpdateActionStates();
    Flush();
    shelltest::SaveScreenshot(&main, QStringLiteral("track-ended-folder-away-notice"));

    ASSERT_TRUE(QDir().rename(away, folder));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Shown(NavUserNotify::TrackNotSaved).isEmpty(); },
                                testsupport::PatientWaitMs));
    EXPECT_TRUE(messages().contains(saved)) << messages().join(u'\n').toStdString();
    EXPECT_FALSE(messages().contains(savedAgain));
    int32_t err = 0;
    TNavPtr<INavTrack> back(NavTrackCreate3(StrW(file), err));
    ASSERT_EQ(err, 0);
    ASSERT_EQ(back->GetPointCount(), int32_t(recorded.size())) << "every point in the file";
    EXPECT_EQ(std::memcmp(back->GetPoint(0), recorded.data(), recorded.size() * sizeof(TTrackPoint)), 0);
    EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral(".journal")));
}

// The tracks folder away (a removable disk pulled) while recording, the recording ended (F3),
// and the folder away for ten minutes: once it is back the ended track is whole in its file
// within seconds, not at a try after a pause that grew while it was away, and the chart says so
// by name. The time from the folder's return to the whole file is printed.
TEST_F(MainWindowKeptData, AnEndedRecordingIsWrittenWholeWithinSecondsOfItsFolderComingBack) {
    TAwayLookClock clock;
    const TEndedAway ended = EndedWhileItsFolderIsAway(QStringLiteral("backsoon"));
    ASSERT_NE(ended.Track, nullptr);
    ASSERT_GE(ListIndexOf(ended.File), 0) << "the ended recording is on the chart";
    ASSERT_TRUE(AwayForMinutes(*ended.Track, clock));

    ASSERT_TRUE(QDir().rename(ended.Away, ended.Folder));
    QElapsedTimer back;
    back.start();
    // Far below the longest pause between tries (64 s), and far above the few seconds the
    // looks take: a loaded machine does not make it fail.
    const bool whole = QTest::qWaitFor([&] { return FileHolds(ended.File, ended.Recorded); }, 20000);
    const qint64 ms = back.elapsed();
    ASSERT_TRUE(whole) << "not whole in its file " << ms << " ms after the folder came back";
    std::printf("folder back to the whole file of the ended recording: %lld ms\n", ms);
    EXPECT_TRUE(QTest::qWaitFor([&] { return MessagesShown().contains(SavedText(ended.File)); }, testsupport::PatientWaitMs))
        << MessagesShown().join(u'\n').toStdString();
    EXPECT_TRUE(Shown(NavUserNotify::TrackNotSaved).isEmpty());
}

// Two recordings ended, one after the other, while the disk that holds the tracks is full
// (F3 off, on, off): both wait in memory, each told by name, the first not released as the second
// ends. Once there is room both are whole in their files, and each is told saved by name.
TEST_F(MainWindowKeptData, TwoRecordingsEndedOnAFullDiskAreBothWrittenWholeOnceThereIsRoom) {
    INavTrack *track = RecordOnAFullDisk(QStringLiteral("twowaiting"));
    if (!Skipped.isEmpty()) GTEST_SKIP() << "no file system of the test's own: " << Skipped.toStdString();
    // Each recording's file and every point it holds as it ended.
    std::vector<std::pair<QString, std::vector<TTrackPoint>>> ended;
    for (int recording = 0; recording < 2; ++recording) {
        if (recording > 0) track = RecordAgain();
        ASSERT_NE(track, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return track->GetPointCount() >= 3 && track->GetWriteError() != 0; },
                                    testsupport::PatientWaitMs));
        EndRecording();
        ended.emplace_back(NavTrackGetFileName(track), PointsOf(*track));
    }
    const QString &firstFile = ended[0].first, &secondFile = ended[1].first;
    ASSERT_NE(firstFile, secondFile);
    const auto notSaved = [](const QString &file) { return NotSavedAtEnd(file, NoRoom()); };
    EXPECT_EQ(Shown(NavUserNotify::TrackNotSaved).toStdString(),
              (notSaved(firstFile) + u'\n' + notSaved(secondFile)).toStdString())
        << "each told by name, standing";
    EXPECT_GE(ListIndexOf(firstFile), 0);
    EXPECT_GE(ListIndexOf(secondFile), 0);

    ASSERT_TRUE(Disk->Free());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return FileHolds(firstFile, ended[0].second) && FileHolds(secondFile, ended[1].second); },
        testsupport::PatientWaitMs))
        << "both whole in their files";
    // The chart shows one message at a time, and a later one replaces it: each seen.
    QStringList seen;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            for (const QString &message : MessagesShown()) seen << message.split(u'\n');
            return seen.contains(SavedText(firstFile)) && seen.contains(SavedText(secondFile));
        },
        testsupport::PatientWaitMs))
        << seen.join(u'\n').toStdString();
    EXPECT_TRUE(Shown(NavUserNotify::TrackNotSaved).isEmpty());
}

// A recording ended while its folder is away, the folder back, and the track hidden in the
// track manager (its "Visible" box unticked) before its points are written: the list shows it
// with every point it holds, not as the shorter track its file still is; hidden, it is kept
// until it is whole in its file, and told saved by name as a shown one is.
TEST_F(MainWindowKeptData, AWaitingRecordingHiddenInTheTrackManagerIsWrittenWholeAndToldSaved) {
    TAwayLookClock clock;
    const TEndedAway ended = EndedWhileItsFolderIsAway(QStringLiteral("hiddenwaiting"));
    ASSERT_NE(ended.Track, nullptr);
    const qint64 duration = std::llround((ended.Track->GetEndTime() - ended.Track->GetStartTime()) * 86400.0);
    // No look at the folder begins until the clock runs again; the one under way ends.
    clock.Stop();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return kv::trk::AwayWriteTries(*ended.Track).Begun == kv::trk::AwayWriteTries(*ended.Track).Ended; },
        testsupport::PatientWaitMs));
    ASSERT_TRUE(QDir().rename(ended.Away, ended.Folder));
    ASSERT_FALSE(FileHolds(ended.File, ended.Recorded)) << "the file as it was when its folder went";

    int shown = 0;
    Prompt<TFormTrackManager>([&](TFormTrackManager &form) {
        ++shown;
        form.show();
        const int row = RowOf(form, ended.File);
        EXPECT_GE(row, 0) << "listed";
        if (row < 0) return int(QDialog::Rejected);
        const TTrackNodeData *node = form.Model()->Row(row);
        EXPECT_EQ(node->PointCount, int32_t(ended.Recorded.size())) << "every point it holds";
        EXPECT_EQ(node->Duration, duration);
        EXPECT_TRUE(node->Checked);
        const QRect box = form.ListView->visualRect(form.Model()->index(row, TrackColumn::Visible));
        QTest::mouseClick(form.ListView->viewport(), Qt::LeftButton, {}, box.center());
        EXPECT_FALSE(node->Checked) << "unticked";
        form.ButtonClose->click();
        return form.result();
    });
    UserAction(*Main, "ActionTrackManager")->trigger();
    ASSERT_EQ(shown, 1);
    EXPECT_LT(ListIndexOf(ended.File), 0) << "no longer on the chart";

    clock.Run();
    EXPECT_TRUE(QTest::qWaitFor([&] { return FileHolds(ended.File, ended.Recorded); }, testsupport::PatientWaitMs))
        << "whole in its file";
    EXPECT_TRUE(QTest::qWaitFor([&] { return MessagesShown().contains(SavedText(ended.File)); }, testsupport::PatientWaitMs))
        << MessagesShown().join(u'\n').toStdString();
    EXPECT_TRUE(Shown(NavUserNotify::TrackNotSaved).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(ended.File + QStringLiteral(".journal")));
}

// A passage as long as a track file takes (lowered here to a few points): the recording goes
// on in a new track without a gap, the chart says so by both names, and the full track's file
// reads back with every point it was told to hold.
TEST_F(MainWindowKeptData, ARecordingAsLongAsATrackFileTakesGoesOnInANewTrack) {
    INavTrack *track = Record(QStringLiteral("passage"));
    ASSERT_NE(track, nullptr);
    TFormMarivo6Main &main = *Main;
    TMarivoNavEnv &env = Env();
    const QString file = NavTrackGetFileName(track), name = NavTrackGetName(track);
    const int32_t most = track->GetPointCount() + 3;
    env.TrackMaxPoints = most;
    // The full track is released once closed: only its file's name tells the tracks apart.
    const auto recordingInto = [&] { return env.Boat->GetTrack() ? NavTrackGetFileName(env.Boat->GetTrack()) : QString(); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recordingInto().isEmpty() && recordingInto() != file; },
                                testsupport::PatientWaitMs));
    INavTrack *next = env.Boat->GetTrack();
    EXPECT_NE(env.Boat->GetNavigationState(), 0) << "still recording";
    const QString told = QStringLiteral("The track \"%1\" holds %2 points, as many as a track file takes; the "
                                        "recording goes on in the new track \"%3\".")
                             .arg(name)
                             .arg(most)
                             .arg(NavTrackGetName(next));
    QStringList messages;
    for (const kv::TNotificationItem &item : kv::NotificationCenterItems(env.NotificationCenter, true))
        if (item.Kind == NavUserNotify::Message) messages << item.Text;
    EXPECT_TRUE(messages.contains(told)) << messages.join(u'\n').toStdString();
    int32_t err = -1;
    TNavPtr<INavTrack> full(NavTrackCreate3(StrW(file), err));
    ASSERT_EQ(err, 0);
    EXPECT_EQ(full->GetPointCount(), most);
    EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral(".journal")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return next->GetPointCount() >= 2; }, testsupport::PatientWaitMs))
        << "recording on in the new track";
    main.UpdateActionStates();
    Flush();
    shelltest::SaveScreenshot(&main, QStringLiteral("track-continued-notice"));

    Answer = mrYes;
    UserAction(main, "ActionInstrumentsCommunication")->trigger();
    EXPECT_EQ(env.Boat->GetNavigationState(), 0);
}

// A recording stopped on a full disk with points still only in memory: the chart says so
// at once, by the file's name. The track stays on the chart; once there is room again the
// skipper deletes it in the track manager, and it stays deleted: nothing that still holds its
// points writes its file or its journal again, neither while the window runs nor as it ends.
TEST_F(MainWindowKeptData, ARecordingStoppedOnAFullDiskIsToldAndStaysDeletedOnceTheSkipperDeletesIt) {
    INavTrack *track = RecordOnAFullDisk(QStringLiteral("deleted"));
    if (!Skipped.isEmpty()) GTEST_SKIP() << "no file system of the test's own: " << Skipped.toStdString();
    ASSERT_NE(track, nullptr);
    TFormMarivo6Main &main = *Main;
    TMarivoNavEnv &env = Env();
    const QString file = NavTrackGetFileName(track);
    const QString journal = file + QStringLiteral(".journal");
    ASSERT_TRUE(QTest::qWaitFor([&] { return track->GetPointCount() >= 4 && track->GetWriteError() != 0; },
                                testsupport::PatientWaitMs));

    Answer = mrYes;
    UserAction(main, "ActionInstrumentsCommunication")->trigger();
    ASSERT_EQ(env.Boat->GetNavigationState(), 0);
    EXPECT_EQ(Shown(NavUserNotify::TrackNotSaved), NotSavedAtEnd(file, NoRoom()))
        << "told on the chart as the recording ends, standing while its points wait";
    Flush();
    shelltest::SaveScreenshot(&main, QStringLiteral("recording-ended-not-saved"));
    ASSERT_GE(ListIndexOf(file), 0) << "the ended recording is shown on the chart";

    ASSERT_TRUE(Disk->Free());
    int confirmed = 0;
    AcceptListQuestions(confirmed);
    Prompt<TFormTrackManager>([&](TFormTrackManager &form) {
        form.show();
        const int row = RowOf(form, file);
        EXPECT_GE(row, 0) << "listed";
        if (row < 0) return int(QDialog::Rejected);
        form.ListView->selectionModel()->select(form.Model()->index(row, 0),
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QTest::mouseClick(form.ButtonDelete, Qt::LeftButton);
        EXPECT_LT(RowOf(form, file), 0) << "gone from the list";
        form.ButtonClose->click();
        return form.result();
    });
    UserAction(main, "ActionTrackManager")->trigger();
    EXPECT_EQ(confirmed, 1) << "asked before deleting";
    EXPECT_LT(ListIndexOf(file), 0) << "gone from the chart";
    EXPECT_FALSE(QFileInfo::exists(file)) << "not written again as the chart let go of it";
    EXPECT_FALSE(QFileInfo::exists(journal)) << "its journal went with it";

    Main.reset();
    EXPECT_FALSE(QFileInfo::exists(file)) << "nor as the window ends";
    EXPECT_FALSE(QFileInfo::exists(journal));
    Prompt<TFormTrackManager>([&](TFormTrackManager &form) {
        EXPECT_LT(RowOf(form, file), 0) << "not listed after a restart";
        return int(QDialog::Rejected);
    });
    TFormMarivo6Main &again = MakeRunning();
    EXPECT_LT(ListIndexOf(file), 0) << "not shown after a restart";
    UserAction(again, "ActionTrackManager")->trigger();
}

// The disk fills up again just before the skipper ends the recording, with the newest point
// not yet written: the chart says at once that the track could not be saved, by name, and not
// only once the next recording starts.
TEST_F(MainWindowKeptData, ARecordingEndedJustAfterTheDiskFilledIsToldAtOnce) {
    INavTrack *track = RecordOnAFullDisk(QStringLiteral("endfull"));
    if (!Skipped.isEmpty()) GTEST_SKIP() << "no file system of the test's own: " << Skipped.toStdString();
    ASSERT_NE(track, nullptr);
    const QString file = NavTrackGetFileName(track);
    ASSERT_TRUE(Disk->Free());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Shown(NavUserNotify::TrackNotSaved).isEmpty(); },
                                testsupport::PatientWaitMs));
    ASSERT_EQ(track->GetWriteError(), 0);

    // Between two seconds of the loop: the disk full, a fix of the receiver kept in memory,
    // and Stop communication before the next second.
    ASSERT_TRUE(Disk->Fill());
    // The journal's last block may still have room for a line or more: points are added until
    // one finds none, as the receiver's would.
    for (int added = 0; added < 400 && track->GetWriteError() == 0; ++added) {
        const TTrackPoint last = *track->GetPoint(track->GetPointCount() - 1);
        int32_t err = 0;
        track->AddPoint(last.Time + 1.0 / 86400.0, TGeoPoint3{last.Lat / TrackPointUnitsPerRadian + 1e-6,
                                                              last.Lon / TrackPointUnitsPerRadian, 0.0}, err);
        // Its writer finds the disk full (the close would wait for it as well).
        ASSERT_TRUE(kv::trk::SettleRecording(*track, testsupport::PatientWaitMs));
    }
    ASSERT_NE(track->GetWriteError(), 0) << "the newest point waits in memory";
    Answer = mrYes;
    UserAction(*Main, "ActionInstrumentsCommunication")->trigger();
    ASSERT_EQ(Env().Boat->GetNavigationState(), 0);
    EXPECT_EQ(Shown(NavUserNotify::TrackNotSaved), NotSavedAtEnd(file, NoRoom()));
}

// A recording that began on a full disk and ended while it was still full: its points are on
// the chart, in memory only, and its file is as empty as it was made. The track manager lists
// it as the track it is, not as a damaged file, while a file that holds bytes but no track
// stays listed as damaged. The window ending with the disk still full leaves no empty file
// behind but a rescue copy beside the data; the next start says the copy stays, its own
// folder having no room, and lists only the damaged file.
TEST_F(MainWindowKeptData, ARecordingThatNeverReachedTheDiskIsNeitherListedAsDamagedNorLeftBehind) {
    INavTrack *track = RecordOnAFullDisk(QStringLiteral("neverwritten"));
    if (!Skipped.isEmpty()) GTEST_SKIP() << "no file system of the test's own: " << Skipped.toStdString();
    ASSERT_NE(track, nullptr);
    const QString file = NavTrackGetFileName(track);
    ASSERT_TRUE(QTest::qWaitFor([&] { return track->GetPointCount() >= 4 && track->GetWriteError() != 0; },
                                testsupport::PatientWaitMs));
    Answer = mrYes;
    UserAction(*Main, "ActionInstrumentsCommunication")->trigger();
    ASSERT_EQ(Env().Boat->GetNavigationState(), 0);
    ASSERT_GE(ListIndexOf(file), 0) << "the ended recording is on the chart";
    const int32_t recorded = track->GetPointCount();
    const double sailed = SailedMetres(*track);
    ASSERT_GT(sailed, 0.0);
    ASSERT_TRUE(QFileInfo(file).isFile());
    ASSERT_EQ(QFileInfo(file).size(), 0) << "nothing of it reached the disk";
    // A file of the skipper's that is no track, put there while there was room.
    const QString junk = DataFile(QStringLiteral("Tracks/Not a track.trk"));
    ASSERT_TRUE(Disk->Free());
    {
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("this is no track file") > 0);
    }
    ASSERT_TRUE(Disk->Fill());
    const QString damaged = ErrorToStrA(KvErr::BadFormat);
    const auto startText = [](TFormTrackManager &form, int row) {
        return form.Model()->index(row, TrackColumn::StartTime).data().toString();
    };

    int shown = 0;
    Prompt<TFormTrackManager>([&](TFormTrackManager &form) {
        ++shown;
        const int row = RowOf(form, file);
        EXPECT_GE(row, 0) << "the ended recording is listed";
        if (row >= 0) {
            const TTrackNodeData *node = form.Model()->Row(row);
            EXPECT_EQ(node->Error, 0) << startText(form, row).toStdString();
            EXPECT_NE(startText(form, row), damaged);
            EXPECT_EQ(node->PointCount, recorded);
            EXPECT_TRUE(node->Checked) << "shown on the chart";
            // Its distance and average speed are those of its points, as a file's are.
            EXPECT_NEAR(node->Distance, sailed, sailed / 100);
            EXPECT_NEAR(node->AverageSpeed, node->Distance / double(node->Duration), 1e-9);
            EXPECT_GT(node->Duration, 0);
            for (int column : {TrackColumn::Distance, TrackColumn::Speed})
                EXPECT_NE(form.Model()->Text(*node, column), QStringLiteral("---")) << column;
            form.show();
            shelltest::SaveScreenshot(&form, QStringLiteral("track-manager-unwritten-recording"));
        }
        const int bad = RowOf(form, junk);
        EXPECT_GE(bad, 0);
        if (bad >= 0) {
            EXPECT_EQ(startText(form, bad), damaged) << "a file with bytes but no track is damaged";
        }
        return int(QDialog::Rejected);
    });
    UserAction(*Main, "ActionTrackManager")->trigger();
    EXPECT_EQ(shown, 1);
    EXPECT_GE(ListIndexOf(file), 0) << "still on the chart";

    const std::vector<TTrackPoint> points = PointsOf(*track);
    Main.reset();
    EXPECT_FALSE(QFileInfo::exists(file)) << "no empty file left behind";
    EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral(".journal"))) << "nor its empty journal";
    EXPECT_TRUE(QFileInfo::exists(junk)) << "the skipper's file stays";
    const QString copy = DataFile(QStringLiteral("Rescued tracks/") + QFileInfo(file).fileName());
    EXPECT_TRUE(FileHolds(copy, points)) << "its points kept in a rescue copy beside the data";
    Messages.clear();
    Prompt<TFormTrackManager>([&](TFormTrackManager &form) {
        ++shown;
        EXPECT_LT(RowOf(form, file), 0) << "not listed after a restart";
        const int bad = RowOf(form, junk);
        EXPECT_GE(bad, 0);
        if (bad >= 0) {
            EXPECT_EQ(startText(form, bad), damaged);
        }
        return int(QDialog::Rejected);
    });
    TFormMarivo6Main &again = MakeRunning();
    EXPECT_TRUE(Messages.join(u'|').contains(
        QStringLiteral("The track \"%1\" could not be saved in its folder: %2 It stays in the rescue copy \"%3\", "
                       "and saving it there is tried again.")
            .arg(file, NoRoom(), copy)))
        << "the start tells where it is: " << Messages.join(u'|').toStdString();
    UserAction(again, "ActionTrackManager")->trigger();
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(FileHolds(copy, points)) << "the copy stays while its own file cannot take it";
}

// The program killed (or the power out) while it recorded, before any point reached the
// track file (a full disk, or the first write not yet done): the file is as empty as it was
// made, with the journal the recorder opened at its start beside it, empty too. The next
// start removes both, and the track manager lists nothing of them. What may be the skipper's
// stays as it is: an empty file without a journal (nothing tells it from a copy being
// made), an empty file whose journal holds a point, one whose journal the recorder of another
// running instance holds, and a file of bytes that is no track, listed as damaged.
TEST_F(MainWindowKeptData, AKilledRecordingThatNeverReachedItsFileIsGoneAtTheNextStart) {
    INavTrack *track = Record(QStringLiteral("killed"));
    ASSERT_NE(track, nullptr);
    const QString file = NavTrackGetFileName(track);
    const QString journal = file + QStringLiteral(".journal");
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(journal).size() > 0; }, testsupport::PatientWaitMs))
        << "the recorder journals its points";
    // Communication off, so that the next start records under no name of this test's.
    Answer = mrYes;
    UserAction(*Main, "ActionInstrumentsCommunication")->trigger();
    ASSERT_EQ(Env().Boat->GetNavigationState(), 0);
    Main.reset();
    Receiver.reset();

    const auto write = [](const QString &path, const QByteArray &bytes) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
    };
    // The recording as the kill left it.
    ASSERT_TRUE(write(file, {}) && write(journal, {}));
    // Each stays, and is listed as damaged: no track can be read from it.
    struct TKept {
        QString File;
        QByteArray Bytes;
        std::optional<QByteArray> Journal;  // none: no journal beside it
    };
    const std::vector<TKept> kept = {
        {DataFile(QStringLiteral("Tracks/Being copied.trk")), {}, std::nullopt},
        {DataFile(QStringLiteral("Tracks/One point.trk")), {}, QByteArray("0 45000.5 58000000 5100000\n")},
        {DataFile(QStringLiteral("Tracks/Other instance.trk")), {}, QByteArray()},
        {DataFile(QStringLiteral("Tracks/Not a track.trk")), "this is no track file", QByteArray()},
    };
    for (const TKept &k : kept) {
        ASSERT_TRUE(write(k.File, k.Bytes));
        if (k.Journal) {
            ASSERT_TRUE(write(k.File + QStringLiteral(".journal"), *k.Journal));
        }
    }
    // Another instance records into its file: it holds its journal's lock.
    QFile held(kept[2].File + QStringLiteral(".journal"));
    ASSERT_TRUE(held.open(QIODevice::ReadWrite));
    ASSERT_EQ(::flock(held.handle(), LOCK_EX | LOCK_NB), 0);

    const QString damaged = ErrorToStrA(KvErr::BadFormat);
    int shown = 0;
    Prompt<TFormTrackManager>([&](TFormTrackManager &form) {
        ++shown;
        form.show();
        shelltest::SaveScreenshot(&form, QStringLiteral("track-manager-after-killed-recording"));
        EXPECT_LT(RowOf(form, file), 0) << "nothing of the killed recording is listed";
        for (const TKept &k : kept) {
            const int row = RowOf(form, k.File);
            EXPECT_GE(row, 0) << k.File.toStdString();
            if (row >= 0) {
                EXPECT_EQ(form.Model()->index(row, TrackColumn::StartTime).data().toString(), damaged)
                    << k.File.toStdString();
            }
        }
        return int(QDialog::Rejected);
    });
    TFormMarivo6Main &again = MakeRunning();
    EXPECT_FALSE(QFileInfo::exists(file)) << "the empty file is gone";
    EXPECT_FALSE(QFileInfo::exists(journal)) << "and its empty journal with it";
    for (const TKept &k : kept) {
        EXPECT_EQ(testsupport::FileBytes(k.File), k.Bytes) << k.File.toStdString();
        EXPECT_TRUE(QFileInfo::exists(k.File)) << k.File.toStdString();
        if (k.Journal)
            EXPECT_EQ(testsupport::FileBytes(k.File + QStringLiteral(".journal")), *k.Journal) << k.File.toStdString();
        else
            EXPECT_FALSE(QFileInfo::exists(k.File + QStringLiteral(".journal"))) << k.File.toStdString();
    }
    UserAction(again, "ActionTrackManager")->trigger();
    EXPECT_EQ(shown, 1);
}

// The active logbook is damaged: the start names it with the reason, the own ship records
// in no logbook this run, and the setting stays for the next start to try again.
TEST_F(MainWindowKeptData, AnActiveLogbookThatCannotBeOpenedIsNamedAtStartAndStaysSet) {
    const QString logbook = DataFile(QStringLiteral("Season 2024.kvlog"));
    {
        QFile f(logbook);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("KvNavLogbook\tnine\n");
    }
    RegWriteActiveLogbook(logbook);
    RegWriteActiveLogbookStarted(true);
    MakeRunning();
    ASSERT_FALSE(Messages.isEmpty());
    EXPECT_EQ(Messages[0], QStringLiteral("The active logbook \"%1\" could not be opened: %2\n\nNothing is recorded "
                                          "in it during this run. It stays the active logbook, and the next start "
                                          "tries to open it again.")
                               .arg(logbook, ErrorToStrA(KvErr::BadFormat)));
    EXPECT_EQ(Env().Boat->GetLogbook(), nullptr);
    Main.reset();
    QString stored;
    RegReadActiveLogbook(stored);
    EXPECT_EQ(stored, logbook);
    EXPECT_TRUE(RegReadActiveLogbookStarted()) << "recording resumes once it opens";
}

// The user database could not be read for a while and a substitute took the skipper's
// work. Once it reads again the start says so and offers the merge: declined, the
// substitute stays and the offer comes again; accepted, its waypoints and routes go into the
// user database through the import's merge (a name taken is asked about), and the
// substitute is kept under a name of its own and not offered again.
TEST_F(MainWindowKeptData, TheSubstituteIsOfferedForMergeOnceTheUserDatabaseReadsAgain) {
    testsupport::TNoPermissionOverride asUser;
    ASSERT_TRUE(asUser.Active());
    const QString home = DataFile(QStringLiteral("Waypoints.db"));
    const QString substitute = DataFile(QStringLiteral("Waypoints (substitute).db"));
    ASSERT_TRUE(testsupport::ClearPermissions(home));
    MakeRunning();
    ASSERT_EQ(Env().UserDatabaseFile, substitute);
    {
        IWptDatabase *db = Env().UserDatabase;
        int32_t err = 0;
        IWptWaypointType *type = Env().WaypointManager->GetDefaultWaypointType();
        IWptWaypoint *taken = db->NewWaypoint(nullptr, TGeoPoint3{0.9, 0.08, 0.0}, type);
        ASSERT_NE(taken, nullptr);
        WptObjectSetName(taken, QStringLiteral("Saltmere light"), err);  // a name of the home file
        IWptWaypoint *mark = db->NewWaypoint(nullptr, TGeoPoint3{0.9001, 0.0801, 0.0}, type);
        ASSERT_NE(mark, nullptr);
        WptObjectSetName(mark, QStringLiteral("Mooring buoy"), err);
        IWptRoute *route = db->NewRoute(45000.0);
        ASSERT_NE(route, nullptr);
        WptObjectSetName(route, QStringLiteral("Evening round"), err);
        route->AddPointFromWaypoint(taken, 0, 1, err);
        route->AddPointFromWaypoint(mark, 0, 1, err);
        ASSERT_EQ(err, 0);
        WptDatabaseSaveToFile(db, substitute, err);
        ASSERT_EQ(err, 0);
    }
    Main.reset();
    ASSERT_TRUE(QFile::setPermissions(home, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const QString offer =
        QStringLiteral("The waypoint database \"%1\" can be read again. While it could not be read, your waypoints "
                       "and routes were kept in \"%2\".\n\nDo you want to bring them into your waypoint database "
                       "now? If not, they stay in that file and you are asked again at the next start.")
            .arg(home, substitute);

    // Declined.
    Messages.clear();
    MakeRunning();
    EXPECT_EQ(Messages, QStringList{offer});
    EXPECT_EQ(Env().UserDatabaseFile, home);
    EXPECT_TRUE(QFileInfo::exists(substitute));
    Main.reset();

    // Accepted, the taken name kept twice.
    Messages.clear();
    UseMessageBoxes([&](TMessageForm &form) {
        Messages << form.MessageLabel()->text();
        if (Messages.size() == 1) shelltest::SaveScreenshot(&form, QStringLiteral("substitute-merge-offer"));
        return int(mrYes);
    });
    // The type every database starts with is the one already there; the waypoint is a
    // second one of that name.
    QList<TDuplicateKind> asked;
    Prompt<TFormMsgDuplicate>([&](TFormMsgDuplicate &form) {
        asked << form.Kind();
        (form.Kind() == dkWaypointType ? form.RadioButtonActionKeep : form.RadioButtonActionDuplicate)->click();
        form.ButtonOk->click();
        return form.result();
    });
    MakeRunning();
    EXPECT_EQ(asked, (QList<TDuplicateKind>{dkWaypointType, dkWaypoint})) << "the names both hold";
    ASSERT_EQ(Messages.size(), 2);
    EXPECT_EQ(Messages[0], offer);
    const QStringList kept = QDir(Options.DataFolder).entryList({QStringLiteral("Waypoints (substitute).db.merged-*")});
    ASSERT_EQ(kept.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(substitute));
    EXPECT_TRUE(Messages[1].startsWith(QStringLiteral("The waypoints and routes of \"%1\" are now in your waypoint "
                                                      "database. The file was kept as \"%2\".")
                                           .arg(substitute, DataFile(kept[0]))))
        << Messages[1].toStdString();
    EXPECT_TRUE(Messages[1].contains(QStringLiteral("1 route(s) imported."))) << Messages[1].toStdString();
    const auto countNamed = [this](const QString &name) {
        IWptManager *m = Env().WaypointManager;
        int n = 0;
        for (int32_t i = 0; i < m->GetWaypointCount(); ++i)
            if (m->GetWaypoint(i)->GetDatabase() == Env().UserDatabase && WptObjectGetName(m->GetWaypoint(i)) == name)
                ++n;
        return n;
    };
    EXPECT_EQ(countNamed(QStringLiteral("Mooring buoy")), 1);
    EXPECT_EQ(countNamed(QStringLiteral("Saltmere light")), 2) << "kept as a duplicate, as answered";
    bool routeFound = false;
    for (int32_t i = 0; i < Env().UserDatabase->GetRouteCount(); ++i)
        routeFound |= WptObjectGetName(Env().UserDatabase->GetRoute(i)) == QStringLiteral("Evening round");
    EXPECT_TRUE(routeFound);
    Main.reset();

    // In the file, and not offered again.
    Messages.clear();
    MakeRunning();
    EXPECT_FALSE(Messages.contains(offer));
    EXPECT_EQ(countNamed(QStringLiteral("Mooring buoy")), 1);
}

// The user database cannot be read and its backup can: the start offers the backup, and
// with Yes the substitute starts from it while the backup itself stays as it was.
TEST_F(MainWindowKeptData, AReadableBackupIsOfferedWhenTheUserDatabaseCannotBeRead) {
    testsupport::TNoPermissionOverride asUser;
    ASSERT_TRUE(asUser.Active());
    const QString home = DataFile(QStringLiteral("Waypoints.db")), bak = home + QStringLiteral(".bak");
    const QString substitute = DataFile(QStringLiteral("Waypoints (substitute).db"));
    ASSERT_TRUE(QFile::copy(home, bak));
    const QByteArray bakBytes = testsupport::FileBytes(bak);
    ASSERT_TRUE(testsupport::ClearPermissions(home));
    Answer = mrYes;
    MakeRunning();
    ASSERT_FALSE(Messages.isEmpty());
    EXPECT_EQ(Messages[0],
              QStringLiteral("The waypoint database \"%1\" cannot be read: \"%2\". The file is left as it is.\n\nUntil "
                             "it can be read, your waypoints and routes are kept in \"%3\".\n\nIts backup \"%4\" can "
                             "be read. Do you want to use the waypoints and routes of the backup?")
                  .arg(home, ErrorToStrA(KvErr::AccessDenied), substitute, bak));
    EXPECT_EQ(Env().UserDatabaseFile, substitute);
    EXPECT_EQ(Env().UserDatabase->GetObjectCount(), 3) << "the backup's waypoints";
    EXPECT_TRUE(QFileInfo::exists(substitute));
    Main.reset();
    EXPECT_EQ(testsupport::FileBytes(bak), bakBytes) << "the backup is only read";
}

// A track renamed in the track manager while its folder cannot be synced: the new name is
// in the file and kept in the list, and the skipper is told it may not be on disk yet.
TEST_F(MainWindowKeptData, ARenamedTrackSavedButNotSyncedIsToldAndKeepsItsName) {
    const QString file = shelltest::WriteTrackFile(DataFile(QStringLiteral("Tracks/Harbour.trk")), 5);
    MakeRunning();
    Messages.clear();
    Hook(&kv::SetDiskSync, kv::TDiskSync{{}, [](const QString &) { return false; }});
    QString shownName;
    Prompt<TFormTrackManager>([&](TFormTrackManager &form) {
        form.show();
        const int row = RowOf(form, file);
        EXPECT_GE(row, 0);
        if (row < 0) return int(QDialog::Rejected);
        RenameRow(form, row, QStringLiteral("Evening harbour"), [&] { return !Messages.isEmpty(); });
        shownName = form.Model()->Row(row)->Name;
        form.ButtonClose->click();
        return form.result();
    });
    UserAction(*Main, "ActionTrackManager")->trigger();
    EXPECT_EQ(Messages, QStringList{QStringLiteral("The track was saved, but may not be on disk yet: its folder could "
                                                   "not be synced.")});
    EXPECT_EQ(shownName, QStringLiteral("Evening harbour")) << "the file took the name";
    TTrackFileInfo info;
    int32_t err = 0;
    NavTrackGetFileInfo(file, info, err);
    EXPECT_EQ(info.Name, QStringLiteral("Evening harbour"));
}

// A save whose folder cannot be synced is told as such when the program ends, not taken for
// a saved file and not called a failed one.
TEST_F(MainWindowKeptData, AUserDatabaseSavedButNotSyncedIsToldAtTheEnd) {
    MakeRunning();
    Messages.clear();
    Hook(&kv::SetDiskSync, kv::TDiskSync{{}, [](const QString &) { return false; }});
    ASSERT_TRUE(AwaitUserDatabaseSaveAfterAChange([](int32_t err) { return err == KvErr::NotDurable; }))
        << "the automatic save ran";
    const QString file = Env().UserDatabaseFile;
    Main.reset();
    EXPECT_TRUE(Messages.contains(QStringLiteral("The waypoint database \"%1\" was saved, but may not be on disk yet: "
                                                 "its folder could not be synced. A power cut now could bring back "
                                                 "the previous state.")
                                      .arg(file)))
        << Messages.join(u'|').toStdString();
}

}  // namespace
