// Creation and release of the navigation environment: order, splash texts, arguments, and
// what happens when a step fails.
#include "NavEnvFixture.h"

#include "base/files/KvFiles.h"
#include "base/waypoints/KvWaypoints.h"
#include "base/kvlib/KvErrors.h"
#include "base/logbook/KvLogbook.h"
#include "shell/FrmSplash.h"

#include <KvLibNav6/KvErrorCodes.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <algorithm>

// The wrapped factories call this before the real one runs, so each logged call carries the splash
// text of that moment, or an empty text when Splash() yields no form.
QString TFactoryLog::CurrentSplashText() {
    return Splash() ? Splash()->StatusText() : QString();
}

// Each entry of the table is replaced in place by a logging wrapper around what it held, so order
// matters: an override installed after this wraps the logger (as in the first test), and one
// installed before is what gets wrapped (as in the drawing engine test).
void WrapAllFactories(TNavEnvFactories &f, TFactoryLog &log) {
    log.Wrap(f.NavEnvCreate, "NavEnvCreate");
    log.Wrap(f.WWNetworkLoadFromFile, "WWNetworkLoadFromFile");
    log.Wrap(f.WptWaypointGroupListCreate, "WptWaypointGroupListCreate");
    log.Wrap(f.WptPolygonListCreate, "WptPolygonListCreate");
    log.Wrap(f.WptRouteListCreate, "WptRouteListCreate");
    log.Wrap(f.NavTrackListCreate, "NavTrackListCreate");
    log.Wrap(f.WptWaypointListCreate, "WptWaypointListCreate");
    log.Wrap(f.CreateTxtFormatProfileManager, "CreateTxtFormatProfileManager");
    log.Wrap(f.CreateTxtFormatProfileManagerEmpty, "CreateTxtFormatProfileManagerEmpty");
    log.Wrap(f.CreateMRCChartCheck, "CreateMRCChartCheck");
    log.Wrap(f.CreateS52PresentationLib, "CreateS52PresentationLib");
    log.Wrap(f.S57RegistrarManagerCreate, "S57RegistrarManagerCreate");
    log.Wrap(f.CreateChartManager, "CreateChartManager");
    log.Wrap(f.CreateChartDataCache, "CreateChartDataCache");
    log.Wrap(f.CreateWptManager, "CreateWptManager");
    log.Wrap(f.SoundCreateFromFile, "SoundCreateFromFile");
    log.Wrap(f.NavMsgDeviceManagerCreate, "NavMsgDeviceManagerCreate");
    log.Wrap(f.LPBoatDefCreate, "LPBoatDefCreate");
    log.Wrap(f.CreateWptPlanner, "CreateWptPlanner");
    log.Wrap(f.NavBoatCreate, "NavBoatCreate");
    log.Wrap(f.NavPredictedTimeCreate, "NavPredictedTimeCreate");
    log.Wrap(f.NavLoopCreate, "NavLoopCreate");
    log.Wrap(f.CreateS3DEngine, "CreateS3DEngine");
    log.Wrap(f.NavObjectUpdateManagerCreate, "NavObjectUpdateManagerCreate");
    log.Wrap(f.NavNotificationCenterCreate, "NavNotificationCenterCreate");
    log.Wrap(f.NavStructOperationManagerCreate, "NavStructOperationManagerCreate");
    log.Wrap(f.S3DOSMTileManagerCreate, "S3DOSMTileManagerCreate");
    log.Wrap(f.S3DTileManagerCreate, "S3DTileManagerCreate");
    log.Wrap(f.S57ChartLoaderCreate, "S57ChartLoaderCreate");
    log.Wrap(f.S57ChartInfoLoaderCreate, "S57ChartInfoLoaderCreate");
}

