// Printing on a machine without a printer: File -> Print (Ctrl+P) and the route overview's
// Options -> "Print overview..." list a PDF file as their printer, ask for the file after OK and
// write into it the pages a printer would get; the keyboard page's Print asks for the file
// straight away. Cancelling the file prints nothing.
#include "MainWindowScope.h"
#include "ShellTestSupport.h"
#include "SmallFileSystem.h"
#include "TestSupport.h"
#include "base/dialogs/KvPdfPrinter.h"
#include "routes/FraRoutes.h"
#include "routes/FrmRoutePrint.h"
#include "shell/FrmHelpKeyboard.h"
#include "shell/FrmPrint.h"
#include "shell/MarivoPrinter.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

using shelltest::UserAction;

class MainWindowPrintWithoutPrinter : public shelltest::TMainWindowTest {
protected:
    MainWindowPrintWithoutPrinter() : TMainWindowTest(QStringLiteral("printnoprinter"), mrOk) {
        Geometry = QRect(0, 0, 1400, 900);
        Folder = testsupport::MakeTempDir(QStringLiteral("printnoprinter"));
        TPrinterSource none;
        none.Names = [] { return QStringList(); };
        Hook(&TFormPrint::SetPrinterSource, std::move(none));
        Hook(&TFormRoutePrint::SetPrinterNames, [] { return QStringList(); });
        Hook(&SetPdfFilePrompter, [this](QWidget *, const QString &offered) {
            Offered << offered;
            return Chosen;
        });
    }
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(TMainWindowTest::SetUp());
        MakeRunning();
        ASSERT_TRUE(WaitForChart());
    }

    // What the PDF file holds by pdfinfo: its number of pages and their size.
    static QString PdfPages(const QString &pdf) {
        QProcess p;
        p.start(QStringLiteral("pdfinfo"), {pdf});
        if (!p.waitForFinished(testsupport::PatientWaitMs)) return {};
        QStringList lines;
        for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
            if (line.startsWith(QStringLiteral("Pages:")) || line.startsWith(QStringLiteral("Page size:")))
                lines << line.simplified();
        return lines.join(u'|');
    }
    static QString PdfText(const QString &pdf) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished(testsupport::PatientWaitMs);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // The first page as the reader shows it, and a copy among the screenshots.
    static QImage FirstPage(const QString &pdf, const QString &screenshot) {
        const QString stem = pdf + QStringLiteral("-page");
        QProcess p;
        p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"),
                                             QStringLiteral("-singlefile"), pdf, stem});
        p.waitForFinished(testsupport::PatientWaitMs);
        QImage page(stem + QStringLiteral(".png"));
        if (!page.isNull()) shelltest::SaveScreenshot(page, screenshot);
        return page;
    }
    static bool ToolsMissing() {
        for (const char *tool : {"pdfinfo", "pdftotext", "pdftoppm"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) return true;
        return false;
    }

    // A route between two demo marinas selected and Routes -> Route overview opened, once its
    // Options button can be pressed; nullptr (with a failure) otherwise.
    TFrameRoutes *OverviewOfMarinaRoute() {
        IWptRoute *route = MarinaRoute("Saltmere Yacht Haven", "Dunmeer Marina");
        if (!route) return nullptr;
        Main->SelectRoute(route);
        UserAction(*Main, "ActionRouteOverview")->trigger();
        Flush();
        QDockWidget *panel = Main->Panel(QStringLiteral("DockablePanelRoute"));
        auto *table = panel ? panel->findChild<TFrameRoutes *>() : nullptr;
        if (!table) ADD_FAILURE() << "the route overview did not open";
        else if (!QTest::qWaitFor([&] { return table->OptionsButton()->isEnabled(); }, testsupport::PatientWaitMs))
            ADD_FAILURE() << "the overview's options cannot be chosen";
        return table;
    }

    // The route overview's Options menu opened with its button, and its entry chosen.
    bool ChooseOverviewOption(TFrameRoutes &table, const QString &entry) {
        QPointer<QMenu> menu = table.OptionsMenu();
        auto chosen = std::make_shared<bool>(false);
        // The button opens its menu modally: the entry is chosen from inside that loop.
        QTimer::singleShot(0, menu, [menu, entry, chosen] {
            if (!menu || !menu->isVisible()) return;
            for (QAction *a : menu->actions())
                if (a->text() == entry && a->isEnabled()) {
                    *chosen = true;
                    menu->setActiveAction(a);
                    QTest::keyClick(menu, Qt::Key_Return);
                    return;
                }
            menu->hide();
        });
        QTest::mouseClick(table.OptionsButton(), Qt::LeftButton);
        Flush();
        return *chosen;
    }

    QString Folder;
    QString Chosen;
    QStringList Offered;
};

