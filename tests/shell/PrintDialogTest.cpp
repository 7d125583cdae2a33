// The print dialog on the program's printer, with a PDF printer as the one installed: no
// printer (a PDF file instead), the printer list, copies by arrows and by typing, orientation,
// what to print, the page setup and the help.
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "base/controls/KvEdits.h"
#include "base/dialogs/KvMsgBox.h"
#include "base/dialogs/KvPdfPrinter.h"
#include "base/help/KvHTMLHelp.h"
#include "navenv/FrmHelp.h"
#include "shell/FrmPrint.h"
#include "shell/MarivoPrinter.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

namespace {

// The one name the printer source lists unless a test changes Printers; the combo box text is
// compared against it.
const QString PdfPrinter = QStringLiteral("PDF file");

// Each test gets a message box prompter and a printer source of its own, set in SetUp and put back
// in TearDown, so no modal box blocks and no real printer is touched.
class PrintDialog : public ::testing::Test {
protected:
    void SetUp() override {
        // Every message box is answered OK at once and its text is collected, so a test can check
        // that none appeared or exactly which one did.
        FOldPrompter = SetMsgBoxPrompter([this](TMessageForm &form) {
            Messages << form.MessageLabel()->text();
            return mrOk;
        });
        Output = testsupport::MakeTempDir(QStringLiteral("print")) + QStringLiteral("/chart.pdf");
        TPrinterSource source;
        // The source's lambdas read the fixture's fields when called, so a test may change
        // Printers or Current before Run and the dialog sees the change.
        source.Names = [this] { return Printers; };
        source.Current = [this] { return Current; };
        source.Select = [this](const QString &name) {
            // A name not in Printers is refused and leaves Current as it was; an accepted one
            // sends the program's printer to the PDF file Output.
            if (!Printers.contains(name)) return false;
            Current = name;
            ProgramPrinter().setOutputFormat(QPrinter::PdfFormat);
            ProgramPrinter().setOutputFileName(Output);
            return true;
        };
        FOldSource = TFormPrint::SetPrinterSource(source);
        // ProgramPrinter is shared by all tests, so the copy count starts from 1 in each one; the
        // copies test counts from there.
        ProgramPrinter().setCopyCount(1);
    }
    void TearDown() override {
        // Restored in the reverse order of SetUp.
        TFormPrint::SetPrinterSource(std::move(FOldSource));
        SetMsgBoxPrompter(std::move(FOldPrompter));
        ProgramPrinter().setOutputFileName(QString());
        ProgramPrinter().setCopyCount(1);
        // A PDF file chosen with OK waits for the next print, which these tests never start.
        PrintNextIntoPdfFile(QString());
    }
    // Runs the dialog through Execute with act driving it; returns Execute's result.
    bool Run(const std::function<int(TFormPrint &)> &act) {
        // In place of the modal run, the dialog is shown, made active and handed to act; act's
        // return value stands for the dialog's result, and the old prompter comes back after
        // Execute.
        auto old = TFormPrint::SetPrompter([&](TFormPrint &form) {
            form.show();
            form.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&form, testsupport::PatientWaitMs));
            return act(form);
        });
        const bool ok = TFormPrint::Execute(Orientation, Set);
        TFormPrint::SetPrompter(std::move(old));
        return ok;
    }
    static int ClickOk(TFormPrint &form) {
        form.ButtonOk->click();
        // The button press sets the result, which is then read back as the dialog's outcome.
        return form.result();
    }

    QStringList Printers{PdfPrinter};
    QString Current = PdfPrinter;
    QString Output;
    QStringList Messages;
    // 9 is a value no case expects, so the checks prove that Execute wrote both fields.
    uint8_t Orientation = 9, Set = 9;

private:
    TMsgBoxPrompter FOldPrompter;
    TPrinterSource FOldSource;
};

}  // namespace

