// What the user reads when the transport could not carry a request: the program's own words
// in the current language (what did not answer, for how long, that nothing was kept, that
// the request may be tried again), never the network library's text.
#pragma once

#include <QNetworkReply>
#include <QString>
#include <cstdint>

namespace kv {

// The KvErr value of a transfer that ended without a usable answer and was not cut by the
// transport itself: NetworkTimedOut, NetworkRefused, NetworkHostNotFound,
// NetworkSecureFailed, else NetworkFailed.
int32_t TransferFailure(QNetworkReply::NetworkError error);
// True for the values above: the service was not reached or the transfer broke off.
bool IsTransferFailure(int32_t err);
// True for an error of the network itself (connection, name, time-out, TLS, proxy) rather
// than of the service's answer (an HTTP status, an unknown content).
bool IsNetworkError(QNetworkReply::NetworkError error);
// The text of one of the values above; host names the service's computer (may be empty),
// timeoutMs the time without a byte after which a transfer is given up. Empty for any
// other value.
QString TransferFailureText(int32_t err, const QString &host, int timeoutMs);
// The same for the transport the clients use now (ErrorToStr).
QString CurrentTransferFailureText(int32_t err);

}  // namespace kv
