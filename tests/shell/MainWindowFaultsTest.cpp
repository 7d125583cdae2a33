// The main window on fresh demo data at its default size, for faults a user met on the first
// start and after a restart: the user's own waypoints on the chart, the scale value beside
// the scale bar's text, the main toolbar's captions, the names of waypoints at one place with
// smart labelling, and the track replay's texts in every language.
#include "MainWindowScope.h"
#include "TestSupport.h"
#include "chartview/FraTrackReplay.h"
#include "chartview/FraViewer.h"
#include "chartview/NavViewerControl.h"
#include "navenv/MarivoNavEnv.h"
#include "shell/FrmMarivo6Main.h"
#include "shell/FrmSettingsLocale.h"

#include <KvLibNav6/KvWaypoints.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QDockWidget>
#include <QPushButton>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>

namespace {

class MainWindowFaults : public shelltest::TMainWindowTest {
protected:
    // The window at the size a first start gives it, after its deferred start (the full
    // interface set-up), with the demo chart drawn.
    MainWindowFaults() : TMainWindowTest(QStringLiteral("faults")) {
        Geometry = QRect(0, 0, 1280, 720);
        ChartOnStart = true;
    }
    // File -> Exit with every question answered Yes, and the program started again.
    void Restart() {
        Answer = mrYes;
        Main->MenuItem("MenuItemFileExit")->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Main->isVisible(); }, testsupport::PatientWaitMs));
        Main.reset();
        Answer = mrNo;
        MakeRunning();
    }
    TFrameViewer *Frame() { return Main->ViewerMain()->Frame(); }
};

// The user's own waypoints of the demo set are on the chart at the first start, without
// the user showing any group first.
TEST_F(MainWindowFaults, AFreshStartShowsTheUsersOwnWaypointsOnTheChart) {
    TFormMarivo6Main &main = MakeRunning();
    TMarivoNavEnv &env = *main.NavEnv();
    std::vector<IWptWaypoint *> own;
    for (int32_t i = 0; i < env.WaypointManager->GetWaypointCount(); ++i)
        if (IWptWaypoint *w = env.WaypointManager->GetWaypoint(i); w->GetDatabase() == env.UserDatabase)
            own.push_back(w);
    ASSERT_EQ(own.size(), 3u) << "the demo set's own waypoints";
    shelltest::SaveScreenshot(&main, QStringLiteral("FirstStartOwnWaypoints"));
    for (IWptWaypoint *w : own) {
        SCOPED_TRACE(WptObjectGetName(w).toStdString());
        EXPECT_GE(env.WaypointList->IndexOf(w), 0) << "in the list the chart shows";
        // The mouse over its place on the chart finds it there. The window may still be laid
        // out when the chart is first drawn, and a new size moves what lies under the mouse:
        // the place is found again until the chart holds still.
        const TGeoPoint geo{w->GetPosition()->Lat, w->GetPosition()->Lon};
        const bool found = QTest::qWaitFor(
            [&] {
                const TDouble2 centre{Viewer()->width() / 2.0 - 0.5, Viewer()->height() / 2.0 - 0.5};
                Viewer()->Zoom100At(&geo, &centre);
                TDouble2 px{};
                Viewer()->GetCalibration()->GeoToPixel(px, geo);
                // Away first: a move to where the mouse already is would not be told.
                QTest::mouseMove(Viewer(), QPoint(2, 2));
                QTest::mouseMove(Viewer(), QPoint(qRound(px.X), qRound(px.Y)));
                QCoreApplication::processEvents();
                return Viewer()->GetWaypointAtMouse() == w;
            },
            testsupport::PatientWaitMs);
        EXPECT_TRUE(found) << "the mouse over the waypoint finds it";
    }
}

