// The main window's interface set-up (which options this edition offers, the main viewer's
// options, the first waypoint type) and its status bar: seven panels fed by the
// environment's and the viewer's status events.
#include "shell/FrmMarivo6Main.h"
#include "shell/MarivoSailingAreas.h"

#include "base/graphics/KvGraphics.h"
#include "base/kvlib/KvErrors.h"
#include "base/kvlib/KvLib.h"
#include "base/kvlib/KvProgInfo.h"
#include "base/strings/KvFormatSettings.h"
#include "base/units/KvUnitsTime.h"
#include "base/waypoints/KvWaypoints.h"
#include "chartview/FraViewer.h"
#include "chartview/NavViewerControl.h"
#include "navenv/KvWWNetwork.h"
#include "navenv/MarivoImages.h"
#include "shell/MarivoMenuItem.h"
#include "navenv/MarivoNavEnv.h"

#include <KvLibNav6/KvCharts.h>
#include <KvLibNav6/KvGraphics.h>
#include <KvLibNav6/KvLanguage.h>
#include <KvLibNav6/KvLib.h>
#include <KvLibNav6/KvObjectUpdate.h>
#include <KvLibNav6/KvUnits.h>
#include <KvLibNav6/KvViewer.h>
#include <KvLibNav6/KvWWNetwork.h>

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolBar>

namespace {

// Sets up the main window's status bar as nine layout slots and keeps them filled from status
// events, and adjusts the menus, viewer options and defaults for the edition in use.
// CreateStatusPanels builds one widget per slot into FStatusPanels in layout order. FStatusIndex
// maps a layout slot to its current position in FStatusPanels, and -1 marks a removed slot;
// RemoveStatusPanel keeps that map consistent, and every writer goes through it. UpdateStatusBar
// sends each event kind to one updater, and most updaters write through SetStatusPanelText.
// InitInterface runs InitMenuItems first, tunes the route, viewer and update settings only in the
// full edition, and removes slots 4 and 6 once per run.
const TLanguageStrings SDate = {"Date", "Datum", "Datum", "Date", "Fecha", "Data", "Dato", "Datum"};
const TLanguageStrings STime = {"Time", "Tijd", "Zeit", "Heure", "Hora", "Ora", "Tid", "Tid"};

// The layout's nine panels: width at 96 dpi (0 the rest) and whether long text ends in "…".
struct TStatusLayoutPanel {
    // Pixels at 96 dpi, which CreateStatusPanels scales by the logical dpi; 0 gives a panel with
    // no fixed width that takes the stretch instead.
    int Width;
    // Passed to TStatusPanel; only true makes the label cut its text to fit.
    bool Elide;
};
// Indexed by the StatusLayoutPanel constants. At 144 dpi the scale is 1.5, so the position panel
// becomes int(235 * 1.5 + 0.5) = 353 pixels. For slot 7 the 1000 is a maximum width rather than a
// fixed width, and slot 8 stretches.
constexpr TStatusLayoutPanel StatusLayout[9] = {{235, true}, {20, false},  {130, false},
                                                {160, false}, {175, false}, {150, false},
                                                {100, false}, {1000, true}, {0, false}};
// Layout panels by their content.
namespace StatusLayoutPanel {
// Slots 4 and 6 have no name here; InitInterface removes them from the bar.
constexpr int Position = 0, Sound = 1, Date = 2, Time = 3, Progress = 5, Waterway = 7, Activity = 8;
}

// A panel that cuts its text with an ellipsis at the end and keeps the whole text.
class TStatusPanel : public QLabel {
public:
    // elide is kept for Fit; the sunken, styled frame sets each panel apart on the bar.
    TStatusPanel(QWidget *parent, bool elide) : QLabel(parent), FElide(elide) {
        setFrameShape(QFrame::StyledPanel);
        setFrameShadow(QFrame::Sunken);
    }
    // Re-fitting is skipped when the text has not changed, so status events that repeat the same
    // text cost nothing.
    void SetFullText(const QString &text) {
        if (text == FText) return;
        FText = text;
        Fit();
    }
    // Returns the whole stored text, never the shortened text on screen; StatusPanelText relies on
    // this.
    QString FullText() const { return FText; }

protected:
    // Fits after the base handler, so the ellipsis follows the new width.
    void resizeEvent(QResizeEvent *event) override {
        QLabel::resizeEvent(event);
        Fit();
    }

private:
    void Fit() {
        // The width is clamped at 0 so that a label with no room yet never asks elidedText for a
        // negative width.
        setText(FElide ? fontMetrics().elidedText(FText, Qt::ElideRight, qMax(0, contentsRect().width()))
                       : FText);
    }
    bool FElide;
    QString FText;
};

// A file of the program's pictures; the name as the program knows it, in whatever letter
// case the folder holds it.
QString ProgramImage(const QString &name) {
    // The Images folder under the program directory.
    const QDir dir(QDir(ProgInfoGetProgDir()).filePath(QStringLiteral("Images")));
    // An exact match comes first, then a case-insensitive scan of the folder's files. If nothing
    // matches, the requested name is returned anyway, so the image loader gets a path and reports
    // the failure.
    if (dir.exists(name)) return dir.filePath(name);
    for (const QString &entry : dir.entryList(QDir::Files))
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    return dir.filePath(name);
}

}  // namespace

