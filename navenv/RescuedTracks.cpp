#include "navenv/RescuedTracks.h"

#include "base/files/KvFiles.h"
#include "base/kvlib/KvLib.h"
#include "base/kvlib/KvStrings.h"
#include "base/waypoints/KvWaypoints.h"

#include <KvLibNav6/KvErrorCodes.h>
#include <KvLibNav6/KvFolderDisk.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

#include <algorithm>
#include <cstring>
#include <sys/stat.h>
#include <mutex>

namespace {

const QString FolderName = QStringLiteral("Rescued tracks/");
const QString NoteSuffix = QStringLiteral(".rescued");
// The first line of every note: what the file is, for the reader and for anyone who finds it.
const QByteArray NoteKind = "Marivo rescued track";
// A note is a few lines; anything larger is none of ours.
constexpr qint64 MaxNoteBytes = 64 * 1024;

// "<own's name>.trk" in folder, or "<own's name> (2).trk", ...: a name no copy or note has.
QString FreeCopyName(const QString &folder, const QString &own) {
    const QString base = QFileInfo(own).completeBaseName();
    for (int n = 1;; ++n) {
        const QString name = n == 1 ? base : QStringLiteral("%1 (%2)").arg(base).arg(n);
        const QString copy = folder + name + QStringLiteral(".trk");
        if (!QFileInfo::exists(copy) && !QFileInfo::exists(copy + NoteSuffix)) return copy;
    }
}

}  // namespace

bool TFolderDevice::SameAs(const TFolderDevice &other) const {
    return FolderDiskSame(TFolderDiskRec{Known, Device, FileSystem}, StrW(Name),
                          TFolderDiskRec{other.Known, other.Device, other.FileSystem}, StrW(other.Name));
}

TFolderDevice FolderDevice(const QString &folder) {
    TFolderDiskRec disk;
    TNavPtr<IStrW> name(StrWCreate(nullptr, 0));
    FolderDiskGet(StrW(folder), disk, name.get());
    return TFolderDevice{disk.Known, disk.Device, disk.FileSystem, StrWToWide(name->GetRec())};
}

namespace {

// The note is in place whole or not at all, and on disk before the caller counts the copy kept.
bool WriteNote(const QString &copy, const QString &own, const TFolderDevice &ownDevice, int32_t points) {
    QByteArray text = NoteKind + '\n';
    text += "Version=" + QByteArray::number(RescueNoteVersion) + '\n';
    text += "File=" + own.toUtf8() + '\n';
    text += "Copy=" + QFileInfo(copy).fileName().toUtf8() + '\n';
    text += "Points=" + QByteArray::number(points) + '\n';
    if (ownDevice.Known) {
        text += "Device=" + QByteArray::number(ownDevice.Device) + '\n';
        text += "FileSystem=" + QByteArray::number(ownDevice.FileSystem) + '\n';
        // The name that stays with the disk; a reader without it judges by the numbers.
        if (!ownDevice.Name.isEmpty()) text += "Disk=" + ownDevice.Name.toUtf8() + '\n';
    }
    text += "Written=" + QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toUtf8() + '\n';
    QSaveFile note(copy + NoteSuffix);
    return note.open(QIODevice::WriteOnly) && note.write(text) == text.size() && note.commit();
}

// The note's copy and own file; Error tells a note that is none of ours or of a later version.
TRescueCopy ReadNote(const QString &noteFile) {
    TRescueCopy copy;
    copy.Note = noteFile;
    copy.Copy = noteFile.chopped(NoteSuffix.size());
    QFile f;
    copy.Error = OpenOutsideFile(noteFile, f, MaxNoteBytes);
    if (copy.Error != KvErr::Ok) return copy;
    const QList<QByteArray> lines = f.readAll().split('\n');
    if (lines.isEmpty() || lines.front().trimmed() != NoteKind) {
        copy.Error = KvErr::BadFormat;
        return copy;
    }
    int version = -1;
    for (const QByteArray &line : lines) {
        const qsizetype at = line.indexOf('=');
        if (at <= 0) continue;
        const QByteArray key = line.left(at);
        const QString value = QString::fromUtf8(line.mid(at + 1));
        if (key == "Version") version = value.toInt();
        else if (key == "File") copy.Own = value;
        else if (key == "Copy" && !value.contains(u'/')) copy.Copy = QFileInfo(noteFile).dir().filePath(value);
        else if (key == "Points") copy.Points = value.toInt();
        else if (key == "Device") copy.OwnDevice.Device = value.toULongLong(&copy.OwnDevice.Known);
        else if (key == "FileSystem") copy.OwnDevice.FileSystem = value.toULongLong();
        else if (key == "Disk") copy.OwnDevice.Name = value;
    }
    if (version > RescueNoteVersion) copy.Error = KvErr::BadVersion;
    else if (version < 1 || copy.Own.isEmpty() || !QFileInfo(copy.Own).isAbsolute() || copy.Points < 0)
        copy.Error = KvErr::BadFormat;
    return copy;
}

// The copy's removal and the note's are two steps: a run that ended between them leaves the
// note of a copy whose own file holds its points.
bool AlreadyTakenIn(const TRescueCopy &copy) {
    TTrackFileInfo info;
    int32_t err = 0;
    NavTrackGetFileInfo(copy.Own, info, err);
    return err == KvErr::Ok && info.PointCount == copy.Points;
}

}  // namespace

