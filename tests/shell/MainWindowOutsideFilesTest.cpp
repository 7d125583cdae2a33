// Files from outside as a user's copied folders may hold them: a pipe where a chart set's
// manifest, an S-57 folder's identity, an add-on's point database, a picture of a browsed
// folder or a structure's photo belongs. Nobody writes to these pipes, so a plain open of any
// of them would wait for ever; each is refused without waiting, the start-up names the refused
// files, and the main window comes up, or goes on, usable.
#include "DemoData.h"
#include "DemoProduct.h"
#include "MainWindowScope.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "base/kvlib/KvStrings.h"
#include "chartview/NavViewerControl.h"
#include "navenv/MarivoNavEnv.h"
#include "navenv/MarivoNavEnvWptDBInfo.h"
#include "navenv/MarivoUtils.h"
#include "objectinfo/FraLinkDetailsStruct.h"
#include "online/FrmChartManager.h"
#include "routes/FrmImageBrowser.h"
#include "routes/FrmWaypointTypeEdit.h"
#include "routes/FrmWaypointTypeEditTransparent.h"
#include "shell/FrmMarivo6Main.h"

#include <KvLibNav6/KvCharts.h>
#include <KvLibNav6/KvGeodesy.h>
#include <KvLibNav6/KvViewer.h>
#include <KvLibNav6/KvWWNetwork.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

bool MakePipe(const QString &file) {
    QFile::remove(file);
    return ::mkfifo(QFile::encodeName(file).constData(), 0644) == 0;
}

class MainWindowOutsideFiles : public shelltest::TMainWindowTest {
protected:
    MainWindowOutsideFiles() : TMainWindowTest(QStringLiteral("outside-files"), mrOk) { ChartOnStart = true; }

    QString DataFile(const char *relative) const { return QDir(Options.DataFolder).filePath(QLatin1String(relative)); }
    QDockWidget *Dock(const char *name) { return Main->Panel(QString::fromLatin1(name)); }
    TFrameLinkDetailsStruct *Structs() {
        return Dock("DockablePanelLinkDetailsStruct")->findChild<TFrameLinkDetailsStruct *>();
    }
    // The chart manager's problems, as "file: message".
    QStringList ChartProblems() {
        QStringList problems;
        IChartManager *manager = Env().ChartManager;
        for (int32_t i = 0; i < manager->GetProblemCount(); ++i) {
            TStrWOut file, message;
            manager->GetProblem(i, file.get(), message.get());
            problems << file.Text() + QStringLiteral(": ") + message.Text();
        }
        return problems;
    }
    // Where a structure stands on the chart.
    static TGeoPoint WhereStands(IWWStruct *structure) {
        TDouble3 global{};
        structure->GetSection()->GetGlobalPositionAt(global, structure->GetSectionPosition());
        TGeoPoint geo{};
        GlobalToGeo2(geo, global, ProgramGeodeticFrame());
        return geo;
    }
    // The window answers the user: the waypoint type editor opens from its menu entry.
    bool Usable() {
        int opened = 0;
        Prompt<TFormWaypointTypeEdit>([&](TFormWaypointTypeEdit &) {
            ++opened;
            return int(QDialog::Rejected);
        });
        ChooseMenuItem("MenuItemWaypointTypeEdit");
        return opened == 1;
    }
};

}  // namespace

