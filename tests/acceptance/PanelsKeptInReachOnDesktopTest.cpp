// Floating panels stay where the skipper can reach them: the Route explorer that its scroll bar
// widens at the screen's edge keeps its title buttons on the screen, through a switch of
// language too; a panel left over the chart's alarms comes back once below them, then where
// it came back.
#include "DesktopFirstStart.h"
#include "DesktopSession.h"
#include "RoutePlanning.h"
#include "tests/shell/MainWindowScope.h"

#include "chartview/FraNavInfo.h"
#include "chartview/NavNoticeBand.h"
#include "chartview/NavViewerControl.h"
#include "shell/FrmMarivo6Main.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDockWidget>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QTest>

#include <algorithm>

namespace {

using acceptance::PanelShown;
using acceptance::RouteExplorerShown;
using acceptance::WindowFrame;

constexpr int WaitMs = 20000;
const QString RouteExplorer = QStringLiteral("DockablePanelNavInfo");
const QString ChartInformation = QStringLiteral("DockablePanelChartInfo");

QString Describe(const QRect &r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QRect ChartOf(TFormMarivo6Main &main) {
    return {main.centralWidget()->mapToGlobal(QPoint(0, 0)), main.centralWidget()->size()};
}

// The panel's frame, title buttons and all, on the screen, and on the chart where asked: once
// the panel is as wide as its content asks (a switch of language relays it out a moment after)
// and the window manager has framed it where the program moved it, which it does in its own
// time. The screen as it shows the panel then is saved as <build>/acceptance/<shot>.png.
void ExpectInReach(TFormMarivo6Main &main, QDockWidget *panel, const char *when, bool onChart,
                   const QString &shot = QString()) {
    ASSERT_TRUE(panel && panel->isFloating());
    const QRect screen = main.screen()->availableGeometry();
    const auto inReach = [&] {
        const QRect frame = WindowFrame(panel);
        return PanelShown(panel) && panel->width() >= panel->minimumSizeHint().width() && screen.contains(frame) &&
               (!onChart || ChartOf(main).contains(frame));
    };
    (void)QTest::qWaitFor(inReach, WaitMs);
    if (!shot.isEmpty()) {
        // The screen shows the panel once it has painted itself at its new size and place.
        (void)QTest::qWaitFor(
            [&] {
                return acceptance::WidgetOnScreen(QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                                                  panel) >= 0.95;
            },
            WaitMs);
        acceptance::DesktopScreenShot(shot);
    }
    const QRect frame = WindowFrame(panel);
    EXPECT_TRUE(PanelShown(panel)) << panel->objectName().toStdString() << " " << when << " is not framed: "
                                   << acceptance::WindowFacts(panel).toStdString();
    EXPECT_TRUE(screen.contains(frame)) << panel->objectName().toStdString() << " " << when << " at "
                                        << Describe(frame).toStdString() << ", screen " << Describe(screen).toStdString();
    if (onChart) {
        EXPECT_TRUE(ChartOf(main).contains(frame))
            << panel->objectName().toStdString() << " " << when << " at " << Describe(frame).toStdString() << ", chart "
            << Describe(ChartOf(main)).toStdString();
    }
}

// At 1280 x 800 the skipper narrows the explorer as far as it goes and drags it to the screen's
// right edge, which lies past the chart's by the window's border. Routes -> Route overview
// docks the overview below the chart: the chart is lower, the explorer's blocks scroll, and the
// scroll bar beside them widens the explorer by its width.
void ExplorerWidenedAtTheScreensEdge() {
    ASSERT_EQ(acceptance::WindowManagerName(), QStringLiteral("Openbox"));
    acceptance::TDesktopFirstStart day(QStringLiteral("desktop-explorer-edge"));
    day.Run.When(QStringLiteral("the Route explorer shows"), RouteExplorerShown, [](TFormMarivo6Main &main) {
        QDockWidget *explorer = main.Panel(RouteExplorer);
        ASSERT_TRUE(explorer->isFloating());
        const QRect screen = main.screen()->availableGeometry();
        const int least = explorer->minimumSizeHint().width();
        explorer->resize(least, explorer->height());
        ASSERT_TRUE(QTest::qWaitFor([&] { return explorer->width() == least; }, WaitMs));
        explorer->move(screen.right() + 1 - WindowFrame(explorer).width(), WindowFrame(explorer).top());
        ASSERT_TRUE(QTest::qWaitFor([&] { return WindowFrame(explorer).right() == screen.right(); }, WaitMs))
            << Describe(WindowFrame(explorer)).toStdString();
        ASSERT_GT(WindowFrame(explorer).right(), ChartOf(main).right()) << "the window fills the screen";

        acceptance::UserAction(main, "ActionRouteOverview")->trigger();
        const QDockWidget *overview = main.Panel(QStringLiteral("DockablePanelRoute"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return overview->isVisible() && !overview->isFloating(); }, WaitMs));
        ASSERT_TRUE(QTest::qWaitFor([&] { return explorer->width() > least; }, WaitMs))
            << "the scroll bar never widened the explorer: " << Describe(WindowFrame(explorer)).toStdString()
            << ", chart " << Describe(ChartOf(main)).toStdString();
        ExpectInReach(main, explorer, "widened by its scroll bar", true, QStringLiteral("explorer-widened-1280"));

        for (const QString &language : {QStringLiteral("Deutsch"), QStringLiteral("English")}) {
            shelltest::SwitchLanguage(main, language);
            ExpectInReach(main, explorer, qPrintable(QStringLiteral("in ") + language), true);
        }
    });
    day.CloseAndRun();
}

// The skipper opens Chart information (Ctrl+I) and leaves it floating over the top of the chart,
// where the chart draws its alarms. The next start shows it straight below, where it hides no
// alarm, as wide and as tall as it was left; the start after that where that one showed it.
void ChartInformationLeftOverTheChartsTop() {
    ASSERT_EQ(acceptance::WindowManagerName(), QStringLiteral("Openbox"));
    acceptance::TDesktopFirstStart day(QStringLiteral("desktop-panel-left"));
    QRect left;
    day.Run.When(QStringLiteral("the Route explorer shows"), RouteExplorerShown, [&](TFormMarivo6Main &main) {
        QDockWidget *info = main.Panel(ChartInformation);
        ASSERT_TRUE(info);
        ASSERT_FALSE(main.PanelShown(ChartInformation));
        acceptance::UserAction(main, "ActionChartInformation")->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return info->isVisible(); }, WaitMs));
        // It docks beside the chart; its title's float button lets it float.
        auto *floatButton = info->findChild<QAbstractButton *>(QStringLiteral("qt_dockwidget_floatbutton"));
        ASSERT_TRUE(floatButton && floatButton->isVisible());
        QTest::mouseClick(floatButton, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return info->isFloating() && PanelShown(info); }, WaitMs));
        // Floated, it is as tall as it was docked: the skipper makes it shorter.
        info->resize(info->width(), 320);
        ASSERT_TRUE(QTest::qWaitFor([&] { return info->height() == 320; }, WaitMs));
        const QRect chart = ChartOf(main);
        const QPoint target(chart.center().x() - WindowFrame(info).width() / 2, chart.top() + 18);
        info->move(target);
        ASSERT_TRUE(QTest::qWaitFor([&] { return WindowFrame(info).topLeft() == target; }, WaitMs))
            << Describe(WindowFrame(info)).toStdString();
        // Stored by the move's event, which the wait above has seen delivered.
        ASSERT_TRUE(chart.contains(WindowFrame(info))) << Describe(WindowFrame(info)).toStdString();
        left = WindowFrame(info);
    });
    day.CloseAndRun();
    ASSERT_FALSE(left.isNull());
    QRect shown;
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        acceptance::TScenarioRun again;
        again.When(QStringLiteral("Chart information shows again"),
                   [](TFormMarivo6Main &main) {
                       const QDockWidget *info = main.Panel(ChartInformation);
                       return RouteExplorerShown(main) && info && PanelShown(info);
                   },
                   [&](TFormMarivo6Main &main) {
                       const QDockWidget *info = main.Panel(ChartInformation);
                       const QRect frame = WindowFrame(info);
                       if (start == 1) {
                           acceptance::DesktopScreenShot(QStringLiteral("chart-information-again"));
                           EXPECT_EQ(frame.left(), left.left()) << Describe(frame).toStdString();
                           EXPECT_EQ(frame.size(), left.size()) << Describe(frame).toStdString();
                           EXPECT_GT(frame.top(), left.top()) << "left over the alarms: " << Describe(frame).toStdString();
                           EXPECT_TRUE(ChartOf(main).contains(frame)) << Describe(frame).toStdString();
                           shown = frame;
                       } else {
                           EXPECT_EQ(Describe(frame).toStdString(), Describe(shown).toStdString());
                       }
                   });
        day.CloseAndRunAgain(again);
    }
}

