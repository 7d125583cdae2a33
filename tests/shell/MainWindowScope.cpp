/*
 * Test fixture for driving the program's main window. TMainWindowScope creates a fresh demo data
 * folder and answers message boxes and dialogs through test callbacks. It creates, shows and
 * starts the main window, then drives it through chart mouse events, menu items, wizards and a
 * manually clocked navigation loop. Its destructor undoes all of this in a fixed order so that the
 * next scope starts as a new process would. The free functions act on a given main window or write
 * track files, and THeardNotifications records every dispatcher notification for as long as it
 * exists.
 */
#include "MainWindowScope.h"

#include "CoreTestSupport.h"
#include "DemoData.h"
#include "DemoProduct.h"
#include "TestSupport.h"
#include "tests/exchange/DataSelectFixture.h"

#include "base/files/KvFiles.h"
#include "base/registry/KvRegistry.h"
#include "base/strings/KvStrUtils.h"
#include "base/txtformat/KvTxtFormat.h"
#include "base/texts/KvLanguage.h"
#include "base/waypoints/KvWaypoints.h"
#include "chartview/FraTrackReplay.h"
#include "chartview/FraViewer.h"
#include "chartview/NavViewerControl.h"
#include "exchange/FraDataSelectOther.h"
#include "exchange/FraImportFile.h"
#include "exchange/FraImportFiles.h"
#include "exchange/FraImportType.h"
#include "exchange/FrmImport.h"
#include "navenv/FrmHelp.h"
#include "navenv/KvWWNetwork.h"
#include "navenv/MarivoFrames.h"
#include "navenv/MarivoNavEnv.h"
#include "routes/FraRoutes.h"
#include "routes/FrmRouteManager.h"
#include "routes/FrmSettingsShip.h"
#include "routes/RouteManagerModel.h"
#include "shell/FraSettingsViewer.h"
#include "shell/FraSettingsViewerCharts.h"
#include "shell/FrmSettingsLocale.h"
#include "shell/FrmSettingsView.h"
#include "shell/KvAppInit.h"

#include <KvLibNav6/KvErrorCodes.h>
#include <KvLibNav6/KvGeodesy.h>
#include <KvLibNav6/KvLanguage.h>
#include <KvLibNav6/KvNavBoat.h>
#include <KvLibNav6/KvNavEnv.h>
#include <KvLibNav6/KvTracks.h>
#include <KvLibNav6/KvTxtFormat.h>
#include <KvLibNav6/KvWWNetwork.h>
#include <KvLibNav6/KvWaypoints.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>

