#include "engine/time/Time.h"

#include <algorithm>

namespace engine {

namespace {
constexpr float kDefaultMaximumDeltaTime = 1.0f / 3.0f;
}

float  Time::deltaTime_         = 0.0f;
float  Time::unscaledDeltaTime_ = 0.0f;
double Time::time_              = 0.0;
double Time::unscaledTime_      = 0.0;
long   Time::frameCount_        = -1;
float  Time::timeScale_         = 1.0f;
float  Time::frameTimeScale_ = 1.0f;
int    Time::targetFrameRate_   = -1;
float  Time::maximumDeltaTime_  = kDefaultMaximumDeltaTime;

float  Time::DeltaTime()              { return deltaTime_; }
float  Time::UnscaledDeltaTime()      { return unscaledDeltaTime_; }
double Time::TimeSinceStart()         { return time_; }
double Time::UnscaledTimeSinceStart() { return unscaledTime_; }
long   Time::FrameCount()             { return frameCount_ < 0 ? 0 : frameCount_; }
float  Time::TimeScale()              { return timeScale_; }
float  Time::FrameTimeScale()         { return frameTimeScale_; }
void   Time::SetTimeScale(float scale) { timeScale_ = std::max(0.0f, scale); }
int    Time::TargetFrameRate()        { return targetFrameRate_; }
void   Time::SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
float  Time::MaximumDeltaTime()       { return maximumDeltaTime_; }
void   Time::SetMaximumDeltaTime(float seconds) { maximumDeltaTime_ = std::max(0.001f, seconds); }

void Time::BeginFrame(float realStep) {
    frameCount_++;
    unscaledDeltaTime_ = std::clamp(realStep, 0.0f, maximumDeltaTime_);
    frameTimeScale_ = timeScale_;
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    unscaledTime_ += unscaledDeltaTime_;
    time_ += deltaTime_;
}

void Time::SetTimeSinceStart(double scaled, double unscaled) {
    time_ = scaled;
    unscaledTime_ = unscaled;
}

void Time::Reset() {
    deltaTime_ = unscaledDeltaTime_ = 0.0f;
    time_ = unscaledTime_ = 0.0;
    frameCount_ = -1;
    timeScale_ = 1.0f;
    frameTimeScale_ = 1.0f;
    targetFrameRate_ = -1;
    maximumDeltaTime_ = kDefaultMaximumDeltaTime;
}

}  // namespace engine
