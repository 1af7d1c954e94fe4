/*
 * Feeds draw times, given as fractions of a 60 Hz period, to a fresh SceneScale and checks the
 * resulting scale. Frames are counted in whole windows because the scale moves at most one step
 * per window, between kMin and 1.
 */
#include "app/SceneScale.h"

#include <gtest/gtest.h>

using app::SceneScale;

namespace {

constexpr double kPeriod = 1000.0 / 60.0;

void Feed(SceneScale& s, double drawMs, int frames) {
    for (int i = 0; i < frames; ++i) s.AddFrame(drawMs, kPeriod);
}

TEST(SceneScaleRules, FramesThatFitKeepTheFullSize) {
    SceneScale s;
    Feed(s, 0.95 * kPeriod, 20 * SceneScale::kWindow);
    EXPECT_EQ(s.scale(), 1.0f);
}

TEST(SceneScaleRules, OverBudgetFramesShrinkAStepAWindowDownToTheFloor) {
    SceneScale s;
    // Stopping one frame short of the window, then adding one, pins the step to the window's last
    // frame.
    Feed(s, 1.2 * kPeriod, SceneScale::kWindow - 1);
    EXPECT_EQ(s.scale(), 1.0f) << "no change before a whole window of frames";
    Feed(s, 1.2 * kPeriod, 1);
    EXPECT_EQ(s.scale(), 1.0f - SceneScale::kStep);
    Feed(s, 2.0 * kPeriod, 20 * SceneScale::kWindow);
    EXPECT_EQ(s.scale(), SceneScale::kMin);
}

TEST(SceneScaleRules, FramesWellUnderBudgetGrowBackToTheFullSize) {
    SceneScale s;
    Feed(s, 2.0 * kPeriod, 2 * SceneScale::kWindow);
    ASSERT_EQ(s.scale(), 1.0f - 2 * SceneScale::kStep);
    Feed(s, 0.8 * kPeriod, 4 * SceneScale::kWindow);
    EXPECT_EQ(s.scale(), 1.0f - 2 * SceneScale::kStep) << "between the two thresholds nothing moves";
    Feed(s, 0.2 * kPeriod, SceneScale::kWindow);
    EXPECT_EQ(s.scale(), 1.0f - SceneScale::kStep);
    Feed(s, 0.2 * kPeriod, 10 * SceneScale::kWindow);
    EXPECT_EQ(s.scale(), 1.0f);
}

TEST(SceneScaleRules, OneSlowFrameInAWindowDoesNotShrink) {
    SceneScale s;
    s.AddFrame(10.0 * kPeriod, kPeriod);  // a hitch: 167 ms
    // These frames complete the window the hitch began, so a decision is due and one outlier must
    // not sway it.
    Feed(s, 0.4 * kPeriod, SceneScale::kWindow - 1);
    EXPECT_EQ(s.scale(), 1.0f);
}

}  // namespace
