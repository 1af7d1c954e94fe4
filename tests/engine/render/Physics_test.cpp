/*
 * Fires rays at hand-placed spheres and boxes, and steps moving bodies, then compares the results
 * with values worked out by hand. The ray tests query straight after building or moving colliders,
 * with no frame run in between, so a query has to see the current state at once. The body tests
 * set velocities or forces first and then run frames, because the engine's step is what moves the
 * object. Time scale is shared engine state, which the integration test changes and sets back.
 */
#include "engine/render/Collider.h"
#include "engine/render/Physics.h"
#include "engine/render/Rigidbody.h"
#include "engine/time/Time.h"
#include "fixture/EngineFixture.h"

#include <glm/gtc/epsilon.hpp>

using engine::BoxCollider;
using engine::Object;
using engine::Physics;
using engine::Ray;
using engine::RaycastHit;
using engine::SphereCollider;

namespace {

// Compares component by component within eps. A failure is reported at this line and not at the
// caller's, so the printed vectors are the clue to which check failed.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, eps))) << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << "," << b.z;
}

using PhysicsTest = EngineTest;

SphereCollider* MakeSphere(const std::string& name, const glm::vec3& position, float radius, int layer = 0) {
    Object* o = engine::CreateObject(name);
    o->transform().SetPosition(position);
    o->SetLayer(layer);
    auto* s = o->AddComponent<SphereCollider>();
    s->radius = radius;
    return s;
}

// The collider keeps its default unit size, so the scale gives the edge lengths directly: scale 2
// at z = 10 spans z = 9 to 11. Angles are in degrees.
BoxCollider* MakeBox(const std::string& name, const glm::vec3& position, const glm::vec3& euler, const glm::vec3& scale) {
    Object* o = engine::CreateObject(name);
    o->transform().SetPosition(position);
    o->transform().SetEulerAngles(euler);
    o->transform().SetLocalScale(scale);
    return o->AddComponent<BoxCollider>();
}

// Starts 100 units before the origin, so a surface at z is hit at distance z + 100.
const Ray kAlongZ{{0, 0, -100}, {0, 0, 1}};

TEST_F(PhysicsTest, NearestHitAmongSpheresAndBoxes) {
    MakeSphere("far", {0, 0, 20}, 1);
    BoxCollider* box = MakeBox("box", {0, 0, 10}, {0, 0, 0}, glm::vec3(2));
    MakeSphere("beside", {5, 0, 0}, 1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(kAlongZ, 1000, &hit));
    EXPECT_EQ(hit.collider, box);
    EXPECT_EQ(hit.object->name(), "box");
    EXPECT_NEAR(hit.distance, 109, 1e-3f);  // front face at z = 9 (scale 2)
    ExpectNear(hit.point, {0, 0, 9});
    ExpectNear(hit.normal, {0, 0, -1});

    // Added in front of the box after the first query: its surface at z = -0.5 must now win over
    // the one at z = 9.
    MakeSphere("near", {0, 0, 0}, 0.5f);
    ASSERT_TRUE(Physics::Raycast(kAlongZ, 1000, &hit));
    EXPECT_EQ(hit.object->name(), "near");
    ExpectNear(hit.point, {0, 0, -0.5f});
    ExpectNear(hit.normal, {0, 0, -1});
}

TEST_F(PhysicsTest, RotatedScaledBoxAndScaledSphere) {
    // A box 1 x 1 x 4 (after scale) turned 90 degrees about y lies along x: a ray down the y axis at
    // x = 1.5 hits it, one at x = 2.5 misses.
    MakeBox("bar", {0, 0, 0}, {0, 90, 0}, {1, 1, 4});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({{1.5f, 10, 0}, {0, -1, 0}}, 100, &hit));
    // The bar is 1 high, so its top is at y = 0.5 and 10 - 0.5 = 9.5.
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    ExpectNear(hit.normal, {0, 1, 0});
    EXPECT_FALSE(Physics::Raycast({{2.5f, 10, 0}, {0, -1, 0}}, 100, &hit));
    // From the side, it is thin.
    ASSERT_TRUE(Physics::Raycast({{0, 0, -10}, {0, 0, 1}}, 100, &hit));
    // The turn puts a local edge of length 1 along z, so the near face is at z = -0.5.
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);

    // A sphere's radius follows the largest scale axis.
    SphereCollider* s = MakeSphere("ball", {0, 50, 0}, 0.5f);
    s->GetObject()->transform().SetLocalScale({1, 6, 2});
    s->center = {0, 0, 1};  // local: 2 world units along z after scale
    ASSERT_TRUE(Physics::Raycast({{0, 50, -20}, {0, 0, 1}}, 100, &hit));
    // The largest scale, 6, makes the radius 0.5 * 6 = 3. The centre at z = 2 is 22 from the
    // start, and the surface comes 3 earlier, at 19.
    EXPECT_NEAR(hit.distance, 20 + 2 - 3, 1e-3f);
}

