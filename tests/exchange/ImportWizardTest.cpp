// The import wizard on the demo environment: the track-file run with scripted duplicate
// answers, its abort paths, the GPX run with its warnings and errors, the page table and the
// temporary folder.
#include "exchange/FrmImport.h"

#include "DataSelectFixture.h"
#include "ImportFixture.h"
#include "base/files/KvFiles.h"
#include "exchange/FraDataFilter.h"
#include "exchange/FraDataSelect.h"
#include "exchange/FraDataSelectOther.h"
#include "exchange/FraImportFile.h"
#include "exchange/FraImportFiles.h"
#include "exchange/FraImportType.h"
#include "exchange/FrmImportDataFile.h"
#include "exchange/FrmMsgDuplicate.h"
#include "exchange/FrmMsgDuplicateMultiple.h"
#include "exchange/ImportDataFile.h"
#include "NavBackupFixture.h"
#include "base/txtformat/KvTxtFormat.h"
#include "tests/shell/ShellTestSupport.h"

#include <KvLibNav6/KvGeodesy.h>
#include <KvLibNav6/KvTxtFormat.h>
#include <KvLibNav6/KvViewer.h>

#include <QCheckBox>
#include <QTabBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

using importtest::ImportFixture;

// One scripted reply to the duplicate question. Action picks a radio button by its index in the
// prompter's button array. A negative Action makes the prompter reject the dialog instead.
struct TDuplicateAnswer {
    int Action;  // 0 keep, 1 overwrite, 2 rename; -1 cancel
    // ApplyAll defaults to false, so a brace list such as {2} sets only Action and leaves the
    // apply-to-all box cleared.
    bool ApplyAll = false;
};

// Fixture for every wizard test. It replaces the duplicate prompter with a script, points TMPDIR
// at a folder of the fixture's own, and builds and shows a TFormImport on the demo environment.
// TearDown undoes these steps in reverse order.
class ImportWizard : public ImportFixture {
protected:
    // The base fixture must be set up first, because Dir, Env and Source come from it; after a
    // fatal failure there, none of the later steps runs.
    void SetUp() override {
        ImportFixture::SetUp();
        if (HasFatalFailure()) return;
        // SetPrompter returns the prompter it replaces, which is kept in FOldDuplicate so TearDown
        // can put it back. The lambda records each question's kind and first existing-line text,
        // then answers from the front of DuplicateAnswers.
        FOldDuplicate = TFormMsgDuplicate::SetPrompter([this](TFormMsgDuplicate &form) {
            Asked.push_back(form.Kind());
            AskedTexts << form.LabelExistingLine01->text();
            // When the queue is empty, the answer is {-1}, so an unscripted question cancels. For
            // example, with {{2}} the first question gets Action 2 and empties the queue, and a
            // second question would be rejected.
            const TDuplicateAnswer answer = DuplicateAnswers.empty() ? TDuplicateAnswer{-1} : DuplicateAnswers.front();
            if (!DuplicateAnswers.empty()) DuplicateAnswers.pop_front();
            // The rejection returns before any button is touched, so a negative Action never
            // indexes the button array.
            if (answer.Action < 0) return int(QDialog::Rejected);
            // The array order is the Action code: 0 is keep, 1 is overwrite and 2 is the duplicate
            // (rename) button.
            QRadioButton *const buttons[] = {form.RadioButtonActionKeep, form.RadioButtonActionOverwrite,
                                             form.RadioButtonActionDuplicate};
            buttons[answer.Action]->setChecked(true);
            // The apply-to-all box is set on every answer, so a later answer with ApplyAll false
            // clears what an earlier one checked.
            form.CheckBoxAction->setChecked(answer.ApplyAll);
            return int(QDialog::Accepted);
        });
        // The wizard's temporary folder has a fixed name: each test program running at the same
        // time gets a temporary folder of its own.
        FOldTemp = qgetenv("TMPDIR");
        // This assertion runs before TMPDIR is changed, so a failure here leaves the environment
        // variable untouched.
        ASSERT_TRUE(QDir(Dir.path()).mkpath(QStringLiteral("temp")));
        // TMPDIR must be set before the wizard is built: the tests read GPXTracksFolder right
        // after construction and expect it to exist already under this folder.
        qputenv("TMPDIR", Dir.filePath(QStringLiteral("temp")).toLocal8Bit());
        // The wizard works on the fixture's environment, so its imports land in Env->TracksFolder
        // and Env->UserDatabase.
        Wizard = std::make_unique<TFormImport>(*Env);
        // Showing the wizard at a fixed size gives the screenshots a stable frame and makes the
        // isVisible checks on its pages meaningful.
        Wizard->resize(700, 500);
        Wizard->show();
    }
    // The wizard is destroyed first; the tests show that destruction removes its temporary tracks
    // folder, and that has to happen while TMPDIR still points at the fixture folder.
    void TearDown() override {
        Wizard.reset();
        // A null FOldTemp means TMPDIR was unset before SetUp, so it is removed again instead of
        // being set to an empty value.
        if (FOldTemp.isNull()) qunsetenv("TMPDIR");
        else qputenv("TMPDIR", FOldTemp);
        // The prompter is restored after the wizard is gone, so no question can reach the scripted
        // lambda once its captured fixture is torn down.
        TFormMsgDuplicate::SetPrompter(std::move(FOldDuplicate));
        ImportFixture::TearDown();
    }

    // From the type page through the file list page with these files; Next imports.
    void ImportTracks(const QStringList &files) {
        // This is a precondition: the helper starts from the type page, so a test that ran an
        // earlier import must first return there.
        ASSERT_EQ(Wizard->CurrentPage(), ImportPage::Type);
        // Tracks is also the default choice, but it is checked explicitly so the helper does not
        // depend on the page's initial state.
        Wizard->FrameImportType->RadioButtonTracks->setChecked(true);
        Wizard->ButtonNext->click();
        ASSERT_EQ(Wizard->CurrentPage(), ImportPage::Files);
        // The file list is the last page of a track-file run, so its Next button reads Import.
        EXPECT_EQ(Wizard->ButtonNext->text(), QStringLiteral("Import"));
        // The list is filled directly, without the file dialog; every path given here is offered
        // to the import.
        Wizard->FrameImportFiles->Files = files;
        // This click runs the import. Duplicate questions go to the scripted prompter, and
        // messages collect in Shown.
        Wizard->ButtonNext->click();
    }
    // From the type page through the GPX file page with this document.
    void ReadGPX(const QByteArray &document, const char *name = "walk.gpx") {
        // The document is written under Source with the given name, so error messages that quote
        // the file name can be checked against it.
        const QString file = Source + QLatin1String(name);
        WriteBytes(file, document);
        // No check that the wizard is on the type page; callers either start fresh or step back
        // there before calling.
        Wizard->FrameImportType->RadioButtonGPX->setChecked(true);
        Wizard->ButtonNext->click();
        ASSERT_EQ(Wizard->CurrentPage(), ImportPage::File);
        // Chosen is what the fixture's file dialog hands back, so the Browse click below picks
        // exactly this file.
        Chosen = {file};
        Wizard->FrameImportFile->ButtonBrowse->click();
        // The second Next reads the GPX file. On success the wizard moves to the tracks page; on
        // failure it shows messages and goes back to the type page.
        Wizard->ButtonNext->click();
    }
    // Plain files only, sorted by name, so the counts and order in the tests are stable and
    // subfolders are not counted.
    QStringList Tracks() const { return QDir(Env->TracksFolder).entryList(QDir::Files, QDir::Name); }
    // A file that cannot be opened gives an empty array, so two missing files compare equal.
    QByteArray Bytes(const QString &file) const {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    std::unique_ptr<TFormImport> Wizard;
    // Consumed front first by the prompter: one entry per question, in the order the wizard asks
    // them.
    std::deque<TDuplicateAnswer> DuplicateAnswers;
    // The kind of each duplicate question in the order asked; tests clear it between runs to count
    // one run's questions.
    std::vector<TDuplicateKind> Asked;
    // The existing-object label of each question, in the same order as Asked.
    QStringList AskedTexts;

private:
    // The prompter in place before SetUp, restored by TearDown.
    TFormMsgDuplicate::TPrompter FOldDuplicate;
    // TMPDIR as it was before SetUp; null when the variable was unset.
    QByteArray FOldTemp;
};

// %1 is the number of track files imported; tests append further report lines to this text where a
// run skips files.
const QString Completed = QStringLiteral("Import completed.\n\r\n %1 track files imported.");

// Three sources, with only b already in the tracks folder, so exactly one question is asked.
// Renaming copies b under a new name and counts all three files.
TEST_F(ImportWizard, RenameCopiesTheDuplicateUnderAUniqueName) {
    const QString a = WriteTrack(Source + QStringLiteral("a.trk"), QStringLiteral("A"));
    const QString b = WriteTrack(Source + QStringLiteral("b.trk"), QStringLiteral("B"));
    const QString c = WriteTrack(Source + QStringLiteral("c.trk"), QStringLiteral("C"));
    // The existing b is a different track named "Old B", so its name shows afterwards whether it
    // was overwritten.
    WriteTrack(Env->TracksFolder + QStringLiteral("b.trk"), QStringLiteral("Old B"), 3, 44000.0);
    // Action 2 checks the duplicate button, which here means keep both by copying under a unique
    // name.
    DuplicateAnswers = {{2}};
    ImportTracks({a, b, c});
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0], dkTrack);
    EXPECT_EQ(Texts(), QStringList{Completed.arg(3)});
    EXPECT_EQ(Wizard->result(), int(QDialog::Accepted));
    const QStringList tracks = Tracks();
    // Four files: a, c, the untouched old b and the renamed copy of the new b.
    ASSERT_EQ(tracks.size(), 4) << tracks.join(u' ').toStdString();
    for (const QString &t : tracks) EXPECT_TRUE(t.endsWith(QStringLiteral(".trk"))) << t.toStdString();
    TTrackFileInfo info;
    int32_t err = 0;
    // Reading b.trk's header back shows that "Old B" still holds the original name, so the rename
    // did not overwrite it.
    NavTrackGetFileInfo(Env->TracksFolder + QStringLiteral("b.trk"), info, err);
    EXPECT_EQ(info.Name, QStringLiteral("Old B"));
    // The sources stay where they were.
    EXPECT_TRUE(QFile::exists(b));
}

