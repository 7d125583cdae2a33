/*
 * Shows one GPS communication problem at a time in a non-modal box that stays on top. SetMessage
 * stores the kind, port name, error code and seconds. FormatMessage turns them into the text from
 * MessageText, picks the warning or error icon, shows or hides the "Close communication" row and
 * sizes the window. ShowError and ShowNoPosition store a message and bring the box up again over
 * any modal dialog. Each button stores its choice in Choice and ends the dialog with done(), whose
 * finished signal calls OnClose. showEvent sets Choice back to ChoiceClose every time the box
 * appears, and a language change formats the captions and the message again.
 */
#include "exchange/FrmMsgGPSSingleError.h"

#include "base/dialogs/KvMsgBox.h"
#include "base/dialogs/KvMsgIcons.h"
#include "base/graphics/KvNightScreen.h"
#include "base/kvlib/KvErrors.h"
#include "base/kvlib/KvProgInfo.h"
#include "base/texts/KvStr.h"
#include "exchange/FrmMsgGPSSingleErrorTexts.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace GPSErrorText;

namespace {

// Unscaled width; FormatMessage scales it and the two panel heights with the screen dpi each time
// it lays the box out.
constexpr int ClientWidth = 517;
constexpr int RowHeight = 50;         // the bottom panel with only its "Detect GPS" row
constexpr int TwoRowsHeight = 109;    // ... and the "Close communication" row

// %1, %2 and %3 filled in one pass, so an argument that holds a "%" stays as it is.
QString Fill(const QString &text, const QString &a1, const QString &a2, const QString &a3) {
    // Walks the text once. A "%" followed by 1, 2 or 3 is replaced by that argument and both
    // characters are skipped; any other "%", including a last one, is copied. Example: "%1 at %2
    // 50%" with "Nav", "COM3" gives "Nav at COM3 50%", and an argument "5%2" is not expanded
    // again.
    QString out;
    // Only a size estimate: the placeholders removed make the result a little shorter than this.
    out.reserve(text.size() + a1.size() + a2.size() + a3.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('%') && i + 1 < text.size()) {
            const QChar n = text[i + 1];
            if (n == QLatin1Char('1') || n == QLatin1Char('2') || n == QLatin1Char('3')) {
                out += n == QLatin1Char('1') ? a1 : n == QLatin1Char('2') ? a2 : a3;
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// "Please check if:" and its lines; the NMEA list asks for the position sentences too.
QString CheckList(bool nmea, const TLanguageStrings &protocolLine) {
    // With nmea set the result is a blank line, the intro, then the connected, switched-on,
    // protocol, sentences and settings lines, each after "\n  - "; without nmea the sentences line
    // is left out.
    const QString item = QStringLiteral("\n  - ");
    QString list = QStringLiteral("\n\n") + LanguageText(SCheckIntro) + item + LanguageText(SCheckConnected) +
                   item + LanguageText(SCheckSwitchedOn) + item + LanguageText(protocolLine);
    if (nmea) list += item + LanguageText(SCheckSentences);
    return list + item + LanguageText(SCheckSettings);
}

}  // namespace

TFormMsgGPSSingleError::TFormMsgGPSSingleError(QWidget *owner)
    : TFormScaled(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                             Qt::WindowCloseButtonHint) {
    PageControl = new QTabWidget(this);
    // One page only, so the tab bar is hidden and the page fills the box.
    PageControl->tabBar()->hide();
    TabSheetError = new QWidget(PageControl);
    PageControl->addTab(TabSheetError, QString());
    PanelImage = new QWidget(TabSheetError);
    ImageError = new QLabel(PanelImage);
    ImageError->setPixmap(MsgIconLoad(mtError, true, 32));
    ImageWarning = new QLabel(PanelImage);
    ImageWarning->setPixmap(MsgIconLoad(mtWarning, true, 32));
    auto *images = new QVBoxLayout(PanelImage);
    images->setContentsMargins(0, 0, 0, 0);
    images->addWidget(ImageError);
    images->addWidget(ImageWarning);
    images->addStretch();
    // Fixed so that hiding one of the two icons does not shift the message to the left.
    PanelImage->setFixedWidth(40);
    LabelError = new QLabel(TabSheetError);
    LabelError->setWordWrap(true);
    LabelError->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LabelError->setTextInteractionFlags(Qt::TextSelectableByMouse);
    PanelBottom = new QWidget(TabSheetError);
    LabelDetect = new QLabel(PanelBottom);
    ButtonDetectGPS = new QPushButton(PanelBottom);
    LabelCloseCommunication = new QLabel(PanelBottom);
    ButtonCloseCommunication = new QPushButton(PanelBottom);
    LabelDetect->setWordWrap(true);
    LabelCloseCommunication->setWordWrap(true);
    auto *rows = new QGridLayout(PanelBottom);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->addWidget(LabelDetect, 0, 0);
    rows->addWidget(ButtonDetectGPS, 0, 1);
    rows->addWidget(LabelCloseCommunication, 1, 0);
    rows->addWidget(ButtonCloseCommunication, 1, 1);
    rows->setColumnStretch(0, 1);
    // The empty third row takes any extra height, so the two button rows stay at the top of the
    // bottom panel.
    rows->setRowStretch(2, 1);
    auto *content = new QHBoxLayout;
    content->addWidget(PanelImage);
    content->addWidget(LabelError, 1);
    auto *tab = new QVBoxLayout(TabSheetError);
    tab->addLayout(content, 1);
    tab->addWidget(PanelBottom);

    ButtonClose = new QPushButton(this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonClose);
    auto *top = new QVBoxLayout(this);
    top->addWidget(PageControl, 1);
    top->addLayout(buttons);

    // All three buttons end in Choose, which records the choice before the dialog closes.
    connect(ButtonClose, &QPushButton::clicked, this, [this] { Choose(ChoiceClose); });
    connect(ButtonCloseCommunication, &QPushButton::clicked, this, [this] { Choose(ChoiceCloseCommunication); });
    connect(ButtonDetectGPS, &QPushButton::clicked, this, [this] { Choose(ChoiceDetectGPS); });
    // Every way of closing (buttons, Esc, the close box) ends in done(): the owner hears of it.
    connect(this, &QDialog::finished, this, [this] {
        if (OnClose) OnClose(*this);
    });

    // Both icons are handed to the night screen here and taken back in the destructor.
    NightScreenAddImage(NightScreen(), ImageError);
    NightScreenAddImage(NightScreen(), ImageWarning);
    setWindowTitle(ProgInfoGetTitle());
    // Kind 0 gives an empty text with the error icon and the 200-high layout before the first
    // report.
    SetMessage(0, QString(), 0, 0);
    UpdateTexts();
}

TFormMsgGPSSingleError::~TFormMsgGPSSingleError() {
    NightScreenRemoveImage(NightScreen(), ImageError);
    NightScreenRemoveImage(NightScreen(), ImageWarning);
}

void TFormMsgGPSSingleError::UpdateTexts() {
    PageControl->setTabText(0, LanguageText(SGPSReceiver));
    ButtonClose->setText(LanguageText(KvStr::BtnClose));
    LabelDetect->setText(LanguageText(SDetectHint));
    ButtonDetectGPS->setText(LanguageText(SDetectGPS));
    LabelCloseCommunication->setText(LanguageText(SCloseHint));
    ButtonCloseCommunication->setText(LanguageText(SCloseCommunication));
    FormatMessage();
}

QString TFormMsgGPSSingleError::MessageText(uint8_t kind, const QString &title, const QString &portName,
                                            int32_t errorCode, int32_t seconds) {
    const QString number = QString::number(seconds);
    // Called only by the kinds that show the library's error text (5, 9 and 11), where it fills
    // %3.
    auto error = [errorCode] { return ErrorToStrA(errorCode); };
    switch (kind) {
    // An empty string, unlike the null string of an unknown kind; the constructor relies on this
    // kind for the blank start.
    case 0: return QStringLiteral("");
    // Kinds 1 and 3 use the NMEA check list with the sentences line, 2 and 4 the vendor one; 3 and
    // 4 fill %3 with the seconds.
    case 1: return Fill(LanguageText(SNoNMEASinceOpened) + CheckList(true, SCheckNMEA), title, portName, QString());
    case 2:
        return Fill(LanguageText(SNoVendorSinceOpened) + CheckList(false, SCheckVendorHyphen), title, portName,
                    QString());
    case 3: return Fill(LanguageText(SNoNMEAForSeconds) + CheckList(true, SCheckNMEA), title, portName, number);
    case 4: return Fill(LanguageText(SNoVendorForSeconds) + CheckList(false, SCheckVendor), title, portName, number);
    case 5: return Fill(LanguageText(SCannotOpen), title, portName, error());
    case 6: return Fill(LanguageText(SBroken), title, portName, QString());
    case 7: return Fill(LanguageText(SNoAnswerOpening), title, portName, QString());
    case 8: return Fill(LanguageText(SNoAnswerOpen), title, portName, QString());
    case 9: return Fill(LanguageText(SErrorOpening), title, portName, error());
    // The only kind without placeholders, so no Fill is needed.
    case 10: return LanguageText(SNoPort);
    case 11: return Fill(LanguageText(SErrorDuring), title, portName, error());
    default: return QString();
    }
}

void TFormMsgGPSSingleError::SetMessage(uint8_t kind, const QString &portName, int32_t errorCode,
                                        int32_t seconds) {
    // The arguments are kept so that UpdateTexts can build the same message again in a new
    // language.
    FKind = kind;
    FPortName = portName;
    FErrorCode = errorCode;
    FSeconds = seconds;
    FormatMessage();
}

void TFormMsgGPSSingleError::FormatMessage() {
    // FKind is unsigned, so only the upper bound needs checking.
    if (FKind > 11) return;
    LabelError->setText(MessageText(FKind, ProgInfoGetTitle(), FPortName, FErrorCode, FSeconds));
    const bool noPosition = FKind >= 1 && FKind <= 4;
    ImageWarning->setVisible(noPosition);
    ImageError->setVisible(!noPosition);
    const int dpi = ScreenDpi();
    PanelBottom->setFixedHeight(ScaleValue(noPosition ? TwoRowsHeight : RowHeight, dpi));
    LabelCloseCommunication->setVisible(noPosition);
    ButtonCloseCommunication->setVisible(noPosition);
    // Example before scaling: kind 3 gives 362, kind 9 gives 300 and kind 6 gives 200.
    const int height = noPosition ? 362 : (FKind == 9 || FKind == 11) ? 300 : 200;
    setFixedSize(ScaleValue(ClientWidth, dpi), ScaleValue(height, dpi));
}

void TFormMsgGPSSingleError::ShowError(uint8_t kind, const QString &portName, int32_t errorCode) {
    // Seconds are 0 here, since no error kind uses them.
    SetMessage(kind, portName, errorCode, 0);
    Reshow();
}

void TFormMsgGPSSingleError::ShowNoPosition(uint8_t kind, const QString &portName, int32_t seconds) {
    SetMessage(kind, portName, 0, seconds);
    Reshow();
}

void TFormMsgGPSSingleError::Reshow() {
    // A box still on screen from an earlier report belongs to the window it was shown over; a
    // modal dialog opened since would block it, so it goes over that dialog now.
    StackOverModalDialog(this);
    show();
    raise();
}

void TFormMsgGPSSingleError::Choose(uint8_t choice) {
    // Every choice closes with Rejected; the owner reads Choice, not the dialog result.
    Choice = choice;
    done(QDialog::Rejected);
}

void TFormMsgGPSSingleError::showEvent(QShowEvent *event) {
    TFormScaled::showEvent(event);
    // The result and choice of an earlier showing are cleared, so closing by Esc or the close box
    // reads as ChoiceClose.
    setResult(0);
    Choice = ChoiceClose;
    ButtonClose->setFocus();
}

void TFormMsgGPSSingleError::changeEvent(QEvent *event) {
    // Texts are updated before the base class sees the event.
    if (event->type() == QEvent::LanguageChange) UpdateTexts();
    TFormScaled::changeEvent(event);
}