TEST_F(MainWindowOutsideFiles, StartUpWithPipesInTheChartFoldersNamesTheRefusedFilesAndComesUp) {
    // A chart set copied from elsewhere whose manifest is a pipe, the S-57 folder's identity
    // and the chart product's point database as pipes.
    const QString copied = QFileInfo(DataFile(demo::KapRelPath)).absoluteDir().filePath(QStringLiteral("../Copied set"));
    ASSERT_TRUE(QDir().mkpath(copied));
    const QString manifest = QFileInfo(copied + QStringLiteral("/chartset.json")).absoluteFilePath();
    const QString identity = QFileInfo(DataFile(demo::S57RelPath)).absoluteDir().filePath(QStringLiteral("ienc.json"));
    const QString content = QFileInfo(DataFile(demo::KapRelPath)).absoluteDir().filePath(
        QLatin1String(demo::DemoMarinasIdentifier) + QStringLiteral(".content"));
    for (const QString &pipe : {manifest, identity, content}) ASSERT_TRUE(MakePipe(pipe)) << std::strerror(errno);

    QElapsedTimer clock;
    clock.start();
    {
        const testsupport::TWatchdog watchdog("the start-up with pipes in the chart folders", 120);
        MakeRunning();
        ASSERT_TRUE(WaitForChart());
    }
    std::printf("start-up to the drawn chart with three pipes in place: %lld ms\n", qint64(clock.elapsed()));

    const QStringList problems = ChartProblems();
    // The skipper is told once the window is up, in one warning that names each refused file:
    // a notice beside the window, as a box waiting for an answer would hold an unattended
    // start before any window showed.
    EXPECT_TRUE(Messages.filter(QStringLiteral("These files in the chart folders are not read")).isEmpty())
        << "a box held the start: " << Messages.join(u'|').toStdString();
    const QList<TMessageForm *> notices = Main->findChildren<TMessageForm *>();
    ASSERT_EQ(notices.size(), 1);
    QPointer<TMessageForm> notice = notices.front();
    EXPECT_TRUE(notice->isVisible());
    EXPECT_FALSE(notice->isModal());
    const QString told = notice->MessageLabel()->text();
    EXPECT_TRUE(told.startsWith(QStringLiteral("These files in the chart folders are not read"))) << told.toStdString();
    for (const QString &pipe : {manifest, identity}) {
        SCOPED_TRACE(pipe.toStdString());
        EXPECT_EQ(problems.filter(pipe).filter(QStringLiteral("not a file but a pipe")).size(), 1)
            << problems.join(u'\n').toStdString();
        EXPECT_EQ(told.split(u'\n').filter(QDir::toNativeSeparators(pipe)).filter(
                      QStringLiteral("not a file but a pipe")).size(),
                  1)
            << told.toStdString();
    }
    // The product's waypoints are there; only its point database stays shut.
    ASSERT_FALSE(Env().WptDBInfos.empty());
    EXPECT_NE(Env().WptDBInfos.front()->Database, nullptr);
    EXPECT_EQ(Env().WptDBInfos.front()->PointDatabase, nullptr);
    // The window answers the skipper while the notice is open, and OK puts the notice away.
    EXPECT_TRUE(Usable());
    shelltest::SaveScreenshot(Main.get(), QStringLiteral("outside-files-start-with-pipes"));
    shelltest::SaveScreenshot(notice, QStringLiteral("outside-files-start-with-pipes-notice"));
    QTest::mouseClick(notice->Button(mbOK), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !notice; }, testsupport::PatientWaitMs));

    // The notice put away, the chart manager's window still names each refused file, with why.
    QStringList listed;
    int shown = 0;
    Prompt<TFormChartManager>([&](TFormChartManager &form) {
        ++shown;
        form.show();
        Flush();
        if (form.ListProblems->isVisible())
            for (int i = 0; i < form.ListProblems->count(); ++i) listed << form.ListProblems->item(i)->text();
        shelltest::SaveScreenshot(&form, QStringLiteral("outside-files-chart-manager-problems"));
        form.ButtonClose->click();
        return form.result();
    });
    ChooseMenuItem("MenuItemChartManagerSingle");
    ASSERT_EQ(shown, 1);
    for (const QString &pipe : {manifest, identity}) {
        SCOPED_TRACE(pipe.toStdString());
        EXPECT_EQ(listed.filter(QDir::toNativeSeparators(pipe)).filter(QStringLiteral("not a file but a pipe")).size(), 1)
            << listed.join(u'\n').toStdString();
    }
}

