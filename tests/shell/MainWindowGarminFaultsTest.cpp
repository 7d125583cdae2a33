// Receivers in the vendor's binary protocol as they really are, through the main window's
// download command and the stand-in on a pseudo-terminal: a record in the middle that does
// not read is named and the others arrive; a receiver that streams positions and never
// answers the product request is told within seconds while the window stays live; Close
// during a silent transfer returns at once; a receiver on another link protocol is told as
// not supported by name; a fitness track (D304) with a pause arrives as two pieces;
// receivers without a capability array are read by their product's layouts or refused by
// name; and tracks refused, or a receiver falling silent at them, after the rest arrived
// leave the rest offered.
#include "GarminStandIn.h"
#include "GarminWindowSupport.h"
#include "LoopStallMeter.h"
#include "MainWindowScope.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "tests/exchange/DataSelectFixture.h"
#include "tests/navenv/NavEnvPorts.h"

#include "base/dialogs/KvMsgBox.h"
#include "base/waypoints/KvWaypoints.h"
#include "exchange/FraDataSelect.h"
#include "exchange/FraDataSelectOther.h"
#include "exchange/FraTransferGPSInfo.h"
#include "exchange/FrmGPSDownload.h"
#include "exchange/FrmMsgDuplicate.h"
#include "navenv/MarivoNavEnv.h"
#include "shell/FrmMarivo6Main.h"

#include <KvLibNav6/KvNavBoat.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

using W = TFormGPSDownload;

using namespace garmintest;

QStringList TrackFiles(const QString &folder) {
    return QDir(folder).entryList({QStringLiteral("*.trk")}, QDir::Files, QDir::Name);
}

class MainWindowGarminFaults : public shelltest::TMainWindowTest {
protected:
    MainWindowGarminFaults() : TMainWindowTest(QStringLiteral("garmin-faults"), mrYes) {}

    void TearDown() override {
        TMainWindowTest::TearDown();
        Ports.reset();
        StandIn.reset();
    }

    // The stand-in with these options, and the window with the own ship's receiver set to
    // the binary protocol on its line, as the GPS settings leave it.
    TFormMarivo6Main &RunWith(const QStringList &options) {
        const QString dir = testsupport::MakeTempDir(QStringLiteral("garmin-line"));
        StandIn = std::make_unique<testsupport::TGarminStandIn>(dir + QStringLiteral("/ttyGarmin"));
        EXPECT_TRUE(StandIn->Start(options));
        Ports = std::make_unique<shelltest::TPortList>(QStringList{StandIn->Link()});
        TFormMarivo6Main &main = MakeRunning();
        garmintest::UseStandInReceiver(*main.NavEnv());
        // Every message box is noted; the first is kept as a picture.
        UseMessageBoxes([this](TMessageForm &form) {
            Messages << form.MessageLabel()->text();
            if (!BoxShot.isEmpty() && Messages.size() == 1) shelltest::SaveScreenshot(&form, BoxShot);
            return Answer;
        });
        return main;
    }

    void Download(TFormMarivo6Main &main, const std::function<void(TFormGPSDownload &)> &drive) {
        garmintest::Download(*this, main, drive);
    }

    static bool Ready(TFormGPSDownload &f) { return f.CurrentPage() == W::PageInfo && f.ButtonNext->isEnabled(); }

    // What the information page says once connecting ended; Close then.
    QString InformationAfterConnecting(TFormMarivo6Main &main, const QString &screenshot) {
        QString text;
        Download(main, [&](TFormGPSDownload &f) {
            EXPECT_TRUE(WaitUntil([&] { return !f.FrameGPSInfo->ImageError->isHidden(); }));
            text = f.FrameGPSInfo->LabelModelPrefix->text();
            EXPECT_FALSE(f.ButtonNext->isEnabled());
            shelltest::SaveScreenshot(&f, screenshot);
            f.ButtonClose->click();
        });
        EXPECT_TRUE(Messages.isEmpty()) << Messages.join("\n").toStdString();
        return text;
    }