namespace {

using Names = std::vector<std::string>;

// The release order of a complete environment without a logbook.
const Names FullReleaseOrder = {
    "S57ChartLoader", "S57ChartInfoLoader", "OSMTileManager", "TileManager", "Engine3D",
    "Loop", "ChartDataCache", "ChartManager", "S57Registrar", "S52Library", "PredictedTime",
    "Boat", "BoatDefinition", "Planner", "StructOperationManager", "ObjectUpdateManager",
    "DeviceManager", "SoundXTEAlarm", "SoundRoutePointReached", "SoundGPSRestored",
    "SoundGPSLost", "WaypointManager", "RouteProfiles", "WaypointProfiles", "WaypointList",
    "TrackList", "PolygonList", "RouteList", "WaypointGroupList", "WaterwayNetwork",
    "NotificationCenter", "OnlineService", "CoreEnv"};

// Adds to the shared fixture a record of the names under which the environment releases its
// objects.
class NavEnvCreate : public NavEnvFixture {
protected:
    // The release observer's record.
    TNavEnvSeams Recording() {
        TNavEnvSeams seams;
        // The lambda captures this, so the fixture must outlive the environment that holds these
        // seams; a test that replaces OnRelease must push the name itself.
        seams.OnRelease = [this](const char *name) { Released.push_back(name); };
        return seams;
    }
    // Filled both by the destructor and by a creation that stops halfway, in the order of release.
    Names Released;
};

}  // namespace

