#pragma once

#include "engine/context/Context.h"
#include "game/Messages.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace engine {
class ParticleSystem;
}
class SparkController1;
class PlayerShieldSparkleController;
class onesound;

// What PlayerController1 keeps for the run (a slot of the current context).
struct PlayerTrack {
    static PlayerTrack& Get();  // the current context's
    template <auto Member>
    using Field = engine::ContextField<PlayerTrack, Member>;

    glm::vec3 PlayersLastKnownLocation{0.0f};
    float AccumulatingThrust = 0.0f;
};

// The player's ship: turns and thrusts on the play plane under the commanded inputs of STATE, fires
// shots, starts the phase-out and takes hits. The ship is never wrapped: the camera follows it and the
// play region moves with the camera.
class PlayerController1 : public engine::Component,
                          public IYouWereHitByARock,
                          public IYouWereHitByAnAlien,
                          public IYouWereShotByAnAlien {
public:
    static constexpr const char* TemplateName       = "Prefabs/PlayerShip2_bg17";
    static constexpr const char* SmokeTrailTemplate = "Prefabs/PlayerSmokeTrail_prefab";
    static constexpr const char* SpawnTemplate      = "Prefabs/ps_spawn1";
    static constexpr const char* ExplosionTemplate  = "Prefabs/expl_player";
    static constexpr const char* EngineSound        = "Sounds/engine_rumble_3";

    static constexpr float PlayerSafeSpawnRadius  = 6.0f;
    static constexpr float MotionDamping          = 0.6f;
    static constexpr float RateOfRotation         = 360.0f;
    static constexpr float RateOfRotationThird    = 144.0f;
    static constexpr float RateOfThrust           = 55.0f;
    static constexpr float SnappinessOfThrust     = 0.1f;
    static constexpr float SnappinessOfRotation   = 0.3f;
    static constexpr float engineVolumeSnappiness = 10.0f;
    static constexpr float MaxEngineVolume        = 0.5f;
    static constexpr float CollisionRadius        = 1.1f;
    static constexpr float MuzzleDistance         = 1.2f;
    static constexpr float DoubleShotSpread       = 5.0f;   // degrees
    static constexpr float TripleShotSpread       = 8.0f;   // degrees
    static constexpr float SmokeTrailMinSpeed     = 5.0f;
    static constexpr float SmokeTrailFullSpeed    = 50.0f;

    // Per ship
    engine::Ref<SparkController1> spark;
    std::unique_ptr<onesound> os_engine;
    glm::vec3 velocity{0.0f};
    bool  thrustCommanded = false;  // this frame's thrust command, kept after the inputs are cleared
    float angle = 0.0f;
    float AccumulatingRotation = 0.0f;
    engine::Ref<engine::ParticleSystem> psExhaust;
    engine::Ref<engine::ParticleSystem> psSmokeTrail;
    float BaseSmokeTrailEmissionRate = 0.0f;
    engine::Ref<PlayerShieldSparkleController> pssc;
    float engineVolume = 0.0f;
    float desiredEngineVolume = 0.0f;
    int   doubleShotSequencer = 0;
    int   tripleShotSequence[3] = {0, -1, 1};

    // Shared
    static constexpr PlayerTrack::Field<&PlayerTrack::PlayersLastKnownLocation> PlayersLastKnownLocation{};
    static constexpr PlayerTrack::Field<&PlayerTrack::AccumulatingThrust> AccumulatingThrust{};

    PlayerController1();
    ~PlayerController1() override;

    static PlayerController1* Create();
    static void BeginSpawnInAnimation();
    static void InitGame();

    void YouWereHitByARock(const glm::vec3& delta) override;
    void YouWereHitByAnAlien(const glm::vec3& delta) override;
    void YouWereShotByAnAlien(const glm::vec3& delta) override;
    void YouAreDead(const std::string& deathCause);
    bool CheckIfShieldsHeld(float severity, const glm::vec3& delta);
    void SetPhazedState(bool shown);  // true shows the ship (back from a phase-out), false hides it

    void UpdateMovementControls();
    void UpdateFiringControls();
    void UpdatePhasingControls();
    void AgeAndClearControlInputs();

    void OnCreate() override;
    void Start() override;
    void Update() override;


private:
    bool DecideToFire();
    bool FireBarrel(float spreadDegrees);  // true when the shot was made
    void UpdateEngineSound(float dt);
    void UpdateExhaustAndSmoke();
};
