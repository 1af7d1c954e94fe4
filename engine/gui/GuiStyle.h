#pragma once

#include "engine/gui/Rect.h"

#include <glm/vec4.hpp>

#include <memory>

namespace engine {

class Font;
class Texture;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// Where an anchor puts content inside a box, per axis: 0 start, 0.5 centre, 1 end.
glm::vec2 AnchorFraction(TextAnchor anchor);

struct RectOffset {
    int left   = 0;
    int right  = 0;
    int top    = 0;
    int bottom = 0;

    int  horizontal() const { return left + right; }
    int  vertical() const { return top + bottom; }
    Rect Remove(const Rect& rect) const {  // the rect shrunk by the offsets
        return {rect.x + left, rect.y + top, rect.width - horizontal(), rect.height - vertical()};
    }
};

struct GuiStyleState {
    std::shared_ptr<Texture> background;  // null: no background
    glm::vec4                textColor{0.0f, 0.0f, 0.0f, 1.0f};
};

// How an element looks: its text, its background per interaction state, and its insets.
struct GuiStyle {
    std::shared_ptr<Font> font;      // null: the skin's font, else the default font
    int                   fontSize  = 0;  // pixels per em; 0: the default size
    TextAnchor            alignment = TextAnchor::UpperLeft;
    bool                  wordWrap  = false;
    bool                  clipping  = false;  // cut what falls outside the rect
    // Above 0: text that would not fit its box (wider than it on one line, or taller when wrapped) is
    // set smaller for that element, down to this size at the least. 0: always at fontSize.
    int                   minFontSize = 0;
    GuiStyleState         normal, hover, active;
    RectOffset            padding;   // text and image inset
    RectOffset            border;    // nine-slice border of the background textures, in texture pixels

    GuiStyle() = default;
};

}  // namespace engine
