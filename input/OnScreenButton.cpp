/*
 * Screen sizes are asked of the platform on every call, so rectangles follow a resize or rotation
 * without any cached layout. A button passes its drawn square to TouchColumn for the larger hit
 * area, then tests pointers against that area with AnyInside. All rectangles are in GUI pixels,
 * with y growing downwards.
 */
#include "input/OnScreenButton.h"

#include "engine/gui/Gui.h"
#include "engine/platform/Platform.h"
#include "game/STATE.h"
#include "input/MicroTouch.h"
#include "presentation/OurStyles.h"

#include <algorithm>

namespace {
constexpr int captionFontSize = 12;
}

float OnScreenButton::ScreenW() { return static_cast<float>(engine::Platform::Get().ScreenWidth()); }
float OnScreenButton::ScreenH() { return static_cast<float>(engine::Platform::Get().ScreenHeight()); }
float OnScreenButton::M() { return std::min(ScreenW(), ScreenH()); }
float OnScreenButton::Side() { return ButtonFraction * M(); }

engine::Rect OnScreenButton::BottomSquare(float x) { return {x, ScreenH() - Side(), Side(), Side()}; }

engine::Rect OnScreenButton::TouchColumn(const engine::Rect& drawn) {
    // On a 1000 by 600 screen the drawn square starts at y 450, while this column is 240 tall and
    // starts at 360.
    const float height = TouchHeightFraction * M();
    return {drawn.x, ScreenH() - height, drawn.width, height};
}

bool OnScreenButton::AnyInside(const std::vector<MicroTouch>& touches, const engine::Rect& area) {
    // Touches are stored with y up, so each is converted before the test; the other overload
    // expects GUI points already.
    return std::any_of(touches.begin(), touches.end(), [&](const MicroTouch& t) { return area.Contains(t.GuiPoint()); });
}

bool OnScreenButton::AnyInside(const std::vector<glm::vec2>& guiPoints, const engine::Rect& area) {
    return std::any_of(guiPoints.begin(), guiPoints.end(), [&](glm::vec2 p) { return area.Contains(p); });
}

void OnScreenButton::Draw(const engine::Rect& drawn, const std::shared_ptr<engine::Texture>& texture,
                          const std::string& caption) {
    engine::Gui::SetColor(STATE::uibuttonColorGraphics);
    engine::Gui::DrawTexture(drawn, texture);
    // The text tint is still set on return, so later drawing must choose its own colour.
    engine::Gui::SetColor(STATE::uibuttonColorText);
    engine::Gui::Label(drawn, caption, &OurStyles::LABELCJ(captionFontSize));
}