TEST_F(NavEnvCreate, CreatesEveryObjectInOrderWithItsSplashText) {
    TNavEnvSeams seams = Recording();
    TFactoryLog log;
    // Wrapping first makes each override below capture the logging wrapper as real, so a call is
    // logged once, when the override forwards it.
    WrapAllFactories(seams.Factories, log);
    // The three interval arguments of the loop, in the order fast, normal, slow; loop, sounds and
    // tileCaches are declared before env, so they outlive the environment that holds the lambdas.
    float loop[3] = {};
    seams.Factories.NavLoopCreate = [&, real = seams.Factories.NavLoopCreate](
                                        float fast, LoopProc f1, void *d1, float normal,
                                        LoopProc f2, void *d2, float slow, LoopProc f3, void *d3) {
        loop[0] = fast, loop[1] = normal, loop[2] = slow;
        return real(fast, f1, d1, normal, f2, d2, slow, f3, d3);
    };
    QStringList sounds;
    seams.Factories.SoundCreateFromFile = [&, real = seams.Factories.SoundCreateFromFile](
                                              const QString &file, int32_t &err) {
        // Only the file name is kept, so the comparison does not depend on where the program
        // folder lies.
        sounds << QFileInfo(file).fileName();
        return real(file, err);
    };
    int32_t tileCaches[2] = {};
    seams.Factories.S3DOSMTileManagerCreate = [&, real = seams.Factories.S3DOSMTileManagerCreate](
                                                  int32_t res, int32_t bytes, int32_t &err) {
        // Index 0 takes the byte size asked for the OSM tile manager, index 1 the size for the
        // chart tile manager.
        tileCaches[0] = bytes;
        return real(res, bytes, err);
    };
    seams.Factories.S3DTileManagerCreate = [&, real = seams.Factories.S3DTileManagerCreate](
                                               int32_t res, int32_t bytes, int32_t reserved,
                                               LoaderProc cb, void *data, int32_t &err) {
        tileCaches[1] = bytes;
        return real(res, bytes, reserved, cb, data, err);
    };

    // A splash form must exist before creation so that the logged calls see its texts; its fill
    // end is read before the form is deleted.
    ShowSplash(0);
    auto env = Make(std::move(seams));
    const double fillEnd = Splash()->FillEnd();
    delete Splash();

    // Creation order: one profile manager for routes and one for waypoints, both from the empty
    // variant, and the sound factory once for each of the four alarm sounds.
    const Names expected = {
        "NavEnvCreate", "WWNetworkLoadFromFile", "WptWaypointGroupListCreate",
        "WptPolygonListCreate", "WptRouteListCreate", "NavTrackListCreate",
        "WptWaypointListCreate", "CreateTxtFormatProfileManagerEmpty",
        "CreateTxtFormatProfileManagerEmpty", "CreateMRCChartCheck", "CreateS52PresentationLib",
        "S57RegistrarManagerCreate", "CreateChartManager", "CreateChartDataCache",
        "CreateWptManager", "SoundCreateFromFile", "SoundCreateFromFile", "SoundCreateFromFile",
        "SoundCreateFromFile", "NavMsgDeviceManagerCreate", "LPBoatDefCreate",
        "CreateWptPlanner", "NavBoatCreate", "NavPredictedTimeCreate", "NavLoopCreate",
        "CreateS3DEngine", "NavObjectUpdateManagerCreate", "NavNotificationCenterCreate",
        "NavStructOperationManagerCreate", "S3DOSMTileManagerCreate", "S3DTileManagerCreate",
        "S57ChartLoaderCreate", "S57ChartInfoLoaderCreate"};
    EXPECT_EQ(log.Names(), expected);
    // SplashAt gives the text at the first call of that name, so the sound line checks the first
    // sound.
    EXPECT_EQ(log.SplashAt("WWNetworkLoadFromFile"), QStringLiteral("Reading waterway network"));
    EXPECT_EQ(log.SplashAt("CreateMRCChartCheck"), QStringLiteral("Checking MRC Manager..."));
    EXPECT_EQ(log.SplashAt("CreateChartManager"), QStringLiteral("Reading charts"));
    EXPECT_EQ(log.SplashAt("CreateChartDataCache"), QStringLiteral("Reading charts performance data"));
    EXPECT_EQ(log.SplashAt("CreateWptManager"), QStringLiteral("Reading waypoint databases"));
    EXPECT_EQ(log.SplashAt("SoundCreateFromFile"), QStringLiteral("Reading sound files"));
    // The device manager is created while the sound text still shows: no new text is set between
    // them.
    EXPECT_EQ(log.SplashAt("NavMsgDeviceManagerCreate"), QStringLiteral("Reading sound files"));
    EXPECT_EQ(log.SplashAt("LPBoatDefCreate"), QStringLiteral("Initializing objects"));
    EXPECT_EQ(fillEnd, TFormSplash::Track.Right) << "loading the charts moves the bar to its end";

    EXPECT_EQ(sounds, QStringList({"GPS lost.wav", "GPS restored.wav", "Routepoint reached.wav",
                                   "XTE alarm.wav"}));
    // Fast 0.1, normal 1.0 and slow 1.0 in the loop's three slots.
    EXPECT_FLOAT_EQ(loop[0], 0.1f);
    EXPECT_FLOAT_EQ(loop[1], 1.0f);
    EXPECT_FLOAT_EQ(loop[2], 1.0f);
    // 0xA00000 is 10,485,760 bytes, fixed regardless of the screen.
    EXPECT_EQ(tileCaches[0], 0xA00000);
    // The chart tiles kept: the screen four times over, between 16 and 64 MB.
    const QSize screen = QGuiApplication::primaryScreen()->size();
    // 16 bytes per pixel, held between 0x1000000 and 0x4000000: 1920×1080 gives 33,177,600, kept;
    // 1280×720 gives 14,745,600, raised to 16,777,216; 3840×2160 gives 132,710,400, cut to
    // 67,108,864.
    EXPECT_EQ(tileCaches[1], std::clamp(screen.width() * screen.height() * 16, 0x1000000, 0x4000000));
    EXPECT_EQ(env->State, NavEnvState::Created);
    // The first boat definition is the active one after creation.
    EXPECT_EQ(env->ActiveBoatDef, env->GetBoatDef(0));
    // The folders the environment uses exist; the user database was made and saved.
    for (const QString &folder : {env->PlannerFolder, env->TracksFolder, env->CacheFolder})
        EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
    EXPECT_TRUE(QFileInfo::exists(FData + QStringLiteral("/Waypoints.db")));
    // The fixture's prompter records every message box, so an empty list means creation showed
    // none.
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(QLatin1Char('|')).toStdString();
    // Both demo charts are known: the BSB chart in the catalogue, the S-57 cell as a chart.
    EXPECT_EQ(env->ChartManager->GetCatalogueCount(), 1);
    EXPECT_EQ(env->ChartManager->GetChartCount(), 1);
}

