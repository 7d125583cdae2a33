// The update service client: the request encoding, the reply parser split at every byte,
// the results of malformed and failing replies through a transport the test drives, and
// the real HTTP transport against the service stand-in.
#include "online/KvPUSClient.h"
#include "online/KvPUSClientTexts.h"

#include "base/strings/KvStrUtils.h"
#include "PusHandlers.h"
#include "ServiceStub.h"
#include "TestSupport.h"

#include <KvLibNav6/KvLanguage.h>

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>

namespace {

// Two fixed GUIDs: GuidA is the product in every request and record, and GuidB is used only to
// make two-GUID requests.
const TGUID GuidA = StrToGUID(QStringLiteral("{5C3A9E41-7B2D-4F6A-9C18-2E4D6B8A0F73}"));
const TGUID GuidB = StrToGUID(QStringLiteral("{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}"));

// Builds one version record of ten newline-ended fields. The expected text in the split test shows
// the parser fills them out of member order: the fifth field ("upd.bin") lands in Text2, the sixth
// ("7") in Value1, then Text1, Text3 (the text3 argument), Text4 and Value2 (the value2 argument).
QByteArray Record(const QString &guid, const QString &version, const QString &text3 = QStringLiteral("abc"),
                  const QString &value2 = QStringLiteral("1234")) {
    return (guid + "\n" + version + "\n2026-12-01\n2026-12-02 10:20:30\nupd.bin\n7\ntext1\n" + text3 + "\ntext4\n" +
            value2 + "\n")
        .toUtf8();
}

// A whole version reply: result line "0", one record for GuidA, then the end byte. The cases below
// show a byte after the end byte, or a history without it, ends in result -1.
const QByteArray VersionReply = "0\n" + Record(GUIDToStr(GuidA), QStringLiteral("6.1.0.0")) + char(0xFF);
// History text runs up to the end byte, so it may hold newlines. OnHistory gets it without the
// result line and without the end byte.
const QByteArray HistoryReply = QByteArray("0\n<a name=\"EN\"></a>History\nline two") + char(0xFF);
// File replies carry no end byte. Each file is a name line, a size line and exactly that many raw
// bytes. The adjacent literals join, so "b.bin" follows "hello" with no separator, and only the
// size "5" tells the parser where the first file stops.
const QByteArray TwoFileReply = "0\na.bin\n5\nhello" "b.bin\n3\nxyz";

// Every event of one parse, as text; progress only where a file completes.
QString Parse(TPUSCommand command, int guids, const QByteArray &reply, const QList<qsizetype> &cuts) {
    // data gathers the bytes of the current file across OnFileData calls, so each "E:" entry shows
    // the whole content however the reply was cut.
    QString log, data;
    TPUSReplyParser p;
    // The record index is 1-based ("V1" for the first). The dates are printed with five decimals
    // so that equal parses give byte-equal logs.
    p.Events.OnVersion = [&](int32_t i, const TPUSVersionInfo &v) {
        log += QStringLiteral("V%1:%2:%3:%4:%5:%6:%7:%8:%9:")
                   .arg(i).arg(GUIDToStr(v.GUID), VersionToStr(v.Version, 4)).arg(v.Date1, 0, 'f', 5).arg(v.Date2, 0, 'f', 5)
                   .arg(v.Value1).arg(v.Text1, v.Text2, v.Text3) +
               v.Text4 + u':' + QString::number(v.Value2) + u' ';
    };
    p.Events.OnHistory = [&](const QByteArray &h) { log += QStringLiteral("H:%1 ").arg(QString::fromUtf8(h)); };
    p.Events.OnFileStart = [&](int32_t i, const QString &n, int64_t s) {
        log += QStringLiteral("S%1:%2:%3 ").arg(i).arg(n).arg(s);
        return 0;
    };
    p.Events.OnFileData = [&](const char *d, int64_t s) {
        data += QString::fromLatin1(d, s);
        return 0;
    };
    p.Events.OnFileEnd = [&] {
        log += QStringLiteral("E:%1 ").arg(data);
        data.clear();
        return 0;
    };
    // Chunk-by-chunk progress depends on where the reply was cut, so logging it would make split
    // parses differ from the whole one. Only the final written == size call is kept.
    p.Events.OnFileProgress = [&](int64_t w, int64_t s) {
        if (w == s) log += QStringLiteral("P%1/%2 ").arg(w).arg(s);
    };
    p.Events.OnFinish = [&](int32_t r) { log += QStringLiteral("F%1 ").arg(r); };
    // Reset must come before any Feed. The guids count is what the parser holds the reply to: one
    // version record for two GUIDs fails with -1.
    p.Reset(command, guids);
    qsizetype from = 0;
    // cuts are ascending absolute offsets. For cuts {3, 5} on a 10-byte reply, the feeds are bytes
    // [0,3), [3,5), then [5,10) after the loop.
    for (qsizetype cut : cuts) {
        p.Feed(reply.mid(from, cut - from));
        from = cut;
    }
    p.Feed(reply.mid(from));
    // Complete and Received close the log. For example "C1R2" means the parse completed and
    // counted two files; a history counts none (R0).
    return log + QStringLiteral("C%1R%2").arg(p.Complete()).arg(p.Received());
}

// A transport the test drives: chunks, status and completion come when the test says.
class TFakeHttp : public IPUSHttp {
public:
    // Returned from Post. A nonzero value stands for a send that failed at once, and the client
    // reports it as the command's result (-101 below).
    int32_t PostResult = 0;
    int Status = 200;
    int Posts = 0;
    int Aborts = 0;
    QString Url;
    QByteArray Agent, Body;
    // Only records the request. No reply bytes flow until the test calls Reply or OnDocData.
    int32_t Post(const QString &url, const QByteArray &agent, const QByteArray &body) override {
        ++Posts;
        Url = url;
        Agent = agent;
        Body = body;
        return PostResult;
    }
    void Abort() override { ++Aborts; }
    int StatusCode() const override { return Status; }
    // Delivers the whole body as one chunk, then the completion with the given transport error. An
    // empty body sends no chunk, so pure transport failures reach the client only as an error.
    void Reply(const QByteArray &bytes, uint16_t error = 0) {
        if (!bytes.isEmpty()) OnDocData(bytes);
        OnRequestDone(error);
    }
};

// The client owns the transport through the unique_ptr, and Http keeps a raw pointer to it that
// stays valid while Client lives. Done gets one entry per OnCommandDone call and Progress one line
// per OnRequestUpdateFile call.
struct TClientRun {
    TFakeHttp *Http;
    std::unique_ptr<TPUSClient> Client;
    QList<QPair<TPUSCommand, int32_t>> Done;
    QStringList Progress;
    TClientRun() {
        auto http = std::make_unique<TFakeHttp>();
        Http = http.get();
        Client = std::make_unique<TPUSClient>(nullptr, std::move(http));
        // An https address, which PUSUrlAllowed accepts for any host.
        Client->URL = QStringLiteral("https://updates.example/pus/pus.php");
        Client->OnCommandDone = [this](TPUSCommand c, int32_t r) { Done.append({c, r}); };
        Client->OnRequestUpdateFile = [this](int64_t p, int64_t s, int32_t i, int32_t n, const TGUID &, const QString &f) {
            // Each line reads "written/size index/count name", e.g. "0/0 1/1 upd.bin" for an empty
            // single file.
            Progress << QStringLiteral("%1/%2 %3/%4 %5").arg(p).arg(s).arg(i).arg(n).arg(QFileInfo(f).fileName());
        };
    }
};

}  // namespace

