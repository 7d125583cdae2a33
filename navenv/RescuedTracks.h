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
// GUI thread, but for what says any thread.
#pragma once

#include <KvLibNav6/KvTracks.h>

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// The version of the notes this program writes; it reads none of a later version. Keys a
// version does not know are passed over, so a note may gain one (Device, FileSystem, Disk) and
// stay readable by the programs before it.
inline constexpr int RescueNoteVersion = 1;

// Which disk holds a folder, as the core library knows it (KvLibNav6/KvFolderDisk.h): its name
// where the system lists one (a UUID, a share's source), and the numbers of this mount, which
// a note of an earlier program holds alone. Known false: the folder is not there.
struct TFolderDevice {
    bool Known = false;
    quint64 Device = 0;
    quint64 FileSystem = 0;
    QString Name;
    // Whether other (a folder's disk now) is this one, the disk recorded: by the name where
    // one was recorded, else by the numbers as before.
    bool SameAs(const TFolderDevice &other) const;
};
// The disk of folder, through the core library's look (which tests replace there).
TFolderDevice FolderDevice(const QString &folder);

struct TRescueCopy {
    QString Note;        // "<copy>.rescued"
    QString Copy;        // the track file of the copy
    QString Own;         // the recording's own file
    int32_t Points = -1; // the points the copy was written with
    // The file system the recording was written to; not Known in a note without it (one of
    // an earlier program, or a recording whose folder could not be looked at).
    TFolderDevice OwnDevice;
    // Why the copy cannot be written into its own file whatever the folder, a library error (a
    // note of another kind or of a later version, a copy missing); 0 when it can be tried.
    int32_t Error = 0;
};

// "Rescued tracks/" in folder (which ends with a separator).
QString RescueFolderIn(const QString &folder);
// The disks the rescue folders' parents (the data folder, the settings' folder) are on, taken
// when the program starts: a parent found later on another disk is the bare mount point of a
// disk pulled since, and nothing is made or written under it then, rescue copies or caches
// (KvLibNav6/KvFolderDisk.h, FolderDiskWritable). Each start takes them anew.
void KnowRescueFolderDisks(const QStringList &rescueFolders);
// Whether a rescue copy may go to that rescue folder: it is there, or the folder it would be
// made in is, on the disk it was on at the start (never in the mount point of a disk that is
// away: the copy would be hidden under the disk once it is back). Says nothing of room or the
// right to write: the copy's own write tells that. Any thread.
bool RescueFolderPossible(const QString &rescueFolder);
// A name for a rescue copy of own in rescueFolder, the folder made if need be; empty when the
// folder may not take a copy (RescueFolderPossible) or could not be made. Looks at and writes in
// that folder: run off the window's thread (TFolderWork), as it may hang. Any thread.
QString ReadyRescueCopyName(const QString &rescueFolder, const QString &own);
// The copy goes: its note first (a copy without its note is none), then the copy with the
// journal beside it. false with err when any of them stays (a folder that may not be written).
bool RemoveRescueCopy(const QString &copy, int32_t &err);
// The note of copy, naming own (recorded to ownDevice, when Known) and the points the copy
// holds at least; true once it is on disk. A copy kept while its recording runs
// (navenv/RescueJournal.h) holds more: those of the journal beside it. Any thread.
bool WriteRescueNote(const QString &copy, const QString &own, const TFolderDevice &ownDevice, int32_t points);
// The rescue copies in those folders, those that cannot be taken in with their Error. A note
// whose copy is gone after its own file was written whole (a run ended between the two
// removals) is removed, not listed.
std::vector<TRescueCopy> FindRescueCopies(const QStringList &rescueFolders);

// Whether the note's own file may be written at all: a track file (".trk", not a link) right in
// tracksFolder, the one folder recordings are written to. A note is only a file beside the
// data, which a synced, shared or carried data folder brings from anywhere: it must not
// choose which of the user's files a start replaces.
bool IsRecordingFile(const QString &own, const QString &tracksFolder);

// A new file, named as a recording's ("<n>.trk", the lowest number free) when base is empty,
// else "<base>.trk", "<base> (1).trk", ...: created empty and atomically, so no two callers get
// the same name, and never one of reserved (the own files of rescue copies that wait, which
// must find their name free). Empty with err when none could be made (NotFound: no folder).
QString CreateTrackFile(const QString &folder, const QString &base, const QStringList &reserved, int32_t &err);

// Whether the copy's own file (on whatever disk) holds the copy's earlier points, one at least:
// its folder is the recording's then, though its disk is known by another name now (a disk
// whose id could not be read, a share mounted from another source) or the note has none.
bool OwnHoldsEarlierPointsOf(const TRescueCopy &copy);

enum class TRescueTakeIn {
    Written,     // a file (Into) holds every point of the copy now
    AlreadyIn,   // the own file held every point of the copy already: nothing was written
    Unreadable,  // the copy does not read whole: it stays, nothing was written
    NotWritten,  // the file could not be written (err): the copy stays for another try
};
// The copy written into its own file (whose folder is there), and removed once it is. Only an
// own file that is absent, or that holds this track's earlier points (a prefix of the copy's:
// what reached it before its folder went or its disk filled), is written; one that holds them
// all already (the copy's points and maybe later ones: its recording caught up before the
// copy could go) is left as it is and the copy only goes; one that holds anything else, or
// that a recording writes (busy), stays as it is and the copy goes under a free name beside it
// (never one of reserved). into: the file that holds the copy's points. err, when Written or
// AlreadyIn: 0, or why the copy, needed no more, stays (RemoveRescueCopy).
TRescueTakeIn TakeInRescueCopy(const TRescueCopy &copy, const QStringList &busy, const QStringList &reserved,
                               QString &into, int32_t &err);
