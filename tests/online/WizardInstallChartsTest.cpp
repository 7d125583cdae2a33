// The chart-set install wizard on the demo environment against the services stand-in: the
// login, files already present, the Remove table, the Close button during work, and the
// service's bad answers (an empty file, a name leading outside, a failed download).
#include "online/FrmWizardInstallCharts.h"

#include "online/FraPageProgress.h"
#include "online/FraPageSelectCharts.h"
#include "online/FraPageUserLogin.h"

#include "OnlineTestSupport.h"
#include "TestSupport.h"
#include "base/charts/KvCharts.h"
#include "base/charts/KvOnlineServices.h"
#include "base/kvlib/KvStrings.h"
#include "base/registry/KvRegistry.h"
#include "online/WebServicesTransport.h"

#include <KvLibNav6/KvCharts.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {

using TPage = TFormWizardInstallCharts::TPage;

// One file of a scripted download record.
QJsonObject FileEntry(const QString &name, double size) {
    // The time field is one fixed number for every entry; the size is passed through unchanged, so
    // a case can declare 0 bytes for an empty file or 4 for a file the service then refuses.
    return {{"name", name}, {"size", size}, {"time", 1700000000}};
}

// A download answer with one chart record of the demo product (module 1: "Vecht").
QJsonObject RecordsAnswer(const QJsonArray &files) {
    // Product number 5001 with modules 1 is the pair Item(1) looks up, so this scripted answer
    // stands in for the Vecht set the tests tick; a result of 0 both in the record and at the top
    // level marks the answer as good.
    const QJsonObject record{{"name", "Vecht"},        {"productName", "Demo charts"}, {"folder", "Vecht"},
                             {"productFolder", "DemoCharts"}, {"productNumber", 5001}, {"modules", 1},
                             {"edition", 3},           {"result", 0},                  {"files", files}};
    return {{"result", 0}, {"records", QJsonArray{record}}};
}

class WizardInstallCharts : public onlinetest::OnlineEnvFixture {
protected:
    // The default chart folder has to be set before the wizard is constructed, so that every
    // install lands below Folder; showing the wizard and making it the active window lets the
    // simulated mouse clicks reach its buttons.
    void SetUp() override {
        OnlineEnvFixture::SetUp();
        // After a fatal failure in the base set-up, Env cannot be used, so no wizard is built.
        if (HasFatalFailure()) return;
        Folder = testsupport::MakeTempDir(QStringLiteral("wizardinstall")) + QStringLiteral("/Charts/");
        ASSERT_EQ(SetDefaultChartFolder(Folder), 0);
        Wizard = std::make_unique<TFormWizardInstallCharts>(Env->ChartManager, Env->OnlineService,
                                                            Env->CoreEnv->GetDispatcher());
        Wizard->resize(760, 560);
        Wizard->show();
        QApplication::setActiveWindow(Wizard.get());
    }
    void TearDown() override {
        // The wizard is destroyed first because it was built on Env's chart manager, online
        // service and dispatcher, which the base tear-down releases.
        Wizard.reset();
        OnlineEnvFixture::TearDown();
    }
    void Click(QPushButton *button) { QTest::mouseClick(button, Qt::LeftButton); }
    // The page alone is not enough: the wizard may already show the page while work is still
    // running, so the wait also needs Busy() to be false before the test goes on.
    bool WaitFor(TPage page) {
        return QTest::qWaitFor([&] { return Wizard->CurrentPage() == page && !Wizard->Busy(); },
                               testsupport::PatientWaitMs);
    }
    // The wizard opens on the selection page, so Previous leads to the login page. Right after
    // Next the request is still out, which is why Busy() and the Abort label are checked before
    // anything is awaited.
    void LogIn(const QString &password = onlinetest::StubPassword) {
        Click(Wizard->ButtonPrev);
        ASSERT_EQ(Wizard->CurrentPage(), TPage::Login);
        Wizard->LoginFrame->Boxes().EditLoginEmail->setText(onlinetest::StubEmail);
        Wizard->LoginFrame->Boxes().EditLoginPassword->setText(password);
        Click(Wizard->ButtonNext);
        EXPECT_TRUE(Wizard->Busy());
        EXPECT_EQ(Wizard->ButtonClose->text(), QStringLiteral("Abort"));
    }
    void LogInToSelection() {
        LogIn();
        ASSERT_TRUE(WaitFor(TPage::Selection));
        ASSERT_TRUE(Wizard->SelectFrame->HasRows());
    }
    void Check(const QStringList &names) { onlinetest::CheckRows(Wizard->SelectFrame->Model(), names); }
    // The progress page appears during the click itself; the wait then lasts until the wizard is
    // back on the selection page and no longer busy.
    void Install(const QStringList &names) {
        Check(names);
        Click(Wizard->ButtonNext);
        ASSERT_EQ(Wizard->CurrentPage(), TPage::Progress);
        ASSERT_TRUE(WaitFor(TPage::Selection));
    }
    // The file field of each recorded account/download request, in the order received; the list
    // grows over the whole test, so callers compare sizes taken before and after.
    QStringList Downloaded() {
        QStringList out;
        for (const QJsonObject &f : FStub.FieldsOf(QStringLiteral("account/download"))) out << f.value("file").toString();
        return out;
    }
    // SetFolder("NZ") gives Folder + "MRC2/DemoCharts/NZ/", with the trailing slash already in
    // place for file names.
    QString SetFolder(const QString &set) { return Folder + QStringLiteral("MRC2/DemoCharts/") + set + u'/'; }
    // Modules 1 is the Vecht set and modules 2 the New Zealand set of product 5001, as the names
    // checked in the tests pair them.
    IMRCAvailableChartSet *Item(uint32_t modules) { return Env->OnlineService->FindAvailableChartSet(5001, modules); }
    bool Installed(uint32_t modules) {
        IChartSet *set = nullptr;
        return FindInstalledChartSet(Env->ChartManager, Item(modules), set);
    }

