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
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QWindow>

#include <map>
#include <vector>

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

// The widgets whose focus or window can wake the action's key: a menu's entry counts
// through the menus above it up to the menu bar, as Qt counts it.
QList<QWidget *> KeyWidgetsOf(const QAction *action, int depth = 0) {
    QList<QWidget *> widgets;
    for (QObject *object : action->associatedObjects()) {
        if (auto *menu = qobject_cast<QMenu *>(object)) {
            if (depth < 8) widgets << KeyWidgetsOf(menu->menuAction(), depth + 1);
        } else if (auto *widget = qobject_cast<QWidget *>(object)) {
            widgets << widget;
        }
    }
    return widgets;
}

// Who holds a key, and where the focus must be for the key to be theirs.
struct TKeyHolder {
    QString Name;
    Qt::ShortcutContext Context;
    QList<QWidget *> Widgets;
};

// Whether one place of the focus wakes both: a window's key wherever the focus is in the
// window, a widget's key only with the focus on the widget (or inside it, with its children).
bool Compete(const TKeyHolder &a, const TKeyHolder &b) {
    const auto local = [](Qt::ShortcutContext c) { return c == Qt::WidgetShortcut || c == Qt::WidgetWithChildrenShortcut; };
    if (!local(a.Context) || !local(b.Context)) return true;
    for (const QWidget *x : a.Widgets)
        for (const QWidget *y : b.Widgets)
            if (x == y || (a.Context == Qt::WidgetWithChildrenShortcut && x->isAncestorOf(y)) ||
                (b.Context == Qt::WidgetWithChildrenShortcut && y->isAncestorOf(x)))
                return true;
    return false;
}

// Two holders of one key whose contexts hold at once: with the focus there (the menu bar,
// after Escape closed a menu, where a menu entry that copied its action's key competed with
// the action), Qt runs neither and says "Ambiguous shortcut overload". Every key the main
// window, its chart and its panels know has one holder wherever the focus is.
TEST_F(MainWindowKeys, EveryKeyOfTheWindowHasOneHolderWhereverTheFocusIs) {
    TFormMarivo6Main &main = MakeRunning();
    ASSERT_TRUE(WaitForChart());
    const auto inWindow = [&](const QWidget *widget) {
        const QWidget *window = widget ? widget->window() : nullptr;
        return window == &main || (qobject_cast<const QDockWidget *>(window) && main.isAncestorOf(window));
    };
    std::map<QString, std::vector<TKeyHolder>> holders;
    for (QAction *action : main.findChildren<QAction *>()) {
        QList<QWidget *> widgets;
        for (QWidget *widget : KeyWidgetsOf(action))
            if (inWindow(widget)) widgets << widget;
        if (widgets.isEmpty()) continue;
        const QString name = action->objectName() + QStringLiteral(" (") + action->text() + u')';
        for (const QKeySequence &key : action->shortcuts())
            holders[key.toString()].push_back({name, action->shortcutContext(), widgets});
    }
    for (QShortcut *shortcut : main.findChildren<QShortcut *>()) {
        auto *owner = qobject_cast<QWidget *>(shortcut->parent());
        if (inWindow(owner))
            holders[shortcut->key().toString()].push_back(
                {QStringLiteral("shortcut of ") + owner->objectName(), shortcut->context(), {owner}});
    }
    holders.erase(QString());
    EXPECT_GE(holders.size(), 20u) << "the window's keys are found";
    ASSERT_TRUE(holders.count(QStringLiteral("F3")));
    for (const auto &[key, list] : holders)
        for (size_t i = 0; i < list.size(); ++i)
            for (size_t j = i + 1; j < list.size(); ++j)
                EXPECT_FALSE(Compete(list[i], list[j]))
                    << key.toStdString() << " is held by " << list[i].Name.toStdString() << " and by " << list[j].Name.toStdString();
    // The menus still show the keys beside their entries.
    const QAction *communication = main.MenuItem("MenuItemInstrumentsCommunication");
    ASSERT_NE(communication, nullptr);
    EXPECT_TRUE(communication->text().endsWith(QStringLiteral("\tF3"))) << communication->text().toStdString();
    shelltest::SaveScreenshot(&main, QStringLiteral("keys-one-holder"));
}

}  // namespace
