// Help -> "Open news center..." in the running main window against the online services'
// stand-in: the window is there at once with its waiting page, however slow the service, and
// the page of the check replaces it in the same window; a help page the service lists newer
// than the installed one is offered, and once its "Update" has run the update program the next
// check offers it no more.
#include "MainWindowScope.h"
#include "ServiceStub.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "base/registry/KvRegistry.h"
#include "base/texts/KvLanguage.h"
#include "base/web/KvWBContainer.h"
#include "online/FrmNewsCenter.h"
#include "online/FrmWizardStartup.h"
#include "shell/FrmMarivo6Main.h"

#include <KvLibNav6/KvAppReg.h>
#include <KvLibNav6/KvLanguage.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>

namespace {

constexpr int32_t Root = AppRegRoot::Product;
const QString NewsPath = QStringLiteral("account/news");
const QString HelpItem = QStringLiteral("Help function update available");

bool WriteAll(const QString &file, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray ReadAll(const QString &file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class MainWindowNewsCenter : public shelltest::TMainWindowTest {
protected:
    MainWindowNewsCenter() : TMainWindowTest(QStringLiteral("newscenter"), mrNo) {
        // A new user is offered the start-up wizard: declined here.
        CancelDialog<TFormWizardStartup>();
        Prompt<TFormNewsCenter>([this](TFormNewsCenter &) {
            ++ModalShows;
            return int(QDialog::Rejected);
        });
    }
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(TMainWindowTest::SetUp());
        servicestub::RegisterStandardHandlers(Stub, testsupport::SourcePath(QStringLiteral("tools/servicestub/fixtures")));
        ASSERT_TRUE(Stub.Listen());
        int32_t err = 0;
        RegWriteString(GetAppReg(), Root, QStringLiteral("Services"), RegName(u"BaseURL"),
                       QStringLiteral("http://127.0.0.1:%1").arg(Stub.Port()), err);
        ASSERT_EQ(err, 0);
    }
    void TearDown() override {
        TMainWindowTest::TearDown();
        Stub.Close();
        qunsetenv("KORVANE_UPDATE_DIR");
    }
    static QString Title(TFormNewsCenter &news) {
        return news.Browser->document()->metaInformation(QTextDocument::DocumentTitle);
    }

    servicestub::TServiceStub Stub;
    int ModalShows = 0;
};

}  // namespace

TEST_F(MainWindowNewsCenter, TheWindowIsThereAtOnceWithItsWaitingPageAndTakesThePageOfTheCheck) {
    TFormMarivo6Main &main = MakeRunning();
    Stub.Hold(NewsPath);
    QAction *entry = main.MenuItem("MenuItemHelpNewsCenter");
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->isVisible() && entry->isEnabled());
    entry->trigger();

    TFormNewsCenter *news = TFormNewsCenter::Current();
    ASSERT_NE(news, nullptr);
    EXPECT_TRUE(news->isVisible()) << "shown with the click, before the service answers";
    EXPECT_TRUE(news->IsChecking());
    EXPECT_EQ(Title(*news), QStringLiteral("Loading News"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(news, testsupport::PatientWaitMs));
    // The waiting picture in the middle of the page.
    const QImage waiting = news->Browser->viewport()->grab().toImage();
    EXPECT_GT(shelltest::DrawnPixels(waiting.copy(waiting.rect().adjusted(waiting.width() / 3, 0, -waiting.width() / 3,
                                                                          -waiting.height() / 2))),
              50)
        << "the waiting picture";
    shelltest::SaveScreenshot(news, QStringLiteral("NewsCenterWaiting"));

    ASSERT_TRUE(QTest::qWaitFor([&] { return Stub.RequestsOf(NewsPath).size() == 1; }, testsupport::PatientWaitMs))
        << "the check asks the service";
    EXPECT_TRUE(news->IsChecking()) << "the answer is held";
    Stub.Release(NewsPath);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !news->IsChecking(); }, testsupport::PatientWaitMs));
    QCoreApplication::processEvents();
    EXPECT_EQ(TFormNewsCenter::Current(), news) << "the same window";
    EXPECT_TRUE(news->isVisible());
    EXPECT_EQ(ModalShows, 0) << "not shown a second time";
    EXPECT_NE(Title(*news), QStringLiteral("Loading News"));
    EXPECT_TRUE(news->Page().contains(QStringLiteral("Winter lock hours published")));
    EXPECT_TRUE(news->Browser->toPlainText().contains(QStringLiteral("Winter lock hours published")))
        << news->Browser->toPlainText().toStdString();
    shelltest::SaveScreenshot(news, QStringLiteral("NewsCenterAfterCheck"));
}

