#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"

#include <memory>

namespace engine {
class Material;
}

// The yellow flash of the ship's shields when something strikes them. The ship keeps it at its place.
class PlayerShieldSparkleController : public engine::Component {
public:
    static constexpr float MaxTime = 1.0f;

    engine::Ref<engine::MeshRenderer> rndrr;
    std::shared_ptr<engine::Material> mtl;  // rndrr's own copy
    float time = 0.0f;                      // seconds of flash left

    static PlayerShieldSparkleController* Create();
    void Impact(float severity);  // any severity restarts the flash at full strength

    void Update() override;
};
