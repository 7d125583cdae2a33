// The help manager: the topic map beside the help file, the routing between compiled help
// and the program's help window, the reused help window, the pages every shell dialog's
// help context leads to, and the printable keyboard page.
#include "tests/shell/ShellTestSupport.h"
#include "TestSupport.h"
#include "base/dialogs/KvPdfPrinter.h"
#include "base/dialogs/KvMsgBox.h"
#include "base/help/KvHTMLHelp.h"
#include "base/settings/KvRegDesktop.h"
#include "base/web/KvWBContainer.h"
#include "navenv/FrmHelp.h"
#include "shell/FrmHelpKeyboard.h"
#include "shell/FrmToolbarEdit.h"
#include "shell/KvToolBarUtils.h"
#include "shell/MarivoPrinter.h"

#include <KvLibNav6/KvLanguage.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextStream>
#include <QToolBar>

namespace {

// Root of the help pages under the source tree, with one folder per language; en, nl and de are
// used below, each with an index.html start page and numbered topic pages such as 2.html.
const QString HelpRoot = QStringLiteral(MARIVO_SOURCE_DIR_STR "/data/help");

// Makes the parent folders first, so a file can be written into a fresh temporary folder, then
// writes the text as UTF-8 and truncates anything already there. A failed open fails the test, but
// ASSERT_TRUE only returns from this helper, so the caller goes on.
void WriteText(const QString &file, const QString &text) {
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

// Each test starts and ends without a help manager or an HTML helper. Message boxes are answered
// OK by a prompter that records their texts, and each test gets a temporary folder of its own.
class HelpManager : public ::testing::Test {
protected:
    // The store must be open before anything else runs. Freeing the manager here matters because a
    // manager reads its topic map only once; one left over from an earlier test would answer from
    // that test's map.
    void SetUp() override {
        ASSERT_TRUE(FStore.Opened());
        FreeHelpManager();
        FreeHTMLHelper();
        // The old prompter is kept so TearDown can put it back. Every box is answered mrOk without
        // being shown, and its text goes into Messages.
        FOldPrompter = SetMsgBoxPrompter([this](TMessageForm &form) {
            Messages << form.MessageLabel()->text();
            return mrOk;
        });
        // A fresh folder per test, so a MarivoContext.inc written by one test is never seen by
        // another.
        Folder = testsupport::MakeTempDir(QStringLiteral("help"));
    }
    // Frees the manager and helper again so nothing a test opened, such as a help window, outlives
    // it. Then restores the prompter and sets the language back to English for the tests that
    // follow.
    void TearDown() override {
        FreeHelpManager();
        FreeHTMLHelper();
        SetMsgBoxPrompter(std::move(FOldPrompter));
        SetCurrentLanguage(KvLang::English);
    }
    // The page the help window shows, as a path.
    static QString Shown(TFormHelp *window) { return window->Browser->source().toLocalFile(); }

    // SetUp requires this store to be open; the fixture holds it for the length of each test.
    testsupport::TPrivateSettingsStore FStore{QStringLiteral("help")};
    QString Folder;
    // Text of each message box shown during the test, in the order shown.
    QStringList Messages;

private:
    // The prompter in force before SetUp, restored in TearDown.
    TMsgBoxPrompter FOldPrompter;
};

}  // namespace

// The map lies beside the help file, one "context;topic;text" line each. A line counts only with
// exactly three parts and a number in both of the first two. Blanks around the parts are trimmed.
// A context that is not mapped gives -1.
TEST_F(HelpManager, TheTopicMapTakesThreePartLinesWithNumbers) {
    // 7006 appears twice. The case table expects 12, so the first line of a context wins over a
    // later one.
    WriteText(Folder + QStringLiteral("/MarivoContext.inc"),
              QStringLiteral("7006;12;Main window\n"
                             "7006;13;a later line of the same context\n"
                             "4003;;x\n"
                             "4004;14\n"
                             "4015;abc;x\n"
                             "abc;15;x\n"
                             " 8017 ; 16 ;Customize toolbar\n"
                             "21001;17;a;b\n"));
    // The start page gives SetHelpFile a real file; the map is looked up in that file's folder.
    WriteText(Folder + QStringLiteral("/index.html"), QStringLiteral("<p>index</p>"));
    THelpManager &manager = GetHelpManager();
    manager.SetHelpFile(Folder + QStringLiteral("/index.html"));
    struct Case {
        const char *name;
        int32_t context, topic;
    };
    // "4004;14" has both numbers but only two parts, and "21001;17;a;b" has four. Both give -1
    // just as the lines with a missing or non-numeric topic do.
    const Case cases[] = {{"three parts", 7006, 12},     {"empty topic", 4003, -1},
                          {"two parts ignored", 4004, -1}, {"topic no number", 4015, -1},
                          {"blanks trimmed", 8017, 16},    {"four parts ignored", 21001, -1},
                          {"unknown context", 1, -1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(manager.ContextToTopic(c.context), c.topic);
    }
}

// With no map beside the help file, every context gives -1. A map written afterwards is not picked
// up by the same manager.
TEST_F(HelpManager, AMissingMapIsReadOnceAndMapsEveryContextToMinusOne) {
    WriteText(Folder + QStringLiteral("/index.html"), QStringLiteral("<p>index</p>"));
    THelpManager &manager = GetHelpManager();
    manager.SetHelpFile(Folder + QStringLiteral("/index.html"));
    EXPECT_EQ(manager.ContextToTopic(7006), -1);
    WriteText(Folder + QStringLiteral("/MarivoContext.inc"), QStringLiteral("7006;2;x\n"));
    EXPECT_EQ(manager.ContextToTopic(7006), -1) << "the map is read once per run";
}

// The fixture freed the manager, so no help file is set. ShowHelpContext answers false, shows
// exactly one message, and opens no window.
TEST_F(HelpManager, WithoutAHelpFileItSaysSo) {
    EXPECT_FALSE(GetHelpManager().ShowHelpContext(7006));
    EXPECT_EQ(Messages, QStringList({"No help file has been found."}));
    EXPECT_EQ(GetHelpManager().HelpWindow(), nullptr);
}

// The file name alone chooses the route: Manual.CHM is never written. Its upper-case extension
// still sends the context to the HTML helper, whose page shower is replaced to record the page
// rather than show it, and no help window of the manager's own is made.
TEST_F(HelpManager, CompiledHelpInAnyCaseGoesToTheCompiledHelpInterface) {
    QStringList pages;
    GetHTMLHelper().SetHelpRoot(HelpRoot);
    GetHTMLHelper().SetShowPage([&](const QString &page) { pages << page; });
    GetHelpManager().SetHelpFile(Folder + QStringLiteral("/Manual.CHM"));
    EXPECT_TRUE(GetHelpManager().ShowHelpContext(7006));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].endsWith(QStringLiteral("/en/2.html"))) << pages[0].toStdString();
    EXPECT_EQ(GetHelpManager().HelpWindow(), nullptr);
}

