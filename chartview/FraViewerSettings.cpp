// The frame's display settings: every value is handed to the viewer and written under the
// frame's key at once. The values, their types, defaults, load rules and ranges are one
// table (ViewerSettingsTable.h); loading and storing go through it.
#include "chartview/FraViewer.h"

#include "base/registry/KvRegistry.h"
#include "base/settings/KvRegCharts.h"
#include "chartview/ViewerSettingsTable.h"
#include "navenv/MarivoNavEnv.h"

#include <KvLibNav6/KvNavEnv.h>

#include <QToolBar>

namespace VS = ViewerSetting;

namespace {

// The network's section-name bit follows the waypoints' name labels at load.
constexpr uint32_t WaypointNameLabels = 0x2;
// Every load ORs this bit into the waypoint flags, so it is on after loading whatever the stored
// group holds.
constexpr uint32_t NetworkSectionNames = 0x10;
constexpr uint32_t WaypointLoadExtra = 0x400;

}  // namespace

// ---- flag sets ------------------------------------------------------------------------------

#define VIEWER_FLAGS(Name)                                                  \
    uint32_t TFrameViewer::Get##Name##Flags() { return FViewer->Get##Name##Flags(); } \
    void TFrameViewer::Set##Name##Flags(uint32_t flags) {                   \
        FViewer->Set##Name##Flags(flags);                                   \
        VS::StoreFlagGroup(objectName(), VS::Name, flags);                  \
    }

// Each flag group follows the same pattern: the getter reads the viewer, and the setter hands the
// flags to the viewer first and then stores the whole group under objectName(). Loading therefore
// also writes each group back.
VIEWER_FLAGS(AIS)

uint32_t TFrameViewer::GetGPSFlags() { return FViewer->GetGPSFlags() | NavViewerGPSFlag::Cursor; }
// The cursor bit is forced on both when reading and when setting, so no caller can turn it off
// through this frame.
void TFrameViewer::SetGPSFlags(uint32_t flags) {
    flags |= NavViewerGPSFlag::Cursor;
    FViewer->SetGPSFlags(flags);
    // The navigation state draws the course line whatever the user chose; the stored
    // choice is the user's.
    uint32_t stored = flags;
    // In the navigation state the live course-line bit does not show the user's choice. The stored
    // group takes that bit from the stored GPSCourseLine value instead, so returning to the
    // overview brings back what the user chose.
    if (FViewerState == ViewerStateIndex::Navigation) {
        stored &= ~NavViewerGPSFlag::CourseLine;
        // For example, if stored GPSCourseLine is false and the flags arrive with CourseLine set,
        // the group is stored without CourseLine.
        if (VS::ReadBoolValue(objectName(), VS::GPSCourseLine)) stored |= NavViewerGPSFlag::CourseLine;
    }
    VS::StoreFlagGroup(objectName(), VS::GPS, stored);
    // Among the flag setters, only the GPS group refreshes the actions after storing.
    UpdateActions();
}

VIEWER_FLAGS(GRIB)

VIEWER_FLAGS(Route)

VIEWER_FLAGS(RouteExtra)

VIEWER_FLAGS(Tide)

VIEWER_FLAGS(Waypoint)

VIEWER_FLAGS(Network)
#undef VIEWER_FLAGS

// ---- single values --------------------------------------------------------------------------

#define VIEWER_VALUE(Type, Name, Table)                             \
    Type TFrameViewer::Get##Name() { return FViewer->Get##Name(); } \
    void TFrameViewer::Set##Name(Type value) {                      \
        FViewer->Set##Name(value);                                  \
        VS::StoreValue(objectName(), VS::Table, double(value));         \
    }

