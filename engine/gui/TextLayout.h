#pragma once

#include "engine/gui/GuiStyle.h"
#include "engine/gui/Rect.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class FontAtlas;

// Breaks text into lines and places its glyphs. UTF-8 in; code points the atlas lacks become
// its fallback glyph. Lines break at '\n' and, given a wrap width, at spaces; a word wider than
// the wrap width breaks between characters. The instance keeps its buffers, so laying out the
// same amount of text every frame allocates nothing.
class TextLayout {
public:
    struct Line {
        uint32_t begin = 0;  // into codePoints()
        uint32_t end   = 0;
        float    width = 0.0f;
    };
    struct PlacedGlyph {
        Rect quad;  // pixels
        Rect uv;
    };

    // wrapWidth <= 0: no wrapping. The results stay valid until the next Layout.
    void Layout(const std::string& text, const FontAtlas& atlas, float wrapWidth);

    const std::vector<uint32_t>& codePoints() const { return codePoints_; }
    const std::vector<Line>&     lines() const { return lines_; }
    glm::vec2                    size() const;  // widest line by the height of all lines

    // The visible glyphs of the last layout, the block and each line aligned in `box` by `anchor`.
    const std::vector<PlacedGlyph>& Place(const Rect& box, TextAnchor anchor);

private:
    void Decode(const std::string& text);
    void BreakParagraph(uint32_t begin, uint32_t end, float wrapWidth);
    void AddLine(uint32_t begin, uint32_t end, float width);

    const FontAtlas*         atlas_ = nullptr;
    std::vector<uint32_t>    codePoints_;
    std::vector<Line>        lines_;
    std::vector<PlacedGlyph> placed_;
};

}  // namespace engine
