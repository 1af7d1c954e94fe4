/*
 * Flies one ship from the commanded inputs in STATE and settles what hits do to it. Create builds
 * the ship, Start puts it where the last one was and resets the values of a single life, and
 * Update then runs in a fixed order: movement, firing, phase-out, and last the clearing of the
 * inputs. A hit draws on the shields through STATE; when they fail, YouAreDead destroys the ship
 * and raises the events that follow from its loss. The last location and the smoothed thrust live
 * in PlayerTrack, so they outlast the ship.
 */
#include "game/PlayerController1.h"

#include "audio/AUDIO.h"
#include "audio/onesound.h"
#include "game/ExplosionFactory.h"
#include "game/InteractionManager.h"
#include "game/ParticleSystemExtension.h"
#include "game/PhazeController.h"
#include "game/PlayerShieldSparkleController.h"
#include "game/STATE.h"
#include "game/ShotTypeBasicController.h"
#include "game/SparkController1.h"
#include "settings/configure.h"
#include "game/CallAfterDelay.h"
#include "game/GameEvents.h"
#include "settings/SETTINGS.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/random/Random.h"
#include "engine/render/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"

#include <algorithm>

PlayerTrack& PlayerTrack::Get() { return engine::Context::Current().Get<PlayerTrack>(); }


