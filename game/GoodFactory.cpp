/*
 * Builds powerup objects: a root with a controller and a sphere collider, a prefab model as its
 * child, and an entry in InteractionManager::goods, through which the collision pass finds it.
 * Energy powerups also carry an amount, while saucer drops must first pass a time limit and a
 * per-wave limit.
 */
#include "game/GoodFactory.h"

#include "game/GoodTypeGunenergyController.h"
#include "game/GoodTypeShieldController.h"
#include "game/GoodTypeZunnDrop1Controller.h"
#include "game/InteractionManager.h"
#include "game/STATE.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Collider.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"

#include <cmath>

GoodFactoryState& GoodFactoryState::Get() { return engine::Context::Current().Get<GoodFactoryState>(); }


namespace {

struct GoodKind {
    const char* objectName;
    const char* templatePath;
    const char* modelName;
};

const GoodKind kDrop{"GoodFactory.CreateZunnDrop1();", "Prefabs/goodtype_zunndrop1", "goodtype_zunndrop1"};
const GoodKind kGunenergy{"GoodFactory.CreateGunenergy();", "Prefabs/goodtype_gunenergy", "goodtype_gunenergy"};
const GoodKind kShields{"GoodFactory.CreateShields();", "Prefabs/goodtype_shields", "goodtype_shields"};

template <class Controller>
Controller* MakeGood(const GoodKind& kind, const glm::vec3& pos) {
    engine::Object* good = engine::CreateObject(kind.objectName);
    auto* controller = good->AddComponent<Controller>();
    good->transform().SetPosition(pos);
    good->AddComponent<engine::SphereCollider>()->radius = GoodTypeController::kRadius;
    auto prefab = engine::Resources::Load<engine::Prefab>(kind.templatePath);
    // A missing prefab costs only the looks: the powerup keeps its controller and collider.
    if (engine::Object* model = prefab ? prefab->Instantiate() : nullptr) {
        // The controllers look their model up by this child name, so it must match the name they
        // search for.
        model->SetName(kind.modelName);
        model->SetParent(good, false);
        model->transform().SetLocalPosition(glm::vec3(0.0f));
    }
    // The list exists only while an InteractionManager is running a scene. Without it the powerup
    // is still made, but the collision pass never sees it.
    if (InteractionManager::goods) InteractionManager::goods->push_back(good);
    return controller;
}

template <class Controller>
engine::Object* MakeEnergy(const GoodKind& kind, const glm::vec3& pos, float amount) {
    Controller* controller = MakeGood<Controller>(kind, pos);
    controller->amount = amount;
    return controller->GetObject();
}

}  // namespace

engine::Object* GoodFactory::CreateGunenergy(const glm::vec3& pos, float amount) {
    return MakeEnergy<GoodTypeGunenergyController>(kGunenergy, pos, amount);
}

engine::Object* GoodFactory::CreateShields(const glm::vec3& pos, float amount) {
    return MakeEnergy<GoodTypeShieldController>(kShields, pos, amount);
}

engine::Object* GoodFactory::CreateZunnDrop1(const glm::vec3& pos) {
    const float now = static_cast<float>(engine::Time::TimeSinceStart());
    // The stored time outlives a game, and the absolute difference also copes with a clock that
    // reads less than it. As the stored time begins at 0, drops are refused during the first
    // interval of the clock too.
    if (std::abs(now - timeOfLastZunnDrop1) < STATE::MinimumGoodDropInterval()) return nullptr;
    // With a maximum of 3, counts 0, 1 and 2 pass and 3 is refused. A refusal changes neither the
    // count nor the stored time.
    if (STATE::GoodsDroppedThisWave > STATE::MaxGoodsDroppedPerWave - 1) return nullptr;
    STATE::GoodsDroppedThisWave += 1;
    timeOfLastZunnDrop1 = now;
    return MakeGood<GoodTypeZunnDrop1Controller>(kDrop, pos)->GetObject();
}

