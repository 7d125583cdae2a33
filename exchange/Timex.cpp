/*
 * Decodes the recorder's raw memory block into sessions of typed records, and moves that block
 * between the driver, files and the parser. TTimex keeps the raw bytes, the sessions and the parse
 * issues together. ReadFromDevice and LoadFromFile each replace FRawData and then call
 * ParseSessions, which clears the old results and runs TimexParseSessions over the whole block.
 * Each session is a big-endian length, a profile byte, a start time, records whose kind sits in
 * the high nibble of their first byte, and an end-time trailer. FErrorText carries file and driver
 * failures, kept apart from the parse issues.
 */
#include "exchange/Timex.h"

#include "base/files/KvFiles.h"
#include "exchange/TimexTexts.h"

#include <KvLibNav6/KvErrorCodes.h>

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTime>
#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace {

using namespace LoggerRecord;

// Reads a big-endian 24-bit two's-complement value. Bytes FF FF FF give 0xFFFFFF; bit 23 is set,
// so 0x1000000 is subtracted to give -1 before scaling by AngleScale.
double Angle24(const uint8_t *b) {
    int32_t v = (int32_t(b[0]) << 16) | (int32_t(b[1]) << 8) | int32_t(b[2]);
    if (v & 0x800000) v -= 0x1000000;
    return v * AngleScale;
}

// The 7-byte motion group shared by kinds 5 and 15.
TLoggerMotion DecodeMotion(const uint8_t *g) {
    TLoggerMotion m;
    // Speed takes 12 bits: the high nibble of g[0] on top and g[1] below. For example, g[0]=0x3A
    // and g[1]=0x10 give 0x310 = 784 before SpeedScale, while E takes the low nibble 0xA with
    // g[2].
    m.Speed = float(((g[0] >> 4) << 8) | g[1]) * SpeedScale;
    m.E = float(((g[0] & 0x0F) << 8) | g[2]);
    m.F = float((g[3] << 8) | g[4]);
    m.Heading = float(g[5]) * HeadingScale;
    m.Angle2 = float(g[6]) * HeadingScale;
    return m;
}

// Total length of a record of each kind, first byte included. A result of 0 marks a kind the
// parser cannot step over, which ends that session's records.
int32_t RecordBytes(int32_t kind) {
    switch (kind) {
    case KindFix: return FixBytes;
    case KindState: return StateBytes;
    case KindMotion: return MotionBytes;
    case KindMotionFix: return MotionFixBytes;
    default: return 0;
    }
}

// The caller has checked that RecordBytes(b[0] >> 4) bytes lie in range and calls this only for
// known kinds, so each case reads only its own length.
TTimexRecord DecodeRecord(const uint8_t *b) {
    switch (b[0] >> 4) {
    case KindFix: {
        TLoggerFixRecord r;
        r.A = b[0] & 0x0F;
        r.Lat = Angle24(b + 1);
        r.Lon = Angle24(b + 4);
        return r;
    }
    case KindState: {
        TLoggerStateRecord r;
        r.A = b[0] & 0x0F;
        r.B = b[1] >> 4;
        r.C = b[1] & 0x0F;
        r.D = b[2] >> 2;
        r.E = ((b[2] & 0x03) << 3) | (b[3] >> 5);
        r.F = b[3] & 0x1F;
        r.G = b[4] >> 2;
        r.H = float(b[4] & 0x03) * 0.25f;
        return r;
    }
    case KindMotion: {
        TLoggerMotionRecord r;
        r.A = b[0] & 0x0F;
        r.B = b[1] >> 4;
        r.C = (b[1] >> 2) & 0x03;
        r.D = b[1] & 0x03;
        r.Motion = DecodeMotion(b + 2);
        return r;
    }
    default: {
        TLoggerMotionFixRecord r;
        // A is widened to 12 bits here (low nibble of b[0] over b[1]), which moves the motion
        // group to b[3] and the angles to b[10] and b[13].
        r.A = ((b[0] & 0x0F) << 8) | b[1];
        r.B = b[2] >> 4;
        r.C = (b[2] >> 2) & 0x03;
        r.D = b[2] & 0x03;
        r.Motion = DecodeMotion(b + 3);
        r.Lat = Angle24(b + 10);
        r.Lon = Angle24(b + 13);
        r.G = b[16] >> 2;
        r.H = float(b[16] & 0x03) * 0.25f;
        return r;
    }
    }
}

// One decimal digit per byte; false for a digit above 9 or an impossible date or time.
bool ReadDateTime(const uint8_t *d, TDateTime &out) {
    int32_t v[LoggerSession::DateTimeBytes];
    for (int32_t k = 0; k < LoggerSession::DateTimeBytes; ++k) {
        // Digits above 9 are refused before any number is formed; QDate and QTime then reject
        // values such as month 13 or hour 24.
        if (d[k] > 9) return false;
        v[k] = d[k];
    }
    const QDate date(v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3], v[4] * 10 + v[5],
                     v[6] * 10 + v[7]);
    const QTime time(v[8] * 10 + v[9], v[10] * 10 + v[11], v[12] * 10 + v[13]);
    if (!date.isValid() || !time.isValid()) return false;
    // The result counts days from this epoch day, with the time of day as the fraction: noon adds
    // 43200000 / 86400000 = 0.5.
    static const qint64 epoch = QDate(1899, 12, 30).toJulianDay();
    out = double(date.toJulianDay() - epoch) + time.msecsSinceStartOfDay() / 86400000.0;
    return true;
}

}  // namespace

