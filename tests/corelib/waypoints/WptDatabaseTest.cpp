/*
 * Exercises the waypoint library through its C-style interface. A manager creates or opens
 * databases, each database holds types, waypoints, groups and routes, and files are saved and
 * reopened so every stored field can be compared with what was set. The helpers at the top turn
 * QStrings into TStrWRec records (Rec) and back (Q), build one standard database (Populate) and
 * check it field by field (ExpectPopulated). The WptDatabase fixture gives each test its own
 * temporary folder and resets the process-wide route defaults and name prefix, which some tests
 * change. Tests that alter a file with the sqlite3 shell skip when it is absent, and the kill test
 * runs a disabled test in a child process.
 */
#include "TestSupport.h"
#include "platform/DiskSync.h"

#include <KvLibNav6/KvErrorCodes.h>
#include <KvLibNav6/KvGraphics.h>
#include <KvLibNav6/KvLib.h>
#include <KvLibNav6/KvStrUtils.h>
#include <KvLibNav6/KvWaypoints.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace {

// Lets std::unique_ptr release library objects through ObjectDelete rather than delete, so an
// Owned list, manager or bitmap is freed when its scope ends.
struct NavObjectDeleter {
    void operator()(NavObject *o) const { ObjectDelete(o); }
};
template <class T>
using Owned = std::unique_ptr<T, NavObjectDeleter>;

// Verbatim copy: QString::fromUtf16 would treat a leading U+FEFF/U+FFFE as a byte-order mark.
QString Q(const TStrWRec *rec) {
    // A null record gives a null QString, so a missing text compares equal to QString(). Length
    // counts UTF-16 units, so a character outside the Basic Multilingual Plane counts as two.
    return rec ? QString(reinterpret_cast<const QChar *>(rec->Text), rec->Length) : QString();
}

// Keeps the QString alive for the call the record is used in.
struct Rec {
    // Copies the QString, so the caller's string may go away; the record built from the copy is
    // valid only while this Rec lives.
    explicit Rec(const QString &s) : Text(s) {}
    // The record is filled on each conversion, so its pointer always refers to Text's current
    // buffer. A Rec must therefore outlive the call that receives it, which is why callers declare
    // it as a named local.
    operator const TStrWRec &() {
        R.Length = int32_t(Text.size());
        R.Text = reinterpret_cast<const char16_t *>(Text.utf16());
        return R;
    }
    QString Text;
    // Storage handed out by reference; it points into Text and means nothing once the Rec is
    // destroyed.
    TStrWRec R;
};

// Every test manager is made with the same font, colours and sizes and no default icon. Only the
// icon test builds its own manager with a bitmap as the first argument.
Owned<IWptManager> MakeManager() {
    // Starting at -1, never Ok, lets the check below catch a call that leaves err unset.
    int32_t err = -1;
    Rec font(QStringLiteral("DejaVu Sans"));
    Owned<IWptManager> m(WptManagerCreate(nullptr, nullptr, 0, 15.5f, 15.5f, font, 10.0f, 0,
                                          0xFF000000u, 8.0f, 1, 0xFF0000FFu, 8.0f, 2, 0xFF00FF00u,
                                          5, nullptr, false, nullptr, nullptr, nullptr, nullptr,
                                          err));
    // EXPECT rather than ASSERT: gtest's fatal assertions only compile in functions returning
    // void, and this one returns the manager.
    EXPECT_EQ(err, KvErr::Ok);
    return m;
}

// The database is not wrapped in Owned. Tests either Close it or leave it to its manager.
IWptDatabase *NewDb(IWptManager *m, const QString &name) {
    Rec r(name);
    return m->NewDatabase(r);
}

// Takes degrees, which read better in tests, and stores radians. For example, 54.7596° becomes
// about 0.9557. A null type gives the waypoint the default type, as ExpectPopulated checks for
// kWpt3.
IWptWaypoint *AddWaypoint(IWptDatabase *db, const QString &name, double latDeg, double lonDeg,
                          IWptWaypointType *type = nullptr) {
    // A null name lets the library number the waypoint after the prefix; SetName below then
    // replaces that name.
    IWptWaypoint *w = db->NewWaypoint(nullptr, TGeoPoint3{latDeg * M_PI / 180, lonDeg * M_PI / 180, 0.0}, type);
    EXPECT_NE(w, nullptr);
    int32_t err = -1;
    Rec n(name);
    w->SetName(n, err);
    EXPECT_EQ(err, KvErr::Ok);
    return w;
}

// ASSERT is allowed here because the helper returns void. A failure returns only from this helper,
// and the calling test carries on, marked as failed.
void SetName(IWptObject *o, const QString &name) {
    int32_t err = -1;
    Rec n(name);
    o->SetName(n, err);
    ASSERT_EQ(err, KvErr::Ok);
}

// Position 0 means the database starts at the first byte of the file; the embedded-database test
// passes other offsets.
IWptDatabase *Open(IWptManager *m, const QString &file, int32_t &err) {
    Rec f(file);
    return m->OpenDatabase(f, 0, err);
}

// Returns the error the library wrote, or -1 if it wrote none.
int32_t Save(IWptDatabase *db, const QString &file) {
    int32_t err = -1;
    Rec f(file);
    db->SaveToFile(f, err);
    return err;
}

// Runs an SQL script on a database file with the sqlite3 shell; false when there is none.
bool RunSql(const QString &file, const QString &sql) {
    // Gets false for a missing shell, a run that outlasts PatientWaitMs, or a non-zero exit.
    // Callers treat any false as a reason to skip, since the altered file could not be made.
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (shell.isEmpty()) return false;
    QProcess p;
    // The file and the script are passed as separate arguments, so the shell runs the script
    // against that file and exits.
    p.start(shell, {file, sql});
    return p.waitForFinished(testsupport::PatientWaitMs) && p.exitCode() == 0;
}

// Names mix Greek, German, Polish, Danish and CJK text. kWpt1 ends in a character outside the
// Basic Multilingual Plane, so a length counted in characters rather than UTF-16 units would cut
// it.
const QString kDbName = QStringLiteral("Gebruikersdatabase Ωμέγα");
const QString kTypeName = QStringLiteral("Ankerplatz Ankerpl\u00e4tze 錨地");
const QString kWpt1 = QStringLiteral("Łeba Hafen 🛥");
const QString kWpt2 = QStringLiteral("Σύρος");
const QString kWpt3 = QStringLiteral("Køge Bugt");
const QString kGroup = QStringLiteral("Häfen Ῥόδος");

// Builds the database every round-trip test checks: two types, two groups, three waypoints,
// two routes (one following waypoints, one of free points with stays) and an alarm zone.
void Populate(IWptDatabase *db) {
    // Populate's assertions return only from Populate, so callers that go on to ExpectPopulated
    // report the later mismatches too.
    int32_t err = -1;
    // Each text style gets its own colour, size and font style, so two fields swapped on reading
    // would fail the comparison.
    TWptTypeDef def;
    def.MainText = TWptTextStyle{0xFF112233u, 11.0f, WptFontStyle::Bold | WptFontStyle::Italic};
    def.LightChar = TWptTextStyle{0xFF445566u, 7.5f, WptFontStyle::Underline};
    def.SubText = TWptTextStyle{0xFF778899u, 6.0f, 0};
    def.OriginX = 7.5f;
    def.OriginY = 3.5f;
    def.DrawOverlay = true;
    // The first type made has index 0 when read back; ExpectPopulated depends on that order.
    IWptWaypointType *anchor = db->NewType(def, err);
    ASSERT_EQ(err, KvErr::Ok);
    SetName(anchor, kTypeName);
    // Made with a default definition, so only its name and its use by w2 are checked.
    IWptWaypointType *buoy = db->NewType(TWptTypeDef{}, err);
    SetName(buoy, QStringLiteral("Buoy"));

    IWptWaypoint *w1 = AddWaypoint(db, kWpt1, 54.7596, 17.5560, anchor);
    IWptWaypoint *w2 = AddWaypoint(db, kWpt2, 37.4467, 24.9425, buoy);
    // No type given: this waypoint refers to the manager's default type, not to either type above.
    IWptWaypoint *w3 = AddWaypoint(db, kWpt3, 55.4500, 12.1833);
    Rec sub(QStringLiteral("Einfahrt Ost – 4 m")), link(QStringLiteral("https://example.org/łeba"));
    w1->SetSubName(sub, err);
    w1->SetLink(link, err);
    // Each value differs from a new waypoint's, so a field that is not stored would read back as
    // its default and fail.
    w1->SetProximity(250.0f, err);
    w1->SetScale(2.5f, err);
    w1->SetNamePosition(8, err);
    w1->SetTime(46000.25, err);

    IWptWaypointGroup *g1 = db->NewWaypointGroup(nullptr);
    SetName(g1, kGroup);
    g1->AddWaypoint(w1, err);
    g1->AddWaypoint(w2, err);
    // Hidden in view 2 only: ExpectPopulated checks both that view 2 is off and that view 1 is
    // still on.
    g1->SetVisible(false, 2);
    IWptWaypointGroup *g2 = db->NewWaypointGroup(nullptr);
    SetName(g2, QStringLiteral("Ankerplätze"));
    // w1 is now in two groups, which ExpectPopulated counts through GetGroups.
    g2->AddWaypoint(w1, err);

    // The argument is the start time that ExpectPopulated reads back with GetStartTime.
    IWptRoute *r1 = db->NewRoute(46001.5);
    SetName(r1, QStringLiteral("Rund um Rügen"));
    // The point follows w1 and takes its name from it; it has no name of its own.
    r1->AddPointFromWaypoint(w1, 0, 1, err);
    ASSERT_EQ(err, KvErr::Ok);
    r1->AddPointFromWaypoint(w3, 0, 1, err);
    Rec group(QStringLiteral("Ostsee 2024"));
    r1->SetGroupName(group, err);
    r1->SetPlanMode(WptPlanMode::Tourist, err);
    r1->SetSpeedMode(2, err);
    r1->SetWaterBodyMask(0x101, err);

    IWptRoute *r2 = db->NewRoute(46002.0);
    SetName(r2, QStringLiteral("Κυκλάδες"));
    // A free point: it follows no waypoint, so it carries its own name, radius and stay.
    IWptRoutePoint *p1 = r2->AddPointAtPosition(TRoutePosition{0.65, 0.43, 0.0}, err);
    ASSERT_EQ(err, KvErr::Ok);
    SetName(p1, QStringLiteral("Άγιος Νικόλαος"));
    p1->SetRadius(333.0f, err);
    TRouteStayRec stay;
    stay.Kind = RouteStayKind::LeaveAtTime;
    stay.DepartTime = 0.375;
    stay.Days = 2;
    // Two kinds of stay are stored on adjacent points so that the fields of one kind (depart time
    // and days, or duration) cannot leak into the other.
    p1->SetStay(stay, err);
    ASSERT_EQ(err, KvErr::Ok);
    IWptRoutePoint *p2 = r2->AddPointAtPosition(TRoutePosition{0.66, 0.44, 0.0}, err);
    TRouteStayRec stay2;
    stay2.Kind = RouteStayKind::StayFor;
    stay2.Duration = 5400;
    p2->SetStay(stay2, err);
    // r2 ends on a waypoint, so one route holds both free and attached points.
    r2->AddPointFromWaypoint(w2, 0, 1, err);

    // An alarm zone is made through a merge from a scratch database in real use; here the
    // database's own manager-side API has no polygon factory, so zones are covered by merge.
}

