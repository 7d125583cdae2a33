// The route table's overview: exported as an HTML page with its icons, or printed in
// horizontal parts when the chosen columns do not fit the paper.
#include "routes/FraRoutes.h"

#include "base/dialogs/KvMsgBox.h"
#include "base/dialogs/KvPdfPrinter.h"
#include "base/files/KvFiles.h"
#include "base/graphics/KvImageList.h"
#include "base/strings/KvFormatSettings.h"
#include "base/texts/KvLanguage.h"
#include "base/units/KvUnitsTime.h"
#include "base/waypoints/KvWaypoints.h"
#include "routes/FraRoutesTexts.h"
#include "routes/FrmRoutePrint.h"
#include "navenv/MarivoNavEnv.h"

#include <KvLibNav6/KvBoatDef.h>
#include <KvLibNav6/KvUnits.h>
#include <KvLibNav6/KvWaypoints.h>

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace {
// Unit codes passed to UnitConvert and UnitToStr for the boat's speed, the fuel curve's flow and
// the energy line.
constexpr int32_t UnitMetresPerSecond = 0x7800B;
constexpr int32_t UnitFuelFlowCore = 0xB800B;
constexpr int32_t UnitEnergy = 0x100000;
// Height of the footer strip, in points, kept free below the body on every printed page.
constexpr double FooterPoints = 12.0;

QString Stamp(const QString &name, TDateTime local) {
    return name + u' ' + FormatDateTime(QStringLiteral("(dd-mm-yyy hh.mm.ss)"), 1, local);
}

// Without time zones the stamp falls back to the date-time value 0.0.
TDateTime LocalNow() {
    ITimeZones *tz = GlobalTimeZones();
    return tz ? GetLocalDateTime(tz->GetNowUTC()) : 0.0;
}

// A point is 1/72 inch, so 12 points at 600 dpi are 100 dots.
double PointsToDots(double points, double dpi) { return points / 72.0 * dpi; }
// A centimetre is 1/2.54 inch, so 1 cm at 600 dpi is about 236 dots.
double CmToDots(double cm, double dpi) { return cm / 2.54 * dpi; }
}  // namespace

// The table's width of a column; a column hidden in the table keeps its stored width, and
// the name column its own width, not what it takes to fill the panel.
int TFrameRoutes::OverviewWidth(int column) const {
    if (column == 1 && !FHeader->isSectionHidden(column) && FNameWidth > 0) return FNameWidth;
    if (!FHeader->isSectionHidden(column)) return FHeader->sectionSize(column);
    // Reads the whole stored layout from the settings on each call.
    return RouteLoadColumns()[size_t(column)].Width;
}

// Offers follow the header's visual order (place to logical column). Column 0 and unavailable
// columns are left out; callers put column 0 back in front after the dialog.
std::vector<TRouteOverviewOffer> TFrameRoutes::OverviewOffers() {
    std::vector<TRouteOverviewOffer> offers;
    for (int place = 0; place < FHeader->count(); ++place) {
        const int column = FHeader->logicalIndex(place);
        if (column == 0 || !RouteColumnAvailable(column)) continue;
        offers.push_back({FModel->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(), column});
    }
    return offers;
}

// Images are copied in index order so that the page's references to icons by index match the saved
// files.
QList<QImage> TFrameRoutes::OverviewImages() const {
    QList<QImage> images;
    for (int i = 0; i < FImages->Count(); ++i) images << FImages->Image(i);
    return images;
}

// An overview of nothing is refused with the text the empty table shows.
bool TFrameRoutes::OverviewRefused() {
    // A non-empty caption means the table shows its empty text; that text becomes the error
    // message and the overview is not made.
    const QString empty = EmptyCaption();
    if (empty.isEmpty()) return false;
    MsgBox(empty, mtError, MsgButtons({mbOK}));
    return true;
}

// Without a route, or with an unnamed one, the name falls back to "Marivo " plus the localized
// "Route". The name is made file-safe before the stamp is added.
QString TFrameRoutes::OverviewStamp(TDateTime local) {
    IWptRoute *route = Route();
    QString name = route ? WptObjectGetName(route) : QString();
    if (name.isEmpty()) name = QStringLiteral("Marivo ") + LanguageText(RouteText::Route);
    return Stamp(RouteSafeFileName(name), local);
}

