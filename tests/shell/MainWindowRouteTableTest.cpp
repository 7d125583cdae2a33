// The route table in the running main window on a fresh demo data set: a first route from
// marina to marina plans with the program's own settings, its rows centre the chart on what
// they show, a notice row opens its page, and the evening route lists its rows in route order
// with the marinas' names and the stop the route panel counts.
#include "CoreTestSupport.h"
#include "DemoData.h"
#include "MainWindowScope.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "base/dialogs/KvMsgBox.h"
#include "base/files/KvFiles.h"
#include "base/strings/KvStrUtils.h"
#include "base/geodesy/KvGeodetic.h"
#include "chartview/NavViewerControl.h"
#include "base/controls/KvCalendarEx.h"
#include "base/units/KvUnitsTime.h"
#include "base/waypoints/KvRouteNodes.h"
#include "objectinfo/FraLinkDetails.h"
#include "chartview/FraNavInfo.h"
#include "chartview/FraNavInfoRoute.h"
#include "chartview/FraNavInfoRouteOpen.h"
#include "chartview/FraNavRoute.h"
#include "routes/FraRoutes.h"
#include "routes/FrmColumns.h"
#include "routes/FrmRouteManager.h"
#include "routes/FrmRoutePointSelect.h"
#include "routes/RouteManagerModel.h"
#include "shell/FrmMarivo6Main.h"
#include "navenv/MarivoNavEnv.h"

#include <KvLibNav6/KvGeodesy.h>
#include <KvLibNav6/KvNavBoat.h>
#include <KvLibNav6/KvObjectUpdate.h>
#include <KvLibNav6/KvPlanner.h>
#include <KvLibNav6/KvUnits.h>
#include <KvLibNav6/KvViewer.h>
#include <KvLibNav6/KvWWNetwork.h>
#include <KvLibNav6/KvWaypoints.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QtMath>

#include <cmath>
#include <map>

namespace {

const QString DemoObjects = QStringLiteral(MARIVO_SOURCE_DIR_STR "/tools/servicestub/fixtures/objects/data.json");

const demo::TMarina &DemoMarina(const demo::TNetwork &net, const char *name) {
    for (const demo::TMarina &m : net.Marinas)
        if (m.Name == QLatin1String(name)) return m;
    throw std::runtime_error("no such marina");
}

class MainWindowRouteTable : public shelltest::TMainWindowTest {
protected:
    MainWindowRouteTable() : TMainWindowTest(QStringLiteral("routetable"), mrNo) {
        Geometry = QRect(0, 0, 1400, 900);
        CancelDialog<TFormRoutePointSelect>();
    }
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(TMainWindowTest::SetUp());
        MakeRunning();
        ASSERT_TRUE(WaitForChart());
    }
    // The route panel as the user opens it from the Routes menu.
    TFrameRoutes &Table() {
        if (!Main->PanelShown(QStringLiteral("DockablePanelRoute"))) Main->Action("ActionRouteOverview")->trigger();
        Flush();
        TFrameRoutes *frame = Main->Panel(QStringLiteral("DockablePanelRoute"))->findChild<TFrameRoutes *>();
        if (!frame) throw std::runtime_error("no route table");
        return *frame;
    }
    QPoint PixelOf(const TGeoPoint &g) {
        TDouble2 px{};
        Viewer()->GetCalibration()->GeoToPixel(px, g);
        return QPoint(qRound(px.X), qRound(px.Y));
    }
    TDouble2 ExactPixelOf(const TGeoPoint &g) {
        TDouble2 px{};
        Viewer()->GetCalibration()->GeoToPixel(px, g);
        return px;
    }
    // The user-database route from the yacht haven to the marina at Dunmeer, set on the two
    // marinas' places on the network, starting at that UTC time; selected as the user's.
    IWptRoute *DemoRoute(TDateTime startUtc) {
        const demo::TNetwork net = demo::BuildDemoNetwork();
        IWptRoute *route = Env().UserDatabase->NewRoute(startUtc);
        int32_t err = 0;
        for (const char *name : {"Saltmere Yacht Haven", "Dunmeer Marina"}) {
            const demo::TMarina &m = DemoMarina(net, name);
            int32_t index = -1;
            if (!Env().WaterwayNetwork->FindSection(testsupport::Guid(m.Section), index)) return nullptr;
            route->AddNetworkPoint(Env().WaterwayNetwork->GetSection(index), m.SectionPosition, 0, err);
        }
        route->SetStartTime(startUtc);
        int32_t index = -1;
        if (!Env().RouteList->Find(route, index)) Env().RouteList->Add(route);
        Env().Post(NavNotify::RouteChanged, reinterpret_cast<intptr_t>(route));
        Env().RecalculateRoute(route, false);
        Flush();
        Main->SelectRoute(route);
        Flush();
        return err == 0 ? route : nullptr;
    }
    // The object service's notices, as the service stand-in delivers them.
    void LoadDemoObjects() {
        int32_t err = -1;
        Env().ObjectUpdateManager->LoadObjectData(testsupport::Rec(DemoObjects), err);
        ASSERT_EQ(err, 0);
    }
    // Clicks a row's name cell in the table widget.
    void ClickRow(TFrameRoutes &table, int row) {
        QTreeView *tree = table.Tree();
        const QModelIndex index = tree->model()->index(row, 1);
        tree->scrollTo(index);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
        Flush();
    }
    // Where the viewer's centre lies from the row's place, in pixels.
    double CentreOffPixels(const TGeoPoint &place) {
        const TGeoPoint *centre = Viewer()->GetCenterPosition();
        if (!centre) return 1e9;
        const TDouble2 a = ExactPixelOf(*centre), b = ExactPixelOf(place);
        return std::hypot(a.X - b.X, a.Y - b.Y);
    }
    void Screenshot(const QString &name) {
        QWidget *panel = Main->Panel(QStringLiteral("DockablePanelRoute"));
        shelltest::SaveScreenshot(panel ? panel : static_cast<QWidget *>(Main.get()), name);
    }
    // The ship sailing at six knots from the yacht haven (simulated, on the manual clock), and
    // the chart's Waypoint -> "Navigate to waypoint" chosen on the chart's waypoint of that
    // name: the route then followed (nullptr, with a failure, when none).
    IWptRoute *GoToWaypointFromTheHaven(const QString &name) {
        IWptWaypoint *destination = DemoWaypoint(name, false);
        if (!destination) {
            ADD_FAILURE() << "no such waypoint in the demo data";
            return nullptr;
        }
        if (!SailFromTheHaven()) return nullptr;
        const TVector speed{6.0f * 1852.0f / 3600.0f, 0.0f};
        Env().Boat->GetState()->SetState(&speed, nullptr, nullptr, nullptr, NAN, NAN, NAN, false, false, 0);
        const QPoint at = CentreOn(*destination->GetPosition());
        QTest::mouseMove(Viewer(), at);
        if (!RunChartMenuItem(at, QStringLiteral("Navigate to waypoint"))) return nullptr;
        Flush();
        IWptRoute *route = Env().GetActiveRoute();
        EXPECT_NE(route, nullptr) << "the ship follows a route to the waypoint";
        return route;
    }
    // Pixels of the chart in the colour of the followed route's legs.
    int FollowedLegPixels() {
        const QRgb colour = QColor::fromRgba(Viewer()->GetColorLegActiveMotoring()).rgb();
        const QImage image = Viewer()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == colour) ++n;
        return n;
    }
    // The names the route table's route choice offers.
    QStringList ListedRoutes() {
        QStringList names;
        QComboBox *combo = Table().RouteCombo();
        for (int i = 0; i < combo->count(); ++i) names << combo->itemText(i);
        return names;
    }
};

