// The update program run from the main window on the demo data, for real: a help package
// and a network package, the program killed at each step of applying them, then the
// program started again: the help opens and the network loads, each wholly old or wholly
// new, nothing of a half swap left beside them. A package with one damaged file changes
// nothing and the user reads which package, which file and why; so does a pipe in a
// package's place.
#include "MainWindowScope.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "base/dialogs/KvMsgBox.h"
#include "base/help/KvHTMLHelp.h"
#include "base/kvlib/KvProgInfo.h"
#include "base/registry/KvRegistry.h"
#include "base/strings/KvStrUtils.h"
#include "base/texts/KvLanguage.h"
#include "base/web/KvWBContainer.h"
#include "navenv/FrmHelp.h"
#include "navenv/KvWWNetwork.h"
#include "navenv/MarivoNavEnv.h"
#include "shell/FrmMarivo6Main.h"
#include "shell/FrmMsgWaiting.h"

#include <KvLibNav6/KvLanguage.h>
#include <KvLibNav6/KvWWNetwork.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTest>

#include <sqlite3.h>
#include <sys/stat.h>

namespace {

using namespace shelltest;

constexpr int32_t Root = AppRegRoot::Product;
// What the demo network's copy in the package says it is.
constexpr const char *NewNetworkVersion = "9.9.9.9";

QByteArray ReadAll(const QString &file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteAll(const QString &file, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray HelpPage(const char *title) {
    return QByteArray("<html><head><title>") + title + "</title></head><body>" + title + "</body></html>";
}

struct TPackageFile {
    QString Name;
    QByteArray Bytes;
    bool Damaged = false;  // listed with another file's checksum
};

void WritePackage(const QString &folder, const char *kind, const char *version, const QList<TPackageFile> &files,
                  const QStringList &replaces = {}) {
    QJsonArray list;
    for (const TPackageFile &f : files) {
        ASSERT_TRUE(WriteAll(QDir(folder).filePath(f.Name), f.Bytes));
        const QByteArray listed = f.Damaged ? f.Bytes + "x" : f.Bytes;
        list.append(QJsonObject{
            {QStringLiteral("name"), f.Name},
            {QStringLiteral("sha256"),
             QString::fromLatin1(QCryptographicHash::hash(listed, QCryptographicHash::Sha256).toHex())}});
    }
    const QJsonObject manifest{{QStringLiteral("kind"), QLatin1String(kind)},
                               {QStringLiteral("version"), QLatin1String(version)},
                               {QStringLiteral("files"), list},
                               {QStringLiteral("replaces"), QJsonArray::fromStringList(replaces)}};
    ASSERT_TRUE(WriteAll(QDir(folder).filePath(QStringLiteral("package.json")), QJsonDocument(manifest).toJson()));
}

// The network file with another version in its information table.
QByteArray NetworkWithVersion(const QString &source, const QString &scratch) {
    if (!QFile::copy(source, scratch)) return {};
    sqlite3 *db = nullptr;
    bool ok = sqlite3_open(QFile::encodeName(scratch).constData(), &db) == SQLITE_OK;
    const QByteArray sql = QByteArray("UPDATE network_info SET version = '") + NewNetworkVersion + "'";
    ok = ok && sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK && sqlite3_changes(db) == 1;
    sqlite3_close(db);
    return ok ? ReadAll(scratch) : QByteArray();
}

class MainWindowUpdatePackages : public TMainWindowTest {
protected:
    MainWindowUpdatePackages() : TMainWindowTest(QStringLiteral("updatepackages"), mrOk) {}

    void SetUp() override {
        TMainWindowTest::SetUp();
        FUpdates = testsupport::MakeTempDir(QStringLiteral("updatepackages-waiting"));
        qputenv("KORVANE_UPDATE_DIR", QFile::encodeName(FUpdates));
        FOldHelpRoot = GetHTMLHelper().HelpRoot();
        // The installed help is the data folder's: the update replaces it there.
        GetHTMLHelper().SetHelpRoot(HelpFolder());
        NetworkFile = Options.DataFolder + QStringLiteral("/Waterway Network/WaterwayNetwork.kvwwn");
        OldNetwork = ReadAll(NetworkFile);
        ASSERT_FALSE(OldNetwork.isEmpty()) << "the demo data has its network";
        NewNetwork = NetworkWithVersion(NetworkFile, FUpdates + QStringLiteral("/scratch.kvwwn"));
        ASSERT_FALSE(NewNetwork.isEmpty());
        QFile::remove(FUpdates + QStringLiteral("/scratch.kvwwn"));
        ASSERT_TRUE(WriteAll(HelpFolder() + IndexPage(), HelpPage("Help old")));
        ASSERT_TRUE(WriteAll(HelpFolder() + TopicPage(), HelpPage("Topic old")));
    }
    void TearDown() override {
        if (TFormHelp *help = GetHelpManager().HelpWindow()) delete help;
        TMainWindowTest::TearDown();
        GetHTMLHelper().SetHelpRoot(FOldHelpRoot);
        qunsetenv("KORVANE_UPDATE_DIR");
        qunsetenv("MARIVO_UPDATE_ABORT_AT");
    }

    QString HelpFolder() const { return Options.DataFolder + QStringLiteral("/Help"); }
    // The pages of the language the program runs in.
    QString IndexPage() const { return QLatin1Char('/') + Lang + QStringLiteral("/index.html"); }
    QString TopicPage() const { return QLatin1Char('/') + Lang + QStringLiteral("/topic.html"); }

    // The network first, then the help with its two pages; the help's second page damaged
    // when asked.
    void WritePackages(bool damagedHelp) {
        WritePackage(FUpdates + QStringLiteral("/a-network"), "network", NewNetworkVersion,
                     {{QStringLiteral("WaterwayNetwork.kvwwn"), NewNetwork}});
        WritePackage(FUpdates + QStringLiteral("/b-help"), "help", "1.0.0.1",
                     {{Lang + QStringLiteral("/index.html"), HelpPage("Help new")},
                      {Lang + QStringLiteral("/topic.html"), HelpPage("Topic new"), damagedHelp}});
    }

    // The update the news centre offers, accepted, as the main window runs it.
    void RunOfferedUpdate() {
        // Another edition was in use: the news centre offers all three updates.
        int32_t err = 0;
        RegWriteInteger(GetAppReg(), Root, QString(), RegName(u"Edition"), ((ProgInfoGetVersion() >> 16) & 0xFF) + 1, err);
        TFormMarivo6Main &main = MakeRunning();
        Messages.clear();
        main.OnNewsCenterReady(true, false);
        Flush();
        Main.reset();
    }

    // The program started again: its network's version ("" without one) and the title of
    // the page Help > Contents shows.
    void Restart(QString &networkVersion, QString &helpTitle) {
        TFormMarivo6Main &main = MakeRunning();
        IWWNetwork *network = main.NavEnv()->WaterwayNetwork;
        networkVersion = network ? VersionToStr(WWNetworkGetVersion(network), 4) : QString();
        UserAction(main, "ActionHelpContents")->trigger();
        TFormHelp *help = GetHelpManager().HelpWindow();
        ASSERT_TRUE(help) << "the help opens";
        ASSERT_TRUE(QTest::qWaitFor([&] { return !help->Browser->documentTitle().isEmpty(); },
                                    testsupport::PatientWaitMs));
        helpTitle = help->Browser->documentTitle();
        delete help;
    }

    // Nothing of a swap is left beside the data.
    void ExpectNoSwapLeft() {
        for (const char *folder : {"Help", "Waterway Network"})
            for (const char *suffix : {".new", ".old", ".swap"}) {
                const QString left = Options.DataFolder + QLatin1Char('/') + QLatin1String(folder) + QLatin1String(suffix);
                EXPECT_FALSE(QFileInfo::exists(left)) << left.toStdString();
            }
    }

    const QString Lang = LanguageToLanguageIDA(KvLang::English);
    QString FUpdates, FOldHelpRoot, NetworkFile;
    QByteArray OldNetwork, NewNetwork;
};

}  // namespace

TEST_F(MainWindowUpdatePackages, AKillAtAnyStepLeavesEachPartWhollyOldOrWhollyNew) {
    const struct {
        const char *step;  // where the update program is killed; "" never
        bool networkNew, helpNew;
    } cases[] = {
        {"before", false, false},
        // The network done, the help killed between its two files.
        {"file", true, false},
        // The network's swap once its journal is written goes forward at the next start.
        {"staged", true, false},
        {"swapping", true, false},
        {"swapped", true, false},
        {"", true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.step);
        QDir(FUpdates).removeRecursively();
        QDir().mkpath(FUpdates);
        ASSERT_TRUE(WriteAll(NetworkFile, OldNetwork));
        QDir(HelpFolder()).removeRecursively();
        ASSERT_TRUE(WriteAll(HelpFolder() + IndexPage(), HelpPage("Help old")));
        ASSERT_TRUE(WriteAll(HelpFolder() + TopicPage(), HelpPage("Topic old")));
        WritePackages(false);
        qputenv("MARIVO_UPDATE_ABORT_AT", c.step);

        RunOfferedUpdate();
        qunsetenv("MARIVO_UPDATE_ABORT_AT");
        const bool killed = *c.step != '\0';
        const QString said = Messages.join(QLatin1Char('\n'));
        EXPECT_EQ(said.contains(QStringLiteral("Korvane Update Service ended before it finished")), killed)
            << said.toStdString();

        QString version, title;
        Restart(version, title);
        EXPECT_EQ(version == QLatin1String(NewNetworkVersion), c.networkNew) << version.toStdString();
        EXPECT_FALSE(version.isEmpty()) << "a network loads";
        EXPECT_EQ(ReadAll(NetworkFile), c.networkNew ? NewNetwork : OldNetwork);
        EXPECT_EQ(title, c.helpNew ? QStringLiteral("Help new") : QStringLiteral("Help old"));
        EXPECT_EQ(ReadAll(HelpFolder() + TopicPage()),
                  HelpPage(c.helpNew ? "Topic new" : "Topic old"));
        ExpectNoSwapLeft();
        Main.reset();
    }
}

TEST_F(MainWindowUpdatePackages, APackageWithOneDamagedFileIsRefusedWholeAndTheUserReadsWhy) {
    WritePackages(true);
    QString shownText;
    QStringList waitingBehind;
    UseMessageBoxes([&](TMessageForm &form) {
        Messages << form.MessageLabel()->text();
        // The waiting box's job has ended when its end is told.
        for (QWidget *window : QApplication::topLevelWidgets())
            if (qobject_cast<TFormMsgWaiting *>(window) && window->isVisible())
                waitingBehind << qobject_cast<TFormMsgWaiting *>(window)->LabelHeader->text();
        if (form.MessageLabel()->text().contains(QStringLiteral("refused an update"))) {
            shownText = form.MessageLabel()->text();
            form.adjustSize();
            SaveScreenshot(&form, QStringLiteral("update-package-refused"));
        }
        return int(mrOk);
    });
    RunOfferedUpdate();
    EXPECT_TRUE(shownText.contains(QStringLiteral("Update package \"b-help\"")) &&
                shownText.contains(QStringLiteral("\"%1/topic.html\" is damaged").arg(Lang)) &&
                shownText.contains(QStringLiteral("do not match the package's checksum")))
        << shownText.toStdString();
    EXPECT_TRUE(QFileInfo::exists(FUpdates + QStringLiteral("/b-help"))) << "the refused package is kept";
    EXPECT_TRUE(waitingBehind.isEmpty()) << "a waiting box behind the message: " << waitingBehind.join(u',').toStdString();

    QString version, title;
    Restart(version, title);
    EXPECT_EQ(title, QStringLiteral("Help old")) << "no page of the damaged package is used";
    EXPECT_EQ(ReadAll(HelpFolder() + TopicPage()), HelpPage("Topic old"));
    EXPECT_EQ(version, QLatin1String(NewNetworkVersion)) << "the sound package beside it is applied";
    ExpectNoSwapLeft();
}

// A pipe where a package's list of files or one of its files belongs: read plainly, it kept the
// update program, and the main window behind its notice, waiting for ever. Each is refused as
// what it is, the package stays for the user to look at, and a sound package beside them is
// applied.
TEST_F(MainWindowUpdatePackages, APipeForAPackagesListOrFileIsRefusedAndTheUpdateEnds) {
    WritePackages(false);
    const QString pipedFile = FUpdates + QStringLiteral("/b-help") + TopicPage();
    const QString pipedList = FUpdates + QStringLiteral("/c-help/package.json");
    ASSERT_TRUE(QFile::remove(pipedFile));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(pipedList).path()));
    for (const QString &pipe : {pipedFile, pipedList})
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0) << pipe.toStdString();
    QString shownText;
    UseMessageBoxes([&](TMessageForm &form) {
        Messages << form.MessageLabel()->text();
        if (form.MessageLabel()->text().contains(QStringLiteral("refused an update"))) {
            shownText = form.MessageLabel()->text();
            form.adjustSize();
            SaveScreenshot(&form, QStringLiteral("update-package-pipes-refused"));
        }
        return int(mrOk);
    });
    {
        const testsupport::TWatchdog watchdog("the update program on packages with pipes", 240);
        RunOfferedUpdate();
    }
    EXPECT_TRUE(shownText.contains(QStringLiteral("Update package \"b-help\": the file \"%1/topic.html\" is not a file "
                                                  "but a pipe, a device or a folder.")
                                       .arg(Lang)))
        << shownText.toStdString();
    EXPECT_TRUE(shownText.contains(QStringLiteral("Update package \"c-help\": its list of files (package.json) is not a "
                                                  "file but a pipe, a device or a folder.")))
        << shownText.toStdString();
    EXPECT_TRUE(QFileInfo::exists(FUpdates + QStringLiteral("/b-help"))) << "the refused package is kept";

    QString version, title;
    Restart(version, title);
    EXPECT_EQ(title, QStringLiteral("Help old"));
    EXPECT_EQ(version, QLatin1String(NewNetworkVersion)) << "the sound package beside them is applied";
    ExpectNoSwapLeft();
}

