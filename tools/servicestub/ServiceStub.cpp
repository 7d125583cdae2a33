/*
 * Serves canned HTTP/1.1 answers over TCP. Accept gives each new connection an empty buffer, and
 * Read adds incoming bytes until ParseRequest finds a whole head and body. The request then goes
 * to Control when its path is under _stub/, and to Answer otherwise, which takes queued scripted
 * replies before the path's handler. Before anything is written, Read may wrap the reply to
 * trickle, let a Stream callback take over the socket, leave a Hang reply unanswered, or park it
 * in FHeld until Release. FBuffers is also the set of live sockets that Close and Release check.
 */
#include "ServiceStub.h"
#include "StubUserReport.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <utility>

namespace servicestub {

namespace {

// Has no leading slash because TStubRequest::Path is stored without one.
constexpr char ControlPrefix[] = "_stub/";

// Any status not listed gets the generic phrase "Status".
QByteArray ReasonPhrase(int status) {
    switch (status) {
    case 200: return "OK";
    case 307: return "Temporary Redirect";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

QByteArray Serialise(const TStubReply &reply) {
    // A DeclaredLength of zero or more replaces the real size: a 10-byte body with DeclaredLength
    // 20 announces Content-Length: 20 but sends only 10 bytes.
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.Status) + ' ' +
                      ReasonPhrase(reply.Status) + "\r\nContent-Type: " + reply.ContentType +
                      "\r\nContent-Length: " +
                      QByteArray::number(reply.DeclaredLength >= 0 ? reply.DeclaredLength : reply.Body.size()) +
                      "\r\nConnection: close\r\n";
    if (!reply.Location.isEmpty()) head += "Location: " + reply.Location + "\r\n";
    if (!reply.FileName.isEmpty())
        head += "Content-Disposition: attachment; filename=\"" + reply.FileName.toUtf8() + "\"\r\n";
    return head + "\r\n" + reply.Body;
}

// Parses a complete request out of buffer; false while more bytes are needed.
bool ParseRequest(const QByteArray &buffer, TStubRequest &request) {
    // A missing blank line means the head is still incomplete, so the caller keeps buffering.
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0) return false;
    // Lines still end in '\r' here; the trimmed() calls below remove it.
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.Method = QString::fromLatin1(first.value(0));
    // "POST /structops/request?x=1 HTTP/1.1" yields "/structops/request?x=1"; the part before '?'
    // minus its first character gives "structops/request".
    request.Path = QString::fromUtf8(first.value(1)).section(QLatin1Char('?'), 0, 0).mid(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        // Lines with no colon, or one at position 0, are skipped; a repeated header keeps its last
        // value.
        if (colon > 0)
            request.Headers.insert(QString::fromLatin1(lines[i].left(colon)).trimmed().toLower(),
                                   QString::fromUtf8(lines[i].mid(colon + 1)).trimmed());
    }
    // A missing Content-Length reads as 0, so a request with only a head is complete at the blank
    // line.
    const qsizetype length = request.Headers.value(QStringLiteral("content-length")).toLongLong();
    // The 4 skips "\r\n\r\n". A 100-byte head with Content-Length 20 needs at least 124 buffered
    // bytes.
    if (buffer.size() < headEnd + 4 + length) return false;
    request.Body = buffer.mid(headEnd + 4, length);
    // A body that is not a JSON object leaves Fields empty before the form data is parsed into it.
    request.Fields = QJsonDocument::fromJson(request.Body).object();
    ParseFormData(request.Headers.value(QStringLiteral("content-type")), request.Body, request.Fields);
    return true;
}

// Only path, protocol header (an empty string when absent) and parsed fields are recorded; the
// method and raw body are left out.
QJsonObject RecordEntry(const TStubRequest &request) {
    QJsonObject entry;
    entry.insert(QStringLiteral("path"), request.Path);
    entry.insert(QStringLiteral("protocol"), request.Headers.value(QStringLiteral("x-marivo-protocol")));
    entry.insert(QStringLiteral("fields"), request.Fields);
    return entry;
}

}  // namespace

TStubReply TStubReply::Json(const QJsonObject &object, int status) {
    TStubReply reply;
    reply.Status = status;
    reply.Body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return reply;
}

// Body stays empty; the Stream callback writes its own head with status 200 and ignores Status.
TStubReply TStubReply::Flood(const QByteArray &head, qint64 length, qint64 declared, const QByteArray &contentType) {
    TStubReply reply;
    reply.ContentType = contentType;
    reply.Stream = [head, length, declared, contentType](QTcpSocket *socket) {
        QByteArray start = "HTTP/1.1 200 OK\r\nContent-Type: " + contentType + "\r\n";
        if (declared >= 0) start += "Content-Length: " + QByteArray::number(declared) + "\r\n";
        socket->write(start + "Connection: close\r\n\r\n" + head);
        // Held in a shared_ptr because the pump lambda is copied into the connection and must
        // update the count across calls. The count starts at the head's size, so length includes
        // the head.
        auto sent = std::make_shared<qint64>(head.size());
        // Topped up as the client drains it: the stand-in holds a few blocks at a time.
        auto pump = [socket, sent, length]() {
            constexpr qint64 Block = 64 * 1024;
            static const QByteArray filler(Block, 'x');
            // Keeps at most four blocks (256 KiB) queued, so an endless flood uses bounded memory.
            // With length 200000 and a 64-byte head, the pump writes three full blocks plus 3328
            // bytes and then stops.
            while (socket->bytesToWrite() < 4 * Block && (length < 0 || *sent < length)) {
                const qint64 n = length < 0 ? Block : std::min(Block, length - *sent);
                socket->write(filler.constData(), n);
                *sent += n;
            }
            // disconnectFromHost lets queued bytes go out before the connection closes.
            if (length >= 0 && *sent >= length) socket->disconnectFromHost();
        };
        // Each drained write refills the queue. Using socket as the context ends the connection
        // when the socket is destroyed.
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, pump);
        pump();
    };
    return reply;
}

