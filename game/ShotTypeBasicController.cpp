/*
 * Creates player shots under a limit on how many fly at once, moves them, and removes them by age,
 * hit or distance. Create checks the limit, builds the object, attaches the TTL that ends its life
 * and enters the shot in the shared list of InteractionManager. Update then moves it each frame
 * and applies the range test of the current camera mode. The age kept by TTL also decides which
 * shot gives way when the list is full.
 */
#include "game/ShotTypeBasicController.h"

#include "game/CounterSet.h"
#include "game/InteractionManager.h"
#include "game/PlaneOfActionManager.h"
#include "game/PlayerController1.h"
#include "game/STATE.h"
#include "game/TTL.h"
#include "settings/SETTINGS.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Collider.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace {

// The third-person view never refuses a shot: the oldest one in flight makes way for it.
void MakeWayForANewShot() {
    // Collects live shots only; references whose shot is gone are skipped here and so vanish from
    // the rebuilt list.
    std::vector<ShotController*> flying;
    for (const auto& ref : *InteractionManager::shots)
        if (ShotController* shot = ref.Get()) flying.push_back(shot);
    // The empty test keeps back() below valid even with a limit of 0.
    if (static_cast<int>(flying.size()) < STATE::MAXSHOTS() || flying.empty()) return;
    // Sorts youngest first, so the oldest ends up last: ages 0.2, 1.5 and 0.9 become 0.2, 0.9,
    // 1.5, and the 1.5 second shot goes.
    std::stable_sort(flying.begin(), flying.end(),
                     [](const ShotController* a, const ShotController* b) { return a->GetTTLAge() < b->GetTTLAge(); });
    engine::Destroy(flying.back()->GetObject());
    // Taken out before the list is rebuilt, so that the destroyed shot no longer counts as in
    // flight.
    flying.pop_back();
    InteractionManager::shots().emplace(flying.begin(), flying.end());
}

// Falls back to a bare object when the prefab is missing or gives no instance, so a shot can fly
// and hit without its model.
engine::Object* MakeShotObject(const glm::vec3& position) {
    const auto prefab = engine::Resources::Load<engine::Prefab>(ShotTypeBasicController::TemplateName);
    engine::Object* shot = prefab ? prefab->Instantiate() : nullptr;
    if (!shot) shot = engine::CreateObject("shottype2");
    // Placed while inactive, so that its own components start at the right place.
    shot->SetActive(false);
    shot->transform().SetPosition(position);
    shot->SetActive(true);
    return shot;
}

}  // namespace

ShotController* ShotTypeBasicController::Create(const glm::vec3& position, const glm::vec3& velocity) {
    // Without a shot list there is no limit, and the new shot is not registered either.
    if (InteractionManager::shots && InteractionManager::ShotsInFlight() >= STATE::MAXSHOTS()) {
        if (!SETTINGS::IsThirdPersonCameraMode()) return nullptr;
        MakeWayForANewShot();
    }
    engine::Object* object = MakeShotObject(position);
    auto* shot = object->AddComponent<ShotTypeBasicController>();
    shot->velocity = velocity;
    TTL* ttl = object->AddComponent<TTL>();
    ttl->agelimit = AgeLimit;
    shot->ttl = ttl;
    if (InteractionManager::shots) InteractionManager::shots->push_back(shot);
    // Reached only once a shot exists, so a refused one is not counted.
    STATE::cs_thisgame().shots_fired += 1;
    object->AddComponent<engine::SphereCollider>()->radius = CollisionRadius;
    return shot;
}

// A shot without its TTL reads as age 0 and thus sorts among the youngest.
float ShotTypeBasicController::GetTTLAge() const {
    const TTL* t = ttl.Get();
    return t ? t->age() : 0.0f;
}

void ShotTypeBasicController::YouHitATarget() { engine::Destroy(GetObject()); }

void ShotTypeBasicController::Update() {
    transform().SetPosition(transform().position() + velocity * engine::Time::DeltaTime());
    if (SETTINGS::IsThirdPersonCameraMode()) {
        const PlayerController1* ship = STATE::pc1().Get();
        // With no ship there is nothing to measure from; the age limit still ends the shot.
        if (!ship) return;
        const glm::vec3 d = ship->transform().position() - transform().position();
        // Comparing squares avoids a root: the limit is 50 * 50 = 2500, and a shot 30 and 40 away
        // on two axes gives exactly 2500 and stays.
        constexpr float limitSquared = ThirdPersonMaximumShotDistance * ThirdPersonMaximumShotDistance;
        if (glm::dot(d, d) > limitSquared) engine::Destroy(GetObject());
    } else if (!PlaneOfActionManager::CheckIsVisible(GetObject(), VisibleMargin)) {
        engine::Destroy(GetObject());
    }
}
