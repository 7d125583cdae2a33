// The device manager: the machine's serial ports (rescanned on device change), their input
// pumped once a second, detection, and the settings below the key path it is given.
#include "devices/DeviceManager.h"

#include "devices/DetectJob.h"
#include "devices/GPSDevice.h"
#include "units/UnitsInternal.h"

#include "KvLibNav6/KvErrorCodes.h"
#include "KvLibNav6/KvNavEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSerialPortInfo>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace kv {

namespace {

Q_LOGGING_CATEGORY(LogDevices, "marivo.devices")

std::mutex SourceLock;
TSerialPortSource &Source() {
    static TSerialPortSource source;
    return source;
}

QList<TSerialPortCandidate> Candidates() {
    TSerialPortSource source;
    {
        std::lock_guard lock(SourceLock);
        source = Source();
    }
    if (source) return source();
    QList<TSerialPortCandidate> list;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        list.append({info.systemLocation(), info.description()});
    // Lines the machine does not enumerate (pseudo-terminals of an instrument multiplexer or
    // of the receiver stand-in), named by the user.
    const QString extra = qEnvironmentVariable("MARIVO_SERIAL_LINES");
    for (const QString &path : extra.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (QFileInfo::exists(path)) list.append({path, QStringLiteral("serial line")});
    return list;
}

struct TVendorUSBRoots {
    QString Sys = QStringLiteral("/sys");
    QString Dev = QStringLiteral("/dev");
};
TVendorUSBRoots &USBRoots() {
    static TVendorUSBRoots roots;
    return roots;
}

// The driver that presents a vendor-USB receiver as a serial line speaking the vendor's
// serial protocol.
const QString VendorUSBDriver = QStringLiteral("garmin_gps");

QString Canonical(const QString &path) {
    const QString c = QFileInfo(path).canonicalFilePath();
    return c.isEmpty() ? path : c;
}

class TDeviceManager final : public INavMsgDeviceManager {
public:
    explicit TDeviceManager(int32_t logBytes)
        : FLogBytes(logBytes > 0 ? logBytes : 0x2000),
          FDetector([this](INavMsgPort *p) { return AsSerial(p); }),
          FGPSDevice([this](const QString &id) { return FindByID(id); }) {
        RescanPorts(1);
    }

    ~TDeviceManager() override {
        FDetector.Clear();
        FGPSDevice.Disconnect();
        for (auto &port : FAll) port->Close();
    }

    TSerialPort *AsSerial(INavMsgPort *port) const {
        for (auto &p : FAll)
            if (p.get() == port) return p.get();
        return nullptr;
    }

    TSerialPort *FindByID(const QString &id) const {
        for (auto &p : FAll)
            if (ToQString(*p->GetID()) == id) return p.get();
        return nullptr;
    }

    void SetEvents(TPortEvents events) { FEvents = std::move(events); }

    void Pump(const TLoopRecord &) override {
        // Removed ports that are still wanted open keep trying: the device may come back
        // under the same name before the next rescan.
        for (auto &port : FAll)
            if (port->WantsOpen() || port->IsOpen()) port->Pump();
    }

    int32_t FindPortByID(const TStrWRec &id, int32_t &index) override {
        const QString wanted = ToQString(id);
        index = -1;
        for (int32_t i = 0; i < GetPortListCount(); ++i)
            if (ToQString(*GetPortListItem(i)->GetID()) == wanted) {
                index = i;
                return index;
            }
        return -1;
    }

    INavMsgPort *GetUSBPort(int32_t i) override {
        return i >= 0 && size_t(i) < FUSB.size() ? FUSB[size_t(i)] : nullptr;
    }
    int32_t GetUSBPortCount() override { return int32_t(FUSB.size()); }

    void SetRegKey(const TStrWRec &keyPath) override {
        FRegKey = ToQString(keyPath);
        ApplyStoredPortSettings();
    }

    void RescanPorts(int32_t) override {
        const QList<TSerialPortCandidate> usb = VendorUSBLines();
        QStringList usbLines;
        for (const TSerialPortCandidate &c : usb) usbLines << Canonical(c.Path);
        std::vector<TSerialPort *> listed, listedUSB;
        // The machine lists a vendor-USB line among its serial ports too: it is shown once,
        // as what it is.
        for (const TSerialPortCandidate &c : Candidates())
            if (!c.Path.isEmpty() && !usbLines.contains(Canonical(c.Path)))
                List(c, NavMsgPortKind::Serial, listed);
        for (const TSerialPortCandidate &c : usb) List(c, NavMsgPortKind::VendorUSB, listedUSB);
        FListed = std::move(listed);
        FUSB = std::move(listedUSB);
        qCDebug(LogDevices, "%d serial ports, %d vendor-USB lines", int(FListed.size()), int(FUSB.size()));
    }

    int32_t GetPortCount() override { return int32_t(FListed.size()); }
    INavMsgPort *GetPort(int32_t i) override {
        return i >= 0 && size_t(i) < FListed.size() ? FListed[size_t(i)] : nullptr;
    }
    // The simulator belongs to the own ship; no other kinds exist here.
    int32_t GetOtherPortCount() override { return 0; }
    INavMsgPort *GetOtherPort(int32_t) override { return nullptr; }
    int32_t GetPortListCount() override { return int32_t(FListed.size() + FUSB.size()); }
    INavMsgPort *GetPortListItem(int32_t i) override {
        return i < GetPortCount() ? GetPort(i) : GetUSBPort(i - GetPortCount());
    }
    bool HasPort(INavMsgPort *port) override {
        return port && (std::find(FListed.begin(), FListed.end(), port) != FListed.end() ||
                        std::find(FUSB.begin(), FUSB.end(), port) != FUSB.end());
    }
    INavMsgDeviceDetector *GetDetector() override { return &FDetector; }
    INavMsgGPSDevice *GetGPSDevice() override { return &FGPSDevice; }

private:
    void List(const TSerialPortCandidate &c, int32_t kind, std::vector<TSerialPort *> &listed) {
        auto known = std::find_if(FAll.begin(), FAll.end(), [&](const auto &p) {
            return p->Path() == c.Path && p->GetKind() == kind;
        });
        TSerialPort *port;
        if (known != FAll.end()) {
            port = known->get();
            port->SetDescription(c.Description);
        } else {
            FAll.push_back(std::make_unique<TSerialPort>(c.Path, c.Description, FLogBytes, kind));
            port = FAll.back().get();
            port->SetEvents(&FEvents);
            WireClock(*port);
            if (kind == NavMsgPortKind::VendorUSB) port->SetProtocol(NavMsgProtocol::VendorBinary);
        }
        if (std::find(listed.begin(), listed.end(), port) == listed.end()) listed.push_back(port);
    }

    void WireClock(TSerialPort &port) {
        // Receiver time corrects the program's clock: only sentences with a valid fix (or
        // ZDA) reach these.
        TNmeaParser::TClockSink sink;
        sink.DateTime = [](TDateTime utc) { TimeEngine().SetGPSDateTime(utc); };
        sink.TimeOfDay = [](double seconds) { TimeEngine().SetGPSTimeOfDay(seconds); };
        port.Parser().SetClockSink(std::move(sink));
    }

    void ApplyStoredPortSettings() {
        if (FRegKey.isEmpty()) return;
        TPortSettings stored(NavMsgPortKind::Serial);
        if (!stored.LoadFromReg(FRegKey + QStringLiteral("\\Ports\\Port1"))) return;
        if (stored.Kind() != NavMsgPortKind::Serial) return;
        for (TSerialPort *port : FListed)
            if (ToQString(*port->GetID()) == stored.PortID()) {
                const int32_t err = port->ApplySettings(&stored);
                if (err != KvErr::Ok)
                    qCWarning(LogDevices, "stored settings of %s not applied (%#x)",
                              qUtf8Printable(stored.PortID()), unsigned(err));
            }
    }

    int32_t FLogBytes;
    QString FRegKey;
    TPortEvents FEvents;
    // Every port ever seen; a rescan only changes which are listed, so a pointer the own
    // ship holds never dangles.
    std::vector<std::unique_ptr<TSerialPort>> FAll;
    std::vector<TSerialPort *> FListed;
    std::vector<TSerialPort *> FUSB;  // vendor-USB lines
    TDetector FDetector;
    TGPSDevice FGPSDevice;
};

TSerialPort *PortOf(INavMsgPort *port) {
    return dynamic_cast<TSerialPort *>(port);
}

}  // namespace

TSerialPortSource SetSerialPortSource(TSerialPortSource source) {
    std::lock_guard lock(SourceLock);
    TSerialPortSource previous = std::move(Source());
    Source() = std::move(source);
    return previous;
}

void SetVendorUSBRoots(const QString &sysRoot, const QString &devRoot) {
    std::lock_guard lock(SourceLock);
    USBRoots() = TVendorUSBRoots();
    if (!sysRoot.isEmpty()) USBRoots().Sys = sysRoot;
    if (!devRoot.isEmpty()) USBRoots().Dev = devRoot;
}

QList<TSerialPortCandidate> VendorUSBLines() {
    TVendorUSBRoots roots;
    {
        std::lock_guard lock(SourceLock);
        roots = USBRoots();
    }
    QList<TSerialPortCandidate> lines;
    const QDir ttys(roots.Sys + QStringLiteral("/class/tty"));
    for (const QString &name : ttys.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name)) {
        const QString device = ttys.filePath(name) + QStringLiteral("/device");
        const QString driver = QFileInfo(device + QStringLiteral("/driver")).symLinkTarget();
        if (QFileInfo(driver).fileName() != VendorUSBDriver) continue;
        // The USB device two levels above the line's device names the receiver.
        QFile product(QFileInfo(device).canonicalFilePath() + QStringLiteral("/../../product"));
        QString description;
        if (product.open(QIODevice::ReadOnly)) description = QString::fromUtf8(product.readAll()).trimmed();
        if (description.isEmpty()) description = QStringLiteral("Garmin USB");
        lines.append({roots.Dev + QLatin1Char('/') + name, description});
    }
    return lines;
}

