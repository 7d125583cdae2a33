/*
 * Builds and refreshes one port's row in the detection dialog from its detect job. UpdateFromJob
 * polls the job's state, progress and settings and maps them to a row state. SetRowState stores
 * that state, and ApplyRowState rewrites the texts and visibility for it. ShowSettings fills the
 * protocol, baud rate and stop-bit labels. The row state is cached in FRowState, so the state
 * texts are rewritten only when it changes, while progress and the settings being tried are
 * refreshed on every poll. UpdateFromJob and ApplyRowState return at once once the kept job has
 * gone, leaving the last texts in place.
 */
#include "exchange/FraAutoDetectProgress.h"

#include "base/kvlib/KvErrors.h"
#include "base/units/KvNavMsgDevices.h"
#include "exchange/FrmAutoDetectTexts.h"
#include "exchange/FrmSettingsGPSTexts.h"

#include <KvLibNav6/KvErrorCodes.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <cmath>

using namespace AutoDetectText;

namespace {

// Port failures of the job's own (0x3000D: the line values were refused).
constexpr int32_t DetectInvalidSettings = 0x3000D;

}  // namespace

// The port's missing, busy and unopenable cases and the job's refused line values get dialog
// texts; every other code falls back to the general error text.
QString DetectErrorToStr(int32_t error) {
    switch (error) {
    case KvErr::PortNotFound: return LanguageText(SPortMissing);
    case KvErr::PortBusy: return LanguageText(SPortInUse);
    case KvErr::PortOpen: return LanguageText(SPortCannotOpen);
    case DetectInvalidSettings: return LanguageText(SPortSettings);
    default: return ErrorToStrA(error);
    }
}

// Brand numbers 1 to 4 get a display name, 1 being the generic NMEA text; zero, negative and
// larger values give the unknown text.
QString DetectBrandToStr(int32_t brand) {
    switch (brand) {
    case 1: return LanguageText(SGenericNMEA);
    case 2: return QStringLiteral("Furuno");
    case 3: return QStringLiteral("Garmin");
    case 4: return QStringLiteral("Magellan");
    default: return LanguageText(SUnknown);
    }
}

TFrameAutoDetectProgress::TFrameAutoDetectProgress(QWidget *owner, INavMsgDetectJob *job)
    : TFrameScaled(owner), LabelName(new QLabel(this)), LabelState(new QLabel(this)),
      LabelError(new QLabel(this)), ProgressBar(new QProgressBar(this)),
      LabelComProtocol(new QLabel(this)), LabelComBaudrate(new QLabel(this)),
      LabelComStopBits(new QLabel(this)), FJob(job) {
    QFont name = LabelName->font();
    name.setBold(true);
    name.setPixelSize(13);
    LabelName->setFont(name);
    QFont bold = LabelError->font();
    bold.setBold(true);
    LabelError->setFont(bold);
    // UpdateFromJob scales the job's progress by 100 before setting it, so this range is in
    // percent.
    ProgressBar->setRange(0, 100);
    ProgressBar->setTextVisible(false);
    ProgressBar->setMaximumHeight(14);
    LabelComBaudrate->setAlignment(Qt::AlignCenter);
    LabelComStopBits->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setFixedHeight(RowHeight);

    auto *status = new QWidget(this);
    auto *stack = new QStackedLayout(status);
    // StackAll puts the bar and the error label in one slot; ApplyRowState shows the error in
    // states 2 and 4 and the bar in 0, 1 and 5, so at most one is visible and state 3 shows
    // neither.
    stack->setStackingMode(QStackedLayout::StackAll);
    stack->addWidget(ProgressBar);
    stack->addWidget(LabelError);
    auto *line = new QHBoxLayout;
    line->addWidget(LabelComProtocol, 1);
    line->addWidget(LabelComBaudrate, 1);
    line->addWidget(LabelComStopBits, 1);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 4, 8, 4);
    column->setSpacing(2);
    column->addWidget(LabelName);
    column->addWidget(LabelState);
    column->addWidget(status);
    column->addLayout(line);

    // The job must not be null here, as its port is read directly; the name is kept so the row
    // still shows it after the job goes.
    FPortName = NavMsgPortGetName(job->GetPort());
    LabelName->setText(FPortName);
    // SetRowState skips an unchanged state and FRowState starts at 0, so state 0's texts are
    // applied directly before UpdateFromJob catches up with the job.
    ApplyRowState();
    UpdateFromJob();
}

QString TFrameAutoDetectProgress::GetPortName() const {
    return FPortName;
}

void TFrameAutoDetectProgress::UpdateFromJob() {
    if (!FJob) return;
    const int32_t state = FJob->GetState();
    // Job state 0 means the job has ended: found settings give row 5 when a position was seen,
    // else 4; without them a non-zero error gives 2, else 3. Job state 3 gives row 1, states 1 and
    // 2 give row 0, and other values change nothing.
    if (state == 0) {
        if (FJob->GetFoundSettings())
            SetRowState((FJob->GetFlags() & NavMsgDetectFlag::PositionSeen) ? 5 : 4);
        else
            SetRowState(FJob->GetError() != 0 ? 2 : 3);
    } else if (state >= 1 && state <= 3) {
        // Rounded to the nearest percent, e.g. a progress of 0.426 gives 43.
        ProgressBar->setValue(int(std::lround(double(FJob->GetProgress()) * 100.0)));
        // The settings being tried change during probing without a state change, so they are shown
        // on every poll.
        ShowSettings(FJob->GetCurrentSettings(), FJob->GetPort()->GetKind());
        SetRowState(state == 3 ? 1 : 0);
    }
}