VIEWER_VALUE(uint32_t, WWSectionColor, WWSectionColor)
VIEWER_VALUE(uint32_t, WWSectionColorBack, WWSectionColorBack)
VIEWER_VALUE(uint32_t, WWSectionColorUnpassable, WWSectionColorUnpassable)
VIEWER_VALUE(int32_t, WWSectionMaxWidth, WWSectionMaxWidth)
VIEWER_VALUE(bool, DistanceCirclesAuto, DistanceCirclesAuto)
VIEWER_VALUE(int32_t, DistanceCirclesCount, DistanceCirclesCount)
VIEWER_VALUE(float, FontAISBoatScale, FontAISBoatScale)
VIEWER_VALUE(int32_t, GRIBIsobarInterval, GRIBIsobarInterval)
VIEWER_VALUE(double, GRIBViewScaleDrawLimit, GRIBViewScaleDrawLimit)
VIEWER_VALUE(int32_t, GRIBWaterlevelInterval, GRIBWaterlevelInterval)
VIEWER_VALUE(bool, HighlightChartAtMouse, HighlightChartAtMouse)
VIEWER_VALUE(int32_t, LegWidth, LegWidth)
VIEWER_VALUE(int32_t, MaxHeightRadiusMM, MaxHeightRadiusMM)
VIEWER_VALUE(bool, TrackDrawComplete, TrackDrawComplete)
VIEWER_VALUE(float, RhumblineWidth, RhumblineWidth)
VIEWER_VALUE(bool, ShowBearingLine, ShowBearingLine)
VIEWER_VALUE(bool, ShowCompassNeedle, ShowCompassNeedle)
VIEWER_VALUE(bool, ShowNavInfo, ShowNavInfo)
VIEWER_VALUE(bool, ShowPolygons, ShowPolygons)
VIEWER_VALUE(bool, ShowScaleBar, ShowScaleBar)
VIEWER_VALUE(bool, ShowScaleValue, ShowScaleValue)
VIEWER_VALUE(bool, ShowTrackActive, ShowTrackActive)
VIEWER_VALUE(bool, ShowTrackNames, ShowTrackNames)
VIEWER_VALUE(bool, ShowVisibleTracks, ShowVisibleTracks)
VIEWER_VALUE(bool, SmartLabels, SmartLabels)
VIEWER_VALUE(int32_t, SmartLabelTransparency, SmartLabelTransparency)
VIEWER_VALUE(int32_t, TrackLineWidth, TrackLineWidth)
VIEWER_VALUE(int32_t, TrackPointInterval, TrackPointInterval)
VIEWER_VALUE(int32_t, TrackTimeInterval, TrackTimeInterval)
#undef VIEWER_VALUE

#define VIEWER_COLOUR(Name)                                               \
    void TFrameViewer::SetColor##Name(uint32_t argb) {                    \
        FViewer->SetColor##Name(argb);                                    \
        VS::StoreValue(objectName(), VS::Color##Name, double(argb));          \
    }
VIEWER_COLOUR(AlarmzoneInside)
VIEWER_COLOUR(AlarmzoneOutside)
VIEWER_COLOUR(LegActiveMotoring)
VIEWER_COLOUR(LegActiveSailing)
VIEWER_COLOUR(LegActiveSailingSpi)
VIEWER_COLOUR(LegActiveTacking)
VIEWER_COLOUR(LegBack)
VIEWER_COLOUR(LegEditMotoring)
VIEWER_COLOUR(LegEditSailing)
VIEWER_COLOUR(LegEditSailingSpi)
VIEWER_COLOUR(LegEditTacking)
VIEWER_COLOUR(LegMotoring)
VIEWER_COLOUR(LegSailing)
VIEWER_COLOUR(LegSailingSpi)
VIEWER_COLOUR(LegTacking)
VIEWER_COLOUR(LegSelectedMotoring)
VIEWER_COLOUR(LegSelectedSailing)
VIEWER_COLOUR(LegSelectedSailingSpi)
VIEWER_COLOUR(LegSelectedTacking)
VIEWER_COLOUR(Rhumbline)
#undef VIEWER_COLOUR

