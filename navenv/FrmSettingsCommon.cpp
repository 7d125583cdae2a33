/*
 * Builds the shared frame of the settings dialogs. The constructor creates the three buttons and
 * wires OK, Cancel, Help and F1, and done sends every close through CloseQuery once before the
 * base class hides the dialog. Subclasses call SetButtonCaptions and ButtonRow and place the row
 * in their own layout.
 */
#include "navenv/FrmSettingsCommon.h"

#include "base/help/KvHTMLHelp.h"
#include "base/texts/KvStr.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

const TLanguageStrings SettingsTextGeneral = {"General", "Algemeen", "Allgemein", "Général",
                                              "General", "Generale", "Generelt",  "Allmänt"};

TFormSettingsDialog::TFormSettingsDialog(int32_t helpContext, QWidget *parent)
    : TFormScaled(parent), ButtonOk(new QPushButton(this)), ButtonCancel(new QPushButton(this)),
      ButtonHelp(new QPushButton(this)), FHelpContext(helpContext) {
    // Only these hints are set, so the dialog asks for a title, a system menu and a close button,
    // and no minimise or maximise button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    ButtonOk->setDefault(true);
    ButtonOk->setAutoDefault(true);
    // The focus moves to OK first, so a number being typed is taken over before the close.
    connect(ButtonOk, &QPushButton::clicked, this, [this] {
        ButtonOk->setFocus();
        accept();
    });
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto help = [this] { GetHTMLHelper().HelpContext(FHelpContext); };
    connect(ButtonHelp, &QPushButton::clicked, this, help);
    // The shortcut is a child of the dialog and opens the same help topic as the button.
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, help);
}

void TFormSettingsDialog::done(int result) {
    // A second done call, for example after Run closes a dialog the prompter left open, skips
    // CloseQuery. Any result other than Accepted, custom codes included, counts as not OK.
    if (!FClosed) {
        FClosed = true;
        CloseQuery(result == QDialog::Accepted);
    }
    TFormScaled::done(result);
}

void TFormSettingsDialog::SetButtonCaptions() {
    ButtonOk->setText(LanguageText(KvStr::BtnOK));
    ButtonCancel->setText(LanguageText(KvStr::BtnCancel));
    ButtonHelp->setText(LanguageText(KvStr::BtnHelp) + QStringLiteral(" (F1)"));
}

// The layout has no parent; the caller must add it to its own layout, which then owns it.
QHBoxLayout *TFormSettingsDialog::ButtonRow() {
    auto *row = new QHBoxLayout;
    row->addWidget(ButtonHelp);
    row->addStretch(1);
    row->addWidget(ButtonOk);
    row->addWidget(ButtonCancel);
    return row;
}

QLabel *SettingsHeading(QWidget *parent) {
    auto *label = new QLabel(parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// For example the English text "General" gives "General:".
QString ColonCaption(const TLanguageStrings &text) {
    return LanguageText(text) + QLatin1Char(':');
}