// The chart manager's window open on a file the chart folders refused (a pipe as the S-57
// folder's identity), and the charts reloaded with that file gone: the list of what was left
// out empties, and its heading "Left out of the charts (N):" goes with its last entry.
TEST_F(MainWindowOutsideFiles, AChartReloadThatLeavesNothingOutTakesTheProblemsHeadingAway) {
    const QString identity = QFileInfo(DataFile(demo::S57RelPath)).absoluteDir().filePath(QStringLiteral("ienc.json"));
    ASSERT_TRUE(MakePipe(identity)) << std::strerror(errno);
    MakeRunning();
    ASSERT_TRUE(WaitForChart());
    ASSERT_FALSE(ChartProblems().isEmpty());
    int shown = 0, listedBefore = 0, listedAfter = -1;
    QString heading;
    bool headedBefore = false, headedAfter = true, listShownAfter = true;
    Prompt<TFormChartManager>([&](TFormChartManager &form) {
        ++shown;
        form.show();
        Flush();
        listedBefore = form.ListProblems->count();
        headedBefore = form.LabelProblems->isVisibleTo(&form);
        heading = form.LabelProblems->text();
        EXPECT_TRUE(QFile::remove(identity));
        Env().ReleaseCharts(true);
        Env().ReloadCharts(false);
        // As the reload let go of the old charts, before the window is told and closes.
        listedAfter = form.ListProblems->count();
        headedAfter = form.LabelProblems->isVisibleTo(&form);
        listShownAfter = form.ListProblems->isVisibleTo(&form);
        return int(QDialog::Rejected);
    });
    ChooseMenuItem("MenuItemChartManagerSingle");
    ASSERT_EQ(shown, 1);
    EXPECT_EQ(listedBefore, 1);
    EXPECT_TRUE(headedBefore);
    EXPECT_EQ(heading, QStringLiteral("Left out of the charts (1):"));
    EXPECT_EQ(listedAfter, 0);
    EXPECT_FALSE(headedAfter) << "the heading over an empty list";
    EXPECT_FALSE(listShownAfter);
    EXPECT_TRUE(ChartProblems().isEmpty()) << ChartProblems().join(u'\n').toStdString();
}

TEST_F(MainWindowOutsideFiles, APipeInABrowsedFolderOrAsAStructuresPhotoIsPassedOver) {
    MakeRunning();
    ASSERT_TRUE(WaitForChart());
    // Chart folders without refused files start without a word about them.
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'|').toStdString();

    // Waypoints, Edit waypoint type, Open: a folder with a picture and a pipe named as one.
    const QString folder = testsupport::MakeTempDir(QStringLiteral("browsed-pictures"));
    QImage picture(24, 24, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(folder + QStringLiteral("/buoy.png")));
    ASSERT_TRUE(MakePipe(folder + QStringLiteral("/anchor.png"))) << std::strerror(errno);
    QStringList listed;
    Prompt<TFormImageBrowser>([&](TFormImageBrowser &browser) {
        const testsupport::TWatchdog watchdog("the image browser on a folder with a pipe",
                                              testsupport::PatientWaitMs / 1000);
        browser.show();
        browser.ShowFolder(folder);
        Flush();
        for (int i = 0; i < browser.ListImages->count(); ++i)
            listed << QFileInfo(browser.ListImages->item(i)->data(Qt::UserRole).toString()).fileName();
        shelltest::SaveScreenshot(&browser, QStringLiteral("outside-files-image-browser-with-pipe"));
        return int(QDialog::Rejected);
    });
    int edited = 0;
    Prompt<TFormWaypointTypeEdit>([&](TFormWaypointTypeEdit &form) {
        ++edited;
        QTest::mouseClick(form.ButtonOpenIcon, Qt::LeftButton);
        return int(QDialog::Rejected);
    });
    ChooseMenuItem("MenuItemWaypointTypeEdit");
    ASSERT_EQ(edited, 1);
    EXPECT_EQ(listed, QStringList{QStringLiteral("buoy.png")}) << "the pipe is not offered";

    // The structure whose page shows a photo, the photo a pipe: clicked on the chart, the page
    // comes without it.
    IWWStruct *bridge = StructNamed(QStringLiteral("Harbour Bridge"));
    ASSERT_NE(bridge, nullptr);
    TStrWListOut images;
    bridge->GetImages(images.get());
    ASSERT_FALSE(images.Strings().isEmpty());
    ASSERT_TRUE(MakePipe(images.Strings().front())) << std::strerror(errno);
    Viewer()->SetNetworkFlags(Viewer()->GetNetworkFlags() | NavViewerNetworkFlag::Sections |
                              NavViewerNetworkFlag::Structures);
    {
        const testsupport::TWatchdog watchdog("the structure page whose photo is a pipe",
                                              testsupport::PatientWaitMs / 1000);
        ClickChart(CentreOn(WhereStands(bridge)));
        EXPECT_TRUE(QTest::qWaitFor([&] { return Structs()->Structure() == bridge; }, testsupport::PatientWaitMs));
    }
    EXPECT_TRUE(Dock("DockablePanelLinkDetailsStruct")->isVisible());
    EXPECT_TRUE(Structs()->HTMLViewer->toPlainText().contains(QStringLiteral("Harbour Bridge")));
    shelltest::SaveScreenshot(Dock("DockablePanelLinkDetailsStruct"), QStringLiteral("outside-files-structure-photo-pipe"));
    EXPECT_TRUE(Usable());
}
