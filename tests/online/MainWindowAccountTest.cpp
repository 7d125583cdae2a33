// The account of the services stand-in through the real main window, as a skipper meets it
// over the days: the start-up wizard run once with "Remember me" and a saved ship chosen, then
// later starts that go straight to the charts and reach the account from the menus, and the
// newer editions it offers installed by the news centre's check while a route is followed.
#include "online/FraPageSelectCharts.h"
#include "online/FraStartupShipProperties.h"
#include "online/FraStartupUser.h"
#include "online/FrmChartManager.h"
#include "online/FrmNewsCenter.h"
#include "online/FrmWizardInstallCharts.h"
#include "online/FrmWizardStartup.h"

#include "CoreTestSupport.h"
#include "OnlineTestSupport.h"
#include "TestSupport.h"
#include "tests/shell/ShellTestSupport.h"
#include "base/controls/KvEdits.h"
#include "base/kvlib/KvStrings.h"
#include "base/registry/KvRegistry.h"
#include "base/settings/KvRegBoat.h"
#include "chartview/FraChartStatus.h"
#include "chartview/FraViewer.h"
#include "chartview/NavViewerControl.h"
#include "environment/NotificationCenter.h"
#include "DemoData.h"
#include "base/waypoints/KvRouteNodes.h"
#include "base/waypoints/KvWaypoints.h"
#include "navenv/MarivoNavEnv.h"
#include "routes/FraRoutes.h"
#include "routes/FrmSettingsShip.h"
#include "shell/FrmMarivo6Main.h"

