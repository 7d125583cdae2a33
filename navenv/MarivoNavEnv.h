// The navigation environment: the one owner of every core-library object of a program run
// (core environment, waterway network, lists, profiles, charts, waypoint databases, sounds,
// devices, own ship, loop, drawing engine, update and notification objects, tile managers
// and S-57 loaders), the program's folders and the navigation settings. It creates the
// objects in a fixed order, releases them in a fixed order with the core environment
// last, drives the navigation loop's three ticks, handles the core library's notifications
// and own-ship callbacks, and reports to the main window through the events below.
//
// The main window creates it before any frame and frees it last; frames and dialogs keep a
// reference and never free it. Objects handed out belong to the environment. Everything
// runs on the GUI thread: the core library delivers every callback there.
//
// The class is split by concern over several files: creation and release
// (MarivoNavEnvCreate.cpp), charts and viewers (MarivoNavEnvCharts.cpp), waypoint manager,
// databases and tracks (MarivoNavEnvWaypoints.cpp), recordings whose points wait in memory
// and their rescue copies (MarivoNavEnvRecordings.cpp), navigation start and stop with the
// own-ship callbacks (MarivoNavEnvNavigation.cpp), loop ticks, notifications and user
// messages (MarivoNavEnvTicks.cpp).
#pragma once

#include "base/kvlib/KvLib.h"
#include "base/texts/KvLanguage.h"
#include "base/waypoints/KvWaypoints.h"
#include "navenv/ChartViewAdapters.h"
#include "navenv/RegisteredViewer.h"
#include "navenv/MarivoNavEnvWptDBInfo.h"
#include "navenv/ObjectReleases.h"
#include "navenv/FolderLooks.h"
#include "navenv/RescueJournal.h"
#include "navenv/RescuedTracks.h"

#include <KvLibNav6/KvBoatDef.h>
#include <KvLibNav6/KvCharts.h>
#include <KvLibNav6/KvDevices.h>
#include <KvLibNav6/KvNavBoat.h>
#include <KvLibNav6/KvNavEnv.h>
#include <KvLibNav6/KvObjectUpdate.h>
#include <KvLibNav6/KvPlanner.h>
#include <KvLibNav6/KvSound.h>
#include <KvLibNav6/KvStructOperation.h>
#include <KvLibNav6/KvTracks.h>
#include <KvLibNav6/KvTxtFormat.h>
#include <KvLibNav6/KvViewer.h>
#include <KvLibNav6/KvWWNetwork.h>
#include <KvLibNav6/KvWaypoints.h>
#include <KvLibNav6/KvWebServices.h>

#include <QElapsedTimer>
#include <QHash>
#include <QLoggingCategory>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <type_traits>
#include <functional>
#include <memory>
#include <optional>
#include <vector>


// The factories the environment calls while it is created, named after the routine each
// stands for and defaulting to it. Tests replace entries to record the order and the
// arguments or to make one fail.
struct TNavEnvFactories {
    std::function<decltype(::NavEnvCreate)> NavEnvCreate = ::NavEnvCreate;
    std::function<IWWNetwork *(const QString &file, void *context, int32_t &error)>
        WWNetworkLoadFromFile;
    std::function<decltype(::WptWaypointGroupListCreate)> WptWaypointGroupListCreate =
        ::WptWaypointGroupListCreate;
    std::function<decltype(::WptPolygonListCreate)> WptPolygonListCreate = ::WptPolygonListCreate;
    std::function<decltype(::WptRouteListCreate)> WptRouteListCreate = ::WptRouteListCreate;
    std::function<decltype(::NavTrackListCreate)> NavTrackListCreate = ::NavTrackListCreate;
    std::function<decltype(::WptWaypointListCreate)> WptWaypointListCreate =
        ::WptWaypointListCreate;
    // A loaded profile file, or nullptr with err set.
    std::function<ITxtFormatProfileManager *(const QString &file, int32_t &err)>
        CreateTxtFormatProfileManager;
    std::function<ITxtFormatProfileManager *()> CreateTxtFormatProfileManagerEmpty;
    std::function<IMRCChartCheck *(INavMessageDispatcher *dispatcher, const QString &edition,
                                   int32_t packedProgramVersion)>
        CreateMRCChartCheck;
    std::function<IS52PresentationLib *(const QString &cacheFolder)> CreateS52PresentationLib;
    std::function<decltype(::S57RegistrarManagerCreate)> S57RegistrarManagerCreate =
        ::S57RegistrarManagerCreate;
    std::function<IChartManager *(const QString &infoCacheFile, const QString &selectedChartsFile,
                                  const QString &chartsFolder, uint32_t chartModules,
                                  ChartSetsChangedProc onChanged, void *changedData,
                                  LoadProgressProc progress, void *progressData)>
        CreateChartManager;
    std::function<decltype(::CreateChartDataCache)> CreateChartDataCache = ::CreateChartDataCache;
    std::function<decltype(::CreateWptManager)> CreateWptManager = ::CreateWptManager;
    std::function<ISound *(const QString &file, int32_t &err)> SoundCreateFromFile;
    std::function<decltype(::NavMsgDeviceManagerCreate)> NavMsgDeviceManagerCreate =
        ::NavMsgDeviceManagerCreate;
    std::function<decltype(::LPBoatDefCreate)> LPBoatDefCreate = ::LPBoatDefCreate;
    std::function<decltype(::CreateWptPlanner)> CreateWptPlanner = ::CreateWptPlanner;
    std::function<decltype(::NavBoatCreate)> NavBoatCreate = ::NavBoatCreate;
    std::function<decltype(::NavPredictedTimeCreate)> NavPredictedTimeCreate =
        ::NavPredictedTimeCreate;
    std::function<decltype(::NavLoopCreate)> NavLoopCreate = ::NavLoopCreate;
    std::function<decltype(::CreateS3DEngine)> CreateS3DEngine = ::CreateS3DEngine;
    std::function<decltype(::NavObjectUpdateManagerCreate)> NavObjectUpdateManagerCreate =
        ::NavObjectUpdateManagerCreate;
    std::function<decltype(::NavNotificationCenterCreate)> NavNotificationCenterCreate =
        ::NavNotificationCenterCreate;
    std::function<decltype(::NavStructOperationManagerCreate)> NavStructOperationManagerCreate =
        ::NavStructOperationManagerCreate;
    std::function<decltype(::S3DOSMTileManagerCreate)> S3DOSMTileManagerCreate =
        ::S3DOSMTileManagerCreate;
    std::function<decltype(::S3DTileManagerCreate)> S3DTileManagerCreate = ::S3DTileManagerCreate;
    std::function<decltype(::S57ChartLoaderCreate)> S57ChartLoaderCreate = ::S57ChartLoaderCreate;
    std::function<decltype(::S57ChartInfoLoaderCreate)> S57ChartInfoLoaderCreate =
        ::S57ChartInfoLoaderCreate;

    TNavEnvFactories();
};

