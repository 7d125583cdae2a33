// A print draws the layers over its chart as the screen draws them: in the screen's pixels,
// on the page's painter scaled by the print's one device scale
// (TChartViewerCore::PaperDeviceScale, the scale the chart's own tiles are drawn at), so that
// a line, a symbol or a label comes out as many millimetres wide and high on paper as on
// screen, and labels stand clear of each other as they do there. A layer drawn while a
// TPaperDrawing is held prints right without knowing it prints. GUI thread only.
#pragma once

#include "viewer/RenderS57Symbols.h"
#include "viewer/RenderView.h"

class QPainter;

namespace kv::render {

// Metres of paper per pixel of the painter's device (a printer's page, a PDF file); 0 when
// the painter has no device.
double PaperMetresPerPixel(const QPainter &p);

// While alive, the painter draws in the pixels of View(), the screen's view of the ground of
// pageView (the page in the device's pixels), deviceScale device pixels to the screen pixel;
// its font is the one the screen's picture would draw in, at a fixed pixel size, and its
// cosmetic pens are as wide as the screen's (Cosmetic()). The painter's state is given back
// at the end.
class TPaperDrawing {
public:
    TPaperDrawing(QPainter &p, const TViewState &pageView, double deviceScale);
    ~TPaperDrawing();
    TPaperDrawing(const TPaperDrawing &) = delete;
    TPaperDrawing &operator=(const TPaperDrawing &) = delete;

    const TViewState &View() const { return FView; }

private:
    QPainter &FP;
    TViewState FView;
    TCosmeticScale FCosmetic;
};

}  // namespace kv::render