#include <KvLibNav6/KvBoatDef.h>
#include <KvLibNav6/KvWWNetwork.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <optional>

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
        qunsetenv("KORVANE_UPDATE_DIR");
        SetMachineRegistryFile(QString());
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
        const bool came = QTest::qWaitFor([&] { return runs > 0; }, wizardExpected ? testsupport::PatientWaitMs : 5000);
        EXPECT_EQ(came, wizardExpected) << (wizardExpected ? "no wizard came" : "a wizard came");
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

    // A later start whose account answers each login with its offer of New Zealand approaches
    // (installed edition 2) at these editions; the stand-in is a new one, so that no answer
    // scripted for another start is left. The account names the set by its module mask, 2 in
    // the stand-in's offer; every answer names it so, and the program must ask about that module.
    void RestartWithNewZealandOffered(int offered, int newest) {
        Main.reset();
        Stub.Stop();
        ASSERT_TRUE(onlinetest::StartStubWithCharts(Stub, Options.DataFolder));
        const double moduleBit = 2;
        const QJsonObject row{{"item", "New Zealand approaches"}, {"product", "Demo charts"}, {"productNumber", 5001},
                              {"modules", moduleBit}, {"category", 1}, {"group", 1}, {"edition", offered},
                              {"newestEdition", newest}};
        const QJsonObject record{{"name", "New Zealand approaches"}, {"productName", "Demo charts"}, {"folder", "NZ"},
                                 {"productFolder", "DemoCharts"}, {"productNumber", 5001}, {"modules", moduleBit},
                                 {"edition", 2}, {"files", QJsonArray()}};
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(Stub.Script(QStringLiteral("account/login"), 200,
                                    {{"result", 0}, {"chartsets", QJsonArray{row}}, {"records", QJsonArray{record}}}));
        ASSERT_EQ(Start(false), 0);
    }
    // Charts > Chart manager > "Download charts..." fetches the account's offer; the wizard it
    // opens and the chart manager are closed again. opened: when the chart manager opened.
    void FetchTheOfferInTheChartManager(TDateTime *opened = nullptr) {
        TFormWizardInstallCharts::SetPrompter([](TFormWizardInstallCharts &wizard) {
            wizard.show();
            EXPECT_TRUE(QTest::qWaitFor([&] { return wizard.SelectFrame->HasRows(); }, testsupport::PatientWaitMs));
            QTest::mouseClick(wizard.ButtonClose, Qt::LeftButton);
            return wizard.result();
        });
        TFormChartManager::SetPrompter([opened](TFormChartManager &form) {
            if (opened) *opened = QDateTime::currentMSecsSinceEpoch() / 86400000.0 + 25569.0;
            QTest::mouseClick(form.ButtonDownload, Qt::LeftButton);
            return int(QDialog::Rejected);
        });
        QAction *entry = Main->MenuItem("MenuItemChartManagerSingle");
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(entry->isVisible() && entry->isEnabled());
        entry->trigger();
    }

    QAction *Action(const char *name) {
        auto *action = Main->findChild<QAction *>(QLatin1String(name));
        EXPECT_NE(action, nullptr) << name;
        return action;
    }

    // The chart manager program as it comes with the program, found by the next start, and
    // the folder where the editions it installs wait.
    void UseBuiltChartManager() {
        const QString folder = testsupport::MakeTempDir(QStringLiteral("chartupdate"));
        const QString registry = folder + QStringLiteral("/machine.ini");
        QFile file(registry);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Software\\Korvane\\MRC Manager\\1]\nRootDir=" +
                   QDir(shelltest::BuiltProgramFolder() + QStringLiteral("/../MRC Manager")).absolutePath().toUtf8() +
                   "\n");
        file.close();
        SetMachineRegistryFile(registry);
        Updates = folder + QStringLiteral("/Updates");
        qputenv("KORVANE_UPDATE_DIR", QFile::encodeName(Updates));
    }

    // From now on the account offers that edition of New Zealand approaches, small enough to
    // be installed by the news centre's check without a question.
    void OfferNewZealandEdition(int edition) {
        const double size = double(QFileInfo(testsupport::TestDataPath(QStringLiteral("charts/bsb/NZ61401.KAP"))).size());
        ASSERT_GT(size, 0);
        const QJsonObject row{{"item", "New Zealand approaches"}, {"product", "Demo charts"}, {"productNumber", 5001},
                              {"modules", 2}, {"category", 1}, {"group", 1}, {"edition", edition}, {"size", size}};
        const QJsonObject file{{"name", "NZ61401.KAP"}, {"size", size}, {"time", 1700000000}};
        const QJsonObject record{{"name", "New Zealand approaches"}, {"productName", "Demo charts"}, {"folder", "NZ"},
                                 {"productFolder", "DemoCharts"}, {"productNumber", 5001}, {"modules", 2},
                                 {"edition", edition}, {"result", 0}, {"files", QJsonArray{file}}};
        for (int i = 0; i < 6; ++i)
            ASSERT_TRUE(Stub.Script(QStringLiteral("account/login"), 200,
                                    {{"result", 0}, {"chartsets", QJsonArray{row}}, {"records", QJsonArray{record}}}));
    }

    // The menu entry chosen; true once the chart manager program ran and the charts were
    // loaded again.
    bool ChartsLoadedAgainAfter(const char *action) {
        TKeptObject<IChartManager> before(Main->NavEnv()->ChartManager);
        Action(action)->trigger();
        const bool reloaded = QTest::qWaitFor(
            [&] { return !before.get() && Main->NavEnv()->ChartManager && !Main->NavEnv()->IsCompanionRunning(); },
            testsupport::PatientWaitMs);
        QCoreApplication::processEvents();
        return reloaded;
    }
    // Help > "Open news center...": its check finds the newer edition and the charts are
    // updated in the background.
    bool UpdateChartsThroughTheNewsCenter() {
        const bool reloaded = ChartsLoadedAgainAfter("ActionHelpNewsCenter");
        if (TFormNewsCenter *news = TFormNewsCenter::Current()) news->close();
        return reloaded;
    }

    // A route of the user's database from Dunmeer to the haven and back, followed from the
    // haven towards Dunmeer (its last point) with the receiver off, as after a stop there.
    IWptRoute *FollowRouteFromTheHaven() {
        TMarivoNavEnv &env = *Main->NavEnv();
        const demo::TNetwork net = demo::BuildDemoNetwork();
        const TDateTime now = QDateTime::currentMSecsSinceEpoch() / 86400000.0 + 25569.0;
        IWptRoute *route = env.UserDatabase->NewRoute(now);
        TGeoPoint haven{};
        for (const char *name : {"Dunmeer Marina", "Saltmere Yacht Haven", "Dunmeer Marina"}) {
            const auto marina = std::find_if(net.Marinas.begin(), net.Marinas.end(),
                                             [name](const demo::TMarina &m) { return m.Name == QLatin1String(name); });
            int32_t index = -1, err = 0;
            if (marina == net.Marinas.end() ||
                !env.WaterwayNetwork->FindSection(testsupport::Guid(marina->Section), index)) {
                ADD_FAILURE() << name << " is not on the demo network";
                return nullptr;
            }
            IWWSection *section = env.WaterwayNetwork->GetSection(index);
            if (route->GetPointCount() == 1) haven = SectionGeoPosition(section, marina->SectionPosition);
            route->AddNetworkPoint(section, marina->SectionPosition, 0, err);
            EXPECT_EQ(err, 0) << name;
        }
        env.RenameRoute(route, QStringLiteral("Dunmeer and back"));
        env.RouteList->Add(route);
        env.Post(NavNotify::RouteChanged, reinterpret_cast<intptr_t>(route));
        env.RecalculateRoute(route, false);
        EXPECT_TRUE(QTest::qWaitFor([&] { return RouteCheckAllPoints(route); }, testsupport::PatientWaitMs));
        Main->SelectRoute(route);
        env.Boat->SetPosition(haven);
        env.ActivateRoute(route->GetPoint(2), true, 0.0, now);
        QCoreApplication::processEvents();
        EXPECT_EQ(env.GetActiveRoute(), route);
        return route;
    }

    testsupport::TPrivateSettingsStore FStore{QStringLiteral("mainaccount")};
    shelltest::TShellScope FShell;
    testsupport::TServiceStubProcess Stub;
    TStartOptions Options;
    QString Folder;
    QString Updates;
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

