// The journal of a recording track: "<file>.journal" beside its ".trk" file, one text line a
// point, appended as each point comes. The track file is written whole only every few hundred
// points; the journal keeps the points in between, so a program that is killed while it
// records loses none of them, and a power cut loses no more than the last few seconds: the
// journal is put on disk every SyncEveryLines lines, and SyncAfterMs after a line at the
// latest. The next reader of the track file takes the journal in.
//
// Line: "<index in the track> <time, days> <lat units> <lon units>\n". Only a line with its
// end of line counts: one without was cut. A power cut can leave blocks of zeros where lines
// were (the file's size reached the disk, its data did not), so zeros end a line too, and
// what does not read is skipped: every readable line before and after it is taken, in the
// order of its index. The recorder holds an exclusive lock on its journal: a reader leaves
// the journal of a live recording where it is and only reads it.
//
// A full disk takes part of a line: the writer cuts that part off (or, when it cannot, ends
// it) before the next line, so a line written once there is room again is never glued to it.
// A sync that fails leaves its lines counted as not on disk: they are written again before
// the next sync, and the error stays until one succeeds.
#pragma once

#include "KvLibNav6/KvTracks.h"
#include "kernel/TestApi.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

class QTimer;

namespace kv::trk {

// The journal, its writer and its reader are exported for the library's tests.
KVLIB_TEST_API QString JournalName(const QString &trackFile);

// The longest line the writer writes: a non-negative 32-bit index (10 digits), a finite time
// in "%.17g" (24 characters at most, "-2.2250738585072014e-308"), two 32-bit units (11 each),
// three spaces and the line end.
inline constexpr int64_t MaxWrittenLineBytes = 60;
// The points a journal and its track file give at most: as many as a track file holds
// (MaxPoints), tens of days of a point a second, far beyond any recording between two saves.
// The writer writes no line of a point past them (OutOfRange), and a reader skips such lines.
KVLIB_TEST_API extern const int64_t MaxJournalPoints;
// What a recording writes into its journal at most: that many points in the longest lines.
// The writer writes no line past it, and a reader refuses a larger journal whole, unread: it
// is none a recording wrote (a forged or foreign file), and reading it would take minutes.
KVLIB_TEST_API extern const int64_t MaxJournalBytes;

class KVLIB_TEST_API TJournalWriter {
public:
    static constexpr int SyncEveryLines = 10;
    static constexpr int SyncAfterMs = 5000;

    TJournalWriter();
    TJournalWriter(const TJournalWriter &) = delete;
    TJournalWriter &operator=(const TJournalWriter &) = delete;
    ~TJournalWriter();

    // Appends the point at index of the track recorded into trackFile; the journal is opened
    // (and locked) with the first point. True when the line is in the journal whole; err is
    // then 0, or the error of a sync that failed (the line stays and a later Sync retries).
    // False with err when the line could not be written: nothing of it is left behind
    // (OutOfRange: the journal holds MaxJournalBytes, or index is past MaxJournalPoints).
    bool Append(const QString &trackFile, int32_t index, const TTrackPoint &p, int32_t &err);
    // Opens (and locks) the journal before anything of the recording is written: while the
    // file holds no track yet, the empty journal beside it tells it for a recording's.
    int32_t Begin(const QString &trackFile);
    // Puts the lines written so far on disk: 0, or the library error of the failed sync,
    // which SyncError keeps until a sync succeeds (the writer's owner tries again);
    // NotDurable when every line is on disk but the journal's folder could not be synced.
    int32_t Sync();
    int32_t SyncError() const { return FSyncError; }
    // The points are in trackFile now: its journal goes, open or not (a journal left by an
    // earlier file of the same name must not add its points to a new recording).
    void Discard(const QString &trackFile);
    // Stops writing, with what was written on disk; the journal stays for the next reader.
    void Close();
    // False when the open journal is no longer the file of its name (removed or replaced
    // from outside): lines written to it would reach no reader. True when none is open.
    bool InPlace() const;
    // Lines wait for a sync whose time has come (SyncAfterMs after the oldest of them), or
    // for one that failed: for an owner off the event loop's thread, which has no timer.
    bool SyncDue() const;

private:
    int32_t Open(const QString &trackFile);
    int32_t WriteLine(const char *line, int size);
    bool Rewrite();

    int FFd = -1;
    QString FPath;
    int64_t FLines = 0;          // written into the open journal
    // Where the journal's last whole line ends; -1 when a tail of unknown length found at
    // opening may be cut (it is then ended by a line end before the next line).
    int64_t FEnd = 0;
    bool FTailCut = false;       // bytes of a line that was not written whole follow FEnd
    bool FUnsynced = false;      // lines written since the last sync
    int64_t FUnsyncedSinceMs = 0; // when the oldest of them was written (steady clock)
    // The lines written since the last sync that succeeded, and where they start; after a
    // failed sync (FRewrite) they are written again before the next one.
    QByteArray FPending;
    int64_t FPendingAt = 0;
    bool FRewrite = false;
    int32_t FSyncError = 0;      // of the last sync, while lines wait for one that succeeds
    bool FFolderSynced = false;  // the journal's own name is on disk
    // On the thread of the application's event loop only; elsewhere lines are synced by count.
    std::unique_ptr<QTimer> FSyncTimer;
};

// What a reader found beside a track file.
struct TJournal {
    bool Exists = false;
    // The size of a journal larger than MaxJournalBytes, refused unread (Points empty); 0
    // for one that was read.
    int64_t RefusedBytes = 0;
    bool Live = false;  // a recorder holds it: read, never removed
    std::vector<TTrackPoint> Points;  // those after the first `have` of the track file
    // Bytes that did not read as a whole line (zeros, a cut line, garbage) and were skipped.
    int64_t SkippedBytes = 0;
    // The points do not follow the track file's without a gap (lines lost, or a file cut
    // shorter than the journal assumed): once they are in the file the journal must go, or a
    // reader would take its later lines a second time.
    bool Gap = false;
};

// The journal of trackFile, for a track file that holds `have` points.
KVLIB_TEST_API TJournal ReadJournal(const QString &trackFile, int32_t have);
// Whether trackFile has a journal ReadJournal reads (a regular file within MaxJournalBytes),
// judged without opening it.
bool JournalToRead(const QString &trackFile);
void RemoveJournal(const QString &trackFile);
// Removes trackFile and its journal when both are empty and no recorder holds the journal.
bool RemoveEmptyRecording(const QString &trackFile);

}  // namespace kv::trk