namespace shelltest {

TMainWindowScope::TMainWindowScope(const QString &name, int answer)
    : Store(name), Options(), Answer(answer) {
    Options.DataFolder = FreshDemoData(name);
    // Each message box's label text is appended to Messages, and the box returns the current
    // Answer. A test can change Answer between steps to pick how later questions are answered.
    UseMessageBoxes([this](TMessageForm &form) {
        Messages << form.MessageLabel()->text();
        return Answer;
    });
    // The program's frames also register the dialogs the chart viewer's commands open, for the
    // whole process: those are given back as well, so a viewer made after the scope finds the
    // registrations it found before (none, for a bare viewer).
    Hook(&TFrameViewer::SetWaypointEditExecute, {});
    Hook(&TFrameViewer::SetRoutePointSettingsExecute, {});
    Hook(&TFrameViewer::SetChartManagerExecute, {});
    UseFrames(ProgramFrameFactories());
    // The port lookup yields an empty list, so the window is given no ports.
    UsePorts([] { return QStringList(); });
}

TMainWindowScope::~TMainWindowScope() {
    // The window goes first, while the hooks and frame factories it was built with are still in
    // place.
    Main.reset();
    // The help window outlives the main window as it does in the program, where both go with
    // the process: a run after this one starts without it, as a new process would.
    if (HelpManagerCreated()) FreeHelpManager();
    // The restore callbacks run last-registered first, so replacements made on top of one another
    // unwind like a stack and each target gets back the value it had before the scope.
    for (auto it = FRestore.rbegin(); it != FRestore.rend(); ++it) (*it)();
    SetCurrentLanguage(KvLang::English);
    LoadQtTranslations(KvLang::English);
    // Clearing the terminated flag lets a later window run, even if closing this one set it.
    SetApplicationTerminated(false);
}

TFormMarivo6Main &TMainWindowScope::Make() {
    // make_unique builds the new window before the assignment destroys any earlier one, so for a
    // moment both exist.
    Main = std::make_unique<TFormMarivo6Main>(Options);
    return *Main;
}

TFormMarivo6Main &TMainWindowScope::StartAgain() {
    // Closing a visible window can ask questions. Answer is forced to mrYes for the close only and
    // then put back, so the test's own choice still holds for the new window.
    if (Main && Main->isVisible()) {
        const int answer = std::exchange(Answer, mrYes);
        Main->close();
        Answer = answer;
    }
    Main.reset();
    SetApplicationTerminated(false);
    return MakeRunning();
}

// The window is shown before WMDeferredStart. The chart is awaited only when ChartOnStart is set.
// A chart that never draws is a non-fatal failure, and the window is still returned.
TFormMarivo6Main &TMainWindowScope::MakeRunning() {
    Make();
    if (!Geometry.isNull()) Main->setGeometry(Geometry);
    Main->show();
    Main->WMDeferredStart();
    const bool drawn = !ChartOnStart || WaitForChart();
    EXPECT_TRUE(drawn) << "the main chart is drawn";
    return *Main;
}

bool TMainWindowScope::WaitForChart() {
    // Polls until the viewer has a calibration, which marks a drawn chart, for up to
    // PatientWaitMs.
    return QTest::qWaitFor([&] { return Viewer()->GetCalibration() != nullptr; }, testsupport::PatientWaitMs);
}

TNavViewerControl *TMainWindowScope::Viewer() {
    return Main->ViewerMain()->ViewerControl();
}

TMarivoNavEnv &TMainWindowScope::Env() {
    return *Main->NavEnv();
}

// Turns the viewer's 160×70 area at (8, 8) into a one-bit image. Pixels with gray below 80 become
// 1 (ink), so gray 79 gives 1 and gray 80 gives 0. With no viewer it returns a null image.
QImage TMainWindowScope::CourseSpeedBoxInk() {
    TNavViewerControl *viewer = Viewer();
    EXPECT_NE(viewer, nullptr);
    if (!viewer) return {};
    const QImage grabbed = viewer->grab(QRect(8, 8, 160, 70)).toImage().convertToFormat(QImage::Format_RGB32);
    QImage ink(grabbed.size(), QImage::Format_Mono);
    for (int y = 0; y < grabbed.height(); ++y)
        for (int x = 0; x < grabbed.width(); ++x) ink.setPixel(x, y, qGray(grabbed.pixel(x, y)) < 80 ? 1 : 0);
    return ink;
}

void TMainWindowScope::Flush() {
    // Three rounds deliver events that were posted while earlier posted events were being handled,
    // down to three levels.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Returns the first waypoint with this name whose database is the user database when users is
// true, and is any other database when users is false. Returns nullptr if none matches.
IWptWaypoint *TMainWindowScope::DemoWaypoint(const QString &name, bool users) {
    IWptManager *manager = Env().WaypointManager;
    for (int32_t i = 0; i < manager->GetWaypointCount(); ++i)
        if (IWptWaypoint *w = manager->GetWaypoint(i);
            w && WptObjectGetName(w) == name && (w->GetDatabase() == Env().UserDatabase) == users)
            return w;
    return nullptr;
}

QPoint TMainWindowScope::CentreOn(const TGeoPoint &geo) {
    // The centre sits between the middle pixels: a width of 800 gives 399.5.
    const TDouble2 centre{Viewer()->width() / 2.0 - 0.5, Viewer()->height() / 2.0 - 0.5};
    Viewer()->Zoom100At(&geo, &centre);
    TDouble2 px{};
    // The point is mapped back through the calibration and rounded, so the result is where geo
    // really landed after the zoom. This needs a drawn chart, because GetCalibration must not be
    // null.
    Viewer()->GetCalibration()->GeoToPixel(px, geo);
    return QPoint(qRound(px.X), qRound(px.Y));
}

QPoint TMainWindowScope::MouseOn(const TGeoPoint &geo, const std::function<bool()> &found) {
    QPoint at;
    // Each try centres and moves again until found() holds or PatientWaitMs runs out. On failure
    // the last position is still returned, after a non-fatal failure.
    const bool hit = QTest::qWaitFor(
        [&] {
            at = CentreOn(geo);
            // Away first: a move to where the mouse already is would not be told.
            QTest::mouseMove(Viewer(), QPoint(2, 2));
            QTest::mouseMove(Viewer(), at);
            QCoreApplication::processEvents();
            return found();
        },
        testsupport::PatientWaitMs);
    EXPECT_TRUE(hit) << "the mouse finds what it looks for";
    return at;
}

void TMainWindowScope::UseSemicolonRouteProfile() {
    // The profile splits fields at ';' and uses '.' for decimals. Saving the profiles and writing
    // its name to the import registry key makes later route imports use it.
    ITxtFormatProfile *profile = TxtFormatProfileManagerAdd(Env().RouteProfiles, QStringLiteral("Semicolons"));
    TxtFormatProfileInitRoute(profile, true);
    TxtFormatProfileSetFieldSeparator(profile, u';');
    TxtFormatProfileSetDecimalSeparator(profile, u'.');
    int32_t err = 0;
    Env().RouteProfiles->SaveToFile(err);
    RegWriteString(GetAppReg(), AppRegRoot::Product, QStringLiteral("Desktop\\Import"), RegName(u"ProfileRoute"),
                   QStringLiteral("Semicolons"), err);
    // Being an ASSERT, this only leaves this function; the caller goes on.
    ASSERT_EQ(err, 0);
}

IWWStruct *TMainWindowScope::StructNamed(const QString &name) {
    IWWNetwork *network = Env().WaterwayNetwork;
    // A missing network yields nullptr rather than a crash.
    for (int32_t i = 0; network && i < network->GetStructCount(); ++i)
        if (WWStructGetName(network->GetStruct(i)) == name) return network->GetStruct(i);
    return nullptr;
}

void TMainWindowScope::HoverChart(QPoint at) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(Viewer()->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // sendEvent delivers the move synchronously, so the viewer has handled it before this returns.
    // It carries no buttons and both local and global positions.
    QApplication::sendEvent(Viewer(), &move);
}

void TMainWindowScope::ClickChart(QPoint at) {
    HoverChart(at);
    // Two clicks at one spot in quick succession would be a double click.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    // Flush lets whatever the click posted, such as a menu or a selection change, take effect
    // before the test checks it.
    QTest::mouseClick(Viewer(), Qt::LeftButton, {}, at);
    Flush();
}

// Puts the boat on the longest waterway section of a default water body, sailing along it, and
// starts navigation with the default route enabled. Returns the active route only when it is the
// default route, and nullptr otherwise.
IWptRoute *TMainWindowScope::FollowDefaultRoute() {
    TWptRouteDefaults defaults;
    _GetWptRouteDefaults(defaults);
    IWWSection *section = nullptr;
    IWWNetwork *network = Env().WaterwayNetwork;
    // The loop ends at the first index for which GetSection returns null, not at a count.
    for (int32_t i = 0; network && network->GetSection(i); ++i) {
        IWWSection *s = network->GetSection(i);
        const int32_t kind = s->GetKind();
        // Kinds outside 0..31 cannot be a bit of the 32-bit WaterBodies mask and are skipped. Kind
        // 3 counts only if bit value 8 is set.
        if (kind >= 0 && kind < 32 && (defaults.WaterBodies & (1u << kind)) &&
            (!section || s->GetLength() > section->GetLength()))
            section = s;
    }
    if (!section) return nullptr;
    const double middle = section->GetLength() / 2;
    const TGeoPoint a = SectionGeoPosition(section, middle), b = SectionGeoPosition(section, middle + 20.0);
    Env().Boat->SetPosition(a);
    // The heading is atan2(east, north), with the longitude difference scaled by cos(latitude). It
    // is a bearing clockwise from north, from a toward the point 20 further along the section.
    const TVector sailing{0.84f, float(std::atan2((b.Lon - a.Lon) * std::cos(a.Lat), b.Lat - a.Lat))};
    Env().Boat->GetState()->SetState(&sailing, nullptr, nullptr, nullptr, sailing.Angle, 0.0f, 0.0f, false, false, 0);
    Env().DefaultRouteEnabled = true;
    Env().Loop->SetManualClock(true);
    if (!Env().Boat->GetNavigationState() && !Env().StartNavigation(true)) return nullptr;
    Flush();
    // Up to ten clock steps of 1.0 are taken, each followed by a flush, until route navigation
    // exists.
    for (int i = 0; i < 10 && !Env().GetRouteNavigation(); ++i) {
        Env().Loop->Advance(1.0f);
        Flush();
    }
    IWptRoute *route = Env().GetActiveRoute();
    return route && route->IsDefaultRoute() ? route : nullptr;
}

void TMainWindowScope::ShowNavigationPanels() {
    for (const char *name : {"DockablePanelNavInfo", "DockablePanelNavInfoRoute"})
        Main->SetPanelVisible(QString::fromLatin1(name), true);
    Flush();
}

// Adding a waypoint makes the user database save. The save's error code is then polled and handed
// to ends until ends accepts it or PatientWaitMs passes.
bool TMainWindowScope::AwaitUserDatabaseSaveAfterAChange(const std::function<bool(int32_t)> &ends) {
    IWptDatabase *db = Env().UserDatabase;
    if (!db->NewWaypoint(nullptr, TGeoPoint3{0.9, 0.08, 0.0}, Env().WaypointManager->GetDefaultWaypointType())) {
        ADD_FAILURE() << "no waypoint added to the user database";
        return false;
    }
    return QTest::qWaitFor(
        [db, &ends] {
            int32_t err = 0;
            db->GetSaveResult(err);
            return ends(err);
        },
        testsupport::PatientWaitMs);
}

// Moves the boat square to its waterway until it is on no section. Returns true at once if it is
// on none already, and false if no tried spot leaves the network.
bool TMainWindowScope::PutShipOffTheNetwork() {
    IWWSection *section = Env().Boat->GetWaterwayObject();
    if (!section) return true;
    const double along = Env().Boat->GetWaterwayObjectPosition();
    const TGeoPoint a = SectionGeoPosition(section, along), b = SectionGeoPosition(section, along + 20.0);
    // Square to the waterway, in radians of latitude and longitude per metre.
    const double east = (b.Lon - a.Lon) * std::cos(a.Lat), north = b.Lat - a.Lat;
    const double length = std::hypot(east, north);
    if (length <= 0) return false;
    constexpr double earthRadius = 6371000.0;
    // Left and right are tried at 800, then 1500, then 3000. If all fail, the boat stays at the
    // last spot, 3000 to the right.
    for (const double metres : {800.0, -800.0, 1500.0, -1500.0, 3000.0, -3000.0}) {
        // Dividing by length makes the step exactly metres along the ground. For 800 the offset is
        // 800 / 6371000, about 1.26e-4 radians.
        const double angle = metres / earthRadius / length;
        Env().Boat->SetPosition(TGeoPoint{a.Lat + east * angle, a.Lon - north * angle / std::cos(a.Lat)});
        if (!Env().Boat->GetWaterwayObject()) return true;
    }
    return false;
}

int TMainWindowScope::ShipOk() {
    // The counter is shared so the prompter's copy of the lambda can still use it after this
    // returns. It counts how often the ship settings appear, and stays 0 when the menu item is
    // hidden or disabled.
    auto shown = std::make_shared<int>(0);
    Prompt<TFormSettingsShip>([shown](TFormSettingsShip &form) {
        ++*shown;
        QTest::mouseClick(form.ButtonOk, Qt::LeftButton);
        return form.result();
    });
    QAction *entry = Main->MenuItem("MenuItemFilePropertiesShip");
    if (entry && entry->isVisible() && entry->isEnabled()) entry->trigger();
    Flush();
    return *shown;
}

// Returns the route only if choosing Route > Edit made it the edited route, and nullptr otherwise.
IWptRoute *TMainWindowScope::EditedMarinaRoute(const char *from, const char *to) {
    IWptRoute *route = MarinaRoute(from, to);
    if (!route) return nullptr;
    Env().SelectRoute(route);
    ChooseMenuItem("MenuItemRouteEdit");
    return Env().EditedRoute.get() == route ? route : nullptr;
}

IWptRoute *TMainWindowScope::MarinaRoute(const char *from, const char *to) {
    // The demo network description supplies each marina's section GUID and position along it. The
    // route gets one network point per marina, from first to second.
    const demo::TNetwork net = demo::BuildDemoNetwork();
    const TDateTime start = 45000.0;
    IWptRoute *route = Env().UserDatabase->NewRoute(start);
    for (const char *name : {from, to}) {
        const auto marina = std::find_if(net.Marinas.begin(), net.Marinas.end(),
                                         [name](const demo::TMarina &m) { return m.Name == QLatin1String(name); });
        int32_t index = -1, err = 0;
        // A marina missing from the demo description, or a section the loaded network lacks, fails
        // the test and yields nullptr.
        if (marina == net.Marinas.end() || !Env().WaterwayNetwork->FindSection(testsupport::Guid(marina->Section), index)) {
            ADD_FAILURE() << name << " is not on the demo network";
            return nullptr;
        }
        route->AddNetworkPoint(Env().WaterwayNetwork->GetSection(index), marina->SectionPosition, 0, err);
        EXPECT_EQ(err, 0) << name;
    }
    route->SetStartTime(start);
    Env().RouteList->Add(route);
    Env().Post(NavNotify::RouteChanged, reinterpret_cast<intptr_t>(route));
    Env().RecalculateRoute(route, false);
    // The events of the plan may let a held chart update close and reopen the database,
    // which frees the route: it is looked up again afterwards, never read from before.
    const TGUID guid = *route->GetGUID();
    Flush();
    IWptDatabase *db = Env().UserDatabase;
    for (int32_t i = 0; db && i < db->GetRouteCount(); ++i)
        if (*db->GetRoute(i)->GetGUID() == guid) return db->GetRoute(i);
    return nullptr;
}

// Writes a two-point route, named name, between the first two marinas of the demo product's marina
// database, and saves it back into that file. guid receives the route's GUID. Returns the file
// path, or an empty string on failure.
QString TMainWindowScope::AddDemoProductRoute(const QString &name, TGUID &guid) {
    const QString product =
        QFileInfo(QDir(Options.DataFolder).filePath(QString::fromLatin1(demo::KapRelPath))).absolutePath();
    const QString file = product + QLatin1Char('/') + QLatin1String(demo::DemoMarinasIdentifier) + QStringLiteral(".wdb");
    int32_t err = 0;
    std::unique_ptr<IWptManager, void (*)(IWptManager *)> manager(demo::CreateDemoWptManager(err),
                                                                 [](IWptManager *m) { ObjectDelete(m); });
    IWptDatabase *db = manager && err == KvErr::Ok ? WptManagerOpenDatabase(manager.get(), file, 0, err) : nullptr;
    if (!db || err != KvErr::Ok || manager->GetWaypointCount() < 2) {
        ADD_FAILURE() << "the demo product's marinas are not at " << file.toStdString();
        return {};
    }
    // Converts Unix milliseconds to the TDateTime day count: one day after the epoch (86400000 ms)
    // gives 1 + 25569 = 25570.
    const TDateTime now = QDateTime::currentMSecsSinceEpoch() / 86400000.0 + 25569.0;
    IWptRoute *route = db->NewRoute(now);
    for (int32_t i = 0; i < 2 && err == KvErr::Ok; ++i) {
        const TGeoPoint *p = manager->GetWaypoint(i)->GetPosition();
        route->AddPointAtPosition(TRoutePosition{p->Lat, p->Lon, 0.0}, err);
    }
    if (err == KvErr::Ok) WptObjectSetName(route, name, err);
    // guid is set even if the save below fails.
    guid = *route->GetGUID();
    if (err == KvErr::Ok) WptDatabaseSaveToFile(db, file, err);
    db->Close();
    if (err != KvErr::Ok) {
        ADD_FAILURE() << "the product's route was not saved: " << err;
        return {};
    }
    return file;
}

void TMainWindowTest::SetUp() {
    // These are ASSERTs, so in SetUp they stop the test before its body runs.
    ASSERT_TRUE(Store.Opened());
    ASSERT_FALSE(Options.DataFolder.isEmpty());
}

void TMainWindowTest::TearDown() {
    Main.reset();
}

// Runs act once the current main window's navigation environment is Ready. It checks every 10 ms
// and gives up after 30000 ms of waiting, failing and terminating the application. It needs a
// running event loop, and the timer and the counter free themselves on either outcome.
void WhenMainWindowReady(std::function<void(TFormMarivo6Main &)> act) {
    auto *timer = new QTimer;
    auto *waited = new int(0);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [=] {
        TFormMarivo6Main *main = TFormMarivo6Main::Current();
        const bool ready = main && main->NavEnv() && main->NavEnv()->State == NavEnvState::Ready;
        // The counter is raised only on ticks that are not ready. The 3000th such tick brings it
        // to 30000, which ends the wait.
        if (!ready && (*waited += 10) < 30000) return;
        timer->stop();
        timer->deleteLater();
        delete waited;
        if (ready) {
            act(*main);
        } else {
            ADD_FAILURE() << "the main window never got ready";
            ApplicationTerminate();
        }
    });
    timer->start();
}

QAction *UserAction(TFormMarivo6Main &main, const char *name) {
    // A missing or disabled action is a non-fatal failure, and the action is still returned.
    QAction *a = main.Action(name);
    EXPECT_TRUE(a && a->isEnabled()) << name;
    return a;
}

bool ClickRouteInManager(TFormRouteManager &form, const TGUID &route, Qt::KeyboardModifiers modifiers) {
    // Clicks the route's Name cell, scrolled into view, using the given modifiers. visualRect is
    // in viewport coordinates, so the click goes to the viewport. Returns false when the route has
    // no row or its cell is not visible.
    const QModelIndex row = form.Model()->FindRoute(route).siblingAtColumn(RouteManagerColumn::Name);
    EXPECT_TRUE(row.isValid()) << "the manager lists the route";
    if (!row.isValid()) return false;
    form.ListView->scrollTo(row);
    const QRect cell = form.ListView->visualRect(row);
    EXPECT_FALSE(cell.isEmpty()) << "the route's row is in sight";
    if (cell.isEmpty()) return false;
    QTest::mouseClick(form.ListView->viewport(), Qt::LeftButton, modifiers, cell.center());
    return true;
}

// Looks only at top-level rows for the group band with this name. It returns the band and the
// centre of its expand button, which sits in the last column's cell.
bool RouteManagerGroupBand(TFormRouteManager &form, const QString &group, QModelIndex &band, QPoint &button) {
    for (int i = 0; i < form.Model()->rowCount(); ++i) {
        const QModelIndex row = form.Model()->index(i, 0);
        const TRouteNodeData *n = form.Model()->Node(row);
        if (!n || n->RowKind != 2 || n->GroupName != group) continue;
        band = row;
        button = GroupExpandButtonRect(form.ListView->visualRect(row.siblingAtColumn(RouteManagerColumn::Count - 1)))
                     .center();
        return true;
    }
    return false;
}

std::vector<TGUID> RouteManagerSelection(TFormRouteManager &form) {
    std::vector<TGUID> guids;
    for (const TRouteNodeData *n : form.SelectedRoutes()) guids.push_back(n->RouteGuid);
    return guids;
}

void SwitchLanguage(TFormMarivo6Main &main, const QString &shown) {
    // The prompter picks the language by its displayed text and emits activated as a user's choice
    // would. The previous prompter is put back after the action.
    auto old = TFormSettingsLocale::SetPrompter([shown](TFormSettingsLocale &form) {
        const int index = form.ComboBoxLanguage->findText(shown);
        EXPECT_GE(index, 0) << shown.toStdString();
        form.ComboBoxLanguage->setCurrentIndex(index);
        emit form.ComboBoxLanguage->activated(index);
        form.ButtonOk->click();
        return form.result();
    });
    UserAction(main, "ActionFilePropertiesLocale")->trigger();
    TFormSettingsLocale::SetPrompter(std::move(old));
}

void TickShowScaleValue(TFormMarivo6Main &main) {
    int shown = 0;
    // shown is captured by reference, which holds only because the old prompter is restored before
    // this returns.
    auto old = TFormSettingsView::SetPrompter([&](TFormSettingsView &form) {
        ++shown;
        form.FrameViewer[0]->SelectCategory(int(TViewerSettingsCategory::Charts));
        auto *charts = dynamic_cast<TFrameSettingsViewerCharts *>(
            form.FrameViewer[0]->Page(int(TViewerSettingsCategory::Charts)));
        EXPECT_NE(charts, nullptr);
        if (charts) {
            // The box must start unticked, so the click turns it on.
            EXPECT_FALSE(charts->CheckBoxScaleValue->isChecked());
            charts->CheckBoxScaleValue->click();
        }
        QTest::mouseClick(form.ButtonOk, Qt::LeftButton);
        return form.result();
    });
    main.MenuItem("MenuItemViewProperties")->trigger();
    TFormSettingsView::SetPrompter(std::move(old));
    EXPECT_EQ(shown, 1) << "View -> Properties opens the settings";
}

void TMainWindowScope::ChooseMenuItem(const char *item) {
    QAction *entry = Main->MenuItem(item);
    // These ASSERTs leave only this function, so its caller goes on after a failure.
    ASSERT_NE(entry, nullptr) << item;
    ASSERT_TRUE(entry->isVisible() && entry->isEnabled()) << item;
    entry->trigger();
    Flush();
}

void TMainWindowScope::InTheRouteManager(const std::function<void(TFormRouteManager &)> &inside) {
    bool opened = false;
    // inside runs while the manager is open, because it is called from within the prompter. The
    // form is closed afterwards if inside left it open.
    Prompt<TFormRouteManager>([&](TFormRouteManager &form) {
        opened = true;
        form.setWindowModality(Qt::ApplicationModal);
        form.show();
        Flush();
        inside(form);
        if (form.isVisible()) form.ButtonClose->click();
        return form.result();
    });
    ChooseMenuItem("MenuItemRouteManager");
    Flush();
    EXPECT_TRUE(opened);
}

// Puts the boat at the demo yacht haven on the manual clock and starts navigation. Returns false,
// after a failure, when either step is impossible.
bool TMainWindowScope::SailFromTheHaven() {
    IWptWaypoint *haven = DemoWaypoint(QStringLiteral("Saltmere Yacht Haven"), false);
    if (!haven) {
        ADD_FAILURE() << "no yacht haven in the demo data";
        return false;
    }
    Env().Boat->SetPosition(*haven->GetPosition());
    Env().Loop->SetManualClock(true);
    if (!Env().StartNavigation(true)) {
        ADD_FAILURE() << "the ship does not sail";
        return false;
    }
    return true;
}

IWptRoute *TMainWindowScope::NavigateFromTheHavenTo(const TGeoPoint &place, const std::function<void()> &meanwhile) {
    if (!SailFromTheHaven()) return nullptr;
    const QPoint at = CentreOn(place);
    QTest::mouseMove(Viewer(), at);
    if (!RunChartMenuItem(at, QStringLiteral("Navigate to mouse position"))) return nullptr;
    // meanwhile runs after the menu item but before the clock advances, so it sees the state just
    // before the route is followed.
    if (meanwhile) meanwhile();
    Env().Loop->Advance(2.0f);
    Flush();
    IWptRoute *route = Env().GetActiveRoute();
    EXPECT_NE(route, nullptr) << "the ship follows the route to the position";
    return route;
}

IWptRoute *TMainWindowScope::GoToWaypointOnTheChart(IWptWaypoint *waypoint) {
    IWptWaypointGroup *ungrouped = Env().WaypointManager->GetUngroupedGroup();
    int32_t index = -1;
    // The ungrouped waypoints are made visible, so the waypoint can be found on the chart. Their
    // group is added to the list only if it is absent.
    if (!Env().WaypointGroupList->Find(ungrouped, index)) Env().WaypointGroupList->Add(ungrouped);
    Env().ApplyWaypointVisibility();
    const QPoint at = MouseOn(*waypoint->GetPosition(), [&] { return Viewer()->GetWaypointAtMouse() == waypoint; });
    if (!RunChartMenuItem(at, QStringLiteral("Navigate to waypoint"))) return nullptr;
    Flush();
    IWptRoute *route = Env().GetActiveRoute();
    EXPECT_NE(route, nullptr) << "a go-to route is followed";
    return route;
}

TFrameRoutes *TMainWindowScope::ShowInRouteTable(IWptRoute *route) {
    Main->SetPanelVisible(QStringLiteral("DockablePanelRoute"), true);
    Flush();
    auto *table = Main->Panel(QStringLiteral("DockablePanelRoute"))->findChild<TFrameRoutes *>();
    if (!table) {
        ADD_FAILURE() << "no route table";
        return nullptr;
    }
    // The list as the table fills it: a go-to joins it with the next change of the routes.
    table->FillRouteList();
    QComboBox *list = table->RouteCombo();
    const int index = list->findData(GUIDToStr(*route->GetGUID()));
    EXPECT_GE(index, 0) << "the route table lists " << RouteShownName(route).toStdString();
    // A route the table does not list gives index -1, after a non-fatal failure.
    list->setCurrentIndex(index);
    emit list->activated(index);
    Flush();
    return table;
}

// Right-clicks at the point and searches the popup menu and its submenus for an item with this
// text. When several match, an enabled one replaces a disabled one, and otherwise the first is
// kept. seen collects every item text in the order visited.
QAction *TMainWindowScope::OpenChartMenuOn(QPoint at, const QString &text, QStringList *seen) {
    QTest::mousePress(Viewer(), Qt::RightButton, {}, at);
    QTest::mouseRelease(Viewer(), Qt::RightButton, {}, at);
    QMenu *menu = Main->ViewerMain()->Frame()->PopupMenu;
    QAction *item = nullptr;
    std::function<void(QMenu *)> find = [&](QMenu *m) {
        for (QAction *a : m->actions()) {
            if (seen) *seen << a->text();
            if (a->text() == text && (!item || (a->isEnabled() && !item->isEnabled()))) item = a;
            if (a->menu()) find(a->menu());
        }
    };
    if (menu) find(menu);
    return item;
}

bool TMainWindowScope::RunChartMenuItem(QPoint at, const QString &text) {
    QStringList seen;
    QAction *item = OpenChartMenuOn(at, text, &seen);
    if (!item || !item->isEnabled()) {
        ADD_FAILURE() << "no item " << text.toStdString() << " in " << seen.join(QLatin1String(" | ")).toStdString();
        return false;
    }
    item->trigger();
    // The menu is hidden by hand so it does not stay open over later steps.
    Main->ViewerMain()->Frame()->PopupMenu->hide();
    Flush();
    return true;
}

// Writes one text file per name, each with the same three semicolon-separated lines. It then runs
// the import wizard on them as text routes, calling midway after the file page, followed by three
// more Next clicks.
void TMainWindowScope::ImportRouteTexts(const QStringList &names, std::function<void()> midway) {
    const QString folder = testsupport::MakeTempDir(QStringLiteral("import-routes"));
    QStringList files;
    for (const QString &name : names) {
        files << folder + QLatin1Char('/') + name + QStringLiteral(".txt");
        QFile out(files.back());
        // An ASSERT here returns from this function before the wizard runs.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("A;53;4.8;50\nB;53.1;4.8;50\nC;53.2;4.9;50\n");
    }
    Prompt<TFormImport>([files, midway](TFormImport &wizard) {
        wizard.FrameImportType->RadioButtonText->setChecked(true);
        wizard.FrameImportType->RadioButtonTextRoutes->setChecked(true);
        wizard.ButtonNext->click();
        wizard.FrameImportFiles->Files = files;
        wizard.ButtonNext->click();
        if (midway) midway();
        for (int page = 1; page < 4; ++page) wizard.ButtonNext->click();
        return wizard.result();
    });
    ChooseMenuItem("MenuItemFileImport");
}

// Returns how often the import wizard appeared. If the GPX file does not lead to the track page,
// the wizard is rejected, and the collected messages show why.
int TMainWindowScope::ImportGPXTracks(const QString &file, const QStringList &tracks) {
    auto shown = std::make_shared<int>(0);
    Prompt<TFormImport>([this, shown, file, tracks](TFormImport &wizard) {
        ++*shown;
        wizard.show();
        QTest::mouseClick(wizard.FrameImportType->RadioButtonGPX, Qt::LeftButton);
        wizard.ButtonNext->click();
        EXPECT_EQ(wizard.CurrentPage(), ImportPage::File);
        wizard.FrameImportFile->FileName = file;
        wizard.ButtonNext->click();
        EXPECT_EQ(wizard.CurrentPage(), ImportPage::Tracks) << Messages.join(u'|').toStdString();
        if (wizard.CurrentPage() != ImportPage::Tracks) return int(QDialog::Rejected);
        dataselecttest::Choose(wizard.FrameDataSelectOther->TrackSelect, tracks);
        wizard.ButtonNext->click();
        return wizard.result();
    });
    ChooseMenuItem("MenuItemFileImport");
    return *shown;
}

void TMainWindowScope::ReplayEarlierTrack() {
    INavTrack *track = NavTrackCreate1();
    for (int i = 0; i < 3; ++i) {
        int32_t err = 0;
        // Three points one minute apart, since 1/1440 of a day is a minute, with latitude rising
        // slightly each time.
        track->AddPoint(46000.0 + i / 1440.0, TGeoPoint3{0.9076 + i * 1e-5, 0.0873, 0.0}, err);
    }
    track->SetHasTimes(true);
    Env().TrackList->Add(track);
    Viewer()->SetReplayTrack(track);
    Main->UpdateActionStates();
    Flush();
}

// Chooses each entry in turn as a user would. Each chosen route must be none or one the waypoint
// manager still holds. The window is repainted synchronously after every choice.
void TMainWindowScope::ChooseEachRoute(QComboBox *list, QWidget *window) {
    for (int i = 0; i < list->count(); ++i) {
        list->setCurrentIndex(i);
        emit list->activated(i);
        Flush();
        IWptRoute *chosen = Env().SelectedRoute.get();
        EXPECT_TRUE(chosen == nullptr || Env().WaypointManager->HoldsRoute(chosen)) << list->itemText(i).toStdString();
        window->repaint();
    }
}

THeardNotifications::THeardNotifications(TFormMarivo6Main &main) : FMain(main) {
    // this is passed as the subscription data, and Receive casts it back.
    FMain.NavEnv()->CoreEnv->GetDispatcher()->Subscribe(Receive, this);
}

THeardNotifications::~THeardNotifications() {
    // Unsubscribes only while the navigation environment still exists.
    if (FMain.NavEnv()) FMain.NavEnv()->CoreEnv->GetDispatcher()->Unsubscribe(Receive, this);
}

int THeardNotifications::Count(int32_t code) const {
    return int(std::count_if(Heard.begin(), Heard.end(), [code](const THeard &h) { return h.Code == code; }));
}

void THeardNotifications::Receive(void *data, TNavNotification *n) {
    static_cast<THeardNotifications *>(data)->Heard.push_back({n->Code, n->P1, n->P2});
}

// Shows the track replay dock and returns its panel. A missing dock or panel is a non-fatal
// failure, with nullptr returned.
TFrameTrackReplay *TMainWindowScope::ShowReplayPanel() {
    QDockWidget *dock = Main->Panel(QStringLiteral("DockablePanelTrackReplay"));
    EXPECT_NE(dock, nullptr);
    if (!dock) return nullptr;
    dock->show();
    auto *panel = dock->findChild<TFrameTrackReplay *>();
    EXPECT_NE(panel, nullptr);
    Flush();
    return panel;
}

// Writes a 20-point track under the data folder's Tracks directory.
QString TMainWindowScope::WriteTrack(const QString &name) {
    return WriteTrackFile(QDir(Options.DataFolder).absoluteFilePath(QStringLiteral("Tracks/") + name), 20);
}

QString WriteTrackFile(const QString &file, int points) {
    return WriteTrackFile(file, points, TVoyage{});
}

// Points are one second apart (1/86400 of a day), with latitude rising 1e-6 each. The parent
// folder is created first. The track object is deleted after saving, and the path is returned even
// when the save fails.
QString WriteTrackFile(const QString &file, int points, const TVoyage &voyage) {
    EXPECT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
    INavTrack *t = NavTrackCreateNew(file, false);
    for (int i = 0; i < points; ++i) {
        int32_t err = 0;
        t->AddPoint(voyage.StartDays + i / 86400.0, TGeoPoint3{voyage.LatRad + i * 1e-6, voyage.LonRad, 0.0}, err);
    }
    t->SetHasTimes(true);
    int32_t err = 0;
    NavTrackSaveToFile(t, file, err);
    ObjectDelete(t);
    EXPECT_EQ(err, 0);
    return file;
}

}  // namespace shelltest