// What the environment is given besides its arguments; the defaults are the program's.
struct TNavEnvSeams {
    TNavEnvFactories Factories;
    // Called with an object's field name ("Boat", "CoreEnv", …) just before it is released.
    std::function<void(const char *object)> OnRelease;
    // Local date and time now; default the computer's clock.
    std::function<TDateTime()> Now;
    // Keeps the computer awake (on) or lets it sleep again; default the desktop's inhibit.
    std::function<void(bool on)> KeepAwake;
    // GPS configuration: saves found GPS settings under a full key path; default the
    // instrument layer's own save.
    std::function<void(INavMsgGPSSettings *settings, const QString &keyPath, int32_t &err)>
        SaveGPSSettings;
    // The user's settings folder, where a rescue copy may lie when the data folder took none;
    // known from the start, before the tracks folder is made. Empty: none (SettingsFolder).
    QString SettingsFolder;
};

// The main window's handlers the environment is created with; each may be empty.
struct TNavEnvEvents {
    std::function<void(int32_t viewerIndex, intptr_t reloadData)> OnChartSetsChanged;
    // The files the chart scan refused as they are, as one text for the user (the chart
    // manager lists them among its problems). Told at every scan, also the first, inside the
    // environment's construction: the receiver shows it without holding the start up.
    std::function<void(const QString &text)> OnRefusedChartFiles;
    // Asked for a position when an operation needs one and the own ship has none; True
    // with the position filled to use it.
    std::function<bool(TGeoPoint &position)> OnPositionRequest;
    std::function<void(INavMsgPort *port, int32_t code, bool flag)> OnDeviceError;
    std::function<void(INavBoatGPS *gps, int32_t code, bool flag)> OnGPSPortError;
    std::function<void(INavBoatGPS *gps, int32_t situation)> OnGPSNoPosition;
    std::function<void()> OnGPSErrorCleared;
    std::function<void(int32_t value)> OnRoutePointReached;
    std::function<void(int32_t number)> OnObjectUpdateEvent;
    // Copies every object of source into target the way an import does, asking about each
    // name already taken; appends the report lines. Returns the library's error value
    // (Cancelled: a question was cancelled, what was merged before stays).
    std::function<int32_t(IWptDatabase *target, IWptDatabase *source, QString &report)>
        OnMergeDatabase;
};

// Routes and navigate-to
// Where a navigate-to route starts, passes and ends. Owned by the caller of NavigateTo; the
// sections and objects are not owned (the network's and the databases').
struct TNavigateToTarget {
    // 0 destination only, 1 the start is named "Home", other: the start keeps its own name.
    uint8_t Kind = 0;
    IWWSection *StartSection = nullptr;
    IWWSection *DestSection = nullptr;
    IWWSection *ViaSection = nullptr;
    double StartOffset = 0.0;  // metres along StartSection
    double DestOffset = 0.0;
    double ViaOffset = 0.0;
    IWptWaypoint *StartObject = nullptr;
    IWptWaypoint *DestObject = nullptr;
    IWptWaypoint *ViaObject = nullptr;

    TNavigateToTarget() = default;
    TNavigateToTarget(uint8_t kind, IWWSection *startSection, IWWSection *destSection,
                      IWWSection *viaSection, double startOffset, double destOffset,
                      double viaOffset, IWptWaypoint *startObject, IWptWaypoint *destObject,
                      IWptWaypoint *viaObject);
};

// " (km 12.4)" for the section's distance mark at offset (metres), in kilometres with the
// locale's decimal separator and whole tenths; empty where the section has none.
QString DistanceMarkText(IWWSection *section, double offset);
// The geographic position (radians) of a point offset metres along a section.
TGeoPoint SectionGeoPosition(IWWSection *section, double offset);

// What the environment asks before it deletes; the deletion goes ahead only when the
// handler leaves Answer True.
struct TNavQuestion {
    uint8_t Kind = 0;    // NavQuestion::…
    bool Answer = true;
    intptr_t Param = 0;  // the polygon, route or point; for DeletePoints their number
};
namespace NavQuestion {
inline constexpr uint8_t DeletePolygon = 0;
inline constexpr uint8_t DeleteRoute = 1;
inline constexpr uint8_t DeletePoint = 2;
inline constexpr uint8_t DeletePoints = 3;
}  // namespace NavQuestion

namespace NavEnvState {
inline constexpr int Created = 0;
inline constexpr int Starting = 1;
inline constexpr int Ready = 2;
inline constexpr int ShuttingDown = 3;
inline constexpr int ShutDown = 4;
}  // namespace NavEnvState


// One parameter of a posted notification: a plain value, or a core object. A notification
// waits in the event queue, and whatever runs before it may free the object: the object is
// kept meanwhile, so a subscriber gets either the live object or 0, never a freed address.
class TPostArg {
public:
    TPostArg(intptr_t value = 0) : FValue(value) {}  // NOLINT: stands where the value stood
    template <class T, class = std::enable_if_t<std::is_base_of_v<NavObject, T>>>
    TPostArg(T *object)  // NOLINT: stands where the object stood
        : FValue(reinterpret_cast<intptr_t>(object)), FObject(object), FIsObject(object != nullptr) {}
    // The value, or the object's address as it was passed while it lives, else 0.
    intptr_t Value() const { return FIsObject && !FObject.get() ? 0 : FValue; }
    bool IsObject() const { return FIsObject; }

private:
    intptr_t FValue;
    TKeptObject<NavObject> FObject;
    bool FIsObject = false;
};

// The name the route table lists a route by: its own, or a word that says it has none.
QString RouteShownName(IWptRoute *route);

// What becomes of recordings, their files and their rescue copies; a folder away or not
// answering is an expected state there, logged as information.
Q_DECLARE_LOGGING_CATEGORY(lcRecordings)

class TMarivoNavEnv {
public:
    // Creates every core-library object in order, with splash texts. failed is cleared at
    // once and set when the tracks folder or the drawing engine could not be made: the
    // failure has been shown, termination requested, and creation stopped there. Any other
    // failure raises; what was created so far is released first. window: the main window
    // (QWidget*); folders with or without a trailing separator; chartModules: 1.
    TMarivoNavEnv(bool &failed, WindowHandle window, const QString &dataFolder,
                  const QString &sharedFolder, uint16_t chartModules, TNavEnvEvents events,
                  TNavEnvSeams seams = {});
    ~TMarivoNavEnv();
    TMarivoNavEnv(const TMarivoNavEnv &) = delete;
    TMarivoNavEnv &operator=(const TMarivoNavEnv &) = delete;

    // ---- creation and end of the run ----------------------------------------------------
    // The second-stage start: loop on, state ready. communicationMode: the connection that
    // was open at the last close (0 none, 1 GPS, 2 simulator).
    void Start(uint8_t &communicationMode);
    // End of the run; acts only when ready (loop off, operation requests stopped, database
    // check, navigation stopped, visible lists, route defaults and S-57 base data stored);
    // always ends shut down. May be called twice.
    void Shutdown();
    // Chart manager and chart data cache, with splash texts and progress.
    void CreateCharts();
    // A warning naming the files the chart manager's last scan refused as they are, handed
    // to Events.OnRefusedChartFiles; nothing without refused files.
    void TellRefusedChartFiles();
    void DeleteChartObjects();

