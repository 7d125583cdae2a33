// The navigation settings: the one load at start, the locale, and the setters the settings
// dialogs call. Every setter hands its value on and stores it at once.
#include "navenv/MarivoNavEnv.h"

#include "base/dialogs/KvMsgBox.h"
#include "base/kvlib/KvErrors.h"
#include "base/kvlib/KvExceptions.h"
#include "base/math/KvMath.h"
#include "base/registry/KvRegistry.h"
#include "base/settings/KvRegBoat.h"
#include "base/settings/KvRegDisplay.h"
#include "base/settings/KvRegRoutes.h"
#include "base/units/KvNavMsgDevices.h"
#include "base/units/KvUnitsTime.h"
#include "base/waypoints/KvWaypoints.h"
#include "base/graphics/KvNightScreen.h"
#include "navenv/MarivoNavEnvServiceTexts.h"
#include "navenv/MarivoNavEnvTexts.h"

#include <KvLibNav6/KvErrorCodes.h>
#include <KvLibNav6/KvGeodesy.h>
#include <KvLibNav6/KvUnits.h>

namespace {

// Sub-key names under the product's registry root. Every read and write helper below takes one of
// them. KeyDevices also names the device manager's subtree, whose full path DeviceKeyPath builds.
const QString KeyBoat = QStringLiteral("Boat");
const QString KeyColors = QStringLiteral("Colors");
const QString KeyLocale = QStringLiteral("Locale");
const QString KeyRoutes = QStringLiteral("Routes");
const QString KeyView = QStringLiteral("View");
const QString KeyS57 = QStringLiteral("S57");
const QString KeyDevices = QStringLiteral("NavMsgDeviceManager");

// Reads fall back to their default; a failed write loses only this one value, which the
// next change writes again.
bool ReadBool(const QString &key, const ValueName &name, bool def) {
    return RegReadBoolDef(GetAppReg(), AppRegRoot::Product, key, name, def);
}
int32_t ReadInt(const QString &key, const ValueName &name, int32_t def) {
    return RegReadIntegerDef(GetAppReg(), AppRegRoot::Product, key, name, def);
}
double ReadDouble(const QString &key, const ValueName &name, double def) {
    return RegReadDoubleDef(GetAppReg(), AppRegRoot::Product, key, name, def);
}
// The write helpers collect the error code only because the registry call needs an out-parameter.
// No caller sees it, so every setter that uses them goes on as if the write had worked.
void WriteBool(const QString &key, const ValueName &name, bool value) {
    int32_t err = 0;
    RegWriteBool(GetAppReg(), AppRegRoot::Product, key, name, value, err);
}
void WriteInt(const QString &key, const ValueName &name, int32_t value) {
    int32_t err = 0;
    RegWriteInteger(GetAppReg(), AppRegRoot::Product, key, name, value, err);
}
void WriteDouble(const QString &key, const ValueName &name, double value) {
    int32_t err = 0;
    RegWriteDouble(GetAppReg(), AppRegRoot::Product, key, name, value, err);
}

// Asks the registry for the full path of the device manager key and returns it without checking
// err. On a failed lookup the caller gets whatever RegGetKeyPath left in the QString that starts
// out empty here.
QString DeviceKeyPath() {
    QString path;
    int32_t err = 0;
    RegGetKeyPath(GetAppReg(), AppRegRoot::Product, KeyDevices, err, path);
    return path;
}

// Deletes a core-library object when the scope ends, also on an exception.
template <class T>
using TOwned = TNavPtr<T>;

// error is reset to 0 first, so only SetSettings can report a failure. The settings object exists
// only for this call: it is filled from keyPath, handed to the receiver, and TOwned deletes it on
// return.
void LoadGPSSettingsFromRegistry(INavBoatGPS *gps, const QString &keyPath, int32_t &error) {
    error = 0;
    TOwned<INavMsgGPSSettings> settings(NavMsgGPSSettingsCreate());
    NavMsgGPSSettingsLoadFromReg(settings.get(), keyPath);
    gps->SetSettings(settings.get(), error);
}

// The port takes the default line values; the stored entry names the port, so that the
// next start finds it again.
void SaveFirstPortSettings(INavMsgPort *port, INavMsgPortSettings *settings, const QString &key) {
    // Order matters: the port first applies the settings object, then position, name and ID are
    // set on it, and only then is it saved under key. A failed save is raised through RaiseIfError
    // with an empty message.
    port->ApplySettings(settings);
    settings->SetPortPair(TPoint{10, 10});
    NavMsgPortSettingsSetPortName(settings, NavMsgPortGetName(port));
    NavMsgPortSettingsSetPortID(settings, NavMsgPortGetID(port));
    int32_t err = 0;
    NavMsgPortSettingsSaveToReg(settings, key, err);
    RaiseIfError(err, QString());
}

// Accepts exactly 0, 1 and 2. A stored 3 or -1 fails, and both LoadLocale and SetPositionFormat
// then fall back to format 1.
bool IsPositionFormat(int32_t format) {
    return format >= 0 && format <= 2;
}

}  // namespace

