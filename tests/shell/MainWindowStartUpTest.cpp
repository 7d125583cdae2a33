// The whole start in this process: identity, crash check (and the update check it may lead
// to), main window, deferred start, message loop and the end of the run, on the demo data with
// the real core library.
#include "MainWindowScope.h"
#include "ShellTestSupport.h"
#include "SmallFileSystem.h"
#include "TestSupport.h"
#include "base/dialogs/KvMsgBox.h"
#include "base/files/KvFiles.h"
#include "base/kvlib/KvErrors.h"
#include "base/registry/KvRegistry.h"
#include "base/waypoints/KvWaypoints.h"
#include "online/FrmCheckUpdates.h"
#include "navenv/FrmLanguage.h"
#include "shell/FrmMarivo6Main.h"
#include "shell/FrmMsgCloseError.h"
#include "shell/FrmMsgDisclaimer.h"
#include "shell/KvAppInit.h"
#include "navenv/MarivoNavEnv.h"

#include <KvLibNav6/KvAppReg.h>
#include <KvLibNav6/KvErrorCodes.h>

#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <sys/stat.h>

namespace {

int StoredExecState() {
    return RegReadIntegerDef(GetAppReg(), AppRegRoot::Product, QString(), RegName(u"ExecState"), -1);
}

class MainWindowStartUp : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FStore.Opened());
        Options.DataFolder = shelltest::FreshDemoData(QStringLiteral("startup"));
        ASSERT_FALSE(Options.DataFolder.isEmpty());
        FOldPrompter = SetMsgBoxPrompter([this](TMessageForm &form) {
            Messages << form.MessageLabel()->text();
            return Answer;
        });
    }
    void TearDown() override {
        SetMsgBoxPrompter(std::move(FOldPrompter));
        SetApplicationTerminated(false);
        SetTerminatedByLibrary(false);
    }

    static void WhenReady(std::function<void(TFormMarivo6Main &)> act) { shelltest::WhenMainWindowReady(std::move(act)); }

    testsupport::TPrivateSettingsStore FStore;
    shelltest::TShellScope FShell;
    TStartOptions Options;
    QStringList Messages;
    int Answer = mrOk;

private:
    TMsgBoxPrompter FOldPrompter;
};

}  // namespace

TEST_F(MainWindowStartUp, CloseAsksOnceAndRecordsACleanEnd) {
    bool stillOpen = false;
    WhenReady([&](TFormMarivo6Main &main) {
        EXPECT_EQ(StoredExecState(), 1) << "a run is in progress";
        EXPECT_TRUE(main.isVisible());
        // The chart viewer takes the middle of the window; without it the title shows.
        if (main.LabelTitle)
            EXPECT_TRUE(main.LabelTitle->text().startsWith(QStringLiteral("Marivo Ostrel 6.")));
        else
            EXPECT_EQ(main.centralWidget()->objectName(), QStringLiteral("ViewerMain"));
        EXPECT_TRUE(main.windowTitle().startsWith(QStringLiteral("Marivo Ostrel")));
        shelltest::SaveScreenshot(&main, QStringLiteral("main-window"));
        Answer = mrNo;
        main.close();
        stillOpen = main.isVisible();
        Answer = mrYes;
        main.close();
    });
    EXPECT_EQ(StartUp(21, 3, 2024, Options), 0);
    EXPECT_TRUE(stillOpen) << "No keeps the program open";
    EXPECT_EQ(Messages, QStringList(2, QStringLiteral("Are you sure you want to close Marivo?")));
    EXPECT_EQ(StoredExecState(), 0);
    EXPECT_EQ(TFormMarivo6Main::Current(), nullptr);
}

TEST_F(MainWindowStartUp, TerminationRequestOfTheLibraryIsRecorded) {
    WhenReady([](TFormMarivo6Main &) { TerminationRequestCallback(); });
    EXPECT_EQ(StartUp(21, 3, 2024, Options), 0);
    EXPECT_TRUE(TerminatedByLibrary());
    EXPECT_EQ(StoredExecState(), 2);
    EXPECT_TRUE(Messages.isEmpty()) << "no close question";
}

