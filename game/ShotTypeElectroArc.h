#pragma once

#include "game/Messages.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>

#include <array>
#include <memory>

namespace engine {
class LineRenderer;
class Material;
}  // namespace engine

class ShotTypeBasicController;

// A shot look: a lightning arc of four points that spread sideways from the shot as it flies.
class ShotTypeElectroArc : public engine::Component, public IYouHitATarget {
public:
    static constexpr int   PointCount = 4;
    static constexpr float SpreadDegrees = 14.0f;  // from the outermost point on one side to the other
    static constexpr const char* MaterialName = "Textures/lightning/lightning1a_mtl";

    engine::Ref<ShotTypeBasicController> stbc;
    std::array<glm::vec3, PointCount> relativePositions{};
    std::array<glm::vec3, PointCount> relativeVelocities{};
    engine::Ref<engine::LineRenderer> LRLightningBolt;
    std::shared_ptr<engine::Material> lightning1a_mtl;

    void Start() override;
    void Update() override;
    void YouHitATarget() override;
};
