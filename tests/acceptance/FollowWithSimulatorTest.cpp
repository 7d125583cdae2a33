// The planned route followed with the simulator: the navigation panel counts down to the
// next point, the waterway-ahead block shows the next bridge, a ship pushed off the route
// raises the cross-track alarm once and keeps sounding it, and the track being recorded is
// drawn on the chart.
#include "FirstStart.h"
#include "Following.h"
#include "RoutePlanning.h"
#include "ScenarioRun.h"

#include "DemoData.h"
#include "TestSupport.h"
#include "chartview/FraNavInfo.h"
#include "chartview/FraNavInfoRoute.h"
#include "chartview/FraNavInfoRouteOpen.h"
#include "chartview/FraNavInfoWW.h"
#include "chartview/FraNavInfoWWStruct.h"
#include "chartview/NavViewerControl.h"
#include "chartview/NavXTEAlarm.h"
#include "shell/FrmMarivo6Main.h"
#include "navenv/MarivoNavEnv.h"
#include "environment/NotificationCenter.h"

#include <KvLibNav6/KvGeodesy.h>
#include <KvLibNav6/KvNavBoat.h>
#include <KvLibNav6/KvSound.h>
#include <KvLibNav6/KvTracks.h>
#include <KvLibNav6/KvWaypoints.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QWheelEvent>
#include <QtMath>

#include <climits>
#include <cmath>
#include <utility>