    // ---- navigation ---------------------------------------------------------------------
    // With simulate the own ship needs a position (asked for through OnPositionRequest).
    bool StartNavigation(bool simulate);
    // Asks the question first when given (only Yes goes on); store records the closed
    // connection. False only when the user answered No.
    bool StopNavigation(const QString &question, bool store);
    // While the program asks the skipper something (the own ship's dialog flag cleared) the
    // receiver's reports wait: the GPS box would come up over the modal question and could
    // not be answered before it. Whoever gives the flag back calls this to hand on what waited.
    void HandOnHeldGPSReports();
    bool EnsureBoatPosition();
    // Switches the loop off; True when it was on.
    bool PauseLoop();
    void ResumeLoop();

    // ---- viewers, tracks, databases -----------------------------------------------------
    void RegisterViewer(IRegisteredViewer *viewer);
    // The chart background and own-ship colours into a viewer (every registration and load).
    void HandViewerColours(IRegisteredViewer *viewer) const;
    void UnregisterViewer(IRegisteredViewer *viewer);
    void AttachNotificationCenter(IRegisteredViewer *viewer);
    void StartNewTrack();
    void CloseCurrentTrack();
    // A recording of TrackMaxPoints points goes on in a new track, told to the skipper: called
    // after every point the own ship may record, so none is recorded past what a track file
    // takes and every point of a passage of any length is kept.
    void ContinueFullRecording();
    // Tells the skipper once, with a standing notice, when the track being recorded can no
    // longer be written and why, and again when it is written again (every loop tick).
    void WatchTrackWriting();
    // Takes the track at index off the visible-track list (the chart and the replay show it no
    // more). An ended recording whose points still wait in memory is not released with it: it
    // is held here until they are written. Every path that takes a track off the list uses it.
    void TakeOffTrackList(int32_t index);
    // The ended recording of file whose points still wait in memory, shown or held; nullptr
    // when none waits. Owned by the track list or the environment.
    INavTrack *WaitingRecording(const QString &file) const;
    // The waiting recording of file held while nobody shows it, handed to the caller (to be
    // shown again; it is still watched until written); nullptr when none is held.
    INavTrack *TakeHeldRecording(const QString &file);
    // Tells "saved" by name for each waiting recording written since, and lets it go.
    void WatchEndedRecordings();
    // The file of a recording that starts, chosen without a look at the tracks folder (it may
    // hang, or be away): the lowest number no track held here (shown, waiting, under way, a
    // rescue copy's) is written to, nor a file the folder held when it was last listed
    // (TracksListed). Whether it is free in the folder is known only to the library's worker:
    // it makes the file only where no file of that name is (NavTrackCreate2), and
    // MoveToFreeName follows.
    QString RecordingFileWhileAway() const;
    // A recording whose file was found taken by another when its folder came back (write error
    // AlreadyExists): saved whole under a free name in that folder, which becomes its file and
    // name. The free file is made off this thread (job: the track's own, one at a time), and a
    // later call saves the track into it: the line that tells it then, or empty while the file
    // is being made or when it could not be saved (tried again later).
    struct TFreeFile {
        QString First;  // the track's file it was made for
        QString File;   // empty with Err when none could be made
        int32_t Err = 0;
    };
    QString MoveToFreeName(INavTrack *track, TFolderJob<TFreeFile> &job);
    // The recording under way and every waiting one keep their points in a rescue copy while
    // they wait (navenv/RescueJournal.h); before a recording written again is let go.
    void KeepRescueJournals();
    // The standing notice that a track is not saved: the recording under way first, then
    // every waiting recording by name, then every rescue copy whose folder is away; told again
    // only when its text changes.
    void TellTracksNotSaved();
    // Tells on the chart that these tracks are saved (one line each). The chart shows one
    // message at a time and a later one replaces it: what was told saved a moment ago is
    // told again with them, so that each stays as long as a message does.
    void TellSaved(const QStringList &lines);

    // ---- the end of a run with recordings waiting (MarivoNavEnvRecordings.cpp) ----------
    // The files of the ended recordings whose points still wait in memory, also while their
    // folder is away.
    QStringList WaitingRecordingFiles() const;
    // For the close question: every recording whose points are only in memory now (the one
    // under way too), each by its file and why, and what ending the program does with them:
    // where the rescue copy that keeps each lies (TLiveRescueCopies, tried first for one that
    // has none yet), or that none could be made and its unsaved points are lost; empty when
    // none waits.
    QString WaitingRecordingsText();
    // The folders a rescue copy goes to, most wanted first: beside the data, then beside the
    // settings (when SettingsFolder is known).
    QStringList RescueFolders() const;
    // The program ends: every recording whose points still wait is written into its own file
    // when its folder is there, else into a rescue copy (navenv/RescuedTracks.h). Each is then
    // waited for no more; one kept nowhere is logged and told in RecordingsLostAtEnd, for a
    // window that can still say it. Waits a few seconds in all at most (EndKeepMs), whatever
    // the folders do.
    void KeepWaitingRecordings();
    // The rescue copies of earlier runs are written into their own files once their folders
    // are there, off this thread (RescueTries): each tick takes in what the last try did and
    // begins the next. atStart: they are looked for afresh, tried and waited for a bounded time
    // (a copy whose folder does not answer by then waits, told so), and what became of each is
    // told in a box; later a copy written is told on the chart.
    void TakeInRescueCopies(bool atStart);
    // What a try off this thread found of one pending copy, by its note.
    struct TRescueTry {
        QString Note;
        bool There = false;      // its own folder was there,
        bool OnItsDisk = false;  // on the recording's disk (or holding its earlier points)
        bool Tried = false;      // and it was taken in (or could never be): Result, Into, Err
        bool Refused = false;    // as TPendingRescue's, CopyError as its copy's Error
        int32_t CopyError = 0;
        TRescueTakeIn Result = TRescueTakeIn::Unreadable;
        QString Into;
        int32_t Err = 0;
        QString ToldKey;  // the copy as told once (RescueToldKey), when Tried
    };
    void BeginRescueTries();
    // A rescue copy of an earlier run not yet in its own file, with its line of the standing
    // notice and when a write that failed is tried again.
    struct TPendingRescue {
        TRescueCopy Copy;
        QString Line;
        qint64 NextTryMs = 0;
        // The note names a file no recording is written to (IsRecordingFile): told, kept,
        // never acted on.
        bool Refused = false;
        // Refused and the copy's header (Copy.Error) were looked at by a try: they look at
        // the tracks folder, so not before.
        bool Checked = false;
    };
    // PendingRescues afresh from the rescue folders, each copy checked as far as its note and
    // header tell, the clock of their tries started.
    void FindPendingRescues();
    // The own files of the rescue copies that wait, and of this run's recordings whose points
    // wait (kept in live copies meanwhile): no other track takes one of their names.
    QStringList WaitingRescueOwnFiles() const;
    // Whether a rescue copy in rescueFolders waits for a file right in folder (which is not
    // there): a folder made in its place would take the copy for the one that is away. Reads
    // the rescue folders: off the window's thread.
    static bool RescueCopyWaitsFor(const QStringList &rescueFolders, const QString &folder);
    void SaveVisibleLists();
    void CheckWaypointDatabase();
    // Saves what the user database's automatic save has not saved yet, and tells a failure.
    void SaveUserDatabaseNow();
    void CreateWaypointManager(const QString &dataFolder);
    void CreateUserDatabase();
    // UserDatabase set, and handed to every registered viewer.
    void UseUserDatabase(IWptDatabase *database);
    ILPBoatDef *GetBoatDef(int index) const { return BoatDefinitions.at(size_t(index)); }