// The table shows the route, its first row named after the yacht haven and its last after
// the marina at Dunmeer.
void ExpectMarinaToMarina(TFrameRoutes &table, IWptRoute *route) {
    ASSERT_EQ(table.Route(), route);
    const auto &rows = table.Rows();
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(table.CellText(0, 1), QStringLiteral("Saltmere Yacht Haven"));
    EXPECT_EQ(table.CellText(int(rows.size()) - 1, 1), QStringLiteral("Dunmeer Marina"));
}

// An evening in the summer season: the Millbrook Bridge closes at 21:00 local time.
TDateTime EveningStart() {
    const QDateTime local(QDate(2026, 6, 10), QTime(19, 0), Qt::LocalTime);
    return KvCalendar::FromQDateTime(local.toUTC().date(), local.toUTC().time());
}

}  // namespace

TEST_F(MainWindowRouteTable, ANewRouteFromMarinaToMarinaPlansWithTheProgramsOwnSettings) {
    const demo::TNetwork net = demo::BuildDemoNetwork();
    // Routes -> "New route", then a click on each marina on the chart, then the end of the
    // editing; the route settings are never opened.
    Main->Action("ActionRouteNew")->trigger();
    Flush();
    IWptRoute *route = Env().EditedRoute;
    ASSERT_NE(route, nullptr);
    for (const char *name : {"Saltmere Yacht Haven", "Dunmeer Marina"}) {
        const demo::TMarina &m = DemoMarina(net, name);
        const TGeoPoint at{qDegreesToRadians(m.Pos.Lat), qDegreesToRadians(m.Pos.Lon)};
        const TDouble2 centre{Viewer()->width() / 2.0 - 0.5, Viewer()->height() / 2.0 - 0.5};
        Viewer()->Zoom100At(&at, &centre);
        const QPoint px = PixelOf(at);
        ASSERT_TRUE(Viewer()->rect().contains(px));
        const int32_t before = route->GetPointCount();
        QTest::mouseMove(Viewer(), px);
        QTest::mouseClick(Viewer(), Qt::LeftButton, {}, px);
        Flush();
        ASSERT_EQ(route->GetPointCount(), before + 1) << name;
    }
    Main->Action("ActionRouteEdit")->trigger();
    Flush();
    EXPECT_EQ(Env().EditedRoute, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return RouteCheckAllPoints(route); }, testsupport::PatientWaitMs))
        << "the first route plans over the demo waters the program allows by default";
    for (int32_t i = 0; i < route->GetPointCount(); ++i)
        EXPECT_EQ(route->GetPoint(i)->GetPlanPoint()->GetStatus(), WptPlanStatus::Planned) << i;

    // The table names the points after the marinas they were set on.
    ASSERT_NO_FATAL_FAILURE(ExpectMarinaToMarina(Table(), route));
    // The plan came after the editing ended, and the route is not followed: the footer names
    // the arrival the last row shows all the same.
    Flush();
    const int last = int(Table().Rows().size()) - 1;
    EXPECT_NE(Table().CellText(last, 25), QStringLiteral("---"));
    EXPECT_EQ(Table().StatusText(0), QStringLiteral("ETA: ") + Table().CellText(last, 25));
    Screenshot(QStringLiteral("route-overview-new-route-planned"));
}

