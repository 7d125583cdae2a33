// The chart status strip as the title bar of its dock panel, with the demo charts and a
// fake online service.
#include "DemoProduct.h"
#include "ChartInfoFixture.h"

#include "base/graphics/KvNightScreen.h"
#include "base/units/KvUnitsTime.h"
#include "navenv/ChartNames.h"
#include "chartview/FraChartStatus.h"
#include "tests/base/charts/ChartCheckFake.h"
#include "tests/shell/ShellTestSupport.h"

#include <KvLibNav6/KvLanguage.h>
#include <KvLibNav6/KvUnits.h>

#include <gtest/gtest.h>

#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>
#include <QTest>

using chartfakes::MockMRCChartCheck;
using ::testing::_;
using ::testing::DoAll;
using ::testing::NiceMock;
using ::testing::Return;
using ::testing::SetArgReferee;

// Each test gets a shown main window whose top dock panel has the strip as its parent. The strip
// is given a function that returns Env->ChartManager rather than the pointer itself, so it reads
// the current manager on every call; the lifetime test below depends on this once the manager is
// replaced.
class ChartStatus : public ChartInfoFixture {
protected:
    void SetUp() override {
        ChartInfoFixture::SetUp();
        Window = std::make_unique<QMainWindow>();
        Window->setCentralWidget(new QWidget);
        Panel = new QDockWidget(Window.get());
        Window->addDockWidget(Qt::TopDockWidgetArea, Panel);
        Panel->setWidget(new QWidget);
        Strip = new TFrameChartStatus(Panel, [this] { return Env->ChartManager; });
        // Clicks on the upgrades label call OpenDocument instead of opening a browser, and Opened
        // records each URL so the tests can compare it.
        Strip->ShopBaseAddress = QStringLiteral("https://shop.example");
        Strip->OpenDocument = [this](const QString &url) { Opened << url; };
        // The window is shown so that the visibility checks on the panel, such as the close-box
        // test, mean something.
        Window->resize(900, 200);
        Window->show();
        IChartManager *m = Env->ChartManager;
        // Takes the first catalogue entry that has a raster chart; the !Entry condition ends the
        // loop once it is found.
        for (int32_t i = 0; i < m->GetCatalogueCount() && !Entry; ++i)
            if (m->GetCatalogueEntry(i)->GetCatalogueObject()->GetRasterChart()) Entry = m->GetCatalogueEntry(i);
        ASSERT_NE(Entry, nullptr);
        int32_t index = -1;
        // ChartManagerFindChart writes the index of US4MD81M, which gives the S-57 cell used by
        // the tests.
        ASSERT_TRUE(ChartManagerFindChart(m, "US4MD81M", index));
        Cell = m->GetChart(index);
    }
    void TearDown() override {
        // The language is a setting that outlives the test, so it is put back to English. The
        // window, which owns the panel and the strip, is destroyed before the base teardown
        // releases the environment the strip reads from.
        SetCurrentLanguage(KvLang::English);
        Window.reset();
        ChartInfoFixture::TearDown();
    }
    // A service that answers state for every query.
    void Answer(NiceMock<MockMRCChartCheck> &service, int32_t state) {
        // SetArgReferee<2> writes the state into the third argument, which is passed by reference,
        // and Return(true) reports a successful query. ON_CALL on a NiceMock allows any number of
        // calls without warnings.
        ON_CALL(service, GetNewEditionState(_, _, _)).WillByDefault(DoAll(SetArgReferee<2>(state), Return(true)));
    }
    void ClickUpgrades() { QTest::mouseClick(Strip->LabelChartUpgradesValue, Qt::LeftButton); }

    std::unique_ptr<QMainWindow> Window;
    QDockWidget *Panel = nullptr;
    // Panel and Strip are owned by Window and become dangling after Window.reset().
    TFrameChartStatus *Strip = nullptr;
    IChartCatalogueEntry *Entry = nullptr;
    IChart *Cell = nullptr;
    QStringList Opened;
};

