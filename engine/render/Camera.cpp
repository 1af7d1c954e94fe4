/*
 * Keeps the enabled cameras of the current context in creation order, lists them by depth, and
 * converts points between screen pixels, viewport fractions and world space. Screen conversions go
 * through the viewport, and viewport to world goes through camera space, using HalfViewAt and the
 * camera's matrices. In these points z is the distance along the camera's forward axis, not a
 * depth-buffer value. Pixel sizes and aspect are worked out from the platform's screen size on
 * each call. OnCreate must run before OnEnable, which sorts by the serial it gives.
 */
#include "engine/render/Camera.h"
#include "engine/context/Context.h"

#include "engine/core/Object.h"
#include "engine/platform/Platform.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

const char* const kMainCameraName = "Main Camera";

// The pointers are not owned; OnDisable has to take a camera out before it is destroyed.
struct CameraLists {
    std::vector<Camera*> live;     // creation order
    std::vector<Camera*> byDepth;  // refreshed on each AllCameras()
    uint64_t nextSerial = 0;
};

CameraLists& Lists() {
    struct Slot {
        CameraLists lists;
    };
    return Context::Current().Get<Slot>().lists;
}

}  // namespace

void Camera::OnCreate() { serial_ = ++Lists().nextSerial; }

// Inserts before the first camera with a higher serial, so one enabled again returns to its old
// place: 2 joining 1, 3 gives 1, 2, 3.
void Camera::OnEnable() {
    auto& live = Lists().live;
    auto at = std::find_if(live.begin(), live.end(), [this](const Camera* c) { return c->serial_ > serial_; });
    live.insert(at, this);
}

void Camera::OnDisable() {
    auto& lists = Lists();
    lists.live.erase(std::remove(lists.live.begin(), lists.live.end(), this), lists.live.end());
    // This is the list AllCameras handed out, so disabling a camera while iterating over it
    // invalidates the iterators.
    lists.byDepth.erase(std::remove(lists.byDepth.begin(), lists.byDepth.end(), this), lists.byDepth.end());
}

// With several enabled cameras of that name the earliest created wins, whatever its depth; null
// when there is none.
Camera* Camera::Main() {
    for (Camera* c : Lists().live)
        if (c->GetObject()->name() == kMainCameraName) return c;
    return nullptr;
}

const std::vector<Camera*>& Camera::AllCameras() {
    auto& lists = Lists();
    lists.byDepth = lists.live;  // same length as last time in steady state: no allocation
    // Insertion sort: a handful of cameras, stable, and it never allocates.
    auto& v = lists.byDepth;
    // The strict comparison leaves equal depths in creation order: 2, 0, 2 becomes 0, 2, 2 with
    // the first 2 still ahead of the other.
    for (size_t i = 1; i < v.size(); ++i)
        for (size_t j = i; j > 0 && v[j]->depth < v[j - 1]->depth; --j) std::swap(v[j], v[j - 1]);
    return v;
}

Rect Camera::PixelRectFor(int screenWidth, int screenHeight) const {
    // Edges are rounded on their own, so cameras sharing an edge share it to the pixel.
    const auto edge = [](float fraction, int size) { return std::round(std::clamp(fraction, 0.0f, 1.0f) * static_cast<float>(size)); };
    // On a screen 101 wide, halves split at 0.5 meet at round(50.5) = 51 and are 51 and 50 wide,
    // without a gap or overlap.
    const float left = edge(rect.x, screenWidth), right = edge(rect.x + rect.width, screenWidth);
    const float bottom = edge(rect.y, screenHeight), top = edge(rect.y + rect.height, screenHeight);
    return {left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom)};
}

