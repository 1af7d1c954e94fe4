#pragma once

#include <array>
#include <cstdint>
#include <memory>

namespace engine {

class Texture;

// Textures made in code for effects. The shared ones must not be edited: copy them first.
class Textures {
public:
    // White with a round, soft alpha falloff: the default particle sprite.
    static const std::shared_ptr<Texture>& SoftParticle();
    // White, opaque along u and fading to transparent at both v edges: the default line texture.
    static const std::shared_ptr<Texture>& SoftLine();
    // Six fresh cube faces (+x, -x, +y, -y, +z, -z) of scattered stars on black, for Material::skyFaces.
    // The same seed gives the same sky; it does not touch the game's shared random generator. A
    // textured sky costs a screenful of cube-map lookups; Meshes::StarField is far cheaper on
    // software GL.
    static std::array<std::shared_ptr<Texture>, 6> StarField(int faceSize, int starsPerFace, uint32_t seed);
};

}  // namespace engine