// Restores start-up state in a fixed order: route defaults, devices and boat state first, then
// logbook and visibility lists, home, locale and routes, planner and view values, and last the
// active boat definition, tracks and colours. Values passed through setters are written straight
// back to the registry by those setters. communicationMode returns which link to open.
void TMarivoNavEnv::LoadSettings(uint8_t &communicationMode) {
    TWptRouteDefaults defaults;
    RegReadRouteDefaults(defaults);
    // PlannerMode is forced to 1 whatever the registry held, before the defaults are handed on.
    defaults.PlannerMode = 1;
    SetWptRouteDefaults(defaults);
    // Custom wait times are read only when a waterway network exists; without one this step is
    // skipped silently.
    if (WaterwayNetwork) RegReadCustomWaitTimes(WaterwayNetwork);
    LoadDeviceSettings();
    RegReadBoatState(Boat);

    QString logbook;
    RegReadActiveLogbook(logbook);
    int32_t err = 0;
    // A failed open does not stop loading: a warning shows the logbook name and ErrorToStrA(err)
    // as %1 and %2 of LogbookNotOpened. The registry name read above is not changed here.
    OpenLogbook(logbook, err);
    if (err != KvErr::Ok)
        MsgBox(LanguageText(NavEnvText::LogbookNotOpened).arg(logbook, ErrorToStrA(err)), mtWarning,
               MsgButtons({mbOK}));
    // Recording restarts only when the boat has a logbook open and the registry marks it as
    // started. The false argument is passed to StartLogbook as given.
    if (Boat->GetLogbook() && RegReadActiveLogbookStarted()) StartLogbook(false);

    RegReadWptDBsVisible(WaypointManager);
    RegReadGroupsVisible(WaypointManager, WaypointGroupList);
    RegReadPolygonsVisible(WaypointManager, PolygonList);
    // The polygon visibility just read is applied to the chart modules at once, before route
    // visibility is read.
    WaypointManager->SetVisiblePolygons(PolygonList, ChartModules);
    RegReadRoutesVisible(WaypointManager, RouteList);
    // The premise: the folder that answered the start's look a moment ago answers this read.
    if (TracksFolderAnswered) RegReadTracksVisible(TracksFolder, TrackList);

    // Both coordinates default to 10.0 when absent. The pair goes straight into the field, not
    // through SetHomeLocation, so nothing is written back and no update actions fire here.
    HomeLocation = TGeoPoint{ReadDouble(KeyLocale, RegName(u"HomeLocationLat"), 10.0),
                             ReadDouble(KeyLocale, RegName(u"HomeLocationLong"), 10.0)};
    LoadLocale();
    LoadRouteDisplay();
    RestoreFollowedRoute();

    TPlannerSettings planner;
    RegReadPlannerSettings(Planner, planner);
    SetPlannerSettings(planner);
    Boat->SetDistanceOverGround(RegReadDOGTotal());
    SetSoundEnabled(RegReadSoundEnabled());
    if (NotificationCenter) {
        NotificationCenter->SetShowAlarms(ReadBool(KeyView, RegName(u"NotificationsAlarms"), true));
        NotificationCenter->SetShowOthers(ReadBool(KeyView, RegName(u"NotificationsOthers"), true));
    }
    // The 0.5 default goes through the setter, which stores the value again and applies it to the
    // night screen.
    SetNightscreenIntensity(float(ReadDouble(KeyView, RegName(u"NightscreenIntensity"), 0.5)));
    // The chart limit goes straight to the loader (default 20), not through SetMaxChartLoad, so it
    // is not written back.
    S57ChartLoader->SetMaxChartLoad(ReadInt(KeyS57, RegName(u"MaxChartLoad"), 20));

    // The active boat definition is read before the simulator limits, because the simulator's top
    // speed is taken from its GetVHigh() value two lines on.
    RegReadBoat(ActiveBoatDef, 0);
    StructOperationManager->SetActive(ReadBool(KeyBoat, RegName(u"StructOperationActive"), false));
    SetSimulatorSpeedMax(ActiveBoatDef->GetVHigh());
    SetSimulatorRadiusMin(RegReadSimulatorRadiusMin());
    // Listeners are told of changed ship settings only after the boat definition, the
    // structure-operation flag and both simulator limits are in place.
    Post(NavNotify::ShipSettingsChanged);
    LoadTracksAndColours();

    // GPS wins when both flags are set: an open GPS link gives 1, otherwise an open simulator
    // gives 2, otherwise 0.
    communicationMode = RegReadGPSCommunicationOpen()         ? 1
                        : RegReadSimulatorCommunicationOpen() ? 2
                                                              : 0;
}

