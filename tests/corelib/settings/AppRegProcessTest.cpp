// The settings file shared with other processes and surviving crashes and damage. The
// other process is this test program started again in a child role.
#include "SmallFileSystem.h"
#include "TestSupport.h"

#include <KvLibNav6/KvAppReg.h>
#include <KvLibNav6/KvErrorCodes.h>
#include <KvLibNav6/KvLanguage.h>
#include <KvLibNav6/KvLib.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QThread>
#include <cstdio>
#include <memory>
#include <string>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Builds the string record from the size and buffer of s, so the record points into s and is
// usable only while s lives; with R(u"Boat") the temporary string lasts until the end of the whole
// call it is passed to, which is long enough.
TStrWRec R(const std::u16string &s) {
    return {int32_t(s.size()), s.c_str()};
}

// Wraps the same record as a value name, so the same lifetime holds: the string given must outlive
// the call that takes the name.
ValueName N(const std::u16string &s) {
    return ValueName(R(s));
}

// Lets std::unique_ptr hand the string objects and lists made by StrWCreate and StrWListCreate
// back through ObjectDelete.
struct NavDeleter {
    void operator()(NavObject *o) const { ObjectDelete(o); }
};

// Answers the language question InitApplication asks with English and no cancelling, so a start
// never waits for a choice.
void PickEnglish(int32_t *language, bool *cancelled) {
    *language = KvLang::English;
    *cancelled = false;
}

// Each call starts the application again and opens the store under whatever XDG_CONFIG_HOME holds
// at that moment; the tests point it elsewhere and call this again to let go of one store before
// touching its file.
bool Start() {
    const TGUID product;
    return InitApplication(239, 0, &product, R(u"Marivo\\Ostrel"), 21, 3, 2024, 2024, 3, 21,
                           PickEnglish, nullptr, nullptr, nullptr, R(u"Test"), 9);
}

// Reads into an empty string object and returns its text; err is whatever ReadString reports, so a
// missing value gives an empty QString with err set to KvErr::NotFound.
QString ReadText(int32_t root, const std::u16string &key, const std::u16string &name,
                 int32_t &err) {
    std::unique_ptr<IStrW, NavDeleter> out(StrWCreate(nullptr, 0));
    GetAppReg()->ReadString(root, R(key), N(name), out.get(), err);
    // The record's length is taken as given, so the text is copied by its length and not up to a
    // terminating zero.
    return QString::fromUtf16(out->GetRec()->Text, out->GetRec()->Length);
}

// Mixes Latin, Greek and a character outside the Basic Multilingual Plane, which takes a surrogate
// pair in UTF-16, so it checks both the store and the child's UTF-8 output.
const std::u16string SharedText = u"Grüße aus Λίμνη \U0001F6A2";

// Collects warnings while alive.
class TWarnings {
public:
    // Installs the handler and keeps the one it replaced; Current is a single static, so only the
    // latest instance collects.
    TWarnings() { FPrevious = qInstallMessageHandler(&TWarnings::Handler); Current = this; }
    // Puts the previous handler back and stops collecting.
    ~TWarnings() {
        qInstallMessageHandler(FPrevious);
        Current = nullptr;
    }
    // Warning texts in the order they came, nothing else.
    QStringList Messages;

private:
    // Warnings are kept and every message, of any type, is dropped without reaching the previous
    // handler while an instance is alive.
    static void Handler(QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (Current && type == QtWarningMsg) Current->Messages << message;
    }
    static inline TWarnings *Current = nullptr;
    QtMessageHandler FPrevious = nullptr;
};

class AppRegFile : public ::testing::Test {
protected:
    // Each test gets its own empty configuration folder, so the store is created fresh on the
    // first start.
    void SetUp() override {
        // Kept so TearDown can hand the next test the environment it found.
        FOldConfig = qgetenv("XDG_CONFIG_HOME");
        FDir = testsupport::MakeTempDir(QStringLiteral("appregfile"));
        qputenv("XDG_CONFIG_HOME", (FDir + QStringLiteral("/config")).toLocal8Bit());
        // Set to an empty value; only the installation test points it at a file.
        qputenv("MARIVO_INSTALLATION_SETTINGS", QByteArray());
        ASSERT_TRUE(Start());
    }
    // Undoes what SetUp and the tests changed, including a language a test may have switched to.
    void TearDown() override {
        qputenv("XDG_CONFIG_HOME", FOldConfig);
        qunsetenv("MARIVO_INSTALLATION_SETTINGS");
        SetCurrentLanguage(KvLang::English);
    }

