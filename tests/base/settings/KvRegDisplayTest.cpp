// Display units, track defaults and the five visibility lists against the real settings
// store.
#include "WaypointMocks.h"

#include "base/kvlib/KvErrors.h"
#include "base/registry/KvRegistry.h"
#include "base/settings/KvRegDisplay.h"
#include "base/strings/KvStrUtils.h"

#include <KvLibNav6/KvUnits.h>

#include <QDir>
#include <QFile>
#include <functional>
#include <memory>

using namespace settingstest;
using ::testing::_;
using ::testing::NiceMock;
using ::testing::Return;

namespace {

// Unit values are stored under the "Locale" key of the product root.
constexpr int32_t Root = AppRegRoot::Product;
const QString KeyLocale = QStringLiteral("Locale");

// Adds nothing to SettingsStoreTest; the store and its clean-up come from there.
class DisplaySettings : public SettingsStoreTest {};

// One unit setting: the value name, its reader and writer, the unit codes indexed by the stored
// integer, and the code read when the stored integer is outside that list.
struct UnitValue {
    const char *name;
    const char16_t *valueName;
    std::function<int32_t()> read;
    std::function<void(int32_t)> write;
    std::vector<int32_t> codes;  // in stored order
    // For example, DistanceLarge maps stored 0..2 to Kilometre, StatuteMile and NauticalMile, and
    // any other stored integer reads as NauticalMile. With nothing stored, codes[0] is expected
    // instead.
    int32_t fallback;
};

std::vector<UnitValue> UnitValues() {
    using namespace KvUnit;
    return {
        {"RegWriteUnitDistanceLarge", u"DistanceLarge", RegReadUnitDistanceLarge,
         RegWriteUnitDistanceLarge, {Kilometre, StatuteMile, NauticalMile}, NauticalMile},
        {"RegWriteUnitDistanceSmall", u"DistanceSmall", RegReadUnitDistanceSmall,
         RegWriteUnitDistanceSmall, {Metre, Foot, Yard}, Metre},
        {"RegWriteUnitDepth", u"Depth", RegReadUnitDepth, RegWriteUnitDepth, {Metre, Foot}, Metre},
        {"RegWriteUnitSpeed", u"Speed", RegReadUnitSpeed, RegWriteUnitSpeed,
         {KilometrePerHour, Knot, MilePerHour, MetrePerSecond}, Knot},
        {"RegWriteUnitTemperature", u"Temperature", RegReadUnitTemperature,
         RegWriteUnitTemperature, {Celsius, Fahrenheit}, Celsius},
        {"RegWriteUnitVolume", u"Volume", RegReadUnitVolume, RegWriteUnitVolume,
         {Litre, USGallon}, Litre},
    };
}

// An object of a waypoint database with a GUID of its own.
template <class Mock>
std::unique_ptr<NiceMock<Mock>> WithGUID(const TGUID &guid) {
    // NiceMock keeps the calls that a test does not set up free of warnings.
    auto m = std::make_unique<NiceMock<Mock>>();
    // The GUID lives in a shared_ptr captured by the default action, so the pointer GetGUID
    // returns stays valid for as long as the mock does.
    auto held = std::make_shared<TGUID>(guid);
    ON_CALL(*m, GetGUID()).WillByDefault([held] { return held.get(); });
    return m;
}

}  // namespace

// Stored integers from -2 to 7 cover negatives, every index and values past the list. For example,
// Depth with 2 stored is past {Metre, Foot} and reads Metre, while nothing stored reads codes[0].
TEST_F(DisplaySettings, StoredUnitsReadAsCodesWithFallbacks) {
    for (const UnitValue &u : UnitValues()) {
        SCOPED_TRACE(u.name);
        EXPECT_EQ(u.read(), u.codes[0]) << "nothing stored";
        for (int32_t stored = -2; stored < 8; ++stored) {
            SCOPED_TRACE(stored);
            int32_t error = 0;
            RegWriteInteger(GetAppReg(), Root, KeyLocale, Named(u.valueName), stored, error);
            const bool listed = stored >= 0 && size_t(stored) < u.codes.size();
            EXPECT_EQ(u.read(), listed ? u.codes[size_t(stored)] : u.fallback);
        }
    }
}

