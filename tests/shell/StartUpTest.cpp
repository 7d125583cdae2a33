// The start of the program: "ExecState", the crash check, the help file, the palette.
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "base/kvlib/KvErrors.h"
#include "base/kvlib/KvExceptionLog.h"
#include "base/kvlib/KvExceptions.h"
#include "base/registry/KvRegistry.h"
#include "shell/FrmMsgCloseError.h"
#include "navenv/MarivoColors.h"
#include "navenv/MarivoUtils.h"

#include <KvLibNav6/KvAppReg.h>
#include <KvLibNav6/KvLanguage.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <sys/resource.h>
#include <tuple>

namespace {

const ValueName ExecStateName = RegName(u"ExecState");

// Writes the raw integer under the product root's default key. ASSERT_EQ inside a void helper only
// returns from the helper, and the failure is still recorded on the calling test.
void StoreExecState(int value) {
    int32_t err = 0;
    RegWriteInteger(GetAppReg(), AppRegRoot::Product, QString(), ExecStateName, value, err);
    ASSERT_EQ(err, 0);
}

// The error code is not checked, so removing a value that was never stored does not fail the test.
void RemoveExecState() {
    int32_t err = 0;
    RegDeleteValue(GetAppReg(), AppRegRoot::Product, QString(), ExecStateName, err);
}

// -1 when nothing is stored.
int StoredExecState() {
    // A stored -1 and an absent value both read as -1 here, so tests that need to tell them apart
    // use the -99 sentinel instead.
    return RegReadIntegerDef(GetAppReg(), AppRegRoot::Product, QString(), ExecStateName, -1);
}

}  // namespace

// ReadExecState maps only 1 and 2 to non-None states; 0, the unknown 3 and -1, and an absent value
// all read as None. WriteExecState stores 0 for both None and Closed, so the mapping is not
// one-to-one: a stored 0 reads back as None, never Closed.
TEST(ExecState, StoredValuesAndStatesMapBothWays) {
    testsupport::TPrivateSettingsStore store;
    struct Read {
        const char *name;
        int stored;  // -99: nothing stored
        TExecState state;
    };
    const Read reads[] = {{"closed", 0, TExecState::None},
                          {"running", 1, TExecState::Running},
                          {"terminated by the library", 2, TExecState::TerminatedByLibrary},
                          {"unknown 3", 3, TExecState::None},
                          {"unknown -1", -1, TExecState::None},
                          {"nothing stored", -99, TExecState::None}};
    for (const Read &r : reads) {
        SCOPED_TRACE(r.name);
        // -99 marks the absent case because -1 is itself one of the stored values under test.
        if (r.stored == -99)
            RemoveExecState();
        else
            StoreExecState(r.stored);
        EXPECT_EQ(ReadExecState(), r.state);
    }
    const std::pair<TExecState, int> writes[] = {{TExecState::None, 0},
                                                 {TExecState::Running, 1},
                                                 {TExecState::Closed, 0},
                                                 {TExecState::TerminatedByLibrary, 2}};
    for (const auto &[state, stored] : writes) {
        WriteExecState(state);
        EXPECT_EQ(StoredExecState(), stored);
    }
}

// Storage is blocked by pointing XDG_CONFIG_HOME at a plain file before InitApplication runs. A
// raw write then yields the error code, and WriteExecState must throw an Exception whose message
// is exactly ErrorToStrA of that code, with nothing added.
TEST(ExecState, AFailedWriteRaisesWithTheErrorTextAlone) {
    // The configuration "folder" is a file: nothing can be stored.
    const QString blocker = testsupport::MakeTempDir(QStringLiteral("blocked")) + QStringLiteral("/file");
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The previous value is kept so it can be put back once the test is done.
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", blocker.toLocal8Bit());
    const TGUID product;
    const std::u16string subPath = u"Marivo\\Ostrel", identity = u"Test";
    // The sub-path and identity go in as length-plus-pointer records built from the u16strings
    // above, so those strings must outlive the call.
    InitApplication(239, 0, &product, TStrWRec{int32_t(subPath.size()), subPath.c_str()}, 21, 3,
                    2024, 2024, 3, 21, nullptr, nullptr, nullptr, nullptr,
                    TStrWRec{int32_t(identity.size()), identity.c_str()}, 9);
    int32_t err = 0;
    // The raw write comes first to learn the error code the exception must reproduce; ASSERT_NE
    // stops the test if storage works after all.
    RegWriteInteger(GetAppReg(), AppRegRoot::Product, QString(), ExecStateName, 1, err);
    ASSERT_NE(err, 0);
    try {
        WriteExecState(TExecState::Running);
        // Reached only when WriteExecState returns normally instead of throwing.
        ADD_FAILURE() << "the write did not raise";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), ErrorToStrA(err));
    }
    qputenv("XDG_CONFIG_HOME", oldConfig);
}

