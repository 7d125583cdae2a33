// A skipper's day that ends twice: once by quitting, after which the next start shows the same
// window, chart view, language, route and track; once by the program being killed while it
// sails, after which the next start says the last run did not end well and loses nothing that
// was saved before. And a day killed while the planned route is followed with the simulator:
// the next start reports it, with the route and the track recorded up to the kill.
#include "FirstStart.h"
#include "Following.h"
#include "Receiver.h"
#include "ScenarioRun.h"

#include "DemoData.h"
#include "TestSupport.h"
#include "base/waypoints/KvWaypoints.h"
#include "chartview/NavViewerControl.h"
#include "routes/FrmTrackManager.h"
#include "routes/TrackManagerModel.h"
#include "shell/FrmMarivo6Main.h"
#include "shell/FrmMsgCloseError.h"
#include "navenv/MarivoNavEnv.h"

#include <KvLibNav6/KvGeodesy.h>
#include <KvLibNav6/KvNavBoat.h>
#include <KvLibNav6/KvTracks.h>
#include <KvLibNav6/KvWaypoints.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

using acceptance::Chart;
using acceptance::ChartsDrawn;
using acceptance::TFirstStart;
using acceptance::TReceiver;
using acceptance::TScenarioRun;
using acceptance::UserAction;

const QString InfoPanel = QStringLiteral("DockablePanelChartInfo");

QPoint PixelOf(TNavViewerControl &chart, const demo::TLonLat &pos) {
    TDouble2 out{-1e9, -1e9};
    if (IGeodeticCalibration *cal = chart.GetCalibration())
        cal->GeoToPixel(out, TGeoPoint{qDegreesToRadians(pos.Lat), qDegreesToRadians(pos.Lon)});
    return QPoint(qRound(out.X), qRound(out.Y));
}

void Wheel(TNavViewerControl &chart, int notches) {
    const QPointF at(chart.width() / 2.0, chart.height() / 2.0);
    QWheelEvent wheel(at, chart.mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&chart, &wheel);
}

// A new route; the chart shows the whole demo area once the route panel took its place.
void NewRoute(TFormMarivo6Main &main) {
    UserAction(main, "ActionRouteNew")->trigger();
    ASSERT_NE(main.NavEnv()->EditedRoute, nullptr);
}

// Its points clicked at the two marinas of the demo area, editing ended.
void ClickRoute(TFormMarivo6Main &main) {
    const demo::TNetwork network = demo::BuildDemoNetwork();
    TNavViewerControl *chart = Chart(main);
    IWptRoute *route = main.NavEnv()->EditedRoute;
    ASSERT_NE(route, nullptr);
    for (const char *name : {"Saltmere Yacht Haven", "Dunmeer Marina"}) {
        const auto marina = std::find_if(network.Marinas.begin(), network.Marinas.end(),
                                         [&](const demo::TMarina &m) { return m.Name == QLatin1String(name); });
        ASSERT_NE(marina, network.Marinas.end()) << name;
        const QPoint at = PixelOf(*chart, marina->Pos);
        ASSERT_TRUE(chart->rect().contains(at)) << name;
        QTest::mouseMove(chart, at);
        QTest::mouseClick(chart, Qt::LeftButton, {}, at);
    }
    EXPECT_EQ(route->GetPointCount(), 2);
    UserAction(main, "ActionRouteEdit")->trigger();
    ASSERT_EQ(main.NavEnv()->EditedRoute, nullptr);
}

// Name and point count of every route the program holds.
QStringList Routes(TFormMarivo6Main &main) {
    QStringList routes;
    IWptRouteList *list = main.NavEnv()->RouteList;
    for (int32_t i = 0; list && i < list->GetCount(); ++i)
        if (auto *r = dynamic_cast<IWptRoute *>(list->GetItem(i)))
            routes << WptObjectGetName(r) + QStringLiteral(" (%1)").arg(r->GetPointCount());
    return routes;
}

// The rows of the track manager: name | file | points; then Close. The manager as shown
// goes to the screenshot named, if one is.
QStringList Tracks(TFormMarivo6Main &main, const QString &screenshot = QString()) {
    QStringList rows;
    auto old = TFormTrackManager::SetPrompter([&](TFormTrackManager &form) {
        for (const auto &row : form.Model()->Rows())
            rows << QStringLiteral("%1|%2|%3").arg(row->Name, row->FileName).arg(row->PointCount);
        if (!screenshot.isEmpty()) acceptance::Screenshot(&form, screenshot);
        form.ButtonClose->click();
        return form.result();
    });
    UserAction(main, "ActionTrackManager")->trigger();
    TFormTrackManager::SetPrompter(std::move(old));
    rows.sort();
    return rows;
}