TEST_F(ImportWizard, KeepCopiesNothingForThatFileAndApplyToAllOverwritesWithoutAsking) {
    const QString a = WriteTrack(Source + QStringLiteral("a.trk"), QStringLiteral("A"));
    const QString b = WriteTrack(Source + QStringLiteral("b.trk"), QStringLiteral("B"));
    const QString c = WriteTrack(Source + QStringLiteral("c.trk"), QStringLiteral("C"));
    const QString oldB = WriteTrack(Env->TracksFolder + QStringLiteral("b.trk"), QStringLiteral("Old B"), 3);
    const QByteArray before = Bytes(oldB);
    // Keep on the only question leaves b uncopied, so only a and c are counted and the old b keeps
    // its bytes.
    DuplicateAnswers = {{0}};
    ImportTracks({a, b, c});
    EXPECT_EQ(Texts(), QStringList{Completed.arg(2)});
    EXPECT_EQ(Bytes(oldB), before);
    // A second wizard: both a and b exist now; overwrite for all asks once.
    Wizard = std::make_unique<TFormImport>(*Env);
    // Messages and questions are cleared so the checks below count the second run only.
    Shown.clear();
    Asked.clear();
    // After the first run, a.trk (copied) and the old b.trk exist; adding c.trk makes all three
    // sources collide.
    WriteTrack(Env->TracksFolder + QStringLiteral("c.trk"), QStringLiteral("Old C"), 5);
    // Overwrite with apply-to-all answers the first collision and covers the other two, so one
    // entry is enough and no question falls back to cancel.
    DuplicateAnswers = {{1, true}};
    ImportTracks({a, b, c});
    EXPECT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Texts(), QStringList{Completed.arg(3)});
    for (const QString &name : {QStringLiteral("a.trk"), QStringLiteral("b.trk"), QStringLiteral("c.trk")})
        EXPECT_EQ(Bytes(Env->TracksFolder + name), Bytes(Source + name)) << name.toStdString();
    // Exactly three files means the overwrites left no temporary copies beside the tracks.
    EXPECT_EQ(Tracks().size(), 3);  // no temporary copies left
}

TEST_F(ImportWizard, CancelledQuestionAbortsWithoutReportLinesAndKeepsEarlierCopies) {
    const QString a = WriteTrack(Source + QStringLiteral("a.trk"), QStringLiteral("A"));
    const QString b = WriteTrack(Source + QStringLiteral("b.trk"), QStringLiteral("B"));
    WriteTrack(Env->TracksFolder + QStringLiteral("b.trk"), QStringLiteral("Old B"));
    // Cancelling the only question aborts the whole run at b.
    DuplicateAnswers = {{-1}};
    ImportTracks({a, b});
    // The abort report carries no count lines, unlike the copy-failure abort in the next test.
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("Import aborted.\n")});
    // An aborted run returns the wizard to its first page.
    EXPECT_EQ(Wizard->CurrentPage(), ImportPage::Type);
    // a was copied before b's question, and the abort does not undo that copy.
    EXPECT_TRUE(QFile::exists(Env->TracksFolder + QStringLiteral("a.trk")));
}

TEST_F(ImportWizard, CopyFailureAnsweredNoAbortsWithTheCountedLine) {
    const QString a = WriteTrack(Source + QStringLiteral("a.trk"), QStringLiteral("A"));
    const QString b = WriteTrack(Source + QStringLiteral("b.trk"), QStringLiteral("B"));
    // A tracks folder that does not exist makes every copy fail.
    Env->TracksFolder = Dir.filePath(QStringLiteral("missing")) + u'/';
    // mrNo answers the error box shown for the first failed copy, which stops the run there, so b
    // is never tried.
    Answers = {mrNo};
    ImportTracks({a, b});
    // Two messages: the copy error for a, then the abort report.
    ASSERT_EQ(Shown.size(), 2u);
    EXPECT_TRUE(Shown[0].Text.startsWith(QStringLiteral("Failed to copy the track file '") + a + u'\''));
    EXPECT_EQ(Shown[0].Type, mtError);
    // The aborted report still counts: 0 imported and 1 skipped, the single file tried before the
    // run stopped.
    EXPECT_EQ(Shown[1].Text, QStringLiteral("Import aborted.\n\r\n 0 track files imported.\r\n 1 track files are "
                                            "skipped because they cannot be copied."));
    EXPECT_EQ(Wizard->CurrentPage(), ImportPage::Type);
}

TEST_F(ImportWizard, UnreadableFilesAreCountedAndAnUnreadableExistingTrackIsAskedByName) {
    const QString broken = Source + QStringLiteral("broken.trk");
    // The source content is not a track, so reading it fails and it is counted as unreadable.
    WriteBytes(broken, "no track");
    const QString b = WriteTrack(Source + QStringLiteral("b.trk"), QStringLiteral("B"));
    // The existing b.trk is damaged too; it still raises a duplicate question by file name.
    WriteBytes(Env->TracksFolder + QStringLiteral("b.trk"), "damaged");
    // mrYes answers the read error for the broken source, so the run goes on to b.
    Answers = {mrYes};
    // Overwrite replaces the damaged existing file with the new b.
    DuplicateAnswers = {{1}};
    ImportTracks({broken, b});
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0], dkTrack);
    ASSERT_EQ(Shown.size(), 2u);
    EXPECT_TRUE(Shown[0].Text.startsWith(QStringLiteral("Failed to import the track file '") + broken));
    // One file imported and one skipped as unreadable; the skip line is appended to the completion
    // text.
    EXPECT_EQ(Shown[1].Text, Completed.arg(1) + QStringLiteral("\r\n 1 track files are skipped because they cannot be read."));
    EXPECT_EQ(Bytes(Env->TracksFolder + QStringLiteral("b.trk")), Bytes(b));
}