uint32_t TFrameViewer::GetColorLegActiveMotoring() { return FViewer->GetColorLegActiveMotoring(); }
// Only these five colours can be read back through the frame. The other colours are only set and
// stored.
uint32_t TFrameViewer::GetColorLegBack() { return FViewer->GetColorLegBack(); }
uint32_t TFrameViewer::GetColorLegEditMotoring() { return FViewer->GetColorLegEditMotoring(); }
uint32_t TFrameViewer::GetColorLegMotoring() { return FViewer->GetColorLegMotoring(); }
uint32_t TFrameViewer::GetColorRhumbline() { return FViewer->GetColorRhumbline(); }

// The getter returns the viewer's float, but the setter takes a double so that the value can be
// clamped and stored at full precision.
float TFrameViewer::GetCursorScale() { return FViewer->GetCursorScale(); }
void TFrameViewer::SetCursorScale(double scale) {
    // The value is clamped to the table's range before both the viewer and the store get it, so an
    // out-of-range request is stored as the bound it was cut to.
    const double clamped = VS::Clamp(VS::CursorScale, scale);
    FViewer->SetCursorScale(float(clamped));
    VS::StoreValue(objectName(), VS::CursorScale, clamped);
}

float TFrameViewer::GetDistanceCircles() { return FViewer->GetDistanceCircles(); }
// This value is not clamped here. It is stored as the double in metres and narrowed to float only
// for the viewer.
void TFrameViewer::SetDistanceCircles(double metres) {
    VS::StoreValue(objectName(), VS::DistanceCircles, metres);
    FViewer->SetDistanceCircles(float(metres));
}

bool TFrameViewer::GetShowChartBounds() { return FViewer->GetShowChartBounds(); }
// The stored value is written before the viewer changes, and listeners are told only after both.
void TFrameViewer::SetShowChartBounds(bool value) {
    VS::StoreValue(objectName(), VS::ShowChartBounds, value);
    FViewer->SetShowChartBounds(value);
    RaiseStateChanged();
}

int32_t TFrameViewer::GetEditMode() { return FViewer->GetEditMode(); }
// The edit mode is not stored, so each start begins with whatever mode the viewer has.
void TFrameViewer::SetEditMode(int32_t mode) {
    FViewer->SetEditMode(mode);
    RaiseStateChanged();
}

uint32_t TFrameViewer::GetRouteEditFlags() { return FViewer->GetRouteEditFlags(); }
// The route edit flags are passed through without storing, unlike the other flag groups.
void TFrameViewer::SetRouteEditFlags(uint32_t flags) { FViewer->SetRouteEditFlags(flags); }

// The value is clamped first and compared with the cached FChartVisibility. A value equal to the
// cached one is neither applied nor stored.
void TFrameViewer::SetChartVisibility(int32_t value) {
    value = int32_t(VS::Clamp(VS::ChartVisibility, value));
    if (value != FChartVisibility) {
        FChartVisibility = value;
        // The visibility becomes the fourth colour factor in tenths while the other three stay at
        // 1. For example, a value of 7 gives the factors {1, 1, 1, 0.7}.
        const float factors[4] = {1.0f, 1.0f, 1.0f, float(value) / 10.0f};
        FViewer->SetChartColorFactors(factors);
        VS::StoreValue(objectName(), VS::ChartVisibility, value);
    }
}

void TFrameViewer::SetScaleInfo(INavScaleInfo *info) {
    // A null info changes nothing, neither the viewer nor the store.
    if (!info) return;
    FViewer->SetScaleSettings(info);
    const QString key = objectName();
    VS::StoreValue(key, VS::ScaleDepth, info->GetDepth());
    VS::StoreValue(key, VS::ScaleWaves, info->GetWaves());
    const int32_t mode = info->GetScaleMode();
    // Only modes 0 and 1 are stored. Any other mode leaves the previously stored mode in place,
    // although the viewer already has the new one.
    if (mode == 0 || mode == 1) VS::StoreValue(key, VS::ScaleMode, mode);
    VS::StoreValue(key, VS::ScalePixV, info->GetPixelScale());
    VS::StoreValue(key, VS::ScaleCurrent10x, info->GetCurrent10x());
    VS::StoreValue(key, VS::ScaleTimeCount, info->GetTimeCount());
    VS::StoreValue(key, VS::ScaleTimeLen, info->GetTimeLength());
}