void ExpectPopulated(IWptDatabase *db) {
    // ASSERT, so a database that failed to open stops this helper before it is dereferenced.
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(Q(db->GetName()), kDbName);
    // Two, not three: the default type that w3 refers to belongs to the manager and is not counted
    // in the database.
    ASSERT_EQ(db->GetWaypointTypeCount(), 2);
    IWptWaypointType *anchor = db->GetWaypointType(0);
    EXPECT_EQ(Q(anchor->GetName()), kTypeName);
    EXPECT_EQ(anchor->GetMainTextColor(), 0xFF112233u);
    EXPECT_FLOAT_EQ(anchor->GetMainTextSize(), 11.0f);
    EXPECT_EQ(anchor->GetMainTextFontStyle(), WptFontStyle::Bold | WptFontStyle::Italic);
    EXPECT_EQ(anchor->GetLightCharColor(), 0xFF445566u);
    EXPECT_FLOAT_EQ(anchor->GetLightCharSize(), 7.5f);
    EXPECT_EQ(anchor->GetLightCharFontStyle(), WptFontStyle::Underline);
    EXPECT_EQ(anchor->GetSubtextColor(), 0xFF778899u);
    EXPECT_FLOAT_EQ(anchor->GetSubtextSize(), 6.0f);
    EXPECT_FLOAT_EQ(anchor->GetOriginX(), 7.5f);
    EXPECT_FLOAT_EQ(anchor->GetOriginY(), 3.5f);
    EXPECT_TRUE(anchor->GetDrawOverlay());

    // The object count is the waypoint count: three waypoints, though the database also holds two
    // groups and two routes.
    ASSERT_EQ(db->GetObjectCount(), 3);
    IWptManager *m = db->GetManager();
    std::vector<IWptWaypoint *> w;
    // The manager lists the waypoints of every open database, so only this database's waypoints
    // are kept, in the manager's order, which is the order they were made.
    for (int32_t i = 0; i < m->GetWaypointCount(); ++i)
        if (m->GetWaypoint(i)->GetDatabase() == db) w.push_back(m->GetWaypoint(i));
    ASSERT_EQ(w.size(), 3u);
    EXPECT_EQ(Q(w[0]->GetName()), kWpt1);
    EXPECT_EQ(Q(w[1]->GetName()), kWpt2);
    EXPECT_EQ(Q(w[2]->GetName()), kWpt3);
    // A tolerance of 1e-12 radians allows only double rounding, so coordinates must be stored at
    // full precision.
    EXPECT_NEAR(w[0]->GetLatitude(), 54.7596 * M_PI / 180, 1e-12);
    EXPECT_NEAR(w[0]->GetLongitude(), 17.5560 * M_PI / 180, 1e-12);
    EXPECT_EQ(Q(w[0]->GetSubName()), QStringLiteral("Einfahrt Ost – 4 m"));
    EXPECT_EQ(Q(w[0]->GetLink()), QStringLiteral("https://example.org/łeba"));
    EXPECT_DOUBLE_EQ(w[0]->GetProximity(), 250.0);
    EXPECT_FLOAT_EQ(w[0]->GetScale(), 2.5f);
    EXPECT_EQ(w[0]->GetNamePosition(), 8);
    // Pointer equality: after reading, the waypoint must refer to this database's own type object,
    // not to a copy.
    EXPECT_EQ(w[0]->GetType(), anchor);
    EXPECT_EQ(w[1]->GetType(), db->GetWaypointType(1));
    EXPECT_TRUE(w[2]->GetType()->IsDefault());

    ASSERT_EQ(db->GetWaypointGroupCount(), 2);
    IWptWaypointGroup *g1 = db->GetWaypointGroup(0);
    EXPECT_EQ(Q(g1->GetName()), kGroup);
    EXPECT_EQ(g1->GetWaypointCount(), 2);
    EXPECT_FALSE(g1->IsVisibleIn(2));
    EXPECT_TRUE(g1->IsVisibleIn(1));
    // The list is filled by GetGroups and freed by Owned at the end of the helper.
    Owned<IWptWaypointGroupList> groups(WptWaypointGroupListCreate(0));
    w[0]->GetGroups(groups.get());
    EXPECT_EQ(groups->GetCount(), 2);

    ASSERT_EQ(db->GetRouteCount(), 2);
    IWptRoute *r1 = db->GetRoute(0);
    EXPECT_EQ(Q(r1->GetName()), QStringLiteral("Rund um Rügen"));
    EXPECT_EQ(Q(r1->GetGroupName()), QStringLiteral("Ostsee 2024"));
    EXPECT_DOUBLE_EQ(r1->GetStartTime(), 46001.5);
    EXPECT_EQ(r1->GetPlanMode(), WptPlanMode::Tourist);
    EXPECT_EQ(r1->GetSpeedMode(), 2);
    EXPECT_EQ(r1->GetWaterBodyMask(), 0x101u);
    ASSERT_EQ(r1->GetPointCount(), 2);
    // Attached points resolve to the same waypoint objects that the manager lists.
    EXPECT_EQ(r1->GetPoint(0)->GetWaypoint(), w[0]);
    EXPECT_EQ(Q(r1->GetPoint(0)->GetName()), kWpt1);
    EXPECT_EQ(r1->GetPoint(1)->GetWaypoint(), w[2]);
    EXPECT_EQ(r1->GetPoint(1)->GetIndex(), 1);
    // GetNext links each point to the one after it in route order.
    EXPECT_EQ(r1->GetPoint(0)->GetNext(), r1->GetPoint(1));

    IWptRoute *r2 = db->GetRoute(1);
    EXPECT_EQ(Q(r2->GetName()), QStringLiteral("Κυκλάδες"));
    ASSERT_EQ(r2->GetPointCount(), 3);
    IWptRoutePoint *p1 = r2->GetPoint(0);
    EXPECT_EQ(Q(p1->GetName()), QStringLiteral("Άγιος Νικόλαος"));
    // Free points keep exactly the position that was given, so the check is exact rather than
    // within a tolerance.
    EXPECT_DOUBLE_EQ(p1->GetPosition()->Lat, 0.65);
    EXPECT_DOUBLE_EQ(p1->GetPosition()->Lon, 0.43);
    EXPECT_DOUBLE_EQ(p1->GetRadius(), 333.0);
    EXPECT_EQ(p1->GetStay()->Kind, RouteStayKind::LeaveAtTime);
    EXPECT_DOUBLE_EQ(p1->GetStay()->DepartTime, 0.375);
    EXPECT_EQ(p1->GetStay()->Days, 2);
    EXPECT_EQ(r2->GetPoint(1)->GetStay()->Kind, RouteStayKind::StayFor);
    EXPECT_EQ(r2->GetPoint(1)->GetStay()->Duration, 5400);
    EXPECT_EQ(r2->GetPoint(2)->GetWaypoint(), w[1]);
}

// A database of Populate saved at file, then with one more waypoint saved again: the first
// state is the backup. The database stays open in m.
IWptDatabase *SavedTwice(IWptManager *m, const QString &file) {
    // The second save must rotate the first file into place as the backup, so the two states
    // differ by the waypoint "later".
    IWptDatabase *db = NewDb(m, kDbName);
    Populate(db);
    EXPECT_EQ(Save(db, file), KvErr::Ok);
    AddWaypoint(db, QStringLiteral("later"), 2.0, 2.0);
    EXPECT_EQ(Save(db, file), KvErr::Ok);
    return db;
}

// The file turned into something that is no database at all.
void WriteGarbage(const QString &file) {
    // Truncate replaces the whole file, so no part of the former database remains readable.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("garbage that is no database at all");
}

class WptDatabase : public ::testing::Test {
protected:
    // Each test gets a fresh folder, so files from one test never meet another test.
    void SetUp() override {
        FDir = testsupport::MakeTempDir(QStringLiteral("wpt"));
        FFile = FDir + QStringLiteral("/Waypoints.db");
        // Route defaults are process-wide; setting a default-constructed set undoes any change
        // left by an earlier test, whatever order the tests run in.
        TWptRouteDefaults d;
        SetWptRouteDefaults(d);
    }
    void TearDown() override {
        // Undone again on the way out, together with the waypoint name prefix, so the test that
        // changes them leaves nothing behind.
        TWptRouteDefaults d;
        SetWptRouteDefaults(d);
        Rec wp(QStringLiteral("WP"));
        SetWaypointNamePrefix(wp);
    }
    // A saved and closed database of Populate.
    void MakeFile() {
        // The manager is destroyed at the end of this function without Close; what was saved to
        // FFile is what the tests then read.
        auto m = MakeManager();
        IWptDatabase *db = NewDb(m.get(), kDbName);
        Populate(db);
        ASSERT_EQ(Save(db, FFile), KvErr::Ok);
    }
    QString FDir, FFile;
};

TEST_F(WptDatabase, EverythingSurvivesSaveCloseAndReopenWithNonLatinNames) {
    // The GUID is kept from the first manager so the reopened database can be shown to be the same
    // one, not a new database with equal contents.
    TGUID guid;
    {
        auto m = MakeManager();
        IWptDatabase *db = NewDb(m.get(), kDbName);
        Populate(db);
        guid = *db->GetGUID();
        ASSERT_EQ(Save(db, FFile), KvErr::Ok);
        EXPECT_EQ(Q(db->GetFileName()), FFile);
        // Close removes the database from its manager, leaving the count at zero.
        db->Close();
        EXPECT_EQ(m->GetDatabaseCount(), 0);
    }
    auto m = MakeManager();
    int32_t err = -1;
    // A new manager, so nothing can come from memory: every value must come from the file.
    IWptDatabase *db = Open(m.get(), FFile, err);
    ASSERT_EQ(err, KvErr::Ok);
    EXPECT_EQ(*db->GetGUID(), guid);
    // The reopened database can be found by its GUID in the new manager, at index 0.
    EXPECT_EQ(m->IndexOfDatabase(guid), 0);
    ExpectPopulated(db);

    // Saved again from the reopened state, nothing drifts.
    const QString second = FDir + QStringLiteral("/second.db");
    ASSERT_EQ(Save(db, second), KvErr::Ok);
    db->Close();
    // Open's result goes straight into ExpectPopulated, whose first assertion stops it if the file
    // did not open.
    ExpectPopulated(Open(m.get(), second, err));
}

TEST_F(WptDatabase, NamesStartingWithByteOrderMarkCharactersSurvive) {
    // Each name begins with a UTF-16 unit that is also a byte-order mark, once in each byte order.
    // Reading it back checks that neither the library nor Q drops or swaps it.
    const QString names[] = {QString(QChar(0xFEFF)) + QStringLiteral("Buoy"),
                             QString(QChar(0xFFFE)) + QStringLiteral("ab")};
    {
        auto m = MakeManager();
        IWptDatabase *db = NewDb(m.get(), kDbName);
        for (const QString &n : names) AddWaypoint(db, n, 52, 5);
        ASSERT_EQ(Save(db, FFile), KvErr::Ok);
        db->Close();
    }
    auto m = MakeManager();
    int32_t err = -1;
    ASSERT_NE(Open(m.get(), FFile, err), nullptr);
    ASSERT_EQ(err, KvErr::Ok);
    QStringList back;
    for (int32_t i = 0; i < m->GetWaypointCount(); ++i) back << Q(m->GetWaypoint(i)->GetName());
    // The order must match as well, so the names must come back in the order they were added.
    EXPECT_EQ(back, QStringList(std::begin(names), std::end(names)));
}

