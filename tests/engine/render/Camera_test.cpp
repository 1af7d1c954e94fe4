/*
 * Checks the camera's conversions between world, viewport and screen space, along with its pixel
 * rectangle, its layer mask and the ordering of cameras in the scene. The fixture sets a 960 x 540
 * screen on the headless platform, and the camera takes its aspect from there, so a test that
 * changes the screen size changes the results of later conversions. Expected values are mostly
 * worked out from the field of view by hand, or obtained by converting a point there and back.
 * Screen and viewport points carry the distance along the view direction in z.
 */
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "fixture/EngineFixture.h"

#include <glm/gtc/epsilon.hpp>

#include <cmath>

using engine::Camera;
using engine::Object;

namespace {

// The tolerance is absolute and applies per component, so callers comparing pixels pass a larger
// one than those comparing world units.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, eps))) << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << "," << b.z;
}

class CameraTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // This must follow the base SetUp, since the platform it reaches through Platform::Get()
        // has to be in place first.
        Platform().SetScreenSize(kWidth, kHeight);
    }
    // The reference form of dynamic_cast throws std::bad_cast if another platform is installed, so
    // a wrong setup fails loudly instead of going on with a null pointer.
    static engine::HeadlessPlatform& Platform() { return dynamic_cast<engine::HeadlessPlatform&>(engine::Platform::Get()); }

    // Each call creates a new object, so cameras made in a loop pile up in the scene unless the
    // test destroys them.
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
    // The z result is the distance ahead of the camera, not a depth buffer value: from z = -10 to
    // the origin is 10.
    ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), {kWidth / 2.0f, kHeight / 2.0f, 10.0f});
    const glm::vec3 right = cam->WorldToScreenPoint({1, 0, 0});
    const glm::vec3 up = cam->WorldToScreenPoint({0, 1, 0});
    EXPECT_GT(right.x, kWidth / 2.0f);   // +x is to the right
    EXPECT_GT(up.y, kHeight / 2.0f);     // +y is up: the origin is at the bottom left
    ExpectNear(cam->WorldToViewportPoint({0, 0, 0}), {0.5f, 0.5f, 10.0f});
}

TEST_F(CameraTest, CentreRayRunsAlongForwardForAnyOrientation) {
    // Angles are in degrees. Besides the identity they cover pitch alone, all three axes together,
    // and a negative pitch with a yaw beyond 180.
    const glm::vec3 orientations[] = {{0, 0, 0}, {60, 0, 0}, {35, 120, 10}, {-20, 270, 0}};
    for (const glm::vec3& euler : orientations) {
        Camera* cam = MakeCamera("cam", {3, 20, -7}, euler);
        const engine::Ray ray = cam->ViewportPointToRay({0.5f, 0.5f, 0.0f});
        ExpectNear(ray.direction, cam->transform().forward());
        // It starts on the near plane.
        EXPECT_NEAR(glm::dot(ray.origin - cam->transform().position(), cam->transform().forward()), cam->nearClipPlane, 1e-4f);
        // Pixel (480, 270) is viewport (0.5, 0.5) on this screen, so both calls must give the same
        // direction.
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
        // GetPoint is given the plain distance to the point, which lands on it only if the ray's
        // direction has unit length.
        ExpectNear(ray.GetPoint(glm::length(toPoint)), p, 5e-3f);
    }
    const glm::vec3 screenPoints[] = {{0, 0, 5}, {kWidth, kHeight, 50}, {100, 400, 1}};
    // The opposite trip starts from pixels, including two screen corners. The tolerance is wider
    // as the result is in pixels, where a small world error is magnified.
    for (const glm::vec3& s : screenPoints) ExpectNear(cam->WorldToScreenPoint(cam->ScreenToWorldPoint(s)), s, 5e-2f);
}

TEST_F(CameraTest, AspectFollowsThePlatformScreen) {
    Camera* cam = MakeCamera("cam", {0, 0, 0});
    // Half the view's height at distance 1. Multiplied by a distance it gives the half height
    // there, and by the aspect the half width.
    const float halfHeight = std::tan(glm::radians(cam->fieldOfView) * 0.5f);
    const struct { int width, height; } sizes[] = {{800, 400}, {400, 800}, {1280, 720}};
    for (const auto& size : sizes) {
        // The camera is not told about the new size; it must pick it up when asked. The aspects
        // are 2, 0.5 and about 1.78.
        Platform().SetScreenSize(size.width, size.height);
        const float aspect = static_cast<float>(size.width) / size.height;
        EXPECT_FLOAT_EQ(cam->aspect(), aspect);
        // A point on the edge of the view at distance 10 lands on the screen's right and top edges.
        const glm::vec3 corner(10 * halfHeight * aspect, 10 * halfHeight, 10);
        ExpectNear(cam->WorldToScreenPoint(corner), {static_cast<float>(size.width), static_cast<float>(size.height), 10.0f}, 0.05f);
    }
}

