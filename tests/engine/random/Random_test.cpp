/*
 * Checks the range and seeding rules of a static random number generator. As the draws share one
 * global sequence, each test seeds it first and so gets the same numbers on every run.
 */
#include "engine/random/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using engine::Random;

namespace {

TEST(RandomTest, IntegerRangesIncludeBothEndsAndBelowExcludesTheTop) {
    Random::Seed(7);
    std::set<int> inclusive, exclusive;
    // With three possible values, 2000 draws make it practically certain that each one turns up in
    // the sets compared below.
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Int(1, 3);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 3);
        inclusive.insert(v);
        const int w = Random::IntBelow(0, 3);
        ASSERT_GE(w, 0);
        ASSERT_LT(w, 3);
        exclusive.insert(w);
    }
    EXPECT_EQ(inclusive, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(exclusive, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(Random::Int(5, 5), 5);
    EXPECT_EQ(Random::IntBelow(4, 4), 4);
    EXPECT_EQ(Random::Int(3, 1), 3) << "an empty range gives its lower end";
}

TEST(RandomTest, RealsStayInTheClosedIntervalEvenReversed) {
    Random::Seed(11);
    // Each starts at the far end, so the first draw replaces both; they then track the extremes
    // reached.
    float lo = 10, hi = -10;
    for (int i = 0; i < 5000; ++i) {
        const float v = Random::Real(6.0f, 10.0f);
        ASSERT_GE(v, 6.0f);
        ASSERT_LE(v, 10.0f);
        const float r = Random::Real(1.0f, -1.0f);
        ASSERT_GE(r, -1.0f);
        ASSERT_LE(r, 1.0f);
        lo = std::min(lo, r);
        hi = std::max(hi, r);
    }
    EXPECT_LT(lo, -0.99f);
    EXPECT_GT(hi, 0.99f);
}

TEST(RandomTest, SameSeedSameSequence) {
    auto draw = [] {
        std::vector<float> v;
        // Mixing real and integer draws checks that both kinds follow from the seed.
        for (int i = 0; i < 16; ++i) v.push_back(Random::Real(0, 1) + static_cast<float>(Random::Int(0, 99)));
        return v;
    };
    Random::Seed(42);
    const auto a = draw();
    Random::Seed(42);
    EXPECT_EQ(draw(), a);
    Random::Seed(43);
    EXPECT_NE(draw(), a);
}

}  // namespace
