#pragma once

#include "engine/gui/GuiDrawList.h"
#include "engine/gui/GuiStyle.h"
#include "engine/gui/Rect.h"

#include <glm/mat3x3.hpp>

#include <array>
#include <memory>
#include <vector>

namespace engine {

class Texture;

// How the next quads are drawn: the GUI state current at the element's call.
struct GuiBrush {
    glm::mat3   matrix{1.0f};
    int         depth = 0;
    glm::vec4   clip  = noClip;
    glm::u8vec4 color{255};

    static constexpr glm::vec4 noClip{0.0f, 0.0f, 1e9f, 1e9f};
};

// Collects the quads of one frame and turns them into a draw list: back to front by depth, call
// order within a depth, consecutive quads of one texture, alpha mode and clip in one command.
// The buffers are kept from frame to frame, so a steady frame allocates nothing.
class GuiBatcher {
public:
    void AddQuad(const Rect& rect, const Rect& uv, const std::shared_ptr<Texture>& texture, bool alphaTexture,
                 const GuiBrush& brush);
    // The texture's border (in its pixels) keeps its size; the middle stretches. Borders wider
    // than the rect shrink in proportion.
    void AddNineSlice(const Rect& rect, const std::shared_ptr<Texture>& texture, const RectOffset& border,
                      const GuiBrush& brush);

    // Quads given as four finished vertices each (screen pixels, corners in drawing order), all
    // with one texture: what a retained UI canvas keeps from frame to frame.
    void AddQuads(const GuiVertex* vertices, size_t quadCount, const std::shared_ptr<Texture>& texture, bool alphaTexture,
                  glm::vec4 clip, int depth);

    // Fills `out` with this frame's quads and starts the next frame. The textures drawn stay
    // alive until the next Build, so the renderer may hold the list that long.
    void Build(GuiDrawList& out);
    void Clear();

private:
    struct Quad {
        std::array<GuiVertex, 4> vertices;
        const Texture*           texture;
        glm::vec4                clip;
        int                      depth;
        bool                     alphaTexture;
    };

    static bool SameBatch(const GuiDrawCommand& command, const Quad& quad);
    void        Keep(const std::shared_ptr<Texture>& texture);

    std::vector<Quad>                     quads_;
    std::vector<uint64_t>                 order_;
    std::vector<std::shared_ptr<Texture>> frameTextures_;
    std::vector<std::shared_ptr<Texture>> drawnTextures_;
};

}  // namespace engine