// A QPointer turns null when the window is deleted, which is how the test sees that closing
// destroyed it.
TEST_F(HelpManager, TheHelpWindowIsReusedAndClosingForgetsIt) {
    GetHelpManager().SetHelpFile(HelpRoot + QStringLiteral("/en/index.html"));
    ASSERT_TRUE(GetHelpManager().ShowHelpContext(7006));
    QPointer<TFormHelp> window = GetHelpManager().HelpWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Marivo Help"));
    EXPECT_EQ(Shown(window), HelpRoot + QStringLiteral("/en/2.html"));
    // The load count proves the next context really loaded a page into the same browser rather
    // than only leaving the old one shown.
    const int loads = window->Browser->LoadCount();
    // A context without a topic shows the start page, in the same window.
    ASSERT_TRUE(GetHelpManager().ShowHelpContext(99999));
    EXPECT_EQ(GetHelpManager().HelpWindow(), window.data());
    EXPECT_EQ(Shown(window), HelpRoot + QStringLiteral("/en/index.html"));
    EXPECT_GT(window->Browser->LoadCount(), loads);
    shelltest::SaveScreenshot(window, QStringLiteral("help-window"));
    // A language switch turns the open window to the same topic in the new language.
    GetHelpManager().SetHelpFile(HelpRoot + QStringLiteral("/de/index.html"));
    // 8017 is shown in German first, so the later switch to Dutch has a topic to carry over: it
    // lands on nl/8.html, checked by path and by the Dutch page title.
    ASSERT_TRUE(GetHelpManager().ShowHelpContext(8017));
    GetHelpManager().SetHelpFile(HelpRoot + QStringLiteral("/nl/index.html"));
    EXPECT_EQ(Shown(window), HelpRoot + QStringLiteral("/nl/8.html"));
    EXPECT_EQ(window->Browser->documentTitle(), QStringLiteral("De werkbalk aanpassen"));
    // Once closed, the window is deleted and the manager's pointer goes back to nullptr. The next
    // context then opens a new window instead of using a dangling one.
    window->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, testsupport::PatientWaitMs));
    EXPECT_EQ(GetHelpManager().HelpWindow(), nullptr);
    ASSERT_TRUE(GetHelpManager().ShowHelpContext(2003));
    EXPECT_NE(GetHelpManager().HelpWindow(), nullptr);
}

// Both sides are two thirds of the work area in integer steps, centred on the whole desktop. For a
// 1920x1040 work area on a 1920x1080 desktop: 1920/3*2 = 1280 and 1040/3*2 = 692, at
// ((1920-1280)/2, (1080-692)/2) = (320, 194).
TEST_F(HelpManager, TheHelpWindowStartsAtTwoThirdsOfTheWorkAreaCentred) {
    GetHelpManager().SetHelpFile(HelpRoot + QStringLiteral("/en/index.html"));
    ASSERT_TRUE(GetHelpManager().ShowHelpContext(7006));
    TFormHelp *window = GetHelpManager().HelpWindow();
    const TDesktopGeometry desktop = CurrentDesktopGeometry();
    const int width = desktop.WorkArea.width() / 3 * 2, height = desktop.WorkArea.height() / 3 * 2;
    EXPECT_EQ(window->geometry().size(), QSize(width, height));
    EXPECT_EQ(window->geometry().topLeft(),
              QPoint((desktop.Desktop.width() - width) / 2, (desktop.Desktop.height() - height) / 2));
}

