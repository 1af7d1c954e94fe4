#pragma once

#include "app/Options.h"
#include "app/SceneScale.h"
#include "engine/Engine.h"
#include "engine/time/FrameLimiter.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class SdlWindow;
class GlRenderer;
class InputBackend;
}  // namespace engine

namespace app {

// Rasteriser threads llvmpipe gets when the user has not chosen (LP_NUM_THREADS): measured on 15 cores
// at 60 fps, waking its default one per core costs more CPU than it saves (bench/README.md).
constexpr int kSoftwareGlThreads = 2;

// The real-window side of a frame: pumps the window's events before input is read, draws the cameras
// and the GUI pass, presents, and keeps the last frame for a screenshot.
//
// A paced stage (real-time play) waits for the rasteriser, then for the next deadline of the target
// frame rate, then presents: the swap is only the copy to the screen, so presents are evenly spaced
// however long the frame took to draw. On software GL a paced stage also draws the 3D passes smaller
// when frames do not fit their period (SceneScale), unless the options ask for full resolution.
class WindowStage : public engine::FrameStage {
public:
    // Null with `error` set when no window or GL context can be had (no display, say).
    static std::unique_ptr<WindowStage> Open(const Options& options, std::string& error);
    ~WindowStage() override;

    // Makes the window the current context's platform (Open does for the context it is opened in; a
    // replay shown inside a run does for its own).
    void Attach();
    engine::InputBackend& input();
    void  SetPaced(bool paced);
    // Off: frames still pump the window's events but draw and present nothing (a replay shown at 4x),
    // except a frame with a screenshot asked for.
    void  SetDrawing(bool drawing) { drawing_ = drawing; }
    float frameStep() const { return frameStep_; }                   // seconds between the last two paced presents
    double presentIntervalMs() const { return presentIntervalMs_; }  // between the last two swaps' ends; 0 at first
    bool  softwareGl() const;
    float sceneScale() const;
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
    bool drawing() const { return drawing_ || !screenshotPath_.empty(); }

    std::unique_ptr<engine::SdlWindow>  window_;
    std::unique_ptr<engine::GlRenderer> renderer_;
    std::string screenshotPath_;
    std::vector<uint8_t> finishPixel_;
    bool screenshotWritten_ = false;
    bool paced_ = false;
    bool drawing_ = true;
    bool fullResolution_ = false;
    engine::FrameLimiter limiter_;
    float  frameStep_ = 0.0f;
    double presentIntervalMs_ = 0.0;
    engine::FrameLimiter::Clock::time_point lastPresent_{};
    engine::FrameLimiter::Clock::time_point renderStart_{};
    SceneScale sceneScale_;
};

}  // namespace app