// Tables are written many rows to a statement: counts around such a batch (one short, a
// whole one, one over, several and a remainder) come back complete, in order, each value in
// its own row; so does a database large enough to be written in large pages.
TEST_F(WptDatabase, ManyRowsComeBackCompleteAndInOrder) {
    // 31, 32 and 33 lie around one batch, 69 is two batches and a remainder, and 2600 makes the
    // file large.
    for (const int count : {31, 32, 33, 69, 2600}) {
        SCOPED_TRACE(count);
        const QString file = FDir + QStringLiteral("/many-%1.db").arg(count);
        // Gives each index its own place. The free route uses indices count to 2·count−1, so its
        // points never coincide with those of the mixed route.
        auto pos = [](int i) { return TRoutePosition{0.9 + i * 1e-4, 0.2 - i * 1e-4, 0.0}; };
        {
            auto m = MakeManager();
            IWptDatabase *db = NewDb(m.get(), kDbName);
            IWptWaypointGroup *group = db->NewWaypointGroup(nullptr);
            SetName(group, kGroup);
            IWptRoute *route = db->NewRoute(46000.0), *free = db->NewRoute(46001.0);
            int32_t err = -1;
            std::vector<IWptWaypoint *> w;
            for (int i = 0; i < count; ++i) {
                w.push_back(AddWaypoint(db, QStringLiteral("Mark %1 Ωμέγα").arg(i), 54.0 + i * 0.01, 10.0 - i * 0.01));
                // Only every third waypoint gets a sub-name, so an empty sub-name must stay empty
                // rather than take a neighbour's value.
                if (i % 3 == 0) {
                    Rec sub(QStringLiteral("sub %1").arg(i));
                    w.back()->SetSubName(sub, err);
                }
            }
            // Every other waypoint in the group, from the last one back.
            for (int i = count - 1; i >= 0; i -= 2) group->AddWaypoint(w[size_t(i)], err);
            // A route alternating waypoints and free points, and one of free points only.
            for (int i = 0; i < count; ++i) {
                // Odd indices are free points and even ones follow waypoint i, so the rows of a
                // batch alternate between the two kinds.
                IWptRoutePoint *p = i % 2 ? route->AddPointAtPosition(pos(i), err)
                                          : route->AddPointFromWaypoint(w[size_t(i)], 0, 1, err);
                ASSERT_EQ(err, KvErr::Ok);
                // The radius equals the index, so a row stored in the wrong place shows up as a
                // radius that does not match its position.
                p->SetRadius(float(i), err);
                free->AddPointAtPosition(pos(count + i), err);
            }
            ASSERT_EQ(Save(db, file), KvErr::Ok);
        }
        auto m = MakeManager();
        int32_t err = -1;
        IWptDatabase *db = Open(m.get(), file, err);
        ASSERT_EQ(err, KvErr::Ok);
        // A new manager holds only this file's waypoints, so manager index i is waypoint i as it
        // was made.
        ASSERT_EQ(m->GetWaypointCount(), count);
        for (int i = 0; i < count; ++i) {
            IWptWaypoint *w = m->GetWaypoint(i);
            EXPECT_EQ(Q(w->GetName()), QStringLiteral("Mark %1 Ωμέγα").arg(i));
            EXPECT_NEAR(w->GetLatitude(), (54.0 + i * 0.01) * M_PI / 180, 1e-12);
            EXPECT_NEAR(w->GetLongitude(), (10.0 - i * 0.01) * M_PI / 180, 1e-12);
            EXPECT_EQ(Q(w->GetSubName()), i % 3 == 0 ? QStringLiteral("sub %1").arg(i) : QString());
            Owned<IWptWaypointGroupList> groups(WptWaypointGroupListCreate(0));
            w->GetGroups(groups.get());
            // One group for the indices added above, none for the rest. For count 32, i = 31 is in
            // the group, since 32 − 1 − 31 = 0.
            EXPECT_EQ(groups->GetCount(), (count - 1 - i) % 2 == 0 ? 1 : 0) << i;
        }
        ASSERT_EQ(db->GetWaypointGroupCount(), 1);
        EXPECT_EQ(db->GetWaypointGroup(0)->GetWaypointCount(), (count + 1) / 2);
        ASSERT_EQ(db->GetRouteCount(), 2);
        IWptRoute *route = db->GetRoute(0), *free = db->GetRoute(1);
        ASSERT_EQ(route->GetPointCount(), count);
        ASSERT_EQ(free->GetPointCount(), count);
        for (int i = 0; i < count; ++i) {
            IWptRoutePoint *p = route->GetPoint(i);
            // Even points must resolve to the very waypoint they followed; odd points must follow
            // none.
            EXPECT_EQ(p->GetWaypoint(), i % 2 ? nullptr : m->GetWaypoint(i)) << i;
            // A point that follows a waypoint stands where the waypoint does.
            const double lat = i % 2 ? pos(i).Lat : (54.0 + i * 0.01) * M_PI / 180;
            EXPECT_NEAR(p->GetPosition()->Lat, lat, 1e-12) << i;
            EXPECT_DOUBLE_EQ(p->GetRadius(), double(i));
            EXPECT_DOUBLE_EQ(free->GetPoint(i)->GetPosition()->Lon, pos(count + i).Lon) << i;
        }
    }
}

TEST_F(WptDatabase, HeaderIsReadWithoutOpening) {
    MakeFile();
    TGUID guid;
    TDateTime date = 0;
    // The outputs start at values the header must overwrite: prot starts true and is expected
    // false.
    int32_t version = 0, waypoints = 0, routes = 0, polygons = 0, err = -1;
    bool prot = true;
    // The identification and text lists are output objects made by the caller and freed below with
    // their own delete calls.
    IStrW *ident = StrWCreate(nullptr, 0);
    IStrWList *texts = StrWListCreate();
    Rec f(FFile);
    WptDatabaseReadHeader(f, guid, ident, date, version, waypoints, routes, polygons, prot, texts,
                          err);
    EXPECT_EQ(err, KvErr::Ok);
    // A file just written by the library is version 2, the version the first-version test expects
    // after saving.
    EXPECT_EQ(version, 2);
    EXPECT_EQ(waypoints, 3);
    EXPECT_EQ(routes, 2);
    // Populate makes no alarm zone, so the header counts no polygons.
    EXPECT_EQ(polygons, 0);
    EXPECT_FALSE(prot);
    // Checks only that a real date was written rather than left at zero.
    EXPECT_GT(date, 40000.0);
    StrWDelete(ident);
    ObjectDelete(texts);

    Rec missing(FDir + QStringLiteral("/none.db"));
    // Null output objects are accepted; a missing file reports NotFound rather than a generic read
    // failure.
    WptDatabaseReadHeader(missing, guid, nullptr, date, version, waypoints, routes, polygons, prot,
                          nullptr, err);
    EXPECT_EQ(err, KvErr::NotFound);
}

TEST_F(WptDatabase, DamagedAndForeignFilesAreErrorsWithText) {
    MakeFile();
    QFile good(FFile);
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    // The bytes of a valid file, from which the truncated and damaged cases are cut.
    const QByteArray valid = good.readAll();
    good.close();
    QByteArray flipped = valid;
    // One whole page in the middle is garbage (pages are 4096 bytes by default).
    const qsizetype page = (valid.size() / 2) / 4096 * 4096;
    for (qsizetype i = page; i < std::min(page + 4096, valid.size()); ++i) flipped[i] = char(~flipped[i]);

    struct Case {
        const char *name;
        QByteArray bytes;
    };
    // Each case fails in a different way: nothing at all, plain text, another file format, a
    // database cut short in two places, and a database of full length with one page spoiled.
    const Case cases[] = {
        {"empty file", QByteArray()},
        {"text file", QByteArray("Name;Lat;Lon\nHarbour;52.1;4.3\n")},
        {"PNG image", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        {"first half of a database", valid.left(valid.size() / 2)},
        {"first 100 bytes only", valid.left(100)},
        {"damaged pages", flipped},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own file, named from the case with spaces replaced by underscores.
        const QString file = FDir + QStringLiteral("/bad-%1.db").arg(QString::fromLatin1(c.name).replace(u' ', u'_'));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.bytes);
        out.close();
        auto m = MakeManager();
        // Starting at Ok, the check below proves that Open wrote an error and did not just return
        // null.
        int32_t err = KvErr::Ok;
        EXPECT_EQ(Open(m.get(), file, err), nullptr);
        EXPECT_NE(err, KvErr::Ok);
        // A refused file leaves nothing registered in the manager.
        EXPECT_EQ(m->GetDatabaseCount(), 0);
        // Every error code a failed open returns must have its own message rather than the
        // fallback text.
        EXPECT_FALSE(Q(ErrorToStr(err)).startsWith(QStringLiteral("Unknown error")));
    }
}

TEST_F(WptDatabase, OtherSchemaAndNewerVersionAreRefused) {
    MakeFile();
    const QString foreign = FDir + QStringLiteral("/foreign.db");
    const QString newer = FDir + QStringLiteral("/newer.db");
    // Copied before the shell runs; if the shell is missing, the test skips before either file is
    // opened.
    QFile::copy(FFile, newer);
    // The first script makes a valid SQLite file with a table of its own, so it is a database, but
    // not one of the library's.
    if (!RunSql(foreign, QStringLiteral("CREATE TABLE t(a); INSERT INTO t VALUES(1);")) ||
        !RunSql(newer, QStringLiteral("UPDATE meta SET value = 99 WHERE key = 'version';")))
        GTEST_SKIP() << "the sqlite3 shell is not installed";
    auto m = MakeManager();
    int32_t err = KvErr::Ok;
    // The same err is reused; each Open must overwrite it with its own code.
    EXPECT_EQ(Open(m.get(), foreign, err), nullptr);
    EXPECT_EQ(err, KvErr::BadFormat);
    EXPECT_EQ(Open(m.get(), newer, err), nullptr);
    EXPECT_EQ(err, KvErr::BadVersion);
}

