/*
 * Builds the shared scaffolding of the shell tests: demo data copies, program folders,
 * screenshots, picture and layout checks, and helpers that click through dialogs. The demo set is
 * generated once per test process into a master folder. Each caller gets its own copy, with the
 * chart cache's ini rewritten to name that copy. TShellScope swaps the program-folder environment
 * variable, the splash wait and the disclaimer prompter for the lifetime of one object, and its
 * destructor puts back what it found. The remaining helpers act only on widgets the test already
 * holds or on the application's visible top-level windows, using QTest input or plain pixel
 * counting.
 */
#include "ShellTestSupport.h"

#include "DemoData.h"
#include "TestSupport.h"
#include "base/controls/KvControls.h"
#include "base/dialogs/KvMsgBox.h"
#include "shell/FrmMsgDisclaimer.h"
#include "shell/FrmMsgWaiting.h"
#include "shell/FrmSplash.h"
#include "routes/FraRoutes.h"
#include "routes/FrmRoutePointSelect.h"
#include "routes/RoutePointRowModel.h"
#include "routes/RoutePointSelectTexts.h"
#include "routes/RteNodeRows.h"

#include <KvLibNav6/KvLanguage.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTreeView>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace shelltest {

namespace {

// Recursively copies every entry under from, hidden ones included, creating directories as they
// come. It stops at the first directory or file that cannot be made and returns false, so a
// partial copy may be left behind. QFile::copy does not overwrite, so a file already present in to
// also counts as a failure.
bool CopyTree(const QString &from, const QString &to) {
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        // The path under from is kept: from=/t/m and source=/t/m/Cache/a.ini give to/Cache/a.ini.
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(source);
        if (QFileInfo(source).isDir()) {
            if (!QDir().mkpath(target)) return false;
        } else if (!QFile::copy(source, target)) {
            return false;
        }
    }
    return true;
}

}  // namespace

QString FreshDemoData(const QString &name) {
    // The static initialiser runs once per process. A failed write is cached as an empty path, so
    // every later call also returns empty; the error text is dropped.
    static const QString master = [] {
        const QString folder = testsupport::MakeTempDir(QStringLiteral("demo-master"));
        QString error;
        return demo::WriteDemoData(folder, error) ? folder : QString();
    }();
    if (master.isEmpty()) return {};
    const QString copy = testsupport::MakeTempDir(name);
    // A failed copy returns empty even though the partly filled temporary folder stays on disk.
    if (!CopyTree(master, copy)) return {};
    // The chart manager's folder registration names the folder it was written for.
    const QString ini = copy + QStringLiteral("/Cache/S57ChartBaseData.ini");
    QFile file(ini);
    if (file.open(QIODevice::ReadOnly)) {
        QByteArray text = file.readAll();
        file.close();
        // Every byte occurrence of the master path becomes the copy's path. If the ini cannot be
        // read, the copy is returned unchanged, and a failed rewrite is not reported.
        text.replace(master.toUtf8(), copy.toUtf8());
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(text);
    }
    return copy;
}

void SaveScreenshot(QWidget *widget, const QString &name) {
    // grab() renders the widget as it currently paints, so pending layout or paint changes must be
    // processed before the call.
    SaveScreenshot(widget->grab().toImage(), name);
}

void SaveScreenshot(const QImage &image, const QString &name) {
    // MARIVO_BINARY_DIR is joined to the literal at compile time. A failed save is ignored, so
    // screenshots never fail a test.
    const QString dir = QStringLiteral(MARIVO_BINARY_DIR "/test-output");
    QDir().mkpath(dir);
    image.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"), "PNG");
}

bool AlarmRed(QRgb rgb) {
    // Strong red with little green and blue: (200,40,40) passes, while (200,100,40) fails on
    // green.
    return qRed(rgb) > 170 && qGreen(rgb) < 80 && qBlue(rgb) < 80;
}

// Works in two passes. First it finds the first and last rows holding more than 200 red pixels;
// rows in between need not qualify. Then, within that band, it keeps the columns whose red count
// exceeds half the band's height. For example, a band from 100 to 140 needs more than 20 red
// pixels in a column. The box spans the first to the last qualifying column.
QRect AlarmBox(const QImage &chart) {
    const auto red = [&](int x0, int x1, int y0, int y1) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) n += AlarmRed(chart.pixel(x, y)) ? 1 : 0;
        return n;
    };
    int top = -1, bottom = -1;
    for (int y = 0; y < chart.height(); ++y)
        if (red(0, chart.width() - 1, y, y) > 200) {
            if (top < 0) top = y;
            bottom = y;
        }
    if (top < 0) return {};
    int left = -1, right = -1;
    for (int x = 0; x < chart.width(); ++x)
        if (red(x, x, top, bottom) > (bottom - top) / 2) {
            if (left < 0) left = x;
            right = x;
        }
    return left < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

