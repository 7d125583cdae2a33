// The Route explorer in the running main window while the skipper follows the demo route the
// route planner made: its timetable is the one the route has now, and a bridge's VHF badge
// is shown whole and apart from its texts, its stops ahead are one figure, and its lines show
// their texts whole in every language.
#include "CoreTestSupport.h"
#include "DemoData.h"
#include "MainWindowScope.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "base/waypoints/KvRouteNodes.h"
#include "chartview/FraNavInfo.h"
#include "chartview/FraNavInfoRoute.h"
#include "chartview/FraNavInfoRouteOpen.h"
#include "chartview/FraNavInfoTexts.h"
#include "chartview/FraNavRoute.h"
#include "chartview/FraViewerTexts.h"
#include "chartview/FraNavInfoWW.h"
#include "chartview/FraNavInfoWWTexts.h"
#include "chartview/FraNavInfoWWStruct.h"
#include "chartview/FraNavInfoGPSStatus.h"
#include "chartview/FrmNavEdit.h"
#include "chartview/NavViewerControl.h"
#include "base/controls/KvEdits.h"
#include "navenv/MarivoNavEnv.h"
#include "routes/FraRoutes.h"
#include "routes/FrmRoutePointSelect.h"
#include "shell/FrmMarivo6Main.h"
#include "units/UnitsInternal.h"

#include <KvLibNav6/KvLanguage.h>
#include <KvLibNav6/KvNavBoat.h>
#include <KvLibNav6/KvPlanner.h>
#include <KvLibNav6/KvWaypoints.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QToolButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimeZone>
#include <QtMath>

#include <climits>
#include <cmath>
#include <map>
#include <vector>

namespace {

class MainWindowRouteExplorer : public shelltest::TMainWindowTest {
protected:
    MainWindowRouteExplorer() : TMainWindowTest(QStringLiteral("routeexplorer"), mrNo) {
        Geometry = QRect(0, 0, 1600, 1000);
    }
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(TMainWindowTest::SetUp());
        MakeRunning();
        ASSERT_TRUE(WaitForChart());
    }
    TFrameNavInfo *Explorer() {
        if (!Main->PanelShown(QStringLiteral("DockablePanelNavInfo")))
            shelltest::UserAction(*Main, "ActionNavigationInformation")->trigger();
        Flush();
        QDockWidget *panel = Main->Panel(QStringLiteral("DockablePanelNavInfo"));
        return panel ? panel->findChild<TFrameNavInfo *>() : nullptr;
    }
    // Routes -> "Route planner" from the yacht haven to the marina at Dunmeer, leaving now.
    IWptRoute *PlanHavenToDunmeer() {
        Prompt<TFormRoutePointSelect>([](TFormRoutePointSelect &f) {
            return shelltest::AnswerRoutePlanner(f, QStringLiteral("Saltmere Yacht Haven"),
                                                 QStringLiteral("Dunmeer Marina"), QStringLiteral("route-explorer-planner"));
        });
        shelltest::UserAction(*Main, "ActionRouteNavigateTo")->trigger();
        Flush();
        IWptRoute *route = Env().SelectedRoute;
        if (!route || !QTest::qWaitFor([&] { return RouteCheckAllPoints(route); }, testsupport::PatientWaitMs)) return nullptr;
        return route;
    }
    // The simulator sails the followed route at six knots (the program has no control for the
    // simulated speed).
    void Sail() {
        ASSERT_TRUE(Env().StartNavigation(true));
        const TVector speed{6.0f * 1852.0f / 3600.0f, 0.0f};
        Env().Boat->GetState()->SetState(&speed, nullptr, nullptr, nullptr, NAN, NAN, NAN, false, false, 0);
    }
    // The own ship at the yacht haven, the route planned and followed at once, the explorer
    // open; nullptr when any of it fails.
    TFrameNavInfo *FollowFromTheHaven(IWptRoute **planned = nullptr) {
        const demo::TNetwork net = demo::BuildDemoNetwork();
        for (const demo::TMarina &m : net.Marinas)
            if (m.Name == QLatin1String("Saltmere Yacht Haven"))
                Env().Boat->SetPosition(TGeoPoint{qDegreesToRadians(m.Pos.Lat), qDegreesToRadians(m.Pos.Lon)});
        IWptRoute *route = PlanHavenToDunmeer();
        if (!route || Env().GetActiveRoute() != route) return nullptr;
        if (planned) *planned = route;
        return Explorer();
    }
    // The route followed from the haven and sailed, the explorer listing the most objects its
    // waterway-ahead block offers; nullptr when any of it fails.
    TFrameNavInfo *SailListingTheMostObjects() {
        TFrameNavInfo *info = FollowFromTheHaven();
        if (!info) return nullptr;
        Sail();
        if (::testing::Test::HasFatalFailure()) return nullptr;
        QComboBox *count = info->WaterwayAhead()->CountCombo();
        count->setCurrentIndex(count->count() - 1);
        emit count->activated(count->count() - 1);
        return info;
    }
};

