/*
 * Gathers a frame's textured quads and flattens them into one draw list. The Add methods append to
 * quads_ and record each texture's owner through Keep, while the quads themselves hold raw
 * pointers. Build then sorts by a packed depth and index key, merges neighbours that SameBatch
 * accepts into one command, and empties the queue for the next frame.
 */
#include "engine/gui/GuiBatcher.h"

#include "engine/resources/Asset.h"

#include <algorithm>

namespace engine {

namespace {

constexpr uint32_t quadIndices[6] = {0, 1, 2, 0, 2, 3};

glm::vec2 Apply(const glm::mat3& matrix, glm::vec2 p) { return glm::vec2(matrix * glm::vec3(p, 1.0f)); }

// Higher depths first, then call order: one integer comparison per pair, and std::sort needs no buffer.
uint64_t SortKey(int depth, size_t index) {
    // Flipping the sign bit makes signed depths compare correctly as unsigned, and the complement
    // reverses them. Depth 1 gives 0x7FFFFFFE, depth 0 gives 0x7FFFFFFF and depth -1 gives
    // 0x80000000, so depth 1 sorts first and ends up behind. The index in the low half breaks ties
    // by call order.
    const uint32_t ordered = static_cast<uint32_t>(depth) ^ 0x80000000u;
    return (static_cast<uint64_t>(~ordered) << 32) | static_cast<uint32_t>(index);
}

}  // namespace

void GuiBatcher::AddQuad(const Rect& rect, const Rect& uv, const std::shared_ptr<Texture>& texture, bool alphaTexture,
                         const GuiBrush& brush) {
    if (rect.width <= 0.0f || rect.height <= 0.0f) return;
    Keep(texture);
    const glm::vec2 corners[4] = {{rect.xMin(), rect.yMin()}, {rect.xMax(), rect.yMin()}, {rect.xMax(), rect.yMax()},
                                  {rect.xMin(), rect.yMax()}};
    const glm::vec2 uvs[4]     = {{uv.xMin(), uv.yMin()}, {uv.xMax(), uv.yMin()}, {uv.xMax(), uv.yMax()}, {uv.xMin(), uv.yMax()}};
    Quad quad{{}, texture.get(), brush.clip, brush.depth, alphaTexture};
    for (int i = 0; i < 4; ++i) quad.vertices[i] = GuiVertex{Apply(brush.matrix, corners[i]), uvs[i], brush.color};
    quads_.push_back(quad);
}

void GuiBatcher::AddQuads(const GuiVertex* vertices, size_t quadCount, const std::shared_ptr<Texture>& texture,
                          bool alphaTexture, glm::vec4 clip, int depth) {
    if (quadCount == 0) return;
    Keep(texture);
    for (size_t q = 0; q < quadCount; ++q) {
        Quad quad{{}, texture.get(), clip, depth, alphaTexture};
        std::copy(vertices + q * 4, vertices + q * 4 + 4, quad.vertices.begin());
        quads_.push_back(quad);
    }
}

void GuiBatcher::AddNineSlice(const Rect& rect, const std::shared_ptr<Texture>& texture, const RectOffset& border,
                              const GuiBrush& brush) {
    // Unlike AddQuad, a texture is required here: its size divides the borders below, so zero
    // would break the coordinates.
    if (!texture || texture->width <= 0 || texture->height <= 0) return;
    const float width   = static_cast<float>(texture->width);
    const float height  = static_cast<float>(texture->height);
    const auto  columns = NineSliceCuts(rect.x, rect.width, static_cast<float>(border.left), static_cast<float>(border.right));
    const auto  rows    = NineSliceCuts(rect.y, rect.height, static_cast<float>(border.top), static_cast<float>(border.bottom));
    // With an 8 pixel texture and borders of 2, the cuts are 0, 0.25, 0.75 and 1. On a rect 3 wide
    // the borders shrink to 1.5 each, the middle column gets width 0, and AddQuad drops it.
    const float us[4]   = {0.0f, border.left / width, 1.0f - border.right / width, 1.0f};
    const float vs[4]   = {0.0f, border.top / height, 1.0f - border.bottom / height, 1.0f};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            AddQuad({columns[column], rows[row], columns[column + 1] - columns[column], rows[row + 1] - rows[row]},
                    {us[column], vs[row], us[column + 1] - us[column], vs[row + 1] - vs[row]}, texture, false, brush);
}

void GuiBatcher::Build(GuiDrawList& out) {
    out.Clear();
    order_.clear();
    for (size_t i = 0; i < quads_.size(); ++i) order_.push_back(SortKey(quads_[i].depth, i));
    std::sort(order_.begin(), order_.end());
    for (const uint64_t key : order_) {
        // The cast discards the depth half of the key, leaving the index into quads_.
        const Quad& quad = quads_[static_cast<uint32_t>(key)];
        if (out.commands.empty() || !SameBatch(out.commands.back(), quad))
            out.commands.push_back({quad.texture, static_cast<uint32_t>(out.indices.size()), 0, quad.clip, quad.alphaTexture});
        // Indices count from the start of the whole vertex array, so commands need no vertex
        // offset of their own.
        const auto base = static_cast<uint32_t>(out.vertices.size());
        out.vertices.insert(out.vertices.end(), quad.vertices.begin(), quad.vertices.end());
        for (const uint32_t index : quadIndices) out.indices.push_back(base + index);
        out.commands.back().indexCount += 6;
    }
    quads_.clear();
    // Swap before clearing: the new list's textures move to drawnTextures_, and the clear releases
    // those of the previous list.
    drawnTextures_.swap(frameTextures_);
    frameTextures_.clear();
}

void GuiBatcher::Clear() {
    quads_.clear();
    order_.clear();
    frameTextures_.clear();
    drawnTextures_.clear();
}

bool GuiBatcher::SameBatch(const GuiDrawCommand& command, const Quad& quad) {
    return command.texture == quad.texture && command.alphaTexture == quad.alphaTexture && command.clipRect == quad.clip;
}

void GuiBatcher::Keep(const std::shared_ptr<Texture>& texture) {
    // Comparing with the last entry alone is enough to collapse runs; a repeated owner is
    // harmless.
    if (texture && (frameTextures_.empty() || frameTextures_.back() != texture)) frameTextures_.push_back(texture);
}

}  // namespace engine
