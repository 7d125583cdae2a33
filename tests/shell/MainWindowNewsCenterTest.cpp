// Help -> "Open news center..." in the running main window against the online services'
// stand-in: the window is there at once with its waiting page, however slow the service, and
// the page of the check replaces it in the same window; the help the service lists, missing or
// newer than the installed one, is offered, its "Update" runs the update program, which installs
// it from the service (or from a help package waiting for it), and the next check offers it no
// more. An update that cannot be done says why and leaves the installed help as it was.
#include "MainWindowScope.h"
#include "OwnSerialLine.h"
#include "ServiceStub.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "base/registry/KvRegistry.h"
#include "base/texts/KvLanguage.h"
#include "base/web/KvWBContainer.h"
#include "online/FrmNewsCenter.h"
#include "online/FrmWizardStartup.h"
#include "shell/FrmMarivo6Main.h"
#include "shell/FrmMsgWaiting.h"
#include "base/dialogs/KvMsgBox.h"
#include "base/files/KvFiles.h"
#include "navenv/MarivoNavEnv.h"

#include <KvLibNav6/KvAppReg.h>
#include <KvLibNav6/KvDevices.h>
#include <KvLibNav6/KvLanguage.h>
#include <KvLibNav6/KvNavBoat.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QCryptographicHash>
#include <QDateTime>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QWindow>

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
    QString HelpFolder() const { return Options.DataFolder + QStringLiteral("/Help"); }
    static QString FixtureHelp(const QString &page) {
        return testsupport::SourcePath(QStringLiteral("tools/servicestub/fixtures/help/en/") + page);
    }
    // The checks of the news centre; the update program asks for the list too, without the
    // program's version.
    qsizetype Checks() const {
        qsizetype n = 0;
        for (const servicestub::TStubRequest &r : Stub.RequestsOf(NewsPath)) n += r.Fields.contains(QStringLiteral("version"));
        return n;
    }
    // Help -> "Open news center...", its first check done.
    TFormNewsCenter *OpenNewsCenter() {
        ChooseMenuItem("MenuItemHelpNewsCenter");
        TFormNewsCenter *news = TFormNewsCenter::Current();
        EXPECT_NE(news, nullptr);
        if (!news || !QTest::qWaitFor([&] { return !news->IsChecking(); }, testsupport::PatientWaitMs)) return nullptr;
        QCoreApplication::processEvents();
        return news;
    }
    // The help item's "Update" clicked; true once the check it ends with has built its page.
    bool UpdateHelpAndCheckAgain(TFormNewsCenter &news) {
        const qsizetype checks = Checks();
        shelltest::ClickLink(news.Browser, QStringLiteral("helpupdate"));
        const bool checked =
            QTest::qWaitFor([&] { return Checks() > checks && !news.IsChecking(); }, testsupport::PatientWaitMs);
        QCoreApplication::processEvents();
        return checked;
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

    ASSERT_TRUE(UpdateHelpAndCheckAgain(*news)) << "the update ends with a new check";
    EXPECT_EQ(ReadAll(installed), fresh) << "the update program installed the page";
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
    EXPECT_TRUE(Stub.RequestsOf(QStringLiteral("help/file")).isEmpty()) << "the waiting package was taken";
    EXPECT_EQ(TFormNewsCenter::Current(), news);
    EXPECT_FALSE(news->Page().contains(HelpItem)) << news->Page().toStdString();
    EXPECT_FALSE(news->Browser->toPlainText().contains(HelpItem));
}

