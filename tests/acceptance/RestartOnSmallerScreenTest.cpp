// The skipper ran the program on a large screen, with the main window spread over it, and
// starts it again on a laptop's smaller screen: the window comes back inside the screen's work
// area, title buttons and status bar within reach. On the screen it was left on, the window
// keeps the size it had. The floating panels the large screen left beside the chart's alarms
// come back wholly on the smaller screen's chart, clear of them, the Route explorer's lines
// within reach.
#include "DesktopFirstStart.h"
#include "DesktopSession.h"
#include "FirstStart.h"
#include "Following.h"
#include "RoutePlanning.h"
#include "ScenarioRun.h"
#include "TestSupport.h"

#include "base/registry/KvRegistry.h"
#include "base/settings/KvRegDesktop.h"
#include "chartview/FraNavInfo.h"
#include "chartview/FraNavInfoGPSStatus.h"
#include "chartview/FraNavInfoRoute.h"
#include "chartview/FraNavInfoRouteOpen.h"
#include "chartview/FraNavInfoWW.h"
#include "chartview/NavChartBoxes.h"
#include "chartview/NavNoticeBand.h"
#include "chartview/NavViewerControl.h"
#include "environment/NotificationCenter.h"
#include "navenv/MarivoNavEnv.h"
#include "routes/FrmTrackManager.h"
#include "routes/TrackManagerModel.h"
#include "shell/FrmMarivo6Main.h"

#include <KvLibNav6/KvLib.h>
#include <KvLibNav6/KvNavBoat.h>
#include <KvLibNav6/KvTracks.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>

#include <string_view>