TEST_F(ImportWizard, GPXWithSomeInvalidTracksOffersTheValidOneAndImportsIt) {
    // The first track has a single point and is rejected; the second has two points and is kept.
    ReadGPX("<gpx><trk><name>Short</name><trkseg><trkpt lat='1' lon='1'/></trkseg></trk>"
            "<trk><name>Long</name><trkseg><trkpt lat='52' lon='5'/><trkpt lat='52.1' lon='5.1'/></trkseg></trk></gpx>");
    // The warning about invalid tracks comes before the tracks page and is the only message at
    // that point.
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0].Type, mtWarning);
    EXPECT_EQ(Shown[0].Text, QStringLiteral("Some of the tracks from the GPS exchange file are invalid\r\n\r\nThe "
                                            "invalid tracks will be ignored."));
    ASSERT_EQ(Wizard->CurrentPage(), ImportPage::Tracks);
    // Only the valid track is listed for selection.
    ASSERT_EQ(Wizard->TrackItems.Count(), 1);
    EXPECT_EQ(Wizard->TrackItems.Items(0)->Name, QStringLiteral("Long"));
    EXPECT_EQ(Wizard->ButtonNext->text(), QStringLiteral("Import"));
    EXPECT_TRUE(Wizard->FrameDataSelectOther->TrackSelect->isVisible());
    // The screenshot is taken while the track picker is shown on the tracks page.
    shelltest::SaveScreenshot(Wizard.get(), QStringLiteral("import-wizard-gpx-tracks"));
    // Nothing chosen: the wizard stays.
    Wizard->ButtonNext->click();
    EXPECT_EQ(Shown.back().Text, QStringLiteral("You have selected nothing to import.\r\n\r\nPlease select at least "
                                                "one item to import."));
    EXPECT_EQ(Wizard->CurrentPage(), ImportPage::Tracks);
    // Choose moves the named row to the chosen side of the track picker.
    dataselecttest::Choose(Wizard->FrameDataSelectOther->TrackSelect, {QStringLiteral("Long")});
    Wizard->ButtonNext->click();
    EXPECT_EQ(Shown.back().Text, Completed.arg(1));
    ASSERT_EQ(Tracks().size(), 1);
    // The imported track file is named after the track, not after the GPX file.
    EXPECT_EQ(Tracks()[0], QStringLiteral("Long.trk"));
    // Previous from the track page went to the file page (nothing in the import database).
}

TEST_F(ImportWizard, GPXWithoutValidTracksEndsOnTheTypePage) {
    // Each case is a GPX document and the exact messages its read must show, in order.
    struct Case {
        const char *What;
        QByteArray Document;
        QStringList Messages;
    };
    const QString none = QStringLiteral("Cannot import GPS exchange file.\r\n\r\nNo valid import data has been found.");
    const QString all = QStringLiteral("All tracks from the GPS exchange file are invalid.\r\n\r\nThe tracks will be ignored.");
    // A one-point track shows two messages: the all-invalid warning, then the no-data error.
    // Another root element is not read as GPX at all. Waypoints alone yield no tracks, and the
    // no-data error notes them. A timed track whose point times do not read loses both points, and
    // the message gives that reason.
    const Case cases[] = {
        {"only a one-point track", "<gpx><trk><trkseg><trkpt lat='1' lon='1'/></trkseg></trk></gpx>", {all, none}},
        {"another root", "<kml><trk><trkseg><trkpt lat='1' lon='1'/><trkpt lat='2' lon='2'/></trkseg></trk></kml>",
         {none}},
        {"only waypoints", "<gpx><wpt lat='1' lon='1'><name>W</name></wpt></gpx>",
         {none + QStringLiteral("\r\n\r\n1 waypoint(s) in this file were not imported: this import takes the "
                                "file's tracks and routes.")}},
        // The reason is told, not hidden behind "no data".
        {"a timed track whose times do not read",
         "<gpx><trk><trkseg><trkpt lat='52' lon='5'><time>2019-06-01 10:00:00</time></trkpt>"
         "<trkpt lat='52.1' lon='5.1'><time>2019-06-01 10:00:05</time></trkpt></trkseg></trk></gpx>",
         {all, QStringLiteral("Cannot import GPS exchange file.\r\n\r\n2 track point(s) in this file were left out: "
                              "their time could not be read.")}},
    };
    // Each case ends on the type page, which is where the next ReadGPX starts; Shown is cleared so
    // each case's messages compare alone.
    for (const Case &c : cases) {
        Shown.clear();
        ReadGPX(c.Document);
        EXPECT_EQ(Texts(), c.Messages) << c.What;
        EXPECT_EQ(Wizard->CurrentPage(), ImportPage::Type) << c.What;
    }
}

TEST_F(ImportWizard, UnreadableGPXNamesTheFileAndItsReasonAndLeavesNoTracks) {
    // The document stops inside an unclosed point, so the parser fails partway through the file.
    ReadGPX("<gpx><trk><trkseg><trkpt lat='1' lon='1'/><trkpt lat='2' lon='2'/></trkseg></trk>"
            "<trk><trkseg><trkpt lat='1' lon='1'>",
            "cut.gpx");
    ASSERT_EQ(Shown.size(), 1u);
    // The message names the file by its base name and then gives the parser's reason, which
    // includes a line position.
    EXPECT_TRUE(Shown[0].Text.startsWith(QStringLiteral("Cannot import GPS exchange file.\r\n\r\nError reading 'cut.gpx'.\r\n\r\n")))
        << Shown[0].Text.toStdString();
    EXPECT_TRUE(Shown[0].Text.contains(QStringLiteral("line")));
    EXPECT_EQ(Wizard->CurrentPage(), ImportPage::Type);
    // A failed read leaves no track files in the wizard's temporary folder.
    EXPECT_TRUE(QDir(Wizard->GPXTracksFolder).entryList(QDir::Files).isEmpty());
}

TEST_F(ImportWizard, PageTableCaptionsAndPreviousTargets) {
    // The first page has no previous page.
    EXPECT_FALSE(Wizard->ButtonPrev->isEnabled());
    EXPECT_EQ(Wizard->windowTitle(), QStringLiteral("Import"));
    EXPECT_EQ(Wizard->ButtonClose->text(), QStringLiteral("Close"));
    // Untouched, track files lead to the file list page with the track texts.
    Wizard->ButtonNext->click();
    EXPECT_EQ(Wizard->CurrentPage(), ImportPage::Files);
    EXPECT_EQ(Wizard->FrameImportFiles->KindWord(), QStringLiteral("Track files"));
    shelltest::SaveScreenshot(Wizard.get(), QStringLiteral("import-wizard-files"));
    EXPECT_TRUE(Wizard->ButtonPrev->isEnabled());
    // Back on the first page, Next reverts from the file list's Import caption to Next.
    Wizard->ButtonPrev->click();
    EXPECT_EQ(Wizard->CurrentPage(), ImportPage::Type);
    EXPECT_EQ(Wizard->ButtonNext->text(), QStringLiteral("Next"));
    // ReadGPX starts from the type page reached just above.
    ReadGPX("<gpx><trk><trkseg><trkpt lat='52' lon='5'/><trkpt lat='52.1' lon='5.1'/></trkseg></trk></gpx>");
    ASSERT_EQ(Wizard->CurrentPage(), ImportPage::Tracks);
    // Kept to check that the read produced an import database before stepping back.
    IWptDatabase *first = Wizard->ImportDatabase;
    ASSERT_NE(first, nullptr);
    // With the tracks page reached from a GPX read, Prev goes to the file page.
    Wizard->ButtonPrev->click();
    EXPECT_EQ(Wizard->CurrentPage(), ImportPage::File);
    EXPECT_EQ(Wizard->ButtonNext->text(), QStringLiteral("Next"));
    // The chosen file survives the trip; a second read makes a new import database.
    Wizard->ButtonPrev->click();
    Wizard->ButtonNext->click();
    EXPECT_FALSE(Wizard->FrameImportFile->FileName.isEmpty());
    // Reading the same file a second time reaches the tracks page again.
    Wizard->ButtonNext->click();
    ASSERT_EQ(Wizard->CurrentPage(), ImportPage::Tracks);
    // The import manager holds one database after the second read, so the first read's database is
    // not kept alongside it.
    EXPECT_EQ(Wizard->ImportManager->GetDatabaseCount(), 1);
    EXPECT_EQ(Wizard->TrackItems.Count(), 1);
    shelltest::SaveScreenshot(Wizard.get(), QStringLiteral("import-wizard-tracks"));
}

