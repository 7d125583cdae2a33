// The device manager against pseudo-terminals: recorded receiver logs through a real serial
// line, a receiver that is pulled and plugged in again, port rescans, GPS detection among
// silent and noisy ports, and the settings objects in the settings store.
#include "TestSupport.h"

#include "devices/DeviceManager.h"
#include "devices/NmeaParser.h"

#include <KvLibNav6/KvAppReg.h>
#include <KvLibNav6/KvDevices.h>
#include <KvLibNav6/KvErrorCodes.h>
#include <KvLibNav6/KvLib.h>
#include <KvLibNav6/KvNavEnv.h>
#include <KvLibNav6/KvProgress.h>
#include <KvLibNav6/KvUnits.h>
#include <KvLibNav6/KvWaypoints.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <pty.h>
#include <random>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

// Lets std::unique_ptr release library objects through ObjectDelete instead of delete, so every
// TOwned handle frees its object the way the library expects.
struct NavDeleter {
    void operator()(NavObject *o) const { ObjectDelete(o); }
};
template <class T>
using TOwned = std::unique_ptr<T, NavDeleter>;

// The record points straight into the UTF-16 buffer of s and copies nothing, so it is valid only
// while s lives; passing R(QStringLiteral(...)) works because the temporary lasts until the end of
// the full call expression.
TStrWRec R(const QString &s) {
    return {int32_t(s.size()), reinterpret_cast<const char16_t *>(s.utf16())};
}

// Copies exactly Length UTF-16 units, so the text needs no terminator; unlike Q further down, it
// dereferences r and must not be given a null record.
QString Text(const TStrWRec *r) {
    return QString::fromUtf16(r->Text, r->Length);
}

// A pseudo-terminal whose slave side is reached through a symlink, so that a test can pull
// the "receiver" and plug a new one in under the same port name.
class TPty {
public:
    // The line is plugged at construction, so a TPty that has just been made already has its
    // symlink and open descriptors; the speed is kept for every later Plug.
    explicit TPty(QString link, speed_t speed = B38400) : FLink(std::move(link)), FSpeed(speed) {
        Plug();
    }
    ~TPty() { Unplug(); }

    // Unplugs first, so calling it on a plugged line gives a fresh pseudo-terminal under the same
    // link name; returns false when no pseudo-terminal could be opened or the link could not be
    // made.
    bool Plug() {
        Unplug();
        termios tio{};
        // Raw mode with the chosen speed is set on the slave side, which is what the device
        // manager opens through the link.
        cfmakeraw(&tio);
        cfsetspeed(&tio, FSpeed);
        char name[128];
        // openpty writes the slave's device path into name, and that path becomes the target of
        // the symlink.
        if (openpty(&FMaster, &FSlave, name, &tio, nullptr) != 0) return false;
        // The master is made non-blocking so that a write to a full line returns EAGAIN instead of
        // stalling the test thread, or a receiver thread, until the manager reads.
        fcntl(FMaster, F_SETFL, fcntl(FMaster, F_GETFL) | O_NONBLOCK);
        // QFile::link does not overwrite an existing link, so the old one from an earlier plug
        // must be removed first.
        QFile::remove(FLink);
        return QFile::link(QString::fromLocal8Bit(name), FLink);
    }

    // Like a pulled USB receiver, the device name goes away with it: the pseudo-terminal's
    // number is free for the next one opened anywhere on the machine, which must not be
    // mistaken for our receiver coming back.
    void Unplug() {
        // The link goes first, so the port name disappears together with the receiver; the
        // descriptors are then closed and set to -1, so a second Unplug or the destructor closes
        // nothing twice.
        QFile::remove(FLink);
        if (FMaster >= 0) ::close(FMaster);
        if (FSlave >= 0) ::close(FSlave);
        FMaster = FSlave = -1;
    }

    // Writes what the line takes now; false when it is full or gone.
    bool Write(const char *data, size_t size, size_t &written) {
        // On success n is the count the line accepted, which may be less than size; on failure n
        // is -1 and errno tells why.
        const ssize_t n = ::write(FMaster, data, size);
        written = n > 0 ? size_t(n) : 0;
        // EAGAIN (line full) counts as success with written set to 0, so callers simply retry; any
        // other error, such as a closed master after Unplug, gives false.
        return n >= 0 || errno == EAGAIN;
    }

    // Retries until every byte is taken, looping with nothing written while the line is full, so
    // it returns only when the reader has drained enough or a hard write error gives false.
    bool WriteAll(const QByteArray &data) {
        size_t done = 0;
        while (done < size_t(data.size())) {
            size_t n;
            if (!Write(data.constData() + done, size_t(data.size()) - done, n)) return false;
            done += n;
        }
        return true;
    }

    // The line speed the other side set (the slave's termios).
    speed_t LineSpeed() const {
        // Reads the settings of the slave side, so it sees the speed the device manager set on the
        // port it opened; after Unplug FSlave is -1, tcgetattr fails and B0 is returned.
        termios tio{};
        if (tcgetattr(FSlave, &tio) != 0) return B0;
        // Only the input speed is read; Plug sets both directions through cfsetspeed, so the two
        // agree unless the other side sets them apart.
        return cfgetispeed(&tio);
    }

    const QString &Link() const { return FLink; }

private:
    // Path of the symlink that the tests list as the machine's port.
    QString FLink;
    speed_t FSpeed;
    // Master and slave descriptors, -1 while unplugged.
    int FMaster = -1;
    int FSlave = -1;
};

// Builds one NMEA sentence: the checksum is the XOR of every body byte between '$' and '*',
// written as two upper-case hex digits and followed by CR LF. For example, the body "A" gives 0x41
// and so "$A*41\r\n".
std::string Sentence(const std::string &body) {
    unsigned sum = 0;
    for (char c : body) sum ^= unsigned(uint8_t(c));
    // Eight bytes hold '*', two hex digits, CR, LF and the terminator.
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
    return "$" + body + tail;
}

// One step of the manager's work loop, which reads the open ports and raises its events.
void Pump(INavMsgDeviceManager *m) {
    m->Pump(TLoopRecord{1.0f, 0.0});
}

// Pumps (with the event loop running in between) until done() or the time is up.
bool PumpUntil(INavMsgDeviceManager *m, const std::function<bool()> &done, int ms = testsupport::PatientWaitMs) {
    // The event loop runs between pumps so that queued signals, such as a port's read
    // notifications, are delivered; a last check after the time is up catches a condition met
    // during the final wait.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        Pump(m);
        if (done()) return true;
        QTest::qWait(5);
    }
    return done();
}

// Given to InitApplication in OpenStore; it answers the language prompt with language 1 and never
// cancels, so the store opens without anyone answering.
void AnswerEnglish(int32_t *language, bool *cancelled) {
    *language = 1;
    *cancelled = false;
}