TEST(PUSClientEncoding, FormTextAndBodyForOneGuid) {
    const QByteArray form = PUSFormText(TPUSCommand::pcReqVersion, {GuidA});
    // Version requests send the GUID count and indexed g0, g1, and so on. History requests send a
    // single g with no count.
    EXPECT_EQ(form, "c=vi2&gc=1&g0={5C3A9E41-7B2D-4F6A-9C18-2E4D6B8A0F73}");
    EXPECT_EQ(PUSFormText(TPUSCommand::pcReqHistory, {GuidA}), "c=vh&g={5C3A9E41-7B2D-4F6A-9C18-2E4D6B8A0F73}");
    EXPECT_EQ(PUSFormText(TPUSCommand::pcReqUpdateFile, {GuidA, GuidB}),
              "c=uf&gc=2&g0=" + GUIDToStr(GuidA).toLatin1() + "&g1=" + GUIDToStr(GuidB).toLatin1());
    // The body is "d=" and upper-case hex only, whatever bytes the form holds.
    const QByteArray body = PUSEncodeRequest(form);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^d=[0-9A-F]+$")).match(QString::fromLatin1(body)).hasMatch());
    // 'c' ^ 0xB5 = 0xD6: two digits; 0xB4 ^ 0xB5 = 1 and 0xB5 ^ 0xB5 = 0: one digit each.
    EXPECT_EQ(PUSEncodeRequest("c"), "d=D6");
    EXPECT_EQ(PUSEncodeRequest("\xB4\xB5"), "d=10");
    QByteArray decoded;
    // Decoding the body gives back the exact form text.
    ASSERT_TRUE(PUSDecodeRequest(body, decoded));
    EXPECT_EQ(decoded, form);
    // The stand-in reads what the encoder wrote.
    QMap<QString, QString> fields;
    ASSERT_TRUE(servicestub::TPusService::Decode(body, fields));
    EXPECT_EQ(fields.value("c"), "vi2");
    EXPECT_EQ(fields.value("gc"), "1");
    EXPECT_EQ(fields.value("g0"), GUIDToStr(GuidA));
}

