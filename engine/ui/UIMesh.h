#pragma once

#include "engine/gui/GuiDrawList.h"
#include "engine/gui/Rect.h"

#include <glm/mat3x3.hpp>

#include <array>
#include <memory>
#include <vector>

namespace engine {
class Texture;
}

namespace engine::ui {

// The quads a graphic adds to its canvas's mesh, in its RectTransform's local units (the canvas
// maps them to the screen). Each quad has one texture; null is plain white. A quad's corners go
// clockwise on screen from its top left; a quad may be any four-cornered shape (radial fills use
// that), even a triangle with two corners equal.
class UIMesh {
public:
    struct Quad {
        std::array<GuiVertex, 4> vertices;  // screen pixels once added
        const Texture*           texture;
        bool                     alphaTexture;
    };

    void SetTexture(const std::shared_ptr<Texture>& texture, bool alphaTexture = false);
    void AddQuad(const Rect& local, const Rect& uv, glm::vec4 color);
    void AddQuad(const std::array<glm::vec2, 4>& local, const std::array<glm::vec2, 4>& uv, glm::vec4 color);
    // In screen pixels, for glyphs placed on whole pixels.
    void AddScreenQuad(const Rect& screen, const Rect& uv, glm::vec4 color);
    const glm::mat3& localToScreen() const { return toScreen_; }

    // Set by the canvas around each graphic's PopulateMesh.
    void Begin(const glm::mat3& localToScreen, glm::vec4 colorMultiplier);
    const std::vector<Quad>&                      quads() const { return quads_; }
    const std::vector<std::shared_ptr<Texture>>& textures() const { return textures_; }  // kept alive
    void                                          Clear();

private:
    std::vector<Quad>                     quads_;
    std::vector<std::shared_ptr<Texture>> textures_;
    const Texture*                        texture_      = nullptr;
    bool                                  alphaTexture_ = false;
    glm::mat3                             toScreen_{1.0f};
    glm::vec4                             multiplier_{1.0f};
};

}  // namespace engine::ui
