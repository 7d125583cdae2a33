/*
 * Tests TWBContainer, a text-browser view for help pages. It covers link classification, the
 * handling of clicked links, loading of files and strings, the refresh-key and context-menu
 * options, host display settings, click notification and printing. TRecordedView swaps the view's
 * confirm prompt, message box and document opener for lambdas that record their arguments, so a
 * test can see what would have been asked, shown or opened. ClassifyLink is first tested on its
 * own with a base URL and an optional folder list. The later tests emit anchorClicked to check how
 * the view acts on each class: navigate in place, confirm then open, open externally, or refuse
 * with a message.
 */
#include "TestSupport.h"

#include "base/web/KvWBContainer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QTest>

namespace {

// Creates the folder if needed and writes the page as UTF-8. A failed open is ignored and the path
// is still returned.
QString WritePage(const QString &folder, const QString &name, const QString &html) {
    QDir().mkpath(folder);
    const QString path = folder + '/' + name;
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(html.toUtf8());
    return path;
}

// A view whose prompters and opener record instead of asking and launching.
struct TRecordedView {
    // The lambdas capture this, so the object must stay where it was built; each test keeps it as
    // a local and never copies it.
    TRecordedView() : View(nullptr) {
        View.ConfirmOpenFile = [this](const QString &f) { Confirms << f; return ConfirmAnswer; };
        View.ShowMessage = [this](const QString &m) { Messages << m; };
        View.OpenDocument = [this](const QString &d) { Opened << d; return 0; };
    }
    TWBContainer View;
    QStringList Confirms, Messages, Opened;
    // Answer that the recorded confirm prompt gives; tests set it to false to act as a user who
    // declines.
    bool ConfirmAnswer = true;
};

}  // namespace

TEST(TWBContainer, ClassifiesLinksByThePolicy) {
    // Base of a local help page. Cases with an empty base stand for content loaded from a string,
    // which has no folder.
    const QUrl base = QUrl::fromLocalFile("/opt/help/en/index.html");
    struct Case { const char *name; QString url; QUrl base; TLinkAction action; };
    // http, https and mailto links open externally. Relative pages in the base folder and anchors
    // navigate in place. Other local files, and pages above the folder, need confirmation. A
    // relative link with no base, javascript and ftp are refused.
    const Case cases[] = {
        {"http", "http://example.org", base, TLinkAction::OpenExternal},
        {"https", "https://example.org/x", {}, TLinkAction::OpenExternal},
        {"mail", "mailto:a@example.org", {}, TLinkAction::OpenExternal},
        {"page of the same folder", "2.html", base, TLinkAction::Navigate},
        {"anchor", "#top", base, TLinkAction::Navigate},
        {"page outside the folder", "../../other/page.html", base, TLinkAction::ConfirmLocalFile},
        {"local file", "file:///home/u/chart.pdf", base, TLinkAction::ConfirmLocalFile},
        {"relative file", "manual.pdf", base, TLinkAction::ConfirmLocalFile},
        {"relative to a text page", "page.html", {}, TLinkAction::Refuse},
        {"script", "javascript:alert(1)", base, TLinkAction::Refuse},
        {"ftp", "ftp://example.org/f", base, TLinkAction::Refuse},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ClassifyLink(QUrl(c.url), c.base), c.action);
    }
}

