// The HTTP transport against the services stand-in on 127.0.0.1: the request's fields and
// protocol version arrive, the answers' results, failing statuses with their texts, a
// download written to its file, and each failure of the transfer itself (time-out, refused,
// unknown host, TLS) told in the program's words in the current language.
#include "ServiceStubProcess.h"
#include "TestSupport.h"
#include "online/WebServicesTransport.h"

#include <KvLibNav6/KvAppReg.h>
#include <KvLibNav6/KvErrorCodes.h>
#include <KvLibNav6/KvLib.h>
#include <KvLibNav6/KvNavEnv.h>
#include <KvLibNav6/KvWebServices.h>

#include <gtest/gtest.h>

#include <KvLibNav6/KvLanguage.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <optional>

namespace {

using kv::TWebAnswer;
using kv::TWebRequest;

TStrWRec R(const std::u16string &s) {
    return {int32_t(s.size()), s.c_str()};
}

// The transfers here are not about time-outs: a stand-in slowed by a loaded machine must
// not be given up. A test of time-outs sets its own.
constexpr int PatientTimeoutMs = 120000;

class WebTransport : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FStore.Opened());
        ASSERT_TRUE(FStub.Start());
        kv::SetWebTransport(kv::MakeHttpTransport(FStub.BaseUrl() + QStringLiteral("/"), PatientTimeoutMs));
    }
    void TearDown() override {
        kv::SetWebTransport(nullptr);
        SetCurrentLanguage(KvLang::English);
    }

    // Runs one request to its answer; every answer comes, at the latest by the time-out.
    TWebAnswer Run(const TWebRequest &request) {
        std::optional<TWebAnswer> got;
        kv::WebTransport()->Start(request, {}, [&got](const TWebAnswer &a) { got = a; });
        EXPECT_TRUE(QTest::qWaitFor([&got]() { return got.has_value(); }, PatientTimeoutMs + 60000));
        return got.value_or(TWebAnswer{});
    }

    static TWebRequest Login(const QString &email) {
        TWebRequest r;
        r.Service = QStringLiteral("account");
        r.Operation = QStringLiteral("login");
        r.Fields = {{QStringLiteral("email"), email}, {QStringLiteral("password"), QStringLiteral("a&b = é")}};
        return r;
    }

    testsupport::TPrivateSettingsStore FStore{QStringLiteral("webtransport")};
    testsupport::TServiceStubProcess FStub;
};

TEST_F(WebTransport, FieldsAndVersionArriveAndTheResultIsRead) {
    const TWebAnswer a = Run(Login(QStringLiteral("zeiler@example.nl")));
    EXPECT_EQ(a.Error, KvErr::Ok);
    EXPECT_EQ(a.HttpStatus, 200);
    EXPECT_EQ(a.Result, 0);
    const QJsonArray record = FStub.Record();
    ASSERT_EQ(record.size(), 1);
    const QJsonObject entry = record[0].toObject();
    EXPECT_EQ(entry.value("path").toString(), QStringLiteral("account/login"));
    EXPECT_EQ(entry.value("protocol").toString(), QString::fromLatin1(kv::WebProtocolVersion));
    EXPECT_EQ(entry.value("fields").toObject().value("password").toString(), QStringLiteral("a&b = é"));

    ASSERT_TRUE(FStub.Script(QStringLiteral("account/login"), 200, {{"result", 7}}));
    EXPECT_EQ(Run(Login(QStringLiteral("x@example.nl"))).Result, 7);
}

TEST_F(WebTransport, FailingStatusesCarryTheServiceText) {
    struct Case {
        int Status;
        bool Json;
        QString Text;
    };
    for (const Case &c : {Case{500, true, QStringLiteral("Brug buiten bedrijf")},
                          Case{503, false, QStringLiteral("Onderhoud")},
                          Case{404, true, QString()}}) {
        SCOPED_TRACE(c.Status);
        ASSERT_TRUE(c.Json ? FStub.Script(QStringLiteral("account/login"), c.Status, {{"message", c.Text}})
                           : FStub.ScriptText(QStringLiteral("account/login"), c.Status, c.Text));
        const TWebAnswer a = Run(Login(QStringLiteral("x@example.nl")));
        EXPECT_EQ(a.Error, KvErr::NetworkAnswer);
        EXPECT_EQ(a.HttpStatus, c.Status);
        // Without a text of the service's own, the network's description stands in.
        if (c.Text.isEmpty()) {
            EXPECT_FALSE(a.StatusText.isEmpty());
        } else {
            EXPECT_EQ(a.StatusText, c.Text);
        }
    }
    // An answer that is not the protocol's JSON cannot be read.
    ASSERT_TRUE(FStub.ScriptText(QStringLiteral("account/login"), 200, QStringLiteral("<html>")));
    EXPECT_EQ(Run(Login(QStringLiteral("x@example.nl"))).Error, KvErr::NetworkAnswer);
}

