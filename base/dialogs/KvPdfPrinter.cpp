#include "base/dialogs/KvPdfPrinter.h"

#include "base/dialogs/KvMsgBox.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrinter>
#include <QStandardPaths>

namespace PdfPrinterText {
const TLanguageStrings Name = {"PDF file", "PDF-bestand", "PDF-Datei", "Fichier PDF",
                               "Archivo PDF", "File PDF",  "PDF-fil",   "PDF-fil"};
const TLanguageStrings ChartFile = {"Chart.pdf", "Kaart.pdf", "Karte.pdf", "Carte.pdf",
                                    "Carta.pdf", "Carta.pdf", "S\u00F8kort.pdf", "Sj\u00F6kort.pdf"};
const TLanguageStrings RouteFile = {"Route.pdf", "Route.pdf", "Route.pdf", "Route.pdf",
                                    "Ruta.pdf",  "Rotta.pdf", "Rute.pdf",  "Rutt.pdf"};
}  // namespace PdfPrinterText

namespace {

const TLanguageStrings TextCaption = {
    "Print to PDF file",       "Afdrukken naar PDF-bestand", "In PDF-Datei drucken", "Imprimer dans un fichier PDF",
    "Imprimir en archivo PDF", "Stampa su file PDF",         "Udskriv til PDF-fil",  "Skriv ut till PDF-fil"};
const TLanguageStrings TextFilter = {"PDF files",    "PDF-bestanden", "PDF-Dateien", "Fichiers PDF",
                                     "Archivos PDF", "File PDF",      "PDF-filer",   "PDF-filer"};
const TLanguageStrings TextCannotWrite = {
    "The file \"%1\" cannot be written.",
    "Het bestand \"%1\" kan niet worden geschreven.",
    "Die Datei \"%1\" kann nicht geschrieben werden.",
    "Impossible d'\u00E9crire le fichier \"%1\".",
    "No se puede escribir el archivo \"%1\".",
    "Impossibile scrivere il file \"%1\".",
    "Filen \"%1\" kan ikke skrives.",
    "Filen \"%1\" kan inte skrivas."};

TPdfFilePrompter &Prompter() {
    static TPdfFilePrompter prompter;
    return prompter;
}

// The folder of the last file of the run: the next print goes beside it.
QString &LastFolder() {
    static QString folder;
    return folder;
}

QString RunDialog(QWidget *parent, const QString &offered) {
    QFileDialog dialog(parent, LanguageText(TextCaption), QFileInfo(offered).absolutePath(),
                       LanguageText(TextFilter) + QStringLiteral(" (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.selectFile(offered);
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                    : QString();
}

bool Writable(const QString &file) {
    const QFileInfo info(file);
    if (info.exists()) return info.isFile() && info.isWritable();
    const QFileInfo folder(info.absolutePath());
    return folder.isDir() && folder.isWritable();
}

}  // namespace

QString AskPdfPrintFile(QWidget *parent, const QString &fileName) {
    const QString folder =
        !LastFolder().isEmpty() ? LastFolder() : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString offered = QDir(folder).filePath(fileName);
    const QString file = Prompter() ? Prompter()(parent, offered) : RunDialog(parent, offered);
    if (file.isEmpty()) return {};
    // Told now rather than as a print that failed: the pages are not made at all.
    if (!Writable(file)) {
        MsgBox(LanguageText(TextCannotWrite).arg(QDir::toNativeSeparators(file)), mtError, MsgButtons({mbOK}));
        return {};
    }
    LastFolder() = QFileInfo(file).absolutePath();
    return file;
}

TPdfFilePrompter SetPdfFilePrompter(TPdfFilePrompter prompter) {
    std::swap(Prompter(), prompter);
    return prompter;
}

void SetPdfOutput(QPrinter &printer, const QString &file) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
}
