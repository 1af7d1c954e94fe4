#pragma once

#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/Platform.h"
#include "engine/resources/Asset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// A headless GUI: scripted input, an 800 x 600 screen, fresh GUI state per test.
class GuiTest : public ::testing::Test {
protected:
    static constexpr int screenWidth  = 800;
    static constexpr int screenHeight = 600;

    void SetUp() override {
        Gui::Reset();
        Input::Reset();
        Platform::Reset();
        platform().SetScreenSize(screenWidth, screenHeight);
        Input::SetBackend(&script);
    }
    void TearDown() override {
        Gui::Reset();
        Input::Reset();
        Platform::Reset();
    }

    static HeadlessPlatform& platform() { return dynamic_cast<HeadlessPlatform&>(Platform::Get()); }

    // One engine frame as far as the GUI sees it: input, the screens' calls, the draw list.
    const GuiDrawList& Frame(const std::function<void()>& screens) {
        Input::BeginFrame(frame_);
        Gui::BeginFrame();
        screens();
        Gui::EndFrame();
        Input::EndFrame();
        ++frame_;
        return Gui::drawList();
    }

    // Where the input backend has to put the mouse for the GUI to see it at `gui`.
    static glm::vec2 ScreenPoint(glm::vec2 gui) { return {gui.x, static_cast<float>(screenHeight) - gui.y}; }

    long frame() const { return frame_; }

    ScriptedInput script;

private:
    long frame_ = 0;
};

// The box around some vertices of a draw list.
inline Rect Bounds(const std::vector<GuiVertex>& vertices, size_t begin = 0, size_t end = SIZE_MAX) {
    end = std::min(end, vertices.size());
    if (begin >= end) return {};
    glm::vec2 lo = vertices[begin].position, hi = lo;
    for (size_t i = begin; i < end; ++i) {
        lo = glm::min(lo, vertices[i].position);
        hi = glm::max(hi, vertices[i].position);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Quads are four vertices each, in the order they were drawn.
inline Rect QuadBounds(const GuiDrawList& list, size_t quad) { return Bounds(list.vertices, quad * 4, quad * 4 + 4); }
inline size_t QuadCount(const GuiDrawList& list) { return list.vertices.size() / 4; }

inline std::shared_ptr<Texture> SolidTexture(int width, int height, glm::u8vec4 color = glm::u8vec4(255)) {
    auto texture    = std::make_shared<Texture>();
    texture->width  = width;
    texture->height = height;
    for (int i = 0; i < width * height; ++i) texture->pixels.insert(texture->pixels.end(), {color.r, color.g, color.b, color.a});
    return texture;
}

// A style that draws text only, in white, at `size` pixels.
inline GuiStyle TextStyle(int size = Gui::defaultFontSize, TextAnchor alignment = TextAnchor::UpperLeft, bool wrap = false) {
    GuiStyle style;
    style.fontSize         = size;
    style.alignment        = alignment;
    style.wordWrap         = wrap;
    style.normal.textColor = glm::vec4(1.0f);
    return style;
}

}  // namespace engine
