// Files that once held a reader for good, imported as the skipper imports them: File ->
// Import..., the GPX choice, the file, Next. The wizard tells what is wrong with the file
// and goes back to its first page; the window goes on.
#include "MainWindowScope.h"
#include "TestSupport.h"
#include "exchange/FraImportFile.h"
#include "exchange/FraImportType.h"
#include "exchange/FrmImport.h"
#include "shell/FrmMarivo6Main.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>

namespace {

class MainWindowImportFaults : public shelltest::TMainWindowTest {
protected:
    MainWindowImportFaults() : TMainWindowTest(QStringLiteral("importfaults"), mrOk) {}
};

}  // namespace

// A UTF-16 GPX file whose root tag binds no prefix and holds a ';' where a name would start.
TEST_F(MainWindowImportFaults, AGPXFileThatOnceHungTheReaderIsRefusedWithItsFault) {
    const QString file = testsupport::TestDataPath(QStringLiteral("faults/gpx-unbound-prefix-hang.gpx"));
    MakeRunning();
    int shown = 0;
    int pageAfter = -1;
    Prompt<TFormImport>([&](TFormImport &wizard) {
        ++shown;
        wizard.show();
        wizard.FrameImportType->RadioButtonGPX->setChecked(true);
        wizard.ButtonNext->click();
        EXPECT_EQ(wizard.CurrentPage(), ImportPage::File);
        wizard.FrameImportFile->FileName = file;
        {
            const testsupport::TWatchdog watchdog("reading gpx-unbound-prefix-hang.gpx through File -> Import",
                                                  testsupport::PatientWaitMs / 1000);
            wizard.ButtonNext->click();
        }
        pageAfter = wizard.CurrentPage();
        shelltest::SaveScreenshot(&wizard, QStringLiteral("import-gpx-hang-file-refused"));
        return int(QDialog::Rejected);
    });
    ChooseMenuItem("MenuItemFileImport");
    ASSERT_EQ(shown, 1);
    ASSERT_EQ(Messages.size(), 1) << Messages.join(u'|').toStdString();
    EXPECT_TRUE(Messages[0].contains(QStringLiteral("gpx-unbound-prefix-hang.gpx"))) << Messages[0].toStdString();
    EXPECT_TRUE(Messages[0].contains(QStringLiteral("Namespace prefix '"))) << Messages[0].toStdString();
    EXPECT_TRUE(Messages[0].contains(QStringLiteral("(line 2)"))) << Messages[0].toStdString();
    EXPECT_EQ(pageAfter, ImportPage::Type);
    // The window goes on: the same menu opens the wizard again.
    Prompt<TFormImport>([&](TFormImport &wizard) {
        ++shown;
        return int(wizard.result());
    });
    ChooseMenuItem("MenuItemFileImport");
    EXPECT_EQ(shown, 2);
}