TEST_F(NavEnvCreate, ReleasesInTheDestructorsOrderWithTheCoreEnvironmentLast) {
    TNavEnvSeams seams = Recording();
    // Set only after Make returns; the observer reads it only for the logbook, which is released
    // during env.reset(), so it is set by then.
    TMarivoNavEnv *raw = nullptr;
    // Starts true so that a logbook never released also fails the last check.
    bool attachedAtRelease = true;
    seams.OnRelease = [&](const char *name) {
        Released.push_back(name);
        // The boat is released after the logbook, so raw->Boat is still valid here.
        if (Released.back() == "Logbook") attachedAtRelease = raw->Boat->GetLogbook() != nullptr;
    };
    auto env = Make(std::move(seams));
    raw = env.get();
    // An open logbook is detached from the own ship before it is released.
    const QString logbookFile = FData + QStringLiteral("/Trip.kvlog");
    QFile file(logbookFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A minimal logbook of three tab-separated lines that NavLogbookLoad accepts.
    file.write("KvNavLogbook\t1\nUTCOffset\t0\nEnd\t0\n");
    file.close();
    // Starts nonzero so that the assertion proves the load itself wrote 0.
    int32_t err = -1;
    env->Boat->AttachLogbook(NavLogbookLoad(logbookFile, env->Boat, err));
    ASSERT_EQ(err, 0);

    env.reset();
    Names expected = FullReleaseOrder;
    // The logbook comes between the loop (index 5) and the chart data cache.
    expected.insert(expected.begin() + 6, "Logbook");
    EXPECT_EQ(Released, expected);  // the user database is the waypoint manager's: never listed
    EXPECT_FALSE(attachedAtRelease);
}

TEST_F(NavEnvCreate, AFailedStepReleasesWhatExistsInTheReverseOrderOfCreation) {
    // The program folder lacks the first alarm sound while noSound lives, so creation stops at the
    // first sound call.
    shelltest::TShellScope noSound(shelltest::ProgramFolderWithout({QStringLiteral("Sounds/GPS lost.wav")}));
    TNavEnvSeams seams = Recording();
    TFactoryLog log;
    WrapAllFactories(seams.Factories, log);
    bool failed = false;
    try {
        // Built directly rather than through Make, since the constructor is expected to throw.
        TMarivoNavEnv env(failed, nullptr, FData, FData, 1, {}, std::move(seams));
        FAIL() << "a missing sound must end the creation";
    } catch (const Exception &e) {
        // The message is the error text, then the missing path in quotes and the reinstall hint in
        // parentheses.
        EXPECT_TRUE(e.Message().endsWith(QStringLiteral("/Sounds/GPS lost.wav\". Reinstalling the "
                                                         "application may fix the problem.)")))
            << e.Message().toStdString();
        EXPECT_TRUE(e.Message().startsWith(ErrorToStrA(KvErr::NotFound) +
                                           QStringLiteral(" (File: \"")))
            << e.Message().toStdString();
    }
    // Creation order up to the waypoint manager; the failure path releases by this order, unlike
    // the destructor, whose order puts OnlineService just before CoreEnv.
    const Names created = {"CoreEnv", "WaterwayNetwork", "WaypointGroupList", "PolygonList",
                           "RouteList", "TrackList", "WaypointList", "RouteProfiles",
                           "WaypointProfiles", "OnlineService", "S52Library", "S57Registrar",
                           "ChartManager", "ChartDataCache", "WaypointManager"};
    EXPECT_EQ(Released, Names(created.rbegin(), created.rend()));
}

// Each case damages a fresh copy of the demo data and states what creation must show and whether
// it must raise.
TEST_F(NavEnvCreate, BadInputIsToldAndNothingIsLost) {
    const QString network = QStringLiteral("/Waterway Network/WaterwayNetwork.kvwwn");
    struct Case {
        const char *name;
        std::function<void(const QString &data)> damage;
        QString message;    // start of the one message box expected; empty: none
        QString exception;  // text the creation raises with; empty: it succeeds
    };
    // Every raised message ends with this hint.
    const QString reinstall = QStringLiteral(". Reinstalling the application may fix the problem.)");
    const Case cases[] = {
        {"missing network: no word",
         [&](const QString &data) { QFile::remove(data + network); }, {}, {}},
        {"damaged network: a warning with the library's text",
         [&](const QString &data) {
             // Truncating and writing plain text leaves a file that the library reports as
             // damaged.
             QFile f(data + network);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write("this is no waterway network");
         },
         QStringLiteral("The waterway network could not be loaded: ") +
             ErrorToStrA(KvErr::WWNetworkDamaged) + QLatin1Char('.'),
         {}},
        {"planner folder cannot be made",
         [](const QString &data) {
             // A plain file named Planner stands where the folder must be made, so creation raises
             // with that path.
             QFile f(data + QStringLiteral("/Planner"));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         },
         {}, QStringLiteral("/Planner/\"") + reinstall},
        {"damaged route profiles: put aside, not overwritten later",
         [](const QString &data) {
             // A damaged profile file must be moved to a .damaged- name, leaving no file under the
             // old name to be overwritten.
             QFile f(data + QStringLiteral("/Marivo.ProfilesRTE"));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("{ not a profile file");
         },
         QStringLiteral("The text format profiles in \"%DATA%/Marivo.ProfilesRTE\" could not be read: "),
         {}},
        {"damaged user database: put aside, an empty one saved",
         [](const QString &data) {
             // A database of garbage must be renamed aside and replaced by an empty one under the
             // name checked below.
             QFile f(data + QStringLiteral("/Waypoints.db"));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("garbage that is no database at all");
         },
         QStringLiteral("The waypoint database could not be loaded due to an error: \"") +
             ErrorToStrA(KvErr::BadFormat) + QStringLiteral("\".\nThe erroneous database has been "
                                                           "renamed to \"") + QStringLiteral("%DB%"),
         {}},
    };
    // FData is replaced for each case, so every case starts from undamaged demo data and no
    // message box.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FData = shelltest::FreshDemoData(QStringLiteral("badinput"));
        c.damage(FData);
        Messages.clear();
        QString raised;
        try {
            bool failed = false;
            // Empty seams and events: no recording and no KeepAwake hook, as Make is not used.
            TMarivoNavEnv env(failed, nullptr, FData, FData, 1, {}, {});
            EXPECT_FALSE(failed);
            // These checks run inside the try, since the environment exists only there.
            if (QString(c.name).startsWith(QLatin1String("damaged route profiles"))) {
                EXPECT_FALSE(QFileInfo::exists(FData + QStringLiteral("/Marivo.ProfilesRTE")));
                EXPECT_EQ(QDir(FData).entryList({QStringLiteral("Marivo.ProfilesRTE.damaged-*")}).size(), 1);
            }
            if (QString(c.name).startsWith(QLatin1String("damaged user database"))) {
                ASSERT_TRUE(env.UserDatabase);
                EXPECT_EQ(WptDatabaseGetName(env.UserDatabase), QStringLiteral("Marivo5 User Database"));
            }
        } catch (const Exception &e) {
            raised = e.Message();
        }
        // An empty expected exception means creation must succeed; otherwise only the tail is
        // compared, as the head holds the error text.
        if (c.exception.isEmpty())
            EXPECT_TRUE(raised.isEmpty()) << raised.toStdString();
        else
            EXPECT_TRUE(raised.endsWith(c.exception)) << raised.toStdString();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(Messages.isEmpty()) << Messages.join(QLatin1Char('|')).toStdString();
        } else {
            // Exactly one message box is allowed for a case that expects one.
            ASSERT_EQ(Messages.size(), 1);
            // %DB% becomes the renamed database's path up to the suffix, which is not checked;
            // %DATA% becomes the data folder.
            EXPECT_TRUE(Messages[0].startsWith(QString(c.message)
                                                   .replace(QStringLiteral("%DB%"),
                                                            FData + QStringLiteral("/Waypoints.db.damaged-"))
                                                   .replace(QStringLiteral("%DATA%"), FData)))
                << Messages[0].toStdString();
        }
    }
}

