// The operation-request panel and the sign-up dialog on the running environment of the
// demo data: one error notification per run of failures, the log and statistics texts and
// orders, starting and stopping the sign-up with what is stored, the dialog's edits, and no
// callback into a destroyed panel. The statistics names come from the real manager fed by
// the services stand-in.
#include "chartview/FraZichtOpScheepvaart.h"
#include "chartview/FrmZichtOpScheepvaart.h"

#include "FakeStructOperations.h"
#include "ServiceStubProcess.h"
#include "TestSupport.h"
#include "base/controls/KvEdits.h"
#include "base/units/KvUnitsTime.h"
#include "base/web/KvWBContainer.h"
#include "base/registry/KvRegistry.h"
#include "tests/navenv/NavEnvFixture.h"

#include <KvLibNav6/KvBoatDef.h>
#include <KvLibNav6/KvUnits.h>

#include <QDockWidget>
#include <QHeaderView>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

namespace {

using testsupport::TFakeStructOperations;

// The registry key under which the boat's sign-up values are read and written.
const QString KeyBoat = QStringLiteral("Boat");
// The only notification text that Notifications() counts.
const QString ErrorText = QStringLiteral("Verbindingsfout bij aanmelden bruggen en sluizen");
constexpr TDateTime Noon = 45455.5;  // 12 June 2024, 12:00 UTC

// The "(none)" default tells a value that was never written apart from an empty one.
QString Stored(const char16_t *name) {
    QString out;
    RegReadStringDef(GetAppReg(), AppRegRoot::Product, KeyBoat, RegName(QString::fromUtf16(name)),
                     QStringLiteral("(none)"), out);
    return out;
}

bool StoredActive() {
    return RegReadBoolDef(GetAppReg(), AppRegRoot::Product, KeyBoat, RegName(u"StructOperationActive"), false);
}

// Write errors are not checked; the value is read back where it matters.
void Store(const char16_t *name, const QString &value) {
    int32_t err = 0;
    RegWriteString(GetAppReg(), AppRegRoot::Product, KeyBoat, RegName(QString::fromUtf16(name)), value, err);
}

class ZichtOpScheepvaart : public NavEnvFixture {
protected:
    // The notification centre is replaced by one that records into Shown. When UseFake is set, the
    // operation manager is replaced by the fake, whose pointer is kept for the tests. The dialog
    // prompter is swapped for one that answers through DialogAnswer, or rejects when it is unset.
    void SetUp() override {
        NavEnvFixture::SetUp();
        TNavEnvSeams seams;
        seams.Factories.NavNotificationCenterCreate = [this]() -> INavNotificationCenter * {
            return new TRecordingCentre(Shown);
        };
        // UseFake is read here, so a subclass must change it before calling this SetUp.
        if (UseFake) {
            seams.Factories.NavStructOperationManagerCreate = [this]() -> INavStructOperationManager * {
                Fake = new TFakeStructOperations;
                return Fake;
            };
        }
        Env = Make(std::move(seams));
        ASSERT_TRUE(Env);
        Window = std::make_unique<QMainWindow>();
        Window->resize(560, 480);
        Window->setCentralWidget(new QWidget(Window.get()));
        Dock = new QDockWidget(Window.get());
        Dock->setObjectName(QStringLiteral("DockablePanelZoS"));
        Window->addDockWidget(Qt::RightDockWidgetArea, Dock);
        Panel = new TFrameZichtOpScheepvaart(Dock, *Env);
        Dock->setWidget(Panel);
        Window->show();
        // SetPrompter returns the previous prompter, which TearDown puts back.
        FOldDialog = TFormZichtOpScheepvaart::SetPrompter([this](TFormZichtOpScheepvaart &form) {
            return DialogAnswer ? DialogAnswer(form) : int(QDialog::Rejected);
        });
    }
    // The window, and with it the panel that was built on *Env, is destroyed before the
    // environment it was given.
    void TearDown() override {
        TFormZichtOpScheepvaart::SetPrompter(std::move(FOldDialog));
        Window.reset();
        Env.reset();
        NavEnvFixture::TearDown();
    }
    // Only messages with exactly ErrorText are counted, so other notifications do not disturb the
    // counts.
    int Notifications() const {
        int n = 0;
        for (const auto &s : Shown) n += s.Kind == NavUserNotify::Message && s.Text == ErrorText ? 1 : 0;
        return n;
    }
    // Reads the display text of a log cell.
    QString Cell(int row, int column) const {
        return Panel->LogModel->index(row, column).data().toString();
    }

