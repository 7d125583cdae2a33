#include "kernel/ObjectEndWatch.h"

#include <QtGlobal>

namespace kv {

namespace {
// Trivially destructible: objects still end after the thread's other locals are gone.
thread_local TEndWatch *EndWatches = nullptr;
// The watch being told: one that is removed during its call hands its successor on.
thread_local TEndWatch **EndWatchTelling = nullptr;
}  // namespace

TEndWatch::TEndWatch(TEnded ended) : FEnded(std::move(ended)) {
    FNext = EndWatches;
    if (FNext) FNext->FPrev = this;
    EndWatches = this;
}

TEndWatch::~TEndWatch() {
    if (EndWatchTelling && *EndWatchTelling == this) *EndWatchTelling = FNext;
    if (FPrev)
        FPrev->FNext = FNext;
    else if (EndWatches == this)
        EndWatches = FNext;
    if (FNext) FNext->FPrev = FPrev;
}

void TEndWatch::Tell(const NavObject *object) noexcept {
    TEndWatch *next = EndWatches;
    TEndWatch **outer = EndWatchTelling;
    EndWatchTelling = &next;
    while (TEndWatch *watch = next) {
        next = watch->FNext;
        try {
            if (watch->FEnded) watch->FEnded(object);
        } catch (...) {
            // Inside a destructor: nothing may leave it.
            qWarning("an end watch failed");
        }
    }
    EndWatchTelling = outer;
}

}  // namespace kv
