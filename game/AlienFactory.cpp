/*
 * Assembles a saucer from an empty object: controller, position, sphere collider and a model as
 * its child. The size class picks both the points and the model, and the finished saucer joins the
 * shared alien list if there is one.
 */
#include "game/AlienFactory.h"

#include "game/AlienTypeZunnSaucerController.h"
#include "game/InteractionManager.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Collider.h"
#include "engine/resources/Resources.h"

namespace {
const char* const kObjectName = "AlienFactory.CreateZunnSaucer();";
const char* const kLargeModel = "Prefabs/badguy_01";
const char* const kSmallModel = "Prefabs/badguy_01_alt";
}  // namespace

engine::Object* AlienFactory::CreateZunnSaucer(const glm::vec3& pos, ZunnSaucerSizeClass sizeClass) {
    engine::Object* saucer = engine::CreateObject(kObjectName);
    auto* controller = saucer->AddComponent<AlienTypeZunnSaucerController>();
    // The controller's Start reads the size class and the position, so both must be set before it
    // runs.
    controller->mySizeClass = sizeClass;
    controller->points = sizeClass == SMALL ? kSmallPoints : kLargePoints;
    saucer->transform().SetPosition(pos);
    saucer->AddComponent<engine::SphereCollider>()->radius = kSaucerRadius;

    auto prefab = engine::Resources::Load<engine::Prefab>(sizeClass == SMALL ? kSmallModel : kLargeModel);
    // Without a prefab the saucer has no model but keeps its controller and collider.
    if (engine::Object* model = prefab ? prefab->Instantiate() : nullptr) {
        model->SetParent(saucer, false);
        model->transform().SetLocalPosition(glm::vec3(0.0f));
    }
    if (InteractionManager::aliens) InteractionManager::aliens->push_back(saucer);
    return saucer;
}