void TFrameViewer::SetToolbarVisible(bool value) {
    // The collapse strip that would bring a hidden toolbar back is not part of this
    // program, so nothing hides the toolbar through here.
    (void)value;
}

void TFrameViewer::StoreS57DisplaySettings() {
    // Without a presentation library nothing is stored, and the previously stored S-57 values
    // remain.
    IS52PresentationLib *lib = FEnv.S52Library;
    if (!lib) return;
    const int32_t index = FViewer->GetViewerIndex();
    const QString key = objectName();
    // The result of testing this one bit of the viewer's display flags is stored as a boolean.
    VS::StoreValue(key, VS::S57ShowNoticeMarks, (lib->GetDisplayFlags(index) & 0x400) != 0);
    const int32_t category = lib->GetDisplayCategory(index);
    // A category outside 0 to 2 is not stored, so the last stored category is kept.
    if (category >= 0 && category <= 2) VS::StoreValue(key, VS::S57DisplayCategory, category);
}

// ---- loading --------------------------------------------------------------------------------

void TFrameViewer::LoadScaleInfo(const QString &key) {
    // The info is built fresh from stored values and then applied through SetScaleInfo, which
    // writes every value back under the same key.
    TNavPtr<INavScaleInfo> info(NavScaleInfoCreate());
    info->SetDepth(float(VS::LoadValue(key, VS::ScaleDepth)));
    info->SetWaves(float(VS::LoadValue(key, VS::ScaleWaves)));
    const int32_t mode = int32_t(VS::ReadValue(key, VS::ScaleMode));
    // A stored mode other than 0 or 1 is not applied, so the info keeps the mode it was created
    // with.
    if (mode == 0 || mode == 1) info->SetScaleMode(mode);
    info->SetPixelScale(float(VS::LoadValue(key, VS::ScalePixV)));
    info->SetCurrent10x(VS::LoadValue(key, VS::ScaleCurrent10x) != 0.0);
    info->SetTimeCount(int32_t(VS::LoadValue(key, VS::ScaleTimeCount)));
    info->SetTimeLength(int32_t(VS::LoadValue(key, VS::ScaleTimeLen)));
    SetScaleInfo(info.get());
}

void TFrameViewer::LoadColours(const QString &key) {
    // Each colour goes through AsColour and its setter, so loading also stores every colour again.
    SetColorAlarmzoneInside(VS::AsColour(VS::LoadValue(key, VS::ColorAlarmzoneInside)));
    SetColorAlarmzoneOutside(VS::AsColour(VS::LoadValue(key, VS::ColorAlarmzoneOutside)));
    SetColorLegActiveMotoring(VS::AsColour(VS::LoadValue(key, VS::ColorLegActiveMotoring)));
    SetColorLegActiveSailing(VS::AsColour(VS::LoadValue(key, VS::ColorLegActiveSailing)));
    SetColorLegActiveSailingSpi(VS::AsColour(VS::LoadValue(key, VS::ColorLegActiveSailingSpi)));
    SetColorLegActiveTacking(VS::AsColour(VS::LoadValue(key, VS::ColorLegActiveTacking)));
    SetColorLegBack(VS::AsColour(VS::LoadValue(key, VS::ColorLegBack)));
    SetColorLegEditMotoring(VS::AsColour(VS::LoadValue(key, VS::ColorLegEditMotoring)));
    SetColorLegEditSailing(VS::AsColour(VS::LoadValue(key, VS::ColorLegEditSailing)));
    SetColorLegEditSailingSpi(VS::AsColour(VS::LoadValue(key, VS::ColorLegEditSailingSpi)));
    SetColorLegEditTacking(VS::AsColour(VS::LoadValue(key, VS::ColorLegEditTacking)));
    SetColorLegMotoring(VS::AsColour(VS::LoadValue(key, VS::ColorLegMotoring)));
    SetColorLegSailing(VS::AsColour(VS::LoadValue(key, VS::ColorLegSailing)));
    SetColorLegSailingSpi(VS::AsColour(VS::LoadValue(key, VS::ColorLegSailingSpi)));
    SetColorLegTacking(VS::AsColour(VS::LoadValue(key, VS::ColorLegTacking)));
    SetColorLegSelectedMotoring(VS::AsColour(VS::LoadValue(key, VS::ColorLegSelectedMotoring)));
    SetColorLegSelectedSailing(VS::AsColour(VS::LoadValue(key, VS::ColorLegSelectedSailing)));
    SetColorLegSelectedSailingSpi(VS::AsColour(VS::LoadValue(key, VS::ColorLegSelectedSailingSpi)));
    SetColorLegSelectedTacking(VS::AsColour(VS::LoadValue(key, VS::ColorLegSelectedTacking)));
    SetColorRhumbline(VS::AsColour(VS::LoadValue(key, VS::ColorRhumbline)));
}