// Each case stores a raw state, swaps the close-error dialog for a lambda, and runs
// CheckPreviousRun. It then checks whether the dialog appeared, whether startup goes on, what
// ExecState holds afterwards, and whether the update-check callback ran. After a start the value
// is 1 (running); after Cancel the old 1 or 2 stays.
TEST(CheckPreviousRun, TheCloseErrorDialogDecidesAfterAnUncleanEnd) {
    testsupport::TPrivateSettingsStore store;
    struct Case {
        const char *name;
        int stored;       // -99: nothing stored
        int dialog;       // -1: the dialog must not appear; 0 OK, 1 Cancel, 2 Find
        bool start;
        int storedAfter;
        bool updateCheck;
    };
    const Case cases[] = {
        {"clean end: no question", 0, -1, true, 1, false},
        {"first start: no question", -99, -1, true, 1, false},
        {"unknown value reads as clean", 3, -1, true, 1, false},
        {"crash, OK: start", 1, 0, true, 1, false},
        {"crash, Cancel: the old state stays", 1, 1, false, 1, false},
        {"terminated, Cancel: the old state stays", 2, 1, false, 2, false},
        {"crash, look for an update", 1, 2, false, 1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored == -99)
            RemoveExecState();
        else
            StoreExecState(c.stored);
        int shown = 0;
        QString message;
        // SetPrompter returns the prompter it replaces, which is put back after the call so later
        // tests see the usual dialog.
        auto previous = TFormMsgCloseError::SetPrompter([&](TFormMsgCloseError &form) {
            ++shown;
            message = form.LabelMsg->text();
            if (c.dialog == 2) {
                // The result is read from the form after the click, not fixed here, so the test
                // follows whatever code the update button leaves on the dialog.
                form.ButtonUpdate->click();
                return form.result();
            }
            return c.dialog == 0 ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        std::vector<std::tuple<QString, bool, bool>> checks;
        // The update-check callback records its arguments and returns false. Only the "look for an
        // update" case expects exactly one call, with an empty file name and both flags false.
        const bool start = CheckPreviousRun([&](QString &file, bool option, bool noStart) {
            checks.emplace_back(file, option, noStart);
            return false;
        });
        TFormMsgCloseError::SetPrompter(std::move(previous));
        EXPECT_EQ(shown, c.dialog < 0 ? 0 : 1);
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(StoredExecState(), c.storedAfter);
        if (c.updateCheck) {
            ASSERT_EQ(checks.size(), 1u);
            EXPECT_EQ(checks[0], std::make_tuple(QString(), false, false));
        } else {
            EXPECT_TRUE(checks.empty());
        }
        // A stored 2 must show the "closed because of an error" text; a stored 1 shows the "not
        // closed properly" text whenever the dialog appeared.
        if (c.stored == 2) {
            EXPECT_TRUE(message.startsWith(QStringLiteral(
                "The previous session of Marivo Ostrel has been closed because of an error.")));
        }
        if (c.stored == 1 && shown) {
            EXPECT_TRUE(message.startsWith(QStringLiteral(
                "The previous session of Marivo Ostrel has not been closed properly.")));
        }
    }
}

// The child: started as the program starts (the previous run asked about, "ExecState" set to
// running, the exception log and reporting in place), then ended by an abort (an assertion,
// the heap's checks) or a stack overflow.
TEST(UncleanEndChild, DISABLED_StartsThenCrashes) {
    const rlimit noCore{0, 0};  // the crash is the test's own: no core file left behind
    ::setrlimit(RLIMIT_CORE, &noCore);
    // Settings live in the directory the parent passes, so the parent can reopen the same store
    // after this process has died.
    testsupport::TPrivateSettingsStore store(
        testsupport::TPrivateSettingsStore::TAt{qEnvironmentVariable("MARIVO_UNCLEAN_CONFIG")});
    SetExceptionLogFile(qEnvironmentVariable("MARIVO_UNCLEAN_LOG"));
    InstallExceptionReporting();
    // If the previous-run check refuses to start, the child returns without crashing and never
    // reports "running", which the parent then fails on.
    if (!CheckPreviousRun({})) return;
    // The parent requires "running" in the child's output as proof that startup got this far.
    testsupport::TellParent("running");
    if (qEnvironmentVariable("MARIVO_UNCLEAN_HOW") == u"abort") std::abort();
    // The returned value is printed so it is used; the parent expects the process to end by
    // SIGSEGV before it returns.
    std::printf("%d\n", testsupport::OverflowStack());
}

// An abort or a stack overflow ends the program by its signal, with the exception log's line,
// and the next start asks about the previous run as after any other crash.
TEST(CheckPreviousRun, AnAbortOrAStackOverflowIsLoggedAndAskedAboutAtTheNextStart) {
    struct Case {
        const char *how;
        int signal;
    };
    // Each case pairs how the child dies with the signal the parent must see it end by.
    for (const Case c : {Case{"abort", SIGABRT}, Case{"stack overflow", SIGSEGV}}) {
        SCOPED_TRACE(c.how);
        const QString dir = testsupport::MakeTempDir(QStringLiteral("unclean"));
        const QString config = dir + QStringLiteral("/config"), log = dir + QStringLiteral("/exceptions.log");
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MARIVO_UNCLEAN_CONFIG"), config);
        env.insert(QStringLiteral("MARIVO_UNCLEAN_LOG"), log);
        env.insert(QStringLiteral("MARIVO_UNCLEAN_HOW"), QString::fromLatin1(c.how));
        // A build with AddressSanitizer reports the fault itself, here where the test reads.
        const bool sanitizer = CrashLeftToSanitizer(c.signal);
        if (sanitizer) {
            // log_path=stderr is appended to any existing options, and the channels are merged so
            // the sanitizer's report lands in the output read below.
            env.insert(QStringLiteral("ASAN_OPTIONS"),
                       env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":log_path=stderr"));
            child.setProcessChannelMode(QProcess::MergedChannels);
        }
        child.setProcessEnvironment(env);
        testsupport::EndWithThisProcess(child);
        // The child is this same test binary filtered to the one disabled test.
        // --gtest_also_run_disabled_tests is needed because the DISABLED_ prefix would otherwise
        // skip it.
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=UncleanEndChild.DISABLED_StartsThenCrashes"),
                     QStringLiteral("--gtest_also_run_disabled_tests")});
        ASSERT_TRUE(child.waitForStarted(testsupport::PatientWaitMs));
        // Output is read before a possible kill so the failure message can show what the frozen
        // child printed.
        const bool ended = child.waitForFinished(120000);
        const QByteArray output = child.readAll();
        if (!ended) child.kill();
        ASSERT_TRUE(ended) << "the crashed program froze:\n" << output.constData();
        ASSERT_TRUE(output.contains("running")) << output.constData();
        if (sanitizer) {
            // The sanitizer's own report, with the stack, stands for the log's line in such a
            // build: the program's handler stood aside.
            EXPECT_TRUE(output.contains("ERROR: AddressSanitizer: stack-overflow")) << output.constData();
            // In a sanitizer build any ending other than a normal exit with code 0 is accepted,
            // and the log must not hold the handler's line.
            EXPECT_FALSE(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0) << output.constData();
            QFile f(log);
            EXPECT_FALSE(f.open(QIODevice::ReadOnly) && f.readAll().contains("Fatal signal")) << "the handler took it";
        } else {
            EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << output.constData();
            // For a CrashExit, QProcess gives the terminating signal as the exit code; for
            // example, the stack-overflow case expects SIGSEGV's number.
            EXPECT_EQ(child.exitCode(), c.signal) << "ended by the signal itself";
            QFile f(log);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "the log's line";
            const QByteArray lines = f.readAll();
            // The log must hold exactly one line, ending in a tab, "Fatal signal" and the signal
            // number; the count of newlines pins it to that single line.
            EXPECT_TRUE(lines.endsWith(QStringLiteral("\tFatal signal %1\n").arg(c.signal).toLatin1())) << lines.constData();
            EXPECT_EQ(lines.count('\n'), 1) << lines.constData();
        }

        // The next start, on the settings the crashed run left.
        testsupport::TPrivateSettingsStore next(testsupport::TPrivateSettingsStore::TAt{config});
        // 1 is the running mark the child wrote before crashing, left in place because the process
        // never got to close cleanly.
        EXPECT_EQ(StoredExecState(), 1);
        QString message;
        auto previous = TFormMsgCloseError::SetPrompter([&](TFormMsgCloseError &form) {
            message = form.LabelMsg->text();
            return int(QDialog::Accepted);
        });
        // Accepting the dialog lets the start go on.
        EXPECT_TRUE(CheckPreviousRun({}));
        TFormMsgCloseError::SetPrompter(std::move(previous));
        EXPECT_TRUE(message.startsWith(
            QStringLiteral("The previous session of Marivo Ostrel has not been closed properly.")))
            << message.toStdString();
    }
}