    // Only the waypoints are asked for.
    static void WaypointsOnly(TFormGPSDownload &f) {
        f.FrameGPSInfo->CheckBoxRte->setChecked(false);
        f.FrameGPSInfo->CheckBoxTrk->setChecked(false);
    }

    std::unique_ptr<testsupport::TGarminStandIn> StandIn;
    std::unique_ptr<shelltest::TPortList> Ports;
    QString BoxShot;
};

TEST_F(MainWindowGarminFaults, ARecordInTheMiddleThatDoesNotReadIsNamedAndTheOthersArrive) {
    BoxShot = QStringLiteral("garmin-bad-record-box");
    TFormMarivo6Main &main = RunWith({QStringLiteral("--bad-record")});
    TMarivoNavEnv &env = *main.NavEnv();
    const QStringList tracksBefore = TrackFiles(env.TracksFolder);
    Download(main, [&](TFormGPSDownload &f) {
        ASSERT_TRUE(WaitUntil([&] { return Ready(f); }));
        f.ButtonNext->click();  // returns once the transfer is over
        ASSERT_EQ(f.CurrentPage(), W::PageWaypoints) << "the rest of the download is offered";
        EXPECT_EQ(WaypointNames(f.DownloadDatabase()), QStringList({"HARBOUR", "LOCK"}));
        dataselecttest::Choose(f.FrameDataSelect->WaypointSelect, {"HARBOUR", "LOCK"});
        dataselecttest::Choose(f.FrameDataSelect->RouteSelect, {"HARBOUR RUN"});
        f.ButtonNext->click();
        ASSERT_EQ(f.CurrentPage(), W::PageTracks);
        dataselecttest::Choose(f.FrameDataSelectOther->TrackSelect, {"ACTIVE LOG"});
        f.ButtonNext->click();
        ASSERT_EQ(f.CurrentPage(), W::PageProperties);
        f.ButtonNext->click();  // Finish
    });
    ASSERT_EQ(Messages.size(), 2) << Messages.join("\n").toStdString();
    EXPECT_EQ(Messages[0], QStringLiteral("One record sent by the GPS could not be read and has been left out; the "
                                          "rest of the download is kept:\n- waypoint record 2 of 3 (layout D108): a "
                                          "text not ended"));
    EXPECT_TRUE(Messages[1].startsWith("Download completed.")) << Messages[1].toStdString();
    const QStringList names = WaypointNames(env.UserDatabase);
    EXPECT_TRUE(names.contains("HARBOUR") && names.contains("LOCK")) << names.join(", ").toStdString();
    EXPECT_FALSE(names.contains("BRIDGE")) << "nothing half-read reaches the user's data";
    EXPECT_EQ(TrackFiles(env.TracksFolder).size(), tracksBefore.size() + 1);
    EXPECT_TRUE(StandIn->Seen(QStringLiteral("bad record queued")));
}

// The receiver acknowledges the product request and keeps sending positions: the wizard
// tells it once its own 4 s wait for the product data is over, and the window's event loop is
// never held for that wait meanwhile.
TEST_F(MainWindowGarminFaults, AReceiverStreamingPositionsIsToldWithinSecondsWhileTheWindowStaysLive) {
    TFormMarivo6Main &main = RunWith({QStringLiteral("--stream-only")});
    testsupport::TLoopStallMeter meter;
    QElapsedTimer took;
    QString text;
    Download(main, [&](TFormGPSDownload &f) {
        took.start();
        // From the moment the wizard waits on the receiver; building its pages before is the
        // window's own work.
        ASSERT_TRUE(WaitUntil([&] { return f.CurrentPage() == W::PageInfo; }));
        meter.Start();
        EXPECT_TRUE(WaitUntil([&] { return !f.FrameGPSInfo->ImageError->isHidden(); }));
        meter.Stop();
        text = f.FrameGPSInfo->LabelModelPrefix->text();
        EXPECT_FALSE(f.ButtonNext->isEnabled());
        EXPECT_TRUE(f.ButtonClose->isEnabled());
        shelltest::SaveScreenshot(&f, QStringLiteral("garmin-streaming-receiver"));
        f.ButtonClose->click();
    });
    EXPECT_EQ(text, QStringLiteral("The GPS sends data but has not answered the request for its product data within 4 "
                                   "seconds."));
    // The text names the product-data wait: the one that ended it, not a longer one behind it.
    RecordProperty("ToldAfterMs", int(took.elapsed()));
    RecordProperty("LongestStallMs", int(meter.Longest()));
    RecordProperty("LongestStallEndedAtMs", int(meter.LongestAt()));
    EXPECT_GT(meter.Ticks(), 20) << "the window's timer ran all along";
    // A wait on the receiver in the window's thread would hold its loop for the 4 s of the
    // product wait; a second is far above what a loaded machine's scheduling adds.
    EXPECT_LT(meter.Longest(), 1000) << "the window's event loop was held for " << meter.Longest() << " ms, until "
                                      << meter.LongestAt() << " ms into the wait";
    EXPECT_TRUE(StandIn->Seen(QStringLiteral("product request ignored")));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join("\n").toStdString();
}

