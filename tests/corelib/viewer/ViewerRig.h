// A chart viewer with its bitmap, and a chart manager over a folder of its own: what the
// viewer tests and the demo chart tests drive.
#pragma once

#include "tests/corelib/charts/ChartTestRig.h"

#include "TestSupport.h"

#include "KvLibNav6/KvCharts.h"
#include "KvLibNav6/KvGeodesy.h"
#include "KvLibNav6/KvGraphics.h"
#include "KvLibNav6/KvLib.h"
#include "KvLibNav6/KvStrW.h"
#include "KvLibNav6/KvViewer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace viewerrig {

struct Deleter {
    void operator()(NavObject *o) const { ObjectDelete(o); }
};
template <class T> using Ptr = std::unique_ptr<T, Deleter>;

inline constexpr double Deg = M_PI / 180.0;

struct Rec {
    explicit Rec(const QString &s) : Text(s) {}
    operator const TStrWRec &() {
        R = {int32_t(Text.size()), reinterpret_cast<const char16_t *>(Text.utf16())};
        return R;
    }
    QString Text;
    TStrWRec R;
};

inline QString Text(const TStrWRec *r) { return r ? QString::fromUtf16(r->Text, r->Length) : QString(); }

// The bitmap's pixel as 0xAARRGGBB (bytes are blue, green, red, alpha in memory).
inline uint32_t PixelAt(IBmp32 *bmp, int x, int y) {
    const uint8_t *p = bmp->GetRow(y) + 4 * x;
    return (uint32_t(p[3]) << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
}

struct TEvents {
    int Invalidated = 0;
    std::vector<TViewerEvent> Objects;
    static void OnInvalidate(void *d) { ++static_cast<TEvents *>(d)->Invalidated; }
    static void OnObject(void *d, const TViewerEvent *ev) { static_cast<TEvents *>(d)->Objects.push_back(*ev); }
};

// A viewer of w × h with its bitmap and event counters.
struct TViewerRig {
    Ptr<INavViewer> Viewer{NavViewerCreate(nullptr, nullptr, nullptr, 0, nullptr, nullptr, nullptr, nullptr)};
    Ptr<IBmp32> Bitmap;
    TEvents Events;
    TViewerRig(int w, int h) : Bitmap(Bmp32Create(w, h, 1)) {
        Viewer->SetViewRect(0, 0, w, h);
        Viewer->SetInvalidateCallback(&TEvents::OnInvalidate, &Events);
        Viewer->SetObjectEventHandler(&TEvents::OnObject, &Events);
        // Pixel comparisons look at the charts alone.
        Viewer->SetShowScaleBar(false);
        Viewer->SetShowCompassNeedle(false);
    }
    TDouble2 PixelOf(double latDeg, double lonDeg) {
        TDouble2 p;
        Viewer->GetCalibration()->GeoToPixel(p, TGeoPoint{latDeg * Deg, lonDeg * Deg});
        return p;
    }
    uint32_t At(double latDeg, double lonDeg) {
        const TDouble2 p = PixelOf(latDeg, lonDeg);
        return PixelAt(Bitmap.get(), int(std::floor(p.X)), int(std::floor(p.Y)));
    }
    // The bitmap as a picture, to save for a look.
    QImage Image() {
        QImage out(Bitmap->GetWidth(), Bitmap->GetHeight(), QImage::Format_RGB32);
        for (int y = 0; y < out.height(); ++y)
            std::memcpy(out.scanLine(y), Bitmap->GetRow(y), size_t(out.width()) * 4);
        return out;
    }
    // Renders until the background loads have arrived (the invalidate callback fires).
    void RenderLoaded() {
        Viewer->Render(Bitmap.get());
        QElapsedTimer t;
        t.start();
        const int before = Events.Invalidated;
        chartrig::WaitWhileCellsAreRead(Viewer.get());
        while (t.elapsed() < 20000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            if (Events.Invalidated > before) {
                Viewer->Render(Bitmap.get());
                QCoreApplication::processEvents();
                if (Events.Invalidated == before + 1) break;
            }
        }
        Viewer->Render(Bitmap.get());
    }
};

// The chart manager of the chart tests, with its problem list and change callbacks.
using TCharts = chartrig::TManagerRig;

// Raster chart files copied into a chart set of the manager's folder, with the set's manifest:
// the catalogue lists them once the manager is (re)created.
inline bool InstallRasterCharts(TCharts &charts, const QString &set, const QStringList &files) {
    const QString folder = charts.Root + "/Charts/" + set;
    QDir().mkpath(folder);
    QJsonArray list;
    for (const QString &file : files) {
        const QString name = QFileInfo(file).fileName();
        QFile::remove(folder + "/" + name);
        if (!QFile::copy(file, folder + "/" + name)) return false;
        list.append(QJsonObject{{"file", name}});
    }
    const QJsonObject manifest{{"product", QJsonObject{{"number", 1}, {"code", "_BSB"}, {"title", set}}},
                               {"set", QJsonObject{{"number", 1}, {"code", set.toUpper()}, {"title", set}}},
                               {"moduleMask", 1.0},
                               {"charts", list}};
    QFile out(folder + "/chartset.json");
    return out.open(QIODevice::WriteOnly) && out.write(QJsonDocument(manifest).toJson()) > 0;
}

// Draws until the view asks for nothing more: the cells and raster tiles it wants arrive in
// the background, and each drawing may ask for more.
inline void RenderComplete(INavViewer *viewer, IBmp32 *bitmap) {
    for (;;) {
        viewer->Render(bitmap);
        if (!viewer->IsLoadingCharts()) return;
        chartrig::WaitWhileCellsAreRead(viewer);
    }
}

}  // namespace viewerrig
