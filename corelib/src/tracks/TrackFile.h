// The ".trk" file format of tracks.
//
// Layout (little-endian):
//   header  magic "KVTRK\r\n\x1A", u32 version, u32 header size (bytes up to the points),
//           u32 flags (1 = times, 2 = compressed points), f64 start, f64 end,
//           i32 point count, f64 distance (m, < 0 unknown), u32 colour ($AARRGGBB),
//           f32 width, i32 extra, u32 name length (UTF-16 units), the name as UTF-16,
//           u32 CRC-32 of everything before it
//   points  uncompressed: count x {f64 time, i32 lat, i32 lon};
//           compressed: u32 packed size, then zlib data of the same records
//   trailer u32 CRC-32 of the point bytes as stored
// The header size lets a newer minor layout append header values that older readers skip.
#pragma once

#include "KvLibNav6/KvTracks.h"
#include "kernel/TestApi.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace kv::trk {

inline constexpr uint32_t FormatVersion = 1;
inline constexpr uint32_t FlagTimes = 1;
inline constexpr uint32_t FlagCompressed = 2;

// The points a track always saves and reads back, plain or packed (the interface's
// NavTrackMaxPoints): the journal of a recording holds no more, and the reader takes any file
// of them whole. A packed file holds more while it stays within MaxFileBytes (earlier versions
// wrote such files); the writer writes no file the reader would refuse.
inline constexpr int32_t MaxPoints = NavTrackMaxPoints;
// The largest file a reader takes, read whole: the longest header it accepts, then MaxPoints
// points as zlib packs them at worst (more than plain), their size and the CRCs.
extern const qint64 MaxFileBytes;

struct THeader {
    QString Name;
    bool HasTimes = true;
    bool Compressed = false;
    TDateTime Start = 0.0, End = 0.0;
    int32_t PointCount = 0;
    double DistanceM = -1.0;
    uint32_t ColorArgb = 0xFFFF0000u;
    float Width = 2.0f;
    int32_t Extra = 0;
    // Read from a file cut in the middle: PointCount is that of the whole points before the
    // cut, not the count the file's header gives.
    bool Cut = false;
};

// Whole-file operations; errors are library error values.
int32_t ReadHeader(const QString &file, THeader &h);
int32_t ReadFile(const QString &file, THeader &h, std::vector<TTrackPoint> &points);
// Parses a file image (the fuzzer's entry); headerOnly skips the points.
int32_t Parse(const QByteArray &data, THeader &h, std::vector<TTrackPoint> *points);
// The file image of the track; an error (out empty) when the points cannot be packed, and
// OutOfRange for a file a reader would refuse (more than MaxPoints points, plain, or more
// than MaxFileBytes).
int32_t Serialise(const THeader &h, const std::vector<TTrackPoint> &points, QByteArray &out);
// A finite time and a position on the globe.
bool ValidPoint(const TTrackPoint &p);
// Written to "<file>.saving", synced and renamed over file. NotDurable: the file is in place
// but its folder could not be synced.
int32_t WriteFileAtomic(const QString &file, const QByteArray &image);

// The line width a track of this library was given (SetWidth, pixels); 0 for a track made
// elsewhere. The interface has no getter: only the library's own drawing needs it.
float TrackWidth(INavTrack &track);
// For tests: has the recording's worker try what earlier writes that failed left in memory
// (see INavTrack::GetWriteError) and waits for its workers; 0 or the error of the write that
// failed again. The worker tries so by itself every second while no point comes.
KVLIB_TEST_API int32_t WritePending(INavTrack &track);
// For tests: waits up to boundMs until the workers of a recording have done what was handed to
// them; false when they have not.
KVLIB_TEST_API bool SettleRecording(INavTrack &track, int64_t boundMs);
// The tries of a recording whose folder is away (looks at the folder and writes) begun and
// ended so far, for tests.
struct TAwayWriteTries {
    int32_t Begun = 0, Ended = 0;
};
KVLIB_TEST_API TAwayWriteTries AwayWriteTries(INavTrack &track);
// A recording into file that holds points already, its file written whole: a long recording
// for tests and benchmarks without recording every point (a new recording's file is written
// whole every so many points). The caller releases it (ObjectDelete).
KVLIB_TEST_API INavTrack *RecordingWithPoints(const QString &file, std::vector<TTrackPoint> points,
                                              int32_t &err);
// For the own ship, as it hands a recording back: points still waiting in memory are written
// by the track's own worker until they are in its file; a file gone from its folder is written
// again from memory while points wait. Only the skipper's delete (NavTrackDeleteFile) ends its
// writing.
KVLIB_TEST_API void EndRecording(INavTrack &track);

}  // namespace kv::trk
