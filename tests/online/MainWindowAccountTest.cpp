// The account of the services stand-in through the real main window, as a skipper meets it
// over the days: the start-up wizard run once with "Remember me" and a saved ship chosen, then
// later starts that go straight to the charts and reach the account from the menus.
#include "online/FraPageSelectCharts.h"
#include "online/FraStartupShipProperties.h"
#include "online/FraStartupUser.h"
#include "online/FrmChartManager.h"
#include "online/FrmWizardInstallCharts.h"
#include "online/FrmWizardStartup.h"

#include "OnlineTestSupport.h"
#include "TestSupport.h"
#include "tests/shell/ShellTestSupport.h"
#include "base/controls/KvEdits.h"
#include "base/kvlib/KvStrings.h"
#include "base/settings/KvRegBoat.h"
#include "chartview/FraChartStatus.h"
#include "chartview/FraViewer.h"
#include "chartview/NavViewerControl.h"
#include "routes/FrmSettingsShip.h"
#include "shell/FrmMarivo6Main.h"

#include <KvLibNav6/KvBoatDef.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class MainWindowAccount : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FStore.Opened());
        Options.DataFolder = shelltest::FreshDemoData(QStringLiteral("mainaccount"));
        ASSERT_FALSE(Options.DataFolder.isEmpty());
        ASSERT_TRUE(onlinetest::StartStubWithCharts(Stub, Options.DataFolder));
        Folder = testsupport::MakeTempDir(QStringLiteral("mainaccount")) + QStringLiteral("/Charts/");
        ASSERT_EQ(SetDefaultChartFolder(Folder), 0);
    }
    void TearDown() override {
        Main.reset();
        TFormWizardStartup::SetPrompter({});
        TFormChartManager::SetPrompter({});
        TFormWizardInstallCharts::SetPrompter({});
        TFormSettingsShip::SetPrompter({});
        Stub.Stop();
        qunsetenv("MARIVO_STUB_FILES");
    }

    // A start of the program: the window shown and through its deferred start, which runs
    // the start-up wizard for a user without a remembered login. Returns the wizard's runs.
    // Where no wizard is expected, a short wait shows that none came.
    int Start(bool wizardExpected = true) {
        int runs = 0;
        TFormWizardStartup::SetPrompter([&](TFormWizardStartup &wizard) {
            ++runs;
            if (Walk) Walk(wizard);
            return int(QDialog::Rejected);
        });
        Main = std::make_unique<TFormMarivo6Main>(Options);
        Main->resize(1200, 800);
        Main->show();
        Main->WMDeferredStart();
        // The wizard, when it comes, runs from the event loop after the deferred start.
        QTest::qWaitFor([&] { return runs > 0; }, wizardExpected ? testsupport::PatientWaitMs : 5000);
        return runs;
    }

    // The first start's wizard as the skipper goes through it: logs in and is remembered,
    // chooses the saved ship "Zeemeeuw" from the list, installs the named chart sets, closes.
    void FirstStartChoosingZeemeeuw(TFormWizardStartup &wizard, const QStringList &sets = {}) {
        wizard.resize(760, 560);
        wizard.show();
        wizard.LoginFrame->Boxes().EditLoginEmail->setText(onlinetest::StubEmail);
        wizard.LoginFrame->Boxes().EditLoginPassword->setText(onlinetest::StubPassword);
        wizard.LoginFrame->Boxes().CheckBoxRememberMe->setChecked(true);
        QTest::mouseClick(wizard.ButtonNext, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return wizard.CurrentPage() == TFormWizardStartup::TPage::Ship; },
                                    testsupport::PatientWaitMs));
        QComboBox *ships = wizard.ShipFrame->ComboSavedShips;
        ASSERT_TRUE(QTest::qWaitFor([&] { return ships->findText(QStringLiteral("Zeemeeuw")) > 0; },
                                    testsupport::PatientWaitMs));
        // Chosen as a user does: the list opened, the entry picked with the keys.
        ships->setFocus();
        ships->showPopup();
        const int target = ships->findText(QStringLiteral("Zeemeeuw"));
        QWidget *popup = ships->view();
        for (int i = 0; i < target; ++i) QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Return);
        ASSERT_EQ(ships->currentText(), QStringLiteral("Zeemeeuw"));
        QTest::mouseClick(wizard.ButtonNext, Qt::LeftButton);
        ASSERT_EQ(wizard.CurrentPage(), TFormWizardStartup::TPage::Selection);
        if (!sets.isEmpty()) {
            onlinetest::CheckRows(wizard.SelectFrame->Model(), sets);
            QTest::mouseClick(wizard.ButtonNext, Qt::LeftButton);
            ASSERT_TRUE(QTest::qWaitFor([&] { return wizard.CurrentPage() == TFormWizardStartup::TPage::Selection; },
                                        testsupport::PatientWaitMs));
        }
        QTest::mouseClick(wizard.ButtonClose, Qt::LeftButton);
    }

    // Charts > Chart manager > "Download charts...", and the chart manager closed once the
    // wizard's prompter has answered.
    void DownloadChartsFromTheChartManager() {
        TFormChartManager::SetPrompter([](TFormChartManager &form) {
            form.show();
            QTest::mouseClick(form.ButtonDownload, Qt::LeftButton);
            form.ButtonClose->click();
            return form.result();
        });
        Action("ActionChartManager")->trigger();
    }

    QAction *Action(const char *name) {
        auto *action = Main->findChild<QAction *>(QLatin1String(name));
        EXPECT_NE(action, nullptr) << name;
        return action;
    }

    testsupport::TPrivateSettingsStore FStore{QStringLiteral("mainaccount")};
    shelltest::TShellScope FShell;
    testsupport::TServiceStubProcess Stub;
    TStartOptions Options;
    QString Folder;
    std::unique_ptr<TFormMarivo6Main> Main;
    std::function<void(TFormWizardStartup &)> Walk;
};