// Lookup order shown by the cases: the data folder's Help/nl page for Dutch, then the installed
// folder's page for the language, then the installed English page. It gives an empty string when
// none of these exists; other installed languages, such as nl for German, are not used.
TEST(SelectHelpFile, TheDutchHelpOfTheDataFolderFirstThenTheInstalledHelp) {
    const QString root = testsupport::MakeTempDir(QStringLiteral("help"));
    // Creates an empty file at the relative path, making any missing folders; the QFile closes
    // when it goes out of scope.
    auto page = [&](const QString &relative) {
        const QString file = root + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return file;
    };
    const QString dataDutch = page(QStringLiteral("data/Help/nl/index.html"));
    const QString installedDutch = page(QStringLiteral("installed/nl/index.html"));
    const QString installedEnglish = page(QStringLiteral("installed/en/index.html"));
    // onlyDutch is root/dutch/nl; the German case takes its parent, root/dutch, as an installed
    // folder holding only nl.
    const QString onlyDutch = QFileInfo(page(QStringLiteral("dutch/nl/index.html"))).absolutePath();
    const QString installed = root + QStringLiteral("/installed");
    const QString data = root + QStringLiteral("/data");
    const QString noData = root + QStringLiteral("/nodata");
    struct Case {
        const char *name;
        int32_t language;
        QString data, installed, expected;
    };
    const Case cases[] = {
        {"Dutch with the data folder's help", KvLang::Dutch, data, installed, dataDutch},
        {"Dutch without it: the installed Dutch help", KvLang::Dutch, noData, installed,
         installedDutch},
        {"French without French help: English", KvLang::French, data, installed, installedEnglish},
        {"German where only Dutch is installed: none", KvLang::German, noData,
         QFileInfo(onlyDutch).absolutePath(), QString()},
        {"nothing installed", KvLang::English, noData, root + QStringLiteral("/none"), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SelectHelpFile(c.language, c.data, c.installed), c.expected);
    }
}

