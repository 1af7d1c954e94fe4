/*
 * Keeps the scaled and unscaled clocks of the current context. BeginFrame moves both on once per
 * frame, and the getters then return the same values until the next frame, unless
 * SetTimeSinceStart or Reset changes them.
 */
#include "engine/time/Time.h"

#include "engine/context/Context.h"

#include <algorithm>

namespace engine {

namespace {
constexpr float kDefaultMaximumDeltaTime = 1.0f / 3.0f;

// The run's clock.
struct TimeState {
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    // Starts at -1 so that the first BeginFrame makes it 0; FrameCount() reports 0 before that
    // too.
    long frameCount_ = -1;
    float timeScale_ = 1.0f;
    float frameTimeScale_ = 1.0f;  // the scale the current frame began with
    int targetFrameRate_ = -1;
    float maximumDeltaTime_ = kDefaultMaximumDeltaTime;
};

TimeState& T() { return Context::Current().Get<TimeState>(); }
}  // namespace


float  Time::DeltaTime()              { return T().deltaTime_; }
float  Time::UnscaledDeltaTime()      { return T().unscaledDeltaTime_; }
double Time::TimeSinceStart()         { return T().time_; }
double Time::UnscaledTimeSinceStart() { return T().unscaledTime_; }
long   Time::FrameCount()             { return T().frameCount_ < 0 ? 0 : T().frameCount_; }
float  Time::TimeScale()              { return T().timeScale_; }
float  Time::FrameTimeScale()         { return T().frameTimeScale_; }
// Does not touch the current frame's step; BeginFrame reads the new scale.
void   Time::SetTimeScale(float scale) { T().timeScale_ = std::max(0.0f, scale); }
int    Time::TargetFrameRate()        { return T().targetFrameRate_; }
void   Time::SetTargetFrameRate(int fps) { T().targetFrameRate_ = fps; }
float  Time::MaximumDeltaTime()       { return T().maximumDeltaTime_; }
// The lower bound keeps the range given to std::clamp in BeginFrame valid and lets time move on.
void   Time::SetMaximumDeltaTime(float seconds) { T().maximumDeltaTime_ = std::max(0.001f, seconds); }

void Time::BeginFrame(float realStep) {
    T().frameCount_++;
    // The cap comes before the scale: with the default maximum, a 0.5 s hitch at scale 0.5 counts
    // as 0.333 s unscaled and 0.167 s scaled.
    T().unscaledDeltaTime_ = std::clamp(realStep, 0.0f, T().maximumDeltaTime_);
    T().frameTimeScale_ = T().timeScale_;
    T().deltaTime_ = T().unscaledDeltaTime_ * T().timeScale_;
    T().unscaledTime_ += T().unscaledDeltaTime_;
    T().time_ += T().deltaTime_;
}

void Time::SetTimeSinceStart(double scaled, double unscaled) {
    T().time_ = scaled;
    T().unscaledTime_ = unscaled;
}

void Time::Reset() {
    T().deltaTime_ = T().unscaledDeltaTime_ = 0.0f;
    T().time_ = T().unscaledTime_ = 0.0;
    T().frameCount_ = -1;
    T().timeScale_ = 1.0f;
    T().frameTimeScale_ = 1.0f;
    T().targetFrameRate_ = -1;
    T().maximumDeltaTime_ = kDefaultMaximumDeltaTime;
}

}  // namespace engine