// Two imports at once, each with the track file it read: the second one's start and read
// leave the first one's tracks alone, and each folder goes with its wizard.
TEST_F(ImportWizard, TwoImportsAtOnceKeepTheirOwnTracksInFoldersOfTheirOwn) {
    // A three-point track named "First", read by the fixture's wizard.
    ReadGPX("<gpx><trk><name>First</name><trkseg><trkpt lat='52' lon='5'/><trkpt lat='52.1' lon='5.1'/>"
            "<trkpt lat='52.2' lon='5.2'/></trkseg></trk></gpx>",
            "first.gpx");
    ASSERT_EQ(Wizard->CurrentPage(), ImportPage::Tracks);
    // The first wizard's folder and its one file are recorded so a later read by the second wizard
    // can be compared against them.
    const QString firstFolder = Wizard->GPXTracksFolder;
    const QStringList firstFiles = QDir(firstFolder).entryList(QDir::Files);
    ASSERT_EQ(firstFiles.size(), 1);

    // A second wizard on the same environment is built while the first still has its tracks in its
    // folder.
    auto second = std::make_unique<TFormImport>(*Env);
    const QString secondFolder = second->GPXTracksFolder;
    // Each wizard gets a folder of its own, created at construction, and that folder is a real
    // directory, not a symbolic link.
    EXPECT_NE(secondFolder, firstFolder);
    EXPECT_TRUE(QDir(secondFolder).exists());
    EXPECT_FALSE(QFileInfo(secondFolder).isSymLink());
    const QString secondFile = Source + QStringLiteral("second.gpx");
    // The second file's track is also named "First" but has two points, so only the point count
    // tells the imports apart.
    WriteBytes(secondFile, "<gpx><trk><name>First</name><trkseg><trkpt lat='53' lon='6'/><trkpt lat='53.1' "
                           "lon='6.1'/></trkseg></trk></gpx>");
    second->FrameImportType->RadioButtonGPX->setChecked(true);
    second->ButtonNext->click();
    Chosen = {secondFile};
    second->FrameImportFile->ButtonBrowse->click();
    second->ButtonNext->click();
    ASSERT_EQ(second->CurrentPage(), ImportPage::Tracks);
    // Reading in the second wizard must not touch the first wizard's folder.
    EXPECT_EQ(QDir(firstFolder).entryList(QDir::Files), firstFiles) << "the second import emptied the first's folder";

    // The first import brings in its own three-point track, not the second's.
    dataselecttest::Choose(Wizard->FrameDataSelectOther->TrackSelect, {QStringLiteral("First")});
    Wizard->ButtonNext->click();
    EXPECT_EQ(Shown.back().Text, Completed.arg(1));
    int32_t err = 0;
    // The imported file is opened from the tracks folder; TNavPtr owns the track.
    TNavPtr<INavTrack> imported(NavTrackCreateFromFile(Env->TracksFolder + QStringLiteral("First.trk"), err));
    ASSERT_EQ(err, 0);
    // Three points means the first wizard imported its own track, not the second's.
    EXPECT_EQ(imported->GetPointCount(), 3);

    // Destroying a wizard removes only its own folder; the other wizard's folder stays until that
    // wizard goes too.
    second.reset();
    EXPECT_FALSE(QDir(secondFolder).exists());
    EXPECT_TRUE(QDir(firstFolder).exists());
    Wizard.reset();
    EXPECT_FALSE(QDir(firstFolder).exists());
}

// The temporary folder cannot be made: the read says so instead of calling every track invalid.
TEST_F(ImportWizard, ATemporaryFolderThatCannotBeMadeIsReported) {
    // The fixture's wizard is destroyed first, so the new one picks up the changed TMPDIR when it
    // is constructed.
    Wizard.reset();
    // A regular file is used as TMPDIR, so no folder can be made inside it. The temp folder from
    // SetUp already exists to hold this file.
    const QString notAFolder = Dir.filePath(QStringLiteral("temp/file"));
    WriteBytes(notAFolder, "x");
    qputenv("TMPDIR", notAFolder.toLocal8Bit());
    Wizard = std::make_unique<TFormImport>(*Env);
    Wizard->show();
    // An empty GPXTracksFolder is how the wizard records that its folder could not be made.
    EXPECT_TRUE(Wizard->GPXTracksFolder.isEmpty());
    ReadGPX("<gpx><trk><trkseg><trkpt lat='52' lon='5'/><trkpt lat='52.1' lon='5.1'/></trkseg></trk></gpx>");
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0].Type, mtError);
    // The read reports the folder failure as an error, instead of reporting every track as
    // invalid.
    EXPECT_TRUE(Shown[0].Text.startsWith(QStringLiteral("Cannot import GPS exchange file.\r\n\r\nError reading "
                                                         "'walk.gpx'.\r\n\r\nThe temporary folder for the tracks "
                                                         "of the file could not be made: ")))
        << Shown[0].Text.toStdString();
    // TearDown restores TMPDIR from the value saved in SetUp.
    EXPECT_EQ(Wizard->CurrentPage(), ImportPage::Type);
}

// What the file held that this import does not take is named, and what it took shows on the
// chart at once.
TEST_F(ImportWizard, TheReportNamesTheWaypointsLeftOutAndTheImportedTrackIsShown) {
    ASSERT_NE(Env->TrackList, nullptr);
    // The count before the import, so the check below sees exactly one track added to the chart's
    // list.
    const int32_t shownBefore = Env->TrackList->GetCount();
    // Three waypoints, which this import does not take, and a three-point track. The middle
    // point's time uses a space as separator and is left out. The outer times, 10:00:00 at +0000
    // and 12:00:10 at +02, are ten seconds apart.
    ReadGPX("<gpx><wpt lat='52' lon='5'><name>A</name></wpt><wpt lat='52.1' lon='5'><name>B</name></wpt>"
            "<wpt lat='52.2' lon='5'><name>C</name></wpt>"
            "<trk><name>Walk</name><trkseg><trkpt lat='52' lon='5'><time>2019-06-01T10:00:00+0000</time></trkpt>"
            "<trkpt lat='52.05' lon='5.05'><time>2019-06-01 10:00:05</time></trkpt>"
            "<trkpt lat='52.1' lon='5.1'><time>2019-06-01T12:00:10+02</time></trkpt></trkseg></trk></gpx>");
    ASSERT_EQ(Wizard->CurrentPage(), ImportPage::Tracks);
    dataselecttest::Choose(Wizard->FrameDataSelectOther->TrackSelect, {QStringLiteral("Walk")});
    Wizard->ButtonNext->click();
    // The report appends one note for the dropped point and one for the three waypoints, after the
    // completion text.
    EXPECT_EQ(Shown.back().Text, Completed.arg(1) + QStringLiteral("\r\n\r\n1 track point(s) in this file were left "
                                                                   "out: their time could not be read.\r\n\r\n3 "
                                                                   "waypoint(s) in this file were not imported: this "
                                                                   "import takes the file's tracks and routes."));
    ASSERT_EQ(Env->TrackList->GetCount(), shownBefore + 1);
    // The newly imported track is the last item in the environment's track list.
    auto *track = static_cast<INavTrack *>(Env->TrackList->GetItem(Env->TrackList->GetCount() - 1));
    EXPECT_EQ(NavTrackGetFileName(track), Env->TracksFolder + QStringLiteral("Walk.trk"));
    // Two points remain after the one with the unreadable time is dropped.
    EXPECT_EQ(track->GetPointCount(), 2);
    // Start and end times are in days, so multiplying by 86400 gives seconds: 10 s between the two
    // outer points.
    EXPECT_NEAR((track->GetEndTime() - track->GetStartTime()) * 86400.0, 10.0, 1e-3);
}

}  // namespace

namespace {

// A GPX document of about two megabytes, read in several chunks.
QByteArray LongTrack() {
    // Each of the 25000 points carries its index in its coordinates and an elevation, so the
    // document is large enough to be read in several chunks.
    QByteArray d = "<gpx><trk><name>Long</name><trkseg>\n";
    for (int i = 0; i < 25000; ++i)
        d += "<trkpt lat='52." + QByteArray::number(i) + "' lon='5." + QByteArray::number(i) + "'><ele>1</ele></trkpt>\n";
    return d + "</trkseg></trk></gpx>\n";
}

}  // namespace

// ReadClock replaces the wizard's clock for the read. With a step of 0 the read never seems to
// pass half a second, so no dialog appears. With a step of 250 ms each call advances the clock, so
// the dialog appears partway through the read.
TEST_F(ImportWizard, AReadThatRunsOverHalfASecondShowsItsProgress) {
    struct Case {
        int64_t Step;  // milliseconds the clock moves each time it is asked
        bool Shows;
    };
    for (const Case c : {Case{0, false}, Case{250, true}}) {
        SCOPED_TRACE(c.Step);
        // The clock starts at 1000 ms for each case and advances by Step each time the wizard
        // asks.
        int64_t now = 1000;
        std::vector<int> values;  // the progress dialog's value each time the clock was asked
        QString label;
        Wizard->ReadClock = [&]() -> int64_t {
            // The progress dialog is found by its object name; values are only recorded once it
            // exists, so an empty list means it never showed.
            if (auto *dialog = Wizard->findChild<QProgressDialog *>(QStringLiteral("ProgressRead"))) {
                values.push_back(dialog->value());
                label = dialog->labelText();
            }
            // The closure captures c and now by reference; both outlive the read that calls it.
            return now += c.Step;
        };
        ReadGPX(LongTrack(), "long.gpx");
        ASSERT_EQ(Wizard->CurrentPage(), ImportPage::Tracks);
        EXPECT_EQ(!values.empty(), c.Shows);
        if (c.Shows) {
            EXPECT_TRUE(label.contains(QStringLiteral("long.gpx"))) << label.toStdString();
            // The value rises across the read and stays at or below 1000.
            EXPECT_GT(values.back(), values.front());
            EXPECT_LE(values.back(), 1000);
        }
        // The dialog goes with the read.
        EXPECT_EQ(Wizard->findChild<QProgressDialog *>(QStringLiteral("ProgressRead")), nullptr);
        // Two Prev clicks go from the tracks page to the file page and then to the type page,
        // where the next case's ReadGPX starts.
        Wizard->ButtonPrev->click();
        Wizard->ButtonPrev->click();
        ASSERT_EQ(Wizard->CurrentPage(), ImportPage::Type);
    }
}

