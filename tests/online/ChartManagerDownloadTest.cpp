// The chart manager dialog on the demo environment as a new user meets it: "Download
// charts..." opens the install wizard, a set installed there appears in the tree; the
// account's answers repaint the tree.
#include "online/FrmChartManager.h"

#include "online/FraPageSelectCharts.h"
#include "online/FraPageUserLogin.h"
#include "online/FrmWizardInstallCharts.h"

#include "OnlineTestSupport.h"
#include "TestSupport.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

// Counts the paint events of one widget.
class TPaintCounter : public QObject {
public:
    // Installs itself as an event filter on the widget it watches, so every event sent to that
    // widget passes through eventFilter first.
    explicit TPaintCounter(QWidget *w) { w->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint) ++Count;
        // Returning false lets each event go on to the widget, so counting never holds back a
        // paint.
        return false;
    }
    int Count = 0;
};

class ChartManagerDownload : public onlinetest::OnlineEnvFixture {
protected:
    void SetUp() override {
        // The base fixture builds Env; if it failed fatally, returning here keeps the steps below
        // from touching it.
        OnlineEnvFixture::SetUp();
        if (HasFatalFailure()) return;
        // The trailing slash matters: the install check at the end appends "MRC2/..." to Folder
        // with no separator.
        Folder = testsupport::MakeTempDir(QStringLiteral("chartmanagerdownload")) + QStringLiteral("/Charts/");
        ASSERT_EQ(SetDefaultChartFolder(Folder), 0);
        // Bundles the environment's services in the shape TFormChartManager::Execute takes them.
        Services = {Env->OnlineService, Env->CoreEnv->GetDispatcher(), Env->SailingAreas, Env->S52Library,
                    Env->S57Registrar};
    }
    void TearDown() override {
        // Empty prompters are set back because the tests' lambdas capture locals by reference, and
        // those locals are gone once a test ends.
        TFormWizardInstallCharts::SetPrompter({});
        TFormChartManager::SetPrompter({});
        OnlineEnvFixture::TearDown();
    }
    // Column 0 of each top-level row, in tree order; nested rows are not read.
    static QStringList TopRows(QTreeWidget *tree) {
        QStringList out;
        for (int i = 0; i < tree->topLevelItemCount(); ++i) out << tree->topLevelItem(i)->text(0);
        return out;
    }
    // The wizard as the user drives it: log in, check the named set, install, close.
    static int InstallInWizard(TFormWizardInstallCharts &wizard, const QString &set) {
        const auto click = [](QPushButton *b) { QTest::mouseClick(b, Qt::LeftButton); };
        // Waits, up to PatientWaitMs, until the wizard is on the given page and no longer busy;
        // returns false on timeout.
        const auto idle = [&](TFormWizardInstallCharts::TPage page) {
            return QTest::qWaitFor([&] { return wizard.CurrentPage() == page && !wizard.Busy(); },
                                   testsupport::PatientWaitMs);
        };
        wizard.show();
        // Prev is clicked before the login boxes are filled; the Next that follows submits them
        // and must leave the wizard idle on the selection page.
        click(wizard.ButtonPrev);
        wizard.LoginFrame->Boxes().EditLoginEmail->setText(onlinetest::StubEmail);
        wizard.LoginFrame->Boxes().EditLoginPassword->setText(onlinetest::StubPassword);
        click(wizard.ButtonNext);
        EXPECT_TRUE(idle(TFormWizardInstallCharts::TPage::Selection));
        QAbstractItemModel *model = wizard.SelectFrame->Model();
        // Walks every row at every depth and ticks each row whose column-0 text equals set; every
        // duplicate is ticked, and no match ticks nothing.
        std::function<void(const QModelIndex &)> check = [&](const QModelIndex &parent) {
            for (int r = 0; r < model->rowCount(parent); ++r) {
                const QModelIndex index = model->index(r, 0, parent);
                if (index.data().toString() == set) model->setData(index, Qt::Checked, Qt::CheckStateRole);
                check(index);
            }
        };
        check({});
        shelltest::SaveScreenshot(&wizard, QStringLiteral("chartmanager-download-wizard"));
        // The second Next installs the ticked set; the wizard comes back to the selection page
        // once it is idle.
        click(wizard.ButtonNext);
        EXPECT_TRUE(idle(TFormWizardInstallCharts::TPage::Selection));
        click(wizard.ButtonClose);
        return wizard.result();
    }