// The title names the account and the ship as soon as the start-up wizard has closed: at the
// first start, and when a skipper who closed it then opens it again from Help's "Open startup
// wizard"; no later step is needed for it.
TEST_F(MainWindowAccount, TheTitleNamesTheAccountAndTheShipAsSoonAsTheWizardCloses) {
    const QString named = QStringLiteral(" - User: ") + onlinetest::StubEmail + QStringLiteral(" - Zeemeeuw");
    Walk = [this](TFormWizardStartup &wizard) { FirstStartChoosingZeemeeuw(wizard); };
    ASSERT_EQ(Start(), 1);
    EXPECT_TRUE(Main->windowTitle().endsWith(named)) << "after the first start's wizard: "
                                                     << Main->windowTitle().toStdString();

    Main.reset();
    int32_t err = 0;
    GetAppReg()->DeleteKey(AppRegRoot::Product, StrW(QStringLiteral("Online\\Account")), err);
    RegDeleteValue(GetAppReg(), AppRegRoot::Product, QStringLiteral("Boat"), RegName(u"ShipName"), err);
    // Closed at once at the first start: nobody is logged in yet.
    Walk = nullptr;
    ASSERT_EQ(Start(), 1);
    EXPECT_FALSE(Main->windowTitle().contains(QStringLiteral(" - User: "))) << Main->windowTitle().toStdString();
    Walk = [this](TFormWizardStartup &wizard) { FirstStartChoosingZeemeeuw(wizard); };
    QAction *again = Action("ActionHelpStartUp");
    ASSERT_TRUE(again && again->isEnabled());
    again->trigger();
    EXPECT_TRUE(Main->windowTitle().endsWith(named)) << "after Help's wizard: " << Main->windowTitle().toStdString();
    shelltest::SaveScreenshot(Main.get(), QStringLiteral("main-window-title-after-wizard"));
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
        ASSERT_NO_FATAL_FAILURE(RestartWithNewZealandOffered(c.offered, c.newest));
        ASSERT_NO_FATAL_FAILURE(FetchTheOfferInTheChartManager());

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

// A chart set in use whose account offers an edition beyond the one installed, to be ordered:
// when the skipper closes the chart manager (Charts > Chart manager, the offer fetched with
// "Download charts..."), the chart view warns of outdated maps for 5 seconds, then and not only
// at the next start.
TEST_F(MainWindowAccount, ClosingTheChartManagerWarnsOfAnEditionToOrderForFiveSeconds) {
    onlinetest::TMessages messages;
    Walk = [this](TFormWizardStartup &wizard) { FirstStartChoosingZeemeeuw(wizard, {"New Zealand approaches"}); };
    ASSERT_EQ(Start(), 1);
    ASSERT_EQ(messages.Texts, QStringList({"The selected charts have been installed successfully!"}));
    Walk = nullptr;
    // Edition 2 installed and offered; edition 4 published, beyond what the account holds.
    ASSERT_NO_FATAL_FAILURE(RestartWithNewZealandOffered(2, 4));
    TDateTime opened = 0;
    ASSERT_NO_FATAL_FAILURE(FetchTheOfferInTheChartManager(&opened));
    ASSERT_GT(opened, 0.0) << "the chart manager opened";

    // Shown at the close: a warning the start left earlier is older than the dialog.
    const QString outdated = QStringLiteral("Attention! You may be navigating on outdated maps. Check the chart manager.");
    std::optional<kv::TNotificationItem> shown;
    for (const kv::TNotificationItem &item : kv::NotificationCenterItems(Main->NavEnv()->NotificationCenter, true))
        if (item.Text == outdated && item.TimeUTC >= opened - 1.0 / 86400) shown = item;
    ASSERT_TRUE(shown.has_value()) << "the chart view warns as the chart manager closes";
    // 5 seconds, counted from the navigation loop's last tick (at most a tick or two ago); the
    // start's warning stays 10.
    EXPECT_GT(shown->RemainingSec, 4.0f);
    EXPECT_LT(shown->RemainingSec, 7.5f) << "for 5 seconds";
    shelltest::SaveScreenshot(Main.get(), QStringLiteral("chart-manager-closed-outdated-charts"));
}

}  // namespace

