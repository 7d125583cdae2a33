// A chart object's attachment as the skipper opens it in the main window: a click on the demo
// lock's control house gives its pick report in the details panel, and a click on the facility
// record's link there opens the document viewer. A record built to overflow a reader's stack
// (a million levels of elements) is refused there with the reason, and the program goes on;
// files too large to read and pipes are refused in the panel before they are opened.
#include "DemoChart.h"
#include "DemoData.h"
#include "MainWindowScope.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "base/charts/KvCharts.h"
#include "chartview/NavViewerControl.h"
#include "objectinfo/FraLinkDetails.h"
#include "objectinfo/FrmHTMLViewer.h"
#include "shell/FrmMarivo6Main.h"

#include <KvLibNav6/KvCharts.h>
#include <KvLibNav6/KvGeodesy.h>
#include <KvLibNav6/KvGraphics.h>
#include <KvLibNav6/KvViewer.h>

#include <gtest/gtest.h>

#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

class MainWindowAttachments : public shelltest::TMainWindowTest {
protected:
    MainWindowAttachments() : TMainWindowTest(QStringLiteral("attachments"), mrOk) { ChartOnStart = true; }

    TFrameLinkDetails *Details() {
        return Main->Panel(QStringLiteral("DockablePanelLinkDetails"))->findChild<TFrameLinkDetails *>();
    }
    IChart *DemoCell() {
        for (int i = 0; i < Env().ChartManager->GetChartCount(); ++i) {
            IChart *c = Env().ChartManager->GetChart(i);
            if (ChartGetFileName(c).endsWith(QStringLiteral("XX5VELM1.000"))) return c;
        }
        return nullptr;
    }
    // The middle of the demo lock's control house, which carries the lock's documents.
    static TGeoPoint ControlHouse() {
        OGRPoint centre;
        for (const demo::TChartFeature &f : demo::BuildChartFeatures(demo::BuildDemoNetwork()))
            if (f.Class == "BUISGL" && f.Geometry)
                for (const auto &[acronym, value] : f.Attributes)
                    if (acronym == "OBJNAM" && value.toString() == QLatin1String(demo::DemoAttachedLock))
                        f.Geometry->Centroid(&centre);
        return TGeoPoint{centre.getY() * M_PI / 180.0, centre.getX() * M_PI / 180.0};
    }
    // The report's link to the attachment of that file name; empty when there is none.
    static QString LinkTo(const QString &report, const char *file) {
        static const QRegularExpression link(QStringLiteral("href=\"([^\"]+)\""));
        QString href;
        for (auto it = link.globalMatch(report); it.hasNext();) {
            const QString h = it.next().captured(1);
            if (h.endsWith(QLatin1String(file), Qt::CaseInsensitive)) href = h;
        }
        return href;
    }
    // The lock's control house clicked on the main chart, with picking on and every object
    // shown (the house is a building of the "Other" category), until the details panel holds
    // its pick report; the report's page.
    QString PickTheLock(IChart *cell) {
        Env().S52Library->SetDisplayCategory(S52DisplayCategory::Other, 0);
        Env().S52Library->Commit();
        Viewer()->ZoomToS57Chart(cell);
        const TGeoPoint at = ControlHouse();
        const TDouble2 middle{Viewer()->width() / 2.0, Viewer()->height() / 2.0};
        Viewer()->Zoom100At(&at, &middle);
        for (int i = 0; i < 3; ++i) Viewer()->ZoomAt(4.0, &middle);
        Viewer()->SetS57PickEnabled(true);
        Flush();
        TDouble2 px{};
        Viewer()->GetCalibration()->GeoToPixel(px, at);
        const QPoint click(qRound(px.X), qRound(px.Y));
        QString page;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                QTest::mouseClick(Viewer(), Qt::LeftButton, {}, click);
                Flush();
                page = Details()->CurrentPage();
                return page.contains(QLatin1String(demo::DemoAttachedLock));
            },
            testsupport::PatientWaitMs))
            << "no details of the lock after clicks on it";
        return page;
    }
};

}  // namespace

