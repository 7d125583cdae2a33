// The bridge and lock operation-request manager with the real own ship (sailed by the
// simulator) on the demo network, against the services stand-in on 127.0.0.1: the
// participating structures fetched on activation, one request a quarter of an hour out, an
// update after a speed change, a cancellation after turning back, a passage report once
// passed; failing replies and a lost server logged with their status and text.
#include "CoreTestSupport.h"
#include "DemoData.h"
#include "ServiceStubProcess.h"
#include "TestSupport.h"
#include "online/WebServicesTransport.h"

#include <KvLibNav6/KvBoatDef.h>
#include <KvLibNav6/KvErrorCodes.h>
#include <KvLibNav6/KvGeodesy.h>
#include <KvLibNav6/KvLib.h>
#include <KvLibNav6/KvNavBoat.h>
#include <KvLibNav6/KvNavEnv.h>
#include <KvLibNav6/KvStructOperation.h>
#include <KvLibNav6/KvWWNetwork.h>
#include <KvLibNav6/KvWaypoints.h>

#include <GeographicLib/Geodesic.hpp>
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QTest>
#include <QTimeZone>
#include <cmath>
#include <numbers>

namespace {

using testsupport::Owned;
using testsupport::Q;
using testsupport::Rec;

// Degrees per radian, about 57.2958, used to convert between the library's radians and
// GeographicLib's degrees.
constexpr double Deg = 180.0 / std::numbers::pi;
// One knot in metres per second, 1852/3600 ≈ 0.5144; 6 knots is about 3.087 m/s.
constexpr float Knot = 1852.0f / 3600.0f;

// TDateTime counts days since 1899-12-30 UTC with the time of day as a fraction, so 08:00 adds 1/3
// to the whole days.
TDateTime SummerMorning() {
    static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), QTimeZone::utc());
    return double(epoch.msecsTo(QDateTime(QDate(2024, 6, 12), QTime(8, 0), QTimeZone::utc()))) / 86400000.0;
}

// GeographicLib works in degrees while TGeoPoint holds radians, so inputs are converted to degrees
// and the result back to radians.
TGeoPoint Direct(const TGeoPoint &from, double bearingRad, double metres) {
    double lat = 0, lon = 0;
    GeographicLib::Geodesic::WGS84().Direct(from.Lat * Deg, from.Lon * Deg, bearingRad * Deg, metres, lat, lon);
    return {lat / Deg, lon / Deg};
}

// The change callback; data is the fixture's Changes counter, which WaitAnswered compares with the
// log size.
void CountChange(void *data) {
    ++*static_cast<int *>(data);
}

class StructOperations : public ::testing::Test {
protected:
    // The demo network is built and written to a file once for the whole suite. If writing fails
    // the path is cleared, so every test's SetUp stops at its first check.
    static void SetUpTestSuite() {
        Demo = new demo::TNetwork(demo::BuildDemoNetwork());
        File = new QString(QDir(testsupport::MakeTempDir(QStringLiteral("structops"))).filePath(QStringLiteral("net.kvwwn")));
        QString error;
        if (!demo::WriteNetwork(*Demo, *File, error)) File->clear();
    }
    static void TearDownTestSuite() {
        delete Demo;
        delete File;
    }
    void SetUp() override {
        ASSERT_FALSE(File->isEmpty());
        ASSERT_TRUE(Stub.Start());
        // Not a test of time-outs: a loaded machine may keep the stand-in from sending for seconds.
        kv::SetWebTransport(kv::MakeHttpTransport(Stub.BaseUrl(), 120000));
        int32_t err = -1;
        // Loaded from the file written in SetUpTestSuite; the boat and the manager below share
        // this network.
        Net.reset(WWNetworkCreateFromFile(Rec(*File), nullptr, err));
        ASSERT_EQ(err, KvErr::Ok);
        Wm.reset(WptManagerCreate(nullptr, nullptr, 0, 15.5f, 15.5f, Rec(QStringLiteral("DejaVu Sans")), 10.0f, 0,
                                  0xFF000000u, 8.0f, 1, 0xFF0000FFu, 8.0f, 2, 0xFF00FF00u, 5, nullptr, false, nullptr,
                                  nullptr, nullptr, nullptr, err));
        BoatDef.reset(LPBoatDefCreate(1));
        BoatDef->SetHeights(2.0f, 1.5f, 0.0f);
        BoatDef->SetDimensions(9.0f, 3.2f, TFloat2{4.5f, 0.0f});
        BoatDef->SetMMSI(244123456);
        Boat.reset(NavBoatCreate(Wm.get(), BoatDef.get(), nullptr, 0, nullptr, 0, nullptr, 1, 0, 0, 0, nullptr,
                                 nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr));
        Boat->SetWaterwayNetwork(Net.get());
        M.reset(NavStructOperationManagerCreate());
        // The name given here is what the request must carry as "ship", non-ASCII letters
        // included.
        M->Attach(Boat.get(), Rec(QStringLiteral("Zeeëend IJ")), 0.0f, Net.get());
        M->SetSafetyMargin(0.5f);
        M->SetPhone(Rec(QStringLiteral("+31 6 1234 5678")));
        M->SetMode(1);
        // Every reply and every sign-up switch calls this once, which WaitAnswered relies on.
        M->SetCallback(CountChange, &Changes);

        // The demo structure supplies the ISRS id, which is then looked up in the loaded network
        // to get the position the ship is placed against.
        const demo::TStructure *s = Demo->FindStructureByName(QStringLiteral("Millbrook Bridge"));
        ASSERT_NE(s, nullptr);
        BridgeId = s->Isrs;
        int32_t i = -1;
        ASSERT_TRUE(Net->FindStructByID(Rec(BridgeId), i));
        GlobalToGeo2(BridgeAt, Net->GetStruct(i)->GetGlobalPosition(), nullptr);
    }
    void TearDown() override {
        // The manager is freed before the boat it is attached to, and the transport is cleared
        // last.
        M.reset();
        Boat.reset();
        kv::SetWebTransport(nullptr);
    }