TEST_F(ChartStatus, ValuesForNothingARasterChartAndAnS57Cell) {
    EXPECT_EQ(Panel->titleBarWidget(), Strip);
    // The strip keeps a fixed height of 17 pixels; the day and night test checks the same value.
    EXPECT_EQ(Strip->height(), 17);
    EXPECT_EQ(Strip->LabelChartEdition->text(), "  Edition  ");
    // Before any chart is set, the value labels show "..." placeholders with their own padding.
    EXPECT_EQ(Strip->LabelChartEditionValue->text(), "...");
    EXPECT_EQ(Strip->LabelChartNameValue->text(), "  ...");
    EXPECT_EQ(Strip->LabelChartUpgradesValue->text(), "  ...  ");

    // Without a service and without a cell, the values come from the entry's raster chart.
    Strip->SetChart(nullptr, Entry, nullptr);
    IRasterChart *raster = Entry->GetCatalogueObject()->GetRasterChart();
    EXPECT_EQ(Strip->LabelChartEditionValue->text(), QString::number(raster->GetInfo()->GetEditionNumber()));
    EXPECT_EQ(Strip->LabelChartNameValue->text(), "  " + ChartDisplayNameEx(raster, false));
    // The demo chart has no update notice: the entry's date, not converted.
    ASSERT_EQ(raster->GetUpdateInfo()->GetUpdateTime(), 0.0);
    // The date comes from the entry when it is nonzero; a zero date shows the placeholder.
    EXPECT_EQ(Strip->LabelChartUpdatedValue->text(),
              Entry->GetDate() != 0.0 ? FormatDateTime("dddddd", 1, Entry->GetDate()) : QString("..."));

    // A cell and an entry together: the cell wins and the service is not asked.
    NiceMock<MockMRCChartCheck> service;
    // Times(0) proves that the cell path never queries the edition state, which is why the
    // upgrades label keeps its placeholder.
    EXPECT_CALL(service, GetNewEditionState(_, _, _)).Times(0);
    Strip->SetChart(&service, Entry, Cell);
    EXPECT_EQ(Strip->LabelChartEditionValue->text(), ChartGetEdition(Cell));
    // A cell's name is shown as "  1:<scale>, <cell name>".
    EXPECT_EQ(Strip->LabelChartNameValue->text(), QString("  1:%1, US4MD81M").arg(Cell->GetScale()));
    EXPECT_EQ(Strip->LabelChartUpdatedValue->text(), FormatDateTime("dddddd", 1, Cell->GetIssueDate()));
    EXPECT_EQ(Strip->LabelChartUpgradesValue->text(), "  ...  ");
}

TEST_F(ChartStatus, EditionStatesAndTheShopLinkPerLanguage) {
    NiceMock<MockMRCChartCheck> available, order;
    Answer(available, 1);
    Answer(order, 2);
    Strip->SetChart(&available, Entry, nullptr);
    // State 1 yields the "available for installation" text.
    EXPECT_EQ(Strip->LabelChartUpgradesValue->text(), "  Newest edition available for installation!  ");
    ClickUpgrades();
    EXPECT_TRUE(Opened.isEmpty());  // not red: no link

    // The same chart with another service: stored, but nothing is refreshed until asked.
    Strip->SetChart(&order, Entry, nullptr);
    EXPECT_EQ(Strip->LabelChartUpgradesValue->text(), "  Newest edition available for installation!  ");
    // UpdateValues queries again with the stored service, which now answers state 2.
    Strip->UpdateValues();
    EXPECT_EQ(Strip->LabelChartUpgradesValue->text(), "  Order newest edition!  ");
    // A red text colour marks the label as a link; only in this state does a click open the shop.
    EXPECT_EQ(Strip->LabelChartUpgradesValue->palette().color(QPalette::WindowText), QColor(255, 0, 0));

    const uint32_t product = demo::DemoProductNumber;  // the demo raster chart's product
    // The module value is 1 shifted by the chart set's kind, so kind 3 would send mod=8.
    const uint32_t moduleBit = 1u << Entry->GetChartSet()->GetInfo()->GetKind();
    struct Case {
        int32_t language;
        const char *lan;
    };
    // French is expected to send lan=en, while Dutch and German send their own codes.
    for (const Case &c : {Case{KvLang::Dutch, "nl"}, Case{KvLang::German, "de"}, Case{KvLang::French, "en"}}) {
        SCOPED_TRACE(c.lan);
        SetCurrentLanguage(c.language);
        Opened.clear();
        ClickUpgrades();
        // The URL is the shop address plus a fixed path, with the language code, the product
        // number and the module bit as parameters.
        EXPECT_EQ(Opened, QStringList({QString("https://shop.example/shop/redirect/?lan=%1&pid=%2&mod=%3")
                                           .arg(c.lan).arg(product).arg(moduleBit)}));
    }
    // Without a shop address the link does nothing.
    Strip->ShopBaseAddress.clear();
    Opened.clear();
    ClickUpgrades();
    EXPECT_TRUE(Opened.isEmpty());
}

// The strip stays while a chart update replaces the chart manager: the chart shown after it
// is told with its edition state, its product found through the new manager (AddressSanitizer
// reports any read of the old one).
class LifetimeChartStatus : public ChartStatus {};