    // The store's folder under the configuration home; its last two parts match the name passed to
    // InitApplication in Start.
    QString Folder() const { return FDir + QStringLiteral("/config/Korvane/Marivo/Ostrel"); }
    QString UserFile() const { return Folder() + QStringLiteral("/Settings.db"); }

    // This program again, running only AppRegChild.DISABLED_Role (hidden from ctest) with the
    // given role, on the configuration folder of the test unless another is given.
    std::unique_ptr<QProcess> StartChild(const QString &role, const QString &config = QString()) {
        // Each child is a fresh QProcess the caller owns.
        auto child = std::make_unique<QProcess>();
        // Starts from this process's own environment, so the child finds everything the parent
        // does.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MARIVO_APPREG_CHILD_ROLE"), role);
        // A caller-given folder lets a child use another disk than the fixture's folder.
        env.insert(QStringLiteral("MARIVO_APPREG_CHILD_CONFIG"),
                   config.isEmpty() ? FDir + QStringLiteral("/config") : config);
        // A killed child cannot remove its temporary folder: keep it inside ours.
        const QString tmp = testsupport::MakeTempDir(QStringLiteral("child"));
        // Put inside the test's temporary folder, so whatever a killed child leaves there goes
        // away with it.
        env.insert(QStringLiteral("TMPDIR"), tmp);
        child->setProcessEnvironment(env);
        testsupport::EndWithThisProcess(*child);
        // The same test binary; the filter runs only the child test, and the DISABLED_ prefix
        // needs the second flag to be run at all.
        child->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--gtest_filter=AppRegChild.DISABLED_Role"),
                      QStringLiteral("--gtest_also_run_disabled_tests")});
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return from the function and
        // this one must return a value.
        EXPECT_TRUE(child->waitForStarted(testsupport::PatientWaitMs));
        return child;
    }

    // Waits until the child prints `mark` on a line of its own.
    static bool WaitForLine(QProcess &child, const QByteArray &mark, QByteArray &seen) {
        // At most 300 waits of 100 ms each, about 30 seconds, ending early once the child has
        // exited; the mark must be followed by a newline, so a line printed in pieces, such as
        // "writ" and then "ten\n", is only matched once it is whole.
        for (int i = 0; i < 300 && !seen.contains(mark + "\n"); ++i) {
            if (child.state() == QProcess::NotRunning) break;
            child.waitForReadyRead(100);
            seen += child.readAllStandardOutput();
        }
        // Picks up output that arrived together with the child's exit after the last wait.
        seen += child.readAllStandardOutput();
        return seen.contains(mark + "\n");
    }

    // The test's temporary folder; the configuration home is its "config" subfolder.
    QString FDir;
    // The XDG_CONFIG_HOME the test found, restored in TearDown.
    QByteArray FOldConfig;
};

