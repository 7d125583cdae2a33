#include "SmallFileSystem.h"
#include "HeldFolder.h"
#include "TestSupport.h"
#include "platform/DiskSync.h"
#include "platform/RegularFile.h"
#include "tracks/TrackAwayWrite.h"
#include "tracks/TrackFile.h"
#include "tracks/TrackJournal.h"
#include "tracks/TrackWorker.h"

#include <KvLibNav6/KvErrorCodes.h>
#include <KvLibNav6/KvLib.h>
#include <KvLibNav6/KvTracks.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace {

struct NavObjectDeleter {
    void operator()(NavObject *o) const { ObjectDelete(o); }
};
using TrackPtr = std::unique_ptr<INavTrack, NavObjectDeleter>;

// Verbatim copy: QString::fromUtf16 would treat a leading U+FEFF/U+FFFE as a byte-order mark.
QString Q(const TStrWRec *rec) {
    return rec ? QString(reinterpret_cast<const QChar *>(rec->Text), rec->Length) : QString();
}

TStrWRec R(const QString &s) {
    return TStrWRec{int32_t(s.size()), reinterpret_cast<const char16_t *>(s.utf16())};
}

constexpr double kStart = 45000.5;  // UTC days
constexpr double kSecond = 1.0 / 86400.0;

// A track along a parallel, one point a second, about 5 m apart.
TrackPtr MakeTrack(int points, const QString &name, bool times = true) {
    TrackPtr t(NavTrackCreate1());
    t->SetName(R(name));
    t->SetColor(0xFF00FF00u);
    t->SetWidth(3.5f);
    t->SetHasTimes(times);
    for (int i = 0; i < points; ++i) {
        int32_t err = -1;
        t->AddPoint(times ? kStart + i * kSecond : 0.0,
                    TGeoPoint3{0.91 + 1e-7 * std::sin(i * 0.01), 0.08 + i * 1.2e-6, 0.0}, err);
        EXPECT_EQ(err, KvErr::Ok);
    }
    return t;
}

QByteArray ReadAll(const QString &file) {
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void WriteAll(const QString &file, const QByteArray &bytes) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

struct Info {
    QString Name;
    bool HasTimes = false;
    TDateTime Start = -1, End = -1;
    int32_t Count = -1;
    double Distance = -2;
    uint32_t Colour = 0;
    float Width = 0;
    int32_t Extra = -1;
    int32_t Err = -1;
};

Info GetInfo(const QString &file) {
    Info i;
    IStrW *name = StrWCreate(nullptr, 0);
    NavTrackGetInfoFromFile(R(file), name, i.HasTimes, i.Start, i.End, i.Count, i.Distance,
                            i.Colour, i.Width, i.Extra, i.Err);
    i.Name = Q(name->GetRec());
    StrWDelete(name);
    return i;
}

class Track : public ::testing::Test {
protected:
    void SetUp() override { FDir = testsupport::MakeTempDir(QStringLiteral("trk")); }
    QString File(const char *name) const { return FDir + u'/' + QString::fromLatin1(name); }
    QString FDir;
};

TEST_F(Track, RoundTripKeepsPointsNameColourWidthAndTimes) {
    for (bool compress : {false, true}) {
        SCOPED_TRACE(compress ? "compressed" : "plain");
        const QString file = File(compress ? "packed.trk" : "plain.trk");
        TrackPtr rec(NavTrackCreate2(R(file), compress));
        ASSERT_EQ(Q(rec->GetFileName()), file);
        EXPECT_EQ(Q(rec->GetName()), QString::fromLatin1(compress ? "packed" : "plain"));
        TrackPtr src = MakeTrack(10000, QStringLiteral("Törn Świnoujście → Ærø ⛵"));
        int32_t err = -1;
        src->SaveToFile(R(file), err);
        ASSERT_EQ(err, KvErr::Ok);

        TrackPtr back(NavTrackCreate3(R(file), err));
        ASSERT_EQ(err, KvErr::Ok);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(Q(back->GetName()), QStringLiteral("Törn Świnoujście → Ærø ⛵"));
        EXPECT_EQ(Q(back->GetFileName()), file);
        ASSERT_EQ(back->GetPointCount(), 10000);
        for (int32_t i = 0; i < 10000; i += 997) {
            SCOPED_TRACE(i);
            EXPECT_EQ(std::memcmp(back->GetPoint(i), src->GetPoint(i), sizeof(TTrackPoint)), 0);
        }
        EXPECT_EQ(back->GetPoint(10000), nullptr);
        EXPECT_EQ(back->GetPoint(-1), nullptr);
        EXPECT_FALSE(back->IsCut());
        EXPECT_EQ(back->GetSkippedJournalBytes(), 0);
        EXPECT_TRUE(back->HasTimes());
        EXPECT_EQ(back->GetColor(), 0x00FF00u);  // library RGB
        EXPECT_DOUBLE_EQ(back->GetStartTime(), kStart);
        EXPECT_NEAR(back->GetDuration(), 9999.0, 1e-3);

        const Info info = GetInfo(file);
        EXPECT_EQ(info.Err, KvErr::Ok);
        EXPECT_EQ(info.Name, QStringLiteral("Törn Świnoujście → Ærø ⛵"));
        EXPECT_TRUE(info.HasTimes);
        EXPECT_DOUBLE_EQ(info.Start, kStart);
        EXPECT_DOUBLE_EQ(info.End, kStart + 9999 * kSecond);
        EXPECT_EQ(info.Count, 10000);
        EXPECT_NEAR(info.Distance, 9999 * 1.2e-6 * 6378137.0 * std::cos(0.91), 200.0);

        // A loaded track saved again reports the distance of its points.
        const QString again = File(compress ? "packed2.trk" : "plain2.trk");
        back->SaveToFile(R(again), err);
        ASSERT_EQ(err, KvErr::Ok);
        EXPECT_NEAR(GetInfo(again).Distance, info.Distance, 1e-6);
        EXPECT_EQ(info.Colour, 0x00FF00u);
        EXPECT_FLOAT_EQ(info.Width, 3.5f);
    }
}

TEST_F(Track, NamesStartingWithAByteOrderMarkCharacterSurvive) {
    for (const QString &name : {QString(QChar(0xFEFF)) + QStringLiteral("Zero width"),
                               QString(QChar(0xFFFE)) + QStringLiteral("ab")}) {
        const QString file = File("bom.trk");
        TrackPtr src = MakeTrack(3, name);
        int32_t err = -1;
        src->SaveToFile(R(file), err);
        ASSERT_EQ(err, KvErr::Ok);
        TrackPtr back(NavTrackCreate3(R(file), err));
        ASSERT_EQ(err, KvErr::Ok);
        EXPECT_EQ(Q(back->GetName()), name);
        EXPECT_EQ(GetInfo(file).Name, name);
    }
}

// The point a recording gets as its i-th, as MakeTrack makes them.
TGeoPoint3 PointAt(int i) {
    return TGeoPoint3{0.91 + 1e-7 * std::sin(i * 0.01), 0.08 + i * 1.2e-6, 0.0};
}

// The i-th point recorded, and what the recording's worker made of it: its write error once
// the worker has done what the point handed it (the files are looked at after that write).
int32_t AddWritten(INavTrack &t, int i) {
    int32_t err = -1;
    t.AddPoint(kStart + i * kSecond, PointAt(i), err);
    if (err == KvErr::OutOfRange) return err;
    EXPECT_TRUE(kv::trk::SettleRecording(t, testsupport::PatientWaitMs));
    return t.GetWriteError();
}

// The clock of the pauses between the tries of a recording whose folder is away, moved by the
// test alone.
class TAwayClock {
public:
    TAwayClock() : FPrevious(kv::trk::SetAwayWriteClock([this] { return Now; })) {}
    ~TAwayClock() { kv::trk::SetAwayWriteClock(std::move(FPrevious)); }
    TAwayClock(const TAwayClock &) = delete;
    TAwayClock &operator=(const TAwayClock &) = delete;
    qint64 Now = 1000000;

private:
    std::function<qint64()> FPrevious;
};

// Lets the recording look, as its tick does, until `ended` tries of its folder have ended.
bool WaitForAwayTries(INavTrack &t, int32_t ended) {
    QDeadlineTimer deadline(testsupport::PatientWaitMs);
    while (kv::trk::AwayWriteTries(t).Ended < ended) {
        if (deadline.hasExpired()) return false;
        kv::trk::WritePending(t);
        QThread::msleep(1);
    }
    return true;
}

// The folder syncs of the library's writes, and whether each ran on the test's own thread
// (which stands for the window's).
class TSyncThreads {
public:
    TSyncThreads()
        : FOwn(QThread::currentThread()),
          FPrevious(kv::SetDiskSync({{}, [this](const QString &) {
                                         std::lock_guard<std::mutex> hold(FLock);
                                         (QThread::currentThread() == FOwn ? FOnOwn : FElsewhere)++;
                                         return true;
                                     }})) {}
    ~TSyncThreads() { kv::SetDiskSync(std::move(FPrevious)); }
    TSyncThreads(const TSyncThreads &) = delete;
    TSyncThreads &operator=(const TSyncThreads &) = delete;
    int OnOwn() {
        std::lock_guard<std::mutex> hold(FLock);
        return FOnOwn;
    }
    int Elsewhere() {
        std::lock_guard<std::mutex> hold(FLock);
        return FElsewhere;
    }

private:
    QThread *FOwn;
    std::mutex FLock;
    int FOnOwn = 0, FElsewhere = 0;
    kv::TDiskSync FPrevious;
};

// The file of a recording that ended reads back its `count` points, one a second from kStart.
void ExpectEveryRecordedPoint(const QString &file, int32_t count) {
    int32_t err = -1;
    TrackPtr back(NavTrackCreate3(R(file), err));
    ASSERT_EQ(err, KvErr::Ok);
    ASSERT_EQ(back->GetPointCount(), count);
    for (int32_t k = 0; k < count; ++k) EXPECT_DOUBLE_EQ(back->GetPoint(k)->Time, kStart + k * kSecond) << k;
}

TEST_F(Track, ACutFileKeepsThePointsBeforeTheCutAndCountsThem) {
    constexpr int Points = 5000;
    for (bool compress : {false, true}) {
        SCOPED_TRACE(compress ? "compressed" : "plain");
        const QString whole = File(compress ? "whole-packed.trk" : "whole.trk");
        {
            TrackPtr rec(NavTrackCreate2(R(whole), compress));
            for (int i = 0; i < Points; ++i) {
                int32_t err = -1;
                rec->AddPoint(kStart + i * kSecond, PointAt(i), err);
                ASSERT_EQ(err, KvErr::Ok);
            }
        }
        const QByteArray bytes = ReadAll(whole);
        ASSERT_EQ((bytes[16] & 2) != 0, compress) << "the file's own layout";
        const qsizetype headerEnd = 8 + 4 + 4 + 4 + 8 + 8 + 4 + 8 + 4 + 4 + 4 + 4 +
                                    2 * QFileInfo(whole).completeBaseName().size() + 4;
        struct Case {
            const char *name;
            qsizetype length;  // of the cut file
            int plainPoints;   // the whole points before the cut in the plain layout
            int packedAtLeast; // what the zlib stream gives at least before its cut
        };
        const Case cases[] = {
            {"right after the header", headerEnd, 0, 0},
            {"inside the third point", headerEnd + 2 * 16 + 7, 2, 0},
            {"in the middle", headerEnd + (bytes.size() - headerEnd) / 2, Points / 2, Points / 4},
            {"all but the last byte", bytes.size() - 1, Points, Points},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            const QString file = File("cut.trk");
            QFile::remove(file);
            WriteAll(file, bytes.left(c.length));
            int32_t err = -1;
            TrackPtr back(NavTrackCreate3(R(file), err));
            ASSERT_EQ(err, KvErr::Ok);
            ASSERT_NE(back, nullptr);
            EXPECT_TRUE(back->IsCut()) << "the opener is told";
            const int kept = back->GetPointCount();
            EXPECT_GE(kept, compress ? c.packedAtLeast : c.plainPoints);
            EXPECT_LE(kept, compress ? Points : c.plainPoints);
            for (int i = 0; i < kept; i += 211) {
                SCOPED_TRACE(i);
                EXPECT_EQ(back->GetPoint(i)->Time, kStart + i * kSecond);
            }
            // The list shows the count of what is there, not the header's word for it.
            const Info info = GetInfo(file);
            EXPECT_EQ(info.Err, KvErr::Ok);
            EXPECT_EQ(info.Count, kept);
            // Saved again (whole, through a new file renamed over it): a sound file of those
            // points.
            back->SaveToFile(TStrWRec{}, err);
            ASSERT_EQ(err, KvErr::Ok);
            EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral(".saving")));
            TrackPtr again(NavTrackCreate3(R(file), err));
            ASSERT_EQ(err, KvErr::Ok);
            EXPECT_EQ(again->GetPointCount(), kept);
            EXPECT_FALSE(again->IsCut());
            EXPECT_EQ(GetInfo(file).Count, kept);
        }
    }
}