TEST(TWBContainer, TrustedFoldersAreComparedWithLinksResolved) {
    const QString root = testsupport::MakeTempDir(QStringLiteral("web-trust"));
    const QString chart = root + "/chart";
    WritePage(chart, "index.html", "<p>x</p>");
    WritePage(chart, "manual.pdf", "%PDF");
    WritePage(root + "/elsewhere", "secret.txt", "secret");
    WritePage(root + "/elsewhere", "page.html", "<p>y</p>");
    // Links that sit in the chart's folder but point out of it.
    ASSERT_TRUE(QFile::link(root + "/elsewhere/secret.txt", chart + "/notes.pdf"));
    ASSERT_TRUE(QFile::link("/etc/passwd", chart + "/system.txt"));
    ASSERT_TRUE(QFile::link(root + "/elsewhere", chart + "/sub"));
    ASSERT_TRUE(QFile::link(root + "/elsewhere/page.html", chart + "/linked.html"));
    // Links resolve against the chart page, and the folder list holds only the chart folder.
    const QUrl base = QUrl::fromLocalFile(chart + "/index.html");
    const QStringList trusted = {chart};
    struct Case { const char *name; QString url; QStringList trusted; TLinkAction action; };
    // Only a file whose resolved path, after following symbolic links, stays inside a listed
    // folder opens without asking; a name in that folder that does not exist yet also opens
    // directly. Links pointing out, a path through .., the script run.sh, and a folder whose name
    // merely starts with the chart folder's name all need confirmation. With no listed folder,
    // linked.html is not treated as a page of the folder either.
    const Case cases[] = {
        {"document of the folder", "manual.pdf", trusted, TLinkAction::OpenLocalFile},
        {"same, by its full name", QUrl::fromLocalFile(chart + "/manual.pdf").toString(), trusted,
         TLinkAction::OpenLocalFile},
        {"same, nothing trusted", "manual.pdf", {}, TLinkAction::ConfirmLocalFile},
        {"a .pdf that links out of the folder", "notes.pdf", trusted, TLinkAction::ConfirmLocalFile},
        {"a .txt that links to a system file", "system.txt", trusted, TLinkAction::ConfirmLocalFile},
        {"a document under a linked folder", "sub/secret.txt", trusted, TLinkAction::ConfirmLocalFile},
        {"up and out", "../elsewhere/secret.txt", trusted, TLinkAction::ConfirmLocalFile},
        {"a program in the folder", "run.sh", trusted, TLinkAction::ConfirmLocalFile},
        {"a page linked from outside is no page of the folder", "linked.html", {},
         TLinkAction::ConfirmLocalFile},
        {"a missing document of the folder", "later.pdf", trusted, TLinkAction::OpenLocalFile},
        {"a name that only starts like the folder", QUrl::fromLocalFile(chart + "2/x.pdf").toString(),
         trusted, TLinkAction::ConfirmLocalFile},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ClassifyLink(QUrl(c.url), base, c.trusted), c.action);
    }
}

TEST(TWBContainer, MailLinksLoseTheirAttachments) {
    // Every attach or attachment parameter is removed, in any letter case and even when its name
    // is percent-encoded. Other parameters keep their order, and non-mail URLs stay unchanged.
    const std::pair<const char *, const char *> cases[] = {
        {"mailto:a@example.org", "mailto:a@example.org"},
        {"mailto:a@example.org?subject=Hi&body=Text", "mailto:a@example.org?subject=Hi&body=Text"},
        {"mailto:a@example.org?attach=/etc/passwd", "mailto:a@example.org"},
        {"mailto:a@example.org?subject=Hi&ATTACHMENT=%2Fhome%2Fu%2F.ssh%2Fid_rsa&body=x",
         "mailto:a@example.org?subject=Hi&body=x"},
        {"mailto:a@example.org?%61ttach=/etc/shadow&attach=a&Attach=b", "mailto:a@example.org"},
        {"https://example.org/?attach=1", "https://example.org/?attach=1"},
    };
    for (const auto &[in, out] : cases) {
        SCOPED_TRACE(in);
        EXPECT_EQ(MailLinkWithoutAttachments(QUrl(in)).toString(), QString::fromLatin1(out));
    }
    TRecordedView r;
    // A clicked mail link goes through the same filter, so the opener receives the address with
    // only the subject left.
    emit r.View.anchorClicked(QUrl("mailto:a@example.org?attach=/etc/passwd&subject=x"));
    EXPECT_EQ(r.Opened, QStringList{"mailto:a@example.org?subject=x"});
}

