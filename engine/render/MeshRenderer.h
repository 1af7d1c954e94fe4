#pragma once

#include "engine/core/Component.h"

#include <memory>
#include <vector>

namespace engine {

class Material;
class Mesh;

// Draws a mesh with its object's transform, if the object's layer is in a camera's culling mask.
// The material is shared until material() is asked for: from then on the renderer has its own copy
// that can be animated without touching other renderers.
class MeshRenderer : public Component {
public:
    std::shared_ptr<Mesh> mesh;

    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own material: the first call replaces the shared one by a copy of it (a default
    // material when there is none); later calls return the same copy.
    const std::shared_ptr<Material>& material();

    static const std::vector<MeshRenderer*>& AllRenderers();  // the live ones

    void OnEnable() final;
    void OnDisable() final;

private:
    std::shared_ptr<Material> material_;
    bool ownsMaterial_ = false;
};

}  // namespace engine
