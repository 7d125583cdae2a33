/*
 * Carries a form POST over QNetworkAccessManager for the client. Post starts a reply and keeps it
 * in FReply; readyRead passes body chunks to OnDocData, upload progress goes to OnSendData, and
 * finished becomes one OnRequestDone with a socket-style code from ErrorCode. A single-shot idle
 * timer restarts on every chunk and upload step; when it fires, or a redirect leaves the origin,
 * FForcedError is set and the reply aborted, so the finish reports that code. A null FReply means
 * no transfer; Abort and Finished null it and disconnect the reply before releasing it.
 */
#include "online/KvPUSClientHttp.h"

#include "base/kvlib/KvStrings.h"
#include "online/KvPUSClientParser.h"

#include <KvLibNav6/KvWebServices.h>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {

constexpr int DefaultIdleMs = 15000;

bool SameOrigin(const QUrl &a, const QUrl &b) {
    // Ports default to 443 for https and 80 otherwise, so an https address without a port matches
    // one with port 443.
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(a.scheme() == QLatin1String("https") ? 443 : 80) == b.port(b.scheme() == QLatin1String("https") ? 443 : 80);
}

}  // namespace

bool PUSUrlAllowed(const QUrl &url) {
    return WebServiceAddressAllowed(StrW(url.toString()));
}

TPUSHttpQt::TPUSHttpQt(QObject *parent)
    : QObject(parent), FManager(new QNetworkAccessManager(this)), FIdle(new QTimer(this)) {
    FIdle->setSingleShot(true);
    FIdle->setInterval(DefaultIdleMs);
    connect(FIdle, &QTimer::timeout, this, &TPUSHttpQt::IdleTimedOut);
}

TPUSHttpQt::~TPUSHttpQt() {
    // Nothing may reach the owner while it is going away.
    OnDocData = nullptr;
    OnRequestDone = nullptr;
    OnSendData = nullptr;
    Abort();
}

void TPUSHttpQt::SetIdleTimeoutMs(int ms) {
    FIdle->setInterval(ms);
}

int TPUSHttpQt::IdleTimeoutMs() const {
    return FIdle->interval();
}

int32_t TPUSHttpQt::Post(const QString &url, const QByteArray &agent, const QByteArray &body) {
    // A second Post while a reply is live returns -101 and leaves the running transfer alone.
    if (FReply) return -101;
    FUrl = QUrl(url);
    if (!PUSUrlAllowed(FUrl)) return PUSResult::NoConnection;
    QNetworkRequest request(FUrl);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/x-www-form-urlencoded"));
    request.setHeader(QNetworkRequest::UserAgentHeader, agent);
    // With this policy Qt holds each redirect until Redirected allows it.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    FStatus = 0;
    FForcedError = 0;
    QNetworkReply *reply = FManager->post(request, body);
    FReply = reply;
    connect(reply, &QNetworkReply::readyRead, this, &TPUSHttpQt::ReadChunk);
    connect(reply, &QNetworkReply::finished, this, &TPUSHttpQt::Finished);
    connect(reply, &QNetworkReply::redirected, this, &TPUSHttpQt::Redirected);
    connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64 total) {
        // Upload progress counts as activity, so a slow upload does not trip the idle timer.
        FIdle->start();
        if (OnSendData) OnSendData(sent, total);
    });
    FIdle->start();
    return 0;
}

void TPUSHttpQt::Abort() {
    FIdle->stop();
    if (QNetworkReply *reply = FReply) {
        FReply = nullptr;
        // Disconnected before aborting so the abort's finished signal never reaches Finished;
        // deleteLater because this may run inside one of the reply's own signals.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void TPUSHttpQt::ReadChunk() {
    QNetworkReply *reply = FReply;
    if (!reply) return;
    FIdle->start();
    FStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray chunk = reply->readAll();
    if (!chunk.isEmpty() && OnDocData) OnDocData(chunk);
}

void TPUSHttpQt::Redirected(const QUrl &url) {
    if (!FReply) return;
    // resolved turns a relative redirect target into a full address before the origin check.
    if (SameOrigin(FUrl, FUrl.resolved(url))) {
        emit FReply->redirectAllowed();
        return;
    }
    // A redirect elsewhere ends as NoData, which the client reports as NoConnection.
    FForcedError = PUSHttpError::NoData;
    FReply->abort();
}

void TPUSHttpQt::IdleTimedOut() {
    if (!FReply) return;
    FForcedError = PUSHttpError::IdleTimeout;
    FReply->abort();
}

void TPUSHttpQt::Finished() {
    QNetworkReply *reply = FReply;
    if (!reply) return;
    FIdle->stop();
    if (FForcedError == 0) ReadChunk();
    // The last chunk may have ended the command, which aborts the transfer.
    if (!FReply) return;
    // Read again because a reply with an empty body never called ReadChunk.
    FStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Taken while FReply is still set, since ErrorCode reads it; the callback comes last so its
    // handler may Post again at once.
    const uint16_t error = ErrorCode();
    FReply = nullptr;
    reply->disconnect(this);
    reply->deleteLater();
    if (OnRequestDone) OnRequestDone(error);
}

// HTTP statuses are left to the status code; only transport failures become codes.
uint16_t TPUSHttpQt::ErrorCode() const {
    if (FForcedError) return FForcedError;
    switch (FReply->error()) {
    case QNetworkReply::NoError: return 0;
    case QNetworkReply::HostNotFoundError: return PUSHttpError::HostNotFound;
    case QNetworkReply::ConnectionRefusedError: return PUSHttpError::Refused;
    // Once a status has arrived, the server closing the connection counts as a normal end.
    case QNetworkReply::RemoteHostClosedError: return FStatus > 0 ? 0 : PUSHttpError::Reset;
    case QNetworkReply::TimeoutError: return PUSHttpError::TimedOut;
    case QNetworkReply::SslHandshakeFailedError: return PUSHttpError::SecureFailed;
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError: return PUSHttpError::Unreachable;
    default: break;
    }
    // Qt reports a 404, for one, as a content error; with a status of 300 or above this returns 0
    // and the client judges the status.
    if (FStatus >= 300) return 0;
    return PUSHttpError::Other;
}