bool Navigating(TFormMarivo6Main &main) {
    INavBoat *boat = main.NavEnv() ? main.NavEnv()->Boat : nullptr;
    return boat && boat->GetNavigationState() != 0 && boat->GetTrack() && boat->GetTrack()->GetPointCount() >= 2;
}

// What the user sees of the day so far.
struct TDay {
    QStringList Routes, Tracks;
    TGeoPoint Centre{};
    double Scale = 0;
    QString Caption;  // of File -> Properties -> Regional
};

TDay Observe(TFormMarivo6Main &main) {
    TDay day;
    day.Routes = Routes(main);
    day.Tracks = Tracks(main);
    day.Centre = *Chart(main)->GetCenterPosition();
    day.Scale = Chart(main)->GetScale();
    day.Caption = main.Action("ActionFilePropertiesLocale")->text();
    return day;
}

// The value of the line "<name>: <value>" the child process printed.
QString Told(const QByteArray &output, const char *name) {
    const QByteArray start = QByteArray(name) + ": ";
    for (const QByteArray &line : output.split('\n'))
        if (line.startsWith(start)) return QString::fromUtf8(line.mid(start.size()));
    ADD_FAILURE() << "the child never said " << name << ":\n" << output.constData();
    return QString();
}

void Tell(const char *name, const QString &value) {
    testsupport::TellParent((QByteArray(name) + ": " + value.toUtf8()).constData());
}

// The unclean end of the last run reported: the dialog's texts, answered with its OK button.
class TCloseErrorAnswer {
public:
    explicit TCloseErrorAnswer(const QString &screenshot) {
        FOld = TFormMsgCloseError::SetPrompter([this, screenshot](TFormMsgCloseError &form) {
            ++Reported;
            Told = form.LabelMsgTitle->text() + QLatin1Char('\n') + form.LabelMsg->text();
            form.resize(560, 260);
            acceptance::Screenshot(&form, screenshot);
            form.ButtonOk->click();
            return form.result();
        });
    }
    ~TCloseErrorAnswer() { TFormMsgCloseError::SetPrompter(std::move(FOld)); }
    TCloseErrorAnswer(const TCloseErrorAnswer &) = delete;
    TCloseErrorAnswer &operator=(const TCloseErrorAnswer &) = delete;
    int Reported = 0;
    QString Told;

private:
    TFormMsgCloseError::TPrompter FOld;
};

void ExpectSameDay(const TDay &now, const TDay &before) {
    EXPECT_EQ(now.Routes, before.Routes);
    EXPECT_EQ(now.Tracks, before.Tracks);
    // The view comes back where the skipper left it: its centre within a few metres, its
    // scale as the whole 1:n it is kept as.
    const double metres = std::hypot(now.Centre.Lat - before.Centre.Lat,
                                     (now.Centre.Lon - before.Centre.Lon) * std::cos(before.Centre.Lat)) * 6371000.0;
    EXPECT_LT(metres, 5.0);
    EXPECT_EQ(std::lround(now.Scale), std::lround(before.Scale));
    EXPECT_EQ(now.Caption, before.Caption);
}

}  // namespace

