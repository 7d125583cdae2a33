// The navigation viewer's own layers, checked on the pixels it draws: the demo waterway
// network in its colour with section and structure clicks, the notices and water reports
// of the object-update data on it with their clicks, the own ship at its position
// with course-up tracking, an alarm zone's tint, hit test and editing, and a notification
// box whose click reports back through the dispatcher.
#include "DemoData.h"
#include "TestSupport.h"

#include <KvLibNav6/KvErrorCodes.h>
#include <KvLibNav6/KvGeodesy.h>
#include <KvLibNav6/KvGraphics.h>
#include <KvLibNav6/KvLib.h>
#include <KvLibNav6/KvNavBoat.h>
#include <KvLibNav6/KvNavEnv.h>
#include <KvLibNav6/KvObjectUpdate.h>
#include <KvLibNav6/KvTracks.h>
#include <KvLibNav6/KvViewer.h>
#include <KvLibNav6/KvWWNetwork.h>
#include <KvLibNav6/KvWaypoints.h>

#include <GeographicLib/Geodesic.hpp>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Frees any NavObject-derived type through ObjectDelete, so Ptr<T> works for every interface the
// tests create.
struct Deleter {
    void operator()(NavObject *o) const { ObjectDelete(o); }
};
template <class T>
using Ptr = std::unique_ptr<T, Deleter>;

constexpr double Deg = M_PI / 180.0;
// Opaque white, used as the viewer's clear colour, so a pixel nothing drew on compares equal to
// it.
constexpr uint32_t Clear = 0xFFFFFFFFu;

// Keeps the QString alive and hands out a TStrWRec pointing into its buffer. The conversion
// rebuilds R on each use, so the record matches the current text. A temporary Rec(...) lives to
// the end of the full expression, which covers the call it is passed to.
struct Rec {
    explicit Rec(QString s) : Text(std::move(s)) {}
    operator const TStrWRec &() {
        R = {int32_t(Text.size()), reinterpret_cast<const char16_t *>(Text.utf16())};
        return R;
    }
    QString Text;
    TStrWRec R;
};

// A null record gives a null QString, so tests can compare the text of a missing name.
QString Text(const TStrWRec *r) { return r ? QString::fromUtf16(r->Text, r->Length) : QString(); }

// 0xAARRGGBB of the bitmap's pixel.
uint32_t PixelAt(IBmp32 *bmp, int x, int y) {
    // Rows hold 4 bytes per pixel in B, G, R, A order, which are shifted into 0xAARRGGBB. Callers
    // must keep x and y inside the bitmap.
    const uint8_t *p = bmp->GetRow(y) + 4 * x;
    return (uint32_t(p[3]) << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
}

TGeoPoint Direct(const TGeoPoint &from, double bearingDeg, double metres) {
    double lat = 0, lon = 0;
    // GeographicLib works in degrees with the azimuth clockwise from north, so the radians are
    // converted on the way in and back on the way out.
    GeographicLib::Geodesic::WGS84().Direct(from.Lat / Deg, from.Lon / Deg, bearingDeg, metres, lat, lon);
    return {lat * Deg, lon * Deg};
}

// Copies each notification the dispatcher delivers, so the tests can inspect them after the call
// that raised them. OfCode keeps only those with the given code, in arrival order.
struct TRecorder {
    std::vector<TNavNotification> Got;
    static void Proc(void *d, TNavNotification *n) { static_cast<TRecorder *>(d)->Got.push_back(*n); }
    std::vector<TNavNotification> OfCode(int32_t code) const {
        std::vector<TNavNotification> out;
        for (const auto &n : Got)
            if (n.Code == code) out.push_back(n);
        return out;
    }
};

void FlushPosted() {
    // Delivers posted events several times over, so events posted while earlier ones are handled
    // also arrive; tests flush before reading Rec.
    for (int i = 0; i < 5; ++i) QCoreApplication::sendPostedEvents();
}

// A navigation viewer of w × h over an environment whose dispatcher is recorded.
struct TRig {
    // Env is declared before Viewer, so the viewer is destroyed first and never outlives the
    // environment it was given.
    Ptr<INavEnv> Env{NavEnvCreate()};
    Ptr<INavViewer> Viewer{NavViewerCreate(nullptr, nullptr, nullptr, 0, nullptr, nullptr, nullptr, nullptr)};
    Ptr<IBmp32> Bitmap;
    TRecorder Rec;
    int W, H;

    TRig(int w, int h, INavBoat *boat = nullptr, IWptDatabase *userDb = nullptr)
        : Bitmap(Bmp32Create(w, h, 1)), W(w), H(h) {
        Env->GetDispatcher()->Subscribe(TRecorder::Proc, &Rec);
        Viewer->SetViewRect(0, 0, w, h);
        Viewer->SetNavObjects(Env.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                              nullptr, nullptr, nullptr, boat, userDb);
        Viewer->SetShowScaleBar(false);
        Viewer->SetShowCompassNeedle(false);
        Viewer->SetClearColor(Clear);
    }
    // Flushes first, so pending notifications reach Rec while it is still subscribed, then
    // unsubscribes before Rec is destroyed.
    ~TRig() {
        FlushPosted();
        Env->GetDispatcher()->Unsubscribe(TRecorder::Proc, &Rec);
    }
    // Puts pos at the view centre at metresPerPixel (Mercator metres).
    void CentreOn(const TGeoPoint &pos) {
        // Zoom100At places pos at the centre pixel; for 400 × 300 that is (200, 150).
        const TDouble2 c{W / 2.0, H / 2.0};
        Viewer->Zoom100At(&pos, &c);
    }
    TDouble2 PixelOf(const TGeoPoint &g) {
        TDouble2 p;
        // Uses the viewer's current calibration, so it must be called after any zoom, centring or
        // tracking change it should reflect.
        Viewer->GetCalibration()->GeoToPixel(p, g);
        return p;
    }
    // Floors to the pixel that contains the point, so (200.7, 150.2) reads pixel (200, 150).
    uint32_t At(const TDouble2 &p) { return PixelAt(Bitmap.get(), int(std::floor(p.X)), int(std::floor(p.Y))); }
    uint32_t At(const TGeoPoint &g) { return At(PixelOf(g)); }
    void Render() { Viewer->Render(Bitmap.get()); }
    void Move(const TDouble2 &p) {
        int32_t err = 0;
        Viewer->MouseMove(0, int(std::floor(p.X)), int(std::floor(p.Y)), err);
        // ASSERT in a void helper only returns from the helper; the caller's test is still marked
        // failed.
        ASSERT_EQ(err, KvErr::Ok);
    }
    void Click(const TDouble2 &p) {
        int32_t err = 0;
        const int x = int(std::floor(p.X)), y = int(std::floor(p.Y));
        // The move comes first so the viewer's hover state is at the spot when the button goes
        // down; each step must report Ok.
        Viewer->MouseMove(0, x, y, err);
        Viewer->MouseDown(ViewerMouseButton::Left, 0, x, y, err);
        ASSERT_EQ(err, KvErr::Ok);
        Viewer->MouseUp(ViewerMouseButton::Left, 0, x, y, err);
        ASSERT_EQ(err, KvErr::Ok);
    }
    // True when a pixel within r of p has exactly the colour.
    bool ColourNear(const TDouble2 &p, int r, uint32_t colour) {
        // Checks the (2r + 1)² pixels around p, skipping any outside the bitmap; r = 1 checks nine
        // pixels. Only an exact colour match counts, so anti-aliased edges do not.
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                const int x = int(std::floor(p.X)) + dx, y = int(std::floor(p.Y)) + dy;
                if (x >= 0 && y >= 0 && x < W && y < H && PixelAt(Bitmap.get(), x, y) == colour) return true;
            }
        return false;
    }
};