// A termination signal read before the deferred start: the dialogs the start opens after it
// (the disclaimer, then the wizard of a new user) must not hold the close for ever.
TEST_F(MainWindowStartUp, ATerminationBeforeTheDeferredStartClosesWithoutWaitingForItsDialogs) {
    int32_t err = 0;
    RegWriteString(GetAppReg(), AppRegRoot::Product, QStringLiteral("Services"), RegName(u"BaseURL"),
                   QStringLiteral("http://127.0.0.1:9/"), err);
    ASSERT_EQ(err, 0);
    int wizards = 0;
    TMainDialogs dialogs = TFormMarivo6Main::SetDialogs({});
    TMainDialogs hooked = dialogs;
    hooked.StartupWizard = [&](QWidget *, TMarivoNavEnv &, bool &) { ++wizards; };
    TFormMarivo6Main::SetDialogs(hooked);
    int disclaimer = -1;
    auto oldDisclaimer = TFormMsgDisclaimer::SetPrompter([&](TFormMsgDisclaimer &form) {
        TFormMarivo6Main::Current()->CloseOnRequest();
        // Shown as the program shows it, waiting for the user or its own time.
        disclaimer = form.exec();
        return disclaimer;
    });
    const int result = StartUp(21, 3, 2024, Options);
    TFormMsgDisclaimer::SetPrompter(std::move(oldDisclaimer));
    TFormMarivo6Main::SetDialogs(std::move(dialogs));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(disclaimer, int(QDialog::Rejected)) << "the disclaimer gave up";
    EXPECT_EQ(wizards, 0) << "no wizard for a program that is ending";
    EXPECT_EQ(StoredExecState(), 0) << "closed in order";
    EXPECT_TRUE(Messages.isEmpty()) << "no close question";
}

TEST_F(MainWindowStartUp, AFailedCreationIsShownAndEndsTheStart) {
    shelltest::TShellScope noSound(
        shelltest::ProgramFolderWithout({QStringLiteral("Sounds/GPS lost.wav")}));
    testsupport::TExpectReports reports;
    EXPECT_EQ(StartUp(21, 3, 2024, Options), 1);
    ASSERT_EQ(reports.Count(), 1);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages[0], reports.Message(0)) << "shown, not only logged";
    EXPECT_TRUE(Messages[0].contains(QStringLiteral("/Sounds/GPS lost.wav\". Reinstalling the "
                                                    "application may fix the problem.)")))
        << Messages[0].toStdString();
    EXPECT_EQ(TFormMarivo6Main::Current(), nullptr);
    EXPECT_EQ(StoredExecState(), 1) << "the next start asks what to do";
}

TEST_F(MainWindowStartUp, MissingDataFolderIsToldAndNothingStarts) {
    Options.DataFolder = testsupport::MakeTempDir(QStringLiteral("gone")) + QStringLiteral("/none");
    EXPECT_EQ(StartUp(21, 3, 2024, Options), 1);
    EXPECT_EQ(Messages, QStringList{QStringLiteral(
                            "Could not find the program settings folder. Please reinstall the program.")});
}

