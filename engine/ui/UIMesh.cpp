/*
 * Collects coloured, textured quads in screen pixels. Begin sets the matrix and colour multiplier
 * for one graphic, SetTexture applies to the quads added after it, and the AddQuad forms all end
 * in the four-corner one, which transforms and stores.
 */
#include "engine/ui/UIMesh.h"

#include "engine/resources/Asset.h"

#include <glm/glm.hpp>

namespace engine::ui {

namespace {

// Adding 0.5 rounds instead of truncating: 0.5 becomes 127.5, then 128.
glm::u8vec4 ToBytes(glm::vec4 color) { return glm::u8vec4(glm::clamp(color, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

void UIMesh::SetTexture(const std::shared_ptr<Texture>& texture, bool alphaTexture) {
    texture_      = texture.get();
    alphaTexture_ = alphaTexture;
    if (texture && (textures_.empty() || textures_.back() != texture)) {
        bool known = false;
        // Quads hold raw pointers, so each texture is kept here once for as long as the quads
        // last.
        for (const auto& kept : textures_) known = known || kept == texture;
        if (!known) textures_.push_back(texture);
    }
}

void UIMesh::AddQuad(const Rect& local, const Rect& uv, glm::vec4 color) {
    if (local.width <= 0.0f || local.height <= 0.0f) return;
    AddQuad({glm::vec2(local.xMin(), local.yMin()), glm::vec2(local.xMax(), local.yMin()), glm::vec2(local.xMax(), local.yMax()),
             glm::vec2(local.xMin(), local.yMax())},
            {glm::vec2(uv.xMin(), uv.yMin()), glm::vec2(uv.xMax(), uv.yMin()), glm::vec2(uv.xMax(), uv.yMax()),
             glm::vec2(uv.xMin(), uv.yMax())},
            color);
}

void UIMesh::AddQuad(const std::array<glm::vec2, 4>& local, const std::array<glm::vec2, 4>& uv, glm::vec4 color) {
    const glm::u8vec4 bytes = ToBytes(color * multiplier_);
    // Quads whose alpha rounds to 0 are dropped, as they would not show.
    if (bytes.a == 0) return;
    Quad quad{{}, texture_, alphaTexture_};
    for (int i = 0; i < 4; ++i) quad.vertices[i] = {glm::vec2(toScreen_ * glm::vec3(local[i], 1.0f)), uv[i], bytes};
    quads_.push_back(quad);
}

void UIMesh::AddScreenQuad(const Rect& screen, const Rect& uv, glm::vec4 color) {
    const glm::mat3 kept = toScreen_;
    // With the identity in place AddQuad leaves the pixels as given; the colour multiplier still
    // applies.
    toScreen_            = glm::mat3(1.0f);
    AddQuad(screen, uv, color);
    toScreen_ = kept;
}

void UIMesh::Begin(const glm::mat3& localToScreen, glm::vec4 colorMultiplier) {
    toScreen_     = localToScreen;
    multiplier_   = colorMultiplier;
    texture_      = nullptr;
    alphaTexture_ = false;
}

void UIMesh::Clear() {
    quads_.clear();
    textures_.clear();
}

}  // namespace engine::ui
