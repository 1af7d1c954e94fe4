/*
 * Builds a sprite that covers a whole texture and measures a sprite's region in texture pixels,
 * for example half of a 256-pixel width is 128.
 */
#include "engine/ui/Sprite.h"

#include "engine/resources/Asset.h"

namespace engine::ui {

std::shared_ptr<Sprite> Sprite::Whole(std::shared_ptr<Texture> texture) {
    auto sprite     = std::make_shared<Sprite>();
    sprite->texture = std::move(texture);
    return sprite;
}

glm::vec2 Sprite::pixelSize() const {
    if (!texture) return glm::vec2(0.0f);
    return glm::vec2(static_cast<float>(texture->width) * uv.width, static_cast<float>(texture->height) * uv.height);
}

}  // namespace engine::ui
