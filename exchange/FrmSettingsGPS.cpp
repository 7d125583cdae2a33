/*
 * Edits the GPS receiver's settings in a modal dialog: brand, model, protocol, datum, port and
 * serial line values. Each setter stores its value in an F field and selects the matching combo
 * entry. The combos call back through the activated signal, which Qt emits only for user choices,
 * so selecting an entry in code does not loop. A new brand or protocol brings in defaults and a
 * refilled, re-picked port list, and UpdateStates then enables the controls by whether ports
 * exist, whether the GPS is stopped, and by the brand and protocol. Datum and port entries carry
 * indexes into FListedDatums and FListedPorts rather than the objects. Execute runs the dialog
 * through an optional process-wide prompter, and a process-wide help hook serves F1 and Help.
 */
#include "exchange/FrmSettingsGPS.h"

#include "base/settings/KvRegBoat.h"

#include "base/dialogs/KvMsgBox.h"
#include "base/dialogs/KvMsgIcons.h"
#include "base/geodesy/KvGeodetic.h"
#include "base/graphics/KvNightScreen.h"
#include "base/registry/KvRegistry.h"
#include "base/strings/KvStrUtils.h"
#include "base/texts/KvLanguage.h"
#include "base/texts/KvStr.h"
#include "base/units/KvNavMsgDevices.h"
#include "exchange/FrmSettingsGPSTexts.h"
#include "navenv/FrmHelp.h"

#include <KvLibNav6/KvNavBoat.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

using namespace SettingsGPSText;

namespace {

// Shared by every form and empty until SetPrompter sets one; while empty, Execute uses exec().
TFormSettingsGPS::TPrompter &Prompter() {
    static TFormSettingsGPS::TPrompter prompter;
    return prompter;
}

// The program's help window unless a caller put another hook in.
TFormSettingsGPS::THelpHook &HelpHook() {
    static TFormSettingsGPS::THelpHook hook = [](int context) { GetHelpManager().ShowHelpContext(context); };
    return hook;
}

// A round lamp: lit for a port that can be opened now, grey for one that cannot.
QIcon PortIcon(bool available) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(60, 60, 60));
    painter.setBrush(available ? QColor(40, 170, 60) : QColor(170, 170, 170));
    painter.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    return QIcon(pixmap);
}

// The entry whose data is code; -1 when absent (nothing selected).
int IndexOfCode(QComboBox *combo, qlonglong code) {
    // Linear search; the data is compared as a long long, so the int codes FillLists stores match.
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemData(i).toLongLong() == code) return i;
    return -1;
}

// The object of a combo box's entry, whose data is its index in the list the box was filled
// from; null for an entry of nothing or an object gone.
template <class T>
T *ListedAt(const std::vector<TKeptObject<T>> &listed, const QComboBox *combo, int comboIndex) {
    const QVariant data = combo->itemData(comboIndex);
    // An entry without data, or index -1 when nothing is current, gives -1 and so null.
    const qlonglong i = data.isValid() ? data.toLongLong() : -1;
    return i >= 0 && i < qlonglong(listed.size()) ? listed[size_t(i)].get() : nullptr;
}

// The entry of the object in the list the combo box was filled from; -1 when not listed.
template <class T>
int ListedIndex(const std::vector<TKeptObject<T>> &listed, QComboBox *combo, const T *object) {
    // Compared by address; a null object or one not in the list gives -1, and so does a listed
    // object whose combo entry is missing.
    for (size_t i = 0; object && i < listed.size(); ++i)
        if (listed[i].get() == object) return IndexOfCode(combo, qlonglong(i));
    return -1;
}

void SelectCode(QComboBox *combo, qlonglong code) {
    // An absent code clears the selection rather than keeping the old entry.
    combo->setCurrentIndex(IndexOfCode(combo, code));
}

}  // namespace

TFormSettingsGPS::TFormSettingsGPS(QAction *action, INavMsgDeviceManager *deviceManager,
                                   INavBoatGPS *gps, QWidget *parent)
    : TFormScaled(parent), FAction(action), FDeviceManager(deviceManager), FGPS(gps) {
    BuildLayout();
    // Read before FillLists and ReadReceiver because the setters they reach end in UpdateStates,
    // which depends on FStopped.
    FStopped = FGPS->IsConnected() == 0;
    FillLists();
    NightScreenAddImage(NightScreen(), ImageInformation);
    ReadReceiver();
    ConnectSignals();
    UpdateTexts();
    UpdateStates();
}

