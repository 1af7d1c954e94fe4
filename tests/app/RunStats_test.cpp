#include "app/RunStats.h"

#include <gtest/gtest.h>

using app::RunStats;

namespace {

// Present intervals of a 60 fps run: most on time, one late swap and the early one that follows it.
TEST(RunStatsPresents, SpreadIsToldByPercentilesAndTheShareNearThePeriod) {
    RunStats stats;
    EXPECT_EQ(stats.PresentShareWithin(16.667, 1.0), 0.0) << "no presents, no share";
    for (int i = 0; i < 98; ++i) stats.AddPresent(16.667 + (i % 2 ? 0.3 : -0.3));
    stats.AddPresent(29.0);
    stats.AddPresent(4.5);
    EXPECT_EQ(stats.presents(), 100u);
    EXPECT_NEAR(stats.PresentPercentile(50), 16.667 - 0.3, 0.61);
    EXPECT_DOUBLE_EQ(stats.PresentMax(), 29.0);
    EXPECT_DOUBLE_EQ(stats.PresentShareWithin(16.667, 1.0), 0.98);
    EXPECT_DOUBLE_EQ(stats.PresentShareWithin(16.667, 0.2), 0.0);
    EXPECT_EQ(stats.frames(), 0u) << "presents are not frames";
}

}  // namespace