namespace {

using namespace testsupport;

// A navigation viewer over one waypoint database, as the chart shows it: an alarm zone is
// drawn by clicks in the alarm-zone mode, and the mouse over a zone hits it.
class TZoneViewer {
public:
    // The viewer is created with no other navigation objects and is given only this waypoint
    // database. The shown list starts empty and holds the zone passed in, if any, so the viewer
    // can hit it.
    TZoneViewer(IWptDatabase *database, IWptPolygon *shown = nullptr)
        : FViewer(NavViewerCreate(nullptr, nullptr, nullptr, 0, nullptr, nullptr, nullptr, nullptr)),
          FShown(WptPolygonListCreate(0)) {
        // A square view of Size pixels, so the centre pixel is (200, 200).
        FViewer->SetViewRect(0, 0, Size, Size);
        FViewer->SetNavObjects(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr, database);
        if (shown) FShown->Add(shown);
        FViewer->SetPolygonList(FShown.get());
        const TDouble2 middle{Size / 2.0, Size / 2.0};
        // 100% zoom with the geographic Centre placed at the middle pixel, so every Corner falls
        // inside the view.
        FViewer->Zoom100At(&Centre, &middle);
    }
    // The corner of the zone at i (0..3), a quarter turn apart around the centre; scale 1 is
    // the corner itself, less lies inside the zone, more outside.
    static TGeoPoint Corner(int i, double scale = 1.0) {
        const double lat[] = {1, 1, -1, -1}, lon[] = {-1, 1, 1, -1};
        return {Centre.Lat + scale * lat[i] * HalfLat, Centre.Lon + scale * lon[i] * HalfLon};
    }
    // Four clicks at the corners in alarm-zone mode make the zone; the mode is reset afterwards so
    // later mouse moves only hit-test.
    void DrawZone() {
        FViewer->SetEditMode(NavViewerEditMode::AlarmZones);
        for (int i = 0; i < 4; ++i) Click(Corner(i));
        FViewer->SetEditMode(NavViewerEditMode::None);
    }
    // The mouse is moved to the point's pixel first, because the viewer reports the zone under its
    // current mouse position.
    IWptPolygon *ZoneAt(const TGeoPoint &where) {
        const TDouble2 p = PixelOf(where);
        int32_t err = 0;
        FViewer->MouseMove(0, int(p.X), int(p.Y), err);
        EXPECT_EQ(err, 0);
        return FViewer->GetAlarmZoneAtMouse();
    }

private:
    static constexpr int Size = 400;
    // Half the zone's height and width, converted from degrees to radians, which the geographic
    // points use.
    static constexpr double Deg = M_PI / 180.0, HalfLat = 0.006 * Deg, HalfLon = 0.01 * Deg;
    // The zone's centre in radians.
    static constexpr TGeoPoint Centre{52.60 * Deg, 5.10 * Deg};

    // Converts a geographic point to view pixels through the viewer's calibration, so clicks and
    // hit tests use the same mapping.
    TDouble2 PixelOf(const TGeoPoint &g) {
        TDouble2 p;
        FViewer->GetCalibration()->GeoToPixel(p, g);
        return p;
    }
    // The move, press and release all happen at one pixel, as a real click would. The error code
    // is checked after the three calls.
    void Click(const TGeoPoint &where) {
        const TDouble2 p = PixelOf(where);
        int32_t err = 0;
        FViewer->MouseMove(0, int(p.X), int(p.Y), err);
        FViewer->MouseDown(ViewerMouseButton::Left, 0, int(p.X), int(p.Y), err);
        FViewer->MouseUp(ViewerMouseButton::Left, 0, int(p.X), int(p.Y), err);
        EXPECT_EQ(err, 0);
    }

    // TNavPtr owns the viewer and the shown-zone list and releases both with this object.
    TNavPtr<INavViewer> FViewer;
    TNavPtr<IWptPolygonList> FShown;
};

// Adds a prompter for the multiple-duplicate dialog that counts each call and always rejects;
// tests expect no calls.
class ImportDataFileWizard : public ImportWizard {
protected:
    void SetUp() override {
        ImportWizard::SetUp();
        if (HasFatalFailure()) return;
        // The previous prompter is kept and restored in TearDown, as in the base fixture.
        FOldMultiple = TFormMsgDuplicateMultiple::SetPrompter([this](TFormMsgDuplicateMultiple &) {
            ++MultipleAsked;
            return int(QDialog::Rejected);
        });
    }
    void TearDown() override {
        TFormMsgDuplicateMultiple::SetPrompter(std::move(FOldMultiple));
        ImportWizard::TearDown();
    }

    // NavBackupFixture builds the data file's bytes from the entries. An empty list gives a file
    // with no entries.
    QString WriteDataFile(const std::vector<TBackupFixtureEntry> &entries, const char *name = "data.m5db") {
        const QString file = Source + QLatin1String(name);
        EXPECT_TRUE(WriteFileBytes(file, NavBackupFixture(entries)));
        return file;
    }
    // Writes a track named name to Source and returns its file bytes as a data-file entry.
    QByteArray TrackEntry(const QString &name) {
        return Bytes(WriteTrack(Source + name + QStringLiteral(".source"), name));
    }
    // The user database as a file's bytes.
    QByteArray UserDatabaseBytes() {
        int32_t err = -1;
        const QString file = Source + QStringLiteral("user.db");
        WptDatabaseSaveToFile(Env->UserDatabase, file, err);
        EXPECT_EQ(err, 0);
        return Bytes(file);
    }
    // From the type page through the single-file page with the data file chosen there.
    void ReadDataFile(const QString &file) {
        // Like ImportTracks, this starts on the type page.
        ASSERT_EQ(Wizard->CurrentPage(), ImportPage::Type);
        // The choice the page keeps hidden, reached through the page itself.
        EXPECT_FALSE(Wizard->FrameImportType->RadioButtonBinary->isVisible());
        Wizard->FrameImportType->RadioButtonBinary->setChecked(true);
        ASSERT_EQ(Wizard->FrameImportType->GetImportType(), ImportType::DataFile);
        Wizard->ButtonNext->click();
        ASSERT_EQ(Wizard->CurrentPage(), ImportPage::File);
        Chosen = {file};
        Wizard->FrameImportFile->ButtonBrowse->click();
        // Reading the chosen file goes to the objects or items page, depending on what the file
        // holds.
        Wizard->ButtonNext->click();
    }
    // Gives access to the data-file run behind the wizard's pages: its frames and read data.
    TDataFileImportRun Run() { return DataFileImportRunOf(*Wizard); }
    // Every row of a picker moved to the chosen side, as a user selects them all and adds.
    static void ChooseAll(TFrameDataSelectItems *picker) {
        // Every row is selected and Add is clicked, as a user would do.
        picker->ListViewFiltered->selectAll();
        QTest::mouseClick(picker->ButtonAdd, Qt::LeftButton);
    }
    // Names are sorted, so the database's order does not matter in comparisons.
    static QStringList Names(int count, const std::function<IWptObject *(int)> &item) {
        QStringList names;
        for (int i = 0; i < count; ++i) names << WptObjectGetName(item(i));
        names.sort();
        return names;
    }
    // The manager lists waypoints of all its databases, so only those belonging to db are kept.
    // The five strings are waypoint, group, type and route names joined by commas, plus the
    // polygon count; for waypoints B and A the first string is "A,B".
    static QStringList Contents(IWptDatabase *db) {
        IWptManager *m = db->GetManager();
        QStringList waypoints;
        for (int i = 0; i < m->GetWaypointCount(); ++i)
            if (m->GetWaypoint(i)->GetDatabase() == db) waypoints << WptObjectGetName(m->GetWaypoint(i));
        waypoints.sort();
        // Checks that db holds no objects other than these waypoints, so the waypoint string
        // covers its whole content.
        EXPECT_EQ(waypoints.size(), db->GetObjectCount());
        return {waypoints.join(u','),
                Names(db->GetWaypointGroupCount(), [db](int i) { return db->GetWaypointGroup(i); }).join(u','),
                Names(db->GetWaypointTypeCount(), [db](int i) { return db->GetWaypointType(i); }).join(u','),
                Names(db->GetRouteCount(), [db](int i) { return db->GetRoute(i); }).join(u','),
                QString::number(db->GetPolygonCount())};
    }