namespace {

using acceptance::TFirstStart;
using acceptance::TScenarioRun;

TFrameNavInfo *NavInfo(TFormMarivo6Main &main) {
    QDockWidget *panel = main.Panel(QStringLiteral("DockablePanelNavInfo"));
    return panel ? panel->findChild<TFrameNavInfo *>() : nullptr;
}

// What the navigation panel shows of the route being followed, sampled on every poll.
struct TCountdown {
    QSet<QString> NextPoint, Distance, TimeToGo;
    void Sample(TFormMarivo6Main &main) {
        TFrameNavInfo *info = NavInfo(main);
        if (!info || !info->isVisible()) return;
        TFrameNavInfoRouteOpen *next = info->RouteOpenBlock();
        TFrameNavInfoRoute *route = info->RouteBlock();
        if (next && !next->PointCombo()->currentText().isEmpty()) NextPoint << next->PointCombo()->currentText();
        if (route && !route->DTG().isEmpty()) Distance << route->DTG();
        if (route && !route->TTG().isEmpty()) TimeToGo << route->TTG();
    }
    // The time to go changes with every tick; at six knots the distance, in tenths of a
    // kilometre, changes about every half minute.
    bool Changed() const { return Distance.size() >= 2 && TimeToGo.size() >= 3; }
};

TFrameNavInfoWW *WaterwayAhead(TFormMarivo6Main &main) {
    TFrameNavInfo *info = NavInfo(main);
    return info ? info->WaterwayAhead() : nullptr;
}

// The nearest line of the waterway-ahead block that shows a bridge, with a VHF channel when
// asked for.
TFrameNavInfoWWStruct *BridgeAhead(TFormMarivo6Main &main, bool withVHF) {
    TFrameNavInfoWW *ahead = WaterwayAhead(main);
    if (!ahead) return nullptr;
    for (int slot = TFrameNavInfoWW::SlotCount; slot >= 1; --slot) {
        auto *line = dynamic_cast<TFrameNavInfoWWStruct *>(ahead->Line(slot));
        if (line && line->isVisible() && line->NameText().contains(QStringLiteral("Bridge")) &&
            (!withVHF || !line->VHFChannel().isEmpty()))
            return line;
    }
    return nullptr;
}

TGeoPoint TrackPointAt(INavTrack &track, int32_t i) {
    const TTrackPoint *p = track.GetPoint(i);
    return {p->Lat / TrackPointUnitsPerRadian, p->Lon / TrackPointUnitsPerRadian};
}

// The track point farthest from the first: the far end of the wake.
int32_t FarEndOfWake(INavTrack &track, double &metres) {
    const TGeoPoint first = TrackPointAt(track, 0);
    int32_t far = 0;
    metres = 0.0;
    for (int32_t i = 1; i < track.GetPointCount(); ++i) {
        const TGeoPoint p = TrackPointAt(track, i);
        // Metres on a flat earth: the wake is a few hundred metres long.
        const double d = 6371000.0 * std::hypot(p.Lat - first.Lat, (p.Lon - first.Lon) * std::cos(first.Lat));
        if (d > metres) metres = d, far = i;
    }
    return far;
}

int ColourDistance(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// How many places along the line show the colour: a pixel at or next to the place nearer to
// it than the chart a few pixels to either side (a thin line drawn smoothly is seldom exactly
// its colour on any pixel). Places every two pixels, none within `clear` pixels of a symbol.
int ShownAlong(const QImage &image, const QPolygonF &line, QRgb colour, const std::vector<QPointF> &symbols,
               double clear, int &places) {
    const auto at = [&image](const QPointF &p) { return image.pixel(p.toPoint()); };
    int shown = 0;
    places = 0;
    for (qsizetype i = 1; i < line.size(); ++i) {
        const QLineF segment(line[i - 1], line[i]);
        if (segment.length() < 1.0) continue;
        const QPointF side = QPointF(-segment.dy(), segment.dx()) / segment.length() * 6.0;
        for (double d = 0.0; d < segment.length(); d += 2.0) {
            const QPointF p = segment.pointAt(d / segment.length());
            if (!image.rect().adjusted(8, 8, -8, -8).contains(p.toPoint()) ||
                std::any_of(symbols.begin(), symbols.end(), [&](const QPointF &s) { return QLineF(p, s).length() < clear; }))
                continue;
            int nearest = INT_MAX;
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    nearest = std::min(nearest, ColourDistance(at(p + QPointF(dx, dy)), colour));
            ++places;
            shown += nearest < std::min(ColourDistance(at(p + side), colour), ColourDistance(at(p - side), colour));
        }
    }
    return shown;
}

// The cross-track alarm as the skipper meets it: the alarm sound, heard through a spy in
// the program's sound object, and the alarm's notification among those the chart draws,
// sampled on every poll, each raising and each withdrawal counted.
class TSoundSpy final : public ISound {
public:
    explicit TSoundSpy(ISound *real) : FReal(real) {}
    ~TSoundSpy() override { ObjectDelete(FReal); }
    void Play(int32_t mode) override {
        ++Plays;
        FReal->Play(mode);
    }
    void SetEnabled(bool enabled) override { FReal->SetEnabled(enabled); }
    ISound *Release() { return std::exchange(FReal, nullptr); }
    int Plays = 0;

private:
    ISound *FReal;
};

struct TXTEAlarmWatch {
    // The environment owns the sound and frees the spy, and the spy the real sound, with it;
    // Stop gives the environment its own sound back.
    void Listen(TMarivoNavEnv &env) {
        Spy = new TSoundSpy(env.SoundXTEAlarm);
        env.SoundXTEAlarm = Spy;
    }
    void Stop(TMarivoNavEnv &env) {
        if (env.SoundXTEAlarm != Spy) return;
        env.SoundXTEAlarm = Spy->Release();
        ObjectDelete(Spy);
        Spy = nullptr;
    }
    void Sample(TFormMarivo6Main &main) {
        bool up = false;
        for (const kv::TNotificationItem &item : kv::NotificationCenterItems(main.NavEnv()->NotificationCenter))
            if (item.Kind == NavUserNotify::CrossTrackAlarm) {
                up = true;
                Shown = item;
            }
        Raised += up && !Up;
        Withdrawn += !up && Up;
        Up = up;
    }
    int Sounds() const { return Spy ? Spy->Plays : 0; }
    TSoundSpy *Spy = nullptr;
    // The alarm's notification as last drawn.
    kv::TNotificationItem Shown;
    bool Up = false;
    int Raised = 0, Withdrawn = 0;
};

}  // namespace

TEST(Acceptance, FollowingThePlannedRouteWithTheSimulatorAtSixKnots) {
    TFirstStart machine(QStringLiteral("follow"));
    // The day is planned and sailed in the opening hours of the bridges and locks.
    testsupport::TWorkingMorningClock morning;
    ASSERT_FALSE(machine.Options.DataFolder.isEmpty());
    int asked = 0;
    auto oldLanguage = TFormLanguage::SetPrompter(acceptance::PickLanguage(QStringLiteral("English"), &asked));
    TScenarioRun run;
    acceptance::PlanTheDayAndSail(run);
    TCountdown countdown;
    run.When(QStringLiteral("the navigation panel counts down"),
             [&countdown](TFormMarivo6Main &main) {
                 countdown.Sample(main);
                 return countdown.Changed();
             },
             [&countdown](TFormMarivo6Main &main) {
                 EXPECT_TRUE(main.PanelShown(QStringLiteral("DockablePanelNavInfo")));
                 EXPECT_FALSE(countdown.NextPoint.isEmpty()) << "the next point is named";
                 EXPECT_GE(countdown.Distance.size(), 2);
                 EXPECT_GE(countdown.TimeToGo.size(), 3);
                 acceptance::Screenshot(&main, QStringLiteral("3-following"));
                 acceptance::Screenshot(main.Panel(QStringLiteral("DockablePanelNavInfo")),
                                        QStringLiteral("3-following-navigation-panel"));
             },
             testsupport::PatientWaitMs);
    run.When(QStringLiteral("the waterway ahead shows the next bridge"),
             [](TFormMarivo6Main &main) { return BridgeAhead(main, false) != nullptr; },
             [](TFormMarivo6Main &main) {
                 TFrameNavInfoWWStruct *bridge = BridgeAhead(main, false);
                 SCOPED_TRACE((bridge->NameText() + QStringLiteral(": ") + bridge->InfoText()).toStdString());
                 // Clearance and width under the bridge, in metres.
                 static const QRegularExpression clearance(QStringLiteral("^H\\d+[.,]\\d+ W\\d+[.,]\\d+"));
                 EXPECT_TRUE(clearance.match(bridge->InfoText()).hasMatch());
                 EXPECT_FALSE(bridge->DistanceText().isEmpty());
                 // The user lists six objects ahead with the block's count button.
                 QComboBox *count = WaterwayAhead(main)->CountCombo();
                 const int six = count->findText(QStringLiteral("6"));
                 ASSERT_GE(six, 0);
                 count->setCurrentIndex(six);
                 emit count->activated(six);
                 EXPECT_EQ(WaterwayAhead(main)->CountButtonText(), QStringLiteral("6"));
             });
    run.When(QStringLiteral("the waterway ahead shows a bridge with its VHF channel"),
             [](TFormMarivo6Main &main) { return BridgeAhead(main, true) != nullptr; },
             [](TFormMarivo6Main &main) {
                 TFrameNavInfoWWStruct *bridge = BridgeAhead(main, true);
                 SCOPED_TRACE((bridge->NameText() + QStringLiteral(": ") + bridge->InfoText()).toStdString());
                 EXPECT_EQ(bridge->VHFChannel(), QStringLiteral("18"));
                 EXPECT_TRUE(bridge->VHFBox()->isVisible());
                 EXPECT_GT(acceptance::DrawnPixels(bridge->VHFBox()->grab().toImage()), 0) << "the VHF badge";
                 acceptance::Screenshot(main.Panel(QStringLiteral("DockablePanelNavInfo")),
                                        QStringLiteral("3-waterway-ahead"));
             });
    TGeoPoint onRoute{};
    TXTEAlarmWatch watch;
    run.WhenReady(QStringLiteral("the ship pushed off the route"), [&onRoute, &watch](TFormMarivo6Main &main) {
        TMarivoNavEnv &env = *main.NavEnv();
        ASSERT_TRUE(env.Boat->GetPosition(onRoute));
        // The program as it starts: the route defaults leave the next-point block's
        // cross-track alarm off and the route-navigation window is closed; the window
        // watches the corridor all the same.
        TWptRouteDefaults defaults;
        _GetWptRouteDefaults(defaults);
        EXPECT_FALSE(defaults.XTEAlarm);
        EXPECT_FALSE(main.PanelShown(QStringLiteral("DockablePanelNavInfoRoute")));
        watch.Listen(env);
        // Past the user interface: "Set GPS position" is disabled while the ship sails, so the
        // push comes from the code.
        env.Boat->SetPosition(TGeoPoint{onRoute.Lat + qDegreesToRadians(0.008), onRoute.Lon});
    });
    run.When(QStringLiteral("the cross-track alarm is up and sounds"),
             [&watch](TFormMarivo6Main &main) {
                 watch.Sample(main);
                 return watch.Raised == 1 && watch.Sounds() >= 1;
             },
             [&watch](TFormMarivo6Main &main) {
                 // What the chart shows: the alarm's text, drawn as an alarm, with its sound
                 // button showing the sound on.
                 EXPECT_EQ(watch.Shown.Text, QStringLiteral("Cross-track error too large"));
                 EXPECT_EQ(watch.Shown.Severity, kv::TNotificationSeverity::Alarm);
                 EXPECT_TRUE(watch.Shown.HasSoundButton);
                 EXPECT_TRUE(watch.Shown.SoundOn);
                 TFrameNavInfoRouteOpen *next = NavInfo(main)->RouteOpenBlock();
                 EXPECT_FALSE(next->XTE().isEmpty());
                 EXPECT_TRUE(next->Alarm().Valid());
                 EXPECT_GT(std::abs(next->Alarm().XTERel()), 1.0f);
                 acceptance::Screenshot(&main, QStringLiteral("3-cross-track-alarm"));
             });
    run.When(QStringLiteral("the alarm sounded again while the ship stays off the route"),
             [&watch](TFormMarivo6Main &main) {
                 watch.Sample(main);
                 return watch.Sounds() >= 2;
             },
             [&watch](TFormMarivo6Main &main) {
                 EXPECT_EQ(watch.Raised, 1) << "one notification for the whole excursion";
                 EXPECT_EQ(watch.Withdrawn, 0);
                 EXPECT_TRUE(watch.Shown.SoundOn) << "nobody silenced it";
                 watch.Stop(*main.NavEnv());
             });
    run.When(QStringLiteral("the recorded track is drawn on the chart"),
             [](TFormMarivo6Main &main) {
                 // Once the ship's push off the route is on it as well.
                 INavTrack *track = main.NavEnv()->Boat->GetTrack();
                 if (!track || track->GetPointCount() < 3) return false;
                 double metres = 0.0;
                 FarEndOfWake(*track, metres);
                 return metres > 500.0;
             },
             [](TFormMarivo6Main &main) {
                 INavTrack *track = main.NavEnv()->Boat->GetTrack();
                 const uint32_t rgb = track->GetColor();  // red in the low byte
                 const QRgb colour = qRgb(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
                 // At the route's scale the wake lies under the ship's symbol and the haven's:
                 // the user wheels in on it until it runs well clear of them.
                 TNavViewerControl *chart = acceptance::Chart(main);
                 double metres = 0.0;
                 const TGeoPoint from = TrackPointAt(*track, 0), to = TrackPointAt(*track, FarEndOfWake(*track, metres));
                 const auto pixel = [chart](const TGeoPoint &g) {
                     return QPointF(acceptance::PixelOf(*chart, demo::TLonLat{qRadiansToDegrees(g.Lon), qRadiansToDegrees(g.Lat)}));
                 };
                 const auto wake = [&] { return QLineF(pixel(from), pixel(to)); };
                 for (int notch = 0; notch < 12 && wake().length() < 60.0; ++notch) {
                     const QPointF at = wake().center();
                     QWheelEvent wheel(at, chart->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                                       Qt::NoModifier, Qt::NoScrollPhase, false);
                     QCoreApplication::sendEvent(chart, &wheel);
                 }
                 ASSERT_GE(wake().length(), 60.0) << "the wheel zooms in on the wake";
                 // Along the track's line, clear of the ship's symbol and the haven's.
                 QPolygonF line;
                 for (int32_t i = 0; i < track->GetPointCount(); ++i) line << pixel(TrackPointAt(*track, i));
                 TGeoPoint ship{};
                 ASSERT_TRUE(main.NavEnv()->Boat->GetPosition(ship));
                 int places = 0;
                 const int shown = ShownAlong(chart->grab().toImage(), line, colour, {pixel(from), pixel(ship)}, 16.0, places);
                 ASSERT_GE(places, 10);
                 EXPECT_GE(shown, places * 9 / 10) << "the track's line, at " << shown << " of " << places << " places";
                 acceptance::Screenshot(&main, QStringLiteral("3-track-recorded"));
                 // The track's name (its number and start time) stands beside the ship's
                 // symbol, not on it: the symbol looks the same with the names as without.
                 ASSERT_TRUE(chart->GetShowTrackNames()) << "track names are shown by default";
                 const QRect symbol = QRectF(pixel(ship) - QPointF(14, 14), QSizeF(28, 28)).toAlignedRect();
                 const QImage named = chart->grab(symbol).toImage(), namedWhole = chart->grab().toImage();
                 chart->SetShowTrackNames(false);
                 const QImage plain = chart->grab(symbol).toImage(), plainWhole = chart->grab().toImage();
                 chart->SetShowTrackNames(true);
                 namedWhole.save(QStringLiteral(MARIVO_BINARY_DIR "/acceptance/3-track-name-beside-the-ship.png"));
                 EXPECT_EQ(named, plain) << "the track's name over the ship's symbol";
                 EXPECT_NE(namedWhole, plainWhole) << "the track's name is shown beside the ship";
             });
    run.Close();
    EXPECT_EQ(run.Run(machine.Options), 0);
    TFormLanguage::SetPrompter(std::move(oldLanguage));
}
