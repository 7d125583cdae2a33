// Creation and release of the navigation environment's core-library objects.
#include "navenv/MarivoNavEnv.h"

#include "base/charts/KvCharts.h"
#include "base/charts/KvOnlineServices.h"
#include "base/dialogs/KvMsgBox.h"
#include "base/files/KvFiles.h"
#include "base/graphics/KvGraphics.h"
#include "base/kvlib/KvErrors.h"
#include "base/kvlib/KvExceptions.h"
#include "base/kvlib/KvLib.h"
#include "base/kvlib/KvProgInfo.h"
#include "base/kvlib/KvStrings.h"
#include "base/logbook/KvLogbook.h"
#include "base/platform/KvKeepAwake.h"
#include "base/registry/KvRegistry.h"
#include "base/settings/KvRegCharts.h"
#include "base/settings/KvRegRoutes.h"
#include "base/txtformat/KvTxtFormat.h"
#include "base/waypoints/KvWaypoints.h"
#include "navenv/KvWWNetwork.h"
#include "navenv/StructOperationAdapters.h"
#include "navenv/StartUpHooks.h"
#include "navenv/MarivoNavEnvTexts.h"
#include "navenv/ObjectReleases.h"

#include <KvLibNav6/KvErrorCodes.h>
#include <KvLibNav6/KvLanguage.h>
#include <KvLibNav6/KvLogbook.h>
#include <KvLibNav6/KvNavBoatLetGo.h>

#include <QDateTime>
#include <QDebug>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <optional>

namespace {

QString WithDelimiter(const QString &folder) {
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/'))) return folder;
    return folder + QLatin1Char('/');
}

// The local wall-clock time as days since 1899-12-30.
TDateTime LocalNow() {
    const QDateTime now = QDateTime::currentDateTime();
    return double(QDate(1899, 12, 30).daysTo(now.date())) +
           now.time().msecsSinceStartOfDay() / 86400000.0;
}

QString ReinstallMessage(const TLanguageStrings &what, const QString &name) {
    return LanguageText(what).arg(name) + QLatin1Char(' ') +
           LanguageText(NavEnvText::ReinstallHint);
}

// A profile file that cannot be read is put aside, so that the empty profiles saved under
// its name later do not overwrite what the user may still recover.
void KeepUnreadableFile(const QString &file, int32_t err) {
    const QString aside = file + QStringLiteral(".damaged-") +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    int32_t moveErr = 0;
    FileMoveA(file, aside, false, moveErr);
    MsgBox(LanguageText(NavEnvText::ProfilesNotLoaded)
               .arg(file, ErrorToStrA(err), moveErr == KvErr::Ok ? aside : file),
           mtWarning, MsgButtons({mbOK}));
}

TMarivoNavEnv *Env(void *data) {
    return static_cast<TMarivoNavEnv *>(data);
}

// The chart tiles kept for drawing again: the screen four times over (a pan, the charts
// beneath the one on top), never more than the library's own 64 MB. Tiles beyond it are
// read again from the chart file when they come back into view.
int32_t ChartTileCacheBytes() {
    constexpr int64_t Most = 0x4000000, Least = 0x1000000;
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen) return int32_t(Most);
    const QSizeF pixels = QSizeF(screen->size()) * screen->devicePixelRatio();
    return int32_t(std::clamp<int64_t>(int64_t(pixels.width() * pixels.height()) * 4 * 4, Least, Most));
}

// The chart manager's callbacks hand on to the main window's handlers.
void ChartSetsChangedCallback(void *data, int32_t viewerIndex, intptr_t reloadData) {
    try {
        if (Env(data)->Events.OnChartSetsChanged)
            Env(data)->Events.OnChartSetsChanged(viewerIndex, reloadData);
    } catch (...) {
        ReportCurrentException();
    }
}

void ObjectUpdateEventCallback(void *data, int32_t number) {
    try {
        if (Env(data)->Events.OnObjectUpdateEvent) Env(data)->Events.OnObjectUpdateEvent(number);
    } catch (...) {
        ReportCurrentException();
    }
}

}  // namespace