// "Navigate to mouse position" on the chart while the ship sails: the go-to is planned over
// the network as soon as it is followed, so the table gives its target a leg and an arrival
// instead of "Passed" and dashes, and the chart draws it along the waterways.
TEST_F(MainWindowRouteTable, ARouteNavigatedToFromTheChartsMenuIsPlannedAsItIsFollowed) {
    IWptWaypoint *dunmeer = DemoWaypoint(QStringLiteral("Dunmeer Marina"), false);
    ASSERT_NE(dunmeer, nullptr);
    IWptRoute *route = NavigateFromTheHavenTo(*dunmeer->GetPosition());
    ASSERT_NE(route, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return RouteCheckAllPoints(route); }, testsupport::PatientWaitMs))
        << "the go-to is planned as it is followed";
    ASSERT_EQ(Table().Route(), route);
    Flush();
    const int last = int(Table().Rows().size()) - 1;
    ASSERT_GE(last, 1) << "the plan's legs are listed between the two points";
    EXPECT_NE(Table().CellText(last, 26), QStringLiteral("Passed")) << "the target lies ahead";
    EXPECT_NE(Table().CellText(last, 25), QStringLiteral("---")) << "the target has an arrival";
    Screenshot(QStringLiteral("route-overview-navigated-to"));
    Env().Loop->SetManualClock(false);
}

namespace {
// Metres between two positions, straight through the earth: within a few kilometres the
// same as along its surface.
double Metres(const TGeoPoint &a, const TGeoPoint &b) {
    TDouble3 ga{}, gb{};
    GeoToGlobal2(ga, a, GeodeticGlobals().StandardEllipsoid);
    GeoToGlobal2(gb, b, GeodeticGlobals().StandardEllipsoid);
    return std::hypot(ga.X - gb.X, ga.Y - gb.Y, ga.Z - gb.Z);
}
}  // namespace

// The ship sails on while the go-to is made: the go-to's first point, where the ship was,
// lies behind it by its first second. The ship heads for the destination, not back.
TEST_F(MainWindowRouteTable, AGoToMadeUnderWayLeadsOnToTheDestinationNotBackToWhereTheShipWas) {
    IWptWaypoint *dunmeer = DemoWaypoint(QStringLiteral("Dunmeer Marina"), false);
    ASSERT_NE(dunmeer, nullptr);
    TGeoPoint madeAt{}, ahead{};
    IWptRoute *route = NavigateFromTheHavenTo(*dunmeer->GetPosition(), [&] {
        // 250 m on along the haven's waterway: beyond the reach of a point.
        ASSERT_TRUE(Env().Boat->GetPosition(madeAt));
        IWWSection *section = nullptr;
        double position = 0.0, off = 0.0;
        Env().WaterwayNetwork->FindNearestSection(section, position, off, madeAt);
        ASSERT_NE(section, nullptr);
        // The haven lies at an end of its waterway: the way out runs to the other.
        const double along = position + 250.0 <= section->GetLength() ? position + 250.0 : position - 250.0;
        ahead = SectionGeoPosition(section, std::clamp(along, 0.0, section->GetLength()));
        ASSERT_GT(Metres(madeAt, ahead), 200.0);
        Env().Boat->SetPosition(ahead);
    });
    ASSERT_NE(route, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return RouteCheckAllPoints(route); }, testsupport::PatientWaitMs));
    Env().Loop->Advance(1.0f);
    Flush();
    INavRouteNavigation *following = Env().Boat->GetRouteNavigation();
    ASSERT_NE(following, nullptr);
    IWptRoutePoint *first = route->GetPoint(0);
    ASSERT_GT(Metres(TGeoPoint{first->GetPosition()->Lat, first->GetPosition()->Lon}, ahead), 100.0)
        << "the first point lies behind the ship, out of its reach";
    EXPECT_EQ(following->GetTargetPoint(), route->GetLastPoint()) << "the next point is the destination";
    float dtg = 0.0f;
    ASSERT_TRUE(following->GetDTG(dtg));
    EXPECT_GT(dtg, 1000.0f) << "the way still to sail is the way to Dunmeer";
    ASSERT_EQ(Table().Route(), route);
    Screenshot(QStringLiteral("route-overview-go-to-under-way"));
    Env().Loop->SetManualClock(false);
}

TEST_F(MainWindowRouteTable, EachKindOfRowCentresTheChartOnWhatItShows) {
    LoadDemoObjects();
    IWptRoute *route = DemoRoute(EveningStart());
    ASSERT_TRUE(route);
    ASSERT_TRUE(RouteCheckAllPoints(route));
    TFrameRoutes &table = Table();
    ASSERT_EQ(table.Route(), route);

    // One row of each kind the demo route holds, clicked in the table widget.
    std::map<int32_t, int> firstOfKind;
    const auto &rows = table.Rows();
    for (int i = 0; i < int(rows.size()); ++i)
        if (rows[size_t(i)].Visible && rows[size_t(i)].Arrival && rows[size_t(i)].Arrival->HasPosition)
            firstOfKind.emplace(rows[size_t(i)].Kind, i);
    for (int32_t kind : {RteNodeKind::RoutePoint, RteNodeKind::Structure, RteNodeKind::Turn, RteNodeKind::Notice,
                         RteNodeKind::SailingStop, RteNodeKind::Marina})
        EXPECT_TRUE(firstOfKind.count(kind)) << "the demo route has a row of kind " << kind;
    // The last point's row as well: the chart moves for each click.
    firstOfKind.emplace(100, int(rows.size()) - 1);
    for (const auto &[kind, row] : firstOfKind) {
        const TRteNodeData &r = table.Rows()[size_t(row)];
        TGeoPoint place = r.Arrival->Position;
        if (r.Kind == RteNodeKind::RoutePoint && r.Point)
            place = TGeoPoint{r.Point->GetPosition()->Lat, r.Point->GetPosition()->Lon};
        // Away from it first, so that a click that does nothing shows.
        const TGeoPoint away{place.Lat + 0.002, place.Lon + 0.003};
        Viewer()->Zoom100At(&away, Viewer()->GetCenterPoint());
        ASSERT_GT(CentreOffPixels(place), 20.0);
        table.Tree()->selectionModel()->clearCurrentIndex();
        ClickRow(table, row);
        EXPECT_LE(CentreOffPixels(place), 1.0) << "row " << row << " of kind " << r.Kind << ": "
                                               << table.CellText(row, 1).toStdString();
    }
}