// The child side. Runs only when a test of this file started the program in a role.
TEST(AppRegChild, DISABLED_Role) {
    // An ordinary run, even one with disabled tests, has no role set and skips.
    const QString role = qEnvironmentVariable("MARIVO_APPREG_CHILD_ROLE");
    if (role.isEmpty()) GTEST_SKIP() << "runs only as the child process of the AppRegFile tests";
    // The folder comes from its own variable, because the config argument of StartChild may differ
    // from the XDG_CONFIG_HOME the parent has set.
    qputenv("XDG_CONFIG_HOME", qgetenv("MARIVO_APPREG_CHILD_CONFIG"));
    qputenv("MARIVO_INSTALLATION_SETTINGS", QByteArray());
    ASSERT_TRUE(Start());
    IAppReg *r = GetAppReg();
    // Starts nonzero, so a call that leaves err unset fails the check that follows.
    int32_t err = -1;
    // The value is committed, the mark is flushed through the pipe at once (stdout to a pipe is
    // buffered), and then the child sits until the parent kills it.
    if (role == QLatin1String("exec-state")) {
        r->WriteInteger(1, R(u""), N(u"ExecState"), 1, err);
        ASSERT_EQ(err, 0);
        std::printf("written\n");
        std::fflush(stdout);
        QThread::sleep(60);  // killed long before
    } else if (role == QLatin1String("exchange")) {
        // Printed on a line of its own, so the parent can compare it with SharedText.
        const QString fromParent = ReadText(1, u"Shared", u"FromParent", err);
        std::printf("%s\n", fromParent.toUtf8().constData());
        r->WriteInteger(1, R(u"Shared"), N(u"FromChild"), 42, err);
        ASSERT_EQ(err, 0);
        // The backslash names a key below Shared.
        r->WriteDouble(1, R(u"Shared\\Deeper"), N(u"Real"), 2.75, err);
        ASSERT_EQ(err, 0);
        std::printf("done\n");
    } else if (role == QLatin1String("change")) {
        r->WriteInteger(1, R(u"Shared"), N(u"Counter"), 2, err);
        ASSERT_EQ(err, 0);
        r->WriteString(1, R(u"Shared"), N(u"Text"), R(SharedText), err);
        ASSERT_EQ(err, 0);
        r->DeleteValue(1, R(u"Shared"), N(u"Gone"), err);
        ASSERT_EQ(err, 0);
        r->WriteInteger(1, R(u"Shared"), N(u"Fresh"), 7, err);
        ASSERT_EQ(err, 0);
        std::printf("changed\n");
        std::fflush(stdout);
        // Keeps the file open until the parent has read: nothing is checkpointed or closed.
        while (std::getchar() != EOF) {
        }
    } else if (role == QLatin1String("race")) {
        // Writes 150 names of its own while the parent writes 150 others under the same key.
        for (int i = 0; i < 150; ++i) {
            const std::u16string name = u"Child" + QString::number(i).toStdU16String();
            r->WriteInteger(1, R(u"Race"), N(name), i, err);
            ASSERT_EQ(err, 0) << "write " << i;
        }
        std::printf("done\n");
    } else if (role == QLatin1String("notice")) {
        // What a start tells, and what it reads.
        std::unique_ptr<IStrW, NavDeleter> notice(StrWCreate(nullptr, 0));
        // Prints the notice text, empty when there is none, followed by ExecState with -1 if it is
        // missing.
        AppRegTakeStartNotice(notice.get());
        std::printf("notice: %s\n", QString::fromUtf16(notice->GetRec()->Text, notice->GetRec()->Length).toUtf8().constData());
        std::printf("exec-state: %d\n", int(r->ReadIntegerDef(1, R(u""), N(u"ExecState"), -1)));
    } else if (role.startsWith(QLatin1String("visit-"))) {
        // The value name is the role itself, such as "visit-3", which the parent reads back.
        const std::u16string name = role.toStdU16String();
        r->WriteInteger(1, R(u"Visits"), N(name), 1, err);
        ASSERT_EQ(err, 0);
    }
    // Roles that print without flushing get their output out before the process ends.
    std::fflush(stdout);
}

TEST_F(AppRegFile, ValueWrittenJustBeforeACrashSurvives) {
    IAppReg *r = GetAppReg();
    int32_t err = -1;
    // The fresh store has no such value, so the 1 read later can only come from the child.
    EXPECT_EQ(r->ReadIntegerDef(1, R(u""), N(u"ExecState"), -1), -1);
    auto child = StartChild(QStringLiteral("exec-state"));
    QByteArray seen;
    ASSERT_TRUE(WaitForLine(*child, "written", seen)) << seen.constData();
    // QProcess::kill sends SIGKILL, so the child closes nothing and checkpoints nothing.
    child->kill();
    ASSERT_TRUE(child->waitForFinished(testsupport::PatientWaitMs));
    EXPECT_EQ(child->exitStatus(), QProcess::CrashExit);

    // The open store sees it at once, and so does a fresh start.
    EXPECT_EQ(r->ReadInteger(1, R(u""), N(u"ExecState"), err), 1);
    EXPECT_EQ(err, 0);
    // Neither the restart nor the store left by the killed child may warn or move a file aside.
    TWarnings warnings;
    ASSERT_TRUE(Start());
    EXPECT_EQ(GetAppReg()->ReadInteger(1, R(u""), N(u"ExecState"), err), 1);
    EXPECT_EQ(err, 0);
    EXPECT_TRUE(warnings.Messages.isEmpty()) << warnings.Messages.join('\n').toStdString();
    EXPECT_TRUE(QDir(Folder()).entryList({QStringLiteral("*.damaged-*")}).isEmpty());
}

TEST_F(AppRegFile, TwoProcessesSeeEachOthersValues) {
    IAppReg *r = GetAppReg();
    int32_t err = -1;
    // Written before the child starts, so the child's first read must find it.
    r->WriteString(1, R(u"Shared"), N(u"FromParent"), R(SharedText), err);
    ASSERT_EQ(err, 0);
    auto child = StartChild(QStringLiteral("exchange"));
    ASSERT_TRUE(child->waitForFinished(testsupport::PatientWaitMs));
    const QByteArray out = child->readAllStandardOutput();
    EXPECT_EQ(child->exitCode(), 0) << out.constData();
    // The child prints the text in UTF-8 followed by a newline; a lost surrogate pair or a wrong
    // encoding fails here.
    EXPECT_TRUE(out.contains(QString::fromStdU16String(SharedText).toUtf8() + "\n"))
        << out.constData();
    // Read through the store that stayed open the whole time: nothing stale.
    EXPECT_EQ(r->ReadInteger(1, R(u"shared"), N(u"fromchild"), err), 42);
    EXPECT_EQ(err, 0);
    // Compared exactly: 2.75 is exactly representable as a double.
    EXPECT_EQ(r->ReadDoubleDef(1, R(u"Shared\\Deeper"), N(u"Real"), 0.0), 2.75);
}