TNavEnvFactories::TNavEnvFactories()
    : WWNetworkLoadFromFile(::WWNetworkLoadFromFile),
      CreateTxtFormatProfileManager(::CreateTxtFormatProfileManager),
      CreateTxtFormatProfileManagerEmpty(::CreateTxtFormatProfileManagerEmpty),
      CreateMRCChartCheck(::CreateMRCChartCheck),
      CreateS52PresentationLib(::CreateS52PresentationLib),
      CreateChartManager(::CreateChartManager), SoundCreateFromFile(::SoundCreateFromFile) {}

TMarivoNavEnv::TMarivoNavEnv(bool &failed, WindowHandle window, const QString &dataFolder,
                             const QString &sharedFolder, uint16_t chartModules,
                             TNavEnvEvents events, TNavEnvSeams seams)
    : DataFolder(WithDelimiter(dataFolder)), SharedFolder(WithDelimiter(sharedFolder)),
      Events(std::move(events)), ChartModules(chartModules), FSeams(std::move(seams)) {
    failed = false;
    // Before the first core object exists that a window could keep.
    TObjectReleases::Install();
    if (!FSeams.Now) FSeams.Now = LocalNow;
    if (!FSeams.KeepAwake) FSeams.KeepAwake = [](bool on) { GetKeepAwake().SetKeepAwake(on); };
    SettingsFolder = FSeams.SettingsFolder;
    try {
        Create(window, failed);
    } catch (...) {
        ReleaseCreated();
        throw;
    }
}

TMarivoNavEnv::~TMarivoNavEnv() {
    ReleaseAll();
}

void TMarivoNavEnv::Create(WindowHandle window, bool &failed) {
    CreatedAt = FSeams.Now();
    State = NavEnvState::Created;
    Own("CoreEnv", CoreEnv, F.NavEnvCreate());
    CreateNetwork();

    BlinkPhase = 3;
    BlinkStep = -1;
    const QString prog = ProgInfoGetProgDir();
    SoundsFolder = prog + QStringLiteral("Sounds/");
    ImagesFolder = prog + QStringLiteral("Images/");
    UserDatabaseFile = DataFolder + QStringLiteral("Waypoints.db");
    PlannerFolder = DataFolder + QStringLiteral("Planner/");
    TracksFolder = DataFolder + QStringLiteral("Tracks/");
    CacheFolder = DataFolder + QStringLiteral("Cache/");
    S52CacheFolder = DataFolder + QStringLiteral("S52Cache/");
    ChartsFolder = SharedFolder + QStringLiteral("Charts/");
    ChartDataCacheFile = CacheFolder + QStringLiteral("ChartData.cdf");
    ChartInfoCacheFile = CacheFolder + QStringLiteral("ChartInfo.cif");
    S57BaseDataFile = CacheFolder + QStringLiteral("S57ChartBaseData.ini");
    RouteProfilesFile = DataFolder + QStringLiteral("Marivo.ProfilesRTE");
    WaypointProfilesFile = DataFolder + QStringLiteral("Marivo.ProfilesWPT");
    SelectedChartsFile = DataFolder + QStringLiteral("Marivo.SelectedCharts");
    CreateFolders();
    ReadyTracksFolder();
    CreateLists();
    CreateProfiles();

    ReportStartUp(LanguageText(NavEnvText::CheckingChartManager));
    FindChartManager();
    UpdateProgramFile = prog + QStringLiteral("ZEV/Korvane Update Program");
    Own("OnlineService", OnlineService,
        F.CreateMRCChartCheck(CoreEnv->GetDispatcher(), QStringLiteral("Ostrel"),
                              ProgInfoGetVersion()));
    Own("S52Library", S52Library, F.CreateS52PresentationLib(S52CacheFolder));
    Own("S57Registrar", S57Registrar, F.S57RegistrarManagerCreate());
    CreateCharts();
    CreateWaypointManager(DataFolder);
    CreateSounds();
    Own("DeviceManager", DeviceManager,
        F.NavMsgDeviceManagerCreate(CoreEnv->GetDispatcher(), 0x2000, 1));
    ReportStartUp(LanguageText(NavEnvText::InitializingObjects));
    CreateOwnShip();
    Own("PredictedTime", PredictedTime, F.NavPredictedTimeCreate(CoreEnv->GetDispatcher()));
    S52Library->SetPredictedTime(PredictedTime);
    // The tracks folder was made (or the start stopped) with the other folders above, unless
    // a rescue copy waits for it.
    LoadLocale();
    RegReadSailingAreas(SailingAreas);
    Own("Loop", Loop,
        F.NavLoopCreate(0.1f, OnLoopFastTick, this, 1.0f, OnLoopTick, this, 1.0f, OnLoopUiTick,
                        this));
    if (!CreateEngine3D()) {
        failed = true;
        return;
    }
    CreateUpdateAndNotifications();
    CreateTileManagersAndLoaders(window);
    CoreEnv->GetDispatcher()->Subscribe(OnCoreNotification, this);
    FSubscribed = true;
}

