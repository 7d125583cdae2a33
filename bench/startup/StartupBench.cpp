// The program started on a machine where it never ran, as the run script starts it: a fresh
// demo data folder and an empty settings store for every run. The program's half
// (StartupScenario.cpp), started as a process of its own, prints when the splash, the main
// window and the chart appeared, when the demo charts were drawn, and the resident memory
// after a route was planned and followed with the simulator for a while. Beside it, in the
// same runs, a bare Qt Widgets window (bare/BareWindow.cpp) gives the floor of the machine.
// Offscreen, and under Xvfb with the openbox window manager when both are installed; there
// a watch on the server tells whether a window was mapped before it was painted.
//   bench_startup [runs] [seconds of sailing]     (default 5 runs, 60 s)
#include "StartupBench.h"
#include "StartupWatch.h"

#include <DemoData.h>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

namespace {

using namespace startupbench;

constexpr int WaitLimitMs = 600000;
// The splash's minimum time, and the little more a closing takes.
constexpr double SplashMinimumMs = 2000;
constexpr double SplashSlackMs = 50;

using TFigures = std::map<QString, double>;

QString ExeDir() {
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
}

QTextStream &Out() {
    static QTextStream out(stdout);
    return out;
}

// Every "startup-bench: <name> <value>" line the program printed.
TFigures ReadFigures(const QByteArray &output) {
    TFigures figures;
    for (const QByteArray &line : output.split('\n')) {
        if (!line.startsWith("startup-bench: ")) continue;
        const int blank = int(line.lastIndexOf(' '));
        bool ok = false;
        const double value = line.mid(blank + 1).trimmed().toDouble(&ok);
        if (ok && std::isfinite(value)) figures[QString::fromUtf8(line.left(blank))] = value;
    }
    return figures;
}

// Under Xvfb the window manager is up before the program starts; the program runs as a child
// of the shell, so that its own start is counted from its own fork.
const char *WithWindowManager = R"(openbox --sm-disable >/dev/null 2>&1 &
wm=$!
i=0
while [ $i -lt 200 ] && ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
  sleep 0.05; i=$((i+1))
done
"$0" "$@"
status=$?
kill $wm 2>/dev/null
exit $status)";

std::optional<TFigures> RunOnce(const QString &program, const QStringList &arguments, const QString &config,
                                bool underXvfb) {
    const QString build = QDir(ExeDir()).filePath(QStringLiteral(".."));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    // As the run script: the machine-wide settings of the build, the program's pictures and
    // sounds beside the built program.
    env.insert(QStringLiteral("KORVANE_MACHINE_REGISTRY"), QDir(build).filePath(QStringLiteral("machine-registry.ini")));
    env.insert(QStringLiteral("MARIVO_PROG_DIR"), QDir(build).filePath(QStringLiteral("bin")) + QLatin1Char('/'));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), underXvfb ? QStringLiteral("xcb") : QStringLiteral("offscreen"));
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (underXvfb)
        process.start(QStringLiteral("xvfb-run"), QStringList{QStringLiteral("-a"), QStringLiteral("-s"),
                                                              QStringLiteral("-screen 0 1600x1000x24"), QStringLiteral("sh"),
                                                              QStringLiteral("-c"), QString::fromLatin1(WithWindowManager),
                                                              program} +
                                                      arguments);
    else
        process.start(program, arguments);
    if (!process.waitForStarted() || !process.waitForFinished(WaitLimitMs)) {
        process.kill();
        process.waitForFinished();
        QTextStream(stderr) << "the program did not end:\n" << process.readAll() << "\n";
        return std::nullopt;
    }
    const QByteArray output = process.readAll();
    TFigures figures = ReadFigures(output);
    if (process.exitCode() != 0 || !figures.count(QString::fromLatin1(MappedTag))) {
        QTextStream(stderr) << "no figures; the program said:\n" << output << "\n";
        return std::nullopt;
    }
    return figures;
}

// One start of the program on fresh demo data and an empty settings store.
std::optional<TFigures> RunProgram(bool underXvfb, int sailSeconds) {
    QTemporaryDir tmp;
    const QString data = QDir(tmp.path()).filePath(QStringLiteral("data"));
    QString error;
    if (!demo::WriteDemoData(data, error)) {
        QTextStream(stderr) << "demo data: " << error << "\n";
        return std::nullopt;
    }
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    std::optional<TFigures> figures =
        RunOnce(self, {QString::fromLatin1(ScenarioSwitch), data, QString::number(sailSeconds)},
                QDir(tmp.path()).filePath(QStringLiteral("config")), underXvfb);
    if (!figures) return figures;
    // What the user waits for, counted from the splash: the steps inside its minimum, the
    // chart the moment it goes.
    TFigures &f = *figures;
    const auto at = [&f](const char *tag) { return f.count(QString::fromLatin1(tag)) ? f[QString::fromLatin1(tag)] : NAN; };
    f[QStringLiteral("splash up")] = at(SplashClosedTag) - at(SplashShownTag);
    f[QStringLiteral("first chart paint after splash")] = at(FirstPaintTag) - at(SplashClosedTag);
    f[QStringLiteral("charts drawn after splash")] = at(ChartsTag) - at(SplashClosedTag);
    return figures;
}

