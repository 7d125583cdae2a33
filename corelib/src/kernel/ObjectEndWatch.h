// Core objects that keep other core objects beyond one call (the own ship its route, a viewer
// its selected point) hear of the end of every object before anyone else does: NavObject's
// destructor tells the watches of its thread, then the program's hook. A watch drops what it
// kept of the ended object at once, so no reader inside or outside the library reaches it
// afterwards, whoever freed it and through whichever path.
//
// The ended object is destroyed already: a watch compares its address with the NavObject part
// of what it keeps (computed when it took the object) and reads nothing of it. It runs inside
// the owner's free and must not call into that owner's objects; it may free objects of its
// own (those end through the watches too).
//
// Watches are per thread: the objects a watch keeps are those of its own thread, and an
// object ending on another thread is not its business. No lock is taken on a free.
#pragma once

#include "KvLibNav6/KvTypes.h"

#include <functional>

namespace kv {

class TEndWatch {
public:
    using TEnded = std::function<void(const NavObject *object)>;
    // Listens from now on, on the calling thread; stops when destroyed (on the same thread).
    explicit TEndWatch(TEnded ended);
    TEndWatch(const TEndWatch &) = delete;
    TEndWatch &operator=(const TEndWatch &) = delete;
    ~TEndWatch();

    // Called by NavObject's destructor.
    static void Tell(const NavObject *object) noexcept;

private:
    TEnded FEnded;
    TEndWatch *FPrev = nullptr;
    TEndWatch *FNext = nullptr;
};

// The NavObject part of a kept object: the address its end is told with.
template <class T>
const NavObject *EndIdentity(T *object) {
    return object ? static_cast<const NavObject *>(object) : nullptr;
}

// One object kept by what has no watch of its own (a notification waiting in the event
// queue): null from the object's end on. Made, read and destroyed on one thread; neither
// copied nor moved, as its watch is linked by address.
template <class T>
class TWatchedObject {
public:
    explicit TWatchedObject(T *object) : FObject(object), FIdentity(EndIdentity(object)) {}
    T *Get() const { return FObject; }

private:
    T *FObject;
    const NavObject *FIdentity;
    // Last, so that it is gone before the members it clears.
    TEndWatch FWatch{[this](const NavObject *ended) {
        if (FIdentity && ended == FIdentity) {
            FObject = nullptr;
            FIdentity = nullptr;
        }
    }};
};

}  // namespace kv
