// What the main window does once a dialog it opened is closed with OK (or with the changes
// made in it), in the running window on the demo data: the route table built again for the
// ship, the user report's chart sets after the chart manager, the route-navigation list after
// an import, and the S-57 settings kept. The news centre's check has its own test.
#include "MainWindowScope.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "base/controls/KvEdits.h"
#include "base/registry/KvRegistry.h"
#include "base/txtformat/KvTxtFormat.h"
#include "base/waypoints/KvWaypoints.h"
#include "chartview/FraNavRoute.h"
#include "chartview/FraUserReport.h"
#include "chartview/NavViewerControl.h"
#include "exchange/FraImportFiles.h"
#include "exchange/FraImportSource.h"
#include "exchange/FraImportType.h"
#include "exchange/FrmImport.h"
#include "exchange/FrmImportText.h"
#include "online/FrmChartManager.h"
#include "navenv/KvWWNetwork.h"
#include "routes/FraRoutes.h"
#include "routes/RteNodeRows.h"
#include "routes/FrmRoutePointSelect.h"
#include "routes/FrmSettingsShip.h"
#include "shell/FrmMarivo6Main.h"
#include "shell/FrmSettingsViewS57.h"
#include "navenv/MarivoNavEnv.h"

#include <KvLibNav6/KvAppReg.h>
#include <KvLibNav6/KvBoatDef.h>
#include <KvLibNav6/KvCharts.h>
#include <KvLibNav6/KvNavEnv.h>
#include <KvLibNav6/KvTxtFormat.h>
#include <KvLibNav6/KvWWNetwork.h>
#include <KvLibNav6/KvWaypoints.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

constexpr int32_t Root = AppRegRoot::Product;

class MainWindowDialogOk : public shelltest::TMainWindowTest {
protected:
    MainWindowDialogOk() : TMainWindowTest(QStringLiteral("dialogok"), mrOk) {
        Geometry = QRect(0, 0, 1400, 900);
        CancelDialog<TFormRoutePointSelect>();
    }
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(TMainWindowTest::SetUp());
        MakeRunning();
    }
    void Choose(const char *item) { ChooseMenuItem(item); }
    template <class TFrame>
    TFrame *FrameIn(const char *panel) {
        QDockWidget *dock = Main->Panel(QString::fromLatin1(panel));
        return dock ? dock->findChild<TFrame *>() : nullptr;
    }
};

}  // namespace

// File -> Properties -> Ship..., a new height, OK: the route table marks at once whether the
// opening bridge must open for the ship.
TEST_F(MainWindowDialogOk, ShipOkBuildsTheRouteTableAgainForTheNewHeight) {
    IWptRoute *route = MarinaRoute("Saltmere Yacht Haven", "Dunmeer Marina");
    ASSERT_NE(route, nullptr);
    Main->SelectRoute(route);
    Choose("MenuItemRouteOverview");
    auto *table = FrameIn<TFrameRoutes>("DockablePanelRoute");
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->Route(), route);
    // The Millbrook Bridge opens; shut, it leaves 1.8 m.
    const auto millbrook = [table]() -> const TRteNodeData * {
        for (const TRteNodeData &row : table->Rows())
            if (row.Struct && WWStructGetName(row.Struct) == QLatin1String("Millbrook Bridge")) return &row;
        return nullptr;
    };
    ASSERT_NE(millbrook(), nullptr) << "the route passes the bridge";
    const struct {
        const char *name;
        double heightM;
        bool operated;
    } ships[] = {{"a mast of 4 m needs the bridge opened", 4.0, true},
                 {"a cabin of 1.5 m passes it shut", 1.5, false}};
    for (const auto &ship : ships) {
        SCOPED_TRACE(ship.name);
        int shown = 0;
        Prompt<TFormSettingsShip>([&](TFormSettingsShip &form) {
            ++shown;
            form.EditHeight->SetValue(ship.heightM);
            QTest::mouseClick(form.ButtonOk, Qt::LeftButton);
            return form.result();
        });
        Choose("MenuItemFilePropertiesShip");
        ASSERT_EQ(shown, 1);
        EXPECT_FLOAT_EQ(Env().ActiveBoatDef->GetHeightStepped(), float(ship.heightM));
        ASSERT_NE(millbrook(), nullptr);
        EXPECT_EQ(millbrook()->NeedsOperation, ship.operated);
    }
    shelltest::SaveScreenshot(Main->Panel(QStringLiteral("DockablePanelRoute")), QStringLiteral("RouteTableAfterShipOk"));
}