TFormSettingsGPS::~TFormSettingsGPS() {
    NightScreenRemoveImage(NightScreen(), ImageInformation);
}

void TFormSettingsGPS::BuildLayout() {
    PageControl = new QTabWidget(this);
    TabSheetGeneral = new QWidget(PageControl);
    PageControl->addTab(TabSheetGeneral, QString());
    auto label = [this] { return new QLabel(TabSheetGeneral); };
    auto combo = [this] { return new QComboBox(TabSheetGeneral); };
    auto button = [this] { return new QPushButton(TabSheetGeneral); };
    LabelGeneral = label(), LabelBrand = label(), LabelModel = label(), LabelProtocol = label();
    LabelDatum = label(), LabelComm = label(), LabelPort = label(), LabelDescription = label();
    LabelDescriptionValue = label(), LabelBaudRate = label(), LabelStopBits = label();
    LabelFlowcontrol = label(), LabelFiltering = label();
    ComboBoxBrand = combo(), ComboBoxModel = combo(), ComboBoxProtocol = combo();
    ComboBoxDatum = combo(), ComboBoxPort = combo(), ComboBoxBaudRate = combo();
    ComboBoxStopBits = combo(), ComboBoxFlowcontrol = combo();
    ButtonDefault = button(), ButtonAutoDetect = button(), ButtonTest = button();
    ButtonStopGPS = button();
    CheckBoxFilter = new QCheckBox(TabSheetGeneral);
    PanelInformation = new QWidget(TabSheetGeneral);
    ImageInformation = new QLabel(PanelInformation);
    ImageInformation->setPixmap(MsgIconLoad(mtInformation, false, 32));
    LabelInformation = new QLabel(PanelInformation);
    LabelInformation->setWordWrap(true);
    auto *info = new QHBoxLayout(PanelInformation);
    info->addWidget(ImageInformation, 0, Qt::AlignTop);
    info->addWidget(LabelInformation, 1);
    ComboBoxDatum->setMinimumContentsLength(28);
    ComboBoxDatum->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    LabelDescriptionValue->setWordWrap(true);
    QFont bold = LabelGeneral->font();
    bold.setBold(true);
    LabelGeneral->setFont(bold);
    LabelComm->setFont(bold);
    LabelFiltering->setFont(bold);

    auto *grid = new QGridLayout(TabSheetGeneral);
    int row = 0;
    grid->addWidget(LabelGeneral, row++, 0, 1, 3);
    const std::pair<QLabel *, QWidget *> general[] = {{LabelBrand, ComboBoxBrand},
                                                      {LabelModel, ComboBoxModel},
                                                      {LabelProtocol, ComboBoxProtocol},
                                                      {LabelDatum, ComboBoxDatum}};
    for (const auto &[l, w] : general) grid->addWidget(l, row, 0), grid->addWidget(w, row++, 1);
    grid->addWidget(LabelComm, row++, 0, 1, 3);
    const std::pair<QLabel *, QWidget *> comm[] = {{LabelPort, ComboBoxPort},
                                                   {LabelDescription, LabelDescriptionValue},
                                                   {LabelBaudRate, ComboBoxBaudRate},
                                                   {LabelStopBits, ComboBoxStopBits},
                                                   {LabelFlowcontrol, ComboBoxFlowcontrol}};
    // The button column starts at the first communication row and spans all five of them.
    const int commRow = row;
    for (const auto &[l, w] : comm) grid->addWidget(l, row, 0), grid->addWidget(w, row++, 1);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {ButtonDefault, ButtonAutoDetect, ButtonTest, ButtonStopGPS}) buttons->addWidget(b);
    buttons->addStretch();
    grid->addLayout(buttons, commRow, 2, 5, 1);
    grid->addWidget(PanelInformation, row++, 0, 1, 3);
    grid->addWidget(LabelFiltering, row++, 0, 1, 3);
    grid->addWidget(CheckBoxFilter, row++, 0, 1, 3);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);

    ButtonOk = new QPushButton(this);
    ButtonCancel = new QPushButton(this);
    ButtonHelp = new QPushButton(this);
    ButtonOk->setDefault(true);
    auto *panelButtons = new QHBoxLayout;
    panelButtons->addWidget(ButtonHelp);
    panelButtons->addStretch();
    panelButtons->addWidget(ButtonOk);
    panelButtons->addWidget(ButtonCancel);
    auto *top = new QVBoxLayout(this);
    top->addWidget(PageControl, 1);
    top->addLayout(panelButtons);
    resize(520, 480);
}

