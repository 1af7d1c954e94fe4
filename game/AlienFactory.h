#pragma once

#include <glm/glm.hpp>

namespace engine {
class Object;
}

// Makes the saucers of the arcade mode.
class AlienFactory {
public:
    enum ZunnSaucerSizeClass : int { LARGE = 0, SMALL = 1 };

    static constexpr float kSaucerRadius = 1.1f;
    static constexpr int   kLargePoints = 200;
    static constexpr int   kSmallPoints = 1000;

    // A saucer at pos, in the world manager's list of aliens.
    static engine::Object* CreateZunnSaucer(const glm::vec3& pos, ZunnSaucerSizeClass sizeClass);
};
