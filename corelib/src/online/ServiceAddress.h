// Which base addresses of the online services may be asked at all, with Qt alone, so that a
// program built without the library (the update program) judges an address the same way.
#pragma once

class QUrl;

namespace kv {

// https anywhere, http only to this computer: nothing goes in the clear over a network.
bool ServiceAddressAllowed(const QUrl &url);

}  // namespace kv
