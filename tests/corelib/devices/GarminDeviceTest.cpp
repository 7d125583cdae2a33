// The device manager against the receiver stand-in speaking the vendor's binary protocol:
// detection finds it among NMEA parameter sets and names it; the serial lines of vendor-USB
// receivers are found in a sysfs tree and listed as ports of their own kind; a port in the
// binary protocol asks for positions and decodes them.
#include "GarminStandIn.h"
#include "TestSupport.h"

#include "devices/DeviceManager.h"

#include <KvLibNav6/KvDevices.h>
#include <KvLibNav6/KvLib.h>
#include <KvLibNav6/KvNavEnv.h>

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

struct NavDeleter {
    void operator()(NavObject *o) const { ObjectDelete(o); }
};
template <class T>
using TOwned = std::unique_ptr<T, NavDeleter>;

QString Text(const TStrWRec *r) {
    return QString::fromUtf16(r->Text, r->Length);
}

const QString StandInName = QStringLiteral("Stand-in Receiver 76 Software Version 3.20");

// The probe sets of the settings dialog: the binary protocol at 9600 Bd first, then NMEA.
void AddProbe(INavMsgDetectJob *job, int32_t protocol, int32_t baud) {
    INavMsgDetectSettings *s = NavMsgDetectSettingsCreate();
    s->SetProtocol(protocol);
    s->GetPortSettings()->SetBaudRate(baud);
    job->AddSettings(s);
}

int32_t RunDetection(INavMsgDeviceDetector *detector) {
    int32_t err = -1;
    detector->SetRunOption(1);
    detector->Run(false, [](void *, int32_t) {}, nullptr, err);
    return err;
}

class GarminDevices : public ::testing::Test {
protected:
    void SetUp() override {
        FDir = testsupport::MakeTempDir(QStringLiteral("garmin-devices"));
        FPrevious = kv::SetSerialPortSource([this] {
            QList<kv::TSerialPortCandidate> list;
            for (const QString &p : FPorts) list.append({p, QStringLiteral("test line")});
            return list;
        });
        // No vendor-USB line of the machine's own takes part.
        kv::SetVendorUSBRoots(FDir + QStringLiteral("/no-sys"), FDir + QStringLiteral("/no-dev"));
    }
    void TearDown() override {
        kv::SetVendorUSBRoots(QString(), QString());
        kv::SetSerialPortSource(std::move(FPrevious));
    }

    // A sysfs tree with one line of the vendor-USB driver (ttyUSB3, whose device file is
    // device) and one line of another driver: class/tty/<line>/device is the USB serial
    // port, whose driver link names the driver and whose USB device two levels up its product.
    void FakeSysfs(const QString &device) {
        const QString sys = FDir + QStringLiteral("/sys"), dev = FDir + QStringLiteral("/dev");
        const QString usb = sys + QStringLiteral("/devices/usb1/1-1");
        ASSERT_TRUE(QDir().mkpath(dev));
        QFile product(usb + QStringLiteral("/product"));
        ASSERT_TRUE(QDir().mkpath(usb) && product.open(QIODevice::WriteOnly));
        product.write("GPS 18 USB\n");
        product.close();
        const struct {
            const char *Line, *Driver;
            QString DeviceFile;
        } lines[] = {{"ttyUSB3", "garmin_gps", device}, {"ttyUSB4", "ftdi_sio", FDir + QStringLiteral("/nothing")}};
        for (const auto &l : lines) {
            const QString name = QString::fromLatin1(l.Line);
            const QString port = usb + QStringLiteral("/1-1:1.0/") + name;
            const QString driver = sys + QStringLiteral("/bus/usb-serial/drivers/") + QString::fromLatin1(l.Driver);
            const QString cls = sys + QStringLiteral("/class/tty/") + name;
            ASSERT_TRUE(QDir().mkpath(port) && QDir().mkpath(driver) && QDir().mkpath(cls));
            ASSERT_TRUE(QFile::link(driver, port + QStringLiteral("/driver")));
            ASSERT_TRUE(QFile::link(port, cls + QStringLiteral("/device")));
            ASSERT_TRUE(QFile::link(l.DeviceFile, dev + QLatin1Char('/') + name));
        }
        kv::SetVendorUSBRoots(sys, dev);
    }

    QString FDir;
    QStringList FPorts;
    kv::TSerialPortSource FPrevious;
};

TEST_F(GarminDevices, DetectionOnASerialLineNamesTheReceiverAsBrand3WithPositions) {
    testsupport::TGarminStandIn standIn(FDir + QStringLiteral("/ttyS5"));
    ASSERT_TRUE(standIn.Start());
    testsupport::TGarminStandIn quiet(FDir + QStringLiteral("/ttyS6"));
    ASSERT_TRUE(quiet.Start({QStringLiteral("--silent")}));
    FPorts = {quiet.Link(), standIn.Link()};
    TOwned<INavMsgDeviceManager> manager(NavMsgDeviceManagerCreate(nullptr, 0x2000, 1));
    ASSERT_EQ(manager->GetPortCount(), 2);
    INavMsgDeviceDetector *detector = manager->GetDetector();
    for (int32_t i = manager->GetPortCount() - 1; i >= 0; --i) {
        INavMsgDetectJob *job = detector->AddPort(manager->GetPort(i));
        AddProbe(job, NavMsgProtocol::VendorBinary, 9600);
        AddProbe(job, NavMsgProtocol::NMEA, 4800);
    }
    ASSERT_EQ(RunDetection(detector), 0);
    ASSERT_EQ(detector->GetResultCount(), 1) << "the silent line finds nothing";
    INavMsgDetectJob *found = detector->GetResult(0);
    EXPECT_EQ(found->GetPort(), manager->GetPort(1));
    EXPECT_EQ(found->GetBrand(), 3);
    EXPECT_EQ(Text(found->GetDeviceName()), StandInName);
    ASSERT_TRUE(found->GetFoundSettings());
    EXPECT_EQ(found->GetFoundSettings()->GetProtocol(), NavMsgProtocol::VendorBinary);
    EXPECT_TRUE(found->GetFlags() & NavMsgDetectFlag::PositionSeen);
    // The receiver is asked to stop its positions again when the probe lets go of it.
    EXPECT_TRUE(standIn.WaitFor(QStringLiteral("positions off")));
    detector->Clear();
}