// Each listed code must round-trip. Then codes[1] is written as a marker, and every foreign code
// must throw "<writer name>: invalid unit" and leave the marker in place. Foreign codes that
// belong to the current list are skipped.
TEST_F(DisplaySettings, UnitWritersRoundTripAndRefuseForeignCodes) {
    using namespace KvUnit;
    const int32_t foreign[] = {Metre, Kilometre, Knot, Celsius, Litre, Fathom, Centimetre,
                               Beaufort, 0, -1};
    for (const UnitValue &u : UnitValues()) {
        SCOPED_TRACE(u.name);
        for (int32_t code : u.codes) {
            u.write(code);
            EXPECT_EQ(u.read(), code);
        }
        u.write(u.codes[1]);
        for (int32_t code : foreign) {
            if (std::find(u.codes.begin(), u.codes.end(), code) != u.codes.end()) continue;
            SCOPED_TRACE(code);
            try {
                u.write(code);
                ADD_FAILURE() << "no exception";
            } catch (const Exception &e) {
                EXPECT_EQ(e.Message(), QString::fromLatin1(u.name) + QStringLiteral(": invalid unit"));
            }
            EXPECT_EQ(u.read(), u.codes[1]) << "something was written";
        }
    }
}

TEST_F(DisplaySettings, TrackDefaults) {
    // These are the values read from an empty store.
    EXPECT_EQ(RegReadTrackDefaultColor(), 0xFFFF0000u);
    EXPECT_TRUE(RegReadTrackUseCompress());
    EXPECT_EQ(RegReadTrackWidth(), -1.0f);

    // The read colour always carries alpha 0xFF, whatever alpha was stored: 0x8012AB34 reads
    // 0xFF12AB34, and 0x000000FF reads 0xFF0000FF.
    struct Case { uint32_t written; uint32_t read; };
    for (const Case c : {Case{0x000000FFu, 0xFF0000FFu}, Case{0x8012AB34u, 0xFF12AB34u},
                         Case{0xFF00FF00u, 0xFF00FF00u}}) {
        SCOPED_TRACE(c.written);
        RegWriteTrackDefaultColor(c.written);
        EXPECT_EQ(RegReadTrackDefaultColor(), c.read);
    }
    RegWriteTrackUseCompress(false);
    EXPECT_FALSE(RegReadTrackUseCompress());
    RegWriteTrackWidth(2.5f);
    EXPECT_EQ(RegReadTrackWidth(), 2.5f);
}

// Database visibility is saved by GUID: databases 100, 101 and 102 are saved as selected, not
// selected and selected.
TEST_F(DisplaySettings, DatabaseVisibilityRoundTrip) {
    const bool selected[] = {true, false, true};
    std::vector<std::unique_ptr<NiceMock<MockWptDatabase>>> dbs;
    NiceMock<MockWptManager> wm;
    for (uint32_t i = 0; i < 3; ++i) {
        dbs.push_back(WithGUID<MockWptDatabase>(MakeGUID(100 + i)));
        ON_CALL(*dbs.back(), IsSelected()).WillByDefault(Return(selected[i]));
    }
    ON_CALL(wm, GetDatabaseCount()).WillByDefault([&] { return int32_t(dbs.size()); });
    ON_CALL(wm, GetDatabase(_)).WillByDefault([&](int32_t i) { return dbs.at(size_t(i)).get(); });
    // Starting at -1 shows that the writer itself sets the error to 0.
    int32_t error = -1;
    RegWriteWptDBsVisible(&wm, error);
    EXPECT_EQ(error, 0);

    // A database that was not open at the last save is shown.
    dbs.push_back(WithGUID<MockWptDatabase>(MakeGUID(200)));
    // EXPECT_CALL makes each call required: the three saved databases get their saved selection,
    // and the one with GUID 200 is set to selected.
    for (size_t i = 0; i < 3; ++i) EXPECT_CALL(*dbs[i], SetSelected(selected[i]));
    EXPECT_CALL(*dbs[3], SetSelected(true));
    RegReadWptDBsVisible(&wm);
}