TEST_F(WptDatabase, FailedSaveKeepsTheLastSavedFileAndReportsTheError) {
    auto m = MakeManager();
    IWptDatabase *db = NewDb(m.get(), kDbName);
    Populate(db);
    ASSERT_EQ(Save(db, FFile), KvErr::Ok);
    QFile f(FFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();

    // This change is what the failing saves below cannot write; the reopen at the end counts it.
    AddWaypoint(db, QStringLiteral("never saved"), 1.0, 1.0);
    // The save's scratch file cannot be made: something that is not a file is in its way.
    const QString blocker = FFile + QStringLiteral(".saving");
    // A folder with something inside cannot be taken for a file, nor removed as one, so the
    // scratch file cannot be created.
    ASSERT_TRUE(QDir().mkpath(blocker + QStringLiteral("/inside")));
    EXPECT_NE(Save(db, FFile), KvErr::Ok);
    int32_t result = KvErr::Ok;
    // The error is kept and can be read later, not only returned by the call that failed.
    db->GetSaveResult(result);
    EXPECT_NE(result, KvErr::Ok);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file on disk holds exactly the bytes of the last good save.
    EXPECT_EQ(f.readAll(), before);
    f.close();

    // The target cannot be replaced (a folder of that name): nothing is lost either.
    const QString folderTarget = FDir + QStringLiteral("/folder.db");
    ASSERT_TRUE(QDir().mkpath(folderTarget + QStringLiteral("/inside")));
    // The target itself is a non-empty folder, so the save cannot replace it.
    EXPECT_NE(Save(db, folderTarget), KvErr::Ok);
    EXPECT_TRUE(QFileInfo(folderTarget + QStringLiteral("/inside")).isDir());
    EXPECT_FALSE(QFileInfo::exists(folderTarget + QStringLiteral(".saving")));

    // Once the way is clear, closing writes the change the failed saves could not.
    QDir(blocker).removeRecursively();
    // A failed save leaves the database's own file as it was, so Close writes to FFile, and the
    // reopen finds the three waypoints plus "never saved".
    db->Close();
    int32_t err = -1;
    IWptDatabase *reopened = Open(m.get(), FFile, err);
    ASSERT_EQ(err, KvErr::Ok);
    EXPECT_EQ(reopened->GetObjectCount(), 4);
}

// The other process of the kill test: saves a growing database over and over and says so
// after every complete save.
TEST(WptDatabaseChild, DISABLED_SavesUntilKilled) {
    // The DISABLED_ prefix keeps gtest from running this test in a normal run; the parent starts
    // it by name, with the file path passed in this variable.
    const QString file = qEnvironmentVariable("MARIVO_WPT_CHILD_FILE");
    if (file.isEmpty()) GTEST_SKIP() << "runs only as the child process of the kill test";
    auto m = MakeManager();
    IWptDatabase *db = NewDb(m.get(), kDbName);
    // Starting at 3000 waypoints makes each save long enough for a kill to land inside one.
    for (int i = 0; i < 3000; ++i) AddWaypoint(db, QString::number(i), 10.0, 10.0);
    for (int i = 3000; i < 10000; ++i) {  // ends by itself should its parent be gone
        // The k-th save writes 3000 + k − 1 waypoints named 0 upwards, and "saved" is reported
        // only after Save has returned.
        ASSERT_EQ(Save(db, file), KvErr::Ok);
        testsupport::TellParent("saved");
        AddWaypoint(db, QString::number(i), 10.0, 10.0);
    }
}

TEST_F(WptDatabase, KillDuringSaveLeavesACompleteSavedState) {
    // Killed in the save after its first, second and third: the file must then open and hold
    // one complete state, at least the one saved last, of n waypoints named 0..n-1.
    for (int saves = 1; saves <= 3; ++saves) {
        SCOPED_TRACE(saves);
        const QString file = FDir + QStringLiteral("/killed-%1.db").arg(saves);
        testsupport::TChildProcess child(QStringLiteral("WptDatabaseChild.DISABLED_SavesUntilKilled"),
                                         {{QStringLiteral("MARIVO_WPT_CHILD_FILE"), file}});
        // Waits for the given number of "saved" lines. Killing the child after that means the kill
        // falls during the next save.
        ASSERT_TRUE(child.WaitForLine("saved", saves)) << child.Output().constData();
        // Kill must find the child still running; a child that ended by itself would prove nothing
        // about an interrupted save.
        ASSERT_TRUE(child.Kill()) << "the child stopped on its own:\n" << child.Output().constData();
        auto m = MakeManager();
        int32_t err = -1;
        IWptDatabase *db = Open(m.get(), file, err);
        ASSERT_EQ(err, KvErr::Ok);
        // At least the last reported save, 3000 + saves − 1 waypoints. A later save that completed
        // just before the kill may give more.
        EXPECT_GE(db->GetObjectCount(), 3000 + saves - 1);
        // Names must run 0, 1, … without gaps, so the file holds one complete state and not a mix
        // of two saves.
        for (int32_t i = 0; i < m->GetWaypointCount(); ++i)
            ASSERT_EQ(Q(m->GetWaypoint(i)->GetName()), QString::number(i));
    }
}

TEST_F(WptDatabase, ChangesReachTheFileWithoutAnExplicitSave) {
    // Counts the waypoints the file holds, read by a manager of its own.
    const auto onDisk = [this] {
        // A manager of its own, separate from the writer's, so the count comes from the file and
        // not from the writer's memory; -1 means the file did not open.
        auto reader = MakeManager();
        int32_t err = -1;
        IWptDatabase *db = Open(reader.get(), FFile, err);
        return db ? db->GetObjectCount() : -1;
    };
    {
        auto m = MakeManager();
        IWptDatabase *db = NewDb(m.get(), kDbName);
        // The first Save gives the database its file; without one, nothing is written by itself,
        // as the import database at the end shows.
        ASSERT_EQ(Save(db, FFile), KvErr::Ok);
        AddWaypoint(db, QStringLiteral("first"), 1.0, 1.0);
        // Saved by itself shortly after the change, with the program still running.
        EXPECT_TRUE(QTest::qWaitFor([&] { return onDisk() == 1; }, testsupport::PatientWaitMs));
        int32_t err = -1;
        db->GetSaveResult(err);
        EXPECT_EQ(err, KvErr::Ok);
        AddWaypoint(db, QStringLiteral("second"), 2.0, 2.0);
        // Closing saves what the timer has not yet written.
        db->Close();
        // Close wrote "second", which the save timer had not yet written.
        EXPECT_EQ(onDisk(), 2);
    }
    {
        auto m = MakeManager();
        int32_t err = -1;
        IWptDatabase *db = Open(m.get(), FFile, err);
        ASSERT_EQ(err, KvErr::Ok);
        AddWaypoint(db, QStringLiteral("third"), 3.0, 3.0);
    }  // the manager ends with the program: its databases keep their last changes
    // Ending the manager without Close still wrote "third" to the file.
    EXPECT_EQ(onDisk(), 3);
    // A database without a file of its own (an import's) writes nothing anywhere.
    auto m = MakeManager();
    // A database that has never been saved has no file; adding to it and ending the manager must
    // not fail or write anywhere.
    AddWaypoint(NewDb(m.get(), QStringLiteral("import")), QStringLiteral("x"), 4.0, 4.0);
}

// A later release of an open database put in its file's place (a chart product's update) is
// what the file keeps: the older release's unsaved changes reach it neither by the save timer
// nor when the older one is closed.
TEST_F(WptDatabase, ALaterReleaseInTheFilesPlaceIsNotOverwrittenByTheOlderOne) {
    const QString release = FDir + QStringLiteral("/release.db");
    // Reads the count and the date of what is now at FFile, using a manager of its own; a file
    // that does not open gives -1 and date 0.
    const auto onDisk = [this](TDateTime &date) {
        auto reader = MakeManager();
        int32_t err = -1;
        IWptDatabase *db = Open(reader.get(), FFile, err);
        date = db ? db->GetDate() : 0.0;
        return db ? db->GetObjectCount() : -1;
    };
    auto m = MakeManager();
    IWptDatabase *db = NewDb(m.get(), kDbName);
    ASSERT_EQ(Save(db, FFile), KvErr::Ok);
    // The date of the database's own save, which the later release must exceed.
    const TDateTime older = db->GetDate();
    ASSERT_TRUE(QFile::copy(FFile, release));
    // The copy's date is raised through the shell, so it reads as the later release of the same
    // database; this test does not skip without the shell.
    ASSERT_EQ(QProcess::execute(QStringLiteral("sqlite3"),
                                {release, QStringLiteral("UPDATE meta SET value=value+1 WHERE key='date'")}),
              0);
    // An unsaved change in the older one, which the save timer would normally write.
    AddWaypoint(db, QStringLiteral("unsaved"), 1.0, 1.0);
    // The later release takes the file's place while the older one is still open.
    ASSERT_TRUE(QFile::remove(FFile) && QFile::rename(release, FFile));
    // The save timer's interval (two seconds) passes, then the older one is closed.
    QTest::qWait(2500);
    TDateTime date = 0.0;
    EXPECT_EQ(onDisk(date), 0) << "the timer wrote the older release over the later one";
    db->Close();
    EXPECT_EQ(onDisk(date), 0) << "closing wrote the older release over the later one";
    // The file still holds the later release's date, so neither the timer nor Close replaced it.
    EXPECT_GT(date, older);
}

TEST_F(WptDatabase, RecoverRenamesADamagedFileAsideAndFallsBackToTheBackup) {
    auto m = MakeManager();
    // FFile holds the second state and its backup holds the first; Close leaves both on disk.
    SavedTwice(m.get(), FFile)->Close();
    WriteGarbage(FFile);

    IStrW *name = StrWCreate(nullptr, 0);
    int32_t notice = 0, err = -1;
    Rec file(FFile);
    // The damaged file is renamed aside, its new name is returned in name, and the database comes
    // from the backup. A notice of 1 marks a load from the backup.
    IWptDatabase *rec = m->OpenDatabaseRecover(file, 0, name, notice, err);
    ASSERT_EQ(err, KvErr::Ok);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(notice, 1);
    const QString aside = Q(name->GetRec());
    EXPECT_TRUE(aside.startsWith(FFile + QStringLiteral(".damaged-")));
    EXPECT_TRUE(QFileInfo::exists(aside));
    // Three waypoints: the backup's state, from before "later" was added.
    EXPECT_EQ(rec->GetObjectCount(), 3);
    // The recovered database still belongs at the original path, so its next save replaces the
    // file that was put aside.
    EXPECT_EQ(Q(rec->GetFileName()), FFile);
    StrWDelete(name);

    Rec missing(FDir + QStringLiteral("/none.db"));
    // With no file and no backup, nothing is made and the error is NotFound.
    EXPECT_EQ(m->OpenDatabaseRecover(missing, 0, nullptr, notice, err), nullptr);
    EXPECT_EQ(err, KvErr::NotFound);
}

TEST_F(WptDatabase, AFileThatCannotBeReadIsNeitherOpenedNorReplacedAndItsBackupStays) {
    // Root opens any file whatever its mode: the override goes, as for any other user.
    testsupport::TNoPermissionOverride asUser;
    ASSERT_TRUE(asUser.Active());
    // Reads a whole file's bytes; used to compare the backup and the spoiled file before and after
    // each save.
    const auto bytes = testsupport::FileBytes;
    struct Case {
        const char *name;
        std::function<void(const QString &file)> spoil;
        int32_t readError;  // what opening it gives
        int32_t saveError;  // what saving over it gives; Ok: saved, the spoilt file put aside
    };
    // Each spoiled form is traced with its expected codes. For mode 000 and a folder, both saves
    // fail with the read error, nothing is put aside, and the backup never changes. For damaged
    // bytes, opening gives BadFormat, the first save puts the file aside and leaves the backup,
    // and the second rotates the first save's file into the backup.
    const Case cases[] = {
        {"mode 000", [](const QString &file) { ASSERT_TRUE(testsupport::ClearPermissions(file)); },
         KvErr::AccessDenied, KvErr::AccessDenied},
        {"a folder in its place",
         [](const QString &file) { ASSERT_TRUE(testsupport::PutFolderInPlaceOf(file)); },
         KvErr::ReadFailed, KvErr::ReadFailed},
        {"damaged", WriteGarbage, KvErr::BadFormat, KvErr::Ok},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString dir = testsupport::MakeTempDir(QStringLiteral("unreadable"));
        const QString file = dir + QStringLiteral("/Waypoints.db"), bak = file + QStringLiteral(".bak");
        auto m = MakeManager();
        // The database stays open in m while its file is spoiled, so it saves over what it can no
        // longer read.
        IWptDatabase *db = SavedTwice(m.get(), file);
        const QByteArray bakBefore = bytes(bak);
        c.spoil(file);
        const QByteArray spoilt = bytes(file);

        int32_t err = -1;
        // Opening the file again in the same manager must fail, with the code the case expects.
        EXPECT_EQ(Open(m.get(), file, err), nullptr);
        EXPECT_EQ(err, c.readError);
        AddWaypoint(db, QStringLiteral("unsaved"), 3.0, 3.0);
        EXPECT_EQ(Save(db, file), c.saveError);
        EXPECT_EQ(bytes(bak), bakBefore) << "the newest readable copy stays";
        // Again: over what cannot be read the backup still stays; over the database the first
        // save wrote, it moves on.
        EXPECT_EQ(Save(db, file), c.saveError);
        // The backup changes only when the save succeeded the first time, because only then was a
        // readable database in the file's place.
        EXPECT_EQ(bytes(bak) == bakBefore, c.saveError != KvErr::Ok);
        const QStringList aside = QDir(dir).entryList({QStringLiteral("Waypoints.db.damaged-*")});
        EXPECT_EQ(aside.size(), c.saveError == KvErr::Ok ? 1 : 0);
        // What could not be read is there as it was: in place, or put aside.
        const QString kept = c.saveError == KvErr::Ok ? dir + u'/' + aside.value(0) : file;
        EXPECT_EQ(bytes(kept), spoilt);
        // Neither the scratch file of a save nor the new backup's scratch file is left behind,
        // even after a failed save.
        EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral(".saving")));
        EXPECT_FALSE(QFileInfo::exists(bak + QStringLiteral(".new")));
        db->Close();
    }
}

// SQLite opens a database's journal beside it by itself when one is there: a pipe under that
// name (a copied folder of a chart product's point database) held the reading for ever. The
// database is refused instead, and reads again once the pipe is gone.
TEST_F(WptDatabase, APipeWhereTheJournalBelongsIsRefusedNotWaitedOn) {
    MakeFile();
    const QString journal = FFile + QStringLiteral("-journal");
    // Made before the manager opens anything, so the first Open meets the pipe. Mode 0644 lets the
    // file be read, so only its being a pipe is at issue.
    ASSERT_EQ(::mkfifo(QFile::encodeName(journal).constData(), 0644), 0);
    auto m = MakeManager();
    int32_t err = -1;
    {
        // Covers both calls that would block on the pipe if it were opened.
        const testsupport::TWatchdog watchdog("a database with a pipe for its journal", 60);
        EXPECT_EQ(Open(m.get(), FFile, err), nullptr);
        EXPECT_NE(err, KvErr::Ok);
        TGUID guid;
        TDateTime date = 0;
        int32_t version = 0, waypoints = 0, routes = 0, polygons = 0;
        bool prot = false;
        Rec f(FFile);
        err = -1;
        // The header read must refuse the file too, not only Open.
        WptDatabaseReadHeader(f, guid, nullptr, date, version, waypoints, routes, polygons, prot, nullptr, err);
        EXPECT_NE(err, KvErr::Ok);
    }
    ASSERT_TRUE(QFile::remove(journal));
    // With the pipe removed, the same manager opens the same file, so the refusal left nothing
    // behind that blocks a later open.
    IWptDatabase *db = Open(m.get(), FFile, err);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(err, KvErr::Ok);
    db->Close();
}