void TMarivoNavEnv::CreateNetwork() {
    ReportStartUp(LanguageText(NavEnvText::ReadingNetwork));
    // At the start and after the update program: one killed midway left its last swap.
    CompleteInterruptedUpdates(DataFolder);
    // An installation may name its own network file.
    QString configured;
    RegReadStringDef(GetAppReg(), AppRegRoot::Installation, QString(),
                     RegName(u"WaterwayNetworkPath"), QString(), configured);
    configured = configured.trimmed();
    WaterwayNetworkFile = !configured.isEmpty()
                              ? configured
                              : DataFolder + QStringLiteral("Waterway Network/WaterwayNetwork.kvwwn");
    int32_t err = 0;
    Own("WaterwayNetwork", WaterwayNetwork, F.WWNetworkLoadFromFile(WaterwayNetworkFile, nullptr, err));
    // Start-up passes over a missing network and error 21 in silence (an installation may come
    // without one); a reload after a companion program tells every error, as the network that
    // was there is gone.
    const bool starting = State == NavEnvState::Created;
    if (err != KvErr::Ok && (!starting || (err != KvErr::NotFound && err != KvErr::BadFormat)))
        MsgBox(LanguageText(NavEnvText::NetworkNotLoaded) + ErrorToStrA(err) + QLatin1Char('.'),
               mtWarning, MsgButtons({mbOK}));

    const QString usa = DataFolder + QStringLiteral("Waterway Network/WaterwayNetworkUSA.kvwwn");
    if (!QFileInfo::exists(usa)) return;
    Own("WaterwayNetworkUSA", WaterwayNetworkUSA, F.WWNetworkLoadFromFile(usa, nullptr, err));
    if (WaterwayNetworkUSA && WaterwayNetwork) WaterwayNetwork->Merge(WaterwayNetworkUSA, err);
}

void TMarivoNavEnv::CreateFolders() {
    // The tracks folder apart (ReadyTracksFolder): it may be a share or a removable disk.
    for (const QString &folder : {PlannerFolder, CacheFolder}) {
        if (DirExistsA(folder)) continue;
        int32_t err = 0;
        DirCreateA(folder, err);
        RaiseIfError(err, ReinstallMessage(NavEnvText::FolderMessage, folder));
    }
}

namespace {

// How long a start waits for the tracks folder: a folder that answers is looked at, made or
// listed well within it.
constexpr int StartTracksLookMs = 2000;

// What the start found of the tracks folder, off the window's thread.
struct TTracksAtStart {
    bool Waits = false;  // away, and not made: a rescue copy waits for it
    int32_t Err = 0;     // why it could not be made
    QStringList Listed;  // the track files it holds
};

}  // namespace

// Looked at, made or listed off this thread, waited for a bounded time: a tracks folder on a
// share that does not answer holds the start no longer than that, and is taken for away (not
// made, its files unknown), as a folder whose disk is not mounted yet.
void TMarivoNavEnv::ReadyTracksFolder() {
    TFolderJob<TTracksAtStart> look;
    look.Begin([tracks = TracksFolder, rescueFolders = RescueFolders()] {
        TTracksAtStart at;
        if (!DirExistsA(tracks)) {
            // A tracks folder that is away (moved, its disk not mounted yet) while a rescue
            // copy waits for it is not made anew: the copy would be written into the new one
            // and the real one, once back, would hold the older tracks apart or be hidden under
            // it. The start says where the copy waits; recordings wait for the folder as for
            // one away.
            at.Waits = RescueCopyWaitsFor(rescueFolders, tracks);
            if (!at.Waits) DirCreateA(tracks, at.Err);
            return at;
        }
        // A recording cut short (the program killed, the power out) before any point reached
        // its file leaves that file empty, its empty journal beside it: no track, nothing of
        // the skipper's, and no reader could make a track of it. Gone before anything lists
        // the folder. Whatever holds a byte, and a file a recorder of another instance still
        // holds, stays.
        QStringList files;
        FindFilesA(tracks, QStringLiteral("*.trk"), false, files);
        for (const QString &file : files)
            if (QFileInfo(file).size() != 0 || !NavTrackRemoveEmptyRecording(file)) at.Listed << file;
        return at;
    });
    TracksListed.clear();
    const std::optional<TTracksAtStart> at = look.Wait(StartTracksLookMs);
    TracksFolderAnswered = at.has_value();
    if (!at) {
        qCWarning(lcRecordings).noquote() << TracksFolder << ": does not answer; taken for away, its files not listed";
        return;
    }
    if (at->Waits) qCInfo(lcRecordings).noquote() << TracksFolder << ": not made, a rescue copy waits for that folder to come back";
    RaiseIfError(at->Err, ReinstallMessage(NavEnvText::FolderMessage, TracksFolder));
    TracksListed = at->Listed;
    // It answered: whether it is a disk of its own is known within moments.
    LookAtTracksFolder();
}