TEST_F(LifetimeChartStatus, TheEditionStateOfAChartAfterAChartUpdateComesFromTheNewManager) {
    // The name and the module bit are read now, because Entry points into the manager that is
    // about to be released.
    const QString name = ChartDisplayNameEx(Entry->GetCatalogueObject()->GetRasterChart(), false);
    const uint32_t moduleBit = 1u << Entry->GetChartSet()->GetInfo()->GetKind();
    // What the main window does around a companion run: the strip is cleared, the charts go
    // and come back.
    Strip->SetChart(nullptr, nullptr, nullptr);
    Env->ReleaseCharts(false);
    Env->ReloadCharts(false);
    IChartManager *m = Env->ChartManager;
    ASSERT_NE(m, nullptr);
    IChartCatalogueEntry *again = nullptr;
    // The old entry pointer is no longer valid, so the same raster chart is found again in the new
    // manager by its display name.
    for (int32_t i = 0; i < m->GetCatalogueCount() && !again; ++i)
        if (IRasterChart *r = m->GetCatalogueEntry(i)->GetCatalogueObject()->GetRasterChart();
            r && ChartDisplayNameEx(r, false) == name)
            again = m->GetCatalogueEntry(i);
    ASSERT_NE(again, nullptr) << "the chart is found again";

    NiceMock<MockMRCChartCheck> order;
    Answer(order, 2);
    // The query must carry the demo product number and the module bit read through the new
    // manager, and it must happen at least once.
    EXPECT_CALL(order, GetNewEditionState(demo::DemoProductNumber, moduleBit, _)).Times(::testing::AtLeast(1));
    Strip->SetChart(&order, again, nullptr);
    EXPECT_EQ(Strip->LabelChartNameValue->text(), QStringLiteral("  ") + name);
    EXPECT_EQ(Strip->LabelChartUpgradesValue->text(), "  Order newest edition!  ");
    // The user's next step: another language.
    SetCurrentLanguage(KvLang::Dutch);
    // UpdateTexts reloads the captions in the current language; the link colour must stay after
    // it.
    Strip->UpdateTexts();
    EXPECT_EQ(Strip->LabelChartEdition->text(), "  Editie  ");
    EXPECT_EQ(Strip->LabelChartUpgradesValue->palette().color(QPalette::WindowText), QColor(255, 0, 0))
        << "the order link, in the new language";
    shelltest::SaveScreenshot(Panel->grab().toImage(), "lifetime-chart-status-after-update");
}

TEST_F(ChartStatus, CloseBoxStatesAndClosing) {
    int closed = 0;
    // OnClose counts how many times the strip reports a close.
    Strip->OnClose = [&closed](TFrameChartStatus *) { ++closed; };
    QWidget *box = Strip->PaintBoxChartStatusClose;
    ASSERT_TRUE(Panel->isVisible());
    // The point (8, 8) lies inside the box. The state numbers checked next change with the press,
    // the leave and the release, without closing anything.
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(Strip->CloseState(), 7);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(box, &leave);
    EXPECT_EQ(Strip->CloseState(), 3);
    // A release outside the box only resets the state: the panel stays and OnClose is not called.
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(40, 8));  // outside the box
    EXPECT_EQ(Strip->CloseState(), 1);
    EXPECT_TRUE(Panel->isVisible());
    EXPECT_EQ(closed, 0);
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(8, 8));
    // A press and a release both inside the box hide the panel and call OnClose exactly once.
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_FALSE(Panel->isVisible());
    EXPECT_EQ(closed, 1);
}

TEST_F(ChartStatus, LockedGripIsHiddenAndInert) {
    Strip->SetLocked(true);
    EXPECT_FALSE(Strip->PaintBoxChartStatusGrip->isVisible());
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(4, 8), QPointF(4, 8), Qt::LeftButton, Qt::LeftButton, {});
    // While locked, the filter returns true, which consumes the press, so the dock never sees the
    // start of a drag. Unlocked, it returns false and the press goes on.
    EXPECT_TRUE(Strip->eventFilter(Strip->PaintBoxChartStatusGrip, &press));  // eaten: the dock does not move
    Strip->SetLocked(false);
    EXPECT_TRUE(Strip->PaintBoxChartStatusGrip->isVisible());
    EXPECT_FALSE(Strip->eventFilter(Strip->PaintBoxChartStatusGrip, &press));  // passed on to the dock
}

TEST_F(ChartStatus, PicturesByDayAndNight) {
    NiceMock<MockMRCChartCheck> order;
    Answer(order, 2);
    for (bool night : {false, true}) {
        // The mode is set before the strip is built, so the strip takes its pictures from the mode
        // that is active when it is constructed.
        NightScreen()->SetActive(night);
        // A strip made in the mode, as after a restart at night.
        QMainWindow window;
        window.setCentralWidget(new QWidget);
        auto *panel = new QDockWidget(&window);
        window.addDockWidget(Qt::TopDockWidgetArea, panel);
        panel->setWidget(new QWidget);
        auto *strip = new TFrameChartStatus(panel, [this] { return Env->ChartManager; });
        strip->SetChart(&order, Entry, nullptr);
        window.resize(900, 120);
        window.show();
        shelltest::SaveScreenshot(panel->grab().toImage(), night ? "chartstatus-night" : "chartstatus-day");
        EXPECT_EQ(strip->height(), 17);
    }
    // Night mode is switched off again, so the following tests start in day mode.
    NightScreen()->SetActive(false);
}
