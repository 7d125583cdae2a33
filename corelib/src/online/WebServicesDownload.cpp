// The downloads of the HTTP transport, each on a thread of its own with its own network
// access manager: the reply is read and its bytes written, checked and put in place there;
// the GUI thread only hears of the progress and of the answer.
#include "online/WebServicesHttp.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <system_error>
#include <utility>

namespace kv {

namespace {

// What a download's reply holds in memory before its bytes are written.
constexpr qint64 ReadBufferBytes = 1024 * 1024;

bool HasSuccessStatus(QNetworkReply *reply) {
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return status >= 200 && status < 300;
}

// The file a download's bytes go to: TargetFile, or below it when it names a folder, under
// the name the service gives.
QString DownloadPath(const TWebRequest &request, QNetworkReply *reply) {
    if (!request.TargetFile.endsWith(QLatin1Char('/')) && !QFileInfo(request.TargetFile).isDir())
        return request.TargetFile;
    const QString name = QFileInfo(reply->header(QNetworkRequest::ContentDispositionHeader)
                                       .toString()
                                       .section(QLatin1String("filename="), 1)
                                       .remove(QLatin1Char('"')))
                             .fileName();
    return name.isEmpty() ? QString() : QDir(request.TargetFile).filePath(name);
}

std::filesystem::path FsPath(const QString &path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// A download's bytes go to its file as they arrive, so that a large file never waits in
// memory. With an expected size they go to "<file>.part" first, which replaces the file
// only when it is complete and of that size: an older file stays as it was until then.
class TDownloadSink {
public:
    explicit TDownloadSink(const TWebRequest &request) : FRequest(request) {
        // One left by an earlier run that ended midway.
        if (request.ExpectedSize >= 0 && !request.TargetFile.endsWith(QLatin1Char('/')))
            QFile::remove(request.TargetFile + QStringLiteral(".part"));
    }

    // The bound of this answer once its headers are there; False (and the transfer is to be
    // cut) when the length it announces is past it.
    bool Begin(QNetworkReply *reply) {
        if (FBound < 0) {
            const int64_t announced = FRequest.ExpectedSize >= 0 ? FRequest.ExpectedSize : FRequest.MaxSize;
            const int64_t length = AnnouncedLength(reply);
            FBound = std::min(announced >= 0 ? announced : length >= 0 ? length : MaxDownloadBytes, MaxDownloadBytes);
            if (length > FBound) Refuse();
        }
        return !FTooLong;
    }

    // False when the bytes go past the bound: the transfer is to be cut.
    bool Write(QNetworkReply *reply) {
        if (!Begin(reply)) return false;
        if (FError == KvErr::Ok && !FFile.isOpen()) Open(reply);
        const QByteArray bytes = reply->readAll();
        FWritten += bytes.size();
        if (FWritten > FBound) {
            Refuse();
            return false;
        }
        if (FError == KvErr::Ok && FFile.write(bytes) != bytes.size()) FError = KvErr::WriteFailed;
        return true;
    }

    bool TooLong() const { return FTooLong; }
    int64_t Bound() const { return FBound; }

    // Ends the file; a failed, cut or wrong-sized transfer leaves none behind. KvErr value.
    int32_t Finish(bool complete) {
        const bool opened = FFile.isOpen();
        if (opened && !FFile.flush() && FError == KvErr::Ok) FError = KvErr::WriteFailed;
        FFile.close();
        if (FError == KvErr::Ok && (!complete || !opened)) FError = KvErr::NetworkAnswer;
        if (FError == KvErr::Ok && FRequest.ExpectedSize >= 0) FError = Place();
        if (FError != KvErr::Ok && opened) FFile.remove();
        return FError;
    }

private:
    void Refuse() {
        FTooLong = true;
        if (FError == KvErr::Ok) FError = KvErr::NetworkAnswer;
    }

    void Open(QNetworkReply *reply) {
        FPath = DownloadPath(FRequest, reply);
        if (FPath.isEmpty()) {
            FError = KvErr::NetworkAnswer;
            return;
        }
        FFile.setFileName(FRequest.ExpectedSize >= 0 ? FPath + QStringLiteral(".part") : FPath);
        if (!FFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) FError = KvErr::WriteFailed;
    }

    // The part file takes the final name in one step, replacing an older file.
    int32_t Place() {
        if (FFile.size() != FRequest.ExpectedSize) return KvErr::NetworkAnswer;
        std::error_code ec;
        std::filesystem::rename(FsPath(FFile.fileName()), FsPath(FPath), ec);
        return ec ? KvErr::WriteFailed : KvErr::Ok;
    }

    const TWebRequest &FRequest;
    QString FPath;
    QFile FFile;
    int32_t FError = KvErr::Ok;
    int64_t FBound = -1;
    int64_t FWritten = 0;
    bool FTooLong = false;
};

// stopped: the transfer was cut here (StopDownloads, a failing status's text past its bound).
TWebAnswer ReadDownload(QNetworkReply *reply, TDownloadSink &sink, bool stopped) {
    TWebAnswer answer;
    // Refused past its bound, it is told as such, whatever the network made of the cut.
    if (sink.TooLong()) {
        sink.Finish(false);
        answer.HttpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.Error = KvErr::NetworkAnswer;
        answer.StatusText = AnswerTooLongText(sink.Bound());
        return answer;
    }
    // Qt reports a connection closed before the announced length as an error: the transfer
    // broke off, and what came of it goes.
    if (!ReadReplyStatus(reply, answer, stopped)) {
        sink.Finish(false);
        return answer;
    }
    if (!SuccessStatus(answer)) {
        sink.Finish(false);
        ReadDocumentAnswer(reply, answer, reply->readAll());
        return answer;
    }
    sink.Write(reply);
    answer.Error = sink.Finish(true);
    if (sink.TooLong()) answer.StatusText = AnswerTooLongText(sink.Bound());
    return answer;
}

class TDownloadThread final : public QThread {
public:
    TDownloadThread(const void *owner, const QNetworkRequest &http, const QByteArray &body,
                    const TWebRequest &request, IWebTransport::TProgress progress)
        : FOwner(owner), FHttp(http), FBody(body), FRequest(request), FProgress(std::move(progress)) {}

    const void *Owner() const { return FOwner; }
    // Any thread: the transfer ends as a failed one.
    void Cut() { QThread::exit(); }
    // Set when the thread has finished.
    TWebAnswer Answer;

protected:
    void run() override {
        QNetworkAccessManager manager;
        QNetworkReply *reply = manager.post(FHttp, FBody);
        TDownloadSink sink(FRequest);
        bool failureTooLong = false;
        // The bytes go to disk as they come, and only as fast as it takes them: a small read
        // buffer keeps a fast service from filling the memory meanwhile.
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, &sink] {
            if (!HasSuccessStatus(reply)) return;
            reply->setReadBufferSize(ReadBufferBytes);
            if (!sink.Begin(reply)) reply->abort();
        });
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, &sink] {
            if (HasSuccessStatus(reply) && !sink.Write(reply)) reply->abort();
        });
        // A failing status's text waits in memory: it is a document, and bounded as one.
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                         [this, reply, &failureTooLong](qint64 received, qint64) {
                             if (!HasSuccessStatus(reply) && received > MaxDocumentBytes && !failureTooLong) {
                                 failureTooLong = true;
                                 reply->abort();
                                 return;
                             }
                             if (FProgress) Report(received);
                         });
        QObject::connect(reply, &QNetworkReply::finished, reply, [this] { QThread::exit(); });
        // A cut before this point makes exec return at once.
        exec();
        const bool stopped = !reply->isFinished() || failureTooLong;
        if (!reply->isFinished()) reply->abort();
        Answer = ReadDownload(reply, sink, stopped);
        if (failureTooLong) {
            Answer.Error = KvErr::NetworkAnswer;
            Answer.StatusText = AnswerTooLongText(MaxDocumentBytes);
        }
        delete reply;
    }

