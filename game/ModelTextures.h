#pragma once

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <memory>

namespace engine {
class Texture;
}

// The procedural textures of the game's materials. Each call makes a fresh texture.
class ModelTextures {
public:
    // A jagged white bolt along u, glowing and fading to clear at both v edges; tiles along u.
    static std::shared_ptr<engine::Texture> LightningBolt(uint32_t seed);
    // A honeycomb of soft white cell edges on clear, for the shield flash.
    static std::shared_ptr<engine::Texture> Honeycomb();
    // Soft white swirls on clear that tile in both directions, for the engine glow.
    static std::shared_ptr<engine::Texture> PlasmaSwirl();
    // Light bands across u on grey, so that a scrolling offset shows.
    static std::shared_ptr<engine::Texture> Bands();
    // Six cube faces (+x, -x, +y, -y, +z, -z) of stars over faint clouds of the given colour.
    static std::array<std::shared_ptr<engine::Texture>, 6> StarrySky(uint32_t seed, const glm::vec3& cloudColor);
};