// A waypoint set on the chart with "New waypoint at mouse position" is on the chart at
// once and again after the program was quit and started anew.
TEST_F(MainWindowFaults, AWaypointSetOnTheChartStaysOnItAfterARestart) {
    TFormMarivo6Main &first = MakeRunning();
    auto old = TFrameViewer::SetWaypointEditExecute([](TMarivoNavEnv &, IWptWaypointList *) { return true; });
    const QPoint at(Viewer()->width() / 3, Viewer()->height() / 3);
    QTest::mouseMove(Viewer(), at);
    QTest::mousePress(Viewer(), Qt::RightButton, {}, at);
    QTest::mouseRelease(Viewer(), Qt::RightButton, {}, at);
    QMenu *menu = Frame()->PopupMenu;
    ASSERT_NE(menu, nullptr);
    QAction *item = nullptr;
    std::function<void(QMenu *)> find = [&](QMenu *m) {
        for (QAction *a : m->actions()) {
            if (a->text() == QStringLiteral("New waypoint at mouse position")) item = a;
            if (a->menu()) find(a->menu());
        }
    };
    find(menu);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    TMarivoNavEnv &env = *first.NavEnv();
    const int32_t before = env.UserDatabase->GetObjectCount();
    item->trigger();
    menu->hide();
    TFrameViewer::SetWaypointEditExecute(std::move(old));
    QTest::qWait(0);  // the notification of the new waypoint
    ASSERT_EQ(env.UserDatabase->GetObjectCount(), before + 1);
    IWptWaypoint *added = nullptr;
    for (int32_t i = 0; i < env.WaypointManager->GetWaypointCount(); ++i)
        if (IWptWaypoint *w = env.WaypointManager->GetWaypoint(i); w->GetDatabase() == env.UserDatabase)
            added = w;  // the newest comes last
    ASSERT_NE(added, nullptr);
    const QString name = WptObjectGetName(added);
    EXPECT_GE(env.WaypointList->IndexOf(added), 0) << "shown at once";
    ASSERT_NO_FATAL_FAILURE(Restart());
    TFormMarivo6Main &second = *Main;
    TMarivoNavEnv &again = *second.NavEnv();
    IWptWaypoint *found = nullptr;
    for (int32_t i = 0; i < again.WaypointManager->GetWaypointCount(); ++i)
        if (IWptWaypoint *w = again.WaypointManager->GetWaypoint(i);
            w->GetDatabase() == again.UserDatabase && WptObjectGetName(w) == name)
            found = w;
    ASSERT_NE(found, nullptr) << name.toStdString() << " was saved";
    EXPECT_GE(again.WaypointList->IndexOf(found), 0) << "shown after the restart";
}

// "Show scale value" ticked, the program quit and started again: the value is drawn clear
// of the scale bar and its text, not over them.
TEST_F(MainWindowFaults, AfterARestartTheScaleValueStandsClearOfTheScaleBarsText) {
    TFormMarivo6Main &first = MakeRunning();
    ASSERT_NO_FATAL_FAILURE(shelltest::TickShowScaleValue(first));
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_TRUE(Frame()->GetShowScaleValue());
    ASSERT_TRUE(Frame()->GetShowScaleBar());
    shelltest::SaveScreenshot(Main.get(), QStringLiteral("ScaleValueAfterRestart"));
    // What each draws, as the pixels that change when it is switched off: the bar's own
    // pixels (its line and its distance text), then the value's.
    auto picture = [&] {
        Viewer()->repaint();
        return Viewer()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    auto changed = [](const QImage &a, const QImage &b) {
        QRect box;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y)) box |= QRect(x, y, 1, 1);
        return box;
    };
    const QImage both = picture();
    ASSERT_EQ(changed(both, picture()), QRect()) << "the chart stands still between two pictures";
    Frame()->SetShowScaleValue(false);
    const QImage barOnly = picture();
    Frame()->SetShowScaleBar(false);
    const QImage neither = picture();
    Frame()->SetShowScaleBar(true);
    Frame()->SetShowScaleValue(true);
    const QRect value = changed(both, barOnly), bar = changed(barOnly, neither);
    ASSERT_FALSE(value.isEmpty());
    ASSERT_FALSE(bar.isEmpty());
    EXPECT_FALSE(value.intersects(bar)) << "value " << value.x() << "," << value.y() << " " << value.width() << "x"
                                        << value.height() << "; bar " << bar.x() << "," << bar.y() << " "
                                        << bar.width() << "x" << bar.height();
    EXPECT_LT(value.bottom(), bar.top()) << "the value above the bar";
    EXPECT_GT(value.top(), Viewer()->height() / 2) << "still at the bottom of the chart";
}

