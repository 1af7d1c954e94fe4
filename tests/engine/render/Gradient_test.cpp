/*
 * Pins down how a Gradient turns a time into a colour: blending between keys, stepping in Fixed
 * mode, and the answers for no keys or a single one. Each test builds its own gradient and
 * compares Evaluate results.
 */
#include "engine/render/Gradient.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Gradient;

TEST(GradientTest, BlendsBetweenKeysAndHoldsTheEnds) {
    const glm::vec4 red{1, 0, 0, 1}, blue{0, 0, 1, 0};
    // Given out of order: the keys are sorted by time.
    const Gradient g({{blue, 0.75f}, {red, 0.25f}});
    struct Case { float t; glm::vec4 expected; };
    // Halfway between the keys at 0.25 and 0.75, every channel is the mean, alpha included: (0.5,
    // 0, 0.5, 0.5). NaN compares false with any key time, so its result, the first key, is pinned
    // here.
    for (const Case c : {Case{-1, red}, Case{0.25f, red}, Case{0.5f, {0.5f, 0, 0.5f, 0.5f}}, Case{0.75f, blue},
                         Case{2, blue}, Case{std::nanf(""), red}}) {
        const glm::vec4 got = g.Evaluate(c.t);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], c.expected[i], 1e-6f) << c.t;
    }
}

TEST(GradientTest, FixedModeTakesTheKeyAtOrAfterT) {
    const glm::vec4 a{1, 0, 0, 1}, b{0, 1, 0, 1}, c{0, 0, 1, 1};
    const Gradient g({{a, 0.0f}, {b, 0.5f}, {c, 1.0f}}, Gradient::Mode::Fixed);
    EXPECT_EQ(g.Evaluate(0.0f), a);
    EXPECT_EQ(g.Evaluate(0.1f), b);
    EXPECT_EQ(g.Evaluate(0.5f), b);
    EXPECT_EQ(g.Evaluate(0.51f), c);
}

TEST(GradientTest, NoKeysIsWhiteAndOneKeyIsEverywhere) {
    EXPECT_EQ(Gradient().Evaluate(0.3f), glm::vec4(1.0f));
    const Gradient one({{{0.2f, 0.3f, 0.4f, 0.5f}, 0.6f}});
    EXPECT_EQ(one.Evaluate(0.0f), glm::vec4(0.2f, 0.3f, 0.4f, 0.5f));
    EXPECT_EQ(one.Evaluate(1.0f), glm::vec4(0.2f, 0.3f, 0.4f, 0.5f));
}

}  // namespace
