/*
 * Builds the acceptance scenarios' route plans on the demo charts: either by clicking two marinas
 * on the chart while a new route is edited, or through the route planner dialog. Steps are queued
 * on a TScenarioRun and run later in the order given, each after the charts are drawn and the
 * window has been grown and the ship's height set. Dialogs are answered by installing a prompter,
 * triggering the action that opens the dialog and then putting the previous prompter back. The
 * route table is read back as indented text rows so scenarios can check what was planned.
 */
#include "RoutePlanning.h"

#include "DesktopSession.h"
#include "ScenarioRun.h"
#include "tests/shell/ShellTestSupport.h"

#include "base/controls/KvEdits.h"
#include "chartview/NavViewerControl.h"
#include "routes/FraRouteSettings.h"
#include "routes/FraRoutes.h"
#include "routes/FrmRoutePointSelect.h"
#include "routes/FrmSettingsShip.h"
#include "routes/RoutePointSelectTexts.h"
#include "shell/FrmMarivo6Main.h"
#include "navenv/MarivoNavEnv.h"

#include <KvLibNav6/KvGeodesy.h>
#include <KvLibNav6/KvLanguage.h>
#include <KvLibNav6/KvTracks.h>
#include <KvLibNav6/KvWaypoints.h>

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QDockWidget>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <QWheelEvent>
#include <QWindow>
#include <QtMath>

#include <algorithm>

