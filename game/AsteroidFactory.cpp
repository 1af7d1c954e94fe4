/*
 * Builds a rock as a parent object that carries motion, collider and controller, with the visible
 * model as its child. Create first has FlavorMaker pick the model from the parity of STATE::wave.
 * FlavorMaker also leaves the matching explosion name in the context's AsteroidLook, and
 * SetUpController copies that name into the rock, so the two must run in this order.
 * AsteroidController comes back to Create for the pieces when a rock breaks.
 */
#include "game/AsteroidFactory.h"

#include "game/AsteroidController.h"
#include "game/InteractionManager.h"
#include "game/PlaneOfActionManager.h"
#include "game/STATE.h"
#include "game/TumbleMe.h"
#include "settings/SETTINGS.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/random/Random.h"
#include "engine/render/Collider.h"
#include "engine/resources/Resources.h"

#include <glm/gtc/constants.hpp>

#include <cstdio>

AsteroidLook& AsteroidLook::Get() { return engine::Context::Current().Get<AsteroidLook>(); }


namespace {

const char* const kObjectName = "AsteroidFactory.Create();";
const char* const kCraggyExplosion = "Prefabs/expl_asteroid_compound";
const char* const kBallModel = "Prefabs/rockball2";
const char* const kBallExplosion = "Prefabs/expl_rockball_compound";
constexpr int kCraggyModels = 3;

// Speeds grow with the wave: [0.2 w + 1, 0.3 w + 5] units per second.
constexpr float kMinSpeedPerWave = 0.2f, kMinSpeedBase = 1.0f;
constexpr float kMaxSpeedPerWave = 0.3f, kMaxSpeedBase = 5.0f;
constexpr int kMinPieces = 1, kMaxPieces = 3;

// Campaign rocks sometimes carry energy: a 12% chance each.
constexpr int kEmbedChanceBelowOrAt = 11;
constexpr float kMinEmbedded = 0.25f, kMaxEmbedded = 0.5f;

engine::Object* InstanceOf(const std::string& path) {
    auto prefab = engine::Resources::Load<engine::Prefab>(path);
    engine::Object* model = prefab ? prefab->Instantiate() : nullptr;
    return model ? model : engine::CreateObject(path);  // a missing model leaves an empty placeholder
}

// Returns 0 for no energy, which ReleaseGoods takes as nothing to drop. Rolls 0 to 11 of the 100
// values succeed.
float RollEmbedded() {
    if (engine::Random::Int(0, 99) > kEmbedChanceBelowOrAt) return 0.0f;
    return engine::Random::Real(kMinEmbedded, kMaxEmbedded);
}

void SetUpController(AsteroidController& rock, AsteroidFactory::AsteroidSizeClass sizeClass) {
    const float w = static_cast<float>(STATE::wave);
    const float direction = engine::Random::Real(0.0f, glm::two_pi<float>());
    // At wave 10 the speed lies between 0.2 * 10 + 1 = 3 and 0.3 * 10 + 5 = 8.
    const float speed = engine::Random::Real(kMinSpeedPerWave * w + kMinSpeedBase, kMaxSpeedPerWave * w + kMaxSpeedBase);
    rock.velocity = glm::vec3(speed * std::cos(direction), 0.0f, speed * std::sin(direction));
    rock.explosionTemplateName = AsteroidFactory::explosionTemplateName;
    rock.mySizeClass = sizeClass;
    switch (sizeClass) {
    case AsteroidFactory::LARGE:
        rock.subSpawnSizeClass = AsteroidFactory::MEDIUM;
        rock.subSpawnCount = engine::Random::Int(kMinPieces, kMaxPieces);
        break;
    case AsteroidFactory::MEDIUM:
        rock.subSpawnSizeClass = AsteroidFactory::SMALL;
        rock.subSpawnCount = engine::Random::Int(kMinPieces, kMaxPieces);
        break;
    default:
        // With a count of 0 SpawnPieces makes nothing, so subSpawnSizeClass can keep its default
        // here.
        rock.subSpawnCount = 0;
        break;
    }
    // In other modes points stays 0, and YouWereShot then adds no score.
    if (SETTINGS::IsZunnGameModeArcade()) rock.points = AsteroidFactory::AsteroidPointsTable[sizeClass];
    if (SETTINGS::IsZunnGameModeSkarvers()) {
        // Two separate rolls: one rock may carry both kinds, or neither.
        rock.embeddedGunenergy = RollEmbedded();
        rock.embeddedShields = RollEmbedded();
    }
}

}  // namespace

std::string AsteroidFactory::CraggyModelPath(int number) {
    char path[64];
    std::snprintf(path, sizeof path, "Models/asteroids_a/asteroid_%03d", number);
    return path;
}

engine::Object* AsteroidFactory::FlavorMaker() {
    if (STATE::wave % 2 != 0) {
        explosionTemplateName = kCraggyExplosion;
        return InstanceOf(CraggyModelPath(engine::Random::Int(1, kCraggyModels)));
    }
    explosionTemplateName = kBallExplosion;
    return InstanceOf(kBallModel);
}

engine::Object* AsteroidFactory::Create(AsteroidSizeClass sizeClass) {
    engine::Object* rock = engine::CreateObject(kObjectName);
    rock->AddComponent<TumbleMe>();
    // For pieces of a broken rock this is provisional: SpawnPieces then overwrites position and
    // velocity.
    rock->transform().SetPosition(PlaneOfActionManager::GenerateRandomEdgePosition(0.0f));
    rock->AddComponent<engine::SphereCollider>()->radius = RadiusOf(sizeClass);

    engine::Object* model = FlavorMaker();
    model->SetParent(rock, false);
    model->transform().SetLocalPosition(glm::vec3(0.0f));
    // Scaling the child alone leaves the collider on the parent at its own radius, for LARGE 6.0 *
    // 0.25 = 1.5.
    model->transform().SetLocalScale(glm::vec3(AsteroidSizeTable[sizeClass]));

    SetUpController(*rock->AddComponent<AsteroidController>(), sizeClass);
    // The list may not exist yet. Breaking a rock also gets here, so the list can grow while shots
    // are being delivered.
    if (InteractionManager::asteroids) InteractionManager::asteroids->push_back(rock);
    return rock;
}