// Whether a bar of metres drawn in pixels is 1, 2 or 5 times a power of ten of the unit, to
// the three pixels its ends may be off by.
bool RoundIn(double metres, int pixels, double unitMetres) {
    const double units = metres / unitMetres, tolerance = units * 3.0 / pixels;
    const double power = std::pow(10.0, std::floor(std::log10(units)));
    for (double f : {1.0, 2.0, 5.0, 10.0})
        if (std::abs(units - f * power) <= tolerance) return true;
    return false;
}

// The skipper wheels the chart out and in, a notch at a time, with metric and with nautical
// units: at every step the scale bar is a round length in the unit its text shows (whole
// nautical miles from one on, metres below), so that its figure and its length agree the
// way the skipper reads them. Measured on the chart as drawn: the pixels the bar changes on
// its line, and the ground they span by the chart's own calibration.
TEST_F(MainWindowFaults, TheScaleBarIsARoundLengthInTheChosenUnitAtEveryZoomStep) {
    TFormMarivo6Main &main = MakeRunning();
    TNavViewerControl *chart = Viewer();
    const auto choose = [&](QPushButton *TFormSettingsLocale::*preset) {
        auto previous = TFormSettingsLocale::SetPrompter([preset](TFormSettingsLocale &form) {
            QTest::mouseClick(form.*preset, Qt::LeftButton);
            form.accept();
            return int(QDialog::Accepted);
        });
        main.Action("ActionFilePropertiesLocale")->trigger();
        TFormSettingsLocale::SetPrompter(std::move(previous));
    };
    const auto picture = [&] {
        chart->repaint();
        return chart->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    // The bar's length in pixels: what its line changes on the chart's row under it.
    const auto barPixels = [&] {
        const QImage with = picture();
        Frame()->SetShowScaleBar(false);
        const QImage without = picture();
        Frame()->SetShowScaleBar(true);
        const int y = with.height() - 14;
        int left = -1, right = -1;
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y)) {
                if (left < 0) left = x;
                right = x;
            }
        return left < 0 ? 0 : right - left;
    };
    const auto groundMetres = [&](int pixels) {
        IGeodeticCalibration *cal = chart->GetCalibration();
        TGeoPoint a{}, b{};
        const double cx = chart->width() / 2.0, cy = chart->height() / 2.0;
        cal->PixelToGeo(a, TDouble2{cx, cy});
        cal->PixelToGeo(b, TDouble2{cx + pixels, cy});
        return 6371000.0 * std::cos(a.Lat) * std::abs(b.Lon - a.Lon);
    };
    const auto wheel = [&](int notches) {
        const QPointF at(chart->width() / 2.0, chart->height() / 2.0);
        QWheelEvent event(at, chart->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(chart, &event);
    };
    struct TUnits {
        const char *Name;
        QPushButton *TFormSettingsLocale::*Preset;
        double LargeMetres;
    };
    for (const TUnits &units : {TUnits{"metric", &TFormSettingsLocale::ButtonPresetMetric, 1000.0},
                                TUnits{"nautical", &TFormSettingsLocale::ButtonPresetNautical, 1852.0}}) {
        SCOPED_TRACE(units.Name);
        choose(units.Preset);
        QStringList steps;
        for (int step = 0; step < 16; ++step) {
            wheel(step < 6 ? -1 : 1);
            const int pixels = barPixels();
            ASSERT_GT(pixels, 20) << "step " << step;
            ASSERT_LE(pixels, 152) << "step " << step;
            const double metres = groundMetres(pixels);
            const bool round = metres >= 0.97 * units.LargeMetres ? RoundIn(metres, pixels, units.LargeMetres)
                                                                 : RoundIn(metres, pixels, 1.0) && metres < 1000.0;
            if (!round) steps << QStringLiteral("step %1: %2 m in %3 px").arg(step).arg(metres, 0, 'f', 0).arg(pixels);
            if (step == 15) shelltest::SaveScreenshot(chart, QStringLiteral("ScaleBar-") + QLatin1String(units.Name));
        }
        EXPECT_TRUE(steps.isEmpty()) << steps.join(QStringLiteral("; ")).toStdString();
    }
}