void TFrameAutoDetectProgress::SetRowState(TAutoDetectRowState state) {
    if (state == FRowState) return;
    FRowState = state;
    ApplyRowState();
}

void TFrameAutoDetectProgress::ApplyRowState() {
    if (!FJob) return;
    const bool test = FJob->IsTest();
    const int32_t kind = FJob->GetPort()->GetKind();
    // The job's device name is preferred; an empty one falls back to the brand's text, and either
    // is wrapped in double quotes.
    auto deviceName = [this] {
        QString name = NavMsgDetectGetDeviceName(FJob);
        if (name.isEmpty()) name = DetectBrandToStr(FJob->GetBrand());
        return QStringLiteral("\"") + name + QStringLiteral("\"");
    };
    switch (FRowState) {
    case 0: LabelState->setText(LanguageText(test ? STestingPort : SDetectingPort)); break;
    case 1: LabelState->setText(LanguageText(test ? STestingType : SDetectingType)); break;
    case 2:
    case 3:
        ShowSettings(nullptr, kind);
        LabelState->setText(LanguageText(SNoGPSFound));
        // Only state 2 carries an error text; state 3 clears it, and the label is hidden below in
        // both cases except 2.
        LabelError->setText(FRowState == 2 ? DetectErrorToStr(FJob->GetError()) : QString());
        break;
    case 4: {
        INavMsgDetectSettings *found = FJob->GetFoundSettings();
        ShowSettings(found, kind);
        LabelState->setText(LanguageText(SDeviceFound) + deviceName());
        // found may be null here, in which case the NMEA text is chosen.
        const bool vendor = found && found->GetProtocol() == NavMsgProtocol::VendorBinary;
        LabelError->setText(LanguageText(vendor ? SVendorNoPositions : SNoNMEAPositions));
        break;
    }
    case 5:
        ShowSettings(FJob->GetFoundSettings(), kind);
        LabelState->setText(LanguageText(SGPSFound) + deviceName());
        // The last polled progress may be below 100, so a found GPS fills the bar.
        ProgressBar->setValue(100);
        break;
    default: break;
    }
    const bool errorShown = FRowState == 2 || FRowState == 4;
    LabelError->setVisible(errorShown);
    ProgressBar->setVisible(FRowState == 0 || FRowState == 1 || FRowState == 5);
}

void TFrameAutoDetectProgress::ShowSettings(INavMsgDetectSettings *set, int32_t portKind) {
    using namespace SettingsGPSText;
    // Baud rate and stop bits need both settings and a serial port; other port kinds show the
    // protocol alone. A protocol other than the two below leaves the protocol label's previous
    // text.
    const bool serial = set && portKind == NavMsgPortKind::Serial;
    if (set) {
        if (set->GetProtocol() == NavMsgProtocol::VendorBinary)
            LabelComProtocol->setText(LanguageText(SProtocol) + QStringLiteral(": Garmin"));
        else if (set->GetProtocol() == NavMsgProtocol::NMEA)
            LabelComProtocol->setText(LanguageText(SProtocol) + QStringLiteral(": NMEA"));
    }
    if (serial) {
        INavMsgCommPortSettings *line = set->GetPortSettings();
        LabelComBaudrate->setText(LanguageText(SBaudrate) + QStringLiteral(": ") +
                                  QString::number(line->GetBaudRate()));
        LabelComStopBits->setText(LanguageText(SStopBits) +
                                  (line->GetStopBits() == NavMsgLine::StopBitsTwo ? QStringLiteral(": 2")
                                                                                  : QStringLiteral(": 1")));
    }
    LabelComProtocol->setVisible(set != nullptr);
    LabelComBaudrate->setVisible(serial);
    LabelComStopBits->setVisible(serial);
}

void TFrameAutoDetectProgress::SetActive(bool active) {
    if (active == FActive) return;
    FActive = active;
    // A disabled label draws in the current palette's disabled text colour, day or night.
    for (QLabel *label : {LabelName, LabelState, LabelError, LabelComProtocol, LabelComBaudrate, LabelComStopBits})
        label->setEnabled(active);
}

void TFrameAutoDetectProgress::paintEvent(QPaintEvent *event) {
    TFrameScaled::paintEvent(event);
    // A dotted separator across the bottom of the row.
    QPainter painter(this);
    // Every second pixel along the bottom pixel row is drawn in the palette's Button colour.
    painter.setPen(palette().color(QPalette::Button));
    const int y = height() - 1;
    for (int x = 0; x < width(); x += 2) painter.drawPoint(x, y);
}
