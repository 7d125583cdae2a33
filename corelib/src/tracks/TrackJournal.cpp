#include "tracks/TrackJournal.h"

#include "platform/DiskSync.h"
#include "platform/RegularFile.h"
#include "tracks/TrackFile.h"

#include "KvLibNav6/KvErrorCodes.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv::trk {

namespace {

// A journal line is some forty bytes: a longer one is damage, and is skipped without being
// held whole.
constexpr qint64 MaxJournalLineBytes = 256;
constexpr qint64 JournalBlockBytes = 1 << 20;

// The first byte after the zeros that begin [at, stop).
const char *AfterZeros(const char *at, const char *stop) {
    static const char zeros[4096] = {};
    while (stop - at >= qsizetype(sizeof zeros) && std::memcmp(at, zeros, sizeof zeros) == 0) at += sizeof zeros;
    while (at < stop && *at == '\0') ++at;
    return at;
}

// One field of a line and the space after it (the line's end after the last).
template <class T>
bool Field(const char *&at, const char *end, T &value, bool last) {
    const std::from_chars_result r = std::from_chars(at, end, value);
    if (r.ec != std::errc()) return false;
    at = r.ptr;
    if (last) return at == end;
    if (at == end || *at != ' ') return false;
    ++at;
    return true;
}

// One complete line; false for a line that does not read.
bool ParseLine(QByteArrayView line, int32_t &index, TTrackPoint &p) {
    const char *at = line.data(), *const end = at + line.size();
    return Field(at, end, index, false) && Field(at, end, p.Time, false) && Field(at, end, p.Lat, false) &&
           Field(at, end, p.Lon, true) && index >= 0 && ValidPoint(p);
}

QByteArray Path(const QString &trackFile) {
    return QFile::encodeName(JournalName(trackFile));
}

int32_t ErrorOfErrno(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return KvErr::NotFound;  // the folder went away
    case ENOSPC:
    case EDQUOT:
        return KvErr::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
        return KvErr::AccessDenied;
    default:
        return KvErr::WriteFailed;
    }
}

// Where the last line of the journal ends (after its '\n', or a zero a power cut left);
// 0 when there is none, -1 when the journal cannot be read.
int64_t LastLineEnd(int fd, int64_t size) {
    char block[4096];
    for (int64_t to = size; to > 0;) {
        const int64_t from = std::max<int64_t>(0, to - int64_t(sizeof block));
        const ssize_t n = ::pread(fd, block, size_t(to - from), off_t(from));
        if (n != ssize_t(to - from)) return -1;
        for (int64_t i = to - from - 1; i >= 0; --i)
            if (block[i] == '\n' || block[i] == '\0') return from + i + 1;
        to = from;
    }
    return 0;
}

int64_t JournalNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

const int64_t MaxJournalPoints = MaxPoints;
const int64_t MaxJournalBytes = MaxJournalPoints * MaxWrittenLineBytes;

QString JournalName(const QString &trackFile) {
    return trackFile + QStringLiteral(".journal");
}

TJournalWriter::TJournalWriter() = default;

TJournalWriter::~TJournalWriter() {
    Close();
}