// For each language a fresh manager is made, so the map of that language is the one read. Each
// context must lead to an existing page other than the start page.
TEST_F(HelpManager, EveryContextOfTheShellDialogsHasItsPageInEnglishDutchAndGerman) {
    const int32_t contexts[] = {2003, 4003, 4004, 4015, 7006, 8003, 8004, 8017, 15002, 17000, 21001};
    for (const char *language : {"en", "nl", "de"}) {
        SCOPED_TRACE(language);
        FreeHelpManager();
        GetHelpManager().SetHelpFile(HelpRoot + QLatin1Char('/') + QLatin1String(language) +
                                     QStringLiteral("/index.html"));
        QStringList titles;
        for (int32_t context : contexts) {
            SCOPED_TRACE(context);
            ASSERT_TRUE(GetHelpManager().ShowHelpContext(context));
            const QString page = Shown(GetHelpManager().HelpWindow());
            EXPECT_FALSE(page.endsWith(QStringLiteral("/index.html"))) << page.toStdString();
            EXPECT_TRUE(QFileInfo(page).isFile());
            titles << GetHelpManager().HelpWindow()->Browser->documentTitle();
        }
        // Distinct titles, one per context, show that no two contexts land on the same page.
        titles.removeDuplicates();
        EXPECT_EQ(titles.size(), int(std::size(contexts))) << "one page per context";
    }
}

// The real help button of the toolbar-customizing dialog goes through the manager and lands on
// en/8.html.
TEST_F(HelpManager, ADialogsHelpButtonReachesTheManager) {
    GetHelpManager().SetHelpFile(HelpRoot + QStringLiteral("/en/index.html"));
    QToolBar toolbar;
    TToolbarContents contents(&toolbar);
    TFormToolbarEdit form(contents);
    form.show();
    QTest::mouseClick(form.ButtonHelp, Qt::LeftButton);
    ASSERT_NE(GetHelpManager().HelpWindow(), nullptr);
    EXPECT_EQ(Shown(GetHelpManager().HelpWindow()), HelpRoot + QStringLiteral("/en/8.html"));
    // Closes the modeless dialog before it and the toolbar it edits go out of scope.
    form.reject();
}

// The keyboard page is long enough to need more than one page, and printing it must give all of
// them.
TEST_F(HelpManager, TheKeyboardPageIsShownAndPrintedWhole) {
    const QString pdf = Folder + QStringLiteral("/keys.pdf");
    // The program's one printer is shared, so it is pointed at a PDF in the test folder here and
    // its file name is cleared again afterwards.
    QPrinter &printer = ProgramPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPrintRange(QPrinter::PageRange);
    QString rows;
    // Rows Ctrl+0 to Ctrl+119, so "Command 119" is the last row and proves the viewer holds the
    // whole table.
    for (int i = 0; i < 120; ++i) rows += QStringLiteral("<tr><td>Ctrl+%1</td><td>Command %1</td></tr>").arg(i);
    int shown = 0;
    // The prompter takes the place of showing the form modally. It checks the texts, shows the
    // form for a screenshot and presses Print, and it returns the prompter it replaced.
    auto old = TFormHelpKeyboard::SetPrompter([&](TFormHelpKeyboard &form) {
        ++shown;
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Keyboard shortcuts"));
        EXPECT_TRUE(form.LabelInformation->text().startsWith(QStringLiteral("To facilitate the use of Marivo 4")));
        EXPECT_TRUE(form.HTMLViewer->toPlainText().contains(QStringLiteral("Command 119")));
        form.show();
        shelltest::SaveScreenshot(&form, QStringLiteral("help-keyboard"));
        form.ButtonPrint->click();
    });
    // Without a printer installed the page asks for a PDF file: the same file is chosen.
    TPdfFilePrompter oldPdf = SetPdfFilePrompter([&](QWidget *, const QString &) { return pdf; });
    TFormHelpKeyboard::Execute(QStringLiteral("<table>") + rows + QStringLiteral("</table>"));
    // Restored in reverse order of setting, and the shared printer's file name is cleared, so
    // later tests neither get these answers nor write into this file.
    SetPdfFilePrompter(std::move(oldPdf));
    TFormHelpKeyboard::SetPrompter(std::move(old));
    printer.setOutputFileName(QString());
    EXPECT_EQ(shown, 1);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // 120 rows need more than one page: every page was printed.
    const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    EXPECT_GE(QString::fromLatin1(bytes).count(page), 2);
}