// ---- status bar -------------------------------------------------------------------------------

void TFormMarivo6Main::CreateStatusBar() {
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    setStatusBar(StatusBar);
    // The panels are parented to StatusBar, so the bar must already exist when they are created.
    CreateStatusPanels();
}

void TFormMarivo6Main::CreateStatusPanels() {
    // Logical dpi over 96: 1.0 at 96 dpi and 1.25 at 120 dpi.
    const double scale = logicalDpiX() / 96.0;
    for (int i = 0; i < 9; ++i) {
        const TStatusLayoutPanel &layout = StatusLayout[i];
        QWidget *panel = nullptr;
        // The progress slot holds a QProgressBar, hidden at start, rather than a TStatusPanel, so
        // the dynamic_casts in SetStatusPanelText and StatusPanelText pass over it.
        if (i == StatusLayoutPanel::Progress) {
            ProgressBar = new QProgressBar(StatusBar);
            ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
            ProgressBar->setVisible(false);
            panel = ProgressBar;
        } else {
            panel = new TStatusPanel(StatusBar, layout.Elide);
            // Each panel is named by its layout index, not by its later position.
            panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        }
        // The waterway panel gives way when the bar is short; the last one takes the rest.
        const int width = int(layout.Width * scale + 0.5);
        // Waterway gets stretch 4 and the last slot stretch 1; every other slot has stretch 0 and
        // a fixed width.
        if (i == StatusLayoutPanel::Waterway)
            panel->setMaximumWidth(width);
        else if (layout.Width > 0)
            panel->setFixedWidth(width);
        // Panels are added in layout order, so a panel's position in FStatusPanels equals its
        // layout index until a slot is removed.
        StatusBar->addPermanentWidget(panel, i == StatusLayoutPanel::Waterway ? 4 : layout.Width == 0 ? 1 : 0);
        FStatusPanels.push_back(panel);
    }
}

// A slot already at -1 is left alone, so removing the same slot twice does no harm.
void TFormMarivo6Main::RemoveStatusPanel(int layoutIndex) {
    const int position = FStatusIndex[size_t(layoutIndex)];
    if (position < 0) return;
    QWidget *panel = FStatusPanels[size_t(position)];
    // Erasing shifts later widgets down by one, and the loop below does the same to their indexes.
    // Example: removing slot 4 moves slots 5 to 8 from positions 5 to 8 onto 4 to 7. Removing slot
    // 6 next erases position 5 and moves slots 7 and 8 onto positions 5 and 6.
    FStatusPanels.erase(FStatusPanels.begin() + position);
    delete panel;
    FStatusIndex[size_t(layoutIndex)] = -1;
    for (int i = layoutIndex + 1; i < 9; ++i)
        if (FStatusIndex[size_t(i)] >= 0) --FStatusIndex[size_t(i)];
}

