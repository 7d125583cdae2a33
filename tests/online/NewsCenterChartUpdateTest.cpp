// The news centre's "chartupdate" link on the demo environment against the services
// stand-in: the newer edition the account names for an installed set is fetched with
// progress into the chart-manager program's update folder before the chart update runs;
// Cancel and a damaged transfer leave nothing there and run nothing.
#include "online/FrmNewsCenter.h"
#include "online/FrmNewsCenterChartFetch.h"

#include "ServiceStub.h"
#include "TestSupport.h"
#include "base/charts/KvOnlineServices.h"
#include "base/registry/KvRegistry.h"
#include "base/web/KvWBContainer.h"
#include "tests/navenv/NavEnvFixture.h"
#include "tests/shell/ShellTestSupport.h"

#include <KvLibNav6/KvAppReg.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace {

const QString Chart = QStringLiteral(MARIVO_TESTDATA_DIR_STR "/charts/bsb/NZ61401.KAP");

// Each test gets a stub service whose file folder holds the chart, an empty update folder, an
// installed edition 2 and a login whose record names edition 3, so exactly one set is pending when
// a test body starts.
class NewsCenterChartUpdate : public NavEnvFixture {
protected:
    void SetUp() override {
        NavEnvFixture::SetUp();
        // The stand-in serves the account's "Vecht" file from here: a real chart under its name.
        FFiles = testsupport::MakeTempDir(QStringLiteral("chartupdatefiles"));
        // The stub answers downloads of the record's file from this copy, so a good fetch yields a
        // file the same size as the chart.
        ASSERT_TRUE(QFile::copy(Chart, FFiles + "/VELM0001.KAP"));
        qputenv("MARIVO_STUB_FILES", FFiles.toUtf8());
        FUpdates = testsupport::MakeTempDir(QStringLiteral("chartupdatefolder"));
        qputenv("KORVANE_UPDATE_DIR", FUpdates.toUtf8());
        servicestub::RegisterStandardHandlers(FStub, testsupport::SourcePath("tools/servicestub/fixtures"));
        ASSERT_TRUE(FStub.Listen());
        int32_t err = 0;
        // The services address is written before Make(), so the environment built below talks to
        // this stub's port.
        RegWriteString(GetAppReg(), AppRegRoot::Product, "Services", RegName(u"BaseURL"),
                       QStringLiteral("http://127.0.0.1:%1").arg(FStub.Port()), err);
        // The set is installed before Make(), so the environment finds edition 2 in its charts
        // folder when it starts.
        InstallEdition2();
        Env = Make();
        ASSERT_TRUE(Env && Env->OnlineService && Env->ObjectUpdateManager);
        // Both chart-manager flag bits are set. In the window test's link table, flag value 2 lets
        // chartupdate run and 1 does not.
        Env->ChartManagerProgramFlags = 3;
        LogInWithRecord();
        // Auto-answering the news centre's prompter keeps modal questions from blocking the test.
        // The previous prompter is kept and restored in TearDown.
        FOldNews = TFormNewsCenter::SetPrompter([](TFormNewsCenter &) { return 0; });
    }
    void TearDown() override {
        TFormNewsCenter::SetPrompter(std::move(FOldNews));
        // Clearing the fetch observer keeps a test's lambda, which captures that test's locals,
        // from firing in a later test.
        TFormChartUpdateFetch::SetObserver(nullptr);
        // The environment is dropped before the variables are unset, while its folders are still
        // the ones this test set up.
        Env.reset();
        qunsetenv("MARIVO_STUB_FILES");
        qunsetenv("KORVANE_UPDATE_DIR");
        NavEnvFixture::TearDown();
    }

