#pragma once

#include "engine/context/Context.h"

#include <glm/glm.hpp>

#include <memory>

namespace engine {

class Material;

// Scene-wide lighting and background, read by the renderer every frame.
//   skybox: a Material drawn behind everything by cameras that clear to Skybox; see Material's sky
//           fields (skyFaces, skyTopColor, skyBottomColor). Null: those cameras clear to their
//           background colour.
//   fog:    exponential-squared fog towards fogColor on lit and unlit meshes, off by default.
// The values are the run's (a slot of the current context); the names read and write them.
struct RenderSettingsState {
    static RenderSettingsState& Get();  // the current context's

    glm::vec4                 ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
    std::shared_ptr<Material> skybox;
    bool                      fog = false;
    glm::vec4                 fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float                     fogDensity = 0.01f;
};

class RenderSettings {
    using S = RenderSettingsState;

public:
    static constexpr ContextField<S, &S::ambientLight> ambientLight{};
    static constexpr ContextField<S, &S::skybox>       skybox{};
    static constexpr ContextField<S, &S::fog>          fog{};
    static constexpr ContextField<S, &S::fogColor>     fogColor{};
    static constexpr ContextField<S, &S::fogDensity>   fogDensity{};

    static void Reset();  // the defaults: dim grey ambient, no skybox, no fog
};

}  // namespace engine
