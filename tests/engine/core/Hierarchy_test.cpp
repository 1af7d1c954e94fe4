/*
 * Checks how objects are found in a parent tree and how a child's transform is combined with its
 * parent's. The lookup test covers search from the world and from an object, which differ in where
 * a path starts and in whether inactive objects count. The transform tests use poses that can be
 * worked out by hand and compare with a small tolerance, since the results pass through rotations
 * in float.
 */
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "fixture/EngineFixture.h"

#include <glm/gtc/epsilon.hpp>

using engine::Object;
using engine::Transform;

namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    // The tolerance applies to each component separately, for lengths and for angles in degrees
    // alike.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, 1e-4f))) << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << "," << b.z;
}

using HierarchyTest = EngineTest;

TEST_F(HierarchyTest, FindByNameAndPathSkipsInactiveObjects) {
    Object* ship = engine::CreateObject("Ship");
    Object* body = engine::CreateObject("Body");
    Object* exhaust = engine::CreateObject("Exhaust");
    body->SetParent(ship);
    exhaust->SetParent(body);

    EXPECT_EQ(Find("Ship"), ship);
    EXPECT_EQ(Find("Exhaust"), exhaust);
    // A bare name matches at any depth, while a name with a slash is walked down from a root, with
    // or without a leading slash.
    EXPECT_EQ(Find("Ship/Body/Exhaust"), exhaust);
    EXPECT_EQ(Find("/Ship/Body"), body);
    EXPECT_EQ(Find("Body/Exhaust"), nullptr);  // a path starts at a root
    EXPECT_EQ(Find("Ship/Nothing"), nullptr);
    EXPECT_EQ(ship->FindChild("Body/Exhaust"), exhaust);
    EXPECT_EQ(ship->FindChild("Exhaust"), nullptr);  // not a direct child

    body->SetActive(false);
    EXPECT_EQ(Find("Exhaust"), nullptr);
    EXPECT_EQ(ship->FindChild("Body/Exhaust"), exhaust);  // a child lookup sees inactive objects
}

TEST_F(HierarchyTest, ChildFollowsParentTransform) {
    Object* parent = engine::CreateObject("parent");
    Object* child = engine::CreateObject("child");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetEulerAngles({0, 90, 0});  // heading 90: +z turns to +x
    parent->transform().SetLocalScale(glm::vec3(2.0f));
    // With false the child keeps its local values instead of its world pose, so its place now
    // depends on the parent.
    child->SetParent(parent, false);
    child->transform().SetLocalPosition({0, 0, 1});

    // Scale, then rotation, then translation: (0, 0, 1) doubles to (0, 0, 2), turns to (2, 0, 0)
    // and moves by 10 to (12, 0, 0).
    ExpectNear(child->transform().position(), {12, 0, 0});
    ExpectNear(child->transform().forward(), {1, 0, 0});
    ExpectNear(child->transform().lossyScale(), glm::vec3(2.0f));

    // Re-parenting with keepWorldPosition leaves the world pose where it was.
    child->SetParent(nullptr);
    ExpectNear(child->transform().position(), {12, 0, 0});
    ExpectNear(child->transform().forward(), {1, 0, 0});
    child->transform().SetPosition({3, 4, 5});
    // The parent is still moved, turned and scaled, so keeping the world position means finding a
    // new local one: (3, 4, 5) becomes (-2.5, 2, -3.5).
    child->SetParent(parent);
    ExpectNear(child->transform().position(), {3, 4, 5});
}

TEST_F(HierarchyTest, EulerAnglesRoundTripAndFollowTheHeadingConvention) {
    struct Case { glm::vec3 euler; glm::vec3 forward; };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}},
        {{0, 90, 0}, {1, 0, 0}},
        {{0, 270, 0}, {-1, 0, 0}},
        {{90, 0, 0}, {0, -1, 0}},  // pitched 90 about x looks straight down
        {{30, 45, 10}, {0, 0, 0}},  // round trip only
    };
    for (const Case& c : cases) {
        const glm::quat q = Transform::Euler(c.euler);
        // A zero vector can't be a direction, so it marks the case that has no forward to check.
        if (c.forward != glm::vec3(0.0f)) ExpectNear(q * glm::vec3(0, 0, 1), c.forward);
        // The angles must come back as they went in, so a heading of 270 may not return as -90,
        // and at a pitch of 90, where heading and roll turn about the same axis, all of the turn
        // must stay in the pitch.
        ExpectNear(Transform::ToEuler(q), c.euler);
    }
}

TEST_F(HierarchyTest, SetParentRefusesCycles) {
    Object* a = engine::CreateObject("a");
    Object* b = engine::CreateObject("b");
    b->SetParent(a);
    // The refusal is quiet and leaves both links as they were.
    a->SetParent(b);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->parent(), a);
}

}  // namespace