// While alive, the clock the boat sails by reads the time set, as a receiver delivers it.
struct TReceiverClock {
    explicit TReceiverClock(const QDateTime &at) { Set(at); }
    ~TReceiverClock() { kv::GPSClockForgetReceiverTime(); }
    TDateTime Set(const QDateTime &at) {
        const TDateTime utc = kv::MSecsToDateTime(at.toMSecsSinceEpoch());
        kv::GPSClockSetReceiverTime(utc);
        return utc;
    }
};

QDateTime LocalOf(TDateTime utc) {
    return QDateTime::fromMSecsSinceEpoch(kv::DateTimeToMSecs(utc), QTimeZone::utc()).toLocalTime();
}

// The plan's departure from its first point and the explorer's arrival time, hh:mm local.
struct TTimetable {
    TDateTime Departure = 0.0;
    QString Arrival;
};

TTimetable Timetable(IWptRoute *route) {
    TTimetable t;
    IWptPlanPoint *first = route->GetPoint(0)->GetPlanPoint();
    IWptPlanPoint *last = route->GetLastPoint()->GetPlanPoint();
    if (first && first->GetDeparture()) t.Departure = first->GetDeparture()->GetData()->TimeUTC;
    if (last && last->GetArrival())
        t.Arrival = LocalOf(last->GetArrival()->GetData()->TimeUTC).toString(QStringLiteral("HH:mm"));
    return t;
}

}  // namespace

// Half past eleven at night the route is planned and followed; stopped, and started again
// after midnight with Routes -> Start, its timetable begins at the new start at once: the
// plan leaves then, and the explorer's arrival is the plan's.
TEST_F(MainWindowRouteExplorer, ARouteStartedAgainAfterMidnightTakesTheNewDaysTimetableAtOnce) {
    const QDateTime evening(QDate(2026, 6, 10), QTime(23, 30), Qt::LocalTime);
    TReceiverClock clock(evening);
    IWptRoute *route = nullptr;
    TFrameNavInfo *info = FollowFromTheHaven(&route);
    ASSERT_NE(info, nullptr);
    const TTimetable before = Timetable(route);
    EXPECT_NEAR(before.Departure, kv::MSecsToDateTime(evening.toMSecsSinceEpoch()), 2.0 / 1440.0);

    shelltest::UserAction(*Main, "ActionRouteStart")->trigger();
    Flush();
    ASSERT_EQ(Env().GetActiveRoute(), nullptr);
    const QDateTime night(QDate(2026, 6, 11), QTime(0, 30), Qt::LocalTime);
    const TDateTime restart = clock.Set(night);
    shelltest::UserAction(*Main, "ActionRouteStart")->trigger();
    Flush();
    ASSERT_EQ(Env().GetActiveRoute(), route);
    TTimetable after;
    const bool replanned = QTest::qWaitFor(
        [&] {
            after = Timetable(route);
            return std::fabs(after.Departure - restart) < 2.0 / 1440.0;
        },
        testsupport::PatientWaitMs);
    EXPECT_TRUE(replanned) << "the plan still leaves at "
                           << LocalOf(after.Departure).toString().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return info->RouteBlock()->ETA() == Timetable(route).Arrival; }, testsupport::PatientWaitMs))
        << info->RouteBlock()->ETA().toStdString() << " against " << Timetable(route).Arrival.toStdString();
    shelltest::SaveScreenshot(Main->Panel(QStringLiteral("DockablePanelNavInfo")),
                              QStringLiteral("route-explorer-started-after-midnight"));
}

