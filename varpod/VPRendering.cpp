/*
 * Pushes Varpod values into renderers, their materials and a camera. Each Apply reads the Varpods
 * anew and does nothing when the component it needs is not on the object.
 */
#include "varpod/VPRendering.h"

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Asset.h"

namespace {
// Depth first, an object's own renderers before those of its children; out is appended to, not
// cleared.
void CollectRenderers(engine::Object& o, bool withChildren, std::vector<engine::MeshRenderer*>& out) {
    for (engine::MeshRenderer* r : o.GetComponents<engine::MeshRenderer>()) out.push_back(r);
    if (!withChildren) return;
    for (engine::Object* child : o.children()) CollectRenderers(*child, true, out);
}
}  // namespace

void VPMaterialLookupTable::Apply() {
    if (!varpod) return;
    const auto* material = VPTableEntry(MaterialTable, varpod->iValue(), *this, "VPMaterialLookupTable");
    if (!material) return;  // outside the table: VPTableEntry logged it
    std::vector<engine::MeshRenderer*> renderers;
    if (AllChildRenderers) CollectRenderers(*GetObject(), true, renderers);
    else if (auto* r = GetComponent<engine::MeshRenderer>()) renderers.push_back(r);
    for (engine::MeshRenderer* r : renderers) r->SetSharedMaterial(*material);
}

void VPRendererTextureControl::Apply() {
    auto* renderer = GetComponent<engine::MeshRenderer>();
    if (!renderer) return;
    // An unset Varpod leaves the material's own value. A set one whose text does not have exactly
    // two components reads as (0, 0), so an empty scale Varpod gives a scale of zero.
    if (vpMainTextureOffset) renderer->material()->textureOffset = vpMainTextureOffset->v2Value();
    if (vpMainTextureScale) renderer->material()->textureScale = vpMainTextureScale->v2Value();
}

void VPCameraControl::Apply() {
    auto* camera = GetComponent<engine::Camera>();
    if (!camera) return;
    if (VarpodFOV) camera->fieldOfView = VarpodFOV->fValue();
    if (VarpodOrthoSize) camera->orthographicSize = VarpodOrthoSize->fValue();
    if (VarpodRect) camera->rect = VarpodRect->rValue();
}
