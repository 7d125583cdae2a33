// OK of the GPS settings dialog: the receiver takes the choices first, and only then does the
// store get them; any failure puts the receiver back and leaves the store as it was.
#include "exchange/FrmSettingsGPS.h"

#include "base/dialogs/KvMsgBox.h"
#include "base/geodesy/KvGeodetic.h"
#include "base/kvlib/KvErrors.h"
#include "base/kvlib/KvLib.h"
#include "base/registry/KvRegistry.h"
#include "base/units/KvNavMsgDevices.h"

#include <KvLibNav6/KvErrorCodes.h>
#include <KvLibNav6/KvNavBoat.h>

#include <QCheckBox>

namespace {

// The live settings root; only its GPS and Port1 sub keys are replaced by StoreSettings, and only
// after the same save has already succeeded under PendingKey.
const QString DevicesKey = QStringLiteral("NavMsgDeviceManager");
// The new settings are saved here first: a store that fails does so before the old
// settings are touched. Other instruments' entries under DevicesKey are never removed.
const QString PendingKey = QStringLiteral("NavMsgDeviceManager.pending");
// Both sub keys are appended to a full key path, so the pending and the live save produce the same
// layout under their two roots.
const QString GPSSubKey = QStringLiteral("\\Devices\\GPS");
const QString PortSubKey = QStringLiteral("\\Ports\\Port1");

// A function-local static exists on first use, whatever order statics in other files are set up
// in; while it is empty, StoreSettings uses NavMsgGPSSettingsSaveToReg.
TFormSettingsGPS::TSaveGPSSettings &SaveSeam() {
    static TFormSettingsGPS::TSaveGPSSettings save;
    return save;
}

// Turns a product-relative key into the full key path the save functions take; the lookup's err is
// not checked here.
QString KeyPath(const QString &key) {
    QString path;
    int32_t err = 0;
    RegGetKeyPath(GetAppReg(), AppRegRoot::Product, key, err, path);
    return path;
}

// With no definition, or a definition without a code, GeodeticDefaultDatumCode is stored; the code
// text is UTF-16 with an explicit length, so it needs no terminator.
QString CodeOf(IGeodeticDefinition *definition) {
    const TStrWRec *code = definition ? definition->GetCode() : nullptr;
    return code ? QString::fromUtf16(code->Text, code->Length) : GeodeticDefaultDatumCode;
}

// Only a real datum goes to the receiver; nullptr or any other geodetic definition falls back to
// the global default datum.
IGeodeticDatum *AsDatum(IGeodeticDefinition *definition) {
    auto *datum = dynamic_cast<IGeodeticDatum *>(definition);
    return datum ? datum : GeodeticGlobals().DefaultDatum;
}

// The stored settings of the receiver's port, by its kind; nullptr for kinds that store none.
INavMsgPortSettings *PortSettingsFor(INavMsgPort *port, int32_t baudRate, int32_t flowControl,
                                     int32_t stopBits) {
    // The caller owns the result (StoreSettings wraps it in TNavPtr); a serial line is fixed at 8
    // data bits with every line option 0, so only baud rate, flow control and stop bits come from
    // the arguments.
    if (!port) return nullptr;
    INavMsgPortSettings *settings = nullptr;
    switch (port->GetKind()) {
    case NavMsgPortKind::Serial: {
        INavMsgCommPortSettings *line = NavMsgCommPortSettingsCreate();
        line->SetPortPair(TPoint{0, 0});
        line->SetBaudRate(baudRate);
        line->SetDataBits(8);
        line->SetFlowControl(flowControl);
        line->SetLineOption1(0);
        line->SetStopBits(stopBits);
        line->SetLineOption2(0);
        line->SetLineOption3(0);
        settings = line;
        break;
    }
    case NavMsgPortKind::VendorUSB: settings = NavMsgGarminUSBPortSettingsCreate(); break;
    case NavMsgPortKind::LocationSensor: settings = NavMsgSensorGPSSettingsCreate(); break;
    default: return nullptr;
    }
    // The serial case already set its port pair; name and ID are copied for every kind so the
    // stored entry names the same port.
    if (port->GetKind() != NavMsgPortKind::Serial) settings->SetPortPair(TPoint{0, 0});
    NavMsgPortSettingsSetPortName(settings, NavMsgPortGetName(port));
    NavMsgPortSettingsSetPortID(settings, NavMsgPortGetID(port));
    return settings;
}

// What the receiver had before OK, to give it back when a step fails.
struct TReceiverState {
    int32_t Brand, Model, Protocol;
    INavMsgPort *Port;
    bool Filtering;
    // The chosen serial port's line, which OK may change.
    INavMsgPort *LinePort = nullptr;
    int32_t BaudRate = 0, FlowControl = 0, StopBits = 0;