// White pixels of the picture (the channel's text) that have no green of the badge above,
// below, left and right of them: text drawn beyond the badge's face.
int TextOffTheBadge(const QImage &image) {
    auto green = [&](int x, int y) {
        const QRgb c = image.pixel(x, y);
        return qGreen(c) > qRed(c) + 40 && qGreen(c) > qBlue(c) + 40;
    };
    auto any = [&](int x, int y, int dx, int dy) {
        for (x += dx, y += dy; image.rect().contains(x, y); x += dx, y += dy)
            if (green(x, y)) return true;
        return false;
    };
    int off = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) > 245 &&
                !(any(x, y, -1, 0) && any(x, y, 1, 0) && any(x, y, 0, -1) && any(x, y, 0, 1)))
                ++off;
    return off;
}

// Sailing the route at six knots with nine objects listed in the explorer: the bridge that
// opens on VHF shows its badge whole, beside the bridge's name and times, and the channel's
// text within the badge.
TEST_F(MainWindowRouteExplorer, TheVHFBadgeOfABridgeAheadIsWholeBesideItsTextsAndItsTextWithinIt) {
    TReceiverClock clock(QDateTime(QDate(2026, 6, 10), QTime(10, 0), Qt::LocalTime));
    TFrameNavInfo *info = SailListingTheMostObjects();
    ASSERT_NE(info, nullptr);
    TFrameNavInfoWW *ahead = info->WaterwayAhead();
    TFrameNavInfoWWStruct *bridge = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (int slot = TFrameNavInfoWW::SlotCount; slot >= 1 && !bridge; --slot) {
                auto *line = dynamic_cast<TFrameNavInfoWWStruct *>(ahead->Line(slot));
                if (line && line->isVisible() && !line->VHFChannel().isEmpty()) bridge = line;
            }
            return bridge != nullptr;
        },
        testsupport::PatientWaitMs));
    Flush();
    QScrollArea *scroll = info->findChild<QScrollArea *>();
    ASSERT_NE(scroll, nullptr);
    auto inViewport = [&](QWidget *w) { return QRect(w->mapTo(scroll->viewport(), QPoint()), w->size()); };
    const QRect badge = inViewport(bridge->VHFBox());
    EXPECT_TRUE(QRect(QPoint(), QSize(scroll->viewport()->width(), INT_MAX / 2)).contains(badge))
        << "the badge is cut at the panel's edge: " << badge.right() << " against " << scroll->viewport()->width();
    for (QLabel *label : bridge->findChildren<QLabel *>())
        if (label->isVisible() && !label->text().isEmpty() && label->text() != bridge->DistanceText()) {
            EXPECT_FALSE(inViewport(label).intersects(badge)) << label->text().toStdString();
        }
    EXPECT_EQ(TextOffTheBadge(bridge->VHFBox()->grab().toImage()), 0);
    shelltest::SaveScreenshot(Main->Panel(QStringLiteral("DockablePanelNavInfo")),
                              QStringLiteral("route-explorer-vhf-badge"));
    shelltest::SaveScreenshot(bridge->VHFBox(), QStringLiteral("route-explorer-vhf-badge-close"));
}

// At eleven at night the bridge and the lock ahead have closed for the day: their lines tell
// their operating hours after the date of the day gone by, and the passage's length, the
// longest texts they have. In each of the program's languages, on a laptop's screen and on a
// desktop's, every line of the explorer shows its texts whole.
class MainWindowRouteExplorerTexts : public MainWindowRouteExplorer, public ::testing::WithParamInterface<QSize> {
protected:
    MainWindowRouteExplorerTexts() { Geometry = QRect(QPoint(0, 0), GetParam()); }
};