TEST(TWBContainer, ShowsAFileWhosePathHasBlanksAndAText) {
    // The folder and file names both contain spaces, to check that they survive conversion to a
    // file URL.
    const QString dir = testsupport::MakeTempDir(QStringLiteral("web")) + "/my help pages";
    const QString page = WritePage(dir, "first page.html", "<p>Harbour entrance</p>");
    TRecordedView r;
    EXPECT_TRUE(r.View.NavigateFile(page));
    EXPECT_EQ(r.View.source(), QUrl::fromLocalFile(page));
    EXPECT_TRUE(r.View.toPlainText().contains("Harbour entrance"));

    r.View.LoadFromString(QStringLiteral("<p>News &amp; notices</p>"));
    EXPECT_EQ(r.View.toPlainText().trimmed(), QStringLiteral("News & notices"));
    // Loading an empty string clears the text.
    r.View.LoadFromString(QString());
    EXPECT_TRUE(r.View.toPlainText().isEmpty());

    // The help manager's form: page, topic anchor and options.
    EXPECT_TRUE(r.View.NavigateFile(page + "#12,withnavpane=true"));
    // Only the part before the comma becomes the URL fragment; the options after it do not appear
    // there.
    EXPECT_EQ(r.View.source().fragment(), QStringLiteral("12"));

    // The missing name contains markup characters, and the expected error text shows them
    // literally rather than as HTML.
    const QString missing = dir + "/gone <b>.html";
    EXPECT_FALSE(r.View.NavigateFile(missing));
    EXPECT_EQ(r.View.toPlainText().trimmed(), QStringLiteral("Cannot open file ") + missing);
    // Five loads are counted: two files, two strings and the failed file, so a failed open still
    // counts as a load.
    EXPECT_EQ(r.View.LoadCount(), 5);
}

TEST(TWBContainer, ClicksReachTheOwnerBeforeAnythingOpens) {
    TRecordedView r;
    QList<QUrl> seen;
    // A handler that returns true consumes the click, so the recorded opener is never called. One
    // that returns false lets the normal link handling run after it.
    r.View.OnLinkClick = [&](const QUrl &u) { seen << u; return true; };
    emit r.View.anchorClicked(QUrl("https://example.org/"));
    EXPECT_EQ(seen, QList<QUrl>{QUrl("https://example.org/")});
    EXPECT_TRUE(r.Opened.isEmpty());

    r.View.OnLinkClick = [&](const QUrl &u) { seen << u; return false; };
    emit r.View.anchorClicked(QUrl("https://example.org/"));
    EXPECT_EQ(r.Opened, QStringList{"https://example.org/"});
    EXPECT_EQ(seen.size(), 2);
}

TEST(TWBContainer, LinkPolicyConfirmsFilesAndRefusesOtherSchemes) {
    const QString dir = testsupport::MakeTempDir(QStringLiteral("web-policy"));
    const QString page = WritePage(dir, "index.html", "<a href='2.html'>next</a>");
    WritePage(dir, "2.html", "<p>Second page</p>");
    TRecordedView r;
    r.View.NavigateFile(page);

    // A relative link to a page in the same folder loads inside the view and never reaches the
    // opener.
    emit r.View.anchorClicked(QUrl("2.html"));
    EXPECT_TRUE(r.View.toPlainText().contains("Second page")) << "help pages open in the view";
    EXPECT_TRUE(r.Opened.isEmpty());

    r.ConfirmAnswer = false;
    // A local PDF with no listed folder goes through the confirm prompt, and declining stops it
    // from opening.
    emit r.View.anchorClicked(QUrl::fromLocalFile(dir + "/report.pdf"));
    EXPECT_EQ(r.Confirms.size(), 1);
    EXPECT_TRUE(r.Opened.isEmpty()) << "declined: nothing opens";
    r.ConfirmAnswer = true;
    emit r.View.anchorClicked(QUrl::fromLocalFile(dir + "/report.pdf"));
    EXPECT_EQ(r.Opened, QStringList{dir + "/report.pdf"});

    // A refused scheme produces one message that names the URL, and the opener count stays at 1.
    emit r.View.anchorClicked(QUrl("javascript:alert(1)"));
    ASSERT_EQ(r.Messages.size(), 1);
    EXPECT_EQ(r.Messages[0], QStringLiteral("Links of this kind are not opened: javascript:alert(1)"));
    EXPECT_EQ(r.Opened.size(), 1);
}

