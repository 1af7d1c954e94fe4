#pragma once

#include "engine/context/Context.h"
#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {
class Object;
}

// The plane of action's corners as last measured: the run's (a slot of the current context).
struct PlaneCorners {
    static PlaneCorners& Get();  // the current context's
    template <auto Member>
    using Field = engine::ContextField<PlaneCorners, Member>;

    glm::vec3 v3UL{0.0f};
    glm::vec3 v3UR{0.0f};
    glm::vec3 v3LL{0.0f};
    glm::vec3 v3LR{0.0f};
    glm::vec3 o3UL{0.0f};
    glm::vec3 o3UR{0.0f};
    glm::vec3 o3LL{0.0f};
    glm::vec3 o3LR{0.0f};
};

// The region of the play plane y = 0 that the main camera sees (a trapezoid: the far edge is wider)
// and the larger world region around it where objects live and wrap. Recomputed after all movement of
// every frame; the results are the run's (PlaneCorners), so any object can ask without a reference to
// the manager.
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
    static constexpr PlaneCorners::Field<&PlaneCorners::v3UL> v3UL{};
    static constexpr PlaneCorners::Field<&PlaneCorners::v3UR> v3UR{};
    static constexpr PlaneCorners::Field<&PlaneCorners::v3LL> v3LL{};
    static constexpr PlaneCorners::Field<&PlaneCorners::v3LR> v3LR{};
    static constexpr PlaneCorners::Field<&PlaneCorners::o3UL> o3UL{};
    static constexpr PlaneCorners::Field<&PlaneCorners::o3UR> o3UR{};
    static constexpr PlaneCorners::Field<&PlaneCorners::o3LL> o3LL{};
    static constexpr PlaneCorners::Field<&PlaneCorners::o3LR> o3LR{};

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


private:
    void ComputeCorners();
};
