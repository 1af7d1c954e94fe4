/*
 * Keeps the current context's list of enabled lights, updated by OnEnable and OnDisable, and reads
 * a light's direction from its transform.
 */
#include "engine/render/Light.h"
#include "engine/context/Context.h"

#include "engine/core/Transform.h"
#include "engine/render/ComponentList.h"

namespace engine {

namespace {
ComponentList<Light>& Lights() {
    struct Slot {
        ComponentList<Light> lights;
    };
    return Context::Current().Get<Slot>().lights;
}
}  // namespace

glm::vec3 Light::direction() const { return transform().forward(); }

// Disabling and re-enabling a light moves it to the back, so First can change.
Light* Light::First() { return Lights().items().empty() ? nullptr : Lights().items().front(); }
const std::vector<Light*>& Light::AllLights() { return Lights().items(); }

void Light::OnEnable() { Lights().Add(this); }
void Light::OnDisable() { Lights().Remove(this); }

}  // namespace engine