// ---- waterway network ----

class ViewerNetwork : public ::testing::Test {
protected:
    // Builds the demo network once for the suite and writes it to a temporary file. If writing
    // fails, File is cleared so every test skips instead of failing on the load.
    static void SetUpTestSuite() {
        Demo = new demo::TNetwork(demo::BuildDemoNetwork());
        File = new QString(QDir(testsupport::MakeTempDir(QStringLiteral("viewer-network"))).filePath("demo.kvwwn"));
        QString error;
        if (!demo::WriteNetwork(*Demo, *File, error)) File->clear();
    }
    static void TearDownTestSuite() {
        delete Demo;
        delete File;
    }
    void SetUp() override {
        // Each test loads its own network from the file, so changes one test makes do not reach
        // the next.
        if (File->isEmpty()) GTEST_SKIP() << "the demo network could not be written";
        // Starts at −1, so a create call that never writes err fails the assertion.
        int32_t err = -1;
        Net.reset(WWNetworkCreateFromFile(Rec(*File), nullptr, err));
        ASSERT_EQ(err, KvErr::Ok);
    }
    // The demo section and the middle of its first segment.
    static const demo::TSection &Section() { return Demo->Sections.at(3); }
    // Takes the arithmetic mean of the first two line points' latitude and longitude, converted to
    // radians, not the geodesic midpoint.
    static TGeoPoint SegmentMiddle(const demo::TSection &s) {
        const demo::TLonLat a = s.Line.at(0), b = s.Line.at(1);
        return {(a.Lat + b.Lat) / 2 * Deg, (a.Lon + b.Lon) / 2 * Deg};
    }

    static demo::TNetwork *Demo;
    static QString *File;
    Ptr<IWWNetwork> Net;
};
demo::TNetwork *ViewerNetwork::Demo = nullptr;
QString *ViewerNetwork::File = nullptr;

TEST_F(ViewerNetwork, SectionsAreDrawnInTheirColourOnlyWhileShown) {
    // Opaque green, so a drawn section pixel equals it exactly at full line width.
    constexpr uint32_t Colour = 0xFF00A000u;
    struct Case {
        const char *name;
        uint32_t flags;
        bool drawn;
    };
    // The second case shows only structures, so the section must be neither drawn nor hit by the
    // mouse.
    const Case cases[] = {{"sections shown", NavViewerNetworkFlag::Sections, true},
                          {"sections hidden", NavViewerNetworkFlag::Structures, false}};
    const TGeoPoint mid = SegmentMiddle(Section());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TRig rig(400, 300);
        rig.Viewer->SetWaterwayNetwork(Net.get());
        rig.Viewer->SetWWSectionColor(Colour);
        rig.Viewer->SetWWSectionMaxWidth(8);
        rig.Viewer->SetNetworkFlags(c.flags);
        rig.CentreOn(mid);
        rig.Viewer->ZoomAt(10.0, nullptr);  // about 1:12 000: full line width
        rig.Render();
        EXPECT_EQ(rig.At(mid) == Colour, c.drawn) << std::hex << rig.At(mid);
        rig.Move(rig.PixelOf(mid));
        IWWSection *hit = rig.Viewer->GetNetworkSectionAtMouse();
        EXPECT_EQ(hit != nullptr, c.drawn);
        EXPECT_EQ(rig.Viewer->GetHoverState08(), c.drawn);
        // Only a drawn section is hit, so the remaining checks apply to the first case.
        if (!hit) continue;
        EXPECT_EQ(Text(hit->GetName()), Section().Name);
        // Half the first segment, measured along the section.
        double half = 0;
        const demo::TLonLat a = Section().Line[0];
        // Geodesic distance from the section's first point to the midpoint, in metres. The
        // viewer's distance along the section under the mouse must match it within 10 m.
        GeographicLib::Geodesic::WGS84().Inverse(a.Lat, a.Lon, mid.Lat / Deg, mid.Lon / Deg, half);
        EXPECT_NEAR(rig.Viewer->GetNetworkDistanceAtMouse(), half, 10.0);
    }
}

