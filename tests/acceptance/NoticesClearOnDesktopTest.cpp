// A skipper's screen with the floating panels of a day out open at once (the Route explorer
// grown by a route plan, a track replayed, the NMEA monitor) when the cross-track alarm goes
// off: the alarm the chart draws stays in sight on the screen as the X server shows it, and
// every panel lies on the chart, clear of the route table docked below it. Checked on a
// desktop of the usual size and on a low laptop screen. The help open when the skipper resets
// the windows stays above the panels that reset shows again. While the route is followed the
// Route explorer, grown by what it tells on the way, stays clear of the route overview docked
// below the chart, title buttons and all; every text it shows lies whole within its line, and
// scrolled to its end it shows its last line, the satellites, whole.
#include "DesktopFirstStart.h"
#include "DesktopSession.h"
#include "Following.h"
#include "RoutePlanning.h"
#include "tests/shell/ShellTestSupport.h"

#include "chartview/FraNavInfo.h"
#include "chartview/FraNavInfoWW.h"
#include "chartview/NavViewerControl.h"
#include "base/controls/KvControls.h"
#include "navenv/FrmHelp.h"
#include "navenv/MarivoNavEnv.h"
#include "shell/FrmMarivo6Main.h"
#include "environment/NotificationCenter.h"

#include <KvLibNav6/KvCharts.h>
#include <KvLibNav6/KvNavBoat.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QDockWidget>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>

