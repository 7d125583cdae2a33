// The first ten seconds of a new user on a real desktop, where a window manager stacks the
// windows: after the language choice the splash lies on top of a painted main window, the
// disclaimer then lies on top of everything, painted, for its full five seconds while the
// skipper waits, and the floating navigation panel shows above the main window, inside it.
// What lies on top is read from the X server; what shows is read from the screen's pixels.
#include "DesktopSession.h"
#include "FirstStart.h"
#include "ScenarioRun.h"
#include "TestSupport.h"

#include "chartview/NavViewerControl.h"
#include "shell/FrmMarivo6Main.h"
#include "shell/FrmMsgDisclaimer.h"
#include "shell/FrmSplash.h"
#include "navenv/MarivoNavEnv.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

using acceptance::DesktopScreenShot;
using acceptance::Exposed;
using acceptance::PickLanguage;
using acceptance::ShownOnScreen;
using acceptance::StackingOrder;
using acceptance::StackPosition;
using acceptance::TFirstStart;
using acceptance::TScenarioRun;
using acceptance::WidgetOnScreen;
using acceptance::WindowFrame;

const QString NavPanel = QStringLiteral("DockablePanelNavInfo");

TFormMsgDisclaimer *DisclaimerShown() {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *form = qobject_cast<TFormMsgDisclaimer *>(w); form && Exposed(form)) return form;
    return nullptr;
}