void TTimexSession::Assign(const TTimexSession &source) {
    EndTime = source.EndTime;
    Profile = source.Profile;
    StartTime = source.StartTime;
    Records = source.Records;
}

std::vector<TTimexParseIssue> TimexParseSessions(const uint8_t *raw, int64_t size,
                                                 std::vector<TTimexSession> &sessions) {
    using namespace LoggerSession;
    std::vector<TTimexParseIssue> issues;
    // The lambda tags an issue with the index of the session just emplaced, so it is used only
    // after emplace_back; the checks before that use sessions.size(), the index that session would
    // get.
    auto report = [&](TTimexParseIssue::TKind kind, int64_t offset) {
        issues.push_back({kind, int32_t(sessions.size()) - 1, offset});
    };
    int64_t pos = 0;
    while (pos < size) {
        if (size - pos < LengthBytes) {
            issues.push_back({TTimexParseIssue::Truncated, int32_t(sessions.size()), size});
            break;
        }
        const int64_t length = qFromBigEndian<quint32>(raw + pos);
        // A length below FixedBytes cannot hold the profile and both times, so no later session
        // boundary can be trusted and the parse stops.
        if (length < FixedBytes) {
            issues.push_back({TTimexParseIssue::ShortSession, int32_t(sessions.size()), pos});
            break;
        }
        const int64_t start = pos + LengthBytes;
        const int64_t sessionEnd = start + length;
        const int64_t recordsEnd = sessionEnd - DateTimeBytes;
        // The session is appended before its fields are checked, so a damaged session stays in the
        // list with whatever was decoded.
        TTimexSession &session = sessions.emplace_back();
        if (size - start < ProfileBytes + DateTimeBytes) {
            report(TTimexParseIssue::Truncated, size);
            break;
        }
        session.Profile = raw[start];
        if (!ReadDateTime(raw + start + ProfileBytes, session.StartTime)) {
            report(TTimexParseIssue::BadDateTime, start + ProfileBytes);
            break;
        }
        int64_t rp = start + ProfileBytes + DateTimeBytes;
        // Records are read up to the trailer or the block's end, whichever comes first: with size
        // 100 and recordsEnd 120, limit is 100.
        const int64_t limit = std::min(recordsEnd, size);
        // In a session cut off by the block's end only the cut is reported.
        const bool cut = sessionEnd > size;
        while (rp < limit) {
            const int32_t bytes = RecordBytes(raw[rp] >> 4);
            if (bytes == 0) {
                if (!cut) report(TTimexParseIssue::UnknownKind, rp);
                break;
            }
            // A record that would overlap the trailer is refused even when its bytes exist in the
            // block.
            if (rp + bytes > recordsEnd) {
                if (!cut) report(TTimexParseIssue::RecordPastEnd, rp);
                break;
            }
            // In a cut session, a record may fit before recordsEnd yet run past the block; it is
            // dropped without its own issue, because the Truncated issue below covers it.
            if (rp + bytes > size) break;
            session.Records.push_back(DecodeRecord(raw + rp));
            rp += bytes;
        }
        // A cut session has no readable trailer, so its EndTime stays 0.0.
        if (cut) {
            report(TTimexParseIssue::Truncated, size);
            break;
        }
        // The trailer sits at the records' end whatever the last record left behind.
        if (!ReadDateTime(raw + recordsEnd, session.EndTime)) {
            report(TTimexParseIssue::BadDateTime, recordsEnd);
            break;
        }
        // The next session starts right after this trailer. When pos reaches size exactly, the
        // loop ends without an issue.
        pos = sessionEnd;
    }
    return issues;
}

QString TimexIssueText(const TTimexParseIssue &issue) {
    const TLanguageStrings *table = &TimexText::SIssueTruncated;
    switch (issue.Kind) {
    case TTimexParseIssue::Truncated: table = &TimexText::SIssueTruncated; break;
    case TTimexParseIssue::UnknownKind: table = &TimexText::SIssueUnknownKind; break;
    case TTimexParseIssue::RecordPastEnd: table = &TimexText::SIssueRecordPastEnd; break;
    case TTimexParseIssue::ShortSession: table = &TimexText::SIssueShortSession; break;
    case TTimexParseIssue::BadDateTime: table = &TimexText::SIssueBadDateTime; break;
    }
    // Session is zero-based and the text counts from 1; the offset is a byte position within the
    // raw block.
    return LanguageText(*table).arg(issue.Session + 1).arg(issue.Offset);
}

TTimex::TTimex(const TLoggerDriver &driver) : FDriver(driver) {}

