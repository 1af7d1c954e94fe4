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
    // Particle sprites, white with the shape in alpha: a soft ring for shock waves, a lumpy puff for
    // fire, smoke and dust, and a bright core with four rays for flashes.
    static std::shared_ptr<engine::Texture> Ring();
    static std::shared_ptr<engine::Texture> Puff(uint32_t seed);
    static std::shared_ptr<engine::Texture> Flare();
    // A streak with a round bright head at +v tapering and fading towards -v, for the ship's wake.
    static std::shared_ptr<engine::Texture> Plume();
    // Light bands across u on grey, so that a scrolling offset shows.
    static std::shared_ptr<engine::Texture> Bands();
};
