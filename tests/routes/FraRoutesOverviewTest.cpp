// The route table's overview on the demo route: exported into a folder, printed into a PDF
// file through the print dialog, and refused where there is nothing to print or nowhere to
// write.
#include "RoutesFixture.h"
#include "TestSupport.h"

#include "base/dialogs/KvPdfPrinter.h"
#include "base/registry/KvRegistry.h"
#include "routes/FrmRoutePrint.h"
#include "tests/shell/ShellTestSupport.h"

#include <KvLibNav6/KvAppReg.h>

#include <QDir>
#include <QComboBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

using routestest::RoutesFixture;

namespace {

// Tool-window key holding the export folder, the print orientation, and per-column "Export" flags
// under "Columns".
const QString Key = QStringLiteral("Desktop\\ToolWindowRoutes");

class RoutesOverview : public RoutesFixture {
protected:
    // Every check writes into the temporary folder, so it must exist.
    void SetUp() override {
        RoutesFixture::SetUp();
        ASSERT_TRUE(Temp.isValid());
    }
    // The prompters and printer names are reset so that later tests get the default dialogs and
    // printer list.
    void TearDown() override {
        TFormRouteExport::SetPrompter({});
        TFormRoutePrint::SetPrompter({});
        TFormRoutePrint::SetPrinterNames({});
        RoutesFixture::TearDown();
    }
    TFrameRoutes &Shown(IWptRoute *route) {
        StartRun();
        TFrameRoutes &f = MakeFrame();
        f.FillRouteList();
        f.SetRoute(route);
        return f;
    }
    // Sets the folder the export dialog starts with.
    void SetExportFolder(const QString &folder) {
        int32_t err = 0;
        RegWriteString(GetAppReg(), AppRegRoot::Product, Key, RegName(u"ExportFolder"), folder, err);
    }
    // The export dialog answered with OK; its folder edit as the test left it.
    void AcceptExport(std::function<void(TFormRouteExport &)> edit = {}) {
        TFormRouteExport::SetPrompter([this, edit](TFormRouteExport &form) {
            ++Dialogs;
            if (edit) edit(form);
            form.accept();
            return form.result();
        });
    }
    QString PdfText(const QString &pdf) {
        QProcess p;
        // pdftotext with -layout writes the text to standard output, where it is read back.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(p.waitForFinished(testsupport::PatientWaitMs));
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // Prints into pdf with the dialog answered: portrait, the first `columns` offered
    // columns checked.
    void PrintTo(TFrameRoutes &f, const QString &pdf, int columns) {
        // With one printer listed, the dialog does not fall back to offering a PDF file.
        TFormRoutePrint::SetPrinterNames([] { return QStringList{QStringLiteral("Test printer")}; });
        TFormRoutePrint::SetPrompter([this, columns](TFormRoutePrint &form) {
            ++Dialogs;
            form.PortraitButton()->setChecked(true);
            form.show();
            shelltest::SaveScreenshot(&form, QStringLiteral("routes-overview-print-dialog"));
            for (int i = 0; i < form.ColumnList()->count(); ++i)
                form.ColumnList()->item(i)->setCheckState(i < columns ? Qt::Checked : Qt::Unchecked);
            form.accept();
            return form.result();
        });
        // Output is redirected into an A4 PDF file instead of a real printer.
        f.ConfigurePrinter = [pdf](QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printer.setPageSize(QPageSize(QPageSize::A4));
        };
        f.PrintOverview();
    }

    QTemporaryDir Temp;
    int Dialogs = 0;
};

TEST_F(RoutesOverview, ExportWritesOnePageAndItsImagesInsideTheFolder) {
    IWptRoute *route = MarinaToMarina(nullptr, QStringLiteral("<b>A/../B</b>"));
    ASSERT_TRUE(route);
    TFrameRoutes &f = Shown(route);
    SetExportFolder(Temp.path());
    AcceptExport([](TFormRouteExport &form) {
        form.show();
        shelltest::SaveScreenshot(&form, QStringLiteral("routes-overview-export-dialog"));
    });
    f.ExportAction()->trigger();
    EXPECT_EQ(Dialogs, 1);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'|').toStdString();