bool WriteRescueNote(const QString &copy, const QString &own, const TFolderDevice &ownDevice, int32_t points) {
    return WriteNote(copy, own, ownDevice, points);
}

bool RemoveRescueCopy(const QString &copy, int32_t &err) {
    err = KvErr::Ok;
    const QString note = copy + NoteSuffix;
    if (!QFile::remove(note) && QFileInfo::exists(note)) {
        err = KvErr::AccessDenied;
        return false;
    }
    // The library lets the journal go with the file, and no track it holds writes either again.
    NavTrackDeleteFile(copy, err);
    return err == KvErr::Ok;
}

QString RescueFolderIn(const QString &folder) {
    return folder + FolderName;
}

void KnowRescueFolderDisks(const QStringList &rescueFolders) {
    for (const QString &rescueFolder : rescueFolders)
        FolderDiskKnow(StrW(QFileInfo(QDir::cleanPath(rescueFolder)).absolutePath()));
}

// Made only where its parent is, on its disk: a folder made in the mount point of a disk that
// is away would be hidden under that disk once it is back.
bool RescueFolderPossible(const QString &rescueFolder) {
    const QFileInfo folder(QDir::cleanPath(rescueFolder));
    if (!FolderDiskWritable(StrW(folder.absolutePath()))) return false;
    return folder.isDir() || (!folder.exists() && QFileInfo(folder.absolutePath()).isDir());
}

QString ReadyRescueCopyName(const QString &rescueFolder, const QString &own) {
    if (!RescueFolderPossible(rescueFolder)) return {};
    if (!QFileInfo(rescueFolder).isDir() && !QDir().mkdir(rescueFolder)) return {};
    return FreeCopyName(rescueFolder, own);
}

std::vector<TRescueCopy> FindRescueCopies(const QStringList &rescueFolders) {
    std::vector<TRescueCopy> copies;
    for (const QString &folder : rescueFolders) {
        QStringList notes;
        FindFilesA(folder, QStringLiteral("*.trk") + NoteSuffix, false, notes);
        for (const QString &note : notes) {
            TRescueCopy copy = ReadNote(note);
            if (copy.Error == KvErr::Ok && !QFileInfo(copy.Copy).isFile()) {
                if (AlreadyTakenIn(copy)) {
                    QFile::remove(note);
                    continue;
                }
                copy.Error = KvErr::NotFound;
            }
            copies.push_back(std::move(copy));
        }
    }
    return copies;
}

bool IsRecordingFile(const QString &own, const QString &tracksFolder) {
    const QFileInfo file(own);
    if (!file.isAbsolute() || !own.endsWith(QStringLiteral(".trk"), Qt::CaseInsensitive) || file.isSymLink())
        return false;
    if (file.exists() && !file.isFile()) return false;
    // By the names as written ("Tracks/../x.trk" is not in it), and, where both are there, by
    // the folders they lead to (a data folder named through a link).
    const QString folder = QDir::cleanPath(file.absolutePath());
    const QString tracks = QDir::cleanPath(QFileInfo(tracksFolder).absoluteFilePath());
    if (folder == tracks) return true;
    const QString real = QFileInfo(folder).canonicalFilePath();
    return !real.isEmpty() && real == QFileInfo(tracks).canonicalFilePath();
}

QString CreateTrackFile(const QString &folder, const QString &base, const QStringList &reserved, int32_t &err) {
    if (!QFileInfo(folder).isDir()) {
        err = KvErr::NotFound;
        return {};
    }
    const QDir dir(folder);
    for (int n = base.isEmpty() ? 1 : 0; n < 100000; ++n) {
        const QString name = n == 0           ? base
                             : base.isEmpty() ? QString::number(n)
                                              : QStringLiteral("%1 (%2)").arg(base).arg(n);
        const QString file = dir.absoluteFilePath(name + QStringLiteral(".trk"));
        if (reserved.contains(file, Qt::CaseInsensitive)) continue;
        QFile f(file);
        // NewOnly creates atomically: two callers never get the same name.
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            f.close();
            err = KvErr::Ok;
            return file;
        }
        if (!QFileInfo::exists(file) && !QFileInfo(file).isSymLink()) {
            err = f.error() == QFileDevice::PermissionsError ? KvErr::AccessDenied : KvErr::WriteFailed;
            return {};
        }
    }
    err = KvErr::AlreadyExists;
    return {};
}