// The visible list is built in the order 2, then 0, before it is saved.
TEST_F(DisplaySettings, GroupVisibilityRoundTrip) {
    std::vector<std::unique_ptr<NiceMock<MockWptWaypointGroup>>> groups;
    for (uint32_t i = 0; i < 4; ++i) groups.push_back(WithGUID<MockWptWaypointGroup>(MakeGUID(i)));
    NiceMock<MockWptManager> wm;
    ON_CALL(wm, GetWaypointGroupCount()).WillByDefault([&] { return int32_t(groups.size()); });
    ON_CALL(wm, GetWaypointGroup(_)).WillByDefault([&](int32_t i) { return groups.at(size_t(i)).get(); });
    FakeList<IWptWaypointGroupList> visible;
    visible.Add(groups[2].get());
    visible.Add(groups[0].get());
    int32_t error = -1;
    RegWriteGroupsVisible(&wm, &visible, error);
    EXPECT_EQ(error, 0);

    groups.push_back(WithGUID<MockWptWaypointGroup>(MakeGUID(50)));  // new since the save
    FakeList<IWptWaypointGroupList> read;
    RegReadGroupsVisible(&wm, &read);
    // The read list follows the manager's order, not the saved order, and the group added since
    // the save comes back as visible.
    const std::vector<NavObject *> expected = {groups[0].get(), groups[2].get(), groups[4].get()};
    EXPECT_EQ(read.Items, expected);
}