// Ctrl+P: the dialog's one printer is the PDF file; Cancel in the file's dialog prints nothing;
// a file chosen gets the chart page in the orientation chosen, the same page an installed
// printer gets; the program's printer does not keep the file for a later print.
TEST_F(MainWindowPrintWithoutPrinter, CtrlPPrintsTheChartIntoTheChosenPdfFile) {
    if (ToolsMissing()) GTEST_SKIP() << "pdfinfo, pdftotext or pdftoppm is not installed";
    int dialogs = 0;
    QStringList printers;
    Prompt<TFormPrint>([&](TFormPrint &form) {
        ++dialogs;
        form.show();
        for (int i = 0; i < form.ComboBoxPrinters->count(); ++i) printers << form.ComboBoxPrinters->itemText(i);
        printers << form.ComboBoxPrinters->currentText();
        if (form.PrintsToPdfFile()) shelltest::SaveScreenshot(&form, QStringLiteral("print-without-printer-dialog"));
        form.RadioButtonLandscape->click();
        QTest::mouseClick(form.ButtonOk, Qt::LeftButton);
        return form.result();
    });
    const auto pressCtrlP = [&] {
        Main->activateWindow();
        QTest::keyClick(Main->windowHandle(), Qt::Key_P, Qt::ControlModifier);
        Flush();
    };

    Chosen.clear();
    pressCtrlP();
    EXPECT_EQ(dialogs, 1) << "the print dialog opens";
    EXPECT_EQ(printers, QStringList({QStringLiteral("PDF file"), QStringLiteral("PDF file")}))
        << "the PDF file is the one printer, and chosen";
    ASSERT_EQ(Offered.size(), 1) << "the file is asked for after OK";
    EXPECT_TRUE(Offered[0].endsWith(QStringLiteral("/Chart.pdf"))) << Offered[0].toStdString();
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'|').toStdString();
    EXPECT_TRUE(QDir(Folder).entryList(QDir::Files).isEmpty()) << "cancelled: nothing printed";

    const QString pdf = Folder + QStringLiteral("/chart without printer.pdf");
    Chosen = pdf;
    pressCtrlP();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(pdf).size() > 0; }, testsupport::PatientWaitMs));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'|').toStdString();
    EXPECT_TRUE(ProgramPrinter().outputFileName().isEmpty()) << "a later print does not write over the file";
    const QString pages = PdfPages(pdf);
    EXPECT_TRUE(pages.startsWith(QStringLiteral("Pages: 1|"))) << pages.toStdString();
    const QImage page = FirstPage(pdf, QStringLiteral("print-without-printer-chart-page"));
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(page.width(), page.height()) << "landscape";

    // The same chart on a printer that is installed (one that writes a PDF file itself).
    const QString printed = Folder + QStringLiteral("/installed printer.pdf");
    TPrinterSource installed;
    installed.Names = [] { return QStringList{QStringLiteral("Deck printer")}; };
    installed.Current = [] { return QStringLiteral("Deck printer"); };
    installed.Select = [](const QString &) { return true; };
    Hook(&TFormPrint::SetPrinterSource, std::move(installed));
    SetPdfOutput(ProgramPrinter(), printed);
    pressCtrlP();
    ProgramPrinter().setOutputFileName(QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(printed).size() > 0; }, testsupport::PatientWaitMs));
    EXPECT_EQ(Offered.size(), 2) << "an installed printer needs no file";
    EXPECT_EQ(PdfPages(printed), pages);
    // All but the footer, which names the minute of the print.
    const QImage other = FirstPage(printed, QStringLiteral("print-installed-printer-chart-page"));
    ASSERT_EQ(other.size(), page.size());
    // The chart's texts and symbols are drawn at the paper's density, where the edges of a
    // glyph may come out a shade apart from one print to the next (a few levels at most).
    const QRect chart(0, 0, page.width(), page.height() * 85 / 100);
    const QImage a = other.copy(chart).convertToFormat(QImage::Format_RGB32);
    const QImage b = page.copy(chart).convertToFormat(QImage::Format_RGB32);
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    EXPECT_LE(largest, 4) << "the chart is printed alike on both printers";
}