// Every size a file gives forged to 0, negative, the largest value and past what the file
// holds, with the header's check sum made to match, so that the size itself is what is
// judged: the file is refused, or gives no more points than it really holds (a count of 0
// gives none), and counts them; reading it never overflows a size or reads past the end.
TEST_F(Track, ForgedSizesAreRefusedOrGiveOnlyThePointsTheFileHolds) {
    constexpr qsizetype HeaderSizeAt = 12, PointCountAt = 36, NameLengthAt = 60;
    constexpr int32_t Refused = -1;
    struct Case {
        const char *name;
        qsizetype at;  // -1: the compressed points' size, just after the header
        uint32_t value;
        int32_t points;  // Refused: not opened
    };
    for (bool compress : {false, true}) {
        SCOPED_TRACE(compress ? "compressed" : "plain");
        const QString file = File("forged.trk");
        {
            TrackPtr recorder(NavTrackCreate2(R(file), compress));
            TrackPtr src = MakeTrack(10, QStringLiteral("forged"));
            int32_t err = -1;
            src->SaveToFile(R(file), err);
            ASSERT_EQ(err, KvErr::Ok);
        }
        const QByteArray good = ReadAll(file);
        uint32_t headerSize = 0;
        std::memcpy(&headerSize, good.constData() + HeaderSizeAt, 4);
        ASSERT_LT(qsizetype(headerSize), good.size());
        TrackPtr original(NavTrackCreate3(R(file), *std::make_unique<int32_t>()));
        ASSERT_NE(original, nullptr);
        ASSERT_EQ(original->GetPointCount(), 10);
        auto forged = [&](qsizetype at, uint32_t value) {
            QByteArray b = good;
            std::memcpy(b.data() + (at < 0 ? qsizetype(headerSize) : at), &value, 4);
            const auto crc = uint32_t(crc32(0L, reinterpret_cast<const Bytef *>(b.constData()), uInt(headerSize - 4)));
            std::memcpy(b.data() + headerSize - 4, &crc, 4);
            return b;
        };
        const auto size = uint32_t(good.size());
        std::vector<Case> cases = {
            {"point count 0", PointCountAt, 0, 0},
            {"point count -1", PointCountAt, uint32_t(-1), Refused},
            {"point count most negative", PointCountAt, 0x80000000u, Refused},
            {"point count max", PointCountAt, 0x7FFFFFFFu, 10},
            {"point count one past the points", PointCountAt, 11, 10},
            {"header size 0", HeaderSizeAt, 0, Refused},
            {"header size max", HeaderSizeAt, UINT32_MAX, Refused},
            {"header size past the end", HeaderSizeAt, size + 1, Refused},
            {"name length max", NameLengthAt, UINT32_MAX, Refused},
            {"name length past the header", NameLengthAt, headerSize / 2, Refused},
        };
        if (compress) {
            cases.insert(cases.end(), {{"packed size 0", -1, 0, 10},
                                       {"packed size max", -1, UINT32_MAX, Refused},
                                       {"packed size most negative", -1, 0x80000000u, Refused},
                                       {"packed size past the end", -1, size, Refused}});
        }
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            const QString bad = File("bad.trk");
            WriteAll(bad, forged(c.at, c.value));
            int32_t err = -1;
            TrackPtr back(NavTrackCreate3(R(bad), err));
            EXPECT_EQ(err, c.points == Refused ? KvErr::BadFormat : KvErr::Ok);
            const int32_t points = back ? back->GetPointCount() : Refused;
            EXPECT_EQ(points, c.points);
            for (int32_t i = 0; i < points; ++i)
                EXPECT_EQ(std::memcmp(back->GetPoint(i), original->GetPoint(i), sizeof(TTrackPoint)), 0) << i;
        }
    }
}

TEST_F(Track, TruncatedDamagedAndForeignFilesAreErrors) {
    const QString good = File("good.trk");
    TrackPtr src = MakeTrack(500, QStringLiteral("ok"));
    int32_t err = -1;
    src->SaveToFile(R(good), err);
    ASSERT_EQ(err, KvErr::Ok);
    const QByteArray valid = ReadAll(good);
    const qsizetype headerEnd = 8 + 4 + 4 + 4 + 8 + 8 + 4 + 8 + 4 + 4 + 4 + 4 + 2 * 2 + 4;

    auto flipped = [&](qsizetype at) {
        QByteArray b = valid;
        b[at] = char(b[at] ^ 0x40);
        return b;
    };
    QByteArray newer = valid;
    newer[8] = char(99);  // version field

    struct Case {
        const char *name;
        QByteArray bytes;
        int32_t err;
        bool headerReadable;
    };
    const Case cases[] = {
        {"empty", QByteArray(), KvErr::BadFormat, false},
        {"magic only", valid.left(8), KvErr::BadFormat, false},
        {"half a header", valid.left(30), KvErr::BadFormat, false},
        {"header less one byte", valid.left(headerEnd - 1), KvErr::BadFormat, false},
        {"text file", QByteArray("lat,lon\n52.1,4.3\n"), KvErr::BadFormat, false},
        {"GPX file", QByteArray("<?xml version=\"1.0\"?><gpx><trk></trk></gpx>"), KvErr::BadFormat, false},
        {"point count changed", flipped(8 + 4 + 4 + 4 + 8 + 8), KvErr::BadFormat, false},
        {"a point changed", flipped(headerEnd + 100), KvErr::BadFormat, true},
        {"newer version", newer, KvErr::BadVersion, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = File("bad.trk");
        WriteAll(file, c.bytes);
        int32_t e = KvErr::Ok;
        EXPECT_EQ(NavTrackCreate3(R(file), e), nullptr);
        EXPECT_EQ(e, c.err);
        const Info info = GetInfo(file);
        EXPECT_EQ(info.Err == KvErr::Ok, c.headerReadable);
        if (!c.headerReadable) {
            EXPECT_EQ(info.Err, c.err);
        }
    }
    int32_t e = KvErr::Ok;
    EXPECT_EQ(NavTrackCreate3(R(File("missing.trk")), e), nullptr);
    EXPECT_EQ(e, KvErr::NotFound);
    // A pipe under a track's name is no track, told at once: its open would wait for good.
    const QString pipe = File("pipe.trk");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    const testsupport::TWatchdog watchdog("opening a pipe as a track", 60);
    EXPECT_EQ(NavTrackCreate3(R(pipe), e), nullptr);
    EXPECT_EQ(e, KvErr::BadFormat);
    EXPECT_EQ(GetInfo(pipe).Err, KvErr::BadFormat);
    // A track file beyond the largest a reader takes (more than the most points a file holds,
    // plain or packed; sparse: it costs the disk nothing) is refused before a byte of it is read.
    const QString huge = File("huge.trk");
    WriteAll(huge, valid);
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.resize(128LL * 1024 * 1024));
    }
    EXPECT_EQ(NavTrackCreate3(R(huge), e), nullptr);
    EXPECT_EQ(e, KvErr::OutOfRange);
}

TEST_F(Track, FailedSaveKeepsTheOldFile) {
    const QString file = File("keep.trk");
    TrackPtr t = MakeTrack(100, QStringLiteral("first"));
    int32_t err = -1;
    t->SaveToFile(R(file), err);
    ASSERT_EQ(err, KvErr::Ok);
    const QByteArray before = ReadAll(file);
    t->SetName(R(QStringLiteral("second")));
    ASSERT_TRUE(QDir().mkpath(file + QStringLiteral(".saving/x")));
    t->SaveToFile(R(file), err);
    EXPECT_NE(err, KvErr::Ok);
    EXPECT_EQ(ReadAll(file), before);
    EXPECT_EQ(GetInfo(file).Name, QStringLiteral("first"));
}

// The other process of the kill test: saves a large track over and over, a point longer each
// time, and says so after every complete save.
TEST(TrackChild, DISABLED_SavesUntilKilled) {
    const QString file = qEnvironmentVariable("MARIVO_TRACK_CHILD_FILE");
    if (file.isEmpty()) GTEST_SKIP() << "runs only as the child process of the kill test";
    TrackPtr t = MakeTrack(200000, QStringLiteral("killed"));
    for (int i = 0; i < 1000; ++i) {  // ends by itself should its parent be gone
        int32_t err = -1;
        t->SaveToFile(R(file), err);
        ASSERT_EQ(err, KvErr::Ok);
        testsupport::TellParent("saved");
        t->AddPoint(kStart, TGeoPoint3{0.9, 0.1, 0.0}, err);
    }
}

TEST_F(Track, KillDuringSaveLeavesACompleteTrack) {
    const QString file = File("killed.trk");
    testsupport::TChildProcess child(QStringLiteral("TrackChild.DISABLED_SavesUntilKilled"),
                                     {{QStringLiteral("MARIVO_TRACK_CHILD_FILE"), file}});
    // Once it has saved, the child is busy with its next save when the kill comes.
    ASSERT_TRUE(child.WaitForLine("saved")) << child.Output().constData();
    ASSERT_TRUE(child.Kill()) << "the child stopped on its own:\n" << child.Output().constData();
    int32_t err = -1;
    TrackPtr back(NavTrackCreate3(R(file), err));
    ASSERT_EQ(err, KvErr::Ok);
    EXPECT_GE(back->GetPointCount(), 200000);
    EXPECT_EQ(GetInfo(file).Count, back->GetPointCount());
}

// The other process of the recording kill test: records a point a millisecond, and says so
// once the track file has been written whole once and a good many points stand in the
// journal only.
TEST(TrackChild, DISABLED_RecordsUntilKilled) {
    const QString file = qEnvironmentVariable("MARIVO_TRACK_CHILD_FILE");
    if (file.isEmpty()) GTEST_SKIP() << "runs only as the child process of the kill test";
    TrackPtr t(NavTrackCreate2(R(file), false));
    for (int i = 0; i < 60000; ++i) {  // ends by itself should its parent be gone
        int32_t err = -1;
        t->AddPoint(kStart + i * kSecond, PointAt(i), err);
        ASSERT_EQ(err, KvErr::Ok);
        // Told once the worker has written what it was handed: the points before the kill.
        if (i == 1000 && kv::trk::SettleRecording(*t, testsupport::PatientWaitMs)) testsupport::TellParent("recorded");
        QThread::usleep(1000);
    }
}

