// gmock fakes of the waypoint store and the track, for the display settings.
#pragma once

#include "SettingsDoubles.h"

namespace settingstest {

// Gives tests controllable implementations of the waypoint manager, database, waypoint group,
// polygon, route and track interfaces. Methods are declared through MOCK_METHOD with override, so
// a signature that drifts from its interface fails to compile. The objects share no state: a test
// wires them together itself, for example by making one mock's GetDatabase or GetManager return
// the address of another mock it owns. A call with no expectation or ON_CALL runs gmock's default
// action. That action returns null for pointers, zero for integers and false for bool, and writes
// nothing to reference parameters such as err or index. Unless a test wraps these classes in
// NiceMock or StrictMock, such uninteresting calls only print a warning.
class MockWptManager : public IWptManager {
public:
    MOCK_METHOD(void, BeginUpdate, (int32_t a, int32_t b), (override));
    MOCK_METHOD(void, ReleaseNetworkData, (), (override));
    MOCK_METHOD(IWptDatabase *, NewDatabase, (const TStrWRec &name), (override));
    MOCK_METHOD(void, EndUpdate, (), (override));
    MOCK_METHOD(int32_t, IndexOfDatabase, (const TGUID &guid), (override));
    // With no action set, FindPolygon returns false and leaves index as the caller passed it, so
    // code under test takes its not-found path. A found result needs Return(true) together with
    // SetArgReferee<1>(i).
    MOCK_METHOD(bool, FindPolygon, (const TGUID &guid, int32_t &index), (override));
    MOCK_METHOD(bool, FindRoute, (const TGUID &guid, int32_t &index), (override));
    MOCK_METHOD(IWptWaypointGroup *, GetWaypointGroup, (int32_t i), (override));
    MOCK_METHOD(int32_t, GetWaypointGroupCount, (), (override));
    MOCK_METHOD(IWptPolygon *, GetPolygon, (int32_t i), (override));
    MOCK_METHOD(IWptRoute *, GetRoute, (int32_t i), (override));
    MOCK_METHOD(int32_t, GetRouteCount, (), (override));
    // Returns nullptr by default. A test that lets code read display settings must return the
    // address of a TWptDisplaySettings it keeps alive for the whole call, since only a pointer is
    // handed back.
    MOCK_METHOD(const TWptDisplaySettings *, GetDisplaySettings, (), (override));
    // Matchers on area see only the pointer value, not the data behind it. out and groups are
    // plain pointers too, which a test can capture with SaveArg to inspect what the code under
    // test passed in.
    MOCK_METHOD(void, CollectWaypoints, (IWptWaypointList *out, IWptWaypointGroupList *groups, int32_t reserved1, int32_t reserved2, const void *area, int32_t flag), (override));
    MOCK_METHOD(bool, HoldsRoute, (IWptRoute *route), (override));
    // err is a reference, so a failing open is simulated with SetArgReferee<2>(code) plus
    // Return(nullptr). The default also returns nullptr but leaves err as the caller set it.
    MOCK_METHOD(IWptDatabase *, OpenDatabase, (const TStrWRec &file, int64_t position, int32_t &err), (override));
    // nameInOut, backupNotice and err change only through explicit actions. backupNotice and err
    // are arguments 3 and 4 for SetArgReferee.
    MOCK_METHOD(IWptDatabase *, OpenDatabaseRecover, (const TStrWRec &file, int64_t position, IStrW *nameInOut, int32_t &backupNotice, int32_t &err), (override));
    MOCK_METHOD(void, RelinkNetwork, (), (override));
    MOCK_METHOD(void, SetVisibleGroups, (IWptWaypointGroupList *groups, uint32_t chartModules), (override));
    MOCK_METHOD(void, SetVisiblePolygons, (IWptPolygonList *polygons, uint32_t chartModules), (override));
    MOCK_METHOD(void, SetWaypointList, (IWptWaypointList *waypoints, uint32_t chartModules), (override));
    MOCK_METHOD(void, SetWaterwayNetwork, (IWWNetwork *network), (override));
    MOCK_METHOD(void, AfterLoad, (), (override));
    MOCK_METHOD(int32_t, GetDatabaseCount, (), (override));
    MOCK_METHOD(IWptDatabase *, GetDatabase, (int32_t i), (override));
    MOCK_METHOD(int32_t, GetWaypointCount, (), (override));
    MOCK_METHOD(IWptWaypoint *, GetWaypoint, (int32_t i), (override));
    // Like FindPolygon and FindRoute, this returns false by default and leaves index untouched.
    MOCK_METHOD(bool, FindWaypoint, (const TGUID &guid, int32_t &index), (override));
    MOCK_METHOD(bool, HasObject, (const TGUID &guid), (override));
    MOCK_METHOD(int32_t, GetWaypointTypeCount, (), (override));
    MOCK_METHOD(IWptWaypointType *, GetWaypointType, (int32_t i), (override));
    MOCK_METHOD(int32_t, GetPolygonCount, (), (override));
    MOCK_METHOD(IWptWaypointType *, GetDefaultWaypointType, (), (override));
    MOCK_METHOD(IWptWaypointGroup *, GetUngroupedGroup, (), (override));
    MOCK_METHOD(IWptWaypointGroup *, GetUserGroup, (), (override));
};

// Implements IWptDatabase with no link to any manager mock: GetManager, GetGUID and the name
// getters return null until a test supplies values.
class MockWptDatabase : public IWptDatabase {
public:
    MOCK_METHOD(IWptRoute *, NewRoute, (TDateTime departureUtc), (override));
    // By default this returns nullptr while err keeps its incoming value, so a test that needs a
    // failure code must write err explicitly.
    MOCK_METHOD(IWptWaypointType *, NewType, (const TWptTypeDef &def, int32_t &err), (override));
    MOCK_METHOD(bool, FindGroup, (const TStrWRec &name, int32_t &index), (override));
    MOCK_METHOD(bool, FindType, (const TStrWRec &name, int32_t &index), (override));
    MOCK_METHOD(const TStrWRec *, GetTitle, (), (override));
    MOCK_METHOD(bool, IsSelected, (), (override));
    MOCK_METHOD(const TStrWRec *, GetFileName, (), (override));
    MOCK_METHOD(IWptWaypointGroup *, GetWaypointGroup, (int32_t i), (override));
    MOCK_METHOD(int32_t, GetWaypointGroupCount, (), (override));
    MOCK_METHOD(const TGUID *, GetGUID, (), (override));
    MOCK_METHOD(const TStrWRec *, GetName, (), (override));
    MOCK_METHOD(IWptRoute *, GetRoute, (int32_t i), (override));
    MOCK_METHOD(int32_t, GetRouteCount, (), (override));
    MOCK_METHOD(TDateTime, GetDate, (), (override));
    MOCK_METHOD(void, Close, (), (override));
    // GetSaveResult, SavePending and Clear return nothing, so their only result is err, which is
    // argument 0 here and argument 1 in SaveToFile. err stays as passed unless an action writes
    // it.
    MOCK_METHOD(void, GetSaveResult, (int32_t &err), (override));
    MOCK_METHOD(void, SavePending, (int32_t &err), (override));
    MOCK_METHOD(void, SaveToFile, (const TStrWRec &file, int32_t &err), (override));
    MOCK_METHOD(void, SetSelected, (bool selected), (override));
    MOCK_METHOD(int32_t, GetWaypointTypeCount, (), (override));
    MOCK_METHOD(IWptWaypointType *, GetWaypointType, (int32_t i), (override));
    MOCK_METHOD(IWptManager *, GetManager, (), (override));
    MOCK_METHOD(bool, IsProtected, (), (override));
    MOCK_METHOD(bool, IsWritable, (), (override));
    MOCK_METHOD(IWptRoute *, CopyRoute, (IWptRoute *r, bool reversed), (override));
    // reserved is matched by address only. pos arrives by const reference, so a test that wants to
    // inspect it afterwards should copy it during the call, for instance with SaveArg into a
    // TGeoPoint3.
    MOCK_METHOD(IWptWaypoint *, NewWaypoint, (void *reserved, const TGeoPoint3 &pos, IWptWaypointType *type), (override));
    MOCK_METHOD(IWptWaypointGroup *, NewWaypointGroup, (void *reserved), (override));
    MOCK_METHOD(IWptWaypointGroup *, NewWaypointGroupFrom, (void *reserved, IWptWaypointGroup *source), (override));
    MOCK_METHOD(IWptWaypointType *, NewWaypointTypeFrom, (void *reserved, IWptWaypointType *source), (override));
    MOCK_METHOD(bool, FindWaypointGroupByGUID, (const TGUID &guid, int32_t &index), (override));
    MOCK_METHOD(bool, FindWaypointTypeByGUID, (const TGUID &guid, int32_t &index), (override));
    MOCK_METHOD(void, Clear, (int32_t &err), (override));
    MOCK_METHOD(int32_t, GetObjectCount, (), (override));
    MOCK_METHOD(int32_t, GetPolygonCount, (), (override));
    MOCK_METHOD(IWptPolygon *, GetPolygon, (int32_t i), (override));
    // Too many arguments for a mock; no test here reaches it.
    void MergeObjects(IWptWaypointTypeList *types, DuplicateProc typeDup, void *typeData, IWptWaypointList *waypoints, DuplicateProc waypointDup, void *waypointData, IWptWaypointGroupList *groups, DuplicateProc groupDup, void *groupData, IWptPolygonList *polygons, DuplicateProc polygonDup, void *polygonData, IWptRouteList *routes, DuplicateProc routeDup, void *routeData, IWptObjectList *typesAdded, IWptObjectList *waypointsAdded, IWptObjectList *groupsAdded, IWptObjectList *polygonsAdded, IWptObjectList *routesAdded, IWptRouteGUIDChangeList *guidChanges, int32_t &err) override { ADD_FAILURE() << "unexpected MergeObjects"; }
};

// Implements IWptWaypointGroup. Visibility is queried per chartModules mask through IsVisibleIn
// and set through SetVisible, but the mock keeps no state, so SetVisible never changes what
// IsVisibleIn returns unless the test's own actions do.
class MockWptWaypointGroup : public IWptWaypointGroup {
public:
    MOCK_METHOD(const TGUID *, GetGUID, (), (override));
    MOCK_METHOD(const TStrWRec *, GetName, (), (override));
    MOCK_METHOD(IWptDatabase *, GetDatabase, (), (override));
    MOCK_METHOD(void, DeleteFromDatabase, (int32_t &err), (override));
    MOCK_METHOD(void, SetName, (const TStrWRec &name, int32_t &err), (override));
    MOCK_METHOD(bool, IsProtected, (), (override));
    MOCK_METHOD(bool, IsVisibleIn, (uint32_t chartModules), (override));
    MOCK_METHOD(void, SetVisible, (bool visible, uint32_t groupValue), (override));
    MOCK_METHOD(int32_t, GetWaypointCount, (), (override));
    MOCK_METHOD(bool, IsUngrouped, (), (override));
    MOCK_METHOD(bool, IsReadOnly, (), (override));
    // Adding a waypoint does not raise GetWaypointCount; each count comes only from the test's
    // actions.
    MOCK_METHOD(void, AddWaypoint, (IWptWaypoint *waypoint, int32_t &err), (override));
};

// Implements IWptPolygon without state: AddPoint and DeletePoint leave IsComplete and the other
// answers as the test configured them.
class MockWptPolygon : public IWptPolygon {
public:
    MOCK_METHOD(const TGUID *, GetGUID, (), (override));
    MOCK_METHOD(const TStrWRec *, GetName, (), (override));
    MOCK_METHOD(IWptDatabase *, GetDatabase, (), (override));
    MOCK_METHOD(void, DeleteFromDatabase, (int32_t &err), (override));
    MOCK_METHOD(void, SetName, (const TStrWRec &name, int32_t &err), (override));
    MOCK_METHOD(bool, IsProtected, (), (override));
    MOCK_METHOD(bool, IsComplete, (), (override));
    MOCK_METHOD(void, AddPoint, (const TGeoPoint &pos, int32_t &err), (override));
    MOCK_METHOD(void, DeletePoint, (NavObject *point, int32_t &err), (override));
};

// Implements IWptRoute without state. Setters for group name, start time, plan mode, speed mode
// and water-body mask are not reflected by the matching getters, and each Add method returns
// nullptr by default.
class MockWptRoute : public IWptRoute {
public:
    MOCK_METHOD(const TGUID *, GetGUID, (), (override));
    MOCK_METHOD(const TStrWRec *, GetName, (), (override));
    MOCK_METHOD(IWptDatabase *, GetDatabase, (), (override));
    MOCK_METHOD(void, DeleteFromDatabase, (int32_t &err), (override));
    MOCK_METHOD(void, SetName, (const TStrWRec &name, int32_t &err), (override));
    MOCK_METHOD(bool, IsProtected, (), (override));
    MOCK_METHOD(bool, IsDefaultRoute, (), (override));
    MOCK_METHOD(bool, IsReadOnly, (), (override));
    MOCK_METHOD(IWptRoutePoint *, AddPointAtPosition, (const TRoutePosition &pos, int32_t &err), (override));
    MOCK_METHOD(IWptRoutePoint *, AddNetworkPoint, (IWWSection *section, double offset, int32_t reserved, int32_t &err), (override));
    MOCK_METHOD(bool, IsCalculating, (), (override));
    MOCK_METHOD(int32_t, GetPointCount, (), (override));
    MOCK_METHOD(const TStrWRec *, GetGroupName, (), (override));
    MOCK_METHOD(IWptRoutePoint *, GetLastPoint, (), (override));
    MOCK_METHOD(int32_t, GetMastMode, (), (override));
    MOCK_METHOD(IRouteChartCoverage *, GetChartCoverage, (), (override));
    MOCK_METHOD(IWptRoutePoint *, GetPoint, (int32_t i), (override));
    MOCK_METHOD(int32_t, GetVectorOption35, (), (override));
    MOCK_METHOD(int32_t, GetKind, (), (override));
    MOCK_METHOD(int32_t, GetVectorOption37, (), (override));
    MOCK_METHOD(int32_t, GetVectorOption39, (), (override));
    MOCK_METHOD(void, DeletePoint, (IWptRoutePoint *point, int32_t &err), (override));
    MOCK_METHOD(void, SetUpdating, (int32_t updating), (override));
    MOCK_METHOD(void, SetGroupName, (const TStrWRec &name, int32_t &err), (override));
    MOCK_METHOD(void, SetStartTime, (TDateTime utc), (override));
    MOCK_METHOD(TDateTime, GetStartTime, (), (override));
    MOCK_METHOD(int32_t, GetPlanMode, (), (override));
    MOCK_METHOD(void, SetPlanMode, (int32_t mode, int32_t &err), (override));
    MOCK_METHOD(int32_t, GetRouteMode, (), (override));
    MOCK_METHOD(IWptRoutePoint *, AddPointFromWaypoint, (IWptWaypoint *waypoint, int32_t reserved, int32_t flag, int32_t &err), (override));
    MOCK_METHOD(IWptRoutePoint *, AddPointAt, (NavObject *obj, double v1, double v2, int32_t reserved, int32_t &err), (override));
    MOCK_METHOD(IWptRoutePoint *, AddPoint, (const TGeoPoint3 &pos, void *reserved1, void *reserved2, int32_t &err), (override));
    MOCK_METHOD(int32_t, GetSpeedMode, (), (override));
    MOCK_METHOD(void, SetSpeedMode, (int32_t mode, int32_t &err), (override));
    MOCK_METHOD(uint32_t, GetWaterBodyMask, (), (override));
    MOCK_METHOD(void, SetWaterBodyMask, (uint32_t mask, int32_t &err), (override));
    // Returns false by default and leaves metres as passed; reporting a length needs Return(true)
    // with SetArgReferee<0>(value).
    MOCK_METHOD(bool, GetLength, (double &metres), (override));
    MOCK_METHOD(void, SetDefaultWaypointType, (IWptWaypointType *type, int32_t &err), (override));
    MOCK_METHOD(IWptRouteSchedule *, GetSchedule, (), (override));
};

class MockNavTrack : public INavTrack {
public:
    MOCK_METHOD(const TStrWRec *, GetFileName, (), (override));
    MOCK_METHOD(const TStrWRec *, GetName, (), (override));
    MOCK_METHOD(int32_t, GetPointCount, (), (override));
    MOCK_METHOD(void, SaveToFile, (const TStrWRec &file, int32_t &err), (override));
    MOCK_METHOD(void, SetColor, (uint32_t argb), (override));
    MOCK_METHOD(void, SetName, (const TStrWRec &name), (override));
    MOCK_METHOD(void, SetWidth, (float width), (override));
    // err is argument 2; the point is not stored, so GetPointCount and GetPoint answer only what
    // the test sets.
    MOCK_METHOD(void, AddPoint, (TDateTime timeOr0, const TGeoPoint3 &pos, int32_t &err), (override));
    MOCK_METHOD(const TTrackPoint *, GetPoint, (int32_t i), (override));
    MOCK_METHOD(int32_t, IndexAtTime, (TDateTime utc), (override));
    MOCK_METHOD(TDateTime, GetStartTime, (), (override));
    MOCK_METHOD(TDateTime, GetEndTime, (), (override));
    MOCK_METHOD(double, GetDuration, (), (override));
    MOCK_METHOD(double, GetDistance, (), (override));
    MOCK_METHOD(bool, HasTimes, (), (override));
    MOCK_METHOD(void, SetHasTimes, (bool hasTimes), (override));
    MOCK_METHOD(uint32_t, GetColor, (), (override));
    // speed and course are references 1 and 2; they keep the caller's values until SetArgReferee
    // writes them.
    MOCK_METHOD(void, GetMotionAt, (TDateTime t, float &speed, float &course), (override));
    MOCK_METHOD(bool, IsCut, (), (override));
    MOCK_METHOD(int64_t, GetSkippedJournalBytes, (), (override));
    MOCK_METHOD(int64_t, GetRefusedJournalBytes, (), (override));
    MOCK_METHOD(int32_t, GetWriteError, (), (override));
};

}  // namespace settingstest
