// A download from a receiver whose route has the name of a route the skipper has open in the
// route table, the active-route block and route editing, answered "Overwrite": the core frees
// the old route and puts the received one in its place. Editing ends before the download as
// it does before File -> Import, the lists are filled anew after it, and the skipper's next
// steps on each of them read nothing freed; under the sanitizer build such a read is reported.
#include "GarminWindowSupport.h"
#include "MainWindowScope.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "base/strings/KvStrUtils.h"
#include "base/waypoints/KvWaypoints.h"
#include "chartview/FraNavInfo.h"
#include "chartview/FraNavInfoRoute.h"
#include "devices/MglDevices.h"
#include "exchange/FraDataSelect.h"
#include "exchange/FraDownloadProperties.h"
#include "exchange/FrmGPSDownload.h"
#include "exchange/FrmMsgDuplicate.h"
#include "navenv/MarivoNavEnv.h"
#include "navenv/ObjectReleases.h"
#include "routes/FraRouteSettings.h"
#include "routes/FraRoutes.h"
#include "shell/FrmMarivo6Main.h"
#include "tests/exchange/DataSelectFixture.h"

#include <KvLibNav6/KvNavBoat.h>
#include <KvLibNav6/KvWaypoints.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

using W = TFormGPSDownload;

class LifetimeGPSDownloadOverwrite : public shelltest::TMainWindowTest {
protected:
    LifetimeGPSDownloadOverwrite() : TMainWindowTest(QStringLiteral("lifetime-download"), mrYes) {}

    // A storage card of a receiver that keeps its data as files, with one route on it.
    void SetUp() override {
        TMainWindowTest::SetUp();
        const QString root = testsupport::MakeTempDir(QStringLiteral("card")) + QStringLiteral("/EXPLORIST 510");
        const QString path = root + QStringLiteral("/Magellan/Waypoints/harbour.gpx");
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile card(path);
        ASSERT_TRUE(card.open(QIODevice::WriteOnly));
        card.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<gpx version=\"1.1\" creator=\"test\" xmlns=\"http://www.topografix.com/GPX/1/1\">"
                   "<wpt lat=\"52.09\" lon=\"5.04\"><name>QUAY</name></wpt>"
                   "<wpt lat=\"52.095\" lon=\"5.052\"><name>FUEL</name></wpt>"
                   "<rte><name>TO FUEL</name><rtept lat=\"52.09\" lon=\"5.04\"><name>QUAY</name></rtept>"
                   "<rtept lat=\"52.095\" lon=\"5.052\"><name>FUEL</name></rtept></rte></gpx>\n");
        card.close();
        const QString mounts = QFileInfo(root).path() + QStringLiteral("/mounts");
        QFile list(mounts);
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        QString escaped = root;
        escaped.replace(QLatin1Char(' '), QStringLiteral("\\040"));
        list.write(QStringLiteral("/dev/mmcblk0p1 %1 vfat rw 0 0\n").arg(escaped).toUtf8());
        list.close();
        kv::SetMglMountList(mounts);
    }
    void TearDown() override {
        kv::SetMglMountList(QString());
        TMainWindowTest::TearDown();
    }

    IWptRoute *RouteNamed(const QString &name) {
        IWptDatabase *db = Env().UserDatabase;
        for (int32_t i = 0; i < db->GetRouteCount(); ++i)
            if (WptObjectGetName(db->GetRoute(i)) == name) return db->GetRoute(i);
        return nullptr;
    }

    // The download with the card's route taken and its name answered "Overwrite".
    void DownloadOverwriting() {
        int asked = 0;
        Prompt<TFormMsgDuplicate>([&](TFormMsgDuplicate &f) {
            ++asked;
            f.RadioButtonActionOverwrite->setChecked(true);
            return int(QDialog::Accepted);
        });
        UseMessageBoxes([this](TMessageForm &form) {
            Messages << form.MessageLabel()->text();
            return Answer;
        });
        Prompt<TFormGPSDownload>([&](TFormGPSDownload &f) {
            f.show();
            EXPECT_TRUE(garmintest::WaitUntil([&] { return f.CurrentPage() == W::PageInfo; }));
            f.ButtonNext->click();
            EXPECT_EQ(f.CurrentPage(), W::PageWaypoints);
            dataselecttest::Choose(f.FrameDataSelect->RouteSelect, {"TO FUEL"});
            f.ButtonNext->click();
            EXPECT_EQ(f.CurrentPage(), W::PageProperties) << "the card holds no track";
            f.ButtonNext->click();
            return f.result();
        });
        QAction *download = Main->Action("ActionInstrumentsGPSDownload");
        ASSERT_TRUE(download && download->isEnabled());
        download->trigger();
        Flush();
        EXPECT_GE(asked, 1) << "the name was put to the skipper";
    }
};

}  // namespace