TEST_F(MainWindowRouteTable, TheNoticeRowShowsItsTitleAndOpensItsPage) {
    LoadDemoObjects();
    IWptRoute *route = DemoRoute(EveningStart());
    ASSERT_TRUE(route);
    TFrameRoutes &table = Table();
    int noticeRow = -1;
    for (int i = 0; i < int(table.Rows().size()) && noticeRow < 0; ++i)
        if (table.Rows()[size_t(i)].Kind == RteNodeKind::Notice) noticeRow = i;
    ASSERT_GE(noticeRow, 0) << "the demo route sails the stretch of the Millbrook works";
    EXPECT_EQ(table.CellText(noticeRow, 1), QStringLiteral("Works at Millbrook Bridge"));

    QTreeView *tree = table.Tree();
    const QModelIndex index = tree->model()->index(noticeRow, 1);
    tree->scrollTo(index);
    const QPoint at = tree->visualRect(index).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    Flush();
    EXPECT_TRUE(Main->PanelShown(QStringLiteral("DockablePanelLinkDetails")));
    TFrameLinkDetails *details = Main->Panel(QStringLiteral("DockablePanelLinkDetails"))->findChild<TFrameLinkDetails *>();
    ASSERT_NE(details, nullptr);
    EXPECT_TRUE(details->HTMLViewer->toPlainText().contains(QStringLiteral("Works at Millbrook Bridge")))
        << details->HTMLViewer->toPlainText().toStdString();
}

TEST_F(MainWindowRouteTable, TheEveningRouteListsItsRowsInRouteOrderWithItsStop) {
    LoadDemoObjects();
    IWptRoute *route = DemoRoute(EveningStart());
    ASSERT_TRUE(route);
    TFrameRoutes &table = Table();
    const auto &rows = table.Rows();
    ASSERT_GE(rows.size(), 4u);
    // Names as placed.
    EXPECT_EQ(table.CellText(0, 1), QStringLiteral("Saltmere Yacht Haven"));
    EXPECT_EQ(table.CellText(int(rows.size()) - 1, 1), QStringLiteral("Dunmeer Marina"));
    // Rows in route order: the distance from the start never falls.
    double last = -1.0;
    QStringList order;
    for (int i = 0; i < int(rows.size()); ++i) {
        if (!rows[size_t(i)].Arrival) continue;
        order << table.CellText(i, 1) + QStringLiteral(" ") + table.CellText(i, 6);
        EXPECT_GE(rows[size_t(i)].Arrival->DistanceM, last - 0.01) << order.join(QStringLiteral(" | ")).toStdString();
        last = rows[size_t(i)].Arrival->DistanceM;
    }
    // The overnight stop: planned, not passed, at the bridge it waits for.
    int stops = 0;
    for (int i = 0; i < int(rows.size()); ++i) {
        if (rows[size_t(i)].Kind != RteNodeKind::SailingStop) continue;
        ++stops;
        EXPECT_EQ(table.CellText(i, 1), QStringLiteral("Sailing times stop"));
        EXPECT_EQ(table.CellText(i, 26), QStringLiteral("Motor leg")) << i;
    }
    EXPECT_EQ(stops, 2) << "arrival and departure of one stop: " << order.join(QStringLiteral(" | ")).toStdString();
    // What the route panel counts before departure: the structures the table lists as
    // needing operation, the stop's bridge among them.
    int bridges = 0, locks = 0;
    for (const TRteNodeData &r : rows) {
        if (r.Kind != RteNodeKind::Structure || !r.NeedsOperation) continue;
        if (r.StructKind == WWStructKind::Bridge) ++bridges;
        if (r.StructKind == WWStructKind::Lock) ++locks;
    }
    EXPECT_GE(bridges, 1);
    TNavRouteData ahead{};
    ASSERT_TRUE(route->GetSchedule()->FillNavData(ahead, EveningStart()));
    EXPECT_EQ(ahead.BridgeStops, bridges);
    EXPECT_EQ(ahead.LockStops, locks);
    // No column cuts what it shows: each is at least as wide as the text of every row (the
    // painted text is elided where the cell is narrower) and its title.
    QTreeView *tree = table.Tree();
    const QFontMetrics fm(tree->font());
    for (int c = 1; c < tree->header()->count(); ++c) {
        if (tree->header()->isSectionHidden(c)) continue;
        EXPECT_GE(tree->header()->sectionSize(c), tree->header()->sectionSizeHint(c)) << "column " << c;
        for (int i = 0; i < int(rows.size()); ++i)
            EXPECT_GT(tree->header()->sectionSize(c), fm.horizontalAdvance(table.CellText(i, c)) + 8)
                << "column " << c << " row " << i << ": " << table.CellText(i, c).toStdString();
    }
    Screenshot(QStringLiteral("route-table-evening"));
    // The stretch around Millbrook Bridge: the notice, the night's stop and the bridge.
    for (int i = 0; i < int(rows.size()); ++i)
        if (rows[size_t(i)].Kind == RteNodeKind::Notice) {
            tree->scrollTo(tree->model()->index(i, 1), QAbstractItemView::PositionAtTop);
            break;
        }
    Flush();
    Screenshot(QStringLiteral("route-table-evening-stop"));
}