TEST_F(PhysicsTest, LayerMaskDistanceAndInactiveCollidersFilterHits) {
    MakeSphere("near", {0, 0, 0}, 1, 3);
    MakeSphere("far", {0, 0, 10}, 1, 4);
    RaycastHit hit;
    // The mask has one bit per layer, so bit 4 alone makes the ray pass through the nearer sphere
    // on layer 3.
    ASSERT_TRUE(Physics::Raycast(kAlongZ, 1000, &hit, 1u << 4));
    EXPECT_EQ(hit.object->name(), "far");
    EXPECT_FALSE(Physics::Raycast(kAlongZ, 1000, &hit, 1u << 5));
    // The near sphere's surface is at z = -1, a distance of 99: out of reach for 50, within reach
    // for 99.5.
    EXPECT_FALSE(Physics::Raycast(kAlongZ, 50, &hit));  // nothing within 50
    EXPECT_TRUE(Physics::Raycast(kAlongZ, 99.5f));      // just reaches the near one; no hit record wanted
    Find("near")->SetActive(false);
    ASSERT_TRUE(Physics::Raycast(kAlongZ, 1000, &hit));
    EXPECT_EQ(hit.object->name(), "far");
    Find("far")->GetComponent<SphereCollider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(kAlongZ, 1000, &hit));
    EXPECT_FALSE(Physics::Raycast({{0, 0, 5}, {0, 0, -1}}, 1000, &hit));  // pointing away from everything
}

TEST_F(PhysicsTest, RayStartingInsideHitsAtZero) {
    MakeSphere("s", {0, 0, 0}, 2);
    MakeBox("b", {10, 0, 0}, {0, 0, 0}, glm::vec3(2));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({{0, 0, 0}, {1, 0, 0}}, 100, &hit));
    // The box further along this ray begins at x = 9, so a distance of 0 has to come from the
    // sphere.
    EXPECT_EQ(hit.distance, 0.0f);
    ASSERT_TRUE(Physics::Raycast({{10, 0.5f, 0}, {0, 1, 0}}, 100, &hit));
    EXPECT_EQ(hit.object->name(), "b");
    EXPECT_EQ(hit.distance, 0.0f);
}

TEST_F(PhysicsTest, RigidbodyIntegratesWithScaledTime) {
    Object* o = engine::CreateObject("debris");
    auto* body = o->AddComponent<engine::Rigidbody>();
    body->velocity = {3, 0, -1};
    body->angularVelocity = {0, 90, 0};
    RunSeconds(1.0f);
    ExpectNear(o->transform().position(), {3, 0, -1}, 1e-3f);
    ExpectNear(o->transform().forward(), {1, 0, 0}, 1e-3f);  // a quarter turn about y

    engine::Time::SetTimeScale(0.0f);
    RunSeconds(0.5f);
    ExpectNear(o->transform().position(), {3, 0, -1}, 1e-3f);
    // Time must run again before the kinematic check, or the body would stand still for the wrong
    // reason.
    engine::Time::SetTimeScale(1.0f);

    body->isKinematic = true;
    RunSeconds(0.5f);
    ExpectNear(o->transform().position(), {3, 0, -1}, 1e-3f);

    body->isKinematic = false;
    body->velocity = glm::vec3(0.0f);
    body->angularVelocity = glm::vec3(0.0f);
    body->useGravity = true;
    RunSeconds(1.0f);
    EXPECT_NEAR(body->velocity.y, Physics::gravity.y, 1e-3f);
    EXPECT_LT(o->transform().position().y, -4.0f);  // about g/2 for a unit of time
    EXPECT_GT(o->transform().position().y, -5.5f);
}

TEST_F(PhysicsTest, ForcesAndImpulsesScaleByMass) {
    auto* body = engine::CreateObject("b")->AddComponent<engine::Rigidbody>();
    body->mass = 2.0f;
    // An impulse changes the velocity at once, without a frame: 4 / mass 2 = 2. VelocityChange
    // below leaves the mass out.
    body->AddForce({4, 0, 0}, engine::ForceMode::Impulse);
    ExpectNear(body->velocity, {2, 0, 0});
    body->AddForce({0, 0, 1}, engine::ForceMode::VelocityChange);
    ExpectNear(body->velocity, {2, 0, 1});
    body->AddForce({0, 120, 0});  // over one step of 1/60 s: 120 / 2 / 60 = 1
    RunFrames(1);
    ExpectNear(body->velocity, {2, 1, 1});
    RunFrames(1);  // a force lasts one step only
    ExpectNear(body->velocity, {2, 1, 1});
}

}  // namespace