    const QDir dir(Temp.path());
    const QStringList pages = dir.entryList({QStringLiteral("*.html")}, QDir::Files);
    const QStringList folders = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(pages.size(), 1);
    ASSERT_EQ(folders.size(), 1);
    // '<', '>' and '/' become '_' while the dots stay. "<b>A/../B</b>" turns into "_b_A_.._B__b_",
    // so the name cannot leave the folder.
    EXPECT_TRUE(pages.front().startsWith(QStringLiteral("_b_A_.._B__b_ (")));
    // The images folder has the page's base name.
    EXPECT_EQ(pages.front(), folders.front() + QStringLiteral(".html"));
    EXPECT_EQ(QDir(dir.filePath(folders.front())).entryList(QDir::Files).size(), 23);

    QFile file(dir.filePath(pages.front()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromLatin1(file.readAll());
    // Inside the page the route name is HTML-escaped.
    EXPECT_TRUE(html.contains(QStringLiteral("Route name: &lt;b&gt;A/../B&lt;/b&gt;")));
    EXPECT_TRUE(html.contains(QStringLiteral("Dunmeer Marina")));
    EXPECT_FALSE(html.contains(QStringLiteral("</html>")));
    // Every image reference reads back as a file of the export's folder.
    const QRegularExpression src(QStringLiteral("src=\"([^\"]+)\""));
    int images = 0;
    // Each src is a file URL; once decoded, it must name a file in the export's images folder.
    for (auto it = src.globalMatch(html); it.hasNext(); ++images) {
        const QString local = QUrl::fromEncoded(it.next().captured(1).toLatin1()).toLocalFile();
        EXPECT_TRUE(QFileInfo(local).isFile()) << local.toStdString();
        EXPECT_EQ(QFileInfo(local).dir().dirName(), folders.front());
    }
    EXPECT_GE(images, 2);
    // One row per visible table row.
    const int rows = int(std::count_if(f.Rows().begin(), f.Rows().end(), [](const TRteNodeData &r) { return r.Visible; }));
    // Each visible table row gives one row with class "even" or "odd".
    EXPECT_EQ(html.count(QStringLiteral("<tr class=\"even\">")) + html.count(QStringLiteral("<tr class=\"odd\">")), rows);
}

TEST_F(RoutesOverview, UnnamedRouteExportsUnderTheProgramsName) {
    IWptRoute *route = MarinaToMarina(nullptr, QString());
    ASSERT_TRUE(route);
    TFrameRoutes &f = Shown(route);
    SetExportFolder(Temp.path());
    AcceptExport();
    f.ExportOverview();
    const QStringList pages = QDir(Temp.path()).entryList({QStringLiteral("*.html")}, QDir::Files);
    ASSERT_EQ(pages.size(), 1);
    // An unnamed route uses a fixed prefix and a timestamp in which the time's parts are separated
    // by dots.
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^Marivo Route \(\d\d-\d\d-\d{4} \d\d\.\d\d\.\d\d\)\.html$)"))
                    .match(pages.front())
                    .hasMatch())
        << pages.front().toStdString();
}

TEST_F(RoutesOverview, ExportDialogRefusesMissingFoldersAndKeepsTheChoices) {
    TFrameRoutes &f = Shown(MarinaToMarina());
    SetExportFolder(Temp.path());
    std::vector<int> seen;
    TFormRouteExport::SetPrompter([&](TFormRouteExport &form) {
        // An empty folder and a missing folder are each refused. The result stays Rejected and one
        // message is shown, so the dialog stays open.
        for (const QString &folder : {QString(), Temp.filePath(QStringLiteral("missing"))}) {
            form.FolderEdit()->setText(folder);
            form.accept();
            EXPECT_FALSE(form.isVisible() && form.result() == QDialog::Accepted);
            EXPECT_EQ(form.result(), QDialog::Rejected);
        }
        // Column "Name" unchecked: it stays unchecked the next time.
        for (int i = 0; i < form.ColumnList()->count(); ++i) {
            QListWidgetItem *item = form.ColumnList()->item(i);
            // Each list item carries its column number in UserRole; column 2 is unchecked here.
            seen.push_back(item->data(Qt::UserRole).toInt());
            if (item->data(Qt::UserRole).toInt() == 2) item->setCheckState(Qt::Unchecked);
        }
        form.FolderEdit()->setText(Temp.path());
        form.accept();
        return form.result();
    });
    f.ExportOverview();
    ASSERT_EQ(Messages.size(), 2);
    EXPECT_TRUE(Messages[0].startsWith(QStringLiteral("No export folder specified.")));
    EXPECT_TRUE(Messages[1].startsWith(QStringLiteral("The specified exportfolder doesn't exist.")));
    EXPECT_EQ(seen.size(), 15u);
    // The choice is stored as "Export" = false for column 02, while column 01 keeps true.
    EXPECT_FALSE(RegReadBoolDef(GetAppReg(), AppRegRoot::Product, Key + QStringLiteral("\\Columns\\02"),
                                RegName(u"Export"), true));
    EXPECT_TRUE(RegReadBoolDef(GetAppReg(), AppRegRoot::Product, Key + QStringLiteral("\\Columns\\01"),
                               RegName(u"Export"), false));
    const QString page = QDir(Temp.path()).entryList({QStringLiteral("*.html")}, QDir::Files).value(0);
    QFile file(Temp.filePath(page));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("Latitude"));
}