void TMarivoNavEnv::CreateLists() {
    Own("WaypointGroupList", WaypointGroupList, F.WptWaypointGroupListCreate(1));
    WaypointGroupList->SetSortMode(0);
    Own("PolygonList", PolygonList, F.WptPolygonListCreate(1));
    PolygonList->SetSortMode(0);
    Own("RouteList", RouteList, F.WptRouteListCreate(1));
    RouteList->SetSortMode(0);
    Own("TrackList", TrackList, F.NavTrackListCreate(1));
    TrackList->SetOwnsObjects(true);
    Own("WaypointList", WaypointList, F.WptWaypointListCreate(1));
    WaypointList->SetCompare(CompareEnvWaypoints);
}

void TMarivoNavEnv::CreateProfiles() {
    struct TProfiles {
        const char *Name;
        ITxtFormatProfileManager *&Manager;
        const QString &File;
        void (*Init)(ITxtFormatProfile *, bool);
    };
    const TProfiles profiles[] = {
        {"RouteProfiles", RouteProfiles, RouteProfilesFile, TxtFormatProfileInitRoute},
        {"WaypointProfiles", WaypointProfiles, WaypointProfilesFile, TxtFormatProfileInitWaypoint}};
    for (const TProfiles &p : profiles) {
        if (QFileInfo::exists(p.File)) {
            int32_t err = 0;
            Own(p.Name, p.Manager, F.CreateTxtFormatProfileManager(p.File, err));
            if (!p.Manager) KeepUnreadableFile(p.File, err);
        }
        if (!p.Manager) {
            Own(p.Name, p.Manager, F.CreateTxtFormatProfileManagerEmpty());
            p.Manager->SetFileName(StrW(p.File));
        }
        int32_t index = -1;
        if (p.Manager->GetDefaultIndex(index)) p.Init(p.Manager->GetProfile(index), true);
    }
}

void TMarivoNavEnv::CreateSounds() {
    ReportStartUp(LanguageText(NavEnvText::ReadingSounds));
    struct TSound {
        const char *Name;
        ISound *&Sound;
        const char *File;
    };
    const TSound sounds[] = {{"SoundGPSLost", SoundGPSLost, "GPS lost.wav"},
                             {"SoundGPSRestored", SoundGPSRestored, "GPS restored.wav"},
                             {"SoundRoutePointReached", SoundRoutePointReached,
                              "Routepoint reached.wav"},
                             {"SoundXTEAlarm", SoundXTEAlarm, "XTE alarm.wav"}};
    for (const TSound &s : sounds) {
        const QString file = SoundsFolder + QLatin1String(s.File);
        int32_t err = 0;
        Own(s.Name, s.Sound, F.SoundCreateFromFile(file, err));
        if (!s.Sound && err == KvErr::Ok) err = KvErr::Failed;
        RaiseIfError(err, ReinstallMessage(NavEnvText::FileMessage, file));
    }
}