// Each of the two pictures is removed in turn from a fresh program folder, and creation must raise
// naming it.
TEST_F(NavEnvCreate, MissingPictureRaisesWithItsFileName) {
    for (const QString &picture : {QStringLiteral("Images/soundoff.tga"),
                                   QStringLiteral("Images/default_icon.tga")}) {
        SCOPED_TRACE(picture.toStdString());
        // The message is matched against program and picture joined as text, with no separator
        // added.
        const QString program = shelltest::ProgramFolderWithout({picture});
        shelltest::TShellScope scope(program);
        try {
            bool failed = false;
            TMarivoNavEnv env(failed, nullptr, FData, FData, 1, {}, {});
            ADD_FAILURE() << "created without the picture";
        } catch (const Exception &e) {
            EXPECT_TRUE(e.Message().endsWith(QStringLiteral("(File: \"") + program + picture +
                                             QStringLiteral("\". Reinstalling the application "
                                                            "may fix the problem.)")))
                << e.Message().toStdString();
        }
    }
}

TEST_F(NavEnvCreate, DrawingEngineErrorIsShownTerminationRequestedAndCreationStops) {
    TNavEnvSeams seams = Recording();
    TFactoryLog log;
    // Replaced before wrapping, so the log wraps this fake: the engine call is logged and then
    // fails with an error text and no object.
    seams.Factories.CreateS3DEngine = [](int32_t, const QString &, int32_t, int32_t, int32_t,
                                         bool, QString &error) -> IS3D * {
        error = QStringLiteral("No graphics adapter suits the drawing engine.");
        return nullptr;
    };
    WrapAllFactories(seams.Factories, log);
    // Cleared first so the check below proves creation set it; cleared again after so later tests
    // start unterminated.
    SetApplicationTerminated(false);
    bool failed = false;
    // Made directly because Make would expect success; a failed drawing engine leaves failed set
    // rather than raising.
    auto env = std::make_unique<TMarivoNavEnv>(failed, nullptr, FData, FData, 1, TNavEnvEvents{},
                                               std::move(seams));
    EXPECT_TRUE(failed);
    EXPECT_TRUE(ApplicationTerminated());
    SetApplicationTerminated(false);
    EXPECT_EQ(Messages, QStringList{QStringLiteral("No graphics adapter suits the drawing engine.")});
    // No factory runs after the engine, so the object update manager that follows it is never
    // made.
    EXPECT_EQ(log.Names().back(), "CreateS3DEngine");
    EXPECT_EQ(env->ObjectUpdateManager, nullptr);
    env.reset();
    EXPECT_EQ(Released.back(), "CoreEnv");
    // The loop, made before the engine, is released exactly once, and the core environment last.
    EXPECT_EQ(std::count(Released.begin(), Released.end(), "Loop"), 1);
}

