#pragma once

#include "engine/core/Component.h"
#include "engine/gui/Rect.h"
#include "engine/render/Ray.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// A perspective or orthographic camera. It looks along its object's +z with +y up and +x to the
// right of the screen, and draws into `rect`, a part of the platform's screen given in fractions of
// it from the bottom left (clipped to the screen; whole pixels once on it).
//
// Screen points are pixels of the whole screen with the origin at the bottom left (y up); viewport
// points run 0..1 over the camera's rect from its bottom left, so a screen point outside the rect
// has a viewport point outside 0..1. In both, z is the distance in front of the camera along its
// forward. The aspect ratio is the rect's, in pixels.
//
// Perspective rays start on the near plane and spread from the camera's position; orthographic
// rays start on the near plane too and all run along the forward.
class Camera : public Component {
public:
    bool             orthographic     = false;
    float            orthographicSize = 5.0f;   // half the view's height in world units, when orthographic
    float            fieldOfView      = 60.0f;  // vertical, degrees, when perspective
    Rect             rect             {0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height: fractions of the screen
    float            nearClipPlane    = 0.3f;
    float            farClipPlane     = 1000.0f;
    float            depth            = 0.0f;   // drawing order: lower first
    CameraClearFlags clearFlags       = CameraClearFlags::Skybox;
    glm::vec4        backgroundColor  {0.0f, 0.0f, 0.0f, 1.0f};
    uint32_t         cullingMask      = 0xffffffffu;  // bit n draws objects on layer n

    // The first live camera (enabled, on an active object) named "Main Camera", in creation order.
    static Camera* Main();
    // Every live camera, lowest depth first; equal depths keep creation order.
    static const std::vector<Camera*>& AllCameras();

    Rect  pixelRect() const;  // rect on the platform's screen, in whole pixels from the bottom left
    Rect  PixelRectFor(int screenWidth, int screenHeight) const;  // the same on a screen of that size
    int   pixelWidth() const;  // pixelRect's size, at least 1
    int   pixelHeight() const;
    float aspect() const;

    glm::mat4 worldToCameraMatrix() const;  // world -> camera space (+z forward, scale ignored)
    glm::mat4 cameraToWorldMatrix() const;
    glm::mat4 projectionMatrix() const;     // camera space -> GL clip space (z in -w..w)
    glm::mat4 ProjectionMatrixFor(float aspect) const;  // the same for a given width / height
    bool      DrawsLayer(int layer) const;

    Ray       ViewportPointToRay(const glm::vec3& viewport) const;  // z ignored; starts on the near plane
    Ray       ScreenPointToRay(const glm::vec3& screen) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;

    void OnCreate() override;
    void OnEnable() final;
    void OnDisable() final;

private:
    glm::vec2 ScreenToViewport(const glm::vec3& screen) const;
    glm::vec2 ViewportToScreen(const glm::vec3& viewport) const;
    glm::vec2 HalfViewAt(float distance) const;  // half the view's width and height at a distance

    uint64_t serial_ = 0;  // creation order, for Main()'s "first"
};

}  // namespace engine