// The table tells the times on the computer's clock, whatever zone that is set to, while a
// bridge keeps the operating times of the waterways' own zone. Started at 19:00 UTC in June
// (21:00 on the waterways), the boat meets Millbrook Bridge closed and leaves its night's
// stop when the bridge opens at 07:00 there: 05:00 on a clock set to UTC.
TEST_F(MainWindowRouteTable, TheNightsStopIsLeftWhenTheBridgeOpensOnTheComputersClock) {
    LoadDemoObjects();
    IWptRoute *route = DemoRoute(KvCalendar::FromQDateTime(QDate(2026, 6, 10), QTime(19, 0)));
    ASSERT_TRUE(route);
    TFrameRoutes &table = Table();
    int departure = -1;
    for (int i = 0; i < int(table.Rows().size()); ++i)
        if (table.Rows()[size_t(i)].Kind == RteNodeKind::SailingStop) departure = i;
    ASSERT_GE(departure, 0) << "the bridge is closed when the boat gets there";
    const QByteArray oldZone = qgetenv("TZ");
    const struct {
        const char *zone;
        const char *departs;
    } cases[] = {{"UTC", "05:00"}, {"Europe/Amsterdam", "07:00"}, {"America/New_York", "01:00"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.zone);
        qputenv("TZ", c.zone);
        GetTimeZones()->Refresh();
        EXPECT_TRUE(table.CellText(departure, 25).startsWith(QString::fromLatin1(c.departs)))
            << table.CellText(departure, 25).toStdString();
    }
    if (oldZone.isEmpty())
        qunsetenv("TZ");
    else
        qputenv("TZ", oldZone);
    GetTimeZones()->Refresh();
}

namespace {

// A click where the window system would deliver it: to the widget that lies uppermost at the
// point of the widget given.
void ClickAt(QWidget *widget, QPoint at) {
    QWidget *target = widget->childAt(at);
    if (target)
        at = target->mapFrom(widget, at);
    else
        target = widget;
    QTest::mouseClick(target, Qt::LeftButton, {}, at);
}

// The captions a menu shows, without the accelerator marks.
QStringList ShownCaptions(QMenu *menu) {
    QStringList captions;
    for (QAction *a : menu->actions())
        if (a->isVisible() && !a->isSeparator() && !a->text().isEmpty()) captions << a->text().remove(u'&');
    return captions;
}

// Rows of the table whose times go back: a row reached before the row above it was left.
QStringList RowsBackInTime(TFrameRoutes &table) {
    QStringList back;
    const auto &rows = table.Rows();
    TDateTime left = -1.0;
    for (int i = 0; i < int(rows.size()); ++i) {
        const TRteNodeData &r = rows[size_t(i)];
        if (!r.Visible) continue;
        const auto &reached = r.Arrival ? r.Arrival : r.Departure;
        if (!reached) continue;
        if (reached->TimeUTC < left - 1e-9 || (r.Departure && r.Departure->TimeUTC < reached->TimeUTC - 1e-9))
            back << QStringLiteral("%1 %2 %3").arg(i).arg(table.CellText(i, 1), table.CellText(i, 25));
        left = r.Departure ? r.Departure->TimeUTC : reached->TimeUTC;
    }
    return back;
}

// The cells of the table whose column is narrower than their text.
QStringList CutCells(TFrameRoutes &table) {
    QStringList cut;
    QTreeView *tree = table.Tree();
    const QFontMetrics fm(tree->font());
    for (int c = 1; c < tree->header()->count(); ++c) {
        if (tree->header()->isSectionHidden(c)) continue;
        for (int i = 0; i < int(table.Rows().size()); ++i)
            if (table.Rows()[size_t(i)].Visible &&
                tree->header()->sectionSize(c) <= fm.horizontalAdvance(table.CellText(i, c)) + 8)
                cut << QStringLiteral("row %1 column %2: %3").arg(i).arg(c).arg(table.CellText(i, c));
    }
    return cut;
}

// The visible notice rows of the table.
std::vector<int> NoticeRows(TFrameRoutes &table) {
    std::vector<int> out;
    for (int i = 0; i < int(table.Rows().size()); ++i)
        if (table.Rows()[size_t(i)].Kind == RteNodeKind::Notice && table.Rows()[size_t(i)].Visible) out.push_back(i);
    return out;
}

// Each point button clicked in its middle or on its border strip, as the steps say; the
// dialog shown, so that the click meets what lies uppermost there.
void PressEachPoint(TFormRoutePointSelect &f) {
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f, testsupport::PatientWaitMs));
    using F = TFormRoutePointSelect;
    QToolButton *buttons[] = {f.ButtonLocationFrom, f.ButtonLocationTo, f.ButtonLocationVia};
    const QColor prompt[] = {Qt::red, QColor(0, 128, 0), Qt::blue};
    const struct {
        const char *name;
        int slot;
        bool middle;
        int pressed;  // the point chosen after the click, -1 none
    } steps[] = {{"start, middle", F::SlotFrom, true, F::SlotFrom},
                 {"destination, middle", F::SlotTo, true, F::SlotTo},
                 {"start, border", F::SlotFrom, false, F::SlotFrom},
                 {"the chosen start again, middle", F::SlotFrom, true, -1},
                 {"via, middle", F::SlotVia, true, F::SlotVia},
                 {"destination, border", F::SlotTo, false, F::SlotTo},
                 {"via, border", F::SlotVia, false, F::SlotVia}};
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        if (step.slot == F::SlotVia && !f.CheckUseVia->isChecked()) {
            ClickAt(f.CheckUseVia, QPoint(8, f.CheckUseVia->height() / 2));
            ASSERT_TRUE(f.CheckUseVia->isChecked());
            ClickAt(buttons[F::SlotTo], buttons[F::SlotTo]->rect().center());  // the via point is chosen by ticking
            ASSERT_TRUE(buttons[F::SlotTo]->isChecked());
        }
        QToolButton *button = buttons[step.slot];
        ASSERT_TRUE(button->isEnabled());
        ClickAt(button, step.middle ? button->rect().center() : QPoint(2, button->height() / 2));
        for (int i = 0; i < 3; ++i) EXPECT_EQ(buttons[i]->isChecked(), i == step.pressed) << "button " << i;
        EXPECT_EQ(f.Tree1->isEnabled(), step.pressed >= 0);
        EXPECT_EQ(f.ComboSearch1->isEnabled(), step.pressed >= 0);
        if (step.pressed >= 0) {
            EXPECT_EQ(f.LabelSelectRoutePoint->palette().color(QPalette::WindowText), prompt[step.pressed]);
        }
        if (step.pressed == F::SlotFrom && step.middle)
            shelltest::SaveScreenshot(&f, QStringLiteral("route-planner-start-pressed"));
    }
}

}  // namespace