TEST_F(MainWindowStartUp, CancelledFirstLanguageChoiceEndsSilently) {
    // A settings store of its own without a stored language: the first start.
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME",
            (testsupport::MakeTempDir(QStringLiteral("first")) + QStringLiteral("/config")).toLocal8Bit());
    int shown = 0;
    auto old = TFormLanguage::SetPrompter([&](TFormLanguage &) {
        ++shown;
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(StartUp(21, 3, 2024, Options), 0);
    TFormLanguage::SetPrompter(std::move(old));
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(Messages.isEmpty());
    EXPECT_EQ(StoredExecState(), -1) << "nothing written";
    qputenv("XDG_CONFIG_HOME", oldConfig);
}

TEST_F(MainWindowStartUp, FindInTheCloseErrorDialogShowsTheUpdateCheckAndStartsNothing) {
    int32_t err = 0;
    RegWriteInteger(GetAppReg(), AppRegRoot::Product, QString(), RegName(u"ExecState"), 1, err);
    ASSERT_EQ(err, 0);
    bool findShown = false;
    auto oldCloseError = TFormMsgCloseError::SetPrompter([&](TFormMsgCloseError &form) {
        form.show();
        QTest::mouseClick(form.LabelProblemSolve, Qt::LeftButton);
        findShown = form.LabelUpdate->isVisible() && form.ButtonUpdate->isVisible();
        form.ButtonUpdate->click();
        return form.result();
    });
    int checks = 0;
    QString header;
    bool checkWaits = false;
    auto oldCheck = TFormCheckUpdates::SetPrompter([&](TFormCheckUpdates &form) {
        ++checks;
        header = form.LabelHeader->text();
        // Not the automatic check: the dialog waits for the user's Check.
        checkWaits = form.ButtonDownload->isEnabled();
        EXPECT_EQ(TFormMarivo6Main::Current(), nullptr) << "asked before any main window";
        return int(QDialog::Rejected);
    });
    const int exitCode = StartUp(21, 3, 2024, Options);
    TFormCheckUpdates::SetPrompter(std::move(oldCheck));
    TFormMsgCloseError::SetPrompter(std::move(oldCloseError));
    EXPECT_TRUE(findShown) << "the update row belongs to the possible solution";
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(header.contains(QStringLiteral("Marivo Ostrel"))) << "the program's own update: "
                                                                    << header.toStdString();
    EXPECT_TRUE(checkWaits);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(TFormMarivo6Main::Current(), nullptr);
    EXPECT_TRUE(Messages.isEmpty()) << "no close question: nothing started";
    EXPECT_EQ(StoredExecState(), 1) << "the next start asks again";
}

TEST_F(MainWindowStartUp, AnUnreadableUserDatabaseIsToldAndNeitherItNorItsBackupIsTouched) {
    // Root reads any file whatever its mode: the override goes for this test, so "chmod 000"
    // refuses the program the file as it refuses an ordinary user.
    testsupport::TNoPermissionOverride asUser;
    ASSERT_TRUE(asUser.Active());
    const auto bytes = testsupport::FileBytes;
    struct Case {
        const char *name;
        std::function<void(const QString &file)> spoil;
        QString reason;  // the error text the message gives
        // Checks that what spoil left is there unchanged; before: the file's first bytes.
        std::function<void(const QString &file, const QByteArray &before)> intact;
    };
    const Case cases[] = {
        {"mode 000",
         [](const QString &file) {
             ASSERT_TRUE(testsupport::ClearPermissions(file));
             QFile probe(file);
             ASSERT_FALSE(probe.open(QIODevice::ReadOnly)) << "the file is still readable";
         },
         ErrorToStrA(KvErr::AccessDenied),
         [&](const QString &file, const QByteArray &before) {
             // Owner, group and others; the "user" bits say what this process may do.
             EXPECT_EQ(int(QFileInfo(file).permissions()) & 0x7077, 0);
             ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner));
             EXPECT_EQ(bytes(file), before) << "the unreadable file is as it was";
         }},
        {"a folder in its place",
         [](const QString &file) { ASSERT_TRUE(testsupport::PutFolderInPlaceOf(file)); },
         ErrorToStrA(KvErr::ReadFailed),
         [](const QString &file, const QByteArray &) {
             EXPECT_TRUE(QFileInfo(file + QStringLiteral("/inside")).isDir());
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Options.DataFolder = shelltest::FreshDemoData(QStringLiteral("unreadable"));
        const QString dir = QDir(Options.DataFolder).absolutePath() + QLatin1Char('/');
        const QString file = dir + QStringLiteral("Waypoints.db"), bak = file + QStringLiteral(".bak");
        const QString substitute = dir + QStringLiteral("Waypoints (substitute).db");
        ASSERT_TRUE(QFile::copy(file, bak));
        const QByteArray fileBytes = bytes(file), bakBytes = bytes(bak);
        ASSERT_FALSE(fileBytes.isEmpty());
        c.spoil(file);
        if (::testing::Test::HasFatalFailure()) return;
        const QString expected =
            QStringLiteral("The waypoint database \"%1\" cannot be read: \"%2\". The file is left "
                           "as it is.\n\nUntil it can be read, your waypoints and routes are kept "
                           "in \"%3\".")
                .arg(file, c.reason, substitute);
        // The first run offers the readable backup, which is declined.
        const QString offer = QStringLiteral("\n\nIts backup \"%1\" can be read. Do you want to use the waypoints "
                                             "and routes of the backup?")
                                  .arg(bak);

        // Two runs: the first makes the substitute and saves a group into it, the second
        // finds the group there.
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE(run);
            Messages.clear();
            int groups = -1;
            WhenReady([&](TFormMarivo6Main &main) {
                TMarivoNavEnv &env = *main.NavEnv();
                EXPECT_EQ(env.UserDatabaseFile, substitute);
                groups = env.UserDatabase->GetWaypointGroupCount();
                if (run == 1) {
                    shelltest::SaveScreenshot(&main, QStringLiteral("unreadable-user-database"));
                    ASSERT_TRUE(env.UserDatabase->NewWaypointGroup(nullptr));
                    int32_t err = 0;
                    WptDatabaseSaveToFile(env.UserDatabase, env.UserDatabaseFile, err);
                    EXPECT_EQ(err, 0) << ErrorToStrA(err).toStdString();
                }
                Answer = mrYes;
                main.close();
            });
            EXPECT_EQ(StartUp(21, 3, 2024, Options), 0);
            SetApplicationTerminated(false);  // as after a run of its own
            EXPECT_EQ(groups, run == 1 ? 0 : 1) << "the second run works on the first's data";
            ASSERT_FALSE(Messages.isEmpty());
            EXPECT_EQ(Messages[0], run == 1 ? expected + offer : expected) << Messages[0].toStdString();
            Answer = mrOk;
        }
        EXPECT_TRUE(QFileInfo::exists(substitute));
        EXPECT_EQ(bytes(bak), bakBytes) << "the backup is as it was";
        EXPECT_FALSE(QFileInfo::exists(bak + QStringLiteral(".new")));
        c.intact(file, fileBytes);
        EXPECT_TRUE(QDir(dir).entryList({QStringLiteral("Waypoints.db.damaged-*")}).isEmpty())
            << "nothing was taken for damage";
    }
}

