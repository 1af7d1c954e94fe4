/*
 * Steps a warp cone through time and checks when its rings appear, where their points lie and how
 * far they rise. The first two tests run frames and read the component's fields; the last sets the
 * age by hand and calls lift directly.
 */
#include "campaign/WarpCone2.h"

#include "fixture/EngineFixture.h"

#include "engine/core/Object.h"
#include "engine/render/LineRenderer.h"

#include <cmath>

namespace {

class WarpConeTest : public EngineTest {
protected:
    WarpCone2* MakeCone(const glm::vec3& at) {
        engine::Object* o = engine::CreateObject("cone");
        o->transform().SetPosition(at);
        return o->AddComponent<WarpCone2>();
    }
    // Counts rings that exist and are switched on, which need not match the cone's own numRings;
    // the first test compares both.
    static int ShownRings(const WarpCone2& cone) {
        int n = 0;
        for (const auto& line : cone.ringLRs)
            if (line && line->GetObject()->activeSelf()) ++n;
        return n;
    }
};

TEST_F(WarpConeTest, ARingEveryTenthOfASecondUpToEight) {
    WarpCone2* cone = MakeCone(glm::vec3(0.0f));
    struct Case { float until; int rings; };
    for (const Case c : {Case{0.05f, 0}, Case{0.26f, 2}, Case{0.55f, 5}, Case{3.0f, 8}}) {
        // Age carries over from case to case, so only the difference is run: 0.21 s to get from
        // 0.05 to 0.26.
        RunSeconds(c.until - cone->age);
        EXPECT_EQ(cone->numRings, c.rings) << c.until;
        EXPECT_EQ(ShownRings(*cone), c.rings) << c.until;
    }
    for (int i = 0; i < WarpCone2::maxRings; ++i)
        EXPECT_EQ(cone->GetObject()->children()[static_cast<size_t>(i)]->name(), "Ring" + std::to_string(i));
}

TEST_F(WarpConeTest, OuterRingsAreWiderAndInnerRingsRiseHigherAroundTheWorldOrigin) {
    // Placed away from the origin, so rings that followed the cone would fail the radius check.
    WarpCone2* cone = MakeCone({40.0f, 0.0f, 40.0f});
    RunSeconds(3.0f);
    for (int i = 0; i < WarpCone2::maxRings; ++i) {
        const engine::LineRenderer& line = *cone->ringLRs[static_cast<size_t>(i)].Get();
        ASSERT_EQ(line.positionCount(), WarpCone2::ringSteps + 1);
        EXPECT_TRUE(line.useWorldSpace);
        const glm::vec3 first = line.GetPosition(0), last = line.GetPosition(WarpCone2::ringSteps);
        EXPECT_NEAR(glm::length(first - last), 0.0f, 1e-4f) << "the circle closes";
        // Radii run from 8 for ring 0 down to 1 for ring 7.
        EXPECT_NEAR(std::hypot(first.x, first.z), static_cast<float>(WarpCone2::maxRings - i), 1e-4f) << "around the origin";
    }
    struct Lift { int ring; float height; };
    for (const Lift l : {Lift{0, 1.44f}, Lift{7, 3.61f}})
        EXPECT_NEAR(cone->ringLRs[static_cast<size_t>(l.ring)]->GetPosition(3).y, l.height, 1e-3f) << l.ring;
}

TEST_F(WarpConeTest, NothingRisesBeforeTheLiftAge) {
    WarpCone2 cone;
    struct Case { float age; int ring; float lift; };
    // The lifts are squares of the time since a ring began to rise: ring 7 at age 1.0 has 0.1
    // squared, ring 0 at age 2.0 has 0.4 squared. Ring 7 at age 9 is no higher than after 3 s
    // above, so the rise stops.
    for (const Case c : {Case{0.5f, 7, 0.0f}, Case{0.85f, 7, 0.0f}, Case{1.0f, 7, 0.01f}, Case{1.0f, 0, 0.0f},
                         Case{2.0f, 0, 0.16f}, Case{9.0f, 7, 3.61f}}) {
        cone.age = c.age;
        EXPECT_NEAR(cone.lift(c.ring), c.lift, 1e-4f) << c.age << " ring " << c.ring;
    }
}

}  // namespace
