#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/LineRenderer.h"

#include <glm/glm.hpp>

#include <memory>

namespace engine {
class Material;
class Object;
}

// The lightning that jumps between the ship's gun anchors after each volley and, with the chargeable
// gun, while the fire control is held. The ship calls MyUpdate once per frame.
class SparkController1 : public engine::Component {
public:
    static constexpr int   kBoltPoints        = 3;
    static constexpr float kPlainWidth        = 0.3f;   // without the chargeable gun
    static constexpr float kChargeWidthBase   = 0.25f;
    static constexpr float kPostFireWidthGain = 2.0f;
    static constexpr float kPostFireWidthBase = 0.2f;

    engine::ObjectRef sparks, pt1a, pt1f, pt2a, pt2f;
    engine::Ref<engine::LineRenderer> LRLightningBolt;  // on the ship's child "LR"
    std::shared_ptr<engine::Material> lightning1a_mtl, lightning1b_mtl;

    void MyUpdate();

    void Start() override;

private:
    void Hide();
    void PlaceBolt(engine::LineRenderer& bolt);
    void DressBolt(engine::LineRenderer& bolt);
};