    QString Folder;
    std::unique_ptr<TFormWizardInstallCharts> Wizard;
};

}  // namespace

TEST_F(WizardInstallCharts, AWrongPasswordStaysOnTheLoginPageTheRightOneShowsTheSelection) {
    EXPECT_EQ(Wizard->windowTitle(), QStringLiteral("Download and install charts"));
    EXPECT_EQ(Wizard->CurrentPage(), TPage::Selection);
    EXPECT_EQ(Wizard->ButtonClose->text(), QStringLiteral("Close"));
    LogIn(QStringLiteral("wrong password"));
    // A refused login leaves the page unchanged, so only the end of the work is awaited.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Wizard->Busy(); }, testsupport::PatientWaitMs));
    EXPECT_EQ(Wizard->CurrentPage(), TPage::Login);
    EXPECT_EQ(Messages, QStringList({"E-mail address and/or password unknown"}));
    EXPECT_EQ(Wizard->ButtonClose->text(), QStringLiteral("Close"));
    Messages.clear();
    Wizard->LoginFrame->Boxes().EditLoginPassword->setText(onlinetest::StubPassword);
    Click(Wizard->ButtonNext);
    ASSERT_TRUE(WaitFor(TPage::Selection));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
    EXPECT_TRUE(Wizard->SelectFrame->HasRows());
    EXPECT_TRUE(Wizard->ButtonNext->isEnabled());
    EXPECT_EQ(Wizard->ButtonNext->text(), QStringLiteral("Install"));
    EXPECT_FALSE(Wizard->ButtonRemove->isEnabled()) << "nothing installed is selected";
}

TEST_F(WizardInstallCharts, ALoginToAPlainHttpAddressOfAnotherMachineIsRefusedWithItsMessage) {
    // The services' address as the settings name it at start.
    int32_t err = 0;
    // Writing the setting alone changes nothing; InstallWebTransportFromSettings rebuilds the
    // transport from it.
    RegWriteString(GetAppReg(), AppRegRoot::Product, QStringLiteral("Services"), RegName(u"BaseURL"),
                   QStringLiteral("http://services.example.invalid:8080/"), err);
    ASSERT_EQ(err, 0);
    kv::InstallWebTransportFromSettings();
    LogIn();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Wizard->Busy(); }, testsupport::PatientWaitMs));
    EXPECT_EQ(Wizard->CurrentPage(), TPage::Login);
    EXPECT_EQ(Messages, QStringList({"The address of the online services must begin with https://; plain http is "
                                     "only used to this computer. Nothing was sent."}));
    EXPECT_TRUE(FStub.FieldsOf(QStringLiteral("account/login")).isEmpty());
    kv::SetWebTransport(kv::MakeHttpTransport(FStub.BaseUrl()));
}

