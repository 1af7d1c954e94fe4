/*
 * Draws a three-point lightning bolt between four anchor objects on the ship. Start finds the
 * anchors, copies two materials and creates the line hidden; MyUpdate then decides from STATE and
 * SETTINGS whether it shows. PlaceBolt must run before DressBolt, which measures the placed points
 * to scale the texture. Before Start has run MyUpdate does nothing, as there is no line yet.
 */
#include "game/SparkController1.h"

#include "game/STATE.h"
#include "settings/SETTINGS.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/random/Random.h"
#include "engine/render/LineRenderer.h"
#include "engine/resources/Resources.h"

#include <algorithm>

namespace {

const char* const kSparksPart = "sparks";
const char* const kLightningFull = "Textures/lightning/lightning1a_mtl";
const char* const kLightningPlain = "Textures/lightning/lightning1b_mtl";
const char* const kLineObjectName = "LR";
constexpr float kFullStore = 1.0f;

// Returns a private copy, so that changing the texture scale leaves the loaded material alone. A
// failed load gives a default material, never null, so DressBolt can dereference the result.
std::shared_ptr<engine::Material> InstanceOf(const char* path) {
    auto shared = engine::Resources::Load<engine::Material>(path);
    return shared ? std::make_shared<engine::Material>(*shared) : std::make_shared<engine::Material>();
}

glm::vec3 Between(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * t; }

// An anchor that was not found counts as the world origin.
glm::vec3 PositionOf(const engine::ObjectRef& ref) {
    engine::Object* o = ref.Get();
    return o ? o->transform().position() : glm::vec3(0.0f);
}

}  // namespace

void SparkController1::Start() {
    engine::Object* sparksPart = GetObject()->FindChild(kSparksPart);
    sparks = sparksPart;
    if (sparksPart) {
        pt1a = sparksPart->FindChild("1a");
        pt1f = sparksPart->FindChild("1f");
        pt2a = sparksPart->FindChild("2a");
        pt2f = sparksPart->FindChild("2f");
    }
    lightning1a_mtl = InstanceOf(kLightningFull);
    lightning1b_mtl = InstanceOf(kLightningPlain);

    engine::Object* line = engine::CreateObject(kLineObjectName);
    line->SetParent(GetObject(), false);
    auto* bolt = line->AddComponent<engine::LineRenderer>();
    bolt->useWorldSpace = true;
    bolt->SetPositionCount(kBoltPoints);
    bolt->material = lightning1b_mtl;
    LRLightningBolt = bolt;
    Hide();
}

void SparkController1::MyUpdate() {
    engine::LineRenderer* bolt = LRLightningBolt.Get();
    if (!bolt) return;
    if (!STATE::IsRunning()) return Hide();
    // After a volley the bolt shows with either gun; for a held fire control it needs the
    // chargeable one.
    const bool show = STATE::PostFireSparking > 0.0f ||
                      (SETTINGS::IsChargeableGunEnabled() && STATE::CommandedFire1);
    if (!show) return Hide();
    bolt->SetEnabled(true);
    PlaceBolt(*bolt);
    DressBolt(*bolt);
}

void SparkController1::Hide() {
    if (engine::LineRenderer* bolt = LRLightningBolt.Get()) bolt->SetEnabled(false);
}

// Fresh random points every frame, so the bolt jumps.
void SparkController1::PlaceBolt(engine::LineRenderer& bolt) {
    const glm::vec3 a1 = PositionOf(pt1a), f1 = PositionOf(pt1f), a2 = PositionOf(pt2a), f2 = PositionOf(pt2f);
    const float r1 = engine::Random::Value(), r2 = engine::Random::Value(), r3 = engine::Random::Value();
    const float r4 = engine::Random::Value(), r5 = engine::Random::Value();
    bolt.SetPosition(0, Between(a1, f1, r1));
    bolt.SetPosition(1, Between(Between(a1, a2, r2), Between(f1, f2, r3), r4));
    bolt.SetPosition(2, Between(a2, f2, r5));
}

void SparkController1::DressBolt(engine::LineRenderer& bolt) {
    std::shared_ptr<engine::Material> mtl = lightning1b_mtl;
    float width = kPlainWidth;
    if (SETTINGS::IsChargeableGunEnabled()) {
        width = STATE::Fire1ChargeLevel + kChargeWidthBase;
        // A charge of 0.5 gives width 0.75 and the plain material. At 0.9 the sum of 1.15 is
        // capped to 1, and only then can a full store select lightning1a_mtl.
        if (width > 1.0f) {
            width = 1.0f;
            if (STATE::Gunenergy >= kFullStore) mtl = lightning1a_mtl;
        }
    }
    // Replaces the charge width but keeps the material chosen above, and is not capped: 0.5 gives
    // 1.2.
    if (STATE::PostFireSparking > 0.0f) width = STATE::PostFireSparking * kPostFireWidthGain + kPostFireWidthBase;

    const glm::vec3 p0 = bolt.GetPosition(0), p1 = bolt.GetPosition(1);
    const glm::vec3 p2 = bolt.GetPosition(2);
    mtl->textureScale = {(glm::length(p2 - p1) + glm::length(p0 - p1)) / width, 1.0f};
    bolt.material = mtl;
    bolt.startWidth = width;
    bolt.endWidth = width;
}