// Values this process has read before are read anew the moment another process changed
// them, while that process still has the file open.
TEST_F(AppRegFile, ChangeByAnotherProcessIsReadAtOnce) {
    IAppReg *r = GetAppReg();
    int32_t err = -1;
    r->WriteInteger(1, R(u"Shared"), N(u"Counter"), 1, err);
    r->WriteString(1, R(u"Shared"), N(u"Text"), R(u"before"), err);
    r->WriteBool(1, R(u"Shared"), N(u"Gone"), true, err);
    ASSERT_EQ(err, 0);
    // Two rounds, so every value has been read before and is read once more, before the child
    // changes anything.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(r->ReadIntegerDef(1, R(u"Shared"), N(u"Counter"), -1), 1);
        EXPECT_EQ(ReadText(1, u"Shared", u"Text", err), QStringLiteral("before"));
        EXPECT_TRUE(r->ReadBoolDef(1, R(u"Shared"), N(u"Gone"), false));
        EXPECT_EQ(r->ReadIntegerDef(1, R(u"Shared"), N(u"Fresh"), -1), -1);
    }
    auto child = StartChild(QStringLiteral("change"));
    QByteArray seen;
    // From here the child has committed its changes and keeps the file open until its stdin
    // closes.
    ASSERT_TRUE(WaitForLine(*child, "changed", seen)) << seen.constData();

    EXPECT_EQ(r->ReadIntegerDef(1, R(u"Shared"), N(u"Counter"), -1), 2);
    EXPECT_EQ(ReadText(1, u"Shared", u"Text", err), QString::fromStdU16String(SharedText));
    EXPECT_EQ(err, 0);
    // The value the child deleted reports KvErr::NotFound.
    r->ReadBool(1, R(u"Shared"), N(u"Gone"), err);
    EXPECT_EQ(err, KvErr::NotFound);
    EXPECT_EQ(r->ReadIntegerDef(1, R(u"Shared"), N(u"Fresh"), -1), 7);

    // Gives the child EOF on stdin, which ends its wait.
    child->closeWriteChannel();
    ASSERT_TRUE(child->waitForFinished(testsupport::PatientWaitMs));
    EXPECT_EQ(child->exitCode(), 0) << child->readAllStandardOutput().constData();
}

TEST_F(AppRegFile, ConcurrentWritersLoseNothing) {
    IAppReg *r = GetAppReg();
    // The child starts first, so its writes overlap the parent's loop below.
    auto child = StartChild(QStringLiteral("race"));
    int32_t err = 0;
    for (int i = 0; i < 150; ++i) {
        const std::u16string name = u"Parent" + QString::number(i).toStdU16String();
        r->WriteInteger(1, R(u"Race"), N(name), i, err);
        ASSERT_EQ(err, 0) << "write " << i;
    }
    ASSERT_TRUE(child->waitForFinished(testsupport::PatientWaitMs));
    EXPECT_EQ(child->exitCode(), 0) << child->readAllStandardOutput().constData();
    std::unique_ptr<IStrWList, NavDeleter> names(StrWListCreate());
    r->GetValueNames(1, R(u"Race"), names.get(), err);
    // 150 parent names and 150 child names, all distinct: 300 if no write was lost.
    EXPECT_EQ(StrWListGetCount(names.get()), 300);
    // Samples every seventh index, 0, 7, up to 147, on both sides.
    for (int i = 0; i < 150; i += 7) {
        for (const char16_t *who : {u"Parent", u"Child"}) {
            const std::u16string name = who + QString::number(i).toStdU16String();
            EXPECT_EQ(r->ReadIntegerDef(1, R(u"Race"), N(name), -1), i);
        }
    }
}