namespace {

// The status column of the row named name, at any level of the page's list; empty when no row
// has that name.
QString StatusOf(QAbstractItemModel *model, const QString &name, const QModelIndex &parent = {}) {
    for (int r = 0; r < model->rowCount(parent); ++r) {
        const QModelIndex index = model->index(r, 0, parent);
        if (index.data().toString() == name) return model->index(r, 1, parent).data().toString();
        const QString inside = StatusOf(model, name, index);
        if (!inside.isEmpty()) return inside;
    }
    return QString();
}

// How many rows of the chart manager's list, at any level, show text.
int RowsNamed(QTreeWidget *tree, const QString &text) {
    int count = 0;
    std::function<void(QTreeWidgetItem *)> walk = [&](QTreeWidgetItem *item) {
        for (int c = 0; c < item->columnCount(); ++c) count += item->text(c) == text ? 1 : 0;
        for (int i = 0; i < item->childCount(); ++i) walk(item->child(i));
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i) walk(tree->topLevelItem(i));
    return count;
}

int ManifestEdition(const QString &folder) {
    QFile file(QDir(folder).filePath(QStringLiteral("chartset.json")));
    if (!file.open(QIODevice::ReadOnly)) return -1;
    return QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("edition")).toInt(-1);
}

}  // namespace