// The ship picked in the wizard is the ship the program uses: File > Ship shows its name with
// its dimensions, the environment's ship has them for the planner, and so does the next start.
TEST_F(MainWindowAccount, TheShipChosenInTheStartUpWizardIsTheShipUsedNowAndAfterARestart) {
    Walk = [this](TFormWizardStartup &wizard) { FirstStartChoosingZeemeeuw(wizard); };
    ASSERT_EQ(Start(), 1);
    const auto expectZeemeeuw = [&](const char *when) {
        ILPBoatDef *boat = Main->NavEnv()->ActiveBoatDef;
        EXPECT_FLOAT_EQ(boat->GetLength(), 9.5f) << when;
        EXPECT_FLOAT_EQ(boat->GetWidth(), 3.2f) << when;
        EXPECT_FLOAT_EQ(boat->GetDraught(), 1.1f) << when;
        int dialogs = 0;
        TFormSettingsShip::SetPrompter([&](TFormSettingsShip &form) {
            ++dialogs;
            form.show();
            EXPECT_EQ(form.EditShipName->text(), QStringLiteral("Zeemeeuw")) << when;
            EXPECT_NEAR(double(form.EditDimensionLength->Value()), 9.5, 0.01) << when;
            EXPECT_NEAR(double(form.EditDimensionBeam->Value()), 3.2, 0.01) << when;
            EXPECT_NEAR(double(form.EditDraught->Value()), 1.1, 0.01) << when;
            return int(QDialog::Rejected);
        });
        Action("ActionFilePropertiesShip")->trigger();
        EXPECT_EQ(dialogs, 1) << when;
    };
    expectZeemeeuw("after the wizard");

    Main.reset();
    Walk = nullptr;
    EXPECT_EQ(Start(false), 0) << "the login is remembered";
    expectZeemeeuw("after a restart");
}