// Options -> "Print overview...": the PDF file as the printer, the file asked after OK, and the
// overview's pages in it; the same pages an installed printer gets.
TEST_F(MainWindowPrintWithoutPrinter, PrintOverviewPrintsTheRouteIntoTheChosenPdfFile) {
    if (ToolsMissing()) GTEST_SKIP() << "pdfinfo, pdftotext or pdftoppm is not installed";
    TFrameRoutes *table = OverviewOfMarinaRoute();
    ASSERT_NE(table, nullptr);

    QStringList printers;
    Prompt<TFormRoutePrint>([&](TFormRoutePrint &form) {
        form.show();
        printers.clear();
        for (int i = 0; i < form.PrinterCombo()->count(); ++i) printers << form.PrinterCombo()->itemText(i);
        if (form.PrintsToPdfFile())
            shelltest::SaveScreenshot(&form, QStringLiteral("print-overview-without-printer-dialog"));
        form.PortraitButton()->click();
        QTest::mouseClick(form.Buttons()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        return form.result();
    });
    const QString pdf = Folder + QStringLiteral("/overview.pdf");
    Chosen = pdf;
    ASSERT_TRUE(ChooseOverviewOption(*table, QStringLiteral("Print overview...")));
    EXPECT_EQ(printers, QStringList({QStringLiteral("PDF file")}));
    ASSERT_EQ(Offered.size(), 1);
    EXPECT_TRUE(Offered[0].endsWith(QStringLiteral("/Route.pdf"))) << Offered[0].toStdString();
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'|').toStdString();
    ASSERT_GT(QFileInfo(pdf).size(), 0);
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Saltmere Yacht Haven"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Dunmeer Marina"))) << text.toStdString();
    // On portrait paper the columns take two parts, 1a and 1b.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Page 1a(\\s|$)")))) << text.toStdString();
    const QString pages = PdfPages(pdf);
    const QImage page = FirstPage(pdf, QStringLiteral("print-overview-without-printer-page"));
    ASSERT_FALSE(page.isNull());
    EXPECT_LT(page.width(), page.height()) << "portrait";

    // On an installed printer: the same pages.
    const QString printed = Folder + QStringLiteral("/overview on printer.pdf");
    Hook(&TFormRoutePrint::SetPrinterNames, [] { return QStringList{QStringLiteral("Deck printer")}; });
    table->ConfigurePrinter = [printed](QPrinter &printer) { SetPdfOutput(printer, printed); };
    ASSERT_TRUE(ChooseOverviewOption(*table, QStringLiteral("Print overview...")));
    table->ConfigurePrinter = nullptr;
    EXPECT_EQ(Offered.size(), 1) << "an installed printer needs no file";
    EXPECT_EQ(printers, QStringList({QStringLiteral("Deck printer")}));
    EXPECT_EQ(PdfPages(printed), pages);
}

