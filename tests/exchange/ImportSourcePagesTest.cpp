// The import source pages: the type page's choices and layout, the single-file page's file
// and folder, the file list page's adding, checking, sorting and deleting.
#include "exchange/FraImportFile.h"
#include "exchange/FraImportFiles.h"
#include "exchange/FraImportSource.h"
#include "exchange/FraImportType.h"
#include "ImportFixture.h"

#include "base/kvlib/KvProgInfo.h"
#include "base/registry/KvRegistry.h"

#include <KvLibNav6/KvAppReg.h>

#include <QApplication>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QTest>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

using importtest::ImportFixture;

// The registry key under the product root where the import pages keep their last folders, under
// the value names "Folder", "ImportFolder" and "ImportFolderPolars".
const QString Key = QStringLiteral("Desktop\\Import");

// Gives an empty string when the value is missing.
QString ReadFolder(const QString &name) {
    QString value;
    RegReadStringDef(GetAppReg(), AppRegRoot::Product, Key, RegName(name), QString(), value);
    return value;
}
void WriteFolder(const QString &name, const QString &value) {
    int32_t err = 0;
    RegWriteString(GetAppReg(), AppRegRoot::Product, Key, RegName(name), value, err);
}

TEST(ImportTypePage, ImportTypeFollowsTheChoicesInPriorityOrder) {
    TFrameImportType page(nullptr, nullptr);
    struct Case {
        // A pointer to a member, so one table can name which main button each case checks.
        QRadioButton *TFrameImportType::*Main;
        bool Routes;
        uint8_t Expected;
    };
    const Case cases[] = {
        {&TFrameImportType::RadioButtonBinary, true, 1}, {&TFrameImportType::RadioButtonGPX, false, 2},
        {&TFrameImportType::RadioButtonPolars, false, 3}, {&TFrameImportType::RadioButtonText, false, 4},
        {&TFrameImportType::RadioButtonText, true, 5},  {&TFrameImportType::RadioButtonTracks, true, 6},
    };
    // The main buttons are auto-exclusive, so checking one clears the previous case's button. The
    // text sub-choice only changes the result for text: 4 for waypoints and 5 for routes.
    for (const Case &c : cases) {
        (page.*c.Main)->setChecked(true);
        (c.Routes ? page.RadioButtonTextRoutes : page.RadioButtonTextWaypoints)->setChecked(true);
        EXPECT_EQ(page.GetImportType(), c.Expected) << int(c.Expected);
    }
    // Several checked at once (they sit on different parents in other builds): data file wins.
    page.RadioButtonText->setAutoExclusive(false);
    // With auto-exclusion off, text and binary can both be checked. The result 1 shows that the
    // binary choice is tested before text.
    page.RadioButtonBinary->setAutoExclusive(false);
    page.RadioButtonText->setChecked(true);
    page.RadioButtonBinary->setChecked(true);
    EXPECT_EQ(page.GetImportType(), 1);
}

TEST(ImportTypePage, ShowsTrackFilesPreselectedAboveGPXAndNothingElse) {
    TFrameImportType page(nullptr, nullptr);
    page.resize(664, 400);
    page.show();
    // processEvents lets the layout place the buttons before their visibility and positions are
    // read.
    QApplication::processEvents();
    EXPECT_TRUE(page.RadioButtonTracks->isVisible());
    EXPECT_TRUE(page.RadioButtonGPX->isVisible());
    for (QWidget *hidden : std::initializer_list<QWidget *>{page.RadioButtonBinary, page.RadioButtonText,
                                                             page.RadioButtonPolars, page.PanelImportText})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    EXPECT_TRUE(page.RadioButtonTracks->isChecked());
    EXPECT_LT(page.RadioButtonTracks->y(), page.RadioButtonGPX->y());
    EXPECT_EQ(page.RadioButtonTracks->text(), QStringLiteral("Track files"));
    EXPECT_EQ(page.RadioButtonGPX->text(), QStringLiteral("GPS exchange files (*.gpx)"));
    EXPECT_EQ(page.GetImportType(), 6);
    // Both inside the area under the information strip, each centred in its half.
    const int half = page.TabSheet->height() / 2;
    // Each centre should lie at a quarter and at three quarters of the tab sheet's height, within
    // 2 pixels. With a height of 300, half is 150, so the centres are 75 and 225.
    EXPECT_NEAR(page.RadioButtonTracks->geometry().center().y(), half / 2, 2);
    EXPECT_NEAR(page.RadioButtonGPX->geometry().center().y(), half + half / 2, 2);
    // A later layout keeps the skipper's choice.
    QTest::mouseClick(page.RadioButtonGPX, Qt::LeftButton, {}, QPoint(5, 8));
    page.resize(700, 450);
    QApplication::processEvents();
    EXPECT_EQ(page.GetImportType(), 2);
    shelltest::SaveScreenshot(&page, QStringLiteral("import-type-page"));
}

