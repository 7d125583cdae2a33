// The HTTP transport of the online clients (protocol in WebServicesTransport.h). Requests
// run on the GUI thread's event loop through one QNetworkAccessManager; the answer callbacks
// are called from its signals, on that thread. Downloads run on threads of their own
// (WebServicesDownload.cpp) and answer on the GUI thread all the same.
#include "kernel/KvInternal.h"
#include "online/WebServicesHttp.h"
#include "online/ServiceAddress.h"
#include "online/WebServicesFailure.h"

#include "KvLibNav6/KvAppReg.h"
#include "KvLibNav6/KvWebServices.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFile>
#include <QHttpMultiPart>
#include <QMimeDatabase>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <memory>

namespace kv {

namespace {

// A service that has sent nothing for this long is given up (NetworkTimedOut).
constexpr int TransferTimeoutMs = 10000;
// What of a document the network holds before this thread takes it.
constexpr qint64 DocumentBufferBytes = 1024 * 1024;

QByteArray RequestBody(const TWebRequest &request) {
    QJsonObject fields;
    for (const auto &field : request.Fields) fields.insert(field.first, field.second);
    return QJsonDocument(fields).toJson(QJsonDocument::Compact);
}

QHttpPart TextPart(const QString &name, const QByteArray &value) {
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"%1\"").arg(name));
    part.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/plain; charset=utf-8"));
    part.setBody(value);
    return part;
}

// The fields and the file in one form; nullptr when the file cannot be read.
QHttpMultiPart *UploadBody(const TWebRequest &request) {
    auto file = std::make_unique<QFile>(request.UploadFile);
    if (!file->open(QIODevice::ReadOnly)) return nullptr;
    auto *form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto &field : request.Fields) form->append(TextPart(field.first, field.second.toUtf8()));
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"")
                       .arg(request.UploadField, QFileInfo(request.UploadFile).fileName()));
    part.setHeader(QNetworkRequest::ContentTypeHeader,
                   QMimeDatabase().mimeTypeForFile(request.UploadFile).name());
    part.setBodyDevice(file.get());
    file.release()->setParent(form);
    form->append(part);
    return form;
}

}  // namespace

QString AnswerTooLongText(int64_t bound) {
    const QString size = bound >= 1024 * 1024 ? QStringLiteral("%1 MB").arg(double(bound) / (1024 * 1024), 0, 'f', 1)
                         : bound >= 1024     ? QStringLiteral("%1 KB").arg(double(bound) / 1024, 0, 'f', 1)
                                             : QStringLiteral("%1 bytes").arg(bound);
    return QStringLiteral("The service's answer was longer than the %1 expected of it; it was cut off and "
                          "nothing of it was kept.")
        .arg(size);
}

int64_t AnnouncedLength(QNetworkReply *reply) {
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    bool ok = false;
    const qint64 value = length.toLongLong(&ok);
    return length.isValid() && ok && value >= 0 ? value : -1;
}

bool ReadReplyStatus(QNetworkReply *reply, TWebAnswer &answer, bool cutHere) {
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid()) answer.HttpStatus = status.toInt();
    const QNetworkReply::NetworkError error = reply->error();
    // Broken off after its status, an answer is as lost as one that never came.
    if (status.isValid() && !IsNetworkError(error)) return true;
    if (cutHere) {
        answer.Error = KvErr::Cancelled;
        return false;
    }
    answer.Error = TransferFailure(error);
    answer.StatusText = TransferFailureText(answer.Error, reply->url().host(), reply->request().transferTimeout());
    return false;
}

void ReadDocumentAnswer(QNetworkReply *reply, TWebAnswer &answer, const QByteArray &body) {
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!SuccessStatus(answer)) {
        answer.Error = KvErr::NetworkAnswer;
        answer.StatusText = doc.isObject() ? doc.object().value(QLatin1String("message")).toString()
                                           : QString::fromUtf8(body).trimmed();
        if (answer.StatusText.isEmpty()) answer.StatusText = reply->errorString();
        answer.Body = body;
        return;
    }
    if (!doc.isObject()) {
        answer.Error = KvErr::NetworkAnswer;
        return;
    }
    answer.Body = body;
    answer.Result = doc.object().value(QLatin1String("result")).toInt();
    answer.StatusText = doc.object().value(QLatin1String("message")).toString();
}

namespace {

class THttpTransport final : public IWebTransport {
public:
    THttpTransport(const QString &baseUrl, int timeoutMs) : FBase(baseUrl), FTimeoutMs(timeoutMs) {
        while (FBase.endsWith(QLatin1Char('/'))) FBase.chop(1);
        FAllowed = ServiceAddressAllowed(QUrl(FBase));
    }
    ~THttpTransport() override {
        StopDownloads(this);
        // The application owns the manager when it ends first.
        delete FManager.data();
    }

