#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <memory>

namespace engine {
class Material;
}

// The retro rocket: its body and fins get materials of their own, and the body's texture scrolls
// along u by the game clock, so the bands on the hull run.
class rocketage1 : public engine::Component {
public:
    static constexpr const char* s_GeometryName = "geometry";
    static constexpr const char* s_BodyName     = "body";
    static constexpr const char* s_FinsName     = "fins";
    static constexpr const char* s_BodyMaterial = "Textures/rocketage/rocketage1_body_mtl";
    static constexpr const char* s_FinsMaterial = "Textures/rocketage/rocketage1_fins_mtl";
    static constexpr float       ScrollRate     = 3.0f;  // texture widths per second of game time

    engine::ObjectRef geometry;
    engine::ObjectRef body;
    engine::ObjectRef fins;
    std::shared_ptr<engine::Material> bodyMaterial;  // this rocket's own copies
    std::shared_ptr<engine::Material> finsMaterial;

    void Start() override;
    void Update() override;
};
