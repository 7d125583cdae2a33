// Help asked for from a dialog the main window opens: the dialog's Help button can be pressed
// as F1 can, and shows the help window.
#include "MainWindowScope.h"
#include "ShellTestSupport.h"

#include "base/web/KvWBContainer.h"
#include "exchange/FrmSettingsGPS.h"
#include "navenv/FrmHelp.h"
#include "shell/FrmMarivo6Main.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QTest>

namespace {

using namespace shelltest;

class MainWindowDialogHelp : public TMainWindowTest {
protected:
    MainWindowDialogHelp() : TMainWindowTest(QStringLiteral("dialog-help")) {}
};

// GPS -> "GPS properties", then its Help button.
TEST_F(MainWindowDialogHelp, GPSPropertiesHelpButtonShowsTheHelp) {
    TFormMarivo6Main &main = MakeRunning();
    bool enabled = false;
    QString page;
    Prompt<TFormSettingsGPS>([&](TFormSettingsGPS &form) {
        form.show();
        enabled = form.ButtonHelp->isEnabled();
        if (enabled) QTest::mouseClick(form.ButtonHelp, Qt::LeftButton);
        if (TFormHelp *help = GetHelpManager().HelpWindow(); help && help->isVisible())
            page = help->Browser->source().toString();
        return int(QDialog::Rejected);
    });
    UserAction(main, "ActionInstrumentsGPSProperties")->trigger();
    EXPECT_TRUE(enabled) << "the Help button can be pressed";
    EXPECT_FALSE(page.isEmpty()) << "the help window shows a page";
    delete GetHelpManager().HelpWindow();
}

}  // namespace
