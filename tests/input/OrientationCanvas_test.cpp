#include "engine/ui/UIFixture.h"
#include "input/OrientationStateSelector.h"

#include <string>
#include <vector>

namespace {

class OrientationCanvasTest : public engine::ui::UITest {};

// Two variants of one screen, each a canvas with its own button in the same place; the selector
// is built as a scene builder builds it: configured while inactive, then activated.
TEST_F(OrientationCanvasTest, OnlyTheVariantOfTheCurrentOrientationDrawsAndTakesPresses) {
    std::vector<std::string> clicks;
    engine::Object* wide = MakeCanvas("Landscape");
    engine::Object* tall = MakeCanvas("Portrait");
    MakeButton(wide, "wide", {0, 0, 300, 300})->onClick.Add(&clicks, [&clicks] { clicks.push_back("wide"); });
    MakeButton(tall, "tall", {0, 0, 300, 300})->onClick.Add(&clicks, [&clicks] { clicks.push_back("tall"); });
    engine::Object* host = engine::CreateObject("Orientation");
    host->SetActive(false);
    auto* selector = host->AddComponent<OrientationStateSelector>();
    selector->LandscapeEnable = {wide};
    selector->PortraitEnable = {tall};
    host->SetActive(true);
    EXPECT_TRUE(selector->CurrentLSState) << "applied on activation: 800 x 600 is landscape";

    struct Case { int width, height; const char* clicked; };
    for (const Case c : {Case{800, 600, "wide"}, Case{600, 800, "tall"}, Case{700, 700, "tall"}, Case{1280, 720, "wide"}}) {
        SetScreen(c.width, c.height);
        RunFrames(1);
        EXPECT_EQ(wide->activeSelf(), std::string(c.clicked) == "wide") << c.width << "x" << c.height;
        EXPECT_EQ(tall->activeSelf(), std::string(c.clicked) == "tall") << c.width << "x" << c.height;
        clicks.clear();
        Click({100, 100});
        EXPECT_EQ(clicks, std::vector<std::string>{c.clicked}) << c.width << "x" << c.height;
    }
}

}  // namespace