    // ---- user notifications and events --------------------------------------------------
    // Kind 8 shows text for seconds (with flag and value); any other kind shows text alone.
    void PostUserNotification(int32_t kind, const QString &text, int32_t seconds = 4,
                              bool flag = false, int32_t value = 0);
    void WithdrawUserNotification(int32_t kind);
    void ShowWaterLevelOffset(float metres);
    void FireUpdateActions();
    void FireStatusBarUpdate(int part);
    // The computer's offset from UTC in minutes.
    int32_t GetUTCOffset() const;
    // Posts (or sends) through the core environment's dispatcher, fetched anew each time. A
    // core object passed as a parameter is kept while the notification waits in the queue,
    // and arrives as 0 if it ended meanwhile.
    void Post(int32_t code, TPostArg p1 = {}, TPostArg p2 = {});
    TNavNotification Send(int32_t code, intptr_t p1 = 0, intptr_t p2 = 0);

    // ---- Settings and locale ------------------------------------------------------------
    // Reads and applies every navigation setting (once, from Start); communicationMode: 1
    // when the GPS connection was open at the last close, else 2 for the simulator, else 0.
    void LoadSettings(uint8_t &communicationMode);
    void LoadLocale();
    // First run: the GPS on the first port, stored under "NavMsgDeviceManager".
    void CreateDefaultGPSSettings();
    // Each setter hands its value on and stores it at once.
    void SetActiveBoatDef(int32_t index);
    void SetColorClear(int32_t value);
    void SetColorGPSFix(int32_t value);
    void SetColorGPSNoFix(int32_t value);
    void SetTrackDefaultColor(uint32_t color);
    void SetTransparentEnabled(bool value);
    void SetCurrency(const QString &text);
    void SetDefaultRouteEnabled(bool value);
    void ApplyRouteExploreMode(bool value);  // not stored
    void SetRouteExploreMode(bool value);
    // Radians; (10, 10) means no home position.
    void SetHomeLocation(const TGeoPoint &position);
    void SetTileTexts();
    void SetSlowInterval(float seconds);
    void SetNotificationFilters(bool alarms, bool others);
    void SetNightscreenIntensity(float intensity);
    void SetPlannerSettings(const TPlannerSettings &settings);
    void SetPositionFormat(int32_t format);
    void SetMaxChartLoad(int32_t count);
    void SetSailingAreas(uint16_t areas);
    void SetShowNetworkXTE(bool value);
    void SetSimulatorRadiusMin(float metres);
    void SetSimulatorSpeedMax(float speed);
    void SetSoundEnabled(bool value);
    void SetUnits(int32_t depth, int32_t distanceLarge, int32_t distanceSmall, int32_t speed,
                  int32_t temperature, int32_t volume);
    // Clamped to -720..720 minutes.
    void SetUTCOffset(int32_t minutes);
    void SetUTCOffsetSync(bool value);
    void SetObjectUpdateLayers(bool blueWave, bool waterMessages);
    float GetSlowInterval() const;
    bool GetUTCOffsetSync() const;
    int32_t GetMaxChartLoad() const;

    // ---- Add-on waypoint databases of chart products ----------------------------------
    // withGroups remembers each new database's groups; bracket wraps every open in an
    // update of the waypoint manager.
    void LoadAddOnDatabases(bool withGroups, bool bracket);
    TNavChartWptDBInfo *FindWptDBInfo(uint32_t productKey, const QString &fileName) const;
    // The point of interest at a position (radians) of the first database that has one.
    IGeoAddsEntry *FindGeoAddObject(double latitude, double longitude) const;
    void UpdateViewersForChartSet(uint32_t productKey, int32_t chartSetKind);
    void ApplyWaypointVisibility();
    // Reopens the chart-product databases with the groups shown before their release and
    // switches each on while a chart of its product is shown in the first viewer.
    void RebuildWptDatabaseInfo();
    // A chart-product database's own switch; False for any other database.
    bool IsChartWptDatabaseSelected(IWptDatabase *database) const;

    // ---- GPS configuration -------------------------------------------------------------
    // Looks for a GPS receiver on every serial port and stores a set-up that differs from
    // the current one; True when one was found (the caller starts communication).
    bool ConfigureGPSDevice();
    // True while detection runs (and pumps events): a close waits for it to end.
    bool IsDetectingGPS() const { return GPSDetecting; }

    // ---- Logbook, object updates and small services ------------------------------------
    // Closes the current logbook, then opens fileName when not empty; error: the load's.
    void OpenLogbook(const QString &fileName, int32_t &error);
    void CloseLogbook();
    void StartLogbook(bool store);
    void StopLogbook(bool store);
    static void OnObjectUpdateProgress(void *data, int32_t kind);
    void ObjectUpdateProgress(int32_t kind);
    // Loads the downloaded network; the working one stays when neither file loads.
    void ReloadWaterwayNetwork();
    INavRouteNavigation *GetRouteNavigation() const;
    // The navigation panel's refresh detaches the network from the object-update manager,
    // once per refresh.
    void ReleaseObjectUpdateNetwork();
    IWptRoute *GetActiveRoute() const;
    bool HasCharts() const;
    void TimeChanged();
    bool IsExtensionEnabled(const QString &name) const;
    bool GetStoredLogin(QString &email) const;

    // ---- callbacks handed to the core library (data = the environment) -----------------
    static void OnLoopFastTick(void *data, const TLoopRecord *rec);
    static void OnLoopTick(void *data, const TLoopRecord *rec);
    static void OnLoopUiTick(void *data, const TLoopRecord *rec);
    static void OnCoreNotification(void *data, TNavNotification *n);
    static void OnNavigationStarted(void *data, intptr_t ignored);
    static void OnDeviceError(void *data, INavMsgPort *port, int32_t code, bool flag);
    static void OnGPSPortError(void *data, INavBoatGPS *gps, int32_t code, bool flag);
    static void OnGPSNoPosition(void *data, INavBoatGPS *gps, int32_t situation);
    static void OnGPSErrorCleared(void *data);
    static void OnRouteTargetChanged(void *data, INavRouteNavigation *rn, uint32_t flags);
    static void OnRoutePointPassed(void *data, intptr_t ignored, IWptRoutePoint *point,
                                   intptr_t ignored2, float distance);
    static void OnRoutePointReachedCallback(void *data, int32_t value);
    // The S-57 loader's and the tile manager's: a flag other than 0 stops navigation.
    static void OnLoaderEvent(void *data, int32_t v1, int32_t flag, int32_t v3, int32_t v4);
    static void WaypointManagerOption1(void *data, int32_t &v1, int32_t &v2, int32_t &v3,
                                       int32_t &v4, int32_t &v5, int32_t &v6, int32_t &v7,
                                       int32_t &v8, int32_t &v9, int32_t &v10, int32_t &v11);
    static void WaypointManagerOption2(void *data, int32_t &value, TGeoPoint &position1,
                                       TGeoPoint &position2, TGUID &guid1, TGUID &guid2,
                                       bool &flag, float &factor);

