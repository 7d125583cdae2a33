// The GPX file read in pieces on several threads against one reader over the same file: the
// same records in the same order, the same result, the same error and line, on the fixtures
// shaped like real tools' output and on a generated file with every kind of markup between
// and inside the pieces. A read through the wizard's reader writes the same track files.
#include "exchange/KvGPXParallel.h"

#include "TestSupport.h"
#include "base/kvlib/KvLib.h"
#include "base/waypoints/KvWaypoints.h"
#include "exchange/KvGPX.h"

#include <KvLibNav6/KvLib.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Seventeen significant digits print any difference between two doubles, so textual equality of
// the records means numeric equality.
QString Number(double v) { return QString::number(v, 'g', 17); }

// Every field of every record, in the order they came.
struct TRecords {
    // The read's outcome, one text line per record or point in the order handed on, and every
    // progress value a parallel read reported.
    TGPXParseResult Result;
    QStringList Lines;
    std::vector<int64_t> Progress;
};

// Turns each waypoint, route and track into text lines appended in call order, so two reads
// compare as lists. Names are bracketed so that empty names and spaces stay visible. A route or
// track gives a header line with its point count, followed by one line per point.
TGPXHandlers Recorder(TRecords &r) {
    TGPXHandlers h;
    h.Waypoint = [&r](TGPXWaypoint &&w) {
        r.Lines << QStringLiteral("wpt %1 %2 %3 [%4] [%5] %6")
                       .arg(Number(w.Lat), Number(w.Lon), Number(w.Ele), w.Name, w.SubName, Number(w.Time));
    };
    h.Route = [&r](TGPXRoute &&x) {
        r.Lines << QStringLiteral("rte [%1] %2").arg(x.Name).arg(x.Points.size());
        for (const TGPXRoutePoint &p : x.Points)
            r.Lines << QStringLiteral(" rtept %1 %2 %3 [%4]").arg(Number(p.Lat), Number(p.Lon), Number(p.Ele), p.Name);
    };
    h.Track = [&r](TGPXTrack &&t) {
        r.Lines << QStringLiteral("trk [%1] %2 %3 %4 %5")
                       .arg(t.Name)
                       .arg(int(t.FromRoute))
                       .arg(int(t.HasTimes))
                       .arg(t.Points.size())
                       .arg(t.DroppedPoints);
        for (const TGPXTrackPoint &p : t.Points)
            r.Lines << QStringLiteral(" trkpt %1 %2 %3").arg(Number(p.Time), Number(p.Lat), Number(p.Lon));
    };
    return h;
}

// A failed open is only an expectation, so the parse still runs and its result carries the
// failure.
TRecords Serial(const QString &file, uint8_t options) {
    TRecords r;
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    r.Result = GPXParse(f, options, Recorder(r));
    return r;
}

// MinFileSize 0 splits even the smallest file. PieceSize and threads come from the caller, and
// every progress report is recorded.
TRecords Parallel(const QString &file, uint8_t options, int64_t pieceSize, int threads = 4) {
    TRecords r;
    TGPXParallelOptions p;
    p.Threads = threads;
    p.MinFileSize = 0;
    p.PieceSize = pieceSize;
    r.Result = GPXParseFile(file, options, Recorder(r), [&r](int64_t done) { r.Progress.push_back(done); }, p);
    return r;
}

// The outcome, error and line must always agree. The record lines are compared only when the
// single reader succeeded. The ASSERT inside the loop stops at the first differing line and prints
// its index.
void ExpectSame(const TRecords &serial, const TRecords &parallel, const QString &what) {
    SCOPED_TRACE(what.toStdString());
    EXPECT_EQ(parallel.Result.Ok, serial.Result.Ok);
    EXPECT_EQ(parallel.Result.IsGPX, serial.Result.IsGPX);
    EXPECT_EQ(parallel.Result.Error, serial.Result.Error);
    EXPECT_EQ(parallel.Result.Line, serial.Result.Line);
    // Records handed on before a fault are dropped by every caller; how many there are
    // depends on how far the readers got.
    if (!serial.Result.Ok) return;
    ASSERT_EQ(parallel.Lines.size(), serial.Lines.size());
    for (qsizetype i = 0; i < serial.Lines.size(); ++i) ASSERT_EQ(parallel.Lines[i], serial.Lines[i]) << i;
}