void TMarivoNavEnv::CreateOwnShip() {
    ActiveBoatDef = F.LPBoatDefCreate(1);
    if (ActiveBoatDef) {
        BoatDefinitions.push_back(ActiveBoatDef);
        FCreated.push_back([this] { ReleaseBoatDefinitions(); });
    }
    Own("Planner", Planner,
        F.CreateWptPlanner(PlannerFolder, ChartManager, UserDatabase, 0, 0, nullptr, 0, 0,
                           WaterwayNetwork));
    Own("Boat", Boat,
        F.NavBoatCreate(WaypointManager, ActiveBoatDef, DeviceManager, 0, nullptr, 0,
                        CoreEnv->GetDispatcher(), 1, 0, 0, 0, OnNavigationStarted, this,
                        OnDeviceError, this, OnGPSPortError, this, OnGPSNoPosition, this,
                        OnGPSErrorCleared, this, OnRouteEnded,
                        this));
    Boat->SetWaterwayNetwork(WaterwayNetwork);
    FLetGoContext = std::make_unique<QObject>();
    NavBoatSetLetGoWanted(Boat, OnOwnRouteLetGo, this);
    INavBoatGPS *gps = Boat->GetGPS();
    gps->SetLostSound(SoundGPSLost);
    gps->SetRestoredSound(SoundGPSRestored);
}

bool TMarivoNavEnv::CreateEngine3D() {
    QString error;
    Own("Engine3D", Engine3D,
        F.CreateS3DEngine(int32_t(0x80000001u), QString(), 1, 1, 5, false, error));
    if (!error.isEmpty() || !Engine3D) {
        MsgBox(error, mtError, MsgButtons({mbOK}));
        TerminateProgram();
        return false;
    }
    Engine3DResources = S3DOpenResourceFolder(Engine3D, nullptr, 1, DataFolder + QStringLiteral("FX/"));
    return true;
}

void TMarivoNavEnv::CreateUpdateAndNotifications() {
    Own("ObjectUpdateManager", ObjectUpdateManager,
        F.NavObjectUpdateManagerCreate(0, 0, 0, 0, 0, nullptr, nullptr,
                                       ObjectUpdateEventCallback, this));
    ObjectUpdateManager->SetCharts(ChartManager, WaypointManager, OnObjectUpdateProgress, this);
    ObjectUpdateManager->SetOnlineService(OnlineService);
    // Its notices and water reports are shown with the network, as after every reload.
    ObjectUpdateManager->SetWaterwayNetwork(WaterwayNetwork);
    ObjectUpdateSetFolder(ObjectUpdateManager, ObjectUpdateFolder::Network,
                          QFileInfo(WaterwayNetworkFile).absolutePath());
    ObjectUpdateSetFolder(ObjectUpdateManager, ObjectUpdateFolder::ChartUpdates,
                          ChartManagerUpdateFolder(ChartManagerProgramFolder));
    IAppReg *reg = GetAppReg();
    const QString updates = QStringLiteral("Updates");
    ObjectUpdateManager->SetNoUpdates(
        RegReadBoolDef(reg, AppRegRoot::Product, updates, RegName(u"ObjectUpdateNoUpdates"), false));
    ChartAutoUpdateThreshold = RegReadIntegerDef(reg, AppRegRoot::Product, updates,
                                                 RegName(u"ChartAutoUpdateThreshold"), 500);
    ObjectUpdateManager->SetChartUpdates(
        RegReadBoolDef(reg, AppRegRoot::Product, updates, RegName(u"ObjectUpdateChartUpdates"), true));

    Own("NotificationCenter", NotificationCenter, F.NavNotificationCenterCreate());
    TNavPtr<IBmp32> soundOn(Bmp32Create(0, 0, 0)), soundOff(Bmp32Create(0, 0, 0));
    for (auto [picture, name] : {std::pair{soundOn.get(), "soundon.tga"},
                                 std::pair{soundOff.get(), "soundoff.tga"}}) {
        const QString file = ImagesFolder + QLatin1String(name);
        int32_t err = 0;
        Bmp32LoadFromFile3(picture, file, 1, err, 0);
        RaiseIfError(err, ReinstallMessage(NavEnvText::FileMessage, file));
    }
    NotificationCenter->SetResources(CoreEnv, soundOff.get(), soundOn.get(), PredictedTime);
    ObjectUpdateManager->SetNotificationCenter(NotificationCenter);

    Own("StructOperationManager", StructOperationManager, F.NavStructOperationManagerCreate());
    QString shipName;
    RegReadStringDef(reg, AppRegRoot::Product, QStringLiteral("Boat"), RegName(u"ShipName"),
                     QString(), shipName);
    NavStructOpAttach(StructOperationManager, Boat, shipName, Planner->GetNAPWaterLevel(),
                      WaterwayNetwork);
}

