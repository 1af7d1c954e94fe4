/*
 * Checks when the engine calls its frame stages and in what order. The stages and a GUI component
 * write to one shared log during a single frame, which is then compared as a whole.
 */
#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/resources/Asset.h"
#include "fixture/EngineFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> gLog;

class GuiRecorder : public engine::Component {
public:
    void OnGui() override { gLog.push_back("component.gui"); }
};

// Logs the points it is called at; in DrawGui it draws a quad of its own.
class LoggingStage : public engine::FrameStage {
public:
    explicit LoggingStage(std::string tag) : tag_(std::move(tag)) {
        // One white RGBA pixel is enough. Each stage has its own texture, and its address is how
        // EndGui recognises the stage's quad.
        texture_->width = texture_->height = 1;
        texture_->pixels = {255, 255, 255, 255};
    }
    void Render() override { gLog.push_back(tag_ + ".render"); }
    void BeginGui() override { gLog.push_back(tag_ + ".begin"); }
    void DrawGui() override {
        gLog.push_back(tag_ + ".draw");
        engine::Gui::DrawTexture({0, 0, 4, 4}, texture_);
    }
    // Looks for the stage's own quad in the draw list, which shows that what DrawGui drew is
    // already listed when EndGui is called.
    void EndGui() override {
        gLog.push_back(tag_ + ".end");
        for (const engine::GuiDrawCommand& c : engine::Gui::drawList().commands)
            if (c.texture == texture_.get()) gLog.push_back(tag_ + ".listed");
    }

private:
    std::string tag_;
    std::shared_ptr<engine::Texture> texture_ = std::make_shared<engine::Texture>();
};

using FrameStageTest = EngineTest;

TEST_F(FrameStageTest, AStageAddedBeforeAnotherRunsFirstAndDrawsIntoTheGuiPass) {
    LoggingStage window("window"), viewer("viewer"), last("last");
    engine_->AddStage(&window);
    engine_->AddStageBefore(&viewer, &window);
    engine_->AddStageBefore(&last, nullptr);  // no such stage: at the end
    engine::CreateObject("screen")->AddComponent<GuiRecorder>();
    // Drops anything logged during setup, so the log holds exactly one frame.
    gLog.clear();
    RunFrames(1);
    // Every stage finishes a step before any stage starts the next, and the components' GUI comes
    // before the stages draw.
    const std::vector<std::string> expected = {
        "viewer.render", "window.render", "last.render", "viewer.begin", "window.begin", "last.begin",
        "component.gui", "viewer.draw", "window.draw", "last.draw",
        "viewer.end", "viewer.listed", "window.end", "window.listed", "last.end", "last.listed"};
    EXPECT_EQ(gLog, expected);
    // The stages live on this function's stack and the engine was given their addresses, so they
    // are taken out before they go. The check above is an EXPECT, so a mismatch still gets here.
    engine_->RemoveStage(&viewer);
    engine_->RemoveStage(&window);
    engine_->RemoveStage(&last);
}

}  // namespace
