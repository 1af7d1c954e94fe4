/*
 * Lays out a string at its on-screen pixel size, turns it into glyph quads, and maps between code
 * point indices and positions for a caret. LayOut picks the font size and leaves its result in a
 * layout shared by the whole context; Place then aligns that block in a box of pixels, and PenAt
 * or the glyph loop walks along a line. Drawing, CaretRect and IndexAt each run this sequence
 * afresh, because another text may have overwritten the shared layout. Setters mark the mesh
 * dirty, while changes to the public fields are noticed by PollChanges.
 */
#include "engine/ui/Text.h"
#include "engine/context/Context.h"

#include "engine/gui/Font.h"
#include "engine/gui/Gui.h"
#include "engine/gui/TextLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIMesh.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

// Scratch space reused by every text in the context. Its lines and code points are valid until the
// next LayOut or PreferredSize call on any text, so finish reading them before making one.
TextLayout& SharedLayout() {
    struct Slot {
        TextLayout layout;
    };
    return Context::Current().Get<Slot>().layout;
}

std::function<float()>& SizeScaleSource() {
    struct Slot {
        std::function<float()> source;
    };
    return Context::Current().Get<Slot>().source;
}

constexpr float kSizeScaleStep = 0.125f;  // a text too big for its rect tries the next size down

// Halves go up on both sides of zero (2.5 to 3, -0.5 to 0), so positions a whole pixel apart stay
// a whole pixel apart; std::round would send -0.5 to -1.
float Snap(float v) { return std::floor(v + 0.5f); }

// The length of the transformed x axis, so a rotation does not change it. A different scale on y
// is not reflected.
float PixelScale(const glm::mat3& toScreen) { return glm::length(glm::vec2(toScreen[0])); }

// Exact comparisons: any rotation, shear or mirroring makes the text take the local-space path
// instead of being placed on whole screen pixels.
bool AxisAligned(const glm::mat3& m) { return m[0][1] == 0.0f && m[1][0] == 0.0f && m[0][0] > 0.0f && m[1][1] > 0.0f; }

// The laid-out text placed in a box of screen-sized pixels: where each visible line starts.
struct Placement {
    Rect  box;        // pixels; origin on a whole screen pixel when the rect is axis-aligned
    float scale;      // pixels per local unit
    bool  onScreen;   // box is in screen pixels (else in the rect's local space, scaled)
    size_t lineCount; // lines that are drawn
    float top;        // of the first drawn line
    float lineHeight;

    float LineStart(const TextLayout::Line& line, TextAnchor anchor) const {
        return Snap(box.x + (box.width - line.width) * AnchorFraction(anchor).x);
    }
};

}  // namespace

void Text::SetText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    SetVerticesDirty();
}

void Text::SetSizeScaleSource(std::function<float()> source) { SizeScaleSource() = std::move(source); }

float Text::SizeScale() {
    const std::function<float()>& source = SizeScaleSource();
    // A source returning less than 1 is raised to 1, so the setting can enlarge text but not
    // shrink it.
    return source ? std::max(1.0f, source()) : 1.0f;
}

Text::Fields Text::fields() const {
    return {font.get(), fontSize, alignment, horizontalOverflow, verticalOverflow, SizeScale()};
}

bool Text::PollChanges() {
    // The size scale is part of the snapshot, so a new value from the source counts as a change
    // even though no field of this text was touched. The snapshot is replaced at once, so each
    // change is reported a single time.
    const Fields now = fields();
    if (now == polled_) return false;
    polled_ = now;
    return true;
}

void Text::SetCaret(int caret, int selectionAnchor, glm::vec4 caretColor, glm::vec4 selectionColor) {
    // Setting the same caret again leaves the mesh alone, so a caller may repeat the call without
    // causing a rebuild.
    if (caret == caret_ && selectionAnchor == selectionAnchor_ && caretColor == caretColor_ && selectionColor == selectionColor_)
        return;
    caret_           = caret;
    selectionAnchor_ = selectionAnchor;
    caretColor_      = caretColor;
    selectionColor_  = selectionColor;
    SetVerticesDirty();
}

