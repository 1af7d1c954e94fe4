/*
 * Sets the device flags when the singleton component is created, from the first letters of a text
 * resource.
 */
#include "settings/configure.h"

#include "engine/resources/Asset.h"
#include "engine/resources/Resources.h"
#include "settings/PersistentSingleton.h"

namespace {
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }
}  // namespace

configure& configure::Instance() { return PersistentSingleton<configure>::Get(s_ObjectName); }

void configure::OnCreate() { ReadFlags(); }

void configure::ReadFlags() {
    TV = PC = WebGL = false;
    const auto config = engine::Resources::Load<engine::TextAsset>(s_ResourceName);
    // A missing, empty or one-character text leaves all flags false, which hasTouch() reports as a
    // touch device.
    if (!config || config->text.size() <= 1) return;
    if (StartsWith(config->text, "tv")) TV = true;
    if (StartsWith(config->text, "pc")) PC = true;
    if (StartsWith(config->text, "web")) PC = WebGL = true;
}