// The interface set-up renames the route explorer's button "GPS and water way". Where the
// button shows its caption (its picture missing), the caption shows whole at the first
// start's window size once the window has laid itself out (one turn of the event loop: a
// picture grabbed before that still shows the button at the old caption's width), and no
// other button leaves the toolbars for it.
TEST_F(MainWindowFaults, TheRenamedNavigationButtonShowsItsWholeCaption) {
    shelltest::TShellScope noPicture(
        shelltest::ProgramFolderWithout({QStringLiteral("Images/actions/route-explorer.svg")}));
    TFormMarivo6Main &main = MakeRunning();
    QTest::qWait(0);  // the toolbar's new size, which the caption change queued
    QAction *info = main.Action("ActionNavigationInformation");
    ASSERT_NE(info, nullptr);
    auto *button = qobject_cast<QToolButton *>(main.ToolbarMain->widgetForAction(info));
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->text(), QStringLiteral("GPS and water way"));
    ASSERT_TRUE(info->icon().isNull()) << "the caption, not a picture, is what the button shows";
    // The room the style leaves for the caption: the button less its margins.
    QStyleOptionToolButton option;
    option.initFrom(button);
    option.toolButtonStyle = Qt::ToolButtonTextOnly;
    option.subControls = QStyle::SC_ToolButton;
    const int margins = button->style()->sizeFromContents(QStyle::CT_ToolButton, &option, QSize(0, 0), button).width();
    const int needed = button->fontMetrics().horizontalAdvance(button->text());
    EXPECT_LE(needed, button->width() - margins) << "width " << button->width() << ", margins " << margins;
    shelltest::SaveScreenshot(&main, QStringLiteral("MainToolbarWholeCaption"));
    // Every button of the main toolbar and of the chart's toolbar beside it still on screen.
    for (QToolBar *bar : {main.ToolbarMain, main.ViewerMain()->ToolbarMain()}) {
        ASSERT_NE(bar, nullptr);
        SCOPED_TRACE(bar->objectName().toStdString());
        for (QAction *action : bar->actions()) {
            if (!action->isVisible() || action->isSeparator()) continue;
            QWidget *w = bar->widgetForAction(action);
            ASSERT_NE(w, nullptr);
            SCOPED_TRACE(action->objectName().toStdString());
            EXPECT_TRUE(w->isVisible()) << "not moved into the overflow menu";
            EXPECT_LE(w->mapTo(&main, QPoint(w->width(), 0)).x(), main.width());
        }
    }
}

