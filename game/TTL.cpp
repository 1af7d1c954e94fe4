#include "game/TTL.h"

#include "engine/core/World.h"
#include "engine/time/Time.h"

namespace {
// A limit of 0 means "not set" rather than "remove at once".
constexpr float kUnsetAgeLimitFallback = 1.0f;
}  // namespace

void TTL::Start() {
    if (agelimit == 0.0f) agelimit = kUnsetAgeLimitFallback;
}

void TTL::Update() {
    age_ += engine::Time::DeltaTime();
    if (age_ > agelimit) engine::Destroy(GetObject());
}
