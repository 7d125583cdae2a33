// Texts of the navigation environment: splash lines, messages and the user notifications
// it shows. Looked up at every use.
#pragma once

#include "base/texts/KvLanguage.h"

namespace NavEnvText {

extern const TLanguageStrings ReadingNetwork;
// Followed by the error text and ".".
extern const TLanguageStrings NetworkNotLoaded;
// Followed by the refused files, one reason a line (each names its file); "%1" in
// RefusedChartFilesMore is the count of those not listed.
extern const TLanguageStrings RefusedChartFiles;
extern const TLanguageStrings RefusedChartFilesMore;
// "Folder: "%1"." and "File: "%1"."; both are followed by ReinstallHint.
extern const TLanguageStrings FolderMessage;
extern const TLanguageStrings FileMessage;
extern const TLanguageStrings ReinstallHint;
extern const TLanguageStrings CheckingChartManager;
extern const TLanguageStrings ReadingCharts;
extern const TLanguageStrings OptimizingCharts;
extern const TLanguageStrings ReadingChartData;
extern const TLanguageStrings OptimizingChartData;
extern const TLanguageStrings ReadingWaypointDatabases;
extern const TLanguageStrings ReadingSounds;
extern const TLanguageStrings InitializingObjects;
extern const TLanguageStrings WaypointManagerFailed;
// %1 the error text.
extern const TLanguageStrings DatabaseNotLoaded;
// %1 the name the damaged file was renamed to.
extern const TLanguageStrings DatabaseRenamed;
extern const TLanguageStrings EmptyDatabaseLoaded;
extern const TLanguageStrings BackupLoaded;
extern const TLanguageStrings DatabaseSaveFailed;
// %1 the file, %2 the error text.
extern const TLanguageStrings DatabaseUnreadable;
// %1 the file used instead.
extern const TLanguageStrings SubstituteDatabaseUsed;
// %1 the logbook file, %2 the error text.
extern const TLanguageStrings LogbookNotOpened;
// A question: %1 the backup file of the user database that cannot be read.
extern const TLanguageStrings BackupOffered;
// %1 the user database, %2 the substitute; followed by MergeSubstituteQuestion when the
// substitute can be merged.
extern const TLanguageStrings DatabaseReadableAgain;
extern const TLanguageStrings MergeSubstituteQuestion;
// %1 the substitute, %2 the name it was kept under.
extern const TLanguageStrings SubstituteMerged;
// %1 the substitute, %2 the error text.
extern const TLanguageStrings SubstituteNotMerged;
// %1 the file: saved, but its folder could not be synced.
extern const TLanguageStrings DatabaseNotOnDisk;
// The standing notice while the track being recorded cannot be written: %1 the error text.
extern const TLanguageStrings TrackNotSaved;
// The message once it is written again.
extern const TLanguageStrings TrackSavedAgain;
// Recording ended with points not on disk: %1 the track file, %2 the error text.
extern const TLanguageStrings TrackNotSavedAtEnd;
extern const TLanguageStrings TrackSavedAfterEnd;
// The error text of the two above when the track's folder is gone: %1 the folder.
// A recording saved under a free name, its own taken by a file found in its folder: %1 the
// first file, %2 the file it is saved in.
extern const TLanguageStrings TrackSavedUnderOtherName;
extern const TLanguageStrings TrackFolderGone;
// A recording as long as a track file takes went on in a new track: %1 the full track's
// name, %2 its points, %3 the new track's name.
extern const TLanguageStrings TrackContinued;
extern const TLanguageStrings OSMTileManagerFailed;
extern const TLanguageStrings TileManagerFailed;
extern const TLanguageStrings S57ChartLoaderFailed;
extern const TLanguageStrings S57ChartInfoLoaderFailed;
// %1 the profile file, %2 the error text, %3 the name the file was renamed to.
extern const TLanguageStrings ProfilesNotLoaded;
extern const TLanguageStrings StopCommunication;
// %1 the point's name, %2 the distance with its unit.
extern const TLanguageStrings RoutePointPassed;
// %1 the error text.
extern const TLanguageStrings LogbookSaveFailed;


// Routes and navigate-to
// %1 the route's name.
extern const TLanguageStrings RouteStarted;
extern const TLanguageStrings Destination;
extern const TLanguageStrings Home;

// Charts and companion programs
extern const TLanguageStrings ChartManagerRunning;
extern const TLanguageStrings ChartManagerClose;
extern const TLanguageStrings ChartManagerNotExecuted;
// What the chart manager said follows on the next lines.
extern const TLanguageStrings ChartUpdateNotApplied;
extern const TLanguageStrings ChartManagerEnded;
extern const TLanguageStrings UpdateServiceRunning;
extern const TLanguageStrings UpdateServiceClose;
extern const TLanguageStrings UpdateServiceNotExecuted;
extern const TLanguageStrings UpdateNotApplied;
extern const TLanguageStrings UpdateServiceEnded;
// %1 the companion program's name; told at the start after a run that ended while it ran,
// what it said itself on the next lines.
extern const TLanguageStrings CompanionStoppedAtEnd;
// %1 the companion program's name; told at the start after a run that did not end in order
// (a crash, a kill) while it ran: what it did then is not known.
extern const TLanguageStrings CompanionEndedWithCrash;
// %1 the companion program's name; told when the user stopped it, what it said itself on the
// next lines.
extern const TLanguageStrings CompanionCancelled;
extern const TLanguageStrings OutdatedCharts;
// %1 the route's name.
extern const TLanguageStrings FollowingEndedByReload;
extern const TLanguageStrings RouteWentWithFollowing;
extern const TLanguageStrings RouteNoName;
// Ends of the following the skipper did not ask for, with the route's shown name.
extern const TLanguageStrings FollowingEndedPointsDeleted;
extern const TLanguageStrings FollowingEndedRouteDeleted;
extern const TLanguageStrings FollowingEndedWhileAsked;

}  // namespace NavEnvText
