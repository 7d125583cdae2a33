/*
 * Builds fixed-size message boxes by hand. The constructor measures the font, converts dialog
 * units to pixels, places the icon, the wrapped text and a centered row of equal-width buttons,
 * and picks the default and escape buttons. Each button ends the dialog with its modal result,
 * except Help, which calls the process-wide help hook. Button widths are cached per language and
 * button kind, and a global prompter can stand in for exec in MsgBox and MsgBoxCaption.
 */
#include "base/dialogs/KvMsgBox.h"

#include "base/dialogs/KvMsgIcons.h"
#include "base/forms/KvForms.h"
#include "base/kvlib/KvExceptions.h"
#include "base/texts/KvStr.h"

#include <KvLibNav6/KvLanguage.h>

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace {

// Button order on screen; the kinds' own numbering is their bit in the set.
constexpr TMsgDlgBtn ButtonOrder[MsgDlgBtnCount] = {mbYes,   mbYesToAll, mbNo,    mbNoToAll,
                                                    mbOK,    mbAbort,    mbRetry, mbIgnore,
                                                    mbAll,   mbCancel,   mbHelp};
// Indexed by the button kind's value, not by screen order, like the caption table below.
constexpr int ModalResults[MsgDlgBtnCount] = {mrYes,   mrNo,      mrOk,      mrCancel,
                                              mrAbort, mrRetry,   mrIgnore,  mrAll,
                                              mrNoToAll, mrYesToAll, mrNone};

const TLanguageStrings *CaptionTable(TMsgDlgBtn kind) {
    static const TLanguageStrings *const tables[MsgDlgBtnCount] = {
        &KvStr::BtnYes,   &KvStr::BtnNo,    &KvStr::BtnOK,    &KvStr::BtnCancel,
        &KvStr::BtnAbort, &KvStr::BtnRetry, &KvStr::BtnIgnore, &KvStr::BtnAll,
        &KvStr::BtnNoToAll, &KvStr::BtnYesToAll, &KvStr::BtnHelp};
    return tables[kind];
}

// Widths[language - 1][kind] in pixels, with 0 meaning not measured yet. Measurements counts the
// actual measurements and is readable through MsgBoxWidthMeasureCount.
struct TWidthCache {
    int Widths[8][MsgDlgBtnCount] = {};
    int Measurements = 0;
};
TWidthCache &WidthCache() {
    static TWidthCache cache;
    return cache;
}

TMsgBoxPrompter &Prompter() {
    static TMsgBoxPrompter prompter;
    return prompter;
}
TMsgBoxHelpHook &HelpHook() {
    static TMsgBoxHelpHook hook;
    return hook;
}

// A language outside the known range is measured and cached as English. The first request per
// language and kind measures the caption without its '&' mnemonic markers and adds 8 pixels; later
// requests return the cached value.
int ButtonWidth(TMsgDlgBtn kind, const QFontMetrics &fm) {
    int language = GetCurrentLanguage();
    if (language < KvLang::First || language > KvLang::Last) language = KvLang::English;
    int &cached = WidthCache().Widths[language - 1][kind];
    if (cached == 0) {
        QString text = MsgDlgButtonCaption(kind);
        text.remove(QLatin1Char('&'));
        cached = fm.horizontalAdvance(text) + 8;
        ++WidthCache().Measurements;
    }
    return cached;
}

// Rounds a*b/c to the nearest integer in 64-bit arithmetic and returns 0 when c is 0. Example:
// MulDiv(14, 13, 8) = (182 + 4) / 8 = 23.
int MulDiv(int a, int b, int c) { return c == 0 ? 0 : int((int64_t(a) * b + (c / 2)) / c); }

}  // namespace

QString MsgDlgButtonCaption(TMsgDlgBtn kind) {
    // A kind outside the table gives an empty caption.
    if (kind < 0 || kind >= MsgDlgBtnCount) return QString();
    return LanguageText(*CaptionTable(kind));
}

QString MsgDlgTypeTitle(TMsgDlgType type) {
    switch (type) {
    case mtWarning: return LanguageText(KvStr::TitleWarning);
    case mtError: return LanguageText(KvStr::TitleError);
    case mtInformation: return LanguageText(KvStr::TitleInformation);
    case mtConfirmation: return LanguageText(KvStr::TitleConfirm);
    default: return QString();
    }
}