namespace {

// Counts what is registered by address, kind by kind.
class TCountingNightScreen final : public INightScreen {
public:
    void ConvertRows32(void *, const TImageInfo &) override {}
    void ConvertRows24(void *, const TImageInfo &) override {}
    bool IsActive() override { return false; }
    void AddColorARGB(uint32_t *c) override { ++ARGB[c]; }
    void AddColor(TColor *c) override { ++Palette[c]; }
    void AddModeCallback(NightModeProc, void *) override {}
    void SetIntensity(float) override {}
    void RemoveColorARGB(uint32_t *c) override { --ARGB[c]; }
    void RemoveColor(TColor *c) override { --Palette[c]; }
    void RemoveModeCallback(NightModeProc, void *) override {}
    TColor ConvertColor(TColor c) override { return c; }
    uint32_t ConvertRGB(uint32_t c) override { return c; }
    void ConvertBmp32(IBmp32 *) override {}
    TColor GetColor(TColor c) override { return c; }
    void SetActive(bool) override {}
    std::map<TColor *, int> Palette;
    std::map<uint32_t *, int> ARGB;
};

}  // namespace

// Palette and utils registration together must add 27 distinct TColor addresses and 2 ARGB ones,
// each once. Unregistering in the reverse order must bring every count back to 0.
// InactiveTextColor's value is checked as well as its registration.
TEST(Palette, EveryColourIsRegisteredOnceAndRemovedAgain) {
    TCountingNightScreen night;
    RegisterPaletteColors(&night);
    RegisterUtilsColors(&night);
    EXPECT_EQ(night.Palette.size(), 27u);
    EXPECT_EQ(night.ARGB.size(), 2u);
    for (const auto &[address, count] : night.Palette) EXPECT_EQ(count, 1);
    EXPECT_EQ(night.ARGB.count(&IconBackColor1) + night.ARGB.count(&IconBackColor2), 2u);
    EXPECT_EQ(night.Palette.count(&InactiveTextColor), 1u);
    EXPECT_EQ(InactiveTextColor, 0xCFAFAF);
    EXPECT_EQ(night.Palette.count(&NavPanelHeaderColor), 1u);
    UnregisterUtilsColors(&night);
    UnregisterPaletteColors(&night);
    for (const auto &[address, count] : night.Palette) EXPECT_EQ(count, 0);
    for (const auto &[address, count] : night.ARGB) EXPECT_EQ(count, 0);
}