TEST(Acceptance, QuittingKeepsTheDayAndAKilledRunIsReportedWithNothingSavedLost) {
    TFirstStart machine(QStringLiteral("quit-and-kill"));
    ASSERT_FALSE(machine.Options.DataFolder.isEmpty());
    TReceiver receiver(testsupport::MakeTempDir(QStringLiteral("quit-and-kill-line")) + QStringLiteral("/ttyUSB0"));
    int asked = 0;
    auto oldLanguage = TFormLanguage::SetPrompter(acceptance::PickLanguage(QStringLiteral("Nederlands"), &asked));
    TDay day;
    {
        TScenarioRun first;
        first.When(QStringLiteral("the demo charts are drawn"), ChartsDrawn, NewRoute);
        first.WhenReady(QStringLiteral("two wheel notches out"), [](TFormMarivo6Main &main) { Wheel(*Chart(main), -2); });
        first.WhenReady(QStringLiteral("the route clicked on the chart"), [&](TFormMarivo6Main &main) {
            ClickRoute(main);
            UserAction(main, "ActionChartInformation")->trigger();
            EXPECT_TRUE(main.Panel(InfoPanel)->isVisible());
            receiver.Plug(acceptance::FixesAlongAWaterway());
        });
        first.When(QStringLiteral("a track is being recorded"), Navigating, [&](TFormMarivo6Main &main) {
            UserAction(main, "ActionInstrumentsCommunication")->trigger();  // stopped, Yes
            EXPECT_EQ(main.NavEnv()->Boat->GetNavigationState(), 0);
            day = Observe(main);
            EXPECT_EQ(day.Routes.size(), 1);
            EXPECT_EQ(day.Tracks.size(), 1);
            acceptance::Screenshot(&main, QStringLiteral("6-day-before-quitting"));
        });
        first.Close();
        EXPECT_EQ(first.Run(machine.Options), 0);
    }
    // The receiver's clock starts again from the computer's for each run.
    receiver.Plug(acceptance::FixesAlongAWaterway());
    {
        TScenarioRun second;
        second.When(QStringLiteral("the charts are drawn again"), ChartsDrawn, [&](TFormMarivo6Main &main) {
            ExpectSameDay(Observe(main), day);
            EXPECT_TRUE(main.Panel(InfoPanel)->isVisible()) << "the layout is back";
            acceptance::Screenshot(&main, QStringLiteral("6-day-after-restart"));
            // Sailing on: the communication opens again; the program is quit while it sails.
            UserAction(main, "ActionInstrumentsCommunication")->trigger();
        });
        second.When(QStringLiteral("sailing again"), Navigating, [](TFormMarivo6Main &) {});
        second.Close();
        EXPECT_EQ(second.Run(machine.Options), 0);
    }
    TFormLanguage::SetPrompter(std::move(oldLanguage));
    receiver.Plug(acceptance::FixesAlongAWaterway());

    // The program as the run script starts it, on the same data and settings, killed once its
    // window is shown.
    QProcess program;
    program.setProgram(QStringLiteral(MARIVO_BINARY_DIR "/bin/marivo"));
    program.setArguments({QStringLiteral("--data"), machine.Options.DataFolder});
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MARIVO_STARTUP_TIMING"), QStringLiteral("1"));
    program.setProcessEnvironment(environment);
    testsupport::EndWithThisProcess(program);
    program.start();
    ASSERT_TRUE(program.waitForStarted(testsupport::PatientWaitMs));
    QByteArray said;
    const bool shown = QTest::qWaitFor(
        [&] {
            said += program.readAllStandardError();
            return said.contains("marivo: first paint") || program.state() == QProcess::NotRunning;
        },
        testsupport::PatientWaitMs);
    EXPECT_TRUE(shown && said.contains("marivo: first paint")) << said.toStdString();
    program.kill();
    ASSERT_TRUE(program.waitForFinished(testsupport::PatientWaitMs));
    EXPECT_EQ(program.exitStatus(), QProcess::CrashExit);
    receiver.Unplug();

    TCloseErrorAnswer closeError(QStringLiteral("6-unclean-exit-reported"));
    {
        TScenarioRun third;
        third.When(QStringLiteral("the charts are drawn after the kill"), ChartsDrawn, [&](TFormMarivo6Main &main) {
            const TDay now = Observe(main);
            EXPECT_EQ(now.Routes, day.Routes);
            for (const QString &track : day.Tracks) EXPECT_TRUE(now.Tracks.contains(track)) << track.toStdString();
            EXPECT_EQ(now.Caption, day.Caption);
            acceptance::Screenshot(&main, QStringLiteral("6-after-the-kill"));
        });
        third.Close();
        EXPECT_EQ(third.Run(machine.Options), 0);
    }
    EXPECT_EQ(closeError.Reported, 1);
    EXPECT_FALSE(closeError.Told.isEmpty());
    EXPECT_EQ(asked, 1);
}