    // Signs up with the bridge as the one participating structure.
    void Activate() {
        ASSERT_TRUE(Stub.Script(QStringLiteral("structops/structures"), 200,
                                {{"result", 0}, {"participating", QJsonArray{BridgeId}}}));
        M->SetActive(true);
        WaitAnswered();
        // Activation logs one fetch entry, kind 0, answered with 200.
        ASSERT_EQ(M->GetEventCount(), 1);
        EXPECT_EQ(M->GetEvent(0)->GetKind(), 0);
        EXPECT_EQ(M->GetEvent(0)->GetReplyStatus(), 200);
    }

    // The ship `metres` from the bridge, heading straight at it.
    void Approach(double metres, float knots) {
        // The ship sits on bearing 0.6 rad from the bridge, so it must steer the opposite way to
        // reach it.
        const double bearingFromBridge = 0.6;
        Boat->SetPosition(Direct(BridgeAt, bearingFromBridge, metres));
        // 0.6 + π ≈ 3.742 is reduced by remainder to about −2.542; Sail then adds 2π back, giving
        // 3.742 rad.
        Sail(knots, float(std::remainder(bearingFromBridge + std::numbers::pi, 2 * std::numbers::pi)));
        Boat->Start(true);
        ASSERT_TRUE(Boat->IsSimulating());
    }
    void Sail(float knots, float course) {
        // Speed in m/s, and a course brought into [0, 2π) by adding 2π to a negative angle.
        const TVector v{knots * Knot, course < 0 ? course + float(2 * std::numbers::pi) : course};
        Boat->GetState()->SetState(&v, nullptr, nullptr, nullptr, 0, 0, 0, true, true, 8);
    }
    float Course() { return Boat->GetState()->GetVAbsAngle(); }

    // One second of the loop: the ship moves, the manager looks, its requests are answered.
    void Tick() {
        // One second expressed in days.
        Time += 1.0 / 86400;
        uint32_t flags = 0;
        // The boat moves before the manager looks, so the manager always sees this second's
        // position; waiting afterwards means the next tick starts with every reply in.
        Boat->UpdateSecond(TLoopRecord{1.0f, Time}, 0, 0, nullptr, flags);
        M->Tick(TLoopRecord{1.0f, Time}, nullptr);
        WaitAnswered();
    }
    // Ticks until the log holds `count` entries of kind, at most `seconds` ticks.
    bool TickUntil(const char *kind, int count, int seconds) {
        // The count is checked before each tick and once more after the last, so a target reached
        // on the final tick still counts.
        for (int i = 0; i < seconds; ++i) {
            if (M->CountEvents(Rec(QString::fromLatin1(kind))) >= count) return true;
            Tick();
        }
        return M->CountEvents(Rec(QString::fromLatin1(kind))) >= count;
    }
    // Every entry of the log has had its reply: each reply calls back once, so does every
    // switch of the sign-up.
    void WaitAnswered() {
        // Done when the callbacks have caught up: one per log entry plus one per sign-up switch.
        ASSERT_TRUE(QTest::qWaitFor([this]() { return Changes >= M->GetEventCount() + Switches(); },
                                    testsupport::PatientWaitMs));
    }
    // Only the one switch made by Activate is counted.
    int Switches() const { return 1; }
    QList<int> Kinds() {
        QList<int> k;
        for (int i = 0; i < M->GetEventCount(); ++i) k.append(M->GetEvent(i)->GetKind());
        return k;
    }

