/*
 * Runs a saucer from its first heading to its removal. Start aims it at the view's centre and
 * starts its tune; each Update moves it, sets the tune's volume, works the gun and then tests for
 * leaving. It ends either at a border crossing, with no score, or in YouWereShot, which pays
 * points, leaves a drop and counts the kill. The gun and the tune both depend on state kept
 * between frames.
 */
#include "game/AlienTypeZunnSaucerController.h"

#include "audio/AUDIO.h"
#include "game/BombTypeBasicController.h"
#include "game/CounterSet.h"
#include "game/ExplosionFactory.h"
#include "game/GoodFactory.h"
#include "game/InteractionManager.h"
#include "game/PlaneOfActionManager.h"
#include "game/STATE.h"
#include "game/TTL.h"
#include "settings/SETTINGS.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/random/Random.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"

namespace {
const char* const kBombTemplate = "Prefabs/bombtype1";
const char* const kExplosion = "Prefabs/expl_alien_saucer";
const char* const kLargeTune = "loop05a";
const char* const kSmallTune = "loop08a";
const char* const kBombSound = "laser";
constexpr float kPausedRate = 0.1f;  // below this game-clock rate the tune falls silent
constexpr float kNearlyZero = 1e-5f;
}  // namespace

void AlienTypeZunnSaucerController::Start() {
    const glm::vec3 toCentre = PlaneOfActionManager::v3Center() - transform().position();
    const float distance = glm::length(toCentre);
    // The offset is scaled to length kSpeed: (3, 0, 4) has length 5 and gives velocity (3, 0, 4).
    // A saucer already at the centre would divide by zero, so it stays still instead.
    velocity = distance > kNearlyZero ? toCentre / distance * kSpeed : glm::vec3(0.0f);

    const char* tune = mySizeClass == AlienFactory::SMALL ? kSmallTune : kLargeTune;
    if (engine::Object* loop = AUDIO::Play(tune, true, kTuneStartVolume, 1.0f)) {
        loop->SetParent(GetObject(), false);
        AUDIO::PlaceAt(loop, transform().position());
        goMusicLoop = loop;
    }
}

void AlienTypeZunnSaucerController::Update() {
    const float dt = engine::Time::DeltaTime();
    age += dt;
    transform().Translate(velocity * dt);
    UpdateTuneVolume();
    UpdateGun(dt);

    const bool crossed = PlaneOfActionManager::TrapezoidalWrapAround(GetObject(), false, 0.0f);
    const float minAge = SETTINGS::IsThirdPersonCameraMode() ? kMinAgeToLeave3P : kMinAgeToLeave;
    // Crossings before the minimum age do not remove the saucer, so one that starts near the
    // border gets time to fly in.
    if (crossed && age >= minAge) {
        engine::Destroy(GetObject());
        return;
    }
    // The angle comes from the clock, not from a running sum, so saucers turn in step: at 3
    // seconds it is 510 degrees, the same as 150.
    transform().SetRotation(engine::Transform::Euler({0.0f, static_cast<float>(engine::Time::TimeSinceStart()) * RateOfRotation, 0.0f}));
}

void AlienTypeZunnSaucerController::UpdateTuneVolume() {
    engine::Object* loop = goMusicLoop.Get();
    auto* source = loop ? loop->GetComponent<engine::AudioSource>() : nullptr;
    if (!source) return;
    const bool silent = !SETTINGS::EnableSFX() || engine::Time::TimeScale() < kPausedRate;
    // Written every frame, so the start volume lasts only until the first Update and a changed
    // setting is heard at once.
    source->volume = silent ? 0.0f : SETTINGS::SFXVolume();
}

void AlienTypeZunnSaucerController::UpdateGun(float dt) {
    // Cooling and firing never share a frame: from 1.0 with steps of 0.25, four updates reach zero
    // and the fifth may fire. Off screen the gun stays cool, so it fires on the first update
    // within the margin.
    if (gunheat > 0.0f) {
        gunheat -= dt;
        return;
    }
    if (PlaneOfActionManager::CheckIsVisible(GetObject(), kFiringMargin)) DropBomb();
}

void AlienTypeZunnSaucerController::DropBomb() {
    auto prefab = engine::Resources::Load<engine::Prefab>(kBombTemplate);
    engine::Object* bomb = prefab ? prefab->Instantiate() : nullptr;
    // A missing prefab still yields a bomb, as a bare object with the same behaviour.
    if (!bomb) bomb = engine::CreateObject(kBombTemplate);
    bomb->transform().SetPosition(transform().position());
    bomb->transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    bomb->AddComponent<TTL>()->agelimit = BombTypeBasicController::kLifetime;

    const float heading = static_cast<float>(engine::Random::Int(0, 359));
    const glm::vec3 aim = engine::Transform::Euler({0.0f, heading, 0.0f}) * glm::vec3(0.0f, 0.0f, 1.0f);
    // The bomb inherits the saucer's motion: at saucer speed 5 its own speed lies between 10,
    // thrown backwards, and 20, thrown forwards.
    bomb->AddComponent<BombTypeBasicController>()->velocity = velocity + aim * kBombSpeed;
    if (InteractionManager::bombs) InteractionManager::bombs->push_back(bomb);

    gunheat = kGunInterval;
    AUDIO::PlaceAt(AUDIO::Play(kBombSound, false, 1.0f, 1.0f), transform().position());
}

void AlienTypeZunnSaucerController::YouWereShot() {
    // As for rocks: one delivery per frame from the collision pass, and any second one finds it gone.
    if (GetObject()->IsDestroyed()) return;
    // Copied first, as the explosion and the drop both need the place; the saucer itself is
    // destroyed last, after its size has been counted.
    const glm::vec3 position = transform().position();
    ExplosionFactory::CreateFromTemplate(kExplosion, position);
    STATE::AddScore(points);
    GoodFactory::CreateZunnDrop1(position);
    Count();
    engine::Destroy(GetObject());
}

void AlienTypeZunnSaucerController::Count() {
    CounterSet& cs = STATE::cs_thisgame();
    if (mySizeClass == AlienFactory::SMALL) cs.destroyed_saucers_small++;
    else cs.destroyed_saucers_large++;
}