    QString Host() const override { return QUrl(FBase).host(); }
    int IdleTimeoutMs() const override { return FTimeoutMs; }

    void Start(const TWebRequest &request, TProgress progress, TDone done) override {
        if (!FAllowed) {
            TWebAnswer answer;
            answer.Error = KvErr::NetworkInsecure;
            if (done) done(answer);
            return;
        }
        QNetworkRequest http(QUrl(FBase + QLatin1Char('/') + request.Service + QLatin1Char('/') +
                                  request.Operation));
        http.setRawHeader(WebProtocolHeader, WebProtocolVersion);
        // A redirect must not carry the login to another host or from https to http.
        http.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
        http.setTransferTimeout(FTimeoutMs);
        if (request.UploadFile.isEmpty()) {
            http.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
            if (!request.TargetFile.isEmpty()) {
                StartDownload(this, http, RequestBody(request), request, std::move(progress), std::move(done));
                return;
            }
        }
        QNetworkReply *reply = Post(http, request);
        if (!reply) {
            TWebAnswer answer;
            answer.Error = KvErr::NotFound;
            if (done) done(answer);
            return;
        }
        // The document waits in memory until it is complete, gathered here as it comes while
        // the network holds little of it: how far the network runs ahead then never depends on
        // how busy this thread is. One past its bound is cut as soon as it is announced or has
        // arrived that far.
        auto document = std::make_shared<QByteArray>();
        auto tooLong = std::make_shared<bool>(false);
        auto take = [reply, document, tooLong] {
            if (*tooLong) return;
            if (AnnouncedLength(reply) > MaxDocumentBytes ||
                document->size() + reply->bytesAvailable() > MaxDocumentBytes) {
                *tooLong = true;
                if (!reply->isFinished()) reply->abort();
                return;
            }
            document->append(reply->readAll());
        };
        // Only once the headers are there does the network's side of the reply take the limit.
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, take] {
            reply->setReadBufferSize(DocumentBufferBytes);
            take();
        });
        QObject::connect(reply, &QNetworkReply::readyRead, reply, take);
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [progress, tooLong](qint64 received, qint64) {
            if (progress && !*tooLong) progress(received);
        });
        QObject::connect(reply, &QNetworkReply::finished, reply,
                         [reply, document, tooLong, take, done = std::move(done)]() {
                             reply->deleteLater();
                             take();
                             TWebAnswer answer;
                             if (*tooLong) {
                                 answer.Error = KvErr::NetworkAnswer;
                                 answer.StatusText = AnswerTooLongText(MaxDocumentBytes);
                             } else if (ReadReplyStatus(reply, answer)) {
                                 ReadDocumentAnswer(reply, answer, *document);
                             }
                             if (done) done(answer);
                         });
    }

private:
    // The request's JSON document, or its form with the file; nullptr when the file cannot
    // be read.
    QNetworkReply *Post(const QNetworkRequest &http, const TWebRequest &request) {
        if (request.UploadFile.isEmpty()) return Manager()->post(http, RequestBody(request));
        QHttpMultiPart *form = UploadBody(request);
        if (!form) return nullptr;
        QNetworkReply *reply = Manager()->post(http, form);
        form->setParent(reply);
        return reply;
    }

    QNetworkAccessManager *Manager() {
        if (!FManager) FManager = new QNetworkAccessManager(QCoreApplication::instance());
        return FManager.data();
    }

    QString FBase;
    int FTimeoutMs;
    bool FAllowed = false;
    QPointer<QNetworkAccessManager> FManager;
};

TStrWRec Rec(const char16_t *text) {
    return {int32_t(std::char_traits<char16_t>::length(text)), text};
}

}  // namespace

std::shared_ptr<IWebTransport> MakeHttpTransport(const QString &baseUrl, int idleTimeoutMs) {
    return std::make_shared<THttpTransport>(baseUrl, idleTimeoutMs > 0 ? idleTimeoutMs : TransferTimeoutMs);
}

void InstallWebTransportFromSettings() {
    TStrWImpl url;
    GetAppReg()->ReadStringDef(AppRegRoot::Product, Rec(u"Services"), ValueName(Rec(u"BaseURL")),
                               TStrWRec(), &url);
    const QString base = QString::fromStdU16String(url.Text()).trimmed();
    SetWebTransport(base.isEmpty() ? nullptr : MakeHttpTransport(base));
}

}  // namespace kv

bool WebServiceAddressAllowed(const TStrWRec &url) {
    return kv::ServiceAddressAllowed(QUrl(kv::ToQString(url)));
}