namespace {

QString Describe(const QRect &r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The main window's place as a run on a 1600 x 1000 desktop left it.
const QRect LeftOnTheLargeScreen(10, 28, 1580, 964);

void StoreTheLargeScreensPlace() {
    int32_t err = 0;
    const QString key = QStringLiteral("Window");
    RegWriteInteger(GetAppReg(), AppRegRoot::Product, key, RegName(u"Left"), LeftOnTheLargeScreen.x(), err);
    RegWriteInteger(GetAppReg(), AppRegRoot::Product, key, RegName(u"Top"), LeftOnTheLargeScreen.y(), err);
    RegWriteInteger(GetAppReg(), AppRegRoot::Product, key, RegName(u"Width"), LeftOnTheLargeScreen.width(), err);
    RegWriteInteger(GetAppReg(), AppRegRoot::Product, key, RegName(u"Height"), LeftOnTheLargeScreen.height(), err);
    RegWriteInteger(GetAppReg(), AppRegRoot::Product, key, RegName(u"State"), 0, err);
    ASSERT_EQ(err, 0);
}

void RestartWithTheLargeScreensPlace(const QString &shot) {
    ASSERT_EQ(acceptance::WindowManagerName(), QStringLiteral("Openbox"));
    acceptance::TFirstStart machine(QStringLiteral("restart-") + shot);
    int asked = 0;
    auto oldLanguage = TFormLanguage::SetPrompter(acceptance::PickLanguage(QStringLiteral("English"), &asked));
    {
        acceptance::TScenarioRun first;
        first.WhenReady(QStringLiteral("the first start is through"), [](TFormMarivo6Main &) {});
        first.Close();
        ASSERT_EQ(first.Run(machine.Options), 0);
    }
    StoreTheLargeScreensPlace();
    acceptance::TScenarioRun run;
    run.When(
        QStringLiteral("the main window is framed by the window manager"),
        [](TFormMarivo6Main &main) {
            return acceptance::Exposed(&main) && acceptance::Framed(&main) &&
                   !QGuiApplication::modalWindow();
        },
        [&](TFormMarivo6Main &main) {
            const QRect available = main.screen()->availableGeometry();
            const bool largeScreen = available.contains(LeftOnTheLargeScreen.marginsAdded(QMargins(0, 28, 0, 8)));
            EXPECT_TRUE(QTest::qWaitFor([&] { return available.contains(acceptance::WindowFrame(&main)); },
                                        testsupport::PatientWaitMs))
                << "frame " << Describe(acceptance::WindowFrame(&main)).toStdString() << " on the work area "
                << Describe(available).toStdString();
            if (largeScreen)
                EXPECT_EQ(main.size(), LeftOnTheLargeScreen.size()) << "the size it was left with";
            else
                EXPECT_GE(main.width() * main.height(), available.width() * available.height() * 8 / 10)
                    << "as large as the screen allows: " << Describe(main.geometry()).toStdString();
            EXPECT_FALSE(main.isMaximized());
            const QRect status(main.statusBar()->mapToGlobal(QPoint(0, 0)), main.statusBar()->size());
            EXPECT_TRUE(available.contains(status)) << "the status bar " << Describe(status).toStdString();
            acceptance::Screenshot(&main, QStringLiteral("restart-") + shot);
            acceptance::DesktopScreenShot(QStringLiteral("restart-desktop-") + shot);
        });
    run.Close();
    EXPECT_EQ(run.Run(machine.Options), 0);
    TFormLanguage::SetPrompter(std::move(oldLanguage));
    EXPECT_EQ(asked, 1) << "the language is asked at the first start only";
}

const QString RouteExplorer = QStringLiteral("DockablePanelNavInfo");

// Where a 1600 x 1000 screen left the Route explorer after a route plan: left of the chart's
// alarms and notices, below the toolbars, as tall as its lines asked there.
void StoreTheLargeScreensExplorerPlace() {
    int32_t err = 0;
    const QString key = QStringLiteral("Desktop\\FloatWindowNavInfo");
    RegWriteInteger(GetAppReg(), AppRegRoot::Product, key, RegName(u"FloatLeft"), 249, err);
    RegWriteInteger(GetAppReg(), AppRegRoot::Product, key, RegName(u"FloatTop"), 300, err);
    RegWriteInteger(GetAppReg(), AppRegRoot::Product, key, RegName(u"FloatWidth"), 325, err);
    RegWriteInteger(GetAppReg(), AppRegRoot::Product, key, RegName(u"FloatHeight"), 780, err);
    ASSERT_EQ(err, 0);
}

QRect GlobalRect(const QWidget *widget) {
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

bool AlarmShown(TFormMarivo6Main &main) {
    for (const kv::TNotificationItem &item : kv::NotificationCenterItems(main.NavEnv()->NotificationCenter))
        if (item.Kind == NavUserNotify::CrossTrackAlarm) return true;
    return false;
}

// Each floating panel wholly on the screen and on the chart, none over the band where the
// chart draws its alarms, and the Route explorer's speed and course line in sight, scrolled
// to where the skipper would scroll it.
bool PanelsInReach(TFormMarivo6Main &main, QString *why) {
    const QRect available = main.screen()->availableGeometry(), chart = GlobalRect(main.centralWidget());
    TNavViewerControl *viewer = acceptance::Chart(main);
    const int margin = 8 * viewer->logicalDpiY() / 96;
    const QRect band = NoticeBandOn(viewer->size(), margin).translated(viewer->mapToGlobal(QPoint(0, 0)));
    for (const QDockWidget *panel : main.Panels()) {
        if (!panel || !panel->isFloating() || !panel->isVisible()) continue;
        const QRect frame = acceptance::WindowFrame(panel);
        if (available.contains(frame) && chart.contains(frame) && !frame.intersects(band)) continue;
        *why = QStringLiteral("%1 at %2; the screen %3, the chart %4, the notices %5")
                   .arg(panel->objectName(), Describe(frame), Describe(available), Describe(chart), Describe(band));
        return false;
    }
    auto *info = main.Panel(RouteExplorer)->findChild<TFrameNavInfo *>();
    auto *scroll = info ? info->findChild<QScrollArea *>(QStringLiteral("ScrollNavInfo")) : nullptr;
    const QLabel *sog = nullptr;
    if (info && info->GPSStatus())
        for (const QLabel *label : info->GPSStatus()->findChildren<QLabel *>())
            if (label->text() == QStringLiteral("SOG") && label->isVisibleTo(info)) sog = label;
    if (!scroll || !sog) {
        *why = QStringLiteral("the Route explorer shows no speed over ground");
        return false;
    }
    // The line with the speed's caption and value.
    QWidget *line = sog->parentWidget();
    scroll->ensureWidgetVisible(line, 0, 0);
    const QRect shown = GlobalRect(line) & GlobalRect(scroll->viewport()) & available;
    if (shown.height() >= line->height() * 9 / 10) return true;
    *why = QStringLiteral("the speed over ground at %1, of it the screen shows %2 (explorer at %3, scroll bar %4)")
               .arg(Describe(GlobalRect(line)), Describe(shown), Describe(acceptance::WindowFrame(main.Panel(RouteExplorer))))
               .arg(scroll->verticalScrollBar()->isVisible() ? QStringLiteral("shown") : QStringLiteral("none"));
    return false;
}

// A day with the route planned and followed on a large screen, the windows reset there and
// the program ended; the next start is on a laptop's 1280 x 800 screen, with the route
// selected again and the cross-track alarm going off.
void RestartWithPanelsLeftOnALargeScreen() {
    ASSERT_EQ(acceptance::WindowManagerName(), QStringLiteral("Openbox"));
    acceptance::TDesktopFirstStart day(QStringLiteral("restart-panels"));
    acceptance::TScenarioRun &first = day.Run;
    day.PlanTheDaysRoute();
    first.When(QStringLiteral("the route table lists the planned route"),
               [](TFormMarivo6Main &main) { return acceptance::RouteTablePlanned(main) && acceptance::RouteExplorerShown(main); },
               [&](TFormMarivo6Main &main) { acceptance::SetShipAt(main, day.Haven()); });
    first.WhenReady(QStringLiteral("start the route, sail with the simulator"),
                    [](TFormMarivo6Main &main) { acceptance::SailTheRouteWithTheSimulator(main, acceptance::SixKnots); });
    first.When(
        QStringLiteral("the route is followed"),
        [](TFormMarivo6Main &main) { return acceptance::RouteExplorerShown(main) && main.NavEnv()->Boat->GetNavigationState() != 0; },
        [](TFormMarivo6Main &main) {
            QAction *reset = main.MenuItem("MenuItemViewResetPanels");
            ASSERT_TRUE(reset && reset->isEnabled());
            reset->trigger();
        });
    first.When(QStringLiteral("the windows are reset"),
               [](TFormMarivo6Main &main) { return main.LayoutReady() && acceptance::RouteExplorerShown(main); },
               [](TFormMarivo6Main &main) {
                   ASSERT_TRUE(main.Panel(RouteExplorer)->isFloating());
                   // Room for the chart: the waterway ahead and the next route point folded up.
                   TFrameNavInfo &info = *main.Panel(RouteExplorer)->findChild<TFrameNavInfo *>();
                   info.WaterwayAhead()->CollapseButton()->click();
                   info.RouteOpenBlock()->CollapseButton()->click();
                   ASSERT_FALSE(info.WaterwayAhead()->Expanded());
                   acceptance::UserAction(main, "ActionInstrumentsCommunication")->trigger();
               });
    first.When(QStringLiteral("the communication is stopped"),
               [](TFormMarivo6Main &main) { return main.NavEnv()->Boat->GetNavigationState() == 0; },
               [](TFormMarivo6Main &) {});
    day.CloseAndRun();
    StoreTheLargeScreensPlace();
    StoreTheLargeScreensExplorerPlace();

    acceptance::TScenarioRun second;
    second.When(
        QStringLiteral("the Route explorer tells of the selected route"),
        [](TFormMarivo6Main &main) {
            if (!acceptance::RouteExplorerShown(main) || !acceptance::Framed(&main)) return false;
            const auto *info = main.Panel(RouteExplorer)->findChild<TFrameNavInfo *>();
            return info && info->RouteBlock() && info->RouteBlock()->Destination() == QStringLiteral("Dunmeer Marina");
        },
        [](TFormMarivo6Main &main) { main.NavEnv()->PostUserNotification(NavUserNotify::CrossTrackAlarm, QString()); });
    second.When(QStringLiteral("the alarm shows"), AlarmShown, [](TFormMarivo6Main &main) {
        // The skipper unfolds the blocks folded on the large screen: the explorer grows.
        TFrameNavInfo &info = *main.Panel(RouteExplorer)->findChild<TFrameNavInfo *>();
        const int folded = main.Panel(RouteExplorer)->height();
        ASSERT_FALSE(info.WaterwayAhead()->Expanded());
        info.WaterwayAhead()->CollapseButton()->click();
        info.RouteOpenBlock()->CollapseButton()->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return main.Panel(RouteExplorer)->height() > folded + 100; }, testsupport::PatientWaitMs))
            << "the explorer grew from " << folded << " to " << main.Panel(RouteExplorer)->height();
        QString why;
        (void)QTest::qWaitFor([&] { return PanelsInReach(main, &why); }, testsupport::PatientWaitMs);
        acceptance::DesktopScreenShot(QStringLiteral("restart-panels-1280x800"));
        EXPECT_TRUE(PanelsInReach(main, &why)) << why.toStdString();
        EXPECT_TRUE(AlarmShown(main));
    });
    day.CloseAndRunAgain(second);
}