// Every point of a recording killed mid-way comes back with the track file, in order, and
// the file takes them in for good.
TEST_F(Track, KillDuringRecordingKeepsEveryRecordedPoint) {
    const QString file = File("recording.trk");
    testsupport::TChildProcess child(QStringLiteral("TrackChild.DISABLED_RecordsUntilKilled"),
                                     {{QStringLiteral("MARIVO_TRACK_CHILD_FILE"), file}});
    ASSERT_TRUE(child.WaitForLine("recorded")) << child.Output().constData();
    ASSERT_TRUE(child.Kill()) << "the child stopped on its own:\n" << child.Output().constData();
    const QByteArray trk = ReadAll(file), journal = ReadAll(file + QStringLiteral(".journal"));
    const Info info = GetInfo(file);  // as the track list reads it at the next start
    ASSERT_EQ(info.Err, KvErr::Ok);
    EXPECT_GT(info.Count, 1000);
    EXPECT_EQ(ReadAll(file), trk) << "a look at the file writes nothing";
    EXPECT_EQ(ReadAll(file + QStringLiteral(".journal")), journal);
    int32_t err = -1;
    TrackPtr back(NavTrackCreate3(R(file), err));
    ASSERT_EQ(err, KvErr::Ok);
    ASSERT_EQ(back->GetPointCount(), info.Count);
    EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral(".journal"))) << "opened, the file takes it in";
    for (int32_t i = 0; i < back->GetPointCount(); ++i) {
        const TTrackPoint *p = back->GetPoint(i);
        ASSERT_EQ(p->Lon, std::lround(PointAt(i).Lon * TrackPointUnitsPerRadian)) << i;
        ASSERT_DOUBLE_EQ(p->Time, kStart + i * kSecond) << i;
    }
    EXPECT_DOUBLE_EQ(info.End, back->GetEndTime());
}

// The other process of the power-cut test: records a point a millisecond, and tells the
// size of its journal each time the journal has been put on disk.
TEST(TrackChild, DISABLED_RecordsWithSyncsUntilKilled) {
    const QString file = qEnvironmentVariable("MARIVO_TRACK_CHILD_FILE");
    if (file.isEmpty()) GTEST_SKIP() << "runs only as the child process of the power-cut test";
    kv::SetDiskSync({[](int fd) {
                         if (::fdatasync(fd) != 0) return false;
                         struct stat st {};
                         ::fstat(fd, &st);
                         testsupport::TellParent(QByteArray("size " + QByteArray::number(qint64(st.st_size))).constData());
                         testsupport::TellParent("synced");
                         return true;
                     },
                     {}});
    TrackPtr t(NavTrackCreate2(R(file), false));
    for (int i = 0; i < 60000; ++i) {  // ends by itself should its parent be gone
        int32_t err = -1;
        t->AddPoint(kStart + i * kSecond, PointAt(i), err);
        ASSERT_EQ(err, KvErr::Ok);
        QThread::usleep(1000);
    }
}

// A recording killed right after its journal reached the disk, and the disk then losing
// what was written after that as a power cut does: every point before the sync comes back,
// whatever became of the tail.
TEST_F(Track, APowerCutKeepsEveryPointBeforeTheLastSync) {
    const QString file = File("powercut.trk");
    testsupport::TChildProcess child(QStringLiteral("TrackChild.DISABLED_RecordsWithSyncsUntilKilled"),
                                     {{QStringLiteral("MARIVO_TRACK_CHILD_FILE"), file}});
    ASSERT_TRUE(child.WaitForLine("synced", 3)) << child.Output().constData();
    ASSERT_TRUE(child.Kill()) << "the child stopped on its own:\n" << child.Output().constData();
    // The size told before the third "synced": what is on disk for certain.
    qsizetype synced = -1;
    int syncs = 0;
    for (const QByteArray &line : child.Output().split('\n')) {
        if (line.startsWith("size ")) synced = line.mid(5).toLongLong();
        if (line == "synced" && ++syncs == 3) break;
    }
    ASSERT_GT(synced, 0);
    const QByteArray trk = ReadAll(file), written = ReadAll(file + QStringLiteral(".journal"));
    ASSERT_GE(written.size(), synced);
    const int32_t onDisk = int32_t(written.left(synced).count('\n'));
    EXPECT_EQ(onDisk, 3 * 10) << "a sync every ten points";
    const qsizetype tail = written.size() - synced;
    struct Case {
        const char *name;
        QByteArray journal;
    };
    const Case cases[] = {
        {"the tail cut off", written.left(synced)},
        {"the tail's blocks lost, its size kept", written.left(synced) + QByteArray(tail, '\0')},
        {"half the tail written", written.left(synced + tail / 2) + QByteArray(tail - tail / 2, '\0')},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString copy = File("after-the-cut.trk");
        WriteAll(copy, trk);
        WriteAll(copy + QStringLiteral(".journal"), c.journal);
        int32_t err = -1;
        TrackPtr back(NavTrackCreate3(R(copy), err));
        ASSERT_EQ(err, KvErr::Ok);
        ASSERT_GE(back->GetPointCount(), onDisk);
        for (int32_t i = 0; i < back->GetPointCount(); ++i) {
            const TTrackPoint *p = back->GetPoint(i);
            ASSERT_EQ(p->Lon, std::lround(PointAt(i).Lon * TrackPointUnitsPerRadian)) << i;
            ASSERT_DOUBLE_EQ(p->Time, kStart + i * kSecond) << i;
        }
    }
}

// A save whose folder cannot be synced is in place but not reported done; a recording keeps
// its journal until a save is on disk.
TEST_F(Track, ASaveWhoseFolderIsNotSyncedIsToldAndTheJournalStays) {
    const QString file = File("unsynced.trk");
    TrackPtr rec(NavTrackCreate2(R(file), false));
    for (int i = 0; i < 5; ++i) AddWritten(*rec, i);
    const QString journal = file + QStringLiteral(".journal");
    ASSERT_TRUE(QFileInfo::exists(journal));
    QStringList asked;
    kv::TDiskSync previous = kv::SetDiskSync({{}, [&asked](const QString &folder) {
                                                  asked << folder;
                                                  return false;
                                              }});
    int32_t err = -1;
    rec->SaveToFile(TStrWRec{}, err);
    EXPECT_EQ(err, KvErr::NotDurable);
    EXPECT_EQ(asked, QStringList{QFileInfo(file).absolutePath()});
    EXPECT_EQ(GetInfo(file).Count, 5) << "the file is in place";
    EXPECT_TRUE(QFileInfo::exists(journal)) << "its points stay in the journal as well";
    TrackPtr copy = MakeTrack(3, QStringLiteral("copy"));
    copy->SaveToFile(R(File("copy.trk")), err);
    EXPECT_EQ(err, KvErr::NotDurable);
    // The journal's own folder sync fails alike: its points are written, none waits.
    asked.clear();
    for (int i = 5; i < 25; ++i) EXPECT_EQ(AddWritten(*rec, i), KvErr::Ok) << i;
    EXPECT_TRUE(asked.contains(QFileInfo(file).absolutePath())) << "the journal's folder sync was tried";
    kv::SetDiskSync(std::move(previous));
    EXPECT_EQ(AddWritten(*rec, 25), KvErr::Ok) << "the folder synced once more";
    EXPECT_EQ(kv::trk::ReadJournal(file, 5).Points.size(), 21u);
    rec->SaveToFile(TStrWRec{}, err);
    EXPECT_EQ(err, KvErr::Ok);
    EXPECT_FALSE(QFileInfo::exists(journal));
}

// A journal as a kill or a power cut leaves it: a line cut short, garbage, a line lost, a
// block of zeros where lines were. What does not read is skipped and counted; every point
// before and after it comes back, and the track still opens.
TEST_F(Track, DamagedJournalsSkipOnlyWhatDoesNotRead) {
    const QString recording = File("live.trk");
    TrackPtr live(NavTrackCreate2(R(recording), true));
    for (int i = 0; i < 10; ++i) ASSERT_EQ(AddWritten(*live, i), KvErr::Ok);
    // A reader meets the journal of a live recording: it counts the points, leaves the
    // journal in place, and the recorder goes on with it.
    const QString journal = recording + QStringLiteral(".journal");
    EXPECT_EQ(GetInfo(recording).Count, 10);
    ASSERT_TRUE(QFileInfo::exists(journal));
    const QByteArray trk = ReadAll(recording), lines = ReadAll(journal);
    ASSERT_EQ(lines.count('\n'), 10);
    std::vector<qsizetype> at{0};  // where each line starts, and the end
    for (qsizetype i = lines.indexOf('\n'); i >= 0; i = lines.indexOf('\n', i + 1)) at.push_back(i + 1);
    const auto line = [&](int i) { return lines.mid(at[size_t(i)], at[size_t(i) + 1] - at[size_t(i)]); };
    QByteArray gap = lines;
    gap.remove(at[3], at[4] - at[3]);
    // Zeros from inside the third line to inside the time of the sixth: the sixth's tail
    // does not read either.
    QByteArray zeroed = lines;
    const qsizetype zerosFrom = at[2] + 5, zerosTo = at[5] + 8;
    zeroed.replace(zerosFrom, zerosTo - zerosFrom, QByteArray(zerosTo - zerosFrom, '\0'));
    const QByteArray block(4096, '\0');

    struct Case {
        const char *name;
        QByteArray journal;
        std::vector<int> points;  // the recorded points that come back
        qsizetype skipped;
    };
    const auto range = [](int from, int to) {
        std::vector<int> r;
        for (int i = from; i < to; ++i) r.push_back(i);
        return r;
    };
    const auto join = [](std::vector<int> a, const std::vector<int> &b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const Case cases[] = {
        {"whole", lines, range(0, 10), 0},
        {"last line cut", lines.left(lines.size() - 7), range(0, 9), line(9).size() - 7},
        {"last line without its end", lines.chopped(1), range(0, 9), line(9).size() - 1},
        {"nothing but a cut line", lines.left(5), {}, 5},
        {"empty", QByteArray(), {}, 0},
        {"zeros after the lines", lines + QByteArray(30, '\0') + "\n", range(0, 10), 30},
        {"garbage in the fourth line", lines.left(at[3]) + "7 x\n" + lines.mid(at[3]), range(0, 10), 4},
        {"the fourth point missing", gap, join(range(0, 3), range(4, 10)), 0},
        {"a line twice", lines.left(at[3]) + lines.mid(at[1]), range(0, 10), 0},
        {"zeros in the middle", zeroed, join(range(0, 2), range(6, 10)), at[6] - at[2]},
        {"a block of zeros between lines", lines.left(at[4]) + block + lines.mid(at[4]), range(0, 10),
         block.size()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = File("cut.trk");
        WriteAll(file, trk);
        WriteAll(file + QStringLiteral(".journal"), c.journal);
        // A look at the file counts what its journal gives and writes nothing; what was
        // skipped is known before the track is opened.
        EXPECT_EQ(GetInfo(file).Count, int32_t(c.points.size()));
        EXPECT_EQ(ReadAll(file), trk);
        EXPECT_EQ(ReadAll(file + QStringLiteral(".journal")), c.journal);
        bool cut = true;
        int64_t skipped = -1, refused = -1;
        int32_t damageErr = -1;
        NavTrackGetFileDamage(R(file), cut, skipped, refused, damageErr);
        EXPECT_EQ(damageErr, KvErr::Ok);
        EXPECT_FALSE(cut);
        EXPECT_EQ(skipped, c.skipped);
        EXPECT_EQ(refused, 0);
        int32_t err = -1;
        TrackPtr back(NavTrackCreate3(R(file), err));
        ASSERT_EQ(err, KvErr::Ok);
        EXPECT_EQ(back->GetSkippedJournalBytes(), c.skipped);
        EXPECT_FALSE(back->IsCut());
        ASSERT_EQ(back->GetPointCount(), int32_t(c.points.size()));
        for (size_t i = 0; i < c.points.size(); ++i)
            EXPECT_EQ(std::memcmp(back->GetPoint(int32_t(i)), live->GetPoint(c.points[i]), sizeof(TTrackPoint)), 0)
                << i;
        // Taken into the file: the journal goes, and the points stay.
        EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral(".journal")));
        EXPECT_EQ(GetInfo(file).Count, int32_t(c.points.size()));
        EXPECT_EQ(Q(back->GetName()), QStringLiteral("live"));
    }
    // The live recording was not disturbed: its journal goes once the file holds every point.
    int32_t err = -1;
    EXPECT_EQ(AddWritten(*live, 10), KvErr::Ok);
    EXPECT_EQ(ReadAll(journal).count('\n'), 11);
    live->SaveToFile(TStrWRec{}, err);
    ASSERT_EQ(err, KvErr::Ok);
    EXPECT_FALSE(QFileInfo::exists(journal));
    EXPECT_EQ(GetInfo(recording).Count, 11);
}