TEST(PUSClientParser, RepliesSplitAtEveryByteGiveTheSameEvents) {
    const struct {
        const char *name;
        TPUSCommand command;
        int guids;
        QByteArray reply;
        const char *expected;
    } cases[] = {
        {"version", TPUSCommand::pcReqVersion, 1, VersionReply,
         "V1:{5C3A9E41-7B2D-4F6A-9C18-2E4D6B8A0F73}:6.1.0.0:46357.00000:46358.43090:7:text1:upd.bin:abc:text4:1234 C1R1"},
        {"history", TPUSCommand::pcReqHistory, 1, HistoryReply, "H:<a name=\"EN\"></a>History\nline two C1R0"},
        {"two files", TPUSCommand::pcReqUpdateFile, 2, TwoFileReply,
         "S1:a.bin:5 E:hello P5/5 S2:b.bin:3 E:xyz P3/3 C1R2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The unsplit parse is checked against the literal once, then serves as the reference for
        // every split.
        const QString whole = Parse(c.command, c.guids, c.reply, {});
        EXPECT_EQ(whole.toStdString(), c.expected);
        // Every two-part split, from a one-byte head to a one-byte tail.
        for (qsizetype k = 1; k < c.reply.size(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(Parse(c.command, c.guids, c.reply, {k}), whole);
        }
        QList<qsizetype> bytes;
        // Cuts at every offset, so every Feed gets a single byte.
        for (qsizetype k = 1; k < c.reply.size(); ++k) bytes << k;
        EXPECT_EQ(Parse(c.command, c.guids, c.reply, bytes), whole);
    }
}

TEST(PUSClientResults, MalformedAndFailingRepliesTable) {
    // One byte past the line limit, with no newline to end the line. huge is one byte past the
    // reply limit.
    const QByteArray longLine = "0\n" + QByteArray(PUSMaxLineBytes + 1, 'a');
    const QByteArray huge = "0\n" + QByteArray(PUSMaxReplyBytes + 1, 'h');
    const struct {
        const char *name;
        TPUSCommand command;
        QList<TGUID> guids;
        QByteArray reply;
        int status;
        uint16_t error;
        int32_t result;
    } cases[] = {
        {"version ok", TPUSCommand::pcReqVersion, {GuidA}, VersionReply, 200, 0, 0},
        {"server result 3", TPUSCommand::pcReqVersion, {GuidA}, "3\nrest", 200, 0, 3},
        {"CR before LF", TPUSCommand::pcReqVersion, {GuidA}, "0\r\n", 200, 0, -1},
        {"empty result line", TPUSCommand::pcReqVersion, {GuidA}, "\n", 200, 0, -1000},
        {"garbage first line", TPUSCommand::pcReqVersion, {GuidA}, "<html>\n", 200, 0, -1},
        {"one record for two guids", TPUSCommand::pcReqVersion, {GuidA, GuidB}, VersionReply, 200, 0, -1},
        {"byte after the end byte", TPUSCommand::pcReqVersion, {GuidA}, VersionReply + "x", 200, 0, -1},
        {"bad version", TPUSCommand::pcReqVersion, {GuidA}, "0\n" + Record("", "six") + char(0xFF), 200, 0, -1},
        {"reply cut short", TPUSCommand::pcReqVersion, {GuidA}, VersionReply.left(20), 200, 0, -1},
        {"line over 4 KB", TPUSCommand::pcReqVersion, {GuidA}, longLine, 200, 0, -1},
        {"history over 1 MB", TPUSCommand::pcReqHistory, {GuidA}, huge, 200, 0, -1},
        {"history without end", TPUSCommand::pcReqHistory, {GuidA}, "0\ntext", 200, 0, -1},
        {"404", TPUSCommand::pcReqVersion, {GuidA}, "", 404, 0, 404},
        {"503 with a body", TPUSCommand::pcReqVersion, {GuidA}, "busy", 503, 0, 503},
        {"host not found", TPUSCommand::pcReqVersion, {GuidA}, "", 0, 11001, -2000},
        {"unreachable", TPUSCommand::pcReqVersion, {GuidA}, "", 0, 10065, -2000},
        {"socket error", TPUSCommand::pcReqVersion, {GuidA}, "", 0, 10060, -2001},
        {"no byte in time", TPUSCommand::pcReqVersion, {GuidA}, "", 0, PUSHttpError::IdleTimeout, -2002},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TClientRun run;
        run.Http->Status = c.status;
        // RequestHistory takes one GUID. RequestVersion takes the list, so the two-GUID case goes
        // through it.
        if (c.command == TPUSCommand::pcReqHistory)
            run.Client->RequestHistory(c.guids[0]);
        else
            run.Client->RequestVersion(c.guids);
        // The client is busy from the request until its single result.
        EXPECT_TRUE(run.Client->IsBusy());
        run.Http->Reply(c.reply, c.error);
        // The completion after an early finish is not a second outcome.
        run.Http->OnRequestDone(0);
        ASSERT_EQ(run.Done.size(), 1);
        EXPECT_EQ(run.Done[0].first, c.command);
        EXPECT_EQ(run.Done[0].second, c.result);
        EXPECT_FALSE(run.Client->IsBusy());
    }
}

TEST(PUSClientResults, EarlyResultAbortsAtOnceAndSendFailuresReportBeforeReturning) {
    TClientRun run;
    run.Client->RequestVersion(GuidA);
    EXPECT_EQ(run.Http->Url, "https://updates.example/pus/pus.php");
    EXPECT_TRUE(run.Http->Agent.endsWith(" 6"));
    // The result line alone is enough: the result arrives with no completion from the transport,
    // and the transport is told to abort.
    run.Http->OnDocData("3\n");
    ASSERT_EQ(run.Done.size(), 1);
    EXPECT_EQ(run.Done[0].second, 3);
    EXPECT_GE(run.Http->Aborts, 1);

    TClientRun busy;
    // A Post that fails synchronously is reported with its own code before RequestVersion returns,
    // and the client is left idle.
    busy.Http->PostResult = -101;
    busy.Client->RequestVersion(GuidA);
    ASSERT_EQ(busy.Done.size(), 1);
    EXPECT_EQ(busy.Done[0].second, -101);
    EXPECT_FALSE(busy.Client->IsBusy());

    TClientRun noUrl;
    // With no URL nothing is posted, and the command ends at once with -2000.
    noUrl.Client->URL.clear();
    noUrl.Client->RequestHistory(GuidA);
    EXPECT_EQ(noUrl.Http->Posts, 0);
    ASSERT_EQ(noUrl.Done.size(), 1);
    EXPECT_EQ(noUrl.Done[0].second, -2000);
}

TEST(PUSClientDownloads, FilesAreWrittenVerifiedAndNamedOnlyWhenWhole) {
    const QString folder = testsupport::MakeTempDir(QStringLiteral("pus-downloads"));
    const QByteArray content = "update!";
    const QString sha = QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex());
    const QByteArray good = "0\nupd.bin\n7\n" + content;
    const struct {
        const char *name;
        QByteArray reply;
        int64_t size;
        QString hash;
        int32_t result;
        bool fileThere;
    } cases[] = {
        {"verified", good, 7, sha, 0, true},
        {"unchecked", good, 0, QString(), 0, true},
        {"size unlike the record", good, 8, sha, -1003, false},
        {"hash unlike the record", good, 7, QString(64, u'0'), -1003, false},
        {"longer than announced", good + "more", 7, sha, -1, false},
        {"shorter than announced", good.left(good.size() - 2), 7, sha, -1, false},
        {"parent folder", "0\n../upd.bin\n7\n" + content, 0, QString(), -1, false},
        {"absolute", "0\n/etc/upd.bin\n7\n" + content, 0, QString(), -1, false},
        {"folder part", "0\na/upd.bin\n7\n" + content, 0, QString(), -1, false},
        {"backslash", "0\na\\upd.bin\n7\n" + content, 0, QString(), -1, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder, so a file left by an earlier case cannot satisfy
        // the existence check.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        TClientRun run;
        run.Client->SetDownloadFolder(folder);
        run.Client->ExpectedSize = c.size;
        run.Client->ExpectedSHA256 = c.hash;
        run.Client->RequestUpdateFile(GuidA);
        run.Http->Reply(c.reply);
        ASSERT_EQ(run.Done.size(), 1);
        EXPECT_EQ(run.Done[0].second, c.result);
        EXPECT_EQ(QFile::exists(folder + "/upd.bin"), c.fileThere);
        // Nothing half-written stays behind, under any name.
        const QStringList left = QDir(folder).entryList(QDir::Files);
        EXPECT_EQ(left, c.fileThere ? QStringList{"upd.bin"} : QStringList());
        // The parent folder is searched too, so neither "../upd.bin" nor a temporary file written
        // beside the folder can slip through.
        EXPECT_TRUE(QDir(QDir(folder).filePath("..")).entryList({"upd.bin*"}).isEmpty());
    }
}

TEST(PUSClientDownloads, EmptyFileAndUnwritableFolder) {
    TClientRun empty;
    const QString folder = testsupport::MakeTempDir(QStringLiteral("pus-empty"));
    empty.Client->SetDownloadFolder(folder);
    empty.Client->RequestUpdateFile(GuidA);
    // A zero-size file completes with result 0 and one 0/0 progress call, yet no file is created.
    empty.Http->Reply("0\nupd.bin\n0\n");
    ASSERT_EQ(empty.Done.size(), 1);
    EXPECT_EQ(empty.Done[0].second, 0);
    EXPECT_EQ(empty.Progress, QStringList{"0/0 1/1 upd.bin"});
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());

    TClientRun missing;
    // A missing folder gives -1002, and ErrorText names the full target path.
    missing.Client->SetDownloadFolder(folder + "/no/such");
    missing.Client->RequestUpdateFile(GuidA);
    missing.Http->Reply("0\nupd.bin\n3\nabc");
    ASSERT_EQ(missing.Done.size(), 1);
    EXPECT_EQ(missing.Done[0].second, -1002);
    EXPECT_TRUE(missing.Client->ErrorText(-1002).contains(folder + "/no/such/upd.bin"));
}

TEST(PUSClientTexts, ErrorTextPerResultBand) {
    const struct {
        int32_t result;
        const char *contains;
    } cases[] = {
        {404, "404: Not Found"},
        {400, "400: Bad Request"},
        {406, "406: Not Acceptable"},
        {418, "Unknown"},
        {407, "Proxy authentication required"},
        {503, "overloaded"},
        {-1, "internal error. Errorcode: -1"},
        {-4, "internal error. Errorcode: -4"},
        {-1000, "internal error. Errorcode: -1000"},
        {-100, "Could not connect to the Program Update Server. Errorcode: -100"},
        {-103, "Errorcode: -103"},
        {-2000, "Errorcode: -2000"},
        {-1002, "Could not write the file \"/tmp/x/upd.bin\""},
        {-2001, "A network error occurred"},
        {-2002, "sent nothing for 1 s, so the transfer was stopped. Nothing of it was kept."},
        {-1003, "damaged or incomplete"},
        {7, "The update server reported error 7"},
        {-1001, "The update server reported error -1001"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.result);
        // The third argument is the transport error code, passed here to every case. Positive
        // results in the HTTP bands read as status text (418 as Unknown), and -1 to -1000 read as
        // internal errors. 7 and -1001 are reported as the server's own error.
        EXPECT_TRUE(PUSErrorText(c.result, "/tmp/x/upd.bin", 10060).contains(QString::fromUtf8(c.contains)))
            << PUSErrorText(c.result, "/tmp/x/upd.bin", 10060).toStdString();
    }
    // For a code with no wording of its own, the number itself appears in the text.
    EXPECT_TRUE(PUSErrorText(-2001, QString(), 10060).contains("10060"));
    // The failures a user can act on are told in words, with the time-out as it was set.
    EXPECT_TRUE(PUSErrorText(-2002, QString(), 0, 15000).contains("sent nothing for 15 s"));
    EXPECT_TRUE(PUSErrorText(-2001, QString(), PUSHttpError::Refused).contains("refused the connection"));
    EXPECT_TRUE(PUSErrorText(-2001, QString(), PUSHttpError::Reset).contains("connection to the Program Update Server was lost"));
    EXPECT_TRUE(PUSErrorText(-2001, QString(), PUSHttpError::SecureFailed).contains("No secure connection"));
    // Result 0 has no error text.
    EXPECT_TRUE(PUSErrorText(0, QString(), 0).isEmpty());
    EXPECT_EQ(HttpStatusText(505), "505: HTTP Version Not Supported");
}

// ---- over HTTP against the stand-in ------------------------------------------------------------

namespace {

struct TStubRun {
    servicestub::TServiceStub Stub;
    std::shared_ptr<servicestub::TPusService> Service;
    std::unique_ptr<TPUSClient> Client;
    QList<int32_t> Results;
    TPUSVersionInfo Info;
    QByteArray History;
    // Only a test of the time-out gives up soon: a loaded machine may keep the stand-in from
    // sending for seconds.
    explicit TStubRun(int idleTimeoutMs = 120000) {
        Service = servicestub::InstallPusService(Stub, QString());
        EXPECT_TRUE(Stub.Listen());
        auto http = std::make_unique<TPUSHttpQt>();
        http->SetIdleTimeoutMs(idleTimeoutMs);
        Client = std::make_unique<TPUSClient>(nullptr, std::move(http));
        // The port is only known after Listen, so the URL is built afterwards.
        Client->URL = QStringLiteral("http://127.0.0.1:%1/pus/pus.php").arg(Stub.Port());
        Client->OnCommandDone = [this](TPUSCommand, int32_t r) { Results << r; };
        Client->OnRequestVersion = [this](int32_t, int32_t, const TPUSVersionInfo &i) { Info = i; };
        Client->OnRequestHistory = [this](const QByteArray &h) { History = h; };
    }
    int32_t Wait() {
        EXPECT_TRUE(QTest::qWaitFor([this] { return !Results.isEmpty(); }, 180000));
        // Waits 180 s, longer than the default 120 s idle time-out, so the client's own time-out
        // ends a hang first. 12345 is returned only if no result arrived, a value no case expects.
        return Results.value(0, 12345);
    }
};

}  // namespace

TEST(PUSClientHttp, VersionHistoryAndFileFromTheStandIn) {
    TStubRun run;
    servicestub::TPusProduct p;
    p.Version = "6.1.0.0";
    p.Date = "2026-12-01";
    p.History = "<a name=\"EN\"></a>Notes";
    p.FileName = "upd.bin";
    // 100000 bytes, which the version record then reports as Value2.
    p.Content = QByteArray(100000, 'u');
    run.Service->Products.insert(GUIDToStr(GuidA), p);

    run.Client->RequestVersion(GuidA);
    EXPECT_EQ(run.Wait(), 0);
    EXPECT_EQ(VersionToStr(run.Info.Version, 4), "6.1.0.0");
    EXPECT_EQ(run.Info.Value2, 100000);
    ASSERT_EQ(run.Service->Received.size(), 1);
    EXPECT_EQ(run.Service->Received[0].value("g0"), GUIDToStr(GuidA));
    EXPECT_EQ(run.Stub.Requests()[0].Headers.value("content-type"), "application/x-www-form-urlencoded");

    // Results is cleared before each command so Wait sees only that command's outcome.
    run.Results.clear();
    run.Client->RequestHistory(GuidA);
    EXPECT_EQ(run.Wait(), 0);
    EXPECT_EQ(run.History, p.History);

    run.Results.clear();
    const QString folder = testsupport::MakeTempDir(QStringLiteral("pus-http"));
    run.Client->SetDownloadFolder(folder);
    run.Client->ExpectedSize = run.Info.Value2;
    run.Client->ExpectedSHA256 = run.Info.Text3;
    run.Client->RequestUpdateFile(GuidA);
    EXPECT_EQ(run.Wait(), 0);
    QFile file(folder + "/upd.bin");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), p.Content);
}

