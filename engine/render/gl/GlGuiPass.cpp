/*
 * Streams a GUI draw list into one vertex and one index buffer and draws it with a single program,
 * scissoring each run of commands to its clip rectangle. Init has to run once on a live GL context
 * before the first Draw, because it creates the buffers and records the vertex layout in vao_.
 * Draw refills both buffers, sets render state through the shared state cache, merges neighbouring
 * commands and adds to the caller's draw call and triangle counters.
 */
#include "engine/render/gl/GlGuiPass.h"

#include "engine/gui/GuiDrawList.h"
#include "engine/render/gl/GlPrograms.h"
#include "engine/render/gl/GlResourceCache.h"
#include "engine/render/gl/GlStateCache.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine {

namespace {

struct ScissorBox {
    int x = 0, y = 0, width = 0, height = 0;
};

// A top-left clip rectangle in pixels as GL's bottom-left scissor box, clamped to the screen.
ScissorBox ToScissor(const glm::vec4& clip, int width, int height) {
    // Left and top edges round down, right and bottom edges round up, so partly covered pixels
    // stay visible. On a 200 x 100 screen the clip (10.5, 20.2, 30, 40) gives edges 10, 20, 41 and
    // 61, and so the box x 10, y 100 - 61 = 39, width 31, height 41.
    const float x0 = std::clamp(std::floor(clip.x), 0.0f, static_cast<float>(width));
    const float y0 = std::clamp(std::floor(clip.y), 0.0f, static_cast<float>(height));
    // The lower bound is x0, not 0, so a negative or off-screen clip collapses to width 0 instead
    // of a negative size.
    const float x1 = std::clamp(std::ceil(clip.x + clip.z), x0, static_cast<float>(width));
    const float y1 = std::clamp(std::ceil(clip.y + clip.w), y0, static_cast<float>(height));
    return {static_cast<int>(x0), height - static_cast<int>(y1), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
}

// The index ranges must also touch, with b starting where a ends, since a merged run is drawn as
// one offset and one count.
bool SameBatch(const GuiDrawCommand& a, const GuiDrawCommand& b) {
    return a.texture == b.texture && a.alphaTexture == b.alphaTexture && a.clipRect == b.clipRect &&
           a.indexOffset + a.indexCount == b.indexOffset;
}

}  // namespace

GlGuiPass::GlGuiPass(const GlApi& gl) : gl_(gl), vertices_(gl, GL_ARRAY_BUFFER), indices_(gl, GL_ELEMENT_ARRAY_BUFFER) {}

GlGuiPass::~GlGuiPass() {
    if (vao_) gl_.DeleteVertexArrays(1, &vao_);
}

void GlGuiPass::Init() {
    vertices_.Init();
    indices_.Init();
    gl_.GenVertexArrays(1, &vao_);
    gl_.BindVertexArray(vao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, vertices_.id());
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.id());
    const int stride = sizeof(GuiVertex);
    gl_.EnableVertexAttribArray(kAttribPosition);
    gl_.VertexAttribPointer(kAttribPosition, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(GuiVertex, position)));
    gl_.EnableVertexAttribArray(kAttribUv);
    gl_.VertexAttribPointer(kAttribUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(GuiVertex, uv)));
    gl_.EnableVertexAttribArray(kAttribColor);
    gl_.VertexAttribPointer(kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(offsetof(GuiVertex, color)));
    gl_.BindVertexArray(0);
}

void GlGuiPass::Draw(const GuiDrawList& list, int width, int height, const GlProgram& program, GlResourceCache& cache,
                     GlStateCache& state, int& drawCalls, int& triangles) {
    if (list.commands.empty() || list.indices.empty() || width <= 0 || height <= 0) return;
    state.BindVertexArray(vao_);  // the index buffer binding belongs to it
    vertices_.Fill(list.vertices.data(), list.vertices.size() * sizeof(GuiVertex));
    indices_.Fill(list.indices.data(), list.indices.size() * sizeof(uint32_t));

    gl_.Viewport(0, 0, width, height);
    state.SetDepthTest(false);
    state.SetDepthWrite(false);
    state.SetCull(GlCull::Off);
    state.SetBlend(GlBlend::Alpha);
    state.SetScissor(true);
    state.UseProgram(program.id);
    gl_.Uniform2f(program.screenSize, static_cast<float>(width), static_cast<float>(height));

    const size_t indexCount = list.indices.size();
    // No real mode equals -1, so the first drawn run uploads the uniform whatever value the
    // program kept from the last frame.
    int alphaMode = -1;
    for (size_t i = 0; i < list.commands.size();) {
        const GuiDrawCommand& first = list.commands[i];
        uint32_t count = first.indexCount;
        size_t next = i + 1;
        // Each command is compared with its direct predecessor, so the run stays contiguous in the
        // index array however long it grows.
        while (next < list.commands.size() && SameBatch(list.commands[next - 1], list.commands[next]))
            count += list.commands[next++].indexCount;
        i = next;
        if (count == 0 || first.indexOffset >= indexCount) continue;
        // A run that reaches past the index array is cut to what was uploaded: offset 90 and count
        // 30 with 100 indices draws 10.
        count = std::min<uint32_t>(count, static_cast<uint32_t>(indexCount - first.indexOffset));
        const ScissorBox box = ToScissor(first.clipRect, width, height);
        if (box.width <= 0 || box.height <= 0) continue;
        gl_.Scissor(box.x, box.y, box.width, box.height);
        state.BindTexture2D(cache.GetTexture(first.texture));
        if (alphaMode != first.alphaTexture) {
            alphaMode = first.alphaTexture;
            gl_.Uniform1f(program.alphaTexture, first.alphaTexture ? 1.0f : 0.0f);
        }
        gl_.DrawElements(GL_TRIANGLES, static_cast<int>(count), GL_UNSIGNED_INT,
                         reinterpret_cast<const void*>(static_cast<uintptr_t>(first.indexOffset) * sizeof(uint32_t)));
        drawCalls++;
        triangles += static_cast<int>(count / 3);
    }
    state.SetScissor(false);
}

}  // namespace engine