// Routes -> Route overview, which docks the route table below the chart or takes it away; the
// explorer's height once the chart is as high as it was with the table docked, or gone, before
// (the explorer's height follows the chart's).
int ExplorerHeightWithTheRouteTable(TFormMarivo6Main &main, bool shown, int chartHeight) {
    const QDockWidget *table = main.Panel(QStringLiteral("DockablePanelRoute"));
    const QWidget *chart = main.centralWidget();
    acceptance::UserAction(main, "ActionRouteOverview")->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return table->isVisible() == shown && chart->height() == chartHeight; }, WaitMs))
        << "the route table " << (shown ? "docked" : "gone") << ", the chart " << chart->height() << " px high, not "
        << chartHeight;
    // The explorer as high as the chart left it and as wide as its blocks ask (with a scroll bar
    // beside them, or none), framed by the window manager.
    const QDockWidget *explorer = main.Panel(RouteExplorer);
    const auto *info = explorer->findChild<TFrameNavInfo *>();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return info->height() == info->Dock().AppliedHeight() &&
                   explorer->width() >= explorer->minimumSizeHint().width() && PanelShown(explorer);
        },
        WaitMs))
        << "the explorer " << info->height() << " px high, the chart left it " << info->Dock().AppliedHeight();
    return info->Dock().AppliedHeight();
}

