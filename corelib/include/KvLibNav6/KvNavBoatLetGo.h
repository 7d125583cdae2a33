// When the own ship frees the routes it made for itself.
#pragma once

#include "KvCallbacks.h"
#include "KvTypes.h"

class INavBoat;
class IWptRoute;

// The go-to and default routes the own ship makes for itself are freed when their following
// ends. With wanted set, that free waits: the following ends at once (the route is out of it,
// whole), wanted is called on the GUI thread, and the routes go when the program calls
// NavBoatReleaseLetGo, so that it can wait until no window of its own shows them. Meanwhile
// such a route is gone for the user: its database and the waypoint manager list it no more,
// and it is not followed again. nullptr frees the waiting ones and every later one at once.
KVLIB_API void NavBoatSetLetGoWanted(INavBoat *boat, BoatEventProc wanted, void *data);
KVLIB_API void NavBoatReleaseLetGo(INavBoat *boat);
// Whether route (any route, with nullptr) waits for NavBoatReleaseLetGo.
KVLIB_API bool NavBoatHasLetGo(INavBoat *boat, IWptRoute *route);