// The user database is damaged and put aside, and its backup cannot be read: the backup may
// be the last copy of what the user had. The new database's saves keep it, aside under a
// name of its own, and only then start a backup of their own.
TEST_F(WptDatabase, ABackupThatCannotBeReadIsKeptAsideNeverSavedOver) {
    testsupport::TNoPermissionOverride asUser;
    ASSERT_TRUE(asUser.Active());
    const auto bytes = testsupport::FileBytes;
    struct Case {
        const char *name;
        std::function<void(const QString &bak)> spoil;
    };
    const Case cases[] = {
        {"mode 000", [](const QString &bak) { ASSERT_TRUE(testsupport::ClearPermissions(bak)); }},
        {"damaged", WriteGarbage},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString dir = testsupport::MakeTempDir(QStringLiteral("lastcopy"));
        const QString file = dir + QStringLiteral("/Waypoints.db"), bak = file + QStringLiteral(".bak");
        auto m = MakeManager();
        SavedTwice(m.get(), file)->Close();
        // The main file is damaged and then its backup is spoiled, so recovery has no readable
        // copy at all.
        WriteGarbage(file);
        c.spoil(bak);
        // If spoil failed an assertion, the loop stops rather than run the checks on an unspoiled
        // backup.
        if (::testing::Test::HasFatalFailure()) return;
        // The backup is made readable just long enough to record its bytes; it is then spoiled
        // again, as the case requires.
        QFile::setPermissions(bak, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const QByteArray lastCopy = bytes(bak);
        c.spoil(bak);

        IStrW *name = StrWCreate(nullptr, 0);
        int32_t notice = -1, err = -1;
        Rec f(file);
        IWptDatabase *fresh = m->OpenDatabaseRecover(f, 0, name, notice, err);
        StrWDelete(name);
        ASSERT_EQ(err, KvErr::Ok);
        ASSERT_NE(fresh, nullptr);
        // Notice 0 and an empty database: the backup could not be loaded, so recovery starts a new
        // one at the same path.
        EXPECT_EQ(notice, 0) << "the backup could not be loaded";
        EXPECT_EQ(fresh->GetObjectCount(), 0);
        for (int save = 1; save <= 3; ++save) {
            SCOPED_TRACE(save);
            AddWaypoint(fresh, QStringLiteral("new %1").arg(save), 3.0, 3.0 + save);
            ASSERT_EQ(Save(fresh, file), KvErr::Ok);
            const QStringList aside = QDir(dir).entryList({QStringLiteral("Waypoints.db.bak.damaged-*")});
            // The first save has no file of its own to keep; the second keeps the last copy
            // aside before its state becomes the backup; the third moves the backup on.
            ASSERT_EQ(aside.size(), save == 1 ? 0 : 1);
            if (save == 1) continue;
            const QString kept = dir + u'/' + aside[0];
            // The aside copy keeps mode 000 in that case; it is made readable here only to compare
            // its bytes.
            QFile::setPermissions(kept, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            EXPECT_EQ(bytes(kept), lastCopy) << "the last copy as it was";
            // A separate manager opens the backup, so it is read from disk and not confused with
            // the open database.
            Owned<IWptManager> other = MakeManager();
            IWptDatabase *backup = Open(other.get(), bak, err);
            ASSERT_EQ(err, KvErr::Ok);
            EXPECT_EQ(backup->GetObjectCount(), save - 1) << "the backup is the state before this save";
        }
        EXPECT_FALSE(QFileInfo::exists(bak + QStringLiteral(".new")));
        fresh->Close();
    }
}

// A save whose folder cannot be synced: the file is there, and the caller is told it may not
// be on disk yet instead of taking it for done.
TEST_F(WptDatabase, ASaveWhoseFolderIsNotSyncedIsTold) {
    auto m = MakeManager();
    IWptDatabase *db = NewDb(m.get(), kDbName);
    Populate(db);
    // Swaps in a sync setting whose function fails for any path, keeping the previous one. It is
    // restored right after the save, so later saves sync normally.
    kv::TDiskSync previous = kv::SetDiskSync({{}, [](const QString &) { return false; }});
    const int32_t saved = Save(db, FFile);
    kv::SetDiskSync(std::move(previous));
    // The file was written, but the folder sync failed, so the result is NotDurable rather than Ok
    // or a write error.
    EXPECT_EQ(saved, KvErr::NotDurable);
    int32_t err = -1;
    db->GetSaveResult(err);
    EXPECT_EQ(err, KvErr::NotDurable) << "asked later, the same answer";
    // A save that is not durable still makes FFile the database's file.
    EXPECT_EQ(Q(db->GetFileName()), FFile);
    auto other = MakeManager();
    IWptDatabase *back = Open(other.get(), FFile, err);
    ASSERT_EQ(err, KvErr::Ok);
    EXPECT_EQ(back->GetObjectCount(), 3) << "the file is in place";
    db->Close();
}

TEST_F(WptDatabase, AnEmbeddedDatabaseMustFitWhatIsLeftOfItsFile) {
    auto m = MakeManager();
    IWptDatabase *db = NewDb(m.get(), kDbName);
    Populate(db);
    ASSERT_EQ(Save(db, FFile), KvErr::Ok);
    db->Close();
    QFile f(FFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray image = f.readAll();
    // 64 bytes of padding in front of the database make a container, with the database starting at
    // offset 64.
    const QByteArray prefix(64, 'x');
    // The page count of the header (bytes 28..31, big-endian) forged.
    auto withPages = [&](uint32_t pages) {
        QByteArray b = prefix + image;
        for (int i = 0; i < 4; ++i) b[64 + 28 + i] = char(pages >> (24 - 8 * i));
        return b;
    };
    const int64_t size = prefix.size() + image.size();
    struct Case {
        const char *name;
        QByteArray bytes;
        int64_t position;
        int32_t err;
    };
    // Positions are checked against the container size, where a 100-byte database header must fit:
    // size − 99 leaves 99 bytes, one short. Offset 1 lands inside the padding. The forged page
    // counts claim zero pages, far too many, or one page more than the image holds; for example,
    // 20480 bytes is 5 pages, forged to 6.
    const Case cases[] = {
        {"where it is", prefix + image, 64, KvErr::Ok},
        {"negative", prefix + image, -1, KvErr::OutOfRange},
        {"most negative", prefix + image, INT64_MIN, KvErr::OutOfRange},
        {"max", prefix + image, INT64_MAX, KvErr::OutOfRange},
        {"max less its header", prefix + image, INT64_MAX - 100, KvErr::OutOfRange},
        {"past the end", prefix + image, size, KvErr::OutOfRange},
        {"no room for the header", prefix + image, size - 99, KvErr::OutOfRange},
        {"not at a database", prefix + image, 1, KvErr::BadFormat},
        {"page count 0", withPages(0), 64, KvErr::BadFormat},
        {"page count max", withPages(UINT32_MAX), 64, KvErr::BadFormat},
        {"one page past the end", withPages(uint32_t(image.size() / 4096 + 1)), 64, KvErr::BadFormat},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = FDir + QStringLiteral("/container.bin");
        QFile out(file);
        // Truncate, so each case's file holds only its own bytes.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(c.bytes);
        out.close();
        int32_t err = -1;
        Rec r(file);
        IWptDatabase *opened = m->OpenDatabase(r, c.position, err);
        EXPECT_EQ(err, c.err);
        // A database is returned exactly when the error is Ok.
        EXPECT_EQ(opened != nullptr, c.err == KvErr::Ok);
        if (opened) opened->Close();
    }
}

TEST_F(WptDatabase, NamesTooLongAndReadOnlyRoutesAreRefused) {
    MakeFile();
    // Marks the stored route with ord = 1 as protected; it reads back as GetRoute(1), the route
    // "Κυκλάδες".
    if (!RunSql(FFile, QStringLiteral("UPDATE routes SET protected = 1 WHERE ord = 1;")))
        GTEST_SKIP() << "the sqlite3 shell is not installed";
    auto m = MakeManager();
    int32_t err = -1;
    IWptDatabase *db = Open(m.get(), FFile, err);
    ASSERT_EQ(err, KvErr::Ok);
    IWptRoute *open = db->GetRoute(0), *locked = db->GetRoute(1);
    EXPECT_FALSE(open->IsReadOnly());
    EXPECT_TRUE(locked->IsReadOnly());

    // 256 characters, one over the limit, while 255 must be accepted. Each character is one UTF-16
    // unit.
    Rec longName(QString(256, QChar(u'ж')));
    Rec okName(QString(255, QChar(u'ж')));
    struct Case {
        const char *name;
        IWptObject *object;
        TStrWRec text;
        int32_t err;
    };
    IWptRoutePoint *freePoint = locked->GetPoint(0);
    // Each case's text is copied from a Rec declared above, whose buffer lives until the end of
    // the test, so the stored pointers stay valid for the loop.
    const Case cases[] = {
        {"route name too long", open, longName, KvErr::NameTooLong},
        {"route name at the limit", open, okName, KvErr::Ok},
        {"read-only route", locked, okName, KvErr::ReadOnly},
        {"point of a read-only route", freePoint, okName, KvErr::ReadOnly},
        {"point named by its waypoint", open->GetPoint(0), okName, KvErr::PointAttached},
        {"waypoint name too long", db->GetManager()->GetWaypoint(0), longName, KvErr::NameTooLong},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int32_t e = -1;
        c.object->SetName(c.text, e);
        EXPECT_EQ(e, c.err);
    }
    // The refused rename left the name as it was stored.
    EXPECT_EQ(Q(locked->GetName()), QStringLiteral("Κυκλάδες"));
    // A read-only route refuses new points and refuses deletion, and its point count and the
    // database's route count stay as they were.
    locked->AddPointAtPosition(TRoutePosition{0.1, 0.1, 0.0}, err);
    EXPECT_EQ(err, KvErr::ReadOnly);
    EXPECT_EQ(locked->GetPointCount(), 3);
    locked->DeleteFromDatabase(err);
    EXPECT_EQ(err, KvErr::ReadOnly);
    EXPECT_EQ(db->GetRouteCount(), 2);

    // A point that is too long on a writable route, not attached to a waypoint.
    IWptRoutePoint *p = open->AddPointAtPosition(TRoutePosition{0.2, 0.2, 0.0}, err);
    p->SetName(longName, err);
    EXPECT_EQ(err, KvErr::NameTooLong);
}

TEST_F(WptDatabase, FieldsKeepTheirLanguageNames) {
    MakeFile();
    // Adds one field with a name in each of eight languages and links it to the first stored type,
    // written by the shell and not by the library.
    const char16_t *sql = uR"(
INSERT INTO fields VALUES(0, X'00112233445566778899AABBCCDDEEFF', 'Depth', 0,
  'Depth', 'Diepte', 'Tiefe', 'Profondeur', 'Profundidad', 'Profondità', 'Dybde', 'Djup');
INSERT INTO type_fields VALUES(0, 0, 0);)";
    if (!RunSql(FFile, QString::fromUtf16(sql))) GTEST_SKIP() << "the sqlite3 shell is not installed";
    const QStringList names = {QStringLiteral("Depth"), QStringLiteral("Diepte"),
                               QStringLiteral("Tiefe"), QStringLiteral("Profondeur"),
                               QStringLiteral("Profundidad"), QStringLiteral("Profondità"),
                               QStringLiteral("Dybde"), QStringLiteral("Djup")};
    // Each pass uses a fresh manager, destroyed at the end of the pass before the next one opens
    // the file.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        auto m = MakeManager();
        int32_t err = -1;
        IWptDatabase *db = Open(m.get(), FFile, err);
        ASSERT_EQ(err, KvErr::Ok);
        IWptWaypointType *t = db->GetWaypointType(0);
        ASSERT_EQ(t->GetFieldCount(), 1);
        IWptWaypointField *f = t->GetField(0);
        EXPECT_TRUE(t->HasField(f));
        EXPECT_EQ(Q(f->GetName()), QStringLiteral("Depth"));
        // Languages are numbered from 1 to 8; number 9 gives an empty name rather than a fallback.
        for (int lang = 1; lang <= 8; ++lang) EXPECT_EQ(Q(f->GetNameInLanguage(lang)), names[lang - 1]);
        EXPECT_EQ(Q(f->GetNameInLanguage(9)), QString());
        // The second pass reads what the library itself wrote.
        ASSERT_EQ(Save(db, FFile), KvErr::Ok);
    }
}

// ---------------------------------------------------------------------------------------------
// Merge

struct DupLog {
    // The action each duplicate is answered with, set per case; starts at KeepExisting.
    int32_t Answer = WptDuplicateAction::KeepExisting;
    bool ApplyToAll = false;
    bool Cancel = false;
    int Calls = 0;
    // Names of the existing matches, collected across every call, in the order they were offered.
    QStringList ExistingNames;
};

// Records each call and answers with the first existing match, the case's action, and its
// apply-to-all and cancel flags.
void DupCallback(void *data, IWptObjectList *existing, NavObject *incoming, int32_t &selected,
                 int32_t &action, bool &applyToAll, bool &cancel) {
    auto *log = static_cast<DupLog *>(data);
    ++log->Calls;
    for (int32_t i = 0; i < existing->GetCount(); ++i)
        log->ExistingNames << Q(dynamic_cast<IWptObject *>(existing->GetItem(i))->GetName());
    // The incoming object must be a waypoint object.
    EXPECT_NE(dynamic_cast<IWptObject *>(incoming), nullptr);
    selected = 0;
    action = log->Answer;
    applyToAll = log->ApplyToAll;
    cancel = log->Cancel;
}

TEST_F(WptDatabase, MergeFollowsEachDuplicateAnswer) {
    struct Case {
        const char *name;
        int32_t answer;
        bool cancel;
        bool applyToAll;
        int32_t expectErr;
        int32_t expectCount;      // waypoints in the target afterwards
        double expectLatDeg;      // of the first "Harbour" in the target
        int expectCalls;
        int32_t expectAdded;
    };
    // Traced for the target's single "Harbour". Keep leaves Harbour and adds Fresh: 2 waypoints, 1
    // added. Overwrite moves Harbour to 51 and then to 51.5. Add-as-duplicate gives 4 waypoints
    // with 3 added. Apply-to-all answers once for both duplicates. Cancel stops at HARBOUR with
    // Fresh already in.
    const Case cases[] = {
        {"keep existing", WptDuplicateAction::KeepExisting, false, false, KvErr::Ok, 2, 50.0, 2, 1},
        {"overwrite (twice: the last one wins)", WptDuplicateAction::Overwrite, false, false, KvErr::Ok, 2, 51.5, 2, 1},
        {"add as duplicate", WptDuplicateAction::AddAsDuplicate, false, false, KvErr::Ok, 4, 50.0, 2, 3},
        {"apply to all", WptDuplicateAction::AddAsDuplicate, false, true, KvErr::Ok, 4, 50.0, 1, 3},
        {"cancel", WptDuplicateAction::KeepExisting, true, false, KvErr::Cancelled, 1, 50.0, 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto m = MakeManager();
        IWptDatabase *target = NewDb(m.get(), QStringLiteral("target"));
        AddWaypoint(target, QStringLiteral("Harbour"), 50.0, 4.0);
        IWptDatabase *import = NewDb(m.get(), QStringLiteral("import"));
        // "Fresh" comes first: cancelling on the first duplicate keeps it merged.
        IWptWaypoint *fresh = AddWaypoint(import, QStringLiteral("Fresh"), 52.0, 4.0);
        // Two names that differ from "Harbour" only in letter case: both are offered as
        // duplicates, so matching ignores case.
        IWptWaypoint *dup = AddWaypoint(import, QStringLiteral("HARBOUR"), 51.0, 4.0);
        IWptWaypoint *dup2 = AddWaypoint(import, QStringLiteral("harbour"), 51.5, 4.0);
        Owned<IWptWaypointList> list(WptWaypointListCreate(0));
        list->Add(fresh);
        list->Add(dup);
        list->Add(dup2);
        // Receives what the merge put into the target. An overwritten waypoint is not counted in
        // it.
        Owned<IWptObjectList> added(WptWaypointListCreate(0));
        DupLog log;
        log.Answer = c.answer;
        log.Cancel = c.cancel;
        log.ApplyToAll = c.applyToAll;
        int32_t err = -1;
        target->MergeObjects(nullptr, nullptr, nullptr, list.get(), DupCallback, &log, nullptr,
                             nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, added.get(), nullptr, nullptr, nullptr, nullptr,
                             err);
        EXPECT_EQ(err, c.expectErr);
        EXPECT_EQ(log.Calls, c.expectCalls);
        ASSERT_FALSE(log.ExistingNames.isEmpty());
        EXPECT_EQ(log.ExistingNames.first(), QStringLiteral("Harbour"));
        // For cancel, the expected count of 1 plus the added 1 for Fresh gives 2 waypoints:
        // Harbour and Fresh.
        EXPECT_EQ(target->GetObjectCount(), c.expectCount + (c.cancel ? 1 : 0));
        EXPECT_EQ(added->GetCount(), c.expectAdded + (c.cancel ? 1 : 0));
        // The target was made first, so the manager's first waypoint is its Harbour.
        IWptWaypoint *first = dynamic_cast<IWptWaypoint *>(m->GetWaypoint(0));
        EXPECT_NEAR(first->GetLatitude() * 180 / M_PI, c.expectLatDeg, 1e-9);
        // The import database is untouched.
        EXPECT_EQ(import->GetObjectCount(), 3);
    }
}

TEST_F(WptDatabase, MergeRedirectsReferencesAndReportsChangedRouteGuids) {
    auto m = MakeManager();
    IWptDatabase *target = NewDb(m.get(), QStringLiteral("target"));
    IWptDatabase *import = NewDb(m.get(), QStringLiteral("import"));
    int32_t err = -1;
    IWptWaypointType *t = import->NewType(TWptTypeDef{}, err);
    SetName(t, QStringLiteral("Marina"));
    IWptWaypoint *w = AddWaypoint(import, QStringLiteral("Enkhuizen"), 52.7, 5.3, t);
    IWptWaypointGroup *g = import->NewWaypointGroup(nullptr);
    SetName(g, QStringLiteral("IJsselmeer"));
    g->AddWaypoint(w, err);
    IWptRoute *r = import->NewRoute(0.0);
    SetName(r, QStringLiteral("Tocht"));
    r->AddPointFromWaypoint(w, 0, 1, err);
    r->AddPointAtPosition(TRoutePosition{0.92, 0.09, 0.0}, err);
    // The same route a second time: its GUID is taken once the first copy is in.
    IWptRoute *copy = import->CopyRoute(r, true);
    ASSERT_NE(copy, nullptr);
    // The copy's second point follows w, which is the first point of r.
    EXPECT_EQ(copy->GetPoint(1)->GetWaypoint(), w);

    Owned<IWptWaypointList> wl(WptWaypointListCreate(0));
    wl->Add(w);
    Owned<IWptWaypointGroupList> gl(WptWaypointGroupListCreate(0));
    gl->Add(g);
    Owned<IWptRouteList> rl(WptRouteListCreate(0));
    rl->Add(r);
    Owned<IWptRouteGUIDChangeList> changes(WptRouteGUIDChangeListCreate(0));
    Owned<IWptObjectList> typesAdded(WptWaypointTypeListCreate(0));
    // Only the waypoint, group, route, added-types and GUID-change lists are given. The type is
    // not listed, yet it must come along with its waypoint.
    target->MergeObjects(nullptr, nullptr, nullptr, wl.get(), nullptr, nullptr, gl.get(), nullptr,
                         nullptr, nullptr, nullptr, nullptr, rl.get(), nullptr, nullptr,
                         typesAdded.get(), nullptr, nullptr, nullptr, nullptr, changes.get(), err);
    ASSERT_EQ(err, KvErr::Ok);
    ASSERT_EQ(target->GetObjectCount(), 1);
    ASSERT_EQ(target->GetWaypointTypeCount(), 1);  // came along with its waypoint
    EXPECT_EQ(typesAdded->GetCount(), 1);
    ASSERT_EQ(target->GetRouteCount(), 1);
    IWptRoute *merged = target->GetRoute(0);
    // The merged route must follow the target's copy of the waypoint, not the import's.
    IWptWaypoint *mergedWpt = merged->GetPoint(0)->GetWaypoint();
    ASSERT_NE(mergedWpt, nullptr);
    EXPECT_EQ(mergedWpt->GetDatabase(), target);
    EXPECT_EQ(mergedWpt->GetType(), target->GetWaypointType(0));
    EXPECT_EQ(target->GetWaypointGroup(0)->GetWaypointCount(), 1);
    EXPECT_EQ(changes->GetCount(), 0);  // the GUID was free

    // Merged again as a duplicate: the route needs a new GUID and says so.
    rl->Clear();
    rl->Add(r);
    target->MergeObjects(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr, rl.get(), nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr, changes.get(), err);
    ASSERT_EQ(err, KvErr::Ok);
    EXPECT_EQ(target->GetRouteCount(), 2);
    ASSERT_EQ(changes->GetCount(), 1);
    // Items in the change list are the merged routes, whose GUID differs from the source route's.
    EXPECT_FALSE(*dynamic_cast<IWptRoute *>(changes->GetItem(0))->GetGUID() == *r->GetGUID());
}

// ---------------------------------------------------------------------------------------------
// Manager, lists, defaults and prefix

TEST_F(WptDatabase, DeletedObjectsLeaveNoDanglingListEntries) {
    auto m = MakeManager();
    IWptDatabase *db = NewDb(m.get(), QStringLiteral("db"));
    IWptWaypoint *a = AddWaypoint(db, QStringLiteral("a"), 1, 1);
    IWptWaypoint *b = AddWaypoint(db, QStringLiteral("b"), 1, 1);
    IWptRoute *r = db->NewRoute(0.0);
    int32_t err = -1;
    IWptRoutePoint *p = r->AddPointFromWaypoint(a, 0, 1, err);
    // The list is filled directly; deleting a waypoint must still remove it from the list.
    Owned<IWptWaypointList> list(WptWaypointListCreate(1));
    list->Add(a);
    list->Add(b);
    a->DeleteFromDatabase(err);
    ASSERT_EQ(err, KvErr::Ok);
    ASSERT_EQ(list->GetCount(), 1);
    EXPECT_EQ(list->GetItem(0), b);
    // The route point keeps the name and place its waypoint had.
    EXPECT_EQ(p->GetWaypoint(), nullptr);
    EXPECT_EQ(Q(p->GetName()), QStringLiteral("a"));
    db->Close();
    // Closing the database empties the list of the rest of its objects.
    EXPECT_EQ(list->GetCount(), 0);
}

// A route list is a set: a route added again is not listed twice, so that taking it out
// once takes it out (off the chart, out of what is sent), sorted or not, one by one or a list
// at a time.
TEST_F(WptDatabase, ARouteListHoldsARouteOnce) {
    auto m = MakeManager();
    IWptDatabase *db = NewDb(m.get(), QStringLiteral("db"));
    IWptRoute *a = db->NewRoute(0.0);
    IWptRoute *b = db->NewRoute(0.0);
    IWptRoute *c = db->NewRoute(0.0);
    SetName(a, QStringLiteral("route 1"));
    SetName(b, QStringLiteral("route 2"));
    SetName(c, QStringLiteral("route 3"));
    auto items = [](IWptObjectList *l) {
        std::vector<NavObject *> v;
        for (int32_t i = 0; i < l->GetCount(); ++i) v.push_back(l->GetItem(i));
        return v;
    };
    for (const bool sorted : {false, true}) {
        SCOPED_TRACE(sorted ? "sorted" : "in order of adding");
        // The same checks run without a comparator, keeping the order of adding, and with the
        // trailing-number order.
        Owned<IWptRouteList> list(WptRouteListCreate(1));
        if (sorted) list->SetCompare(WPTCompareNameByTrailingNumberI);
        list->Add(a);
        list->Add(a);
        EXPECT_EQ(items(list.get()), std::vector<NavObject *>{a});
        list->Remove(a);
        int32_t index = -1;
        EXPECT_FALSE(list->Find(a, index));
        EXPECT_EQ(list->GetCount(), 0);

        // Another list overlapping this one, and a list holding itself.
        list->Add(b);
        list->Add(a);
        Owned<IWptRouteList> more(WptRouteListCreate(0));
        more->Add(c);
        more->Add(b);
        int32_t err = -1;
        list->AddAll(more.get(), err);
        EXPECT_EQ(err, KvErr::Ok);
        list->AddAll(list.get(), err);
        EXPECT_EQ(err, KvErr::Ok);
        // Unsorted, the order is b and a, then c from the other list, with its b skipped and the
        // self-add adding nothing. Sorted by the numbers in the names, it is route 1, 2, 3, that
        // is a, b, c.
        const std::vector<NavObject *> once = sorted ? std::vector<NavObject *>{a, b, c} : std::vector<NavObject *>{b, a, c};
        EXPECT_EQ(items(list.get()), once);
        list->Remove(b);
        EXPECT_FALSE(list->Find(b, index));
        EXPECT_EQ(list->GetCount(), 2);

        // Assign from a list of another kind, which may hold a route twice.
        Owned<IWptObjectList> twice(WptWaypointListCreate(0));
        twice->Add(c);
        twice->Add(c);
        ASSERT_EQ(twice->GetCount(), 2);
        // Assign replaces the contents and drops the repeat that the waypoint list allowed.
        list->Assign(twice.get());
        EXPECT_EQ(items(list.get()), std::vector<NavObject *>{c});
    }
}

TEST_F(WptDatabase, ListsSortByTrailingNumber) {
    auto m = MakeManager();
    IWptDatabase *db = NewDb(m.get(), QStringLiteral("db"));
    Owned<IWptWaypointList> list(WptWaypointListCreate(0));
    list->SetCompare(WPTCompareNameByTrailingNumberI);
    // Case is ignored, so "Buoy" and "buoy" share their text. Numbers are compared by value, 9 <
    // 10 < 100, where text order would put "100" before "9".
    for (const char *n : {"buoy 10", "Buoy 9", "anchorage", "Buoy 100", "buoy 09b"})
        list->Add(AddWaypoint(db, QString::fromLatin1(n), 1, 1));
    QStringList names;
    for (int32_t i = 0; i < list->GetCount(); ++i)
        names << Q(dynamic_cast<IWptObject *>(list->GetItem(i))->GetName());
    // "buoy 09b" ends in a letter, so all of it is the text before the number: it sorts
    // after "buoy " followed by any number.
    EXPECT_EQ(names, (QStringList{"anchorage", "Buoy 9", "buoy 10", "Buoy 100", "buoy 09b"}));
}

TEST_F(WptDatabase, CollectWaypointsOfGroupsAndTheUngrouped) {
    auto m = MakeManager();
    IWptDatabase *db = NewDb(m.get(), QStringLiteral("db"));
    IWptWaypoint *in = AddWaypoint(db, QStringLiteral("in"), 1, 1);
    IWptWaypoint *out = AddWaypoint(db, QStringLiteral("out"), 1, 1);
    IWptWaypointGroup *g = db->NewWaypointGroup(nullptr);
    int32_t err = -1;
    g->AddWaypoint(in, err);
    struct Case {
        const char *name;
        std::vector<IWptWaypointGroup *> groups;
        std::vector<IWptWaypoint *> expect;
    };
    // The manager's ungrouped group stands for waypoints in no group. Listing g twice, or both
    // groups, collects each waypoint once, in the order in, out.
    const Case cases[] = {
        {"the group", {g}, {in}},
        {"ungrouped", {m->GetUngroupedGroup()}, {out}},
        {"both, no doubles", {g, m->GetUngroupedGroup(), g}, {in, out}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Owned<IWptWaypointGroupList> gl(WptWaypointGroupListCreate(0));
        for (auto *x : c.groups) gl->Add(x);
        Owned<IWptWaypointList> wl(WptWaypointListCreate(0));
        m->CollectWaypoints(wl.get(), gl.get(), 0, 0, nullptr, 1);
        ASSERT_EQ(wl->GetCount(), int32_t(c.expect.size()));
        for (size_t i = 0; i < c.expect.size(); ++i) EXPECT_EQ(wl->GetItem(int32_t(i)), c.expect[i]);
    }
    EXPECT_TRUE(m->GetUngroupedGroup()->IsUngrouped());
    EXPECT_EQ(m->GetUngroupedGroup()->GetWaypointCount(), 1);
    // The manager's default type cannot be deleted and reports ReadOnly.
    m->GetDefaultWaypointType()->DeleteFromDatabase(err);
    EXPECT_EQ(err, KvErr::ReadOnly);
}

TEST_F(WptDatabase, RouteDefaultsApplyToNewRoutesAndPoints) {
    TWptRouteDefaults d;
    d.PlannerMode = WptPlanMode::Shortest;
    d.MotoringSpeed = 1;
    d.WaterBodies = 0x3;
    d.PointRadius = 42.0f;
    d.XTEAlarm = true;
    SetWptRouteDefaults(d);
    TWptRouteDefaults back;
    _GetWptRouteDefaults(back);
    // Compared byte for byte, so every field set must read back unchanged.
    EXPECT_EQ(std::memcmp(&back, &d, sizeof d), 0);

    auto m = MakeManager();
    IWptDatabase *db = NewDb(m.get(), QStringLiteral("db"));
    IWptRoute *r = db->NewRoute(0.0);
    // A new route takes the current defaults, and a new free point takes the default radius.
    // TearDown restores the defaults afterwards.
    EXPECT_EQ(r->GetPlanMode(), WptPlanMode::Shortest);
    EXPECT_EQ(r->GetSpeedMode(), 1);
    EXPECT_EQ(r->GetWaterBodyMask(), 0x3u);
    int32_t err = -1;
    IWptRoutePoint *p = r->AddPointAtPosition(TRoutePosition{0.1, 0.1, 0.0}, err);
    EXPECT_DOUBLE_EQ(p->GetRadius(), 42.0);
}

TEST_F(WptDatabase, NewWaypointsAreNumberedAfterThePrefix) {
    Rec prefix(QStringLiteral("Ориентир "));
    // Process-wide, like the route defaults; TearDown sets it back.
    SetWaypointNamePrefix(prefix);
    IStrW *out = StrWCreate(nullptr, 0);
    GetWaypointNamePrefix(out);
    EXPECT_EQ(Q(out->GetRec()), QStringLiteral("Ориентир "));
    StrWDelete(out);
    {
        auto m = MakeManager();
        IWptDatabase *db = NewDb(m.get(), QStringLiteral("db"));
        IWptWaypoint *a = db->NewWaypoint(nullptr, TGeoPoint3{0.1, 0.1, 0}, nullptr);
        IWptWaypoint *b = db->NewWaypoint(nullptr, TGeoPoint3{0.1, 0.1, 0}, nullptr);
        // Three-digit numbers follow the prefix directly, counting from 001.
        EXPECT_EQ(Q(a->GetName()), QStringLiteral("Ориентир 001"));
        EXPECT_EQ(Q(b->GetName()), QStringLiteral("Ориентир 002"));
        ASSERT_EQ(Save(db, FFile), KvErr::Ok);
    }
    auto m = MakeManager();
    int32_t err = -1;
    IWptDatabase *db = Open(m.get(), FFile, err);
    ASSERT_EQ(err, KvErr::Ok);
    IWptWaypoint *c = db->NewWaypoint(nullptr, TGeoPoint3{0.1, 0.1, 0}, nullptr);
    // A fresh manager on the reopened file continues at 003.
    EXPECT_EQ(Q(c->GetName()), QStringLiteral("Ориентир 003"));
    // 2.0 radians is about 114.6°, beyond the pole, so no waypoint is made.
    EXPECT_EQ(db->NewWaypoint(nullptr, TGeoPoint3{2.0, 0.1, 0}, nullptr), nullptr);  // lat > 90°
}

TEST_F(WptDatabase, RoutesFollowWaypointsOfAnotherDatabaseAcrossReopening) {
    const QString addOn = FDir + QStringLiteral("/addon.db");
    {
        auto m = MakeManager();
        IWptDatabase *other = NewDb(m.get(), QStringLiteral("add-on"));
        IWptWaypoint *w = AddWaypoint(other, QStringLiteral("Lock Stevin"), 53.0, 5.0);
        IWptDatabase *user = NewDb(m.get(), kDbName);
        IWptRoute *r = user->NewRoute(0.0);
        int32_t err = -1;
        // A route in one database following a waypoint in another; both are saved, each to its own
        // file.
        r->AddPointFromWaypoint(w, 0, 1, err);
        ASSERT_EQ(err, KvErr::Ok);
        ASSERT_EQ(Save(other, addOn), KvErr::Ok);
        ASSERT_EQ(Save(user, FFile), KvErr::Ok);
    }
    auto m = MakeManager();
    int32_t err = -1;
    IWptDatabase *user = Open(m.get(), FFile, err);
    ASSERT_EQ(err, KvErr::Ok);
    IWptRoutePoint *p = user->GetRoute(0)->GetPoint(0);
    // Until the other database is open, the point keeps the waypoint's stored name and follows
    // nothing.
    EXPECT_EQ(p->GetWaypoint(), nullptr);  // its database is not open yet
    EXPECT_EQ(Q(p->GetName()), QStringLiteral("Lock Stevin"));
    IWptDatabase *other = Open(m.get(), addOn, err);
    ASSERT_EQ(err, KvErr::Ok);
    // Opening the other database reconnects the point to the waypoint without reopening the
    // route's database.
    ASSERT_NE(p->GetWaypoint(), nullptr);
    EXPECT_EQ(p->GetWaypoint()->GetDatabase(), other);
    // The same database twice is refused rather than owned twice.
    EXPECT_EQ(Open(m.get(), addOn, err), nullptr);
    EXPECT_EQ(err, KvErr::AlreadyExists);
}

}  // namespace

namespace {

// Pixels as bytes blue, green, red, alpha (premultiplied, as bitmaps hold them).
struct Px { uint8_t b, g, r, a; };

// pixels is row-major with w × h entries. Each row is copied as w four-byte pixels; a shorter
// vector would be read past its end.
Owned<IBmp32> MakeBitmap(int w, int h, const std::vector<Px> &pixels) {
    Owned<IBmp32> bmp(Bmp32Create(w, h, 0));
    for (int y = 0; y < h; ++y) std::memcpy(bmp->GetRow(y), &pixels[size_t(y * w)], size_t(w) * 4);
    return bmp;
}

Px PixelAt(IBmp32 *bmp, int x, int y) {
    Px p;
    // GetRow gives the row's bytes, so pixel x starts at byte 4·x.
    std::memcpy(&p, bmp->GetRow(y) + 4 * x, 4);
    return p;
}

// Semi-transparent pixels pass through straight alpha in the PNG: one step of rounding.
void ExpectPixel(IBmp32 *bmp, int x, int y, Px want) {
    // Colour channels may differ by one. Take half-transparent green: 64 at alpha 128 goes to
    // straight alpha as 64·255/128 = 127.5, then back as 127·128/255 ≈ 63.7, which can land on 63
    // or 64. Alpha itself must match exactly.
    SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
    const Px got = PixelAt(bmp, x, y);
    EXPECT_NEAR(got.b, want.b, 1);
    EXPECT_NEAR(got.g, want.g, 1);
    EXPECT_NEAR(got.r, want.r, 1);
    EXPECT_EQ(got.a, want.a);
}

// kHalfGreen is premultiplied: a green channel of 64 under alpha 128.
const Px kRed{0, 0, 255, 255}, kHalfGreen{0, 64, 0, 128}, kClear{0, 0, 0, 0},
    kBlue{255, 0, 0, 255}, kWhite{255, 255, 255, 255};

}  // namespace

TEST_F(WptDatabase, TypeIconsComeBackAsBitmapsAfterReopening) {
    // 5 x 4 icon: red and half-transparent green in the top row, the rest clear.
    std::vector<Px> iconPx(20, kClear);
    iconPx[0] = kRed;
    iconPx[1] = kHalfGreen;
    // Row-major order: index y·5 + x, so indices 0 and 1 are the first two pixels of the top row.
    auto icon = MakeBitmap(5, 4, iconPx);
    auto overlay = MakeBitmap(2, 2, std::vector<Px>(4, kBlue));
    {
        auto m = MakeManager();
        IWptDatabase *db = NewDb(m.get(), kDbName);
        int32_t err = -1;
        TWptTypeDef def;
        def.Icon = icon.get();
        def.Overlay = overlay.get();
        def.DrawOverlay = true;
        // The 2 x 2 overlay centred here covers pixels 2..3 x 1..2 exactly.
        def.OriginX = 2.5f;
        def.OriginY = 1.5f;
        IWptWaypointType *t = db->NewType(def, err);
        ASSERT_EQ(err, KvErr::Ok);
        SetName(t, kTypeName);
        IWptWaypointType *plain = db->NewType(TWptTypeDef{}, err);
        AddWaypoint(db, kWpt1, 54.0, 17.0, t);
        AddWaypoint(db, kWpt2, 37.0, 24.0, plain);
        ASSERT_EQ(Save(db, FFile), KvErr::Ok);
    }
    auto m = MakeManager();
    int32_t err = -1;
    IWptDatabase *db = Open(m.get(), FFile, err);
    // Read back through a new manager, so the bitmaps are decoded from the stored pictures.
    ASSERT_EQ(err, KvErr::Ok);
    ASSERT_EQ(db->GetWaypointTypeCount(), 2);
    IWptWaypointType *t = db->GetWaypointType(0);

    IBmp32 *back = t->GetIcon();
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->GetWidth(), 5);
    ASSERT_EQ(back->GetHeight(), 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) ExpectPixel(back, x, y, iconPx[size_t(y * 5 + x)]);
    // A second call returns the same object, so the bitmap is kept by the type and not decoded
    // again.
    EXPECT_EQ(t->GetIcon(), back);  // owned by the type, made once

    IBmp32 *ov = t->GetOverlay();
    ASSERT_NE(ov, nullptr);
    EXPECT_EQ(ov->GetWidth(), 2);
    ExpectPixel(ov, 1, 1, kBlue);

    // The symbol is the icon with the overlay drawn over it, a bitmap separate from the icon.
    IBmp32 *symbol = t->GetSymbol();
    ASSERT_NE(symbol, nullptr);
    EXPECT_NE(symbol, back);
    ExpectPixel(symbol, 0, 0, kRed);
    ExpectPixel(symbol, 1, 0, kHalfGreen);
    for (auto [x, y] : {std::pair{2, 1}, {3, 1}, {2, 2}, {3, 2}}) ExpectPixel(symbol, x, y, kBlue);
    ExpectPixel(symbol, 4, 3, kClear);
    ExpectPixel(back, 2, 1, kClear);  // the icon itself stays without the overlay

    // Waypoints show their type's symbol; a type without pictures has none.
    std::vector<IWptWaypoint *> w;
    for (int32_t i = 0; i < m->GetWaypointCount(); ++i) w.push_back(m->GetWaypoint(i));
    ASSERT_EQ(w.size(), 2u);
    // A waypoint shows its type's symbol, the very same object.
    EXPECT_EQ(w[0]->GetIcon(), symbol);
    EXPECT_EQ(db->GetWaypointType(1)->GetIcon(), nullptr);
    EXPECT_EQ(w[1]->GetIcon(), nullptr);

    // A new picture replaces the bitmaps handed out before.
    auto white = MakeBitmap(1, 1, {kWhite});
    t->SetIcons(white.get(), nullptr, false, 0.0f, 0.0f);
    IBmp32 *changed = t->GetIcon();
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->GetWidth(), 1);
    ExpectPixel(changed, 0, 0, kWhite);
    EXPECT_EQ(t->GetOverlay(), nullptr);
    // With no overlay, GetSymbol returns the new icon itself.
    EXPECT_EQ(t->GetSymbol(), changed);  // no overlay drawn: the symbol is the icon
}

