// The main window's user-arranged main toolbar across restarts, its texts switched to
// another language at run time, its caption, and F1.
#include "MainWindowFakes.h"
#include "MainWindowScope.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "base/dialogs/KvMsgBox.h"
#include "base/registry/KvRegistry.h"
#include "navenv/FrmHelp.h"
#include "shell/FrmMarivo6Main.h"
#include "shell/FrmToolbarEdit.h"
#include "shell/MarivoActionTable.h"
#include "navenv/MarivoNavEnv.h"

#include <KvLibNav6/KvLanguage.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <unistd.h>

using namespace mainfakes;

namespace {

constexpr int32_t Root = AppRegRoot::Product;

// The registry root that both the stored main toolbar and the ship name are read from and written
// under, so the tests look where the main window does.
class MainWindowTexts : public shelltest::TMainWindowTest {
protected:
    // The program's dialogs are taken whole except HelpContext, which is replaced so that each
    // requested help context is added to Contexts and reported as handled; F1 relies on this.
    MainWindowTexts() : TMainWindowTest(QStringLiteral("texts"), mrYes) {
        UseFrames(AllFakes(Log));
        TMainDialogs dialogs = ProgramDialogs();
        dialogs.HelpContext = [this](QWidget *, int32_t context) {
            Contexts << context;
            return true;
        };
        Hook(&TFormMarivo6Main::SetDialogs, dialogs);
    }
    // English is restored after the base teardown so that a test left in Dutch does not carry its
    // texts into the next one. The help manager is freed because its help file follows the
    // language, as the language switch test checks.
    void TearDown() override {
        TMainWindowTest::TearDown();
        SetCurrentLanguage(KvLang::English);
        FreeHelpManager();
    }
    // The main toolbar's actions by name, "-" for a separator.
    QStringList ToolbarItems() const {
        QStringList items;
        for (QAction *a : Main->ToolbarMain->actions()) items << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
        return items;
    }
    // Panels with an empty title are left out, so the English-to-Dutch comparison only covers
    // panels that show a title. Titles are keyed by object name so the two maps line up panel by
    // panel.
    QMap<QString, QString> DockTitles() const {
        QMap<QString, QString> titles;
        for (QDockWidget *d : Main->Panels())
            if (!d->windowTitle().isEmpty()) titles.insert(d->objectName(), d->windowTitle());
        return titles;
    }

    // Collects the names of the fake frames whose texts are reloaded, in the order they are
    // reloaded.
    TLog Log;
    QList<int32_t> Contexts;
};

}  // namespace

// A first start shows the default set. An edit accepted in the toolbar editor is stored, then read
// back after the window is destroyed and made again.
TEST_F(MainWindowTexts, TheMainToolbarStartsWithTheDefaultSetAndKeepsTheEditedOne) {
    MakeRunning();
    // The tide and eco-label entries are no available items: their separators meet.
    EXPECT_EQ(ToolbarItems(),
              QStringList({"ActionInstrumentsCommunication", "ActionNavigationInformation", "-", "ActionRouteNavigateTo",
                           "-", "ActionWaypointEdit", "ActionRouteEdit", "ActionRouteStart", "-", "-",
                           "ActionViewWaypoints", "ActionViewWaypointLabels", "ActionViewRouteNetwork",
                           "ActionWaypointStructures", "-", "ActionSound", "-", "ActionViewFind", "ActionHelpContents"}));
    EXPECT_EQ(Main->ToolbarContents()->All.Count(), 18);
    EXPECT_FALSE(RegKeyExists(GetAppReg(), Root, QStringLiteral("Toolbars\\ToolbarMain")))
        << "stored only after the editor closes with OK";
    // Stands in for the editor dialog. It reverses the contents and keeps the first three. The
    // default list ends "-", "ActionViewFind", "ActionHelpContents", so reversed this gives Help,
    // Find, separator. The previous prompter is put back right after the trigger.
    auto old = TFormToolbarEdit::SetPrompter([](TFormToolbarEdit &form) {
        std::vector<TToolbarItem *> items = form.ContentsModel->Items();
        std::reverse(items.begin(), items.end());
        form.ContentsModel->SetItems({items.begin(), items.begin() + 3});
        form.ButtonOk->click();
        return int(QDialog::Accepted);
    });
    QAction *edit = Main->Action("ActionViewToolbarMainEdit");
    ASSERT_TRUE(edit->isEnabled());
    edit->trigger();
    TFormToolbarEdit::SetPrompter(std::move(old));
    const QStringList edited({"ActionHelpContents", "ActionViewFind", "-"});
    EXPECT_EQ(ToolbarItems(), edited);
    // Closing and resetting drops the window, so the edited set seen after MakeRunning can only
    // come from the stored toolbar.
    Main->close();
    Main.reset();
    MakeRunning();
    EXPECT_EQ(ToolbarItems(), edited);
}

