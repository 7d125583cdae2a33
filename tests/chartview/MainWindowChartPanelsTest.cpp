// The chart view and its panels in the running program: the navigation panel follows a
// language switch and its headers fit in every language, a dock panel opened beside the chart
// leaves the chart where it was, and "Complete tracks" of the replay panel survives a restart.
#include "TestSupport.h"
#include "base/dialogs/KvMsgBox.h"
#include "chartview/FraChartInfo.h"
#include "chartview/FraChartLegend.h"
#include "chartview/FraNavInfo.h"
#include "chartview/FraTrackReplay.h"
#include "chartview/FraViewer.h"
#include "chartview/FrmChartSelect.h"
#include "chartview/NavViewerControl.h"
#include "shell/FrmMarivo6Main.h"
#include "shell/FrmSettingsLocale.h"
#include "navenv/MarivoFrames.h"
#include "navenv/MarivoNavEnv.h"
#include "tests/shell/MainWindowScope.h"
#include "tests/shell/ShellTestSupport.h"

#include <KvLibNav6/KvLanguage.h>
#include <KvLibNav6/KvTracks.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

class MainWindowChartPanels : public shelltest::TMainWindowTest {
protected:
    MainWindowChartPanels() : TMainWindowTest(QStringLiteral("chartpanels"), mrNo) {}
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(TMainWindowTest::SetUp());
        Start();
    }
    void Start() {
        MakeRunning();
        Settle();
    }
    // The user closes the program and starts it again on the same settings.
    void Restart() {
        Main->close();
        Main.reset();
        Start();
    }
    static void Settle() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    // The action as the user finds it in the menu: enabled.
    QAction *UserAction(const char *name) { return shelltest::UserAction(*Main, name); }
    // The replay panel shows while the chart replays a track: a track recorded on an
    // earlier day, replayed in the main chart.
    QDockWidget *ShowReplayPanel() {
        ReplayEarlierTrack();
        Settle();
        return Main->Panel(QStringLiteral("DockablePanelTrackReplay"));
    }
    // A dock panel shown through its menu item.
    QDockWidget *ShowPanel(const char *action, const char *panel) {
        QDockWidget *dock = Main->Panel(QString::fromLatin1(panel));
        EXPECT_TRUE(dock) << panel;
        if (dock && !dock->isVisible()) UserAction(action)->trigger();
        Settle();
        return dock;
    }
    // The regional settings dialog: the language chosen by the name the list shows, then OK.
    void SwitchLanguage(const QString &shown) {
        shelltest::SwitchLanguage(*Main, shown);
        Settle();
    }
    TNavViewerControl *Chart() {
        auto *frame = dynamic_cast<TFrameViewer *>(Main->centralWidget());
        return frame ? frame->Viewer() : nullptr;
    }
};

// The texts the panel's labels show, and whether a label's text is wider than its room.
struct TShownTexts {
    QStringList Texts;
    QStringList Cut;
};

TShownTexts ShownTexts(QWidget *panel) {
    TShownTexts shown;
    for (QLabel *label : panel->findChildren<QLabel *>()) {
        if (!label->isVisibleTo(panel) || label->text().isEmpty()) continue;
        shown.Texts << label->text();
        if (label->wordWrap() || label->textFormat() == Qt::RichText) continue;
        if (label->fontMetrics().horizontalAdvance(label->text()) > label->contentsRect().width())
            shown.Cut << label->text();
    }
    return shown;
}

}  // namespace

TEST_F(MainWindowChartPanels, TheNavigationPanelFollowsALanguageSwitchAndItsHeadersFit) {
    QDockWidget *dock = ShowPanel("ActionNavigationInformation", "DockablePanelNavInfo");
    ASSERT_TRUE(dock && dock->isVisible());
    auto *panel = dock->findChild<TFrameNavInfo *>();
    ASSERT_TRUE(panel);
    struct Header {
        const char *block;
        const char *en, *nl, *de;
    };
    // Every block's header and caption, with no route followed and no network ahead.
    const Header headers[] = {
        {"GPS block", "GPS and water way", "GPS en vaarweg", "GPS und Wasserstra\u00DFe"},
        {"waterway block", "Waterway information", "Vaarweginformatie", "Wasserstra\u00DFeninformation"},
        {"waterway block's count", "# objects:", "# objecten:", "# Objekte:"},
        {"route block", "Selected route", "Geselecteerde route", "Ausgew\u00E4hlte Route"},
        {"route block's destination", "To: ", "Naar: ", "Nach: "},
        {"next-point block", "Next route point", "Volgend routepunt", "N\u00E4chster Routenpunkt"},
    };
    struct Step {
        const char *shown;  // the language as the list shows it
        const char *Header::*text;
        const char *screenshot;
    };
    const Step steps[] = {{"English", &Header::en, nullptr},
                          {"Nederlands", &Header::nl, "navigation-panel-dutch"},
                          {"Deutsch", &Header::de, "navigation-panel-german"},
                          {"English", &Header::en, "navigation-panel-english"}};
    for (const Step &step : steps) {
        SCOPED_TRACE(step.shown);
        if (step.screenshot) SwitchLanguage(QString::fromUtf8(step.shown));
        const TShownTexts shown = ShownTexts(panel);
        for (const Header &h : headers) {
            SCOPED_TRACE(h.block);
            EXPECT_TRUE(shown.Texts.contains(QString::fromUtf8(h.*step.text)))
                << "shown: " << shown.Texts.join(QStringLiteral(" | ")).toStdString();
        }
        EXPECT_TRUE(shown.Cut.isEmpty()) << "cut: " << shown.Cut.join(QStringLiteral(" | ")).toStdString();
        if (step.screenshot) shelltest::SaveScreenshot(dock, QString::fromLatin1(step.screenshot));
    }
}

