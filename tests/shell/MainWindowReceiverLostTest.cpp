// The receiver lost while the skipper sails: its line breaks, or the skipper stops the
// communication. The boxes the program shows can be answered in the order they come, and no
// page goes on showing a figure of the last fix as if it were current. The real main window
// on the demo data, a receiver stand-in on a serial line of the test's own.
#include "MainWindowScope.h"
#include "OwnSerialLine.h"
#include "TestSupport.h"

#include "base/dialogs/KvMsgBox.h"
#include "base/waypoints/KvWaypoints.h"
#include "chartview/FraNavInfo.h"
#include "chartview/NavViewerControl.h"
#include "chartview/FraNavInfoGPSStatus.h"
#include "chartview/FraNavInfoRouteOpen.h"
#include "exchange/FrmMsgGPSSingleError.h"
#include "navenv/MarivoFrames.h"
#include "viewer/ViewerProbe.h"

#include <KvLibNav6/KvErrorCodes.h>
#include <KvLibNav6/KvNavBoat.h>

#include <QAction>
#include <QDockWidget>
#include <QPushButton>
#include <QSerialPort>
#include <QSocketNotifier>
#include <QTest>

#include <cmath>
#include <memory>
#include <poll.h>

namespace {

using shelltest::UserAction;

constexpr double Rad = M_PI / 180.0;

class MainWindowReceiverLost : public shelltest::TMainWindowTest {
protected:
    MainWindowReceiverLost() : TMainWindowTest(QStringLiteral("receiverlost"), mrYes) {}

    // The GPS on the test's own serial line with the receiver sailing, switched on (F3): the
    // window running and the receiver's course and speed heard.
    void SailWithTheReceiver(const QString &name) {
        Line = std::make_unique<shelltest::TOwnSerialLine>(name);
        ASSERT_TRUE(Line->Opened());
        TFormMarivo6Main &main = MakeRunning();
        for (const char *panel : {"DockablePanelNavInfo", "DockablePanelNavInfoRoute"})
            main.SetPanelVisible(QString::fromLatin1(panel), true);
        TMarivoNavEnv &env = Env();
        ASSERT_EQ(env.DeviceManager->GetPortCount(), 1);
        int32_t err = 0;
        env.Boat->GetGPS()->SetPort(env.DeviceManager->GetPort(0), err);
        ASSERT_EQ(err, 0);
        Receiver = std::make_unique<shelltest::TSailingReceiver>(Line->Line);
        UserAction(main, "ActionInstrumentsCommunication")->trigger();
        ASSERT_NE(env.Boat->GetNavigationState(), 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return GPSBlock() && GPSBlock()->COGText() != QLatin1String("---"); },
                                    testsupport::PatientWaitMs))
            << "the receiver is heard";
    }
    // The receiver unplugged: it falls silent and its line hangs up under the port.
    void BreakTheLine() {
        Receiver.reset();
        Line->Line.HangUp();
    }
    bool PortFailed() {
        INavMsgPort *port = Env().Boat->GetGPS()->GetPort();
        return port && kv::NavMsgPortLastError(port) != KvErr::Ok;
    }
    TFormMsgGPSSingleError *ErrorBox() {
        return Main->GPSErrorBox() ? qobject_cast<TFormMsgGPSSingleError *>(Main->GPSErrorBox()->Widget()) : nullptr;
    }
    TFrameNavInfo *NavInfo() {
        QDockWidget *dock = Main->Panel(QStringLiteral("DockablePanelNavInfo"));
        return dock ? dock->findChild<TFrameNavInfo *>() : nullptr;
    }
    TFrameNavInfoGPSStatus *GPSBlock() { return NavInfo() ? NavInfo()->findChild<TFrameNavInfoGPSStatus *>() : nullptr; }
    TFrameNavInfoRouteOpen *RouteBlock() { return NavInfo() ? NavInfo()->RouteOpenBlock() : nullptr; }

    // Two free points ahead of the receiver, a little east of its way: one open leg, followed.
    IWptRoute *FollowAnOpenLeg() {
        IWptRoute *route = Env().UserDatabase->NewRoute(45000.0);
        int32_t err = 0;
        route->AddPoint(TGeoPoint3{52.94 * Rad, 4.315 * Rad, 0.0}, nullptr, nullptr, err);
        route->AddPoint(TGeoPoint3{53.10 * Rad, 4.315 * Rad, 0.0}, nullptr, nullptr, err);
        WptObjectSetName(route, QStringLiteral("Up the coast"), err);
        EXPECT_EQ(err, 0);
        Env().RouteList->Add(route);
        Env().ApplyRouteExploreMode(false);
        Env().ActivateRoute(route->GetPoint(1), true, 0.0, 0.0);
        Flush();
        EXPECT_EQ(Env().GetActiveRoute(), route);
        return route;
    }

    // Of SailWithTheReceiver; the receiver ends before its line.
    std::unique_ptr<shelltest::TOwnSerialLine> Line;
    std::unique_ptr<shelltest::TSailingReceiver> Receiver;
};

