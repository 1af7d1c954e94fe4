#pragma once

#include "varpod/VPBound.h"

#include <memory>
#include <vector>

namespace engine { class Material; }

// Renderers and cameras set from Varpods.

// The material of the renderer on its object (of every renderer in it and its children with
// AllChildRenderers) is the entry of MaterialTable at the Varpod's integer; at start and on changes.
class VPMaterialLookupTable : public VPBound {
public:
    using VPBound::VPBound;
    std::vector<std::shared_ptr<engine::Material>> MaterialTable;
    bool AllChildRenderers = false;

protected:
    unsigned appliesAt() const override { return OnStartApply; }
    void Apply() override;
};

// The main texture's offset and scale of the renderer on its object, from two optional Varpods'
// v2Value (it has no `varpod` of its own); at start and on a change of either.
class VPRendererTextureControl : public VPLifeCycle {
public:
    std::shared_ptr<Varpod> vpMainTextureOffset;
    std::shared_ptr<Varpod> vpMainTextureScale;

protected:
    unsigned appliesAt() const override { return OnStartApply; }
    std::vector<std::shared_ptr<Varpod>> Listened() const override { return {vpMainTextureOffset, vpMainTextureScale}; }
    void Apply() override;
};

// The camera on its object follows the Varpods that are set, on activation and on a change of any:
// field of view = VarpodFOV's fValue, orthographic size = VarpodOrthoSize's fValue, viewport
// rectangle = VarpodRect's rValue. What has no Varpod keeps the camera's own value.
class VPCameraControl : public VPLifeCycle {
public:
    std::shared_ptr<Varpod> VarpodFOV;
    std::shared_ptr<Varpod> VarpodOrthoSize;
    std::shared_ptr<Varpod> VarpodRect;

protected:
    unsigned appliesAt() const override { return OnEnableApply; }
    std::vector<std::shared_ptr<Varpod>> Listened() const override { return {VarpodFOV, VarpodOrthoSize, VarpodRect}; }
    void Apply() override;
};