// Routes -> "Route planner": each point button presses on a click in its middle (on the name
// it shows) as well as on its border strip, and once: the point is chosen and the list opens
// for it. A click on the chosen start again leaves no point chosen.
TEST_F(MainWindowRouteTable, ThePlannersPointButtonsPressOnceWhereverTheyAreClicked) {
    int shown = 0;
    Prompt<TFormRoutePointSelect>([&](TFormRoutePointSelect &f) {
        ++shown;
        PressEachPoint(f);
        return int(QDialog::Rejected);
    });
    QAction *entry = Main->MenuItem("MenuItemRouteNavigateTo");
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->isVisible() && entry->isEnabled());
    entry->trigger();
    EXPECT_EQ(shown, 1);
}

// Leaving at 19:00 the boat meets Millbrook Bridge closed and stops for the night: the rows
// run in sailing order with times that never go back, the bridge after the stop it waits in,
// and the works at the bridge are listed once, where the route enters their stretch, on a day
// they hold and not on a day before they begin.
TEST_F(MainWindowRouteTable, AtSevenInTheEveningTheRowsRunInTimeAndTheWorksShowOnceWhileValid) {
    LoadDemoObjects();
    IFTMNotice *works = Env().ObjectUpdateManager->FindNotice(demo::MillbrookWorksNotice);
    ASSERT_NE(works, nullptr);
    const struct {
        const char *name;
        QDate day;
        bool listed;
    } cases[] = {{"summer, while the works go on", QDate(2026, 6, 10), true},
                 {"winter, before the works begin", QDate(2026, 3, 18), false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QDateTime local(c.day, QTime(19, 0), Qt::LocalTime);
        IWptRoute *route = DemoRoute(KvCalendar::FromQDateTime(local.toUTC().date(), local.toUTC().time()));
        ASSERT_TRUE(route);
        ASSERT_TRUE(RouteCheckAllPoints(route));
        TFrameRoutes &table = Table();
        ASSERT_EQ(table.Route(), route);
        const auto &rows = table.Rows();
        EXPECT_TRUE(RowsBackInTime(table).isEmpty()) << RowsBackInTime(table).join(QStringLiteral(" | ")).toStdString();
        int stop = -1;
        for (int i = 0; i < int(rows.size()); ++i)
            if (rows[size_t(i)].Kind == RteNodeKind::SailingStop) stop = i;
        ASSERT_GE(stop, 0) << "the bridge is closed at night";
        ASSERT_LT(stop + 1, int(rows.size()));
        EXPECT_EQ(table.CellText(stop + 1, 1), QStringLiteral("Millbrook Bridge")) << "passed when the stop ends";
        EXPECT_EQ(rows[size_t(stop + 1)].Arrival->TimeUTC, rows[size_t(stop)].Departure->TimeUTC);

        const std::vector<int> notices = NoticeRows(table);
        ASSERT_EQ(notices.size(), c.listed ? 1u : 0u);
        if (!c.listed) continue;
        const TRteNodeData &notice = rows[size_t(notices[0])];
        EXPECT_EQ(table.CellText(notices[0], 1), QStringLiteral("Works at Millbrook Bridge"));
        EXPECT_LT(notices[0], stop) << "the route enters the works' stretch before it reaches the bridge";
        ASSERT_TRUE(notice.Arrival);
        EXPECT_GE(notice.Arrival->TimeUTC, works->GetValidFrom());
        EXPECT_LE(notice.Arrival->TimeUTC, works->GetValidUntil());
        QTreeView *tree = table.Tree();
        tree->scrollTo(tree->model()->index(notices[0], 1), QAbstractItemView::PositionAtTop);
        Flush();
        Screenshot(QStringLiteral("route-table-seven-in-the-evening"));
    }
}

// A skipper plans the demo route with Routes -> "Route planner", reads it in the route table
// and the route manager and follows it: every panel names the points after the marinas they
// were set on, the manager gives the planned length, and no menu shows a caption twice.
TEST_F(MainWindowRouteTable, APlannedRouteIsNamedAndMeasuredAlikeEverywhere) {
    testsupport::TWorkingMorningClock morning;
    LoadDemoObjects();
    Prompt<TFormRoutePointSelect>([](TFormRoutePointSelect &f) {
        return shelltest::AnswerRoutePlanner(f, QStringLiteral("Saltmere Yacht Haven"), QStringLiteral("Dunmeer Marina"),
                                             QStringLiteral("route-planner-haven-to-dunmeer"));
    });
    auto duplicates = [this] {
        QStringList found;
        for (QMenu *menu : Main->findChildren<QMenu *>()) {
            const QStringList captions = ShownCaptions(menu);
            for (const QString &c : captions)
                if (captions.count(c) > 1 && !found.contains(c)) found << menu->title().remove(u'&') + QStringLiteral(": ") + c;
        }
        return found;
    };
    EXPECT_TRUE(duplicates().isEmpty()) << duplicates().join(u'|').toStdString();
    Main->MenuItem("MenuItemRouteNavigateTo")->trigger();
    Flush();
    IWptRoute *route = Env().SelectedRoute;
    ASSERT_NE(route, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return RouteCheckAllPoints(route); }, testsupport::PatientWaitMs));
    TFrameRoutes &table = Table();
    ASSERT_NO_FATAL_FAILURE(ExpectMarinaToMarina(table, route));
    const auto &rows = table.Rows();
    EXPECT_TRUE(RowsBackInTime(table).isEmpty()) << RowsBackInTime(table).join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(NoticeRows(table).size(), 1u) << "the works hold while the demo is used";
    // The table's columns fill the panel it has, and none cuts what it shows.
    QTreeView *tree = table.Tree();
    Flush();
    EXPECT_GE(tree->header()->length(), tree->viewport()->width() - 1);
    EXPECT_TRUE(CutCells(table).isEmpty()) << CutCells(table).join(u'|').toStdString();
    Screenshot(QStringLiteral("route-table-planned-by-the-skipper"));

    // The route manager: the length the plan sails, in the table's unit and format.
    const double plannedM = rows.back().Arrival->DistanceM;
    QString length;
    Prompt<TFormRouteManager>([&](TFormRouteManager &f) {
        length = f.Model()->FindRoute(*route->GetGUID()).siblingAtColumn(RouteManagerColumn::Length).data().toString();
        return int(QDialog::Rejected);
    });
    shelltest::UserAction(*Main, "ActionRouteManager")->trigger();
    const double shownLength = UnitConvert(plannedM, KvUnit::Metre, Env().UnitDistanceLarge);
    EXPECT_EQ(length, QString::number(shownLength, 'f', 2) + u' ' + UnitToStr(Env().UnitDistanceLarge))
        << "for " << plannedM << " m";

    // The planner's route is followed at once: the blocks and lists of the navigation panels
    // name the points as the table does.
    ASSERT_EQ(Env().GetActiveRoute(), route);
    for (const char *name : {"DockablePanelNavInfo", "DockablePanelNavInfoRoute"})
        Main->SetPanelVisible(QString::fromLatin1(name), true);
    Flush();
    auto *block = Main->Panel(QStringLiteral("DockablePanelNavInfo"))->findChild<TFrameNavInfoRouteOpen *>();
    auto *window = Main->Panel(QStringLiteral("DockablePanelNavInfoRoute"))->findChild<TFrameNavRoute *>();
    ASSERT_TRUE(block && window);
    const QStringList names = {QStringLiteral("1: Saltmere Yacht Haven"), QStringLiteral("2: Dunmeer Marina")};
    for (QComboBox *combo : {block->PointCombo(), window->PointCombo()}) {
        ASSERT_NE(combo, nullptr);
        QStringList items;
        for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
        EXPECT_EQ(items, names);
    }
    EXPECT_TRUE(names.contains(block->PointButton()->text())) << block->PointButton()->text().toStdString();
    shelltest::SaveScreenshot(Main->Panel(QStringLiteral("DockablePanelNavInfo")),
                              QStringLiteral("next-route-point-block-demo-route"));
    EXPECT_TRUE(duplicates().isEmpty()) << duplicates().join(u'|').toStdString();
    EXPECT_TRUE(ShownCaptions(Main->Menu("MenuItemRoutes")).contains(QStringLiteral("Stop current route")));
}

