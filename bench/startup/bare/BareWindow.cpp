// The floor of the start-up bench: the least a Qt Widgets program does to show a main window
// (a menu, a tool bar, a status bar and a drawn centre) on the same machine, started the same
// way. It prints when its window was exposed and first painted, then ends.
#include "../StartupBench.h"
#include "../StartupWatch.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

#include <cmath>

namespace {

class TCentre : public QWidget {
public:
    double PaintedMs = NAN;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(0xB5, 0xD0, 0xE4));
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("chart"));
        if (std::isnan(PaintedMs))
            QTimer::singleShot(0, this, [this] {
                if (std::isnan(PaintedMs)) PaintedMs = startupbench::SinceProcessStartMs();
            });
    }
};

class TExposeClock : public QObject {
public:
    QWindow *Window = nullptr;
    double ExposedMs = NAN;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Expose && watched == Window && Window->isExposed() && std::isnan(ExposedMs))
            ExposedMs = startupbench::SinceProcessStartMs();
        return false;
    }
};

}  // namespace

int main(int argc, char **argv) {
    startupbench::TUnpaintedWatch watch;
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("E&xit"), &app, &QApplication::quit);
    window.addToolBar(QStringLiteral("Main"))->addAction(QStringLiteral("Zoom in"));
    window.statusBar()->addWidget(new QLabel(QStringLiteral("Ready")));
    auto *centre = new TCentre;
    window.setCentralWidget(centre);
    window.resize(1024, 700);
    TExposeClock clock;
    app.installEventFilter(&clock);
    window.winId();
    clock.Window = window.windowHandle();
    window.show();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // A moment after the paint, so that a watch under X sees the pixels arrive.
        if (!std::isnan(centre->PaintedMs) && startupbench::SinceProcessStartMs() > centre->PaintedMs + 200) app.quit();
    });
    poll.start(10);
    app.exec();
    const double resident = startupbench::ResidentMB();
    if (watch.Running()) startupbench::TUnpaintedWatch::PrintFigures(watch.Stop());
    startupbench::Print(startupbench::MappedTag, clock.ExposedMs);
    startupbench::Print(startupbench::FirstPaintTag, centre->PaintedMs);
    startupbench::Print(startupbench::RssTag, resident);
    return 0;
}
