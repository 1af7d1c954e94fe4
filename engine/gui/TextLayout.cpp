/*
 * Turns UTF-8 text into lines of code points, then into glyph quads inside a box. Layout decodes
 * the text, splits it at newlines and hands each paragraph to BreakParagraph, which stores index
 * ranges with their widths. size and Place read those stored lines, so Layout has to run first;
 * Place can then be repeated with another box or anchor without breaking the text again. The atlas
 * is kept by pointer and must outlive those later calls.
 */
#include "engine/gui/TextLayout.h"

#include "engine/gui/Font.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Index 0 is a valid start for a run of spaces, so "no run" needs a value outside the text.
constexpr uint32_t noRun = UINT32_MAX;

struct Utf8Lead {
    uint8_t mask;
    uint8_t pattern;
    int     continuations;
};
// A stray continuation byte (0x80 to 0xBF) matches no entry and falls through to the malformed
// result.
constexpr Utf8Lead utf8Leads[] = {{0x80, 0x00, 0}, {0xE0, 0xC0, 1}, {0xF0, 0xE0, 2}, {0xF8, 0xF0, 3}};

// The code point starting at text[i], advancing i past it; a malformed sequence gives 0
// (which no atlas has, so it draws as the fallback) and advances one byte.
uint32_t NextCodePoint(const std::string& text, size_t& i) {
    const auto byte = [&text](size_t at) { return static_cast<uint8_t>(text[at]); };
    for (const Utf8Lead& lead : utf8Leads) {
        if ((byte(i) & lead.mask) != lead.pattern) continue;
        // A sequence cut off by the end of the text must not be read past it.
        if (i + lead.continuations >= text.size()) break;
        // The bits outside the mask are the payload: for C3 A9, C3 gives 3, and the next byte
        // makes (3 << 6) | 0x29 = 233.
        uint32_t codePoint = byte(i) & static_cast<uint8_t>(~lead.mask);
        for (int k = 1; k <= lead.continuations; ++k) {
            if ((byte(i + k) & 0xC0) != 0x80) {
                ++i;
                return 0;
            }
            codePoint = (codePoint << 6) | (byte(i + k) & 0x3Fu);
        }
        i += 1 + lead.continuations;
        return codePoint;
    }
    ++i;
    return 0;
}

float Snap(float v) { return std::floor(v + 0.5f); }

}  // namespace

void TextLayout::Layout(const std::string& text, const FontAtlas& atlas, float wrapWidth) {
    atlas_ = &atlas;
    Decode(text);
    lines_.clear();
    uint32_t begin = 0;
    const auto count = static_cast<uint32_t>(codePoints_.size());
    // Running one step past the last code point closes the final paragraph, so empty text still
    // yields one empty line and "a\n" yields two.
    for (uint32_t i = 0; i <= count; ++i) {
        if (i < count && codePoints_[i] != '\n') continue;
        BreakParagraph(begin, i, wrapWidth);
        begin = i + 1;
    }
}

glm::vec2 TextLayout::size() const {
    float width = 0.0f;
    for (const Line& line : lines_) width = std::max(width, line.width);
    const float lineHeight = atlas_ != nullptr ? atlas_->lineHeight() : 0.0f;
    return {width, static_cast<float>(lines_.size()) * lineHeight};
}

const std::vector<TextLayout::PlacedGlyph>& TextLayout::Place(const Rect& box, TextAnchor anchor) {
    placed_.clear();
    if (atlas_ == nullptr) return placed_;
    const glm::vec2 fraction   = AnchorFraction(anchor);
    const float     lineHeight = atlas_->lineHeight();
    // The anchor fraction shares out the spare room: a 100 pixel box with two 20 pixel lines and
    // fraction 0.5 starts 30 pixels down. Text taller than the box makes this negative and sticks
    // out.
    const float     top        = box.y + (box.height - size().y) * fraction.y;
    for (size_t k = 0; k < lines_.size(); ++k) {
        const Line& line     = lines_[k];
        float       pen      = Snap(box.x + (box.width - line.width) * fraction.x);
        const float baseline = Snap(top + static_cast<float>(k) * lineHeight + atlas_->ascent);
        uint32_t    previous = 0;
        for (uint32_t i = line.begin; i < line.end; ++i) {
            const uint32_t   codePoint = codePoints_[i];
            const FontGlyph& glyph     = atlas_->Glyph(codePoint);
            pen += atlas_->Kerning(previous, codePoint);
            if (glyph.visible()) {
                const glm::vec2 min = glm::vec2(pen, baseline) + glyph.quadMin;
                const glm::vec2 max = glm::vec2(pen, baseline) + glyph.quadMax;
                placed_.push_back({{min.x, min.y, max.x - min.x, max.y - min.y},
                                   {glyph.uvMin.x, glyph.uvMin.y, glyph.uvMax.x - glyph.uvMin.x, glyph.uvMax.y - glyph.uvMin.y}});
            }
            // Invisible glyphs such as spaces add no quad but still move the pen.
            pen += glyph.advance;
            previous = codePoint;
        }
    }
    return placed_;
}

void TextLayout::Decode(const std::string& text) {
    codePoints_.clear();
    for (size_t i = 0; i < text.size();) {
        const uint32_t codePoint = NextCodePoint(text, i);
        // Dropping '\r' makes "\r\n" a single line break.
        if (codePoint == '\r') continue;
        if (codePoint == '\n') codePoints_.push_back('\n');
        else if (codePoint == '\t') codePoints_.push_back(' ');
        else codePoints_.push_back(atlas_->Resolve(codePoint));
    }
}

// Greedy: a line takes characters while they fit; it breaks at the last run of spaces, whose
// width it drops, or between characters when a single word is wider than the wrap width.
void TextLayout::BreakParagraph(uint32_t begin, uint32_t end, float wrapWidth) {
    const bool wrap      = wrapWidth > 0.0f;
    uint32_t   lineStart = begin;
    uint32_t   previous  = 0;
    uint32_t   runStart  = noRun;
    float      pen       = 0.0f;
    float      runPen    = 0.0f;
    for (uint32_t i = begin; i < end;) {
        const uint32_t codePoint = codePoints_[i];
        const float    step      = atlas_->Advance(previous, codePoint);
        if (codePoint == ' ') {
            if (previous != ' ') {
                runStart = i;
                runPen   = pen;
            }
        } else if (wrap && i > lineStart && pen + step > wrapWidth) {
            // A run that opens the line has no word before it, and breaking there would add an
            // empty line.
            if (runStart != noRun && runStart > lineStart) {
                AddLine(lineStart, runStart, runPen);
                i = runStart;
                while (i < end && codePoints_[i] == ' ') ++i;
            } else {
                AddLine(lineStart, i, pen);
            }
            lineStart = i;
            // Place also starts each line with no previous glyph, so no kerning reaches across a
            // break.
            previous  = 0;
            runStart  = noRun;
            pen       = 0.0f;
            continue;
        }
        pen += step;
        previous = codePoint;
        ++i;
    }
    // When wrapping, spaces ending the paragraph stay in the line's range but not in its width, so
    // they don't shift aligned text.
    const bool trailingRun = wrap && previous == ' ' && runStart != noRun;
    AddLine(lineStart, end, trailingRun ? runPen : pen);
}

void TextLayout::AddLine(uint32_t begin, uint32_t end, float width) { lines_.push_back({begin, end, width}); }

}  // namespace engine