// Does nothing for a removed slot or for a widget that is not a TStatusPanel, such as the progress
// bar.
void TFormMarivo6Main::SetStatusPanelText(int layoutIndex, const QString &text) {
    const int position = FStatusIndex[size_t(layoutIndex)];
    if (position < 0) return;
    if (auto *panel = dynamic_cast<TStatusPanel *>(FStatusPanels[size_t(position)])) panel->SetFullText(text);
}

// Takes a position in FStatusPanels, not a layout index as SetStatusPanelText does. Out of range,
// or not a TStatusPanel, gives an empty string.
QString TFormMarivo6Main::StatusPanelText(int position) const {
    if (position < 0 || size_t(position) >= FStatusPanels.size()) return QString();
    auto *panel = dynamic_cast<TStatusPanel *>(FStatusPanels[size_t(position)]);
    return panel ? panel->FullText() : QString();
}

// 120 gives " +120 min" and -90 gives " -90 min". 0 gives an empty string, so the clock reads
// "(UTC)".
QString TFormMarivo6Main::StatusOffsetText(int32_t minutes) {
    if (minutes == 0) return QString();
    return minutes > 0 ? QStringLiteral(" +%1 min").arg(minutes) : QStringLiteral(" -%1 min").arg(-minutes);
}

QString TFormMarivo6Main::StatusWaterwayText(const QString &fairwayPart, double kmPositionMetres) {
    // Written as a negated comparison so that NaN, which fails every comparison, is rejected
    // together with negative marks; both return the fairway name alone.
    if (!(kmPositionMetres >= 0.0)) return fairwayPart;
    // One decimal, cut off rather than rounded, with the user's decimal separator like the
    // position beside it.
    const double km = UnitConvert(kmPositionMetres, 0x6800B, 0x6800E);
    // Truncation uses a small epsilon so that a value stored as 12.2999… still gives 123 tenths.
    // Example: 12.37 gives 123, shown as "km 12,3" where the separator is a comma.
    const qint64 tenths = qint64(km * 10.0 + 1e-9);
    return fairwayPart + QStringLiteral(" (km %1%2%3)")
                             .arg(tenths / 10)
                             .arg(LocaleFormatSettings().DecimalSeparator)
                             .arg(tenths % 10);
}

// A null sender falls back to the main viewer. Kinds 1 and 5 do not use the viewer, and kind 2 and
// any unlisted kind are ignored.
void TFormMarivo6Main::UpdateStatusBar(TNavViewerControl *sender, int kind) {
    TNavViewerControl *viewer = sender ? sender : MainViewerControl();
    switch (kind) {
    case 0: UpdateChartStatus(viewer); break;
    case 1: UpdateStatusClock(); break;
    case 3: UpdateStatusPosition(viewer); break;
    case 4: UpdateStatusWaterway(viewer); break;
    case 5: UpdateStatusSound(); break;
    case 6:
        // The activity panel mirrors the environment's ObjectUpdateText and is left unchanged when
        // there is no environment.
        if (FNavEnv) SetStatusPanelText(StatusLayoutPanel::Activity, FNavEnv->ObjectUpdateText);
        break;
    default: break;
    }
}

void TFormMarivo6Main::UpdateChartStatus(TNavViewerControl *viewer) {
    // Without a chart status object there is nothing to update.
    if (!FChartStatus) return;
    // A focused S-57 chart takes precedence, and the raster lookup is skipped.
    if (IChart *s57 = viewer ? viewer->GetFocusS57Chart() : nullptr) {
        FChartStatus->SetChart(nullptr, s57);
        return;
    }
    // The raster chart's info GUID is looked up in the environment's chart manager. Any missing
    // link in the chain, or a GUID that is not found, clears the chart status.
    IRasterChart *chart = viewer ? viewer->GetFocusChart() : nullptr;
    IRasterChart *catalogue = chart ? chart->GetChartObject() : nullptr;
    IRasterChartInfo *info = catalogue ? catalogue->GetInfo() : nullptr;
    IChartManager *manager = FNavEnv ? FNavEnv->ChartManager : nullptr;
    int32_t index = -1;
    if (info && info->GetGUID() && manager && manager->FindChartByGUID(*info->GetGUID(), index))
        FChartStatus->SetChart(manager->GetCatalogueEntry(index), nullptr);
    else
        FChartStatus->SetChart(nullptr, nullptr);
}

