// The object details panel in a dock panel over the real navigation environment on the
// demo data: link routing through the view's policy, the state of every Show operation,
// navigate-to, pictures (including a JPEG beyond 4 GiB of a sparse database file).
// Openers and prompters of the view are recorded, never run.
#include "FakeMarinaEntry.h"
#include "LinkDetailsFixtures.h"
#include "objectinfo/FraLinkDetails.h"
#include "objectinfo/LinkDetailsPages.h"
#include "tests/navenv/NavEnvRouteSupport.h"

#include "DemoData.h"
#include "DemoProduct.h"
#include "base/graphics/KvNightScreen.h"
#include "base/waypoints/KvWaypoints.h"


#include <KvLibNav6/KvLanguage.h>

#include <gtest/gtest.h>

#include <QDockWidget>
#include <map>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

using namespace linkdetailstest;
using namespace routetest;

// Fixture that hosts a TFrameLinkDetails inside a shown dock on NavEnvRoutes's environment, so
// caption changes land on the dock's window title. It swaps the view's opener, confirmation and
// message callbacks and the panel's document and navigation callbacks for recorders, so each test
// reads what would have happened.
class LinkDetailsPanel : public NavEnvRoutes {
protected:
    void SetUp() override {
        // The base SetUp runs first because the panel's constructor takes *Env, which must already
        // exist.
        NavEnvRoutes::SetUp();
        Dock = std::make_unique<QDockWidget>();
        Panel = new TFrameLinkDetails(Dock.get(), *Env);
        // After setWidget the dock owns the panel; Panel is a non-owning pointer that dies with
        // Dock.
        Dock->setWidget(Panel);
        Dock->resize(400, 700);
        Dock->show();
        TLinkDetailsView *v = Panel->HTMLViewer;
        // Records the target instead of opening it and reports 0 as the result.
        v->OpenDocument = [this](const QString &d) {
            Opened << d;
            return 0;
        };
        // Always answers yes, so a local-file link goes on to OpenDocument and the path lands in
        // both Confirmed and Opened.
        v->ConfirmOpenFile = [this](const QString &f) {
            Confirmed << f;
            return true;
        };
        // Collects refusals; the link cases treat a non-empty Shown as a refused link.
        v->ShowMessage = [this](const QString &m) { Shown << m; };
        // Caption and page are joined with "|" so one string compares both.
        Panel->OnShowDocument = [this](const QString &caption, const QString &page) {
            Documents << caption + QStringLiteral("|") + page;
        };
        // Keeps the arguments of every call for NavigateToCallsPerContentType.
        Panel->NavigateToObject = [this](const TGeoPoint &p, IWptWaypoint *w, IWWSection *s, double at) {
            Navigations.push_back({p, w, s, at});
        };
        // A fresh folder per test; the report cases treat it as the chart's folder, the only place
        // attachments may come from.
        Dir = testsupport::MakeTempDir(QStringLiteral("panel"));
    }
    void TearDown() override {
        // The dock, and with it the panel that refers to the environment, is destroyed before the
        // base tears the environment down.
        Dock.reset();
        NavEnvRoutes::TearDown();
    }
    // Drives the view's link handler directly, with no mouse events or layout involved.
    void Click(const QString &link) { Panel->HTMLViewer->HandleLinkClick(QUrl(link)); }
    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros only compile in functions
    // returning void; a failed open is reported and the path is still returned.
    QString WriteFile(const QString &name, const QByteArray &bytes) {
        const QString file = Dir + QLatin1Char('/') + name;
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return file;
    }
    // Resets the four string recorders only; Navigations keeps growing across a test.
    void Clear() {
        Opened.clear();
        Confirmed.clear();
        Shown.clear();
        Documents.clear();
    }
    // Uses isHidden, which reflects an explicit hide of the button itself, rather than isVisible,
    // which also depends on its ancestors.
    bool NavigateShown() const { return !Panel->ButtonNavigateTo->isHidden(); }

    // Mirrors the four parameters of NavigateToObject, in the same order.
    struct TNavigation {
        TGeoPoint Position;
        IWptWaypoint *Waypoint;
        IWWSection *Section;
        double At;
    };
    std::unique_ptr<QDockWidget> Dock;
    TFrameLinkDetails *Panel = nullptr;
    QStringList Opened, Confirmed, Shown, Documents;
    std::vector<TNavigation> Navigations;
    QString Dir;
    // Waypoints made by Add in the tests come from here and live as long as the fixture.
    TWaypoints Waypoints;
};

