// A class local to a source is checked as well, and so is a variable that outlives its call.
#include "KvLibNav6/KvFixture.h"

namespace {

struct TPending {
    NavObject *Object;
};

IWptRoute *LastRoute = nullptr;

}  // namespace

void Use() {
    TPending pending{nullptr};
    static IWptRoutePoint *remembered = nullptr;
    (void)pending;
    (void)remembered;
}

// A row that keeps its route's address as a number from its making on.
struct TRowAddress {
    explicit TRowAddress(IWptRoute *route) : Address(reinterpret_cast<unsigned long>(route)) {}
    unsigned long Address;
};