TEST_F(ViewerNetwork, ClicksOnStructuresAndSectionsAskForTheirDetails) {
    TRig rig(400, 300);
    rig.Viewer->SetWaterwayNetwork(Net.get());
    rig.Viewer->SetNetworkFlags(NavViewerNetworkFlag::Sections | NavViewerNetworkFlag::Structures);
    IWWStruct *st = Net->GetStruct(0);
    ASSERT_NE(st, nullptr);
    TGeoPoint at;
    // The structure's global position is converted to latitude and longitude, so the view can be
    // centred on it.
    GlobalToGeo2(at, st->GetGlobalPosition(), nullptr);
    rig.CentreOn(at);
    rig.Viewer->ZoomAt(10.0, nullptr);
    rig.Render();

    rig.Click(rig.PixelOf(at));
    ASSERT_GE(rig.Viewer->GetSelectedStructureCount(), 1);
    EXPECT_EQ(rig.Viewer->GetSelectedStructure(0), st);
    // An index equal to the count returns nullptr instead of an out-of-range entry.
    EXPECT_EQ(rig.Viewer->GetSelectedStructure(rig.Viewer->GetSelectedStructureCount()), nullptr);
    FlushPosted();
    auto structs = rig.Rec.OfCode(NavNotify::ShowStructDetails);
    // One click raises exactly one structure-details notification, after the flush.
    ASSERT_EQ(structs.size(), 1u);
    EXPECT_EQ(structs[0].P1, intptr_t(st));

    // The middle of a section away from any structure: section details with the distance.
    const TGeoPoint mid = SegmentMiddle(Section());
    rig.CentreOn(mid);
    rig.Render();
    rig.Click(rig.PixelOf(mid));
    FlushPosted();
    const auto sections = rig.Rec.OfCode(NavNotify::ShowSectionDetails);
    // If the click at the midpoint also selected a structure, the section expectations do not
    // hold, so the test skips instead.
    if (rig.Viewer->GetSelectedStructureCount() > 0) GTEST_SKIP() << "a structure lies at the section's middle";
    ASSERT_EQ(sections.size(), 1u);
    auto *section = reinterpret_cast<IWWSection *>(sections[0].P1);
    EXPECT_EQ(Text(section->GetName()), Section().Name);
    EXPECT_GT(sections[0].Value, 0.0);
    // The section notification's Value must lie strictly between 0 and the section's length.
    EXPECT_LT(sections[0].Value, section->GetLength());
}

// ---- notices and water reports ----

// The demo network with object-update data attached the way the program does it: the
// manager is handed the network. Notice 1001 has no position of its own (the demo network
// names the stretch it holds over), notice 2002 and the first water report have positions,
// notice 4004 stands on a structure, and the second report and notice 3003 have no place.
class ViewerNotices : public ViewerNetwork {
protected:
    void SetUp() override {
        ViewerNetwork::SetUp();
        // A skip in the base SetUp does not stop this override, so it returns before touching Net
        // or Demo.
        if (IsSkipped()) return;
        Free = SegmentMiddle(Section());
        Gauge = SegmentMiddle(Demo->Sections.at(12));
        ASSERT_NE(Net->GetStruct(0), nullptr);
        GlobalToGeo2(OnStruct, Net->GetStruct(0)->GetGlobalPosition(), nullptr);
        const demo::TSectionAttribute *works = nullptr;
        // Finds the notice attribute whose first number is 1001; its stretch start, at From along
        // the section, is where its symbol stands.
        for (const auto &a : Demo->Attributes)
            if (a.Attribute == QLatin1String("notice") && a.Num[0] == 1001) works = &a;
        ASSERT_NE(works, nullptr);
        const demo::TLonLat start = demo::PolylinePoint(Demo->FindSection(works->Section)->Line, works->From);
        WorksStart = {start.Lat * Deg, start.Lon * Deg};
        LoadObjects();
    }
    // A fresh manager with the data, handed the network.
    void LoadObjects() {
        // Writes 17 significant digits, so each double survives the JSON text exactly and the
        // symbols stand on the test's own points.
        auto pos = [](const TGeoPoint &g) {
            return QStringLiteral(R"("position": {"lat": %1, "lon": %2})").arg(g.Lat / Deg, 0, 'g', 17).arg(g.Lon / Deg, 0, 'g', 17);
        };
        const QString doc = QStringLiteral(R"({"format": "marivo-objects", "version": 1,
            "notices": [{"number": 1001, "title": "Works"}, {"number": 2002, "title": "Event", %1},
                        {"number": 3003, "title": "Nowhere"}, {"number": 4004, "title": "At a bridge", %2}],
            "waterReports": [{"title": "Gauge", "object": {"name": "Gauge", "type": 10}, %3},
                             {"title": "Placeless", "object": {"name": "Gauge", "type": 10}}],
            "weatherStations": []})").arg(pos(Free), pos(OnStruct), pos(Gauge));
        const QString file = QDir(testsupport::MakeTempDir(QStringLiteral("viewer-notices"))).filePath("objects.json");
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(doc.toUtf8());
        f.close();
        Objects.reset(NavObjectUpdateManagerCreate(0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr));
        int32_t err = -1;
        Objects->LoadObjectData(Rec(file), err);
        ASSERT_EQ(err, KvErr::Ok);
        ASSERT_EQ(Objects->GetNoticeCount(), 4);
        // The network is attached only after loading and the count check, the way the program
        // hands it over.
        Objects->SetWaterwayNetwork(Net.get());
    }
    // The viewer centred on g at about 1:12 000, drawn.
    void Show(TRig &rig, const TGeoPoint &g, uint32_t flags = NavViewerNetworkFlag::Sections | NavViewerNetworkFlag::Structures) {
        // Sections and structures are both shown unless flags says otherwise; the object event
        // handler records into Events.
        rig.Viewer->SetWaterwayNetwork(Net.get());
        rig.Viewer->SetNetworkFlags(flags);
        rig.Viewer->SetObjectEventHandler(&OnObject, &Events);
        rig.CentreOn(g);
        rig.Viewer->ZoomAt(10.0, nullptr);
        rig.Render();
    }
    // d is the Events vector passed with the handler; each event is copied, so it stays readable
    // after the callback returns.
    static void OnObject(void *d, const TViewerEvent *ev) { static_cast<std::vector<TViewerEvent> *>(d)->push_back(*ev); }

    TGeoPoint Free{}, Gauge{}, OnStruct{}, WorksStart{};
    Ptr<INavObjectUpdateManager> Objects;
    std::vector<TViewerEvent> Events;
};

