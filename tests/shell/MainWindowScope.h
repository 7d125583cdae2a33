// The main window on a fresh copy of the demo data, with its own settings store, and every
// hook a test puts in place given back when the scope ends: the message boxes, the frames
// (with the dialogs they register for the chart viewer's commands), the serial ports the window
// lists, the companion programs and the dialogs' prompters.
#pragma once

#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "base/dialogs/KvMsgBox.h"
#include "navenv/MarivoNavEnv.h"
#include "navenv/MarivoUtils.h"
#include "shell/FrmMarivo6Main.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

class IWptRoute;
class IWptWaypoint;
class IWWStruct;
struct TGeoPoint;
class QAction;
class QComboBox;
class QWidget;
class TNavViewerControl;
struct TNavNotification;
class TFrameTrackReplay;
class TFrameRoutes;
class TFormRouteManager;
class QModelIndex;

namespace shelltest {

// While alive: the settings store, the program folder and the demo data of the test's own;
// the message boxes answered with Answer and their texts noted in Messages; the program's
// frames and no serial port. Ending closes the window first, then gives every hook back in
// the reverse order it was put in place, and leaves the language English and the program
// not terminated.
class TMainWindowScope {
public:
    explicit TMainWindowScope(const QString &name, int answer = mrNo);
    ~TMainWindowScope();
    TMainWindowScope(const TMainWindowScope &) = delete;
    TMainWindowScope &operator=(const TMainWindowScope &) = delete;

    // Puts value in place through setter (which hands back what it replaces) until the scope
    // ends.
    template <class T>
    void Hook(T (*setter)(T), std::type_identity_t<T> value) {
        T old = setter(std::move(value));
        FRestore.push_back([setter, old = std::move(old)]() mutable { setter(std::move(old)); });
    }
    void UseFrames(TMainFrameFactories factories) { Hook(&TFormMarivo6Main::SetFrameFactories, std::move(factories)); }
    void UsePorts(std::function<QStringList()> source) { Hook(&TFormMarivo6Main::SetPortSource, std::move(source)); }
    void UseCompanionRunner(TCompanionRunner runner) { Hook(&SetCompanionRunner, std::move(runner)); }
    void UseMessageBoxes(TMsgBoxPrompter prompter) { Hook(&SetMsgBoxPrompter, std::move(prompter)); }
    // The chart manager program ends at once, having changed nothing; runs counts its runs.
    void UseIdleChartManager(int &runs) {
        UseCompanionRunner([&runs](const QString &, const QString &, intptr_t, int32_t &exitValue, int32_t &err) {
            ++runs;
            exitValue = 0;
            err = 0;
        });
    }
    // The dialog answered by prompter wherever a command opens it.
    template <class TForm>
    void Prompt(typename TForm::TPrompter prompter) {
        Hook(&TForm::SetPrompter, std::move(prompter));
    }
    // The dialog cancelled wherever a command opens it.
    template <class TForm>
    void CancelDialog() {
        Prompt<TForm>([](TForm &) { return int(QDialog::Rejected); });
    }

