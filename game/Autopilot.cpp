#include "game/Autopilot.h"

#include "engine/context/Context.h"

#include "settings/configure.h"

#include "game/AlienTypeZunnSaucerController.h"
#include "game/AsteroidController.h"
#include "game/BombTypeBasicController.h"
#include "game/CounterSet.h"
#include "game/InteractionManager.h"
#include "game/PlaneOfActionManager.h"
#include "game/PlayerController1.h"
#include "game/STATE.h"

#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr float kDegrees = 57.29578f;
constexpr const char* kNewGameScene = "initgame";

// The key that leaves each between-games screen towards a new game; a television box has a pad
// only, whose A button accepts.
constexpr engine::KeyCode kPadA = engine::KeyCode::JoystickButton0;
struct MenuKey {
    const char*     scene;
    engine::KeyCode key;
    engine::KeyCode televisionKey;
};
constexpr MenuKey kMenuKeys[] = {
    {"intro2", engine::KeyCode::Return, kPadA},       // completes the story, then leaves it
    {"highscores", engine::KeyCode::Return, kPadA},   // to the main menu
    {"mainmenu", engine::KeyCode::Return, kPadA},     // plays
    {"gameoptions", engine::KeyCode::Return, kPadA},  // plays
    {"mainmenu_tv", engine::KeyCode::None, kPadA},    // "PLAY!", where its cursor opens
};

glm::vec3 VelocityOf(engine::Object* o) {
    if (auto* rock = o->GetComponent<AsteroidController>()) return rock->velocity;
    if (auto* saucer = o->GetComponent<AlienTypeZunnSaucerController>()) return saucer->velocity;
    if (auto* bomb = o->GetComponent<BombTypeBasicController>()) return bomb->velocity;
    return glm::vec3(0.0f);
}

}  // namespace

Autopilot::Hooks& Autopilot::RunHooks() { return engine::Context::Current().Get<Hooks>(); }
void Autopilot::SetSaucersFirst(std::function<bool()> ask) { RunHooks().saucersFirst = std::move(ask); }

void Autopilot::SetKeyPresser(std::function<void(engine::KeyCode)> press) { RunHooks().keyPresser = std::move(press); }
void Autopilot::SetWayOut(std::function<bool(WayOut&)> find) { RunHooks().wayOut = std::move(find); }
const engine::KeyCode* Autopilot::KeyTowardsANewGame(const std::string& scene) {
    const bool television = configure::Instance().TV;
    for (const MenuKey& entry : kMenuKeys) {
        if (scene != entry.scene) continue;
        const engine::KeyCode* key = television ? &entry.televisionKey : &entry.key;
        return *key == engine::KeyCode::None ? nullptr : key;
    }
    return nullptr;
}

Autopilot* Autopilot::Create() {
    engine::Object* o = engine::CreateObject("Autopilot");
    engine::MarkSurviveSceneLoad(o);
    return o->AddComponent<Autopilot>();
}

