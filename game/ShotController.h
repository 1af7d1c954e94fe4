#pragma once

#include "game/Messages.h"

#include "engine/core/Component.h"

// A player shot as the world manager sees it.
class ShotController : public engine::Component, public IYouHitATarget {
public:
    virtual float GetTTLAge() const = 0;   // seconds the shot has lived
    void YouHitATarget() override = 0;     // the shot struck something
};
