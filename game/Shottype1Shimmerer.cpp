/*
 * Recolours the material that Start takes from the object's mesh renderer with three sine waves
 * over time, and does nothing when there is no such renderer.
 */
#include "game/Shottype1Shimmerer.h"

#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Asset.h"
#include "engine/time/Time.h"

#include <cmath>

namespace {

constexpr float kRates[3] = {8.5f, 11.5f, 14.5f};  // per channel, so the channels drift apart
constexpr float kThird = 0.3333f;

// Shifts the sine from -1..1 to 1..3 and scales it to about 0.33..1, so a channel never goes dark;
// a sine of 0 gives 0.67.
float Channel(float rate, float t) { return (std::sin(rate * t) + 2.0f) * kThird; }

}  // namespace

void Shottype1Shimmerer::Start() {
    rndrr = GetObject()->GetComponent<engine::MeshRenderer>();
    if (engine::MeshRenderer* renderer = rndrr.Get()) mtl = renderer->material();
}

void Shottype1Shimmerer::Update() {
    if (!mtl) return;
    const float t = static_cast<float>(engine::Time::TimeSinceStart());
    mtl->color = glm::vec4(Channel(kRates[0], t), Channel(kRates[1], t), Channel(kRates[2], t), 1.0f);
}
