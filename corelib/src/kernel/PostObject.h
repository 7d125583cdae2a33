#pragma once
// Posting a core object through a dispatcher, for every engine that posts one. Defined by the
// environment's dispatcher, which alone can keep the object while the notification waits.

#include "KvLibNav6/KvNavEnv.h"

#include <cstdint>

namespace kv {

// Queues a notification whose first parameter is a core object: never as its bare address,
// which whatever runs before the delivery may free. The object is watched while the
// notification waits, and the subscribers get it while it lives, else 0. On the GUI thread,
// whose objects' ends the watch hears of; called on another, the object arrives as 0.
void PostObject(INavMessageDispatcher *dispatcher, int32_t code, NavObject *object, intptr_t p2 = 0,
                intptr_t p3 = 0, double value = 0.0);

}  // namespace kv