TEST_P(MainWindowRouteExplorerTexts, EveryLineShowsItsTextsWholeInEveryLanguage) {
    TReceiverClock clock(QDateTime(QDate(2026, 6, 10), QTime(23, 0), Qt::LocalTime));
    TFrameNavInfo *info = SailListingTheMostObjects();
    ASSERT_NE(info, nullptr);
    TFrameNavInfoWW *ahead = info->WaterwayAhead();
    const QWidget *blocks = info->findChild<QScrollArea *>(QStringLiteral("ScrollNavInfo"))->widget();
    // The passage texts of the structure lines shown: a clearance, an operation and a passage.
    const auto passages = [&] {
        QStringList texts;
        for (int slot = 1; slot <= TFrameNavInfoWW::SlotCount; ++slot)
            if (auto *line = dynamic_cast<TFrameNavInfoWWStruct *>(ahead->Line(slot)); line && line->isVisible())
                if (line->InfoText().count(QStringLiteral("\r\n")) >= 3) texts << line->InfoText();
        return texts;
    };
    const QString size = QStringLiteral("%1x%2").arg(GetParam().width()).arg(GetParam().height());
    for (const char *language : {"English", "Nederlands", "Deutsch", "Fran\u00E7ais", "Espa\u00F1ol", "Italiano", "Dansk",
                                 "Svenska"}) {
        const QString name = QString::fromUtf8(language);
        SCOPED_TRACE(name.toStdString());
        shelltest::SwitchLanguage(*Main, name);
        QStringList clipped;
        const bool whole = QTest::qWaitFor(
            [&] {
                clipped = shelltest::TextsClipped(blocks);
                return clipped.isEmpty() && passages().size() >= 2;
            },
            testsupport::PatientWaitMs);
        EXPECT_TRUE(whole) << clipped.join(QStringLiteral("; ")).toStdString() << " with the passages "
                           << passages().join(QStringLiteral(" | ")).toStdString();
        shelltest::SaveScreenshot(Main->Panel(QStringLiteral("DockablePanelNavInfo")),
                                  QStringLiteral("route-explorer-texts-%1-%2").arg(size, name));
    }
    shelltest::SwitchLanguage(*Main, QStringLiteral("English"));
}

INSTANTIATE_TEST_SUITE_P(Screens, MainWindowRouteExplorerTexts, ::testing::Values(QSize(1280, 800), QSize(1600, 1000)),
                         [](const ::testing::TestParamInfo<QSize> &size) {
                             return std::to_string(size.param.width()) + "x" + std::to_string(size.param.height());
                         });

// In the evening the demo route meets a bridge that opens and a lock: the explorer counts
// them as its stops from the plan on, before the ship has a fix, and as the simulator sails.
TEST_F(MainWindowRouteExplorer, TheStopsAheadAreOneFigureBeforeAndWhileTheShipSails) {
    TReceiverClock clock(QDateTime(QDate(2026, 6, 10), QTime(19, 0), Qt::LocalTime));
    TFrameNavInfo *info = FollowFromTheHaven();
    ASSERT_NE(info, nullptr);
    TFrameNavInfoRoute *route = info->RouteBlock();
    const QString stops = QStringLiteral("Stops: 1B, 1L");
    EXPECT_TRUE(QTest::qWaitFor([&] { return route->Stops() == stops; }, testsupport::PatientWaitMs))
        << "before the ship sails: " << route->Stops().toStdString();
    Sail();
    QStringList seen;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            if (!seen.contains(route->Stops())) seen << route->Stops();
            return Env().Boat->GetRouteNavigation() && info->WaterwayAhead()->ListShown() &&
                   route->DOG() != QStringLiteral("0 m ");
        },
        testsupport::PatientWaitMs));
    QTest::qWait(1500);
    if (!seen.contains(route->Stops())) seen << route->Stops();
    EXPECT_EQ(seen.join(QStringLiteral(" | ")).toStdString(), stops.toStdString()) << "while the ship sails";
    shelltest::SaveScreenshot(Main->Panel(QStringLiteral("DockablePanelNavInfo")),
                              QStringLiteral("route-explorer-stops-ahead"));
}