    static demo::TNetwork *Demo;
    static QString *File;
    testsupport::TServiceStubProcess Stub;
    Owned<IWWNetwork> Net;
    Owned<IWptManager> Wm;
    Owned<ILPBoatDef> BoatDef;
    Owned<INavBoat> Boat;
    Owned<INavStructOperationManager> M;
    int Changes = 0;
    QString BridgeId;
    TGeoPoint BridgeAt;
    // Starts at the fixed morning and advances by one second per Tick.
    TDateTime Time = SummerMorning();
};
demo::TNetwork *StructOperations::Demo = nullptr;
QString *StructOperations::File = nullptr;

TEST_F(StructOperations, ApproachSpeedChangeTurnBackAndPassage) {
    Activate();
    // At 3300 m and 6 knots (3.087 m/s) the bridge is about 1069 s away. The estimate falls to 15
    // minutes after about 169 ticks, when some 522 m have been sailed.
    Approach(3300, 6.0f);
    ASSERT_TRUE(TickUntil("request", 1, 600));
    EXPECT_EQ(Kinds(), (QList<int>{0, 2, 3}));
    INavStructOperationEvent *request = M->GetEvent(1);
    EXPECT_EQ(Q(request->GetObjectName()), QStringLiteral("Millbrook Bridge"));
    EXPECT_EQ(request->GetReplyStatus(), 200);
    // The ETA minus the entry time, in days times 86400, gives seconds: 900 within 3.
    EXPECT_NEAR((request->GetETA() - request->GetTime()) * 86400, 15 * 60, 3);
    const QList<QJsonObject> sent = Stub.FieldsOf(QStringLiteral("structops/request"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].value("ship").toString(), QStringLiteral("Zeeëend IJ"));
    EXPECT_EQ(sent[0].value("structure").toString(), BridgeId);
    // The height field is sent as text and compared as a number.
    EXPECT_DOUBLE_EQ(sent[0].value("height").toString().toDouble(), 2.5);
    EXPECT_EQ(sent[0].value("mmsi").toString(), QStringLiteral("244123456"));
    EXPECT_EQ(sent[0].value("phone").toString(), QStringLiteral("+31 6 1234 5678"));
    EXPECT_TRUE(QDateTime::fromString(sent[0].value("eta").toString(), Qt::ISODate).isValid());

    // Steady sailing changes nothing; slowing down moves the estimate by minutes.
    for (int i = 0; i < 30; ++i) Tick();
    EXPECT_EQ(M->GetEventCount(), 3);
    // With about 2685 m left, dropping from 6 to 4 knots (2.058 m/s) moves the estimate from about
    // 870 s to about 1305 s, roughly seven minutes later.
    Sail(4.0f, Course());
    ASSERT_TRUE(TickUntil("update", 1, 5));
    EXPECT_EQ(M->CountEvents(Rec(QStringLiteral("update"))), 1);
    EXPECT_EQ(Stub.FieldsOf(QStringLiteral("structops/state")).size(), 2);

    // Turning by π heads away from the bridge, which must lead to a cancellation.
    Sail(4.0f, float(std::remainder(Course() + std::numbers::pi, 2 * std::numbers::pi)));
    ASSERT_TRUE(TickUntil("cancel", 1, 5));
    EXPECT_EQ(M->CountEvents(Rec(QStringLiteral("passed"))), 0);

    // Back on course: asked again, then through the bridge.
    Sail(6.0f, float(std::remainder(Course() + std::numbers::pi, 2 * std::numbers::pi)));
    ASSERT_TRUE(TickUntil("request", 2, 10));
    // Up to 1200 ticks give room to sail the remaining distance through the bridge.
    ASSERT_TRUE(TickUntil("passed", 1, 1200));
    EXPECT_EQ(M->CountEvents(Rec(QStringLiteral("cancel"))), 1);
    // The passage report is the last entry and stays last through thirty more ticks.
    EXPECT_EQ(Kinds().last(), 5);
    for (int i = 0; i < 30; ++i) Tick();
    EXPECT_EQ(Kinds().last(), 5) << "nothing more once passed";

    // The statistics came with the replies.
    int32_t passed = 0, participating = 0;
    M->GetStructCounts(passed, participating);
    EXPECT_EQ(passed, 1);
    EXPECT_EQ(participating, 1);
    EXPECT_EQ(M->GetUniqueShipsThisMonth(), 1);
    ASSERT_EQ(M->GetStructStatsCount(), 1);
    Owned<IStrW> id(StrWCreate(u"", 0));
    int32_t active = -1, p = -1, cancels = -1, updates = -1, requests = -1;
    M->GetStructStats(0, id.get(), active, p, cancels, updates, requests);
    EXPECT_EQ(Q(id->GetRec()), BridgeId);
    // One bridge passed, with one cancellation, one update and two requests, matching the log
    // above.
    EXPECT_EQ((QList<int>{active, p, cancels, updates, requests}), (QList<int>{0, 1, 1, 1, 2}));
    EXPECT_DOUBLE_EQ(M->GetLastActionTime(), M->GetEvent(M->GetEventCount() - 1)->GetTime());
}