private:
    // Only the latest count matters: one report waits on the GUI thread at a time.
    void Report(qint64 received) {
        FReceived = received;
        if (FReportQueued.exchange(true)) return;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this] {
                FReportQueued = false;
                FProgress(FReceived);
            },
            Qt::QueuedConnection);
    }

    const void *FOwner;
    QNetworkRequest FHttp;
    QByteArray FBody;
    TWebRequest FRequest;
    IWebTransport::TProgress FProgress;
    std::atomic<qint64> FReceived{0};
    std::atomic<bool> FReportQueued{false};
};

// The downloads under way (GUI thread).
QSet<TDownloadThread *> &Running() {
    static QSet<TDownloadThread *> threads;
    return threads;
}

// When the application ends first, its downloads are cut and waited for: a thread must not
// outlive the objects it posts to.
void StopAllDownloads() {
    const QSet<TDownloadThread *> threads = std::exchange(Running(), {});
    for (TDownloadThread *thread : threads) {
        thread->Cut();
        thread->wait();
        delete thread;
    }
}

}  // namespace

void StartDownload(const void *owner, const QNetworkRequest &http, const QByteArray &body,
                   const TWebRequest &request, IWebTransport::TProgress progress,
                   IWebTransport::TDone done) {
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) {
        TWebAnswer answer;
        answer.Error = KvErr::NetworkFailed;
        if (done) done(answer);
        return;
    }
    auto *thread = new TDownloadThread(owner, http, body, request, std::move(progress));
    if (Running().isEmpty()) {
        qRemovePostRoutine(StopAllDownloads);
        qAddPostRoutine(StopAllDownloads);
    }
    Running().insert(thread);
    // Queued behind every progress report the thread posted.
    QObject::connect(thread, &QThread::finished, app, [thread, done = std::move(done)] {
        if (!Running().remove(thread)) return;
        thread->wait();
        const TWebAnswer answer = thread->Answer;
        delete thread;
        if (done) done(answer);
    });
    thread->start();
}

void StopDownloads(const void *owner) {
    for (TDownloadThread *thread : std::as_const(Running()))
        if (thread->Owner() == owner) thread->Cut();
}

}  // namespace kv
