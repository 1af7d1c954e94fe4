#include "engine/render/RenderSettings.h"

#include "engine/resources/Asset.h"

namespace engine {

void RenderSettings::Reset() { Context::Current().Get<RenderSettingsState>() = RenderSettingsState{}; }

}  // namespace engine
