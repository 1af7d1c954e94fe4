#pragma once

#include "engine/gui/GuiStyle.h"
#include "engine/ui/Graphic.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Font;
class FontAtlas;
class TextLayout;
}

namespace engine::ui {

// Text in its rect. The glyphs are rasterised at the size they have on screen (fontSize times the
// canvas scale), so text is as crisp at every window size as the immediate-mode GUI's.
//   font                  null: the GUI's default font
//   alignment             the block and each line inside the rect
//   horizontalOverflow    Wrap: lines break at the rect's width; Overflow: only at '\n'
//   verticalOverflow      Truncate: lines that do not fit the rect's height entirely are not drawn;
//                         Overflow: they are drawn outside it
// Changing a field or the text re-lays the canvas's mesh out at the next frame.
//
// The interface's text size (an accessibility setting above the engine) reaches every text through one
// source per context: a text is drawn up to that many times its fontSize where its rect has room for
// it (the lines fit the rect's height when they are truncated, and its width when they do not wrap),
// else as large as fits, and never smaller than fontSize. Layouts keep their sizes.
class Text : public Graphic {
public:
    static void  SetSizeScaleSource(std::function<float()> source);  // null: 1
    static float SizeScale();                                         // at least 1

    enum class HorizontalWrapMode { Wrap, Overflow };
    enum class VerticalWrapMode { Truncate, Overflow };

    std::shared_ptr<Font> font;
    int                   fontSize           = 16;
    TextAnchor            alignment          = TextAnchor::UpperLeft;
    HorizontalWrapMode    horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode      verticalOverflow   = VerticalWrapMode::Truncate;

    const std::string& text() const { return text_; }
    void               SetText(const std::string& text);

    // The size of the text laid out unwrapped, in canvas units (a layout's preferred size).
    glm::vec2 PreferredSize() const;

    // Caret and selection, as an input field shows them: code point indices into text(), -1: none.
    void SetCaret(int caret, int selectionAnchor, glm::vec4 caretColor, glm::vec4 selectionColor);
    // Where the caret before code point `index` is, in local units (top of the line and its height).
    Rect CaretRect(int index) const;
    // The code point index nearest a local point (for a click into an input field).
    int  IndexAt(glm::vec2 localPoint) const;

    void PopulateMesh(UIMesh& mesh) const override;
    bool PollChanges() override;

private:
    struct Fields {
        const Font*        font;
        int                fontSize;
        TextAnchor         alignment;
        HorizontalWrapMode horizontalOverflow;
        VerticalWrapMode   verticalOverflow;
        float              sizeScale;
        bool operator==(const Fields&) const = default;
    };
    Fields fields() const;
    // Lays the text out for the current rect and scale; null when there is no font.
    const FontAtlas* LayOut(float& pixelScale) const;

    std::string text_;
    Fields      polled_{};
    int         caret_           = -1;
    int         selectionAnchor_ = -1;
    glm::vec4   caretColor_{1.0f};
    glm::vec4   selectionColor_{0.3f, 0.5f, 1.0f, 0.5f};
};

}  // namespace engine::ui
