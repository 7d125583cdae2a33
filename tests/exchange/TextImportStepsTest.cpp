// The text steps of the import wizard, driven through their own entry as the wizard drives
// them: files to format page, properties, selection, import and the merge with its report.
#include "TextImportFixture.h"

#include "base/waypoints/KvWaypoints.h"
#include "exchange/FraImportFormat.h"
#include "exchange/FraImportPropertiesWaypoint.h"
#include "exchange/FraImportSelect.h"
#include "exchange/FrmMsgDuplicate.h"
#include "exchange/TextImportSteps.h"

#include <KvLibNav6/KvErrorCodes.h>

#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QWidget>

using namespace textimporttest;
using TPage = TTextImportSteps::TPage;

namespace {

// Each test gets its own User database in a separate manager from the one the import fills. The
// steps ask for that database through a lambda, so they always reach the current User. Duplicate
// questions never reach the screen: the prompter records the kind of each question and answers
// with QuestionAnswer.
class TextImportSteps : public TextImportFixture {
protected:
    // The base fixture is set up first, because the steps' context takes its Waypoints and Routes
    // lists.
    void SetUp() override {
        TextImportFixture::SetUp();
        UserManager = NewWptManager();
        ImportManager = NewWptManager();
        User = WptManagerNewDatabase(UserManager.get(), QStringLiteral("User"));
        Steps = std::make_unique<TTextImportSteps>(
            &Owner, TTextImportSteps::TContext{nullptr, [this] { return User; }, ImportManager.get(), Waypoints.get(), Routes.get(), {}});
        // Tests steer the merge by changing QuestionAnswer before Finish. Asked stays empty when
        // the merge finds nothing to ask about.
        TFormMsgDuplicate::SetPrompter([this](TFormMsgDuplicate &form) {
            Asked.push_back(form.Kind());
            return QuestionAnswer;
        });
    }
    void TearDown() override {
        // The steps are released first, while the managers and the base fixture's lists that their
        // context points to still exist.
        Steps.reset();
        // The prompter is cleared so that no later test calls a lambda that captured this
        // destroyed fixture.
        TFormMsgDuplicate::SetPrompter({});
        TextImportFixture::TearDown();
    }

    QWidget Owner;
    TNavPtr<IWptManager> UserManager, ImportManager;
    IWptDatabase *User = nullptr;
    std::unique_ptr<TTextImportSteps> Steps;
    std::vector<TDuplicateKind> Asked;
    // Accepted by default, so a duplicate question goes on with the merge unless a test says
    // otherwise.
    int QuestionAnswer = QDialog::Accepted;
};

}  // namespace