TEST_F(WebTransport, ADownloadIsWrittenToItsFile) {
    const QString folder = testsupport::MakeTempDir(QStringLiteral("webdownload"));
    TWebRequest r;
    r.Service = QStringLiteral("account");
    r.Operation = QStringLiteral("download");
    r.Fields = {{QStringLiteral("file"), QStringLiteral("demo.txt")}};
    r.TargetFile = folder + QStringLiteral("/got.txt");
    const TWebAnswer first = Run(r);
    EXPECT_EQ(first.Error, KvErr::Ok) << first.StatusText.toStdString();
    QFile got(r.TargetFile);
    ASSERT_TRUE(got.open(QIODevice::ReadOnly));
    EXPECT_EQ(got.readAll(), QByteArray("Marivo demo download\n"));

    // Into a folder: under the name the service gives.
    r.TargetFile = folder + QStringLiteral("/");
    EXPECT_EQ(Run(r).Error, KvErr::Ok);
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/demo.txt")));

    r.Fields = {{QStringLiteral("file"), QStringLiteral("missing.txt")}};
    r.TargetFile = folder + QStringLiteral("/missing.txt");
    const TWebAnswer a = Run(r);
    EXPECT_EQ(a.HttpStatus, 404);
    EXPECT_FALSE(QFile::exists(r.TargetFile));
}

