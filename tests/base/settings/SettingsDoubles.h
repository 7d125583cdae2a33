// Test doubles of the core-library objects the settings store reads and writes, and the
// fixture that gives every test an empty settings store of its own. The gmock fakes are in
// headers of their own by what they stand for: each costs a test file's compilation dearly,
// so a file includes only those it uses.
#pragma once

#include "TestSupport.h"

#include "base/kvlib/KvStrings.h"

#include <KvLibNav6/KvAppReg.h>
#include <KvLibNav6/KvBoatDef.h>
#include <KvLibNav6/KvLanguage.h>
#include <KvLibNav6/KvNavBoat.h>
#include <KvLibNav6/KvPlanner.h>
#include <KvLibNav6/KvTracks.h>
#include <KvLibNav6/KvWWNetwork.h>
#include <KvLibNav6/KvWaypoints.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <string>
#include <vector>

namespace settingstest {

// Every test starts with an empty store in a folder of its own.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(FStore.Opened()); }
    testsupport::TPrivateSettingsStore FStore{QStringLiteral("settings")};
};

// A value name from a character pointer held in a table (static text).
inline ValueName Named(const char16_t *text) {
    return ValueName(TStrWRec{int32_t(std::char_traits<char16_t>::length(text)), text});
}

inline TGUID MakeGUID(uint32_t d1) {
    TGUID g;
    g.D1 = d1;
    g.D2 = 0xBEEF;
    g.D3 = 0x4A11;
    for (int i = 0; i < 8; ++i) g.D4[i] = uint8_t(0x10 + i * 7 + d1);
    return g;
}

// A consumption curve that keeps its points.
class FakeCurve : public ILPBoatDefCurve {
public:
    TFloat2 GetPoint(int32_t i) override {
        return i >= 0 && size_t(i) < Points.size() ? Points[size_t(i)] : TFloat2{};
    }
    int32_t GetCount() override { return int32_t(Points.size()); }
    void SetPoints(int32_t count, const TFloat2 *points) override {
        Points.assign(points, points + std::max(count, 0));
    }
    float GetValueAt(float) override { return 0.0f; }
    std::vector<TFloat2> Points;
};

// A boat definition that keeps every value handed to it, so that what the store reads can
// be compared with what it wrote.
class FakeBoatDef : public ILPBoatDef {
public:
    void CopyFrom(ILPBoatDef *) override {}
    bool GetCommercial() override { return Commercial; }
    float GetDraught() override { return Draught; }
    bool GetElectric() override { return Electric; }
    ILPBoatDefCurve *GetElectricCurve() override { return &ElectricCurve; }
    ILPBoatDefCurve *GetFuelCurve() override { return &FuelCurve; }
    const TFloat2 *GetGPSPosition() override { return &GPSPosition; }
    float GetPosDrag() override { return PosDrag; }
    float GetHeightStepped() override { return HeightStepped; }
    float GetHeightUnstepped() override { return HeightUnstepped; }
    float GetHeightSafeMargin() override { return HeightSafeMargin; }
    float GetLength() override { return Length; }
    float GetMinDepthTolerance() override { return MinDepthTolerance; }
    int32_t GetMMSI() override { return MMSI; }
    float GetMotorLowSOG() override { return MotorLowSOG; }
    const TStrWRec *GetName() override {
        FNameRec = TStrWRec{int32_t(Name.size()), reinterpret_cast<const char16_t *>(Name.utf16())};
        return &FNameRec;
    }
    int32_t GetTimeUnstepStep() override { return TimeUnstepStep; }
    float GetVCruise() override { return VCruise; }
    float GetVHigh() override { return VHigh; }
    float GetVLow() override { return VLow; }
    float GetWidth() override { return Width; }
    void SetBoatType(int32_t kind) override { Kind = kind; }
    void SetCommercial(bool v) override { Commercial = v; }
    void SetDisplacement(int32_t v) override { Displacement = v; }
    void SetDraught(float v) override { Draught = v; }
    void SetValue45(int32_t v) override { Value45 = v; }
    void SetElectric(bool v) override { Electric = v; }
    void SetValue47(int32_t v) override { Value47 = v; }
    void SetHeights(float stepped, float unstepped, float margin) override {
        HeightStepped = stepped;
        HeightUnstepped = unstepped;
        HeightSafeMargin = margin;
    }
    void SetLoaded(bool v) override { Loaded = v; }
    bool GetLoaded() override { return Loaded; }
    int32_t GetDisplacement() override { return Displacement; }
    void SetMinDepthTolerance(float v) override { MinDepthTolerance = v; }
    void SetValue51(int32_t v) override { Value51 = v; }
    void SetMotorLowSOG(float v) override { MotorLowSOG = v; }
    void SetName(const TStrWRec &name) override { Name = StrWToWide(&name); }
    void SetPolarGUID(const TGUID &g) override { Polar = g; }
    void SetReductionSpeed(float v) override { ReductionSpeed = v; }
    void SetReductionEnergy(float v) override { ReductionEnergy = v; }
    void SetReductionFuel(float v) override { ReductionFuel = v; }
    void SetDimensions(float length, float width, const TFloat2 &gps) override {
        Length = length;
        Width = width;
        GPSPosition = gps;
    }
    void SetTimeUnstepStep(int32_t v) override { TimeUnstepStep = v; }
    void SetSpeeds(float low, float cruise, float high) override {
        VLow = low;
        VCruise = cruise;
        VHigh = high;
    }
    int32_t GetKind() override { return Kind; }
    void SetMMSI(int32_t v) override { MMSI = v; }

