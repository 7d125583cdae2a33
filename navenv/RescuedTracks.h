// Rescue copies of recordings. A recording whose points could not reach its own file by the
// time the program ends (its folder away, its disk full) is kept in a folder that is there,
// beside the user's data or settings, and written into its own file at a later start, once
// that file's folder is there again.
//
// A rescue copy is two files in a "Rescued tracks" folder: the track itself, "<name>.trk",
// written by the core library as any track file is (whole or not at all, with its kind,
// version and check sums), and a note beside it, "<name>.trk.rescued", that names the
// recording's own file: a short text of its own kind and version, written whole after the
// track, so that a note never stands beside a copy that is not whole. A copy goes only once
// its own file is written whole; one that cannot be read stays as it is, for the skipper.
// GUI thread.
#pragma once

#include <KvLibNav6/KvTracks.h>

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// The version of the notes this program writes; it reads none of a later version.
inline constexpr int RescueNoteVersion = 1;

struct TRescueCopy {
    QString Note;        // "<copy>.rescued"
    QString Copy;        // the track file of the copy
    QString Own;         // the recording's own file
    int32_t Points = -1; // the points the copy was written with
    // Why the copy cannot be written into its own file whatever the folder, a library error (a
    // note of another kind or of a later version, a copy missing); 0 when it can be tried.
    int32_t Error = 0;
};

// "Rescued tracks/" in folder (which ends with a separator).
QString RescueFolderIn(const QString &folder);
// Whether a rescue copy may go to that rescue folder: it is there, or the folder it would be
// made in is (never one of a disk that is away). Says nothing of room or the right to write:
// RescueFolderTaking tries that.
bool RescueFolderPossible(const QString &rescueFolder);
// The most bytes the rescue copy of track takes, with room for the points a recording under
// way adds while the skipper reads a question.
qint64 RescueCopyBytes(INavTrack *track);
// The first of the rescue folders that takes that many bytes now, found by writing a file of
// that size there and removing it (the folder made for it where RescueFolderPossible allows,
// and removed again); empty when none does. The writes run off the calling thread: a folder
// that does not answer within a few seconds (a network share that hangs) takes nothing.
QString RescueFolderTaking(const QStringList &rescueFolders, qint64 bytes);
// Every point of track as a rescue copy of its own file own, in the first of the rescue
// folders that takes it (RescueFolderPossible). The copy's track file, or empty with err (the
// error of the last folder tried). From then on the track's file is the copy: for the end of
// the run only.
QString WriteRescueCopy(INavTrack *track, const QString &own, const QStringList &rescueFolders, int32_t &err);
// A name in folder (a rescue folder) that no copy or note has, for a copy of own.
QString FreeRescueCopyName(const QString &folder, const QString &own);
// The note of copy, naming own and the points the copy holds at least; true once it is on
// disk. A copy kept while its recording runs (navenv/RescueJournal.h) holds more: those of
// the journal beside it.
bool WriteRescueNote(const QString &copy, const QString &own, int32_t points);
// The rescue copies in those folders, those that cannot be taken in with their Error. A note
// whose copy is gone after its own file was written whole (a run ended between the two
// removals) is removed, not listed.
std::vector<TRescueCopy> FindRescueCopies(const QStringList &rescueFolders);

enum class TRescueTakeIn {
    Written,     // the own file holds every point of the copy; the copy is gone
    Unreadable,  // the copy does not read whole: it stays, nothing was written
    NotWritten,  // the own file could not be written (err): the copy stays for another try
};
// The copy written into its own file (whose folder is there), and removed once it is.
TRescueTakeIn TakeInRescueCopy(const TRescueCopy &copy, int32_t &err);