// A cut track file with the journal of its recording beside it: a look at it and opening it
// count the points of both and change nothing, so the cut is told by whoever meets it
// first, and again by the next. Saving writes one whole file of those points and the journal
// goes, as its lines would otherwise come back a second time.
TEST_F(Track, ACutFileWithItsJournalStaysAsItIsUntilSaved) {
    const QString recording = File("sailed.trk");
    TrackPtr rec(NavTrackCreate2(R(recording), false));
    for (int i = 0; i < 700; ++i) ASSERT_EQ(AddWritten(*rec, i), KvErr::Ok);
    // The file was written whole at 600 points; the journal holds the hundred after.
    const QByteArray whole = ReadAll(recording), lines = ReadAll(recording + QStringLiteral(".journal"));
    ASSERT_EQ(lines.count('\n'), 100);
    const QString file = File("cut with journal.trk"), journal = file + QStringLiteral(".journal");
    const qsizetype headerEnd = whole.size() - 600 * 16 - 4;
    const QByteArray cut = whole.left(headerEnd + 300 * 16 + 5);
    WriteAll(file, cut);
    WriteAll(journal, lines);
    const std::vector<int> kept = [] {
        std::vector<int> k;
        for (int i = 0; i < 300; ++i) k.push_back(i);
        for (int i = 600; i < 700; ++i) k.push_back(i);
        return k;
    }();

    EXPECT_EQ(GetInfo(file).Count, 400);
    bool isCut = false;
    int64_t skipped = -1, refused = -1;
    int32_t err = -1;
    NavTrackGetFileDamage(R(file), isCut, skipped, refused, err);
    EXPECT_EQ(err, KvErr::Ok);
    EXPECT_TRUE(isCut);
    EXPECT_EQ(skipped, 0);
    for (int open = 0; open < 2; ++open) {
        SCOPED_TRACE(open == 0 ? "opened first" : "opened again");
        TrackPtr back(NavTrackCreate3(R(file), err));
        ASSERT_EQ(err, KvErr::Ok);
        EXPECT_TRUE(back->IsCut());
        ASSERT_EQ(back->GetPointCount(), 400);
        for (size_t i = 0; i < kept.size(); ++i)
            ASSERT_EQ(std::memcmp(back->GetPoint(int32_t(i)), rec->GetPoint(kept[i]), sizeof(TTrackPoint)), 0) << i;
        EXPECT_EQ(ReadAll(file), cut);
        EXPECT_EQ(ReadAll(journal), lines);
        if (open == 1) {
            back->SaveToFile(TStrWRec{}, err);
            EXPECT_EQ(err, KvErr::Ok);
        }
    }
    EXPECT_FALSE(QFileInfo::exists(journal));
    TrackPtr saved(NavTrackCreate3(R(file), err));
    ASSERT_EQ(err, KvErr::Ok);
    EXPECT_FALSE(saved->IsCut());
    EXPECT_EQ(saved->GetPointCount(), 400);
    EXPECT_EQ(GetInfo(file).Count, 400);
}

// A journal whose last line a full disk or a kill cut short, found by the writer that takes
// it up: the cut line is cut off before the next one, also where what is left of it would
// read as a point (a number cut short), and the line before it and every line after it read.
// A passage recorded for weeks without a save leaves a journal larger than any whole-file
// read takes: every point of it comes back, and a forged line of a megabyte in it is skipped,
// not held.
TEST_F(Track, AJournalLargerThanAWholeFileReadGivesBackEveryPoint) {
    const QString file = File("passage.trk");
    {
        TrackPtr t = MakeTrack(3, QStringLiteral("passage"));
        int32_t err = -1;
        t->SaveToFile(R(file), err);
        ASSERT_EQ(err, KvErr::Ok);
    }
    // The writer's own lines from the fourth point on, until past the bound of whole reads.
    const QByteArray forged = QByteArray(1 << 20, '7') + '\n';
    int32_t index = 3;
    {
        QFile journal(kv::trk::JournalName(file));
        ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
        QByteArray lines;
        while (journal.size() <= kv::MaxWholeFileBytes) {
            lines.clear();
            for (int i = 0; i < 20000; ++i, ++index) {
                char line[96];
                const int n = std::snprintf(line, sizeof line, "%d %.17g %d %d\n", int(index), kStart + index * kSecond,
                                            58040000 + index % 100000, 5102500 + index / 100000);
                lines.append(line, n);
            }
            if (journal.size() == 0) lines += forged;
            ASSERT_EQ(journal.write(lines), lines.size());
            ASSERT_TRUE(journal.flush());
        }
    }
    const kv::trk::TJournal read = kv::trk::ReadJournal(file, 3);
    ASSERT_EQ(read.Points.size(), size_t(index - 3));
    EXPECT_EQ(read.SkippedBytes, forged.size());
    EXPECT_FALSE(read.Gap);

    // Opened, the track holds them all and the journal has gone into the file.
    int32_t err = -1;
    TrackPtr back(NavTrackCreate3(R(file), err));
    ASSERT_EQ(err, KvErr::Ok);
    ASSERT_EQ(back->GetPointCount(), index);
    EXPECT_EQ(back->GetSkippedJournalBytes(), forged.size());
    const TTrackPoint *last = back->GetPoint(index - 1);
    EXPECT_DOUBLE_EQ(last->Time, kStart + (index - 1) * kSecond);
    EXPECT_EQ(last->Lat, 58040000 + (index - 1) % 100000);
    EXPECT_EQ(last->Lon, 5102500 + (index - 1) / 100000);
    EXPECT_FALSE(QFileInfo::exists(kv::trk::JournalName(file)));
    EXPECT_EQ(GetInfo(file).Count, index);
}

TEST_F(Track, AJournalCutShortIsCutBeforeItsNextLine) {
    const QByteArray whole = "0 45000.5 58040000 5102500\n";
    for (const QByteArray &cut : {QByteArray("1 45000.50001"), QByteArray("1 45000.5000115 58040001 51025")}) {
        SCOPED_TRACE(cut.constData());
        const QString file = File("ended.trk");
        WriteAll(kv::trk::JournalName(file), whole + cut);
        {
            kv::trk::TJournalWriter writer;
            int32_t err = -1;
            TTrackPoint p;
            p.Time = kStart + 2 * kSecond;
            p.Lat = 58040002;
            p.Lon = 5102502;
            ASSERT_TRUE(writer.Append(file, 2, p, err));
            EXPECT_EQ(err, KvErr::Ok);
            p.Time += kSecond;
            ASSERT_TRUE(writer.Append(file, 3, p, err));
        }
        const kv::trk::TJournal read = kv::trk::ReadJournal(file, 0);
        ASSERT_EQ(read.Points.size(), 3u);
        EXPECT_EQ(read.Points[0].Lat, 58040000);
        EXPECT_DOUBLE_EQ(read.Points[1].Time, kStart + 2 * kSecond);
        EXPECT_DOUBLE_EQ(read.Points[2].Time, kStart + 3 * kSecond);
        EXPECT_EQ(read.SkippedBytes, 0) << "nothing of the cut line is left";
        EXPECT_TRUE(read.Gap) << "the cut line's point is missing, not made up";
    }
}

// A journal sync that fails (a disk that reports an I/O error): the kernel may take the
// lines' pages for written and drop them, so a later sync that succeeds says nothing of them.
// The error stays until a sync succeeds, and that sync has the lines written again.
TEST_F(Track, AJournalSyncThatFailedWritesItsLinesAgainAndKeepsItsErrorUntilOneSucceeds) {
    const QString file = File("eio.trk");
    const QString journal = kv::trk::JournalName(file);
    const auto point = [](int i) {
        TTrackPoint p;
        p.Time = kStart + i * kSecond;
        p.Lat = 58040000 + i;
        p.Lon = 5102500 + i;
        return p;
    };
    bool fail = false;
    struct TRestore {
        kv::TDiskSync Previous;
        ~TRestore() { kv::SetDiskSync(std::move(Previous)); }
    } restore{kv::SetDiskSync({[&fail](int fd) { return !fail && ::fdatasync(fd) == 0; }, {}})};
    kv::trk::TJournalWriter writer;
    int32_t err = -1;
    ASSERT_TRUE(writer.Append(file, 0, point(0), err));
    ASSERT_EQ(writer.Sync(), KvErr::Ok);
    const qsizetype synced = ReadAll(journal).size();
    for (int i = 1; i < 4; ++i) ASSERT_TRUE(writer.Append(file, i, point(i), err));
    fail = true;
    EXPECT_EQ(writer.Sync(), KvErr::WriteFailed);
    // The pages dropped: read again, they hold what the disk holds.
    {
        QFile f(journal);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(synced));
        f.write(QByteArray(f.size() - synced, '\0'));
    }
    ASSERT_TRUE(writer.Append(file, 4, point(4), err));
    EXPECT_EQ(writer.Sync(), KvErr::WriteFailed) << "failing again";
    EXPECT_EQ(writer.SyncError(), KvErr::WriteFailed) << "the warning stays";
    fail = false;
    EXPECT_EQ(writer.Sync(), KvErr::Ok);
    EXPECT_EQ(writer.SyncError(), KvErr::Ok);
    const kv::trk::TJournal read = kv::trk::ReadJournal(file, 0);
    EXPECT_EQ(read.SkippedBytes, 0);
    ASSERT_EQ(read.Points.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(read.Points[size_t(i)].Lat, 58040000 + i) << i;
}

// A recording on a disk that fills up (a tmpfs of the test's own): every write that fails
// says so, the points wait in memory, and once there is room the next write puts them all in
// the journal, each line whole (the part of a line the full disk took is cut off first, so
// no line is glued to it), and a reader after a kill finds every one of them.
TEST_F(Track, ARecordingOnAFullDiskKeepsEveryPointOnceThereIsRoomAgain) {
    testsupport::TSmallFileSystem disk(testsupport::TSmallFileSystem::TKind::Tmpfs, 64, QStringLiteral("trackdisk"));
    if (!disk.Mounted()) GTEST_SKIP() << "no file system of the test's own: " << disk.Reason().toStdString();
    const QString file = disk.Path() + QStringLiteral("/full.trk");
    const QString journal = kv::trk::JournalName(file);
    TrackPtr rec(NavTrackCreate2(R(file), false));
    int added = 0;
    const auto add = [&] { return AddWritten(*rec, added++); };
    for (int i = 0; i < 20; ++i) ASSERT_EQ(add(), KvErr::Ok);
    ASSERT_TRUE(disk.Fill()) << disk.FreeBytes() << " bytes left";
    // The journal's last page takes lines until one does not fit whole.
    int32_t err = KvErr::Ok;
    for (int i = 0; i < 500 && err == KvErr::Ok; ++i) err = add();
    ASSERT_EQ(err, KvErr::DiskFull);
    EXPECT_EQ(rec->GetWriteError(), KvErr::DiskFull);
    EXPECT_TRUE(ReadAll(journal).endsWith('\n')) << "no part of a line left behind";
    const int failedAt = added - 1;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(add(), KvErr::DiskFull);
    EXPECT_EQ(rec->GetPointCount(), added) << "kept in memory";

    ASSERT_TRUE(disk.Free());
    EXPECT_EQ(add(), KvErr::Ok);
    EXPECT_EQ(rec->GetWriteError(), KvErr::Ok);
    EXPECT_EQ(ReadAll(journal).count('\n'), added) << "a line for every point";
    // Read as after a kill: the file of no points and the journal of all of them.
    int32_t readErr = -1;
    TrackPtr back(NavTrackCreate3(R(file), readErr));
    ASSERT_EQ(readErr, KvErr::Ok);
    ASSERT_EQ(back->GetPointCount(), added) << "the full disk struck at point " << failedAt;
    for (int32_t i = 0; i < added; ++i)
        ASSERT_EQ(std::memcmp(back->GetPoint(i), rec->GetPoint(i), sizeof(TTrackPoint)), 0) << i;
    const kv::trk::TJournal lines = kv::trk::ReadJournal(file, 0);
    EXPECT_EQ(lines.SkippedBytes, 0);
    EXPECT_FALSE(lines.Gap);
}

