/*
 * Fetches one language's help from the online services into a download folder and describes it as
 * a help update package. FetchServiceHelp checks the address, then asks "account/news" for the
 * list of files. ReadHelpList judges that list before anything on disk changes, and FetchFile then
 * writes each file while counting its bytes and hashing it. A single TServiceCall serves the list
 * and every file, so its fetch time limit covers them together, and its watch timer can cut an
 * answer for a stop, the time limit, silence or slowness. Each fetched file adds its path and
 * SHA-256 hex to the package in list order, and the first failure ends the fetch with one message.
 */
#include "ServiceHelp.h"

#include "online/ServiceAddress.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>
#include <QStorageInfo>
#include <QTimer>
#include <QUrl>

#include <functional>

namespace {

// The list is a short document of names and sizes; an answer beyond this is none.
constexpr qint64 MaxListBytes = 16 * 1024 * 1024;
// Help is pages and their pictures, a few megabytes. A list that adds up to more than this, or
// names more files, is no list of help, and fetching it would fill the disk.
constexpr qint64 MaxHelpBytes = qint64(512) * 1024 * 1024;
// Compared with the list's length before any entry is read, so an oversized list is refused
// without looking at its entries.
constexpr qsizetype MaxHelpFiles = 20000;
// What of a failing answer is kept to say why.
constexpr qint64 MaxFailureText = 4096;

// Uses the C locale rather than the user's, so messages read the same everywhere.
QString Bytes(qint64 n) {
    return QLocale::c().toString(n) + QStringLiteral(" bytes");
}

// A path of the list as the help folder takes it: relative, every part a plain name.
bool PlainHelpPath(const QString &path) {
    // Refuses an empty path and an absolute one, such as "/x" or a drive path, which would leave
    // the download folder.
    if (path.isEmpty() || QDir::isAbsolutePath(path)) return false;
    // The caller has already turned backslashes into slashes. So "a//b" gives an empty part and
    // "a/../b" gives "..", and both are refused.
    for (const QString &part : path.split(QLatin1Char('/'))) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..")) return false;
        // A control character below 0x20 in any part refuses the path.
        for (const QChar c : part)
            if (c.unicode() < 0x20) return false;
    }
    return true;
}

// One call of the services: the fields posted as their protocol takes them, each piece of the
// answer handed to take as it arrives (take returns false to cut it off). False with the
// problem when no whole answer with a success status came. Every call of one fetch shares
// the fetch's time limit, which runs from the first call.
class TServiceCall {
public:
    using TTake = std::function<bool(const QByteArray &piece)>;

    // FFetch starts here, not in Run, so FetchLimitMs counts from when the call object is made,
    // across every Run.
    TServiceCall(QNetworkAccessManager &net, const THelpRequest &request) : FNet(net), FRequest(request) {
        FFetch.start();
    }

