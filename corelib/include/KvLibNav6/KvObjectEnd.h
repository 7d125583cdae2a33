// The end of every core-library object, told to whoever watches the objects a window keeps.
#pragma once

#include "KvTypes.h"

// Told of the end of every core object, whoever frees it and on whatever thread: called from
// NavObject's destructor, after the object's own parts are gone, so the hook may compare the
// address but must read nothing of the object. The library's own objects that kept it (the
// own ship its followed route, a viewer its selection) have let go of it by then. It runs
// inside the owner's free (the owner may be half-way through releasing its children): it must
// not call back into the library's objects of that owner. Must not throw.
using TObjectEndHook = void (*)(const NavObject *object);
// One hook for the process; nullptr removes it. Thread-safe; a hook removed while another
// thread is inside it finishes that call.
KVLIB_API void SetObjectEndHook(TObjectEndHook hook);