// A floating panel's place as a session on a 1600 x 1000 screen left it.
struct TStoredPanel {
    const char *Name;
    const char *Key;
    QRect Frame;
};

// A skipper's desk on the large screen: the Route explorer at the chart's right edge, Track
// replay left of it, Chart information and the Legend over the chart's left half, none over
// another, and the route overview docked below the chart.
const TStoredPanel LargeScreenDesk[] = {
    {"DockablePanelNavInfo", "Desktop\\FloatWindowNavInfo", QRect(1257, 130, 325, 418)},
    {"DockablePanelTrackReplay", "Desktop\\FloatWindowTrackInfo", QRect(797, 369, 452, 211)},
    {"DockablePanelChartInfo", "Desktop\\ToolWindowChartInfo", QRect(410, 258, 302, 171)},
    {"DockablePanelChartLegend", "Desktop\\ToolWindowChartLegend", QRect(364, 470, 302, 458)}};

void StoreTheLargeScreensDesk() {
    int32_t err = 0;
    const auto write = [&](const QString &key, const char16_t *name, int32_t value) {
        RegWriteInteger(GetAppReg(), AppRegRoot::Product, key, RegName(QString::fromUtf16(name)), value, err);
    };
    const auto flag = [&](const QString &key, const char16_t *name, bool value) {
        RegWriteBool(GetAppReg(), AppRegRoot::Product, key, RegName(QString::fromUtf16(name)), value, err);
    };
    for (const TStoredPanel &panel : LargeScreenDesk) {
        const QString key = QString::fromLatin1(panel.Key);
        write(key, u"FloatLeft", panel.Frame.x());
        write(key, u"FloatTop", panel.Frame.y());
        write(key, u"FloatWidth", panel.Frame.width());
        write(key, u"FloatHeight", panel.Frame.height());
        flag(key, u"Floating", true);
        flag(key, u"Visible", true);
        RegWriteString(GetAppReg(), AppRegRoot::Product, key, RegName(u"DockSite"), DockSiteNone, err);
    }
    const QString overview = QStringLiteral("Desktop\\ToolWindowRoutes");
    RegWriteString(GetAppReg(), AppRegRoot::Product, overview, RegName(u"DockSite"), QStringLiteral("DockBottom"), err);
    flag(overview, u"Floating", false);
    flag(overview, u"Visible", true);
    write(overview, u"DockHeight", 220);
    write(overview, u"DockWidth", 1580);
    ASSERT_EQ(err, 0);
}