TEST_F(WizardInstallCharts, WithOneSetPresentOnlyTheMissingFileIsFetchedAndBothAreInstalled) {
    LogInToSelection();
    // The New Zealand chart is already there, newer than the service's copy.
    QDir().mkpath(SetFolder("NZ"));
    ASSERT_TRUE(QFile::copy(testsupport::TestDataPath("charts/bsb/NZ61401.KAP"), SetFolder("NZ") + "NZ61401.KAP"));
    bool abortSeen = false;
    QString totalWhileArriving;
    // Samples the first file-progress notifications until Close reads Abort; totalWhileArriving
    // keeps the label as it read at that moment.
    OnNotification = [&](const TNavNotification &n) {
        if (n.Code == NavNotify::DownloadProgress && n.P2 == MRCRequestKind::File && !abortSeen) {
            abortSeen = Wizard->ButtonClose->text() == QStringLiteral("Abort");
            totalWhileArriving = Wizard->ProgressFrame->LabelProgressTotal->text();
            shelltest::SaveScreenshot(Wizard.get(), QStringLiteral("wizard-install-progress"));
        }
    };
    Install({"Vecht", "New Zealand approaches"});
    // Cleared because the handler captures locals of this test by reference.
    OnNotification = nullptr;
    EXPECT_EQ(Messages, QStringList({"The selected charts have been installed successfully!"}));
    EXPECT_EQ(Downloaded(), QStringList({"VELM0001.KAP"}));
    EXPECT_TRUE(abortSeen) << "Close reads Abort while a file arrives";
    // The file on its way is not counted yet.
    EXPECT_TRUE(totalWhileArriving.startsWith(QStringLiteral("Total: 0 bytes / "))) << totalWhileArriving.toStdString();
    // The bar counts both sets, the fetched Vecht and the New Zealand set found on disk, hence 2.
    EXPECT_EQ(Wizard->ProgressFrame->ProgressBarTotal->value(), 2);
    EXPECT_EQ(Wizard->ButtonClose->text(), QStringLiteral("Close"));
    EXPECT_TRUE(QFileInfo::exists(SetFolder("Vecht") + "VELM0001.KAP"));
    EXPECT_TRUE(Installed(1));
    EXPECT_TRUE(Installed(2));
    EXPECT_TRUE(Item(1)->IsInstalled());
    shelltest::SaveScreenshot(Wizard.get(), QStringLiteral("wizard-install-selection"));
}

TEST_F(WizardInstallCharts, RemoveTable) {
    LogInToSelection();
    Install({"Vecht", "New Zealand approaches"});
    ASSERT_TRUE(Installed(1) && Installed(2));
    Messages.clear();

    // Only a set that is not installed: nothing to remove.
    Check({"Harbour guide"});
    EXPECT_FALSE(Wizard->ButtonRemove->isEnabled());
    // Called directly because a click on the disabled button would do nothing.
    Wizard->ButtonRemoveClick();
    EXPECT_TRUE(Messages.value(0).startsWith("No charts checked for removal.")) << Messages.join('\n').toStdString();
    // Both sets ticked so far are cleared, so the next stage selects New Zealand alone.
    Item(1)->SetSelected(false);
    Env->OnlineService->FindAvailableChartSet(8001, 1)->SetSelected(false);
    Messages.clear();

    // New Zealand becomes a set another program installed.
    {
        // The manifest is rewritten as another program's installation and the set is installed
        // again, so that the chart manager reads the new flag.
        const QString manifest = SetFolder("NZ") + "chartset.json";
        QFile f(manifest);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
        f.close();
        o["ownInstallation"] = false;
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QJsonDocument(o).toJson());
        f.close();
        int32_t err = 0;
        Env->ChartManager->InstallChartSet(Env->OnlineService->FindChartSetRecord(5001, 2), StrW(SetFolder("NZ")), err);
        IChartSet *set = nullptr;
        ASSERT_TRUE(FindInstalledChartSet(Env->ChartManager, Item(2), set));
        ASSERT_FALSE(set->GetInfo()->IsOwnInstallation());
    }
    Wizard->SelectFrame->Refresh();
    Item(2)->SetSelected(true);
    Wizard->ButtonRemoveClick();
    // Removing a foreign set on its own only ends in an error message.
    EXPECT_TRUE(Messages.value(0).startsWith("Error removing chart sets.")) << Messages.join('\n').toStdString();
    Messages.clear();

    // Foreign and own together: asked, and No keeps everything.
    Item(1)->SetSelected(true);
    {
        // Every question is answered No, so the warning is the only question and nothing is
        // removed.
        onlinetest::TMessages answers(mrNo);
        Wizard->ButtonRemoveClick();
        ASSERT_EQ(answers.Texts.size(), 1);
        EXPECT_TRUE(answers.Texts[0].startsWith("One or more chart sets cannot be removed, because they have not been"));
    }
    EXPECT_TRUE(Installed(1));
    EXPECT_EQ(Wizard->CurrentPage(), TPage::Selection);

    // Yes twice: the own set goes with its folder, the service hears of it, the foreign set stays.
    {
        // Answered Yes: Texts[0] is the foreign-set warning, then the confirmation, then the
        // notice that the sets were removed.
        onlinetest::TMessages answers(mrYes);
        Wizard->ButtonRemoveClick();
        EXPECT_EQ(Wizard->ButtonClose->text(), QStringLiteral("Abort"));
        ASSERT_TRUE(WaitFor(TPage::Selection));
        EXPECT_EQ(answers.Texts.size(), 3);
        EXPECT_EQ(answers.Texts.value(1), "Are you sure you want to remove the selected chartset?");
        EXPECT_EQ(answers.Texts.value(2), "Chart sets have been removed.");
    }
    EXPECT_FALSE(Installed(1));
    EXPECT_FALSE(QFileInfo::exists(SetFolder("Vecht")));
    EXPECT_TRUE(Installed(2));
    EXPECT_TRUE(QFileInfo::exists(SetFolder("NZ") + "NZ61401.KAP"));
    // Only the own set is reported to the service; the foreign set is neither sent nor deleted.
    EXPECT_EQ(FStub.FieldsOf(QStringLiteral("account/removal")).size(), 1);
    EXPECT_EQ(Wizard->ButtonClose->text(), QStringLiteral("Close"));
}