void TMarivoNavEnv::CreateTileManagersAndLoaders(WindowHandle window) {
    int32_t err = 0;
    Own("OSMTileManager", OSMTileManager,
        F.S3DOSMTileManagerCreate(Engine3DResources, 0xA00000, err));
    RaiseIfError(err, LanguageText(NavEnvText::OSMTileManagerFailed));
    Own("TileManager", TileManager,
        F.S3DTileManagerCreate(Engine3DResources, ChartTileCacheBytes(), 0, OnLoaderEvent, this, err));
    RaiseIfError(err, LanguageText(NavEnvText::TileManagerFailed));
    TileManager->SetWindow(window);
    Own("S57ChartLoader", S57ChartLoader, F.S57ChartLoaderCreate(OnLoaderEvent, this, err));
    RaiseIfError(err, LanguageText(NavEnvText::S57ChartLoaderFailed));
    Own("S57ChartInfoLoader", S57ChartInfoLoader, F.S57ChartInfoLoaderCreate(0, 0, err));
    RaiseIfError(err, LanguageText(NavEnvText::S57ChartInfoLoaderFailed));
    ObjectUpdateManager->SetS57ChartInfoLoader(S57ChartInfoLoader);
}

void TMarivoNavEnv::CreateCharts() {
    ReportStartUp(LanguageText(NavEnvText::ReadingCharts), LanguageText(NavEnvText::OptimizingCharts));
    TSplashProgressCallback progress = StartUpProgressCallback();
    Own("ChartManager", ChartManager,
        F.CreateChartManager(ChartInfoCacheFile, SelectedChartsFile, ChartsFolder, ChartModules,
                             ChartSetsChangedCallback, this, progress.Proc, progress.Data));
    TellRefusedChartFiles();
    ReportStartUp(LanguageText(NavEnvText::ReadingChartData),
               LanguageText(NavEnvText::OptimizingChartData));
    RegReadModuleColors(ChartManager);
    std::vector<NavObject *> charts;
    for (int32_t i = 0; i < ChartManager->GetCatalogueCount(); ++i) {
        IChartCatalogueEntry *entry = ChartManager->GetCatalogueEntry(i);
        IChartCatalogueObject *object = entry ? entry->GetCatalogueObject() : nullptr;
        charts.push_back(object ? object->GetRasterChart() : nullptr);
    }
    progress = StartUpProgressCallback();
    Own("ChartDataCache", ChartDataCache,
        F.CreateChartDataCache(ChartDataCacheFile, charts.data(), int32_t(charts.size()),
                               progress.Proc, progress.Data));
}

void TMarivoNavEnv::TellRefusedChartFiles() {
    // A pipe or device copied in with a folder, or a file far larger than its kind can be,
    // leaves charts out without any other sign; each start and each chart reload tells them
    // until they are gone.
    if (!ChartManager) return;
    constexpr int Listed = 10;
    QStringList refused;
    int more = 0;
    for (int32_t i = 0; i < ChartManager->GetProblemCount(); ++i) {
        if (!ChartManager->IsRefusedFileProblem(i)) continue;
        if (refused.size() == Listed) {
            ++more;
            continue;
        }
        TStrWOut file, reason;
        ChartManager->GetProblem(i, file.get(), reason.get());
        refused << reason.Text();
    }
    if (refused.isEmpty()) return;
    if (more > 0) refused << LanguageText(NavEnvText::RefusedChartFilesMore).arg(more);
    if (Events.OnRefusedChartFiles)
        Events.OnRefusedChartFiles(LanguageText(NavEnvText::RefusedChartFiles) + QStringLiteral("\n\n") +
                                   refused.join(u'\n'));
}

void TMarivoNavEnv::DeleteChartObjects() {
    Release("ChartDataCache", ChartDataCache);
    Release("ChartManager", ChartManager);
}

void TMarivoNavEnv::ReleaseEngine3D() {
    if (Engine3D && Engine3DResources) Engine3D->CloseResourceFolder(Engine3DResources);
    Engine3DResources = 0;
    Release("Engine3D", Engine3D);
}