// The title and route line are always set. The speed and consumption lines are set only with an
// active boat and a route. Speed mode 1 takes the low speed, 2 the high speed and any other the
// cruising speed.
void TFrameRoutes::OverviewTitles(TRouteOverviewInput &in) {
    IWptRoute *route = Route();
    in.Title = LanguageText(RouteText::OverviewTitle);
    in.RouteLine = LanguageText(RouteText::RouteName) + u' ' + RouteShownName(route);
    ILPBoatDef *boat = FEnv.ActiveBoatDef;
    if (!boat || !route) return;
    const int32_t mode = route->GetSpeedMode();
    const float speed = mode == 1 ? boat->GetVLow() : mode == 2 ? boat->GetVHigh() : boat->GetVCruise();
    const TFormatSettings &fs = LocaleFormatSettings();
    in.SpeedLine = LanguageText(RouteText::CruisingSpeed) + QStringLiteral(": ") +
                   FloatToStrFixed(UnitConvert(speed, UnitMetresPerSecond, FEnv.UnitSpeed), 7, 1, fs) + u' ' +
                   UnitToStr(FEnv.UnitSpeed);
    if (boat->GetElectric() != 0) {
        ILPBoatDefCurve *curve = boat->GetElectricCurve();
        // The electric curve's value at that speed is divided by 1000 and multiplied by 3600, so
        // 2.5 gives 9.0. A missing curve shows 0.0.
        const double value = curve ? curve->GetValueAt(speed) / 1000.0 * 3600.0 : 0.0;
        in.ConsumptionLine = LanguageText(RouteText::EnergyConsumption) + QStringLiteral(": ") +
                             FloatToStrFixed(value, 7, 1, fs) + u' ' + UnitToStr(UnitEnergy);
    } else {
        ILPBoatDefCurve *curve = boat->GetFuelCurve();
        // The fuel curve's value is converted into the user's fuel flow unit; a missing curve
        // shows 0.0.
        const double value = curve ? UnitConvert(curve->GetValueAt(speed), UnitFuelFlowCore, FEnv.UnitFuelFlow) : 0.0;
        in.ConsumptionLine = LanguageText(RouteText::FuelConsumption) + QStringLiteral(": ") +
                             FloatToStrFixed(value, 7, 1, fs) + u' ' + UnitToStr(FEnv.UnitFuelFlow);
    }
}

// Each column carries its title (empty for column 0), its HTML unit line, its fixed alignment and
// its table width. The CellText lambda captures the local context by reference, so it is valid
// only during RouteOverviewHtml.
QStringList TFrameRoutes::BuildOverviewHtml(const std::vector<int> &columns, const QString &imageFolder,
                                            int tableWidth) {
    TRouteOverviewInput in;
    const TRouteCellContext context = CellContext();
    const bool electric = context.Electric;
    for (int column : columns) {
        in.Columns.push_back({column, column == 0 ? QString() : RouteColumnTitle(column, electric),
                              RouteUnitText(column, context, true), RouteColumnDef(column).Align,
                              OverviewWidth(column)});
    }
    in.Rows = &FModel->Rows();
    in.CellText = [this, &context](int row, int column) {
        return RouteCellText(FModel->Rows(), row, column, context);
    };
    in.ImageFolder = imageFolder;
    in.TableWidth = tableWidth;
    // Export sets FPrintPart to 1 and so always builds a first part; in print only part 1 is
    // first.
    in.FirstPart = FPrintPart <= 1;
    OverviewTitles(in);
    return RouteOverviewHtml(in);
}