    // ---- core-library objects (owned unless said otherwise) -----------------------------
    INavEnv *CoreEnv = nullptr;  // released last
    IWWNetwork *WaterwayNetwork = nullptr;
    IWWNetwork *WaterwayNetworkUSA = nullptr;  // merged into WaterwayNetwork
    IWptWaypointGroupList *WaypointGroupList = nullptr;
    IWptPolygonList *PolygonList = nullptr;
    IWptRouteList *RouteList = nullptr;
    INavTrackList *TrackList = nullptr;  // owns its tracks
    IWptWaypointList *WaypointList = nullptr;
    ITxtFormatProfileManager *RouteProfiles = nullptr;
    ITxtFormatProfileManager *WaypointProfiles = nullptr;
    IMRCChartCheck *OnlineService = nullptr;
    IS52PresentationLib *S52Library = nullptr;
    IS57RegistrarManager *S57Registrar = nullptr;
    IChartManager *ChartManager = nullptr;
    IS3DChartDataCache *ChartDataCache = nullptr;
    IWptManager *WaypointManager = nullptr;
    IWptDatabase *UserDatabase = nullptr;  // the waypoint manager's
    ISound *SoundGPSLost = nullptr;
    ISound *SoundGPSRestored = nullptr;
    ISound *SoundRoutePointReached = nullptr;
    ISound *SoundXTEAlarm = nullptr;
    INavMsgDeviceManager *DeviceManager = nullptr;
    std::vector<ILPBoatDef *> BoatDefinitions;  // entry 0 is the active one
    ILPBoatDef *ActiveBoatDef = nullptr;        // entry 0 of BoatDefinitions
    IWptPlanner *Planner = nullptr;
    INavBoat *Boat = nullptr;
    INavPredictedTime *PredictedTime = nullptr;
    INavLoop *Loop = nullptr;
    IS3D *Engine3D = nullptr;
    int32_t Engine3DResources = 0;  // the engine's open resource folder, 0 = none
    INavObjectUpdateManager *ObjectUpdateManager = nullptr;
    INavNotificationCenter *NotificationCenter = nullptr;
    INavStructOperationManager *StructOperationManager = nullptr;
    IS3DOSMTileManager *OSMTileManager = nullptr;
    IS3DTileManager *TileManager = nullptr;
    IS57ChartLoader *S57ChartLoader = nullptr;
    IS57ChartInfoLoader *S57ChartInfoLoader = nullptr;
    // Registered by the viewer frames; not owned.
    std::vector<IRegisteredViewer *> Viewers;

    // ---- folders and files (folders with a trailing separator) -------------------------
    QString DataFolder, SharedFolder;
    QString WaterwayNetworkFile, SoundsFolder, ImagesFolder, UserDatabaseFile, PlannerFolder,
        TracksFolder, CacheFolder, S52CacheFolder, ChartsFolder, ChartDataCacheFile,
        ChartInfoCacheFile, S57BaseDataFile, RouteProfilesFile, WaypointProfilesFile,
        SelectedChartsFile, UpdateProgramFile;

    // ---- events of the main window ------------------------------------------------------
    TNavEnvEvents Events;
    std::function<void(const TLoopRecord &rec)> OnFastTick;
    std::function<void(const TLoopRecord &rec, uint32_t flags)> OnTick;
    std::function<void(const TLoopRecord &rec, uint32_t changeFlags)> OnUiTick;
    std::function<void()> OnUpdateActions;
    std::function<void(int part)> OnStatusBar;

    // ---- state --------------------------------------------------------------------------
    int State = NavEnvState::Created;
    TDateTime CreatedAt = 0.0;  // local at creation, UTC once started
    int BlinkPhase = 3;         // 3, 2, 1, 0, 1, 2, 3, … while navigating
    int BlinkStep = -1;
    uint32_t ChangeFlags = 0;   // the own ship's change flags since the last UI tick
    // The error the skipper was told the recorded track cannot be written with; 0 when none.
    int32_t TrackWriteError = 0;
    // Recordings that ended with points still only in memory (their folder away, the disk
    // full), however many: each told as not saved by name until the library's own tries have
    // written them, then as saved. Kept, so that a release nobody announced is noticed;
    // owned here while nobody shows it, so that hiding it loses nothing.
    struct TWaitingRecording {
        TKeptObject<INavTrack> Track;
        TNavPtr<INavTrack> Owned;
        QString File;
        int32_t Error = 0;  // the error its line tells
        QString Line;       // its line of the standing notice
        // Whether its file is there once written (a file the skipper deleted is not told
        // saved), looked at off this thread; let go when its points wait again.
        std::unique_ptr<TFolderJob<bool>> FileLook;
        TFolderJob<TFreeFile> FreeName;
    };
    std::vector<std::unique_ptr<TWaitingRecording>> WaitingRecordings;
    // The free file made for the recording under way when its name was taken (MoveToFreeName).
    TFolderJob<TFreeFile> RecordingFreeName;
    // The rescue copies of recordings whose points wait, kept as the points come.
    TLiveRescueCopies LiveRescueCopies;
    // The user's settings folder (the main window names it); a rescue copy may go beside it.
    QString SettingsFolder;
    // One text a recording the end of the run could keep nowhere (KeepWaitingRecordings).
    QStringList RecordingsLostAtEnd;
    // The rescue copies of earlier runs not yet in their own files (TPendingRescue).
    // The file system each recording of this run was started on, by its file: where its
    // folder must be again to take its points (a rescue copy's note keeps it).
    QHash<QString, TFolderDevice> RecordingDevices;
    // The disk of the tracks folder as the start found it, Known only where that folder is on
    // a disk of its own (a mount point, a link to another disk): LookAtTracksFolder.
    TFolderDevice TracksDisk;
    std::vector<TPendingRescue> PendingRescues;
    // The track files the tracks folder held when this run listed it (its start), and those
    // made since: the names a new recording leaves to them.
    QStringList TracksListed;
    // The tracks folder answered the start's look (ReadyTracksFolder): its tracks shown at the
    // last end are read now, and those shown at this end are stored. One that did not answer
    // is read by nothing at the start, and the list stored stays for a later start.
    bool TracksFolderAnswered = false;
    // The looks at their own folders, off the window's thread.
    TFolderLooks RescueFolderLooks;
    TFolderJob<std::vector<TRescueTry>> RescueTries;
    QElapsedTimer RescueClock;
    // The lines last told saved (TellSaved), and since when.
    QStringList SavedTold;
    QElapsedTimer SavedToldAt;
    // The line of the recording under way (while TrackWriteError is not 0), and the standing
    // notice as last told; empty when none stands.
    QString TrackNotSavedLine;
    QString TrackNotSavedTold;
    uint16_t ChartModules = 1;
    int32_t ChartAutoUpdateThreshold = 500;
    uint16_t SailingAreas = 0;

