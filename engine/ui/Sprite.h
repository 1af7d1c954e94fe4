#pragma once

#include "engine/gui/Rect.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <memory>

namespace engine {
class Texture;
}

namespace engine::ui {

// A region of a texture to draw. Plain data, shared by the images that show it.
//   uv      normalised, origin at the texture's top left, y downward
//   pivot   a fraction of the region (for the benefit of layouts that place by it)
//   border  nine-slice borders in texture pixels: left, top, right, bottom
struct Sprite {
    std::shared_ptr<Texture> texture;
    Rect                     uv{0.0f, 0.0f, 1.0f, 1.0f};
    glm::vec2                pivot{0.5f};
    glm::vec4                border{0.0f};

    static std::shared_ptr<Sprite> Whole(std::shared_ptr<Texture> texture);  // pivot at its centre
    glm::vec2 pixelSize() const;  // the region's size in texture pixels (0 without a texture)
};

}  // namespace engine::ui