// Polygons and routes: the list comes back in its order; names that are no GUID and objects
// the manager no longer holds are skipped; the first save on an empty store works.
TEST_F(DisplaySettings, PolygonAndRouteListsRoundTripInOrder) {
    // Pairs one list type's writer and reader with the store key its names are kept under.
    struct Kind {
        const char *name;
        const char16_t *key;
        std::function<void(IWptObjectList *, int32_t &)> write;
        std::function<void(IWptManager *, IWptObjectList *)> read;
    };
    FakeList<IWptPolygonList> polygonsOut, polygonsIn;
    FakeList<IWptRouteList> routesOut, routesIn;
    const Kind kinds[] = {
        {"polygons", u"Polygons\\Visible",
         [](IWptObjectList *l, int32_t &e) { RegWritePolygonsVisible(static_cast<IWptPolygonList *>(l), e); },
         [](IWptManager *wm, IWptObjectList *l) { RegReadPolygonsVisible(wm, static_cast<IWptPolygonList *>(l)); }},
        {"routes", u"Routes\\Visible",
         [](IWptObjectList *l, int32_t &e) { RegWriteRoutesVisible(static_cast<IWptRouteList *>(l), e); },
         [](IWptManager *wm, IWptObjectList *l) { RegReadRoutesVisible(wm, static_cast<IWptRouteList *>(l)); }},
    };
    IWptObjectList *outs[] = {&polygonsOut, &routesOut};
    IWptObjectList *ins[] = {&polygonsIn, &routesIn};
    FakeList<IWptPolygonList> singlePolygon;
    FakeList<IWptRouteList> singleRoute;
    IWptObjectList *singles[] = {&singlePolygon, &singleRoute};

    std::vector<std::unique_ptr<NiceMock<MockWptPolygon>>> polygons;
    std::vector<std::unique_ptr<NiceMock<MockWptRoute>>> routes;
    for (uint32_t i = 0; i < 4; ++i) {
        polygons.push_back(WithGUID<MockWptPolygon>(MakeGUID(10 + i)));
        routes.push_back(WithGUID<MockWptRoute>(MakeGUID(20 + i)));
    }
    // The manager holds objects 0..2; object 3 was deleted after the save.
    NiceMock<MockWptManager> wm;
    // FindPolygon searches only indices 0..2, so polygon 3 is unknown to the manager. The comma
    // expression sets index and returns true.
    ON_CALL(wm, FindPolygon(_, _)).WillByDefault([&](const TGUID &g, int32_t &index) {
        for (int32_t i = 0; i < 3; ++i)
            if (*polygons[size_t(i)]->GetGUID() == g) return index = i, true;
        return false;
    });
    ON_CALL(wm, GetPolygon(_)).WillByDefault([&](int32_t i) { return polygons.at(size_t(i)).get(); });
    ON_CALL(wm, FindRoute(_, _)).WillByDefault([&](const TGUID &g, int32_t &index) {
        for (int32_t i = 0; i < 3; ++i)
            if (*routes[size_t(i)]->GetGUID() == g) return index = i, true;
        return false;
    });
    ON_CALL(wm, GetRoute(_)).WillByDefault([&](int32_t i) { return routes.at(size_t(i)).get(); });

    // Saved order 2, 0, 3, 1. After reading, the unknown object 3 is dropped and the rest keep
    // their order: 2, 0, 1.
    const size_t order[] = {2, 0, 3, 1};
    for (size_t i : order) {
        polygonsOut.Add(polygons[i].get());
        routesOut.Add(routes[i].get());
    }
    for (size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(kinds[k].name);
        int32_t error = -1;
        kinds[k].write(outs[k], error);
        // error starts at -1, so only an explicit success from the writer passes.
        EXPECT_EQ(error, 0) << "the first save must not fail on the missing key";
        int32_t e = 0;
        // Adds a value named "abc" under the list's key; it is not a GUID, so the reader has to
        // skip it.
        RegWriteInteger(GetAppReg(), Root, QString::fromUtf16(kinds[k].key), RegName(u"abc"), 0, e);
        // A stale entry in the target list; the exact match below shows that the reader removes
        // it.
        ins[k]->Add(polygons[3].get());  // cleared by the reader
        kinds[k].read(&wm, ins[k]);
        std::vector<NavObject *> expected;
        for (size_t i : {size_t(2), size_t(0), size_t(1)})
            expected.push_back(k == 0 ? static_cast<NavObject *>(polygons[i].get())
                                      : static_cast<NavObject *>(routes[i].get()));
        EXPECT_EQ(k == 0 ? polygonsIn.Items : routesIn.Items, expected);

        // Rewriting replaces the whole list.
        IWptObjectList *single = singles[k];
        // A second write with only object 1 in the list must leave exactly that one object after
        // the next read.
        single->Add(k == 0 ? static_cast<NavObject *>(polygons[1].get())
                           : static_cast<NavObject *>(routes[1].get()));
        kinds[k].write(single, error);
        EXPECT_EQ(error, 0);
        kinds[k].read(&wm, ins[k]);
        ASSERT_EQ(ins[k]->GetCount(), 1);
        EXPECT_EQ(ins[k]->GetItem(0), single->GetItem(0));
    }
}

namespace {

// A track known by its file name; reports its end so that ownership can be checked.
class TrackDouble : public NiceMock<MockNavTrack> {
public:
    // GetFileName refreshes FRec from FFile on each call and returns its address, so the pointer
    // stays valid while the double lives.
    explicit TrackDouble(const QString &file, bool *deleted = nullptr)
        : FFile(file), FDeleted(deleted) {
        ON_CALL(*this, GetFileName()).WillByDefault([this] {
            FRec = StrW(FFile);
            return &FRec;
        });
    }
    // Sets the flag passed in, so a test can see that someone else deleted this double.
    ~TrackDouble() override {
        if (FDeleted) *FDeleted = true;
    }
    QString FFile;

private:
    TStrWRec FRec;
    bool *FDeleted;
};

// Creates or truncates the file with three bytes; a failed open ends only this helper, and gtest
// records the failure.
void Touch(const QString &path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write("trk");
}

}  // namespace