QStringList TextsClipped(const QWidget *blocks) {
    const auto describe = [](const QRect &r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    QStringList clipped;
    // findChildren searches recursively, so labels nested at any depth under blocks are checked.
    for (const QLabel *label : blocks->findChildren<QLabel *>()) {
        if (!label->isVisibleTo(blocks) || label->text().isEmpty()) continue;
        const auto *elided = qobject_cast<const TLabelEx *>(label);
        // For a TLabelEx the text actually painted is used in place of text(), so its layout is
        // measured as drawn.
        const QString shown = elided ? elided->DisplayedText() : label->text();
        const int margin = label->margin();
        // The layout area is the contents rect shrunk by the margin on each side, which is where
        // QLabel places its text.
        const QRect area = label->contentsRect().adjusted(margin, margin, -margin, -margin);
        const int flags = int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
        // boundingRect may exceed area, for example when a word is wider than a wrapped line; that
        // overflow is what the check catches.
        const QRect text = label->fontMetrics().boundingRect(area, flags, shown);
        QRect seen = label->rect();
        // The visible part starts as the label's rect and is cut by each ancestor's rect, mapped
        // into label coordinates, up to but not including blocks.
        for (const QWidget *around = label->parentWidget(); around && around != blocks; around = around->parentWidget())
            seen &= QRect(label->mapFrom(around, QPoint(0, 0)), around->size());
        // The text's bounding rect must lie wholly inside the visible part; CRLF is shown as " / "
        // so each description stays on one line.
        if (!seen.contains(text))
            clipped << QStringLiteral("\"%1\" needs %2 of the %3 shown")
                           .arg(QString(shown).replace(QStringLiteral("\r\n"), QStringLiteral(" / ")), describe(text),
                                describe(seen));
    }
    return clipped;
}

int DrawnPixels(const QImage &image) {
    if (image.isNull()) return 0;
    // The top-left pixel is taken as the background. The whole QRgb is compared, alpha included,
    // so a pixel differing only in transparency also counts.
    const QRgb back = image.pixel(0, 0);
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) != back;
    return n;
}

QString BuiltProgramFolder() {
    return QStringLiteral(MARIVO_BINARY_DIR "/bin/");
}

QString ProgramFolderWithout(const QStringList &missing) {
    // The returned folder ends in '/', so names in missing are relative to it, such as
    // "Sounds/x.wav".
    const QString folder = testsupport::MakeTempDir(QStringLiteral("program")) + QLatin1Char('/');
    for (const QString &sub : {QStringLiteral("Sounds"), QStringLiteral("Images"), QStringLiteral("Manual")})
        CopyTree(BuiltProgramFolder() + sub, folder + sub);
    for (const QString &file : missing) QFile::remove(folder + file);
    return folder;
}

// The old value is saved before it is overwritten. The splash wait becomes a no-op and the
// disclaimer prompter returns Accepted without showing the form.
TShellScope::TShellScope(const QString &programFolder) : FOldProgDir(qgetenv("MARIVO_PROG_DIR")) {
    qputenv("MARIVO_PROG_DIR", programFolder.toLocal8Bit());
    FOldWait = SetSplashWait([](int) {});
    FOldDisclaimer = TFormMsgDisclaimer::SetPrompter([](TFormMsgDisclaimer &) {
        return int(QDialog::Accepted);
    });
}

TShellScope::~TShellScope() {
    TFormMsgDisclaimer::SetPrompter(std::move(FOldDisclaimer));
    SetSplashWait(std::move(FOldWait));
    // qgetenv gives an empty value both for an unset variable and for one set to empty, so in both
    // cases the variable ends up unset.
    if (FOldProgDir.isEmpty())
        qunsetenv("MARIVO_PROG_DIR");
    else
        qputenv("MARIVO_PROG_DIR", FOldProgDir);
}

bool OpenVisitCell(TFrameRoutes &table, IWptRoutePoint *point) {
    int row = -1;
    // Takes the first route-point row whose point is the same object as point; pointer identity,
    // not equality, decides the match.
    for (int i = 0; i < int(table.Rows().size()) && row < 0; ++i)
        if (table.Rows()[size_t(i)].Kind == RteNodeKind::RoutePoint && table.Rows()[size_t(i)].Point.get() == point) row = i;
    if (row < 0) return false;
    QTreeView *tree = table.Tree();
    const QModelIndex visit = tree->model()->index(row, 28);
    // The index is scrolled to before visualRect is read so that its rect is in viewport
    // coordinates. An invalid rect means the column is not shown.
    tree->scrollTo(visit);
    const QRect cell = tree->visualRect(visit);
    // Focus and the current index are set first so that the Return key of the fallback acts on
    // this cell.
    tree->setFocus();
    tree->setCurrentIndex(visit);
    if (cell.isValid())
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, cell.center());
    else
        QTest::keyClick(tree, Qt::Key_Return);
    return true;
}