TEST(ImportTypePage, TextSubChoicesAreEnabledOnlyWithTextFiles) {
    TFrameImportType page(nullptr, nullptr);
    // The waypoint sub-choice starts checked but disabled. Clicking Text enables both sub-choices,
    // and clicking Tracks disables them again.
    EXPECT_FALSE(page.RadioButtonTextWaypoints->isEnabled());
    EXPECT_TRUE(page.RadioButtonTextWaypoints->isChecked());
    page.RadioButtonText->click();
    EXPECT_TRUE(page.RadioButtonTextWaypoints->isEnabled());
    EXPECT_TRUE(page.RadioButtonTextRoutes->isEnabled());
    page.RadioButtonTracks->click();
    EXPECT_FALSE(page.RadioButtonTextRoutes->isEnabled());
}

class ImportFilePage : public ImportFixture {};

TEST_F(ImportFilePage, ChosenFileSurvivesTheSameTypeAndANewTypeForgetsIt) {
    TFrameImportFile page(nullptr);
    page.resize(664, 300);
    page.show();
    page.SetImportType(2);
    EXPECT_EQ(page.LabelInformation->text(), QStringLiteral("Select the GPS exchange file you wish to import"));
    EXPECT_EQ(page.LabelFilename->text(), QStringLiteral("GPS exchange file:"));
    const QString gpx = Source + QStringLiteral("walk.gpx");
    // The file must exist, because Validate checks it later in this test.
    WriteBytes(gpx, "<gpx/>");
    // Chosen supplies what the file dialog returns, and Requests records each dialog the page
    // asked for, with its filter, folder and selection mode.
    Chosen = {gpx};
    page.ButtonBrowse->click();
    ASSERT_EQ(Requests.size(), 1u);
    EXPECT_EQ(Requests[0].Filter, QStringLiteral("GPS exchange file (*.gpx)|*.gpx"));
    EXPECT_FALSE(Requests[0].Multiple);
    EXPECT_EQ(page.FileName, gpx);
    EXPECT_TRUE(page.EditFilename->text().endsWith(QStringLiteral("walk.gpx")));
    // The edit is disabled, so a file name only comes in through Browse.
    EXPECT_FALSE(page.EditFilename->isEnabled());
    // Choosing a file stores its folder under "Folder".
    EXPECT_EQ(QDir(ReadFolder(QStringLiteral("Folder"))), QDir(Source));
    // Setting the same type again keeps the file, while type 1 clears both the file name and the
    // edit.
    page.SetImportType(2);
    EXPECT_EQ(page.FileName, gpx);
    EXPECT_TRUE(page.Validate());
    page.SetImportType(1);
    EXPECT_TRUE(page.FileName.isEmpty());
    EXPECT_TRUE(page.EditFilename->text().isEmpty());
    EXPECT_EQ(page.KindWord(), QStringLiteral("Marivo 4 or 5 data file"));
    // A text type keeps the kind word it had, route files have their own.
    page.SetImportType(4);
    EXPECT_EQ(page.KindWord(), QStringLiteral("Marivo 4 or 5 data file"));
    page.SetImportType(5);
    EXPECT_EQ(page.KindWord(), QStringLiteral("Route file"));
}

