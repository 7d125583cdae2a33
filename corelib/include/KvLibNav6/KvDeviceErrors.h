// Failures of a GPS receiver's binary protocol that are neither the port's nor a silence,
// and the transfer device's words on them. Errors.cpp has a text for each value.
#pragma once

#include "KvLibNav6/KvTypes.h"

#include <cstdint>

class INavMsgGPSDevice;

namespace KvErr {
// Records that did not read were left out, or a transfer after the first failed and its
// kind is missing; the rest of the download stands.
inline constexpr int32_t DeviceRecordUnreadable = 0xD0012;
// The receiver refused a request every time it was sent.
inline constexpr int32_t DeviceRequestRefused = 0xD0013;
// The receiver sends, but never answers the request for its product data.
inline constexpr int32_t DeviceNoIdentity = 0xD0014;
// The receiver speaks a link or command protocol this library does not, or its record
// layouts cannot be known.
inline constexpr int32_t DeviceProtocolUnsupported = 0xD0015;
}  // namespace KvErr

// The transfer device's words on the last error that connecting or Download reported: which
// record did not read, which request was refused, which protocol is not supported. Empty
// when the error value says all there is, or for a device of another library. Valid until
// the next call of the device.
KVLIB_API const TStrWRec *NavMsgGPSDeviceGetErrorText(INavMsgGPSDevice *device);