namespace {

using acceptance::DesktopScreenShot;
using acceptance::Exposed;
using acceptance::PanelShown;
using acceptance::RouteExplorerShown;
using acceptance::WindowFrame;

const QString RouteExplorer = QStringLiteral("DockablePanelNavInfo");
const QString TrackReplay = QStringLiteral("DockablePanelTrackReplay");
const QString NMEAMonitor = QStringLiteral("DockablePanelNMEA");
constexpr int WaitMs = 20000;

QRect GlobalRect(const QWidget *widget) {
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

QString Describe(const QRect &r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

using shelltest::AlarmRed;

// The alarm's red box as the chart draws it, in the chart's own pixels.
std::vector<QPoint> AlarmPixels(TNavViewerControl &chart) {
    const QImage drawn = chart.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect box = shelltest::AlarmBox(drawn);
    std::vector<QPoint> red;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (AlarmRed(drawn.pixel(x, y))) red.emplace_back(x * chart.width() / drawn.width(), y * chart.height() / drawn.height());
    return red;
}

QList<const QDockWidget *> FloatingPanels(TFormMarivo6Main &main) {
    QList<const QDockWidget *> floating;
    for (const QDockWidget *panel : main.Panels())
        if (panel && panel->isFloating() && panel->isVisible()) floating << panel;
    return floating;
}

// What the screen shows of the alarm's pixels, from 0 to 1.
double AlarmInSight(TNavViewerControl &chart, const std::vector<QPoint> &alarm, const QImage &screen) {
    if (alarm.empty()) return 0.0;
    size_t seen = 0;
    for (const QPoint &p : alarm) {
        const QPoint at = chart.mapToGlobal(p);
        if (screen.rect().contains(at) && AlarmRed(screen.pixel(at))) ++seen;
    }
    return double(seen) / double(alarm.size());
}

// The main window on the screen, and every floating panel clear of the others: wholly on the
// chart (below the menu bar and the toolbars, above the route table), or below the toolbars
// within the window, over the panels docked around the chart, which is where the window puts a
// panel for which the chart has no room left that covers neither another panel nor the
// chart's course and speed box (a low screen with three panels open).
bool PanelsOnTheChart(TFormMarivo6Main &main, QString *why = nullptr) {
    const QRect chart = GlobalRect(main.centralWidget());
    const QRect belowToolbars(QPoint(main.mapToGlobal(QPoint(0, 0)).x(), chart.top()),
                              main.mapToGlobal(QPoint(main.width() - 1, main.height() - 1)));
    const QTreeView *routeTable = acceptance::RouteTable(main);
    const QRect table = routeTable && routeTable->isVisible() ? GlobalRect(routeTable) : QRect();
    if (!main.screen()->availableGeometry().contains(WindowFrame(&main))) {
        if (why)
            *why = QStringLiteral("the main window at %1 (minimum %2x%3) on the screen's %4")
                       .arg(Describe(WindowFrame(&main))).arg(main.minimumSizeHint().width())
                       .arg(main.minimumSizeHint().height()).arg(Describe(main.screen()->availableGeometry()));
        return false;
    }
    for (const QDockWidget *panel : FloatingPanels(main)) {
        const QRect frame = WindowFrame(panel);
        const bool onChart = chart.contains(frame) && !frame.intersects(table);
        if ((onChart || belowToolbars.contains(frame)) &&
            main.screen()->availableGeometry().contains(frame))
            continue;
        if (why)
            *why = QStringLiteral("%1 at %2, chart %3, route table %4")
                       .arg(panel->objectName(), Describe(frame), Describe(chart), Describe(table));
        return false;
    }
    const QList<const QDockWidget *> floating = FloatingPanels(main);
    for (qsizetype i = 0; i < floating.size(); ++i)
        for (qsizetype j = i + 1; j < floating.size(); ++j)
            if (WindowFrame(floating[i]).intersects(WindowFrame(floating[j]))) {
                if (why)
                    *why = QStringLiteral("%1 at %2 overlaps %3 at %4")
                               .arg(floating[i]->objectName(), Describe(WindowFrame(floating[i])),
                                    floating[j]->objectName(), Describe(WindowFrame(floating[j])));
                return false;
            }
    return true;
}

void AlarmWithPanelsOpen(const QString &shot) {
    acceptance::TDesktopFirstStart day(QStringLiteral("desktop-notices-clear"));
    acceptance::TScenarioRun &run = day.Run;
    day.PlanTheDaysRoute();
    run.When(QStringLiteral("the route table lists the planned route"),
             [](TFormMarivo6Main &main) { return acceptance::RouteTablePlanned(main) && RouteExplorerShown(main); },
             [](TFormMarivo6Main &main) {
                 // A track of an earlier day replayed, and the NMEA monitor opened.
                 acceptance::ReplayATrackOfAnEarlierDay(main);
                 acceptance::UserAction(main, "ActionInstrumentsNMEAMonitor")->trigger();
                 // The ship left the route's corridor.
                 main.NavEnv()->PostUserNotification(NavUserNotify::CrossTrackAlarm, QString());
             });
    std::vector<QPoint> alarm;
    run.When(
        QStringLiteral("the panels show and the chart draws the alarm"),
        [&](TFormMarivo6Main &main) {
            if (!RouteExplorerShown(main) || !PanelShown(main.Panel(TrackReplay)) || !PanelShown(main.Panel(NMEAMonitor))) return false;
            alarm = AlarmPixels(*acceptance::Chart(main));
            return alarm.size() > 2000;
        },
        [&](TFormMarivo6Main &main) {
            TNavViewerControl &chart = *acceptance::Chart(main);
            ASSERT_TRUE(main.Panel(RouteExplorer)->isFloating() && main.Panel(TrackReplay)->isFloating());
            // Placed, and grown or cut to the chart, once the window manager has framed them.
            (void)QTest::qWaitFor([&] { return PanelsOnTheChart(main); }, WaitMs);
            QString why;
            EXPECT_TRUE(PanelsOnTheChart(main, &why)) << why.toStdString();
            double seen = 0.0;
            (void)QTest::qWaitFor([&] { return (seen = AlarmInSight(chart, alarm, DesktopScreenShot(shot + QStringLiteral("-alarm")))) > 0.98; }, WaitMs);
            EXPECT_GT(seen, 0.98) << "of the alarm's " << alarm.size() << " pixels the screen shows " << seen;
            for (const QDockWidget *panel : FloatingPanels(main))
                EXPECT_FALSE(WindowFrame(panel).contains(chart.mapToGlobal(alarm.front())))
                    << panel->objectName().toStdString() << " over the alarm";
        });
    // F1, then View -> Reset windows -> Yes: the panels come back, the help stays on top.
    run.When(QStringLiteral("the alarm is in sight"), RouteExplorerShown, [&](TFormMarivo6Main &main) {
        QTest::keyClick(main.windowHandle(), Qt::Key_F1);
        ASSERT_TRUE(QTest::qWaitFor([] { return Exposed(GetHelpManager().HelpWindow()); }, WaitMs));
        QAction *reset = main.MenuItem("MenuItemViewResetPanels");
        ASSERT_TRUE(reset && reset->isEnabled());
        reset->trigger();
        TFormHelp *help = GetHelpManager().HelpWindow();
        ASSERT_NE(help, nullptr);
        const QDockWidget *explorer = main.Panel(RouteExplorer);
        const auto helpAbove = [&] {
            const std::vector<quint64> order = acceptance::StackingOrder();
            const int atHelp = acceptance::StackPosition(order, help->winId());
            return atHelp >= 0 && atHelp > acceptance::StackPosition(order, explorer->winId());
        };
        (void)QTest::qWaitFor([&] { return main.LayoutReady() && Exposed(explorer) && helpAbove(); }, WaitMs);
        DesktopScreenShot(shot + QStringLiteral("-help-after-reset-windows"));
        ASSERT_TRUE(Exposed(explorer) && explorer->isFloating());
        EXPECT_TRUE(helpAbove()) << "the help lies above the Route explorer";
        QString why;
        EXPECT_TRUE(PanelsOnTheChart(main, &why)) << why.toStdString();
        help->close();
    });
    day.CloseAndRun();
}

// The parts of the explorer's blocks that reach beyond the width the panel shows of them.
QStringList CutAtTheRight(TFrameNavInfo &info) {
    QStringList cut;
    const auto *scroll = info.findChild<QScrollArea *>(QStringLiteral("ScrollNavInfo"));
    if (!scroll || !scroll->widget()) return {QStringLiteral("no scrolled blocks")};
    const QWidget *shown = scroll->viewport(), *blocks = scroll->widget();
    for (const QWidget *part : blocks->findChildren<QWidget *>()) {
        if (!part->isVisibleTo(blocks) || part->width() <= 1) continue;
        const QRect r(part->mapTo(shown, QPoint(0, 0)), part->size());
        if (r.right() >= shown->width())
            cut << QStringLiteral("%1 %2 in %3 to %4 of %5")
                       .arg(QLatin1String(part->metaObject()->className()), part->objectName(),
                            QLatin1String(part->parentWidget()->metaObject()->className()))
                       .arg(r.right())
                       .arg(shown->width());
    }
    return cut;
}

// The one-line texts of the explorer's blocks that their labels show only in part: a label
// that cannot show its whole text ends it with "…" and gives the whole as its hint.
QStringList TextsCut(TFrameNavInfo &info) {
    QStringList cut;
    for (const QLabel *label : info.findChildren<QLabel *>()) {
        if (!label->isVisibleTo(&info) || label->wordWrap() || label->text().isEmpty() || label->text().contains(u'\n'))
            continue;
        const auto *elided = qobject_cast<const TLabelEx *>(label);
        const QString shown = elided ? elided->DisplayedText() : label->text();
        if (label->fontMetrics().horizontalAdvance(shown) > label->contentsRect().width())
            cut << QStringLiteral("\"%1\" in %2 px").arg(shown).arg(label->contentsRect().width());
        else if (shown != label->text() && label->toolTip() != label->text())
            cut << QStringLiteral("\"%1\" without the whole as hint").arg(shown);
    }
    return cut;
}

// The satellites line of the GPS block, the explorer's last, scrolled to the end when the
// blocks scroll: its whole height within the part of the panel that shows.
QString SatLineCut(TFrameNavInfo &info) {
    auto *scroll = info.findChild<QScrollArea *>(QStringLiteral("ScrollNavInfo"));
    const QWidget *sat = info.findChild<QWidget *>(QStringLiteral("PanelSAT"));
    if (!scroll || !sat || !sat->isVisibleTo(&info)) return QStringLiteral("no satellites line");
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    QApplication::processEvents();
    const QRect line(sat->mapTo(scroll->viewport(), QPoint(0, 0)), sat->size());
    if (scroll->viewport()->rect().contains(line)) return {};
    return QStringLiteral("the satellites line at %1 in the %2 shown").arg(Describe(line), Describe(scroll->viewport()->rect()));
}

// The route planned, the own ship set at the yacht haven and the route sailed with the
// simulator; the skipper lists the most objects the waterway-ahead block offers. For a stretch
// of the way, every look at the screen finds the Route explorer on the chart and clear of the
// route overview docked below it, its title and buttons included.
void ExplorerWhileFollowing(const QString &shot) {
    acceptance::TDesktopFirstStart day(QStringLiteral("desktop-explorer-following"));
    acceptance::TScenarioRun &run = day.Run;
    day.PlanTheDaysRoute();
    run.When(QStringLiteral("the route table lists the planned route"),
             [](TFormMarivo6Main &main) { return acceptance::RouteTablePlanned(main) && RouteExplorerShown(main); },
             [&](TFormMarivo6Main &main) { acceptance::SetShipAt(main, day.Haven()); });
    run.WhenReady(QStringLiteral("start the route, sail with the simulator"),
                  [](TFormMarivo6Main &main) { acceptance::SailTheRouteWithTheSimulator(main, acceptance::SixKnots); });
    const auto waterwayAhead = [](TFormMarivo6Main &main) -> TFrameNavInfoWW * {
        auto *info = main.Panel(RouteExplorer)->findChild<TFrameNavInfo *>();
        return info && info->WaterwayAhead() && info->WaterwayAhead()->isVisible() ? info->WaterwayAhead() : nullptr;
    };
    run.When(
        QStringLiteral("the Route explorer tells of the waterway ahead"),
        [&](TFormMarivo6Main &main) {
            return RouteExplorerShown(main) && main.NavEnv()->Boat->GetNavigationState() != 0 && waterwayAhead(main);
        },
        [&](TFormMarivo6Main &main) {
            QComboBox *count = waterwayAhead(main)->CountCombo();
            ASSERT_GT(count->count(), 0);
            count->setCurrentIndex(count->count() - 1);
            emit count->activated(count->count() - 1);
            const QDockWidget *explorer = main.Panel(RouteExplorer);
            const QDockWidget *overview = main.Panel(QStringLiteral("DockablePanelRoute"));
            ASSERT_TRUE(explorer->isFloating());
            ASSERT_TRUE(overview && overview->isVisible() && !overview->isFloating()) << "the route overview is docked";
            const auto clear = [&](QString *why) {
                if (!PanelsOnTheChart(main, why)) return false;
                const QRect frame = WindowFrame(explorer), docked = GlobalRect(overview);
                if (!frame.intersects(docked)) return true;
                if (why) *why = QStringLiteral("the Route explorer at %1 over the route overview at %2").arg(Describe(frame), Describe(docked));
                return false;
            };
            // Placed again as it grows, once the window manager has framed it.
            (void)QTest::qWaitFor([&] { return clear(nullptr); }, WaitMs);
            QString why;
            EXPECT_TRUE(clear(&why)) << why.toStdString();
            // Ten seconds of the way, with the lines of the explorer changing as the ship sails.
            int looks = 0, overlaps = 0;
            QElapsedTimer sailed;
            sailed.start();
            while (sailed.elapsed() < 10000) {
                QTest::qWait(200);
                ++looks;
                if (!clear(&why) && overlaps++ == 0)
                    DesktopScreenShot(shot + QStringLiteral("-explorer-over-the-route-overview"));
            }
            DesktopScreenShot(shot + QStringLiteral("-explorer-while-following"));
            acceptance::Screenshot(main.Panel(RouteExplorer), shot + QStringLiteral("-explorer-contents"));
            TFrameNavInfo &info = *main.Panel(RouteExplorer)->findChild<TFrameNavInfo *>();
            EXPECT_EQ(CutAtTheRight(info).join(QStringLiteral("; ")).toStdString(), "")
                << "every part of the explorer within its width";
            EXPECT_EQ(TextsCut(info).join(QStringLiteral("; ")).toStdString(), "");
            EXPECT_EQ(shelltest::TextsClipped(info.findChild<QScrollArea *>(QStringLiteral("ScrollNavInfo"))->widget())
                          .join(QStringLiteral("; "))
                          .toStdString(),
                      "")
                << "every text of the explorer whole, to the foot of its lines";
            EXPECT_EQ(SatLineCut(info).toStdString(), "");
            acceptance::Screenshot(main.Panel(RouteExplorer), shot + QStringLiteral("-explorer-scrolled-to-the-end"));
            EXPECT_EQ(overlaps, 0) << "of " << looks << " looks; the last: " << why.toStdString();
            EXPECT_GT(main.NavEnv()->Boat->GetNavigationState(), 0) << "still following";
        });
    day.CloseAndRun();
}

bool AlarmSoundOn(TFormMarivo6Main &main) {
    for (const kv::TNotificationItem &item : kv::NotificationCenterItems(main.NavEnv()->NotificationCenter))
        if (item.Kind == NavUserNotify::CrossTrackAlarm) return item.SoundOn;
    return false;
}

// The windows reset, then an S-57 pick whose report docks left of the chart and narrows it:
// the cross-track alarm, drawn at the narrower chart's centre, shows whole on the screen and
// its sound button takes the skipper's click, with the Route explorer floating beside it.
void AlarmBesideThePickReport(const QString &shot) {
    acceptance::TDesktopFirstStart day(QStringLiteral("desktop-alarm-pick-report"));
    acceptance::TScenarioRun &run = day.Run;
    day.PlanTheDaysRoute();
    run.When(QStringLiteral("the route table lists the planned route"),
             [](TFormMarivo6Main &main) { return acceptance::RouteTablePlanned(main) && RouteExplorerShown(main); },
             [](TFormMarivo6Main &main) {
                 QAction *reset = main.MenuItem("MenuItemViewResetPanels");
                 ASSERT_TRUE(reset && reset->isEnabled());
                 reset->trigger();
             });
    const QString pickReport = QStringLiteral("DockablePanelLinkDetails");
    run.When(
        QStringLiteral("the windows are reset"),
        [](TFormMarivo6Main &main) { return main.LayoutReady() && RouteExplorerShown(main); },
        [&](TFormMarivo6Main &main) {
            ASSERT_TRUE(main.Panel(RouteExplorer)->isFloating());
            TNavViewerControl &chart = *acceptance::Chart(main);
            IChartManager *charts = main.NavEnv()->ChartManager;
            ASSERT_GT(charts->GetChartCount(), 0);
            chart.ZoomToS57Chart(charts->GetChart(0));
            chart.SetS57PickEnabled(true);
            const QPoint centre(chart.width() / 2, chart.height() / 2);
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    QTest::mouseClick(&chart, Qt::LeftButton, {}, centre);
                    return main.PanelShown(pickReport) && main.Panel(pickReport)->isVisible();
                },
                WaitMs));
            const QDockWidget *report = main.Panel(pickReport);
            ASSERT_FALSE(report->isFloating()) << "the pick report docks";
            EXPECT_LT(GlobalRect(report).center().x(), GlobalRect(main.centralWidget()).left()) << "left of the chart";
            main.NavEnv()->PostUserNotification(NavUserNotify::CrossTrackAlarm, QString());
        });
    std::vector<QPoint> alarm;
    run.When(
        QStringLiteral("the chart draws the alarm"),
        [&](TFormMarivo6Main &main) {
            if (!RouteExplorerShown(main)) return false;
            alarm = AlarmPixels(*acceptance::Chart(main));
            return alarm.size() > 2000;
        },
        [&](TFormMarivo6Main &main) {
            TNavViewerControl &chart = *acceptance::Chart(main);
            const QDockWidget *explorer = main.Panel(RouteExplorer);
            ASSERT_TRUE(explorer->isFloating());
            QRect box;
            for (const QPoint &p : alarm) box |= QRect(chart.mapToGlobal(p), QSize(1, 1));
            // The sound button sits at the box's right end, inside its padding.
            const QPoint sound(box.right() - 18, box.center().y());
            const auto clear = [&] {
                for (const QDockWidget *panel : FloatingPanels(main))
                    if (WindowFrame(panel).intersects(box)) return false;
                return true;
            };
            (void)QTest::qWaitFor(clear, WaitMs);
            double seen = 0.0;
            (void)QTest::qWaitFor([&] { return (seen = AlarmInSight(chart, alarm, DesktopScreenShot(shot + QStringLiteral("-alarm")))) > 0.98; }, WaitMs);
            EXPECT_GT(seen, 0.98) << "of the alarm's " << alarm.size() << " pixels the screen shows " << seen;
            for (const QDockWidget *panel : FloatingPanels(main))
                EXPECT_FALSE(WindowFrame(panel).intersects(box))
                    << panel->objectName().toStdString() << " at " << Describe(WindowFrame(panel)).toStdString()
                    << " over the alarm at " << Describe(box).toStdString();
            QString why;
            EXPECT_TRUE(PanelsOnTheChart(main, &why)) << why.toStdString();
            ASSERT_TRUE(AlarmSoundOn(main));
            const QPoint at = chart.mapFromGlobal(sound);
            QTest::mouseMove(&chart, at);
            // The button as the screen shows it, before and after the click.
            const QRect button(sound - QPoint(16, 16), QSize(32, 32));
            const QImage sounding = DesktopScreenShot(shot + QStringLiteral("-alarm")).copy(button);
            QTest::mouseClick(&chart, Qt::LeftButton, {}, at);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !AlarmSoundOn(main); }, WaitMs)) << "the sound button muted the alarm";
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return DesktopScreenShot(shot + QStringLiteral("-alarm-muted")).copy(button) != sounding; }, WaitMs))
                << "the screen shows the button silenced";
        });
    day.CloseAndRun();
}

}  // namespace