TEST_F(GarminDevices, VendorUSBLinesAreFoundInSysfsListedOnceAndProbedInTheirProtocol) {
    testsupport::TGarminStandIn standIn(FDir + QStringLiteral("/standin"));
    ASSERT_TRUE(standIn.Start());
    FakeSysfs(standIn.Link());
    const QList<kv::TSerialPortCandidate> lines = kv::VendorUSBLines();
    ASSERT_EQ(lines.size(), 1) << "only the line of the vendor's driver";
    EXPECT_EQ(lines[0].Path, FDir + QStringLiteral("/dev/ttyUSB3"));
    EXPECT_EQ(lines[0].Description, QStringLiteral("GPS 18 USB"));

    // The machine's serial list names the same line: it is shown once, as a vendor-USB port.
    FPorts = {FDir + QStringLiteral("/dev/ttyUSB3")};
    TOwned<INavMsgDeviceManager> manager(NavMsgDeviceManagerCreate(nullptr, 0x2000, 1));
    EXPECT_EQ(manager->GetPortCount(), 0);
    ASSERT_EQ(manager->GetUSBPortCount(), 1);
    INavMsgPort *usb = manager->GetUSBPort(0);
    EXPECT_EQ(usb->GetKind(), NavMsgPortKind::VendorUSB);
    EXPECT_TRUE(usb->SupportsProtocol(NavMsgProtocol::VendorBinary));
    EXPECT_FALSE(usb->SupportsProtocol(NavMsgProtocol::NMEA));
    EXPECT_EQ(manager->GetPortListCount(), 1);
    EXPECT_EQ(manager->GetPortListItem(0), usb);
    int32_t index = -1;
    EXPECT_EQ(manager->FindPortByID(*usb->GetID(), index), 0);
    EXPECT_TRUE(manager->HasPort(usb));

    // The settings dialog gives such a port one set of the binary protocol and nothing else.
    INavMsgDeviceDetector *detector = manager->GetDetector();
    INavMsgDetectJob *job = detector->AddPort(usb);
    INavMsgDetectSettings *set = NavMsgDetectSettingsCreate();
    set->SetProtocol(NavMsgProtocol::VendorBinary);
    job->AddSettings(set);
    ASSERT_EQ(RunDetection(detector), 0);
    ASSERT_EQ(detector->GetResultCount(), 1);
    EXPECT_EQ(detector->GetResult(0)->GetBrand(), 3);
    EXPECT_EQ(Text(detector->GetResult(0)->GetDeviceName()), StandInName);
    detector->Clear();
}

TEST_F(GarminDevices, APortInTheBinaryProtocolAsksForPositionsAndDecodesThem) {
    testsupport::TGarminStandIn standIn(FDir + QStringLiteral("/ttyS7"));
    ASSERT_TRUE(standIn.Start({QStringLiteral("--position"), QStringLiteral("-41.25,174.75")}));
    FPorts = {standIn.Link()};
    TOwned<INavMsgDeviceManager> manager(NavMsgDeviceManagerCreate(nullptr, 0x2000, 1));
    ASSERT_EQ(manager->GetPortCount(), 1);
    INavMsgPort *port = manager->GetPort(0);
    kv::NavMsgPortSetProtocol(port, NavMsgProtocol::VendorBinary);
    port->Open();
    ASSERT_TRUE(standIn.WaitFor(QStringLiteral("positions on")));
    const kv::TNmeaNavState *state = kv::NavMsgPortNavState(port);
    ASSERT_NE(state, nullptr);
    TLoopRecord loop{};
    QDeadlineTimer deadline(testsupport::PatientWaitMs);
    while (state->FixCount < 2 && !deadline.hasExpired()) {
        standIn.WaitFor(QStringLiteral("position"), 200);
        standIn.Forget();
        manager->Pump(loop);
    }
    ASSERT_GE(state->FixCount, 2u);
    EXPECT_TRUE(state->PositionValid);
    EXPECT_NEAR(state->LatRad * 180 / std::numbers::pi, -41.25, 1e-3);
    EXPECT_NEAR(state->LonRad * 180 / std::numbers::pi, 174.75, 1e-3);
    EXPECT_NEAR(state->SOGKn, 2.5 * 3600 / 1852, 1e-3) << "2.5 m/s east";
    EXPECT_NEAR(state->COGTrueDeg, 90.0, 1e-3);
    EXPECT_EQ(state->FixType, 3);
    const uint64_t input = kv::NavMsgPortInputCount(port);
    EXPECT_GT(input, 0u);
    // Closing the port tells the receiver to stop.
    port->Close();
    EXPECT_TRUE(standIn.WaitFor(QStringLiteral("positions off")));
}

}  // namespace
