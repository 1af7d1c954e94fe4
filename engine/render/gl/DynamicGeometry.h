#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

class LineRenderer;
class ParticleSystem;

struct DynamicVertex {
    glm::vec3   position;  // world space
    glm::vec2   uv;
    glm::u8vec4 color;
};

struct DynamicRange {
    uint32_t indexOffset = 0;  // in indices
    uint32_t indexCount  = 0;
};

// Camera-facing geometry rebuilt every frame on the CPU: particle quads and line strips, all into one
// vertex and one index array that the GL side uploads once a frame. Needs no GL; the arrays keep
// their capacity between frames.
class DynamicGeometry {
public:
    void Clear();
    // One quad per particle, facing the screen (spanned by the camera's right and up vectors).
    DynamicRange AddParticles(const ParticleSystem& system, const glm::vec3& cameraRight, const glm::vec3& cameraUp);
    // A strip along the line, turned about each segment to face the camera at cameraPosition.
    DynamicRange AddLine(const LineRenderer& line, const glm::vec3& cameraPosition, const glm::vec3& cameraUp);

    // One range holding the given ranges' triangles in their order: the ranges themselves when they
    // already follow each other in the index array, else copies appended to it.
    DynamicRange Join(const std::vector<DynamicRange>& ranges);

    const std::vector<DynamicVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>&      indices() const { return indices_; }

private:
    DynamicRange Finish(uint32_t firstIndex) const;

    std::vector<DynamicVertex> vertices_;
    std::vector<uint32_t>      indices_;
    std::vector<glm::vec3>     points_;     // a line's points in world space
    std::vector<float>         distances_;  // along the line to each point
};

}  // namespace engine