namespace {

enum class TOwnHolds { Earlier, All, Other };

// What the own file holds of the copy: nothing or the same recording's earlier points (an own
// file that holds no point, a recording whose disk was full from its start, is such a
// beginning as well), every point of it (with maybe later ones), or anything else (a file a
// recording writes is another's, whatever it holds).
TOwnHolds OwnHolds(const QString &own, INavTrack &copy, const QStringList &busy) {
    if (busy.contains(own, Qt::CaseInsensitive)) return TOwnHolds::Other;
    const QFileInfo file(own);
    if (!file.exists() && !file.isSymLink()) return TOwnHolds::Earlier;
    if (!file.isFile() || file.isSymLink()) return TOwnHolds::Other;
    int32_t err = 0;
    TNavPtr<INavTrack> held(NavTrackCreateFromFile(own, err, false));
    if (!held || err != KvErr::Ok) return TOwnHolds::Other;
    const int32_t common = std::min(held->GetPointCount(), copy.GetPointCount());
    for (int32_t i = 0; i < common; ++i) {
        const TTrackPoint *a = held->GetPoint(i), *b = copy.GetPoint(i);
        if (!a || !b || a->Time != b->Time || a->Lat != b->Lat || a->Lon != b->Lon) return TOwnHolds::Other;
    }
    return held->GetPointCount() >= copy.GetPointCount() && copy.GetPointCount() > 0 ? TOwnHolds::All
                                                                                   : TOwnHolds::Earlier;
}

}  // namespace

bool OwnHoldsEarlierPointsOf(const TRescueCopy &copy) {
    // Each state of the two files is read once: a copy waits for its disk for days, looked at
    // every second.
    struct TRefused {
        qint64 OwnSize = -1, OwnTime = -1, CopySize = -1;
        bool operator==(const TRefused &) const = default;
    };
    static std::mutex lock;
    static QHash<QString, TRefused> refused;
    const QFileInfo own(copy.Own), kept(copy.Copy);
    if (!own.isFile() || own.isSymLink() || !kept.isFile()) return false;
    const TRefused now{own.size(), own.lastModified().toMSecsSinceEpoch(), kept.size()};
    {
        std::lock_guard<std::mutex> hold(lock);
        if (refused.value(copy.Note) == now) return false;
    }
    int32_t err = 0;
    TNavPtr<INavTrack> track(NavTrackCreateFromFile(copy.Copy, err, false));
    // A file of no point tells nothing of whose it is.
    int32_t held = 0;
    const bool holds = track && err == KvErr::Ok && NavTrackFileHoldsEarlierPoints(StrW(copy.Own), track.get(), held) &&
                       held > 0;
    if (!holds) {
        std::lock_guard<std::mutex> hold(lock);
        refused.insert(copy.Note, now);
    }
    return holds;
}

TRescueTakeIn TakeInRescueCopy(const TRescueCopy &copy, const QStringList &busy, const QStringList &reserved,
                               QString &into, int32_t &err) {
    err = KvErr::Ok;
    into.clear();
    TNavPtr<INavTrack> track(NavTrackCreateFromFile(copy.Copy, err, false));
    // Only the copy as it was written is taken in: a part of it would replace the points the
    // own file still holds. A copy kept while its recording ran has the points of its journal
    // after those its note counts.
    if (!track || err != KvErr::Ok || track->IsCut() || track->GetPointCount() < copy.Points) {
        if (err == KvErr::Ok) err = KvErr::BadFormat;
        return TRescueTakeIn::Unreadable;
    }
    QString file = copy.Own;
    bool made = false;
    const TOwnHolds held = OwnHolds(copy.Own, *track, busy);
    if (held == TOwnHolds::All) {
        track.reset();
        into = copy.Own;
        RemoveRescueCopy(copy.Copy, err);
        return TRescueTakeIn::AlreadyIn;
    }
    if (held == TOwnHolds::Other) {
        // The name is taken by another track (a recording of a run in between, a file of the
        // skipper's): both are kept, the copy beside it.
        const QFileInfo own(copy.Own);
        file = CreateTrackFile(own.absolutePath(), own.completeBaseName(), reserved, err);
        if (file.isEmpty()) return TRescueTakeIn::NotWritten;
        made = true;
    }
    NavTrackSaveToFile(track.get(), file, err);
    if (err != KvErr::Ok && err != KvErr::NotDurable) {
        // The empty file made for it would be taken for a track that holds nothing.
        if (made) QFile::remove(file);
        return TRescueTakeIn::NotWritten;
    }
    track.reset();
    into = file;
    RemoveRescueCopy(copy.Copy, err);
    return TRescueTakeIn::Written;
}