// A later start with the login remembered sends nothing to the account at the start: Charts >
// Chart manager > "Download charts..." asks the account for its offer itself and lists it,
// where it waited with "Please wait..." for an answer that never came.
TEST_F(MainWindowAccount, DownloadChartsAfterARestartWithARememberedLoginListsTheOffer) {
    Walk = [this](TFormWizardStartup &wizard) { FirstStartChoosingZeemeeuw(wizard); };
    ASSERT_EQ(Start(), 1);
    Main.reset();
    Walk = nullptr;
    ASSERT_EQ(Start(false), 0);
    const qsizetype loginsBefore = Stub.FieldsOf(QStringLiteral("account/login")).size();

    int wizards = 0;
    bool listed = false;
    TFormWizardInstallCharts::SetPrompter([&](TFormWizardInstallCharts &wizard) {
        ++wizards;
        wizard.show();
        EXPECT_EQ(wizard.CurrentPage(), TFormWizardInstallCharts::TPage::Selection);
        listed = QTest::qWaitFor([&] { return wizard.SelectFrame->HasRows() && !wizard.Busy(); },
                                 testsupport::PatientWaitMs);
        shelltest::SaveScreenshot(&wizard, QStringLiteral("download-charts-remembered-login"));
        EXPECT_TRUE(wizard.ButtonNext->isEnabled()) << "the listed sets can be installed";
        QTest::mouseClick(wizard.ButtonClose, Qt::LeftButton);
        return wizard.result();
    });
    DownloadChartsFromTheChartManager();
    EXPECT_EQ(wizards, 1);
    EXPECT_TRUE(listed) << "the offer is listed without going back to the login page";
    EXPECT_GT(Stub.FieldsOf(QStringLiteral("account/login")).size(), loginsBefore) << "the account was asked";
}

// In the session of the first start the account already holds its offer: "Download charts..."
// lists it at once, and a set ticked there is installed with Install. Install stayed greyed,
// because the page judged its rows before the list was built.
TEST_F(MainWindowAccount, DownloadChartsInTheSessionOfTheLoginInstallsATickedSet) {
    onlinetest::TMessages messages;
    Walk = [this](TFormWizardStartup &wizard) { FirstStartChoosingZeemeeuw(wizard); };
    ASSERT_EQ(Start(), 1);
    int wizards = 0;
    TFormWizardInstallCharts::SetPrompter([&](TFormWizardInstallCharts &wizard) {
        ++wizards;
        wizard.show();
        const auto idleOnSelection = [&] {
            return QTest::qWaitFor([&] {
                return wizard.CurrentPage() == TFormWizardInstallCharts::TPage::Selection && !wizard.Busy() &&
                       wizard.SelectFrame->HasRows();
            }, testsupport::PatientWaitMs);
        };
        EXPECT_TRUE(idleOnSelection());
        EXPECT_TRUE(wizard.ButtonNext->isEnabled()) << "Install with the offer listed";
        onlinetest::CheckRows(wizard.SelectFrame->Model(), {QStringLiteral("New Zealand approaches")});
        shelltest::SaveScreenshot(&wizard, QStringLiteral("download-charts-same-session"));
        QTest::mouseClick(wizard.ButtonNext, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !messages.Texts.isEmpty(); }, testsupport::PatientWaitMs));
        EXPECT_TRUE(idleOnSelection());
        QTest::mouseClick(wizard.ButtonClose, Qt::LeftButton);
        return wizard.result();
    });
    DownloadChartsFromTheChartManager();
    EXPECT_EQ(wizards, 1);
    EXPECT_EQ(messages.Texts, QStringList({"The selected charts have been installed successfully!"}));
}

