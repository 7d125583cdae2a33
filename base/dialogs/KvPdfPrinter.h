// Where no printer is installed a PDF file is the printer of last resort: the platform's own
// PDF output writes the same pages a printer would get. The print dialogs list it as their one
// printer and, once OK is pressed, ask for the file here. GUI thread.
#pragma once

#include "base/texts/KvLanguage.h"

#include <QString>
#include <functional>

class QPainter;
class QPrinter;
class QWidget;

namespace PdfPrinterText {
extern const TLanguageStrings Name;       // "PDF file": the printer list's entry
extern const TLanguageStrings ChartFile;  // "Chart.pdf": the file offered for a chart
extern const TLanguageStrings RouteFile;  // "Route.pdf": the file offered for a route overview
}  // namespace PdfPrinterText

// The file to print into, asked with the platform's save dialog; it offers fileName in the
// folder of the last file chosen in this run, else in the documents folder. An existing file is replaced
// only once the dialog confirmed it; a file that cannot be written is told and not taken.
// Empty when the user cancelled.
QString AskPdfPrintFile(QWidget *parent, const QString &fileName);

// Who chooses the file: by default the user in the save dialog. Tests answer with a file (or
// empty for Cancel) from the offered one. Returns the previous prompter.
using TPdfFilePrompter = std::function<QString(QWidget *parent, const QString &offered)>;
TPdfFilePrompter SetPdfFilePrompter(TPdfFilePrompter prompter);

// The printer writes its pages into the file from its next job on.
void SetPdfOutput(QPrinter &printer, const QString &file);

// Begins painter on printer for a print. A PDF file the printer cannot open (an existing one it
// may not write, say) is told with its name and left as it is: the print never wrote it, so
// nothing of it is judged or removed. False then, with nothing begun; a printer that writes
// no file gives whether it began, untold.
bool BeginPrint(QPainter &painter, QPrinter &printer);

// After a print has ended (ended: what QPainter::end returned): whether the document is in the
// printer's PDF file whole. The platform's PDF output ends without a word when a write fails
// (a disk that fills), so the file itself is looked at. One that is not whole is told with its
// name and the reason, and removed: a cut-off PDF shows less than was printed, or nothing.
// A printer that writes no file gives ended.
bool PdfPrintWritten(const QPrinter &printer, bool ended);
