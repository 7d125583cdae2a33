/*
 * Drives the download wizard from device choice to saved data. The device page picks the receiver
 * kind. The info page connects and shows what the device can send. The progress page fills a
 * separate download database and track list. The waypoints, tracks and properties pages decide
 * what Finish keeps. Device callbacks come through plain functions that turn their data pointer
 * back into the wizard and stop exceptions there. Download blocks while TransferProgress lets
 * events through, so the flags FDownloading, FCloseRequested, FErrorShown and FTransferEnded
 * record what happened during the call, and StartDownload acts on them once it returns.
 */
#include "exchange/FrmGPSDownload.h"

#include "base/dialogs/KvMsgBox.h"
#include "base/kvlib/KvErrors.h"
#include "base/kvlib/KvProgInfo.h"
#include "base/kvlib/KvStrings.h"
#include "base/logbook/KvProgressStage.h"
#include "base/waypoints/KvWaypoints.h"
#include "exchange/FraDataSelect.h"
#include "exchange/FraDownloadProperties.h"
#include "exchange/FraDownloadTimex.h"
#include "exchange/FraTransferGPSInfo.h"
#include "exchange/FraTransferProgress.h"
#include "exchange/FraTransferSelectDevice.h"
#include "exchange/FrmGPSDownloadTexts.h"
#include "exchange/KvMagellan.h"
#include "exchange/TimexApi.h"
#include "navenv/FrmHelp.h"
#include "navenv/MarivoNavEnv.h"

#include <KvLibNav6/KvDeviceErrors.h>
#include <KvLibNav6/KvErrorCodes.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace GPSDownloadText;

namespace {

// Capabilities of a storage-card receiver: every kind both ways.
constexpr uint32_t MagellanCapabilities = 0x77;

// Turns a callback's opaque data pointer back into the wizard; in this file ConnectAsync and
// ProgressStageInit are always given this as that pointer.
TFormGPSDownload *Wizard(void *data) { return static_cast<TFormGPSDownload *>(data); }

// The files of a storage card that did not read, one "file: reason" line each; a long list
// ends with how many more there are, so the box stays on the screen.
QString UnreadFilesText(const QList<TMagellanUnreadFile> &unread, bool noneRead) {
    // Example: 13 unread files give ten "file: reason" lines and one more line carrying 3.
    // noneRead picks the text saying no file was read at all instead of some.
    constexpr qsizetype MaxLines = 10;
    QStringList lines;
    for (qsizetype i = 0; i < unread.size() && i < MaxLines; ++i)
        lines << QStringLiteral("%1: %2").arg(unread[i].File, unread[i].Reason);
    if (unread.size() > MaxLines) lines << LanguageText(SMoreUnreadFiles).arg(unread.size() - MaxLines);
    return LanguageText(noneRead ? SNoStorageFileRead : SUnreadStorageFiles).arg(lines.join(QLatin1Char('\n')));
}

// The device calls back through plain functions; nothing may escape into the library.
template <typename F> void Guarded(F &&f) noexcept {
    try {
        f();
    } catch (const Exception &e) {
        // The error is shown in a box and the callback then returns normally to the device.
        MsgBox(e.Message(), mtError, MsgButtons({mbOK}));
    } catch (const std::exception &e) {
        MsgBox(QString::fromLocal8Bit(e.what()), mtError, MsgButtons({mbOK}));
    }
}

void ConnectedProc(void *data) {
    Guarded([&] { Wizard(data)->DeviceConnected(); });
}
void ErrorProc(void *data, int32_t code) {
    Guarded([&] { Wizard(data)->DeviceError(code); });
}
void PortProc(void *data, INavMsgPort *port, int32_t code, bool openFailed) {
    Guarded([&] { Wizard(data)->PortError(port, code, openFailed); });
}
void ProgressProcOf(void *data, TProgressEx *progress) {
    // A report without a status never reaches TransferProgress.
    if (progress && progress->Status)
        Guarded([&] { Wizard(data)->TransferProgress(*progress->Status); });
}

}  // namespace