void FirstStartOnTheDesktop() {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ASSERT_EQ(acceptance::WindowManagerName(), QStringLiteral("Openbox"));
    TFirstStart machine(QStringLiteral("desktop-first-start"));
    ASSERT_FALSE(machine.Options.DataFolder.isEmpty());
    // The splash keeps its real minimum time, as the skipper sees it, but counted from the
    // main window's show: a start slower than the splash's two seconds (a sanitizer, a loaded
    // machine) shows the window when they are up and the splash closes with it, so the
    // moment looked at here would not come. How fast the start is, is the start-up bench's.
    auto oldWait = SetSplashWait(nullptr);
    QElapsedTimer sinceShown;
    auto oldClock = SetSplashClock([&]() -> int64_t {
        const TFormMarivo6Main *main = TFormMarivo6Main::Current();
        if (!sinceShown.isValid() && main && main->isVisible()) sinceShown.start();
        return sinceShown.isValid() ? sinceShown.elapsed() : 0;
    });
    int asked = 0;
    auto oldLanguage = TFormLanguage::SetPrompter(PickLanguage(QStringLiteral("English"), &asked));
    // The disclaimer runs as the program runs it; the skipper reads it, refuses nothing and
    // waits.
    QElapsedTimer disclaimerSeen;
    qint64 disclaimerOnScreenMs = -1;
    int disclaimerResult = -1;
    auto oldDisclaimer = TFormMsgDisclaimer::SetPrompter([&](TFormMsgDisclaimer &form) {
        // Its time on screen counts from its first paint, the moment it shows.
        const acceptance::TEventWatch painted(&form, QEvent::Paint, [&](QEvent &) {
            if (!disclaimerSeen.isValid()) disclaimerSeen.start();
        });
        disclaimerResult = form.exec();
        if (disclaimerSeen.isValid()) disclaimerOnScreenMs = disclaimerSeen.elapsed();
        return disclaimerResult;
    });

    TScenarioRun run;
    run.When(
        QStringLiteral("the main window shows beneath the splash"),
        [](TFormMarivo6Main &main) { return Splash() && Exposed(&main) && Exposed(Splash()); },
        [](TFormMarivo6Main &main) {
            const std::vector<quint64> order = StackingOrder();
            ASSERT_GE(StackPosition(order, main.winId()), 0) << "the main window is managed";
            EXPECT_EQ(StackPosition(order, Splash()->winId()), int(order.size()) - 1) << "the splash lies on top";
            const QImage screen = DesktopScreenShot(QStringLiteral("0-splash"));
            TFormSplash *splash = Splash();
            EXPECT_GE(ShownOnScreen(screen, splash->Picture(), splash->mapToGlobal(QPoint(0, 0))), 0.95)
                << "the splash is painted";
            // The bar shows the steps of the start as they were made, not the state in which
            // the splash was first painted.
            const QRect bar = QRectF(TFormSplash::Track.Left, TFormSplash::Track.Top,
                                     TFormSplash::Track.Right - TFormSplash::Track.Left,
                                     TFormSplash::Track.Bottom - TFormSplash::Track.Top)
                                  .toAlignedRect()
                                  .adjusted(1, 1, -1, -1);
            EXPECT_EQ(ShownOnScreen(screen, splash->Picture().copy(bar), splash->mapToGlobal(bar.topLeft())), 1.0)
                << "the progress bar on screen is the splash's last";
            // The menu bar lies outside the splash: it shows painted from the window's first
            // exposure, not black until the splash goes.
            EXPECT_GE(WidgetOnScreen(screen, main.menuBar()), 0.95) << "the main window is painted";
            // The charts are on screen the moment the splash goes: drawn before the window was
            // mapped, not once the splash has closed. The splash's own pixels do not count.
            QWidget *chart = acceptance::Chart(main);
            const QRect chartArea(chart->mapToGlobal(QPoint(0, 0)), chart->size());
            QImage shown = screen.copy(chartArea);
            {
                QPainter blank(&shown);
                blank.fillRect(QRect(splash->mapToGlobal(QPoint(0, 0)), splash->size()).translated(-chartArea.topLeft()),
                               shown.pixelColor(0, 0));
            }
            EXPECT_GT(acceptance::DrawnPixels(shown), chartArea.width() * chartArea.height() / 4)
                << "the demo charts are drawn";
        });
    run.When(
        QStringLiteral("the disclaimer is on screen"),
        [&](TFormMarivo6Main &) { return DisclaimerShown() != nullptr && disclaimerSeen.isValid(); },
        [&](TFormMarivo6Main &) {
            TFormMsgDisclaimer *form = DisclaimerShown();
            EXPECT_EQ(Splash(), nullptr) << "the splash is gone before the disclaimer opens";
            ASSERT_TRUE(form->TimerClose->isActive());
            // Looked at whenever the loop gets to it: what is left of the time and what has gone
            // since the first paint make its five seconds, but for the 5 % a coarse timer may
            // take off.
            EXPECT_GE(form->TimerClose->remainingTime() + disclaimerSeen.elapsed(), 4500)
                << "its five seconds count from its first paint";
            // The window manager stacks a newly mapped window in its own time.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    const std::vector<quint64> order = StackingOrder();
                    return StackPosition(order, form->winId()) == int(order.size()) - 1;
                },
                testsupport::PatientWaitMs))
                << "the disclaimer lies on top";
            const QImage screen = DesktopScreenShot(QStringLiteral("0-disclaimer"));
            EXPECT_TRUE(form->LabelDisclaimer->text().startsWith(QStringLiteral("The use of this program")));
            EXPECT_GE(WidgetOnScreen(screen, form->LabelDisclaimer), 0.95) << "its text shows";
            EXPECT_GE(WidgetOnScreen(screen, form->ButtonOk), 0.95) << "its button shows";
        });
    run.When(
        QStringLiteral("the navigation panel shows after the start"),
        [](TFormMarivo6Main &main) {
            return main.NavEnv() && main.NavEnv()->State == NavEnvState::Ready && !QApplication::activeModalWidget() &&
                   Exposed(main.Panel(NavPanel));
        },
        [](TFormMarivo6Main &main) {
            QDockWidget *panel = main.Panel(NavPanel);
            ASSERT_TRUE(panel->isFloating());
            EXPECT_EQ(acceptance::TransientFor(panel->winId()), main.winId()) << "a tool window of the main window";
            // Exposed is not yet placed: on a loaded machine the window manager's placement of
            // the panel, and of the main window's frame, comes later.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    return panel->width() > 1 && panel->height() > 1 &&
                           WindowFrame(&main).contains(WindowFrame(panel));
                },
                testsupport::PatientWaitMs))
                << "inside the main window: panel " << WindowFrame(panel).x() << ',' << WindowFrame(panel).y() << ' '
                << WindowFrame(panel).width() << 'x' << WindowFrame(panel).height();
            std::vector<quint64> order = StackingOrder();
            EXPECT_GT(StackPosition(order, panel->winId()), StackPosition(order, main.winId()));
            // The place the disclaimer left is painted again by the windows beneath it.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return WidgetOnScreen(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), panel->widget()) >= 0.95; },
                testsupport::PatientWaitMs))
                << "the panel is not covered";
            DesktopScreenShot(QStringLiteral("0-main-window"));
            // The skipper clicks into the chart: the main window comes forward, the panel stays above it.
            main.activateWindow();
            main.raise();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&main, testsupport::PatientWaitMs));
            order = StackingOrder();
            EXPECT_GT(StackPosition(order, panel->winId()), StackPosition(order, main.winId()))
                << "raising the main window keeps the panel above it";
        });
    run.Close();
    EXPECT_EQ(run.Run(machine.Options), 0);
    TFormMsgDisclaimer::SetPrompter(std::move(oldDisclaimer));
    TFormLanguage::SetPrompter(std::move(oldLanguage));
    SetSplashWait(std::move(oldWait));
    SetSplashClock(std::move(oldClock));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(disclaimerResult, int(QDialog::Rejected)) << "the disclaimer closed by itself";
    EXPECT_GE(disclaimerOnScreenMs, 4500) << "readable for its five seconds";
}

}  // namespace

TEST(Desktop, FirstStartShowsEachWindowPaintedAndOnTopUnderAWindowManager) {
    // A low screen, as on many laptops: the panel must still lie inside the main window.
    acceptance::RunOnOwnDesktop(1280, 720, FirstStartOnTheDesktop);
}