// The service lists the English help's page newer than the one installed in the data folder,
// where the program reads help and the update program installs it; a help package with that
// page waits for the update program. The news centre offers the help update; its "Update" runs
// the update program, and the check that follows offers it no more.
TEST_F(MainWindowNewsCenter, AHelpPageNewerThanTheInstalledOneIsOfferedUntilItsUpdateRan) {
    const QString lang = LanguageToLanguageIDA(KvLang::English);
    const QString installed = Options.DataFolder + QStringLiteral("/Help/") + lang + QStringLiteral("/index.html");
    ASSERT_TRUE(WriteAll(installed, "<html><head><title>Help old</title></head><body>Help old</body></html>"));
    const QByteArray fresh = "<html><head><title>Help new</title></head><body>The newest help</body></html>";
    const QString updates = testsupport::MakeTempDir(QStringLiteral("newscenter-help-updates"));
    qputenv("KORVANE_UPDATE_DIR", QFile::encodeName(updates));
    const QJsonObject manifest{
        {QStringLiteral("kind"), QStringLiteral("help")},
        {QStringLiteral("version"), QStringLiteral("1.0.0.1")},
        {QStringLiteral("files"),
         QJsonArray{QJsonObject{{QStringLiteral("name"), lang + QStringLiteral("/index.html")},
                                {QStringLiteral("sha256"), QString::fromLatin1(QCryptographicHash::hash(
                                                               fresh, QCryptographicHash::Sha256).toHex())}}}}};
    ASSERT_TRUE(WriteAll(updates + QStringLiteral("/help/") + lang + QStringLiteral("/index.html"), fresh));
    ASSERT_TRUE(WriteAll(updates + QStringLiteral("/help/package.json"), QJsonDocument(manifest).toJson()));
    // Published yesterday, with the new page's size.
    const qint64 published = QDateTime::currentSecsSinceEpoch() - 86400;
    Stub.SetHandler(NewsPath, [published, size = fresh.size()](const servicestub::TStubRequest &) {
        return servicestub::TStubReply::Json(
            {{QStringLiteral("result"), 0},
             {QStringLiteral("news"), QJsonArray()},
             {QStringLiteral("files"), QJsonArray{QJsonObject{{QStringLiteral("path"), QStringLiteral("index.html")},
                                                               {QStringLiteral("time"), published},
                                                               {QStringLiteral("size"), size}}}}});
    });

    MakeRunning();
    ChooseMenuItem("MenuItemHelpNewsCenter");
    TFormNewsCenter *news = TFormNewsCenter::Current();
    ASSERT_NE(news, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !news->IsChecking(); }, testsupport::PatientWaitMs));
    QCoreApplication::processEvents();
    EXPECT_TRUE(news->Page().contains(HelpItem)) << news->Page().toStdString();
    EXPECT_TRUE(news->Browser->toPlainText().contains(HelpItem)) << news->Browser->toPlainText().toStdString();
    EXPECT_TRUE(news->ButtonUpdateAll->isEnabled());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(news, testsupport::PatientWaitMs));
    shelltest::SaveScreenshot(news, QStringLiteral("NewsCenterHelpUpdate"));

    const qsizetype checks = Stub.RequestsOf(NewsPath).size();
    shelltest::ClickLink(news->Browser, QStringLiteral("helpupdate"));
    EXPECT_EQ(ReadAll(installed), fresh) << "the update program installed the page";
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Stub.RequestsOf(NewsPath).size() > checks && !news->IsChecking(); },
                                testsupport::PatientWaitMs))
        << "the update ends with a new check";
    QCoreApplication::processEvents();
    EXPECT_EQ(TFormNewsCenter::Current(), news);
    EXPECT_FALSE(news->Page().contains(HelpItem)) << news->Page().toStdString();
    EXPECT_FALSE(news->Browser->toPlainText().contains(HelpItem));
}