// The floating panels on screen, each wholly on the screen and over none of the others, of the
// chart's notices or of the boxes the chart draws in its corners.
bool PanelsApart(TFormMarivo6Main &main, QString *why) {
    const QRect available = main.screen()->availableGeometry();
    TNavViewerControl *viewer = acceptance::Chart(main);
    const QPoint at = viewer->mapToGlobal(QPoint(0, 0));
    const QFontMetrics font(viewer->font());
    const QList<std::pair<QString, QRect>> boxes = {
        {QStringLiteral("the course and speed box"), CourseSpeedBoxOn(viewer->size(), font, 0).translated(at)},
        {QStringLiteral("the scale"), ScaleBoxOn(viewer->size(), font, 0).translated(at)},
        {QStringLiteral("the notices"), NoticeBandOn(viewer->size(), 0).translated(at)}};
    QList<const QDockWidget *> shown;
    for (const QDockWidget *panel : main.Panels())
        if (panel && panel->isFloating() && acceptance::PanelShown(panel)) shown << panel;
    for (const QDockWidget *panel : shown) {
        const QRect frame = acceptance::WindowFrame(panel);
        if (!available.contains(frame)) {
            *why = QStringLiteral("%1 at %2 off the screen %3").arg(panel->objectName(), Describe(frame), Describe(available));
            return false;
        }
        for (const auto &[what, box] : boxes)
            if (frame.intersects(box)) {
                *why = QStringLiteral("%1 at %2 over %3 at %4").arg(panel->objectName(), Describe(frame), what, Describe(box));
                return false;
            }
        for (const QDockWidget *other : shown)
            if (other != panel && frame.intersects(acceptance::WindowFrame(other))) {
                *why = QStringLiteral("%1 at %2 over %3 at %4")
                           .arg(panel->objectName(), Describe(frame), other->objectName(), Describe(acceptance::WindowFrame(other)));
                return false;
            }
    }
    return true;
}

