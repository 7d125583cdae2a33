// The four waterway lines on the demo network: details clicks, route-point and stop texts,
// pictures read once, and the block's picture day and night.
#include "NavInfoWWFakes.h"
#include "NavInfoWWFixture.h"

#include "base/graphics/KvNightScreen.h"
#include "chartview/FraNavInfoWWTexts.h"
#include "navenv/KvWWNetwork.h"
#include "navenv/MarivoColors.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace navinfotest;

namespace {

// One recorded call of the details event. The fields follow the event's nine parameters in order,
// and the defaulted == compares every field, so a test can check a whole log against the calls it
// expects in a single comparison.
struct TRaised {
    IWWSection *Section;
    IWWStruct *Structure;
    bool Flag1, Flag2;
    int32_t Value1;
    IWptWaypoint *Waypoint;
    int32_t Value2, Value3;
    bool Flag3;
    bool operator==(const TRaised &) const = default;
};

// Returns a handler that appends each call, with all of its arguments, to log. The lambda captures
// log by reference, so log must stay alive for as long as the handler can still be raised.
TNavInfoDetailsEvent Recorder(std::vector<TRaised> &log) {
    return [&log](IWWSection *a, IWWStruct *b, bool c, bool d, int32_t e, IWptWaypoint *f, int32_t g,
                  int32_t h, bool i) { log.push_back({a, b, c, d, e, f, g, h, i}); };
}

}  // namespace

class NavInfoWWLines : public NavInfoWWFixture {
protected:
    // A linear search of the network's structures by name. The first match in network order wins,
    // and nullptr means no structure has that name.
    IWWStruct *Struct(const QString &name) {
        for (int32_t i = 0; i < Env->WaterwayNetwork->GetStructCount(); ++i)
            if (WWStructGetName(Env->WaterwayNetwork->GetStruct(i)) == name) return Env->WaterwayNetwork->GetStruct(i);
        return nullptr;
    }
    // A structure of the demo network without pictures.
    IWWStruct *PlainStruct() {
        for (int32_t i = 0; i < Env->WaterwayNetwork->GetStructCount(); ++i) {
            IWWStruct *s = Env->WaterwayNetwork->GetStruct(i);
            QStringList images;
            WWStructGetImages(s, images);
            // Besides having no pictures, the structure must be a lock. The first such structure
            // in network order is returned, and nullptr if there is none.
            if (images.isEmpty() && s->GetKind() == WWStructKind::Lock) return s;
        }
        return nullptr;
    }
    // Each line gets its own slot widget as a child of Host, so Qt frees it with Host. The
    // 104-pixel height is the one a structure line adds to the block's height sums.
    QWidget *NewSlot() {
        auto *slot = new QWidget(Host.get());
        slot->resize(420, 104);
        return slot;
    }
    // Each call creates a new waypoint in the user database. The tests use it as the marina of
    // marina lines.
    IWptWaypoint *UserWaypoint() {
        return Env->UserDatabase->NewWaypoint(nullptr, {0.9, 0.08, 0.0}, nullptr);
    }
};