    bool UseFake = true;
    std::unique_ptr<TMarivoNavEnv> Env;
    TFakeStructOperations *Fake = nullptr;  // the environment's
    std::vector<TRecordingCentre::TShown> Shown;
    std::unique_ptr<QMainWindow> Window;
    QDockWidget *Dock = nullptr;
    TFrameZichtOpScheepvaart *Panel = nullptr;
    std::function<int(TFormZichtOpScheepvaart &)> DialogAnswer;

private:
    TFormZichtOpScheepvaart::TPrompter FOldDialog;
};

// A run of failures notifies once, and a success in between starts a new run. Failures without any
// text never notify, and a status of 0 with a text counts as a failure.
TEST_F(ZichtOpScheepvaart, OneErrorNotificationPerRunOfFailures) {
    struct Step {
        int Status;
        const char *Text;
    };
    struct Case {
        const char *Name;
        std::vector<Step> Steps;
        int Expected;
    } cases[] = {
        {"two failures", {{500, "Storing"}, {0, "Connection refused"}}, 1},
        {"failure, success, failure", {{500, "Storing"}, {200, ""}, {503, "Onderhoud"}}, 2},
        {"failure without text", {{500, ""}, {500, ""}}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        Fake->Log.clear();
        Fake->Add(Noon, 2, 200);  // a success first: whatever the previous case left
        // Shown is cleared after the resetting success, so only this case's steps are counted.
        Shown.clear();
        for (const Step &s : c.Steps) Fake->Add(Noon, 2, s.Status, QString(), QString::fromUtf8(s.Text));
        EXPECT_EQ(Notifications(), c.Expected);
    }
}

TEST_F(ZichtOpScheepvaart, AnEmptyLogShowsZerosAndNoAction) {
    // Changed() on an empty log makes the panel refresh without any entries.
    Fake->Changed();
    EXPECT_EQ(Notifications(), 0);
    for (QLabel *value : {Panel->LabelRequestsValue, Panel->LabelUpdatesValue, Panel->LabelCancelsValue,
                          Panel->LabelPassedValue})
        EXPECT_EQ(value->text(), QStringLiteral("0"));
    EXPECT_EQ(Panel->LabelLatestAction->text(), QStringLiteral("Most recent action: ---"));
    EXPECT_EQ(Panel->LabelShips->text(), QStringLiteral("Unieke schepen: 0 (deze maand), 0 (vorige maand)"));
    EXPECT_EQ(Panel->PageControl->currentWidget(), Panel->TabSheetLog);
}

TEST_F(ZichtOpScheepvaart, LogTextsInTimeOrder) {
    const TDateTime eta = Noon + 0.25 / 24;  // a quarter of an hour later
    // The ETA is shown in local time as hours and minutes, behind the object's name.
    const QString etaText = QStringLiteral(" (ETA: ") + FormatDateTime(QStringLiteral("hh:nn"), 1, GetLocalDateTime(eta)) + ")";
    // Added out of time order: the list orders by time whatever the column.
    Fake->Add(Noon + 6 / 86400.0, 9, 200, QStringLiteral("Vreemd"));
    // Kinds 0 to 5 are logged at Noon plus kind seconds, so each row's index equals its kind, and
    // the kind-9 entry, added first, comes last at +6 s. Kind 3 fails with status 500 and a text.
    for (int kind = 0; kind <= 5; ++kind)
        Fake->Add(Noon + kind / 86400.0, kind, kind == 3 ? 500 : 200, QStringLiteral("Millbrook Bridge"),
                  kind == 3 ? QStringLiteral("Brug gestremd") : QString(), eta);
    // An unknown kind such as 9 gets an empty action text.
    const char *actions[] = {"Downloading ISRS codes", "Operation request canceled", "Operation request sent",
                             "Boat state sent", "Operation request updated", "Object passed and canceled", ""};
    ASSERT_EQ(Panel->LogModel->rowCount(), 7);
    for (int row = 0; row < 7; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(Cell(row, 1), QString::fromLatin1(actions[row]));
        // Only kinds 2 and 4, a sent and an updated request, show the ETA.
        const bool withEta = row == 2 || row == 4;
        EXPECT_EQ(Cell(row, 2), (row == 6 ? QStringLiteral("Vreemd") : QStringLiteral("Millbrook Bridge")) +
                                    (withEta ? etaText : QString()));
        // A success shows "OK", and a failure shows its own text.
        EXPECT_EQ(Cell(row, 3), row == 3 ? QStringLiteral("Brug gestremd") : QStringLiteral("OK"));
    }
    EXPECT_EQ(Cell(0, 0), FormatDateTime(QStringLiteral("hh:nn:ss"), 1, GetLocalDateTime(Noon)));
    // One kind-2 entry gives one request, and one kind-5 entry gives one passage.
    EXPECT_EQ(Panel->LabelRequestsValue->text(), QStringLiteral("1"));
    EXPECT_EQ(Panel->LabelPassedValue->text(), QStringLiteral("1"));
    EXPECT_EQ(Panel->LogModel->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Resultaat"));
    EXPECT_TRUE(Panel->LabelLatestAction->text().startsWith(QStringLiteral("Most recent action: ")));
    EXPECT_FALSE(Panel->LabelLatestAction->text().endsWith(QStringLiteral("---")));
    Panel->PageControl->setCurrentWidget(Panel->TabSheetLog);
    shelltest::SaveScreenshot(Window.get(), QStringLiteral("zos-log"));
}

TEST_F(ZichtOpScheepvaart, ActivateStoresTheValuesAndStartsTheManager) {
    // The boat already has an MMSI; Activate overwrites it with the one it is given.
    Env->ActiveBoatDef->SetMMSI(244000001);
    Store(u"StructOperPhone", QStringLiteral("+31 20 000"));
    // The phone is empty while a number is stored, so the stored number must be cleared instead of
    // being used.
    Panel->Activate(QStringLiteral("Zeeëend"), QString(), 1.5f, 244000002);
    EXPECT_TRUE(Fake->IsActive());
    EXPECT_EQ(Fake->Mode, 1);
    EXPECT_EQ(Fake->ShipName, QStringLiteral("Zeeëend"));
    EXPECT_FLOAT_EQ(Fake->SafetyMargin, 1.5f);
    EXPECT_EQ(Stored(u"ShipName"), QStringLiteral("Zeeëend"));
    EXPECT_TRUE(StoredActive());
    EXPECT_FLOAT_EQ(RegReadSingleDef(GetAppReg(), AppRegRoot::Product, KeyBoat, RegName(u"StructOperSafeMargin"), 0), 1.5f);
    EXPECT_EQ(Env->ActiveBoatDef->GetMMSI(), 244000002);
    // A number the user removed is neither sent now nor handed to the manager again later.
    EXPECT_TRUE(Fake->Phone.isEmpty());
    EXPECT_TRUE(Stored(u"StructOperPhone").isEmpty());
    Panel->UpdateControls();
    EXPECT_TRUE(Fake->Phone.isEmpty());
    // While the sign-up is active, the name and MMSI can no longer be edited.
    EXPECT_EQ(Panel->ButtonActivate->text(), QStringLiteral("Deactiveren"));
    EXPECT_FALSE(Panel->EditShipName->isEnabled());
    EXPECT_FALSE(Panel->EditMMSINumber->isEnabled());
}

TEST_F(ZichtOpScheepvaart, OnlyYesStopsTheSignUp) {
    Panel->Activate(QStringLiteral("Zeemeeuw"), QStringLiteral("06"), 0.5f, 0);
    // Answer and Messages drive and record the confirmation question. Both No and Cancel leave the
    // manager running and the stored flag set.
    for (int answer : {mrNo, mrCancel}) {
        Answer = answer;
        EXPECT_FALSE(Panel->Deactivate());
        EXPECT_TRUE(Fake->IsActive());
        EXPECT_TRUE(StoredActive());
    }
    Answer = mrYes;
    Messages.clear();
    // With Yes, the button asks the question once, then stops the manager and clears the stored
    // flag.
    QTest::mouseClick(Panel->ButtonActivate, Qt::LeftButton);
    EXPECT_EQ(Messages, QStringList{QStringLiteral("Are you sure you want to stop signing up for bridges and locks?")});
    EXPECT_FALSE(Fake->IsActive());
    EXPECT_FALSE(StoredActive());
    EXPECT_EQ(Panel->ButtonActivate->text(), QStringLiteral("Activeren"));

    // Started again through the sign-up dialog.
    DialogAnswer = [](TFormZichtOpScheepvaart &form) {
        form.EditPhone->setText(QStringLiteral("0612345678"));
        QTest::mouseClick(form.ButtonOK, Qt::LeftButton);
        return form.result();
    };
    QTest::mouseClick(Panel->ButtonActivate, Qt::LeftButton);
    EXPECT_TRUE(Fake->IsActive());
    EXPECT_EQ(Fake->Phone, QStringLiteral("0612345678"));
}

TEST_F(ZichtOpScheepvaart, ActivateFromSettingsNeedsAStoredName) {
    // With no ship name stored, nothing starts.
    Panel->ActivateFromSettings();
    EXPECT_FALSE(Fake->IsActive());
    Store(u"ShipName", QStringLiteral("Ĳsvogel"));
    Store(u"StructOperPhone", QStringLiteral("+31 6"));
    Panel->ActivateFromSettings();
    EXPECT_TRUE(Fake->IsActive());
    EXPECT_EQ(Fake->ShipName, QStringLiteral("Ĳsvogel"));
    EXPECT_EQ(Fake->Phone, QStringLiteral("+31 6"));
    // No margin is stored in this test, and 0.5 is what the manager is given.
    EXPECT_FLOAT_EQ(Fake->SafetyMargin, 0.5f);
    EXPECT_TRUE(StoredActive());
}

TEST_F(ZichtOpScheepvaart, NoCallbackIntoADestroyedPanel) {
    ASSERT_NE(Fake->Callback, nullptr);
    // Deleting the panel must clear the callback it gave the manager, so a later failure reaches
    // nothing.
    delete Panel;
    Panel = nullptr;
    EXPECT_EQ(Fake->Callback, nullptr);
    Fake->Add(Noon, 2, 500, QString(), QStringLiteral("Storing"));
    EXPECT_EQ(Notifications(), 0);
}

TEST_F(ZichtOpScheepvaart, DialogEdits) {
    Store(u"ShipName", QStringLiteral("Zeemeeuw"));
    {
        // A stored name and a non-zero MMSI lock both edits. The operation height starts at 2.0 +
        // 0.5 = 2.5.
        TFormZichtOpScheepvaart form(nullptr, 244000001, 2.0f);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Aanmelden bruggen en sluizen"));
        EXPECT_FALSE(form.EditShipName->isEnabled());
        EXPECT_FALSE(form.EditMMSINumber->isEnabled());
        EXPECT_DOUBLE_EQ(double(form.NumberEditOperationHeight->Value()), 2.5);
        form.NumberEditSafetyMargin->selectAll();
        // The typed 3.5 is brought down to 3.0 when the edit is left, and the height follows as
        // 2.0 + 3.0 = 5.0, shown with one decimal.
        QTest::keyClicks(form.NumberEditSafetyMargin, QStringLiteral("3.5"));
        form.NumberEditSafetyMargin->clearFocus();
        form.NumberEditSafetyMarginExit();
        EXPECT_DOUBLE_EQ(double(form.NumberEditSafetyMargin->Value()), 3.0);
        EXPECT_DOUBLE_EQ(double(form.NumberEditOperationHeight->Value()), 5.0);
        EXPECT_EQ(form.NumberEditOperationHeight->text(), QStringLiteral("5.0"));
        EXPECT_FALSE(form.NumberEditOperationHeight->isEnabled());
        EXPECT_TRUE(form.HTMLViewer->toPlainText().contains(QStringLiteral("Advantages of signing up in Marivo:")));
    }
    Store(u"ShipName", QString());
    // With no stored name and an MMSI of 0, both edits are open. OK with an empty name only shows
    // a message and leaves the dialog open, and once a name is filled in it is accepted.
    TFormZichtOpScheepvaart form(nullptr, 0, 2.0f);
    EXPECT_TRUE(form.EditShipName->isEnabled());
    EXPECT_TRUE(form.EditMMSINumber->isEnabled());
    Messages.clear();
    QTest::mouseClick(form.ButtonOK, Qt::LeftButton);
    EXPECT_EQ(Messages, QStringList{QStringLiteral("Please enter the name of your ship")});
    EXPECT_EQ(form.result(), 0) << "the dialog stays open";
    form.EditShipName->setText(QStringLiteral("Zeemeeuw"));
    QTest::mouseClick(form.ButtonOK, Qt::LeftButton);
    EXPECT_EQ(form.result(), int(QDialog::Accepted));
    form.resize(500, 525);
    shelltest::SaveScreenshot(&form, QStringLiteral("zos-signup-dialog"));
}

TEST(ZichtOpScheepvaartStats, SortByCountThenNameAndToggle) {
    TZoSStatsModel model;
    auto row = [](const char *name, int requests) {
        TZoSStatsModel::TNodeData d;
        d.Name = QString::fromLatin1(name);
        d.Counts[0] = requests;
        return d;
    };
    // The first order is by name, compared ordinally, so capitals sort before lower case.
    model.SetRows({row("beta", 2), row("Alpha", 2), row("alpha", 1), row("Gamma", 3)});
    auto names = [&model]() {
        QStringList n;
        for (int r = 0; r < model.rowCount(); ++r) n << model.index(r, 0).data().toString();
        return n;
    };
    EXPECT_EQ(names(), (QStringList{"Alpha", "Gamma", "alpha", "beta"})) << "ordinal, case-sensitive";
    // Column 1 sorts by requests, ties by name: alpha (1), then Alpha and beta (2), then Gamma
    // (3). A second click reverses the whole order, tie-breaks included.
    model.HeaderClick(1);
    EXPECT_EQ(names(), (QStringList{"alpha", "Alpha", "beta", "Gamma"}));
    model.HeaderClick(1);
    EXPECT_EQ(names(), (QStringList{"Gamma", "beta", "Alpha", "alpha"}));
    EXPECT_EQ(model.Order(), Qt::DescendingOrder);
    // Switching to column 0 keeps the descending direction: beta, alpha, Gamma, Alpha.
    model.HeaderClick(0);
    EXPECT_EQ(model.Order(), Qt::DescendingOrder) << "another column keeps the direction";
    EXPECT_EQ(names(), (QStringList{"beta", "alpha", "Gamma", "Alpha"}));
}

// The real manager against the stand-in: statistics rows named from the network, the
// identifier where the network does not know it.
class ZichtOpScheepvaartOnline : public ZichtOpScheepvaart {
protected:
    void SetUp() override {
        // UseFake is cleared before the base SetUp runs, so the environment gets the real manager.
        ASSERT_TRUE(Stub.Start());
        UseFake = false;
        // Before the environment is made: it installs the transport the settings name.
        int32_t err = 0;
        RegWriteString(GetAppReg(), AppRegRoot::Product, QStringLiteral("Services"), RegName(u"BaseURL"),
                       Stub.BaseUrl(), err);
        ZichtOpScheepvaart::SetUp();
    }
    void TearDown() override {
        // Clears the base URL, then makes and drops a fresh environment so that the transport is
        // installed again from the cleared setting before other tests run.
        ZichtOpScheepvaart::TearDown();
        int32_t err = 0;
        RegWriteString(GetAppReg(), AppRegRoot::Product, QStringLiteral("Services"), RegName(u"BaseURL"), QString(), err);
        Owned<INavEnv> offline(NavEnvCreate());
    }
    template <class T>
    using Owned = testsupport::Owned<T>;
    testsupport::TServiceStubProcess Stub;
};

TEST_F(ZichtOpScheepvaartOnline, StatisticsNamedFromTheNetwork) {
    auto stats = [](const char *id, int requests) {
        return QJsonObject{{"id", id}, {"requests", requests}, {"active", 0}, {"passed", 1}, {"updates", 0}, {"cancellations", 0}};
    };
    // The reply lists two participating structures and three statistics entries, one of them an
    // identifier the network does not know, together with the ship counts 3 and 8.
    ASSERT_TRUE(Stub.Script(QStringLiteral("structops/structures"), 200,
                            {{"result", 0},
                             {"participating", QJsonArray{"XXSLM00001B000000007", "XXSLM00003B000000021"}},
                             {"statistics", QJsonObject{{"structures", QJsonArray{stats("XXSLM00003B000000021", 4),
                                                                                  stats("XXSLM00001B000000007", 4),
                                                                                  stats("NLUNKNOWN", 1)}},
                                                        {"uniqueShipsThisMonth", 3},
                                                        {"uniqueShipsLastMonth", 8}}}}));
    Store(u"ShipName", QStringLiteral("Zeemeeuw"));
    Panel->ActivateFromSettings();
    // The statistics arrive asynchronously, so the test waits until all three rows are there.
    ASSERT_TRUE(QTest::qWaitFor([this]() { return Panel->StatsModel->rowCount() == 3; }, testsupport::PatientWaitMs));
    Panel->PageControl->setCurrentWidget(Panel->TabSheetStatistics);
    // The click lands 5 pixels into header section 1, sorting by requests: the entry with 1
    // request comes first, then the two with 4 ordered by name.
    QTest::mouseClick(Panel->ListViewStats->header()->viewport(), Qt::LeftButton, {},
                      QPoint(Panel->ListViewStats->header()->sectionViewportPosition(1) + 5, 5));
    QStringList names;
    for (int r = 0; r < 3; ++r) names << Panel->StatsModel->index(r, 0).data().toString();
    EXPECT_EQ(names, (QStringList{"NLUNKNOWN", "Harbour Bridge", "Millbrook Bridge"}))
        << "by requests, then by name; an identifier the network does not know stands for itself";
    EXPECT_EQ(Panel->ListViewStats->header()->sortIndicatorSection(), 1);
    EXPECT_EQ(Panel->LabelShips->text(), QStringLiteral("Unieke schepen: 3 (deze maand), 8 (vorige maand)"));
    EXPECT_EQ(Panel->LabelStructures->text(), QStringLiteral("Kunstwerken die meedoen: 2, unieke gepasseerd: 3"));
    shelltest::SaveScreenshot(Window.get(), QStringLiteral("zos-statistics"));
}

}  // namespace
