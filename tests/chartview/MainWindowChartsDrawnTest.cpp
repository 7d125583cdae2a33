// The main chart says what it drew once the charts handed to it have been read: the start
// check of the continuous integration (.ci/charts-drawn, which .ci/start-program runs on the
// program's output) passes on the demo's charts and fails where the cell or the raster chart
// cannot be read, though both are still handed to the viewer.
#include "tests/shell/MainWindowScope.h"
#include "TestSupport.h"
#include "DemoData.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>
#include <QtEndian>

#include <functional>
#include <mutex>

namespace {

// The chart view's lines as the start check reads them ("info marivo.chartview: ..."), while
// alive.
class TChartViewLines {
public:
    TChartViewLines() {
        QLoggingCategory::setFilterRules(QStringLiteral("marivo.chartview.info=true"));
        Current = this;
        FPrevious = qInstallMessageHandler(&TChartViewLines::Handle);
    }
    ~TChartViewLines() {
        qInstallMessageHandler(FPrevious);
        Current = nullptr;
        QLoggingCategory::setFilterRules(QString());
    }
    TChartViewLines(const TChartViewLines &) = delete;
    TChartViewLines &operator=(const TChartViewLines &) = delete;

    QStringList Lines() {
        std::lock_guard lock(FMutex);
        return FLines;
    }

private:
    static void Handle(QtMsgType type, const QMessageLogContext &context, const QString &message) {
        if (Current && type == QtInfoMsg && context.category &&
            qstrcmp(context.category, "marivo.chartview") == 0) {
            std::lock_guard lock(Current->FMutex);
            Current->FLines << QStringLiteral("info marivo.chartview: ") + message;
        }
        if (Current && Current->FPrevious) Current->FPrevious(type, context, message);
    }
    static inline TChartViewLines *Current = nullptr;
    QtMessageHandler FPrevious = nullptr;
    std::mutex FMutex;
    QStringList FLines;
};

// The cell cut off in its middle, as a copy broken off or a disk that filled leaves it.
bool TruncateCell(const QString &file) {
    QFile f(file);
    return f.exists() && f.resize(f.size() / 2);
}

// The chart's rows wiped where its row index leads: the index, the header, and so the chart's
// size and calibration stay whole, but no row is found where the index says it begins.
bool WipeRows(const QString &file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadWrite)) return false;
    const qint64 size = f.size();
    uchar entry[4];
    if (!f.seek(size - 4) || f.read(reinterpret_cast<char *>(entry), 4) != 4) return false;
    const qint64 index = qFromBigEndian<quint32>(entry);
    if (index <= 0 || index >= size || !f.seek(index) || f.read(reinterpret_cast<char *>(entry), 4) != 4) return false;
    const qint64 firstRow = qFromBigEndian<quint32>(entry);
    if (firstRow <= 0 || firstRow >= index) return false;
    const QByteArray zeros(index - firstRow, '\0');
    return f.seek(firstRow) && f.write(zeros) == zeros.size();
}

struct TRun {
    QString Line;       // the main chart's "charts drawn" line
    int ExitCode = -1;  // of the start check
    QString Said;       // what the start check printed
};

// The main window on the demo data, damaged first, until its chart says what it drew; then the
// start check on the lines the chart view logged.
TRun StartOn(const QString &name, const std::function<bool(const QString &dataFolder)> &damage) {
    TRun run;
    shelltest::TMainWindowScope scope(name, mrOk);
    EXPECT_TRUE(damage(scope.Options.DataFolder)) << "the demo data could not be damaged";
    TChartViewLines lines;
    const QRegularExpression drawn(QStringLiteral("/ViewerMain/.*: charts drawn: "));
    const auto said = [&] {
        for (const QString &line : lines.Lines())
            if (line.contains(drawn)) return line;
        return QString();
    };
    scope.MakeRunning();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !said().isEmpty(); }, testsupport::PatientWaitMs))
        << "the main chart never said what it drew: " << lines.Lines().join(u'\n').toStdString();
    run.Line = said();
    QProcess check;
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start(QStringLiteral(MARIVO_SOURCE_DIR_STR "/.ci/charts-drawn"));
    check.write(lines.Lines().join(u'\n').toUtf8() + '\n');
    check.closeWriteChannel();
    EXPECT_TRUE(check.waitForFinished(testsupport::PatientWaitMs));
    run.ExitCode = check.exitStatus() == QProcess::NormalExit ? check.exitCode() : -1;
    run.Said = QString::fromUtf8(check.readAll()).trimmed();
    return run;
}

QString DataFile(const QString &folder, const char *relative) {
    return QDir(folder).filePath(QString::fromLatin1(relative));
}

}  // namespace

TEST(MainWindowChartsDrawn, TheStartCheckPassesOnlyWhenTheDemoCellAndChartWereDrawn) {
    const struct {
        const char *name;
        std::function<bool(const QString &)> damage;
        const char *drawn;  // what the line counts
        bool passes;
        const char *reason;  // the start check's, when it fails
    } cases[] = {
        {"whole", [](const QString &) { return true; }, "charts drawn: 1 raster, 1 S-57", true, ""},
        {"cell truncated",
         [](const QString &data) { return TruncateCell(DataFile(data, demo::S57RelPath)); },
         "charts drawn: 1 raster, 0 S-57 (of 1 raster in view, 0 S-57 handed over)", false, "no S-57 cell was drawn"},
        {"rows wiped",
         [](const QString &data) { return WipeRows(DataFile(data, demo::KapRelPath)); },
         "charts drawn: 0 raster, 1 S-57 (of 0 raster in view, 1 S-57 handed over)", false, "no raster chart was drawn"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A data folder of each case's own: the process keeps what it read of a chart file.
        const TRun run = StartOn(QStringLiteral("chartsdrawn ") + QString::fromLatin1(c.name), c.damage);
        EXPECT_TRUE(run.Line.contains(QString::fromLatin1(c.drawn))) << run.Line.toStdString();
        EXPECT_EQ(run.ExitCode == 0, c.passes) << run.Said.toStdString();
        EXPECT_TRUE(run.Said.contains(QString::fromLatin1(c.reason))) << run.Said.toStdString();
    }
}