std::optional<TFigures> RunBare(bool underXvfb) {
    QTemporaryDir tmp;
    return RunOnce(QDir(ExeDir()).filePath(QStringLiteral("bench_startup_bare")), {},
                   QDir(tmp.path()).filePath(QStringLiteral("config")), underXvfb);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct TRow {
    QString Key;
    const char *Name;
    const char *Unit;
    double Goal;  // NAN: no goal
};

// "median (worst)" of one figure over the runs, "-" when the program has no such figure.
QString Cell(const std::vector<TFigures> &runs, const QString &key, double *worst = nullptr) {
    std::vector<double> values;
    for (const TFigures &run : runs)
        if (auto it = run.find(key); it != run.end() && std::isfinite(it->second)) values.push_back(it->second);
    if (values.empty()) return QStringLiteral("-");
    const double most = *std::max_element(values.begin(), values.end());
    if (worst) *worst = most;
    return QStringLiteral("%1 (%2)").arg(Median(values), 0, 'f', 0).arg(most, 0, 'f', 0);
}

void PrintRun(const QString &variant, const char *program, int run, const TFigures &figures) {
    Out() << variant << ": " << program << " run " << run << ":";
    for (const auto &[key, value] : figures)
        Out() << ' ' << QString(key).remove(QStringLiteral("startup-bench: ")) << '=' << QString::number(value, 'f', 0) << ';';
    Out() << "\n";
    Out().flush();
}

void Measure(const QString &variant, bool underXvfb, int runs, int sailSeconds) {
    std::vector<TFigures> program, bare;
    for (int i = 1; i <= runs; ++i) {
        // Interleaved, so that a busy moment of the machine falls on both.
        if (std::optional<TFigures> f = RunBare(underXvfb)) {
            PrintRun(variant, "bare Qt window", i, *f);
            bare.push_back(*f);
        } else
            Out() << variant << ": bare Qt window run " << i << " failed\n";
        if (std::optional<TFigures> f = RunProgram(underXvfb, sailSeconds)) {
            PrintRun(variant, "program", i, *f);
            program.push_back(*f);
        } else
            Out() << variant << ": program run " << i << " failed\n";
    }
    const auto tag = [](const char *t) { return QString::fromLatin1(t); };
    std::vector<TRow> rows{
        {tag(SplashShownTag), "splash shown", "ms", NAN},
        {tag(MappedTag), "main window mapped", "ms", NAN},
        {tag(PaintedTag), "main window painted", "ms", NAN},
        {tag(SplashClosedTag), "splash closed", "ms", NAN},
        {tag(FirstPaintTag), "first chart paint", "ms", NAN},
        {tag(ChartsTag), "demo charts drawn", "ms", NAN},
        {QStringLiteral("splash up"), "splash up (start-up steps)", "ms", SplashMinimumMs + SplashSlackMs},
        {QStringLiteral("first chart paint after splash"), "first chart paint after splash", "ms", 100},
        {QStringLiteral("charts drawn after splash"), "demo charts drawn after splash", "ms", NAN},
        {tag(RssTag), "resident (program: after sailing)", "MB", 150}};
    if (underXvfb) {
        rows.push_back({tag(MappedWindowsTag), "windows mapped", "", NAN});
        rows.push_back({tag(UnpaintedWindowsTag), "windows mapped unpainted", "", 1});
        rows.push_back({tag(LongestUnpaintedTag), "longest unpainted", "ms", NAN});
    }
    Out() << "\n"
          << variant << ", median (worst) of " << program.size() << " program and " << bare.size()
          << " bare runs, times from the process start:\n";
    Out() << QStringLiteral("  %1 %2 %3 %4\n")
                 .arg(QStringLiteral("figure"), -36)
                 .arg(QStringLiteral("program"), -16)
                 .arg(QStringLiteral("bare Qt window"), -16)
                 .arg(QStringLiteral("goal"));
    for (const TRow &row : rows) {
        double worst = NAN;
        const QString mine = Cell(program, row.Key, &worst);
        QString goal;
        if (std::isfinite(row.Goal) && std::isfinite(worst))
            goal = QStringLiteral("< %1 %2, %3")
                       .arg(row.Goal)
                       .arg(QString::fromLatin1(row.Unit), worst < row.Goal ? QStringLiteral("met") : QStringLiteral("missed"));
        Out() << QStringLiteral("  %1 %2 %3 %4\n")
                     .arg(QStringLiteral("%1 %2").arg(QString::fromLatin1(row.Name), QString::fromLatin1(row.Unit)), -36)
                     .arg(mine, -16)
                     .arg(Cell(bare, row.Key), -16)
                     .arg(goal);
    }
    Out() << "\n";
    Out().flush();
}

}  // namespace

int main(int argc, char **argv) {
    if (argc > 1 && std::strcmp(argv[1], ScenarioSwitch) == 0) return RunScenario(argc, argv);
    // The demo chart is drawn with fonts.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int runs = std::max(1, app.arguments().value(1, QStringLiteral("5")).toInt());
    const int sailSeconds = std::max(1, app.arguments().value(2, QStringLiteral("60")).toInt());
    Measure(QStringLiteral("offscreen"), false, runs, sailSeconds);
    for (const char *tool : {"xvfb-run", "openbox", "xprop"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            Out() << "xvfb with openbox: skipped, " << tool << " is not installed\n";
            return 0;
        }
    Measure(QStringLiteral("xvfb with openbox"), true, runs, sailSeconds);
    return 0;
}
