/*
 * Handles the switch from a shared material to one owned by the renderer, and keeps the current
 * context's list of enabled renderers.
 */
#include "engine/render/MeshRenderer.h"
#include "engine/context/Context.h"

#include "engine/render/ComponentList.h"
#include "engine/resources/Asset.h"

namespace engine {

namespace {
const char* const kInstanceSuffix = " (Instance)";

ComponentList<MeshRenderer>& Renderers() {
    struct Slot {
        ComponentList<MeshRenderer> renderers;
    };
    return Context::Current().Get<Slot>().renderers;
}
}  // namespace

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    // Clearing the flag makes the next material() call copy again, so the newly shared material is
    // not edited in place.
    ownsMaterial_ = false;
}

const std::shared_ptr<Material>& MeshRenderer::material() {
    if (!ownsMaterial_) {
        // Copy-constructs the Material, leaving the shared one and its name unchanged.
        auto own = material_ ? std::make_shared<Material>(*material_) : std::make_shared<Material>();
        own->SetName(own->name() + kInstanceSuffix);
        material_ = std::move(own);
        ownsMaterial_ = true;
    }
    return material_;
}

const std::vector<MeshRenderer*>& MeshRenderer::AllRenderers() { return Renderers().items(); }
void MeshRenderer::OnEnable() { Renderers().Add(this); }
void MeshRenderer::OnDisable() { Renderers().Remove(this); }

}  // namespace engine
