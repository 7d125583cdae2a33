// Printing the chart view: the page geometry as arithmetic, and whole jobs of the demo view
// into PDF files read back with the poppler tools.
#include "ViewerFrameFixture.h"
#include "TestSupport.h"

#include "chartview/ViewerPrintGeometry.h"
#include "chartview/ViewerPrintTrack.h"
#include "tests/shell/ShellTestSupport.h"

#include <KvLibNav6/KvLanguage.h>
#include <KvLibNav6/KvTracks.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Runs an external tool and returns its standard output decoded as UTF-8; standard error is not
// read, so any diagnostics a tool prints there never reach the test's failure messages.
QString RunTool(const QString &program, const QStringList &args) {
    QProcess p;
    p.start(program, args);
    // A tool that has not finished within PatientWaitMs yields an empty string rather than partial
    // output, so a later contains() check fails instead of matching half a report.
    if (!p.waitForFinished(testsupport::PatientWaitMs)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

// The printable area equals the page here. For 800x400 the page allows 1000/800 = 1.25 across but
// 1400/400 = 3.5 down, so width limits the scale; for 400x800 it is 1000/400 = 2.5 against
// 1400/800 = 1.75, so height limits it and FillHeight is set.
TEST(ViewerPrintGeometry, WideAndNarrowViewsGetEqualBands) {
    const QSize page(1000, 1400);
    TPrintGeometry wide = PrintPageGeometry(page, page, QSize(800, 400));
    EXPECT_FALSE(wide.FillHeight);
    EXPECT_DOUBLE_EQ(wide.Scale, 1.25);
    // The wide view prints 1000x500 on a 1400-high page, leaving (1400 - 500) / 2 = 450 above and
    // below; the narrow view prints 700x1400, leaving (1000 - 700) / 2 = 150 on each side.
    PrintCentring(wide, 1000.0, 500.0);
    EXPECT_DOUBLE_EQ(wide.OffX, 0.0);
    EXPECT_DOUBLE_EQ(wide.OffY, 450.0) << "bands above and below";
    TPrintGeometry narrow = PrintPageGeometry(page, page, QSize(400, 800));
    EXPECT_TRUE(narrow.FillHeight);
    EXPECT_DOUBLE_EQ(narrow.Scale, 1.75);
    PrintCentring(narrow, 700.0, 1400.0);
    EXPECT_DOUBLE_EQ(narrow.OffX, 150.0) << "bands left and right";
    EXPECT_DOUBLE_EQ(narrow.OffY, 0.0);
    EXPECT_EQ(wide.Rect(), QRect(0, 0, 1000, 1400)) << "the whole page";
}

TEST(ViewerPrintGeometry, ChosenSizeIsCentredAndTurnedWithThePage) {
    const QSize page(1000, 1000);
    // At 254 dots per inch there are 10 pixels to the millimetre, so 100 x 50 mm becomes 1000 x
    // 500 pixels, and the landscape flag swaps them to 500 x 1000. A zero in either dimension
    // falls back to the whole page.
    EXPECT_EQ(PrintSizePixels(0, 50, false, 254, 254, page), page) << "0 mm: whole page";
    EXPECT_EQ(PrintSizePixels(100, 0, true, 254, 254, page), page);
    EXPECT_EQ(PrintSizePixels(100, 50, false, 254, 254, page), QSize(1000, 500));
    EXPECT_EQ(PrintSizePixels(100, 50, true, 254, 254, page), QSize(500, 1000)) << "landscape";
    // A 501x301 area on a 1000x1000 page: (1000 - 501) / 2 = 249.5 gives Left 250 and Right 250 +
    // 501 = 751, and (1000 - 301) / 2 = 349.5 gives Top 350 and Bottom 651, so Right and Bottom
    // lie one past the last pixel.
    const TPrintGeometry g = PrintPageGeometry(page, QSize(501, 301), QSize(100, 100));
    EXPECT_EQ(g.Left, 250);  // 249.5 rounds up
    EXPECT_EQ(g.Right, 751);
    EXPECT_EQ(g.Top, 350);
    EXPECT_EQ(g.Bottom, 651);
    // Halves round towards positive infinity, so -2.5 gives -2 where std::lround would give -3.
    EXPECT_EQ(RoundHalfUp(2.5), 3);
    EXPECT_EQ(RoundHalfUp(-2.5), -2);
}

TEST(ViewerPrintGeometry, WholeTilesCoverThePrintedArea) {
    // The tiles are 512 pixels square. A width of 1025 needs three columns, starting at 10, 522
    // and 1034, and a height of 512 needs one row; 1024 x 1025 needs two columns and three rows,
    // six tiles.
    const auto tiles = PrintTiles(QRect(10, 20, 1025, 512));
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_EQ(tiles[0], QRect(10, 20, 512, 512));
    EXPECT_EQ(tiles[2], QRect(10 + 1024, 20, 512, 512)) << "the last one reaches past";
    EXPECT_EQ(PrintTiles(QRect(0, 0, 1024, 1025)).size(), 6u);
}

TEST(ViewerPrintTrack, MarksFallOnIntervalBoundariesInsideTheTrack) {
    // Times are day numbers with the hour as a fraction of a day, so 10:20 is 10/24 + 20/1440. The
    // second check runs from about 10:06 to 10:54 and so contains no whole hour.
    const double day = 45500.0;
    // Hourly from 10:20 to 13:10: 11:00, 12:00, 13:00.
    const auto hourly = PrintMarkTimes(day + 10 / 24.0 + 20 / 1440.0, day + 13 / 24.0 + 10 / 1440.0, 3600);
    ASSERT_EQ(hourly.size(), 3u);
    EXPECT_NEAR(hourly[0], day + 11 / 24.0, 1e-9);
    EXPECT_EQ(PrintMarkLabel(hourly[0], 3600), QStringLiteral("11:00"));
    // Shorter than one interval: none.
    EXPECT_TRUE(PrintMarkTimes(day + 10.1 / 24, day + 10.9 / 24, 3600).empty());
    // Daily: local noon, with the full date.
    const auto daily = PrintMarkTimes(day + 0.6, day + 3.2, 86400);
    ASSERT_EQ(daily.size(), 2u);
    EXPECT_DOUBLE_EQ(daily[0], day + 1.5);
    EXPECT_TRUE(PrintMarkLabel(daily[0], 86400).endsWith(QStringLiteral(" 12:00")));
    // A mark at midnight gets a 16-character label instead of the five characters of "11:00".
    EXPECT_EQ(PrintMarkLabel(day, 3600).size(), 16) << "midnight carries the date";
    // A start that lies off a boundary must not pull the first 10-minute mark before it.
    for (double m : PrintMarkTimes(day + 0.123456, day + 0.9, 600)) EXPECT_GE(m, day + 0.123456);
}

using ViewerPrint = ViewerFrameFixture;

namespace {

// A recorded track across the demo waters, one point a minute for two hours.
INavTrack *DemoTrack(TNavViewerControl &v) {
    // The track has 121 points, one a minute from 09:30 onwards. Each minute moves 5 pixels right
    // and 2 down, from (100, 150) to (700, 390), inside the 800x600 frame. The error code of each
    // point is not checked, and the caller gets the track.
    INavTrack *track = NavTrackCreate1();
    const double start = 45500.0 + 9.5 / 24.0;
    for (int i = 0; i <= 120; ++i) {
        const TGeoPoint p = chartviewtest::GeoAt(v, 100 + i * 5, 150 + i * 2);
        int32_t err = 0;
        track->AddPoint(start + i / 1440.0, TGeoPoint3{p.Lat, p.Lon, 0.0}, err);
    }
    return track;
}

}  // namespace

TEST_F(ViewerPrint, TheDemoViewWithATrackPrintsOneA4LandscapePage) {
    MakeFrame(QSize(800, 600), true);
    TNavViewerControl &v = Viewer();
    v.ZoomToChart(v.GetChart(0));
    INavTrack *track = DemoTrack(v);
    // The environment's track list takes the track before the viewer shows it; the list owns it,
    // and removing it at the end of the test releases it.
    Env->TrackList->Add(track);
    v.ShowTrack(track);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("view.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageSize(QPageSize(QPageSize::A4));
    // The printer's orientation is left alone; the expected 842 x 595 points show that Print turns
    // the page to landscape for this wider-than-tall view. At 150 dpi, A4 landscape is about 1754
    // x 1240 pixels, which is more than a single tile, hence tiles > 1.
    printer.setResolution(150);
    int tiles = 0, decorations = 0;
    v.OnPrintProgress = [&](IBmp32 *, IGeodeticCalibration *, bool &) { ++tiles; };
    v.OnPrintDecorations = [&](const TRect &, IGeodeticCalibration *) { ++decorations; };
    // Print may change the viewer's colour while it draws; the colour is saved so the test can
    // check that it is back afterwards.
    const QColor colour = v.Color;
    // result starts at -1, so a Print that never writes it fails the check for 0.
    int32_t result = -1;
    v.Print(printer, 0, 0, 0x7, 0, result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(v.Color, colour);
    EXPECT_EQ(decorations, 1);
    EXPECT_GT(tiles, 1);
    const QString info = RunTool(QStringLiteral("pdfinfo"), {file});
    // pdfinfo reports the page count on a line of its own; the pattern asks for exactly one page.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("842 x 595"))) << "A4 landscape: " << info.toStdString();
    // The page is rendered to page.png at 60 dpi and kept as a screenshot; a missing tool or a
    // failed render leaves a null image, which stops the test.
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"),
                                      QStringLiteral("-singlefile"), file, dir.filePath(QStringLiteral("page"))});
    QImage page(dir.filePath(QStringLiteral("page.png")));
    ASSERT_FALSE(page.isNull());
    shelltest::SaveScreenshot(page, QStringLiteral("chartview-print-a4-landscape"));
    Env->TrackList->Remove(track);  // the list owns and releases it
}

// The job's name (the PDF's title, the print queue's entry) names the program once and the
// number of copies, in every language: a text with two places gets both values.
TEST_F(ViewerPrint, TheJobsNameCarriesTheNumberOfCopiesInEveryLanguage) {
    MakeFrame(QSize(400, 300), true);
    TNavViewerControl &v = Viewer();
    v.ZoomToChart(v.GetChart(0));
    QTemporaryDir dir;
    // When the application has no name set, the test expects a fixed product name in its place.
    const QString program = QCoreApplication::applicationName().isEmpty() ? QStringLiteral("Marivo Ostrel")
                                                                           : QCoreApplication::applicationName();
    // The name is given before the first tile; the job goes no further.
    v.OnPrintProgress = [](IBmp32 *, IGeodeticCalibration *, bool &abort) { abort = true; };
    // Every language from First to Last inclusive is tried, each with its own output file so that
    // the jobs do not overwrite one another.
    for (int32_t language = KvLang::First; language <= KvLang::Last; ++language) {
        SCOPED_TRACE(language);
        SetCurrentLanguage(language);
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("copies%1.pdf").arg(language)));
        // Three copies: the name must end in a bracket that starts with "3 ", whatever word the
        // language uses for the copies.
        printer.setCopyCount(3);
        int32_t result = -1;
        v.Print(printer, 0, 0, 0, 2, result);
        const QString name = printer.docName();
        EXPECT_TRUE(name.startsWith(program + QStringLiteral(" - "))) << name.toStdString();
        // The program's name appears only once, so a translation's text must not add a second copy
        // of it to the one the job's name begins with.
        EXPECT_EQ(name.count(program), 1) << name.toStdString();
        EXPECT_TRUE(name.contains(QRegularExpression(QStringLiteral("\\(3 [^)]+\\)$")))) << name.toStdString();
    }
    // Puts back the language and the callback that the loop changed.
    SetCurrentLanguage(KvLang::English);
    v.OnPrintProgress = nullptr;
}

