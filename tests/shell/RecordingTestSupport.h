// The main window recording a track from a receiver on the test's own serial line, with what
// the tests of recordings look at: the chart's notices and messages, the track list, the
// track manager's rows, what a track file holds, a disk of the test's own to fill, the tracks
// folder taken away (a disk pulled), the clock of the looks at a folder that is away, and the
// longest pause of the window's event loop.
#pragma once

#include "MainWindowScope.h"
#include "OwnSerialLine.h"
#include "SmallFileSystem.h"
#include "TestSupport.h"

#include "base/dialogs/FrmMsg.h"
#include "base/kvlib/KvLib.h"
#include "base/kvlib/KvStrings.h"
#include "base/waypoints/KvWaypoints.h"
#include "environment/NotificationCenter.h"
#include "routes/FrmTrackManager.h"
#include "routes/TrackManagerModel.h"
#include "tracks/TrackAwayWrite.h"

#include <KvLibNav6/KvNavBoat.h>
#include <KvLibNav6/KvTracks.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSessionManager>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace shelltest {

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

class TRecordingTest : public TMainWindowTest {
protected:
    explicit TRecordingTest(const QString &name) : TMainWindowTest(name, mrNo) {}

    QString DataFile(const QString &name) const { return QDir(Options.DataFolder).absoluteFilePath(name); }
    // The environment of the window the test made, or of the one a start in this process runs.
    TMarivoNavEnv &WindowEnv() { return Main ? Env() : *TFormMarivo6Main::Current()->NavEnv(); }

    // Every question of the kind a delete asks (a list of what goes) answered Yes, and counted.
    void AcceptListQuestions(int &asked) {
        Prompt<TFormMsg>([&asked](TFormMsg &) {
            ++asked;
            return int(QDialog::Accepted);
        });
    }

    static int RowOf(TFormTrackManager &form, const QString &file) {
        for (size_t i = 0; i < form.Model()->Rows().size(); ++i)
            if (form.Model()->Rows()[i]->FileName == file) return int(i);
        return -1;
    }

    // The text of the notification of that kind the chart shows; empty when none.
    QString Shown(int32_t kind) {
        for (const kv::TNotificationItem &item : kv::NotificationCenterItems(WindowEnv().NotificationCenter, true))
            if (item.Kind == kind) return item.Text;
        return {};
    }

    // The GPS on the test's own serial line, a point a second, switched on (F3) while the disk
    // that holds the tracks, a small one of the test's own, is full: the window running, the
    // receiver sailing, and the track once the receiver is heard. nullptr, with Skipped, where
    // the machine mounts no file system for the test; with a failure when it is not heard.
    // beforeStart: what the skipper does once the disk is full, just before F3.
    INavTrack *RecordOnAFullDisk(const QString &name, const std::function<void()> &beforeStart = {}) {
        Disk = std::make_unique<testsupport::TSmallFileSystem>(testsupport::TSmallFileSystem::TKind::Tmpfs, 256,
                                                               name + QStringLiteral("disk"));
        if (!Disk->Mounted()) {
            Skipped = Disk->Reason();
            return nullptr;
        }
        EXPECT_TRUE(QFile::link(Disk->Path(), DataFile(QStringLiteral("Tracks"))));
        return Record(name, [this, beforeStart] {
            EXPECT_TRUE(Disk->Fill()) << Disk->FreeBytes() << " bytes left";
            if (beforeStart) beforeStart();
        });
    }

    // The same on the data folder's disk as it is; beforeStart comes just before F3.
    INavTrack *Record(const QString &name, const std::function<void()> &beforeStart = {}) {
        OpenLine(name);
        return RecordIn(MakeRunning(), beforeStart);
    }
    // The serial line of the receiver, the one port the next window lists.
    void OpenLine(const QString &name) {
        Line = std::make_unique<shelltest::TOwnSerialLine>(name + QStringLiteral("-gps"));
        EXPECT_TRUE(Line->Opened());
    }
    // Recording in a running window made with the line open.
    INavTrack *RecordIn(TFormMarivo6Main &main, const std::function<void()> &beforeStart = {}) {
        TMarivoNavEnv &env = *main.NavEnv();
        EXPECT_EQ(env.DeviceManager->GetPortCount(), 1);
        if (env.DeviceManager->GetPortCount() != 1) return nullptr;
        INavBoatGPS *gps = env.Boat->GetGPS();
        int32_t err = 0;
        gps->SetPort(env.DeviceManager->GetPort(0), err);
        EXPECT_EQ(err, 0);
        gps->SetTuning110(1.0f);  // a track point every second of sailing
        Receiver = std::make_unique<TSailingReceiver>(Line->Line);
        if (beforeStart) beforeStart();
        UserAction(main, "ActionInstrumentsCommunication")->trigger();
        EXPECT_NE(env.Boat->GetNavigationState(), 0);
        // The recording begins once the receiver is heard.
        EXPECT_TRUE(QTest::qWaitFor([&] { return env.Boat->GetTrack() != nullptr; }, testsupport::PatientWaitMs));
        return env.Boat->GetTrack();
    }

