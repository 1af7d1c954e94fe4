#pragma once

#include "engine/core/Component.h"

#include <glm/vec4.hpp>

#include <memory>
#include <string>

namespace engine { class Texture; }
namespace engine::ui { class Image; class Text; struct Sprite; }

// What the bound components write through, so that a member does not care which element shows it.
// Each looks for its element on its own object at every call; one that finds none logs
// "<object>.<abstraction>.<operation>(): no suitable ... object found.".

// The text element on its object.
class VPTextAbstraction : public engine::Component {
public:
    std::string GetText();  // "" without a text element
    void        SetText(const std::string& text);

    // The abstraction already on the script's object, or a new one.
    static VPTextAbstraction* Attach(engine::Component& script);
};

// The text and image elements on its object.
class VPColorableAbstraction : public engine::Component {
public:
    static constexpr glm::vec4 Magenta{1.0f, 0.0f, 1.0f, 1.0f};

    void      SetColor(const glm::vec4& color);  // both, when present
    glm::vec4 GetColor();                        // the text's, else the image's, else magenta

    static VPColorableAbstraction* Attach(engine::Component& script);  // always a new one
};

// The image element on its object.
class VPSkinnableAbstraction : public engine::Component {
public:
    void SetSprite(std::shared_ptr<engine::ui::Sprite> sprite);     // none: the image is disabled
    void SetTexture2D(std::shared_ptr<engine::Texture> texture);   // the whole texture; none: disabled
    void SetEnabled(bool enabled);

    static VPSkinnableAbstraction* Attach(engine::Component& script);  // the one on the object, or a new one
};