// What Download charts calls installed: the harbour guide (an add-on) and the route tools (a
// program) installed from the page are "already installed" right after and after a restart,
// as an installed chart set is, not "new software". Install with nothing ticked stays
// enabled while the page lists rows, and says that nothing is ticked.
TEST_F(MainWindowAccount, DownloadChartsCallsInstalledAddOnsAndProgramsAlreadyInstalled) {
    onlinetest::TMessages messages;
    Walk = [this](TFormWizardStartup &wizard) { FirstStartChoosingZeemeeuw(wizard); };
    ASSERT_EQ(Start(), 1);
    const QStringList software{QStringLiteral("Harbour guide"), QStringLiteral("Route tools")};
    const auto statuses = [&](TFormWizardInstallCharts &wizard) {
        QStringList shown;
        for (const QString &name : software) shown << StatusOf(wizard.SelectFrame->Model(), name);
        return shown;
    };
    const auto idleOnSelection = [](TFormWizardInstallCharts &wizard) {
        return QTest::qWaitFor([&] {
            return wizard.CurrentPage() == TFormWizardInstallCharts::TPage::Selection && !wizard.Busy() &&
                   wizard.SelectFrame->HasRows();
        }, testsupport::PatientWaitMs);
    };
    int wizards = 0;
    TFormWizardInstallCharts::SetPrompter([&](TFormWizardInstallCharts &wizard) {
        ++wizards;
        wizard.show();
        EXPECT_TRUE(idleOnSelection(wizard));
        EXPECT_EQ(statuses(wizard), QStringList({"new software", "new software"}));
        EXPECT_TRUE(wizard.ButtonNext->isEnabled()) << "Install with rows listed";
        QTest::mouseClick(wizard.ButtonNext, Qt::LeftButton);
        EXPECT_EQ(messages.Texts.size(), 1);
        EXPECT_TRUE(!messages.Texts.isEmpty() && messages.Texts.last().startsWith("No charts checked for installation."))
            << messages.Texts.join('\n').toStdString();
        EXPECT_EQ(wizard.CurrentPage(), TFormWizardInstallCharts::TPage::Selection) << "nothing downloaded";
        onlinetest::CheckRows(wizard.SelectFrame->Model(), software);
        QTest::mouseClick(wizard.ButtonNext, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return messages.Texts.size() > 1; }, testsupport::PatientWaitMs));
        EXPECT_TRUE(idleOnSelection(wizard));
        EXPECT_EQ(statuses(wizard), QStringList({"already installed", "already installed"})) << "right after";
        shelltest::SaveScreenshot(&wizard, QStringLiteral("download-charts-software-installed"));
        QTest::mouseClick(wizard.ButtonClose, Qt::LeftButton);
        return wizard.result();
    });
    DownloadChartsFromTheChartManager();
    ASSERT_EQ(wizards, 1);
    ASSERT_EQ(messages.Texts.size(), 2);
    EXPECT_EQ(messages.Texts.last(), QStringLiteral("The selected charts have been installed successfully!"));
    EXPECT_TRUE(QFileInfo::exists(Folder + QStringLiteral("MRC2/Addons/HarbourGuide/Addons8001/harbours.txt")));

    Main.reset();
    Walk = nullptr;
    ASSERT_EQ(Start(false), 0);
    TFormWizardInstallCharts::SetPrompter([&](TFormWizardInstallCharts &wizard) {
        ++wizards;
        wizard.show();
        EXPECT_TRUE(idleOnSelection(wizard));
        EXPECT_EQ(statuses(wizard), QStringList({"already installed", "already installed"})) << "after a restart";
        shelltest::SaveScreenshot(&wizard, QStringLiteral("download-charts-software-after-restart"));
        QTest::mouseClick(wizard.ButtonClose, Qt::LeftButton);
        return wizard.result();
    });
    DownloadChartsFromTheChartManager();
    EXPECT_EQ(wizards, 2);
}

// The first start's wizard installs New Zealand approaches (edition 2) into the folder chosen
// for downloads; at the next start the account offers edition 3, and the chart manager program
// that comes with the program installs what the news centre's check fetched.
class MainWindowChartUpdate : public MainWindowAccount {
protected:
    void StartWithANewerEditionOffered() {
        Walk = [this](TFormWizardStartup &wizard) { FirstStartChoosingZeemeeuw(wizard, {"New Zealand approaches"}); };
        ASSERT_EQ(Start(), 1);
        ASSERT_EQ(Messages.Texts, QStringList({"The selected charts have been installed successfully!"}));
        ASSERT_EQ(ManifestEdition(Installed()), 2);
        Messages.Texts.clear();
        Main.reset();
        Walk = nullptr;
        ASSERT_NO_FATAL_FAILURE(UseBuiltChartManager());
        ASSERT_NO_FATAL_FAILURE(OfferNewZealandEdition(3));
        ASSERT_EQ(Start(false), 0);
    }
    QString Installed() const { return Folder + QStringLiteral("MRC2/DemoCharts/NZ"); }

