/*
 * Drives a frame's path through a real window: events are pumped, then the current world, then the
 * GUI list is drawn, then the result is swapped to the screen. Render, EndGui and Present each ask
 * drawing() first, and a pending screenshot path keeps that true until Present clears it, so one
 * frame is drawn whole or not at all. Render also notes its start time, which Present uses to
 * judge how long a paced frame took and to feed the scale the next Render picks up.
 */
#include "app/WindowStage.h"

#include "engine/log/Log.h"

#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/platform/Platform.h"
#include "engine/render/WritePng.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/time/Time.h"
#include "engine/window/SdlInput.h"
#include "engine/window/SdlPlatform.h"
#include "engine/window/SdlWindow.h"

#include <chrono>
#include <cstdio>
#include <vector>

namespace app {

namespace {
constexpr int kDefaultFrameRate = 60;

double MsBetween(engine::FrameLimiter::Clock::time_point from, engine::FrameLimiter::Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}
}  // namespace

std::unique_ptr<WindowStage> WindowStage::Open(const Options& options, std::string& error) {
    engine::WindowOptions windowOptions;
    windowOptions.width = options.windowWidth;
    windowOptions.height = options.windowHeight;
    windowOptions.fullscreen = options.fullscreen;
    windowOptions.softwareThreads = kSoftwareGlThreads;
    // A capture or a scripted run (autopilot, scripted keys) must not pause when another window takes
    // focus: runs side by side on one display steal it from each other.
    windowOptions.reportFocus = options.screenshot.empty() && !options.autopilot && options.keys.empty();
    auto window = engine::SdlWindow::Create(windowOptions, error);
    if (!window) return nullptr;
    auto renderer = engine::GlRenderer::Create(&engine::SdlWindow::GetProcAddress, window->IsGles(), error);
    if (!renderer) return nullptr;

    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<WindowStage> stage(new WindowStage());
    window->input().SetMouseAsTouch(options.platform == "touch");
    stage->window_ = std::move(window);
    // Attach dereferences window_, so it has to follow the move above.
    stage->Attach();
    stage->renderer_ = std::move(renderer);
    stage->fullResolution_ = options.fullResolution;
    return stage;
}

WindowStage::~WindowStage() {
    renderer_.reset();  // GL objects go while the context still exists
    // The platform was built on a reference to *window_, so it goes before the window does.
    engine::Platform::Set(nullptr);
    window_.reset();
}

void WindowStage::Attach() { engine::Platform::Set(std::make_unique<engine::SdlPlatform>(*window_)); }

engine::InputBackend& WindowStage::input() { return window_->input(); }

std::string WindowStage::description() const { return window_->rendererDescription(); }

void WindowStage::Finish() {
    renderer_->ReadPixels(1, 1, finishPixel_);  // a read-back waits for the pipeline
}

WindowStage::Stats WindowStage::stats() const {
    const auto s = renderer_->lastFrameStats();
    return {s.drawCalls, s.triangles};
}

void WindowStage::SetPaced(bool paced) {
    paced_ = paced;
    limiter_.Restart();
}

bool WindowStage::softwareGl() const { return window_->graphics().software; }

float WindowStage::sceneScale() const { return renderer_->sceneScale(); }

void WindowStage::PollPlatform() { window_->PumpEvents(); }

void WindowStage::Render() {
    if (!drawing()) return;
    const glm::ivec2 size = window_->drawableSize();
    const bool scale = paced_ && softwareGl() && !fullResolution_;
    // Set on every drawn frame, so a stage that stops being paced returns to 1.0 at its next
    // Render.
    renderer_->SetSceneScale(scale ? sceneScale_.scale() : 1.0f);
    renderStart_ = engine::FrameLimiter::Clock::now();
    renderer_->RenderScene(*engine::World::Current(), size.x, size.y);
}

void WindowStage::EndGui() {
    if (!drawing()) return;
    const glm::ivec2 size = window_->drawableSize();
    renderer_->DrawGui(engine::Gui::drawList(), size.x, size.y);
}

void WindowStage::Present() {
    if (!drawing()) return;
    // Read before the swap, after which the back buffer's contents are undefined.
    if (!screenshotPath_.empty()) {
        const glm::ivec2 size = window_->drawableSize();
        std::vector<uint8_t> pixels;
        if (renderer_->ReadPixels(size.x, size.y, pixels) &&
            engine::WritePng(screenshotPath_, size.x, size.y, pixels)) {
            screenshotWritten_ = true;
        } else {
            engine::Log::Error("skarvers", "could not write the screenshot " + screenshotPath_);
        }
        // Cleared on failure too: a request gets one attempt, and an undrawn stage goes back to
        // drawing nothing.
        screenshotPath_.clear();
    }
    if (paced_) {
        renderer_->Finish();
        // A target of zero or less falls back to 60, which also keeps the division below valid:
        // 1000.0 / 60 gives a period of about 16.7 ms.
        const int fps = engine::Time::TargetFrameRate() > 0 ? engine::Time::TargetFrameRate() : kDefaultFrameRate;
        // Measured after Finish, so the rasteriser's work counts, and before Wait, so the idle
        // time does not.
        sceneScale_.AddFrame(MsBetween(renderStart_, engine::FrameLimiter::Clock::now()), 1000.0 / fps);
        frameStep_ = limiter_.Wait(fps);
    }
    window_->SwapBuffers();
    const auto now = engine::FrameLimiter::Clock::now();
    // A default time_point means nothing was presented yet, so the first swap leaves the interval
    // at 0. Undrawn frames return early, so the next interval spans them.
    if (lastPresent_ != engine::FrameLimiter::Clock::time_point{}) presentIntervalMs_ = MsBetween(lastPresent_, now);
    lastPresent_ = now;
}

}  // namespace app