const FontAtlas* Text::LayOut(float& pixelScale) const {
    std::shared_ptr<Font> face = font ? font : Gui::DefaultFont();
    if (!face || fontSize <= 0) return nullptr;
    const RectTransform& rt = rectTransform();
    // The lower bound keeps the scale usable as a divisor in ToLocal and PopulateMesh when the
    // transform collapses to zero.
    pixelScale              = std::max(PixelScale(rt.localToScreen()), 1e-3f);
    const glm::vec2 box     = glm::vec2(rt.rect().width, rt.rect().height) * pixelScale;
    // A wrap width of 0 means no wrapping, so a wrapping text in a rect of no width is given 1
    // pixel instead.
    const float wrap = horizontalOverflow == HorizontalWrapMode::Wrap ? std::max(box.x, 1.0f) : 0.0f;
    TextLayout& layout = SharedLayout();
    // Tries sizes from the largest down. A size scale of 1.3 gives 1.3, 1.175, 1.05 and then 1,
    // which is accepted without a fit test, so the loop ends there at the latest.
    for (float grow = SizeScale();; grow = std::max(1.0f, grow - kSizeScaleStep)) {
        const float wanted = static_cast<float>(fontSize) * pixelScale * grow;
        // A fontSize of 16 at 1.5 pixels per unit and a grow of 1.25 asks for a 30 pixel atlas.
        const int size = std::clamp(static_cast<int>(std::lround(wanted)), 1, Font::maxPixelSize);
        const FontAtlas* atlas = face->Atlas(size);
        if (atlas == nullptr) return nullptr;
        layout.Layout(text_, *atlas, wrap);
        if (grow <= 1.0f) return atlas;
        const auto& lines = layout.lines();
        // Three lines of 20 pixels need 60 and fail in a box 50 high. Text that wraps and may
        // overflow vertically fails neither test, so it keeps the first size tried.
        const bool tall = verticalOverflow == VerticalWrapMode::Truncate &&
                          static_cast<float>(lines.size()) * atlas->lineHeight() > box.y + 1e-3f;
        const bool wide = horizontalOverflow == HorizontalWrapMode::Overflow &&
                          std::any_of(lines.begin(), lines.end(), [&box](const TextLayout::Line& l) { return l.width > box.x + 1e-3f; });
        if (!tall && !wide) return atlas;
    }
}

namespace {

Placement Place(const TextLayout& layout, const FontAtlas& atlas, const RectTransform& rt, float scale, TextAnchor anchor,
                bool truncate) {
    Placement p{};
    const Rect rect = rt.rect();
    p.scale         = scale;
    p.onScreen      = AxisAligned(rt.localToScreen());
    // Rounding the origin puts the box on whole pixels, so glyphs do not shift by fractions as the
    // rect moves. Off the axis-aligned path the box starts at 0 and ToLocal adds the rect's
    // position back.
    const glm::vec2 origin = p.onScreen ? glm::round(glm::vec2(rt.localToScreen() * glm::vec3(rect.position(), 1.0f)))
                                        : glm::vec2(0.0f);
    p.box        = {origin.x, origin.y, rect.width * scale, rect.height * scale};
    p.lineHeight = atlas.lineHeight();
    p.lineCount  = layout.lines().size();
    if (truncate && p.lineHeight > 0.0f)
        p.lineCount = std::min(p.lineCount, static_cast<size_t>(std::floor(p.box.height / p.lineHeight + 1e-3f)));
    const float blockHeight = static_cast<float>(p.lineCount) * p.lineHeight;
    // Aligns the block of counted lines, not the full text. Two 20 pixel lines in a box 100 high
    // with a fraction of 0.5 start 30 below its top. A block taller than the box gives a negative
    // offset and reaches above it.
    p.top = p.box.y + (p.box.height - blockHeight) * AnchorFraction(anchor).y;
    return p;
}

// Back from the placement's pixels to the rect's local units.
glm::vec2 ToLocal(const Placement& p, const RectTransform& rt, glm::vec2 pixel) {
    if (p.onScreen) return rt.ScreenToLocal(pixel);
    return rt.rect().position() + pixel / p.scale;
}

// The pen position before code point `index` on its line (pixels), and the line's index.
glm::vec2 PenAt(const TextLayout& layout, const FontAtlas& atlas, const Placement& p, TextAnchor anchor, int index,
                size_t& lineIndex) {
    const auto& lines = layout.lines();
    lineIndex         = 0;
    for (size_t k = 0; k < lines.size(); ++k)
        if (static_cast<uint32_t>(index) >= lines[k].begin) lineIndex = k;
    if (lines.empty()) return {p.box.x + p.box.width * AnchorFraction(anchor).x, p.top};
    const TextLayout::Line& line = lines[lineIndex];
    float    pen      = p.LineStart(line, anchor);
    uint32_t previous = 0;
    const auto& cps   = layout.codePoints();
    // Stops at the line's end even if the index lies beyond it. The steps must add up to the
    // kerning and advance that PopulateMesh applies, or the caret drifts away from the glyphs.
    for (uint32_t i = line.begin; i < std::min<uint32_t>(line.end, static_cast<uint32_t>(std::max(index, 0))); ++i) {
        pen += atlas.Advance(previous, cps[i]);
        previous = cps[i];
    }
    return {pen, p.top + static_cast<float>(lineIndex) * p.lineHeight};
}

}  // namespace