    int MultipleAsked = 0;

private:
    TFormMsgDuplicateMultiple::TPrompter FOldMultiple;
};

TEST_F(ImportDataFileWizard, ContentsRouteThePagesWithTheirCaptionsAndPreviousTargets) {
    // Two tracks only, so the read goes straight to the items page and the objects page is
    // skipped.
    const QString tracksOnly =
        WriteDataFile({{BackupTrack, "Morning", TrackEntry("Morning")}, {BackupTrack, "Evening", TrackEntry("Evening")}},
                      "tracks.m5db");
    ReadDataFile(tracksOnly);
    ASSERT_EQ(Wizard->CurrentPage(), ImportDataFilePage::Items);
    EXPECT_EQ(Wizard->ButtonNext->text(), QStringLiteral("Import"));
    EXPECT_TRUE(Run().ItemFrame->isVisible());
    // With one kind of item, the tab bar is hidden.
    EXPECT_FALSE(Run().ItemFrame->PageControl->tabBar()->isVisible()) << "only the tracks kind is offered";
    EXPECT_EQ(Run().Data->TrackItems.Count(), 2);
    // Nothing chosen: the message, and the wizard stays.
    Wizard->ButtonNext->click();
    EXPECT_EQ(Shown.back().Text, QStringLiteral("You have selected nothing to import.\r\n\r\nPlease select at least "
                                                "one item to import."));
    EXPECT_EQ(Wizard->CurrentPage(), ImportDataFilePage::Items);
    // Prev from the items page goes to the file page, and the next Prev to the type page, where
    // the next ReadDataFile begins.
    Wizard->ButtonPrev->click();
    EXPECT_EQ(Wizard->CurrentPage(), ImportPage::File);
    Wizard->ButtonPrev->click();

    // A database and a route profile: the objects page comes first, with Next, then the items page
    // ends with Import.
    const QString withProfiles = WriteDataFile(
        {{BackupDatabase, "Waypoints", UserDatabaseBytes()}, {BackupRouteProfile, "Tabs", ProfileEntryJson("Tabs")}},
        "profiles.m5db");
    ReadDataFile(withProfiles);
    ASSERT_EQ(Wizard->CurrentPage(), ImportDataFilePage::Objects);
    EXPECT_EQ(Wizard->ButtonNext->text(), QStringLiteral("Next"));
    EXPECT_TRUE(Run().ObjectFrame->isVisible());
    shelltest::SaveScreenshot(Wizard.get(), QStringLiteral("import-wizard-datafile-objects"));
    Wizard->ButtonNext->click();
    ASSERT_EQ(Wizard->CurrentPage(), ImportDataFilePage::Items);
    EXPECT_EQ(Wizard->ButtonNext->text(), QStringLiteral("Import"));
    shelltest::SaveScreenshot(Wizard.get(), QStringLiteral("import-wizard-datafile-items"));
    Wizard->ButtonPrev->click();
    EXPECT_EQ(Wizard->CurrentPage(), ImportDataFilePage::Objects);
    Wizard->ButtonPrev->click();
    EXPECT_EQ(Wizard->CurrentPage(), ImportPage::File);
    Wizard->ButtonPrev->click();

    // Only a database: its page imports, and nothing chosen keeps the wizard there.
    ReadDataFile(WriteDataFile({{BackupDatabase, "Waypoints", UserDatabaseBytes()}}, "database.m5db"));
    ASSERT_EQ(Wizard->CurrentPage(), ImportDataFilePage::Objects);
    EXPECT_EQ(Wizard->ButtonNext->text(), QStringLiteral("Import"));
    Shown.clear();
    Wizard->ButtonNext->click();
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("You have selected nothing to import.\r\n\r\nPlease select at "
                                                  "least one item to import.")});
    EXPECT_EQ(Wizard->CurrentPage(), ImportDataFilePage::Objects);
    Wizard->ButtonPrev->click();
    Wizard->ButtonPrev->click();

    // Nothing to import, and a file that is not a data file.
    Shown.clear();
    // A data file with no entries reads without error but holds no data; the wizard goes back to
    // the type page.
    ReadDataFile(WriteDataFile({}, "empty.m5db"));
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("Cannot import data file.\r\n\r\nNo valid import data has been found.")});
    EXPECT_EQ(Wizard->CurrentPage(), ImportPage::Type);
    Shown.clear();
    const QString foreign = Source + QStringLiteral("picture.m5db");
    // Bytes that are not a data file: opening fails, the wizard stays on the file page, and no
    // data file is held.
    WriteBytes(foreign, QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(200, 'x'));
    ReadDataFile(foreign);
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_TRUE(Shown[0].Text.startsWith(QStringLiteral("Cannot open the file '") + foreign + QStringLiteral("'.\r\n\r\n")))
        << Shown[0].Text.toStdString();
    EXPECT_EQ(Wizard->CurrentPage(), ImportPage::File);
    EXPECT_EQ(Run().Data->DataFile(), nullptr);
}