    // Line values are recorded only for a serial port that OK may reconfigure; ApplyAndStore
    // passes nullptr while the GPS runs, because then the line is left alone.
    TReceiverState(INavBoatGPS *gps, INavMsgPort *chosen)
        : Brand(gps->GetBrand()), Model(gps->GetModel()), Protocol(gps->GetProtocol()),
          Port(gps->GetPort()), Filtering(gps->IsFiltering()) {
        if (chosen && chosen->GetKind() == NavMsgPortKind::Serial) {
            LinePort = chosen;
            BaudRate = chosen->GetBaudRate();
            FlowControl = chosen->GetFlowControl();
            StopBits = chosen->GetStopBits();
        }
    }
    // Best effort: the failure that led here is what the user is told.
    void Restore(INavBoatGPS *gps, IGeodeticDatum *datum) const {
        // Filters and datum are always reset; errors are ignored, and the early return skips the
        // port sequence when nothing about the port changed and no line was recorded.
        int32_t ignored = 0;
        gps->SetPositionFilter(Filtering);
        gps->SetSOGFilter(Filtering);
        gps->SetCOGFilter(Filtering);
        gps->SetDatum(datum);
        if (gps->GetBrand() == Brand && gps->GetModel() == Model && gps->GetProtocol() == Protocol &&
            gps->GetPort() == Port && !LinePort)
            return;
        // Same order as ApplyToGPS: detach, set brand, model and protocol, restore the line, then
        // attach the old port again.
        gps->SetPort(nullptr, ignored);
        gps->SetBrandModel(Brand, Model);
        gps->SetProtocol(Protocol, ignored);
        if (LinePort) {
            LinePort->SetBaudRate(BaudRate, ignored);
            LinePort->SetFlowControl(FlowControl, ignored);
            LinePort->SetStopBits(StopBits, ignored);
        }
        gps->SetPort(Port, ignored);
    }
};

}  // namespace

// Tests keep the returned hook and put it back afterwards.
TFormSettingsGPS::TSaveGPSSettings TFormSettingsGPS::SetSaveGPSSettings(TSaveGPSSettings save) {
    TSaveGPSSettings previous = std::move(SaveSeam());
    SaveSeam() = std::move(save);
    return previous;
}

void TFormSettingsGPS::done(int result) {
    if (result == QDialog::Accepted) {
        try {
            // A raised Exception shows its text and returns without the base done, so the dialog
            // stays open with the user's choices; Cancel closes without touching the receiver or
            // the store.
            ApplyAndStore();
            FApplied = true;
        } catch (const Exception &e) {
            MsgBox(e.Message(), mtError, MsgButtons({mbOK}));
            return;
        }
    }
    TFormScaled::done(result);
}

void TFormSettingsGPS::ApplyAndStore() {
    // A rescan may have taken the chosen port away; its object must not be used then.
    if (FStopped && FPort && !FDeviceManager->HasPort(FPort)) RaiseIfError(KvErr::PortRemoved);
    if (!FGPS) RaiseIfError(KvErr::GPSNotConnected);
    // The snapshot is taken before any change. A failure in apply, datum or store restores the
    // receiver with the datum the store held at opening, then rethrows to done.
    const TReceiverState previous(FGPS, FStopped ? FPort : nullptr);
    try {
        ApplyToGPS();
        FGPS->SetDatum(AsDatum(FDatum));
        StoreSettings();
    } catch (...) {
        previous.Restore(FGPS, AsDatum(FStoredDatum));
        throw;
    }
}