TEST_F(TextImportSteps, TwoRouteFilesGiveTwoRoutesNamedAfterTheirFiles) {
    // Registers a route profile with ';' as separator and names it in the settings, so the format
    // page starts with it.
    AddProfile(Routes.get(), QStringLiteral("Semi"), u';');
    SetSetting(u"ProfileRoute", QStringLiteral("Semi"));
    const QStringList files = {WriteFile("Texel.txt", "A;53;4.8;50\nB;53.1;4.8;50\nC;53.2;4.9;50\n"),
                               WriteFile("Vlieland.csv", "D;53.3;5;50\nE;53.3;5.1;50\nF;53.3;5.2;50\n")};
    // ShowFormatPage returns true only when every listed file could be read.
    ASSERT_TRUE(Steps->ShowFormatPage(5, files));
    EXPECT_EQ(Steps->Page(), TPage::Format);
    EXPECT_EQ(Steps->Next(), TPage::PropertiesRoute);
    EXPECT_EQ(Steps->Next(), TPage::Select);
    // One top-level row per file.
    EXPECT_EQ(Steps->Select->Model()->rowCount(), 2);
    // Back and forward again: every item checked again.
    Steps->Select->Model()->item(0)->child(0, 0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(Steps->Previous(), TPage::PropertiesRoute);
    EXPECT_EQ(Steps->Next(), TPage::Select);
    for (const TPointData &i : Steps->PointItems) EXPECT_TRUE(i.Import);
    // Next on the selection page stays there but builds the objects to import, so HasObjects is
    // true afterwards.
    EXPECT_EQ(Steps->Next(), TPage::Select) << "import built";
    ASSERT_TRUE(Steps->HasObjects());
    QString report;
    EXPECT_EQ(Steps->Finish(report), 0);
    // Each report line starts with "\n\r " and a count.
    EXPECT_EQ(report, QStringLiteral("\n\r 2 route(s) imported."));
    QStringList names;
    // Each route takes the base name of its file and one point per line, so 3 points. The order in
    // the database is not fixed, so the names are sorted before comparing.
    for (int32_t i = 0; i < User->GetRouteCount(); ++i) {
        names << WptObjectGetName(User->GetRoute(i));
        EXPECT_EQ(User->GetRoute(i)->GetPointCount(), 3);
    }
    names.sort();
    EXPECT_EQ(names, (QStringList{"Texel", "Vlieland"}));
}

TEST_F(TextImportSteps, WaypointsWithAGroupFromTheDataAndACancelledQuestion) {
    // Looks up the kind whose key is Group on field 3 and selects it. In "N1;53;4.8;Buoys" that
    // field is "Buoys", which becomes the group.
    ITxtFormatProfile *p = AddProfile(Waypoints.get(), QStringLiteral("Grouped"), u';');
    SetSetting(u"ProfileWaypoint", QStringLiteral("Grouped"));
    // Column 3 (sub name by default) holds the group.
    ITxtFormatField *field = p->GetField(3);
    for (int32_t k = 0; k < field->GetKindCount(); ++k)
        if (TxtFormatFieldGetKindKey(field, k) == QStringView(TxtFormatKindKey::Group)) field->SetKindIndex(k);
    const QString file = WriteFile("buoys.txt", "N1;53;4.8;Buoys\nN2;53.1;4.8;Buoys\n");
    ASSERT_TRUE(Steps->ShowFormatPage(4, {file}));
    // Changing the profile leads to a question about saving it. The queued answer declines.
    Answers = {mrNo};  // do not save the changed profile
    EXPECT_EQ(Steps->Next(), TPage::PropertiesWaypoint);
    // Group data can be ticked because the profile now has a Group field. Proximity data stays
    // disabled.
    EXPECT_TRUE(Steps->PropertiesWaypoint->GroupData->isEnabled());
    EXPECT_FALSE(Steps->PropertiesWaypoint->ProxData->isEnabled());
    Steps->PropertiesWaypoint->GroupData->setChecked(true);
    EXPECT_EQ(Steps->Next(), TPage::Select);
    EXPECT_EQ(Steps->Next(), TPage::Select);
    QString report;
    EXPECT_EQ(Steps->Finish(report), 0);
    // Both waypoints carry the same group text, so only one group is created.
    EXPECT_EQ(report, QStringLiteral("\n\r 2 waypoint(s) imported.\n\r 1 waypointgroup(s) imported."
                                     "\n\r 0 waypoint type(s) imported."));
    EXPECT_TRUE(Asked.empty());

    // The same again: the user database has the group and the waypoints; cancel the question.
    ASSERT_TRUE(Steps->ShowFormatPage(4, {file}));
    EXPECT_EQ(Steps->Next(), TPage::PropertiesWaypoint);
    EXPECT_EQ(Steps->Next(), TPage::Select);
    EXPECT_EQ(Steps->Next(), TPage::Select);
    // Rejecting the question makes Finish return Cancelled. The report still shows zero waypoints
    // imported.
    QuestionAnswer = QDialog::Rejected;
    report.clear();
    EXPECT_EQ(Steps->Finish(report), KvErr::Cancelled);
    ASSERT_FALSE(Asked.empty());
    EXPECT_TRUE(report.startsWith(QStringLiteral("\n\r 0 waypoint(s) imported.")));
}

TEST_F(TextImportSteps, AnUnreadableFileStaysOnTheFileList) {
    // When one file is missing, the whole call fails, one message names that file, and no page is
    // shown.
    ASSERT_FALSE(Steps->ShowFormatPage(4, {WriteFile("ok.txt", "A;1;2\n"), Dir.filePath("missing.txt")}));
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].startsWith(QStringLiteral("Cannot open the file '%1'.\r\n\r\n").arg(Dir.filePath("missing.txt"))));
    EXPECT_EQ(Steps->Page(), TPage::None);
}