    // Posts fields as compact JSON to BaseUrl/operation and waits in a local event loop until the
    // reply finishes. Pieces under a 2xx status go to take. Pieces under any other status are
    // kept, at most MaxFailureText, for the message.
    bool Run(const QString &operation, const QJsonObject &fields, const TTake &take, QString &problem) {
        QNetworkRequest http(QUrl(FRequest.BaseUrl + QLatin1Char('/') + operation));
        http.setRawHeader("X-Marivo-Protocol", "1");
        http.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        // A redirect must not take the request to another host or from https to http.
        http.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
        // Qt aborts the reply after this long without data, which shows below as
        // OperationCanceledError.
        http.setTransferTimeout(FRequest.IdleTimeoutMs);
        QNetworkReply *reply = FNet.post(http, QJsonDocument(fields).toJson(QJsonDocument::Compact));
        // The answer goes to take as it comes; the network holds little of it meanwhile.
        reply->setReadBufferSize(1 << 20);
        // cut is set both when the watch ends the answer and when take refuses a piece. Only the
        // watch fills cutWhy.
        bool cut = false;
        QString cutWhy;
        QByteArray failure;
        // Bytes received since window last restarted, used for the silence and least-rate checks.
        qint64 windowBytes = 0;
        // Read afresh each time, because the status is 0 until the headers arrive.
        const auto status = [reply] { return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); };
        const auto cutOff = [&](const QString &why) {
            cut = true;
            cutWhy = why;
            reply->abort();
        };
        const auto read = [&] {
            // Nothing is read after a cut or from a closed reply.
            if (cut || !reply->isOpen()) return;
            const QByteArray piece = reply->readAll();
            if (piece.isEmpty()) return;
            windowBytes += piece.size();
            if (status() < 200 || status() > 299) {
                // failure never grows past MaxFailureText, because left takes only the room still
                // free.
                failure += piece.left(MaxFailureText - failure.size());
                return;
            }
            // When take refuses, cutWhy stays empty and the reason is whatever take's own closure
            // recorded.
            if (!take(piece)) {
                cut = true;
                reply->abort();
            }
        };
        QEventLoop loop;
        QElapsedTimer window;
        window.start();
        QTimer watch;
        // Often enough that a stop is heard within a moment.
        watch.setInterval(200);
        // Checks in order: the stop flag, then the whole fetch's limit, then the idle window. For
        // example, with IdleTimeoutMs 30000 and LeastBytesPerSecond 1000, a 30-second window that
        // received fewer than 30000 bytes is cut, and a window with none gets the silent message.
        QObject::connect(&watch, &QTimer::timeout, &loop, [&] {
            if (cut || reply->isFinished()) return;
            if (FRequest.Stop && FRequest.Stop->load()) {
                cutOff(QStringLiteral("the update was stopped before it ended."));
            } else if (FFetch.elapsed() >= FRequest.FetchLimitMs) {
                // Integer minutes, so a limit of 90000 ms is reported as 1 minute.
                cutOff(QStringLiteral("fetching it took longer than %1 minutes.").arg(FRequest.FetchLimitMs / 60000));
            } else if (window.elapsed() >= FRequest.IdleTimeoutMs) {
                const qint64 seconds = window.elapsed() / 1000;
                if (windowBytes == 0)
                    cutOff(SilentText());
                else if (windowBytes < FRequest.LeastBytesPerSecond * window.elapsed() / 1000)
                    cutOff(QStringLiteral("the online services at %1 sent %2 in %3 seconds, slower than the "
                                          "least %4 a second.")
                               .arg(FRequest.BaseUrl, Bytes(windowBytes))
                               .arg(seconds)
                               .arg(Bytes(FRequest.LeastBytesPerSecond)));
                // The window starts afresh, so the rate is judged per window and not over the
                // whole answer.
                windowBytes = 0;
                window.restart();
            }
        });
        watch.start();
        QObject::connect(reply, &QNetworkReply::readyRead, &loop, read);
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // Skips the loop when the reply has already finished, because its finished signal would
        // not come again.
        if (!reply->isFinished()) loop.exec();
        watch.stop();
        // One last read takes whatever is still buffered when the loop ends.
        read();
        const int code = status();
        const QNetworkReply::NetworkError error = reply->error();
        const QString errorText = reply->errorString();
        // The reply's status and error were read first, since deleteLater frees it once control
        // returns to an event loop.
        reply->deleteLater();
        if (cut) {
            // take said why when it cut the answer off itself.
            if (!cutWhy.isEmpty()) problem = cutWhy;
            return false;
        }
        const bool success = code >= 200 && code <= 299;
        if (success && error == QNetworkReply::NoError) return true;
        if (error == QNetworkReply::OperationCanceledError) {
            // Qt's own idle limit, with or without a status line.
            problem = SilentText();
        } else if (success) {
            // A success status says nothing of an answer that broke off after it.
            problem = QStringLiteral("the online services at %1 broke off their answer (%2).").arg(FRequest.BaseUrl, errorText);
        } else if (code != 0) {
            // Parses the kept failure body as a JSON object and uses its "message". A body that is
            // not a JSON object gives its first 200 simplified characters, and an object without a
            // message gives only the status.
            const QJsonObject o = QJsonDocument::fromJson(failure).object();
            QString text = o.value(QStringLiteral("message")).toString();
            if (text.isEmpty() && o.isEmpty()) text = QString::fromUtf8(failure).simplified().left(200);
            problem = text.isEmpty() ? QStringLiteral("the online services answered with status %1.").arg(code)
                                     : QStringLiteral("the online services answered with status %1 (%2).").arg(code).arg(text);
        } else {
            // Status 0 means no answer came at all, for instance a host that could not be reached.
            problem = QStringLiteral("the online services at %1 could not be reached (%2).").arg(FRequest.BaseUrl, errorText);
        }
        return false;
    }

private:
    // Shared by the watch's silence cut and Qt's own transfer timeout, so both read alike.
    QString SilentText() const {
        return QStringLiteral("the online services at %1 sent nothing for %2 seconds.")
            .arg(FRequest.BaseUrl)
            .arg(FRequest.IdleTimeoutMs / 1000);
    }

    QNetworkAccessManager &FNet;
    // Held by reference, so the request must outlive the call, and its Stop flag is read live on
    // each tick.
    const THelpRequest &FRequest;
    QElapsedTimer FFetch;
};

// One entry of the list: its slash-separated path and its listed size.
struct TListedFile {
    QString Path;
    qint64 Size = 0;
};