TEST_F(LifetimeGPSDownloadOverwrite, TheRouteListsAndTheRouteSettingsLetGoOfTheOverwrittenRoute) {
    MakeRunning();
    Env().Boat->GetGPS()->SetBrandModel(4, 2);
    IWptRoute *old = MarinaRoute("Saltmere Yacht Haven", "Dunmeer Marina");
    ASSERT_NE(old, nullptr);
    Env().RenameRoute(old, QStringLiteral("TO FUEL"));
    Flush();

    // The route table shows it, the active-route block lists it, and it is being edited.
    Main->SelectRoute(old);
    Main->Action("ActionRouteOverview")->trigger();
    Flush();
    auto *table = Main->Panel(QStringLiteral("DockablePanelRoute"))->findChild<TFrameRoutes *>();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->Route(), old);
    auto *block = Main->findChild<TFrameNavInfoRoute *>();
    ASSERT_NE(block, nullptr);
    block->FillRouteList();
    ASSERT_GE(block->RouteCombo()->findText(QStringLiteral("TO FUEL")), 0);
    QDockWidget *settingsDock = Main->Panel(QStringLiteral("DockablePanelRouteSettings"));
    auto *settings = settingsDock ? qobject_cast<TFrameRouteSettings *>(settingsDock->widget()) : nullptr;
    ASSERT_NE(settings, nullptr);
    Env().BeginRouteEdit(old, nullptr, nullptr, 0.0, false);
    Flush();
    ASSERT_EQ(settings->Route(), old) << "the route settings edit the route";

    ASSERT_NO_FATAL_FAILURE(DownloadOverwriting());
    IWptRoute *received = RouteNamed(QStringLiteral("TO FUEL"));
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(received->GetPointCount(), 2) << "the card's route took the name";
    EXPECT_EQ(Env().EditedRoute.get(), nullptr) << "editing ended before the download";
    EXPECT_EQ(settings->Route(), nullptr) << "the route settings let go of the route";

    // The skipper's next steps: the route chosen from the route table's list and from the
    // active-route block's list, editing started and ended again on the received route.
    QComboBox *tableList = table->RouteCombo();
    const int inTable = tableList->findText(QStringLiteral("TO FUEL"));
    ASSERT_GE(inTable, 0) << "the route table lists the received route";
    tableList->setCurrentIndex(inTable);
    emit tableList->activated(inTable);
    Flush();
    EXPECT_EQ(table->Route(), received);
    table->repaint();

    // Each entry of the active-route block's list chosen in turn: none is the freed route.
    ASSERT_GT(block->RouteCombo()->count(), 0);
    ChooseEachRoute(block->RouteCombo(), block);

    Env().BeginRouteEdit(received, nullptr, nullptr, 0.0, false);
    Flush();
    EXPECT_EQ(settings->Route(), received);
    Main->SetEditMode(EditMode::None);
    Flush();
    EXPECT_EQ(settings->Route(), nullptr);
    settings->repaint();
    ASSERT_FALSE(Messages.isEmpty());
    EXPECT_TRUE(Messages.last().startsWith("Download completed.")) << Messages.last().toStdString();
}

