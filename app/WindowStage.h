#pragma once

#include "app/Options.h"
#include "engine/Engine.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class SdlWindow;
class GlRenderer;
class InputBackend;
}  // namespace engine

namespace app {

// The real-window side of a frame: pumps the window's events before input is read, draws the cameras
// and the GUI pass, presents, and keeps the last frame for a screenshot.
class WindowStage : public engine::FrameStage {
public:
    // Null with `error` set when no window or GL context can be had (no display, say).
    static std::unique_ptr<WindowStage> Open(const Options& options, std::string& error);
    ~WindowStage() override;

    engine::InputBackend& input();
    void RequestScreenshot(const std::string& path) { screenshotPath_ = path; }
    bool screenshotWritten() const { return screenshotWritten_; }
    std::string description() const;
    // Waits until the GPU has drawn everything asked so far (benchmarks).
    void Finish();
    struct Stats { int drawCalls = 0; int triangles = 0; };
    Stats stats() const;

    void PollPlatform() override;
    void Render() override;
    void EndGui() override;
    void Present() override;

private:
    WindowStage() = default;

    std::unique_ptr<engine::SdlWindow>  window_;
    std::unique_ptr<engine::GlRenderer> renderer_;
    std::string screenshotPath_;
    std::vector<uint8_t> finishPixel_;
    bool screenshotWritten_ = false;
};

}  // namespace app