// Two of the skipper's waypoints with long names at one place, with smart labelling on as a
// fresh start has it: both names are drawn whole and clear of each other, as much of them as
// when the waypoints lie apart.
TEST_F(MainWindowFaults, SmartLabellingDrawsTheNamesOfWaypointsAtOnePlaceClearOfEachOther) {
    TFormMarivo6Main &main = MakeRunning();
    ASSERT_TRUE(Frame()->GetSmartLabels()) << "smart labelling is on at a first start";
    TMarivoNavEnv &env = *main.NavEnv();
    std::vector<IWptWaypoint *> own;
    for (int32_t i = 0; i < env.WaypointManager->GetWaypointCount(); ++i)
        if (IWptWaypoint *w = env.WaypointManager->GetWaypoint(i); w->GetDatabase() == env.UserDatabase)
            own.push_back(w);
    ASSERT_GE(own.size(), 2u);
    int32_t err = 0;
    WptObjectSetName(own[0], QStringLiteral("Harbour master's office"), err);
    WptObjectSetName(own[1], QStringLiteral("Fuel berth and pump-out"), err);
    const TGeoPoint place{own[0]->GetPosition()->Lat, own[0]->GetPosition()->Lon};
    const QPoint px = CentreOn(place);
    auto moveTo = [&](IWptWaypoint *w, QPoint pixel) {
        TGeoPoint geo{};
        Viewer()->GetCalibration()->PixelToGeo(geo, TDouble2{double(pixel.x()), double(pixel.y())});
        w->SetLatitude(geo.Lat, err);
        w->SetLongitude(geo.Lon, err);
        ASSERT_EQ(err, 0);
    };
    // What the two waypoints add to the chart about the place, their names the most of it: the
    // dark pixels there, less those the chart has with the two waypoints away.
    auto dark = [&](const QString &shot) {
        Viewer()->repaint();
        const QImage drawn = Viewer()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        shelltest::SaveScreenshot(drawn, shot);
        const QRect area = QRect(px - QPoint(260, 70), QSize(520, 140)).intersected(drawn.rect());
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QRgb c = drawn.pixel(x, y);
                n += qRed(c) < 90 && qGreen(c) < 90 && qBlue(c) < 90;
            }
        return n;
    };
    const QPoint away(-2000, -2000);
    moveTo(own[0], away);
    moveTo(own[1], away);
    const int chart = dark(QStringLiteral("SmartLabelsAway"));
    moveTo(own[0], px);
    moveTo(own[1], px + QPoint(0, 40));
    const int apart = dark(QStringLiteral("SmartLabelsApart")) - chart;
    ASSERT_GT(apart, 300) << "the two names are drawn";
    moveTo(own[1], px);
    const int together = dark(QStringLiteral("SmartLabelsAtOnePlace")) - chart;
    EXPECT_GT(together, apart * 9 / 10) << "the names at one place: " << together << " dark pixels, apart " << apart;
}

// The track replay in each language of the program at the panel's own size: the check box,
// the replay's date and time and the buttons show their whole texts, inside the panel and
// none over another.
TEST_F(MainWindowFaults, TheTrackReplayShowsItsTextsWholeInEveryLanguage) {
    TFormMarivo6Main &main = MakeRunning();
    ReplayEarlierTrack();
    QDockWidget *panel = main.Panel(QStringLiteral("DockablePanelTrackReplay"));
    ASSERT_TRUE(panel && panel->isVisible());
    auto *frame = panel->findChild<TFrameTrackReplay *>();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->DateText(), QStringLiteral("---")) << "the replayed track's date is shown";
    for (const char *language : {"English", "Nederlands", "Deutsch", "Fran\u00E7ais", "Espa\u00F1ol", "Italiano", "Dansk",
                                 "Svenska"}) {
        const QString name = QString::fromUtf8(language);
        SCOPED_TRACE(name.toStdString());
        shelltest::SwitchLanguage(main, name);
        Flush();
        shelltest::SaveScreenshot(panel, QStringLiteral("TrackReplayTexts-") + name);
        std::vector<std::pair<QWidget *, QString>> texts;
        for (QLabel *l : frame->findChildren<QLabel *>())
            if (l->isVisible() && !l->text().isEmpty()) texts.emplace_back(l, l->text());
        // The replay buttons are pictures of a fixed size.
        for (QAbstractButton *b : frame->findChildren<QAbstractButton *>())
            if (b->isVisible() && !b->text().isEmpty() && b->minimumWidth() != b->maximumWidth())
                texts.emplace_back(b, b->text());
        ASSERT_GE(texts.size(), 6u) << "the check box, the date and time with their labels, the follow button";
        for (const auto &[widget, text] : texts) {
            SCOPED_TRACE(text.toStdString());
            EXPECT_GE(widget->width(), widget->sizeHint().width()) << "the whole text";
            const QRect at(widget->mapTo(frame, QPoint(0, 0)), widget->size());
            EXPECT_TRUE(frame->rect().contains(at)) << "inside the panel";
            for (const auto &[other, otherText] : texts) {
                if (other == widget) continue;
                EXPECT_FALSE(at.intersects(QRect(other->mapTo(frame, QPoint(0, 0)), other->size())))
                    << "over " << otherText.toStdString();
            }
        }
    }
    shelltest::SwitchLanguage(main, QStringLiteral("English"));
}

}  // namespace