// Each symbol changes the pixels where its object stands, only while the network's point
// objects (structures) are shown and only while the data that holds the object lives.
TEST_F(ViewerNotices, SymbolsAreDrawnWhereTheirObjectsStand) {
    // Three views per place: with the data, with structures hidden, and with the data destroyed.
    // Within the 9 × 9 = 81 pixels around the place, more than 20 must differ between the first
    // and last. Hidden and destroyed must match exactly, so hiding structures also hides the
    // symbols.
    struct Place {
        const char *name;
        TGeoPoint at;
    };
    const Place places[] = {{"notice at its position", Free}, {"notice where its stretch begins", WorksStart},
                            {"water report", Gauge}};
    for (const Place &pl : places) {
        SCOPED_TRACE(pl.name);
        // The previous iteration destroyed the manager, so each place reloads the data before
        // drawing.
        LoadObjects();
        TRig with(400, 300), hidden(400, 300), without(400, 300);
        Show(with, pl.at);
        Show(hidden, pl.at, NavViewerNetworkFlag::Sections);
        // The same view after the data's owner is gone: nothing left to draw, nothing read.
        Objects->SetWaterwayNetwork(nullptr);
        Ptr<INavObjectUpdateManager> gone(std::move(Objects));
        gone.reset();
        Show(without, pl.at);
        const TDouble2 px = with.PixelOf(pl.at);
        int differ = 0, differHidden = 0;
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx) {
                const TDouble2 q{px.X + dx, px.Y + dy};
                differ += with.At(q) != without.At(q);
                differHidden += hidden.At(q) != without.At(q);
            }
        EXPECT_GT(differ, 20) << "the symbol covers the place";
        EXPECT_EQ(differHidden, 0) << "hidden with the structures";
    }
}