// Puts a floating panel in the state a busy window manager leaves it in: moved while the
// manager had it in a frame of 1 x 1 (the frame's margins below zero), then framed without a
// move. Its window knows the frame drawn now; its widget keeps the frame of 1 x 1. A resize of
// the panel on the way (its lines laid out anew) has the widget read the frame again: it
// starts over. False when the state did not come.
bool LeftInAFrameOf1x1(QDockWidget *panel) {
    QSize tinyFor;  // the size the frame of 1 x 1 was announced for; none once the drawn one is
    const auto announceTiny = [&] {
        tinyFor = panel->size();
        EXPECT_TRUE(acceptance::AnnounceFrame(panel, QMargins(0, 0, 1 - tinyFor.width(), 1 - tinyFor.height())));
    };
    return QTest::qWaitFor(
        [&] {
            const bool widgetTiny = panel->frameGeometry().size() == QSize(1, 1);
            if (tinyFor.isEmpty()) {
                if (widgetTiny) return PanelShown(panel);
                announceTiny();
            } else if (panel->size() != tinyFor) {
                announceTiny();
            } else if (WindowFrame(panel).size() == QSize(1, 1)) {
                if (!widgetTiny) {
                    panel->move(panel->pos() - QPoint(1, 0));
                } else {
                    tinyFor = QSize();
                    EXPECT_TRUE(acceptance::AnnounceFrame(panel, QMargins()));
                }
            }
            return false;
        },
        WaitMs);
}

// Where the chart draws its alarms, on the screen.
QRect AlarmsOf(TFormMarivo6Main &main) {
    const QWidget *chart = acceptance::Chart(main);
    return NoticeBandOn(chart->size(), TFormScaled::ScaleValue(8, main.ScreenDpi())).translated(chart->mapToGlobal(QPoint(0, 0)));
}

