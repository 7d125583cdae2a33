// A folder replaced whole or not at all, also across a power cut: its new contents are built
// in "<folder>.new" beside it; once they are complete, every file and folder of the copy is
// put on disk and a journal "<folder>.swap" listing each file with its checksum is written
// and put on disk too. From then on the swap goes forward: the old folder moves aside to
// "<folder>.old", the copy takes its place, and the folder that holds them is put on disk
// after each rename, so the disk never keeps a later step without an earlier one.
// RecoverFolderSwap turns whatever a kill or a power cut left into the old folder (no
// journal, or one cut short) or the new one (a whole journal and a copy that matches it).
// Qt Core and the standard library only: the update program builds this file as well.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace folderswap {

// Called at the named points of a swap ("staged", "swapping", "swapped"); a test's hook
// may end the process there.
using TStepHook = void (*)(const char *step);

// What the swap asks of the disk, one call a step; the system's by default, a test's to
// see what a power cut between two steps leaves. False on failure, Reason() then says why.
class IFileSystem {
public:
    enum class TKind { None, File, Folder, Other };  // Other: a link, copied as it is

    virtual ~IFileSystem() = default;
    virtual TKind Kind(const QString &path) = 0;
    // The names in folder, sorted.
    virtual bool Entries(const QString &folder, QStringList &names) = 0;
    virtual bool Read(const QString &file, QByteArray &data) = 0;
    virtual bool Sha256(const QString &file, QByteArray &hex) = 0;
    // Creates or replaces file; nothing is synced.
    virtual bool Write(const QString &file, const QByteArray &data) = 0;
    virtual bool Copy(const QString &from, const QString &to) = 0;
    virtual bool MakeFolder(const QString &folder) = 0;
    virtual bool Rename(const QString &from, const QString &to) = 0;
    // A file, a link or an empty folder.
    virtual bool Remove(const QString &path) = 0;
    virtual bool SyncFile(const QString &file) = 0;
    // The folder's entries: what was created, renamed or removed in it.
    virtual bool SyncFolder(const QString &folder) = 0;
    virtual QString Reason() const = 0;
};

IFileSystem &SystemFileSystem();

QString StagingFolder(const QString &folder);

// Completes a swap whose journal was written whole and whose copy matches it, or drops a
// staging that never got one. Safe to call at any time nothing else works on the folder;
// True when the folder is as one of the two states left it (old or new), False with a
// message when a step failed.
bool RecoverFolderSwap(const QString &folder, QString &error, IFileSystem &fs = SystemFileSystem());

// A fresh staging folder holding a copy of folder's files (none when folder does not exist).
bool BeginFolderSwap(const QString &folder, QString &error, IFileSystem &fs = SystemFileSystem());

// Puts the staging folder in place of folder and removes the old copy. A failure before the
// swap leaves folder as it was and the staging dropped.
bool CommitFolderSwap(const QString &folder, QString &error, TStepHook hook = nullptr,
                      IFileSystem &fs = SystemFileSystem());

// Drops the staging folder: folder stays as it was.
void DiscardFolderSwap(const QString &folder, IFileSystem &fs = SystemFileSystem());

}  // namespace folderswap