void TFormSettingsGPS::FillLists() {
    // Brand codes 1 to 6 are stored as entry data and passed to SetBrand when chosen.
    for (int32_t brand = 1; brand <= 6; ++brand) ComboBoxBrand->addItem(NavMsgDeviceBrandToStr(brand), brand);
    // Only the two protocols the receiver has: a nameless entry would pick no port.
    ComboBoxProtocol->addItem(LanguageText(SProtocolVendor), NavMsgProtocol::VendorBinary);
    ComboBoxProtocol->addItem(LanguageText(SProtocolNMEA), NavMsgProtocol::NMEA);
    TGeodeticList datums;
    GeodeticListToStrings(GeodeticRegistry(), datums, GeodeticKind::Datum);
    std::vector<std::pair<QString, IGeodeticDefinition *>> entries;
    for (const TGeodeticListItem &item : datums) {
        // A missing definition or code leaves the code empty, shown as "Name ()".
        const TStrWRec *codeRec = item.Definition ? item.Definition->GetCode() : nullptr;
        const QString code = codeRec ? QString::fromUtf16(codeRec->Text, codeRec->Length) : QString();
        entries.emplace_back(item.Name + QStringLiteral(" (") + code + QStringLiteral(")"), item.Definition);
    }
    // Stable and case-insensitive, so names that compare equal keep the order
    // GeodeticListToStrings gave.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto &a, const auto &b) { return a.first.compare(b.first, Qt::CaseInsensitive) < 0; });
    FListedDatums.clear();
    for (const auto &[text, definition] : entries) {
        // The entry data is the position in FListedDatums, which keeps the combo and the list
        // paired for ListedAt and ListedIndex.
        ComboBoxDatum->addItem(text, qlonglong(FListedDatums.size()));
        FListedDatums.emplace_back(definition);
    }
    for (int32_t rate : {4800, 9600, 14400, 19200, 38400, 57600, 115200})
        ComboBoxBaudRate->addItem(QString::number(rate), rate);
    ComboBoxStopBits->addItem(QStringLiteral("1"), NavMsgLine::StopBitsOne);
    ComboBoxStopBits->addItem(QStringLiteral("2"), NavMsgLine::StopBitsTwo);
    ComboBoxFlowcontrol->addItem(LanguageText(SFlowNone), NavMsgLine::FlowNone);
    ComboBoxFlowcontrol->addItem(LanguageText(SFlowHardware), NavMsgLine::FlowHardware);
    ComboBoxFlowcontrol->addItem(LanguageText(SFlowSoftware), NavMsgLine::FlowXonXoff);
}

void TFormSettingsGPS::ReadReceiver() {
    // SetBrand may load the brand's defaults (model 0, a protocol, stop bits). The stored values
    // read next override them, so this order keeps the receiver's own settings.
    SetBrand(FGPS->GetBrand());
    // Done again here because SetBrand skips FillModels when the brand already equals FBrand.
    FillModels();
    SetModel(FGPS->GetModel());
    SetProtocol(FGPS->GetProtocol());
    // The registry's datum is also kept in FStoredDatum, apart from FDatum, which the user can
    // change.
    FStoredDatum = RegReadGPSDatum();
    SetDatum(FStoredDatum);
    if (INavMsgPort *port = FGPS->GetPort()) {
        SetPort(port);
        // Line values are read only for a serial port; other kinds leave the fields as they were.
        if (port->GetKind() == NavMsgPortKind::Serial) {
            SetBaudRate(port->GetBaudRate());
            SetStopBits(port->GetStopBits());
            SetFlowControl(port->GetFlowControl());
        }
    }
    CheckBoxFilter->setChecked(FGPS->IsFiltering());
}

