/*
 * Runs the saucer's drop, which alternates between two awards until it is collected. Start finds
 * the model's parts and picks a type; each frame then drifts the drop, flips its type when the
 * timer is due and sizes the cube to match. The type held at the moment of collection is passed to
 * Award, which changes the shot level, the multiplier or the score in STATE.
 */
#include "game/GoodTypeZunnDrop1Controller.h"

#include "game/GameEvents.h"
#include "game/STATE.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/random/Random.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Asset.h"
#include "engine/time/Time.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace {
const char* const kModelName = "goodtype_zunndrop1";
const char* const kCubePart = "Cube";
const char* const kGasjetPart = "Gasjet";
}  // namespace

void GoodTypeZunnDrop1Controller::Start() {
    engine::Object* model = GetObject()->FindChild(kModelName);
    if (model) {
        cube = model->FindChild(kCubePart);
        gasjet = model->FindChild(kGasjetPart);
        // Beat multiplies this remembered scale each frame; scaling the current size instead would
        // compound the factor.
        if (engine::Object* c = cube.Get()) cubeScale_ = c->transform().localScale();
    }
    BeginLife(model);
    transform().SetLocalScale(glm::vec3(kScale));
    SetColor(kStartColor);
    oscillatingType = engine::Random::Int(0, 1) == 0 ? SHOTLEVEL : MULTIPLIER;
    oscillatingTimer = oscillatingRate;
    OscillateBetweenTypes();  // so it opens showing the other type, in its colour
}

void GoodTypeZunnDrop1Controller::Update() {
    Drift();
    OscillateBetweenTypes();
    Beat();
}

// The factor swings between 0.75 and 1.25. At 2 beats a second one beat lasts 0.5 s, so 0.125 s
// in, the sine is 1 and the cube is at 1.25 times its size.
float GoodTypeZunnDrop1Controller::CubeSizeFactor() const {
    if (oscillatingType != MULTIPLIER) return 1.0f;
    return 1.0f + kBeatAmount * std::sin(glm::two_pi<float>() * kBeatHz * beatAge_);
}

void GoodTypeZunnDrop1Controller::Beat() {
    // Holding the age at 0 during the shot-level phase makes each multiplier phase begin its beat
    // from about normal size.
    beatAge_ = oscillatingType == MULTIPLIER ? beatAge_ + engine::Time::DeltaTime() : 0.0f;
    if (engine::Object* c = cube.Get()) c->transform().SetLocalScale(cubeScale_ * CubeSizeFactor());
}

void GoodTypeZunnDrop1Controller::SetColor(const glm::vec4& c) {
    if (engine::Object* part = cube.Get())
        if (auto* renderer = part->GetComponent<engine::MeshRenderer>()) renderer->material()->color = c;
    // The particle system is looked up on first use and then kept, since this runs again at each
    // flip.
    if (!psGasJet)
        if (engine::Object* jet = gasjet.Get()) psGasJet = jet->GetComponentInChildren<engine::ParticleSystem>();
    if (engine::ParticleSystem* ps = psGasJet.Get()) ps->startColor = c;
}

void GoodTypeZunnDrop1Controller::OscillateBetweenTypes() {
    // The type is UNDEFINED until Start has chosen one, and nothing flips before that.
    if (oscillatingType == UNDEFINED) return;
    oscillatingTimer += engine::Time::DeltaTime();
    if (oscillatingTimer < oscillatingRate) return;
    // Time past the 1.5 s is dropped, not carried over, so a slow frame causes one flip at most.
    oscillatingTimer = 0.0f;
    if (oscillatingType == SHOTLEVEL) {
        oscillatingType = MULTIPLIER;
        SetColor(kMultiplierColor);
    } else {
        oscillatingType = SHOTLEVEL;
        SetColor(kShotLevelColor);
    }
}

void GoodTypeZunnDrop1Controller::YouWereCollected() {
    STATE::PowerupsThisGame += 1;
    STATE::PowerupsThisLife += 1;
    // The high-water mark is the most powerups collected within a single life.
    STATE::PowerupsHighwater = std::max<int>(STATE::PowerupsHighwater, STATE::PowerupsThisLife);
    Award(oscillatingType);
    engine::Destroy(GetObject());
}

// A choice that is already at its maximum gives the other award; both at their maximum give points.
void GoodTypeZunnDrop1Controller::Award(OscillatingType type) {
    // The coin decides only for an UNDEFINED type, but it is drawn on every call, so each award
    // uses up one random number whatever the type.
    const int coin = engine::Random::Int(0, 1);
    const int s = STATE::shotlevel();
    const int m = STATE::multiplier();
    if (s < STATE::MAXSHOTLEVEL || m < STATE::MAXMULTIPLIER) {
        const bool shotLevelWanted = type == SHOTLEVEL || (type != MULTIPLIER && coin == 0);
        // A blue drop with the multiplier at its maximum gives a shot powerup; a red one with the
        // shot level at its maximum gives the multiplier.
        if (m >= STATE::MAXMULTIPLIER || (s < STATE::MAXSHOTLEVEL && shotLevelWanted)) STATE::AwardShotPowerup();
        else STATE::AwardMultiplier();
        return;
    }
    // The bonus itself grows: starting from 0, the first pays 1000 and the second 2000, 3000
    // points in all.
    STATE::extrapoints += kBonusStep;
    STATE::AddScore(STATE::extrapoints);
    GameEvents::Message.Raise("Bonus: +" + std::to_string(STATE::extrapoints) + "!", GameEvents::LineForPowerups);
}