    // Of RecordOnAFullDisk; the receiver ends before its line.
    std::unique_ptr<testsupport::TSmallFileSystem> Disk;
    std::unique_ptr<shelltest::TOwnSerialLine> Line;
    std::unique_ptr<TSailingReceiver> Receiver;
    QString Skipped;

    int ListIndexOf(const QString &file) {
        INavTrackList *list = WindowEnv().TrackList;
        for (int32_t i = 0; i < list->GetCount(); ++i)
            if (NavTrackGetFileName(static_cast<INavTrack *>(list->GetItem(i))) == file) return i;
        return -1;
    }

    static std::vector<TTrackPoint> PointsOf(INavTrack &track) {
        std::vector<TTrackPoint> points;
        for (int32_t i = 0; i < track.GetPointCount(); ++i) points.push_back(*track.GetPoint(i));
        return points;
    }

    // The points of a track file as a reader finds them with its journal, read from a copy so
    // that the reader's taking the journal in changes nothing of the file's.
    static std::vector<TTrackPoint> PointsReadFrom(const QString &file) {
        const QString copy = testsupport::MakeTempDir(QStringLiteral("points-read")) + u'/' + QFileInfo(file).fileName();
        for (const QString &suffix : {QString(), QStringLiteral(".journal")}) {
            if (QFileInfo::exists(file + suffix)) {
                EXPECT_TRUE(QFile::copy(file + suffix, copy + suffix));
            }
        }
        int32_t err = 0;
        TNavPtr<INavTrack> track(NavTrackCreate3(StrW(copy), err));
        return err == 0 && track ? PointsOf(*track) : std::vector<TTrackPoint>();
    }

    // The most fixes in a row of the sailing receiver, from `from` to `to` (its counts), that no
    // point was made of: a receiver's rhythm leaves as many out between two points everywhere,
    // a hole in the track more.
    static int MostFixesMissed(const std::vector<TTrackPoint> &points, int from, int to) {
        std::vector<int> made;
        for (const TTrackPoint &point : points) made.push_back(TSailingReceiver::FixAt(point.Lat / TrackPointUnitsPerRadian));
        std::sort(made.begin(), made.end());
        int most = 0, run = 0;
        for (int fix = from; fix <= to; ++fix) {
            run = std::binary_search(made.begin(), made.end(), fix) ? 0 : run + 1;
            most = std::max(most, run);
        }
        return most;
    }
    // The last fix of the receiver a point was made of; -1 without points.
    static int LastFixMade(const std::vector<TTrackPoint> &points) {
        return points.empty() ? -1 : TSailingReceiver::FixAt(points.back().Lat / TrackPointUnitsPerRadian);
    }

    // The file reads back with exactly these points.
    static bool FileHolds(const QString &file, const std::vector<TTrackPoint> &points) {
        int32_t err = 0;
        TNavPtr<INavTrack> back(NavTrackCreate3(StrW(file), err));
        return err == 0 && back && back->GetPointCount() == int32_t(points.size()) && !points.empty() &&
               std::memcmp(back->GetPoint(0), points.data(), points.size() * sizeof(TTrackPoint)) == 0;
    }

    // The texts of the chart's messages (not the standing notices).
    QStringList MessagesShown() {
        QStringList texts;
        for (const kv::TNotificationItem &item : kv::NotificationCenterItems(WindowEnv().NotificationCenter, true))
            if (item.Kind == NavUserNotify::Message) texts << item.Text;
        return texts;
    }

    // The standing notice of a recording ended with points waiting, for its file and the reason.
    static QString NotSavedAtEnd(const QString &file, const QString &reason) {
        return QStringLiteral("Recording ended, but the track \"%1\" could not be saved: %2 Its points are kept in "
                              "memory and saved as soon as that works again, or in a rescue copy should the program "
                              "end first.")
            .arg(file, reason);
    }
    static QString FolderGone(const QString &folder) {
        return QStringLiteral("Its folder \"%1\" is no longer there.").arg(QDir::toNativeSeparators(folder));
    }
    static QString NoRoom() { return QStringLiteral("There is not enough free disk space."); }

    static QString SavedText(const QString &file) {
        return QStringLiteral("The track \"%1\" is saved; every point kept in memory was written.").arg(file);
    }

