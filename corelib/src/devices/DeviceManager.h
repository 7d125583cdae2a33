// The device manager's library-side seams: where candidate ports come from, and what the
// own ship (and the tests) read from a port beyond INavMsgPort. GUI thread only.
#pragma once

#include "devices/NmeaParser.h"
#include "devices/NmeaTransfer.h"
#include "devices/SerialPort.h"
#include "kernel/TestApi.h"

#include "KvLibNav6/KvDevices.h"

#include <QList>
#include <QString>

#include <functional>

namespace kv {

struct TSerialPortCandidate {
    QString Path;         // device path (or a symlink to one)
    QString Description;  // product text, may be empty
};
using TSerialPortSource = std::function<QList<TSerialPortCandidate>()>;

// The ports every device manager lists from its next rescan on; returns the source it
// replaces. An empty source means the machine's ports (QSerialPortInfo), which never
// include pseudo-terminals: tests install their own.
KVLIB_TEST_API TSerialPortSource SetSerialPortSource(TSerialPortSource source);

// Where the serial lines of vendor-USB receivers are found: the driver's lines below
// sysRoot ("/sys": class/tty/<line>/device/driver names the driver), their device files below
// devRoot ("/dev"). Empty texts restore those; for tests.
KVLIB_TEST_API void SetVendorUSBRoots(const QString &sysRoot, const QString &devRoot);
// The vendor-USB lines present now.
KVLIB_TEST_API QList<TSerialPortCandidate> VendorUSBLines();

// The decoded input of a serial port of a device manager (of the protocol it speaks);
// nullptr for other ports.
KVLIB_TEST_API const TNmeaNavState *NavMsgPortNavState(INavMsgPort *port);
// Grows with every input the port decoded; 0 for other ports.
KVLIB_TEST_API uint64_t NavMsgPortInputCount(INavMsgPort *port);
// The protocol a serial port decodes from its next opening on (NavMsgProtocol).
KVLIB_TEST_API void NavMsgPortSetProtocol(INavMsgPort *port, int32_t protocol);
KVLIB_TEST_API const TNmeaStats *NavMsgPortNmeaStats(INavMsgPort *port);
// 0, or the failure the port is in (it retries on every pump while open).
KVLIB_TEST_API int32_t NavMsgPortLastError(INavMsgPort *port);
// The line a serial port has open (a QSerialPort), for a test that acts as the event loop
// watching it; nullptr for other ports and while closed.
KVLIB_TEST_API QObject *NavMsgPortLine(INavMsgPort *port);
// Who hears of port failures and recoveries (the own ship); replaces the previous handlers.
KVLIB_TEST_API void NavMsgDeviceManagerSetEvents(INavMsgDeviceManager *manager, TPortEvents events);

// What the transfer device collected in its last download; nullptr for other devices.
KVLIB_TEST_API const TNmeaTransferCollector *NavMsgGPSDeviceCollected(INavMsgGPSDevice *device);
// How long a download waits for the first sentence and then for the next (milliseconds).
KVLIB_TEST_API void NavMsgGPSDeviceSetQuietTimes(INavMsgGPSDevice *device, int firstMs, int afterMs);

}  // namespace kv
