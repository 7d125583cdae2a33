// The running environment on the demo data for the route tests: a record of what the
// dispatcher delivers, posted notifications handed out on demand, and positions on the
// demo waterway network.
#pragma once

#include "NavEnvFixture.h"

#include "base/math/KvMath.h"
#include "base/waypoints/KvWaypoints.h"
#include "navenv/KvWWNetwork.h"

#include <KvLibNav6/KvGeodesy.h>
#include <KvLibNav6/KvNavEnv.h>
#include <KvLibNav6/KvWWNetwork.h>

#include <QCoreApplication>
#include <algorithm>

namespace routetest {

// Every notification the dispatcher delivers, in order.
struct TDelivered {
    std::vector<TNavNotification> Items;
    static void Receive(void *data, TNavNotification *n) {
        static_cast<TDelivered *>(data)->Items.push_back(*n);
    }
    // The codes delivered among those asked for, in order.
    std::vector<int32_t> Codes(std::initializer_list<int32_t> of) const {
        std::vector<int32_t> codes;
        for (const auto &n : Items)
            if (std::find(of.begin(), of.end(), n.Code) != of.end()) codes.push_back(n.Code);
        return codes;
    }
    int Count(int32_t code) const {
        return int(std::count_if(Items.begin(), Items.end(), [code](const auto &n) { return n.Code == code; }));
    }
};

inline void DeliverPosted() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Radians of a point along a network section.
inline TGeoPoint OnSection(IWWSection *section, double offset) {
    return SectionGeoPosition(section, offset);
}

// Radians of the point metres away from the global point from, in the direction from -> to.
inline TGeoPoint Beyond(const TDouble3 &from, const TDouble3 &to, double metres) {
    const double d = Double3Distance(from, to);
    const TDouble3 at{from.X + (to.X - from.X) / d * metres, from.Y + (to.Y - from.Y) / d * metres,
                      from.Z + (to.Z - from.Z) / d * metres};
    TGeoPoint geo{};
    GlobalToGeo2(geo, at, nullptr);
    return geo;
}

// Radians of the point metres past a section's end, straight on from its last stretch.
inline TGeoPoint PastSectionEnd(IWWSection *section, double metres) {
    const double length = section->GetLength();
    const TDouble3 end = section->GetPointAt(length);
    return Beyond(end, section->GetPointAt(std::max(0.0, length - 10.0)), -metres);
}

// Radians of the point metres from at towards the network's nearest point to it, and of the
// point metres from at along the way the nearest section runs there.
inline TGeoPoint TowardsNetwork(IWWNetwork *network, const TGeoPoint &at, double metres) {
    IWWSection *section = nullptr;
    double offset = 0.0, unused = 0.0;
    network->FindNearestSection(section, offset, unused, at);
    TDouble3 from{};
    GeoToGlobal2(from, at, nullptr);
    return Beyond(from, section->GetPointAt(offset), metres);
}
inline TGeoPoint AlongNetwork(IWWNetwork *network, const TGeoPoint &at, double metres) {
    IWWSection *section = nullptr;
    double offset = 0.0, unused = 0.0;
    network->FindNearestSection(section, offset, unused, at);
    const double back = std::max(0.0, offset - 10.0);
    const TDouble3 a = section->GetPointAt(back), b = section->GetPointAt(back + 10.0);
    TDouble3 from{};
    GeoToGlobal2(from, at, nullptr);
    const TDouble3 to{from.X + b.X - a.X, from.Y + b.Y - a.Y, from.Z + b.Z - a.Z};
    return Beyond(from, to, metres);
}

// The section of that name that ends in a dead end, or nullptr.
inline IWWSection *DeadEndNamed(IWWNetwork *network, const QString &name) {
    for (int32_t i = 0;; ++i) {
        IWWSection *s = network->GetSection(i);
        if (!s) return nullptr;
        if (WWSectionGetName(s) == name && s->GetEndJunction()->GetSectionCount() == 1) return s;
    }
}

// The first section of that name, or nullptr.
inline IWWSection *SectionNamed(IWWNetwork *network, const QString &name) {
    for (int32_t i = 0;; ++i) {
        IWWSection *s = network->GetSection(i);
        if (!s) return nullptr;
        if (WWSectionGetName(s) == name) return s;
    }
}

class NavEnvRoutes : public NavEnvFixture {
protected:
    void SetUp() override {
        NavEnvFixture::SetUp();
        TNavEnvEvents events;
        events.OnPositionRequest = [this](TGeoPoint &position) {
            if (PositionAnswer) position = Answered;
            return PositionAnswer;
        };
        Env = Make({}, std::move(events));
        ASSERT_TRUE(Env->WaterwayNetwork);
        Env->Loop->SetManualClock(true);
        Env->CoreEnv->GetDispatcher()->Subscribe(TDelivered::Receive, &Log);
        Env->OnQuestion = [this](TNavQuestion &q) {
            Questions.push_back(q);
            q.Answer = QuestionAnswer;
        };
        Env->OnSelectRoute = [this](IWptRoute *route) { Selected.push_back(route); };
    }
    void TearDown() override {
        if (Env) Env->CoreEnv->GetDispatcher()->Unsubscribe(TDelivered::Receive, &Log);
        Env.reset();
        NavEnvFixture::TearDown();
    }
    void StartRun() {
        uint8_t mode = 0;
        Env->Start(mode);
    }
    IWWSection *Section(int i) { return Env->WaterwayNetwork->GetSection(i); }
    // A route of the user database with points on network sections 0, 1, 2, …
    IWptRoute *NetworkRoute(int points) {
        IWptRoute *route = Env->UserDatabase->NewRoute(45000.0);
        for (int i = 0; i < points; ++i) {
            int32_t err = 0;
            route->AddNetworkPoint(Section(i), 10.0, 0, err);
            EXPECT_EQ(err, 0);
        }
        return route;
    }
    // The own ship somewhere on the network.
    void PlaceShip() { Env->Boat->SetPosition(OnSection(Section(0), 5.0)); }

    std::unique_ptr<TMarivoNavEnv> Env;
    TDelivered Log;
    bool PositionAnswer = false;
    TGeoPoint Answered{};
    std::vector<TNavQuestion> Questions;
    bool QuestionAnswer = true;
    std::vector<IWptRoute *> Selected;
};

}  // namespace routetest
