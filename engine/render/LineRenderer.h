#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace engine {

class Material;

// A polyline drawn as a camera-facing strip. The material's texture runs along the whole line once
// (u from 0 at the first point to 1 at the last, times textureScale.x, plus textureOffset.x) and
// across its width (v from 0 to 1). Width and colour blend linearly from start to end by length.
class LineRenderer : public Component {
public:
    bool      useWorldSpace = true;  // false: positions are in the object's local space
    float     startWidth = 1.0f;
    float     endWidth   = 1.0f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f};
    // Each line starts with its own copy of DefaultMaterial().
    std::shared_ptr<Material> material;

    int  positionCount() const { return static_cast<int>(positions_.size()); }
    void SetPositionCount(int count);  // new points start at the origin
    void SetPosition(int index, const glm::vec3& position);  // out-of-range indices are ignored
    glm::vec3 GetPosition(int index) const;
    void SetPositions(const glm::vec3* positions, int count);
    void SetPositions(const std::vector<glm::vec3>& positions) { SetPositions(positions.data(), static_cast<int>(positions.size())); }
    const std::vector<glm::vec3>& positions() const { return positions_; }

    // Additive ("particle-additive") with a soft-edged strip texture, tint 0.5.
    static std::shared_ptr<Material> DefaultMaterial();
    static const std::vector<LineRenderer*>& AllLines();  // the live ones

    void OnCreate() override;
    void OnEnable() final;
    void OnDisable() final;

private:
    std::vector<glm::vec3> positions_;
};

}  // namespace engine