// Without any printer a PDF file is the one printer: its page setup is the file's paper, and
// after OK the file is asked for; cancelling that prints nothing.
TEST_F(PrintDialog, WithoutPrintersAPdfFileIsThePrinter) {
    // With no printers listed, the dialog offers the PDF file as its only entry.
    Printers.clear();
    QString chosen = Output;
    QStringList offered;
    // offered counts how often a file is asked for; chosen is what the prompt answers.
    auto oldFiles = SetPdfFilePrompter([&](QWidget *, const QString &file) {
        offered << file;
        return chosen;
    });
    int pageSetups = 0;
    auto oldSetup = TFormPrint::SetPageSetupPrompter([&](QPageSetupDialog &) {
        ++pageSetups;
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(Run([&](TFormPrint &form) {
        EXPECT_EQ(form.ComboBoxPrinters->count(), 1);
        EXPECT_EQ(form.ComboBoxPrinters->currentText(), QStringLiteral("PDF file"));
        EXPECT_TRUE(form.PrintsToPdfFile());
        form.ButtonPreferences->click();
        form.RadioButtonPortrait->click();
        EXPECT_TRUE(offered.isEmpty()) << "asked only after OK";
        return ClickOk(form);
    }));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'|').toStdString();
    EXPECT_EQ(pageSetups, 1) << "the PDF file's paper";
    EXPECT_EQ(offered.size(), 1);
    // Portrait gives orientation 1, and no box was ticked, so the set is 0.
    EXPECT_EQ(Orientation, 1);
    EXPECT_EQ(Set, 0);
    // An empty answer from the file prompt makes Execute return false.
    chosen.clear();
    EXPECT_FALSE(Run(ClickOk)) << "no file, no print";
    EXPECT_EQ(offered.size(), 2);
    TFormPrint::SetPageSetupPrompter(std::move(oldSetup));
    SetPdfFilePrompter(std::move(oldFiles));
}

TEST_F(PrintDialog, OrientationAndPrintSetComeBackFromTheControls) {
    struct Case {
        const char *name;
        // Pointers to members let each case name the controls to click without a form at hand.
        std::vector<QRadioButton *TFormPrint::*> clicks;
        std::vector<QCheckBox *TFormPrint::*> checks;
        uint8_t orientation, set;
    };
    // Orientation is 0 for automatic, 1 for portrait and 2 for landscape. The bits of the set are
    // routes 0x2 and waypoints 0x4 (from the cancel case below), which leaves tracks as 0x1 in the
    // 0x5 case.
    const Case cases[] = {
        {"nothing touched", {}, {}, 0, 0},
        {"landscape then automatic", {&TFormPrint::RadioButtonLandscape, &TFormPrint::RadioButtonAutomatic}, {}, 0, 0},
        {"portrait", {&TFormPrint::RadioButtonPortrait}, {&TFormPrint::CheckBoxRoutes}, 1, 0x2},
        {"landscape, tracks and waypoints",
         {&TFormPrint::RadioButtonLandscape},
         {&TFormPrint::CheckBoxTracks, &TFormPrint::CheckBoxWaypoints},
         2,
         0x5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Run([&](TFormPrint &form) {
            EXPECT_EQ(form.ComboBoxPrinters->currentText(), PdfPrinter);
            EXPECT_TRUE(form.RadioButtonAutomatic->isChecked());
            // Radio buttons are clicked before check boxes, so a later radio click can undo an
            // earlier one, as in the second case.
            for (auto r : c.clicks) (form.*r)->click();
            for (auto b : c.checks) (form.*b)->click();
            return ClickOk(form);
        }));
        EXPECT_EQ(Orientation, c.orientation);
        EXPECT_EQ(Set, c.set);
    }
    // Cancel still hands the values back, for a caller that ignores them.
    EXPECT_FALSE(Run([](TFormPrint &form) {
        form.CheckBoxWaypoints->click();
        form.ButtonCancel->click();
        return form.result();
    }));
    EXPECT_EQ(Set, 0x4);
}

TEST_F(PrintDialog, CopiesReachThePrinterFromTheArrowsAndFromTyping) {
    EXPECT_TRUE(Run([&](TFormPrint &form) {
        form.ButtonCopiesDown->click();
        // Down at a count of 1 keeps it at 1.
        EXPECT_EQ(form.EditPrinterCopies->GetIntValue(), 1) << "never below 1";
        form.ButtonCopiesUp->click();
        EXPECT_EQ(ProgramPrinter().copyCount(), 2);
        // Typed and left: taken at once.
        form.EditPrinterCopies->setFocus();
        form.EditPrinterCopies->selectAll();
        QTest::keyClicks(form.EditPrinterCopies, QStringLiteral("7"));
        // Moving focus away commits the typed value to the printer at once, before OK.
        form.ButtonOk->setFocus();
        EXPECT_EQ(ProgramPrinter().copyCount(), 7);
        form.ButtonCopiesUp->click();
        EXPECT_EQ(ProgramPrinter().copyCount(), 8);
        // Typed and OK at once.
        form.EditPrinterCopies->setFocus();
        form.EditPrinterCopies->selectAll();
        // Typing without leaving the field: OK must still take the 5.
        QTest::keyClicks(form.EditPrinterCopies, QStringLiteral("5"));
        return ClickOk(form);
    }));
    EXPECT_EQ(ProgramPrinter().copyCount(), 5);
    EXPECT_TRUE(Run([&](TFormPrint &form) {
        form.EditPrinterCopies->setFocus();
        form.EditPrinterCopies->selectAll();
        // 2000 is above the limit and reaches the printer as 1000.
        QTest::keyClicks(form.EditPrinterCopies, QStringLiteral("2000"));
        return ClickOk(form);
    }));
    EXPECT_EQ(ProgramPrinter().copyCount(), 1000);
}

TEST_F(PrintDialog, ChoosingAPrinterAndItsProperties) {
    Printers = {QStringLiteral("Other"), PdfPrinter};
    // With no current printer, the combo box has no selection (index -1) and Properties only shows
    // a message.
    Current.clear();
    int pageSetups = 0;
    auto old = TFormPrint::SetPageSetupPrompter([&](QPageSetupDialog &dialog) {
        ++pageSetups;
        EXPECT_EQ(dialog.printer(), &ProgramPrinter());
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(Run([&](TFormPrint &form) {
        EXPECT_EQ(form.ComboBoxPrinters->count(), 2);
        EXPECT_EQ(form.ComboBoxPrinters->currentIndex(), -1) << "no current printer, no selection";
        form.ButtonPreferences->click();
        EXPECT_EQ(Messages, QStringList({"Cannot show properties. No printer selected."}));
        EXPECT_EQ(pageSetups, 0);
        // setCurrentIndex does not emit activated, so the signal is emitted by hand to make the
        // dialog call Select.
        form.ComboBoxPrinters->setCurrentIndex(1);
        emit form.ComboBoxPrinters->activated(1);
        EXPECT_EQ(Current, PdfPrinter);
        form.ButtonPreferences->click();
        EXPECT_EQ(pageSetups, 1);
        return int(QDialog::Rejected);
    }));
    TFormPrint::SetPageSetupPrompter(std::move(old));
}

TEST_F(PrintDialog, HelpAndF1ShowThePrintTopic) {
    // Help state from earlier tests is freed, and pages are collected through SetShowPage instead
    // of being shown.
    FreeHelpManager();
    QStringList pages;
    GetHTMLHelper().SetHelpRoot(QStringLiteral(MARIVO_SOURCE_DIR_STR "/data/help"));
    GetHTMLHelper().SetShowPage([&](const QString &page) { pages << page; });
    Run([&](TFormPrint &form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Print"));
        EXPECT_EQ(form.ButtonPreferences->text(), QStringLiteral("&Properties..."));
        EXPECT_EQ(form.CheckBoxTracks->text(), QStringLiteral("Visible tracks:"));
        EXPECT_EQ(form.ButtonHelp->text(), QStringLiteral("&Help (F1)"));
        form.CheckBoxRoutes->setChecked(true);
        form.RadioButtonLandscape->setChecked(true);
        // The screenshot shows a ticked box and landscape, not only the defaults.
        shelltest::SaveScreenshot(&form, QStringLiteral("print-dialog"));
        form.ButtonHelp->click();
        // The form is made active again after the help click, so that F1 reaches it.
        form.activateWindow();
        QTest::keyClick(&form, Qt::Key_F1);
        return int(QDialog::Rejected);
    });
    FreeHTMLHelper();
    // One page for the button and one for F1; the first must be the print topic's English page.
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].endsWith(QStringLiteral("/en/4.html"))) << pages[0].toStdString();
}
