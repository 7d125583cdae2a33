// The streaming GPX parser on its own: time texts, the fixtures shaped like real tools'
// output, the time and option rules, and bad input that must be refused with a reason.
#include "exchange/KvGPXParser.h"

#include "TestSupport.h"

#include <QBuffer>
#include <QFile>
#include <cmath>
#include <stdexcept>
#include <gtest/gtest.h>

namespace {

constexpr double Rad = 0.017453292519943295;

struct TParsed {
    TGPXParseResult Result;
    std::vector<TGPXWaypoint> Waypoints;
    std::vector<TGPXRoute> Routes;
    std::vector<TGPXTrack> Tracks;
};

TParsed ParseDevice(QIODevice &device, uint8_t options) {
    TParsed p;
    TGPXHandlers h;
    h.Waypoint = [&p](TGPXWaypoint &&w) { p.Waypoints.push_back(std::move(w)); };
    h.Route = [&p](TGPXRoute &&r) { p.Routes.push_back(std::move(r)); };
    h.Track = [&p](TGPXTrack &&t) { p.Tracks.push_back(std::move(t)); };
    p.Result = GPXParse(device, options, h);
    return p;
}

TParsed Parse(const QByteArray &bytes, uint8_t options = 0x0F) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ParseDevice(buffer, options);
}

