/*
 * Draws game-pad pictures chosen by index, at a size taken from the screen. GuiControllerButton
 * joins GetRect and GetTexture; loaded textures stay in the current context's ControlGlyphs, so
 * another context loads its own.
 */
#include "presentation/CTRLR.h"

#include "engine/log/Log.h"

#include "engine/gui/Gui.h"
#include "engine/resources/Asset.h"
#include "engine/resources/Resources.h"
#include "presentation/MR.h"

#include <string>

ControlGlyphs& ControlGlyphs::Get() { return engine::Context::Current().Get<ControlGlyphs>(); }


engine::Rect CTRLR::GetRect(glm::vec2 pos, int glyph) {
    // With MR::MINAXIS() at 1000, a single glyph is 50 wide and a combined one 80.
    const float side = MR::MINAXIS() * SIZE * (IsCombined(glyph) ? LARGER : 1.0f);
    return {pos.x - side * 0.5f, pos.y - side * 0.5f, side, side};
}

std::shared_ptr<engine::Texture> CTRLR::GetTexture(int glyph) {
    ENGINE_ASSERT("glyphs", glyph >= 0 && glyph < GlyphCount);  // a glyph of the table
    if (glyph < 0 || glyph >= GlyphCount) return nullptr;       // without asserts: no picture
    std::shared_ptr<engine::Texture>& slot = cache_()[static_cast<size_t>(glyph)];
    // A failed load leaves the slot null, so the next call tries again.
    if (!slot) slot = engine::Resources::Load<engine::Texture>(std::string(s_Folder) + s_Files[static_cast<size_t>(glyph)]);
    return slot;
}

void CTRLR::GuiControllerButton(glm::vec2 pos, int glyph) {
    engine::Gui::SetColor(glm::vec4(1.0f));
    engine::Gui::DrawTexture(GetRect(pos, glyph), GetTexture(glyph));
}