TEST_F(MainWindowAttachments, AFacilityRecordAMillionLevelsDeepIsRefusedInTheViewerAndTheProgramGoesOn) {
    MakeRunning();
    ASSERT_TRUE(WaitForChart());
    IChart *cell = DemoCell();
    ASSERT_NE(cell, nullptr);
    // The lock's record replaced by 3 MB of elements opened and never closed.
    const QString record = ChartGetFolder(cell) + u'/' + QLatin1String(demo::DemoAttachedRecord);
    ASSERT_TRUE(QFileInfo(record).isFile()) << record.toStdString();
    {
        QFile f(record);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const QByteArray levels = QByteArray("<a>").repeated(1000000);
        ASSERT_EQ(f.write(levels), levels.size());
    }
    QStringList viewed;
    QString title;
    Prompt<TFormHTMLViewer>([&](TFormHTMLViewer &form) {
        form.show();
        Flush();
        title = form.windowTitle();
        viewed << form.HTMLViewer->toPlainText();
        shelltest::SaveScreenshot(&form, QStringLiteral("attachment-deep-record-refused"));
        return int(QDialog::Rejected);
    });

    const QString report = PickTheLock(cell);
    ASSERT_TRUE(report.contains(QLatin1String(demo::DemoAttachedLock))) << report.toStdString();
    const QString href = LinkTo(report, demo::DemoAttachedRecord);
    ASSERT_FALSE(href.isEmpty()) << report.toStdString();
    shelltest::SaveScreenshot(Main->Panel(QStringLiteral("DockablePanelLinkDetails")),
                              QStringLiteral("attachment-lock-pick-report"));
    shelltest::ClickLink(Details()->HTMLViewer, href);
    Flush();

    ASSERT_EQ(viewed.size(), 1) << Messages.join(u'|').toStdString();
    EXPECT_EQ(title, QLatin1String(demo::DemoAttachedRecord));
    EXPECT_EQ(viewed[0], QStringLiteral("The facility record could not be read: ") + QUrl(href).toLocalFile() +
                             QStringLiteral(" (line 1: The elements are nested deeper than 64 levels.)"));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'|').toStdString();
    // The program goes on: the chart still answers a pick.
    EXPECT_TRUE(PickTheLock(cell).contains(QLatin1String(demo::DemoAttachedLock)));
}

// Attachments a chart folder may bring that no reader should touch: a text of 300 MB (sparse,
// so it costs the disk nothing), a pipe in place of the facility record once the report links
// it, and a picture of 300 MB. Each link clicked in the lock's pick report: the panel says at its top which file
// is not shown and why, no viewer opens, the pipe is never opened (it would hold the window
// until a writer came), and the chart still answers a pick.
TEST_F(MainWindowAttachments, HugeFilesAndPipesAreRefusedInThePanelAndTheChartGoesOn) {
    MakeRunning();
    ASSERT_TRUE(WaitForChart());
    IChart *cell = DemoCell();
    ASSERT_NE(cell, nullptr);
    const QString folder = ChartGetFolder(cell) + u'/';
    constexpr qint64 Huge = 300LL * 1024 * 1024;
    auto sparse = [&](const char *name) {
        QFile f(folder + QLatin1String(name));
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.resize(Huge);
    };
    ASSERT_TRUE(sparse(demo::DemoAttachedText));
    ASSERT_TRUE(sparse(demo::DemoAttachedPicture));
    // The report links regular files only: the record becomes a pipe once it is linked, as a
    // chart update may leave it.
    const QString record = folder + QLatin1String(demo::DemoAttachedRecord);
    auto pipe = [&] {
        return QFile::remove(record) && ::mkfifo(QFile::encodeName(record).constData(), 0644) == 0;
    };
    int viewers = 0;
    Prompt<TFormHTMLViewer>([&](TFormHTMLViewer &) {
        ++viewers;
        return int(QDialog::Rejected);
    });

    struct Case {
        const char *File;
        QString Reason;
    };
    const Case cases[] = {
        {demo::DemoAttachedText, QStringLiteral("The file is larger than 2 MB.")},
        {demo::DemoAttachedRecord, QStringLiteral("It is not a file but a pipe, a device or a folder.")},
        {demo::DemoAttachedPicture, QStringLiteral("The file is larger than 32 MB.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.File);
        const QString report = PickTheLock(cell);
        ASSERT_TRUE(report.contains(QLatin1String(demo::DemoAttachedLock))) << report.toStdString();
        const QString href = LinkTo(report, c.File);
        ASSERT_FALSE(href.isEmpty()) << report.toStdString();
        const bool isRecord = qstrcmp(c.File, demo::DemoAttachedRecord) == 0;
        if (isRecord) {
            ASSERT_TRUE(pipe()) << std::strerror(errno);
        }
        const QString notice = QLatin1String(c.File) + QStringLiteral(" is not shown: ") + c.Reason;
        {
            const testsupport::TWatchdog watchdog("the click on an attachment's link",
                                                  testsupport::PatientWaitMs / 1000);
            shelltest::ClickLink(Details()->HTMLViewer, href);
            Flush();
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return Details()->HTMLViewer->toPlainText().startsWith(notice); },
                                    testsupport::PatientWaitMs))
            << Details()->HTMLViewer->toPlainText().left(300).toStdString();
        // The report stays below the notice, its links still there to follow.
        EXPECT_TRUE(Details()->HTMLViewer->toPlainText().contains(QLatin1String(demo::DemoAttachedLock)));
        if (isRecord)
            shelltest::SaveScreenshot(Main->Panel(QStringLiteral("DockablePanelLinkDetails")),
                                      QStringLiteral("attachment-pipe-refused"));
    }
    shelltest::SaveScreenshot(Main->Panel(QStringLiteral("DockablePanelLinkDetails")),
                              QStringLiteral("attachment-huge-picture-refused"));
    EXPECT_EQ(viewers, 0);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'|').toStdString();
    // The program goes on: the chart still answers a pick.
    EXPECT_TRUE(PickTheLock(cell).contains(QLatin1String(demo::DemoAttachedLock)));
}
