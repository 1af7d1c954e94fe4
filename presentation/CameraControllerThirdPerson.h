#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class Camera;
}

// The mosh-pit camera: a second camera, drawn over the main one, that trails behind and above the ship
// and turns with it, in front of one of four skyboxes taken in turn from game to game. A skybox may
// come with a dome template (its path + s_SkyDomeSuffix: far-off stars and clouds as plain meshes,
// cheaper than a textured sky); the camera keeps the dome of the sky it shows centred on itself.
class CameraControllerThirdPerson : public engine::Component {
public:
    static constexpr const char* s_ObjectName     = "CameraControllerThirdPerson.Create();";
    static constexpr const char* s_SkyboxPrefix   = "Skyboxes/Skybox_";
    static constexpr const char* s_SkyDomeSuffix  = "_dome";
    static constexpr const char* s_WhichSkybox    = "WhichSkybox";
    static constexpr int         SkyboxCount      = 4;
    static constexpr float       BehindPlayer     = 10.0f;
    static constexpr float       AbovePlayer      = 5.0f;
    static constexpr float       AngleTiltDownwards = 15.0f;  // degrees
    static constexpr float       Snappiness       = 3.0f;     // per second
    static constexpr float       FieldOfView      = 60.0f;
    static constexpr float       DrawingDepth     = 1.0f;     // over the main camera

    engine::Ref<engine::Camera> OurCamera;
    float OurAngle = 0.0f;
    engine::ObjectRef SkyDome;  // the shown skybox's dome, if it has one

    static CameraControllerThirdPerson* Create();

    // Interpolates headings along the shorter arc (half a turn apart goes the positive way).
    static float LerpAngle(float from, float to, float t);
    // Puts a camera behind and above a ship at `heading` degrees, tilted down at it.
    static void PlaceBehind(engine::Transform& camera, const engine::Transform& ship, float heading);
    // Steps "WhichSkybox" (0..3, wrapping) and returns the new index.
    static int AdvanceSkyboxIndex();

    void Start() override;
    void LateUpdate() override;

private:
    // Sets the scene's skybox and returns the path of the one shown.
    static std::string ChooseSkybox();
    void Follow();
    void PlaceSkyDome();
};