    // Edition 2 of the account's "Vecht" set in the demo's charts folder (the service has 3).
    void InstallEdition2() {
        const QString set = FData + "/Charts/Vecht";
        QDir().mkpath(set);
        QFile::copy(Chart, set + "/VELM0001.KAP");
        // Product 5001 with module mask 1 and edition 2 is matched by the login record's
        // productNumber 5001, modules 1 and edition 3, and that gap of one edition is what makes
        // the set pending.
        const QJsonObject manifest{
            {"format", 1},
            {"product", QJsonObject{{"number", 5001}, {"code", "DEMO"}, {"title", "Demo charts"}}},
            {"set", QJsonObject{{"number", 0}, {"code", "VE"}, {"title", "Vecht"}}},
            {"moduleMask", 1},
            {"edition", 2},
            {"charts", QJsonArray{QJsonObject{{"file", "VELM0001.KAP"}}}}};
        QFile f(set + "/chartset.json");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(manifest).toJson());
    }

    // The account knows the set as installed: its next login answers the set's record.
    void ScriptLoginWithRecord() {
        // The listed file size is the real chart's size. A download of that size matches the
        // record, and any other length does not.
        const QJsonObject record{{"name", "Vecht"}, {"productName", "Demo charts"}, {"folder", "Vecht"},
                                 {"productFolder", "DemoCharts"}, {"productNumber", 5001}, {"modules", 1},
                                 {"edition", 3}, {"result", 0},
                                 {"files", QJsonArray{QJsonObject{{"name", "VELM0001.KAP"},
                                                                  {"size", double(QFileInfo(Chart).size())},
                                                                  {"time", 1700000000}}}}};
        FStub.Script("account/login", servicestub::TStubReply::Json(
                                          {{"result", 0}, {"chartsets", QJsonArray{}}, {"records", QJsonArray{record}}}));
    }

    void LogInWithRecord() {
        ScriptLoginWithRecord();
        int32_t err = 0;
        MRCChartCheckSetLogin(Env->OnlineService, "zeiler@example.nl", QStringLiteral("a&b = é"), false, err);
        // The login answers asynchronously. The wait ends once the record can be found by product
        // 5001 and module 1, the same keys the installed manifest carries.
        ASSERT_TRUE(QTest::qWaitFor([&] { return Env->OnlineService->FindChartSetRecord(5001, 1) != nullptr; },
                                    testsupport::PatientWaitMs));
    }

    std::unique_ptr<TFormNewsCenter> Window() {
        // OnChartUpdate and Inform are replaced by recorders, so the test sees in Calls whether
        // the update ran or which message was shown, in order.
        auto w = std::make_unique<TFormNewsCenter>(*Env, false, true);
        w->OnChartUpdate = [this] { Calls << "chart update"; };
        w->Inform = [this](const QString &t) { Calls << "inform: " + t; };
        return w;
    }

    QStringList UpdateFolder() const {
        // Hidden entries are included so that leftover partial files from a cancelled or rejected
        // fetch would also show up.
        return QDir(FUpdates).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    servicestub::TServiceStub FStub;
    std::unique_ptr<TMarivoNavEnv> Env;
    QString FFiles, FUpdates;
    QStringList Calls;

private:
    TFormNewsCenter::TPrompter FOldNews;
};

}  // namespace