// As in the README's run: the demo data comes without help and no package waits; the stand-in
// lists its English help. "Update" fetches every page the service lists into the data folder's
// help, and the next check offers nothing of it.
TEST_F(MainWindowNewsCenter, TheHelpTheServiceListsIsInstalledByItsUpdateAndNotOfferedAgain) {
    qputenv("KORVANE_UPDATE_DIR", QFile::encodeName(testsupport::MakeTempDir(QStringLiteral("newscenter-no-packages"))));
    ASSERT_FALSE(QFileInfo::exists(HelpFolder()));
    MakeRunning();
    TFormNewsCenter *news = OpenNewsCenter();
    ASSERT_NE(news, nullptr);
    EXPECT_TRUE(news->Page().contains(HelpItem)) << news->Page().toStdString();

    ASSERT_TRUE(UpdateHelpAndCheckAgain(*news)) << "the update ends with a new check";
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
    const QStringList pages{QStringLiteral("index.html"), QStringLiteral("topics/routes.html")};
    for (const QString &page : pages) {
        EXPECT_FALSE(ReadAll(FixtureHelp(page)).isEmpty()) << page.toStdString();
        EXPECT_EQ(ReadAll(HelpFolder() + QStringLiteral("/en/") + page), ReadAll(FixtureHelp(page))) << page.toStdString();
    }
    EXPECT_EQ(Stub.RequestsOf(QStringLiteral("help/file")).size(), pages.size()) << "each page fetched once";
    EXPECT_FALSE(QFileInfo::exists(HelpFolder() + QStringLiteral(".download"))) << "nothing of the fetch is left";
    EXPECT_EQ(TFormNewsCenter::Current(), news);
    EXPECT_FALSE(news->Page().contains(HelpItem)) << news->Page().toStdString();
    EXPECT_FALSE(news->Browser->toPlainText().contains(HelpItem));
    shelltest::SaveScreenshot(news, QStringLiteral("NewsCenterAfterHelpUpdate"));
}