void TMarivoNavEnv::ReleaseBoat() {
    if (!Boat) return;
    // What the gate still holds goes now, while its database is there.
    FLetGoContext.reset();
    NavBoatSetLetGoWanted(Boat, nullptr, nullptr);
    Boat->StopRouteNavigation();
    // A track still attached (navigation never stopped) keeps what it recorded.
    if (INavTrack *track = Boat->GetTrack()) {
        Boat->AttachTrack(nullptr);
        Release("Track", track);
    }
    Release("Boat", Boat);
}

void TMarivoNavEnv::ReleaseBoatDefinitions() {
    ActiveBoatDef = nullptr;
    for (ILPBoatDef *&def : BoatDefinitions) Release("BoatDefinition", def);
    BoatDefinitions.clear();
}

void TMarivoNavEnv::ReleaseCreated() {
    // Construction stopped half-way: what exists goes in the reverse order of creation.
    if (Boat) Boat->StopRouteNavigation();
    if (Engine3D && Engine3DResources) Engine3D->CloseResourceFolder(Engine3DResources);
    Engine3DResources = 0;
    ReleaseWptDBInfos();
    for (auto it = FCreated.rbegin(); it != FCreated.rend(); ++it) (*it)();
    FCreated.clear();
    ActiveBoatDef = nullptr;
    BoatDefinitions.clear();
    UserDatabase = nullptr;
}

void TMarivoNavEnv::AnnounceRelease(const char *name) {
    const QLatin1String n(name);
    if (n == QLatin1String("WaterwayNetwork") || n == QLatin1String("WaterwayNetworkUSA"))
        TObjectReleases::ReleasingAll(TObjectOwnerKind::Network);
    else if (n == QLatin1String("WaypointManager"))
        TObjectReleases::ReleasingAll(TObjectOwnerKind::WaypointData);
    else if (n == QLatin1String("ChartManager") || n == QLatin1String("ChartDataCache"))
        TObjectReleases::ReleasingAll(TObjectOwnerKind::Charts);
    else if (n == QLatin1String("ObjectUpdateManager"))
        TObjectReleases::ReleasingAll(TObjectOwnerKind::ObjectData);
}

void TMarivoNavEnv::ReleaseAll() {
    if (FSubscribed && CoreEnv) CoreEnv->GetDispatcher()->Unsubscribe(OnCoreNotification, this);
    FSubscribed = false;
    Viewers.clear();
    Release("S57ChartLoader", S57ChartLoader);
    Release("S57ChartInfoLoader", S57ChartInfoLoader);
    Release("OSMTileManager", OSMTileManager);
    Release("TileManager", TileManager);
    ReleaseEngine3D();
    OnUpdateActions = nullptr;
    Release("Loop", Loop);
    if (Boat) {
        INavLogbook *logbook = Boat->GetLogbook();
        Boat->AttachLogbook(nullptr);
        Release("Logbook", logbook);
    }
    ReleaseWptDBInfos();
    DeleteChartObjects();
    Release("S57Registrar", S57Registrar);
    Release("S52Library", S52Library);
    Release("PredictedTime", PredictedTime);
    ReleaseBoat();
    ReleaseBoatDefinitions();
    Release("Planner", Planner);
    Release("StructOperationManager", StructOperationManager);
    Release("ObjectUpdateManager", ObjectUpdateManager);
    Release("DeviceManager", DeviceManager);
    Release("SoundXTEAlarm", SoundXTEAlarm);
    Release("SoundRoutePointReached", SoundRoutePointReached);
    Release("SoundGPSRestored", SoundGPSRestored);
    Release("SoundGPSLost", SoundGPSLost);
    // The user database is the waypoint manager's.
    UserDatabase = nullptr;
    Release("WaypointManager", WaypointManager);
    Release("RouteProfiles", RouteProfiles);
    Release("WaypointProfiles", WaypointProfiles);
    Release("WaypointList", WaypointList);
    // An end that did not shut the environment down keeps them all the same.
    KeepWaitingRecordings();
    Release("TrackList", TrackList);
    Release("PolygonList", PolygonList);
    Release("RouteList", RouteList);
    Release("WaypointGroupList", WaypointGroupList);
    Release("WaterwayNetworkUSA", WaterwayNetworkUSA);
    Release("WaterwayNetwork", WaterwayNetwork);
    Release("NotificationCenter", NotificationCenter);
    Release("OnlineService", OnlineService);
    Release("CoreEnv", CoreEnv);
    FCreated.clear();
}