TEST(Desktop, AlarmStaysClearOfTheRouteExplorerBesideADockedPickReportAt1280x800) {
    acceptance::RunOnOwnDesktop(1280, 800, [] { AlarmBesideThePickReport(QStringLiteral("7-1280x800")); });
}

TEST(Desktop, AlarmStaysInSightWithFloatingPanelsOpenAt1600x1000) {
    acceptance::RunOnOwnDesktop(1600, 1000, [] { AlarmWithPanelsOpen(QStringLiteral("5-1600x1000")); });
}

TEST(Desktop, AlarmStaysInSightWithFloatingPanelsOpenAt1280x800) {
    acceptance::RunOnOwnDesktop(1280, 800, [] { AlarmWithPanelsOpen(QStringLiteral("5-1280x800")); });
}

TEST(Desktop, RouteExplorerStaysClearOfTheRouteOverviewWhileFollowingAt1600x1000) {
    acceptance::RunOnOwnDesktop(1600, 1000, [] { ExplorerWhileFollowing(QStringLiteral("6-1600x1000")); });
}

TEST(Desktop, RouteExplorerStaysClearOfTheRouteOverviewWhileFollowingAt1280x800) {
    acceptance::RunOnOwnDesktop(1280, 800, [] { ExplorerWhileFollowing(QStringLiteral("6-1280x800")); });
}