// The explorer shows two distances over ground, both called "DOG" as the panels name them: the
// route block's since the route was started, the GPS block's the ship's total, which its DOG
// button corrects. Set to 1.25 km before the route, the total stays that much ahead of the
// route's while the ship sails it; each says in its hint which distance it is, in English
// and in German.
TEST_F(MainWindowRouteExplorer, TheTwoDistancesOverGroundSayWhichEachIs) {
    TFrameNavInfo *info = Explorer();
    ASSERT_NE(info, nullptr);
    int edits = 0;
    Prompt<TFormNavEdit>([&](TFormNavEdit &form) {
        ++edits;
        form.EditDistance->SetValue(1.25L);
        for (QPushButton *b : form.findChildren<QPushButton *>())
            if (b->text() == QStringLiteral("OK")) QTest::mouseClick(b, Qt::LeftButton);
        return form.result();
    });
    QTest::mouseClick(info->GPSStatus()->DOGButton(), Qt::LeftButton);
    Flush();
    ASSERT_EQ(edits, 1) << "the DOG button opens the distance";
    const double before = Env().Boat->GetDistanceOverGround();
    ASSERT_DOUBLE_EQ(before, 1250.0) << "1.25 km";

    info = FollowFromTheHaven();
    ASSERT_NE(info, nullptr);
    Sail();
    TFrameNavInfoRoute *route = info->RouteBlock();
    ASSERT_TRUE(QTest::qWaitFor([&] { return route->DOG() != QStringLiteral("0 m "); }, testsupport::PatientWaitMs))
        << route->DOG().toStdString();
    INavRouteNavigation *navigation = Env().Boat->GetRouteNavigation();
    ASSERT_NE(navigation, nullptr);
    EXPECT_GT(navigation->GetRouteDistanceOverGround(), 0.0);
    EXPECT_NEAR(Env().Boat->GetDistanceOverGround() - navigation->GetRouteDistanceOverGround(), before, 1e-6);

    const QString routeHint = route->DOGValueLabel()->toolTip();
    const QString totalHint = info->GPSStatus()->DOGValueLabel()->toolTip();
    EXPECT_EQ(routeHint, QStringLiteral("Distance over ground since the route was started"));
    EXPECT_EQ(totalHint, QStringLiteral("Total distance over ground; click to correct it"));
    EXPECT_EQ(info->GPSStatus()->DOGButton()->toolTip(), totalHint);
    shelltest::SwitchLanguage(*Main, QStringLiteral("Deutsch"));
    Flush();
    EXPECT_EQ(route->DOGValueLabel()->toolTip(),
              QStringLiteral("\u00DCber Grund zur\u00FCckgelegte Strecke seit dem Start der Route"));
    EXPECT_EQ(info->GPSStatus()->DOGValueLabel()->toolTip(),
              QStringLiteral("Gesamte \u00FCber Grund zur\u00FCckgelegte Strecke; zum Korrigieren klicken"));
    shelltest::SaveScreenshot(Main->Panel(QStringLiteral("DockablePanelNavInfo")), QStringLiteral("route-explorer-two-dogs"));
}

