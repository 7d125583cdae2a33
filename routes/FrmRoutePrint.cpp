/*
 * Route print dialog: a printer list, or a single PDF entry when no printers are known, a page
 * orientation kept in the application settings, and the overview column choice built by
 * AddRouteOverviewDialogParts. ExecuteRoutePrint builds it with PrinterNames and runs it through
 * Run. After OK it asks for a file when printing to PDF, then returns orientation and columns. The
 * prompter and the printer-name source are function-local statics replaced through SetPrompter and
 * SetPrinterNames.
 */
#include "routes/FrmRoutePrint.h"

#include "base/dialogs/KvPdfPrinter.h"
#include "base/registry/KvRegistry.h"
#include "base/texts/KvLanguage.h"
#include "routes/FraRoutesColumns.h"
#include "routes/FraRoutesTexts.h"

#include <KvLibNav6/KvAppReg.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Both statics start empty; then Run uses exec and PrinterNames asks the system for its printers.
TFormRoutePrint::TPrompter &Prompter() {
    static TFormRoutePrint::TPrompter prompter;
    return prompter;
}
TFormRoutePrint::TPrinterNames &Names() {
    static TFormRoutePrint::TPrinterNames names;
    return names;
}
}  // namespace

TFormRoutePrint::TFormRoutePrint(const QString &key, const std::vector<TRouteOverviewOffer> &offers,
                                 const QStringList &printers, QPrinter &printer, QWidget *owner)
    : QDialog(owner), FPrinter(printer) {
    setWindowTitle(LanguageText(RouteText::PrintRoute));
    auto *layout = new QVBoxLayout(this);
    auto *general = new QGroupBox(LanguageText(RouteText::General), this);
    auto *row = new QHBoxLayout(general);
    row->addWidget(new QLabel(LanguageText(RouteText::Name) + u':', general));
    FPrinters = new QComboBox(general);
    // No printers means printing to a PDF file; the combo then holds the PDF printer's name as its
    // only entry.
    FPdfFile = printers.isEmpty();
    FPrinters->addItems(FPdfFile ? QStringList{LanguageText(PdfPrinterText::Name)} : printers);
    // indexOf gives -1 when the current printer is not listed, which is always so in PDF mode, and
    // the first entry is chosen.
    const int current = printers.indexOf(printer.printerName());
    FPrinters->setCurrentIndex(current >= 0 ? current : 0);
    row->addWidget(FPrinters, 1);
    FProperties = new QPushButton(LanguageText(RouteText::Properties), general);
    row->addWidget(FProperties);
    layout->addWidget(general);

    auto *orientation = new QGroupBox(LanguageText(RouteText::Orientation), this);
    auto *radios = new QHBoxLayout(orientation);
    FLandscape = new QRadioButton(LanguageText(RouteText::Landscape), orientation);
    FPortrait = new QRadioButton(LanguageText(RouteText::Portrait), orientation);
    radios->addWidget(FLandscape);
    radios->addWidget(FPortrait);
    radios->addStretch(1);
    QString stored;
    RegReadStringDef(GetAppReg(), AppRegRoot::Product, RouteTableKey, RegName(u"PrintOrientation"),
                     QStringLiteral("landscape"), stored);
    // A missing value reads as landscape, and so does any stored text other than portrait,
    // compared without case.
    const bool portrait = stored.compare(QStringLiteral("portrait"), Qt::CaseInsensitive) == 0;
    FPortrait->setChecked(portrait);
    FLandscape->setChecked(!portrait);
    layout->addWidget(orientation);

    TRouteOverviewDialogParts parts = AddRouteOverviewDialogParts(this, layout, key, QStringLiteral("Print"), offers);
    FList = parts.List;
    // The column choice is owned by the dialog; accept applies it.
    FChoice = std::move(parts.Choice);
    FButtons = parts.Buttons;
    connect(FProperties, &QPushButton::clicked, this, [this] { ShowProperties(); });
    connect(FPrinters, &QComboBox::activated, this, [this](int index) { PrinterChosen(index); });
    resize(380, 480);
}

TFormRoutePrint::~TFormRoutePrint() = default;

// 0 is portrait and 1 landscape; accept writes the setting by the same mapping.
int TFormRoutePrint::Orientation() const { return FPortrait->isChecked() ? 0 : 1; }

void TFormRoutePrint::PrinterChosen(int index) {
    // In PDF mode the only entry is not a real printer name, so the printer is left as it is.
    if (FPdfFile) return;
    const QString name = FPrinters->itemText(index);
    if (!name.isEmpty() && name != FPrinter.printerName()) FPrinter.setPrinterName(name);
}

void TFormRoutePrint::ShowProperties() {
    // The paper of the PDF file.
    if (FPdfFile) FPrinter.setOutputFormat(QPrinter::PdfFormat);
    QPageSetupDialog dialog(&FPrinter, this);
    dialog.exec();
}

void TFormRoutePrint::accept() {
    // err is not checked, so the dialog closes even when the orientation is not stored.
    int32_t err = 0;
    RegWriteString(GetAppReg(), AppRegRoot::Product, RouteTableKey, RegName(u"PrintOrientation"),
                   Orientation() == 0 ? QStringLiteral("portrait") : QStringLiteral("landscape"), err);
    FColumns = FChoice->Apply();
    QDialog::accept();
}

TFormRoutePrint::TPrompter TFormRoutePrint::SetPrompter(TPrompter prompter) {
    TPrompter old = std::move(Prompter());
    Prompter() = std::move(prompter);
    return old;
}

TFormRoutePrint::TPrinterNames TFormRoutePrint::SetPrinterNames(TPrinterNames names) {
    // Returns the old source so a caller can restore it.
    TPrinterNames old = std::move(Names());
    Names() = std::move(names);
    return old;
}

QStringList TFormRoutePrint::PrinterNames() {
    return Names() ? Names()() : QPrinterInfo::availablePrinterNames();
}

// ExecuteRoutePrint calls this rather than exec, so a prompter can replace the modal loop.
int TFormRoutePrint::Run() { return Prompter() ? Prompter()(*this) : exec(); }

bool ExecuteRoutePrint(const QString &key, int &orientation, std::vector<int> &columns,
                       const std::vector<TRouteOverviewOffer> &offers, QPrinter &printer, QWidget *owner) {
    TFormRoutePrint form(key, offers, TFormRoutePrint::PrinterNames(), printer, owner);
    // Cancel leaves orientation and columns untouched.
    if (form.Run() != QDialog::Accepted) return false;
    if (form.PrintsToPdfFile()) {
        const QString file = AskPdfPrintFile(owner, LanguageText(PdfPrinterText::RouteFile));
        // An empty file name also ends with false and leaves orientation and columns as they were.
        if (file.isEmpty()) return false;
        SetPdfOutput(printer, file);
    }
    orientation = form.Orientation();
    columns = form.Columns();
    return true;
}