// The service's answers are taken only as what help can be: each refusal is told with its
// reason, the installed help stays as it was, nothing lands outside it, and the next check
// still offers the update. Last, the service gone.
TEST_F(MainWindowNewsCenter, AHelpUpdateThatCannotBeDoneSaysWhyAndLeavesTheHelpAsItWas) {
    qputenv("KORVANE_UPDATE_DIR", QFile::encodeName(testsupport::MakeTempDir(QStringLiteral("newscenter-no-packages"))));
    const QString installed = HelpFolder() + QStringLiteral("/en/index.html");
    ASSERT_TRUE(WriteAll(installed, "<html><body>Help old</body></html>"));
    const qint64 indexSize = QFileInfo(FixtureHelp(QStringLiteral("index.html"))).size();
    const auto list = [](const QString &path, double size) {
        QJsonArray files;
        if (!path.isEmpty())
            files.append(QJsonObject{{QStringLiteral("path"), path}, {QStringLiteral("time"), 1733011200}, {QStringLiteral("size"), size}});
        return servicestub::TStubReply::Json({{QStringLiteral("result"), 0}, {QStringLiteral("files"), files}});
    };
    servicestub::TStubReply shortPage;
    shortPage.ContentType = "application/octet-stream";
    shortPage.Body = "<html>";
    servicestub::TStubReply silent;
    silent.Hang = true;
    servicestub::TStubReply brokenOff = shortPage;
    brokenOff.DeclaredLength = indexSize;
    const QString file = QStringLiteral("help/file");
    const struct {
        const char *name;
        QString path;
        servicestub::TStubReply reply;
        QString why;
    } cases[] = {
        {"a page cut short", file, shortPage,
         QStringLiteral("the help file \"index.html\" came with 6 bytes of the %1 bytes listed for it.").arg(indexSize)},
        {"a page without end", file, servicestub::TStubReply::Flood({}, -1, -1, "application/octet-stream"),
         QStringLiteral("the help file \"index.html\" came with more than the %1 bytes listed for it.").arg(indexSize)},
        {"a page the service has not", file, servicestub::TStubReply::Failure(404, QStringLiteral("No such help file")),
         QStringLiteral("the help file \"index.html\": the online services answered with status 404 (No such help file).")},
        {"a service that stays silent", file, silent, QStringLiteral("sent nothing for 10 seconds.")},
        {"a page broken off after its head", file, brokenOff,
         QStringLiteral("the help file \"index.html\": the online services at http://127.0.0.1:%1 broke off their answer")
             .arg(Stub.Port())},
        {"a page that trickles a byte a second", file,
         servicestub::TStubReply::Trickle(servicestub::TStubReply::File(FixtureHelp(QStringLiteral("index.html")), {})),
         QStringLiteral("bytes in 10 seconds, slower than the least 256 bytes a second.")},
        {"a page above the help", NewsPath, list(QStringLiteral("../outside.html"), 5),
         QStringLiteral("the online services list the help file \"../outside.html\", which points outside the help.")},
        {"a page anywhere on the disk", NewsPath, list(QStringLiteral("/tmp/outside.html"), 5),
         QStringLiteral("the online services list the help file \"/tmp/outside.html\", which points outside the help.")},
        {"a page larger than help is", NewsPath, list(QStringLiteral("index.html"), 1e12),
         QStringLiteral("the online services list more than 512 MB of help, more than help has.")},
        {"no page at all", NewsPath, list(QString(), 0),
         QStringLiteral("the online services offer no help in this language (en).")},
        {"the list refused", NewsPath, servicestub::TStubReply::Failure(503, QStringLiteral("Busy")),
         QStringLiteral("the online services answered with status 503 (Busy).")},
    };
    MakeRunning();
    TFormNewsCenter *news = OpenNewsCenter();
    ASSERT_NE(news, nullptr);
    const auto expectUnchanged = [&] {
        EXPECT_EQ(ReadAll(installed), QByteArray("<html><body>Help old</body></html>"));
        EXPECT_EQ(QDir(HelpFolder() + QStringLiteral("/en")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("index.html")});
        for (const QString &outside : {Options.DataFolder + QStringLiteral("/outside.html"), QStringLiteral("/tmp/outside.html"),
                                       HelpFolder() + QStringLiteral(".download")})
            EXPECT_FALSE(QFileInfo::exists(outside)) << outside.toStdString();
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Messages.clear();
        Stub.Script(c.path, c.reply);
        ASSERT_TRUE(UpdateHelpAndCheckAgain(*news));
        ASSERT_EQ(Messages.size(), 1) << Messages.join(u'\n').toStdString();
        EXPECT_TRUE(Messages[0].contains(QStringLiteral("refused an update")) &&
                    Messages[0].contains(QStringLiteral("The help was not updated: ")) && Messages[0].contains(c.why))
            << Messages[0].toStdString();
        expectUnchanged();
        EXPECT_TRUE(news->Page().contains(HelpItem)) << "still offered";
    }
    shelltest::SaveScreenshot(news, QStringLiteral("NewsCenterHelpUpdateRefused"));

    SCOPED_TRACE("the service gone");
    Messages.clear();
    const quint16 port = Stub.Port();
    Stub.Close();
    shelltest::ClickLink(news->Browser, QStringLiteral("helpupdate"));
    ASSERT_EQ(Messages.size(), 1) << Messages.join(u'\n').toStdString();
    EXPECT_TRUE(Messages[0].contains(
        QStringLiteral("The help was not updated: the online services at http://127.0.0.1:%1 could not be reached").arg(port)))
        << Messages[0].toStdString();
    expectUnchanged();
}