// The other process of the kill while following: the program's first start, a route planned
// from the yacht haven to the other marina and sailed with the simulator at six knots. Once
// the track being recorded has a few points it says so, and sails on until it is killed.
TEST(AcceptanceChild, DISABLED_FollowsTheRouteUntilKilled) {
    const QString data = qEnvironmentVariable("MARIVO_KILLED_CHILD_DATA");
    if (data.isEmpty()) GTEST_SKIP() << "runs only as the child process of the kill test";
    // The settings store of the parent's machine, in place of the one of this test program.
    qputenv("XDG_CONFIG_HOME", qgetenv("MARIVO_KILLED_CHILD_CONFIG"));
    shelltest::TShellScope shell;
    testsupport::TWorkingMorningClock morning;
    int asked = 0;
    auto oldLanguage = TFormLanguage::SetPrompter(acceptance::PickLanguage(QStringLiteral("English"), &asked));
    TScenarioRun run;
    // Word to the parent as the start goes on: it waits for a child that keeps talking.
    run.When(QStringLiteral("the charts drawn"), ChartsDrawn, [](TFormMarivo6Main &) { Tell("started", "yes"); });
    acceptance::PlanTheDayAndSail(run);
    run.WhenReady(QStringLiteral("the routes told"),
                  [](TFormMarivo6Main &main) { Tell("routes", Routes(main).join(QLatin1Char('/'))); });
    run.When(QStringLiteral("a few points of the track recorded"),
             [](TFormMarivo6Main &main) {
                 INavTrack *track = main.NavEnv()->Boat->GetTrack();
                 return track && track->GetPointCount() >= 4;
             },
             [](TFormMarivo6Main &main) {
                 acceptance::Screenshot(&main, QStringLiteral("6-following-before-the-kill"));
                 Tell("points", QString::number(main.NavEnv()->Boat->GetTrack()->GetPointCount()));
                 testsupport::TellParent("recorded");
             });
    run.When(QStringLiteral("killed while sailing"), [](TFormMarivo6Main &) { return false; },
             [](TFormMarivo6Main &) {}, 120000);
    TStartOptions options;
    options.DataFolder = data;
    run.Run(options);
    TFormLanguage::SetPrompter(std::move(oldLanguage));
}

TEST(Acceptance, KilledWhileFollowingTheRouteTheNextStartReportsItWithTheRouteAndTheTrack) {
    TFirstStart machine(QStringLiteral("killed-following"));
    ASSERT_FALSE(machine.Options.DataFolder.isEmpty());
    QByteArray said;
    {
        testsupport::TChildProcess child(QStringLiteral("AcceptanceChild.DISABLED_FollowsTheRouteUntilKilled"),
                                         {{QStringLiteral("MARIVO_KILLED_CHILD_DATA"), machine.Options.DataFolder},
                                          {QStringLiteral("MARIVO_KILLED_CHILD_CONFIG"),
                                           qEnvironmentVariable("XDG_CONFIG_HOME")}});
        ASSERT_TRUE(child.WaitForLine("recorded")) << child.Output().constData();
        // The ship sails on a moment: the kill comes in the middle of the recording.
        QTest::qWait(1000);
        ASSERT_TRUE(child.Kill()) << "the child stopped on its own:\n" << child.Output().constData();
        said = child.Output();
    }
    const QString routes = Told(said, "routes");
    const int points = Told(said, "points").toInt();
    ASSERT_GE(points, 4);

    TCloseErrorAnswer closeError(QStringLiteral("6-killed-while-following-reported"));
    int asked = 0;  // the language was chosen at the first start
    auto oldLanguage = TFormLanguage::SetPrompter(acceptance::PickLanguage(QStringLiteral("English"), &asked));
    TScenarioRun run;
    run.When(QStringLiteral("the charts are drawn after the kill"), ChartsDrawn, [&](TFormMarivo6Main &main) {
        EXPECT_EQ(Routes(main).join(QLatin1Char('/')), routes);
        // The track recorded up to the kill, with at least the points it had a moment
        // before: the track manager lists it.
        const QStringList tracks = Tracks(main, QStringLiteral("6-killed-while-following-tracks"));
        ASSERT_EQ(tracks.size(), 1) << tracks.join(QLatin1Char('\n')).toStdString();
        EXPECT_GE(tracks.front().section(QLatin1Char('|'), 2).toInt(), points) << tracks.front().toStdString();
        acceptance::Screenshot(&main, QStringLiteral("6-after-the-kill-while-following"));
    });
    run.Close();
    EXPECT_EQ(run.Run(machine.Options), 0);
    TFormLanguage::SetPrompter(std::move(oldLanguage));
    EXPECT_EQ(closeError.Reported, 1);
    EXPECT_FALSE(closeError.Told.isEmpty());
    EXPECT_EQ(asked, 0);
}