// A recording whose file cannot be written at all at first (the disk was full when it
// began): its points are kept, and the file is written with the first point once there is
// room, so that the journal beside it can be read.
TEST_F(Track, ARecordingBegunOnAFullDiskGetsItsFileOnceThereIsRoom) {
    testsupport::TSmallFileSystem disk(testsupport::TSmallFileSystem::TKind::Tmpfs, 64, QStringLiteral("trackbegin"));
    if (!disk.Mounted()) GTEST_SKIP() << "no file system of the test's own: " << disk.Reason().toStdString();
    ASSERT_TRUE(disk.Fill());
    const QString file = disk.Path() + QStringLiteral("/begun.trk");
    WriteAll(file, QByteArray());  // made by the caller, as the program does
    TrackPtr rec(NavTrackCreate2(R(file), false));
    EXPECT_EQ(rec->GetWriteError(), KvErr::DiskFull);
    // Killed now, it would leave its empty file with its empty journal beside it, which tells
    // it for a recording's; while it runs, neither is taken for a leftover.
    const QString journal = file + QStringLiteral(".journal");
    EXPECT_TRUE(QFileInfo(journal).isFile());
    EXPECT_EQ(QFileInfo(journal).size(), 0);
    EXPECT_FALSE(NavTrackRemoveEmptyRecording(R(file)));
    EXPECT_TRUE(QFileInfo::exists(file) && QFileInfo::exists(journal));
    EXPECT_EQ(AddWritten(*rec, 0), KvErr::DiskFull);
    EXPECT_EQ(rec->GetPointCount(), 1);
    ASSERT_TRUE(disk.Free());
    EXPECT_EQ(AddWritten(*rec, 1), KvErr::Ok);
    EXPECT_EQ(rec->GetWriteError(), KvErr::Ok);
    EXPECT_EQ(GetInfo(file).Count, 2);
}

// A recording written whole leaves no journal behind, and a new recording under the name of
// a gone one does not take up what its journal held.
TEST_F(Track, ARecordingsJournalGoesWithItsTrack) {
    const QString file = File("reused.trk");
    const QString journal = file + QStringLiteral(".journal");
    WriteAll(journal, "0 45000.5 58000000 5100000\n1 45000.6 58000000 5100100\n");
    {
        TrackPtr t(NavTrackCreate2(R(file), false));
        EXPECT_FALSE(QFileInfo::exists(journal));
        for (int i = 0; i < 3; ++i) AddWritten(*t, i);
        EXPECT_TRUE(QFileInfo::exists(journal));
    }
    EXPECT_FALSE(QFileInfo::exists(journal));
    int32_t err = -1;
    TrackPtr back(NavTrackCreate3(R(file), err));
    ASSERT_EQ(err, KvErr::Ok);
    ASSERT_EQ(back->GetPointCount(), 3);
    EXPECT_DOUBLE_EQ(back->GetStartTime(), kStart);
}

// A recording's file, its journal or its whole folder taken from outside while it records (a
// sync tool, a removable or network folder gone for a while): no one deleted the recording,
// which holds every point in memory. The file is written whole again at the next point, or
// each point tells why it cannot be until its folder is back; every point is in the file then.
TEST_F(Track, ARecordingWhoseFileIsTakenFromOutsideWritesItAgainWithEveryPoint) {
    enum TTaken { File, FileAndJournal, Journal, Folder };
    struct Case {
        const char *name;
        TTaken taken;
    };
    const Case cases[] = {
        {"the file", File},
        {"the file and its journal", FileAndJournal},
        {"the journal", Journal},
        {"the folder, for a while", Folder},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = FDir + QStringLiteral("/") + QString::fromLatin1(c.name).replace(u' ', u'-');
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString file = folder + QStringLiteral("/recording.trk"), journal = file + QStringLiteral(".journal");
        TrackPtr t(NavTrackCreate2(R(file), false));
        int i = 0;
        const auto add = [&](int32_t expected) {
            EXPECT_EQ(AddWritten(*t, i), expected) << "point " << i;
            ++i;
        };
        for (int k = 0; k < 5; ++k) add(KvErr::Ok);
        ASSERT_TRUE(QFileInfo::exists(journal));
        if (c.taken == File || c.taken == FileAndJournal) {
            ASSERT_TRUE(QFile::remove(file));
        }
        if (c.taken == Journal || c.taken == FileAndJournal) {
            ASSERT_TRUE(QFile::remove(journal));
        }
        const QString away = folder + QStringLiteral(".away");
        if (c.taken == Folder) {
            TAwayClock clock;
            ASSERT_TRUE(QDir().rename(folder, away));
            // Told with each point, which waits in memory.
            for (int k = 0; k < 3; ++k) add(KvErr::NotFound);
            EXPECT_FALSE(QFileInfo::exists(file));
            ASSERT_TRUE(QDir().rename(away, folder));
            // Back, the folder is found at the next try, which writes the file.
            clock.Now += kv::trk::TAwayWrite::FirstPauseMs;
            ASSERT_TRUE(WaitForAwayTries(*t, 2));
            EXPECT_EQ(t->GetWriteError(), KvErr::Ok);
        } else {
            add(KvErr::Ok);
        }
        // Written whole again: the file alone holds every point so far.
        const QString copy = folder + QStringLiteral("/copy.trk");
        ASSERT_TRUE(QFile::copy(file, copy));
        EXPECT_EQ(GetInfo(copy).Count, i);
        // And the recording goes on into it and a journal of its own.
        for (int k = 0; k < 3; ++k) add(KvErr::Ok);
        EXPECT_EQ(GetInfo(file).Count, i);
        t.reset();
        ExpectEveryRecordedPoint(file, i);
    }
}

// A recording whose folder is away is not written whole with every point: the folder is looked
// at once a second however long it stays away, and both the look and the write of the whole
// file run off the recording's thread. Once the folder is back, every point is in its file at
// the next look, not after a pause that grew while it was away.
TEST_F(Track, ARecordingWhoseFolderIsAwayIsLookedAtEverySecondOffItsThread) {
    TAwayClock clock;
    const QString folder = File("stick"), away = File("stick-pulled");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/recording.trk");
    TrackPtr t(NavTrackCreate2(R(file), false));
    int i = 0;
    const auto add = [&] { return AddWritten(*t, i++); };
    for (int k = 0; k < 5; ++k) ASSERT_EQ(add(), KvErr::Ok);
    ASSERT_TRUE(QDir().rename(folder, away));
    const auto tries = [&] { return kv::trk::AwayWriteTries(*t); };

    EXPECT_EQ(add(), KvErr::NotFound);
    clock.Now += kv::trk::TAwayWrite::LookPauseMs - 1;
    EXPECT_EQ(add(), KvErr::NotFound);
    EXPECT_EQ(tries().Begun, 0) << "no look before its pause is over";
    clock.Now += 1;
    EXPECT_EQ(kv::trk::WritePending(*t), KvErr::NotFound);
    EXPECT_EQ(tries().Begun, 1);
    ASSERT_TRUE(WaitForAwayTries(*t, 1));
    EXPECT_EQ(t->GetWriteError(), KvErr::NotFound) << "still away";
    // Away for minutes: each look finds it away, and the next follows a second later.
    for (int look = 2; look <= 120; ++look) {
        clock.Now += kv::trk::TAwayWrite::LookPauseMs;
        ASSERT_TRUE(WaitForAwayTries(*t, look));
    }
    EXPECT_EQ(tries().Begun, 120);
    EXPECT_EQ(t->GetWriteError(), KvErr::NotFound) << "still away";

    ASSERT_TRUE(QDir().rename(away, folder));
    TSyncThreads syncs;
    clock.Now += kv::trk::TAwayWrite::LookPauseMs - 1;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(kv::trk::WritePending(*t), KvErr::NotFound);
    EXPECT_EQ(tries().Begun, 120) << "no look before its pause is over";
    EXPECT_EQ(GetInfo(file).Count, 5) << "the file as it was when its folder went";
    clock.Now += 1;
    // The look that finds the folder back, then the write.
    ASSERT_TRUE(WaitForAwayTries(*t, 122));
    EXPECT_EQ(tries().Begun, 122);
    EXPECT_EQ(kv::trk::WritePending(*t), KvErr::Ok);
    EXPECT_EQ(t->GetWriteError(), KvErr::Ok);
    EXPECT_EQ(GetInfo(file).Count, i) << "written whole with the points of its time away";
    EXPECT_GE(syncs.Elsewhere(), 1);
    EXPECT_EQ(syncs.OnOwn(), 0) << "the whole file written on the recording's thread";

    // The recording goes on into its journal, and nothing is lost.
    for (int k = 0; k < 2; ++k) ASSERT_EQ(add(), KvErr::Ok);
    t.reset();
    ExpectEveryRecordedPoint(file, i);
}