// The chart status strip tells of a newer edition of the chart in view from the account's
// offer. The New Zealand set installed at the first start; at each later start the account
// answers another offer, fetched as "Download charts..." opens; the skipper looks at the
// chart: a newer edition in the offer can be installed, one published beyond what the
// account holds must be ordered (a red link).
TEST_F(MainWindowAccount, TheChartStatusStripTellsOfNewerEditionsFromTheAccountsOffer) {
    onlinetest::TMessages messages;
    Walk = [this](TFormWizardStartup &wizard) { FirstStartChoosingZeemeeuw(wizard, {"New Zealand approaches"}); };
    ASSERT_EQ(Start(), 1);
    ASSERT_EQ(messages.Texts, QStringList({"The selected charts have been installed successfully!"}));
    Walk = nullptr;
    // The account names the set by its module mask, 2 in the stand-in's offer; every later
    // answer names it so, and the strip must ask about that module.
    const double moduleBit = 2;
    struct Case {
        int offered, newest;
        QString shown;
        QColor colour;
    };
    const QColor text = QApplication::palette().color(QPalette::WindowText);
    for (const Case &c : {Case{3, 3, "  Newest edition available for installation!  ", text},
                          Case{2, 4, "  Order newest edition!  ", QColor(255, 0, 0)},
                          Case{2, 2, "  ...  ", text}}) {
        SCOPED_TRACE(c.shown.toStdString());
        Main.reset();
        // A stand-in of its own for each start: no answer scripted for another is left.
        Stub.Stop();
        ASSERT_TRUE(onlinetest::StartStubWithCharts(Stub, Options.DataFolder));
        const QJsonObject row{{"item", "New Zealand approaches"}, {"product", "Demo charts"}, {"productNumber", 5001},
                              {"modules", moduleBit}, {"category", 1}, {"group", 1}, {"edition", c.offered},
                              {"newestEdition", c.newest}};
        const QJsonObject record{{"name", "New Zealand approaches"}, {"productName", "Demo charts"}, {"folder", "NZ"},
                                 {"productFolder", "DemoCharts"}, {"productNumber", 5001}, {"modules", moduleBit},
                                 {"edition", 2}, {"files", QJsonArray()}};
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(Stub.Script(QStringLiteral("account/login"), 200,
                                    {{"result", 0}, {"chartsets", QJsonArray{row}}, {"records", QJsonArray{record}}}));
        ASSERT_EQ(Start(false), 0);
        TFormWizardInstallCharts::SetPrompter([&](TFormWizardInstallCharts &wizard) {
            wizard.show();
            EXPECT_TRUE(QTest::qWaitFor([&] { return wizard.SelectFrame->HasRows(); }, testsupport::PatientWaitMs));
            QTest::mouseClick(wizard.ButtonClose, Qt::LeftButton);
            return wizard.result();
        });
        TFormChartManager::SetPrompter([&](TFormChartManager &form) {
            QTest::mouseClick(form.ButtonDownload, Qt::LeftButton);
            return int(QDialog::Rejected);
        });
        Action("ActionChartManager")->trigger();

        TNavViewerControl *viewer = Main->ViewerMain()->ViewerControl();
        IRasterChart *nz = nullptr;
        for (int32_t i = 0; i < viewer->GetChartCount() && !nz; ++i)
            if (IRasterChart *chart = viewer->GetChart(i);
                chart && QFileInfo(StrWToWide(chart->GetFileName())).fileName() == QStringLiteral("NZ61401.KAP"))
                nz = chart;
        ASSERT_NE(nz, nullptr) << "installed at the first start";
        viewer->ZoomToChart(nz);
        auto *strip = Main->findChild<TFrameChartStatus *>();
        ASSERT_NE(strip, nullptr);
        // The strip follows the chart in view as the mouse moves over it.
        int step = 0;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const QPoint at = viewer->rect().center() + QPoint(++step % 5, 0);
                QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(viewer->mapToGlobal(at)), Qt::NoButton,
                                 Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(viewer, &move);
                return strip->LabelChartNameValue->text().contains(QStringLiteral("NZ")) ||
                       strip->LabelChartNameValue->text().contains(QStringLiteral("New Zealand"));
            },
            testsupport::PatientWaitMs))
            << strip->LabelChartNameValue->text().toStdString();
        EXPECT_EQ(strip->LabelChartUpgradesValue->text(), c.shown);
        EXPECT_EQ(strip->LabelChartUpgradesValue->palette().color(QPalette::WindowText), c.colour);
        shelltest::SaveScreenshot(Main.get(), QStringLiteral("chart-status-edition-%1-%2").arg(c.offered).arg(c.newest));
    }
}

}  // namespace
