// A receiver in the vendor's binary protocol on a serial line, through the main window: the
// download command (not in this edition's menus) brings its waypoints, route and track, also
// when the line loses or refuses packets; a receiver that falls silent ends the download with
// the wizard's message and leaves nothing behind; the own ship follows its positions and its
// silence is told; and autodetection in the GPS settings names it. A storage-card receiver
// mounted as a drive is listed with its name and sizes, and its data come the same way.
#include "GarminStandIn.h"
#include "GarminWindowSupport.h"
#include "MainWindowScope.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "tests/exchange/DataSelectFixture.h"
#include "tests/navenv/NavEnvPorts.h"

#include "base/strings/KvStrUtils.h"
#include "base/units/KvNavMsgDevices.h"
#include "devices/MglDevices.h"
#include "base/waypoints/KvWaypoints.h"
#include "chartview/FraNavInfoGPSStatus.h"
#include "exchange/FraAutoDetectProgress.h"
#include "exchange/FraDataSelect.h"
#include "exchange/FraDataSelectOther.h"
#include "exchange/FraTransferGPSInfo.h"
#include "exchange/FraTransferSelectDevice.h"
#include "exchange/FrmAutoDetect.h"
#include "exchange/FrmGPSDownload.h"
#include "exchange/FrmMsgDuplicate.h"
#include "exchange/FrmMsgGPSSingleError.h"
#include "exchange/FrmSettingsGPS.h"
#include "exchange/KvMagellan.h"
#include "routes/FrmRoutePointSelect.h"
#include "navenv/MarivoNavEnv.h"
#include "shell/FrmMarivo6Main.h"

#include <KvLibNav6/KvNavBoat.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStorageInfo>
#include <QTimer>
#include <QWindow>

namespace {

using W = TFormGPSDownload;

using namespace garmintest;

IWptRoute *RouteNamed(IWptDatabase *db, const QString &name) {
    for (int32_t i = 0; i < db->GetRouteCount(); ++i)
        if (WptObjectGetName(db->GetRoute(i)) == name) return db->GetRoute(i);
    return nullptr;
}

QStringList TrackFiles(const QString &folder) {
    return QDir(folder).entryList({QStringLiteral("*.trk")}, QDir::Files, QDir::Name);
}

// What the user's data hold before a download; one that fails or is stopped leaves them so.
struct TKept {
    explicit TKept(TMarivoNavEnv &env)
        : Env(env), Tracks(TrackFiles(env.TracksFolder)), Waypoints(WaypointNames(env.UserDatabase)),
          Routes(env.UserDatabase->GetRouteCount()) {}
    void ExpectUnchanged() const {
        EXPECT_EQ(WaypointNames(Env.UserDatabase), Waypoints);
        EXPECT_EQ(Env.UserDatabase->GetRouteCount(), Routes);
        EXPECT_EQ(TrackFiles(Env.TracksFolder), Tracks);
    }
    TMarivoNavEnv &Env;
    const QStringList Tracks, Waypoints;
    const int32_t Routes;
};

class MainWindowGarmin : public shelltest::TMainWindowTest {
protected:
    MainWindowGarmin() : TMainWindowTest(QStringLiteral("garmin"), mrYes) {}

    void SetUp() override {
        TMainWindowTest::SetUp();
        const QString dir = testsupport::MakeTempDir(QStringLiteral("garmin-line"));
        StandIn = std::make_unique<testsupport::TGarminStandIn>(dir + QStringLiteral("/ttyGarmin"));
        ASSERT_TRUE(StandIn->Start());
        Ports = std::make_unique<shelltest::TPortList>(QStringList{StandIn->Link()});
    }
    void TearDown() override {
        TMainWindowTest::TearDown();
        Ports.reset();
        StandIn.reset();
    }