// The device manager gets its registry key before the existence check, so it is set in both
// branches. When no devices key is stored, a default receiver set-up is built and saved instead of
// loaded.
void TMarivoNavEnv::LoadDeviceSettings() {
    const QString path = DeviceKeyPath();
    NavMsgDeviceManagerSetRegKey(DeviceManager, path);
    if (!RegKeyExists(GetAppReg(), AppRegRoot::Product, KeyDevices)) {
        CreateDefaultGPSSettings();
        return;
    }
    INavBoatGPS *gps = Boat->GetGPS();
    int32_t err = 0;
    // The receiver's settings sit under Devices\GPS below the devices key, the same path
    // CreateDefaultGPSSettings saves to.
    LoadGPSSettingsFromRegistry(gps, path + QStringLiteral("\\Devices\\GPS"), err);
    // A set-up that cannot be applied leaves the receiver unconfigured: the user picks it
    // again in the instrument settings.
    gps->ApplySettings(1, err);
    // The datum the user chose for the receiver holds from the start, not only after the
    // settings dialog applied it.
    if (auto *datum = dynamic_cast<IGeodeticDatum *>(RegReadGPSDatum())) gps->SetDatum(datum);
    // These tuning calls run on every start after the stored settings are loaded and applied,
    // always with the same literal values. The default branch above sets only 120 and 121.
    gps->SetTuning105(0);
    gps->SetTuning108(1);
    gps->SetTuning109(1000.0f);
    gps->SetTuning110(5.0f);
    gps->SetTuning107(3.0f);
    gps->SetTuning115(0.15f);
    gps->SetTuning114(10.0f);
    gps->SetTuning120(0);
    gps->SetTuning121(0);
}