// Example: brand, model, protocol and port all match, but the serial port runs at 4800 baud while
// 9600 is chosen; this returns false and the full sequence runs. With no port and matching
// identity it returns true.
bool TFormSettingsGPS::ReceiverUnchanged() {
    if (!FGPS) return false;
    if (FGPS->GetBrand() != FBrand || FGPS->GetModel() != FModel || FGPS->GetProtocol() != FProtocol ||
        FGPS->GetPort() != FPort)
        return false;
    if (!FPort) return true;
    switch (FPort->GetKind()) {
    case NavMsgPortKind::Serial:
        return FPort->GetBaudRate() == FBaudRate && FPort->GetFlowControl() == FFlowControl &&
               FPort->GetStopBits() == FStopBits;
    // The sensor port is always set again.
    case NavMsgPortKind::LocationSensor: return false;
    default: return true;
    }
}

void TFormSettingsGPS::ApplyToGPS() {
    // Filters are applied even while the GPS runs; everything below needs it stopped.
    const bool filter = CheckBoxFilter->isChecked();
    FGPS->SetPositionFilter(filter);
    FGPS->SetSOGFilter(filter);
    FGPS->SetCOGFilter(filter);
    if (!FStopped) return;
    int32_t err = 0;
    FGPS->ApplySettings(1, err);
    RaiseIfError(err);
    if (ReceiverUnchanged()) return;
    // The port is detached before the protocol changes and attached afterwards, so the receiver
    // never holds the new port under the old protocol.
    FGPS->SetPort(nullptr, err);
    RaiseIfError(err);
    FGPS->SetBrandModel(FBrand, FModel);
    FGPS->SetProtocol(FProtocol, err);
    RaiseIfError(err);
    FGPS->SetPort(FPort, err);
    RaiseIfError(err);
    // With no port, or a port that is not serial, there is no line to set.
    if (!FPort || FPort->GetKind() != NavMsgPortKind::Serial) return;
    FPort->SetBaudRate(FBaudRate, err);
    RaiseIfError(err);
    FPort->SetDataBits(8, err);
    RaiseIfError(err);
    FPort->SetFlowControl(FFlowControl, err);
    RaiseIfError(err);
    FPort->SetLineOption1(0, err);
    RaiseIfError(err);
    FPort->SetStopBits(FStopBits, err);
    RaiseIfError(err);
}

void TFormSettingsGPS::StoreSettings() {
    // The receiver's own settings are read back, so the store holds what the receiver accepted
    // rather than the dialog's fields.
    TNavPtr<INavMsgGPSSettings> gpsSettings(NavMsgGPSSettingsCreate());
    FGPS->GetSettings(gpsSettings.get());
    INavMsgPort *port = FGPS->GetPort();
    // While the GPS runs the line is the port's own; the dialog's values were not applied.
    const bool serial = port && port->GetKind() == NavMsgPortKind::Serial;
    TNavPtr<INavMsgPortSettings> portSettings(PortSettingsFor(
        port, serial ? port->GetBaudRate() : FBaudRate, serial ? port->GetFlowControl() : FFlowControl,
        serial ? port->GetStopBits() : FStopBits));
    auto save = [&](const QString &path, int32_t &err) {
        if (SaveSeam())
            SaveSeam()(gpsSettings.get(), path + GPSSubKey, err);
        else
            NavMsgGPSSettingsSaveToReg(gpsSettings.get(), path + GPSSubKey, err);
        if (err == KvErr::Ok && portSettings)
            NavMsgPortSettingsSaveToReg(portSettings.get(), path + PortSubKey, err);
    };
    IAppReg *reg = GetAppReg();
    int32_t err = 0, ignored = 0;
    // Clearing first keeps leftovers of an earlier attempt out of the pending copy; it is cleared
    // again whether the save worked or not.
    RegDeleteKey(reg, AppRegRoot::Product, PendingKey, ignored);
    save(KeyPath(PendingKey), err);
    RegDeleteKey(reg, AppRegRoot::Product, PendingKey, ignored);
    RaiseIfError(err);
    RegWriteString(reg, AppRegRoot::Product, QStringLiteral("GPS"), RegName(u"Datum"), CodeOf(FDatum), err);
    RaiseIfError(err);
    // The old live entries go only after the pending save proved the store writable; other
    // instruments' entries under DevicesKey stay.
    RegDeleteKey(reg, AppRegRoot::Product, DevicesKey + GPSSubKey, ignored);
    RegDeleteKey(reg, AppRegRoot::Product, DevicesKey + PortSubKey, ignored);
    save(KeyPath(DevicesKey), err);
    RaiseIfError(err);
    // Updated last, so a later failed OK restores the datum that is actually stored.
    FStoredDatum = FDatum;
}