    // The window running with the own ship's receiver set to the binary protocol on the
    // stand-in's line, as the GPS settings leave it.
    TFormMarivo6Main &RunWithGarmin() {
        TFormMarivo6Main &main = MakeRunning();
        garmintest::UseStandInReceiver(*main.NavEnv());
        return main;
    }

    void Download(TFormMarivo6Main &main, const std::function<void(TFormGPSDownload &)> &drive) {
        garmintest::Download(*this, main, drive);
    }

    // On the information page once the receiver answered: its identity, and every kind
    // offered and ticked.
    static void CheckInformationPage(TFormGPSDownload &f) {
        TFrameTransferGPSInfo *info = f.FrameGPSInfo;
        EXPECT_EQ(info->LabelModel->text(), StandInName);
        EXPECT_EQ(info->LabelID->text(), QStringLiteral("3456789012"));
        EXPECT_EQ(info->LabelSWVersion->text(), QStringLiteral("v3.20"));
        for (QCheckBox *box : {info->CheckBoxWpt, info->CheckBoxRte, info->CheckBoxTrk}) {
            EXPECT_TRUE(box->isVisibleTo(info)) << box->text().toStdString();
            EXPECT_TRUE(box->isChecked()) << box->text().toStdString();
        }
        EXPECT_FALSE(info->CheckBoxPrx->isVisibleTo(info)) << "the receiver offers no proximity waypoints";
    }

    // Once the receiver answered on the information page, it falls silent.
    void SilentOnTheInformationPage(TFormGPSDownload &f) {
        ASSERT_TRUE(WaitUntil([&] { return f.CurrentPage() == W::PageInfo && f.ButtonNext->isEnabled(); }));
        StandIn->Command(QStringLiteral("silent"));
        ASSERT_TRUE(StandIn->WaitFor(QStringLiteral("silent")));
    }

    // From the information page through the pages to the finish, taking everything.
    void TakeEverything(TFormGPSDownload &f) {
        f.ButtonNext->click();  // returns once the transfer is over
        ASSERT_EQ(f.CurrentPage(), W::PageWaypoints);
        dataselecttest::Choose(f.FrameDataSelect->WaypointSelect, {"BRIDGE", "HARBOUR", "LOCK"});
        dataselecttest::Choose(f.FrameDataSelect->RouteSelect, {"HARBOUR RUN"});
        f.ButtonNext->click();
        ASSERT_EQ(f.CurrentPage(), W::PageTracks);
        dataselecttest::Choose(f.FrameDataSelectOther->TrackSelect, {"ACTIVE LOG"});
        shelltest::SaveScreenshot(&f, QStringLiteral("garmin-download-tracks"));
        f.ButtonNext->click();
        ASSERT_EQ(f.CurrentPage(), W::PageProperties);
        f.ButtonNext->click();  // Finish
    }

    void CheckArrived(TMarivoNavEnv &env, const QStringList &tracksBefore) {
        const QStringList names = WaypointNames(env.UserDatabase);
        for (const char *n : {"BRIDGE", "HARBOUR", "LOCK"}) EXPECT_TRUE(names.contains(n)) << n;
        IWptRoute *route = RouteNamed(env.UserDatabase, QStringLiteral("HARBOUR RUN"));
        ASSERT_NE(route, nullptr);
        ASSERT_EQ(route->GetPointCount(), 3);
        EXPECT_NEAR(route->GetPoint(1)->GetPosition()->Lat * 180 / M_PI, 52.0950, 1e-6);
        const QStringList tracks = TrackFiles(env.TracksFolder);
        EXPECT_EQ(tracks.size(), tracksBefore.size() + 1) << tracks.join(", ").toStdString();
        ASSERT_EQ(Messages.size(), 1) << Messages.join("\n").toStdString();
        EXPECT_TRUE(Messages[0].startsWith("Download completed.")) << Messages[0].toStdString();
    }

