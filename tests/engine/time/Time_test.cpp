/*
 * Steps the static clock by hand with fixed frame lengths and checks scaled time, unscaled time,
 * the frame count and the step limit.
 */
#include "engine/time/Time.h"

#include <gtest/gtest.h>

using engine::Time;

namespace {

class TimeTest : public ::testing::Test {
protected:
    void SetUp() override { Time::Reset(); }
    void TearDown() override { Time::Reset(); }
};

TEST_F(TimeTest, ScaledClockFollowsTheScaleAndUnscaledAlwaysRuns) {
    Time::BeginFrame(0.1f);
    Time::SetTimeScale(0.0f);
    Time::BeginFrame(0.1f);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.0f);
    Time::SetTimeScale(2.0f);
    Time::BeginFrame(0.1f);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.2f);
    // Scaled steps of 0.1, 0 and 0.2 happen to add up to the same 0.3 as three unscaled steps of
    // 0.1.
    EXPECT_NEAR(Time::TimeSinceStart(), 0.3, 1e-6);
    EXPECT_NEAR(Time::UnscaledTimeSinceStart(), 0.3, 1e-6);
    EXPECT_EQ(Time::FrameCount(), 2);
    Time::SetTimeScale(-1.0f);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
}

TEST_F(TimeTest, ALongFrameIsCappedAtTheMaximumStep) {
    Time::SetMaximumDeltaTime(0.1f);
    Time::BeginFrame(5.0f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.1f);
}

}  // namespace
