#include "tracks/TrackFile.h"

#include "kernel/KvInternal.h"
#include "platform/DiskSync.h"
#include "platform/RegularFile.h"

#include "KvLibNav6/KvErrorCodes.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

namespace kv::trk {

namespace {

constexpr char Magic[8] = {'K', 'V', 'T', 'R', 'K', '\r', '\n', '\x1A'};
constexpr int PointSize = 16;
// Fixed part of a version-1 header before the name.
constexpr int FixedHeader = 8 + 4 + 4 + 4 + 8 + 8 + 4 + 8 + 4 + 4 + 4 + 4;
// Names are user text; anything longer is a damaged file.
constexpr uint32_t MaxNameUnits = 4096;
// A header never claims more than this: a larger size is a damaged file.
constexpr uint32_t MaxHeaderSize = 1 << 20;
constexpr qint64 MaxPointBytes = qint64(MaxPoints) * PointSize;
// The points of a packed file the reader unpacks at most. Earlier versions bounded only the
// file, so a packed one holds more than MaxPoints; a forged count allocates no more than this.
constexpr int32_t MaxPackedPoints = 4 * MaxPoints;
constexpr qint64 MaxPackedPointBytes = qint64(MaxPackedPoints) * PointSize;
// zlib's compressBound: what deflate makes of bytes it cannot pack at all.
constexpr qint64 PackedBound(qint64 raw) {
    return raw + (raw >> 12) + (raw >> 14) + (raw >> 25) + 13;
}

class TWriter {
public:
    void Bytes(const void *p, size_t n) { FData.append(static_cast<const char *>(p), qsizetype(n)); }
    template <class T>
    void Put(T v) {
        static_assert(std::is_arithmetic_v<T>);
        Bytes(&v, sizeof v);  // little-endian hosts only, as the library's records
    }
    QByteArray FData;
};

class TReader {
public:
    TReader(const QByteArray &d) : FData(d) {}
    template <class T>
    bool Get(T &v) {
        if (FPos + qsizetype(sizeof v) > FData.size()) return false;
        std::memcpy(&v, FData.constData() + FPos, sizeof v);
        FPos += qsizetype(sizeof v);
        return true;
    }
    bool Skip(qsizetype n) {
        if (n < 0 || FPos + n > FData.size()) return false;
        FPos += n;
        return true;
    }
    qsizetype Pos() const { return FPos; }
    qsizetype Left() const { return FData.size() - FPos; }
    const char *Here() const { return FData.constData() + FPos; }

private:
    const QByteArray &FData;
    qsizetype FPos = 0;
};

uint32_t Crc(const char *p, qsizetype n) {
    uLong c = crc32(0L, Z_NULL, 0);
    while (n > 0) {
        const uInt chunk = uInt(std::min<qsizetype>(n, 1 << 30));
        c = crc32(c, reinterpret_cast<const Bytef *>(p), chunk);
        p += chunk;
        n -= chunk;
    }
    return uint32_t(c);
}

int32_t ParseHeader(TReader &r, const QByteArray &data, THeader &h, uint32_t &headerSize) {
    char magic[8];
    for (char &c : magic)
        if (!r.Get(c)) return KvErr::BadFormat;
    if (std::memcmp(magic, Magic, 8) != 0) return KvErr::BadFormat;
    uint32_t version = 0, flags = 0, nameLen = 0;
    if (!r.Get(version) || !r.Get(headerSize)) return KvErr::BadFormat;
    if (version == 0) return KvErr::BadFormat;
    if (version > FormatVersion) return KvErr::BadVersion;
    if (headerSize < uint32_t(FixedHeader + 4) || headerSize > MaxHeaderSize ||
        qsizetype(headerSize) > data.size())
        return KvErr::BadFormat;
    if (!r.Get(flags) || !r.Get(h.Start) || !r.Get(h.End) || !r.Get(h.PointCount) ||
        !r.Get(h.DistanceM) || !r.Get(h.ColorArgb) || !r.Get(h.Width) || !r.Get(h.Extra) ||
        !r.Get(nameLen))
        return KvErr::BadFormat;
    if (nameLen > MaxNameUnits || FixedHeader + 2 * qsizetype(nameLen) + 4 > qsizetype(headerSize))
        return KvErr::BadFormat;
    std::u16string name(nameLen, u'\0');
    std::memcpy(name.data(), r.Here(), 2 * size_t(nameLen));  // the name may sit unaligned
    h.Name = kv::FromUtf16(name.data(), qsizetype(name.size()));
    r.Skip(2 * qsizetype(nameLen));
    // Values of a later minor layout sit between the name and the CRC.
    if (!r.Skip(qsizetype(headerSize) - 4 - r.Pos())) return KvErr::BadFormat;
    uint32_t crc = 0;
    if (!r.Get(crc) || crc != Crc(data.constData(), qsizetype(headerSize) - 4))
        return KvErr::BadFormat;
    h.HasTimes = (flags & FlagTimes) != 0;
    h.Compressed = (flags & FlagCompressed) != 0;
    if (h.PointCount < 0 || !std::isfinite(h.Start) || !std::isfinite(h.End) ||
        !std::isfinite(h.DistanceM) || !std::isfinite(h.Width))
        return KvErr::BadFormat;
    return KvErr::Ok;
}

}  // namespace

const qint64 MaxFileBytes = qint64(MaxHeaderSize) + 4 + PackedBound(MaxPointBytes) + 4;

bool ValidPoint(const TTrackPoint &p) {
    constexpr double maxLat = M_PI / 2 * TrackPointUnitsPerRadian + 1;
    constexpr double maxLon = M_PI * TrackPointUnitsPerRadian + 1;
    return std::isfinite(p.Time) && std::fabs(double(p.Lat)) <= maxLat &&
           std::fabs(double(p.Lon)) <= maxLon;
}

namespace {

// The zlib stream inflated as far as it goes, at most limit bytes: a stream cut short gives
// what it held before the cut. False when the bytes are no zlib stream.
bool InflatePrefix(const char *packed, qsizetype size, qsizetype limit, QByteArray &out) {
    out.resize(limit);
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed));
    z.avail_in = uInt(std::min<qsizetype>(size, UINT32_MAX));
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(std::min<qsizetype>(limit, UINT32_MAX));
    int rc = Z_OK;
    while (rc == Z_OK && z.avail_out > 0 && z.avail_in > 0) rc = inflate(&z, Z_NO_FLUSH);
    const qsizetype produced = qsizetype(z.total_out);
    inflateEnd(&z);
    out.resize(produced);
    return rc == Z_OK || rc == Z_STREAM_END || rc == Z_BUF_ERROR || produced > 0;
}

