// What the companion programs share: their lock, their folders and their command line.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstdint>
#include <memory>
#include <vector>

class QFile;
class QLockFile;

namespace companion {

// The lock "{GUID}1" in the runtime folder, held while the program runs; nullptr when
// another instance holds it.
std::unique_ptr<QLockFile> TakeLock(const QString &productGuid);

// What the program refused and why, one line a refusal, for the program that started it to
// show its user: written whole to the file KORVANE_COMPANION_REPORT names (nothing without it).
void WriteReport(const QStringList &lines);

// A folder from the environment variable, else the default.
QString FolderFrom(const char *variable, const QString &fallback);

// The value after a switch ("-lang nl-NL" gives "nl-NL"); empty when absent.
QString SwitchValue(const QStringList &args, const QString &name);

// Opens a file that came from outside (an update package's, a chart set's to install) read-only
// as the core library opens every outside file (its judgement, platform/RegularDescriptor.h):
// a pipe or a device under a file's name would keep the companion, and the program waiting
// for it, waiting for ever. maxBytes -1: any size. err: that judgement's KvErr value.
bool OpenOutside(const QString &name, QFile &file, qint64 maxBytes, int32_t &err);
// Why such a file was not opened, to follow its name ("is missing.", "is not a file but …").
QString RefusalText(int32_t err);

// One file of a copy as it was judged: its path, its length and what tells a change of it
// (its identity and time), so that the copy takes what was judged and nothing else.
struct TJudgedFile {
    QString Path;
    qint64 Length = 0;
    quint64 Device = 0, Inode = 0;
    qint64 ModifiedNs = 0;
};

// Whether source's files (recursively) can be copied into targetFolder's file system, judged
// before a byte is copied: each is opened by OpenOutside with at most maxBytes (-1: any
// size), so a pipe, device or socket among them or a larger file is refused, and their
// lengths together must fit the free space there. False with a message naming the file, or
// the space needed and free; true with every file as judged.
bool JudgeCopy(const QString &source, const QString &targetFolder, qint64 maxBytes, std::vector<TJudgedFile> &files,
               QString &error);

// Hears "file" between two files of a copy.
using TCopyHook = void (*)(const char *step);

// Copies the judged files of source into target (the same relative paths), each to the
// length judged and no further. A file whose length, identity or time changed between the
// judgement and the end of the whole copy (a copy or a download still under way, a file
// replaced by rename), or a file added to or gone from source meanwhile, ends the copy: False
// with a message naming it.
bool CopyFolder(const QString &source, const QString &target, const std::vector<TJudgedFile> &files,
                QString &error, TCopyHook hook = nullptr);

// Removes a file, a link (not what it points to) or a folder with everything in it, the
// folder's own file last named last after all else, so that a removal cut short still has it.
// hook hears step once, after the first entry is gone. False when something stays.
bool RemoveTree(const QString &path, TCopyHook hook = nullptr, const char *step = nullptr,
                const QString &last = QString());

// A hidden name beside folder, "<parent>/.<name><suffix>", for the work on it: every listing
// of chart sets, packages and charts passes over hidden names.
QString BesideName(const QString &folder, const char *suffix);
// Where a folder waits while RemoveWhole removes it: its BesideName ".removed".
QString RemovalName(const QString &folder);

// Removes folder so that a cut at any point (a kill, a power cut) leaves it either whole
// under its name or gone from it: it is renamed to its removal name first, then removed
// there; ClearRemovals clears what a cut left. hook hears asideStep once it is renamed and
// clearingStep after its first entry went; last as RemoveTree's. False with a message when
// it could not be renamed (it is then whole where it was).
bool RemoveWhole(const QString &folder, QString &error, TCopyHook hook = nullptr, const char *asideStep = nullptr,
                 const char *clearingStep = nullptr, const QString &last = QString());

// Completes the removals a cut left in parent (whatever lies under a removal name). What
// cannot be removed stays hidden, in nobody's way, for the next run to try again.
void ClearRemovals(const QString &parent);

}  // namespace companion
