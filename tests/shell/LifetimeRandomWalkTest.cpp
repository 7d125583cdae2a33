// A random walk through the real main window on the demo data: a table of what a skipper does
// (panels opened and closed, the details of a bridge or marina, "Select chart" and the chart
// manager among them, routes planned, followed, grouped, edited and deleted, go-tos to a
// waypoint or a place, waypoints edited and deleted, imports and a receiver download that
// overwrite, the automatic chart update or the update program offered at the end of the news
// centre's check while a dialog, the chart's menu or a menu of the menu bar is open, a re-plan
// after Ship... OK, the track manager beside the replay panel, another language, Reset
// windows, the chart or the route overview printed, the overview exported, a backup of
// the user's data restored over them, a chart switched off in the chart manager, each kind
// of release (a chart update, the user database reopened, the network reloaded, an import
// that overwrites) followed by an edit mode of the chart and a click on an empty place, a
// drag and Delete in it, a default route followed, re-planned where it cannot be made anew
// and stopped, any route of the manager chosen in the route table, the followed route edited
// there, its target or its points deleted, an edit mode entered before a release as well as
// after), chosen step by step from a seed; the navigation clock also advances while a message
// box or a dialog is open (route point settings and Visit on the followed route's points, the
// route defaults, the route manager, the planner, waypoint properties), as the loop's timers
// run inside them, and the ship may reach the followed route's target meanwhile. Under the sanitizer build any read of a
// freed object is reported, whichever path led to it, and after every step whatever the
// window holds is a live object and the chart adds to the environment's user database.
//
// Every walk prints its seed and its steps. To replay or to walk longer:
//   MARIVO_WALK_SEEDS=17,42   the seeds walked instead of the fixed ones
//   MARIVO_WALK_STEPS=60      steps per seed
//   MARIVO_WALK_MINUTES=30    each case goes on with further seeds until that time is up
#include "DemoData.h"
#include "GarminStandIn.h"
#include "GarminWindowSupport.h"
#include "MainWindowScope.h"
#include "NavBackupFixture.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "base/dialogs/FrmMsg.h"
#include "base/dialogs/KvBrowseFolderFrm.h"
#include "base/dialogs/KvMsgBox.h"
#include "base/folders/KvShellView.h"
#include "base/kvlib/KvProgInfo.h"
#include "base/registry/KvRegistry.h"
#include "base/waypoints/KvRouteNodes.h"
#include "base/waypoints/KvWaypoints.h"
#include "chartview/FraNavInfo.h"
#include "chartview/FraNavInfoRouteOpen.h"
#include "chartview/FraNavRoute.h"
#include "chartview/FraViewer.h"
#include "chartview/FrmChartSelect.h"
#include "chartview/NavViewerControl.h"
#include "exchange/FraDataSelect.h"
#include "exchange/FraDataSelectItems.h"
#include "exchange/FraDataSelectOther.h"
#include "exchange/FraImportFile.h"
#include "exchange/FraImportFiles.h"
#include "exchange/FraImportSource.h"
#include "exchange/FraImportType.h"
#include "exchange/FrmGPSDownload.h"
#include "exchange/FrmImport.h"
#include "exchange/FrmImportDataFile.h"
#include "exchange/FrmMsgDuplicate.h"
#include "exchange/FrmMsgDuplicateMultiple.h"
#include "navenv/KvWWNetwork.h"
#include "navenv/MarivoNavEnv.h"
#include "navenv/MarivoUtils.h"
#include "online/FrmChartManager.h"
#include "online/FrmNewsCenter.h"
#include "routes/FraRoutes.h"
#include "routes/FrmRouteExport.h"
#include "routes/FrmRouteGroup.h"
#include "routes/FrmRouteManager.h"
#include "routes/FrmRoutePointSelect.h"
#include "routes/FrmRoutePointSettings.h"
#include "routes/FrmRoutePrint.h"
#include "routes/FrmRouteSettingsDefault.h"
#include "routes/FrmRouteVisitEdit.h"
#include "routes/FrmTrackManager.h"
#include "routes/FrmWaypointEdit.h"
#include "routes/FrmWaypointTypeEdit.h"
#include "routes/RouteManagerModel.h"
#include "routes/RteNodeRows.h"
#include "routes/TrackManagerModel.h"
#include "shell/FrmMarivo6Main.h"
#include "shell/FrmPrint.h"
#include "shell/MarivoPrinter.h"
#include "tests/navenv/NavEnvPorts.h"

#include <KvLibNav6/KvGeodesy.h>
#include <KvLibNav6/KvNavBoat.h>
#include <KvLibNav6/KvNavEnv.h>
#include <KvLibNav6/KvObjectUpdate.h>
#include <KvLibNav6/KvTracks.h>
#include <KvLibNav6/KvViewer.h>
#include <KvLibNav6/KvWWNetwork.h>
#include <KvLibNav6/KvWaypoints.h>

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QDir>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QMenuBar>

#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace {

std::vector<uint32_t> NumbersFrom(const char *variable, std::vector<uint32_t> fallback) {
    const QByteArray text = qgetenv(variable);
    if (text.isEmpty()) return fallback;
    std::vector<uint32_t> numbers;
    for (const QByteArray &part : text.split(',')) {
        bool ok = false;
        const uint32_t n = part.trimmed().toUInt(&ok);
        if (ok) numbers.push_back(n);
    }
    return numbers.empty() ? fallback : numbers;
}

int NumberFrom(const char *variable, int fallback) {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue(variable, &ok);
    return ok && n > 0 ? n : fallback;
}

// The seeds CI walks: a few minutes in all on two cores under the sanitizers.
std::vector<uint32_t> WalkSeeds() { return NumbersFrom("MARIVO_WALK_SEEDS", {1, 2, 3, 4, 5, 6}); }

class TWalk;
struct TStep {
    const char *Name;
    std::function<bool(TWalk &)> Run;  // false when the step found nothing to do
};

class TWalk : public shelltest::TMainWindowScope {
public:
    TWalk() : TMainWindowScope(QStringLiteral("walk"), mrYes) {
        ChartOnStart = true;
        CancelDialog<TFormChartManager>();
        // The update the news centre's check offers is accepted; every other question Yes.
        UseMessageBoxes([this](TMessageForm &form) {
            Messages << form.MessageLabel()->text();
            // The skipper reads the box a while: the loop's timers run inside it, and the ship
            // may reach its target meanwhile.
            if (ClockInBoxes && Chance(50)) {
                const int seconds = 1 + Pick(5);
                Say(QStringLiteral("  (%1 s pass while a box is open)").arg(seconds));
                for (int i = 0; i < seconds; ++i) {
                    Env().Loop->Advance(1.0f);
                    QCoreApplication::processEvents();
                }
            }
            return form.MessageLabel()->text().startsWith(QStringLiteral("Before using Marivo 6 updates")) ? int(mrOk)
                                                                                                          : Answer;
        });
        // The companion programs end at once, having changed nothing.
        UseCompanionRunner([](const QString &, const QString &, intptr_t, int32_t &exitValue, int32_t &err) {
            exitValue = 0;
            err = 0;
        });
        Folder = testsupport::MakeTempDir(QStringLiteral("walk-files"));
        // The machine's one printer writes a PDF file into the walk's folder, at a resolution
        // the sanitizer build draws a page in within seconds.
        TPrinterSource printers;
        printers.Names = [] { return QStringList{PrinterName()}; };
        printers.Current = [] { return PrinterName(); };
        printers.Select = [](const QString &name) { return name == PrinterName(); };
        Hook(&TFormPrint::SetPrinterSource, std::move(printers));
        Hook(&TFormRoutePrint::SetPrinterNames, [] { return QStringList{PrinterName()}; });
        ToPdf(ProgramPrinter(), Folder + QStringLiteral("/chart.pdf"));
        // The open-file dialog of an import chooses the walk's latest backup, the folder
        // browser the walk's export folder.
        Hook(&SetImportFileChooser, [this](QWidget *, const TImportFileRequest &) { return QStringList{Backup}; });
        QDir(Folder).mkpath(QStringLiteral("export"));
        Prompt<TFormBrowseFolder>([folder = Folder + QStringLiteral("/export/")](TFormBrowseFolder &form) {
            form.ShellTreeView->SelectPath(folder);
            return int(QDialog::Accepted);
        });
        // An entry of a menu may open a dialog the walk has no answer for: one still waiting
        // a second later is closed, so the walk goes on instead of waiting for a user.
        FCloser.callOnTimeout([this] {
            QWidget *waiting = QApplication::activeModalWidget();
            if (waiting && waiting == FWaiting) {
                Say(QStringLiteral("  (closed %1, which had no answer)").arg(QString::fromLatin1(waiting->metaObject()->className())));
                if (auto *dialog = qobject_cast<QDialog *>(waiting))
                    dialog->reject();
                else
                    waiting->close();
            }
            FWaiting = waiting;
        });
        FCloser.start(1000);
    }

