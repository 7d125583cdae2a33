// The own ship frees its go-to route when its following stops, and a modal question runs the
// navigation loop: a route read after such a call is read after it may have gone, unless it
// was kept or found again.
#include "KvLibNav6/KvFixture.h"

#include <functional>

template <class T>
class TKeptObject {
public:
    TKeptObject(T *object = nullptr) : FObject(object) {}
    T *get() const { return FObject; }

private:
    T *FObject;
};

class TPointDialog {
public:
    static bool Execute(IWptRoutePoint *point) { return point != nullptr; }
};

class TEnv {
public:
    // A dialog reached through a slot: its event loop runs the navigation loop.
    std::function<bool(IWptRoutePoint *)> ExecuteVisit;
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
    // A dialog through its slot or its Execute, then the point read: the point may have gone
    // inside the dialog.
    void VisitThroughSlot(IWptRoutePoint *visited) {
        if (!ExecuteVisit(visited)) return;
        Delete(visited);
    }
    void SettingsThenDelete(IWptRoutePoint *shown) {
        if (TPointDialog::Execute(shown)) Delete(shown);
    }
    // The same inside a lambda's body (a command handler): read as a function's.
    void Handlers() {
        auto onCommand = [this] {
            IWptRoutePoint *selected = nullptr;
            if (TPointDialog::Execute(selected)) Delete(selected);
        };
        onCommand();
        // Kept across the dialog: nothing to report.
        auto keptCommand = [this] {
            TKeptObject<IWptRoutePoint> kept;
            if (TPointDialog::Execute(kept.get())) Delete(kept.get());
        };
        keptCommand();
    }
};
