// The documents attached to a chart object, as a new user reaches them: a click on the demo
// lock in the demo S-57 cell gives the pick report with its three attachments as file
// links; the report in the details panel opens the text, the photo and the facility record
// in the document viewer. A damaged record shows the reader's message instead.
#include "DemoChart.h"
#include "DemoData.h"
#include "objectinfo/FraLinkDetails.h"
#include "objectinfo/FrmHTMLViewer.h"
#include "tests/navenv/NavEnvFixture.h"
#include "tests/shell/ShellTestSupport.h"

#include "base/charts/KvCharts.h"

#include <gtest/gtest.h>

#include <KvLibNav6/KvCharts.h>
#include <KvLibNav6/KvGeodesy.h>
#include <KvLibNav6/KvGraphics.h>
#include <KvLibNav6/KvViewer.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextDocument>

namespace {

// Lets unique_ptr release library objects through ObjectDelete rather than delete.
struct TDeleter {
    void operator()(NavObject *o) const { ObjectDelete(o); }
};

// Receives the viewer's callbacks through a void pointer to an instance of this struct. It counts
// invalidations and keeps the last S-57 object picked.
struct TPickEvents {
    int Invalidated = 0;
    IS57Object *Pick = nullptr;
    static void OnInvalidate(void *d) { ++static_cast<TPickEvents *>(d)->Invalidated; }
    static void OnObject(void *d, const TViewerEvent *ev) {
        // Other event kinds are ignored. The dynamic_cast gives null for an object that is not an
        // IS57Object, so Pick can be null after a click.
        if (ev->Kind == ObjectEventKind::S57Object)
            static_cast<TPickEvents *>(d)->Pick = dynamic_cast<IS57Object *>(ev->Object);
    }
};

class S57Attachments : public NavEnvFixture {
protected:
    void SetUp() override {
        NavEnvFixture::SetUp();
        // Without demo data an environment would write into the working folder.
        if (HasFatalFailure()) return;
        // Each test gets its own environment; SetUp stops here if there is no chart manager.
        Env = Make();
        ASSERT_TRUE(Env && Env->ChartManager);
        Dock = std::make_unique<QDockWidget>();
        // Setting the panel as the dock's widget reparents it to the dock, so resetting Dock in
        // TearDown deletes the panel too.
        Panel = new TFrameLinkDetails(Dock.get(), *Env);
        Dock->setWidget(Panel);
        Dock->resize(420, 600);
        Dock->show();
        // Messages are collected instead of shown, so tests can assert that none appeared.
        Panel->HTMLViewer->ShowMessage = [this](const QString &m) { Messages << m; };
        // Every confirmation to open a file is answered with no.
        Panel->HTMLViewer->ConfirmOpenFile = [](const QString &) { return false; };
        // The panel's own default opens the viewer; the prompter answers it.
        Previous = TFormHTMLViewer::SetPrompter([this](TFormHTMLViewer &form) {
            QApplication::processEvents();
            Viewed.push_back({form.windowTitle(), form.HTMLViewer->toPlainText()});
            Images += form.HTMLViewer->document()->toHtml().count(QStringLiteral("<img"));
            if (!ScreenshotName.isEmpty()) {
                form.show();
                QApplication::processEvents();
                shelltest::SaveScreenshot(&form, ScreenshotName);
            }
            return int(QDialog::Rejected);
        });
    }
    // The prompter is restored first. The dock, and with it the panel that was given *Env, goes
    // before Env itself.
    void TearDown() override {
        TFormHTMLViewer::SetPrompter(std::move(Previous));
        Dock.reset();
        Env.reset();
        NavEnvFixture::TearDown();
    }
    // Finds the demo cell by its file-name ending; returns null if the chart manager has not
    // loaded it.
    IChart *DemoCell() {
        for (int i = 0; i < Env->ChartManager->GetChartCount(); ++i) {
            IChart *c = Env->ChartManager->GetChart(i);
            if (ChartGetFileName(c).endsWith(QStringLiteral("XX5VELM1.000"))) return c;
        }
        return nullptr;
    }
    // Renders until the viewer's background loads have arrived.
    void RenderLoaded(INavViewer *viewer, IBmp32 *bitmap, TPickEvents &events) {
        // The first render starts the background loads. `before` is read after it, so the loop
        // waits up to 30 seconds, in 20 ms slices of event handling, for a later invalidation. The
        // second render then draws the loaded data; it also runs if the deadline passes.
        viewer->Render(bitmap);
        const QDeadlineTimer deadline(30000);
        const int before = events.Invalidated;
        while (events.Invalidated == before && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        viewer->Render(bitmap);
    }
    // Clicks the demo lock in a viewer of the demo cell; the pick report is the panel's page.
    void PickTheLock(IChart *cell, TPickEvents &events, std::unique_ptr<INavViewer, TDeleter> &viewer,
                     QString &report) {
        // The bitmap and the view rect are both 600 by 400, so pixel positions from the
        // calibration match the mouse coordinates.
        viewer.reset(NavViewerCreate(nullptr, nullptr, nullptr, 0, nullptr, nullptr, nullptr, nullptr));
        std::unique_ptr<IBmp32, TDeleter> bitmap(Bmp32Create(600, 400, 1));
        viewer->SetViewRect(0, 0, 600, 400);
        viewer->SetInvalidateCallback(&TPickEvents::OnInvalidate, &events);
        viewer->SetObjectEventHandler(&TPickEvents::OnObject, &events);
        // The program's presentation settings with every object shown: the lock's control
        // house, which carries its documents, is a building of the "Other" category.
        ASSERT_NE(Env->S52Library, nullptr);
        // Display category Other and the commit take effect before the library is handed to the
        // viewer.
        Env->S52Library->SetDisplayCategory(S52DisplayCategory::Other, 0);
        Env->S52Library->Commit();
        viewer->SetS52PresentationLib(Env->S52Library);
        NavObject *charts[] = {cell};
        int32_t err = 0;
        viewer->SetCharts(charts, 1, err);
        viewer->ZoomToS57Chart(cell);
        const TGeoPoint at = ControlHouse();
        TDouble2 px;
        // Three zooms by 4 around the control house bring the view 4^3 = 64 times closer. The
        // pixel is worked out again from the geographic point before each zoom.
        for (int i = 0; i < 3; ++i) {
            viewer->GetCalibration()->GeoToPixel(px, at);
            viewer->ZoomAt(4.0, &px);
        }
        RenderLoaded(viewer.get(), bitmap.get(), events);
        // The click position is taken after the final render, from the calibration as it then
        // stands.
        viewer->GetCalibration()->GeoToPixel(px, at);
        viewer->SetS57PickEnabled(true);
        viewer->MouseDown(ViewerMouseButton::Left, 0, int(px.X), int(px.Y), err);
        viewer->MouseUp(ViewerMouseButton::Left, 0, int(px.X), int(px.Y), err);
        // An empty report means the click picked no S-57 object.
        report = events.Pick ? S57ObjectGetDetailsHTML(events.Pick, nullptr, nullptr, true) : QString();
    }
    // The middle of the demo lock's control house, which carries the lock's documents.
    static TGeoPoint ControlHouse() {
        OGRPoint centre;
        for (const demo::TChartFeature &f : demo::BuildChartFeatures(demo::BuildDemoNetwork()))
            if (f.Class == "BUISGL" && f.Geometry) {
                for (const auto &[acronym, value] : f.Attributes)
                    if (acronym == "OBJNAM" && value.toString() == QLatin1String(demo::DemoAttachedLock))
                        f.Geometry->Centroid(&centre);
            }
        return TGeoPoint{centre.getY() * M_PI / 180.0, centre.getX() * M_PI / 180.0};
    }
    // Collects every href value in order of appearance, without decoding entities.
    QStringList Links(const QString &html) {
        QStringList out;
        static const QRegularExpression href(QStringLiteral("href=\"([^\"]+)\""));
        for (auto it = href.globalMatch(html); it.hasNext();) out << it.next().captured(1);
        return out;
    }

    std::unique_ptr<TMarivoNavEnv> Env;
    std::unique_ptr<QDockWidget> Dock;
    TFrameLinkDetails *Panel = nullptr;
    TFormHTMLViewer::TPrompter Previous;
    // Each viewer opened through the prompter, as a pair of window title and plain text.
    std::vector<std::pair<QString, QString>> Viewed;
    int Images = 0;
    // When empty, the prompter takes no screenshot.
    QString ScreenshotName;
    QStringList Messages;
};

TEST_F(S57Attachments, TheDemoLocksThreeAttachmentsOpenFromItsPickReport) {
    IChart *cell = DemoCell();
    ASSERT_NE(cell, nullptr);
    TPickEvents events;
    std::unique_ptr<INavViewer, TDeleter> viewer;
    QString report;
    PickTheLock(cell, events, viewer, report);
    ASSERT_FALSE(report.isEmpty()) << "the click hit no feature";
    ASSERT_TRUE(report.contains(QString::fromLatin1(demo::DemoAttachedLock))) << report.toStdString();
    const QStringList links = Links(report);
    // The three attachments must each appear as exactly one link.
    ASSERT_EQ(links.size(), 3) << report.toStdString();
    const QString folder = ChartGetFolder(cell);
    for (const QString &link : links) {
        SCOPED_TRACE(link.toStdString());
        EXPECT_TRUE(QUrl(link).isLocalFile());
        // Each link must be a local file in the cell's own folder.
        EXPECT_EQ(QFileInfo(QUrl(link).toLocalFile()).absolutePath(), QFileInfo(folder).absoluteFilePath());
    }

    // The panel is given the cell's folder along with the report.
    ASSERT_TRUE(Panel->ShowHTMLText(report, {folder}));
    shelltest::SaveScreenshot(Dock.get(), QStringLiteral("LinkDetails_s57_pick_report"));
    const struct {
        const char *file;
        const char *shows;
        int images;
    } cases[] = {{demo::DemoAttachedText, "VHF channel 18", 0},
                 {demo::DemoAttachedPicture, "", 1},
                 {demo::DemoAttachedRecord, "Radio communication", 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        Viewed.clear();
        Images = 0;
        // The screenshot name comes from the file name with dots as underscores; for example,
        // "a.b" gives "HTMLViewer_a_b".
        ScreenshotName = QStringLiteral("HTMLViewer_") + QString::fromLatin1(c.file).replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString link = *std::find_if(links.begin(), links.end(), [&](const QString &l) {
            return l.endsWith(QLatin1String(c.file));
        });
        // A click goes through the prompter, so exactly one viewer must open, titled with the bare
        // file name. The picture case checks an empty text, which always matches, and one image.
        Panel->HTMLViewer->HandleLinkClick(QUrl(link));
        ASSERT_EQ(Viewed.size(), 1u);
        EXPECT_EQ(Viewed[0].first, QString::fromLatin1(c.file));
        EXPECT_TRUE(Viewed[0].second.contains(QLatin1String(c.shows))) << Viewed[0].second.toStdString();
        EXPECT_EQ(Images, c.images);
    }
    // The text file is code page 1252: its euro sign arrives as one.
    Viewed.clear();
    ScreenshotName.clear();
    // filter keeps the links holding the text file's name; value(0) gives an empty string if there
    // is none.
    Panel->HTMLViewer->HandleLinkClick(QUrl(links.filter(QString::fromLatin1(demo::DemoAttachedText)).value(0)));
    ASSERT_EQ(Viewed.size(), 1u);
    EXPECT_TRUE(Viewed[0].second.contains(QString::fromUtf8("4.50 €")));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(QLatin1Char('|')).toStdString();
}

TEST_F(S57Attachments, ADamagedRecordOpensTheViewerWithTheReadersMessage) {
    const QString dir = testsupport::MakeTempDir(QStringLiteral("record"));
    const QString file = dir + QStringLiteral("/LOCK.XML");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<facility><name>Velm</name><communication_information>");
    f.close();
    // The damaged record is a facility element cut off inside an open element.
    Panel->ShowHTMLText(QStringLiteral("<a href=\"%1\">LOCK.XML</a>").arg(QUrl::fromLocalFile(file).toString()), {dir});
    Panel->HTMLViewer->HandleLinkClick(QUrl::fromLocalFile(file));
    ASSERT_EQ(Viewed.size(), 1u);
    EXPECT_TRUE(Viewed[0].second.startsWith(QStringLiteral("The facility record could not be read: ") + file))
        << Viewed[0].second.toStdString();
    EXPECT_TRUE(Viewed[0].second.contains(QStringLiteral("line 1")));
}

// A record made to overflow the reader's stack: a million levels of elements, 3 MB, clicked
// in the details panel like any attachment. The viewer opens with the reason; the program
// goes on.
TEST_F(S57Attachments, ARecordNestedAMillionLevelsDeepOpensTheViewerWithTheReason) {
    const QString dir = testsupport::MakeTempDir(QStringLiteral("deep-record"));
    const QString file = dir + QStringLiteral("/LOCK.XML");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // One million "<a>" tags are 3,000,000 bytes; write must report all of them written.
    const QByteArray levels = QByteArray("<a>").repeated(1000000);
    ASSERT_EQ(f.write(levels), levels.size());
    f.close();
    const QString href = QUrl::fromLocalFile(file).toString();
    ASSERT_TRUE(Panel->ShowHTMLText(QStringLiteral("<p><a href=\"%1\">LOCK.XML</a></p>").arg(href), {dir}));
    ScreenshotName = QStringLiteral("HTMLViewer_deep_record");
    // Unlike the other tests, this click is made through shelltest::ClickLink with the href.
    shelltest::ClickLink(Panel->HTMLViewer, href);
    ASSERT_EQ(Viewed.size(), 1u);
    EXPECT_EQ(Viewed[0].first, QStringLiteral("LOCK.XML"));
    // The whole text is exact: the path, then the line and the reason, with a nesting limit of 64
    // levels.
    EXPECT_EQ(Viewed[0].second, QStringLiteral("The facility record could not be read: ") + file +
                                    QStringLiteral(" (line 1: The elements are nested deeper than 64 levels.)"));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(QLatin1Char('|')).toStdString();
}

}  // namespace