// A recording's folder is the one on the device the recording was written to. A disk pulled
// leaves the empty folder it was mounted on, and another disk mounted over the folder shows
// its own: a folder of that name on another device is away, whatever its path shows. Nothing
// is written there (the points would be out of reach under the disk once it is back, or the
// track hidden under the other one); the points wait in memory, told as a folder away, and
// the file is written whole with every point once the recording's own device is back.
TEST_F(Track, ARecordingWhoseFolderIsOnAnotherDeviceIsAwayUntilItsOwnIsBack) {
    enum TSwap { PulledDisk, DiskMountedOver };
    struct Case {
        const char *name;
        TSwap swap;
    };
    const Case cases[] = {
        // The device told by the test's look: the folder made anew where the disk was.
        {"a disk pulled, its empty mount point left", PulledDisk},
        // A real mount, where the machine allows one.
        {"another disk mounted over the folder", DiskMountedOver},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TAwayClock clock;
        const QString folder = FDir + (c.swap == PulledDisk ? QStringLiteral("/pulled") : QStringLiteral("/over"));
        const QString away = folder + QStringLiteral(".away");
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString file = folder + QStringLiteral("/recording.trk");
        // The test's look tells the folder made where the disk was as another device's.
        bool pulled = false;
        const auto previous = kv::SetFolderDiskLook([&](const QString &path) {
            kv::TFolderDisk disk = kv::FileSystemFolderDisk(path);
            if (pulled && path == folder) {
                // The disk beneath: other numbers, and another name where the disk had one.
                ++disk.Device;
                ++disk.FileSystem;
                if (!disk.Name.isEmpty()) disk.Name += QStringLiteral(" beneath");
            }
            return disk;
        });
        struct TRestore {
            std::function<kv::TFolderDisk(const QString &)> Look;
            ~TRestore() { kv::SetFolderDiskLook(std::move(Look)); }
        } restore{previous};
        TrackPtr t(NavTrackCreate2(R(file), false));
        int i = 0;
        const auto add = [&] { return AddWritten(*t, i++); };
        for (int k = 0; k < 5; ++k) ASSERT_EQ(add(), KvErr::Ok);

        bool mounted = false;
        if (c.swap == PulledDisk) {
            ASSERT_TRUE(QDir().rename(folder, away));
            ASSERT_TRUE(QDir().mkdir(folder));
            pulled = true;
        } else {
            // The last row: the rows before it are checked whatever the machine allows.
            if (::geteuid() != 0) {
                t.reset();
                GTEST_SKIP() << c.name << ": mounting needs root";
            }
            mounted = QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"),
                                                                   QStringLiteral("-o"), QStringLiteral("size=1m"),
                                                                   QStringLiteral("tmpfs"), folder}) == 0;
            if (!mounted) {
                t.reset();
                GTEST_SKIP() << c.name << ": the machine mounts nothing here";
            }
        }
        struct TUnmount {
            QString Folder;
            bool &Mounted;
            ~TUnmount() {
                if (Mounted) QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), Folder});
            }
        } unmount{folder, mounted};
        const auto inFolder = [&] { return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System); };

        for (int k = 0; k < 3; ++k) EXPECT_EQ(add(), KvErr::NotFound) << "told as a folder away";
        EXPECT_EQ(t->GetWriteError(), KvErr::NotFound);
        // Its looks, off its thread, find the folder of that name and take it for away.
        for (int look = 1; look <= 3; ++look) {
            clock.Now += kv::trk::TAwayWrite::LookPauseMs;
            ASSERT_TRUE(WaitForAwayTries(*t, look));
        }
        EXPECT_EQ(t->GetWriteError(), KvErr::NotFound) << "still away";
        // Nor does a save of its own file from the program (the end of a run) write there.
        int32_t saved = -1;
        t->SaveToFile(TStrWRec{}, saved);
        EXPECT_EQ(saved, KvErr::NotFound);
        EXPECT_EQ(inFolder(), QStringList()) << "nothing written into the other device's folder";

        // The recording's own device back: the next look finds it, and the file is written whole.
        if (c.swap == PulledDisk) {
            ASSERT_TRUE(QDir().rmdir(folder));
            ASSERT_TRUE(QDir().rename(away, folder));
            pulled = false;
        } else {
            ASSERT_EQ(QProcess::execute(QStringLiteral("umount"), {folder}), 0);
            mounted = false;
        }
        clock.Now += kv::trk::TAwayWrite::LookPauseMs;
        ASSERT_TRUE(WaitForAwayTries(*t, 5));  // the look that finds it, then the write
        EXPECT_EQ(kv::trk::WritePending(*t), KvErr::Ok);
        EXPECT_EQ(t->GetWriteError(), KvErr::Ok);
        EXPECT_EQ(GetInfo(file).Count, i) << "written whole with the points of its time away";
        for (int k = 0; k < 2; ++k) ASSERT_EQ(add(), KvErr::Ok);
        t.reset();
        ExpectEveryRecordedPoint(file, i);
    }
}

// What a recording whose folder is away costs the thread that records (the window's) each
// second: a point and a look, the same for a recording of the most points a file holds as for a
// short one; the longest second is printed for both. Once the folder is back the file holds
// every point.
TEST_F(Track, ALongRecordingWhoseFolderIsAwayTakesItsThreadNoLongerThanAShortOne) {
    constexpr int Seconds = 40;
    for (const int32_t points : {100, kv::trk::MaxPoints - Seconds}) {
        SCOPED_TRACE(points);
        TAwayClock clock;
        const QString folder = File("share") + QString::number(points), away = folder + QStringLiteral("-lost");
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString file = folder + QStringLiteral("/long.trk");
        std::vector<TTrackPoint> recorded(static_cast<size_t>(points));
        // Room for the seconds below: the points' growth (a copy of them all now and then) is
        // the recording's whether its folder is there or not.
        recorded.reserve(size_t(points + Seconds));
        for (int32_t k = 0; k < points; ++k)
            recorded[size_t(k)] = TTrackPoint{kStart + k * kSecond, 58040000 + k % 100000, 5102500 + k / 100000};
        int32_t err = -1;
        TrackPtr t(kv::trk::RecordingWithPoints(file, std::move(recorded), err));
        ASSERT_EQ(err, KvErr::Ok);
        ASSERT_TRUE(QDir().rename(folder, away));
        qint64 longestNs = 0;
        {
            TSyncThreads syncs;
            for (int s = 0; s < Seconds; ++s) {
                clock.Now += 1000;
                QElapsedTimer second;
                second.start();
                t->AddPoint(kStart + (points + s) * kSecond, PointAt(s), err);
                longestNs = std::max(longestNs, second.nsecsElapsed());
                // The tick's try is the worker's now, off the recording's thread.
                EXPECT_EQ(kv::trk::WritePending(*t), KvErr::NotFound);
            }
            EXPECT_EQ(syncs.OnOwn(), 0);
        }
        std::printf("recording of %d points, folder away: longest second on its thread %.3f ms\n", points,
                    double(longestNs) / 1e6);
        // A look a second at most, each a stat off this thread, never a write of the whole
        // file while the folder is away (fewer looks when one outlasts the seconds of this
        // quick loop).
        const kv::trk::TAwayWriteTries looked = kv::trk::AwayWriteTries(*t);
        EXPECT_GE(looked.Begun, 1);
        EXPECT_LE(looked.Begun, Seconds);

        ASSERT_TRUE(QDir().rename(away, folder));
        QDeadlineTimer deadline(testsupport::PatientWaitMs);
        while (t->GetWriteError() != KvErr::Ok && !deadline.hasExpired()) {
            // A look under way may have seen the folder still away: the clock runs on.
            clock.Now += kv::trk::TAwayWrite::LongestPauseMs;
            kv::trk::WritePending(*t);
            QThread::msleep(1);
        }
        ASSERT_EQ(t->GetWriteError(), KvErr::Ok);
        t.reset();
        TrackPtr back(NavTrackCreate3(R(file), err));
        ASSERT_EQ(err, KvErr::Ok);
        ASSERT_EQ(back->GetPointCount(), points + Seconds);
        EXPECT_DOUBLE_EQ(back->GetPoint(points + Seconds - 1)->Time, kStart + (points + Seconds - 1) * kSecond);
    }
}

// A recording handed back (the GPS stopped) while its folder is away, a removable or network
// folder gone for a while: the end's save fails and says so, and the points recorded while
// away stay in memory; once the folder is back the track's own tries write the file whole,
// with no one recording into it any more, and its journal goes only then. A file of an ended
// recording taken from outside is written again all the same: only the skipper's delete
// (NavTrackDeleteFile) lets the track go of its file, for good, journal and all.
TEST_F(Track, AnEndedRecordingKeepsItsPointsUntilTheyAreWrittenAndOnlyTheSkippersDeleteLetsItGo) {
    enum TGone { FolderAway, FileTaken, DeletedBySkipper };
    struct Case {
        const char *name;
        TGone gone;
    };
    const Case cases[] = {
        {"its folder away at the end", FolderAway},
        {"its file taken from outside at the end", FileTaken},
        {"its file deleted by the skipper", DeletedBySkipper},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TAwayClock clock;
        const QString folder = FDir + QStringLiteral("/") + QString::fromLatin1(c.name).replace(u' ', u'-');
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString file = folder + QStringLiteral("/ended.trk"), journal = file + QStringLiteral(".journal");
        const QString away = folder + QStringLiteral(".away");
        TrackPtr t(NavTrackCreate2(R(file), false));
        int i = 0;
        const auto add = [&] { return AddWritten(*t, i++); };
        for (int k = 0; k < 5; ++k) ASSERT_EQ(add(), KvErr::Ok);
        ASSERT_TRUE(QFileInfo::exists(journal));
        if (c.gone == FolderAway) {
            ASSERT_TRUE(QDir().rename(folder, away));
            for (int k = 0; k < 3; ++k) EXPECT_EQ(add(), KvErr::NotFound);
        }
        // Handed back as the own ship does it, then saved whole as the end of navigation does.
        kv::trk::WritePending(*t);
        kv::trk::EndRecording(*t);
        if (c.gone == FileTaken) {
            ASSERT_TRUE(QFile::remove(file));
        }
        int32_t err = -1;
        t->SaveToFile(TStrWRec{}, err);
        if (c.gone == FolderAway) {
            EXPECT_NE(err, KvErr::Ok) << "not saved while its folder is away";
            EXPECT_EQ(t->GetWriteError(), KvErr::NotFound) << "and told";
            ASSERT_TRUE(QDir().rename(away, folder));
            EXPECT_EQ(GetInfo(file).Count, 5) << "the file as it was when its folder went";
            EXPECT_TRUE(QFileInfo::exists(journal)) << "its journal stays until the file is written";
            // The track's own tries, on its worker.
            QDeadlineTimer deadline(testsupport::PatientWaitMs);
            while (t->GetWriteError() != KvErr::Ok && !deadline.hasExpired()) {
                clock.Now += kv::trk::TAwayWrite::LongestPauseMs;
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            }
            ASSERT_EQ(t->GetWriteError(), KvErr::Ok);
        } else {
            ASSERT_EQ(err, KvErr::Ok);
            EXPECT_EQ(GetInfo(file).Count, i) << "written whole";
        }
        if (c.gone != DeletedBySkipper) {
            EXPECT_EQ(GetInfo(file).Count, i) << "every point in the file";
            EXPECT_FALSE(QFileInfo::exists(journal));
            t.reset();
            ExpectEveryRecordedPoint(file, i);
            continue;
        }
        NavTrackDeleteFile(R(file), err);
        EXPECT_EQ(err, KvErr::Ok);
        EXPECT_FALSE(QFileInfo::exists(file));
        // Every chance to write it again: a try, a save to its own file, a new name, its release.
        EXPECT_EQ(kv::trk::WritePending(*t), KvErr::Ok);
        t->SaveToFile(TStrWRec{}, err);
        EXPECT_EQ(err, KvErr::Ok);
        t->SetName(R(QStringLiteral("renamed")));
        t.reset();
        EXPECT_FALSE(QFileInfo::exists(file));
        EXPECT_FALSE(QFileInfo::exists(journal));
    }
}