    // The window made on Options, not shown yet.
    TFormMarivo6Main &Make();
    // Made, placed at Geometry (a null rectangle leaves the window its own size), shown and
    // through its deferred start; with ChartOnStart the main chart is drawn as well.
    TFormMarivo6Main &MakeRunning();
    // The program's next start on the same data and settings: the window, when still open,
    // closed first as the skipper closes it (Yes to the close question), then made running.
    TFormMarivo6Main &StartAgain();
    // Waits until the main viewer shows a chart.
    bool WaitForChart();
    TNavViewerControl *Viewer();
    TMarivoNavEnv &Env();
    // Lets posted events and what they start run.
    void Flush();
    // The main chart at 100 % centred on a position, and that position's pixel.
    QPoint CentreOn(const TGeoPoint &geo);
    // The view at 100 % centred on a position, and that position's pixel, once the mouse there
    // finds what the test looks for (the window may still settle its layout meanwhile).
    QPoint MouseOn(const TGeoPoint &geo, const std::function<bool()> &found);
    // The text of the course and speed box in the corner of the main chart, as ink: the dark
    // pixels of the corner where the box is drawn. The chart below shows faintly through the
    // box and may still be drawing; it never makes a pixel as dark as the letters.
    QImage CourseSpeedBoxInk();
    // The skipper's route text profile: semicolons, remembered as the last one used.
    void UseSemicolonRouteProfile();
    // The structure of the environment's network with that name; nullptr when none.
    IWWStruct *StructNamed(const QString &name);
    // The mouse moved onto the main chart at that pixel.
    void HoverChart(QPoint at);
    // A click of the left button on the main chart where the desktop would deliver it, the
    // mouse moved there first, and what it starts run.
    void ClickChart(QPoint at);
    // A route of the user database from the first demo marina named to the second, set on
    // their places on the network, listed, announced and planned, not selected; nullptr (and
    // a failure) when a marina is not on the network, and nullptr when a job held until then
    // freed it while it was planned.
    IWptRoute *MarinaRoute(const char *from, const char *to);
    // The demo chart product's waypoint database given a route of that name between two of its
    // own marinas, saved where the product keeps it, before the window is made: the program
    // then opens it read-only with the product. Returns the database's file (empty, with a
    // failure, when that fails); guid is the route's.
    QString AddDemoProductRoute(const QString &name, TGUID &guid);
    // That route selected and opened with Routes -> Edit route; nullptr when it is not made or
    // the chart does not edit it.
    IWptRoute *EditedMarinaRoute(const char *from, const char *to);
    // The own ship sailing along the middle of the demo network's longest section of a water
    // the route defaults let default routes run on, at a speed that starts the default route,
    // in the simulator with the loop on the test's clock (default routes switched on); the
    // default route it then follows, else nullptr.
    IWptRoute *FollowDefaultRoute();
    // The navigation panels shown: the followed route's block and its window.
    void ShowNavigationPanels();
    // A waypoint added to the user database, then its automatic save awaited until `ends`
    // accepts the save's result; false when no such result came.
    bool AwaitUserDatabaseSaveAfterAChange(const std::function<bool(int32_t)> &ends);
    // The own ship put square off the waterway it is on, as far as takes it off the network
    // (up to 3 km, either side); false when no such place is.
    bool PutShipOffTheNetwork();
    // File -> Ship... chosen from the menu and answered OK; how often the dialog was shown (0
    // when the menu does not offer it).
    int ShipOk();
    // A waypoint of that name of the user's database (users) or of a chart product's.
    IWptWaypoint *DemoWaypoint(const QString &name, bool users);
    // The menu entry chosen as the user chooses it: present, shown and enabled, then triggered.
    void ChooseMenuItem(const char *item);
    // Routes -> Route manager, shown modal as the program shows it; inside runs while it is
    // open, then Close (when inside left it open).
    void InTheRouteManager(const std::function<void(TFormRouteManager &)> &inside);
    // The chart's context menu opened with the right button at a pixel, and its enabled item
    // of that text (in submenus too) chosen; false (and a failure naming what the menu
    // offered) when there is none.
    bool RunChartMenuItem(QPoint at, const QString &text);
    // The chart's context menu opened with the right button at a pixel and left open: its item
    // of that text (in submenus too), an enabled one where there is one; nullptr when there is
    // none. seen, when given, receives the text of every item.
    QAction *OpenChartMenuOn(QPoint at, const QString &text, QStringList *seen = nullptr);
    // The ship at the yacht haven at Saltmere, sailing in the simulator on the manual clock;
    // false, with a failure, when it does not.
    bool SailFromTheHaven();
    // The ship sailing (simulated, on the manual clock) from the yacht haven at Saltmere, and
    // "Navigate to mouse position" chosen on the chart at a place: the route it follows then
    // (nullptr, with a failure, when none). meanwhile runs between the choice and the go-to's
    // first second (where the receiver puts the ship by then).
    IWptRoute *NavigateFromTheHavenTo(const TGeoPoint &place, const std::function<void()> &meanwhile = {});
    // The user's waypoints shown, the mouse on the waypoint and "Navigate to waypoint" chosen in
    // the chart's menu: the go-to route the ship then follows (nullptr, with a failure, when none).
    IWptRoute *GoToWaypointOnTheChart(IWptWaypoint *waypoint);
    // The route table shown and the route chosen in its list as the skipper chooses it; the
    // table (nullptr, with a failure, when the window has none).
    TFrameRoutes *ShowInRouteTable(IWptRoute *route);
    // File -> Import of route text files, one per name (<name>.txt, the same three points
    // each), the wizard answered as the user does: text, routes, the files, Next to the end;
    // midway runs while the wizard shows its format page.
    void ImportRouteTexts(const QStringList &names, std::function<void()> midway = {});
    // File -> Import of a GPX file, the wizard answered as the user does: GPX, the file, Next,
    // the tracks of these names chosen, Import. How often the wizard was shown.
    int ImportGPXTracks(const QString &file, const QStringList &tracks);
    // A track recorded on an earlier day, replayed in the main chart: the replay panel opens.
    void ReplayEarlierTrack();
    // Each entry of a window's route list chosen in turn as the skipper chooses it, and the
    // window painted after each: the route it then selects is one the waypoint manager holds.
    void ChooseEachRoute(QComboBox *list, QWidget *window);
    // The track replay panel shown as it stands (the window opens it when a replay starts),
    // after its events ran; nullptr (and a failure) when the window has none.
    TFrameTrackReplay *ShowReplayPanel();
    // A track file of twenty points one second apart, with times, written whole into the
    // data's tracks folder; returns the file.
    QString WriteTrack(const QString &name);

