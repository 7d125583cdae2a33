// Printing the navigation viewer's view: the page geometry, the tiles the core viewer
// renders, the tracks, overlays, frame and information box.
#include "chartview/NavViewerControl.h"

#include "base/geodesy/KvGeodetic.h"
#include "base/dialogs/KvPdfPrinter.h"
#include "base/kvlib/KvErrors.h"
#include "base/strings/KvStrUtils.h"
#include "base/texts/KvLanguage.h"
#include "base/waypoints/KvWaypoints.h"
#include "chartview/ViewerPrintGeometry.h"
#include "chartview/ViewerPrintTrack.h"

#include <KvLibNav6/KvTracks.h>
#include <KvLibNav6/KvUnits.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFontDatabase>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cmath>

namespace {

// The two placeholders are filled in order by Print: with title T and 2 copies the English text
// becomes "T - Print Job (2 copies)".
const TLanguageStrings PrintJobTitle = {
    "%s - Print Job (%s copies)", "%s - Print taak (%s copiën)",
    "%s - Auftrag drucken (%s Kopien)", "%s - Tâche d'impression (%s copies)",
    "%s - Trabajo de impresión (%s copias)", "%s - Lavoro di stampa (%s copie)",
    "%s - Udskriftsjob (%s kopier)", "%s - Utskriftsjobb (%s kopior)"};
// The information box's only text line.
const TLanguageStrings RightsNotice = {
    "All rights reserved.", "Alle rechten voorbehouden.", "Alle Rechte vorbehalten.",
    "Tous droits réservés.", "Todos los derechos reservados.", "Tutti i diritti riservati.",
    "Alle rettigheder forbeholdes.", "Alla rättigheter förbehållna."};

// Falls back to a fixed title when the Qt application name was never set.
QString ApplicationTitle() {
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Marivo Ostrel") : name;
}

// The families of the Part's choice when installed, else the application's sans font.
QString FontFamily(const QString &wanted) {
    // An exact, case-sensitive match against the installed families; any other spelling falls
    // through to the general system font.
    if (QFontDatabase::families().contains(wanted)) return wanted;
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

// The calibration is checked before err, so a calibration error it raises wins over err. Step 1 is
// the page's first Init, step 2 its second and step 3 a tile's, so a non-zero err at step 2 gives
// "TChartViewer.Print(2): " followed by its text.
void Check(IGeodeticCalibration *cal, int32_t err, int step) {
    const QString where = QStringLiteral("TChartViewer.Print(%1)").arg(step);
    RaiseIfGeodeticError(where, cal);
    if (err != 0) throw Exception(where + QStringLiteral(": ") + ErrorToStrA(err));
}

// A file printer cannot abort: the partial file is removed instead.
void AbortJob(QPrinter &printer, QPainter &painter) {
    const bool aborted = printer.abort();
    // The painter is ended before the removal so the output file is closed when it is deleted.
    painter.end();
    if (!aborted && !printer.outputFileName().isEmpty()) QFile::remove(printer.outputFileName());
}

// Scales about pixel centres, so pixel edges stay on edges. With s = 4, the left edge -0.5 stays
// -0.5, and pixel 0's centre goes to (0 + 0.5) × 4 - 0.5 = 1.5, the centre of printer pixels 0 to
// 3.
TDouble2 Scaled(const TDouble2 &p, double s) {
    return {(p.X + 0.5) * s - 0.5, (p.Y + 0.5) * s - 0.5};
}

}  // namespace

void TNavViewerControl::Print(QPrinter &printer, int32_t widthMM, int32_t heightMM,
                              uint8_t flags, uint8_t orientation, int32_t &result) {
    result = 0;
    // Kept after the job, so later PrintDecorations calls use these bits too.
    PrintFlags = flags;
    printer.setDocName(
        FillPlaces(LanguageText(PrintJobTitle), {ApplicationTitle(), QString::number(printer.copyCount())}));
    // An orientation above 2 leaves the printer's own setting.
    if (orientation == 0)
        printer.setPageOrientation(width() > height() ? QPageLayout::Landscape
                                                      : QPageLayout::Portrait);
    else if (orientation == 1) printer.setPageOrientation(QPageLayout::Portrait);
    else if (orientation == 2) printer.setPageOrientation(QPageLayout::Landscape);
    const QColor old = Color;
    // The print is rendered on white, and the old Color comes back on both the normal and the
    // throwing path.
    Color = Qt::white;
    try {
        PrintView(printer, widthMM, heightMM, result);
    } catch (...) {
        Color = old;
        throw;
    }
    Color = old;
    QCoreApplication::processEvents();
}

void TNavViewerControl::PrintView(QPrinter &printer, int32_t widthMM, int32_t heightMM,
                                  int32_t &result) {
    result = 0;
    IGeodeticCalibration *view = GetCalibration();
    // A single tile bitmap is reused for every tile on the page.
    TNavPtr<IBmp32> bitmap(Bmp32Create(PrintTileSize, PrintTileSize, 1));
    TNavPtr<IGeodeticCalibration> pageCal(GeodeticCalibrationCreate());
    TNavPtr<IGeodeticCalibration> tileCal(GeodeticCalibrationCreate());
    QPainter painter;
    // On failure nothing has been drawn and FPrintPainter is still nullptr.
    if (!BeginPrint(painter, printer)) {
        // A PDF file that cannot be opened is told already.
        result = printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()
                     ? PrintFileNotWritten
                     : 90;
        return;
    }
    FPrintPainter = &painter;
    try {
        if (!view) throw Exception(QStringLiteral("TChartViewer.Print(1): no view"));
        const QSize page(printer.width(), printer.height());
        const bool landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
        const QSize size = PrintSizePixels(widthMM, heightMM, landscape, printer.logicalDpiX(),
                                           printer.logicalDpiY(), page);
        TPrintGeometry g = PrintPageGeometry(page, size, QSize(width(), height()));
        TDouble2 p1{}, p2{}, p3{};
        TGeoPoint c1{}, c2{}, c3{};
        // The screen view's three reference points, in pixels and as geo positions, anchor the
        // page calibration.
        view->GetPixelPoints(p1, p2, p3);
        view->GetGeoPoints(c1, c2, c3);
        const TProjectionRef projection = *view->GetProjection();
        const TDouble2 s1 = Scaled(p1, g.Scale), s2 = Scaled(p2, g.Scale), s3 = Scaled(p3, g.Scale);
        // The horizontal and vertical spans of the reference points in printer pixels; rounded,
        // they give the first calibration's size.
        const double dx = s2.X - s1.X, dy = s3.Y - s1.Y;
        int32_t err = 0;
        pageCal->Init(s1, s2, s3, c1, c2, c3, RoundHalfUp(dx), RoundHalfUp(dy), projection, err);
        Check(pageCal.get(), err, 1);
        PrintCentring(g, dx, dy);
        TGeoPoint a{}, b{}, c{};
        // The geo positions of the printed area's corners, found by moving the scaled reference
        // points outward by the offsets: a top-left, b top-right, c bottom-right.
        pageCal->PixelToGeo(a, TDouble2{s1.X - g.OffX, s1.Y - g.OffY});
        pageCal->PixelToGeo(b, TDouble2{s2.X + g.OffX, s2.Y - g.OffY});
        pageCal->PixelToGeo(c, TDouble2{s3.X + g.OffX, s3.Y + g.OffY});
        // The second Init maps the print rectangle's pixel edges (-0.5 convention) onto those
        // corners, so the page calibration spans exactly the printed area.
        pageCal->Init({g.Left - 0.5, g.Top - 0.5}, {g.Right - 0.5, g.Top - 0.5},
                      {g.Right - 0.5, g.Bottom - 0.5}, a, b, c, g.Width(), g.Height(), projection,
                      err);
        Check(pageCal.get(), err, 2);
        // Printer pixels per metre of paper, whichever way the page is turned: the viewer sizes
        // the chart's symbols and texts by it.
        const double resolution = printer.logicalDpiX() / 0.0254;
        const TRect all{0, 0, PrintTileSize, PrintTileSize};
        for (const QRect &tile : PrintTiles(g.Rect())) {
            TGeoPoint t1{}, t2{}, t3{};
            // The tile's left, top, right and bottom pixel edges; the geo points of three of its
            // corners fix that tile's own calibration.
            const double l = tile.left() - 0.5, t = tile.top() - 0.5;
            const double r = tile.left() + PrintTileSize - 0.5, bt = tile.top() + PrintTileSize - 0.5;
            pageCal->PixelToGeo(t1, TDouble2{l, t});
            pageCal->PixelToGeo(t2, TDouble2{r, t});
            pageCal->PixelToGeo(t3, TDouble2{r, bt});
            const double edge = PrintTileSize - 0.5;
            tileCal->Init({-0.5, -0.5}, {edge, -0.5}, {edge, edge}, t1, t2, t3, PrintTileSize,
                          PrintTileSize, projection, err);
            Check(tileCal.get(), err, 3);
            // Renders through the tile calibration into the shared bitmap, which is then drawn
            // before the next tile overwrites it.
            PrintTile(tileCal.get(), bitmap.get(), resolution);
            bool abort = false;
            PrintProgress(bitmap.get(), tileCal.get(), abort);
            // A cancel returns 2 with the job aborted; the tiles drawn so far and the decorations
            // never reach a finished page.
            if (abort) {
                result = 2;
                AbortJob(printer, painter);
                FPrintPainter = nullptr;
                return;
            }
            // The last column and row reach past the printed area; what lies outside it
            // belongs to the margins the user asked for.
            painter.save();
            painter.setClipRect(g.Rect());
            const TRect dst{tile.left(), tile.top(), tile.left() + PrintTileSize,
                            tile.top() + PrintTileSize};
            bitmap->DrawTo(&painter, dst, all);
            painter.restore();
        }
        // Drawn after every tile, so tracks, overlays and the box lie over the chart.
        PrintDecorations(TRect{g.Left, g.Top, g.Right, g.Bottom}, pageCal.get());
    } catch (...) {
        // Nothing of a failed job reaches the paper.
        AbortJob(printer, painter);
        FPrintPainter = nullptr;
        throw;
    }
    const bool ended = painter.end();
    FPrintPainter = nullptr;
    // A PDF file's failure is told with the file; a printer's is left to the caller.
    if (!PdfPrintWritten(printer, ended)) result = printer.outputFileName().isEmpty() ? 90 : PrintFileNotWritten;
}

void TNavViewerControl::PrintProgress(IBmp32 *bitmap, IGeodeticCalibration *cal, bool &abort) {
    // The waiting dialog's cancel button needs the events of the tiles' time.
    QCoreApplication::processEvents();
    // The base handles abort; this override only lets events run first.
    TS3DChartViewerControl::PrintProgress(bitmap, cal, abort);
}

void TNavViewerControl::PrintTracks(QPainter &painter, IGeodeticCalibration *cal) {
    QFont font(FontFamily(QStringLiteral("Tahoma")));
    // 7 screen pixels: about 5 points on paper.
    font.setPointSizeF(5.25);
    // The GPS clock's UTC offset is passed to every PrintTrack call.
    const int32_t offset = NavMsgGetGPSClock()->GetUTCOffset();
    TNavPtr<INavTrackList> list(NavTrackListCreate(0));
    GetTrackList(list.get());
    for (int32_t i = 0; i < list->GetCount(); ++i) {
        // Assumes every item of the list is an INavTrack.
        auto *track = static_cast<INavTrack *>(list->GetItem(i));
        const QString name = NavTrackGetName(track);
        PrintTrack(track, GetTrackTimeInterval(), GetTrackPointInterval(), offset, cal, painter,
                   font, name, name);
    }
    INavActiveTrackSource *source = GetActiveTrackSource();
    if (source && source->HasTrack()) {
        INavTrack *track = source->GetTrack();
        const QString name = NavTrackGetName(track);
        PrintTrack(track, GetTrackTimeInterval(), GetTrackPointInterval(), offset, cal, painter,
                   font, name, name);
    }
}

void TNavViewerControl::PrintDecorations(const TRect &r, IGeodeticCalibration *cal) {
    // Outside a print job only the base decorations are drawn.
    if (QPainter *painter = FPrintPainter) {
        if (PrintFlags & 0x1) PrintTracks(*painter, cal);
        // Bit 0 governs both PrintTracks and the overlay tracks.
        PrintOverlays(painter, cal, PrintFlags & 0x2, PrintFlags & 0x1, PrintFlags & 0x4);
        PrintInformationBox(*painter, r);
    }
    TS3DChartViewerControl::PrintDecorations(r, cal);
}

void TNavViewerControl::PrintInformationBox(QPainter &painter, const TRect &r) {
    QPaintDevice *d = painter.device();
    // Printer pixels per millimetre, taken apart for each axis: 600 dpi gives about 23.62.
    const double pxX = d->logicalDpiX() / 25.4, pxY = d->logicalDpiY() / 25.4;
    const auto mmW = [&](const QFont &f, const QString &t) {
        return QFontMetricsF(f, d).horizontalAdvance(t) / pxX;
    };
    const auto mmH = [&](const QFont &f) { return QFontMetricsF(f, d).height() / pxY; };
    const QStringList lines{LanguageText(RightsNotice)};
    const QString family = FontFamily(QStringLiteral("Arial"));
    QFont title(family, 10, QFont::Bold), date(family, 10), line(family, 8);
    const QString titleText = ApplicationTitle() + QLatin1Char(' ');
    const QString dateText = QLocale().toString(QDateTime::currentDateTime(), QLocale::LongFormat);
    const double titleH = mmH(title), titleW = mmW(title, titleText), dateW = mmW(date, dateText);
    const double lineH = mmH(line);
    double bw = titleW + dateW;
    for (const QString &l : lines) bw = std::max(bw, mmW(line, l));
    const int n = int(lines.size());
    painter.save();
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    // The QRect built from two points includes both corners, hence Right - 1 and Bottom - 1.
    painter.drawRect(QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1)));
    // The box starts 2 mm in from the left and ends 2 mm above the bottom. It is bw + 4 mm wide,
    // so the text, which starts 4 mm in, has 2 mm on each side.
    const QRectF box(QPointF(r.Left + 2 * pxX, r.Bottom - (n * (lineH + 0.5) + 6 + titleH) * pxY),
                     QPointF(r.Left + (bw + 6) * pxX, r.Bottom - 2 * pxY));
    // Filled white so the chart does not show through the text.
    painter.fillRect(box, Qt::white);
    // The title line starts 2 mm below the box's top edge.
    const double textTop = r.Bottom - (n * (lineH + 0.5) + 4 + titleH) * pxY;
    painter.setFont(title);
    painter.drawText(QPointF(r.Left + 4 * pxX, textTop + QFontMetricsF(title, d).ascent()), titleText);
    painter.setFont(date);
    painter.drawText(QPointF(r.Left + (4 + titleW) * pxX, textTop + QFontMetricsF(date, d).ascent()),
                     dateText);
    painter.setFont(line);
    // The lines are placed from the bottom up: i = 1 draws the last line, whose top lies lineH + 4
    // mm above the bottom.
    for (int i = 1; i <= n; ++i) {
        const double top = r.Bottom - (i * (lineH + 0.5) + 4 - 0.5) * pxY;
        painter.drawText(QPointF(r.Left + 4 * pxX, top + QFontMetricsF(line, d).ascent()),
                         lines[n - i]);
    }
    // Horizontal lines use pxY and vertical lines pxX, so all four sides come out 0.3 mm thick
    // even when the two dpi values differ.
    painter.setPen(QPen(Qt::black, 0.3 * pxY));
    painter.drawLine(box.topLeft(), box.topRight());
    painter.drawLine(box.bottomLeft(), box.bottomRight());
    painter.setPen(QPen(Qt::black, 0.3 * pxX));
    painter.drawLine(box.topLeft(), box.bottomLeft());
    painter.drawLine(box.topRight(), box.bottomRight());
    painter.restore();
}
