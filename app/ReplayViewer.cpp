#include "app/ReplayViewer.h"

#include "app/WindowStage.h"

#include "engine/input/InputBackend.h"

namespace app {

ReplayViewer::~ReplayViewer() {
    if (window_) window_->SetDrawing(true);
}

bool ReplayViewer::Pressed(engine::KeyCode key) const {
    const auto i = static_cast<size_t>(key);
    return now_.keys.test(i) && !before_.keys.test(i);
}

bool ReplayViewer::Hold() {
    if (!window_) return false;
    if (paused_) window_->PollPlatform();
    before_ = now_;
    now_.Clear();
    window_->input().Poll(polls_, now_);
    if (script_) script_->Poll(polls_, now_);
    ++polls_;
    if (Pressed(engine::KeyCode::Space) || Pressed(engine::KeyCode::P)) paused_ = !paused_;
    if (Pressed(engine::KeyCode::Alpha1)) speed_ = 1;
    if (Pressed(engine::KeyCode::Alpha2)) speed_ = 2;
    if (Pressed(engine::KeyCode::Alpha4)) speed_ = 4;
    if (Pressed(engine::KeyCode::Escape)) quit_ = true;
    if (anyInputEnds_ && ((now_.keys & ~before_.keys).any() || now_.touches.size() > before_.touches.size())) quit_ = true;
    if (!paused_ || quit_) return false;
    // The last frame again: the world as it stands and the GUI pass's list as it was drawn.
    window_->SetDrawing(true);
    window_->Render();
    window_->EndGui();
    window_->Present();
    return true;
}

void ReplayViewer::WaitForRelease(double seconds) {
    if (!window_) return;
    window_->SetDrawing(true);
    for (int redraws = 0; redraws < seconds * 60.0; ++redraws) {
        window_->PollPlatform();
        now_.Clear();
        window_->input().Poll(polls_++, now_);
        if (now_.keys.none() && now_.touches.empty()) return;
        window_->Render();
        window_->EndGui();
        window_->Present();
    }
}

void ReplayViewer::BeforeFrame() {
    if (!window_) return;
    window_->SetDrawing(++frames_ % speed_ == 0);
}

}  // namespace app