// Docked beside the chart of a 1600 x 1000 window, with a route followed and sailed and the
// waterway ahead listing its most objects: the explorer lies whole inside the window, and what
// does not fit scrolls.
TEST_F(MainWindowRouteExplorer, DockedItShowsWholeOrScrolls) {
    TFrameNavInfo *info = SailListingTheMostObjects();
    ASSERT_NE(info, nullptr);
    TFrameNavInfoWW *ahead = info->WaterwayAhead();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            int shown = 0;
            for (int slot = 1; slot <= TFrameNavInfoWW::SlotCount; ++slot)
                if (ahead->Line(slot) && ahead->Line(slot)->isVisible()) ++shown;
            return shown >= 6;
        },
        testsupport::PatientWaitMs));
    QDockWidget *panel = Main->Panel(QStringLiteral("DockablePanelNavInfo"));
    ASSERT_NE(panel, nullptr);
    panel->setFloating(false);
    Flush();
    ASSERT_FALSE(panel->isFloating());
    auto *scroll = info->findChild<QScrollArea *>(QStringLiteral("ScrollNavInfo"));
    ASSERT_NE(scroll, nullptr);
    const int content = scroll->widget()->minimumHeight();
    ASSERT_GT(content, 1000) << "the blocks are taller than the window";
    EXPECT_EQ(Main->size(), QSize(1600, 1000)) << "the window does not grow past the screen";
    const QRect inWindow(panel->mapTo(Main.get(), QPoint(0, 0)), panel->size());
    EXPECT_TRUE(Main->rect().contains(inWindow)) << "the panel lies inside the window";
    EXPECT_LT(scroll->viewport()->height(), content);
    ASSERT_TRUE(scroll->verticalScrollBar()->isVisible()) << "what does not fit scrolls";
    EXPECT_EQ(scroll->verticalScrollBar()->maximum(), content - scroll->viewport()->height());
    // The scroll bar stands beside the blocks, not over them.
    EXPECT_GE(scroll->viewport()->width(), scroll->widget()->minimumSizeHint().width());
    shelltest::SaveScreenshot(Main.get(), QStringLiteral("route-explorer-docked"));
    // Scrolled to the end, the GPS block's last line is in view.
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    Flush();
    const QWidget *gps = info->GPSStatus();
    const QRect last(gps->mapTo(scroll->viewport(), QPoint(0, 0)), gps->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(last)) << "the GPS block at the end";
    shelltest::SaveScreenshot(Main.get(), QStringLiteral("route-explorer-docked-scrolled"));
}

namespace {

// The words panels show, and the texts they stand in: every label, button, list entry and hint
// of their blocks, shown or not, and the panels' titles. Figures are no words.
struct TExplorerWords {
    QSet<QString> Words;
    QStringList Texts;
    QStringList Holding(const QSet<QString> &words) const {
        QStringList found;
        for (const QString &t : Texts)
            for (const QString &w : words)
                if (t.split(QRegularExpression(QStringLiteral("\\P{L}+")), Qt::SkipEmptyParts).contains(w)) {
                    found << t;
                    break;
                }
        return found;
    }
};

TExplorerWords PanelWords(const std::vector<QDockWidget *> &panels) {
    TExplorerWords seen;
    const auto add = [&](const QString &text) {
        if (text.isEmpty()) return;
        seen.Texts << text;
        for (const QString &w : text.split(QRegularExpression(QStringLiteral("\\P{L}+")), Qt::SkipEmptyParts)) seen.Words << w;
    };
    for (const QDockWidget *panel : panels) {
        add(panel->windowTitle());
        for (const QWidget *w : panel->findChildren<QWidget *>()) {
            add(w->toolTip());
            if (const auto *label = qobject_cast<const QLabel *>(w)) add(label->text());
            if (const auto *button = qobject_cast<const QAbstractButton *>(w)) add(button->text());
            if (const auto *list = qobject_cast<const QComboBox *>(w))
                for (int i = 0; i < list->count(); ++i) add(list->itemText(i));
        }
    }
    return seen;
}

}  // namespace