TEST_F(LinkDetailsPanel, FreshPanelShowsNothingAndRefreshingKeepsItEmpty) {
    EXPECT_EQ(Panel->ContentType(), LinkContent::Nothing);
    EXPECT_FALSE(Panel->ButtonHelp->isEnabled());
    EXPECT_FALSE(NavigateShown());
    EXPECT_EQ(Panel->ButtonHelp->text(), QStringLiteral("Help (F1)"));
    EXPECT_EQ(Panel->ButtonNavigateTo->text(), QStringLiteral("Navigate to"));
    // With nothing shown, RefreshPage has nothing to rebuild and returns false; UpdateTexts must
    // then leave the view empty too.
    EXPECT_FALSE(Panel->RefreshPage());
    Panel->UpdateTexts();
    EXPECT_TRUE(Panel->HTMLViewer->toPlainText().isEmpty());
}

// The main window relabels its panels through their adapters when the language changes.
TEST_F(LinkDetailsPanel, TheHostedPanelFollowsALanguageSwitch) {
    // The factory parents the panel to host and returns the adapter the main window talks to.
    QWidget host;
    const std::unique_ptr<IFrameLinkDetails> hosted = CreateFrameLinkDetails(&host, *Env);
    // Checks that the adapter's widget really is the panel, so its buttons can be read.
    auto *panel = qobject_cast<TFrameLinkDetails *>(hosted->Widget());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->ButtonNavigateTo->text(), QStringLiteral("Navigate to"));
    // Switching the language alone relabels nothing; only the adapter's UpdateTexts does.
    SetCurrentLanguage(KvLang::Dutch);
    hosted->UpdateTexts();
    EXPECT_EQ(panel->ButtonNavigateTo->text(), QStringLiteral("Navigeer naar"));
    // Restores English so the global language does not leak into later tests, whose expected
    // labels are English.
    SetCurrentLanguage(KvLang::English);
    hosted->UpdateTexts();
    EXPECT_EQ(panel->ButtonNavigateTo->text(), QStringLiteral("Navigate to"));
}