namespace acceptance {

namespace {

// Walks the model depth first, one text row per model row with its cells joined by " | ", and only
// a row's column-0 item is followed into children. A top row "A | 1" with one child "B | 2" gives
// "A | 1", then "  B | 2".
void ReadRows(const QAbstractItemModel &model, const QModelIndex &parent, const QString &indent, QStringList &rows) {
    for (int r = 0; r < model.rowCount(parent); ++r) {
        QStringList cells;
        for (int c = 0; c < model.columnCount(parent); ++c)
            cells << model.index(r, c, parent).data(Qt::DisplayRole).toString();
        rows << indent + cells.join(QStringLiteral(" | "));
        const QModelIndex first = model.index(r, 0, parent);
        if (model.hasChildren(first)) ReadRows(model, first, indent + QStringLiteral("  "), rows);
    }
}

// The route settings panel's planner page: every water body of the demo network is already
// ticked for a new route (the program's defaults cover them), then the fastest mode from the
// route toolbar.
void CheckDemoWatersAndChooseFastest(TFormMarivo6Main &main) {
    TFrameRouteSettings *settings = RouteSettings(main);
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(main.PanelShown(QStringLiteral("DockablePanelRouteSettings")));
    // The planner page is made current before its water body list is checked.
    settings->PageControl->setCurrentIndex(TFrameRouteSettings::PagePlanner);
    QListWidget *waters = settings->CheckListBoxWaterBodies;
    ASSERT_GT(waters->count(), 0);
    // Each unchecked water body fails on its own, named by its text.
    for (int i = 0; i < waters->count(); ++i)
        EXPECT_EQ(waters->item(i)->checkState(), Qt::Checked) << waters->item(i)->text().toStdString();
    UserAction(main, "ActionRouteEditPlanModeTime")->trigger();
    EXPECT_TRUE(main.Action("ActionRouteEditPlanModeTime")->isChecked());
}

void WheelOut(TNavViewerControl &chart) {
    const QPointF at(chart.width() / 2.0, chart.height() / 2.0);
    // An angle delta of -120 is one standard wheel notch, sent at the chart's centre.
    QWheelEvent wheel(at, chart.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // sendEvent delivers the wheel at once, so the chart has handled it before the next queued
    // step.
    QCoreApplication::sendEvent(&chart, &wheel);
}

void ClickOnChart(TFormMarivo6Main &main, const demo::TMarina &m) {
    TNavViewerControl *chart = Chart(main);
    ASSERT_NE(chart, nullptr);
    // The marina's position goes through the chart's calibration; with no calibration PixelOf's
    // far-off sentinel fails the containment check below.
    const QPoint at = PixelOf(*chart, m.Pos);
    ASSERT_TRUE(chart->rect().contains(at)) << at.x() << "," << at.y() << " in " << chart->width() << "x"
                                            << chart->height();
    IWptRoute *route = main.NavEnv()->EditedRoute;
    ASSERT_NE(route, nullptr);
    // Counting before the click makes the check require exactly one new route point per click.
    const int32_t before = route->GetPointCount();
    // The pointer is moved to the spot before the click is made there.
    QTest::mouseMove(chart, at);
    QTest::mouseClick(chart, Qt::LeftButton, {}, at);
    ASSERT_EQ(route->GetPointCount(), before + 1);
}

}  // namespace

const demo::TMarina &Marina(const demo::TNetwork &network, const QString &name) {
    for (const demo::TMarina &m : network.Marinas)
        if (m.Name == name) return m;
    // A missing name is recorded as a failure, but the first marina is returned so the caller can
    // go on; the network must hold at least one marina.
    ADD_FAILURE() << "no marina " << name.toStdString();
    return network.Marinas.front();
}

QPoint PixelOf(TNavViewerControl &chart, const demo::TLonLat &pos) {
    // The sentinel stays when no calibration exists, placing the pixel far outside any chart.
    TDouble2 out{-1e9, -1e9};
    if (IGeodeticCalibration *cal = chart.GetCalibration())
        cal->GeoToPixel(out, TGeoPoint{qDegreesToRadians(pos.Lat), qDegreesToRadians(pos.Lon)});
    return QPoint(qRound(out.X), qRound(out.Y));
}

void SetShipHeight(TFormMarivo6Main &main, const QString &typed) {
    bool shown = false;
    // The prompter stands in for showing the dialog: it selects the height field's text, deletes
    // it, types the new value and presses OK.
    auto old = TFormSettingsShip::SetPrompter([&](TFormSettingsShip &form) {
        shown = true;
        form.PageControl->setCurrentIndex(TFormSettingsShip::PageDimensions);
        form.EditHeight->setFocus();
        QTest::keyClick(form.EditHeight, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(form.EditHeight, Qt::Key_Backspace);
        QTest::keyClicks(form.EditHeight, typed);
        form.ButtonOk->click();
        return form.result();
    });
    UserAction(main, "ActionFilePropertiesShip")->trigger();
    // The previous prompter comes back as soon as the action returns, so later ship dialogs are
    // not answered by this one.
    TFormSettingsShip::SetPrompter(std::move(old));
    EXPECT_TRUE(shown);
}

TFrameRouteSettings *RouteSettings(TFormMarivo6Main &main) {
    QDockWidget *panel = main.Panel(QStringLiteral("DockablePanelRouteSettings"));
    return panel ? panel->findChild<TFrameRouteSettings *>() : nullptr;
}

QTreeView *RouteTable(TFormMarivo6Main &main) {
    QDockWidget *panel = main.Panel(QStringLiteral("DockablePanelRoute"));
    TFrameRoutes *frame = panel ? panel->findChild<TFrameRoutes *>() : nullptr;
    return frame ? frame->Tree() : nullptr;
}

QStringList TableRows(TFormMarivo6Main &main) {
    QStringList rows;
    // An empty parent and indent start the walk at the top-level rows.
    if (QTreeView *table = RouteTable(main); table && table->model()) ReadRows(*table->model(), {}, {}, rows);
    return rows;
}

namespace {

// The user makes the window larger, for the chart and the panels beside it, as far as the
// screen lets them: on a laptop's low screen the whole window stays within reach.
void GrowTheWindow(TFormMarivo6Main &main) {
    // The offscreen platform's screen is a nominal one that no window is kept inside.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        // On other platforms the window simply gets 1400 x 950.
        main.resize(1400, 950);
        return;
    }
    // Under a window manager the user does it once the manager has framed the window: its
    // edges are part of what the screen has to hold. The widget's own frame may still be the
    // manager's first one of 1 x 1, so the edges are read as the window system reports them now.
    if (!WindowManagerName().isEmpty()) (void)QTest::qWaitFor([&] { return Framed(&main); }, testsupport::PatientWaitMs);
    const QRect screen = main.screen()->availableGeometry(), client = main.geometry();
    const QMargins frame = main.windowHandle() ? main.windowHandle()->frameMargins() : QMargins();
    // Negative frame margins are treated as zero.
    const int right = std::max(frame.right(), 0), bottom = std::max(frame.bottom(), 0);
    // Width and height are capped so the frame's right and bottom edges stay in the work area.
    // With a work area of 0,0 1280x800, the client at left 1 and top 20, and frame margins of 1:
    // width min(1400, 1279 - 1 - 1 + 1) = 1278, height min(950, 799 - 1 - 20 + 1) = 779.
    main.resize(std::min(1400, screen.right() - right - client.left() + 1),
                std::min(950, screen.bottom() - bottom - client.top() + 1));
}

}  // namespace

bool RouteTablePlanned(TFormMarivo6Main &main) {
    // The route table must show at least three rows.
    return main.PanelShown(QStringLiteral("DockablePanelRoute")) && TableRows(main).size() > 2;
}

void ReplayATrackOfAnEarlierDay(TFormMarivo6Main &main) {
    INavTrack *track = NavTrackCreate1();
    for (int i = 0; i < 3; ++i) {
        int32_t err = 0;
        // Three points spaced 1/1440 apart in time, each a little further along.
        track->AddPoint(46000.0 + i / 1440.0, TGeoPoint3{0.9076 + i * 1e-5, 0.0873, 0.0}, err);
    }
    track->SetHasTimes(true);
    main.NavEnv()->TrackList->Add(track);
    // The chart replays this track, and the action states are then refreshed so that actions
    // depending on it follow.
    Chart(main)->SetReplayTrack(track);
    main.UpdateActionStates();
}

void MakeRouteOnTheChart(TScenarioRun &run, const QString &height, const demo::TMarina &from,
                         const demo::TMarina &to) {
    // The height is captured by value, so the caller's string need not outlive the run.
    run.When(QStringLiteral("the demo charts are drawn"), ChartsDrawn,
             [height](TFormMarivo6Main &main) {
                 GrowTheWindow(main);
                 SetShipHeight(main, height);
             });
    run.WhenReady(QStringLiteral("a new route over the program's default waters, fastest"), [](TFormMarivo6Main &main) {
        UserAction(main, "ActionRouteNew")->trigger();
        CheckDemoWatersAndChooseFastest(main);
    });
    run.WhenReady(QStringLiteral("one wheel notch out on the chart"), [](TFormMarivo6Main &main) {
        TNavViewerControl *chart = Chart(main);
        ASSERT_NE(chart, nullptr);
        WheelOut(*chart);
    });
    // Marina pointers are captured, so both marinas must outlive the run; from is clicked before
    // to.
    for (const demo::TMarina *m : {&from, &to})
        run.WhenReady(QStringLiteral("click ") + m->Name + QStringLiteral(" on the chart"),
                      [m](TFormMarivo6Main &main) { ClickOnChart(main, *m); });
    run.WhenReady(QStringLiteral("finish editing the route"), [](TFormMarivo6Main &main) {
        // Triggering the edit action again ends editing, which the null EditedRoute confirms.
        UserAction(main, "ActionRouteEdit")->trigger();
        EXPECT_EQ(main.NavEnv()->EditedRoute, nullptr);
        // Routes -> "Route overview": the route table.
        if (!main.PanelShown(QStringLiteral("DockablePanelRoute"))) UserAction(main, "ActionRouteOverview")->trigger();
        EXPECT_TRUE(main.PanelShown(QStringLiteral("DockablePanelRoute")));
    });
}

void PlanRouteWithThePlanner(TScenarioRun &run, const QString &height, const demo::TMarina &from,
                             const demo::TMarina &to) {
    run.When(QStringLiteral("the demo charts are drawn"), ChartsDrawn, [height](TFormMarivo6Main &main) {
        GrowTheWindow(main);
        SetShipHeight(main, height);
    });
    run.WhenReady(QStringLiteral("Routes -> \"Route planner\", marina to marina, fastest"),
                  [&from, &to](TFormMarivo6Main &main) {
                      // from and to are captured by reference in this step, so the caller must
                      // keep them alive until the run executes it.
                      int shown = 0;
                      auto old = TFormRoutePointSelect::SetPrompter([&](TFormRoutePointSelect &form) {
                          ++shown;
                          return shelltest::AnswerRoutePlanner(form, from.Name, to.Name,
                                                               QStringLiteral("acceptance-route-planner"));
                      });
                      QAction *entry = main.MenuItem("MenuItemRouteNavigateTo");
                      ASSERT_NE(entry, nullptr);
                      EXPECT_TRUE(entry->isVisible() && entry->isEnabled());
                      entry->trigger();
                      TFormRoutePointSelect::SetPrompter(std::move(old));
                      // The planner dialog must have opened exactly once for the menu entry.
                      EXPECT_EQ(shown, 1);
                      // A successful plan leaves a selected route and the route table shown.
                      EXPECT_NE(main.NavEnv()->SelectedRoute, nullptr);
                      EXPECT_TRUE(main.PanelShown(QStringLiteral("DockablePanelRoute")));
                  });
}

}  // namespace acceptance
