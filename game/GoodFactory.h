#pragma once

#include "engine/context/Context.h"

#include <glm/glm.hpp>

namespace engine {
class Object;
}

// What GoodFactory keeps for the run (a slot of the current context).
struct GoodFactoryState {
    static GoodFactoryState& Get();  // the current context's
    template <auto Member>
    using Field = engine::ContextField<GoodFactoryState, Member>;

    float timeOfLastZunnDrop1 = 0.0f;  // game clock at the last drop; kept across games
};

// Makes the powerups. Drops are limited: at most three per wave, and none within the minimum interval
// of the previous one.
class GoodFactory {
public:
    static constexpr GoodFactoryState::Field<&GoodFactoryState::timeOfLastZunnDrop1> timeOfLastZunnDrop1{};  // game clock at the last drop; kept across games

    static engine::Object* CreateGunenergy(const glm::vec3& pos, float amount);
    static engine::Object* CreateShields(const glm::vec3& pos, float amount);
    static engine::Object* CreateZunnDrop1(const glm::vec3& pos);  // null when the limits refuse it

};
