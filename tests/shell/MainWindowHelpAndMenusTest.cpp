// What a right click and a Help button of the main window open. A dialog's Help button can be
// pressed as F1 can, and shows the help window. A right click on a toolbar opens nothing: the
// toolbars' pop-up menu has no entry to show in this edition (no list of panels without names
// or without a command to show them).
#include "MainWindowScope.h"
#include "ShellTestSupport.h"

#include "base/web/KvWBContainer.h"
#include "exchange/FrmSettingsGPS.h"
#include "navenv/FrmHelp.h"
#include "shell/FrmMarivo6Main.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

namespace {

using namespace shelltest;

class MainWindowHelpAndMenus : public TMainWindowTest {
protected:
    MainWindowHelpAndMenus() : TMainWindowTest(QStringLiteral("help-and-menus")) {}
};

TEST_F(MainWindowHelpAndMenus, GPSPropertiesHelpButtonShowsTheHelp) {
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

TEST_F(MainWindowHelpAndMenus, ARightClickOnAToolbarOpensNothing) {
    TFormMarivo6Main &main = MakeRunning();
    const QList<QToolBar *> bars = main.findChildren<QToolBar *>();
    ASSERT_FALSE(bars.isEmpty());
    for (QToolBar *bar : bars) {
        if (!bar->isVisible()) continue;
        SCOPED_TRACE(bar->objectName().toStdString());
        // Beside the toolbar's buttons, where the click reaches the window's toolbar area.
        const QPoint at(bar->width() - 2, bar->height() / 2);
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, bar->mapToGlobal(at));
        QApplication::sendEvent(bar, &click);
        Flush();
        QWidget *popup = QApplication::activePopupWidget();
        EXPECT_EQ(popup, nullptr) << "a menu of " << (popup ? popup->actions().size() : 0) << " entries opened";
        if (popup) popup->close();
    }
}

}  // namespace