// In German, "Navigate to mouse position" chosen from the yacht haven to a place by the marina at
// Dunmeer, the ship on the manual clock (what the panels show stays as it is), the explorer and
// the route info window shown; then the language switched back and forth: each switch shows no
// word of the language before it that the new language did not show when first met, in the
// next-route-point lists, which name the route's target, a place without a name, in the new
// language, as well as in the other boxes.
TEST_F(MainWindowRouteExplorer, ALanguageSwitchLeavesNoWordOfTheLanguageBefore) {
    TReceiverClock clock(QDateTime(QDate(2026, 6, 10), QTime(19, 0), Qt::LocalTime));
    IWptWaypoint *dunmeer = DemoWaypoint(QStringLiteral("Dunmeer Marina"), false);
    ASSERT_NE(dunmeer, nullptr);
    const TGeoPoint *d = dunmeer->GetPosition();
    // The route is followed in German: the lists are filled in German first.
    shelltest::SwitchLanguage(*Main, QStringLiteral("Deutsch"));
    // A little off the marina: a place of no name.
    ASSERT_TRUE(SailFromTheHaven());
    const QPoint at = CentreOn(TGeoPoint{d->Lat - 3e-5, d->Lon});
    QTest::mouseMove(Viewer(), at);
    ASSERT_TRUE(RunChartMenuItem(at, LanguageText(ViewerText::NavigateToMouse)));
    Env().Loop->Advance(2.0f);
    Flush();
    ASSERT_NE(Env().GetActiveRoute(), nullptr) << "the ship follows the route to the place";
    TFrameNavInfo *info = Explorer();
    ASSERT_NE(info, nullptr);
    Main->SetPanelVisible(QStringLiteral("DockablePanelNavInfoRoute"), true);
    for (int i = 0; i < 3; ++i) Env().Loop->Advance(1.0f);
    Flush();
    QDockWidget *panel = Main->Panel(QStringLiteral("DockablePanelNavInfo"));
    QDockWidget *routeInfo = Main->Panel(QStringLiteral("DockablePanelNavInfoRoute"));
    ASSERT_TRUE(panel && panel->isVisible()) << "the explorer is shown";
    ASSERT_TRUE(routeInfo && routeInfo->isVisible()) << "the route info window is shown";
    auto *routeWindow = routeInfo->findChild<TFrameNavRoute *>();
    ASSERT_NE(routeWindow, nullptr);
    // The entries of both next-route-point lists that name a point without a name.
    const auto unnamed = [&] {
        QStringList items;
        for (QComboBox *points : {info->RouteOpenBlock()->PointCombo(), routeWindow->PointCombo()})
            for (int i = 0; i < points->count(); ++i) items << points->itemText(i);
        return items.filter(QRegularExpression(QStringLiteral("^\\d+: <.*>$")));
    };
    const QStringList itemsAtFirst = unnamed();
    ASSERT_EQ(itemsAtFirst.size(), 2) << "both lists name the target, a place without a name";
    ASSERT_TRUE(itemsAtFirst.first().endsWith(QStringLiteral(": <kein Name>"))) << itemsAtFirst.first().toStdString();
    // The hints of the lines ahead, in whichever language they are.
    const auto hints = [&] {
        QStringList any, found;
        for (int32_t language = KvLang::First; language <= KvLang::Last; ++language)
            any << LanguageTextIn(NavInfoWWText::ClickForInfo, language);
        for (const QWidget *w : panel->findChildren<QWidget *>())
            if (any.contains(w->toolTip())) found << w->toolTip();
        return found;
    };
    ASSERT_FALSE(hints().isEmpty()) << "the lines ahead offer their details";
    // German comes before English and before Dutch.
    const char *order[] = {"Deutsch", "English", "Nederlands", "English", "Deutsch", "Nederlands"};
    std::map<QString, QSet<QString>> first;
    TExplorerWords before;
    QString previous;
    for (const char *language : order) {
        const QString name = QString::fromUtf8(language);
        if (!previous.isEmpty()) shelltest::SwitchLanguage(*Main, name);
        Flush();
        const TExplorerWords now = PanelWords({panel, routeInfo});
        if (!first.count(name)) {
            if (!previous.isEmpty()) {
                EXPECT_FALSE((now.Words - before.Words).isEmpty()) << name.toStdString() << " shows words of its own";
            }
            first[name] = now.Words;
        } else {
            const QSet<QString> stale = now.Words & (before.Words - first[name]);
            EXPECT_TRUE(stale.isEmpty()) << previous.toStdString() << " to " << name.toStdString() << ": "
                                         << now.Holding(stale).join(QStringLiteral(" | ")).toStdString();
        }
        for (const QString &item : unnamed())
            EXPECT_TRUE(item.endsWith(QStringLiteral(": ") + LanguageText(NavInfoText::NoName)))
                << previous.toStdString() << " to " << name.toStdString() << ": " << item.toStdString();
        for (const QString &hint : hints())
            EXPECT_EQ(hint.toStdString(), LanguageText(NavInfoWWText::ClickForInfo).toStdString())
                << previous.toStdString() << " to " << name.toStdString();
        shelltest::SaveScreenshot(panel, QStringLiteral("route-explorer-switch-%1-to-%2").arg(previous, name));
        before = now;
        previous = name;
    }
    shelltest::SwitchLanguage(*Main, QStringLiteral("English"));
}