TFormGPSDownload::TFormGPSDownload(TMarivoNavEnv &env, INavMsgGPSDevice *device, QWidget *owner)
    : TFormScaled(owner), FEnv(env), FDevice(device),
      FSelectedWaypoints(WptWaypointListCreate(0)), FSelectedRoutes(WptRouteListCreate(0)),
      FTracks(NavTrackListCreate(0)), FTrackFolder(env.TracksFolder) {
    setObjectName(QStringLiteral("FormGPSDownload"));
    int32_t err = 0;
    // The downloaded data goes into its own manager, built like the user database's, so nothing
    // reaches the user database before Finish merges it; a failure here is raised as an exception
    // from the constructor.
    FDownloadManager.reset(
        CreateWptManagerLike(env.UserDatabase->GetManager(), nullptr, nullptr, nullptr, nullptr, err));
    RaiseIfError(err, QString());
    FDownloadDatabase = WptManagerNewDatabase(FDownloadManager.get(), QStringLiteral("Downloaded data"));
    FTracks->SetOwnsObjects(true);

    setWindowTitle(LanguageText(SCaption));
    resize(560, 470);
    auto *layout = new QVBoxLayout(this);
    PanelContents = new QWidget(this);
    auto *contents = new QVBoxLayout(PanelContents);
    contents->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PanelContents, 1);
    auto *buttons = new QHBoxLayout;
    ButtonHelp = new QPushButton(LanguageText(SHelp), this);
    ButtonPrev = new QPushButton(LanguageText(SPrev), this);
    ButtonNext = new QPushButton(LanguageText(SNext), this);
    ButtonClose = new QPushButton(LanguageText(SClose), this);
    buttons->addWidget(ButtonHelp);
    buttons->addStretch(1);
    for (QPushButton *b : {ButtonPrev, ButtonNext, ButtonClose}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(ButtonPrev, &QPushButton::clicked, this, [this] { PrevClick(); });
    connect(ButtonNext, &QPushButton::clicked, this, [this] { NextClick(); });
    // Close goes through the overridden reject, so during a download it only asks the device to
    // stop.
    connect(ButtonClose, &QPushButton::clicked, this, [this] { reject(); });
    connect(ButtonHelp, &QPushButton::clicked, this, [] { GetHelpManager().ShowHelpContext(HelpContext); });

    FrameDataSelect = TFrameDataSelect::Create(FDownloadDatabase, env.UserDatabase, LanguageText(SUserDatabase),
                                               2, env.UnitDistanceSmall);
    FrameDataSelectOther =
        new TFrameDataSelectOther(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &FTrackItems, 2);
    FrameDataSelectOther->SetKinds(DataSelectOtherKind::Tracks);
    FrameGPSInfo = new TFrameTransferGPSInfo(2);
    FrameProgress = new TFrameTransferProgress(2);
    // The properties page fetches env.UserDatabase on every call instead of keeping the pointer,
    // since the database may be reopened while the wizard is open.
    FrameProperties = new TFrameDownloadProperties(nullptr, [&env] { return env.UserDatabase; });
    FrameSelectDevice = new TFrameTransferSelectDevice(2, FDevice);
    // The data-recorder choice is added only when TimexAvailable finds both driver entries.
    if (TimexAvailable()) FrameSelectDevice->UpdateChoices(true);
    FrameTimex = new TFrameDownloadTimex();
    for (QWidget *page : std::initializer_list<QWidget *>{FrameDataSelect, FrameDataSelectOther, FrameGPSInfo,
                                                          FrameProgress, FrameProperties, FrameSelectDevice,
                                                          FrameTimex})
        page->hide();
    // Start runs from the event loop after construction, so a single device choice can skip
    // straight to connecting once the dialog is up; a throw there becomes a message box.
    QTimer::singleShot(0, this, [this] { Guarded([this] { Start(); }); });
}

