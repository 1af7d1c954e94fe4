/*
 * Loads TrueType data through stb_truetype and turns it into glyph atlases and kerning distances.
 * Loading keeps the raw bytes and looks up a glyph index for each code point from 32 to 255. The
 * first request for a pixel size packs those glyphs into a texture, and the result, or the
 * failure, is remembered with the font. An atlas points back to its font for kerning, which is
 * kept in font units and scaled to pixels on request.
 */
#include "engine/gui/Font.h"

#include <stb/stb_truetype.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

namespace engine {

namespace {

constexpr int firstAtlasSide = 128;
constexpr int maxAtlasSide   = 4096;
constexpr int glyphPadding   = 1;
// Small text is drawn at fractional pen positions and often scaled by the GUI matrix:
// horizontal oversampling keeps it crisp; large glyphs have pixels enough of their own.
constexpr int oversampleBelowSize = 36;

// Starts with opaque white and then overwrites the alpha bytes alone. Coverage byte 5, for
// instance, lands at index 5 * 4 + 3 = 23.
std::shared_ptr<Texture> CoverageTexture(const std::vector<unsigned char>& coverage, int width, int height, int size) {
    auto texture    = std::make_shared<Texture>();
    texture->width  = width;
    texture->height = height;
    texture->pixels.assign(static_cast<size_t>(width) * height * 4, 255);
    for (size_t i = 0; i < coverage.size(); ++i) texture->pixels[i * 4 + 3] = coverage[i];
    texture->revision = 1;
    texture->SetName("FontAtlas" + std::to_string(size));
    return texture;
}

}  // namespace

struct Font::Impl {
    // info points into this buffer, so it must stay unchanged for as long as the font is used.
    std::vector<uint8_t>                               bytes;
    stbtt_fontinfo                                     info{};
    // Indexed by code point minus 32; 0 means the font has no such glyph.
    std::array<int, FontAtlas::glyphCount>             glyphIndex{};
    // Held by pointer, so an atlas handed out keeps its address when further sizes are added.
    std::map<int, std::unique_ptr<FontAtlas>>          atlases;
    std::set<int>                                      failedSizes;
    // Kerning in font units by pair, filled a row (one left glyph) at a time on first use:
    // looking pairs up in the font's tables for every glyph of every frame costs more than the rest of the layout.
    mutable std::vector<int16_t>                       kerning;
    // Needed beside the table because 0 is also a valid kerning value and cannot mark a row as
    // unfilled.
    mutable std::array<bool, FontAtlas::glyphCount>    kerningRowReady{};

    bool Init() {
        // Index 0 takes the first font of a collection; a negative offset means the data is no
        // font.
        const int offset = stbtt_GetFontOffsetForIndex(bytes.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&info, bytes.data(), offset)) return false;
        for (uint32_t i = 0; i < FontAtlas::glyphCount; ++i)
            glyphIndex[i] = stbtt_FindGlyphIndex(&info, static_cast<int>(FontAtlas::firstCodePoint + i));
        // 224 by 224 entries, 50176 in all, zeroed so that pairs with a missing glyph read as no
        // kerning.
        kerning.assign(FontAtlas::glyphCount * FontAtlas::glyphCount, 0);
        return true;
    }

    // Takes table positions, not code points: 'A' (65) is 33, and its row starts at 33 * 224 =
    // 7392. Needs a successful Init, which sizes the table.
    int KerningUnits(uint32_t left, uint32_t right) const {
        int16_t* row = &kerning[left * FontAtlas::glyphCount];
        if (!kerningRowReady[left]) {
            kerningRowReady[left] = true;
            for (uint32_t i = 0; i < FontAtlas::glyphCount; ++i)
                if (glyphIndex[left] != 0 && glyphIndex[i] != 0)
                    row[i] = static_cast<int16_t>(stbtt_GetGlyphKernAdvance(&info, glyphIndex[left], glyphIndex[i]));
        }
        return row[right];
    }