// Waypoint -> "Navigate to waypoint" on the marina at Dunmeer while the ship sails from the
// haven: the go-to is drawn on the chart while it is followed, named after its destination
// in the route table and the route manager, and the explorer gives its distance to go beside
// its course and time to go, the route's remaining distance as well.
TEST_F(MainWindowRouteTable, AGoToAWaypointIsDrawnNamedAndMeasuredWhileItIsFollowed) {
    Main->SetPanelVisible(QStringLiteral("DockablePanelNavInfo"), true);
    Flush();
    auto *info = Main->Panel(QStringLiteral("DockablePanelNavInfo"))->findChild<TFrameNavInfo *>();
    ASSERT_NE(info, nullptr);
    IWptRoute *route = GoToWaypointFromTheHaven(QStringLiteral("Dunmeer Marina"));
    ASSERT_NE(route, nullptr);
    Env().Loop->Advance(2.0f);
    Flush();

    int32_t index = -1;
    EXPECT_TRUE(Env().RouteList->Find(route, index)) << "among the routes the chart draws";
    int drawn = 0;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            Viewer()->UpdateView();
            drawn = FollowedLegPixels();
            return drawn > 100;
        },
        testsupport::PatientWaitMs))
        << drawn << " pixels of the followed leg's colour";

    const QString name = QStringLiteral("Destination Dunmeer Marina");
    EXPECT_EQ(WptObjectGetName(route), name);
    EXPECT_TRUE(ListedRoutes().contains(name)) << ListedRoutes().join(u'|').toStdString();
    QString managed;
    Prompt<TFormRouteManager>([&](TFormRouteManager &f) {
        managed = f.Model()->FindRoute(*route->GetGUID()).siblingAtColumn(RouteManagerColumn::Name).data().toString();
        return int(QDialog::Rejected);
    });
    shelltest::UserAction(*Main, "ActionRouteManager")->trigger();
    EXPECT_EQ(managed, name);

    // Under way, each figure the explorer measures by the navigation alone is filled.
    TFrameNavInfoRouteOpen *leg = info->RouteOpenBlock();
    TFrameNavInfoRoute *whole = info->RouteBlock();
    const QString dashes = QStringLiteral("---");
    const bool filled = QTest::qWaitFor(
        [&] {
            Env().Loop->Advance(1.0f);
            Flush();
            return leg->CTS() != dashes && leg->TTG() != dashes;
        },
        testsupport::PatientWaitMs);
    EXPECT_TRUE(filled) << "CTS " << leg->CTS().toStdString() << ", TTG " << leg->TTG().toStdString();
    EXPECT_NE(leg->DTG(), dashes) << "beside CTS " << leg->CTS().toStdString();
    float dtg = 0.0f;
    ASSERT_TRUE(Env().GetRouteNavigation()->GetDTG(dtg));
    QString value, unit;
    FormatDistanceA(Env().UnitDistanceLarge, Env().UnitDistanceSmall, value, unit, dtg);
    EXPECT_EQ(leg->DTG(), value);
    EXPECT_EQ(whole->Destination(), QStringLiteral("Dunmeer Marina"));
    EXPECT_NE(whole->DTG(), dashes) << "the go-to is planned as it is followed";
    shelltest::SaveScreenshot(Main.get(), QStringLiteral("go-to-waypoint-drawn-and-measured"));
    shelltest::SaveScreenshot(Main->Panel(QStringLiteral("DockablePanelNavInfo")), QStringLiteral("go-to-waypoint-explorer"));
    Env().Loop->SetManualClock(false);
}

