#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include "engine/log/Log.h"

#include <cstddef>

namespace engine {

// Named messages are small interfaces that components implement:
//
//   struct YouWereShotHandler { virtual void YouWereShot(Object* shot) = 0; };
//   Deliver(rock, &YouWereShotHandler::YouWereShot, shot);
//
// Deliver calls the method on every component of the object that implements the interface, in the
// order they were added, and returns how many did. Components that don't implement it are untouched.
// A handler may add components or destroy things; components added during delivery are not called.
template <class Interface, class... Params, class... Args>
size_t Deliver(Object* object, void (Interface::*method)(Params...), Args&&... args) {
    if (!object) return 0;
    // Messages go to live objects of the current world: a pointer kept past its object's removal, or one
    // of another world, no longer resolves through its own handle.
    ENGINE_ASSERT("core", ObjectRef(object).Get() == object);
    size_t delivered = 0;
    const auto& components = object->components();
    const size_t n = components.size();
    for (size_t i = 0; i < n && i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->IsDestroyed()) continue;
        if (auto* handler = dynamic_cast<Interface*>(c)) {
            (handler->*method)(args...);
            ++delivered;
        }
    }
    return delivered;
}

}  // namespace engine
