#pragma once

#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlStreamBuffer.h"

namespace engine {

class GlResourceCache;
class GlStateCache;
struct GlProgram;
struct GuiDrawList;

// Draws a GUI draw list over the frame: pixels with the origin at the top left, straight alpha
// blending, each command clipped to its rectangle. Runs of commands that share texture, mode and clip
// and follow each other in the index array go out as one draw call.
class GlGuiPass {
public:
    explicit GlGuiPass(const GlApi& gl);
    ~GlGuiPass();
    GlGuiPass(const GlGuiPass&) = delete;
    GlGuiPass& operator=(const GlGuiPass&) = delete;

    void Init();
    void Draw(const GuiDrawList& list, int width, int height, const GlProgram& program, GlResourceCache& cache,
              GlStateCache& state, int& drawCalls, int& triangles);

private:
    const GlApi&   gl_;
    unsigned       vao_ = 0;
    GlStreamBuffer vertices_;
    GlStreamBuffer indices_;
};

}  // namespace engine
