#pragma once

#include "engine/core/Component.h"
#include "engine/render/Ray.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// A perspective camera. It looks along its object's +z with +y up and +x to the right of the
// screen. Screen points are pixels with the origin at the bottom left (y up); viewport points run
// 0..1 from the bottom left. In both, z is the distance in front of the camera along its forward.
// The aspect ratio follows the platform's screen size.
class Camera : public Component {
public:
    float            fieldOfView     = 60.0f;  // vertical, degrees
    float            nearClipPlane   = 0.3f;
    float            farClipPlane    = 1000.0f;
    float            depth           = 0.0f;   // drawing order: lower first
    CameraClearFlags clearFlags      = CameraClearFlags::Skybox;
    glm::vec4        backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
    uint32_t         cullingMask     = 0xffffffffu;  // bit n draws objects on layer n

    // The first live camera (enabled, on an active object) named "Main Camera", in creation order.
    static Camera* Main();
    // Every live camera, lowest depth first; equal depths keep creation order.
    static const std::vector<Camera*>& AllCameras();

    int   pixelWidth() const;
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
    glm::vec2 ScreenSize() const;

    uint64_t serial_ = 0;  // creation order, for Main()'s "first"
};

}  // namespace engine
