/*
 * Keeps one program-wide printer, made on first use for the system's default printer and freed by
 * a post routine before the application object goes. A PDF file named by PrintNextIntoPdfFile
 * applies to the next view print only. When a print reports its file not written, the printer is
 * replaced by a fresh one keeping its target and page, copy, collation, colour and duplex
 * settings.
 */
#include "shell/MarivoPrinter.h"

#include "base/dialogs/KvPdfPrinter.h"
#include "chartview/NavViewerControl.h"
#include "navenv/MarivoDialogs.h"

#include <QCoreApplication>
#include <QPrinter>
#include <QPrinterInfo>
#include <QString>

#include <memory>
#include <utility>

namespace {

std::unique_ptr<QPrinter> &Instance() {
    static std::unique_ptr<QPrinter> printer;
    return printer;
}

void FreePrinter() {
    Instance().reset();
}

QString &PdfJob() {
    static QString file;
    return file;
}

}  // namespace

QPrinter &ProgramPrinter() {
    auto &printer = Instance();
    if (!printer) {
        // The default printer of the system, if there is one.
        printer = std::make_unique<QPrinter>(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
        // The printer holds system resources: it goes before the application object does.
        if (QCoreApplication::instance()) qAddPostRoutine(&FreePrinter);
    }
    return *printer;
}

void RenewProgramPrinter() {
    auto &printer = Instance();
    // Before the first ProgramPrinter call there is nothing to renew.
    if (!printer) return;
    auto renewed = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (printer->outputFormat() == QPrinter::NativeFormat) renewed->setPrinterName(printer->printerName());
    else renewed->setOutputFormat(printer->outputFormat());
    renewed->setPageLayout(printer->pageLayout());
    renewed->setCopyCount(printer->copyCount());
    renewed->setCollateCopies(printer->collateCopies());
    renewed->setColorMode(printer->colorMode());
    renewed->setDuplex(printer->duplex());
    printer = std::move(renewed);
}

void PrintNextIntoPdfFile(const QString &file) {
    PdfJob() = file;
}

int32_t PrintViewOnProgramPrinter(TNavViewerControl *viewer, const TPrintSettings &settings) {
    // Taken and cleared before the null-viewer return, so even a failed call drops the pending PDF
    // file.
    const QString pdf = std::exchange(PdfJob(), QString());
    if (!viewer) return 90;
    QPrinter &printer = ProgramPrinter();
    if (!pdf.isEmpty()) SetPdfOutput(printer, pdf);
    int32_t result = 0;
    viewer->Print(printer, 0, 0, uint8_t(settings.What), uint8_t(settings.Orientation), result);
    // Later prints are then no longer written into that file.
    if (!pdf.isEmpty()) printer.setOutputFileName(QString());
    if (result == PrintFileNotWritten) RenewProgramPrinter();
    return result;
}
