// Core-library objects that frames, panels and windows show belong to their owners: the
// waypoint databases (waypoints, routes with their plans, point-of-interest and marina-guide
// entries), the waterway network (structures, sections), the object data and the charts.
// The owners free them whenever they like, and a frame that kept a bare pointer reads freed
// memory on its next click.
//
// So a frame keeps such an object in a TKeptObject, never in a bare pointer. The core library
// tells the end of every object from NavObject's destructor, whoever frees it (TObjectReleases
// installs that hook once, when the environment is made): every kept object of it calls its
// holder back (OnGone) and is null afterwards. No path has to remember to announce a free,
// and a holder written later is safe by its member's type alone.
//
// When the end is told the object is already destroyed: a holder reads nothing of it in
// OnGone. What it needs to find the object again later (a GUID, a name, the database) it
// copies when it takes the object. An owner released or replaced as a whole is announced
// once beforehand (ReleasingAll), which is cheaper than one call per object; then the object
// still exists during OnGone. Changes of an object that a page shows (a rename, a move) are
// announced by whoever makes them (OnChanged).
//
// Kept objects are made, assigned and read on the GUI thread. Objects of worker threads
// (chart loading, planning, jobs) must not be kept: when one that is kept ends there, the
// holder is nulled at once under the registry's lock, the fault is logged, and OnGone is
// posted to the GUI thread.
#pragma once

#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

class QObject;
class IGeoAddsEntry;
class NavObject;
class IMarinaGuideEntry;
class IWWFairwayPart;
class IWWSection;
class IWWStruct;
class IWptRoute;
class IWptPolygon;
class IWptRouteObject;
class IWptRouteStructPassage;
class IWptRoutePoint;
class IWptPlanPoint;
class IWptRouteTimePoint;
class IWptWaypoint;

// The owners that free objects, each all at once when it is released or replaced.
enum class TObjectOwnerKind : uint8_t {
    WaypointData,  // the waypoint manager's databases, the chart products' point data
    Network,       // the waterway network
    Charts,        // the chart manager and its chart objects
    ObjectData,    // the object-update manager's notices, reports and stations
    Single,        // freed one by one only (tracks, profiles, ports, pictures): told by their end alone
};

class IChart;
class IChartCatalogueEntry;
class IChartManager;
class IChartProduct;
class IChartSet;
class IRasterChart;
class IChartBase;
class IFTMNotice;
class IWaterReport;
class IWeatherStation;
class IWWNetwork;
class IWptDatabase;
class IWptWaypointGroup;
class IWptWaypointType;

template <class T, class... Types>
inline constexpr bool IsOneOf = (std::is_same_v<T, Types> || ...);

// The owner kind of each object type a frame may keep. Every core object's end is told by
// NavObject's destructor, so any of them can be kept; the kind only says which whole release
// empties it early, while the object still exists.
template <class T>
constexpr TObjectOwnerKind KeptOwnerKind() {
    if constexpr (IsOneOf<T, IWWStruct, IWWSection, IWWFairwayPart, IWWNetwork>) {
        return TObjectOwnerKind::Network;
    } else if constexpr (IsOneOf<T, IChart, IChartBase, IChartCatalogueEntry, IChartManager, IChartProduct,
                                 IChartSet, IRasterChart>) {
        return TObjectOwnerKind::Charts;
    } else if constexpr (IsOneOf<T, IFTMNotice, IWaterReport, IWeatherStation>) {
        return TObjectOwnerKind::ObjectData;
    } else if constexpr (IsOneOf<T, IWptWaypoint, IWptRoute, IWptRoutePoint, IWptRouteObject,
                                 IWptRouteStructPassage, IWptPlanPoint, IWptRouteTimePoint, IWptPolygon,
                                 IGeoAddsEntry, IMarinaGuideEntry, IWptDatabase, IWptWaypointGroup,
                                 IWptWaypointType>) {
        return TObjectOwnerKind::WaypointData;
    } else {
        return TObjectOwnerKind::Single;
    }
}