// The route table's list keeps the routes it was filled with by their identity: a route that
// went before the list heard of it (a navigate-to route replaced) is not read when its row is
// chosen; the list is filled anew and the table shows nothing.
TEST_F(LifetimeGPSDownloadOverwrite, ARouteDroppedBeneathTheRouteTablesListIsNotReadWhenItsRowIsChosen) {
    MakeRunning();
    IWptRoute *kept = MarinaRoute("Saltmere Yacht Haven", "Dunmeer Marina");
    IWptRoute *dropped = MarinaRoute("Dunmeer Marina", "Saltmere Yacht Haven");
    ASSERT_TRUE(kept && dropped);
    Env().RenameRoute(dropped, QStringLiteral("DROPPED"));
    Main->SelectRoute(kept);
    Main->Action("ActionRouteOverview")->trigger();
    Flush();
    auto *table = Main->Panel(QStringLiteral("DockablePanelRoute"))->findChild<TFrameRoutes *>();
    ASSERT_NE(table, nullptr);
    table->FillRouteList();
    QComboBox *list = table->RouteCombo();
    const int row = list->findText(QStringLiteral("DROPPED"));
    ASSERT_GE(row, 0);
    // Removed with its notice still queued: the skipper chooses the row before it arrives,
    // as with a route the manager drops without a notice.
    Env().RemoveRoute(dropped);
    ASSERT_EQ(list->findText(QStringLiteral("DROPPED")), row) << "the list was not told";
    list->setCurrentIndex(row);
    emit list->activated(row);
    Flush();
    EXPECT_EQ(table->Route(), nullptr) << "the table shows nothing";
    EXPECT_LT(list->findText(QStringLiteral("DROPPED")), 0) << "the list was filled anew";
    EXPECT_GE(list->findData(GUIDToStr(*kept->GetGUID())), 0) << "the other route is still listed";
}

// The user database is closed and opened again while the download wizard shows its
// properties page (a new group named there): the page offers the reopened database's groups,
// and Finish puts the downloaded waypoints into the reopened database, in the new group,
// rather than into the one that was closed.
TEST_F(LifetimeGPSDownloadOverwrite, TheUserDatabaseReopenedWhileTheWizardIsOpenReceivesTheDownload) {
    MakeRunning();
    Env().Boat->GetGPS()->SetBrandModel(4, 2);
    UseMessageBoxes([this](TMessageForm &form) {
        Messages << form.MessageLabel()->text();
        return Answer;
    });
    TKeptObject<IWptDatabase> closed(Env().UserDatabase);
    int offered = -1, groupsOfReopened = 0;
    Prompt<TFormGPSDownload>([&](TFormGPSDownload &f) {
        f.show();
        EXPECT_TRUE(garmintest::WaitUntil([&] { return f.CurrentPage() == W::PageInfo; }));
        f.ButtonNext->click();
        EXPECT_EQ(f.CurrentPage(), W::PageWaypoints);
        dataselecttest::Choose(f.FrameDataSelect->WaypointSelect, {"QUAY", "FUEL"});
        f.ButtonNext->click();
        EXPECT_EQ(f.CurrentPage(), W::PageProperties);
        f.FrameProperties->RadioButtonGroupNew->click();
        f.FrameProperties->EditWaypointGroup->setText(QStringLiteral("Card"));
        Env().OpenUserDatabase();
        Flush();
        for (int32_t i = 0; i < Env().UserDatabase->GetWaypointGroupCount(); ++i) {
            IWptWaypointGroup *g = Env().UserDatabase->GetWaypointGroup(i);
            groupsOfReopened += !g->IsUngrouped() && !g->IsReadOnly();
        }
        offered = f.FrameProperties->ComboBoxWaypointGroups->count();
        f.FrameProperties->repaint();
        f.ButtonNext->click();
        return f.result();
    });
    Main->Action("ActionInstrumentsGPSDownload")->trigger();
    Flush();
    ASSERT_NE(Env().UserDatabase, nullptr);
    EXPECT_EQ(closed.get(), nullptr) << "the database was closed under the wizard (else the case shows nothing)";
    EXPECT_EQ(offered, groupsOfReopened) << "the page offers the reopened database's groups";
    IWptWaypoint *quay = DemoWaypoint(QStringLiteral("QUAY"), true);
    ASSERT_NE(quay, nullptr) << "the download went into the reopened database";
    TNavPtr<IWptWaypointGroupList> groups(WptWaypointGroupListCreate(0));
    quay->GetGroups(groups.get());
    QStringList names;
    for (int32_t i = 0; i < groups->GetCount(); ++i)
        names << WptObjectGetName(static_cast<IWptWaypointGroup *>(groups->GetItem(i)));
    EXPECT_TRUE(names.contains(QStringLiteral("Card"))) << names.join(u',').toStdString();
    ASSERT_FALSE(Messages.isEmpty());
    EXPECT_TRUE(Messages.last().startsWith("Download completed.")) << Messages.last().toStdString();
}