void TMarivoNavEnv::LoadRouteDisplay() {
    // Reads straight into the fields, not through the setters. So nothing is written back, and
    // SetDefaultRouteEnabled's deactivation of a default route does not run at start.
    DefaultRouteEnabled = ReadBool(KeyRoutes, RegName(u"DefaultRouteEnabled"), true);
    RouteExploreMode = ReadBool(KeyRoutes, RegName(u"RouteExploreMode"), true);
    if (NotificationCenter) NotificationCenter->SetExploreMode(RouteExploreMode);
    // The path width is read as single precision with a default of 200.0.
    NetworkPathWidth = RegReadSingleDef(GetAppReg(), AppRegRoot::Product, KeyRoutes,
                                        RegName(u"WWNetworkPathWidth"), 200.0f);
    ShowNetworkXTE = ReadBool(KeyRoutes, RegName(u"ShowNetworkXTE"), true);
}

void TMarivoNavEnv::LoadTracksAndColours() {
    // Goes through the setter, so the stored colour gets its top byte forced to 0xFF and is
    // written back.
    SetTrackDefaultColor(RegReadTrackDefaultColor());
    TrackCompression = RegReadTrackUseCompress();
    TrackWidth = RegReadTrackWidth();
    ApplyWaypointVisibility();
    QString prefix;
    // The current prefix serves as the default, so when no value is stored the prefix stays as it
    // is.
    RegReadStringDef(GetAppReg(), AppRegRoot::Product, QStringLiteral("Desktop\\FloatWindowWaypoints"),
                     RegName(u"Prefix"), GetWaypointNamePrefixA(), prefix);
    SetWaypointNamePrefixA(prefix);
    // Every start runs the loop at 1 s; a longer interval is the user's choice of the run.
    SetSlowInterval(1.0f);
    // Each colour has its own default and passes through its setter, which stores it again.
    SetColorClear(ReadInt(KeyColors, RegName(u"Clear"), 0xFFFFFF));
    SetColorGPSFix(ReadInt(KeyColors, RegName(u"GPSFix"), 0x7F7F7F));
    SetColorGPSNoFix(ReadInt(KeyColors, RegName(u"GPSNoFix"), 0xFF3F3F));
    SetTransparentEnabled(ReadBool(KeyColors, RegName(u"TransparentEnabled"), true));
    // Every registered viewer is handed the colours only after all of them, and the transparency
    // flag, are set.
    for (IRegisteredViewer *viewer : Viewers) HandViewerColours(viewer);
}

// Builds the receiver set-up used when no devices key exists. It clears the port, applies the
// defaults, takes the global datum, then binds a first port if one is found and saves the GPS
// settings. Each failing step goes to RaiseIfError with an empty message before any later step
// runs.
void TMarivoNavEnv::CreateDefaultGPSSettings() {
    const QString path = DeviceKeyPath();
    INavBoatGPS *gps = Boat->GetGPS();
    int32_t err = 0;
    gps->SetPort(nullptr, err);
    RaiseIfError(err, QString());
    gps->ApplySettings(1, err);
    RaiseIfError(err, QString());
    // GeodeticsGetGlobals fills five outputs, but only datum is used, for the receiver.
    IGeodeticProvider *provider = nullptr;
    IGeodeticObject *reference = nullptr;
    IGeodeticDatum *datum = nullptr, *rd = nullptr;
    void *unused = nullptr;
    GeodeticsGetGlobals(provider, reference, datum, rd, unused);
    gps->SetDatum(datum);
    gps->SetTuning120(0);
    gps->SetTuning121(0);

    const QString portKey = path + QStringLiteral("\\Ports\\Port1");
    // A USB port is preferred: brand/model (3, 0), protocol 1 and the first USB port. Otherwise
    // brand 1 and protocol 2 are set, and a port only if the manager lists any. With none, the
    // receiver keeps the null port set above and no port entry is saved.
    if (DeviceManager->GetUSBPortCount() > 0) {
        gps->SetBrandModel(3, 0);
        gps->SetProtocol(1, err);
        RaiseIfError(err, QString());
        INavMsgPort *port = DeviceManager->GetUSBPort(0);
        gps->SetPort(port, err);
        RaiseIfError(err, QString());
        TOwned<INavMsgPortSettings> settings(NavMsgGarminUSBPortSettingsCreate());
        SaveFirstPortSettings(port, settings.get(), portKey);
    } else {
        gps->SetBrandModel(1, 0);
        gps->SetProtocol(2, err);
        RaiseIfError(err, QString());
        if (DeviceManager->GetPortCount() > 0) {
            INavMsgPort *port = DeviceManager->GetPort(0);
            gps->SetPort(port, err);
            RaiseIfError(err, QString());
            TOwned<INavMsgCommPortSettings> settings(NavMsgCommPortSettingsCreate());
            SaveFirstPortSettings(port, settings.get(), portKey);
        }
    }
    // The stored set-up is the one just made: brand, protocol and the port chosen above.
    TOwned<INavMsgGPSSettings> settings(NavMsgGPSSettingsCreate());
    // The saved settings are read back from the receiver, so they hold whatever the branches above
    // set.
    gps->GetSettings(settings.get());
    settings->SetPoint(TPoint{230, 10});
    NavMsgGPSSettingsSetName(settings.get(), QStringLiteral("GPS receiver"));
    // This is the same Devices\GPS path that LoadDeviceSettings reads on later starts.
    NavMsgGPSSettingsSaveToReg(settings.get(), path + QStringLiteral("\\Devices\\GPS"), err);
    RaiseIfError(err, QString());
}

