#include "ServiceStubProcess.h"

#include "TestSupport.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QSignalSpy>

namespace testsupport {

namespace {

// Generous: a loaded machine runs the test programs side by side.
constexpr int WaitMs = testsupport::PatientWaitMs;

}  // namespace

TServiceStubProcess::TServiceStubProcess() = default;

TServiceStubProcess::~TServiceStubProcess() {
    Stop();
}

bool TServiceStubProcess::Start() {
    FProcess = std::make_unique<QProcess>();
    // Separate channels keep the program's stderr out of the stdout that the port line is read
    // from.
    FProcess->setProcessChannelMode(QProcess::SeparateChannels);
    // Must come before start(), since the modifier it sets runs in the child between fork and
    // exec.
    EndWithThisProcess(*FProcess);
    FProcess->start(QStringLiteral(MARIVO_SERVICESTUB_PATH),
                    {QStringLiteral("--port"), QStringLiteral("0")});
    if (!FProcess->waitForStarted(WaitMs)) return false;
    // Data may arrive in pieces, so this waits until a whole line is buffered; each wait is
    // bounded by WaitMs, and a time-out or the program ending returns false.
    while (!FProcess->canReadLine()) {
        if (!FProcess->waitForReadyRead(WaitMs)) return false;
    }
    // A line that is not a number gives 0, so Start returns false.
    FPort = quint16(FProcess->readLine().trimmed().toUInt());
    return FPort != 0;
}

void TServiceStubProcess::Stop() {
    if (!FProcess) return;
    // Waiting after the kill lets the process end before its QProcess is destroyed.
    if (FProcess->state() != QProcess::NotRunning) {
        FProcess->kill();
        FProcess->waitForFinished(WaitMs);
    }
    // FPort is not cleared, so BaseUrl still names the last port after Stop.
    FProcess.reset();
}

bool TServiceStubProcess::Running() const {
    return FProcess && FProcess->state() == QProcess::Running;
}

qint64 TServiceStubProcess::ProcessId() const {
    return FProcess ? FProcess->processId() : 0;
}

QString TServiceStubProcess::BaseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(FPort);
}

// False on a time-out, a transport error, or a reply whose object holds "error"; for example, path
// "structops/request", status 200 and a JSON object as body.
bool TServiceStubProcess::Script(const QString &path, int status, const QJsonObject &body) {
    return !Control(QStringLiteral("script"), {{QStringLiteral("path"), path},
                                               {QStringLiteral("status"), status},
                                               {QStringLiteral("body"), body}})
                .contains(QStringLiteral("error"));
}

bool TServiceStubProcess::ScriptReply(const QJsonObject &spec) {
    return !Control(QStringLiteral("script"), spec).contains(QStringLiteral("error"));
}

bool TServiceStubProcess::ScriptText(const QString &path, int status, const QString &text) {
    return !Control(QStringLiteral("script"), {{QStringLiteral("path"), path},
                                               {QStringLiteral("status"), status},
                                               {QStringLiteral("text"), text}})
                .contains(QStringLiteral("error"));
}

// On failure, Control's {"error": true} has no "requests", so the result is an empty array.
QJsonArray TServiceStubProcess::Record() {
    return Control(QStringLiteral("record"), {}).value(QStringLiteral("requests")).toArray();
}

// Fetches the whole record on every call and keeps the entries whose path matches exactly, in the
// order received.
QList<QJsonObject> TServiceStubProcess::FieldsOf(const QString &path) {
    QList<QJsonObject> result;
    for (const QJsonValue &entry : Record()) {
        if (entry.toObject().value(QStringLiteral("path")).toString() == path)
            result.append(entry.toObject().value(QStringLiteral("fields")).toObject());
    }
    return result;
}

QJsonObject TServiceStubProcess::Control(const QString &what, const QJsonObject &body) {
    // A manager local to each call: one control request keeps no state into the next.
    QNetworkAccessManager nam;
    QNetworkRequest request(QUrl(BaseUrl() + QStringLiteral("/_stub/") + what));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    std::unique_ptr<QNetworkReply> reply(
        nam.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact)));
    QSignalSpy done(reply.get(), &QNetworkReply::finished);
    // The isFinished check covers a reply that had already ended before the spy was attached;
    // done.wait runs the event loop for at most WaitMs.
    if (!reply->isFinished() && !done.wait(WaitMs)) return {{QStringLiteral("error"), true}};
    if (reply->error() != QNetworkReply::NoError) return {{QStringLiteral("error"), true}};
    // A body that is not a JSON object gives an empty object, which the Script calls count as
    // success.
    return QJsonDocument::fromJson(reply->readAll()).object();
}

}  // namespace testsupport