Rect Camera::pixelRect() const { return PixelRectFor(Platform::Get().ScreenWidth(), Platform::Get().ScreenHeight()); }
// At least 1, as is the height, so that aspect and ScreenToViewport never divide by zero for an
// empty rectangle.
int Camera::pixelWidth() const { return std::max(1, static_cast<int>(pixelRect().width)); }
int Camera::pixelHeight() const { return std::max(1, static_cast<int>(pixelRect().height)); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

glm::vec2 Camera::ScreenToViewport(const glm::vec3& screen) const {
    const Rect pixels = pixelRect();
    return {(screen.x - pixels.x) / static_cast<float>(pixelWidth()), (screen.y - pixels.y) / static_cast<float>(pixelHeight())};
}

glm::vec2 Camera::ViewportToScreen(const glm::vec3& viewport) const {
    const Rect pixels = pixelRect();
    return {pixels.x + viewport.x * static_cast<float>(pixelWidth()), pixels.y + viewport.y * static_cast<float>(pixelHeight())};
}

// The field of view is vertical, and an orthographic view ignores the distance. At 90 degrees,
// distance 10 and aspect 2 the result is (20, 10).
glm::vec2 Camera::HalfViewAt(float distance) const {
    const float halfHeight = orthographic ? orthographicSize : std::tan(glm::radians(fieldOfView) * 0.5f) * distance;
    return {halfHeight * aspect(), halfHeight};
}

// The object's scale is left out, so it cannot distort the view.
glm::mat4 Camera::cameraToWorldMatrix() const {
    const Transform& t = transform();
    return glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
}

glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // Undoes cameraToWorldMatrix by moving first and then turning back; the conjugate is the
    // inverse only for a unit rotation.
    return glm::mat4_cast(glm::conjugate(t.rotation())) * glm::translate(glm::mat4(1.0f), -t.position());
}

glm::mat4 Camera::projectionMatrix() const { return ProjectionMatrixFor(aspect()); }

glm::mat4 Camera::ProjectionMatrixFor(float aspectRatio) const {
    // Left-handed: camera space keeps +z forward, as the transforms do, and lands in GL's clip space.
    if (orthographic) {
        const float halfWidth = orthographicSize * aspectRatio;
        return glm::orthoLH_NO(-halfWidth, halfWidth, -orthographicSize, orthographicSize, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspectRatio, nearClipPlane, farClipPlane);
}

bool Camera::DrawsLayer(int layer) const {
    // The range is tested first because shifting by a negative count or by 32 and more is
    // undefined.
    return layer >= 0 && layer < 32 && (cullingMask & (1u << layer)) != 0;
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 cam = worldToCameraMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projectionMatrix() * cam;
    // In perspective w is 0 for a point in the camera's own plane; the tiny value avoids dividing
    // by it and gives huge coordinates. Behind the camera w is negative and x and y come out
    // mirrored, so callers need to check z.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, cam.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const glm::vec2 ndc = glm::vec2(viewport) * 2.0f - 1.0f;
    // With the 90-degree view of aspect 2, viewport (0.75, 0.5, 10) has ndc (0.5, 0) and lands at
    // (10, 0, 10) in camera space.
    const glm::vec3 cam(ndc * HalfViewAt(viewport.z), viewport.z);
    return glm::vec3(cameraToWorldMatrix() * glm::vec4(cam, 1.0f));
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 v = WorldToViewportPoint(world);
    return {ViewportToScreen(v), v.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const { return ViewportToWorldPoint({ScreenToViewport(screen), screen.z}); }

// The ray starts on the near plane and viewport.z is ignored. In perspective nearClipPlane must
// not be 0, or the start would equal the camera's position and leave no direction to normalize.
Ray Camera::ViewportPointToRay(const glm::vec3& viewport) const {
    const glm::vec3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    if (orthographic) return {onNear, transform().forward()};
    return {onNear, glm::normalize(onNear - transform().position())};
}

Ray Camera::ScreenPointToRay(const glm::vec3& screen) const { return ViewportPointToRay({ScreenToViewport(screen), 0.0f}); }

}  // namespace engine
