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
#pragma once

#include "KvLibNav6/KvTracks.h"

#include <QString>
#include <memory>
#include <vector>

class QTimer;

namespace kv::trk {

QString JournalName(const QString &trackFile);

class TJournalWriter {
public:
    static constexpr int SyncEveryLines = 10;
    static constexpr int SyncAfterMs = 5000;

    TJournalWriter();
    TJournalWriter(const TJournalWriter &) = delete;
    TJournalWriter &operator=(const TJournalWriter &) = delete;
    ~TJournalWriter();

    // Appends the point at index of the track recorded into trackFile; the journal is opened
    // (and locked) with the first point. False when it cannot be written or put on disk.
    bool Append(const QString &trackFile, int32_t index, const TTrackPoint &p);
    // The points are in trackFile now: its journal goes, open or not (a journal left by an
    // earlier file of the same name must not add its points to a new recording).
    void Discard(const QString &trackFile);
    // Stops writing, with what was written on disk; the journal stays for the next reader.
    void Close();

private:
    bool Sync();

    int FFd = -1;
    QString FPath;
    int64_t FLines = 0;          // written into the open journal
    bool FUnsynced = false;      // lines written since the last sync
    bool FFolderSynced = false;  // the journal's own name is on disk
    // On the thread of the application's event loop only; elsewhere lines are synced by count.
    std::unique_ptr<QTimer> FSyncTimer;
};

// What a reader found beside a track file.
struct TJournal {
    bool Exists = false;
    bool Live = false;  // a recorder holds it: read, never removed
    std::vector<TTrackPoint> Points;  // those after the first `have` of the track file
    // Bytes that did not read as a whole line (zeros, a cut line, garbage) and were skipped.
    int64_t SkippedBytes = 0;
};

// The journal of trackFile, for a track file that holds `have` points.
TJournal ReadJournal(const QString &trackFile, int32_t have);
void RemoveJournal(const QString &trackFile);

}  // namespace kv::trk