TEST_F(NavEnvCreate, TileManagerFailureRaisesAndReleasesItsObject) {
    TNavEnvSeams seams = Recording();
    seams.Factories.S3DTileManagerCreate = [real = seams.Factories.S3DTileManagerCreate](
                                               int32_t res, int32_t bytes, int32_t reserved,
                                               LoaderProc cb, void *data, int32_t &err) {
        // A real manager is made and the error forced afterwards, so the environment receives an
        // object together with an error and must release that object.
        IS3DTileManager *made = real(res, bytes, reserved, cb, data, err);
        err = KvErr::AccessDenied;
        return made;
    };
    try {
        bool failed = false;
        TMarivoNavEnv env(failed, nullptr, FData, FData, 1, {}, std::move(seams));
        ADD_FAILURE() << "created with a failed tile manager";
    } catch (const Exception &e) {
        // The whole message is compared: error text, then the fixed reason in parentheses.
        EXPECT_EQ(e.Message(), ErrorToStrA(KvErr::AccessDenied) +
                                   QStringLiteral(" (Could not create tile manager.)"));
    }
    ASSERT_FALSE(Released.empty());
    // The tile manager is released first, before the objects created earlier.
    EXPECT_EQ(Released.front(), "TileManager");
    EXPECT_EQ(Released.back(), "CoreEnv");
}