TEST(PUSClientHttp, BadServersEndWithOneResult) {
    // A server on another port, for the redirect that leaves the origin.
    QTcpServer other;
    // This server only listens to provide a real second port; it never answers. A redirect there
    // leaves the origin and must end in -2000.
    ASSERT_TRUE(other.listen(QHostAddress::LocalHost));
    const QByteArray elsewhere = "HTTP/1.1 307 Temporary Redirect\r\nLocation: http://127.0.0.1:" +
                                 QByteArray::number(other.serverPort()) +
                                 "/pus/pus.php\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    const struct {
        const char *name;
        servicestub::TStubReply reply;
        int32_t result;
    } cases[] = {
        {"hang", servicestub::PusHangReply(), -2002},
        {"garbage first line", servicestub::PusBody("<html>oops</html>\n"), -1},
        {"CR LF", servicestub::PusBody("0\r\n"), -1},
        {"404", servicestub::PusBody("", 404), 404},
        {"503", servicestub::PusBody("busy", 503), 503},
        {"redirect to another port", servicestub::PusRawReply(elsewhere), -2000},
        {"endless body", servicestub::PusEndlessReply("0\n"), -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Only the hang case gets a 1 s idle time-out. The others keep 120 s so that a slow
        // machine cannot turn them into -2002.
        TStubRun run(c.result == PUSResult::NoAnswerInTime ? 1000 : 120000);
        run.Stub.Script(QStringLiteral("pus/pus.php"), c.reply);
        run.Client->RequestHistory(GuidA);
        EXPECT_EQ(run.Wait(), c.result);
        // No second outcome arrives later.
        QCoreApplication::processEvents();
        EXPECT_EQ(run.Results.size(), 1);
    }
}