TEST_F(WptDatabase, ManagerIconDrawsWaypointsWithoutTypeAndDamagedIconsGiveNone) {
    auto icon = MakeBitmap(2, 1, {kRed, kBlue});
    int32_t err = -1;
    Rec font(QStringLiteral("DejaVu Sans"));
    // The first argument is the manager's own icon, shown for waypoints that have no type of their
    // own.
    Owned<IWptManager> m(WptManagerCreate(icon.get(), nullptr, 0, 0.5f, 0.0f, font, 10.0f, 0,
                                          0xFF000000u, 8.0f, 0, 0xFF000000u, 8.0f, 0,
                                          0xFF000000u, 5, nullptr, false, nullptr, nullptr,
                                          nullptr, nullptr, err));
    ASSERT_EQ(err, KvErr::Ok);
    IWptDatabase *db = NewDb(m.get(), kDbName);
    // No type given, so the manager's icon is shown, as a copy the manager owns.
    IWptWaypoint *w = AddWaypoint(db, kWpt3, 55.0, 12.0);
    IBmp32 *shown = w->GetIcon();
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown, icon.get());  // the manager keeps its own copy
    ExpectPixel(shown, 0, 0, kRed);
    ExpectPixel(shown, 1, 0, kBlue);

    TWptTypeDef def;
    def.Icon = icon.get();
    db->NewType(def, err);
    ASSERT_EQ(Save(db, FFile), KvErr::Ok);
    // Replaces every stored type icon with a blob that cannot be decoded into a picture.
    if (!RunSql(FFile, QStringLiteral("UPDATE types SET icon = X'89504E470D0A1A0A0000';")))
        GTEST_SKIP() << "the sqlite3 shell is not installed";
    // A second manager, because m still has this database open and would refuse it again.
    auto m2 = MakeManager();
    IWptDatabase *back = Open(m2.get(), FFile, err);
    ASSERT_EQ(err, KvErr::Ok);
    ASSERT_EQ(back->GetWaypointTypeCount(), 1);
    // An icon that cannot be decoded does not stop the file from opening; the type simply has no
    // icon and no symbol.
    EXPECT_EQ(back->GetWaypointType(0)->GetIcon(), nullptr);
    EXPECT_EQ(back->GetWaypointType(0)->GetSymbol(), nullptr);
}