float Autopilot::SignedAngle(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

// Seconds until two bodies moving apart by relVel come within reach of each other; infinity if never.
float Autopilot::TimeToContact(const glm::vec3& relPos, const glm::vec3& relVel, float reach) {
    const float c = glm::dot(relPos, relPos) - reach * reach;
    if (c <= 0.0f) return 0.0f;
    const float a = glm::dot(relVel, relVel);
    const float b = 2.0f * glm::dot(relPos, relVel);
    if (a < 1e-6f || b >= 0.0f) return std::numeric_limits<float>::infinity();
    const float disc = b * b - 4.0f * a * c;
    if (disc < 0.0f) return std::numeric_limits<float>::infinity();
    return (-b - std::sqrt(disc)) / (2.0f * a);
}

void Autopilot::Update() {
    KeepPlaying();
    if (STATE::IsRunning()) Fly();
}

void Autopilot::KeepPlaying() {
    if (STATE::gamesOver != gamesOverSeen_) {
        gamesOverSeen_ = STATE::gamesOver;
        if (sinceGameOver_ < 0.0f) {  // a game over repeated meanwhile keeps the first time
            sinceGameOver_ = 0.0f;
            gameStartsAtGameOver_ = GameStartsSoFar();
        }
    }
    PressThroughMenus();
    if (sinceGameOver_ < 0.0f) return;
    sinceGameOver_ += engine::Time::UnscaledDeltaTime();
    if (sinceGameOver_ < kRestartDelay) return;
    sinceGameOver_ = -1.0f;
    if (GameStartsSoFar() != gameStartsAtGameOver_) return;  // the menus already led into a new game
    // The high-score screen is left by key presses; with no high-score screen, or no way to press
    // keys, or a game over that stayed in the play scene, the next game is opened directly.
    if (engine::SceneManager::ActiveScene().name == "playing_micro" || !engine::SceneManager::IsRegistered("highscores") ||
        !RunHooks().keyPresser)
        engine::SceneManager::LoadScene(kNewGameScene);
}

long Autopilot::GameStartsSoFar() {
    const std::vector<std::string>& history = engine::SceneManager::History();
    return static_cast<long>(std::count(history.begin(), history.end(), std::string(kNewGameScene)));
}

// A press that was lost (the screen had not taken input yet) is repeated after the same delay.
void Autopilot::PressThroughMenus() {
    const std::string scene = engine::SceneManager::ActiveScene().name;
    const engine::KeyCode* key = KeyTowardsANewGame(scene);
    if (!key || !RunHooks().keyPresser) {
        menuScene_.clear();
        return;
    }
    if (scene != menuScene_) {
        menuScene_ = scene;
        onMenuFor_ = 0.0f;
    }
    onMenuFor_ += engine::Time::UnscaledDeltaTime();
    if (onMenuFor_ < kMenuPressDelay) return;
    onMenuFor_ = 0.0f;
    RunHooks().keyPresser(*key);
}

void Autopilot::Fly() {
    PlayerController1* ship = STATE::pc1().Get();
    sincePhase_ += engine::Time::DeltaTime();
    if (!ship || !ship->GetObject()->activeInHierarchy()) return;

    const glm::vec3 shipPos = ship->transform().position();
    const glm::vec3 shipVel = ship->velocity;
    const float shipRadius = PlayerController1::CollisionRadius;

    float soonest = std::numeric_limits<float>::infinity();
    glm::vec3 escape(0.0f);
    float bestAimTime = std::numeric_limits<float>::infinity();
    float aimHeading = ship->angle;
    float saucerAimTime = std::numeric_limits<float>::infinity();
    float saucerHeading = ship->angle;

    auto consider = [&](const InteractionManager::ObjectList* list, bool target, float& bestAimTime, float& aimHeading) {
        if (!list) return;  // the wave has not made this list yet
        for (const engine::ObjectRef& ref : *list) {
            engine::Object* o = ref.Get();
            if (!o || o->IsDestroyed() || !o->activeInHierarchy()) continue;
            const glm::vec3 pos = o->transform().position();
            const glm::vec3 vel = VelocityOf(o);
            const glm::vec3 rel = pos - shipPos;
            const float reach = shipRadius + InteractionManager::CollisionRadius(o);
            const float contact = TimeToContact(glm::vec3(rel.x, 0, rel.z), glm::vec3(vel.x - shipVel.x, 0, vel.z - shipVel.z), reach);
            if (contact < soonest) {
                soonest = contact;
                escape = -glm::vec3(rel.x, 0.0f, rel.z);
            }
            if (!target || !PlaneOfActionManager::CheckIsVisible(o, -1.0f)) continue;  // shots leave the screen
            // Lead the target: when would a shot reach it?
            const float dist = glm::length(glm::vec2(rel.x, rel.z));
            const float flight = dist / STATE::CurrentPlayerShotSpeed();
            const glm::vec3 ahead = rel + (vel - shipVel) * flight;
            if (flight < bestAimTime) {
                bestAimTime = flight;
                aimHeading = std::atan2(ahead.x, ahead.z) * kDegrees;
            }
        }
    };
    consider(InteractionManager::asteroids ? &*InteractionManager::asteroids : nullptr, true, bestAimTime, aimHeading);
    const bool saucersFirst = RunHooks().saucersFirst && RunHooks().saucersFirst();
    if (saucersFirst) consider(InteractionManager::aliens ? &*InteractionManager::aliens : nullptr, true, saucerAimTime, saucerHeading);
    else consider(InteractionManager::aliens ? &*InteractionManager::aliens : nullptr, true, bestAimTime, aimHeading);
    consider(InteractionManager::bombs ? &*InteractionManager::bombs : nullptr, false, bestAimTime, aimHeading);
    if (saucerAimTime < std::numeric_limits<float>::infinity()) {
        bestAimTime = saucerAimTime;
        aimHeading = saucerHeading;
    }

    // Phase out of an imminent collision.
    if (soonest < kDangerHorizon && sincePhase_ >= kPhaseCooldown) {
        STATE::CommandedPhaze = true;
        sincePhase_ = 0.0f;
        return;
    }

    // Turn: toward the target, or away from a threat closing in.
    float heading = aimHeading;
    const bool fleeing = soonest < kFleeHorizon && glm::length(escape) > 0.0f;
    if (HeadForWayOut(*ship, fleeing)) return;
    if (fleeing) heading = std::atan2(escape.x, escape.z) * kDegrees;
    const float d = SignedAngle(ship->angle, heading);
    if (std::fabs(d) > 0.5f) {
        STATE::CommandedRelativeRotation = d > 0.0f ? 1.0f : -1.0f;
        STATE::CommandedRotationStrength = std::min(std::fabs(d) / 20.0f, 1.0f);
    }

    // Thrust: away from danger once facing away, and gently to keep moving when all is quiet.
    const float speed = glm::length(shipVel);
    if (fleeing && std::fabs(d) < 60.0f) STATE::CommandedThrust = 1.0f;
    else if (!fleeing && bestAimTime == std::numeric_limits<float>::infinity() && speed < 4.0f) STATE::CommandedThrust = 0.5f;

    // Fire on fresh presses while lined up.
    const bool linedUp = !fleeing && std::fabs(d) < kAimTolerance && bestAimTime < std::numeric_limits<float>::infinity();
    firePressed_ = linedUp && !firePressed_;
    STATE::CommandedFire1 = firePressed_;

    // Firing on and on without a hit means the target can't be reached from here: move elsewhere.
    const int hits = STATE::cs_thisgame().shots_hit;
    if (hits != lastHits_ || !linedUp) {
        lastHits_ = hits;
        missingFor_ = 0.0f;
    } else {
        missingFor_ += engine::Time::DeltaTime();
    }
    if (missingFor_ > kGiveUpAfter) {
        relocateFor_ = kRelocateTime;
        missingFor_ = 0.0f;
    }
    if (relocateFor_ > 0.0f) {
        relocateFor_ -= engine::Time::DeltaTime();
        STATE::CommandedThrust = 1.0f;
        STATE::CommandedFire1 = false;
    }
}

// Steers the ship's velocity toward one that points at the way out and shrinks with the distance:
// turn along the difference and thrust while facing it; inside the way out's radius, coast.
bool Autopilot::HeadForWayOut(const PlayerController1& ship, bool fleeing) {
    WayOut way;
    if (fleeing || !RunHooks().wayOut || !RunHooks().wayOut(way)) return false;
    const glm::vec3 to = way.position - ship.transform().position();
    const glm::vec2 offset(to.x, to.z);
    const float distance = glm::length(offset);
    STATE::CommandedFire1 = false;
    firePressed_ = false;
    if (distance < way.radius) return true;  // coasting: the way out does the rest

    const float speed = std::clamp(distance * kWayOutSpeedPerUnit, kWayOutMinSpeed, kWayOutMaxSpeed);
    const glm::vec2 wanted = offset / distance * speed;
    const glm::vec2 error = wanted - glm::vec2(ship.velocity.x, ship.velocity.z);
    if (glm::length(error) < kWayOutSlack) return true;
    const float heading = std::atan2(error.x, error.y) * kDegrees;
    const float d = SignedAngle(ship.angle, heading);
    if (std::fabs(d) > 0.5f) {
        STATE::CommandedRelativeRotation = d > 0.0f ? 1.0f : -1.0f;
        STATE::CommandedRotationStrength = std::min(std::fabs(d) / 20.0f, 1.0f);
    }
    if (std::fabs(d) < kWayOutThrustCone) STATE::CommandedThrust = std::min(glm::length(error) / 4.0f, 1.0f);
    return true;
}