TEST_F(MainWindowStartUp, ADamagedSettingsFileIsToldAtStartAndKeptAside) {
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    const QString config = testsupport::MakeTempDir(QStringLiteral("damaged")) + QStringLiteral("/config");
    const QString folder = config + QStringLiteral("/Korvane/Marivo/Ostrel");
    const QString settings = folder + QStringLiteral("/Settings.db");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QByteArray garbage = QByteArray("not a settings file at all ").repeated(200);
    {
        QFile f(settings);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(garbage);
    }
    qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
    // The settings start empty: the first start's language question comes first.
    auto old = TFormLanguage::SetPrompter([](TFormLanguage &) { return int(QDialog::Accepted); });
    WhenReady([&](TFormMarivo6Main &main) {
        Answer = mrYes;
        main.close();
    });
    EXPECT_EQ(StartUp(21, 3, 2024, Options), 0);
    TFormLanguage::SetPrompter(std::move(old));
    qputenv("XDG_CONFIG_HOME", oldConfig);

    const QStringList aside = QDir(folder).entryList({QStringLiteral("Settings.db.damaged-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1) << aside.join(u' ').toStdString();
    QFile kept(folder + u'/' + aside[0]);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), garbage) << "kept as it was";
    ASSERT_FALSE(Messages.isEmpty());
    const QString prefix = QStringLiteral("The settings file \"%1\" could not be read (").arg(settings);
    EXPECT_TRUE(Messages[0].startsWith(prefix)) << Messages[0].toStdString();
    EXPECT_TRUE(Messages[0].endsWith(QStringLiteral("It was kept as \"%1\"; the settings start empty.")
                                         .arg(folder + u'/' + aside[0])))
        << Messages[0].toStdString();
    EXPECT_EQ(Messages.size(), 2) << "the notice once, then the close question";
}

// A first start makes the settings store, its log and its index readable by their owner
// only, from the moment each exists; looked at with stat while the program runs.
TEST_F(MainWindowStartUp, AFirstStartKeepsTheSettingsFilesToTheirOwner) {
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    const QString config = testsupport::MakeTempDir(QStringLiteral("private")) + QStringLiteral("/config");
    const QString settings = config + QStringLiteral("/Korvane/Marivo/Ostrel/Settings.db");
    qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
    auto old = TFormLanguage::SetPrompter([](TFormLanguage &) { return int(QDialog::Accepted); });
    QStringList modes;
    WhenReady([&](TFormMarivo6Main &main) {
        for (const char *suffix : {"", "-wal", "-shm"}) {
            struct stat st {};
            const QByteArray name = QFile::encodeName(settings + QLatin1String(suffix));
            modes << (::stat(name.constData(), &st) == 0 ? QString::number(st.st_mode & 0777, 8) : QStringLiteral("missing"));
        }
        Answer = mrYes;
        main.close();
    });
    EXPECT_EQ(StartUp(21, 3, 2024, Options), 0);
    TFormLanguage::SetPrompter(std::move(old));
    qputenv("XDG_CONFIG_HOME", oldConfig);
    EXPECT_EQ(modes, QStringList(3, QStringLiteral("600")));
}

// The previous run ended without closing the settings store (its log and index are left) and
// the disk is full now (ext4 with 1 KiB blocks, made by the test), where SQLite's index used
// to crash the program. The start tells why the settings cannot be opened and ends in order,
// as it does whenever it cannot record that it runs; once there is room again the store opens
// with what the run before wrote.
TEST_F(MainWindowStartUp, AStartOnAFullDiskTellsWhyTheSettingsCannotBeOpened) {
    testsupport::TSmallFileSystem disk(testsupport::TSmallFileSystem::TKind::Ext4SmallBlocks, 4096,
                                       QStringLiteral("startdisk"));
    if (!disk.Mounted()) GTEST_SKIP() << "no file system of the test's own: " << disk.Reason().toStdString();
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    const QString folder = QStringLiteral("/Korvane/Marivo/Ostrel");
    const QString config = disk.Path() + QStringLiteral("/config"), settings = config + folder + QStringLiteral("/Settings.db");
    {
        // A run that is still writing: its store, log and index as a kill would leave them.
        testsupport::TPrivateSettingsStore before(QStringLiteral("before"));
        ASSERT_TRUE(before.Opened());
        int32_t err = 0;
        RegWriteInteger(GetAppReg(), AppRegRoot::Product, QStringLiteral("Boat"), RegName(u"Length"), 12, err);
        ASSERT_EQ(err, 0);
        const QString from = qEnvironmentVariable("XDG_CONFIG_HOME") + folder + QStringLiteral("/Settings.db");
        ASSERT_TRUE(QDir().mkpath(config + folder));
        for (const char *suffix : {"", "-wal", "-shm"})
            ASSERT_TRUE(QFile::copy(from + QLatin1String(suffix), settings + QLatin1String(suffix))) << suffix;
    }
    ASSERT_TRUE(disk.Fill()) << disk.FreeBytes() << " bytes left";
    qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
    auto old = TFormLanguage::SetPrompter([](TFormLanguage &) { return int(QDialog::Accepted); });
    {
        testsupport::TExpectReports reports;
        EXPECT_EQ(StartUp(21, 3, 2024, Options), 1);
        ASSERT_FALSE(Messages.isEmpty());
        EXPECT_EQ(Messages[0], QStringLiteral("The settings file \"%1\" cannot be opened: There is not enough free "
                                              "disk space.")
                                   .arg(settings));
        ASSERT_EQ(reports.Count(), 1) << "the start ends with the reason";
        EXPECT_EQ(reports.Message(0), QStringLiteral("There is not enough free disk space."));
        EXPECT_EQ(TFormMarivo6Main::Current(), nullptr);
    }

    ASSERT_TRUE(disk.Free());
    Messages.clear();
    int length = -1;
    WhenReady([&](TFormMarivo6Main &main) {
        length = RegReadIntegerDef(GetAppReg(), AppRegRoot::Product, QStringLiteral("Boat"), RegName(u"Length"), -1);
        Answer = mrYes;
        main.close();
    });
    EXPECT_EQ(StartUp(21, 3, 2024, Options), 0);
    TFormLanguage::SetPrompter(std::move(old));
    EXPECT_EQ(length, 12) << "nothing written before is lost";
    EXPECT_EQ(Messages.size(), 1) << Messages.join(u'\n').toStdString();
    // Let go of the small disk before it is unmounted.
    testsupport::TPrivateSettingsStore after(QStringLiteral("after"));
    qputenv("XDG_CONFIG_HOME", oldConfig);
}
