// A built UI canvas costs no allocation per frame: layout checks, events and drawing reuse their buffers.
#include "AllocationCounter.h"

#include "engine/core/World.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "fixture/EngineFixture.h"

namespace {

using namespace engine::ui;

using UISteadyFrameTest = EngineTest;

TEST_F(UISteadyFrameTest, ASteadyCanvasUnderAStillPointerAllocatesNothing) {
    // The cast to a reference throws if the platform is not the headless one. The height of 600 is
    // used again for the pointer below.
    dynamic_cast<engine::HeadlessPlatform&>(engine::Platform::Get()).SetScreenSize(800, 600);
    engine::Object* canvas = engine::CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    for (int i = 0; i < 25; ++i) {
        engine::Object* button = engine::CreateObject("button");
        button->SetParent(canvas, false);
        RectTransform& rt  = RectTransform::Of(*button);
        rt.anchorMin = rt.anchorMax = rt.pivot = glm::vec2(0.0f);
        // Five columns by five rows: button 7 is in column 2, row 1, at (320, 80).
        rt.anchoredPosition = {20.0f + 150.0f * static_cast<float>(i % 5), 20.0f + 60.0f * static_cast<float>(i / 5)};
        rt.sizeDelta        = {140, 50};
        button->AddComponent<Image>();
        button->AddComponent<Button>();
        engine::Object* label = engine::CreateObject("label");
        label->SetParent(button, false);
        RectTransform::Of(*label).Stretch();
        label->AddComponent<Text>()->SetText("Button " + std::to_string(i));
    }
    // Button 0 covers x 20 to 160 and y 20 to 70, so its centre is (90, 45). The pointer's y
    // counts from the opposite edge, hence 600 - 45.
    input_.SetMouse(0, {90.0f, 600.0f - 45.0f});  // resting on the first button
    // Layout, the pointer's arrival on the button and first-time buffers are dealt with here, so
    // the 120 counted frames are steady.
    RunFrames(5);
    const size_t before = alloc_count::Allocations();
    RunFrames(120);
    EXPECT_EQ(alloc_count::Allocations() - before, 0u);
}

}  // namespace