void TMarivoNavEnv::LoadLocale() {
    // The sync flag defaults to true. Only when it is off is a stored offset read. A failed read
    // makes the clock use the computer's UTC offset rather than some default number.
    SetUTCOffsetSync(ReadBool(KeyLocale, RegName(u"UTCOffsetSync"), true));
    if (!GetUTCOffsetSync()) {
        int32_t err = 0;
        const int32_t offset =
            RegReadInteger(GetAppReg(), AppRegRoot::Product, KeyLocale, RegName(u"UTCOffset"), err);
        // A value read here still passes through SetUTCOffset, which clamps it and writes it back.
        if (err == KvErr::Ok)
            SetUTCOffset(offset);
        else
            GlobalGPSClock()->UseComputerUTCOffset();
    }
    // The six units are handed over together; SetUnits writes only those that differ from the
    // current fields.
    SetUnits(RegReadUnitDepth(), RegReadUnitDistanceLarge(), RegReadUnitDistanceSmall(),
             RegReadUnitSpeed(), RegReadUnitTemperature(), RegReadUnitVolume());
    // The currency goes straight into the field, with the euro sign as default, and is not written
    // back.
    RegReadStringDef(GetAppReg(), AppRegRoot::Product, KeyLocale, RegName(u"Currency"),
                     QStringLiteral("\u20AC"), Currency);
    // An out-of-range stored value is replaced before use. For example, a stored 7 becomes format
    // 1.
    const int32_t format = ReadInt(KeyLocale, RegName(u"PositionFormat"), 1);
    SetPositionFormat(IsPositionFormat(format) ? format : 1);
}

void TMarivoNavEnv::SetActiveBoatDef(int32_t index) {
    // An index outside the list (a definition removed meanwhile) changes nothing.
    if (index < 0 || size_t(index) >= BoatDefinitions.size()) return;
    // The registry is written only when the index changes, but the definition is copied on every
    // call. Calling again with the same index therefore resets ActiveBoatDef to the list entry.
    if (index != ActiveBoatDefIndex) {
        ActiveBoatDefIndex = index;
        WriteInt(KeyBoat, RegName(u"BoatDefActive"), index);
    }
    ActiveBoatDef->CopyFrom(BoatDefinitions[size_t(index)]);
}

void TMarivoNavEnv::SetColorClear(int32_t value) {
    ColorClear = value;
    WriteInt(KeyColors, RegName(u"Clear"), value);
}