// Every kept type is a NavObject: its NavObject part names the object whatever interface
// holds it, and is the address NavObject's destructor reports, so finding it reads nothing
// of the object (a freed one is never touched).
template <class T>
const void *Identity(T *object) {
    return static_cast<const NavObject *>(object);
}

class TKeptObjectBase {
public:
    TKeptObjectBase(const TKeptObjectBase &other);
    // Takes the other's object, keeps its own callbacks.
    TKeptObjectBase &operator=(const TKeptObjectBase &other);
    ~TKeptObjectBase();

    // The object ended (already null during the call), or its owner is about to release it
    // as a whole (null after the call): empty what shows it without reading it. Called once,
    // on the GUI thread.
    std::function<void()> OnGone;
    // The object was changed by its owner or the user; it is still kept.
    std::function<void()> OnChanged;

protected:
    TKeptObjectBase(TObjectOwnerKind kind, std::function<void()> onGone, std::function<void()> onChanged);
    // object: the pointer as the holder uses it; identity: its NavObject part.
    void Keep(void *object, const void *identity);
    void *FObject = nullptr;

private:
    friend class TObjectReleases;
    const void *FIdentity = nullptr;
    TObjectOwnerKind FKind;
    uint64_t FSerial = 0;
};

// A pointer to a core object that turns null when its owner frees it.
template <class T>
class TKeptObject : public TKeptObjectBase {
public:
    explicit TKeptObject(std::function<void()> onGone = {}, std::function<void()> onChanged = {})
        : TKeptObjectBase(KeptOwnerKind<T>(), std::move(onGone), std::move(onChanged)) {}
    TKeptObject(T *object)  // NOLINT: stands where a bare pointer stood
        : TKeptObject() {
        *this = object;
    }
    TKeptObject &operator=(T *object) {
        Keep(object, Identity(object));
        return *this;
    }
    T *get() const { return static_cast<T *>(FObject); }
    operator T *() const { return get(); }  // NOLINT: used as the bare pointer was
    T *operator->() const { return get(); }
};

// Someone who must act when a whole owner kind goes, beyond dropping kept objects (a viewer
// that holds the objects itself, say). Registered for its lifetime.
class TObjectReleaseWatch {
public:
    explicit TObjectReleaseWatch(std::function<void(TObjectOwnerKind kind)> onReleasing);
    TObjectReleaseWatch(const TObjectReleaseWatch &) = delete;
    TObjectReleaseWatch &operator=(const TObjectReleaseWatch &) = delete;
    ~TObjectReleaseWatch();

private:
    friend class TObjectReleases;
    std::function<void(TObjectOwnerKind kind)> FOnReleasing;
};

struct TObjectEndHit;

// The announcements.
class TObjectReleases {
public:
    // Installs the core library's end-of-object hook; the calling thread is the GUI thread
    // from then on. Made by the environment's construction; calling it again changes nothing.
    static void Install();
    // Every object of that owner kind, before the owner is released or replaced.
    static void ReleasingAll(TObjectOwnerKind kind);
    template <class T>
    static void Changed(T *object) {
        if (object) ChangedIdentity(Identity(object));
    }

private:
    friend class TKeptObjectBase;
    friend class TObjectReleaseWatch;
    static void Ended(const NavObject *object) noexcept;
    static void CallEnded(const std::vector<TObjectEndHit> &hits) noexcept;
    template <class Match>
    static void Announce(Match match, bool gone);
    static void ChangedIdentity(const void *identity);
};

// A holder whose entries end together (a list of a route's points, say) fills itself anew
// once, after the frees and on the GUI thread, however many of its kept objects called back.
class TQueuedOnce {
public:
    // The work runs from context's event queue; dropped with context.
    void Post(QObject *context, std::function<void()> work);

private:
    bool FPending = false;
};