// Every program that comes and goes (a companion, the services stand-in) opens the file while
// this one may be committing: the opening must leave the shared index alone, never reset it
// under this process.
TEST_F(AppRegFile, ProgramsComingAndGoingDisturbNoWriter) {
    IAppReg *r = GetAppReg();
    // Each visitor is a separate process that opens the store, writes one value and exits.
    constexpr int Visitors = 24;
    int32_t err = 0;
    int written = 0;
    for (int v = 0; v < Visitors; ++v) {
        auto child = StartChild(QStringLiteral("visit-%1").arg(v));
        // Reads without pause (the index is looked at for each), a write every few
        // milliseconds: often enough to commit while the visitor opens, rare enough to
        // leave it the lock.
        QElapsedTimer sinceWrite;
        sinceWrite.start();
        while (child->state() != QProcess::NotRunning) {
            // Host0 is the first value written, with 0, so both before and after it exists the
            // read gives 0.
            EXPECT_EQ(r->ReadIntegerDef(1, R(u"Visits"), N(u"Host0"), 0), 0);
            // Reads run without pause; a write comes only once at least 3 ms have passed since the
            // last one.
            if (sinceWrite.elapsed() < 3) continue;
            const std::u16string name = u"Host" + QString::number(written).toStdU16String();
            r->WriteInteger(1, R(u"Visits"), N(name), written, err);
            ASSERT_EQ(err, 0) << "write " << written;
            ++written;
            // Lets QProcess notice an exit without waiting, so the loop ends soon after the
            // visitor does.
            child->waitForFinished(0);
            sinceWrite.restart();
        }
        ASSERT_EQ(child->exitStatus(), QProcess::NormalExit) << "visitor " << v;
        ASSERT_EQ(child->exitCode(), 0)
            << "visitor " << v << child->readAllStandardOutput().constData();
    }
    std::unique_ptr<IStrWList, NavDeleter> names(StrWListCreate());
    r->GetValueNames(1, R(u"Visits"), names.get(), err);
    // Every Host value written plus one value per visitor: any write dropped by a visitor's open
    // shows here.
    EXPECT_EQ(StrWListGetCount(names.get()), written + Visitors);
    for (int v = 0; v < Visitors; ++v) {
        const std::u16string name = QStringLiteral("visit-%1").arg(v).toStdU16String();
        EXPECT_EQ(r->ReadIntegerDef(1, R(u"Visits"), N(name), -1), 1) << "visitor " << v;
    }
    EXPECT_EQ(r->ReadIntegerDef(1, R(u"Visits"), N(u"Host0"), -1), 0);
}

TEST_F(AppRegFile, UnreadableFileIsMovedAsideAndAFreshStoreUsed) {
    int32_t err = -1;
    // The value each fresh store must not contain.
    GetAppReg()->WriteInteger(1, R(u"Boat"), N(u"Length"), 12, err);
    ASSERT_EQ(err, 0);
    // Enough rows for several pages, so damage inside a page can be made too.
    for (int i = 0; i < 200; ++i)
        GetAppReg()->WriteString(1, R(u"Filler"), N(QString::number(i).toStdU16String()),
                                 R(std::u16string(40, u'x')), err);
    // Let go of the file (it is checkpointed and closed) before spoiling it.
    qputenv("XDG_CONFIG_HOME", (FDir + QStringLiteral("/elsewhere")).toLocal8Bit());
    // Switching the folder and starting again lets go of the store, so its file can be read and
    // later overwritten whole.
    ASSERT_TRUE(Start());
    QFile file(UserFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray good = file.readAll();
    file.close();
    // More than three 4096-byte pages, so the second page can be spoiled while the header page
    // stays intact.
    ASSERT_GT(good.size(), 3 * 4096);

    struct Case { const char *name; QByteArray content; };
    QByteArray badPage = good;
    // Fills the second page, bytes 4096 to 8191, with a varying pattern.
    for (int i = 4096; i < 2 * 4096; ++i) badPage[i] = char(0xA5 ^ (i & 0xFF));
    QByteArray foreign = good;  // another program's SQLite file: its own application id
    // Offset 68 of the SQLite header holds the application id; changing one byte keeps a valid
    // SQLite file that names another application.
    foreign[68] = 0x12;
    const Case cases[] = {
        {"another program's SQLite file", foreign},
        {"not a database at all", QByteArray("this is no settings file\n").repeated(50)},
        {"a damaged page", badPage},
        {"cut short", good.left(good.size() / 2 + 100)},
        {"empty header", QByteArray(4096, '\0') + good.mid(4096)},
    };
    // Back to the folder whose file each case spoils.
    qputenv("XDG_CONFIG_HOME", (FDir + QStringLiteral("/config")).toLocal8Bit());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the store and the copies moved aside by earlier cases, so each case finds exactly
        // one copy.
        for (const QString &old : QDir(Folder()).entryList(QDir::Files))
            QFile::remove(Folder() + '/' + old);
        // file still names the store path, so this puts the case's bytes where the store was.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.content);
        file.close();

        TWarnings warnings;
        ASSERT_TRUE(Start()) << "the program still starts";
        // Exactly one warning, which tells that the file could not be read.
        ASSERT_EQ(warnings.Messages.size(), 1) << warnings.Messages.join('\n').toStdString();
        EXPECT_TRUE(warnings.Messages[0].contains(QStringLiteral("could not be read")))
            << warnings.Messages[0].toStdString();

        // The moved-aside copy keeps the store's name with a damaged- suffix.
        const QStringList aside = QDir(Folder()).entryList({QStringLiteral("Settings.db.damaged-*")},
                                                            QDir::Files);
        ASSERT_EQ(aside.size(), 1) << aside.join(' ').toStdString();
        QFile kept(Folder() + '/' + aside[0]);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), c.content) << "the damaged file is kept as it was";

        IAppReg *r = GetAppReg();
        // The value 12 written before is gone: the program went on with an empty store.
        EXPECT_EQ(r->ReadIntegerDef(1, R(u"Boat"), N(u"Length"), -1), -1) << "a fresh store";
        r->WriteInteger(1, R(u"Boat"), N(u"Length"), 9, err);
        EXPECT_EQ(err, 0);
        EXPECT_EQ(r->ReadIntegerDef(1, R(u"Boat"), N(u"Length"), -1), 9);
        // Lets go of the fresh store before the next case overwrites its file.
        qputenv("XDG_CONFIG_HOME", (FDir + QStringLiteral("/elsewhere")).toLocal8Bit());
        ASSERT_TRUE(Start());
        qputenv("XDG_CONFIG_HOME", (FDir + QStringLiteral("/config")).toLocal8Bit());
    }
}

