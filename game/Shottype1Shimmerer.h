#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <memory>

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

// A shot look: each colour channel wanders between about a third and full at its own rate.
class Shottype1Shimmerer : public engine::Component {
public:
    engine::Ref<engine::MeshRenderer> rndrr;
    std::shared_ptr<engine::Material> mtl;

    void Start() override;
    void Update() override;
};