    // ---- navigation settings (the values the store gives when nothing is stored) --------
    bool DefaultRouteEnabled = false;
    bool TrackCompression = true;
    uint32_t TrackDefaultColor = 0xFFFF0000u;
    float TrackWidth = -1.0f;
    // The points after which a recording goes on in a new track: as many as a track file
    // takes (tests lower it, to reach it in seconds).
    int32_t TrackMaxPoints = NavTrackMaxPoints;

    // ---- Settings and locale ------------------------------------------------------------
    int32_t ActiveBoatDefIndex = 0;
    int32_t ColorClear = 0xFFFFFF;
    int32_t ColorGPSFix = 0x7F7F7F;
    int32_t ColorGPSNoFix = 0xFF3F3F;
    bool TransparentEnabled = true;
    QString Currency = QStringLiteral("\u20AC");
    bool RouteExploreMode = true;
    TGeoPoint HomeLocation{10.0, 10.0};
    float NightscreenIntensity = 0.5f;
    bool ShowNetworkXTE = true;
    bool SoundEnabled = true;
    float NetworkPathWidth = 200.0f;
    int32_t UnitDepth = 0, UnitDistanceLarge = 0, UnitDistanceSmall = 0, UnitSpeed = 0,
            UnitTemperature = 0, UnitVolume = 0, UnitFuelFlow = 0;
    int32_t PositionFormat = 1;

    // ---- Add-on databases, GPS configuration and object updates ------------------------
    std::vector<std::unique_ptr<TNavChartWptDBInfo>> WptDBInfos;
    bool GPSDetecting = false;
    QString ObjectUpdateText;
    bool NetworkReloadPending = false;

    // ---- Routes and navigate-to --------------------------------------------------------
    // Following starts only when the own ship has (or is given) a position. Every change is
    // announced through the dispatcher; core-library failures raise.
    void ActivateRoute(IWptRoutePoint *point, bool flag, double dogRoute, TDateTime startTime);
    void DeactivateRoute();
    void SetActiveRoutePoint(IWptRoutePoint *point);
    void GotoWaypoint(IWptWaypoint *waypoint);
    // The new route over the waterway network (nullptr without a network or a position);
    // position in radians; departureTime -1 = now (UTC). A route that cannot be completed
    // is deleted again and the previous one kept; the failure raises.
    IWptRoute *NavigateTo(const TGeoPoint &position, const TNavigateToTarget &target,
                          bool keepPrevious, bool select, double departureTime, bool activate);
    IWptRoute *NavigateToObject(TGeoPoint position, IWptWaypoint *obj, IWWSection *section,
                                double offset, double departureTime, bool activate);
    // Where a navigate-to route joins the waterway network for the point at (radians): the
    // nearest place a boat of the active boat's size may use, its height that of the mast
    // stepped for mastMode 0 and lowered otherwise (a new route takes the route defaults' mode).
    // False, and nothing written, without a network or where no place is open to the boat.
    bool NetworkJoinPlace(const TGeoPoint &at, int32_t mastMode, IWWSection *&section, double &offset) const;
    void RecalculateRoute(IWptRoute *route, bool flag);
    void RequestRouteUpdate(IWptRoute *route);
    void RefreshRoutes(bool active, bool edited, bool selected, bool recalculate);
    // Whether BeginRouteEdit takes the route: none (a new or the remembered one) or one the
    // own ship has not let go of.
    bool CanEdit(IWptRoute *route);
    // firstPosition (radians) or section with offset add the first point when given.
    void BeginRouteEdit(IWptRoute *route, const TGeoPoint *firstPosition, IWWSection *section,
                        double offset, bool useRemembered);
    void EndRouteEdit(bool deleteIfEmpty);
    void DeleteRoute(IWptRoute *route, bool ask);
    void RemoveRoute(IWptRoute *route);
    // Whether a start of route would follow it: it has points, is not followed already and
    // was not let go of by the own ship.
    bool CanFollow(IWptRoute *route);
    // The route is about to go (deleted, or overwritten by an import, which the core frees and
    // replaces with a new route of its GUID): its following and editing stop, and it is no
    // longer selected or waiting for a go-to, as before any deletion.
    void LetGoOfRoute(IWptRoute *route);
    bool DeleteRoutePoint(IWptRoutePoint *point);
    // Points of several routes are handled route by route after one question.
    bool DeleteRoutePoints(const std::vector<IWptRoutePoint *> &points);
    // At most 255 characters, never cut inside a character.
    void RenameRoute(IWptRoute *route, const QString &name);
    void SetSelectedRoute(IWptRoute *route);
    void SelectRoute(IWptRoute *route);
    void SetVisibleRoutes(IWptRouteList *routes);
    void SaveVisibleRoutes();
    void UpdateRouteChartNotice();
    void DeletePolygon(IWptPolygon *polygon, bool ask);
    void AddPolygonPoint(const TGeoPoint &position);
    void EndPolygonEdit(bool deleteIfEmpty);
    void RemovePolygon(IWptPolygon *polygon);
    void SaveVisiblePolygons();
    // The route followed at the last close is followed again from its stored point.
    void RestoreFollowedRoute();
    // The default route along the waterway while sailing (one step of the 1-s tick).
    void DefaultRouteStep();
    static void OnRouteEnded(void *data, intptr_t ignored);
    // The own ship has let go of a go-to or default route: it is freed through the release
    // gate, once no dialog, menu or drag of a window that may show it is open.
    static void OnOwnRouteLetGo(void *data, intptr_t ignored);
    std::unique_ptr<QObject> FLetGoContext;
    bool FLetGoPassing = false;
    // True when the re-plan of the default route is left for later (LaterDefaultReplan): it
    // frees the route's points, which the notification being delivered or an open dialog
    // may carry.
    bool LaterDefaultReplan();
    bool FDefaultReplanLater = false;
    bool FDefaultReplanRunning = false;
    // A receiver's report kept while the program asks; an error outranks a lack of positions.
    struct THeldGPSReport {
        enum TKind : uint8_t { None, DeviceError, PortError, NoPosition } Kind = None;
        int32_t Value = 0;  // the error code, or the no-position situation
        bool Flag = false;
        QString PortName;   // the failed port, by its name: the settings may change the port
    };
    // True when the report is kept for later.
    bool HoldGPSReport(const THeldGPSReport &report);
    THeldGPSReport FHeldGPSReport;
    // The environment's own answers to route notifications; True when handled.
    bool HandleRouteNotification(TNavNotification &n);