TFormGPSDownload::~TFormGPSDownload() {
    if (FDevice && FDevice->IsConnected()) FDevice->Disconnect();
    // The selection pages drop their rows first: the rows point at data items and downloaded
    // objects that the members free after this body.
    FrameDataSelect->ClearAll();
    FrameDataSelectOther->ClearAll();
    // The pages go before the objects their rows point to.
    for (QWidget *page : std::initializer_list<QWidget *>{FrameDataSelect, FrameDataSelectOther, FrameGPSInfo,
                                                          FrameProgress, FrameProperties, FrameSelectDevice,
                                                          FrameTimex})
        delete page;
}

bool TFormGPSDownload::TimexAvailable() {
    const TLoggerDriver &d = TimexDriver();
    // Both are function entries of the driver; each must be set, since the wizard connects and
    // then reads.
    return d.ConnectToDevice && d.GetDeviceData;
}

bool TFormGPSDownload::HasObjects() const {
    // Counts what arrived in the download database, not what the user has ticked.
    return FDownloadDatabase->GetObjectCount() > 0 || FDownloadDatabase->GetRouteCount() > 0;
}
bool TFormGPSDownload::HasTracks() const { return FTracks->GetCount() > 0; }

void TFormGPSDownload::SetButtons(bool prev, bool next, bool close, bool finish) {
    ButtonPrev->setEnabled(prev);
    ButtonNext->setEnabled(next);
    ButtonClose->setEnabled(close);
    // finish only changes Next's label to Finish; what Next does still depends on the page.
    ButtonNext->setText(LanguageText(finish ? SFinish : SNext));
}

void TFormGPSDownload::Start() {
    // With one device choice the device page is never shown and DeviceNext runs at once.
    if (FrameSelectDevice->IsSingleChoice())
        DeviceNext();
    else
        ShowPage(PageDevice);
}

void TFormGPSDownload::ShowPage(int page) {
    QWidget *pages[] = {FrameDataSelect, FrameDataSelectOther, FrameGPSInfo, FrameProgress,
                        FrameProperties, FrameSelectDevice, FrameTimex};
    // Every page is hidden and detached first, so the panel's layout only ever holds the new page.
    for (QWidget *p : pages) {
        p->hide();
        p->setParent(nullptr);
    }
    FPage = page;
    // The array follows the Page enum's order, so page indexes it directly: PageProgress, 3, picks
    // FrameProgress.
    QWidget *frame = pages[page];
    frame->setParent(PanelContents);
    PanelContents->layout()->addWidget(frame);
    frame->show();
    // Runs after the page is shown; for PageProgress it starts the download, so the whole blocking
    // download happens inside this call.
    SetUpPage(page);
}