TEST_F(StructOperations, FailingRepliesAndALostServerAreLoggedWithTheirText) {
    Activate();
    // Every request will now get status 500, and the message field must come back as the entry's
    // status text.
    ASSERT_TRUE(Stub.Script(QStringLiteral("structops/request"), 500, {{"message", "Brug gestremd"}}));
    Approach(2600, 6.0f);
    // At 2600 m the ETA is already about 842 s, under a quarter of an hour, so the request comes
    // within the first few ticks.
    ASSERT_TRUE(TickUntil("request", 1, 5));
    INavStructOperationEvent *failed = M->GetEvent(1);
    EXPECT_EQ(failed->GetReplyStatus(), 500);
    EXPECT_EQ(Q(failed->GetStatusText()), QStringLiteral("Brug gestremd"));

    Stub.Stop();
    Sail(3.0f, Course());
    ASSERT_TRUE(TickUntil("update", 1, 5));
    for (int i = 3; i < M->GetEventCount(); ++i) {
        // Status 0 means no reply arrived; only the entries after the first three are checked.
        EXPECT_EQ(M->GetEvent(i)->GetReplyStatus(), 0);
        // The log shows the program's words, not the network library's.
        EXPECT_TRUE(Q(M->GetEvent(i)->GetStatusText()).contains(QStringLiteral("refused the connection")))
            << Q(M->GetEvent(i)->GetStatusText()).toStdString();
    }
}

// Switching off tells the operators; a manager without a callback or network keeps still.
TEST_F(StructOperations, DeactivationCancelsWhatWasRequested) {
    Activate();
    Approach(2600, 6.0f);
    ASSERT_TRUE(TickUntil("request", 1, 5));
    // Switching off must send a cancellation for the request that was made.
    M->SetActive(false);
    ASSERT_TRUE(QTest::qWaitFor([this]() { return M->CountEvents(Rec(QStringLiteral("cancel"))) == 1; },
                                testsupport::PatientWaitMs));
    // With no callback the Changes counter stops moving, so the fetch is awaited through its own
    // reply status instead of WaitAnswered.
    M->SetCallback(nullptr, nullptr);
    M->SetWaterwayNetwork(nullptr);
    M->SetActive(true);
    const int before = M->GetEventCount();
    INavStructOperationEvent *fetch = M->GetEvent(before - 1);
    ASSERT_EQ(fetch->GetKind(), 0);
    ASSERT_TRUE(QTest::qWaitFor([fetch]() { return fetch->GetReplyStatus() == 200; }, testsupport::PatientWaitMs));
    // Only the manager ticks here; the boat is not moved.
    for (int i = 0; i < 5; ++i) {
        Time += 1.0 / 86400;
        M->Tick(TLoopRecord{1.0f, Time}, nullptr);
    }
    EXPECT_EQ(M->GetEventCount(), before) << "no structure to watch without a network";
}

}  // namespace
