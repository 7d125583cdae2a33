#include "navenv/ObjectReleases.h"

#include <KvLibNav6/KvPlanner.h>
#include <KvLibNav6/KvWaypoints.h>

#include <unordered_set>
#include <utility>
#include <vector>

namespace {

struct TRegistry {
    std::unordered_set<TKeptObjectBase *> Kept;
    std::unordered_set<TObjectReleaseWatch *> Watches;
    uint64_t NextSerial = 1;
};

TRegistry &Registry() {
    static TRegistry registry;
    return registry;
}

}  // namespace

// ---- kept objects -----------------------------------------------------------------------

TKeptObjectBase::TKeptObjectBase(TObjectOwnerKind kind, std::function<void()> onGone,
                                 std::function<void()> onChanged)
    : OnGone(std::move(onGone)), OnChanged(std::move(onChanged)), FKind(kind),
      FSerial(Registry().NextSerial++) {
    Registry().Kept.insert(this);
}

TKeptObjectBase::TKeptObjectBase(const TKeptObjectBase &other)
    : OnGone(other.OnGone), OnChanged(other.OnChanged), FObject(other.FObject),
      FIdentity(other.FIdentity), FKind(other.FKind), FSerial(Registry().NextSerial++) {
    Registry().Kept.insert(this);
}

TKeptObjectBase &TKeptObjectBase::operator=(const TKeptObjectBase &other) {
    FObject = other.FObject;
    FIdentity = other.FIdentity;
    return *this;
}

TKeptObjectBase::~TKeptObjectBase() {
    Registry().Kept.erase(this);
}

void TKeptObjectBase::Keep(void *object, const void *identity) {
    FObject = object;
    FIdentity = object ? identity : nullptr;
}

// ---- watches --------------------------------------------------------------------------------

TObjectReleaseWatch::TObjectReleaseWatch(std::function<void(TObjectOwnerKind kind)> onReleasing)
    : FOnReleasing(std::move(onReleasing)) {
    Registry().Watches.insert(this);
}

TObjectReleaseWatch::~TObjectReleaseWatch() {
    Registry().Watches.erase(this);
}

// ---- announcements ----------------------------------------------------------------------

namespace {

struct THit {
    TKeptObjectBase *Kept;
    uint64_t Serial;
    const void *Identity;
};

}  // namespace

// The callbacks may show other objects, forget others or destroy holders: each hit is
// called only while it is still registered and still keeps what it kept when hit.
template <class Match>
void TObjectReleases::Announce(Match match, bool gone) {
    std::vector<THit> hits;
    for (TKeptObjectBase *kept : Registry().Kept)
        if (kept->FObject && match(*kept)) hits.push_back({kept, kept->FSerial, kept->FIdentity});
    auto alive = [](const THit &hit) {
        return Registry().Kept.count(hit.Kept) && hit.Kept->FSerial == hit.Serial &&
               hit.Kept->FIdentity == hit.Identity && hit.Kept->FObject;
    };
    for (const THit &hit : hits) {
        if (!alive(hit)) continue;
        const std::function<void()> callback = gone ? hit.Kept->OnGone : hit.Kept->OnChanged;
        if (callback) callback();
    }
    if (!gone) return;
    for (const THit &hit : hits)
        if (alive(hit)) hit.Kept->Keep(nullptr, nullptr);
}

void TObjectReleases::ReleasingIdentity(const void *identity) {
    Announce([identity](const TKeptObjectBase &kept) { return kept.FIdentity == identity; }, true);
}

void TObjectReleases::ChangedIdentity(const void *identity) {
    Announce([identity](const TKeptObjectBase &kept) { return kept.FIdentity == identity; }, false);
}

void TObjectReleases::ReleasingAll(TObjectOwnerKind kind) {
    // Watches first: they act on the objects while every kept one still exists.
    std::vector<TObjectReleaseWatch *> watches(Registry().Watches.begin(), Registry().Watches.end());
    for (TObjectReleaseWatch *watch : watches)
        if (Registry().Watches.count(watch) && watch->FOnReleasing) watch->FOnReleasing(kind);
    Announce([kind](const TKeptObjectBase &kept) { return kept.FKind == kind; }, true);
}

void TObjectReleases::ReleasingRoute(IWptRoute *route) {
    if (!route) return;
    auto releaseList = [](IWptRouteObjectList *list) {
        for (int32_t i = 0; list && i < list->GetCount(); ++i)
            if (IWptRouteObject *object = list->GetItem(i)) {
                Releasing(object->GetStructPassage());
                Releasing(object->GetWaypoint());
                Releasing(object);
            }
    };
    for (int32_t p = 0; p < route->GetPointCount(); ++p) {
        IWptRoutePoint *point = route->GetPoint(p);
        if (!point) continue;
        if (IWptPlanPoint *plan = point->GetPlanPoint()) {
            releaseList(plan->GetObjects());
            releaseList(plan->GetNextObjects());
        }
        Releasing(point);
    }
    Releasing(route);
}