// Column 0 is put in front of the chosen columns, and their widths add up to the page's table
// width. The part counters are set to 1 so that the page is a single first part. The icons go into
// a folder named by the stamp under the export folder; on failure, failed names the path shown in
// the message.
void TFrameRoutes::ExportOverview() {
    if (OverviewRefused()) return;
    std::vector<int> columns;
    if (!ExecuteRouteExport(RouteColumnsKey, columns, OverviewOffers(), this)) return;
    columns.insert(columns.begin(), 0);
    int tableWidth = 0;
    for (int column : columns) tableWidth += OverviewWidth(column);
    FPrintPart = FPrintParts = 1;
    const QString folder = RouteExportFolder();
    const QString stamp = OverviewStamp(LocalNow());
    QString failed;
    const QStringList html = BuildOverviewHtml(columns, folder + stamp + u'/', tableWidth);
    if (!RouteWriteExport(folder, stamp, html, OverviewImages(), failed))
        MsgBox(LanguageText(RouteText::CannotWrite).arg(failed), mtError, MsgButtons({mbOK}));
}

void TFrameRoutes::PrintOverview() {
    if (OverviewRefused()) return;
    QPrinter printer(QPrinter::HighResolution);
    int orientation = 1;
    std::vector<int> columns;
    if (!ExecuteRoutePrint(RouteColumnsKey, orientation, columns, OverviewOffers(), printer, this)) return;
    columns.insert(columns.begin(), 0);
    if (ConfigurePrinter) ConfigurePrinter(printer);
    // Orientation 0 is portrait; any other value gives landscape.
    printer.setPageOrientation(orientation == 0 ? QPageLayout::Portrait : QPageLayout::Landscape);
    printer.setFullPage(true);
    const double dpi = printer.resolution();
    // Printer dots per screen pixel, for example 1200 / 96 = 12.5; a logical DPI below 1 counts as
    // 1.
    const double scale = dpi / std::max(1, logicalDpiX());
    QPageLayout layout = printer.pageLayout();
    layout.setUnits(QPageLayout::Millimeter);
    const QMarginsF edges = layout.minimumMargins();
    // The minimum margins are read in millimetres and passed on in centimetres (divided by 10).
    TRoutePrinterMetrics metrics{dpi, layout.fullRectPixels(int(dpi)).width(), edges.left() / 10.0, edges.right() / 10.0};
    std::vector<int> widths;
    for (int column : columns) widths.push_back(OverviewWidth(column));
    const TRoutePrintSplit split = RouteSplitParts(widths, scale, metrics);
    // TooWide is an index into columns; a non-negative value names that column in the error, and
    // nothing is printed.
    if (split.TooWide >= 0) {
        const int column = columns[size_t(split.TooWide)];
        MsgBox(LanguageText(RouteText::ColumnTooWide).arg(RouteColumnTitle(column, CellContext().Electric)), mtError,
               MsgButtons({mbOK}));
        return;
    }
    // FPrintTime names the icon folder and is also printed in each first part's footer.
    FPrintTime = LocalNow();
    // The page refers to its icons as files; printing goes on without them where the
    // temporary folder cannot be made.
    const QString images = GetTempDir() + QStringLiteral("Marivo Route ") +
                           FormatDateTime(QStringLiteral("(dd-mm-yyy hh.mm.ss)"), 1, FPrintTime) + u'/';
    QString failed;
    // A failure here only clears created; printing goes on without the icons.
    const bool created = QDir().mkpath(images) && RouteSaveImages(images, OverviewImages(), failed);
    QPainter painter;
    if (painter.begin(&printer)) {
        FPrintParts = int(split.Parts.size());
        // FPrintFirstPage is shared across all parts, so newPage is called only between pages,
        // never before the first.
        FPrintFirstPage = true;
        for (int p = 0; p < FPrintParts; ++p) {
            FPrintPart = p + 1;
            std::vector<int> partColumns;
            // The split holds indices into columns; they are mapped back to column numbers.
            for (int i : split.Parts[size_t(p)].Columns) partColumns.push_back(columns[size_t(i)]);
            PrintPart(printer, painter, partColumns, split.Parts[size_t(p)].Margins, images);
        }
        PdfPrintWritten(printer, painter.end());
    } else if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        MsgBox(LanguageText(RouteText::CannotWrite).arg(printer.outputFileName()), mtError, MsgButtons({mbOK}));
    } else {
        MsgBox(LanguageText(RouteText::NoPrinter), mtError, MsgButtons({mbOK}));
    }
    // The counters are reset so that later builds of the page are a single first part again. The
    // icon folder is removed whenever it exists.
    FPrintPart = FPrintParts = 1;
    if (created || QDir(images).exists()) QDir(images).removeRecursively();
}