    QString Folder;
    TChartManagerServices Services;
};

}  // namespace

TEST_F(ChartManagerDownload, DownloadChartsInstallsASetThatTheTreeThenShows) {
    // Every wizard opened from the chart manager installs the "Vecht" set.
    TFormWizardInstallCharts::SetPrompter([](TFormWizardInstallCharts &w) { return InstallInWizard(w, "Vecht"); });
    // baseMap starts true so that the check after Execute shows it was kept, not merely left at
    // false.
    bool changed = false, baseMap = true;
    TFormChartManager::SetPrompter([&](TFormChartManager &form) {
        form.show();
        EXPECT_TRUE(form.ButtonDownload->isEnabled());
        EXPECT_EQ(form.ButtonDownload->text(), "Download charts...");
        const QStringList before = TopRows(form.ListViewCharts);
        EXPECT_FALSE(before.contains("Demo charts"));
        // The click runs the wizard prompter to its end before returning, so the tree is read at
        // once without a wait.
        QTest::mouseClick(form.ButtonDownload, Qt::LeftButton);
        const QStringList after = TopRows(form.ListViewCharts);
        EXPECT_TRUE(after.contains("Demo charts")) << after.join('|').toStdString();
        form.ListViewCharts->expandAll();
        shelltest::SaveScreenshot(&form, QStringLiteral("chartmanager-after-download"));
        form.ButtonClose->click();
        return form.result();
    });
    // Execute calls the chart manager prompter set above and hands back changed and baseMap
    // through its reference arguments.
    TFormChartManager::Execute(Env->ChartManager, QStringLiteral("Main"), 0, changed, baseMap, 0, Services);
    EXPECT_TRUE(changed);
    EXPECT_TRUE(baseMap) << "the base map keeps its check";
    EXPECT_EQ(Messages, QStringList({"The selected charts have been installed successfully!"}));
    // The set's chart file must exist under the default folder set in SetUp.
    EXPECT_TRUE(QFileInfo::exists(Folder + QStringLiteral("MRC2/DemoCharts/Vecht/VELM0001.KAP")));
}

TEST_F(ChartManagerDownload, OpenDownloadStartsTheWizardAtOnceAndAnswersRepaintTheTree) {
    int wizards = 0;
    // The wizard is counted but never shown; 2 is its result.
    TFormWizardInstallCharts::SetPrompter([&](TFormWizardInstallCharts &) {
        ++wizards;
        return 2;
    });
    bool changed = false, baseMap = false;
    TFormChartManager::SetPrompter([&](TFormChartManager &form) {
        // Executed with its last argument true, the wizard has already run once by the time the
        // dialog's prompter starts.
        EXPECT_EQ(wizards, 1);
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form, testsupport::PatientWaitMs));
        // The counter watches the viewport, where the tree draws its rows.
        TPaintCounter paints(form.ListViewCharts->viewport());
        QCoreApplication::processEvents();
        // Paints left over from showing are flushed first and then forgotten, so only a paint
        // caused by the post below is counted.
        paints.Count = 0;
        // With all arguments 0, only the notification's kind can cause the repaint.
        Env->CoreEnv->GetDispatcher()->Post(NavNotify::AccountRequestDone, 0, 0, 0, 0, 0, 0, 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return paints.Count > 0; }, testsupport::PatientWaitMs));
        form.reject();
        return form.result();
    });
    TFormChartManager::Execute(Env->ChartManager, {}, 0, changed, baseMap, 0, Services, true);
}
