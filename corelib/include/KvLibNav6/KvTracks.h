// Tracks: recorded or imported sequences of timed positions, their ".trk" files, track
// lists and the viewer's view of the track being recorded.
//
// A ".trk" file carries a header (name, time flag, start, end, point count, distance,
// colour, width) that NavTrackGetInfoFromFile reads without the points. Files are written
// atomically; a damaged or foreign file is an error, never a crash.
//
// Every call happens on the GUI thread.
#pragma once

#include <cstdint>

#include "KvStrW.h"
#include "KvTypes.h"
// A track list is one of the waypoint family's reference lists: the base class must be
// complete here.
#include "KvWaypoints.h"

// One stored track point. Positions are kept as integers to halve the memory of long
// tracks: one unit is 1/63,781,370 rad, a tenth of a metre on the 6,378,137 m radius.
struct TTrackPoint {
    TDateTime Time = 0.0;  // UTC; 0 in a track without times
    int32_t Lat = 0;
    int32_t Lon = 0;
};
inline constexpr double TrackPointUnitsPerRadian = 63781370.0;
// The points a ".trk" file always holds, 2^22: 48 days of a point a second, 64 MB plain. A
// track of more is saved only packed, and only while its file stays as small as a reader
// takes; else it is not saved (OutOfRange, its file left as it was), so every file written
// reads back. A recording writes no more into its journal: a longer passage goes on in a
// new track.
inline constexpr int32_t NavTrackMaxPoints = 4194304;

// A track. From NavTrackCreate1/2/3 (caller-owned until handed to a track list that owns
// its objects, or attached to the own ship), from INavBoat::GetTrack (the own ship's track
// being recorded, owned by the own ship) and from track lists (owned by whoever owns the
// list's objects).
class KVLIB_API INavTrack : public NavObject {
public:
    // The ".trk" file the track was loaded from or records into; empty for a track that
    // lives only in memory.
    virtual const TStrWRec *GetFileName() = 0;                                       // slot 5
    virtual const TStrWRec *GetName() = 0;                                           // slot 9
    virtual int32_t GetPointCount() = 0;                                             // slot 12
    // OutOfRange: no reader would take the file (see NavTrackMaxPoints); nothing is written.
    // A recording is written by its writer thread (see AddPoint), waited for a few seconds at
    // most: NotFound (its own file) or WriteFailed (another) when the write has not ended then.
    virtual void SaveToFile(const TStrWRec &file, int32_t &err) = 0;                 // slot 17
    // $AARRGGBB.
    virtual void SetColor(uint32_t argb) = 0;                                        // slot 18
    virtual void SetName(const TStrWRec &name) = 0;                                  // slot 21
    // Line width in pixels at 100 % zoom.
    virtual void SetWidth(float width) = 0;                                          // slot 22
    // Appends a point; time 0 for a point without time. pos: radians, height in metres.
    // OutOfRange: the point is refused (not a position). A track recording into its file
    // keeps every other point in memory at once and hands it to its writer, a thread of the
    // track's own that writes its file and journal (a folder that hangs holds that thread,
    // never the caller); err is then what GetWriteError tells at the call.
    virtual void AddPoint(TDateTime timeOr0, const TGeoPoint3 &pos, int32_t &err) = 0;  // slot —
    // Owned by the track; valid until the track changes. nullptr for an index out of range.
    virtual const TTrackPoint *GetPoint(int32_t i) = 0;                              // slot —
    // Index of the last point at or before utc; -1 before the first point. A point without a
    // time (0, one a receiver had no time for) counts at the time of the point before it.
    virtual int32_t IndexAtTime(TDateTime utc) = 0;                                  // slot —
    // The times of the first and the last point that have one; 0 when none has.
    virtual TDateTime GetStartTime() = 0;                                            // slot — (UTC)
    virtual TDateTime GetEndTime() = 0;                                              // slot — (UTC)
    virtual double GetDuration() = 0;                                                // slot — (seconds)
    // Metres along its points, each leg on the ellipsoid.
    virtual double GetDistance() = 0;                                                // slot —
    // Whether the points carry times; replay and durations need them.
    virtual bool HasTimes() = 0;                                                     // slot —
    virtual void SetHasTimes(bool hasTimes) = 0;                                     // slot —
    // Library RGB, not the ARGB given to SetColor.
    virtual uint32_t GetColor() = 0;                                                 // slot —
    // Speed (m/s) and course (rad) of the leg that contains time t (UTC).
    virtual void GetMotionAt(TDateTime t, float &speed, float &course) = 0;          // slot —
    // What loading the file could not take, for the opener to tell. True when the file was
    // cut short (a copy or a disk that lost its end): the track holds the points before the
    // cut. False for a track not loaded from a file.
    virtual bool IsCut() = 0;                                                        // slot —
    // The bytes of the journal of a recording cut short that did not read (a power cut
    // leaves blocks of zeros) and were skipped; the points before and after them are in the
    // track. 0 when there was no journal or it read whole.
    virtual int64_t GetSkippedJournalBytes() = 0;                                    // slot —
    // The size of a journal beside the file that was not read at all: larger than any
    // recording writes (a forged or foreign file), it is left as it is and its points, if it
    // holds any, are not in the track. 0 when there was none or it was read.
    virtual int64_t GetRefusedJournalBytes() = 0;                                    // slot —
    // A track recording into its file: 0 while every point its writer has written is on disk
    // (in the file or its journal); otherwise the library error of the write that failed
    // (DiskFull, WriteFailed, ...; OutOfRange: past NavTrackMaxPoints, which no file takes),
    // while the points after it are kept in memory only, and NotFound while a write or look of
    // its writer has not ended for seconds (a folder that does not answer). They are written,
    // and this becomes 0, as soon as a write succeeds again (the writer tries every second).
    // Never waits for the writer. 0 for any other track.
    virtual int32_t GetWriteError() = 0;                                             // slot —
};