// Each test gets its own temporary directory, a port list it controls through FPorts, and
// optionally a settings store of its own.
class Devices : public ::testing::Test {
protected:
    // The installed source reads FPorts each time it is called, so a test sets FPorts before
    // creating a manager or calling RescanPorts; every port gets the description "test line".
    void SetUp() override {
        FDir = testsupport::MakeTempDir(QStringLiteral("devices"));
        FPrevious = kv::SetSerialPortSource([this] {
            QList<kv::TSerialPortCandidate> list;
            for (const QString &p : FPorts) list.append({p, QStringLiteral("test line")});
            return list;
        });
    }
    // The previous port source is put back so later tests see the machine's real list; the
    // environment is restored only when OpenStore changed it.
    void TearDown() override {
        kv::SetSerialPortSource(std::move(FPrevious));
        if (FStoreOpened) {
            qputenv("XDG_CONFIG_HOME", FOldConfig);
            qunsetenv("MARIVO_INSTALLATION_SETTINGS");
        }
    }

    // Port paths are symlinks inside the test's own directory, so tests never touch real devices.
    QString Link(const QString &name) const { return FDir + '/' + name; }

    // A settings store of this test's own; the environment is put back in TearDown.
    bool OpenStore() {
        // The old value is saved before it is overwritten, for TearDown to restore.
        FOldConfig = qgetenv("XDG_CONFIG_HOME");
        FStoreOpened = true;
        // The per-user store goes under the test's directory, and the installation-wide settings
        // point at a file that does not exist there, so no settings from the machine are read.
        qputenv("XDG_CONFIG_HOME", (FDir + "/config").toLocal8Bit());
        qputenv("MARIVO_INSTALLATION_SETTINGS", (FDir + "/none.db").toLocal8Bit());
        TGUID product{};
        product.D1 = 0x5C3A9E41;
        return InitApplication(239, 0, &product, R(QStringLiteral("Marivo\\Ostrel")), 21, 3,
                               2024, 2024, 3, 21, AnswerEnglish, nullptr, nullptr, nullptr,
                               R(QStringLiteral("Test")), 9);
    }
    // Set by OpenStore so that TearDown knows the environment must be restored.
    bool FStoreOpened = false;
    QByteArray FOldConfig;

    QString FDir;
    // The symlink paths that the port source reports.
    QStringList FPorts;  // what the machine "has"
    // The port source that was installed before SetUp, restored in TearDown.
    kv::TSerialPortSource FPrevious;
};

}  // namespace

// For each recorded log, the same bytes are decoded twice: once directly by a parser and once
// through a pseudo-terminal by the device manager, and the two results must agree.
TEST_F(Devices, RecordedLogsThroughASerialLineGiveTheDirectlyDecodedState) {
    // Sorted by name, so the logs run in a fixed order.
    const QStringList logs =
        QDir(testsupport::TestDataPath("nmea")).entryList({"*.log"}, QDir::Files, QDir::Name);
    ASSERT_FALSE(logs.isEmpty()) << "no recorded NMEA logs in the shared test data";
    for (const QString &name : logs) {
        SCOPED_TRACE(name.toStdString());
        QFile file(testsupport::TestDataPath("nmea/" + name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The direct parse is the reference for counts, results and navigation state.
        kv::TNmeaParser direct;
        direct.Feed(bytes.constData(), size_t(bytes.size()));

        // A fresh line and manager for every log, so no parser state or log content carries over
        // to the next one.
        TPty pty(Link(QStringLiteral("gps0")));
        FPorts = {pty.Link()};
        // The second argument, 0x2000, is the size of the port's input log that is checked at the
        // end.
        TOwned<INavMsgDeviceManager> manager(NavMsgDeviceManagerCreate(nullptr, 0x2000, 1));
        ASSERT_EQ(manager->GetPortCount(), 1);
        INavMsgPort *port = manager->GetPort(0);
        EXPECT_EQ(Text(port->GetName()), QStringLiteral("gps0"));
        port->Open();
        // A last error of 0 means the open succeeded.
        ASSERT_EQ(kv::NavMsgPortLastError(port), 0);

        // In slices, as a receiver sends: the line holds only a few kilobytes.
        for (qsizetype at = 0; at < bytes.size();) {
            size_t n = 0;
            // A write may take fewer bytes than offered, or none when the line is full; at is
            // moved on only by what was taken, and the next pump drains the line.
            ASSERT_TRUE(pty.Write(bytes.constData() + at,
                                  size_t(std::min<qsizetype>(512, bytes.size() - at)), n));
            at += qsizetype(n);
            // Pumping between slices lets the manager read the line before it fills up.
            Pump(manager.get());
            QTest::qWait(1);
        }
        // The stats are read live through this pointer while the manager keeps pumping.
        const kv::TNmeaStats *stats = kv::NavMsgPortNmeaStats(port);
        ASSERT_TRUE(stats);
        // Bytes may still be in the line or in the manager after the last write, so pumping goes
        // on until the manager has counted as many sentences, valid or rejected, as the direct
        // parse.
        EXPECT_TRUE(PumpUntil(manager.get(), [&] {
            return stats->Valid() + stats->Rejected() == direct.Stats().Valid() + direct.Stats().Rejected();
        }));
        EXPECT_EQ(stats->ByResult, direct.Stats().ByResult);
        const kv::TNmeaNavState &s = *kv::NavMsgPortNavState(port);
        EXPECT_EQ(s.FixCount, direct.State().FixCount);
        EXPECT_EQ(s.PositionValid, direct.State().PositionValid);
        // Latitude and longitude are compared only when a fix was decoded, since without one they
        // hold nothing from the log.
        if (direct.State().FixCount > 0) {
            EXPECT_EQ(s.LatRad, direct.State().LatRad);
            EXPECT_EQ(s.LonRad, direct.State().LonRad);
        }
        EXPECT_EQ(s.SatellitesInUse, direct.State().SatellitesInUse);
        EXPECT_EQ(s.HDOP, direct.State().HDOP);
        // The program's clock now runs on the receiver's time of its last fix.
        if (!std::isnan(direct.State().FixTimeUTC)) {
            // 10.0 / 86400 is ten seconds in days, the unit in which both clocks hold the date and
            // time.
            EXPECT_NEAR(NavMsgGetGPSClock()->GetDateTimeUTC(), direct.State().FixTimeUTC,
                        10.0 / 86400);
        }

        // The monitor's log holds the newest bytes, in order.
        const qsizetype kept = std::min<qsizetype>(bytes.size(), 0x2000);
        EXPECT_EQ(port->GetLogSize(), kept);
        QByteArray logged;
        // Enumerate hands the log over in chunks, which the callback appends in order.
        port->GetInputLog()->Enumerate(
            [](const uint8_t *chunk, int32_t count, void *user) {
                static_cast<QByteArray *>(user)->append(reinterpret_cast<const char *>(chunk), count);
            },
            &logged);
        EXPECT_EQ(logged, bytes.right(kept));
        // Clearing empties the log, and the reported size drops to 0.
        port->GetInputLog()->Clear();
        EXPECT_EQ(port->GetLogSize(), 0);
        port->Close();
    }
}

// The receiver is pulled after one fix and plugged in again, reusing the same link name; the
// manager must report the loss once and recover without an explicit reopen.
TEST_F(Devices, PulledReceiverIsReportedOnceAndRecoversWhenPluggedBackIn) {
    TPty pty(Link(QStringLiteral("ttyUSB0")));
    FPorts = {pty.Link()};
    TOwned<INavMsgDeviceManager> manager(NavMsgDeviceManagerCreate(nullptr, 0x2000, 1));
    std::vector<int32_t> errors;
    int recovered = 0;
    // The first callback gets each port error, the second each recovery; both count on the main
    // thread.
    kv::NavMsgDeviceManagerSetEvents(
        manager.get(), {[&](INavMsgPort *, int32_t code, bool) { errors.push_back(code); },
                        [&](INavMsgPort *) { ++recovered; }});
    INavMsgPort *port = manager->GetPort(0);
    port->Open();
    const kv::TNmeaNavState &state = *kv::NavMsgPortNavState(port);
    // Both fixes are at 52° N 5° E, except that fix2 adds 0.100 minutes of latitude.
    const std::string fix1 = Sentence("GPGGA,120000,5200.000,N,00500.000,E,1,08,0.9,1.0,M,,M,,");
    const std::string fix2 = Sentence("GPGGA,120001,5200.100,N,00500.000,E,1,08,0.9,1.0,M,,M,,");
    ASSERT_TRUE(pty.WriteAll(QByteArray::fromStdString(fix1)));
    ASSERT_TRUE(PumpUntil(manager.get(), [&] { return state.FixCount == 1; }));

    // Removing the link and closing the master is what the manager sees as a receiver going away.
    pty.Unplug();
    EXPECT_TRUE(PumpUntil(manager.get(), [&] { return !errors.empty(); }));
    // More pumps without the receiver must not repeat the error.
    for (int i = 0; i < 5; ++i) {  // five more seconds without the receiver
        Pump(manager.get());
        QTest::qWait(10);
    }
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_NE(kv::NavMsgPortLastError(port), 0);
    EXPECT_EQ(recovered, 0);

    // A new pseudo-terminal appears under the same link, and the manager must reopen it by itself
    // and report one recovery.
    ASSERT_TRUE(pty.Plug());
    EXPECT_TRUE(PumpUntil(manager.get(), [&] { return recovered == 1; }));
    EXPECT_EQ(kv::NavMsgPortLastError(port), 0);
    // The fix from the new line reaches the same port object and nav state as before the pull.
    ASSERT_TRUE(pty.WriteAll(QByteArray::fromStdString(fix2)));
    EXPECT_TRUE(PumpUntil(manager.get(), [&] { return state.FixCount == 2; }));
    EXPECT_EQ(errors.size(), 1u);
    // 5200.100 is 52 degrees and 0.100 minutes, so the expected latitude is 52 + 0.1 / 60 degrees.
    EXPECT_NEAR(state.LatRad * 180 / M_PI, 52.0 + 0.1 / 60, 1e-9);
}

// The port is listed, but its link was never made, so opening it must fail and report that once.
TEST_F(Devices, OpeningAMissingPortFailsOnceWithTheReason) {
    FPorts = {Link(QStringLiteral("absent"))};
    TOwned<INavMsgDeviceManager> manager(NavMsgDeviceManagerCreate(nullptr, 0x2000, 1));
    std::vector<std::pair<int32_t, bool>> errors;
    // The callback records the error code and whether it arose while opening.
    kv::NavMsgDeviceManagerSetEvents(manager.get(),
                                     {[&](INavMsgPort *, int32_t code, bool openFailed) {
                                          errors.emplace_back(code, openFailed);
                                      },
                                      nullptr});
    INavMsgPort *port = manager->GetPort(0);
    // No file at the listed path means the port is reported as unavailable even before it is
    // opened.
    EXPECT_FALSE(port->IsAvailable());
    port->Open();
    // Three pumps, yet only one report: the failure is not repeated on every step.
    for (int i = 0; i < 3; ++i) Pump(manager.get());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].first, KvErr::PortNotFound);
    EXPECT_TRUE(errors[0].second);
    port->Close();
    // Closing the port resets its last error to 0.
    EXPECT_EQ(kv::NavMsgPortLastError(port), 0);
}

