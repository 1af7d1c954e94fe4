#include "presentation/rocketage1.h"

#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Asset.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"

#include <cmath>

namespace {

// A copy of the material at path shown by the part's renderer; null (and the part left as it is)
// when either is missing.
std::shared_ptr<engine::Material> GiveOwnCopy(engine::Object* part, const char* path) {
    engine::MeshRenderer* renderer = part ? part->GetComponent<engine::MeshRenderer>() : nullptr;
    const auto shared = engine::Resources::Load<engine::Material>(path);
    if (!renderer || !shared) return nullptr;
    auto own = std::make_shared<engine::Material>(*shared);
    renderer->SetSharedMaterial(own);
    return own;
}

}  // namespace

void rocketage1::Start() {
    engine::Object* g = GetObject()->FindChild(s_GeometryName);
    geometry = g;
    body = g ? g->FindChild(s_BodyName) : nullptr;
    fins = g ? g->FindChild(s_FinsName) : nullptr;
    bodyMaterial = GiveOwnCopy(body.Get(), s_BodyMaterial);
    finsMaterial = GiveOwnCopy(fins.Get(), s_FinsMaterial);
}

void rocketage1::Update() {
    if (!bodyMaterial) return;  // a model without the body child: nothing to flash
    // The texture repeats, so only the fraction of the offset shows; dropping whole widths in double
    // precision keeps the scroll smooth however long the clock has run.
    const double offset = std::fmod(ScrollRate * engine::Time::TimeSinceStart(), 1.0);
    bodyMaterial->textureOffset = {static_cast<float>(offset), 0.0f};
}
