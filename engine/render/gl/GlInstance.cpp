/*
 * Describes the per-object vertex data of instanced mesh draws and tells GL how to read it. The
 * constructor derives one record from a model matrix and a material. One attribute table drives
 * both EnableAttributes, which is done once per vertex array, and PointAttributes, which is
 * repeated whenever a draw starts at another record.
 */
#include "engine/render/gl/GlInstance.h"

#include "engine/render/gl/GlPrograms.h"
#include "engine/resources/Asset.h"

#include <GLES3/gl3.h>

namespace engine {

namespace {

struct Attribute {
    unsigned location;
    int      components;
    size_t   offset;
};

// Matrices take one location per column.
const Attribute kAttributes[] = {
    {kAttribInstanceModel + 0, 4, offsetof(GlInstance, model) + 0 * sizeof(glm::vec4)},
    {kAttribInstanceModel + 1, 4, offsetof(GlInstance, model) + 1 * sizeof(glm::vec4)},
    {kAttribInstanceModel + 2, 4, offsetof(GlInstance, model) + 2 * sizeof(glm::vec4)},
    {kAttribInstanceModel + 3, 4, offsetof(GlInstance, model) + 3 * sizeof(glm::vec4)},
    {kAttribInstanceNormal + 0, 3, offsetof(GlInstance, normalMatrix) + 0 * sizeof(glm::vec3)},
    {kAttribInstanceNormal + 1, 3, offsetof(GlInstance, normalMatrix) + 1 * sizeof(glm::vec3)},
    {kAttribInstanceNormal + 2, 3, offsetof(GlInstance, normalMatrix) + 2 * sizeof(glm::vec3)},
    {kAttribInstanceColor, 4, offsetof(GlInstance, color)},
    {kAttribInstanceEmission, 4, offsetof(GlInstance, emission)},
    {kAttribInstanceUvTransform, 4, offsetof(GlInstance, uvTransform)},
};

}  // namespace

// Normals need the inverse transpose to stay perpendicular under uneven scaling: stretching x by 2
// scales a normal's x by 0.5.
GlInstance::GlInstance(const glm::mat4& m, const Material& material)
    : model(m),
      normalMatrix(glm::transpose(glm::inverse(glm::mat3(m)))),
      color(material.color),
      emission(material.emission),
      uvTransform(material.textureScale, material.textureOffset) {}

void GlInstance::EnableAttributes(const GlApi& gl) {
    for (const Attribute& a : kAttributes) {
        gl.EnableVertexAttribArray(a.location);
        // A divisor of 1 advances the attribute once per instance instead of once per vertex.
        gl.VertexAttribDivisor(a.location, 1);
    }
}

void GlInstance::PointAttributes(const GlApi& gl, unsigned buffer, size_t first) {
    gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
    // OpenGL ES 3.0 has no base-instance draw, so the start is moved into the pointers: with first
    // = 3 they begin three records into the buffer.
    const size_t base = first * sizeof(GlInstance);
    for (const Attribute& a : kAttributes)
        gl.VertexAttribPointer(a.location, a.components, GL_FLOAT, GL_FALSE, sizeof(GlInstance),
                               reinterpret_cast<const void*>(base + a.offset));
}

}  // namespace engine