// The language's help kept elsewhere and linked into the data folder: the help package that
// replaces the language's folder puts a folder of its pages in the link's place, and the
// folder the link pointed to keeps every file it had.
TEST_F(MainWindowUpdatePackages, ALinkedLanguageFolderIsReplacedAndItsTargetKeepsItsFiles) {
    const QString elsewhere = testsupport::MakeTempDir(QStringLiteral("updatepackages-linked-help"));
    ASSERT_TRUE(WriteAll(elsewhere + QStringLiteral("/index.html"), HelpPage("Help old")));
    ASSERT_TRUE(WriteAll(elsewhere + QStringLiteral("/topic.html"), HelpPage("Topic old")));
    ASSERT_TRUE(WriteAll(elsewhere + QStringLiteral("/mine.html"), HelpPage("My notes")));
    ASSERT_TRUE(QDir(HelpFolder() + QLatin1Char('/') + Lang).removeRecursively());
    ASSERT_TRUE(QFile::link(elsewhere, HelpFolder() + QLatin1Char('/') + Lang));
    WritePackage(FUpdates + QStringLiteral("/b-help"), "help", "1.0.0.1",
                 {{Lang + QStringLiteral("/index.html"), HelpPage("Help new")},
                  {Lang + QStringLiteral("/topic.html"), HelpPage("Topic new")}},
                 {Lang});
    RunOfferedUpdate();
    EXPECT_TRUE(Messages.filter(QStringLiteral("refused an update")).isEmpty()) << Messages.join(u'\n').toStdString();

    QString version, title;
    Restart(version, title);
    EXPECT_EQ(title, QStringLiteral("Help new"));
    EXPECT_FALSE(QFileInfo(HelpFolder() + QLatin1Char('/') + Lang).isSymLink());
    EXPECT_EQ(QDir(HelpFolder() + QLatin1Char('/') + Lang).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("index.html"), QStringLiteral("topic.html")}));
    const struct {
        const char *file, *page;
    } kept[] = {{"index.html", "Help old"}, {"topic.html", "Topic old"}, {"mine.html", "My notes"}};
    for (const auto &k : kept) {
        SCOPED_TRACE(k.file);
        EXPECT_EQ(ReadAll(elsewhere + QLatin1Char('/') + QLatin1String(k.file)), HelpPage(k.page));
    }
    ExpectNoSwapLeft();
}