TEST_F(MainWindowGarminFaults, CloseDuringASilentTransferReturnsWithinHalfASecond) {
    TFormMarivo6Main &main = RunWith({});
    TMarivoNavEnv &env = *main.NavEnv();
    const QStringList tracksBefore = TrackFiles(env.TracksFolder);
    QElapsedTimer sinceClose;
    qint64 queuedAtClose = 0;
    qint64 returnedAfter = -1;
    Download(main, [&](TFormGPSDownload &f) {
        ASSERT_TRUE(WaitUntil([&] { return Ready(f); }));
        StandIn->Command(QStringLiteral("silent"));
        ASSERT_TRUE(StandIn->WaitFor(QStringLiteral("silent")));
        // Close once the transfer waits on the silent receiver.
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            if (sinceClose.isValid() || !f.Downloading()) return;
            sinceClose.start();
            queuedAtClose = testsupport::ThreadQueuedMs();
            f.ButtonClose->click();
        });
        user.start(300);
        f.ButtonNext->click();  // returns once the transfer is over
        // The time the machine gave to other processes is not the program's wait.
        returnedAfter = sinceClose.isValid() ? std::max<qint64>(0, sinceClose.elapsed() - (testsupport::ThreadQueuedMs() - queuedAtClose)) : -1;
        user.stop();
        EXPECT_TRUE(WaitUntil([&] { return !f.isVisible(); }));
        EXPECT_EQ(f.result(), QDialog::Rejected);
    });
    ASSERT_GE(returnedAfter, 0) << "the transfer was never under way";
    EXPECT_LE(returnedAfter, 500) << "Close ended the wait after " << returnedAfter << " ms";
    RecordProperty("CloseReturnedAfterMs", int(returnedAfter));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join("\n").toStdString();
    EXPECT_EQ(TrackFiles(env.TracksFolder), tracksBefore);
}

TEST_F(MainWindowGarminFaults, AReceiverOnLinkProtocolL002IsToldAsNotSupportedByName) {
    TFormMarivo6Main &main = RunWith({"--link-protocol", "2", "--command-protocol", "11"});
    EXPECT_EQ(InformationAfterConnecting(main, QStringLiteral("garmin-not-supported-l002")),
              QStringLiteral("The GPS \"%1\" uses link protocol L002, which this program does not support.")
                  .arg(StandInName));
}

TEST_F(MainWindowGarminFaults, AReceiverOnCommandProtocolA011IsToldAsNotSupportedByName) {
    TFormMarivo6Main &main = RunWith({"--command-protocol", "11"});
    EXPECT_EQ(InformationAfterConnecting(main, QStringLiteral("garmin-not-supported-a011")),
              QStringLiteral("The GPS \"%1\" uses command protocol A011, which this program does not support.")
                  .arg(StandInName));
}