glm::vec2 Text::PreferredSize() const {
    std::shared_ptr<Font> face = font ? font : Gui::DefaultFont();
    if (!face || fontSize <= 0) return glm::vec2(0.0f);
    const FontAtlas* atlas = face->Atlas(fontSize);
    if (atlas == nullptr) return glm::vec2(0.0f);
    // Uses fontSize directly, without canvas scale or size scale, so the result is in local units
    // and does not depend on the current rect.
    SharedLayout().Layout(text_, *atlas, 0.0f);
    return SharedLayout().size();
}

Rect Text::CaretRect(int index) const {
    float scale = 1.0f;
    const FontAtlas* atlas = LayOut(scale);
    if (atlas == nullptr) return {};
    const RectTransform& rt = rectTransform();
    const Placement p = Place(SharedLayout(), *atlas, rt, scale, alignment, false);
    size_t          line = 0;
    const glm::vec2 pen  = PenAt(SharedLayout(), *atlas, p, alignment, index, line);
    const glm::vec2 a    = ToLocal(p, rt, pen);
    // The bottom is converted separately from the top so that the height comes out in local units
    // rather than pixels.
    const glm::vec2 b    = ToLocal(p, rt, pen + glm::vec2(0.0f, p.lineHeight));
    return {a.x, a.y, 0.0f, b.y - a.y};
}

int Text::IndexAt(glm::vec2 localPoint) const {
    float scale = 1.0f;
    const FontAtlas* atlas = LayOut(scale);
    if (atlas == nullptr) return 0;
    const RectTransform& rt   = rectTransform();
    const TextLayout&    lay  = SharedLayout();
    const Placement      p    = Place(lay, *atlas, rt, scale, alignment, false);
    const auto&          lines = lay.lines();
    if (lines.empty()) return 0;
    const glm::vec2 pixel = p.onScreen ? glm::vec2(rt.localToScreen() * glm::vec3(localPoint, 1.0f))
                                       : (localPoint - rt.rect().position()) * scale;
    // A point 45 pixels below the top with 20 pixel lines is on row 2. The clamp below sends
    // points above or below the text to the first or last line.
    const float row  = std::floor((pixel.y - p.top) / std::max(p.lineHeight, 1.0f));
    const auto  k    = static_cast<size_t>(std::clamp(row, 0.0f, static_cast<float>(lines.size() - 1)));
    const auto& line = lines[k];
    float    pen      = p.LineStart(line, alignment);
    uint32_t previous = 0;
    for (uint32_t i = line.begin; i < line.end; ++i) {
        const float step = atlas->Advance(previous, lay.codePoints()[i]);
        // The middle of each glyph is the divide: with the pen at 100 and a step of 10, x = 104
        // gives the index before the glyph and x = 106 moves on. Past the last glyph the line's
        // end is returned.
        if (pixel.x < pen + step * 0.5f) return static_cast<int>(i);
        pen += step;
        previous = lay.codePoints()[i];
    }
    return static_cast<int>(line.end);
}

