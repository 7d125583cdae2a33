// The import wizard's text run on the demo environment, entered through the type page's
// controls (the text choice is hidden from the user): route files and waypoint files through
// the format, properties and selection pages into the user database, with the report.
#include "ImportFixture.h"

#include "base/registry/KvRegistry.h"
#include "base/waypoints/KvWaypoints.h"
#include "exchange/FraImportFiles.h"
#include "exchange/FraImportFormat.h"
#include "exchange/FraImportPropertiesWaypoint.h"
#include "exchange/FraImportType.h"
#include "exchange/FrmImport.h"
#include "exchange/FrmImportText.h"
#include "exchange/FrmMsgDuplicate.h"
#include "exchange/TextImportSteps.h"
#include "exchange/TxtImportLines.h"
#include "navenv/MarivoNavEnv.h"

#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

using importtest::ImportFixture;

class ImportTextWizard : public ImportFixture {
protected:
    // The duplicate question is replaced by a lambda that records the kind asked and returns
    // QuestionAnswer. The previous prompter is kept and put back in TearDown.
    void SetUp() override {
        ImportFixture::SetUp();
        // If the base set-up failed fatally, Env is not used.
        if (HasFatalFailure()) return;
        FOldDuplicate = TFormMsgDuplicate::SetPrompter([this](TFormMsgDuplicate &form) {
            Asked.push_back(form.Kind());
            return QuestionAnswer;
        });
        // A profile of each kind with semicolons, remembered as the last used one.
        for (auto [m, setting] : {std::pair{Env->WaypointProfiles, u"ProfileWaypoint"},
                                  std::pair{Env->RouteProfiles, u"ProfileRoute"}}) {
            // Both profiles use ";" between fields and "." for decimals, and each is saved and
            // named in the registry as the last used one. The format page then opens with them,
            // and the semicolon test files parse.
            ITxtFormatProfile *p = TxtFormatProfileManagerAdd(m, QStringLiteral("Semicolons"));
            if (m == Env->RouteProfiles) TxtFormatProfileInitRoute(p, true);
            else TxtFormatProfileInitWaypoint(p, true);
            TxtFormatProfileSetFieldSeparator(p, u';');
            TxtFormatProfileSetDecimalSeparator(p, u'.');
            int32_t err = 0;
            m->SaveToFile(err);
            RegWriteString(GetAppReg(), AppRegRoot::Product, QStringLiteral("Desktop\\Import"),
                           RegName(QString::fromUtf16(setting)), QStringLiteral("Semicolons"), err);
        }
        Wizard = std::make_unique<TFormImport>(*Env);
        Wizard->resize(800, 550);
        Wizard->show();
    }
    void TearDown() override {
        // The wizard goes first, before the prompter it may use is restored and before the base
        // cleans up.
        Wizard.reset();
        TFormMsgDuplicate::SetPrompter(std::move(FOldDuplicate));
        ImportFixture::TearDown();
    }
    // Type page (text, waypoints or routes) → file list → format page.
    void ToFormatPage(bool routes, const QStringList &files) {
        // An ASSERT in this helper only leaves the helper, so a caller goes on after a failure
        // here.
        ASSERT_EQ(Wizard->CurrentPage(), ImportPage::Type);
        Wizard->FrameImportType->RadioButtonText->setChecked(true);
        (routes ? Wizard->FrameImportType->RadioButtonTextRoutes : Wizard->FrameImportType->RadioButtonTextWaypoints)
            ->setChecked(true);
        Wizard->ButtonNext->click();
        ASSERT_EQ(Wizard->CurrentPage(), ImportPage::Files);
        // The files are set directly, skipping the add dialog and its checks.
        Wizard->FrameImportFiles->Files = files;
        Wizard->ButtonNext->click();
        ASSERT_EQ(Wizard->CurrentPage(), ImportTextPage::Format);
    }
    QString File(const char *name, const QByteArray &bytes) {
        const QString file = Source + QLatin1String(name);
        WriteBytes(file, bytes);
        return file;
    }
    // Counts the user database's routes whose names are in the list. A name that occurs twice is
    // counted twice.
    int32_t RoutesNamed(const QStringList &names) {
        IWptDatabase *db = Wizard->Env.UserDatabase;
        int32_t n = 0;
        for (int32_t i = 0; i < db->GetRouteCount(); ++i)
            if (names.contains(WptObjectGetName(db->GetRoute(i)))) ++n;
        return n;
    }

    std::unique_ptr<TFormImport> Wizard;
    std::vector<TDuplicateKind> Asked;
    int QuestionAnswer = QDialog::Accepted;

private:
    TFormMsgDuplicate::TPrompter FOldDuplicate;
};

}  // namespace