// Fitness tracks (D304) have no flag for a new piece: two points with every value invalid in
// between mark a pause, and the track arrives as the two pieces recorded; two points that only
// lost their fix (the heart rate still measured) part nothing. The first point after the pause
// has no time: it keeps its place in the piece, and the piece starts and lasts as its timed
// points say, not on the calendar's day zero.
TEST_F(MainWindowGarminFaults, AFitnessTrackWithAPauseArrivesAsTwoPieces) {
    TFormMarivo6Main &main = RunWith({QStringLiteral("--track-layout"), QStringLiteral("304")});
    TMarivoNavEnv &env = *main.NavEnv();
    const QStringList tracksBefore = TrackFiles(env.TracksFolder);
    Download(main, [&](TFormGPSDownload &f) {
        ASSERT_TRUE(WaitUntil([&] { return Ready(f); }));
        f.FrameGPSInfo->CheckBoxWpt->setChecked(false);
        f.FrameGPSInfo->CheckBoxRte->setChecked(false);
        f.ButtonNext->click();
        ASSERT_EQ(f.CurrentPage(), W::PageTracks);
        // The header of the layout holds the track's number only.
        dataselecttest::Choose(f.FrameDataSelectOther->TrackSelect, {"3", "3 (2)"});
        shelltest::SaveScreenshot(&f, QStringLiteral("garmin-d304-tracks"));
        f.ButtonNext->click();  // tracks alone: Finish
    });
    EXPECT_EQ(TrackFiles(env.TracksFolder).size(), tracksBefore.size() + 2);
    ASSERT_EQ(Messages.size(), 1) << Messages.join("\n").toStdString();
    EXPECT_TRUE(Messages[0].startsWith("Download completed.")) << Messages[0].toStdString();
    EXPECT_TRUE(Messages[0].contains("2 track(s) Downloaded.")) << Messages[0].toStdString();
    // Four points a minute apart in each piece; the second's first point without a time.
    QStringList pieces;
    for (const QString &name : TrackFiles(env.TracksFolder)) {
        if (tracksBefore.contains(name)) continue;
        TTrackFileInfo info;
        int32_t err = -1;
        NavTrackGetFileInfo(env.TracksFolder + name, info, err);
        ASSERT_EQ(err, 0) << name.toStdString();
        pieces << info.Name;
        SCOPED_TRACE(info.Name.toStdString());
        EXPECT_EQ(info.PointCount, 4);
        EXPECT_TRUE(info.HasTimes);
        const double sixHoursAgo = QDateTime::currentDateTimeUtc().addSecs(-6 * 3600).toMSecsSinceEpoch() / 86400000.0 +
                                   25569.0;
        EXPECT_NEAR(info.Start, sixHoursAgo + (info.Name == QStringLiteral("3") ? 0.0 : 3660.0 / 86400), 0.01)
            << "not the calendar's day zero";
        EXPECT_NEAR((info.End - info.Start) * 86400.0, info.Name == QStringLiteral("3") ? 180.0 : 120.0, 1e-3);
    }
    pieces.sort();
    EXPECT_EQ(pieces, QStringList({QStringLiteral("3"), QStringLiteral("3 (2)")}));
}