// A journal larger than any recording writes (a point for each a track file holds, in the
// writer's longest line) is none of this library's: the look at the file, the damage look and
// the open leave it unread, at once, and tell its size; the track holds the points of its file,
// and the journal stays as it was, also when the track is saved. One of the bound's size is
// still read: a recording can write it.
TEST_F(Track, AJournalLargerThanARecordingWritesIsLeftUnreadAndTold) {
    ASSERT_EQ(kv::trk::MaxJournalBytes, kv::trk::MaxJournalPoints * kv::trk::MaxWrittenLineBytes);
    const QByteArray line = "3 45000.500034722223 58040000 5102500\n";
    struct Case {
        const char *name;
        qint64 size;
        bool read;
    };
    const Case cases[] = {
        {"20 GB", 20LL << 30, false},
        {"a byte past the bound", kv::trk::MaxJournalBytes + 1, false},
        {"at the bound, zeros after its line", kv::trk::MaxJournalBytes, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = File("forged.trk"), journal = file + QStringLiteral(".journal");
        {
            TrackPtr t = MakeTrack(3, QStringLiteral("forged"));
            int32_t err = -1;
            t->SaveToFile(R(file), err);
            ASSERT_EQ(err, KvErr::Ok);
        }
        WriteAll(journal, line);
        ASSERT_TRUE(QFile::resize(journal, c.size));  // sparse: nothing of it is on the disk
        const qint64 refused = c.read ? 0 : c.size;
        const kv::trk::TJournal j = kv::trk::ReadJournal(file, 3);
        EXPECT_TRUE(j.Exists);
        EXPECT_EQ(j.RefusedBytes, refused);
        EXPECT_EQ(j.Points.size(), c.read ? 1u : 0u);
        EXPECT_EQ(j.SkippedBytes, c.read ? c.size - line.size() : 0);
        EXPECT_EQ(GetInfo(file).Count, c.read ? 4 : 3);
        bool cut = true;
        int64_t skipped = -1, refusedBytes = -1;
        int32_t err = -1;
        NavTrackGetFileDamage(R(file), cut, skipped, refusedBytes, err);
        EXPECT_EQ(err, KvErr::Ok);
        EXPECT_EQ(refusedBytes, refused);
        TrackPtr back(NavTrackCreate3(R(file), err));
        ASSERT_EQ(err, KvErr::Ok);
        EXPECT_EQ(back->GetRefusedJournalBytes(), refused);
        if (c.read) {
            EXPECT_EQ(back->GetPointCount(), 4);
            EXPECT_FALSE(QFileInfo::exists(journal)) << "taken in";
            continue;
        }
        EXPECT_EQ(back->GetPointCount(), 3);
        back->SetName(R(QStringLiteral("renamed")));
        back->SaveToFile(TStrWRec{}, err);
        EXPECT_EQ(err, KvErr::Ok);
        EXPECT_EQ(QFileInfo(journal).size(), c.size) << "left as it was";
        QFile head(journal);
        ASSERT_TRUE(head.open(QIODevice::ReadOnly));
        EXPECT_EQ(head.read(line.size()), line);
        head.close();
        QFile::remove(journal);
    }
}

// The writer never makes a journal a reader would refuse: a line that would pass the bound is
// not written (the point waits in memory, told as any write that failed).
TEST_F(Track, AJournalWriterWritesNoLinePastTheBound) {
    const QString file = File("long.trk"), journal = file + QStringLiteral(".journal");
    struct Case {
        const char *name;
        qint64 room;  // bytes left below the bound
        int32_t index;
        bool written;
    };
    const Case cases[] = {{"room for a line", kv::trk::MaxWrittenLineBytes + 1, 7, true},
                          {"no room", 20, 7, false},
                          {"a point past what a track file holds", kv::trk::MaxWrittenLineBytes + 1,
                           kv::trk::MaxPoints, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(journal, QByteArray());
        ASSERT_TRUE(QFile::resize(journal, kv::trk::MaxJournalBytes - c.room));
        kv::trk::TJournalWriter writer;
        TTrackPoint p;
        p.Time = kStart;
        p.Lat = 58040000;
        p.Lon = 5102500;
        int32_t err = -1;
        EXPECT_EQ(writer.Append(file, c.index, p, err), c.written);
        EXPECT_EQ(err, c.written ? KvErr::Ok : KvErr::OutOfRange);
        writer.Close();
        EXPECT_LE(QFileInfo(journal).size(), kv::trk::MaxJournalBytes);
        EXPECT_EQ(QFileInfo(journal).size() > kv::trk::MaxJournalBytes - c.room, c.written);
    }
    // A reader takes no more points than a track file holds, counting those of the file.
    const int32_t last = kv::trk::MaxPoints - 1;
    WriteAll(journal, QByteArray::number(last) + " 45000.5 58040000 5102500\n" + QByteArray::number(last + 1) +
                          " 45000.6 58040000 5102500\n");
    const kv::trk::TJournal read = kv::trk::ReadJournal(file, last);
    ASSERT_EQ(read.Points.size(), 1u);
    EXPECT_DOUBLE_EQ(read.Points[0].Time, 45000.5);
    EXPECT_GT(read.SkippedBytes, 0);
}

// A point a receiver had no time for, in a track with times (0, as in a track without any):
// it keeps its place, and the track starts, ends and lasts as its timed points say, in memory
// and in its file's header, not on the calendar's day zero; a time looked up finds the point
// before it.
TEST_F(Track, APointWithoutATimeInATimedTrackLeavesItsStartAndDurationToTheTimedPoints) {
    const QString file = File("timeless.trk");
    TrackPtr t(NavTrackCreate1());
    t->SetHasTimes(true);
    const double times[] = {0.0, kStart, kStart + kSecond, 0.0, kStart + 3 * kSecond, 0.0};
    for (int i = 0; i < int(std::size(times)); ++i) {
        int32_t err = -1;
        t->AddPoint(times[i], PointAt(i), err);
        ASSERT_EQ(err, KvErr::Ok);
    }
    EXPECT_EQ(t->GetPointCount(), 6);
    EXPECT_DOUBLE_EQ(t->GetStartTime(), kStart);
    EXPECT_DOUBLE_EQ(t->GetEndTime(), kStart + 3 * kSecond);
    EXPECT_NEAR(t->GetDuration(), 3.0, 1e-6);
    struct Case {
        double time;
        int32_t index;
    };
    for (const Case c : {Case{kStart - kSecond, 0}, Case{kStart, 1}, Case{kStart + 2 * kSecond, 3},
                         Case{kStart + 3 * kSecond, 5}}) {
        SCOPED_TRACE(c.time);
        EXPECT_EQ(t->IndexAtTime(c.time), c.index);
    }
    int32_t err = -1;
    t->SaveToFile(R(file), err);
    ASSERT_EQ(err, KvErr::Ok);
    const Info info = GetInfo(file);
    EXPECT_DOUBLE_EQ(info.Start, kStart);
    EXPECT_DOUBLE_EQ(info.End, kStart + 3 * kSecond);
    EXPECT_EQ(info.Count, 6);
    // The motion at a time is that of the leg between the timed points around it, the first
    // or the last leg before or after them: never a leg to day zero (no speed at all).
    const double metresASecond = 1.2e-6 * 6378137.0 * std::cos(0.91);
    for (const double at : {kStart - kSecond, kStart + 0.5 * kSecond, kStart + 2.5 * kSecond, kStart + 9 * kSecond}) {
        SCOPED_TRACE(at);
        float speed = 0, course = 0;
        t->GetMotionAt(at, speed, course);
        EXPECT_NEAR(speed, metresASecond, 0.1);
        EXPECT_NEAR(course, M_PI / 2, 0.05);
    }
    // One timed point gives no motion.
    TrackPtr single(NavTrackCreate1());
    single->SetHasTimes(true);
    for (const double time : {0.0, kStart, 0.0}) {
        single->AddPoint(time, PointAt(0), err);
        ASSERT_EQ(err, KvErr::Ok);
    }
    float speed = -1, course = -1;
    single->GetMotionAt(kStart, speed, course);
    EXPECT_EQ(speed, 0.0f);
    EXPECT_EQ(course, 0.0f);
}

TEST_F(Track, ASeasonOfPointsLoads) {
    const QString file = File("season.trk");
    int32_t err = -1;
    {
        TrackPtr t = MakeTrack(100000, QStringLiteral("Season"));
        t->SaveToFile(R(file), err);
        ASSERT_EQ(err, KvErr::Ok);
    }
    TrackPtr back(NavTrackCreate3(R(file), err));
    ASSERT_EQ(err, KvErr::Ok);
    EXPECT_EQ(back->GetPointCount(), 100000);
}

// A passage of the most points a track file holds saves and reads back whole, plain and
// packed; one point more is refused plain (the file stays as it was, every point of it read
// back) and saved packed, where it stays far within what a reader takes.
TEST_F(Track, TheMostPointsAFileHoldsReadBackAndNoFileIsWrittenThatWouldNot) {
    const auto add = [](INavTrack &t, int32_t i) {
        int32_t err = -1;
        t.AddPoint(kStart + i * kSecond, TGeoPoint3{0.91 + 1e-7 * std::sin(i * 0.01), 0.08 + (i % 1000000) * 1.2e-6, 0.0},
                   err);
        return err;
    };
    for (const bool packed : {false, true}) {
        SCOPED_TRACE(packed ? "packed" : "plain");
        const QString file = File(packed ? "packed.trk" : "plain.trk");
        TrackPtr t;
        if (packed) {
            // Packing is chosen where a recording begins; the file keeps it.
            WriteAll(file, QByteArray());
            TrackPtr recording(NavTrackCreate2(R(file), true));
            recording.reset();
            int32_t err = -1;
            t.reset(NavTrackCreate3(R(file), err));
            ASSERT_EQ(err, KvErr::Ok);
        } else {
            t.reset(NavTrackCreate1());
        }
        t->SetHasTimes(true);
        for (int32_t i = 0; i < kv::trk::MaxPoints; ++i)
            if (const int32_t err = add(*t, i); err != KvErr::Ok) FAIL() << "point " << i << ": " << err;
        const auto readsBack = [&](int32_t count) {
            int32_t err = -1;
            TrackPtr back(NavTrackCreate3(R(file), err));
            ASSERT_EQ(err, KvErr::Ok);
            ASSERT_EQ(back->GetPointCount(), count);
            EXPECT_EQ(std::memcmp(back->GetPoint(count - 1), t->GetPoint(count - 1), sizeof(TTrackPoint)), 0);
            EXPECT_EQ(GetInfo(file).Count, count);
        };
        int32_t err = -1;
        t->SaveToFile(R(file), err);
        ASSERT_EQ(err, KvErr::Ok);
        readsBack(kv::trk::MaxPoints);

        ASSERT_EQ(add(*t, kv::trk::MaxPoints), KvErr::Ok);
        t->SaveToFile(R(file), err);
        EXPECT_EQ(err, packed ? KvErr::Ok : KvErr::OutOfRange);
        readsBack(packed ? kv::trk::MaxPoints + 1 : kv::trk::MaxPoints);
    }
}

TEST_F(Track, TimeLookupAndMotion) {
    TrackPtr t = MakeTrack(11, QStringLiteral("m"));
    struct Case {
        const char *name;
        double t;
        int32_t index;
    };
    const Case cases[] = {
        {"before the first point", kStart - kSecond, -1},
        {"at the first point", kStart, 0},
        {"between points", kStart + 4.5 * kSecond, 4},
        {"after the last point", kStart + 100 * kSecond, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(t->IndexAtTime(c.t), c.index);
    }
    float speed = 0, course = 0;
    t->GetMotionAt(kStart + 2.5 * kSecond, speed, course);
    // Eastward at about 1.2e-6 rad of longitude a second.
    EXPECT_NEAR(speed, 1.2e-6 * 6378137.0 * std::cos(0.91), 0.1);
    EXPECT_NEAR(course, M_PI / 2, 0.05);

    int32_t err = KvErr::Ok;
    t->AddPoint(kStart, TGeoPoint3{2.0, 0.0, 0.0}, err);
    EXPECT_EQ(err, KvErr::OutOfRange);
    EXPECT_EQ(t->GetPointCount(), 11);
}

TEST_F(Track, OwningListReleasesItsTracksOnce) {
    INavTrackList *list = NavTrackListCreate(0);
    list->SetOwnsObjects(true);
    INavTrack *a = NavTrackCreate1();
    list->Add(a);
    list->Add(a);  // twice: released once
    list->Add(NavTrackCreate1());
    EXPECT_EQ(list->GetCount(), 3);
    list->Delete(0);  // a is still listed: not released
    EXPECT_EQ(list->GetCount(), 2);
    EXPECT_EQ(list->GetItem(0), a);
    ObjectDelete(list);  // sanitizer builds catch a double release here
}

}  // namespace

// Polls until done() or PatientWaitMs.
bool Eventually(const std::function<bool()> &done) {
    QDeadlineTimer deadline(testsupport::PatientWaitMs);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(5);
    }
    return true;
}

// The folder looks of the library, and whether each ran on the test's own thread (which
// stands for the window's).
class TLookThreads {
public:
    TLookThreads()
        : FOwn(QThread::currentThread()),
          FPrevious(kv::SetFolderDiskLook([this](const QString &folder) {
              {
                  std::lock_guard<std::mutex> hold(FLock);
                  if (QThread::currentThread() == FOwn) ++FOnOwn;
              }
              return FPrevious(folder);
          })) {}
    ~TLookThreads() { kv::SetFolderDiskLook(std::move(FPrevious)); }
    TLookThreads(const TLookThreads &) = delete;
    TLookThreads &operator=(const TLookThreads &) = delete;
    int OnOwn() {
        std::lock_guard<std::mutex> hold(FLock);
        return FOnOwn;
    }

private:
    QThread *FOwn;
    std::mutex FLock;
    int FOnOwn = 0;
    std::function<kv::TFolderDisk(const QString &)> FPrevious;
};

// A recording's folder that stops answering (a network share, a disk that hangs) holds no
// call of the recording: each point is in memory at once, told as what is known (every point
// written, until the writer has hung for seconds: then away), kept in a rescue copy in a
// folder that answers as it comes, and in the file once the folder answers again. The thread
// that records (the window's) looks at no folder and syncs nothing, hung or not.
TEST_F(Track, AFolderThatStopsAnsweringHoldsNoCallAndLosesNoPoint) {
    const QString folder = File("share"), rescue = File("rescue");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QDir().mkpath(rescue));
    const QString file = folder + QStringLiteral("/recording.trk"), copy = rescue + QStringLiteral("/copy.trk");
    TLookThreads looks;
    TSyncThreads syncs;
    testsupport::THeldFolder share(folder);
    TrackPtr t(NavTrackCreate2(R(file), false));
    int i = 0;
    // As the window records: the point is handed over, and the call returns what is known.
    const auto add = [&] {
        int32_t err = -1;
        t->AddPoint(kStart + i * kSecond, PointAt(i), err);
        ++i;
        return err;
    };
    for (int k = 0; k < 12; ++k) ASSERT_EQ(add(), KvErr::Ok);
    ASSERT_TRUE(kv::trk::SettleRecording(*t, testsupport::PatientWaitMs));
    ASSERT_EQ(kv::trk::ReadJournal(file, 0).Points.size(), 12u);

    share.Hang();
    ASSERT_EQ(add(), KvErr::Ok) << "nothing known of the hang yet";
    ASSERT_TRUE(Eventually([&] { return share.Waiting() == 1; })) << "the writer is at the folder";
    // Each point is in memory at once, the writer held all along.
    for (int k = 0; k < 20; ++k) add();
    EXPECT_EQ(t->GetPointCount(), i);
    EXPECT_EQ(share.Waiting(), 1);
    EXPECT_TRUE(Eventually([&] { return t->GetWriteError() == KvErr::NotFound; }))
        << "a writer hung for seconds is told as a folder away";
    EXPECT_EQ(add(), KvErr::NotFound);
    // The rescue copy is written by a worker of its own, in a folder that answers.
    int32_t err = -1;
    NavTrackKeepRescueCopy(t.get(), R(copy), err);
    ASSERT_EQ(err, KvErr::Ok);
    for (int k = 0; k < 15; ++k) add();
    EXPECT_TRUE(Eventually([&] {
        int32_t readErr = -1;
        TrackPtr back(NavTrackCreate3(R(copy), readErr));
        return back && back->GetPointCount() == i;
    })) << "every point in the rescue copy and its journal while the folder hangs";
    EXPECT_EQ(GetInfo(file).Count, 12) << "nothing written to the hung folder meanwhile";

    share.Answer();
    ASSERT_TRUE(kv::trk::SettleRecording(*t, testsupport::PatientWaitMs));
    EXPECT_EQ(t->GetWriteError(), KvErr::Ok);
    ASSERT_TRUE(kv::trk::SettleRecording(*t, testsupport::PatientWaitMs));
    EXPECT_EQ(kv::trk::ReadJournal(file, 0).Points.size(), size_t(i)) << "every point in the journal";
    EXPECT_FALSE(QFileInfo::exists(kv::trk::JournalName(copy))) << "the copy's journal went with the points written";
    EXPECT_FALSE(share.LetGoByItself());
    t.reset();
    ExpectEveryRecordedPoint(file, i);
    EXPECT_EQ(looks.OnOwn(), 0) << "a folder looked at on the recording's thread";
    EXPECT_EQ(syncs.OnOwn(), 0) << "a sync on the recording's thread";
}