// A link that trickles the help a byte a second would keep the update, with navigation stopped
// and the charts released, going for hours: the waiting box's Cancel stops the update program,
// the user reads that it was cancelled, as information and of the help only, and the help is as
// it was.
TEST_F(MainWindowNewsCenter, AHelpUpdateThatTricklesIsCancelledFromItsWaitingBoxAndLeavesTheHelpAsItWas) {
    qputenv("KORVANE_UPDATE_DIR", QFile::encodeName(testsupport::MakeTempDir(QStringLiteral("newscenter-no-packages"))));
    const QString installed = HelpFolder() + QStringLiteral("/en/index.html");
    ASSERT_TRUE(WriteAll(installed, "<html><body>Help old</body></html>"));
    QStringList titles;
    UseMessageBoxes([&](TMessageForm &form) {
        Messages << form.MessageLabel()->text();
        titles << form.windowTitle();
        return Answer;
    });
    MakeRunning();
    TFormNewsCenter *news = OpenNewsCenter();
    ASSERT_NE(news, nullptr);
    Messages.clear();
    titles.clear();
    Stub.SetTrickle(QStringLiteral("help/file"), true);
    bool cancelShown = false;
    const QMetaObject::Connection cancel =
        QObject::connect(&Stub, &servicestub::TServiceStub::RequestAnswered, news, [&](const QString &path) {
            if (path != QLatin1String("help/file")) return;
            TFormMsgWaiting *waiting = shelltest::ShownWaitingBox();
            cancelShown = waiting && waiting->ButtonCancel->isVisible() && waiting->ButtonCancel->isEnabled();
            if (!cancelShown) return;
            shelltest::SaveScreenshot(waiting, QStringLiteral("HelpUpdateWaitingWithCancel"));
            QTest::mouseClick(waiting->ButtonCancel, Qt::LeftButton);
        });
    ASSERT_TRUE(UpdateHelpAndCheckAgain(*news));
    QObject::disconnect(cancel);
    EXPECT_TRUE(cancelShown) << "the waiting box offers Cancel";
    EXPECT_FALSE(CompanionProgramRunning(UpdateProgramProductGUID)) << "the update program ended";
    EXPECT_EQ(shelltest::ShownWaitingBox(), nullptr);
    ASSERT_EQ(Messages.size(), 1) << Messages.join(u'\n').toStdString();
    EXPECT_EQ(titles, QStringList{MsgDlgTypeTitle(mtInformation)}) << "a cancel is no error";
    EXPECT_TRUE(Messages[0].startsWith(QStringLiteral("Korvane Update Service was cancelled.\n\nThe help was not updated: ")) &&
                Messages[0].contains(QStringLiteral("the update was stopped before it ended. The installed help is unchanged.")))
        << Messages[0].toStdString();
    EXPECT_FALSE(Messages[0].contains(QStringLiteral("waterway network"))) << "only the help was updated";
    EXPECT_EQ(ReadAll(installed), QByteArray("<html><body>Help old</body></html>"));
    EXPECT_FALSE(QFileInfo::exists(HelpFolder() + QStringLiteral(".download")));
    EXPECT_TRUE(news->Page().contains(HelpItem)) << "still offered";
}

