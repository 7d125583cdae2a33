// The pictures of the main window's commands on the real window after its full start, on the
// demo data: every menu entry and toolbar button with an image index shows its drawing at
// the menu or toolbar size, by day and by night; the communication button blinks with the
// navigation loop; the start/stop route button changes its picture. Written as screenshots
// of both toolbars and every menu, by day and by night, for a look by eye.
#include "MainWindowScope.h"
#include "OwnSerialLine.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "base/dialogs/KvMsgBox.h"
#include "base/files/KvFiles.h"
#include "base/graphics/KvNightScreen.h"
#include "chartview/NavViewerControl.h"
#include "environment/NotificationCenter.h"
#include "shell/FrmMarivo6Main.h"
#include "shell/MarivoActionImages.h"
#include "shell/MarivoActionTable.h"
#include "shell/MarivoMenuItem.h"
#include "navenv/MarivoNavEnv.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

QImage Pixels(const QIcon &icon, int size, qreal dpr = 1.0) {
    return icon.pixmap(QSize(size, size), dpr).toImage().convertToFormat(
        QImage::Format_ARGB32_Premultiplied);
}

int Opaque(const QImage &image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += qAlpha(image.pixel(x, y)) > 128;
    return n;
}

// Restores day mode however a test ends.
struct TDayAfter {
    ~TDayAfter() { NightScreen()->SetActive(false); }
};

class MainWindowPictures : public shelltest::TMainWindowTest {
protected:
    MainWindowPictures() : TMainWindowTest(QStringLiteral("pictures"), mrNo) { ChartOnStart = true; }
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(TMainWindowTest::SetUp());
        ASSERT_GT(Drawings.Load(ActionImagesFolder()), 0) << "the pictures lie beside the program";
    }
    QAction *A(const char *name) { return Main->Action(name); }
    // A menu entry carries the picture of the action it is bound to.
    static int ImageOf(const QAction *action) {
        if (const auto *entry = dynamic_cast<const TMenuItem *>(action); entry && entry->BoundAction())
            action = entry->BoundAction();
        const QVariant v = action->property("ImageIndex");
        return v.isValid() ? v.toInt() : -1;
    }
    QToolButton *Button(QToolBar *bar, QAction *action) {
        return qobject_cast<QToolButton *>(bar->widgetForAction(action));
    }
    // The menus of the bar that are shown, submenus included.
    QList<QMenu *> VisibleMenus() {
        QList<QMenu *> out;
        for (const TMenuRow &row : MenuTable()) {
            QMenu *menu = Main->Menu(row.Name);
            if (menu && menu->menuAction()->isVisible()) out << menu;
        }
        return out;
    }
    // Opens a top menu as a click on the menu bar does and grabs it.
    QImage OpenAndGrab(QMenu *menu) {
        Main->menuBar()->setActiveAction(menu->menuAction());
        EXPECT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, testsupport::PatientWaitMs));
        const QImage picture = menu->grab().toImage();
        menu->hide();
        Main->menuBar()->setActiveAction(nullptr);
        return picture;
    }

    TActionImageList Drawings;
};

}  // namespace

TEST_F(MainWindowPictures, EveryImageIndexOfTheTableAndTheBlinkHasADrawing) {
    for (const TActionRow &row : ActionTable()) {
        if (row.ImageIndex >= 0) {
            EXPECT_TRUE(Drawings.Has(row.ImageIndex)) << row.Name << " " << row.ImageIndex;
        }
    }
    // The communication blink runs through the phases 0 to 3; route start/stop swaps 60/61.
    for (int index : {0, 1, 2, 3, 60, 61}) EXPECT_TRUE(Drawings.Has(index)) << index;
    for (int index : Drawings.Indices()) {
        SCOPED_TRACE(index);
        const QImage small = Drawings.Image(index, ActionImageMenuSize);
        EXPECT_EQ(small.size(), QSize(16, 16));
        EXPECT_GT(Opaque(small), 6) << "something to see at 16 px";
    }
    // The drawings differ where the pictures must: each blink phase, start and stop.
    for (int a : {0, 1, 2, 60}) EXPECT_NE(Drawings.Image(a, 24), Drawings.Image(a + 1, 24)) << a;
}

