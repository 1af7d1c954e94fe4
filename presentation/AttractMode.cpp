/*
 * Fills a scene with a star field and asteroids, adding rocks at a steady pace up to a limit.
 * Start adds the background, sets the shared STATE flags and creates the asteroid collection that
 * Update counts. Update first attaches the camera's movement controller, once, and then adds at
 * most one rock per time slot.
 */
#include "presentation/AttractMode.h"

#include "presentation/BackgroundOriginal.h"

#include "game/AsteroidFactory.h"
#include "game/InteractionManager.h"
#include "game/STATE.h"
#include "presentation/CameraMovementController.h"

#include "engine/random/Random.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"

#include <cmath>

namespace {

constexpr int kMinAttractWave = 1, kMaxAttractWave = 9;  // varies the speed and the look of each rock

}  // namespace

void AttractMode::Start() {
    GetObject()->AddComponent<BackgroundOriginal>();
    STATE::MasterSetRunning(true);
    STATE::IsAttractMode = true;
    InteractionManager::asteroids().emplace();
}

void AttractMode::Update() {
    if (!cameraAttached) {
        engine::Camera* camera = engine::Camera::Main();
        if (!camera) return;  // the scene's camera is not made yet: attach on a later frame
        CameraMovementController::Attach(camera, false);
        cameraAttached = true;
    }
    if (!InteractionManager::asteroids || static_cast<int>(InteractionManager::asteroids->size()) > MaximumRocks) return;
    // Half-second slots: 1.3 s gives floor(2.6) = 2. One rock is made per new slot, so slots
    // skipped by a long frame are not made up.
    const int chunk = static_cast<int>(std::floor(engine::Time::TimeSinceStart() * RocksPerSecond));
    if (chunk == timechunk_added) return;
    timechunk_added = chunk;
    STATE::SetAttractWave(engine::Random::Int(kMinAttractWave, kMaxAttractWave));
    AsteroidFactory::Create(static_cast<AsteroidFactory::AsteroidSizeClass>(
        engine::Random::Int(AsteroidFactory::LARGE, AsteroidFactory::SMALL)));
}