// A click on a symbol raises the object event of its kind with the object; a structure
// under a notice is hit first, and a click beside every symbol raises none.
TEST_F(ViewerNotices, ClicksRaiseTheirObjectEvents) {
    // The expected objects are fetched from the manager before any view exists. A kind of −1 marks
    // the structure case, where the click must reach the structure instead of the notice standing
    // on it.
    struct Case {
        const char *name;
        TGeoPoint *at;
        int32_t kind;
        NavObject *object;
        bool hovered;
    };
    const Case cases[] = {
        {"notice at its position", &Free, ObjectEventKind::Notice, Objects->FindNotice(2002), true},
        {"notice where its stretch begins", &WorksStart, ObjectEventKind::Notice, Objects->FindNotice(1001), true},
        {"water report", &Gauge, ObjectEventKind::WaterReport, Objects->GetWaterReport(0), true},
        {"structure over a notice", &OnStruct, -1, nullptr, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TRig rig(400, 300);
        // Events is cleared only after Show, so the rendering itself may raise events without
        // counting against the click.
        Show(rig, *c.at);
        Events.clear();
        rig.Move(rig.PixelOf(*c.at));
        EXPECT_EQ(rig.Viewer->GetHoverState12(), c.hovered);
        rig.Click(rig.PixelOf(*c.at));
        FlushPosted();
        if (c.kind < 0) {
            // The structure is hit first: no object event, and one structure-details notification.
            EXPECT_TRUE(Events.empty());
            EXPECT_EQ(rig.Rec.OfCode(NavNotify::ShowStructDetails).size(), 1u);
            continue;
        }
        ASSERT_EQ(Events.size(), 1u);
        EXPECT_EQ(Events[0].Kind, c.kind);
        EXPECT_EQ(Events[0].Object, c.object);
        // A symbol click must not also reach the section beneath it.
        EXPECT_TRUE(rig.Rec.OfCode(NavNotify::ShowSectionDetails).empty()) << "the symbol is hit before the section";
        // Twenty pixels off the symbol: no longer this object.
        Events.clear();
        TDouble2 off = rig.PixelOf(*c.at);
        off.Y += 20;
        rig.Click(off);
        // Twenty pixels below, an event may still fire for something else, but never for this
        // object.
        for (const TViewerEvent &ev : Events) EXPECT_NE(ev.Object, c.object);
    }
}

// ---- own ship ----

class ViewerOwnShip : public ::testing::Test {
protected:
    void SetUp() override {
        // The cursor outline closes on its first point and spans ±6 pixels across and ±12 along,
        // so its tip is 12 pixels ahead of the ship.
        const TFloat2 shape[] = {{0, -12}, {4, -6}, {6, 0}, {5, 6}, {3, 12}, {-3, 12}, {-5, 6}, {-6, 0}, {-4, -6}, {0, -12}};
        SetCursorBoat(shape, 10);
        Boat.reset(NavBoatCreate(nullptr, nullptr, nullptr, 0, nullptr, 0, nullptr, 1, 0, 0, 0, nullptr, nullptr,
                                 nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr));
        Boat->SetPosition(Ship);
        // Speed 3 along the course of 90°, the values the course-vector check below relies on.
        const TVector v{3.0f, float(CourseDeg * Deg)};
        Boat->GetState()->SetState(&v, nullptr, nullptr, nullptr, float(CourseDeg * Deg), 0, 0, true, true, 8);
    }
    static constexpr double CourseDeg = 90.0;
    // Magenta, so pixels of the ship and its vector can be told from anything else; the tests
    // expect the ship drawn in this colour.
    static constexpr uint32_t NoFix = 0xFFFF00FFu;
    const TGeoPoint Ship{52.70 * Deg, 5.30 * Deg};
    Ptr<INavBoat> Boat;
};

TEST_F(ViewerOwnShip, LandsOnItsPixelWithItsCourseVector) {
    TRig rig(400, 300, Boat.get());
    rig.Viewer->SetColorGPSNoFix(NoFix);
    rig.Viewer->SetGPSFlags(NavViewerGPSFlag::Cursor | NavViewerGPSFlag::Vectors);
    // Off the centre, so the ship is found where the calibration puts it.
    rig.CentreOn(Direct(Ship, 200.0, 1500.0));
    rig.Render();
    const TDouble2 at = rig.PixelOf(Ship);
    ASSERT_GT(at.X, 20);
    ASSERT_LT(at.X, 380);
    EXPECT_EQ(rig.At(at), NoFix);
    // The course vector runs east: 6 minutes at 3 m/s, well past the 12-pixel symbol.
    const TDouble2 onVector = rig.PixelOf(Direct(Ship, CourseDeg, 3.0 * 360 * 0.8));
    ASSERT_GT(onVector.X - at.X, 14.0);
    EXPECT_TRUE(rig.ColourNear(onVector, 1, NoFix));
    // Nothing of the ship behind it.
    EXPECT_FALSE(rig.ColourNear(rig.PixelOf(Direct(Ship, CourseDeg + 180, 3.0 * 360 * 0.8)), 1, NoFix));
    TGeoPoint target;
    // The tracking target is the ship's position even though tracking was never switched on here.
    ASSERT_TRUE(rig.Viewer->GetTrackingTargetPosition(target));
    EXPECT_NEAR(target.Lat, Ship.Lat, 1e-12);
    EXPECT_NEAR(target.Lon, Ship.Lon, 1e-12);
}

TEST_F(ViewerOwnShip, TrackingPutsTheShipAtTheCursorAndTheCourseUp) {
    struct Case {
        const char *name;
        int32_t mode;
        // Where a point ahead on the course lies from the ship, in pixels (unit direction).
        double aheadX, aheadY;
    };
    // With course up, the eastward course points up the screen (0, −1); with north up, east is +X.
    const Case cases[] = {{"course up", NavViewerTrackingMode::CourseUp, 0.0, -1.0},
                          {"north up", NavViewerTrackingMode::NorthUp, 1.0, 0.0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TRig rig(400, 300, Boat.get());
        rig.Viewer->SetColorGPSNoFix(NoFix);
        rig.Viewer->SetViewRotation(0.3);  // a turned chart, which tracking replaces
        // Cursor position as fractions of the view: 0.5 × 400 = 200 and 0.7 × 300 = 210 are the
        // pixels the ship must land on.
        const TFloat2 cursor{0.5f, 0.7f};
        rig.Viewer->SetTrackingCursorPos(&cursor);
        rig.Viewer->SetTrackingMode(c.mode);
        rig.Viewer->SetTrackingEnabled(true);
        EXPECT_TRUE(rig.Viewer->GetTrackingActive());
        // While tracking, the chart cannot be moved by hand.
        EXPECT_FALSE(rig.Viewer->GetCanMove());
        const TDouble2 at = rig.PixelOf(Ship);
        EXPECT_NEAR(at.X, 200.0, 0.5);
        EXPECT_NEAR(at.Y, 210.0, 0.5);
        const TDouble2 ahead = rig.PixelOf(Direct(Ship, CourseDeg, 500.0));
        const double len = std::hypot(ahead.X - at.X, ahead.Y - at.Y);
        ASSERT_GT(len, 1.0);
        EXPECT_NEAR((ahead.X - at.X) / len, c.aheadX, 0.01);
        EXPECT_NEAR((ahead.Y - at.Y) / len, c.aheadY, 0.01);
        rig.Render();
        EXPECT_EQ(rig.At(at), NoFix);
    }
}

TEST_F(ViewerOwnShip, TrackingFollowsTheShipOnEveryTick) {
    TRig rig(400, 300, Boat.get());
    const TFloat2 cursor{0.5f, 0.5f};
    rig.Viewer->SetTrackingCursorPos(&cursor);
    rig.Viewer->SetTrackingMode(NavViewerTrackingMode::NorthUp);
    rig.Viewer->SetTrackingEnabled(true);
    const TGeoPoint moved = Direct(Ship, 0.0, 800.0);
    Boat->SetPosition(moved);
    // Tracking is expected to recentre on this tick: the ship, moved 800 m north, lands on the
    // cursor at (0.5 × 400, 0.5 × 300) = (200, 150).
    rig.Viewer->UpdateSecond();
    const TDouble2 at = rig.PixelOf(moved);
    EXPECT_NEAR(at.X, 200.0, 0.5);
    EXPECT_NEAR(at.Y, 150.0, 0.5);
    rig.Viewer->SetTrackingEnabled(false);
    EXPECT_FALSE(rig.Viewer->GetTrackingActive());
    // Switching tracking off makes the chart movable again.
    EXPECT_TRUE(rig.Viewer->GetCanMove());
}

TEST_F(ViewerOwnShip, TheTrackBeingRecordedIsDrawnAndPrintedInItsColourAndWidth) {
    constexpr uint32_t Colour = 0xFF00A0FFu;
    // Sailed north, then east to the ship: the check point is on the northward leg, far
    // from the ship's symbol.
    const TGeoPoint start = Direct(Ship, 235.0, 1800.0);
    const TGeoPoint turn = Direct(start, 0.0, 1000.0);
    const TGeoPoint onLeg = Direct(start, 0.0, 500.0);
    Ptr<INavTrack> track(NavTrackCreate1());
    for (const TGeoPoint &g : {start, turn, Ship}) {
        int32_t err = -1;
        track->AddPoint(0.0, TGeoPoint3{g.Lat, g.Lon, 0.0}, err);
        ASSERT_EQ(err, KvErr::Ok);
    }
    track->SetColor(Colour);

    struct Case {
        const char *name;
        bool showActive;
        float trackWidth;  // from the track settings; not positive: the viewer's width
        bool onLine, besideLine;
    };
    // At width 7 the line covers the pixel 2 to the side. Without a width of its own the track
    // uses the viewer's 3, whose half width of 1.5 leaves that pixel uncoloured. Hidden, neither
    // pixel is coloured.
    const Case cases[] = {{"in the width of the track settings", true, 7.0f, true, true},
                          {"without a width of its own: the viewer's", true, -1.0f, true, false},
                          {"current track hidden", false, 7.0f, false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TRig rig(400, 300, Boat.get());
        rig.Viewer->SetTrackLineWidth(3);
        rig.Viewer->SetShowTrackActive(c.showActive);
        rig.CentreOn(Direct(Ship, 235.0, 900.0));
        INavActiveTrackSource *source = rig.Viewer->GetActiveTrackSource();
        ASSERT_NE(source, nullptr);
        // Before the boat has a track, the source reports none and nothing is drawn on the leg.
        EXPECT_FALSE(source->HasTrack());
        rig.Render();
        EXPECT_EQ(rig.At(onLeg), Clear) << "nothing recorded yet";

        Boat->AttachTrack(track.get());
        track->SetWidth(c.trackWidth);
        // The source follows the boat's attached track without any call on the viewer.
        EXPECT_TRUE(source->HasTrack());
        EXPECT_EQ(source->GetTrack(), track.get());
        rig.Render();
        const TDouble2 at = rig.PixelOf(onLeg);
        const TDouble2 beside{at.X + 2.0, at.Y};
        EXPECT_EQ(rig.At(at) == Colour, c.onLine) << std::hex << rig.At(at);
        EXPECT_EQ(rig.At(beside) == Colour, c.besideLine) << std::hex << rig.At(beside);
        if (c.showActive && c.trackWidth > 0) {
            // Saves the drawn view as a PNG under the build directory; only the first case does.
            const QString dir = QStringLiteral(MARIVO_BINARY_DIR "/test-output");
            QDir().mkpath(dir);
            QImage shot(rig.W, rig.H, QImage::Format_ARGB32);
            // Copies W × 4 bytes per row, matching the bitmap's pixel layout to Format_ARGB32.
            for (int y = 0; y < rig.H; ++y) std::memcpy(shot.scanLine(y), rig.Bitmap->GetRow(y), size_t(rig.W) * 4);
            EXPECT_TRUE(shot.save(dir + "/viewer-active-track.png"));
        }

        // The print draws the same overlay onto the printer's page.
        QImage page(rig.W, rig.H, QImage::Format_ARGB32);
        page.fill(Qt::white);
        {
            QPainter painter(&page);
            rig.Viewer->PrintOverlays(&painter, rig.Viewer->GetCalibration(), false, true, false);
        }
        // QRgb is 0xAARRGGBB, the same layout as PixelAt, so it compares with Colour directly.
        const QRgb printed = page.pixel(int(std::floor(at.X)), int(std::floor(at.Y)));
        EXPECT_EQ(printed == Colour, c.onLine) << std::hex << printed;

        // Detaching empties the source, so the next case starts without a track.
        Boat->AttachTrack(nullptr);
        EXPECT_FALSE(source->HasTrack());
    }
}

// ---- alarm zones ----

// Zones are made the way the user makes them: clicks in alarm-zone mode on an empty spot
// start one in the user database, further clicks add its corners.
class ViewerAlarmZone : public ::testing::Test {
protected:
    void SetUp() override {
        int32_t err = -1;
        Manager.reset(WptManagerCreate(nullptr, nullptr, 0, 15.5f, 15.5f, Rec(QStringLiteral("DejaVu Sans")), 10.0f, 0,
                                       0xFF000000u, 8.0f, 1, 0xFF0000FFu, 8.0f, 2, 0xFF00FF00u, 5, nullptr, false,
                                       nullptr, nullptr, nullptr, nullptr, err));
        ASSERT_EQ(err, KvErr::Ok);
        Db = Manager->NewDatabase(Rec(QStringLiteral("Zones")));
        ASSERT_NE(Db, nullptr);
        Rig = std::make_unique<TRig>(300, 300, nullptr, Db);
        Rig->Viewer->SetPolygonList(List.get());
        Rig->Viewer->SetColorAlarmzoneInside(0x8000FF00u);
        Rig->Viewer->SetColorAlarmzoneOutside(0xFFFF0000u);
        Rig->CentreOn(Centre);
        // The mouse is 2500 m east, clear of the zone to come, because entering edit mode takes up
        // the zone under the mouse; with none there, nothing is edited yet.
        Rig->Move(Rig->PixelOf(Direct(Centre, 90.0, 2500.0)));
        Rig->Viewer->SetEditMode(NavViewerEditMode::AlarmZones);
        ASSERT_EQ(Rig->Viewer->GetEditAlarmZone(), nullptr);
        // Four clicks at 700 m toward NE, SE, SW and NW: the first on an empty spot starts the
        // zone in the user database, and the rest add its corners.
        for (double bearing : {45.0, 135.0, 225.0, 315.0}) Rig->Click(Rig->PixelOf(Corner(bearing)));
        ASSERT_EQ(Db->GetPolygonCount(), 1);
        Zone = Db->GetPolygon(0);
        ASSERT_EQ(Rig->Viewer->GetEditAlarmZone(), Zone);
        // The last clicked corner, at 315°, is the selected one; other tests compare against it.
        LastCorner = Rig->Viewer->GetSelectedAlarmZonePoint();
        EXPECT_NE(LastCorner, nullptr);
        EXPECT_TRUE(Zone->IsComplete());
        // Leaving edit mode drops the edited zone, which the next test checks.
        Rig->Viewer->SetEditMode(NavViewerEditMode::None);
    }
    TGeoPoint Corner(double bearing) const { return Direct(Centre, bearing, 700.0); }

    const TGeoPoint Centre{52.60 * Deg, 5.10 * Deg};
    Ptr<IWptManager> Manager;
    IWptDatabase *Db = nullptr;
    IWptPolygon *Zone = nullptr;
    NavObject *LastCorner = nullptr;
    Ptr<IWptPolygonList> List{WptPolygonListCreate(0)};
    std::unique_ptr<TRig> Rig;
};

TEST_F(ViewerAlarmZone, InsideIsTintedAndTheMouseInsideHitsIt) {
    TRig &rig = *Rig;
    EXPECT_EQ(List->GetCount(), 1);
    EXPECT_EQ(rig.Viewer->GetEditAlarmZone(), nullptr);
    rig.Render();
    // The inside colour 0x8000FF00 is half-alpha green over white: green stays near 0xFF and red
    // falls to about 0x80, which the two checks bound.
    const uint32_t inside = rig.At(Centre);
    EXPECT_NE(inside, Clear);
    EXPECT_GT((inside >> 8) & 0xFF, 0xF0u) << std::hex << inside;  // green kept
    EXPECT_LT((inside >> 16) & 0xFF, 0xA0u) << std::hex << inside;  // red halved by the tint
    const TGeoPoint away = Direct(Centre, 90.0, 2500.0);
    EXPECT_EQ(rig.At(away), Clear);

    struct Case {
        const char *name;
        TGeoPoint where;
        bool hit;
    };
    // Corners lie 700 m out, so 600 m toward 45° is still inside, and 2500 m east is outside.
    const Case cases[] = {{"centre", Centre, true},
                          {"near a corner inside", Direct(Centre, 45.0, 600.0), true},
                          {"outside", away, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        rig.Move(rig.PixelOf(c.where));
        EXPECT_EQ(rig.Viewer->GetAlarmZoneAtMouse(), c.hit ? Zone : nullptr);
        EXPECT_EQ(rig.Viewer->GetHoverState07(), c.hit);
    }
}

TEST_F(ViewerAlarmZone, EditingTakesUpTheZoneUnderTheMouseAndSelectsCorners) {
    TRig &rig = *Rig;
    // With the mouse inside, entering edit mode takes up this zone, with no corner selected.
    rig.Move(rig.PixelOf(Centre));
    rig.Viewer->SetEditMode(NavViewerEditMode::AlarmZones);
    ASSERT_EQ(rig.Viewer->GetEditAlarmZone(), Zone);
    EXPECT_EQ(rig.Viewer->GetSelectedAlarmZonePoint(), nullptr);

    // Clicking an existing corner selects it instead of adding one: 135° is the second corner
    // created, and 315° is the last.
    rig.Click(rig.PixelOf(Corner(135.0)));
    NavObject *second = rig.Viewer->GetSelectedAlarmZonePoint();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, LastCorner);
    rig.Click(rig.PixelOf(Corner(315.0)));
    EXPECT_EQ(rig.Viewer->GetSelectedAlarmZonePoint(), LastCorner);
    // A click away from the corners adds one, which becomes the selected corner.
    rig.Click(rig.PixelOf(Direct(Centre, 0.0, 1200.0)));
    NavObject *added = rig.Viewer->GetSelectedAlarmZonePoint();
    EXPECT_NE(added, nullptr);
    EXPECT_NE(added, LastCorner);
    EXPECT_EQ(Db->GetPolygonCount(), 1);
    FlushPosted();
    EXPECT_FALSE(rig.Rec.OfCode(NavNotify::VisiblePolygonsChanged).empty());

    // A zone deleted behind the viewer's back is no longer the edited one.
    int32_t err = -1;
    // The zone is removed from the list, then deleted from its database; the viewer must drop both
    // the edited zone and its selected corner.
    List->Remove(Zone);
    Zone->DeleteFromDatabase(err);
    ASSERT_EQ(err, KvErr::Ok);
    EXPECT_EQ(rig.Viewer->GetEditAlarmZone(), nullptr);
    EXPECT_EQ(rig.Viewer->GetSelectedAlarmZonePoint(), nullptr);
    rig.Render();
    // After the deletion, nothing of the zone is drawn.
    EXPECT_EQ(rig.At(Centre), Clear);
}

// ---- notifications ----

TEST(ViewerNotifications, AnAlarmBoxIsDrawnAndItsClickReportsBack) {
    // The centre uses the rig's environment, so its reports reach the recorder.
    TRig rig(400, 300);
    Ptr<INavNotificationCenter> centre(NavNotificationCenterCreate());
    Ptr<INavPredictedTime> time(NavPredictedTimeCreate(nullptr));
    centre->SetResources(rig.Env.get(), nullptr, nullptr, time.get());
    rig.Viewer->SetNotificationCenter(centre.get());
    // Inside the box's padding: the top box starts 10 pixels from the top, centred.
    const TDouble2 inBox{13.5, 16.5};
    rig.Render();
    // With no notification shown, the box area is still clear.
    EXPECT_EQ(rig.At(inBox), Clear);

    centre->Show(NavUserNotify::CrossTrackAlarm, Rec(QString()));
    // The box appears only after the viewer's per-second update; the render alone does not show
    // it.
    rig.Viewer->UpdateSecond();
    rig.Render();
    const uint32_t box = rig.At(inBox);
    // A red box: red above 0xC0 and green below 0x50.
    EXPECT_GT((box >> 16) & 0xFF, 0xC0u) << std::hex << box;
    EXPECT_LT((box >> 8) & 0xFF, 0x50u) << std::hex << box;
    rig.Move(inBox);
    EXPECT_TRUE(rig.Viewer->GetHoverState10());

    rig.Click(inBox);
    // The report reaches the dispatcher only after the centre's tick and the flush.
    TLoopRecord tick;
    tick.ElapsedSec = 1.0f;
    centre->Tick(tick);
    FlushPosted();
    const auto reports = rig.Rec.OfCode(NavNotify::UserNotificationReport);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].P2, NavUserNotify::CrossTrackAlarm);
    EXPECT_EQ(reports[0].P3, 0);  // the alarm's sound went off
    // A click beside the boxes reports nothing more.
    rig.Click(TDouble2{200.5, 290.5});
    centre->Tick(tick);
    FlushPosted();
    EXPECT_EQ(rig.Rec.OfCode(NavNotify::UserNotificationReport).size(), 1u);
}

}  // namespace