TEST_F(MainWindowPictures, MenusAndToolbarsShowTheirPicturesByDayAndByNight) {
    TDayAfter dayAfter;
    TFormMarivo6Main &main = MakeRunning();
    ASSERT_FALSE(QApplication::testAttribute(Qt::AA_DontShowIconsInMenus));
    INightScreen *ns = NightScreen();
    ASSERT_NE(ns, nullptr);

    struct TShown {
        QString where;
        QAction *action;
        int size;
    };
    std::vector<TShown> shown;
    for (QMenu *menu : VisibleMenus()) {
        EXPECT_EQ(menu->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, menu), 16);
        for (QAction *a : menu->actions())
            if (!a->isSeparator() && a->isVisible() && ImageOf(a) >= 0)
                shown.push_back({menu->objectName() + QLatin1Char('/') + a->objectName(), a, 16});
    }
    int menuEntries = int(shown.size());
    EXPECT_GE(menuEntries, 10) << "the menus hold pictured entries";
    int buttons = 0;
    for (QToolBar *bar : {main.ToolbarMain, main.ToolbarRoute}) {
        EXPECT_EQ(bar->iconSize(), QSize(24, 24));
        for (QAction *a : bar->actions()) {
            QToolButton *button = Button(bar, a);
            if (a->isSeparator() || !button) continue;
            if (ImageOf(a) < 0) {
                // No picture: the caption stands on the button.
                EXPECT_TRUE(button->icon().isNull()) << a->objectName().toStdString();
                continue;
            }
            EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
            EXPECT_EQ(button->iconSize(), QSize(24, 24));
            EXPECT_FALSE(button->toolTip().isEmpty()) << "the caption or hint as tool tip";
            shown.push_back({bar->objectName() + QLatin1Char('/') + a->objectName(), a, 24});
            ++buttons;
        }
    }
    EXPECT_GE(buttons, 15) << "the default set and the route toolbar have pictures";

    std::vector<QImage> day;
    for (const TShown &s : shown) {
        SCOPED_TRACE(s.where.toStdString());
        const int index = ImageOf(s.action);
        const QImage image = Pixels(s.action->icon(), s.size);
        EXPECT_EQ(image.size(), QSize(s.size, s.size));
        EXPECT_GT(Opaque(image), s.size) << "not empty";
        EXPECT_EQ(image, Drawings.Image(index, s.size).convertToFormat(image.format()))
            << "picture " << index;
        // Drawn at the screen's pixels: on a 2× screen the 24 px picture has 48 px of its own.
        const QImage sharp = Pixels(s.action->icon(), s.size, 2.0);
        EXPECT_EQ(sharp.size(), QSize(2 * s.size, 2 * s.size));
        EXPECT_EQ(sharp.devicePixelRatio(), 2.0);
        QImage twice = Pixels(s.action->icon(), 2 * s.size);
        twice.setDevicePixelRatio(2.0);
        EXPECT_EQ(sharp, twice) << "rendered at 2×, not enlarged";
        day.push_back(image);
    }

    ns->SetActive(true);
    for (size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(shown[i].where.toStdString());
        const QImage night = Pixels(shown[i].action->icon(), shown[i].size);
        QImage expected;
        NightScreenConvertGraphic(ns, expected, day[i]);
        EXPECT_EQ(night, expected) << "the night screen's conversion of the day picture";
        EXPECT_NE(night, day[i]);
    }
    // A disabled command is the dimmer one by night, and red like the rest, not grey.
    auto brightest = [](const QImage &image) {
        int most = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) most = std::max(most, qRed(image.pixel(x, y)) * qAlpha(image.pixel(x, y)));
        return most;
    };
    const QIcon route = A("ActionRouteEdit")->icon();
    const auto disabled = route.pixmap(QSize(24, 24), 1.0, QIcon::Disabled).toImage().convertToFormat(QImage::Format_ARGB32);
    const auto enabled = route.pixmap(QSize(24, 24), 1.0, QIcon::Normal).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_LT(brightest(disabled), brightest(enabled));
    EXPECT_GT(brightest(disabled), 0) << "still there";
    for (int y = 0; y < disabled.height(); ++y)
        for (int x = 0; x < disabled.width(); ++x) {
            const QRgb p = disabled.pixel(x, y);
            if (qAlpha(p) > 0) {
                EXPECT_LE(qGreen(p), qRed(p) / 4 + 2) << x << "," << y;
            }
        }
    ns->SetActive(false);
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(Pixels(shown[i].action->icon(), shown[i].size), day[i]) << "day again";
}