// The top and bottom edges are at least 1 cm or the printer's minimum, whichever is larger. Left
// and right come from the part's margins, and the footer strip lies under the body.
void TFrameRoutes::PrintPart(QPrinter &printer, QPainter &painter, const std::vector<int> &columns,
                             const TRouteMargins &margins, const QString &imageFolder) {
    const double dpi = printer.resolution();
    const double scale = dpi / std::max(1, logicalDpiX());
    QPageLayout layout = printer.pageLayout();
    layout.setUnits(QPageLayout::Millimeter);
    const QMarginsF edges = layout.minimumMargins();
    const QRect paper = layout.fullRectPixels(int(dpi));
    const double top = CmToDots(std::max(edges.top() / 10.0, 1.0), dpi);
    const double bottom = CmToDots(std::max(edges.bottom() / 10.0, 1.0), dpi);
    const double left = CmToDots(margins.Left, dpi);
    const QRectF body(left, top, paper.width() - left - CmToDots(margins.Right, dpi),
                      paper.height() - top - bottom - PointsToDots(FooterPoints, dpi));
    QTextDocument document;
    document.setDocumentMargin(0);
    // Table width 0 is passed for print, unlike export.
    document.setHtml(BuildOverviewHtml(columns, imageFolder, 0).join(u'\n'));
    // Laid out at screen resolution like the table, and scaled onto the paper.
    const QSizeF page(body.width() / scale, body.height() / scale);
    document.setPageSize(page);
    // Read by PrintFooter for the page total of this part.
    FPrintPages = document.pageCount();
    for (int n = 0; n < FPrintPages; ++n) {
        if (!FPrintFirstPage) printer.newPage();
        FPrintFirstPage = false;
        painter.save();
        painter.translate(body.topLeft());
        painter.scale(scale, scale);
        // Page n is drawn by shifting the document up by n page heights and clipping to that
        // slice.
        painter.translate(0, -n * page.height());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, n * page.height(), page.width(), page.height());
        painter.setClipRect(context.clip);
        document.documentLayout()->draw(&painter, context);
        painter.restore();
        PrintFooter(painter, QRectF(body.left(), body.bottom(), body.width(), PointsToDots(FooterPoints, dpi)), n + 1);
    }
}

// Part 1 shows the print time at the left. A later part shows a « marker there instead, and a part
// followed by another shows a » marker at the right. The page text is right-aligned in the space
// that is left. Each marker box is 1.2 font heights square and takes 1.5 of its size from that
// space.
void TFrameRoutes::PrintFooter(QPainter &painter, const QRectF &area, int page) {
    painter.save();
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QString text = RoutePageText(page, RoutePartLetter(FPrintPart, FPrintParts), FPrintPages);
    QRectF rest = area;
    const double marker = painter.fontMetrics().height() * 1.2;
    const auto paintMarker = [&](const QRectF &box, const QString &sign) {
        painter.fillRect(box, QColor(0x80, 0x80, 0x80));
        painter.setPen(Qt::white);
        painter.drawText(box, Qt::AlignCenter, sign);
        painter.setPen(Qt::black);
    };
    if (FPrintPart > 1) {
        paintMarker(QRectF(rest.left(), rest.bottom() - marker, marker, marker), QStringLiteral("\u00AB"));
        rest.setLeft(rest.left() + marker * 1.5);
    } else {
        painter.drawText(rest, Qt::AlignLeft | Qt::AlignBottom,
                         FormatDateTime(QStringLiteral("dddddd (tt)"), 1, FPrintTime));
    }
    if (FPrintPart < FPrintParts) {
        paintMarker(QRectF(rest.right() - marker, rest.bottom() - marker, marker, marker), QStringLiteral("\u00BB"));
        rest.setRight(rest.right() - marker * 1.5);
    }
    painter.drawText(rest, Qt::AlignRight | Qt::AlignBottom, text);
    painter.restore();
}
