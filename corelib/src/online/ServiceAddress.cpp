#include "online/ServiceAddress.h"

#include <QHostAddress>
#include <QUrl>

namespace kv {

bool ServiceAddressAllowed(const QUrl &url) {
    if (!url.isValid() || url.host().isEmpty()) return false;
    if (url.scheme() == QLatin1String("https")) return true;
    if (url.scheme() != QLatin1String("http")) return false;
    if (url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(url.host());
    return !address.isNull() && address.isLoopback();
}

}  // namespace kv