TEST_F(MainWindowPictures, ScreenshotsOfToolbarsAndMenusByDayAndByNight) {
    TDayAfter dayAfter;
    TFormMarivo6Main &main = MakeRunning();
    // Route editing shows the route toolbar.
    A("ActionRouteNew")->trigger();
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    ASSERT_TRUE(main.ToolbarRoute->isVisible());
    for (bool night : {false, true}) {
        NightScreen()->SetActive(night);
        QCoreApplication::processEvents();
        const QString mode = night ? QStringLiteral("night") : QStringLiteral("day");
        const QImage mainBar = main.ToolbarMain->grab().toImage();
        const QImage routeBar = main.ToolbarRoute->grab().toImage();
        EXPECT_GT(mainBar.width(), 10 * 24);
        EXPECT_GT(routeBar.height(), 6 * 24);
        shelltest::SaveScreenshot(mainBar, QStringLiteral("toolbar-main-") + mode);
        shelltest::SaveScreenshot(routeBar, QStringLiteral("toolbar-route-") + mode);
        for (const TMenuRow &row : MenuTable()) {
            QMenu *menu = main.Menu(row.Name);
            if (row.Parent || !menu->menuAction()->isVisible()) continue;
            const QImage picture = OpenAndGrab(menu);
            EXPECT_FALSE(picture.isNull()) << row.Name;
            shelltest::SaveScreenshot(picture, QStringLiteral("menu-%1-%2")
                                                   .arg(QString::fromLatin1(row.Name).mid(8).toLower(), mode));
        }
    }
}

