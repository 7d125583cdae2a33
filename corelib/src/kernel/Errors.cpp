// Texts of the library's error values.
#include "kernel/KvInternal.h"
#include "KvLibNav6/KvDeviceErrors.h"
#include "KvLibNav6/KvErrorCodes.h"
#include "KvLibNav6/KvLib.h"

#include <atomic>
#include <memory>
#include <QMutex>
#include <map>

namespace {

// A function-local static, built once on the first call. Its texts are UTF-8 literals, converted
// only when ErrorToStr first meets a value.
const std::map<int32_t, const char *> &ErrorTexts() {
    static const std::map<int32_t, const char *> texts = {
        {KvErr::Ok, "No error."},
        {KvErr::Failed, "The operation failed."},
        {KvErr::Cancelled, "The operation was cancelled."},
        {KvErr::GPSSilent, "The GPS receiver does not answer."},
        {KvErr::InvalidArgument, "Invalid argument."},
        {KvErr::NotImplemented, "This operation is not available."},
        {KvErr::BadFormat, "The file is damaged or has an unknown format."},
        {KvErr::BadVersion, "The file was written by a newer version of the program."},
        {KvErr::NotFound, "The file or object was not found."},
        {KvErr::AccessDenied, "Access denied."},
        {KvErr::AlreadyExists, "The file or object already exists."},
        {KvErr::ReadFailed, "Reading failed."},
        {KvErr::WriteFailed, "Writing failed."},
        {KvErr::ImageDecode, "The image could not be decoded."},
        {KvErr::DiskFull, "There is not enough free disk space."},
        {KvErr::NotDurable, "Saved, but may not be on disk yet: the folder could not be synced."},
        {KvErr::NotAFile, "It is not a file but a pipe, a device or a folder, and is not read."},
        {KvErr::OutOfRange, "Index or value out of range."},
        {KvErr::PortNotFound, "The port does not exist."},
        {KvErr::PortBusy, "The port is in use by another program."},
        {KvErr::PortOpen, "The port could not be opened."},
        {KvErr::PortSettings, "The port settings could not be applied."},
        {KvErr::PortRead, "Reading from the port failed."},
        {KvErr::PortWrite, "Writing to the port failed."},
        {KvErr::PortTimeout, "The device did not answer in time."},
        {KvErr::PortClosed, "The port is closed."},
        {KvErr::PortRemoved, "The device was removed."},
        {KvErr::PortChecksum, "The device sent data with a wrong checksum."},
        {KvErr::PortProtocol, "The device does not speak the expected protocol."},
        {KvErr::PortNoData, "The device sends no data."},
        {KvErr::PortUnsupported, "This kind of port is not supported."},
        {KvErr::PortLast, "Port error."},
        {KvErr::ReadOnly, "The object is read-only."},
        {KvErr::SettingsUnavailable, "The settings could not be opened."},
        {KvErr::NameTooLong, "The name is too long."},
        {KvErr::PointAttached, "The waypoint is used by a route."},
        {KvErr::NoGPSPort, "No GPS port has been set up."},
        {KvErr::GPSNotConnected, "The GPS is not connected."},
        {KvErr::DeviceDataLayout, "The GPS sends its data in a record layout that cannot be read."},
        {KvErr::DeviceRecordUnreadable, "Some records sent by the GPS could not be read and have been left out."},
        {KvErr::DeviceRequestRefused, "The GPS refused the request."},
        {KvErr::DeviceNoIdentity, "The GPS sends data but does not answer the request for its product data."},
        {KvErr::DeviceProtocolUnsupported, "The GPS uses a protocol that this program does not support."},
        {KvErr::ImageFormat, "Unknown image format."},
        {KvErr::ImageSize, "The image is empty or too large."},
        {KvErr::NetworkFailed, "No connection to the service."},
        {KvErr::NetworkAnswer, "The service answered with an error."},
        {KvErr::NetworkInsecure, "The address of the online services must begin with https://; plain http is only used to this computer. Nothing was sent."},
        {KvErr::GeoProjection, "The projection parameters are invalid."},
        {KvErr::GeoOutsideProjection, "The position lies outside the area the projection can show."},
        {KvErr::GeoCalibrationPoints, "The reference points coincide or lie on one line."},
        {KvErr::GeoCalibrationMirrored, "The reference points give a mirrored image."},
        {KvErr::WWNetworkDamaged, "The waterway network file is damaged or cannot be read."},
    };
    return texts;
}

}  // namespace

namespace kv {

// The online engine lies above the kernel: it hands its texts down when the library loads.
static std::atomic<TSpecialErrorText> &SpecialErrorText() {
    // Atomic so the online engine can set it while other threads read it without taking
    // ErrorToStr's mutex. It stays nullptr until then.
    static std::atomic<TSpecialErrorText> source{nullptr};
    return source;
}

// A later call replaces the earlier source; nullptr turns special texts off.
void SetSpecialErrorText(TSpecialErrorText source) { SpecialErrorText().store(source); }

}  // namespace kv

// Asks the special source first, then the cache of texts already made, then builds a text from the
// table or an unknown-value text. Every returned record stays valid for the rest of the process,
// because no cache entry is ever erased or overwritten after its first use.
const TStrWRec *ErrorToStr(int32_t err) {
    // Records are handed out for the rest of the run, so each text is made once and kept.
    static QMutex mutex;
    // Keyed by error value, built once per value. Entries are never replaced, so records already
    // handed out keep pointing at live text.
    static std::map<int32_t, std::unique_ptr<kv::TOwnedText>> made;
    // The network's failures are told in the current language and name the services'
    // computer and time-out, so they are kept per text.
    static std::map<QString, std::unique_ptr<kv::TOwnedText>> network;
    // One lock covers both caches. The special source is also called with it held, so that source
    // must not call ErrorToStr itself.
    QMutexLocker lock(&mutex);
    const kv::TSpecialErrorText special = kv::SpecialErrorText().load();
    // An empty text from the source means it has nothing for this value, and the table applies
    // instead.
    if (const QString told = special ? special(err) : QString(); !told.isEmpty()) {
        // Keyed by the text itself: values giving the same text share one record. A text that
        // changes, such as after a language switch, gets a new record while the old one stays
        // valid.
        auto &owned = network[told];
        if (!owned) {
            owned = std::make_unique<kv::TOwnedText>();
            owned->Set(told);
        }
        return owned->Get();
    }
    // A value seen before returns its first record, so repeated calls for one error give the same
    // pointer.
    if (auto it = made.find(err); it != made.end()) return it->second->Get();
    QString text;
    const auto &texts = ErrorTexts();
    // Unknown values show both forms. For example, -1 gives "Unknown error -1 ($FFFFFFFF)." and
    // 300 gives "Unknown error 300 ($12C).".
    if (auto it = texts.find(err); it != texts.end())
        text = QString::fromUtf8(it->second);
    else
        text = QStringLiteral("Unknown error %1 ($%2).")
                   .arg(err)
                   .arg(QString::number(quint32(err), 16).toUpper());
    auto &owned = made[err];
    owned = std::make_unique<kv::TOwnedText>();
    // Set stores the text and returns the owned record's address, the same one Get returns later.
    return owned->Set(text);
}