void TFormGPSDownload::SetUpPage(int page) {
    switch (page) {
    case PageWaypoints: {
        FrameDataSelect->ShowProximityColumn(FrameGPSInfo->CheckBoxPrx->isChecked());
        uint8_t kinds = 0;
        // Proximity waypoints count as waypoints: ticking either box offers waypoints, and the
        // proximity box also shows their column.
        if (FrameGPSInfo->CheckBoxWpt->isChecked() || FrameGPSInfo->CheckBoxPrx->isChecked())
            kinds |= DataSelectKind::Waypoints;
        if (FrameGPSInfo->CheckBoxRte->isChecked()) kinds |= DataSelectKind::Routes;
        FrameDataSelect->SetKinds(kinds);
        SetButtons(true, true, true);
        break;
    }
    case PageTracks:
        FrameDataSelectOther->Refresh();
        SetButtons(true, true, true);
        break;
    case PageInfo:
        // The buttons stay off while connecting; the connect, error and port callbacks turn them
        // back on.
        SetButtons(false, false, false);
        if (FMagellanDevice) {
            // A storage card needs no connection: its info is shown at once with fixed
            // capabilities.
            FrameGPSInfo->ShowDeviceInfo(FMagellanDevice, nullptr, MagellanCapabilities);
            SetButtons(!FrameSelectDevice->IsSingleChoice(), true, true);
        } else if (DeviceGone()) {
            return;
        } else if (!FDevice->IsConnected()) {
            ButtonClose->setEnabled(true);
            FDevice->ConnectAsync(ConnectedProc, this, ErrorProc, this, PortProc, this);
        } else {
            // An already connected device, as after Prev from the waypoints page, shows its info
            // without reconnecting.
            DeviceConnected();
        }
        break;
    case PageProgress:
        StartDownload();
        break;
    case PageProperties: {
        // The selection is gathered here so that each part of the properties page is enabled only
        // when its kind is on and something of that kind is ticked.
        FillSelection();
        const uint8_t kinds = FrameDataSelect->Kinds();
        FrameProperties->SetWaypointPartEnabled((kinds & DataSelectKind::Waypoints) &&
                                                FSelectedWaypoints->GetCount() > 0);
        FrameProperties->SetRoutePartEnabled((kinds & DataSelectKind::Routes) && FSelectedRoutes->GetCount() > 0);
        SetButtons(true, true, true, true);
        break;
    }
    case PageDevice:
        SetButtons(false, FrameSelectDevice->HasChoices(), true);
        break;
    default:
        // Reached by PageTimex, where Next reads Finish.
        SetButtons(false, true, true, true);
        break;
    }
}

void TFormGPSDownload::FillSelection() {
    FSelectedWaypoints->Clear();
    FSelectedRoutes->Clear();
    FrameDataSelect->GetSelection(nullptr, FSelectedWaypoints.get(), FSelectedRoutes.get(), nullptr, nullptr);
}

void TFormGPSDownload::NextClick() {
    switch (FPage) {
    case PageWaypoints:
        // Tracks come after waypoints when any arrived; without tracks the selection must pass
        // validation before the properties page.
        if (HasTracks())
            ShowPage(PageTracks);
        else if (FrameDataSelect->ValidateSelection(true))
            ShowPage(PageProperties);
        break;
    case PageTracks:
        // Properties come next only when waypoints or routes arrived and their selection is valid;
        // a download of only tracks finishes straight from here once a track is ticked.
        if (HasObjects() && FrameDataSelect->ValidateSelection(false))
            ShowPage(PageProperties);
        else if (HasTracks() && FrameDataSelectOther->HasSelection())
            Finish();
        break;
    case PageInfo:
        if (FrameGPSInfo->Validate()) ShowPage(PageProgress);
        break;
    case PageProgress:
        // Next on the progress page only asks the device to stop; the download's own return leads
        // on through DownloadEnded. A storage card has no device and gives 0 here.
        FStopReason = StopNext;
        if (const int32_t err = FDevice ? FDevice->StopTransfer() : 0) {
            MsgBox(ErrorToStrA(err), mtError, MsgButtons({mbOK}));
            CloseWizard();
        }
        break;
    case PageProperties:
        if (FrameProperties->Validate()) Finish();
        break;
    case PageDevice:
        DeviceNext();
        break;
    case PageTimex:
        TimexFinish();
        break;
    default:
        break;
    }
}

void TFormGPSDownload::PrevClick() {
    switch (FPage) {
    case PageWaypoints:
        ShowPage(PageInfo);
        break;
    case PageTracks:
        ShowPage(HasObjects() ? PageWaypoints : PageInfo);
        break;
    case PageInfo:
        // Disconnecting means a new device choice starts from an unconnected device.
        if (FDevice && FDevice->IsConnected()) FDevice->Disconnect();
        ShowPage(PageDevice);
        break;
    case PageProgress:
        // StopPrev makes DownloadEnded go back to the info page instead of showing the data.
        FStopReason = StopPrev;
        if (const int32_t err = FDevice ? FDevice->StopTransfer() : 0) {
            MsgBox(ErrorToStrA(err), mtError, MsgButtons({mbOK}));
            CloseWizard();
        }
        break;
    case PageProperties:
        ShowPage(HasTracks() ? PageTracks : PageWaypoints);
        break;
    case PageTimex:
        ShowPage(PageDevice);
        break;
    default:
        break;
    }
}