TEST_F(ImportFilePage, ValidateRefusesNoFileAndAFileThatIsGone) {
    TFrameImportFile page(nullptr);
    page.SetImportType(2);
    const QString expected = QStringLiteral(
        "No or an invalid GPS exchange file has been selected.\r\n\r\nPlease select a valid GPS exchange file.");
    EXPECT_FALSE(page.Validate());
    const QString gpx = Source + QStringLiteral("gone.gpx");
    WriteBytes(gpx, "<gpx/>");
    Chosen = {gpx};
    page.ButtonBrowse->click();
    // The file is removed between Browse and Validate, so the second refusal comes from the file
    // being gone rather than unset. Both refusals give the same error text.
    QFile::remove(gpx);
    EXPECT_FALSE(page.Validate());
    ASSERT_EQ(Shown.size(), 2u);
    for (const auto &m : Shown) {
        EXPECT_EQ(m.Text, expected);
        EXPECT_EQ(m.Type, mtError);
    }
}

TEST_F(ImportFilePage, CancelledDialogChangesNothingAndAStoredFolderThatIsGoneOpensTheDocumentsFolder) {
    TFrameImportFile page(nullptr);
    page.SetImportType(2);
    // The stored folder does not exist, so the dialog falls back to the documents folder and never
    // to the program's directory.
    WriteFolder(QStringLiteral("Folder"), Dir.filePath(QStringLiteral("no-such-folder")));
    // An empty Chosen means a cancelled dialog. The file name stays empty and the stored folder
    // keeps its old value, because only a chosen file writes it.
    Chosen.clear();
    page.ButtonBrowse->click();
    ASSERT_EQ(Requests.size(), 1u);
    EXPECT_EQ(Requests[0].Folder, ImportDefaultFolder());
    EXPECT_NE(QDir(Requests[0].Folder), QDir(ProgInfoGetProgDir()));
    EXPECT_TRUE(page.FileName.isEmpty());
    EXPECT_EQ(ReadFolder(QStringLiteral("Folder")), Dir.filePath(QStringLiteral("no-such-folder")));
}

// The platform's file dialog as Browse opens it: each filter once, in the user's documents
// on a first use and in the folder of the last file chosen after that.
TEST_F(ImportFilePage, TheFileDialogOffersItsFilterOnceInTheDocumentsOrTheLastFolder) {
    TFrameImportFile page(nullptr);
    page.resize(664, 300);
    page.show();
    page.SetImportType(2);
    // An empty chooser makes Browse open the real QFileDialog. The chooser it returns is put back
    // at the end.
    TImportFileChooser fake = SetImportFileChooser({});
    struct TSeen {
        QStringList Filters;
        QString Folder;
    };
    // The click blocks in the modal dialog's event loop. The 10 ms timer fires inside that loop,
    // records the dialog's filters and folder, and rejects it so that the click returns.
    auto browse = [&page] {
        TSeen seen;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
            if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
                seen.Filters = dialog->nameFilters();
                seen.Folder = dialog->directory().absolutePath();
                dialog->reject();
            }
        });
        poll.start(10);
        page.ButtonBrowse->click();
        return seen;
    };
    // An empty stored folder counts as a first use, so the dialog opens in the documents folder.
    WriteFolder(QStringLiteral("Folder"), QString());
    const TSeen first = browse();
    EXPECT_EQ(first.Filters, QStringList({QStringLiteral("GPS exchange file (*.gpx)")}));
    EXPECT_EQ(QDir(first.Folder), QDir(ImportDefaultFolder()));
    EXPECT_NE(QDir(first.Folder), QDir(ProgInfoGetProgDir()));
    // Once a folder is stored, the dialog opens there.
    WriteFolder(QStringLiteral("Folder"), Source);
    EXPECT_EQ(QDir(browse().Folder), QDir(Source));
    SetImportFileChooser(std::move(fake));
    EXPECT_TRUE(page.FileName.isEmpty()) << "both dialogs were cancelled";
}

