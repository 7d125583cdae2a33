// gmock fakes of the ship, its state and a route point, for the boat settings.
#pragma once

#include "SettingsDoubles.h"

namespace settingstest {

// Test double for INavBoat: each method comes from MOCK_METHOD, and the tests wrap it in NiceMock,
// so calls nobody scripted return default values (null, zero, false) without warnings. The
// settings tests script only the getters that RegWriteBoatState reads and expect the setters that
// RegReadBoatState calls.
class MockNavBoat : public INavBoat {
public:
    MOCK_METHOD(void, Stop, (), (override));
    MOCK_METHOD(void, Start, (bool simulate), (override));
    // An unscripted call leaves the reference out-parameter changeFlags unchanged.
    MOCK_METHOD(void, UpdateSecond, (const TLoopRecord &loop, float timeOffset, float predictedTimeOffset, IGeodeticCalibration *calOrNull, uint32_t &changeFlags), (override));
    MOCK_METHOD(int32_t, GetInputModeCurrent, (), (override));
    MOCK_METHOD(INavBoatDevice *, GetSimulatorGPSDevice, (), (override));
    MOCK_METHOD(bool, GetInterpolation, (), (override));
    MOCK_METHOD(INavLogbook *, GetLogbook, (), (override));
    MOCK_METHOD(INavRouteNavigation *, GetRouteNavigation, (), (override));
    MOCK_METHOD(INavBoatDevice *, GetSimulatorSounderDevice, (), (override));
    // The heading that RegWriteBoatState stores comes from this context; the tests fill its
    // Heading through ON_CALL.
    MOCK_METHOD(void, FillLogbookContext, (TLogbookContext &out), (override));
    MOCK_METHOD(INavTrack *, GetTrack, (), (override));
    MOCK_METHOD(int32_t, GetInputModeWind, (), (override));
    MOCK_METHOD(void, GotoWaypoint, (IWptWaypoint *wp, IWptPlanner *planner, float pathWidth), (override));
    MOCK_METHOD(void, StartDefaultRoute, (NavObject *node, double position, bool forward, IWptPlanner *planner, float pathWidth), (override));
    MOCK_METHOD(void, SetInputModeCurrent, (int32_t mode), (override));
    MOCK_METHOD(void, SetDistanceOverGround, (double metres), (override));
    MOCK_METHOD(void, AttachLogbook, (INavLogbook *logbook), (override));
    MOCK_METHOD(void, AttachTrack, (INavTrack *track), (override));
    MOCK_METHOD(void, SetWaterwayNetwork, (IWWNetwork *network), (override));
    MOCK_METHOD(void, SetInputModeWind, (bool mode), (override));
    MOCK_METHOD(void, StartLogbookRecording, (bool store), (override));
    MOCK_METHOD(void, StartRouteNavigation, (IWptPlanner *planner, IWptRoutePoint *fromPoint, bool flag, double dogRoute, TDateTime startTime, float pathWidth, TargetChangedProc targetChanged, void *targetChangedData, PointPassedProc pointPassed, void *pointPassedData, PointReachedProc pointReached, void *pointReachedData), (override));
    MOCK_METHOD(void, StopLogbookRecording, (bool store), (override));
    MOCK_METHOD(void, StopRouteNavigation, (), (override));
    MOCK_METHOD(int32_t, GetNavigationState, (), (override));
    MOCK_METHOD(bool, IsSimulating, (), (override));
    MOCK_METHOD(bool, HasPosition, (), (override));
    // The bool result says whether a position exists; returning false makes the writer store the
    // no-position marker.
    MOCK_METHOD(bool, GetPosition, (TGeoPoint &out), (override));
    MOCK_METHOD(void, SetPosition, (const TGeoPoint &position), (override));
    MOCK_METHOD(bool, GetGlobalPosition, (TDouble3 &out), (override));
    // The Ship helper makes this return its MockNavBoatState, so reading and writing the state
    // goes through the state mock.
    MOCK_METHOD(INavBoatState *, GetState, (), (override));
    MOCK_METHOD(INavBoatGPS *, GetGPS, (), (override));
    MOCK_METHOD(INavMsgPort *, GetSimulator, (), (override));
    MOCK_METHOD(INavBoatSimulator *, GetSimulatorControl, (), (override));
    MOCK_METHOD(bool, GetDialogFlag, (), (override));
    MOCK_METHOD(void, SetDialogFlag, (bool enabled), (override));
    MOCK_METHOD(double, GetDistanceOverGround, (), (override));
    MOCK_METHOD(IWWSection *, GetWaterwayObject, (), (override));
    MOCK_METHOD(double, GetWaterwayObjectPosition, (), (override));
    MOCK_METHOD(bool, IsValueValid, (int32_t kind), (override));
};

// Test double for INavBoatState: the vector getters return TVector by value, and SetState receives
// four vectors as pointers, which the VectorIs matcher checks for null before comparing.
class MockNavBoatState : public INavBoatState {
public:
    MOCK_METHOD(float, GetVAbsAngle, (), (override));
    MOCK_METHOD(TVector, GetCurrent, (), (override));
    MOCK_METHOD(float, GetCWD, (), (override));
    MOCK_METHOD(int32_t, GetEnabledDevices, (), (override));
    MOCK_METHOD(float, GetRun, (), (override));
    MOCK_METHOD(float, GetVAbsLength, (), (override));
    MOCK_METHOD(TVector, GetPortTack, (), (override));
    MOCK_METHOD(TVector, GetStarboardTack, (), (override));
    MOCK_METHOD(TVector, GetWindAbs, (), (override));
    MOCK_METHOD(TVector, GetWindRel, (), (override));
    // The last argument is a mode, and the tests expect 8 for it.
    MOCK_METHOD(void, SetState, (const TVector *vAbs, const TVector *current, const TVector *windAbs, const TVector *windRel, float heading, float run, float cwd, bool flag1, bool flag2, int32_t mode), (override));
    MOCK_METHOD(void, SetPortTack, (const TVector &tack), (override));
    MOCK_METHOD(void, SetStarboardTack, (const TVector &tack), (override));
    // The zero-current and zero-drift flags have separate getters and setters; the reader calls
    // the setters only when a value is stored.
    MOCK_METHOD(bool, GetZeroCurrent, (), (override));
    MOCK_METHOD(void, SetZeroCurrent, (bool zero), (override));
    MOCK_METHOD(bool, GetZeroDrift, (), (override));
    MOCK_METHOD(void, SetZeroDrift, (bool zero), (override));
    MOCK_METHOD(bool, GetDriftFixed, (), (override));
};

// Test double for IWptRoutePoint; the settings tests script only GetIndex, which
// RegWriteActiveRoutePoint stores.
class MockWptRoutePoint : public IWptRoutePoint {
public:
    MOCK_METHOD(const TGUID *, GetGUID, (), (override));
    MOCK_METHOD(IWptDatabase *, GetDatabase, (), (override));
    // The methods that can fail report through an int32_t reference, which an unscripted call
    // leaves as it was.
    MOCK_METHOD(void, DeleteFromDatabase, (int32_t &err), (override));
    MOCK_METHOD(bool, IsProtected, (), (override));
    MOCK_METHOD(int32_t, GetIndex, (), (override));
    MOCK_METHOD(const TStrWRec *, GetDisplayName, (), (override));
    MOCK_METHOD(IWptRoutePoint *, GetNext, (), (override));
    MOCK_METHOD(IWptPlanPoint *, GetPlanPoint, (), (override));
    MOCK_METHOD(const TStrWRec *, GetName, (), (override));
    MOCK_METHOD(const TRoutePosition *, GetPosition, (), (override));
    MOCK_METHOD(IWptRoute *, GetRoute, (), (override));
    MOCK_METHOD(IWptWaypoint *, GetWaypoint, (), (override));
    MOCK_METHOD(void, SetName, (const TStrWRec &name, int32_t &err), (override));
    MOCK_METHOD(void, ReleaseWaypoint, (), (override));
    MOCK_METHOD(IWptRoutePoint *, GetPrevious, (), (override));
    MOCK_METHOD(bool, IsDirect, (), (override));
    MOCK_METHOD(void, SetPosition, (const TGeoPoint &pos, int32_t &err), (override));
    MOCK_METHOD(double, GetRadius, (), (override));
    MOCK_METHOD(void, SetRadius, (float radiusM, int32_t &err), (override));
    MOCK_METHOD(const TRouteStayRec *, GetStay, (), (override));
    MOCK_METHOD(void, SetStay, (const TRouteStayRec &stay, int32_t &err), (override));
    MOCK_METHOD(double, GetXTELimit, (), (override));
};

}  // namespace settingstest
