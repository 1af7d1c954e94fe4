/*
 * Moves its object by velocity times frame time, so speed doesn't depend on the frame rate, and
 * destroys it on a hit.
 */
#include "game/BombTypeBasicController.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Collider.h"
#include "engine/time/Time.h"

void BombTypeBasicController::Start() { GetObject()->AddComponent<engine::SphereCollider>()->radius = kRadius; }

void BombTypeBasicController::Update() { transform().Translate(velocity * engine::Time::DeltaTime()); }

void BombTypeBasicController::YouHitATarget() { engine::Destroy(GetObject()); }
