// The program started as main() starts it on a data folder whose S-57 cell has a pipe where its
// first update file belongs, as a copied folder may hold one. The chart library opens a cell's
// updates itself, and its wait on the pipe held the start for ever: no window, and a
// termination signal did not end it. Now the window comes up with the chart drawn, the start
// names the refused file in a notice that waits for nobody, the chart manager lists it against
// the cell, and a termination signal ends the program in order.
#include "FirstStart.h"
#include "ScenarioRun.h"

#include "DemoData.h"
#include "TestSupport.h"
#include "base/kvlib/KvStrings.h"
#include "base/registry/KvRegistry.h"
#include "navenv/MarivoNavEnv.h"
#include "shell/FrmMarivo6Main.h"

#include <KvLibNav6/KvAppReg.h>
#include <KvLibNav6/KvCharts.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using acceptance::ChartsDrawn;
using acceptance::TFirstStart;
using acceptance::TScenarioRun;

// The chart manager's problems: file, message and whether the file itself was refused.
struct TProblem {
    QString File, Message;
    bool Refused = false;
};

std::vector<TProblem> ChartProblems(IChartManager *manager) {
    std::vector<TProblem> out;
    for (int32_t i = 0; manager && i < manager->GetProblemCount(); ++i) {
        TStrWOut file, message;
        manager->GetProblem(i, file.get(), message.get());
        out.push_back({file.Text(), message.Text(), manager->IsRefusedFileProblem(i)});
    }
    return out;
}

}  // namespace

TEST(StartUpWithOutsideFiles, APipeForAnS57UpdateIsNamedTheWindowComesUpAndATerminationSignalEndsItInOrder) {
    TFirstStart machine(QStringLiteral("s57-update-pipe"));
    ASSERT_FALSE(machine.Options.DataFolder.isEmpty());
    int asked = 0;
    auto oldLanguage = TFormLanguage::SetPrompter(acceptance::PickLanguage(QStringLiteral("English"), &asked));
    const QString cell = QDir(machine.Options.DataFolder).filePath(QLatin1String(demo::S57RelPath));
    ASSERT_TRUE(QFileInfo(cell).isFile()) << cell.toStdString();
    const QString update = QFileInfo(cell).absolutePath() + QStringLiteral("/XX5VELM1.001");
    ASSERT_EQ(::mkfifo(QFile::encodeName(update).constData(), 0644), 0) << std::strerror(errno);

    TScenarioRun run;
    QElapsedTimer clock;
    qint64 drawnMs = -1;
    run.When(QStringLiteral("the chart is drawn and the refused file told"), [](TFormMarivo6Main &main) {
        return ChartsDrawn(main) && !main.findChildren<TMessageForm *>().isEmpty();
    }, [&](TFormMarivo6Main &main) {
        drawnMs = clock.elapsed();
        // Told once the window is up, naming the file and why, in a notice: a box waiting for
        // an answer held an unattended start before any window showed.
        EXPECT_TRUE(run.Messages.filter(QStringLiteral("These files in the chart folders are not read")).isEmpty())
            << "a box held the start: " << run.Messages.join(u'|').toStdString();
        const QList<TMessageForm *> notices = main.findChildren<TMessageForm *>();
        ASSERT_EQ(notices.size(), 1);
        EXPECT_FALSE(notices.front()->isModal());
        const QString told = notices.front()->MessageLabel()->text();
        EXPECT_TRUE(told.startsWith(QStringLiteral("These files in the chart folders are not read"))) << told.toStdString();
        EXPECT_TRUE(told.contains(QDir::toNativeSeparators(update) +
                                          QStringLiteral(" is not read: it is not a file but a pipe, a device or a "
                                                         "folder. The cell is shown without this update and those "
                                                         "after it.")))
            << told.toStdString();
        // The chart manager lists it against the cell, as a refused file; the cell is there.
        IChartManager *manager = main.NavEnv()->ChartManager;
        const std::vector<TProblem> problems = ChartProblems(manager);
        const auto refused = std::find_if(problems.begin(), problems.end(),
                                          [&](const TProblem &p) { return p.Message.contains(update); });
        ASSERT_NE(refused, problems.end());
        EXPECT_EQ(QFileInfo(refused->File).canonicalFilePath(), QFileInfo(cell).canonicalFilePath());
        EXPECT_TRUE(refused->Refused);
        int32_t index = -1;
        EXPECT_TRUE(manager->FindChart(StrW(QStringLiteral("XX5VELM1")), index)) << "the cell is read";
        acceptance::Screenshot(&main, QStringLiteral("s57-update-pipe-started"));
        // As the system ends a session: the program closes in order.
        ASSERT_EQ(::kill(::getpid(), SIGTERM), 0);
    });
    int result = -1;
    {
        const testsupport::TWatchdog watchdog("a start with a pipe for an S-57 update", 240);
        clock.start();
        result = run.Run(machine.Options);
    }
    std::printf("start to the drawn chart with a pipe for an S-57 update: %lld ms\n", drawnMs);
    EXPECT_EQ(result, 0);
    EXPECT_GE(drawnMs, 0);
    EXPECT_EQ(RegReadIntegerDef(GetAppReg(), AppRegRoot::Product, QString(), RegName(u"ExecState"), -1), 0)
        << "closed in order: the next start asks nothing";
    TFormLanguage::SetPrompter(std::move(oldLanguage));
}