// Ports that disappear are dropped from the list but their objects live on, and a port that
// returns gets back the same object.
TEST_F(Devices, RescanKeepsPortObjectsAndListsOnlyPresentPorts) {
    TPty a(Link(QStringLiteral("ttyS1"))), b(Link(QStringLiteral("ttyS2")));
    FPorts = {a.Link(), b.Link()};
    TOwned<INavMsgDeviceManager> manager(NavMsgDeviceManagerCreate(nullptr, 0x2000, 1));
    ASSERT_EQ(manager->GetPortListCount(), 2);
    INavMsgPort *second = manager->GetPortListItem(1);
    // Starts at -2 so the test can tell that FindPortByID wrote the index.
    int32_t index = -2;
    EXPECT_EQ(manager->FindPortByID(R(b.Link()), index), 1);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(second->GetKind(), NavMsgPortKind::Serial);
    EXPECT_TRUE(second->IsAvailable());
    EXPECT_TRUE(second->SupportsProtocol(NavMsgProtocol::NMEA));
    EXPECT_EQ(Text(second->GetDescription()), QStringLiteral("test line"));

    // The port ttyS2 is still plugged; it is only no longer reported by the port source.
    FPorts = {a.Link()};
    manager->RescanPorts(1);
    EXPECT_EQ(manager->GetPortCount(), 1);
    EXPECT_FALSE(manager->HasPort(second));
    // A port that is not listed is not found, and both the return value and the index are -1.
    EXPECT_EQ(manager->FindPortByID(R(b.Link()), index), -1);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(Text(second->GetName()), QStringLiteral("ttyS2"));  // still a live object

    // Listed again, ttyS2 is matched to its old object and takes its old place at index 1.
    FPorts = {a.Link(), b.Link()};
    manager->RescanPorts(1);
    EXPECT_TRUE(manager->HasPort(second));
    EXPECT_EQ(manager->GetPort(1), second);
    // The test lines are all counted as serial ports, so the USB and other counts stay at 0.
    EXPECT_EQ(manager->GetUSBPortCount(), 0);
    EXPECT_EQ(manager->GetOtherPortCount(), 0);
}