    onlinetest::TMessages Messages;
};

// A newer edition installed by the news centre's check while a route is followed: the charts,
// the network and the user database are loaded again, and the skipper's route is followed on
// from the same target point, as a start resumes it; the route overview shows it live, its
// rows and its footer agreeing. A navigate-to route, which no start resumes, ends with a word
// to the skipper instead of silently.
TEST_F(MainWindowChartUpdate, AChartUpdateUnderAFollowedRouteFollowsItOnOrSaysWhyNot) {
    ASSERT_NO_FATAL_FAILURE(StartWithANewerEditionOffered());
    TMarivoNavEnv &env = *Main->NavEnv();
    IWptRoute *route = FollowRouteFromTheHaven();
    ASSERT_NE(route, nullptr);
    const TGUID guid = *route->GetGUID();
    ASSERT_TRUE(UpdateChartsThroughTheNewsCenter());
    EXPECT_TRUE(Messages.Texts.isEmpty()) << Messages.Texts.join('\n').toStdString();
    IWptRoute *followed = env.GetActiveRoute();
    ASSERT_NE(followed, nullptr) << "the route is followed on after the update";
    EXPECT_TRUE(*followed->GetGUID() == guid);
    ASSERT_NE(env.GetRouteNavigation(), nullptr);
    EXPECT_EQ(env.GetRouteNavigation()->GetTargetPoint()->GetIndex(), 2) << "towards the same point";
    EXPECT_EQ(ManifestEdition(Installed()), 3) << "the update was installed";

    auto *overview = Main->findChild<TFrameRoutes *>();
    ASSERT_NE(overview, nullptr);
    QCoreApplication::processEvents();
    overview->UpdateValues();
    const int last = int(overview->Rows().size()) - 1;
    ASSERT_GE(last, 0);
    EXPECT_EQ(overview->StatusText(0), QStringLiteral("ETA: ") + overview->CellText(last, 25))
        << "the footer names the arrival the last row shows";
    EXPECT_NE(overview->CellText(last, 25), QStringLiteral("---"));
    if (QDockWidget *panel = Main->Panel(QStringLiteral("DockablePanelRoute"))) {
        panel->show();
        QCoreApplication::processEvents();
        shelltest::SaveScreenshot(panel, QStringLiteral("route-overview-after-chart-update"));
    }

    // Navigating to a waypoint of the user's, a route of its own that goes with the charts,
    // and Charts > Chart update.
    IWptWaypoint *office = nullptr;
    for (int32_t i = 0; i < env.WaypointManager->GetWaypointCount() && !office; ++i)
        if (IWptWaypoint *w = env.WaypointManager->GetWaypoint(i);
            w && w->GetDatabase() == env.UserDatabase && WptObjectGetName(w) == QLatin1String("Harbour office"))
            office = w;
    ASSERT_NE(office, nullptr);
    const TGeoPoint *at = office->GetPosition();
    env.Boat->SetPosition(TGeoPoint{at->Lat - 0.004, at->Lon - 0.004});
    env.GotoWaypoint(office);
    QCoreApplication::processEvents();
    ASSERT_NE(env.GetActiveRoute(), nullptr);
    const QString destination = WptObjectGetName(env.GetActiveRoute());
    ASSERT_TRUE(ChartsLoadedAgainAfter("ActionChartUpdate"));
    EXPECT_EQ(env.GetActiveRoute(), nullptr);
    EXPECT_EQ(Messages.Texts, QStringList{QStringLiteral("The charts have been loaded again, but route \"%1\" could not "
                                                         "be followed further. Route following has stopped.")
                                              .arg(destination)});
    // Followed no more, the skipper's route is shown as planned: the footer names the arrival
    // its last row shows, not "---" beside a timetable.
    ASSERT_EQ(overview->RouteCombo()->currentText(), QStringLiteral("Dunmeer and back"));
    const auto planned = [&] {
        const int end = int(overview->Rows().size()) - 1;
        return end >= 0 && overview->CellText(end, 25) != QStringLiteral("---");
    };
    ASSERT_TRUE(QTest::qWaitFor(planned, testsupport::PatientWaitMs));
    const int end = int(overview->Rows().size()) - 1;
    EXPECT_EQ(overview->StatusText(0), QStringLiteral("ETA: ") + overview->CellText(end, 25));
    shelltest::SaveScreenshot(overview, QStringLiteral("route-overview-not-followed-after-chart-update"));
}

