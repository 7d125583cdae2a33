#include "FirstStartWizard.h"
#include "ScenarioRun.h"

#include "TestSupport.h"
#include "base/dialogs/KvMsgBox.h"
#include "online/FraPageSelectCharts.h"
#include "online/FraStartupShipProperties.h"
#include "online/FraStartupUser.h"
#include "online/FrmWizardStartup.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

namespace acceptance {

namespace {

// Generous for a loaded machine; each wait ends as soon as its page is there.
constexpr int WaitMs = testsupport::PatientWaitMs;

// The page as the user tells it: by its title.
const QString LoginPage = QStringLiteral("Inloggen");
// The pages are told apart by the header title the wizard shows, in Dutch.
const QString ShipPage = QStringLiteral("Scheepseigenschappen");
const QString SelectionPage = QStringLiteral("Selecteer de te installeren kaart(en)");
const QString ProgressPage = QStringLiteral("Voortgang installatie");

QString Page(const TFormWizardStartup &wizard) {
    return wizard.LabelHeaderTitle->text();
}

// The condition is polled while events are processed; the call returns false if the title has not
// appeared by the timeout.
bool WaitForPage(const TFormWizardStartup &wizard, const QString &title, int timeoutMs = WaitMs) {
    return QTest::qWaitFor([&] { return Page(wizard) == title; }, timeoutMs);
}

// Every row of the tree below parent, depth first.
QModelIndexList Rows(const QAbstractItemModel &model, const QModelIndex &parent = {}) {
    // Depth first, each parent comes before its children, so chart sets nested under groups are
    // listed in tree order.
    QModelIndexList rows;
    for (int r = 0; r < model.rowCount(parent); ++r) {
        const QModelIndex row = model.index(r, 0, parent);
        rows << row << Rows(model, row);
    }
    return rows;
}

// Key by key; a letter beyond ASCII comes as its key with its text, as a keyboard sends it.
void Type(QLineEdit *edit, const QString &text) {
    // A click first gives the box focus, so the keys go into it.
    QTest::mouseClick(edit, Qt::LeftButton);
    for (const QChar c : text) {
        // ASCII characters go through keyClick. Any other character is sent as the key code of its
        // upper-case form, with the character itself as the event text.
        if (c.unicode() < 0x80)
            QTest::keyClick(edit, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }
}

}  // namespace

TServicesStandIn::TServicesStandIn(const QString &dataFolder) : FProcess(std::make_unique<QProcess>()) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MARIVO_STUB_FILES"),
               dataFolder + QStringLiteral("/Charts/BSB:") + testsupport::TestDataPath(QStringLiteral("charts/bsb")));
    FProcess->setProcessEnvironment(env);
    testsupport::EndWithThisProcess(*FProcess);
    FProcess->start(QStringLiteral(MARIVO_SERVICESTUB_PATH),
                    {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--settings")});
    // The port comes once the stand-in listens and is named in the settings.
    while (FProcess->waitForReadyRead(WaitMs) && !FProcess->canReadLine()) {
    }
    // FPort is set only when a line was read; for example, a line of "40123\n" gives port 40123.
    if (FProcess->canReadLine()) FPort = quint16(FProcess->readLine().trimmed().toUInt());
}

TServicesStandIn::~TServicesStandIn() {
    // Stop returns early when the process is no longer running, so an explicit Stop followed by
    // destruction is harmless.
    Stop();
}

QString TServicesStandIn::BaseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(FPort);
}

void TServicesStandIn::Stop() {
    if (FProcess->state() == QProcess::NotRunning) return;
    // A terminate request comes first; kill is used only if the process has not finished within
    // the wait.
    FProcess->terminate();
    if (!FProcess->waitForFinished(WaitMs)) FProcess->kill();
    FProcess->waitForFinished(WaitMs);
}

int TStartupWizardWalk::operator()(TFormWizardStartup &wizard) {
    // Runs is counted before any step, so the test sees this call even if a step fails.
    ++Runs;
    // open() returns at once, leaving the wizard on screen while this walk drives it.
    wizard.open();
    EXPECT_EQ(wizard.windowTitle(), QStringLiteral("Marivo instellen")) << "the wizard speaks Dutch";
    LogIn(wizard);
    // A failed ASSERT only returns from the step it is in, so each later step runs only if no
    // fatal failure was recorded.
    if (!::testing::Test::HasFatalFailure()) ChooseShip(wizard);
    if (!::testing::Test::HasFatalFailure()) TickChartSets(wizard);
    if (!::testing::Test::HasFatalFailure()) Install(wizard);
    EXPECT_EQ(wizard.ButtonClose->text(), QStringLiteral("Sluiten")) << "nothing runs any more";
    QTest::mouseClick(wizard.ButtonClose, Qt::LeftButton);
    EXPECT_FALSE(wizard.isVisible());
    Done = true;
    // The wizard's result becomes the prompter's result, as if the wizard had run by itself.
    return wizard.result();
}

void TStartupWizardWalk::LogIn(TFormWizardStartup &wizard) {
    ASSERT_EQ(Page(wizard), LoginPage);
    TLoginBoxes &boxes = wizard.LoginFrame->Boxes();
    Type(boxes.EditLoginEmail, StandInEmail);
    Type(boxes.EditLoginPassword, StandInPassword);
    // Checks that every typed key reached the password box.
    EXPECT_EQ(boxes.EditLoginPassword->text(), StandInPassword);
    Screenshot(&wizard, QStringLiteral("1-wizard-1-login"));
    QTest::mouseClick(wizard.ButtonNext, Qt::LeftButton);
    ASSERT_TRUE(WaitForPage(wizard, ShipPage)) << "the login is accepted";
}

void TStartupWizardWalk::ChooseShip(TFormWizardStartup &wizard) {
    TFrameStartupShipProperties &page = *wizard.ShipFrame;
    QComboBox *ships = page.ComboSavedShips;
    // "<default>" and the two ships saved in the account.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ships->findText(Ship) > 0; }, WaitMs)) << Ship.toStdString();
    EXPECT_EQ(ships->count(), 3);
    // Down the list with the arrow key, as far as the ship.
    ships->setFocus();
    // The count bounds the loop, so a ship missing from the list cannot make it run forever.
    for (int i = 0; i < ships->count() && ships->currentText() != Ship; ++i) QTest::keyClick(ships, Qt::Key_Down);
    EXPECT_EQ(ships->currentText(), Ship);
    EXPECT_EQ(page.EditShipName->text(), Ship);
    // Length and draught come from the ship saved in the account.
    EXPECT_DOUBLE_EQ(page.EditDimensionLength->value(), 12.0);
    EXPECT_DOUBLE_EQ(page.EditDraught->value(), 1.6);
    Screenshot(&wizard, QStringLiteral("1-wizard-2-ship"));
    QTest::mouseClick(wizard.ButtonNext, Qt::LeftButton);
    ASSERT_EQ(Page(wizard), SelectionPage);
}

void TStartupWizardWalk::TickChartSets(TFormWizardStartup &wizard) {
    TFramePageSelectCharts &page = *wizard.SelectFrame;
    // The step waits until the offer is listed and Next is enabled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.Model()->rowCount() > 0 && wizard.ButtonNext->isEnabled(); }, WaitMs))
        << "the account's offer is listed";
    QAbstractItemModel &model = *page.Model();
    for (const QModelIndex &row : Rows(model)) {
        if (row.data(SelectChartsRole::Kind).toInt() != SelectChartsRow::ChartSet) continue;
        // Scrolling first puts the row on the viewport, so the centre of its visual rectangle can
        // be clicked.
        page.ListView->scrollTo(row);
        QTest::mouseClick(page.ListView->viewport(), Qt::LeftButton, {}, page.ListView->visualRect(row).center());
        EXPECT_EQ(row.data(Qt::CheckStateRole).toInt(), Qt::Checked) << row.data().toString().toStdString();
        ChartSetsTicked << row.data().toString();
    }
    // The order follows the depth-first listing of the tree.
    EXPECT_EQ(ChartSetsTicked.join(QStringLiteral(" | ")).toStdString(), "Vecht | New Zealand approaches");
    EXPECT_TRUE(page.LabelSpaceRequired->text().contains(QStringLiteral(" MB"))) << "the space the ticked sets need";
    EXPECT_GT(page.RequiredSpace(), 0);
    Screenshot(&wizard, QStringLiteral("1-wizard-3-selection"));
}

void TStartupWizardWalk::Install(TFormWizardStartup &wizard) {
    // The message boxes are answered as before; what the wizard shows meanwhile is noted,
    // and the progress page is photographed when the result comes.
    TMsgBoxPrompter answer;
    // answer is assigned the previous prompter, which is returned here; the lambda refers to it
    // and passes each message box on to it, so the boxes get the same answers as before.
    answer = SetMsgBoxPrompter([this, &wizard, &answer](TMessageForm &form) {
        const bool onProgress = Page(wizard) == ProgressPage;
        InstallMessages << form.windowTitle() + (onProgress ? QStringLiteral(" (progress page)") : QString());
        if (onProgress) Screenshot(&wizard, QStringLiteral("1-wizard-4-progress"));
        return answer(form);
    });
    QTest::mouseClick(wizard.ButtonNext, Qt::LeftButton);
    // The installation is over when the wizard is back on the selection page; it gets twice the
    // usual wait.
    EXPECT_TRUE(WaitForPage(wizard, SelectionPage, 2 * WaitMs)) << "the installation ends";
    SetMsgBoxPrompter(std::move(answer));
    // "Success", in Dutch.
    EXPECT_EQ(InstallMessages.join(QStringLiteral(" | ")).toStdString(), "Gelukt (progress page)");
    // Both demo chart files must exist under the chart folder after the installation.
    for (const char *file : {"MRC2/DemoCharts/Vecht/VELM0001.KAP", "MRC2/DemoCharts/NZ/NZ61401.KAP"})
        EXPECT_TRUE(QFileInfo::exists(ChartFolder + QLatin1String(file))) << file;
}

}  // namespace acceptance