TEST_F(WizardInstallCharts, BadAnswersFailTheirRecordWithoutHangingOrWritingOutside) {
    LogInToSelection();
    // Every question, including the one about overwriting, is answered Yes; the answer is kept for
    // all cases that follow.
    Answer = mrYes;  // installing over the set installed by the case before
    struct TCase {
        const char *Name;
        QJsonArray Files;
        // Only 0, 200 and 500 are handled below; 0 means the name is rejected before any file is
        // requested.
        int DownloadStatus;  // 0: no download expected
        const char *Message;
        bool Done;
    };
    const std::vector<TCase> cases = {
        {"empty file", {FileEntry("empty.txt", 0)}, 200, "The selected charts have been installed successfully!", true},
        {"name leading outside", {FileEntry("../escape.txt", 4)}, 0, "Chart installation failed. Please try again.", false},
        {"download refused by the service", {FileEntry("gone.txt", 4)}, 500, "Chart installation failed. Please try again.",
         false},
    };
    // An answer without records says that nothing was installed.
    ASSERT_TRUE(FStub.Script(QStringLiteral("account/downloads"), 200, QJsonObject{{"result", 0}, {"records", QJsonArray()}}));
    // Covers the records-free answer before the loop, with the last message checked.
    Install({"Vecht"});
    EXPECT_EQ(Messages.value(Messages.size() - 1),
              "Nothing has been installed: the service sent none of the selected items.");
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        Messages.clear();
        ASSERT_TRUE(FStub.Script(QStringLiteral("account/downloads"), 200, RecordsAnswer(c.Files)));
        if (c.DownloadStatus == 200) {
            ASSERT_TRUE(FStub.ScriptText(QStringLiteral("account/download"), 200, QString()));
        }
        if (c.DownloadStatus == 500) {
            ASSERT_TRUE(FStub.ScriptText(QStringLiteral("account/download"), 500, "broken"));
        }
        const qsizetype before = Downloaded().size();
        // Each round starts with Vecht unselected before Install ticks it again.
        Item(1)->SetSelected(false);
        Install({"Vecht"});
        EXPECT_EQ(Messages.value(Messages.size() - 1), QString::fromLatin1(c.Message)) << Messages.join('\n').toStdString();
        // Exactly one request for the empty file and for the refused download, and none for the
        // name leading outside.
        EXPECT_EQ(Downloaded().size() - before, c.DownloadStatus ? 1 : 0);
        // Download 0 is done only for the empty file; the refused name and the failed transfer
        // leave it unfinished.
        EXPECT_EQ(Env->OnlineService->GetDownload(0)->IsDone(), c.Done);
        // "../escape.txt" taken relative to the Vecht folder would land here.
        EXPECT_FALSE(QFileInfo::exists(Folder + "MRC2/DemoCharts/escape.txt"));
        EXPECT_EQ(Wizard->ButtonClose->text(), QStringLiteral("Close"));
    }
    // Checked after the loop: the empty file of the first case is still in place, and the refused
    // download left no file behind.
    EXPECT_TRUE(QFileInfo(SetFolder("Vecht") + "empty.txt").isFile());
    EXPECT_FALSE(QFileInfo::exists(SetFolder("Vecht") + "gone.txt"));
}