TEST_F(MainWindowTexts, ALanguageSwitchRelabelsEveryActionMenuPanelAndToolbar) {
    MakeRunning();
    const QMap<QString, QString> english = DockTitles();
    ASSERT_GE(english.size(), 20);
    EXPECT_EQ(english.value(QStringLiteral("DockablePanelUserReport")),
              QStringLiteral("User report to helpdesk@korvane.example"));
    // Expected to count two emissions, one for each LoadLanguage call below.
    QSignalSpy changed(Main.get(), &TFormMarivo6Main::LanguageChanged);
    const auto &table = ActionTable();
    auto sweep = [&](int32_t language) {
        SCOPED_TRACE(language);
        for (const TActionRow &row : table) {
            // Rows without a caption have no text to compare. ActionRouteStart is skipped because
            // its text is set by the route states, not by the table.
            if (!row.Caption[0] || qstrcmp(row.Name, "ActionRouteStart") == 0) continue;  // the states set it
            EXPECT_EQ(Main->Action(row.Name)->text(), ActionCaption(row, language)) << row.Name;
        }
        for (const TMenuRow &m : MenuTable())
            EXPECT_EQ(Main->Menu(m.Name)->title(), LanguageTextIn(m.Caption, language)) << m.Name;
        EXPECT_EQ(Main->ToolbarMain->windowTitle(),
                  ActionCaption(table[size_t(ActionIndex("ActionViewToolbarMain"))], language));
        // The help link action is visible in Dutch only, so the sweep checks it in both
        // directions.
        EXPECT_EQ(Main->Action("ActionHelpLinkHelp")->isVisible(), language == KvLang::Dutch);
    };
    SetCurrentLanguage(KvLang::Dutch);
    // Cleared so that the frames logged at 134 are only those reloaded by this switch.
    Log.Texts.clear();
    Main->LoadLanguage();
    sweep(KvLang::Dutch);
    const QMap<QString, QString> dutch = DockTitles();
    // Every titled panel must change its title. A panel missed by the reload would keep its
    // English title and fail here.
    for (auto it = english.begin(); it != english.end(); ++it)
        EXPECT_NE(dutch.value(it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(dutch.value(QStringLiteral("DockablePanelRoute")), QStringLiteral("Routeoverzicht"));
    EXPECT_EQ(Main->ToolbarMain->windowTitle(), QStringLiteral("Hoofdwerkbalk"));
    // The help file follows the language, so after the switch it points into the Dutch folder.
    EXPECT_TRUE(GetHelpManager().HelpFile().endsWith(QStringLiteral("/nl/index.html")));
    EXPECT_TRUE(Main->Action("ActionHelpContents")->isEnabled());
    // The frames in their order, then the owned windows.
    EXPECT_EQ(Log.Texts, QStringList({"ChartInfo", "ChartLegend", "ChartStatus", "LinkDetails", "NavInfo",
                                      "NavCurrent", "NavRoute", "LinkDetailsStruct", "NMEA", "Routes",
                                      "RouteSettings", "TrackReplay", "UserReport", "Viewer", "GPSError",
                                      "NewsCenter"}));
    shelltest::SaveScreenshot(Main.get(), QStringLiteral("main-window-dutch"));
    SetCurrentLanguage(KvLang::English);
    Main->LoadLanguage();
    sweep(KvLang::English);
    EXPECT_EQ(DockTitles(), english);
    EXPECT_EQ(changed.size(), 2);
}

// Only the 0x2 bit picks the caption. With 0x2 and 0x3 it reads "Install/update charts...", with
// 0x1 and 0 it reads "Update charts...". Each case calls LoadLanguage because the caption is set
// there.
TEST_F(MainWindowTexts, TheChartUpdateCaptionFollowsTheChartManagerProgram) {
    MakeRunning();
    struct Case {
        int32_t flags;
        const char *caption;
    };
    for (const Case &c : {Case{0x2, "Install/update charts..."}, Case{0x1, "Update charts..."},
                          Case{0x3, "Install/update charts..."}, Case{0, "Update charts..."}}) {
        Main->NavEnv()->ChartManagerProgramFlags = c.flags;
        Main->LoadLanguage();
        EXPECT_EQ(Main->Action("ActionChartUpdate")->text(), QString::fromUtf8(c.caption)) << c.flags;
    }
}

TEST_F(MainWindowTexts, TheCaptionIsComposedInOrderAndSetOnlyWhenItChanges) {
    using TParts = TFormMarivo6Main::TCaptionParts;
    struct Case {
        const char *name;
        TParts parts;
        const char *caption;
    };
    // The parts are joined in a fixed order: title, display name, debug note, administrator mark,
    // user, ship. The administrator mark needs the fifth field to be 6. With 5 it is dropped even
    // though administrator is true.
    const Case cases[] = {
        {"title only", {"Marivo", "", false, 6, false, "", ""}, "Marivo"},
        {"display name", {"Marivo", "Test store", false, 6, false, "", ""}, "Marivo Test store"},
        {"debug build", {"Marivo", "", true, 6, false, "", ""}, "Marivo - Using DEBUG KvLibNav6.dll"},
        {"administrator", {"Marivo", "", false, 6, true, "", ""}, "Marivo (Administrator)"},
        {"administrator on an old system", {"Marivo", "", false, 5, true, "", ""}, "Marivo"},
        {"login", {"Marivo", "", false, 6, false, "a@b.example", ""}, "Marivo - User: a@b.example"},
        {"ship", {"Marivo", "", false, 6, false, "", "Zeemeeuw"}, "Marivo - Zeemeeuw"},
        {"all", {"Marivo", "S", true, 6, true, "a@b.example", "Zeemeeuw"},
         "Marivo S - Using DEBUG KvLibNav6.dll (Administrator) - User: a@b.example - Zeemeeuw"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TFormMarivo6Main::ComposeCaption(c.parts), QString::fromUtf8(c.caption));
    }
    MakeRunning();
    QSignalSpy titles(Main.get(), &QWidget::windowTitleChanged);
    // The caption from the start is unchanged, so setting it again emits no title signal.
    Main->UpdateCaption();
    EXPECT_EQ(titles.size(), 0);
    int32_t err = 0;
    RegWriteString(GetAppReg(), Root, QStringLiteral("Boat"), RegName(u"ShipName"), QStringLiteral("Zeemeeuw"), err);
    // The ship name from the registry changes the caption once. The second call composes the same
    // text and emits nothing, so the count stays at one.
    Main->UpdateCaption();
    Main->UpdateCaption();
    EXPECT_EQ(titles.size(), 1);
    EXPECT_TRUE(Main->windowTitle().endsWith(QStringLiteral(" - Zeemeeuw")));
    // The administrator part follows whether the effective user id is root.
    EXPECT_EQ(Main->CaptionParts().Administrator, geteuid() == 0);
}

TEST_F(MainWindowTexts, F1ShowsTheMainWindowsHelp) {
    MakeRunning();
    Main->activateWindow();
    QTest::keyClick(Main.get(), Qt::Key_F1);
    // A single F1 press reaches the hooked HelpContext once, with the main window's context 7006.
    EXPECT_EQ(Contexts, QList<int32_t>({7006}));
}