// Driver entries are function objects that may be empty; an empty entry counts as failure and is
// not called.
bool TTimex::Connect() { return FDriver.ConnectToDevice && FDriver.ConnectToDevice(); }

void TTimex::Release() {
    if (FDriver.ReleaseDevice) FDriver.ReleaseDevice();
}

bool TTimex::ClearMemory() { return FDriver.ClearDeviceMemory && FDriver.ClearDeviceMemory(); }

void TTimex::ClearSessions() {
    FSessions.clear();
    FIssues.clear();
}

// Sessions, raw data and error text are cleared first, so every false return leaves the object
// without data.
bool TTimex::ReadFromDevice() {
    ClearSessions();
    FRawData.clear();
    FErrorText.clear();
    if (!FDriver.GetDeviceData) return false;
    int32_t headerSize = 0, dataSize = 0;
    // The first call, with null buffers, only asks for the sizes; both are bounded by
    // MaxDeviceDataSize before anything is allocated.
    FDriver.GetDeviceData(nullptr, &headerSize, nullptr, &dataSize);
    if (dataSize <= 0 || dataSize > MaxDeviceDataSize || headerSize < 0 ||
        headerSize > MaxDeviceDataSize)
        return false;
    QByteArray header(headerSize, '\0');
    QByteArray data(dataSize, '\0');
    int32_t headerRead = headerSize, dataRead = dataSize;
    // headerRead and dataRead go in as buffer capacities and come back as the counts delivered;
    // the header is not kept.
    if (!FDriver.GetDeviceData(reinterpret_cast<uint8_t *>(header.data()), &headerRead,
                               reinterpret_cast<uint8_t *>(data.data()), &dataRead)) {
        FErrorText = LanguageText(TimexText::SReadFailed);
        return false;
    }
    // A driver may deliver less than it announced, never more than the buffer holds.
    data.truncate(std::clamp(dataRead, 0, dataSize));
    FRawData = data;
    ParseSessions();
    return true;
}

void TTimex::ParseSessions() {
    ClearSessions();
    FIssues = TimexParseSessions(reinterpret_cast<const uint8_t *>(FRawData.constData()),
                                 FRawData.size(), FSessions);
}

bool TTimex::SaveToFile(const QString &fileName) {
    FErrorText.clear();
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves an existing file as it was.
    QSaveFile file(fileName);
    QByteArray head(FileSignature, FileSignatureBytes);
    // The head is the signature without its terminating zero, then the version and the data size
    // as little-endian 32-bit words. This gives the FileSignatureBytes + 8 layout that
    // LoadFromFile checks.
    char words[8];
    qToLittleEndian<qint32>(FileVersion, words);
    qToLittleEndian<qint32>(qint32(FRawData.size()), words + 4);
    head.append(words, sizeof words);
    if (!file.open(QIODevice::WriteOnly) || file.write(head) != head.size() ||
        file.write(FRawData) != FRawData.size() || !file.commit()) {
        FErrorText = LanguageText(TimexText::SFileNotWritten).arg(fileName);
        return false;
    }
    return true;
}

bool TTimex::LoadFromFile(const QString &fileName) {
    FErrorText.clear();
    QFile file;
    const int32_t headBytes = FileSignatureBytes + 8;
    // The file holds one block as the driver delivers it: no larger than the device path
    // takes, so a forged size is refused before anything is read or allocated.
    QString why;
    const int32_t err = OpenOutsideFile(fileName, file, headBytes + MaxDeviceDataSize, &why);
    if (err == KvErr::OutOfRange) {
        FErrorText = LanguageText(TimexText::SFileTooLarge)
                         .arg(fileName, QString::number(QFileInfo(fileName).size()),
                              QString::number(MaxDeviceDataSize >> 20));
        return false;
    }
    if (err != 0) {
        FErrorText = why.isEmpty() ? LanguageText(TimexText::SFileNotOpened).arg(fileName) : why;
        return false;
    }
    const QByteArray head = file.read(headBytes);
    // A short head, a different signature and any version other than FileVersion all get the same
    // message.
    if (head.size() != headBytes ||
        std::memcmp(head.constData(), FileSignature, FileSignatureBytes) != 0 ||
        qFromLittleEndian<qint32>(head.constData() + FileSignatureBytes) != FileVersion) {
        FErrorText = LanguageText(TimexText::SFileNoRecorderData).arg(fileName);
        return false;
    }
    const qint32 size = qFromLittleEndian<qint32>(head.constData() + FileSignatureBytes + 4);
    // The size is checked against the file before anything is allocated for it.
    if (size < 0 || size > MaxDeviceDataSize || size > file.size() - headBytes) {
        FErrorText = LanguageText(TimexText::SFileDamaged).arg(fileName);
        return false;
    }
    // The read can still return fewer bytes than the head states, for example when the read fails,
    // so the length is checked again.
    const QByteArray data = file.read(size);
    if (data.size() != size) {
        FErrorText = LanguageText(TimexText::SFileDamaged).arg(fileName);
        return false;
    }
    // Only a fully checked block replaces FRawData; on every false return above, the previous data
    // and sessions stay.
    FRawData = data;
    ParseSessions();
    return true;
}
