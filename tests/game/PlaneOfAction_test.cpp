/*
 * Pins down the play plane's geometry: wrapping, visibility, random edge positions and the corners
 * laid out from a camera. The corners are static members of PlaneOfActionManager, so the tests can
 * reach them in two ways. PlaneGeometryTest writes them by hand with no camera present and calls
 * the functions directly, which allows tables of round numbers. The other tests put the manager on
 * a camera, run a frame so that it lays out the corners, and compare these with the view. The o3
 * corners bound the world region and the v3 corners the smaller visible one inside it.
 */
#include "PlaneFixture.h"

#include "engine/core/World.h"

#include <cmath>

namespace {

using P = PlaneOfActionManager;

constexpr float kTight = 1e-3f;

struct WrapCase {
    const char* what;
    glm::vec3 from;
    // Growth of the region as a fraction: corners are scaled by 1 + extra. At 1 the top edge goes
    // from z = 20 to 40 and the depth from 40 to 80, so z = 41 wraps to -39.
    float extra;
    glm::vec3 to;
    // The expected return value, which reports a crossing only: the lifted case returns false
    // although its height is set from 3 to 0.
    bool moved;
};

// On the hand region: 60 wide at z = 20, 40 wide at z = -20, depth 40. The width at depth z is
// 40 + 20 (z + 20) / 40; the left border is -30 - (z - 20) / 4, the right border its mirror.
const WrapCase kWrapCases[] = {
    {"inside, lifted off the plane", {1, 3, 2}, 0.0f, {1, 0, 2}, false},
    {"on the top edge counts as inside", {0, 0, 20}, 0.0f, {0, 0, 20}, false},
    {"beyond the top comes back near the bottom", {5, 0, 20.5f}, 0.0f, {5, 0, -19.5f}, true},
    {"beyond the bottom comes back near the top", {-3, 0, -21}, 0.0f, {-3, 0, 19}, true},
    {"beyond the right and the top: depth first, then across at the new width", {29, 0, 21}, 0.0f, {-11.5f, 0, -19}, true},
    {"beyond the slanted left border", {-23, 0, -10}, 0.0f, {22, 0, -10}, true},
    {"just inside the slanted left border", {-22, 0, -10}, 0.0f, {-22, 0, -10}, false},
    {"outside the region but inside it grown to twice its size", {0, 0, 30}, 1.0f, {0, 0, 30}, false},
    {"beyond the doubled region", {0, 0, 41}, 1.0f, {0, 0, -39}, true},
};

class PlaneGeometryTest : public PlayPlaneTest {
protected:
    // The base set-up makes no camera, so no manager lays the corners out again over the
    // hand-written ones.
    void SetUp() override {
        PlayPlaneTest::SetUp();
        SetHandRegion();
    }
    engine::Object* At(const glm::vec3& p) {
        engine::Object* o = engine::CreateObject("probe");
        o->transform().SetPosition(p);
        return o;
    }
};

// Compares axis by axis, so a failure shows which coordinate is off. A tolerance of 0 demands
// equal values.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance, const char* what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

TEST_F(PlaneGeometryTest, WrapsAcrossTheTrapezoid) {
    for (const WrapCase& c : kWrapCases) {
        engine::Object* o = At(c.from);
        EXPECT_EQ(P::TrapezoidalWrapAround(o, false, c.extra), c.moved) << c.what;
        ExpectNear(o->transform().position(), c.to, kTight, c.what);
        EXPECT_FALSE(o->IsDestroyed()) << c.what;
    }
}

TEST_F(PlaneGeometryTest, DestroyInsteadOfWrapRemovesOnlyWhatCrossed) {
    engine::Object* inside = At({0, 0, 0});
    engine::Object* outside = At({0, 0, 25});
    EXPECT_FALSE(P::TrapezoidalWrapAround(inside, true, 0.0f));
    EXPECT_TRUE(P::TrapezoidalWrapAround(outside, true, 0.0f));
    // Taken while both objects still exist, because the raw pointer to the destroyed one must not
    // be read after the frame. A reference turns false once its object is gone.
    engine::ObjectRef in = inside, out = outside;
    EXPECT_TRUE(outside->IsDestroyed());  // still present until the frame ends
    RunFrames(1);
    EXPECT_TRUE(in);
    EXPECT_FALSE(out);
}

TEST_F(PlaneGeometryTest, ExtraLeavesCornersAloneUnlessPositive) {
    const glm::vec3 c{7, 0, 3};
    ExpectNear(P::EXTRA(c, 0.0f), c, 0.0f, "zero");
    ExpectNear(P::EXTRA(c, -1.0f), c, 0.0f, "negative");
    ExpectNear(P::EXTRA(c, 0.5f), c * 1.5f, kTight, "half again, from the origin centre");
}

struct VisibleCase {
    const char* what;
    glm::vec3 at;
    // A distance in world units here, not a growth fraction as in WrapCase: at z = 0 the right
    // border is 22.727, and 22.727 + 2 lies between the visible 23.5 and the hidden 24.8.
    float extra;
    bool visible;
};

// The visible region is the hand region shrunk by 1.1: top z = 20/1.1, left border at z = 0 is
// -25/1.1 = -22.727.
const VisibleCase kVisibleCases[] = {
    {"centre", {0, 0, 0}, 0.0f, true},
    {"on the grown top border", {0, 0, 20 / 1.1f + 1.2f}, 1.2f, true},
    {"just beyond the grown top border", {0, 0, 20 / 1.1f + 1.25f}, 1.2f, false},
    {"below the bottom", {0, 0, -20 / 1.1f - 0.1f}, 0.0f, false},
    {"inside the slanted left border", {-22.7f, 0, 0}, 0.0f, true},
    {"beyond the slanted left border", {-22.8f, 0, 0}, 0.0f, false},
    {"beyond the right border, within the margin", {23.5f, 0, 0}, 2.0f, true},
    {"beyond the right border and the margin", {24.8f, 0, 0}, 2.0f, false},
};

TEST_F(PlaneGeometryTest, VisibilityFollowsTheSlantedBorders) {
    for (const VisibleCase& c : kVisibleCases) EXPECT_EQ(P::CheckIsVisible(At(c.at), c.extra), c.visible) << c.what;
}

// Projects p onto the line through a and b. Clamping t to 0..1 measures points past an end to that
// end, so a point on the edge's extension does not count as on it. The ends must differ, or the
// division is by zero.
float DistanceToSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 ab = b - a;
    const float t = glm::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

TEST_F(PlaneGeometryTest, RandomEdgePositionsLieOnTheBorderOfEveryEdge) {
    for (float extra : {0.0f, 1.0f}) {
        const glm::vec3 ul = P::EXTRA(P::o3UL, extra), ur = P::EXTRA(P::o3UR, extra);
        const glm::vec3 ll = P::EXTRA(P::o3LL, extra), lr = P::EXTRA(P::o3LR, extra);
        const glm::vec3 edges[4][2] = {{ul, ur}, {ur, lr}, {ll, lr}, {ul, ll}};
        int hits[4] = {0, 0, 0, 0};
        for (int i = 0; i < 400; ++i) {
            const glm::vec3 p = P::GenerateRandomEdgePosition(extra);
            int onEdge = -1;
            // A corner lies on two edges and is counted for the later one, so each position adds
            // exactly one hit.
            for (int e = 0; e < 4; ++e)
                if (DistanceToSegment(p, edges[e][0], edges[e][1]) < kTight) onEdge = e;
            ASSERT_GE(onEdge, 0) << "off the border: " << p.x << ", " << p.z << " extra " << extra;
            hits[onEdge]++;
        }
        // An even choice gives about 100 hits per edge in 400 draws; 50 leaves room for chance but
        // still catches a neglected edge.
        for (int count : hits) EXPECT_GT(count, 50) << "every edge is chosen";
    }
}

// A camera straight down at height 50 sees a rectangle: half height 49.7 tan 20 (the depth starts on
// the near plane, 0.3 below the camera), half width that times the aspect ratio.
TEST_F(PlayPlaneTest, CornersOfAStraightDownViewMatchTheViewSize) {
    // Sets the aspect ratio to 800 / 500 = 1.6, the factor used for halfWidth below. It has to be
    // in place before the frame that lays out the corners.
    static_cast<engine::HeadlessPlatform&>(engine::Platform::Get()).SetScreenSize(800, 500);
    engine::Object* o = engine::CreateObject("Main Camera");
    o->AddComponent<engine::Camera>()->fieldOfView = kFieldOfView;
    o->transform().SetPosition({4, kCameraHeight, 6});
    o->transform().SetEulerAngles({90, 0, 0});
    o->AddComponent<PlaneOfActionManager>();
    RunFrames(1);

    // About 49.7 * 0.364 = 18.09, which makes halfWidth 28.94 and the upper left corner (-24.94,
    // 0, 24.09).
    const float halfDepth = (kCameraHeight - 0.3f) * std::tan(glm::radians(kFieldOfView * 0.5f));
    const float halfWidth = halfDepth * 1.6f;
    const float loose = 1e-2f;
    ExpectNear(P::v3UL, {4 - halfWidth, 0, 6 + halfDepth}, loose, "UL");
    ExpectNear(P::v3UR, {4 + halfWidth, 0, 6 + halfDepth}, loose, "UR");
    ExpectNear(P::v3LL, {4 - halfWidth, 0, 6 - halfDepth}, loose, "LL");
    ExpectNear(P::v3LR, {4 + halfWidth, 0, 6 - halfDepth}, loose, "LR");
    ExpectNear(P::v3Center(), {4, 0, 6}, loose, "centre");
}

TEST_F(PlayPlaneTest, SlantedViewIsATrapezoidWiderFarAway) {
    LayOutPlane();
    EXPECT_GT(P::v3UL().z, P::v3LL().z);
    EXPECT_GT(P::v3UR().x - P::v3UL().x, P::v3LR().x - P::v3LL().x);
    for (const glm::vec3& c : {P::v3UL(), P::v3UR(), P::v3LL(), P::v3LR(), P::o3UL(), P::o3UR(), P::o3LL(), P::o3LR()}) EXPECT_EQ(c.y, 0.0f);
    // The camera hangs at x = 0 without yaw, so left and right must mirror each other.
    EXPECT_NEAR(P::v3UL().x, -P::v3UR().x, kTight);
    EXPECT_NEAR(P::v3LL().x, -P::v3LR().x, kTight);
}

TEST_F(PlayPlaneTest, WorldRegionMarginFollowsTheView) {
    struct Case { bool third; float scale; };
    for (const Case c : {Case{false, 1.1f}, Case{true, 2.0f}}) {
        SETTINGS::SetThirdPersonCameraMode(c.third);
        LayOutPlane();
        // Distances are taken from the view's own centre, since a slanted view need not be centred
        // on the origin.
        const glm::vec3 centre = P::v3Center();
        const std::pair<glm::vec3, glm::vec3> pairs[] = {{P::v3UL, P::o3UL}, {P::v3UR, P::o3UR}, {P::v3LL, P::o3LL}, {P::v3LR, P::o3LR}};
        for (const auto& [visible, world] : pairs)
            EXPECT_NEAR(glm::length(world - centre), glm::length(visible - centre) * c.scale, 1e-2f) << "third " << c.third;
    }
}

TEST_F(PlayPlaneTest, CornersFollowTheCameraAndStayWhenTheManagerGoes) {
    engine::Camera* camera = MakeCamera();
    RunFrames(1);
    const glm::vec3 before = P::v3Center();
    // Height and pitch stay the same, so the whole view slides and its centre moves by the same
    // vector.
    camera->transform().Translate({10, 0, -4});
    RunFrames(1);
    ExpectNear(P::v3Center(), before + glm::vec3(10, 0, -4), 1e-2f, "after the camera moved");

    // Copied by value before the manager goes, so the comparison is with the old corner and not
    // with the static itself.
    const glm::vec3 kept = P::o3UL;
    engine::Destroy(camera->GetObject());
    RunFrames(2);
    ExpectNear(P::o3UL, kept, 0.0f, "kept");
}

}  // namespace
