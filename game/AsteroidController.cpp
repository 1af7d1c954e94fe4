#include "game/AsteroidController.h"

#include "game/CounterSet.h"
#include "game/ExplosionFactory.h"
#include "game/GoodFactory.h"
#include "game/InteractionManager.h"
#include "game/PlaneOfActionManager.h"
#include "game/STATE.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/random/Random.h"
#include "engine/time/Time.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace {
}  // namespace

void AsteroidController::Update() {
    transform().Translate(velocity * engine::Time::DeltaTime());
    PlaneOfActionManager::TrapezoidalWrapAround(GetObject(), !InteractionManager::KeepWaveGoingByWrappingRocks(), 0.0f);
}

void AsteroidController::YouWereShot() {
    // The collision pass delivers one YouWereShot per rock and frame; a second from anywhere else in the
    // same frame finds the rock already removed and breaks nothing.
    if (GetObject()->IsDestroyed()) return;
    const glm::vec3 position = transform().position();
    ExplosionFactory::CreateFromTemplate(explosionTemplateName, position);
    SpawnPieces(position);
    ReleaseGoods(position);
    if (points > 0) STATE::AddScore(points);
    Count();
    engine::Destroy(GetObject());
}

// Each later piece flies off faster; the spread grows with the wave and falls back every 16 waves.
void AsteroidController::SpawnPieces(const glm::vec3& position) {
    const float waveSpread = static_cast<float>(STATE::wave % kPieceSpreadCycle) * kPieceSpreadPerWave;
    for (int i = 1; i <= subSpawnCount; ++i) {
        engine::Object* piece = AsteroidFactory::Create(subSpawnSizeClass);
        piece->transform().SetPosition(position);
        const float theta = engine::Random::Real(0.0f, glm::two_pi<float>());
        const glm::vec3 away(std::sin(theta), 0.0f, std::cos(theta));
        if (auto* rock = piece->GetComponent<AsteroidController>())
            rock->velocity = velocity + away * (waveSpread + static_cast<float>(i));
    }
}

void AsteroidController::ReleaseGoods(const glm::vec3& position) {
    if (embeddedGunenergy > 0.0f) GoodFactory::CreateGunenergy(position, embeddedGunenergy);
    if (embeddedShields > 0.0f) GoodFactory::CreateShields(position, embeddedShields);
}

void AsteroidController::Count() {
    CounterSet& cs = STATE::cs_thisgame();
    switch (mySizeClass) {
    case AsteroidFactory::LARGE:  cs.destroyed_asteroids_large++; break;
    case AsteroidFactory::MEDIUM: cs.destroyed_asteroids_medium++; break;
    case AsteroidFactory::SMALL:  cs.destroyed_asteroids_small++; break;
    }
}