// Help -> "Send a user report...", then Charts -> "Chart manager...", the demo chart
// switched off, Close: the report's details no longer list its chart set.
TEST_F(MainWindowDialogOk, TheUserReportListsTheChartSetsTheChartManagerLeavesOn) {
    Choose("MenuItemHelpUserReport");
    auto *report = FrameIn<TFrameUserReport>("DockablePanelUserReport");
    ASSERT_NE(report, nullptr);
    const auto setsListed = [report] {
        const QString text = report->Metadata()->toPlainText();
        return text.mid(text.indexOf(QStringLiteral("Selected chart sets:"))).split(u'\n', Qt::SkipEmptyParts).size() - 1;
    };
    const QString before = report->Metadata()->toPlainText();
    ASSERT_GE(setsListed(), 1) << before.toStdString();
    int shown = 0;
    Prompt<TFormChartManager>([&](TFormChartManager &form) {
        ++shown;
        for (QTreeWidgetItemIterator it(form.ListViewCharts); *it; ++it)
            if (TFormChartManager::RowKind(*it) == ChartManagerRow::RasterChart) (*it)->setCheckState(0, Qt::Unchecked);
        form.ButtonClose->click();
        return form.result();
    });
    Choose("MenuItemChartManagerSingle");
    ASSERT_EQ(shown, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return setsListed() == 0; }, testsupport::PatientWaitMs))
        << "before:\n" << before.toStdString() << "\nafter:\n" << report->Metadata()->toPlainText().toStdString();
}

// File -> Import... with a route text file (the text run, entered through the type page's
// own controls): the route is in the route-navigation window's list at once.
TEST_F(MainWindowDialogOk, AnImportedRouteIsInTheRouteNavigationList) {
    ASSERT_NO_FATAL_FAILURE(UseSemicolonRouteProfile());
    const QString file = testsupport::MakeTempDir(QStringLiteral("import-route")) + QStringLiteral("/Texel.txt");
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("A;53;4.8;50\nB;53.1;4.8;50\nC;53.2;4.9;50\n");
    }
    auto *navigation = FrameIn<TFrameNavRoute>("DockablePanelNavInfoRoute");
    ASSERT_NE(navigation, nullptr);
    ASSERT_EQ(navigation->RouteCombo()->findText(QStringLiteral("Texel")), -1);
    int shown = 0;
    Prompt<TFormImport>([&](TFormImport &wizard) {
        ++shown;
        wizard.FrameImportType->RadioButtonText->setChecked(true);
        wizard.FrameImportType->RadioButtonTextRoutes->setChecked(true);
        wizard.ButtonNext->click();
        EXPECT_EQ(wizard.CurrentPage(), ImportPage::Files);
        wizard.FrameImportFiles->Files = {file};
        wizard.ButtonNext->click();
        EXPECT_EQ(wizard.CurrentPage(), ImportTextPage::Format);
        wizard.ButtonNext->click();
        EXPECT_EQ(wizard.CurrentPage(), ImportTextPage::PropertiesRoute);
        wizard.ButtonNext->click();
        EXPECT_EQ(wizard.CurrentPage(), ImportTextPage::Select);
        wizard.ButtonNext->click();
        return wizard.result();
    });
    Choose("MenuItemFileImport");
    ASSERT_EQ(shown, 1);
    EXPECT_TRUE(Messages.join(u'\n').contains(QStringLiteral("1 route(s) imported."))) << Messages.join(u'\n').toStdString();
    EXPECT_GE(navigation->RouteCombo()->findText(QStringLiteral("Texel")), 0);
}

// The S-57 settings dialog closed with OK: the monitor width and a display flag are stored
// and the chart draws with them.
TEST_F(MainWindowDialogOk, S57SettingsOkStoresAndAppliesThem) {
    const bool lightsBefore = (Env().S52Library->GetDisplayFlags(0) & S52DisplayFlag::ShowLightDesc) != 0;
    int shown = 0;
    Prompt<TFormSettingsViewS57>([&](TFormSettingsViewS57 &form) {
        ++shown;
        form.CheckMonitorWidthAuto->setChecked(false);
        form.EditMonitorWidthMM->SetValue(380);
        form.CheckShowLightDesc->setChecked(!form.CheckShowLightDesc->isChecked());
        QTest::mouseClick(form.ButtonOk, Qt::LeftButton);
        return form.result();
    });
    // Its menu is hidden in this edition: the command as its entry would run it.
    QAction *settings = Main->Action("ActionS57Settings");
    ASSERT_TRUE(settings && settings->isEnabled());
    settings->trigger();
    ASSERT_EQ(shown, 1);
    EXPECT_FALSE(RegReadBoolDef(GetAppReg(), Root, QStringLiteral("S57"), RegName(u"WidthMonitorAuto"), true));
    EXPECT_EQ(RegReadIntegerDef(GetAppReg(), Root, QStringLiteral("S57"), RegName(u"WidthMonitorMM"), 0), 380);
    EXPECT_EQ(RegReadBoolDef(GetAppReg(), Root, QStringLiteral("S57"), RegName(u"ShowLightDesc"), lightsBefore),
              !lightsBefore);
    EXPECT_FALSE(Viewer()->GetWidthMonitorAuto());
    EXPECT_EQ(Viewer()->GetWidthMonitorMM(), 380);
}