void TFormSettingsGPS::ConnectSignals() {
    // Connects a combo so that the user's pick passes its entry data, cast to int32_t, to the
    // given setter.
    auto onSelect = [this](QComboBox *combo, void (TFormSettingsGPS::*setter)(int32_t)) {
        connect(combo, &QComboBox::activated, this, [this, combo, setter](int index) {
            (this->*setter)(int32_t(combo->itemData(index).toLongLong()));
        });
    };
    onSelect(ComboBoxBrand, &TFormSettingsGPS::SetBrand);
    onSelect(ComboBoxModel, &TFormSettingsGPS::SetModel);
    onSelect(ComboBoxProtocol, &TFormSettingsGPS::SetProtocol);
    onSelect(ComboBoxBaudRate, &TFormSettingsGPS::SetBaudRate);
    onSelect(ComboBoxStopBits, &TFormSettingsGPS::SetStopBits);
    onSelect(ComboBoxFlowcontrol, &TFormSettingsGPS::SetFlowControl);
    connect(ComboBoxDatum, &QComboBox::activated, this, [this](int index) {
        // Datum entries hold list indexes, so the object is looked up instead of passing the data
        // on.
        SetDatum(ListedAt(FListedDatums, ComboBoxDatum, index));
    });
    connect(ComboBoxPort, &QComboBox::activated, this,
            [this](int index) { SetPort(PortAt(index)); });
    connect(ButtonDefault, &QPushButton::clicked, this, &TFormSettingsGPS::ButtonDefaultClick);
    connect(ButtonAutoDetect, &QPushButton::clicked, this, [this] {
        // The list is refreshed first so that detection works on the current ports.
        FillPortList();
        AutoDetect();
    });
    connect(ButtonTest, &QPushButton::clicked, this, &TFormSettingsGPS::ButtonTestClick);
    connect(ButtonStopGPS, &QPushButton::clicked, this, &TFormSettingsGPS::ButtonStopGPSClick);
    connect(ButtonHelp, &QPushButton::clicked, this, &TFormSettingsGPS::ButtonHelpClick);
    connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// ---- setters ---------------------------------------------------------------------------------

void TFormSettingsGPS::SetBaudRate(int32_t baudRate) {
    // The value is stored even when no entry has it; the combo then shows nothing.
    FBaudRate = baudRate;
    SelectCode(ComboBoxBaudRate, baudRate);
}

void TFormSettingsGPS::SetStopBits(int32_t stopBits) {
    FStopBits = stopBits;
    SelectCode(ComboBoxStopBits, stopBits);
}

void TFormSettingsGPS::SetFlowControl(int32_t flowControl) {
    FFlowControl = flowControl;
    SelectCode(ComboBoxFlowcontrol, flowControl);
}

void TFormSettingsGPS::SetModel(int32_t model) {
    FModel = model;
    SelectCode(ComboBoxModel, model);
    ComboBoxModel->setToolTip(ComboBoxModel->currentText());
}

void TFormSettingsGPS::SetDatum(IGeodeticDefinition *datum) {
    FDatum = datum;
    ComboBoxDatum->setCurrentIndex(ListedIndex(FListedDatums, ComboBoxDatum, datum));
    // Long datum names stay readable in the hint.
    ComboBoxDatum->setToolTip(ComboBoxDatum->currentText());
}

void TFormSettingsGPS::SetBrand(int32_t brand) {
    // The combo is synced before the early return, so it shows the brand even when the brand has
    // not changed.
    SelectCode(ComboBoxBrand, brand);
    if (brand == FBrand) return;
    FBrand = brand;
    FillModels();
    // The model list was just refilled for the new brand, so the first model is taken.
    SetModel(0);
    // Garmin gets vendor binary and every other brand gets NMEA; SetProtocol does nothing more if
    // the protocol is unchanged.
    SetProtocol(brand == NavMsgBrand::Garmin ? NavMsgProtocol::VendorBinary : NavMsgProtocol::NMEA);
    // Stop bits change only for a serial port: MLR and Valsat get two, the other brands one.
    if (FPort && FPort->GetKind() == NavMsgPortKind::Serial)
        SetStopBits(brand == NavMsgBrand::MLR || brand == NavMsgBrand::Valsat ? NavMsgLine::StopBitsTwo
                                                                              : NavMsgLine::StopBitsOne);
    // Needed because enabling the protocol combo depends on FBrand being Garmin.
    UpdateStates();
}

void TFormSettingsGPS::SetProtocol(int32_t protocol) {
    SelectCode(ComboBoxProtocol, protocol);
    if (protocol == FProtocol) return;
    FProtocol = protocol;
    // The port list depends on the protocol, since the device manager's USB ports are listed only
    // for vendor binary.
    FillPortList();
    AutoPickPort();
    // Vendor binary resets datum and all line values; NMEA changes only the flow control and keeps
    // baud rate and stop bits.
    if (protocol == NavMsgProtocol::VendorBinary) {
        SetDatum(GeodeticGlobals().DefaultDatum);
        SetBaudRate(9600);
        SetStopBits(NavMsgLine::StopBitsOne);
        SetFlowControl(NavMsgLine::FlowNone);
    } else if (protocol == NavMsgProtocol::NMEA) {
        SetFlowControl(NavMsgLine::FlowXonXoff);
    }
    UpdateStates();
}

void TFormSettingsGPS::SetPort(INavMsgPort *port) {
    FPort = port;
    // -1 when the port is null or not listed; only a listed port gets a description.
    const int index = ListedIndex(FListedPorts, ComboBoxPort, port);
    ComboBoxPort->setCurrentIndex(index);
    const QString description = index >= 0 ? NavMsgPortGetDescription(port) : QString();
    ComboBoxPort->setToolTip(description);
    LabelDescriptionValue->setText(description);
    UpdateStates();
}

void TFormSettingsGPS::FillModels() {
    ComboBoxModel->clear();
    // The model count comes from the current FBrand, so FBrand must be set before this is called.
    const int32_t count = NavMsgGetDeviceModelCount(FBrand);
    for (int32_t model = 0; model < count; ++model)
        ComboBoxModel->addItem(NavMsgDeviceModelToStr(FBrand, model), model);
}

// ---- ports -----------------------------------------------------------------------------------

void TFormSettingsGPS::FillPortList() {
    // Rescanned on every fill so the entries and their lamps match the ports present now.
    FDeviceManager->RescanPorts(1);
    std::vector<INavMsgPort *> ports;
    // Gathered from the last index down; the sort below reorders them, and being stable it keeps
    // this order among equal keys.
    for (int32_t i = FDeviceManager->GetPortCount() - 1; i >= 0; --i) ports.push_back(FDeviceManager->GetPort(i));
    for (int32_t i = 0; i < FDeviceManager->GetOtherPortCount(); ++i) ports.push_back(FDeviceManager->GetOtherPort(i));
    if (FProtocol == NavMsgProtocol::VendorBinary)
        for (int32_t i = FDeviceManager->GetUSBPortCount() - 1; i >= 0; --i)
            ports.push_back(FDeviceManager->GetUSBPort(i));
    // Null ports from the device manager are dropped before anything is listed.
    std::erase(ports, nullptr);
    // Trailing-number order: a port ending in 2 before one ending in 10.
    std::stable_sort(ports.begin(), ports.end(), [](INavMsgPort *a, INavMsgPort *b) {
        return StrCompareByTrailingNumberI(NavMsgPortGetName(a), NavMsgPortGetName(b)) < 0;
    });
    ComboBoxPort->clear();
    FListedPorts.clear();
    for (INavMsgPort *port : ports) {
        // The lamp shows availability at the time of the fill and is not updated afterwards.
        ComboBoxPort->addItem(PortIcon(port->IsAvailable()), NavMsgPortGetName(port), qlonglong(FListedPorts.size()));
        FListedPorts.emplace_back(port);
    }
    // The previous port stays chosen while it is listed; a port gone is no longer ours to use.
    SetPort(FPort && std::find(ports.begin(), ports.end(), FPort.get()) != ports.end() ? FPort.get() : nullptr);
}

void TFormSettingsGPS::PortGone() {
    // Told from the port's end: nothing of the device manager is read here.
    ComboBoxPort->setCurrentIndex(-1);
    ComboBoxPort->setToolTip(QString());
    LabelDescriptionValue->clear();
}

INavMsgPort *TFormSettingsGPS::PortAt(int comboIndex) const {
    return ListedAt(FListedPorts, ComboBoxPort, comboIndex);
}

// Entries whose object is gone are skipped, so the result can be shorter than the combo.
QList<INavMsgPort *> TFormSettingsGPS::ListedPorts() const {
    QList<INavMsgPort *> ports;
    for (int i = 0; i < ComboBoxPort->count(); ++i)
        if (INavMsgPort *port = PortAt(i)) ports.append(port);
    return ports;
}

INavMsgPort *TFormSettingsGPS::PickVendorPort(const QList<INavMsgPort *> &ports) {
    // VendorUSB ranks above Serial, and Serial above any other kind.
    auto rank = [](INavMsgPort *port) {
        switch (port->GetKind()) {
        case NavMsgPortKind::VendorUSB: return 2;
        case NavMsgPortKind::Serial: return 1;
        default: return 0;
        }
    };
    INavMsgPort *best = nullptr;
    for (INavMsgPort *port : ports) {
        if (!port->SupportsProtocol(NavMsgProtocol::VendorBinary)) continue;
        if (!best) {
            best = port;
            continue;
        }
        const bool available = port->IsAvailable(), bestAvailable = best->IsAvailable();
        // Availability counts before rank, and ties keep the earlier port. Example: an available
        // serial port beats an unavailable VendorUSB port, while of two available ports the
        // VendorUSB one wins.
        if ((available && !bestAvailable) || (available == bestAvailable && rank(port) > rank(best))) best = port;
    }
    return best;
}

INavMsgPort *TFormSettingsGPS::PickNMEAPort(const QList<INavMsgPort *> &ports) {
    INavMsgPort *first = nullptr;
    for (INavMsgPort *port : ports) {
        if (!port->SupportsProtocol(NavMsgProtocol::NMEA)) continue;
        // The first available NMEA port is returned at once; if none is available, the first NMEA
        // port at all.
        if (port->IsAvailable()) return port;
        if (!first) first = port;
    }
    return first;
}

void TFormSettingsGPS::AutoPickPort() {
    // A current port that supports the protocol is kept; a protocol other than the two leaves the
    // port unchanged.
    if (FPort && FPort->SupportsProtocol(FProtocol)) return;
    const QList<INavMsgPort *> ports = ListedPorts();
    if (FProtocol == NavMsgProtocol::VendorBinary)
        SetPort(PickVendorPort(ports));
    else if (FProtocol == NavMsgProtocol::NMEA)
        SetPort(PickNMEAPort(ports));
}

void TFormSettingsGPS::RefreshPortList() {
    QString id;
    // The port object may be gone with the rescan; its identifier is read while it is sure
    // to exist.
    if (FPort && FDeviceManager->HasPort(FPort)) id = NavMsgPortGetID(FPort);
    // Whether a port was chosen decides below if a new one is picked at all.
    const bool hadPort = FPort != nullptr;
    // Cleared before the refill so that FillPortList cannot keep an object that the rescan may
    // have replaced.
    SetPort(nullptr);
    FillPortList();
    // With no port before, none is chosen after the refresh.
    if (!hadPort) return;
    int32_t index = -1;
    // Looked up by identifier among the device manager's ports; index stays -1 when the identifier
    // is empty or not found.
    if (!id.isEmpty()) NavMsgPortListFind(FDeviceManager, id, index);
    // The same port is chosen again when found; otherwise one is picked automatically, but only if
    // any ports exist.
    if (index >= 0)
        SetPort(FDeviceManager->GetPortListItem(index));
    else if (FDeviceManager->GetPortListCount() > 0)
        AutoPickPort();
}

// ---- states and texts ------------------------------------------------------------------------

void TFormSettingsGPS::UpdateStates() {
    // Counted on the device manager, not on the combo, which may hold fewer entries.
    const bool hasPorts = FDeviceManager->GetPortListCount() > 0;
    const bool serial = FPort && FPort->GetKind() == NavMsgPortKind::Serial;
    // General settings can change only while the GPS is stopped and there are ports.
    const bool editable = hasPorts && FStopped;
    auto pair = [](QLabel *label, QWidget *control, bool visible, bool enabled) {
        control->setVisible(visible);
        control->setEnabled(enabled);
        label->setVisible(visible);
        label->setEnabled(enabled);
    };
    pair(LabelBrand, ComboBoxBrand, true, editable);
    pair(LabelModel, ComboBoxModel, true, editable);
    // Only Garmin offers a choice of protocol; other brands keep the one SetBrand gave them.
    pair(LabelProtocol, ComboBoxProtocol, true, editable && FBrand == NavMsgBrand::Garmin);
    // The datum only converts incoming positions, so it may change while the GPS runs.
    pair(LabelDatum, ComboBoxDatum, true, hasPorts && FProtocol == NavMsgProtocol::NMEA);
    const bool listed = ComboBoxPort->count() > 0;
    // The port row is hidden while the combo is empty and locked while the GPS runs.
    pair(LabelPort, ComboBoxPort, listed, listed && FStopped);
    LabelDescription->setVisible(hasPorts);
    LabelDescriptionValue->setVisible(hasPorts);
    // Line values are shown only for a serial port and can be edited only when stopped with NMEA;
    // vendor binary keeps the values SetProtocol set.
    const bool lineEditable = FStopped && FProtocol == NavMsgProtocol::NMEA;
    pair(LabelBaudRate, ComboBoxBaudRate, serial, lineEditable);
    pair(LabelStopBits, ComboBoxStopBits, serial, lineEditable);
    pair(LabelFlowcontrol, ComboBoxFlowcontrol, serial, lineEditable);
    // The no-ports notice takes the place of the settings' meaning when the device manager lists
    // nothing.
    PanelInformation->setVisible(!hasPorts);
    ButtonDefault->setEnabled(editable);
    ButtonAutoDetect->setEnabled(editable);
    // A test needs a port to test.
    ButtonTest->setEnabled(editable && FPort);
    ButtonStopGPS->setEnabled(!FStopped);
    // Help is enabled exactly while a hook is set; SetHelpHook with an empty function disables it.
    ButtonHelp->setEnabled(bool(HelpHook()));
}

void TFormSettingsGPS::UpdateTexts() {
    // The title is the same in every language.
    setWindowTitle(QStringLiteral("GPS"));
    PageControl->setTabText(0, LanguageText(SGeneral));
    ButtonOk->setText(LanguageText(KvStr::BtnOK));
    ButtonCancel->setText(LanguageText(KvStr::BtnCancel));
    ButtonHelp->setText(LanguageText(KvStr::BtnHelp) + QStringLiteral(" (F1)"));
    LabelGeneral->setText(LanguageText(SGeneral));
    const QString colon = QStringLiteral(":");
    LabelBrand->setText(LanguageText(SBrand) + colon);
    LabelModel->setText(LanguageText(SModel) + colon);
    LabelProtocol->setText(LanguageText(SProtocol) + colon);
    LabelDatum->setText(LanguageText(SDatum) + colon);
    LabelComm->setText(LanguageText(SCommunication) + QStringLiteral(" "));
    LabelPort->setText(LanguageText(SPort) + colon);
    LabelDescription->setText(LanguageText(SDescription) + colon);
    LabelBaudRate->setText(LanguageText(SBaudrate) + colon);
    LabelStopBits->setText(LanguageText(SStopBits) + colon);
    LabelFlowcontrol->setText(LanguageText(SFlowControl) + colon);
    LabelInformation->setText(LanguageText(SNoPorts));
    ButtonDefault->setText(LanguageText(SDefault));
    ButtonStopGPS->setText(LanguageText(SStopGPS));
    ButtonAutoDetect->setText(LanguageText(SAutodetect));
    ButtonTest->setText(LanguageText(STest));
    LabelFiltering->setText(LanguageText(SFiltering));
    CheckBoxFilter->setText(LanguageText(SFilter));
}

// ---- buttons ---------------------------------------------------------------------------------

void TFormSettingsGPS::ButtonDefaultClick() {
    // The port list is refreshed first; the chosen port stays chosen if it is still listed.
    FillPortList();
    // For any other protocol the refresh is all that happens.
    if (FProtocol != NavMsgProtocol::VendorBinary && FProtocol != NavMsgProtocol::NMEA) return;
    const bool vendor = FProtocol == NavMsgProtocol::VendorBinary;
    SetDatum(GeodeticGlobals().DefaultDatum);
    // Example: vendor binary gives 9600, one stop bit and no flow control; NMEA gives 4800,
    // XonXoff, and two stop bits for MLR or Valsat. Brand, model, protocol and port stay as they
    // are.
    SetBaudRate(vendor ? 9600 : 4800);
    const bool twoStopBits = !vendor && (FBrand == NavMsgBrand::MLR || FBrand == NavMsgBrand::Valsat);
    SetStopBits(twoStopBits ? NavMsgLine::StopBitsTwo : NavMsgLine::StopBitsOne);
    SetFlowControl(vendor ? NavMsgLine::FlowNone : NavMsgLine::FlowXonXoff);
}

void TFormSettingsGPS::ButtonStopGPSClick() {
    if (FStopped) return;
    if (FAction) FAction->trigger();
    // The state is read back from the GPS rather than assumed, so if the connection is still open
    // the dialog stays in its running state; a missing GPS counts as stopped.
    FStopped = !FGPS || FGPS->IsConnected() == 0;
    UpdateStates();
}

void TFormSettingsGPS::ButtonHelpClick() {
    if (HelpHook()) HelpHook()(HelpContext);
}

void TFormSettingsGPS::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_F1) {
        // F1 is taken here even when help is disabled and is not passed on to the base class.
        if (ButtonHelp->isEnabled()) ButtonHelp->click();
        return;
    }
    TFormScaled::keyPressEvent(event);
}