// Help -> Keyboard shortcuts (Ctrl+F1), Print: the file is asked for, named after the page, and
// the whole page goes into it; Cancel writes nothing and tells nothing.
TEST_F(MainWindowPrintWithoutPrinter, TheKeyboardPagePrintsIntoTheChosenPdfFile) {
    if (ToolsMissing()) GTEST_SKIP() << "pdfinfo, pdftotext or pdftoppm is not installed";
    int shown = 0;
    Prompt<TFormHelpKeyboard>([&](TFormHelpKeyboard &form) {
        ++shown;
        form.show();
        QTest::mouseClick(form.ButtonPrint, Qt::LeftButton);
        if (shown == 2) shelltest::SaveScreenshot(&form, QStringLiteral("print-keyboard-page-dialog"));
    });
    const auto pressCtrlF1 = [&] {
        Main->activateWindow();
        QTest::keyClick(Main->windowHandle(), Qt::Key_F1, Qt::ControlModifier);
        Flush();
    };
    Chosen.clear();
    pressCtrlF1();
    ASSERT_EQ(shown, 1) << "the keyboard page opens";
    ASSERT_EQ(Offered.size(), 1) << "Print asks for the file";
    EXPECT_TRUE(Offered[0].endsWith(QStringLiteral("/Keyboard shortcuts.pdf"))) << Offered[0].toStdString();
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'|').toStdString();
    EXPECT_TRUE(QDir(Folder).entryList(QDir::Files).isEmpty()) << "cancelled: nothing printed";

    const QString pdf = Folder + QStringLiteral("/keys.pdf");
    Chosen = pdf;
    pressCtrlF1();
    ASSERT_EQ(shown, 2);
    ASSERT_GT(QFileInfo(pdf).size(), 0);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'|').toStdString();
    EXPECT_TRUE(ProgramPrinter().outputFileName().isEmpty()) << "a later print does not write over the file";
    const QString text = PdfText(pdf);
    // The page's rows from the action table, first to last.
    EXPECT_TRUE(text.contains(QStringLiteral("Ctrl+P"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Ctrl+F1"))) << text.toStdString();
    EXPECT_TRUE(PdfPages(pdf).startsWith(QStringLiteral("Pages: "))) << PdfPages(pdf).toStdString();
    EXPECT_FALSE(FirstPage(pdf, QStringLiteral("print-keyboard-page-pdf")).isNull());
}

}  // namespace

namespace {

// Sets or clears the flag that keeps everyone, root too, from opening a file for writing.
bool SetImmutable(const QString &file, bool on) {
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return ok;
}

// Help -> Keyboard shortcuts, Print on an installed printer that prints into an existing file
// the printer cannot open: the print is told as failed with the file's name, as the chart's
// print tells it, and the file is left as it was, whether it holds an earlier whole print
// (which is not the page printed now) or anything else.
TEST_F(MainWindowPrintWithoutPrinter, TheKeyboardPagePrintedIntoAFileThatCannotBeOpenedIsToldAndTheFileLeft) {
    if (ToolsMissing()) GTEST_SKIP() << "pdfinfo, pdftotext or pdftoppm is not installed";
    testsupport::TSmallFileSystem disk(testsupport::TSmallFileSystem::TKind::Ext4SmallBlocks, 8192,
                                       QStringLiteral("lockedprint"));
    if (!disk.Mounted()) GTEST_SKIP() << "no file system of the test's own: " << disk.Reason().toStdString();
    TPrinterSource installed;
    installed.Names = [] { return QStringList{QStringLiteral("Deck printer")}; };
    installed.Current = [] { return QStringLiteral("Deck printer"); };
    installed.Select = [](const QString &) { return true; };
    Hook(&TFormPrint::SetPrinterSource, std::move(installed));
    int shown = 0;
    Prompt<TFormHelpKeyboard>([&](TFormHelpKeyboard &form) {
        ++shown;
        form.show();
        QTest::mouseClick(form.ButtonPrint, Qt::LeftButton);
    });
    const auto printKeys = [&](const QString &file) {
        SetPdfOutput(ProgramPrinter(), file);
        Main->activateWindow();
        QTest::keyClick(Main->windowHandle(), Qt::Key_F1, Qt::ControlModifier);
        Flush();
        ProgramPrinter().setOutputFileName(QString());
    };
    const QString earlier = QDir(disk.Path()).filePath(QStringLiteral("earlier keys.pdf"));
    printKeys(earlier);
    ASSERT_EQ(shown, 1);
    ASSERT_TRUE(PdfPages(earlier).startsWith(QStringLiteral("Pages: "))) << "an earlier print, whole";
    const QString notes = QDir(disk.Path()).filePath(QStringLiteral("notes.pdf"));
    {
        QFile f(notes);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Not a print: the skipper's notes.\n");
    }
    for (const QString &file : {earlier, notes}) {
        SCOPED_TRACE(file.toStdString());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray before = f.readAll();
        f.close();
        ASSERT_TRUE(SetImmutable(file, true)) << "the file system keeps no such flag";
        struct TClear {
            QString File;
            ~TClear() { SetImmutable(File, false); }
        } clear{file};
        Messages.clear();
        printKeys(file);
        EXPECT_EQ(Messages.join(u'|').toStdString(),
                  QStringLiteral("The file \"%1\" cannot be written.").arg(file).toStdString());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "the file is left";
        EXPECT_TRUE(f.readAll() == before) << "the file is left as it was";
    }
    EXPECT_EQ(shown, 3);
}

// The PDF file of each print on a disk that is full (ext4 with 1 KiB blocks, made by the
// test): the print tells the file and the reason, as any other write that fails, and leaves
// no file behind that would open as less than was printed. Each print is told once, and once
// there is room again the same prints are whole.
TEST_F(MainWindowPrintWithoutPrinter, APrintOntoAFullDiskTellsTheFileAndTheReason) {
    if (ToolsMissing()) GTEST_SKIP() << "pdfinfo, pdftotext or pdftoppm is not installed";
    testsupport::TSmallFileSystem disk(testsupport::TSmallFileSystem::TKind::Ext4SmallBlocks, 16384,
                                       QStringLiteral("printdisk"));
    if (!disk.Mounted()) GTEST_SKIP() << "no file system of the test's own: " << disk.Reason().toStdString();
    Prompt<TFormPrint>([](TFormPrint &form) {
        form.show();
        QTest::mouseClick(form.ButtonOk, Qt::LeftButton);
        return form.result();
    });
    Prompt<TFormRoutePrint>([](TFormRoutePrint &form) {
        form.show();
        QTest::mouseClick(form.Buttons()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        return form.result();
    });
    Prompt<TFormHelpKeyboard>([](TFormHelpKeyboard &form) {
        form.show();
        QTest::mouseClick(form.ButtonPrint, Qt::LeftButton);
    });
    TFrameRoutes *table = OverviewOfMarinaRoute();
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(disk.Fill()) << disk.FreeBytes() << " bytes left";

    const struct {
        const char *name;
        std::function<void()> print;
    } prints[] = {
        {"chart.pdf",
         [&] {
             Main->activateWindow();
             QTest::keyClick(Main->windowHandle(), Qt::Key_P, Qt::ControlModifier);
             Flush();
         }},
        {"overview.pdf", [&] { EXPECT_TRUE(ChooseOverviewOption(*table, QStringLiteral("Print overview..."))); }},
        {"keys.pdf",
         [&] {
             Main->activateWindow();
             QTest::keyClick(Main->windowHandle(), Qt::Key_F1, Qt::ControlModifier);
             Flush();
         }},
    };
    for (const auto &p : prints) {
        SCOPED_TRACE(p.name);
        Messages.clear();
        Chosen = QDir(disk.Path()).filePath(QString::fromLatin1(p.name));
        p.print();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Messages.isEmpty(); }, testsupport::PatientWaitMs))
            << "the print was not told to have failed";
        EXPECT_EQ(Messages, QStringList{QStringLiteral("The file \"%1\" could not be written whole: There is not "
                                                       "enough free disk space.\n\nNothing was printed into it.")
                                            .arg(Chosen)});
        EXPECT_FALSE(QFileInfo::exists(Chosen)) << "a cut-off file is left";
    }

    // With room again, each print goes into its file whole: a failed one spoils no later one.
    ASSERT_TRUE(disk.Free());
    for (const auto &p : prints) {
        SCOPED_TRACE(p.name);
        Messages.clear();
        Chosen = QDir(disk.Path()).filePath(QStringLiteral("again ") + QString::fromLatin1(p.name));
        p.print();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(Chosen).size() > 0; }, testsupport::PatientWaitMs));
        EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'|').toStdString();
        EXPECT_TRUE(PdfPages(Chosen).startsWith(QStringLiteral("Pages: "))) << PdfPages(Chosen).toStdString();
    }

}

}  // namespace