// For i = 125 this gives lat "50.012500" in double quotes, lon "4.012500" in single quotes and ele
// 5. The time is 10:02:05 (125/60%60 = 2, 125%60 = 5) with "Z", since 125%3 is not 0. Every i with
// i%97 == 5, such as 5 or 102, gets no time.
QByteArray Point(const char *tag, int i, bool timed) {
    QByteArray p = "<" + QByteArray(tag) + " lat=\"" + QByteArray::number(50.0 + i * 1e-4, 'f', 6) + "\" lon='" +
                   QByteArray::number(4.0 + i * 1e-4, 'f', 6) + "'><ele>" + QByteArray::number(i % 40) + "</ele>";
    if (timed && i % 97 != 5)  // now and then a point without a time
        p += "<time>2024-06-01T10:" + QByteArray::number(i / 60 % 60).rightJustified(2, '0') + ":" +
             QByteArray::number(i % 60).rightJustified(2, '0') + (i % 3 ? "Z" : "+02:00") + "</time>";
    return p + "</" + QByteArray(tag) + ">\n";
}

// A file of some megabytes with the markup that could fool a cut between the root's
// children: comments holding tags, CDATA, processing instructions, '>' inside quoted
// attributes, self-closing children, a namespaced extension, unnamed routes and tracks.
QByteArray GeneratedFile() {
    // The head puts a BOM, a CRLF, a comment holding "<gpx>", a '>' inside the creator attribute
    // and a second namespace before the first child.
    QByteArray f = "\xEF\xBB\xBF<?xml version='1.0' encoding='UTF-8'?>\r\n<!-- <gpx> made for a test -->\n"
                   "<gpx version=\"1.1\" creator=\"x > y\" xmlns=\"http://www.topografix.com/GPX/1/1\" "
                   "xmlns:ext=\"http://example.com/ext\">\n<metadata><name>Many</name></metadata>\n";
    // There are 3000 named waypoints, each with CDATA holding end tags. For i = 0, 500, …, 2500,
    // six times in all, a comment with end tags, a processing instruction with '>' and a
    // self-closing waypoint are added.
    for (int i = 0; i < 3000; ++i) {
        f += Point("wpt", i, true).replace("</wpt>", "<name>WP " + QByteArray::number(i) +
                                                         "</name><desc><![CDATA[<trk> & </gpx>]]></desc></wpt>");
        if (i % 500 == 0) f += "<!-- </wpt></gpx> --><?app note='>'?>\n<wpt lat='1' lon='2'/>\n";
    }
    // There are 60 routes of 30 points each. Those with r%4 == 0 (r = 0, 4, …, 56, fifteen of
    // them) get no name.
    for (int r = 0; r < 60; ++r) {
        f += r % 4 ? "<rte><name>Route " + QByteArray::number(r) + "</name>\n" : QByteArray("<rte>\n");
        for (int i = 0; i < 30; ++i) f += Point("rtept", r * 30 + i, false);
        f += "</rte>\n";
    }
    // There are 12 tracks, unnamed when t%3 == 0, each with an extension whose attribute holds
    // '>'. Each has a segment of 4000 points and a second segment of one, so these points alone
    // make 48012 point lines.
    for (int t = 0; t < 12; ++t) {
        f += t % 3 ? "<trk><name>Track " + QByteArray::number(t) + "</name>" : QByteArray("<trk>");
        f += "<extensions><ext:colour a='>'>red</ext:colour></extensions><trkseg>\n";
        for (int i = 0; i < 4000; ++i) f += Point("trkpt", t * 4000 + i, true);
        f += "</trkseg><trkseg>" + Point("trkpt", 1, true) + "</trkseg></trk>\n";
    }
    return f + "</gpx>\n<!-- the end -->\n";
}

struct TCase {
    const char *Name;
    QByteArray Bytes;
};

// Each test gets its own temporary directory. Write truncates a file of the same name, so a loop
// can reuse one name.
class GPXParallel : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }
    QString Write(const char *name, const QByteArray &bytes) {
        const QString file = Dir.filePath(QLatin1String(name));
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return file;
    }
    QTemporaryDir Dir;
};