// Each conversion against the view worked out by hand: the camera at z = -10 looks at the plane z = 0,
// whose visible half height is tan(fov / 2) * 10 in perspective and orthographicSize in orthographic;
// its half width follows the aspect of the camera's rect in pixels, not the screen's.
TEST_F(CameraTest, ConversionsFollowTheProjectionAndTheViewportRect) {
    struct Case {
        const char*  name;
        bool         orthographic;
        engine::Rect rect;
        engine::Rect pixels;  // on the 960 x 540 screen, from the bottom left
    };
    const engine::Rect full{0, 0, 1, 1}, rightHalf{0.5f, 0, 0.5f, 1}, topHalf{0, 0.5f, 1, 0.5f};
    const Case cases[] = {
        {"perspective, full screen", false, full, {0, 0, 960, 540}},
        {"perspective, right half", false, rightHalf, {480, 0, 480, 540}},
        {"perspective, top half", false, topHalf, {0, 270, 960, 270}},
        {"orthographic, full screen", true, full, {0, 0, 960, 540}},
        {"orthographic, right half", true, rightHalf, {480, 0, 480, 540}},
        {"orthographic, top half", true, topHalf, {0, 270, 960, 270}},
    };
    constexpr float kDistance = 10.0f, kOrthoSize = 3.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Camera* cam = MakeCamera("cam", {0, 0, -kDistance});
        cam->orthographic = c.orthographic;
        cam->orthographicSize = kOrthoSize;
        cam->rect = c.rect;
        // For the right half, x is 0.5 * 960 = 480 and the width 480, which gives an aspect of 480
        // / 540, about 0.89, against 1.78 for the whole screen.
        EXPECT_EQ(cam->pixelRect(), c.pixels);
        const float rectAspect = c.pixels.width / c.pixels.height;
        EXPECT_FLOAT_EQ(cam->aspect(), rectAspect);
        // In orthographic mode the half height is the fixed size of 3 at any distance; in
        // perspective it grows with the distance of 10.
        const float halfHeight = c.orthographic ? kOrthoSize : std::tan(glm::radians(cam->fieldOfView) * 0.5f) * kDistance;
        const glm::vec2 half(halfHeight * rectAspect, halfHeight);

        // The plane's centre and corners land on the rect's centre and corners.
        const glm::vec3 centre(c.pixels.center(), kDistance);
        ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), centre, 0.05f);
        ExpectNear(cam->WorldToScreenPoint({half, 0}), {c.pixels.xMax(), c.pixels.yMax(), kDistance}, 0.05f);
        ExpectNear(cam->WorldToScreenPoint({-half, 0}), {c.pixels.xMin(), c.pixels.yMin(), kDistance}, 0.05f);
        // Viewport coordinates are relative to the camera's own rect, so its top right corner is
        // (1, 1) even when the rect covers half the screen.
        ExpectNear(cam->WorldToViewportPoint({half, 0}), {1, 1, kDistance});

        // A point a quarter in from the left and top of the rect, in viewport and screen terms.
        const glm::vec3 world(-0.5f * half.x, 0.5f * half.y, 0);
        const glm::vec3 viewport(0.25f, 0.75f, kDistance);
        const glm::vec3 screen(c.pixels.x + 0.25f * c.pixels.width, c.pixels.y + 0.75f * c.pixels.height, kDistance);
        ExpectNear(cam->ViewportToWorldPoint(viewport), world);
        ExpectNear(cam->ScreenToWorldPoint(screen), world);
        ExpectNear(cam->WorldToViewportPoint(world), viewport);
        ExpectNear(cam->WorldToScreenPoint(world), screen, 0.05f);

        // Both rays pass through it from the near plane; orthographic rays all run along forward.
        for (const engine::Ray& ray : {cam->ViewportPointToRay(viewport), cam->ScreenPointToRay(screen)}) {
            EXPECT_NEAR(ray.origin.z, -kDistance + cam->nearClipPlane, 1e-4f);
            // The parameter is solved from z alone: the distance left to the plane divided by the
            // direction's z. It reaches the plane for a slanted perspective ray as well as a
            // straight one.
            ExpectNear(ray.GetPoint((world.z - ray.origin.z) / ray.direction.z), world);
            if (c.orthographic) ExpectNear(ray.direction, {0, 0, 1}, 1e-5f);
        }
        // The next case makes its own camera, so this one is removed to keep the scene down to
        // one.
        engine::Destroy(cam->GetObject());
    }
}

