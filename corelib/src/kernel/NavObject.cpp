#include "KvLibNav6/KvLib.h"
#include "KvLibNav6/KvObjectEnd.h"
#include "kernel/ObjectEndWatch.h"

#include <atomic>

namespace {
// Read on every free: one load when nothing is installed or nothing is kept.
std::atomic<TObjectEndHook> EndHook{nullptr};
}  // namespace

NavObject::~NavObject() {
    // The library's own holders first: the program's hook may read through them.
    kv::TEndWatch::Tell(this);
    if (TObjectEndHook hook = EndHook.load(std::memory_order_acquire)) hook(this);
}

void SetObjectEndHook(TObjectEndHook hook) {
    EndHook.store(hook, std::memory_order_release);
}

void ObjectDelete(NavObject *obj) {
    delete obj;
}
