/*
 * Builds GUI styles on request and keeps them in per-context caches, one map for each kind of
 * style, keyed by nominal font size. A style getter passes its map and a build function to the
 * shared cache lookup, which builds only on a miss; building goes through the common font-size
 * step, which reads the screen width and the player's text scale. Neither of those is part of the
 * key, so a change in either shows only after the caches are reset.
 */
#include "presentation/OurStyles.h"

#include "settings/Accessibility.h"

#include "engine/gui/Font.h"
#include "engine/resources/Asset.h"
#include "engine/resources/Resources.h"
#include "presentation/MR.h"

#include <algorithm>
#include <cmath>

StyleCaches& StyleCaches::Get() { return engine::Context::Current().Get<StyleCaches>(); }

using engine::GuiStyle;
using engine::TextAnchor;


// On a landscape screen the width is derived from the height through the panel's aspect, so text
// follows the panel and not the full window.
float OurStyles::NominalScreenWidth() {
    return MR::ScreenHeight() < MR::ScreenWidth() ? MR::ScreenHeight() * MR::PANELASPECT : MR::ScreenWidth();
}

std::shared_ptr<engine::Font> OurStyles::Font() { return engine::Resources::Load<engine::Font>(s_Font); }

// Overwrites the alignment, so callers wanting another must set it afterwards; a font already
// present is kept. At a width of 640 and a text scale of 1.5, size 24 gives a base of 48, a
// fontSize of 72 and a minFontSize of 48; at scale 1 the minimum is 0.
void OurStyles::DoFontSizeCalculation(GuiStyle& style, int size) {
    if (!style.font) style.font = Font();
    style.alignment = TextAnchor::MiddleCenter;
    const float base = NominalScreenWidth() * static_cast<float>(size) / nominalWidth;
    // The player's text size: larger where the element has room, never smaller than the plain size.
    style.fontSize    = static_cast<int>(base * Accessibility::TextScale());
    style.minFontSize = style.fontSize > static_cast<int>(base) ? static_cast<int>(base) : 0;
}

// At a text scale of 1.5, 24 becomes 16, which the font-size step scales back up to 24. Rounding
// can leave a small difference, and the result is at least 1.
int OurStyles::Unscaled(int size) {
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(size) / Accessibility::TextScale())));
}

// Destroys the cached styles, so references obtained earlier from the getters must not be used
// after this.
void OurStyles::Reset() { StyleCaches::Get() = StyleCaches{}; }

std::shared_ptr<engine::GuiSkin> OurStyles::SKINFINE() {
    // A null result is not remembered as a failure: the next call tries the load again.
    if (!_SKINFINE) _SKINFINE = engine::Resources::Load<engine::GuiSkin>(s_SkinFine);
    return _SKINFINE;
}

// The returned reference stays valid while other sizes are added, since map nodes don't move. The
// builder is a plain function pointer, so the lambdas passed in cannot capture and take the size
// as their argument.
const GuiStyle& OurStyles::Cached(StyleCache& cache, int size, GuiStyle (*build)(int)) {
    auto found = cache.find(size);
    if (found == cache.end()) found = cache.emplace(size, build(size)).first;
    return found->second;
}

GuiStyle OurStyles::MakeLabel(int size, TextAnchor alignment, bool wordWrap) {
    GuiStyle style;
    DoFontSizeCalculation(style, size);
    style.alignment        = alignment;
    style.wordWrap         = wordWrap;
    style.normal.textColor = glm::vec4(1.0f);
    return style;
}

GuiStyle OurStyles::MakeRoundedButton(int size, const char* normal, const char* active) {
    GuiStyle style;
    DoFontSizeCalculation(style, size);
    style.normal.textColor  = colorButtonNormal;
    style.hover.textColor   = colorButtonHover;
    style.active.textColor  = colorButtonActive;
    style.normal.background = engine::Resources::Load<engine::Texture>(normal);
    // Hover shares the normal picture, and its text colour equals the normal one, so only a press
    // changes the look.
    style.hover.background  = style.normal.background;
    style.active.background = engine::Resources::Load<engine::Texture>(active);
    return style;
}

const GuiStyle& OurStyles::Button4x1(int size) {
    return Cached(_buttonstyles, size, [](int s) { return MakeRoundedButton(s, s_Button4x1Normal, s_Button4x1Active); });
}

const GuiStyle& OurStyles::Button1x1(int size) {
    return Cached(_button1x1styles, size, [](int s) { return MakeRoundedButton(s, s_Button1x1Normal, s_Button1x1Active); });
}

const GuiStyle& OurStyles::ButtonInvisible(int size) {
    return Cached(_buttoninvisiblestyles, size, [](int s) {
        GuiStyle style;
        DoFontSizeCalculation(style, s);
        style.normal.textColor = colorButtonNormal;
        return style;
    });
}

const GuiStyle& OurStyles::BUTTONFINE(int size) {
    return Cached(_BUTTONFINE, size, [](int s) {
        const std::shared_ptr<engine::GuiSkin> skin = SKINFINE();
        // Works on a copy, leaving the shared skin unchanged.
        GuiStyle style = skin ? skin->button : GuiStyle();
        // Must precede the size calculation, which would otherwise fill the empty font with the
        // default face.
        if (skin && !style.font) style.font = skin->font;
        DoFontSizeCalculation(style, s);
        style.normal.textColor = glm::vec4(1.0f);
        return style;
    });
}

const GuiStyle& OurStyles::LABELRJ(int size) {
    // The one label style here that doesn't wrap.
    return Cached(_labelrjstyles, size, [](int s) { return MakeLabel(s, TextAnchor::MiddleRight, false); });
}

const GuiStyle& OurStyles::LABELCJ(int size) {
    return Cached(_labelcjstyles, size, [](int s) { return MakeLabel(s, TextAnchor::MiddleCenter, true); });
}

const GuiStyle& OurStyles::LABELLJ(int size) {
    return Cached(_labelljstyles, size, [](int s) { return MakeLabel(s, TextAnchor::MiddleLeft, true); });
}

const GuiStyle& OurStyles::LABELULX(int size) {
    return Cached(_labelulxstyles, size, [](int s) { return MakeLabel(s, TextAnchor::UpperLeft, true); });
}

const GuiStyle& OurStyles::LABELURX(int size) {
    return Cached(_labelurxstyles, size, [](int s) { return MakeLabel(s, TextAnchor::UpperRight, true); });
}

const GuiStyle& OurStyles::CENTERWRAP(int size) {
    return Cached(_CENTERWRAP, size, [](int s) { return MakeLabel(s, TextAnchor::MiddleCenter, true); });
}