void TFormGPSDownload::DeviceNext() {
    FMagellanDevice = FrameSelectDevice->GetSelectedMagellanDevice();
    // Reset so ChosenModel reads 0 unless choice 1 sets a model.
    FChosenModel = 0;
    const int choice = FrameSelectDevice->GetChoice();
    // Choices 0 and 1 use the lent transfer device, so a vanished device ends the wizard here; a
    // storage card and the data recorder do not need it.
    if ((choice == 0 || choice == 1) && DeviceGone()) return;
    switch (choice) {
    case 0: {
        if (FrameSelectDevice->NeedsGarminProtocol()) {
            int32_t err = 0;
            FDevice->SetProtocol(NavMsgProtocol::VendorBinary, err);
            if (err == 0) {
                TNavPtr<INavMsgCommPortSettings> line(NavMsgCommPortSettingsCreate());
                // The port gets 9600 baud and 8 data bits; any failure below leaves the user on
                // the device page.
                line->SetBaudRate(9600);
                line->SetFlowControl(0);
                line->SetParity(0);
                line->SetStopBits(0);
                line->SetDataBits(8);
                INavMsgPort *port = FDevice->GetPort();
                // A missing port becomes KvErr::NoGPSPort so the same message box reports it.
                err = port ? port->ApplySettings(line.get()) : KvErr::NoGPSPort;
            }
            if (err != 0) {
                MsgBox(ErrorToStrA(err), mtError, MsgButtons({mbOK}));
                return;
            }
        }
        ShowPage(PageInfo);
        break;
    }
    case 1:
        FChosenModel = FrameSelectDevice->GetSelectedModel();
        FDevice->SetBrandModel(FDevice->GetBrand(), FChosenModel);
        ShowPage(PageInfo);
        break;
    case 2:
        if (FMagellanDevice)
            ShowPage(PageInfo);
        else
            MsgBox(LanguageText(SNoMagellanDrive), mtInformation, MsgButtons({mbOK}));
        break;
    default:
        // The data recorder is connected and read before its page is shown; if that fails the
        // device page stays.
        if (FrameTimex->ConnectAndRead()) ShowPage(PageTimex);
        break;
    }
}

void TFormGPSDownload::DeviceConnected() {
    // A connect callback may arrive after the lent device has gone.
    if (DeviceGone()) return;
    int32_t err = 0;
    FCapabilities = FDevice->GetCapabilities(err);
    if (err != 0) {
        MsgBox(ErrorToStrA(err), mtError, MsgButtons({mbOK}));
        CloseWizard();
        return;
    }
    // A device that can send nothing ends the wizard instead of offering an info page with nothing
    // to request.
    if (!(FCapabilities & NavMsgTransfer::CanDownloadAny)) {
        MsgBox(LanguageText(SNoDownload), mtInformation, MsgButtons({mbOK}));
        CloseWizard();
        return;
    }
    FrameGPSInfo->ShowDeviceInfo(nullptr, FDevice, FCapabilities);
    // Prev is enabled only when there was a device page to go back to.
    SetButtons(!FrameSelectDevice->IsSingleChoice(), true, true);
}

void TFormGPSDownload::DeviceError(int32_t code) {
    // 0 is not an error; not-connected gets its own box, other codes are shown on the info page
    // with the device's text. Either way only Close stays on.
    if (code == 0) return;
    if (code != KvErr::GPSNotConnected) {
        if (FPage != PageInfo) ShowPage(PageInfo);
        FrameGPSInfo->ShowCommError(code, FDevice ? StrWToWide(NavMsgGPSDeviceGetErrorText(FDevice)) : QString());
    } else {
        MsgBox(ErrorToStrA(code), mtError, MsgButtons({mbOK}));
    }
    SetButtons(false, false, true);
}

