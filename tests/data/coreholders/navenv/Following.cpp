// The own ship frees its go-to route when its following stops, and a modal question runs the
// navigation loop: a route read after such a call is read after it may have gone, unless it
// was kept or found again.
#include "KvLibNav6/KvFixture.h"

template <class T>
class TKeptObject {
public:
    TKeptObject(T *object = nullptr) : FObject(object) {}
    T *get() const { return FObject; }

private:
    T *FObject;
};

class TEnv {
public:
    void DeactivateRoute() {}
    bool Ask(int kind) { return kind != 0; }
    IWptRoute *Followed() { return nullptr; }
    IWptRoute *FindAgain(int guid) { return guid ? nullptr : Followed(); }
    void Edit(IWptRoute *route) {}
    void Delete(IWptRoutePoint *point) {}

    void StopThenEdit() {
        IWptRoute *stopped = Followed();
        DeactivateRoute();
        Edit(stopped);
    }
    void AskThenDelete(IWptRoutePoint *asked) {
        if (!Ask(1)) return;
        Delete(asked);
    }
    void MaybeStopThenEdit(bool stop) {
        IWptRoute *maybe = Followed();
        if (stop) DeactivateRoute();
        Edit(maybe);
    }
    // The stop in a branch that returns, or in the other branch than the read.
    void StopOrEdit(bool stop) {
        IWptRoute *chosen = Followed();
        if (stop) {
            DeactivateRoute();
            return;
        }
        Edit(chosen);
    }
    void StopElseEdit(bool stop) {
        IWptRoute *other = Followed();
        if (stop)
            DeactivateRoute();
        else
            Edit(other);
    }
    // Kept, found again, read only before the call or inside its arguments, or read by a
    // lambda that is not run here: nothing to report.
    void KeptOrFoundAgain(IWptRoutePoint *before) {
        TKeptObject<IWptRoute> kept = Followed();
        IWptRoute *found = Followed();
        Delete(before);
        Ask(before != nullptr);
        DeactivateRoute();
        Edit(kept.get());
        found = FindAgain(1);
        Edit(found);
        auto later = [before] { return before; };
        later();
    }
};