void TFrameViewer::LoadDisplayValues(const QString &key) {
    // This goes through the clamp and the change check in SetChartVisibility. A stored value equal
    // to the cached visibility is not re-applied.
    SetChartVisibility(int32_t(VS::LoadValue(key, VS::ChartVisibility)));
    // Stored booleans are doubles: any non-zero value counts as true.
    SetDistanceCirclesAuto(VS::LoadValue(key, VS::DistanceCirclesAuto) != 0.0);
    SetDistanceCirclesCount(int32_t(VS::LoadValue(key, VS::DistanceCirclesCount)));
    SetDistanceCircles(VS::LoadValue(key, VS::DistanceCircles));
    SetHighlightChartAtMouse(VS::LoadValue(key, VS::HighlightChartAtMouse) != 0.0);
    SetLegWidth(int32_t(VS::LoadValue(key, VS::LegWidth)));
    SetMaxHeightRadiusMM(int32_t(VS::LoadValue(key, VS::MaxHeightRadiusMM)));
    SetTrackDrawComplete(VS::LoadValue(key, VS::TrackDrawComplete) != 0.0);
    SetRhumblineWidth(float(VS::LoadValue(key, VS::RhumblineWidth)));
    SetShowChartBounds(VS::LoadValue(key, VS::ShowChartBounds) != 0.0);
    SetShowBearingLine(VS::LoadValue(key, VS::ShowBearingLine) != 0.0);
    SetShowCompassNeedle(VS::LoadValue(key, VS::ShowCompassNeedle) != 0.0);
    SetShowNavInfo(VS::LoadValue(key, VS::ShowNavInfo) != 0.0);
    SetShowPolygons(VS::LoadValue(key, VS::ShowPolygons) != 0.0);
    SetShowScaleBar(VS::LoadValue(key, VS::ShowScaleBar) != 0.0);
    SetShowScaleValue(VS::LoadValue(key, VS::ShowScaleValue) != 0.0);
    SetShowTrackActive(VS::LoadValue(key, VS::ShowTrackActive) != 0.0);
    SetShowTrackNames(VS::LoadValue(key, VS::ShowTrackNames) != 0.0);
    SetShowVisibleTracks(VS::LoadValue(key, VS::ShowVisibleTracks) != 0.0);
    SetSmartLabels(VS::LoadValue(key, VS::SmartLabels) != 0.0);
    SetSmartLabelTransparency(int32_t(VS::LoadValue(key, VS::SmartLabelTransparency)));
    SetToolbarVisible(VS::ReadValue(key, VS::ToolbarVisible) != 0.0);
}