    ~TWalk() { ProgramPrinter().setOutputFileName(QString()); }

    static QString PrinterName() { return QStringLiteral("Walk PDF printer"); }
    static void ToPdf(QPrinter &printer, const QString &file) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setResolution(100);
    }

    // The stand-in receiver on a line of the walk's own: the only port the window lists.
    bool StartReceiver() {
        StandIn = std::make_unique<testsupport::TGarminStandIn>(Folder + QStringLiteral("/ttyGarmin"));
        if (!StandIn->Start()) return false;
        Ports = std::make_unique<shelltest::TPortList>(QStringList{StandIn->Link()});
        return true;
    }
    void StopReceiver() {
        Ports.reset();
        StandIn.reset();
    }

    void Say(const QString &what) {
        std::printf("walk: %s\n", qPrintable(what));
        std::fflush(stdout);
    }
    int Pick(int count) { return count <= 0 ? 0 : std::uniform_int_distribution<int>(0, count - 1)(Rng); }
    bool Chance(int percent) { return Pick(100) < percent; }

    // The skipper takes a while over a dialog, as over a box: shown modal as the program shows
    // it, the loop's timers run inside it, and the ship may reach the followed route's target.
    void TimeInDialog(QWidget &form) {
        if (!ClockInBoxes || !Chance(60)) return;
        if (!form.isVisible()) {
            form.setWindowModality(Qt::ApplicationModal);
            form.show();
        }
        if (Chance(50)) ShipOnFollowedTarget();
        const int seconds = 1 + Pick(5);
        Say(QStringLiteral("  (%1 s pass while %2 is open)").arg(seconds).arg(QString::fromLatin1(form.metaObject()->className())));
        for (int i = 0; i < seconds; ++i) {
            Env().Loop->Advance(1.0f);
            QCoreApplication::processEvents();
        }
    }
    bool ShipOnFollowedTarget() {
        INavRouteNavigation *rn = Env().Boat->GetRouteNavigation();
        IWptRoutePoint *target = rn ? rn->GetTargetPoint() : nullptr;
        const TRoutePosition *p = target ? target->GetPosition() : nullptr;
        if (!p) return false;
        Env().Boat->SetPosition(TGeoPoint{p->Lat, p->Lon});
        return true;
    }
    // A point of the followed route, its target most often; nullptr when none is followed.
    IWptRoutePoint *FollowedPoint() {
        INavRouteNavigation *rn = Env().Boat->GetRouteNavigation();
        IWptRoute *route = rn ? rn->GetRoute() : nullptr;
        if (!route || route->GetPointCount() == 0) return nullptr;
        if (rn->GetTargetPoint() && Chance(70)) return rn->GetTargetPoint();
        return route->GetPoint(Pick(route->GetPointCount()));
    }

    // Time passes: the loop on the walk's clock, and what it posts.
    void Tick(int seconds = 1) {
        for (int i = 0; i < seconds; ++i) Env().Loop->Advance(1.0f);
        Flush();
    }
    // What the user sees is painted: the window and every shown panel.
    void Paint() {
        Main->repaint();
        for (QDockWidget *dock : Main->findChildren<QDockWidget *>())
            if (dock->isVisible()) dock->repaint();
        Flush();
    }
    // The action as the user reaches it, when it is enabled; false otherwise.
    bool Trigger(const char *name) {
        QAction *a = Main->Action(name);
        if (!a || !a->isEnabled()) return false;
        a->trigger();
        Flush();
        return true;
    }

    std::vector<QString> RouteNames() {
        std::vector<QString> names;
        IWptDatabase *db = Env().UserDatabase;
        for (int32_t i = 0; db && i < db->GetRouteCount(); ++i) names.push_back(WptObjectGetName(db->GetRoute(i)));
        return names;
    }
    IWptRoute *RouteAt(int index) {
        IWptDatabase *db = Env().UserDatabase;
        return db && index >= 0 && index < db->GetRouteCount() ? db->GetRoute(index) : nullptr;
    }
    IWptRoute *RouteWithGUID(const TGUID &guid) {
        IWptDatabase *db = Env().UserDatabase;
        for (int32_t i = 0; db && i < db->GetRouteCount(); ++i)
            if (*db->GetRoute(i)->GetGUID() == guid) return db->GetRoute(i);
        return nullptr;
    }
    IWptRoute *SomeRoute() {
        IWptDatabase *db = Env().UserDatabase;
        if (!db || db->GetRouteCount() == 0) return nullptr;
        return db->GetRoute(Pick(db->GetRouteCount()));
    }
    // A route between two demo marinas, planned as the route planner plans it.
    bool PlanMarinaRoute() {
        const demo::TNetwork net = demo::BuildDemoNetwork();
        if (net.Marinas.size() < 2) return false;
        const int from = Pick(int(net.Marinas.size()));
        int to = Pick(int(net.Marinas.size()) - 1);
        if (to >= from) ++to;
        const QByteArray a = net.Marinas[size_t(from)].Name.toUtf8(), b = net.Marinas[size_t(to)].Name.toUtf8();
        Say(QStringLiteral("  from %1 to %2").arg(QString::fromUtf8(a), QString::fromUtf8(b)));
        IWptRoute *route = MarinaRoute(a.constData(), b.constData());
        if (route) Env().RenameRoute(route, QStringLiteral("Walk %1").arg(++Made));
        Flush();
        return route != nullptr;
    }
    // A row of a manager's list clicked as the user clicks it, then one of the manager's
    // buttons when it is enabled, then Close.
    template <class TForm>
    static int PressOnRow(TForm &form, int row, QPushButton *TForm::*button) {
        form.show();
        QAbstractItemModel *model = form.ListView->model();
        if (model->rowCount() > 0) {
            const QModelIndex index = model->index(row % model->rowCount(), 0);
            form.ListView->scrollTo(index);
            QTest::mouseClick(form.ListView->viewport(), Qt::LeftButton, {}, form.ListView->visualRect(index).center());
            if ((form.*button)->isEnabled()) QTest::mouseClick(form.*button, Qt::LeftButton);
        }
        if (form.isVisible()) form.ButtonClose->click();
        return form.result();
    }
    // The manager opened from its menu entry, a row chosen and a button pressed.
    // Prompters stay in place after the step: they keep copies, never the step's locals.
    template <class TForm>
    bool PressInManager(const char *action, QPushButton *TForm::*button) {
        Prompt<TForm>([this, row = Pick(8), button](TForm &form) {
            TimeInDialog(form);
            return PressOnRow(form, row, button);
        });
        const bool opened = Trigger(action);
        Paint();
        return opened;
    }
    // The chart's menu at the pixel; nullptr when it did not open.
    QMenu *OpenChartMenu(QPoint at) {
        QTest::mousePress(Viewer(), Qt::RightButton, {}, at);
        QTest::mouseRelease(Viewer(), Qt::RightButton, {}, at);
        QCoreApplication::processEvents();
        return Main->ViewerMain()->Frame()->PopupMenu;
    }
    static QAction *MenuEntry(QMenu *menu, const QString &text) {
        for (QAction *a : menu->actions()) {
            if (a->text() == text && a->isEnabled()) return a;
            if (a->menu())
                if (QAction *inner = MenuEntry(a->menu(), text)) return inner;
        }
        return nullptr;
    }
    // The chart's menu over the object at geo (found tells when the mouse is on it), and its
    // entry of that text chosen; false when the menu has no such entry.
    bool ChartMenuOn(const TGeoPoint &geo, const std::function<bool()> &found, const QString &entry) {
        const QPoint at = MouseOnQuietly(geo, found);
        if (at.isNull()) return false;
        // What the entry runs may let a held job release the charts, and the menu with them.
        QPointer<QMenu> menu = OpenChartMenu(at);
        if (!menu) return false;
        QAction *item = MenuEntry(menu, entry);
        if (item) item->trigger();
        if (menu) menu->hide();
        Flush();
        return item != nullptr;
    }
    // The mouse on a position of the chart, found as MouseOn finds it but without failing the
    // walk when the object is hidden below another.
    QPoint MouseOnQuietly(const TGeoPoint &geo, const std::function<bool()> &found) {
        for (int i = 0; i < 5; ++i) {
            const QPoint at = CentreOn(geo);
            QTest::mouseMove(Viewer(), QPoint(2, 2));
            QTest::mouseMove(Viewer(), at);
            QCoreApplication::processEvents();
            if (found()) return at;
            QTest::qWait(50);
        }
        return {};
    }
    // The chart's menu over one of the user's waypoints, and its entry of that text chosen.
    bool ChartMenuOnUserWaypoint(const QString &entry) {
        ShowUserWaypoints();
        IWptWaypoint *waypoint = SomeUserWaypoint();
        if (!waypoint) return false;
        const TGeoPoint geo = *waypoint->GetPosition();
        return ChartMenuOn(geo, [this] { return Viewer()->GetWaypointAtMouse() != nullptr; }, entry);
    }
    IWptWaypoint *SomeUserWaypoint() {
        IWptManager *manager = Env().WaypointManager;
        std::vector<int32_t> own;
        for (int32_t i = 0; i < manager->GetWaypointCount(); ++i)
            if (IWptWaypoint *w = manager->GetWaypoint(i); w && w->GetDatabase() == Env().UserDatabase) own.push_back(i);
        return own.empty() ? nullptr : manager->GetWaypoint(own[size_t(Pick(int(own.size())))]);
    }
    void ShowUserWaypoints() {
        Env().WaypointGroupList->Add(Env().WaypointManager->GetUngroupedGroup());
        Env().ApplyWaypointVisibility();
        Flush();
    }
    // The automatic chart update the news centre starts when newer editions wait: a queued
    // call that runs inside whatever event loop is running.
    void ChartUpdatesReady() {
        Main->OnEnvEvent(ObjectUpdateEvent::ChartUpdatesReady);
        QTest::qWait(20);
        Flush();
    }
    // The end of the news centre's own check while the route network has another edition:
    // it offers the update program (accepted), which reloads the network and opens the
    // databases again. Once a walk at most: the news centre goes after its check.
    bool NewsCheckEnds() {
        TFormNewsCenter *news = TFormNewsCenter::Current();
        if (!news || !news->OnPageReady) return false;
        int32_t err = 0;
        RegWriteInteger(GetAppReg(), AppRegRoot::Product, QString(), RegName(u"Edition"),
                        ((ProgInfoGetVersion() >> 16) & 0xFF) + 1, err);
        Say(QStringLiteral("  (the news centre's check ends, offering the update program)"));
        news->OnPageReady(true, false);
        QTest::qWait(20);
        Flush();
        return true;
    }
    // A job of the background that frees whole owners, fired while a dialog or menu is open.
    void BackgroundJob() {
        if (!Chance(30) || !NewsCheckEnds()) ChartUpdatesReady();
    }

    // What frees whole owners of objects at once, of each kind the skipper meets.
    enum TRelease { ChartUpdate, UserDatabaseReopened, NetworkReloaded, ImportOverwrites, ReleaseCount };
    static const char *ReleaseName(int kind) {
        static const char *const names[] = {
            "Charts -> Update charts (the charts released, the network and the user database loaded again)",
            "the automatic chart update (the user database closed and opened again)",
            "the update program the news centre's check offers (the network reloaded)",
            "File -> Import of routes named as the user's, Overwrite and Apply to all"};
        return names[kind];
    }
    bool Release(int kind) {
        switch (kind) {
        case ChartUpdate: return Trigger("ActionChartUpdate");
        case UserDatabaseReopened: ChartUpdatesReady(); return true;
        // The news centre offers its update once a walk; then the chart update reloads the network.
        case NetworkReloaded: return NewsCheckEnds() || Trigger("ActionChartUpdate");
        default: {
            const std::vector<QString> names = RouteNames();
            if (names.empty()) return false;
            ImportRoutes(RouteFileNamed(names), true);
            return true;
        }
        }
    }
    // The chart's edit modes: waypoint and route editing from their commands, zone editing
    // (which no command of the program offers) on the chart itself.
    enum TEditMode { EditWaypoints, EditRoute, EditZones, EditModeCount };
    bool EnterEditMode(int mode) {
        if (mode == EditZones) {
            Viewer()->NavViewer()->SetEditMode(NavViewerEditMode::AlarmZones);
            Flush();
            return true;
        }
        if (mode == EditRoute)
            if (IWptRoute *route = SomeRoute()) Main->SelectRoute(route);
        const char *action = mode == EditWaypoints ? "ActionWaypointEdit" : "ActionRouteEdit";
        QAction *a = Main->Action(action);
        return a && (a->isChecked() || Trigger(action));
    }
    void LeaveEditMode(int mode) {
        if (mode == EditZones) {
            if (Viewer()->NavViewer()) Viewer()->NavViewer()->SetEditMode(NavViewerEditMode::None);
            Flush();
            return;
        }
        const char *action = mode == EditWaypoints ? "ActionWaypointEdit" : "ActionRouteEdit";
        if (QAction *a = Main->Action(action); a && a->isChecked()) Trigger(action);
    }
    // A place of the chart with no waypoint, route or zone under the mouse.
    QPoint EmptyPlace() {
        for (int i = 0; i < 8; ++i) {
            const int w = Viewer()->width(), h = Viewer()->height();
            const QPoint at(w / 5 + Pick(std::max(1, 3 * w / 5)), h / 5 + Pick(std::max(1, 3 * h / 5)));
            HoverChart(at);
            if (!Viewer()->GetWaypointAtMouse() && !Viewer()->GetRoutePointAtMouse() && !Viewer()->GetRouteAtMouse() &&
                !Viewer()->GetAlarmZoneAtMouse())
                return at;
        }
        return {};
    }
    void DragChart(QPoint from, QPoint to) {
        HoverChart(from);
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mousePress(Viewer(), Qt::LeftButton, {}, from);
        QTest::mouseMove(Viewer(), (from + to) / 2);
        QTest::mouseMove(Viewer(), to);
        QTest::mouseRelease(Viewer(), Qt::LeftButton, {}, to);
        Flush();
    }
    // In the edit mode: a click on an empty place (a new waypoint, route point or zone
    // corner), a drag from there, and Delete on what is selected.
    void ActInEditMode() {
        const QPoint at = EmptyPlace();
        if (at.isNull()) {
            Say(QStringLiteral("  (no empty place on the chart)"));
            return;
        }
        Say(QStringLiteral("  a click on an empty place"));
        ClickChart(at);
        Say(QStringLiteral("  a drag"));
        DragChart(at, at + QPoint(20 + Pick(40), 15 + Pick(40)));
        Say(QStringLiteral("  Delete"));
        Viewer()->setFocus();
        QTest::keyClick(Viewer(), Qt::Key_Delete);
        Flush();
    }
    // The edit mode entered before the release (which frees what it edits) or after it.
    bool ReleaseThenEdit(int kind) {
        const int mode = Pick(EditModeCount);
        const bool before = Chance(50);
        static const char *const modes[] = {"waypoint editing", "route editing", "zone editing"};
        const QString modeName = QString::fromLatin1(modes[mode]);
        bool entered = false;
        if (before) {
            Say(QStringLiteral("  %1 first").arg(modeName));
            entered = Viewer() && EnterEditMode(mode);
        }
        const bool released = Release(kind);
        if (released && !before) {
            Say(QStringLiteral("  then %1").arg(modeName));
            entered = Viewer() && EnterEditMode(mode);
        }
        if (released && entered && Viewer()) ActInEditMode();
        if (entered && Viewer()) LeaveEditMode(mode);
        return released;
    }
    // The own ship follows its default route and leaves the waterway network; Ship... OK then
    // cannot make the route anew from where the ship is. The following goes on, and is
    // stopped by switching default routes off (and on again).
    bool DefaultRouteReplanFails() {
        if (IWptRoute *followed = Env().GetActiveRoute(); followed && !followed->IsDefaultRoute())
            Trigger("ActionRouteStop");
        if (!FollowDefaultRoute()) return false;
        Tick(1 + Pick(3));
        if (!PutShipOffTheNetwork()) return true;
        Tick();
        Say(QStringLiteral("  off the network, File -> Ship... OK"));
        ShipOk();
        Tick(1 + Pick(3));
        Paint();
        Say(QStringLiteral("  default routes off and on"));
        Trigger("ActionRouteDefaultEnabled");
        Tick();
        Paint();
        if (!Env().DefaultRouteEnabled) Trigger("ActionRouteDefaultEnabled");
        return true;
    }
    // A route text file whose routes carry names the user's routes have.
    QString RouteFileNamed(const std::vector<QString> &names) {
        const QString file = Folder + QStringLiteral("/import-%1.txt").arg(++Files);
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly)) return {};
        for (const QString &name : names)
            out.write(QStringLiteral("%1;53;4.8;50\n%1;53.1;4.8;50\n").arg(name).toUtf8());
        return file;
    }
    void ImportRoutes(const QString &file, bool applyToAll) {
        Prompt<TFormMsgDuplicate>([applyToAll](TFormMsgDuplicate &form) {
            form.RadioButtonActionOverwrite->setChecked(true);
            form.CheckBoxAction->setChecked(applyToAll);
            return int(QDialog::Accepted);
        });
        Prompt<TFormImport>([file](TFormImport &wizard) {
            wizard.FrameImportType->RadioButtonText->setChecked(true);
            wizard.FrameImportType->RadioButtonTextRoutes->setChecked(true);
            wizard.ButtonNext->click();
            wizard.FrameImportFiles->Files = {file};
            for (int page = 0; page < 4 && wizard.isVisible(); ++page) wizard.ButtonNext->click();
            return wizard.result();
        });
        if (Main->MenuItem("MenuItemFileImport") && Main->MenuItem("MenuItemFileImport")->isEnabled())
            Main->MenuItem("MenuItemFileImport")->trigger();
        Flush();
    }

    static QByteArray FileBytes(const QString &file) {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    // A backup of the user's data as the program's data file holds one: the waypoint
    // database as it is now and the first tracks of the tracks folder. The program makes no
    // backups itself; it restores them through its import.
    QString BackupOfUserData() {
        using namespace testsupport;
        const QString database = Folder + QStringLiteral("/backup-user.db");
        int32_t err = -1;
        WptDatabaseSaveToFile(Env().UserDatabase, database, err);
        if (err != 0) return {};
        std::vector<TBackupFixtureEntry> entries{{BackupDatabase, QStringLiteral("Waypoints"), FileBytes(database)}};
        const QDir tracks(Env().TracksFolder);
        for (const QString &name : tracks.entryList(QDir::Files, QDir::Name).mid(0, 2))
            entries.push_back({BackupTrack, QFileInfo(name).completeBaseName(), FileBytes(tracks.filePath(name))});
        const QString file = Folder + QStringLiteral("/backup-%1.m5db").arg(++Files);
        return WriteFileBytes(file, NavBackupFixture(entries)) ? file : QString();
    }
    // Every row a picker of the data-file pages offers moved to the chosen side, as the user
    // selects them all and adds them.
    static void ChooseAll(TFrameDataSelectItems *picker) {
        if (!picker->isVisible()) return;
        picker->ListViewFiltered->selectAll();
        QTest::mouseClick(picker->ButtonAdd, Qt::LeftButton);
    }
    // File -> Import of the latest backup (the data-file choice the type page keeps hidden),
    // everything it offers chosen, every duplicate overwritten: the user's routes, waypoints
    // and tracks replaced by the backup's.
    void RestoreBackup(bool applyToAll, bool job) {
        Prompt<TFormMsgDuplicate>([applyToAll](TFormMsgDuplicate &form) {
            form.RadioButtonActionOverwrite->setChecked(true);
            form.CheckBoxAction->setChecked(applyToAll);
            return int(QDialog::Accepted);
        });
        Prompt<TFormMsgDuplicateMultiple>([](TFormMsgDuplicateMultiple &form) {
            form.show();
            QAbstractItemModel *model = form.ListView->model();
            if (model->rowCount() > 0)
                QTest::mouseClick(form.ListView->viewport(), Qt::LeftButton, {},
                                  form.ListView->visualRect(model->index(0, 0)).center());
            form.RadioButtonActionOverwrite->setChecked(true);
            if (form.ButtonOk->isEnabled()) QTest::mouseClick(form.ButtonOk, Qt::LeftButton);
            if (form.isVisible()) form.reject();
            return form.result();
        });
        Prompt<TFormImport>([this, job](TFormImport &wizard) {
            wizard.show();
            wizard.FrameImportType->RadioButtonBinary->setChecked(true);
            wizard.ButtonNext->click();
            if (wizard.CurrentPage() == ImportPage::File) {
                QTest::mouseClick(wizard.FrameImportFile->ButtonBrowse, Qt::LeftButton);
                wizard.ButtonNext->click();
            }
            if (job) BackgroundJob();
            for (int page = 0; page < 3 && wizard.isVisible(); ++page) {
                const TDataFileImportRun run = DataFileImportRunOf(wizard);
                if (wizard.CurrentPage() == ImportDataFilePage::Objects) {
                    for (TFrameDataSelectItems *picker : {run.ObjectFrame->WaypointSelect, run.ObjectFrame->GroupSelect,
                                                          run.ObjectFrame->TypeSelect, run.ObjectFrame->RouteSelect,
                                                          run.ObjectFrame->PolygonSelect})
                        ChooseAll(picker);
                } else if (wizard.CurrentPage() == ImportDataFilePage::Items) {
                    ChooseAll(run.ItemFrame->ProfileSelect);
                    ChooseAll(run.ItemFrame->TrackSelect);
                } else {
                    break;
                }
                wizard.ButtonNext->click();
            }
            // An import that ends with nothing chosen or aborted leaves the wizard open.
            if (wizard.isVisible()) wizard.reject();
            return wizard.result();
        });
        if (QAction *import = Main->MenuItem("MenuItemFileImport"); import && import->isEnabled()) import->trigger();
        Flush();
    }
    // What print made of the walk's PDF file of that name; false when print did not apply.
    bool Printed(const QString &name, const std::function<bool()> &print) {
        const QString file = Folder + u'/' + name;
        QFile::remove(file);
        if (!print()) return false;
        Say(QStringLiteral("  (%1: %2 bytes)").arg(name).arg(QFileInfo(file).size()));
        return true;
    }
    // Charts -> Chart manager, what act does there, maybe a background job meanwhile, Close.
    bool InChartManager(bool job, std::function<void(TFormChartManager &)> act = {}) {
        Prompt<TFormChartManager>([this, job, act](TFormChartManager &form) {
            form.show();
            Flush();
            if (act) act(form);
            if (job) BackgroundJob();
            if (form.isVisible()) QTest::mouseClick(form.ButtonClose, Qt::LeftButton);
            if (form.isVisible()) form.reject();
            return form.result();
        });
        const bool opened = Trigger("ActionChartManager");
        CancelDialog<TFormChartManager>();
        return opened;
    }
    // The row's check switched as the user does it: the row clicked, then the space key.
    static void ToggleRow(QAbstractItemView *view, const QModelIndex &row) {
        view->scrollTo(row);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(row).center());
        view->setCurrentIndex(row);
        QTest::keyClick(view, Qt::Key_Space);
    }
    // The route table shown, its options button pressed and the entry of that text chosen
    // from the menu it opens; false when the table offers no such entry.
    bool RouteTableMenu(const QString &entry) {
        Main->SetPanelVisible(QStringLiteral("DockablePanelRoute"), true);
        Flush();
        QDockWidget *panel = Main->Panel(QStringLiteral("DockablePanelRoute"));
        auto *table = panel ? panel->findChild<TFrameRoutes *>() : nullptr;
        if (!table || !table->OptionsButton()->isVisible()) return false;
        // A table without a route offers nothing: the user chooses one of its list first.
        QComboBox *routes = table->RouteCombo();
        if (!table->OptionsButton()->isEnabled() && routes->isVisible() && routes->isEnabled() && routes->count() > 0) {
            const int index = Pick(routes->count());
            routes->setCurrentIndex(index);
            emit routes->activated(index);
            Flush();
        }
        if (!table->OptionsButton()->isEnabled()) return false;
        // The route table prints on the walk's printer too.
        table->ConfigurePrinter = [file = Folder + QStringLiteral("/route.pdf")](QPrinter &printer) { ToPdf(printer, file); };
        QPointer<QMenu> menu = table->OptionsMenu();
        auto chosen = std::make_shared<bool>(false);
        // The button opens its menu modally: the entry is chosen from inside that loop.
        QTimer::singleShot(0, menu, [menu, entry, chosen] {
            QAction *item = menu ? MenuEntry(menu, entry) : nullptr;
            if (!item || !menu->isVisible()) {
                if (menu) menu->hide();
                return;
            }
            *chosen = true;
            menu->setActiveAction(item);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        QTest::mouseClick(table->OptionsButton(), Qt::LeftButton);
        Flush();
        return *chosen;
    }

    // The route table shown; nullptr when the window has none.
    TFrameRoutes *RouteTable() {
        Main->SetPanelVisible(QStringLiteral("DockablePanelRoute"), true);
        Flush();
        QDockWidget *panel = Main->Panel(QStringLiteral("DockablePanelRoute"));
        return panel ? panel->findChild<TFrameRoutes *>() : nullptr;
    }
    // Any route of the route table's list (it lists every route of the waypoint manager, the
    // go-to and the default route among them) chosen as the user chooses it.
    bool ChooseInRouteTable() {
        TFrameRoutes *table = RouteTable();
        if (!table) return false;
        QComboBox *routes = table->RouteCombo();
        if (!routes->isEnabled() || routes->count() == 0) return false;
        const int index = Pick(routes->count());
        Say(QStringLiteral("  %1").arg(routes->itemText(index)));
        routes->setCurrentIndex(index);
        emit routes->activated(index);
        Flush();
        Paint();
        return true;
    }
    // The followed route selected and opened with Routes -> Edit route.
    bool EditFollowedRoute() {
        IWptRoute *followed = Env().GetActiveRoute();
        if (!followed) return false;
        if (Env().EditedRoute.get() == followed) return true;
        if (QAction *edit = Main->Action("ActionRouteEdit"); edit && edit->isChecked()) Trigger("ActionRouteEdit");
        Main->SelectRoute(followed);
        Flush();
        return Trigger("ActionRouteEdit") && Env().EditedRoute;
    }
    // The followed route edited in the route table, and its target, all its points or some
    // of them selected there and deleted with the Delete key (the question answered Yes).
    bool DeleteFollowedPoints() {
        if (!EditFollowedRoute()) return false;
        TFrameRoutes *table = RouteTable();
        if (!table || table->RouteChoiceVisible() || !table->Route()) return false;
        IWptRoutePoint *target = nullptr;
        if (INavRouteNavigation *rn = Env().Boat->GetRouteNavigation()) target = rn->GetTargetPoint();
        const int how = Pick(3);
        static const char *const hows[] = {"the target", "every point", "some points"};
        Say(QStringLiteral("  %1").arg(QString::fromLatin1(hows[how])));
        QTreeView *tree = table->Tree();
        tree->setFocus();
        tree->clearSelection();
        for (int i = 0; i < int(table->Rows().size()); ++i) {
            const TRteNodeData &row = table->Rows()[size_t(i)];
            if (row.Kind != RteNodeKind::RoutePoint || !row.Point) continue;
            if ((how == 0 && row.Point.get() == target) || how == 1 || (how == 2 && Chance(50)))
                tree->selectionModel()->select(tree->model()->index(i, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        QTest::keyClick(tree, Qt::Key_Delete);
        Flush();
        Paint();
        return true;
    }

    // A place on the chart whose click opens a details panel: a bridge of the network or a
    // marina of the chart product.
    bool DetailsPlace(TGeoPoint &geo) {
        if (Chance(50)) {
            IWWStruct *bridge = StructNamed(Chance(50) ? QStringLiteral("Low Orle Bridge") : QStringLiteral("Tollmere Bridge"));
            if (!bridge || !bridge->GetSection()) return false;
            TDouble3 global{};
            bridge->GetSection()->GetGlobalPositionAt(global, bridge->GetSectionPosition());
            GlobalToGeo2(geo, global, ProgramGeodeticFrame());
            return true;
        }
        IWptWaypoint *marina = DemoWaypoint(Chance(50) ? QStringLiteral("Dunmeer Marina") : QStringLiteral("Saltmere Yacht Haven"), false);
        if (!marina || !marina->GetPosition()) return false;
        geo = *marina->GetPosition();
        return true;
    }
    // "Select chart": a row of its tree clicked, maybe a background job meanwhile, then OK
    // when it takes the row, else Cancel.
    static int AnswerChartSelect(TWalk &w, TFormChartSelect &form, int pick, bool job) {
        form.show();
        QTreeView *tree = form.TreeCharts;
        tree->expandAll();
        std::vector<QModelIndex> rows;
        std::function<void(const QModelIndex &)> collect = [&](const QModelIndex &parent) {
            for (int r = 0; r < tree->model()->rowCount(parent); ++r) {
                const QModelIndex index = tree->model()->index(r, 0, parent);
                rows.push_back(index);
                collect(index);
            }
        };
        collect(QModelIndex());
        if (!rows.empty()) {
            const QModelIndex row = rows[size_t(pick) % rows.size()];
            tree->scrollTo(row);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(row).center());
        }
        if (job) w.BackgroundJob();
        if (form.isVisible()) QTest::mouseClick(form.ButtonOk->isEnabled() ? form.ButtonOk : form.ButtonCancel, Qt::LeftButton);
        if (form.isVisible()) form.reject();
        return form.result();
    }

    // Whatever the window and the own ship hold is still an object of the waypoint manager:
    // compared by address only, so a freed one is found missing instead of read.
    void ExpectHoldersLive(const QString &after) {
        IWptManager *manager = Env().WaypointManager;
        auto isRoute = [manager](const IWptRoute *route) {
            for (int32_t i = 0; i < manager->GetRouteCount(); ++i)
                if (manager->GetRoute(i) == route) return true;
            return false;
        };
        auto isPoint = [manager](const IWptRoutePoint *point) {
            for (int32_t i = 0; i < manager->GetRouteCount(); ++i)
                for (int32_t j = 0; j < manager->GetRoute(i)->GetPointCount(); ++j)
                    if (manager->GetRoute(i)->GetPoint(j) == point) return true;
            return false;
        };
        const std::string step = after.toStdString();
        const IWptRoute *followed = Env().GetActiveRoute(), *selected = Env().SelectedRoute.get(),
                        *edited = Env().EditedRoute.get();
        const IWptRoutePoint *point = Viewer() ? Viewer()->GetSelectedRoutePoint() : nullptr;
        EXPECT_TRUE(!followed || isRoute(followed)) << "the followed route after " << step;
        EXPECT_TRUE(!selected || isRoute(selected)) << "the selected route after " << step;
        EXPECT_TRUE(!edited || isRoute(edited)) << "the edited route after " << step;
        EXPECT_TRUE(!point || isPoint(point)) << "the chart's selected route point after " << step;
        // The chart adds waypoints and zones to the database the environment keeps open.
        if (Viewer() && Viewer()->NavViewer()) {
            EXPECT_EQ(Viewer()->NavViewer()->GetUserDatabase(), Env().UserDatabase)
                << "the chart's user database after " << step;
        }
    }

    std::mt19937 Rng;
    bool ClockInBoxes = false;  // set once the loop runs on the walk's clock
    QTimer FCloser;
    QPointer<QWidget> FWaiting;
    QString Folder;
    int Made = 0, Files = 0;
    QString Backup;
    std::unique_ptr<testsupport::TGarminStandIn> StandIn;
    std::unique_ptr<shelltest::TPortList> Ports;
};

// Opens or closes a panel through its command, and paints what shows.
TStep PanelStep(const char *name, const char *action) {
    return {name, [action](TWalk &w) {
                if (!w.Trigger(action)) return false;
                w.Paint();
                return true;
            }};
}

std::vector<TStep> Steps() {
    std::vector<TStep> steps = {
        PanelStep("route table on/off", "ActionRouteOverview"),
        PanelStep("navigation information on/off", "ActionNavigationInformation"),
        PanelStep("route settings on/off", "ActionRouteEditSettings"),
        PanelStep("chart information on/off", "ActionChartInformation"),
        PanelStep("chart status on/off", "ActionChartStatus"),
        PanelStep("chart legend on/off", "ActionChartLegend"),
        PanelStep("waterway information on/off", "ActionRouteWWInfo"),
        PanelStep("route explorer on/off", "ActionRouteExplore"),
        PanelStep("NMEA monitor on/off", "ActionInstrumentsNMEAMonitor"),
        PanelStep("route editing on/off", "ActionRouteEdit"),
        PanelStep("default route on/off", "ActionRouteDefaultEnabled"),
        PanelStep("start or stop the selected route", "ActionRouteStart"),
        PanelStep("stop following", "ActionRouteStop"),
        PanelStep("Reset windows", "ActionViewResetPanels"),
        {"time passes", [](TWalk &w) { w.Tick(1 + w.Pick(20)); return true; }},
        {"plan a route between marinas", [](TWalk &w) { return w.PlanMarinaRoute(); }},
        {"Navigate to with the route planner",
         [](TWalk &w) {
             const demo::TNetwork net = demo::BuildDemoNetwork();
             const int a = w.Pick(int(net.Marinas.size()));
             const int b = (a + 1 + w.Pick(int(net.Marinas.size()) - 1)) % int(net.Marinas.size());
             // The planner lists the marinas of the chart products whose charts are switched on.
             for (const int m : {a, b})
                 if (IWptWaypoint *marina = w.DemoWaypoint(net.Marinas[size_t(m)].Name, false);
                     !marina || !w.Env().IsChartWptDatabaseSelected(marina->GetDatabase()))
                     return false;
             w.Prompt<TFormRoutePointSelect>(
                 [&w, from = net.Marinas[size_t(a)].Name, to = net.Marinas[size_t(b)].Name](TFormRoutePointSelect &f) {
                     w.TimeInDialog(f);
                     return shelltest::AnswerRoutePlanner(f, from, to, QStringLiteral("walk-route-planner"));
                 });
             if (w.Main->MenuItem("MenuItemRouteNavigateTo") && w.Main->MenuItem("MenuItemRouteNavigateTo")->isEnabled())
                 w.Main->MenuItem("MenuItemRouteNavigateTo")->trigger();
             w.Flush();
             return true;
         }},
        {"select a route in the Route manager",
         [](TWalk &w) { return w.PressInManager("ActionRouteManager", &TFormRouteManager::ButtonSelect); }},
        {"Route manager: Group, a group typed, OK",
         [](TWalk &w) {
             w.Prompt<TFormRouteGroup>([name = QStringLiteral("Walk group %1").arg(w.Pick(3))](TFormRouteGroup &form) {
                 form.ComboRouteGroup->setEditText(name);
                 QTest::mouseClick(form.ButtonOk, Qt::LeftButton);
                 return form.result();
             });
             return w.PressInManager("ActionRouteManager", &TFormRouteManager::ButtonGroup);
         }},
        {"Charts -> Chart manager, a background job meanwhile, Close",
         [](TWalk &w) { return w.InChartManager(w.Chance(50)); }},
        {"start or stop a route in the Route manager",
         [](TWalk &w) { return w.PressInManager("ActionRouteManager", &TFormRouteManager::ButtonStartStop); }},
        {"delete a route in the Route manager",
         [](TWalk &w) { return w.PressInManager("ActionRouteManager", &TFormRouteManager::ButtonDelete); }},
        {"follow a route in the simulator",
         [](TWalk &w) {
             IWptRoute *route = w.SomeRoute();
             if (!route || route->GetPointCount() < 2) return false;
             w.Main->SelectRoute(route);
             if (const TRoutePosition *p = route->GetPoint(0)->GetPosition(); p && !w.Env().Boat->GetNavigationState())
                 w.Env().Boat->SetPosition(TGeoPoint{p->Lat, p->Lon});
             if (!w.Env().Boat->GetNavigationState()) w.Env().StartNavigation(true);
             w.Trigger("ActionRouteStart");
             w.Tick(2);
             return true;
         }},
        {"choose a route in the route-navigation window",
         [](TWalk &w) {
             w.Main->SetPanelVisible(QStringLiteral("DockablePanelNavInfoRoute"), true);
             w.Flush();
             auto *window = w.Main->Panel(QStringLiteral("DockablePanelNavInfoRoute"))->findChild<TFrameNavRoute *>();
             if (!window || window->RouteCombo()->count() == 0) return false;
             window->ChooseRoute(w.Pick(window->RouteCombo()->count()));
             w.Tick(2);
             w.Paint();
             return true;
         }},
        {"choose the next route point from the navigation block",
         [](TWalk &w) {
             w.Main->SetPanelVisible(QStringLiteral("DockablePanelNavInfo"), true);
             w.Flush();
             auto *info = w.Main->Panel(QStringLiteral("DockablePanelNavInfo"))->findChild<TFrameNavInfo *>();
             TFrameNavInfoRouteOpen *block = info ? info->RouteOpenBlock() : nullptr;
             if (!block || block->PointCombo()->count() == 0 || !block->PointButton()->isVisible()) return false;
             QComboBox *list = block->PointCombo();
             QTest::mousePress(block->PointButton(), Qt::LeftButton);
             QTest::mouseRelease(block->PointButton(), Qt::LeftButton);
             if (!QTest::qWaitFor([&] { return list->view()->isVisible(); }, 3000)) return false;
             // Meanwhile the own ship sails on: the list may be made anew while it is open.
             w.Tick(1 + w.Pick(3));
             QTest::qWait(QApplication::doubleClickInterval() + 50);
             if (!list->view()->isVisible() || list->count() == 0) return false;
             const QModelIndex entry = list->view()->model()->index(w.Pick(list->count()), 0);
             QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, list->view()->visualRect(entry).center());
             w.Flush();
             return true;
         }},
        {"select a route point on the chart and press Delete",
         [](TWalk &w) {
             IWptRoute *route = w.SomeRoute();
             if (!route || route->GetPointCount() == 0) return false;
             const TGUID guid = *route->GetGUID();
             w.Main->SelectRoute(route);
             // Editing starts through the window's events, where a job held until now may
             // free the route: it is looked for again.
             if (!w.Env().EditedRoute.get()) w.Trigger("ActionRouteEdit");
             route = w.RouteWithGUID(guid);
             if (!route || route->GetPointCount() == 0) return false;
             IWptRoutePoint *point = route->GetPoint(w.Pick(route->GetPointCount()));
             const TRoutePosition *p = point->GetPosition();
             if (!p) return false;
             const TGeoPoint geo{p->Lat, p->Lon};
             const QPoint at = w.MouseOnQuietly(geo, [&] { return w.Viewer()->GetRoutePointAtMouse() != nullptr; });
             if (at.isNull()) return false;
             QTest::qWait(QApplication::doubleClickInterval() + 50);
             QTest::mouseClick(w.Viewer(), Qt::LeftButton, {}, at);
             w.Flush();
             w.Viewer()->setFocus();
             QTest::keyClick(w.Viewer(), Qt::Key_Delete);
             w.Flush();
             // The skipper presses Delete once more on the chart.
             if (w.Chance(50)) {
                 QTest::keyClick(w.Viewer(), Qt::Key_Delete);
                 w.Flush();
             }
             return true;
         }},
        {"Route point settings... OK",
         [](TWalk &w) {
             w.Prompt<TFormRoutePointSettings>([&w](TFormRoutePointSettings &form) {
                 form.setWindowModality(Qt::ApplicationModal);
                 form.show();
                 if (w.Chance(30)) w.BackgroundJob();
                 w.TimeInDialog(form);
                 form.ButtonOk->click();
                 return form.result();
             });
             return w.Trigger("ActionRouteEditSettingsPoint");
         }},
        {"Route point settings... on a point of the followed route, from the chart's menu or the Routes menu, OK",
         [](TWalk &w) {
             if (!w.EditFollowedRoute()) return false;
             IWptRoutePoint *point = w.FollowedPoint();
             const TRoutePosition *p = point ? point->GetPosition() : nullptr;
             if (!p) return false;
             w.Prompt<TFormRoutePointSettings>([&w](TFormRoutePointSettings &form) {
                 w.TimeInDialog(form);
                 form.ButtonOk->click();
                 return form.result();
             });
             const TGeoPoint geo{p->Lat, p->Lon};
             auto onPoint = [&] { return w.Viewer()->GetRoutePointAtMouse() != nullptr; };
             if (w.Chance(50)) return w.ChartMenuOn(geo, onPoint, QStringLiteral("Route point settings..."));
             const QPoint at = w.MouseOnQuietly(geo, onPoint);
             if (at.isNull()) return false;
             w.ClickChart(at);
             return w.Trigger("ActionRouteEditSettingsPoint");
         }},
        {"route table: Visit... on a point of the followed route, OK",
         [](TWalk &w) {
             if (!w.EditFollowedRoute()) return false;
             IWptRoutePoint *point = w.FollowedPoint();
             TFrameRoutes *table = w.RouteTable();
             if (!point || !table || table->RouteChoiceVisible()) return false;
             w.Prompt<TFormRouteVisitEdit>([&w](TFormRouteVisitEdit &form) {
                 form.RadioButtonVisitTime->setChecked(true);
                 w.TimeInDialog(form);
                 form.ButtonOk->click();
                 return form.result();
             });
             if (!shelltest::OpenVisitCell(*table, point)) return false;
             w.Flush();
             return true;
         }},
        {"Routes -> route defaults, time passes inside, OK",
         [](TWalk &w) {
             w.Prompt<TFormRouteSettingsDefault>([&w](TFormRouteSettingsDefault &form) {
                 w.TimeInDialog(form);
                 form.ButtonOk->click();
                 return form.result();
             });
             return w.Trigger("ActionRouteSettingsDefault");
         }},
        {"Edit waypoint... from the chart's menu, a background job meanwhile",
         [](TWalk &w) {
             const bool update = w.Chance(50);
             w.Prompt<TFormWaypointEdit>([&w, update](TFormWaypointEdit &form) {
                 form.setWindowModality(Qt::ApplicationModal);
                 form.show();
                 if (update) w.BackgroundJob();
                 w.TimeInDialog(form);
                 form.EditName->setText(form.EditName->text() + QStringLiteral("'"));
                 form.ButtonOk->click();
                 return form.result();
             });
             return w.ChartMenuOnUserWaypoint(QStringLiteral("Edit waypoint..."));
         }},
        {"Delete waypoint... from the chart's menu",
         [](TWalk &w) { return w.ChartMenuOnUserWaypoint(QStringLiteral("Delete waypoint...")); }},
        {"Delete route... from the chart's menu",
         [](TWalk &w) {
             IWptRoute *route = w.SomeRoute();
             if (!route || route->GetPointCount() == 0 || !route->GetPoint(0)->GetPosition()) return false;
             const TRoutePosition *p = route->GetPoint(0)->GetPosition();
             return w.ChartMenuOn(TGeoPoint{p->Lat, p->Lon}, [&] { return w.Viewer()->GetRouteAtMouse() != nullptr; },
                                  QStringLiteral("Delete route..."));
         }},
        {"a background job while the chart's menu is open",
         [](TWalk &w) {
             const QPoint at(w.Viewer()->width() / 2 + w.Pick(40) - 20, w.Viewer()->height() / 2 + w.Pick(40) - 20);
             QTest::mouseMove(w.Viewer(), at);
             QPointer<QMenu> menu = w.OpenChartMenu(at);
             w.BackgroundJob();
             if (!menu) return false;
             const QList<QAction *> items = menu->actions();
             QAction *item = items.isEmpty() ? nullptr : items[w.Pick(int(items.size()))];
             if (item && item->isEnabled() && !item->menu() && w.Chance(50)) item->trigger();
             if (menu) menu->hide();
             w.Flush();
             return true;
         }},
        {"Navigate to waypoint from the chart's menu (a go-to)",
         [](TWalk &w) {
             if (!w.Env().Boat->GetNavigationState()) w.Env().StartNavigation(true);
             const bool chosen = w.ChartMenuOnUserWaypoint(QStringLiteral("Navigate to waypoint"));
             w.Tick(2);
             return chosen;
         }},
        {"Navigate to mouse position from the chart's menu (a go-to)",
         [](TWalk &w) {
             const QPoint at(w.Viewer()->width() / 3 + w.Pick(w.Viewer()->width() / 3),
                             w.Viewer()->height() / 3 + w.Pick(w.Viewer()->height() / 3));
             if (!w.Env().Boat->GetNavigationState()) w.Env().StartNavigation(true);
             QTest::mouseMove(w.Viewer(), at);
             QPointer<QMenu> menu = w.OpenChartMenu(at);
             if (!menu) return false;
             QAction *item = TWalk::MenuEntry(menu, QStringLiteral("Navigate to mouse position"));
             if (item) item->trigger();
             if (menu) menu->hide();
             w.Tick(2);
             return item != nullptr;
         }},
        {"details of a bridge or marina clicked on the chart, closed with Escape",
         [](TWalk &w) {
             TGeoPoint geo{};
             if (!w.DetailsPlace(geo)) return false;
             const QPoint at = w.CentreOn(geo);
             w.HoverChart(at);
             QTest::qWait(QApplication::doubleClickInterval() + 50);
             QTest::mouseClick(w.Viewer(), Qt::LeftButton, {}, at);
             w.Flush();
             w.Tick(1);
             w.Paint();
             if (w.Chance(70)) QTest::keyClick(w.Main.get(), Qt::Key_Escape);
             w.Flush();
             return true;
         }},
        {"Charts -> Select chart..., a row clicked, OK or Cancel",
         [](TWalk &w) {
             w.Prompt<TFormChartSelect>([&w, pick = w.Pick(64), job = w.Chance(30)](TFormChartSelect &form) {
                 return TWalk::AnswerChartSelect(w, form, pick, job);
             });
             QAction *item = w.Main->MenuItem("MenuItemChartSelect");
             if (!item || !item->isEnabled()) return false;
             item->trigger();
             w.Flush();
             return true;
         }},
        {"a background job while a menu of the menu bar is open",
         [](TWalk &w) {
             const QList<QAction *> menus = w.Main->menuBar()->actions();
             if (menus.isEmpty()) return false;
             QPointer<QMenu> menu = menus[w.Pick(int(menus.size()))]->menu();
             if (!menu) return false;
             w.Main->menuBar()->setActiveAction(menu->menuAction());
             if (!QTest::qWaitFor([&] { return !menu || menu->isVisible(); }, 3000)) return false;
             w.BackgroundJob();
             if (menu) menu->hide();
             w.Flush();
             return true;
         }},
        {"Charts -> Update charts", [](TWalk &w) { return w.Trigger("ActionChartUpdate"); }},
        {"File -> Import of routes named as the user's, Overwrite",
         [](TWalk &w) {
             const std::vector<QString> names = w.RouteNames();
             if (names.empty()) return false;
             w.ImportRoutes(w.RouteFileNamed({names[size_t(w.Pick(int(names.size())))]}), false);
             return true;
         }},
        {"File -> Import of routes named as the user's, Overwrite and Apply to all",
         [](TWalk &w) {
             const std::vector<QString> names = w.RouteNames();
             if (names.empty()) return false;
             w.ImportRoutes(w.RouteFileNamed(names), true);
             return true;
         }},
        {"receiver download, overwriting",
         [](TWalk &w) {
             if (!w.StandIn) return false;
             garmintest::UseStandInReceiver(w.Env());
             w.Prompt<TFormMsgDuplicate>([](TFormMsgDuplicate &f) {
                 f.RadioButtonActionOverwrite->setChecked(true);
                 return int(QDialog::Accepted);
             });
             w.Prompt<TFormGPSDownload>([](TFormGPSDownload &f) {
                 f.show();
                 QDeadlineTimer deadline(30000);
                 while (!(f.CurrentPage() == TFormGPSDownload::PageInfo && f.ButtonNext->isEnabled()) &&
                        !deadline.hasExpired() && f.isVisible())
                     QTest::qWait(20);
                 for (int page = 0; page < 5 && f.isVisible(); ++page) f.ButtonNext->click();
                 if (f.isVisible()) f.reject();
                 return f.result();
             });
             return w.Trigger("ActionInstrumentsGPSDownload");
         }},
        {"File -> Ship... OK",
         [](TWalk &w) {
             w.ShipOk();
             w.Tick(1);
             return true;
         }},
        {"a default route followed, re-planned off the network (Ship... OK), stopped",
         [](TWalk &w) { return w.DefaultRouteReplanFails(); }},
        {"a default route followed along the waterway, re-planned (Ship... OK), left followed",
         [](TWalk &w) {
             if (IWptRoute *followed = w.Env().GetActiveRoute(); followed && !followed->IsDefaultRoute())
                 w.Trigger("ActionRouteStop");
             if (!w.FollowDefaultRoute()) return false;
             w.Tick(1 + w.Pick(3));
             w.ShipOk();
             w.Tick(1);
             return true;
         }},
        {"replay an earlier track", [](TWalk &w) { w.ReplayEarlierTrack(); return true; }},
        {"Track manager: Find with the replay panel open",
         [](TWalk &w) {
             if (!w.Main->PanelShown(QStringLiteral("DockablePanelTrackReplay"))) w.ReplayEarlierTrack();
             if (!w.Main->PanelShown(QStringLiteral("DockablePanelTrackReplay"))) return false;
             return w.PressInManager("ActionTrackManager", &TFormTrackManager::ButtonFind);
         }},
        {"Track manager: Delete",
         [](TWalk &w) { return w.PressInManager("ActionTrackManager", &TFormTrackManager::ButtonDelete); }},
        {"Waypoints -> Edit waypoint type OK",
         [](TWalk &w) {
             w.Prompt<TFormWaypointTypeEdit>([](TFormWaypointTypeEdit &form) {
                 form.ButtonOk->click();
                 return form.result();
             });
             return w.Trigger("ActionWaypointTypeEdit");
         }},
        {"another language and back",
         [](TWalk &w) {
             shelltest::SwitchLanguage(*w.Main, w.Chance(50) ? QStringLiteral("Nederlands") : QStringLiteral("Deutsch"));
             w.Paint();
             shelltest::SwitchLanguage(*w.Main, QStringLiteral("English"));
             w.Flush();
             return true;
         }},
        {"File -> Print, the chart on the PDF printer, a background job meanwhile",
         [](TWalk &w) {
             w.Prompt<TFormPrint>([&w, orientation = w.Pick(3), parts = w.Pick(8), job = w.Chance(30)](TFormPrint &form) {
                 form.show();
                 QRadioButton *const orientations[] = {form.RadioButtonAutomatic, form.RadioButtonPortrait,
                                                       form.RadioButtonLandscape};
                 orientations[orientation]->click();
                 QCheckBox *const boxes[] = {form.CheckBoxTracks, form.CheckBoxRoutes, form.CheckBoxWaypoints};
                 for (int i = 0; i < 3; ++i)
                     if (boxes[i]->isChecked() != bool(parts & (1 << i))) boxes[i]->click();
                 if (job) w.BackgroundJob();
                 if (form.isVisible()) QTest::mouseClick(form.ButtonOk, Qt::LeftButton);
                 if (form.isVisible()) form.reject();
                 return form.result();
             });
             return w.Printed(QStringLiteral("chart.pdf"), [&w] { return w.Trigger("ActionFilePrint"); });
         }},
        {"route table: Print overview... on the PDF printer",
         [](TWalk &w) {
             w.Prompt<TFormRoutePrint>([portrait = w.Chance(50)](TFormRoutePrint &form) {
                 form.show();
                 (portrait ? form.PortraitButton() : form.LandscapeButton())->click();
                 QTest::mouseClick(form.Buttons()->button(QDialogButtonBox::Ok), Qt::LeftButton);
                 if (form.isVisible()) form.reject();
                 return form.result();
             });
             return w.Printed(QStringLiteral("route.pdf"),
                              [&w] { return w.RouteTableMenu(QStringLiteral("Print overview...")); });
         }},
        {"route table: Export overview... into a folder chosen with the browser, a background job meanwhile",
         [](TWalk &w) {
             w.Prompt<TFormRouteExport>([&w, column = w.Pick(16), job = w.Chance(30)](TFormRouteExport &form) {
                 form.show();
                 QTest::mouseClick(form.BrowseButton(), Qt::LeftButton);
                 // One column more or less than last time.
                 if (QListWidget *columns = form.ColumnList(); columns->count() > 0) {
                     QListWidgetItem *item = columns->item(column % columns->count());
                     item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
                 }
                 if (job) w.BackgroundJob();
                 if (form.isVisible()) QTest::mouseClick(form.Buttons()->button(QDialogButtonBox::Ok), Qt::LeftButton);
                 if (form.isVisible()) form.reject();
                 return form.result();
             });
             const QDir exports(w.Folder + QStringLiteral("/export"));
             const auto pages = [&exports] { return exports.entryList({QStringLiteral("*.html")}, QDir::Files).size(); };
             const qsizetype before = pages();
             if (!w.RouteTableMenu(QStringLiteral("Export overview..."))) return false;
             w.Say(QStringLiteral("  (%1 page(s) exported)").arg(pages() - before));
             return true;
         }},
        {"File -> Import of a backup of the user's data, all chosen, Overwrite",
         [](TWalk &w) {
             // A backup made now or one made steps ago, when the user's data were different.
             if (w.Backup.isEmpty() || w.Chance(40)) w.Backup = w.BackupOfUserData();
             if (w.Backup.isEmpty()) return false;
             w.RestoreBackup(w.Chance(50), w.Chance(30));
             return true;
         }},
        {"Charts -> Chart manager, a chart or chart set switched on or off, Close",
         [](TWalk &w) {
             const int pick = w.Pick(64);
             return w.InChartManager(w.Chance(30), [pick](TFormChartManager &form) {
                 QTreeWidget *tree = form.ListViewCharts;
                 tree->expandAll();
                 std::vector<QTreeWidgetItem *> rows;
                 for (QTreeWidgetItemIterator it(tree); *it; ++it)
                     if ((*it)->flags() & Qt::ItemIsUserCheckable) rows.push_back(*it);
                 if (!rows.empty()) TWalk::ToggleRow(tree, tree->indexFromItem(rows[size_t(pick) % rows.size()]));
             });
         }},
        {"choose a route in the route table's list (the go-to and the default route too)",
         [](TWalk &w) { return w.ChooseInRouteTable(); }},
        {"edit the followed route (Routes -> Edit route)", [](TWalk &w) { return w.EditFollowedRoute(); }},
        {"route table: delete the followed route's target, all its points or some",
         [](TWalk &w) { return w.DeleteFollowedPoints(); }},
        {"the ship put on the followed route's target, time passes",
         [](TWalk &w) {
             INavRouteNavigation *rn = w.Env().Boat->GetRouteNavigation();
             IWptRoutePoint *target = rn ? rn->GetTargetPoint() : nullptr;
             const TRoutePosition *p = target ? target->GetPosition() : nullptr;
             if (!p) return false;
             w.Env().Boat->SetPosition(TGeoPoint{p->Lat, p->Lon});
             w.Tick(1 + w.Pick(4));
             return true;
         }},
        {"a click on the chart",
         [](TWalk &w) {
             const QPoint at(w.Pick(std::max(1, w.Viewer()->width())), w.Pick(std::max(1, w.Viewer()->height())));
             w.HoverChart(at);
             QTest::qWait(QApplication::doubleClickInterval() + 50);
             QTest::mouseClick(w.Viewer(), Qt::LeftButton, {}, at);
             w.Flush();
             w.Paint();
             return true;
         }},
    };
    // Each kind of release, then an edit mode of the chart and the skipper's acts in it.
    for (int kind = 0; kind < TWalk::ReleaseCount; ++kind)
        steps.push_back({TWalk::ReleaseName(kind), [kind](TWalk &w) { return w.ReleaseThenEdit(kind); }});
    return steps;
}

}  // namespace

class LifetimeRandomWalk : public ::testing::TestWithParam<uint32_t> {};

TEST_P(LifetimeRandomWalk, NoFreedObjectIsReadWhateverTheSkipperDoes) {
    const std::vector<TStep> steps = Steps();
    const int count = NumberFrom("MARIVO_WALK_STEPS", 30);
    const int minutes = NumberFrom("MARIVO_WALK_MINUTES", 0);
    QElapsedTimer clock;
    clock.start();
    uint32_t seed = GetParam();
    int walked = 0;
    do {
        TWalk w;
        w.Rng.seed(seed);
        w.Say(QStringLiteral("seed %1 (replay: MARIVO_WALK_SEEDS=%1 MARIVO_WALK_STEPS=%2)").arg(seed).arg(count));
        ASSERT_TRUE(w.Store.Opened());
        w.MakeRunning();
        ASSERT_TRUE(w.StartReceiver()) << "the receiver stand-in starts";
        w.Env().Loop->SetManualClock(true);
        w.ClockInBoxes = true;
        ASSERT_TRUE(w.PlanMarinaRoute()) << "a first route to work on";
        int acted = 0;
        for (int i = 0; i < count; ++i) {
            const TStep &step = steps[size_t(w.Pick(int(steps.size())))];
            const QString name = QStringLiteral("seed %1 step %2: %3").arg(seed).arg(i + 1).arg(QString::fromUtf8(step.Name));
            w.Say(name);
            const qsizetype told = w.Messages.size();
            if (step.Run(w))
                ++acted;
            else
                w.Say(QStringLiteral("  (nothing to do)"));
            // What the program told the user, by its first line.
            for (qsizetype m = told; m < w.Messages.size(); ++m)
                w.Say(QStringLiteral("  (message: %1)").arg(w.Messages[m].section(u'\n', 0, 0).left(100)));
            if (::testing::Test::HasFatalFailure()) return;
            w.Paint();
            w.ExpectHoldersLive(name);
            ASSERT_TRUE(w.Main->isVisible()) << "the window is still there after " << name.toStdString();
            // The first fault ends the walk: its seed and steps replay it.
            if (::testing::Test::HasFailure()) return;
        }
        // A walk whose steps mostly found nothing to do proves nothing.
        EXPECT_GE(acted, count / 2) << "steps that acted, seed " << seed;
        w.ClockInBoxes = false;
        w.Env().StopNavigation(QString(), false);
        w.Main.reset();
        w.StopReceiver();
        ++walked;
        seed += 1000;
    } while (minutes > 0 && clock.elapsed() < qint64(minutes) * 60000);
    std::printf("walk: %d walk(s) of %d steps in %lld s\n", walked, count, static_cast<long long>(clock.elapsed() / 1000));
}

INSTANTIATE_TEST_SUITE_P(Seeds, LifetimeRandomWalk, ::testing::ValuesIn(WalkSeeds()));