namespace {

qint64 StatusKiB(const char *field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// The process's peak resident memory starts again from what it holds now; False when the
// system does not allow it.
bool ResetPeakMemory() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

}  // namespace

// The stand-in floods its answers: without end, or far more than the list or the length
// announced. Each is cut at its bound and refused with a text saying so, nothing of it is
// left on disk, and the memory the transfer took stays far below what was sent.
TEST_F(WebTransport, AnswersPastTheirBoundAreCutRefusedAndLeaveNothing) {
    constexpr qint64 MB = 1024 * 1024, Listed = 64 * 1024, Flood = 256 * MB;
    const QString folder = testsupport::MakeTempDir(QStringLiteral("webflood"));
    const struct {
        const char *name;
        bool download;
        qint64 expected, flood, declared;
    } cases[] = {
        {"an endless document", false, -1, -1, -1},
        {"a document that announces 256 MB", false, -1, Flood, Flood},
        {"an endless download", true, Listed, -1, -1},
        {"256 MB where the list announced 64 KB", true, Listed, Flood, -1},
        {"256 MB announced where the list announced 64 KB", true, Listed, Flood, Flood},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(FStub.ScriptReply({{"path", c.download ? "account/download" : "account/login"},
                                       {"head", c.download ? "PK" : "{\"result\": 0, \"news\": \""},
                                       {"flood", double(c.flood)},
                                       {"declaredLength", double(c.declared)}}));
        TWebRequest r = Login(QStringLiteral("x@example.nl"));
        if (c.download) {
            r.Operation = QStringLiteral("download");
            r.TargetFile = folder + QStringLiteral("/chart.zip");
            r.ExpectedSize = c.expected;
        }
        ASSERT_TRUE(ResetPeakMemory());
        const qint64 before = StatusKiB("VmRSS:");
        const TWebAnswer a = Run(r);
        const qint64 grown = (StatusKiB("VmHWM:") - before) * 1024;
        EXPECT_EQ(a.Error, KvErr::NetworkAnswer);
        EXPECT_TRUE(a.StatusText.startsWith(QStringLiteral("The service's answer was longer than the ")))
            << a.StatusText.toStdString();
        // A document is held until it is complete, in blocks; a download goes to disk as it comes.
        // The download's bound is an eighth of what was sent: on two loaded cores the network
        // thread's buffers and the allocator's arenas have been seen to add 17 MB at the peak.
        // A document's network side takes its small buffer only once the headers are there; what
        // it read before then waits in memory as well: with six copies of this test on two cores,
        // the endless document's peak was 20 MB mostly and 65 MB at the most.
        EXPECT_LT(grown, c.download ? 32 * MB : 6 * kv::MaxDocumentBytes) << "the peak grew by " << grown / MB << " MB";
        EXPECT_EQ(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList())
            << "nothing partial is kept";
    }
    // A length smaller than what follows it ends the answer: the rest is never read.
    ASSERT_TRUE(FStub.ScriptReply({{"path", "account/download"}, {"head", "PK"}, {"flood", double(Flood)},
                                   {"declaredLength", double(Listed)}}));
    TWebRequest r = Login(QStringLiteral("x@example.nl"));
    r.Operation = QStringLiteral("download");
    r.TargetFile = folder + QStringLiteral("/chart.zip");
    r.ExpectedSize = Listed;
    ASSERT_TRUE(ResetPeakMemory());
    const qint64 before = StatusKiB("VmRSS:");
    const TWebAnswer a = Run(r);
    EXPECT_LT((StatusKiB("VmHWM:") - before) * 1024, 32 * MB) << "as above, a download goes to disk as it comes";
    EXPECT_EQ(a.Error, KvErr::Ok) << a.StatusText.toStdString();
    EXPECT_EQ(QFileInfo(r.TargetFile).size(), Listed);
    EXPECT_FALSE(QFileInfo::exists(r.TargetFile + QStringLiteral(".part")));
}

// A redirect is followed only where the request was sent: the login and password never go
// to another host or port, which hears nothing; a request and a download alike.
TEST_F(WebTransport, ARedirectIsFollowedOnlyToTheSameOrigin) {
    testsupport::TServiceStubProcess other;
    ASSERT_TRUE(other.Start());
    const QString folder = testsupport::MakeTempDir(QStringLiteral("webredirect"));
    struct Case {
        const char *name;
        QString location;  // of account/login
        bool followed;
    };
    const Case cases[] = {
        {"same origin", FStub.BaseUrl() + QStringLiteral("/account/login"), true},
        {"another host", QStringLiteral("http://localhost:%1/account/login").arg(other.Port()), false},
        {"another port", other.BaseUrl() + QStringLiteral("/account/login"), false},
    };
    for (const bool download : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (download ? ", download" : ", request"));
            const qsizetype before = FStub.FieldsOf(QStringLiteral("account/login")).size();
            ASSERT_TRUE(FStub.ScriptReply(
                {{"path", "account/login"}, {"status", 307}, {"location", c.location}, {"body", QJsonObject()}}));
            TWebRequest r = Login(QStringLiteral("zeiler@example.nl"));
            if (download) r.TargetFile = folder + QStringLiteral("/answer.json");
            QFile::remove(r.TargetFile);
            const TWebAnswer a = Run(r);
            EXPECT_EQ(a.Error == KvErr::Ok, c.followed) << a.Error << " " << a.StatusText.toStdString();
            // Followed, the request arrives a second time, its fields with it.
            const QList<QJsonObject> logins = FStub.FieldsOf(QStringLiteral("account/login"));
            ASSERT_EQ(logins.size(), before + (c.followed ? 2 : 1));
            if (c.followed) {
                EXPECT_EQ(logins.last().value("password").toString(), QStringLiteral("a&b = é"));
            }
            if (download) {
                EXPECT_EQ(QFile::exists(r.TargetFile), c.followed);
            }
            EXPECT_EQ(other.Record().size(), 0);
        }
    }
}

