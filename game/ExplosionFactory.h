#pragma once

#include <glm/glm.hpp>

#include <string>

namespace engine {
class Object;
}

// Explosions and flying debris.
class ExplosionFactory {
public:
    // A small boom and an instance of the template at pos, removed after TTL's default 2 s.
    // Null (after the boom) when the template does not exist.
    static engine::Object* CreateFromTemplate(const std::string& templateToUse, const glm::vec3& pos);
    // Tumbling cubes thrown from position, carried along with part of velocity; each lives 1 to 2.5 s.
    static void BlowChunks(const glm::vec3& position, const glm::vec3& velocity, int numChunks);
};