// The chart manager program replaces the set where the wizard installed it: the chart manager
// lists it once, with the new edition, and no copy is left in the program's own chart folder.
TEST_F(MainWindowChartUpdate, AChartUpdateReplacesTheSetWhereTheWizardInstalledIt) {
    ASSERT_NO_FATAL_FAILURE(StartWithANewerEditionOffered());
    ASSERT_TRUE(UpdateChartsThroughTheNewsCenter());
    EXPECT_EQ(ManifestEdition(Installed()), 3) << "replaced where it was installed";
    EXPECT_FALSE(QFileInfo::exists(Main->NavEnv()->ChartsFolder + QStringLiteral("NZ")))
        << "no second copy in the program's chart folder";
    int listed = -1;
    TFormChartManager::SetPrompter([&](TFormChartManager &form) {
        form.show();
        QCoreApplication::processEvents();
        listed = RowsNamed(form.ListViewCharts, QStringLiteral("New Zealand approaches"));
        form.ListViewCharts->expandAll();
        shelltest::SaveScreenshot(&form, QStringLiteral("chart-manager-after-chart-update"));
        return int(QDialog::Rejected);
    });
    Action("ActionChartManager")->trigger();
    EXPECT_EQ(listed, 1);
}

// Beside the newer edition the news centre's check fetched waits a set whose download broke off
// (its manifest cut short): the chart manager program installs the edition and refuses that
// set, and the skipper reads why in the program's own words; the refused set stays waiting.
TEST_F(MainWindowChartUpdate, AChartUpdateTheChartManagerRefusesIsToldWithItsReason) {
    ASSERT_NO_FATAL_FAILURE(StartWithANewerEditionOffered());
    const QString broken = Updates + QStringLiteral("/Broken");
    ASSERT_TRUE(QDir().mkpath(broken));
    {
        QFile manifest(broken + QStringLiteral("/chartset.json"));
        ASSERT_TRUE(manifest.open(QIODevice::WriteOnly));
        manifest.write("{\"format\": 1, \"product\": {\"number\": 50");
    }
    QString told;
    const TMsgBoxPrompter old = SetMsgBoxPrompter([&](TMessageForm &form) {
        Messages.Texts << form.MessageLabel()->text();
        told = form.MessageLabel()->text();
        form.adjustSize();
        shelltest::SaveScreenshot(&form, QStringLiteral("chart-update-refused"));
        return int(mrOk);
    });
    const bool reloaded = UpdateChartsThroughTheNewsCenter();
    SetMsgBoxPrompter(old);
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(Messages.Texts,
              QStringList{QStringLiteral("MRC Manager refused a chart update; the charts it was meant for are unchanged and "
                                         "stay in use, and the update waits for the next chart update:\n\n%1: damaged "
                                         "manifest")
                              .arg(broken)});
    EXPECT_EQ(ManifestEdition(Installed()), 3) << "the sound edition beside it is installed";
    EXPECT_TRUE(QFileInfo::exists(broken + QStringLiteral("/chartset.json"))) << "the refused set stays waiting";
}