    std::unique_ptr<testsupport::TGarminStandIn> StandIn;
    std::unique_ptr<shelltest::TPortList> Ports;
};

TEST_F(MainWindowGarmin, DownloadBringsWaypointsRouteAndTrackAndNamesTheReceiver) {
    TFormMarivo6Main &main = RunWithGarmin();
    TMarivoNavEnv &env = *main.NavEnv();
    const QStringList tracksBefore = TrackFiles(env.TracksFolder);
    Download(main, [&](TFormGPSDownload &f) {
        // A receiver in its own protocol is the only source: the device page is passed.
        ASSERT_TRUE(WaitUntil([&] { return f.CurrentPage() == W::PageInfo && f.ButtonNext->isEnabled(); }));
        CheckInformationPage(f);
        shelltest::SaveScreenshot(&f, QStringLiteral("garmin-download-information"));
        TakeEverything(f);
    });
    CheckArrived(env, tracksBefore);
}

TEST_F(MainWindowGarmin, RefusedLostAndDamagedPacketsAreRepeatedAndTheDownloadCompletes) {
    TFormMarivo6Main &main = RunWithGarmin();
    TMarivoNavEnv &env = *main.NavEnv();
    const QStringList tracksBefore = TrackFiles(env.TracksFolder);
    Download(main, [&](TFormGPSDownload &f) {
        ASSERT_TRUE(WaitUntil([&] { return f.CurrentPage() == W::PageInfo && f.ButtonNext->isEnabled(); }));
        // The first request is refused, the next one lost, and a record arrives damaged.
        for (const char *fault : {"nak", "drop", "badsum"}) {
            StandIn->Command(QString::fromLatin1(fault));
            ASSERT_TRUE(StandIn->WaitFor(QStringLiteral("queued ") + QString::fromLatin1(fault)));
        }
        TakeEverything(f);
    });
    CheckArrived(env, tracksBefore);
    EXPECT_TRUE(StandIn->Seen(QStringLiteral("nak ")));
    EXPECT_TRUE(StandIn->Seen(QStringLiteral("dropped ")));
    EXPECT_TRUE(StandIn->Seen(QStringLiteral("bad checksum ")));
    EXPECT_TRUE(StandIn->Seen(QStringLiteral("resending after NAK"))) << "the damaged record was asked for again";
}

TEST_F(MainWindowGarmin, ASilentReceiverEndsTheDownloadWithTheWizardsMessageAndNothingIsWritten) {
    TFormMarivo6Main &main = RunWithGarmin();
    TMarivoNavEnv &env = *main.NavEnv();
    const TKept kept(env);
    Download(main, [&](TFormGPSDownload &f) {
        SilentOnTheInformationPage(f);
        if (::testing::Test::HasFatalFailure()) return;
        f.ButtonNext->click();
        EXPECT_TRUE(WaitUntil([&] { return !f.isVisible(); }));
    });
    ASSERT_EQ(Messages.size(), 1) << Messages.join("\n").toStdString();
    EXPECT_TRUE(Messages[0].startsWith(QStringLiteral("The GPS does not respond."))) << Messages[0].toStdString();
    kept.ExpectUnchanged();
}

// The receiver falls silent during the transfer and the skipper closes the wizard while it
// waits: the transfer stops at once, without the silent receiver's message, nothing is
// written, and the receiver's line is the own ship's again.
TEST_F(MainWindowGarmin, ClosingTheWizardDuringTheTransferStopsItAndNothingIsWritten) {
    TFormMarivo6Main &main = RunWithGarmin();
    TMarivoNavEnv &env = *main.NavEnv();
    const TKept kept(env);
    INavMsgPort *port = env.Boat->GetGPS()->GetPort();
    bool closed = false;
    Download(main, [&](TFormGPSDownload &f) {
        SilentOnTheInformationPage(f);
        if (::testing::Test::HasFatalFailure()) return;
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            if (closed || !f.Downloading()) return;
            closed = true;
            f.ButtonClose->click();
        });
        user.start(20);
        f.ButtonNext->click();  // returns once the transfer is over
        user.stop();
        EXPECT_TRUE(WaitUntil([&] { return !f.isVisible(); }));
        EXPECT_EQ(f.result(), QDialog::Rejected);
        EXPECT_FALSE(f.Downloading());
    });
    EXPECT_TRUE(closed) << "the transfer was never under way";
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join("\n").toStdString();
    kept.ExpectUnchanged();
    EXPECT_EQ(env.Boat->GetGPS()->GetPort(), port);
}