TEST_F(NavInfoWWLines, DetailsClicks) {
    IWWStruct *pictured = Struct(QStringLiteral("Harbour Bridge"));
    IWWStruct *plain = PlainStruct();
    ASSERT_TRUE(pictured && plain);
    IWptWaypoint *marina = UserWaypoint();
    ASSERT_TRUE(marina);
    Host->show();
    struct TCase {
        const char *What;
        IWWStruct *Structure;  // for a structure line
        IWptWaypoint *Marina;  // for a marina line
        bool Handler;
        std::vector<TRaised> Expected;
    };
    // A click with a handler set records exactly one call. That call carries the structure or the
    // marina in its own argument, with every other field fixed. With no handler, or with no
    // structure on the line, the click records nothing.
    const std::vector<TCase> cases = {
        {"structure picture", pictured, nullptr, true, {{nullptr, pictured, true, true, 0, nullptr, 0, 0, false}}},
        {"default symbol", plain, nullptr, true, {{nullptr, plain, true, true, 0, nullptr, 0, 0, false}}},
        {"empty structure line", nullptr, nullptr, true, {}},
        {"structure without handler", pictured, nullptr, false, {}},
        {"marina", nullptr, marina, true, {{nullptr, nullptr, true, true, 0, marina, 0, 0, false}}},
        {"marina without handler", nullptr, marina, false, {}},
    };
    for (const TCase &c : cases) {
        std::vector<TRaised> log;
        // A case builds a marina line if it has a marina or if its name begins with "marina".
        // Every other case builds a structure line.
        if (c.Marina || std::string(c.What).starts_with("marina")) {
            auto *line = new TFrameNavInfoWWMarina(NewSlot(), *Env);
            if (c.Handler) line->SetDetailsEvent(Recorder(log));
            line->SetMarina(c.Marina, 120.0);
            EXPECT_TRUE(line->PanelShown()) << c.What;
            QTest::mouseClick(line->MarinaImage(), Qt::LeftButton);
            EXPECT_EQ(line->MarinaImage()->toolTip(), "Click for more information");
        } else {
            auto *line = new TFrameNavInfoWWStruct(NewSlot(), *Env);
            if (c.Handler) line->SetDetailsEvent(Recorder(log));
            line->SetStructure(c.Structure, 120.0);
            // A structure without pictures is clicked on its default-symbol box, and every other
            // case on its picture box. The empty line also uses the picture box, and both boxes
            // must carry the tooltip.
            QWidget *box = c.Structure == plain ? line->DefaultBox() : line->PictureBox();
            EXPECT_EQ(box->toolTip(), "Click for more information");
            QTest::mouseClick(box, Qt::LeftButton);
        }
        // A fresh log per case means an expected empty vector proves the click raised nothing.
        EXPECT_EQ(log, c.Expected) << c.What;
    }
}

TEST_F(NavInfoWWLines, StructureLineTextsAndPicturesReadOnce) {
    IWWStruct *bridge = Struct(QStringLiteral("Harbour Bridge"));
    ASSERT_TRUE(bridge);
    auto *line = new TFrameNavInfoWWStruct(NewSlot(), *Env);
    // PictureLoads is a static counter that earlier lines also raised, so only the difference from
    // this value is checked.
    const int loads = TFrameNavInfoWWStruct::PictureLoads();
    line->SetStructure(bridge, 1234.0);
    EXPECT_EQ(line->NameText(), "Harbour Bridge");
    // The info text must match what the shared clearance-text function produces for the same
    // structure and units. The next check makes sure that text is not empty.
    EXPECT_EQ(line->InfoText(), WWClearanceText(bridge, 0, Env->UnitDistanceSmall, LocaleFormatSettings()));
    EXPECT_FALSE(line->InfoText().isEmpty());
    EXPECT_EQ(line->VHFChannel(), WWStructGetVHFChannel(bridge));
    // The picture is looked up in the directory of the network file, under the file name the
    // network gives.
    const QString beside = QFileInfo(Env->WaterwayNetworkFile).absolutePath() + "/harbour-bridge.jpg";
    EXPECT_EQ(line->PictureFile(), beside);
    EXPECT_FALSE(line->Picture().isNull()) << "the demo data writes the picture its network names";
    for (int i = 0; i < 5; ++i) line->SetStructure(bridge, 1200.0 - i);
    // Six SetStructure calls with the same structure and only the distance changing must read the
    // file exactly once.
    EXPECT_EQ(TFrameNavInfoWWStruct::PictureLoads(), loads + 1) << "one read per name, not per refresh";
    EXPECT_EQ(line->DistanceText().isEmpty(), false);

    // Setting a null structure clears the line: nothing is shown, and the name and picture path
    // are emptied.
    line->SetStructure(nullptr, 0.0);
    EXPECT_FALSE(line->ShowsSomething());
    EXPECT_TRUE(line->NameText().isEmpty());
    EXPECT_TRUE(line->PictureFile().isEmpty());

    // An unreadable picture leaves the picture empty and says nothing.
    QFile damaged(beside);
    // The picture file is overwritten in place with bytes that are no image. A new line then
    // resolves the same path, yet gets a null picture, and the fixture's Messages list stays
    // empty.
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("not a picture");
    damaged.close();
    auto *other = new TFrameNavInfoWWStruct(NewSlot(), *Env);
    other->SetStructure(bridge, 10.0);
    EXPECT_EQ(other->PictureFile(), beside);
    EXPECT_TRUE(other->Picture().isNull());
    EXPECT_TRUE(Messages.isEmpty());
}

