/*
 * Adds up frame time and pokes the Varpod at most once per frame.
 */
#include "varpod/VPRandomIntervalPoker.h"

#include "engine/random/Random.h"
#include "engine/time/Time.h"

void VPRandomIntervalPoker::DrawInterval() { interval = engine::Random::Real(MinimumTimeInterval, MaximumTimeInterval); }

// Without this draw, interval would still be at its default of 0 and the first Update would poke
// at once.
void VPRandomIntervalPoker::Start() { DrawInterval(); }

void VPRandomIntervalPoker::Update() {
    age += engine::Time::DeltaTime();
    if (age < interval) return;
    if (VarpodToPokeRandomly) VarpodToPokeRandomly->Poke();
    // With age 5.5 and interval 5, the next pause starts at 0.5.
    age -= interval;
    DrawInterval();
}