// The program ends while the update program trickles on, with the ship navigating (the update
// stopped navigation for its run): the close does not wait for the update. The update program
// is stopped, the program closes in order without a question, and the next start tells what
// was stopped, once, and navigates again, as after any end while navigating. A kill of the
// program leaves the note of the run as it was while the update ran: the next start says what
// it knows of that end, which is not what the update program said.
TEST_F(MainWindowNewsCenter, AnEndDuringAHelpUpdateStopsItAndTheNextStartTellsItAndNavigatesAgain) {
    qputenv("KORVANE_UPDATE_DIR", QFile::encodeName(testsupport::MakeTempDir(QStringLiteral("newscenter-no-packages"))));
    const QString installed = HelpFolder() + QStringLiteral("/en/index.html");
    ASSERT_TRUE(WriteAll(installed, "<html><body>Help old</body></html>"));
    const QString stopped = QStringLiteral("ended while Korvane Update Service was running");
    const QString said = QStringLiteral("the update was stopped before it ended. The installed help is unchanged.");
    const QString crashed = QStringLiteral(
        "did not end in order while Korvane Update Service was running. Korvane Update Service was ended with it "
        "unless it had finished by then.");
    const struct {
        const char *name;
        std::function<void(TFormMarivo6Main &)> end;
        bool killed;  // the note of the run left as the update program ran
    } cases[] = {
        {"the termination signal", [](TFormMarivo6Main &main) { main.CloseOnRequest(); }, false},
        // What the window system's close of the window comes to (BlockedWindowClose).
        {"the window's close", [](TFormMarivo6Main &main) { main.close(); }, false},
        {"a kill", [](TFormMarivo6Main &main) { main.CloseOnRequest(); }, true},
    };
    // The GPS on the test's own serial line, the receiver sailing: the connection open at an
    // end is opened again at the next start.
    shelltest::TOwnSerialLine line(QStringLiteral("newscenter-end-navigating"));
    ASSERT_TRUE(line.Opened());
    shelltest::TSailingReceiver receiver(line.Line);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TFormMarivo6Main &main = StartAgain();
        int32_t err = 0;
        main.NavEnv()->Boat->GetGPS()->SetPort(main.NavEnv()->DeviceManager->GetPort(0), err);
        ASSERT_EQ(err, 0);
        shelltest::UserAction(main, "ActionInstrumentsCommunication")->trigger();
        ASSERT_NE(main.NavEnv()->Boat->GetNavigationState(), 0) << "navigating";
        TFormNewsCenter *news = OpenNewsCenter();
        ASSERT_NE(news, nullptr);
        const QString note = main.NavEnv()->CompanionNoteFile();
        Messages.clear();
        Answer = mrYes;  // navigation stops for the update
        Stub.SetTrickle(QStringLiteral("help/file"), true);
        bool ended = false;
        QByteArray noteWhileRunning;
        QElapsedTimer closing;
        const QMetaObject::Connection end =
            QObject::connect(&Stub, &servicestub::TServiceStub::RequestAnswered, &main, [&](const QString &path) {
                if (path != QLatin1String("help/file") || ended) return;
                ended = true;
                noteWhileRunning = ReadAll(note);
                closing.start();
                c.end(main);
            });
        shelltest::ClickLink(news->Browser, QStringLiteral("helpupdate"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !main.isVisible(); }, testsupport::PatientWaitMs)) << "the program closed";
        std::printf("[ %s ] closed %lld ms after the end began\n", c.name, static_cast<long long>(closing.elapsed()));
        QObject::disconnect(end);
        EXPECT_TRUE(ended);
        EXPECT_FALSE(CompanionProgramRunning(UpdateProgramProductGUID)) << "the update program ended";
        ASSERT_EQ(Messages.size(), 1) << Messages.join(u'\n').toStdString();
        EXPECT_TRUE(Messages[0].contains(QStringLiteral("requires the communication to (temporary) be closed")))
            << "a closing program asks and tells nothing more: " << Messages[0].toStdString();
        EXPECT_EQ(RegReadIntegerDef(GetAppReg(), Root, QString(), RegName(u"ExecState"), -1), 0) << "closed in order";
        EXPECT_EQ(ReadAll(installed), QByteArray("<html><body>Help old</body></html>"));
        EXPECT_FALSE(QFileInfo::exists(HelpFolder() + QStringLiteral(".download")));
        if (c.killed) {
            // What the disk holds after a kill at the moment the close began.
            EXPECT_FALSE(noteWhileRunning.isEmpty()) << "noted while it ran";
            ASSERT_TRUE(WriteAll(note, noteWhileRunning));
        }

        SCOPED_TRACE("the next start");
        Stub.SetTrickle(QStringLiteral("help/file"), false);
        StartAgain();
        const QString told = shelltest::ShownNotice();
        if (c.killed)
            EXPECT_TRUE(told.contains(crashed) && !told.contains(said)) << told.toStdString();
        else
            EXPECT_TRUE(told.contains(stopped) && told.contains(said)) << told.toStdString();
        shelltest::CloseNotices();
        TMarivoNavEnv &env = *Main->NavEnv();
        EXPECT_NE(env.Boat->GetNavigationState(), 0) << "navigation resumed";
        EXPECT_FALSE(env.Boat->IsSimulating()) << "with the receiver";
        env.StopNavigation(QString(), true);
        StartAgain();
        QCoreApplication::processEvents();
        EXPECT_TRUE(shelltest::ShownNotice(0).isEmpty()) << "told once";
        EXPECT_EQ(Main->NavEnv()->Boat->GetNavigationState(), 0) << "stopped at the close before";
    }
}