// The badge prints "VHF" above the channel itself, so the network's channel text is the
// bare channel: a text that repeats "VHF" would read "VHF / VHF 18" on the badge.
TEST_F(NavInfoWWLines, VHFBadgeShowsTheBareChannel) {
    struct Case { QString Structure, Channel; };
    // Each structure's channel must be digits only, without a "VHF" prefix.
    const Case cases[] = {
        {QStringLiteral("Harbour Bridge"), QStringLiteral("18")},
        {QStringLiteral("Kessel Lock"), QStringLiteral("22")},
        {QStringLiteral("Saltmere Sea Lock"), QStringLiteral("22")},
    };
    for (const Case &c : cases) {
        IWWStruct *s = Struct(c.Structure);
        ASSERT_TRUE(s) << c.Structure.toStdString();
        auto *line = new TFrameNavInfoWWStruct(NewSlot(), *Env);
        line->SetStructure(s, 500.0);
        EXPECT_EQ(line->VHFChannel(), c.Channel) << c.Structure.toStdString();
    }
}

TEST_F(NavInfoWWLines, RoutePointAndStopTexts) {
    IWptRoute *route = NetworkRoute(3);
    ASSERT_EQ(route->GetPointCount(), 3);
    // Times are in days, so 0.05 of a day is 72 minutes after arrival and 0.1 is 144 minutes.
    TFakeTimePoint arrive(45444.5), leave(45444.5 + 0.05), later(45444.5 + 0.1);
    struct TCase {
        int32_t Index;
        std::u16string Name;
        IWptRouteTimePoint *Arrival, *Departure;
        QString Title, Info;
    };
    const QString a = TimePointText(45444.5), d = TimePointText(45444.5 + 0.05);
    // The title is "WP" followed by Index+1, and the name follows a colon unless it equals that
    // number ("2" at index 1 gives "WP 2"). Index 2 is the last of the three points, so it adds
    // "(Destination)". Equal arrival and departure print only "A:", and so does a missing
    // departure. A missing arrival empties the info text even when a departure is set.
    const std::vector<TCase> cases = {
        {2, u"Dunmeer", &arrive, &leave, "WP 3: Dunmeer (Destination)", "A: " + a + ", D: " + d},
        {1, u"2", &arrive, &arrive, "WP 2", "A: " + a},
        {0, u"Saltmere", &arrive, nullptr, "WP 1: Saltmere", "A: " + a},
        {1, u"Via", nullptr, &leave, "WP 2: Via", ""},
    };
    auto *line = new TFrameNavInfoWWRoutePoint(NewSlot(), *Env);
    // One line is reused for every case, so each SetRoutePoint must fully replace the texts of the
    // case before.
    for (const TCase &c : cases) {
        TFakePlanPoint p;
        p.Index = c.Index;
        p.Name = c.Name;
        p.Arrival = c.Arrival;
        p.Departure = c.Departure;
        line->SetRoutePoint(&p, route, 300.0);
        EXPECT_EQ(line->TitleText(), c.Title);
        EXPECT_EQ(line->InfoText(), c.Info) << c.Title.toStdString();
        EXPECT_TRUE(line->PanelShown());
    }
    // A stop never keeps the moments the line showed before, and shows a new departure.
    EXPECT_TRUE(line->SetStop(&arrive, &arrive, 50.0, route));
    EXPECT_EQ(line->TitleText(), "Sailing times stop");
    EXPECT_EQ(line->InfoText(), "A: " + a);
    EXPECT_TRUE(line->SetStop(&arrive, &later, 50.0, route));
    EXPECT_EQ(line->InfoText(), "A: " + a + ", D: " + TimePointText(45444.5 + 0.1));
    // SetStop returns true only when the shown texts change. Here the moments are the same and
    // only the distance differs (40 instead of 50), so it returns false.
    EXPECT_FALSE(line->SetStop(&arrive, &later, 40.0, route)) << "nothing new";
    // A cleared line that shows a stop again reports it, so that the block lays it out.
    line->SetRoutePoint(nullptr, nullptr, 0.0);
    EXPECT_FALSE(line->ShowsSomething());
    EXPECT_FALSE(line->PanelShown());
    // After a clear, the same stop as before counts as new again.
    EXPECT_TRUE(line->SetStop(&arrive, &later, 40.0, route));
    EXPECT_TRUE(line->ShowsSomething());
}

