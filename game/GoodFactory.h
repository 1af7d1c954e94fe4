#pragma once

#include <glm/glm.hpp>

namespace engine {
class Object;
}

// Makes the powerups. Drops are limited: at most three per wave, and none within the minimum interval
// of the previous one.
class GoodFactory {
public:
    static float timeOfLastZunnDrop1;  // game clock at the last drop; kept across games

    static engine::Object* CreateGunenergy(const glm::vec3& pos, float amount);
    static engine::Object* CreateShields(const glm::vec3& pos, float amount);
    static engine::Object* CreateZunnDrop1(const glm::vec3& pos);  // null when the limits refuse it

    static void ResetForTests();
};