const TNmeaNavState *NavMsgPortNavState(INavMsgPort *port) {
    TSerialPort *serial = PortOf(port);
    return serial ? &serial->NavState() : nullptr;
}

uint64_t NavMsgPortInputCount(INavMsgPort *port) {
    TSerialPort *serial = PortOf(port);
    return serial ? serial->InputCount() : 0;
}

void NavMsgPortSetProtocol(INavMsgPort *port, int32_t protocol) {
    if (TSerialPort *serial = PortOf(port)) serial->SetProtocol(protocol);
}

const TNmeaStats *NavMsgPortNmeaStats(INavMsgPort *port) {
    TSerialPort *serial = PortOf(port);
    return serial ? &serial->Parser().Stats() : nullptr;
}

int32_t NavMsgPortLastError(INavMsgPort *port) {
    TSerialPort *serial = PortOf(port);
    return serial ? serial->LastError() : KvErr::InvalidArgument;
}

QObject *NavMsgPortLine(INavMsgPort *port) {
    TSerialPort *serial = PortOf(port);
    return serial ? serial->Line() : nullptr;
}

const TNmeaTransferCollector *NavMsgGPSDeviceCollected(INavMsgGPSDevice *device) {
    auto *d = dynamic_cast<TGPSDevice *>(device);
    return d ? &d->Collected() : nullptr;
}

void NavMsgGPSDeviceSetQuietTimes(INavMsgGPSDevice *device, int firstMs, int afterMs) {
    if (auto *d = dynamic_cast<TGPSDevice *>(device)) d->SetQuietTimes(firstMs, afterMs);
}

void NavMsgDeviceManagerSetEvents(INavMsgDeviceManager *manager, TPortEvents events) {
    if (auto *m = dynamic_cast<TDeviceManager *>(manager)) m->SetEvents(std::move(events));
}

}  // namespace kv

INavMsgDeviceManager *NavMsgDeviceManagerCreate(INavMessageDispatcher *, int32_t inputLogBytes,
                                                int32_t) {
    return new kv::TDeviceManager(inputLogBytes);
}

INavMsgDetectSettings *NavMsgDetectSettingsCreate() {
    return new kv::TDetectSettings();
}