// The files of the list answer, judged before a byte is fetched.
bool ReadHelpList(const QByteArray &body, const QString &language, QList<TListedFile> &files, QString &problem) {
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &parse);
    if (parse.error != QJsonParseError::NoError || !doc.isObject()) {
        problem = QStringLiteral("the online services' list of help files could not be read.");
        return false;
    }
    const QJsonObject answer = doc.object();
    // A missing "result" reads as 0 and counts as success. Any other value refuses, with the
    // service's message when it gives one.
    if (const int result = answer.value(QStringLiteral("result")).toInt(); result != 0) {
        const QString text = answer.value(QStringLiteral("message")).toString();
        problem = text.isEmpty() ? QStringLiteral("the online services refused to list the help (result %1).").arg(result)
                                 : QStringLiteral("the online services refused to list the help (result %1: %2).")
                                       .arg(result)
                                       .arg(text);
        return false;
    }
    // A missing "files" gives an empty array, which ends in the no-help-in-this-language message
    // below.
    const QJsonArray list = answer.value(QStringLiteral("files")).toArray();
    if (list.size() > MaxHelpFiles) {
        problem = QStringLiteral("the online services list %1 help files, more than help has.").arg(list.size());
        return false;
    }
    QSet<QString> seen;
    qint64 total = 0;
    for (const QJsonValue &v : list) {
        const QJsonObject o = v.toObject();
        // Backslashes are turned into slashes before the path is judged, so "a\..\b" is refused
        // like "a/../b".
        const QString path = o.value(QStringLiteral("path")).toString().replace(QLatin1Char('\\'), QLatin1Char('/'));
        // Whole numbers only: a size no 64-bit integer holds is refused, never converted.
        const qint64 size = o.value(QStringLiteral("size")).toInteger(-1);
        if (!PlainHelpPath(path)) {
            // The message quotes the path as listed, before backslashes were replaced.
            problem = QStringLiteral("the online services list the help file \"%1\", which points outside the help.")
                          .arg(o.value(QStringLiteral("path")).toString());
            return false;
        }
        // Written as size > MaxHelpBytes - total so the sum cannot overflow. For example, with 500
        // MB already listed, a 20 MB file exceeds the 12 MB left and is refused.
        if (size < 0 || size > MaxHelpBytes - total) {
            problem = size < 0 ? QStringLiteral("the online services list the help file \"%1\" without a size.").arg(path)
                               : QStringLiteral("the online services list more than %1 MB of help, more than help has.")
                                     .arg(MaxHelpBytes / (1024 * 1024));
            return false;
        }
        // The news centre compares the names without regard to case.
        if (seen.contains(path.toLower())) {
            problem = QStringLiteral("the online services list the help file \"%1\" twice.").arg(path);
            return false;
        }
        // Stored lower-cased, so "Index.html" after "index.html" is refused as a repeat.
        seen.insert(path.toLower());
        total += size;
        files.append({path, size});
    }
    if (files.isEmpty()) {
        problem = QStringLiteral("the online services offer no help in this language (%1).").arg(language);
        return false;
    }
    return true;
}

// One listed file into the download folder: exactly its listed bytes, or false with why.
bool FetchFile(TServiceCall &call, const THelpRequest &request, const TListedFile &listed, QByteArray &sha256,
               QString &problem) {
    // The file lands at DownloadFolder/Language/Path, for example "<download>/de/images/a.png".
    const QString target = QDir(request.DownloadFolder).filePath(request.Language + QLatin1Char('/') + listed.Path);
    QFile out(target);
    // Makes the parent folders first. Truncate empties anything left at that name.
    if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        problem = QStringLiteral("the help file \"%1\" could not be written to %2 (%3).")
                      .arg(listed.Path, request.DownloadFolder, out.errorString());
        return false;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    qint64 received = 0;
    QString refused;
    const QJsonObject fields{{QStringLiteral("edition"), request.Edition},
                             {QStringLiteral("language"), request.Language},
                             {QStringLiteral("path"), listed.Path}};
    const bool whole = call.Run(QStringLiteral("help/file"), fields,
                                [&](const QByteArray &piece) {
                                    // Each piece must fit in what is left of the listed size. For
                                    // example, listed 1000 with 900 received, a 200-byte piece is
                                    // refused, so the file never holds more than was listed.
                                    if (piece.size() > listed.Size - received) {
                                        refused = QStringLiteral("the help file \"%1\" came with more than the %2 "
                                                                 "listed for it.")
                                                      .arg(listed.Path, Bytes(listed.Size));
                                        return false;
                                    }
                                    if (out.write(piece) != piece.size()) {
                                        refused = QStringLiteral("the help file \"%1\" could not be written to %2 (%3).")
                                                      .arg(listed.Path, request.DownloadFolder, out.errorString());
                                        return false;
                                    }
                                    hash.addData(piece);
                                    received += piece.size();
                                    return true;
                                },
                                problem);
    if (!whole) {
        // take's own reason wins. Otherwise Run's problem is prefixed with the file's path.
        problem = refused.isEmpty() ? QStringLiteral("the help file \"%1\": %2").arg(listed.Path, problem) : refused;
        return false;
    }
    // The answer ended short of the listed size.
    if (received != listed.Size) {
        problem = QStringLiteral("the help file \"%1\" came with %2 of the %3 listed for it.")
                      .arg(listed.Path, Bytes(received), Bytes(listed.Size));
        return false;
    }
    // Flushed so a failing buffered write is reported here, before the file counts as fetched.
    if (!out.flush()) {
        problem = QStringLiteral("the help file \"%1\" could not be written to %2 (%3).")
                      .arg(listed.Path, request.DownloadFolder, out.errorString());
        return false;
    }
    // The digest is kept as hex text for the package.
    sha256 = hash.result().toHex();
    return true;
}

}  // namespace