void TFormSettingsGPS::showEvent(QShowEvent *event) {
    TFormScaled::showEvent(event);
    if (!FAutoDetectOnShow) return;
    // Cleared before the call is queued, so a later showing of the same form does not detect
    // again.
    FAutoDetectOnShow = false;
    // Once the dialog is on screen, so that detection shows over it.
    QTimer::singleShot(0, this, [this] { AutoDetect(); });
}

// ---- running ---------------------------------------------------------------------------------

bool TFormSettingsGPS::Execute(bool autoDetectOnShow) {
    FAutoDetectOnShow = autoDetectOnShow;
    // Cleared for each run; the call returns true only when the dialog was accepted and FApplied
    // was set during the run.
    FApplied = false;
    // A prompter, when set, runs the dialog in place of exec(), and its return value counts as the
    // result.
    const int result = Prompter() ? Prompter()(*this) : exec();
    return result == QDialog::Accepted && FApplied;
}

bool TFormSettingsGPS::Execute(QAction *action, INavMsgDeviceManager *deviceManager,
                               INavBoatGPS *gps, bool autoDetectOnShow,
                               const std::function<void(std::function<void()>)> &setRefresh) {
    TFormSettingsGPS form(action, deviceManager, gps);
    // The callback holds form by reference, so it may be called only while this call is running.
    if (setRefresh) setRefresh([&form] { form.RefreshPortList(); });
    // Declared after form, so its destructor runs first on every exit, exceptions included, and
    // hands an empty function to setRefresh; the callback never outlives form.
    struct TClearRefresh {
        const std::function<void(std::function<void()>)> &Set;
        ~TClearRefresh() {
            if (Set) Set({});
        }
    } clear{setRefresh};
    return form.Execute(autoDetectOnShow);
}

TFormSettingsGPS::TPrompter TFormSettingsGPS::SetPrompter(TPrompter prompter) {
    // The previous prompter is returned so the caller can put it back with another SetPrompter
    // call.
    TPrompter previous = std::move(Prompter());
    Prompter() = std::move(prompter);
    return previous;
}

TFormSettingsGPS::THelpHook TFormSettingsGPS::SetHelpHook(THelpHook hook) {
    // As with the prompter, the old hook is returned for restoring; the hook is read again on each
    // UpdateStates and help request.
    THelpHook previous = std::move(HelpHook());
    HelpHook() = std::move(hook);
    return previous;
}