// A port that refuses, a service that stops sending, a name that no one knows and a server
// that does not speak TLS: each is its own error value, and the answer and the library's
// text of that value (what the windows show) are the program's words in the current language,
// naming the computer and the time-out, never the network library's.
TEST_F(WebTransport, TransferFailuresAreToldInTheProgramsWords) {
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString refusing = QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort());
    closed.close();
    // A server that answers a TLS greeting in plain HTTP.
    QTcpServer plain;
    ASSERT_TRUE(plain.listen(QHostAddress::LocalHost));
    QObject::connect(&plain, &QTcpServer::newConnection, &plain, [&plain] {
        while (QTcpSocket *socket = plain.nextPendingConnection()) {
            socket->write("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            socket->disconnectFromHost();
        }
    });
    const QString upload = testsupport::MakeTempDir(QStringLiteral("webfailures")) + QStringLiteral("/ship.json");
    {
        QFile file(upload);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\"name\": \"Zeezwaluw\"}");
    }
    enum class Kind { Request, Download, Upload };
    struct Case {
        const char *name;
        QString base;
        int timeoutMs;
        Kind kind;
        bool hang;  // the stand-in takes the request and never answers
        int32_t error;
        const char *english, *german;
    };
    const QString stub = FStub.BaseUrl() + QStringLiteral("/");
    const Case cases[] = {
        {"a request timed out", stub, 2000, Kind::Request, true, KvErr::NetworkTimedOut,
         "The online service (127.0.0.1) sent nothing for 2 s, so the transfer was stopped. Nothing of it was kept.",
         "Der Online-Dienst (127.0.0.1) hat 2 s lang nichts gesendet; die Übertragung wurde daher abgebrochen."},
        {"a download timed out", stub, 2000, Kind::Download, true, KvErr::NetworkTimedOut, "sent nothing for 2 s",
         "2 s lang nichts gesendet"},
        {"an upload timed out", stub, 3000, Kind::Upload, true, KvErr::NetworkTimedOut, "sent nothing for 3 s",
         "3 s lang nichts gesendet"},
        {"a refused request", refusing, PatientTimeoutMs, Kind::Request, false, KvErr::NetworkRefused,
         "The online service (127.0.0.1) refused the connection. Nothing was sent and nothing was kept.",
         "Der Online-Dienst (127.0.0.1) hat die Verbindung abgelehnt."},
        {"a refused download", refusing, PatientTimeoutMs, Kind::Download, false, KvErr::NetworkRefused,
         "refused the connection", "hat die Verbindung abgelehnt"},
        {"an unknown host", QStringLiteral("https://services.example.invalid/"), PatientTimeoutMs, Kind::Request,
         false, KvErr::NetworkHostNotFound, "The online service's address (services.example.invalid) could not be found.",
         "Die Adresse des Online-Dienstes (services.example.invalid) wurde nicht gefunden."},
        {"no TLS", QStringLiteral("https://127.0.0.1:%1/").arg(plain.serverPort()), PatientTimeoutMs, Kind::Request,
         false, KvErr::NetworkSecureFailed, "No secure connection could be made to the online service (127.0.0.1).",
         "Es konnte keine sichere Verbindung zum Online-Dienst (127.0.0.1) hergestellt werden."},
    };
    const QString folder = testsupport::MakeTempDir(QStringLiteral("webfailuredownloads"));
    for (const Case &c : cases) {
        if (c.error == KvErr::NetworkSecureFailed && !QSslSocket::supportsSsl()) continue;
        for (const int32_t language : {KvLang::English, KvLang::German}) {
            SCOPED_TRACE(std::string(c.name) + (language == KvLang::English ? ", English" : ", German"));
            SetCurrentLanguage(language);
            kv::SetWebTransport(kv::MakeHttpTransport(c.base, c.timeoutMs));
            TWebRequest r = Login(QStringLiteral("x@example.nl"));
            if (c.kind == Kind::Download) {
                r.Operation = QStringLiteral("download");
                r.TargetFile = folder + QStringLiteral("/chart.zip");
                r.ExpectedSize = 64;
            } else if (c.kind == Kind::Upload) {
                r.Service = QStringLiteral("userdata");
                r.Operation = QStringLiteral("uploadship");
                r.UploadField = QStringLiteral("ship");
                r.UploadFile = upload;
            }
            if (c.hang) {
                ASSERT_TRUE(FStub.ScriptReply({{"path", r.Service + u'/' + r.Operation}, {"hang", true}}));
            }
            const TWebAnswer a = Run(r);
            EXPECT_EQ(a.Error, c.error) << a.StatusText.toStdString();
            const QString expected = QString::fromUtf8(language == KvLang::English ? c.english : c.german);
            EXPECT_TRUE(a.StatusText.contains(expected)) << a.StatusText.toStdString();
            const TStrWRec *told = ErrorToStr(a.Error);
            EXPECT_EQ(QString::fromUtf16(told->Text, told->Length), a.StatusText)
                << "the windows show the answer's own text";
            EXPECT_EQ(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList())
                << "nothing of a broken transfer is kept";
        }
    }
}

