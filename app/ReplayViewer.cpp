/*
 * Steers a replay shown in a window. Hold reads the keys and settles pause, speed, view and
 * quitting; when it returns false a game frame may run, and BeforeFrame settles whether that frame
 * is drawn. In a drawn frame Render aims the camera, BeginGui puts it back and DrawGui adds the
 * line of keys. While paused Hold repeats the last picture itself through Redraw, which
 * WaitForRelease also uses after the showing.
 */
#include "app/ReplayViewer.h"

#include "app/WindowStage.h"

#include "engine/gui/Gui.h"
#include "engine/input/InputBackend.h"
#include "engine/platform/Platform.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {
constexpr int   kOverlayDepth   = -1000;  // in front of every screen
constexpr float kOverlayHeight  = 0.034f;  // of the screen's shorter side, per em
constexpr int   kOverlayMinFont = 9;
constexpr float kOverlayWidth   = 0.56f;  // of the screen's width: clear of the lives and the score
constexpr glm::vec4 kOverlayColour{1.0f, 0.86f, 0.3f, 0.9f};
constexpr glm::vec4 kShadowColour{0.0f, 0.0f, 0.0f, 0.75f};
}  // namespace

ReplayViewer::ReplayViewer(WindowStage* window, engine::InputBackend* script, engine::Engine& engine)
    : window_(window), script_(script), engine_(engine) {
    if (window_) engine_.AddStageBefore(this, window_);
}

ReplayViewer::~ReplayViewer() {
    if (!window_) return;
    // Undoes what the viewer can leave behind: a moved camera, its pointer in the engine's stages,
    // and drawing switched off by a skipped frame.
    camera_.Restore();
    engine_.RemoveStage(this);
    window_->SetDrawing(true);
}

bool ReplayViewer::Pressed(engine::KeyCode key) const {
    const auto i = static_cast<size_t>(key);
    // True only in the poll where the key goes down, so a key held over many polls toggles the
    // pause or the view once.
    return now_.keys.test(i) && !before_.keys.test(i);
}

bool ReplayViewer::Hold() {
    if (!window_) return false;
    // Pausing takes two calls. The call that sees the key sets pausing_ and returns false, so one
    // more frame runs; the next call turns that into paused_ and returns true.
    if (pausing_) {  // the frame with "PAUSED" is on the screen
        pausing_ = false;
        paused_ = true;
    }
    // No game frame runs during a pause, so the platform is polled here for the key that resumes
    // to arrive.
    if (paused_) window_->PollPlatform();
    before_ = now_;
    now_.Clear();
    // Window and script are polled into the same cleared state, so a key from either one counts as
    // down.
    window_->input().Poll(polls_, now_);
    if (script_) script_->Poll(polls_, now_);
    ++polls_;
    if (Pressed(engine::KeyCode::Space) || Pressed(engine::KeyCode::P)) {
        if (paused_) paused_ = false;
        else pausing_ = true;
    }
    if (Pressed(engine::KeyCode::Alpha1)) speed_ = 1;
    if (Pressed(engine::KeyCode::Alpha2)) speed_ = 2;
    if (Pressed(engine::KeyCode::Alpha4)) speed_ = 4;
    if (Pressed(engine::KeyCode::V)) camera_.SetOtherView(!camera_.otherView());
    if (Pressed(engine::KeyCode::Escape)) quit_ = true;
    if (anyInputEnds_ && ((now_.keys & ~before_.keys).any() || now_.touches.size() > before_.touches.size())) quit_ = true;
    // Quitting wins over a pause: the caller gets control back instead of another redraw.
    if (!paused_ || quit_) return false;
    Redraw();
    return true;
}

void ReplayViewer::Redraw() {
    // WaitForRelease can come here after a frame skipped at 2x or 4x, which left drawing off.
    window_->SetDrawing(true);
    camera_.Aim(0.0f);
    window_->Render();
    camera_.Restore();
    window_->EndGui();
    window_->Present();
}

void ReplayViewer::WaitForRelease(double seconds) {
    if (!window_) return;
    // The limit is counted in redraws, 60 to a second: 0.5 gives at most 30. Scripted keys are not
    // polled here, so they cannot prolong the wait.
    for (int redraws = 0; redraws < seconds * 60.0; ++redraws) {
        window_->PollPlatform();
        now_.Clear();
        window_->input().Poll(polls_++, now_);
        if (now_.keys.none() && now_.touches.empty()) return;
        Redraw();
    }
}

void ReplayViewer::BeforeFrame() {
    if (!window_) return;
    // At speed 4 the frames 4, 8 and 12 are drawn. The frame before a pause is drawn whatever its
    // number, because it is the one that stays on the screen.
    const bool shown = ++frames_ % speed_ == 0;
    window_->SetDrawing(shown || pausing_);
}

std::string ReplayViewer::OverlayText() const {
    if (paused_ || pausing_) return "PAUSED   SPACE play   V view   ESC back";
    return "REPLAY " + std::to_string(speed_) + "x   SPACE pause   1 2 4 speed   V view   ESC back";
}

void ReplayViewer::Render() {
    if (window_) camera_.Aim(engine::Time::DeltaTime());
}

void ReplayViewer::BeginGui() { camera_.Restore(); }

void ReplayViewer::DrawGui() {
    if (!window_) return;
    const auto& platform = engine::Platform::Get();
    const float w = static_cast<float>(platform.ScreenWidth());
    const float h = static_cast<float>(platform.ScreenHeight());
    engine::GuiStyle style;
    // At 1280x720 this is 720 * 0.034 = 24.48, so 24; the margin is then 9.6 and the box is 716.8
    // wide starting at x = 281.6.
    style.fontSize    = std::max(kOverlayMinFont, static_cast<int>(std::lround(std::min(w, h) * kOverlayHeight)));
    style.minFontSize = kOverlayMinFont;  // smaller where the line would not fit
    style.alignment   = engine::TextAnchor::UpperCenter;
    style.normal.textColor = glm::vec4(1.0f);
    const float margin = static_cast<float>(style.fontSize) * 0.4f;
    const engine::Rect box{w * (1.0f - kOverlayWidth) * 0.5f, margin, w * kOverlayWidth, static_cast<float>(style.fontSize) * 1.6f};
    const std::string text = OverlayText();
    engine::Gui::ResetState();
    engine::Gui::SetDepth(kOverlayDepth);
    const float shadow = std::max(1.0f, static_cast<float>(style.fontSize) / 14.0f);
    engine::Gui::SetColor(kShadowColour);
    // The shadow goes first so that the coloured text lies on top of it.
    engine::Gui::Label({box.x + shadow, box.y + shadow, box.width, box.height}, text, &style);
    engine::Gui::SetColor(kOverlayColour);
    engine::Gui::Label(box, text, &style);
    engine::Gui::ResetState();
}

}  // namespace app