// Another program's SQLite file at the settings' place, in either journal mode and with its
// log not yet copied into it: recognised before anything writes to it, and kept aside byte for
// byte with its log.
TEST_F(AppRegFile, AnotherProgramsSQLiteFileIsKeptByteForByte) {
    // Lets go of the fixture's store, so the folder can be removed.
    qputenv("XDG_CONFIG_HOME", (FDir + QStringLiteral("/elsewhere")).toLocal8Bit());
    ASSERT_TRUE(Start());
    struct Case {
        const char *name;
        const char *mode;
        bool logLeft;  // closed without copying its log into the file
    };
    const Case cases[] = {
        {"a rollback journal", "DELETE", false},
        {"a write-ahead log, copied in", "WAL", false},
        {"a write-ahead log still holding its last commits", "WAL", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Only the other program's files are at the store's place.
        QDir(Folder()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(Folder()));
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(UserFile()).constData(), &db), SQLITE_OK);
        // With automatic checkpoints off, in the WAL cases the commit stays in the log until the
        // database is closed.
        const QByteArray setUp = QByteArray("PRAGMA journal_mode=") + c.mode +
                                 "; PRAGMA wal_autocheckpoint=0; CREATE TABLE Logbook(Entry TEXT);"
                                 " INSERT INTO Logbook VALUES('Left Saltmere at 09:40');";
        ASSERT_EQ(sqlite3_exec(db, setUp.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        // The close then leaves the log as it is, with the insert only in it.
        if (c.logLeft) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_close(db);
        // The bytes before this program opens anything, compared with the copy kept aside.
        const QByteArray file = testsupport::FileBytes(UserFile());
        const bool hasLog = QFileInfo::exists(UserFile() + QStringLiteral("-wal"));
        // The log is left only in the case that asked for it.
        ASSERT_EQ(hasLog, c.logLeft);
        const QByteArray log = hasLog ? testsupport::FileBytes(UserFile() + QStringLiteral("-wal")) : QByteArray();

        qputenv("XDG_CONFIG_HOME", (FDir + QStringLiteral("/config")).toLocal8Bit());
        TWarnings warnings;
        ASSERT_TRUE(Start());
        ASSERT_EQ(warnings.Messages.size(), 1) << warnings.Messages.join('\n').toStdString();
        EXPECT_TRUE(warnings.Messages[0].contains(QStringLiteral("not a settings file of this program")))
            << warnings.Messages[0].toStdString();
        const QStringList aside = QDir(Folder()).entryList({QStringLiteral("Settings.db.damaged-*")}, QDir::Files);
        // Keeps names ending in a dash and digits, so the main copy is kept and its "-wal"
        // companion, whose name ends in "-wal", is not.
        const QStringList kept = aside.filter(QRegularExpression(QStringLiteral("-[0-9]+$")));
        ASSERT_EQ(kept.size(), 1) << aside.join(' ').toStdString();
        const QString keptFile = Folder() + '/' + kept[0];
        EXPECT_EQ(testsupport::FileBytes(keptFile), file) << "the file as it was";
        if (hasLog) {
            EXPECT_EQ(testsupport::FileBytes(keptFile + QStringLiteral("-wal")), log) << "its log as it was";
        }
        int32_t err = -1;
        // A store of the program's own took the place of the file moved aside.
        GetAppReg()->WriteInteger(1, R(u"Boat"), N(u"Length"), 9, err);
        EXPECT_EQ(err, 0) << "a fresh store in its place";
        // Lets go before the next case removes the folder.
        qputenv("XDG_CONFIG_HOME", (FDir + QStringLiteral("/elsewhere")).toLocal8Bit());
        ASSERT_TRUE(Start());
    }
}

// The store, its log and its index are their owner's only from the moment they exist, also
// under a umask that lets anyone read (SQLite gives the log and index the store's mode), and
// a store found readable by others is tightened when it opens.
TEST_F(AppRegFile, TheStoreAndItsCompanionsAreItsOwnersOnly) {
    qputenv("XDG_CONFIG_HOME", (FDir + QStringLiteral("/elsewhere")).toLocal8Bit());
    ASSERT_TRUE(Start());
    // No store exists, so the next start creates all of its files.
    QDir(Folder()).removeRecursively();
    // The permission bits of the store, its -wal and its -shm in octal, or "missing" for a file
    // that is not there.
    const auto modes = [this] {
        QStringList out;
        for (const char *suffix : {"", "-wal", "-shm"}) {
            struct stat st {};
            const QByteArray name = QFile::encodeName(UserFile() + QLatin1String(suffix));
            out << (::stat(name.constData(), &st) == 0 ? QString::number(st.st_mode & 0777, 8) : QStringLiteral("missing"));
        }
        return out;
    };
    const QStringList own = {QStringLiteral("600"), QStringLiteral("600"), QStringLiteral("600")};
    // With no umask, files get exactly the mode they are created with; the old mask is restored
    // right after the start.
    const mode_t umask = ::umask(0);
    qputenv("XDG_CONFIG_HOME", (FDir + QStringLiteral("/config")).toLocal8Bit());
    const bool started = Start();
    ::umask(umask);
    ASSERT_TRUE(started);
    int32_t err = -1;
    GetAppReg()->WriteInteger(1, R(u"Account"), N(u"Remembered"), 1, err);
    ASSERT_EQ(err, 0);
    // The write makes the log and index exist; all three must be 600.
    EXPECT_EQ(modes(), own) << "a first start";

    qputenv("XDG_CONFIG_HOME", (FDir + QStringLiteral("/elsewhere")).toLocal8Bit());
    ASSERT_TRUE(Start());
    for (const char *suffix : {"", "-wal", "-shm"}) {
        const QByteArray name = QFile::encodeName(UserFile() + QLatin1String(suffix));
        // O_CREAT without O_TRUNC leaves the existing store's contents in place.
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
        // chmod sets 0644 regardless of the umask that open applied.
        ASSERT_EQ(::chmod(name.constData(), 0644), 0);
    }
    qputenv("XDG_CONFIG_HOME", (FDir + QStringLiteral("/config")).toLocal8Bit());
    ASSERT_TRUE(Start());
    EXPECT_EQ(modes(), own) << "a store found readable by others";
    // Tightening kept the value written before.
    EXPECT_EQ(GetAppReg()->ReadIntegerDef(1, R(u"Account"), N(u"Remembered"), -1), 1);
}

// A start on a full disk (ext4 with 1 KiB blocks, made by the test) that finds the log and
// index of a run that ended without closing the store: SQLite's index would meet the holes
// of that file system in memory and fault. The start tells why the store cannot be opened,
// every time, and crashes not; once there is room the store opens with what was written.
TEST_F(AppRegFile, AStartOnAFullDiskTellsWhyAndDoesNotCrash) {
    testsupport::TSmallFileSystem disk(testsupport::TSmallFileSystem::TKind::Ext4SmallBlocks, 4096,
                                       QStringLiteral("settingsdisk"));
    if (!disk.Mounted()) GTEST_SKIP() << "no file system of the test's own: " << disk.Reason().toStdString();
    const QString config = disk.Path() + QStringLiteral("/config");
    const QString store = config + QStringLiteral("/Korvane/Marivo/Ostrel/Settings.db");
    {
        // The killed child leaves the store's -wal and -shm behind.
        auto child = StartChild(QStringLiteral("exec-state"), config);
        QByteArray seen;
        ASSERT_TRUE(WaitForLine(*child, "written", seen)) << seen.constData();
        child->kill();
        ASSERT_TRUE(child->waitForFinished(testsupport::PatientWaitMs));
    }
    ASSERT_TRUE(QFileInfo::exists(store + QStringLiteral("-wal")));
    ASSERT_TRUE(QFileInfo::exists(store + QStringLiteral("-shm")));
    // The disk is filled before any new start touches those files.
    ASSERT_TRUE(disk.Fill()) << disk.FreeBytes() << " bytes left";
    const QByteArray told = QStringLiteral("notice: The settings file \"%1\" cannot be opened: There is not "
                                           "enough free disk space.\n")
                                .arg(store)
                                .toUtf8();
    // Five starts in a row, each expected to exit normally with the same notice.
    for (int start = 0; start < 5; ++start) {
        SCOPED_TRACE(start);
        auto child = StartChild(QStringLiteral("notice"), config);
        ASSERT_TRUE(child->waitForFinished(testsupport::PatientWaitMs));
        const QByteArray out = child->readAllStandardOutput();
        ASSERT_EQ(child->exitStatus(), QProcess::NormalExit) << "a crash: signal " << child->exitCode();
        EXPECT_EQ(child->exitCode(), 0) << out.constData();
        EXPECT_TRUE(out.contains(told)) << out.constData();
    }
    // With room again, the notice is empty and the value the killed child wrote is read.
    ASSERT_TRUE(disk.Free());
    auto child = StartChild(QStringLiteral("notice"), config);
    ASSERT_TRUE(child->waitForFinished(testsupport::PatientWaitMs));
    const QByteArray out = child->readAllStandardOutput();
    // An empty notice prints as "notice: " followed by a newline.
    EXPECT_TRUE(out.contains("notice: \nexec-state: 1\n")) << out.constData();
}

TEST_F(AppRegFile, UnreadableInstallationFileIsIgnoredAndLeftAlone) {
    // A text file, not a database, given as the installation settings.
    const QString shipped = FDir + QStringLiteral("/Installation.db");
    const QByteArray garbage("WaterwayNetworkPath=/somewhere\n");
    QFile file(shipped);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(garbage);
    file.close();
    qputenv("MARIVO_INSTALLATION_SETTINGS", shipped.toLocal8Bit());
    TWarnings warnings;
    ASSERT_TRUE(Start());
    ASSERT_EQ(warnings.Messages.size(), 1) << warnings.Messages.join('\n').toStdString();
    // The warning names the file that could not be read.
    EXPECT_TRUE(warnings.Messages[0].contains(shipped)) << warnings.Messages[0].toStdString();
    int32_t err = 0;
    // Nothing is read at root 0 from the text file: empty text and KvErr::NotFound.
    EXPECT_EQ(ReadText(0, u"", u"WaterwayNetworkPath", err), QString());
    EXPECT_EQ(err, KvErr::NotFound);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), garbage);
    // The file is left in place: no copy, log or index appears next to it.
    EXPECT_EQ(QDir(FDir).entryList({QStringLiteral("Installation.db*")}, QDir::Files),
              QStringList{QStringLiteral("Installation.db")});
    // The user's own store is unaffected.
    GetAppReg()->WriteInteger(1, R(u"Boat"), N(u"Length"), 9, err);
    EXPECT_EQ(err, 0);
}

TEST_F(AppRegFile, FolderThatCannotBeWrittenGivesErrorsNotSilence) {
    // The configuration "folder" is a file: nothing can be stored, and every write says so.
    QFile blocker(FDir + QStringLiteral("/blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The configuration home is a regular file, so no folder can be made below it.
    qputenv("XDG_CONFIG_HOME", blocker.fileName().toLocal8Bit());
    TWarnings warnings;
    // Whether the start succeeds is not checked; it must only warn.
    Start();
    EXPECT_FALSE(warnings.Messages.isEmpty());
    int32_t err = 0;
    GetAppReg()->WriteInteger(1, R(u"Boat"), N(u"Length"), 9, err);
    // The write reports an error instead of seeming to succeed.
    EXPECT_NE(err, 0);
    // Nothing was stored: the default comes back.
    EXPECT_EQ(GetAppReg()->ReadIntegerDef(1, R(u"Boat"), N(u"Length"), -1), -1);
}

}  // namespace