void TMarivoNavEnv::SetColorGPSFix(int32_t value) {
    ColorGPSFix = value;
    WriteInt(KeyColors, RegName(u"GPSFix"), value);
}

void TMarivoNavEnv::SetColorGPSNoFix(int32_t value) {
    ColorGPSNoFix = value;
    WriteInt(KeyColors, RegName(u"GPSNoFix"), value);
}

void TMarivoNavEnv::SetTrackDefaultColor(uint32_t color) {
    // Forces the top byte to 0xFF whatever the caller passed. For example, 0x3366CC becomes
    // 0xFF3366CC, and that value is both kept and stored.
    TrackDefaultColor = color | 0xFF000000u;
    RegWriteTrackDefaultColor(TrackDefaultColor);
}

void TMarivoNavEnv::SetTransparentEnabled(bool value) {
    TransparentEnabled = value;
    // With no tile manager the field and the registry still change; only the pass-on is skipped.
    if (TileManager) TileManager->SetTransparent(value);
    WriteBool(KeyColors, RegName(u"TransparentEnabled"), value);
}

void TMarivoNavEnv::SetCurrency(const QString &text) {
    Currency = text;
    int32_t err = 0;
    // The write error is collected and not checked, like in the helpers above.
    RegWriteString(GetAppReg(), AppRegRoot::Product, KeyLocale, RegName(u"Currency"), text, err);
}

void TMarivoNavEnv::SetDefaultRouteEnabled(bool value) {
    // The same value does nothing. Switching off also deactivates the active route if it is the
    // default route. Switching on activates nothing.
    if (value == DefaultRouteEnabled) return;
    DefaultRouteEnabled = value;
    WriteBool(KeyRoutes, RegName(u"DefaultRouteEnabled"), value);
    IWptRoute *route = GetActiveRoute();
    if (!value && route && route->IsDefaultRoute()) DeactivateRoute();
}

// Changes the mode without storing it. It returns early on the same value, so the notification
// center is only told of real changes.
void TMarivoNavEnv::ApplyRouteExploreMode(bool value) {
    if (value == RouteExploreMode) return;
    RouteExploreMode = value;
    if (NotificationCenter) NotificationCenter->SetExploreMode(value);
}

void TMarivoNavEnv::SetRouteExploreMode(bool value) {
    // Set always writes to the registry, even when ApplyRouteExploreMode returned early because
    // nothing changed.
    ApplyRouteExploreMode(value);
    WriteBool(KeyRoutes, RegName(u"RouteExploreMode"), value);
}

void TMarivoNavEnv::SetHomeLocation(const TGeoPoint &position) {
    HomeLocation = position;
    WriteDouble(KeyLocale, RegName(u"HomeLocationLat"), position.Lat);
    WriteDouble(KeyLocale, RegName(u"HomeLocationLong"), position.Lon);
    // Update actions fire only after both coordinates are kept and written.
    FireUpdateActions();
}

void TMarivoNavEnv::SetTileTexts() {
    using namespace NavEnvText;
    // The third text passed to the tile manager is an empty QString; the other three come from the
    // service text tables for the current language.
    TileManagerSetTexts(TileManager, LanguageText(TileLoadError), LanguageText(TileRenderError),
                        QString(), LanguageText(TileNoColor));
}

void TMarivoNavEnv::SetSlowInterval(float seconds) {
    // When seconds equals the loop's current interval, nothing is written or changed. Otherwise
    // seconds is stored with the boat's interpolation, then three intervals are set: 5 gives 0.1,
    // 1, 5; 0.5 gives 0.1, 0.5, 0.5; 0.05 gives 0.05 three times.
    if (seconds == Loop->GetSlowInterval()) return;
    RegWritePowerSettings(seconds, Boat->GetInterpolation());
    // Above 1 s only the third tick slows down; below it the other two speed up.
    Loop->SetIntervals(std::min(0.1f, std::min(1.0f, seconds)), std::min(1.0f, seconds), seconds);
}