// The line breaks while the skipper is asked "Stop communication?": the broken line is not
// told over the open question (a box there could not be answered before the question), but
// as soon as the question is answered, Yes or No, and its Close then closes it. The
// communication ends stopped either way.
TEST_F(MainWindowReceiverLost, ALineThatBreaksUnderTheStopQuestionIsToldOnceTheQuestionIsAnswered) {
    for (const int answer : {int(mrYes), int(mrNo)}) {
        SCOPED_TRACE(answer == mrYes ? "Yes" : "No");
        SailWithTheReceiver(answer == mrYes ? QStringLiteral("brokenyes") : QStringLiteral("brokenno"));
        int asked = 0;
        bool boxOverQuestion = true, noticed = false;
        UseMessageBoxes([&](TMessageForm &form) {
            ++asked;
            EXPECT_EQ(form.windowTitle(), QStringLiteral("Stop communication"));
            BreakTheLine();
            // The failure is noticed: the port says so, or what it started has run already.
            noticed = QTest::qWaitFor([&] { return PortFailed() || Env().Boat->GetNavigationState() == 0; },
                                      testsupport::PatientWaitMs);
            Flush();
            boxOverQuestion = ErrorBox() && ErrorBox()->isVisible();
            return answer;
        });
        QAction *communication = UserAction(*Main, "ActionInstrumentsCommunication");
        communication->trigger();
        EXPECT_EQ(asked, 1);
        ASSERT_TRUE(noticed) << "the broken line is noticed";
        EXPECT_FALSE(boxOverQuestion) << "no box came up over the open question";
        EXPECT_EQ(Env().Boat->GetNavigationState(), 0) << "the communication ended";
        Flush();
        EXPECT_FALSE(communication->isChecked());
        TFormMsgGPSSingleError *box = ErrorBox();
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->isVisible()) << "the broken line is told once the question is answered";
        EXPECT_EQ(box->Kind(), 6) << "an error during the communication";
        QTest::mouseClick(box->ButtonClose, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !box->isVisible(); }, testsupport::PatientWaitMs)) << "Close closes it";
        Flush();
        EXPECT_EQ(Env().Boat->GetNavigationState(), 0) << "stays stopped";
        Main.reset();
        Receiver.reset();
        Line.reset();
    }
}

