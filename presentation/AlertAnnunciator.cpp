/*
 * Slides a picture in from the right edge, lets it blink and slides it out again. The Timeline
 * coroutine, started on creation, is the one place that moves r and switches blink; OnGui only
 * reads them. At the end the coroutine destroys its own object.
 */
#include "presentation/AlertAnnunciator.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/time/Time.h"
#include "presentation/LAZY.h"
#include "presentation/MR.h"

#include <cmath>

AlertAnnunciator* AlertAnnunciator::Create() {
    return engine::CreateObject(s_ObjectName)->AddComponent<AlertAnnunciator>();
}

void AlertAnnunciator::OnCreate() { StartRoutine(Timeline()); }

engine::Routine AlertAnnunciator::Timeline() {
    r       = MR::SR(1.0f, 0.1f, 0.0f, 0.08f);
    // Replaces the width from MR::SR so that the picture is twice as wide as it is high.
    r.width = 2.0f * r.height;
    const float sw = MR::ScreenWidth();
    float       t  = 0.0f;
    r.x            = sw;
    co_await engine::NextFrame();

    for (t += engine::Time::DeltaTime(); t < TimeToScrollInOut; t += engine::Time::DeltaTime()) {
        // Halfway through, at t = 0.075, half of the picture's width is on screen.
        r.x = sw - (t / TimeToScrollInOut) * r.width;
        co_await engine::NextFrame();
    }
    // The loop stops at the first t past the limit without placing the picture, so the resting
    // position is set exactly here.
    r.x   = sw - r.width;
    blink = true;
    co_await engine::WaitSeconds(TimeToDwell);

    blink = false;
    t     = 0.0f;
    r.x   = sw - r.width;
    co_await engine::NextFrame();

    for (t += engine::Time::DeltaTime(); t < TimeToScrollInOut; t += engine::Time::DeltaTime()) {
        r.x = sw - (1.0f - t / TimeToScrollInOut) * r.width;
        co_await engine::NextFrame();
    }
    engine::Destroy(GetObject());
}

bool AlertAnnunciator::IsShowing() const {
    // One blink lasts 0.2 seconds: hidden for the first 0.1, shown for the second. The phase comes
    // from the engine clock, so the dwell can begin in either half.
    return !blink || std::fmod(engine::Time::TimeSinceStart() * BlinksPerSecond, 1.0) >= 0.5;
}

void AlertAnnunciator::OnGui() {
    if (!IsShowing()) return;
    engine::Gui::SetColor(glm::vec4(1.0f));
    engine::Gui::DrawTexture(r, LAZY::t2d_alert_1());
}
