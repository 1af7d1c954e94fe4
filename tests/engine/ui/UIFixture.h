#pragma once

#include "engine/core/Object.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "fixture/EngineFixture.h"

#include <string>

namespace engine::ui {

// A headless engine with an 800 x 600 screen, and builders for canvases and their elements.
// Places are given in canvas units from the parent's top left, as a builder writes them.
class UITest : public EngineTest {
protected:
    static constexpr int screenWidth  = 800;
    static constexpr int screenHeight = 600;

    void SetUp() override {
        EngineTest::SetUp();
        SetScreen(screenWidth, screenHeight);
    }

    static void SetScreen(int width, int height) {
        dynamic_cast<HeadlessPlatform&>(Platform::Get()).SetScreenSize(width, height);
    }
    static glm::vec2 screen() {
        return {static_cast<float>(Platform::Get().ScreenWidth()), static_cast<float>(Platform::Get().ScreenHeight())};
    }

    static Object* MakeCanvas(const std::string& name = "Canvas", int sortOrder = 0) {
        Object* object = CreateObject(name);
        object->AddComponent<Canvas>()->sortOrder = sortOrder;
        return object;
    }

    // A child at a fixed place: anchors and pivot at the top left.
    static RectTransform& Child(Object* parent, const std::string& name, const Rect& place) {
        Object* object = CreateObject(name);
        object->SetParent(parent, false);
        RectTransform& rt  = RectTransform::Of(*object);
        rt.anchorMin       = rt.anchorMax = rt.pivot = glm::vec2(0.0f);
        rt.anchoredPosition = place.position();
        rt.sizeDelta        = place.size();
        return rt;
    }

    static Image* MakeImage(Object* parent, const std::string& name, const Rect& place) {
        return Child(parent, name, place).GetObject()->AddComponent<Image>();
    }

    static Button* MakeButton(Object* parent, const std::string& name, const Rect& place) {
        Object* object = MakeImage(parent, name, place)->GetObject();
        return object->AddComponent<Button>();
    }

    static Text* MakeText(Object* parent, const std::string& name, const Rect& place, const std::string& text) {
        Text* label = Child(parent, name, place).GetObject()->AddComponent<Text>();
        label->SetText(text);
        return label;
    }

    // The mouse, in screen pixels with the top-left origin, from the next frame on.
    void MouseAt(glm::vec2 at, long frame = -1) {
        input_.SetMouse(frame < 0 ? NextFrame() : frame, {at.x, screen().y - at.y});
    }
    // Moves there, presses for a frame and lets go: three frames.
    void Click(glm::vec2 at) {
        MouseAt(at);
        input_.Press(NextFrame() + 1, KeyCode::Mouse0);
        RunFrames(3);
    }
    // A touch in the input's convention (bottom-left origin) from a top-left point.
    Touch TouchAt(int finger, TouchPhase phase, glm::vec2 at) const { return {finger, phase, {at.x, screen().y - at.y}}; }
};

}  // namespace engine::ui
