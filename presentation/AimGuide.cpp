/*
 * Draws a line ahead of the player's ship and a crossbar at its far end. Start makes the two line
 * renderers as children of this object; LateUpdate reads the ship through STATE::pc1, shows or
 * hides both together and then sets their end points from the ship's position and angle. It only
 * reads the ship and writes nothing back.
 */
#include "presentation/AimGuide.h"

#include "game/PlayerController1.h"
#include "game/STATE.h"
#include "game/ShotTypeBasicController.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"

namespace {

// Bright and a touch green, so it reads against the white and pink stars.
const glm::vec4 kNear{0.4f, 1.0f, 0.8f, 0.1f};  // nearly clear at the muzzle: the ship stays clean
const glm::vec4 kFar{0.4f, 1.0f, 0.8f, 0.75f};
const glm::vec4 kBar{0.6f, 1.0f, 0.85f, 0.9f};

engine::LineRenderer* MakeLine(engine::Object* parent, const char* name, float width, const glm::vec4& from, const glm::vec4& to) {
    engine::Object* object = engine::CreateObject(name);
    object->SetParent(parent, false);
    auto* line = object->AddComponent<engine::LineRenderer>();
    line->startWidth = line->endWidth = width;
    line->startColor = from;
    line->endColor   = to;
    line->SetPositionCount(2);
    // Hidden until LateUpdate has found a ship and set the end points.
    line->SetEnabled(false);
    return line;
}

}  // namespace

AimGuide* AimGuide::Create() { return engine::CreateObject("AimGuide")->AddComponent<AimGuide>(); }

void AimGuide::Start() {
    line_ = MakeLine(GetObject(), "AimLine", LineWidth, kNear, kFar);
    bar_  = MakeLine(GetObject(), "AimBar", BarWidth, kBar, kBar);
}

void AimGuide::LateUpdate() {
    engine::LineRenderer* line = line_.Get();
    engine::LineRenderer* bar  = bar_.Get();
    if (!line || !bar) return;
    const PlayerController1* ship = STATE::pc1().Get();
    const bool show = ship && ship->GetObject()->activeInHierarchy();  // a phased-out ship is inactive
    line->SetEnabled(show);
    bar->SetEnabled(show);
    if (!show) return;
    const glm::vec3 heading = engine::Transform::Euler({0.0f, ship->angle, 0.0f}) * glm::vec3(0.0f, 0.0f, 1.0f);
    // The heading given a quarter turn in the play plane: (0, 0, 1) becomes (1, 0, 0), so the bar
    // stands square to the line.
    const glm::vec3 side(heading.z, 0.0f, -heading.x);
    const glm::vec3 from = ship->transform().position() + glm::vec3(0.0f, Height, 0.0f);
    const glm::vec3 end  = from + heading * ShotTypeBasicController::ThirdPersonMaximumShotDistance;
    // Both distances count from the ship's centre, so the muzzle gap shortens the line without
    // moving its far end.
    line->SetPosition(0, from + heading * PlayerController1::MuzzleDistance);
    line->SetPosition(1, end);
    // Half the bar to either side: 2.4 long puts its ends 1.2 from the line.
    bar->SetPosition(0, end - side * (BarLength * 0.5f));
    bar->SetPosition(1, end + side * (BarLength * 0.5f));
}