// "-nl" wins over "-de" when both are given, and without either the help is English.
QString HelpLanguageOf(const QStringList &args) {
    if (args.contains(QStringLiteral("-nl"))) return QStringLiteral("nl");
    if (args.contains(QStringLiteral("-de"))) return QStringLiteral("de");
    return QStringLiteral("en");
}

bool FetchServiceHelp(const THelpRequest &request, TUpdatePackage &package, QString &error) {
    // Every failure goes through fail, which wraps the reason in one message that says the
    // installed help is unchanged.
    const auto fail = [&](const QString &why) {
        error = QStringLiteral("The help was not updated: %1 The installed help is unchanged.").arg(why);
        return false;
    };
    if (request.BaseUrl.isEmpty()) return fail(QStringLiteral("no address of the online services is set."));
    // An address kv::ServiceAddressAllowed rejects ends the fetch before any request is made.
    if (!kv::ServiceAddressAllowed(QUrl(request.BaseUrl)))
        return fail(QStringLiteral("the online services' address %1 is neither https nor on this computer.")
                        .arg(request.BaseUrl));
    QNetworkAccessManager net;
    // One call object serves the list and all files, sharing one fetch time limit.
    TServiceCall call(net, request);
    QByteArray body;
    QString problem;
    const QJsonObject ask{{QStringLiteral("edition"), request.Edition}, {QStringLiteral("language"), request.Language}};
    // The list is collected whole into body, refused once it would pass MaxListBytes.
    const bool listed = call.Run(QStringLiteral("account/news"), ask,
                                 [&](const QByteArray &piece) {
                                     if (piece.size() > MaxListBytes - body.size()) {
                                         problem = QStringLiteral("the online services' list of help files was longer "
                                                                  "than %1.")
                                                       .arg(Bytes(MaxListBytes));
                                         return false;
                                     }
                                     body += piece;
                                     return true;
                                 },
                                 problem);
    QList<TListedFile> files;
    // Nothing on disk has been touched until the list has been judged.
    if (!listed || !ReadHelpList(body, request.Language, files, problem)) return fail(problem);

    // Clears any earlier download. Only the remaking of the folder is checked.
    QDir(request.DownloadFolder).removeRecursively();
    if (!QDir().mkpath(request.DownloadFolder))
        return fail(QStringLiteral("the folder %1 could not be made.").arg(request.DownloadFolder));
    qint64 needed = 0;
    for (const TListedFile &f : files) needed += f.Size;
    // The files are gathered here, copied beside the help and swapped in: three times their size.
    const QStorageInfo disk(request.DownloadFolder);
    // Needs three times the listed total; for example, 100 MB of help needs 300 MB free. When the
    // disk's details cannot be read, the check is skipped. needed is at most MaxHelpBytes, so 3 *
    // needed cannot overflow.
    if (disk.isValid() && disk.bytesAvailable() < 3 * needed)
        return fail(QStringLiteral("the help takes %1 and %2 has %3 free.")
                        .arg(Bytes(3 * needed), request.DownloadFolder, Bytes(disk.bytesAvailable())));
    package = TUpdatePackage();
    package.Folder = request.DownloadFolder;
    package.Kind = QStringLiteral("help");
    package.Replaces = {request.Language};
    for (const TListedFile &f : files) {
        // The stop flag is checked between files too, besides the watch inside each call.
        if (request.Stop && request.Stop->load()) return fail(QStringLiteral("the update was stopped before it ended."));
        QByteArray sha256;
        // The first file that fails ends the whole fetch.
        if (!FetchFile(call, request, f, sha256, problem)) return fail(problem);
        package.Files << request.Language + QLatin1Char('/') + f.Path;
        package.Sha256 << QString::fromLatin1(sha256);
    }
    // The package now lists every file with its SHA-256, in the list's order.
    return true;
}