TEST(TWBContainer, RefreshKeyIsBlockedOnlyWhenAsked) {
    const QString page = WritePage(testsupport::MakeTempDir(QStringLiteral("web-f5")),
                                   "p.html", "<p>x</p>");
    TRecordedView r;
    r.View.NavigateFile(page);
    // Load count taken before the key presses; with blocking on, F5 must not add a load, and with
    // blocking off it must add exactly one.
    const int loads = r.View.LoadCount();
    r.View.BlockRefreshKey = true;
    QTest::keyClick(&r.View, Qt::Key_F5);
    EXPECT_EQ(r.View.LoadCount(), loads);
    // Ctrl+A still selects the text, which shows that blocking affects only F5.
    QTest::keyClick(&r.View, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(r.View.textCursor().hasSelection()) << "other keys still work";
    r.View.BlockRefreshKey = false;
    QTest::keyClick(&r.View, Qt::Key_F5);
    EXPECT_EQ(r.View.LoadCount(), loads + 1);
}

TEST(TWBContainer, CustomContextMenu) {
    TRecordedView r;
    r.View.LoadFromString("<p>text</p>");
    r.View.resize(200, 100);
    r.View.show();
    // With custom menus on and no PopupMenu assigned, a context-menu event shows no popup at all.
    r.View.UseCustomCtxMenu = true;
    QContextMenuEvent noMenu(QContextMenuEvent::Mouse, QPoint(10, 10), r.View.mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(r.View.viewport(), &noMenu);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "no menu at all";

    QMenu menu;
    menu.addAction("Copy");
    r.View.PopupMenu = &menu;
    QContextMenuEvent withMenu(QContextMenuEvent::Mouse, QPoint(10, 10), r.View.mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(r.View.viewport(), &withMenu);
    // Once a menu is assigned, it is shown. It is hidden again so that no popup stays open.
    EXPECT_TRUE(menu.isVisible());
    menu.hide();
}

TEST(TWBContainer, HostSettings) {
    TRecordedView r;
    // These are the defaults before any setter is called.
    EXPECT_TRUE(r.View.AllowTextSelection());
    EXPECT_TRUE(r.View.ShowScrollBars());
    EXPECT_TRUE(r.View.Show3DBorder());
    EXPECT_FALSE(r.View.BlockRefreshKey);
    EXPECT_FALSE(r.View.UseCustomCtxMenu);
    r.View.SetShow3DBorder(false);
    EXPECT_EQ(r.View.frameShape(), QFrame::NoFrame);
    r.View.SetShowScrollBars(false);
    EXPECT_EQ(r.View.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    r.View.SetAllowTextSelection(false);
    EXPECT_FALSE(r.View.textInteractionFlags() & Qt::TextSelectableByMouse);
    // The CSS becomes the document's default style sheet, and the test checks it after a load.
    r.View.SetHostCSS("p { color: #ff0000; }");
    r.View.LoadFromString("<p>red</p>");
    EXPECT_EQ(r.View.document()->defaultStyleSheet(), QStringLiteral("p { color: #ff0000; }"));
}

TEST(TWBClick, RaisesOnClickOncePerClick) {
    TRecordedView r;
    r.View.LoadFromString("<p>news item</p>");
    r.View.resize(200, 100);
    r.View.show();
    TWBClick click(&r.View);
    int clicks = 0;
    click.OnClick = [&](TWBClick *sender) { EXPECT_EQ(sender, &click); ++clicks; };
    click.Attach(&r.View);
    // A left click raises OnClick once with the helper as sender; the right click that follows
    // must not raise it again.
    QTest::mouseClick(r.View.viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(clicks, 1);
    QTest::mouseClick(r.View.viewport(), Qt::RightButton, {}, QPoint(20, 10));
    EXPECT_EQ(clicks, 1);
}

TEST(TWBContainer, PrintsToPdf) {
    TRecordedView r;
    r.View.LoadFromString("<p>Route overview</p>");
    const QString pdf = testsupport::MakeTempDir(QStringLiteral("web-print")) + "/out.pdf";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    QPainter painter;
    // Print draws into a painter the caller has already begun; the test ends the painter itself
    // and then checks that the file starts with the PDF signature.
    ASSERT_TRUE(painter.begin(&printer));
    r.View.Print(painter);
    ASSERT_TRUE(painter.end());
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5) == "%PDF-");
}