namespace {

struct HitSeverity {
    float min, max;
};
// Shares of the shields, which are full at 1.0. Full shields absorb at least four rock hits, as
// four at 0.2 leave about 0.2, and at most six, as seven at 0.15 would need 1.05.
constexpr HitSeverity kRockHit{0.15f, 0.2f};
constexpr HitSeverity kAlienHit{0.35f, 0.5f};
constexpr int   kMinChunks = 20, kMaxChunks = 49;
constexpr float kDeathFlashSpeedOffset = 6.0f;  // a slow death barely flashes
constexpr float kDeathFlashSpeedRange = 10.0f;
constexpr float kGameOverLineDelay = 0.5f;
constexpr float kGalaxyMapDelay = 1.9f;
constexpr const char* kGameOverText = "GAME OVER!";
constexpr float kPostFireSparkTime = 0.25f;

// Gives null when the template can't be loaded; the effects are then left out, and Create makes a
// bare ship.
engine::Object* InstantiateTemplate(const std::string& path) {
    const auto prefab = engine::Resources::Load<engine::Prefab>(path);
    return prefab ? prefab->Instantiate() : nullptr;
}

// Heading in degrees about the vertical axis; 0 faces +z and 90 faces +x.
glm::vec3 HeadingDirection(float degrees) { return engine::Transform::Euler({0.0f, degrees, 0.0f}) * glm::vec3(0, 0, 1); }

float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace

// Defined here because the header only declares onesound, and the unique_ptr member needs the full
// type to delete it.
PlayerController1::PlayerController1() = default;
PlayerController1::~PlayerController1() = default;

// ---- creation ----

PlayerController1* PlayerController1::Create() {
    engine::Object* ship = InstantiateTemplate(TemplateName);
    if (!ship) ship = engine::CreateObject("PlayerShip2_bg17");  // a bare ship still plays
    PlayerController1* controller = ship->AddComponent<PlayerController1>();
    controller->spark = ship->AddComponent<SparkController1>();
    return controller;
}

void PlayerController1::BeginSpawnInAnimation() {
    if (engine::Object* burst = InstantiateTemplate(SpawnTemplate)) {
        burst->transform().SetPosition(PlayersLastKnownLocation);
        burst->transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    AUDIO::PlayPlayerSpawnBegin();
}

// Sets what lasts through a whole game. Start leaves fuel, gun energy and shields alone, so a
// replacement ship carries on with what was left.
void PlayerController1::InitGame() {
    PlayersLastKnownLocation = glm::vec3(0.0f);
    STATE::Fuel = STATE::MaxFuel;
    STATE::Gunenergy = 0.0f;
    STATE::Shields = 0.0f;
}

void PlayerController1::OnCreate() {
    if (!SETTINGS::IsThirdPersonCameraMode()) return;
    engine::Object* trail = InstantiateTemplate(SmokeTrailTemplate);
    if (!trail) return;
    trail->SetParent(GetObject(), false);
    trail->transform().SetLocalPosition(glm::vec3(0.0f));
    trail->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    psSmokeTrail = trail->GetComponentInChildren<engine::ParticleSystem>();
    // The template's own rate is kept as the full-speed value, because UpdateExhaustAndSmoke
    // overwrites the rate in the system.
    BaseSmokeTrailEmissionRate = ParticleSystemExtension::GetEmissionRateOverTime(psSmokeTrail.Get());
}

void PlayerController1::Start() {
    GetObject()->AddComponent<engine::SphereCollider>()->radius = CollisionRadius;
    InteractionManager::RelocateAllBadThingsNearHere(PlayersLastKnownLocation, PlayerSafeSpawnRadius);
    transform().SetPosition(PlayersLastKnownLocation);
    velocity = glm::vec3(0.0f);
    // Kept in PlayerTrack rather than in the ship, so without this reset a new ship would start
    // with the thrust of the lost one.
    AccumulatingThrust = 0.0f;
    angle = 0.0f;
    transform().SetRotation(engine::Transform::Euler({0.0f, angle, 0.0f}));

    STATE::PowerupsThisLife = 0;
    STATE::SetMultiplier(1);
    STATE::SetShotlevel(1);
    STATE::extrapoints = 0;
    // True also forgets the last frame's fire button; otherwise a chargeable gun could take a
    // button held for the old ship as a release and fire at once.
    STATE::ZeroPlayerInputs(true);
    STATE::Fire1ChargeLevel = 0.0f;
    STATE::ChargingFire1ForExternalUse = false;

    if (engine::Object* exhaust = GetObject()->FindChild("Exhaust")) {
        psExhaust = exhaust->GetComponent<engine::ParticleSystem>();
        if (engine::ParticleSystem* ps = psExhaust.Get()) {
            ParticleSystemExtension::EnableEmission(ps, false);
            ps->Play();
        }
    }

    os_engine = std::make_unique<onesound>(EngineSound);
    if (engine::AudioSource* source = os_engine->azz.Get()) {
        source->GetObject()->SetParent(GetObject(), false);
        source->loop = true;
        source->volume = 0.0f;
        source->playOnAwake = true;  // picks up again when the ship returns from a phase-out
        source->Play();
    }

    if (SETTINGS::DoesModeHaveShields()) pssc = PlayerShieldSparkleController::Create();
}

// ---- each frame ----

void PlayerController1::Update() {
    if (!STATE::IsRunning()) STATE::ZeroPlayerInputs(false);
    if (configure::Instance().TV && GameEvents::TelevisionPhazePressed && GameEvents::TelevisionPhazePressed())
        STATE::CommandedPhaze = true;
    GameEvents::ShipReadsCommands.Raise();
    UpdateMovementControls();
    UpdateFiringControls();
    UpdatePhasingControls();
    PlayersLastKnownLocation = transform().position();
    if (SparkController1* s = spark.Get()) s->MyUpdate();
    // Must come last: the steps above read the commands that this call erases.
    AgeAndClearControlInputs();
}

void PlayerController1::UpdateMovementControls() {
    const float dt = engine::Time::DeltaTime();
    // Each frame covers 30% of the gap to the command: a steady command of 1 gives 0.3, then 0.51,
    // then 0.657. Thrust does the same with 10%.
    AccumulatingRotation = AccumulatingRotation * (1.0f - SnappinessOfRotation) + STATE::CommandedRelativeRotation * SnappinessOfRotation;
    AccumulatingThrust = AccumulatingThrust * (1.0f - SnappinessOfThrust) + STATE::CommandedThrust * SnappinessOfThrust;
    const float rate = SETTINGS::IsThirdPersonCameraMode() ? RateOfRotationThird : RateOfRotation;
    // The strength is not smoothed, so the turn stops at once when it drops to 0, even while
    // AccumulatingRotation is still dying away.
    angle += dt * rate * (STATE::CommandedRotationStrength * AccumulatingRotation);
    if (STATE::IsCommandingAbsoluteRotation) angle = STATE::CommandedAbsoluteAngle;
    transform().SetRotation(engine::Transform::Euler({0.0f, angle, 0.0f}));

    thrustCommanded = STATE::IsCommandingThrust();
    STATE::ConsumeFuel(AccumulatingThrust * dt);
    velocity += HeadingDirection(angle) * AccumulatingThrust() * RateOfThrust * dt;
    // Damping grows with speed and so limits it: at a steady thrust of 1 the ship levels off a
    // little under 55 / 0.6, about 91 units per second.
    velocity -= velocity * MotionDamping * dt;
    transform().SetPosition(transform().position() + velocity * dt);

    if (PlayerShieldSparkleController* shield = pssc.Get()) shield->transform().SetPosition(transform().position());
    UpdateExhaustAndSmoke();
    UpdateEngineSound(dt);
}

void PlayerController1::UpdateExhaustAndSmoke() {
    if (engine::ParticleSystem* exhaust = psExhaust.Get())
        ParticleSystemExtension::EnableEmission(exhaust, STATE::CommandedThrust != 0.0f);
    if (engine::ParticleSystem* smoke = psSmokeTrail.Get()) {
        const float speed = glm::length(velocity);
        ParticleSystemExtension::EnableEmission(smoke, speed > SmokeTrailMinSpeed);
        // A speed of 25 gives half the template's rate; from 50 on the rate stays full.
        ParticleSystemExtension::SetEmissionRateOverTime(
            smoke, std::min(speed / SmokeTrailFullSpeed, 1.0f) * BaseSmokeTrailEmissionRate);
    }
}

void PlayerController1::UpdateEngineSound(float dt) {
    desiredEngineVolume = SETTINGS::EnableSFX() ? STATE::CommandedThrust * MaxEngineVolume : 0.0f;
    // Covers about a sixth of the gap per frame at 60 frames a second; the clamp in Lerp keeps
    // frames longer than 0.1 s from overshooting.
    engineVolume = Lerp(engineVolume, desiredEngineVolume, dt * engineVolumeSnappiness);
    if (os_engine)
        if (engine::AudioSource* source = os_engine->azz.Get()) source->volume = engineVolume * SETTINGS::SFXVolume();
}

bool PlayerController1::DecideToFire() {
    // A chargeable gun fires on release: the button is up now but was down in the previous frame.
    if (SETTINGS::IsChargeableGunEnabled()) return !STATE::CommandedFire1 && STATE::CommandedFire1Previous;
    const float dt = engine::Time::DeltaTime();
    bool fire = false;
    if (SETTINGS::AutofireEnabled()) {
        STATE::TimeSinceLastShot += dt;
        if (STATE::TimeSinceLastShot >= STATE::RepeatFireInterval) fire = true;
    }
    // A new press fires at once, whatever the timer says.
    if (STATE::CommandedFire1 && !STATE::CommandedFire1Previous) fire = true;
    if (SETTINGS::RepeatfireEnabled() && STATE::CommandedFire1) {
        // With both modes on, a held button adds dt twice per frame, so the 0.3 s interval shrinks
        // to about 0.15 s.
        STATE::TimeSinceLastShot += dt;  // a second time with autofire also on
        if (STATE::TimeSinceLastShot >= STATE::RepeatFireInterval) fire = true;
    }
    return fire;
}

bool PlayerController1::FireBarrel(float spreadDegrees) {
    const glm::vec3 position = transform().position() + HeadingDirection(angle) * MuzzleDistance;
    // The shot inherits the ship's velocity. Spread turns only its direction; the barrels share
    // one muzzle point on the ship's heading.
    const glm::vec3 shotVelocity = velocity + HeadingDirection(angle + spreadDegrees) * STATE::CurrentPlayerShotSpeed();
    if (!ShotTypeBasicController::Create(position, shotVelocity)) return false;
    // Reset only when a shot was made, so a refused automatic shot is tried again in the next
    // frame instead of after another interval.
    STATE::TimeSinceLastShot = 0.0f;
    return true;
}

void PlayerController1::UpdateFiringControls() {
    if (!DecideToFire()) return;
    STATE::PostFireSparking = kPostFireSparkTime;
    bool made = false;
    switch (STATE::shotlevel()) {
    case 1:
        made = FireBarrel(0.0f);
        break;
    case 2:
        for (int barrel = 0; barrel < 2; ++barrel) {
            // Even counts fire at +5 degrees and odd ones at -5. The count rises even when a shot
            // is refused, so each volley still tries both sides.
            const float sign = (doubleShotSequencer % 2 != 0) ? -1.0f : 1.0f;
            made |= FireBarrel(DoubleShotSpread * sign);
            doubleShotSequencer += 1;
        }
        break;
    default:
        // shotlevel() clamps to 1..3, so this is level 3: 0, -8 and +8 degrees off the heading, in
        // that order. The |= goes on calling FireBarrel after a success, where || would skip it.
        for (int spread : tripleShotSequence) made |= FireBarrel(TripleShotSpread * static_cast<float>(spread));
        break;
    }
    if (made) AUDIO::PlaceAt(AUDIO::PlayShortShot(), transform().position());
}

void PlayerController1::UpdatePhasingControls() {
    if (!STATE::CommandedPhaze) return;
    velocity = glm::vec3(0.0f);
    PhazeController::Create();
}

void PlayerController1::AgeAndClearControlInputs() {
    const float dt = engine::Time::DeltaTime();
    if (STATE::PostFireSparking > 0.0f) STATE::PostFireSparking -= dt;
    STATE::ChargingFire1ForExternalUse = STATE::CommandedFire1;
    // Outside third person, a ship with its full number of shots in flight does not show as
    // charging, though the button is held.
    if (!SETTINGS::IsThirdPersonCameraMode() && InteractionManager::ShotsInFlight() >= STATE::MAXSHOTS())
        STATE::ChargingFire1ForExternalUse = false;
    STATE::Fire1ChargeLevel = STATE::CommandedFire1 ? STATE::Fire1ChargeLevel + dt : 0.0f;
    // Has to be copied before the inputs are zeroed, or DecideToFire could never see a release and
    // would take a held button for a new press each frame.
    STATE::CommandedFire1Previous = STATE::CommandedFire1;
    STATE::ZeroPlayerInputs(false);
}

// ---- hits ----

void PlayerController1::YouWereHitByARock(const glm::vec3& delta) {
    if (!CheckIfShieldsHeld(engine::Random::Real(kRockHit.min, kRockHit.max), delta)) YouAreDead("rock");
}

void PlayerController1::YouWereHitByAnAlien(const glm::vec3& delta) {
    if (!CheckIfShieldsHeld(engine::Random::Real(kAlienHit.min, kAlienHit.max), delta)) YouAreDead("alien");
}

void PlayerController1::YouWereShotByAnAlien(const glm::vec3& delta) {
    if (!CheckIfShieldsHeld(engine::Random::Real(kAlienHit.min, kAlienHit.max), delta)) YouAreDead("bomb");
}

bool PlayerController1::CheckIfShieldsHeld(float severity, const glm::vec3& delta) {
    if (!SETTINGS::DoesModeHaveShields()) return false;
    if (!STATE::ConsumeShields(severity)) return false;
    // Measured before the push, which is always larger than it: a ship moving at 4 gets 5 to 6
    // added, so a blow from straight ahead sends it backwards at 1 to 2.
    const float speed = glm::length(velocity);
    const float length = glm::length(delta);
    // Pushed away from what struck it; a blow from the very centre has no direction to push along.
    if (length > 0.0f) velocity += delta / length * engine::Random::Real(speed + 1.0f, speed + 2.0f);
    if (PlayerShieldSparkleController* shield = pssc.Get()) shield->Impact(severity);
    return true;
}

void PlayerController1::YouAreDead(const std::string& /*deathCause*/) {
    if (GetObject()->IsDestroyed()) return;  // already lost this frame
    const glm::vec3 position = transform().position();
    AUDIO::PlayYouDie();
    ExplosionFactory::CreateFromTemplate(ExplosionTemplate, position);
    ExplosionFactory::BlowChunks(position, velocity, engine::Random::Int(kMinChunks, kMaxChunks));

    // The velocity member is still read for the flash below, so this relies on the component
    // outliving the Destroy call.
    engine::Destroy(GetObject());
    STATE::pc1 = {};
    STATE::YouDiedThisWave = true;
    STATE::PerfectWaveBonus = 0;
    // A speed of 11 gives 0.5 and 16 gives 1; below 6 the value is negative.
    GameEvents::DeathFlash.Raise((glm::length(velocity) - kDeathFlashSpeedOffset) / kDeathFlashSpeedRange);

    // ships counts the reserve, from which UseShipForLaunch takes each launched ship, so 0 here
    // means the last one was lost. The delayed calls capture nothing and don't depend on the
    // destroyed ship.
    if (configure::Instance().TV && STATE::ships < 1) {
        CallAfterDelay::Create(kGameOverLineDelay, [] { AUDIO::VocoderGameOver(); });
        GameEvents::ClearMessages.Raise();
        GameEvents::Message.Raise(kGameOverText, GameEvents::LineForGameOver);
    }
    if (SETTINGS::IsZunnGameModeSkarvers() && STATE::ships > 0)
        CallAfterDelay::Create(kGalaxyMapDelay, [] { GameEvents::ShipLostInCampaign.Raise(); });
}

// The engine sound is a child of this object and goes with it, which is why Start sets
// playOnAwake.
void PlayerController1::SetPhazedState(bool shown) { GetObject()->SetActive(shown); }