// The desk left on the large screen, the program started on a laptop's 1280 x 800 screen:
// every floating panel is fitted onto the smaller screen where it covers no other and none of
// the chart's boxes; then GPS -> NMEA monitor opens clear of them all as well.
void RestartWithADeskLeftOnALargeScreen() {
    ASSERT_EQ(acceptance::WindowManagerName(), QStringLiteral("Openbox"));
    acceptance::TDesktopFirstStart day(QStringLiteral("restart-desk"));
    day.Run.WhenReady(QStringLiteral("the first start is through"), [](TFormMarivo6Main &) {});
    day.CloseAndRun();
    StoreTheLargeScreensPlace();
    StoreTheLargeScreensDesk();
    // A track sailed that day, which Track replay lists.
    {
        const QString file = QDir(day.DataFolder()).absoluteFilePath(QStringLiteral("Tracks/Morning.trk"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
        INavTrack *track = NavTrackCreateNew(file, false);
        int32_t err = 0;
        for (int i = 0; i < 20; ++i) track->AddPoint(45000.5 + i / 86400.0, TGeoPoint3{0.92 + i * 1e-6, 0.08, 0.0}, err);
        track->SetHasTimes(true);
        NavTrackSaveToFile(track, file, err);
        ObjectDelete(track);
        ASSERT_EQ(err, 0);
    }

    acceptance::TScenarioRun second;
    const auto deskShown = [](TFormMarivo6Main &main) {
        if (!acceptance::RouteExplorerShown(main) || !main.LayoutReady() || !acceptance::Framed(&main))
            return false;
        for (const TStoredPanel &panel : LargeScreenDesk)
            if (std::string_view(panel.Name) != "DockablePanelTrackReplay" && !acceptance::PanelShown(main.Panel(QString::fromLatin1(panel.Name))))
                return false;
        return true;
    };
    second.When(QStringLiteral("the desk shows on the small screen"), deskShown, [](TFormMarivo6Main &main) {
        // Tracks -> Track manager: the day's track ticked to show on the chart, then Close; the
        // track replay opens on it, at its place of the large screen.
        auto old = TFormTrackManager::SetPrompter([](TFormTrackManager &form) {
            form.show();
            const QModelIndex visible = form.Model()->index(0, TrackColumn::Visible);
            if (visible.data(Qt::CheckStateRole).toInt() != Qt::Checked)
                QTest::mouseClick(form.ListView->viewport(), Qt::LeftButton, {}, form.ListView->visualRect(visible).center());
            form.ButtonClose->click();
            return form.result();
        });
        acceptance::UserAction(main, "ActionTrackManager")->trigger();
        TFormTrackManager::SetPrompter(std::move(old));
        QDockWidget *replay = main.Panel(QStringLiteral("DockablePanelTrackReplay"));
        ASSERT_TRUE(acceptance::PanelShownSoon(replay)) << "Track replay opens";
        // The track manager's window gone from the screen, the main window has the keys again.
        EXPECT_TRUE(QTest::qWaitFor([&] { return acceptance::ActiveWindow() == main.winId(); }, testsupport::PatientWaitMs));
        QString why;
        (void)QTest::qWaitFor([&] { return PanelsApart(main, &why); }, testsupport::PatientWaitMs);
        // Drawn anew where the track manager's window was.
        main.repaint();
        acceptance::DesktopScreenShot(QStringLiteral("restart-desk-1280x800"));
        EXPECT_TRUE(PanelsApart(main, &why)) << why.toStdString();
        // GPS -> NMEA monitor.
        QAction *monitor = main.MenuItem("MenuItemInstrumentsNMEAMonitor");
        ASSERT_TRUE(monitor && monitor->isEnabled());
        monitor->trigger();
        QDockWidget *nmea = main.Panel(QStringLiteral("DockablePanelNMEA"));
        ASSERT_TRUE(acceptance::PanelShownSoon(nmea)) << "the monitor's command shows it: " << main.PanelShown(nmea->objectName());
        ASSERT_TRUE(nmea->isFloating());
        (void)QTest::qWaitFor([&] { return PanelsApart(main, &why); }, testsupport::PatientWaitMs);
        acceptance::DesktopScreenShot(QStringLiteral("restart-desk-nmea-1280x800"));
        EXPECT_TRUE(PanelsApart(main, &why)) << "with the NMEA monitor: " << why.toStdString();
    });
    day.CloseAndRunAgain(second);
}

}  // namespace

TEST(Desktop, RestartOnASmallerScreenPutsNoFloatingPanelOverAnotherOrTheChartsBoxes) {
    acceptance::RunOnOwnDesktop(1280, 800, [] { RestartWithADeskLeftOnALargeScreen(); });
}

TEST(Desktop, RestartOnASmallerScreenKeepsFloatingPanelsOnTheChartClearOfTheAlarms) {
    acceptance::RunOnOwnDesktop(1280, 800, [] { RestartWithPanelsLeftOnALargeScreen(); });
}

TEST(Desktop, RestartOnASmallerScreenFitsTheWindowIntoIt) {
    acceptance::RunOnOwnDesktop(1280, 800, [] { RestartWithTheLargeScreensPlace(QStringLiteral("1280x800")); });
}

TEST(Desktop, RestartOnTheSameScreenKeepsTheWindowsSize) {
    acceptance::RunOnOwnDesktop(1600, 1000, [] { RestartWithTheLargeScreensPlace(QStringLiteral("1600x1000")); });
}