// Piece size 1 makes every child of the root a piece of its own. Each fixture must be read without
// a fault under all three option masks and give the single reader's records.
TEST_F(GPXParallel, FixturesGiveTheSameRecordsWithEveryChildAPiece) {
    for (const QString &name : QDir(testsupport::SourcePath(QStringLiteral("tests/data/gpx")))
                                   .entryList({QStringLiteral("*.gpx")}, QDir::Files, QDir::Name)) {
        const QString file = testsupport::SourcePath(QStringLiteral("tests/data/gpx/") + name);
        for (uint8_t options : {uint8_t(0x06), uint8_t(0x09), uint8_t(0x0F)}) {
            const TRecords serial = Serial(file, options);
            EXPECT_TRUE(serial.Result.Ok) << name.toStdString();
            ExpectSame(serial, Parallel(file, options, 1), name + QStringLiteral(" options %1").arg(options));
        }
    }
}

TEST_F(GPXParallel, AGeneratedFileGivesTheSameRecordsForEveryPieceSize) {
    const QString file = Write("many.gpx", GeneratedFile());
    const TRecords serial = Serial(file, 0x0F);
    ASSERT_TRUE(serial.Result.Ok) << serial.Result.Error.toStdString();
    ASSERT_GT(serial.Lines.size(), 50000);
    // These run from one byte, so every child is its own piece, up to 2^40, which is larger than
    // the file and leaves a single piece.
    for (int64_t pieceSize : {int64_t(1), int64_t(4096), int64_t(300000), int64_t(1) << 40}) {
        const TRecords parallel = Parallel(file, 0x0F, pieceSize);
        ExpectSame(serial, parallel, QStringLiteral("piece size %1").arg(pieceSize));
        // Progress runs up to the file's size.
        ASSERT_FALSE(parallel.Progress.empty());
        // The progress values must never go backwards and must end at the file's size in bytes.
        EXPECT_TRUE(std::is_sorted(parallel.Progress.begin(), parallel.Progress.end()));
        EXPECT_EQ(parallel.Progress.back(), QFileInfo(file).size());
    }
    // A second option mask is checked with 8 threads and 64 KiB pieces.
    ExpectSame(Serial(file, 0x06), Parallel(file, 0x06, 65536, 8), QStringLiteral("options 6, 8 threads"));
}

// Pieces end after the end tag of a root child, found without reading what lies before it:
// an end tag of that name in a comment, CDATA, a processing instruction or deeper in the
// file is no cut, and the records are those of one reader all the same.
TEST_F(GPXParallel, EndTagsThatAreNoChildsEndGiveTheSameRecords) {
    const QByteArray waypoint = "<wpt lat='1' lon='2'><name>W</name></wpt>\n";
    const QByteArray points = Point("trkpt", 1, true) + Point("trkpt", 2, true);
    const TCase cases[] = {
        {"comment", "<!-- </wpt> --><wpt lat='3' lon='4'/>"},
        {"CDATA", "<wpt lat='3' lon='4'><desc><![CDATA[</trk></wpt>]]></desc></wpt>"},
        {"processing instruction", "<?note </trk>?><wpt lat='3' lon='4'/>"},
        {"deeper element", "<trk><extensions><ext:trk xmlns:ext='x'>a</ext:trk></extensions><trkseg>" + points +
                               "</trkseg></trk>"},
        {"upper case and space", "<TRK><trkseg>" + points + "</trkseg></TRK ><WPT lat='3' lon='4'></WPT\n>"},
    };
    for (const TCase &c : cases) {
        QByteArray doc = "<?xml version='1.0' encoding='UTF-8'?>\n<gpx version='1.1'>\n";
        // The case's markup goes before waypoints 2, 7, 12 and 17, so it falls between ordinary
        // children at different offsets for each piece size.
        for (int i = 0; i < 20; ++i) doc += (i % 5 == 2 ? c.Bytes + "\n" : QByteArray()) + waypoint;
        const QString file = Write("cuts.gpx", doc + "</gpx>\n");
        const TRecords serial = Serial(file, 0x0F);
        ASSERT_TRUE(serial.Result.Ok) << c.Name << ": " << serial.Result.Error.toStdString();
        for (int64_t pieceSize : {int64_t(1), int64_t(30), int64_t(200)})
            ExpectSame(serial, Parallel(file, 0x0F, pieceSize),
                       QStringLiteral("%1, piece size %2").arg(QLatin1String(c.Name)).arg(pieceSize));
    }
}

