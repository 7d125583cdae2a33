// Notices and water reports in the details panel over the real navigation environment on
// the demo data, with the object data of the service stand-in's fixture: the notice page
// with and without its section, the page found again after the object data changed or
// emptied when its notice is gone, and screenshots by day and night.
#include "objectinfo/FraLinkDetails.h"
#include "tests/navenv/NavEnvFixture.h"
#include "tests/navenv/NavEnvRouteSupport.h"
#include "tests/shell/ShellTestSupport.h"

#include "base/graphics/KvNightScreen.h"

#include <KvLibNav6/KvErrorCodes.h>
#include <KvLibNav6/KvLanguage.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QPushButton>

namespace {

// The service stub's object file: the tests rely on it holding notice 1001, written exactly as
// "number": 1001, with its comma, and at least one water report.
const QString DemoObjects = QStringLiteral(MARIVO_SOURCE_DIR_STR "/tools/servicestub/fixtures/objects/data.json");

class LinkDetailsNotice : public NavEnvFixture {
protected:
    void SetUp() override {
        NavEnvFixture::SetUp();
        // A fatal failure in the base SetUp stops here, before any environment is made.
        if (HasFatalFailure()) return;
        // The language is set before the environment and panel exist, so every page text compared
        // below is in English.
        SetCurrentLanguage(KvLang::English);
        Env = Make();
        // Sections come from the waterway network, and notices and water reports from the object
        // update manager, so both must exist.
        ASSERT_TRUE(Env && Env->WaterwayNetwork && Env->ObjectUpdateManager);
        // The objects are loaded before the panel is built, so the first show call already finds
        // notice 1001.
        Load(DemoObjects);
        Dock = std::make_unique<QDockWidget>();
        Panel = new TFrameLinkDetails(Dock.get(), *Env);
        Dock->setWidget(Panel);
        Dock->resize(400, 700);
        Dock->show();
    }
    void TearDown() override {
        Dock.reset();
        Env.reset();
        NavEnvFixture::TearDown();
    }
    // err starts at -1, so a load that never sets it fails the check. The ASSERT only returns from
    // Load; a caller goes on, but the test is already marked failed.
    void Load(const QString &file) {
        int32_t err = -1;
        Env->ObjectUpdateManager->LoadObjectData(testsupport::Rec(file), err);
        ASSERT_EQ(err, KvErr::Ok);
    }
    // The rendered text without markup, for checks that should not depend on tags.
    QString Text() const { return Panel->HTMLViewer->toPlainText(); }