TEST_F(RoutesOverview, UnwritableFolderSaysSoAndLeavesNothing) {
    TFrameRoutes &f = Shown(MarinaToMarina());
    // The folder vanishes between the dialog's check and the export (a drive taken out).
    const QString folder = Temp.filePath(QStringLiteral("target"));
    ASSERT_TRUE(QDir().mkpath(folder));
    SetExportFolder(folder);
    TFormRouteExport::SetPrompter([&](TFormRouteExport &form) {
        form.accept();
        // The folder is removed after the dialog accepted it, so the existence check passes but
        // writing the file fails.
        EXPECT_TRUE(QDir(folder).removeRecursively());
        return form.result();
    });
    f.ExportOverview();
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].startsWith(QStringLiteral("Cannot wrtie to file \"Haven to Dunmeer (")))
        << Messages[0].toStdString();
    // The whole temporary folder is empty: no page and no images folder are left behind.
    EXPECT_TRUE(QDir(Temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(RoutesOverview, TwelveColumnsPrintInTwoPartsOnA4Portrait) {
    TFrameRoutes &f = Shown(MarinaToMarina());
    const QString pdf = Temp.filePath(QStringLiteral("route.pdf"));
    // Eleven checked columns do not fit A4 portrait. The table splits into parts "a" and "b", and
    // there is no part "c".
    PrintTo(f, pdf, 11);
    EXPECT_EQ(Dialogs, 1);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'|').toStdString();
    ASSERT_TRUE(QFileInfo(pdf).isFile());
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1a"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1b"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Page 1c")));
    EXPECT_TRUE(text.contains(QStringLiteral("Marivo 5 route overview")));
    EXPECT_TRUE(text.contains(QStringLiteral("Dunmeer")));
    QString orientation;
    // The chosen orientation is stored as "portrait".
    RegReadStringDef(GetAppReg(), AppRegRoot::Product, Key, RegName(u"PrintOrientation"), QString(), orientation);
    EXPECT_EQ(orientation, QStringLiteral("portrait"));
    // For review: the first page of each part as a picture.
    const QString prefix = Temp.filePath(QStringLiteral("page"));
    // pdftoppm renders the pages at 70 dpi. The first and last images stand for parts a and b.
    ASSERT_EQ(QProcess::execute(QStringLiteral("pdftoppm"),
                                {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("70"), pdf, prefix}),
              0);
    const QStringList shots = QDir(Temp.path()).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name);
    ASSERT_GE(shots.size(), 2);
    shelltest::SaveScreenshot(QImage(Temp.filePath(shots.front())), QStringLiteral("routes-overview-print-part-a"));
    shelltest::SaveScreenshot(QImage(Temp.filePath(shots.back())), QStringLiteral("routes-overview-print-part-b"));
    // The temporary image folder is gone.
    QDirIterator it(QDir::tempPath(), {QStringLiteral("Marivo Route (*")}, QDir::Dirs);
    EXPECT_FALSE(it.hasNext());
}