TEST_F(ImportTextWizard, TwoRouteFilesGiveTwoRoutesAndTheReport) {
    // Three points per file give one route per file, named after the file without its extension.
    ToFormatPage(true, {File("Texel.txt", "A;53;4.8;50\nB;53.1;4.8;50\nC;53.2;4.9;50\n"),
                        File("Vlieland.csv", "D;53.3;5;50\nE;53.3;5.1;50\nF;53.3;5.2;50\n")});
    Wizard->ButtonNext->click();
    EXPECT_EQ(Wizard->CurrentPage(), ImportTextPage::PropertiesRoute);
    Wizard->ButtonNext->click();
    ASSERT_EQ(Wizard->CurrentPage(), ImportTextPage::Select);
    // On the selection page, Next reads "Import" and starts the import.
    EXPECT_EQ(Wizard->ButtonNext->text(), QStringLiteral("Import"));
    Wizard->ButtonNext->click();
    ASSERT_FALSE(Texts().isEmpty());
    EXPECT_EQ(Texts().last(), QStringLiteral("Import completed.\n\n\r 2 route(s) imported."));
    EXPECT_EQ(Wizard->result(), QDialog::Accepted);
    EXPECT_EQ(RoutesNamed({"Texel", "Vlieland"}), 2);
}

TEST_F(ImportTextWizard, WaypointsTakeOneNewGroupThenTheGroupQuestionCancelledAborts) {
    // Column 3 holds the group.
    const QString file = File("marks.txt", "N1;53;4.8;Cardinals\nN2;53.1;4.8;Cardinals\n");
    // The first run imports into a new group. The second run brings the same points, so the
    // duplicate question comes, is cancelled, and ends the import.
    for (int run = 0; run < 2; ++run) {
        ToFormatPage(false, {file});
        // The column kind is found by its key rather than by a fixed index. The files are then
        // loaded again so the group column applies to the loaded data.
        ITxtFormatField *field = TextImportStepsOf(*Wizard)->Format->CurrentProfile()->GetField(3);
        for (int32_t k = 0; k < field->GetKindCount(); ++k)
            if (TxtFormatFieldGetKindKey(field, k) == QStringView(TxtFormatKindKey::Group)) field->SetKindIndex(k);
        TextImportStepsOf(*Wizard)->Format->ClearFiles();
        QString failed, text;
        int32_t err = 0;
        ASSERT_TRUE(TextImportStepsOf(*Wizard)->Format->LoadFiles({file}, failed, err, text));
        Answers = {mrNo};  // keep the profile as saved
        Wizard->ButtonNext->click();
        ASSERT_EQ(Wizard->CurrentPage(), ImportTextPage::PropertiesWaypoint);
        // The group is taken from the data column.
        TextImportStepsOf(*Wizard)->PropertiesWaypoint->GroupData->setChecked(true);
        Wizard->ButtonNext->click();
        ASSERT_EQ(Wizard->CurrentPage(), ImportTextPage::Select);
        if (run == 1) QuestionAnswer = QDialog::Rejected;
        Wizard->ButtonNext->click();
        if (run == 0) {
            EXPECT_EQ(Texts().last(), QStringLiteral("Import completed.\n\n\r 2 waypoint(s) imported.\n\r 1 "
                                                     "waypointgroup(s) imported.\n\r 0 waypoint type(s) imported."));
            EXPECT_TRUE(Asked.empty());
            int32_t index = -1;
            ASSERT_TRUE(WptDatabaseFindGroup(Wizard->Env.UserDatabase, QStringLiteral("Cardinals"), index));
            EXPECT_EQ(Wizard->Env.UserDatabase->GetWaypointGroup(index)->GetWaypointCount(), 2);
            // A new wizard is needed for the second run, because ToFormatPage asserts that it
            // starts on the type page.
            Wizard = std::make_unique<TFormImport>(*Env);
            Wizard->show();
        } else {
            // The waypoints are there as well and come first: the cancelled question is theirs.
            ASSERT_FALSE(Asked.empty());
            EXPECT_EQ(Asked.front(), dkWaypoint);
            EXPECT_TRUE(Texts().last().startsWith(QStringLiteral("Import aborted.\n")));
            EXPECT_EQ(Wizard->CurrentPage(), ImportPage::Type);
        }
    }
}

// A file beyond the import's size limit (sparse: its size costs no disk) is refused by name
// when the user goes on from the file list, which stays open.
TEST_F(ImportTextWizard, AFileLargerThanTheLimitIsRefusedByName) {
    const QString file = Source + QStringLiteral("huge.txt");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // resize makes the file one byte over the limit without writing any data.
        ASSERT_TRUE(f.resize(TxtImportMaxFileBytes + 1));
    }
    Wizard->FrameImportType->RadioButtonText->setChecked(true);
    Wizard->FrameImportType->RadioButtonTextWaypoints->setChecked(true);
    Wizard->ButtonNext->click();
    ASSERT_EQ(Wizard->CurrentPage(), ImportPage::Files);
    Wizard->FrameImportFiles->Files = {file};
    Wizard->ButtonNext->click();
    // The wizard stays on the file list, and the only message names the file.
    EXPECT_EQ(Wizard->CurrentPage(), ImportPage::Files);
    EXPECT_EQ(Texts().join(u'|').toStdString(),
              (QStringLiteral("Cannot open the file '") + file +
               QStringLiteral("'.\r\n\r\nThe file is larger than 200 MB: it is no list of waypoints or routes."))
                  .toStdString());
}