TParsed ParseFixture(const char *name, uint8_t options = 0x0F) {
    QFile file(testsupport::SourcePath(QStringLiteral("tests/data/gpx/") + QLatin1String(name)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return ParseDevice(file, options);
}

QByteArray Gpx(const QByteArray &inner) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" "
           "xmlns=\"http://www.topografix.com/GPX/1/1\">\n" +
           inner + "\n</gpx>\n";
}

double DateTime(const char *text) {
    double t = -1.0;
    EXPECT_TRUE(ParseISODateTime(QString::fromLatin1(text), t)) << text;
    return t;
}

TEST(GPXTime, AcceptsAndRefusesAsTheFormSays) {
    struct Case {
        const char *Text;
        bool Ok;
        double Expected;  // date-time when Ok
    };
    const double day = 45352.0;  // 2024-03-01
    const Case cases[] = {
        {"2024-02-29T12:00:00Z", true, day - 1 + 0.5},
        {"2023-02-29T12:00:00Z", false, 0},
        {"2024-05-01T24:00:00Z", false, 0},
        {"2024-13-01T00:00:00Z", false, 0},
        {"2024-03-01T00:60:00Z", false, 0},
        {"2024-03-01T00:00:60Z", false, 0},
        {"2024-03-01T00:00:00.25Z", true, day + 0.25 / 86400},
        {"2024-03-01T00:00:00.123456Z", true, day + 0.123 / 86400},
        {"2024-03-01T00:00:00.Z", true, day},
        {"+2024-03-01T00:00:00Z", true, day},
        {"2024-03-01T00:00:00Zjunk", false, 0},
        {"2024-03-01T00:00:00z", true, day},
        // White space around the text, as an element's text on a line of its own.
        {"\n    2024-03-01T00:00:00Z\n  ", true, day},
        {" 2024-03-01T02:00:00+02:00\t", true, day},
        // Zones: an offset is converted to UTC, no zone reads as UTC.
        {"2024-03-01T02:00:00+02:00", true, day},
        {"2024-02-29T22:30:00-01:30", true, day},
        {"2024-03-01T00:00:00", true, day},
        {"2024-03-01T00:00:00+0000", true, day},
        {"2024-03-01T02:00:00+02", true, day},
        {"2024-03-01T01:30:00+0130", true, day},
        {"2024-02-29T19:15:00-0445", true, day},
        {"2024-03-01T00:00:00+2:00", false, 0},
        {"2024-03-01T00:00:00+200", false, 0},
        {"2024-03-01T00:00:00+00000", false, 0},
        {"2024-03-01T00:00:00+2400", false, 0},
        {"2024-03-01T00:00:00+0060", false, 0},
        {"2024-03-01T00:00:00+-100", false, 0},
        // Zones this reader does not know: never read as UTC.
        {"2024-03-01T10:00:00 +0200", false, 0},
        {"2024-03-01T10:00:00 +02:00", false, 0},
        {"2024-03-01T10:00:00CEST", false, 0},
        {"2024-03-01T10:00:00 CEST", false, 0},
        {"2024-03-01T10:00:00+02:00 CEST", false, 0},
        {"2024-03-01T10:00:00UTC", false, 0},
        // Offsets of other digits.
        {"2024-03-01T00:00:00+02:0", false, 0},
        {"2024-03-01T00:00:00+02:5", false, 0},
        {"2024-03-01T00:00:00++200", false, 0},
        {"2024-03-01T00:00:00+02:000", false, 0},
        {"2024-03-01T00:00:00+020", false, 0},
        {"2024-03-01T00:00:00+02:", false, 0},
        {"2024-03-01T00:00:00+", false, 0},
        {"2024-03-01T00:00:00+02:+5", false, 0},
        {"2024-03-01 00:00:00Z", false, 0},
        {"2024-03-01", false, 0},
        {"", false, 0},
        {"0000-01-01T00:00:00Z", false, 0},
        {"1899-12-30T00:00:00Z", true, 0.0},
    };
    for (const Case &c : cases) {
        double t = -1.0;
        EXPECT_EQ(ParseISODateTime(QString::fromLatin1(c.Text), t), c.Ok) << c.Text;
        if (c.Ok) {
            EXPECT_NEAR(t, c.Expected, 1e-9) << c.Text;
        }
    }
}

TEST(GPXFixtures, Version10WithSpeedAndCourse) {
    const TParsed p = ParseFixture("v10-speed-course.gpx");
    ASSERT_TRUE(p.Result.Ok) << p.Result.Error.toStdString();
    ASSERT_EQ(p.Waypoints.size(), 1u);
    EXPECT_EQ(p.Waypoints[0].Name, QStringLiteral("Marina"));
    EXPECT_EQ(p.Waypoints[0].SubName, QStringLiteral("Jetty B"));  // cmt when there is no desc
    EXPECT_DOUBLE_EQ(p.Waypoints[0].Ele, 1.5);
    EXPECT_NEAR(p.Waypoints[0].Lat, 52.37 * Rad, 1e-12);
    ASSERT_EQ(p.Tracks.size(), 1u);
    EXPECT_EQ(p.Tracks[0].Name, QStringLiteral("Morning run"));
    EXPECT_TRUE(p.Tracks[0].HasTimes);
    ASSERT_EQ(p.Tracks[0].Points.size(), 3u);
    EXPECT_NEAR(p.Tracks[0].Points[1].Time - p.Tracks[0].Points[0].Time, 60.0 / 86400, 1e-9);
}

TEST(GPXFixtures, Version11MetadataExtensionsSegmentsAndZones) {
    const TParsed p = ParseFixture("v11-metadata-extensions.gpx", 0x06);
    ASSERT_TRUE(p.Result.Ok) << p.Result.Error.toStdString();
    ASSERT_EQ(p.Tracks.size(), 2u);
    const TGPXTrack &route = p.Tracks[0];
    EXPECT_TRUE(route.FromRoute);
    EXPECT_FALSE(route.HasTimes);
    EXPECT_EQ(route.Name, QStringLiteral("Harbour approach"));
    ASSERT_EQ(route.Points.size(), 3u);
    for (const auto &pt : route.Points) EXPECT_EQ(pt.Time, 0.0);
    const TGPXTrack &track = p.Tracks[1];
    EXPECT_EQ(track.Name, QStringLiteral("Sunday"));  // not the metadata's name
    ASSERT_EQ(track.Points.size(), 3u);               // two segments joined
    EXPECT_EQ(track.DroppedPoints, 0);
    const double start = DateTime("2024-06-02T07:00:00Z");
    EXPECT_NEAR(track.Points[0].Time, start + 0.25 / 86400, 1e-9);
    EXPECT_NEAR(track.Points[1].Time, start + 10.0 / 86400, 1e-9);  // +02:00 made UTC
    EXPECT_NEAR(track.Points[2].Time, start + 20.0 / 86400, 1e-9);
}

TEST(GPXFixtures, PrefixedNamespaceBomCrlfAndUtf16) {
    const TParsed prefixed = ParseFixture("prefixed-namespace.gpx");
    ASSERT_TRUE(prefixed.Result.Ok);
    ASSERT_EQ(prefixed.Tracks.size(), 1u);
    EXPECT_NEAR(prefixed.Tracks[0].Points[1].Lon, -20.35 * Rad, 1e-12);
    const TParsed bom = ParseFixture("bom-crlf.gpx");
    ASSERT_TRUE(bom.Result.Ok) << bom.Result.Error.toStdString();
    ASSERT_EQ(bom.Tracks.size(), 1u);
    EXPECT_EQ(bom.Tracks[0].Name, QStringLiteral("Crlf Bom"));
    const TParsed wide = ParseFixture("utf16.gpx");
    ASSERT_TRUE(wide.Result.Ok) << wide.Result.Error.toStdString();
    ASSERT_EQ(wide.Tracks.size(), 1u);
    EXPECT_EQ(wide.Tracks[0].Name, QString::fromUtf8("Wide Øresund"));
    EXPECT_EQ(wide.Tracks[0].Points.size(), 2u);
}

TEST(GPXRules, TheFirstPointDecidesWhetherATrackHasTimes) {
    const TParsed p = Parse(Gpx("<trk><trkseg>"
                                "<trkpt lat='1' lon='1'/><trkpt lat='2' lon='2'><time>2024-01-01T00:00:00Z</time></trkpt>"
                                "<trkpt lat='3' lon='3'><time>bad</time></trkpt></trkseg></trk>"
                                "<trk><trkseg>"
                                "<trkpt lat='1' lon='1'><time>2024-01-01T00:00:00Z</time></trkpt>"
                                "<trkpt lat='2' lon='2'/><trkpt lat='3' lon='3'><time>2024-01-01T25:00:00Z</time></trkpt>"
                                "<trkpt lat='4' lon='4'><time>2024-01-01T00:00:02Z</time></trkpt></trkseg></trk>"));
    ASSERT_TRUE(p.Result.Ok);
    ASSERT_EQ(p.Tracks.size(), 2u);
    EXPECT_FALSE(p.Tracks[0].HasTimes);
    EXPECT_EQ(p.Tracks[0].Points.size(), 3u);
    for (const auto &pt : p.Tracks[0].Points) EXPECT_EQ(pt.Time, 0.0);
    EXPECT_TRUE(p.Tracks[1].HasTimes);
    EXPECT_EQ(p.Tracks[1].Points.size(), 2u);
    EXPECT_EQ(p.Tracks[1].DroppedPoints, 2);
}

TEST(GPXRules, OptionsChooseWhatIsRead) {
    const QByteArray doc = Gpx("<wpt lat='1' lon='1'><name>W</name></wpt>"
                               "<rte><rtept lat='1' lon='1'/></rte>"
                               "<trk><trkseg><trkpt lat='1' lon='1'/></trkseg></trk>");
    struct Case {
        uint8_t Options;
        size_t Waypoints, Routes, Tracks;
    };
    const Case cases[] = {{0x06, 0, 0, 2}, {0x08, 1, 0, 0}, {0x05, 0, 1, 1}, {0x03, 0, 1, 0},
                          {0x07, 0, 0, 2}, {0x02, 0, 0, 0}, {0x0F, 1, 0, 2}};
    for (const Case &c : cases) {
        const TParsed p = Parse(doc, c.Options);
        ASSERT_TRUE(p.Result.Ok);
        EXPECT_EQ(p.Waypoints.size(), c.Waypoints) << int(c.Options);
        EXPECT_EQ(p.Routes.size(), c.Routes) << int(c.Options);
        EXPECT_EQ(p.Tracks.size(), c.Tracks) << int(c.Options);
    }
}

TEST(GPXRules, NamesCaseAndCuts) {
    const QString longName(300, u'x');
    const QByteArray doc =
        Gpx("<WPT lat='1' lon='1'><Name>ignored</Name><name>" + longName.toLatin1() + "</name><desc></desc>"
            "<cmt>comment</cmt><ele>oops</ele><time>never</time></WPT>"
            "<rte><NAME>" + longName.toLatin1() + "</NAME><rtept lat='1' lon='1'><ele>12.5</ele><name>P</name></rtept></rte>"
            "<Trk><name>" + longName.toLatin1() + "</name><TrkSeg><TRKPT lat='1' lon='1'/></TrkSeg></Trk>");
    const TParsed p = Parse(doc, 0x0D);
    ASSERT_TRUE(p.Result.Ok) << p.Result.Error.toStdString();
    ASSERT_EQ(p.Waypoints.size(), 1u);
    EXPECT_EQ(p.Waypoints[0].Name.size(), 255);
    EXPECT_EQ(p.Waypoints[0].SubName, QStringLiteral("comment"));
    EXPECT_EQ(p.Waypoints[0].Ele, 0.0);
    EXPECT_EQ(p.Waypoints[0].Time, 0.0);
    ASSERT_EQ(p.Routes.size(), 1u);
    EXPECT_EQ(p.Routes[0].Name.size(), 300);
    ASSERT_EQ(p.Routes[0].Points.size(), 1u);
    EXPECT_DOUBLE_EQ(p.Routes[0].Points[0].Ele, 12.5);
    ASSERT_EQ(p.Tracks.size(), 1u);
    EXPECT_EQ(p.Tracks[0].Name.size(), 255);
    EXPECT_EQ(p.Tracks[0].Points.size(), 1u);
    // A surrogate pair at the cut is not split.
    const QString emoji = QString(254, u'a') + QString::fromUtf8("\xF0\x9F\x8C\x8A") + u'b';
    EXPECT_EQ(GPXCutName(emoji).size(), 254);
}

// A receiver that throws (the waypoint database full, say) stops the read: its exception
// reaches the caller and nothing more is handed on.
TEST(GPXRules, AnExceptionOfAReceiverEndsTheRead) {
    QByteArray inner;
    for (int i = 0; i < 5; ++i) inner += "<wpt lat='1' lon='2'><name>W" + QByteArray::number(i) + "</name></wpt>";
    QBuffer buffer;
    buffer.setData(Gpx(inner + "<trk><trkseg><trkpt lat='1' lon='1'/><trkpt lat='2' lon='2'/></trkseg></trk>"));
    buffer.open(QIODevice::ReadOnly);
    QStringList received;
    TGPXHandlers h;
    h.Waypoint = [&received](TGPXWaypoint &&w) {
        received << w.Name;
        if (received.size() == 2) throw std::runtime_error("database full");
    };
    h.Track = [&received](TGPXTrack &&) { received << QStringLiteral("track"); };
    EXPECT_THROW(GPXParse(buffer, 0x0F, h), std::runtime_error);
    EXPECT_EQ(received, QStringList({QStringLiteral("W0"), QStringLiteral("W1")}));
}

TEST(GPXRules, RootOtherThanGpxReadsNothingAndUpperCaseIsAccepted) {
    const TParsed other = Parse("<kml><trk><trkseg><trkpt lat='1' lon='1'/></trkseg></trk></kml>");
    EXPECT_TRUE(other.Result.Ok);
    EXPECT_FALSE(other.Result.IsGPX);
    EXPECT_TRUE(other.Tracks.empty());
    const TParsed upper = Parse("<GPX><trk><trkseg><trkpt lat='1' lon='1'/></trkseg></trk></GPX>");
    EXPECT_TRUE(upper.Result.IsGPX);
    EXPECT_EQ(upper.Tracks.size(), 1u);
}

// Bytes of a document: head, unit repeated count times, tail; made as they are read, so a
// file of any size costs no memory of its own.
class TMadeDocument : public QIODevice {
public:
    TMadeDocument(QByteArray head, QByteArray unit, qint64 count, QByteArray tail)
        : Head(std::move(head)), Unit(std::move(unit)), Tail(std::move(tail)), FFill(count * Unit.size()) {}
    bool isSequential() const override { return true; }
    bool atEnd() const override { return FPos >= Total(); }
    qint64 bytesAvailable() const override { return Total() - FPos + QIODevice::bytesAvailable(); }
    qint64 Total() const { return Head.size() + FFill + Tail.size(); }

protected:
    qint64 readData(char *data, qint64 max) override {
        qint64 n = 0;
        const qint64 head = Head.size();
        while (n < max && FPos < Total()) {
            data[n++] = FPos < head           ? Head[FPos]
                        : FPos < head + FFill ? Unit[(FPos - head) % Unit.size()]
                                              : Tail[FPos - head - FFill];
            ++FPos;
        }
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    const QByteArray Head, Unit, Tail;
    qint64 FFill;
    qint64 FPos = 0;
};

// The process's peak resident size so far, in kilobytes: the high-water mark of its own
// memory map. (The resource usage's maximum is not: it keeps the parent's peak across the
// fork and exec that started this process, so a child of a test program that has grown
// would report the parent's size.)
long PeakKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Where a whole process may go while it refuses the file: the sanitizer's shadow memory and
// quarantine come on top of what the program itself holds.
#if defined(__SANITIZE_ADDRESS__)
constexpr long ProcessLimitMB = 600;
#else
constexpr long ProcessLimitMB = 200;
#endif

// The child's side: the file named parsed in a process of its own, whose peak resident size
// then is the reader's and the program's alone, not that of tests run before.
TEST(GPXNesting, DISABLED_ChildParsesTheFile) {
    QFile file(qEnvironmentVariable("MARIVO_GPX_FILE"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const long before = PeakKilobytes();
    const TParsed p = ParseDevice(file, 0x0F);
    const QString result = p.Result.Ok ? QStringLiteral("read") :
        QStringLiteral("refused at line %1: %2").arg(p.Result.Line).arg(p.Result.Error);
    testsupport::TellParent(result.toUtf8().constData());
    testsupport::TellParent(QByteArray("unread " + QByteArray::number(file.size() - file.pos())).constData());
    testsupport::TellParent(QByteArray("grown " + QByteArray::number((PeakKilobytes() - before) / 1024)).constData());
    testsupport::TellParent(QByteArray("peak " + QByteArray::number(PeakKilobytes() / 1024)).constData());
    testsupport::TellParent("done");
}

TEST(GPXNesting, AHundredMegabytesOfNestedElementsAreRefusedInLittleMemory) {
    // "<a>" opened and never closed, 100 MB of them after the root.
    const QString path = testsupport::MakeTempDir(QStringLiteral("nested")) + QStringLiteral("/nested.gpx");
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_GT(out.write("<?xml version='1.0'?>\n<gpx>\n"), 0);
        const QByteArray block = QByteArray("<a>").repeated(1 << 20);
        for (int i = 0; i < 100 / 3; ++i) ASSERT_EQ(out.write(block), block.size());
    }
    testsupport::TChildProcess child(QStringLiteral("GPXNesting.DISABLED_ChildParsesTheFile"),
                                     {{QStringLiteral("MARIVO_GPX_FILE"), path}});
    ASSERT_TRUE(child.WaitForLine("done")) << child.Output().toStdString();
    const QList<QByteArray> lines = child.Output().split('\n');
    auto value = [&](const QByteArray &name) {
        for (const QByteArray &line : lines)
            if (line.startsWith(name + ' ')) return line.mid(name.size() + 1).toLong();
        return -1L;
    };
    EXPECT_TRUE(lines.contains("refused at line 3: The elements are nested deeper than 64 levels"))
        << child.Output().toStdString();
    EXPECT_GT(value("unread"), 0) << "refused before the end was read";
    EXPECT_GE(value("grown"), 0);
    EXPECT_LT(value("grown"), 50) << "the reader kept what it read";
    EXPECT_GT(value("peak"), 0);
    EXPECT_LT(value("peak"), ProcessLimitMB);
}

TEST(GPXNesting, TheLimitIsBeyondWhatRealFilesNest) {
    struct Case {
        int levels;  // elements inside the root, each closed again
        bool ok;
    };
    for (const Case c : {Case{10, true}, Case{63, true}, Case{64, false}, Case{100000, false}}) {
        SCOPED_TRACE(c.levels);
        const QByteArray doc = "<gpx>" + QByteArray("<a>").repeated(c.levels) +
                               QByteArray("</a>").repeated(c.levels) + "<wpt lat='1' lon='2'/></gpx>";
        const TParsed p = Parse(doc);
        EXPECT_EQ(p.Result.Ok, c.ok) << p.Result.Error.toStdString();
        EXPECT_EQ(p.Waypoints.size(), c.ok ? 1u : 0u) << "the file is read whole or not at all";
    }
}

TEST(GPXBadInput, ABadByteIsReportedAtItsOwnLine) {
    // Waypoints, one per line, after the two lines of the head; the bad byte goes into the
    // name of the waypoint on the line given.
    auto file = [](int lines, int badLine, const QByteArray &bad, const QByteArray &declaration) {
        QByteArray doc = declaration + "\n<gpx version='1.1'>\n";
        for (int line = 3; line < lines; ++line)
            doc += "<wpt lat='52.1' lon='4.3'><name>" + (line == badLine ? "K" + bad + "ge" : QByteArray("Kage")) +
                   "</name></wpt>\n";
        return doc + "</gpx>\n";
    };
    const QByteArray utf8 = "<?xml version='1.0' encoding='UTF-8'?>";
    struct Case {
        const char *name;
        QByteArray bytes;
        int64_t line;
    };
    const Case cases[] = {
        {"Latin-1 byte, first chunk", file(40, 17, "\xf8", utf8), 17},
        {"Latin-1 byte, no declaration", file(40, 9, "\xf8", {}), 9},
        {"cut sequence", file(40, 30, "\xc3", utf8), 30},
        {"overlong form", file(40, 5, "\xc0\xaf", utf8), 5},
        {"surrogate", file(40, 6, "\xed\xa0\x80", utf8), 6},
        // Far into a file read in several chunks: the reader alone named the chunk's start.
        {"Latin-1 byte, a later chunk", file(40000, 31000, "\xf8", utf8), 31000},
        {"first line", QByteArray("<gpx\xff>"), 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TParsed p = Parse(c.bytes);
        EXPECT_FALSE(p.Result.Ok);
        EXPECT_EQ(p.Result.Error, QStringLiteral("Encountered incorrectly encoded content."));
        EXPECT_EQ(p.Result.Line, c.line);
    }
    // Where the file says it is Latin-1 its bytes are no fault, and another fault keeps its
    // own line.
    QByteArray latin = file(40, 7, "\xf8", "<?xml version='1.0' encoding='ISO-8859-1'?>");
    latin.replace("</name></wpt>\n</gpx>", "</name></wpt>\n<wpt lat='x' lon='1'/></gpx>");
    const TParsed p = Parse(latin);
    EXPECT_FALSE(p.Result.Ok);
    EXPECT_EQ(p.Result.Line, 40) << p.Result.Error.toStdString();
}

// The reasons the user reads: the XML faults in the words of the program's other XML reading,
// naming what they are about, at the fault's line.
TEST(GPXBadInput, FaultsAreNamedInTheProgramsWordsAtTheirLine) {
    struct Case {
        const char *Name;
        QByteArray Bytes;
        const char *Error;
        int64_t Line;
    };
    const QByteArray point = "<wpt lat='1' lon='2'><name>W</name></wpt>";
    const Case cases[] = {
        {"cut", Gpx(point).left(Gpx(point).indexOf("<name>") + 3), "Premature end of document.", 3},
        {"empty", QByteArray(), "Premature end of document.", 1},
        {"open comment", Gpx(point + "<!-- never closed").chopped(8), "Premature end of document.", 3},
        {"mismatch", Gpx("\n<trk></rte>"), "Opening and ending tag mismatch.", 4},
        {"second root", Gpx(point) + "<gpx/>", "Extra content at end of document.", 5},
        {"undeclared entity", Gpx("<wpt lat='1' lon='2'><name>&foo;</name></wpt>"), "Entity 'foo' not declared.", 3},
        {"attribute twice", Gpx("\n<wpt lat='1' lon='2' lat='3'/>"), "Attribute 'lat' redefined.", 4},
        {"unbound element prefix", Gpx("<x:wpt lat='1' lon='2'/>"), "Namespace prefix 'x' not declared", 3},
        // Prefixes bound by the tag itself or an open element are not the fault.
        {"unbound attribute prefix",
         "<gpx xmlns:b='u'>\n<wpt xmlns:a='v' a:x='1' b:y='2' c:z='3' lat='1' lon='2'/></gpx>",
         "Namespace prefix 'c' not declared", 2},
        {"control character", Gpx("<wpt lat='1' lon='2'><name>a\x01b</name></wpt>"), "Invalid XML character.", 3},
        {"entity declared", "<?xml version='1.0'?>\n<!DOCTYPE gpx [<!ENTITY a 'b'>]><gpx/>",
         "The document declares entities", 2},
        {"unknown encoding", "<?xml version='1.0' encoding='x-nonsense'?><gpx/>", "Encoding x-nonsense is unsupported", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const TParsed p = Parse(c.Bytes);
        EXPECT_FALSE(p.Result.Ok);
        EXPECT_EQ(p.Result.Error, QString::fromLatin1(c.Error));
        EXPECT_EQ(p.Result.Line, c.Line);
    }
}

// A UTF-16 file whose root tag binds no prefix and holds a ';' where a name would start: the
// reader names the fault and returns (it once walked the tag for the prefix's name for good).
TEST(GPXBadInput, AStopByteInAnUnboundTagIsNamedAndTheReadReturns) {
    QFile file(testsupport::TestDataPath(QStringLiteral("faults/gpx-unbound-prefix-hang.gpx")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    TParsed p;
    {
        const testsupport::TWatchdog watchdog("reading gpx-unbound-prefix-hang.gpx", 60);
        p = ParseDevice(file, 0x0F);
    }
    EXPECT_FALSE(p.Result.Ok);
    EXPECT_TRUE(p.Result.Error.startsWith(QStringLiteral("Namespace prefix '"))) << p.Result.Error.toStdString();
    EXPECT_EQ(p.Result.Line, 2);
    EXPECT_TRUE(p.Waypoints.empty() && p.Routes.empty() && p.Tracks.empty());
}

// Encodings other than UTF-8, UTF-16 and Latin-1 are decoded by the program's decoders, a
// character cut off refused at its line.
TEST(GPXFixtures, FilesInOtherEncodingsAreDecoded) {
    struct Case {
        const char *Encoding;
        QByteArray Name;
        QString Expected;
    };
    const Case cases[] = {
        {"windows-1252", "K\xf8ge \x80", QString::fromUtf8("Køge €")},
        {"Shift_JIS", "\x93\xfa\x96\x7b", QString::fromUtf8("日本")},
        {"ISO-8859-1", "K\xf8ge", QString::fromUtf8("Køge")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Encoding);
        const TParsed p = Parse("<?xml version='1.0' encoding='" + QByteArray(c.Encoding) +
                                "'?>\n<gpx>\n<wpt lat='1' lon='2'><name>" + c.Name + "</name></wpt>\n</gpx>\n");
        ASSERT_TRUE(p.Result.Ok) << p.Result.Error.toStdString();
        ASSERT_EQ(p.Waypoints.size(), 1u);
        EXPECT_EQ(p.Waypoints[0].Name, c.Expected);
    }
    const TParsed bad = Parse("<?xml version='1.0' encoding='Shift_JIS'?>\n<gpx>\n\n<wpt lat='1' lon='2'><name>"
                              "\x93\xfa\x96</name></wpt></gpx>");
    EXPECT_FALSE(bad.Result.Ok);
    // The decoder stands a control character in for the cut character.
    EXPECT_EQ(bad.Result.Error, QStringLiteral("Invalid XML character."));
    EXPECT_EQ(bad.Result.Line, 4);
}

TEST(GPXBadInput, IsRefusedWithAReasonAndNothingAfterTheFault) {
    const QByteArray point = "<trk><trkseg><trkpt lat='52.1' lon='5.1'><time>2024-01-01T00:00:00Z</time></trkpt>";
    QByteArray nested = "<gpx>";
    for (int i = 0; i < 100000; ++i) nested += "<a>";
    struct Case {
        const char *What;
        QByteArray Bytes;
    };
    const Case cases[] = {
        {"cut inside a point", Gpx(point + "</trkseg></trk>").left(120)},
        {"Latin-1 bytes in UTF-8", Gpx("<trk><name>K\xf8ge</name>" + point.mid(5) + "</trkseg></trk>")},
        {"billion laughs",
         "<?xml version='1.0'?><!DOCTYPE gpx [<!ENTITY a 'aaaaaaaaaa'><!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;'>"
         "<!ENTITY c '&b;&b;&b;&b;&b;&b;&b;&b;'>]><gpx><trk><name>&c;</name></trk></gpx>"},
        {"external entity",
         "<?xml version='1.0'?><!DOCTYPE gpx [<!ENTITY x SYSTEM 'file:///etc/passwd'>]><gpx><wpt lat='1' "
         "lon='1'><name>&x;</name></wpt></gpx>"},
        {"nested elements, cut", nested},
        {"PNG renamed", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        {"empty file", QByteArray()},
        {"lat not a number", Gpx("<trk><trkseg><trkpt lat='north' lon='5'/></trkseg></trk>")},
        {"lon missing", Gpx("<trk><trkseg><trkpt lat='5'/></trkseg></trk>")},
        {"lat out of range", Gpx("<trk><trkseg><trkpt lat='200' lon='5'/></trkseg></trk>")},
        {"lon out of range", Gpx("<wpt lat='5' lon='-180.5'/>")},
        {"waypoint lat NaN", Gpx("<wpt lat='nan' lon='5'/>")},
    };
    for (const Case &c : cases) {
        const TParsed p = Parse(c.Bytes);
        EXPECT_FALSE(p.Result.Ok) << c.What;
        EXPECT_FALSE(p.Result.Error.isEmpty()) << c.What;
        EXPECT_TRUE(p.Tracks.empty() && p.Waypoints.empty()) << c.What;
    }
    TMadeDocument giant("<gpx><wpt lat='1' lon='1' x='", "a", 50LL * 1024 * 1024, "'/></gpx>");
    giant.open(QIODevice::ReadOnly);
    const TParsed g = ParseDevice(giant, 0x0F);
    EXPECT_FALSE(g.Result.Ok);
    EXPECT_TRUE(g.Result.Error.contains(QStringLiteral("MB"))) << g.Result.Error.toStdString();
    EXPECT_FALSE(giant.atEnd());  // refused before the end was read
    // The text of one element, however the reader hands it on in pieces, is held to the same
    // limit: plain, split by comments, split by references.
    for (const QByteArray &unit : {QByteArray("a"), QByteArray("abcdefgh<!---->"), QByteArray("ab&amp;")}) {
        SCOPED_TRACE(unit.toStdString());
        TMadeDocument text("<gpx><wpt lat='1' lon='1'><name>", unit, 20LL * 1024 * 1024, "</name></wpt></gpx>");
        text.open(QIODevice::ReadOnly);
        const TParsed t = ParseDevice(text, 0x0F);
        EXPECT_FALSE(t.Result.Ok);
        EXPECT_EQ(t.Result.Error, QStringLiteral("The text of an element exceeds 8 MB"));
        EXPECT_TRUE(t.Waypoints.empty());
        EXPECT_FALSE(text.atEnd());
    }
    // Many megabytes of space around the root are many tokens, not one.
    TMadeDocument spaced("<?xml version='1.0'?>", " \n", 6LL * 1024 * 1024, "<gpx><wpt lat='1' lon='1'/></gpx>");
    spaced.open(QIODevice::ReadOnly);
    const TParsed s = ParseDevice(spaced, 0x0F);
    EXPECT_TRUE(s.Result.Ok) << s.Result.Error.toStdString();
    EXPECT_EQ(s.Waypoints.size(), 1u);
    // The reason names the line.
    const TParsed line = Parse(Gpx("\n\n<trk><trkseg><trkpt lat='x' lon='5'/></trkseg></trk>"));
    EXPECT_EQ(line.Result.Line, 5);
}

}  // namespace