// A file of the first version (no network place on route points) still opens with all it
// holds, and is written back in the current version.
TEST_F(WptDatabase, FirstVersionFileOpensAndIsSavedInTheCurrentVersion) {
    const QString fixture = testsupport::SourcePath(QStringLiteral("tests/data/waypoints/RoutesVersion1.db"));
    ASSERT_TRUE(QFileInfo::exists(fixture)) << fixture.toStdString();
    const QString file = FDir + QStringLiteral("/old.db");
    // Worked on as a copy, so the stored fixture stays at version 1.
    ASSERT_TRUE(QFile::copy(fixture, file));
    // Made writable for the owner so the save below can replace the file.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);

    // Reads only the header's version, and expects the header read itself to succeed.
    auto readVersion = [](const QString &f) {
        TGUID guid;
        TDateTime date = 0;
        int32_t version = 0, waypoints = 0, routes = 0, polygons = 0, err = -1;
        bool prot = true;
        Rec name(f);
        WptDatabaseReadHeader(name, guid, nullptr, date, version, waypoints, routes, polygons, prot, nullptr,
                              err);
        EXPECT_EQ(err, KvErr::Ok);
        return version;
    };
    EXPECT_EQ(readVersion(file), 1);

    auto check = [](IWptDatabase *db) {
        ASSERT_NE(db, nullptr);
        EXPECT_EQ(Q(db->GetName()), QStringLiteral("Velmer trips"));
        ASSERT_EQ(db->GetRouteCount(), 1);
        IWptRoute *r = db->GetRoute(0);
        EXPECT_EQ(Q(r->GetName()), QStringLiteral("Up the Orle"));
        ASSERT_EQ(r->GetPointCount(), 3);
        const struct {
            const char *name;
            double lat, lon;
        } want[] = {{"Saltmere Haven", 0.922880, 0.076794}, {"Orle Quay", 0.923400, 0.077100},
                    {"Dunmeer", 0.924100, 0.078000}};
        for (int32_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            IWptRoutePoint *p = r->GetPoint(i);
            EXPECT_EQ(Q(p->GetName()), QString::fromLatin1(want[i].name));
            EXPECT_DOUBLE_EQ(p->GetPosition()->Lat, want[i].lat);
            EXPECT_DOUBLE_EQ(p->GetPosition()->Lon, want[i].lon);
            // No point of the first version is direct.
            EXPECT_FALSE(p->IsDirect());
        }
        ASSERT_NE(r->GetPoint(0)->GetWaypoint(), nullptr);
        EXPECT_EQ(Q(r->GetPoint(0)->GetWaypoint()->GetName()), QStringLiteral("Saltmere Haven"));
        EXPECT_EQ(r->GetPoint(2)->GetStay()->Kind, RouteStayKind::StayFor);
        EXPECT_EQ(r->GetPoint(2)->GetStay()->Duration, 3600);
    };
    auto m = MakeManager();
    int32_t err = -1;
    IWptDatabase *db = Open(m.get(), file, err);
    ASSERT_EQ(err, KvErr::Ok);
    check(db);
    ASSERT_EQ(Save(db, file), KvErr::Ok);
    db->Close();
    // The save rewrote the file as version 2; reopening it must give the same contents.
    EXPECT_EQ(readVersion(file), 2);
    db = Open(m.get(), file, err);
    ASSERT_EQ(err, KvErr::Ok);
    check(db);
}