// ---- what the chart keeps ----

// The chart's selected route point, route and waypoint freed by their database, whoever asks
// it to: the chart selects nothing of them afterwards, so its next key or menu finds nothing.
class LifetimeViewerSelection : public ViewerAlarmZone {};

TEST_F(LifetimeViewerSelection, FreedObjectsAreNoLongerSelected) {
    // Reuses the alarm-zone fixture for its database and rig; the route and waypoint are made in
    // the same user database.
    TRig &rig = *Rig;
    IWptRoute *route = Db->NewRoute(45000.0);
    ASSERT_NE(route, nullptr);
    int32_t err = -1;
    // Three route points 400 m north, east and south of the centre, with the waypoint 400 m west.
    for (double bearing : {0.0, 90.0, 180.0}) {
        const TGeoPoint p = Direct(Centre, bearing, 400.0);
        route->AddPointAtPosition(TRoutePosition{p.Lat, p.Lon, 0.0}, err);
        ASSERT_EQ(err, KvErr::Ok);
    }
    const TGeoPoint at = Direct(Centre, 270.0, 400.0);
    IWptWaypoint *waypoint = Db->NewWaypoint(nullptr, TGeoPoint3{at.Lat, at.Lon, 0.0}, nullptr);
    ASSERT_NE(waypoint, nullptr);
    rig.Viewer->SetSelectedRoute(route);
    rig.Viewer->SetSelectedRoutePoint(route->GetPoint(1));
    rig.Viewer->SetSelectedWaypoint(waypoint);
    rig.Render();

    // Deleting the selected point frees it, so the viewer's point selection must clear while the
    // unaffected waypoint stays selected.
    route->DeletePoint(route->GetPoint(1), err);
    ASSERT_EQ(err, KvErr::Ok);
    EXPECT_EQ(rig.Viewer->GetSelectedRoutePoint(), nullptr);
    EXPECT_EQ(rig.Viewer->GetSelectedWaypoint(), waypoint) << "what was not freed stays selected";
    waypoint->DeleteFromDatabase(err);
    EXPECT_EQ(rig.Viewer->GetSelectedWaypoint(), nullptr);
    // Point 0 is selected again so that deleting the whole route shows its points are deselected
    // along with it.
    rig.Viewer->SetSelectedRoutePoint(route->GetPoint(0));
    route->DeleteFromDatabase(err);
    EXPECT_EQ(rig.Viewer->GetSelectedRoutePoint(), nullptr) << "the route's points went with it";
    // Rendering after the deletions must not use any of the freed objects.
    rig.Render();
}
