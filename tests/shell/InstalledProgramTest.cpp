// The program as a user installs it: "cmake --install" into a fresh prefix, then the installed
// program, started without --data on a first day (no data folder yet), finds its data and its
// help beside itself and shows the help page.
#include "ShellTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <csignal>

namespace {

// The line the program logs once its help window shows a page: window | page title | file.
struct THelpShown {
    QString Window, Title, File;
};

bool FindHelpShown(const QByteArray &log, THelpShown &shown) {
    const QByteArray marker = "marivo.startup: help shown: ";
    const qsizetype at = log.indexOf(marker);
    if (at < 0) return false;
    const qsizetype end = log.indexOf('\n', at);
    const QStringList parts = QString::fromUtf8(log.mid(at + marker.size(), end - at - marker.size()))
                                  .split(QStringLiteral(" | "));
    if (parts.size() != 3) return false;
    shown = {parts[0].trimmed(), parts[1].trimmed(), parts[2].trimmed()};
    return true;
}

}  // namespace

TEST(InstalledProgram, StartsFromItsPrefixAndShowsItsHelpPage) {
    const QString prefix = testsupport::MakeTempDir(QStringLiteral("prefix")) + QStringLiteral("/usr");
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral(MARIVO_CMAKE_COMMAND),
                  {QStringLiteral("--install"), QStringLiteral(MARIVO_BINARY_DIR),
                   QStringLiteral("--prefix"), prefix});
    ASSERT_TRUE(install.waitForFinished(240000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAll().toStdString();
    for (const char *file : {"bin/marivo", "share/applications/marivo.desktop",
                             "share/icons/hicolor/scalable/apps/marivo.svg",
                             "share/marivo/Sounds/GPS lost.wav", "share/marivo/help/en/index.html"})
        EXPECT_TRUE(QFileInfo::exists(prefix + QLatin1Char('/') + QLatin1String(file))) << file;

    // A user of their own: no settings and no data folder yet.
    testsupport::TPrivateSettingsStore store(QStringLiteral("installed"));
    const QString home = testsupport::MakeTempDir(QStringLiteral("installed-home"));
    const QString dataFolder = home + QStringLiteral("/data/Korvane/Marivo/Ostrel");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("marivo.startup.info=true"));
    // Nothing of the build tells the installed program where it is.
    for (const char *var : {"KORVANE_MACHINE_REGISTRY", "MARIVO_PROG_DIR", "LD_LIBRARY_PATH"})
        env.remove(QString::fromLatin1(var));
    QProcess program;
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(home);
    testsupport::EndWithThisProcess(program);
    program.start(prefix + QStringLiteral("/bin/marivo"), {QStringLiteral("--show-help")});
    ASSERT_TRUE(program.waitForStarted(testsupport::PatientWaitMs));
    QByteArray log;
    THelpShown shown;
    for (int i = 0; i < 600 && !FindHelpShown(log, shown); ++i) {
        if (program.state() == QProcess::NotRunning) break;
        program.waitForReadyRead(100);
        log += program.readAllStandardError();
    }
    ASSERT_TRUE(FindHelpShown(log, shown)) << log.toStdString();
    EXPECT_EQ(shown.Window, QStringLiteral("Marivo Help"));
    EXPECT_FALSE(shown.Title.isEmpty()) << "a page, not the page saying the file is missing";
    EXPECT_TRUE(shown.File.startsWith(prefix + QStringLiteral("/share/marivo/help/en/")))
        << shown.File.toStdString();
    EXPECT_TRUE(QFileInfo(shown.File).isFile()) << shown.File.toStdString();
    EXPECT_TRUE(QFileInfo(dataFolder).isDir()) << "the first start makes the data folder";

    ASSERT_EQ(::kill(pid_t(program.processId()), SIGTERM), 0);
    ASSERT_TRUE(program.waitForFinished(testsupport::PatientWaitMs));
    log += program.readAllStandardError();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << log.toStdString();
    EXPECT_FALSE(log.contains("Could not find the program settings folder")) << log.toStdString();
}
