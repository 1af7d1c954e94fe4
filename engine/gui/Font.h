#pragma once

#include "engine/resources/Asset.h"

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Font;

// One glyph of an atlas, placed relative to the pen on the baseline (pixels, y downward).
struct FontGlyph {
    glm::vec2 quadMin{0.0f};
    glm::vec2 quadMax{0.0f};
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
    float     advance = 0.0f;

    bool visible() const { return quadMax.x > quadMin.x && quadMax.y > quadMin.y; }
};

// The glyphs of one pixel size, packed into one texture whose alpha is the coverage (RGB white).
class FontAtlas {
public:
    static constexpr uint32_t firstCodePoint = 32;
    static constexpr uint32_t lastCodePoint  = 255;
    static constexpr uint32_t fallback       = '?';
    static constexpr uint32_t glyphCount     = lastCodePoint - firstCodePoint + 1;

    int                      pixelSize = 0;
    float                    ascent    = 0.0f;  // pixels above the baseline
    float                    descent   = 0.0f;  // pixels below the baseline, negative
    float                    lineGap   = 0.0f;
    std::shared_ptr<Texture> texture;

    float            lineHeight() const { return ascent - descent + lineGap; }
    // A code point this atlas can draw: itself when the font has it, else the fallback.
    uint32_t         Resolve(uint32_t codePoint) const;
    const FontGlyph& Glyph(uint32_t codePoint) const { return glyphs_[Resolve(codePoint) - firstCodePoint]; }
    // Kerning moves a glyph against the one before it (`previous` 0: none, as at a line start).
    float            Kerning(uint32_t previous, uint32_t codePoint) const;
    float            Advance(uint32_t previous, uint32_t codePoint) const {
        return Glyph(codePoint).advance + Kerning(previous, codePoint);
    }

private:
    friend class Font;
    const Font*                           font_ = nullptr;
    std::array<FontGlyph, glyphCount>     glyphs_{};
    std::array<bool, glyphCount>          present_{};
};

// A TrueType font. Atlases are built per pixel size on first use and kept with the font.
// Sizes are em sizes, as in CSS: a 16 px font has its em square 16 px tall.
class Font : public Asset {
public:
    static constexpr int maxPixelSize = 512;

    static std::shared_ptr<Font> Load(const std::string& path);         // null when unreadable or no font
    static std::shared_ptr<Font> FromBytes(std::vector<uint8_t> bytes);  // null when no font

    Font();
    ~Font() override;

    const FontAtlas* Atlas(int pixelSize);  // null for a size out of 1..maxPixelSize or when packing fails
    float            Kerning(uint32_t left, uint32_t right, int pixelSize) const;  // pixels
    int              atlasCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