// The filter is made of caption and pattern pairs split by "|". Patterns separated by ";" become a
// space-separated list in brackets. A caption that already ends with its patterns is kept as it
// is, one written with commas is rewritten, and a bracket without patterns gets the patterns
// added.
TEST(ImportFilters, EveryKindShowsItsPatternsOnce) {
    struct Case {
        const char *name;
        const char *filter;
        QStringList expected;
    };
    const Case cases[] = {
        {"patterns in the caption", "GPS exchange file (*.gpx)|*.gpx", {"GPS exchange file (*.gpx)"}},
        {"caption without patterns", "Marivo 4 of 5 Database|*.m4db;*.m5db|Marivo 5 Database (*.m5db)|*.m5db",
         {"Marivo 4 of 5 Database (*.m4db *.m5db)", "Marivo 5 Database (*.m5db)"}},
        {"caption written with a comma", "Text files (*.txt, *.csv)|*.txt;*.csv|All files (*.*)|*.*",
         {"Text files (*.txt *.csv)", "All files (*.*)"}},
        {"a bracket that is no pattern", "Track files (Marivo)|*.trk", {"Track files (Marivo) (*.trk)"}},
    };
    for (const Case &c : cases) {
        // Names the failing case in the test output.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ImportFilterToNameFilters(QString::fromUtf8(c.filter)), c.expected);
    }
}

class ImportFilesPage : public ImportFixture {};

