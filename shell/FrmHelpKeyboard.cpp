/*
 * Shows a keyboard-shortcut HTML page in a modal dialog with an information line, a print button
 * and a close button. Execute builds the dialog, loads the page through LoadPage and then runs it,
 * unless a prompter installed by SetPrompter takes the dialog instead. ButtonPrintClick prints the
 * viewer's content on the shared program printer, or into a PDF file the user picks when no
 * printer is installed, and resets that shared printer afterwards so later prints start clean.
 */
#include "shell/FrmHelpKeyboard.h"

#include "base/dialogs/KvMsgIcons.h"
#include "base/dialogs/KvPdfPrinter.h"
#include "base/graphics/KvNightScreen.h"
#include "base/texts/KvLanguage.h"
#include "base/texts/KvStr.h"
#include "base/web/KvWBContainer.h"
#include "shell/FrmPrint.h"
#include "shell/MarivoPrinter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Each table holds one text per language, and LanguageText picks the entry for the current
// language.
const TLanguageStrings TextCaption = {
    "Keyboard shortcuts", "Sneltoetsen", "Tastenkombinationen", "Raccourcis clavier",
    "Atajos de teclado",  "Scorciatoie da tastiera", "Tastaturgenveje", "Kortkommandon"};
const TLanguageStrings TextInformation = {
    "To facilitate the use of Marivo 4 on board a ship, the most important functions can also be "
    "accessed with keyboard shortcuts.",
    "Om het gebruik van Marivo 4 aan boord te vergemakkelijken, zijn de belangrijkste functies ook "
    "met sneltoetsen te bereiken.",
    "Um die Bedienung von Marivo 4 an Bord zu erleichtern, sind die wichtigsten Funktionen auch über "
    "Tastenkombinationen erreichbar.",
    "Pour faciliter l'utilisation de Marivo 4 à bord, les fonctions les plus importantes sont aussi "
    "accessibles par des raccourcis clavier.",
    "Para facilitar el uso de Marivo 4 a bordo, las funciones más importantes también se pueden "
    "utilizar con atajos de teclado.",
    "Per facilitare l'uso di Marivo 4 a bordo, le funzioni più importanti sono raggiungibili anche "
    "con scorciatoie da tastiera.",
    "For at gøre det lettere at bruge Marivo 4 om bord kan de vigtigste funktioner også nås med "
    "tastaturgenveje.",
    "För att underlätta användningen av Marivo 4 ombord kan de viktigaste funktionerna även nås med "
    "kortkommandon."};
const TLanguageStrings TextPrint = {"Print",  "Afdrukken", "Drucken", "Imprimer",
                                    "Imprimir", "Stampa",  "Udskriv", "Skriv ut"};

// A function-local static, made on first use; it starts empty, which leaves Execute on the plain
// exec path.
TFormHelpKeyboard::TPrompter &Prompter() {
    static TFormHelpKeyboard::TPrompter prompter;
    return prompter;
}

}  // namespace

// All widgets are parented to the dialog, so Qt frees them with it; only the night-screen
// registration needs the explicit undo in the destructor.
TFormHelpKeyboard::TFormHelpKeyboard(QWidget *owner)
    : TFormScaled(owner), HTMLViewer(new TWBContainer(this)), LabelInformation(new QLabel(this)),
      ImageInformation(new QLabel(this)), ButtonPrint(new QPushButton(this)), ButtonClose(new QPushButton(this)) {
    setObjectName(QStringLiteral("FormHelpKeyboard"));
    resize(640, 560);
    ImageInformation->setPixmap(MsgIconLoad(2, true, 32));
    ImageInformation->setAlignment(Qt::AlignTop);
    NightScreenAddImage(NightScreen(), ImageInformation);
    LabelInformation->setWordWrap(true);
    auto *top = new QHBoxLayout;
    top->addWidget(ImageInformation);
    // Stretch factor 1 lets the label take all the width the icon leaves.
    top->addWidget(LabelInformation, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonPrint);
    buttons->addWidget(ButtonClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    // The viewer gets the stretch, so resizing the dialog grows the page and not the rows above
    // and below it.
    layout->addWidget(HTMLViewer, 1);
    layout->addLayout(buttons);
    setWindowTitle(LanguageText(TextCaption));
    LabelInformation->setText(LanguageText(TextInformation));
    ButtonClose->setText(LanguageText(KvStr::BtnClose));
    ButtonPrint->setText(LanguageText(TextPrint));
    // Close is the default button, so Enter closes the dialog.
    ButtonClose->setDefault(true);
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonPrint, &QPushButton::clicked, this, &TFormHelpKeyboard::ButtonPrintClick);
}

// Undoes the registration made in the constructor while ImageInformation still exists.
TFormHelpKeyboard::~TFormHelpKeyboard() {
    NightScreenRemoveImage(NightScreen(), ImageInformation);
}

void TFormHelpKeyboard::LoadPage(const QString &html) {
    // Cleared first so no content from an earlier load remains.
    HTMLViewer->clear();
    HTMLViewer->LoadFromString(html);
}

void TFormHelpKeyboard::ButtonPrintClick() {
    QString pdf;
    if (!TFormPrint::PrinterInstalled()) {
        // The suggested name is the caption plus ".pdf", for example "Keyboard shortcuts.pdf" in
        // English; cancelling the file choice returns before the printer is touched.
        pdf = AskPdfPrintFile(this, LanguageText(TextCaption) + QStringLiteral(".pdf"));
        if (pdf.isEmpty()) return;
    }
    QPrinter &printer = ProgramPrinter();
    if (!pdf.isEmpty()) SetPdfOutput(printer, pdf);
    // From the first page to the last, whatever range an earlier print chose.
    printer.setPrintRange(QPrinter::AllPages);
    // Judged as the chart's print: a file the printer never opened is told and left alone, one
    // it wrote is looked at once the painter has ended.
    QPainter painter;
    // Stays false when BeginPrint fails, so that case also reaches the renewal below.
    bool written = false;
    if (BeginPrint(painter, printer)) {
        HTMLViewer->Print(painter);
        written = PdfPrintWritten(printer, painter.end());
    }
    // The next print asks for its own file.
    if (!pdf.isEmpty()) printer.setOutputFileName(QString());
    // A failed or refused print does not leave its state on the shared program printer.
    if (!written) RenewProgramPrinter();
}

void TFormHelpKeyboard::Execute(const QString &html, QWidget *owner) {
    // The dialog lives on the stack and is destroyed when Execute returns, so a prompter must not
    // keep a reference to it.
    TFormHelpKeyboard form(owner);
    form.LoadPage(html);
    if (Prompter())
        Prompter()(form);
    else
        form.exec();
}

TFormHelpKeyboard::TPrompter TFormHelpKeyboard::SetPrompter(TPrompter prompter) {
    // Returns the previous prompter so the caller can put it back; passing an empty one restores
    // the modal exec.
    std::swap(Prompter(), prompter);
    return prompter;
}