TMessageForm::TMessageForm(const QString &caption, const QString &message, TMsgDlgType type,
                           TMsgDlgButtons buttons, int helpContext, bool shieldOnYes, QWidget *parent)
    : TFormScaled(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint),
      FHelpContext(helpContext) {
    setLayoutDirection(QGuiApplication::layoutDirection());
    setFont(QApplication::font("QMessageBox"));
    // Only bits of known kinds count; a set with none of them gets a single OK button.
    if ((buttons & ((1u << MsgDlgBtnCount) - 1)) == 0) buttons = MsgButtons({mbOK});

    const QFontMetrics fm(font());
    // Dialog units: a quarter of the average letter width across, an eighth of the font
    // height down.
    const int avgWidth = qMax(1, (fm.horizontalAdvance(QStringLiteral(
                                      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 26 + 1) / 2);
    const int lineHeight = fm.height();
    // Example: if the 52 letters measure 364 pixels, avgWidth is (364 / 26 + 1) / 2 = 7, and dx(8)
    // = MulDiv(8, 7, 4) = 14 pixels of margin.
    auto dx = [&](int units) { return MulDiv(units, avgWidth, 4); };
    auto dy = [&](int units) { return MulDiv(units, lineHeight, 8); };
    const int marginX = dx(8), marginY = dy(8), spacingX = dx(10), spacingY = dy(10);
    const int buttonHeight = dy(14), buttonGap = dx(4);

    // Every button gets the same width: at least 50 dialog units, widened to the widest caption.
    // FKinds collects the shown kinds in screen order.
    int buttonWidth = dx(50);
    for (TMsgDlgBtn kind : ButtonOrder)
        if (buttons & (1u << kind)) {
            FKinds.push_back(kind);
            buttonWidth = qMax(buttonWidth, ButtonWidth(kind, fm));
        }

    const QScreen *screen = QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->availableGeometry().width() : 1024;
    // Measures the message wrapped at half the screen width, assuming 1024 pixels without a
    // screen; this width and height size both the label and the dialog.
    const QRect textBounds = fm.boundingRect(QRect(0, 0, screenWidth / 2, 0),
                                             Qt::AlignLeft | Qt::TextWordWrap, message);
    const bool hasIcon = type >= mtWarning && type <= mtConfirmation;
    const int iconSize = 32;
    int textLeft = marginX;
    int textHeight = textBounds.height();
    if (hasIcon) {
        FIcon = new QLabel(this);
        FIcon->setObjectName(QStringLiteral("Image"));
        FIcon->setPixmap(MsgIconLoad(type, true, iconSize));
        FIcon->setGeometry(marginX, marginY, iconSize, iconSize);
        textLeft += iconSize + spacingX;
        // The text block is at least as tall as the icon, so the buttons below clear it.
        textHeight = qMax(textHeight, iconSize);
    }
    FMessage = new QLabel(message, this);
    FMessage->setObjectName(QStringLiteral("Message"));
    FMessage->setWordWrap(true);
    FMessage->setTextFormat(Qt::PlainText);
    FMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FMessage->setGeometry(textLeft, marginY, textBounds.width() + 2, textHeight);

    const int count = int(FKinds.size());
    const int rowWidth = count * buttonWidth + (count - 1) * buttonGap;
    // The client width is the wider of the text block (icon and gap included) and the button row,
    // plus both margins. Example: two 75-pixel buttons with a 4-pixel gap give a 154-pixel row,
    // which x below centers.
    const int clientWidth = qMax(textLeft - marginX + textBounds.width() + 2, rowWidth) + 2 * marginX;
    const int clientHeight = textHeight + buttonHeight + spacingY + 2 * marginY;

    int x = (clientWidth - rowWidth) / 2;
    const int y = marginY + textHeight + spacingY;
    for (TMsgDlgBtn kind : FKinds) {
        auto *b = new QPushButton(MsgDlgButtonCaption(kind), this);
        // Without auto-default, moving focus to another button leaves the chosen default in place.
        b->setAutoDefault(false);
        b->setGeometry(x, y, buttonWidth, buttonHeight);
        x += buttonWidth + buttonGap;
        FButtons[kind] = b;
        // Help leaves the dialog open; an exception from the hook is reported here and does not
        // leave the slot.
        if (kind == mbHelp) {
            connect(b, &QPushButton::clicked, this, [this] {
                try {
                    if (HelpHook()) HelpHook()(FHelpContext);
                } catch (...) {
                    ReportCurrentException();
                }
            });
        } else {
            const int result = ModalResults[kind];
            connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
        }
    }
    // The shield goes on Yes only when asked for and when the style has such an icon.
    if (shieldOnYes && FButtons[mbYes]) {
        const QIcon shield = style()->standardIcon(QStyle::SP_VistaShield);
        if (!shield.isNull()) FButtons[mbYes]->setIcon(shield);
    }

    // The default is the first present of OK, Yes and Retry; the escape button is the first of
    // Cancel, No and OK. With none of these, no button is default and Esc does nothing (see
    // reject).
    for (TMsgDlgBtn k : {mbOK, mbYes, mbRetry})
        if (FButtons[k]) { FDefault = k; break; }
    for (TMsgDlgBtn k : {mbCancel, mbNo, mbOK})
        if (FButtons[k]) { FEscape = k; break; }
    if (FDefault >= 0) {
        FButtons[FDefault]->setDefault(true);
        FButtons[FDefault]->setFocus();
    }

    QString title = caption;
    if (title.isEmpty()) title = MsgDlgTypeTitle(type);
    setWindowTitle(title);
    // The size is fixed to the computed client area, and the box is centered on the primary
    // screen.
    setFixedSize(clientWidth, clientHeight);
    if (screen) move(screen->availableGeometry().center() - rect().center());
}

QPushButton *TMessageForm::Button(TMsgDlgBtn kind) const {
    return kind >= 0 && kind < MsgDlgBtnCount ? FButtons[kind] : nullptr;
}

// Returns mrNone when no escape button exists.
int TMessageForm::EscapeResult() const { return FEscape >= 0 ? ModalResults[FEscape] : mrNone; }

// Both Esc and the window's close button end in reject; without an escape button the dialog stays
// open.
void TMessageForm::reject() {
    if (FEscape >= 0) done(ModalResults[FEscape]);
}

int MsgBoxCaption(const QString &caption, const QString &message, TMsgDlgType type,
                  TMsgDlgButtons buttons, int helpContext, bool shieldOnYes) {
    TMessageForm form(caption, message, type, buttons, helpContext, shieldOnYes);
    // A set prompter receives the built form, and its return value replaces the exec result.
    if (Prompter()) return Prompter()(form);
    return form.exec();
}

int MsgBox(const QString &message, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext,
           bool shieldOnYes) {
    // The empty caption makes the type's title the window title.
    return MsgBoxCaption(QString(), message, type, buttons, helpContext, shieldOnYes);
}

// Returns at once with a non-modal box owned by owner. It deletes itself when closed, so the
// pointer must not be kept past that.
TMessageForm *MsgBoxNotice(QWidget *owner, const QString &message, TMsgDlgType type) {
    auto *form = new TMessageForm(QString(), message, type, MsgButtons({mbOK}), 0, false, owner);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->setModal(false);
    form->show();
    return form;
}

// Returns the previous prompter so a caller can restore it.
TMsgBoxPrompter SetMsgBoxPrompter(TMsgBoxPrompter prompter) {
    return std::exchange(Prompter(), std::move(prompter));
}

TMsgBoxHelpHook SetMsgBoxHelpHook(TMsgBoxHelpHook hook) {
    return std::exchange(HelpHook(), std::move(hook));
}

// Returns 0 for an unmeasured pair or for out-of-range arguments; nothing is measured here.
int MsgBoxCachedButtonWidth(int language, TMsgDlgBtn kind) {
    if (language < KvLang::First || language > KvLang::Last || kind < 0 || kind >= MsgDlgBtnCount)
        return 0;
    return WidthCache().Widths[language - 1][kind];
}

int MsgBoxWidthMeasureCount() { return WidthCache().Measurements; }

// Clears every width and the measurement count, so the next ButtonWidth call measures again.
void MsgBoxResetWidthCache() { WidthCache() = TWidthCache{}; }