// A receiver of the oldest kind: no capability array, the layouts of its product and
// software version (D101 waypoints, D201 route headers, D300 track points without a header),
// and its proximity waypoints offered as the product has them.
TEST_F(MainWindowGarminFaults, AnOldReceiverWithoutACapabilityArrayDownloadsWaypointsRoutesAndTracks) {
    TFormMarivo6Main &main = RunWith({"--no-protocol-array", "29"});
    TMarivoNavEnv &env = *main.NavEnv();
    const QStringList tracksBefore = TrackFiles(env.TracksFolder);
    Download(main, [&](TFormGPSDownload &f) {
        ASSERT_TRUE(WaitUntil([&] { return Ready(f); }));
        for (QCheckBox *kind : {f.FrameGPSInfo->CheckBoxWpt, f.FrameGPSInfo->CheckBoxPrx, f.FrameGPSInfo->CheckBoxRte,
                                f.FrameGPSInfo->CheckBoxTrk}) {
            EXPECT_TRUE(kind->isVisibleTo(f.FrameGPSInfo)) << kind->text().toStdString();
            EXPECT_TRUE(kind->isChecked()) << kind->text().toStdString();
        }
        f.ButtonNext->click();  // returns once the transfer is over
        ASSERT_EQ(f.CurrentPage(), W::PageWaypoints);
        EXPECT_EQ(WaypointNames(f.DownloadDatabase()), QStringList({"BRIDGE", "HARBOU", "LOCK"}));
        dataselecttest::Choose(f.FrameDataSelect->WaypointSelect, {"BRIDGE", "HARBOU", "LOCK"});
        dataselecttest::Choose(f.FrameDataSelect->RouteSelect, {"HARBOUR RUN"});
        f.ButtonNext->click();
        ASSERT_EQ(f.CurrentPage(), W::PageTracks);
        dataselecttest::Choose(f.FrameDataSelectOther->TrackSelect, {"Track 1", "Track 1 (2)", "Track 1 (3)"});
        f.ButtonNext->click();
        ASSERT_EQ(f.CurrentPage(), W::PageProperties);
        f.ButtonNext->click();  // Finish
    });
    ASSERT_EQ(Messages.size(), 1) << Messages.join("\n").toStdString();
    EXPECT_TRUE(Messages[0].startsWith("Download completed.")) << Messages[0].toStdString();
    const QStringList names = WaypointNames(env.UserDatabase);
    for (const char *name : {"BRIDGE", "HARBOU", "LOCK"}) EXPECT_TRUE(names.contains(name)) << name;
    EXPECT_EQ(TrackFiles(env.TracksFolder).size(), tracksBefore.size() + 3);
    for (const char *command : {"command 3", "command 7", "command 4", "command 6"})
        EXPECT_TRUE(StandIn->WaitFor(QString::fromLatin1(command))) << command;
}

TEST_F(MainWindowGarminFaults, AReceiverOfAProductOnLinkProtocolL002IsRefusedByNameBeforeAnyRequest) {
    TFormMarivo6Main &main = RunWith({"--no-protocol-array", "33"});
    EXPECT_EQ(InformationAfterConnecting(main, QStringLiteral("garmin-product-33")),
              QStringLiteral("The GPS \"%1\" uses link protocol L002, which this program does not support.")
                  .arg(StandInName));
    // Whatever it printed meanwhile: no request of the link protocol it does not speak.
    EXPECT_FALSE(StandIn->WaitFor(QStringLiteral("command"), 1000)) << StandIn->Lines().join("\n").toStdString();
}

// The tracks fail after the waypoints and the route arrived: those are offered, the user is
// told which kind is missing and why, and they reach the database at Finish only.
class MainWindowGarminLaterTransfer : public MainWindowGarminFaults {
protected:
    void TracksFailAndTheRestIsKept(const QStringList &options, const QString &told) {
        TFormMarivo6Main &main = RunWith(options);
        TMarivoNavEnv &env = *main.NavEnv();
        const QStringList before = WaypointNames(env.UserDatabase);
        const QStringList tracksBefore = TrackFiles(env.TracksFolder);
        Download(main, [&](TFormGPSDownload &f) {
            ASSERT_TRUE(WaitUntil([&] { return Ready(f); }));
            f.ButtonNext->click();  // returns once the transfer is over
            ASSERT_EQ(f.CurrentPage(), W::PageWaypoints) << "what arrived is offered";
            EXPECT_EQ(WaypointNames(f.DownloadDatabase()), QStringList({"BRIDGE", "HARBOUR", "LOCK"}));
            EXPECT_EQ(WaypointNames(env.UserDatabase), before) << "nothing is written before Finish";
            dataselecttest::Choose(f.FrameDataSelect->WaypointSelect, {"BRIDGE", "HARBOUR", "LOCK"});
            dataselecttest::Choose(f.FrameDataSelect->RouteSelect, {"HARBOUR RUN"});
            f.ButtonNext->click();
            ASSERT_EQ(f.CurrentPage(), W::PageProperties) << "no tracks page without tracks";
            f.ButtonNext->click();  // Finish
        });
        ASSERT_EQ(Messages.size(), 2) << Messages.join("\n").toStdString();
        EXPECT_EQ(Messages[0], QStringLiteral("The GPS sent its waypoints and routes, which are kept; its tracks did "
                                              "not arrive: ") + told);
        EXPECT_TRUE(Messages[1].startsWith("Download completed.")) << Messages[1].toStdString();
        const QStringList names = WaypointNames(env.UserDatabase);
        for (const char *name : {"BRIDGE", "HARBOUR", "LOCK"}) EXPECT_TRUE(names.contains(name)) << name;
        EXPECT_EQ(TrackFiles(env.TracksFolder), tracksBefore);
    }
};