// The program's clients reach the services named in the settings at start; without a base
// URL they stay offline.
TEST_F(WebTransport, TheSettingsBaseUrlIsInstalledAtStart) {
    int32_t err = 0;
    const std::u16string url = FStub.BaseUrl().toStdU16String();
    GetAppReg()->WriteString(AppRegRoot::Product, R(u"Services"), ValueName(R(u"BaseURL")),
                             R(url), err);
    ASSERT_EQ(err, 0);
    std::unique_ptr<INavEnv, void (*)(NavObject *)> env(NavEnvCreate(), ObjectDelete);
    std::unique_ptr<IMRCChartCheck, void (*)(NavObject *)> account(
        MRCChartCheckCreate(env->GetDispatcher(), R(u"Ostrel"), 0x06000000), ObjectDelete);
    account->SetLogin(R(u"schipper@example.nl;geheim"), false, err);
    EXPECT_EQ(err, KvErr::Ok);
    EXPECT_TRUE(QTest::qWaitFor([&]() { return !account->IsBusy(); }, testsupport::PatientWaitMs));
    const QList<QJsonObject> logins = FStub.FieldsOf(QStringLiteral("account/login"));
    ASSERT_EQ(logins.size(), 1);
    EXPECT_EQ(logins[0].value("email").toString(), QStringLiteral("schipper@example.nl"));

    GetAppReg()->WriteString(AppRegRoot::Product, R(u"Services"), ValueName(R(u"BaseURL")),
                             R(u""), err);
    kv::InstallWebTransportFromSettings();
    bool answered = false;
    kv::WebTransport()->Start(Login(QStringLiteral("x@example.nl")), {},
                              [&answered](const TWebAnswer &a) { answered = a.Error == KvErr::NetworkFailed; });
    EXPECT_TRUE(answered);
}

// A login, a password and the Inland ENC traffic travel over https only; plain http only to
// this computer. Other addresses are refused before anything is sent.
TEST_F(WebTransport, PlainHttpIsRefusedExceptToThisComputer) {
    struct Case {
        const char *url;
        bool allowed;
    };
    const Case cases[] = {{"https://services.example.nl/", true},   {"http://127.0.0.1:9/", true},
                          {"http://localhost:9/", true},             {"http://[::1]:9/", true},
                          {"http://services.example.invalid/", false}, {"http://192.0.2.7/", false},
                          {"ftp://127.0.0.1/", false},               {"services.example.nl", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url);
        const std::u16string url = QString::fromLatin1(c.url).toStdU16String();
        EXPECT_EQ(WebServiceAddressAllowed(R(url)), c.allowed);
    }

    std::unique_ptr<INavEnv, void (*)(NavObject *)> env(NavEnvCreate(), ObjectDelete);
    std::unique_ptr<IMRCChartCheck, void (*)(NavObject *)> account(
        MRCChartCheckCreate(env->GetDispatcher(), R(u"Ostrel"), 0x06000000), ObjectDelete);
    std::unique_ptr<IS57ChartCheck, void (*)(NavObject *)> ienc(
        S57ChartCheckCreate(env->GetDispatcher(), R(u""), 0x01000000), ObjectDelete);
    for (const char *url : {"http://services.example.invalid/", "http://192.0.2.7:8080/"}) {
        SCOPED_TRACE(url);
        kv::SetWebTransport(kv::MakeHttpTransport(QString::fromLatin1(url)));
        const TWebAnswer a = Run(Login(QStringLiteral("x@example.nl")));
        EXPECT_EQ(a.Error, KvErr::NetworkInsecure);
        EXPECT_EQ(a.HttpStatus, 0);

        int32_t err = 0;
        account->SetLogin(R(u"schipper@example.nl;geheim"), false, err);
        EXPECT_TRUE(QTest::qWaitFor([&]() { return account->GetLastResult() == KvErr::NetworkInsecure; },
                                    testsupport::PatientWaitMs));
        ienc->RequestChartSetList(err);
        EXPECT_TRUE(QTest::qWaitFor([&]() { return ienc->GetLastResult() == KvErr::NetworkInsecure; },
                                    testsupport::PatientWaitMs));
    }
    EXPECT_TRUE(FStub.FieldsOf(QStringLiteral("account/login")).isEmpty());
}

}  // namespace
