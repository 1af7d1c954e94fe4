/*
 * Makes handles from pointers and resolves them again: a handle copies slot and generation, and
 * each lookup asks the current world for that pair, so no pointer is kept that could dangle.
 */
#include "engine/core/Ref.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

ObjectRef::ObjectRef(const Object* object)
    : index_(object ? object->slot_ : 0), generation_(object ? object->generation_ : 0) {}

Object* ObjectRef::Get() const {
    const World* world = World::Current();
    // Generation 0 marks the null handle.
    return (generation_ && world) ? world->ObjectAt(index_, generation_) : nullptr;
}

ComponentRefBase::ComponentRefBase(const Component* component)
    : index_(component ? component->slot_ : 0), generation_(component ? component->generation_ : 0) {}

Component* ComponentRefBase::GetBase() const {
    const World* world = World::Current();
    return (generation_ && world) ? world->ComponentAt(index_, generation_) : nullptr;
}

}  // namespace engine
