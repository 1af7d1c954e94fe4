/*
 * Keeps the settings in the current context's slot; Reset overwrites that slot with a
 * default-built state.
 */
#include "engine/render/RenderSettings.h"

#include "engine/resources/Asset.h"

namespace engine {

RenderSettingsState& RenderSettingsState::Get() { return Context::Current().Get<RenderSettingsState>(); }

void RenderSettings::Reset() { RenderSettingsState::Get() = RenderSettingsState{}; }

}  // namespace engine
