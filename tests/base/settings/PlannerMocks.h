// gmock fakes of the waterway network and the planner, for the route settings.
#pragma once

#include "SettingsDoubles.h"

namespace settingstest {

// Used wrapped in NiceMock, with actions only for FindStruct and GetStruct. Any other method the
// reader calls returns gmock's default value, such as false, 0 or null.
class MockWWNetwork : public IWWNetwork {
public:
    MOCK_METHOD(void, Merge, (IWWNetwork *other, int32_t &err), (override));
    // Results come back through the reference parameters. With no action set, gmock leaves them as
    // the caller passed them.
    MOCK_METHOD(void, NearestLocation, (IWWSection *&section, double &offset, double &distance, const TGeoPoint &pos, bool commercial, float length, float width, float height, float draught), (override));
    // The guid arrives as a pointer and the found position comes back through index. The test's
    // action writes index only on a true result.
    MOCK_METHOD(bool, FindStruct, (const TGUID *guid, int32_t &index), (override));
    MOCK_METHOD(int32_t, GetVersion, (), (override));
    // In the tests the returned pointer points into a vector the test owns, not into the network.
    MOCK_METHOD(IWWStruct *, GetStruct, (int32_t index), (override));
    MOCK_METHOD(bool, FindStructByID, (const TStrWRec &identifier, int32_t &index), (override));
    MOCK_METHOD(int32_t, GetStructCount, (), (override));
    MOCK_METHOD(int32_t, GetFairwayCount, (), (override));
    MOCK_METHOD(IWWFairway *, GetFairway, (int32_t index), (override));
    // FindFairway and FindSection take the GUID by reference, while FindStruct takes it by
    // pointer. An action must take the same parameter form.
    MOCK_METHOD(bool, FindFairway, (const TGUID &guid, int32_t &index), (override));
    MOCK_METHOD(IWWSection *, GetSection, (int32_t index), (override));
    MOCK_METHOD(bool, FindSection, (const TGUID &guid, int32_t &index), (override));
    MOCK_METHOD(void, FindNearestSection, (IWWSection *&section, double &position, double &unused, const TGeoPoint &pos), (override));
    MOCK_METHOD(bool, HasWaterBody, (int32_t n), (override));
};

// Held as StrictMock in the tests: during the wait-time read only GetKind and, for the kinds that
// take one, SetWaitingTime may be called.
class MockWWStruct : public IWWStruct {
public:
    MOCK_METHOD(int32_t, GetKind, (), (override));
    MOCK_METHOD(int32_t, GetOtherType, (), (override));
    // The tests expect this with the stored seconds unchanged, 0 included.
    MOCK_METHOD(void, SetWaitingTime, (int32_t seconds), (override));
    MOCK_METHOD(IWWStructItem *, GetItem, (int32_t passageIndex), (override));
    MOCK_METHOD(int32_t, GetBarrierKind, (), (override));
    MOCK_METHOD(const TGUID *, GetGUID, (), (override));
    MOCK_METHOD(const TStrWRec *, GetName, (), (override));
    MOCK_METHOD(const TStrWRec *, GetPlace, (), (override));
    MOCK_METHOD(const TStrWRec *, GetVHFChannel, (), (override));
    MOCK_METHOD(const TStrWRec *, GetISRS, (), (override));
    MOCK_METHOD(const TStrWRec *, GetAddress, (), (override));
    MOCK_METHOD(const TStrWRec *, GetPostalCode, (), (override));
    MOCK_METHOD(const TStrWRec *, GetPhone, (), (override));
    MOCK_METHOD(const TStrWRec *, GetComplex, (), (override));
    MOCK_METHOD(void, GetTexts, (IStrW *label, IStrW *subtext), (override));
    MOCK_METHOD(void, GetImages, (IStrWList *fileNames), (override));
    MOCK_METHOD(IWWSection *, GetSection, (), (override));
    MOCK_METHOD(double, GetSectionPosition, (), (override));
    MOCK_METHOD(TDouble3, GetGlobalPosition, (), (override));
    MOCK_METHOD(IWWManager *, GetManager, (), (override));
    MOCK_METHOD(bool, IsNormallyOpen, (), (override));
    MOCK_METHOD(float, GetFall, (), (override));
    MOCK_METHOD(int32_t, GetPassageCount, (), (override));
    MOCK_METHOD(IWWPassage *, GetPassage, (int32_t index), (override));
    MOCK_METHOD(int32_t, GetItemCount, (), (override));
    // Independent of SetWaitingTime: without an action it returns 0, whatever was set.
    MOCK_METHOD(int32_t, GetWaitingTime, (), (override));
    MOCK_METHOD(int32_t, GetOperatingPeriodCount, (), (override));
    MOCK_METHOD(IWWOperatingPeriod *, GetOperatingPeriod, (int32_t index), (override));
    MOCK_METHOD(int32_t, GetSpecialDayRuleCount, (), (override));
    MOCK_METHOD(IWWSpecialDayRule *, GetSpecialDayRule, (int32_t index), (override));
    MOCK_METHOD(int32_t, GetControlKind, (), (override));
};

// As a StrictMock, the empty-store planner read may call only ResetValue44(0) and ResetValue45(0).
// Any other method here counts as an unexpected call.
class MockWptPlanner : public IWptPlanner {
public:
    MOCK_METHOD(float, GetNAPWaterLevel, (), (override));
    MOCK_METHOD(float, GetParam2, (), (override));
    MOCK_METHOD(float, GetParam3, (), (override));
    MOCK_METHOD(void, Calculate, (ILPBoatDef *boatDef, IWptRoute *route, int32_t reserved, bool flag1, bool flag2, bool flag3), (override));
    MOCK_METHOD(void, SetPlannerValueA5, (float value), (override));
    MOCK_METHOD(void, SetPlannerValueA9, (float value), (override));
    // Reset is a separate method from ResetValue44 and ResetValue45, and the empty-store read does
    // not call it.
    MOCK_METHOD(void, Reset, (int32_t reserved), (override));
    MOCK_METHOD(void, SetBridgeWaitTime, (int32_t seconds), (override));
    MOCK_METHOD(void, SetLockWaitTime, (int32_t seconds), (override));
    MOCK_METHOD(void, SetPlannerValueA3, (int32_t value), (override));
    MOCK_METHOD(void, SetPlannerValueA4, (float value), (override));
    MOCK_METHOD(void, SetImposeSpeedLimit, (bool impose), (override));
    MOCK_METHOD(void, SetPlannerValueA11, (float value), (override));
    MOCK_METHOD(void, SetPlannerValueA10, (float value), (override));
    MOCK_METHOD(void, SetPlannerFlagA14, (bool value), (override));
    MOCK_METHOD(void, SetPlannerFlagA13, (bool value), (override));
    // Both resets take an int32_t argument, and the tests expect 0 for each.
    MOCK_METHOD(void, ResetValue44, (int32_t reserved), (override));
    MOCK_METHOD(void, ResetValue45, (int32_t reserved), (override));
    // The empty-store read does not call this. It leaves NAPWaterLevel at 1.0 in the settings
    // record instead.
    MOCK_METHOD(void, SetNAPWaterLevel, (float metres), (override));
    MOCK_METHOD(void, SetPlannerValueA7, (float value), (override));
    MOCK_METHOD(void, SetPlannerValueA8, (float value), (override));
    // The settings tests do not expect this call, so under StrictMock it fails the test.
    MOCK_METHOD(void, SetWaterwayNetwork, (IWWNetwork *network, IChartManager *cm), (override));
    // The getters are not linked to the setters in the mock: a value set is not returned by the
    // matching getter unless an action says so.
    MOCK_METHOD(int32_t, GetBridgeWaitTime, (), (override));
    MOCK_METHOD(int32_t, GetLockWaitTime, (), (override));
    MOCK_METHOD(bool, GetImposeSpeedLimit, (), (override));
    MOCK_METHOD(int32_t, GetPlannerValueA3, (), (override));
    MOCK_METHOD(float, GetPlannerValueA4, (), (override));
    MOCK_METHOD(float, GetPlannerValueA5, (), (override));
    MOCK_METHOD(float, GetPlannerValueA7, (), (override));
    MOCK_METHOD(float, GetPlannerValueA8, (), (override));
    MOCK_METHOD(float, GetPlannerValueA9, (), (override));
    MOCK_METHOD(float, GetPlannerValueA10, (), (override));
    MOCK_METHOD(float, GetPlannerValueA11, (), (override));
    MOCK_METHOD(bool, GetPlannerFlagA13, (), (override));
    MOCK_METHOD(bool, GetPlannerFlagA14, (), (override));
    MOCK_METHOD(void, Refresh, (), (override));
};

}  // namespace settingstest