    // F3 with the receiver sailing: the recording ends (Yes to the question) or a new one
    // begins once the receiver is heard again.
    void EndRecording() { EndRecording(*Main); }
    void EndRecording(TFormMarivo6Main &main) {
        Answer = mrYes;
        UserAction(main, "ActionInstrumentsCommunication")->trigger();
        EXPECT_EQ(main.NavEnv()->Boat->GetNavigationState(), 0);
    }
    // Recording (F3), the tracks folder taken away (a removable disk pulled), points recorded
    // into memory, and the recording ended (F3): the ended track (nullptr when it never
    // recorded), its points waiting, its file and every point it holds, and where the tracks
    // folder was and is now.
    struct TEndedAway {
        INavTrack *Track = nullptr;
        QString File, Folder, Away;
        std::vector<TTrackPoint> Recorded;
    };
    TEndedAway EndedWhileItsFolderIsAway(const QString &name) {
        INavTrack *track = Record(name);
        return EndedAway(track, *Main);
    }
    // The same of a track recording in a running window.
    TEndedAway EndedAway(INavTrack *track, TFormMarivo6Main &main) {
        TEndedAway ended;
        if (!track || !QTest::qWaitFor([&] { return track->GetPointCount() >= 3; }, testsupport::PatientWaitMs))
            return ended;
        ended.File = NavTrackGetFileName(track);
        ended.Folder = QFileInfo(ended.File).absolutePath();
        ended.Away = ended.Folder + QStringLiteral(" away");
        EXPECT_TRUE(QDir().rename(ended.Folder, ended.Away));
        const int32_t taken = track->GetPointCount();
        EXPECT_TRUE(QTest::qWaitFor([&] { return track->GetPointCount() >= taken + 3; }, testsupport::PatientWaitMs))
            << "recorded into memory";
        EndRecording(main);
        ended.Track = track;
        ended.Recorded = PointsOf(*track);
        return ended;
    }
    INavTrack *RecordAgain() {
        UserAction(*Main, "ActionInstrumentsCommunication")->trigger();
        EXPECT_TRUE(QTest::qWaitFor([&] { return Env().Boat->GetTrack() != nullptr; }, testsupport::PatientWaitMs));
        return Env().Boat->GetTrack();
    }
};

// The desktop session's end as the session manager brings it: its request to save (the
// application's commitDataRequest, with the application's own session manager), and the
// quit event its end sends the application. Made before the window: the application's own
// handling of that quit (closing every window, leaving a loop this test does not run) is held
// back behind the window's, which closes itself.
class TDesktopSession : public QObject {
public:
    TDesktopSession() { QCoreApplication::instance()->installEventFilter(this); }
    QSessionManager *Manager() const { return qApp->findChild<QSessionManager *>(); }
    // The request to save; false when the application has no session manager.
    bool RequestSave() {
        QSessionManager *manager = Manager();
        if (!manager) return false;
        emit qApp->commitDataRequest(*manager);
        return true;
    }
    void End() {
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
    }
    bool eventFilter(QObject *watched, QEvent *event) override {
        return event->type() == QEvent::Quit && watched == QCoreApplication::instance();
    }
};

// The clock of the looks at a recording's folder while it is away: the steady clock, moved
// ahead by the test (a folder away for minutes in a second), or stopped, so that no look
// begins until it runs again.
class TAwayLookClock {
public:
    TAwayLookClock()
        : FPrevious(kv::trk::SetAwayWriteClock([this] { return FStopped ? qint64(0) : FSteady.elapsed() + AheadMs; })) {
        FSteady.start();
    }
    ~TAwayLookClock() { kv::trk::SetAwayWriteClock(std::move(FPrevious)); }
    TAwayLookClock(const TAwayLookClock &) = delete;
    TAwayLookClock &operator=(const TAwayLookClock &) = delete;
    qint64 AheadMs = 1000000;
    void Stop() { FStopped = true; }
    void Run() { FStopped = false; }

private:
    QElapsedTimer FSteady;
    bool FStopped = false;
    std::function<qint64()> FPrevious;
};

// The tracks folder taken away while recording, F3 to end it, the folder away for as long as
// every pause between tries grows to its longest: tries (looks at the folder, off the window's
// thread) keep ending. Until the folder is back the track waits in memory.
inline bool AwayForMinutes(INavTrack &track, TAwayLookClock &clock) {
    for (int minute = 0; minute < 10; ++minute) {
        const int32_t ended = kv::trk::AwayWriteTries(track).Ended;
        clock.AheadMs += kv::trk::TAwayWrite::LongestPauseMs;
        if (!QTest::qWaitFor([&] { return kv::trk::AwayWriteTries(track).Ended > ended; }, testsupport::PatientWaitMs))
            return false;
    }
    return track.GetWriteError() != 0;
}

}  // namespace shelltest