TEST_F(ImportDataFileWizard, ADataFileOfTheDemoDataComesBackIntoAnEmptyUserDatabase) {
    IWptDatabase *user = Env->UserDatabase;
    ASSERT_TRUE(user);
    // The demo user database must hold more than two waypoints, so three can be put in a group and
    // on a route.
    ASSERT_GT(user->GetObjectCount(), 2) << "the demo data holds waypoints";
    // Three of them in a group and on a route, and a type of their own.
    int32_t err = -1;
    IWptWaypointGroup *group = user->NewWaypointGroup(nullptr);
    WptObjectSetName(group, QStringLiteral("Lakes"), err);
    IWptWaypointType *type = WptDatabaseNewType(user, Env->WaypointManager->GetDefaultWaypointType()->GetIcon(),
                                                nullptr, false, 15.5f, 15.5f, {}, {}, {}, err);
    WptObjectSetName(type, QStringLiteral("Buoy"), err);
    IWptRoute *route = user->NewRoute(45000.0);
    WptObjectSetName(route, QStringLiteral("Amstel"), err);
    // The loop stops once three of the user database's waypoints are placed; the first of them
    // also gets the "Buoy" type.
    for (int i = 0, added = 0; i < Env->WaypointManager->GetWaypointCount() && added < 3; ++i)
        if (IWptWaypoint *w = Env->WaypointManager->GetWaypoint(i); w->GetDatabase() == user) {
            route->AddPointFromWaypoint(w, 0, 0, err);
            group->AddWaypoint(w, err);
            if (added == 0) w->SetType(type, err);
            ++added;
        }
    ASSERT_EQ(err, 0);
    ASSERT_EQ(route->GetPointCount(), 3);
    ASSERT_EQ(group->GetWaypointCount(), 3);
    // And an alarm zone drawn on the chart.
    TZoneViewer(user).DrawZone();
    ASSERT_EQ(user->GetPolygonCount(), 1);
    WptObjectSetName(user->GetPolygon(0), QStringLiteral("Harbour"), err);
    ASSERT_EQ(err, 0);
    // A snapshot of the database before export, compared later with what the import brings back.
    const QStringList demo = Contents(user);
    // The data file holds every kind at once: the database, two route profiles, one waypoint
    // profile and two tracks.
    const QString file = WriteDataFile({{BackupDatabase, "Waypoints", UserDatabaseBytes()},
                                        {BackupRouteProfile, "Tabs", ProfileEntryJson("Tabs", u'\t')},
                                        {BackupRouteProfile, "Commas", ProfileEntryJson("Commas", u',')},
                                        {BackupWaypointProfile, "Points", ProfileEntryJson("Points")},
                                        {BackupTrack, "Morning", TrackEntry("Morning")},
                                        {BackupTrack, "Evening", TrackEntry("Evening")}});
    // The user database is emptied, so everything counted below comes from the import.
    user->Clear(err);
    ASSERT_EQ(err, 0);
    ASSERT_EQ(user->GetObjectCount(), 0);
    ASSERT_EQ(user->GetRouteCount(), 0);
    ASSERT_EQ(user->GetPolygonCount(), 0);

    ReadDataFile(file);
    ASSERT_EQ(Wizard->CurrentPage(), ImportDataFilePage::Objects);
    TFrameDataSelect *objects = Run().ObjectFrame;
    // All five object pickers get every row, including the polygon picker for the alarm zone.
    for (TFrameDataSelectItems *picker : {objects->WaypointSelect, objects->GroupSelect, objects->TypeSelect,
                                          objects->RouteSelect, objects->PolygonSelect})
        ChooseAll(picker);
    Wizard->ButtonNext->click();
    ASSERT_EQ(Wizard->CurrentPage(), ImportDataFilePage::Items);
    ChooseAll(Run().ItemFrame->ProfileSelect);
    ChooseAll(Run().ItemFrame->TrackSelect);
    Wizard->ButtonNext->click();

    ASSERT_FALSE(Shown.empty());
    const QString report = Shown.back().Text;
    EXPECT_TRUE(report.startsWith(QStringLiteral("Import completed.\n"))) << report.toStdString();
    for (const char *line : {"\n\r 2 route profile(s) imported.", "\n\r 1 waypoint profile(s) imported.",
                             "\n\r 2 track(s) imported."})
        EXPECT_TRUE(report.contains(QLatin1String(line))) << line << " in " << report.toStdString();
    // Counts derive from the snapshot: commas plus one. For example, "A,B,C" has two commas,
    // giving 3 waypoints.
    for (const QString &line : {QStringLiteral("\n\r %1 waypoint(s) imported.").arg(demo[0].count(u',') + 1),
                               QStringLiteral("\n\r %1 waypointgroup(s) imported.").arg(demo[1].count(u',') + 1),
                               QStringLiteral("\n\r 1 waypoint type(s) imported."),
                               QStringLiteral("\n\r 1 route(s) imported."),
                               QStringLiteral("\n\r 1 Alarm zone(s) imported.")})
        EXPECT_TRUE(report.contains(line)) << line.toStdString() << " in " << report.toStdString();
    EXPECT_EQ(Wizard->result(), QDialog::Accepted);
    // Importing into an empty database raises no multiple-duplicate question.
    EXPECT_EQ(MultipleAsked, 0);

    // What the user has now lasts: the database written and read again, the profile files
    // loaded again, the tracks opened from the tracks folder.
    const QString saved = Source + QStringLiteral("after.db");
    WptDatabaseSaveToFile(user, saved, err);
    ASSERT_EQ(err, 0);
    TNavPtr<IWptManager> other(CreateWptManager(nullptr, nullptr, QStringLiteral("DejaVu Sans"), {}, {}, {}, nullptr,
                                                nullptr, nullptr, nullptr, nullptr, err));
    ASSERT_EQ(err, 0);
    IWptDatabase *reopened = WptManagerOpenDatabase(other.get(), saved, 0, err);
    ASSERT_EQ(err, 0);
    ASSERT_TRUE(reopened);
    // The reopened database matches the snapshot taken before export.
    EXPECT_EQ(Contents(reopened), demo);
    // The zone keeps its corners: near each inside it, beyond each outside.
    ASSERT_EQ(reopened->GetPolygonCount(), 1);
    IWptPolygon *zone = reopened->GetPolygon(0);
    EXPECT_EQ(WptObjectGetName(zone), QStringLiteral("Harbour"));
    EXPECT_TRUE(zone->IsComplete());
    TZoneViewer chart(reopened, zone);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Points at 80% of the way to each corner hit the zone, and points at 120% miss it, so the
        // corners survived the round trip.
        EXPECT_EQ(chart.ZoneAt(TZoneViewer::Corner(i, 0.8)), zone);
        EXPECT_EQ(chart.ZoneAt(TZoneViewer::Corner(i, 1.2)), nullptr);
    }
    reopened->Close();
    // Each profile manager is loaded again from its own file, and every imported name must be
    // found there.
    for (auto [manager, names] : {std::pair{Env->RouteProfiles, QStringList{"Tabs", "Commas"}},
                                  std::pair{Env->WaypointProfiles, QStringList{"Points"}}}) {
        TNavPtr<ITxtFormatProfileManager> loaded(
            CreateTxtFormatProfileManager(TxtFormatProfileManagerGetFileName(manager), err));
        ASSERT_EQ(err, 0);
        for (const QString &name : names) {
            int32_t index = -1;
            EXPECT_TRUE(TxtFormatProfileManagerFind(loaded.get(), name, index)) << name.toStdString();
        }
    }
    QStringList tracks;
    // Each file in the tracks folder must open as a track; the names of the opened tracks are
    // collected.
    for (const QString &name : Tracks()) {
        TNavPtr<INavTrack> track(NavTrackCreateFromFile(Env->TracksFolder + name, err));
        EXPECT_EQ(err, 0) << name.toStdString();
        if (track) tracks << NavTrackGetName(track.get());
    }
    tracks.sort();
    EXPECT_EQ(tracks, (QStringList{"Evening", "Morning"}));
}

TEST_F(ImportDataFileWizard, ACancelledProfileQuestionAbortsAfterTheTracksAreLeftAndTheEarlierLinesStay) {
    // A route profile named "Tabs" already exists, so importing "Tabs" raises a duplicate
    // question.
    TxtFormatProfileManagerAdd(Env->RouteProfiles, QStringLiteral("Tabs"));
    const QString file = WriteDataFile({{BackupDatabase, "Waypoints", UserDatabaseBytes()},
                                        {BackupRouteProfile, "Tabs", ProfileEntryJson("Tabs", u'\t')},
                                        {BackupTrack, "Morning", TrackEntry("Morning")}});
    int32_t err = -1;
    // The user database is emptied so the waypoint merge adds objects before the profile question.
    Env->UserDatabase->Clear(err);
    ReadDataFile(file);
    ASSERT_EQ(Wizard->CurrentPage(), ImportDataFilePage::Objects);
    ChooseAll(Run().ObjectFrame->WaypointSelect);
    Wizard->ButtonNext->click();
    ChooseAll(Run().ItemFrame->ProfileSelect);
    ChooseAll(Run().ItemFrame->TrackSelect);
    // Cancelling the profile question aborts the run.
    DuplicateAnswers = {{-1}};
    Wizard->ButtonNext->click();
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0], dkRouteProfile);
    ASSERT_FALSE(Shown.empty());
    const QString report = Shown.back().Text;
    EXPECT_TRUE(report.startsWith(QStringLiteral("Import aborted.\n"))) << report.toStdString();
    // The merge ran before the profile question, so its line stays in the aborted report.
    EXPECT_TRUE(report.contains(QStringLiteral(" waypoint(s) imported."))) << "the merge ran before";
    EXPECT_FALSE(report.contains(QStringLiteral("profile(s)")));
    EXPECT_FALSE(report.contains(QStringLiteral("track(s)"))) << "the steps after the question did not run";
    EXPECT_EQ(Wizard->CurrentPage(), ImportPage::Type);
    // Tracks come after profiles, so none were copied.
    EXPECT_TRUE(Tracks().isEmpty());
    EXPECT_GT(Env->UserDatabase->GetObjectCount(), 0);
}

TEST_F(ImportDataFileWizard, WaypointsAlreadyThereAreAskedAboutAndKeptForAll) {
    const int before = Env->UserDatabase->GetObjectCount();
    ASSERT_GT(before, 1);
    // The user database is exported and imported back into itself, so every waypoint already
    // exists.
    ReadDataFile(WriteDataFile({{BackupDatabase, "Waypoints", UserDatabaseBytes()}}));
    ASSERT_EQ(Wizard->CurrentPage(), ImportDataFilePage::Objects);
    ChooseAll(Run().ObjectFrame->WaypointSelect);
    // Keep with apply-to-all answers the first question and covers the rest: nothing is added and
    // one question is asked.
    DuplicateAnswers = {{0, true}};
    Wizard->ButtonNext->click();
    ASSERT_EQ(Asked.size(), 1u) << "apply-to-all asks once";
    EXPECT_EQ(Asked[0], dkWaypoint);
    ASSERT_FALSE(Shown.empty());
    EXPECT_TRUE(Shown.back().Text.startsWith(QStringLiteral("Import completed.\n")));
    EXPECT_TRUE(Shown.back().Text.contains(QStringLiteral("\n\r 0 waypoint(s) imported."))) << Shown.back().Text.toStdString();
    EXPECT_EQ(Env->UserDatabase->GetObjectCount(), before);
}