TEST_F(ImportFilesPage, TrackFilesAreCheckedOnAddAndListedOnceInNameOrder) {
    TFrameImportFiles page(Env.get());
    page.SetImportType(6);
    EXPECT_EQ(page.LabelInformation->text(), QStringLiteral("Add the track files you wish to import to the list below."));
    EXPECT_EQ(page.Model->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Track files"));
    QDir(Source).mkpath(QStringLiteral("b"));
    const QString a = WriteTrack(Source + QStringLiteral("Zulu.trk"), QStringLiteral("Z"));
    const QString b = WriteTrack(Source + QStringLiteral("b/alpha.trk"), QStringLiteral("A"));
    const QString broken = Source + QStringLiteral("broken.trk");
    WriteBytes(broken, "not a track");
    // Of the four picks, the broken file is refused with one error and the second "a" is dropped,
    // which leaves two files.
    Chosen = {a, broken, b, a};
    page.ButtonAdd->click();
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_TRUE(Shown[0].Text.startsWith(QStringLiteral("Cannot add the file \"broken.trk\".\r\n\r\n")))
        << Shown[0].Text.toStdString();
    EXPECT_EQ(Shown[0].Type, mtError);
    EXPECT_EQ(page.Files.size(), 2);
    ASSERT_EQ(page.Model->rowCount(), 2);
    // Rows sort by file name with case ignored and the folder left out, so "alpha" in the
    // subfolder comes before "Zulu".
    EXPECT_EQ(page.Model->File(0), b);  // alpha before Zulu, case ignored
    EXPECT_EQ(page.Model->File(1), a);
    // The second row has the light alternating background.
    EXPECT_EQ(page.Model->data(page.Model->index(1, 0), Qt::BackgroundRole).value<QColor>(), QColor(0xFA, 0xFA, 0xFA));
    // The header switches the order.
    page.ListView->sortByColumn(0, Qt::DescendingOrder);
    EXPECT_EQ(page.Model->File(0), a);
    // The file list page stores its folder under "ImportFolder", not under "Folder".
    EXPECT_EQ(QDir(ReadFolder(QStringLiteral("ImportFolder"))), QDir(Source));
    EXPECT_TRUE(page.Validate());
}

TEST_F(ImportFilesPage, TrackFilesFromTheTracksFolderAreRefusedYetTheFolderIsRemembered) {
    TFrameImportFiles page(Env.get());
    page.SetImportType(6);
    const QString inside = WriteTrack(Env->TracksFolder + QStringLiteral("mine.trk"), QStringLiteral("Mine"));
    Chosen = {inside};
    page.ButtonAdd->click();
    ASSERT_EQ(Shown.size(), 1u);
    // A track already inside the tracks folder is refused with a warning, yet its folder is still
    // stored.
    EXPECT_EQ(Shown[0].Type, mtWarning);
    EXPECT_TRUE(Shown[0].Text.startsWith(QStringLiteral("The selected track files are already in the track folder of ")));
    EXPECT_TRUE(page.Files.isEmpty());
    EXPECT_EQ(QDir(ReadFolder(QStringLiteral("ImportFolder"))), QDir(Env->TracksFolder));
    // A folder that differs only in case is another folder here.
    QDir(Dir.path()).mkpath(QStringLiteral("TRACKS"));
    // "TRACKS" differs from the tracks folder only by case. It is accepted, so the folder
    // comparison is case-sensitive.
    const QString other = WriteTrack(Dir.filePath(QStringLiteral("TRACKS/other.trk")), QStringLiteral("Other"));
    Chosen = {other};
    page.ButtonAdd->click();
    EXPECT_EQ(page.Files, QStringList{other});
}

TEST_F(ImportFilesPage, ValidateAndDelete) {
    TFrameImportFiles page(Env.get());
    page.SetImportType(4);
    EXPECT_FALSE(page.Validate());
    const QString one = Source + QStringLiteral("one.txt"), two = Source + QStringLiteral("two.csv");
    WriteBytes(one, "a");
    WriteBytes(two, "b");
    Chosen = {two, one};
    // Type 4 is text, and text files are added without a content check.
    page.ButtonAdd->click();  // text files: no checks
    EXPECT_EQ(page.Files.size(), 2);
    // Delete stays disabled until a row is selected.
    EXPECT_FALSE(page.ButtonDelete->isEnabled());
    page.ListView->selectionModel()->select(page.Model->index(0, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_TRUE(page.ButtonDelete->isEnabled());
    // The answer to the delete question is taken from Answers. A no keeps both files. A yes
    // removes row 0, which is "one.txt" because names sort "one" before "two".
    Answers = {mrNo};
    page.ButtonDelete->click();
    EXPECT_EQ(page.Files.size(), 2);
    Answers = {mrYes};
    page.ButtonDelete->click();
    EXPECT_EQ(page.Files, QStringList{two});
    // Removing the remaining file from disk makes Validate fail with a single message.
    QFile::remove(two);
    Shown.clear();
    EXPECT_FALSE(page.Validate());
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_TRUE(Shown[0].Text.startsWith(QStringLiteral("Invalid or non existing import files have been selected.")));
    // Another type empties the list; the same type keeps it.
    page.SetImportType(4);
    EXPECT_EQ(page.Files.size(), 1);
    page.SetImportType(3);
    EXPECT_TRUE(page.Files.isEmpty());
}

TEST_F(ImportFilesPage, PolarFilesOpenInThePolarFolderAndAreTakenWithoutCheck) {
    TFrameImportFiles page(Env.get());
    // PolarFolder is set before the type, and the stored "ImportFolderPolars" is deleted, so the
    // dialog has to open in PolarFolder.
    page.PolarFolder = Source;
    page.SetImportType(3);
    int32_t err = 0;
    RegDeleteValue(GetAppReg(), AppRegRoot::Product, Key, RegName(u"ImportFolderPolars"), err);
    const QString polar = Dir.filePath(QStringLiteral("boat.spd"));
    WriteBytes(polar, "not checked");
    Chosen = {polar};
    page.ButtonAdd->click();
    ASSERT_EQ(Requests.size(), 1u);
    EXPECT_EQ(Requests[0].Folder, Source);
    EXPECT_TRUE(Requests[0].Multiple);
    EXPECT_EQ(page.Files, QStringList{polar});
    // The stored folder is the one of the chosen file (Dir), not PolarFolder. The file's contents
    // are not checked and no message is shown.
    EXPECT_EQ(QDir(ReadFolder(QStringLiteral("ImportFolderPolars"))), QDir(Dir.path()));
    EXPECT_TRUE(Shown.empty());
}

}  // namespace