TEST_F(LinkDetailsPanel, ShowOperationsSetTypeCaptionAndButtons) {
    IWptWaypoint *w = Waypoints.Add(QStringLiteral("Buoy 7"), 52.5, 5.1);
    TFakeMarinaEntry marina;
    marina.Texts["Name"] = QStringLiteral("Marina Velm");
    // Each row pairs a Show call with the content type, dock caption and Navigate button state it
    // must produce.
    const struct {
        const char *name;
        std::function<bool()> show;
        int type;
        const char *caption;
        bool navigate;
    } cases[] = {
        {"waypoint", [&] { return Panel->ShowWaypoint(w, false); }, LinkContent::Waypoint, "Waypoint properties", true},
        {"marina guide", [&] { return Panel->ShowMarinaGuide(&marina, Dir + QLatin1Char('/'), QStringLiteral("2014")); },
         LinkContent::MarinaGuide, "Waypoint properties", true},
        {"composed report", [&] { return Panel->ShowHTMLText(QStringLiteral("<p>Report</p>")); },
         LinkContent::HTMLText, "Waypoint properties", false},
        {"structure", [&] { return Panel->ShowStruct(Env->WaterwayNetwork->GetStruct(0), nullptr); },
         LinkContent::Struct, "Bridges, locks and other structures", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The title is reset before every row, so a row only changes the caption if its Show does;
        // here only the structure row does.
        Dock->setWindowTitle(QStringLiteral("Waypoint properties"));
        EXPECT_TRUE(c.show());
        EXPECT_EQ(Panel->ContentType(), c.type);
        EXPECT_EQ(Dock->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(NavigateShown(), c.navigate);
        // All four rows keep the help row visible with its button disabled.
        EXPECT_FALSE(Panel->AlignmentPanelHelp->isHidden());
        EXPECT_FALSE(Panel->ButtonHelp->isEnabled());
        EXPECT_FALSE(Panel->HTMLViewer->toPlainText().isEmpty());
    }
}

TEST_F(LinkDetailsPanel, WaypointToggleForgetsAndShowsAgain) {
    IWptWaypoint *w = Waypoints.Add(QStringLiteral("Buoy 7"), 52.5, 5.1);
    // With the toggle flag set, showing the same waypoint a second time returns false and forgets
    // it instead of showing it again.
    ASSERT_TRUE(Panel->ShowWaypoint(w, true));
    const QString page = Panel->CurrentPage();
    EXPECT_FALSE(Panel->ShowWaypoint(w, true));
    EXPECT_EQ(Panel->CurrentPage(), page) << "the page stays until the dock panel hides";
    // Forgotten: a language switch now builds nothing and never touches the waypoint.
    EXPECT_EQ(Panel->ContentType(), LinkContent::Nothing);
    // With the object forgotten, UpdateTexts rebuilds an empty page.
    Panel->UpdateTexts();
    EXPECT_TRUE(Panel->CurrentPage().isEmpty());
    // A third toggle shows the waypoint again from scratch.
    EXPECT_TRUE(Panel->ShowWaypoint(w, true));
    EXPECT_EQ(Panel->ContentType(), LinkContent::Waypoint);
    EXPECT_TRUE(Panel->HTMLViewer->toPlainText().contains(QStringLiteral("Buoy 7")));
}

TEST_F(LinkDetailsPanel, ForgettingObjectsLeavesNothingToRefresh) {
    IWptWaypoint *w = Waypoints.Add(QStringLiteral("Buoy 7"), 52.5, 5.1);
    ASSERT_TRUE(Panel->ShowWaypoint(w, false));
    // ForgetObjects drops the shown object, so refresh, the view and Navigate to all find nothing.
    Panel->ForgetObjects();
    EXPECT_FALSE(Panel->RefreshPage());
    EXPECT_TRUE(Panel->HTMLViewer->toPlainText().isEmpty());
    Panel->ButtonNavigateToClick();
    EXPECT_TRUE(Navigations.empty());
}

TEST_F(LinkDetailsPanel, LinksGoThroughThePanelThenThePolicy) {
    IWptWaypoint *w = Waypoints.Add(QStringLiteral("Buoy 7"), 52.5, 5.1);
    const QString txt = WriteFile(QStringLiteral("note.txt"), "<b>x</b> & more");
    const QString html = WriteFile(QStringLiteral("page.html"), "<p>attached page</p>");
    // The extension is in capitals, so picture detection must not depend on the case of the name.
    const QString jpg = WriteFile(QStringLiteral("photo.JPG"), JpegBytes(Qt::blue));
    const QString pdf = WriteFile(QStringLiteral("manual.pdf"), "%PDF");
    // Never written, so reading it fails.
    const QString missing = Dir + QStringLiteral("/gone.txt");
    auto onWaypoint = [&] { Panel->ShowWaypoint(w, false); };
    // The report's chart lies in Dir: attachments are files of that folder.
    auto onReport = [&] { Panel->ShowHTMLText(QStringLiteral("<p>S-57 object</p>"), {Dir}); };
    // A second temporary folder holding an empty x.txt, outside Dir; opening for writing creates
    // the file and the temporary QFile closes it at once.
    const QString elsewhere = testsupport::MakeTempDir(QStringLiteral("elsewhere")) + QStringLiteral("/x.txt");
    QFile(elsewhere).open(QIODevice::WriteOnly);
    // Each row builds a page, clicks one link and lists what must reach each recorder; refused
    // means ShowMessage was called. Expected documents use PicturePage and TextFilePage, so the
    // text row compares "<b>x</b> & more" exactly as that helper wraps it, and the missing-file
    // row gets the error text instead of content.
    const struct {
        const char *name;
        std::function<void()> page;
        QString link;
        QStringList opened, confirmed, documents;
        bool refused;
    } cases[] = {
        {"mail on a waypoint page", onWaypoint, QStringLiteral("mailto:a@b.nl"), {QStringLiteral("mailto:a@b.nl")}, {}, {}, false},
        {"web address", onWaypoint, QStringLiteral("https://example.org/x"), {QStringLiteral("https://example.org/x")}, {}, {}, false},
        {"telephone link is refused", onWaypoint, QStringLiteral("callto:+3120"), {}, {}, {}, true},
        {"script is refused", onWaypoint, QStringLiteral("javascript:alert(1)"), {}, {}, {}, true},
        {"structure link on a waypoint page goes to the policy", onWaypoint, QStringLiteral("strdetail#ID1"), {}, {}, {}, true},
        {"local file after confirmation", onWaypoint, QUrl::fromLocalFile(pdf).toString(), {pdf}, {pdf}, {}, false},
        {"report: picture in capitals", onReport, jpg, {}, {}, {QStringLiteral("photo.JPG|") + PicturePage(jpg)}, false},
        {"report: text shown as text", onReport, txt, {}, {},
         {QStringLiteral("note.txt|") + TextFilePage(txt, QStringLiteral("<b>x</b> & more"))}, false},
        {"report: html file is the page", onReport, html, {}, {}, {QStringLiteral("page.html|<p>attached page</p>")}, false},
        {"report: unreadable text", onReport, missing, {}, {},
         {QStringLiteral("gone.txt|") + TextFilePage(missing, QStringLiteral("Error reading text file"))}, false},
        {"report: other files open after confirmation", onReport, pdf, {pdf}, {pdf}, {}, false},
        {"report: an anchor stays in the page", onReport, QStringLiteral("#top"), {}, {}, {}, false},
        {"report: a web page is never read as a file", onReport, QStringLiteral("https://host/page.html"),
         {QStringLiteral("https://host/page.html")}, {}, {}, false},
        {"report: a file outside the chart's folder is refused", onReport, elsewhere, {}, {}, {}, true},
        {"report: climbing out of the folder is refused", onReport, Dir + QStringLiteral("/../") +
         QFileInfo(elsewhere).dir().dirName() + QStringLiteral("/x.txt"), {}, {}, {}, true},
        {"report without a chart has no attachments", [&] { Panel->ShowHTMLText(QStringLiteral("<p>r</p>")); },
         txt, {}, {}, {}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The page is built before Clear, so the recorders hold only what the click caused.
        c.page();
        Clear();
        Click(c.link);
        EXPECT_EQ(Opened, c.opened);
        EXPECT_EQ(Confirmed, c.confirmed);
        EXPECT_EQ(Documents, c.documents);
        // On a mismatch the collected messages are printed, joined with "|".
        EXPECT_EQ(!Shown.isEmpty(), c.refused) << Shown.join(QLatin1Char('|')).toStdString();
    }
    // The refusal names the number, so the skipper can still call it.
    onWaypoint();
    Clear();
    // The refusal must name the number itself, checked below as "+3120".
    Click(QStringLiteral("callto:+3120"));
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown.front().contains(QStringLiteral("+3120")));
}

TEST_F(LinkDetailsPanel, GeoAddLinkFindsTheEntryOfTheDemoProduct) {
    // Both ids are derived by demo::NameGuid from readable names, matching how the demo data was
    // built.
    const QString db = demo::NameGuid(QStringLiteral("content:") + QLatin1String(demo::DemoMarinasIdentifier));
    const QString entry = demo::NameGuid(QStringLiteral("marina:Saltmere Yacht Haven"));
    IWptWaypoint *w = Waypoints.Add(QStringLiteral("Buoy 7"), 52.5, 5.1);
    Panel->ShowWaypoint(w, false);
    // Text that is not a geoadds link fails and also clears the previous waypoint page and hides
    // Navigate to.
    EXPECT_FALSE(Panel->ShowGeoAddLink(QStringLiteral("Saltmere"), nullptr));
    EXPECT_TRUE(Panel->HTMLViewer->toPlainText().isEmpty());
    EXPECT_FALSE(NavigateShown());
    // A well-formed link to an id that is not in the demo database also fails.
    EXPECT_FALSE(Panel->ShowGeoAddLink(
        QStringLiteral("geoadds:%1/{00000000-0000-0000-0000-000000000001}").arg(db), nullptr));
    // A dummy caption, so the check below proves that showing the entry sets it.
    Dock->setWindowTitle(QStringLiteral("before"));
    ASSERT_TRUE(Panel->ShowGeoAddLink(QStringLiteral("geoadds:%1/%2").arg(db, entry), nullptr));
    EXPECT_EQ(Panel->ContentType(), LinkContent::GeoAdd);
    EXPECT_EQ(Dock->windowTitle(), QStringLiteral("Waypoint properties"));
    EXPECT_TRUE(Panel->AlignmentPanelHelp->isHidden()) << "no help context: no button row";
    EXPECT_TRUE(Panel->HTMLViewer->toPlainText().contains(QStringLiteral("Saltmere Yacht Haven")));
    // A language switch builds the same entry's page again.
    EXPECT_TRUE(Panel->RefreshPage());
    EXPECT_TRUE(Panel->HTMLViewer->toPlainText().contains(QStringLiteral("Saltmere Yacht Haven")));
}

TEST_F(LinkDetailsPanel, DemoPointsShowTheirPhotoAndTheirOwnPage) {
    const QString db = demo::NameGuid(QStringLiteral("content:") + QLatin1String(demo::DemoMarinasIdentifier));
    ASSERT_TRUE(Panel->ShowGeoAddLink(
        QStringLiteral("geoadds:%1/%2").arg(db, demo::NameGuid(QStringLiteral("poi:Harbour Cafe"))), nullptr));
    EXPECT_TRUE(Panel->HTMLViewer->toPlainText().contains(QStringLiteral("Harbour Café De Steiger")));
    // Offset of the picture's tag in the page source.
    const int at = int(Panel->CurrentPage().indexOf(QStringLiteral("<img src=\"")));
    ASSERT_GE(at, 0);
    // at + 10 skips the ten characters of <img src=" and the section up to the next quote is the
    // source, which PictureFor must resolve to the stored photo.
    const QString source = Panel->CurrentPage().mid(at + 10).section(QLatin1Char('"'), 0, 0);
    EXPECT_EQ(Panel->PictureFor(source).size(), QSize(320, 200)) << "the photo stored in the demo file";

    ASSERT_TRUE(Panel->ShowGeoAddLink(
        QStringLiteral("geoadds:%1/%2").arg(db, demo::NameGuid(QStringLiteral("poi:Velm Ferry"))), nullptr));
    // This point brings its own complete HTML page, which is used as it stands.
    EXPECT_TRUE(Panel->CurrentPage().startsWith(QStringLiteral("<html><head><title>Velm Ferry</title>")));
    EXPECT_EQ(Dock->windowTitle(), QStringLiteral("Velm Ferry")) << "the caption is the page's title";
    // Its pictures are found beside the database file.
    EXPECT_EQ(Panel->PictureFor(QStringLiteral("ferry.png")).size(), QSize(240, 120));
}

TEST_F(LinkDetailsPanel, DemoUserWaypointsOpenTheirPages) {
    // User-database waypoints by name; with duplicate names the later index overwrites the earlier
    // one.
    std::map<QString, IWptWaypoint *> byName;
    for (int32_t i = 0; i < Env->WaypointManager->GetWaypointCount(); ++i)
        if (IWptWaypoint *w = Env->WaypointManager->GetWaypoint(i); w->GetDatabase() == Env->UserDatabase)
            byName[WptObjectGetName(w)] = w;
    ASSERT_TRUE(byName.count(QStringLiteral("Saltmere light")));
    ASSERT_TRUE(byName.count(QStringLiteral("Harbour office")));
    ASSERT_TRUE(byName.count(QStringLiteral("Cafe landing")));
    ASSERT_TRUE(Panel->ShowWaypoint(byName[QStringLiteral("Saltmere light")], false));
    // The light's sector description is stored in Dutch and shown as it is.
    EXPECT_TRUE(Panel->HTMLViewer->toPlainText().contains(QStringLiteral("Van 120 - 240 graden, kleur: rood")));
    ASSERT_TRUE(Panel->ShowWaypoint(byName[QStringLiteral("Harbour office")], false));
    // Links are checked in the page source, because plain text drops the href.
    EXPECT_TRUE(Panel->CurrentPage().contains(QStringLiteral("<a href=\"callto:+99512900950\">")));
    EXPECT_TRUE(Panel->CurrentPage().contains(QStringLiteral("<a href=\"mailto:havenmeester@yachthaven.example\">")));
    // The landing's link names the cafe of the product's point-of-interest file.
    IWptWaypoint *landing = byName[QStringLiteral("Cafe landing")];
    // The landing's stored link is passed straight to ShowGeoAddLink, as a click on it would be.
    ASSERT_TRUE(Panel->ShowGeoAddLink(WptWaypointGetLink(landing), nullptr));
    EXPECT_TRUE(Panel->HTMLViewer->toPlainText().contains(QStringLiteral("Harbour Café De Steiger")));
}

TEST_F(LinkDetailsPanel, MarinaToggleLinkWorksOnAnyPageInAnyCase) {
    IWptWaypoint *w = Waypoints.Add(QStringLiteral("Buoy 7"), 52.5, 5.1);
    ASSERT_TRUE(Panel->ShowWaypoint(w, false));
    EXPECT_FALSE(Panel->MarinaGuideExpanded());
    // The marina toggle link flips the expanded flag even on a waypoint page, opening nothing and
    // showing no message.
    Click(QStringLiteral("ADACMORE"));
    EXPECT_TRUE(Panel->MarinaGuideExpanded());
    EXPECT_TRUE(Opened.isEmpty());
    EXPECT_TRUE(Shown.isEmpty());
    EXPECT_EQ(Panel->ContentType(), LinkContent::Waypoint) << "no marina entry: the page stays";
}

TEST_F(LinkDetailsPanel, NavigateToCallsPerContentType) {
    IWptWaypoint *w = Waypoints.Add(QStringLiteral("Buoy 7"), 52.5, 5.1);
    TFakeMarinaEntry marina;
    // A position far from the waypoint's 52.5, so the marina row proves that the marina's own
    // position is passed while the waypoint comes from marina.Waypoint.
    marina.Position = {0.9, 0.1};
    marina.Waypoint = w;
    IWWStruct *s = Env->WaterwayNetwork->GetStruct(0);
    ASSERT_TRUE(s);

    // Without a target, a click must not call NavigateToObject at all.
    Panel->ButtonNavigateToClick();
    EXPECT_TRUE(Navigations.empty()) << "nothing shown";
    Panel->ShowHTMLText(QStringLiteral("<p>x</p>"));
    Panel->ButtonNavigateToClick();
    EXPECT_TRUE(Navigations.empty()) << "a composed report has no target";

    Panel->ShowWaypoint(w, false);
    Panel->ButtonNavigateToClick();
    ASSERT_EQ(Navigations.size(), 1u);
    EXPECT_EQ(Navigations[0].Waypoint, w);
    EXPECT_DOUBLE_EQ(Navigations[0].Position.Lat, w->GetPosition()->Lat);
    EXPECT_EQ(Navigations[0].Section, nullptr);

    // A structure is navigated by its section and its position along it, with no waypoint and a
    // zero position.
    Panel->ShowStruct(s, nullptr);
    Panel->ButtonNavigateToClick();
    ASSERT_EQ(Navigations.size(), 2u);
    EXPECT_EQ(Navigations[1].Section, s->GetSection());
    EXPECT_DOUBLE_EQ(Navigations[1].At, s->GetSectionPosition());
    EXPECT_EQ(Navigations[1].Waypoint, nullptr);
    EXPECT_EQ(Navigations[1].Position.Lat, 0.0);

    Panel->ShowMarinaGuide(&marina, Dir + QLatin1Char('/'), QStringLiteral("2014"));
    Panel->ButtonNavigateToClick();
    ASSERT_EQ(Navigations.size(), 3u);
    EXPECT_EQ(Navigations[2].Waypoint, w);
    EXPECT_DOUBLE_EQ(Navigations[2].Position.Lat, 0.9);
}

TEST_F(LinkDetailsPanel, NavigateToOnAWaypointPageActivatesTheRouteThere) {
    // Runs the base fixture's StartRun and PlaceShip before the panel is asked to navigate.
    StartRun();
    PlaceShip();
    // The panel's own route to the environment.
    auto *own = new TFrameLinkDetails(nullptr, *Env);
    std::unique_ptr<TFrameLinkDetails> owner(own);
    // A point 30.0 along section 3; the waypoint is created there in the user database with
    // altitude 0.
    const TGeoPoint there = OnSection(Section(3), 30.0);
    IWptWaypoint *w = Env->UserDatabase->NewWaypoint(nullptr, {there.Lat, there.Lon, 0.0}, nullptr);
    ASSERT_TRUE(own->ShowWaypoint(w, false));
    // A real mouse click, so the button's signal path is exercised rather than calling
    // ButtonNavigateToClick directly.
    QTest::mouseClick(own->ButtonNavigateTo, Qt::LeftButton);
    ASSERT_TRUE(Env->Boat->GetRouteNavigation());
    IWptRoute *route = Env->Boat->GetRouteNavigation()->GetRoute();
    ASSERT_TRUE(route);
    // Activation must leave the boat with a route of at least two points.
    EXPECT_GE(route->GetPointCount(), 2);
}

TEST_F(LinkDetailsPanel, PointPictureIsReadBeyondFourGigabytes) {
    const QString file = Dir + QStringLiteral("/far.content");
    QJsonObject e = PointEntry(QStringLiteral("{11111111-2222-3333-4444-555555555555}"), QStringLiteral("Far"));
    e.insert(QStringLiteral("picture"), true);
    // 5 << 30 is 5368709120, plus 123 gives 5368709243; cut to 32 bits it would be 1073741947, so
    // reading the wrong picture would show.
    const qint64 far = (qint64(5) << 30) + 123;  // past 4 GiB: the high bits count
    // WritePointFile returns false when the file system cannot hold the sparse file, and the test
    // is skipped rather than failed.
    if (!WritePointFile(file, QJsonArray{e}, JpegBytes(QColor(0, 200, 0), QSize(64, 48)), far))
        GTEST_SKIP() << "the file system here keeps no sparse file of 5 GiB";
    auto db = OpenPointFile(file);
    ASSERT_TRUE(db);
    IGeoAddsEntry *entry = db->GetObject(0);
    // The entry must carry the full 64-bit offset before the panel is involved.
    ASSERT_EQ(entry->GetPictureOffset(), far);
    ASSERT_TRUE(Panel->ShowGeoAddObject(entry));
    EXPECT_FALSE(NavigateShown());
    // The picture is requested by its offset in decimal, "5368709243".
    const QImage picture = Panel->PictureFor(QString::number(far));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(64, 48));
    // A threshold rather than an exact colour, because JPEG is lossy.
    EXPECT_GT(qGreen(picture.pixel(32, 24)), 150);
    // The view asked for it too while loading the page.
    EXPECT_EQ(Panel->HTMLViewer->document()->resource(QTextDocument::ImageResource, QUrl(QString::number(far))).value<QImage>().size(),
              QSize(64, 48));
    // Removes the sparse file at once, rather than leaving it in the temporary folder.
    QFile::remove(file);
}

TEST_F(LinkDetailsPanel, UnreadableDatabaseGivesAPageWithoutPicture) {
    const QString file = Dir + QStringLiteral("/gone.content");
    QJsonObject e = PointEntry(QStringLiteral("{11111111-2222-3333-4444-555555555555}"), QStringLiteral("Gone"));
    e.insert(QStringLiteral("picture"), true);
    ASSERT_TRUE(WritePointFile(file, QJsonArray{e}, JpegBytes(Qt::red)));
    auto db = OpenPointFile(file);
    ASSERT_TRUE(db);
    // The file goes away after opening, so the entry exists but its picture can no longer be read.
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(Panel->ShowGeoAddObject(db->GetObject(0)));  // an exception reported fails the test
    // The picture lookup yields a null image, while the page still shows the entry's name.
    EXPECT_TRUE(Panel->PictureFor(QStringLiteral("65536")).isNull());
    EXPECT_TRUE(Panel->HTMLViewer->toPlainText().contains(QStringLiteral("Gone")));
}

TEST_F(LinkDetailsPanel, PicturesFollowNightMode) {
    // A plain white picture, so any night-mode recolouring changes the pixel that is compared.
    QImage white(8, 8, QImage::Format_RGB32);
    white.fill(Qt::white);
    const QString png = Dir + QStringLiteral("/white.png");
    ASSERT_TRUE(white.save(png));
    Panel->ShowHTMLText(QStringLiteral("<img src=\"%1\">").arg(png));
    const QImage day = Panel->PictureFor(png);
    ASSERT_FALSE(day.isNull());
    NightScreen()->SetActive(true);
    const QImage night = Panel->PictureFor(png);
    // Night mode is switched off before the assertions, so a failure cannot leave it on for later
    // tests.
    NightScreen()->SetActive(false);
    ASSERT_FALSE(night.isNull());
    EXPECT_NE(night.pixel(4, 4), day.pixel(4, 4));
    // A missing file gives a null image rather than an error.
    EXPECT_TRUE(Panel->PictureFor(Dir + QStringLiteral("/missing.gif")).isNull());
}

}  // namespace
