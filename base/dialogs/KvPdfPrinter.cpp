#include "base/dialogs/KvPdfPrinter.h"

#include "base/dialogs/KvMsgBox.h"
#include "base/kvlib/KvErrors.h"

#include <KvLibNav6/KvErrorCodes.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QStandardPaths>

#include <algorithm>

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

const TLanguageStrings TextNotWrittenWhole = {
    "The file \"%1\" could not be written whole: %2\n\nNothing was printed into it.",
    "Het bestand \"%1\" kon niet volledig worden geschreven: %2\n\nEr is niets in afgedrukt.",
    "Die Datei \"%1\" konnte nicht vollst\u00E4ndig geschrieben werden: %2\n\nEs wurde nichts hinein gedruckt.",
    "Le fichier \"%1\" n'a pas pu \u00EAtre \u00E9crit en entier : %2\n\nRien n'y a \u00E9t\u00E9 imprim\u00E9.",
    "No se pudo escribir el archivo \"%1\" completo: %2\n\nNo se imprimi\u00F3 nada en \u00E9l.",
    "Non \u00E8 stato possibile scrivere per intero il file \"%1\": %2\n\nNon vi \u00E8 stato stampato nulla.",
    "Filen \"%1\" kunne ikke skrives helt: %2\n\nDer blev ikke udskrevet noget i den.",
    "Filen \"%1\" kunde inte skrivas helt: %2\n\nIngenting skrevs ut i den."};
const TLanguageStrings TextNotFinished = {
    "the document could not be finished.", "het document kon niet worden afgesloten.",
    "das Dokument konnte nicht abgeschlossen werden.", "le document n'a pas pu \u00EAtre termin\u00E9.",
    "no se pudo terminar el documento.", "non \u00E8 stato possibile completare il documento.",
    "dokumentet kunne ikke afsluttes.", "dokumentet kunde inte avslutas."};
const TLanguageStrings TextCutShort = {
    "it ends after %1 bytes, before the document does.", "het houdt op na %1 bytes, v\u00F3\u00F3r het einde van het document.",
    "sie endet nach %1 Bytes, vor dem Ende des Dokuments.", "il s'arr\u00EAte apr\u00E8s %1 octets, avant la fin du document.",
    "termina tras %1 bytes, antes que el documento.", "termina dopo %1 byte, prima della fine del documento.",
    "den slutter efter %1 byte, f\u00F8r dokumentet g\u00F8r.", "den slutar efter %1 byte, f\u00F6re dokumentets slut."};

// A PDF is whole when it ends with its trailer and the trailer's cross-reference offset leads
// to the table: a file cut short, or missing a stretch in the middle, fails one or the other.
bool PdfWhole(const QString &file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const qint64 size = f.size();
    const qint64 tailSize = std::min<qint64>(size, 1024);
    if (!f.seek(size - tailSize)) return false;
    const QByteArray tail = f.read(tailSize).trimmed();
    if (!tail.endsWith("%%EOF")) return false;
    const qsizetype at = tail.lastIndexOf("startxref");
    if (at < 0) return false;
    bool ok = false;
    const qint64 xref = tail.mid(at + 9, tail.size() - 5 - at - 9).trimmed().toLongLong(&ok);
    return ok && xref >= 0 && xref < size && f.seek(xref) && f.read(4) == "xref";
}

// Why the file is not whole. The platform's PDF output drops the error of its writes; a write
// of the same kind in the same place meets the same error, which the system then names.
QString NotWholeReason(const QString &file) {
    const qint64 written = QFileInfo(file).size();
    QFile probe(file);
    if (!probe.open(QIODevice::WriteOnly | QIODevice::Append)) return probe.errorString();
    const QByteArray block(64 * 1024, '\0');
    if (probe.write(block) != block.size() || !probe.flush())
        // A full disk in the words every other write uses.
        return probe.error() == QFileDevice::ResourceError ? ErrorToStrA(KvErr::DiskFull) : probe.errorString();
    return LanguageText(TextCutShort).arg(written);
}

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

bool BeginPrint(QPainter &painter, QPrinter &printer) {
    if (painter.begin(&printer)) return true;
    const QString file = printer.outputFileName();
    if (printer.outputFormat() == QPrinter::PdfFormat && !file.isEmpty())
        MsgBox(LanguageText(TextCannotWrite).arg(QDir::toNativeSeparators(file)), mtError, MsgButtons({mbOK}));
    return false;
}

bool PdfPrintWritten(const QPrinter &printer, bool ended) {
    const QString file = printer.outputFileName();
    if (printer.outputFormat() != QPrinter::PdfFormat || file.isEmpty()) return ended;
    if (ended && PdfWhole(file)) return true;
    const QString reason = ended ? NotWholeReason(file) : LanguageText(TextNotFinished);
    QFile::remove(file);
    MsgBox(LanguageText(TextNotWrittenWhole).arg(QDir::toNativeSeparators(file), reason), mtError,
           MsgButtons({mbOK}));
    return false;
}

void SetPdfOutput(QPrinter &printer, const QString &file) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
}