// The help update installs the help of Dutch and German in their own folders and the English
// help for every other language. Each language's check compares that folder, so that after an
// Update in English the languages without help of their own (French first) offer nothing, and
// in every language the item is gone once its Update ran.
TEST_F(MainWindowNewsCenter, AfterItsUpdateNoLanguageOffersTheHelpAgain) {
    qputenv("KORVANE_UPDATE_DIR", QFile::encodeName(testsupport::MakeTempDir(QStringLiteral("newscenter-no-packages"))));
    const QString link = QStringLiteral("href=\"helpupdate\"");
    MakeRunning();
    TFormNewsCenter *news = OpenNewsCenter();
    ASSERT_NE(news, nullptr);
    ASSERT_TRUE(news->Page().contains(link));
    ASSERT_TRUE(UpdateHelpAndCheckAgain(*news));
    ASSERT_FALSE(news->Page().contains(link)) << news->Page().toStdString();
    news->close();
    const struct {
        int32_t language;
        const char *name;
        bool ownHelp;  // the English help's Update did not bring it
    } cases[] = {{KvLang::French, "French", false},  {KvLang::Spanish, "Spanish", false},
                 {KvLang::Italian, "Italian", false}, {KvLang::Danish, "Danish", false},
                 {KvLang::Swedish, "Swedish", false}, {KvLang::Dutch, "Dutch", true},
                 {KvLang::German, "German", true},    {KvLang::English, "English", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetCurrentLanguage(c.language);
        news = OpenNewsCenter();
        ASSERT_NE(news, nullptr);
        EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
        EXPECT_EQ(news->Page().contains(link), c.ownHelp) << news->Page().toStdString();
        if (news->Page().contains(link)) {
            ASSERT_TRUE(UpdateHelpAndCheckAgain(*news));
            EXPECT_FALSE(news->Page().contains(link)) << "gone after its Update";
        }
        news->close();
        Messages.clear();
    }
    SetCurrentLanguage(KvLang::English);
    EXPECT_TRUE(QFileInfo::exists(HelpFolder() + QStringLiteral("/nl/index.html")));
    EXPECT_TRUE(QFileInfo::exists(HelpFolder() + QStringLiteral("/de/index.html")));
    for (const char *other : {"fr", "es", "it", "da", "sv"})
        EXPECT_FALSE(QFileInfo::exists(HelpFolder() + QLatin1Char('/') + QLatin1String(other))) << other;
}

// The news centre opened from the Help menu belongs to the main window, and the update's
// waiting box, modal, to the news centre the skipper clicked "Update" in: each window manager
// keeps them above the window they block, which a click there would otherwise raise over them.
TEST_F(MainWindowNewsCenter, TheNewsCentreAndItsWaitingBoxBelongToTheWindowsTheyBlock) {
    qputenv("KORVANE_UPDATE_DIR", QFile::encodeName(testsupport::MakeTempDir(QStringLiteral("newscenter-owner"))));
    TFormMarivo6Main &main = MakeRunning();
    TFormNewsCenter *news = OpenNewsCenter();
    ASSERT_NE(news, nullptr);
    EXPECT_EQ(news->windowHandle()->transientParent(), main.windowHandle()) << "the news centre";
    Stub.SetTrickle(QStringLiteral("help/file"), true);
    // The floating Route explorer, which takes the keys when it shows, closed by the skipper.
    main.SetPanelVisible(QStringLiteral("DockablePanelNavInfo"), false);
    Flush();
    news->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == news; }, testsupport::PatientWaitMs))
        << "the skipper is in the news centre";
    bool seen = false;
    const QMetaObject::Connection cancel =
        QObject::connect(&Stub, &servicestub::TServiceStub::RequestAnswered, news, [&](const QString &path) {
            TFormMsgWaiting *waiting = shelltest::ShownWaitingBox();
            if (path != QLatin1String("help/file") || !waiting || seen) return;
            seen = true;
            EXPECT_TRUE(waiting->isModal());
            EXPECT_EQ(waiting->windowHandle()->transientParent(), news->windowHandle()) << "the waiting box";
            QTest::mouseClick(waiting->ButtonCancel, Qt::LeftButton);
        });
    ASSERT_TRUE(UpdateHelpAndCheckAgain(*news));
    QObject::disconnect(cancel);
    EXPECT_TRUE(seen) << "the update waited on the service";
}
