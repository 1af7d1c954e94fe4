#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;
struct GuiDrawList;

using GlLoader = void* (*)(const char*);

// The OpenGL ES 3.0 backend (also runs on desktop GL 3.3 core and WebGL 2). Made on a current GL
// context; every GL function comes through the loader, so nothing links a GL library.
//
// RenderScene draws every live camera by depth into the current framebuffer, each into its rect
// with that rect's aspect (Camera::PixelRectFor): clear the rect as the camera says (the skybox
// first when it clears to Skybox and RenderSettings::skybox is set), opaque meshes (those sharing
// mesh, shader variant and texture in one instanced draw call, front to back within it), then
// transparent and additive meshes, particles (one call per system) and lines back to front. Objects
// whose layer is outside the camera's culling mask, or whose bounds are outside its view, are
// skipped. Meshes, textures and sky cube maps are uploaded on first use and again when their
// revision changes; GPU copies unused for a few seconds are dropped. A steady frame makes no heap
// allocation.
//
// Lighting: the first live Light (or light from above) plus RenderSettings::ambientLight; smooth
// materials are lit per vertex, flat-shaded ones per facet (from screen-space derivatives, so any
// mesh works), emission is added after lighting. Shaders by Material::shader: "standard" (lit unless
// Material::lit is false), "unlit", "particle-additive" and "particle-alpha" (2 x tint x texture x
// vertex colour, both sides visible), "skybox" (RenderSettings::skybox only).
class GlRenderer {
public:
    struct Stats {
        int drawCalls = 0;
        int triangles = 0;
    };

    // Null, with the reason in `error`, when a GL function is missing or a shader does not build.
    static std::unique_ptr<GlRenderer> Create(GlLoader loader, bool gles, std::string& error);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void RenderScene(World& world, int width, int height);
    // The cameras draw at `scale` of the framebuffer's size (0.25 to 1) into an offscreen target that
    // is then stretched over the framebuffer, so a software rasteriser fills fewer pixels; the GUI
    // drawn after it stays sharp at full size. 1 (the default): straight into the framebuffer.
    void  SetSceneScale(float scale);
    float sceneScale() const;
    void DrawGui(const GuiDrawList& list, int width, int height);  // over whatever is drawn
    void Finish();  // returns when everything asked so far is drawn
    // The framebuffer's pixels, row 0 at the top, alpha forced opaque (for screenshots).
    bool ReadPixels(int width, int height, std::vector<uint8_t>& rgbaTopDown);

    Stats lastFrameStats() const;      // since the last RenderScene, GUI included
    const std::string& deviceName() const;  // GL_RENDERER, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)"

private:
    GlRenderer();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