TEST_F(RoutesOverview, ThreeColumnsPrintAsOnePartWithoutLetters) {
    TFrameRoutes &f = Shown(MarinaToMarina());
    const QString pdf = Temp.filePath(QStringLiteral("short.pdf"));
    // Few columns fit in one part, so the page number has no letter.
    PrintTo(f, pdf, 2);
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Page 1(\\s|$)")))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Page 1a")));
}

TEST_F(RoutesOverview, WithoutPrinterAPdfFileIsOfferedAndPrintingIsRefusedWithoutRouteOrRoom) {
    TFrameRoutes &f = Shown(MarinaToMarina());
    const QString pdf = Temp.filePath(QStringLiteral("refused.pdf"));
    // No printer: the dialog offers a PDF file; no file chosen, nothing printed or said.
    TFormRoutePrint::SetPrinterNames([] { return QStringList(); });
    QStringList printers;
    TFormRoutePrint::SetPrompter([&](TFormRoutePrint &form) {
        ++Dialogs;
        for (int i = 0; i < form.PrinterCombo()->count(); ++i) printers << form.PrinterCombo()->itemText(i);
        form.accept();
        return form.result();
    });
    int asked = 0;
    auto oldFiles = SetPdfFilePrompter([&](QWidget *, const QString &) {
        ++asked;
        return QString();
    });
    f.PrintOverview();
    // The earlier file prompter is put back.
    SetPdfFilePrompter(std::move(oldFiles));
    EXPECT_EQ(Dialogs, 1);
    EXPECT_EQ(printers, QStringList({QStringLiteral("PDF file")}));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'|').toStdString();
    Dialogs = 0;

    // A PDF file that cannot be written is named.
    const QString nowhere = Temp.filePath(QStringLiteral("no such folder/route.pdf"));
    TFormRoutePrint::SetPrinterNames([] { return QStringList{QStringLiteral("Test printer")}; });
    TFormRoutePrint::SetPrompter([](TFormRoutePrint &form) {
        form.accept();
        return form.result();
    });
    // An output path in a missing folder makes printing fail with a message naming that path.
    f.ConfigurePrinter = [nowhere](QPrinter &printer) { SetPdfOutput(printer, nowhere); };
    f.PrintOverview();
    f.ConfigurePrinter = nullptr;
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages[0], QStringLiteral("Cannot wrtie to file \"%1\"").arg(nowhere));
    Messages.clear();

    // A column wider than the paper: named in the message, nothing printed.
    Messages.clear();
    // A 5000 px Name column is wider than the page. Printing stops with a message naming the
    // column, and no file is written.
    f.Header()->resizeSection(1, 5000);
    PrintTo(f, pdf, 3);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages[0], QStringLiteral("This route cannot be printed because the 'Name' column is to wide."));
    EXPECT_FALSE(QFileInfo::exists(pdf));

    // A route without points: the table's own message, no dialog.
    Messages.clear();
    Dialogs = 0;
    // With a route without points, print and export each stop before any dialog and show the same
    // message, hence two messages.
    IWptRoute *empty = Env->UserDatabase->NewRoute(45000.0);
    f.FillRouteList();
    f.SetRoute(empty);
    PrintTo(f, pdf, 3);
    f.ExportOverview();
    EXPECT_EQ(Dialogs, 0);
    ASSERT_EQ(Messages.size(), 2);
    EXPECT_EQ(Messages[0], QStringLiteral("The route contains no route points"));
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

}  // namespace
