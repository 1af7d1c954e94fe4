/*
 * Keeps the scene-wide lighting, fog and sky values as statics that exist for the whole program.
 * The initial values and Reset draw on the same constants, so a reset scene matches a freshly
 * started one.
 */
#include "engine/render/RenderSettings.h"

#include "engine/resources/Asset.h"

namespace engine {

namespace {
const glm::vec4 kDefaultAmbient{0.2f, 0.2f, 0.2f, 1.0f};
const glm::vec4 kDefaultFogColor{0.5f, 0.5f, 0.5f, 1.0f};
constexpr float kDefaultFogDensity = 0.01f;
}  // namespace

glm::vec4 RenderSettings::ambientLight = kDefaultAmbient;
std::shared_ptr<Material> RenderSettings::skybox;
bool      RenderSettings::fog        = false;
glm::vec4 RenderSettings::fogColor   = kDefaultFogColor;
float     RenderSettings::fogDensity = kDefaultFogDensity;

void RenderSettings::Reset() {
    ambientLight = kDefaultAmbient;
    // Only this reference is dropped; the material lives on while something else holds it.
    skybox.reset();
    fog = false;
    fogColor = kDefaultFogColor;
    fogDensity = kDefaultFogDensity;
}

}  // namespace engine
