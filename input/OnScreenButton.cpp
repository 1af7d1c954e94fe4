/*
 * Computes button rectangles in GUI pixels, tests touches against them and draws the buttons.
 * Nothing is kept between calls: sizes come from the current screen, so callers that ask again
 * after a resize get the new layout.
 */
#include "input/OnScreenButton.h"

#include "engine/gui/Gui.h"
#include "engine/platform/Platform.h"
#include "game/STATE.h"
#include "input/MicroTouch.h"
#include "presentation/OurStyles.h"

#include <algorithm>

namespace {
constexpr int       captionFontSize = 12;
constexpr glm::vec4 kPressedGraphics{0.55f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kPressedText{0.9f, 1.0f, 1.0f, 1.0f};
}

float OnScreenButton::ScreenW() { return static_cast<float>(engine::Platform::Get().ScreenWidth()); }
float OnScreenButton::ScreenH() { return static_cast<float>(engine::Platform::Get().ScreenHeight()); }
float OnScreenButton::M() { return std::min(ScreenW(), ScreenH()); }
float OnScreenButton::Side() { return ButtonFraction * M(); }

engine::Rect OnScreenButton::BottomSquare(float x) { return {x, ScreenH() - Side(), Side(), Side()}; }

engine::Rect OnScreenButton::TouchColumn(const engine::Rect& drawn) {
    // Only the left edge and width of the drawn rectangle are used. On a 1920 by 1080 screen the
    // button is 270 square with its top at 810, and its column is 432 tall with its top at 648.
    const float height = TouchHeightFraction * M();
    return {drawn.x, ScreenH() - height, drawn.width, height};
}

bool OnScreenButton::AnyInside(const std::vector<MicroTouch>& touches, const engine::Rect& area) {
    // Touches have y up and the area has y down, so each is converted first.
    return std::any_of(touches.begin(), touches.end(), [&](const MicroTouch& t) { return area.Contains(t.GuiPoint()); });
}

bool OnScreenButton::AnyInside(const std::vector<glm::vec2>& guiPoints, const engine::Rect& area) {
    return std::any_of(guiPoints.begin(), guiPoints.end(), [&](glm::vec2 p) { return area.Contains(p); });
}

void OnScreenButton::Draw(const engine::Rect& drawn, const std::shared_ptr<engine::Texture>& texture,
                          const std::string& caption, bool pressed) {
    engine::Rect shown = drawn;
    if (pressed) {
        // A 270 pixel button shrinks by 10.8 on each side to 248.4.
        const float inset = PressedInset * std::min(drawn.width, drawn.height);
        shown = {drawn.x + inset, drawn.y + inset, drawn.width - 2.0f * inset, drawn.height - 2.0f * inset};
    }
    engine::Gui::SetColor(pressed ? kPressedGraphics : STATE::uibuttonColorGraphics);
    engine::Gui::DrawTexture(shown, texture);
    engine::Gui::SetColor(pressed ? kPressedText : STATE::uibuttonColorText);
    engine::Gui::Label(shown, caption, &OurStyles::LABELCJ(captionFontSize));
    // The colour outlasts this call, so white is restored to keep later drawing untinted.
    engine::Gui::SetColor(glm::vec4(1.0f));
}