// The points of a file cut in the middle: the whole records before the cut, valid ones up to
// the first that is not (the CRC that would vouch for them is gone).
void TakeCutPoints(const char *bytes, qsizetype size, THeader &h, std::vector<TTrackPoint> &points) {
    const qsizetype whole = std::min<qsizetype>(size / PointSize, h.PointCount);
    points.clear();
    points.reserve(size_t(whole));
    for (qsizetype i = 0; i < whole; ++i) {
        TTrackPoint p;
        const char *src = bytes + i * PointSize;
        std::memcpy(&p.Time, src, 8);
        std::memcpy(&p.Lat, src + 8, 4);
        std::memcpy(&p.Lon, src + 12, 4);
        if (!ValidPoint(p)) break;
        points.push_back(p);
    }
    h.PointCount = int32_t(points.size());
    h.Cut = true;
}

}  // namespace

int32_t Parse(const QByteArray &data, THeader &h, std::vector<TTrackPoint> *points) {
    TReader r(data);
    uint32_t headerSize = 0;
    if (int32_t err = ParseHeader(r, data, h, headerSize); err != KvErr::Ok) return err;
    if (!points) return KvErr::Ok;
    const qsizetype raw = qsizetype(h.PointCount) * PointSize;
    QByteArray unpacked;
    const char *pointBytes = nullptr;
    const char *stored = r.Here();
    qsizetype storedSize = 0;
    if (!h.Compressed) {
        if (r.Left() < raw + 4) {
            TakeCutPoints(r.Here(), r.Left(), h, *points);
            return KvErr::Ok;
        }
        pointBytes = r.Here();
        storedSize = raw;
        r.Skip(raw);
    } else {
        uint32_t packed = 0;
        if (!r.Get(packed)) {
            TakeCutPoints(nullptr, 0, h, *points);
            return KvErr::Ok;
        }
        if (qsizetype(packed) + 4 > r.Left()) {
            // zlib cannot expand by more than about 1032:1: what is left bounds the output.
            const qsizetype available = std::min<qsizetype>(r.Left(), packed);
            if (!InflatePrefix(r.Here(), available, std::min({raw, available * 1040 + 64, MaxPackedPointBytes}), unpacked))
                return KvErr::BadFormat;
            TakeCutPoints(unpacked.constData(), unpacked.size(), h, *points);
            return KvErr::Ok;
        }
        // A larger claim than zlib can expand to is not our file, and checking first keeps a
        // forged count from allocating gigabytes.
        if (raw > qsizetype(packed) * 1040 + 64 || raw > MaxPackedPointBytes) return KvErr::BadFormat;
        stored = r.Here();
        storedSize = packed;
        unpacked.resize(raw);
        uLongf outLen = uLongf(raw);
        const int rc = uncompress(reinterpret_cast<Bytef *>(unpacked.data()), &outLen,
                                  reinterpret_cast<const Bytef *>(r.Here()), uLong(packed));
        if (rc != Z_OK || qsizetype(outLen) != raw) return KvErr::BadFormat;
        pointBytes = unpacked.constData();
        r.Skip(packed);
    }
    uint32_t crc = 0;
    if (!r.Get(crc) || crc != Crc(h.Compressed ? stored : pointBytes, storedSize))
        return KvErr::BadFormat;
    points->resize(size_t(h.PointCount));
    for (int32_t i = 0; i < h.PointCount; ++i) {
        TTrackPoint &p = (*points)[size_t(i)];
        const char *src = pointBytes + qsizetype(i) * PointSize;
        std::memcpy(&p.Time, src, 8);
        std::memcpy(&p.Lat, src + 8, 4);
        std::memcpy(&p.Lon, src + 12, 4);
        if (!ValidPoint(p)) {
            points->clear();
            return KvErr::BadFormat;
        }
    }
    return KvErr::Ok;
}

