/*
 * Tests the route-node helpers: icon choice for planned-route elements, duration texts and node
 * getters, plus the waypoint-manager wrappers for font styles, copying display settings and
 * recovering a damaged database file. The fake element and the fake time point answer only what
 * the helpers read and return null or zero for everything else. Tests that need a real route first
 * build an IWptManager with CreateWptManager and require err to be 0, then create a database, a
 * route and points through it. Nodes made by NewRteNodeData must keep showing their times and
 * GUIDs after the route and time points they came from are gone.
 */
#include "base/kvlib/KvLib.h"
#include "base/kvlib/KvStrings.h"
#include "base/waypoints/KvRouteNodes.h"
#include "base/waypoints/KvWaypoints.h"

#include "TestSupport.h"

#include <KvLibNav6/KvUnits.h>

#include <gtest/gtest.h>

#include <QFile>
#include <cmath>

namespace {

// A planned-route element of a given kind; only what the icon lookup reads answers.
class TFakeElement final : public IWptRouteObject {
public:
    // In these tests the angle is set only for turns and the variant only for obstacles; every
    // other getter answers null, zero or -1.
    TFakeElement(int32_t kind, float angle = 0.0f, int32_t variant = 0)
        : FKind(kind), FAngle(angle), FVariant(variant) {}
    // The angle is returned as float, so a sector bound such as 3 * pi / 8 reaches the lookup
    // rounded to single precision, and the expected icons must hold at that rounded value.
    float GetTurnAngle() override { return FAngle; }
    int32_t IsObstacleVariant() override { return FVariant; }
    IWptRouteStructPassage *GetStructPassage() override { return nullptr; }
    int32_t GetKind() override { return FKind; }
    int32_t GetBlockReason() override { return 0; }
    int32_t GetPointIndex() override { return -1; }
    IWptRouteLeg *GetLeg() override { return nullptr; }
    int32_t GetIntervalId() override { return 0; }
    int32_t GetIntervalEdge() override { return 0; }
    IWptWaypoint *GetWaypoint() override { return nullptr; }
    IWptPlanPoint *GetPlanPoint() override { return nullptr; }
    double GetPosition() override { return 0.0; }
    const double *GetValues() override { return nullptr; }

private:
    int32_t FKind;
    float FAngle;
    int32_t FVariant;
};

// The getters hand out pointers to the fake's own public fields, so those pointers are valid only
// while the fake lives; tests fill Data before building a node.
class TFakeTimePoint final : public IWptRouteTimePoint {
public:
    const TTimePointData *GetData() override { return &Data; }
    const TLegInfo *GetLegInfo() override { return &Leg; }
    const TGeoPoint *GetPosition() override { return &Pos; }
    TTimePointData Data;
    TLegInfo Leg;
    TGeoPoint Pos;
};

TEST(RouteNodes, TurnIconsBySectorWithSharedBoundsToTheFirstListed) {
    struct Case {
        const char *name;
        double angle;
        int32_t icon;
    };
    // Each case sits on an odd multiple of pi/8, the edges between icons. For example, pi/8 still
    // gives 1 like 0, -7pi/8 gives 6 like -5pi/8, and both pi and -pi give 5.
    const double e = M_PI / 8;
    const Case cases[] = {
        {"-7pi/8", -7 * e, 6}, {"-5pi/8", -5 * e, 6}, {"-3pi/8", -3 * e, 7},
        {"-pi/8", -e, 8},      {"0", 0.0, 1},          {"pi/8", e, 1},
        {"3pi/8", 3 * e, 2},   {"5pi/8", 5 * e, 3},    {"7pi/8", 7 * e, 4},
        {"pi", M_PI, 5},       {"-pi", -M_PI, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The element hands the angle over as a Single: the bound must survive that.
        TFakeElement el(WptRouteObjectKind::Turn, float(c.angle));
        EXPECT_EQ(RouteNodeGetIconIndex(&el), c.icon);
    }
}

TEST(RouteNodes, IconsOfOtherElementKinds) {
    struct Case {
        const char *name;
        int32_t kind;
        int32_t variant;
        int32_t icon;
    };
    // A kind without an icon, a structure whose passage is null, and an unknown kind all give -1.
    // A null element is checked after the loop and also gives -1.
    const Case cases[] = {
        {"route point", WptRouteObjectKind::RoutePoint, 0, 18},
        {"obstacle", WptRouteObjectKind::Obstacle, 0, 19},
        {"obstacle variant", WptRouteObjectKind::Obstacle, 1, 20},
        {"notice interval", WptRouteObjectKind::NoticeInterval, 0, 21},
        {"marina", WptRouteObjectKind::Marina, 0, 22},
        {"sailing-times stop", WptRouteObjectKind::SailingTimesStop, 0, -1},
        {"structure without its passage", WptRouteObjectKind::Structure, 0, -1},
        {"unknown", 99, 0, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TFakeElement el(c.kind, 0.0f, c.variant);
        EXPECT_EQ(RouteNodeGetIconIndex(&el), c.icon);
    }
    EXPECT_EQ(RouteNodeGetIconIndex(nullptr), -1);
}

TEST(RouteNodes, DurationTexts) {
    struct Case {
        float seconds;
        const char *text;
    };
    // Seconds are truncated (45.9 gives 45s, 0.4 gives 0s) and zero parts are left out. Minutes
    // and seconds after a larger part are padded to two digits: 3725 s is 1 h 2 min 5 s, shown as
    // 1h 02m 05s, and 7205 s drops its zero minutes to give 2h 05s. Once days appear, seconds are
    // omitted: 90061 s gives 1d 1h 01m.
    const Case cases[] = {
        {45.9f, "45s"},     {3725.0f, "1h 02m 05s"}, {90061.0f, "1d 1h 01m"},
        {60.0f, "1m"},      {86400.0f, "1d"},        {0.4f, "0s"},
        {7205.0f, "2h 05s"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        QString out;
        FormatDurationDHMS(out, c.seconds);
        EXPECT_EQ(out, QString::fromLatin1(c.text));
    }
}

// What the getters give of a node made from the time points {1852 m, 0.25, arrival 45000.5}
// and departure 45000.75.
void ExpectPlannedTimes(const TRouteNode *node) {
    double v = 0;
    ASSERT_TRUE(RteNodeGetDistance(node, v));
    EXPECT_EQ(v, 1852.0);
    ASSERT_TRUE(RteNodeGetConsumption(node, v));
    EXPECT_EQ(v, 0.25);
    ASSERT_TRUE(RteNodeGetArrivalTime(node, v));
    EXPECT_EQ(v, 45000.5);
    ASSERT_TRUE(RteNodeGetDepartureTime(node, v));
    EXPECT_EQ(v, 45000.75);
}

TEST(RouteNodes, GettersWithoutObjectsLeaveTheValueUntouched) {
    // A node built with no time points: each getter must return false and leave v at 123.5, and
    // the same must hold for a null node.
    auto empty = NewRteNodeData(nullptr, nullptr, nullptr, nullptr, 0, 0.0, 0, 0);
    using Getter = bool (*)(const TRouteNode *, double &);
    for (Getter g : {Getter(RteNodeGetDistance), Getter(RteNodeGetConsumption),
                     Getter(RteNodeGetArrivalTime), Getter(RteNodeGetDepartureTime)}) {
        double v = 123.5;
        EXPECT_FALSE(g(empty.get(), v));
        EXPECT_EQ(v, 123.5);
        EXPECT_FALSE(g(nullptr, v));
        EXPECT_EQ(v, 123.5);
    }
    TFakeTimePoint info, departure;
    // Distance 1852 and consumption 0.25 sit in the first two fields and arrival 45000.5 in the
    // fourth, as ExpectPlannedTimes reads them. The departure comes from the second time point's
    // TimeUTC.
    info.Data = TTimePointData{1852.0, 0.25, 0.0, 45000.5};
    departure.Data.TimeUTC = 45000.75;
    auto node = NewRteNodeData(nullptr, nullptr, &info, &departure, 0, 0.0, 0, 0);
    ExpectPlannedTimes(node.get());
}

// The table keeps its nodes while the route is deleted and its plan made anew: a node still
// shows what it showed and names the route and point it stood for, which are no longer found.
TEST(RouteNodes, NodeOutlivesItsRouteAndPlan) {
    int32_t err = -1;
    TNavPtr<IWptManager> m(CreateWptManager(nullptr, nullptr, QStringLiteral("DejaVu Sans"), {},
                                            {}, {}, nullptr, nullptr, nullptr, nullptr, nullptr,
                                            err));
    ASSERT_EQ(err, 0);
    IWptDatabase *db = WptManagerNewDatabase(m.get(), QStringLiteral("db"));
    IWptRoute *r = db->NewRoute(0.0);
    r->AddPointAtPosition(TRoutePosition{0.1, 0.1, 0.0}, err);
    ASSERT_EQ(err, 0);
    // Both GUIDs are read while the route and point still exist, so they can be compared later
    // with the copies held by the node.
    const TGUID routeGuid = WptGUIDOf(r), pointGuid = WptGUIDOf(r->GetPoint(0));
    auto info = std::make_unique<TFakeTimePoint>();
    auto departure = std::make_unique<TFakeTimePoint>();
    info->Data = TTimePointData{1852.0, 0.25, 0.0, 45000.5};
    departure->Data.TimeUTC = 45000.75;
    // Of the trailing arguments, the test checks only 1.5, which is read back as Value6.
    auto node = NewRteNodeData(r, r->GetPoint(0), info.get(), departure.get(), 3, 1.5, 7, 8);

    // The route is deleted and both time points are freed before any getter is called, so passing
    // checks show the node holds its own copies of the values.
    r->DeleteFromDatabase(err);
    ASSERT_EQ(err, 0);
    info.reset();
    departure.reset();

    ExpectPlannedTimes(node.get());
    EXPECT_EQ(node->Value6, 1.5);
    EXPECT_TRUE(node->RouteGuid == routeGuid);
    EXPECT_TRUE(node->PointGuid == pointGuid);
    EXPECT_FALSE(node->PointGuid == routeGuid);
    int32_t index = -1;
    EXPECT_FALSE(m->FindRoute(node->RouteGuid, index)) << "the deleted route is not found again";
}

TEST(RouteNodes, UnplannedRoutesAreNotComplete) {
    // A null route counts as not complete.
    EXPECT_FALSE(RouteCheckAllPoints(nullptr));
    int32_t err = -1;
    TNavPtr<IWptManager> m(CreateWptManager(nullptr, nullptr, QStringLiteral("DejaVu Sans"), {},
                                            {}, {}, nullptr, nullptr, nullptr, nullptr, nullptr,
                                            err));
    ASSERT_EQ(err, 0);
    IWptDatabase *db = WptManagerNewDatabase(m.get(), QStringLiteral("db"));
    IWptRoute *r = db->NewRoute(0.0);
    EXPECT_TRUE(RouteCheckAllPoints(r));  // no point lacks a plan
    r->AddPointAtPosition(TRoutePosition{0.1, 0.1, 0.0}, err);
    EXPECT_FALSE(RouteCheckAllPoints(r));  // a point without its plan point
}

TEST(WaypointWrappers, FontStylesCrossAsTheLowFourBits) {
    // Only the low four bits cross in either direction, so 0xF5 keeps only 5.
    EXPECT_EQ(FontStylesToWpt(0xF5), 5);
    EXPECT_EQ(WptToFontStyles(0xF5), 5);
    // fsBold combined with fsStrikeOut is expected to map to 9.
    EXPECT_EQ(FontStylesToWpt(fsBold | fsStrikeOut), 9);
}

TEST(WaypointWrappers, SecondManagerLooksLikeTheFirst) {
    int32_t err = -1;
    // Three label styles, each with a size, a font style and a colour. The second manager, made
    // from the first, must report the same font name and styles.
    TWptLabelStyle main{10.0f, fsBold, 0xFF000000u}, light{8.0f, fsItalic, 0xFF112233u},
        sub{7.0f, 0, 0xFF445566u};
    TNavPtr<IWptManager> first(CreateWptManager(nullptr, nullptr, QStringLiteral("Tahoma"), main,
                                                light, sub, nullptr, nullptr, nullptr, nullptr,
                                                nullptr, err));
    ASSERT_EQ(err, 0);
    TNavPtr<IWptManager> second(CreateWptManagerLike(first.get(), nullptr, nullptr, nullptr, nullptr, err));
    ASSERT_EQ(err, 0);
    const TWptDisplaySettings *a = first->GetDisplaySettings(), *b = second->GetDisplaySettings();
    EXPECT_EQ(StrWToWide(&b->FontName), QStringLiteral("Tahoma"));
    EXPECT_EQ(b->Value16, 5);
    EXPECT_EQ(b->MainText.Style, fsBold);
    EXPECT_EQ(b->LightChar.Color, a->LightChar.Color);
    EXPECT_FLOAT_EQ(b->SubText.Size, 7.0f);
}

TEST(WaypointWrappers, RecoverHandsBackTheNameADamagedFileWasMovedTo) {
    // The expected database file holds plain text instead, so opening it has to go through the
    // recovery path.
    const QString file = testsupport::MakeTempDir(QStringLiteral("wrap")) + QStringLiteral("/Waypoints.db");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no database");
    f.close();
    int32_t err = -1, notice = -1;
    TNavPtr<IWptManager> m(CreateWptManager(nullptr, nullptr, QStringLiteral("Tahoma"), {}, {}, {},
                                            nullptr, nullptr, nullptr, nullptr, nullptr, err));
    QString name = file;
    // name goes in as the file path and must come back as a different, existing path that the
    // damaged file was moved to. The database itself keeps the original file name.
    IWptDatabase *db = WptManagerOpenDatabaseRecover(m.get(), file, 0, name, notice, err);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(notice, 0);  // no backup to fall back to: an empty database
    EXPECT_NE(name, file);
    EXPECT_TRUE(QFile::exists(name));
    EXPECT_EQ(WptDatabaseGetFileName(db), file);
    // The database is saved and its header read back, which shows a valid database with no
    // waypoints now sits at the original path.
    WptDatabaseSaveToFile(db, file, err);
    EXPECT_EQ(err, 0);
    TWptDatabaseHeader h;
    WptDatabaseReadHeaderA(file, h, err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(h.WaypointCount, 0);
}

}  // namespace

TEST(KvRouteNodes, FormatMetresInUnitConvertsAndLabels) {
    const TFormatSettings point = InvariantFormatSettings();
    TFormatSettings comma = point;
    comma.DecimalSeparator = u',';
    comma.ThousandSeparator = u'.';
    struct Case {
        const char *name;
        int32_t unit;
        int32_t decimals;
        bool withUnit;
        double metres;
        const TFormatSettings *fs;
        const char *expected;
    };
    // Conversions include 2414.016 m / 1609.344 = 1.5 mi, 3.048 m / 0.3048 = 10 ft and 1.234 m =
    // 123 cm. Halves round away from zero, so -0.25 gives -0.3. Only seven significant digits are
    // kept, so 123456.789 becomes 123456.8 padded to 123456.800. A speed unit, an unknown code or
    // 0 all fall back to metres.
    const Case cases[] = {
        {"metres, half rounds up", KvUnit::Metre, 2, true, 12.345, &point, "12.35 m"},
        {"kilometres", KvUnit::Kilometre, 1, true, 1500.0, &point, "1.5 km"},
        {"nautical mile", KvUnit::NauticalMile, 2, true, 1852.0, &point, "1.00 NM"},
        {"statute miles", KvUnit::StatuteMile, 3, true, 2414.016, &point, "1.500 mi"},
        {"feet without unit", KvUnit::Foot, 0, false, 3.048, &point, "10"},
        {"centimetres", KvUnit::Centimetre, 0, true, 1.234, &point, "123 cm"},
        {"negative", KvUnit::Metre, 1, true, -0.25, &point, "-0.3 m"},
        {"seven significant digits", KvUnit::Metre, 3, false, 123456.789, &point, "123456.800"},
        {"comma locale", KvUnit::Kilometre, 2, true, 1500.0, &comma, "1,50 km"},
        {"speed unit gives metres", KvUnit::Knot, 1, true, 12.0, &point, "12.0 m"},
        {"unknown length gives metres", 0x6FFFF, 1, true, 12.0, &point, "12.0 m"},
        {"no unit code gives metres", 0, 0, true, 7.0, &point, "7 m"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The text starts as old, so the checks show the call replaces the text instead of
        // appending to it.
        QString text = QStringLiteral("old");
        FormatMetresInUnit(c.unit, c.decimals, c.withUnit, text, c.metres, *c.fs);
        EXPECT_EQ(text, QString::fromUtf8(c.expected));
    }
}