// Status, headers and DeclaredLength of whole are kept, because whole is serialised once here.
TStubReply TStubReply::Trickle(const TStubReply &whole) {
    TStubReply reply;
    reply.Status = whole.Status;
    reply.ContentType = whole.ContentType;
    const QByteArray bytes = Serialise(whole);
    reply.Stream = [bytes](QTcpSocket *socket) {
        // The head, up to and including the blank line, goes out at once; only the body is
        // dripped.
        const qsizetype head = bytes.indexOf("\r\n\r\n") + 4;
        socket->write(bytes.left(head));
        auto at = std::make_shared<qsizetype>(head);
        auto seconds = std::make_shared<int>(0);
        // A child of the socket: it ends with the connection, whoever closes it.
        auto *timer = new QTimer(socket);
        // Every tick writes one byte. Ticks 1 to 120 each send a byte and tick 121 aborts, so a
        // body longer than TrickleSeconds bytes ends in an abort rather than a clean close.
        QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, bytes, at, seconds] {
            if (++*seconds > TrickleSeconds) {
                timer->stop();
                socket->abort();
                return;
            }
            socket->write(bytes.mid(*at, 1));
            // After the last byte the timer stops and the connection closes gracefully.
            if (++*at < bytes.size()) return;
            timer->stop();
            socket->disconnectFromHost();
        });
        timer->start(1000);
    };
    return reply;
}

TStubReply TStubReply::Failure(int status, const QString &message) {
    return Json(QJsonObject{{QStringLiteral("message"), message}}, status);
}

TStubReply TStubReply::File(const QString &file, const QString &missing) {
    QFile f(file);
    // The reply carries missing as its message; no file name is set.
    if (!f.open(QIODevice::ReadOnly)) return Failure(404, missing);
    TStubReply reply;
    reply.ContentType = "application/octet-stream";
    // Reads the whole file into memory.
    reply.Body = f.readAll();
    // The directory part is dropped, so only the base name reaches Content-Disposition.
    reply.FileName = QFileInfo(file).fileName();
    return reply;
}

// The server is a child of this object, so it is destroyed with the stub.
TServiceStub::TServiceStub(QObject *parent) : QObject(parent), FServer(new QTcpServer(this)) {
    connect(FServer, &QTcpServer::newConnection, this, &TServiceStub::Accept);
}

TServiceStub::~TServiceStub() = default;

bool TServiceStub::Listen(const QHostAddress &address, quint16 port) {
    return FServer->listen(address, port);
}

quint16 TServiceStub::Port() const {
    return FServer->serverPort();
}

void TServiceStub::Close() {
    FServer->close();
    // keys() is a copy; abort can emit disconnected, whose handler removes the socket from
    // FBuffers.
    for (QTcpSocket *socket : FBuffers.keys()) socket->abort();
}

void TServiceStub::SetHandler(const QString &path, THandler handler) {
    FHandlers.insert(path, std::move(handler));
}

void TServiceStub::Script(const QString &path, const TStubReply &reply) {
    // Answer takes replies from the front, so scripts play out first in, first out.
    FScripted[path].append(reply);
}

QList<TStubRequest> TServiceStub::RequestsOf(const QString &path) const {
    QList<TStubRequest> result;
    for (const TStubRequest &r : FRequests)
        if (r.Path == path) result.append(r);
    return result;
}

void TServiceStub::Clear() {
    // Handlers, held paths and trickle paths are kept.
    FRequests.clear();
    FScripted.clear();
}

void TServiceStub::Accept() {
    while (QTcpSocket *socket = FServer->nextPendingConnection()) {
        // The entry marks the socket as live until it disconnects; Release relies on this.
        FBuffers.insert(socket, QByteArray());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { Read(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket]() {
            FBuffers.remove(socket);
            // deleteLater, because the socket is still emitting disconnected.
            socket->deleteLater();
        });
    }
}