    // Pixels per font unit: at 16 px, a font of 2048 units per em gives 16 / 2048 = 0.0078125.
    float Scale(int pixelSize) const { return stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize)); }

    // Packs every glyph of the range into the smallest power-of-two atlas that holds them.
    std::unique_ptr<FontAtlas> Build(const Font& font, int pixelSize) const {
        // Size 35 is still oversampled, size 36 no longer.
        const int oversample = pixelSize < oversampleBelowSize ? 2 : 1;
        std::array<stbtt_packedchar, FontAtlas::glyphCount> packed{};
        for (int width = firstAtlasSide, height = firstAtlasSide; height <= maxAtlasSide;) {
            std::vector<unsigned char> coverage(static_cast<size_t>(width) * height, 0);
            stbtt_pack_context context;
            if (!stbtt_PackBegin(&context, coverage.data(), width, height, 0, glyphPadding, nullptr)) return nullptr;
            stbtt_PackSetOversampling(&context, oversample, 1);
            // STBTT_POINT_SIZE makes the size an em size, matching Scale. A plain positive size
            // would mean the height from ascent to descent, and glyphs would disagree with the
            // metrics and kerning.
            const int fitted = stbtt_PackFontRange(&context, bytes.data(), 0, STBTT_POINT_SIZE(static_cast<float>(pixelSize)),
                                                   FontAtlas::firstCodePoint, FontAtlas::glyphCount, packed.data());
            stbtt_PackEnd(&context);
            if (fitted) return MakeAtlas(font, pixelSize, packed.data(), CoverageTexture(coverage, width, height, pixelSize));
            // Doubles one side at a time, so the area grows twofold per try: 128x128, 256x128,
            // 256x256.
            if (width == height) width *= 2;
            else height *= 2;
        }
        return nullptr;
    }

    std::unique_ptr<FontAtlas> MakeAtlas(const Font& font, int pixelSize, const stbtt_packedchar* packed,
                                         std::shared_ptr<Texture> texture) const {
        auto atlas       = std::make_unique<FontAtlas>();
        // A plain pointer will do, because the font owns the atlas and so outlives it.
        atlas->font_     = &font;
        atlas->pixelSize = pixelSize;
        int ascent = 0, descent = 0, lineGap = 0;
        stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
        const float scale = Scale(pixelSize);
        atlas->ascent     = ascent * scale;
        atlas->descent    = descent * scale;
        atlas->lineGap    = lineGap * scale;
        for (uint32_t i = 0; i < FontAtlas::glyphCount; ++i) {
            // The pen restarts at 0 for each glyph, so the quad comes out relative to the pen and
            // penX ends up as the advance.
            float              penX = 0.0f, penY = 0.0f;
            stbtt_aligned_quad quad;
            // The final 0 turns off snapping to whole pixels, which would spoil fractional pen
            // positions.
            stbtt_GetPackedQuad(packed, texture->width, texture->height, static_cast<int>(i), &penX, &penY, &quad, 0);
            atlas->glyphs_[i]  = FontGlyph{{quad.x0, quad.y0}, {quad.x1, quad.y1}, {quad.s0, quad.t0}, {quad.s1, quad.t1}, penX};
            // The packed array has an entry for missing glyphs too, so their absence is noted here
            // for Resolve.
            atlas->present_[i] = glyphIndex[i] != 0;
        }
        atlas->texture = std::move(texture);
        return atlas;
    }
};

// The range tests come first because they guard the present_ index. The fallback lies inside the
// range, so Glyph can index with whatever this returns.
uint32_t FontAtlas::Resolve(uint32_t codePoint) const {
    if (codePoint < firstCodePoint || codePoint > lastCodePoint || !present_[codePoint - firstCodePoint]) return fallback;
    return codePoint;
}

// An atlas that no font built has a null font_ and reports no kerning.
float FontAtlas::Kerning(uint32_t previous, uint32_t codePoint) const {
    return previous != 0 && font_ != nullptr ? font_->Kerning(previous, codePoint, pixelSize) : 0.0f;
}

Font::Font() : impl_(std::make_unique<Impl>()) {}

Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::shared_ptr<Font> font = FromBytes(std::move(bytes));
    // The file name without folder or extension: "Fonts/DejaVuSans.ttf" becomes "DejaVuSans".
    if (font) font->SetName(std::filesystem::path(path).stem().string());
    return font;
}

std::shared_ptr<Font> Font::FromBytes(std::vector<uint8_t> bytes) {
    if (bytes.empty()) return nullptr;
    auto font          = std::make_shared<Font>();
    // The bytes must be in their final place before Init, which points info at them.
    font->impl_->bytes = std::move(bytes);
    return font->impl_->Init() ? font : nullptr;
}

// Looks in the finished atlases, then in the known failures, and packs only if the size is in
// neither. Sizes 0 and 513 are turned away before that.
const FontAtlas* Font::Atlas(int pixelSize) {
    if (pixelSize < 1 || pixelSize > maxPixelSize || impl_->bytes.empty()) return nullptr;
    if (const auto found = impl_->atlases.find(pixelSize); found != impl_->atlases.end()) return found->second.get();
    if (impl_->failedSizes.count(pixelSize)) return nullptr;  // don't retry the packing every frame
    std::unique_ptr<FontAtlas> atlas = impl_->Build(*this, pixelSize);
    if (!atlas) {
        impl_->failedSizes.insert(pixelSize);
        return nullptr;
    }
    return impl_->atlases.emplace(pixelSize, std::move(atlas)).first->second.get();
}

float Font::Kerning(uint32_t left, uint32_t right, int pixelSize) const {
    const auto inRange = [](uint32_t codePoint) {
        return codePoint >= FontAtlas::firstCodePoint && codePoint <= FontAtlas::lastCodePoint;
    };
    // A font made by the bare constructor has no bytes and an unsized kerning table, so it must
    // stop here.
    if (!inRange(left) || !inRange(right) || impl_->bytes.empty()) return 0.0f;
    const int units = impl_->KerningUnits(left - FontAtlas::firstCodePoint, right - FontAtlas::firstCodePoint);
    // -128 units at 16 px in a font of 2048 units per em come to -1 pixel.
    return units != 0 ? units * impl_->Scale(pixelSize) : 0.0f;
}

int Font::atlasCount() const { return static_cast<int>(impl_->atlases.size()); }

}  // namespace engine