TEST_F(NewsCenterChartUpdate, TheLinkFetchesTheNewerEditionWithProgressThenRunsTheUpdate) {
    // Exactly one set is pending before the link is used: edition 2 installed against edition 3 on
    // the account.
    ASSERT_EQ(TChartUpdateFetch::PendingSets(Env->ObjectUpdateManager, Env->ChartManager).size(), 1);
    auto w = Window();
    int shownAt = -1, endedAt = -1;
    // The observer runs when the fetch dialog appears. It reads the bar at start and hooks
    // accepted to read it again when the transfer ends.
    TFormChartUpdateFetch::SetObserver([&](TFormChartUpdateFetch &form) {
        shownAt = form.ProgressBar->value();
        shelltest::SaveScreenshot(&form, QStringLiteral("ChartUpdateFetch"));
        QObject::connect(&form, &QDialog::accepted, [&] { endedAt = form.ProgressBar->value(); });
    });
    // The fetch and the chart update both finish inside this call, so the checks below need no
    // waiting.
    w->Browser->HandleLinkClick(QUrl("chartupdate"));
    EXPECT_EQ(Calls, QStringList{"chart update"});
    EXPECT_EQ(shownAt, 0);
    EXPECT_EQ(endedAt, 100);
    // Only the set's folder is in the update folder, holding the fetched chart and a manifest
    // rewritten for edition 3.
    EXPECT_EQ(UpdateFolder(), QStringList{"Vecht"});
    EXPECT_EQ(QFileInfo(FUpdates + "/Vecht/VELM0001.KAP").size(), QFileInfo(Chart).size());
    QFile manifest(FUpdates + "/Vecht/chartset.json");
    ASSERT_TRUE(manifest.open(QIODevice::ReadOnly));
    const QJsonObject m = QJsonDocument::fromJson(manifest.readAll()).object();
    EXPECT_EQ(m.value("edition").toInt(), 3);
    EXPECT_EQ(m.value("set").toObject().value("code").toString(), QStringLiteral("VE"));
}

TEST_F(NewsCenterChartUpdate, CancelAndADamagedTransferLeaveNothingAndRunNothing) {
    auto w = Window();
    servicestub::TStubReply hang;
    // A hanging reply keeps the download open indefinitely, so the only way out is the Cancel the
    // observer clicks as soon as the dialog shows.
    hang.Hang = true;
    FStub.Script("account/download", hang);
    TFormChartUpdateFetch::SetObserver([](TFormChartUpdateFetch &form) {
        QTest::mouseClick(form.ButtonCancel, Qt::LeftButton);
    });
    w->Browser->HandleLinkClick(QUrl("chartupdate"));
    // After Cancel, the chart update does not run, no message is shown, and nothing stays in the
    // update folder.
    EXPECT_TRUE(Calls.isEmpty());
    EXPECT_TRUE(UpdateFolder().isEmpty());

    // Without an observer the dialog runs on its own until the transfer ends.
    TFormChartUpdateFetch::SetObserver(nullptr);
    servicestub::TStubReply shortBody;
    shortBody.ContentType = "application/octet-stream";
    // These 11 bytes don't match the size the login record lists for the file. The fetch has to
    // report damage and delete what it wrote, and the update must not run.
    shortBody.Body = "not a chart";
    FStub.Script("account/download", shortBody);
    w->Browser->HandleLinkClick(QUrl("chartupdate"));
    EXPECT_EQ(Calls, QStringList{"inform: The downloaded update is damaged or incomplete and was deleted. Please try again later."});
    EXPECT_TRUE(UpdateFolder().isEmpty());
}

// "Update all" with the newer edition listed (above the size updated by itself): the edition
// is fetched into the update folder before the chart update runs, as the link does, so the
// update installs it and the next check no longer lists it.
TEST_F(NewsCenterChartUpdate, UpdateAllFetchesTheListedNewerEditionBeforeTheUpdateRuns) {
    // With a threshold of 0 the pending edition is listed rather than installed automatically,
    // which enables Update all.
    Env->ChartAutoUpdateThreshold = 0;
    auto w = Window();
    ScriptLoginWithRecord();  // for the check's own login
    w->StartCheck(false, true);
    // The check runs through the event loop, and the wait ends when its cycle is over.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->IsChecking(); }, testsupport::PatientWaitMs));
    ASSERT_TRUE(w->ButtonUpdateAll->isEnabled()) << "the newer edition is listed";
    // The click performs the same fetch as the link before OnChartUpdate, so the fetched set is in
    // place when the update starts.
    QTest::mouseClick(w->ButtonUpdateAll, Qt::LeftButton);
    EXPECT_EQ(Calls, QStringList{"chart update"});
    EXPECT_EQ(UpdateFolder(), QStringList{"Vecht"}) << "fetched for the update to install";
    EXPECT_EQ(QFileInfo(FUpdates + "/Vecht/VELM0001.KAP").size(), QFileInfo(Chart).size());
}