// A network place that is not what the writer puts there makes the file damaged, not a
// point on some section.
TEST_F(WptDatabase, DamagedNetworkPlaceOfARoutePointIsAFormatError) {
    MakeFile();
    struct Case {
        const char *name;
        const char *sql;
        int32_t err;
    };
    // Each case applies to every route point. A section GUID of 2 bytes, a negative offset, or an
    // offset that SQLite reads as infinity makes the file BadFormat, while a 16-byte zero section
    // with offset 12.5 opens.
    const Case cases[] = {
        {"short section GUID", "UPDATE route_points SET net_section = X'0102', net_offset = 5;", KvErr::BadFormat},
        {"negative offset", "UPDATE route_points SET net_section = zeroblob(16), net_offset = -1;", KvErr::BadFormat},
        {"infinite offset", "UPDATE route_points SET net_section = zeroblob(16), net_offset = 1e999;",
         KvErr::BadFormat},
        {"well-formed place", "UPDATE route_points SET net_section = zeroblob(16), net_offset = 12.5;", KvErr::Ok},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = FDir + QStringLiteral("/place-%1.db").arg(QString::fromLatin1(c.name).replace(u' ', u'_'));
        // Each case works on its own copy of the same saved file, so the updates never build on
        // one another.
        ASSERT_TRUE(QFile::copy(FFile, file));
        if (!RunSql(file, QString::fromLatin1(c.sql))) GTEST_SKIP() << "the sqlite3 shell is not installed";
        auto m = MakeManager();
        int32_t err = -1;
        IWptDatabase *db = Open(m.get(), file, err);
        EXPECT_EQ(err, c.err);
        // A database is returned exactly when the error is Ok.
        EXPECT_EQ(db != nullptr, c.err == KvErr::Ok);
    }
}
