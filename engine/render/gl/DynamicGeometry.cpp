/*
 * Turns particles and lines into world-space triangles for one camera, appending them to a shared
 * vertex array and a shared index array. Each Add call returns the slice of indices it wrote, and
 * Join merges several slices into one that a single draw can cover. Indices count from the start
 * of the shared vertex array, so slices can be copied or reordered without adjustment. Clear
 * starts a new round and makes all earlier ranges meaningless.
 */
#include "engine/render/gl/DynamicGeometry.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"

#include <cmath>

namespace engine {

namespace {

glm::u8vec4 ToBytes(const glm::vec4& c) { return glm::u8vec4(glm::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Vectors too short to have a reliable direction yield the fallback instead of a division by
// nearly zero.
glm::vec3 SafeNormalize(const glm::vec3& v, const glm::vec3& fallback) {
    const float len = glm::length(v);
    return len > 1e-6f ? v / len : fallback;
}

}  // namespace

void DynamicGeometry::Clear() {
    vertices_.clear();
    indices_.clear();
}

// Ranges {0, 6} and {6, 12} touch, so the result is {0, 18} with nothing copied. Ranges {0, 6} and
// {12, 6} leave a gap, so their 12 indices are copied to the end. The order given is the order
// drawn, which matters for blending.
DynamicRange DynamicGeometry::Join(const std::vector<DynamicRange>& ranges) {
    if (ranges.empty()) return {};
    bool contiguous = true;
    for (size_t i = 1; i < ranges.size() && contiguous; ++i)
        contiguous = ranges[i].indexOffset == ranges[i - 1].indexOffset + ranges[i - 1].indexCount;
    if (contiguous) {
        const DynamicRange& last = ranges.back();
        return {ranges.front().indexOffset, last.indexOffset + last.indexCount - ranges.front().indexOffset};
    }
    // Only indices are duplicated; the copies refer to the same vertices.
    const uint32_t firstIndex = static_cast<uint32_t>(indices_.size());
    for (const DynamicRange& r : ranges) {
        const size_t from = indices_.size();
        indices_.resize(from + r.indexCount);  // no insert from itself: the storage may move
        std::copy_n(indices_.begin() + r.indexOffset, r.indexCount, indices_.begin() + static_cast<std::ptrdiff_t>(from));
    }
    return Finish(firstIndex);
}

// Computes the slice from `firstIndex` to the current end, so callers must record the index count
// before they append. If nothing was added the count is 0.
DynamicRange DynamicGeometry::Finish(uint32_t firstIndex) const {
    return {firstIndex, static_cast<uint32_t>(indices_.size()) - firstIndex};
}

DynamicRange DynamicGeometry::AddParticles(const ParticleSystem& system, const glm::vec3& right, const glm::vec3& up) {
    const uint32_t firstIndex = static_cast<uint32_t>(indices_.size());
    const bool local = system.simulationSpace == SimulationSpace::Local;
    const glm::mat4 toWorld = local ? system.simulationToWorld() : glm::mat4(1.0f);
    for (const Particle& p : system.particles()) {
        // Only the centre goes through the emitter's transform. The emitter's scale therefore
        // spreads the particles out but does not enlarge their quads.
        const glm::vec3 c = local ? glm::vec3(toWorld * glm::vec4(p.position, 1.0f)) : p.position;
        // Half the size on each side of the centre, so a particle of size 2 reaches 1 unit each
        // way along both camera vectors.
        const glm::vec3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
        const glm::u8vec4 color = ToBytes(p.color);
        const uint32_t base = static_cast<uint32_t>(vertices_.size());
        vertices_.push_back({c - r - u, {0.0f, 0.0f}, color});
        vertices_.push_back({c - r + u, {0.0f, 1.0f}, color});
        vertices_.push_back({c + r + u, {1.0f, 1.0f}, color});
        vertices_.push_back({c + r - u, {1.0f, 0.0f}, color});
        // Two triangles share the diagonal from the first corner to the third, so four vertices
        // are enough for six indices.
        const uint32_t quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
        indices_.insert(indices_.end(), quad, quad + 6);
    }
    return Finish(firstIndex);
}

DynamicRange DynamicGeometry::AddLine(const LineRenderer& line, const glm::vec3& cameraPosition, const glm::vec3& cameraUp) {
    const uint32_t firstIndex = static_cast<uint32_t>(indices_.size());
    const int n = line.positionCount();
    // A single point has no direction to build a strip from, so the range comes back empty. This
    // also guards the `n - 1` division and the `back()` call below.
    if (n < 2) return Finish(firstIndex);
    const glm::mat4 toWorld = line.useWorldSpace ? glm::mat4(1.0f) : line.transform().localToWorld();
    // Scratch arrays kept as members so that their storage is reused from line to line.
    points_.clear();
    distances_.clear();
    for (const glm::vec3& p : line.positions()) {
        points_.push_back(glm::vec3(toWorld * glm::vec4(p, 1.0f)));
        // Running length: points 3 and then 1 units apart give distances 0, 3, 4, so the middle
        // point lies at t = 0.75, not at 0.5.
        distances_.push_back(distances_.empty() ? 0.0f : distances_.back() + glm::distance(points_[points_.size() - 2], points_.back()));
    }
    const float total = distances_.back();
    const uint32_t base = static_cast<uint32_t>(vertices_.size());
    for (int i = 0; i < n; ++i) {
        const glm::vec3& p = points_[i];
        // Along the whole length (by index when all points coincide), so the texture spans the line once.
        const float t = total > 0.0f ? distances_[i] / total : static_cast<float>(i) / (n - 1);
        // At the first point this subtracts the point from itself and gives zero, as `out` does at
        // the last, so the end tangents follow their only segment.
        const glm::vec3 in = SafeNormalize(p - points_[i > 0 ? i - 1 : i], glm::vec3(0.0f));
        const glm::vec3 out = SafeNormalize(points_[i + 1 < n ? i + 1 : i] - p, glm::vec3(0.0f));
        // A hairpin turn has no average direction: keep the incoming one (or any, for a single point).
        const glm::vec3 fallback = in != glm::vec3(0.0f) ? in : (out != glm::vec3(0.0f) ? out : glm::vec3(1, 0, 0));
        // The sum of the two unit directions bisects the corner, so neighbouring segments share
        // one pair of vertices and leave no gap.
        const glm::vec3 tangent = SafeNormalize(in + out, fallback);
        // Perpendicular to both the line and the view direction, which turns the strip's flat side
        // to the camera. When the line points straight at the camera the cross product vanishes
        // and the camera's up vector stands in.
        const glm::vec3 side = SafeNormalize(glm::cross(tangent, cameraPosition - p), cameraUp);
        const glm::vec3 half = side * (glm::mix(line.startWidth, line.endWidth, t) * 0.5f);
        const glm::u8vec4 color = ToBytes(glm::mix(line.startColor, line.endColor, t));
        vertices_.push_back({p - half, {t, 0.0f}, color});
        vertices_.push_back({p + half, {t, 1.0f}, color});
    }
    // Each point owns two vertices, so n points make n - 1 quads. With base 0 the first segment
    // uses 0, 1, 3 and 0, 3, 2, where 2 and 3 belong to the next point.
    for (uint32_t i = 0; i + 1 < static_cast<uint32_t>(n); ++i) {
        const uint32_t a = base + 2 * i;
        const uint32_t quad[6] = {a, a + 1, a + 3, a, a + 3, a + 2};
        indices_.insert(indices_.end(), quad, quad + 6);
    }
    return Finish(firstIndex);
}

}  // namespace engine