// A list of tracks; from NavTrackListCreate (caller-owned). It holds references unless
// SetOwnsObjects(true) was called (the environment's visible-track list and a download's
// track list own their tracks): then removing, clearing or releasing the list releases the
// tracks. The environment's list holds the tracks shown on the charts.
class KVLIB_API INavTrackList : public IWptObjectList {
};

// The track the own ship is recording, as a viewer sees it. From
// INavViewer::GetActiveTrackSource; owned by the viewer.
class KVLIB_API INavActiveTrackSource : public NavObject {
public:
    virtual bool HasTrack() = 0;                                                     // slot —
    // The track being recorded (owned by the own ship); nullptr when none.
    virtual INavTrack *GetTrack() = 0;                                               // slot —
};

// An empty track in memory (no file).
KVLIB_API INavTrack *NavTrackCreate1();
// A new track that records into file, a unique ".trk" name in the tracks folder that the
// caller made; compress = the environment's track-compression setting (how the file is
// compressed is the library's own). A file the caller could not make (its folder away) is made
// by the first write that finds the folder there, never in place of a file of that name found
// there: the points then wait with AlreadyExists until the track is saved under another name
// (SaveToFile), which becomes its file.
KVLIB_API INavTrack *NavTrackCreate2(const TStrWRec &file, bool compress);
// The track of a ".trk" file, with the points of the journal a recording cut short left
// beside it (taken into the file). A file cut short opens with the points before the cut
// (IsCut) and those of its journal, and stays as it is, journal and all, until the track is
// saved. Saving a track returns NotDurable when the file is in place but its folder could
// not be synced.
KVLIB_API INavTrack *NavTrackCreate3(const TStrWRec &file, int32_t &err);
// A recording whose points wait in memory (GetWriteError not 0: its folder away, its disk
// full) kept where a killed program or a power cut does not take them: copyFile, an unused
// ".trk" name in a folder that is there, is written whole with every point so far, and each
// point recorded later goes into the journal beside it as it comes, on disk within seconds
// (as the recording's own journal); a reader of copyFile (NavTrackCreate3) takes that journal
// in. The track's file stays its own. Once a file holds every point again (its own, or
// copyFile saved whole with SaveToFile) the journal beside the copy goes; the copy is the
// caller's to remove. An empty copyFile, or a new one, lets the journal of the last copy go.
// err: InvalidArgument for a track that does not record, else 0. The copy is written by a
// thread of the track's own, not the recording's writer, so a recording's folder that hangs
// holds neither, and the call returns at once without waiting for the write: its outcome is
// NavTrackRescueCopyWritten's (nothing is kept when it failed). Application thread.
KVLIB_API void NavTrackKeepRescueCopy(INavTrack *track, const TStrWRec &copyFile, int32_t &err);
// Whether the whole write of the copy last handed to NavTrackKeepRescueCopy has ended, err its
// outcome (0: the copy holds every point it was handed, and each later point goes into its
// journal); false while it runs (its folder may hang), or when no copy was handed over (err
// InvalidArgument). Never waits. Application thread.
KVLIB_API bool NavTrackRescueCopyWritten(INavTrack *track, int32_t &err);
// flag: 1 from the environment, 0 from dialogs; a hint, not ownership (SetOwnsObjects).
KVLIB_API INavTrackList *NavTrackListCreate(int32_t flag);
// Whether file (a track file, with its journal) holds the beginning of track's points, none
// among them: the same recording's earlier points. heldPoints: the points the file holds. Reads
// only.
KVLIB_API bool NavTrackFileHoldsEarlierPoints(const TStrWRec &file, INavTrack *track, int32_t &heldPoints);
// Reads the header of a ".trk" file without its points (with a journal of a recording cut
// short beside it, the points of both, counted as the opened track would hold them; a journal
// larger than any recording writes is not read, as the opened track does not take it). Never
// writes the file or its journal. Times are UTC and undefined when hasTimes is false;
// distanceM < 0 = unknown; colour in library RGB; width in pixels; extra is one further
// header value that callers pass through.
KVLIB_API void NavTrackGetInfoFromFile(const TStrWRec &file, IStrW *nameOut, bool &hasTimes,
                                       TDateTime &start, TDateTime &end, int32_t &pointCount,
                                       double &distanceM, uint32_t &colour, float &width,
                                       int32_t &extra, int32_t &err);
