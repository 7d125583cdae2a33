// What the HTTP transport (WebServicesHttp.cpp) shares with its downloads
// (WebServicesDownload.cpp). A download's transfer runs on a thread of its own: reading a
// large reply and writing it to disk on the GUI thread stalls the event loop for as long as
// the disk takes, and the windows stop answering while charts arrive.
#pragma once

#include "online/WebServicesTransport.h"

#include <QByteArray>
#include <QNetworkRequest>

class QNetworkReply;

namespace kv {

// Sets answer.HttpStatus of a finished reply. A transfer that broke off, before or after its
// status (no connection, unknown host, timed out, TLS failed, connection lost), sets
// answer.Error to its failure and StatusText to the program's text for it, and the result is
// False. cutHere: the transport itself ended the transfer, which is then no time-out but
// KvErr::Cancelled, without a text.
bool ReadReplyStatus(QNetworkReply *reply, TWebAnswer &answer, bool cutHere = false);
inline bool SuccessStatus(const TWebAnswer &answer) {
    return answer.HttpStatus >= 200 && answer.HttpStatus < 300;
}
// Reads the document (body) of a finished reply that came with a status: the result and the
// service's text, or the failure a non-2xx status or an unreadable document stands for.
void ReadDocumentAnswer(QNetworkReply *reply, TWebAnswer &answer, const QByteArray &body);

// The text of an answer refused for being longer than bound bytes.
QString AnswerTooLongText(int64_t bound);
// A Content-Length the reply announces; -1 without one.
int64_t AnnouncedLength(QNetworkReply *reply);

// Starts the download request (TargetFile set) on a thread of its own. progress and done
// are called on the GUI thread, as IWebTransport::Start promises; progress is coalesced, so
// a busy event loop gets the latest count rather than a queue of them. owner names the
// transport, for StopDownloads.
void StartDownload(const void *owner, const QNetworkRequest &http, const QByteArray &body,
                   const TWebRequest &request, IWebTransport::TProgress progress,
                   IWebTransport::TDone done);
// Cuts every download owner started: each still answers (as failed) through its done.
void StopDownloads(const void *owner);

}  // namespace kv
