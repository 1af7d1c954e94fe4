#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "fixture/EngineFixture.h"

#include <glm/gtc/epsilon.hpp>

#include <cmath>

using engine::Camera;
using engine::Object;

namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, eps))) << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << "," << b.z;
}

class CameraTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Platform().SetScreenSize(kWidth, kHeight);
    }
    static engine::HeadlessPlatform& Platform() { return dynamic_cast<engine::HeadlessPlatform&>(engine::Platform::Get()); }

    Camera* MakeCamera(const std::string& name, const glm::vec3& position, const glm::vec3& euler = glm::vec3(0.0f)) {
        Object* o = engine::CreateObject(name);
        o->transform().SetPosition(position);
        o->transform().SetEulerAngles(euler);
        return o->AddComponent<Camera>();
    }

    static constexpr int kWidth = 960, kHeight = 540;
};

TEST_F(CameraTest, PointAheadMapsToScreenCentreAndAxesKeepTheirSides) {
    Camera* cam = MakeCamera("Main Camera", {0, 0, -10});
    ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), {kWidth / 2.0f, kHeight / 2.0f, 10.0f});
    const glm::vec3 right = cam->WorldToScreenPoint({1, 0, 0});
    const glm::vec3 up = cam->WorldToScreenPoint({0, 1, 0});
    EXPECT_GT(right.x, kWidth / 2.0f);   // +x is to the right
    EXPECT_GT(up.y, kHeight / 2.0f);     // +y is up: the origin is at the bottom left
    ExpectNear(cam->WorldToViewportPoint({0, 0, 0}), {0.5f, 0.5f, 10.0f});
}

TEST_F(CameraTest, CentreRayRunsAlongForwardForAnyOrientation) {
    const glm::vec3 orientations[] = {{0, 0, 0}, {60, 0, 0}, {35, 120, 10}, {-20, 270, 0}};
    for (const glm::vec3& euler : orientations) {
        Camera* cam = MakeCamera("cam", {3, 20, -7}, euler);
        const engine::Ray ray = cam->ViewportPointToRay({0.5f, 0.5f, 0.0f});
        ExpectNear(ray.direction, cam->transform().forward());
        // It starts on the near plane.
        EXPECT_NEAR(glm::dot(ray.origin - cam->transform().position(), cam->transform().forward()), cam->nearClipPlane, 1e-4f);
        const engine::Ray screenRay = cam->ScreenPointToRay({kWidth / 2.0f, kHeight / 2.0f, 0.0f});
        ExpectNear(screenRay.direction, ray.direction);
    }
}

TEST_F(CameraTest, ScreenAndWorldPointsRoundTrip) {
    Camera* cam = MakeCamera("cam", {2, 30, -20}, {55, 15, 0});
    const glm::vec3 worldPoints[] = {{0, 0, 0}, {10, -2, 5}, {-7, 3, 12}};
    for (const glm::vec3& p : worldPoints) {
        const glm::vec3 screen = cam->WorldToScreenPoint(p);
        ExpectNear(cam->ScreenToWorldPoint(screen), p, 2e-3f);
        ExpectNear(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(p)), p, 2e-3f);
        // The screen ray through its pixel passes through the point.
        const engine::Ray ray = cam->ScreenPointToRay(screen);
        const glm::vec3 toPoint = p - ray.origin;
        ExpectNear(ray.GetPoint(glm::length(toPoint)), p, 5e-3f);
    }
    const glm::vec3 screenPoints[] = {{0, 0, 5}, {kWidth, kHeight, 50}, {100, 400, 1}};
    for (const glm::vec3& s : screenPoints) ExpectNear(cam->WorldToScreenPoint(cam->ScreenToWorldPoint(s)), s, 5e-2f);
}

TEST_F(CameraTest, AspectFollowsThePlatformScreen) {
    Camera* cam = MakeCamera("cam", {0, 0, 0});
    const float halfHeight = std::tan(glm::radians(cam->fieldOfView) * 0.5f);
    const struct { int width, height; } sizes[] = {{800, 400}, {400, 800}, {1280, 720}};
    for (const auto& size : sizes) {
        Platform().SetScreenSize(size.width, size.height);
        const float aspect = static_cast<float>(size.width) / size.height;
        EXPECT_FLOAT_EQ(cam->aspect(), aspect);
        // A point on the edge of the view at distance 10 lands on the screen's right and top edges.
        const glm::vec3 corner(10 * halfHeight * aspect, 10 * halfHeight, 10);
        ExpectNear(cam->WorldToScreenPoint(corner), {static_cast<float>(size.width), static_cast<float>(size.height), 10.0f}, 0.05f);
    }
}

TEST_F(CameraTest, MainIsTheFirstLiveCameraNamedMainCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* other = MakeCamera("Other", {0, 0, 0});
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* first = MakeCamera("Main Camera", {0, 0, 0});
    Camera* second = MakeCamera("Main Camera", {0, 0, 0});
    EXPECT_EQ(Camera::Main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), second);
    first->SetEnabled(true);  // back in its creation place, ahead of the second
    EXPECT_EQ(Camera::Main(), first);
    first->GetObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(), second);
    engine::Destroy(second->GetObject());
    RunFrames(1);
    EXPECT_EQ(Camera::Main(), nullptr);
    EXPECT_EQ(Camera::AllCameras(), std::vector<Camera*>{other});
}

TEST_F(CameraTest, AllCamerasAreOrderedByDepthThenCreation) {
    Camera* a = MakeCamera("a", {0, 0, 0});
    Camera* b = MakeCamera("b", {0, 0, 0});
    Camera* c = MakeCamera("c", {0, 0, 0});
    a->depth = 5;
    b->depth = -1;
    c->depth = 5;
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{b, a, c}));
    b->depth = 10;
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{a, c, b}));
}

TEST_F(CameraTest, CullingMaskSelectsLayers) {
    Camera* cam = MakeCamera("cam", {0, 0, 0});
    EXPECT_TRUE(cam->DrawsLayer(0));
    EXPECT_TRUE(cam->DrawsLayer(31));
    cam->cullingMask = 1u << 8;
    EXPECT_TRUE(cam->DrawsLayer(8));
    EXPECT_FALSE(cam->DrawsLayer(0));
    cam->cullingMask = 0;
    EXPECT_FALSE(cam->DrawsLayer(8));
    EXPECT_FALSE(cam->DrawsLayer(32));
}

}  // namespace