TEST_F(GPXParallel, FaultsInALaterPieceGiveTheErrorAndLineOfOneReader) {
    const QByteArray good = GeneratedFile();
    // The first "<trk>" in the file's second half. With 8192-byte pieces, each fault built around
    // it lies well past the first piece.
    const qsizetype late = good.indexOf("<trk>", good.size() / 2);
    ASSERT_GT(late, 0);
    QByteArray badCoordinate = good;
    // This replaces the five bytes `lat="` with `lat="x`, so the next latitude after that point
    // starts with 'x'.
    badCoordinate.replace(badCoordinate.indexOf("lat=\"", late), 5, "lat=\"x");
    QByteArray mismatch = good;
    mismatch.insert(late, "<trk></rte>");
    QByteArray latin1 = good;
    latin1.insert(late, "<trk><name>Caf\xE9</name></trk>");
    // "<trkpt" and ` lat="` are 6 bytes each, so +12 cuts the file just after the quote that opens
    // the latitude.
    const TCase cases[] = {
        {"cut inside a point", good.left(good.indexOf("<trkpt", late) + 12)},
        {"bad coordinate", badCoordinate},
        {"mismatched end tag", mismatch},
        {"Latin-1 bytes", latin1},
        {"unclosed comment", good.left(late) + "<!-- never closed <trk>"},
        {"second root", good + "<gpx></gpx>"},
        {"other root", "<?xml version='1.0'?><kml>" + good.mid(good.indexOf("<wpt")) + "</kml>"},
        {"DOCTYPE", "<?xml version='1.0'?><!DOCTYPE gpx [<!ENTITY a 'b'>]>" + good.mid(good.indexOf("<gpx"))},
    };
    for (const TCase &c : cases) {
        const QString file = Write("bad.gpx", c.Bytes);
        const TRecords serial = Serial(file, 0x0F);
        ExpectSame(serial, Parallel(file, 0x0F, 8192), QString::fromLatin1(c.Name));
    }
}

// Reads the generated file into a database with one thread, then again in 100000-byte pieces on 4
// threads. Each read is summarised as one count line plus, for every track file written, its name,
// the hex of its first 32 bytes and its size. The 60 routes and 12 tracks give 72 files.
TEST_F(GPXParallel, TheWizardsReaderWritesTheSameTrackFiles) {
    const QString file = Write("many.gpx", GeneratedFile());
    // Starting at -1 lets ASSERT_EQ(err, 0) show that the call actually set the value.
    int32_t err = -1;
    TNavPtr<IWptManager> manager(CreateWptManager(nullptr, nullptr, QStringLiteral("DejaVu Sans"), {}, {}, {}, nullptr,
                                                  nullptr, nullptr, nullptr, nullptr, err));
    ASSERT_EQ(err, 0);
    IWptDatabase *db = WptManagerNewDatabase(manager.get(), QStringLiteral("Import database"));
    auto read = [&](const char *folder, const TGPXParallelOptions &parallel) {
        // Each read writes into its own subfolder, so equal file names in the two reads cannot
        // overwrite each other.
        const QString target = Dir.filePath(QLatin1String(folder)) + u'/';
        EXPECT_TRUE(QDir().mkpath(target));
        QStringList files;
        int32_t invalid = -1;
        ReadGPXFile(file, manager.get(), db, 45000.0, target, files, invalid, 0x0F, {}, parallel);
        QStringList seen{QStringLiteral("invalid %1 waypoints %2 routes %3")
                             .arg(invalid)
                             .arg(db->GetObjectCount())
                             .arg(db->GetRouteCount())};
        for (const QString &f : files) {
            QFile track(f);
            EXPECT_TRUE(track.open(QIODevice::ReadOnly));
            // left(64) keeps 64 hex characters, which is the first 32 bytes. Together with the
            // size, this compares each file's head and length, not its whole content.
            seen << QFileInfo(f).fileName() + u' ' + QString::fromLatin1(track.readAll().toHex().left(64)) + u' ' +
                        QString::number(track.size());
        }
        return seen;
    };
    TGPXParallelOptions one;
    one.Threads = 1;
    TGPXParallelOptions pieces;
    pieces.Threads = 4;
    pieces.MinFileSize = 0;
    pieces.PieceSize = 100000;
    const QStringList serial = read("serial", one);
    EXPECT_EQ(serial.size(), 1 + 60 + 12);
    EXPECT_EQ(read("parallel", pieces), serial);
}

}  // namespace