TEST_F(MainWindowGarmin, ARecordLayoutNotKnownEndsTheDownloadWithItsMessageAndNothingIsWritten) {
    // A receiver that announces a waypoint layout this program does not read.
    StandIn->Stop();
    ASSERT_TRUE(StandIn->Start({QStringLiteral("--waypoint-layout"), QStringLiteral("199")}));
    TFormMarivo6Main &main = RunWithGarmin();
    TMarivoNavEnv &env = *main.NavEnv();
    const TKept kept(env);
    Download(main, [&](TFormGPSDownload &f) {
        ASSERT_TRUE(WaitUntil([&] { return f.CurrentPage() == W::PageInfo && f.ButtonNext->isEnabled(); }));
        f.ButtonNext->click();
        EXPECT_TRUE(WaitUntil([&] { return !f.isVisible(); }));
    });
    ASSERT_EQ(Messages.size(), 1) << Messages.join("\n").toStdString();
    EXPECT_TRUE(Messages[0].startsWith(QStringLiteral("Your GPS sends its waypoints, routes or tracks in a record layout")))
        << Messages[0].toStdString();
    EXPECT_TRUE(StandIn->WaitFor(QStringLiteral("aborted"))) << "the receiver is told to stop sending";
    kept.ExpectUnchanged();
}

TEST_F(MainWindowGarmin, TheOwnShipFollowsTheReceiverAndItsSilenceIsToldAsMissingPositions) {
    TFormMarivo6Main &main = RunWithGarmin();
    TMarivoNavEnv &env = *main.NavEnv();
    auto *panel = main.findChild<TFrameNavInfoGPSStatus *>();
    ASSERT_NE(panel, nullptr);
    const QString noPosition = panel->LonText();
    main.Action("ActionInstrumentsCommunication")->trigger();
    ASSERT_NE(env.Boat->GetNavigationState(), 0);
    ASSERT_FALSE(env.Boat->IsSimulating());
    ASSERT_TRUE(StandIn->WaitFor(QStringLiteral("positions on")));
    // The receiver moves east: the longitude shown changes from none to one and on.
    ASSERT_TRUE(WaitUntil([&] { return panel->LonText() != noPosition; })) << panel->LonText().toStdString();
    const QString first = panel->LonText();
    ASSERT_TRUE(WaitUntil([&] { return panel->LonText() != first; }));
    TGeoPoint p{};
    ASSERT_TRUE(env.Boat->GetPosition(p));
    EXPECT_NEAR(p.Lat * 180 / M_PI, 52.10, 1e-3);
    shelltest::SaveScreenshot(&main, QStringLiteral("garmin-own-ship"));

    StandIn->Command(QStringLiteral("silent"));
    auto *box = main.findChild<TFormMsgGPSSingleError *>();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return box->isVisible(); }));
    const QString text = box->LabelError->text();
    EXPECT_TRUE(text.contains(QStringLiteral("has not received any position messages on ttyGarmin in the last")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("the GPS is set to the Garmin protocol"))) << text.toStdString();
    shelltest::SaveScreenshot(box, QStringLiteral("garmin-silent"));
}