TEST_F(MainWindowPictures, CommunicationButtonBlinksOnTheLoopsFastTick) {
    // A line of the test's own stands for the receiver.
    shelltest::TOwnSerialLine line(QStringLiteral("pictures-gps"));
    ASSERT_TRUE(line.Opened());
    TFormMarivo6Main &main = MakeRunning();
    TMarivoNavEnv &env = *main.NavEnv();
    QAction *communication = A("ActionInstrumentsCommunication");
    QToolButton *button = Button(main.ToolbarMain, communication);
    ASSERT_NE(button, nullptr);
    env.Loop->SetManualClock(true);
    // Idle: the rest picture.
    env.Loop->Advance(0.1f);
    EXPECT_EQ(ImageOf(communication), 3);
    ASSERT_TRUE(communication->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_NE(env.Boat->GetNavigationState(), 0);
    ASSERT_FALSE(env.Boat->IsSimulating());
    std::vector<int> indices;
    std::vector<QImage> pictures;
    for (int i = 0; i < 7; ++i) {
        env.Loop->Advance(0.1f);
        indices.push_back(ImageOf(communication));
        pictures.push_back(Pixels(button->icon(), 24));
        EXPECT_EQ(indices.back(), env.BlinkPhase);
    }
    EXPECT_EQ(indices, (std::vector<int>{2, 1, 0, 1, 2, 3, 2}));
    // States recomputed between two ticks keep the phase's picture.
    env.Loop->Advance(0.1f);
    ASSERT_EQ(env.BlinkPhase, 1);
    main.UpdateActionStates();
    EXPECT_EQ(ImageOf(communication), 1);
    for (size_t i = 1; i < pictures.size(); ++i)
        EXPECT_NE(pictures[i], pictures[i - 1]) << "the button's picture changes at tick " << i;
    EXPECT_EQ(pictures[0], Drawings.Image(2, 24).convertToFormat(pictures[0].format()));
    EXPECT_EQ(pictures[2], Drawings.Image(0, 24).convertToFormat(pictures[2].format()));
    shelltest::SaveScreenshot(button->grab().toImage(), QStringLiteral("toolbar-communication-blink"));

    // Communication closed: the rest picture stays.
    QTest::mouseClick(button, Qt::LeftButton);
    env.StopNavigation(QString(), true);
    for (int i = 0; i < 3; ++i) {
        env.Loop->Advance(0.1f);
        EXPECT_EQ(ImageOf(communication), 3);
    }
    env.Loop->SetManualClock(false);
}

TEST_F(MainWindowPictures, StartingAndStoppingARouteSwapsItsPicture) {
    TFormMarivo6Main &main = MakeRunning();
    TMarivoNavEnv &env = *main.NavEnv();
    IWptRoute *route = env.UserDatabase->NewRoute(45000.0);
    for (int i = 0; i < 2; ++i) {
        int32_t err = 0;
        route->AddNetworkPoint(env.WaterwayNetwork->GetSection(i), 10.0, 0, err);
        ASSERT_EQ(err, 0);
    }
    int32_t index = -1;
    if (!env.RouteList->Find(route, index)) env.RouteList->Add(route);
    main.SelectRoute(route);
    QAction *start = A("ActionRouteStart");
    QToolButton *button = Button(main.ToolbarMain, start);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(start->isEnabled());
    const QImage startPicture = Drawings.Image(60, 24);
    const QImage stopPicture = Drawings.Image(61, 24);
    EXPECT_EQ(ImageOf(start), 60);
    EXPECT_EQ(Pixels(button->icon(), 24), startPicture.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(env.GetActiveRoute(), route);
    // The environment asks for the action states once the start is through.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ImageOf(start) == 61; }, testsupport::PatientWaitMs));
    EXPECT_EQ(Pixels(button->icon(), 24), stopPicture.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    EXPECT_EQ(start->text(), QStringLiteral("Stop current route"));
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(env.GetActiveRoute(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ImageOf(start) == 60; }, testsupport::PatientWaitMs));
    EXPECT_EQ(Pixels(button->icon(), 24), startPicture.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

// The cross-track alarm on the chart: its sound button, clicked, silences the alarm and shows
// so, a mark that stands out from the alarm's red where the loudspeaker was drawn sounding;
// clicked again, the alarm sounds again and the button is drawn as it was.
TEST_F(MainWindowPictures, TheAlarmsSoundButtonShowsWhetherTheAlarmIsSilenced) {
    TFormMarivo6Main &main = MakeRunning();
    TMarivoNavEnv &env = *main.NavEnv();
    TNavViewerControl &chart = *Viewer();
    const auto soundOn = [&] {
        for (const kv::TNotificationItem &item : kv::NotificationCenterItems(env.NotificationCenter))
            if (item.Kind == NavUserNotify::CrossTrackAlarm) return item.SoundOn;
        return false;
    };
    const auto grab = [&] { return chart.grab().toImage().convertToFormat(QImage::Format_RGB32); };
    env.PostUserNotification(NavUserNotify::CrossTrackAlarm, QString());
    QRect box;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (box = shelltest::AlarmBox(grab())).width() > 100; }, testsupport::PatientWaitMs));
    ASSERT_TRUE(soundOn());
    // The button sits at the box's right end, inside its padding.
    const QRect button(box.right() - 33, box.top(), 34, box.height());
    const auto drawn = [&] { return grab().copy(button); };
    const QPoint at(box.right() - 18, box.center().y());
    const auto click = [&] { QTest::mouseClick(&chart, Qt::LeftButton, {}, at); };
    QTest::mouseMove(&chart, at);
    const QImage sounding = drawn();
    shelltest::SaveScreenshot(grab().copy(box.adjusted(-4, -4, 4, 4)), QStringLiteral("alarm-sounding"));

    click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !soundOn(); }, testsupport::PatientWaitMs)) << "the click silenced it";
    QImage silenced;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (silenced = drawn()) != sounding; }, testsupport::PatientWaitMs))
        << "the button is drawn anew";
    shelltest::SaveScreenshot(grab().copy(box.adjusted(-4, -4, 4, 4)), QStringLiteral("alarm-silenced"));
    shelltest::SaveScreenshot(silenced.scaled(silenced.size() * 8), QStringLiteral("alarm-silenced-button"));
    // What tells the skipper it is silenced must show on the red: the pixels drawn anew
    // that are not of the alarm's red.
    int mark = 0;
    for (int y = 0; y < silenced.height(); ++y)
        for (int x = 0; x < silenced.width(); ++x)
            mark += silenced.pixel(x, y) != sounding.pixel(x, y) && !shelltest::AlarmRed(silenced.pixel(x, y));
    EXPECT_GE(mark, 40) << "pixels of the silenced mark that stand out from the red";

    click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return soundOn(); }, testsupport::PatientWaitMs)) << "the second click";
    EXPECT_TRUE(QTest::qWaitFor([&] { return drawn() == sounding; }, testsupport::PatientWaitMs))
        << "the button as it was";
}