// A rescue copy's folder that stops answering holds no call either: the copy is handed over
// and the call returns at once, its outcome unknown while the folder hangs; the points recorded
// meanwhile reach the copy once it answers, and its outcome is told then.
TEST_F(Track, ARescueCopysFolderThatStopsAnsweringHoldsNoCall) {
    const QString folder = File("away"), rescue = File("rescueshare");
    ASSERT_TRUE(QDir().mkpath(rescue));
    const QString copy = rescue + QStringLiteral("/copy.trk");
    // Its own folder never there: every point waits in memory.
    TrackPtr t(NavTrackCreate2(R(folder + QStringLiteral("/recording.trk")), false));
    int i = 0;
    const auto add = [&] {
        int32_t err = -1;
        t->AddPoint(kStart + i * kSecond, PointAt(i), err);
        ++i;
    };
    for (int k = 0; k < 5; ++k) add();
    ASSERT_TRUE(Eventually([&] { return t->GetWriteError() != KvErr::Ok; }));
    int32_t err = -1;
    EXPECT_FALSE(NavTrackRescueCopyWritten(t.get(), err)) << "no copy handed over yet";
    EXPECT_EQ(err, KvErr::InvalidArgument);

    testsupport::THeldFolder share(rescue);
    share.Hang();
    QElapsedTimer call;
    call.start();
    NavTrackKeepRescueCopy(t.get(), R(copy), err);
    EXPECT_LT(call.elapsed(), kv::trk::TTrackWorker::StuckMs) << "the call waited on the copy's folder";
    ASSERT_EQ(err, KvErr::Ok);
    ASSERT_TRUE(Eventually([&] { return share.Waiting() == 1; })) << "the copy's worker is at the folder";
    for (int k = 0; k < 5; ++k) add();
    EXPECT_FALSE(NavTrackRescueCopyWritten(t.get(), err)) << "told written while its folder hangs";
    EXPECT_FALSE(QFileInfo::exists(copy));

    share.Answer();
    EXPECT_TRUE(Eventually([&] { return NavTrackRescueCopyWritten(t.get(), err); }));
    EXPECT_EQ(err, KvErr::Ok);
    EXPECT_TRUE(Eventually([&] {
        int32_t readErr = -1;
        TrackPtr back(NavTrackCreate3(R(copy), readErr));
        return back && back->GetPointCount() == i;
    })) << "every point, those recorded while the folder hung too, in the copy and its journal";
    EXPECT_FALSE(share.LetGoByItself());
}

// A recording released while its folder hangs (the program ends, the recording is closed) is
// waited for a bounded time only: its worker is let go with the points, and writes them once
// the folder answers; nothing of the track is touched meanwhile.
TEST_F(Track, ARecordingReleasedWhileItsFolderHangsLetsGoAndWritesOnceItAnswers) {
    const QString folder = File("share");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/recording.trk");
    testsupport::THeldFolder share(folder);
    int i = 0;
    {
        TrackPtr t(NavTrackCreate2(R(file), false));
        for (; i < 5; ++i) {
            int32_t err = -1;
            t->AddPoint(kStart + i * kSecond, PointAt(i), err);
        }
        ASSERT_TRUE(kv::trk::SettleRecording(*t, testsupport::PatientWaitMs));
        share.Hang();
        for (; i < 25; ++i) {
            int32_t err = -1;
            t->AddPoint(kStart + i * kSecond, PointAt(i), err);
        }
        ASSERT_TRUE(Eventually([&] { return share.Waiting() == 1; }));
        // Released here: returns while the folder hangs (else the gate lets go by itself).
    }
    EXPECT_FALSE(share.LetGoByItself()) << "the release waited for the hung folder";
    EXPECT_EQ(share.Waiting(), 1);
    share.Answer();
    EXPECT_TRUE(Eventually([&] { return GetInfo(file).Count == i; })) << "written whole by the worker let go";
    EXPECT_TRUE(Eventually([&] { return !QFileInfo::exists(kv::trk::JournalName(file)); }));
    ExpectEveryRecordedPoint(file, i);
}

// A recording whose folder came back after it was away, released while the whole write of it
// hangs in that folder (its look at the folder held, as a share that stops answering holds a
// stat): the release returns at once while the write still hangs, and the write, let go, lands
// once the folder answers, with the points it began with.
TEST_F(Track, ARecordingReleasedWhileTheWriteOfItsFolderBackHangsReturnsAndTheWriteLandsLater) {
    const QString folder = File("share"), away = File("share-away");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/recording.trk");
    // The folder's looks: the file system's own until the folder is back; then the first
    // (the try that finds it) says there, the second (the write's own) hangs until let go,
    // and any after it (the release's) say away.
    struct TLooks {
        std::mutex Lock;
        std::condition_variable Changed;
        kv::TFolderDisk Own;
        bool Back = false, Held = false, LetGo = false;
        int Count = 0;
    };
    auto looks = std::make_shared<TLooks>();
    looks->Own = kv::FileSystemFolderDisk(folder);
    ASSERT_TRUE(looks->Own.Known);
    const auto previous = kv::SetFolderDiskLook([looks, folder](const QString &path) {
        if (QDir::cleanPath(path) != QDir::cleanPath(folder)) return kv::FileSystemFolderDisk(path);
        std::unique_lock<std::mutex> hold(looks->Lock);
        if (!looks->Back) return kv::FileSystemFolderDisk(path);
        const int look = ++looks->Count;
        if (look == 1) return looks->Own;
        if (look > 2) return kv::TFolderDisk{};
        looks->Held = true;
        looks->Changed.notify_all();
        // Bounded, so that a release that waits for it fails the test rather than hangs it.
        looks->Changed.wait_for(hold, std::chrono::seconds(30), [&] { return looks->LetGo; });
        looks->Held = false;
        return looks->Own;
    });
    struct TRestore {
        std::function<kv::TFolderDisk(const QString &)> Look;
        std::shared_ptr<TLooks> Looks;
        ~TRestore() {
            {
                std::lock_guard<std::mutex> hold(Looks->Lock);
                Looks->LetGo = true;
            }
            Looks->Changed.notify_all();
            kv::SetFolderDiskLook(std::move(Look));
        }
    } restore{previous, looks};

    TAwayClock clock;
    TrackPtr t(NavTrackCreate2(R(file), false));
    int i = 0;
    const auto add = [&] { return AddWritten(*t, i++); };
    for (int k = 0; k < 5; ++k) ASSERT_EQ(add(), KvErr::Ok);
    ASSERT_TRUE(QDir().rename(folder, away));
    for (int k = 0; k < 3; ++k) EXPECT_EQ(add(), KvErr::NotFound) << "told as a folder away";
    {
        std::lock_guard<std::mutex> hold(looks->Lock);
        looks->Back = true;
    }
    clock.Now += kv::trk::TAwayWrite::LookPauseMs;
    ASSERT_TRUE(WaitForAwayTries(*t, 1)) << "the look that finds the folder back";
    {
        std::unique_lock<std::mutex> hold(looks->Lock);
        ASSERT_TRUE(looks->Changed.wait_for(hold, std::chrono::milliseconds(testsupport::PatientWaitMs),
                                            [&] { return looks->Held; }))
            << "the write is at the folder";
    }

    QElapsedTimer released;
    released.start();
    t.reset();
    const qint64 releaseMs = released.elapsed();
    {
        std::lock_guard<std::mutex> hold(looks->Lock);
        EXPECT_TRUE(looks->Held) << "the release waited " << releaseMs << " ms for the hung write";
    }
    // Nor did it wait as for a worker stuck (which it lets go only after StuckMs): nothing of
    // the recording waits for that write.
    EXPECT_LT(releaseMs, kv::trk::TTrackWorker::StuckMs);
    ASSERT_TRUE(QDir().rename(away, folder));
    {
        std::lock_guard<std::mutex> hold(looks->Lock);
        looks->LetGo = true;
    }
    looks->Changed.notify_all();
    EXPECT_TRUE(Eventually([&] { return GetInfo(file).Count == i; })) << "the write let go lands with its points";
    ExpectEveryRecordedPoint(file, i);
}
