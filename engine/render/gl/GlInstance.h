#pragma once

#include "engine/render/gl/GlApi.h"

#include <glm/glm.hpp>

#include <cstddef>

namespace engine {

class Material;

// What a mesh draw needs to know per object, as instanced vertex attributes: a whole group of
// objects sharing mesh, program and texture then goes out as one draw call, which matters more than
// anything else to a software rasteriser's per-draw overhead.
struct GlInstance {
    glm::mat4 model;
    glm::mat3 normalMatrix;  // inverse transpose of the model's 3 x 3 part
    glm::vec4 color;
    glm::vec4 emission;
    glm::vec4 uvTransform;   // scale in xy, offset in zw

    GlInstance(const glm::mat4& model, const Material& material);

    static void EnableAttributes(const GlApi& gl);  // on the bound vertex array, once
    // Points the bound vertex array's instance attributes at `buffer`, starting at instance `first`.
    static void PointAttributes(const GlApi& gl, unsigned buffer, size_t first);
};

}  // namespace engine