void TMarivoNavEnv::SetNotificationFilters(bool alarms, bool others) {
    // Without a notification center, neither filter is stored, so the registry keeps its old
    // values.
    if (!NotificationCenter) return;
    NotificationCenter->SetShowAlarms(alarms);
    WriteBool(KeyView, RegName(u"NotificationsAlarms"), alarms);
    NotificationCenter->SetShowOthers(others);
    WriteBool(KeyView, RegName(u"NotificationsOthers"), others);
}

void TMarivoNavEnv::SetNightscreenIntensity(float intensity) {
    // The field, the registry and the night screen are updated in that order on every call, even
    // with an unchanged value.
    NightscreenIntensity = intensity;
    WriteDouble(KeyView, RegName(u"NightscreenIntensity"), intensity);
    NightScreen()->SetIntensity(intensity);
}

void TMarivoNavEnv::SetPlannerSettings(const TPlannerSettings &s) {
    // Each field of s is passed on to the planner. The NAP water level also goes to the
    // structure-operation manager. Nothing is stored in the registry here.
    Planner->SetBridgeWaitTime(s.DelayBridges);
    Planner->SetLockWaitTime(s.DelayLocks);
    Planner->SetPlannerValueA3(s.ValueA3);
    Planner->SetPlannerValueA4(s.ValueA4);
    Planner->SetPlannerValueA5(s.ValueA5);
    Planner->SetImposeSpeedLimit(s.ImposeSpeedLimit);
    Planner->SetPlannerFlagA13(s.FlagA13);
    Planner->SetPlannerFlagA14(s.FlagA14);
    Planner->SetPlannerValueA11(s.ValueA11);
    Planner->SetPlannerValueA10(s.ValueA10);
    Planner->SetNAPWaterLevel(s.NAPWaterLevel);
    Planner->SetPlannerValueA7(s.ValueA7);
    Planner->SetPlannerValueA8(s.ValueA8);
    Planner->SetPlannerValueA9(s.ValueA9);
    StructOperationManager->SetWaterLevel(s.NAPWaterLevel);
}

void TMarivoNavEnv::SetPositionFormat(int32_t format) {
    // Only the three known formats are used, during the run as after a restart.
    if (!IsPositionFormat(format)) format = 1;
    // The comparison runs after normalising, so any invalid format counts as 1. If the format is
    // already 1, nothing is written.
    if (format == PositionFormat) return;
    PositionFormat = format;
    WriteInt(KeyLocale, RegName(u"PositionFormat"), format);
}

void TMarivoNavEnv::SetMaxChartLoad(int32_t count) {
    // count is passed on and stored as given, with no bounds check here.
    S57ChartLoader->SetMaxChartLoad(count);
    WriteInt(KeyS57, RegName(u"MaxChartLoad"), count);
}

void TMarivoNavEnv::SetSailingAreas(uint16_t areas) {
    // The areas bit set is kept and stored as given.
    SailingAreas = areas;
    RegWriteSailingAreas(areas);
}

void TMarivoNavEnv::SetShowNetworkXTE(bool value) {
    if (value == ShowNetworkXTE) return;
    ShowNetworkXTE = value;
    WriteBool(KeyRoutes, RegName(u"ShowNetworkXTE"), value);
    // Only a real change asks for the active route to be updated, so the cross-track display is
    // redrawn.
    RequestRouteUpdate(GetActiveRoute());
}

void TMarivoNavEnv::SetSimulatorRadiusMin(float metres) {
    // The radius is stored even when the boat has no simulator control, so only the pass-on
    // depends on it.
    if (INavBoatSimulator *simulator = Boat->GetSimulatorControl()) simulator->SetRadiusMin(metres);
    RegWriteSimulatorRadiusMin(metres);
}