TEST(PUSClientHttp, PlainHttpOnlyToThisMachine) {
    EXPECT_TRUE(PUSUrlAllowed(QUrl("https://updates.example/pus/pus.php")));
    EXPECT_TRUE(PUSUrlAllowed(QUrl("http://127.0.0.1:8080/pus/pus.php")));
    EXPECT_TRUE(PUSUrlAllowed(QUrl("http://localhost/pus/pus.php")));
    EXPECT_FALSE(PUSUrlAllowed(QUrl("http://updates.example/pus/pus.php")));
    EXPECT_FALSE(PUSUrlAllowed(QUrl("ftp://127.0.0.1/pus.php")));
    TStubRun run;
    run.Client->URL = "http://updates.example/pus/pus.php";
    run.Client->RequestVersion(GuidA);
    ASSERT_EQ(run.Results.size(), 1);
    // A refused URL fails with -2000 before any request goes out, so the result is there without
    // Wait.
    EXPECT_EQ(run.Results[0], -2000);
}

// A server that is not there and one that stops sending are told in the program's words in
// the current language: what did not answer, for how long, that nothing was kept.
TEST(PUSClientHttp, RefusedAndTimedOutAreToldInTheCurrentLanguage) {
    struct Case {
        const char *name;
        bool hang;  // else nothing listens on the port
        int32_t result;
        const char *english, *dutch;
    };
    const Case cases[] = {
        {"stops sending", true, PUSResult::NoAnswerInTime,
         "The Program Update Server sent nothing for 1 s, so the transfer was stopped. Nothing of it was kept.",
         "De Programma Update Server heeft 1 s niets gestuurd; de overdracht is daarom gestopt."},
        {"refused", false, PUSResult::SocketError, "The Program Update Server refused the connection.",
         "De Programma Update Server weigerde de verbinding."},
    };
    // The current language is global. It is saved here and restored after the loop so later tests
    // see the original.
    const int32_t before = GetCurrentLanguage();
    for (const Case &c : cases) {
        for (const int32_t language : {KvLang::English, KvLang::Dutch}) {
            SCOPED_TRACE(std::string(c.name) + (language == KvLang::English ? ", English" : ", Dutch"));
            SetCurrentLanguage(language);
            // The 1 s idle time-out makes the hang case end quickly and is what the expected texts
            // quote as "1 s".
            TStubRun run(1000);
            if (c.hang)
                run.Stub.Script(QStringLiteral("pus/pus.php"), servicestub::PusHangReply());
            else
                run.Stub.Close();
            run.Client->RequestHistory(GuidA);
            const int32_t result = run.Wait();
            EXPECT_EQ(result, c.result);
            const QString text = run.Client->ErrorText(result);
            // The Dutch time-out text is matched only up to its first sentence.
            EXPECT_TRUE(text.contains(QString::fromUtf8(language == KvLang::English ? c.english : c.dutch)))
                << text.toStdString();
        }
    }
    SetCurrentLanguage(before);
}
