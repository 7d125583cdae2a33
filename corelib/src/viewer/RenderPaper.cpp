#include "viewer/RenderPaper.h"

#include <QFont>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kv::render {

namespace {

// A font given in points the screen's picture (an image at the screen's logical density)
// draws at a pixel size of its own; the page would draw it at the printer's, many times
// larger before the scale. Fixed in pixels, the scale alone sizes it.
QFont ScreenPixelFont(QFont font) {
    if (font.pixelSize() > 0) return font;
    const QImage screenPicture(1, 1, QImage::Format_ARGB32_Premultiplied);
    const double pixels = font.pointSizeF() * screenPicture.logicalDpiY() / 72.0;
    font.setPixelSize(std::max(1, int(std::lround(pixels))));
    return font;
}

}  // namespace

double PaperMetresPerPixel(const QPainter &p) {
    const QPaintDevice *d = p.device();
    return d && d->logicalDpiX() > 0 ? 0.0254 / d->logicalDpiX() : 0.0;
}

TPaperDrawing::TPaperDrawing(QPainter &p, const TViewState &pageView, double deviceScale)
    : FP(p), FCosmetic(std::isfinite(deviceScale) && deviceScale > 0 ? deviceScale : 1.0) {
    const double scale = DrawingDeviceScale();
    FView = ScreenViewOf(pageView, scale);
    FP.save();
    FP.scale(scale, scale);
    FP.setFont(ScreenPixelFont(FP.font()));
    FP.setRenderHint(QPainter::Antialiasing, true);
}

TPaperDrawing::~TPaperDrawing() {
    FP.restore();
}

}  // namespace kv::render