    std::unique_ptr<TMarivoNavEnv> Env;
    std::unique_ptr<QDockWidget> Dock;
    TFrameLinkDetails *Panel = nullptr;
};

TEST_F(LinkDetailsNotice, NoticeWithAndWithoutItsSection) {
    IFTMNotice *notice = Env->ObjectUpdateManager->FindNotice(1001);
    ASSERT_TRUE(notice);
    // A section handed in as the notice is refused, and ShowNotice answers false.
    EXPECT_FALSE(Panel->ShowNotice(Env->WaterwayNetwork->GetSection(0), nullptr, nullptr, 0.0))
        << "a section is no notice";
    ASSERT_TRUE(Panel->ShowNotice(notice, nullptr, nullptr, 0.0));
    EXPECT_EQ(Panel->ContentType(), LinkContent::Notice);
    EXPECT_TRUE(Text().contains(QStringLiteral("Works at Millbrook Bridge")));
    EXPECT_TRUE(Text().contains(QStringLiteral("Clearance height, all, all directions, maximum 3 m, Millbrook Bridge")));
    EXPECT_TRUE(Panel->ButtonNavigateTo->isHidden()) << "a notice alone has no place on the network";
    // Exactly one title means the page was wrapped in a document once.
    EXPECT_EQ(Panel->CurrentPage().count(QStringLiteral("<title>")), 1);

    IWWSection *section = routetest::SectionNamed(Env->WaterwayNetwork, QStringLiteral("River Orle"));
    ASSERT_TRUE(section);
    // With a section at 10.0 the notice text comes first, then the section's properties. The page
    // is still wrapped once, and Navigate to appears.
    ASSERT_TRUE(Panel->ShowNotice(notice, section, nullptr, 10.0));
    const QString page = Panel->CurrentPage();
    EXPECT_EQ(page.count(QStringLiteral("<title>")), 1) << "the notice and the section wrapped once";
    EXPECT_LT(page.indexOf(QStringLiteral("Works at Millbrook Bridge")), page.indexOf(QStringLiteral("Waterway properties")));
    EXPECT_FALSE(Panel->ButtonNavigateTo->isHidden());

    ASSERT_TRUE(Panel->ShowWaterReport(Env->ObjectUpdateManager->GetWaterReport(0)));
    EXPECT_EQ(Panel->ContentType(), LinkContent::WaterReport);
    EXPECT_TRUE(Text().contains(QStringLiteral("Measured value for water level")));
    // ShowWaterReport refuses a notice and answers false.
    EXPECT_FALSE(Panel->ShowWaterReport(notice));
}

// Notices and water reports are captioned as waypoint pages; a notice that names its place
// offers Navigate to that place, with or without its section.
TEST_F(LinkDetailsNotice, NoticePagesAreWaypointPagesAndANoticeNavigatesToItsPosition) {
    QFile source(DemoObjects);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray data = source.readAll();
    const QByteArray number = "\"number\": 1001,";
    ASSERT_TRUE(data.contains(number));
    // The splice is plain text, so the position member lands inside notice 1001's object only
    // because the key text matches exactly. The position is in degrees.
    data.replace(number, number + " \"position\": {\"lat\": 52.1, \"lon\": 4.25},");
    const QString placed = QDir(testsupport::MakeTempDir(QStringLiteral("notices"))).filePath(QStringLiteral("p.json"));
    QFile f(placed);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
    f.close();
    Load(placed);
    std::vector<TGeoPoint> targets;
    std::vector<IWWSection *> sections;
    // The callback records each navigation target and section, so both clicks in the loop can be
    // checked afterwards.
    Panel->NavigateToObject = [&](const TGeoPoint &position, IWptWaypoint *, IWWSection *section, double) {
        targets.push_back(position);
        sections.push_back(section);
    };
    IWWSection *river = routetest::SectionNamed(Env->WaterwayNetwork, QStringLiteral("River Orle"));
    ASSERT_TRUE(river);
    for (IWWSection *section : {static_cast<IWWSection *>(nullptr), river}) {
        ASSERT_TRUE(Panel->ShowNotice(Env->ObjectUpdateManager->FindNotice(1001), section, nullptr, 10.0));
        EXPECT_EQ(Dock->windowTitle(), QStringLiteral("Waypoint properties"));
        ASSERT_FALSE(Panel->ButtonNavigateTo->isHidden());
        Panel->ButtonNavigateTo->click();
    }
    ASSERT_EQ(targets.size(), 2u);
    for (size_t i = 0; i < targets.size(); ++i) {
        // Navigation receives radians: 52.1 degrees times pi over 180 gives about 0.9093, and 4.25
        // degrees gives about 0.0742.
        EXPECT_NEAR(targets[i].Lat, 52.1 * M_PI / 180.0, 1e-9);
        EXPECT_NEAR(targets[i].Lon, 4.25 * M_PI / 180.0, 1e-9);
        EXPECT_EQ(sections[i], nullptr) << "the notice's own place, not the section's";
    }
    ASSERT_TRUE(Panel->ShowWaterReport(Env->ObjectUpdateManager->GetWaterReport(0)));
    EXPECT_EQ(Dock->windowTitle(), QStringLiteral("Waypoint properties"));
}

TEST_F(LinkDetailsNotice, NewObjectDataShowsTheNoticeAgainOrEmptiesThePage) {
    ASSERT_TRUE(Panel->ShowNotice(Env->ObjectUpdateManager->FindNotice(1001), nullptr, nullptr, 0.0));
    // The same notice in new data: found again by its number.
    Load(DemoObjects);
    EXPECT_TRUE(Panel->RefreshPage());
    EXPECT_TRUE(Text().contains(QStringLiteral("Works at Millbrook Bridge")));

    // Data without it: the page empties.
    const QString empty = QDir(testsupport::MakeTempDir(QStringLiteral("notices"))).filePath(QStringLiteral("e.json"));
    QFile f(empty);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A file with only the format and version loads without error but holds no notices.
    f.write(R"({"format":"marivo-objects","version":1})");
    f.close();
    Load(empty);
    // Once the notice is gone, RefreshPage answers false, clears the page and drops the content
    // type to Nothing.
    EXPECT_FALSE(Panel->RefreshPage());
    EXPECT_TRUE(Text().trimmed().isEmpty());
    EXPECT_EQ(Panel->ContentType(), LinkContent::Nothing);
}

TEST_F(LinkDetailsNotice, ScreenshotsOfTheNoticeByDayAndNight) {
    IWWSection *section = routetest::SectionNamed(Env->WaterwayNetwork, QStringLiteral("River Orle"));
    ASSERT_TRUE(Panel->ShowNotice(Env->ObjectUpdateManager->FindNotice(1001), section, nullptr, 10.0));
    // Processing events lets the view lay the page out before the screenshot.
    QCoreApplication::processEvents();
    shelltest::SaveScreenshot(Dock.get(), QStringLiteral("notice-panel-day"));
    NightScreen()->SetActive(true);
    QCoreApplication::processEvents();
    shelltest::SaveScreenshot(Dock.get(), QStringLiteral("notice-panel-night"));
    // Night is switched off again at once, so later tests run in day colours; the text check shows
    // the page survived both switches.
    NightScreen()->SetActive(false);
    EXPECT_TRUE(Text().contains(QStringLiteral("Works at Millbrook Bridge")));
}

}  // namespace