    // Sentinels: a value the reader forgot to set stays recognisable.
    int32_t Kind = -7, MMSI = -7, Displacement = -7, TimeUnstepStep = -7;
    int32_t Value45 = -7, Value47 = -7, Value51 = -7;
    bool Commercial = false, Electric = false, Loaded = false;
    float Draught = -7, MinDepthTolerance = -7, PosDrag = -7, HeightStepped = -7,
          HeightUnstepped = -7, HeightSafeMargin = -7, Length = -7, Width = -7,
          MotorLowSOG = -7, VLow = -7, VCruise = -7, VHigh = -7;
    float ReductionSpeed = -7, ReductionEnergy = -7, ReductionFuel = -7;
    TFloat2 GPSPosition{-7, -7};
    TGUID Polar = MakeGUID(7);
    QString Name = QStringLiteral("<unset>");
    FakeCurve ElectricCurve, FuelCurve;

private:
    TStrWRec FNameRec;
};

// A reference list in insertion order that never owns its objects.
template <class Base>
class FakeList : public Base {
public:
    void Add(NavObject *obj) override { Items.push_back(obj); }
    void AddAll(IWptObjectList *other, int32_t &err) override {
        err = 0;
        for (int32_t i = 0; i < other->GetCount(); ++i) Items.push_back(other->GetItem(i));
    }
    void Clear() override { Items.clear(); }
    bool Find(NavObject *obj, int32_t &index) override {
        index = IndexOf(obj);
        return index >= 0;
    }
    void Remove(NavObject *obj) override { std::erase(Items, obj); }
    void SetCompare(WptObjectCompareProc) override {}
    void SetSortMode(int32_t) override {}
    NavObject *GetItem(int32_t i) override { return Items.at(size_t(i)); }
    int32_t GetCount() override { return int32_t(Items.size()); }
    void Assign(IWptObjectList *other) override {
        Items.clear();
        int32_t err = 0;
        AddAll(other, err);
    }
    void Delete(int32_t index) override { Items.erase(Items.begin() + index); }
    int32_t IndexOf(NavObject *obj) override {
        const auto it = std::find(Items.begin(), Items.end(), obj);
        return it == Items.end() ? -1 : int32_t(it - Items.begin());
    }
    void SetOwnsObjects(bool) override {}
    std::vector<NavObject *> Items;
};

}  // namespace settingstest