// The receiver falls silent while the skipper is in the route planner, shown modal as the
// program shows it: the box that tells the missing positions opens over the planner, belongs
// to it, and its Close closes it at once while the planner stays open.
TEST_F(MainWindowGarmin, TheMissingPositionsBoxOverTheRoutePlannerIsClosedByItsCloseButton) {
    TFormMarivo6Main &main = RunWithGarmin();
    TMarivoNavEnv &env = *main.NavEnv();
    main.Action("ActionInstrumentsCommunication")->trigger();
    ASSERT_NE(env.Boat->GetNavigationState(), 0);
    ASSERT_TRUE(StandIn->WaitFor(QStringLiteral("positions on")));
    auto *box = main.findChild<TFormMsgGPSSingleError *>();
    ASSERT_NE(box, nullptr);
    bool opened = false, told = false, closed = false;
    Prompt<TFormRoutePointSelect>([&](TFormRoutePointSelect &f) {
        opened = true;
        f.setWindowModality(Qt::ApplicationModal);
        f.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
        StandIn->Command(QStringLiteral("silent"));
        told = WaitUntil([&] { return box->isVisible(); });
        if (!told) return int(QDialog::Rejected);
        EXPECT_EQ(box->windowHandle()->transientParent(), f.windowHandle()) << "the box belongs to the planner";
        // The two windows as they lie on the screen, the box over the planner.
        const QRect both = f.frameGeometry().united(box->frameGeometry());
        QImage shot(both.size(), QImage::Format_RGB32);
        shot.fill(Qt::darkGray);
        {
            QPainter painter(&shot);
            painter.drawPixmap(f.geometry().topLeft() - both.topLeft(), f.grab());
            painter.drawPixmap(box->geometry().topLeft() - both.topLeft(), box->grab());
        }
        shelltest::SaveScreenshot(shot, QStringLiteral("garmin-silent-over-route-planner"));
        // Into the box's window, as the window system delivers a click: Qt drops it on a window
        // that a modal dialog blocks.
        const QPoint close = box->ButtonClose->mapTo(box, box->ButtonClose->rect().center());
        QTest::mouseClick(box->windowHandle(), Qt::LeftButton, {}, close);
        closed = WaitUntil([&] { return !box->isVisible(); });
        EXPECT_EQ(QApplication::activeModalWidget(), &f) << "the planner stays open";
        return int(QDialog::Rejected);
    });
    shelltest::UserAction(main, "ActionRouteNavigateTo")->trigger();
    Flush();
    ASSERT_TRUE(opened);
    ASSERT_TRUE(told) << "the missing positions are told while the planner is open";
    EXPECT_TRUE(closed) << "Close closes the box while the planner is open";
}

TEST_F(MainWindowGarmin, AutodetectInTheGPSSettingsNamesTheReceiver) {
    TFormMarivo6Main &main = MakeRunning();
    QString found, state;
    int32_t brand = 0;
    Prompt<TFormAutoDetect>([&](TFormAutoDetect &form) {
        form.show();
        EXPECT_TRUE(WaitUntil([&] { return form.ButtonApply->isEnabled(); }));
        found = form.LabelInformation->text();
        for (TFrameAutoDetectProgress *row : form.Rows()) state = row->LabelState->text();
        if (INavMsgDetectJob *job = form.GetResult()) brand = job->GetBrand();
        shelltest::SaveScreenshot(&form, QStringLiteral("garmin-autodetect"));
        form.ButtonApply->click();
        return form.result();
    });
    int32_t protocol = 0;
    Prompt<TFormSettingsGPS>([&](TFormSettingsGPS &form) {
        form.show();
        form.ButtonAutoDetect->click();
        protocol = form.ComboBoxProtocol->currentData().toInt();
        return int(QDialog::Rejected);
    });
    main.Action("ActionInstrumentsGPSProperties")->trigger();
    EXPECT_EQ(found, QStringLiteral("GPS found on ttyGarmin"));
    EXPECT_EQ(state, QStringLiteral("GPS found: \"") + StandInName + QLatin1Char('"'));
    EXPECT_EQ(brand, 3);
    EXPECT_EQ(protocol, NavMsgProtocol::VendorBinary) << "the detected protocol is taken over";
}