int32_t Serialise(const THeader &h, const std::vector<TTrackPoint> &points, QByteArray &out) {
    out.clear();
    // A file the reader would refuse is not written: a track saved is a track that reads back.
    if (points.size() > size_t(h.Compressed ? MaxPackedPoints : MaxPoints)) return KvErr::OutOfRange;
    TWriter w;
    w.Bytes(Magic, 8);
    const uint32_t nameLen = uint32_t(std::min<qsizetype>(h.Name.size(), MaxNameUnits));
    const uint32_t headerSize = uint32_t(FixedHeader + 2 * nameLen + 4);
    w.Put(FormatVersion);
    w.Put(headerSize);
    w.Put(uint32_t((h.HasTimes ? FlagTimes : 0) | (h.Compressed ? FlagCompressed : 0)));
    w.Put(h.Start);
    w.Put(h.End);
    w.Put(int32_t(points.size()));
    w.Put(h.DistanceM);
    w.Put(h.ColorArgb);
    w.Put(h.Width);
    w.Put(h.Extra);
    w.Put(nameLen);
    w.Bytes(h.Name.utf16(), 2 * nameLen);
    w.Put(Crc(w.FData.constData(), w.FData.size()));
    QByteArray raw(qsizetype(points.size()) * PointSize, Qt::Uninitialized);
    for (size_t i = 0; i < points.size(); ++i) {
        char *dst = raw.data() + qsizetype(i) * PointSize;
        std::memcpy(dst, &points[i].Time, 8);
        std::memcpy(dst + 8, &points[i].Lat, 4);
        std::memcpy(dst + 12, &points[i].Lon, 4);
    }
    if (!h.Compressed) {
        w.FData.append(raw);
        w.Put(Crc(raw.constData(), raw.size()));
        out = std::move(w.FData);
        return KvErr::Ok;
    }
    uLongf packedLen = compressBound(uLong(raw.size()));
    QByteArray packed(qsizetype(packedLen), Qt::Uninitialized);
    // zlib fails only short of memory; a file written anyway would hold no points.
    if (compress2(reinterpret_cast<Bytef *>(packed.data()), &packedLen,
                  reinterpret_cast<const Bytef *>(raw.constData()), uLong(raw.size()), 6) != Z_OK)
        return KvErr::WriteFailed;
    packed.resize(qsizetype(packedLen));
    w.Put(uint32_t(packed.size()));
    w.FData.append(packed);
    w.Put(Crc(packed.constData(), packed.size()));
    if (w.FData.size() > MaxFileBytes) return KvErr::OutOfRange;
    out = std::move(w.FData);
    return KvErr::Ok;
}