// What opening the ".trk" file would find lost, without opening it or changing anything:
// cut as INavTrack::IsCut, skippedJournalBytes as INavTrack::GetSkippedJournalBytes (0 for
// the journal of a live recording), refusedJournalBytes as INavTrack::GetRefusedJournalBytes.
// For lists that tell it before the track is opened.
KVLIB_API void NavTrackGetFileDamage(const TStrWRec &file, bool &cut, int64_t &skippedJournalBytes,
                                     int64_t &refusedJournalBytes, int32_t &err);
// A recording cut short (the program killed, the power out) before anything of it reached
// its file leaves that file empty, with its empty journal beside it (a recording has its
// journal from its start): both hold nothing and are removed, true. Anything else stays,
// false: a file or journal that holds a byte, a journal a running recorder holds, and an empty
// file without a journal, which nothing tells from one of the user's (a copy being made).
KVLIB_API bool NavTrackRemoveEmptyRecording(const TStrWRec &file);
// The skipper deletes a track file (the track manager's Delete): every track object of that
// file lets go of it first, so that none writes it or its journal again (a recording that
// ended with points still waiting, a track shown on the chart), then the file and its
// journal are removed. A file that is missing for any other reason (its folder away, taken
// by a sync tool) is written again by the recording that holds it. err: AccessDenied when
// the file stays. Application thread.
KVLIB_API void NavTrackDeleteFile(const TStrWRec &file, int32_t &err);
