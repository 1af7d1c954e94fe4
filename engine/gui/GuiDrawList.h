#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

class Texture;

// What a GUI pass draws, in the order to draw it: textured, coloured triangles in screen pixels with
// the origin at the top left and y downward. Commands are already sorted back to front (higher GUI
// depth first), so a renderer draws them as they come, with alpha blending and no depth test.
struct GuiVertex {
    glm::vec2    position;  // pixels
    glm::vec2    uv;        // into the command's texture
    glm::u8vec4  color;     // multiplies the texture (premultiplied: no; straight alpha)
};

struct GuiDrawCommand {
    const Texture* texture    = nullptr;  // null: plain white
    uint32_t       indexOffset = 0;
    uint32_t       indexCount  = 0;
    glm::vec4      clipRect{0.0f, 0.0f, 1e9f, 1e9f};  // x, y, width, height in pixels
    bool           alphaTexture = false;  // texture holds coverage in its alpha only (font atlases)
};

struct GuiDrawList {
    std::vector<GuiVertex>      vertices;
    std::vector<uint32_t>       indices;
    std::vector<GuiDrawCommand> commands;

    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
};

}  // namespace engine