TEST_F(MainWindowGarminLaterTransfer, TracksRefusedLeaveTheWaypointsAndRoutesOfferedAndTold) {
    BoxShot = QStringLiteral("garmin-tracks-refused-box");
    TracksFailAndTheRestIsKept({"--refuse", "tracks"}, QStringLiteral("The GPS refused the request to send its tracks."));
    EXPECT_TRUE(StandIn->WaitFor(QStringLiteral("refused 6")));
}

TEST_F(MainWindowGarminLaterTransfer, AReceiverFallingSilentAtTheTracksLeavesTheWaypointsAndRoutes) {
    TracksFailAndTheRestIsKept({"--fall-silent-at", "tracks"}, QStringLiteral("The GPS receiver does not answer."));
    EXPECT_TRUE(StandIn->WaitFor(QStringLiteral("silent")));
}

// Older receivers announce no layouts: 65-byte waypoints are read as the product's table
// gives them, and a product the table does not know is refused by name.
TEST_F(MainWindowGarminFaults, AReceiverWithoutACapabilityArrayIsReadByItsProductsLayouts) {
    // 65-byte waypoints of a product the table gives as D104.
    TFormMarivo6Main &main = RunWith({"--no-protocol-array", "72", "--waypoint-record", "104"});
    Download(main, [&](TFormGPSDownload &f) {
        ASSERT_TRUE(WaitUntil([&] { return Ready(f); }));
        WaypointsOnly(f);
        f.ButtonNext->click();
        ASSERT_EQ(f.CurrentPage(), W::PageWaypoints);
        EXPECT_EQ(WaypointNames(f.DownloadDatabase()), QStringList({"BRIDGE", "HARBOU", "LOCK"}))
            << "the older layouts keep six letters";
        f.ButtonClose->click();
    });
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join("\n").toStdString();
}

TEST_F(MainWindowGarminFaults, AReceiverWithoutACapabilityArrayNotInTheProductTableIsRefusedByName) {
    BoxShot = QStringLiteral("garmin-unknown-product-box");
    TFormMarivo6Main &main = RunWith({"--no-protocol-array", "999", "--waypoint-record", "107"});
    TMarivoNavEnv &env = *main.NavEnv();
    const QStringList before = WaypointNames(env.UserDatabase);
    Download(main, [&](TFormGPSDownload &f) {
        ASSERT_TRUE(WaitUntil([&] { return Ready(f); }));
        WaypointsOnly(f);
        f.ButtonNext->click();
        EXPECT_TRUE(WaitUntil([&] { return !f.isVisible(); }));
    });
    ASSERT_EQ(Messages.size(), 1) << Messages.join("\n").toStdString();
    EXPECT_EQ(Messages[0], QStringLiteral("The GPS \"%1\" (product 999) announces no record layouts, and its 65-byte "
                                          "waypoint records fit more than one of the published layouts; this program "
                                          "cannot tell which.")
                               .arg(StandInName));
    EXPECT_TRUE(StandIn->WaitFor(QStringLiteral("aborted"))) << "the receiver is told to stop sending";
    EXPECT_EQ(WaypointNames(env.UserDatabase), before);
}

}  // namespace
