// marivo-demogen <data folder>: writes the demo data set into the folder; the file
// ".complete" appears last, so an interrupted run is redone on the next start.
// marivo-demogen --large-chart <file> [<width> <height>]: writes the large demo raster chart
// alone (by default as large as the largest real harbour charts).
#include "DemoData.h"

#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char **argv) {
    // The raster chart is drawn with fonts, which need a GUI application; no window is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    QString error;
    if (args.size() >= 3 && args.at(1) == QLatin1String("--large-chart")) {
        bool wOk = true, hOk = true;
        const int width = args.size() > 3 ? args.at(3).toInt(&wOk) : demo::LargeChartWidth;
        const int height = args.size() > 4 ? args.at(4).toInt(&hOk) : demo::LargeChartHeight;
        if (args.size() == 4 || args.size() > 5 || !wOk || !hOk) {
            err << "usage: marivo-demogen --large-chart <file> [<width> <height>]\n";
            return 2;
        }
        if (!demo::WriteLargeKapChart(args.at(2), width, height, error)) {
            err << "marivo-demogen: " << error << "\n";
            return 1;
        }
        return 0;
    }
    if (args.size() != 2 || args.at(1).startsWith(QLatin1Char('-'))) {
        err << "usage: marivo-demogen <data folder>\n"
               "       marivo-demogen --large-chart <file> [<width> <height>]\n";
        return 2;
    }
    if (!demo::WriteDemoData(args.at(1), error)) {
        err << "marivo-demogen: " << error << "\n";
        return 1;
    }
    return 0;
}
