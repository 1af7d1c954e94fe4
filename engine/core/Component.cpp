/*
 * Defines the Component members that need Object and World as complete types.
 */
#include "engine/core/Component.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

Transform& Component::transform() const { return object_->transform(); }

bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before Attach there is no object: the flag is just stored, and Attach refreshes liveness
    // later.
    if (object_) World::Current()->RefreshLiveness(object_);
}

}  // namespace engine
