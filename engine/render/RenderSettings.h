#pragma once

#include <glm/glm.hpp>

#include <memory>

namespace engine {

class Material;

// Scene-wide lighting and background, read by the renderer every frame.
//   skybox: a Material drawn behind everything by cameras that clear to Skybox; see Material's sky
//           fields (skyFaces, skyTopColor, skyBottomColor). Null: those cameras clear to their
//           background colour.
//   fog:    exponential-squared fog towards fogColor on lit and unlit meshes, off by default.
class RenderSettings {
public:
    static glm::vec4 ambientLight;
    static std::shared_ptr<Material> skybox;
    static bool      fog;
    static glm::vec4 fogColor;
    static float     fogDensity;

    static void Reset();  // the defaults: dim grey ambient, no skybox, no fog
};

}  // namespace engine