TEST_F(DisplaySettings, TrackListStaysInsideTheTracksFolder) {
    const QString base = testsupport::MakeTempDir(QStringLiteral("tracks"));
    const QString folder = base + "/Tracks";
    ASSERT_TRUE(QDir().mkpath(folder));
    Touch(folder + "/a.trk");
    Touch(folder + "/b.trk");
    Touch(folder + "/bad.trk");
    Touch(base + "/outside.trk");  // next to the tracks folder, reachable with ".."
    // link.trk sits inside the tracks folder but points to the file outside it.
    ASSERT_TRUE(QFile::link(base + "/outside.trk", folder + "/link.trk"));

    // Stored in this order; the reader walks them last to first.
    const char16_t *stored[] = {u"a.trk", u"..\\outside.trk", u"../outside.trk",
                                u"C:\\Other\\b.trk", u"bad.trk", u"missing.trk", u"link.trk",
                                u"..", u"sub/../b.trk"};
    // Each name is stored as its own value under "Tracks\\Visible"; the value itself is 0 and
    // unused here.
    int32_t error = 0;
    for (const char16_t *name : stored)
        RegWriteInteger(GetAppReg(), Root, QStringLiteral("Tracks\\Visible"), Named(name), 0, error);

    std::vector<std::unique_ptr<TrackDouble>> made;
    QStringList loaded;
    bool badDeleted = false;
    // The loader records every path it is asked for. For bad.trk it returns a new double with
    // BadFormat that is kept in no vector, so only the reader can delete it; the badDeleted check
    // below confirms that it does.
    auto loader = [&](const QString &file, int32_t &err) -> INavTrack * {
        loaded << file;
        if (file.endsWith(QStringLiteral("bad.trk"))) {
            err = KvErr::BadFormat;
            return new TrackDouble(file, &badDeleted);  // the reader must release it
        }
        made.push_back(std::make_unique<TrackDouble>(file));
        return made.back().get();
    };
    FakeList<INavTrackList> visible;
    RegReadTracksVisible(folder, &visible, loader);

    // Each loaded path must resolve to the tracks folder itself. Names with "..", other absolute
    // paths and the symlink to the outside file must therefore never reach the loader.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    for (const QString &file : loaded)
        EXPECT_EQ(QFileInfo(file).canonicalPath(), canonical) << file.toStdString();
    EXPECT_TRUE(badDeleted);
    QStringList names;
    for (NavObject *o : visible.Items) names << QFileInfo(static_cast<TrackDouble *>(o)->FFile).fileName();
    // Read last to first, the two names ending in b.trk come first and a.trk last. bad.trk,
    // missing.trk, link.trk and ".." add nothing.
    EXPECT_EQ(names, (QStringList{"b.trk", "b.trk", "a.trk"}));
}

// Names with a space and a non-ASCII character must survive the round trip, and a track with an
// empty file name must not be stored.
TEST_F(DisplaySettings, TrackListRoundTripKeepsTheOrder) {
    const QString folder = testsupport::MakeTempDir(QStringLiteral("tracks2"));
    std::vector<std::unique_ptr<TrackDouble>> tracks;
    FakeList<INavTrackList> out;
    for (const char *n : {"Zomer 2023.trk", "a.trk", "Week ✓.trk"}) {
        Touch(folder + "/" + n);
        tracks.push_back(std::make_unique<TrackDouble>(folder + "/" + n));
        out.Add(tracks.back().get());
    }
    tracks.push_back(std::make_unique<TrackDouble>(QString()));  // in memory only: not stored
    out.Add(tracks.back().get());
    int32_t error = -1;
    RegWriteTracksVisible(&out, error);
    EXPECT_EQ(error, 0);

    std::vector<std::unique_ptr<TrackDouble>> made;
    FakeList<INavTrackList> in;
    // This loader always succeeds and keeps each double alive in made.
    RegReadTracksVisible(folder, &in, [&](const QString &file, int32_t &) -> INavTrack * {
        made.push_back(std::make_unique<TrackDouble>(file));
        return made.back().get();
    });
    // Only the three file-backed tracks come back, in the order they were written.
    ASSERT_EQ(in.Items.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(QFileInfo(static_cast<TrackDouble *>(in.Items[i])->FFile).fileName(),
                  QFileInfo(tracks[i]->FFile).fileName());
}