void TFormGPSDownload::PortError(INavMsgPort *port, int32_t code, bool openFailed) {
    if (FPage != PageInfo) ShowPage(PageInfo);
    FrameGPSInfo->ShowPortError(port, code, openFailed);
    SetButtons(false, false, true);
}

bool TFormGPSDownload::DeviceGone() {
    // False while FDevice still points at a device; otherwise the user is told and the wizard
    // closes.
    if (FDevice) return false;
    MsgBox(LanguageText(SDeviceGone), mtError, MsgButtons({mbOK}));
    CloseWizard();
    return true;
}

void TFormGPSDownload::CloseWizard() {
    // During a download this only marks the request and asks the device to stop; StartDownload
    // sees FCloseRequested once Download returns and calls here again, then with FDownloading off.
    if (FDownloading) {
        FCloseRequested = true;
        if (FDevice) FDevice->StopTransfer();
        return;
    }
    // Not from inside the caller's own stack frame: the wizard may be in a device callback.
    QTimer::singleShot(0, this, [this] { done(QDialog::Rejected); });
}

void TFormGPSDownload::reject() {
    // Escape and Close reach here too, so a running download is stopped, not left under a
    // destroyed dialog.
    if (FDownloading) {
        CloseWizard();
        return;
    }
    if (FDevice && FDevice->IsConnected()) FDevice->Disconnect();
    TFormScaled::reject();
}

void TFormGPSDownload::StartDownload() {
    FStopReason = StopNone;
    int32_t err = 0;
    // Earlier results and the rows that point at them are cleared, so a download repeated after
    // Prev starts empty.
    FDownloadDatabase->Clear(err);
    FrameDataSelect->ClearAll();
    FrameDataSelectOther->ClearAll();
    // The buttons stay on during the download so that Prev, Next and Close can ask for a stop
    // while events are let through.
    SetButtons(true, true, true);
    const uint32_t flags = FrameGPSInfo->RequestFlags();
    FProgress = TProgressEx();
    ProgressStageInit(&FProgress, 0, 0, ProgressProcOf, this, 1.0f);
    FTracks->Clear();
    if (FMagellanDevice) {
        QList<TMagellanUnreadFile> unread;
        const int32_t readErr = MagellanReadData(FMagellanDevice->Drive, FDownloadDatabase, flags, FTracks.get(), &unread);
        if (!unread.isEmpty()) {
            // The list of unread files comes before the read's error; DeviceDataLayout alone gets
            // the older-files text. Any error returns to the info page, even when some files were
            // read.
            MsgBox(UnreadFilesText(unread, readErr != KvErr::Ok), mtError, MsgButtons({mbOK}));
        } else if (readErr) {
            MsgBox(readErr == KvErr::DeviceDataLayout ? LanguageText(SOlderStorageFiles) : ErrorToStrA(readErr),
                   mtError, MsgButtons({mbOK}));
        }
        if (readErr) {
            ShowPage(PageInfo);
            return;
        }
        FrameDataSelect->RefreshAll();
        BuildTrackItems();
        ShowPage(PageWaypoints);
        return;
    }
    FDownloading = true;
    // The flags are reset before the blocking call; the progress callbacks set them while Download
    // runs.
    FCloseRequested = false;
    FErrorShown = false;
    FTransferEnded = false;
    if (DeviceGone()) return;
    err = FDevice->Download(FDownloadDatabase, FTracks.get(), flags, &FProgress);
    FDownloading = false;
    // After the return a close request comes first, then an error already shown by
    // TransferProgress; only then does a reported end lead to DownloadEnded with the result.
    if (FCloseRequested) {
        CloseWizard();
        return;
    }
    if (FErrorShown) return;
    if (FTransferEnded) {
        DownloadEnded(err);
    } else if (err != 0) {
        MsgBox(TransferErrorText(err), mtError, MsgButtons({mbOK}));
        CloseWizard();
    }
}

