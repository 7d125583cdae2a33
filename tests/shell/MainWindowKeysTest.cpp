// The chart keys in the running window without a click into the chart: after the start,
// after a dialog was closed and after a panel holding the focus was closed. A control the
// user chose keeps the keys.
#include "MainWindowScope.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "base/dialogs/KvMsgBox.h"
#include "chartview/NavViewerControl.h"
#include "navenv/MarivoDialogs.h"
#include "shell/FrmMarivo6Main.h"
#include "shell/FrmSettingsLocale.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>

namespace {

class MainWindowKeys : public shelltest::TMainWindowTest {
protected:
    MainWindowKeys() : TMainWindowTest(QStringLiteral("keys"), mrNo) {
        TMainDialogs dialogs = ProgramDialogs();
        dialogs.HelpContext = [this](QWidget *, int32_t context) {
            HelpShown << context;
            return true;
        };
        Hook(&TFormMarivo6Main::SetDialogs, dialogs);
    }
    QList<int32_t> HelpShown;
    void TearDown() override {
        TMainWindowTest::TearDown();
        TFormSettingsLocale::SetPrompter(nullptr);
    }
    // The key as the window system hands it to the main window: it reaches whichever control
    // holds the window's focus.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(Main->windowHandle(), key, modifiers);
        Flush();
    }
    // Whether "+" and the keypad's "+" each zoom the chart in by one step.
    void ExpectPlusZooms(const char *when) {
        SCOPED_TRACE(when);
        TNavViewerControl *chart = Viewer();
        ASSERT_NE(chart, nullptr);
        for (Qt::KeyboardModifiers pad : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::KeypadModifier)}) {
            const double before = chart->GetScale();
            Press(Qt::Key_Plus, pad);
            EXPECT_NEAR(before / chart->GetScale(), ViewerZoomInFactor, 1e-6)
                << (pad ? "keypad +" : "+") << "; the focus is on "
                << (Main->focusWidget() ? Main->focusWidget()->metaObject()->className() : "nothing");
        }
    }
};

TEST_F(MainWindowKeys, PlusZoomsTheChartAfterTheStartADialogAndAClosedPanel) {
    TFormMarivo6Main &main = MakeRunning();
    ASSERT_TRUE(WaitForChart());
    ExpectPlusZooms("after the start");
    // A key the chart does not take goes on to the window: F1 is the main window's help.
    Press(Qt::Key_F1);
    EXPECT_EQ(HelpShown, QList<int32_t>({7006})) << "F1 with the chart holding the keys";
    EXPECT_EQ(Main->focusWidget(), Viewer()) << "the chart keeps the keys";

    // File -> Properties -> Regional settings, shown as the user sees it, a field clicked,
    // then Cancel.
    int shown = 0;
    TFormSettingsLocale::SetPrompter([&](TFormSettingsLocale &form) {
        ++shown;
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form, testsupport::PatientWaitMs));
        QApplication::setActiveWindow(&form);
        for (QLineEdit *field : form.findChildren<QLineEdit *>())
            if (field->isVisible() && field->isEnabled()) {
                QTest::mouseClick(field, Qt::LeftButton);
                break;
            }
        QTest::mouseClick(form.ButtonCancel, Qt::LeftButton);
        return form.result();
    });
    QAction *regional = main.MenuItem("MenuItemFilePropertiesLocale");
    ASSERT_TRUE(regional && regional->isEnabled());
    regional->trigger();
    Flush();
    ASSERT_EQ(shown, 1);
    ExpectPlusZooms("after a dialog was closed");

    // A field of a docked panel clicked: the keys are the field's while it is there ...
    QDockWidget *overview = main.Panel(QStringLiteral("DockablePanelRoute"));
    ASSERT_NE(overview, nullptr);
    if (!overview->isVisible()) main.MenuItem("MenuItemRouteOverview")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return overview->isVisible(); }, testsupport::PatientWaitMs));
    ASSERT_FALSE(overview->isFloating());
    QAbstractItemView *table = nullptr;
    for (QAbstractItemView *view : overview->widget()->findChildren<QAbstractItemView *>())
        if (view->isVisible() && view->focusPolicy() & Qt::ClickFocus) table = view;
    ASSERT_NE(table, nullptr) << "the route overview has its table";
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->viewport()->rect().center());
    Flush();
    EXPECT_TRUE(overview->isAncestorOf(main.focusWidget())) << "the user's choice";
    const double scale = Viewer()->GetScale();
    Press(Qt::Key_Plus);
    EXPECT_DOUBLE_EQ(Viewer()->GetScale(), scale) << "the panel's control has the key";
    // ... and the chart's once the panel was closed with its close box.
    auto *close = overview->findChild<QAbstractButton *>(QStringLiteral("qt_dockwidget_closebutton"));
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !overview->isVisible(); }, testsupport::PatientWaitMs));
    ExpectPlusZooms("after the panel was closed");
}

}  // namespace