TEST_F(ViewerPrint, CancelAfterTheFirstTileAbortsTheJob) {
    MakeFrame(QSize(800, 600), true);
    TNavViewerControl &v = Viewer();
    v.ZoomToChart(v.GetChart(0));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("cancel.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setResolution(150);
    int tiles = 0, decorations = 0;
    // The abort flag is raised on the first progress call, so the job is cancelled right after its
    // first tile.
    v.OnPrintProgress = [&](IBmp32 *, IGeodeticCalibration *, bool &abort) {
        ++tiles;
        abort = true;
    };
    v.OnPrintDecorations = [&](const TRect &, IGeodeticCalibration *) { ++decorations; };
    const QColor colour = v.Color;
    int32_t result = -1;
    v.Print(printer, 0, 0, 0x7, 2, result);
    // 2 is the result the test expects for a cancelled job, against 0 for the finished job above.
    EXPECT_EQ(result, 2);
    // Only one tile is drawn, so the flag takes effect before the next tile is started.
    EXPECT_EQ(tiles, 1);
    EXPECT_EQ(decorations, 0) << "no frame, no information box";
    EXPECT_EQ(v.Color, colour);
    // An aborted job leaves no page behind.
    const QString info = QFile::exists(file) ? RunTool(QStringLiteral("pdfinfo"), {file}) : QString();
    EXPECT_FALSE(info.contains(QStringLiteral("Pages:"))) << info.toStdString();
}