// The ship follows a go-to to a place by the marina at Dunmeer while the skipper has another
// route selected, which the explorer shows; the route window shows the go-to, and so does the
// route table, where the skipper picked it. A switch to German and one to Dutch leave every
// window on the route it showed: the route window and the route table on the followed go-to,
// the explorer on the selected route.
TEST_F(MainWindowRouteExplorer, ALanguageSwitchLeavesEachWindowOnTheRouteItShowed) {
    IWptRoute *other = MarinaRoute("Dunmeer Marina", "Saltmere Yacht Haven");
    ASSERT_NE(other, nullptr);
    IWptWaypoint *dunmeer = DemoWaypoint(QStringLiteral("Dunmeer Marina"), false);
    ASSERT_NE(dunmeer, nullptr);
    const TGeoPoint *d = dunmeer->GetPosition();
    IWptRoute *goTo = NavigateFromTheHavenTo(TGeoPoint{d->Lat - 3e-5, d->Lon});
    ASSERT_NE(goTo, nullptr);
    ASSERT_NE(goTo, other);
    const QString goToName = WptObjectGetName(goTo);
    TFrameNavInfo *info = Explorer();
    ASSERT_NE(info, nullptr);
    Main->SetPanelVisible(QStringLiteral("DockablePanelNavInfoRoute"), true);
    Main->SelectRoute(other);
    // The skipper picks the go-to in the route table's own list, which leaves the selection.
    TFrameRoutes *table = ShowInRouteTable(goTo);
    ASSERT_NE(table, nullptr);
    Env().Loop->Advance(1.0f);
    Flush();
    auto *routeWindow = Main->Panel(QStringLiteral("DockablePanelNavInfoRoute"))->findChild<TFrameNavRoute *>();
    ASSERT_NE(routeWindow, nullptr);
    ASSERT_EQ(Env().SelectedRoute.get(), other) << "the skipper's route is selected";
    ASSERT_EQ(routeWindow->RouteButton()->text(), goToName) << "the route window shows the go-to";
    ASSERT_EQ(table->Route(), goTo) << "the route table shows the go-to";
    for (const char *language : {"Deutsch", "Nederlands"}) {
        SCOPED_TRACE(language);
        shelltest::SwitchLanguage(*Main, QString::fromUtf8(language));
        Env().Loop->Advance(1.0f);
        Flush();
        EXPECT_EQ(Env().GetActiveRoute(), goTo) << "the go-to is still followed";
        EXPECT_EQ(routeWindow->RouteButton()->text(), goToName) << "the route window";
        EXPECT_EQ(routeWindow->ListedRoute(routeWindow->RouteCombo()->currentIndex()), goTo) << "its route list";
        EXPECT_EQ(table->Route(), goTo) << "the route table";
        EXPECT_EQ(Env().SelectedRoute.get(), other) << "the explorer's route stays selected";
    }
    shelltest::SaveScreenshot(Main.get(), QStringLiteral("route-window-after-language-switch"));
    shelltest::SwitchLanguage(*Main, QStringLiteral("English"));
}