// The route table stays open while a route the own ship makes for its following starts: a
// go-to to a waypoint and a default route along the waterway are listed at once, without
// asking the route manager.
TEST_F(MainWindowRouteTable, ARouteTheShipMakesIsListedAsItsFollowingStarts) {
    struct TCase {
        const char *What;
        std::function<IWptRoute *()> Start;
    };
    const TCase cases[] = {
        {"go-to", [this] { return GoToWaypointFromTheHaven(QStringLiteral("Dunmeer Marina")); }},
        {"default route", [this] { return FollowDefaultRoute(); }},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.What);
        Env().DeactivateRoute();
        Flush();
        Table();
        IWptRoute *route = c.Start();
        ASSERT_NE(route, nullptr);
        const QString guid = GUIDToStr(*route->GetGUID());
        int listed = -1;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                Flush();
                listed = Table().RouteCombo()->findData(guid);
                return listed >= 0;
            },
            testsupport::PatientWaitMs))
            << ListedRoutes().join(u'|').toStdString();
        const QString name = WptObjectGetName(route);
        if (listed >= 0 && !name.isEmpty()) {
            EXPECT_EQ(Table().RouteCombo()->itemText(listed), name);
        }
        // Chosen there, the table shows it.
        if (listed >= 0) {
            Table().RouteCombo()->setCurrentIndex(listed);
            emit Table().RouteCombo()->activated(listed);
            Flush();
            EXPECT_EQ(Table().Route(), route);
        }
        Screenshot(QStringLiteral("route-table-lists-%1").arg(QString::fromLatin1(c.What).replace(u' ', u'-')));
    }
    Env().Loop->SetManualClock(false);
}

// Options -> "Select columns..." turns on Latitude, Longitude, DTG and Visit over a planned
// route: each shows up at a width that shows every value it holds.
TEST_F(MainWindowRouteTable, AColumnTurnedOnShowsItsValues) {
    IWptRoute *route = DemoRoute(EveningStart());
    ASSERT_NE(route, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return RouteCheckAllPoints(route); }, testsupport::PatientWaitMs));
    TFrameRoutes &table = Table();
    ASSERT_EQ(table.Route(), route);
    const std::map<int, QString> turnedOn = {{2, QStringLiteral("Latitude")}, {3, QStringLiteral("Longitude")},
                                             {5, QStringLiteral("DTG")}, {28, QStringLiteral("Visit")}};
    for (const auto &[column, title] : turnedOn) ASSERT_TRUE(table.Tree()->header()->isSectionHidden(column)) << title.toStdString();
    int offered = 0;
    Prompt<TFormColumns>([&](TFormColumns &form) {
        QListWidget *list = form.Frame()->List();
        for (int row = 0; row < list->count(); ++row)
            for (const auto &[column, title] : turnedOn)
                if (list->item(row)->text() == title && form.Frame()->SetChecked(row, true)) ++offered;
        return int(QDialog::Accepted);
    });
    QAction *select = nullptr;
    for (QAction *a : table.OptionsMenu()->actions())
        if (a->text() == QStringLiteral("Select columns...")) select = a;
    ASSERT_NE(select, nullptr);
    select->trigger();
    Flush();
    EXPECT_EQ(offered, int(turnedOn.size()));
    QHeaderView *header = table.Tree()->header();
    const QFontMetrics fm(table.Tree()->font());
    for (const auto &[column, title] : turnedOn) {
        SCOPED_TRACE(title.toStdString());
        EXPECT_FALSE(header->isSectionHidden(column));
        EXPECT_GT(header->sectionSize(column), 0);
        int widest = 0;
        for (int i = 0; i < int(table.Rows().size()); ++i)
            if (table.Rows()[size_t(i)].Visible) widest = std::max(widest, fm.horizontalAdvance(table.CellText(i, column)));
        EXPECT_GT(widest, 0);
        EXPECT_GT(header->sectionSize(column), widest + 8);
    }
    EXPECT_TRUE(CutCells(table).isEmpty()) << CutCells(table).join(u'|').toStdString();
    // Wide enough for the panel to show them: the table is scrolled to the new columns.
    table.Tree()->scrollTo(table.Tree()->model()->index(0, 2));
    Screenshot(QStringLiteral("route-table-columns-turned-on"));
}
