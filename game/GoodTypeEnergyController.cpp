/*
 * Settles the amount at Start, shows it as the object's scale, and on collection hands it to the
 * subclass's Award before destroying the powerup.
 */
#include "game/GoodTypeEnergyController.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/random/Random.h"

void GoodTypeEnergyController::Start() {
    if (amount < kUnsetAmount) amount = engine::Random::Real(MinAward(), MaxAward());
    const auto& children = GetObject()->children();
    // The first child is taken to be the model.
    BeginLife(children.empty() ? nullptr : children.front());
    transform().SetLocalScale(glm::vec3(amount));
}

void GoodTypeEnergyController::Update() { Drift(); }

void GoodTypeEnergyController::YouWereCollected() {
    Award(amount);
    engine::Destroy(GetObject());
}
