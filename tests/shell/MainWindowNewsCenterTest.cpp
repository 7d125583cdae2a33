// Help -> "Open news center..." in the running main window against the online services'
// stand-in: the window is there at once with its waiting page, however slow the service, and
// the page of the check replaces it in the same window.
#include "MainWindowScope.h"
#include "ServiceStub.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "base/registry/KvRegistry.h"
#include "base/web/KvWBContainer.h"
#include "online/FrmNewsCenter.h"
#include "online/FrmWizardStartup.h"
#include "shell/FrmMarivo6Main.h"

#include <KvLibNav6/KvAppReg.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QTest>
#include <QTextDocument>

namespace {

constexpr int32_t Root = AppRegRoot::Product;
const QString NewsPath = QStringLiteral("account/news");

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