void ClickLink(QTextBrowser *view, const QString &href) {
    for (QTextBlock b = view->document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // Scans every fragment of every block; the first whose anchor href matches exactly is
            // clicked.
            if (f.charFormat().anchorHref() != href) continue;
            QTextCursor c(view->document());
            // The middle of the fragment places the click inside the link even when the cursor
            // would sit at a fragment boundary.
            c.setPosition(f.position() + f.length() / 2);
            view->setTextCursor(c);
            view->ensureCursorVisible();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->cursorRect(c).center());
            return;
        }
    // ADD_FAILURE is non-fatal, so the test goes on after a missing link.
    ADD_FAILURE() << "no link " << href.toStdString();
}

int AnswerRoutePlanner(TFormRoutePointSelect &f, const QString &from, const QString &to,
                       const QString &screenshot) {
    // The demo's waters lie within the program's defaults: a water body the dialog leaves
    // unticked is a fault, and the plan is left to fail as it would for the user.
    for (int i = 0; i < f.CheckListBoxWaterbodies->count(); ++i) {
        QListWidgetItem *item = f.CheckListBoxWaterbodies->item(i);
        EXPECT_EQ(item->checkState(), Qt::Checked) << "water body left out: " << item->text().toStdString();
    }
    // The demo's marinas are grouped as the product data of its country groups them, so the
    // "Marinas" filter lists them.
    const auto marinas =
        f.CheckListBoxSearchTypes->findItems(LanguageText(RoutePointSelectText::FilterTexts[3]), Qt::MatchExactly);
    // Exactly one exact match is expected, but every match found is ticked.
    EXPECT_EQ(marinas.size(), 1);
    for (QListWidgetItem *item : marinas) item->setCheckState(Qt::Checked);
    bool found = true;
    // The slot label is clicked first so the search fills that end of the route. selectAll makes
    // the typed name replace the previous search instead of appending to it.
    auto choose = [&](TClickLabel *slot, const QString &name) {
        QTest::mouseClick(slot, Qt::LeftButton);
        QLineEdit *search = f.ComboSearch1->lineEdit();
        search->setFocus();
        search->selectAll();
        QTest::keyClicks(search, name);
        // A name with a town in it focuses the town: the row is picked among those shown.
        for (size_t r = 0; r < f.FirstRows().size(); ++r)
            if (f.FirstRows()[r]->Name == name && !f.Tree1->isRowHidden(int(r), {}) &&
                f.Model1()->Row(f.Tree1->currentIndex()) != f.FirstRows()[r].get())
                f.Tree1->setCurrentIndex(f.Model1()->index(int(r), 0));
        TNodeData *row = f.Model1()->Row(f.Tree1->currentIndex());
        EXPECT_TRUE(row && row->Name == name) << name.toStdString() << " is not the row chosen";
        found = found && row && row->Name == name;
    };
    choose(f.LabelLocationFromValue, from);
    choose(f.LabelLocationToValue, to);
    // findText returns -1 when "Fastest" is missing, which clears the combo box.
    f.ComboBoxRouteMode->setCurrentIndex(f.ComboBoxRouteMode->findText(QStringLiteral("Fastest")));
    // A programmatic setCurrentIndex does not emit activated, so the signal is emitted by hand for
    // the dialog to react as if chosen by the user.
    emit f.ComboBoxRouteMode->activated(f.ComboBoxRouteMode->currentIndex());
    SaveScreenshot(&f, screenshot);
    EXPECT_TRUE(f.ButtonOk->isEnabled());
    // When either pick failed, OK is never clicked and the dialog is left open with Rejected
    // reported.
    if (!found) return int(QDialog::Rejected);
    QTest::mouseClick(f.ButtonOk, Qt::LeftButton);
    return f.result();
}

QString ShownNotice(int waitMs) {
    QString told;
    // Each check rescans all top-level windows. The last visible TMessageForm in the list supplies
    // the text, and one showing an empty text counts as none.
    const auto shown = [&] {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *form = qobject_cast<TMessageForm *>(window); form && form->isVisible())
                told = form->MessageLabel()->text();
        return !told.isEmpty();
    };
    // The text says whether one showed: an empty one is the answer "none".
    if (!shown() && waitMs > 0) (void)QTest::qWaitFor(shown, waitMs);
    return told;
}

void CloseNotices() {
    // close() is sent to every visible notice; windows that are hidden are left alone.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *form = qobject_cast<TMessageForm *>(window); form && form->isVisible()) form->close();
}

TFormMsgWaiting *ShownWaitingBox() {
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *waiting = qobject_cast<TFormMsgWaiting *>(window); waiting && waiting->isVisible()) return waiting;
    return nullptr;
}

}  // namespace shelltest