void TMarivoNavEnv::SetSimulatorSpeedMax(float speed) {
    if (INavBoatSimulator *simulator = Boat->GetSimulatorControl()) simulator->SetSpeedMax(speed);
    RegWriteSimulatorSpeedMax(speed);
}

void TMarivoNavEnv::SetSoundEnabled(bool value) {
    // Null sounds are skipped. The setting is still stored, and the status bar and update actions
    // are notified.
    SoundEnabled = value;
    // The cross-track alarm has a switch of its own.
    for (ISound *sound : {SoundGPSLost, SoundGPSRestored, SoundRoutePointReached})
        if (sound) sound->SetEnabled(value);
    RegWriteSoundEnabled(value);
    FireStatusBarUpdate(5);
    FireUpdateActions();
}

void TMarivoNavEnv::SetUnits(int32_t depth, int32_t distanceLarge, int32_t distanceSmall,
                             int32_t speed, int32_t temperature, int32_t volume) {
    // Each entry binds one unit field by reference, with its new value and its registry writer.
    // One loop then compares, assigns and stores all six, writing only the units that changed.
    struct TUnit {
        int32_t &Field;
        int32_t Value;
        void (*Write)(int32_t);
    };
    const TUnit units[] = {{UnitDepth, depth, RegWriteUnitDepth},
                           {UnitDistanceLarge, distanceLarge, RegWriteUnitDistanceLarge},
                           {UnitDistanceSmall, distanceSmall, RegWriteUnitDistanceSmall},
                           {UnitSpeed, speed, RegWriteUnitSpeed},
                           {UnitTemperature, temperature, RegWriteUnitTemperature},
                           {UnitVolume, volume, RegWriteUnitVolume}};
    for (const TUnit &u : units) {
        if (u.Value == u.Field) continue;
        u.Field = u.Value;
        u.Write(u.Value);
    }
    // The fuel-flow unit is set again on every call, even when no unit changed. One volume code
    // selects one flow code, and every other volume code selects the other.
    UnitFuelFlow = UnitVolume == 0xA000C ? 0xB000B : 0xB0002;
}

void TMarivoNavEnv::SetUTCOffset(int32_t minutes) {
    // The offset is clamped to ±720 minutes: 800 becomes 720 and -900 becomes -720. The clock is
    // set only if it differs, but the clamped value is always written.
    minutes = ClampInt(minutes, -720, 720);
    INavMsgGPSClock *clock = GlobalGPSClock();
    if (minutes != clock->GetUTCOffset()) clock->SetUTCOffset(minutes);
    WriteInt(KeyLocale, RegName(u"UTCOffset"), minutes);
}

void TMarivoNavEnv::SetUTCOffsetSync(bool value) {
    // The clock gets the flag before it is stored. The flag is always written, even when it is
    // unchanged.
    GlobalGPSClock()->SetUTCOffsetSync(value);
    WriteBool(KeyLocale, RegName(u"UTCOffsetSync"), value);
}

void TMarivoNavEnv::SetObjectUpdateLayers(bool blueWave, bool waterMessages) {
    // The update manager takes each layer as a switch.
    ObjectUpdateManager->SetLayerValue28(blueWave ? 1 : 0);
    ObjectUpdateManager->SetLayerValue29(blueWave ? 1 : 0);
    ObjectUpdateManager->SetLayerValue36(waterMessages ? 1 : 0);
}

// Reads the live loop interval, not the stored power setting.
float TMarivoNavEnv::GetSlowInterval() const {
    return Loop->GetSlowInterval();
}

bool TMarivoNavEnv::GetUTCOffsetSync() const {
    // The flag is read from the global time-zone object.
    return GlobalTimeZones()->GetUTCOffsetSync();
}

// Reads the loader's live limit, not the stored value.
int32_t TMarivoNavEnv::GetMaxChartLoad() const {
    return S57ChartLoader->GetMaxChartLoad();
}