TEST_F(MainWindowChartPanels, APanelOpenedOrClosedBesideTheChartKeepsItsCentre) {
    TNavViewerControl *chart = Chart();
    ASSERT_TRUE(chart && chart->GetCalibration());
    QDockWidget *dock = ShowPanel("ActionNavigationInformation", "DockablePanelNavInfo");
    ASSERT_TRUE(dock && dock->isVisible());
    // A fresh start shows it floating; docked beside the chart as a double-click on its title
    // bar docks it.
    dock->setFloating(false);
    Settle();
    ASSERT_EQ(Main->dockWidgetArea(dock), Qt::RightDockWidgetArea);
    const auto centreGeo = [chart] {
        TGeoPoint g{};
        chart->GetCalibration()->PixelToGeo(g, TDouble2{chart->width() / 2.0, chart->height() / 2.0});
        return g;
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(dock->isVisible() ? "closing the panel" : "opening the panel");
        const int widthBefore = chart->width();
        const TGeoPoint before = centreGeo();
        UserAction("ActionNavigationInformation")->trigger();
        Settle();
        ASSERT_NE(chart->width(), widthBefore) << "the panel lies beside the chart";
        const TGeoPoint after = centreGeo();
        TDouble2 moved{};
        chart->GetCalibration()->GeoToPixel(moved, before);
        EXPECT_NEAR(moved.X, chart->width() / 2.0, 1.0);
        EXPECT_NEAR(moved.Y, chart->height() / 2.0, 1.0);
        EXPECT_NEAR(after.Lat, before.Lat, 1e-7);
        EXPECT_NEAR(after.Lon, before.Lon, 1e-7);
    }
}

TEST_F(MainWindowChartPanels, CompleteTracksIsKeptAcrossARestart) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "ticked" : "cleared");
        QDockWidget *dock = ShowReplayPanel();
        ASSERT_TRUE(dock && dock->isVisible());
        auto *replay = dock->findChild<TFrameTrackReplay *>();
        ASSERT_TRUE(replay);
        QCheckBox *box = replay->DrawCompleteBox();
        ASSERT_EQ(box->text(), QStringLiteral("Complete tracks"));
        ASSERT_NE(box->isChecked(), complete);
        QTest::mouseClick(box, Qt::LeftButton);
        EXPECT_EQ(box->isChecked(), complete);
        EXPECT_EQ(Chart()->GetTrackDrawComplete(), complete);

        Restart();
        dock = ShowReplayPanel();
        replay = dock ? dock->findChild<TFrameTrackReplay *>() : nullptr;
        ASSERT_TRUE(replay);
        EXPECT_EQ(replay->DrawCompleteBox()->isChecked(), complete);
        EXPECT_EQ(Chart()->GetTrackDrawComplete(), complete);
    }
}

// The chart information's "Select chart" on the demo raster chart: its title reads whole in a
// narrow panel, and the legend, opened next, shows that chart's legend.
TEST_F(MainWindowChartPanels, AChartSelectedForTheInformationShowsWholeAndInTheLegend) {
    auto old = TFormChartSelect::SetPrompter([](TFormChartSelect &f) {
        f.SetSearchText(QStringLiteral("velm"));
        f.TreeCharts->doubleClicked(f.TreeCharts->currentIndex());
        return f.result();
    });
    QDockWidget *infoDock = ShowPanel("ActionChartInformation", "DockablePanelChartInfo");
    ASSERT_TRUE(infoDock && infoDock->isVisible());
    infoDock->setFloating(true);
    infoDock->resize(260, 500);
    Settle();
    auto *info = infoDock->findChild<TFrameChartInfo *>();
    ASSERT_TRUE(info);
    QTest::mouseClick(info->ButtonChartSelect, Qt::LeftButton);
    TFormChartSelect::SetPrompter(std::move(old));
    Settle();
    ASSERT_TRUE(info->ListView->EmptyCaption.isEmpty()) << "a chart is shown";

    // The title row: its whole text fits the rows it is given.
    const QAbstractItemModel *model = info->ListView->model();
    const QModelIndex title = model->index(0, 1, model->index(0, 0));
    const QString text = title.data().toString();
    ASSERT_TRUE(text.startsWith(QStringLiteral("VELM0001 - "))) << text.toStdString();
    QFont bold = info->ListView->font();
    bold.setPointSize(9);
    bold.setBold(true);
    const QRect cell = info->ListView->visualRect(title);
    ASSERT_GT(QFontMetrics(bold).horizontalAdvance(text), cell.width()) << "too wide for one line here";
    EXPECT_GE(cell.height(), QFontMetrics(bold)
                                 .boundingRect(QRect(0, 0, cell.width() - 6, 10000), Qt::TextWordWrap, text)
                                 .height());
    shelltest::SaveScreenshot(infoDock, QStringLiteral("chart-information-title"));

    QDockWidget *legendDock = ShowPanel("ActionChartLegend", "DockablePanelChartLegend");
    ASSERT_TRUE(legendDock && legendDock->isVisible());
    auto *legend = legendDock->findChild<TFrameChartLegend *>();
    ASSERT_TRUE(legend);
    EXPECT_TRUE(legend->ListView->EmptyCaption.isEmpty()) << legend->ListView->EmptyCaption.toStdString();
    EXPECT_NE(legend->Legend(), nullptr);
    shelltest::SaveScreenshot(legendDock, QStringLiteral("chart-legend-after-information"));
}