// Following a route with the receiver, the communication ends: stopped by the skipper (F3,
// Yes) or by the line breaking. Every figure of the last fix then reads as no fix: the
// navigation information's GPS block (course, speed, satellites, HDOP, the fix symbol), the
// route block's VMG, CTS and XTE, and the course and speed box on the chart.
TEST_F(MainWindowReceiverLost, NoFigureOfTheLastFixStaysOnScreenOnceTheCommunicationEnds) {
    for (const bool breaks : {false, true}) {
        SCOPED_TRACE(breaks ? "the line breaks" : "stopped by the skipper");
        SailWithTheReceiver(breaks ? QStringLiteral("lostbreak") : QStringLiteral("loststop"));
        ASSERT_TRUE(WaitForChart());
        ASSERT_NE(FollowAnOpenLeg(), nullptr);
        TFrameNavInfoGPSStatus *gps = GPSBlock();
        TFrameNavInfoRouteOpen *route = RouteBlock();
        ASSERT_TRUE(gps && route);
        const auto dashed = [](const QString &text) { return text.startsWith(QLatin1String("---")); };
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !dashed(route->VMG()) && !dashed(route->CTS()) && !dashed(route->XTE()); },
            testsupport::PatientWaitMs))
            << "the followed leg's figures from the receiver";
        EXPECT_FALSE(dashed(gps->SOGText()));
        EXPECT_FALSE(dashed(gps->UsedText()));
        EXPECT_NE(gps->FixImage(), 0);
        Viewer()->update();
        Flush();
        const QImage sailing = CourseSpeedBoxInk();
        // What the chart's box writes: course, speed and heading.
        const auto boxLines = [&] {
            kv::render::TNavViewerHanded handed;
            EXPECT_TRUE(kv::render::NavViewerHanded(Viewer()->NavViewer(), handed));
            return handed.InfoLines;
        };
        EXPECT_EQ(boxLines().size(), 3);
        for (const QString &line : boxLines()) EXPECT_FALSE(line.endsWith(QLatin1String("---"))) << line.toStdString();
        shelltest::SaveScreenshot(Main.get(), breaks ? QStringLiteral("receiver-lost-sailing") : QStringLiteral("receiver-stopped-sailing"));

        if (breaks) {
            BreakTheLine();
            ASSERT_TRUE(QTest::qWaitFor([&] { return Env().Boat->GetNavigationState() == 0; },
                                        testsupport::PatientWaitMs))
                << "the broken line ends the communication";
            TFormMsgGPSSingleError *box = ErrorBox();
            ASSERT_TRUE(box && box->isVisible());
            QTest::mouseClick(box->ButtonClose, Qt::LeftButton);
        } else {
            Answer = mrYes;
            UserAction(*Main, "ActionInstrumentsCommunication")->trigger();
            ASSERT_EQ(Env().Boat->GetNavigationState(), 0);
        }
        EXPECT_NE(Env().GetActiveRoute(), nullptr) << "the route is still followed";
        // The panels refresh on the loop's next second.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return dashed(route->VMG()) && dashed(route->CTS()) && dashed(route->XTE()) && dashed(gps->COGText()) &&
                       dashed(gps->SOGText()) && dashed(gps->UsedText()) && dashed(gps->InViewText()) &&
                       gps->HDOPText() == QLatin1String("hdop ---") && gps->FixImage() == 0;
            },
            testsupport::PatientWaitMs))
            << "VMG " << route->VMG().toStdString() << ", CTS " << route->CTS().toStdString() << ", XTE "
            << route->XTE().toStdString() << ", COG " << gps->COGText().toStdString() << ", SOG "
            << gps->SOGText().toStdString() << ", satellites " << gps->UsedText().toStdString() << "/"
            << gps->InViewText().toStdString() << ", " << gps->HDOPText().toStdString() << ", fix symbol "
            << gps->FixImage();
        Viewer()->update();
        Flush();
        EXPECT_NE(CourseSpeedBoxInk(), sailing) << "the box no longer shows the course and speed sailed";
        EXPECT_EQ(boxLines().size(), 3);
        for (const QString &line : boxLines()) EXPECT_TRUE(line.endsWith(QLatin1String(" ---"))) << line.toStdString();
        shelltest::SaveScreenshot(Main.get(), breaks ? QStringLiteral("receiver-lost-no-fix") : QStringLiteral("receiver-stopped-no-fix"));
        Main.reset();
        Receiver.reset();
        Line.reset();
    }
}

// The event loop hands on a readiness of the receiver's line that its bytes no longer have:
// they were taken in meanwhile, by the window's one-second pump or by a loop nested in the
// handling of a key (F3's question, asked while the line had news). The read then finds
// nothing, which Qt reports as a read error; but the line is whole and the receiver talks on.
// No box tells of a broken line, the communication goes on and the positions keep coming.
TEST_F(MainWindowReceiverLost, AReadinessTheLineNoLongerHasIsNoBrokenLine) {
    SailWithTheReceiver(QStringLiteral("latereadiness"));
    INavMsgPort *port = Env().Boat->GetGPS()->GetPort();
    ASSERT_NE(port, nullptr);
    auto *line = qobject_cast<QSerialPort *>(kv::NavMsgPortLine(port));
    ASSERT_NE(line, nullptr) << "the receiver's line is open";
    QSocketNotifier *readable = nullptr;
    for (QSocketNotifier *notifier : line->findChildren<QSocketNotifier *>())
        if (notifier->type() == QSocketNotifier::Read) readable = notifier;
    ASSERT_NE(readable, nullptr) << "the event loop watches the line";
    // The receiver between two fixes; everything it sent is taken in.
    Receiver.reset();
    const auto waiting = [&] {
        pollfd fd{int(line->handle()), POLLIN, 0};
        return ::poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN);
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return !waiting(); }, testsupport::PatientWaitMs));
    QEvent readiness(QEvent::SockAct);
    QCoreApplication::sendEvent(readable, &readiness);
    Flush();
    EXPECT_FALSE(ErrorBox() && ErrorBox()->isVisible())
        << "told: " << (ErrorBox() ? ErrorBox()->LabelError->text().toStdString() : std::string());
    EXPECT_NE(Env().Boat->GetNavigationState(), 0) << "the communication goes on";
    EXPECT_FALSE(PortFailed());
    // The receiver's next fixes arrive.
    const uint64_t heard = kv::NavMsgPortInputCount(port);
    Receiver = std::make_unique<shelltest::TSailingReceiver>(Line->Line);
    EXPECT_TRUE(QTest::qWaitFor([&] { return kv::NavMsgPortInputCount(port) > heard; }, testsupport::PatientWaitMs))
        << "the positions keep coming";
    EXPECT_FALSE(ErrorBox() && ErrorBox()->isVisible());
    shelltest::SaveScreenshot(Main.get(), QStringLiteral("receiver-late-readiness"));
    Main.reset();
    Receiver.reset();
    Line.reset();
}

}  // namespace