void TServiceStub::Read(QTcpSocket *socket) {
    QByteArray &buffer = FBuffers[socket];
    buffer += socket->readAll();
    TStubRequest request;
    // An incomplete request keeps its buffered bytes for the next readyRead.
    if (!ParseRequest(buffer, request)) return;
    buffer.clear();
    const bool control = request.Path.startsWith(QLatin1String(ControlPrefix));
    // Control requests are not recorded, so _stub/record never lists itself.
    if (!control) FRequests.append(request);
    TStubReply reply = control ? Control(request) : Answer(request);
    // Only plain replies trickle; Stream and Hang replies keep their own behaviour.
    if (!control && FTricklePaths.contains(request.Path) && !reply.Stream && !reply.Hang)
        reply = TStubReply::Trickle(reply);
    if (reply.Stream) {
        reply.Stream(socket);
        // For a stream, RequestAnswered fires when streaming starts, not when it ends.
        if (!control) emit RequestAnswered(request.Path);
        return;
    }
    // Nothing is written; the socket stays open until the client closes or Close aborts it.
    if (reply.Hang) return;
    // The handler has already run; the reply it produced now is the one Release sends later.
    if (!control && FHeldPaths.contains(request.Path)) {
        FHeld.append({socket, reply, request.Path});
        return;
    }
    // An empty path tells Send not to emit RequestAnswered for control requests.
    Send(socket, reply, control ? QString() : request.Path);
}

void TServiceStub::Send(QTcpSocket *socket, const TStubReply &reply, const QString &path) {
    socket->write(Serialise(reply));
    socket->disconnectFromHost();
    if (!path.isEmpty()) emit RequestAnswered(path);
}

void TServiceStub::Hold(const QString &path) {
    if (!FHeldPaths.contains(path)) FHeldPaths.append(path);
}

void TServiceStub::SetTrickle(const QString &path, bool on) {
    FTricklePaths.removeAll(path);
    if (on) FTricklePaths.append(path);
}

void TServiceStub::Release(const QString &path) {
    FHeldPaths.removeAll(path);
    // FHeld is emptied first, then entries of other paths are appended back in their order.
    const QList<THeld> held = std::exchange(FHeld, {});
    for (const THeld &h : held) {
        // A client that gave up meanwhile has closed its connection: nothing to send to.
        if (h.Path != path)
            FHeld.append(h);
        else if (FBuffers.contains(h.Socket))
            Send(h.Socket, h.Reply, h.Path);
    }
}

TStubReply TServiceStub::Answer(const TStubRequest &request) {
    auto scripted = FScripted.find(request.Path);
    // An empty queue falls through to the handler.
    if (scripted != FScripted.end() && !scripted->isEmpty()) return scripted->takeFirst();
    const auto handler = FHandlers.constFind(request.Path);
    if (handler == FHandlers.constEnd())
        return TStubReply::Failure(404, QStringLiteral("No such service: ") + request.Path);
    return (*handler)(request);
}

TStubReply TServiceStub::Control(const TStubRequest &request) {
    // "_stub/record" becomes "record".
    const QString what = request.Path.mid(int(qstrlen(ControlPrefix)));
    if (what == QLatin1String("record")) {
        QJsonArray list;
        for (const TStubRequest &r : FRequests) list.append(RecordEntry(r));
        return TStubReply::Json(QJsonObject{{QStringLiteral("requests"), list}});
    }
    if (what == QLatin1String("trickle")) {
        // A missing "on" counts as true, so {"path": "a/b"} alone turns trickle on.
        SetTrickle(request.Fields.value(QStringLiteral("path")).toString(),
                   request.Fields.value(QStringLiteral("on")).toBool(true));
        return TStubReply::Json({});
    }
    if (what == QLatin1String("clear")) {
        Clear();
        return TStubReply::Json({});
    }
    if (what == QLatin1String("script")) {
        const QJsonObject &f = request.Fields;
        if (f.contains(QStringLiteral("flood"))) {
            Script(f.value(QStringLiteral("path")).toString(),
                   TStubReply::Flood(f.value(QStringLiteral("head")).toString().toUtf8(),
                                     qint64(f.value(QStringLiteral("flood")).toDouble(-1)),
                                     qint64(f.value(QStringLiteral("declaredLength")).toDouble(-1))));
            return TStubReply::Json({});
        }
        TStubReply reply;
        reply.Status = f.value(QStringLiteral("status")).toInt(200);
        reply.DeclaredLength = qint64(f.value(QStringLiteral("declaredLength")).toDouble(-1));
        reply.Hang = f.value(QStringLiteral("hang")).toBool();
        reply.Location = f.value(QStringLiteral("location")).toString().toUtf8();
        // "text" wins over "body". A missing "body" serialises as "{}".
        if (f.contains(QStringLiteral("text"))) {
            reply.ContentType = "text/plain; charset=utf-8";
            reply.Body = f.value(QStringLiteral("text")).toString().toUtf8();
        } else {
            reply.Body = QJsonDocument(f.value(QStringLiteral("body")).toObject()).toJson(QJsonDocument::Compact);
        }
        Script(f.value(QStringLiteral("path")).toString(), reply);
        return TStubReply::Json({});
    }
    // Unknown control names get a 404 JSON answer like unknown service paths.
    return TStubReply::Failure(404, QStringLiteral("No such control: ") + what);
}

}  // namespace servicestub