    testsupport::TPrivateSettingsStore Store;
    TShellScope Shell;
    TStartOptions Options;
    std::unique_ptr<TFormMarivo6Main> Main;
    QStringList Messages;
    int Answer;
    QRect Geometry{0, 0, 1280, 800};
    bool ChartOnStart = false;

private:
    std::vector<std::function<void()>> FRestore;
};

// The notifications the windows hear while it lives (code, P1, P2), from the running
// window's dispatcher; it must end before the window does.
class THeardNotifications {
public:
    explicit THeardNotifications(TFormMarivo6Main &main);
    ~THeardNotifications();
    THeardNotifications(const THeardNotifications &) = delete;
    THeardNotifications &operator=(const THeardNotifications &) = delete;
    struct THeard {
        int32_t Code;
        intptr_t P1, P2;
    };
    std::vector<THeard> Heard;
    int Count(int32_t code) const;

private:
    static void Receive(void *data, TNavNotification *n);
    TFormMarivo6Main &FMain;
};

// A test suite on the main window: the scope's store and demo data are checked before each
// test, and the window is closed after it while the suite's own members still live.
class TMainWindowTest : public ::testing::Test, public TMainWindowScope {
protected:
    explicit TMainWindowTest(const QString &name, int answer = mrNo) : TMainWindowScope(name, answer) {}
    void SetUp() override;
    void TearDown() override;
};

// The action as the user finds it in the menu: there and enabled.
QAction *UserAction(TFormMarivo6Main &main, const char *name);
// Routes -> Route manager: the route's name cell clicked (with Ctrl: added to the selection);
// false when the list does not show the route's row.
bool ClickRouteInManager(TFormRouteManager &form, const TGUID &route, Qt::KeyboardModifiers modifiers = {});
// The group's band in the route manager's list, with the point of its fold button; false when
// not listed.
bool RouteManagerGroupBand(TFormRouteManager &form, const QString &group, QModelIndex &band, QPoint &button);
// The routes the route manager has selected, in list order.
std::vector<TGUID> RouteManagerSelection(TFormRouteManager &form);
// A track file of that many points one second apart, with times, written whole (its folder
// made); returns the file.
QString WriteTrackFile(const QString &file, int points);
// Where and when a track written by WriteTrackFile lies: its first point's time (days) and
// position (radians); the default is the one voyage of the plain overload.
struct TVoyage {
    double StartDays = 45000.5;
    double LatRad = 0.92;
    double LonRad = 0.08;
};
QString WriteTrackFile(const QString &file, int points, const TVoyage &voyage);
// For a start in this process (StartUp): runs act once the main window has finished its
// deferred start (checked every 10 ms from the running loop); ends the loop when that never
// happens.
void WhenMainWindowReady(std::function<void(TFormMarivo6Main &)> act);
// The regional settings dialog opened from the menu, its language chosen by the name the
// list shows, then OK.
void SwitchLanguage(TFormMarivo6Main &main, const QString &shown);
// View -> Properties opened from the menu, "Show scale value" ticked on its charts page (a
// fresh store has it unticked), then OK.
void TickShowScaleValue(TFormMarivo6Main &main);

}  // namespace shelltest
