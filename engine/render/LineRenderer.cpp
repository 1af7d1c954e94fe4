/*
 * Stores a line's points and keeps the current context's list of enabled lines, which OnEnable and
 * OnDisable update. OnCreate gives each line a fresh material, so changing one line's material
 * leaves the others alone.
 */
#include "engine/render/LineRenderer.h"
#include "engine/context/Context.h"

#include "engine/render/ComponentList.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Textures.h"
#include "engine/resources/Asset.h"

#include <algorithm>

namespace engine {

namespace {
ComponentList<LineRenderer>& Lines() {
    struct Slot {
        ComponentList<LineRenderer> lines;
    };
    return Context::Current().Get<Slot>().lines;
}
}  // namespace

std::shared_ptr<Material> LineRenderer::DefaultMaterial() {
    // The particle default is built anew on each call, so renaming and retexturing it here does
    // not affect particle systems.
    auto m = ParticleSystem::DefaultMaterial();
    m->SetName("Default-Line");
    m->mainTexture = Textures::SoftLine();
    return m;
}

const std::vector<LineRenderer*>& LineRenderer::AllLines() { return Lines().items(); }
void LineRenderer::OnCreate() { material = DefaultMaterial(); }
void LineRenderer::OnEnable() { Lines().Add(this); }
void LineRenderer::OnDisable() { Lines().Remove(this); }

// Shrinking drops points from the end; growing keeps the existing ones.
void LineRenderer::SetPositionCount(int count) { positions_.resize(static_cast<size_t>(std::max(0, count)), glm::vec3(0.0f)); }

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
    if (index >= 0 && index < positionCount()) positions_[index] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions_[index] : glm::vec3(0.0f);
}

// A count of zero or less empties the line.
void LineRenderer::SetPositions(const glm::vec3* positions, int count) {
    positions_.assign(positions, positions + std::max(0, count));
}

}  // namespace engine