namespace {

// A pipe or device under a track's name is no track: never opened, never waited on.
int32_t OpenTrack(const QString &file, QFile &f) {
    const int32_t err = kv::OpenRegularFile(file, f, MaxFileBytes);
    return err == KvErr::InvalidArgument ? KvErr::BadFormat : err;
}

}  // namespace

int32_t ReadHeader(const QString &file, THeader &h) {
    QFile f;
    if (const int32_t err = OpenTrack(file, f); err != KvErr::Ok) return err;
    // Only the header is read: its size is in the first 16 bytes.
    const QByteArray start = f.read(16);
    if (start.size() < 16) return KvErr::BadFormat;
    uint32_t headerSize = 0;
    std::memcpy(&headerSize, start.constData() + 12, 4);
    if (headerSize > MaxHeaderSize) return KvErr::BadFormat;
    f.seek(0);
    const QByteArray head = f.read(qsizetype(headerSize));
    if (const int32_t err = Parse(head, h, nullptr); err != KvErr::Ok) return err;
    // The count is the header's word for it: a file shorter than that count needs (cut in
    // the middle) is read whole, so the count given is that of the points it still holds.
    qint64 needed = qint64(headerSize) + 4 + (h.Compressed ? 4 : qint64(h.PointCount) * PointSize);
    if (h.Compressed) {
        uint32_t packed = 0;
        if (f.read(reinterpret_cast<char *>(&packed), 4) == 4) needed += packed;
    }
    if (f.size() >= needed) return KvErr::Ok;
    std::vector<TTrackPoint> points;
    f.seek(0);
    return Parse(f.read(MaxFileBytes), h, &points);
}

int32_t ReadFile(const QString &file, THeader &h, std::vector<TTrackPoint> &points) {
    QByteArray data;
    const int32_t err = kv::ReadRegularFile(file, data, MaxFileBytes);
    if (err != KvErr::Ok) return err == KvErr::InvalidArgument ? KvErr::BadFormat : err;
    return Parse(data, h, &points);
}

int32_t WriteFileAtomic(const QString &file, const QByteArray &image) {
    const QString temp = file + QStringLiteral(".saving");
    const QByteArray tempName = QFile::encodeName(temp), fileName = QFile::encodeName(file);
    if (QFileInfo::exists(temp) && !QFile::remove(temp)) return KvErr::WriteFailed;
    const int fd = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (errno == EACCES) return KvErr::AccessDenied;
        return errno == ENOENT || errno == ENOTDIR ? KvErr::NotFound : KvErr::WriteFailed;  // no folder
    }
    const char *p = image.constData();
    qsizetype left = image.size();
    int32_t err = KvErr::Ok;
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno == ENOSPC ? KvErr::DiskFull : KvErr::WriteFailed;
            break;
        }
        p += n;
        left -= n;
    }
    if (err == KvErr::Ok && ::fsync(fd) != 0) err = KvErr::WriteFailed;
    if (::close(fd) != 0 && err == KvErr::Ok) err = KvErr::WriteFailed;
    if (err == KvErr::Ok && ::rename(tempName.constData(), fileName.constData()) != 0)
        err = errno == EACCES || errno == EPERM ? KvErr::AccessDenied : KvErr::WriteFailed;
    if (err != KvErr::Ok) {
        ::unlink(tempName.constData());
        return err;
    }
    // The new name is in place; until its folder is on disk a power cut may bring the old
    // file back, which the caller must know rather than take the save for done.
    return SyncFolder(QFileInfo(file).absolutePath()) ? KvErr::Ok : KvErr::NotDurable;
}

}  // namespace kv::trk
