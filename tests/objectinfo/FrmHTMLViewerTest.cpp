// The attached-document viewer offscreen: Escape and Enter close it, a web link goes to the
// opener while the dialog stays, an anchor scrolls inside, JPEG and TIFF pictures show and
// an undecodable one shows nothing.
#include "LinkDetailsFixtures.h"
#include "objectinfo/FrmHTMLViewer.h"
#include "objectinfo/LinkDetailsPages.h"
#include "tests/shell/ShellTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImageWriter>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>

namespace {

// Fixture in which each Open builds a new dialog, replacing the previous one, captioned note.txt.
// It records opened targets and messages, and refuses every local-file confirmation.
class HTMLViewer : public ::testing::Test {
protected:
    void Open(const QString &page) {
        Form = std::make_unique<TFormHTMLViewer>(nullptr, page, QStringLiteral("note.txt"));
        Form->HTMLViewer->OpenDocument = [this](const QString &d) {
            Opened << d;
            return 0;
        };
        Form->HTMLViewer->ShowMessage = [this](const QString &m) { Shown << m; };
        Form->HTMLViewer->ConfirmOpenFile = [](const QString &) { return false; };
        // open() shows the dialog without a modal loop, and processing events lets it appear and
        // take focus.
        Form->open();
        QApplication::processEvents();
    }
    // Created with the fixture, so every test gets its own folder.
    QString Dir = testsupport::MakeTempDir(QStringLiteral("viewer"));
    std::unique_ptr<TFormHTMLViewer> Form;
    QStringList Opened, Shown;
};

TEST_F(HTMLViewer, EscapeAndEnterClose) {
    // Each key gets a fresh dialog and must close it with a Rejected result.
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(int(key));
        Open(QStringLiteral("<p>attached</p>"));
        EXPECT_EQ(Form->windowTitle(), QStringLiteral("note.txt"));
        EXPECT_EQ(Form->ButtonClose->text(), QStringLiteral("&Close"));
        ASSERT_TRUE(Form->isVisible());
        // Falls back to the dialog itself when no widget holds focus.
        QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : Form.get();
        QTest::keyClick(focus, key);
        EXPECT_FALSE(Form->isVisible());
        EXPECT_EQ(Form->result(), QDialog::Rejected);
    }
}

TEST_F(HTMLViewer, WebLinksGoOutsideAndAnchorsScrollInside) {
    QString page = QStringLiteral("<p><a href=\"https://velm.example/lock\">site</a></p>");
    // Two hundred lines make the page taller than the view, so the anchor jump needs to scroll.
    for (int i = 0; i < 200; ++i) page += QStringLiteral("<p>line %1</p>").arg(i);
    page += QStringLiteral("<p><a name=\"end\">end</a></p>");
    Open(page);
    Form->HTMLViewer->HandleLinkClick(QUrl(QStringLiteral("https://velm.example/lock")));
    EXPECT_EQ(Opened, QStringList{QStringLiteral("https://velm.example/lock")});
    EXPECT_TRUE(Form->isVisible());
    // Opening the web link leaves the dialog open and the scroll position unchanged.
    EXPECT_EQ(Form->HTMLViewer->verticalScrollBar()->value(), 0);
    Form->HTMLViewer->HandleLinkClick(QUrl(QStringLiteral("#end")));
    EXPECT_GT(Form->HTMLViewer->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(Shown.isEmpty());
    EXPECT_TRUE(Form->isVisible());
    // A script link is refused with the policy's message, never run.
    Form->HTMLViewer->HandleLinkClick(QUrl(QStringLiteral("javascript:alert(1)")));
    EXPECT_EQ(Shown.size(), 1);
    // The refused script link adds one message and no opened target.
    EXPECT_EQ(Opened.size(), 1);
}

TEST_F(HTMLViewer, PicturesShowThroughTheImageReaders) {
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const QString tif = Dir + QStringLiteral("/lock.tif");
    // Skips before writing when Qt has no TIFF writer.
    if (!QImageWriter::supportedImageFormats().contains("tif")) GTEST_SKIP() << "no TIFF image plugin";
    ASSERT_TRUE(picture.save(tif, "TIF"));
    const QString jpg = Dir + QStringLiteral("/lock.jpg");
    {
        QFile f(jpg);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(linkdetailstest::JpegBytes(Qt::darkRed));
    }
    const QString broken = Dir + QStringLiteral("/broken.tif");
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The length is given explicitly because the literal contains a zero byte that would
        // otherwise end it.
        f.write("II*\0not a picture", 17);
    }
    const struct {
        const char *name;
        QString file;
        QSize size;  // 1 x 1: the transparent pixel that stands for a picture not shown
    } cases[] = {{"tiff", tif, QSize(64, 48)}, {"jpeg", jpg, QSize(40, 30)}, {"undecodable", broken, QSize(1, 1)}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Open(PicturePage(c.file));
        // Calls the view's resource loader directly to get what the page would display.
        const QVariant shown = Form->HTMLViewer->loadResource(QTextDocument::ImageResource, QUrl(c.file));
        EXPECT_EQ(shown.value<QImage>().size(), c.size);
        // Saves a screenshot for the TIFF row only.
        if (QLatin1String(c.name) == QLatin1String("tiff")) shelltest::SaveScreenshot(Form.get(), QStringLiteral("HTMLViewer_tiff"));
    }
}

TEST_F(HTMLViewer, ExecuteRunsThroughThePrompter) {
    QString seen;
    // Replaces the prompter that would run the dialog modally; it records the caption and text and
    // rejects, and the previous prompter is returned.
    auto previous = TFormHTMLViewer::SetPrompter([&](TFormHTMLViewer &form) {
        seen = form.windowTitle() + QLatin1Char('|') + form.HTMLViewer->toPlainText();
        return int(QDialog::Rejected);
    });
    TFormHTMLViewer::Execute(nullptr, QStringLiteral("record.xml"), QStringLiteral("<p>Velm Lock</p>"));
    // Restores the previous prompter so later tests run dialogs as before.
    TFormHTMLViewer::SetPrompter(std::move(previous));
    EXPECT_EQ(seen, QStringLiteral("record.xml|Velm Lock"));
}

}  // namespace