// A folder tree standing in for a mounted receiver: the receiver's folder at its root, GPX
// files in folders below, and a mount list that names it as a card's file system.
class MainWindowStorageCard : public shelltest::TMainWindowTest {
protected:
    MainWindowStorageCard() : TMainWindowTest(QStringLiteral("storage-card"), mrYes) {}

    void SetUp() override {
        TMainWindowTest::SetUp();
        Root = testsupport::MakeTempDir(QStringLiteral("card")) + QStringLiteral("/EXPLORIST 510");
        Write(QStringLiteral("Magellan/Waypoints/harbour.gpx"),
              "<wpt lat=\"52.09\" lon=\"5.04\"><name>QUAY</name></wpt>"
              "<wpt lat=\"52.095\" lon=\"5.052\"><name>FUEL</name></wpt>"
              "<rte><name>TO FUEL</name><rtept lat=\"52.09\" lon=\"5.04\"><name>QUAY</name></rtept>"
              "<rtept lat=\"52.095\" lon=\"5.052\"><name>FUEL</name></rtept></rte>");
        Write(QStringLiteral("Magellan/Tracks/morning.gpx"),
              "<trk><name>MORNING</name><trkseg>"
              "<trkpt lat=\"52.08\" lon=\"5.03\"><time>2024-06-01T08:00:00Z</time></trkpt>"
              "<trkpt lat=\"52.081\" lon=\"5.031\"><time>2024-06-01T08:01:00Z</time></trkpt>"
              "</trkseg></trk>");
        const QString mounts = QFileInfo(Root).path() + QStringLiteral("/mounts");
        QFile list(mounts);
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        // The blank in the mount point is written as the system writes it.
        QString escaped = Root;
        escaped.replace(QLatin1Char(' '), QStringLiteral("\\040"));
        list.write("/dev/sda2 / ext4 rw 0 0\n");
        list.write(QStringLiteral("/dev/mmcblk0p1 %1 vfat rw,nosuid 0 0\n").arg(escaped).toUtf8());
        list.close();
        kv::SetMglMountList(mounts);
    }
    void TearDown() override {
        kv::SetMglMountList(QString());
        TMainWindowTest::TearDown();
    }

    void Write(const QString &relative, const char *body) {
        const QString path = Root + QLatin1Char('/') + relative;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                "<gpx version=\"1.1\" creator=\"test\" xmlns=\"http://www.topografix.com/GPX/1/1\">");
        f.write(body);
        f.write("</gpx>\n");
    }

    QString Root;
};

