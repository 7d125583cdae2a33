// A printed chart is read as the screen is: File -> Print (Ctrl+P) into a PDF file gives the
// S-57 chart's soundings as many millimetres high on paper as on screen, whatever the printer's
// resolution. The soundings are told apart from the rest of the chart by drawing it once with
// and once without them, on screen and on paper alike.
#include "tests/shell/MainWindowScope.h"
#include "tests/shell/ShellTestSupport.h"
#include "TestSupport.h"
#include "base/dialogs/KvPdfPrinter.h"
#include "chartview/NavViewerControl.h"
#include "shell/FrmPrint.h"

#include <KvLibNav6/KvCharts.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// pdftoppm's resolution for the page.
constexpr int PageDpi = 300;

// The heights in pixels of the digits that differ between two pictures of one place: what the
// soundings put there. Digits are the connected runs of changed pixels; the decimal point and
// specks (under half a typical digit's height) are left out.
std::vector<int> DigitHeights(const QImage &with, const QImage &without, const QRect &area) {
    const QImage a = with.convertToFormat(QImage::Format_RGB32), b = without.convertToFormat(QImage::Format_RGB32);
    const int w = area.width(), h = area.height();
    std::vector<char> changed(size_t(w) * size_t(h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb p = a.pixel(area.left() + x, area.top() + y), q = b.pixel(area.left() + x, area.top() + y);
            changed[size_t(y) * size_t(w) + size_t(x)] = std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                                                             std::abs(qBlue(p) - qBlue(q)) > 60;
        }
    std::vector<int> heights;
    std::vector<int> stack;
    for (int start = 0; start < w * h; ++start) {
        if (!changed[size_t(start)]) continue;
        int top = h, bottom = -1;
        stack.assign(1, start);
        changed[size_t(start)] = 0;
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            const int x = at % w, y = at / w;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h || !changed[size_t(ny) * size_t(w) + size_t(nx)]) continue;
                    changed[size_t(ny) * size_t(w) + size_t(nx)] = 0;
                    stack.push_back(ny * w + nx);
                }
        }
        heights.push_back(bottom - top + 1);
    }
    if (heights.empty()) return heights;
    std::sort(heights.begin(), heights.end());
    const int typical = heights[heights.size() * 3 / 4];
    std::erase_if(heights, [typical](int height) { return height * 2 < typical; });
    return heights;
}

double Median(std::vector<int> values) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// The first page of a PDF file at PageDpi.
QImage Page(const QString &pdf) {
    const QString stem = pdf + QStringLiteral("-page");
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(PageDpi), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), pdf, stem});
    p.waitForFinished(testsupport::PatientWaitMs);
    return QImage(stem + QStringLiteral(".png"));
}

class MainWindowPrintReadable : public shelltest::TMainWindowTest {
protected:
    MainWindowPrintReadable() : TMainWindowTest(QStringLiteral("printreadable"), mrOk) {
        Geometry = QRect(0, 0, 1400, 900);
        Folder = testsupport::MakeTempDir(QStringLiteral("printreadable"));
        TPrinterSource none;
        none.Names = [] { return QStringList(); };
        Hook(&TFormPrint::SetPrinterSource, std::move(none));
        Hook(&SetPdfFilePrompter, [this](QWidget *, const QString &) { return Chosen; });
        Prompt<TFormPrint>([](TFormPrint &form) {
            form.show();
            QTest::mouseClick(form.ButtonOk, Qt::LeftButton);
            return form.result();
        });
    }

    // The soundings of the main chart shown or not, and the chart drawn anew with every cell
    // read.
    void ShowSoundings(bool on) {
        TNavViewerControl *viewer = Viewer();
        IS52PresentationLib *lib = Env().S52Library;
        const int32_t index = viewer->GetViewerIndex();
        const uint32_t flags = lib->GetDisplayFlags(index);
        lib->SetDisplayFlags(on ? flags | S52DisplayFlag::ShowSoundings : flags & ~S52DisplayFlag::ShowSoundings, index);
        lib->Commit();
        viewer->UpdateView();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                Flush();
                return !viewer->IsLoadingCharts();
            },
            testsupport::PatientWaitMs));
    }

    // Ctrl+P into a PDF file of that name, and its first page.
    QImage Print(const QString &name) {
        Chosen = QDir(Folder).filePath(name);
        Main->activateWindow();
        QTest::keyClick(Main->windowHandle(), Qt::Key_P, Qt::ControlModifier);
        Flush();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo(Chosen).size() > 0; }, testsupport::PatientWaitMs));
        return Page(Chosen);
    }

    QString Folder, Chosen;
};

TEST_F(MainWindowPrintReadable, SoundingsAreAsHighOnPaperAsOnScreen) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";
    MakeRunning();
    ASSERT_TRUE(WaitForChart());
    TNavViewerControl *viewer = Viewer();
    ASSERT_NO_FATAL_FAILURE(ShowSoundings(true));
    const QImage screenWith = viewer->grab().toImage();
    const QImage pageWith = Print(QStringLiteral("with soundings.pdf"));
    ASSERT_NO_FATAL_FAILURE(ShowSoundings(false));
    const QImage screenWithout = viewer->grab().toImage();
    const QImage pageWithout = Print(QStringLiteral("without soundings.pdf"));
    ASSERT_FALSE(pageWith.isNull());
    ASSERT_EQ(pageWith.size(), pageWithout.size());
    shelltest::SaveScreenshot(pageWith, QStringLiteral("print-readable-chart-page"));
    shelltest::SaveScreenshot(screenWith, QStringLiteral("print-readable-chart-screen"));

    // The screen's millimetres are those the chart is drawn to at true scale.
    const QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const double screenDpi = screen->physicalDotsPerInchY() > 20 ? screen->physicalDotsPerInchY() : 96.0;
    const std::vector<int> onScreen = DigitHeights(screenWith, screenWithout, screenWith.rect());
    // The footer names the minute of each print; the chart lies above it.
    const std::vector<int> onPaper =
        DigitHeights(pageWith, pageWithout, QRect(0, 0, pageWith.width(), pageWith.height() * 85 / 100));
    ASSERT_GE(onScreen.size(), 10u) << "the chart shows soundings on screen";
    ASSERT_GE(onPaper.size(), 10u) << "the page shows soundings";
    const double screenMM = Median(onScreen) * 25.4 / screenDpi, paperMM = Median(onPaper) * 25.4 / PageDpi;
    RecordProperty("SoundingScreenMM", std::to_string(screenMM));
    RecordProperty("SoundingPaperMM", std::to_string(paperMM));
    EXPECT_NEAR(paperMM / screenMM, 1.0, 0.2) << "a sounding's digit is " << screenMM << " mm high on screen and "
                                              << paperMM << " mm on paper";
}

}  // namespace