    // ---- Charts, viewers and companion programs ------------------------------------------
    void CancelChartLoading();
    // Every viewer, last first, gets the charts that are not hidden, in one update each.
    void UpdateViewerChartSets();
    // Before a companion program changes the charts: viewers drop their charts and the chart
    // objects go; with all also the network, followed and edited routes, the recorded
    // track and the visible lists.
    void ReleaseCharts(bool all);
    // The navigation viewers draw this network (nullptr: none).
    void SetViewersWaterwayNetwork(IWWNetwork *network);
    // After the companion program: new chart objects for every viewer; with reloadNetwork
    // also the network, the user database, the routes and the visible lists.
    void ReloadCharts(bool reloadNetwork);
    // Closes and reopens "Waypoints.db"; a damaged file is put aside, one that cannot be read
    // is left alone and a substitute beside it (UserDatabaseFile) is used, after saying so.
    void OpenUserDatabase();
    // When "Waypoints.db" is in use and a substitute of an earlier run lies beside it: says
    // so and offers to bring its waypoints and routes in (Events.OnMergeDatabase). A merged
    // substitute is kept under a name of its own; one not merged stays, and the offer comes
    // again.
    void OfferSubstituteMerge();
    // Warns (for seconds) when the first installed chart in use has a newer edition to
    // order.
    void CheckOutdatedCharts(int32_t seconds);
    bool MultiBoatEnabled() const;
    void FindChartManager();
    // The chart manager with "-update" (installs waiting editions) or "-internet"; the loop
    // is off meanwhile and its state restored, also after an exception.
    void RunChartManager(intptr_t data, bool update);
    void RunUpdate(bool helpFlag, bool networkInstallFlag, bool networkUpdateFlag);
    void RunChartManagerProgram(const QString &switchText, intptr_t data);
    void RunUpdateProgram(const QString &arguments, intptr_t data);
    // True while the chart manager or the update program runs: a close waits for it to end.
    bool IsCompanionRunning() const { return FCompanionRunning; }
    // Set once the program is ending: a companion stopped then (the wait-stop query of
    // RunAndWaitA ended it) is not told now but at the next start.
    bool Ending = false;
    // While set, what a companion's end has to tell is kept in CompanionTold for the caller
    // (a job under a waiting box tells it once the box is gone) instead of shown at once.
    // A stop the user asked for is told as information, a failure as an error.
    struct TCompanionTold {
        QString Text;
        int32_t Type;  // TMsgDlgType
    };
    bool KeepCompanionTold = false;
    std::vector<TCompanionTold> CompanionTold;
    // What the last run left to tell of a companion it ended with (or died with), taken away:
    // empty when nothing. GUI thread.
    QString TakeCompanionStoppedNote();
    // Where a companion's run is noted while it runs, for the next start to tell when this run
    // ends first: whether this program's end stopped it, the companion's name, then what the
    // companion said when it was stopped.
    QString CompanionNoteFile() const;
    // The chart manager's downloaded set-up, run as a companion is: noted while it runs, so
    // that the next start tells a run this program's end (or crash) cut short. Its exit code
    // and the run's error; nothing is told here.
    void RunChartManagerSetup(const QString &file, int32_t &exitValue, int32_t &err);

    // The chart-manager program's file (empty when it is not installed) and its flags: bit 0
    // version 1.0.1.0 or later, bit 1 version 1.5.0.0 or later.
    QString ChartManagerProgramFolder;
    int32_t ChartManagerProgramFlags = 0;

    // Not owned: the waypoint manager owns routes and polygons. Null once the route ends,
    // whichever path frees it.
    TKeptObject<IWptRoute> EditedRoute;
    TKeptObject<IWptRoute> SelectedRoute;
    TKeptObject<IWptRoute> PendingNavigateToRoute;
    IWptPolygon *EditedPolygon = nullptr;
    // Asked before a deletion; leaving Answer True lets it go ahead.
    std::function<void(TNavQuestion &question)> OnQuestion;
    std::function<void(IWptRoute *route)> OnSelectRoute;
    // Called before a chart-product database or its point-of-interest data is closed to be
    // replaced by a newer file (the frames' kept objects go by themselves): the caller may
    // show the pages again afterwards.
    std::function<void()> OnAddOnDatabaseReplacing;

private:
    // Brings the objects of a substitute of the user database into it (OfferSubstituteMerge).
    void MergeSubstitute(const QString &substitute);
    IWptRoute *FollowedRoute();
    bool Ask(uint8_t kind, intptr_t param);
    void StartFollowing(IWptRoutePoint *point, bool flag, double dogRoute, TDateTime startTime);
    void StoreFollowed(IWptRoute *route, IWptRoutePoint *point, double dogRoute,
                       TDateTime startTime);
    // A logbook entry when the logbook records; a failed save is shown, not raised.
    void AddLogbookEntry(const QString &text);
    IWptRoute *BuildNavigateToRoute(const TGeoPoint &position, const TNavigateToTarget &target,
                                    TDateTime departure);
    // Points chosen for deletion, kept from the choice on: a question or a stop between the
    // choice and the deletion may free them, and the route with them when the own ship made
    // it for a following that ends. Name and Followed are the route's when it was chosen.
    struct TPointsToDelete {
        TKeptObject<IWptRoute> Route;
        QString Name;
        bool Followed = false;
        std::vector<TKeptObject<IWptRoutePoint>> Points;
    };
    TPointsToDelete PointsToDelete(IWptRoute *route, const std::vector<IWptRoutePoint *> &points);
    // Deletes the chosen points that are left, each once; tells the skipper when the route
    // went with its following instead.
    // stopped: the caller ended the following of the points' route for this deletion.
    void DeletePointsOfRoute(const TPointsToDelete &chosen, bool stopped);
    // An end of the following the skipper did not ask for, told with its reason once.
    void TellFollowingEnded(const TLanguageStrings &reason, const QString &name);
    uint64_t FFollowingEnds = 0;
    uint64_t FToldEnd = 0;
    // The own ship has let go of the route, which waits for the release gate.
    bool LetGoByTheShip(IWptRoute *route);
    // A route that is gone for the skipper (the ship let go of it) leaves the selection, the
    // navigate-to that waits for its plan and the visible routes.
    void ForgetRouteGone(IWptRoute *route);
    // tellStop: a following the delete ends is told; the program's own replacement of its
    // navigate-to ends it without a word.
    void DeleteRouteAs(IWptRoute *route, bool ask, bool tellStop);
    void RestoreSelectedRoute();
    // What the user reads of a companion program: that it runs already (Running, Close), that
    // it could not be started (NotExecuted), that it crashed, was killed or failed without
    // saying why (Ended), and, before what it says itself, that it refused what it was to do
    // (Refused).
    struct TCompanionTexts {
        const TLanguageStrings &Running, &Close, &NotExecuted, &Ended, &Refused;
        QString Name;
    };
    // Runs one companion program around a release and reload of the charts and tells the user
    // how it ended; its exit code, or -1 when it did not run or did not end by itself.
    int32_t RunCompanion(const TGUID &lockGuid, const QString &program, const QString &commandLine,
                         const TCompanionTexts &texts, intptr_t data);
    // The run itself, through the companion runner, noted under name (CompanionNoteFile)
    // before it starts; what it says in reportFile (none when empty) comes back in said. The
    // note stays, marked as stopped and with what it said, when this program's end stopped
    // the run; it goes when the run ended otherwise. A note left unmarked is that of a run
    // this program did not outlive in order.
    void RunNoted(const QString &name, const QString &program, const QString &commandLine, intptr_t data,
                  const QString &reportFile, int32_t &exitValue, int32_t &err, QString &said);
    bool FCompanionRunning = false;
    // The route followed when the charts were released, taken up again after the reload
    // (ReleaseCharts, ReloadCharts).
    struct TFollowedAcrossReload {
        QString Name;
        TGUID Guid{};
        bool Resumable = false;  // a route of the user database, as a start resumes
        int32_t Point = -1;      // the target point's index
        double DOGRoute = 0.0;
        TDateTime StartTime = 0.0;
    };
    std::optional<TFollowedAcrossReload> FFollowedAcrossReload;
    void KeepFollowedAcrossReload();
    // Follows the kept route again from its target point; tells the user when that cannot be.
    void ResumeFollowedAfterReload();

public:

private:
    void Create(WindowHandle window, bool &failed);
    void CreateNetwork();
    void CreateFolders();
    // The tracks folder made when it is not there (unless a rescue copy waits for it), the
    // leftovers of a recording cut short before anything of it was written removed, and its
    // files listed (TracksListed).
    void ReadyTracksFolder();
    // The tracks folder looked at as the program starts, off the window's thread for a bounded
    // time: Unknown when it did not answer by then (taken for away). Sets TracksDisk.
    TFolderLooks::TSeen LookAtTracksFolder();
    void CreateLists();
    void CreateProfiles();
    void CreateSounds();
    void CreateOwnShip();
    bool CreateEngine3D();
    void CreateUpdateAndNotifications();
    void CreateTileManagersAndLoaders(WindowHandle window);
    // The destructor's order of release; ReleaseCreated releases in the reverse order of
    // creation when creation stopped half-way.
    void ReleaseAll();
    void ReleaseCreated();
    void ReleaseEngine3D();
    void ReleaseBoat();
    void ReleaseBoatDefinitions();
    template <class T>
    void Release(const char *name, T *&object) {
        if (!object) return;
        if (FSeams.OnRelease) FSeams.OnRelease(name);
        AnnounceRelease(name);
        ObjectDeleteAndNil(object);
    }
    // Frames that keep objects of what goes let go of them first.
    static void AnnounceRelease(const char *name);
    // field := object, remembered for ReleaseCreated.
    template <class T>
    void Own(const char *name, T *&field, T *object) {
        field = object;
        if (object) FCreated.push_back([this, name, &field] { Release(name, field); });
    }