TEST_F(CameraTest, PixelRectIsClippedToTheScreenInWholePixels) {
    struct Case { engine::Rect rect; engine::Rect pixels; int pixelWidth, pixelHeight; };
    // In the first case 0.1 * 960 = 96 and 0.2 * 540 = 108. In the second, x runs from -240 to 240
    // and y from 270 to 810, and clipping leaves 240 x 270.
    const Case cases[] = {
        {{0.1f, 0.2f, 0.3f, 0.4f}, {96, 108, 288, 216}, 288, 216},
        {{-0.25f, 0.5f, 0.5f, 1.0f}, {0, 270, 240, 270}, 240, 270},     // hanging over the left and top edges
        {{0.3333f, 0, 0.3333f, 1}, {320, 0, 320, 540}, 320, 540},       // edges round to whole pixels
        {{1.5f, 0, 0.5f, 1}, {960, 0, 0, 540}, 1, 540},                // off the screen: nothing to draw
        {{0.5f, 0.5f, -0.2f, 0.2f}, {480, 270, 0, 108}, 1, 108},        // a negative size is empty
    };
    Camera* cam = MakeCamera("cam", {0, 0, 0});
    for (const Case& c : cases) {
        cam->rect = c.rect;
        EXPECT_EQ(cam->pixelRect(), c.pixels) << c.rect.x << "," << c.rect.y << "," << c.rect.width << "," << c.rect.height;
        // Unlike the width in pixelRect, this count does not fall below 1: the two empty cases
        // expect a width of 0 there and 1 here.
        EXPECT_EQ(cam->pixelWidth(), c.pixelWidth);
        EXPECT_EQ(cam->pixelHeight(), c.pixelHeight);
        // An empty rect must not put an infinity or NaN into the aspect, as it would spread
        // through the projection.
        EXPECT_TRUE(std::isfinite(cam->aspect()));
    }
    cam->rect = {0.5f, 0, 0.5f, 1};
    // The same rect applied to a given size instead of the platform's screen: the right half of
    // 100 x 50 starts at 50.
    EXPECT_EQ(cam->PixelRectFor(100, 50), (engine::Rect{50, 0, 50, 50}));
}

TEST_F(CameraTest, MainIsTheFirstLiveCameraNamedMainCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* other = MakeCamera("Other", {0, 0, 0});
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* first = MakeCamera("Main Camera", {0, 0, 0});
    Camera* second = MakeCamera("Main Camera", {0, 0, 0});
    EXPECT_EQ(Camera::Main(), first);
    // A disabled component and an inactive object both take a camera out of the running; the two
    // are tried separately.
    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), second);
    first->SetEnabled(true);  // back in its creation place, ahead of the second
    EXPECT_EQ(Camera::Main(), first);
    first->GetObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(), second);
    engine::Destroy(second->GetObject());
    // The frame lets the destruction run its course before the lookup. The first camera is still
    // inactive, so no camera with the name is left.
    RunFrames(1);
    EXPECT_EQ(Camera::Main(), nullptr);
    // The inactive camera is left out of this list too, not just out of Main.
    EXPECT_EQ(Camera::AllCameras(), std::vector<Camera*>{other});
}

TEST_F(CameraTest, AllCamerasAreOrderedByDepthThenCreation) {
    Camera* a = MakeCamera("a", {0, 0, 0});
    Camera* b = MakeCamera("b", {0, 0, 0});
    Camera* c = MakeCamera("c", {0, 0, 0});
    a->depth = 5;
    b->depth = -1;
    c->depth = 5;
    // Cameras with a lower depth come first. a and c tie at 5 and keep their creation order.
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{b, a, c}));
    // The order follows the current depth, so changing the field after a query is enough to move b
    // to the end.
    b->depth = 10;
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{a, c, b}));
}

TEST_F(CameraTest, CullingMaskSelectsLayers) {
    Camera* cam = MakeCamera("cam", {0, 0, 0});
    // A new camera draws the lowest and the highest of the 32 layers without any setup.
    EXPECT_TRUE(cam->DrawsLayer(0));
    EXPECT_TRUE(cam->DrawsLayer(31));
    cam->cullingMask = 1u << 8;
    EXPECT_TRUE(cam->DrawsLayer(8));
    EXPECT_FALSE(cam->DrawsLayer(0));
    cam->cullingMask = 0;
    EXPECT_FALSE(cam->DrawsLayer(8));
    // Layer 32 lies beyond the 32 layer bits, 0 to 31, and is expected to be refused.
    EXPECT_FALSE(cam->DrawsLayer(32));
}

}  // namespace