TEST_F(NavInfoWWLines, ScreenshotDayAndNight) {
    StartRun();
    IWWStruct *pictured = Struct(QStringLiteral("Harbour Bridge"));
    IWWStruct *plain = PlainStruct();
    ASSERT_TRUE(pictured && plain);
    TFakeStructPassage bridgePass, lockPass;
    bridgePass.Struct = pictured;
    lockPass.Struct = plain;
    TFakePeriod period;
    bridgePass.Operation.OperatingPeriod = &period;
    // Times are in days: the passage starts 65 minutes after the base time and lasts 25 minutes.
    bridgePass.Start = 45444.5 + 65.0 / 1440;
    bridgePass.End = bridgePass.Start + 25.0 / 1440;
    TFakeRouteObject bridgeObj, lockObj, turn, marinaObj;
    bridgeObj.Kind = WptRouteObjectKind::Structure;
    bridgeObj.Passage = &bridgePass;
    // Values[0] is the route distance of the object. With the block at route distance 100, the
    // bridge lies 750 ahead.
    bridgeObj.Values[0] = 850;
    bridgeObj.Values[3] = 45444.5 + 10.0 / 1440;
    turn.Kind = WptRouteObjectKind::Turn;
    // 1.2 radians is well beyond the pi/8 limit under which turns get no line, so this turn is
    // shown.
    turn.Angle = 1.2f;
    turn.Values[0] = 1900;
    lockObj.Kind = WptRouteObjectKind::Structure;
    lockObj.Passage = &lockPass;
    lockObj.Values[0] = 3200;
    marinaObj.Kind = WptRouteObjectKind::Marina;
    IWptWaypoint *marina = UserWaypoint();
    int32_t err = 0;
    marina->SetName(testsupport::Rec(QStringLiteral("Dunmeer Marina")), err);
    marinaObj.Waypoint = marina;
    marinaObj.Values[0] = 5400;
    TFakeObjectList list;
    list.Items = {&bridgeObj, &turn, &lockObj, &marinaObj};

    // The shared colours follow night mode as the program registers them at start.
    RegisterPaletteColors(NightScreen());
    TFrameNavInfoWW &block = MakeBlock();
    block.SetIndicationCount(4);
    block.ShowRouteObjects(nullptr, &list, 45444.5, 100.0, 0);
    ASSERT_EQ(ShownLines().size(), 4u);
    // The sum is the header (27), two structure lines (104 each) for the bridge and the lock, and
    // two 48-pixel lines for the turn and the marina.
    EXPECT_EQ(Panel->height(), 27 + 104 + 48 + 104 + 48);
    // Host takes the panel's full height so the grab holds every line.
    Host->resize(420, Panel->height());
    QApplication::processEvents();
    const QImage day = Host->grab().toImage();
    shelltest::SaveScreenshot(day, QStringLiteral("navinfo-ww-day"));
    NightScreen()->SetActive(true);
    QApplication::processEvents();
    const QImage night = Host->grab().toImage();
    shelltest::SaveScreenshot(night, QStringLiteral("navinfo-ww-night"));
    // Night mode is switched off and the colours are unregistered before any check, so the
    // following tests start with day colours.
    NightScreen()->SetActive(false);
    UnregisterPaletteColors(NightScreen());
    EXPECT_NE(day, night);

    // The event given to the block reaches the lines it holds already.
    std::vector<TRaised> log;
    block.SetDetailsEvent(Recorder(log));
    // Slot 14 holds the nearest object, the bridge. Its line was created before SetDetailsEvent
    // was called.
    auto *nearest = dynamic_cast<TFrameNavInfoWWStruct *>(block.Line(14));
    ASSERT_TRUE(nearest);
    QTest::mouseClick(nearest->PictureBox(), Qt::LeftButton);
    EXPECT_EQ(log, (std::vector<TRaised>{{nullptr, pictured, true, true, 0, nullptr, 0, 0, false}}));
}
