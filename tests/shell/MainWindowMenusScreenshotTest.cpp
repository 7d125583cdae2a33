// Each menu of the main window opened over the window at 1280 × 800, in English, Dutch and
// French, written for a look by eye.
#include "MainWindowScope.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "base/dialogs/KvMsgBox.h"
#include "shell/FrmMarivo6Main.h"
#include "shell/MarivoActionTable.h"

#include <KvLibNav6/KvLanguage.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTest>

TEST(MainWindowMenusScreenshot, EveryMenuInEnglishDutchAndFrench) {
    shelltest::TMainWindowScope scope(QStringLiteral("menus"), mrNo);
    ASSERT_TRUE(scope.Store.Opened());
    ASSERT_FALSE(scope.Options.DataFolder.isEmpty());
    scope.Make();
    std::unique_ptr<TFormMarivo6Main> &main = scope.Main;
    ASSERT_NE(main->NavEnv(), nullptr);
    main->setGeometry(0, 0, 1280, 800);
    main->show();
    main->WMDeferredStart();
    const struct {
        int32_t language;
        const char *suffix, *file, *properties, *print, *printHint;
    } languages[] = {
        {KvLang::English, "en", "&File", "Properties", "Print...", "Print"},
        {KvLang::Dutch, "nl", "&Bestand", "Eigenschappen", "Afdrukken...", "Afdrukken"},
        {KvLang::French, "fr", "&Fichier", "Propri\u00E9t\u00E9s", "Imprimer...", "Imprimer"}};
    for (const auto &l : languages) {
        // Each language's checks and screenshots are reported under its suffix, so a failure names
        // the language.
        SCOPED_TRACE(l.suffix);
        SetCurrentLanguage(l.language);
        // The window's texts are loaded again for the language just set; the title, text and
        // status tip checks below compare them with that language's row of the table.
        main->LoadLanguage();
        EXPECT_EQ(main->Menu("MenuItemFile")->title(), QString::fromUtf8(l.file));
        EXPECT_EQ(main->Menu("MenuItemFileProperties")->title(), QString::fromUtf8(l.properties));
        QAction *print = main->Action("ActionFilePrint");
        EXPECT_EQ(print->text(), QString::fromUtf8(l.print));
        EXPECT_EQ(print->statusTip(), QString::fromUtf8(l.printHint));
        QAction *printEntry = main->MenuItem("MenuItemFilePrint");
        EXPECT_TRUE(main->Menu("MenuItemFile")->actions().contains(printEntry));
        // The entry shows its action's key after a tab, without holding the key itself.
        EXPECT_EQ(printEntry->text(), print->text() + u'\t' + print->shortcut().toString(QKeySequence::NativeText));
        EXPECT_TRUE(printEntry->shortcut().isEmpty());
        for (const TMenuRow &row : MenuTable()) {
            QMenu *menu = main->Menu(row.Name);
            // Only top-level menus that are visible on the bar are shot; submenus, which have a
            // parent row, are skipped.
            if (row.Parent || !menu->menuAction()->isVisible()) continue;
            // Making the menu's action active on the bar opens its popup; the wait below lets it
            // appear before the grab.
            main->menuBar()->setActiveAction(menu->menuAction());
            ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, testsupport::PatientWaitMs)) << row.Name;
            // The popup is its own window, so grabbing the main window leaves it out; it is
            // grabbed apart and painted onto the picture at its offset from the window's origin.
            QImage picture = main->grab().toImage();
            {
                // The painter lives in its own block so painting ends before the picture is
                // checked and saved.
                QPainter painter(&picture);
                painter.drawPixmap(menu->mapToGlobal(QPoint(0, 0)) - main->mapToGlobal(QPoint(0, 0)),
                                   menu->grab());
            }
            EXPECT_EQ(picture.size(), QSize(1280, 800));
            EXPECT_FALSE(menu->actions().isEmpty()) << row.Name;
            // mid(8) drops the first eight characters of the row name, e.g. "MenuItemFile" becomes
            // "file", giving "menu-file-en".
            shelltest::SaveScreenshot(picture, QStringLiteral("menu-%1-%2")
                                                   .arg(QString::fromLatin1(row.Name).mid(8).toLower(),
                                                        QString::fromLatin1(l.suffix)));
            // Closing the popup and clearing the bar's active action lets the next menu open from
            // a closed bar.
            menu->hide();
            main->menuBar()->setActiveAction(nullptr);
        }
    }
    // The loop leaves French current, so English is set again.
    SetCurrentLanguage(KvLang::English);
    main.reset();
}