TEST_F(MainWindowStorageCard, AMountedReceiverIsListedWithItsSizesAndItsDataArriveThroughTheWizard) {
    TFormMarivo6Main &main = MakeRunning();
    TMarivoNavEnv &env = *main.NavEnv();
    // A Magellan model that keeps its data on storage only.
    env.Boat->GetGPS()->SetBrandModel(4, 2);
    const QStringList tracksBefore = TrackFiles(env.TracksFolder);
    const QStorageInfo storage(Root);
    int opened = 0;
    Prompt<TFormGPSDownload>([&](TFormGPSDownload &f) {
        ++opened;
        f.show();
        // The one drive found is the only source: the wizard goes to its information.
        EXPECT_TRUE(WaitUntil([&] { return f.CurrentPage() >= 0; }));
        EXPECT_EQ(f.FrameSelectDevice->ComboBoxMagellanDevices->currentText(),
                  QStringLiteral("Magellan EXPLORIST 510 (SD card in drive %1)").arg(Root));
        EXPECT_EQ(f.CurrentPage(), W::PageInfo);
        TFrameTransferGPSInfo *info = f.FrameGPSInfo;
        EXPECT_EQ(info->LabelModel->text(), QStringLiteral("Magellan EXPLORIST 510"));
        // A card states neither its ID nor its version: the rows are left out, not shown as 0.
        for (QLabel *label : {info->LabelIDPrefix, info->LabelID, info->LabelSWVersionPrefix, info->LabelSWVersion})
            EXPECT_FALSE(label->isVisibleTo(info)) << label->objectName().toStdString();
        EXPECT_TRUE(info->LabelStorage->isVisibleTo(info));
        EXPECT_LT(info->LabelStorage->y(), info->LabelModel->y() + 2 * info->LabelModel->height() + 20)
            << "the storage row follows the model row";
        // The drive is read whole: in the row, or (too long for the row) kept at both ends
        // there and whole in the row's tip; the row stays inside the page, above the kinds.
        QLabel *row = info->LabelStorage;
        const QString text = row->text();
        const QString drive = text.mid(text.indexOf(QStringLiteral(" SD card in drive")) + 18);
        EXPECT_TRUE(text.contains(QStringLiteral(" SD card in drive ")) || text.contains(QStringLiteral(" SD card in drive\n")))
            << text.toStdString();
        if (drive != Root) {
            EXPECT_EQ(row->toolTip(), Root);
            EXPECT_TRUE(drive.startsWith(Root.left(4)) && drive.endsWith(QStringLiteral("EXPLORIST 510")))
                << drive.toStdString();
        }
        EXPECT_TRUE(text.contains(QStringLiteral(" free of a %1 ").arg(SizeToStr2(0, 1, 0, 1, storage.bytesTotal()))))
            << text.toStdString();
        const QRect place(row->mapTo(info, QPoint(0, 0)), row->size());
        const QRect needed = row->fontMetrics().boundingRect(QRect(0, 0, row->width(), 1000), Qt::TextWordWrap, text);
        EXPECT_LE(needed.width(), row->width());
        EXPECT_LE(needed.height(), row->height());
        EXPECT_LE(place.right(), info->PanelInformation->mapTo(info, QPoint(info->PanelInformation->width(), 0)).x());
        EXPECT_LT(place.bottom(), info->LabelDataType->mapTo(info, QPoint(0, 0)).y());
        shelltest::SaveScreenshot(&f, QStringLiteral("storage-card-information"));
        f.ButtonNext->click();
        EXPECT_EQ(f.CurrentPage(), W::PageWaypoints);
        dataselecttest::Choose(f.FrameDataSelect->WaypointSelect, {"FUEL", "QUAY"});
        dataselecttest::Choose(f.FrameDataSelect->RouteSelect, {"TO FUEL"});
        f.ButtonNext->click();
        EXPECT_EQ(f.CurrentPage(), W::PageTracks);
        dataselecttest::Choose(f.FrameDataSelectOther->TrackSelect, {"MORNING"});
        f.ButtonNext->click();
        EXPECT_EQ(f.CurrentPage(), W::PageProperties);
        f.ButtonNext->click();
        return f.result();
    });
    main.Action("ActionInstrumentsGPSDownload")->trigger();
    EXPECT_EQ(opened, 1);
    const QStringList names = WaypointNames(env.UserDatabase);
    EXPECT_TRUE(names.contains("QUAY") && names.contains("FUEL")) << names.join(", ").toStdString();
    IWptRoute *route = RouteNamed(env.UserDatabase, QStringLiteral("TO FUEL"));
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(route->GetPointCount(), 2);
    EXPECT_EQ(TrackFiles(env.TracksFolder).size(), tracksBefore.size() + 1);
    ASSERT_EQ(Messages.size(), 1) << Messages.join("\n").toStdString();
    EXPECT_TRUE(Messages[0].startsWith("Download completed.")) << Messages[0].toStdString();
}