// Files of four waypoints laid out the ways a waypoint could drop out of an import: the user
// takes every waypoint and route the objects page offers, and all four arrive.
TEST_F(ImportDataFileWizard, EveryWaypointOfTheFileIsOfferedAndArrives) {
    // Each layout is a way a waypoint could be left out of the offered list: no group, a mixed
    // group, duplicate names, duplicate positions or its own type.
    enum TLayout { AllUngrouped, AllGrouped, LastUngrouped, SameName, SamePosition, LastTyped };
    struct Case {
        const char *name;
        TLayout layout;
        int routePoints;  // the first n waypoints on a route; 0: no route
        QString names;    // in the user database afterwards, sorted
    };
    const Case cases[] = {
        {"three on a route, the fourth in no group and on no route", AllUngrouped, 3, "A,B,C,D"},
        {"all in a group, none on a route", AllGrouped, 0, "A,B,C,D"},
        {"three in a group, the fourth in none", LastUngrouped, 0, "A,B,C,D"},
        {"two of the same name", SameName, 0, "A,A,C,D"},
        {"two at the same position", SamePosition, 0, "A,B,C,D"},
        {"the last with a type of its own", LastTyped, 2, "A,B,C,D"},
    };
    int32_t err = -1;
    // A separate manager builds the export databases, so they never mix with the environment's.
    TNavPtr<IWptManager> maker(CreateWptManager(nullptr, nullptr, QStringLiteral("DejaVu Sans"), {}, {}, {}, nullptr,
                                                nullptr, nullptr, nullptr, nullptr, err));
    ASSERT_EQ(err, 0);
    constexpr double Deg = M_PI / 180.0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new database called "Export".
        IWptDatabase *db = WptManagerNewDatabase(maker.get(), QStringLiteral("Export"));
        ASSERT_TRUE(db);
        IWptWaypointGroup *group = nullptr;
        if (c.layout == AllGrouped || c.layout == LastUngrouped) {
            group = db->NewWaypointGroup(nullptr);
            WptObjectSetName(group, QStringLiteral("Lakes"), err);
        }
        IWptWaypointType *buoy = nullptr;
        if (c.layout == LastTyped) {
            buoy = WptDatabaseNewType(db, Env->WaypointManager->GetDefaultWaypointType()->GetIcon(), nullptr, false,
                                      15.5f, 15.5f, {}, {}, {}, err);
            WptObjectSetName(buoy, QStringLiteral("Buoy"), err);
        }
        std::vector<IWptWaypoint *> points;
        const QStringList names = c.names.split(u',');
        for (int i = 0; i < 4; ++i) {
            // Latitudes are 53.00, 53.01, 53.02 and 53.03°. For SamePosition the fourth uses
            // factor 1, so it sits at 53.01°, the same place as the second.
            const double lat = 53.0 + (c.layout == SamePosition && i == 3 ? 1 : i) * 0.01;
            points.push_back(db->NewWaypoint(nullptr, TGeoPoint3{lat * Deg, 5.0 * Deg, 0.0},
                                             i == 3 && buoy ? buoy : nullptr));
            ASSERT_TRUE(points.back());
            WptObjectSetName(points.back(), names[i], err);
            // Every waypoint joins the group, except the fourth in LastUngrouped.
            if (group && !(c.layout == LastUngrouped && i == 3)) group->AddWaypoint(points.back(), err);
        }
        if (c.routePoints > 0) {
            IWptRoute *route = db->NewRoute(45000.0);
            WptObjectSetName(route, QStringLiteral("Amstel"), err);
            // The route uses the first routePoints waypoints, so in the AllUngrouped case the
            // fourth is on no route.
            for (int i = 0; i < c.routePoints; ++i) route->AddPointFromWaypoint(points[size_t(i)], 0, 0, err);
        }
        ASSERT_EQ(err, 0);
        // The same export file is overwritten in each case; the database is closed once it is
        // saved.
        const QString saved = Source + QStringLiteral("export.db");
        WptDatabaseSaveToFile(db, saved, err);
        ASSERT_EQ(err, 0);
        db->Close();
        const QString file = WriteDataFile({{BackupDatabase, "Waypoints", Bytes(saved)}});
        // The user database is cleared so the four imported waypoints are its only objects.
        Env->UserDatabase->Clear(err);
        ASSERT_EQ(err, 0);
        // A new wizard per case, since the previous run ended after its import.
        Wizard = std::make_unique<TFormImport>(*Env);
        Wizard->show();
        Shown.clear();
        Asked.clear();
        // A second waypoint of a name already taken is asked about: the user keeps both.
        DuplicateAnswers = {{2}};

        ReadDataFile(file);
        ASSERT_EQ(Wizard->CurrentPage(), ImportDataFilePage::Objects);
        TFrameDataSelect *objects = Run().ObjectFrame;
        for (TFrameDataSelectItems *picker : {objects->WaypointSelect, objects->GroupSelect, objects->TypeSelect,
                                              objects->RouteSelect})
            ChooseAll(picker);
        // All four waypoints must be on the chosen side of the picker.
        EXPECT_EQ(objects->WaypointSelect->GetSelectedCount(), 4) << "every waypoint of the file is offered";
        if (c.layout == LastUngrouped) shelltest::SaveScreenshot(Wizard.get(), QStringLiteral("import-four-waypoints"));
        ASSERT_EQ(Wizard->ButtonNext->text(), QStringLiteral("Import"));
        Wizard->ButtonNext->click();

        ASSERT_FALSE(Shown.empty());
        const QString report = Shown.back().Text;
        EXPECT_TRUE(report.startsWith(QStringLiteral("Import completed.\n"))) << report.toStdString();
        EXPECT_TRUE(report.contains(QStringLiteral("\n\r 4 waypoint(s) imported."))) << report.toStdString();
        // Only the layout with two names the same raises a question.
        EXPECT_EQ(Asked.size(), c.layout == SameName ? 1u : 0u);
        // The first Contents string is the sorted waypoint names.
        EXPECT_EQ(Contents(Env->UserDatabase).value(0), c.names);
        EXPECT_EQ(Env->UserDatabase->GetObjectCount(), 4);
    }
}

TEST_F(ImportDataFileWizard, TypeAndFileListPagesByDayAndNight) {
    const QString a = WriteTrack(Source + QStringLiteral("a.trk"), QStringLiteral("Harbour run"));
    const QString b = WriteTrack(Source + QStringLiteral("b.trk"), QStringLiteral("Evening sail"));
    for (const bool night : {false, true}) {
        if (night) {
            // The night screen is started and made active for the second pass only.
            NightScreenStart();
            NightScreen()->SetActive(true);
        }
        // Queued events run before each screenshot, so the pages show the current scheme.
        QCoreApplication::processEvents();
        const QString suffix = night ? QStringLiteral("-night") : QStringLiteral("-day");
        ASSERT_EQ(Wizard->CurrentPage(), ImportPage::Type);
        shelltest::SaveScreenshot(Wizard.get(), QStringLiteral("import-wizard-type") + suffix);
        Wizard->ButtonNext->click();
        ASSERT_EQ(Wizard->CurrentPage(), ImportPage::Files);
        Chosen = {a, b};
        // Add takes its files from Chosen, so the list holds both tracks.
        Wizard->FrameImportFiles->ButtonAdd->click();
        EXPECT_EQ(Wizard->FrameImportFiles->Files.size(), 2);
        QCoreApplication::processEvents();
        shelltest::SaveScreenshot(Wizard.get(), QStringLiteral("import-wizard-file-list") + suffix);
        // Prev returns to the type page, where the next pass starts.
        Wizard->ButtonPrev->click();
    }
    // Night mode is switched off and stopped, so later tests start in day mode.
    NightScreen()->SetActive(false);
    NightScreenStop();
    QCoreApplication::processEvents();
}

TEST_F(ImportDataFileWizard, APolarRunCollectsItsFilesAndSaysNothingWasImported) {
    const QString polar = Source + QStringLiteral("boat.spd");
    // A small semicolon-separated polar file.
    WriteBytes(polar, "0;6;8\n45;5.1;6.0\n");
    Wizard->FrameImportType->RadioButtonPolars->setChecked(true);
    ASSERT_EQ(Wizard->FrameImportType->GetImportType(), ImportType::Polars);
    Wizard->ButtonNext->click();
    ASSERT_EQ(Wizard->CurrentPage(), ImportPage::Files);
    Wizard->FrameImportFiles->Files = {polar};
    Wizard->ButtonNext->click();
    // The report counts 0 polar diagrams imported.
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("Import completed.\n\n\r 0 Polar diagram(s) imported.")});
    // The collected file is kept in PolarFiles, and the wizard closes with Accepted.
    EXPECT_EQ(Wizard->PolarFiles, QStringList{polar});
    EXPECT_EQ(Wizard->result(), QDialog::Accepted);
}

}  // namespace