int32_t TJournalWriter::Open(const QString &trackFile) {
    // Read as well: the tail of an earlier writer's last line is looked for.
    FFd = ::open(Path(trackFile).constData(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (FFd < 0) return ErrorOfErrno(errno);
    // Held while the program lives: readers leave a live journal in place.
    ::flock(FFd, LOCK_EX | LOCK_NB);
    FPath = trackFile;
    FLines = 0;
    FUnsynced = false;
    FFolderSynced = false;
    FSyncError = KvErr::Ok;
    FPending.clear();
    FRewrite = false;
    // A journal of an earlier writer may end in a line a full disk or a kill cut short: it is
    // cut off after its last line end before the next line, not ended, or a line cut inside
    // its last number would read as a point that was never recorded.
    const off_t size = ::lseek(FFd, 0, SEEK_END);
    FEnd = size > 0 ? LastLineEnd(FFd, int64_t(size)) : 0;
    FTailCut = size > 0 && FEnd != int64_t(size);
    return KvErr::Ok;
}

int32_t TJournalWriter::WriteLine(const char *line, int size) {
    // What a failed line left goes first: cut off where its start is known, else ended.
    if (FTailCut && FEnd >= 0 && ::ftruncate(FFd, off_t(FEnd)) == 0) FTailCut = false;
    char ended[100];
    const bool prefix = FTailCut;
    if (prefix) {
        ended[0] = '\n';
        std::memcpy(ended + 1, line, size_t(size));
        line = ended;
        ++size;
    }
    // One write a line: what the kernel has taken survives the program being killed. A full
    // disk may take only part of it; the rest is tried once more for the reason.
    ssize_t done = 0;
    int error = 0;
    while (done < size) {
        const ssize_t n = ::write(FFd, line + done, size_t(size - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        done += n;
    }
    if (done == size) {
        FTailCut = false;
        FEnd = FEnd >= 0 && !prefix ? FEnd + size : int64_t(::lseek(FFd, 0, SEEK_CUR));
        if (FPending.isEmpty()) FPendingAt = FEnd - size;
        FPending.append(line, size);
        return KvErr::Ok;
    }
    if (prefix && done > 0) {
        // The old tail has its line end now; what follows it is this line's part.
        const off_t end = ::lseek(FFd, 0, SEEK_CUR);
        if (end >= 0) FEnd = int64_t(end) - (done - 1);
        FTailCut = false;
        done -= 1;
    }
    if (done > 0) FTailCut = true;
    if (FTailCut && FEnd >= 0 && ::ftruncate(FFd, off_t(FEnd)) == 0) FTailCut = false;
    return ErrorOfErrno(error);
}

bool TJournalWriter::Append(const QString &trackFile, int32_t index, const TTrackPoint &p,
                            int32_t &err) {
    err = KvErr::Ok;
    if (FFd >= 0 && FPath != trackFile) Close();
    if (FFd < 0 && (err = Open(trackFile)) != KvErr::Ok) return false;
    char line[96];
    const int n = std::snprintf(line, sizeof line, "%d %.17g %d %d\n", int(index), p.Time, int(p.Lat), int(p.Lon));
    if (n <= 0 || n > MaxWrittenLineBytes || index < 0 || !ValidPoint(p)) {
        err = KvErr::InvalidArgument;
        return false;
    }
    // A point past what a track file holds could reach no file: a reader skips its line.
    if (index >= MaxPoints) {
        err = KvErr::OutOfRange;
        return false;
    }
    // A reader refuses a journal past the bound: a line there would be lost with all before it.
    // The points wait in memory, told as a write that failed, for the next whole save.
    if (FEnd < 0 || FTailCut || FEnd + n + 1 > MaxJournalBytes) {
        const off_t size = ::lseek(FFd, 0, SEEK_END);
        if (size < 0 || int64_t(size) + n + 1 > MaxJournalBytes) {
            err = KvErr::OutOfRange;
            return false;
        }
    }
    if ((err = WriteLine(line, n)) != KvErr::Ok) return false;
    if (!FUnsynced) FUnsyncedSinceMs = JournalNowMs();
    FUnsynced = true;
    if (++FLines % SyncEveryLines == 0) {
        err = Sync();
        return true;
    }
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) return true;
    if (!FSyncTimer) {
        FSyncTimer = std::make_unique<QTimer>();
        FSyncTimer->setSingleShot(true);
        FSyncTimer->setInterval(SyncAfterMs);
        QObject::connect(FSyncTimer.get(), &QTimer::timeout, [this] { Sync(); });
    }
    // Counted from the oldest line not on disk: a boat that stops still has its last
    // points on disk within the interval.
    if (!FSyncTimer->isActive()) FSyncTimer->start();
    return true;
}

int32_t TJournalWriter::Begin(const QString &trackFile) {
    if (FFd >= 0 && FPath == trackFile) return KvErr::Ok;
    Close();
    return Open(trackFile);
}

bool TJournalWriter::Rewrite() {
    // The same bytes at the same place: a write that fails midway leaves the journal as it was.
    const int flags = ::fcntl(FFd, F_GETFL);
    if (flags < 0 || ::fcntl(FFd, F_SETFL, flags & ~O_APPEND) != 0) return false;
    qsizetype done = 0;
    while (done < FPending.size()) {
        const ssize_t n = ::pwrite(FFd, FPending.constData() + done, size_t(FPending.size() - done),
                                   off_t(FPendingAt + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += n;
    }
    const int error = errno;
    ::fcntl(FFd, F_SETFL, flags);
    errno = error;
    return done == FPending.size();
}

int32_t TJournalWriter::Sync() {
    if (FSyncTimer) FSyncTimer->stop();
    if (FFd < 0 || !FUnsynced) return FSyncError = KvErr::Ok;
    errno = 0;
    // A sync that failed may have left the lines' pages counted as written though the disk
    // never got them, and a later sync that succeeds says nothing of them: they are written
    // again first.
    if (FRewrite && !Rewrite()) return FSyncError = ErrorOfErrno(errno);
    if (!SyncFileData(FFd)) {
        FRewrite = true;
        return FSyncError = ErrorOfErrno(errno);
    }
    FRewrite = false;
    FPending.clear();
    // A new journal's name lives in its folder: without it the synced lines are not found. A
    // folder that cannot be synced has every line written all the same.
    if (!FFolderSynced) FFolderSynced = SyncFolder(QFileInfo(FPath).absolutePath());
    if (!FFolderSynced) return FSyncError = KvErr::NotDurable;
    FUnsynced = false;
    return FSyncError = KvErr::Ok;
}

void TJournalWriter::Discard(const QString &trackFile) {
    // Removed before the lock goes: no reader finds an unlocked journal of a recording.
    RemoveJournal(trackFile);
    if (FPath != trackFile) RemoveJournal(FPath);
    FUnsynced = false;  // nothing left worth a sync
    FTailCut = false;
    Close();
}

bool TJournalWriter::SyncDue() const {
    return FFd >= 0 && FUnsynced && (FSyncError != KvErr::Ok || JournalNowMs() - FUnsyncedSinceMs >= SyncAfterMs);
}

bool TJournalWriter::InPlace() const {
    if (FFd < 0) return true;
    struct stat open {}, named {};
    if (::fstat(FFd, &open) != 0) return false;
    if (::stat(Path(FPath).constData(), &named) != 0) return false;
    return open.st_nlink > 0 && open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

void TJournalWriter::Close() {
    if (FFd >= 0) {
        if (FTailCut && FEnd >= 0) ::ftruncate(FFd, off_t(FEnd));
        Sync();
        ::close(FFd);
    }
    if (FSyncTimer) FSyncTimer->stop();
    FFd = -1;
    FPath.clear();
    FTailCut = false;
    FSyncError = KvErr::Ok;
}

TJournal ReadJournal(const QString &trackFile, int32_t have) {
    TJournal j;
    // A pipe or device under the journal's name is never opened: its open would wait for a
    // writer. A long passage recorded without a save makes a large journal, and its points
    // are the skipper's: up to what a recording writes it is read, in blocks, one bounded
    // line at a time; a larger file is none a recording wrote, and is left unread.
    QFile f;
    const QString name = JournalName(trackFile);
    const int32_t opened = OpenRegularFile(name, f, MaxJournalBytes);
    if (opened == KvErr::OutOfRange) {
        j.Exists = true;
        j.RefusedBytes = std::max<int64_t>(QFileInfo(name).size(), MaxJournalBytes + 1);
        return j;
    }
    if (opened != KvErr::Ok) return j;
    j.Exists = true;
    j.Live = ::flock(f.handle(), LOCK_EX | LOCK_NB) != 0;
    int32_t next = have;
    QByteArray line;             // the current line, up to MaxJournalLineBytes of it
    qint64 lineBytes = 0;        // and its whole length, also what was not kept
    // One line ended by a line end, a zero, or the end of the data (dataEnd); text is the
    // line as kept.
    const auto endLine = [&](QByteArrayView text, char end, bool dataEnd) {
        const qint64 bytes = lineBytes;
        lineBytes = 0;
        // A zero is a byte the disk lost; the end of the data is no line end either.
        if (dataEnd || end != '\n') {
            j.SkippedBytes += bytes + (dataEnd ? 0 : 1);
            return;
        }
        if (bytes == 0) return;
        int32_t index = 0;
        TTrackPoint p;
        if (bytes > MaxJournalLineBytes || !ParseLine(text, index, p)) {
            j.SkippedBytes += bytes + 1;
            return;
        }
        if (index < next) return;  // in the track file already, or a line twice
        // No more points than a track file holds, those of the file with them: a recording
        // writes none past them.
        if (int64_t(have) + int64_t(j.Points.size()) >= MaxJournalPoints) {
            j.SkippedBytes += bytes + 1;
            return;
        }
        // Past a gap (lines the disk lost) the points still belong to this recording.
        if (index > next) j.Gap = true;
        j.Points.push_back(p);
        next = index + 1;
    };
    QByteArray block(JournalBlockBytes, Qt::Uninitialized);
    // Never past the bound, whatever a live recording appends meanwhile.
    for (qint64 left = MaxJournalBytes; left > 0;) {
        const qint64 n = f.read(block.data(), std::min<qint64>(block.size(), left));
        if (n <= 0) break;
        left -= n;
        const char *at = block.constData(), *const stop = at + n;
        // The block's next line end, looked for once however many zeros come before it.
        const char *newline = nullptr;
        while (at < stop) {
            if (lineBytes == 0 && *at == '\0') {
                // A block a power cut left, taken at once: each zero ends an empty line.
                const char *data = AfterZeros(at, stop);
                j.SkippedBytes += data - at;
                at = data;
                continue;
            }
            if (!newline || newline < at) {
                const void *found = std::memchr(at, '\n', size_t(stop - at));
                newline = found ? static_cast<const char *>(found) : stop;
            }
            const void *zero = std::memchr(at, '\0', size_t(newline - at));
            const char *end = zero ? static_cast<const char *>(zero) : newline;
            if (lineBytes == 0 && end != stop) {
                // A whole line inside the block is read where it lies.
                lineBytes = end - at;
                endLine(QByteArrayView(at, qsizetype(std::min<qint64>(lineBytes, MaxJournalLineBytes + 1))), *end,
                        false);
                at = end + 1;
                continue;
            }
            if (lineBytes == 0) line.clear();
            if (lineBytes < MaxJournalLineBytes + 1)
                line.append(at, qsizetype(std::min<qint64>(end - at, MaxJournalLineBytes + 1 - lineBytes)));
            lineBytes += end - at;
            if (end == stop) break;
            endLine(line, *end, false);
            at = end + 1;
        }
    }
    endLine(line, '\0', true);
    return j;
}

bool JournalToRead(const QString &trackFile) {
    const QFileInfo journal(JournalName(trackFile));
    return journal.isFile() && journal.size() <= MaxJournalBytes;
}

void RemoveJournal(const QString &trackFile) {
    if (!trackFile.isEmpty()) ::unlink(Path(trackFile).constData());
}

bool RemoveEmptyRecording(const QString &trackFile) {
    const auto empty = [&] {
        const QFileInfo file(trackFile);
        return file.isFile() && !file.isSymLink() && file.size() == 0;
    };
    if (trackFile.isEmpty() || !empty()) return false;
    // A pipe or device under the journal's name is never opened, nor taken for a journal.
    QFile journal;
    if (OpenRegularFile(JournalName(trackFile), journal) != KvErr::Ok) return false;
    // A running recorder holds its journal's lock, and no new one takes an existing file's
    // name: held here, the two are looked at again and go, the file first, so that a removal
    // cut short never leaves an empty file without the journal that tells what it is.
    const bool removed = journal.size() == 0 && ::flock(journal.handle(), LOCK_EX | LOCK_NB) == 0 && empty() &&
                         QFile::remove(trackFile);
    if (removed) RemoveJournal(trackFile);
    return removed;
}

}  // namespace kv::trk