void Text::PopulateMesh(UIMesh& mesh) const {
    float scale = 1.0f;
    const FontAtlas* atlas = LayOut(scale);
    if (atlas == nullptr) return;
    const RectTransform& rt  = rectTransform();
    const TextLayout&    lay = SharedLayout();
    const Placement p = Place(lay, *atlas, rt, scale, alignment, verticalOverflow == VerticalWrapMode::Truncate);
    // Takes rects in placement pixels. Axis-aligned text goes to the mesh as screen pixels, which
    // keeps the snapping; other text is divided back to local units for the transform to apply.
    const auto add = [&](const Rect& pixels, const Rect& uv, glm::vec4 tint) {
        if (p.onScreen) {
            mesh.AddScreenQuad(pixels, uv, tint);
            return;
        }
        const glm::vec2 a = ToLocal(p, rt, pixels.position());
        mesh.AddQuad({a.x, a.y, pixels.width / scale, pixels.height / scale}, uv, tint);
    };
    const bool editing = caret_ >= 0;
    // Added before the glyphs so that the text is drawn over the highlight; the caret comes last,
    // on top of both.
    if (editing && selectionAnchor_ >= 0 && selectionAnchor_ != caret_) {
        mesh.SetTexture(nullptr);
        const int from = std::min(caret_, selectionAnchor_), to = std::max(caret_, selectionAnchor_);
        size_t lineFrom = 0, lineTo = 0;
        const glm::vec2 a = PenAt(lay, *atlas, p, alignment, from, lineFrom);
        const glm::vec2 b = PenAt(lay, *atlas, p, alignment, to, lineTo);
        if (lineFrom == lineTo) add({a.x, a.y, b.x - a.x, p.lineHeight}, {0, 0, 1, 1}, selectionColor_);
    }
    mesh.SetTexture(atlas->texture, true);
    const auto& cps = lay.codePoints();
    for (size_t k = 0; k < p.lineCount; ++k) {
        const TextLayout::Line& line = lay.lines()[k];
        float       pen      = p.LineStart(line, alignment);
        // Snapped per line, because the line height and the vertical alignment can leave fractions
        // that would blur the glyph rows.
        const float baseline = Snap(p.top + static_cast<float>(k) * p.lineHeight + atlas->ascent);
        uint32_t    previous = 0;
        for (uint32_t i = line.begin; i < line.end; ++i) {
            const FontGlyph& glyph = atlas->Glyph(cps[i]);
            // Kerning moves the pen before the glyph is placed and the advance after it. Glyphs
            // with nothing to draw add no quad but still move the pen. Starting previous at 0
            // keeps kerning from pairing across lines.
            pen += atlas->Kerning(previous, cps[i]);
            if (glyph.visible()) {
                const glm::vec2 min = glm::vec2(pen, baseline) + glyph.quadMin;
                const glm::vec2 max = glm::vec2(pen, baseline) + glyph.quadMax;
                add({min.x, min.y, max.x - min.x, max.y - min.y},
                    {glyph.uvMin.x, glyph.uvMin.y, glyph.uvMax.x - glyph.uvMin.x, glyph.uvMax.y - glyph.uvMin.y}, color());
            }
            pen += glyph.advance;
            previous = cps[i];
        }
    }
    if (editing) {
        mesh.SetTexture(nullptr);
        size_t          line = 0;
        const glm::vec2 pen  = PenAt(lay, *atlas, p, alignment, caret_, line);
        // The caret is one local unit wide in whole pixels and at least 1: a scale of 1.5 gives 2,
        // and 0.4 rounds to 0 and is raised to 1.
        add({pen.x, pen.y, std::max(1.0f, Snap(scale)), p.lineHeight}, {0, 0, 1, 1}, caretColor_);
    }
}

}  // namespace engine::ui