// The order of the steps matters. The view states are loaded after the GPS flags are set, so
// SetGPSFlags at that point still sees the viewer state from before this load when it decides
// which course-line bit to store.
void TFrameViewer::LoadSettings() {
    const QString key = objectName();
    LoadScaleInfo(key);
    SetAISFlags(VS::LoadFlagGroup(key, VS::AIS));
    // The cursor bit is added here as well as inside SetGPSFlags, so a stored group without it
    // still loads with it.
    SetGPSFlags(VS::LoadFlagGroup(key, VS::GPS) | NavViewerGPSFlag::Cursor);
    SetGRIBFlags(VS::LoadFlagGroup(key, VS::GRIB));
    SetRouteFlags(VS::LoadFlagGroup(key, VS::Route));
    SetRouteExtraFlags(VS::LoadFlagGroup(key, VS::RouteExtra));
    SetTideFlags(VS::LoadFlagGroup(key, VS::Tide));
    LoadViewStates(key);
    const uint32_t waypoints = VS::LoadFlagGroup(key, VS::Waypoint) | WaypointLoadExtra;
    SetWaypointFlags(waypoints);
    // The network flags are held back until the waypoint flags are known. For example, waypoints
    // 0x402 include the name-label bit 0x2, so 0x10 is added to the network flags before they are
    // set.
    uint32_t network = VS::LoadFlagGroup(key, VS::Network);
    SetWWSectionColor(VS::AsColour(VS::LoadValue(key, VS::WWSectionColor)));
    SetWWSectionColorBack(VS::AsColour(VS::LoadValue(key, VS::WWSectionColorBack)));
    SetWWSectionColorUnpassable(VS::AsColour(VS::LoadValue(key, VS::WWSectionColorUnpassable)));
    SetWWSectionMaxWidth(int32_t(VS::LoadValue(key, VS::WWSectionMaxWidth)));
    if (waypoints & WaypointNameLabels) network |= NetworkSectionNames;
    SetNetworkFlags(network);
    SetCursorScale(VS::LoadValue(key, VS::CursorScale));
    LoadColours(key);
    // Automatic positioning is switched off, and stored as off, on every load.
    SetTrackingAutoPos(false);
    LoadDisplayValues(key);
    // The now-only tracking value is read only when FNowOnlyEnabled is set, and it defaults to
    // false when nothing is stored.
    if (FNowOnlyEnabled)
        FViewer->SetTrackingNowOnly(
            RegReadBoolDef(GetAppReg(), AppRegRoot::Product, key, RegName(u"TrackingNowOnly"), false));
    // ApplyTrackingEnabled is used rather than SetTrackingEnabled, so the overview record's
    // tracking choice is left as LoadViewStates read it.
    ApplyTrackingEnabled(RegReadTrackingEnabled(key));
    // The default mode is 5. SetTrackingMode keeps the viewer's current mode for any value other
    // than CourseUp or NorthUp.
    SetTrackingMode(RegReadTrackingMode(key, QStringLiteral("TrackingMode"), 5));
    // Overview mode is turned on and the tracking target is set to the GPS position on every load,
    // whatever was stored.
    FViewer->SetOverviewMode(true);
    SetTrackingTarget(NavViewerTrackingTarget::GPSPosition);
    SetTrackingZoom100(RegReadTrackingZoom100(key));
    SetTrackLineWidth(int32_t(VS::LoadValue(key, VS::TrackLineWidth)));
    SetTrackPointInterval(int32_t(VS::LoadValue(key, VS::TrackPointInterval)));
    SetTrackTimeInterval(int32_t(VS::LoadValue(key, VS::TrackTimeInterval)));
    // The OSM layer is applied straight to the viewer without storing it back. The background map
    // option is reset to 0 each time.
    FViewer->SetOSMLayerEnabled(VS::ReadValue(key, VS::OSMLayerEnabled) != 0.0);
    FViewer->SetBackgroundMapOption(0);
    UpdateActions();
}