void TFormMarivo6Main::UpdateStatusClock() {
    INavMsgGPSClock *clock = NavMsgGetGPSClock();
    const int32_t offset = clock->GetUTCOffset();
    // The offset is in minutes and TDateTime counts days, so it is divided by 1440; 120 minutes
    // adds about 0.0833 days.
    const TDateTime local = clock->GetDateTimeUTC() + offset / 1440.0;
    SetStatusPanelText(StatusLayoutPanel::Date,
                       LanguageText(SDate) + QStringLiteral(": ") + FormatDateTime(QStringLiteral("ddddd"), 1, local));
    SetStatusPanelText(StatusLayoutPanel::Time, LanguageText(STime) + QStringLiteral(": ") +
                                                    FormatDateTime(QStringLiteral("tt"), 1, local) +
                                                    QStringLiteral(" (UTC") + StatusOffsetText(offset) +
                                                    QLatin1Char(')'));
}

void TFormMarivo6Main::UpdateStatusPosition(TNavViewerControl *viewer) {
    QString text;
    // A mouse position is used only when the viewer has a calibration; otherwise the empty text
    // clears the panel.
    const TGeoPoint *position = viewer && viewer->GetCalibration() ? viewer->GetMousePosition() : nullptr;
    if (position && FNavEnv)
        // The default datum goes without a suffix.
        text = FormatPositionInGrids(*position, PositionGrid::Automatic, TPositionDatum{-1, nullptr, QString()},
                                     FNavEnv->PositionFormat, viewer->GetFocusChart());
    SetStatusPanelText(StatusLayoutPanel::Position, text);
}

void TFormMarivo6Main::UpdateStatusWaterway(TNavViewerControl *viewer) {
    IWWSection *section = viewer ? viewer->GetNetworkSectionAtMouse() : nullptr;
    // With no network section under the mouse the panel is cleared.
    if (!section) {
        SetStatusPanelText(StatusLayoutPanel::Waterway, QString());
        return;
    }
    IWWFairwayPart *part = section->GetFairwayPart();
    const QString name = part ? WWFairwayPartGetName(part) : QString();
    const double distance = viewer->GetNetworkDistanceAtMouse();
    // The section turns the network distance at the mouse into its distance mark, which
    // StatusWaterwayText appends to the fairway name.
    QString text = StatusWaterwayText(name, section->GetDistanceMark(distance));
    // Debug builds prefix the text with the distance plus the section's debug value, given to 2
    // decimals in the user's small distance unit.
    if (IsDebugBuild() && FNavEnv) {
        const int32_t unit = FNavEnv->UnitDistanceSmall;
        const double value = UnitConvert(distance + section->GetDebugValue(), 0x6800B, unit);
        text = FloatToStrFixed(value, 15, 2, LocaleFormatSettings()) + QLatin1Char(' ') + UnitToStr(unit) +
               QStringLiteral(": ") + text;
    }
    SetStatusPanelText(StatusLayoutPanel::Waterway, text);
}