void TFormGPSDownload::TransferProgress(const TNavMsgTransferStatus &status) {
    // Once a close is requested, later reports are ignored so no page or box opens under a closing
    // dialog.
    if (FCloseRequested) return;
    if (status.Error != 0) {
        // Set first so StartDownload does not report this error a second time after Download
        // returns.
        FErrorShown = true;
        if (status.Error >= KvErr::PortFirst && status.Error <= KvErr::PortLast) {
            // The port went away under the download: say so where port problems are shown.
            PortError(FDevice->GetPort(), status.Error, false);
            return;
        }
        MsgBox(TransferErrorText(status.Error), mtError, MsgButtons({mbOK}));
        CloseWizard();
        return;
    }
    FrameProgress->UpdateProgress(status, FDevice);
    // What follows the end waits for the device to return, with its verdict on the data.
    if (status.Stage == NavMsgTransfer::StageFinished) {
        FTransferEnded = true;
        return;
    }
    // The device blocks while it reads: let the user's clicks and the screen through.
    QCoreApplication::processEvents();
}

QString TFormGPSDownload::TransferErrorText(int32_t code) {
    // The order is the device's own text, then the not-responding text with the program's title,
    // then the unknown-layout text, then the generic text for the code.
    const QString detail = StrWToWide(NavMsgGPSDeviceGetErrorText(FDevice));
    if (!detail.isEmpty()) return detail;
    if (code == KvErr::GPSSilent) return LanguageText(SNotResponding).arg(ProgInfoGetTitle());
    if (code == KvErr::DeviceDataLayout) return LanguageText(SUnknownLayout);
    return ErrorToStrA(code);
}

void TFormGPSDownload::DownloadEnded(int32_t result) {
    if (FStopReason == StopPrev) {
        ShowPage(PageInfo);
        return;
    }
    // The device kept what arrived complete and says whether anything was damaged or cut
    // off: the user hears of it once and keeps the rest.
    const bool damaged = result == KvErr::PortChecksum || result == KvErr::PortProtocol ||
                         result == KvErr::DeviceRecordUnreadable;
    if (result != 0 && !damaged) {
        MsgBox(TransferErrorText(result), mtError, MsgButtons({mbOK}));
        CloseWizard();
        return;
    }
    FrameDataSelect->RefreshAll();
    BuildTrackItems();
    if (damaged) {
        // The receiver's records name what was left out; the sentences' damage has no names.
        const QString detail = StrWToWide(NavMsgGPSDeviceGetErrorText(FDevice));
        MsgBox(detail.isEmpty() ? LanguageText(SDamaged) : detail, mtWarning, MsgButtons({mbOK}));
    }
    if (HasObjects()) {
        ShowPage(PageWaypoints);
    } else if (HasTracks()) {
        ShowPage(PageTracks);
    } else {
        // When the damage warning was already shown, a second box for no data would only repeat
        // it.
        if (!damaged) MsgBox(LanguageText(SNoData), mtCustom, MsgButtons({mbOK}));
        CloseWizard();
    }
}

void TFormGPSDownload::BuildTrackItems() {
    // The page drops its rows before FTrackItemsOwned frees the items they point at; each item
    // carries the track's name and the track, which the track list owns.
    FrameDataSelectOther->ClearAll();
    FTrackItems.Clear();
    FTrackItemsOwned.clear();
    for (int32_t i = 0; i < FTracks->GetCount(); ++i) {
        auto *track = static_cast<INavTrack *>(FTracks->GetItem(i));
        FTrackItemsOwned.push_back(std::make_unique<TDataItem>(QString(), NavTrackGetName(track), track, 0));
        FTrackItems.Add(FTrackItemsOwned.back().get());
    }
    FrameDataSelectOther->Refresh();
}