// At 1024 x 700, after a route plan, the Route explorer is too wide to stand beside the chart's
// alarms, and its lines scroll on the chart below them. A busy window manager had it in a frame
// of 1 x 1 while it moved (LeftInAFrameOf1x1). The route table docked below the chart makes the
// chart lower: the explorer takes as much of it as it does with its frame read right, not more
// even for a moment (judged 1 px wide, it would stand beside the alarms and take the chart's
// whole height), shows its lines, not its title bar alone, and lies below the alarms.
void ExplorerLeftInALateFrame() {
    ASSERT_EQ(acceptance::WindowManagerName(), QStringLiteral("Openbox"));
    acceptance::TDesktopFirstStart day(QStringLiteral("desktop-explorer-late-frame"));
    day.PlanTheDaysRoute();
    day.Run.When(
        QStringLiteral("the route table lists the planned route"),
        [](TFormMarivo6Main &main) { return acceptance::RouteTablePlanned(main) && RouteExplorerShown(main); },
        [](TFormMarivo6Main &main) {
            QDockWidget *explorer = main.Panel(RouteExplorer);
            ASSERT_TRUE(explorer->isFloating());
            const QWidget *chart = main.centralWidget();
            const int low = chart->height();
            acceptance::UserAction(main, "ActionRouteOverview")->trigger();
            ASSERT_TRUE(QTest::qWaitFor([&] { return chart->height() > low; }, WaitMs)) << "the route table taken away";
            const int high = chart->height();
            const int framedRight = ExplorerHeightWithTheRouteTable(main, true, low);
            ASSERT_FALSE(FitsBesideNoticeBand(chart->size(), TFormScaled::ScaleValue(8, main.ScreenDpi()),
                                              WindowFrame(explorer).width()))
                << "the explorer, " << WindowFrame(explorer).width() << " px wide, stands beside the alarms of a chart "
                << chart->width() << " px wide";
            ASSERT_LT(framedRight, ExplorerHeightWithTheRouteTable(main, false, high))
                << "the explorer's lines scroll on the lower chart";

            ASSERT_TRUE(LeftInAFrameOf1x1(explorer))
                << "the widget's frame " << Describe(explorer->frameGeometry()).toStdString() << ", the window's "
                << Describe(WindowFrame(explorer)).toStdString();

            // Every height the explorer's lines are given on the way, a moment's too.
            int tallest = 0;
            const acceptance::TEventWatch resized(explorer->findChild<TFrameNavInfo *>(), QEvent::Resize, [&](QEvent &event) {
                const auto &resize = static_cast<const QResizeEvent &>(event);
                if (resize.size().height() != resize.oldSize().height()) tallest = std::max(tallest, resize.size().height());
            });
            EXPECT_EQ(ExplorerHeightWithTheRouteTable(main, true, low), framedRight);
            EXPECT_LE(tallest, framedRight) << "the explorer grew past the room below the alarms for a moment";
            ExpectInReach(main, explorer, "after the frame of 1 x 1", true, QStringLiteral("explorer-late-frame"));
            EXPECT_GT(WindowFrame(explorer).height(), framedRight)
                << "the explorer shows its lines, not its title bar alone: " << Describe(WindowFrame(explorer)).toStdString();
            EXPECT_FALSE(WindowFrame(explorer).intersects(AlarmsOf(main)))
                << "the explorer at " << Describe(WindowFrame(explorer)).toStdString() << " over the alarms at "
                << Describe(AlarmsOf(main)).toStdString();
        });
    day.CloseAndRun();
}

}  // namespace

TEST(Desktop, TheRouteExplorerLeftInALateFrameTakesTheRoomBelowTheAlarmsOfALowerChart) {
    acceptance::RunOnOwnDesktop(1024, 700, ExplorerLeftInALateFrame);
}

TEST(Desktop, AnExplorerWidenedAtTheScreensEdgeKeepsItsTitleButtonsOnTheScreen) {
    acceptance::RunOnOwnDesktop(1280, 800, ExplorerWidenedAtTheScreensEdge);
}

TEST(Desktop, APanelLeftOverTheChartsAlarmsComesBackBelowThemOnceThenStays) {
    acceptance::RunOnOwnDesktop(1600, 1000, ChartInformationLeftOverTheChartsTop);
}