    // ---- Settings, add-on databases and object updates ----------------------------------
    void LoadDeviceSettings();
    void LoadRouteDisplay();
    void LoadTracksAndColours();
    void LoadAddOnFile(uint32_t productKey, const QString &code, uint32_t setMask,
                       const QString &file, bool withGroups, bool bracket);
    void OpenPointDatabase(TNavChartWptDBInfo &info, const QString &dataFile);
    void StoreFoundGPS(INavBoatGPS *gps);
    void ReleaseWptDBInfos();
    QStringList FSkippedAddOnFiles;  // reported once each

    TNavEnvSeams FSeams;
    TNavEnvFactories &F = FSeams.Factories;
    std::vector<std::function<void()>> FCreated;
    bool FSubscribed = false;
};

// The environment's waypoint-list order: prioritised waypoints first, then ascending by
// scale, then by GUID. -1, 0 or 1.
int32_t CompareEnvWaypoints(NavObject *a, NavObject *b);

// Charts, viewers and companion programs
// Starts a companion program with its command line and waits for it while the window stays
// responsive; err 0 when it ran (exitValue its exit code).
using TCompanionRunner = std::function<void(const QString &program, const QString &commandLine,
                                            intptr_t data, int32_t &exitValue, int32_t &err)>;
// nullptr restores the real runner; returns the previous one.
TCompanionRunner SetCompanionRunner(TCompanionRunner runner);

// The read-only machine-wide settings file the chart manager's installation writes
// ("[Software\Korvane\MRC Manager\1]" with "RootDir=…"): the file given here, else the one
// KORVANE_MACHINE_REGISTRY names, else the system's. Empty restores the default.
void SetMachineRegistryFile(const QString &file);
QString MachineRegistryFile();
// A missing file, key or value is not found, silently.
bool ReadMachineRegistryString(const QString &key, const QString &name, QString &value);

// The chart-manager program's file and flags (see ChartManagerProgramFlags); empty and 0
// when it is not installed or its version cannot be read.
void FindChartManagerProgram(QString &fileName, int32_t &flags);
bool GetChartManagerProgramVersion(int32_t &version);
// Where the chart-manager program's "-update" run finds newer editions (empty when it is
// not installed).
QString ChartManagerUpdateFolder(const QString &programFile);

// The companions' locks: "{GUID}1" in the runtime folder, held while a companion runs.
extern const TGUID ChartManagerProductGUID;
extern const TGUID UpdateProgramProductGUID;
QString CompanionLockFile(const TGUID &product);
// Completes or rolls back the update of the help and the waterway network that an update
// program killed midway left in dataFolder, so that each is wholly old or wholly new.
void CompleteInterruptedUpdates(const QString &dataFolder);
bool CompanionProgramRunning(const TGUID &product);

// "-update -NL -lang nl-NL" and the like; the update program's "… -nl".
QString ChartManagerCommandLine(const QString &switchText, int32_t language);
QString UpdateProgramCommandLine(const QString &arguments, int32_t language);
// The language of the help the update program installs for a program language, and so the
// folder below the data folder's "Help" it writes: "nl", "de", and "en" for every other
// language, which has no help of its own.
QString UpdateProgramHelpLanguage(int32_t language);
// "-hp -wwi -ww -wv 2.3.0.0 -p \"Ostrel\"" from the flags and the network's
// version (1.0.0.0 without a network).
QString UpdateProgramArguments(bool helpFlag, bool networkInstallFlag, bool networkUpdateFlag,
                               IWWNetwork *network);

// The Help menu's web links.
enum class TWebLink { Forum, Help, Homepage, Shop, TeamViewer, BuyCharts, ReleaseHistory };
// The address of a link; for ReleaseHistory empty when the page is not installed.
QString WebLinkAddress(TWebLink link, int32_t language, int32_t programVersion,
                       const QString &programFolder);
// Hands the link to the desktop. False with the address when no program took it (the
// address is empty when there was nothing to open); other failures raise.
bool OpenWebLink(WindowHandle window, TWebLink link, QString &address);