TEST_F(MainWindowStorageCard, AFileThatDoesNotReadIsNamedWithItsReasonAndTheOtherFilesArrive) {
    // Between the two good files: a waypoint and a whole track, then a coordinate that is no
    // number. Nothing of that file may arrive.
    Write(QStringLiteral("Magellan/Waypoints/copied.gpx"),
          "<wpt lat=\"52.1\" lon=\"5.1\"><name>LOST</name></wpt>\n"
          "<trk><name>HALF</name><trkseg>"
          "<trkpt lat=\"52.0\" lon=\"5.0\"><time>2024-06-02T08:00:00Z</time></trkpt>"
          "<trkpt lat=\"52.001\" lon=\"5.001\"><time>2024-06-02T08:01:00Z</time></trkpt>"
          "</trkseg></trk>\n"
          "<wpt lat=\"north\" lon=\"5.2\"><name>BAD</name></wpt>\n");
    TFormMarivo6Main &main = MakeRunning();
    TMarivoNavEnv &env = *main.NavEnv();
    env.Boat->GetGPS()->SetBrandModel(4, 2);
    const QStringList tracksBefore = TrackFiles(env.TracksFolder);
    Messages.clear();
    UseMessageBoxes([this](TMessageForm &form) {
        Messages << form.MessageLabel()->text();
        if (Messages.size() == 1) shelltest::SaveScreenshot(&form, QStringLiteral("storage-card-unread-file"));
        return Answer;
    });
    bool lostOffered = true, halfOffered = true;
    Prompt<TFormGPSDownload>([&](TFormGPSDownload &f) {
        f.show();
        EXPECT_TRUE(WaitUntil([&] { return f.CurrentPage() == W::PageInfo; }));
        f.ButtonNext->click();
        EXPECT_EQ(f.CurrentPage(), W::PageWaypoints) << "the files that read are offered";
        lostOffered = dataselecttest::Find(f.FrameDataSelect->WaypointSelect->ListViewFiltered->model(),
                                           QStringLiteral("LOST")).isValid();
        dataselecttest::Choose(f.FrameDataSelect->WaypointSelect, {"FUEL", "QUAY"});
        dataselecttest::Choose(f.FrameDataSelect->RouteSelect, {"TO FUEL"});
        f.ButtonNext->click();
        EXPECT_EQ(f.CurrentPage(), W::PageTracks);
        halfOffered = dataselecttest::Find(f.FrameDataSelectOther->TrackSelect->ListViewFiltered->model(),
                                           QStringLiteral("HALF")).isValid();
        dataselecttest::Choose(f.FrameDataSelectOther->TrackSelect, {"MORNING"});
        f.ButtonNext->click();
        EXPECT_EQ(f.CurrentPage(), W::PageProperties);
        f.ButtonNext->click();
        return f.result();
    });
    main.Action("ActionInstrumentsGPSDownload")->trigger();
    EXPECT_FALSE(lostOffered) << "a waypoint of the file that did not read";
    EXPECT_FALSE(halfOffered) << "a track of the file that did not read";
    ASSERT_EQ(Messages.size(), 2) << Messages.join("\n").toStdString();
    // The file named as it lies on the card, with the reader's reason and where it is.
    const QString &told = Messages[0];
    EXPECT_TRUE(told.startsWith(QStringLiteral("These files on the device could not be read:\n\n"
                                               "Magellan/Waypoints/copied.gpx: ")))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("line 4"))) << told.toStdString();
    EXPECT_TRUE(told.endsWith(QStringLiteral("The data of the other files were read."))) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("harbour.gpx")) || told.contains(QStringLiteral("morning.gpx")));
    EXPECT_TRUE(Messages[1].startsWith("Download completed.")) << Messages[1].toStdString();
    const QStringList names = WaypointNames(env.UserDatabase);
    EXPECT_TRUE(names.contains("QUAY") && names.contains("FUEL")) << names.join(", ").toStdString();
    EXPECT_FALSE(names.contains("LOST"));
    EXPECT_NE(RouteNamed(env.UserDatabase, QStringLiteral("TO FUEL")), nullptr);
    EXPECT_EQ(TrackFiles(env.TracksFolder).size(), tracksBefore.size() + 1);
}

}  // namespace
