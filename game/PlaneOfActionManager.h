#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {
class Object;
}

// The region of the play plane y = 0 that the main camera sees (a trapezoid: the far edge is wider)
// and the larger world region around it where objects live and wrap. Recomputed after all movement of
// every frame; the results are static so that any object can ask without a reference to the manager.
class PlaneOfActionManager : public engine::Component {
public:
    // A plane: points x with dot(normal, x) + distance = 0.
    struct Plane {
        glm::vec3 normal{0.0f, 1.0f, 0.0f};
        float     distance = 0.0f;
        // Distance along the ray to the plane, reported even when the plane is behind the ray
        // (negative) and 0 when the ray runs parallel; true only for a hit in front.
        bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float& enter) const;
    };

    // Visible corners (upper = far from the camera, larger z) and world corners, on the plane.
    static glm::vec3 v3UL, v3UR, v3LL, v3LR;
    static glm::vec3 o3UL, o3UR, o3LL, o3LR;

    Plane p;

    static glm::vec3 v3Center();
    static glm::vec3 EXTRA(const glm::vec3& corner, float ExtraPercentageOfRoom);
    static glm::vec3 GenerateRandomEdgePosition(float ExtraPercentageOfRoom);
    static bool TrapezoidalWrapAround(engine::Object* go, bool DestroyInsteadOfWrap, float ExtraPercentageOfRoom);
    static bool CheckIsVisible(engine::Object* go, float extraDistance);

    // The point of the plane seen at a viewport position of the main camera; hitpoint is left as it
    // was when there is no main camera.
    void CastToPlane(const glm::vec2& viewport, glm::vec3& hitpoint) const;

    void Start() override;
    void LateUpdate() override;

    static void ResetForTests();

private:
    void ComputeCorners();
};