// The line starts at 1200 Bd so that a change set through the open port can be seen in the slave's
// termios.
TEST_F(Devices, LineSettingsAreCheckedAndTakeEffectOnAnOpenPort) {
    TPty pty(Link(QStringLiteral("ttyS3")), B1200);
    FPorts = {pty.Link()};
    TOwned<INavMsgDeviceManager> manager(NavMsgDeviceManagerCreate(nullptr, 0x2000, 1));
    INavMsgPort *port = manager->GetPort(0);
    port->Open();
    int32_t err = -1;
    // err starts at -1 so that a setter that writes 0 can be told apart from one that writes
    // nothing.
    port->SetBaudRate(9600, err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(pty.LineSpeed(), speed_t(B9600));
    port->SetStopBits(2, err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(port->GetStopBits(), 2);

    // Each case feeds one value that is out of range to one setter.
    struct Case {
        const char *name;
        std::function<void(int32_t &)> set;
    };
    const Case bad[] = {
        {"baud rate 0", [&](int32_t &e) { port->SetBaudRate(0, e); }},
        {"parity 7", [&](int32_t &e) { port->SetParity(7, e); }},
        {"stop bits 3", [&](int32_t &e) { port->SetStopBits(3, e); }},
        {"data bits 9", [&](int32_t &e) { port->SetDataBits(9, e); }},
        {"flow control 5", [&](int32_t &e) { port->SetFlowControl(5, e); }},
    };
    for (const Case &c : bad) {
        SCOPED_TRACE(c.name);
        // err is reset to 0 for each case, so only the setter can set it to PortSettings.
        err = 0;
        c.set(err);
        EXPECT_EQ(err, KvErr::PortSettings);
        // A rejected value must leave the earlier settings as they were: 9600 Bd, two stop bits,
        // parity 0.
        EXPECT_EQ(port->GetBaudRate(), 9600);
        EXPECT_EQ(port->GetStopBits(), 2);
        EXPECT_EQ(port->GetParity(), 0);
    }

    // A whole settings object is applied at once and takes effect on the open line, as the slave's
    // new speed shows.
    TOwned<INavMsgCommPortSettings> settings(NavMsgCommPortSettingsCreate());
    settings->SetBaudRate(38400);
    settings->SetStopBits(0);
    settings->SetFlowControl(NavMsgLine::FlowXonXoff);
    EXPECT_EQ(port->ApplySettings(settings.get()), 0);
    EXPECT_EQ(pty.LineSpeed(), speed_t(B38400));
    EXPECT_EQ(port->GetFlowControl(), NavMsgLine::FlowXonXoff);
    TOwned<INavMsgPortSettings> usb(NavMsgGarminUSBPortSettingsCreate());
    // A settings object of another port kind is rejected with InvalidArgument, and the line keeps
    // its earlier 38400 Bd.
    EXPECT_EQ(port->ApplySettings(usb.get()), KvErr::InvalidArgument);
    EXPECT_EQ(port->GetBaudRate(), 38400);
}

namespace {

// A receiver that answers only at 38400 Bd; at any other rate the UART sees garbage.
class TReceiver {
public:
    // The thread starts at construction and runs until the destructor sets FStop and joins it, so
    // the TPty must outlive the receiver; the tests declare the TPty first for that reason.
    explicit TReceiver(TPty &pty) : FPty(pty) {
        FThread = std::thread([this] { Run(); });
    }
    ~TReceiver() {
        FStop = true;
        FThread.join();
    }

private:
    void Run() {
        // A fixed seed makes the junk bytes the same on every run.
        std::mt19937 random(7);
        const std::string fix =
            Sentence("GPRMC,120000,A,5200.000,N,00500.000,E,5.0,90.0,010124,,") +
            Sentence("GPGGA,120000,5200.000,N,00500.000,E,1,08,0.9,1.0,M,,M,,");
        while (!FStop) {
            size_t n;
            // The speed is read from the slave each round, so the receiver starts sending fixes as
            // soon as the manager switches the port to 38400 Bd.
            if (FPty.LineSpeed() == B38400) {
                // Failed or partial writes are ignored, as a real receiver's output is lost when
                // no one reads it.
                FPty.Write(fix.data(), fix.size(), n);
            } else {
                char junk[20];
                for (char &c : junk) c = char(random());
                FPty.Write(junk, sizeof junk, n);
            }
            // A 50 ms pause between bursts, so the line is not flooded and the detector gets data
            // several times per probe.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    // Only a reference: the receiver uses the TPty and does not own it.
    TPty &FPty;
    std::atomic<bool> FStop{false};
    std::thread FThread;
};

// Random bytes at a high rate, with "$" and commas so that it looks a bit like NMEA.
class TNoise {
public:
    // Like TReceiver, the thread runs from construction until the destructor stops and joins it,
    // and the TPty must outlive it.
    explicit TNoise(TPty &pty) : FPty(pty) {
        FThread = std::thread([this] {
            // A fixed seed, different from the receiver's, keeps the noise the same on each run.
            std::mt19937 random(11);
            while (!FStop) {
                char junk[100];
                for (char &c : junk) {
                    // Out of 64 values, 0, 1 and 2 give '$', ',' and a line end, so each of them
                    // makes up about 1/64 of the bytes and the rest are random bytes.
                    const unsigned r = random() % 64;
                    c = r == 0 ? '$' : r == 1 ? ',' : r == 2 ? '\n' : char(random());
                }
                size_t n;
                FPty.Write(junk, sizeof junk, n);
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        });
    }
    ~TNoise() {
        FStop = true;
        FThread.join();
    }

private:
    TPty &FPty;
    std::atomic<bool> FStop{false};
    std::thread FThread;
};

// Adds one probe to the job: NMEA at the given rate, eight data bits, parity, stop bits and flow
// control all set to 0, and the same limit for both time limits.
void AddProbe(INavMsgDetectJob *job, int32_t baudRate, float limit) {
    INavMsgDetectSettings *s = NavMsgDetectSettingsCreate();
    s->SetProtocol(NavMsgProtocol::NMEA);
    INavMsgCommPortSettings *line = s->GetPortSettings();
    line->SetBaudRate(baudRate);
    line->SetDataBits(8);
    line->SetParity(0);
    line->SetStopBits(0);
    line->SetFlowControl(0);
    s->SetTimeLimit1(limit);
    s->SetTimeLimit2(limit);
    job->AddSettings(s);
}

}  // namespace

// All three lines start at 1200 Bd; only the gps line answers, and only once it is at 38400 Bd, so
// one result is expected, on port 2.
TEST_F(Devices, DetectionFindsTheReceiverAt38400AmongSilentAndNoisyPorts) {
    TPty silent(Link(QStringLiteral("ttyS0")), B1200);
    TPty noisy(Link(QStringLiteral("ttyS1")), B1200);
    TPty gps(Link(QStringLiteral("ttyUSB0")), B1200);
    FPorts = {silent.Link(), noisy.Link(), gps.Link()};
    TOwned<INavMsgDeviceManager> manager(NavMsgDeviceManagerCreate(nullptr, 0x2000, 1));
    ASSERT_EQ(manager->GetPortCount(), 3);
    // The noise and receiver threads are declared after the ptys, so they are stopped and joined
    // before any line is closed.
    TNoise noise(noisy);
    TReceiver receiver(gps);

    INavMsgDeviceDetector *detector = manager->GetDetector();
    // Ports are added from the last to the first, each with probes at 4800, 9600 and 38400 Bd of
    // one limit each.
    for (int32_t i = manager->GetPortCount() - 1; i >= 0; --i) {
        INavMsgDetectJob *job = detector->AddPort(manager->GetPort(i));
        for (int32_t baud : {4800, 9600, 38400}) AddProbe(job, baud, 1.0f);
    }
    detector->SetRunOption(1);
    // The detector is carried in the callback data so that the callback can look at every job's
    // state while the run is going.
    struct TProgress {
        int Calls = 0;
        int MaxState = 0;
        INavMsgDeviceDetector *Detector;
    } progress{0, 0, detector};
    int32_t err = -1;
    detector->Run(
        false,
        [](void *data, int32_t) {
            auto *p = static_cast<TProgress *>(data);
            ++p->Calls;
            for (int i = 0; i < p->Detector->GetJobCount(); ++i)
                p->MaxState = std::max(p->MaxState, p->Detector->GetJob(i)->GetState());
        },
        &progress, err);
    EXPECT_EQ(err, 0);
    // Nine one-limit probes take long enough that the progress callback runs more than ten times.
    EXPECT_GT(progress.Calls, 10);
    EXPECT_GE(progress.MaxState, 2);  // bytes seen while probing

    ASSERT_EQ(detector->GetResultCount(), 1);
    INavMsgDetectJob *found = detector->GetResult(0);
    // The result is on port 2, the gps line, although its job was added first.
    EXPECT_EQ(found->GetPort(), manager->GetPort(2));
    ASSERT_TRUE(found->GetFoundSettings());
    EXPECT_EQ(found->GetFoundSettings()->GetProtocol(), NavMsgProtocol::NMEA);
    EXPECT_EQ(found->GetFoundSettings()->GetPortSettings()->GetBaudRate(), 38400);
    EXPECT_TRUE(found->GetFlags() & NavMsgDetectFlag::PositionSeen);
    EXPECT_EQ(found->GetBrand(), 1);
    // After the run, the found job is back in state 0 without an error.
    EXPECT_EQ(found->GetState(), 0);
    EXPECT_EQ(found->GetError(), 0);
    EXPECT_FALSE(found->IsTest());
    EXPECT_EQ(Text(found->GetDeviceName()), QString());
    // Every other job, on the silent and the noisy line alike, ends without found settings, error
    // or state.
    for (int i = 0; i < detector->GetJobCount(); ++i) {
        INavMsgDetectJob *job = detector->GetJob(i);
        if (job == found) continue;
        SCOPED_TRACE(Text(job->GetPort()->GetName()).toStdString());
        EXPECT_EQ(job->GetFoundSettings(), nullptr);
        EXPECT_EQ(job->GetError(), 0);
        EXPECT_EQ(job->GetState(), 0);
    }
    // Clearing removes the jobs and the results.
    detector->Clear();
    EXPECT_EQ(detector->GetJobCount(), 0);
    EXPECT_EQ(detector->GetResultCount(), 0);
}

// A progress callback that cancels at once must end the run with Cancelled long before the probes'
// 120-unit limits could run out.
TEST_F(Devices, DetectionCancelledFromTheCallbackEndsWithError2) {
    TPty silent(Link(QStringLiteral("ttyS0")));
    FPorts = {silent.Link(), Link(QStringLiteral("missing"))};
    TOwned<INavMsgDeviceManager> manager(NavMsgDeviceManagerCreate(nullptr, 0x2000, 1));
    INavMsgDeviceDetector *detector = manager->GetDetector();
    // Probes long enough that a run the cancel did not end is told apart from a cancelled one
    // however slowly a loaded machine runs the test.
    INavMsgDetectJob *missing = detector->AddPort(manager->GetPort(1));
    AddProbe(missing, 4800, 120.0f);
    AddProbe(detector->AddPort(manager->GetPort(0)), 4800, 120.0f);
    QElapsedTimer t;
    t.start();
    int32_t err = 0;
    detector->Run(
        true, [](void *data, int32_t) { static_cast<INavMsgDeviceDetector *>(data)->Cancel(); },
        detector, err);
    EXPECT_EQ(err, KvErr::Cancelled);
    // Under 60 s is far below a probe's limit of 120, so this tells a cancelled run from one that
    // waited the probe out.
    EXPECT_LT(t.elapsed(), 60000) << "the silent port's probe was not waited out";
    // The elapsed time is recorded in the test report for slow machines to be seen.
    RecordProperty("CancelledRunMs", int(t.elapsed()));
    EXPECT_EQ(detector->GetResultCount(), 0);
    // The job on the missing port was tried before the cancel and keeps the PortNotFound error,
    // and IsTest is true for it.
    EXPECT_EQ(missing->GetError(), KvErr::PortNotFound);
    EXPECT_TRUE(missing->IsTest());
    detector->Clear();
}

// Settings saved under the manager's key path are found by a manager given that key, and GPS
// settings objects save, load and keep defaults through the store.
TEST_F(Devices, SettingsObjectsRoundTripThroughTheSettingsStore) {
    ASSERT_TRUE(OpenStore());
    TOwned<IStrW> path(StrWCreate(u"", 0));
    int32_t err = -1;
    // Asks the store for the key path of the manager under the product root; that path is then
    // used as the base of every key below.
    GetAppReg()->GetKeyPath(AppRegRoot::Product, R(QStringLiteral("NavMsgDeviceManager")), err,
                            path.get());
    ASSERT_EQ(err, 0);
    const QString base = Text(path->GetRec());

    // Port settings as the GPS dialog stores them, read back by the manager for its port.
    TPty pty(Link(QStringLiteral("ttyACM0")));
    FPorts = {pty.Link()};
    TOwned<INavMsgCommPortSettings> port(NavMsgCommPortSettingsCreate());
    // The port is named by the pty's link as its ID; this is how the manager matches the stored
    // settings to its port 0.
    port->SetPortPair({0, 0});
    port->SetBaudRate(38400);
    port->SetDataBits(8);
    port->SetFlowControl(NavMsgLine::FlowXonXoff);
    port->SetStopBits(NavMsgLine::StopBitsTwo);
    port->SetPortID(R(pty.Link()));
    port->SetPortName(R(QStringLiteral("ttyACM0")));
    // Saved under Ports\Port1 below the base key.
    port->SaveToReg(R(base + "\\Ports\\Port1"), err);
    ASSERT_EQ(err, 0);
    TOwned<INavMsgDeviceManager> manager(NavMsgDeviceManagerCreate(nullptr, 0x2000, 1));
    // Once given the base key, the manager applies the stored settings to its port, as the
    // readbacks show: 38400 Bd, two stop bits, XON/XOFF.
    manager->SetRegKey(R(base));
    INavMsgPort *p = manager->GetPort(0);
    EXPECT_EQ(p->GetBaudRate(), 38400);
    EXPECT_EQ(p->GetStopBits(), NavMsgLine::StopBitsTwo);
    EXPECT_EQ(p->GetFlowControl(), NavMsgLine::FlowXonXoff);

    TOwned<INavMsgGPSSettings> gps(NavMsgGPSSettingsCreate());
    gps->SetName(R(QStringLiteral("GPS receiver")));
    gps->SetModel(2);
    gps->SetPoint({230, 10});
    // The settings are saved under Devices\GPS below the base.
    gps->SaveToReg(R(base + "\\Devices\\GPS"), err);
    ASSERT_EQ(err, 0);
    QStringList names;
    TOwned<IStrWList> list(StrWListCreate());
    GetAppReg()->GetValueNames(AppRegRoot::CurrentUser, R(base + "\\Devices\\GPS"), list.get(), err);
    EXPECT_EQ(err, 0);
    // At least four values are written under the key.
    EXPECT_GE(StrWListGetCount(list.get()), 4);
    EXPECT_EQ(GetAppReg()->ReadIntegerDef(AppRegRoot::CurrentUser, R(base + "\\Devices\\GPS"),
                                          ValueName(R(QStringLiteral("Model"))), -1),
              2);

    // A missing key leaves the defaults; an existing one is read whole.
    TOwned<INavMsgGPSSettings> missing(NavMsgGPSSettingsCreate());
    // Loading from a key that does not exist leaves the defaults, so the copy saved next holds
    // Model 0.
    missing->LoadFromReg(R(base + "\\Devices\\None"));
    missing->SaveToReg(R(base + "\\Devices\\Copy"), err);
    EXPECT_EQ(GetAppReg()->ReadIntegerDef(AppRegRoot::CurrentUser, R(base + "\\Devices\\Copy"),
                                          ValueName(R(QStringLiteral("Model"))), -1),
              0);
    TOwned<INavMsgGPSSettings> loaded(NavMsgGPSSettingsCreate());
    // Loading an existing key reads the model too: the copy now holds 2, overwriting the 0 saved
    // before.
    loaded->LoadFromReg(R(base + "\\Devices\\GPS"));
    loaded->SaveToReg(R(base + "\\Devices\\Copy"), err);
    EXPECT_EQ(GetAppReg()->ReadIntegerDef(AppRegRoot::CurrentUser, R(base + "\\Devices\\Copy"),
                                          ValueName(R(QStringLiteral("Model"))), -1),
              2);
}

// For each brand, the count of models, including the unspecified one; brands 0 and 7 are outside
// the known ones and give 0.
TEST(DeviceModels, CountIncludesTheUnspecifiedModel) {
    struct Case {
        int32_t brand, count;
    };
    for (const Case &c : {Case{1, 1}, Case{2, 3}, Case{3, 1}, Case{4, 3}, Case{5, 3}, Case{6, 5},
                          Case{0, 0}, Case{7, 0}}) {
        SCOPED_TRACE(c.brand);
        EXPECT_EQ(NavMsgGetDeviceModelCount(c.brand), c.count);
    }
}

namespace {

// Collects what ConnectAsync reports: connections, errors, and port problems with their
// open-failed flag.
struct TConnectLog {
    int Connected = 0;
    std::vector<int32_t> Errors;
    std::vector<std::pair<int32_t, bool>> PortProblems;
};

// All three callbacks get the same log as their data; the short wait then runs the event loop so
// that reports delivered through it reach the log before the caller checks.
void Connect(INavMsgGPSDevice *device, TConnectLog &log) {
    device->ConnectAsync([](void *d) { ++static_cast<TConnectLog *>(d)->Connected; }, &log,
                         [](void *d, int32_t code) { static_cast<TConnectLog *>(d)->Errors.push_back(code); },
                         &log,
                         [](void *d, INavMsgPort *, int32_t code, bool openFailed) {
                             static_cast<TConnectLog *>(d)->PortProblems.emplace_back(code, openFailed);
                         },
                         &log);
    QTest::qWait(20);
}

}  // namespace

// The GPS device is connected on the own ship's receiver port, collects what the receiver sends,
// can be stopped, and gives the port back afterwards.
TEST_F(Devices, TransferDeviceListensForWaypointsAndRoutesOnTheReceiverPort) {
    ASSERT_TRUE(OpenStore());
    TPty pty(Link(QStringLiteral("ttyUSB1")));
    FPorts = {pty.Link()};
    TOwned<INavMsgDeviceManager> manager(NavMsgDeviceManagerCreate(nullptr, 0x2000, 1));
    INavMsgGPSDevice *device = manager->GetGPSDevice();
    ASSERT_TRUE(device);
    // Short quiet times keep this test fast.
    kv::NavMsgGPSDeviceSetQuietTimes(device, 3000, 300);

    TConnectLog noPort;
    // Before any settings name a port, connecting fails at once with NoGPSPort and never connects.
    Connect(device, noPort);
    EXPECT_EQ(noPort.Connected, 0);
    EXPECT_EQ(noPort.Errors, std::vector<int32_t>{KvErr::NoGPSPort});

    // The own ship's GPS settings name the port by its identifier.
    INavMsgPort *port = manager->GetPort(0);
    const QString key = QStringLiteral("Software\\Test\\GPS");
    int32_t err = -1;
    // The settings name the port by its ID, written directly into the store and then loaded, as
    // the own ship's settings would be.
    GetAppReg()->WriteString(AppRegRoot::CurrentUser, R(key), ValueName(R(QStringLiteral("PortID"))),
                             *port->GetID(), err);
    ASSERT_EQ(err, 0);
    TOwned<INavMsgGPSSettings> settings(NavMsgGPSSettingsCreate());
    settings->LoadFromReg(R(key));
    // After the settings are applied, the device uses port 0 and the NMEA protocol.
    device->ApplyDeviceSettings(settings.get());
    EXPECT_EQ(device->GetPort(), port);
    EXPECT_EQ(device->GetProtocol(), NavMsgProtocol::NMEA);
    EXPECT_EQ(device->GetCapabilities(err), NavMsgTransfer::NMEACapabilities);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(Text(device->GetProductText(0)), QStringLiteral("NMEA 0183"));

    port->Open();  // the own ship was using it: the device takes the line over
    TConnectLog log;
    // Connecting takes the port over even though it is already open, and reports one connection
    // without error.
    Connect(device, log);
    EXPECT_EQ(log.Connected, 1);
    EXPECT_TRUE(log.Errors.empty());
    ASSERT_TRUE(device->IsConnected());

    // Two waypoints and a one-message route through both of them, queued on the line before the
    // download starts.
    ASSERT_TRUE(pty.WriteAll(QByteArray::fromStdString(
        Sentence("GPWPL,5222.500,N,00454.000,E,HOME") + Sentence("GPWPL,5230.000,N,00500.000,E,B7") +
        Sentence("GPRTE,1,1,c,R1,HOME,B7"))));
    struct TReports {
        std::vector<TNavMsgTransferStatus> All;
    } reports;
    TProgressEx progress;
    // The callback keeps a copy of every status report, since the status it points to is reused.
    progress.Callback = [](void *data, TProgressEx *p) {
        static_cast<TReports *>(data)->All.push_back(*p->Status);
    };
    progress.Data = &reports;
    // Tracks only: nothing is stored, so no database is needed; what came in is kept.
    EXPECT_EQ(device->Download(nullptr, nullptr, NavMsgTransfer::RequestTracks, &progress), 0);
    ASSERT_GE(reports.All.size(), 2u);
    EXPECT_EQ(reports.All.front().Stage, NavMsgTransfer::StageStart);
    EXPECT_EQ(reports.All.back().Stage, NavMsgTransfer::StageFinished);
    // Counts of -1 are for things that were not requested; only tracks were asked for.
    EXPECT_EQ(reports.All.back().WaypointCount, -1);
    EXPECT_EQ(reports.All.back().TransferMax, -1);
    const kv::TNmeaTransferCollector *got = kv::NavMsgGPSDeviceCollected(device);
    ASSERT_TRUE(got);
    // What came in is kept even though it was not stored: two waypoints and one route with two
    // points.
    EXPECT_EQ(got->Waypoints().size(), 2u);
    ASSERT_EQ(got->Routes().size(), 1u);
    EXPECT_EQ(got->Routes()[0].Points.size(), 2u);

    // Waypoints wanted but no database to put them in.
    EXPECT_EQ(device->Download(nullptr, nullptr, NavMsgTransfer::RequestWaypoints, &progress),
              KvErr::InvalidArgument);

    // Stopped from the progress callback: ends at once with a final report, not when the
    // line has been quiet long enough (a quiet time long enough to tell the two apart however
    // slowly a loaded machine runs the test).
    kv::NavMsgGPSDeviceSetQuietTimes(device, 120000, 120000);
    // The quiet times are set so long that only the stop can end the download within 60 s.
    reports.All.clear();
    progress.Callback = [](void *data, TProgressEx *p) {
        // The data now carries both the report list and the device, so the callback can stop the
        // transfer on its first report.
        auto *r = static_cast<std::pair<TReports *, INavMsgGPSDevice *> *>(data);
        r->first->All.push_back(*p->Status);
        r->second->StopTransfer();
    };
    std::pair<TReports *, INavMsgGPSDevice *> both{&reports, device};
    progress.Data = &both;
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(device->Download(nullptr, nullptr, NavMsgTransfer::RequestTracks, &progress), 0);
    // Far below the 120000 quiet time, so the download ended because it was stopped and not
    // because the line was quiet.
    EXPECT_LT(t.elapsed(), 60000) << "the quiet time was waited out";
    RecordProperty("StoppedDownloadMs", int(t.elapsed()));
    EXPECT_EQ(reports.All.back().Stage, NavMsgTransfer::StageFinished);

    // Ending the transfer disconnects the device and hands the line back to the port.
    device->EndTransfer();
    EXPECT_FALSE(device->IsConnected());
    // The own ship gets its port back.
    ASSERT_TRUE(pty.WriteAll(QByteArray::fromStdString(
        Sentence("GPGGA,120000,5200.000,N,00500.000,E,1,08,0.9,1.0,M,,M,,"))));
    const kv::TNmeaNavState &state = *kv::NavMsgPortNavState(port);
    // A fix written afterwards reaches the port's own nav state through ordinary pumping.
    EXPECT_TRUE(PumpUntil(manager.get(), [&] { return state.FixCount == 1; }));

    // A port that vanished: the port problem comes first, then the error, once each.
    pty.Unplug();
    // The link is already removed by Unplug; connecting now finds no port.
    QFile::remove(pty.Link());
    TConnectLog gone;
    Connect(device, gone);
    EXPECT_EQ(gone.Connected, 0);
    ASSERT_EQ(gone.PortProblems.size(), 1u);
    EXPECT_TRUE(gone.PortProblems[0].second);
    ASSERT_EQ(gone.Errors.size(), 1u);
    // The error reported is the same code as the port problem, and each of them comes once.
    EXPECT_EQ(gone.Errors[0], gone.PortProblems[0].first);
}

namespace {

// Positions are stored in radians, so the expected degrees are converted with this factor.
constexpr double DegToRad = 3.14159265358979323846 / 180.0;

// A waypoint as sent, with the degrees that its NMEA fields decode to.
struct TSentPoint {
    const char *Name;
    double LatDeg, LonDeg;
};

// What a receiver sends when the user starts "send all": four waypoints and three routes, the
// middle message of R2 lost on the line. Names as receivers send them (upper case, spaces).
const TSentPoint kSentPoints[] = {{"HOME", 52.375, 4.9},
                                  {"BUOY 7", -33.5, -70.25},
                                  {"LOCK", 52.51666666666667, 5.016666666666667},
                                  {"PIER", 0.25, -0.5}};

// RTE fields are the message count, the message number, the type, the route name and its points.
// HARBOUR has both of its two messages, LOST has messages 1 and 3 of three, and BACK has one
// message; LOCK and PIER are sent only after routes that use them.
std::string DownloadSentences() {
    return Sentence("GPWPL,5222.500,N,00454.000,E,HOME") +
           Sentence("GPWPL,3330.000,S,07015.000,W,BUOY 7") +
           Sentence("GPRTE,2,1,c,HARBOUR,HOME,BUOY 7") + Sentence("GPRTE,2,2,c,HARBOUR,LOCK") +
           Sentence("GPRTE,3,1,c,LOST,PIER,HOME") + Sentence("GPRTE,3,3,c,LOST,LOCK") +
           Sentence("GPWPL,5231.000,N,00501.000,E,LOCK") +
           Sentence("GPWPL,0015.000,N,00030.000,W,PIER") +
           Sentence("GPRTE,1,1,c,BACK,PIER,LOCK,HOME");
}

// Unlike Text, a null record gives an empty QString instead of a crash, for names that may be
// missing.
QString Q(const TStrWRec *r) {
    return r ? QString(reinterpret_cast<const QChar *>(r->Text), r->Length) : QString();
}

struct TWptManagerDeleter {
    void operator()(IWptManager *m) const { ObjectDelete(m); }
};

// The library reports failure through err, which is checked here with EXPECT, and the manager is
// returned whether or not it was made.
std::unique_ptr<IWptManager, TWptManagerDeleter> MakeWptManager() {
    int32_t err = -1;
    const QString font = QStringLiteral("DejaVu Sans");
    std::unique_ptr<IWptManager, TWptManagerDeleter> m(
        WptManagerCreate(nullptr, nullptr, 0, 15.5f, 15.5f, R(font), 10.0f, 0, 0xFF000000u, 8.0f,
                         1, 0xFF0000FFu, 8.0f, 2, 0xFF00FF00u, 5, nullptr, false, nullptr,
                         nullptr, nullptr, nullptr, err));
    EXPECT_EQ(err, KvErr::Ok);
    return m;
}

}  // namespace

// The download path end to end: sentences over the serial line into an in-memory database.
TEST_F(Devices, DownloadStoresWaypointsAndRoutesInTheDatabase) {
    ASSERT_TRUE(OpenStore());
    using namespace NavMsgTransfer;
    // Each case requests a different part of the download and states which parts must arrive.
    struct Case {
        const char *name;
        uint32_t flags;
        bool waypoints, routes;
    };
    const Case cases[] = {
        {"waypoints and routes", RequestWaypoints | RequestRoutes, true, true},
        {"waypoints only", RequestWaypoints, true, false},
        {"routes only", RequestRoutes, false, true},
    };
    // Route ID and the names of its points in order; LOST lost its second message.
    const std::vector<std::pair<QString, QStringList>> kRoutes = {
        {QStringLiteral("HARBOUR"), {QStringLiteral("HOME"), QStringLiteral("BUOY 7"), QStringLiteral("LOCK")}},
        {QStringLiteral("BACK"), {QStringLiteral("PIER"), QStringLiteral("LOCK"), QStringLiteral("HOME")}}};
    // The name must be one of kSentPoints, since the iterator that find_if returns is dereferenced
    // without a check.
    auto sent = [](const QString &name) -> const TSentPoint & {
        return *std::find_if(std::begin(kSentPoints), std::end(kSentPoints),
                             [&](const TSentPoint &p) { return name == QLatin1String(p.Name); });
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh line, manager and device for each case, so nothing received in one case remains
        // in the next.
        TPty pty(Link(QStringLiteral("ttyUSB2")));
        FPorts = {pty.Link()};
        TOwned<INavMsgDeviceManager> manager(NavMsgDeviceManagerCreate(nullptr, 0x2000, 1));
        INavMsgGPSDevice *device = manager->GetGPSDevice();
        ASSERT_TRUE(device);
        kv::NavMsgGPSDeviceSetQuietTimes(device, 3000, 300);
        // As in the transfer test, the device finds its port through a PortID stored under this
        // key.
        const QString key = QStringLiteral("Software\\Test\\GPSDownload");
        int32_t err = -1;
        GetAppReg()->WriteString(AppRegRoot::CurrentUser, R(key),
                                 ValueName(R(QStringLiteral("PortID"))),
                                 *manager->GetPort(0)->GetID(), err);
        ASSERT_EQ(err, 0);
        TOwned<INavMsgGPSSettings> settings(NavMsgGPSSettingsCreate());
        settings->LoadFromReg(R(key));
        device->ApplyDeviceSettings(settings.get());
        TConnectLog log;
        Connect(device, log);
        ASSERT_TRUE(device->IsConnected());

        auto wpt = MakeWptManager();
        ASSERT_TRUE(wpt);
        // The download stores into this in-memory database.
        IWptDatabase *db = wpt->NewDatabase(R(QStringLiteral("Download")));
        ASSERT_TRUE(db);

        // All sentences are queued on the line before the download starts and are read from there.
        ASSERT_TRUE(pty.WriteAll(QByteArray::fromStdString(DownloadSentences())));
        struct TLast {
            TNavMsgTransferStatus Status;
        } last;
        TProgressEx progress;
        progress.Callback = [](void *data, TProgressEx *p) {
            static_cast<TLast *>(data)->Status = *p->Status;
        };
        progress.Data = &last;
        // The route that lost a message is left out, and the result says so when routes
        // were asked for.
        EXPECT_EQ(device->Download(db, nullptr, c.flags, &progress),
                  c.routes ? KvErr::PortProtocol : KvErr::Ok);
        device->EndTransfer();
        EXPECT_EQ(last.Status.Stage, StageFinished);
        // Four waypoints; the two complete routes hold 3 + 3 = 6 points; -1 marks each part that
        // was not requested.
        EXPECT_EQ(last.Status.WaypointCount, c.waypoints ? 4 : -1);
        EXPECT_EQ(last.Status.RouteCount, c.routes ? 2 : -1);
        EXPECT_EQ(last.Status.RoutePointCount, c.routes ? 6 : -1);

        // Waypoints: names and positions as sent, in the order they came.
        QStringList names;
        // Every waypoint the manager holds must belong to the new database and sit at the position
        // it was sent with.
        for (int32_t i = 0; i < wpt->GetWaypointCount(); ++i) {
            IWptWaypoint *w = wpt->GetWaypoint(i);
            ASSERT_EQ(w->GetDatabase(), db);
            names << Q(w->GetName());
            const TSentPoint &p = sent(names.back());
            EXPECT_NEAR(w->GetLatitude(), p.LatDeg * DegToRad, 1e-9) << p.Name;
            EXPECT_NEAR(w->GetLongitude(), p.LonDeg * DegToRad, 1e-9) << p.Name;
        }
        // The order is the order of the WPL sentences on the line, even though routes naming LOCK
        // and PIER came before those sentences.
        EXPECT_EQ(names, c.waypoints ? QStringList({"HOME", "BUOY 7", "LOCK", "PIER"}) : QStringList());

        // Routes: the complete ones, each with its points in order at the sent positions;
        // the route with the lost message is gone, and nothing of it leaked into the others.
        ASSERT_EQ(db->GetRouteCount(), c.routes ? int32_t(kRoutes.size()) : 0);
        for (int32_t r = 0; r < db->GetRouteCount(); ++r) {
            IWptRoute *route = db->GetRoute(r);
            SCOPED_TRACE(Q(route->GetName()).toStdString());
            EXPECT_EQ(Q(route->GetName()), kRoutes[size_t(r)].first);
            const QStringList &want = kRoutes[size_t(r)].second;
            ASSERT_EQ(route->GetPointCount(), want.size());
            for (int32_t i = 0; i < route->GetPointCount(); ++i) {
                IWptRoutePoint *point = route->GetPoint(i);
                const TSentPoint &p = sent(want[i]);
                // Each point's index equals its position in the route.
                EXPECT_EQ(point->GetIndex(), i);
                EXPECT_NEAR(point->GetPosition()->Lat, p.LatDeg * DegToRad, 1e-9) << p.Name;
                EXPECT_NEAR(point->GetPosition()->Lon, p.LonDeg * DegToRad, 1e-9) << p.Name;
                EXPECT_EQ(Q(point->GetDisplayName()), want[i]);
                // With the waypoints downloaded too, the route follows them.
                IWptWaypoint *w = point->GetWaypoint();
                if (c.waypoints) {
                    ASSERT_TRUE(w);
                    EXPECT_EQ(Q(w->GetName()), want[i]);
                } else {
                    EXPECT_FALSE(w);
                }
            }
        }
        // The database is closed before the next case's manager and line are made.
        db->Close();
    }
}