void TFormMarivo6Main::UpdateStatusSound() {
    // Reads the slot map directly, so a removed sound slot, or a missing environment, makes this a
    // no-op.
    const int position = FStatusIndex[StatusLayoutPanel::Sound];
    auto *panel = position >= 0 ? dynamic_cast<QLabel *>(FStatusPanels[size_t(position)]) : nullptr;
    if (!panel || !FNavEnv) return;
    const bool on = FNavEnv->SoundEnabled;
    // The ImageIndex property records which picture is shown (15 for on, 16 for off), so a file is
    // loaded only when the state changes.
    if (panel->property("ImageIndex").toInt() == (on ? 15 : 16)) return;
    panel->setProperty("ImageIndex", on ? 15 : 16);
    TNavPtr<IBmp32> picture(Bmp32Create(0, 0, 0));
    int32_t err = 0;
    // A failed load leaves err non-zero, and the pixmap is then cleared instead of showing a stale
    // picture.
    Bmp32LoadFromFile3(picture.get(), ProgramImage(on ? QStringLiteral("soundon.tga") : QStringLiteral("soundoff.tga")),
                       1, err, 0);
    const QImage image = err == 0 ? Bmp32ToImage(picture.get()) : QImage();
    // Scaled to 16 by 16 with the aspect ratio kept and smooth filtering.
    panel->setPixmap(image.isNull() ? QPixmap()
                                    : QPixmap::fromImage(image.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

// ---- interface set-up -------------------------------------------------------------------------

namespace {

// The entries and commands this edition leaves out, by step of the set-up.
const char *const BasicHiddenItems[] = {
    "MenuItemFileBackupCreate", "MenuItemFileBackupRestore", "MenuItemFileExport",
    "MenuItemFilePropertiesSimulator", "MenuItemInstrumentsDownload", "MenuItemChartSelectCollection",
    "MenuItemChartManagerExtra1", "MenuItemChartManagerExtra2", "MenuItemInstrumentsGPS",
    "MenuItemNavigationFTMManager", "MenuItemInstrumentsAIS", "MenuItemInstrumentsTextMessages",
    "MenuItemInstrumentsSounder", "MenuItemInstrumentsUpload", "MenuItemInstrumentsGPSUpload",
    "MenuItemInstrumentsCommunicationSimulator", "MenuItemNavigationPolar", "MenuItemNavigationPolarManager",
    "MenuItemNavigationTides", "MenuItemNavigationTideStationManager", "MenuItemNavigationPolygonEdit",
    "MenuItemNavigationPolygonManager", "MenuItemNavigationPolygonNew", "MenuItemWaypointGroupManager",
    "MenuItemWaypointTypeManager", "MenuItemWaypointManager", "MenuItemWaypointMarkPosition",
    "MenuItemWaypointMarkProperties"};
// Shown in both editions, even where another set-up step might hide them.
const char *const BasicShownItems[] = {"MenuItemFilePropertiesShip", "MenuItemFilePropertiesPlanner",
                                       "MenuItemTrackSettings", "MenuItemNavigationDistanceClear",
                                       "MenuItemRouteCurrentStop"};
// Applied only when full is true.
const char *const FullHiddenItems[] = {
    "MenuItemS57", "MenuItemS57ChartUpdate", "MenuItemViewToolbarS57", "MenuItemNavigationGRIBControl",
    "MenuItemNavigationGRIBManager", "MenuItemNavigationGRIBMeteostation", "MenuItemNavigationZoS",
    "MenuItemRouteDefaultEnabled", "MenuItemViewToolbarMainEdit", "MenuItemLogbook"};
const char *const FullHiddenActions[] = {
    "ActionRouteExplore", "ActionViewMainGRIB", "ActionTrackReplay", "ActionNavigationZoSShow",
    "ActionViewNightScreen", "ActionViewFind", "ActionViewFTM", "ActionViewBlauweGolf", "ActionViewWRM"};
// Applied after the basic and full steps, so these entries end up hidden whatever those steps
// chose.
const char *const AlwaysHiddenItems[] = {
    "MenuItemLogbook", "MenuItemTrackToggleTracking", "MenuItemTrackReplay", "MenuItemFilePropertiesVideo",
    "MenuItemViewVideo1", "MenuItemViewVideo2", "MenuItemViewIPHub", "MenuItemViewVideoSOAD",
    "MenuItemViewViewerExtra1", "MenuItemViewViewerExtra2", "MenuItemViewNightDarken", "MenuItemViewNightLighten",
    "MenuItemViewToolbarTime", "MenuItemNavRouteWWInfo", "MenuItemViewWaypoints", "MenuItemViewWaypointLabels",
    "MenuItemViewRouteNetwork", "MenuItemViewStructures", "MenuItemViewStructureNames", "MenuItemTrackDownload",
    "MenuItemInstrumentsInfo", "MenuItemFileExtensionManager"};

}  // namespace

// InitInterface puts this text on the route explorer action in the full edition.
static const TLanguageStrings SGPSAndWaterWay = {"GPS and water way", "GPS en vaarweg", "GPS und Wasserstra\u00DFe",
                                         "GPS et voie navigable", "GPS y v\u00EDa navegable", "GPS e via navigabile",
                                         "GPS og vandvej", "GPS och farled"};

// The steps run in a fixed order, and for the same name the later call wins: basic hidden, basic
// shown, chart manager, shortcuts, full-only hiding, always hidden, then buy charts.
void TFormMarivo6Main::InitMenuItems(bool full) {
    for (const char *n : BasicHiddenItems) SetMenuItemVisible(n, false);
    for (const char *n : BasicShownItems) SetMenuItemVisible(n, true);
    // One chart viewer: its chart manager is a single entry, not a sub-menu of viewers.
    const bool multi = false;
    SetMenuItemVisible("MenuItemChartManagerMulti", multi);
    SetMenuItemVisible("MenuItemChartManagerSingle", !multi);
    // Clears the keyboard shortcut of each entry. Names starting with 'M' are looked up as menu
    // items and others as actions, and an entry that is not found is skipped.
    for (const char *n : {"MenuItemInstrumentsAIS", "ActionInstrumentsAISTargetList"})
        if (QAction *a = n[0] == 'M' ? MenuItem(n) : Action(n)) a->setShortcut(QKeySequence());
    if (full) {
        // The route planner stays: it is the one road to the route point selection.
        for (const char *n : FullHiddenItems) SetMenuItemVisible(n, false);
        // Actions go through HideActionForSetup rather than SetMenuItemVisible.
        for (const char *n : FullHiddenActions) HideActionForSetup(n);
        // The main toolbar has no pop-up menu (its editor is left out).
        if (ToolbarMain) ToolbarMain->setContextMenuPolicy(Qt::PreventContextMenu);
        SetPanelVisible(QStringLiteral("DockablePanelZoS"), false);
    }
    for (const char *n : AlwaysHiddenItems) SetMenuItemVisible(n, false);
    // Comes after the always-hidden step, so it is visible in both editions.
    SetMenuItemVisible("MenuItemChartBuyCharts", true);
    // Only turns off the item's picture, and only when the item is a TMenuItem.
    if (auto *polar = qobject_cast<TMenuItem *>(MenuItem("MenuItemNavigationPolar"))) polar->SetShowImage(false);
}


// The frame's GRIB bit 0x1 is cleared in both editions; everything in the full block needs an
// environment.
void TFormMarivo6Main::InitInterface(bool full) {
    InitMenuItems(full);
    TNavViewerControl *viewer = MainViewerControl();
    TFrameViewer *frame = FViewer ? FViewer->Frame() : nullptr;
    if (frame) frame->SetGRIBFlags(frame->GetGRIBFlags() & ~0x1u);
    if (full && FNavEnv) {
        TMarivoNavEnv &env = *FNavEnv;
        TWptRouteDefaults defaults;
        _GetWptRouteDefaults(defaults);
        // The GPS flags are read before any viewer change and masked further down.
        const uint32_t gpsFlags = viewer ? viewer->GetGPSFlags() : 0;
        defaults.XTEAlarm = false;
        defaults.PointBiSector = true;
        defaults.WaterBodies = 0x120;
        // The order stays as written: the environment's explore mode is switched off before the
        // defaults are stored, and the window's ApplyRouteExploreMode runs only after
        // SetWptRouteDefaults and SetDefaultRouteEnabled.
        env.ApplyRouteExploreMode(false);
        defaults.DepthTolerance = 0.0f;
        SetWptRouteDefaults(defaults);
        env.SetDefaultRouteEnabled(false);
        ApplyRouteExploreMode();
        if (viewer) {
            if (INavViewer *core = viewer->NavViewer()) {
                core->SetMainViewerOption321(0);
                core->SetOverviewMode(false);
            }
            viewer->SetShowLogbook(false);
            viewer->SetGRIBFlags(0);
            viewer->SetHomePosition(TGeoPoint{10.0, 10.0});
            viewer->SetTrackingAutoPos(false);
            viewer->SetTrackingMode(5);
            // Clears three bits from the value read before the route changes.
            viewer->SetGPSFlags(gpsFlags & ~(0x400u | 0x20u | 0x10u));
            viewer->SetWaypointFlags(viewer->GetWaypointFlags() & ~(0x40u | 0x8u | 0x4u));
            viewer->SetNetworkFlags(viewer->GetNetworkFlags() & ~(0x400u | 0x200u));
            // Sailing areas are built only when there is a viewer.
            BuildSailingAreas(env, viewer);
        }
        env.StopLogbook(true);
        if (INavObjectUpdateManager *updates = env.ObjectUpdateManager) {
            updates->SetLayerValue29(0);
            updates->SetUpdateKind34(0);
            updates->SetUpdateKind35(0);
            updates->SetUpdateKind37(0);
        }
        // Adds a waypoint type only when the user database has none.
        CreateFirstWaypointType();
        // A boat that is simulating has its navigation stopped.
        if (env.Boat && env.Boat->IsSimulating()) env.StopNavigation(QString(), true);
        LoadToolbarLayout(true);
        // The route explorer is called after what it shows in this edition, until the next
        // language switch.
        if (QAction *info = Action("ActionNavigationInformation")) {
            info->setText(LanguageText(SGPSAndWaterWay));
            info->setToolTip(info->text());
            info->setStatusTip(info->text());
        }
    }
    // Layout panels 4 and 6 leave the bar once per run, at creation.
    if (!FStatusPanelsTrimmed) {
        RemoveStatusPanel(4);
        RemoveStatusPanel(6);
        FStatusPanelsTrimmed = true;
    }
}

void TFormMarivo6Main::CreateFirstWaypointType() {
    // InitInterface calls this only with FNavEnv set; FNavEnv is not checked here.
    IWptDatabase *db = FNavEnv->UserDatabase;
    // A database that already holds any type is left as it is, so only the very first type is
    // created here.
    if (!db || db->GetWaypointTypeCount() != 0) return;
    TNavPtr<IBmp32> icon(Bmp32Create(0, 0, 0));
    TNavPtr<IBmp32> overlay(Bmp32Create(0, 0, 0));
    int32_t err = 0;
    const QString iconFile = ProgramImage(QStringLiteral("annotation.bmp"));
    Bmp32LoadFromFile2(icon.get(), iconFile, 0, err, 0, 0);
    // Each load is checked with RaiseIfError and its file name before the next step runs.
    RaiseIfError(err, iconFile);
    const QString overlayFile = ProgramImage(QStringLiteral("Default_overlay.tga"));
    Bmp32LoadFromFile3(overlay.get(), overlayFile, 0, err, 0);
    RaiseIfError(err, overlayFile);
    // The anchor is the icon's centre, with integer division first: a width of 32 gives 16 - 0.5 =
    // 15.5, and a width of 31 gives 14.5.
    const float x = float(icon->GetWidth() / 2) - 0.5f;
    const float y = float(icon->GetHeight() / 2) - 0.5f;
    const TWptLabelStyle main{10.0f, 0, 0xFF000000u};
    const TWptLabelStyle light{10.0f, 0, 0xFF000000u};
    // The sub label differs from the other two: size 12 and a second field of 1.
    const TWptLabelStyle sub{12.0f, 1, 0xFF000000u};
    IWptWaypointType *type = WptDatabaseNewType(db, icon.get(), overlay.get(), true, x, y, main, light, sub, err);
    RaiseIfError(err);
    // The type is named after the program title with " Type" appended.
    WptObjectSetName(type, ProgInfoGetTitle() + QStringLiteral(" Type"), err);
    RaiseIfError(err);
}
